// A DANFE form (portrait or landscape) owned by a report printer, on a note of its own with
// the given number of items, layout 4.00; and the PDF of such a note through a layout.
#pragma once

#include <functional>
#include <memory>

#include "nfe/transmission/ZUZuNFe.h"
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

// A note of the component with three items, layout 4.00, saved as `arquivo` by the layout's
// SavePDF with the parameters of a report printer set by `ajuste`; the file's path.
template <class TFormulario>
QString PdfDanfe(const QString& arquivo, const std::function<void(REVAzAZaDANFeRL&)>& ajuste = {})
{
    REVAzAZa nfe;
    REVAzAZaDANFeRL danfe;
    danfe.SetZUZuNFe(&nfe);
    if (ajuste)
        ajuste(danfe);
    TNFe& n = nfe.NotasFiscais().Add().NFe;
    PreencherNota(n, 3);
    n.infNFe.SetVersao(4.0);
    TDANFeRLParametros p = danfe.Parametros(&n);
    p.Arquivo = arquivo;
    TFormulario::SavePDF(p);
    return p.Arquivo;
}
