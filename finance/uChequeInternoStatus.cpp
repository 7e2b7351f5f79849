/*
 * Loads the current cheque's status and date into a dialog and, on saving, carries the change
 * through to the bank statement in one transaction. FormShow fills the controls from the shared
 * dataset cdsCheque_Interno, and bbGravarClick writes them back. ID_BANCO_CONTA_EXTRATO then picks
 * the path: above zero, the linked entry is updated or deleted; otherwise LancaNoExtrato may post
 * a new one. Failures travel as exceptions to the handlers of bbGravarClick, which put the record
 * back into editing. The link column is changed by direct SQL, so the local record is brought into
 * line after the commit.
 */
#include "finance/uChequeInternoStatus.h"

#include "data/ConfiguracoesGerais.h"
#include "data/Transacao.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "finance/ControlesFinanca.h"
#include "data/finance/SaldoBancario.h"
#include "finance/uChequeIntertoCad.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DateTime.h"
#include "platform/Formats.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "formparts/TRadioGroup.h"

#include <QDateEdit>
#include <QFormLayout>

// The order of the letters must match the items given to rgStatus in the constructor. The index is
// clamped to 0..3, so -1 (no button chosen) gives "A" and 7 would give "X", and the array is not
// read out of bounds.
QString TfChequeInternoStatus::LetraStatus(int indice)
{
    static const char* const letras[] = {"A", "C", "S", "X"};
    return QString::fromLatin1(letras[qBound(0, indice, 3)]);
}

// Inverse of LetraStatus. Blanks around the letter are dropped, so "C " gives 1; an empty or
// unknown letter gives 0, shown as "Aberto".
int TfChequeInternoStatus::IndiceStatus(const QString& letra)
{
    const QString s = letra.trimmed();
    return s == QLatin1String("C") ? 1 : s == QLatin1String("S") ? 2 : s == QLatin1String("X") ? 3 : 0;
}

TfChequeInternoStatus::TfChequeInternoStatus(QWidget* parent) : TfFormBaseLancamentos(parent)
{
    setObjectName(QStringLiteral("fChequeInternoStatus"));
    setWindowTitle(QStringLiteral("Status do Cheque"));
    SetDsPrinc(DMClient2->cdsCheque_Interno);
    auto* f = new QFormLayout(PainelCampos);
    edtDataStatus = controles_financa::CampoData(PainelCampos, "edtDataStatus");
    rgStatus = new TRadioGroup(QStringLiteral("  Status do Cheque : "), PainelCampos);
    rgStatus->setObjectName(QStringLiteral("rgStatus"));
    rgStatus->SetItems({QStringLiteral("Aberto"), QStringLiteral("Compensado"), QStringLiteral("Sustado"), QStringLiteral("Cancelado")});
    f->addRow(QStringLiteral("Data do Status"), edtDataStatus);
    f->addRow(rgStatus);
    resize(420, 260);
}

void TfChequeInternoStatus::FormShow()
{
    // This dialog works on a cheque that already exists, so insert mode is cleared before the base
    // class prepares the form.
    bInserir = false;
    TfFormBaseLancamentos::FormShow();
    TClientDataSet* ds = dsPrinc();
    // A missing status date is filled in the record itself, so the read below finds a date in both
    // cases; a date already stored is kept.
    if (ds->FieldByName(QStringLiteral("DATA_STATUS")).IsNull())
        ds->FieldByName(QStringLiteral("DATA_STATUS")).SetAsDate(Clock::Today());
    edtDataStatus->setDate(ds->FieldByName(QStringLiteral("DATA_STATUS")).AsDate());
    rgStatus->SetItemIndex(IndiceStatus(ds->FieldByName(QStringLiteral("STATUS")).AsString()));
}

