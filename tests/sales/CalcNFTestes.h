// Small helpers shared by the tax model tests.
#pragma once

#include <QString>
#include "platform/Money.h"
#include "sales/taxes/UClsCalcNF.h"

// An amount written as text in the test tables ("12.0006").
inline Money M(const char* texto)
{
    bool ok = false;
    const Money m = Money::parse(QString::fromLatin1(texto), &ok);
    if (!ok)
        throw std::invalid_argument(texto);
    return m;
}

// A note with its issuer and recipient set: the first thing every caller does.
inline void PreparaNota(UClsCalcNF::TNotaFiscal& nota, UClsCalcNF::TCRT crt, const char* ufEmitente,
                        const char* ufDestinatario)
{
    nota.Inicializar();
    nota.EmitenteNF()->NomeRazaoSocial = QStringLiteral("Buffet Alegria Ltda");
    nota.EmitenteNF()->Estado = QString::fromLatin1(ufEmitente);
    nota.EmitenteNF()->CRT = crt;
    nota.DestinatarioNF()->NomeRazaoSocial = QStringLiteral("Maria da Silva");
    nota.DestinatarioNF()->Estado = QString::fromLatin1(ufDestinatario);
}
