/*
 * Records one credit or debit of a bank account and brings the account's balances up to date.
 * FormShow loads the accounts and chart entries and remembers the old account and date,
 * bbGravarClick checks the input and fills the row of cdsBanco_Conta_Extrato, and Grava writes it
 * together with the own cheque's status and the balances. With bAdiarGravacao set, bbGravarClick
 * only keeps the row in the dataset: the caller must then call Grava while the form still exists,
 * or the destructor discards the entry. sSinal decides throughout whether the entry is a credit
 * ("+") or a debit.
 */
#include "finance/uCadBancoContaExtrato.h"

#include "data/ConfiguracoesGerais.h"
#include "data/SqlFragment.h"
#include "data/Transacao.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "finance/ControlesFinanca.h"
#include "data/finance/BaixaLancamento.h"
#include "data/finance/SaldoBancario.h"
#include "platform/ClientDataSet.h"
#include "platform/Cursor.h"
#include "platform/Clock.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"
#include "formparts/CadastroControles.h"
#include "shell/base/DBControls.h"
#include "shell/base/FormBaseHooks.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QIntValidator>
#include <QLabel>
#include <QLineEdit>
#include <QTimer>

namespace ucadbancocontaextrato {

// Leaves through the exception of Abort(), so callers need no return after it. When Grava calls
// it, it passes the Commit by as well.
[[noreturn]] void recusa(const QString& mensagem, QWidget* foco)
{
    BringApplicationToFront();
    ShowMessage(mensagem);
    if (foco) foco->setFocus();
    Abort();
}

// Without a client module the company is 0, and the searches below filter on that.
int empresa() { return DMClient ? DMClient->idEmpresa_DM : 0; }

}  // namespace ucadbancocontaextrato


TfCadBancoContaExtrato::TfCadBancoContaExtrato(QWidget* parent) : TfFormBaseLancamentos(parent)
{
    setObjectName(QStringLiteral("fCadBancoContaExtrato"));
    setWindowTitle(QStringLiteral("Movimento de Conta Bancária  ( Crédito ou Débito )"));
    TClientDataSet* ds = DMClient2->cdsBanco_Conta_Extrato;
    SetDsPrinc(ds);
    auto* f = new QFormLayout(PainelCampos);
    // Description and document are bound to the dataset. The other inputs are plain widgets:
    // FormShow copies the row into them and bbGravarClick copies them back, so a new field needs
    // both steps.
    edtDescricao = new TDBEdit(ds, QStringLiteral("DESCRICAO"), PainelCampos);
    edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
    edtDescricao->setMaxLength(80);
    Maiusculas(edtDescricao);
    edtDocumento = new TDBEdit(ds, QStringLiteral("DOCUMENTO"), PainelCampos);
    edtDocumento->setObjectName(QStringLiteral("edtDocumento"));
    edtDocumento->setMaxLength(30);
    Maiusculas(edtDocumento);
    // Not bound, because one box serves two columns: the sign decides whether its amount goes to
    // VALOR_CREDITO or VALOR_DEBITO.
    editValor = new QLineEdit(QStringLiteral("0"), PainelCampos);
    editValor->setObjectName(QStringLiteral("editValor"));
    editValor->setAlignment(Qt::AlignRight);
    edtData = controles_financa::CampoData(PainelCampos, "edtData");
    cboPlanoContas = new QComboBox(PainelCampos);
    cboPlanoContas->setObjectName(QStringLiteral("cboPlanoContas"));
    cboPlanoContas->setMinimumWidth(320);
    edtNumCheque = new QLineEdit(PainelCampos);
    edtNumCheque->setObjectName(QStringLiteral("edtNumCheque"));
    // The upper limit of nine digits fits an int, which is how the number is read on saving. The
    // validator is owned by the edit.
    edtNumCheque->setValidator(new QIntValidator(0, 999999999, edtNumCheque));
    chkConciliado = new QCheckBox(QStringLiteral("Conciliado"), PainelCampos);
    chkConciliado->setObjectName(QStringLiteral("chkConciliado"));
    lblControlarCheque = new QLabel(QStringLiteral("Controlar cheque provisionado"), PainelCampos);
    imgCredito = new QLabel(QStringLiteral("( + ) Crédito"), PainelCampos);
    imgCredito->setObjectName(QStringLiteral("imgCredito"));
    imgDebito = new QLabel(QStringLiteral("( - ) Débito"), PainelCampos);
    imgDebito->setObjectName(QStringLiteral("imgDebito"));
    auto* linhaConc = new QHBoxLayout;
    linhaConc->addWidget(chkConciliado);
    linhaConc->addWidget(lblControlarCheque);
    linhaConc->addStretch();
    linhaConc->addWidget(imgCredito);
    linhaConc->addWidget(imgDebito);

    lblConta = new QLabel(QStringLiteral("Nº da Conta Bancária"), PainelCampos);
    cboConta = new QComboBox(PainelCampos);
    cboConta->setObjectName(QStringLiteral("cboConta"));
    lblBancoConta = new QLabel(PainelCampos);
    lblBancoConta->setObjectName(QStringLiteral("lblBancoConta"));
    lblCorrentista = new QLabel(PainelCampos);
    lblCorrentista->setObjectName(QStringLiteral("lblCorrentista"));
    edtIDConta = new QLineEdit(PainelCampos);
    edtIDConta->setObjectName(QStringLiteral("edtIDConta"));
    // Hidden copy of the chosen account's ID, kept by cboContaChange. The save reads the combo
    // itself.
    edtIDConta->setVisible(false);

    f->addRow(QStringLiteral("Descrição"), edtDescricao);
    f->addRow(QStringLiteral("Nº do Documento"), edtDocumento);
    f->addRow(QStringLiteral("Valor "), editValor);
    f->addRow(QStringLiteral("Data do Pagamento"), edtData);
    f->addRow(QStringLiteral("Plano de Contas"), cboPlanoContas);
    f->addRow(QStringLiteral("Nº do Cheque Emitido"), edtNumCheque);
    f->addRow(linhaConc);
    f->addRow(lblConta, cboConta);
    f->addRow(QString(), lblBancoConta);
    f->addRow(QString(), lblCorrentista);
    // The account rows start hidden, but the combo is still filled and selected in FormShow, and
    // the save takes the account from it either way.
    MostraContas(false);
    connect(cboConta, &QComboBox::currentIndexChanged, this, [this] { RunHandler([this] { cboContaChange(); }); });
    resize(640, 360);
    // While this is false, bbCancelarClick may refuse to close the form; a successful save sets
    // it.
    bPodeFecharTela = false;
    bVerificaCheque = true;
}

