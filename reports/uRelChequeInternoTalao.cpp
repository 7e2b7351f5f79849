#include "reports/uRelChequeInternoTalao.h"
#include "reports/uDMRelClient.h"

namespace rel_cheque_talao {

void totais(Report& r, const QString& s)
{
    ReportBand& b = r.addBand(QStringLiteral("RLBandSumario") + s, BandKind::Summary, 22);
    b.borders.top = true;
    b.addDBResult(QStringLiteral("rlQuantidade") + s, {0, 4, 250, 14}, QStringLiteral("ID"), ResultKind::Count)
        .caption = QStringLiteral("Quantidade emitidos : ");
    b.addDBResult(QStringLiteral("rlTotal") + s, {300, 4, 250, 14}, QStringLiteral("xValor"), ResultKind::Sum,
                  QStringLiteral("#,##0.00"))
        .caption = QStringLiteral("Total emitidos : ");
}

}  // namespace rel_cheque_talao

TfRelChequeInternoTalao::TfRelChequeInternoTalao(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelChequeInternoTalao"));
    dsRel.SetDataSet(DataSetRelatorio(QStringLiteral("cdsRelChequesEmitidos")));
    const QString m = QStringLiteral("#,##0.00");
    Report& r = RLReport();
    AddTitulo(r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTitulo"), QStringLiteral("Cheques Emitidos do Talão"));
    AddColunas(r, QString(), {{QStringLiteral("Nº Cheque"), QStringLiteral("NUM_CHEQUE"), 70},
                              {QStringLiteral("Emissão"), QStringLiteral("EMISSAO"), 80},
                              {QStringLiteral("Vencimento"), QStringLiteral("VENCIMENTO"), 80},
                              {QStringLiteral("Valor"), QStringLiteral("xValor"), 90, m, Qt::AlignRight},
                              {QStringLiteral("Status"), QStringLiteral("xStatus"), 100}});
    rel_cheque_talao::totais(r, QString());

    Report& d = AddLayout(QStringLiteral("RLReportDetalhado"), QStringLiteral("rlSistema1"));
    d.setLandscape();
    d.setDataSource(&dsRel);
    AddTitulo(d, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTituloDetalhado"),
              QStringLiteral("Cheques Emitidos do Talão - Detalhado"));
    AddColunas(d, QStringLiteral("Detalhado"),
               {{QStringLiteral("Nº Cheque"), QStringLiteral("NUM_CHEQUE"), 60},
                {QStringLiteral("Emissão"), QStringLiteral("EMISSAO"), 70},
                {QStringLiteral("Vencimento"), QStringLiteral("VENCIMENTO"), 70},
                {QStringLiteral("Valor"), QStringLiteral("xValor"), 80, m, Qt::AlignRight},
                {QStringLiteral("Nominal à"), QStringLiteral("NOMINAL_A"), 250},
                {QStringLiteral("Status"), QStringLiteral("xStatus"), 90},
                {QStringLiteral("Dt.Status"), QStringLiteral("DATA_STATUS"), 70},
                {QStringLiteral("Observações"), QStringLiteral("OBS"), 280}});
    rel_cheque_talao::totais(d, QStringLiteral("Detalhado"));
}
