// Payment forms, CFOP, ICMS rates, units and the SMS accounts.
#include "RegistrationsFixture.h"

#include <QLocale>
#include <clocale>

#include "platform/SecretBox.h"

// Checks the registrations of CFOP codes, ICMS rates, units, payment forms and SMS accounts
// through the data modules. The first test calls two static text functions and needs no database;
// the others write rows with SQL, call a selection method and read the dataset it fills. Tests
// that count rows of a whole table empty it first, because a new database already holds some. The
// last test follows a password both ways, from the module to the stored column and back.
TEST(CfopTexts, OperationAndTransactionKinds)
{
    struct Caso { const char* valor; const char* operacao; const char* transacao; };
    // Each value goes through both functions, so one that means something to the first must give
    // "---" in the second. Outer spaces are ignored, as " INTER " shows, but letter case is not:
    // "inter" is unknown.
    const Caso casos[] = {
        {"E", "Entrada", "---"},
        {"S", "Saída", "---"},
        {"", "---", "---"},
        {" INTER ", "---", "Interna"},
        {"INEST", "---", "Interestadual"},
        {"IMPOR", "---", "Importação"},
        {"inter", "---", "---"},
    };
    for (const Caso& c : casos) {
        // The value is added to the message, because a failure inside the loop would not tell
        // which case it was.
        EXPECT_EQ(TDMClient::TextoOperacaoCFOP(QString::fromUtf8(c.valor)), QString::fromUtf8(c.operacao)) << c.valor;
        EXPECT_EQ(TDMClient::TextoTipoTransacaoCFOP(QString::fromUtf8(c.valor)), QString::fromUtf8(c.transacao)) << c.valor;
    }
}

TEST_F(Registrations, CfopRowsCarryTheirTexts)
{
    EXPECT_TRUE(DMClient->VerificarCFOPExite("5.102"));
    EXPECT_FALSE(DMClient->VerificarCFOPExite("9.999"));
    // The code is compared with its dot, so the bare digits of an existing CFOP are not found.
    EXPECT_FALSE(DMClient->VerificarCFOPExite("5102"));
    exec("update CFOP set OPERACAO = 'S', TIPO_TRANSACAO = 'INTER' where ID = '5.102'");
    // A null operation must read as "---", the same as an unknown one, while the transaction kind
    // of the same row still gets its text.
    exec("update CFOP set OPERACAO = null, TIPO_TRANSACAO = 'INEST' where ID = '6.102'");
    ASSERT_TRUE(DMClient->SelecionaCFOP("5.102"));
    EXPECT_EQ(DMClient->cdsCFOP->FieldByName("xOperacao").AsString(), "Saída");
    EXPECT_EQ(DMClient->cdsCFOP->FieldByName("xTipo_Transacao").AsString(), "Interna");
    ASSERT_TRUE(DMClient->SelecionaCFOP("6.102"));
    EXPECT_EQ(DMClient->cdsCFOP->FieldByName("xOperacao").AsString(), "---");
    EXPECT_EQ(DMClient->cdsCFOP->FieldByName("xTipo_Transacao").AsString(), "Interestadual");
    ASSERT_TRUE(DMClient->SelecionaListaCFOP());
    // The full list replaces the single row selected before it; the layout brings more than 500
    // codes.
    EXPECT_GT(DMClient->cdsCFOP->RecordCount(), 500);
    EXPECT_TRUE(dialogs->shown.empty());
}

TEST_F(Registrations, IcmsRateIsFoundUnderACommaLocale)
{
    // Emptied so that the rates below are the only ones and one match means exactly one row.
    exec("delete from ICMS");
    exec("insert into ICMS (ID, PORCICMS) values (3, 18.00)");
    exec("insert into ICMS (ID, PORCICMS) values (4, 17.50)");
    exec("insert into ICMS (ID, PORCICMS) values (5, 7.00)");
    // A default-constructed QLocale is a copy of the current default, kept here to put it back.
    const QLocale antes;
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // Both the Qt and the C locale are switched, as either could turn 17.5 into "17,5" on its way
    // into the query. setlocale returns null where the system lacks this locale, and the test then
    // runs with the Qt one alone.
    const char* lc = std::setlocale(LC_NUMERIC, "pt_BR.UTF-8");
    const bool achou = DMClient->LocalizaICMS(17.5);
    // Restored before the first assertion, because a failed ASSERT returns at once and would leave
    // the comma locale to the tests that follow.
    if (lc) std::setlocale(LC_NUMERIC, "C");
    QLocale::setDefault(antes);
    ASSERT_TRUE(achou);
    EXPECT_EQ(DMClient->sdsICMS->RecordCount(), 1);
    EXPECT_EQ(DMClient->sdsICMS->FieldByName("ID").AsInteger(), 4);
    // A near rate is no match: 17.4 must not find 17.50.
    EXPECT_FALSE(DMClient->LocalizaICMS(17.4));
    EXPECT_TRUE(dialogs->shown.empty());
}

