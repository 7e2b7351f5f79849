/*
 * Builds a single-layout lot list without groups: a column header, one detail line per row of the
 * dataset and a summary of six labels. The constructor does all the work here and calculates no
 * totals; it only creates the labels that are filled by name.
 */
#include "reports/uRelLotesListagem.h"

#include "data/lots/uDMLoteamentoClient.h"
#include "reports/RelLotesImpressao.h"

TfRelLotesListagem::TfRelLotesListagem(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelLotesListagem"));
    dsRel.SetDataSet(DMLoteamentoClient ? DMLoteamentoClient->cdsConsulta_LT_Lote : nullptr);
    Report& r = RLReport();
    r.setDataSource(&dsRel);
    // One band holds both the development name, from 3 to 17, and the headings, from 21. The name
    // is a data field outside any group, so it follows the current row and a change of development
    // does not start a new block.
    ReportBand& h = r.addBand(QStringLiteral("RLBandCabecalhoLotes"), BandKind::ColumnHeader, 38);
    h.borders.bottom = true;
    ReportControl& emp = h.addDBText(QStringLiteral("RLDBNOMEEMPREEND"), {0, 3, 500, 14}, QStringLiteral("NOMEEMPREEND"));
    emp.caption = QStringLiteral("Empreendimento : ");
    emp.setBold();
    ReportBand& d = r.addBand(QStringLiteral("RLBandDetalhe"), BandKind::Detail, 15);
    // The widths add up to 715. The value column reads VALOR_LOTE, whereas the analysis prints
    // xValor_Lote.
    rel_lotes::Colunas(h, 21, d,
                       {{QStringLiteral("Quadra"), QString(), QStringLiteral("QUADRA"), 60},
                        {QStringLiteral("Lote Nº"), QString(), QStringLiteral("LOTE_NUM"), 50},
                        {QStringLiteral("Área Lote"), QString(), QStringLiteral("AREA"), 70, true},
                        {QStringLiteral("Valor do Lote"), QString(), QStringLiteral("VALOR_LOTE"), 90, true},
                        {QStringLiteral("Cliente"), QString(), QStringLiteral("NOMECLIENTE"), 190},
                        {QStringLiteral("Vendedor / Corretor"), QString(), QStringLiteral("NOMEVENDEDOR"), 170},
                        {QStringLiteral("Status"), QString(), QStringLiteral("xStatus"), 85}});
    ReportBand& s = r.addBand(QStringLiteral("RLBandSumario"), BandKind::Summary, 52);
    s.borders.top = true;
    // No start position is passed because no line of sums sits above. The captions speak of value
    // but the control names say Custo; the names are what the filling code depends on.
    rel_lotes::Totais(s, {{QStringLiteral("Quantidade de Lotes :"), QStringLiteral("rlQuantidade")},
                          {QStringLiteral("Quantidade Vendido :"), QStringLiteral("rlQuantidadeVendida")},
                          {QStringLiteral("Quantidade disponível :"), QStringLiteral("rlQuantidadeAVender")},
                          {QStringLiteral("Valor Total :"), QStringLiteral("rlTotalCusto")},
                          {QStringLiteral("Valor Total Vendido :"), QStringLiteral("rlTotalCustoVendido")},
                          {QStringLiteral("Valor Total disponível :"), QStringLiteral("rlTotaCustoAVender")}});
}
