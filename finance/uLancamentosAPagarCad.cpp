/*
 * Enters a supplier bill as one or more instalments, or edits an existing one, on the row of
 * cdsLancamento_A_Pagar. FormShow fills the choice lists and, for a new bill, the row's defaults;
 * the payment-form handlers then adjust the count, the day list and the first due date.
 * bbGravarClick checks the row, has ParcelasPagar compute the instalments, posts one row for each
 * and lets the base class store them inside a transaction. The flag geradas_ links two tries at
 * saving: once the rows are posted, another click goes straight to the store step.
 */
#include "finance/uLancamentosAPagarCad.h"

#include <QCheckBox>
#include <QComboBox>
#include <QCoreApplication>
#include <QDateEdit>
#include <QFormLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QSqlQuery>

#include "finance/BaixaReceber.h"
#include "data/ConfiguracoesGerais.h"
#include "data/Transacao.h"
#include "formparts/CadastroControles.h"
#include "data/finance/FormaCalculo.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "finance/PagarComum.h"
#include "finance/ParcelasPagar.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "shell/base/DBControls.h"

namespace ulancamentosapagarcad {

// `acao` names where the list of a choice is filled, for a list that has nothing to offer.
void recusa(const QString& campo, const char* regra, QWidget* foco, const QString& acao = QString())
{
    // Shows the refusal, moves the focus to the offending control and ends with Abort(). The
    // checks in bbGravarClick have no return after calling this, so they depend on Abort() leaving
    // the handler; otherwise a refused row would go on to be posted.
    BringApplicationToFront();
    const QString texto = QStringLiteral("Atenção... \nO campo \"") + campo + QStringLiteral("\" ") + QString::fromUtf8(regra);
    // With an action name, foco is cast to a combo box, so a caller that passes acao has to pass
    // the combo whose list it refers to. The plain text is used when acao is empty.
    ShowMessage(acao.isEmpty() ? texto : RecusaDaEscolha(texto, qobject_cast<QComboBox*>(foco), acao));
    if (foco) foco->setFocus();
    Abort();
}

// These date boxes are not bound to the dataset: FormShow copies the dates in and bbGravarClick
// copies them back, so a new date field needs both steps.
QDateEdit* Data(QWidget* pai, const char* nome)
{
    auto* d = new QDateEdit(pai);
    d->setObjectName(QString::fromLatin1(nome));
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    return d;
}

// Builds an edit bound to one dataset column. Values that code writes to the column afterwards
// need a Refresh() on the edit, as FormShow and cboFormasExit do.
TDBEdit* CampoPagarCad(TClientDataSet* ds, const char* campo, const char* nome, QWidget* pai)
{
    auto* e = new TDBEdit(ds, QString::fromLatin1(campo), pai);
    e->setObjectName(QString::fromLatin1(nome));
    return e;
}

}  // namespace ulancamentosapagarcad

using namespace ulancamentosapagarcad;
namespace pc = pagar_comum;

