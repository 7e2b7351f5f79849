#include "tests/support/InvariantesDaBase.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace korva::test {

namespace {
bool desligadas = false;

// What the closed receipts (a sale takes, an exchange gives back) and the closed notes (an entry
// gives, an exit takes) whose CFOP moves stock moved of each stock row `pe`: c.MOVIMENTO and
// n.MOVIMENTO, null where none did.
#define KORVA_MOVIMENTO_DOS_DOCUMENTOS                                                                \
    "left join (select ci.ID_EMPRESA, ci.ID_PRODUTO, sum(case when c.TIPO_OPERACAO = 'T' then coalesce(ci.QUANTIDADE, 0) " \
    "else -coalesce(ci.QUANTIDADE, 0) end) as MOVIMENTO from CUPOMITEM ci join CUPOMFISCAL c on c.IDCUPOM = ci.IDCUPOM and " \
    "c.ID_EMPRESA = ci.ID_EMPRESA join CFOP f on f.ID = c.ID_CFOP where trim(c.VALIDADO) = 'S' and trim(f.MOV_ESTOQUE) = " \
    "'S' group by 1, 2) c on c.ID_EMPRESA = pe.ID_EMPRESA and c.ID_PRODUTO = pe.ID_PRODUTO left join (select n.ID_EMPRESA, " \
    "ni.ID_PRODUTO, sum(case when n.TIPO_OPERACAO = 'E' then coalesce(ni.QUANTIDADE, 0) else -coalesce(ni.QUANTIDADE, 0) " \
    "end) as MOVIMENTO from NOTAFISCAL_ITEM ni join NOTAFISCAL n on n.ID = ni.ID_NOTAFISCAL join CFOP f on f.ID = " \
    "n.ID_CFOP where trim(n.STATUS_NOTA) = 'V' and trim(f.MOV_ESTOQUE) = 'S' group by 1, 2) n on n.ID_EMPRESA = " \
    "pe.ID_EMPRESA and n.ID_PRODUTO = pe.ID_PRODUTO"
// A payment's trace in the cash book or a bank statement, for both kinds of title.
#define KORVA_TRACO_CAIXA(TABELA)                                                                   \
    "select pg.ID, pg.ID_EMPRESA, pg.ID_CAIXA_MOVIMENTO from " TABELA " pg "                        \
    "where pg.ID_CAIXA_MOVIMENTO <> 0 and not exists (select 1 from CAIXA_MOVIMENTO m "             \
    "where m.ID = pg.ID_CAIXA_MOVIMENTO and m.ID_EMPRESA = pg.ID_EMPRESA) order by pg.ID"
#define KORVA_TRACO_EXTRATO(TABELA, COLUNA)                                                         \
    "select pg.ID, pg.ID_EMPRESA, pg." COLUNA " from " TABELA " pg "                                \
    "where coalesce(pg." COLUNA ", 0) <> 0 and not exists (select 1 from BANCO_CONTA_EXTRATO e "    \
    "where e.ID = pg." COLUNA ") order by pg.ID"
#define KORVA_TOTAL_PAGO(TITULO, PAGAMENTO, CHAVE)                                                  \
    "select t.ID, t.ID_EMPRESA, t.TOTAL_PAGO, coalesce(p.SOMA, 0) as SOMA_PAGAMENTOS from " TITULO   \
    " t left join (select " CHAVE " as ID, ID_EMPRESA, sum(VALOR) as SOMA from " PAGAMENTO           \
    " group by 1, 2) p on p.ID = t.ID and p.ID_EMPRESA = t.ID_EMPRESA "                             \
    "where coalesce(t.TOTAL_PAGO, 0) <> coalesce(p.SOMA, 0) order by t.ID"
// A number column as the NF-e numbering reads it: its integer, null when it holds none.
#define KORVA_INTEIRO(COLUNA) "(case when trim(" COLUNA ") similar to '[0-9]{1,18}' then cast(trim(" COLUNA ") as bigint) end)"
#define KORVA_PAGAMENTO_ORFAO(TITULO, PAGAMENTO, CHAVE)                                             \
    "select pg.ID, pg.ID_EMPRESA, pg." CHAVE " from " PAGAMENTO " pg where not exists (select 1 "   \
    "from " TITULO " t where t.ID = pg." CHAVE " and t.ID_EMPRESA = pg.ID_EMPRESA) order by pg.ID"
// A column as the report prints it: a decimal the driver reads as a double to its 15 digits
// (30.02, not 30.020000000000003).
QString texto(const QVariant& v)
{
    if (v.isNull()) return QStringLiteral("null");
    if (v.typeId() == QMetaType::Double) return QString::number(v.toDouble(), 'g', 15);
    return v.toString().trimmed();
}
}  // namespace