TfCadBancoContaExtrato::~TfCadBancoContaExtrato()
{
    // Only an entry that was kept for later and never written is dropped here; Grava clears the
    // mark once it has committed.
    if (!mantida_ || !DMClient2) return;
    TClientDataSet* ds = DMClient2->cdsBanco_Conta_Extrato;
    if (!ds || !ds->Active()) return;
    // With a provider the kept entry is a pending change in the dataset, and CancelUpdates throws
    // away all pending changes, not just this row. Without one, only an edit still open can be
    // undone.
    if (ds->Provider()) ds->CancelUpdates();
    else if (ds->State() != TDataSetState::dsBrowse) ds->Cancel();
}

void TfCadBancoContaExtrato::MostraContas(bool mostrar)
{
    for (QWidget* w : std::initializer_list<QWidget*>{lblConta, cboConta, lblBancoConta, lblCorrentista}) w->setVisible(mostrar);
}

// Locate moves the current row of the shared accounts dataset, so this must not run while another
// loop walks through it. The blank row or an unknown ID clears the texts.
void TfCadBancoContaExtrato::cboContaChange()
{
    TClientDataSet* contas = DMClient2->cdsBanco_Conta;
    const QVariant id = cboConta->currentData();
    if (!id.isValid() || !contas->Active() || !contas->Locate(QStringLiteral("ID"), id)) {
        edtIDConta->clear();
        lblBancoConta->clear();
        lblCorrentista->clear();
        return;
    }
    edtIDConta->setText(QString::number(id.toInt()));
    // FindField returns null where FieldByName would raise, so a dataset without the lookup field
    // just shows no bank name.
    TField* banco = contas->FindField(QStringLiteral("lookupBanco"));
    lblBancoConta->setText(banco ? banco->AsString() : QString());
    lblCorrentista->setText(contas->FieldByName(QStringLiteral("CORRENTISTA")).AsString());
}

