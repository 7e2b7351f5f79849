// The start-up lookup thread on a real database: each dataset it reads arrives with the rows the
// table holds, and a step that fails ends the work there, the datasets read before it kept.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QEventLoop>

#include "data/uThreadAbrirCDS.h"
#include "tests/support/TestDatabase.h"

TEST(LookupThread, AFailedStepEndsTheWorkKeepingWhatWasReadBeforeIt)
{
    TestDatabase db(TestDatabase::Where::Embedded);
    db.CreateKeyedTable("PAIS", "NOME_PTBR VARCHAR(60)");
    db.CreateKeyedTable("VENDEDOR", "NOME VARCHAR(60)");
    db.Exec({"insert into PAIS (NOME_PTBR) values ('Brasil')", "insert into PAIS (NOME_PTBR) values ('Argentina')",
             "insert into VENDEDOR (NOME) values ('Ana')"});
    const std::vector<TPassoAbertura> passos = {
        {TPassoAbertura::Estagio, "PAIS", {}},
        {TPassoAbertura::Abrir, "cdsPAIS", "select * from PAIS order by ID"},
        {TPassoAbertura::Passo, {}, {}},
        {TPassoAbertura::Abrir, "cdsICMS", "select * from ICMS"},  // no such table
        {TPassoAbertura::Passo, {}, {}},
        {TPassoAbertura::Abrir, "cdsVendedor", "select * from VENDEDOR"},
        {TPassoAbertura::Passo, {}, {}},
    };
    TThread_AbrirCDS thread({db.location(), db.user(), db.password(), {}}, passos);
    QStringList lidos;
    QList<int> linhas;
    int passosDados = 0;
    QString erro;
    QObject::connect(&thread, &TThread_AbrirCDS::Dados, [&](TDadosAberturaPtr d) {
        lidos << d->cdsName;
        linhas << int(d->rows.size());
    });
    QObject::connect(&thread, &TThread_AbrirCDS::Passo, [&] { ++passosDados; });
    QObject::connect(&thread, &TThread_AbrirCDS::Falhou, [&](const QString& e) { erro = e; });
    QEventLoop loop;
    QObject::connect(&thread, &QThread::finished, &loop, &QEventLoop::quit, Qt::QueuedConnection);
    thread.start();
    loop.exec();
    QCoreApplication::processEvents();
    EXPECT_EQ(lidos, QStringList{"cdsPAIS"});
    EXPECT_EQ(linhas, QList<int>{2});
    EXPECT_EQ(passosDados, 1);
    EXPECT_FALSE(erro.isEmpty());
}
