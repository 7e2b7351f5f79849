/*
 * Finds and starts external programs, and turns a failed start into a message and a false result.
 */
#include "shell/ProgramasExternos.h"
#include "platform/DialogService.h"
#include "platform/IniFile.h"
#include "platform/Process.h"

#include <QStandardPaths>

namespace ProgramasExternos {

QStringList Calculadoras()
{
    return {QStringLiteral("gnome-calculator"), QStringLiteral("kcalc"), QStringLiteral("galculator"),
            QStringLiteral("mate-calc"), QStringLiteral("qalculate-gtk"), QStringLiteral("xcalc")};
}

QString LocalizaCalculadora()
{
    for (const QString& nome : Calculadoras()) {
        // The list order decides: with both kcalc and xcalc installed, kcalc is returned.
        const QString caminho = QStandardPaths::findExecutable(nome);
        if (!caminho.isEmpty()) return caminho;
    }
    return QString();
}

bool IniciaCalculadora()
{
    const QString calculadora = LocalizaCalculadora();
    // A start is tried only with a path found. A missing calculator and a failed start both fall
    // through to the same message.
    if (!calculadora.isEmpty() && StartProgram(calculadora)) return true;
    MessageDlg(QString::fromUtf8(kSemCalculadora), MsgType::Information, mbOK);
    return false;
}

QString ProgramaAcessoRemoto()
{
    // The ".exe" of the name the program has on Windows is looked for with and without it.
    return ProgramFolder() + QStringLiteral("AcessoRemoto/SuporteTI.exe");
}

bool IniciaAcessoRemoto()
{
    // No search is made here: the path is fixed below the program folder, and StartProgram's
    // result alone decides whether the message appears.
    if (StartProgram(ProgramaAcessoRemoto())) return true;
    MessageDlg(QString::fromUtf8(kSemAcessoRemoto), MsgType::Information, mbOK);
    return false;
}

} // namespace ProgramasExternos
