/*
 * Enters or changes one cheque of a cheque book and, when automatic posting is on, its debit in
 * the bank statement. FormShow gives a new record its defaults and loads the controls;
 * bbGravarClick validates them, lets the user confirm the debit in TfCadBancoContaExtrato, and
 * only then opens the transaction that writes everything. Refusals go through recusaCheque, which
 * ends in an abort, so code after a check can rely on it. The caller must have set the book and
 * its number range, because the number is tested against them.
 */
#include "finance/uChequeIntertoCad.h"

#include "data/ConfiguracoesGerais.h"
#include "data/Transacao.h"
#include "data/finance/BaixaLancamento.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "finance/ControlesFinanca.h"
#include "finance/uCadBancoContaExtrato.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DateTime.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"
#include "formparts/TRadioGroup.h"
#include "shell/base/DBControls.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QLineEdit>
#include <QPlainTextEdit>

namespace uchequeinternocad {

// Does not return: Abort raises EAbort, so callers need no else branch. The focus moves only after
// the message has been closed, which leaves the cursor in the field to correct.
[[noreturn]] void recusaCheque(const QString& mensagem, QWidget* foco)
{
    BringApplicationToFront();
    ShowMessage(mensagem);
    if (foco) foco->setFocus();
    Abort();
}

// The cheque's new value must still cover what the payables paid with it.
void conferePagoComCheque(int idCheque, const Money& valor, QWidget* foco)
{
    // An empty text means the value is acceptable; otherwise the text is the reason shown to the
    // user. bbGravarClick calls this twice, before the entry dialog and again inside the writing
    // transaction.
    const QString recusa = baixareceber_impl::RecusaValorDoCheque(idCheque, DMClient ? DMClient->idEmpresa_DM : 0, valor);
    if (!recusa.isEmpty()) recusaCheque(recusa, foco);
}

}  // namespace uchequeinternocad

// Only the part after the slash is cut, to 39 characters, so the 14-character prefix stays whole
// and the result has at most 53. The status dialog uses the same text for entries it posts, which
// keeps both origins alike.
QString TfChequeIntertoCad::DocumentoCheque(const QDate& vencimento, int numero)
{
    return QStringLiteral("EXTRATO BANCO/")
           + (QStringLiteral("V.") + DateToStr(TDateTime::fromDate(vencimento)) + QStringLiteral(" C.Nº") + QString::number(numero)).left(39);
}

TfChequeIntertoCad::TfChequeIntertoCad(QWidget* parent) : TfFormBaseLancamentos(parent)
{
    setObjectName(QStringLiteral("fChequeIntertoCad"));
    setWindowTitle(QStringLiteral("Cheque Interno"));
    TClientDataSet* ds = DMClient2->cdsCheque_Interno;
    SetDsPrinc(ds);
    auto* f = new QFormLayout(PainelCampos);
    // Number and payee are bound to the dataset. Issue date, value, due date and remarks are plain
    // controls: FormShow must fill them and bbGravarClick must copy them back, and a new plain
    // field needs both steps too.
    edtNumCheque = new TDBEdit(ds, QStringLiteral("NUM_CHEQUE"), PainelCampos);
    edtNumCheque->setObjectName(QStringLiteral("edtNumCheque"));
    edtNominal = new TDBEdit(ds, QStringLiteral("NOMINAL_A"), PainelCampos);
    edtNominal->setObjectName(QStringLiteral("edtNominal"));
    edtEmissao = controles_financa::CampoData(PainelCampos, "edtEmissao");
    edtValor = new QLineEdit(PainelCampos);
    edtValor->setObjectName(QStringLiteral("edtValor"));
    edtValor->setAlignment(Qt::AlignRight);
    edtVencimento = controles_financa::CampoData(PainelCampos, "edtVencimento");
    memoObs = new QPlainTextEdit(PainelCampos);
    memoObs->setObjectName(QStringLiteral("memoObs"));
    memoObs->setMaximumHeight(70);
    rgStatus = new TRadioGroup(QStringLiteral("  Status do Cheque : "), PainelCampos);
    rgStatus->setObjectName(QStringLiteral("rgStatus"));
    rgStatus->SetItems({QStringLiteral("Aberto"), QStringLiteral("Compensado"), QStringLiteral("Sustado"), QStringLiteral("Cancelado")});
    // The status is only displayed here; it is changed in TfChequeInternoStatus, which also
    // adjusts the statement entry.
    rgStatus->setEnabled(false);
    f->addRow(QStringLiteral("Nº do  Cheque"), edtNumCheque);
    f->addRow(QStringLiteral("Nominal à"), edtNominal);
    f->addRow(QStringLiteral("Emissão"), edtEmissao);
    f->addRow(QStringLiteral("Valor"), edtValor);
    f->addRow(QStringLiteral("Vencimento"), edtVencimento);
    f->addRow(QStringLiteral("Observações : "), memoObs);
    f->addRow(rgStatus);
    resize(560, 420);
}

