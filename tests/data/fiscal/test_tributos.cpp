// Tax-burden estimates, the tax-burden table (local and reference), correction letters,
// NCM codes and the interstate rates' calculated fields.
#include "tests/data/fiscal/FiscalFixture.h"

#include <QTcpServer>

#include "data/ReferenceDatabase.h"
#include "platform/IniFile.h"
#include "tests/support/MariaDbServer.h"

namespace {

// Checks the tax-burden estimates of receipts and invoices, the local and reference tax-burden
// tables, NCM codes, correction letters and the interstate rates' texts through the data modules.
// The helpers here write the chain an estimate follows, from item to product to NCM row to
// tax-burden row, on top of the rows the base fixture supplies. Tests then call a module method
// and compare its output arguments, its dataset or the stored row. Most also check that no dialog
// was shown, since a wrong message would otherwise pass unseen. The reference database tests first
// write its connection settings to the connection file, because the searches take no connection
// arguments.
class Tributos : public FiscalTest {
protected:
    // The imported and municipal rates are fixed at 0, so the tests expect zero for both sums.
    // `ex` sets rows of one ID apart.
    void ibpt(int id, const char* versao, const char* federal, const char* estadual, int ex = 0)
    {
        exec("insert into FISCO_IBPT (ID, EX, TABELA, NACIONAL_FEDERAL, IMPORTADO_FEDERAL, ESTADUAL, MUNICIPAL, VERSAO) "
             "values (?, ?, 0, ?, 0, ?, 0, ?)",
             {id, ex, federal, estadual, versao});
    }
    // A null `idIbpt` leaves the NCM row without a tax-burden row, which breaks the chain for its
    // products.
    void ncm(int id, const char* codigo, QVariant idIbpt)
    {
        exec("insert into PRODUTO_NCM_SH (ID, NCM_SH, DESCRICAO, ID_FISCO_IBPT) values (?, ?, 'NCM', ?)", {id, codigo, idIbpt});
    }
    // Items of 100.00 and 50.00 in a receipt (company 1) and in a note; `outraVersao` puts the
    // second under a table row of another version. Rows of the same NCM but another
    // exception number must not count twice.
    void documentos(bool outraVersao)
    {
        ibpt(1012100, "17.1.A", "10", "5");
        // Same ID as the row above but exception 1, with rates of 99. A join on the ID alone would
        // add 99.00 for the first item and show at once in the sums.
        ibpt(1012100, "17.1.A", "99", "99", 1);
        ibpt(1012900, "18.2.B", "10", "5");
        ncm(901, "0101.21.00", 1012100);
        // Either way the second item is taxed at 10 and 5, so only the version reported may differ
        // between the two cases.
        ncm(902, "0101.29.00", outraVersao ? 1012900 : 1012100);
        ncm(903, "9999.99.99", QVariant());
        produto(1, 901);
        produto(2, 902);
        produto(3, 903);
        cupom(1, 1);
        // 2 x 50 = 100.00 for the first item and 1 x 50 = 50.00 for the second.
        itemCupom(1, 1, 1, 1, "2", "50");
        itemCupom(1, 1, 2, 2, "1", "50");
        itemCupom(1, 1, 3, 3, "1", "1000");   // no tax-burden row: left out
        cupom(1, 2);
        // If the receipt were looked up by number alone, this item would add 500.00 to the federal
        // sum.
        itemCupom(1, 2, 1, 1, "1", "5000");   // another company's receipt of the same number
        nota(7, 1);
        // The note reaches the same totals with other quantities, 4 x 25 = 100.00 and 2 x 25 =
        // 50.00, so both calculations share their expected values.
        itemNota(7, 1, 1, "4", "25");
        itemNota(7, 2, 2, "2", "25");
        itemNota(7, 3, 3, "1", "1000");
    }
};

struct CasoIBPT {
    bool cupom;
    bool outraVersao;
};

// Tributos already brings the googletest fixture, so only the parameter interface is added to it.
class EstimativaIBPT : public Tributos, public ::testing::WithParamInterface<CasoIBPT> {};

TEST_P(EstimativaIBPT, EveryItemWithATableRowCountsWhateverItsVersion)
{
    const CasoIBPT c = GetParam();
    documentos(c.outraVersao);
    Money federal, importado, estadual, municipal;
    QString versao;
    const bool ok = c.cupom ? DMClient->CalculaIBPT_Cupom(1, federal, importado, estadual, municipal, versao)
                            : DMClient->CalculaIBPT_NotaFiscal(7, federal, importado, estadual, municipal, versao);
    ASSERT_TRUE(ok);
    // 10% of 100.00 plus 10% of 50.00 is 15.00, and at 5% the state sum is 5.00 + 2.50 = 7.50. The
    // item of 1000.00 without a table row would have raised both.
    EXPECT_EQ(federal, Money::parse("15.00"));
    EXPECT_EQ(estadual, Money::parse("7.50"));
    EXPECT_EQ(importado, Money());
    EXPECT_EQ(municipal, Money());
    // With two versions among the items a single one is reported, here 18.2.B, while the items of
    // both still count in the sums.
    EXPECT_EQ(versao, c.outraVersao ? "18.2.B" : "17.1.A");
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join('|').toStdString();
}

INSTANTIATE_TEST_SUITE_P(Casos, EstimativaIBPT,
                         ::testing::Values(CasoIBPT{true, false}, CasoIBPT{true, true}, CasoIBPT{false, false},
                                           CasoIBPT{false, true}),
                         [](const auto& info) {
                             // Gives each case a readable name, such as ReceiptTwoVersions, in
                             // place of its index.
                             return std::string(info.param.cupom ? "Receipt" : "Invoice")
                                    + (info.param.outraVersao ? "TwoVersions" : "OneVersion");
                         });

TEST_F(Tributos, TheReceiptRoundsEachSumAndTheInvoiceKeepsIt)
{
    // 13.45% of 10.33 is 1.389385, a value with more decimals than either result keeps.
    ibpt(1012100, "17.1.A", "13.45", "0");
    ncm(901, "0101.21.00", 1012100);
    produto(1, 901);
    cupom(1, 1);
    itemCupom(1, 1, 1, 1, "1", "10.33");
    itemCupom(1, 1, 2, 1, "1", "10.33");
    nota(7, 1);
    itemNota(7, 1, 1, "1", "10.33");
    itemNota(7, 2, 1, "1", "10.33");
    Money federal, importado, estadual, municipal;
    QString versao;
    ASSERT_TRUE(DMClient->CalculaIBPT_Cupom(1, federal, importado, estadual, municipal, versao));
    // The two items add up to 2.77877, which is 2.78 in cents.
    EXPECT_EQ(federal, Money::parse("2.78"));  // 2 x 1.389385
    ASSERT_TRUE(DMClient->CalculaIBPT_NotaFiscal(7, federal, importado, estadual, municipal, versao));
    // The same 2.77877 keeps four decimals on the invoice, so the two documents differ by 0.0012
    // for identical items.
    EXPECT_EQ(federal, Money::parse("2.7788"));
}

TEST_F(Tributos, ItemsWithoutTheChainGiveNoEstimate)
{
    ncm(903, "9999.99.99", QVariant());
    produto(3, 903);
    // NCM row 900 comes from the base fixture. The update below points it at a tax-burden ID that
    // has no row, which must count the same as no link at all.
    produto(4, 900);  // an NCM row whose table row does not exist
    exec("update PRODUTO_NCM_SH set ID_FISCO_IBPT = 55555555 where ID = 900");
    cupom(1, 1);
    itemCupom(1, 1, 1, 3, "1", "100");
    itemCupom(1, 1, 2, 4, "1", "100");
    nota(7, 1);
    itemNota(7, 1, 3, "1", "100");
    // Values other than zero, so that the zeros checked below prove the call clears its outputs
    // even when it returns false.
    Money federal = Money(1), importado = Money(1), estadual = Money(1), municipal = Money(1);
    QString versao = "x";
    EXPECT_FALSE(DMClient->CalculaIBPT_Cupom(1, federal, importado, estadual, municipal, versao));
    EXPECT_EQ(federal, Money());
    EXPECT_EQ(importado, Money());
    EXPECT_EQ(estadual, Money());
    EXPECT_EQ(municipal, Money());
    EXPECT_EQ(versao, "");
    // Set again because the receipt's call has just emptied it; otherwise the invoice's call could
    // leave it alone and still pass.
    versao = "x";
    EXPECT_FALSE(DMClient->CalculaIBPT_NotaFiscal(7, federal, importado, estadual, municipal, versao));
    EXPECT_EQ(versao, "");
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join('|').toStdString();
}

TEST_F(Tributos, ATaxBurdenRowIsLinkedToTheNcmRowsOfItsCode)
{
    // Gives two NCM rows the code 0101.21.00, this one and the fixture's 900, while 903 has
    // another code and must stay unlinked.
    ncm(902, "0101.21.00", QVariant());
    ncm(903, "0101.29.00", QVariant());
    // The ID is a number and so lacks the leading zero of 01012100; it has to be read as eight
    // digits to match the code 0101.21.00.
    ASSERT_TRUE(DMClient->Insert_IBPT_Local(1012100, 0, 0, Money::parse("13.45"), Money::parse("15.45"), Money::parse("10"),
                                            Money::parse("12"), Money::parse("3.45"), Money(), QString(300, QChar('d')),
                                            "17.1.A", "ABC123"));
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(count("PRODUTO_NCM_SH where ID_FISCO_IBPT = 1012100"), 2);  // 900 and 902 carry 0101.21.00
    EXPECT_EQ(count("PRODUTO_NCM_SH where ID = 903 and ID_FISCO_IBPT is null"), 1);
    ASSERT_TRUE(DMClient->SelecionaFiscoIBPT(SqlFragment(" and ID = ?", {1012100})));
    // The description was passed with 300 characters and is stored cut to 250, rather than the
    // insert being refused for its length.
    EXPECT_EQ(DMClient->cdsFisco_IBPT->FieldByName("DESCRICAO").AsString().size(), 250);
    EXPECT_EQ(DMClient->cdsFisco_IBPT->FieldByName("NACIONAL_FEDERAL").AsMoney(), Money(10));
    // The call is given no date, so this one is filled in on the way to the stored row.
    EXPECT_EQ(DMClient->cdsFisco_IBPT->FieldByName("DATA_ALT").AsDate(), QDate(2026, 5, 25));
    // The same row again: the insert is refused with its message, the link still made.
    EXPECT_FALSE(DMClient->Insert_IBPT_Local(1012100, 0, 0, Money(), Money(), Money(), Money(), Money(), Money(), "x", "1", "2"));
    EXPECT_TRUE(dialogs->sawText("Erro SQL \"INSERT LOCAL IBPT\":"));
}

TEST_F(Tributos, NcmCodes)
{
    // The result is the ID of the NCM row, and 0 means that no row has the code.
    EXPECT_EQ(DMClient->SelecionaNcmProdutoPorDescNCM("0101.21.00"), 900);
    EXPECT_EQ(DMClient->SelecionaNcmProdutoPorDescNCM("0000.00.01"), 0);
    // Absent before the insert and found after it, so the row read below is the one InserirNovoNCM
    // wrote.
    EXPECT_FALSE(DMClient->SelecionaNcmProdutoPorNcm("9503.00.10"));
    ASSERT_TRUE(DMClient->InserirNovoNCM("9503.00.10"));
    ASSERT_TRUE(DMClient->SelecionaNcmProdutoPorNcm("9503.00.10"));
    EXPECT_EQ(DMClient->sdsProduto_ncm_sh->FieldByName("DESCRICAO").AsString(),
              "NOVO NCM CADASTRADO ATRAVÉS DO XML DA NF-E. FAVOR VERIFICAR!");
    // Gives the code of the NCM row, not its description, and an empty text when the ID does not
    // exist.
    EXPECT_EQ(DMClient->Pega_NCM_Descricao(900), "0101.21.00");
    EXPECT_EQ(DMClient->Pega_NCM_Descricao(123456), "");
    // Eight digits are grouped as four, two and two.
    EXPECT_EQ(TDMClient::MascaraNCM("01012100"), "0101.21.00");
    // A database error reaches the caller.
    db->Exec("ALTER TABLE PRODUTO_NCM_SH ADD CONSTRAINT CK_NCM_RECUSADO CHECK (NCM_SH <> '9503.00.20')");
    // The constraint refuses just this code, which makes the insert fail in the database. The
    // error must arrive as an exception, with no dialog shown for it.
    EXPECT_THROW(DMClient->InserirNovoNCM("9503.00.20"), EDatabaseError);
    EXPECT_TRUE(dialogs->shown.empty());
}

TEST_F(Tributos, CorrectionLettersAreNumberedFromTheHighest)
{
    nota(7, 1);
    // Without letters the highest number is 0, so adding one to the result gives the first letter
    // number 1.
    EXPECT_EQ(DMClient->SelecionaMaxCartaCorrecaoNotaNFe(7, 1), 0);
    EXPECT_FALSE(DMClient->SelecionaCartaCorrecaoNotaNFe(7, 1));
    exec("insert into NOTAFISCAL_CCE (ID_NOTA, ID_EMPRESA, NUMERO, CARTA_CORRECAO) values (7, 1, 1, 'primeira')");
    exec("insert into NOTAFISCAL_CCE (ID_NOTA, ID_EMPRESA, NUMERO, CARTA_CORRECAO) values (7, 1, 2, 'segunda')");
    // Two letters are stored, and the result is the highest number used, not the next one free.
    EXPECT_EQ(DMClient->SelecionaMaxCartaCorrecaoNotaNFe(7, 1), 2);
    ASSERT_TRUE(DMClient->SelecionaCartaCorrecaoNotaNFe(7, 1));
    EXPECT_EQ(DMClient->cdsNotaFiscalCCE->RecordCount(), 2);
    EXPECT_EQ(DMClient->cdsNotaFiscalCCE->FieldByName("NUMERO").DisplayLabel(), "Número CC-e");
    cupom(3, 1);
    // Receipts have their own letters: the two written for the note do not count here.
    EXPECT_EQ(DMClient->SelecionaMaxCartaCorrecaoNFe(3, 1), 0);
    ASSERT_TRUE(DMClient->CartadeCorrecaoNFESaida(7, "segunda"));
    // The call for a note needs only its ID, while the receipt below is checked by number and
    // company, because receipt numbers repeat between companies.
    EXPECT_EQ(scalar("select CARTA_CORRECAO from NOTAFISCAL where ID = 7").toString(), "segunda");
    ASSERT_TRUE(DMClient->CartadeCorrecaoNFE(3, "do cupom"));
    EXPECT_EQ(scalar("select CARTA_CORRECAO from CUPOMFISCAL where IDCUPOM = 3 and ID_EMPRESA = 1").toString(), "do cupom");
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join('|').toStdString();
}

TEST_F(Tributos, InterstateRatesShowTheirTexts)
{
    exec("insert into TRIB_UF_ORI_DES (ID_UF_ORIGEM, ID_UF_DESTINO, ID_NCM_SH, ALIQUOTA_INTERNA, ALIQUOTA_INTERESTADUAL, "
         "MVA_IVA, MVA_IVA_AJUSTADO, TIPO_PESSOA, OPERCAO) values (35, 33, 900, 18, 12, 40, 52.5, 'J', 'E')");
    // The dataset is closed before its command text changes, then opened again so that the rows
    // and their calculated fields come from the new query.
    DMClient2->cdsTrib_UF_ORI_DES->Close();
    DMClient2->cdsTrib_UF_ORI_DES->SetCommandText("select * from TRIB_UF_ORI_DES");
    DMClient2->cdsTrib_UF_ORI_DES->Open();
    TClientDataSet& ds = *DMClient2->cdsTrib_UF_ORI_DES;
    ASSERT_EQ(ds.RecordCount(), 1);
    // The table holds only the codes: 'J' is shown as "Jurídica" and 'E' as "Entrada".
    EXPECT_EQ(ds.FieldByName("xPessoa").AsString(), "Jurídica");
    EXPECT_EQ(ds.FieldByName("xOperacao").AsString(), "Entrada");
    EXPECT_EQ(ds.FieldByName("xUFOrigem").AsString(), DMClient->Retorna_UF_do_Codigo(35));
    // Two empty texts would also be equal in the comparison above, so the state's text is checked
    // to be there at all.
    EXPECT_FALSE(ds.FieldByName("xUFOrigem").AsString().isEmpty());
    // The row stores the NCM's ID, 900, and the calculated field shows the code of that row.
    EXPECT_EQ(ds.FieldByName("xNCM").AsString(), "0101.21.00");
    EXPECT_EQ(ds.FieldByName("xMVA_IVA_Ajustado").AsMoney(), Money::parse("52.5"));
    EXPECT_EQ(ds.FieldByName("xAliqIntra").DisplayLabel(), "Alíquota Intraestadual");
}

// ---------------------------------------------------------------- the reference database

int portaFechada()
{
    // Listening on port 0 makes the system pick a free port. The socket is closed on return, so a
    // connection to that number is refused rather than reaching some other service.
    QTcpServer s;
    s.listen(QHostAddress::LocalHost, 0);
    return s.serverPort();  // nobody listens there once `s` is gone
}

// Adds the connection settings to the fixture, so that each test decides whether the reference
// searches reach a server.
class TributosReferencia : public Tributos {
protected:
    // Call this before the first search of a test: the settings reach the module through the
    // connection file, not through an argument.
    void usaReferencia(const TReferenceConnectionParams& p)
    {
        TIniFile ini(TDMServer::ConnectionFilePath());
        ini.WriteString("KORVAMYSQL", "hostname", p.host);
        ini.WriteString("KORVAMYSQL", "port", QString::number(p.port));
        ini.WriteString("KORVAMYSQL", "database", p.database);
        ini.WriteString("KORVAMYSQL", "user_name", p.user);
        ini.WriteString("KORVAMYSQL", "password", p.password);
        ini.WriteString("KORVAMYSQL", "ssl_ca", p.autoridade);
        ini.WriteString("KORVAMYSQL", "timeout", QString::number(p.timeoutSeconds));
    }
};

TEST_F(TributosReferencia, AnUnreachableReferenceDatabaseGivesFalseSilently)
{
    TReferenceConnectionParams p;
    p.host = "127.0.0.1";
    p.port = portaFechada();
    p.password = "x";
    // A short limit, so the test does not hang if the connection attempt is not refused at once.
    p.timeoutSeconds = 2;
    usaReferencia(p);
    EXPECT_FALSE(DMClient->Pesquisa_WebKorva_IBPT(SqlFragment(" and ID = ?", {1012100})));
    // Filled beforehand so that the checks below show the failed call resetting the version and
    // the count.
    QString versao = "v", chave = "c";
    int qtd = 9;
    EXPECT_FALSE(DMClient->Pesquisa_WebKorva_IBPT_Estatistica(SqlFragment(), versao, chave, qtd));
    EXPECT_EQ(versao, "");
    EXPECT_EQ(qtd, 0);
    EXPECT_FALSE(DMClient->Pesquisa_WebKorva_NCM(SqlFragment()));
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join('|').toStdString();
}

TEST_F(TributosReferencia, TheReferenceTableIsListed)
{
    if (!MariaDbServer::Installed()) GTEST_SKIP() << "mariadbd is not installed";
    QString why;
    // An absent server program skips the test, but an installed one that does not start makes it
    // fail, with the reason in `why`.
    MariaDbServer* server = MariaDbServer::Shared(&why);
    ASSERT_NE(server, nullptr) << why.toStdString();
    // Each table is dropped before it is created, so rows left on the shared server by an earlier
    // use cannot change the counts.
    server->Exec({"DROP TABLE IF EXISTS FISCO_IBPT",
                  "CREATE TABLE FISCO_IBPT (ID INTEGER NOT NULL, EX INTEGER NOT NULL, TABELA INTEGER NOT NULL, DESCRICAO TEXT, "
                  "ALIQ_NACIONAL DECIMAL(15,2), ALIQ_IMPORTADO DECIMAL(15,2), NACIONAL_FEDERAL DECIMAL(15,2), "
                  "IMPORTADO_FEDERAL DECIMAL(15,2), ESTADUAL DECIMAL(15,2), MUNICIPAL DECIMAL(15,2), VERSAO VARCHAR(15), "
                  "CHAVE VARCHAR(15), DATA_ALT DATE, PRIMARY KEY (ID, EX, TABELA))",
                  "INSERT INTO FISCO_IBPT VALUES (1012100, 0, 0, 'Cavalos', 13.45, 15.45, 10, 12, 3.45, 0, '17.1.A', 'K1', '2017-01-01')",
                  "INSERT INTO FISCO_IBPT VALUES (1012900, 0, 0, 'Outros', 13.45, 15.45, 10, 12, 3.45, 0, '17.1.A', 'K1', '2017-01-01')",
                  "DROP TABLE IF EXISTS PRODUTO_NCM_SH",
                  "CREATE TABLE PRODUTO_NCM_SH (ID INTEGER NOT NULL PRIMARY KEY, NCM_SH VARCHAR(10), DESCRICAO VARCHAR(250))",
                  "INSERT INTO PRODUTO_NCM_SH VALUES (1, '0101.21.00', 'Cavalos')"});
    usaReferencia(server->Params());

    // The condition is added to the search with its value bound, and leaves one of the two rows.
    ASSERT_TRUE(DMClient->Pesquisa_WebKorva_IBPT(SqlFragment(" and ID = ?", {1012900})));
    TClientDataSet& ds = *DMClient->cdsFisco_IBPT_KORVA_Web;
    ASSERT_EQ(ds.RecordCount(), 1);
    EXPECT_EQ(ds.FieldByName("DESCRICAO").AsString(), "Outros");
    EXPECT_EQ(ds.FieldByName("NACIONAL_FEDERAL").AsMoney(), Money(10));
    // Without a condition both rows are listed, in the same dataset `ds` already refers to.
    ASSERT_TRUE(DMClient->Pesquisa_WebKorva_IBPT());
    EXPECT_EQ(ds.RecordCount(), 2);
    // An empty result also returns false, so a caller cannot tell it from an unreachable server by
    // the return value alone.
    EXPECT_FALSE(DMClient->Pesquisa_WebKorva_IBPT(SqlFragment(" and ID = ?", {1})));

    QString versao, chave;
    int qtd = 0;
    // The statistics come back through the arguments: the version, its key and the number of rows
    // that meet the condition, here both.
    ASSERT_TRUE(DMClient->Pesquisa_WebKorva_IBPT_Estatistica(SqlFragment(" and VERSAO = ?", {"17.1.A"}), versao, chave, qtd));
    EXPECT_EQ(versao, "17.1.A");
    EXPECT_EQ(chave, "K1");
    EXPECT_EQ(qtd, 2);
    ASSERT_TRUE(DMClient->Pesquisa_WebKorva_NCM(SqlFragment(" and NCM_SH = ?", {"0101.21.00"})));
    // This search leaves its row in the auxiliary dataset and not in the one used for the
    // tax-burden rows.
    EXPECT_EQ(DMClient->sdsAuxiliarMySql->FieldByName("DESCRICAO").AsString(), "Cavalos");
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join('|').toStdString();
}

}  // namespace
