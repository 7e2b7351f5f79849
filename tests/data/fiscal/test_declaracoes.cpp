// Import declarations, referenced documents, triangular operations, the selections the NF-e
// filling reads and the invoice report selections with their calculated fields.
#include "data/ConfiguracoesGerais.h"
#include "tests/data/fiscal/FiscalFixture.h"
#include "tests/support/DocumentosDeTeste.h"

namespace {

// The tests write rows through the helpers inherited from FiscalTest, call one selection of
// DMClient or DMClient2, then read that module's dataset back as text, so the expected results are
// plain strings.
class Declaracoes : public FiscalTest {
protected:
    // Gives a column of the current row as trimmed text. A column the dataset lacks yields "<sem
    // NAME>", so a wrong name shows up as a readable mismatch instead of a null pointer.
    QString texto(TClientDataSet& ds, const char* campo)
    {
        TField* f = ds.FindField(campo);
        if (!f) return QString("<sem %1>").arg(campo);
        // Amounts with two places, whatever the column's scale.
        if (f->DataType() == TFieldType::ftBCD && !f->IsNull()) return f->AsMoney().toSqlText(2);
        // Null amounts end up here too, which keeps a missing value (empty text) apart from a real
        // zero ("0.00").
        return f->AsString().trimmed();
    }
    // A client of company 1 in the municipality.
    void cliente(int id, const QString& nome, const QString& razao, int municipio, const QString& uf, const QString& cnpj,
                 const QString& rg = QString())
    {
        // The same municipality fills all three address columns, and the company is fixed at 1. A
        // test that needs a client elsewhere has to change ID_EMPRESA afterwards.
        exec("insert into CLIENTE (ID, ID_EMPRESA, ID_CLIENTETIPO, ID_VENDEDOR, NOME, RAZAO, ID_MUNICIPIO, ID_MUNICIPIO_COBR, "
             "ID_MUNICIPIO_COMERC, UF, CNPJ, RG, PF_PJ, DTNASCIMENTO, ATIVO, ID_GRAU_ESCOLAR, ID_FORMACAO, ID_OCUPACAO, ID_PAIS, "
             "ID_DESCONTO_VIP) values (?, 1, 0, 0, ?, ?, ?, ?, ?, ?, ?, ?, 'J', '2000-01-01', 'S', 0, 0, 0, 1, 0)",
             {id, nome, razao, municipio, municipio, municipio, uf, cnpj, rg});
    }
    // The report dataset's rows as "ID:campo" for one calculated field.
    QStringList linhas(TClientDataSet& ds, const char* campo)
    {
        // Walks the dataset from its first row and leaves the cursor at the end, so a caller that
        // wants to read a particular row afterwards must position it again.
        QStringList l;
        for (ds.First(); !ds.Eof(); ds.Next()) l << texto(ds, "ID") + ":" + texto(ds, campo);
        return l;
    }
};

TEST_F(Declaracoes, DeclarationsAndAdditionsOfANote)
{
    produto(1);
    nota(5, 1);
    // Both notes have an item number 1 with a declaration, so item numbers alone do not tell the
    // declarations apart; the note number has to.
    nota(6, 1, "000000002");
    itemNota(5, 1, 1, "1", "10");
    itemNota(6, 1, 1, "1", "10");
    exec("insert into NOTAFISCAL_ITEM_DI (ID, ID_NOTAFISCAL_ITEM, ID_NOTAFISCAL, ID_PRODUTO, NUM_DI) values (30, 1, 5, 1, 'A')");
    exec("insert into NOTAFISCAL_ITEM_DI (ID, ID_NOTAFISCAL_ITEM, ID_NOTAFISCAL, ID_PRODUTO, NUM_DI) values (31, 1, 6, 1, 'B')");
    // Addition 12 is written before 11, so the expected order 11, 12 cannot come from the order of
    // insertion.
    for (int id : {12, 11})
        exec("insert into NF_ITEM_DI_ADICAO (ID, ID_DI, NUM_ADICAO) values (?, 30, ?)", {id, id - 10});
    ASSERT_TRUE(DMClient->SelecionaNotaFiscal_Item_DI(5));
    EXPECT_EQ(DMClient->cdsNotaFiscal_Item_DI->RecordCount(), 1);
    EXPECT_EQ(texto(*DMClient->cdsNotaFiscal_Item_DI, "lookProduto"), "PRODUTO 1");
    EXPECT_EQ(DMClient->cdsNotaFiscal_Item_DI->FieldByName("lookProduto").DisplayLabel(), "Item da Nota");
    // The argument here is the declaration's ID (30), not the note's.
    ASSERT_TRUE(DMClient->SelecionaNF_Item_DI_Adicao_ID(30));
    QStringList ids;
    for (DMClient->cdsNF_Item_DI_Adicao->First(); !DMClient->cdsNF_Item_DI_Adicao->Eof(); DMClient->cdsNF_Item_DI_Adicao->Next())
        ids << texto(*DMClient->cdsNF_Item_DI_Adicao, "ID");
    EXPECT_EQ(ids, QStringList({"11", "12"}));
    // The highest ID spans all notes: 31 belongs to note 6, although note 5 is the one selected
    // above.
    EXPECT_EQ(DMClient->SelecionaMaxID_DI(), 31);
    // Finding no additions returns false without a message; the next check confirms that no dialog
    // has appeared so far.
    EXPECT_FALSE(DMClient->SelecionaNF_Item_DI_Adicao_ID(99));
    EXPECT_TRUE(dialogs->shown.empty());

    // A failing selection leaves the dataset's controls enabled.
    db->Exec("ALTER TABLE NF_ITEM_DI_ADICAO ADD QUEBRA INTEGER COMPUTED BY (1 / 0)");
    // The same call that found two additions above now meets the division by zero in the added
    // column. It returns false as an empty selection does, but this time a dialog tells the SQL
    // error.
    EXPECT_FALSE(DMClient->SelecionaNF_Item_DI_Adicao_ID(30));
    EXPECT_TRUE(dialogs->sawText("Erro SQL \"Nota Fsical DI Adicao\":"));
    EXPECT_FALSE(DMClient->cdsNF_Item_DI_Adicao->ControlsDisabled());
}

TEST_F(Declaracoes, AReferencedNoteGivesItsKeyDigitAndYearMonth)
{
    nota(5, 1);
    nota(6, 1, "000000077", "002");
    // The key's 43 digits and its check digit are stored in separate columns. The selection joins
    // them with a hyphen, hence the "-4" at the end of the expected key.
    exec("update NOTAFISCAL set DATA_EMISSAO = '2018-03-05', CHAVE_ACESSO = '3518031122233300018155002000000077100000077', "
         "DIGITO_CHAVE_ACESSO = '4', MODELO_NF = 55 where ID = 6");
    // For a referenced note the state and CNPJ come from its supplier; the receipt further down
    // takes them from its client.
    exec("update FORNECEDOR set CNPJ = '11.222.333/0001-81', UF = 'SP' where ID = ?", {kFornecedor});
    exec("insert into NOTAFISCAL_REFERENCIADA (ID_NOTA, ID_NOTA_REF, ID_EMPRESA) values (5, 6, 1)");
    ASSERT_TRUE(DMClient2->SelecionaNotasFiscaisRefPorID(5, 1));
    TClientDataSet& r = *DMClient2->cdsConsNotaFiscal_Ref;
    EXPECT_EQ(r.RecordCount(), 1);
    // Two digits of the year, then two of the month: 2018-03-05 gives 1803.
    EXPECT_EQ(texto(r, "MESANO"), "1803");
    EXPECT_EQ(texto(r, "CHAVE_ACESSO"), "3518031122233300018155002000000077100000077-4");
    EXPECT_EQ(texto(r, "UF") + "|" + texto(r, "CNPJ") + "|" + texto(r, "NUMERO") + "|" + texto(r, "SERIE") + "|"
                  + texto(r, "MODELO_NF"),
              "SP|11.222.333/0001-81|000000077|002|55");
    EXPECT_FALSE(DMClient2->SelecionaNotasFiscaisRefPorID(5, 2));  // another company's link
    // This variant also names the referenced note: note 5, referenced note 6, company 1.
    ASSERT_TRUE(DMClient2->SelecionaNotasFiscaisRef(5, 6, 1));

    // A referenced receipt: model 1, the client's state and CNPJ, the receipt's date.
    cliente(40, "CLIENTE", "CLIENTE", kMunicipio, "RJ", "99.888.777/0001-66");
    cupom(8, 1);
    cupom(9, 1, "000000009", "001");
    exec("update CUPOMFISCAL set ID_CLIENTE = 40, DATA = '2019-11-30', CHAVE_ACESSO = 'K', DIGITO_CHAVE_ACESSO = '7' "
         "where IDCUPOM = 9");
    exec("insert into CUPOMFISCAL_REFERENCIADO (ID_CUPOM, ID_CUPOM_REF, ID_EMPRESA) values (8, 9, 1)");
    ASSERT_TRUE(DMClient2->SelecionaCupomFiscaisRefPorID(8, 1));
    TClientDataSet& c = *DMClient2->cdsConsCupomFiscal_Ref;
    EXPECT_EQ(texto(c, "CHAVE_ACESSO") + "|" + texto(c, "MODELO_NF") + "|" + texto(c, "UF") + "|" + texto(c, "CNPJ") + "|"
                  + texto(c, "MESANO"),
              "K-7|1|RJ|99.888.777/0001-66|1911");
}

TEST_F(Declaracoes, TheReportsCalculatedFields)
{
    exec("update CONFIGURACOES_GERAIS set CFOPDEVOLUCAO = '1.202' where ID_EMPRESA = 1");
    // The settings are selected after the update so that DMClient holds 1.202 as the return CFOP
    // before the report's fields are calculated from it.
    DMClient->SelecionaConfig_Gerais_Empresa(1);
    nota(5, 1);
    nota(6, 1, "000000002");
    nota(7, 1, "000000003");
    nota(8, 1, "000000004");
    // Notes 5 and 6 share the return CFOP and the products total and differ in direction, so the
    // direction decides whether the row reads as an exchange.
    exec("update NOTAFISCAL set ID_CFOP = '1.202', VALOR_TOTAL_PRODUTOS = 80, STATUS_NOTA = 'E' where ID = 5");
    exec("update NOTAFISCAL set ID_CFOP = '1.202', VALOR_TOTAL_PRODUTOS = 80, TIPO_OPERACAO = 'S' where ID = 6");
    // The additions are 1 + 2 + 3.5 + 0.25 = 6.75. PIS and COFINS are filled in to show they stay
    // out of the sum; with them it would be 10.40.
    exec("update NOTAFISCAL set STATUS_NOTA = 'C', VALOR_ICMS_ST = 1, VALOR_IPI = 2, VALOR_FRETE = 3.5, "
         "OUTRAS_DESPESAS_ACESSORIAS = 0.25, VALOR_PIS = 0.65, VALOR_COFINS = 3 where ID = 7");
    // This date puts note 8 outside the May 2026 period, so it appears just in the reports run
    // without dates.
    exec("update NOTAFISCAL set DATA_EMISSAO = '2020-01-01' where ID = 8");
    ASSERT_TRUE(DMClient->RelNotaFiscal(QDate(2026, 5, 1), QDate(2026, 5, 31), SqlFragment(), "E", true))
        << dialogs->texts().join('|').toStdString();
    TClientDataSet& r = *DMClient->cdsNotaFiscalRel;
    // Note 6 is missing because it is outgoing and note 8 because of its date. Note 7 is incoming
    // without the return CFOP, so it stays a plain entry.
    EXPECT_EQ(linhas(r, "xTipo_Operacao"), QStringList({"5:Troca", "7:Entrada"}));
    // A note that is no exchange has an empty exchange total, not 0.00.
    EXPECT_EQ(linhas(r, "xTotalTrocas"), QStringList({"5:80.00", "7:"}));
    EXPECT_EQ(linhas(r, "xStatus_Nota"), QStringList({"5:Edição", "7:"}));
    EXPECT_EQ(linhas(r, "xTotalAcrescimo"), QStringList({"5:0.00", "7:6.75"}));
    // Only the number of rows is checked here, not the user names themselves.
    EXPECT_EQ(linhas(r, "NomeUsuario").size(), 2);
    EXPECT_EQ(r.FieldByName("xStatus_Nota").DisplayLabel(), "Status N.F.");

    // An outgoing note with the return CFOP is a sale.
    ASSERT_TRUE(DMClient->RelNotaFiscal(QDate(2026, 5, 1), QDate(2026, 5, 31), SqlFragment(), "S", true));
    EXPECT_EQ(linhas(r, "xTipo_Operacao"), QStringList({"6:Saida"}));
    // Without the dates every incoming note, with the caller's condition.
    ASSERT_TRUE(DMClient->RelNotaFiscal(QDate(2026, 5, 1), QDate(2026, 5, 31), SqlFragment(" and N.ID <> ?", {7}), "E", false));
    // With the last argument false the dates passed are ignored, so note 8 of 2020 is back. The
    // fragment brings its own value for the placeholder and must use the query's alias N.
    EXPECT_EQ(linhas(r, "ID"), QStringList({"5:5", "8:8"}));

    // The summarised report: tax-authority states.
    exec("update NOTAFISCAL set NFE_SITUACAO = 'D' where ID = 5");
    exec("update NOTAFISCAL set NFE_SITUACAO = 'A' where ID = 7");
    exec("update NOTAFISCAL set NFE_SITUACAO = 'I' where ID = 8");
    ASSERT_TRUE(DMClient->RelNotaFiscal_Resumido(QDate(), QDate(), SqlFragment(), "E", false));
    TClientDataSet& s = *DMClient->cdsNotaFiscalRel_Resumido;
    EXPECT_EQ(linhas(s, "xNFe_Situacao"), QStringList({"5:Em digitação", "7:Autorizada", "8:Integra txt"}));
    // Note 5 reads "Entrada" here although the detailed report calls it "Troca": the summarised
    // report does not single out exchanges, so its exchange totals are empty too.
    EXPECT_EQ(linhas(s, "xTipo_Operacao"), QStringList({"5:Entrada", "7:Entrada", "8:Entrada"}));
    EXPECT_EQ(linhas(s, "xTotalTrocas"), QStringList({"5:", "7:", "8:"}));
}

TEST_F(Declaracoes, TriangularReportsKeepOnlyNotesWithATriangularRow)
{
    nota(5, 1);
    nota(6, 1, "000000002");
    cupom(8, 1);
    // Just note 6 is linked to receipt 8, so note 5 must drop out of both triangular reports. The
    // row's ID is left to the database.
    exec("insert into NOTAFISCAL_TRIANGULO (ID_NOTAFISCAL, ID_EMPRESA, ID_CUPOMFISCAL) values (6, 1, 8)");
    ASSERT_TRUE(DMClient->RelNotaFiscalTrianguloCLienteEnviou(QDate(), QDate(), SqlFragment(), "E", false))
        << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(linhas(*DMClient->cdsNotaFiscalRel, "NUMERO"), QStringList({"6:000000002"}));
    // This report fills the same dataset as the one before, replacing its rows.
    ASSERT_TRUE(DMClient->RelNotaFiscalTrianguloEstoque(QDate(), QDate(), SqlFragment(), "E", false));
    EXPECT_EQ(DMClient->cdsNotaFiscalRel->RecordCount(), 1);

    ASSERT_TRUE(DMClient2->SelecionaConsNotasFiscalTriangulo(8, 1));
    TClientDataSet& t = *DMClient2->cdsConsNF_Triangulo;
    EXPECT_EQ(texto(t, "ID_NOTAFISCAL") + "|" + texto(t, "NUMERO") + "|" + texto(t, "SERIE"), "6|000000002|001");
    // The generated ID is read back from the selection because the single-row lookup below needs
    // it together with the receipt and the company.
    const int id = t.FieldByName("ID").AsInteger();
    EXPECT_TRUE(DMClient2->SelecionaNotasFiscalTriangulo(id, 8, 1));
    EXPECT_FALSE(DMClient2->SelecionaNotasFiscalTriangulo(id, 8, 2));
}

TEST_F(Declaracoes, EveryItemIsSelectedForTheNFeEvenWithoutDifalUnitOrCFOPRow)
{
    produto(1);
    produto(2);
    exec("update UNIDADEMEDIDA set UN_MED_ABREVIATURA = 'UN' where ID = 900");
    exec("update PRODUTO set ID_UNIDADEMEDIDA = null where ID = 2");  // no unit
    cupom(8, 1);
    itemCupom(8, 1, 1, 1, "1", "10");
    itemCupom(8, 1, 2, 2, "2", "5");
    // Item 1 alone gets a DIFAL row. Item 2 has neither that nor a unit, so a query that required
    // either of them would lose it.
    exec("insert into CUPOMITEM_DIFAL (ID, IDCUPOMITEM, IDCUPOM, ID_EMPRESA, ID_PRODUTO, ALIQUOTA_FCP, VALOR_ICMS_DEST) "
         "values (1, 1, 8, 1, 1, 2, 1.5)");
    // The table name is accepted in lower case as well, and the condition refers to the items by
    // the alias I.
    ASSERT_TRUE(DMClient->Selecionar_Cupom_NotaFiscal_Dest_NFe("cupomitem", SqlFragment(" and I.IDCUPOM = ? and I.ID_EMPRESA = ?", {8, 1})))
        << dialogs->texts().join('|').toStdString();
    TClientDataSet& ds = *DMClient->sdsItem_Produto_NFe;
    ASSERT_EQ(ds.RecordCount(), 2);
    ds.First();
    EXPECT_EQ(texto(ds, "Sequencia") + "|" + texto(ds, "ALIQUOTA_FCP") + "|" + texto(ds, "CFOP_Item") + "|"
                  + texto(ds, "UN_MED_ABREVIATURA") + "|" + texto(ds, "NCM_SH"),
              "1|2.00|5.102|UN|0101.21.00");
    ds.Next();
    // Item 2 shows empty text for the missing rate and the missing unit, while its own unit price
    // of 5.00 is still there.
    EXPECT_EQ(texto(ds, "Sequencia") + "|" + texto(ds, "ALIQUOTA_FCP") + "|" + texto(ds, "Valor_Unitario") + "|"
                  + texto(ds, "UN_MED_ABREVIATURA"),
              "2||5.00|");
    EXPECT_TRUE(ds.FieldByName("VALOR_ICMS_DEST").IsNull());

    // Invoice items: an item whose CFOP row is missing is there too.
    nota(5, 1);
    itemNota(5, 1, 1, "1", "10");
    itemNota(5, 2, 2, "1", "10");
    // No CFOP row exists for 9.999. CFOP_Item comes out empty even though the item stores that
    // code, so the field reflects the CFOP table and not the item's column.
    exec("update NOTAFISCAL_ITEM set ID_CFOP = '9.999' where ID_NOTAFISCAL = 5 and ID = 2");
    ASSERT_TRUE(DMClient->Selecionar_Cupom_NotaFiscal_Dest_NFe("NOTAFISCAL_ITEM", SqlFragment(" and I.ID_NOTAFISCAL = ?", {5})));
    ASSERT_EQ(ds.RecordCount(), 2);
    ds.First();
    EXPECT_EQ(texto(ds, "CFOP_Item"), "1.101");
    ds.Next();
    EXPECT_EQ(texto(ds, "CFOP_Item"), "");
}

TEST_F(Declaracoes, AnItemWithTwoDifalRowsIsSelectedOnce)
{
    produto(1);
    cupom(8, 1);
    itemCupom(8, 1, 1, 1, "1", "10");
    itemCupom(8, 1, 2, 1, "1", "10");
    // Both rows belong to item 1 and carry their own ID as the rate, 1 and 2. A plain join would
    // list item 1 twice; the expected result has it once, with 2.00.
    for (int id : {1, 2})
        exec("insert into CUPOMITEM_DIFAL (ID, IDCUPOMITEM, IDCUPOM, ID_EMPRESA, ID_PRODUTO, ALIQUOTA_FCP) values (?, 1, 8, 1, 1, ?)",
             {id, id});
    nota(5, 1);
    itemNota(5, 1, 1, "1", "10");
    itemNota(5, 2, 1, "1", "10");
    for (int id : {1, 2})
        exec("insert into NOTAFISCAL_ITEM_DIFAL (ID, IDNOTAITEM, IDNOTA, ID_PRODUTO, ALIQUOTA_FCP) values (?, 1, 5, 1, ?)", {id, id});
    // One expectation serves both item tables. Receipt items are narrowed by receipt and company,
    // invoice items by the note alone.
    struct Caso {
        const char* tabela;
        SqlFragment onde;
    } casos[] = {{"CUPOMITEM", SqlFragment(" and I.IDCUPOM = ? and I.ID_EMPRESA = ?", {8, 1})},
                 {"NOTAFISCAL_ITEM", SqlFragment(" and I.ID_NOTAFISCAL = ?", {5})}};
    for (const Caso& c : casos) {
        ASSERT_TRUE(DMClient->Selecionar_Cupom_NotaFiscal_Dest_NFe(c.tabela, c.onde)) << dialogs->texts().join('|').toStdString();
        TClientDataSet& ds = *DMClient->sdsItem_Produto_NFe;
        QStringList itens;
        for (ds.First(); !ds.Eof(); ds.Next())
            itens << texto(ds, "Sequencia") + ":" + texto(ds, "ALIQUOTA_FCP");
        // The last DIFAL row written is the item's.
        EXPECT_EQ(itens, QStringList({"1:2.00", "2:"})) << c.tabela;
    }
}

TEST_F(Declaracoes, TheRecipientIsTheClientOfTheCurrentCompany)
{
    // The same client number in two companies.
    cliente(40, "OUTRA", "OUTRA LTDA", kMunicipio, "SP", "");
    // The helper always inserts into company 1, so the first client is moved to company 2 before
    // the second takes the same number in company 1.
    exec("update CLIENTE set ID_EMPRESA = 2 where ID = 40");
    cliente(40, "CLI", "CLI LTDA", kMunicipio, "SP", "");
    TClientDataSet& ds = *DMClient->sdsClienteFornecedor_Dest_NFe;
    for (const auto& [empresa, razao] : {std::pair{1, "CLI LTDA"}, std::pair{2, "OUTRA LTDA"}}) {
        // The condition names just the client number; the company comes from this field of the
        // data module, which must be set before the selection.
        DMClient->idEmpresa_DM = empresa;
        ASSERT_TRUE(DMClient->Selecionar_ClienteFonrecedor_Dest_NFe("CLIENTE", SqlFragment(" and D.ID = ?", {40})))
            << dialogs->texts().join('|').toStdString();
        EXPECT_EQ(ds.RecordCount(), 1) << empresa;
        EXPECT_EQ(texto(ds, "RazaoSocial"), razao) << empresa;
    }
    // The current company is state held by the data module, so it goes back to 1 once the loop has
    // finished.
    DMClient->idEmpresa_DM = 1;
}

TEST_F(Declaracoes, TheRecipientComesFromTheNamedTable)
{
    cliente(40, "CLI", "CLI LTDA", kMunicipio, "SP", "", "12345");
    // This column supplies the city code expected below as CodigoCidade.
    exec("update MUNICIPIO set CD_PREVIDENCIA = 3550308 where ID = ?", {kMunicipio});
    exec("update FORNECEDOR set INSMUNICIPAL = 'IM9', CNPJ = '11.222.333/0001-81' where ID = ?", {kFornecedor});
    ASSERT_TRUE(DMClient->Selecionar_ClienteFonrecedor_Dest_NFe("cliente", SqlFragment(" and D.ID = ?", {40})))
        << dialogs->texts().join('|').toStdString();
    TClientDataSet& ds = *DMClient->sdsClienteFornecedor_Dest_NFe;
    // For a client the identity document is the RG and the municipal registration is "0".
    EXPECT_EQ(texto(ds, "NomeFantasia") + "|" + texto(ds, "RazaoSocial") + "|" + texto(ds, "IM") + "|"
                  + texto(ds, "Doc_Identidade") + "|" + texto(ds, "CodigoCidade") + "|" + texto(ds, "Cidade"),
              "CLI|CLI LTDA|0|12345|3550308|São Paulo");
    ASSERT_TRUE(DMClient->Selecionar_ClienteFonrecedor_Dest_NFe("FORNECEDOR", SqlFragment(" and D.ID = ?", {kFornecedor})));
    // For a supplier the same fields come from other columns: the registration from INSMUNICIPAL
    // and the identity document from the CNPJ.
    EXPECT_EQ(texto(ds, "NomeFantasia") + "|" + texto(ds, "IM") + "|" + texto(ds, "Doc_Identidade"),
              "FORNEC|IM9|11.222.333/0001-81");
}

TEST_F(Declaracoes, NFeCandidatesOfAPeriodTakeOnlyNameColumns)
{
    cliente(40, "CLI", "CLI LTDA", kMunicipio, "SP", "");
    cupom(8, 1, "000000020", "001");
    exec("update CUPOMFISCAL set ID_CLIENTE = 40, VALIDADO = 'S', TIPO_OPERACAO = 'C', DATA = '2026-05-20', TOTALBRUTO = 10, "
         "DESCONTO = 1, TOTALLIQUIDO = 9 where IDCUPOM = 8");
    db->Exec(korva::test::TotaisDoDocumento(korva::test::Documento::Cupom, {8}));
    nota(5, 1, "000000010");
    exec("update NOTAFISCAL set TIPO_OPERACAO = 'S', STATUS_NOTA = 'V', DATA_EMISSAO = '2026-05-21' where ID = 5");
    nota(6, 1, "000000011");  // incoming: not a candidate
    // The last two arguments are the columns that supply "nome": RAZAO for the receipt's client,
    // NOMEFANTASIA for the note's supplier.
    ASSERT_TRUE(DMClient2->SelecionarLotesNFe(QDate(2026, 5, 1), QDate(2026, 5, 31), SqlFragment(), SqlFragment(), "RAZAO",
                                              "NOMEFANTASIA"))
        << dialogs->texts().join('|').toStdString();
    TClientDataSet& ds = *DMClient2->cdsLotesNFe;
    QStringList l;
    for (ds.First(); !ds.Eof(); ds.Next()) l << texto(ds, "NUMERO") + ":" + texto(ds, "nome") + ":" + texto(ds, "Tipo");
    // Notes and receipts share one list. The note comes first although its date, 21 May, is later
    // than the receipt's, so the order is not by date.
    EXPECT_EQ(l, QStringList({"000000010:FORNEC:Nota Saída", "000000020:CLI LTDA:Venda Cliente"}));

    // Clears the earlier messages so that the check below can match only what the refused call
    // shows.
    dialogs->clear();
    // A column name cannot be passed as a bound value, so it becomes part of the SQL text.
    // Anything that is not a permitted name must be refused with a message, as this one is.
    EXPECT_FALSE(DMClient2->SelecionarLotesNFe(QDate(2026, 5, 1), QDate(2026, 5, 31), SqlFragment(), SqlFragment(),
                                               "NOME from CLIENTE --", "NOMEFANTASIA"));
    EXPECT_TRUE(dialogs->sawText("Campo não permitido")) << dialogs->texts().join('|').toStdString();
}

TEST_F(Declaracoes, PaymentsOfTheNotesByPaymentType)
{
    nota(5, 1);
    nota(6, 1, "000000002");
    // Note 6 falls outside the period, so its payment of 100 counts only when the dates are not
    // applied.
    exec("update NOTAFISCAL set DATA_EMISSAO = '2020-01-01' where ID = 6");
    exec("insert into TIPOPAGAMENTO (ID, DESCRICAO) values (900, 'BOLETO')");
    exec("insert into NOTAFISCALPAGAMENTO (ID_NOTAFISCAL, ID_TIPOPAGAMENTO, VALOR) values (5, 900, 10.5)");
    exec("insert into NOTAFISCALPAGAMENTO (ID_NOTAFISCAL, ID_TIPOPAGAMENTO, VALOR) values (5, 900, 4)");
    exec("insert into NOTAFISCALPAGAMENTO (ID_NOTAFISCAL, ID_TIPOPAGAMENTO, VALOR) values (6, 900, 100)");
    ASSERT_TRUE(DMClient->SelecionaNotaPagamentosPeriodo(QDate(2026, 5, 1), QDate(2026, 5, 31), SqlFragment(), true));
    // The two payments of note 5 are added into one row for their type: 10.50 + 4.00 = 14.50.
    EXPECT_EQ(texto(*DMClient->sds_Con_2Camadas, "DESCRICAO") + ":" + texto(*DMClient->sds_Con_2Camadas, "ValorPagto"),
              "BOLETO:14.50");
    ASSERT_TRUE(DMClient->SelecionaNotaPagamentosPeriodo(QDate(2026, 5, 1), QDate(2026, 5, 31), SqlFragment(), false));
    // Without the dates note 6 joins in: 14.50 + 100.00 = 114.50.
    EXPECT_EQ(texto(*DMClient->sds_Con_2Camadas, "ValorPagto"), "114.50");
}

}  // namespace
