#include "reports/uRelOrcamentoResumidoPeriodo.h"

#include "data/uDMClient.h"

TfRelOrcamentoResumidoPeriodo::TfRelOrcamentoResumidoPeriodo(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelOrcamentoResumidoPeriodo"));
    dsRel.SetDataSet(DMClient2 ? DMClient2->cdsOrcamentoRel : nullptr);
    Report& r = RLReport();
    r.setLandscape();
    ReportBand& t = AddTitulo(r, QStringLiteral("RLBandTitulo"), QStringLiteral("RLTexto"),
                              QStringLiteral("Relatório de Orçamento de Venda Resumido"));
    t.height = 44;
    t.addLabel(QStringLiteral("RLPeriodo"), {0, 26, 600, 14}, QString());
    const QString m = QStringLiteral("#,##0.00");
    AddColunas(r, QString(),
               {{QStringLiteral("Data"), QStringLiteral("DATA"), 70},
                {QStringLiteral("Número"), QStringLiteral("ID"), 55, QString(), Qt::AlignRight},
                {QStringLiteral("Forma Pagto."), QStringLiteral("FORMAPAGAMENTO"), 110},
                {QStringLiteral("Cliente"), QStringLiteral("NOMEDIZIMISTA"), 170},
                {QStringLiteral("Vendedor"), QStringLiteral("NOMEVENDEDOR"), 110},
                {QStringLiteral("Total Bruto"), QStringLiteral("TOTALBRUTO"), 80, m, Qt::AlignRight},
                {QStringLiteral("Acréscimo"), QStringLiteral("ACRESCIMO"), 70, m, Qt::AlignRight},
                {QStringLiteral("Desconto"), QStringLiteral("DESCONTO"), 70, m, Qt::AlignRight},
                {QStringLiteral("Total Líquido"), QStringLiteral("TOTALLIQUIDO"), 80, m, Qt::AlignRight},
                {QStringLiteral("Fechado"), QStringLiteral("xFechado"), 50},
                {QStringLiteral("Troco"), QStringLiteral("TROCO"), 65, m, Qt::AlignRight}});
    ReportBand& s = r.addBand(QStringLiteral("RLBandResumo"), BandKind::Summary, 60);
    s.borders.top = true;
    const struct {
        const char* nome;
        const char* campo;
        qreal x, w;
    } totais[] = {{"rlTotalBruto", "TOTALBRUTO", 515, 80}, {"rlTotalAcrescimo", "ACRESCIMO", 595, 70},
                  {"rlTotalDesconto", "DESCONTO", 665, 70}, {"rlTotalLiquido", "TOTALLIQUIDO", 735, 80},
                  {"rlTotalTroco", "TROCO", 865, 65}};
    s.addLabel(QStringLiteral("rlTotais"), {0, 4, 200, 14}, QStringLiteral("Totais :"));
    for (const auto& c : totais)
        s.addDBResult(QString::fromLatin1(c.nome), {c.x, 4, c.w - 4, 14}, QString::fromLatin1(c.campo), ResultKind::Sum, m)
            .alignment = Qt::AlignRight | Qt::AlignTop;
    s.addMemo(QStringLiteral("RLMemo"), {20, 26, 300, 14}).autoStretch = true;
    s.addMemo(QStringLiteral("RLMemoValor"), {330, 26, 200, 14}).autoStretch = true;
}