TEST_F(Registrations, UnitSearchListsTheExactDescriptionFirst)
{
    // The expected list is compared whole, so no other unit may be in the table.
    exec("delete from UNIDADEMEDIDA");
    exec("insert into UNIDADEMEDIDA (ID, DESCRICAO, UN_MED_ABREVIATURA) values (1, 'UNIDADE', 'UN')");
    exec("insert into UNIDADEMEDIDA (ID, DESCRICAO) values (2, 'CUNHA')");
    exec("insert into UNIDADEMEDIDA (ID, DESCRICAO) values (3, 'CAIXA')");
    exec("insert into UNIDADEMEDIDA (ID, DESCRICAO) values (4, 'UN')");
    exec("insert into UNIDADEMEDIDA (ID, DESCRICAO) values (5, 'U%N')");
    ASSERT_TRUE(DMClient->LocalizaUnidadeMedida("UN"));
    QStringList achadas;
    for (DMClient->sdsUnidadeMedida->First(); !DMClient->sdsUnidadeMedida->Eof(); DMClient->sdsUnidadeMedida->Next())
        achadas << DMClient->sdsUnidadeMedida->FieldByName("DESCRICAO").AsString();
    // The exact text comes first, then the others that contain it. Plain alphabetical order would
    // put CUNHA before UNIDADE. CAIXA lacks the text, and so does U%N, where the percent sign
    // separates the letters.
    EXPECT_EQ(achadas, QStringList({"UN", "UNIDADE", "CUNHA"}));
    // The text is a text, never a pattern.
    ASSERT_TRUE(DMClient->LocalizaUnidadeMedida("%"));
    // Read as a wildcard, the percent sign would return all five units.
    EXPECT_EQ(DMClient->sdsUnidadeMedida->RecordCount(), 1);
    EXPECT_EQ(DMClient->sdsUnidadeMedida->FieldByName("DESCRICAO").AsString(), "U%N");
    ASSERT_TRUE(DMClient->LocalizaUnidadesdeMedidas());
    EXPECT_EQ(DMClient->cdsUnidadeMedida->RecordCount(), 5);
    EXPECT_EQ(DMClient->cdsUnidadeMedida->FieldByName("UN_MED_ABREVIATURA").AsString(), "UN");
}

