/*
 * Rewrites an operator's later cash days after an earlier day is closed, so that each opens with
 * the balance the day before it left. The closed day supplies the first opening balance; every
 * later day then gets its movement sums from the database, its difference and its final balance,
 * and hands that final balance on. The day conditions here are SQL fragments with positional
 * parameters, to be bound in the order company, operator, date.
 */
#include "finance/CaixaSaldos.h"

#include "data/finance/CaixaDia.h"
#include "platform/Exceptions.h"

#include <QSqlQuery>
#include <QVariantList>
#include <vector>

namespace caixa_saldos {

// The sums are cast to varchar in the SQL and parsed from text, so no amount passes through a
// double; null counts as zero.
Money dinheiroDe(const QVariant& v)
{
    return v.isNull() ? Money() : Money::parse(v.toString().trimmed());
}

QString textoSql(Money m) { return m.toSqlText(2); }


}  // namespace caixa_saldos

namespace CaixaSaldos {

QString CondicaoVendasDia(bool incluirCanceladosPDV)
{
    return CaixaDia::CondicaoVendas(QStringLiteral("?"), QStringLiteral("?"), QStringLiteral("?"), incluirCanceladosPDV);
}

QString CondicaoRecebimentosDia() { return CaixaDia::CondicaoRecebimentos(QStringLiteral("?"), QStringLiteral("?"), QStringLiteral("?")); }

QString CondicaoPagamentosDia() { return QStringLiteral("PG.ID_EMPRESA = ? and PG.ID_USUARIO = ? and PG.DT_PAGAMENTO = ?"); }

int RefazSaldosPosteriores(QSqlDatabase db, int idEmpresa, int idCaixa,
                           const std::function<void(int, int, const QDate&)>& progresso)
{
    using caixa_saldos::dinheiroDe;
    using caixa_saldos::textoSql;

    struct Dia {
        int id = 0;
        QDate data;
        Money gaveta, saldoFinal;
    };

    // The closed day: its operator, date and final balance.
    CaixaDia::Comando fechado(db, QStringLiteral("select ID_USUARIO, DATA, cast(coalesce(SALDO_FINAL, 0) as varchar(32)) "
                                                 "from CAIXA where ID = ? and ID_EMPRESA = ?"));
    fechado.Executa({idCaixa, idEmpresa});
    // An identifier that is not a day of this company rewrites nothing and returns 0.
    if (!fechado.query().next()) return 0;
    const int idUsuario = fechado.query().value(0).toInt();
    const QDate data = fechado.query().value(1).toDate();
    Money carry = dinheiroDe(fechado.query().value(2));

    // The operator's days from that date on, oldest first; the closed day is the first of
    // them (several days of one date, on older databases, follow the identifier).
    CaixaDia::Comando lista(db, QStringLiteral("select ID, DATA, cast(coalesce(MOEDA, 0) + coalesce(DINHEIRO, 0) + "
                                               "coalesce(CHEQUE_AVISTA, 0) as varchar(32)) from CAIXA "
                                               "where ID_EMPRESA = ? and ID_USUARIO = ? and DATA >= ? order by DATA, ID"));
    lista.Executa({idEmpresa, idUsuario, data});
    std::vector<Dia> posteriores;
    bool depoisDoFechado = false;
    while (lista.query().next()) {
        const int id = lista.query().value(0).toInt();
        // Rows up to and including the closed day are skipped. With days 7 and 9 on one date,
        // closing 7 rewrites 9, while closing 9 leaves 7 alone.
        if (!depoisDoFechado) {
            depoisDoFechado = id == idCaixa;
            continue;
        }
        Dia d;
        d.id = id;
        d.data = lista.query().value(1).toDate();
        d.gaveta = dinheiroDe(lista.query().value(2));
        posteriores.push_back(d);
    }
    lista.query().finish();
    if (posteriores.empty()) return 0;

    const QString q = QStringLiteral("?");
    const QString sqlFiguras = QStringLiteral("select ") + CaixaDia::SomasDoDia(q, q, q, q) + QStringLiteral(" from RDB$DATABASE");
    CaixaDia::Comando figuras(db, sqlFiguras);
    CaixaDia::Comando grava(db, QStringLiteral("update CAIXA set SALDO_INICIAL = ?, SALDO_FINAL = ?, CREDITO_MOVIMENTO = ?, "
                                               "DEBITO_MOVIMENTO = ?, FATURAMENTO_DINHEIRO = ?, DIFERENCA = ? "
                                               "where ID = ? and ID_EMPRESA = ?"));
    const int n = int(posteriores.size());
    int i = 0;
    for (const Dia& d : posteriores) {
        ++i;
        if (progresso) progresso(i, n, d.data);
        // The values are positional: two company and day pairs, then three company, operator and
        // date triples. A change in the text of SomasDoDia must be matched here.
        figuras.Executa({idEmpresa, d.id, idEmpresa, d.id, idEmpresa, idUsuario, d.data, idEmpresa, idUsuario, d.data, idEmpresa,
                         idUsuario, d.data});
        QSqlQuery& q = figuras.query();
        if (!q.next()) throw EDatabaseError(QStringLiteral("Os valores do caixa do dia não puderam ser lidos."));
        Figuras f;
        f.saldoInicial = carry;
        f.gaveta = d.gaveta;
        f.creditos = dinheiroDe(q.value(0));
        f.debitos = dinheiroDe(q.value(1));
        f.faturamento = dinheiroDe(q.value(2)) + dinheiroDe(q.value(3));
        q.finish();
        // Needs the opening balance set above. Opening 100.00, drawer 250.00, credits 200.00 and
        // debits 50.00 give 250 + 50 - 200 - 100 = 0.00.
        f.diferenca = Diferenca(f.gaveta, f.creditos, f.debitos, f.saldoInicial);
        f.saldoFinal = f.gaveta;
        grava.Executa({textoSql(f.saldoInicial), textoSql(f.saldoFinal), textoSql(f.creditos), textoSql(f.debitos),
                       textoSql(f.faturamento), textoSql(f.diferenca), d.id, idEmpresa});
        // The next day opens with this day's drawer count, so a difference found here is not
        // carried further.
        carry = f.saldoFinal;
    }
    return n;
}

}  // namespace CaixaSaldos
