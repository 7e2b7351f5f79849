/*
 * Lays out an issued cheque in three forms that share one dataset: a copy sheet with the cheque's
 * face above its record, and two small pages holding only the face. Face draws the common part,
 * and a suffix keeps its control names apart. Amounts, payee and due date come from dataset
 * fields, while the city, the written-out amount and the date parts are labels filled by name
 * through SetCaption. MostraCopia then reduces the copy sheet to the bare face or restores it.
 */
#include "reports/uRelCopiaChequeInterno.h"

#include "platform/Clock.h"
#include "data/reports/uDMRelClient.h"

namespace rel_copia_cheque {

const QString kValor = QStringLiteral("#,##0.00");

// The face of the cheque: value, amount line, payee, city and date, and the post-dated line,
// printed only for a cheque due after today. `s` is the suffix of its labels ("", "2", "3").
ReportBand& Face(Report& r, const QString& banda, const QString& s, bool mesAno)
{
    // A detail band, so the face and its due date check follow the current record.
    ReportBand& b = r.addBand(banda, BandKind::Detail, 150);
    b.addDBText(QStringLiteral("RLDBValor") + s, {560, 6, 150, 16}, QStringLiteral("xValor"), kValor).setBold();
    b.addLabel(QStringLiteral("rlPague") + s, {0, 30, 90, 14}, QStringLiteral("Pague por este"));
    b.addLabel(QStringLiteral("rlValorExtenso") + s, {95, 30, 615, 30}, QString()).wordWrap = true;
    b.addLabel(QStringLiteral("rlA") + s, {0, 66, 20, 14}, QStringLiteral("a"));
    b.addDBText(QStringLiteral("RLDBNominal") + s, {25, 66, 600, 14}, QStringLiteral("NOMINAL_A"));
    b.addLabel(QStringLiteral("rlCidade") + s, {300, 92, 170, 14}, QString());
    // With mesAno the date is split into day, month and year labels; otherwise one wide rlDia
    // takes the whole date. The names are irregular: suffix "2" gives rlDia2, rlMes and rlAno, and
    // suffix "3" gives rlDia3, rlMes3 and rlAno3. Anyone filling them must use exactly these
    // names.
    if (mesAno) {
        b.addLabel(QStringLiteral("rlDia") + (s == QLatin1String("3") ? s : QStringLiteral("2")), {475, 92, 30, 14}, QString());
        b.addLabel(QStringLiteral("rlMes") + (s == QLatin1String("3") ? s : QString()), {510, 92, 120, 14}, QString());
        b.addLabel(QStringLiteral("rlAno") + (s == QLatin1String("3") ? s : QString()), {635, 92, 60, 14}, QString());
    } else {
        b.addLabel(QStringLiteral("rlDia"), {475, 92, 235, 14}, QString());
    }
    ReportControl& pre = b.addLabel(QStringLiteral("rlPreDatado") + s, {0, 120, 110, 14}, QStringLiteral("Pré datado para :"));
    ReportControl& venc = b.addDBText(QStringLiteral("RLDBVencimento") + s, {112, 120, 100, 14}, QStringLiteral("VENCIMENTO"));
    Report* rel = &r;
    ReportControl* p = &pre;
    ReportControl* v = &venc;
    // Sets both controls on each print, to shown or hidden, so one cheque's state does not carry
    // over to the next. The captured pointers require the report and its controls to outlive the
    // handler.
    b.beforePrint = [rel, p, v](bool&) {
        const QDate vencimento = rel->field(QStringLiteral("VENCIMENTO")).toDate();
        // The comparison is strict: with today the 10th, a cheque due on the 10th hides the line
        // and one due on the 11th shows it. An empty due date converts to an invalid QDate and
        // hides it too.
        const bool preDatado = vencimento.isValid() && vencimento > Clock::Today();
        p->visible = preDatado;
        v->visible = preDatado;
    };
    return b;
}

}  // namespace rel_copia_cheque

namespace rcheque = rel_copia_cheque;

