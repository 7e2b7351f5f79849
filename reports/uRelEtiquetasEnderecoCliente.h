// The address labels of the birthday clients (cdsAniversarioCliente) on Letter sheets: RLReport
// with 20 labels (2 columns of 101.6 mm) and RLReport3Colunas with 30 (3 columns of 66.95 mm),
// 3 mm apart and ten rows a page, each with the name, spouse, address, district, city, state
// and CEP and the birthday; a small footer with the print date and page.
#pragma once

#include "formparts/uFormBaseRelatorio.h"

class TfRelEtiquetasEnderecoCliente : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelEtiquetasEnderecoCliente(QObject* owner = nullptr);

    Report& RLReport3Colunas() { return Layout(QStringLiteral("RLReport3Colunas")); }

    // The sheet: Letter, in 1/96 inch.
    static constexpr qreal kLarguraCarta = 816, kAlturaCarta = 1056;
    static constexpr qreal kAlturaEtiqueta = 97;
    static qreal LarguraColuna(int colunas);   // px
    static qreal EspacoColunas();              // px
};
