/*
 * Lays out a one-page-wide listing of service orders entirely in its constructor: a title band
 * with room for the period, a row of columns bound to data fields, and a summary band. The
 * constructor attaches no data set and calculates nothing. The period, the totals and the two
 * memos are created empty, and other code finds them by name to fill them, so those names act as
 * the interface of the form.
 */
#include "reports/uRelOSCupomResumidoPeriodo.h"

TRelOSCupomResumidoPeriodo::TRelOSCupomResumidoPeriodo(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("RelOSCupomResumidoPeriodo"));
    Report& r = RLReport();
    ReportBand& t = AddTitulo(r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTitulo"),
                              QStringLiteral("Relatório de Ordem de Serviço Resumido"));
    // The period label starts at 26 and is 14 high, so it ends at 40 and needs the taller band.
    t.height = 44;
    t.addLabel(QStringLiteral("RLPeriodo"), {0, 26, 600, 14}, QString());
    const QString m = QStringLiteral("#,##0.00");
    // The twelve widths add up to 700, so widening one column means taking the space from another.
    AddColunas(r, QString(),
               {{QStringLiteral("Data"), QStringLiteral("DATA"), 62},
                {QStringLiteral("Nº OS"), QStringLiteral("ID"), 44},
                {QStringLiteral("Forma de Pagamento"), QStringLiteral("FORMAPAGAMENTO"), 80},
                {QStringLiteral("Cliente "), QStringLiteral("NOMEDIZIMISTA"), 100},
                {QStringLiteral("Vendedor(a)"), QStringLiteral("NOMEVENDEDOR"), 64},
                {QStringLiteral("Total Bruto"), QStringLiteral("TOTALBRUTO"), 58, m, Qt::AlignRight},
                {QStringLiteral("Acréscimo"), QStringLiteral("ACRESCIMO"), 48, m, Qt::AlignRight},
                {QStringLiteral("Desconto"), QStringLiteral("DESCONTO"), 48, m, Qt::AlignRight},
                {QStringLiteral("Total Liquido"), QStringLiteral("TOTALLIQUIDO"), 60, m, Qt::AlignRight},
                {QStringLiteral("Fechado"), QStringLiteral("xFechado"), 40},
                {QStringLiteral("Tot.Custo"), QStringLiteral("xTotalCusto"), 54, m, Qt::AlignRight},
                {QStringLiteral("Margem"), QStringLiteral("xMargemOS"), 42, m, Qt::AlignRight}});
    ReportBand& s = r.addBand(QStringLiteral("RLBandResumo"), BandKind::Summary, 150);
    s.borders.top = true;
    const std::pair<const char*, const char*> totais[] = {
        {"Total Bruto", "rlTotalBruto"},     {"Total Acréscimo", "rlTotalAcrescimo"}, {"Total Desconto", "rlTotalDesconto"},
        {"Total Líquido", "rlTotalLiquido"}, {"Troco", "rlTotalTroco"},               {"Total Custo", "rlTotalCusto"},
        {"Margem Média", "rlMargemMedia"},   {"Quantidade de OS : ", "rlQuantidade"}};
    qreal y = 4;
    // Each total takes a row of 16, so the eighth starts at 116 and ends at 130, inside the band's
    // 150. The value label has the bare name and its caption has the same name behind "rlCap", as
    // in "rlCaprlTotalTroco", which keeps the two apart in a lookup.
    for (const auto& [caption, nome] : totais) {
        s.addLabel(QStringLiteral("rlCap") + QString::fromLatin1(nome), {0, y, 110, 14}, QString::fromUtf8(caption)).setBold();
        s.addLabel(QString::fromLatin1(nome), {112, y, 110, 14}, QString()).alignment = Qt::AlignRight | Qt::AlignTop;
        y += 16;
    }
    // Both memos start at the same height, so line n of the left one faces line n of the right one
    // as long as no line wraps.
    s.addMemo(QStringLiteral("RLMemo"), {260, 4, 260, 14}).autoStretch = true;
    s.addMemo(QStringLiteral("RLMemoValor"), {530, 4, 150, 14}).autoStretch = true;
}
