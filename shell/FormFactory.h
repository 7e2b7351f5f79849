// The form factory: forms of every module register a creator under their class
// name; the main window creates them from the action table. Actions that need more
// than opening a form (the buffet calendar, the schema upgrade...) can register a
// handler of their own under the action name.
#pragma once

#include <QString>
#include <QWidget>
#include <functional>
#include <memory>

class QDialog;
class QWidget;
class TfPrincipal;

// Creates the form with the given owner (a page of the main window, or the main
// window itself for a modal window). A form that is not a QDialog is shown modally
// inside a window of its own. Its property "Tag" not 0 makes it single-instance, and
// its property "NameMenuAction" receives the opening action's name.
using TFormCreator = std::function<QWidget*(QWidget* owner)>;
using TActionHandler = std::function<void(TfPrincipal& principal)>;

namespace FormFactory {
void RegisterForm(const QString& classeForm, TFormCreator creator);
void UnregisterForm(const QString& classeForm);
bool HasForm(const QString& classeForm);
// Null when the class is not registered.
QWidget* Create(const QString& classeForm, QWidget* owner);

void RegisterActionHandler(const QString& nomeAcao, TActionHandler handler);
void UnregisterActionHandler(const QString& nomeAcao);
TActionHandler ActionHandler(const QString& nomeAcao);

// The message shown for an action whose module is not available yet.
QString MensagemIndisponivel(const QString& caption);
// Shows that message for the module named by `caption`.
void AvisaIndisponivel(const QString& caption);

// The form registered under `classe`, owned by `dono`, as the base B it derives from; null (the
// message of a module not available, named by `caption`, shown) when there is none or it is not one.
template <class B>
B* CriaComo(const QString& classe, const QString& caption, QWidget* dono)
{
    QWidget* w = HasForm(classe) ? Create(classe, dono) : nullptr;
    auto* b = qobject_cast<B*>(w);
    if (!b) {
        delete w;
        AvisaIndisponivel(caption);
    }
    return b;
}
}  // namespace FormFactory

// A form another folder creates by name: the window (freed with this), on its base B, and the
// small interface I through which the caller hands it what it needs.
template <class B, class I>
struct FormularioPorNome {
    std::unique_ptr<B> janela;
    I* dados = nullptr;
    explicit operator bool() const { return dados != nullptr; }
    B* operator->() const { return janela.get(); }
};

namespace FormFactory {
// The form registered under `classe` on its base B and the interface I; empty (after the
// message) when there is none or it does not implement I.
template <class B, class I>
FormularioPorNome<B, I> CriaComInterface(const QString& classe, const QString& caption, QWidget* dono)
{
    FormularioPorNome<B, I> f;
    f.janela.reset(CriaComo<B>(classe, caption, dono));
    f.dados = dynamic_cast<I*>(f.janela.get());
    if (!f.dados) f.janela.reset();
    return f;
}
}  // namespace FormFactory

// Registers a form at program start: `static FormRegistration r("TfCadX", [](QWidget* o) { return new TfCadX(o); });`
// (in a library linked into the program, keep the registration in a unit the program uses).
struct FormRegistration {
    FormRegistration(const QString& classeForm, TFormCreator creator) { FormFactory::RegisterForm(classeForm, std::move(creator)); }
};
