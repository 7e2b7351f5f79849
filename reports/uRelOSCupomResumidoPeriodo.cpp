#include "reports/uRelOSCupomResumidoPeriodo.h"

#include "data/uDMClient.h"

TRelOSCupomResumidoPeriodo::TRelOSCupomResumidoPeriodo(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("RelOSCupomResumidoPeriodo"));
    dsRel.SetDataSet(DMClient2 ? DMClient2->cdsOrdemServicoRel : nullptr);
    Report& r = RLReport();
    r.setLandscape();
    ReportBand& t = AddTitulo(r, QStringLiteral("RLBandTitulo"), QStringLiteral("RLTexto"),
                              QStringLiteral("Relatório de Ordem de Serviço Resumido"));
    t.height = 44;
    t.addLabel(QStringLiteral("RLPeriodo"), {0, 26, 600, 14}, QString());
    const QString m = QStringLiteral("#,##0.00");
    AddColunas(r, QString(),
               {{QStringLiteral("Data"), QStringLiteral("DATA"), 65},
                {QStringLiteral("Nº OS"), QStringLiteral("ID"), 50, QString(), Qt::AlignRight},
                {QStringLiteral("Forma Pagto."), QStringLiteral("FORMAPAGAMENTO"), 100},
                {QStringLiteral("Cliente"), QStringLiteral("NOMEDIZIMISTA"), 150},
                {QStringLiteral("Vendedor"), QStringLiteral("NOMEVENDEDOR"), 100},
                {QStringLiteral("Total Bruto"), QStringLiteral("TOTALBRUTO"), 75, m, Qt::AlignRight},
                {QStringLiteral("Acréscimo"), QStringLiteral("ACRESCIMO"), 65, m, Qt::AlignRight},
                {QStringLiteral("Desconto"), QStringLiteral("DESCONTO"), 65, m, Qt::AlignRight},
                {QStringLiteral("Total Líquido"), QStringLiteral("TOTALLIQUIDO"), 75, m, Qt::AlignRight},
                {QStringLiteral("Fechado"), QStringLiteral("xFechado"), 45},
                {QStringLiteral("Custo"), QStringLiteral("xTotalCusto"), 70, m, Qt::AlignRight},
                {QStringLiteral("Margem"), QStringLiteral("xMargemOS"), 55, m, Qt::AlignRight}});
    ReportBand& s = r.addBand(QStringLiteral("RLBandResumo"), BandKind::Summary, 60);
    s.borders.top = true;
    const struct {
        const char* nome;
        const char* campo;
        qreal x, w;
    } totais[] = {{"rlTotalBruto", "TOTALBRUTO", 465, 75}, {"rlTotalAcrescimo", "ACRESCIMO", 540, 65},
                  {"rlTotalDesconto", "DESCONTO", 605, 65}, {"rlTotalLiquido", "TOTALLIQUIDO", 670, 75},
                  {"rlTotalCusto", "xTotalCusto", 790, 70}};
    s.addLabel(QStringLiteral("rlTotais"), {0, 4, 200, 14}, QStringLiteral("Totais :"));
    for (const auto& c : totais)
        s.addDBResult(QString::fromLatin1(c.nome), {c.x, 4, c.w - 4, 14}, QString::fromLatin1(c.campo), ResultKind::Sum, m)
            .alignment = Qt::AlignRight | Qt::AlignTop;
    s.addMemo(QStringLiteral("RLMemo"), {20, 26, 300, 14}).autoStretch = true;
    s.addMemo(QStringLiteral("RLMemoValor"), {330, 26, 200, 14}).autoStretch = true;
}
