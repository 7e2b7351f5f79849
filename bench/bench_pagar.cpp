// The accounts-payable list of a period with its totals: 20,000 payables due over a year,
// listed by the accounts-payable form's search (SelecionarLancamento_A_Pagar_Periodo into
// cdsConsulta_A_Pagar with its calculated fields, the grid's columns, then one pass summing
// VALOR, TOTAL_PAGO and the open balance for the totals panel); against the very statement
// read with plain Qt SQL, every column fetched, and the same three sums worked out in exact
// decimals in the loop.
#include "bench/BenchBanco.h"
#include "bench/BenchRazao.h"
#include "bench/BenchTempo.h"

#include <QApplication>
#include <QDateEdit>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "data/SqlFragment.h"
#include "data/SqlParametros.h"
#include "finance/uLancamentosAPagar.h"
#include "platform/ClientDataSet.h"
#include "platform/Money.h"

// Fills a new database with suppliers and payables, then runs the same search by two routes:
// rotina drives the form, and plano executes the form's own SQL text directly. One untimed run of
// each comes first; it yields the statement to copy and lets the row counts and sums be compared
// before anything is measured. The steps depend on their order, from the platform setting ahead of
// QApplication to the release of form, connection and modules at the end.
int main(int argc, char** argv)
{
    // Qt picks its platform plugin when QApplication is built, so the choice must be made before
    // that; offscreen lets the form open without a display, and a value already set is respected.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    constexpr int kLinhas = 20000;
    const QDate inicio(2025, 1, 1), fim(2025, 12, 31);
    QTemporaryDir dir;
    BancoNovoDeBench(dir);
    ModulosDeBench modulos;
    QSqlDatabase db = modulos.server->Conexao();
    bench_banco::Executa(db, "UPDATE OR INSERT INTO MUNICIPIO (ID, NOME, NOMEACENTUADO, UF) VALUES (4766, 'SAO PAULO', 'São Paulo', 'SP') MATCHING (ID)");
    bench_banco::Executa(db, "UPDATE OR INSERT INTO TIPODOCUMENTO (ID, DESCRICAO) VALUES (1, 'DUPLICATA') MATCHING (ID)");
    // One transaction spans all the inserts, which spares a commit for each row.
    db.transaction();
    {
        QSqlQuery f(db);
        f.prepare("INSERT INTO FORNECEDOR (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_FORNECEDORTIPO, PF_PJ, ID_RAMO_ATIVIDADE, "
                  "ID_RAMO_ATUACAO, ID_MUNICIPIO, ID_PLANO_CONTA, ID_PAIS) VALUES (?, ?, ?, 0, 'J', 0, 0, 4766, 0, 1)");
        for (int i = 1; i <= 300; ++i) {
            f.addBindValue(1000 + i);
            f.addBindValue(QString("FORNECEDOR %1").arg(i));
            f.addBindValue(QString("FORNECEDOR %1 LTDA").arg(i));
            if (!f.exec()) { std::fprintf(stderr, "%s\n", qPrintable(f.lastError().text())); return 1; }
        }
        QSqlQuery q(db);
        q.prepare("INSERT INTO LANCAMENTO_A_PAGAR (ID, ID_EMPRESA, ID_FORNECEDOR, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_CHEQUE_INT, "
                  "ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, SERIE_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, "
                  "NUM_DOCUMENTO, TOTAL_PAGO, TOTAL_MULTA, TOTAL_JUROS, TOTAL_DESCONTO, TOTAL_OUTROS, QTD_PAGTOS, IND_AUTORIZACAO, "
                  "ID_PLANO_CONTA) VALUES (?, 1, ?, 1, 0, 0, 1, 'D', ?, '0', ?, 12, '2024-12-01', ?, ?, ?, ?, ?, ?, 0, 0, 0, 'S', 0)");
        for (int i = 0; i < kLinhas; ++i) {
            // The cents run from 00 to 45 in steps of 5, padded to two digits: i = 7 gives 50 + 91
            // and 35, so 141.35, and i = 1 gives 63.05.
            const QString v = QString("%1.%2").arg(50 + (i * 13) % 900).arg(i % 10 * 5, 2, 10, QChar('0'));
            q.addBindValue(i + 1);
            // Cycles through 1001 to 1300, exactly the suppliers inserted above.
            q.addBindValue(1001 + i % 300);
            // Twelve rows in a row share a note as its instalments: i = 25 is note 2, instalment
            // 2.
            q.addBindValue(QString::number(i / 12));
            q.addBindValue(i % 12 + 1);
            // Spreads the rows evenly over the year. The last one, 19999 * 365 / 20000, is cut to
            // 364 days, 31 December, so every row falls within the period searched.
            q.addBindValue(inicio.addDays(i * 365 / kLinhas));
            q.addBindValue(v);
            q.addBindValue(QString("DOC-%1").arg(i));
            // Every third payable has its full value paid but owes 1.50 and 2.25 on top, which
            // leaves an open balance of 3.75; the others owe their whole value.
            q.addBindValue(i % 3 == 0 ? v : QString("0"));
            q.addBindValue(i % 3 == 0 ? QString("1.50") : QString("0"));
            q.addBindValue(i % 3 == 0 ? QString("2.25") : QString("0"));
            if (!q.exec()) { std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text())); return 1; }
        }
    }
    db.commit();

    auto form = std::make_unique<TfLancamentosAPagar>();
    form->resize(1366, 538);
    form->show();
    // Lets the form finish its first showing here, outside the measured time.
    QApplication::processEvents();
    form->dtInicio->setDate(inicio);
    form->dtFim->setDate(fim);
    int linhasRotina = 0;
    Money somaRotina;
    auto rotina = [&] {
        if (!form->Localiza()) {
            // A refused search would otherwise be timed as a very fast one.
            std::fprintf(stderr, "busca recusada\n");
            std::exit(1);
        }
        linhasRotina = form->Quantidade();
        somaRotina = form->TotalValor() + form->TotalPago() + form->TotalSaldo();
    };
    rotina();
    // Read after the first search, when the dataset holds the statement that search ran.
    const QString sql = DMClient2->cdsConsulta_A_Pagar->CommandText();
    // The values the form bound: the period's first and last instants, then the company.
    const SqlFragment periodo = SqlParametros::PeriodoDias("LANCAMENTO_A_PAGAR.DT_VENCIMENTO", inicio, fim);
    QVariantList valores = periodo.values;
    valores << 1;
    int linhasPlano = 0;
    Money somaPlano;
    auto plano = [&] {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        // Asks the driver for decimals in a form that keeps all their digits instead of doubles,
        // so the sums can be exact.
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        q.prepare(sql);
        for (const QVariant& v : valores) q.addBindValue(v);
        if (!q.exec()) { std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text())); std::exit(1); }
        const QSqlRecord r = q.record();
        const int n = r.count();
        // Positions are looked up once, so the loop does not search for column names on each row.
        const int iValor = r.indexOf("VALOR"), iPago = r.indexOf("TOTAL_PAGO"), iMulta = r.indexOf("TOTAL_MULTA"),
                  iJuros = r.indexOf("TOTAL_JUROS"), iOutros = r.indexOf("TOTAL_OUTROS"), iDesc = r.indexOf("TOTAL_DESCONTO");
        std::vector<QVariantList> linhas;
        Money valor, pago, saldo;
        while (q.next()) {
            QVariantList l;
            l.reserve(n);
            for (int c = 0; c < n; ++c) l << q.value(c);
            const Money v = bench_banco::Dinheiro(l[iValor]), p = bench_banco::Dinheiro(l[iPago]);
            valor += v;
            pago += p;
            saldo += v + bench_banco::Dinheiro(l[iMulta]) + bench_banco::Dinheiro(l[iJuros]) + bench_banco::Dinheiro(l[iOutros]) - bench_banco::Dinheiro(l[iDesc]) - p;
            // Rows are kept, not just summed, so this side also pays for holding the whole list in
            // memory.
            linhas.push_back(std::move(l));
        }
        linhasPlano = int(linhas.size());
        somaPlano = valor + pago + saldo;
    };
    plano();
    // Equal counts alone could hide wrong amounts, and equal sums could come from two empty lists,
    // so both are checked, along with the number of rows inserted.
    if (linhasPlano != linhasRotina || somaPlano != somaRotina || linhasRotina != kLinhas) {
        std::fprintf(stderr, "results differ: %d / %d rows, %s / %s\n", linhasRotina, linhasPlano,
                     qPrintable(somaRotina.toSqlText(2)), qPrintable(somaPlano.toSqlText(2)));
        return 1;
    }
    const double tPlano = MelhorTempoMs(5, plano);
    const double tRotina = MelhorTempoMs(5, rotina);
    std::printf("payables of a year, %d rows, the form's list and totals\n", linhasRotina);
    std::printf("  raw query (plain Qt SQL):  %8.1f ms\n", tPlano);
    std::printf("  period list and totals:    %8.1f ms\n", tRotina);
    std::printf("  ratio list and totals / raw: %.2f (target <= 2)\n", tRotina / tPlano);
    LinhaDaRazao("list and totals / raw", tRotina / tPlano, 2);
    // The form goes first, then this copy of the connection, so that neither is still in use when
    // the modules shut down.
    form.reset();
    db = QSqlDatabase();
    modulos.Encerra();
    SetProgramFolderForTests(QString());
    return 0;
}