// Builds the form over cdsLancamento_A_Pagar. Five edits are bound to columns; the dates, the
// notes and the combo boxes are plain widgets whose contents the code carries to and from the row
// itself.
TfLancamentosAPagarCad::TfLancamentosAPagarCad(QWidget* parent) : TfFormBaseLancamentos(parent)
{
    setObjectName(QStringLiteral("fLancamentosAPagarCad"));
    setWindowTitle(QStringLiteral("Contas à Pagar"));
    TClientDataSet* ds = DMClient2->cdsLancamento_A_Pagar;
    SetDsPrinc(ds);
    auto* f = new QFormLayout(PainelCampos);
    LNomeFantasia = new QLabel(PainelCampos);
    LNomeFantasia->setObjectName(QStringLiteral("LNomeFantasia"));
    LNomeFantasia->setStyleSheet(QStringLiteral("font-weight: bold"));
    edtNumNota = CampoPagarCad(ds, "NUM_NOTA", "edtNumNota", PainelCampos);
    edtNumNota->setMaxLength(9);
    edtParcela = CampoPagarCad(ds, "PARCELA", "edtParcela", PainelCampos);
    edtParcelaDe = CampoPagarCad(ds, "PARCELA_DE", "edtParcelaDe", PainelCampos);
    edtVencimento = Data(PainelCampos, "edtVencimento");
    edtValor = CampoPagarCad(ds, "VALOR", "edtValor", PainelCampos);
    edtValor->setAlignment(Qt::AlignRight);
    edtNumDocumento = CampoPagarCad(ds, "NUM_DOCUMENTO", "edtNumDocumento", PainelCampos);
    edtNumDocumento->setMaxLength(50);
    loockupTipoDocumento = new QComboBox(PainelCampos);
    loockupTipoDocumento->setObjectName(QStringLiteral("loockupTipoDocumento"));
    edtEmissao = Data(PainelCampos, "edtEmissao");
    memObs = new QPlainTextEdit(PainelCampos);
    memObs->setObjectName(QStringLiteral("memObs"));
    memObs->setMaximumHeight(70);
    cboPlanoContas = new QComboBox(PainelCampos);
    cboPlanoContas->setObjectName(QStringLiteral("cboPlanoContas"));
    chkDividir = new QCheckBox(QStringLiteral("Dividir valor total nas parcelas"), PainelCampos);
    chkDividir->setObjectName(QStringLiteral("chkDividir"));
    chkUsarFormas = new QCheckBox(QStringLiteral("Usar formas de Vencimento"), PainelCampos);
    chkUsarFormas->setObjectName(QStringLiteral("chkUsarFormas"));
    chkFixarDia = new QCheckBox(QStringLiteral("Fixar apenas o dia de Vencimento"), PainelCampos);
    chkFixarDia->setObjectName(QStringLiteral("chkFixarDia"));
    lblFormas = new QLabel(QStringLiteral("Formas de Vencimentos (Cálculo dos dias de vencto)"), PainelCampos);
    cboFormas = new QComboBox(PainelCampos);
    cboFormas->setObjectName(QStringLiteral("cboFormas"));
    ProgressBar = new QProgressBar(PainelCampos);
    ProgressBar->setObjectName(QStringLiteral("ProgressBar"));
    ProgressBar->setTextVisible(false);
    ProgressBar->setMaximumHeight(10);

    f->addRow(QStringLiteral("Fornecedor"), LNomeFantasia);
    f->addRow(QStringLiteral("Nº Cupom / Nota"), edtNumNota);
    f->addRow(QStringLiteral("Parcela"), edtParcela);
    f->addRow(QStringLiteral("Total de Parcelas"), edtParcelaDe);
    f->addRow(QStringLiteral("Vencimento"), edtVencimento);
    f->addRow(QStringLiteral("Valor"), edtValor);
    f->addRow(QStringLiteral("Nº Documento"), edtNumDocumento);
    f->addRow(QStringLiteral("Tipo do Documento"), loockupTipoDocumento);
    f->addRow(QStringLiteral("Emissão"), edtEmissao);
    f->addRow(QStringLiteral("Plano de Contas"), cboPlanoContas);
    f->addRow(QStringLiteral("Observações :"), memObs);
    f->addRow(chkDividir);
    f->addRow(chkUsarFormas);
    f->addRow(chkFixarDia);
    f->addRow(lblFormas);
    f->addRow(cboFormas);
    f->addRow(ProgressBar);
    // The payment-form list starts hidden, matching the unticked chkUsarFormas; chkUsarFormasClick
    // keeps the two in step from then on.
    lblFormas->setVisible(false);
    cboFormas->setVisible(false);
    connect(chkUsarFormas, &QCheckBox::toggled, this, [this] { chkUsarFormasClick(); });
    // activated is emitted when the user picks an entry, not when code changes the index, so
    // filling or resetting the list does not run cboFormasExit.
    connect(cboFormas, &QComboBox::activated, this, [this] { cboFormasExit(); });
    resize(540, 560);
}

