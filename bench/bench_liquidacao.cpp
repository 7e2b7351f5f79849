// What a settlement of a receivable costs through the data modules against the same
// statements written plainly: 500 settlements, each one transaction holding the payment
// (with its number taken under the instalment's lock), the cash movement and the
// recalculation of the instalment's totals. The cash link is VincularAOCaixa.
#include "bench/BenchBanco.h"
#include "bench/BenchRazao.h"
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <stdexcept>

#include "data/DatabaseFile.h"
#include "data/Transacao.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "data/upgrade/NewDatabase.h"
#include "platform/IniFile.h"

namespace {

// Settles one batch of instalments twice over a single connection, first with hand-written SQL and
// then through the global data modules, and reports the second time divided by the first. Each
// pass gets its own fresh instalments from parcelas before its clock starts, so creating them
// isn't measured. Both passes post into the same CAIXA row, which has to be inserted before either
// begins. A database error in the plain pass, or a refused payment or recalculation in the other,
// throws and ends the run before a ratio is printed.
constexpr int kLiquidacoes = 500;

// Runs a query that is already prepared and bound, turning a failure into an exception so that a
// failed statement can't pass as a fast one.
void exec(QSqlQuery& q)
{
    if (!q.exec()) throw std::runtime_error(q.lastError().text().toStdString());
}

// One-off form for the setup rows; the SQL goes into the message because the caller keeps no query
// object to inspect.
void exec(QSqlDatabase db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql)) throw std::runtime_error((sql + ": " + q.lastError().text()).toStdString());
}

