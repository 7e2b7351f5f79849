// The arithmetic of one invoice item as "Gravar Item" works it out: the item total and the
// discount rate, the ICMS base, the item's tax columns by the issuer's regime, the IPI and
// import-tax values of the edits and the DIFAL row. Plain values in and out, so that the
// item tab and its tests share one source; the receipt's rounding and DIFAL routines are
// reused where the two documents agree.
#pragma once

#include <QDate>
#include <QString>
#include <optional>

#include "data/SqlFragment.h"
#include "platform/Money.h"
#include "sales/taxes/NFCupomItemCalculo.h"

namespace NotaFiscalItemCalculo {

// Q × (U − D): the item total of the edits.
Money TotalItem(Money quantidade, Money unitario, Money descontoUnitario);
// (Q × D) / (Q × U) × 100; 0 when Q × U is 0.
Money TaxaDesconto(Money quantidade, Money unitario, Money descontoUnitario);
// The unit discount of a stored item (VALOR_DESCONTO / QUANTIDADE); 0 for quantity 0.
Money DescontoUnitario(Money valorDesconto, Money quantidade);
// The IPI value of the edits: 0 for a rate ≤ 0; on top of the import tax when its rate is
// above 0.
Money ValorIPI(Money total, Money taxaIPI, Money taxaII, Money valorII);
// The import-tax value of rate `taxaII` on `total`.
Money ValorII(Money total, Money taxaII);
// U := T / Q + D from a typed total; nullopt when it cannot be worked out (Q 0).
std::optional<Money> UnitarioDoTotal(Money total, Money quantidade, Money descontoUnitario);

// The item's ICMS base B.
struct TEntradaBase {
    bool optanteSimples = false;  // the header's simple-national choice is "Sim"
    Money total, outros, aliquotaICMS, aliquotaST, reducao, valorIPI, valorII;  // T O A S R I II
    bool fornecedorExterior = false;
};
// The value of the operation the ICMS is levied on, before any reduction: T + O, plus the IPI
// and the import tax of an import.
Money BaseICMSCheia(const TEntradaBase& e);
// B: the full base with R % taken off it (rounded to cents); 0 for a supplier of the simple
// national regime. The ICMS-ST rate does not touch it.
Money BaseICMS(const TEntradaBase& e);
// The ICMS-ST base: the full base with the added-value margin `mva` % on top, rounded to cents.
Money BaseICMSST(const TEntradaBase& e, Money mva);
// The ICMS-ST value: base ST × S % less the item's own ICMS, never below 0.
Money ValorICMSST(Money baseST, Money aliquotaST, Money valorICMS);

// The columns of an item row "Gravar Item" writes.
struct TEntradaItem {
    Money quantidade, unitario, descontoUnitario, outros, total;  // Q U D O T
    Money aliquotaICMS, aliquotaST, reducao, taxaIPI, valorIPI;   // A S R, IPI rate, I
    Money baseII, valorII;                                        // the import-tax tab
    Money mvaST;                                                  // the added-value margin of ICMS-ST (%)
    Money precoCusto;                                             // the product's PRCUSTO
    QString cst, ncm, cfop;
    bool optanteSimples = false;
    bool fornecedorExterior = false;
    bool cfopAtivoImobilizado = false;  // the header CFOP's CFOP_CREDITO_ATIVO_IMOB = "S"
    bool incidePisCofins = false;       // the CFOP's INCIDE_PIS_CONFIS = "S"
    bool complementoICMS = false;       // finality 2, complement type 2
    QString regime;                     // the issuer's Emit_TipoRegime
    Money emitPIS, emitCOFINS;
};
struct TItemNota {
    Money valorUnitario, precoCusto, valorTotal, quantidade, taxaDesconto, valorDesconto, taxaAcrescimo,
            valorAcrescimo, valorOutro, baseImpostoImport, valorImpostoImport, baseICMS, taxaICMS, valorICMS,
            taxaIPI, valorIPI, taxaICMSST, valorICMSST, redBaseCalcICMS, valorPIS, valorCOFINS, taxaPIS,
            taxaCOFINS, valorISS, baseICMSST, mvaST;
    QString cfop, cst, ncm;
    Money base;  // B, which the DIFAL row takes
};
TItemNota CalculaItem(const TEntradaItem& e);
// The situations without ICMS of their own or without ICMS-ST: the tax model's, which the
// receipt's items follow too.
using NFCupomItemCalculo::SemIcmsProprio;
using NFCupomItemCalculo::SemSubstituicao;

// The DIFAL row of an item of base `base`; the FCP rate is empty when the NCM has none for
// the destination, the rates of origin and destination empty when no row pairs them.
struct TEntradaDifal {
    Money base;
    std::optional<Money> aliquotaFCP;
    Money aliquotaInterna, aliquotaInterestadual;
    QDate emissao;
};
struct TDifalItem {
    Money aliquotaFCP, valorFCP, aliquotaDest, aliquotaInter, base, valorDest, valorRemet;
    std::optional<Money> participacao;  // empty before 2016
};
TDifalItem CalculaDifal(const TEntradaDifal& e);

// The condition of the product lookup (appended to the product query): the company's stock
// and the bar code; on an incoming note whose item CFOP is not the return CFOP, also the
// note's supplier among the product's suppliers. Every value bound.
SqlFragment CondicaoProduto(int idEmpresa, const QString& codigoBarra, bool notaEntrada, const QString& cfopItem,
                            const QString& cfopDevolucao, int idFornecedor);
// True when the supplier restriction applies (incoming note, item CFOP other than the return one).
bool RestringeFornecedor(bool notaEntrada, const QString& cfopItem, const QString& cfopDevolucao);

// The stock warning of an outgoing note (none for header CFOP "6.912" or "5.914"): stock
// `estoque` that quantity `quantidade` takes to zero or below, or that is zero or below already.
std::optional<QString> AvisoEstoque(bool notaSaida, const QString& cfopCabecalho, const QString& codigoBarra,
                                    Money estoque, Money quantidade);

}  // namespace NotaFiscalItemCalculo
