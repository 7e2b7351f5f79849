/*
 * Keeps two maps, one from class name to form creator and one from action name to handler.
 * Registering a name again replaces its entry, and lookups of unknown names give a null form or an
 * empty handler.
 */
#include "shell/FormFactory.h"

#include "platform/DialogService.h"

#include <QDialog>
#include <map>

namespace {
// The map is built on first use, so a static FormRegistration in another unit can register before
// main starts.
std::map<QString, TFormCreator>& forms() { static std::map<QString, TFormCreator> m; return m; }
std::map<QString, TActionHandler>& handlers() { static std::map<QString, TActionHandler> m; return m; }
}

namespace FormFactory {

void RegisterForm(const QString& classeForm, TFormCreator creator) { forms()[classeForm] = std::move(creator); }
void UnregisterForm(const QString& classeForm) { forms().erase(classeForm); }
bool HasForm(const QString& classeForm) { return forms().count(classeForm) > 0; }

QWidget* Create(const QString& classeForm, QWidget* owner)
{
    auto it = forms().find(classeForm);
    if (it == forms().end() || !it->second) return nullptr;
    QWidget* form = it->second(owner);
    // Only a form without a name gets one, the class name less its first letter: "TfCadX" gives
    // "fCadX".
    if (form && form->objectName().isEmpty()) form->setObjectName(classeForm.mid(1));
    if (form) form->setProperty("ClasseForm", classeForm);
    return form;
}

void RegisterActionHandler(const QString& nomeAcao, TActionHandler handler) { handlers()[nomeAcao] = std::move(handler); }
void UnregisterActionHandler(const QString& nomeAcao) { handlers().erase(nomeAcao); }

TActionHandler ActionHandler(const QString& nomeAcao)
{
    auto it = handlers().find(nomeAcao);
    return it == handlers().end() ? TActionHandler() : it->second;
}

void AvisaIndisponivel(const QString& caption) { ShowMessage(MensagemIndisponivel(caption)); }

QString MensagemIndisponivel(const QString& caption)
{
    return QStringLiteral("Atenção...\nO módulo \"%1\" ainda não está disponível nesta versão do sistema.").arg(caption.trimmed());
}

}