TfRelCopiaChequeInterno::TfRelCopiaChequeInterno(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelCopiaChequeInterno"));
    dsRel.SetDataSet(DataSetRelatorio(QStringLiteral("cdsRelChequesEmitidos")));

    // ---- the copy sheet
    Report& r = RLReport();
    r.pageSize.setHeight(700);
    // The header is only hidden, not removed, so it can still be found by name.
    r.band(QStringLiteral("RLBandHeaderBase")).visible = false;
    rcheque::Face(r, QStringLiteral("RLBandCheque"), QString(), false);
    ReportBand& c = r.addBand(QStringLiteral("RLBandCopia"), BandKind::Detail, 170);
    c.borders.top = true;
    c.addDBText(QStringLiteral("RLDBNumCopia"), {0, 4, 300, 16}, QStringLiteral("NUM_CHEQUE")).caption = QStringLiteral("Cópia de Cheque nº ");
    c.addLabel(QStringLiteral("rlVisado"), {520, 4, 80, 16}, QStringLiteral("Visado")).borders = {true, true, true, true};
    c.addLabel(QStringLiteral("rlCruzado"), {610, 4, 80, 16}, QStringLiteral("Cruzado")).borders = {true, true, true, true};
    // Position and width are in the same units as the other controls. The bank code has no caption
    // because it sits right after the bank name, at x = 305 on the same row.
    const struct {
        const char* nome;
        const char* caption;
        const char* campo;
        qreal x, y, w;
    } campos[] = {{"RLDBBanco", "Banco : ", "BANCO_NOME", 0, 24, 300},
                  {"RLDBBancoCodigo", "", "BANCO_CODIGO", 305, 24, 60},
                  {"RLDBCorrentista", "Correntista : ", "BCONTA_CORRENTISTA", 0, 40, 400},
                  {"RLDBAgencia", "Agência : ", "BCONTA_AGENCIA", 410, 40, 140},
                  {"RLDBConta", "Conta : ", "BCONTA_NUMCONTA", 560, 40, 150},
                  {"RLDBStatus", "Status : ", "xStatus", 0, 56, 250},
                  {"RLDBDataStatus", "Dt.Status : ", "DATA_STATUS", 260, 56, 200}};
    for (const auto& k : campos)
        c.addDBText(QString::fromLatin1(k.nome), {k.x, k.y, k.w, 14}, QString::fromLatin1(k.campo)).caption = QString::fromUtf8(k.caption);
    c.addLabel(QStringLiteral("rlUtilizado"), {0, 74, 110, 14}, QStringLiteral("Utilizado para :"));
    c.addDBMemo(QStringLiteral("RLDBMemoObs"), {112, 74, 598, 28}, QStringLiteral("OBS"));
    const char* const vistos[] = {"Visto ", "Visto ", "Contador"};
    // Boxes at x = 0, 150 and 300, each 140 wide, so the last ends at 440 and leaves room for the
    // signer's name at 460.
    for (int i = 0; i < 3; ++i)
        c.addLabel(QStringLiteral("rlVisto%1").arg(i + 1), {150.0 * i, 110, 140, 40}, QString::fromLatin1(vistos[i])).borders =
            {true, true, true, true};
    c.addDBText(QStringLiteral("RLDBAssinadoPor"), {460, 130, 250, 14}, QStringLiteral("CHTALAO_ASSINADOPOR")).caption =
        QStringLiteral("Cheque assinado por : ");

    // ---- the cheque printed on the book's leaf and on the bank's form: one band each
    const std::pair<QString, QString> cheques[] = {{QStringLiteral("RLReport1"), QStringLiteral("2")},
                                                   {QStringLiteral("RLReportItau"), QStringLiteral("3")}};
    for (const auto& [nome, s] : cheques) {
        Report& f = AddLayout(nome, QStringLiteral("rlSistema") + s);
        // Drops whatever bands the new layout came with, leaving the face as its only content. It
        // must come before Face, which would otherwise lose its band.
        f.bands.clear();
        f.setDataSource(&dsRel);
        f.pageSize = s == QLatin1String("2") ? QSizeF(794, 300) : QSizeF(794, 320);
        f.marginTop = f.marginBottom = 5;
        rcheque::Face(f, QStringLiteral("RLBandCheque") + s, s, true);
    }
    // The city labels exist only once all three faces are built; set earlier, the text would be
    // lost without any sign.
    SetCaption(QStringLiteral("rlCidade"), municipioEmpresa_);
    SetCaption(QStringLiteral("rlCidade2"), municipioEmpresa_);
    SetCaption(QStringLiteral("rlCidade3"), municipioEmpresa_);
}

// Writes to the named control in each layout that has it and ignores the name where it is absent,
// so a misspelt name goes unnoticed.
void TfRelCopiaChequeInterno::SetCaption(const QString& control, const QString& texto)
{
    for (auto& r : reports_)
        if (ReportControl* c = r->findControl(control)) c->caption = texto;
}

// Affects the main layout only. With false, the copy band and the page footers disappear and the
// face remains; with true they return.
void TfRelCopiaChequeInterno::MostraCopia(bool mostrar)
{
    RLReport().band(QStringLiteral("RLBandCopia")).visible = mostrar;
    for (auto& b : RLReport().bands)
        if (b->kind == BandKind::PageFooter) b->visible = mostrar;
}
