/*
 * Keeps one shared factory slot, created on first use, and builds components through it on
 * request.
 */
#include "platform/IntegradorFiscal.h"

std::function<std::unique_ptr<IIntegradorFiscal>()>& FabricaIntegradorFiscal()
{
    static std::function<std::unique_ptr<IIntegradorFiscal>()> f;
    return f;
}

std::unique_ptr<IIntegradorFiscal> NovoIntegradorFiscal()
{
    auto& f = FabricaIntegradorFiscal();
    return f ? f() : nullptr;
}
