/*
 * Catches what escapes an event handler before it reaches Qt's event loop. A halt ends the loop
 * with its code; other exceptions are turned into a text and shown.
 */
#include "shell/KorvaApplication.h"
#include "shell/Halt.h"
#include "data/uDMClient.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/QtTranslations.h"

TKorvaApplication::TKorvaApplication(int& argc, char** argv) : QApplication(argc, argv)
{
    // Qt's own texts (file choosers, "Cancelar") in Portuguese where the catalogue is installed.
    InstallQtTranslations();
}

void ManipulaExcecao(std::exception_ptr error)
{
    QString text;
    try {
        // Rethrowing recovers the exception's type. Handlers are tried in order, so the silent
        // abort must stay ahead of the general ones.
        std::rethrow_exception(error);
    } catch (const EAbort&) {
        return;
    } catch (const EKorva& e) {
        text = e.message();
    } catch (const std::exception& e) {
        text = QString::fromStdString(e.what());
    } catch (...) {
        text = QStringLiteral("Erro desconhecido");
    }
    // Without the client data module the text goes to a plain message.
    if (DMClient) DMClient->ManipulaExcecoes(text);
    else ShowMessage(QStringLiteral("Korva - Captura de Erro interno") + '\n' + QStringLiteral("Error:") + text);
}

bool TKorvaApplication::notify(QObject* receiver, QEvent* event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (const EHalt& h) {
        exit(h.code());
    } catch (...) {
        ManipulaExcecao(std::current_exception());
    }
    // After an exception the event is reported as not handled.
    return false;
}
