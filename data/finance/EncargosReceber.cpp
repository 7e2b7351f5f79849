/*
 * Works out the interest, fine, discount and other charges of a receivable, as amounts and as
 * percentages of its balance. DasDatas fills an Encargos from the two dates, the company's Regras
 * and what earlier payments charged, which CobradosDoLancamento reads; Total and DoPagamento then
 * give the sum due and a partial payment's share of the discount. Products are formed in 128-bit
 * integers and rounded once, after the division, so no floating point is involved.
 */
#include "data/finance/EncargosReceber.h"

#include "data/ConfiguracoesGerais.h"
#include "data/finance/LancamentosComum.h"
#include "data/uDMClient.h"

namespace encargosreceber_calc {

using Raw = __int128;

// num ÷ den rounded half away from zero.
Raw Divide(Raw num, Raw den)
{
    if (den == 0) return 0;
    // The sign moves to the numerator, since the rounding test below needs a positive divisor.
    if (den < 0) { num = -num; den = -den; }
    const Raw q = num / den, r = num % den;
    // Integer division drops the fraction, so 7 / 2 gives 3 and -7 / 2 gives -3; a remainder of
    // half or more moves them to 4 and -4.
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
    r.juros = ConfigGerais::Decimal(QStringLiteral("CONTA_RECEBER_JUROS"));
    r.multa = ConfigGerais::Decimal(QStringLiteral("CONTA_RECEBER_MULTA"));
    r.desconto = ConfigGerais::Decimal(QStringLiteral("CONTA_RECEBER_DESCONTO"));
    r.carencia = ConfigGerais::Inteiro(QStringLiteral("CONTA_RECEBER_DIA_CARRENCIA"));
    r.diasSeguranca = ConfigGerais::Inteiro(QStringLiteral("CONTA_RECEBER_SEG_DIAS_BAIXA"));
    return r;
}

// For 10 days, a balance of 200.00 and 3% a month: 10 × 3 × 200 ÷ 3000 = 2.00.
Money JurosProRata(int dias, Money saldo, Money taxaMensal)
{
    // dias × taxa × saldo ÷ (30 × 100), in hundredths.
    const Raw num = Raw(dias) * Raw(taxaMensal.raw()) * Raw(saldo.raw()) * 100;
    const Raw den = Raw(Money::Scale) * Money::Scale * 3000;
    return DeCentesimos(Divide(num, den));
}

// The percentage keeps Money's full precision instead of being cut to cents; 10.00 on a balance of
// 200.00 gives 5.
Money Taxa(Money valor, Money saldo)
{
    if (saldo.isZero()) return Money();
    return Money::fromRaw(static_cast<int64_t>(Divide(Raw(valor.raw()) * 100 * Money::Scale, Raw(saldo.raw()))));
}

Money ValorDaTaxa(Money saldo, Money taxa)
{
    const Raw num = Raw(saldo.raw()) * Raw(taxa.raw());
    const Raw den = Raw(Money::Scale) * Money::Scale;  // ÷ 100 for the percent, × 100 for hundredths
    return DeCentesimos(Divide(num, den));
}

// The balance must be set first: with a zero balance the rates become zero, and ValoresDasTaxas
// would then clear the amounts too.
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

// A partial payment earns only its share of the discount. With a balance of 100.00 and a discount
// of 10.00 the total is 90.00; paying 45.00 earns 5.00, and SaldoARestar leaves 95.00 - 45.00 =
// 50.00.
Encargos DoPagamento(const Encargos& e, Money valor)
{
    const Money total = Total(e);
    if (!(e.desconto > Money()) || !(total > Money()) || valor >= total) return e;
    Encargos p = e;
    const Money v = valor > Money() ? valor : Money();
    // desconto × valor ÷ total, in hundredths.
    p.desconto = DeCentesimos(Divide(Raw(e.desconto.raw()) * Raw(v.raw()) * 100, Raw(total.raw()) * Money::Scale));
    p.txDesconto = Taxa(p.desconto, p.saldo);
    return p;
}

Money SaldoARestar(const Encargos& e, Money valor) { return Total(DoPagamento(e, valor)) - valor; }

void DasDatas(Encargos& e, Variante v, const Regras& r, const QDate& vencimento, const QDate& pagamento)
{
    // Clears what an earlier calculation left, keeping only the balance and the charges already
    // collected.
    if (v == Variante::Lote) {
        const Money saldo = e.saldo;
        const Cobrados cobrados = e.cobrados;
        e = Encargos();
        e.saldo = saldo;
        e.cobrados = cobrados;
    }
    const qint64 diff = (vencimento.isValid() && pagamento.isValid()) ? vencimento.daysTo(pagamento) : 0;
    e.dias = static_cast<int>(diff < 0 ? -diff : diff);
    e.atraso = diff > 0;
    // Grace decides whether to charge, not how many days: with 5 grace days, day 5 costs nothing
    // and day 6 is charged for all 6.
    const bool alemDaCarencia = e.dias > r.carencia;
    // Interest and fine exist only for a payment late beyond the grace days; on any other
    // date none is left from an earlier date in the boxes.
    e.juros = e.multa = Money();
    if (e.atraso) {
        if (alemDaCarencia) {
            // Every day of delay once: from the due date, or from the last day an earlier
            // payment of this receivable charged; the fine once per receivable.
            const QDate desde =
                e.cobrados.jurosAte.isValid() && e.cobrados.jurosAte > vencimento ? e.cobrados.jurosAte : vencimento;
            // Due on 1 March, interest already charged to 6 March, paid on 11 March: 5 days are
            // charged, not 10.
            const qint64 diasJuros = desde.daysTo(pagamento);
            if (diasJuros > 0) e.juros = JurosProRata(static_cast<int>(diasJuros), e.saldo, r.juros);
            if (!e.cobrados.multa) e.multa = ValorDaTaxa(e.saldo, r.multa);
        }
        // Baixa keeps a positive discount but drops other charges and fees; the other variants
        // lose the discount when late.
        if (v == Variante::Baixa) {
            if (e.desconto <= Money()) e.desconto = Money();
            e.outros = e.honorarios = Money();
        } else {
            e.desconto = Money();
        }
    } else if (alemDaCarencia) {
        // An early payment beyond the grace days earns a discount by the same daily formula. One
        // already present is kept, except in NoLugar, which recalculates it.
        if (v == Variante::NoLugar || e.desconto <= Money()) e.desconto = JurosProRata(e.dias, e.saldo, r.desconto);
    }
    TaxasDosValores(e);
}

Cobrados CobradosDoLancamento(int idLancamento)
{
    Cobrados c;
    if (!DMClient2 || idLancamento == 0) return c;
    QVariantList linha;
    if (!lancamentos_comum::ConsultaLinha(
            *DMClient2,
            QStringLiteral("select max(case when VALOR_JUROS > 0 then DT_PAGAMENTO end), "
                           "count(case when VALOR_MULTA > 0 then 1 end) from LANCAMENTO_A_RECEBER_PG "
                           "where ID_LANCAMENTO_A_RECEBER = ? and ID_EMPRESA = ?"),
            {idLancamento, DMClient ? DMClient->idEmpresa_DM : 0}, QStringLiteral("Encargos já cobrados do Lançamento a Receber"),
            linha)
        || linha.size() < 2)
        return c;
    // The maximum is null when no payment carried interest; jurosAte then stays invalid and
    // DasDatas counts from the due date.
    if (!linha[0].isNull()) c.jurosAte = linha[0].toDate();
    c.multa = linha[1].toInt() > 0;
    return c;
}

bool ForaDosDiasDeSeguranca(const QDate& pagamento, const QDate& hoje, int diasSeguranca, int* dias)
{
    // Distance counts alike for past and future dates: with a limit of 3, a date 3 days away is
    // inside and 4 days is outside.
    const qint64 d = pagamento.daysTo(hoje);
    const int n = static_cast<int>(d < 0 ? -d : d);
    if (dias) *dias = n;
    return n > diasSeguranca;
}

}  // namespace EncargosReceber