void TfChequeIntertoCad::FormShow()
{
    TfFormBaseLancamentos::FormShow();
    TClientDataSet* ds = dsPrinc();
    // Defaults go into the record before the controls are loaded from it below, so new and
    // existing cheques share the same loading code.
    if (bInserir) {
        ds->FieldByName(QStringLiteral("STATUS")).SetAsString(QStringLiteral("A"));
        ds->FieldByName(QStringLiteral("ID_CHEQUE_TALAO")).SetAsInteger(iID_Talao);
        ds->FieldByName(QStringLiteral("ID_USUARIO")).SetAsInteger(IDUsuario);
        ds->FieldByName(QStringLiteral("ID_EMPRESA")).SetAsInteger(DMClient ? DMClient->idEmpresa_DM : 0);
        ds->FieldByName(QStringLiteral("NUM_CHEQUE")).SetAsInteger(0);
        ds->FieldByName(QStringLiteral("VALOR")).SetAsMoney(Money());
        ds->FieldByName(QStringLiteral("EMISSAO")).SetAsDate(Clock::Today());
        ds->FieldByName(QStringLiteral("VENCIMENTO")).SetAsDate(Clock::Today());
        // Zero means that no statement entry is linked; bbGravarClick and the status dialog both
        // test for zero or less.
        ds->FieldByName(QStringLiteral("ID_BANCO_CONTA_EXTRATO")).SetAsInteger(0);
    }
    edtEmissao->setDate(ds->FieldByName(QStringLiteral("EMISSAO")).AsDate());
    edtVencimento->setDate(ds->FieldByName(QStringLiteral("VENCIMENTO")).AsDate());
    edtValor->setText(FormatCurr(QStringLiteral("0.00"), ds->FieldByName(QStringLiteral("VALOR")).AsMoney()));
    memoObs->setPlainText(ds->FieldByName(QStringLiteral("OBS")).AsString());
    const QString s = ds->FieldByName(QStringLiteral("STATUS")).AsString().trimmed();
    // Same letters and positions as TfChequeInternoStatus::IndiceStatus; a change to one must be
    // made in the other.
    rgStatus->SetItemIndex(s == QLatin1String("C") ? 1 : s == QLatin1String("S") ? 2 : s == QLatin1String("X") ? 3 : 0);
    edtNumCheque->setFocus();
}

