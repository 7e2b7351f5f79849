// A batch settlement of 1,000 receivables through BaixaEmLote::Baixa (to the cash day, then
// to the bank with the two statement entries and the day's balance), and an anticipation of
// 1,000 titles through AntecipacaoReceber::Grava, each against a plain loop of the same
// statements in one transaction, each side the best of three rounds. Each measurement starts
// without the payments and statement entries of the one before.
#include "bench/BenchBanco.h"
#include "bench/BenchDialogos.h"
#include "bench/BenchRazao.h"
#include "bench/BenchTempo.h"

#include <algorithm>

#include <QApplication>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <cstdio>
#include <stdexcept>

#include "data/ConfiguracoesGerais.h"
#include "data/Transacao.h"
#include "finance/AntecipacaoReceber.h"
#include "finance/BaixaEmLote.h"
#include "platform/ClientDataSet.h"
#include "platform/DialogService.h"

namespace {

// Also the step by which main advances the note number between calls to titulos, so that no two
// sets of titles share one: the first set takes 100000 to 100999, the next starts at 101000.
constexpr int kTitulos = 1000;
// Tied to literals elsewhere: the CAIXA row main inserts is dated '2026-05-20', and the titles
// fall due on 5 May, which gives the -15 written as DIAS_PG in PisoLote. Changing the day alone
// leaves PisoLote with no cash day to find, and idCaixa at 0.
const QDate kDia(2026, 5, 20);

// Runs a prepared query whose values are already bound. Executing restarts positional binding, so
// the same query can be bound again from its first placeholder on the next pass. Nothing in main
// catches the exception, so a failed statement ends the run before a ratio built on partial work
// is printed.
void exec(QSqlQuery& q)
{
    if (!q.exec()) throw std::runtime_error(q.lastError().text().toStdString());
}
// For statements run once, without bound values; the SQL goes into the message because there is no
// other sign of which one failed.
void exec(QSqlDatabase db, const QString& sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql)) throw std::runtime_error((sql + ": " + q.lastError().text()).toStdString());
}

// Each measurement starts from the same tables: the payment and statement rows of the one
// before are removed (and their old versions collected), so that no side reads a longer
// list of payments than the other.
void Limpa(QSqlDatabase db)
{
    // The statement entries matter most to the bank measurement: the day's balance sums every
    // reconciled entry of the account up to the date, so leftovers would make that sum longer and
    // its result larger. The titles themselves stay, since each measurement gets new ones.
    for (const char* t : {"LANCAMENTO_A_RECEBER_PG", "BANCO_CONTA_EXTRATO", "BANCO_CONTA_SALDO_DIA"}) {
        exec(db, QString("delete from %1").arg(QLatin1String(t)));
        exec(db, QString("select count(*) from %1").arg(QLatin1String(t)));
    }
}

// Creates kTitulos unpaid titles of 100.00, due 5 May 2026, numbered from nota upwards, and
// returns their ids in insertion order. Callers pass the result straight as an argument, so this
// work is finished before the timer inside the measured function starts.
QList<int> titulos(QSqlDatabase db, int nota)
{
    QList<int> ids;
    db.transaction();
    QSqlQuery q(db), gen(db);
    // The id is drawn by a query of its own because it is needed twice: in the row and in the list
    // handed back.
    gen.prepare("select gen_id(GEN_LANCAMENTO_A_RECEBER_ID, 1) from rdb$database");
    q.prepare("insert into LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_USUARIO, "
              "TIPO_LANCAMENTO, NUM_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, NUM_DOCUMENTO, TOTAL_PAGO, "
              "TOTAL_JUROS, TOTAL_MULTA, TOTAL_DESCONTO, TOTAL_OUTROS, TOTAL_HONORARIOS, QTD_PAGTOS, ANTECIPADO) "
              "values (?, 1, 1, 1, 0, 1, 'M', ?, 1, 1, '2026-04-01', '2026-05-05', 100, 'DOC', 0, 0, 0, 0, 0, 0, 0, 'N')");
    for (int i = 0; i < kTitulos; ++i) {
        exec(gen);
        gen.next();
        ids << gen.value(0).toInt();
        q.addBindValue(ids.back());
        q.addBindValue(nota + i);
        exec(q);
    }
    // Committed here so that the measured side starts from stored titles and does not pay for
    // their insertion in its own commit.
    db.commit();
    return ids;
}

