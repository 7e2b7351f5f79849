// The reports that the registration, money, sale, fiscal, buffet and lot forms print: each
// caller creates one by its class name (the reports folder registers them, RegistraRelatorios)
// on the report base it needs (TfFormBaseRelatorio, TfRelCadastro) or, for a report with a
// routine of its own, on a small interface that the report implements; the caller previews it
// and frees it. No form folder includes a report for this.
#pragma once

#include <QString>
#include <functional>
#include <memory>

#include "formparts/uFormBaseRelatorio.h"

class QObject;

namespace Relatorios {
using Criador = std::function<TfFormBaseRelatorio*(QObject* dono)>;

// Registers (or replaces) the report created under `classe`.
void Registra(const QString& classe, Criador criador);

// The report registered under `classe`, owned by `dono`; null (the message of a module not
// available shown) when there is none.
std::unique_ptr<TfFormBaseRelatorio> Cria(const QString& classe, QObject* dono);

// The same on the base or interface `T` the report derives from; null (and the message) when
// the report is missing or is not one.
template <class T>
struct Relatorio {
    std::unique_ptr<TfFormBaseRelatorio> form;
    T* dados = nullptr;
    explicit operator bool() const { return dados != nullptr; }
    T* operator->() const { return dados; }
    T& operator*() const { return *dados; }
};

void AvisaIndisponivel(const QString& classe);

template <class T>
Relatorio<T> Cria(const QString& classe, QObject* dono)
{
    Relatorio<T> r;
    r.form = Cria(classe, dono);
    if (!r.form) return r;
    r.dados = dynamic_cast<T*>(r.form.get());
    if (!r.dados) {
        r.form.reset();
        AvisaIndisponivel(classe);
    }
    return r;
}
}  // namespace Relatorios
