// The accounts-receivable list of a period with its totals: 20,000 receivables due over a
// year, listed by SelecionarLancamento_A_Receber_Periodo into cdsConsulta_A_Receber with
// its calculated fields, then one pass summing VALOR, TOTAL_PAGO and the open balance, as
// the form does after a search; against the very statement read with plain Qt SQL, every
// column fetched, and the same three sums worked out in exact decimals in the loop.
#include "bench/BenchBanco.h"
#include "bench/BenchRazao.h"
#include "bench/BenchTempo.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "data/SqlFragment.h"
#include "data/SqlParametros.h"
#include "platform/ClientDataSet.h"
#include "platform/Money.h"

// Fills the tables, runs the program's period search once, and then takes the statement text from
// its dataset to run it again with plain Qt SQL. The search has to come first, because the text is
// read from the dataset after it and the bound values are rebuilt from the same fragments. Each
// side leaves a row count and one combined sum in variables outside its lambda. If these differ
// the program returns 1; otherwise both sides are timed over five runs.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    constexpr int kLinhas = 20000;
    const QDate inicio(2025, 1, 1), fim(2025, 12, 31);
    QTemporaryDir dir;
    BancoNovoDeBench(dir);
    ModulosDeBench modulos;
    QSqlDatabase db = modulos.server->Conexao();
    bench_banco::Executa(db, "UPDATE OR INSERT INTO MUNICIPIO (ID, NOME, NOMEACENTUADO, UF) VALUES (4766, 'SAO PAULO', 'São Paulo', 'SP') MATCHING (ID)");
    bench_banco::Executa(db, "UPDATE OR INSERT INTO VENDEDOR (ID, ID_EMPRESA, NOME, ID_MUNICIPIO, ATIVO) VALUES (7, 1, 'VENDEDORA', 4766, 'S') MATCHING (ID, ID_EMPRESA)");
    bench_banco::Executa(db, "UPDATE OR INSERT INTO TIPODOCUMENTO (ID, DESCRICAO) VALUES (1, 'DUPLICATA') MATCHING (ID)");
    // One transaction for the 500 clients and 20,000 receivables, instead of a commit for each
    // row.
    db.transaction();
    {
        QSqlQuery c(db);
        c.prepare("INSERT INTO CLIENTE (ID, ID_EMPRESA, NOME, RAZAO, ID_CLIENTETIPO, ID_VENDEDOR, ID_MUNICIPIO, PF_PJ, DTNASCIMENTO, "
                  "ATIVO, ID_MUNICIPIO_COBR, ID_MUNICIPIO_COMERC, ID_GRAU_ESCOLAR, ID_FORMACAO, ID_OCUPACAO, ID_DESCONTO_VIP, ID_PAIS) "
                  "VALUES (?, 1, ?, ?, 0, 7, 4766, 'F', '1990-01-01', 'S', 4766, 4766, 0, 0, 0, 0, 1)");
        for (int i = 1; i <= 500; ++i) {
            // Clients get ids 1001 to 1500, the range that 1001 + i % 500 goes through below.
            c.addBindValue(1000 + i);
            c.addBindValue(QString("CLIENTE %1").arg(i));
            c.addBindValue(QString("CLIENTE %1 LTDA").arg(i));
            if (!c.exec()) { std::fprintf(stderr, "%s\n", qPrintable(c.lastError().text())); return 1; }
        }
        QSqlQuery q(db);
        q.prepare("INSERT INTO LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_VENDEDOR, "
                  "ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, NUM_DOCUMENTO, "
                  "TOTAL_PAGO, TOTAL_MULTA, TOTAL_JUROS, TOTAL_DESCONTO, TOTAL_OUTROS, TOTAL_HONORARIOS, QTD_PAGTOS, ANTECIPADO) "
                  "VALUES (?, 1, ?, 1, 0, 7, 1, 'M', ?, ?, 12, '2024-12-01', ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 'N')");
        for (int i = 0; i < kLinhas; ++i) {
            // The cents are 0 to 45 in steps of 5 and need the padding: i = 1 gives 63.05, which
            // would otherwise read 63.5. Whole parts stay between 50 and 949.
            const QString v = QString("%1.%2").arg(50 + (i * 13) % 900).arg(i % 10 * 5, 2, 10, QChar('0'));
            q.addBindValue(i + 1);
            q.addBindValue(1001 + i % 500);
            // Twelve instalments to a note: i = 25 gives note 2, instalment 2.
            q.addBindValue(i / 12);
            q.addBindValue(i % 12 + 1);
            // Multiplying before dividing spreads the rows over the year. The last row gives 19999
            // * 365 / 20000 = 364, which is 31 December, so no row falls outside the period
            // searched.
            q.addBindValue(inicio.addDays(i * 365 / kLinhas));
            q.addBindValue(v);
            q.addBindValue(QString("DOC-%1").arg(i));
            // Every third receivable is paid in full but carries a fine of 1.50 and interest of
            // 2.25, so 3.75 stays open and the balance is not just VALOR less TOTAL_PAGO.
            q.addBindValue(i % 3 == 0 ? v : QString("0"));
            q.addBindValue(i % 3 == 0 ? QString("1.50") : QString("0"));
            q.addBindValue(i % 3 == 0 ? QString("2.25") : QString("0"));
            if (!q.exec()) { std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text())); return 1; }
        }
    }
    db.commit();

    // The text starts with " and" because it continues a where clause. Its value travels beside it
    // and is bound again by the plain side.
    const SqlFragment cond(QStringLiteral(" and LANCAMENTO_A_RECEBER.ID_EMPRESA = ?"), {1});
    const SqlFragment ordem(QStringLiteral(" order by LANCAMENTO_A_RECEBER.DT_VENCIMENTO, CLIENTE.NOME"));
    int linhasRotina = 0;
    Money somaRotina;
    auto rotina = [&] {
        if (!DMClient2->SelecionarLancamento_A_Receber_Periodo("DT_VENCIMENTO", inicio, fim, cond, ordem, "NOME")) {
            std::fprintf(stderr, "nada encontrado\n");
            std::exit(1);
        }
        TClientDataSet& ds = *DMClient2->cdsConsulta_A_Receber;
        Money valor, pago, saldo;
        // Keeps the pass from notifying attached controls at each record; EnableControls after the
        // loop must match it.
        ds.DisableControls();
        for (ds.First(); !ds.Eof(); ds.Next()) {
            valor += ds.FieldByName("VALOR").AsMoney();
            pago += ds.FieldByName("TOTAL_PAGO").AsMoney();
            // A calculated field of the dataset, which plano has to work out from the separate
            // columns.
            saldo += ds.FieldByName("xSaldoAPagar").AsMoney();
        }
        ds.EnableControls();
        linhasRotina = ds.RecordCount();
        somaRotina = valor + pago + saldo;
    };
    rotina();
    const QString sql = DMClient2->cdsConsulta_A_Receber->CommandText();
    QVariantList valores;
    // The values the routine bound: the period's first and last instants, then the company.
    const SqlFragment periodo = SqlParametros::PeriodoDias("LANCAMENTO_A_RECEBER.DT_VENCIMENTO", inicio, fim);
    // The order must be that of the placeholders in the statement: period, company, then the
    // ordering, which brings no values.
    valores = periodo.values + cond.values + ordem.values;
    int linhasPlano = 0;
    Money somaPlano;
    auto plano = [&] {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        // Has decimals delivered as text instead of doubles, so the sums in Money stay exact.
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        q.prepare(sql);
        for (const QVariant& v : valores) q.addBindValue(v);
        if (!q.exec()) { std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text())); std::exit(1); }
        const QSqlRecord r = q.record();
        const int n = r.count();
        // indexOf gives -1 for a column the statement does not return. Only TOTAL_OUTROS and
        // TOTAL_HONORARIOS may be absent, and they then count as zero; the others must be there.
        const int iValor = r.indexOf("VALOR"), iPago = r.indexOf("TOTAL_PAGO"), iMulta = r.indexOf("TOTAL_MULTA"),
                  iJuros = r.indexOf("TOTAL_JUROS"), iOutros = r.indexOf("TOTAL_OUTROS"), iHon = r.indexOf("TOTAL_HONORARIOS"),
                  iDesc = r.indexOf("TOTAL_DESCONTO");
        std::vector<QVariantList> linhas;
        Money valor, pago, saldo;
        while (q.next()) {
            QVariantList l;
            l.reserve(n);
            // Every column is fetched and every row kept, because the dataset on the other side
            // holds the whole list too.
            for (int c = 0; c < n; ++c) l << q.value(c);
            const Money v = bench_banco::Dinheiro(l[iValor]), p = bench_banco::Dinheiro(l[iPago]);
            valor += v;
            pago += p;
            // Value plus fine, interest, others and fees, less discount and payments. For the
            // first row: 50.00 + 1.50 + 2.25 - 0 - 50.00 = 3.75.
            saldo += v + bench_banco::Dinheiro(l[iMulta]) + bench_banco::Dinheiro(l[iJuros]) + (iOutros >= 0 ? bench_banco::Dinheiro(l[iOutros]) : Money())
                     + (iHon >= 0 ? bench_banco::Dinheiro(l[iHon]) : Money()) - bench_banco::Dinheiro(l[iDesc]) - p;
            linhas.push_back(std::move(l));
        }
        linhasPlano = int(linhas.size());
        somaPlano = valor + pago + saldo;
    };
    plano();
    // The sums are exact decimals, so they are compared without a tolerance.
    if (linhasPlano != linhasRotina || somaPlano != somaRotina) {
        std::fprintf(stderr, "results differ: %d / %d rows, %s / %s\n", linhasRotina, linhasPlano,
                     qPrintable(somaRotina.toSqlText(2)), qPrintable(somaPlano.toSqlText(2)));
        return 1;
    }
    const double tPlano = MelhorTempoMs(5, plano);
    const double tRotina = MelhorTempoMs(5, rotina);
    std::printf("receivables of a year, %d rows, list and totals\n", linhasRotina);
    std::printf("  raw query (plain Qt SQL):  %8.1f ms\n", tPlano);
    std::printf("  period list and totals:    %8.1f ms\n", tRotina);
    std::printf("  ratio list and totals / raw: %.2f (target <= 2)\n", tRotina / tPlano);
    LinhaDaRazao("list and totals / raw", tRotina / tPlano, 2);
    // The local handle is dropped before the modules close, since Qt expects no copy of a
    // connection to be in use when it is removed.
    db = QSqlDatabase();
    modulos.Encerra();
    SetProgramFolderForTests(QString());
    return 0;
}
