/*
 * Builds the five layouts of the bank statement in one form, then loads the data for the chosen
 * one and previews it. The two detailed layouts compute their closing figures while printing: the
 * detail handler remembers the SALDO of each line, and the footer handler adds vChequeACompensar
 * and vValorAConciliar to it, so Imprime has to set both before the preview. The three grouped
 * layouts need only the period text. Controls are found by name, with a suffix for each layout;
 * the suffix 2 of RLReport1 is built into SetCaption and SetLinhas.
 */
#include "reports/uRelExtratoBancario.h"

#include "data/ConfiguracoesGerais.h"
#include "data/uDMClient.h"
#include "platform/ClientDataSet.h"
#include "platform/Cursor.h"
#include "platform/DateTime.h"
#include "platform/DialogService.h"
#include "platform/Formats.h"
#include "reports/RelReceberLayouts.h"
#include "data/reports/uDMRelClient.h"
#include "formparts/uParamRelDinamico.h"

using namespace rel_receber;

namespace rel_extrato {

QString Reais(const Money& m) { return QStringLiteral("R$ ") + FormatCurr(kValor, m); }

// The title band: the title and the period label.
void Titulo(Report& r, const QString& s, const QString& titulo, const QString& periodo)
{
    ReportBand& t = r.addBand(QStringLiteral("RLBandTitulo") + s, BandKind::Title, 40);
    t.addLabel(QStringLiteral("rlTitulo") + s, {0, 2, 700, 18}, titulo).setFont(QFont(QStringLiteral("Arial"), 11, QFont::Bold));
    // periodo is the name of the label, not its text; Imprime writes the text later.
    t.addLabel(periodo, {0, 22, 500, 14}, QString());
}

// The account's data, again on every page (read from the first line); the previous balance
// with its marker when `saldoAnterior` names its label.
ReportBand& Conta(Report& r, const QString& s, const QString& saldoAnterior, qreal altura)
{
    // Added before any day group, so that the account is the outer level. Imprime filters on one
    // account, so the group serves mainly to carry a header that can repeat.
    r.addGroup(QStringLiteral("RLGroupConta") + s, QStringLiteral("NUM_CONTA"));
    ReportBand& b = r.addBand(QStringLiteral("RLBandConta") + s, BandKind::GroupHeader, altura, QStringLiteral("RLGroupConta") + s);
    b.repeatOnNewPage = true;
    b.borders.bottom = true;
    const struct {
        const char* caption;
        const char* campo;
        qreal x, y, w;
    } campos[] = {{"Banco : ", "NOME", 0, 2, 330},
                  {"Agência : ", "AGENCIA", 340, 2, 160},
                  {"Conta : ", "NUM_CONTA", 510, 2, 200},
                  {"Correntista : ", "CORRENTISTA", 0, 18, 500}};
    // The prefix RLDBConta keeps these names apart from the column controls, which linha looks up
    // as RLDB plus suffix and field.
    for (const auto& c : campos)
        b.addDBText(QStringLiteral("RLDBConta") + s + QString::fromLatin1(c.campo), {c.x, c.y, c.w, 14}, QString::fromLatin1(c.campo))
            .caption = QString::fromUtf8(c.caption);
    // The grouped layouts pass an empty name and so get neither the balance nor its marker. The
    // marker is the A of the formula printed by Figuras.
    if (!saldoAnterior.isEmpty()) {
        // The marker ends at the right margin.
        b.addLabel(QStringLiteral("rlCapSaldoAnterior") + s, {480, 18, 110, 14}, QStringLiteral("Saldo Anterior :")).setBold();
        b.addLabel(saldoAnterior, {590, 18, 95, 14}, QString()).setAlignment(Qt::AlignRight | Qt::AlignTop);
        b.addLabel(QStringLiteral("rlMarcaA") + s, {688, 18, 30, 14}, QStringLiteral("( A )"));
    }
    return b;
}

// One line per statement line (or group of lines).
std::vector<TColuna> ColunasLinha(const QString& data, const std::vector<TColuna>& meio, bool cheque)
{
    // The date comes first and the amounts follow the caller's middle columns. With the usual
    // number and description the widths are 70 + 100 + 270 + 90 + 90, or 620, and 680 with the
    // cheque column.
    std::vector<TColuna> c{{data, QStringLiteral("DATA_EXTRATO"), 70}};
    c.insert(c.end(), meio.begin(), meio.end());
    c.push_back({QStringLiteral("Valor Crédito"), QStringLiteral("xValor_Credito"), 90, true});
    c.push_back({QStringLiteral("Valor Débito"), QStringLiteral("xValor_Debito"), 90, true});
    if (cheque) c.push_back({QStringLiteral("Nº Cheque"), QStringLiteral("NUM_CHEQUE"), 60});
    return c;
}

// The two sums of credits and debits of a footer.
void SomasDia(ReportBand& f, const QString& s, qreal y)
{
    Somas(f, {{QStringLiteral("rlTotalCredito") + s, QStringLiteral("Total crédito Dia : "), QStringLiteral("xValor_Credito"), 0, y, 250},
              {QStringLiteral("rlTotalDebito") + s, QStringLiteral("Total débito Dia : "), QStringLiteral("xValor_Debito"), 260, y, 250}});
}

// The five figures of a day or of the period, from (0, y).
void Figuras(ReportBand& f, const QString& s, qreal y)
{
    // The value labels start empty and are filled from two sides: Imprime sets rlChequeCompensar
    // and rlValorConciliar through SetCaption, and the figuras handler sets the three balances at
    // print time. Renaming one here means changing it there too.
    const struct {
        const char* caption;
        const char* nome;
        const char* marca;
    } figuras[] = {{"Saldo à Considerar :", "rlSaldoConsiderar", "( B )"},
                   {"Cheques à Compensar :", "rlChequeCompensar", "( C )"},
                   {"Saldo Conta Corrente (A+B+C) :", "rlSaldoContaABC", "( X )"},
                   {"Valor à Conciliar", "rlValorConciliar", "( D )"},
                   {"Saldo Conta Corrente (X+D) :", "rlSaldoContaXD", ""}};
    for (const auto& k : figuras) {
        const QString nome = QString::fromLatin1(k.nome) + s;
        f.addLabel(QStringLiteral("rlCap") + nome, {0, y, 220, 14}, QString::fromUtf8(k.caption)).setBold();
        f.addLabel(nome, {225, y, 120, 14}, QString()).setAlignment(Qt::AlignRight | Qt::AlignTop);
        f.addLabel(QStringLiteral("rlMarca") + nome, {350, y, 40, 14}, QString::fromLatin1(k.marca));
        // Five rows of 15 px starting at 22 end at 96, just inside the footers of 100 px; a sixth
        // row would need a taller band.
        y += 15;
    }
}

// The signature band and the tables of the cheques to clear and of the lines to reconcile.
void Fechamento(Report& r, const QString& s)
{
    ReportBand& a = r.addBand(QStringLiteral("RLBandAssinatura") + s, BandKind::Summary, 50);
    a.addLabel(QStringLiteral("rlConferencia") + s, {40, 30, 250, 14}, QStringLiteral("CONFERÊNCIA ")).borders.top = true;
    a.addLabel(QStringLiteral("rlAprovacao") + s, {400, 30, 250, 14}, QStringLiteral("APROVAÇÃO")).borders.top = true;
    // Each column is one memo that holds all its rows as lines and stretches with them. A row
    // therefore lines up across the table only if the lists given to SetLinhas have the same
    // number of entries in the same order.
    auto tabela = [&r, &s](const QString& banda, const QString& titulo, const std::vector<std::tuple<const char*, const char*, qreal>>& cols) {
        ReportBand& b = r.addBand(banda + s, BandKind::Summary, 40);
        // mid(6) cuts off RLBand, so RLBandCheques gives the title label rlTituloCheques.
        b.addLabel(QStringLiteral("rlTitulo") + banda.mid(6) + s, {0, 2, 400, 14}, titulo).setBold();
        qreal x = 0;
        for (const auto& [caption, memo, w] : cols) {
            b.addLabel(QStringLiteral("rlCap") + QString::fromLatin1(memo) + s, {x, 18, w - 4, 14}, QString::fromUtf8(caption)).setBold();
            b.addMemo(QString::fromLatin1(memo) + s, {x, 33, w - 4, 14}).autoStretch = true;
            x += w;
        }
    };
    tabela(QStringLiteral("RLBandCheques"), QStringLiteral("Cheques Emitidos à Compensar"),
           {{"Nº Cheque", "RLMemoNumCheque", 80}, {"Valor", "RLMemoValor", 100}, {"Emissão", "RLMemoEmissao", 90},
            {"Vencimento", "RLMemoVencimento", 90}, {"Nominal", "RLMemoNominal", 330}});
    tabela(QStringLiteral("RLBandConciliar"), QStringLiteral("Contas a Pagar a Conciliar"),
           {{"Nº Documento", "RLNumDoc", 120}, {"Valor", "RLValorCon", 100}, {"Data", "rlEmissaoCon", 90}, {"Descrição", "rlDescrCon", 380}});
}

}  // namespace rel_extrato

