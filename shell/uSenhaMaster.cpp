#include "shell/uSenhaMaster.h"
#include "data/ConfiguracoesGerais.h"
#include "data/PasswordHash.h"
#include "data/uDMClient.h"
#include "platform/ClientDataSet.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"

#include <QCryptographicHash>
#include <openssl/crypto.h>

QString SenhaMasterDigest(const QString& senha)
{
    const QString s = senha.trimmed();
    return s.isEmpty() ? QString() : ConfigGerais::DigestSenhaMaster(s);
}

bool ConfereSenhaMaster(const QString& armazenada, const QString& digitada, bool* substituir)
{
    return ConfigGerais::ConfereSenha(armazenada, digitada, substituir);
}

int TfSenhaMaster::ShowModal()
{
    bOKConfirmado = false;
    for (;;) {
        QString texto;
        if (!Dialogs().SupervisorPassword(texto)) return 2;
        QString guardada;
        TClientDataSet* cfg = DMClient ? DMClient->cdsConfiguracoesGerais : nullptr;
        TField* campo = cfg && cfg->Active() && !cfg->IsEmpty() ? cfg->FindField(QStringLiteral("SENHA_MASTER")) : nullptr;
        if (campo) guardada = campo->AsString();
        bool substituir = false;
        if (campo && ConfereSenhaMaster(guardada, texto, &substituir)) {
            if (substituir) {
                // The older value is replaced by the digest in the database; the row of
                // the dataset keeps what it read until it is loaded again.
                const QString novo = SenhaMasterDigest(texto);
                TField* idEmp = cfg->FindField(QStringLiteral("ID_EMPRESA"));
                if (idEmp && !novo.isEmpty())
                    DMClient->ExecutaSQL(QStringLiteral("update CONFIGURACOES_GERAIS set SENHA_MASTER = ? where ID_EMPRESA = ? and SENHA_MASTER = ?"),
                                         {novo, idEmp->AsInteger(), guardada});
            }
            bOKConfirmado = true;
            return 1;
        }
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção... Senha Master Inválida."));
    }
}

bool SenhaMasterConfirmada(QWidget* owner)
{
    TfSenhaMaster senha(owner);
    senha.ShowModal();
    return senha.bOKConfirmado;
}
