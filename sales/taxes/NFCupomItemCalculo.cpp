/*
 * Works out the amounts of one invoice item: promotion, line total, taxes and the split of the
 * interstate rate difference. The functions keep no state and depend only on their arguments.
 * Tributos is the centre: it picks the rules by company regime, gets its values from the small
 * base and percentage functions, and asks SemSubstituicao and SemIcmsProprio which taxes the CST
 * allows. Rates are percentages, so 18 means 18%.
 */
#include "sales/taxes/NFCupomItemCalculo.h"

#include <QStringList>

namespace NFCupomItemCalculo {

namespace {

const Money kCem(100);

Money R2(Money v) { return v.roundedHalfUp(2); }

}  // namespace

// With a type other than P, taxa is the promotional price itself and the discount is the
// difference to it. With como D the earlier discount and surcharge are dropped; otherwise a
// percentage applies to the already discounted price. For price 100, earlier discount 10 and rate
// 5, D gives 5 and the other case 10 + 4.50 = 14.50.
TDescAcresc AplicaPromocao(const QString& como, const QString& tipo, Money taxa, Money preco, TDescAcresc atual)
{
    const bool percentual = tipo.trimmed().toUpper() == QLatin1String("P");
    TDescAcresc r = atual;
    if (como.trimmed().toUpper() == QLatin1String("D")) {
        r.acrescimo = Money();
        r.desconto = percentual ? preco.mul(taxa).div(kCem) : preco - taxa;
    } else {
        r.desconto = percentual ? atual.desconto + (preco - atual.desconto).mul(taxa).div(kCem) : preco - taxa;
    }
    return r;
}

Money TotalItem(Money quantidade, Money preco, Money desconto, Money acrescimo)
{
    return quantidade.mul(preco - desconto + acrescimo);
}

// Turns a typed total into a discount or surcharge per unit: 3 at 10.00 with total 27.00 gives a
// discount of 1.00. A zero quantity returns before the division.
TDescAcresc DoTotalDigitado(Money quantidade, Money preco, Money total)
{
    const Money bruto = quantidade.mul(preco);
    TDescAcresc r;
    if (quantidade.isZero()) return r;
    if (total < bruto) r.desconto = (bruto - total).div(quantidade);
    else if (total > bruto) r.acrescimo = (total - bruto).div(quantidade);
    return r;
}

TLinhaItem LinhaDoItem(Money quantidade, Money preco, Money desconto, Money acrescimo,
                       const std::optional<TTotalDigitado>& digitado)
{
    // The typed total holds only while all four values are the ones it was typed for. It is used
    // directly because the unit discount may not multiply back: 3 at 10.00 typed as 29.00 needs
    // 0.333... per unit, while the line discount is exactly 1.00.
    const bool vale = digitado && digitado->quantidade == quantidade && digitado->preco == preco
                      && digitado->desconto == desconto && digitado->acrescimo == acrescimo;
    if (!vale) return {TotalItem(quantidade, preco, desconto, acrescimo), quantidade.mul(desconto), quantidade.mul(acrescimo)};
    const Money bruto = quantidade.mul(preco);
    TLinhaItem l{digitado->total, Money(), Money()};
    if (digitado->total < bruto) l.desconto = bruto - digitado->total;
    else l.acrescimo = digitado->total - bruto;
    return l;
}

Money PercentualDe(Money base, Money taxa) { return R2(base.mul(taxa).div(kCem)); }

Money BaseReduzida(Money cheia, Money reducao)
{
    if (reducao > Money()) return R2(cheia.mul(kCem - reducao).div(kCem));
    return cheia;
}

Money BaseICMSST(Money cheia, Money mva) { return R2(cheia.mul(kCem + mva).div(kCem)); }

// For base 140, rate 18 and own ICMS 18.00 the result is 25.20 - 18.00 = 7.20. A negative
// difference becomes zero.
Money ValorICMSST(Money baseST, Money aliquotaST, Money valorICMS)
{
    if (!(aliquotaST > Money())) return Money();
    const Money v = R2(baseST.mul(aliquotaST).div(kCem)) - valorICMS;
    return v > Money() ? v : Money();
}

Money BaseICMS(Money total, Money aliquota, Money reducao)
{
    if (aliquota > Money() || reducao > Money()) return R2(BaseReduzida(total, reducao));
    return Money();
}

TTributosItem Tributos(const TEntradaTributos& e)
{
    TTributosItem t;
    const QString regime = e.regime.trimmed().toUpper();
    const bool simples = regime == QLatin1String("S") || regime == QLatin1String("P");
    // An unknown regime returns with definido not set.
    if (!simples && regime != QLatin1String("R")) return t;
    t.definido = true;
    t.pis = e.emitPIS;
    t.cofins = e.emitCOFINS;
    if (simples && e.clienteEstrangeiro) {
        t.cst = QStringLiteral("300");
        return t;
    }
    t.valorIPI = e.valorIPIPainel;
    t.taxaICMSST = e.taxaICMSSTPainel;
    t.valorPIS = PercentualDe(e.total, e.emitPIS);
    t.valorCOFINS = PercentualDe(e.total, e.emitCOFINS);
    // The ST is worked less the operation's own ICMS, which a situation without it then drops.
    const auto defineST = [&] {
        // Needs t.cst and t.valorICMS already filled, so each regime sets them before calling
        // defineST.
        t.semSubstituicao = SemSubstituicao(regime, t.cst);
        t.semIcmsProprio = !e.cfopSoCredito && SemIcmsProprio(regime, t.cst);
        if (t.taxaICMSST > Money() && !t.semSubstituicao) {
            t.baseICMSST = BaseICMSST(e.total, e.mvaST);
            t.valorICMSST = ValorICMSST(t.baseICMSST, t.taxaICMSST, t.valorICMS);
        }
        if (t.semIcmsProprio) t.valorICMS = Money();
    };
    if (regime == QLatin1String("S")) {
        t.cst = e.cstPainel;
        t.valorICMS = e.cfopSoCredito ? R2(e.total) : PercentualDe(e.total, e.aliquotaICMS);
        defineST();
        return t;
    }
    t.cst = regime == QLatin1String("P") ? QStringLiteral("900") : e.cstPainel;
    t.valorICMS = e.cfopSoCredito ? R2(e.base) : PercentualDe(e.base, e.aliquotaICMS);
    defineST();
    if (regime == QLatin1String("R") && !e.incidePisCofins) t.valorPIS = t.valorCOFINS = t.pis = t.cofins = Money();
    return t;
}

// Compares without the leading digit: for R, 060 is tested as 60. A code of unexpected length
// answers false.
bool SemIcmsProprio(const QString& regime, const QString& cst)
{
    const QString r = regime.trimmed().toUpper();
    const QString c = cst.trimmed();
    if (r == QLatin1String("R") && c.size() == 3) {
        static const QStringList situacoes{QStringLiteral("30"), QStringLiteral("40"), QStringLiteral("41"),
                                           QStringLiteral("50"), QStringLiteral("60")};
        return situacoes.contains(c.mid(1, 2));
    }
    if (r == QLatin1String("S") && c.size() == 4) return c.mid(1, 3) != QLatin1String("900");
    return false;
}

// Lists the codes that do carry ST and negates; regime P matches neither branch, so its ST is
// kept.
bool SemSubstituicao(const QString& regime, const QString& cst)
{
    const QString r = regime.trimmed().toUpper();
    const QString c = cst.trimmed();
    if (r == QLatin1String("R") && c.size() == 3) {
        static const QStringList comST{QStringLiteral("10"), QStringLiteral("30"), QStringLiteral("70"), QStringLiteral("90")};
        return !comST.contains(c.mid(1, 2));
    }
    if (r == QLatin1String("S") && c.size() == 4) {
        static const QStringList comST{QStringLiteral("201"), QStringLiteral("202"), QStringLiteral("203"), QStringLiteral("900")};
        return !comST.contains(c.mid(1, 3));
    }
    return false;
}

std::optional<Money> ParticipacaoDestino(int ano)
{
    if (ano < 2016) return std::nullopt;
    switch (ano) {
    case 2016: return Money(40);
    case 2017: return Money(60);
    case 2018: return Money(80);
    default: return Money(100);
    }
}

// For base 1000, rates 18 and 12 and share 40, the difference is 60, split into 24 and 36. Nothing
// is rounded here.
TValoresDifal ValoresDifal(Money base, Money aliquotaInterna, Money aliquotaInterestadual, Money participacao)
{
    const Money d = base.mul(aliquotaInterna - aliquotaInterestadual).div(kCem);
    return {participacao.mul(d).div(kCem), (kCem - participacao).mul(d).div(kCem)};
}

// 8471.30.12 becomes 84713012 and an empty code eight zeros; longer codes are not cut.
QString NCMOitoDigitos(const QString& ncm)
{
    QString t = ncm.trimmed();
    t.remove(QLatin1Char('.'));
    if (t.isEmpty()) t = QStringLiteral("0");
    return t.rightJustified(8, QLatin1Char('0'));
}

// Pads to the lengths SemIcmsProprio and SemSubstituicao test: 60 becomes 060 for R, 102 becomes
// 0102 otherwise.
QString CSTComZeros(const QString& cst, const QString& regimeEmpresa)
{
    QString t = cst.trimmed();
    if (t.isEmpty()) t = QStringLiteral("0");
    return t.rightJustified(regimeEmpresa.trimmed().toUpper() == QLatin1String("R") ? 3 : 4, QLatin1Char('0'));
}

}  // namespace NFCupomItemCalculo
