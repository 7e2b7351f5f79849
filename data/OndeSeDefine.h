// Refusals about something the office has not set up yet name where it is set, in the words of
// the main window's tab and button. The shell knows the ribbon and tells this layer once.
#pragma once

#include <QString>

// Where the main window's action `nome` stands ("Cadastros > Vendedor"); empty when it stands
// nowhere.
using TLugarDaAcao = QString (*)(const QString& nome);
void InstalaLugarDaAcao(TLugarDaAcao lugar);

// The refusal followed, on a line of its own, by where the action `nome` sets what is missing:
// "...\rCadastre em Cadastros > Vendedor." (the verb names the deed: "Cadastre", "Defina"...).
// The line break is the refusal's own ("\r" or "\n").
QString ComOndeSeDefine(const QString& recusa, const QString& nome, const QString& verbo = QStringLiteral("Cadastre"));
