// Settling a lot sold in 240 instalments at its present value through
// TfLancamentosAReceberBaixa_LotesQuitar::Grava (to the cash day), against a plain loop of the
// same statements in one transaction: the settled mark, the audit row, the sale's instalments,
// the cash movement, and per instalment its note, next payment number, payment and totals.
// Each round settles a sale of its own.
#include "bench/BenchBanco.h"
#include "bench/BenchDialogos.h"
#include "bench/BenchRazao.h"

#include <QApplication>
#include <QComboBox>
#include <QDateEdit>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <map>
#include <cstdio>
#include <stdexcept>

#include "data/ConfiguracoesGerais.h"
#include "data/Transacao.h"
#include "data/uDMClient.h"
#include "data/SqlFragment.h"
#include "lots/uLancamentosAReceberBaixa_LotesQuitar.h"
#include "platform/Clock.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "shell/util/uFuncoes.h"

namespace {

// Each round inserts two unpaid sales, settles one with the plain statements of Piso and the other
// through the dialog's Grava in Rotina, and keeps the smallest time of each side. Both clocks
// start just before the transaction opens and stop after its commit; working out present values,
// the earlier read of the instalments and filling in the dialog stay outside. main must first
// create the modules, fix the clock, open the cash day and load the settings. Failures in venda
// and Piso travel as exceptions to main, which prints them and returns 1.
constexpr int kParcelas = 240;
constexpr int kRodadas = 3;
// main writes this same day as text in the CAIXA row. If only one of them changes, Piso finds no
// cash day and goes on with idCaixa 0.
const QDate kDia(2026, 5, 20);
// venda's insert holds the same amount as the literal '888.49'; the two must change together.
const Money kValor = Money::parse("888.49");

// Throws instead of ending the process, so that the catch in main can print the message and return
// 1.
void exec(QSqlQuery& q)
{
    if (!q.exec()) throw std::runtime_error(q.lastError().text().toStdString());
}

// The 240 unpaid instalments of sale `nota`.
void venda(QSqlDatabase db, int nota)
{
    // The sale is committed before either side starts its clock, so inserting it costs neither of
    // them anything.
    db.transaction();
    QSqlQuery q(db);
    q.prepare("insert into LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_USUARIO, "
              "TIPO_LANCAMENTO, NUM_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, NUM_DOCUMENTO, TOTAL_PAGO, "
              "TOTAL_JUROS, TOTAL_MULTA, TOTAL_DESCONTO, TOTAL_OUTROS, TOTAL_HONORARIOS, QTD_PAGTOS, ANTECIPADO) values "
              "(gen_id(GEN_LANCAMENTO_A_RECEBER_ID, 1), 1, 1, 1, 0, 1, 'L', ?, ?, ?, '2026-01-10', ?, '888.49', 'E1-QB-L023', 0, "
              "0, 0, 0, 0, 0, 0, 'N')");
    for (int p = 1; p <= kParcelas; ++p) {
        q.addBindValue(nota);
        q.addBindValue(p);
        q.addBindValue(kParcelas);
        // Instalment 1 falls due on 20 June 2026 and instalment 240 on 20 May 2046, so all of them
        // are still to come on kDia.
        q.addBindValue(kDia.addMonths(p));
        exec(q);
    }
    db.commit();
}

// Returns the milliseconds taken to settle one sale. It needs a nota fresh from venda: the list of
// instalments does not leave out paid ones, so a second call with the same number would add a
// second payment to each.
double Piso(QSqlDatabase db, int nota)
{
    // Indexed by instalment number further down, so pv[240] belongs to the last instalment and
    // slot 0 is not used.
    const std::vector<Money> pv = TfLancamentosAReceberBaixa_LotesQuitar::PresentesPorParcela(kParcelas, 1, kValor, 1.0);
    // What the list showed: each instalment's value, payments and due date, read before.
    const auto leParcelas = [&](bool trava) {
        QSqlQuery q(db);
        q.setForwardOnly(true);
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        // With the lock, Firebird holds the rows until the transaction ends, so nobody can change
        // them between the comparison and the updates.
        q.prepare(QStringLiteral("select ID, PARCELA, DT_VENCIMENTO, VALOR, TOTAL_DESCONTO, TOTAL_JUROS, TOTAL_MULTA, TOTAL_OUTROS, "
                                 "TOTAL_HONORARIOS, TOTAL_PAGO, QTD_PAGTOS, IND_QUITADO from LANCAMENTO_A_RECEBER where ID_EMPRESA = 1 "
                                 "and ID_CLIENTE = 1 and NUM_NOTA = ?") + (trava ? QStringLiteral(" with lock") : QString()));
        q.addBindValue(nota);
        exec(q);
        std::map<int, QStringList> linhas;
        while (q.next()) {
            QStringList l;
            // Keeps columns 1 to 11 as text under the row's ID, so comparing two maps finds a
            // changed value as well as a missing or added row.
            for (int c = 1; c < 12; ++c) l << q.value(c).toString();
            linhas[q.value(0).toInt()] = l;
        }
        return linhas;
    };
    const std::map<int, QStringList> lidas = leParcelas(false);
    QElapsedTimer t;
    t.start();
    db.transaction();
    // Must come before the settled mark, which changes IND_QUITADO, one of the compared columns.
    if (leParcelas(true) != lidas) throw std::runtime_error("instalments changed");
    QSqlQuery marca(db), log(db), lista(db), dia(db), mov(db), obs(db), max(db), pg(db), soma(db), upd(db);
    // Only instalments with nothing paid are marked. This has to run before the payments, which
    // raise TOTAL_PAGO above zero.
    marca.prepare("update LANCAMENTO_A_RECEBER set IND_QUITADO = 'S', VALOR_ORIGINAL = VALOR where ID_EMPRESA = 1 and ID_CLIENTE = 1 "
                  "and NUM_NOTA = ? and TOTAL_PAGO <= 0 and PARCELA >= 1 and TIPO_LANCAMENTO = 'L'");
    marca.addBindValue(nota);
    exec(marca);
    log.prepare("insert into LOG (ID, ID_EMPRESA, ID_USUARIO, ACAO, TABELA, DATAHORA, CAMPOS) values (gen_id(GEN_LOG_ID, 1), 1, 1, "
                "'U', 'Contas a Receber/Quitação VPL', current_timestamp, 'Quitação Lote: E1-QB-L023')");
    exec(log);
    lista.setNumericalPrecisionPolicy(QSql::HighPrecision);
    lista.prepare("select ID, PARCELA, PARCELA_DE, DT_VENCIMENTO, (VALOR + coalesce(TOTAL_MULTA, 0) + coalesce(TOTAL_JUROS, 0) + "
                  "coalesce(TOTAL_OUTROS, 0) + coalesce(TOTAL_HONORARIOS, 0) - coalesce(TOTAL_DESCONTO, 0) - coalesce(TOTAL_PAGO, 0)) "
                  "from LANCAMENTO_A_RECEBER where ID_EMPRESA = 1 and ID_CLIENTE = 1 and NUM_NOTA = ? and TIPO_LANCAMENTO = 'L' "
                  "order by PARCELA desc, ID");
    lista.addBindValue(nota);
    exec(lista);
    // The list is read to its end first, so no cursor stays open over rows that the loop then
    // updates.
    std::vector<std::pair<int, int>> ids;
    while (lista.next()) ids.emplace_back(lista.value(0).toInt(), lista.value(1).toInt());
    // Locks the cash day until the commit, as the movement inserted next belongs to it.
    dia.prepare("select ID from CAIXA where ID_EMPRESA = 1 and ID_USUARIO = 1 and DATA = ? order by ID with lock");
    dia.addBindValue(kDia);
    exec(dia);
    const int idCaixa = dia.next() ? dia.value(0).toInt() : 0;
    mov.prepare("insert into CAIXA_MOVIMENTO (ID, ID_EMPRESA, ID_CAIXA, ID_PLANO_CONTA, DATA_HORA, DESCRICAO, NUM_DOCUMENTO, TIPO, "
                "VALOR_CREDITO, VALOR_DEBITO) values (gen_id(GEN_CAIXA_MOVIMENTO_ID, 1), 1, ?, 5, ?, 'Quitado-CLIENTE', "
                "'B-023 -PARC.1 A 240', 'C', ?, 0) returning ID");
    mov.addBindValue(idCaixa);
    mov.addBindValue(QDateTime(kDia, QTime(10, 0)));
    mov.addBindValue(QString("180000.00"));
    exec(mov);
    // RETURNING hands the new ID back as a row, so it has to be fetched with next(). Each payment
    // below stores this one movement's ID.
    mov.next();
    const int idMov = mov.value(0).toInt();
    // In SQL, null joined to text gives null, so without coalesce an instalment with an empty OBS
    // would lose the note.
    obs.prepare("update LANCAMENTO_A_RECEBER set VALOR_ORIGINAL = VALOR, OBS = coalesce(OBS, '') || ?, DATA_ALT = current_timestamp "
                "where ID = ?");
    max.prepare("select max(PARCELA_PG) from LANCAMENTO_A_RECEBER_PG where ID_LANCAMENTO_A_RECEBER = ? and ID_EMPRESA = 1");
    pg.prepare("insert into LANCAMENTO_A_RECEBER_PG (ID, ID_LANCAMENTO_A_RECEBER, ID_EMPRESA, ID_TIPO_PAGAMENTO, ID_USUARIO, "
               "PARCELA_PG, ID_CAIXA_MOVIMENTO, ID_CAIXA, DT_PAGAMENTO, VALOR, TAXA_DESCONTO, VALOR_DESCONTO, TAXA_JUROS, "
               "VALOR_JUROS, TAXA_MULTA, VALOR_MULTA, TAXA_OUTROS, VALOR_OUTROS, DIAS_PG) values "
               "(gen_id(GEN_LANCAMENTO_A_RECEBER_PG_ID, 1), ?, 1, 1, 1, ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0, 0, 30)");
    soma.setNumericalPrecisionPolicy(QSql::HighPrecision);
    // The first five sums stand in the order of the first five placeholders of upd (paid,
    // interest, fine, others, discount), which lets one loop copy them. The count and the last
    // date follow.
    soma.prepare("select sum(VALOR), sum(VALOR_JUROS), sum(VALOR_MULTA), sum(VALOR_OUTROS), sum(VALOR_DESCONTO), count(*), "
                 "max(DT_PAGAMENTO) from LANCAMENTO_A_RECEBER_PG where ID_LANCAMENTO_A_RECEBER = ? and ID_EMPRESA = 1");
    upd.prepare("update LANCAMENTO_A_RECEBER set TOTAL_PAGO = ?, TOTAL_JUROS = ?, TOTAL_MULTA = ?, TOTAL_OUTROS = ?, "
                "TOTAL_DESCONTO = ?, QTD_PAGTOS = ?, DT_ULT_PAGTO = ?, DATA_ALT = current_timestamp where ID = ?");
    for (const auto& [id, parcela] : ids) {
        obs.addBindValue(QString(" | Aplicado o Valor Presente para Quitação"));
        obs.addBindValue(id);
        exec(obs);
        max.addBindValue(id);
        exec(max);
        max.next();
        // The present value is picked by PARCELA, not by position, so the descending order of the
        // list does not affect the amounts.
        const TfLancamentosAReceberBaixa_LotesQuitar::Pagamento v =
            TfLancamentosAReceberBaixa_LotesQuitar::CalculaPagamento(kValor, pv[size_t(parcela)]);
        pg.addBindValue(id);
        // max() over no rows is null, which toInt() turns into 0, so the first payment gets number
        // 1.
        pg.addBindValue(max.value(0).toInt() + 1);
        pg.addBindValue(idMov);
        pg.addBindValue(idCaixa);
        pg.addBindValue(kDia);
        pg.addBindValue(v.pago.toSqlText(2));
        // The discount rate goes in with four decimals, the amounts around it with two.
        pg.addBindValue(QString::number(v.taxaDesconto, 'f', 4));
        pg.addBindValue(v.desconto.toSqlText(2));
        exec(pg);
        soma.addBindValue(id);
        // Runs after the payment's insert in the same transaction, so the totals already include
        // it.
        exec(soma);
        soma.next();
        for (int c = 0; c < 5; ++c) upd.addBindValue(Money::fromSqlText(soma.value(c).toString()).toSqlText(2));
        upd.addBindValue(soma.value(5));
        upd.addBindValue(soma.value(6));
        upd.addBindValue(id);
        exec(upd);
    }
    db.commit();
    return double(t.nsecsElapsed()) / 1e6;
}

// Times Grava on one sale. The fields set here are the dialog's input, and they must describe the
// sale that venda created, with the same client, count, amount and document. Like Piso, it needs a
// nota that has not been settled yet.
double Rotina(int nota)
{
    TfLancamentosAReceberBaixa_LotesQuitar dlg;
    dlg.IDUsuario = 1;
    dlg.EsperaMs = 0;
    dlg.FormShow();
    // findData returns -1 when payment type 1 is not in the list, which would leave nothing
    // selected; main inserts that type.
    dlg.dblTipoPagamento->setCurrentIndex(dlg.dblTipoPagamento->findData(1));
    dlg.bQuitar = true;
    dlg.iID_Cliente = 1;
    dlg.sDocumento = "E1-QB-L023";
    dlg.sNomeCliente = "CLIENTE";
    dlg.sQuadraLote = "B-023";
    dlg.iPrimeira_Parcela_LoteAberto = dlg.iParcela_APartir = 1;
    // Total and remaining counts are equal because nothing has been paid yet, which also puts the
    // first open instalment at 1.
    dlg.iParcela_De = dlg.iParcelasRestantes = kParcelas;
    dlg.dValorParcela_Hoje = kValor;
    // The rate is written as 1.0 here and in Piso, and as 0.01 in the ValorPresenteParcelas call
    // below. All three must change together.
    dlg.dTaxaJuros = 1.0;
    dlg.iNum_Nota_Lancamento = QString::number(nota);
    dlg.dValor_Presente_Total = Money::fromDouble(ValorPresenteParcelas(kParcelas, -1, 0.01, kValor.toDouble()));
    // The client's receivables as the form that opens the dialog lists them, read before.
    DMClient2->SelecionarLancamento_Receber_Cupom_IDCliente(
        1, SqlFragment(QStringLiteral(" and ID_EMPRESA = 1 and NUM_NOTA = ? and TIPO_LANCAMENTO = 'L'"), {nota}));
    QElapsedTimer t;
    t.start();
    // Created after the clock starts, so that opening and committing count here as they do in
    // Piso.
    TTransacao tr(DMServer);
    dlg.Grava();
    tr.Commit();
    return double(t.nsecsElapsed()) / 1e6;
}

}  // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    SetDialogService(std::make_shared<DialogosDeBench>());
    QTemporaryDir dir;
    BancoNovoDeBench(dir);
    ModulosDeBench modulos;
    DMClient->IDUsuario = 1;
    Clock::SetFixed(QDateTime(kDia, QTime(10, 0)));
    QSqlDatabase db = modulos.server->Conexao();
    using bench_banco::Executa;
    // These settings go with the plain side: account 5 is the one in Piso's cash movement, and
    // SALVAR_LOG 'S' answers to its LOG row.
    Executa(db, "update CONFIGURACOES_GERAIS set UTILIZA_CAIXA_TESOURARIA = 'N', SALVAR_LOG = 'S', CONTA_RECEBER_ID_PLANO_CONTA = 5 "
                "where ID_EMPRESA = 1");
    Executa(db, "insert into CAIXA (ID_EMPRESA, ID_USUARIO, DATA, HORA_ABERTURA, TIPO_CAIXA, FECHADO) "
                "values (1, 1, '2026-05-20', '08:00', 'T', 'N')");
    Executa(db, "update or insert into MUNICIPIO (ID, NOME, UF, NOMEACENTUADO) values (1, 'CIDADE', 'SP', 'CIDADE') matching (ID)");
    Executa(db, "update or insert into CLIENTE (ID, ID_EMPRESA, NOME, ID_CLIENTETIPO, ID_VENDEDOR, ID_MUNICIPIO, PF_PJ, DTNASCIMENTO, "
                "ATIVO, ID_MUNICIPIO_COBR, ID_MUNICIPIO_COMERC, ID_GRAU_ESCOLAR, ID_FORMACAO, ID_OCUPACAO, ID_DESCONTO_VIP, ID_PAIS) "
                "values (1, 1, 'CLIENTE', 0, 0, 1, 'F', '1990-01-01', 'S', 1, 1, 0, 0, 0, 0, 1) matching (ID, ID_EMPRESA)");
    Executa(db, "update or insert into TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA) values (1, 'DINHEIRO', 'S') matching (ID)");
    Executa(db, "update or insert into TIPODOCUMENTO (ID, DESCRICAO) values (1, 'DUPLICATA') matching (ID)");
    // Comes after the update of CONFIGURACOES_GERAIS, so that the values set there are the ones
    // loaded.
    ConfigGerais::Carrega(1);

    int nota = 1000;
    // Larger than any real time, so the first round always replaces it.
    double piso = 1e18, rotina = 1e18;
    try {
        for (int r = 0; r < kRodadas; ++r) {
            // The number rises before each sale: Piso gets 1001, 1003 and 1005, Rotina 1002, 1004
            // and 1006.
            venda(db, ++nota);
            piso = std::min(piso, Piso(db, nota));
            venda(db, ++nota);
            rotina = std::min(rotina, Rotina(nota));
        }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\n", e.what());
        return 1;
    }
    std::printf("settling a lot of %d instalments: plain %.1f ms, TfLancamentosAReceberBaixa_LotesQuitar %.1f ms, ratio %.2f "
                "(target <= 2)\n",
                kParcelas, piso, rotina, rotina / piso);
    LinhaDaRazao("LotesQuitar", rotina / piso, 2);
    return 0;
}
