// Closing a stock count of 5,000 products (every stock of the company to zero, then
// each counted product's stock set) through the data module, against the same plain
// statements in one transaction on the same embedded database.
#include "bench/BenchBanco.h"
#include "bench/BenchDialogos.h"
#include "bench/BenchRazao.h"
#include "bench/BenchTempo.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <functional>

#include "data/DatabaseFile.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "platform/DialogService.h"
#include "platform/IniFile.h"

namespace {
constexpr int kProdutos = 5000;
}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = BancoVazioDeBench(dir);
    SemEscritaForcada(path);
    TDMServer server;
    DMServer = &server;
    TDMClient client(&server);
    DMClient = &client;
    client.idEmpresa_DM = 1;

    // A failing routine says why on the standard error and the run ends with 1 (no window).
    auto dialogos = std::make_shared<DialogosDeBench>();
    SetDialogService(dialogos);

    QSqlDatabase db = server.Conexao();
    QSqlQuery q(db);
    // The columns the routine's statements name: the stock row a count makes for a product the
    // company has none of takes its prices, sector and state from the product (every product
    // here has its row, so that insert is only prepared).
    if (!q.exec("CREATE TABLE PRODUTOESTOQUE (ID_EMPRESA INTEGER NOT NULL, ID_PRODUTO INTEGER NOT NULL, "
                "ESTOQUE DECIMAL(15,2) NOT NULL, DATA_ALT TIMESTAMP, DTULTIMOBALANCO TIMESTAMP, ULTIMOBALANCO DECIMAL(15,2), "
                "ESTOQUEMIN DECIMAL(15,2), PRCOMPRA DECIMAL(18,6), PRCUSTO DECIMAL(18,6), PRVENDA DECIMAL(18,6), "
                "PRVIAGEM DECIMAL(18,6), ID_PRODUTOSETOR INTEGER, ID_PRODUTOSUBSETOR INTEGER, ATIVO CHAR(1), "
                "MOSTRAR_APP CHAR(1), CONSTRAINT PK_PRODUTOESTOQUE PRIMARY KEY (ID_EMPRESA, ID_PRODUTO))")
        || !q.exec("CREATE TABLE PRODUTO (ID INTEGER NOT NULL PRIMARY KEY, PRCOMPRA DECIMAL(18,6), PRCUSTO DECIMAL(18,6), "
                   "PRVENDA DECIMAL(18,6), PRVIAGEM DECIMAL(18,6), ID_PRODUTOSETOR INTEGER, ID_PRODUTOSUBSETOR INTEGER, "
                   "ATIVO CHAR(1))")) {
        std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
        return 1;
    }
    db.transaction();
    QSqlQuery ins(db);
    ins.prepare("INSERT INTO PRODUTOESTOQUE (ID_EMPRESA, ID_PRODUTO, ESTOQUE) VALUES (?, ?, ?)");
    for (int empresa = 1; empresa <= 2; ++empresa)
        for (int i = 1; i <= kProdutos; ++i) {
            ins.addBindValue(empresa); ins.addBindValue(i); ins.addBindValue(QString::number(i % 97) + ".50");
            ins.exec();
        }
    db.commit();

    std::vector<TDMClient::TItemContado> contados;
    for (int i = 1; i <= kProdutos; ++i) contados.push_back({i, Money::parse(QString::number(i % 13) + ".25")});

    const auto plainClose = [&] {
        db.transaction();
        QSqlQuery zera(db);
        zera.prepare("update PRODUTOESTOQUE set ESTOQUE = 0 where ID_EMPRESA = ?");
        zera.addBindValue(1);
        zera.exec();
        QSqlQuery ajusta(db);
        ajusta.prepare("update PRODUTOESTOQUE set ESTOQUE = ?, ULTIMOBALANCO = ?, DTULTIMOBALANCO = ?, DATA_ALT = ? "
                       "where ID_PRODUTO = ? and ID_EMPRESA = ?");
        const QDateTime agora = QDateTime::currentDateTime();
        for (const auto& c : contados) {
            const QString quantidade = c.quantidade.toSqlText(4);
            ajusta.addBindValue(quantidade); ajusta.addBindValue(quantidade);
            ajusta.addBindValue(agora); ajusta.addBindValue(agora);
            ajusta.addBindValue(c.idProduto); ajusta.addBindValue(1);
            ajusta.exec();
        }
        db.commit();
    };
    bool ok = true;
    const auto routineClose = [&] { ok = client.AtualizaEstoqueBalanco(1, contados) && ok; };
    // Each run starts on settled rows: the versions the run before left behind are read (and so
    // collected) first, untimed; otherwise whichever close runs second pays for the other's.
    const auto settle = [&] {
        db.transaction();
        QSqlQuery le(db);
        le.exec("select sum(ESTOQUE) from PRODUTOESTOQUE");
        le.next();
        db.commit();
    };
    double plain = 1e18, routine = 1e18;
    for (int i = 0; i < 7; ++i) {
        settle();
        plain = std::min(plain, MelhorTempoMs(1, plainClose));
        settle();
        routine = std::min(routine, MelhorTempoMs(1, routineClose));
    }

    std::printf("close a count of %d products: plain %.1f ms, AtualizaEstoqueBalanco %.1f ms, ratio %.2f (target <= 1.5)%s\n",
                kProdutos, plain, routine, routine / plain, ok ? "" : " [routine failed]");
    LinhaDaRazao("close a count", routine / plain, 1.5);
    DMClient = nullptr;
    DMServer = nullptr;
    SetDialogService(nullptr);
    return ok ? 0 : 1;
}
