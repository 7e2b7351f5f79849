/*
 * Builds a landscape listing of sent messages in which each record takes two lines. The public
 * constructor only chooses names, dataset and title, and the protected one does all the building,
 * so a derived class can list another table by passing other values. The shared column helper
 * makes the detail band first, and the message line is then added to it.
 */
#include "reports/uRelSmsClientes.h"

#include "reports/RelReceberLayouts.h"

TfRelSmsClientesDetalhado::TfRelSmsClientesDetalhado(QObject* owner)
    : TfRelSmsClientesDetalhado(owner, QStringLiteral("fRelSmsClientesDetalhado"), QStringLiteral("cdsRelSmsClientes"),
                                QStringLiteral("Listagem de Sms enviados para Clientes"), QStringLiteral("NOME"))
{
}

// The name column's field is a parameter because tables differ in it; the other field names are
// fixed, so any dataset given here must have them.
TfRelSmsClientesDetalhado::TfRelSmsClientesDetalhado(QObject* owner, const QString& nome, const QString& cds, const QString& titulo,
                                                     const QString& campoNome)
    : TfFormBaseRelatorio(owner)
{
    setObjectName(nome);
    dsRel.SetDataSet(DataSetRelatorio(cds));
    Report& r = RLReport();
    r.setDataSource(&dsRel);
    rel_receber::Paisagem(*this, r, QStringLiteral("rlSistema"));
    rel_receber::Titulo(*this, r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTitulo"), titulo,
                        {QString(), QString(), QStringLiteral("rlTextoDetalhado")});
    AddColunas(r, QString(),
               {{QStringLiteral("Código"), QStringLiteral("ID"), 60},
                {QStringLiteral("Nome"), campoNome, 260},
                {QStringLiteral("Data Envio"), QStringLiteral("DATAENVIO"), 85},
                {QStringLiteral("Hora Envio"), QStringLiteral("HORAENVIO"), 80},
                {QStringLiteral("Agendado"), QStringLiteral("AGENDADO"), 70},
                {QStringLiteral("Data Agendado"), QStringLiteral("DATAAGENDADA"), 95},
                {QStringLiteral("Hora Agendado"), QStringLiteral("HORAAGENDADA"), 95},
                {QStringLiteral("Lote"), QStringLiteral("LOTE"), 80},
                {QStringLiteral("Seu Número"), QStringLiteral("SEUNUMERO"), 90}});
    // Fetched by name after AddColunas, which has to run first for the band to exist.
    ReportBand& d = r.band(QStringLiteral("RLBandDetalhe"));
    // Makes room for the second line, which starts at 16 and ends at 29.
    d.height = 32;
    d.borders.bottom = true;
    d.addLabel(QStringLiteral("rlCapMensagem"), {0, 16, 65, 13}, QStringLiteral("Mensagem:")).setBold();
    // Stretches with a long message; its width ends at 685, just before the return caption at 690.
    d.addDBMemo(QStringLiteral("RLDBMENSAGEM"), {65, 16, 620, 13}, QStringLiteral("MENSAGEM")).autoStretch = true;
    d.addLabel(QStringLiteral("rlCapRetorno"), {690, 16, 55, 13}, QStringLiteral("Retorno:")).setBold();
    d.addDBText(QStringLiteral("RLDBRETORNO"), {745, 16, 300, 13}, QStringLiteral("RETORNO"));
    AddQuantidadeRegistros(r, QStringLiteral("RLBandSumario"), QStringLiteral("rlQuantidade"));
}
