// A DANFE form (portrait or landscape) owned by a report printer, on a note of its own with
// the given number of items, layout 4.00.
#pragma once

#include <memory>

#include "nfe/transmission/danfe/ZUZuNFeDANFeRLClass.h"
#include "tests/nfe/transmission/danfe/NotaDanfe.h"

template <class TFormulario>
struct FormularioDanfe {
    REVAzAZaDANFeRL danfe;
    TNFe nota;
    std::unique_ptr<TFormulario> f;
    explicit FormularioDanfe(int itens = 1)
    {
        PreencherNota(nota, itens);
        nota.infNFe.SetVersao(4.0);
        f = std::make_unique<TFormulario>(&danfe);
        f->FNFe = &nota;
    }
    ReportDocument Gerar() { return f->Gerar(); }
};
