// Supplier, salesperson and sales-region routines.
#include "RegistrationsFixture.h"

#include "data/SqlParametros.h"

// Saving a salesperson also provides a default region if there is none. The routine must be
// repeatable, and the description has to fit its column even with the longest name.
TEST_F(Registrations, SavingASalespersonTwiceLeavesOneDefaultRegionCutToTheColumn)
{
    const QString nome = QStringLiteral("Maria Aparecida dos Santos Oliveira Vendedora Exte");  // the column's 50
    vendedor(6, 1, nome);
    ASSERT_TRUE(DMClient->Seleciona_Vendedor(SqlFragment(" and ID = ?", {6}), " order by ID"));
    ASSERT_TRUE(DMClient->AlterarInserirVendedor(6, 1));
    ASSERT_TRUE(DMClient->AlterarInserirVendedor(6, 1));
    // The prefix takes 27 characters and the name 50, together 77. The column holds 50, so only
    // the first 23 characters of the name remain.
    const QString esperado = (QStringLiteral("REGIAO PADRAO DO VENDEDOR: ") + nome).left(50);
    EXPECT_EQ(text("select list(DESCRICAO, ';') from VENDEDOR_REGIAO where ID_VENDEDOR = 6 and ID_EMPRESA = 1"), esperado);
    // True means that a region exists, although the method's name suggests the opposite; the
    // warning test below gets false for a salesperson without one.
    EXPECT_TRUE(DMClient->VendedorSemRegiaoIDEmpresa(6, 1));
    // Into another company: the salesperson and a region of its own there.
    empresa(2);
    ASSERT_TRUE(DMClient->AlterarInserirVendedor(6, 2));
    EXPECT_EQ(text("select NOME from VENDEDOR where ID = 6 and ID_EMPRESA = 2"), nome);
    // One region in company 1 from the two saves and one in company 2: regions are not shared
    // between companies.
    EXPECT_EQ(scalar("select count(*) from VENDEDOR_REGIAO where ID_VENDEDOR = 6").toInt(), 2);
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join('\n').toStdString();
}

// The salesperson and the default region are written in one transaction. The trigger lets the
// salesperson through and refuses only the region, and the first write must then be undone as
// well.
TEST_F(Registrations, AFailedSalespersonWriteLeavesNoRegion)
{
    empresa(2);
    vendedor(6, 1, "Rui");
    db->Exec("CREATE EXCEPTION E_RECUSA 'recusado no teste'");
    db->Exec("CREATE TRIGGER REGIAO_RECUSA FOR VENDEDOR_REGIAO BEFORE INSERT AS BEGIN EXCEPTION E_RECUSA; END");
    ASSERT_TRUE(DMClient->Seleciona_Vendedor(SqlFragment(" and ID = ?", {6})));
    EXPECT_FALSE(DMClient->AlterarInserirVendedor(6, 2));
    // The region failed, so the salesperson was not written there either.
    EXPECT_EQ(scalar("select count(*) from VENDEDOR where ID = 6 and ID_EMPRESA = 2").toInt(), 0);
    EXPECT_TRUE(dialogs->sawText("Erro SQL \"Update/Insert Vendedor\":"));
}

// Copies the salespeople of company 1 into companies 2 and 3. Names are overwritten, but a region
// that a salesperson already has in the target is kept and no default one is added beside it.
TEST_F(Registrations, CopyingEverySalespersonGivesARegionOnlyWhereThereIsNone)
{
    empresa(2);
    empresa(3);
    vendedor(1, 1, "Ana");
    vendedor(2, 1, "Bia");
    vendedor(1, 3, "Ana antiga");
    exec("INSERT INTO VENDEDOR_REGIAO (ID, ID_EMPRESA, ID_VENDEDOR, DESCRICAO) VALUES (900, 3, 1, 'Região da Ana')");
    // As with the clients, the result is the number of companies that failed.
    EXPECT_EQ(DMClient->ClonarTODOSVendedoresEmpresa(1), 0);
    for (int emp : {2, 3})
        EXPECT_EQ(text("select list(ID || ':' || NOME, ';') from (select ID, NOME from VENDEDOR where ID_EMPRESA = ? order by ID)", {emp}),
                  "0:VENDEDOR PADRAO;1:Ana;2:Bia");
    EXPECT_EQ(text("select list(DESCRICAO, ';') from (select DESCRICAO from VENDEDOR_REGIAO where ID_EMPRESA = 3 and ID_VENDEDOR = 1)"),
              "Região da Ana");
    // Company 2 had no regions, so each of its three salespeople, 0, 1 and 2, gets one.
    EXPECT_EQ(scalar("select count(*) from VENDEDOR_REGIAO where ID_EMPRESA = 2").toInt(), 3);
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join('\n').toStdString();
}

