// What the two client forms (the general one and the buffet edition's) share: the digits of
// a typed text, a document or CEP put in its stored form, the check of a CPF or CNPJ that
// lets the all-zero number through, and the lists their lookups read.
#pragma once

#include <QString>

#include "data/registrations/CadastrosComum.h"
#include "data/uDMClient.h"
#include "platform/ClientDataSet.h"
#include "platform/Exceptions.h"
#include "shell/util/uFuncoes.h"

namespace cliente_comum {

inline QString digitos(const QString& texto)
{
    QString d;
    for (QChar c : texto)
        if (c.isDigit()) d += c;
    return d;
}

// A document or CEP typed without its punctuation is stored in its usual form.
inline void normaliza(TField* f, int n, const QString& mascara)
{
    if (!f) return;
    const QString d = digitos(f->AsString());
    if (d.size() == n) f->SetAsString(cadastros_comum::AplicaMascara(d, mascara));
}

// True for an empty number, the all-zero number and a number whose check digits hold.
inline bool DocumentoValido(const QString& valor, bool cnpj)
{
    const QString d = digitos(valor);
    if (d.isEmpty() || d == QString(cnpj ? 14 : 11, QLatin1Char('0'))) return true;
    try {
        return cnpj ? ValidarCNPJ(valor) : ValidarCPF(valor);
    } catch (const EKorva&) {
        return false;
    }
}

// The lists the lookups of the forms read, made on first use in the main client data module.
inline TClientDataSet* lista(const QString& nome, const QString& sql) { return DMClient->AddDataSet(nome, sql); }

inline void reabre(TClientDataSet* ds)
{
    if (!ds) return;
    try {
        ds->Close();
        ds->Open();
    } catch (const EKorva& e) {
        TDMClientBase::MostraErroSQL(ds->Name(), e.message());
    }
}

}  // namespace cliente_comum