// The floor of one batch: per title the balance read, the instalment locked and its next
// number, the cash day, the movement, the payment, its audit row, the statement entries and
// the totals; then the day's balance. One transaction.
double PisoLote(QSqlDatabase db, const QList<int>& ids, bool banco)
{
    // The clock starts before the statements are prepared and stops after the commit, so the floor
    // carries both costs. Each per-title statement is prepared once and reused for the whole
    // batch.
    QElapsedTimer t;
    t.start();
    db.transaction();
    QSqlQuery saldo(db), lock(db), max(db), dia(db), mov(db), pg(db), log(db), ext(db), soma(db), upd(db), sd(db), si(db);
    saldo.setNumericalPrecisionPolicy(QSql::HighPrecision);
    saldo.prepare("select cast(VALOR + coalesce(TOTAL_MULTA, 0) + coalesce(TOTAL_JUROS, 0) + coalesce(TOTAL_HONORARIOS, 0) + "
                  "coalesce(TOTAL_OUTROS, 0) - coalesce(TOTAL_DESCONTO, 0) - coalesce(TOTAL_PAGO, 0) as varchar(30)) "
                  "from LANCAMENTO_A_RECEBER where ID = ? and ID_EMPRESA = 1");
    // Firebird takes the lock as each row is fetched, which is why the loop below reads this query
    // to its end; the lock is then held until the commit.
    lock.prepare("select ID from LANCAMENTO_A_RECEBER where ID = ? with lock");
    max.prepare("select max(PARCELA_PG) from LANCAMENTO_A_RECEBER_PG where ID_LANCAMENTO_A_RECEBER = ? and ID_EMPRESA = 1");
    dia.prepare("select ID, FECHADO from CAIXA where ID_EMPRESA = 1 and ID_USUARIO = 1 and DATA = ? order by ID with lock");
    mov.prepare("insert into CAIXA_MOVIMENTO (ID, ID_EMPRESA, ID_CAIXA, ID_PLANO_CONTA, DATA_HORA, DESCRICAO, NUM_DOCUMENTO, "
                "TIPO, VALOR_CREDITO, VALOR_DEBITO) values (gen_id(GEN_CAIXA_MOVIMENTO_ID, 1), 1, ?, 0, ?, 'CLIENTE', "
                "'DOC -PARC.1/1', 'C', ?, 0) returning ID");
    // The amounts are fixed to what RotinaLote sets on each line: 100 of principal, 10 of interest
    // and 5 of penalty make the 115.00 paid. Change one side and the other must follow, or the two
    // no longer do the same work.
    pg.prepare("insert into LANCAMENTO_A_RECEBER_PG (ID, ID_LANCAMENTO_A_RECEBER, ID_EMPRESA, ID_TIPO_PAGAMENTO, ID_USUARIO, "
               "PARCELA_PG, ID_CAIXA_MOVIMENTO, ID_CAIXA, DT_PAGAMENTO, VALOR, TAXA_DESCONTO, VALOR_DESCONTO, TAXA_JUROS, "
               "VALOR_JUROS, TAXA_MULTA, VALOR_MULTA, TAXA_OUTROS, VALOR_OUTROS, TAXA_HONORARIOS, VALOR_HONORARIOS, DIAS_PG) "
               "values (gen_id(GEN_LANCAMENTO_A_RECEBER_PG_ID, 1), ?, 1, 1, 1, ?, ?, ?, ?, '115.00', 0, 0, 10, '10.00', 5, "
               "'5.00', 0, 0, 0, 0, -15) returning ID");
    log.prepare("insert into LOG (ID, ID_EMPRESA, ID_USUARIO, ACAO, TABELA, DATAHORA, CAMPOS) "
                "values (gen_id(GEN_LOG_ID, 1), 1, 1, 'I', 'Lancamento_A_Receber_PG', current_timestamp, ?)");
    ext.prepare("insert into BANCO_CONTA_EXTRATO (ID, ID_BANCO_CONTA, ID_PLANO_CONTA, TIPO, DESCRICAO, DOCUMENTO, DATA, "
                "NUM_CHEQUE, VALOR_CREDITO, VALOR_DEBITO, CONCILIADO, DATA_ALT) values (gen_id(GEN_BANCO_CONTA_EXTRATO_ID, 1), "
                "1, 5, 'C', ?, 'DOC -PARC.1/1', ?, 0, ?, 0, 'S', current_timestamp)");
    // High precision makes the driver hand decimals over as text, so the sums reach
    // Money::fromSqlText without passing through a double.
    soma.setNumericalPrecisionPolicy(QSql::HighPrecision);
    soma.prepare("select sum(VALOR), sum(VALOR_JUROS), sum(VALOR_MULTA), sum(VALOR_OUTROS), sum(VALOR_DESCONTO), count(*), "
                 "max(DT_PAGAMENTO) from LANCAMENTO_A_RECEBER_PG where ID_LANCAMENTO_A_RECEBER = ? and ID_EMPRESA = 1");
    upd.prepare("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = ?, TOTAL_JUROS = ?, TOTAL_MULTA = ?, TOTAL_OUTROS = ?, "
                "TOTAL_DESCONTO = ?, QTD_PAGTOS = ?, DT_ULT_PAGTO = ?, DIAS_PG = DT_VENCIMENTO - cast(? as date), "
                "DATA_ALT = current_timestamp where ID = ?");
    for (int id : ids) {
        // The balance is fetched but not used, as the amounts below are literals; the read is
        // there for its cost.
        saldo.addBindValue(id); exec(saldo); saldo.next();
        lock.addBindValue(id); exec(lock); while (lock.next()) {}
        max.addBindValue(id); exec(max); max.next();
        // With no payment yet max() is null, which toInt turns into 0, so a fresh title gets
        // payment number 1.
        const int parcela = max.value(0).toInt() + 1;
        dia.addBindValue(kDia); exec(dia);
        // Keeps the first cash day by ID but reads on through the rest, so that every row the
        // query matches is fetched and therefore locked.
        int idCaixa = 0;
        while (dia.next()) if (!idCaixa) idCaixa = dia.value(0).toInt();
        mov.addBindValue(idCaixa); mov.addBindValue(QDateTime(kDia, QTime(10, 0)));
        // A settlement to the bank still writes a cash movement, with a credit of 0, because the
        // payment row carries the movement's id in both cases. To the cash day the credit is the
        // full 115.00.
        mov.addBindValue(banco ? QString("0") : QString("115.00")); exec(mov); mov.next();
        const int idMov = mov.value(0).toInt();
        pg.addBindValue(id); pg.addBindValue(parcela); pg.addBindValue(idMov); pg.addBindValue(idCaixa); pg.addBindValue(kDia);
        exec(pg); pg.next();
        log.addBindValue(QString("ID Inseridos: ID:%1").arg(pg.value(0).toInt())); exec(log);
        // The bank receives the same 115.00 in two entries: 100.00 of principal, then 15.00 for
        // interest and penalty together (10 + 5).
        if (banco) {
            ext.addBindValue(QString("CLIENTE")); ext.addBindValue(kDia); ext.addBindValue(QString("100.00")); exec(ext);
            ext.addBindValue(QString("JUROS/CLIENTE")); ext.addBindValue(kDia); ext.addBindValue(QString("15.00")); exec(ext);
        }
        // Must follow the payment insert: the sum sees the row just written in this transaction.
        // For a fresh title it gives 115 paid, 10 of interest, 5 of penalty, no other charges or
        // discount, a count of 1 and 20 May.
        soma.addBindValue(id); exec(soma); soma.next();
        QVariantList v;
        for (int c = 0; c < 7; ++c) v << soma.value(c);
        // The first five sums are in the same order as the first five placeholders of upd, so the
        // column order of the two statements must change together.
        for (int c = 0; c < 5; ++c) upd.addBindValue(Money::fromSqlText(v[c].toString()).toSqlText(2));
        // The last payment date is bound twice, once for DT_ULT_PAGTO and once for the subtraction
        // behind DIAS_PG: 5 May less 20 May gives -15, the same figure the payment row holds.
        upd.addBindValue(v[5]); upd.addBindValue(v[6]); upd.addBindValue(v[6]); upd.addBindValue(id);
        exec(upd);
    }
    // Done once per batch, after the loop, since the balance needs all the entries. Balances from
    // the day onward are dropped and the day's is summed again; with the statement emptied by
    // Limpa, 1,000 titles of 115.00 come to 115,000.00.
    if (banco) {
        sd.prepare("delete from BANCO_CONTA_SALDO_DIA where ID_BANCO_CONTA = 1 and DATA >= ?");
        sd.addBindValue(kDia); exec(sd);
        si.prepare("insert into BANCO_CONTA_SALDO_DIA (ID_BANCO_CONTA, DATA, SALDO) select 1, ?, "
                   "sum(coalesce(VALOR_CREDITO, 0) - coalesce(VALOR_DEBITO, 0)) from BANCO_CONTA_EXTRATO "
                   "where ID_BANCO_CONTA = 1 and CONCILIADO = 'S' and DATA <= ?");
        si.addBindValue(kDia); si.addBindValue(kDia); exec(si);
    }
    db.commit();
    return double(t.nsecsElapsed()) / 1e6;
}

