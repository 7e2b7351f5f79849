// A closed quote into a sale receipt: the transfer through the quote form (its refusals, the
// receipt with a new receipt's defaults, the items' totals, numbering, all or nothing) and the
// replication into a share and a replica in series "900".
#include "tests/sales/NFCupomFixture.h"
#include "tests/support/CadastrosDeProduto.h"

#include <QLineEdit>
#include <QPushButton>

#include "sales/TransferenciaOrcamento.h"
#include "sales/uOrcamento.h"
#include "sales/ufrmReplicarNota.h"

using namespace cupom_teste;

namespace {

class TransferenciaOrcamentoTest : public NFCupomTest {
protected:
    void SetUp() override
    {
        NFCupomTest::SetUp();
        for (const QString& sql : korva::test::CadastrosDeProduto()) exec(sql);
        for (int p = 1; p <= 3; ++p) {
            exec("insert into PRODUTO (ID, ID_PRODUTOSETOR, ID_PRODUTOSUBSETOR, ID_ICMS, ID_UNIDADEMEDIDA, ID_PRODUTO_MARCA, "
                 "ID_NCM_SH, CODBAR, DESCRICAOECF, DESCRICAOLONGA, PRCOMPRA, PRCUSTO, PRVENDA, ATIVO, ID_CFOP, ID_TIPOPRODUTO, "
                 "ID_ESTACAO) values (?, 0, 1, 900, 900, 900, 900, ?, ?, ?, 5, 5, 10, 'S', '5.102', 1, 0)",
                 {p, QStringLiteral("789000%1").arg(p), QStringLiteral("PRODUTO %1").arg(p), QStringLiteral("PRODUTO %1").arg(p)});
        }
    }
    void TearDown() override
    {
        orc.reset();
        NFCupomTest::TearDown();
    }
    void quote(int id, const char* validado = "S")
    {
        exec("insert into ORCAMENTO (ID, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_ICMS, ID_VENDEDOR, ID_CFOP, ID_USUARIO, "
             "ID_ECF, DATA, HORA, VALIDADO, TOTALBRUTO, TOTALLIQUIDO, DESCONTO, VALORFINAL, ID_TRANSPORTADORA) "
             "values (?, 1, 300, 1, 1, 7, '5.102', 1, 0, ?, '10:00:00', ?, 100, 90, 10, 90, 0)",
             {id, kHoje.addDays(-2), QString::fromLatin1(validado)});
    }
    void item(int orcamento, int id, int produto, int quantidade, const char* preco, const char* taxaDesconto = "0")
    {
        exec("insert into ORCAMENTO_ITEM (ID, ID_ORCAMENTO, ID_PRODUTO, QUANTIDADE, PRECO, PRECOCUSTO, TAXADESCONTO, TAXAACRESCIMO, "
             "ICMS, ISS, IPI, PIS, COFINS) values (?, ?, ?, ?, ?, 5, ?, 0, 18, 0, 0, 0, 0)",
             {id, orcamento, produto, quantidade, QString::fromLatin1(preco), QString::fromLatin1(taxaDesconto)});
    }
    TransferenciaOrcamento::Contexto contexto()
    {
        TransferenciaOrcamento::Contexto c;
        c.idEmpresa = 1;
        c.seriePrincipal = QStringLiteral("1");
        c.idCfopItens = QStringLiteral("5.102");
        c.padroes.agora = QDateTime(kHoje, QTime(10, 20, 30));
        c.padroes.idUsuario = 1;
        return c;
    }
    TfOrcamento& abreOrc()
    {
        orc = std::make_unique<TfOrcamento>(nullptr);
        orc->SetNameMenuAction("ac_mov_orcamento");
        orc->resize(1366, 738);
        orc->show();
        QApplication::processEvents();
        return *orc;
    }
    // The quote form on quote `id`, its record page shown.
    TfOrcamento& naFicha(int id)
    {
        TfOrcamento& f = abreOrc();
        DMClient2->SelecionaOrcamentoDia(kHoje.addDays(-60), kHoje, SqlFragment(" and ID_EMPRESA = ?", {1}));
        EXPECT_TRUE(DMClient2->cdsOrcamento->Locate("ID", id));
        f.MostraPaginaCadastro();
        QApplication::processEvents();
        return f;
    }
    std::unique_ptr<TfOrcamento> orc;
};

TEST_F(TransferenciaOrcamentoTest, AClosedQuoteBecomesAnOpenReceiptOnce)
{
    // A quote made 40 days ago and sold today.
    quote(10);
    exec("update ORCAMENTO set DATA = ? where ID = 10", {kHoje.addDays(-40)});
    item(10, 1, 1, 4, "10.00", "10");
    item(10, 2, 2, 1, "2.50");
    const int sequencia = count("SEQUENCIAL_NFE");
    TfOrcamento& f = naFicha(10);
    dialogs->clear();
    f.ac_transferir_para_vendaExecute();
    const int idCupom = value("select ID_CUPOM_TRANSFERIDO from ORCAMENTO where ID = 10").toInt();
    ASSERT_GT(idCupom, 0);
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Transferência para o Cupom de Venda Nº %1 , efetuado com sucesso.").arg(idCupom)});

    // A receipt as the receipt form makes one: listed, editable, deletable.
    const QString cab = QStringLiteral(" from CUPOMFISCAL where IDCUPOM = %1 and ID_EMPRESA = 1").arg(idCupom);
    EXPECT_EQ(value("select VALIDADO" + cab).toString().trimmed(), "N");
    EXPECT_EQ(value("select NFE_SITUACAO" + cab).toString().trimmed(), "E");
    EXPECT_EQ(value("select PDV_CANCELADO" + cab).toString().trimmed(), "N");
    EXPECT_EQ(value("select TIPO_OPERACAO" + cab).toString().trimmed(), "C");
    EXPECT_EQ(value("select ID_PDV" + cab).toInt(), 1);
    EXPECT_EQ(value("select TIPO_FRETE" + cab).toInt(), 9);
    EXPECT_EQ(value("select ID_ORCAMENTO_TRANSFERIDO" + cab).toInt(), 10);
    // The sale is dated when it is made, not when it was quoted.
    EXPECT_EQ(value("select DATA" + cab).toDate(), kHoje);
    EXPECT_EQ(value("select HORA" + cab).toTime(), QTime(10, 20, 30));
    // No fiscal number is spent on a sale not issued (the receipt form takes none either at this
    // setting): it gets one when its document is issued.
    EXPECT_TRUE(value("select NUMERO" + cab).toString().trimmed().isEmpty());
    EXPECT_EQ(count("SEQUENCIAL_NFE"), sequencia);
    // What its items give: 4 x 10.00 + 2.50 gross, 4.00 off the first item, 10.00 off the
    // whole quote (not the quote's stored 90.00, which its items never came to).
    EXPECT_EQ(Money::parse(value("select TOTALLIQUIDO" + cab).toString()), Money::parse("28.50"));
    // 4 x 10.00 at 10 %: 4.00 off, 36.00 the line.
    const QString it = QStringLiteral(" from CUPOMITEM where IDCUPOM = %1 and ID = 1").arg(idCupom);
    EXPECT_EQ(Money::parse(value("select VALORDESCONTO" + it).toString()), Money(4));
    EXPECT_EQ(Money::parse(value("select VALORTOTAL" + it).toString()), Money(36));
    EXPECT_EQ(value("select ID_CFOP" + it).toString().trimmed(), "5.102");
    EXPECT_EQ(count(QStringLiteral("CUPOMITEM where IDCUPOM = %1").arg(idCupom)), 2);

    // The receipt form's search lists it among today's.
    ASSERT_TRUE(DMClient->RelCupom(kHoje, kHoje, SqlFragment(" and CU.ID_EMPRESA = ?", {1}), true));
    EXPECT_TRUE(DMClient->cdsCupomRel->Locate("IDCUPOM", idCupom));

    // Once only.
    dialogs->clear();
    f.ac_transferir_para_vendaExecute();
    EXPECT_EQ(mensagens(), QStringList{QStringLiteral("Atenção... Orçamento já foi transferido para o Cupom Nº %1").arg(idCupom)});
    EXPECT_EQ(count("CUPOMFISCAL where ID_ORCAMENTO_TRANSFERIDO = 10"), 1);
}

// The quote made before the sale CFOP was set in the local settings; set then, with the quote
// form still open: the transfer takes it for the receipt and its items, and the receipt names
// its quote.
TEST_F(TransferenciaOrcamentoTest, TheTransferTakesTheSaleCfopSetWhileTheFormWasOpenAndNamesTheQuote)
{
    ini("[CupomVenda]\nID_ICMS=1\n");
    quote(12);
    exec("update ORCAMENTO set ID_CFOP = '' where ID = 12");
    item(12, 1, 1, 2, "10.00");
    TfOrcamento& f = naFicha(12);
    ini("[CupomVenda]\nID_ICMS=1\nID_CFOP=5.102\n");
    dialogs->clear();
    f.ac_transferir_para_venda->trigger();
    const int idCupom = value("select ID_CUPOM_TRANSFERIDO from ORCAMENTO where ID = 12").toInt();
    ASSERT_GT(idCupom, 0) << mensagens().join('|').toStdString();
    const QString cab = QStringLiteral(" from CUPOMFISCAL where IDCUPOM = %1").arg(idCupom);
    EXPECT_EQ(value("select ID_CFOP" + cab).toString().trimmed(), "5.102");
    EXPECT_EQ(value("select NUM_ORCAMENTO" + cab).toInt(), 12);
    EXPECT_EQ(value(QStringLiteral("select ID_CFOP from CUPOMITEM where IDCUPOM = %1").arg(idCupom)).toString().trimmed(), "5.102");

    // A quote with a CFOP of its own: the sale and its items keep it, whatever the settings say.
    quote(13);
    exec("update ORCAMENTO set ID_CFOP = '6.102' where ID = 13");
    item(13, 1, 1, 2, "10.00");
    const int outro = TransferenciaOrcamento::Transfere(DMServer->Conexao(), contexto(), 13);
    EXPECT_EQ(value(QStringLiteral("select ID_CFOP from CUPOMFISCAL where IDCUPOM = %1").arg(outro)).toString().trimmed(), "6.102");
    EXPECT_EQ(value(QStringLiteral("select ID_CFOP from CUPOMITEM where IDCUPOM = %1").arg(outro)).toString().trimmed(), "6.102");
}

// The receipt's items carry their product's CST and NCM, as items typed into a receipt do, so
// the fiscal document issued from it has them; a product without CST leaves the item's empty.
TEST_F(TransferenciaOrcamentoTest, TheReceiptsItemsTakeTheirProductsCstAndNcm)
{
    exec("insert into PRODUTO_NCM_SH (ID, NCM_SH, DESCRICAO) values (901, '9503.00.99', 'Brinquedos')");
    exec("update PRODUTO set CST = '060', ID_NCM_SH = 901 where ID = 1");
    exec("update PRODUTO set CST = '102' where ID = 2");
    exec("update PRODUTO set CST = null where ID = 3");
    quote(30);
    item(30, 1, 1, 4, "10.00");
    item(30, 2, 2, 1, "2.50");
    item(30, 3, 3, 1, "1.00");
    quote(31);
    item(31, 1, 1, 4, "10.00");
    const auto fiscais = [&](int idCupom) {
        QStringList l;
        QSqlQuery q(DMServer->Conexao());
        q.prepare("select ID, CST, NCM from CUPOMITEM where IDCUPOM = ? order by ID");
        q.addBindValue(idCupom);
        q.exec();
        while (q.next())
            l << QStringLiteral("%1:%2:%3").arg(q.value(0).toInt()).arg(q.value(1).toString().trimmed(), q.value(2).toString().trimmed());
        return l;
    };
    const int idCupom = TransferenciaOrcamento::Transfere(DMServer->Conexao(), contexto(), 30);
    EXPECT_EQ(fiscais(idCupom), (QStringList{"1:060:95030099", "2:102:95059000", "3::95059000"}));
    const auto r = TransferenciaOrcamento::Replica(DMServer->Conexao(), contexto(), 31, Money(50));
    EXPECT_EQ(fiscais(r.idCupom), QStringList{"1:060:95030099"});
    EXPECT_EQ(fiscais(r.idReplica), QStringList{"2:060:95030099"});
}

TEST_F(TransferenciaOrcamentoTest, RefusalsNumbersAndAFailureThatLeavesNothing)
{
    // An open quote and the list page are refused by the form.
    quote(11, "N");
    TfOrcamento& f = naFicha(11);
    dialogs->clear();
    f.ac_transferir_para_vendaExecute();
    EXPECT_EQ(mensagens(), QStringList{"Atenção... Orçamento deve ser validado para fazer a transferência."});
    f.MostraPaginaConsulta();
    dialogs->clear();
    f.ac_transferir_para_vendaExecute();
    EXPECT_EQ(mensagens(), QStringList{"Atenção... É necessário ir para aba de Cadastro do Orçamento."});

    // Two quotes one after the other, where a new receipt takes its number at once: two
    // numbers of the main series.
    quote(12);
    item(12, 1, 1, 1, "10.00");
    quote(13);
    item(13, 1, 1, 1, "10.00");
    TransferenciaOrcamento::Contexto comNumero = contexto();
    comNumero.numeroJa = true;
    const int a = TransferenciaOrcamento::Transfere(DMServer->Conexao(), comNumero, 12);
    const int b = TransferenciaOrcamento::Transfere(DMServer->Conexao(), comNumero, 13);
    EXPECT_EQ(value("select NUMERO from CUPOMFISCAL where IDCUPOM = ?", {a}).toString().size(), 8);
    EXPECT_EQ(value("select SERIE from CUPOMFISCAL where IDCUPOM = ?", {a}).toString().trimmed(), "1");
    EXPECT_NE(value("select NUMERO from CUPOMFISCAL where IDCUPOM = ?", {a}).toString(),
              value("select NUMERO from CUPOMFISCAL where IDCUPOM = ?", {b}).toString());

    // The quote's link fails: neither receipt nor link stays.
    quote(14);
    item(14, 1, 1, 1, "10.00");
    exec("create exception E_TESTE_ORC 'falha de teste'");
    exec("create trigger TR_TESTE_ORC for ORCAMENTO active before update position 0 as begin exception E_TESTE_ORC; end");
    const int antes = count("CUPOMFISCAL");
    EXPECT_THROW(TransferenciaOrcamento::Transfere(DMServer->Conexao(), contexto(), 14), EKorva);
    EXPECT_EQ(count("CUPOMFISCAL"), antes);
    EXPECT_EQ(count("CUPOMITEM where IDCUPOM not in (select IDCUPOM from CUPOMFISCAL)"), 0);
    EXPECT_EQ(value("select coalesce(ID_CUPOM_TRANSFERIDO, 0) from ORCAMENTO where ID = 14").toInt(), 0);
}

TEST_F(TransferenciaOrcamentoTest, WithoutARegisteredCfopTheTransferIsRefusedAndWritesNothing)
{
    // A new installation of the buffet edition: no sale CFOP in the local settings, so the quote
    // was made with none either; an unknown code is refused the same way.
    const int antes = count("CUPOMFISCAL");
    int id = 20;
    for (const char* cfop : {"", "9.999"}) {
        quote(++id);
        item(id, id * 10, 1, 1, "1250.00");
        exec("update ORCAMENTO set ID_CFOP = ? where ID = ?", {QString::fromLatin1(cfop), id});
        TransferenciaOrcamento::Contexto c = contexto();
        c.idCfopItens = QString::fromLatin1(cfop);
        try {
            TransferenciaOrcamento::Transfere(DMServer->Conexao(), c, id);
            ADD_FAILURE() << "transferred with CFOP '" << cfop << "'";
        } catch (const TransferenciaOrcamento::ERecusa& e) {
            EXPECT_EQ(e.message(), QStringLiteral("Atenção... Informe o CFOP praticado no Cupom de Venda nas Configurações Locais "
                                                  "(página \"Cupom Venda\") para fazer a transferência.\n"
                                                  "Defina em Configurações > Parâmetros Locais."));
        }
        EXPECT_EQ(count("CUPOMFISCAL"), antes);
        EXPECT_EQ(value("select coalesce(ID_CUPOM_TRANSFERIDO, 0) from ORCAMENTO where ID = ?", {id}).toInt(), 0);
    }
}

// The receipt's header is what its items come to, as the receipt sums them (gross before the
// items' discounts and surcharges, their sums apart, the net after the quote's own discount or
// surcharge), and nothing is received on it yet, whatever the quote held.
TEST_F(TransferenciaOrcamentoTest, TheReceiptsTotalsAreItsItemsAndNothingIsReceived)
{
    struct Caso {
        const char* nome;
        std::vector<std::tuple<int, const char*, const char*, const char*>> itens;  // quantity, price, discount %, surcharge %
        const char *desconto, *acrescimo;
        const char *bruto, *descontoItens, *acrescimoItens, *liquido;
        const char* brutoOrcamento;  // the quote's own gross: its items after their discounts and surcharges
    };
    const std::vector<Caso> casos = {
        // 4 x 10.00 at 10 % off (36.00) and 1 x 2.50; 3.85 off the whole: 34.65.
        {"desconto", {{4, "10.00", "10", "0"}, {1, "2.50", "0", "0"}}, "3.85", "0", "42.50", "4.00", "0.00", "34.65", "38.50"},
        // 3 x 10.00 with 10.00 off typed, stored as 33.33 %: 9.999 off, 10.00 in the header.
        {"terço", {{3, "10.00", "33.33", "0"}}, "0", "0", "30.00", "10.00", "0.00", "20.00", "20.00"},
        // 2 x 7.35 at 10 % more (1.47) and 1 x 1.99; 0.50 more on the whole: 18.66.
        {"acréscimo", {{2, "7.35", "0", "10"}, {1, "1.99", "0", "0"}}, "0", "0.50", "16.69", "0.00", "1.47", "18.66", "18.16"},
    };
    int id = 30;
    for (const Caso& c : casos) {
        ++id;
        quote(id);
        // The quote's header as the quote form stores it (net = gross - discount + surcharge); the
        // transfer works the receipt's figures out of the items whatever it holds.
        exec("update ORCAMENTO set TOTALBRUTO = ?, DESCONTO = ?, ACRESCIMO = ?, VALORRECEBIDO = 50, TROCO = 5 where ID = ?",
             {QString::fromLatin1(c.brutoOrcamento), QString::fromLatin1(c.desconto), QString::fromLatin1(c.acrescimo), id});
        exec("update ORCAMENTO set TOTALLIQUIDO = TOTALBRUTO - DESCONTO + ACRESCIMO where ID = ?", {id});
        int n = 0;
        for (const auto& [q, preco, td, ta] : c.itens) {
            ++n;
            item(id, n, n, q, preco, td);
            exec("update ORCAMENTO_ITEM set TAXAACRESCIMO = ? where ID_ORCAMENTO = ? and ID = ?", {QString::fromLatin1(ta), id, n});
        }
        const int idCupom = TransferenciaOrcamento::Transfere(DMServer->Conexao(), contexto(), id);
        const auto v = [&](const char* col) {
            return Money::parse(value(QStringLiteral("select coalesce(%1, 0) from CUPOMFISCAL where IDCUPOM = ?").arg(col), {idCupom}).toString());
        };
        EXPECT_EQ(v("TOTALBRUTO"), Money::parse(c.bruto)) << c.nome;
        EXPECT_EQ(v("DESCONTO_NO_ITEM"), Money::parse(c.descontoItens)) << c.nome;
        EXPECT_EQ(v("ACRESCIMO_NO_ITEM"), Money::parse(c.acrescimoItens)) << c.nome;
        EXPECT_EQ(v("TOTALLIQUIDO"), Money::parse(c.liquido)) << c.nome;
        EXPECT_EQ(v("VALORRECEBIDO"), Money()) << c.nome;
        EXPECT_EQ(v("TROCO"), Money()) << c.nome;
    }
}

TEST_F(TransferenciaOrcamentoTest, ReplicationSplitsTheQuantitiesRoundingUp)
{
    quote(20);
    item(20, 1, 1, 10, "10.00");
    item(20, 2, 2, 1, "5.00");
    item(20, 3, 3, 3, "2.00");
    for (const char* p : {"0", "101"}) {
        EXPECT_THROW(TransferenciaOrcamento::Replica(DMServer->Conexao(), contexto(), 20, Money::parse(p)), TransferenciaOrcamento::ERecusa)
            << p;
    }
    EXPECT_EQ(count("CUPOMFISCAL"), 0);

    const auto r = TransferenciaOrcamento::Replica(DMServer->Conexao(), contexto(), 20, Money(50));
    EXPECT_NE(r.idCupom, r.idReplica);
    // Both receipts are dated when they are made; the quote was two days before.
    for (int id : {r.idCupom, r.idReplica})
        EXPECT_EQ(value("select DATA from CUPOMFISCAL where IDCUPOM = ?", {id}).toDate(), kHoje) << id;
    EXPECT_EQ(value("select ID_CUPOM_TRANSFERIDO from ORCAMENTO where ID = 20").toInt(), r.idCupom);
    const auto quantidades = [&](int id) {
        QStringList l;
        QSqlQuery q(DMServer->Conexao());
        q.prepare("select ID, QUANTIDADE from CUPOMITEM where IDCUPOM = ? order by ID");
        q.addBindValue(id);
        q.exec();
        while (q.next()) l << QStringLiteral("%1:%2").arg(q.value(0).toInt()).arg(Money::parse(q.value(1).toString()).toPlainString());
        return l;
    };
    EXPECT_EQ(quantidades(r.idCupom), (QStringList{"1:5", "2:1", "3:2"}));
    EXPECT_EQ(quantidades(r.idReplica), (QStringList{"4:5", "6:1"}));
    EXPECT_EQ(value("select SERIE from CUPOMFISCAL where IDCUPOM = ?", {r.idReplica}).toString().trimmed(), "900");
    EXPECT_EQ(value("select SERIE from CUPOMFISCAL where IDCUPOM = ?", {r.idCupom}).toString().trimmed(), "1");
    // The share's gross: 10 x 5 + 5 x 1 + 2 x 2; the replica's, what it holds: 10 x 5 + 2 x 1
    // (not the quote's stored 100.00 less the share, which its items never came to).
    EXPECT_EQ(Money::parse(value("select TOTALBRUTO from CUPOMFISCAL where IDCUPOM = ?", {r.idCupom}).toString()), Money(59));
    EXPECT_EQ(Money::parse(value("select TOTALBRUTO from CUPOMFISCAL where IDCUPOM = ?", {r.idReplica}).toString()), Money(52));
    EXPECT_EQ(value("select NFE_SITUACAO from CUPOMFISCAL where IDCUPOM = ?", {r.idReplica}).toString().trimmed(), "E");

    // Through the dialog: an empty percentage is refused.
    quote(21);
    TfrmReplicarNota d(nullptr, 21);
    dialogs->clear();
    d.editPercentual->setText("0,00");
    d.SpeedButton1->click();
    EXPECT_EQ(mensagens(), QStringList{"Preencher o percentual de replicação!"});
}

// The share and the replica each carry the totals their items give, and together they come to
// what the quote is worth: 10 x 10.00 at 10 % off, 1 x 5.00 and 3 x 2.00, 4.00 off the whole
// (97.00), split at 50 %.
TEST_F(TransferenciaOrcamentoTest, TheReplicatedReceiptsTotalsAreTheirItemsAndAddUpToTheQuote)
{
    quote(25);
    exec("update ORCAMENTO set TOTALBRUTO = 101, DESCONTO = 4, TOTALLIQUIDO = 97, VALORRECEBIDO = 100, TROCO = 3 where ID = 25");
    item(25, 1, 1, 10, "10.00", "10");
    item(25, 2, 2, 1, "5.00");
    item(25, 3, 3, 3, "2.00");
    const auto r = TransferenciaOrcamento::Replica(DMServer->Conexao(), contexto(), 25, Money(50));
    const auto v = [&](int id, const char* col) {
        return Money::parse(value(QStringLiteral("select coalesce(%1, 0) from CUPOMFISCAL where IDCUPOM = ?").arg(col), {id}).toString());
    };
    const auto itens = [&](int id) {
        return Money::parse(value("select sum(QUANTIDADE * PRECO - VALORDESCONTO + VALORACRESCIMO) from CUPOMITEM where IDCUPOM = ?", {id})
                                .toString());
    };
    // The share: 5 x 10.00 with 2.50 off, 5.00, 2 x 2.00; 2.00 off the whole: 54.50.
    EXPECT_EQ(v(r.idCupom, "TOTALBRUTO"), Money(59));
    EXPECT_EQ(v(r.idCupom, "DESCONTO_NO_ITEM"), Money::parse("2.50"));
    EXPECT_EQ(v(r.idCupom, "TOTALLIQUIDO"), Money::parse("54.50"));
    // The replica: 5 x 10.00 with 7.50 off, 1 x 2.00; 2.00 off the whole: 42.50.
    EXPECT_EQ(v(r.idReplica, "TOTALBRUTO"), Money(52));
    EXPECT_EQ(v(r.idReplica, "DESCONTO_NO_ITEM"), Money::parse("7.50"));
    EXPECT_EQ(v(r.idReplica, "TOTALLIQUIDO"), Money::parse("42.50"));
    for (int id : {r.idCupom, r.idReplica}) {
        EXPECT_EQ(v(id, "TOTALLIQUIDO"), itens(id) - v(id, "DESCONTO") + v(id, "ACRESCIMO")) << id;
        EXPECT_EQ(v(id, "VALORRECEBIDO"), Money()) << id;
        EXPECT_EQ(v(id, "TROCO"), Money()) << id;
    }
    EXPECT_EQ(v(r.idCupom, "TOTALLIQUIDO") + v(r.idReplica, "TOTALLIQUIDO"), Money(97));
}

}  // namespace