const char* MovimentoDosDocumentos() { return KORVA_MOVIMENTO_DOS_DOCUMENTOS; }

const QList<Invariante>& Invariantes()
{
    static const QList<Invariante> regras{
        {"o total pago de cada conta a receber é a soma dos seus pagamentos",
         KORVA_TOTAL_PAGO("LANCAMENTO_A_RECEBER", "LANCAMENTO_A_RECEBER_PG", "ID_LANCAMENTO_A_RECEBER")},
        {"o total pago de cada conta a pagar é a soma dos seus pagamentos",
         KORVA_TOTAL_PAGO("LANCAMENTO_A_PAGAR", "LANCAMENTO_A_PAGAR_PG", "ID_LANCAMENTO_A_PAGAR")},
        // What the payments add up to (each its principal with the charges it paid, less its
        // discount) settles at the most the title's value with the charges and the discount its
        // payments brought (and, for a receivable, its collection fees).
        {"o total pago de cada conta a receber não passa do seu valor com os encargos e o desconto",
         "select ID, ID_EMPRESA, VALOR, TOTAL_JUROS, TOTAL_MULTA, TOTAL_OUTROS, TOTAL_HONORARIOS, TOTAL_DESCONTO, TOTAL_PAGO "
         "from LANCAMENTO_A_RECEBER where coalesce(TOTAL_PAGO, 0) > VALOR + coalesce(TOTAL_JUROS, 0) + coalesce(TOTAL_MULTA, 0) "
         "+ coalesce(TOTAL_OUTROS, 0) + coalesce(TOTAL_HONORARIOS, 0) - coalesce(TOTAL_DESCONTO, 0) order by ID"},
        {"o total pago de cada conta a pagar não passa do seu valor com os encargos e o desconto",
         "select ID, ID_EMPRESA, VALOR, TOTAL_JUROS, TOTAL_MULTA, TOTAL_OUTROS, TOTAL_DESCONTO, TOTAL_PAGO from LANCAMENTO_A_PAGAR "
         "where coalesce(TOTAL_PAGO, 0) > VALOR + coalesce(TOTAL_JUROS, 0) + coalesce(TOTAL_MULTA, 0) + coalesce(TOTAL_OUTROS, 0) "
         "- coalesce(TOTAL_DESCONTO, 0) order by ID"},
        {"todo pagamento recebido é de uma conta a receber que existe",
         KORVA_PAGAMENTO_ORFAO("LANCAMENTO_A_RECEBER", "LANCAMENTO_A_RECEBER_PG", "ID_LANCAMENTO_A_RECEBER")},
        {"todo pagamento feito é de uma conta a pagar que existe",
         KORVA_PAGAMENTO_ORFAO("LANCAMENTO_A_PAGAR", "LANCAMENTO_A_PAGAR_PG", "ID_LANCAMENTO_A_PAGAR")},
        {"todo recebimento lançado no caixa tem o seu movimento", KORVA_TRACO_CAIXA("LANCAMENTO_A_RECEBER_PG")},
        {"todo pagamento lançado no caixa tem o seu movimento", KORVA_TRACO_CAIXA("LANCAMENTO_A_PAGAR_PG")},
        {"todo recebimento lançado no extrato tem o seu lançamento",
         KORVA_TRACO_EXTRATO("LANCAMENTO_A_RECEBER_PG", "ID_BANCO_CONTA_EXTRATO")},
        {"os encargos de todo recebimento lançados no extrato têm o seu lançamento",
         KORVA_TRACO_EXTRATO("LANCAMENTO_A_RECEBER_PG", "ID_BANCO_CONTA_EXTRATO_JUROS")},
        {"todo pagamento lançado no extrato tem o seu lançamento",
         KORVA_TRACO_EXTRATO("LANCAMENTO_A_PAGAR_PG", "ID_BANCO_CONTA_EXTRATO")},
        {"os encargos de todo pagamento lançados no extrato têm o seu lançamento",
         KORVA_TRACO_EXTRATO("LANCAMENTO_A_PAGAR_PG", "ID_BANCO_CONTA_EXTRATO_JUROS")},
        {"todo cheque emitido lançado no extrato tem o seu lançamento",
         KORVA_TRACO_EXTRATO("CHEQUE_INTERNO", "ID_BANCO_CONTA_EXTRATO")},
        // Stopping or cancelling an own cheque takes its statement debit and its pointer together;
        // each cheque posted to the statement gets an entry of its own.
        {"um cheque emitido sustado ou cancelado não tem lançamento no extrato",
         "select ID, ID_EMPRESA, STATUS, ID_BANCO_CONTA_EXTRATO from CHEQUE_INTERNO where trim(STATUS) in ('S', 'X') "
         "and coalesce(ID_BANCO_CONTA_EXTRATO, 0) <> 0 order by ID"},
        {"cada lançamento do extrato é de um cheque emitido no máximo",
         "select ID_BANCO_CONTA_EXTRATO, count(*) as CHEQUES from CHEQUE_INTERNO where coalesce(ID_BANCO_CONTA_EXTRATO, 0) <> 0 "
         "group by ID_BANCO_CONTA_EXTRATO having count(*) > 1 order by 1"},
        // A stored daily balance is the account's reconciled lines up to that day, as the
        // recompute of a period writes it (and brings the later stored days up to date): a line
        // written, changed or removed without the recompute leaves a balance the lines deny.
        {"o saldo guardado de cada conta em cada dia é a soma dos lançamentos conciliados até esse dia",
         "select s.ID_BANCO_CONTA, s.DATA, s.SALDO, coalesce(l.LANCAMENTOS, 0) as LANCAMENTOS from BANCO_CONTA_SALDO_DIA s "
         "left join (select s2.ID_BANCO_CONTA, s2.DATA, sum(coalesce(e.VALOR_CREDITO, 0) - coalesce(e.VALOR_DEBITO, 0)) as "
         "LANCAMENTOS from BANCO_CONTA_SALDO_DIA s2 join BANCO_CONTA_EXTRATO e on e.ID_BANCO_CONTA = s2.ID_BANCO_CONTA and "
         "e.CONCILIADO = 'S' and e.DATA <= s2.DATA group by 1, 2) l on l.ID_BANCO_CONTA = s.ID_BANCO_CONTA and l.DATA = s.DATA "
         "where coalesce(s.SALDO, 0) <> coalesce(l.LANCAMENTOS, 0) order by 1, 2"},
        {"um dia de caixa fechado guarda a soma dos seus movimentos",
         "select c.ID, c.ID_EMPRESA, c.CREDITO_MOVIMENTO, coalesce(m.CREDITOS, 0) as CREDITOS, c.DEBITO_MOVIMENTO, "
         "coalesce(m.DEBITOS, 0) as DEBITOS from CAIXA c left join (select ID_CAIXA, ID_EMPRESA, sum(VALOR_CREDITO) as CREDITOS, "
         "sum(VALOR_DEBITO) as DEBITOS from CAIXA_MOVIMENTO group by 1, 2) m on m.ID_CAIXA = c.ID and m.ID_EMPRESA = c.ID_EMPRESA "
         "where c.ID <> 0 and trim(c.FECHADO) = 'S' and (coalesce(c.CREDITO_MOVIMENTO, 0) <> coalesce(m.CREDITOS, 0) "
         "or coalesce(c.DEBITO_MOVIMENTO, 0) <> coalesce(m.DEBITOS, 0)) order by c.ID"},
        // The placeholder movement 0 ("Não Movimenta Caixa") stands for a settlement without a cash day.
        {"todo movimento de caixa é de um dia de caixa que existe",
         "select m.ID, m.ID_EMPRESA, m.ID_CAIXA from CAIXA_MOVIMENTO m where m.ID <> 0 and not exists (select 1 from CAIXA c "
         "where c.ID = m.ID_CAIXA and c.ID_EMPRESA = m.ID_EMPRESA) order by m.ID"},
        {"um cheque recebido não está depositado e antecipado ao mesmo tempo",
         "select ID, CH_DEPOSITADO, CH_ANTECIPADO from CHEQUE_EXTERNO where CH_DEPOSITADO = 'S' and CH_ANTECIPADO = 'S' order by ID"},
        // A deposit or an anticipation of a received cheque marks it in the same write, and its
        // reversal takes the row and the mark together.
        {"todo cheque recebido com depósito está marcado depositado",
         "select d.ID_CHEQUE_EXTERNO, d.ID_EMPRESA, c.CH_DEPOSITADO from CHEQUE_EXTERNO_DEPOSITADO d join CHEQUE_EXTERNO c "
         "on c.ID = d.ID_CHEQUE_EXTERNO and c.ID_EMPRESA = d.ID_EMPRESA where coalesce(c.CH_DEPOSITADO, 'N') <> 'S' "
         "order by d.ID_CHEQUE_EXTERNO"},
        {"todo cheque recebido com devolução está marcado devolvido",
         "select d.ID_CHEQUE_EXTERNO, d.ID_EMPRESA, c.CH_DEVOLVIDO from CHEQUE_EXTERNO_DEVOLVIDO d join CHEQUE_EXTERNO c "
         "on c.ID = d.ID_CHEQUE_EXTERNO and c.ID_EMPRESA = d.ID_EMPRESA where coalesce(c.CH_DEVOLVIDO, 'N') <> 'S' "
         "order by d.ID_CHEQUE_EXTERNO"},
        {"o total pago de cada cheque devolvido é a soma dos seus pagamentos",
         "select d.ID_CHEQUE_EXTERNO, d.ID_EMPRESA, d.TOTAL_PAGO, coalesce(p.SOMA, 0) as SOMA_PAGAMENTOS from "
         "CHEQUE_EXTERNO_DEVOLVIDO d left join (select ID_CHEQUE_EXTERNO, ID_EMPRESA, sum(VALOR) as SOMA from "
         "CHEQUE_EXTERNO_DEV_PAGTO group by 1, 2) p on p.ID_CHEQUE_EXTERNO = d.ID_CHEQUE_EXTERNO and p.ID_EMPRESA = "
         "d.ID_EMPRESA where coalesce(d.TOTAL_PAGO, 0) <> coalesce(p.SOMA, 0) order by d.ID_CHEQUE_EXTERNO"},
        {"todo cheque recebido com antecipação está marcado antecipado",
         "select a.ID_CHEQUE_EXTERNO, a.ID_EMPRESA, c.CH_ANTECIPADO from CHEQUE_EXTERNO_ANTECIPADO a join CHEQUE_EXTERNO c "
         "on c.ID = a.ID_CHEQUE_EXTERNO and c.ID_EMPRESA = a.ID_EMPRESA where coalesce(c.CH_ANTECIPADO, 'N') <> 'S' "
         "order by a.ID_CHEQUE_EXTERNO"},
        // A receivable goes into a batch of anticipation or a bank anticipation only while it is
        // free, and is marked in the same write; freeing it takes the row and the mark together.
        {"uma conta a receber está em uma antecipação no máximo (lote ou antecipação bancária)",
         "select x.ID_LANCAMENTO_A_RECEBER, x.ID_EMPRESA, count(*) as ANTECIPACOES from (select ID_LANCAMENTO_A_RECEBER, "
         "ID_EMPRESA from LANCAMENTO_A_RECEBER_ANT union all select ID_LANCAMENTO_A_RECEBER, ID_EMPRESA from "
         "LANCAMENTO_A_RECEBER_ANTECIPADO) x group by 1, 2 having count(*) > 1 order by 1"},
        {"toda conta a receber numa antecipação está marcada antecipada",
         "select x.ID_LANCAMENTO_A_RECEBER, x.ID_EMPRESA, t.ANTECIPADO from (select ID_LANCAMENTO_A_RECEBER, ID_EMPRESA from "
         "LANCAMENTO_A_RECEBER_ANT union select ID_LANCAMENTO_A_RECEBER, ID_EMPRESA from LANCAMENTO_A_RECEBER_ANTECIPADO) x "
         "join LANCAMENTO_A_RECEBER t on t.ID = x.ID_LANCAMENTO_A_RECEBER and t.ID_EMPRESA = x.ID_EMPRESA "
         "where coalesce(t.ANTECIPADO, 'N') <> 'S' order by 1"},
        // The company numbers its outgoing notes and its receipts from one sequence per series
        // (whatever the model): an issued one (authorised, denied, cancelled or voided) spends its
        // number. Series and numbers compare as integers ("001" is series 1); purchase notes carry
        // their suppliers' numbers.
        {"duas notas de saída ou cupons emitidos de uma empresa não têm a mesma série e número",
         "select ID_EMPRESA, SERIE, NUMERO, DOCUMENTO, ID from (select x.*, count(*) over (partition by x.ID_EMPRESA, "
         "x.SERIE, x.NUMERO) as VEZES from (select ID_EMPRESA, coalesce(cast(" KORVA_INTEIRO("SERIE") " as varchar(20)), "
         "trim(SERIE)) as SERIE, " KORVA_INTEIRO("NUMERO") " as NUMERO, cast('NOTAFISCAL' as varchar(11)) as DOCUMENTO, ID "
         "from NOTAFISCAL where TIPO_OPERACAO = 'S' and NFE_SITUACAO in ('A', 'D', 'C', 'N') union all select ID_EMPRESA, "
         "coalesce(cast(" KORVA_INTEIRO("SERIE") " as varchar(20)), trim(SERIE)), " KORVA_INTEIRO("NUMERO") ", 'CUPOMFISCAL', "
         "IDCUPOM from CUPOMFISCAL where NFE_SITUACAO in ('A', 'D', 'C', 'N')) x where x.NUMERO is not null) "
         "where VEZES > 1 order by 1, 2, 3, 4, 5"},
        // An own cheque is a debit of its account from its issue until it is stopped or
        // cancelled: with the automatic posting of cheques each open or cleared one has its entry.
        {"com o lançamento automático de cheques, todo cheque emitido em aberto ou compensado tem o seu lançamento no extrato",
         "select ch.ID, ch.ID_EMPRESA, ch.STATUS, ch.ID_BANCO_CONTA_EXTRATO from CHEQUE_INTERNO ch where ch.ID <> 0 and "
         "trim(ch.STATUS) in ('A', 'C') and coalesce(ch.ID_BANCO_CONTA_EXTRATO, 0) = 0 and exists (select 1 from "
         "CONFIGURACOES_GERAIS g where g.ID_EMPRESA = ch.ID_EMPRESA and g.INSERIR_CHEQUE_NO_EXTRATO_AUTO = 'S') order by ch.ID"},
        // Every closed receipt, outgoing note with items, quote, service order and buffet order
        // is read: fixtures write theirs through tests/support/DocumentosDeTeste.h.
        // A receipt's totals as its subtotal leaves them: the gross is the items' quantity times
        // price (to cents), the items' discounts and surcharges their sums (a complementary
        // receipt carries its own figures).
        {"o bruto, os descontos e os acréscimos dos itens de cada cupom fechado são os dos seus itens",
         "select c.IDCUPOM, c.ID_EMPRESA, c.TOTALBRUTO, coalesce(i.BRUTO, 0) as BRUTO_ITENS, c.DESCONTO_NO_ITEM, "
         "coalesce(i.DESCONTOS, 0) as DESCONTOS_ITENS, c.ACRESCIMO_NO_ITEM, coalesce(i.ACRESCIMOS, 0) as ACRESCIMOS_ITENS "
         "from CUPOMFISCAL c left join (select IDCUPOM, ID_EMPRESA, round(round(sum(coalesce(QUANTIDADE, 0) * coalesce(PRECO, 0)), "
         "4), 2) as BRUTO, sum(coalesce(VALORDESCONTO, 0)) as DESCONTOS, sum(coalesce(VALORACRESCIMO, 0)) as ACRESCIMOS "
         "from CUPOMITEM group by 1, 2) i on i.IDCUPOM = c.IDCUPOM and i.ID_EMPRESA = c.ID_EMPRESA where trim(c.VALIDADO) = 'S' "
         "and coalesce(c.FINALIDADE, 0) <> 2 and (coalesce(c.TOTALBRUTO, 0) <> coalesce(i.BRUTO, 0) or "
         "coalesce(c.DESCONTO_NO_ITEM, 0) <> coalesce(i.DESCONTOS, 0) or coalesce(c.ACRESCIMO_NO_ITEM, 0) <> "
         "coalesce(i.ACRESCIMOS, 0)) order by c.IDCUPOM, c.ID_EMPRESA"},
        // What the goods do not carry but the note charges with them (insurance, IPI, the ICMS-ST
        // of its items) is in the total of a receipt that is not a complement.
        {"o líquido de cada cupom fechado é o bruto menos os descontos e a troca, mais os acréscimos, o frete, as despesas, "
         "o seguro, o IPI e o ICMS-ST",
         "select IDCUPOM, ID_EMPRESA, TOTALLIQUIDO, round(coalesce(TOTALBRUTO, 0) + coalesce(ACRESCIMO, 0) + "
         "coalesce(ACRESCIMO_NO_ITEM, 0) - coalesce(DESCONTO, 0) - coalesce(DESCONTO_NO_ITEM, 0) + coalesce(TOTAL_FRETE, 0) + "
         "coalesce(OUTRAS_DESPESAS_ACESSORIAS, 0) - coalesce(TOTALTROCA, 0) + iif(coalesce(FINALIDADE, 0) <> 2, "
         "coalesce(TOTAL_SEGURO, 0) + coalesce(TOTIPI, 0) + coalesce(VALOR_ICMS_ST, 0), 0), 2) as CALCULADO from CUPOMFISCAL where "
         "trim(VALIDADO) = 'S' and coalesce(TOTALLIQUIDO, 0) <> round(coalesce(TOTALBRUTO, 0) + coalesce(ACRESCIMO, 0) + "
         "coalesce(ACRESCIMO_NO_ITEM, 0) - coalesce(DESCONTO, 0) - coalesce(DESCONTO_NO_ITEM, 0) + coalesce(TOTAL_FRETE, 0) + "
         "coalesce(OUTRAS_DESPESAS_ACESSORIAS, 0) - coalesce(TOTALTROCA, 0) + iif(coalesce(FINALIDADE, 0) <> 2, "
         "coalesce(TOTAL_SEGURO, 0) + coalesce(TOTIPI, 0) + coalesce(VALOR_ICMS_ST, 0), 0), 2) order by IDCUPOM, ID_EMPRESA"},
        // The instalments of a closed document (its number, company and client) are what its
        // payment lines left to receive (the lines of the types that make receivables); the rest
        // was paid at the closing.
        {"as parcelas de cada cupom fechado somam o que as suas formas de pagamento deixaram a receber",
         "select c.IDCUPOM, c.ID_EMPRESA, r.PARCELAS, coalesce(p.A_RECEBER, 0) as A_RECEBER from CUPOMFISCAL c join (select "
         "NUM_NOTA, ID_EMPRESA, ID_CLIENTE, sum(VALOR) as PARCELAS from LANCAMENTO_A_RECEBER where TIPO_LANCAMENTO = 'C' "
         "group by 1, 2, 3) r on r.NUM_NOTA = c.IDCUPOM and r.ID_EMPRESA = c.ID_EMPRESA and r.ID_CLIENTE = c.ID_CLIENTE left join (select cp.IDCUPOM, cp.ID_EMPRESA, sum(cp.VALOR) "
         "as A_RECEBER from CUPOMPAGAMENTO cp join TIPOPAGAMENTO t on t.ID = cp.ID_TIPOPAGAMENTO where t.GERAR_A_RECEBER = 'S' "
         "group by 1, 2) p on p.IDCUPOM = c.IDCUPOM and p.ID_EMPRESA = c.ID_EMPRESA where trim(c.VALIDADO) = 'S' and "
         "r.PARCELAS <> coalesce(p.A_RECEBER, 0) order by c.IDCUPOM, c.ID_EMPRESA"},
        {"o líquido de cada orçamento é o bruto menos o desconto mais o acréscimo",
         "select ID, ID_EMPRESA, TOTALBRUTO, DESCONTO, ACRESCIMO, TOTALLIQUIDO from ORCAMENTO where "
         "coalesce(TOTALLIQUIDO, 0) <> "
         "coalesce(TOTALBRUTO, 0) - coalesce(DESCONTO, 0) + coalesce(ACRESCIMO, 0) order by ID"},
        {"o líquido de cada ordem de serviço é o bruto menos o desconto mais o acréscimo",
         "select ID, ID_EMPRESA, TOTALBRUTO, DESCONTO, ACRESCIMO, TOTALLIQUIDO from ORDEMSERVICO where "
         "coalesce(TOTALLIQUIDO, 0) <> "
         "coalesce(TOTALBRUTO, 0) - coalesce(DESCONTO, 0) + coalesce(ACRESCIMO, 0) order by ID"},
        {"as parcelas de cada ordem de serviço fechada somam o que as suas formas de pagamento deixaram a receber",
         "select o.ID, o.ID_EMPRESA, r.PARCELAS, coalesce(p.A_RECEBER, 0) as A_RECEBER from ORDEMSERVICO o join (select "
         "NUM_NOTA, ID_EMPRESA, ID_CLIENTE, sum(VALOR) as PARCELAS from LANCAMENTO_A_RECEBER where TIPO_LANCAMENTO = 'O' "
         "group by 1, 2, 3) r on r.NUM_NOTA = o.ID and r.ID_EMPRESA = o.ID_EMPRESA and r.ID_CLIENTE = o.ID_CLIENTE left join (select op.IDOS, op.ID_EMPRESA, sum(op.VALOR) as "
         "A_RECEBER from OSPAGAMENTO op join TIPOPAGAMENTO t on t.ID = op.ID_TIPOPAGAMENTO where t.GERAR_A_RECEBER = 'S' "
         "group by 1, 2) p on p.IDOS = o.ID and p.ID_EMPRESA = o.ID_EMPRESA where trim(o.VALIDADO) = 'S' and "
         "r.PARCELAS <> coalesce(p.A_RECEBER, 0) order by o.ID"},
        // An outgoing note's totals as its items leave them: the products are the items' totals
        // before their discounts and surcharges, the IPI and the ICMS-ST the items' sums (to
        // cents). A purchase note keeps the totals of the supplier's document.
        {"os produtos, o IPI e o ICMS-ST de cada nota são os dos seus itens",
         "select n.ID, n.ID_EMPRESA, n.VALOR_TOTAL_PRODUTOS, i.PRODUTOS as PRODUTOS_ITENS, n.VALOR_IPI, i.IPI as IPI_ITENS, "
         "n.VALOR_ICMS_ST, i.ICMS_ST as ICMS_ST_ITENS from NOTAFISCAL n join (select ID_NOTAFISCAL, round(sum(coalesce(VALOR_TOTAL, "
         "0) + abs(coalesce(VALOR_ACRESCIMO, 0)) + coalesce(VALOR_DESCONTO, 0)), 2) as PRODUTOS, round(sum(coalesce(VALOR_IPI, 0)), "
         "2) as IPI, round(sum(coalesce(VALOR_ICMS_ST, 0)), 2) as ICMS_ST from NOTAFISCAL_ITEM group by 1) i on i.ID_NOTAFISCAL = "
         "n.ID where n.TIPO_OPERACAO = 'S' and (coalesce(n.VALOR_TOTAL_PRODUTOS, 0) <> i.PRODUTOS or "
         "coalesce(n.VALOR_IPI, 0) <> i.IPI or coalesce(n.VALOR_ICMS_ST, 0) <> i.ICMS_ST) order by n.ID"},
        {"o total de cada nota é o dos produtos menos os descontos, mais os acréscimos, os impostos, o frete, o seguro e as despesas",
         "select n.ID, n.ID_EMPRESA, n.VALOR_TOTAL_NOTA, round(coalesce(n.VALOR_TOTAL_PRODUTOS, 0) - coalesce(n.VALOR_DESCONTO, 0) - "
         "i.DESCONTOS + coalesce(n.VALOR_ACRESCIMO, 0) + coalesce(n.VALOR_ICMS_ST, 0) + coalesce(n.VALOR_FRETE, 0) + "
         "coalesce(n.VALOR_SEGURO, 0) + coalesce(n.VALOR_IPI, 0) + coalesce(n.OUTRAS_DESPESAS_ACESSORIAS, 0) + i.IMPORTACAO, 2) as "
         "CALCULADO from NOTAFISCAL n join (select ID_NOTAFISCAL, sum(coalesce(VALOR_DESCONTO, 0)) as DESCONTOS, "
         "sum(coalesce(VALOR_IMPOSTO_IMPORT, 0)) as IMPORTACAO from NOTAFISCAL_ITEM group by 1) i on i.ID_NOTAFISCAL = n.ID where "
         "n.TIPO_OPERACAO = 'S' and coalesce(n.VALOR_TOTAL_NOTA, 0) <> round(coalesce(n.VALOR_TOTAL_PRODUTOS, 0) - coalesce(n.VALOR_DESCONTO, 0) - "
         "i.DESCONTOS + coalesce(n.VALOR_ACRESCIMO, 0) + coalesce(n.VALOR_ICMS_ST, 0) + coalesce(n.VALOR_FRETE, 0) + "
         "coalesce(n.VALOR_SEGURO, 0) + coalesce(n.VALOR_IPI, 0) + coalesce(n.OUTRAS_DESPESAS_ACESSORIAS, 0) + i.IMPORTACAO, 2) "
         "order by n.ID"},
        // A buffet order's net: the package, the extra guests and problems, the charged extra
        // dishes, plus its surcharge less its discount.
        {"o líquido de cada pedido do buffet é o pacote com os adicionais, mais o acréscimo, menos o desconto",
         "select ID, ID_EMPRESA, TOTALBRUTO, TOTAL_ADICIONAL_PESSOA, TOTAL_ADICIONAL_CARDAPIO, ACRESCIMO, DESCONTO, TOTALLIQUIDO "
         "from BUFFET_INF_PEDIDO where coalesce(TOTALLIQUIDO, 0) <> coalesce(TOTALBRUTO, 0) + coalesce(TOTAL_ADICIONAL_PESSOA, 0) + "
         "coalesce(TOTAL_ADICIONAL_CARDAPIO, 0) + coalesce(ACRESCIMO, 0) - coalesce(DESCONTO, 0) order by ID"},
        // A product's stock is its opening moved by everything that wrote it: each adjustment by
        // what it set less the stock it replaced, each closed count by what its closing set less
        // the stock of the day, line by line (the lines the closing marked: "B" counted, "X" not
        // counted and zeroed), the closed receipts and notes whose CFOP moves stock. No order in
        // time is needed: every absolute write records the stock it replaced. A row no adjustment
        // or count touched starts at the stock it was inserted with (the template keeps it in
        // TESTE_ESTOQUE_INSERIDO: the program makes its rows at 0; a fixture writes any stock,
        // see tests/support/DocumentosDeTeste.h for how its documents and its stock agree; a row
        // the template held before it kept them starts at its ULTIMOBALANCO); once one did, at
        // 0, as a row a count makes holds the count's quantity and its line moves it.
        {"o estoque de cada produto é a sua abertura mais os ajustes e os balanços, cupons e notas fechados que o movimentam",
         "select pe.ID_EMPRESA, pe.ID_PRODUTO, pe.ESTOQUE, iif(a.ID_PRODUTO is null and b.ID_PRODUTO is null, coalesce(s.ESTOQUE, pe.ULTIMOBALANCO, 0), 0) "
         "as ABERTURA, coalesce(a.MOVIMENTO, 0) as AJUSTES, coalesce(b.MOVIMENTO, 0) as BALANCOS, coalesce(c.MOVIMENTO, 0) as "
         "CUPONS, coalesce(n.MOVIMENTO, 0) as NOTAS from PRODUTOESTOQUE pe left join TESTE_ESTOQUE_INSERIDO s on "
         "s.ID_EMPRESA = pe.ID_EMPRESA and s.ID_PRODUTO = pe.ID_PRODUTO left join (select ID_EMPRESA, ID_PRODUTO, "
         "sum(QUANTIDADE - ESTOQUEANTERIOR) as MOVIMENTO from PRODUTOAJUSTAESTOQUE group by 1, 2) a on a.ID_EMPRESA = "
         "pe.ID_EMPRESA and a.ID_PRODUTO = pe.ID_PRODUTO left join (select b.ID_EMPRESA, bi.ID_PRODUTO, sum(bi.QUANTIDADE - "
         "coalesce(bi.ESTOQUEDIA, 0)) as MOVIMENTO from BALANCOITEM bi join BALANCO b on b.IDBALANCO = bi.IDBALANCO where "
         "trim(b.VALIDADO) = 'S' and trim(bi.STATUS) in ('B', 'X') group by 1, 2) b on b.ID_EMPRESA = pe.ID_EMPRESA and b.ID_PRODUTO = pe.ID_PRODUTO "
         KORVA_MOVIMENTO_DOS_DOCUMENTOS " where pe.ESTOQUE <> iif(a.ID_PRODUTO is null and b.ID_PRODUTO is null, "
         "coalesce(s.ESTOQUE, pe.ULTIMOBALANCO, 0), 0) + coalesce(a.MOVIMENTO, 0) + coalesce(b.MOVIMENTO, 0) + coalesce(c.MOVIMENTO, 0) + coalesce(n.MOVIMENTO, 0) "
         "order by 1, 2"},
        // A consigned item's pieces: those taken are those sold, returned and still held.
        {"um item consignado ao vendedor não tem mais peças vendidas e devolvidas do que as que levou",
         "select ID_VENDEDORCONSIGNADO, ID, QUANTIDADE, QUANT_DEVOLVIDA, QTD_ACERTADO from VENDEDORCONSIGNADO_ITEM where "
         "coalesce(QUANT_DEVOLVIDA, 0) < 0 or coalesce(QTD_ACERTADO, 0) < 0 or coalesce(QUANT_DEVOLVIDA, 0) + "
         "coalesce(QTD_ACERTADO, 0) > coalesce(QUANTIDADE, 0) order by 1, 2"},
        {"as peças vendidas de cada item consignado ao vendedor são as dos cupons que as venderam",
         "select i.ID_VENDEDORCONSIGNADO, i.ID, i.QTD_ACERTADO, coalesce(l.VENDIDAS, 0) as VENDIDAS_EM_CUPONS from "
         "VENDEDORCONSIGNADO_ITEM i left join (select ID_VENDEDORCONSIGNADO, ID_VENDEDORCONSIGNADO_ITEM, sum(QUANTIDADE) as "
         "VENDIDAS from VENDEDORCONSIG_ITEM_CUPOM group by 1, 2) l on l.ID_VENDEDORCONSIGNADO = i.ID_VENDEDORCONSIGNADO and "
         "l.ID_VENDEDORCONSIGNADO_ITEM = i.ID where coalesce(i.QTD_ACERTADO, 0) <> coalesce(l.VENDIDAS, 0) order by 1, 2"},
        {"um item consignado ao cliente não tem mais peças devolvidas do que as que levou",
         "select ID, ID_EMPRESA, QUANTIDADE, QUANT_DEVOLVIDA from CLIENTECONSIGNADO where coalesce(QUANT_DEVOLVIDA, 0) < 0 or "
         "coalesce(QUANT_DEVOLVIDA, 0) > coalesce(QUANTIDADE, 0) order by ID"},
    };
    return regras;
}

QStringList VerificaInvariantes(QSqlDatabase db)
{
    QStringList relatorio;
    for (const Invariante& r : Invariantes()) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.exec(QString::fromUtf8(r.sql))) {
            relatorio << QStringLiteral("%1: a consulta falhou (%2)").arg(QString::fromUtf8(r.nome), q.lastError().text());
            continue;
        }
        QStringList linhas;
        while (q.next()) {
            const QSqlRecord rec = q.record();
            QStringList campos;
            for (int i = 0; i < rec.count(); ++i)
                campos << rec.fieldName(i) + QLatin1Char('=') + texto(q.value(i));
            linhas << campos.join(QLatin1Char(' '));
        }
        if (!linhas.isEmpty()) relatorio << QString::fromUtf8(r.nome) + QStringLiteral(": ") + linhas.join(QStringLiteral("; "));
    }
    return relatorio;
}

void DesligaInvariantes() { desligadas = true; }
bool InvariantesDesligadas() { return desligadas; }
void ReligaInvariantes() { desligadas = false; }

}  // namespace korva::test
