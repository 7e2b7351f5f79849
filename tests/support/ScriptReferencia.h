// The SQL that the installation script of the reference database (scripts/municipios-korva.py)
// prints with the given arguments, as a maker feeds it to the server's client.
#pragma once

#include <QByteArray>
#include <QProcess>
#include <QStringList>
#include <stdexcept>

#include "tests/support/TestPython.h"

inline QByteArray ScriptDaBaseDeReferencia(const QStringList& argumentos = {})
{
    QProcess script;
    script.start(PythonDosTestes(),
                 QStringList{qEnvironmentVariable("KORVA_SOURCE_DIR") + QStringLiteral("/scripts/municipios-korva.py")} + argumentos);
    if (!script.waitForFinished(60000) || script.exitStatus() != QProcess::NormalExit || script.exitCode() != 0)
        throw std::runtime_error("municipios-korva.py: " + script.readAllStandardError().toStdString());
    return script.readAllStandardOutput();
}
