// The collection sheet of the receivables ("Cobrança Empresa" and "Cobrança para o
// Vendedor(a)"): grouped by salesperson and, inside, by city, with the city's and the
// salesperson's sums, the general sums and the default rate. Each line shows the client's
// company name when there is one, its name otherwise. Over cdsConsulta_A_Receber; A4 portrait.
#pragma once

#include "formparts/uFormBaseRelatorio.h"

class TfRelLancamentoAReceberParaVendendor : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelLancamentoAReceberParaVendendor(QObject* owner = nullptr);

    // The description lines and the title of the company's sheet or, with `paraVendedor`,
    // the salesperson's (its remarks column and the receipt number in place of the document).
    void Descreve(bool paraVendedor, const QString& periodo, const QString& filtro, const QString& regiao,
                  const QString& clienteVendedor);
};