// The order matters: accounts first, then the old values, then the base form, then the widgets
// filled from the row.
void TfCadBancoContaExtrato::FormShow()
{
    TClientDataSet* ds = dsPrinc();
    TClientDataSet* contas = DMClient2->cdsBanco_Conta;
    SaldoBancario::GaranteNomeBanco(*contas);
    // The company's accounts (the placeholder account 0 takes no entry).
    DMClient2->SelecionarContaBancaria(
        SqlFragment(QStringLiteral(" where ID_EMPRESA = ? and ID <> 0"), {ucadbancocontaextrato::empresa()}));
    if (!contas->Active() || contas->IsEmpty()) {
        // Lets bbCancelarClick through: with no account there is nothing that could be confirmed.
        semContas_ = true;
        bPodeFecharTela = true;
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Esta Empresa não possui nenhuma conta corrente cadastrada!"));
        // The cancel is queued for the event loop, so it runs after Abort() below has left this
        // handler and not in the middle of showing the form. Having the form as context drops the
        // call if the form is gone by then.
        QTimer::singleShot(0, this, [this] { bbCancelarClick(); });
        Abort();
    }
    // Taken before any field changes. Grava needs them to recalculate the account and the day the
    // entry is moved away from.
    if (!bInserir && ds->Active() && !ds->IsEmpty()) {
        dataAnterior_ = ds->FieldByName(QStringLiteral("DATA")).AsDate();
        contaAnterior_ = ds->FieldByName(QStringLiteral("ID_BANCO_CONTA")).AsInteger();
    }
    TfFormBaseLancamentos::FormShow();

    // An entry a payment was posted with (a receivable's, a payable's or a returned cheque's,
    // or the entry of its charges), or the debit of an own cheque, keeps its amount when it is
    // changed here: the payment (or the cheque) and the bank say the same. A cheque's amount
    // changes with the cheque, whose form passes it fixed.
    if (!bInserir && !bValorFixo && ds->Active() && !ds->IsEmpty()) {
        const int id = ds->FieldByName(QStringLiteral("ID")).AsInteger();
        // The four counts are added into one number, and the same ID fills all six question marks.
        // RDB$DATABASE is Firebird's one-row table, so the select gives exactly one row.
        const QVariant n = DMClient2->ConsultaValor(
            QStringLiteral("select (select count(*) from LANCAMENTO_A_RECEBER_PG where ID_BANCO_CONTA_EXTRATO = ? "
                           "or ID_BANCO_CONTA_EXTRATO_JUROS = ?) + (select count(*) from LANCAMENTO_A_PAGAR_PG "
                           "where ID_BANCO_CONTA_EXTRATO = ? or ID_BANCO_CONTA_EXTRATO_JUROS = ?) + "
                           "(select count(*) from CHEQUE_EXTERNO_DEV_PAGTO where ID_BANCO_CONTA_EXTRATO = ?) + "
                           "(select count(*) from CHEQUE_INTERNO where ID_BANCO_CONTA_EXTRATO = ? and ID <> 0) from RDB$DATABASE"),
            {id, id, id, id, id, id}, QStringLiteral("Pagamento do Extrato Banco"));
        // One link is enough to fix the amount. The save writes zero to the side not used, so
        // credit plus debit is the amount itself: 0.00 + 150.00 gives 150.00.
        if (id > 0 && !n.isNull() && n.toInt() > 0) {
            bValorFixo = true;
            editValor->setText(FormatCurr(QStringLiteral("0.00"), ds->FieldByName(QStringLiteral("VALOR_CREDITO")).AsMoney()
                                                                      + ds->FieldByName(QStringLiteral("VALOR_DEBITO")).AsMoney()));
        }
    }
    // A payment's entry takes what was paid: the box shows it and is not typed.
    editValor->setReadOnly(bValorFixo);
    // The fixed amount is taken from the box, whether the caller or the block above filled it.
    // Text that cannot be read becomes zero, which bbGravarClick refuses.
    if (bValorFixo && !LeValorDigitado(editValor->text(), valorFixo_, 2)) valorFixo_ = Money();
    const bool credito = sSinal == QLatin1String("+");
    imgCredito->setVisible(credito);
    imgDebito->setVisible(!credito);
    cboPlanoContas->clear();
    cboPlanoContas->addItem(QString(), QVariant());
    SqlFragment cond(QStringLiteral(" and ID_EMPRESA = ? and ID > 0"), {ucadbancocontaextrato::empresa()});
    // Only entries matching the sign are offered, so a credit cannot be booked on an entry listed
    // for debits.
    cond.append(TDMClient2::CondicaoSinalPlanoConta(sSinal));
    cond.sql += QStringLiteral(" order by DESCRICAO");
    if (DMClient2->LocalizaPlanoContas(cond)) {
        TClientDataSet* p = DMClient2->cdsConsPlanoContas;
        for (p->First(); !p->Eof(); p->Next())
            cboPlanoContas->addItem(p->FieldByName(QStringLiteral("DESCRICAO")).AsString(),
                                    p->FieldByName(QStringLiteral("ID")).AsInteger());
    }
    // Without the block, adding the first item would call cboContaChange, whose Locate moves the
    // very dataset the loop below is walking through.
    cboConta->blockSignals(true);
    cboConta->clear();
    cboConta->addItem(QString(), QVariant());
    for (contas->First(); !contas->Eof(); contas->Next())
        cboConta->addItem(contas->FieldByName(QStringLiteral("NUM_CONTA")).AsString(), contas->FieldByName(QStringLiteral("ID")).AsInteger());
    cboConta->blockSignals(false);

    // The row must already be in insert state here. It takes the caller's proposals, with the
    // texts cut to the lengths the edits allow.
    if (bInserir) {
        ds->FieldByName(QStringLiteral("ID_BANCO_CONTA")).SetAsInteger(iID);
        ds->FieldByName(QStringLiteral("ID_PLANO_CONTA")).SetAsInteger(iID_Plano_Conta);
        ds->FieldByName(QStringLiteral("DESCRICAO")).SetAsString(sDescricao.toUpper().left(80));
        ds->FieldByName(QStringLiteral("DOCUMENTO")).SetAsString(sNumDocumento.toUpper().left(30));
        ds->FieldByName(QStringLiteral("DATA")).SetAsDate(sDataPagamento.isValid() ? sDataPagamento : Clock::Today());
        ds->FieldByName(QStringLiteral("NUM_CHEQUE")).SetAsInteger(iNum_Cheque_Emitido);
        // Only an explicit "N" in the setting starts a new entry as not reconciled; an empty
        // setting gives "S".
        const QString conciliar = ConfigGerais::Texto(QStringLiteral("BANCO_CONTA_CONCILIAR")).trimmed();
        ds->FieldByName(QStringLiteral("CONCILIADO")).SetAsString(conciliar == QLatin1String("N") ? QStringLiteral("N") : QStringLiteral("S"));
    }
    // An entry that is not listed for this sign falls back to the blank row, and the save then
    // asks for one.
    const int plano = cboPlanoContas->findData(ds->FieldByName(QStringLiteral("ID_PLANO_CONTA")).AsInteger());
    cboPlanoContas->setCurrentIndex(plano < 0 ? 0 : plano);
    edtData->setDate(ds->FieldByName(QStringLiteral("DATA")).AsDate().isValid() ? ds->FieldByName(QStringLiteral("DATA")).AsDate()
                                                                               : Clock::Today());
    edtNumCheque->setText(QString::number(ds->FieldByName(QStringLiteral("NUM_CHEQUE")).AsInteger()));
    // A caller that fixed the box (own cheques: not reconciled) keeps its choice.
    if (chkConciliado->isEnabled())
        chkConciliado->setChecked(ds->FieldByName(QStringLiteral("CONCILIADO")).AsString().trimmed() == QLatin1String("S"));
    // An account outside the list also falls back to the blank row, which the save refuses.
    const int conta = cboConta->findData(ds->FieldByName(QStringLiteral("ID_BANCO_CONTA")).AsInteger());
    cboConta->setCurrentIndex(conta < 0 ? 0 : conta);
    // Called directly because the signal comes only when the index changes; if the blank row stays
    // selected, nothing else would clear the texts.
    cboContaChange();
    edtDescricao->setFocus();
}

