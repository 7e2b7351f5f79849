// Anticipating 1,000 received cheques (AntecipaCheques) and 1,000 receivables as bank titles
// (AntecipaTitulos): each reads the due dates and values, writes one detail row per document
// with its days and interest and flags the document, in one transaction; against a plain loop
// of the same statements, prepared once, in one transaction. Each round starts from the same
// open documents (the rows of the previous round removed outside the timing).
#include "bench/BenchBanco.h"
#include "bench/BenchRazao.h"
#include "bench/BenchTempo.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>
#include <cstdlib>

#include "finance/DepositosAntecipacoes.h"
#include "platform/DialogService.h"
#include "platform/Money.h"

namespace {

// The floor: the same statements, prepared once, one transaction.
void plano(QSqlDatabase& db, const QList<int>& ids, const QString& select, const QString& insert, const QString& update,
           const QDate& data, Money taxa)
{
    // Reads and writes share this transaction. A failing statement exits the program before the
    // commit, so no half-finished round is kept.
    db.transaction();
    QSqlQuery s(db), i(db), u(db);
    // VALOR then arrives as text, and Money::parse gets the exact decimals rather than a rounded
    // double.
    s.setNumericalPrecisionPolicy(QSql::HighPrecision);
    s.prepare(select);
    i.prepare(insert);
    u.prepare(update);
    // The first loop fills this in the order of ids and the second reads it by the same index k,
    // so position k must stay the same document in both.
    std::vector<std::pair<QDate, Money>> v;
    v.reserve(ids.size());
    for (int id : ids) {
        // Position 0 is the document and position 1 the company, as in the WHERE of the select and
        // of the update.
        s.bindValue(0, id);
        s.bindValue(1, 1);
        if (!s.exec() || !s.next()) std::exit(1);
        v.push_back({s.value(0).toDate(), Money::parse(s.value(1).toString())});
        // Releases the result so that the prepared select can run again for the next id.
        s.finish();
    }
    for (int k = 0; k < ids.size(); ++k) {
        // Days from the anticipation date to the due date, negative for a document already
        // overdue: due 2026-02-25 and anticipated 2026-03-10 gives -13.
        const int dias = int(data.daysTo(v[k].first));
        // Bound by position, so this order must follow the column list of both insert statements:
        // document, company 1, user 1, account 11, date, days, rate, interest.
        const QVariantList vals{ids[k], 1, 1, 11, data, dias, taxa.toSqlText(2),
                                DepositosAntecipacoes::Juros(v[k].second, taxa, dias).toSqlText(2)};
        for (int c = 0; c < vals.size(); ++c) i.bindValue(c, vals[c]);
        if (!i.exec()) { std::fprintf(stderr, "%s\n", qPrintable(i.lastError().text())); std::exit(1); }
        u.bindValue(0, ids[k]);
        u.bindValue(1, 1);
        if (!u.exec()) std::exit(1);
    }
    db.commit();
}

// Returns the shortest round in milliseconds. limpa runs before the timer starts, so putting the
// documents back is not counted; the minimum drops rounds slowed by other activity on the machine.
// With no rounds it would return the starting 1e18.
double melhor(int rodadas, const std::function<void()>& limpa, const std::function<void()>& trabalho)
{
    double m = 1e18;
    for (int r = 0; r < rodadas; ++r) {
        limpa();
        QElapsedTimer t;
        t.start();
        trabalho();
        m = std::min(m, double(t.nsecsElapsed()) / 1e6);
    }
    return m;
}

}  // namespace

