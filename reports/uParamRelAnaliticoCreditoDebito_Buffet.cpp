/*
 * Builds the rows and totals of the analytic credit and debit report. For each ticked source
 * GerarConsultaSQL runs a grouped query, and preencheGrupo copies its rows through PreencherXML
 * into the in-memory set cdsAnaliticoLocal. Afterwards totaisPosicao works out what is due and
 * overdue as of today, whatever period or sources were chosen. The preview uses the rows and the
 * totals, the export grid only the rows. The three queries share the result set sds_Exec_2Camadas,
 * so each must be copied before the next one runs.
 */
#include "reports/uParamRelAnaliticoCreditoDebito_Buffet.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QLabel>

#include "data/uDMClient.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/Formats.h"
#include "data/reports/uDMRelClient.h"
#include "reports/uRelAnaliticoCreditoDebito_Buffet.h"

namespace param_analitico {

// Adds a money column with two decimals and a thousands separator to the set; like every field, it
// must be added before CreateDataSet is called.
void CampoDinheiro(TClientDataSet* ds, const QString& nome, const QString& rotulo)
{
    TFieldDef d;
    d.name = nome;
    d.type = TFieldType::ftBCD;
    d.precision = 2;
    d.displayFormat = QStringLiteral("#,##0.00");
    d.displayLabel = rotulo;
    ds->AddField(d);
}

// Adds a text column holding up to `tamanho` characters, so longer texts for operation, group or
// payment type need a larger size here.
void CampoTexto(TClientDataSet* ds, const QString& nome, int tamanho, const QString& rotulo)
{
    TFieldDef d;
    d.name = nome;
    d.type = TFieldType::ftString;
    d.size = tamanho;
    d.displayLabel = rotulo;
    ds->AddField(d);
}

}  // namespace param_analitico

namespace pan = param_analitico;

TfParamRelAnaliticoCreditoDebito_Buffet::TfParamRelAnaliticoCreditoDebito_Buffet(QWidget* owner) : TfFormBaseParamRelatorio(owner)
{
    setObjectName(QStringLiteral("fParamRelAnaliticoCreditoDebito_Buffet"));
    setWindowTitle(QStringLiteral("Parâmetros para o Relatório Analítico - Créditos/Débitos"));
    auto* grade = new QGridLayout;
    layFiltros->addLayout(grade);
    lblCreditos = new QLabel(QStringLiteral("SELECIONE OS CRÉDITOS"), pnlFiltros);
    QFont f = lblCreditos->font();
    f.setBold(true);
    lblCreditos->setFont(f);
    cboxCreditoContasAReceber = new QCheckBox(QStringLiteral("(+) Lançamentos de Contas a Receber"), pnlFiltros);
    cboxCreditoPagtoChequeDevolvido = new QCheckBox(QStringLiteral("(+) Lançamentos de Pagto. Cheque Devolvido"), pnlFiltros);
    lblDebitos = new QLabel(QStringLiteral("SELECIONE OS DÉBITOS"), pnlFiltros);
    lblDebitos->setFont(f);
    cboxDebitoContasDiversas = new QCheckBox(QStringLiteral("( -) Lançamentos de Contas à Pagar Diversas"), pnlFiltros);
    grade->addWidget(lblCreditos, 0, 0);
    grade->addWidget(cboxCreditoContasAReceber, 1, 0);
    grade->addWidget(cboxCreditoPagtoChequeDevolvido, 2, 0);
    grade->addWidget(lblDebitos, 3, 0);
    grade->addWidget(cboxDebitoContasDiversas, 4, 0);
    // All sources start ticked; GerarConsultaSQL skips the query of each one that the user clears.
    for (QCheckBox* c : {cboxCreditoContasAReceber, cboxCreditoPagtoChequeDevolvido, cboxDebitoContasDiversas}) c->setChecked(true);

    // Only defines the fields; the set is created later, by GerarConsultaSQL or by the first
    // PreencherXML. The dialog is its parent and deletes it. The names below must match those
    // PreencherXML writes to.
    cdsAnaliticoLocal = new TClientDataSet(QStringLiteral("cdsAnaliticoLocal"), this);
    TFieldDef id;
    id.name = QStringLiteral("ID");
    id.type = TFieldType::ftInteger;
    cdsAnaliticoLocal->AddField(id);
    pan::CampoTexto(cdsAnaliticoLocal, QStringLiteral("Operacao"), 10, QStringLiteral("Operação"));
    pan::CampoTexto(cdsAnaliticoLocal, QStringLiteral("Grupo"), 50, QStringLiteral("Grupo de Lançamentos"));
    pan::CampoTexto(cdsAnaliticoLocal, QStringLiteral("TipoPagamento"), 40, QStringLiteral("Tipo de Pagamentos"));
    pan::CampoTexto(cdsAnaliticoLocal, QStringLiteral("Sinal"), 1, QString());
    pan::CampoDinheiro(cdsAnaliticoLocal, QStringLiteral("ValorCredito"), QStringLiteral("Valor Crédito"));
    pan::CampoDinheiro(cdsAnaliticoLocal, QStringLiteral("ValorDebito"), QStringLiteral("Valor Débito"));
    pan::CampoDinheiro(cdsAnaliticoLocal, QStringLiteral("ValorFuturo"), QStringLiteral("Valores Futuro"));
    resize(620, 330);
}