// The answer is false whenever the region is missing; bModuloLoteamento only silences the message.
TEST_F(Registrations, SalespersonWithoutRegionIsWarnedOnce)
{
    vendedor(7, 1, "Caio");
    EXPECT_FALSE(DMClient->VendedorSemRegiao(7));
    ASSERT_EQ(dialogs->shown.size(), 1u);
    EXPECT_EQ(dialogs->lastText().toStdString(), "Atenção...\nO Vendedor NÃO possui uma região cadastradas :\n"
                                                 "É necessário cadastrar para não ocorrer problemas em relatórios!");
    EXPECT_FALSE(DMClient->sdsAuxiliar->Active());
    DMClient->bModuloLoteamento = true;
    EXPECT_FALSE(DMClient->VendedorSemRegiao(7));
    // Still the one message from the first call.
    EXPECT_EQ(dialogs->shown.size(), 1u);
    // 0 is a real identifier here, that of the default salesperson, while the 0 for company 42
    // below means that nobody was found.
    EXPECT_EQ(DMClient->PegaPrimeiroID_Vendedor_Empresa(1), 0);
    EXPECT_EQ(DMClient->PegaUltimoID_Vendedor_Empresa(1), 7);
    EXPECT_EQ(DMClient->PegaUltimoID_Vendedor_Empresa(42), 0);
}

// RetornaIDCidadesRegiao gives the same municipalities twice: as text joined by commas and,
// through an optional pointer, as a list whose values can be bound. The text "0" stands for a
// region without any.
TEST_F(Registrations, RegionMunicipalitiesAsTextAndAsBoundList)
{
    exec("INSERT INTO VENDEDOR_REGIAO (ID, ID_EMPRESA, ID_VENDEDOR, DESCRICAO) VALUES (1, 1, 0, 'Centro')");
    exec("INSERT INTO VENDEDOR_REGIAO (ID, ID_EMPRESA, ID_VENDEDOR, DESCRICAO) VALUES (2, 1, 0, 'Vazia')");
    for (int m : {5, 9, 12}) {
        // UPDATE OR INSERT because a municipality with one of these numbers may already be in the
        // table.
        exec("UPDATE OR INSERT INTO MUNICIPIO (ID, NOME, NOMEACENTUADO, UF) VALUES (?, 'M', 'M', 'SP') MATCHING (ID)", {m});
        exec("INSERT INTO VENDEDOR_REGIAO_MUNICIPIO (ID_REGIAO, ID_EMPRESA, ID_VENDEDOR, ID_MUNICIPIO) VALUES (1, 1, 0, ?)", {m});
    }
    QList<int> ids;
    EXPECT_EQ(DMClient2->RetornaIDCidadesRegiao(1, 1, &ids), "5,9,12");
    EXPECT_EQ(ids, QList<int>({5, 9, 12}));
    EXPECT_EQ(DMClient2->RetornaIDCidadesRegiao(2, 1, &ids), "0");
    // The list still held 5, 9 and 12 from the call before, so the routine has to clear it and not
    // only append.
    EXPECT_TRUE(ids.isEmpty());
    EXPECT_EQ(DMClient2->RetornaIDCidadesRegiao(1, 2), "0");  // another company
    // What a report form binds.
    const SqlFragment in = SqlParametros::ListaIDs(QStringLiteral("ID"), DMClient2->RetornaIDCidadesRegiao(1, 1, &ids) == "0" ? QList<int>() : ids);
    EXPECT_EQ(DMClient->ConsultaValor("select count(*) from MUNICIPIO where " + in.sql, in.values, "Teste").toInt(), 3);
    // A municipality moves to another salesperson.
    EXPECT_TRUE(DMClient2->AlterarCidadesRegiaoVendedor(1, 1, 0, 9, 4));
    EXPECT_EQ(text("select list(ID_MUNICIPIO || ':' || ID_VENDEDOR, ';') from (select * from VENDEDOR_REGIAO_MUNICIPIO order by ID_MUNICIPIO)"),
              "5:0;9:4;12:0");
    EXPECT_TRUE(dialogs->shown.empty());
}

