#include "tests/support/InvariantesDaBase.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace korva::test {

namespace {
bool desligadas = false;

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
}  // namespace

const QList<Invariante>& Invariantes()
{
    static const QList<Invariante> regras{
        {"o total pago de cada conta a receber é a soma dos seus pagamentos",
         KORVA_TOTAL_PAGO("LANCAMENTO_A_RECEBER", "LANCAMENTO_A_RECEBER_PG", "ID_LANCAMENTO_A_RECEBER")},
        {"o total pago de cada conta a pagar é a soma dos seus pagamentos",
         KORVA_TOTAL_PAGO("LANCAMENTO_A_PAGAR", "LANCAMENTO_A_PAGAR_PG", "ID_LANCAMENTO_A_PAGAR")},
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
                campos << rec.fieldName(i) + QLatin1Char('=') + (q.value(i).isNull() ? QStringLiteral("null") : q.value(i).toString().trimmed());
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