// Builds the list of marked titles as the routine expects it, then times only the call to Baixa;
// filling the dataset stays outside the measure.
double RotinaLote(const QList<int>& ids, bool banco)
{
    TClientDataSet ds("cds_Baixar");
    BaixaEmLote::CriaLista(ds, BaixaEmLote::Carteira::Receber);
    const EncargosReceber::Regras regras = EncargosReceber::Regras::DaEmpresa();
    for (int id : ids) {
        BaixaEmLote::Origem o;
        o.id = id;
        o.idEmpresa = 1;
        o.nome = "CLIENTE";
        o.vencimento = QDate(2026, 5, 5);
        o.numDocumento = "DOC";
        o.parcelas = "1/1";
        o.saldo = o.valorParcela = Money(100);
        BaixaEmLote::Acrescenta(ds, BaixaEmLote::Carteira::Receber, o, kDia, regras);
        // Sets the charges explicitly, so that each line owes the 10 and 5 written in PisoLote
        // whatever the rules passed to Acrescenta work out. The amount to pay is refreshed after
        // the charges change and before the Post that stores the line.
        ds.Edit();
        ds.FieldByName("Juros").SetAsMoney(Money(10));
        ds.FieldByName("Multa").SetAsMoney(Money(5));
        ds.FieldByName("Marcar").SetAsString("S");
        BaixaEmLote::AtualizaValorPagar(ds);
        ds.Post();
    }
    BaixaEmLote::Opcoes op;
    op.data = kDia;
    op.idTipoPagamento = 1;
    op.destino = banco ? BaixaEmLote::Destino::Banco : BaixaEmLote::Destino::Caixa;
    op.idConta = 1;
    // Plan 5 is also the literal in both statement entries of PisoLote.
    op.idPlanoBanco = op.idPlanoJuros = 5;
    QElapsedTimer t;
    t.start();
    const int n = BaixaEmLote::Baixa(nullptr, ds, op);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    // A batch settled only in part would look fast, so a count that differs from the titles given
    // stops the run instead of yielding a time.
    if (n != ids.size()) throw std::runtime_error("lote não baixado");
    return ms;
}