// True tells the caller not to save the city. The answer must also be true when the query fails,
// since nobody then knows whether another region has the city.
TEST_F(Registrations, ACityInAnotherRegionIsRefusedAlsoWhenTheCheckFails)
{
    exec("INSERT INTO VENDEDOR_REGIAO (ID, ID_EMPRESA, ID_VENDEDOR, DESCRICAO) VALUES (1, 1, 0, 'Centro')");
    exec("INSERT INTO VENDEDOR_REGIAO_MUNICIPIO (ID_REGIAO, ID_EMPRESA, ID_VENDEDOR, ID_MUNICIPIO) VALUES (1, 1, 0, 4766)");
    EXPECT_FALSE(DMClient2->CidadeJaCadastradaOutraRegiao(1, 1));
    // City 4766 is taken in company 1 only, so company 2 may still use it.
    EXPECT_FALSE(DMClient2->CidadeJaCadastradaOutraRegiao(4766, 2));
    EXPECT_TRUE(dialogs->shown.empty());
    EXPECT_TRUE(DMClient2->CidadeJaCadastradaOutraRegiao(4766, 1));
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nA Cidade ja existe para outra Região :\n(Centro)\nA Cidade não será salva!");
    // A check that cannot be made does not let the city through.
    dialogs->clear();
    // The data module's connection is closed before the table is altered, because Firebird can
    // refuse to change a table that another connection is using.
    DMServer->CloseConexao();
    db->Exec("ALTER TABLE VENDEDOR_REGIAO_MUNICIPIO DROP ID_MUNICIPIO");
    // The same question got false at the start of the test; only the failed query turns it into
    // true.
    EXPECT_TRUE(DMClient2->CidadeJaCadastradaOutraRegiao(1, 1));
    EXPECT_TRUE(dialogs->sawText("Erro SQL \"Verifica se Cidade já Cadastrada na Região do Vendedor\":"));
}

// Reads one supplier through each of the lookups and checks the columns that come from other
// tables or are worked out.
TEST_F(Registrations, SupplierLookups)
{
    exec("INSERT INTO FORNECEDOR (ID, ID_FORNECEDORTIPO, NOMEFANTASIA, RAZAOSOCIAL, CNPJ, PF_PJ, ID_RAMO_ATIVIDADE, ID_RAMO_ATUACAO, "
         "ID_PAIS, ID_PLANO_CONTA, ID_MUNICIPIO) VALUES (30, 0, 'Grupo ABC Ltda', 'ABC Comércio', '11.222.333/0001-81', 'J', 0, 0, 1, 0, 4766)");
    // "abc" finds 'Grupo ABC Ltda': the trade name is matched anywhere in the text and without
    // regard to case.
    EXPECT_TRUE(DMClient->SelecionaFornecedorFantasia("abc"));
    EXPECT_EQ(DMClient->cdsFornecedor->FieldByName("ID").AsInteger(), 30);
    EXPECT_EQ(DMClient->cdsFornecedor->FieldByName("xPF_PJ").AsString(), "P.Jurídica");
    EXPECT_FALSE(DMClient->SelecionaFornecedorFantasia("xyz"));
    EXPECT_TRUE(DMClient->SelecionaFornecedorCNPJ("11.222.333/0001-81"));
    ASSERT_TRUE(DMClient->LocalizaFornecedor(SqlFragment(" and F.ID = ?", {30})));
    EXPECT_EQ(DMClient->cdsConsFornecedor->FieldByName("NomeFornecedorTipo").AsString(), "Normal");
    EXPECT_EQ(DMClient->cdsConsFornecedor->FieldByName("Cidade").AsString(), "São Paulo");
    EXPECT_EQ(DMClient->RetornaIDPLanoContasFornecedor(30), 0);
    // Supplier 31 does not exist and gives 0, the same as supplier 30, whose plan account really
    // is 0. The result alone does not tell the two apart.
    EXPECT_EQ(DMClient->RetornaIDPLanoContasFornecedor(31), 0);
    EXPECT_TRUE(DMClient->LocalizaFornecedorTipo());
    EXPECT_TRUE(dialogs->shown.empty()) << dialogs->texts().join('\n').toStdString();
}
