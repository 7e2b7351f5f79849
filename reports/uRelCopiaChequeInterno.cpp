#include "reports/uRelCopiaChequeInterno.h"
#include "reports/uDMRelClient.h"

namespace rel_copia_cheque {

// The cheque's face: value, amount line, payee, place and date.
void faceCheque(Report& r, const QString& s, bool copia)
{
    ReportBand& b = r.addBand(QStringLiteral("RLBandCheque") + s, BandKind::Detail, 170);
    b.borders.top = b.borders.bottom = b.borders.left = b.borders.right = true;
    b.addDBText(QStringLiteral("RLDBValor") + s, {560, 8, 140, 16}, QStringLiteral("xValor"), QStringLiteral("#,##0.00"))
        .caption = QStringLiteral("R$ ");
    if (copia) {
        b.addLabel(QStringLiteral("rlExtenso"), {10, 36, 690, 32}, QString()).wordWrap = true;
        b.addLabel(QStringLiteral("rlDataExtenso"), {380, 110, 320, 14}, QString());
    } else {
        b.addLabel(QStringLiteral("rlExtensoCheque") + s, {10, 36, 690, 32}, QString()).wordWrap = true;
        b.addLabel(QStringLiteral("rlDia") + s, {430, 110, 30, 14}, QString());
        b.addLabel(QStringLiteral("rlMes") + s, {470, 110, 120, 14}, QString());
        b.addLabel(QStringLiteral("rlAno") + s, {600, 110, 60, 14}, QString());
    }
    b.addDBText(QStringLiteral("RLDBNominal") + s, {10, 80, 600, 14}, QStringLiteral("NOMINAL_A")).caption =
        QStringLiteral("Pague-se a ");
    b.addDBText(QStringLiteral("RLDBAssinado") + s, {380, 140, 320, 14}, QStringLiteral("CORRENTISTA"));
}

}  // namespace rel_copia_cheque

TfRelCopiaChequeInterno::TfRelCopiaChequeInterno(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelCopiaChequeInterno"));
    dsRel.SetDataSet(DataSetRelatorio(QStringLiteral("cdsRelChequesEmitidos")));
    Report& r = RLReport();
    AddTitulo(r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTitulo"), QStringLiteral("Cópia de Cheque"));
    ReportBand& c = r.addBand(QStringLiteral("RLBandCopia"), BandKind::Detail, 60);
    c.addDBText(QStringLiteral("RLDBNumCopia"), {0, 2, 300, 14}, QStringLiteral("NUM_CHEQUE")).caption =
        QStringLiteral("Cópia de Cheque nº ");
    c.addDBText(QStringLiteral("RLDBBanco"), {0, 18, 250, 14}, QStringLiteral("BANCO_NOME")).caption = QStringLiteral("Banco : ");
    c.addDBText(QStringLiteral("RLDBAgencia"), {260, 18, 150, 14}, QStringLiteral("AGENCIA")).caption = QStringLiteral("Agência : ");
    c.addDBText(QStringLiteral("RLDBConta"), {420, 18, 200, 14}, QStringLiteral("NUM_CONTA")).caption = QStringLiteral("Conta : ");
    c.addDBText(QStringLiteral("RLDBCorrentista"), {0, 34, 400, 14}, QStringLiteral("CORRENTISTA")).caption =
        QStringLiteral("Correntista : ");
    c.addDBText(QStringLiteral("RLDBObs"), {0, 48, 700, 12}, QStringLiteral("OBS")).caption = QStringLiteral("Utilizado em : ");
    rel_copia_cheque::faceCheque(r, QString(), true);

    for (const QString& s : {QStringLiteral("Talao"), QStringLiteral("Formulario")}) {
        Report& f = AddLayout(QStringLiteral("RLReportCheque") + s, QStringLiteral("rlSistema") + s);
        f.setDataSource(&dsRel);
        rel_copia_cheque::faceCheque(f, s, false);
    }
}

void TfRelCopiaChequeInterno::SetCaption(const QString& control, const QString& texto)
{
    for (auto& r : reports_)
        if (ReportControl* c = r->findControl(control)) c->caption = texto;
}

void TfRelCopiaChequeInterno::MostraCopia(bool mostrar)
{
    RLReport().band(QStringLiteral("RLBandCopia")).visible = mostrar;
    for (auto& b : RLReport().bands)
        if (b->kind == BandKind::PageFooter) b->visible = mostrar;
}
