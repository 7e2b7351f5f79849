/*
 * Builds the SQL that brings paid totals, payment rows, anticipation marks and closed cash days
 * into agreement, and leaves running it to the caller. One direction inserts a payment for the
 * part of a typed total that the payments do not cover; the other recomputes the total from the
 * payments. The direction matters: recomputing a typed total of 100 that has no payments yet sets
 * it to 0. The statements are pieced together from fragments that refer to the outer row by a
 * fixed alias, so a fragment and the statement around it must agree on that alias.
 */
#include "tests/support/TitulosDeTeste.h"
#include "tests/support/FiltroDeIds.h"

namespace korva::test {

namespace {
// chave is the column of the payment table that holds the title's ID.
struct Tabelas {
    QString titulo, pagamento, chave;
};

Tabelas tabelas(Titulo t)
{
    if (t == Titulo::Receber)
        return {QStringLiteral("LANCAMENTO_A_RECEBER"), QStringLiteral("LANCAMENTO_A_RECEBER_PG"), QStringLiteral("ID_LANCAMENTO_A_RECEBER")};
    return {QStringLiteral("LANCAMENTO_A_PAGAR"), QStringLiteral("LANCAMENTO_A_PAGAR_PG"), QStringLiteral("ID_LANCAMENTO_A_PAGAR")};
}

QString filtro(const QList<int>& ids, int empresa)
{
    // The EmIds text follows the company condition with no separator, so it has to bring its own
    // "and".
    return QStringLiteral("t.ID_EMPRESA = %1").arg(empresa) + EmIds(QStringLiteral("t.ID"), ids);
}
}  // namespace

QStringList PagamentosDoTotalPago(Titulo titulo, const QList<int>& ids, int empresa)
{
    const Tabelas x = tabelas(titulo);
    // The sum is null for a title with no payments, so both uses below wrap it in coalesce; the
    // count is 0 there and needs none.
    const QString pagos = QStringLiteral("(select sum(p.VALOR) from %1 p where p.%2 = t.ID and p.ID_EMPRESA = t.ID_EMPRESA)").arg(x.pagamento, x.chave);
    const QString quantos = QStringLiteral("(select count(*) from %1 p where p.%2 = t.ID and p.ID_EMPRESA = t.ID_EMPRESA)").arg(x.pagamento, x.chave);
    // A payment made outside the till and the bank: the placeholder cash movement and cash day 0,
    // no account of the chart (0) and, for a payable, the default own cheque 0.
    const bool pagar = titulo == Titulo::Pagar;
    // These two strings extend the column list and the select list, so they must add the same
    // number of items in the same order.
    const QString colunas = pagar ? QStringLiteral(", ID_PLANO_CONTA, ID_CHEQUE_INTERNO") : QString();
    const QString valores = pagar ? QStringLiteral(", 0, 0") : QString();
    // With TOTAL_PAGO 100 and payments of 30 and 20, the new row has VALOR 50 and PARCELA_PG 3. A
    // total at or below the sum of the payments gets no row, so a second run adds nothing.
    return {QStringLiteral("insert into %1 (%2, ID_EMPRESA, ID_TIPO_PAGAMENTO, ID_USUARIO, PARCELA_PG, ID_CAIXA_MOVIMENTO, "
                           "ID_CAIXA, DT_PAGAMENTO, VALOR%3) "
                           "select t.ID, t.ID_EMPRESA, coalesce((select min(ID) from TIPOPAGAMENTO), 0), t.ID_USUARIO, %4 + 1, 0, 0, "
                           "coalesce(t.DT_ULT_PAGTO, t.DT_VENCIMENTO), t.TOTAL_PAGO - coalesce(%5, 0)%6 from %7 t "
                           "where %8 and coalesce(t.TOTAL_PAGO, 0) > coalesce(%5, 0)")
                .arg(x.pagamento, x.chave, colunas, quantos, pagos, valores, x.titulo, filtro(ids, empresa))};
}

namespace {
// The paid total, number and last date of payments of the rows `alias` of `tabela` chosen by
// `onde` whose total is not what their payments (`de`: "from <payments> p where …") add up to.
QString TotalPagoDe(const QString& tabela, const QString& alias, const QString& de, const QString& onde)
{
    // With payments of 30 and 20 under a total of 0, the row gets total 50, count 2 and the later
    // date. Under a total of 50 with no payments it gets 0, 0 and a null date.
    return QStringLiteral("update %1 %2 set %2.TOTAL_PAGO = coalesce((select sum(p.VALOR) %3), 0), "
                          "%2.QTD_PAGTOS = (select count(*) %3), %2.DT_ULT_PAGTO = (select max(p.DT_PAGAMENTO) %3) "
                          "where %4 and coalesce(%2.TOTAL_PAGO, 0) <> coalesce((select sum(p.VALOR) %3), 0)")
        .arg(tabela, alias, de, onde);
}
}  // namespace

QStringList TotalPagoDosPagamentos(Titulo titulo, const QList<int>& ids, int empresa)
{
    const Tabelas x = tabelas(titulo);
    const QString de = QStringLiteral("from %1 p where p.%2 = t.ID and p.ID_EMPRESA = t.ID_EMPRESA").arg(x.pagamento, x.chave);
    return {TotalPagoDe(x.titulo, QStringLiteral("t"), de, filtro(ids, empresa))};
}

namespace {
QString filtroDevolvidos(const QList<int>& cheques, int empresa)
{
    return QStringLiteral("d.ID_EMPRESA = %1").arg(empresa) + EmIds(QStringLiteral("d.ID_CHEQUE_EXTERNO"), cheques);
}
// Refers to the outer row as d, so the statement using it must give CHEQUE_EXTERNO_DEVOLVIDO that
// alias.
const QString kDosPagamentosDevolvido =
    QStringLiteral("from CHEQUE_EXTERNO_DEV_PAGTO p where p.ID_CHEQUE_EXTERNO = d.ID_CHEQUE_EXTERNO and p.ID_EMPRESA = d.ID_EMPRESA");
}  // namespace

QStringList PagamentosDoTotalPagoDevolvido(const QList<int>& cheques, int empresa)
{
    // row_number keeps the new IDs apart within the one insert: with 40 as the highest ID, two
    // cheques get 41 and 42. An empty table starts at 1.
    const QString de = kDosPagamentosDevolvido;
    // Numbered after the highest payment: fixtures number their own payments by hand, past the generator.
    return {QStringLiteral("insert into CHEQUE_EXTERNO_DEV_PAGTO (ID, ID_CHEQUE_EXTERNO, ID_EMPRESA, ID_TIPO_PAGAMENTO, ID_USUARIO, "
                           "ID_CAIXA_MOVIMENTO, ID_CAIXA, PARCELA_PG, DT_PAGAMENTO, VALOR, VALOR_JUROS, VALOR_MULTA, VALOR_DESCONTO) "
                           "select (select coalesce(max(ID), 0) from CHEQUE_EXTERNO_DEV_PAGTO) + row_number() over (order by "
                           "d.ID_CHEQUE_EXTERNO), d.ID_CHEQUE_EXTERNO, d.ID_EMPRESA, coalesce((select min(ID) from TIPOPAGAMENTO), 0), d.ID_USUARIO, "
                           "0, 0, (select count(*) %1) + 1, coalesce(d.DT_ULT_PAGTO, d.DATA_DEVOLUCAO), "
                           "d.TOTAL_PAGO - coalesce((select sum(p.VALOR) %1), 0), 0, 0, 0 from CHEQUE_EXTERNO_DEVOLVIDO d "
                           "where %2 and coalesce(d.TOTAL_PAGO, 0) > coalesce((select sum(p.VALOR) %1), 0)")
                .arg(de, filtroDevolvidos(cheques, empresa))};
}

QStringList TotalPagoDosPagamentosDevolvido(const QList<int>& cheques, int empresa)
{
    return {TotalPagoDe(QStringLiteral("CHEQUE_EXTERNO_DEVOLVIDO"), QStringLiteral("d"), kDosPagamentosDevolvido,
                        filtroDevolvidos(cheques, empresa))};
}

QStringList MarcaAntecipadas(int empresa)
{
    // Both exists clauses call their table a, which lets them share this text. A null mark counts
    // as 'N', and existing marks are not taken away.
    const QString em = QStringLiteral("where a.ID_LANCAMENTO_A_RECEBER = t.ID and a.ID_EMPRESA = t.ID_EMPRESA");
    return {QStringLiteral("update LANCAMENTO_A_RECEBER t set t.ANTECIPADO = 'S' where t.ID_EMPRESA = %1 and "
                           "coalesce(t.ANTECIPADO, 'N') <> 'S' and (exists (select 1 from LANCAMENTO_A_RECEBER_ANT a %2) "
                           "or exists (select 1 from LANCAMENTO_A_RECEBER_ANTECIPADO a %2))")
                .arg(empresa)
                .arg(em)};
}

QStringList TotaisDoDiaDeCaixa(const QList<int>& ids, int empresa)
{
    const QString de = QStringLiteral("from CAIXA_MOVIMENTO m where m.ID_CAIXA = c.ID and m.ID_EMPRESA = c.ID_EMPRESA");
    // Day 0 is the placeholder used by payments made outside the till, so it is left out. A null
    // FECHADO fails the comparison, which leaves that day alone.
    QString onde = QStringLiteral("c.ID_EMPRESA = %1 and c.ID <> 0 and trim(c.FECHADO) = 'S'").arg(empresa);
    onde += EmIds(QStringLiteral("c.ID"), ids);
    // A closed day with no movements gets 0 in both totals rather than null.
    return {QStringLiteral("update CAIXA c set c.CREDITO_MOVIMENTO = coalesce((select sum(m.VALOR_CREDITO) %1), 0), "
                           "c.DEBITO_MOVIMENTO = coalesce((select sum(m.VALOR_DEBITO) %1), 0) where %2")
                .arg(de, onde)};
}

}  // namespace korva::test