void TfLancamentosAPagarCad::FormShow()
{
    TClientDataSet* ds = dsPrinc();
    // The dataset must be open before the fields below are read or given defaults.
    if (!ds->Active()) ds->Open();
    TfFormBaseLancamentos::FormShow();
    // A new showing starts with nothing posted, so the first save runs all the checks and
    // generates the instalments.
    geradas_ = false;
    const int empresa = DMClient ? DMClient->idEmpresa_DM : 0;
    if (DMClient) ConfigGerais::Carrega(empresa);
    pc::TiposDocumento(loockupTipoDocumento);
    pc::PlanosDebito(cboPlanoContas, empresa);
    // The active payment forms that are not for notes (every company's when the setting says
    // so), shown by their day list.
    cboFormas->clear();
    // The blank entry carries no ID and sits at index 0, the index chkUsarFormasClick returns to
    // when payment forms are switched off.
    cboFormas->addItem(QString(), QVariant());
    {
        // The company condition comes as SQL text plus its values; the values must be bound in the
        // order in which the text uses them.
        const SqlFragment f = ConfigGerais::CondicaoEmpresaFormasPagamento(empresa);
        QSqlQuery q(DMServer->Conexao());
        q.prepare(QStringLiteral("select ID, FORMACALCULO, DESCRICAO from FORMAPAGAMENTO where ATIVO = 'S' "
                                 "and coalesce(TIPONOTA, 'N') <> 'S'")
                  + f.sql + QStringLiteral(" order by DESCRICAO"));
        for (const QVariant& v : f.values) q.addBindValue(v);
        // If the query fails, the list keeps its blank entry and the bill can still be entered
        // without a payment form.
        if (q.exec())
            while (q.next()) cboFormas->addItem(q.value(1).toString(), q.value(0).toInt());
    }
    if (bInserir) {
        // The proposed account comes from the supplier when UTILIZAR_PLANO_CONTA_FORNEC is "S",
        // otherwise from the fixed account for payables. It is a proposal: the user can change it
        // in cboPlanoContas before saving.
        const bool contaDoFornecedor = ConfigGerais::Texto(QStringLiteral("UTILIZAR_PLANO_CONTA_FORNEC")).trimmed() == QLatin1String("S");
        const int plano = contaDoFornecedor ? DMClient->RetornaIDPLanoContasFornecedor(id_fornecedor)
                                            : DMClient->RetornaIDFixoPlanoConta_Conta_Pagar();
        TField& id = ds->FieldByName(QStringLiteral("ID"));
        // A row that already has an ID keeps it; a new one is drawn from the generator when the
        // field is null or zero.
        if (id.IsNull() || id.AsInteger() == 0) id.SetAsInteger(DMServer->GenID(QStringLiteral("LANCAMENTO_A_PAGAR")));
        ds->FieldByName(QStringLiteral("TIPO_LANCAMENTO")).SetAsString(QStringLiteral("D"));
        ds->FieldByName(QStringLiteral("ID_FORNECEDOR")).SetAsInteger(id_fornecedor);
        ds->FieldByName(QStringLiteral("PARCELA")).SetAsInteger(1);
        ds->FieldByName(QStringLiteral("PARCELA_DE")).SetAsInteger(1);
        ds->FieldByName(QStringLiteral("ID_CHEQUE_EXT")).SetAsInteger(0);
        ds->FieldByName(QStringLiteral("ID_CHEQUE_INT")).SetAsInteger(0);
        ds->FieldByName(QStringLiteral("ID_EMPRESA")).SetAsInteger(empresa);
        ds->FieldByName(QStringLiteral("ID_USUARIO")).SetAsInteger(DMClient ? DMClient->IDUsuario : 0);
        // Starts at zero because bbGravarClick refuses an empty note number.
        ds->FieldByName(QStringLiteral("NUM_NOTA")).SetAsString(QStringLiteral("0"));
        ds->FieldByName(QStringLiteral("DT_EMISSAO")).SetAsDate(Clock::Today());
        ds->FieldByName(QStringLiteral("DT_VENCIMENTO")).SetAsDate(Clock::Today());
        // The totals start at zero rather than null, so the new row has defined amounts before any
        // payment exists.
        for (const char* c : {"TOTAL_PAGO", "TOTAL_MULTA", "TOTAL_JUROS", "TOTAL_OUTROS", "TOTAL_DESCONTO", "VALOR"})
            ds->FieldByName(QString::fromLatin1(c)).SetAsMoney(Money());
        ds->FieldByName(QStringLiteral("QTD_PAGTOS")).SetAsInteger(0);
        ds->FieldByName(QStringLiteral("SERIE_NOTA")).SetAsString(QStringLiteral("0"));
        ds->FieldByName(QStringLiteral("IND_AUTORIZACAO")).SetAsString(QStringLiteral("N"));
        ds->FieldByName(QStringLiteral("ID_PLANO_CONTA")).SetAsInteger(plano);
    }
    const bool edicao = !bInserir;
    // On an insert, the two check boxes are shown, while the label and the list of payment forms
    // follow the state of chkUsarFormas. On an edit all four are hidden, since an existing
    // instalment is not divided or generated again.
    for (QWidget* w : {static_cast<QWidget*>(lblFormas), static_cast<QWidget*>(cboFormas), static_cast<QWidget*>(chkDividir),
                       static_cast<QWidget*>(chkUsarFormas)})
        w->setVisible(!edicao && (w == chkDividir || w == chkUsarFormas || chkUsarFormas->isChecked()));
    chkFixarDia->setVisible(!edicao);
    // The defaults above were written straight to the fields, so the bound edits have to be told
    // to show them. The unbound widgets are filled by hand in the lines after this.
    for (TDBEdit* e : {edtNumNota, edtParcela, edtParcelaDe, edtValor, edtNumDocumento}) e->Refresh();
    edtVencimento->setDate(ds->FieldByName(QStringLiteral("DT_VENCIMENTO")).AsDate());
    edtEmissao->setDate(ds->FieldByName(QStringLiteral("DT_EMISSAO")).AsDate());
    pc::Seleciona(loockupTipoDocumento, ds->FieldByName(QStringLiteral("ID_TIPO_DOCUMENTO")).AsInteger());
    pc::Seleciona(cboPlanoContas, ds->FieldByName(QStringLiteral("ID_PLANO_CONTA")).AsInteger());
    memObs->setPlainText(ds->FieldByName(QStringLiteral("OBS")).AsString());
    edtNumNota->setFocus();
}

