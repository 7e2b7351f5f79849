// Closing an incoming invoice note of 500 items (the mark, its payment line, every item's
// stock, product prices, cost breakdown row and item cost, three payables) through the
// closing unit, against a plain loop of the same statements prepared once, each side in one
// transaction on the same database. The note is put back between rounds, outside the timing.
#include "bench/BenchBanco.h"
#include "bench/BenchRazao.h"
#include "bench/BenchTempo.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>

#include "data/ConfiguracoesGerais.h"
#include "data/Transacao.h"
#include "fiscal/NotaFiscalFechamento.h"

namespace {

// With 3 units at 10 each, 500 items make up the note total of 15,000. Changing this count means
// changing the totals in the note row, in f and in the instalments.
constexpr int kItens = 500;
constexpr int kRodadas = 5;
namespace fe = NotaFiscalFechamento;
namespace aj = NotaFiscalAjustes;
using bench_banco::Executa;

// Puts the note back to its state before closing. Without it the second round would find the
// status already 'V', add stock on top of the last round's and pile up cost rows and payables.
// Product prices stay as last written, since the plain loop never reads them. The deletes have no
// condition and empty the whole table.
void volta(QSqlDatabase db)
{
    for (const char* sql : {"update NOTAFISCAL set STATUS_NOTA = 'E' where ID = 10", "delete from PRODUTO_RATEIO_CUSTO",
                            "delete from LANCAMENTO_A_PAGAR", "delete from NOTAFISCALPAGAMENTO",
                            "update PRODUTOESTOQUE set ESTOQUE = 10", "update NOTAFISCAL_ITEM set VALOR_RATEIO = null, PRECO_CUSTO = null"})
        Executa(db, QString::fromLatin1(sql));
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = BancoNovoDeBench(dir);
    SemEscritaForcada(path);
    ModulosDeBench m;
    // The same user ID as in the note row and in f below.
    DMClient->IDUsuario = 1;
    QSqlDatabase db = DMServer->Conexao();

    // "update or insert ... matching" works whether or not the new database already has the row; a
    // plain insert would fail on an existing key.
    Executa(db, "update or insert into MUNICIPIO (ID, NOME, UF, NOMEACENTUADO) values (9001, 'CIDADE', 'SP', 'CIDADE') matching (ID)");
    Executa(db, "insert into FORNECEDOR (ID, ID_FORNECEDORTIPO, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO, PF_PJ, ID_RAMO_ATIVIDADE, "
                "ID_RAMO_ATUACAO, ID_PAIS, ID_PLANO_CONTA, UF) values (50, 0, 'DOCES', 'DOCES SA', 9001, 'J', 0, 0, 1, 0, 'SP')");
    Executa(db, "update or insert into CFOP (ID, TIPO, DESCRICAOLONGA, MOV_ESTOQUE) values ('1.102', 'E', 'COMPRA', 'S') matching (ID)");
    Executa(db, "insert into TRANSPORTADORA (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO, ATIVO) values (5, 'R', 'R', 9001, 'S')");
    Executa(db, "insert into ICMS (ID, PORCICMS) values (900, 18)");
    Executa(db, "insert into PLANO_CONTA (ID, CONTA, DESCRICAO, SINAL, TIPO, ID_EMPRESA) values (201, '2.01', 'FORNECEDORES', '-', 'A', 1)");
    Executa(db, "insert into UNIDADEMEDIDA (ID, DESCRICAO) values (900, 'UN')");
    Executa(db, "insert into PRODUTO_NCM_SH (ID, NCM_SH, DESCRICAO) values (900, '9505.90.00', 'Artigos de festa')");
    Executa(db, "insert into PRODUTO_MARCA (ID, DESCRICAO) values (900, 'Marca')");
    Executa(db, "update or insert into PRODUTOSETOR (IDSETOR, DESCRICAO) values (0, 'Geral') matching (IDSETOR)");
    Executa(db, "update or insert into TIPOPAGAMENTO (ID, DESCRICAO, GERAR_A_RECEBER) values (13, 'BOLETO', 'S') matching (ID)");
    // The note starts with status 'E'. Its totals are 500 items * 30 = 15,000, with 150 of freight
    // on top for the cost calculation.
    Executa(db, "insert into NOTAFISCAL (ID, ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, ID_TRANSPORTADORA, ID_USUARIO, NUMERO, SERIE, "
                "STATUS_NOTA, TIPO_OPERACAO, DATA_EMISSAO, DATA_ENTRADA_SAIDA, HORA_ENTRADA_SAIDA, VALOR_TOTAL_PRODUTOS, "
                "VALOR_TOTAL_NOTA, VALOR_FRETE) values (10, 1, 50, '1.102', 5, 1, '000000010', '001', 'E', 'E', '2026-03-10', "
                "'2026-03-10', '10:00:00', 15000, 15000, 150)");
    // The note as held in memory, from which both sides work. It repeats the rows inserted here,
    // so a change to one has to be made in the other.
    fe::TFechamento f;
    f.nota.id = 10;
    f.nota.idEmpresa = 1;
    f.nota.idUsuario = 1;
    f.nota.idFornecedor = 50;
    f.nota.entrada = true;
    f.nota.numero = "000000010";
    f.nota.serie = "001";
    f.nota.cfop = "1.102";
    f.nota.emissao = QDate(2026, 3, 10);
    f.nota.custo.totalProdutos = Money(15000);
    f.nota.custo.totalNota = Money(15000);
    f.nota.custo.frete = Money(150);
    f.agora = QDateTime(f.nota.emissao, QTime(11, 0));
    // A single payment line covers the whole note; the plain loop writes the same type 13 and
    // amount as constants.
    f.pagamentos << fe::TLinhaPagamento{13, Money(15000)};
    // Three instalments of 15,000 are 5,000 each, the amount the plain loop writes out.
    f.parcelas = 3;
    f.idPlanoConta = 201;
    // One transaction for the 1,500 inserts of the items, so that the preparation doesn't commit
    // row by row.
    db.transaction();
    // Product and item share the number i, so one ID leads to both rows.
    for (int i = 1; i <= kItens; ++i) {
        Executa(db, "insert into PRODUTO (ID, ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ID_ICMS, ID_UNIDADEMEDIDA, ID_PRODUTO_MARCA, ID_NCM_SH, "
                    "CODBAR, DESCRICAOECF, PRCOMPRA, PRCUSTO, PRVENDA, ATIVO, ID_CFOP, ID_TIPOPRODUTO, ID_ESTACAO, SERVICO, CST) "
                    "values (?, 0, 1, 900, 900, 900, 900, ?, ?, 10, 8, 20, 'S', '5.102', 1, 0, 'N', '0102')",
                {i, QStringLiteral("B-%1").arg(i), QStringLiteral("PRODUTO %1").arg(i)});
        // Stock starts at 10, the same value volta restores between rounds.
        Executa(db, "insert into PRODUTOESTOQUE (ID_EMPRESA, ID_PRODUTO, ESTOQUE) values (1, ?, 10)", {i});
        Executa(db, "insert into NOTAFISCAL_ITEM (ID, ID_NOTAFISCAL, ID_PRODUTO, ID_CFOP, QUANTIDADE, VALOR_UNITARIO, VALOR_TOTAL, "
                    "VALOR_DESCONTO, TAXA_IPI, TAXA_ICMS, CST) values (?, 10, ?, '1.102', 3, 10, 30, 0, 5, 12, '000')",
                {i, i});
        // The same item for the in-memory note: quantity, prices, rates and codes match the row
        // just inserted.
        aj::TCustoItem it;
        it.id = i;
        it.idProduto = i;
        it.quantidade = Money(3);
        it.unitario = Money(10);
        it.valorTotal = Money(30);
        it.taxaIPI = Money(5);
        it.taxaICMS = Money(12);
        it.cst = "000";
        it.cfop = "1.102";
        f.nota.itens << it;
    }
    db.commit();
    // Called before both measurements, so its cost falls into neither.
    ConfigGerais::Carrega(1);

    // The plain loop: the same statements, prepared once, the cost worked out inline.
    const auto piso = [&] {
        db.transaction();
        // The item statements are prepared once and run 500 times with new values. Preparing them
        // inside the loop would raise the floor.
        QSqlQuery marca(db), apaga(db), linha(db), estoque(db), produto(db), produtoEstoque(db), rateio(db), itemCusto(db),
            pagar(db);
        // The condition lets the mark through only while the note isn't 'V' yet. A null status
        // counts as 'E' and is marked too.
        marca.prepare("update NOTAFISCAL set STATUS_NOTA = 'V', DATA_ALT = ? where ID = ? and coalesce(trim(STATUS_NOTA), 'E') <> 'V'");
        marca.addBindValue(f.agora);
        marca.addBindValue(10);
        marca.exec();
        // Old payment lines go first, so the insert below replaces them and doesn't add to them.
        apaga.prepare("delete from NOTAFISCALPAGAMENTO where ID_NOTAFISCAL = ?");
        apaga.addBindValue(10);
        apaga.exec();
        linha.prepare("insert into NOTAFISCALPAGAMENTO (ID_NOTAFISCAL, ID_TIPOPAGAMENTO, DATA, VALOR) values (?, ?, ?, ?)");
        linha.addBindValue(10);
        linha.addBindValue(13);
        linha.addBindValue(f.agora.date());
        linha.addBindValue("15000.00");
        linha.exec();
        // Adds to the current stock inside the database, without reading it first: 10 + 3 = 13
        // after one closing.
        estoque.prepare("update PRODUTOESTOQUE set ESTOQUE = ESTOQUE + ? where ID_PRODUTO = ? and ID_EMPRESA = ?");
        produto.prepare("update PRODUTO set PRCUSTO = ?, PRCOMPRA = ?, RED_BASE_CALC_ICMS = ?, CST_ENTRADA = ? where ID = ?");
        // Cost and purchase price are also kept on the stock rows. There is no company in the
        // condition, so every stock row of the product gets them.
        produtoEstoque.prepare("update PRODUTOESTOQUE set PRCUSTO = ?, PRCOMPRA = ? where ID_PRODUTO = ?");
        rateio.prepare("insert into PRODUTO_RATEIO_CUSTO (ID_NOTAFISCAL, ID_PRODUTO, NUMERO, SERIE, DT_EMISSAO, VL_UNITARIO, "
                       "VL_DESPESAS, VL_IPI, VL_ICMS, VL_FFRETE, VL_CUSTO, VL_ICMS_ST, VL_DESCGLOBAL, VL_DESCITEM) "
                       "values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
        itemCusto.prepare("update NOTAFISCAL_ITEM set VALOR_RATEIO = ?, PRECO_CUSTO = ? where ID = ? and ID_NOTAFISCAL = ? and ID_PRODUTO = ?");
        for (const aj::TCustoItem& i : f.nota.itens) {
            const Money u = i.unitario;
            // Tax per unit, rounded to cents: 5% of 10 is 0.50 here, and 12% in the next line is
            // 1.20.
            const Money ipi = i.taxaIPI.mul(u).div(Money(100)).roundedHalfUp(2);
            const Money icms = i.taxaICMS.mul(u).div(Money(100)).roundedHalfUp(2);
            // The freight share follows the unit price: 150 * 10 / 15,000 = 0.10 per unit, which
            // over 1,500 units gives the 150 back. It isn't rounded to cents, and the total of the
            // products must not be zero.
            const Money frete = f.nota.custo.frete.mul(u).div(f.nota.custo.totalProdutos);
            // IPI and freight raise the cost and ICMS lowers it: 10 + 0.50 - 1.20 + 0.10 = 9.40,
            // stored with four decimals.
            const Money c = u + ipi - icms + frete;
            // The values follow the question marks, so the quantity comes before the product and
            // company that pick the row.
            for (const QVariant& v : QVariantList{i.quantidade.toSqlText(4), i.idProduto, 1}) estoque.addBindValue(v);
            estoque.exec();
            for (const QVariant& v : QVariantList{c.toSqlText(4), u.toSqlText(4), 0.0, i.cst, i.idProduto}) produto.addBindValue(v);
            produto.exec();
            for (const QVariant& v : QVariantList{c.toSqlText(4), u.toSqlText(4), i.idProduto}) produtoEstoque.addBindValue(v);
            produtoEstoque.exec();
            // Fourteen values in column order; the "0" entries are expenses, ICMS ST and the two
            // discounts, which this note doesn't have.
            for (const QVariant& v : QVariantList{10, i.idProduto, f.nota.numero, f.nota.serie, f.nota.emissao, u.toSqlText(4), "0",
                                                  ipi.toSqlText(4), icms.toSqlText(4), frete.toSqlText(4), c.toSqlText(4), "0", "0", "0"})
                rateio.addBindValue(v);
            rateio.exec();
            // The item is matched by its own ID, the note and the product together, so a wrong
            // pairing would update nothing.
            for (const QVariant& v : QVariantList{"0", c.toSqlText(4), i.id, 10, i.idProduto}) itemCusto.addBindValue(v);
            itemCusto.exec();
        }
        pagar.prepare("insert into LANCAMENTO_A_PAGAR (ID, ID_EMPRESA, ID_TIPO_DOCUMENTO, ID_CHEQUE_INT, ID_CHEQUE_EXT, ID_FORNECEDOR, "
                      "ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, NUM_DOCUMENTO, "
                      "TOTAL_PAGO, TOTAL_JUROS, TOTAL_MULTA, TOTAL_DESCONTO, TOTAL_OUTROS, QTD_PAGTOS, SERIE_NOTA, ID_PLANO_CONTA) "
                      "values (?, 1, 1, 0, 0, 50, 1, 'F', ?, ?, 3, ?, ?, ?, '', 0, 0, 0, 0, 0, 0, ?, 201)");
        for (int k = 1; k <= 3; ++k) {
            // The due dates fall 30, 60 and 90 days after issue: April 9, May 9 and June 8 for a
            // note of March 10. The ID is fetched for each row, so that cost is part of the
            // timing.
            for (const QVariant& v : QVariantList{DMServer->GenID("LANCAMENTO_A_PAGAR"), f.nota.numero, k, f.nota.emissao,
                                                  f.nota.emissao.addDays(30 * k), "5000.00", f.nota.serie})
                pagar.addBindValue(v);
            pagar.exec();
        }
        db.commit();
    };
    // Runs the work kRodadas times and returns the fastest round in milliseconds. The note is put
    // back before the clock starts, so every round closes an open note and the reset isn't
    // counted.
    const auto mede = [&](const std::function<void()>& trabalho) {
        double melhor = 1e18;
        for (int r = 0; r < kRodadas; ++r) {
            volta(db);
            QElapsedTimer t;
            t.start();
            trabalho();
            melhor = std::min(melhor, double(t.nsecsElapsed()) / 1e6);
        }
        return melhor;
    };
    const double modelo = mede([&] { fe::Fecha(f); });
    // Has to be read before the plain loop is measured, because volta empties this table first. It
    // shows the payables of one closing, as each round began with none.
    QSqlQuery conta = db.exec("select count(*) from LANCAMENTO_A_PAGAR");
    const int contas = conta.next() ? conta.value(0).toInt() : 0;
    const double chao = mede(piso);
    std::printf("Fechamento de nota de entrada, %d itens (%d contas a pagar)\n", kItens, contas);
    std::printf("unidade de fechamento:  %8.1f ms\n", modelo);
    std::printf("laco simples (piso):    %8.1f ms\n", chao);
    // The target is part of the printed text; main itself does not test the ratio against it.
    std::printf("razao fechamento / piso: %7.2f (alvo <= 2)\n", modelo / chao);
    LinhaDaRazao("fechamento / piso", modelo / chao, 2);
    return 0;
}
