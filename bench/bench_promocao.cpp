// The price lookup of a sale (Verificar_Promocao_Venda) for 1,000 items, each a product of
// one of 200 promotions in force (five products each, two companies, three payment-form
// groups, half of them overlapping an older one), against the plainest way of doing the same
// work: the same statement prepared once and run for each item in a plain loop, its row read.
// Prints both times and the ratio.
#include "bench/BenchBanco.h"
#include "bench/BenchRazao.h"
#include "bench/BenchTempo.h"
#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

#include "data/Transacao.h"
#include "data/sales/VendasComum.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "platform/Clock.h"

namespace {
// Seeds a new database with products and promotions in one transaction, then runs the same lookup
// through three lambdas that share one connection and two running sums. plano and rotina first run
// once untimed, and a difference between their sums, or a sum of zero, ends the program with 1
// before anything is measured. Both must therefore walk the same products with the same payment
// group, 1 + i % 3. The clock is fixed before the seeding, so the promotions in force do not
// depend on the day of the run.
constexpr int kPromocoes = 200;
constexpr int kItens = 1000;

// Ends the process when a statement fails, after printing its SQL and the error, so callers go on
// without checking a result.
void executa(QSqlQuery& q)
{
    if (!q.exec()) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(q.lastQuery()), qPrintable(q.lastError().text()));
        std::exit(1);
    }
}
// For statements that run once. A failed prepare is not tested here; it shows up as a failed exec
// in the overload above. The handle is passed by value, which in Qt still means the same
// connection.
void executa(QSqlDatabase db, const QString& sql)
{
    QSqlQuery q(db);
    q.prepare(sql);
    executa(q);
}
}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    BancoNovoDeBench(dir);
    ModulosDeBench modulos;
    QSqlDatabase db = modulos.server->Conexao();
    // Promotions start between 1 and 10 May 2026 and end on 30 June, so at this instant all 200
    // are in force.
    Clock::SetFixed(QDateTime(QDate(2026, 5, 12), QTime(10, 0)));

    // These rows come before the products, which refer to them by fixed ids (ICMS 0, unit 1, brand
    // 1, NCM 1). UPDATE OR INSERT works whether or not the new database already holds the row.
    executa(db, "UPDATE OR INSERT INTO ICMS (ID, PORCICMS) VALUES (0, 0) MATCHING (ID)");
    executa(db, "INSERT INTO UNIDADEMEDIDA (ID, DESCRICAO) VALUES (1, 'UN')");
    executa(db, "INSERT INTO PRODUTO_NCM_SH (ID, NCM_SH, DESCRICAO) VALUES (1, '95059000', 'ARTIGOS DE FESTA')");
    executa(db, "INSERT INTO PRODUTO_MARCA (ID, DESCRICAO) VALUES (1, 'MARCA')");
    executa(db, "UPDATE OR INSERT INTO PRODUTOSETOR (IDSETOR, DESCRICAO) VALUES (1, 'GERAL') MATCHING (IDSETOR)");
    executa(db, "UPDATE OR INSERT INTO MUNICIPIO (ID, NOME, NOMEACENTUADO, UF) VALUES (4766, 'SAO PAULO', 'São Paulo', 'SP') MATCHING (ID)");
    // Each promotion below is linked to companies 1 and 2, and this adds the second. It uses
    // municipality 4766, so it follows that insert.
    executa(db, "UPDATE OR INSERT INTO EMPRESA (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO) VALUES (2, 'E2', 'E2', 4766) MATCHING (ID)");
    // One transaction for all the seeding, so the thousands of inserts do not commit one by one.
    // The block ends the prepared queries before the commit.
    db.transaction();
    {
        QSqlQuery p(db), pr(db), pe(db), pi(db), pp(db);
        p.prepare("INSERT INTO PRODUTO (ID, ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ID_ICMS, ID_UNIDADEMEDIDA, ID_PRODUTO_MARCA, ID_NCM_SH, "
                  "CODBAR, DESCRICAOECF, DESCRICAOLONGA, PRCOMPRA, PRCUSTO, PRVENDA, ATIVO, ID_CFOP, ID_TIPOPRODUTO, ID_ESTACAO) "
                  "VALUES (?, 1, 1, 0, 1, 1, 1, ?, ?, ?, 5, 6, 9.9, 'S', '1.101', 1, 0)");
        for (int i = 1; i <= kItens; ++i) {
            p.addBindValue(i);
            // Padded with zeros to 13 digits, so each product gets its own code: 7 becomes
            // 0000000000007.
            p.addBindValue(QStringLiteral("%1").arg(i, 13, 10, QLatin1Char('0')));
            p.addBindValue(QStringLiteral("PRODUTO %1").arg(i));
            p.addBindValue(QStringLiteral("PRODUTO %1 PARA FESTA").arg(i));
            executa(p);
        }
        pr.prepare("INSERT INTO PROMOCAO (ID, NOME_PROMOCAO, PRECO_FIXO, ID_PRODUTO, ID_PRODUTO_MARCA, ID_PRODUTO_SETOR, "
                   "ID_PRODUTO_SUBSETOR, ID_PRODUTO_ESTACAO, DT_ENTRADAEST_INICIO, DT_ENTRADAEST_FIM, DT_INICIO_PROMO, DT_FIM_PROMO, "
                   "TIPO_APLICACAO_VLTX, COMO_TRATAR_PROMO, DATA_ALT, EXCLUIDO) VALUES (?, ?, 'N', ?, 1, 1, 1, 0, '2026-01-01', "
                   "'2026-12-31', ?, ?, 'P', 'D', CURRENT_TIMESTAMP, 'N')");
        pe.prepare("INSERT INTO PROMOCAO_EMPRESA (ID_EMPRESA, ID_PROMOCAO) VALUES (?, ?)");
        pi.prepare("INSERT INTO PROMOCAO_ITEM (ID_PROMOCAO, ID_PRODUTO) VALUES (?, ?)");
        pp.prepare("INSERT INTO PROMOCAO_PRECO (ID_PROMOCAO, ID_FORMAPAGAMENTO_GRUPO, VALOR_TAXA_PROMO, DATA_ALT) "
                   "VALUES (?, ?, ?, CURRENT_TIMESTAMP)");
        // 1000 / 200 = 5. The division must be exact, or the last products would be left without a
        // promotion of their own.
        const int porPromocao = kItens / kPromocoes;
        for (int id = 1; id <= kPromocoes; ++id) {
            pr.addBindValue(id);
            pr.addBindValue(QStringLiteral("PROMO %1").arg(id));
            // First product of the promotion's own five: promotion 3 gives (3 - 1) * 5 + 1 = 11,
            // so it owns 11 to 15.
            pr.addBindValue((id - 1) * porPromocao + 1);
            pr.addBindValue(QDateTime(QDate(2026, 5, 1 + id % 10), QTime(0, 0)));
            pr.addBindValue(QDateTime(QDate(2026, 6, 30), QTime(23, 59, 59)));
            executa(pr);
            for (int e : {1, 2}) {
                pe.addBindValue(e);
                pe.addBindValue(id);
                executa(pe);
            }
            // Five products of its own and, every other promotion, five of the one before.
            for (int k = 0; k < porPromocao; ++k) {
                pi.addBindValue(id);
                pi.addBindValue((id - 1) * porPromocao + 1 + k);
                executa(pi);
                // Promotion 4 owns products 16 to 20 and also takes 11 to 15 from promotion 3.
                // Products of odd promotions thus have two candidates, and the lookup has to
                // choose one.
                if (id % 2 == 0) {
                    pi.addBindValue(id);
                    pi.addBindValue((id - 2) * porPromocao + 1 + k);
                    executa(pi);
                }
            }
            for (int g : {1, 2, 3}) {
                pp.addBindValue(id);
                pp.addBindValue(g);
                // Rates run from 5 (id 20) to 24 (id 19), never 0, so a promotion that is found
                // always adds to the sum.
                pp.addBindValue(QStringLiteral("%1").arg(5 + id % 20));
                executa(pp);
            }
        }
    }
    db.commit();

    // The statement is taken from the program's own constant, so a change to it reaches the plain
    // loop too.
    const QString& sql = promocao::kPromocaoEmVigor;
    double somaPlano = 0, somaRotina = 0;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    q.prepare(sql);
    auto plano = [&] {
        somaPlano = 0;
        for (int i = 1; i <= kItens; ++i) {
            const QDateTime agora = Clock::Now();
            // Positions follow the statement's placeholders: company, payment group, product, then
            // the current instant twice. The group cycles with the product: 1 gives 2, 2 gives 3,
            // 3 gives 1.
            q.bindValue(0, 1);
            q.bindValue(1, 1 + i % 3);
            q.bindValue(2, i);
            q.bindValue(3, agora);
            q.bindValue(4, agora);
            executa(q);
            if (q.next()) {
                somaPlano += q.value(0).toString().toDouble();
                (void)q.value(1).toString();
                (void)q.value(2).toString();
            }
            // Releases the cursor but keeps the statement prepared for the next item.
            q.finish();
        }
    };
    auto rotina = [&] {
        somaRotina = 0;
        Money taxa;
        QString tipo, como;
        for (int i = 1; i <= kItens; ++i)
            if (DMClient2->Verificar_Promocao_Venda(1, i, 1 + i % 3, taxa, tipo, como)) somaRotina += taxa.toSqlText(2).toDouble();
    };
    plano();
    rotina();
    // Comparing doubles exactly is sound here because the rates are small whole numbers. Zero is
    // refused because two lookups that find nothing would also agree.
    if (somaPlano != somaRotina || somaPlano == 0) {
        std::fprintf(stderr, "results differ: %.2f / %.2f\n", somaPlano, somaRotina);
        return 1;
    }
    // The receipt's items entered inside its transaction: the statement is prepared once for it.
    auto rotinaNaTransacao = [&] {
        // Opened and committed inside the lambda, so both are part of the measured time.
        TTransacao t(db);
        rotina();
        t.Commit();
    };
    const double tPlano = MelhorTempoMs(5, plano);
    const double tRotina = MelhorTempoMs(5, rotina);
    const double tTransacao = MelhorTempoMs(5, rotinaNaTransacao);
    std::printf("promotion in force for %d sale items against %d promotions\n", kItens, kPromocoes);
    std::printf("  prepared query in a plain loop:                %8.1f ms\n", tPlano);
    std::printf("  Verificar_Promocao_Venda, one transaction:     %8.1f ms\n", tTransacao);
    std::printf("  Verificar_Promocao_Venda, each on its own:     %8.1f ms\n", tRotina);
    std::printf("  ratio routine / plain: %.2f in one transaction, %.2f each on its own (target <= 1.5)\n",
                tTransacao / tPlano, tRotina / tPlano);
    LinhaDaRazao("routine / plain, one transaction", tTransacao / tPlano, 1.5);
    LinhaDaRazao("routine / plain, each on its own", tRotina / tPlano, 1.5);
    // The query goes before the connection handle it works through, and both are let go before
    // modulos is destroyed.
    q = QSqlQuery();
    db = QSqlDatabase();
    return 0;
}