TfParamRelAnaliticoCreditoDebito_Buffet::~TfParamRelAnaliticoCreditoDebito_Buffet() = default;

// Appends one row and posts it. The caller decides which of the three amounts carries the value
// and passes zero for the others.
void TfParamRelAnaliticoCreditoDebito_Buffet::PreencherXML(int iID, const QString& sOperacao, const QString& sGrupo,
                                                           const QString& sTipoPagamento, const QString& sSinal,
                                                           const Money& fValorCredito, const Money& fValorDebito,
                                                           const Money& fValorFuturo)
{
    HourglassCursor ampulheta;
    // Creates the set only if it is closed, so rows added earlier are kept.
    if (!cdsAnaliticoLocal->Active()) cdsAnaliticoLocal->CreateDataSet();
    cdsAnaliticoLocal->Append();
    cdsAnaliticoLocal->FieldByName(QStringLiteral("ID")).SetAsInteger(iID);
    cdsAnaliticoLocal->FieldByName(QStringLiteral("Operacao")).SetAsString(sOperacao);
    cdsAnaliticoLocal->FieldByName(QStringLiteral("Grupo")).SetAsString(sGrupo);
    cdsAnaliticoLocal->FieldByName(QStringLiteral("TipoPagamento")).SetAsString(sTipoPagamento);
    cdsAnaliticoLocal->FieldByName(QStringLiteral("Sinal")).SetAsString(sSinal);
    cdsAnaliticoLocal->FieldByName(QStringLiteral("ValorCredito")).SetAsMoney(fValorCredito);
    cdsAnaliticoLocal->FieldByName(QStringLiteral("ValorDebito")).SetAsMoney(fValorDebito);
    cdsAnaliticoLocal->FieldByName(QStringLiteral("ValorFuturo")).SetAsMoney(fValorFuturo);
    cdsAnaliticoLocal->Post();
}

// Each grouped row of the second client module's grouped query as one row: the paid sum as
// credit (or debit) when its payment type adds to the cash, as future value otherwise.
void TfParamRelAnaliticoCreditoDebito_Buffet::preencheGrupo(int& contador, const QString& operacao, const QString& grupo,
                                                            const QString& sinal)
{
    // This is the result of whichever grouped query ran last, so the call has to follow its query
    // directly.
    TClientDataSet& ds = *DMClient2->sds_Exec_2Camadas;
    if (!ds.Active()) return;
    for (ds.First(); !ds.Eof(); ds.Next()) {
        // The counter is shared by reference across the groups: if the first one adds 3 rows, the
        // next starts with ID 4, which keeps the ids unique in the set.
        ++contador;
        const Money pago = ds.FieldByName(QStringLiteral("VVL_PAGO")).AsMoney();
        const QString tipo = ds.FieldByName(QStringLiteral("V_TipoDePagamento")).AsString();
        const bool caixa = ds.FieldByName(QStringLiteral("SOMAR_CAIXA")).AsString().trimmed() == QLatin1String("S");
        const bool credito = sinal == QLatin1String("+");
        // A paid sum of 150.00 with SOMAR_CAIXA "S" goes to ValorCredito for "+" and to
        // ValorDebito for "-". With another flag it goes to ValorFuturo and the sign becomes "x",
        // so it counts on neither side.
        if (caixa)
            PreencherXML(contador, operacao, grupo, tipo, sinal, credito ? pago : Money(), credito ? Money() : pago, Money());
        else
            PreencherXML(contador, operacao, grupo, tipo, QStringLiteral("x"), Money(), Money(), pago);
    }
}

