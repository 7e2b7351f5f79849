// The buffet order period summary (Relatorio_Buffet_Inf_Periodo_Resumo: the orders of a period
// with booking, package, price row, theme, client, hall, event type, operator and seller, summed
// into one row of cdsRel_Pedido_Buffet_inf_Resumo with its calculated gross and rates) against
// the plainest way of doing the same work: one plain statement with the same joins and sums,
// read with plain Qt SQL and the same gross and rates worked out on doubles. 50,000 orders over
// a year; prints both times and the ratio.
#include "bench/BenchBanco.h"
#include "bench/BenchRazao.h"
#include "bench/BenchTempo.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "data/events/uDM_Eventos_Client.h"
#include "platform/IniFile.h"

namespace {
// Both the number of orders written and the count each way must report in the final check.
constexpr int kPedidos = 50000;

// The same joins and sums, written out as the floor runs them.
const char* kPlano =
    "select sum(case when BIP.STATUS_PEDIDO = 'A' then BIP.TOTALLIQUIDO end), "
    "sum(case when BIP.STATUS_PEDIDO = 'F' then BIP.TOTALLIQUIDO end), "
    "count(case when BIP.STATUS_PEDIDO = 'A' then 1 end), count(case when BIP.STATUS_PEDIDO = 'F' then 1 end), "
    "sum(BIP.QTD_PESSOAS_ADICIONAL), sum(BIP.TOTALBRUTO), sum(BIP.TOTAL_ADICIONAL_PESSOA), sum(BIP.TOTAL_ADICIONAL_CARDAPIO), "
    "sum(BIP.TOTAL_CUSTO_PROBLEMAS), sum(BIP.DESCONTO), sum(BIP.ACRESCIMO), sum(BIP.TOTALLIQUIDO), sum(BIP.TOTAL_ADICIONAL_PESSOA), "
    "sum(BIP.TOTAL_ADICIONAL_CARDAPIO), sum(BIP.TOTAL_CUSTO_PROBLEMAS), sum(BIP.QTD_CONVIDADOS), count(BIP.ID), avg(BIP.TOTALLIQUIDO), "
    "cast(sum(BIP.COMISSAO * BIP.TOTALLIQUIDO / 100) as numeric(18,4)), avg(BIP.COMISSAO), avg(BIP.TOTAL_ADICIONAL_PESSOA), "
    "cast(avg(BIP.QTD_PESSOAS_ADICIONAL) as integer), cast(avg(BIP.QTD_CONVIDADOS) as integer), sum(BIP.COMISSAO_VALOR) "
    "from BUFFET_INF_PEDIDO BIP"
    " inner join EVENTOS_AGENDAMENTO EA on EA.ID = BIP.ID_AGENDAMENTO and EA.ID_EMPRESA = BIP.ID_EMPRESA"
    " inner join BUFFET_INF_PACOTES BP on BP.ID = BIP.ID_BUFFET_INF_PACOTES and BP.ID_EMPRESA = BIP.ID_EMPRESA"
    " inner join BUFFET_INF_PACOTES_PRECOS BPP on BPP.ID = BIP.ID_BUFFET_INF_PACOTES_PRECO and BPP.ID_EMPRESA = BIP.ID_EMPRESA"
    " inner join EVENTOS_TEMA ET on ET.ID = BIP.ID_TEMA and ET.ID_EMPRESA = BIP.ID_EMPRESA"
    " inner join CLIENTE C on C.ID = BIP.ID_CLIENTE and C.ID_EMPRESA = BIP.ID_EMPRESA"
    " inner join MUNICIPIO M on M.ID = C.ID_MUNICIPIO"
    " inner join CLIENTETIPO CT on CT.ID = C.ID_CLIENTETIPO"
    " inner join EVENTOS_TIPO_EVENTO ETE on ETE.ID = EA.ID_TIPO_EVENTO and ETE.ID_EMPRESA = EA.ID_EMPRESA"
    " inner join EVENTOS_LOCAL_SALAO ELS on ELS.ID = EA.ID_LOCAL_SALAO"
    " inner join USUARIO U on U.PKIDUSUARIO = BIP.ID_USUARIO"
    " inner join VENDEDOR V on V.ID = BIP.ID_VENDEDOR and V.ID_EMPRESA = BIP.ID_EMPRESA"
    " where BIP.DATA_EVENTO between ? and ? and BIP.ID_EMPRESA = ?";

}  // namespace

