// The whole closing of a stock count (FechaBalanco: the header marked closed, the lines of 0
// removed, the counted lines marked and given the stock of the day, every other product with
// stock added as not counted, the company's stock zeroed and each counted product set) over
// 20,000 products of which 5,000 were counted, against the same statements run by a plain
// loop in one transaction on the same database. Each round closes a count of its own, made
// beforehand through the count's procedure, with every product's stock set again.
#include "bench/BenchBanco.h"
#include "bench/BenchRazao.h"
#include "bench/BenchTempo.h"
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <vector>

#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "platform/Money.h"

namespace {
constexpr int kProdutos = 20000;
constexpr int kContados = 5000;

void executa(QSqlQuery& q, const QVariantList& valores = {})
{
    for (const QVariant& v : valores) q.addBindValue(v);
    if (!q.exec()) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(q.lastQuery()), qPrintable(q.lastError().text()));
        std::exit(1);
    }
}

void executa(QSqlDatabase db, const QString& sql, const QVariantList& valores = {})
{
    QSqlQuery q(db);
    if (!q.prepare(sql)) {
        std::fprintf(stderr, "%s\n%s\n", qPrintable(sql), qPrintable(q.lastError().text()));
        std::exit(1);
    }
    executa(q, valores);
}

struct Linha {
    int produto;
    QString quantidade, venda, custo, estoque;
};

std::vector<Linha> le(QSqlDatabase db, const QString& sql, const QVariantList& valores)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    q.prepare(sql);
    executa(q, valores);
    std::vector<Linha> l;
    while (q.next())
        l.push_back({q.value(0).toInt(), q.value(1).toString(), q.value(2).toString(), q.value(3).toString(), q.value(4).toString()});
    return l;
}

// A new open count of company 1 with kContados lines, and every product's stock non-zero.
int novaContagem(QSqlDatabase db, int numero)
{
    db.transaction();
    executa(db, "update PRODUTOESTOQUE set ESTOQUE = mod(ID_PRODUTO, 7) + 1 where ID_EMPRESA = 1");
    executa(db, "insert into BALANCO (IDBALANCO, ID_EMPRESA, ID_USUARIO, DATA, VALIDADO) values (?, 1, 1, current_date, 'N')",
            {numero});
    QSqlQuery sp(db);
    sp.prepare("execute procedure SP_BALANCOITEM_INS_UP(?, ?, ?, ?, ?, ?)");
    for (int i = 1; i <= kContados; ++i)
        executa(sp, {numero, i * 4, QString::number(i % 9 == 0 ? 0 : 1 + i % 5) + ".50", "6.00", "4.00", "1.00"});
    db.commit();
    return numero;
}

