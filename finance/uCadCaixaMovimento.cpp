/*
 * Runs the modal dialog that enters or changes one credit or debit of a cash day. FormShow fills
 * the account list for the sign the caller set and, for a change, brings back the account and the
 * amount, which are not bound to the dataset. bbGravarClick checks the input, completes the record
 * and stores it through the base class in a transaction that also covers the caller's GravaJunto.
 * The caller must set sSinal, dDataCaixa, iID and bInserir before showing the dialog, because both
 * methods read them.
 */
#include "finance/uCadCaixaMovimento.h"

#include "data/SqlFragment.h"
#include "data/Transacao.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"
#include "shell/base/DBControls.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>

namespace ucadcaixamovimento {

// textEdited fires for typing only, not for setText, so the replacement below does not call this
// handler again. The cursor position is read first because setText moves the cursor to the end;
// without restoring it, a letter typed in the middle of a word would throw the user to the end.
void maiusculas(QLineEdit* e)
{
    QObject::connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
        const int pos = e->cursorPosition();
        const QString up = t.toUpper();
        if (up != t) {
            e->setText(up);
            e->setCursorPosition(pos);
        }
    });
}

// Abort() throws, so a check in bbGravarClick that calls this goes no further and needs no return
// of its own.
void recusa(const QString& mensagem, QWidget* foco)
{
    BringApplicationToFront();
    ShowMessage(mensagem);
    if (foco) foco->setFocus();
    Abort();
}

}  // namespace ucadcaixamovimento

TfCadCaixaMovimento::TfCadCaixaMovimento(QWidget* parent) : TfFormBaseLancamentos(parent)
{
    setObjectName(QStringLiteral("fCadCaixaMovimento"));
    setWindowTitle(QStringLiteral("Movimento de Caixa ( Crédito )"));
    TClientDataSet* ds = DMClient2->cdsCaixa_Movimento;
    SetDsPrinc(ds);
    auto* f = new QFormLayout(PainelCampos);
    edtDescricao = new TDBEdit(ds, QStringLiteral("DESCRICAO"), PainelCampos);
    edtDescricao->setObjectName(QStringLiteral("edtDescricao"));
    edtDescricao->setMaxLength(50);
    edtNumDocumento = new TDBEdit(ds, QStringLiteral("NUM_DOCUMENTO"), PainelCampos);
    edtNumDocumento->setObjectName(QStringLiteral("edtNumDocumento"));
    edtNumDocumento->setMaxLength(40);
    ucadcaixamovimento::maiusculas(edtDescricao);
    ucadcaixamovimento::maiusculas(edtNumDocumento);
    cboPlanoContas = new QComboBox(PainelCampos);
    cboPlanoContas->setObjectName(QStringLiteral("cboPlanoContas"));
    cboPlanoContas->setMinimumWidth(320);
    editValor = new QLineEdit(PainelCampos);
    editValor->setObjectName(QStringLiteral("editValor"));
    editValor->setAlignment(Qt::AlignRight);
    f->addRow(QStringLiteral("Descrição :"), edtDescricao);
    f->addRow(QStringLiteral("Nº Documento :"), edtNumDocumento);
    f->addRow(QStringLiteral("Plano de Contas :"), cboPlanoContas);
    f->addRow(QStringLiteral("Valor :"), editValor);
    resize(520, 240);
}

void TfCadCaixaMovimento::FormShow()
{
    TfFormBaseLancamentos::FormShow();
    TClientDataSet* ds = dsPrinc();
    // A credit takes accounts not marked "-", a debit accounts not marked "+"; grouping
    // levels ("n") take no postings.
    cboPlanoContas->clear();
    // The first entry carries an invalid QVariant as its key; bbGravarClick takes that as "no
    // account chosen" and refuses it.
    cboPlanoContas->addItem(QString(), QVariant());
    SqlFragment cond(QStringLiteral(" and ID_EMPRESA = ? and ID > 0"), {DMClient ? DMClient->idEmpresa_DM : 0});
    cond.append(TDMClient2::CondicaoSinalPlanoConta(sSinal));
    cond.sql += QStringLiteral(" order by DESCRICAO");
    if (DMClient2->LocalizaPlanoContas(cond)) {
        TClientDataSet* p = DMClient2->cdsConsPlanoContas;
        for (p->First(); !p->Eof(); p->Next())
            cboPlanoContas->addItem(p->FieldByName(QStringLiteral("DESCRICAO")).AsString(), p->FieldByName(QStringLiteral("ID")).AsInteger());
    }
    Money valor;
    // Only a change reads the stored account and amount. An account that is no longer in the
    // filtered list gives findData -1 and falls back to the empty entry, so the user must choose
    // again before saving.
    if (!bInserir && ds && ds->Active()) {
        const int i = cboPlanoContas->findData(ds->FieldByName(QStringLiteral("ID_PLANO_CONTA")).AsInteger());
        cboPlanoContas->setCurrentIndex(i < 0 ? 0 : i);
        valor = ds->FieldByName(sSinal == QLatin1String("+") ? QStringLiteral("VALOR_CREDITO") : QStringLiteral("VALOR_DEBITO")).AsMoney();
    }
    editValor->setText(FormatCurr(QStringLiteral("0.00"), valor));
    edtDescricao->setFocus();
}

