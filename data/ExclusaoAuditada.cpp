/*
 * Deletes the selected rows and logs them as one unit of work. ExcluiComAuditoria selects, lets
 * the caller refuse, deletes in the dataset, applies to the database, runs the caller's follow-up
 * and writes the log last. Each step that fails rolls back and gives -1.
 */
#include "data/ExclusaoAuditada.h"

#include "data/ConfiguracoesGerais.h"
#include "data/SqlFragment.h"
#include "data/Transacao.h"
#include "data/uDMClient.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"

bool AuditaAcao(int usuario, const QString& acao, const QString& tabela, const QString& texto)
{
    if (!DMClient) return true;
    if (DMClient->ExecutaSQLLog(usuario, acao, tabela, Clock::Now(), texto)) return true;
    return !ConfigGerais::Flag(QStringLiteral("SALVAR_LOG"));
}

bool AuditaExclusao(int usuario, const QString& tabela, const QString& texto)
{
    return AuditaAcao(usuario, QStringLiteral("D"), tabela, texto);
}

QString TextoRegistroNaoEncontrado()
{
    return QStringLiteral("Atenção...\nO registro não foi encontrado nesta empresa (pode ter sido excluído em outra estação): "
                          "nada foi excluído.");
}

int ExcluiComAuditoria(TDMServer* server, TDMClientBase& modulo, TClientDataSet& ds, const SqlFragment& selecao,
                       const ExclusaoAuditada& e)
{
    try {
        TTransacao t(server);
        const bool aberto = e.rascunho ? modulo.AbreRascunho(ds, selecao, e.rotulo) : modulo.Seleciona(ds, selecao, e.rotulo);
        if (!aberto) {
            // A false return covers both an empty selection and a failure; a dataset left open
            // tells the first.
            if (ds.Active()) {  // nothing matched: nothing written
                t.Commit();
                return 0;
            }
            t.Rollback();
            return -1;
        }
        if (e.recusa)
            for (ds.First(); !ds.Eof(); ds.Next()) {
                const QString motivo = e.recusa(ds);
                if (!motivo.isEmpty()) {
                    t.Rollback();
                    BringApplicationToFront();
                    ShowMessage(motivo);
                    return -1;
                }
            }
        // Each text is built while its row is still current, since Delete takes the row away, and
        // is held until the deletion has been applied.
        QStringList textos;
        // Delete shrinks the dataset, which ends the loop. With three rows selected,
        // somentePrimeira leaves after one deletion and one text.
        while (!ds.IsEmpty()) {
            ds.First();
            textos << e.texto(ds);
            ds.Delete();
            if (e.somentePrimeira) break;
        }
        // Zero tolerates no failed row. CancelUpdates then drops the pending deletions, so the
        // dataset does not keep changes the database rolled back.
        if (ds.ApplyUpdates(0) != 0) {  // the reconcile handler told the user
            t.Rollback();
            ds.CancelUpdates();
            return -1;
        }
        if (e.depois && !e.depois()) {
            t.Rollback();
            return -1;
        }
        for (const QString& texto : textos)
            if (!AuditaExclusao(e.usuario, e.tabelaLog, texto)) {
                t.Rollback();
                return -1;
            }
        t.Commit();
        return 1;
    } catch (const EKorva& x) {
        TDMClientBase::MostraErroSQL(e.rotulo, x.message());
    } catch (const std::exception& x) {
        TDMClientBase::MostraErroSQL(e.rotulo, QString::fromStdString(x.what()));
    }
    return -1;
}
