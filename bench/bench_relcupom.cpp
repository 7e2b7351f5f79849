// The receipt consultation list (RelCupomRelatorio: every receipt column with the names, the
// cost and pieces of its items, one row per receipt whatever the salesperson's regions, into
// cdsCupomRel with its calculated fields) against the plainest way of doing the same work:
// the same statement read with plain Qt SQL and the same calculated columns worked out in the
// read loop. 20,000 receipts of three items each, a salesperson with two regions; prints both
// times and the ratio.
#include "bench/BenchBanco.h"
#include "bench/BenchRazao.h"
#include "bench/BenchTempo.h"
#include <QCoreApplication>
#include <QDir>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <cstdio>
#include <algorithm>
#include <cstdlib>
#include <vector>

#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "data/upgrade/NewDatabase.h"
#include "platform/DialogService.h"
#include "platform/IniFile.h"

namespace {
// Both the number of receipts inserted and the number of rows each side must return. The dates
// written below all fall in the queried month, so no receipt drops out of the list.
constexpr int kCupons = 20000;
// Item k of a receipt has quantity k, so three items make 1 + 2 + 3 = 6 pieces per receipt.
constexpr int kItens = 3;

// The statement of the list, written out as the floor runs it.
QString consulta()
{
    // The receipt columns are cut in two because the names, cost and pieces go between them in the
    // select. Each literal but the last must end in a comma and a space, the separator that cu()
    // splits on; without it two names would fuse into one. Order matters too: "order by 9, 1, 42"
    // counts positions here, which are ID_ECF, IDCUPOM and PLACAVEICULO.
    const char* antes =
        "IDCUPOM, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_ICMS, ID_VENDEDOR, ID_CFOP, ID_USUARIO, ID_ECF, COO, DATA, "
        "TOTALBRUTO, TAXAACRESCIMO, TAXADESCONTO, TOTALLIQUIDO, TOTICMS, TOTISS, TOTPIS, TOTCOFINS, TAXAPIS, TAXACOFINS, "
        "VALIDADO, COMISSAO, DATA_ALT, HORA, DESCONTO, ACRESCIMO, VALORFINAL, VALORRECEBIDO, TROCO, NUM_ORCAMENTO, "
        "ID_ORCAMENTO_TRANSFERIDO, NUMERO, SERIE, BASE_CALC_ICMS_ST, VALOR_ICMS_ST, XMLNFEGERADO, XMLNFEENVIADO, TROCA, "
        "ID_TRANSPORTADORA, TIPO_FRETE, PLACAVEICULO, UFVEICULO, QTDEVOLUME, ESPECIEVOLUME, MARCAVOLUME, NUMERACAOVOLUME, "
        "PESOLIQUIDO, PESOBRUTO, NUMEROLACRES, TOTALTROCA";
    const char* depois =
        "TIPO_OPERACAO, QTDVOLUME, DESCONTO_NO_ITEM, ACRESCIMO_NO_ITEM, CHAVE_ACESSO, DIGITO_CHAVE_ACESSO, UF_EMBARQUE, "
        "LOCAL_EMBARQUE, INFORMACOES_ADD_FISCO, INFORMACOES_ADD_CONTRIBUINTE, INFORMACOES_ADD_COMPLEMENTARES, TAXA_ICMS, "
        "BASE_CALC_ICMS, TOTIPI, TOTAL_FRETE, TOTAL_SEGURO, NFE_SITUACAO, RESPOSTA_SEFAZ, TOTAL_IBPT_NACIONAL_FEDERAL, "
        "TOTAL_IBPT_IMPORTADO_FEDERAL, TOTAL_IBPT_ESTADUAL, TOTAL_IBPT_MUNICIPAL, VERSAO_IBPT, TRANSP_RNTC, EXPEDICAO, "
        "DT_INICIO_EXP, HR_INICIO_EXP, DT_FIM_EXP, HR_FIM_EXP, ID_USER_EXP, UF_SAIDAPAIS, LOCAL_EXPORTA, LOCAL_DESPACHO, "
        "MODELO_NF, OUTRAS_DESPESAS_ACESSORIAS, INDICADOR_FORMA_PAGAMENTO, TRANSFERIU_CENTRAL, CPF_CNPJ_CLIENTE, FINALIDADE, "
        "CARTA_CORRECAO";
    // Prefixes each column with the alias of CUPOMFISCAL. Names such as ID_EMPRESA also exist in
    // the joined tables and would be ambiguous without it.
    auto cu = [](const char* lista) {
        QStringList l = QString::fromLatin1(lista).split(QStringLiteral(", "));
        for (QString& c : l) c.prepend(QStringLiteral("CU."));
        return l.join(QStringLiteral(", "));
    };
    // The join with VENDEDOR_REGIAO gives one row per region, and the group by folds these back
    // into one row per receipt; it therefore has to repeat the plain columns of the select, which
    // is why both are built from the same lists. Cost and pieces are summed in IT before that
    // join, so two regions do not double them. The zero rows added by the union keep a receipt
    // without items in the inner join. The three markers are first date, last date and company, in
    // that order.
    return QStringLiteral("select ") + cu(antes)
           + QStringLiteral(", C.NOME as NomeDizimista, U.NOME as NomeUsuario, V.NOME as NomeVendedor, F.DESCRICAO as FormaPagamento, "
                            "coalesce(IT.TOTALCUSTO, 0) as TotalCusto, coalesce(IT.PECAS, 0) as QuantidadePecas, ")
           + cu(depois)
           + QStringLiteral(" from CUPOMFISCAL CU"
                            " inner join CLIENTE C on C.ID = CU.ID_CLIENTE and C.ID_EMPRESA = CU.ID_EMPRESA"
                            " inner join USUARIO U on U.PKIDUSUARIO = CU.ID_USUARIO"
                            " inner join FORMAPAGAMENTO F on F.ID = CU.ID_FORMAPAGAMENTO and F.ID_EMPRESA = CU.ID_EMPRESA"
                            " inner join VENDEDOR V on V.ID = CU.ID_VENDEDOR and V.ID_EMPRESA = CU.ID_EMPRESA"
                            " inner join VENDEDOR_REGIAO vr on vr.ID_EMPRESA = CU.ID_EMPRESA and vr.ID_VENDEDOR = CU.ID_VENDEDOR"
                            " inner join (select S.IDCUPOM, S.ID_EMPRESA, sum(S.CUSTO) as TOTALCUSTO, sum(S.PECAS) as PECAS from ("
                            "select CI.IDCUPOM, CI.ID_EMPRESA, cast(CI.QUANTIDADE as decimal(18,2)) * cast(CI.PRECOCUSTO as "
                            "decimal(18,2)) as CUSTO, cast(CI.QUANTIDADE as decimal(18,2)) as PECAS from CUPOMITEM CI"
                            " union all select CZ.IDCUPOM, CZ.ID_EMPRESA, 0, 0 from CUPOMFISCAL CZ) S"
                            " group by S.IDCUPOM, S.ID_EMPRESA) IT"
                            " on IT.IDCUPOM = CU.IDCUPOM and IT.ID_EMPRESA = CU.ID_EMPRESA"
                            " where CU.DATA between ? and ? and CU.ID_EMPRESA = ? group by ")
           + cu(antes) + QStringLiteral(", C.NOME, U.NOME, V.NOME, F.DESCRICAO, IT.TOTALCUSTO, IT.PECAS, ") + cu(depois)
           + QStringLiteral(" order by 9, 1, 42");
}

}  // namespace