// Fills the total members for the current company as of today. The dates of the dialog play no
// part, so these figures do not change with the chosen period.
void TfParamRelAnaliticoCreditoDebito_Buffet::totaisPosicao()
{
    const int empresa = DMClient->idEmpresa_DM;
    const QDate hoje = Clock::Today();
    // The sum calls need these variables for their further results; nothing here reads them
    // afterwards.
    double prazo = 0, qtd = 0;
    Money pagoDev, multaDev, jurosDev, descontoDev;

    // Sums the open balance of receivables or payables on one side of today. An entry due today
    // counts as still to come, since that side uses >= and the overdue side <. The company comes
    // first among the values and today second, like their placeholders.
    auto lancamentos = [&](bool receber, bool vencer, Money& total) {
        SqlFragment w(QStringLiteral(" and ID_EMPRESA = ?"), {empresa});
        w.sql += vencer ? QStringLiteral(" and DT_VENCIMENTO >= ? ") : QStringLiteral(" and DT_VENCIMENTO < ? ");
        w.values << hoje;
        // Still owed: the other charges (and a receivable's fees) count.
        w.sql += QStringLiteral(" and ") + (receber ? TDMClient2::SqlSaldoReceber() : TDMClient2::SqlSaldoPagar())
                 + QStringLiteral(" > 0 ");
        // What is still owed: a partly paid instalment counts its balance, not its whole value.
        total = RelClient().SomaSaldoLancamentos(receber ? QStringLiteral("LANCAMENTO_A_RECEBER") : QStringLiteral("LANCAMENTO_A_PAGAR"), w,
                                                 receber ? QStringLiteral("Soma Valores - Contas a Receber.")
                                                         : QStringLiteral("Soma Valores - Contas a Pagar."));
    };
    lancamentos(true, true, dContaReceber_TotalVencer);
    lancamentos(true, false, dContaReceber_TotalVencido);

    // Sums the cheques on one side of today. The extra conditions are added after the date and
    // hold no placeholder, so the two values still fit; a condition with a question mark would
    // need its value added too.
    auto cheques = [&](bool vencer, const QString& condicoes, Money& total) {
        SqlFragment w(QStringLiteral(" and ID_EMPRESA = ?"), {empresa});
        w.sql += vencer ? QStringLiteral(" and VENCIMENTO >= ? ") : QStringLiteral(" and VENCIMENTO < ? ");
        w.values << hoje;
        w.sql += condicoes;
        DMClient->PegaSomaChequeExterno(w, total, prazo, qtd);
    };
    // Leaves out cheques that were deposited, passed on or advanced, so that the passed-on and
    // advanced ones show up only in their own totals below.
    const QString emCarteira = QStringLiteral(" and CH_DEPOSITADO <> 'S'  and CH_REPASSADO <> 'S'  and CH_ANTECIPADO <> 'S' ");
    cheques(true, emCarteira, dChequePre_TotalVencer);
    cheques(true, QStringLiteral(" and CH_REPASSADO = 'S' "), dChequePre_TotalVencerRepassado);
    cheques(true, QStringLiteral(" and CH_ANTECIPADO = 'S' "), dChequePre_TotalVencerAntecipado);
    cheques(false, emCarteira, dChequePre_TotalVencido);
    // Counts only returned cheques whose due date lies before today.
    cheques(false, QStringLiteral(" and CH_DEVOLVIDO = 'S' "), dChequePre_TotalDevolvido);

    // The settled returns at their face value, the open ones at what is still owed on them.
    auto devolvidos = [&](const QString& quitado, bool saldo, Money& total) {
        SqlFragment w(QStringLiteral(" and ch.ID_EMPRESA = ? and ch.CH_DEVOLVIDO = 'S' "), {empresa});
        w.sql += quitado;
        Money face, devido;
        // One call yields both the face value and the amount still owed; `saldo` then picks the
        // one to store.
        DMClient->PegaSomaChequeExternoDevolvido(w, face, prazo, pagoDev, multaDev, jurosDev, descontoDev, qtd, &devido);
        total = saldo ? devido : face;
    };
    // Settled returns use the face value because nothing is left to collect on them; open ones use
    // the balance, so a part payment lowers that total.
    devolvidos(QStringLiteral(" and chdev.QUITADO = 'S' "), false, dChequePre_TotalDevolvidoQuitado);
    devolvidos(QStringLiteral(" and chdev.QUITADO <> 'S' "), true, dChequePre_TotalDevolvidoSaldo);

    lancamentos(false, true, dContaPagar_TotalVencer);
    lancamentos(false, false, dContaPagar_TotalVencido);
}

