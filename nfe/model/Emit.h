// The issuer of an NF-e: who emitted the document and where. Part of the document model
// (DocumentoNFe.h); the XML reader fills it, the imports of clients and suppliers read it.
// Header-only, so that the data layer can read an issuer without depending on the model's
// libraries.
#pragma once

#include <QString>

#include "nfe/model/Conversao.h"
#include "nfe/model/Modelo.h"

// The eleven properties of an address of the issuer or of the recipient (TenderDest).
#define NFE_ENDERECO(F)                                                                                              \
    F(QString, xLgr)    /* street */                                                                                 \
    F(QString, nro)     /* number */                                                                                 \
    F(QString, xCpl)    /* complement */                                                                             \
    F(QString, xBairro) /* district */                                                                               \
    F(int, cMun)        /* IBGE code of the municipality */                                                          \
    F(QString, xMun)                                                                                                 \
    F(QString, UF)      /* state abbreviation */                                                                     \
    F(int, CEP)         /* postal code as a number (a leading zero is lost) */                                       \
    F(int, cPais)                                                                                                    \
    F(QString, xPais)                                                                                                \
    F(QString, fone)

// The issuer's address. A new TNFe sets its country to "BRASIL", 1058.
struct TenderEmit : TPersistent {
    NFE_CAMPOS(TenderEmit, NFE_ENDERECO);
};

#define NFE_TEmit(F)                                                                                                 \
    F(QString, CNPJCPF) /* digits only: 11 for a person, 14 for a company */                                         \
    F(QString, xNome)   /* name */                                                                                   \
    F(QString, xFant)   /* trade name */                                                                             \
    F(TenderEmit, EnderEmit)                                                                                         \
    F(QString, IE)                                                                                                   \
    F(QString, IEST)                                                                                                 \
    F(QString, IM)                                                                                                   \
    F(QString, CNAE)                                                                                                 \
    F(TfisCRT, CRT)

// The issuer record.
struct TEmit : TPersistent {
    NFE_CAMPOS(TEmit, NFE_TEmit);
    TEmit() { CRT = crtRegimeNormal; }
};

inline NFE_ASSIGN(TenderEmit)
inline NFE_ASSIGN(TEmit)
