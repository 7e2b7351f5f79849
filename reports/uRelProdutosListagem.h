// The product lists:
//   - RLReport (landscape) "Listagem de Produtos - Detalhada" over dsRel (cdsRelProdutos) with
//     brand, sector, sub-sector, commission, the three prices and the markup; its summary counts
//     the lines and averages xMarkup;
//   - RLReportSimples: bar code, description, reference and prices under the title
//     RLTituloSimples, with the hidden line RLEmpresa (the representatives' price list hides the
//     cost and purchase columns RLPrCusto / RLDBTextPrCusto and RLPrCompra / RLDBTextPrCompra);
//   - RLReportVIP: the VIP price list (sale price, VIP discount and price) under RLLabel44 with
//     the hidden line RLLabel52;
//   - RLListagemSaldo: the same columns over the consigned items summed per product
//     (dsResumoConsignadoVendedor, cdsVendedorConsigRelAgrupado), titled rlTituloConsig and
//     rlTextoConsig by the salesperson form;
//   - RLReportCadConsulta (landscape): the product registration's list (dsRelCadProduto).
#pragma once

#include "formparts/uFormBaseRelatorio.h"

class TfRelProdutosListagem : public TfFormBaseRelatorio {
    Q_OBJECT
public:
    explicit TfRelProdutosListagem(QObject* owner = nullptr);
    TRLDataSource dsRelCadProduto{QStringLiteral("dsRelCadProduto")};
    TRLDataSource dsResumoConsignadoVendedor{QStringLiteral("dsResumoConsignadoVendedor")};
    TRLDataSource* Fonte(const QString& name) override
    {
        for (TRLDataSource* s : {&dsRelCadProduto, &dsResumoConsignadoVendedor})
            if (s->Name().compare(name, Qt::CaseInsensitive) == 0) return s;
        return TfFormBaseRelatorio::Fonte(name);
    }
    Report& RLReportSimples() { return Layout(QStringLiteral("RLReportSimples")); }
    Report& RLReportVIP() { return Layout(QStringLiteral("RLReportVIP")); }
};