TEST_F(Registrations, PaymentFormsAndTheirPaymentTypes)
{
    exec("insert into FORMAPAGAMENTO (ID, ID_EMPRESA, DESCRICAO, QTDPARCELAS, DATA_ALT, TODOS_TIPOPAGAMENTO, ID_FORMAPAGAMENTO_GRUPO) values (50, 1, 'A VISTA', 1, current_timestamp, 'S', 1)");
    exec("insert into FORMAPAGAMENTO (ID, ID_EMPRESA, DESCRICAO, QTDPARCELAS, DATA_ALT, TODOS_TIPOPAGAMENTO, ID_FORMAPAGAMENTO_GRUPO) values (51, 1, '30/60', 2, current_timestamp, 'N', 0)");
    exec("update or insert into TIPOPAGAMENTO (ID, DESCRICAO, VINCULADO, SOMAR_CAIXA) values (70, 'CARTÃO', 'S', 'N') matching (ID)");
    exec("insert into FORMAPAGAMENTO_TIPOPAGAMENTO (ID_FORMAPAGAMENTO, ID_TIPOPAGAMENTO, ID_EMPRESA) values (51, 70, 1)");
    // Form 50 has one instalment and 51 has two, so "more than 1" leaves only 51.
    DMClient->SelectFormaPagamento(SqlFragment(" and QTDPARCELAS > ?", {1}));
    EXPECT_EQ(DMClient->cdsFormaPagamento->RecordCount(), 1);
    DMClient->SelectFormaPagamentoID(50);
    EXPECT_EQ(DMClient->cdsFormaPagamento->FieldByName("DESCRICAO").AsString(), "A VISTA");
    DMClient->SelectFormaPagamento_Grupo();
    // The five groups come with the layout; the test adds none.
    EXPECT_EQ(DMClient->cdsFormaPagamento_Grupo->RecordCount(), 5);
    ASSERT_TRUE(DMClient2->Seleciona_FormaPagamento_TipoPagamentoID(51));
    TClientDataSet& ft = *DMClient2->cdsFormaPagamento_TipoPagamento;
    // The dataset lists payment types, so ID is the type's 70 and not the form's 51.
    EXPECT_EQ(ft.FieldByName("ID").AsInteger(), 70);
    EXPECT_EQ(ft.FieldByName("DESCRICAO").AsString(), "CARTÃO");
    // Both texts are derived from one-letter flags: 'S' reads "Sim" and 'N' reads "Não".
    EXPECT_EQ(DMClient->cdsTipoPagamento->Lookup("ID", {70}, "xVinculado").toString(), "Sim");
    EXPECT_EQ(DMClient->cdsTipoPagamento->Lookup("ID", {70}, "xSomar_Caixa").toString(), "Não");
    // These three leave a database error to the caller.
    EXPECT_THROW(DMClient->SelectFormaPagamento(SqlFragment(" and NAO_EXISTE = ?", {1})), EKorva);
    EXPECT_TRUE(dialogs->shown.empty());
}

TEST_F(Registrations, SmsPasswordIsStoredProtectedAndAnOldClearOneStillReads)
{
    // Written straight to the table as clear text, without the marker, so the read below must
    // return it unchanged.
    exec("update EMPRESAS_SMS set SENHA = 'senha-antiga' where ID = 1");
    EXPECT_EQ(DMClient2->SenhaEmpresaSMS(1), "senha-antiga");
    ASSERT_TRUE(DMClient2->GravarSenhaEmpresaSMS(1, "nova-senha-12"));
    const QString guardada = text("select SENHA from EMPRESAS_SMS where ID = 1");
    // The marker at the start is what tells a protected value from a clear one when it is read.
    EXPECT_TRUE(guardada.startsWith(QString::fromLatin1(kSecretMarker)));
    EXPECT_FALSE(guardada.contains("nova-senha"));
    EXPECT_EQ(DMClient2->SenhaEmpresaSMS(1), "nova-senha-12");
    // Through the account form's dataset: the clear text it posts is stored protected.
    ASSERT_TRUE(DMClient2->SelecionarEmpresaSMS(2));
    TClientDataSet& ds = *DMClient2->cdsEmpresas_SMS;
    ds.Edit();
    // Letters outside ASCII check that the text keeps its encoding through protection and back.
    ds.FieldByName("SENHA").SetAsString(QString::fromUtf8("çãoàé12345!"));
    ds.Post();
    // Post changes only the dataset's copy; ApplyUpdates writes it to the table. The argument
    // allows no errors, and the result is the number of errors met.
    ASSERT_EQ(ds.ApplyUpdates(0), 0);
    EXPECT_TRUE(text("select SENHA from EMPRESAS_SMS where ID = 2").startsWith(QString::fromLatin1(kSecretMarker)));
    // Read once from the dataset's current row and once by account ID; both must give back the
    // clear text.
    EXPECT_EQ(DMClient2->SenhaEmpresaSMSAtual(), QString::fromUtf8("çãoàé12345!"));
    EXPECT_EQ(DMClient2->SenhaEmpresaSMS(2), QString::fromUtf8("çãoàé12345!"));
    // A value this installation cannot read asks for the password again.
    exec("update EMPRESAS_SMS set SENHA = ? where ID = 1", {QString::fromLatin1(kSecretMarker) + "AAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAAA"});
    // The value carries the marker, so it is not taken for an old clear password. It reads as
    // empty and a message explains why.
    EXPECT_EQ(DMClient2->SenhaEmpresaSMS(1), "");
    EXPECT_TRUE(dialogs->sawText("não pode ser lida neste computador"));
}
