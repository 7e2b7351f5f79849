// The product lookup's search by long description (LocalizaProdutoEmpresaCDS_Resumo with the
// conditions the lookup gives it: the text contained, normal products, active, the current
// company's stock row, one row per product, ordered by description) into cdsConsProdutoRes,
// against the plainest way of doing the same work: the same statement and values read with a
// plain query into rows in memory. 20,000 products with a stock row in each of three companies
// and one to three suppliers each; prints both times and the ratio.
#include "bench/BenchBanco.h"
#include "bench/BenchRazao.h"
#include "bench/BenchTempo.h"
#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <cstdio>

#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "platform/ClientDataSet.h"
#include "platform/DataSetProvider.h"

namespace {
// Builds a catalogue in a fresh database, then times a lookup routine of the data module against a
// hand-written query for the same rows. Both sides use the connection of the server module and
// take the same condition and order fragments, so a change to either fragment reaches both. Each
// side runs once untimed and the two row counts must agree before anything is measured. The
// lambdas leave their counts in shared locals, which the check and the report read afterwards.
constexpr int kProdutos = 20000;

// Product i takes word i % 10, so GUARANA goes to the 2,000 multiples of 10. Of these, 153 are
// services (multiples of 130), 20 are inactive (multiples of 970) and one is both, which leaves
// 1,828 rows for the search to find.
const char* const kPalavras[] = {"GUARANA", "BOLO", "DOCE", "SALGADO", "BALAO", "VELA", "TOALHA", "COPO", "PRATO", "SUCO"};
}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    BancoNovoDeBench(dir);
    // Declared after the temporary directory, so the modules are destroyed before the directory
    // that holds their database is removed.
    ModulosDeBench modulos;
    QSqlDatabase db = modulos.server->Conexao();

    // The rate every product points to (a new database holds it already).
    bench_banco::Executa(db, "UPDATE OR INSERT INTO ICMS (ID, PORCICMS) VALUES (0, 0) MATCHING (ID)");
    bench_banco::Executa(db, "INSERT INTO UNIDADEMEDIDA (ID, DESCRICAO) VALUES (1, 'UN')");
    bench_banco::Executa(db, "INSERT INTO PRODUTO_NCM_SH (ID, NCM_SH, DESCRICAO) VALUES (1, '95059000', 'ARTIGOS DE FESTA')");
    bench_banco::Executa(db, "INSERT INTO PRODUTOSETOR (IDSETOR, DESCRICAO) VALUES (1, 'GERAL')");
    // The suppliers and companies inserted below carry this municipality's number, 4766, so it
    // goes in first.
    bench_banco::Executa(db, "UPDATE OR INSERT INTO MUNICIPIO (ID, NOME, NOMEACENTUADO, UF) VALUES (4766, 'SAO PAULO', 'São Paulo', 'SP') MATCHING (ID)");
    // The products use brands 1 + i % 20, that is 1 to 20. The query joins the brand with an inner
    // join, so a product whose brand had no row here would drop out of the result.
    for (int m = 1; m <= 20; ++m) bench_banco::Executa(db, QStringLiteral("INSERT INTO PRODUTO_MARCA (ID, DESCRICAO) VALUES (%1, 'MARCA %1')").arg(m));
    for (int f = 1; f <= 50; ++f)
        bench_banco::Executa(db, QStringLiteral("INSERT INTO FORNECEDOR (ID, ID_FORNECEDORTIPO, NOMEFANTASIA, ID_MUNICIPIO, PF_PJ, ID_RAMO_ATIVIDADE, "
                                   "ID_RAMO_ATUACAO, ID_PAIS, ID_PLANO_CONTA) VALUES (%1, 0, 'FORNECEDOR %1', 4766, 'J', 0, 0, 1, 0)")
                        .arg(f));
    for (int e : {2, 3})
        bench_banco::Executa(db, QStringLiteral("UPDATE OR INSERT INTO EMPRESA (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO) VALUES (%1, 'E%1', 'E%1', 4766) MATCHING (ID)").arg(e));
    // One transaction holds all the product, stock and supplier rows; without it each insert would
    // commit by itself and the setup would take far longer.
    db.transaction();
    {
        QSqlQuery p(db), e(db), f(db);
        // The question marks are filled by position, so the addBindValue calls in the loop must
        // keep this order: ID, brand, bar code, short and long description, reference, active,
        // service.
        p.prepare("INSERT INTO PRODUTO (ID, ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ID_ICMS, ID_UNIDADEMEDIDA, ID_PRODUTO_MARCA, ID_NCM_SH, "
                  "CODBAR, DESCRICAOECF, DESCRICAOLONGA, REFFABRICANTE, PRCOMPRA, PRCUSTO, PRVENDA, ATIVO, SERVICO, ID_CFOP, "
                  "ID_TIPOPRODUTO, ID_ESTACAO) VALUES (?, 1, 1, 0, 1, ?, 1, ?, ?, ?, ?, 5, 6, 6, ?, ?, '1.101', 1, 0)");
        e.prepare("INSERT INTO PRODUTOESTOQUE (ID_EMPRESA, ID_PRODUTO, ESTOQUE, ESTOQUEMIN, PRCOMPRA, PRCUSTO, PRVENDA, "
                  "ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ATIVO) VALUES (?, ?, ?, 1, 5, ?, ?, 1, 1, 'S')");
        f.prepare("INSERT INTO PRODUTO_FORNECEDOR (ID_PRODUTO, ID_FORNECEDOR) VALUES (?, ?)");
        for (int i = 1; i <= kProdutos; ++i) {
            const QString palavra = QString::fromLatin1(kPalavras[i % 10]);
            const QString longa = QStringLiteral("%1 MODELO %2 PARA FESTA INFANTIL COM ACABAMENTO ESPECIAL").arg(palavra).arg(i);
            p.addBindValue(i);
            p.addBindValue(1 + i % 20);
            // Padded with zeros to 13 digits: product 42 gets 0000000000042.
            p.addBindValue(QStringLiteral("%1").arg(i, 13, 10, QLatin1Char('0')));
            // The first 30 characters of the long text: product 10 gets "GUARANA MODELO 10 PARA
            // FESTA I".
            p.addBindValue(longa.left(30));
            p.addBindValue(longa);
            p.addBindValue(QStringLiteral("REF-%1").arg(i));
            // These two marks give the search something to filter out: every 97th product is
            // inactive and every 13th is a service.
            p.addBindValue(i % 97 == 0 ? QStringLiteral("N") : QStringLiteral("S"));
            p.addBindValue(i % 13 == 0 ? QStringLiteral("S") : QStringLiteral("N"));
            if (!p.exec()) { std::fprintf(stderr, "%s\n", qPrintable(p.lastError().text())); return 1; }
            for (int emp = 1; emp <= 3; ++emp) {
                e.addBindValue(emp);
                e.addBindValue(i);
                e.addBindValue(i % 40);
                // Prices differ by company, 7.25 and 9.90 in company 1 up to 9.25 and 11.90 in
                // company 3, and are bound as text so that no binary rounding enters.
                e.addBindValue(QStringLiteral("%1.25").arg(6 + emp));
                e.addBindValue(QStringLiteral("%1.90").arg(8 + emp));
                if (!e.exec()) { std::fprintf(stderr, "%s\n", qPrintable(e.lastError().text())); return 1; }
            }
            // A product gets i % 3 + 1 suppliers. Steps of 17 within 50 keep them distinct:
            // product 5 gets suppliers 6, 23 and 40.
            for (int k = 0; k <= i % 3; ++k) {
                f.addBindValue(i);
                f.addBindValue(1 + (i + k * 17) % 50);
                if (!f.exec()) { std::fprintf(stderr, "%s\n", qPrintable(f.lastError().text())); return 1; }
            }
        }
    }
    db.commit();

    // The conditions the lookup gives the routine for "Descrição Longa" that contains GUARANA.
    SqlFragment condicao(QStringLiteral(" and UPPER(P.DESCRICAOLONGA) LIKE ? ESCAPE '\\' and P.SERVICO = 'N' and P.ATIVO = 'S' "
                                        "and PE.ID_EMPRESA = ?"),
                         {QStringLiteral("%GUARANA%"), 1});
    const SqlFragment ordem(QStringLiteral(" order by P.DESCRICAOLONGA"));
    // The list serves both the select and the group by, since Firebird wants every plain selected
    // column grouped. The brand's description must stay last, because the select adds its alias
    // right after the list.
    const QString colunas = QStringLiteral(
        "P.ID, P.CODBAR, P.DESCRICAOLONGA, P.REFFABRICANTE, PE.PRCOMPRA, PE.PRCUSTO, PE.PRVENDA, PE.ESTOQUE, PE.ESTOQUEMIN, M.DESCRICAO");
    // The where 1=1 lets the condition, which begins with " and ", be appended as it is. The join
    // to the suppliers repeats a product once per supplier, and the group by folds those repeats
    // back into one row.
    const QString sql = QStringLiteral("select ") + colunas
        + QStringLiteral(" as Marca from PRODUTO P left join PRODUTO_FORNECEDOR PF on PF.ID_PRODUTO = P.ID"
                         " inner join PRODUTOESTOQUE PE on PE.ID_PRODUTO = P.ID"
                         " inner join PRODUTO_MARCA M on M.ID = P.ID_PRODUTO_MARCA where 1=1")
        + condicao.sql + QStringLiteral(" group by ") + colunas + ordem.sql;

    int linhasPlano = 0, linhasRotina = 0;
    auto plano = [&] {
        QSqlQuery q(db);
        // Forward-only reading spares Qt from caching the rows, and the high precision policy
        // avoids rounding decimals through doubles.
        q.setForwardOnly(true);
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        q.prepare(sql);
        for (const QVariant& v : condicao.values) q.addBindValue(v);
        if (!q.exec()) { std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text())); std::exit(1); }
        std::vector<QVariantList> linhas;
        const int n = q.record().count();
        while (q.next()) {
            QVariantList l;
            for (int c = 0; c < n; ++c) l << q.value(c);
            linhas.push_back(std::move(l));
        }
        linhasPlano = int(linhas.size());
    };
    auto rotina = [&] {
        // A false result ends the program, so a search that found nothing is never timed.
        if (!DMClient->LocalizaProdutoEmpresaCDS_Resumo(condicao, ordem)) { std::fprintf(stderr, "nada encontrado\n"); std::exit(1); }
        linhasRotina = DMClient->cdsConsProdutoRes->RecordCount();
    };
    // These untimed runs warm the database cache for both sides and fill the two counts compared
    // next.
    plano();
    rotina();
    if (linhasPlano != linhasRotina) {
        std::fprintf(stderr, "rows differ: %d / %d\n", linhasPlano, linhasRotina);
        return 1;
    }
    const double tPlano = MelhorTempoMs(5, plano);
    const double tRotina = MelhorTempoMs(5, rotina);
    std::printf("product lookup by long description, %d products in 3 companies, %d rows found\n", kProdutos, linhasRotina);
    std::printf("  plain query:                          %8.1f ms\n", tPlano);
    std::printf("  LocalizaProdutoEmpresaCDS_Resumo:     %8.1f ms\n", tRotina);
    std::printf("  ratio routine / raw query: %.2f (target <= 2)\n", tRotina / tPlano);
    LinhaDaRazao("routine / raw query", tRotina / tPlano, 2);
    // Lets go of this copy of the connection before the modules are destroyed at the end of main.
    db = QSqlDatabase();
    return 0;
}
