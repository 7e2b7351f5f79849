#include "formparts/AcoesFiscaisCupom.h"

#include <QHash>

#include "shell/FormFactory.h"

namespace AcoesFiscaisCupom {
namespace {
QHash<QString, Acao>& tabela()
{
    static QHash<QString, Acao> t;
    return t;
}
}  // namespace

void Registra(const QString& nome, Acao acao) { tabela().insert(nome, std::move(acao)); }

bool Executa(const QString& nome, QWidget& form)
{
    const auto it = tabela().constFind(nome);
    if (it == tabela().constEnd()) {
        FormFactory::AvisaIndisponivel(nome);
        return false;
    }
    // Run from a copy, so that a registration made meanwhile leaves the running action whole.
    const Acao acao = it.value();
    acao(form);
    return true;
}
}  // namespace AcoesFiscaisCupom