// Works in three steps: insert the entry, link the cheque to it, recompute the balance of its day.
// A database failure in one of them throws with the label as its message, so that the caller's
// transaction is not committed half done.
int TfChequeInternoStatus::LancaNoExtrato(TClientDataSet& cheque, bool compensado, const QDate& dataStatus)
{
    const QString rotulo = QStringLiteral("Status do Cheque");
    auto campo = [&cheque](const char* nome) -> TField& { return cheque.FieldByName(QString::fromLatin1(nome)); };
    const int idCheque = campo("ID").AsInteger();
    const int numero = campo("NUM_CHEQUE").AsInteger();
    const QDate vencimento = campo("VENCIMENTO").AsDate();
    const int empresa = DMClient ? DMClient->idEmpresa_DM : 0;
    // The entry the issue posts: the book's account, the payables account, the payee and the
    // remarks, the cheque's document and number; an open cheque on its due date, unreconciled,
    // a cleared one reconciled on the status date.
    const QDate dia = compensado ? dataStatus : vencimento;
    // The error count is taken before the insert because an empty result alone is ambiguous: with
    // a higher count the statement failed, with the same count the select simply found no row to
    // insert.
    const quint64 erros = TDMClientBase::ErrosReportados();
    // Amount, number and account come from the stored rows, while description, document and date
    // come from the dataset passed in. The description is payee, " - " and remarks cut to 80
    // characters: a payee of 10 leaves 67 for the remarks, one of 79 leaves room for just the
    // first blank of the separator.
    const QVariant id = DMClient2->ConsultaValor(
        QStringLiteral("insert into BANCO_CONTA_EXTRATO (ID, ID_BANCO_CONTA, ID_PLANO_CONTA, TIPO, DESCRICAO, DOCUMENTO, DATA, "
                       "NUM_CHEQUE, VALOR_CREDITO, VALOR_DEBITO, CONCILIADO, DATA_ALT) "
                       "select gen_id(GEN_BANCO_CONTA_EXTRATO_ID, 1), T.ID_BANCO_CONTA, ?, 'D', ?, ?, ?, C.NUM_CHEQUE, 0, C.VALOR, ?, ? "
                       "from CHEQUE_INTERNO C join CHEQUE_TALAO T on T.ID = C.ID_CHEQUE_TALAO "
                       "where C.ID = ? and C.ID_EMPRESA = ? and C.VALOR > 0 returning ID"),
        {DMClient ? DMClient->RetornaIDFixoPlanoConta_Conta_Pagar() : 0,
         (campo("NOMINAL_A").AsString().left(79) + QStringLiteral(" - ") + campo("OBS").AsString()).left(80),
         TfChequeIntertoCad::DocumentoCheque(vencimento, numero).left(30), dia,
         compensado ? QStringLiteral("S") : QStringLiteral("N"), Clock::Now(), idCheque, empresa},
        rotulo);
    if (TDMClientBase::ErrosReportados() != erros) throw EDatabaseError(rotulo);  // told by the routine
    if (id.isNull() || id.toInt() <= 0) return 0;                                 // no amount to post
    // The insert took the account from the cheque book by a join, so it is read back from the new
    // entry to know whose balances to recompute.
    const int conta = DMClient2->ConsultaValor(QStringLiteral("select ID_BANCO_CONTA from BANCO_CONTA_EXTRATO where ID = ?"),
                                               {id.toInt()}, rotulo)
                          .toInt();
    // Exactly one cheque must take the link. The balances are recomputed only after that, for the
    // single day of the entry, since a new entry touches no other date.
    if (DMClient2->ExecutaContando(QStringLiteral("update CHEQUE_INTERNO set ID_BANCO_CONTA_EXTRATO = ? where ID = ?"),
                                   {id.toInt(), idCheque})
            != 1
        || !SaldoBancario::Recalcula(conta, empresa, dia, dia))
        throw EDatabaseError(rotulo);
    return id.toInt();
}