// Checks first, then fills the row, then either keeps it for the caller or writes it. Each refusal
// leaves the form open with the focus on the input to correct.
void TfCadBancoContaExtrato::bbGravarClick()
{
    TClientDataSet* ds = dsPrinc();
    // Only a row being inserted or edited can take the values; this is also why the error paths at
    // the end call Edit() again.
    if (!ds || (ds->State() != TDataSetState::dsInsert && ds->State() != TDataSetState::dsEdit))
        ucadbancocontaextrato::recusa(QStringLiteral("Atenção...\nOcorreu um erro ao saldar o vencimento!"), bbGravar);
    // The checks below read the dataset's fields, so text still sitting in the bound edits has to
    // reach them first.
    UpdateRecordOf(this, ds);
    if (ds->FieldByName(QStringLiteral("DESCRICAO")).AsString().trimmed().isEmpty())
        ucadbancocontaextrato::recusa(QStringLiteral("Atenção...\nO campo descrição deve ser preenchido."), edtDescricao);
    if (ds->FieldByName(QStringLiteral("DOCUMENTO")).AsString().trimmed().isEmpty())
        ucadbancocontaextrato::recusa(QStringLiteral("Atenção...\nO campo Nº Documento deve ser preenchido."), edtDocumento);
    if (!cboPlanoContas->currentData().isValid())
        ucadbancocontaextrato::recusa(QStringLiteral("Atenção...\nO campo Plano de Contas deve ser preenchido."), cboPlanoContas);
    Money valor = valorFixo_;
    // Rewritten from the stored amount, so the box shows what is going to be saved.
    if (bValorFixo) editValor->setText(FormatCurr(QStringLiteral("0.00"), valorFixo_));
    // Text is read with four decimals and then with two. "10,1234" passes only the first reading
    // and gets the specific message; "abc" fails both and falls to the general refusal below.
    QString erroValor;
    // The entry's value is kept in cents: more decimals are refused, not rounded.
    if (!bValorFixo && LeValorDigitado(editValor->text(), valor, 4) && !LeValorDigitado(editValor->text(), valor, 2, &erroValor))
        ucadbancocontaextrato::recusa(erroValor, editValor);
    // The second reading puts the final amount in valor. A fixed amount is not read again but
    // still has to be above zero.
    if ((!bValorFixo && !LeValorDigitado(editValor->text(), valor, 2)) || valor <= Money())
        ucadbancocontaextrato::recusa(QStringLiteral("Atenção...\nO campo Valor deve ser maior ou diferente de zero ( 0 )."), editValor);
    // The amount is kept in cents.
    valor = Money::parse(valor.toSqlText(2));
    const int conta = cboConta->currentData().isValid() ? cboConta->currentData().toInt() : 0;
    if (conta <= 0) ucadbancocontaextrato::recusa(QStringLiteral("Atenção...\nO campo Nº da Conta Bancária deve ser preenchido."), cboConta);

    // Covers text that was already in the row and never passed through the edits.
    for (const char* c : {"DESCRICAO", "DOCUMENTO"}) {
        TField& f = ds->FieldByName(QString::fromLatin1(c));
        f.SetAsString(f.AsString().toUpper());
    }
    ds->FieldByName(QStringLiteral("ID_BANCO_CONTA")).SetAsInteger(conta);
    ds->FieldByName(QStringLiteral("ID_PLANO_CONTA")).SetAsInteger(cboPlanoContas->currentData().toInt());
    ds->FieldByName(QStringLiteral("DATA")).SetAsDate(edtData->date());
    // An empty box gives 0, which means no cheque: the cheque steps run only for numbers above
    // zero.
    ds->FieldByName(QStringLiteral("NUM_CHEQUE")).SetAsInteger(edtNumCheque->text().trimmed().toInt());
    ds->FieldByName(QStringLiteral("CONCILIADO")).SetAsString(chkConciliado->isChecked() ? QStringLiteral("S") : QStringLiteral("N"));
    ds->FieldByName(QStringLiteral("DATA_ALT")).SetAsDateTime(Clock::Now());
    const bool credito = sSinal == QLatin1String("+");
    // Both columns are written each time. With "+" and 150.00 the row gets TIPO C, credit 150.00
    // and debit zero, so no amount is left on the other side.
    ds->FieldByName(QStringLiteral("TIPO")).SetAsString(credito ? QStringLiteral("C") : QStringLiteral("D"));
    ds->FieldByName(QStringLiteral("VALOR_CREDITO")).SetAsMoney(credito ? valor : Money());
    ds->FieldByName(QStringLiteral("VALOR_DEBITO")).SetAsMoney(credito ? Money() : valor);

    const int cheque = ds->FieldByName(QStringLiteral("NUM_CHEQUE")).AsInteger();
    // Checked only for new entries, and only if the caller left bVerificaCheque on. A true answer
    // stops the save before anything is written.
    if (bInserir && bVerificaCheque && cheque > 0) {
        TClientDataSet* contas = DMClient2->cdsBanco_Conta;
        if (contas->Locate(QStringLiteral("ID"), conta)
            && DMClient2->VerificaChequeTalaoCadastrado(QString::number(cheque),
                                                        contas->FieldByName(QStringLiteral("AGENCIA")).AsString(),
                                                        contas->FieldByName(QStringLiteral("NUM_CONTA")).AsString(),
                                                        contas->FieldByName(QStringLiteral("ID_BANCO")).AsInteger(), 0))
            Abort();
    }

    // CheckBrowseMode posts the row into the dataset and leaves it in browse state, which is how
    // Grava recognises a kept entry. bConfirmar is set although nothing is in the database yet.
    if (bAdiarGravacao) {
        // The caller writes it with its own rows (Grava).
        ds->CheckBrowseMode();
        mantida_ = true;
        bConfirmar = true;
        bPodeFecharTela = true;
        accept();
        return;
    }
    try {
        // Grava opens and commits a TTransacao of its own as well, since a caller that deferred
        // the save calls it directly.
        TTransacao t(DMServer);
        Grava();
        t.Commit();
    } catch (const EAbort&) {
        // The user has already seen the reason. The flag is cleared so that the failed save does
        // not count as confirmed, and the row goes back to edit so that the next click passes the
        // state check.
        bConfirmar = false;
        if (ds->Active() && !ds->IsEmpty() && ds->State() == TDataSetState::dsBrowse) ds->Edit();
        throw;
    } catch (const EKorva& e) {
        // A database error is shown here and then turned into a quiet Abort, so it is not reported
        // a second time as an error.
        bConfirmar = false;
        TDMClientBase::MostraErroSQL(QStringLiteral("Movimento de Conta Bancária"), e.message());
        if (ds->Active() && !ds->IsEmpty() && ds->State() == TDataSetState::dsBrowse) ds->Edit();
        Abort();
    }
    // Set only after the commit, so a failed attempt does not make the form closable.
    bPodeFecharTela = true;
    accept();
}

