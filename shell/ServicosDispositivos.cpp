/*
 * Keeps one process-wide table of device callbacks, created empty on first use, and words the
 * not-available notice.
 */
#include "shell/ServicosDispositivos.h"

#include "platform/Cursor.h"
#include "platform/DialogService.h"

TServicosDispositivos& ServicosDispositivos()
{
    static TServicosDispositivos s;
    return s;
}

void AvisoNaoDisponivel(const QString& oque)
{
    BringApplicationToFront();
    Dialogs().ShowMessage(QStringLiteral("Atenção...\n%1 ainda não está disponível nesta versão do sistema.").arg(oque));
}
