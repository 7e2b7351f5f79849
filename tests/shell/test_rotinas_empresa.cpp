// The company, municipality, state, carrier and billing-place routines of the client
// data modules, on a small fixture.
#include "tests/shell/UsersFixture.h"

#include "platform/ClientDataSet.h"
#include "tests/support/MariaDbServer.h"

namespace {

// Runs look-up routines of DMClient and DMClient2 on a few known rows and checks both their return
// values and what they leave in the modules' datasets. SetUp creates the tables that may be absent
// and seeds the states and three municipalities; the tests add their own rows through exec. Many
// routines answer with a bool or an id and leave the rows in a shared dataset, so a test reads
// that dataset before another call refills it. Checks on dialogs tell a quiet "not found" from a
// reported error. The last test also needs a MariaDB server.
class RotinasEmpresa : public UsersTest {
protected:
    void SetUp() override
    {
        UsersTest::SetUp();
        // Tables of the ordering app and the states, where the layout does not have them yet.
        criaSeFaltar("UF", "CREATE TABLE UF (ID INTEGER NOT NULL PRIMARY KEY, ID_UF_REGIAO INTEGER NOT NULL, "
                           "UF_ESTADO CHAR(2) NOT NULL, ESTADO VARCHAR(50) NOT NULL)");
        criaSeFaltar("EMPRESA_HORARIOS", "CREATE TABLE EMPRESA_HORARIOS (ID INTEGER NOT NULL, ID_EMPRESA INTEGER NOT NULL, "
                                         "ID_DIA INTEGER NOT NULL, HORA_ABERTURA TIME, HORA_FECHAMENTO TIME, "
                                         "PRIMARY KEY (ID, ID_EMPRESA, ID_DIA))");
        criaSeFaltar("CONFIG_APP", "CREATE TABLE CONFIG_APP (ID INTEGER NOT NULL PRIMARY KEY, ID_EMPRESA INTEGER NOT NULL, "
                                   "DATA_ALT TIMESTAMP, TAXA_ENTREGA DECIMAL(12,2))");
        criaSeFaltar("APP_MENSAGENS", "CREATE TABLE APP_MENSAGENS (ID VARCHAR(1) NOT NULL, ID_EMPRESA INTEGER NOT NULL, "
                                      "MENSAGEM VARCHAR(100), PRIMARY KEY (ID, ID_EMPRESA))");
        // These rows point at the states, so they go before UF is emptied; a row still referring
        // to a state could block the next delete.
        exec("delete from TRIB_DIFAL_ORI_DES");
        // With UF emptied, the three states below are the whole table: their fixed ids cannot
        // collide, and a code such as 12 is sure to be unknown.
        exec("delete from UF");
        exec("insert into UF (ID, ID_UF_REGIAO, UF_ESTADO, ESTADO) values (35, 3, 'SP', 'São Paulo')");
        exec("insert into UF (ID, ID_UF_REGIAO, UF_ESTADO, ESTADO) values (33, 3, 'RJ', 'Rio de Janeiro')");
        exec("insert into UF (ID, ID_UF_REGIAO, UF_ESTADO, ESTADO) values (99, 0, 'EX', 'Exterior')");
        // Each tuple holds ID, NOME, NOMEACENTUADO and CD_PREVIDENCIA. The state is not in it: id
        // 3000 gets RJ and the other ids SP, so a row from a third state needs that condition
        // changed too.
        for (const auto& m : std::vector<std::tuple<int, QString, QString, int>>{
                 {4766, "SAO PAULO", "São Paulo", 3550308}, {4767, "CAMPINAS", "Campinas", 3509502}, {3000, "NITEROI", "Niterói", 3303302}})
            exec("insert into MUNICIPIO (ID, NOME, NOMEACENTUADO, UF, CD_PREVIDENCIA) values (?, ?, ?, ?, ?) ",
                 {std::get<0>(m), std::get<1>(m), std::get<2>(m), std::get<0>(m) == 3000 ? "RJ" : "SP", std::get<3>(m)});
    }
    // Looks the table up in Firebird's catalogue and runs the DDL only when the count is 0.
    // Firebird stores unquoted names in upper case, so tabela must be passed in upper case; "uf"
    // would count 0 and run the CREATE on a table that exists.
    void criaSeFaltar(const QString& tabela, const QString& ddl)
    {
        if (value("select count(*) from RDB$RELATIONS where RDB$RELATION_NAME = ?", {tabela}).toInt() == 0) exec(ddl);
    }
    // Collects one integer field in the dataset's own order, so a comparison with the result
    // checks order as well as content. The dataset is left at its end; move it before reading a
    // field of a particular row.
    static QList<int> ids(TClientDataSet& ds, const QString& campo = "ID")
    {
        QList<int> l;
        for (ds.First(); !ds.Eof(); ds.Next()) l << ds.FieldByName(campo).AsInteger();
        return l;
    }
};

TEST_F(RotinasEmpresa, CompaniesOtherThanTheCurrentAndThePlaceholder)
{
    // Company 1 takes the placeholder name, so the first check answers false although a row
    // exists. The second is false for another reason: it leaves out the id it is given, and there
    // is no other company yet.
    exec("update EMPRESA set NOMEFANTASIA = 'EMPRESA PADRÃO' where ID = 1");
    EXPECT_FALSE(DMClient->VerificaEmpresasExistentes());
    EXPECT_FALSE(DMClient->SelecionarEmpresasDiferentedaCorrente(1));
    EXPECT_TRUE(DMClient->cdsAuxiliar__->IsEmpty());

    exec("insert into EMPRESA (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO, TIPO_REGIME) values (3, 'LOJA 3', 'LOJA 3 LTDA', 4767, 'S')");
    exec("insert into EMPRESA (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO) values (2, 'LOJA 2', 'LOJA 2 LTDA', 4766)");
    EXPECT_TRUE(DMClient->VerificaEmpresasExistentes());
    EXPECT_TRUE(DMClient->SelecionarEmpresasDiferentedaCorrente(2));
    // Company 1 is listed although it still has the placeholder name: this selection drops the id
    // passed, 2 here, and not the placeholder.
    EXPECT_EQ(ids(*DMClient->cdsAuxiliar__), (QList<int>{1, 3}));

    ASSERT_TRUE(DMClient->SelecionaEmpresa(3));
    EXPECT_EQ(DMClient->cdsEmpresa->FieldByName("NOMEFANTASIA").AsString(), "LOJA 3");
    // FindField answers null for an absent field, so it can be used to assert that the column is
    // not there.
    EXPECT_EQ(DMClient->cdsEmpresa->FindField("ATIVO_APP"), nullptr);
    EXPECT_FALSE(DMClient->SelecionaEmpresa(9));

    ASSERT_TRUE(DMClient->SelecionaEmpresa_SDS(2));
    EXPECT_EQ(DMClient->sdsEmpresaCompleta->FieldByName("CIDADE").AsString(), "São Paulo");
    // A company whose municipality row is missing still gives its data (the issuer's CNPJ of the
    // notes): as in an older database, whose key on the municipality waits for its rows.
    exec("alter table EMPRESA drop constraint FK_EMPRESA_MUNICIPIO");
    exec("insert into EMPRESA (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO, CNPJ) values (4, 'LOJA 4', 'LOJA 4 LTDA', 999999, "
         "'11.222.333/0001-81')");
    ASSERT_TRUE(DMClient->SelecionaEmpresa_SDS(4));
    EXPECT_EQ(DMClient->sdsEmpresaCompleta->FieldByName("CNPJ").AsString(), "11.222.333/0001-81");
    // Company 4 goes again so that the count of 3 below, for companies 1, 2 and 3, holds.
    exec("delete from EMPRESA where ID = 4");
    ASSERT_TRUE(DMClient->SelecionaEmpresa_DadosResumo_SDS(3));
    // The list comparison is exact in names and order, so a column added to the summary query, or
    // moved in it, fails here.
    EXPECT_EQ(DMClient->sdsEmpresaConsulta->FieldNames(),
              (QStringList{"ID", "NOMEFANTASIA", "RAZAOSOCIAL", "CNPJ", "TIPO_REGIME"}));
    EXPECT_EQ(DMClient->sdsEmpresaConsulta->FieldByName("TIPO_REGIME").AsString(), "S");
    ASSERT_TRUE(DMClient->SelecionaEmpresaConsulta());
    EXPECT_EQ(DMClient->sdsEmpresaConsulta->RecordCount(), 3);

    exec("insert into USUARIO (PKIDUSUARIO, ID_EMPRESA, FKIDPERFIL, NOME, LOGIN, SENHA, ATIVO, DT_ALT) "
         "values (7, 1, 0, 'ANA', 'ANA', 'x', 'S', current_date)");
    exec("insert into USUARIO_EMPRESAS (ID_USUARIO, ID_EMPRESA) values (7, 3)");
    // Company 3 was released before company 1, yet both routines below are expected to give {1,
    // 3}: ascending company id, not order of insertion.
    exec("insert into USUARIO_EMPRESAS (ID_USUARIO, ID_EMPRESA) values (7, 1)");
    ASSERT_TRUE(DMClient->SelecionaEmpresaConsultaPorUsuario(7));
    EXPECT_EQ(ids(*DMClient->sdsEmpresaConsulta), (QList<int>{1, 3}));
    EXPECT_FALSE(DMClient->SelecionaEmpresaConsultaPorUsuario(8));
    ASSERT_TRUE(DMClient->LocalizaEmpresas_Usuario(7));
    EXPECT_EQ(ids(*DMClient->cdsUsuario_Empresas, "ID_EMPRESA"), (QList<int>{1, 3}));
    // The calls that answered false, such as those for company 9 and user 8, did so without
    // showing a dialog.
    EXPECT_TRUE(dialogs->shown.empty());
}

TEST_F(RotinasEmpresa, MunicipalitiesAndStates)
{
    struct Caso { int ibge; int id; };
    // The code is matched with CD_PREVIDENCIA: 3509502 is on the CAMPINAS row, so 4767 comes back.
    // 1234567 is on no seeded row and gives 1, the "not found" answer of these look-ups.
    for (const Caso& c : {Caso{3509502, 4767}, Caso{3303302, 3000}, Caso{1234567, 1}}) {
        SCOPED_TRACE(c.ibge);
        EXPECT_EQ(DMClient->SelecionaMunicipioIBGELocal(c.ibge), c.id);
    }
    EXPECT_EQ(DMClient->SelecionaMunicipioLocal("CAMPINAS"), 4767);
    // The look-up goes by NOME with exact case. "Campinas" is the accented column's spelling, so
    // it misses and gives 1.
    EXPECT_EQ(DMClient->SelecionaMunicipioLocal("Campinas"), 1);
    // A name with a quote is a value, not part of the statement.
    EXPECT_EQ(DMClient->SelecionaMunicipioLocal("D'OESTE' or 1=1 --"), 1);

    DMClient->SelecionaMuncipio(3000);
    EXPECT_EQ(DMClient->cdsMunicipio->FieldByName("NOMEACENTUADO").AsString(), "Niterói");
    // The fragment starts with " and" because it continues a condition already in the query; its
    // value travels separately, as a parameter.
    DMClient->SelecionaMuncipioCDS(SqlFragment(" and UF = ?", {"SP"}));
    // Campinas sorts before São Paulo, which puts 4767 ahead of 4766. Ordering by id would give
    // the reverse, so the check tells the two apart.
    EXPECT_EQ(ids(*DMClient->cdsMunicipio), (QList<int>{4767, 4766}));  // by accented name
    DMClient->SelecionaMuncipioCDS();
    // Compared with the table's own count, so municipalities besides the three seeded here do not
    // matter.
    EXPECT_EQ(DMClient->cdsMunicipio->RecordCount(), int(value("select count(*) from MUNICIPIO").toInt()));
    DMClient->SelecionaMuncipio_SDS(4766);
    EXPECT_EQ(DMClient->sdsMunicipio->FieldByName("CD_PREVIDENCIA").AsInteger(), 3550308);

    EXPECT_EQ(DMClient->Retorna_UF_do_Codigo(35), "SP");
    // An unknown code gives an empty text and an unknown abbreviation gives 0; neither raises an
    // exception.
    EXPECT_EQ(DMClient->Retorna_UF_do_Codigo(0), "");
    EXPECT_EQ(DMClient->Retorna_Estado_do_Codigo(99), "Exterior");
    EXPECT_EQ(DMClient->Retorna_Estado_do_Codigo(12), "");
    EXPECT_EQ(DMClient->Retorna_Codigo_da_UF("RJ"), 33);
    EXPECT_EQ(DMClient->Retorna_Codigo_da_UF("XX"), 0);
    // The look-ups above must leave sdsUF closed, even when the last one, for XX, found no row.
    EXPECT_FALSE(DMClient->sdsUF->Active());
    EXPECT_TRUE(DMClient2->SelecionaUF("SP"));
    EXPECT_EQ(DMClient2->cdsUF->FieldByName("ESTADO").AsString(), "São Paulo");
    EXPECT_FALSE(DMClient2->SelecionaUF("XX"));
    EXPECT_TRUE(dialogs->shown.empty());
}

TEST_F(RotinasEmpresa, DatabaseErrorsGiveTheLabelledMessageOrReachTheCaller)
{
    // The tax tables that point at the states go first.
    exec("drop table TRIB_DIFAL_FCP");
    exec("drop table TRIB_DIFAL_ORI_DES");
    exec("drop table TRIB_UF_ORI_DES");
    exec("drop table UF");
    // With UF gone the query fails, but the routine still returns the empty text it gives for an
    // unknown code. Only the dialog tells the two cases apart.
    EXPECT_EQ(DMClient->Retorna_UF_do_Codigo(35), "");
    EXPECT_TRUE(dialogs->lastText().startsWith("Erro SQL \"Retorno do UF \":\n"));
    EXPECT_EQ(DMClient->Retorna_Codigo_da_UF("SP"), 0);
    EXPECT_TRUE(dialogs->lastText().startsWith("Erro SQL \"Retorno Código da UF \":\n"));
    exec("drop table PRACA_FATURAMENTO");
    // This routine shows no message of its own to stand for the error: the exception passes
    // through, and the caller has to handle it.
    EXPECT_THROW(DMClient->SelecionaPracaID(1), EKorva);
}

TEST_F(RotinasEmpresa, CarriersAndBillingPlaces)
{
    exec("insert into TRANSPORTADORA (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO, ATIVO) values (5, 'RAPIDO', 'RAPIDO LTDA', 4766, 'S')");
    exec("insert into TRANSPORTADORA (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO, ATIVO) values (3, 'LENTO', 'LENTO LTDA', 4766, 'N')");
    ASSERT_TRUE(DMClient->LocalizaTransportadora(SqlFragment()));
    // Carrier 0 is not inserted here; it is already in the fixture's database. Carrier 5 was
    // inserted before 3, so the result shows ascending id.
    EXPECT_EQ(ids(*DMClient->cdsTransportadora), (QList<int>{0, 3, 5}));
    ASSERT_TRUE(DMClient->LocalizaTransportadora(SqlFragment(" and ATIVO = ?", {"S"})));
    // Carrier 3 is 'N' and drops out, while carrier 0 passes the filter as well.
    EXPECT_EQ(ids(*DMClient->cdsTransportadora), (QList<int>{0, 5}));
    // The text is bound as a value and compared with the names, and none is equal. Pasted into the
    // statement, it would have made the condition true for the rows.
    EXPECT_FALSE(DMClient->LocalizaTransportadora(SqlFragment(" and NOMEFANTASIA = ?", {"' or ''='"})));
    DMClient->SelecionaTranspID(3);
    EXPECT_EQ(ids(*DMClient->cdsTransportadora), (QList<int>{3}));

    exec("insert into EMPRESA (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO) values (2, 'LOJA 2', 'LOJA 2 LTDA', 4766)");
    // The ids go in as 12, 10, 11 so that {10, 12} below proves both the order by id and the
    // filter by company, with 11 belonging to company 2.
    for (const auto& [id, emp] : std::vector<std::pair<int, int>>{{12, 1}, {10, 1}, {11, 2}})
        exec("insert into PRACA_FATURAMENTO (ID, ID_EMPRESA, LOCAL_EMPRESA, ID_MUNICIPIO) values (?, ?, ?, 4766)",
             {id, emp, QString("LOCAL %1").arg(id)});
    DMClient->SelecionaPracaID_Empresa(1);
    EXPECT_EQ(ids(*DMClient->cdspraca_faturamento), (QList<int>{10, 12}));
    DMClient->SelecionaPracaID(11);
    EXPECT_EQ(DMClient->cdspraca_faturamento->FieldByName("LOCAL_EMPRESA").AsString(), "LOCAL 11");
}

TEST_F(RotinasEmpresa, OpeningHoursAppSettingsAndMessages)
{
    exec("insert into EMPRESA_HORARIOS (ID, ID_EMPRESA, ID_DIA, HORA_ABERTURA, HORA_FECHAMENTO) values (1, 1, 3, '08:00', '18:00')");
    exec("insert into EMPRESA_HORARIOS (ID, ID_EMPRESA, ID_DIA, HORA_ABERTURA, HORA_FECHAMENTO) values (2, 1, 0, '08:00', '12:00')");
    exec("insert into EMPRESA_HORARIOS (ID, ID_EMPRESA, ID_DIA, HORA_ABERTURA, HORA_FECHAMENTO) values (3, 1, 7, '09:00', '13:00')");
    ASSERT_TRUE(DMClient2->SelecionaEmpresaHorarios(1));
    QStringList dias;
    TClientDataSet& h = *DMClient2->cdsEmpresa_Horarios;
    for (h.First(); !h.Eof(); h.Next()) dias << h.FieldByName("xDia").AsString();
    // The rows come by ID_DIA (0, 3, 7), not by ID, which would put "Terça" first. xDia is no
    // column of the table but a name derived from the day number: 3 gives "Terça" and 7 "Sábado",
    // so Sunday counts as 1, and 0 gives an empty text.
    EXPECT_EQ(dias, (QStringList{"", "Terça", "Sábado"}));
    EXPECT_FALSE(DMClient2->SelecionaEmpresaHorarios(2));
    EXPECT_TRUE(DMClient2->VerificaHorarioExistenteNoDia(1, 3));
    EXPECT_FALSE(DMClient2->VerificaHorarioExistenteNoDia(1, 4));

    exec("insert into CONFIG_APP (ID, ID_EMPRESA, TAXA_ENTREGA) values (1, 1, 7.50)");
    // lookEmpresa is no column of CONFIG_APP: it shows the company's name, so the company dataset
    // is opened before the settings are read.
    DMClient->cdsEmpresa->Open();
    ASSERT_TRUE(DMClient2->SelecionaConfigApp_Empresa(1));
    EXPECT_EQ(DMClient2->cdsConfig_App->FieldByName("lookEmpresa").AsString(), "EMPRESA");
    EXPECT_FALSE(DMClient2->SelecionaConfigApp_Empresa(2));
    exec("insert into APP_MENSAGENS (ID, ID_EMPRESA, MENSAGEM) values ('2', 1, 'Pedido saiu para entrega')");
    exec("insert into APP_MENSAGENS (ID, ID_EMPRESA, MENSAGEM) values ('1', 1, 'Pedido recebido')");
    ASSERT_TRUE(DMClient2->SelecionaAPP_Mensagens(1));
    // Message '2' was inserted first, yet the routine leaves the dataset on message '1', the
    // lowest ID.
    EXPECT_EQ(DMClient2->cdsApp_Mensagens->FieldByName("MENSAGEM").AsString(), "Pedido recebido");
    EXPECT_EQ(DMClient2->cdsApp_Mensagens->RecordCount(), 2);
}

TEST_F(RotinasEmpresa, MunicipalitiesOfTheReferenceDatabase)
{
    // A machine without the server skips the test. One that has it but cannot start it fails at
    // the assertion below, with the reason in why.
    if (!MariaDbServer::Installed()) GTEST_SKIP() << "mariadbd is not installed";
    QString why;
    MariaDbServer* ref = MariaDbServer::Shared(&why);
    ASSERT_NE(ref, nullptr) << why.toStdString();
    // The drops come first because the server is shared, and tables left on it would make the
    // CREATE statements fail.
    ref->Exec({"DROP TABLE IF EXISTS MUNICIPIO_KORVA", "DROP TABLE IF EXISTS MUNICIPIO",
               "CREATE TABLE MUNICIPIO_KORVA (ID INTEGER NOT NULL PRIMARY KEY, CD_FEDERAL INTEGER, CD_ESTADUAL INTEGER, "
               "CD_PREVIDENCIA INTEGER, CD_ZONAFRANCA INTEGER, NOME VARCHAR(40), UF CHAR(2), NOMEACENTUADO VARCHAR(40))",
               "INSERT INTO MUNICIPIO_KORVA VALUES (1, 0, 0, 3550308, 0, 'SAO PAULO', 'SP', 'São Paulo')",
               "INSERT INTO MUNICIPIO_KORVA VALUES (2, 0, 0, 3304557, 0, 'RIO DE JANEIRO', 'RJ', 'Rio de Janeiro')",
               "CREATE TABLE MUNICIPIO (ID INTEGER NOT NULL PRIMARY KEY, CD_PREVIDENCIA INTEGER, NOME VARCHAR(40))",
               "INSERT INTO MUNICIPIO VALUES (77, 3550308, 'SAO PAULO')"});
    const TReferenceConnectionParams p = ref->Params();
    // The connection data goes into the KORVAMYSQL section before the first query on the reference
    // database, since the server's port and password are known only at run time.
    TIniFile ini(QDir(dir->path()).filePath("dbxconnections.ini"));
    ini.WriteString("KORVAMYSQL", "hostname", p.host);
    ini.WriteString("KORVAMYSQL", "port", QString::number(p.port));
    ini.WriteString("KORVAMYSQL", "database", p.database);
    ini.WriteString("KORVAMYSQL", "user_name", p.user);
    ini.WriteString("KORVAMYSQL", "password", p.password);
    ini.WriteString("KORVAMYSQL", "ssl_ca", p.autoridade);

    ASSERT_TRUE(DMClient->Pesquisa_WebKorva_Municipios(SqlFragment(" and UF = ?", {"RJ"})));
    EXPECT_EQ(DMClient->sdsMunicipio_KORVA_Web->RecordCount(), 1);
    EXPECT_EQ(DMClient->sdsMunicipio_KORVA_Web->FieldByName("NOMEACENTUADO").AsString(), "Rio de Janeiro");
    EXPECT_FALSE(DMClient->Pesquisa_WebKorva_Municipios(SqlFragment(" and UF = ?", {"' or '1'='1"})));
    // The same code 3550308 has id 1 in MUNICIPIO_KORVA and 77 in MUNICIPIO, so 77 proves which
    // table is read. The next call looks for code 1, which is on no row, and gets the fallback 1.
    EXPECT_EQ(DMClient->LocalizaMunicipioPorCodIBGE(3550308), 77);
    EXPECT_EQ(DMClient->LocalizaMunicipioPorCodIBGE(1), 1);
    EXPECT_TRUE(dialogs->shown.empty());

    // Errors: the search says nothing, the code look-up gives 1 after its message.
    ref->Exec({"DROP TABLE MUNICIPIO_KORVA", "DROP TABLE MUNICIPIO"});
    EXPECT_FALSE(DMClient->Pesquisa_WebKorva_Municipios(SqlFragment()));
    EXPECT_TRUE(dialogs->shown.empty());
    EXPECT_EQ(DMClient->LocalizaMunicipioPorCodIBGE(3550308), 1);
    EXPECT_TRUE(dialogs->lastText().startsWith("Erro SQL \"Localiza Município IBGE\":"));
}

} // namespace