// Everything here lasts only if the Commit at the end is reached: the entry, the cheque's status,
// the balances and the caller's own rows. Any exception on the way skips it.
void TfCadBancoContaExtrato::Grava()
{
    TClientDataSet* ds = dsPrinc();
    TTransacao t(DMServer);
    bFecharTelaAoGravar = false;
    // Read before anything changes the state: browse means that bbGravarClick kept the entry for
    // later.
    const bool adiada = ds->State() == TDataSetState::dsBrowse;
    if (!bInserir) {
        // The entry an own cheque was posted with is the money the payables paid with that
        // cheque took from the bank: it may not go below it.
        const int empresa = ucadbancocontaextrato::empresa();
        // Done before the save, while the new amount is still only in the dataset.
        const QVariant cheque = DMClient2->ConsultaValor(
            QStringLiteral("select first 1 ID from CHEQUE_INTERNO where ID_BANCO_CONTA_EXTRATO = ? and ID <> 0 and ID_EMPRESA = ?"),
            {ds->FieldByName(QStringLiteral("ID")).AsInteger(), empresa}, QStringLiteral("Seleciona Cheque Banco conta Extrato"));
        if (!cheque.isNull()) {
            // An empty text means the amount is accepted; otherwise it is the message to show. The
            // sum is again the amount, as one of the two columns is zero.
            const QString recusa = baixareceber_impl::RecusaValorDoCheque(
                cheque.toInt(), empresa,
                ds->FieldByName(QStringLiteral("VALOR_CREDITO")).AsMoney() + ds->FieldByName(QStringLiteral("VALOR_DEBITO")).AsMoney());
            if (!recusa.isEmpty()) ucadbancocontaextrato::recusa(recusa, editValor);
        }
    }
    if (adiada) ds->Edit();  // the kept entry: the base save applies it with its audit row
    TfFormBaseLancamentos::bbGravarClick();
    // Read from the row after the save, so the following steps use what was recorded and not the
    // widgets.
    const int id = ds->FieldByName(QStringLiteral("ID")).AsInteger();
    const int conta = ds->FieldByName(QStringLiteral("ID_BANCO_CONTA")).AsInteger();
    const QDate data = ds->FieldByName(QStringLiteral("DATA")).AsDate();
    const int cheque = ds->FieldByName(QStringLiteral("NUM_CHEQUE")).AsInteger();
    if (!bInserir && cheque > 0) {
        // The own cheque paid by this entry follows its reconciliation.
        const QVariant n = DMClient2->ConsultaValor(
            QStringLiteral("select count(*) from CHEQUE_INTERNO where ID_BANCO_CONTA_EXTRATO = ? and ID <> 0"), {id},
            QStringLiteral("Seleciona Cheque Banco conta Extrato"));
        // A count always gives a number, so null can only mean that the query failed.
        if (n.isNull()) throw EDatabaseError(QStringLiteral("Seleciona Cheque Banco conta Extrato"));
        // A missing cheque is only announced; the entry and its balances are still saved.
        if (n.toInt() == 0) {
            BringApplicationToFront();
            ShowMessage(QStringLiteral("Atenção o cheque número: ") + QString::number(cheque)
                        + QStringLiteral(" não foi encontrado! O seu status não será alterado."));
        } else {
            // STATUS becomes C for a reconciled entry and A otherwise, so clearing the box takes
            // the cheque back to A. DATA_STATUS takes the entry's date, not today's.
            const bool conciliado = ds->FieldByName(QStringLiteral("CONCILIADO")).AsString().trimmed() == QLatin1String("S");
            if (!DMClient2->ExecutaAlterando(QStringLiteral("update CHEQUE_INTERNO set STATUS = ?, DATA_STATUS = ?, DATA_ALT = ? "
                                                            "where ID_BANCO_CONTA_EXTRATO = ? and ID <> 0"),
                                             {conciliado ? QStringLiteral("C") : QStringLiteral("A"), data, Clock::Now(), id},
                                             QStringLiteral("Altera Status Cheque Interno")))
                throw EDatabaseError(QStringLiteral("Altera Status Cheque Interno"));
        }
    }
    // The balances from the earlier of the old and the new date; the later days follow.
    const int empresa = ucadbancocontaextrato::empresa();
    // If the entry moved to another account, the old one is recalculated from the day it lost the
    // entry. Moving from account 3 on the 10th to account 7 on the 5th recalculates 3 from the
    // 10th and 7 from the 5th.
    if (contaAnterior_ > 0 && contaAnterior_ != conta && dataAnterior_.isValid()
        && !SaldoBancario::Recalcula(contaAnterior_, empresa, dataAnterior_, dataAnterior_))
        throw EDatabaseError(QStringLiteral("Grava Saldo da Conta Diário "));
    // On the same account the range covers both days: moved from the 10th to the 5th, it runs from
    // the 5th to the 10th. On a different account the old date says nothing about the new one and
    // is left out.
    const QDate de = contaAnterior_ == conta ? SaldoBancario::Menor(dataAnterior_, data) : data;
    const QDate ate = contaAnterior_ == conta ? SaldoBancario::Maior(dataAnterior_, data) : data;
    if (!SaldoBancario::Recalcula(conta, empresa, de, ate)) throw EDatabaseError(QStringLiteral("Grava Saldo da Conta Diário "));
    // The caller's own rows are written before the commit, so an exception there keeps the entry
    // from being recorded too.
    if (GravaJunto) GravaJunto();
    t.Commit();
    // Cleared only after the commit, so the destructor still discards a kept entry whose writing
    // failed.
    mantida_ = false;
    // Leaves the shared accounts dataset on the account of this entry.
    DMClient2->cdsBanco_Conta->Locate(QStringLiteral("ID"), conta);
}

// With the setting on, the form closes only after a save, or when the company has no account. The
// refusal returns without calling the base, so the entry stays open for editing.
void TfCadBancoContaExtrato::bbCancelarClick()
{
    if (!semContas_ && !bPodeFecharTela && ConfigGerais::Flag(QStringLiteral("INSERIR_CHEQUE_NO_EXTRATO_AUTO"))) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Não é permitido fechar a tela sem confirmar os dados da conta bancaria! "));
        return;
    }
    TfFormBaseLancamentos::bbCancelarClick();
}
