// Price labels on sheets for ink-jet and laser printers, over the expanded label rows (one
// row per label: ID, Preco, Codigo, Descricao, Referencia). Three layouts:
//   RLReport  (A) five columns of 38.1 mm on A4, with the bar code;
//   RLReportB (B) five columns without bar code: the form's first line, "Data:", "Código:";
//   RLReportC (C) three columns of 67 mm on a letter page, in five variants (ConfiguraTipo).
// A code prints as EAN-13 when longer than 8 characters, as Codabar when of 8 or fewer; a code
// that neither symbology takes (letters, a wrong check digit) prints as Code 128.
#pragma once

#include "formparts/RelatoriosVendas.h"
#include "formparts/uFormBaseRelatorio.h"

class TClientDataSet;

class TfRelEtiquetas5Colunas : public TfFormBaseRelatorio, public IRelEtiquetas {
    Q_OBJECT
public:
    explicit TfRelEtiquetas5Colunas(QObject* owner = nullptr);

    // The expanded label dataset, set by the generator before a layout is previewed.
    TClientDataSet* xDataSet = nullptr;
    void SetDataSet(TClientDataSet* ds) override;

    // The layout of a label type of the generator (0 to 8; 3 has none: null).
    Report* ConfiguraTipo(int tipo, const QString& primeiraLinha) override;

    // Which symbology a code prints with.
    static BarcodeKind Simbologia(const QString& codigo);

private:
    void barras(ReportBand& b, Report& r, const QString& s, const QRectF& area);
    TRLDataSource dsEtiquetas{QStringLiteral("dsEtiquetas")};
};