// Fills a new database, runs both sides in turns, and prints the ratio only when their rows and
// total cost agree. Returns 1 when an insert or that check fails.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    BancoNovoDeBench(dir);
    ModulosDeBench modulos;
    QSqlDatabase db = modulos.server->Conexao();

    // The rows that the receipts and the joins of the statement refer to. Salesperson 1 gets
    // regions 10 and 11, so an ungrouped join would return 40,000 rows instead of 20,000. The
    // texts go through fromUtf8 because one of them has an accented name.
    for (const char* sql : {
             "UPDATE OR INSERT INTO CFOP (ID, TIPO, DESCRICAOLONGA) VALUES ('5.102', 'D', 'Venda') MATCHING (ID)",
             "UPDATE OR INSERT INTO MUNICIPIO (ID, NOME, NOMEACENTUADO, UF) VALUES (4766, 'SAO PAULO', 'São Paulo', 'SP') MATCHING (ID)",
             "UPDATE OR INSERT INTO CLIENTETIPO (ID, DESCRICAO) VALUES (0, 'Normal') MATCHING (ID)",
             "UPDATE OR INSERT INTO USUARIO (PKIDUSUARIO, ID_EMPRESA, NOME, LOGIN, SENHA, DT_ALT) "
             "VALUES (1, 1, 'OPERADOR', 'OPERADOR', 'x', CURRENT_DATE) MATCHING (PKIDUSUARIO)",
             "UPDATE OR INSERT INTO VENDEDOR (ID, ID_EMPRESA, NOME, ID_MUNICIPIO, ATIVO) VALUES (1, 1, 'ANA', 4766, 'S') MATCHING (ID, ID_EMPRESA)",
             "INSERT INTO VENDEDOR_REGIAO (ID, ID_EMPRESA, ID_VENDEDOR, DESCRICAO) VALUES (10, 1, 1, 'CENTRO')",
             "INSERT INTO VENDEDOR_REGIAO (ID, ID_EMPRESA, ID_VENDEDOR, DESCRICAO) VALUES (11, 1, 1, 'NORTE')",
             "INSERT INTO CLIENTE (ID, ID_EMPRESA, ID_CLIENTETIPO, ID_VENDEDOR, NOME, ID_MUNICIPIO, PF_PJ, ATIVO, ID_MUNICIPIO_COBR, "
             "ID_MUNICIPIO_COMERC, ID_GRAU_ESCOLAR, ID_FORMACAO, ID_OCUPACAO, ID_DESCONTO_VIP, ID_PAIS, DTNASCIMENTO) "
             "VALUES (1, 1, 0, 1, 'CLIENTE', 4766, 'F', 'S', 4766, 4766, 0, 0, 0, 0, 1, '1990-05-01')",
             "INSERT INTO FORMAPAGAMENTO (ID, ID_EMPRESA, DESCRICAO, ID_FORMAPAGAMENTO_GRUPO, TODOS_TIPOPAGAMENTO, DATA_ALT) "
             "VALUES (900, 1, 'A VISTA', 0, 'S', CURRENT_DATE)"})
        bench_banco::Executa(db, QString::fromUtf8(sql));
    // One transaction around the 80,000 inserts (20,000 receipts and 60,000 items), which spares a
    // commit per row. The block inside it ends both prepared queries before the commit.
    db.transaction();
    {
        QSqlQuery c(db), i(db);
        // The five markers are number, date, gross total, net total and NUMERO, bound by position
        // below. The fixed values feed the calculated columns: discount 1 + 0.25 = 1.25, surcharge
        // 0.5 + 0 = 0.5, commission 3 percent.
        c.prepare("INSERT INTO CUPOMFISCAL (IDCUPOM, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_ICMS, ID_VENDEDOR, ID_CFOP, "
                  "ID_USUARIO, ID_ECF, DATA, HORA, TOTALBRUTO, TOTALLIQUIDO, DESCONTO, ACRESCIMO, DESCONTO_NO_ITEM, "
                  "ACRESCIMO_NO_ITEM, TROCO, TOTALTROCA, COMISSAO, VALIDADO, XMLNFEGERADO, XMLNFEENVIADO, NFE_SITUACAO, EXPEDICAO, "
                  "NUMERO, SERIE) VALUES (?, 1, 1, 900, 1, 1, '5.102', 1, 1, ?, '10:00:00', ?, ?, 1, 0.5, 0.25, 0, 2, 0, 3, "
                  "'S', 'S', 'N', 'A', 'N', ?, '1')");
        i.prepare("INSERT INTO CUPOMITEM (ID, IDCUPOM, ID_EMPRESA, ID_PRODUTO, QUANTIDADE, PRECO, PRECOCUSTO, VALORTOTAL, ID_CFOP) "
                  "VALUES (?, ?, 1, 1, ?, ?, ?, ?, '5.102')");
        for (int n = 1; n <= kCupons; ++n) {
            c.addBindValue(n);
            // n % 31 runs from 0 to 30, so the dates go from 1 to 31 May, exactly the period
            // queried.
            c.addBindValue(QDate(2026, 5, 1).addDays(n % 31));
            // Amounts are bound as decimal text, not as doubles. Receipt 1 gets 31.50 gross and
            // 30.25 net.
            c.addBindValue(QStringLiteral("%1.50").arg(30 + n % 50));
            c.addBindValue(QStringLiteral("%1.25").arg(29 + n % 50));
            c.addBindValue(QString::number(n));
            if (!c.exec()) { std::fprintf(stderr, "%s\n", qPrintable(c.lastError().text())); return 1; }
            for (int k = 1; k <= kItens; ++k) {
                // Item numbers start again at 1 in each receipt.
                i.addBindValue(k);
                i.addBindValue(n);
                i.addBindValue(QStringLiteral("%1").arg(k));
                i.addBindValue(QStringLiteral("10.00"));
                // Unit cost goes from 3.75 to 9.75. Receipt 1 has 4.75, so its six pieces cost
                // 28.50; over all the receipts the total is 809,988.00.
                i.addBindValue(QStringLiteral("%1.75").arg(3 + n % 7));
                i.addBindValue(QStringLiteral("%1.00").arg(10 * k));
                if (!i.exec()) { std::fprintf(stderr, "%s\n", qPrintable(i.lastError().text())); return 1; }
            }
        }
    }
    db.commit();

    const QDate inicio(2026, 5, 1), fim(2026, 5, 31);
    double custoPlano = 0;
    Money custoRotina;
    int linhasPlano = 0, linhasRotina = 0;
    // The floor: the same statement, every column read in a plain loop as the driver gives
    // it (numbers as doubles), the calculated columns (sums of discount and surcharge,
    // yes/no texts, status and shipping texts, commission and margin) worked out on doubles.
    auto plano = [&] {
        QSqlQuery q(db);
        // Has to be set before the query is executed; the rows are then read once in order and the
        // result need not be cached for going back.
        q.setForwardOnly(true);
        if (!q.prepare(consulta())) { std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text())); std::exit(1); }
        q.addBindValue(inicio);
        q.addBindValue(fim);
        q.addBindValue(1);
        if (!q.exec()) { std::fprintf(stderr, "%s\n", qPrintable(q.lastError().text())); std::exit(1); }
        // Positions are looked up once, after the execution, not for each row. The lookup ignores
        // case, so the alias TotalCusto is found as TOTALCUSTO. A column missing from the
        // statement would give -1, which is no valid index into the row.
        const QSqlRecord r = q.record();
        const int n = r.count();
        const int iLiq = r.indexOf("TOTALLIQUIDO"), iTroca = r.indexOf("TOTALTROCA"), iCusto = r.indexOf("TOTALCUSTO"),
                  iDesc = r.indexOf("DESCONTO"), iDescItem = r.indexOf("DESCONTO_NO_ITEM"), iAcr = r.indexOf("ACRESCIMO"),
                  iAcrItem = r.indexOf("ACRESCIMO_NO_ITEM"), iCom = r.indexOf("COMISSAO"), iVal = r.indexOf("VALIDADO"),
                  iSit = r.indexOf("NFE_SITUACAO"), iExp = r.indexOf("EXPEDICAO");
        std::vector<QVariantList> linhas;
        // Cleared at each run, because the closure runs four times and the check after the rounds
        // compares a single run.
        custoPlano = 0;
        while (q.next()) {
            QVariantList l;
            l.reserve(n + 8);
            // Values are appended in the order of the record, so the positions found above also
            // index this list.
            for (int c = 0; c < n; ++c) l << q.value(c);
            const double liquido = l[iLiq].toDouble(), custo = l[iCusto].toDouble();
            // For receipt 1 the commission is 3 * 30.25 / 100 = 0.9075 and the margin 30.25 /
            // 28.50 * 100 - 100, about 6.14. A cost of zero gives margin 0 and avoids the
            // division.
            l << (l[iDesc].toDouble() + l[iDescItem].toDouble()) << (l[iAcr].toDouble() + l[iAcrItem].toDouble())
              << QVariant(l[iVal].toString().trimmed() == "S" ? QStringLiteral("Sim") : QStringLiteral("Não"))
              << QVariant(TDMClient::TextoStatusNFe(l[iSit].toString().trimmed()))
              << QVariant(TDMClient::TextoExpedicao(l[iExp].toString()))
              << l[iCom].toDouble() * liquido / 100
              << (custo == 0 ? 0.0 : (liquido + l[iTroca].toDouble()) / custo * 100 - 100);
            custoPlano += custo;
            // The rows are kept until the run ends, so the floor also pays for holding the whole
            // result.
            linhas.push_back(std::move(l));
        }
        linhasPlano = int(linhas.size());
    };
    auto rotina = [&] {
        // Company and order must match those of consulta(), or the two sides would do different
        // work.
        if (!DMClient->RelCupomRelatorio(inicio, fim, SqlFragment(" and CU.ID_EMPRESA = ?", {1}), SqlFragment(" order by 9, 1, 42"),
                                         false)) {
            std::fprintf(stderr, "RelCupomRelatorio falhou\n");
            std::exit(1);
        }
        TClientDataSet& ds = *DMClient->cdsCupomRel;
        custoRotina = Money();
        // The field is fetched once and read on each row. This walk is inside the timed part, as
        // the read loop is in the floor.
        TField& custo = ds.FieldByName("xTotalCusto");
        for (ds.First(); !ds.Eof(); ds.Next()) custoRotina += custo.AsMoney();
        linhasRotina = ds.RecordCount();
    };
    // One untimed run of each side, so that first-use costs stay out of the measured rounds.
    plano();
    rotina();
    // Rounds taken in turns, so that both sides meet the server in the same state.
    double tPlano = 1e18, tRotina = 1e18;
    for (int rodada = 0; rodada < 3; ++rodada) {
        // The smallest of three single runs is kept, which leaves out rounds slowed by other load.
        tRotina = std::min(tRotina, MelhorTempoMs(1, rotina));
        tPlano = std::min(tPlano, MelhorTempoMs(1, plano));
    }
    // Compares the results of the last run of each side. Rows repeated per region would show as
    // 40,000 and twice the cost. The unit costs end in .75 and the quantities are whole, so the
    // sum on doubles is exact and can be compared for equality.
    if (linhasPlano != kCupons || linhasRotina != kCupons || Money::fromDouble(custoPlano) != custoRotina) {
        std::fprintf(stderr, "rows %d / %d (expected %d), cost %.2f / %s\n", linhasPlano, linhasRotina, kCupons, custoPlano,
                     qPrintable(custoRotina.toPlainString()));
        return 1;
    }
    std::printf("RelCupomRelatorio, %d receipts of %d items (salesperson with two regions), total cost %s\n", kCupons, kItens,
                qPrintable(custoRotina.toPlainString()));
    std::printf("  plain query loop:   %8.1f ms\n", tPlano);
    std::printf("  RelCupomRelatorio:  %8.1f ms\n", tRotina);
    std::printf("  ratio routine / plain: %.2f (target <= 2)\n", tRotina / tPlano);
    LinhaDaRazao("routine / plain", tRotina / tPlano, 2);
    // The queries were local to their blocks and closures and are gone by now; this variable is
    // the last handle main itself holds on the connection, so it is released before the modules
    // are shut down.
    db = QSqlDatabase();  // the connection closes with the server module
    modulos.Encerra();
    SetProgramFolderForTests(QString());
    return 0;
}