// Sets the fields, refuses a stop or cancellation of a cheque tied to a payment, saves the cheque,
// then adjusts or posts the statement entry. The form is accepted only after the commit.
void TfChequeInternoStatus::bbGravarClick()
{
    TClientDataSet* ds = dsPrinc();
    const QString status = LetraStatus(rgStatus->ItemIndex());
    const QDate data = edtDataStatus->date();
    ds->FieldByName(QStringLiteral("STATUS")).SetAsString(status);
    ds->FieldByName(QStringLiteral("DATA_STATUS")).SetAsDate(data);
    ds->FieldByName(QStringLiteral("DATA_ALT")).SetAsDateTime(Clock::Now());
    const int idCheque = ds->FieldByName(QStringLiteral("ID")).AsInteger();
    // Read before saving, because this old link tells whether there is an entry to change and
    // later whether the local record needs its link cleared.
    const int idExtrato = ds->FieldByName(QStringLiteral("ID_BANCO_CONTA_EXTRATO")).AsInteger();
    const QString rotulo = QStringLiteral("Status do Cheque");
    // A stopped or cancelled cheque set open or cleared again is a debit of the account again:
    // with the automatic posting of cheques it gets back the entry its stop removed.
    const bool voltaAoExtrato = idExtrato <= 0 && (status == QLatin1String("A") || status == QLatin1String("C"))
                                && ConfigGerais::Flag(QStringLiteral("INSERIR_CHEQUE_NO_EXTRATO_AUTO"));
    // Stays 0 unless an entry is posted below; that 0 is also the value written to the local link
    // after a stop or cancellation.
    int idNovo = 0;

    // The status, the statement entry and the balances: one transaction.
    bFecharTelaAoGravar = false;
    try {
        TTransacao t(DMServer);
        // A cheque that paid a payable is that payment's money: it is not stopped or cancelled
        // (taking its debit from the bank) while the payment stands. Read in the transaction.
        if (status == QLatin1String("S") || status == QLatin1String("X")) {
            int pagamento = 0;
            QDate dataPagto;
            Money valorPagto;
            if (DMClient2->VerificarChequeVinculado_APagar(DMClient ? DMClient->idEmpresa_DM : 0, idCheque, pagamento, dataPagto,
                                                           valorPagto)) {
                // The transaction ends before the message appears, so it is not held open while
                // the user reads.
                t.Rollback();
                BringApplicationToFront();
                ShowMessage(QStringLiteral("Atenção... Cheque Vinculado ao Pagamento ID:") + QString::number(pagamento)
                            + QStringLiteral(" | Data Pagto. ") + DateToStr(TDateTime::fromDate(dataPagto))
                            + QStringLiteral(" | Valor : ") + FormatCurr(QStringLiteral("R$#,##0.00"), valorPagto)
                            + QStringLiteral(", antes de sustar ou cancelar o cheque estorne o Pagamento relacionado."));
                // Raises EAbort, caught below, which returns the record to editing and passes the
                // abort on.
                Abort();
            }
        }
        TfFormBaseLancamentos::bbGravarClick();
        if (idExtrato > 0) {
            TClientDataSet& aux = *DMClient2->sds_Con_2Camadas;
            if (DMClient2->AbreRascunho(aux,
                                        SqlFragment(QStringLiteral("select ID_BANCO_CONTA, DATA from BANCO_CONTA_EXTRATO where ID = ?"),
                                                    {idExtrato}),
                                        rotulo)) {
                // Account and date must be taken before the entry is changed: a deletion would
                // lose both, and clearing overwrites the date. They say which balances the old
                // position affected.
                const int conta = aux.FieldByName(QStringLiteral("ID_BANCO_CONTA")).AsInteger();
                const QDate anterior = aux.FieldByName(QStringLiteral("DATA")).AsDate();
                aux.Close();
                bool ok = true;
                // Clearing moves the entry to the status date; reopening removes the
                // reconciliation but leaves the entry on the date it has.
                if (status == QLatin1String("C"))
                    ok = DMClient2->ExecutaAlterando(QStringLiteral("update BANCO_CONTA_EXTRATO set CONCILIADO = 'S', DATA = ?, DATA_ALT = ? "
                                                                    "where ID = ?"),
                                                     {data, Clock::Now(), idExtrato}, rotulo);
                else if (status == QLatin1String("A"))
                    ok = DMClient2->ExecutaAlterando(QStringLiteral("update BANCO_CONTA_EXTRATO set CONCILIADO = 'N', DATA_ALT = ? where ID = ?"),
                                                     {Clock::Now(), idExtrato}, rotulo);
                else
                    // A stopped or cancelled cheque leaves the statement, and points to no entry.
                    ok = DMClient2->Executa(QStringLiteral("delete from BANCO_CONTA_EXTRATO where ID = ?"), {idExtrato}, rotulo)
                         && DMClient2->ExecutaAlterando(QStringLiteral("update CHEQUE_INTERNO set ID_BANCO_CONTA_EXTRATO = 0 where ID = ?"),
                                                        {idCheque}, rotulo);
                if (!ok) throw EDatabaseError(rotulo);
                // A moved entry alters the balances between its old and new dates. Moved from the
                // 10th to the 14th, the range is 10 to 14; moved back to the 7th, it is 7 to 10.
                // In the other cases the date does not change, so the range is the one old day.
                const QDate de = status == QLatin1String("C") ? SaldoBancario::Menor(anterior, data) : anterior;
                const QDate ate = status == QLatin1String("C") ? SaldoBancario::Maior(anterior, data) : anterior;
                if (!SaldoBancario::Recalcula(conta, DMClient ? DMClient->idEmpresa_DM : 0, de, ate)) throw EDatabaseError(rotulo);
            }
        } else if (voltaAoExtrato) {
            idNovo = LancaNoExtrato(*ds, status == QLatin1String("C"), data);
        }
        t.Commit();
    } catch (const EAbort&) {
        bConfirmar = false;
        // A save that got as far as posting leaves the dataset browsing; editing is reopened so
        // that the user can correct and save again.
        if (ds->Active() && ds->State() == TDataSetState::dsBrowse && !ds->IsEmpty()) ds->Edit();
        throw;
    } catch (const EKorva& e) {
        bConfirmar = false;
        // The label as message marks an error thrown by this unit after the called routine has
        // dealt with it, so only other messages are shown here.
        if (e.message() != rotulo) TDMClientBase::MostraErroSQL(rotulo, e.message());
        if (ds->Active() && ds->State() == TDataSetState::dsBrowse && !ds->IsEmpty()) ds->Edit();
        // This abort leaves the method: the EAbort handler above belongs to the same try and does
        // not catch what a sibling handler throws.
        Abort();
    }
    // The SQL changed the link in the table only. An entry 812 that was deleted becomes 0 here,
    // and a newly posted 813 becomes 813; otherwise a second change in the same session would
    // start from the old link. MergeChangeLog absorbs the edit so that it is not left as a pending
    // change to send.
    if ((idExtrato > 0 && (status == QLatin1String("S") || status == QLatin1String("X"))) || idNovo > 0) {
        ds->Edit();
        ds->FieldByName(QStringLiteral("ID_BANCO_CONTA_EXTRATO")).SetAsInteger(idNovo);
        ds->Post();
        ds->MergeChangeLog();
    }
    bConfirmar = true;
    accept();
}
