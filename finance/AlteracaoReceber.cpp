#include "finance/AlteracaoReceber.h"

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
            QVariantList v = base;
            v << id << empresa;
            if (!DMClient2->Executa(sql, v, rotulo)) throw EDatabaseError(rotulo);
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
