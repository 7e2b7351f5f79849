/*
 * Shows the details of one received cheque and lets the operator set only the date of its return.
 * FormShow fills the window with a single query keyed by id_cheque and the current company, so
 * id_cheque and bInserir must be set before it runs. bbGravarClick hands the cheque and the date
 * to ChequesRecebidos and tells the caller of a success through iID and bConfirmar.
 */
#include "finance/uLancamentosChequeDevolvidoCad.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QLineEdit>
#include <QSqlQuery>

#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "finance/ChequesRecebidos.h"
#include "finance/ControlesFinanca.h"
#include "platform/Clock.h"
#include "platform/Formats.h"

namespace ulancamentoschequedevolvidocad {

// Without focus the tab order skips these boxes, which leaves the date as the only field to fill
// in.
QLineEdit* Leitura(QWidget* pai, const char* nome)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setReadOnly(true);
    e->setFocusPolicy(Qt::NoFocus);
    return e;
}

}  // namespace ulancamentoschequedevolvidocad

TfLancamentosChequeDevolvidoCad::TfLancamentosChequeDevolvidoCad(QWidget* parent) : TfFormBaseLancamentos(parent)
{
    using ulancamentoschequedevolvidocad::Leitura;
    setObjectName(QStringLiteral("fLancamentosChequeDevolvidoCad"));
    setWindowTitle(QStringLiteral("Cheque Devolvido Cliente"));
    auto* f = new QFormLayout(PainelCampos);
    edtDataDevolucao = controles_financa::CampoData(PainelCampos, "edtDataDevolucao");
    edtNumCheque = Leitura(PainelCampos, "edtNumCheque");
    edtCorrentista = Leitura(PainelCampos, "edtCorrentista");
    edtAgencia = Leitura(PainelCampos, "edtAgencia");
    edtConta = Leitura(PainelCampos, "edtConta");
    edtBanco = Leitura(PainelCampos, "edtBanco");
    edtValor = Leitura(PainelCampos, "edtValor");
    edtValor->setAlignment(Qt::AlignRight);
    f->addRow(QStringLiteral("Data da Devolução"), edtDataDevolucao);
    f->addRow(QStringLiteral("Nº do Cheque"), edtNumCheque);
    f->addRow(QStringLiteral("Correntista"), edtCorrentista);
    f->addRow(QStringLiteral("Agência"), edtAgencia);
    f->addRow(QStringLiteral("Conta Bancária"), edtConta);
    f->addRow(QStringLiteral("Banco"), edtBanco);
    f->addRow(QStringLiteral("Valor do Cheque"), edtValor);
    resize(460, 300);
}

void TfLancamentosChequeDevolvidoCad::FormShow()
{
    TfFormBaseLancamentos::FormShow();
    const int empresa = DMClient ? DMClient->idEmpresa_DM : 0;
    QSqlQuery q(DMServer->Conexao());
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    // The left joins keep the cheque's row when it has no bank or no return yet; those columns
    // then come back null. The value travels as text so that Money::parse reads its decimal digits
    // and not a rounded double.
    q.prepare(QStringLiteral("select C.NUM_CHEQUE, C.CORRENTISTA, C.AGENCIA, C.NUM_CONTA, B.NOME, cast(C.VALOR as varchar(30)), "
                             "D.DATA_DEVOLUCAO from CHEQUE_EXTERNO C left join BANCO B on (B.ID = C.ID_BANCO) "
                             "left join CHEQUE_EXTERNO_DEVOLVIDO D on (D.ID_CHEQUE_EXTERNO = C.ID and D.ID_EMPRESA = C.ID_EMPRESA) "
                             "where C.ID = ? and C.ID_EMPRESA = ?"));
    q.addBindValue(id_cheque);
    q.addBindValue(empresa);
    if (q.exec() && q.next()) {
        // Pads the number with zeros to six digits: 1234 shows as 001234, and a longer number
        // shows whole.
        edtNumCheque->setText(QStringLiteral("%1").arg(q.value(0).toInt(), 6, 10, QLatin1Char('0')));
        edtCorrentista->setText(q.value(1).toString());
        edtAgencia->setText(q.value(2).toString());
        edtConta->setText(q.value(3).toString());
        edtBanco->setText(q.value(4).toString());
        edtValor->setText(FormatCurr(QStringLiteral("#,##0.00"), Money::parse(q.value(5).toString())));
        const QDate d = q.value(6).toDate();
        // A new return starts at today even if a return row was found. A change shows the stored
        // date, or today when there is none.
        edtDataDevolucao->setDate(bInserir || !d.isValid() ? Clock::Today() : d);
    } else {
        edtDataDevolucao->setDate(Clock::Today());
    }
    LMensagem->setText(bInserir ? QStringLiteral("Inserindo...") : QStringLiteral("Alterando..."));
    edtDataDevolucao->setFocus();
}

void TfLancamentosChequeDevolvidoCad::bbGravarClick()
{
    // On a refusal the window stays open with the typed date, and iID and bConfirmar keep their
    // values.
    if (!ChequesRecebidos::GravaDevolucao(id_cheque, edtDataDevolucao->date())) return;
    iID = id_cheque;
    bConfirmar = true;
    if (bFecharTelaAoGravar) accept();
}