// 500 open instalments of one client, numbered from `nota`.
QList<int> parcelas(QSqlDatabase db, int nota)
{
    QList<int> ids;
    db.transaction();
    QSqlQuery q(db), gen(db);
    // The ID is drawn before the insert because it is needed twice: as the row's key and in the
    // returned list.
    gen.prepare("select gen_id(GEN_LANCAMENTO_A_RECEBER_ID, 1) from rdb$database");
    q.prepare("insert into LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_USUARIO, "
              "TIPO_LANCAMENTO, NUM_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, TOTAL_PAGO, QTD_PAGTOS) "
              "values (?, 1, 1, 1, 0, 1, 'C', ?, 1, 1, '2026-05-01', '2026-05-25', 100, 0, 0)");
    for (int i = 0; i < kLiquidacoes; ++i) {
        exec(gen);
        gen.next();
        ids << gen.value(0).toInt();
        q.addBindValue(ids.back());
        // Starting at 100000 and 200000, the two calls use notes 100000 to 100499 and 200000 to
        // 200499, so they never overlap.
        q.addBindValue(nota + i);
        exec(q);
    }
    db.commit();
    return ids;
}

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    BancoNovoDeBench(dir);
    TDMServer server;
    // The globals point at locals of main, so they are cleared again before those objects go out
    // of scope.
    DMServer = &server;
    TDMClient client(&server);
    DMClient = &client;
    TDMClient2 client2(&server, &client);
    DMClient2 = &client2;
    client.idEmpresa_DM = 1;
    QSqlDatabase db = server.Conexao();
    // The open cash day of user 1 on the payment date, which both ways post into.
    exec(db, "update CONFIGURACOES_GERAIS set UTILIZA_CAIXA_TESOURARIA = 'N', SALVAR_LOG = 'N' where ID_EMPRESA = 1");
    // The date, user and company here must match the ones both passes use, or the plain pass would
    // find no cash day and keep idCaixa at 0.
    exec(db, "insert into CAIXA (ID_EMPRESA, ID_USUARIO, DATA, HORA_ABERTURA, TIPO_CAIXA, FECHADO) "
             "values (1, 1, '2026-05-20', '08:00', 'T', 'N')");
    // Inserted ahead of the client, whose three municipality columns all refer to ID 1.
    exec(db, "insert into MUNICIPIO (ID, NOME, UF, NOMEACENTUADO) values (1, 'CIDADE', 'SP', 'CIDADE')");
    exec(db, "insert into CLIENTE (ID, ID_EMPRESA, NOME, ID_CLIENTETIPO, ID_VENDEDOR, ID_MUNICIPIO, PF_PJ, DTNASCIMENTO, ATIVO, "
             "ID_MUNICIPIO_COBR, ID_MUNICIPIO_COMERC, ID_GRAU_ESCOLAR, ID_FORMACAO, ID_OCUPACAO, ID_DESCONTO_VIP, ID_PAIS) "
             "values (1, 1, 'CLIENTE', 0, 0, 1, 'F', '1990-01-01', 'S', 1, 1, 0, 0, 0, 0, 1)");

    // ---- the floor: the same statements, prepared once
    const QList<int> plainIds = parcelas(db, 100000);
    QElapsedTimer t;
    t.start();
    // (The driver ties a statement to the transaction it was prepared in: each
    // settlement prepares its statements inside its own transaction.)
    for (int id : plainIds) {
        db.transaction();
        QSqlQuery lock(db), max(db), mov(db), pg(db), soma(db), upd(db);
        lock.prepare("select ID from LANCAMENTO_A_RECEBER where ID = ? with lock");
        // Firebird locks rows as they are fetched, so the loop has to read the result even though
        // its value is unused. The lock lasts until the commit, which keeps the number read next
        // from being taken twice.
        lock.addBindValue(id); exec(lock); while (lock.next()) {}
        max.prepare("select max(PARCELA_PG) from LANCAMENTO_A_RECEBER_PG where ID_LANCAMENTO_A_RECEBER = ? and ID_EMPRESA = 1");
        max.addBindValue(id); exec(max); max.next();
        // With no earlier payment max() is NULL, which toInt() turns into 0, so the first payment
        // gets number 1.
        const int parcela = max.value(0).toInt() + 1;
        // The cash link: the user's day locked, the movement inserted.
        QSqlQuery dia(db);
        dia.prepare("select ID, FECHADO from CAIXA where ID_EMPRESA = 1 and ID_USUARIO = 1 and DATA = ? order by ID with lock");
        dia.addBindValue(QDate(2026, 5, 20)); exec(dia);
        // Zero means no row seen yet: the loop keeps the lowest ID but still fetches, and so
        // locks, every matching row.
        int idCaixa = 0;
        while (dia.next()) if (!idCaixa) idCaixa = dia.value(0).toInt();
        // The generated ID is negated when PDV 1 has TIPO_CONEXAO of 1 or more, so 42 becomes -42;
        // a missing PDV row counts as 0 and leaves it positive. The sign is decided in the
        // database, hence "returning ID".
        mov.prepare("insert into CAIXA_MOVIMENTO (ID, ID_EMPRESA, ID_CAIXA, ID_PLANO_CONTA, DATA_HORA, DESCRICAO, NUM_DOCUMENTO, "
                    "TIPO, VALOR_CREDITO, VALOR_DEBITO) values (gen_id(GEN_CAIXA_MOVIMENTO_ID, 1) * (case when "
                    "coalesce((select TIPO_CONEXAO from PDV where ID = 1 and ID_EMPRESA = 1), 0) >= 1 then -1 else 1 end), "
                    "1, ?, 0, ?, 'Recebimento', 'DOC', 'C', ?, 0) returning ID");
        mov.addBindValue(idCaixa); mov.addBindValue(QDateTime(QDate(2026, 5, 20), QTime(10, 0)));
        mov.addBindValue(QString("100.00")); exec(mov); mov.next();
        const int idMov = mov.value(0).toInt();
        pg.prepare("insert into LANCAMENTO_A_RECEBER_PG (ID_LANCAMENTO_A_RECEBER, ID_EMPRESA, ID_TIPO_PAGAMENTO, ID_USUARIO, "
                   "PARCELA_PG, ID_CAIXA_MOVIMENTO, ID_CAIXA, DT_PAGAMENTO, VALOR, VALOR_JUROS, VALOR_DESCONTO, VALOR_MULTA, "
                   "VALOR_OUTROS) values (?, 1, 1, 1, ?, ?, ?, '2026-05-20', ?, 0, 0, 0, 0)");
        pg.addBindValue(id); pg.addBindValue(parcela); pg.addBindValue(idMov); pg.addBindValue(idCaixa);
        pg.addBindValue(QString("100.00")); exec(pg);
        // Has the driver hand the sums over as text rather than doubles, which suits
        // Money::fromSqlText below.
        soma.setNumericalPrecisionPolicy(QSql::HighPrecision);
        soma.prepare("select sum(VALOR), sum(VALOR_JUROS), sum(VALOR_MULTA), sum(VALOR_OUTROS), sum(VALOR_DESCONTO), count(*), "
                     "max(DT_PAGAMENTO) from LANCAMENTO_A_RECEBER_PG where ID_LANCAMENTO_A_RECEBER = ? and ID_EMPRESA = 1");
        soma.addBindValue(id); exec(soma); soma.next();
        QVariantList v;
        // Column order matters: 0 to 4 are the sums, 5 the count and 6 the latest payment date.
        for (int c = 0; c < 7; ++c) v << soma.value(c);
        upd.prepare("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = ?, TOTAL_JUROS = ?, TOTAL_MULTA = ?, TOTAL_OUTROS = ?, "
                    "TOTAL_DESCONTO = ?, QTD_PAGTOS = ?, DT_ULT_PAGTO = ?, DIAS_PG = DT_VENCIMENTO - cast(? as date), "
                    "DATA_ALT = current_timestamp where ID = ?");
        for (int c = 0; c < 5; ++c) upd.addBindValue(Money::fromSqlText(v[c].toString()).toSqlText(2));
        // The date is bound twice, for DT_ULT_PAGTO and for DIAS_PG. Due on the 25th and paid on
        // the 20th, DIAS_PG is 5.
        upd.addBindValue(v[5]); upd.addBindValue(v[6]); upd.addBindValue(v[6]); upd.addBindValue(id);
        exec(upd);
        db.commit();
    }
    const double plain = double(t.nsecsElapsed()) / 1e6;

    // ---- the data modules: payment through the payments dataset, cash movement, recalculation
    const QList<int> ids = parcelas(db, 200000);
    TClientDataSet& pagamentos = *client2.cdsLancamento_A_Receber_PG;
    // Looked up once, before the clock restarts, and stored in each payment's ID_CAIXA.
    const int idCaixa = client2.RetornaID_CaixaDiaPorUsuario(QDate(2026, 5, 20), 1, 1);
    t.restart();
    for (int id : ids) {
        // Scoped to the loop body, so each settlement has its own transaction, as in the plain
        // pass.
        TTransacao tr(&server);
        const int parcela = client2.SelecionarLancamento_Receber_Cupom_PG_MAX(id, 1) + 1;
        // Comes before the payment because the payment row stores the movement's ID.
        const int idMov = client2.VincularAOCaixa(1, 1, 0, QDateTime(QDate(2026, 5, 20), QTime(10, 0)), "Recebimento", "DOC", "C",
                                                  Money(100), Money());
        client2.SelecionarLancamento_Receber_Cupom_PG(id, 1);
        pagamentos.Append();
        pagamentos.FieldByName("ID_LANCAMENTO_A_RECEBER").SetAsInteger(id);
        pagamentos.FieldByName("ID_EMPRESA").SetAsInteger(1);
        pagamentos.FieldByName("ID_TIPO_PAGAMENTO").SetAsInteger(1);
        pagamentos.FieldByName("ID_USUARIO").SetAsInteger(1);
        pagamentos.FieldByName("PARCELA_PG").SetAsInteger(parcela);
        pagamentos.FieldByName("ID_CAIXA_MOVIMENTO").SetAsInteger(idMov);
        pagamentos.FieldByName("ID_CAIXA").SetAsInteger(idCaixa);
        pagamentos.FieldByName("DT_PAGAMENTO").SetAsDate(QDate(2026, 5, 20));
        pagamentos.FieldByName("VALOR").SetAsMoney(Money(100));
        for (const char* c : {"VALOR_JUROS", "VALOR_DESCONTO", "VALOR_MULTA", "VALOR_OUTROS"})
            pagamentos.FieldByName(c).SetAsMoney(Money());
        pagamentos.Post();
        // Zero errors are tolerated. The payment has to reach the table before the totals are
        // recalculated from it.
        if (pagamentos.ApplyUpdates(0) != 0) throw std::runtime_error("pagamento não gravado");
        if (!client2.RecalcularTotaisLancamento_A_Receber(id)) throw std::runtime_error("totais não gravados");
        tr.Commit();
    }
    const double modulos = double(t.nsecsElapsed()) / 1e6;

    QSqlQuery chk(db);
    chk.setNumericalPrecisionPolicy(QSql::HighPrecision);
    // Covers both passes: 500 instalments of 100 each, so 1000 settled and a total of 100000.00
    // are expected.
    chk.exec("select count(*), cast(sum(TOTAL_PAGO) as varchar(30)) from LANCAMENTO_A_RECEBER where QTD_PAGTOS = 1 and DT_ULT_PAGTO = '2026-05-20'");
    chk.next();
    std::printf("%d settlements (payment, cash link, recalculation), one transaction each:\n", kLiquidacoes);
    std::printf("  plain statements %.1f ms, data modules %.1f ms, ratio %.2f (target <= 2)\n", plain, modulos, modulos / plain);
    LinhaDaRazao("settlements", modulos / plain, 2);
    std::printf("  instalments settled: %d, total %s\n", chk.value(0).toInt(), qPrintable(chk.value(1).toString()));
    DMClient2 = nullptr;
    DMClient = nullptr;
    DMServer = nullptr;
    return 0;
}
