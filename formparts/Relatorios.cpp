/*
 * Maps class names to the functions that create reports. Registra fills the table, and Cria calls
 * the function found, so each call runs the creator again.
 */
#include "formparts/Relatorios.h"

#include <QHash>

#include "platform/DialogService.h"
#include "shell/FormFactory.h"

namespace Relatorios {
namespace {
QHash<QString, Criador>& tabela()
{
    // Built on first use, so Registra can run before this file's other statics exist.
    static QHash<QString, Criador> t;
    return t;
}
}  // namespace

void Registra(const QString& classe, Criador criador) { tabela().insert(classe, std::move(criador)); }

void AvisaIndisponivel(const QString& classe) { FormFactory::AvisaIndisponivel(classe); }

std::unique_ptr<TfFormBaseRelatorio> Cria(const QString& classe, QObject* dono)
{
    const auto it = tabela().constFind(classe);
    if (it == tabela().constEnd()) {
        AvisaIndisponivel(classe);
        return nullptr;
    }
    return std::unique_ptr<TfFormBaseRelatorio>(it.value()(dono));
}
}  // namespace Relatorios