// The plain side of the anticipation: a header with the totals, its audit row, then one item and
// one flag update per title, all in one timed transaction. The rate of 3, the cost of 2.50 and the
// hour of 14:00 must match those in RotinaAntecipacao.
double PisoAntecipacao(QSqlDatabase db, const QList<int>& ids)
{
    QElapsedTimer t;
    t.start();
    db.transaction();
    QSqlQuery gen(db), cab(db), item(db), flag(db), log(db);
    gen.prepare("select gen_id(GEN_LANCAMENTO_ANTECIPACAO_ID, 1) from rdb$database");
    exec(gen); gen.next();
    const int lote = gen.value(0).toInt();
    cab.prepare("insert into LANCAMENTO_ANTECIPACAO (ID, ID_BANCO_CONTA, ID_EMPRESA, ID_USUARIO, DATA_MARCADO_ANTECIPADO, "
                "REMESSA_ENVIADA, DATA_ENVIO, TAXA_JUROS, VALOR_EMISSAO_TITULO, QUANTIDADE_TITULOS, TOTAL_TITULOS, "
                "TOTAL_TITULOS_JUROS) values (?, 1, 1, 1, ?, 'N', ?, 3, '2.50', ?, ?, ?)");
    Money total, juros;
    const QDateTime quando(kDia, QTime(14, 0));
    // The header is inserted before its items but already holds their totals, so the interest is
    // worked out in a first pass here and again for each item below. The titles add up to 1,000 x
    // 100 = 100,000.00.
    for (int i = 0; i < ids.size(); ++i) {
        total += Money(100);
        juros += AntecipacaoReceber::Juros(AntecipacaoReceber::Dias(QDate(2026, 5, 5), quando), Money(3), Money(100));
    }
    cab.addBindValue(lote); cab.addBindValue(quando); cab.addBindValue(quando); cab.addBindValue(int(ids.size()));
    cab.addBindValue(total.toSqlText(2)); cab.addBindValue(juros.toSqlText(2)); exec(cab);
    log.prepare("insert into LOG (ID, ID_EMPRESA, ID_USUARIO, ACAO, TABELA, DATAHORA, CAMPOS) "
                "values (gen_id(GEN_LOG_ID, 1), 1, 1, 'I', 'Lancamento_antecipacao', current_timestamp, ?)");
    log.addBindValue(QString("ID Inseridos: ID:%1").arg(lote)); exec(log);
    item.prepare("insert into LANCAMENTO_A_RECEBER_ANT (ID_EMPRESA, ID_LANCAMENTO_A_RECEBER, ID_LANCAMENTO_ANTECIPACAO, "
                 "NOSSO_NUMERO, VALOR_JUROS, VALOR_TITULO) values (1, ?, ?, 0, ?, '100.00')");
    flag.prepare("update LANCAMENTO_A_RECEBER set ANTECIPADO = 'S' where ID = ? and ID_EMPRESA = 1");
    for (int id : ids) {
        const Money j = AntecipacaoReceber::Juros(AntecipacaoReceber::Dias(QDate(2026, 5, 5), quando), Money(3), Money(100));
        item.addBindValue(id); item.addBindValue(lote); item.addBindValue(j.toSqlText(2)); exec(item);
        flag.addBindValue(id); exec(flag);
    }
    db.commit();
    return double(t.nsecsElapsed()) / 1e6;
}