namespace rex = rel_extrato;

// The position in this list is the variant number on which Imprime branches: 0 and 1 are the
// detailed layouts, 2 to 4 the grouped ones. The order must match NomesLayouts.
QStringList TfRelExtratoBancario::Variantes()
{
    return {QStringLiteral("Extrato Bancário - Créditos e Débitos - Agrupado por dia"),
            QStringLiteral("Extrato Bancário - Créditos e Débitos - Agrupado por periodo"), QStringLiteral("Extrato Bancário - Plano de Contas"),
            QStringLiteral("Extrato Bancário - Agrupado por Descrição"), QStringLiteral("Extrato Bancário - Agrupado por Plano de Conta")};
}

QStringList TfRelExtratoBancario::NomesLayouts()
{
    // Indexed with the variant number, so RLReportPlanoConta has to stay at 2, and so on.
    return {QStringLiteral("RLReport"), QStringLiteral("RLReport1"), QStringLiteral("RLReportPlanoConta"),
            QStringLiteral("RLReportExtratoAgrupado"), QStringLiteral("RLReportAgrupadoPlanoConta")};
}

// vChequeACompensar is already signed, zero or negative, so it is added. With a balance of 1000,
// open cheques of 300 to subtract and 50 to reconcile, this gives 700 and SaldoXD gives 750; when
// the cheques are not subtracted the two give 1000 and 1050.
Money TfRelExtratoBancario::SaldoABC(const Money& saldoDia) const { return saldoDia + Money::fromDouble(vChequeACompensar); }
Money TfRelExtratoBancario::SaldoXD(const Money& saldoDia) const { return SaldoABC(saldoDia) + Money::fromDouble(vValorAConciliar); }

