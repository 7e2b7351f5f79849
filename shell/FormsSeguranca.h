// The security module's place in the shell: its forms (users, profiles, accesses)
// registered for their ribbon actions, and the base forms' rights and user taken
// from the logged-in user.
#pragma once

class QDialog;
class QWidget;
class TfFormBase;

// Registers the forms; the main window calls it once.
void RegistraFormsSeguranca();

// The base forms' rights and user from TUsuario (the main window does it after each login).
void InstalaDireitosUsuario();

// A window that holds a registration form, for the form factory: it passes the
// opening action's name on to the form and takes its caption and single-instance tag.
QDialog* HospedaFormBase(TfFormBase* form, QWidget* owner);
