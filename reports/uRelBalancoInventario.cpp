/*
 * Prints the lines of a stock count from one dataset, which feeds the title, the columns and the
 * totals alike. The constructor does all the work, so the data module should exist before the form
 * is created.
 */
#include "reports/uRelBalancoInventario.h"

#include "data/uDMClient.h"

TfRelBalancoInventario::TfRelBalancoInventario(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelBalancoInventario"));
    // Without the data module the report gets a null dataset instead of reading through a null
    // pointer.
    dsRel.SetDataSet(DMClient ? DMClient->cdsBalancoItemRel : nullptr);
    const QString m = QStringLiteral("#,##0.00");
    Report& r = RLReport();
    ReportBand& t = AddTitulo(r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTitulo"), QStringLiteral("Registro de Inventário "));
    // Raised to 40 to make room for the second line, which ends at 36.
    t.height = 40;
    t.addLabel(QStringLiteral("rlCapNumero"), {0, 22, 60, 14}, QStringLiteral("Número :"));
    // Number, date and status are read from the same dataset as the products, so the rows must
    // carry these fields of the count as well.
    t.addDBText(QStringLiteral("RLDBNumero"), {60, 22, 60, 14}, QStringLiteral("IDBALANCO"));
    t.addLabel(QStringLiteral("rlCapData"), {130, 22, 40, 14}, QStringLiteral("Data :"));
    t.addDBText(QStringLiteral("RLDBData"), {170, 22, 80, 14}, QStringLiteral("DATA"));
    t.addDBText(QStringLiteral("RLDBStatus"), {270, 22, 200, 14}, QStringLiteral("xFechado"));
    AddColunas(r, QString(),
               {{QStringLiteral("ID Produto"), QStringLiteral("ID_PRODUTO"), 60},
                {QStringLiteral("Descrição"), QStringLiteral("DESCRICAOECF"), 250},
                {QStringLiteral("Quantidade"), QStringLiteral("QUANTIDADE"), 70, QStringLiteral("0.00"), Qt::AlignRight},
                {QStringLiteral("Pr.Unitário"), QStringLiteral("PRECOCUSTO"), 80, m, Qt::AlignRight},
                {QStringLiteral("Unid."), QStringLiteral("UNIDADE"), 50},
                {QStringLiteral("Sub-Total"), QStringLiteral("xSubTotal"), 90, m, Qt::AlignRight}});
    ReportBand& s = r.addBand(QStringLiteral("RLBandSumario"), BandKind::Summary, 22);
    s.borders.top = true;
    // Adds up the quantities whatever the unit of each product. The box ends at 380, where the
    // widths of the first three columns end.
    s.addDBResult(QStringLiteral("rlTotalQuantidade"), {250, 4, 130, 14}, QStringLiteral("QUANTIDADE"), ResultKind::Sum,
                  QStringLiteral("0.00"))
        .caption = QStringLiteral("Total Geral : ");
    // Sums the xSubTotal field as the rows supply it, without multiplying quantity by cost here.
    // Its box ends at 600, the full width of the table.
    s.addDBResult(QStringLiteral("rlTotalGeral"), {400, 4, 200, 14}, QStringLiteral("xSubTotal"), ResultKind::Sum, m).caption =
        QStringLiteral("Total Geral Sub-Total : ");
}