// Rebuilds everything from scratch on each call, so repeated previews or exports do not add up
// rows from earlier runs.
void TfParamRelAnaliticoCreditoDebito_Buffet::GerarConsultaSQL()
{
    // Emptied: a new in-memory set of the same fields.
    cdsAnaliticoLocal->Close();
    cdsAnaliticoLocal->CreateDataSet();
    int contador = 0;
    const int empresa = DMClient->idEmpresa_DM;
    const QString credito = QStringLiteral("Crédito");
    if (cboxCreditoContasAReceber->isChecked()) {
        // The rows are copied only if the query call returns true. The dates limit the payments to
        // the chosen period, and the fragment adds the company.
        if (DMClient2->SelecionarLancamento_A_Receber_Periodo_PG_Agrupar(DataInicio(), DataFim(),
                                                                         SqlFragment(QStringLiteral(" and LANCAMENTO_A_RECEBER.ID_EMPRESA = ?"), {empresa})))
            preencheGrupo(contador, credito, QStringLiteral(" Conta a Receber (Pago/Baixado)"), QStringLiteral("+"));
    }
    if (cboxCreditoPagtoChequeDevolvido->isChecked()) {
        if (DMClient2->SelecionarLancamento_Cheque_Devolvido_PG_Agrupar(DataInicio(), DataFim(),
                                                                        SqlFragment(QStringLiteral(" and CHE_PG.ID_EMPRESA = ?"), {empresa})))
            preencheGrupo(contador, credito, QStringLiteral(" Pagto. Cheque Devolvido (Pago/Baixado)"), QStringLiteral("+"));
    }
    // Payables are narrowed to TIPO_LANCAMENTO 'D' and entered with "-", which sends their cash
    // amounts to the debit column.
    if (cboxDebitoContasDiversas->isChecked()) {
        if (DMClient2->SelecionarLancamento_A_Pagar_Periodo_PG_Agrupar(
                DataInicio(), DataFim(),
                SqlFragment(QStringLiteral("   And LANCAMENTO_A_PAGAR.TIPO_LANCAMENTO = 'D'   and LANCAMENTO_A_PAGAR.ID_EMPRESA = ?"), {empresa})))
            preencheGrupo(contador, QStringLiteral("Débito"), QStringLiteral(" Conta a Pagar Diversos"), QStringLiteral("-"));
    }
    // Closed once the last group has been copied, so no later reader takes its rows for a fresh
    // result.
    DMClient2->sds_Exec_2Camadas->Close();
    totaisPosicao();
}

// The period from 1 to 31 March 2025 reads "Período de :01/03/2025 à 31/03/2025".
QString TfParamRelAnaliticoCreditoDebito_Buffet::TextoPeriodo() const
{
    return QStringLiteral("Período de :") + DataInicio().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" à ")
           + DataFim().toString(QStringLiteral("dd/MM/yyyy"));
}

void TfParamRelAnaliticoCreditoDebito_Buffet::bbVisualizarClick()
{
    // No period check here: an inverted period simply yields no rows.
    ExecutaComEspera([this] { GerarConsultaSQL(); });
    // The report works on the set just filled, and the captions below read the totals set by the
    // same run, so both must come after the query step.
    TfRelAnaliticoCreditoDebito_Buffet rel(cdsAnaliticoLocal, this);
    Report& r = rel.RLReport();
    r.control(QStringLiteral("rlPeriodo")).caption = TextoPeriodo();
    // The order must follow RotulosPosicao exactly, as the two lists are matched by index alone. A
    // label added there needs its total at the same place here, or the loop would read past the
    // end of this array.
    const Money* totais[] = {&dContaReceber_TotalVencido,      &dContaReceber_TotalVencer,        &dChequePre_TotalVencido,
                             &dChequePre_TotalVencer,          &dChequePre_TotalVencerRepassado,  &dChequePre_TotalVencerAntecipado,
                             &dChequePre_TotalDevolvido,       &dChequePre_TotalDevolvidoQuitado, &dContaPagar_TotalVencido,
                             &dContaPagar_TotalVencer};
    const QStringList rotulos = TfRelAnaliticoCreditoDebito_Buffet::RotulosPosicao();
    // Uses each label's text as the name of the report control, so a renamed control has to be
    // renamed in RotulosPosicao as well.
    for (int i = 0; i < rotulos.size(); ++i) r.control(rotulos.at(i)).caption = FormatCurr(QStringLiteral("R$ #,##0.00"), *totais[i]);
    rel.Preview(r, this);
}

// Runs the base step first, then refills the set, so the grid shows the sources and dates as they
// stand at the click. The totals are worked out as well, but the grid receives only the rows.
void TfParamRelAnaliticoCreditoDebito_Buffet::bbGradeExportacaoClick()
{
    TfFormBaseParamRelatorio::bbGradeExportacaoClick();
    GerarConsultaSQL();
    MostraGradeExportacao(cdsAnaliticoLocal);
}