// The closing by hand: the same statements, in the same order, in one transaction.
void fechaAMao(QSqlDatabase db, int balanco)
{
    const QDateTime agora = QDateTime::currentDateTime();
    db.transaction();
    executa(db, "update BALANCO set VALIDADO = 'S', DATA_VALIDACAO = ?, HORA_VALIDACAO = ? "
                "where IDBALANCO = ? and ID_EMPRESA = ? and coalesce(VALIDADO, 'N') <> 'S'",
            {agora.date(), agora.time(), balanco, 1});
    executa(db, "delete from BALANCOITEM where IDBALANCO = ? and QUANTIDADE <= 0", {balanco});
    executa(db, "update BALANCOITEM set STATUS = 'B' where IDBALANCO = ? and coalesce(char_length(trim(STATUS)), 0) = 0", {balanco});
    const std::vector<Linha> contados =
        le(db, "select BI.ID_PRODUTO, BI.QUANTIDADE, PE.PRVENDA, PE.PRCUSTO, PE.ESTOQUE from BALANCOITEM BI "
               "inner join PRODUTOESTOQUE PE on PE.ID_PRODUTO = BI.ID_PRODUTO and PE.ID_EMPRESA = ? "
               "where BI.IDBALANCO = ? order by BI.ID_PRODUTO",
           {1, balanco});
    QSqlQuery sp(db);
    sp.prepare("execute procedure SP_BALANCOITEM_INS_UP(?, ?, ?, ?, ?, ?)");
    for (const Linha& l : contados) executa(sp, {balanco, l.produto, "0", l.venda, l.custo, l.estoque});
    const std::vector<Linha> comEstoque =
        le(db, "select PE.ID_PRODUTO, 0, PE.PRVENDA, PE.PRCUSTO, PE.ESTOQUE from PRODUTOESTOQUE PE "
               "where PE.ID_EMPRESA = ? and coalesce(PE.ESTOQUE, 0) <> 0 order by PE.ID_PRODUTO",
           {1});
    for (const Linha& l : comEstoque) executa(sp, {balanco, l.produto, "0", l.venda, l.custo, l.estoque});
    executa(db, "update BALANCOITEM set STATUS = 'X' where IDBALANCO = ? and coalesce(char_length(trim(STATUS)), 0) = 0", {balanco});
    executa(db, "update PRODUTOESTOQUE set ESTOQUE = 0 where ID_EMPRESA = ?", {1});
    QSqlQuery ajusta(db);
    ajusta.prepare("update PRODUTOESTOQUE set ESTOQUE = ?, ULTIMOBALANCO = ?, DTULTIMOBALANCO = ?, DATA_ALT = ? "
                   "where ID_PRODUTO = ? and ID_EMPRESA = ?");
    for (const Linha& l : contados) executa(ajusta, {l.quantidade, l.quantidade, agora, agora, l.produto, 1});
    db.commit();
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = BancoNovoDeBench(dir);
    SemEscritaForcada(path);
    ModulosDeBench modulos;
    QSqlDatabase db = modulos.server->Conexao();
    executa(db, "UPDATE OR INSERT INTO ICMS (ID, PORCICMS) VALUES (0, 0) MATCHING (ID)");
    executa(db, "INSERT INTO UNIDADEMEDIDA (ID, DESCRICAO) VALUES (1, 'UN')");
    executa(db, "INSERT INTO PRODUTO_NCM_SH (ID, NCM_SH, DESCRICAO) VALUES (1, '95059000', 'ARTIGOS DE FESTA')");
    executa(db, "INSERT INTO PRODUTOSETOR (IDSETOR, DESCRICAO) VALUES (1, 'GERAL')");
    executa(db, "INSERT INTO PRODUTO_MARCA (ID, DESCRICAO) VALUES (1, 'MARCA')");
    db.transaction();
    {
        QSqlQuery p(db), e(db);
        p.prepare("INSERT INTO PRODUTO (ID, ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ID_ICMS, ID_UNIDADEMEDIDA, ID_PRODUTO_MARCA, ID_NCM_SH, "
                  "CODBAR, DESCRICAOECF, DESCRICAOLONGA, PRCOMPRA, PRCUSTO, PRVENDA, ATIVO, ID_CFOP, ID_TIPOPRODUTO, ID_ESTACAO) "
                  "VALUES (?, 1, 1, 0, 1, 1, 1, ?, 'PRODUTO', 'PRODUTO LONGO', 5, 6, 9, 'S', '5.102', 1, 0)");
        e.prepare("INSERT INTO PRODUTOESTOQUE (ID_EMPRESA, ID_PRODUTO, ESTOQUE, ESTOQUEMIN, PRCOMPRA, PRCUSTO, PRVENDA, "
                  "ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ATIVO) VALUES (1, ?, 1, 0, 5, 6, 9, 1, 1, 'S')");
        for (int i = 1; i <= kProdutos; ++i) {
            executa(p, {i, QStringLiteral("%1").arg(i, 13, 10, QLatin1Char('0'))});
            executa(e, {i});
        }
    }
    db.commit();

    bool ok = true;
    int numero = 0;
    double plain = 1e18, routine = 1e18;
    // Taken in turns, so that both meet the same record versions left by the rounds before.
    for (int i = 0; i < 5; ++i) {
        const int aMao = novaContagem(db, ++numero);
        plain = std::min(plain, MelhorTempoMs(1, [&] { fechaAMao(db, aMao); }));
        const int rotina = novaContagem(db, ++numero);
        routine = std::min(routine, MelhorTempoMs(1, [&] { ok = DMClient->FechaBalanco(rotina, 1) && ok; }));
    }
    std::printf("close a count of %d products, %d counted: plain %.1f ms, FechaBalanco %.1f ms, ratio %.2f (target <= 2)%s\n",
                kProdutos, kContados, plain, routine, routine / plain, ok ? "" : " [routine failed]");
    LinhaDaRazao("FechaBalanco", routine / plain, 2);
    modulos.Encerra();
    return ok ? 0 : 1;
}