// Shows or hides the payment forms. Unticking also clears what cboFormasExit had collected,
// because resetting the index by code does not emit activated; without this, an old day list would
// remain for the next save. The count and due date already written to the row are left as they
// are.
void TfLancamentosAPagarCad::chkUsarFormasClick()
{
    const bool usar = chkUsarFormas->isChecked();
    lblFormas->setVisible(usar);
    cboFormas->setVisible(usar);
    if (!usar) {
        cboFormas->setCurrentIndex(0);
        ListaIntervalo.clear();
        TextoFormaCalculo.clear();
        FormaGeraParcelas = false;
        QtdParcelas = 0;
    }
}

// Takes the chosen payment form into the row. The previous choice is cleared first, so an early
// return, such as for the blank entry, a failed query or a form outside the company condition,
// leaves no day list from another form behind.
void TfLancamentosAPagarCad::cboFormasExit()
{
    ListaIntervalo.clear();
    TextoFormaCalculo.clear();
    FormaGeraParcelas = false;
    const int forma = pc::Escolhido(cboFormas);
    if (forma <= 0 || !DMServer) return;
    QSqlQuery q(DMServer->Conexao());
    const SqlFragment f = ConfigGerais::CondicaoEmpresaFormasPagamento(DMClient ? DMClient->idEmpresa_DM : 0);
    q.prepare(QStringLiteral("select QTDPARCELAS, GERACREDIARIO, FORMACALCULO from FORMAPAGAMENTO where ID = ?") + f.sql);
    q.addBindValue(forma);
    for (const QVariant& v : f.values) q.addBindValue(v);
    if (!q.exec() || !q.next()) return;
    TClientDataSet* ds = dsPrinc();
    const int qtd = q.value(0).toInt();
    // Runs before PARCELA_DE is written and its box refreshed, so what is pending in the form's
    // controls is dealt with before code changes the row.
    UpdateRecordOf(this, ds);
    ds->FieldByName(QStringLiteral("PARCELA_DE")).SetAsInteger(qtd);
    edtParcelaDe->Refresh();
    // A form whose GERACREDIARIO is not "S" sets just the instalment count. FormaGeraParcelas then
    // stays false, and bbGravarClick generates the instalments without a day list.
    if (q.value(1).toString().trimmed() != QLatin1String("S")) return;
    TextoFormaCalculo = q.value(2).toString();
    FormaGeraParcelas = true;
    // The days are kept as text in the list and turned back into numbers both here for the first
    // due date and in bbGravarClick for the generator.
    for (int d : FormaCalculo::DiasLidos(TextoFormaCalculo)) ListaIntervalo << QString::number(d);
    QtdParcelas = qtd;
    // The first day number counts from today, not from the issue date: with 30 as the first entry,
    // the due date becomes today plus 30 days. Field and date box are both set, because the box is
    // not bound and bbGravarClick copies the box back into the field.
    if (!ListaIntervalo.isEmpty()) {
        const QDate primeiro = Clock::Today().addDays(ListaIntervalo.first().toInt());
        ds->FieldByName(QStringLiteral("DT_VENCIMENTO")).SetAsDate(primeiro);
        edtVencimento->setDate(primeiro);
    }
}