// Seeds the documents, checks that both ways give the same cheque totals, and only then times
// cheques and titles. The exit status is 1 when a call fails or the totals differ.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    constexpr int kDocs = 1000;
    // A fixed date, not today, keeps days and interest the same from run to run.
    const QDate data(2026, 3, 10);
    const Money taxa = Money::parse("2.75");
    QTemporaryDir dir;
    BancoNovoDeBench(dir);
    ModulosDeBench modulos;
    DMClient->IDUsuario = 1;
    QSqlDatabase db = modulos.server->Conexao();
    // MATCHING overwrites a row that already has this key, so these statements work whether or not
    // the new database brings the row with it. The plain INSERTs below need their keys to be free.
    bench_banco::Executa(db, "UPDATE OR INSERT INTO MUNICIPIO (ID, NOME, NOMEACENTUADO, UF) VALUES (4766, 'SAO PAULO', 'São Paulo', 'SP') MATCHING (ID)");
    bench_banco::Executa(db, "UPDATE OR INSERT INTO VENDEDOR (ID, ID_EMPRESA, NOME, ID_MUNICIPIO, ATIVO) VALUES (7, 1, 'VENDEDORA', 4766, 'S') MATCHING (ID, ID_EMPRESA)");
    bench_banco::Executa(db, "UPDATE OR INSERT INTO TIPODOCUMENTO (ID, DESCRICAO) VALUES (1, 'DUPLICATA') MATCHING (ID)");
    bench_banco::Executa(db, "UPDATE OR INSERT INTO BANCO (ID, CODIGO, NOME) VALUES (1, 341, 'ITAU') MATCHING (ID)");
    // Account 11 is the one the plain loop writes and the one passed to AntecipaCheques and
    // AntecipaTitulos.
    bench_banco::Executa(db, "INSERT INTO BANCO_CONTA (ID, ID_BANCO, ID_EMPRESA, IP_PLANO_CONTA, TIPO_CONTA, AGENCIA, NUM_CONTA, CORRENTISTA, ATIVA) "
                "VALUES (11, 1, 1, 0, 'C', '0101', '12345', 'BUFFET', 'S')");
    bench_banco::Executa(db, "INSERT INTO CLIENTE (ID, ID_EMPRESA, NOME, RAZAO, ID_CLIENTETIPO, ID_VENDEDOR, ID_MUNICIPIO, PF_PJ, DTNASCIMENTO, "
                "ATIVO, ID_MUNICIPIO_COBR, ID_MUNICIPIO_COMERC, ID_GRAU_ESCOLAR, ID_FORMACAO, ID_OCUPACAO, ID_DESCONTO_VIP, ID_PAIS) "
                "VALUES (300, 1, 'CLIENTE', 'CLIENTE LTDA', 0, 7, 4766, 'F', '1990-01-01', 'S', 4766, 4766, 0, 0, 0, 0, 1)");
    QList<int> cheques, titulos;
    db.transaction();
    for (int i = 1; i <= kDocs; ++i) {
        // Whole part from 100 to 4099, cents padded to two digits: i = 1 gives 137.01, i = 150
        // gives 1650.50. Without the padding i = 1 would read 137.1, ten cents instead of one.
        const QString v = QString("%1.%2").arg(100 + (i * 37) % 4000).arg(i % 100, 2, 10, QChar('0'));
        // Due dates run from 20 days before the anticipation date to 179 after it: i = 1 falls 13
        // days before, i = 100 falls 80 days after. Overdue documents are thus part of the load.
        const QDate venc = data.addDays(-20 + (i * 7) % 200);
        bench_banco::Executa(db, "INSERT INTO CHEQUE_EXTERNO (ID, ID_EMPRESA, ID_BANCO, ID_CLIENTE, ID_USUARIO, ID_VENDEDOR, AGENCIA, NUM_CONTA, "
                    "CORRENTISTA, CPF, CNPJ, PF_PJ, NUM_CHEQUE, EMISSAO, VENCIMENTO, VALOR, NUM_NOTA, DTCADASTRO, CH_REPASSADO, "
                    "CH_DEVOLVIDO, CH_DEPOSITADO, CH_ANTECIPADO) VALUES (?, 1, 1, 300, 1, 7, '0101', '5566', 'CORRENTISTA', '', '', "
                    "'F', ?, '2026-01-01', ?, ?, 0, '2026-01-01', 'N', 'N', 'N', 'N')",
                {i, i, venc, v});
        // Same id, due date and value as the cheque above, so the two halves of the benchmark work
        // on equal data. ANTECIPADO starts as 'N', like CH_ANTECIPADO there.
        bench_banco::Executa(db, "INSERT INTO LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_VENDEDOR, "
                    "ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, NUM_DOCUMENTO, "
                    "TOTAL_PAGO, TOTAL_MULTA, TOTAL_JUROS, TOTAL_DESCONTO, TOTAL_OUTROS, TOTAL_HONORARIOS, QTD_PAGTOS, ANTECIPADO) "
                    "VALUES (?, 1, 300, 1, 0, 7, 1, 'M', 0, 1, 1, '2026-01-01', ?, ?, 'DOC', 0, 0, 0, 0, 0, 0, 0, 'N')",
                {i, venc, v});
        cheques << i;
        titulos << i;
    }
    db.commit();

    // Undoes both effects of a round, the detail rows and the flag, so the next one starts with an
    // empty detail table and open cheques.
    auto limpaCheques = [&] {
        bench_banco::Executa(db, "DELETE FROM CHEQUE_EXTERNO_ANTECIPADO");
        bench_banco::Executa(db, "UPDATE CHEQUE_EXTERNO SET CH_ANTECIPADO = 'N'");
    };
    auto limpaTitulos = [&] {
        bench_banco::Executa(db, "DELETE FROM LANCAMENTO_A_RECEBER_ANTECIPADO");
        bench_banco::Executa(db, "UPDATE LANCAMENTO_A_RECEBER SET ANTECIPADO = 'N'");
    };
    // Joins row count, total interest and total days into one text, so a single comparison covers
    // the three. On an empty table the sums are NULL, which makes the whole text NULL and the
    // returned string empty.
    auto soma = [&](const char* tabela) {
        QSqlQuery q(db);
        q.exec(QString("SELECT COUNT(*) || '/' || SUM(VALOR_JUROS) || '/' || SUM(DIAS) FROM %1").arg(tabela));
        q.next();
        return q.value(0).toString();
    };
    // The plain loop reads column 0 as the due date and column 1 as the value, so both selects
    // must keep this order.
    const QString selChq = "SELECT VENCIMENTO, VALOR FROM CHEQUE_EXTERNO WHERE ID = ? AND ID_EMPRESA = ?";
    const QString insChq = "INSERT INTO CHEQUE_EXTERNO_ANTECIPADO (ID_CHEQUE_EXTERNO, ID_EMPRESA, ID_USUARIO, ID_BANCO_CONTA, "
                           "DATA_ANTECIPADO, DIAS, TAXA_JUROS, VALOR_JUROS) VALUES (?, ?, ?, ?, ?, ?, ?, ?)";
    const QString updChq = "UPDATE CHEQUE_EXTERNO SET CH_ANTECIPADO = 'S' WHERE ID = ? AND ID_EMPRESA = ?";
    const QString selTit = "SELECT DT_VENCIMENTO, VALOR FROM LANCAMENTO_A_RECEBER WHERE ID = ? AND ID_EMPRESA = ?";
    const QString insTit = "INSERT INTO LANCAMENTO_A_RECEBER_ANTECIPADO (ID_LANCAMENTO_A_RECEBER, ID_EMPRESA, ID_USUARIO, "
                           "ID_BANCO_CONTA, DATA_ANTECIPADO, DIAS, TAXA_JUROS, VALOR_JUROS) VALUES (?, ?, ?, ?, ?, ?, ?, ?)";
    const QString updTit = "UPDATE LANCAMENTO_A_RECEBER SET ANTECIPADO = 'S' WHERE ID = ? AND ID_EMPRESA = ?";

    // Both ways write the same rows.
    limpaCheques();
    // Runs outside the timing, so besides giving the reference totals it warms the caches before
    // the first measured round.
    if (!DepositosAntecipacoes::AntecipaCheques(cheques, 11, data, taxa)) return 1;
    const QString r1 = soma("CHEQUE_EXTERNO_ANTECIPADO");
    // Without this the plain loop would add its rows to those just written, and the totals could
    // not match.
    limpaCheques();
    plano(db, cheques, selChq, insChq, updChq, data, taxa);
    if (soma("CHEQUE_EXTERNO_ANTECIPADO") != r1) { std::fprintf(stderr, "cheque rows differ\n"); return 1; }

    // Both ways get the same cleaning and five rounds, so the two minimums can be compared.
    const double tChqPlano = melhor(5, limpaCheques, [&] { plano(db, cheques, selChq, insChq, updChq, data, taxa); });
    const double tChq = melhor(5, limpaCheques, [&] {
        if (!DepositosAntecipacoes::AntecipaCheques(cheques, 11, data, taxa)) std::exit(1);
    });
    const double tTitPlano = melhor(5, limpaTitulos, [&] { plano(db, titulos, selTit, insTit, updTit, data, taxa); });
    const double tTit = melhor(5, limpaTitulos, [&] {
        if (!DepositosAntecipacoes::AntecipaTitulos(titulos, 11, data, taxa)) std::exit(1);
    });
    std::printf("anticipating %d cheques and %d titles, one transaction each\n", kDocs, kDocs);
    std::printf("  cheques: plain loop %8.1f ms, AntecipaCheques %8.1f ms\n", tChqPlano, tChq);
    std::printf("  titles:  plain loop %8.1f ms, AntecipaTitulos %8.1f ms\n", tTitPlano, tTit);
    std::printf("ratio cheques / plain: %.2f\n", tChq / tChqPlano);
    LinhaDaRazao("cheques / plain", tChq / tChqPlano);
    std::printf("ratio titles / plain: %.2f\n", tTit / tTitPlano);
    LinhaDaRazao("titles / plain", tTit / tTitPlano);
    return 0;
}
