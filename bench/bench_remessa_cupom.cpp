// The remittance of 5,000 marked receivables from the receipt form's instalments
// (BoletosCupom::GeraRemessa: the locked nosso-número reservation, each receivable and its
// client read and the receivable recorded, the remittance counter, the CNAB 400 file, one
// transaction) against the floor: a plain loop of the same statements in one transaction and
// one write of a file of the same size. Each measurement starts from unregistered receivables
// and the same counters. Target: at most 2x the floor.
#include "bench/BenchBanco.h"
#include "bench/BenchDialogos.h"
#include "bench/BenchRazao.h"
#include "bench/BenchTempo.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <cstdio>
#include <stdexcept>

#include "bankslips/ZUZuBoleto.h"
#include "platform/DialogService.h"
#include "sales/BoletosCupom.h"

namespace {

// Sets the receivables inserted, the ids passed on and the last number expected, which is 100 +
// 5000 = 5100.
constexpr int kTitulos = 5000;
// One fixed moment, so the routine and the floor are given the same date whatever day the
// benchmark runs.
const QDateTime kAgora(QDate(2026, 5, 12), QTime(10, 0));

// Turns a failed statement into an exception that main reports, so that a measurement with a
// failed statement is not printed as a result.
void exec(QSqlQuery& q)
{
    if (!q.exec()) throw std::runtime_error(q.lastError().text().toStdString());
}

// Rows that others refer to go in first: the municipality before the salesperson, both before the
// client, and the bank before its account.
void Prepara(QSqlDatabase db)
{
    using bench_banco::Executa;
    Executa(db, "update EMPRESA set RAZAOSOCIAL = 'BUFFET ALEGRIA LTDA', CNPJ = '11.222.333/0001-81', UF = 'SP', "
                "ENDERECO = 'RUA DAS FESTAS', ENDERECONUM = '10', CEP = '01001-000' where ID = 1");
    // With "matching (ID)" the statement works whether or not the new database already holds this
    // row.
    Executa(db, "update or insert into CLIENTETIPO (ID, DESCRICAO) values (0, 'CONSUMIDOR') matching (ID)");
    Executa(db, "update or insert into MUNICIPIO (ID, NOME, UF, NOMEACENTUADO) values (9001, 'CIDADE', 'SP', 'CIDADE') matching (ID)");
    Executa(db, "insert into VENDEDOR (ID, ID_EMPRESA, NOME, FONE1, ID_MUNICIPIO, ATIVO) values (7, 1, 'VENDEDORA', '1111', 9001, 'S')");
    // The only client of the receivables, so a side that reads each client once reads a single row
    // here.
    Executa(db, "insert into CLIENTE (ID, ID_EMPRESA, NOME, RAZAO, ID_CLIENTETIPO, ID_VENDEDOR, ID_MUNICIPIO, PF_PJ, DTNASCIMENTO, "
                "ATIVO, ID_MUNICIPIO_COBR, ID_MUNICIPIO_COMERC, ID_GRAU_ESCOLAR, ID_FORMACAO, ID_OCUPACAO, ID_DESCONTO_VIP, ID_PAIS, "
                "UF, CPF, ENDERECO, ENDERECONUM, BAIRRO, CEP) values (300, 1, 'MARIA DA FESTA', 'MARIA RAZAO', 0, 7, 9001, 'F', "
                "'1990-01-01', 'S', 9001, 9001, 0, 0, 0, 0, 1, 'SP', '529.982.247-25', 'RUA DAS FLORES', '12', 'CENTRO', "
                "'01002-000')");
    Executa(db, "insert into BANCO (ID, CODIGO, NOME) values (1, 237, 'BRADESCO')");
    // The account starts with 100 as last nosso número and 4 as last remittance, so the first
    // number handed out is 101. Limpa restores the same two values, and the check in main counts
    // on them; the three change together.
    Executa(db, "insert into BANCO_CONTA (ID, ID_BANCO, ID_EMPRESA, AGENCIA, AGENCIA_DIGITO, NUM_CONTA, NUM_CONTA_DIGITO, "
                "CODIGO_CEDENTE, CARTEIRA, PADRAO_CNAB, ESPECIE_DOC, ACEITE, INSTRUCAO_1, INSTRUCAO_2, DIAS_DESCONTO, "
                "ULTIMO_NOSSO_NUMERO, ULTIMA_REMESSA, ATIVA) values (5, 1, 1, '1234', 0, '12345', 6, '1234567', '09', 'C400', "
                "'DM', 'Nao', '1', '2', 5, 100, 4, 'S')");
    // One transaction for all the rows, so the preparation does not pay for a commit per
    // receivable.
    db.transaction();
    QSqlQuery q(db);
    q.prepare("insert into LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_USUARIO, "
              "TIPO_LANCAMENTO, NUM_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, NUM_DOCUMENTO, GEROUBOLETO) "
              "values (?, 1, 300, 1, 0, 1, 'C', ?, 1, 1, '2026-05-12', ?, 25, ?, 'N')");
    // The bound values follow the question marks in order: ID, NUM_NOTA, DT_VENCIMENTO and
    // NUM_DOCUMENTO. The ids run from 1 to 5000, as in the list main builds.
    for (int i = 1; i <= kTitulos; ++i) {
        q.addBindValue(i);
        q.addBindValue(i);
        q.addBindValue(QDate(2026, 6, 1).addDays(i % 300));
        q.addBindValue(QStringLiteral("%1/1").arg(i));
        exec(q);
    }
    db.commit();
}

// Every receivable unregistered again and the counters as at the start.
void Limpa(QSqlDatabase db)
{
    // Clears the columns that a registration fills. Piso writes the same five, so a column added
    // there has to be cleared here as well.
    bench_banco::Executa(db, "update LANCAMENTO_A_RECEBER set GEROUBOLETO = 'N', TITULOENVIADO = null, ID_BANCO_CONTA = null, "
                             "NOSSONUMERO = null, DATADEFINIUTITULO = null");
    bench_banco::Executa(db, "update BANCO_CONTA set ULTIMO_NOSSO_NUMERO = 100, ULTIMA_REMESSA = 4 where ID = 5");
    // Firebird can leave the old versions of updated rows to be removed by a later reader. Reading
    // the whole table here gives that work a place outside the timed part.
    bench_banco::Executa(db, "select count(*) from LANCAMENTO_A_RECEBER");
}

// The floor: the reservation, per receivable its row read and its registration written
// (each client's row read once), the remittance counter read and written, one file written.
double Piso(QSqlDatabase db, const QList<int>& ids, const QString& arquivo, const QByteArray& conteudo)
{
    // The clock takes in the preparing of the statements, the file and the commit, not just the
    // loops.
    QElapsedTimer t;
    t.start();
    db.transaction();
    // Each statement is prepared once and then run again with new values, so the floor does not
    // parse SQL per receivable.
    QSqlQuery reserva(db), conta(db), rec(db), cli(db), upd(db), lr(db), ur(db);
    // A single update takes the whole block of numbers and returns the new last one; the row stays
    // locked until the commit, so another transaction cannot take the same numbers. An empty
    // counter counts as 0.
    reserva.prepare("update BANCO_CONTA set ULTIMO_NOSSO_NUMERO = coalesce(ULTIMO_NOSSO_NUMERO, 0) + ? where ID = ? "
                    "returning ULTIMO_NOSSO_NUMERO");
    reserva.addBindValue(int(ids.size()));
    reserva.addBindValue(5);
    exec(reserva);
    reserva.next();
    // Goes back from the last number to the first of the block: 5100 - 5000 + 1 = 101.
    int n = reserva.value(0).toInt() - int(ids.size()) + 1;
    conta.prepare("select C.*, B.CODIGO, B.NOME from BANCO_CONTA C left join BANCO B on B.ID = C.ID_BANCO where C.ID = 5");
    exec(conta);
    conta.next();
    rec.prepare("select ID, ID_CLIENTE, ID_BANCO_CONTA, DT_EMISSAO, DT_VENCIMENTO, cast(VALOR as varchar(30)), NUM_DOCUMENTO, "
                "NOSSONUMERO from LANCAMENTO_A_RECEBER where ID = ? and ID_EMPRESA = 1");
    cli.prepare("select C.*, M.NOME from CLIENTE C left join MUNICIPIO M on M.ID = C.ID_MUNICIPIO where C.ID = ? and C.ID_EMPRESA = 1");
    upd.prepare("update LANCAMENTO_A_RECEBER set GEROUBOLETO = 'S', TITULOENVIADO = 'N', ID_BANCO_CONTA = ?, NOSSONUMERO = ?, "
                "DATADEFINIUTITULO = ? where ID = ? and ID_EMPRESA = 1");
    QList<int> clientes;
    QSet<int> lidos;
    // All rows are read before the first is written. clientes grows in the order of ids, so the
    // next loop can use one index for both.
    for (int id : ids) {
        rec.addBindValue(id);
        exec(rec);
        rec.next();
        clientes << rec.value(1).toInt();
    }
    for (int i = 0; i < ids.size(); ++i) {
        upd.addBindValue(5);
        // Numbers are given out in the order of ids, from 101 to 5100, without gaps.
        upd.addBindValue(QString::number(n++));
        upd.addBindValue(kAgora.date());
        upd.addBindValue(ids[i]);
        exec(upd);
        if (!lidos.contains(clientes[i])) {  // each client read once, as the routine does
            lidos.insert(clientes[i]);
            cli.addBindValue(clientes[i]);
            exec(cli);
            cli.next();
        }
    }
    lr.prepare("select coalesce(ULTIMA_REMESSA, 0) from BANCO_CONTA where ID = 5");
    exec(lr);
    lr.next();
    // Written as the value just read plus one, 4 + 1 = 5 after Limpa.
    ur.prepare("update BANCO_CONTA set ULTIMA_REMESSA = ? where ID = 5");
    ur.addBindValue(lr.value(0).toInt() + 1);
    exec(ur);
    QFile f(arquivo);
    // A failed open or a short write throws before the commit below is reached.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(conteudo) != conteudo.size())
        throw std::runtime_error("arquivo do piso");
    f.close();
    db.commit();
    // Nanoseconds to milliseconds, the unit main uses for the routine too.
    return double(t.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char** argv)
{
    // Must be set before the QApplication is built, which picks its platform at that moment; with
    // "offscreen" no display is needed.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    // Kept in a variable as well as installed, because the error message below prints its last
    // text.
    auto dialogos = std::make_shared<DialogosDeBench>();
    SetDialogService(dialogos);
    QTemporaryDir dir;
    BancoNovoDeBench(dir);
    ModulosDeBench modulos;
    QSqlDatabase db = DMServer->Conexao();
    Prepara(db);
    QList<int> ids;
    for (int i = 1; i <= kTitulos; ++i) ids << i;
    const QString pasta = QDir(dir.path()).filePath("remessa");

    QString arquivo;
    // A start value far above a real time, so the first round replaces it.
    double rotina = 1e18, piso = 1e18;
    try {
        for (int rodada = 0; rodada < 3; ++rodada) {
            // Stands before the timer starts, so restoring the rows is not measured.
            Limpa(db);
            // A new model for each round, so no titles are left over from the round before.
            TZUZuBoleto boleto;
            QElapsedTimer t;
            t.start();
            const BoletosCupom::Remessa r = BoletosCupom::GeraRemessa(db, boleto, 1, 5, ids, pasta, pasta, kAgora);
            rotina = std::min(rotina, double(t.nsecsElapsed()) / 1e6);
            arquivo = r.arquivo;
            // Confirms that the routine reserved 101 to 5100. It would also fail if the counter
            // had not been put back, since the second round would then begin at 5101.
            if (r.primeiroNossoNumero != 101 || r.ultimoNossoNumero != 100 + kTitulos)
                throw std::runtime_error("numeros inesperados");
        }
        QFile lido(arquivo);
        if (!lido.open(QIODevice::ReadOnly)) throw std::runtime_error("arquivo da rotina");
        // The floor writes these very bytes, so both sides write a file of the same size; reading
        // them is not timed.
        const QByteArray conteudo = lido.readAll();
        for (int rodada = 0; rodada < 3; ++rodada) {
            Limpa(db);
            piso = std::min(piso, Piso(db, ids, QDir(dir.path()).filePath("piso.rem"), conteudo));
        }
        std::printf("remessa de %d recebiveis (CNAB 400, %lld bytes)\n", kTitulos, static_cast<long long>(conteudo.size()));
    } catch (const std::exception& e) {
        std::fprintf(stderr, "falhou: %s (%s)\n", e.what(), qPrintable(dialogos->ultima));
        return 1;
    } catch (const EKorva& e) {
        // A handler of its own, as the text of this exception comes from message() and not from
        // what().
        std::fprintf(stderr, "falhou: %s\n", qPrintable(e.message()));
        return 1;
    }
    std::printf("BoletosCupom::GeraRemessa: %9.1f ms\n", rotina);
    std::printf("piso (mesmas instrucoes):  %9.1f ms\n", piso);
    std::printf("razao rotina / piso:       %9.2fx (alvo <= 2x)\n", rotina / piso);
    LinhaDaRazao("rotina / piso", rotina / piso, 2);
    // Called while the application, the database and the temporary directory still exist; they are
    // destroyed when main returns.
    modulos.Encerra();
    return 0;
}