// Creates all the layouts whichever one will be printed. SetLinhas relies on this, since it writes
// to RLReport and RLReport1 together. The handlers set here capture the form, so they are valid
// only while it lives.
TfRelExtratoBancario::TfRelExtratoBancario(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelExtratoBancario"));
    dsRel.SetDataSet(DataSetRelatorio(QStringLiteral("cdsExtratoBancario")));
    dsChequeACompensar.SetDataSet(DataSetRelatorio(QStringLiteral("cdsRelChequesEmitidos")));
    const std::vector<TColuna> meio{{QStringLiteral("Nº Documento"), QStringLiteral("DOCUMENTO"), 100},
                                    {QStringLiteral("Descrição"), QStringLiteral("DESCRICAO"), 270}};

    // The line handler of the by-day and by-period layouts: the credit or the debit, by kind;
    // it also keeps the balance of the last line printed.
    auto linha = [this](Report& r, ReportBand& det, const QString& s) {
        // Colunas must have run for this band before, because the controls are looked up by the
        // names it gave them.
        ReportControl* credito = &r.control(QStringLiteral("RLDB") + s + QStringLiteral("xValor_Credito"));
        ReportControl* debito = &r.control(QStringLiteral("RLDB") + s + QStringLiteral("xValor_Debito"));
        Report* rel = &r;
        det.beforePrint = [this, rel, credito, debito](bool&) {
            // Any TIPO other than C, an empty one included, prints in the debit column, so each
            // line shows exactly one of the two amounts.
            const bool ehCredito = rel->field(QStringLiteral("TIPO")).toString().trimmed() == QLatin1String("C");
            credito->visible = ehCredito;
            debito->visible = !ehCredito;
            // Read from the dataset itself, as SALDO is not one of the printed columns. A closed
            // dataset, a missing field or a null gives zero and does not leave the balance of the
            // line before.
            TClientDataSet* ds = dsRel.DataSet();
            TField* saldo = ds && ds->Active() ? ds->FindField(QStringLiteral("SALDO")) : nullptr;
            saldoUltimaLinha_ = saldo && !saldo->IsNull() ? saldo->AsMoney() : Money();
        };
        // Pads the cheque number to six digits: 123 prints as 000123.
        r.control(QStringLiteral("RLDB") + s + QStringLiteral("NUM_CHEQUE")).mask = QStringLiteral("000000");
    };
    // The five figures of a footer from the balance of the last line (red below zero with `vermelho`).
    auto figuras = [this](Report& r, ReportBand& f, const QString& s, bool vermelho) {
        Report* rel = &r;
        // Runs when the footer is about to print, after the lines it closes, so the remembered
        // balance is that of the last line of the day or, in the by-period layout, of the whole
        // statement.
        f.beforePrint = [this, rel, s, vermelho](bool&) {
            const Money saldo = saldoUltimaLinha_;
            const std::pair<const char*, Money> valores[] = {{"rlSaldoConsiderar", saldo}, {"rlSaldoContaABC", SaldoABC(saldo)},
                                                             {"rlSaldoContaXD", SaldoXD(saldo)}};
            for (const auto& [nome, valor] : valores) {
                ReportControl& c = rel->control(QString::fromLatin1(nome) + s);
                c.caption = rex::Reais(valor);
                // Compares pointers, not text: the name comes from the same array, so this leaves
                // out just the first entry, rlSaldoConsiderar. Black is set explicitly so that a
                // red from an earlier print does not stay; zero counts as black.
                if (vermelho && nome != valores[0].first) c.color = valor < Money() ? QColor(Qt::red) : QColor(Qt::black);
            }
        };
    };

    // ---- by day
    {
        Report& r = RLReport();
        rex::Titulo(r, QString(), QStringLiteral("Relatório de Extrato Bancário Interno \"Detalhado\"."), QStringLiteral("rlPeriodo"));
        rex::Conta(r, QString(), QStringLiteral("rlSaldoAnterior"), 36);
        r.addGroup(QStringLiteral("RLGroupDia"), QStringLiteral("DATA_EXTRATO"));
        ReportBand& h = r.addBand(QStringLiteral("RLBandDia"), BandKind::GroupHeader, 20, QStringLiteral("RLGroupDia"));
        h.borders.bottom = true;
        ReportBand& det = r.addBand(QStringLiteral("RLBand2"), BandKind::Detail, 15);
        Colunas(h, 3, det, QString(), rex::ColunasLinha(QStringLiteral("Data"), meio, true));
        linha(r, det, QString());
        // The footer belongs to the day group, so the sums and the five figures are printed again
        // for each day, next to the balance at its close.
        ReportBand& f = r.addBand(QStringLiteral("RLBand3"), BandKind::GroupFooter, 100, QStringLiteral("RLGroupDia"));
        f.borders.top = true;
        rex::SomasDia(f, QString(), 3);
        rex::Figuras(f, QString(), 22);
        figuras(r, f, QString(), false);
        rex::Fechamento(r, QString());
    }

    // ---- by period
    {
        Report& r = AddLayout(QStringLiteral("RLReport1"), QStringLiteral("rlSistema2"), true);
        r.setDataSource(&dsRel);
        // SetCaption and SetLinhas append this same 2 to reach the controls of this layout, so it
        // cannot be changed here alone.
        const QString s = QStringLiteral("2");
        rex::Titulo(r, s, QStringLiteral("Relatório de Extrato Bancário Interno \"Detalhado\"."), QStringLiteral("rlPeriodo2"));
        // There is no day group here, so the column titles go into the account header at 38, which
        // is why it is 56 px high instead of 36. They repeat on each page together with it.
        ReportBand& h = rex::Conta(r, s, QStringLiteral("rlSaldoAnterior2"), 56);
        ReportBand& det = r.addBand(QStringLiteral("RLBand22"), BandKind::Detail, 15);
        Colunas(h, 38, det, s, rex::ColunasLinha(QStringLiteral("Data"), meio, true));
        linha(r, det, s);
        rex::Fechamento(r, s);
        // A summary band in place of the day footer, so the totals and the figures appear once for
        // the whole period.
        ReportBand& f = r.addBand(QStringLiteral("RLBand29"), BandKind::Summary, 100);
        f.borders.top = true;
        rex::SomasDia(f, s, 3);
        rex::Figuras(f, s, 22);
        figuras(r, f, s, true);
    }

    // ---- with the chart entries, grouped by description, grouped by chart entry
    const struct {
        // The suffix does two jobs: it keeps the control names of the layouts apart and it selects
        // the orientation and the columns below. The values of nome must match NomesLayouts, and
        // those of periodo the list in Imprime.
        const char* nome;
        const char* sufixo;
        const char* sistema;
        const char* titulo;
        const char* periodo;
    } agrupados[] = {{"RLReportPlanoConta", "PlanoConta", "rlSistema3", "Relatório de Extrato Bancário Interno \"Plano de Conta\".",
                      "rlPeriodoPlanoConta"},
                     {"RLReportExtratoAgrupado", "Agrupado", "rlSistema4", "Relatório de Extrato Bancário Interno \"Agrupado\".",
                      "rlPeriodoAgrupado"},
                     {"RLReportAgrupadoPlanoConta", "AgrupadoPlanoConta", "rlSistema7",
                      "Relatório de Extrato Bancário Interno \"Agrupa Plano de Conta\".", "rlPeriodoAgrupadoPlanoConta"}};
    for (const auto& k : agrupados) {
        const QString s = QString::fromLatin1(k.sufixo);
        Report& r = AddLayout(QString::fromLatin1(k.nome), QString::fromLatin1(k.sistema));
        r.setDataSource(&dsRel);
        // The only one of the three that turns the page: its columns need 870 px (620 for the
        // usual ones and 250 for the chart entry), while the other two need 620 and 500.
        if (s == QLatin1String("PlanoConta")) Paisagem(*this, r, QString::fromLatin1(k.sistema));
        rex::Titulo(r, s, QString::fromUtf8(k.titulo), QString::fromLatin1(k.periodo));
        rex::Conta(r, s, QString(), 36);
        r.addGroup(QStringLiteral("RLGroupDia") + s, QStringLiteral("DATA_EXTRATO"));
        ReportBand& h = r.addBand(QStringLiteral("RLBandDia") + s, BandKind::GroupHeader, 20, QStringLiteral("RLGroupDia") + s);
        h.borders.bottom = true;
        ReportBand& det = r.addBand(QStringLiteral("RLBand2") + s, BandKind::Detail, 15);
        std::vector<TColuna> cols;
        const TColuna plano{QStringLiteral("Plano de Conta vinculado"), QStringLiteral("PLANOCONTA_DESCRICAO"), 250};
        // The first layout keeps the single lines and appends the chart entry. The other two print
        // grouped rows, so the document number is dropped and only the field they are grouped by
        // stays between date and amounts.
        if (s == QLatin1String("PlanoConta")) {
            cols = rex::ColunasLinha(QStringLiteral("Data/Hora"), meio, false);
            cols.push_back(plano);
        } else if (s == QLatin1String("Agrupado")) {
            cols = rex::ColunasLinha(QStringLiteral("Data/Hora"), {{QStringLiteral("Descrição agrupada"), QStringLiteral("DESCRICAO"), 370}},
                                     false);
        } else {
            cols = rex::ColunasLinha(QStringLiteral("Data/Hora"), {plano}, false);
        }
        Colunas(h, 3, det, s, cols);
        ReportBand& f = r.addBand(QStringLiteral("RLBandTotalDia") + s, BandKind::GroupFooter, 20, QStringLiteral("RLGroupDia") + s);
        f.borders.top = true;
        rex::SomasDia(f, s, 3);
        // The balance comes straight from the xSaldo field, so these layouts need no print
        // handlers.
        f.addDBText(QStringLiteral("rlSaldoDia") + s, {498, 3, 220, 14}, QStringLiteral("xSaldo"), kValor).caption = QStringLiteral("Saldo Dia : ");
    }
}

