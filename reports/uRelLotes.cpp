/*
 * Builds two lot reports over one dataset from three shared pieces: the column set, a summary with
 * six totals and a block of four company lines. Each piece takes a prefix or suffix for its
 * control names, so the analysis can use the same pieces again in its second layout under other
 * names. The constructors only lay out bands and bind the data. The total values and company lines
 * are created with empty text, so they stay blank until their captions are written by control
 * name.
 */
#include "reports/uRelLotes.h"

#include "lots/uDMLoteamentoClient.h"

namespace rel_lotes {

const QString kMascara = QStringLiteral("#,##0.00");

// The prefix goes straight to AddColunas; the first layout passes an empty one and the second
// passes "Valores". The widths add up to 635, so widening one column moves the ones after it.
void colunas(TfFormBaseRelatorio& f, Report& r, const QString& prefixo)
{
    f.AddColunas(r, prefixo,
                 {{QStringLiteral("Empreend."), QStringLiteral("ID_EMPREENDIMENTO"), 55},
                  {QStringLiteral("Lote"), QStringLiteral("ID"), 40},
                  {QStringLiteral("Quadra"), QStringLiteral("QUADRA"), 45},
                  {QStringLiteral("Nº Lote"), QStringLiteral("LOTE_NUM"), 45},
                  {QStringLiteral("Área"), QStringLiteral("AREA"), 50, kMascara, Qt::AlignRight},
                  {QStringLiteral("Valor Lote"), QStringLiteral("VALOR_LOTE"), 70, kMascara, Qt::AlignRight},
                  {QStringLiteral("Cliente"), QStringLiteral("NOMECLIENTE"), 130},
                  {QStringLiteral("Status"), QStringLiteral("xStatus"), 60},
                  {QStringLiteral("Recebido"), QStringLiteral("xValorRecebido"), 70, kMascara, Qt::AlignRight},
                  {QStringLiteral("A Receber"), QStringLiteral("xValorAReceber"), 70, kMascara, Qt::AlignRight}});
}

// The six totals of the summary: caption and value label, two columns of three.
void totais(Report& r, const QString& banda, const QString& sufixo)
{
    ReportBand& s = r.addBand(banda, BandKind::Summary, 60);
    s.borders.top = true;
    // The second string of each pair is the key by which the value label is found once the suffix
    // is added, for example rlQuantidade + Disp. Changing its spelling breaks any lookup by that
    // name.
    const std::pair<const char*, const char*> itens[] = {
        {"Quantidade de Lotes :", "rlQuantidade"},        {"Total Custo:", "rlTotalCusto"},
        {"Quantidade Vendido :", "rlQuantidadeVendida"},  {"Total Custo Vendido:", "rlTotalCustoVendido"},
        {"Quantidade disponível:", "rlQuantidadeAVender"}, {"Total Custo disponível :", "rlTotaCustoAVender"}};
    int i = 0;
    for (const auto& [caption, nome] : itens) {
        // The remainder picks the column and the integer division picks the row: i = 3 gives x =
        // 300, y = 21, and i = 5 gives y = 38, which ends at 52 inside the band of 60.
        const qreal x = (i % 2) * 300, y = 4 + (i / 2) * 17;
        s.addLabel(QStringLiteral("rlCap") + QString::fromLatin1(nome) + sufixo, {x, y, 150, 14}, QString::fromUtf8(caption)).setBold();
        s.addLabel(QString::fromLatin1(nome) + sufixo, {x + 152, y, 120, 14}, QString()).alignment = Qt::AlignRight | Qt::AlignTop;
        ++i;
    }
}

// Four empty labels stacked 15 apart from y = 2; the last starts at 47 and ends at 61, so a fifth
// would not fit the height of 64.
void empresa(Report& r, const QString& banda, const QString& sufixo)
{
    ReportBand& b = r.addBand(banda, BandKind::Title, 64);
    qreal y = 2;
    for (const char* nome : {"rlRazaoSocial", "rlNomeFantasia", "rlEndereco", "rlSiteEmail"}) {
        b.addLabel(QString::fromLatin1(nome) + sufixo, {0, y, 560, 14}, QString());
        y += 15;
    }
}

}  // namespace rel_lotes

TfRelLotesListagem::TfRelLotesListagem(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelLotesListagem"));
    // The module pointer is read once, here. If it is null the source gets no dataset, and
    // creating the module later does not bind it.
    dsRel.SetDataSet(DMLoteamentoClient ? DMLoteamentoClient->cdsConsulta_LT_Lote : nullptr);
    Report& r = RLReport();
    AddTitulo(r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTitulo"), QStringLiteral("Listagem de Lotes"));
    rel_lotes::colunas(*this, r, QString());
    rel_lotes::totais(r, QStringLiteral("RLBandResumo"), QString());
}

TfRelLotesAnalise::TfRelLotesAnalise(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelLotesAnalise"));
    dsRel.SetDataSet(DMLoteamentoClient ? DMLoteamentoClient->cdsConsulta_LT_Lote : nullptr);
    Report& r = RLReport();
    rel_lotes::empresa(r, QStringLiteral("RLBandEmpresa"), QStringLiteral("Disp"));
    AddTitulo(r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTitulo"), QStringLiteral("Análise Administrativa de Lotes"));
    rel_lotes::colunas(*this, r, QString());
    // With this suffix the totals are named rlQuantidadeDisp and so on, whereas the listing uses
    // the bare names.
    rel_lotes::totais(r, QStringLiteral("RLBandResumo"), QStringLiteral("Disp"));
    Report& v = AddLayout(QStringLiteral("RLReportValores"), QStringLiteral("rlSistema1"));
    // Both layouts share dsRel, so they read the same rows and the same cursor.
    v.setDataSource(&dsRel);
    rel_lotes::empresa(v, QStringLiteral("RLBandEmpresaValores"), QStringLiteral("Valores"));
    AddTitulo(v, QStringLiteral("RLBandTituloValores"), QStringLiteral("rlTituloValores"),
              QStringLiteral("Análise Administrativa de Lotes \"Valores\""));
    rel_lotes::colunas(*this, v, QStringLiteral("Valores"));
    rel_lotes::totais(v, QStringLiteral("RLBandResumoValores"), QStringLiteral("Valores"));
}
