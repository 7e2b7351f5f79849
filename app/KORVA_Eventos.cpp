// The program: the running-instance check, the first start, the data modules, the
// main window and its start-up sequence, then the message loop.
#include "app/ModulosDoPrograma.h"
#include "shell/Branding.h"
#include "shell/KorvaApplication.h"
#include "shell/RunningInstance.h"
#include "shell/ServicosConexaoRemota.h"
#include "shell/StartupHooks.h"
#include "shell/uBancoNovo.h"
#include "shell/uPrincipal.h"
#include "shell/uUpdate.h"
#include "data/fiscal/uConfiguracao_NFe_NFCe.h"
#include "messaging/ZUZuMailSMTP.h"
#include "sales/printing/uImpTermica.h"
#include "platform/Screenshot.h"
#include "platform/VersaoPrograma.h"

#include <QTimer>
#include <memory>

void RegistraFormularios();

int main(int argc, char** argv)
{
    TKorvaApplication app(argc, argv);
    app.setApplicationName(QStringLiteral("KORVA_Eventos"));
    app.setApplicationVersion(VersaoDoPrograma());
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));

    TRunningInstance instancia;
    if (!instancia.Acquire()) return 0;

    app.setApplicationDisplayName(Branding().tituloAplicacao);
    if (!PreparaPrimeiroInicio()) return 0;

    // Every data module exists before the main window and lives until the end.
    TModulosDoPrograma modulos;

    RegistraFormularios();
    // The mail component of the NF-e and CF-e e-mails.
    InstalarZUZuMailSMTP();
    // The receipt printers behind the local settings' test buttons.
    TImpTermica::Registrar();
    InstalaGanchosShell();
    // The internet probe and the address pages of this computer's settings, before anything
    // asks whether the internet answers (the fiscal windows do before they send a note).
    InstalarServicosConexaoRemota();
    // The new-version check of the start-up.
    StartupHooks().VerificaVersao = VerificarNovaVersao;
    // The NF-e settings of the company, loaded once in the background after the start-up.
    StartupHooks().ConfiguraEmissorEmpresa = CarregarConfiguracaoNFeEmSegundoPlano;

    int code = 0;
    {
        TfPrincipal principal;
        principal.FormCreate();
        if (principal.Halted()) {
            code = principal.ExitCode();
        } else if (!principal.TerminateRequested()) {
            QObject::connect(&principal, &TfPrincipal::AberturaCDSConcluida, &principal,
                             [&principal] { SaveScreenshot(&principal, QStringLiteral("principal")); });
            principal.showMaximized();
            app.setQuitOnLastWindowClosed(true);
            code = app.exec();
            if (principal.Halted()) code = principal.ExitCode();
        }
    }
    return code;
}
