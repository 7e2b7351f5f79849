// The supervisor-password prompt that guards sensitive steps (deletions, reversals
// and reopenings of documents and money...). A caller creates it, shows it and goes
// on only when bOKConfirmado is true:
//
//     TfSenhaMaster senha(this);
//     senha.ShowModal();
//     if (!senha.bOKConfirmado) return;
//
// or simply `if (!SenhaMasterConfirmada(this)) return;`.
//
// The password is the column SENHA_MASTER of the current company's general settings
// (the general-settings dataset of the main client data module), stored as a salted
// slow digest (SenhaMasterDigest); the prompt itself is ConfigGerais::PedeSenhaMaster.
// Without a stored password nothing passes: the prompt says how to set one.
#pragma once

#include <QString>

class QWidget;

class TfSenhaMaster {
public:
    explicit TfSenhaMaster(QWidget* owner = nullptr) : owner_(owner) {}

    // Asks until the password matches ("Atenção... Senha Master Inválida." after a
    // wrong one, each further try waiting after five in a row) or the operator cancels.
    // Returns 1 (OK) or 2 (Cancel).
    int ShowModal();

    bool bOKConfirmado = false;

private:
    QWidget* owner_;
};

bool SenhaMasterConfirmada(QWidget* owner = nullptr);

// The stored form of a supervisor password (the typed text, trimmed); the general
// settings write the column with it. An empty password stays empty.
QString SenhaMasterDigest(const QString& senha);

// True when the typed text (trimmed) matches the stored value. An empty stored value
// matches nothing. *substituir tells that the stored value is an older form that should
// be replaced by SenhaMasterDigest; older forms are accepted only with `aceitaLegado`.
bool ConfereSenhaMaster(const QString& armazenada, const QString& digitada, bool* substituir = nullptr,
                        bool aceitaLegado = false);
