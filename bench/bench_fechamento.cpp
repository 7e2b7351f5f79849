// What carrying a closed cash day's final balance through 1,000 later days costs (the days
// listed, each day's movement, sales and receivable sums read, its figures stored) against a
// plain loop of the same statements, prepared once, each side in one transaction on the same
// embedded database.
#include "bench/BenchBanco.h"
#include "bench/BenchRazao.h"
#include "bench/BenchTempo.h"
#include <QCoreApplication>
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>

#include "data/DatabaseFile.h"
#include "data/Transacao.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "finance/CaixaSaldos.h"
#include "platform/IniFile.h"
#include "platform/Money.h"

namespace {

// Ends the process and does not return, so callers use the query's result straight after without a
// branch of their own.
void falha(const QSqlQuery& q)
{
    std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
    std::exit(1);
}

}  // namespace

// Builds a run of cash days, times both ways of carrying the balance in turn, then checks stored
// figures before printing the ratio. Figures that don't match end it with 1.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    constexpr int kDias = 1000;
    QTemporaryDir dir;
    const QString path = BancoVazioDeBench(dir);
    const QDate inicio(2023, 1, 1);
    {
        // The tables the carry-forward reads and writes, as the current layout has them.
        QSqlDatabase db = AddFirebirdConnection("bench_ddl", path, "SYSDBA", "x");
        // The handle is confined to this block so that it is gone before removeDatabase is called
        // on its connection.
        db.open();
        for (const char* ddl : {
                 "CREATE TABLE CAIXA (ID INTEGER NOT NULL, ID_EMPRESA INTEGER NOT NULL, ID_USUARIO INTEGER NOT NULL, "
                 "DATA DATE NOT NULL, HORA_ABERTURA TIME, HORA_FECHAMENTO TIME, TIPO_CAIXA CHAR(1) NOT NULL, "
                 "MOEDA DECIMAL(15,2), DINHEIRO DECIMAL(15,2), CHEQUE_AVISTA DECIMAL(15,2), SALDO_INICIAL DECIMAL(15,2), "
                 "SALDO_FINAL DECIMAL(15,2), OBSERVACAO BLOB SUB_TYPE 1 SEGMENT SIZE 80, FECHADO CHAR(1), "
                 "CREDITO_MOVIMENTO DECIMAL(15,2), DEBITO_MOVIMENTO DECIMAL(15,2), FATURAMENTO_DINHEIRO DECIMAL(15,2), "
                 "DIFERENCA DECIMAL(15,2), CONSTRAINT PK_CAIXA PRIMARY KEY (ID, ID_EMPRESA))",
                 "CREATE INDEX IDX_CAIXA_USUARIO_DATA ON CAIXA (ID_EMPRESA, ID_USUARIO, DATA)",
                 "CREATE TABLE CAIXA_MOVIMENTO (ID INTEGER NOT NULL, ID_EMPRESA INTEGER NOT NULL, ID_CAIXA INTEGER NOT NULL, "
                 "ID_PLANO_CONTA INTEGER NOT NULL, DATA_HORA TIMESTAMP, DESCRICAO VARCHAR(50) NOT NULL, "
                 "NUM_DOCUMENTO VARCHAR(40), VALOR_CREDITO DECIMAL(15,2), VALOR_DEBITO DECIMAL(15,2), TIPO CHAR(1), "
                 "CONSTRAINT PK_CAIXA_MOVIMENTO PRIMARY KEY (ID, ID_EMPRESA))",
                 "CREATE INDEX IDX_CAIXA_MOVIMENTO_CAIXA ON CAIXA_MOVIMENTO (ID_CAIXA)",
                 "CREATE TABLE TIPOPAGAMENTO (ID INTEGER NOT NULL PRIMARY KEY, DESCRICAO VARCHAR(30) NOT NULL, SOMAR_CAIXA CHAR(1))",
                 "CREATE TABLE CUPOMFISCAL (IDCUPOM INTEGER NOT NULL, ID_EMPRESA INTEGER NOT NULL, ID_USUARIO SMALLINT NOT NULL, "
                 "DT_CAIXA DATE, VALIDADO CHAR(1), PDV_CANCELADO CHAR(1), TROCO DECIMAL(15,2), CONSTRAINT PK_CUPOMFISCAL PRIMARY KEY (IDCUPOM, ID_EMPRESA))",
                 "CREATE INDEX IDX_CUPOMFISCAL_DT_CAIXA ON CUPOMFISCAL (DT_CAIXA)",
                 "CREATE TABLE CUPOMPAGAMENTO (ID INTEGER NOT NULL, IDCUPOM INTEGER NOT NULL, ID_EMPRESA INTEGER NOT NULL, "
                 "ID_TIPOPAGAMENTO INTEGER NOT NULL, VALOR DECIMAL(15,2), CONSTRAINT PK_CUPOMPAGAMENTO PRIMARY KEY (ID, ID_EMPRESA))",
                 "CREATE INDEX IDX_CUPOMPAGAMENTO_CUPOM ON CUPOMPAGAMENTO (IDCUPOM, ID_EMPRESA)",
                 "CREATE TABLE LANCAMENTO_A_RECEBER (ID INTEGER NOT NULL, ID_EMPRESA INTEGER NOT NULL, "
                 "CONSTRAINT PK_LANCAMENTO_A_RECEBER PRIMARY KEY (ID, ID_EMPRESA))",
                 "CREATE TABLE LANCAMENTO_A_RECEBER_PG (ID INTEGER NOT NULL, ID_EMPRESA INTEGER NOT NULL, "
                 "ID_LANCAMENTO_A_RECEBER INTEGER NOT NULL, ID_TIPO_PAGAMENTO INTEGER NOT NULL, ID_USUARIO INTEGER NOT NULL, "
                 "DT_PAGAMENTO DATE NOT NULL, VALOR NUMERIC(15,2) NOT NULL, "
                 "CONSTRAINT PK_LANCAMENTO_A_RECEBER_PG PRIMARY KEY (ID, ID_EMPRESA))",
                 "CREATE INDEX IDX_LANCAMENTO_A_RECEBER_PG_DT ON LANCAMENTO_A_RECEBER_PG (DT_PAGAMENTO)",
                 "INSERT INTO TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA) VALUES (1, 'DINHEIRO', 'S')",
                 "INSERT INTO TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA) VALUES (2, 'CARTAO', 'N')",
                 "INSERT INTO LANCAMENTO_A_RECEBER (ID, ID_EMPRESA) VALUES (1, 1)",
             })
            bench_banco::Executa(db, QString::fromLatin1(ddl));
        // The closed day and 1,000 later days, each with a credit and a debit, every third
        // with a receipt paid in two types (2,50 of change given from the drawer) and a receivable
        // payment.
        db.transaction();
        // The loop includes kDias, so it makes 1,001 days: ID 1 is the closed one and IDs 2 to
        // 1,001 are the later ones. A day's ID is always i + 1.
        for (int i = 0; i <= kDias; ++i) {
            const QDate d = inicio.addDays(i);
            // The drawer of a day is 1.5 in coins plus 100 + i % 50 in notes: 101.5 on day 0,
            // 103.5 on day 2. The amounts vary from one day to the next, so a wrong carry shows in
            // the opening balance. Both balances start at 0 and are filled in later.
            bench_banco::Executa(db, "INSERT INTO CAIXA (ID, ID_EMPRESA, ID_USUARIO, DATA, TIPO_CAIXA, FECHADO, MOEDA, DINHEIRO, CHEQUE_AVISTA, "
                        "SALDO_INICIAL, SALDO_FINAL) VALUES (?, 1, 1, ?, 'T', ?, 1.5, ?, 0, 0, 0)",
                    {i + 1, d, i == 0 ? "S" : "N", QString::number(100 + i % 50)});
            // Credits take the odd IDs, 2i + 1, and debits the even ones, 2i + 2, so the two
            // series never meet in the primary key.
            bench_banco::Executa(db, "INSERT INTO CAIXA_MOVIMENTO (ID, ID_EMPRESA, ID_CAIXA, ID_PLANO_CONTA, DESCRICAO, VALOR_CREDITO, "
                        "VALOR_DEBITO, TIPO) VALUES (?, 1, ?, 5, 'CREDITO', 40.25, 0, 'C')",
                    {2 * i + 1, i + 1});
            bench_banco::Executa(db, "INSERT INTO CAIXA_MOVIMENTO (ID, ID_EMPRESA, ID_CAIXA, ID_PLANO_CONTA, DESCRICAO, VALOR_CREDITO, "
                        "VALOR_DEBITO, TIPO) VALUES (?, 1, ?, 6, 'DEBITO', 0, 12.10, 'D')",
                    {2 * i + 2, i + 1});
            // Days 0, 3, 6 and so on up to 999 get sales; on the others the sales sums run over no
            // rows.
            if (i % 3 == 0) {
                bench_banco::Executa(db, "INSERT INTO CUPOMFISCAL (IDCUPOM, ID_EMPRESA, ID_USUARIO, DT_CAIXA, VALIDADO, PDV_CANCELADO, TROCO) "
                            "VALUES (?, 1, 1, ?, 'S', 'N', 2.5)",
                        {i + 1, d});
                // Type 1 is marked to count for the cash drawer.
                bench_banco::Executa(db, "INSERT INTO CUPOMPAGAMENTO (ID, IDCUPOM, ID_EMPRESA, ID_TIPOPAGAMENTO, VALOR) VALUES (?, ?, 1, 1, 30)",
                        {2 * i + 1, i + 1});
                // Type 2 is not marked to count, so these 15 must stay out of the takings. A sum
                // that forgot the SOMAR_CAIXA filter would give 50 instead of 35 on such a day.
                bench_banco::Executa(db, "INSERT INTO CUPOMPAGAMENTO (ID, IDCUPOM, ID_EMPRESA, ID_TIPOPAGAMENTO, VALOR) VALUES (?, ?, 1, 2, 15)",
                        {2 * i + 2, i + 1});
                bench_banco::Executa(db, "INSERT INTO LANCAMENTO_A_RECEBER_PG (ID, ID_EMPRESA, ID_LANCAMENTO_A_RECEBER, ID_TIPO_PAGAMENTO, "
                            "ID_USUARIO, DT_PAGAMENTO, VALOR) VALUES (?, 1, 1, 1, 1, ?, 7.5)",
                        {i + 1, d});
            }
        }
        // The closed day's final balance is its own drawer, 1.5 + 100. The carry starts from this
        // figure, and the plain loop repeats it as a constant, so the two must stay equal.
        bench_banco::Executa(db, "UPDATE CAIXA SET SALDO_FINAL = 101.5 WHERE ID = 1");
        db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase("bench_ddl");

    TDMServer server;
    // The global points at a local object, so it has to be cleared before main returns.
    DMServer = &server;
    QSqlDatabase db = server.Conexao();

    int reescritos = 0;
    auto rotinaUmaVez = [&] {
        // The commit belongs to the timed work, as it does in the plain loop, so both sides pay
        // for making their updates permanent.
        TTransacao t(&server);
        // The returned number of days is kept outside the lambda for the check after the timing;
        // each round overwrites it.
        reescritos = CaixaSaldos::RefazSaldosPosteriores(db, 1, 1);
        t.Commit();
    };

    // The floor: the same list, the same sums and the same update per day, prepared once.
    const QString soma = QStringLiteral("cast(coalesce(sum(%1), 0) as varchar(32))");
    // One statement returns all five sums of a day as scalar subqueries: credits, debits, sales,
    // receivables and change. RDB$DATABASE is Firebird's one-row system table, so exactly one row
    // comes back. Change uses exists rather than a join, because a receipt with two counting
    // payments would otherwise have its change added twice.
    const QString figuras =
        "select (select " + soma.arg("M.VALOR_CREDITO") + " from CAIXA_MOVIMENTO M where M.ID_EMPRESA = ? and M.ID_CAIXA = ?), "
        "(select " + soma.arg("M.VALOR_DEBITO") + " from CAIXA_MOVIMENTO M where M.ID_EMPRESA = ? and M.ID_CAIXA = ?), "
        "(select " + soma.arg("P.VALOR") + " from CUPOMFISCAL CF join CUPOMPAGAMENTO P on P.IDCUPOM = CF.IDCUPOM and "
        "P.ID_EMPRESA = CF.ID_EMPRESA join TIPOPAGAMENTO T on T.ID = P.ID_TIPOPAGAMENTO where CF.ID_EMPRESA = ? and "
        "CF.ID_USUARIO = ? and CF.DT_CAIXA = ? and CF.VALIDADO = 'S' and CF.PDV_CANCELADO = 'N' and T.SOMAR_CAIXA = 'S'), "
        "(select " + soma.arg("PG.VALOR") + " from LANCAMENTO_A_RECEBER_PG PG join LANCAMENTO_A_RECEBER L on "
        "L.ID = PG.ID_LANCAMENTO_A_RECEBER and L.ID_EMPRESA = PG.ID_EMPRESA join TIPOPAGAMENTO T on T.ID = PG.ID_TIPO_PAGAMENTO "
        "where PG.ID_EMPRESA = ? and PG.ID_USUARIO = ? and PG.DT_PAGAMENTO = ? and T.SOMAR_CAIXA = 'S'), "
        "(select " + soma.arg("CF.TROCO") + " from CUPOMFISCAL CF where CF.ID_EMPRESA = ? and CF.ID_USUARIO = ? and "
        "CF.DT_CAIXA = ? and CF.VALIDADO = 'S' and CF.PDV_CANCELADO = 'N' and exists (select 1 from CUPOMPAGAMENTO P "
        "join TIPOPAGAMENTO T on T.ID = P.ID_TIPOPAGAMENTO where P.IDCUPOM = CF.IDCUPOM and P.ID_EMPRESA = CF.ID_EMPRESA "
        "and T.SOMAR_CAIXA = 'S')) from RDB$DATABASE";
    auto planoUmaVez = [&] {
        // All days are updated under one commit, matching the single transaction on the other
        // side.
        db.transaction();
        QSqlQuery lista(db), soma5(db), grava(db);
        lista.setForwardOnly(true);
        soma5.setForwardOnly(true);
        // Adds up the three parts of the drawer in the database, with null parts taken as 0. The
        // range starts at the closed day itself, which therefore comes back as the first row.
        if (!lista.prepare("select ID, DATA, cast(coalesce(MOEDA, 0) + coalesce(DINHEIRO, 0) + coalesce(CHEQUE_AVISTA, 0) as "
                           "varchar(32)) from CAIXA where ID_EMPRESA = ? and ID_USUARIO = ? and DATA >= ? order by DATA, ID")
            || !soma5.prepare(figuras)
            || !grava.prepare("update CAIXA set SALDO_INICIAL = ?, SALDO_FINAL = ?, CREDITO_MOVIMENTO = ?, DEBITO_MOVIMENTO = ?, "
                              "FATURAMENTO_DINHEIRO = ?, DIFERENCA = ? where ID = ? and ID_EMPRESA = ?"))
            falha(lista);
        lista.addBindValue(1);
        lista.addBindValue(1);
        lista.addBindValue(inicio);
        if (!lista.exec()) falha(lista);
        // One listed day; gaveta is the drawer total, coins, notes and cheques together.
        struct Dia { int id; QDate data; Money gaveta; };
        // The whole list is read into memory first, so no cursor is left reading CAIXA while its
        // rows are being updated.
        std::vector<Dia> dias;
        while (lista.next()) dias.push_back({lista.value(0).toInt(), lista.value(1).toDate(), Money::parse(lista.value(2).toString())});
        Money carry = Money::parse("101.5");
        // Starts at 1 because entry 0 is the closed day, whose figures must not change. With only
        // that day in the list nothing is updated.
        for (size_t i = 1; i < dias.size(); ++i) {
            const Dia& d = dias[i];
            // Thirteen values in the order of the question marks: company and day ID for credits
            // and again for debits, then company, user and date for sales, receivables and change.
            for (const QVariant& v : QVariantList{1, d.id, 1, d.id, 1, 1, d.data, 1, 1, d.data, 1, 1, d.data}) soma5.addBindValue(v);
            if (!soma5.exec() || !soma5.next()) falha(soma5);
            const Money c = Money::parse(soma5.value(0).toString()), b = Money::parse(soma5.value(1).toString());
            // Sales plus receivables minus change. On day 3 that is 30 + 7.5 - 2.5 = 35.
            const Money fat = Money::parse(soma5.value(2).toString()) + Money::parse(soma5.value(3).toString())
                              - Money::parse(soma5.value(4).toString());
            // Releases the day's result so that the same prepared statement can run again for the
            // next day.
            soma5.finish();
            // Drawer plus debits, minus credits and the opening balance. Day 1 gives 102.5 + 12.10
            // - 40.25 - 101.5 = -27.15. The takings are stored beside it but do not enter this
            // figure.
            const Money dif = d.gaveta + b - c - carry;
            for (const QVariant& v : QVariantList{carry.toSqlText(2), d.gaveta.toSqlText(2), c.toSqlText(2), b.toSqlText(2),
                                                  fat.toSqlText(2), dif.toSqlText(2), d.id, 1})
                grava.addBindValue(v);
            if (!grava.exec()) falha(grava);
            // The next day opens with this day's drawer, not with a computed balance, so each day
            // depends only on the one before it. This is why the list has to be in date order.
            carry = d.gaveta;
        }
        db.commit();
    };
    // Each run starts on settled rows: the versions the run before left behind are read (and so
    // collected) first, untimed; otherwise whichever side runs second pays for the other's.
    auto assenta = [&] {
        db.transaction();
        QSqlQuery le(db);
        // The sum makes the database visit every CAIXA row, and CAIXA is the only table the plain
        // loop writes.
        le.exec("select sum(SALDO_FINAL) from CAIXA");
        le.next();
        db.commit();
    };
    // A start value larger than any real time, so the first round always replaces it.
    double rotina = 1e18, plano = 1e18;
    // The sides take turns, so a slow moment of the machine doesn't fall on one of them alone, and
    // the best of seven rounds counts. The routine runs last in every round, so the rows checked
    // below are the ones it wrote.
    for (int i = 0; i < 7; ++i) {
        assenta();
        plano = std::min(plano, MelhorTempoMs(1, planoUmaVez));
        assenta();
        rotina = std::min(rotina, MelhorTempoMs(1, rotinaUmaVez));
    }

    {
        // Every later day was rewritten with the figures its own data give.
        QSqlQuery c(db);
        // Each later day has one credit of 40.25 and one debit of 12.10, so all 1,000 rows must
        // match. ID 1 is left out because the carry doesn't rewrite it.
        c.exec("select count(*) from CAIXA where ID > 1 and CREDITO_MOVIMENTO = 40.25 and DEBITO_MOVIMENTO = 12.10");
        c.next();
        QSqlQuery f(db);
        // ID 4 is day 3, the first later day with sales. It therefore shows the takings, 35, and
        // an opening balance that has already passed through earlier days: 103.5, the drawer of
        // day 2.
        f.exec("select cast(FATURAMENTO_DINHEIRO as varchar(20)), cast(SALDO_INICIAL as varchar(20)) from CAIXA where ID = 4");
        f.next();
        // The figures are compared as Money, so "35.00" from the database equals "35".
        if (reescritos != kDias || c.value(0).toInt() != kDias || Money::parse(f.value(0).toString()) != Money::parse("35")
            || Money::parse(f.value(1).toString()) != Money::parse("103.5")) {
            std::fprintf(stderr, "unexpected figures: %d days rewritten, %d with their sums, takings %s, opening %s\n", reescritos,
                         c.value(0).toInt(), qPrintable(f.value(0).toString()), qPrintable(f.value(1).toString()));
            return 1;
        }
    }
    std::printf("carry-forward over %d later days in one transaction: plain loop %.1f ms, RefazSaldosPosteriores %.1f ms, "
                "ratio %.2f (target <= 2)\n",
                kDias, plano, rotina, rotina / plano);
    LinhaDaRazao("RefazSaldosPosteriores", rotina / plano, 2);
    // Cleared while server still exists, so the global never points at a destroyed object.
    DMServer = nullptr;
    SetProgramFolderForTests(QString());
    return 0;
}
