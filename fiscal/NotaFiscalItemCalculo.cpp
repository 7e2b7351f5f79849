/*
 * Works out the amounts of one invoice item from plain values, with no database access and no
 * state kept between calls. The edit helpers turn quantity, price and discount into totals and
 * back. CalculaItem takes the ICMS base from BaseICMS, fills a provisional row, hands the same
 * inputs to NFCupomItemCalculo::Tributos and lets the regime's answer replace part of that row.
 * CalculaDifal is a separate step on a base the caller passes in. The last functions build the
 * product lookup condition and the stock warning.
 */
#include "fiscal/NotaFiscalItemCalculo.h"

#include "sales/taxes/NFCupomItemCalculo.h"

namespace NotaFiscalItemCalculo {
namespace {
const Money kCem(100);
Money R2(Money v) { return v.roundedHalfUp(2); }
}  // namespace

Money TotalItem(Money quantidade, Money unitario, Money descontoUnitario)
{
    return quantidade.mul(unitario - descontoUnitario);
}

// With Q 2, U 50 and D 5 the gross is 100 and the discount 10, so the rate is 10. The gross is
// tested first because it is the divisor.
Money TaxaDesconto(Money quantidade, Money unitario, Money descontoUnitario)
{
    const Money bruto = quantidade.mul(unitario);
    if (bruto.isZero()) return Money();
    return quantidade.mul(descontoUnitario).div(bruto).mul(kCem);
}

Money DescontoUnitario(Money valorDesconto, Money quantidade)
{
    if (quantidade.isZero()) return Money();
    return valorDesconto.div(quantidade);
}

// Total 100, import tax 20 and IPI 10 % give 12; with an import rate of 0 the same item gives 10.
// The result is not rounded here, unlike ValorII.
Money ValorIPI(Money total, Money taxaIPI, Money taxaII, Money valorII)
{
    if (taxaIPI <= Money()) return Money();
    const Money base = taxaII > Money() ? total + valorII : total;
    return base.mul(taxaIPI).div(kCem);
}

Money ValorII(Money total, Money taxaII) { return R2(taxaII.div(kCem).mul(total)); }

// The inverse of TotalItem: T 90, Q 10 and D 1 give U 10, and 10 × (10 − 1) is 90 again. The
// discount has to be added back, since the typed total is already net of it.
std::optional<Money> UnitarioDoTotal(Money total, Money quantidade, Money descontoUnitario)
{
    if (quantidade.isZero()) return std::nullopt;
    return total.div(quantidade) + descontoUnitario;
}

Money BaseICMSCheia(const TEntradaBase& e)
{
    Money b = e.total + e.outros;
    if (e.fornecedorExterior) b = b + e.valorIPI + e.valorII;
    return b;
}

Money BaseICMS(const TEntradaBase& e)
{
    if (e.optanteSimples) return Money();
    const Money cheia = BaseICMSCheia(e);
    return NFCupomItemCalculo::BaseReduzida(cheia, e.reducao);
}

// Starts from the full base, so neither the reduction nor the simple-national zero of BaseICMS
// reaches the ICMS-ST base.
Money BaseICMSST(const TEntradaBase& e, Money mva) { return NFCupomItemCalculo::BaseICMSST(BaseICMSCheia(e), mva); }

Money ValorICMSST(Money baseST, Money aliquotaST, Money valorICMS)
{
    return NFCupomItemCalculo::ValorICMSST(baseST, aliquotaST, valorICMS);
}

// The order of the steps matters: base, provisional values, regime values, ICMS-ST again, and last
// the clearing of columns the tax situation does not declare. A step moved up would be
// overwritten, or would read an ICMS value that is not yet final.
TItemNota CalculaItem(const TEntradaItem& e)
{
    TItemNota r;
    if (e.cfopAtivoImobilizado) {
        r.valorUnitario = Money();
        r.precoCusto = Money::fromRaw(100);  // 0.01
        r.valorTotal = Money();
    } else if (e.complementoICMS) {
        r.valorUnitario = r.precoCusto = r.valorTotal = Money();
    } else {
        r.valorUnitario = e.unitario;
        r.precoCusto = e.precoCusto;
        r.valorTotal = R2(e.total);
    }
    // Tested apart from the branches above, so a complement has quantity 0 even when the
    // fixed-asset branch set its prices.
    r.quantidade = e.complementoICMS ? Money() : e.quantidade;
    // Uses the quantities and prices typed, not the row's, which may just have been set to zero.
    r.taxaDesconto = TaxaDesconto(e.quantidade, e.unitario, e.descontoUnitario);
    if (e.fornecedorExterior) {
        r.baseImpostoImport = e.baseII;
        r.valorImpostoImport = e.valorII;
    }
    r.valorDesconto = e.quantidade.mul(e.descontoUnitario);
    r.valorOutro = R2(e.outros);

    TEntradaBase eb;
    eb.optanteSimples = e.optanteSimples;
    eb.total = e.total;
    eb.outros = e.outros;
    eb.aliquotaICMS = e.aliquotaICMS;
    eb.aliquotaST = e.aliquotaST;
    eb.reducao = e.reducao;
    eb.valorIPI = e.valorIPI;
    eb.valorII = e.valorII;
    eb.fornecedorExterior = e.fornecedorExterior;
    const Money b = BaseICMS(eb);
    // Kept apart from baseICMS, which may stay zero or be cleared below; the DIFAL still needs
    // this base then.
    r.base = b;

    const QString cst = e.cst.trimmed();
    const bool cst050 = cst == QLatin1String("050");
    if (e.aliquotaICMS > Money() && !cst050 && !e.cfopAtivoImobilizado) {
        r.baseICMS = b;
        r.taxaICMS = e.aliquotaICMS;
    }
    // For a fixed-asset CFOP the value is the whole base, not a rate of it, while the base and
    // rate columns stay at zero.
    r.valorICMS = e.cfopAtivoImobilizado ? b : e.aliquotaICMS.mul(b).div(kCem);
    r.taxaIPI = e.taxaIPI;
    r.valorIPI = e.valorIPI;
    r.taxaICMSST = e.aliquotaST;
    // The ICMS-ST of the item: on the full base with the margin, less the item's own ICMS.
    const Money baseST = e.aliquotaST > Money() ? BaseICMSST(eb, e.mvaST) : Money();
    // Reads the rate and the own ICMS from the row at the time of the call, so it must run again
    // whenever either changes. Base ST 140 at 18 % is 25.20; less an own ICMS of 18 that leaves
    // 7.20.
    const auto defineST = [&] {
        const bool temST = r.taxaICMSST > Money();
        r.baseICMSST = temST ? baseST : Money();
        r.mvaST = temST ? e.mvaST : Money();
        r.valorICMSST = ValorICMSST(r.baseICMSST, r.taxaICMSST, r.valorICMS);
    };
    defineST();
    r.cfop = e.cfop;
    r.cst = e.cst;
    r.ncm = e.ncm;
    r.redBaseCalcICMS = e.reducao;

    // The regime table: the receipt's rules, except that the simple regime's ICMS of a
    // domestic note is worked on the base and CST "050" carries none.
    NFCupomItemCalculo::TEntradaTributos t;
    t.regime = e.regime;
    t.clienteEstrangeiro = e.fornecedorExterior;
    t.cfopSoCredito = e.cfopAtivoImobilizado;
    t.incidePisCofins = e.incidePisCofins;
    t.total = e.total;
    t.base = b;
    t.aliquotaICMS = e.aliquotaICMS;
    t.cstPainel = e.cst;
    t.valorIPIPainel = e.valorIPI;
    t.taxaICMSSTPainel = e.aliquotaST;
    t.mvaST = e.mvaST;
    t.emitPIS = e.emitPIS;
    t.emitCOFINS = e.emitCOFINS;
    const NFCupomItemCalculo::TTributosItem tr = NFCupomItemCalculo::Tributos(t);
    if (!tr.definido) return r;  // an unknown regime keeps the values above
    const QString regime = e.regime.trimmed().toUpper();
    // An import under a regime other than "R" keeps the ICMS value of the regime table; otherwise
    // the value is worked out again below.
    const bool importSimples = regime != QLatin1String("R") && e.fornecedorExterior;
    r.cst = tr.cst;
    r.valorICMS = tr.valorICMS;
    // The "050" test looks at the situation typed, not at the one the regime table has just put in
    // the row. Base 1000 at 18 % gives 180.00; a fixed-asset CFOP takes the rounded item total.
    if (regime == QLatin1String("S") && !importSimples)
        r.valorICMS = cst050 ? Money() : e.cfopAtivoImobilizado ? R2(e.total) : R2(e.aliquotaICMS.mul(b).div(kCem));
    else if (!importSimples)
        r.valorICMS = e.cfopAtivoImobilizado ? R2(e.total) : R2(e.aliquotaICMS.mul(b).div(kCem));
    r.valorIPI = tr.valorIPI;
    r.taxaICMSST = tr.taxaICMSST;
    // Has to come after the final ICMS value and before the clearing below: an own ICMS that is
    // then cleared has still been deducted from the ICMS-ST.
    defineST();
    // A situation with no ICMS of its own (whatever the origin digit) declares no ICMS base,
    // rate or value in the NF-e: the item keeps none, so that the note's ICMS totals are what
    // its items declare.
    if (!e.cfopAtivoImobilizado && SemIcmsProprio(regime, r.cst))
        r.baseICMS = r.taxaICMS = r.valorICMS = Money();
    // Likewise a situation without ICMS-ST declares no ST group: no ST base, margin or value,
    // which the note would otherwise total and charge.
    if (SemSubstituicao(regime, r.cst)) r.baseICMSST = r.mvaST = r.valorICMSST = Money();
    r.valorPIS = tr.valorPIS;
    r.valorCOFINS = tr.valorCOFINS;
    r.taxaPIS = importSimples ? Money() : tr.pis;
    r.taxaCOFINS = importSimples ? Money() : tr.cofins;
    r.valorISS = Money();
    return r;
}

// Without an FCP rate both FCP amounts stay zero; a rate of 2 on base 1000 gives 20. Without a
// share for the issue year the base and rates are still returned, but the destination and origin
// values stay zero.
TDifalItem CalculaDifal(const TEntradaDifal& e)
{
    TDifalItem d;
    if (e.aliquotaFCP) {
        d.aliquotaFCP = *e.aliquotaFCP;
        d.valorFCP = e.aliquotaFCP->div(kCem).mul(e.base);
    }
    d.aliquotaDest = e.aliquotaInterna;
    d.aliquotaInter = e.aliquotaInterestadual;
    d.base = e.base;
    d.participacao = NFCupomItemCalculo::ParticipacaoDestino(e.emissao.year());
    if (d.participacao) {
        const auto v = NFCupomItemCalculo::ValoresDifal(e.base, e.aliquotaInterna, e.aliquotaInterestadual,
                                                       *d.participacao);
        d.valorDest = v.valorDestino;
        d.valorRemet = v.valorRemetente;
    }
    return d;
}

bool RestringeFornecedor(bool notaEntrada, const QString& cfopItem, const QString& cfopDevolucao)
{
    return notaEntrada && cfopItem.trimmed() != cfopDevolucao.trimmed();
}

// The text starts with "and", so the query it is appended to must already have a condition and the
// aliases PE and P, plus PF when the supplier is restricted. Values are added in the order of
// their placeholders.
SqlFragment CondicaoProduto(int idEmpresa, const QString& codigoBarra, bool notaEntrada, const QString& cfopItem,
                            const QString& cfopDevolucao, int idFornecedor)
{
    SqlFragment f(QStringLiteral(" and PE.ID_EMPRESA = ? and P.CODBAR = ?"), {idEmpresa, codigoBarra.trimmed()});
    if (RestringeFornecedor(notaEntrada, cfopItem, cfopDevolucao)) {
        f.sql += QStringLiteral(" and PF.ID_FORNECEDOR = ?");
        f.values << idFornecedor;
    }
    return f;
}

std::optional<QString> AvisoEstoque(bool notaSaida, const QString& cfopCabecalho, const QString& codigoBarra,
                                    Money estoque, Money quantidade)
{
    const QString cfop = cfopCabecalho.trimmed();
    if (!notaSaida || cfop == QLatin1String("6.912") || cfop == QLatin1String("5.914")) return std::nullopt;
    const QString inicio = QStringLiteral("AVISO - ESTOQUE DO PRODUTO BARRA:(") + codigoBarra;
    const QString fim = QStringLiteral(" !!! Estoque(") + estoque.toPlainString() + QStringLiteral(")");
    // Stock 5 and quantity 5 leave 0 and warn; quantity 4 leaves 1 and does not. Stock that is
    // already 0 gets the second text instead.
    if (estoque > Money() && estoque - quantidade <= Money()) return inicio + QStringLiteral(") VAI FICAR MENOR QUE ZERO") + fim;
    if (estoque <= Money()) return inicio + QStringLiteral(") É MENOR QUE ZERO") + fim;
    return std::nullopt;
}

}  // namespace NotaFiscalItemCalculo
