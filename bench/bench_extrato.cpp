// What a year of one account's statement costs: 20,000 entries (about 55 a day), every day
// with its stored balance.
//  - the TXT export: the period's entries selected into the statement dataset and written by
//    TfCadBancoContas::GravaTXT (six fixed-width fields through FormatarCampo, CR LF) against
//    the same rows read with a plain Qt SQL query, every column converted and the rows kept as
//    the dataset keeps them, the same six fields cut and padded by hand and written through one
//    buffer;
//  - the rows of "Extrato no Período": SelecionaRelExtatoBancario into the report dataset
//    with its calculated fields against the same statement read with a plain Qt SQL query,
//    every column of every row fetched.
#include "bench/BenchBanco.h"
#include "bench/BenchRazao.h"
#include "bench/BenchTempo.h"

#include <QCoreApplication>
#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "data/SqlFragment.h"
#include "finance/uCadBancoContas.h"
#include "platform/ClientDataSet.h"
#include "platform/Cp1252.h"
#include "data/reports/uDMRelClient.h"

namespace {

// Accented capitals folded to plain letters, as the program's fixed-width fields have them.
QString semAcento(const QString& s)
{
    // The two strings pair up by position, 24 characters each: É sits at index 5 of the first and
    // index 5 of the second is E. A letter added to one needs its partner at the same place in the
    // other.
    static const QString de = QStringLiteral("ÁÀÂÃÄÉÈÊËÍÌÎÏÓÒÔÕÖÚÙÛÜÇÑ");
    static const QString para = QStringLiteral("AAAAAEEEEIIIIOOOOOUUUUCN");
    QString t = s;
    for (QChar& c : t)
        if (c.unicode() > 127) {
            // Only capitals are in the table, so a lower-case accented letter is not found here.
            // The caller has to upper-case first.
            const int i = int(de.indexOf(c));
            // A character outside the table becomes one space instead of being dropped, so the
            // text keeps its length and the columns after it stay in place.
            c = i >= 0 ? para.at(i) : QLatin1Char(' ');
        }
    return t;
}

// Makes one fixed-width column: trims, upper-cases, folds accents, cuts what is too long and pads
// on the right with spaces. Upper-casing comes before folding because semAcento knows capitals
// only. With a width of 6, "nota" becomes "NOTA" and two spaces.
QString campo(const QString& s, int largura)
{
    QString t = semAcento(s.trimmed().toUpper());
    t.truncate(largura);
    return t.leftJustified(largura, QLatin1Char(' '));
}

// Formats through a double with two decimals, then works on the text alone. Text that is not a
// number converts to 0 and comes out as "0,00".
QString dinheiro(const QString& v)
{
    // "1234.5" -> "1.234,50" as the program's mask writes it.
    const double d = v.toDouble();
    QString s = QString::number(d, 'f', 2);
    // The decimal point must turn into a comma before the grouping dots go in, since replace
    // changes every dot in the string.
    s.replace(QLatin1Char('.'), QLatin1Char(','));
    const int virgula = int(s.indexOf(QLatin1Char(',')));
    // Goes from the comma to the left, so an inserted dot never shifts a position still to be
    // visited. For "1234,50" the comma is at 4, a dot goes in at 1 and the loop ends. For
    // "-123,45" the position is also 1, but the minus sign raises the limit to 1, so no dot
    // follows the sign.
    for (int i = virgula - 3; i > (s.startsWith(QLatin1Char('-')) ? 1 : 0); i -= 3) s.insert(i, QLatin1Char('.'));
    return s;
}

}  // namespace