void TfCadCaixaMovimento::bbGravarClick()
{
    using ucadcaixamovimento::recusa;
    TClientDataSet* ds = dsPrinc();
    UpdateRecordOf(this, ds);
    for (const char* c : {"DESCRICAO", "NUM_DOCUMENTO"}) {
        TField& f = ds->FieldByName(QString::fromLatin1(c));
        if (!f.IsNull() && f.AsString() != f.AsString().toUpper()) f.SetAsString(f.AsString().toUpper());
    }
    if (ds->FieldByName(QStringLiteral("DESCRICAO")).AsString().trimmed().isEmpty())
        recusa(QStringLiteral("Atenção.. O campo descrição deve ser preenchido."), edtDescricao);
    if (ds->FieldByName(QStringLiteral("NUM_DOCUMENTO")).AsString().trimmed().isEmpty())
        recusa(QStringLiteral("Atenção.. O campo Nº Documento deve ser preenchido."), edtNumDocumento);
    if (!cboPlanoContas->currentData().isValid())
        recusa(QStringLiteral("Atenção.. O campo Plano de Contas deve ser preenchido."), cboPlanoContas);
    Money valor;
    // An amount with three decimals can be read with a limit of 4 but not with a limit of 2, so
    // the user gets the reader's own message. Text that is no number fails both readings and is
    // refused by the next check.
    QString erroValor;
    // The movement's value is kept in cents: more decimals are refused, not rounded.
    if (LeValorDigitado(editValor->text(), valor, 4) && !LeValorDigitado(editValor->text(), valor, 2, &erroValor))
        recusa(erroValor, editValor);
    if (!LeValorDigitado(editValor->text(), valor, 2) || valor <= Money())
        recusa(QStringLiteral("Atenção.. O campo Valor deve ser maior ou diferente de zero ( 0 )."), editValor);

    if (bInserir) {
        // The test for a positive number keeps a second attempt from turning the sign back: 57
        // becomes -57 on the first save and stays -57 on the next.
        TField& id = ds->FieldByName(QStringLiteral("ID"));
        // A new movement of a connected default terminal gets the negated number.
        if (id.AsInteger() > 0 && DMClient2->PDVPadraoConectado()) id.SetAsInteger(-id.AsInteger());
    }
    ds->FieldByName(QStringLiteral("ID_EMPRESA")).SetAsInteger(DMClient ? DMClient->idEmpresa_DM : 0);
    ds->FieldByName(QStringLiteral("ID_CAIXA")).SetAsInteger(iID);
    ds->FieldByName(QStringLiteral("ID_PLANO_CONTA")).SetAsInteger(cboPlanoContas->currentData().toInt());
    // The date is that of the cash day and the time that of the clock: an entry typed at 14:30 for
    // yesterday's cash day is stored as yesterday 14:30.
    ds->FieldByName(QStringLiteral("DATA_HORA")).SetAsDateTime(QDateTime(dDataCaixa, Clock::Now().time()));
    const bool credito = sSinal == QLatin1String("+");
    ds->FieldByName(QStringLiteral("TIPO")).SetAsString(credito ? QStringLiteral("C") : QStringLiteral("D"));
    ds->FieldByName(QStringLiteral("VALOR_CREDITO")).SetAsMoney(credito ? valor : Money());
    ds->FieldByName(QStringLiteral("VALOR_DEBITO")).SetAsMoney(credito ? Money() : valor);

    // The movement, its audit row and what the caller stores with it: one transaction.
    bFecharTelaAoGravar = false;
    // The dialog is closed below by accept() or reject(), once the outcome of the transaction is
    // known. GravaJunto runs before Commit, so an exception in it undoes the movement as well.
    try {
        TTransacao t(DMServer);
        TfFormBaseLancamentos::bbGravarClick();
        if (GravaJunto) GravaJunto();
        t.Commit();
    } catch (const EAbort&) {
        // An abort leaves the dialog open for another try, while a database error shows its
        // message and closes it. Both put bConfirmar back to false, because the caller reads it to
        // learn whether the movement was stored.
        bConfirmar = false;
        throw;
    } catch (const EKorva& e) {
        bConfirmar = false;
        TDMClientBase::MostraErroSQL(QStringLiteral("Movimento de Caixa"), e.message());
        // Nothing was written: the caller reads the day again.
        reject();
        return;
    }
    accept();
}
