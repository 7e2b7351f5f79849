/*
 * Works out the charges of a receivable from its balance, dates and the company's rules. DasDatas
 * decides which charges apply, gets the amounts from JurosProRata and ValorDaTaxa, and ends by
 * deriving the rates from them. TaxasDosValores and ValoresDasTaxas convert between amounts and
 * rates, both relative to saldo, which must be set first. Arithmetic runs on raw integers with a
 * single rounding at the end.
 */
#include "finance/EncargosReceber.h"

#include "data/ConfiguracoesGerais.h"

namespace encargosreceber_calc {

using Raw = __int128;

// num ÷ den rounded half away from zero.
Raw Divide(Raw num, Raw den)
{
    // A zero divisor yields 0 instead of a trap.
    if (den == 0) return 0;
    if (den < 0) { num = -num; den = -den; }
    const Raw q = num / den, r = num % den;
    // The sign comes from num because q may be 0: -1 / 2 gives q 0 and r -1, and must become -1.
    // Likewise 7 / 2 gives 4.
    if (2 * (r < 0 ? -r : r) >= den) return num < 0 ? q - 1 : q + 1;
    return q;
}

// A raw value at 2 decimals (hundredths) as Money.
Money DeCentesimos(Raw centesimos) { return Money::fromRaw(static_cast<int64_t>(centesimos * (Money::Scale / 100))); }

}  // namespace encargosreceber_calc

namespace EncargosReceber {

using encargosreceber_calc::DeCentesimos;
using encargosreceber_calc::Divide;
using encargosreceber_calc::Raw;

Regras Regras::DaEmpresa()
{
    Regras r;
    // juros and desconto are monthly percentages, prorated by day; multa is a flat percentage of
    // the balance.
    r.juros = ConfigGerais::Decimal(QStringLiteral("CONTA_RECEBER_JUROS"));
    r.multa = ConfigGerais::Decimal(QStringLiteral("CONTA_RECEBER_MULTA"));
    r.desconto = ConfigGerais::Decimal(QStringLiteral("CONTA_RECEBER_DESCONTO"));
    r.carencia = ConfigGerais::Inteiro(QStringLiteral("CONTA_RECEBER_DIA_CARRENCIA"));
    r.diasSeguranca = ConfigGerais::Inteiro(QStringLiteral("CONTA_RECEBER_SEG_DIAS_BAIXA"));
    return r;
}

// Fifteen days at 2% a month on 100.00 give 15 × 2 × 100 / 3000 = 1.00. Multiplying everything
// first needs the 128-bit Raw.
Money JurosProRata(int dias, Money saldo, Money taxaMensal)
{
    // dias × taxa × saldo ÷ (30 × 100), in hundredths.
    const Raw num = Raw(dias) * Raw(taxaMensal.raw()) * Raw(saldo.raw()) * 100;
    const Raw den = Raw(Money::Scale) * Money::Scale * 3000;
    return DeCentesimos(Divide(num, den));
}

Money Taxa(Money valor, Money saldo)
{
    // Without a balance no percentage exists, so the rate is zero.
    if (saldo.isZero()) return Money();
    return Money::fromRaw(static_cast<int64_t>(Divide(Raw(valor.raw()) * 100 * Money::Scale, Raw(saldo.raw()))));
}

Money ValorDaTaxa(Money saldo, Money taxa)
{
    const Raw num = Raw(saldo.raw()) * Raw(taxa.raw());
    const Raw den = Raw(Money::Scale) * Money::Scale;  // ÷ 100 for the percent, × 100 for hundredths
    return DeCentesimos(Divide(num, den));
}

void TaxasDosValores(Encargos& e)
{
    e.txJuros = Taxa(e.juros, e.saldo);
    e.txMulta = Taxa(e.multa, e.saldo);
    e.txOutros = Taxa(e.outros, e.saldo);
    e.txHonorarios = Taxa(e.honorarios, e.saldo);
    e.txDesconto = Taxa(e.desconto, e.saldo);
}

void ValoresDasTaxas(Encargos& e)
{
    e.juros = ValorDaTaxa(e.saldo, e.txJuros);
    e.multa = ValorDaTaxa(e.saldo, e.txMulta);
    e.outros = ValorDaTaxa(e.saldo, e.txOutros);
    e.honorarios = ValorDaTaxa(e.saldo, e.txHonorarios);
    e.desconto = ValorDaTaxa(e.saldo, e.txDesconto);
}

Money Total(const Encargos& e) { return e.saldo + e.juros + e.multa + e.outros + e.honorarios - e.desconto; }

void DasDatas(Encargos& e, Variante v, const Regras& r, const QDate& vencimento, const QDate& pagamento)
{
    if (v == Variante::Lote) {
        // A batch starts clean: only the balance survives, so charges left from an earlier
        // calculation cannot leak in.
        const Money saldo = e.saldo;
        e = Encargos();
        e.saldo = saldo;
    }
    const qint64 diff = (vencimento.isValid() && pagamento.isValid()) ? vencimento.daysTo(pagamento) : 0;
    e.dias = static_cast<int>(diff < 0 ? -diff : diff);
    e.atraso = diff > 0;
    // Grace is a threshold, not a deduction: with carencia 5, five days late adds nothing, while
    // six days are charged as six.
    const bool alemDaCarencia = e.dias > r.carencia;
    if (e.atraso) {
        if (alemDaCarencia) {
            e.juros = JurosProRata(e.dias, e.saldo, r.juros);
            e.multa = ValorDaTaxa(e.saldo, r.multa);
            if (v == Variante::Baixa) {
                // For Baixa a positive discount already entered survives lateness; the other
                // variants clear it.
                if (e.desconto <= Money()) e.desconto = Money();
                e.outros = e.honorarios = Money();
            } else {
                e.desconto = Money();
            }
        } else {
            if (v == Variante::Baixa) {
                e.outros = e.honorarios = Money();
                if (e.desconto <= Money()) e.desconto = Money();
            } else {
                e.desconto = Money();
            }
        }
    } else if (alemDaCarencia) {
        // Early payment earns a prorated discount; NoLugar recalculates it each time, the others
        // only when none is set.
        if (v == Variante::NoLugar || e.desconto <= Money()) e.desconto = JurosProRata(e.dias, e.saldo, r.desconto);
    }
    // Must come last. txJuros becomes the percentage for the whole period, not the monthly rate:
    // 1.00 on 100.00 gives 1.
    TaxasDosValores(e);
}

bool ForaDosDiasDeSeguranca(const QDate& pagamento, const QDate& hoje, int diasSeguranca, int* dias)
{
    // Distance counts both ways, past or future, and exactly diasSeguranca days is still inside.
    // An invalid date makes daysTo return 0.
    const qint64 d = pagamento.daysTo(hoje);
    const int n = static_cast<int>(d < 0 ? -d : d);
    if (dias) *dias = n;
    return n > diasSeguranca;
}

}  // namespace EncargosReceber
