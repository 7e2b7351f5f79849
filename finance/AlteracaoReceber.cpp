/*
 * Applies one set of new values to a list of receivables. The filled fields are gathered once into
 * a set clause, its bound values and an audit text; then, inside one transaction, each receivable
 * is checked, updated and logged in turn. A refusal or a database error is thrown, leaves the loop
 * before the commit, and is shown to the user and turned into a false result at the end.
 */
#include "finance/AlteracaoReceber.h"
#include "finance/BaixaReceber.h"
#include "platform/Formats.h"

#include "data/ErroBanco.h"
#include "data/uLog.h"
#include "data/Transacao.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"

namespace AlteracaoReceber {

bool AlteraVarios(const QList<int>& ids, const Alteracao& a)
{
    const int empresa = DMClient ? DMClient->idEmpresa_DM : 0;
    const int usuario = DMClient ? DMClient->IDUsuario : 0;
    // DATA_ALT opens the clause, so the statement is valid even with no field filled. Each block
    // below must add its mark to sets and its value to base together, because the values are bound
    // by position.
    QString sets = QStringLiteral("DATA_ALT = ?");
    QVariantList base{Clock::Now()};
    QString texto;
    if (a.vencimento.isValid()) {
        sets += QStringLiteral(", DT_VENCIMENTO = ?");
        base << a.vencimento;
        texto += QStringLiteral(" | DT_VENCIMENTO:") + a.vencimento.toString(QStringLiteral("dd/MM/yyyy"));
    }
    if (a.valor > Money()) {
        sets += QStringLiteral(", VALOR = ?");
        base << a.valor.toSqlText(2);
        texto += QStringLiteral(" | VALOR:") + a.valor.toSqlText(2);
    }
    if (!a.numDocumento.trimmed().isEmpty()) {
        sets += QStringLiteral(", NUM_DOCUMENTO = ?");
        // The blank test trims, but the number is stored as typed, cut to 50 characters, and the
        // audit text repeats the same cut.
        base << a.numDocumento.left(50);
        texto += QStringLiteral(" | NUM_DOCUMENTO:") + a.numDocumento.left(50);
    }
    if (a.idTipoDocumento > 0) {
        sets += QStringLiteral(", ID_TIPO_DOCUMENTO = ?");
        base << a.idTipoDocumento;
        texto += QStringLiteral(" | ID_TIPO_DOCUMENTO:") + QString::number(a.idTipoDocumento);
    }
    const QString sql = QStringLiteral("update LANCAMENTO_A_RECEBER set ") + sets + QStringLiteral(" where ID = ? and ID_EMPRESA = ?");
    const QString rotulo = QStringLiteral("Alterar vários contas a receber");
    try {
        TTransacao t(DMServer);
        for (int id : ids) {
            // The bank advanced on the value and due date of a receivable it holds.
            if ((a.valor > Money() || a.vencimento.isValid()) && BaixaReceber::Antecipado(id))
                throw EDatabaseError(QStringLiteral("o lançamento ID %1 está antecipado ao banco: seu valor e seu vencimento "
                                                    "não mudam; nada foi alterado.")
                                         .arg(id));
            // What was already received stays covered: a new value below it would leave a negative balance.
            if (a.valor > Money()) {
                // The row is read with lock, so another station cannot change its value between
                // this check and the update that follows.
                const QVariant atual = DMClient2->ConsultaValor(
                    QStringLiteral("select cast(VALOR as varchar(30)) from LANCAMENTO_A_RECEBER where ID = ? and ID_EMPRESA = ? "
                                   "with lock"),
                    {id, empresa}, rotulo);
                // An invalid answer stops the whole change. A null one merely skips the balance
                // test, and the update below still tells when the row is not there.
                if (!atual.isValid()) throw EDatabaseError(rotulo);
                // The balance moves by the difference between the new and the old value. With a
                // value of 100.00 and 60.00 received the balance is 40.00: a new value of 50.00
                // would make it -10.00 and is refused, while 60.00 leaves 0.00 and passes.
                if (!atual.isNull()
                    && (BaixaReceber::SaldoDoLancamento(id) - Money::parse(atual.toString()) + a.valor).roundedHalfUp(2) < Money())
                    throw EDatabaseError(QStringLiteral("o valor %1 é menor do que o já recebido do lançamento ID %2; nada foi alterado.")
                                             .arg(FormatCurr(QStringLiteral("#,##0.00"), a.valor))
                                             .arg(id));
            }
            QVariantList v = base;
            // The id and the company go last, matching the two marks of the where clause; base
            // itself stays unchanged for the next receivable.
            v << id << empresa;
            // Deleted at another station since it was listed: no row changed, nothing is changed.
            const quint64 erros = TDMClientBase::ErrosReportados();
            if (!DMClient2->ExecutaAlterando(sql, v, rotulo)) {
                // A failed statement and an update that matched no row both come back as false.
                // The count of reported errors, taken just before, tells them apart.
                if (TDMClientBase::ErrosReportados() != erros) throw EDatabaseError(rotulo);
                throw EDatabaseError(QStringLiteral("o lançamento ID %1 não foi encontrado (excluído em outra estação); "
                                                    "nada foi alterado.")
                                         .arg(id));
            }
            GravaLogDaUnidade(usuario, QStringLiteral("U"), QStringLiteral("Lancamento_A_Receber"), Clock::Now(),
                              QStringLiteral("Campo Alterados: ID:") + QString::number(id) + texto);
        }
        t.Commit();
        return true;
    } catch (const EKorva& e) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Ocorreu um erro ao alterar os vencimentos!Erro: ") + ErroBanco::ParaUsuario(e));
    }
    return false;
}

}  // namespace AlteracaoReceber