// Runs in three phases: checks that can refuse, confirmation of the debit in its own dialog, then
// the writes. Until the last phase only the dataset's current record is changed, so an abort
// leaves the cheque's table untouched.
void TfChequeIntertoCad::bbGravarClick()
{
    using uchequeinternocad::recusaCheque;
    TClientDataSet* ds = dsPrinc();
    // Brings text still pending in the bound edits into the record; the number check below reads
    // the field, not the control.
    UpdateRecordOf(this, ds);
    TField& num = ds->FieldByName(QStringLiteral("NUM_CHEQUE"));
    if (num.IsNull() || num.AsString().trimmed().isEmpty())
        recusaCheque(QStringLiteral("Atenção... O campo \"Nº do Cheque\" deve ser preenchido."), edtNumCheque);
    const int numero = num.AsInteger();
    // Both ends belong to the book: with 101 to 120, the numbers 101 and 120 pass while 100 and
    // 121 are refused. The initial 0 of a new cheque is refused in such a book.
    if (numero < iNumInicio || numero > iNumFinal)
        recusaCheque(QStringLiteral("Atenção... O Numero do cheque não pertence ao Talão correspondente."), edtNumCheque);
    Money valor;
    QString erroValor;
    // The cheque's value is kept in cents: more decimals are refused, not rounded.
    if (!edtValor->text().trimmed().isEmpty() && LeValorDigitado(edtValor->text(), valor, 4)
        && !LeValorDigitado(edtValor->text(), valor, 2, &erroValor))
        recusaCheque(erroValor, edtValor);
    // Empty, unreadable and negative values stop here; zero passes.
    if (edtValor->text().trimmed().isEmpty() || !LeValorDigitado(edtValor->text(), valor, 2) || valor < Money())
        recusaCheque(QStringLiteral("Atenção... O campo \"Valor\" deve ser preenchido."), edtValor);
    valor = Money::parse(valor.toSqlText(2));

    // The book's account: the same number in any book of the same bank, agency and account
    // is taken.
    const int idTalao = ds->FieldByName(QStringLiteral("ID_CHEQUE_TALAO")).AsInteger();
    TClientDataSet& aux = *DMClient2->sds_Con_2Camadas;
    // The account found through the book serves twice: its bank, agency and number for the
    // duplicate check, and its ID for the statement entry.
    if (!DMClient2->AbreRascunho(aux,
                                 SqlFragment(QStringLiteral("select BC.ID, BC.AGENCIA, BC.NUM_CONTA, BC.ID_BANCO from CHEQUE_TALAO CT "
                                                            "join BANCO_CONTA BC on (BC.ID = CT.ID_BANCO_CONTA) where CT.ID = ?"),
                                             {idTalao}),
                                 QStringLiteral("Seleciona Conta do Talão")))
        recusaCheque(QStringLiteral("Atenção... O Talão do cheque não foi encontrado."), edtNumCheque);
    const int idConta = aux.FieldByName(QStringLiteral("ID")).AsInteger();
    const QString agencia = aux.FieldByName(QStringLiteral("AGENCIA")).AsString();
    const QString numConta = aux.FieldByName(QStringLiteral("NUM_CONTA")).AsString();
    const int idBanco = aux.FieldByName(QStringLiteral("ID_BANCO")).AsInteger();
    // sds_Con_2Camadas is a shared query dataset, so the values are copied out and it is closed
    // before other routines are called.
    aux.Close();
    // A changed cheque passes its own ID so that it is not taken for a duplicate of itself; a new
    // one has no ID to leave out and passes -1.
    if (DMClient2->VerificaChequeTalaoCadastrado(QString::number(numero), agencia, numConta, idBanco,
                                                 bInserir ? -1 : ds->FieldByName(QStringLiteral("ID")).AsInteger()))
        Abort();

    ds->FieldByName(QStringLiteral("EMISSAO")).SetAsDate(edtEmissao->date());
    ds->FieldByName(QStringLiteral("VENCIMENTO")).SetAsDate(edtVencimento->date());
    ds->FieldByName(QStringLiteral("VALOR")).SetAsMoney(valor);
    ds->FieldByName(QStringLiteral("OBS")).SetAsString(memoObs->toPlainText());
    // Converted before the payee is read back below, so that the statement description and the
    // cash movement carry the same upper-case name as the cheque.
    ds->FieldByName(QStringLiteral("NOMINAL_A")).SetAsString(ds->FieldByName(QStringLiteral("NOMINAL_A")).AsString().toUpper());

    // A stopped or cancelled cheque is no debit of the account: changing it posts nothing (set
    // open again in the status dialog, it is posted there).
    const QString status = ds->FieldByName(QStringLiteral("STATUS")).AsString().trimmed();
    const bool semDebito = status == QLatin1String("S") || status == QLatin1String("X");
    const bool noExtrato = ConfigGerais::Flag(QStringLiteral("INSERIR_CHEQUE_NO_EXTRATO_AUTO")) && !semDebito;
    const QString nominal = ds->FieldByName(QStringLiteral("NOMINAL_A")).AsString();
    const QString documento = DocumentoCheque(edtVencimento->date(), numero);
    const int planoPagar = noExtrato && DMClient ? DMClient->RetornaIDFixoPlanoConta_Conta_Pagar() : 0;

    // An early check, so that the user does not confirm a debit that would then be refused. It
    // only reads, hence the rollback.
    if (!bInserir) {
        TTransacao leitura(DMServer);
        uchequeinternocad::conferePagoComCheque(ds->FieldByName(QStringLiteral("ID")).AsInteger(), valor, edtValor);
        leitura.Rollback();
    }

    // The statement entry is confirmed first; it is written below with the cheque.
    std::unique_ptr<TfCadBancoContaExtrato> extrato;
    if (noExtrato) {
        const int idExtrato = ds->FieldByName(QStringLiteral("ID_BANCO_CONTA_EXTRATO")).AsInteger();
        // A new cheque, a missing link and a link whose entry cannot be selected all lead to a new
        // entry. When the lookup succeeds, it also places cdsBanco_Conta_Extrato on the entry,
        // which the CONCILIADO read below depends on.
        const bool novoExtrato = bInserir || idExtrato <= 0 || !DMClient2->SelecionaContaBancoExtratoID(idExtrato);
        extrato = std::make_unique<TfCadBancoContaExtrato>(this);
        extrato->bPagar_Baixar = false;
        extrato->bInserir = novoExtrato;
        extrato->sSinal = QStringLiteral("-");
        extrato->iID = idConta;
        extrato->setWindowTitle(QStringLiteral("Movimento de Conta Bancária ( Débito )"));
        extrato->editValor->setText(FormatCurr(QStringLiteral("0.00"), valor));
        extrato->bValorFixo = true;  // the debit is the cheque's value
        extrato->sDescricao = (nominal.left(79) + QStringLiteral(" - ") + memoObs->toPlainText()).left(80);
        extrato->sNumDocumento = documento;
        // A cleared cheque stays cleared: its debit keeps (or, posted anew, gets) the
        // reconciliation on the day it cleared; an open one is still to reconcile.
        const bool compensado = status == QLatin1String("C");
        const bool conciliado = novoExtrato
                                    ? compensado
                                    : DMClient2->cdsBanco_Conta_Extrato->FieldByName(QStringLiteral("CONCILIADO")).AsString().trimmed()
                                          == QLatin1String("S");
        const QDate dataStatus = ds->FieldByName(QStringLiteral("DATA_STATUS")).AsDate();
        // A cheque due on the 10th and cleared on the 12th is dated the 12th. An open one, or a
        // cleared one without a valid status date, takes the due date.
        extrato->sDataPagamento = compensado && dataStatus.isValid() ? dataStatus : edtVencimento->date();
        extrato->iID_Plano_Conta = planoPagar;
        extrato->iNum_Cheque_Emitido = numero;
        extrato->chkConciliado->setChecked(conciliado);
        extrato->chkConciliado->setEnabled(false);
        extrato->MostraContas(true);
        // The number has already been checked above, so the entry dialog does not repeat it.
        extrato->bVerificaCheque = false;
        // The dialog only collects and confirms. Its writing waits for Grava() below, so that the
        // entry shares the cheque's transaction and none is open while the dialog is on screen.
        extrato->bAdiarGravacao = true;
        Dialogs().ShowModal(extrato.get());
        // This abort lies outside the try: no transaction has begun, and the values entered stay
        // in the form for another attempt.
        if (!extrato->bConfirmar) {
            edtNumCheque->setFocus();
            Abort();
        }
    }

    bFecharTelaAoGravar = false;
    try {
        TTransacao t(DMServer);
        // Only a new cheque creates the cash movement, with both amounts zero; changing the cheque
        // does not add another.
        if (noExtrato && bInserir) {
            DMClient2->VincularAOCaixa(IDUsuario, DMClient ? DMClient->idEmpresa_DM : 0, planoPagar, Clock::Now(), nominal,
                                       documento, QStringLiteral("D"), Money(), Money());
        }
        // Checked again under the cheque's lock: a payment made with it meanwhile counts.
        if (!bInserir) uchequeinternocad::conferePagoComCheque(ds->FieldByName(QStringLiteral("ID")).AsInteger(), valor, edtValor);
        if (noExtrato) ds->FieldByName(QStringLiteral("DATA_ALT")).SetAsDateTime(Clock::Now());
        // The cheque is saved before the entry because the link update further down finds it by ID
        // in the table.
        TfFormBaseLancamentos::bbGravarClick();
        if (noExtrato) {
            // The dialog object exists exactly when noExtrato is true, so the pointer is set here.
            // After Grava() the entry's dataset stands on the written row, from which the ID for
            // the link is read.
            extrato->Grava();
            const int idNovo = DMClient2->cdsBanco_Conta_Extrato->FieldByName(QStringLiteral("ID")).AsInteger();
            if (!DMClient2->ExecutaAlterando(QStringLiteral("update CHEQUE_INTERNO set ID_BANCO_CONTA_EXTRATO = ? where ID = ?"),
                                             {idNovo, ds->FieldByName(QStringLiteral("ID")).AsInteger()},
                                             QStringLiteral("Vincula Cheque ao Extrato")))
                throw EDatabaseError(QStringLiteral("Vincula Cheque ao Extrato"));
            // Repeats in the local record the link just written by SQL, and MergeChangeLog keeps
            // it from remaining as a pending change. Without this, the next edit would see the old
            // link and could post a second entry.
            ds->Edit();
            ds->FieldByName(QStringLiteral("ID_BANCO_CONTA_EXTRATO")).SetValue(idNovo);
            ds->Post();
            ds->MergeChangeLog();
        }
        t.Commit();
    } catch (const EAbort&) {
        bConfirmar = false;
        // If the save had already posted the record, it is put back into editing so that the user
        // can correct it and try again.
        if (ds->Active() && ds->State() == TDataSetState::dsBrowse && !ds->IsEmpty()) ds->Edit();
        throw;
    } catch (const EKorva& e) {
        bConfirmar = false;
        TDMClientBase::MostraErroSQL(QStringLiteral("Cheque Interno"), e.message());
        if (ds->Active() && ds->State() == TDataSetState::dsBrowse && !ds->IsEmpty()) ds->Edit();
        Abort();
    }
    // Set only after the commit: callers read bConfirmar to learn whether the cheque was really
    // stored.
    bConfirmar = true;
    accept();
}
