#include "shell/ServicosDispositivos.h"

TServicosDispositivos& ServicosDispositivos()
{
    static TServicosDispositivos s;
    return s;
}