// Fills the database, times each side, and prints the ratios only after the row counts and the two
// text files agree. Otherwise it returns 1, because times of different work can't be compared.
int main(int argc, char** argv)
{
    // Qt needs the application object before it can load an SQL driver plugin, so it comes before
    // the first connection.
    QCoreApplication app(argc, argv);
    constexpr int kConta = 5;
    constexpr int kLinhas = 20000;
    const QDate inicio(2025, 1, 1), fim(2025, 12, 31);
    // The directory is deleted when this object goes away. Declared ahead of the modules and the
    // later connection handle, it is destroyed after them.
    QTemporaryDir dir;
    const QString path = BancoVazioDeBench(dir);
    {
        // This handle and the query made from it live in their own block, so both are gone when
        // removeDatabase runs. Qt requires that no handle or query on a connection is still in use
        // by then.
        QSqlDatabase db = AddFirebirdConnection("bench_ddl", path, "SYSDBA", "x");
        db.open();
        for (const char* ddl : {
                 "CREATE TABLE BANCO (ID INTEGER NOT NULL PRIMARY KEY, CODIGO INTEGER, NOME VARCHAR(100), URL VARCHAR(255))",
                 "CREATE TABLE PLANO_CONTA (ID INTEGER NOT NULL PRIMARY KEY, CONTA VARCHAR(20), DESCRICAO VARCHAR(100))",
                 "CREATE TABLE BANCO_CONTA (ID INTEGER NOT NULL PRIMARY KEY, ID_BANCO INTEGER, ID_EMPRESA INTEGER, "
                 "AGENCIA VARCHAR(10), NUM_CONTA VARCHAR(10), CORRENTISTA VARCHAR(60))",
                 "CREATE TABLE BANCO_CONTA_EXTRATO (ID INTEGER NOT NULL PRIMARY KEY, ID_BANCO_CONTA INTEGER NOT NULL, "
                 "DATA DATE NOT NULL, DOCUMENTO VARCHAR(30) NOT NULL, DESCRICAO VARCHAR(80) NOT NULL, "
                 "VALOR_CREDITO DECIMAL(15,2), VALOR_DEBITO DECIMAL(15,2), DATA_ALT TIMESTAMP, TIPO CHAR(1), "
                 "ID_PLANO_CONTA INTEGER NOT NULL, NUM_CHEQUE INTEGER, CONCILIADO CHAR(1))",
                 "CREATE INDEX IX_BCE_DATA ON BANCO_CONTA_EXTRATO (ID_BANCO_CONTA, DATA)",
                 "CREATE TABLE BANCO_CONTA_SALDO_DIA (ID_BANCO_CONTA INTEGER NOT NULL, DATA DATE NOT NULL, SALDO DECIMAL(15,2), "
                 "CONSTRAINT PK_BANCO_CONTA_SALDO_DIA PRIMARY KEY (ID_BANCO_CONTA, DATA))",
                 "INSERT INTO BANCO (ID, CODIGO, NOME) VALUES (1, 341, 'ITAU')",
                 "INSERT INTO PLANO_CONTA (ID, CONTA, DESCRICAO) VALUES (5, '1.01', 'VENDAS')",
                 "INSERT INTO PLANO_CONTA (ID, CONTA, DESCRICAO) VALUES (6, '2.01', 'DESPESAS')",
                 "INSERT INTO BANCO_CONTA (ID, ID_BANCO, ID_EMPRESA, AGENCIA, NUM_CONTA, CORRENTISTA) "
                 "VALUES (5, 1, 1, '0101', '12345', 'BUFFET')",
             })
            bench_banco::Executa(db, QString::fromLatin1(ddl));
        // One transaction for all 20,000 inserts; without it each insert would be committed
        // separately.
        db.transaction();
        QSqlQuery q(db);
        // CONCILIADO is fixed at 'S' because the report side selects only such entries and must
        // still find all 20,000. The values are bound by position, so the calls below follow the
        // column list.
        q.prepare("insert into BANCO_CONTA_EXTRATO (ID, ID_BANCO_CONTA, DATA, DOCUMENTO, DESCRICAO, VALOR_CREDITO, VALOR_DEBITO, "
                  "TIPO, ID_PLANO_CONTA, NUM_CHEQUE, CONCILIADO) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, 'S')");
        for (int i = 0; i < kLinhas; ++i) {
            // Two of every three entries are credits; those with i divisible by 3 are debits.
            const bool credito = i % 3 != 0;
            // Amounts are built as text so that they reach the DECIMAL columns without passing
            // through a double. For i = 1 the whole part is 10 + 7 and the cents are 5, padded to
            // two digits, which gives "17.05".
            const QString v = QString("%1.%2").arg(10 + (i * 7) % 4000).arg(i % 10 * 5, 2, 10, QChar('0'));
            q.addBindValue(i + 1);
            q.addBindValue(kConta);
            // Spreads the entries evenly over the year. The first 55 fall on January 1, and the
            // last one, 19999 * 365 / 20000 = 364, on December 31. The multiplication comes first,
            // since i / kLinhas alone would be 0 for every entry.
            q.addBindValue(inicio.addDays(i * 365 / kLinhas));
            q.addBindValue(QString("NF %1/%2").arg(i).arg(i % 7));
            // Lower case and accents are there on purpose for the measurement: the padded columns
            // hold capitals without accents, so both conversions have work to do on every line.
            q.addBindValue(QString("Pagamento de fornecedor número %1 - referência do mês").arg(i));
            q.addBindValue(credito ? v : QString("0"));
            // The unused side holds 0 and not null, which lets the daily sum below subtract the
            // two columns directly.
            q.addBindValue(credito ? QString("0") : v);
            q.addBindValue(credito ? "C" : "D");
            q.addBindValue(credito ? 5 : 6);
            q.addBindValue(credito ? 0 : 100000 + i);
            if (!q.exec()) {
                std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text()));
                return 1;
            }
        }
        // One row per day that has entries, holding that day's own net and not a running balance.
        // The plain report query joins this table with an inner join, so an entry whose day had no
        // row here would drop out.
        bench_banco::Executa(db, "insert into BANCO_CONTA_SALDO_DIA (ID_BANCO_CONTA, DATA, SALDO) select ID_BANCO_CONTA, DATA, "
                    "sum(VALOR_CREDITO - VALOR_DEBITO) from BANCO_CONTA_EXTRATO group by ID_BANCO_CONTA, DATA");
        db.commit();
        db.close();
    }
    QSqlDatabase::removeDatabase("bench_ddl");

    ModulosDeBench m;
    CreateReportDataModules(DMServer);
    // The plain queries below use the connection DMServer hands out; bench_ddl has been removed by
    // now.
    QSqlDatabase db = DMServer->Conexao();
    // Each side writes its own file, because the contents are compared after the timing.
    const QString arquivo = QDir(dir.path()).filePath("extrato.txt");
    const QString arquivoPiso = QDir(dir.path()).filePath("extrato_piso.txt");

    // ---- TXT export
    bool ok = true;
    const double txt = MelhorTempoMs(5, [&] {
        // The call stands to the left of "&& ok", so the work is done even after an earlier
        // failure, and one failure keeps ok false to the end.
        ok = DMClient2->SelecionaContaBancoExtratoPeriodo(inicio, fim, SqlFragment(" and BCE.ID_BANCO_CONTA = ?", {kConta})) && ok;
        ok = TfCadBancoContas::GravaTXT(*DMClient2->cdsBanco_Conta_Extrato, arquivo) && ok;
    });
    std::vector<QVariantList> linhasPiso;
    const double txtPiso = MelhorTempoMs(5, [&] {
        QSqlQuery q(db);
        // Rows are read once from first to last, so the query need not keep earlier ones for
        // moving back.
        q.setForwardOnly(true);
        // Asks for the DECIMAL columns as text instead of doubles. It has to be set before exec to
        // apply to the result.
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        // The order matters because the files are compared byte by byte. Within a day the whole
        // parts of the amounts differ by multiples of 7 and never repeat, so these three keys
        // leave no ties in this data.
        q.prepare("select BCE.* from BANCO_CONTA_EXTRATO BCE where BCE.DATA between ? and ? and BCE.ID_BANCO_CONTA = ? "
                  "order by BCE.DATA, BCE.VALOR_CREDITO, BCE.VALOR_DEBITO");
        q.addBindValue(inicio);
        q.addBindValue(fim);
        q.addBindValue(kConta);
        q.exec();
        // Every column of every row converted and kept, as the statement dataset holds them,
        // then the lines written from the kept rows.
        const QSqlRecord r = q.record();
        const int n = r.count();
        // The query selects BCE.*, so positions are found by column name, and only once instead of
        // once per row.
        const int cData = r.indexOf("DATA"), cDoc = r.indexOf("DOCUMENTO"), cChq = r.indexOf("NUM_CHEQUE"),
                  cDesc = r.indexOf("DESCRICAO"), cCred = r.indexOf("VALOR_CREDITO"), cDeb = r.indexOf("VALOR_DEBITO");
        // Rows of the previous pass are dropped first. Otherwise they would pile up and the size
        // check at the end would fail.
        linhasPiso.clear();
        while (q.next()) {
            QVariantList l;
            l.reserve(n);
            for (int i = 0; i < n; ++i) l << q.value(i);
            linhasPiso.push_back(std::move(l));
        }
        // Opened inside the timed work and truncated on each pass. The object closes the file when
        // the pass ends, so the comparison later reads complete contents.
        QFile f(arquivoPiso);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        QByteArray buffer;
        for (const QVariantList& v : linhasPiso) {
            // The widths 11, 29, 10, 80, 12 and 12 add up to 154. Six semicolons and CR LF bring
            // each line to 162 bytes, as every character is plain ASCII after folding.
            QString l = campo(v[cData].toDate().toString("dd/MM/yyyy"), 11) + ';' + campo(v[cDoc].toString(), 29) + ';'
                        + campo(v[cChq].toString(), 10) + ';' + campo(v[cDesc].toString(), 80) + ';'
                        + campo(dinheiro(v[cCred].toString()), 12) + ';' + campo(dinheiro(v[cDeb].toString()), 12) + ';';
            buffer += QStringToCp1252(l);
            buffer += "\r\n";
            // At 162 bytes a line the limit is passed after 371 lines, 60,102 bytes, so the file
            // is written in large blocks and not line by line.
            if (buffer.size() > 60000) {
                f.write(buffer);
                buffer.clear();
            }
        }
        // Writes what stayed below the limit, here the last 337 lines. Without it the file would
        // end early.
        f.write(buffer);
        f.flush();
    });
    const int linhas = DMClient2->cdsBanco_Conta_Extrato->RecordCount();

    // ---- the rows of "Extrato no Período"
    const SqlFragment daConta(" and BCE.ID_BANCO_CONTA = ? and BC.ID_EMPRESA = ? and BCE.CONCILIADO = 'S'", {kConta, 1});
    const double rel = MelhorTempoMs(5, [&] { ok = RelClient().SelecionaRelExtatoBancario(daConta, inicio, fim) && ok; });
    const int linhasRel = RelClient().cdsExtratoBancario->RecordCount();
    const double relPiso = MelhorTempoMs(5, [&] {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        // The balance table's primary key is account and day, so its join finds at most one row
        // per entry and can't multiply the statement.
        q.prepare("select BCE.ID, BCE.ID_BANCO_CONTA, BCE.DATA, BCE.DOCUMENTO, BCE.DESCRICAO, BCE.VALOR_CREDITO, BCE.VALOR_DEBITO, "
                  "BCE.TIPO, BCE.ID_PLANO_CONTA, BCE.NUM_CHEQUE, BCE.NUM_CHEQUE as Num_Cheque_Emitido, BCE.CONCILIADO, BCE.DATA_ALT, "
                  "BCSD.SALDO, BC.AGENCIA, BC.NUM_CONTA, BC.CORRENTISTA, BC.ID_EMPRESA, B.CODIGO as BANCO_CODIGO, "
                  "B.NOME as BANCO_NOME, PC.DESCRICAO as PlanoConta_Descricao, PC.CONTA as PlanoConta_Conta "
                  "from BANCO_CONTA_EXTRATO BCE join BANCO_CONTA BC on (BC.ID = BCE.ID_BANCO_CONTA) left join BANCO B on "
                  "(B.ID = BC.ID_BANCO) left join PLANO_CONTA PC on (PC.ID = BCE.ID_PLANO_CONTA) join BANCO_CONTA_SALDO_DIA "
                  "BCSD on (BCSD.ID_BANCO_CONTA = BCE.ID_BANCO_CONTA and BCSD.DATA = BCE.DATA) where BCE.DATA between ? and ? "
                  "and BCE.ID_BANCO_CONTA = ? and BC.ID_EMPRESA = ? and BCE.CONCILIADO = 'S' "
                  "order by BCE.DATA, BCE.VALOR_CREDITO, BCE.VALOR_DEBITO");
        q.addBindValue(inicio);
        q.addBindValue(fim);
        q.addBindValue(kConta);
        q.addBindValue(1);
        q.exec();
        const int n = q.record().count();
        // This local list hides the outer count of the same name inside the lambda. The rows are
        // collected for the cost of it and discarded when the pass ends.
        std::vector<QVariantList> linhas;
        while (q.next()) {
            QVariantList l;
            l.reserve(n);
            for (int i = 0; i < n; ++i) l << q.value(i);
            linhas.push_back(std::move(l));
        }
    });
    // All three counts must be exactly 20,000. A filter or join that loses rows would make one
    // side look faster than it is.
    if (!ok || linhas != kLinhas || linhasRel != kLinhas || int(linhasPiso.size()) != linhas) {
        std::fprintf(stderr, "failed: %d / %d rows\n", linhas, linhasRel);
        return 1;
    }
    QFile a(arquivo), b(arquivoPiso);
    a.open(QIODevice::ReadOnly);
    b.open(QIODevice::ReadOnly);
    // Equal bytes show that both sides did the same cutting, padding and money formatting, not
    // just the same number of lines.
    if (a.readAll() != b.readAll()) {
        std::fprintf(stderr, "the two TXT files differ\n");
        return 1;
    }
    std::printf("TXT export of %d entries: %.1f ms, floor %.1f ms\n", linhas, txt, txtPiso);
    // The target is only printed here; main does not compare the ratio with it.
    std::printf("ratio TXT export / floor: %.2f (target <= 1.5)\n", txt / txtPiso);
    LinhaDaRazao("TXT export / floor", txt / txtPiso, 1.5);
    std::printf("Extrato no Período rows (%d): %.1f ms, floor %.1f ms\n", linhasRel, rel, relPiso);
    std::printf("ratio extrato rows / floor: %.2f (target <= 1.5)\n", rel / relPiso);
    LinhaDaRazao("extrato rows / floor", rel / relPiso, 1.5);
    // The report modules were created with DMServer, so they are released while m still exists.
    FreeReportDataModules();
    return 0;
}