// Hands the same titles and terms to AntecipacaoReceber::Grava and times that call alone; the list
// and the batch header are filled beforehand. As in RotinaLote, a count short of the titles given
// throws.
double RotinaAntecipacao(const QList<int>& ids)
{
    QList<AntecipacaoReceber::Titulo> marcados;
    for (int id : ids) marcados << AntecipacaoReceber::Titulo{id, QDate(2026, 5, 5), Money(100)};
    AntecipacaoReceber::Lote l;
    l.idConta = 1;
    l.quando = QDateTime(kDia, QTime(14, 0));
    l.custoEnvio = Money::parse("2.50");
    l.taxa = Money(3);
    QElapsedTimer t;
    t.start();
    const AntecipacaoReceber::Resultado r = AntecipacaoReceber::Grava(l, marcados);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    if (r.quantidade != ids.size()) throw std::runtime_error("antecipação não gravada");
    return ms;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    // Messages go to the standard error, which keeps them apart from the ratio lines on the
    // standard output.
    SetDialogService(std::make_shared<DialogosDeBench>());
    // Declared before the modules, so it is destroyed after them and the folder outlasts the
    // objects that work on the database inside it.
    QTemporaryDir dir;
    BancoNovoDeBench(dir);
    ModulosDeBench modulos;
    // The same user as in the CAIXA row below and in the cash day query of PisoLote.
    DMClient->IDUsuario = 1;
    QSqlDatabase db = modulos.server->Conexao();
    // SALVAR_LOG is on because the plain sides write an audit row too. These settings have to be
    // stored before ConfigGerais::Carrega reads them further down.
    exec(db, "update CONFIGURACOES_GERAIS set UTILIZA_CAIXA_TESOURARIA = 'N', SALVAR_LOG = 'S', CONTA_RECEBER_SEG_DIAS_BAIXA = 9999, "
             "CONTA_RECEBER_ID_PLANO_CONTA = 5 where ID_EMPRESA = 1");
    exec(db, "insert into CAIXA (ID_EMPRESA, ID_USUARIO, DATA, HORA_ABERTURA, TIPO_CAIXA, FECHADO) "
             "values (1, 1, '2026-05-20', '08:00', 'T', 'N')");
    // The rows below all take ID 1, the value the titles, payments and statement entries name. The
    // town comes before the client that points to it, and the bank before its account; "matching"
    // updates a row that already exists instead of failing on it.
    exec(db, "update or insert into MUNICIPIO (ID, NOME, UF, NOMEACENTUADO) values (1, 'CIDADE', 'SP', 'CIDADE') matching (ID)");
    exec(db, "update or insert into CLIENTE (ID, ID_EMPRESA, NOME, ID_CLIENTETIPO, ID_VENDEDOR, ID_MUNICIPIO, PF_PJ, DTNASCIMENTO, "
             "ATIVO, ID_MUNICIPIO_COBR, ID_MUNICIPIO_COMERC, ID_GRAU_ESCOLAR, ID_FORMACAO, ID_OCUPACAO, ID_DESCONTO_VIP, ID_PAIS) "
             "values (1, 1, 'CLIENTE', 0, 0, 1, 'F', '1990-01-01', 'S', 1, 1, 0, 0, 0, 0, 1) matching (ID, ID_EMPRESA)");
    exec(db, "update or insert into BANCO (ID, CODIGO, NOME) values (1, 341, 'ITAU') matching (ID)");
    exec(db, "update or insert into BANCO_CONTA (ID, ID_BANCO, ID_EMPRESA, IP_PLANO_CONTA, TIPO_CONTA, AGENCIA, NUM_CONTA, "
             "CORRENTISTA, ATIVA) values (1, 1, 1, 0, 'C', '0101', '12345', 'BUFFET', 'S') matching (ID)");
    exec(db, "update or insert into TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA) values (1, 'DINHEIRO', 'S') matching (ID)");
    ConfigGerais::Carrega(1);

    // Each side's best of three rounds, the two taking turns, over fresh titles each time: a
    // single round of a few hundred milliseconds says more of the machine's load than of the work.
    constexpr int kRodadas = 3;
    int nota = 100000;
    for (bool banco : {false, true}) {
        // Starts above any possible time, so the first round always replaces it.
        double piso = 1e18, rotina = 1e18;
        for (int rodada = 0; rodada < kRodadas; ++rodada) {
            Limpa(db);
            piso = std::min(piso, PisoLote(db, titulos(db, nota), banco));
            nota += kTitulos;
            // Cleared again between the two sides, not just once a round, or the routine would run
            // over the payments and entries the plain loop has just left.
            Limpa(db);
            rotina = std::min(rotina, RotinaLote(titulos(db, nota), banco));
            nota += kTitulos;
        }
        std::printf("batch of %d receivables to the %s: plain %.1f ms, BaixaEmLote %.1f ms, ratio %.2f (target <= 2)\n",
                    kTitulos, banco ? "bank" : "cash day", piso, rotina, rotina / piso);
        // The ratio divides one side's best by the other's, which may come from different rounds:
        // a best of 300 ms against 200 ms gives 1.50, within the target of 2.
        LinhaDaRazao(banco ? "batch, bank" : "batch, cash day", rotina / piso, 2);
    }
    // Limpa is not called in these rounds: the plain anticipation neither reads nor writes the
    // three tables it empties.
    double piso = 1e18, rotina = 1e18;
    for (int rodada = 0; rodada < kRodadas; ++rodada) {
        piso = std::min(piso, PisoAntecipacao(db, titulos(db, nota)));
        nota += kTitulos;
        rotina = std::min(rotina, RotinaAntecipacao(titulos(db, nota)));
        nota += kTitulos;
    }
    std::printf("anticipation of %d titles: plain %.1f ms, AntecipacaoReceber %.1f ms, ratio %.2f (target <= 2)\n", kTitulos,
                piso, rotina, rotina / piso);
    LinhaDaRazao("anticipation", rotina / piso, 2);
    // A ratio above its target does not change the exit code; it only shows in the printed lines,
    // for whoever reads them to judge.
    return 0;
}
