// The product turnover of a year (SelecionaRelProdutosEmpresaGiro: every product with its
// stock row, the entries of validated incoming invoices and the exits of closed receipts
// summed per product, into cdsRelProdutoGiro with mark-up, sold margin and the two turnover
// figures, then walked as the supplier form's totals walk it) against the plainest way of
// doing the same work: the same statement read with plain Qt SQL, every column fetched, the
// four figures worked out on doubles in the read loop. 5,000 products, 2,400 invoices of 10
// items and 12,000 receipts of 3 items over a year; prints both times and the ratio.
#include "bench/BenchBanco.h"
#include "bench/BenchRazao.h"
#include "bench/BenchTempo.h"
#include <QApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "platform/IniFile.h"
#include "data/reports/uDMRelClient.h"

namespace {
// Fills an empty database with a year of made-up stock movement, then has two closures, plano and
// rotina, compute the same turnover report and compares their best times. Each closure leaves its
// row count and turnover sum in variables of main, and these are compared before a time is
// printed, so a fast but wrong result ends the run with 1. The data follows from the loop counters
// alone, which makes runs repeatable. Seeding has to be committed before either side reads, and
// the database handle has to go before the modules are shut down.
constexpr int kProdutos = 5000;
constexpr int kNotas = 2400;
constexpr int kItensNota = 10;
constexpr int kCupons = 12000;
constexpr int kItensCupom = 3;
const QDate kInicio(2025, 6, 1);
const QDate kFim(2026, 5, 31);

// Runs an already prepared and bound query. A failure prints the driver's text and ends the
// process with status 1, so no time is taken on half-filled tables or a broken statement.
void roda(QSqlQuery& q)
{
    if (!q.exec()) {
        std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
        std::exit(1);
    }
}

// a / b x 100 - menos, 0 counted as "empty" when b is 0.
double percentual(double a, double b, double menos) { return b == 0 ? 0 : a / b * 100 - menos; }

}  // namespace

