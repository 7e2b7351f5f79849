// Starts one of the tests' own servers (a Python script beside its header) and reads the port
// it prints on its first line.
#pragma once

#include <QDeadlineTimer>
#include <QProcess>
#include <QString>
#include <QStringList>

#include "tests/support/TestPython.h"

// The port the server listens on; 0 when it did not start, with *erro saying why.
inline int IniciaServidorPython(QProcess& proc, const QStringList& argumentos, const QString& nome, QString* erro)
{
    proc.setProcessChannelMode(QProcess::SeparateChannels);
    proc.start(PythonDosTestes(), argumentos);
    if (!proc.waitForStarted(30000)) {
        *erro = PythonDosTestes() + QStringLiteral(" did not start: ") + proc.errorString();
        return 0;
    }
    // The first line is the port; a loaded machine may take a while to get there.
    const QDeadlineTimer prazo(60000);
    while (!proc.canReadLine() && proc.state() == QProcess::Running && !prazo.hasExpired())
        proc.waitForReadyRead(int(qMax<qint64>(1, prazo.remainingTime())));
    int porta = proc.canReadLine() ? QString::fromLatin1(proc.readLine()).trimmed().toInt() : 0;
    if (porta <= 0) {
        porta = 0;
        *erro = QStringLiteral("the %1 did not start: ").arg(nome) + QString::fromLocal8Bit(proc.readAllStandardError());
    }
    return porta;
}
