// The desktop programs that ribbon actions start: the calculator and the remote-support
// program. Each is started when it is installed; otherwise a message says it is not.
#pragma once

#include <QString>
#include <QStringList>

namespace ProgramasExternos {

// The calculators looked for, in order of preference.
QStringList Calculadoras();
// The full path of the first calculator found along PATH; empty when there is none.
QString LocalizaCalculadora();
// Starts the calculator; when none is installed (or it does not start), says so.
bool IniciaCalculadora();

// The remote-support program: "AcessoRemoto/SuporteTI" in the program folder.
QString ProgramaAcessoRemoto();
// Starts the remote-support program; when it is missing (or does not start), says so.
bool IniciaAcessoRemoto();

inline const char* const kSemCalculadora = "A calculadora não está instalada neste computador.";
inline const char* const kSemAcessoRemoto = "O programa de Acesso Remoto não está instalado neste computador.";

} // namespace ProgramasExternos
