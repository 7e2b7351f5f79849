// The arithmetic of one receipt item as the item panel of the receipt form works it out:
// the promotion in force, a typed item total, the quantity discount, the ICMS base text,
// the tax fields by the company's regime and the DIFAL row. Plain values in and out, no
// widget and no database, so that the panel and its tests share one source.
#pragma once

#include <QString>
#include <optional>

#include "platform/Money.h"

namespace NFCupomItemCalculo {

// Discount and surcharge per unit of the panel.
struct TDescAcresc {
    Money desconto, acrescimo;
};

// The promotion in force on price `preco` (`como`: COMO_TRATAR_PROMO, "D" direct discount,
// anything else a bonus on top of the current discount; `tipo`: TIPO_APLICACAO_VLTX, "P"
// a percentage, anything else the promotional price; `taxa`: VALOR_TAXA_PROMO).
TDescAcresc AplicaPromocao(const QString& como, const QString& tipo, Money taxa, Money preco, TDescAcresc atual);

// Quantity x (price - discount + surcharge): the panel's item total.
Money TotalItem(Money quantidade, Money preco, Money desconto, Money acrescimo);

// A typed total against quantity x price: below it the difference per unit becomes the
// discount (surcharge 0), above it the surcharge (discount 0); equal, both 0. A zero
// quantity gives 0 for the per-unit value.
TDescAcresc DoTotalDigitado(Money quantidade, Money preco, Money total);

// A line total typed in the panel, with the panel's values it was typed over (the per-unit
// discount and surcharge as the panel shows them after it).
struct TTotalDigitado {
    Money quantidade, preco, desconto, acrescimo, total;
};

// What an item line stores: its total and the line's discount and surcharge.
struct TLinhaItem {
    Money total, desconto, acrescimo;
};

// The line of quantity, price and per-unit discount and surcharge. While the panel still
// shows the values a typed total gave (`digitado` with the same quantity, price, discount
// and surcharge), the total is the one typed and the line's discount or surcharge is what
// it lacks of, or has over, quantity x price (300 x 10,00 typed 2.900,00: 100,00 off,
// however the per-unit 0,3333 was shown); otherwise each is quantity x its unit value.
TLinhaItem LinhaDoItem(Money quantidade, Money preco, Money desconto, Money acrescimo,
                       const std::optional<TTotalDigitado>& digitado);

// R2 of percentage `taxa` of `base`.
Money PercentualDe(Money base, Money taxa);

// The ICMS base of a full base `cheia` with the reduction `reducao` % taken off it (the
// NF-e's pRedBC), rounded to cents: R 20 keeps 80 % of it. No reduction: the full base.
Money BaseReduzida(Money cheia, Money reducao);
// The ICMS-ST base: the full base with the added-value margin `mva` % on top, rounded to cents.
Money BaseICMSST(Money cheia, Money mva);
// The ICMS-ST value: base ST x the ST rate less the item's own ICMS, never below 0; 0 without
// an ST rate.
Money ValorICMSST(Money baseST, Money aliquotaST, Money valorICMS);

// The ICMS base B of a receipt item of total `total`, with ICMS rate `aliquota` and base
// reduction `reducao` %: the reduced base; 0 for an item with neither a rate nor a reduction.
Money BaseICMS(Money total, Money aliquota, Money reducao);

// The tax fields of an item by the company's regime ("S", "P" or "R").
struct TEntradaTributos {
    QString regime;
    bool clienteEstrangeiro = false;
    bool cfopSoCredito = false;       // CFOP_CREDITO_ATIVO_IMOB = "S"
    bool incidePisCofins = false;     // the CFOP's INCIDE_PIS_CONFIS = "S"
    Money total, base, aliquotaICMS;  // T, B, A
    QString cstPainel;
    Money valorIPIPainel, taxaICMSSTPainel;
    Money mvaST;                      // the added-value margin of the ICMS-ST (%)
    Money emitPIS, emitCOFINS;        // the company's PIS and COFINS rates
};
struct TTributosItem {
    bool definido = false;            // false: a regime this table does not know; fields unset
    QString cst;
    // The situation declares no ICMS of its own (SemIcmsProprio; a CFOP of credit only keeps
    // it) or no ICMS-ST (SemSubstituicao): the item keeps no such base, rate or value.
    bool semIcmsProprio = false, semSubstituicao = false;
    Money valorICMS, valorIPI, taxaICMSST, baseICMSST, valorICMSST, valorPIS, valorCOFINS, pis, cofins, valorISS;
};
// The ICMS-ST of an item with an ST rate is worked on its total with the margin, less the
// item's own ICMS (ValorICMSST). A situation without ICMS of its own or without ICMS-ST gives
// no such value.
TTributosItem Tributos(const TEntradaTributos& e);

// Whether an item of the issuer's regime (Emit_TipoRegime) with this CST declares no ICMS of its
// own in the NF-e: under the normal regime ("R") a three-digit CST (origin digit and situation)
// of situation 30, 40, 41, 50 or 60; under the simple regime ("S") a four-digit one (origin digit
// and CSOSN) of any CSOSN but 900.
bool SemIcmsProprio(const QString& regime, const QString& cst);
// Whether such an item declares no ICMS-ST in the NF-e: under the normal regime a situation
// other than 10, 30, 70 and 90; under the simple regime a CSOSN other than 201, 202, 203 and 900.
bool SemSubstituicao(const QString& regime, const QString& cst);

// The destination's share of the DIFAL by the year of the receipt: 2016 40, 2017 60, 2018
// 80, 2019 and later 100; none before 2016.
std::optional<Money> ParticipacaoDestino(int ano);

// The DIFAL amounts of base `base` between the destination's internal rate and the
// interstate rate, with the destination's share `participacao` (percent).
struct TValoresDifal {
    Money valorDestino, valorRemetente;
};
TValoresDifal ValoresDifal(Money base, Money aliquotaInterna, Money aliquotaInterestadual, Money participacao);

// The NCM without its dots, written as 8 digits with leading zeros ("0" when empty).
QString NCMOitoDigitos(const QString& ncm);
// The CST with leading zeros to 3 digits (regime "R") or 4 digits (any other).
QString CSTComZeros(const QString& cst, const QString& regimeEmpresa);

}  // namespace NFCupomItemCalculo
