// The form factory: forms of every module register a creator under their class
// name; the main window creates them from the action table. Actions that need more
// than opening a form (the buffet calendar, the schema upgrade...) can register a
// handler of their own under the action name.
#pragma once

#include <QString>
#include <functional>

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
}

// Registers a form at program start: `static FormRegistration r("TfCadX", [](QWidget* o) { return new TfCadX(o); });`
// (in a library linked into the program, keep the registration in a unit the program uses).
struct FormRegistration {
    FormRegistration(const QString& classeForm, TFormCreator creator) { FormFactory::RegisterForm(classeForm, std::move(creator)); }
};