void TfRelExtratoBancario::SetLinhas(const QString& memo, const QStringList& linhas)
{
    // The memos exist only in the two detailed layouts, where Fechamento creates them, and both
    // are filled whichever is printed. An unknown name is not skipped, unlike in SetCaption.
    RLReport().control(memo).lines = linhas;
    Layout(QStringLiteral("RLReport1")).control(memo + QStringLiteral("2")).lines = linhas;
}

void TfRelExtratoBancario::SetCaption(const QString& rotulo, const QString& texto)
{
    // Tries the plain name and the one ending in 2 in every layout and passes over those without
    // such a label. One call thus serves both detailed layouts, but rlPeriodo does not reach
    // rlPeriodoPlanoConta or the other grouped period labels.
    for (auto& r : reports_) {
        if (ReportControl* c = r->findControl(rotulo)) c->caption = texto;
        if (ReportControl* c = r->findControl(rotulo + QStringLiteral("2"))) c->caption = texto;
    }
}

// Returns false both when no variant is chosen and, after a message, when the statement has no
// lines; true means that the preview was opened. The data is loaded before the form is created, so
// an empty result never builds one.
bool TfRelExtratoBancario::Imprime(QWidget* owner, int idConta, int idEmpresaConta, const QDate& inicio, const QDate& fim)
{
    // 1. and 2.
    const int variante = TfParamRelDinamico::Escolhe(owner, Variantes(), 0);
    if (variante < 0 || variante > 4) return false;
    TDMRelClient& rel = RelClient();
    // 3. and 4.
    const Money anterior = DMClient2->SelecionaUltimoSaldoContaDia(idConta, inicio);
    // The cheques are selected by the current company of DMClient, while the statement lines go by
    // idEmpresaConta, the company of the account. The two ids are not interchangeable.
    const Money cheques = rel.PegarValorChequeACompensarConta(idConta, DMClient->idEmpresa_DM, fim);
    // The values are bound to the question marks by position: company first, then account.
    const SqlFragment daConta(QStringLiteral(" and BC.ID_EMPRESA = ? and BC.ID = ?"), {idEmpresaConta, idConta});
    auto nada = [] {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Nenhum registro foi localizado."));
        return false;
    };
    const QString periodo = QStringLiteral("Período de : ") + DateToStr(TDateTime::fromDate(inicio)) + QStringLiteral(" à ")
                            + DateToStr(TDateTime::fromDate(fim));
    TClientDataSet* extrato = rel.cdsExtratoBancario;
    // The grouped variants finish inside this block and show neither cheques nor closing figures,
    // so none of the later steps apply to them.
    if (variante >= 2) {
        // 6. Reconciled and unreconciled lines.
        bool ok = false;
        if (variante == 2) ok = rel.SelecionaRelExtatoBancario(daConta, inicio, fim);
        if (variante == 3) ok = rel.SelecionaRelExtatoBancarioAgrupadoDescricao(daConta, inicio, fim);
        if (variante == 4) ok = rel.SelecionaRelExtatoBancarioAgrupadoPlanoConta(daConta, inicio, fim);
        if (!ok || extrato->IsEmpty()) return nada();
        TfRelExtratoBancario r(owner);
        static const char* const periodos[] = {"rlPeriodoPlanoConta", "rlPeriodoAgrupado", "rlPeriodoAgrupadoPlanoConta"};
        Report& layout = r.Layout(NomesLayouts().at(variante));
        // The list starts at variant 2, hence the offset: variant 3 takes index 1,
        // rlPeriodoAgrupado, which is the label in RLReportExtratoAgrupado.
        layout.control(QString::fromLatin1(periodos[variante - 2])).caption = periodo;
        r.Preview(layout, owner);
        return true;
    }
    // 5.1 Only reconciled lines.
    if (!rel.SelecionaRelExtatoBancario(daConta + SqlFragment(" and BCE.CONCILIADO = 'S' "), inicio, fim) || extrato->IsEmpty())
        return nada();
    // 5.2
    const bool temCheques = rel.SelectionaRelChequeInternosEmitidosAteVencimento(
        SqlFragment(QStringLiteral(" and CT.ID_EMPRESA = ? and CT.ID_BANCO_CONTA = ? and CI.STATUS = 'A' "),
                    {DMClient->idEmpresa_DM, idConta}),
        SqlFragment(" Order by 5 "), fim);
    // 5.3 and 5.4: the company block is read afresh when the form is created.
    TfRelExtratoBancario r(owner);
    r.SetCaption(QStringLiteral("rlPeriodo"), periodo);
    r.SetCaption(QStringLiteral("rlSaldoAnterior"), rex::Reais(anterior));
    r.vSaldoAnteior = anterior.toDouble();
    // 5.5
    // An outgoing cheque never raises the balance: the setting subtracts the open ones or leaves
    // them out of it (they are still listed, at their face value).
    const bool subtrai = ConfigGerais::Flag(QStringLiteral("SUBTRAIR_CHEQUE_PRE"));
    // Open cheques of 300 become -300 or 0. The same value goes to the label and to the field, so
    // that the printed C agrees with the balance SaldoABC computes.
    const Money c = subtrai ? -cheques : Money();
    r.SetCaption(QStringLiteral("rlChequeCompensar"), rex::Reais(c));
    r.vChequeACompensar = c.toDouble();
    // 5.6
    QStringList numero, valor, emissao, vencimento, nominal;
    TClientDataSet* chq = rel.cdsRelChequesEmitidos;
    // Without cheques the five lists stay empty and the memos print no rows.
    if (temCheques && chq->Active())
        for (chq->First(); !chq->Eof(); chq->Next()) {
            const Money v = chq->FieldByName(QStringLiteral("VALOR")).AsMoney();
            numero << chq->FieldByName(QStringLiteral("NUM_CHEQUE")).AsString();
            // Carries the same sign as the total above when the cheques are subtracted.
            valor << FormatCurr(kValor, subtrai ? -v : v);
            emissao << DateToStr(TDateTime::fromDate(chq->FieldByName(QStringLiteral("EMISSAO")).AsDate()));
            vencimento << DateToStr(TDateTime::fromDate(chq->FieldByName(QStringLiteral("VENCIMENTO")).AsDate()));
            nominal << chq->FieldByName(QStringLiteral("NOMINAL_A")).AsString();
        }
    // Each cheque added one entry to each list, so the same line of the five memos belongs to the
    // same cheque.
    r.SetLinhas(QStringLiteral("RLMemoNumCheque"), numero);
    r.SetLinhas(QStringLiteral("RLMemoValor"), valor);
    r.SetLinhas(QStringLiteral("RLMemoEmissao"), emissao);
    r.SetLinhas(QStringLiteral("RLMemoVencimento"), vencimento);
    r.SetLinhas(QStringLiteral("RLMemoNominal"), nominal);
    // 5.7 What is still to reconcile: the unreconciled lines that are no cheque.
    const SqlFragment aConciliar(QStringLiteral(" and coalesce(BCE.NUM_CHEQUE, 0) = 0 and BC.ID_EMPRESA = ? and BC.ID = ? and "
                                                "BCE.CONCILIADO = 'N' "),
                                 {idEmpresaConta, idConta});
    // This query and the one for the list below are both read through cdsAuxiliar, so the total
    // has to be taken out before the second one runs. Neither is given the start date, only fim.
    rel.SelecionaSaldoTotalAComciliar(aConciliar, fim);
    TClientDataSet* aux = rel.cdsAuxiliar;
    // Stays zero when the query brings no row. Otherwise it is signed: credits of 200 and debits
    // of 150 give 50, and the reverse gives -50.
    Money d;
    if (aux->Active() && !aux->IsEmpty())
        d = aux->FieldByName(QStringLiteral("VALOR_CREDITO")).AsMoney() - aux->FieldByName(QStringLiteral("VALOR_DEBITO")).AsMoney();
    r.SetCaption(QStringLiteral("rlValorConciliar"), FormatCurr(kValor, d));
    // SaldoXD reads this at print time, so it must be set before the preview.
    r.vValorAConciliar = d.toDouble();
    // 5.8
    QStringList documento, valorCon, dataCon, descricao;
    if (rel.SelecionaRelExtatoBancarioTotalAConciliar(aConciliar, fim))
        for (aux->First(); !aux->Eof(); aux->Next()) {
            documento << aux->FieldByName(QStringLiteral("DOCUMENTO")).AsString();
            // Credit minus debit, as in the total, so a line with only a debit of 80 is listed as
            // -80.
            valorCon << FormatCurr(kValor, aux->FieldByName(QStringLiteral("VALOR_CREDITO")).AsMoney()
                                               - aux->FieldByName(QStringLiteral("VALOR_DEBITO")).AsMoney());
            dataCon << DateToStr(TDateTime::fromDate(aux->FieldByName(QStringLiteral("DATA_EXTRATO")).AsDate()));
            descricao << aux->FieldByName(QStringLiteral("DESCRICAO")).AsString();
        }
    r.SetLinhas(QStringLiteral("RLNumDoc"), documento);
    r.SetLinhas(QStringLiteral("RLValorCon"), valorCon);
    r.SetLinhas(QStringLiteral("rlEmissaoCon"), dataCon);
    r.SetLinhas(QStringLiteral("rlDescrCon"), descricao);
    // 5.9
    extrato->First();
    // The statement is rewound first so that printing starts at its first line, from which the
    // account header also takes its data. Only variants 0 and 1 get this far.
    r.Preview(variante == 0 ? r.RLReport() : r.Layout(QStringLiteral("RLReport1")), owner);
    return true;
}
