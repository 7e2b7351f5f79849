#include "shell/uSenhaMaster.h"
#include "data/PasswordHash.h"
#include "data/uDMClient.h"
#include "platform/ClientDataSet.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"

#include <QCryptographicHash>
#include <openssl/crypto.h>

namespace {

bool mesmoTexto(const QString& a, const QString& b)
{
    // Compared through fixed-length digests so that the time does not depend on where they differ.
    const QByteArray da = QCryptographicHash::hash(a.toUtf8(), QCryptographicHash::Sha256);
    const QByteArray db = QCryptographicHash::hash(b.toUtf8(), QCryptographicHash::Sha256);
    return CRYPTO_memcmp(da.constData(), db.constData(), size_t(da.size())) == 0;
}

bool ehDigestSalgado(const QString& s) { return s.startsWith(QLatin1String("pbkdf2-sha256$")); }

} // namespace

QString SenhaMasterDigest(const QString& senha)
{
    const QString s = senha.trimmed();
    return s.isEmpty() ? QString() : HashPassword(s);
}

bool ConfereSenhaMaster(const QString& armazenada, const QString& digitada, bool* substituir)
{
    if (substituir) *substituir = false;
    const QString guardada = armazenada.trimmed();
    const QString texto = digitada.trimmed();
    if (guardada.isEmpty()) return texto.isEmpty();
    if (texto.isEmpty()) return false;
    if (ehDigestSalgado(guardada) || IsLegacyPasswordDigest(guardada)) {
        try {
            return VerifyPassword(guardada, texto, substituir);
        } catch (const std::exception&) {
            return false;
        }
    }
    // Anything else is a password an older version kept in clear.
    const bool ok = mesmoTexto(guardada, texto);
    if (ok && substituir) *substituir = true;
    return ok;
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
