// The steps of the start-up that other modules provide. Each has a plain default
// that the module replaces when it is built (set the member at program start).
#pragma once

#include <QString>
#include <functional>

class TfPrincipal;

enum class TResultadoVersao {
    Continuar,   // nothing to do: the start-up goes on
    Encerrar,    // a new version was installed or the database restructured: end after the start-up
    Abandonar,   // no internet: the rest of the start-up sequence does not run
};

struct TStartupHooks {
    // The connection check: true when the main database answers.
    // Default: TDMClient::VerificarConexao (with the remote-server handling).
    std::function<bool()> VerificarConexao;
    // The database-location form, shown modally when a local database cannot be reached
    // (the program ends after it). Default: TFLocalBancoDados.
    std::function<void()> LocalBancoDados;
    // The login dialog: true after a successful login, false when cancelled.
    // Default: TFrmLogin.
    std::function<bool(TfPrincipal&)> Login;
    // The company dialog with two or more companies; sets the current company.
    // Default: TfSelecionarEmpresas (all companies, or the user's own).
    std::function<void(TfPrincipal&)> SelecionarEmpresas;
    // The new-version check, given the current company's CNPJ. Default: Continuar.
    std::function<TResultadoVersao(const QString& cnpj)> VerificaVersao;
    // Loads the fiscal settings of the company (run at the end of the start-up lookups,
    // on the main thread). Default: nothing.
    std::function<void(int idEmpresa)> ConfiguraEmissorEmpresa;
    // Shows a please-wait window by name ("Velarim_Informar", "frmMensagem" with its lines
    // separated by line breaks, "Velarim_Fechar"), or updates its text; closes it.
    std::function<void(const QString& janela, const QString& texto)> MostraAguarde;
    std::function<void(const QString& janela)> FechaAguarde;
};

// The hooks in force; reset to the defaults by ResetStartupHooks().
TStartupHooks& StartupHooks();
void ResetStartupHooks();

// Gives the base forms the logged-in user's rights and identity and the closing of
// pages of the main window, and makes the shell's dialog service (the message panel
// for the data layer's notices) the one in force unless a test installed its own (the
// program calls it once at start).
void InstalaGanchosShell();

// The defaults, for hooks that want to call them.
bool VerificarConexaoPadrao();
void LocalBancoDadosPadrao();
bool LoginPadrao(TfPrincipal& principal);
void SelecionarEmpresasPadrao(TfPrincipal& principal);
// Makes the company with the lowest identifier the current one, without asking.
void EmpresaDeMenorIdentificador(TfPrincipal& principal);