int main(int argc, char** argv)
{
    // Qt picks its platform plugin while QApplication is constructed, so the variable has to be
    // set before that. A value already given by the caller is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Declared before modulos, so it is destroyed after it: the folder with the database outlives
    // the modules that have it open.
    QTemporaryDir dir;
    BancoNovoDeBench(dir);
    ModulosDeBench modulos;
    QSqlDatabase db = modulos.server->Conexao();

    // Rows that the products, invoices and receipts below refer to by id, so they go in first.
    // UPDATE OR INSERT is used where the new database may already hold the row, and leaves one row
    // in either case.
    for (const char* sql : {
             "UPDATE OR INSERT INTO CFOP (ID, TIPO, DESCRICAOLONGA) VALUES ('5.102', 'D', 'Venda') MATCHING (ID)",
             "UPDATE OR INSERT INTO USUARIO (PKIDUSUARIO, ID_EMPRESA, NOME, LOGIN, SENHA, DT_ALT) "
             "VALUES (1, 1, 'OPERADOR', 'OPERADOR', 'x', CURRENT_DATE) MATCHING (PKIDUSUARIO)",
             "INSERT INTO UNIDADEMEDIDA (ID, DESCRICAO, UN_MED_ABREVIATURA) VALUES (900, 'UNIDADE', 'UN')",
             "INSERT INTO PRODUTO_NCM_SH (ID, NCM_SH, DESCRICAO, ID_FISCO_IBPT) VALUES (900, '95059000', 'ARTIGOS DE FESTA', 0)",
             "INSERT INTO PRODUTO_MARCA (ID, DESCRICAO) VALUES (900, 'MARCA')",
             "INSERT INTO PRODUTOSETOR (IDSETOR, DESCRICAO, ORDEM) VALUES (10, 'FESTA', 0)",
             "INSERT INTO PRODUTOSUBSETOR (IDSETOR, IDSUBSETOR, DESCRICAO, SUBSETOR_MARGEM_PARA_VENDA) VALUES (10, 1, 'BALOES', 0)"})
        bench_banco::Executa(db, QString::fromUtf8(sql));
    // One transaction for the 84,400 inserts that follow (10,000 for products and stock, 26,400
    // for invoices, 48,000 for receipts); otherwise each statement would be committed by itself.
    db.transaction();
    {
        QSqlQuery p(db), e(db);
        p.prepare("INSERT INTO PRODUTO (ID, ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ID_ICMS, ID_UNIDADEMEDIDA, ID_PRODUTO_MARCA, ID_NCM_SH, "
                  "CODBAR, DESCRICAOECF, DESCRICAOLONGA, PRCOMPRA, PRCUSTO, PRVENDA, ATIVO, SERVICO, ID_CFOP, ID_TIPOPRODUTO, ID_ESTACAO) "
                  "VALUES (?, 10, 1, 0, 900, 900, 900, ?, ?, ?, 1, ?, ?, 'S', 'N', '1.101', 1, 0)");
        e.prepare("INSERT INTO PRODUTOESTOQUE (ID_EMPRESA, ID_PRODUTO, ESTOQUE, ESTOQUEMIN, PRCOMPRA, PRCUSTO, PRVENDA, ID_PRODUTOSETOR, "
                  "ID_PRODUTOSUBSETOR, ATIVO) VALUES (1, ?, ?, 1, 1, ?, ?, 10, 1, 'S')");
        for (int n = 1; n <= kProdutos; ++n) {
            // Cost runs from 2.50 to 41.50 and price from 4.90 to 63.90 on different cycles, so
            // margins vary and can be negative: product 45 costs 7.50 and sells at 49.90, product
            // 79 costs 41.50 and sells at 23.90. Cost is never zero, so the mark-up always has a
            // divisor.
            const QString custo = QStringLiteral("%1.50").arg(2 + n % 40), venda = QStringLiteral("%1.90").arg(4 + n % 60);
            p.addBindValue(n);
            p.addBindValue(QStringLiteral("789%1").arg(n, 8, 10, QLatin1Char('0')));
            p.addBindValue(QStringLiteral("PRODUTO %1").arg(n));
            // The number falls as the id rises, so ordering by DESCRICAOLONGA reverses the
            // insertion order and the sort has real work. The zero padding makes text order equal
            // to number order.
            p.addBindValue(QStringLiteral("PRODUTO DE FESTA NUMERO %1").arg(kProdutos - n, 5, 10, QLatin1Char('0')));
            p.addBindValue(custo);
            p.addBindValue(venda);
            roda(p);
            e.addBindValue(n);
            e.addBindValue(QString::number(n % 90));
            e.addBindValue(custo);
            e.addBindValue(venda);
            roda(e);
        }
        QSqlQuery nf(db), ni(db);
        nf.prepare("INSERT INTO NOTAFISCAL (ID, ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, ID_TRANSPORTADORA, ID_USUARIO, NUMERO, SERIE, "
                   "STATUS_NOTA, TIPO_OPERACAO, DATA_EMISSAO, DATA_ENTRADA_SAIDA, HORA_ENTRADA_SAIDA, VALOR_TOTAL_PRODUTOS, "
                   "VALOR_TOTAL_NOTA) VALUES (?, 1, 0, '1102', 0, 1, ?, '1', ?, 'E', ?, ?, '10:00:00', 100, 100)");
        ni.prepare("INSERT INTO NOTAFISCAL_ITEM (ID, ID_NOTAFISCAL, ID_PRODUTO, ID_CFOP, QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL) "
                   "VALUES (?, ?, ?, '1102', ?, ?, ?)");
        int item = 0;
        for (int n = 1; n <= kNotas; ++n) {
            // Offsets run from 0 to 364, and kInicio plus 364 days is kFim, so each invoice falls
            // inside the period asked for.
            const QDate d = kInicio.addDays(n % 365);
            nf.addBindValue(n);
            nf.addBindValue(QString::number(n));
            // Every tenth invoice gets E, 240 of the 2,400, so the table holds both statuses.
            nf.addBindValue(n % 10 == 0 ? QStringLiteral("E") : QStringLiteral("V"));
            nf.addBindValue(d);
            nf.addBindValue(d);
            roda(nf);
            for (int k = 0; k < kItensNota; ++k) {
                // The item id runs on across all invoices, from 1 to 24,000; it does not restart
                // with the note.
                ni.addBindValue(++item);
                ni.addBindValue(n);
                // The remainder plus 1 stays within 1 to 5,000, the ids inserted above. Invoice 1
                // takes product 8 for k = 0 and product 1187 for k = 9; ten steps of 131 stay
                // below 5,000, so no product repeats within an invoice.
                ni.addBindValue(1 + (n * 7 + k * 131) % kProdutos);
                ni.addBindValue(QString::number(5 + k));
                ni.addBindValue(QStringLiteral("3.25"));
                ni.addBindValue(QString::number((5 + k) * 3.25, 'f', 2));
                roda(ni);
            }
        }
        QSqlQuery c(db), i(db);
        c.prepare("INSERT INTO CUPOMFISCAL (IDCUPOM, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_ICMS, ID_VENDEDOR, ID_CFOP, ID_USUARIO, "
                  "ID_ECF, DATA, HORA, TOTALLIQUIDO, VALIDADO) VALUES (?, 1, 0, 1, 1, 1, '5.102', 1, 1, ?, '10:00:00', 50, ?)");
        i.prepare("INSERT INTO CUPOMITEM (ID, IDCUPOM, ID_EMPRESA, ID_PRODUTO, QUANTIDADE, PRECO, PRECOCUSTO, VALORTOTAL, ID_CFOP) "
                  "VALUES (?, ?, 1, ?, ?, 6.9, 3.5, ?, '5.102')");
        for (int n = 1; n <= kCupons; ++n) {
            c.addBindValue(n);
            c.addBindValue(kInicio.addDays(n % 365));
            // Every twelfth receipt, 1,000 of the 12,000, is stored with N.
            c.addBindValue(n % 12 == 0 ? QStringLiteral("N") : QStringLiteral("S"));
            roda(c);
            for (int k = 1; k <= kItensCupom; ++k) {
                // Here the id restarts at 1 for each receipt, so an item is identified by ID and
                // IDCUPOM together.
                i.addBindValue(k);
                i.addBindValue(n);
                i.addBindValue(1 + (n * 13 + k * 977) % kProdutos);
                i.addBindValue(QString::number(k));
                i.addBindValue(QString::number(k * 6.9, 'f', 2));
                roda(i);
            }
        }
    }
    // The prepared queries have gone out of scope by now, and both sides read only committed rows.
    db.commit();

    // Passed to both sides, so both pay for the same sort.
    const SqlFragment ordem(QStringLiteral(" order by P.DESCRICAOLONGA, P.ID"));
    double giroPlano = 0;
    Money giroRotina;
    int linhasPlano = 0, linhasRotina = 0;
    // The floor: the routine's statement, every column read as the driver gives it, the
    // mark-up, sold margin and the two turnover figures worked out on doubles.
    auto plano = [&] {
        const SqlFragment sql = TDMRelClient::SqlProdutosEmpresaGiro(1, SqlFragment(), ordem, kInicio, kFim);
        QSqlQuery q(db);
        // Spares Qt from caching rows for scrolling back. It must be set before the query is
        // executed.
        q.setForwardOnly(true);
        if (!q.prepare(sql.sql)) { std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text())); std::exit(1); }
        for (const QVariant& v : sql.values) q.addBindValue(v);
        roda(q);
        // Positions are looked up once, so the loop does no search by name. They index l as well,
        // because l first receives all n columns in statement order.
        const QSqlRecord r = q.record();
        const int n = r.count();
        const int iCusto = r.indexOf("PRCUSTO"), iVenda = r.indexOf("PRVENDA"), iEq = r.indexOf("ENTRADA_QTD"),
                  iEv = r.indexOf("ENTRADA_PRCUSTO"), iSq = r.indexOf("SAIDA_QTD"), iSc = r.indexOf("SAIDA_PRCUSTO"),
                  iSv = r.indexOf("SAIDA_PRVENDA");
        std::vector<QVariantList> linhas;
        giroPlano = 0;
        while (q.next()) {
            QVariantList l;
            l.reserve(n + 4);
            for (int c = 0; c < n; ++c) l << q.value(c);
            const double giro = percentual(l[iSq].toDouble(), l[iEq].toDouble(), 0);
            // Subtracting 100 turns a price-to-cost ratio into a margin: product 1, bought at 3.50
            // and sold at 5.90, gives 68.57.
            l << percentual(l[iVenda].toDouble(), l[iCusto].toDouble(), 100) << percentual(l[iSv].toDouble(), l[iSc].toDouble(), 100)
              << giro << percentual(l[iSc].toDouble(), l[iEv].toDouble(), 0);
            giroPlano += giro;
            // Rows are kept until the closure ends, so this side also pays for holding the whole
            // result in memory.
            linhas.push_back(std::move(l));
        }
        // next() returns false both at the end and on an error; lastError tells the two apart.
        if (q.lastError().isValid()) std::fprintf(stderr, "plain loop stopped: %s\n", qPrintable(q.lastError().text()));
        linhasPlano = int(linhas.size());
    };
    auto rotina = [&] {
        if (!RelClient().SelecionaRelProdutosEmpresaGiro(SqlFragment(), ordem, kInicio, kFim)) {
            std::fprintf(stderr, "SelecionaRelProdutosEmpresaGiro falhou\n");
            std::exit(1);
        }
        TClientDataSet& ds = *RelClient().cdsRelProdutoGiro;
        // Reset in each round, so the sum compared later belongs to the last round alone.
        giroRotina = Money();
        // Looked up once; the reference gives the value of whichever record the data set stands
        // on. A null figure is skipped in the walk, which matches the 0 that percentual returns
        // for a zero divisor.
        TField& giro = ds.FieldByName("xGiroQtd");
        for (ds.First(); !ds.Eof(); ds.Next())
            if (!giro.IsNull()) giroRotina += giro.AsMoney();
        linhasRotina = ds.RecordCount();
    };
    // One untimed run of each side, so the first measured round does not carry the cost of cold
    // caches.
    plano();
    rotina();
    // Starts above any real time, so the first round replaces it. The sides take turns within a
    // round, which spreads a slow spell of the machine over both.
    double tPlano = 1e18, tRotina = 1e18;
    for (int rodada = 0; rodada < 3; ++rodada) {
        tRotina = std::min(tRotina, MelhorTempoMs(1, rotina));
        tPlano = std::min(tPlano, MelhorTempoMs(1, plano));
    }
    // Each figure is rounded to two decimals by the routine: the sums agree within that.
    if (linhasPlano != kProdutos || linhasRotina != kProdutos || std::abs(giroPlano - giroRotina.toDouble()) > kProdutos * 0.005) {
        std::fprintf(stderr, "rows %d / %d (expected %d), turnover %.2f / %s\n", linhasPlano, linhasRotina, kProdutos, giroPlano,
                     qPrintable(giroRotina.toPlainString()));
        return 1;
    }
    std::printf("SelecionaRelProdutosEmpresaGiro, %d products, %d invoices of %d items, %d receipts of %d items in a year\n", kProdutos,
                kNotas, kItensNota, kCupons, kItensCupom);
    std::printf("  plain query loop:   %8.1f ms\n", tPlano);
    std::printf("  routine and walk:   %8.1f ms\n", tRotina);
    std::printf("  ratio routine / raw query: %.2f (target <= 2)\n", tRotina / tPlano);
    LinhaDaRazao("routine / raw query", tRotina / tPlano, 2);
    FreeReportDataModules();
    // Drops this copy of the connection before the modules close, as Qt expects no QSqlDatabase
    // copy in use when a connection is removed.
    db = QSqlDatabase();
    modulos.Encerra();
    SetProgramFolderForTests(QString());
    return 0;
}