// Seeds one row per lookup table and 50,000 bookings and orders, runs the plain statement and the
// summary once untimed, then times them in turn. Times are printed only if both agree on count and
// gross; otherwise the exit status is 1.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    BancoNovoDeBench(dir);
    ModulosDeBench modulos;
    QSqlDatabase db = modulos.server->Conexao();

    // Rows come before the rows that refer to them: municipality, then seller, then client. The
    // joins are inner, so a missing lookup row would drop the orders from the sums. The text goes
    // through fromUtf8 because of the accented name.
    for (const char* sql : {
             "UPDATE OR INSERT INTO MUNICIPIO (ID, NOME, NOMEACENTUADO, UF) VALUES (4766, 'SAO PAULO', 'São Paulo', 'SP') MATCHING (ID)",
             "UPDATE OR INSERT INTO CLIENTETIPO (ID, DESCRICAO) VALUES (0, 'Normal') MATCHING (ID)",
             "UPDATE OR INSERT INTO USUARIO (PKIDUSUARIO, ID_EMPRESA, NOME, LOGIN, SENHA, DT_ALT) "
             "VALUES (1, 1, 'OPERADOR', 'OPERADOR', 'x', CURRENT_DATE) MATCHING (PKIDUSUARIO)",
             "UPDATE OR INSERT INTO VENDEDOR (ID, ID_EMPRESA, NOME, ID_MUNICIPIO, ATIVO) VALUES (1, 1, 'ANA', 4766, 'S') MATCHING (ID, ID_EMPRESA)",
             "INSERT INTO CLIENTE (ID, ID_EMPRESA, ID_CLIENTETIPO, ID_VENDEDOR, NOME, ID_MUNICIPIO, PF_PJ, ATIVO, ID_MUNICIPIO_COBR, "
             "ID_MUNICIPIO_COMERC, ID_GRAU_ESCOLAR, ID_FORMACAO, ID_OCUPACAO, ID_DESCONTO_VIP, ID_PAIS, DTNASCIMENTO) "
             "VALUES (1, 1, 0, 1, 'CLIENTE', 4766, 'F', 'S', 4766, 4766, 0, 0, 0, 0, 1, '1990-05-01')",
             "INSERT INTO EVENTOS_TIPO_EVENTO (ID, ID_EMPRESA, DESCRICAO) VALUES (1, 1, 'ANIVERSARIO')",
             "INSERT INTO EVENTOS_TEMA (ID, ID_EMPRESA, DESCRICAO) VALUES (1, 1, 'PIRATAS')",
             "INSERT INTO EVENTOS_LOCAL_SALAO (ID, DESCRICAO_LOCAL, ID_MUNICIPIO) VALUES (1, 'SALAO', 4766)",
             "INSERT INTO BUFFET_INF_PACOTES (ID, ID_EMPRESA, NOME_PACOTE, ATIVO) VALUES (1, 1, 'OURO', 'S')",
             "INSERT INTO BUFFET_INF_PACOTES_PRECOS (ID, ID_EMPRESA, ID_BUFFET_INF_PACOTES, VALOR, PAGANTES) VALUES (1, 1, 1, 1000, 50)"})
        bench_banco::Executa(db, QString::fromUtf8(sql));
    // A single commit for the 100,000 inserts keeps the seeding short.
    db.transaction();
    {
        // The inner block destroys both prepared inserts before the commit.
        QSqlQuery a(db), p(db);
        a.prepare("INSERT INTO EVENTOS_AGENDAMENTO (ID, ID_EMPRESA, ID_CLIENTE, ID_TIPO_EVENTO, ID_LOCAL_SALAO, ID_USUARIO, ID_VENDEDOR, "
                  "DATA, HORARIO_INICIO, HORARIO_FIM, STATUS, FECHADO) VALUES (?, 1, 1, 1, 1, 1, 1, ?, '14:00', '18:00', 'C', 'A')");
        // Eleven placeholders, bound in this order: order, booking, event date, order date,
        // status, extra people, their total, menu total, discount, net total, commission value.
        // Moving a column here means moving its addBindValue below.
        p.prepare("INSERT INTO BUFFET_INF_PEDIDO (ID, ID_EMPRESA, ID_TEMA, ID_CLIENTE, ID_LOCAL_SALAO, ID_TIPO_EVENTO, "
                  "ID_BUFFET_INF_PACOTES, ID_BUFFET_INF_PACOTES_PRECO, ID_AGENDAMENTO, ID_USUARIO, ID_VENDEDOR, DATA_EVENTO, DATA, "
                  "STATUS_PEDIDO, PACOTE_PRECO_FIXO, QTD_PESSOAS_ADICIONAL, TOTALBRUTO, TOTAL_ADICIONAL_PESSOA, TOTAL_ADICIONAL_CARDAPIO, "
                  "TOTAL_CUSTO_PROBLEMAS, DESCONTO, ACRESCIMO, TOTALLIQUIDO, COMISSAO, QTD_CONVIDADOS, COMISSAO_VALOR) "
                  "VALUES (?, 1, 1, 1, 1, 1, 1, 1, ?, 1, 1, ?, ?, ?, 'N', ?, 1000, ?, ?, 50, ?, 0, ?, 2.5, 60, ?)");
        for (int n = 1; n <= kPedidos; ++n) {
            // n % 365 runs from 0 to 364, so event dates stay between 2026-01-01 and 2026-12-31: n
            // = 1 falls on 2 January, n = 365 on 1 January. The period queried below therefore
            // takes in every order.
            const QDate dia = QDate(2026, 1, 1).addDays(n % 365);
            a.addBindValue(n);
            a.addBindValue(dia);
            if (!a.exec()) { std::fprintf(stderr, "%s\n", qPrintable(a.lastError().text())); return 1; }
            const int extras = n % 11;
            p.addBindValue(n);
            // Order n points to booking n, so the join finds one booking per order and repeats
            // none.
            p.addBindValue(n);
            p.addBindValue(dia);
            p.addBindValue(dia.addDays(-30));
            // Multiples of 3 get 'F' and the rest 'A', so both status sums and counts have rows to
            // work on: 16,666 against 33,334.
            p.addBindValue(n % 3 ? QStringLiteral("A") : QStringLiteral("F"));
            p.addBindValue(extras);
            p.addBindValue(QStringLiteral("%1.00").arg(extras * 20 + 50));
            p.addBindValue(QStringLiteral("%1.50").arg(n % 90));
            p.addBindValue(QStringLiteral("%1.00").arg(n % 40));
            // Net is 1000 plus both additions less the discount. For n = 100: extras 1, people
            // 70.00, menu 10.50, discount 20.00, net 1060.50. The 50 here belongs to the people
            // total, not to TOTAL_CUSTO_PROBLEMAS.
            p.addBindValue(QStringLiteral("%1.50").arg(1000 + extras * 20 + 50 + n % 90 - n % 40));
            p.addBindValue(QStringLiteral("%1.25").arg(n % 30));
            if (!p.exec()) { std::fprintf(stderr, "%s\n", qPrintable(p.lastError().text())); return 1; }
        }
    }
    db.commit();

    TDM_Eventos_Client& ev = EventosClient();
    const QDate inicio(2026, 1, 1), fim(2026, 12, 31);
    // Text and value travel together, the value filling the question mark. It is the same company
    // filter that ends the plain statement.
    const SqlFragment daEmpresa(QStringLiteral(" and BIP.ID_EMPRESA = ?"), {1});
    int contaPlano = 0, contaRotina = 0;
    double brutoPlano = 0, taxaPlano = 0;
    Money brutoRotina;
    // The floor: the plain statement, the row read as the driver gives it, the gross and the
    // discount and surcharge rates on doubles.
    auto plano = [&] {
        // Created and prepared on each call, so the plain time includes preparing the statement.
        QSqlQuery q(db);
        q.setForwardOnly(true);
        if (!q.prepare(QString::fromLatin1(kPlano))) { std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text())); std::exit(1); }
        q.addBindValue(inicio);
        q.addBindValue(fim);
        q.addBindValue(1);
        // Sums without GROUP BY return exactly one row, even when no order matches, so a failing
        // next() means an error and not an empty period.
        if (!q.exec() || !q.next()) { std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text())); std::exit(1); }
        QVariantList l;
        // Fetches each column, including those not used below, so the plain side pays for reading
        // the whole row.
        for (int c = 0; c < q.record().count(); ++c) l << q.value(c);
        // Positions in the select list: 5 is TOTALBRUTO, 6 the extra people, 7 the menu additions.
        // The order n = 100 adds 1000 + 70.00 + 10.50 = 1080.50. A column inserted before these in
        // the statement would shift them.
        brutoPlano = l[5].toDouble() + l[6].toDouble() + l[7].toDouble();
        // The test for zero avoids dividing by an empty gross. A discount of 20.00 on 1080.50
        // gives about 1.85 percent.
        taxaPlano = brutoPlano == 0 ? 0 : l[9].toDouble() / brutoPlano * 100;
        const double acrescimo = brutoPlano == 0 ? 0 : l[10].toDouble() / brutoPlano * 100;
        (void)acrescimo;
        contaPlano = l[16].toInt();
    };
    auto rotina = [&] {
        if (!ev.Relatorio_Buffet_Inf_Periodo_Resumo(QStringLiteral("BIP.DATA_EVENTO"), inicio, fim, daEmpresa)) {
            std::fprintf(stderr, "Relatorio_Buffet_Inf_Periodo_Resumo falhou\n");
            std::exit(1);
        }
        // The routine leaves its result in this dataset of the module, so the fields are read
        // after the call succeeds and before the next call.
        TClientDataSet& ds = *ev.cdsRel_Pedido_Buffet_inf_Resumo;
        brutoRotina = ds.FieldByName("xTotalBruto").AsMoney();
        contaRotina = ds.FieldByName("CONTAR_PEDIDO").AsInteger();
    };
    // One untimed run of each, so neither carries the first-use cost into its measured rounds.
    plano();
    rotina();
    double tPlano = 1e18, tRotina = 1e18;
    // Alternating the two spreads any drift in machine load over both, and the smallest of three
    // rounds counts.
    for (int rodada = 0; rodada < 3; ++rodada) {
        tRotina = std::min(tRotina, MelhorTempoMs(1, rotina));
        tPlano = std::min(tPlano, MelhorTempoMs(1, plano));
    }
    // A join or filter that lost or doubled orders would show in the counts. The plain gross is
    // turned into Money first, so the comparison is between decimal amounts and not on the last
    // bits of a double.
    if (contaPlano != kPedidos || contaRotina != kPedidos || Money::fromDouble(brutoPlano) != brutoRotina) {
        std::fprintf(stderr, "orders %d / %d (expected %d), gross %.2f / %s\n", contaPlano, contaRotina, kPedidos, brutoPlano,
                     qPrintable(brutoRotina.toPlainString()));
        return 1;
    }
    std::printf("Relatorio_Buffet_Inf_Periodo_Resumo, %d orders of a year, gross %s, discount rate %.2f %%\n", kPedidos,
                qPrintable(brutoRotina.toPlainString()), taxaPlano);
    std::printf("  plain statement:    %8.1f ms\n", tPlano);
    std::printf("  period summary:     %8.1f ms\n", tRotina);
    std::printf("  ratio summary / plain: %.2f (target <= 1.5)\n", tRotina / tPlano);
    // Passes the same 1.5 that the line above prints as the target; change both together.
    LinhaDaRazao("summary / plain", tRotina / tPlano, 1.5);
    // Drops this handle to the connection before the modules are shut down, since Qt expects no
    // QSqlDatabase copy to be in use when a connection is removed.
    db = QSqlDatabase();
    FreeEventosDataModules();
    modulos.Encerra();
    SetProgramFolderForTests(QString());
    return 0;
}
