// The database's version record (table VERSAO) and the start-up upgrade it triggers.
#pragma once

#include "data/upgrade/uReestruturaDB.h"

#include <QSqlDatabase>
#include <QString>
#include <functional>
#include <memory>

class TDMClient;

struct VersaoRegistro {
    int ID = 0;
    QString MODULO;
    QString VERSAO;
    QString REESTRUTURA;
    // "S", blanks around it allowed: the upgrade for this version is still pending.
    bool pedeReestrutura() const { return REESTRUTURA.trimmed() == QLatin1String("S"); }
};

extern const char* const kAguardeReestruturando; // text of the wait window
extern const char* const kEstruturaAlterada;     // success message

// The row of VERSAO for the module and version (bound parameters). False when there is none;
// a database error shows "Erro SQL "Versão":" and the error, and gives false.
bool SelecionaVersaoDB(QSqlDatabase db, const QString& bModulo, const QString& iVersao, VersaoRegistro* row = nullptr);

// Records a version installed by the update: inserts MODULO, VERSAO, REESTRUTURA when the
// module has no row for that version; an existing row stays as it is. When the insert cannot
// be written: "Ocorreu um erro ao inserir a nova versão !" and a silent stop (EAbort).
void SalvarVersaoAtual(QSqlDatabase db, const QString& sModulo, const QString& sVersao, const QString& sRodarReestrutura);

// Shows the wait window while it lives; the shell passes its progress window.
using WaitWindowFactory = std::function<std::shared_ptr<void>(const QString& text)>;

// Runs the schema upgrade for the version row and, when every statement went through, clears
// its mark and says "Estrutura alterada com sucesso.". When statements failed, the mark stays
// "S" (the next start tries again) and the failures are shown after
// "Ocorreu um erro rodar o reestrutura! Erro: "; then a silent stop (EAbort). Errors the
// upgrade does not absorb go on to the caller with the mark left set.
void VerificaNecessidadeReestrutura(TReestruturaDB& upgrade, QSqlDatabase db, const VersaoRegistro& row,
                                    const WaitWindowFactory& wait = {});

// The start-up check: when the row of the module and version asks for restructuring, runs
// VerificaNecessidadeReestrutura and returns true (the caller starts the program again and
// ends this one). False when nothing was pending.
bool VerificaReestruturaNaPartida(TReestruturaDB& upgrade, QSqlDatabase db, const QString& sModulo,
                                  const QString& sVersao, const WaitWindowFactory& wait = {});

// Upgrade settings of the running program: the edition switches of the main client data
// module, ConfigCaminhos.ini of the program's folder, and the built-in administrator's
// initial password from that file (section "Instalacao", key "SenhaInicialAdministrador").
// Without that key the administrator gets a random password nobody knows, to be reset by an
// administrator of the installation.
UpgradeSettings UpgradeSettingsForProgram(const TDMClient& dm, const QString& programFolder);
