#include "data/finance/EncargosReceber.h"

#include "data/ConfiguracoesGerais.h"
#include "data/finance/LancamentosComum.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "platform/DialogService.h"

#include <QSqlError>
#include <QSqlQuery>

namespace encargosreceber_calc {

using Raw = __int128;

// num ÷ den rounded half away from zero.
Raw Divide(Raw num, Raw den)
{
    if (den == 0) return 0;
    if (den < 0) { num = -num; den = -den; }
    const Raw q = num / den, r = num % den;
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

Money JurosProRata(int dias, Money saldo, Money taxaMensal)
{
    // dias × taxa × saldo ÷ (30 × 100), in hundredths.
    const Raw num = Raw(dias) * Raw(taxaMensal.raw()) * Raw(saldo.raw()) * 100;
    const Raw den = Raw(Money::Scale) * Money::Scale * 3000;
    return DeCentesimos(Divide(num, den));
}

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
            const qint64 diasJuros = desde.daysTo(pagamento);
            if (diasJuros > 0)
                e.juros = JurosProRata(static_cast<int>(diasJuros),
                                       e.saldo + e.cobrados.jurosPendentes + e.cobrados.multaPendente, r.juros);
            if (!e.cobrados.multa) e.multa = ValorDaTaxa(e.saldo, r.multa);
        }
        if (v == Variante::Baixa) {
            if (e.desconto <= Money()) e.desconto = Money();
            e.outros = e.honorarios = Money();
        } else {
            e.desconto = Money();
        }
    } else if (alemDaCarencia) {
        if (v == Variante::NoLugar || e.desconto <= Money()) e.desconto = JurosProRata(e.dias, e.saldo, r.desconto);
    }
    // What earlier payments left uncharged is owed on any date.
    e.juros += e.cobrados.jurosPendentes;
    e.multa += e.cobrados.multaPendente;
    TaxasDosValores(e);
}

Cobrados CobradosDosPagamentos(Money valor, const QDate& vencimento, const std::vector<PagamentoFeito>& pagamentos,
                               const Regras& r)
{
    Cobrados c;
    Money saldo = valor;  // the balance as stored: the value, what was charged, less what was paid
    for (const PagamentoFeito& p : pagamentos) {
        // The balance this payment found is the stored one with what is still owed.
        const Money devido = saldo + c.jurosPendentes + c.multaPendente;
        Money juros, multa;
        const qint64 atraso = vencimento.isValid() && p.data.isValid() ? vencimento.daysTo(p.data) : 0;
        if (atraso > r.carencia) {
            const QDate desde = c.jurosAte.isValid() && c.jurosAte > vencimento ? c.jurosAte : vencimento;
            const qint64 dias = desde.daysTo(p.data);
            if (dias > 0) {
                juros = JurosProRata(static_cast<int>(dias), devido, r.juros);
                c.jurosAte = p.data;
            }
            if (!c.multa) {
                multa = ValorDaTaxa(devido, r.multa);
                c.multa = true;
            }
        }
        if (p.juros > Money() && (!c.jurosAte.isValid() || p.data > c.jurosAte)) c.jurosAte = p.data;
        if (p.multa > Money()) c.multa = true;
        // What the payment charged pays what was owed first; charged beyond it is its own.
        c.jurosPendentes = c.jurosPendentes + juros - p.juros;
        if (c.jurosPendentes < Money()) c.jurosPendentes = Money();
        c.multaPendente = c.multaPendente + multa - p.multa;
        if (c.multaPendente < Money()) c.multaPendente = Money();
        saldo = saldo + p.juros + p.multa + p.outros + p.honorarios - p.desconto - p.valor;
    }
    return c;
}

Cobrados CobradosDoLancamento(int idLancamento)
{
    if (!DMClient2 || idLancamento == 0) return Cobrados();
    const int empresa = DMClient ? DMClient->idEmpresa_DM : 0;
    const QString rotulo = QStringLiteral("Encargos já cobrados do Lançamento a Receber");
    QVariantList lanc;
    if (!lancamentos_comum::ConsultaLinha(
            *DMClient2,
            QStringLiteral("select cast(VALOR as varchar(30)), DT_VENCIMENTO from LANCAMENTO_A_RECEBER "
                           "where ID = ? and ID_EMPRESA = ?"),
            {idLancamento, empresa}, rotulo, lanc)
        || lanc.size() < 2)
        return Cobrados();
    auto dinheiro = [](const QVariant& v) { return v.isNull() ? Money() : Money::fromSqlText(v.toString()); };
    std::vector<PagamentoFeito> pagamentos;
    QSqlQuery q(DMClient2->Server()->Conexao());
    q.prepare(QStringLiteral(
        "select DT_PAGAMENTO, cast(VALOR as varchar(30)), cast(VALOR_JUROS as varchar(30)), "
        "cast(VALOR_MULTA as varchar(30)), cast(VALOR_OUTROS as varchar(30)), cast(VALOR_HONORARIOS as varchar(30)), "
        "cast(VALOR_DESCONTO as varchar(30)) from LANCAMENTO_A_RECEBER_PG "
        "where ID_LANCAMENTO_A_RECEBER = ? and ID_EMPRESA = ? order by DT_PAGAMENTO, PARCELA_PG, ID"));
    q.addBindValue(idLancamento);
    q.addBindValue(empresa);
    if (!q.exec()) {
        ShowMessage(QStringLiteral("Atenção...\n") + rotulo + QStringLiteral("\n") + q.lastError().text());
        return Cobrados();
    }
    while (q.next())
        pagamentos.push_back({q.value(0).toDate(), dinheiro(q.value(1)), dinheiro(q.value(2)), dinheiro(q.value(3)),
                              dinheiro(q.value(4)), dinheiro(q.value(5)), dinheiro(q.value(6))});
    return CobradosDosPagamentos(dinheiro(lanc[0]), lanc[1].toDate(), pagamentos, Regras::DaEmpresa());
}

bool ForaDosDiasDeSeguranca(const QDate& pagamento, const QDate& hoje, int diasSeguranca, int* dias)
{
    const qint64 d = pagamento.daysTo(hoje);
    const int n = static_cast<int>(d < 0 ? -d : d);
    if (dias) *dias = n;
    return n > diasSeguranca;
}

}  // namespace EncargosReceber