// Saves in two stages: first the row is checked and, for a new bill, expanded into posted
// instalments; then the base class stores them in a transaction.
void TfLancamentosAPagarCad::bbGravarClick()
{
    TClientDataSet* ds = dsPrinc();
    // When a store fails after the instalments were posted, the next click must not generate them
    // again, or the bill would be duplicated in the dataset. It skips the checks too, as the rows
    // are already complete.
    if (!geradas_) {
        // The checks below read the dataset and not the edit boxes, so the form's pending input
        // has to be handed over first.
        UpdateRecordOf(this, ds);
        // The caller finds the payable by it: the first instalment, or the one altered.
        iID = ds->FieldByName(QStringLiteral("ID")).AsInteger();
        // The unbound widgets are copied into the row before the checks, so a refused row already
        // holds the dates and notes typed.
        ds->FieldByName(QStringLiteral("DT_VENCIMENTO")).SetAsDate(edtVencimento->date());
        ds->FieldByName(QStringLiteral("DT_EMISSAO")).SetAsDate(edtEmissao->date());
        ds->FieldByName(QStringLiteral("OBS")).SetAsString(memObs->toPlainText());
        TField& parcela = ds->FieldByName(QStringLiteral("PARCELA"));
        TField& parcelaDe = ds->FieldByName(QStringLiteral("PARCELA_DE"));
        if (ds->FieldByName(QStringLiteral("NUM_NOTA")).AsString().trimmed().isEmpty())
            recusa(QStringLiteral("Nº Cupom / Nota"), "deve conter no minimo zero ( 0 ).", edtNumNota);
        // Null or blank is tested apart from the value test further down, so both an empty box and
        // a zero or negative number get the refusal.
        if (parcela.IsNull() || parcela.AsString().trimmed().isEmpty())
            recusa(QStringLiteral("Parcela"), "deve conter no minimo um ( 1 ).", edtParcela);
        if (parcelaDe.IsNull() || parcelaDe.AsString().trimmed().isEmpty())
            recusa(QStringLiteral("Parcela de"), "deve conter no minimo um ( 1 ).", edtParcelaDe);
        if (parcela.AsInteger() <= 0) recusa(QStringLiteral("Parcela"), "deve conter no minimo um ( 1 ).", edtParcela);
        if (parcelaDe.AsInteger() <= 0) recusa(QStringLiteral("Parcela de"), "deve conter no minimo um ( 1 ).", edtParcelaDe);
        // A new bill needs a value above zero. The check after this one concerns edits: with 80,00
        // already paid and 10,00 of charges, the value may go down to 70,00, which leaves a
        // balance of zero, while 60,00 would give minus 10,00 and is refused.
        if (ds->FieldByName(QStringLiteral("VALOR")).AsMoney() <= Money())
            recusa(QStringLiteral("Valor"), "deve ser maior que zero ( 0 ).", edtValor);
        // What was already paid stays covered: a value below it would leave a negative balance.
        if (!bInserir && BaixaReceber::SaldoDaLinha(*ds, BaixaReceber::Carteira::Pagar).roundedHalfUp(2) < Money())
            recusa(QStringLiteral("Valor"), "não pode ser menor do que o já pago menos os acréscimos.", edtValor);
        // These two refusals also pass the name of the action that fills the list, so the message
        // can point there when the combo has nothing to offer.
        if (pc::Escolhido(loockupTipoDocumento) <= 0)
            recusa(QStringLiteral("Tipo de Documento"), "deve ser preenchido.", loockupTipoDocumento,
                   QStringLiteral("ac_pcad_tipodocumento"));
        if (pc::Escolhido(cboPlanoContas) <= 0)
            recusa(QStringLiteral("Plano de Contas"), "deve ser preenchido.", cboPlanoContas, QStringLiteral("ac_pcad_planoconta"));
        // Written after both choices were checked, so the row receives IDs above zero.
        ds->FieldByName(QStringLiteral("ID_TIPO_DOCUMENTO")).SetAsInteger(pc::Escolhido(loockupTipoDocumento));
        ds->FieldByName(QStringLiteral("ID_PLANO_CONTA")).SetAsInteger(pc::Escolhido(cboPlanoContas));

        if (bInserir) {
            // Gathers everything the generator needs: PARCELA_DE as the number of instalments, the
            // typed value, whether to divide it, the first due date and whether to hold the day of
            // the month.
            ParcelasPagar::Entrada e;
            e.quantidade = parcelaDe.AsInteger();
            e.valor = ds->FieldByName(QStringLiteral("VALOR")).AsMoney();
            e.dividir = chkDividir->isChecked();
            e.vencimento = edtVencimento->date();
            e.fixarDia = chkFixarDia->isChecked();
            // The day list is used when the box is ticked, a form is chosen and that form makes
            // instalments. If one of the three is missing, usaForma is left unset and the
            // generator works from the due date.
            if (chkUsarFormas->isChecked() && pc::Escolhido(cboFormas) > 0 && FormaGeraParcelas) {
                e.usaForma = true;
                e.formaCalculo = TextoFormaCalculo;
                for (const QString& d : ListaIntervalo) e.diasForma << d.toInt();
            }
            QList<ParcelasPagar::Parcela> parcelas;
            QString erro;
            // Generation comes before any Append or Post, so a failure leaves the dataset with
            // just the row being typed.
            if (!ParcelasPagar::Gera(e, parcelas, erro)) {
                // A payment form without a day for every instalment: nothing is written.
                BringApplicationToFront();
                ShowMessage(erro);
                cboFormas->setFocus();
                Abort();
            }
            // What every instalment takes from the one typed.
            QVariantList comuns;
            const QStringList campos = {QStringLiteral("ID_FORNECEDOR"), QStringLiteral("ID_EMPRESA"), QStringLiteral("ID_USUARIO"),
                                        QStringLiteral("NUM_NOTA"),      QStringLiteral("DT_EMISSAO"), QStringLiteral("OBS"),
                                        QStringLiteral("ID_TIPO_DOCUMENTO"), QStringLiteral("NUM_DOCUMENTO"),
                                        QStringLiteral("ID_PLANO_CONTA")};
            // The shared values are copied out now because Append moves the dataset to a new row,
            // where the first instalment's fields can no longer be read.
            for (const QString& c : campos) comuns << ds->FieldByName(c).Value();
            // The bar runs from 0 to the count minus one, matching the p.numero - 1 set in the
            // loop: three instalments give the steps 0, 1 and 2.
            ProgressBar->setRange(0, std::max(0, int(parcelas.size()) - 1));
            ProgressBar->setValue(0);
            for (const ParcelasPagar::Parcela& p : parcelas) {
                // Instalment 1 reuses the row the user typed into; the others get a new row with
                // its own ID and the shared values. For a count of 3, two rows are appended.
                if (p.numero > 1) {
                    ds->Append();
                    TField& id = ds->FieldByName(QStringLiteral("ID"));
                    if (id.IsNull() || id.AsInteger() == 0) id.SetAsInteger(DMServer->GenID(QStringLiteral("LANCAMENTO_A_PAGAR")));
                    for (int i = 0; i < campos.size(); ++i) ds->FieldByName(campos[i]).SetValue(comuns[i]);
                }
                ds->FieldByName(QStringLiteral("TIPO_LANCAMENTO")).SetAsString(QStringLiteral("D"));
                // The number typed in the Parcela box is replaced here by the generated one, so a
                // new bill is numbered from the generator's list, and the total is the size of
                // that list.
                ds->FieldByName(QStringLiteral("PARCELA")).SetAsInteger(p.numero);
                ds->FieldByName(QStringLiteral("PARCELA_DE")).SetAsInteger(int(parcelas.size()));
                ds->FieldByName(QStringLiteral("ID_CHEQUE_EXT")).SetAsInteger(0);
                ds->FieldByName(QStringLiteral("ID_CHEQUE_INT")).SetAsInteger(0);
                ds->FieldByName(QStringLiteral("DT_VENCIMENTO")).SetAsDate(p.vencimento);
                for (const char* c : {"TOTAL_PAGO", "TOTAL_MULTA", "TOTAL_JUROS", "TOTAL_OUTROS", "TOTAL_DESCONTO"})
                    ds->FieldByName(QString::fromLatin1(c)).SetAsMoney(Money());
                ds->FieldByName(QStringLiteral("QTD_PAGTOS")).SetAsInteger(0);
                // Each row takes its own value and due date from the generator; with chkDividir
                // ticked this is a share of the amount typed and not the whole.
                ds->FieldByName(QStringLiteral("VALOR")).SetAsMoney(p.valor);
                ds->FieldByName(QStringLiteral("SERIE_NOTA")).SetAsString(QStringLiteral("0"));
                ds->FieldByName(QStringLiteral("IND_AUTORIZACAO")).SetAsString(QStringLiteral("N"));
                // Post leaves the row in the client dataset. Nothing reaches the database until
                // the base class saves below.
                ds->Post();
                ProgressBar->setValue(p.numero - 1);
                // Lets the progress bar repaint during the loop, which otherwise keeps the event
                // loop waiting.
                QCoreApplication::processEvents();
            }
            // Set after the last Post, so a loop interrupted by an exception does not count as
            // generated.
            geradas_ = true;
        } else if (ds->FieldByName(QStringLiteral("SERIE_NOTA")).AsString().trimmed().isEmpty()) {
            ds->FieldByName(QStringLiteral("SERIE_NOTA")).SetAsString(QStringLiteral("0"));
        }
    }
    // Every instalment in one apply and one transaction: all stored or none.
    TTransacao t(DMServer);
    // If this throws, Commit() is not reached. For a new bill geradas_ stays true, so the user can
    // press save again and the posted rows are tried once more.
    TfFormBaseLancamentos::bbGravarClick();
    t.Commit();
}

// Has to run before the form is shown for a new bill: FormShow writes id_fornecedor to the row and
// may use it to find the supplier's account.
void TfLancamentosAPagarCad::DefineFornecedor(int idFornecedor, const QString& nomeFantasia)
{
    id_fornecedor = idFornecedor;
    LNomeFantasia->setText(nomeFantasia);
}
