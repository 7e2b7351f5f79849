/*
 * Keeps one process-wide pair of replaceable functions and forwards each CF-e request to the
 * matching one, answering an empty map while that function is unset.
 */
#include "fiscal/ServicoCFeRemoto.h"

TServicoCFeRemoto& ServicoCFeRemoto()
{
    static TServicoCFeRemoto s;
    return s;
}

void RestaurarServicoCFeRemoto() { ServicoCFeRemoto() = TServicoCFeRemoto(); }

TRespostaCFeRemoto EnviarVendaCFeRemoto(const QString& xml)
{
    const auto& f = ServicoCFeRemoto().EnviarVenda;
    return f ? f(xml) : TRespostaCFeRemoto();
}

TRespostaCFeRemoto EnviarCancelamentoCFeRemoto(const QString& xml)
{
    const auto& f = ServicoCFeRemoto().EnviarCancelamento;
    return f ? f(xml) : TRespostaCFeRemoto();
}
