// The buffet client form through its actions: the checks of a save and their order, the defaults
// and the address copies of a new client, the document checks, the search, the deletion, the
// prints, the analysis it opens and the tabs it shows.
#include "tests/registrations/ClienteBuffetFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTabBar>
#include <QTest>

#include "registrations/uAnaliseClienteCompleta.h"
#include "registrations/HistoricoCliente.h"
#include "registrations/uCadCliente_Buffet.h"
#include "formparts/uConsultaCliente.h"
#include "formparts/uFormBaseRelatorio.h"
#include "shell/base/DBControls.h"
#include "shell/base/uFormBaseConsulta.h"
#include "tests/support/DigestoDeTeste.h"

namespace {

// Works the buffet client form the way a user does, from including and altering to searching,
// deleting and printing. SetUp puts clients 3 and 4 in company 1 and client 5 in company 2; a test
// opens the form with Abre, fills it with Preenche or finds a client with Busca, triggers an
// action and reads the dialogs, the CLIENTE table and the log. The search result lives in
// cdsConsCliente and the open record in cdsCliente, both in the shared DMClient, so a search comes
// before altering, deleting or printing. New clients are found by their ids above 100.
class CadClienteBuffet : public ClientesBuffet {
protected:
    void SetUp() override
    {
        ClientesBuffet::SetUp();
        NovoCliente c;
        c.id = 3;
        c.nome = "ANA MARIA SOUZA";
        c.cpf = "529.982.247-25";
        // Differs from the municipality of client 4, so the alteration test can tell that the
        // commercial address was kept.
        c.municipioComerc = 3509502;
        Cliente(c);
        c.id = 4;
        c.nome = "BRUNO LIMA";
        // The structure is used again, and what isn't reset carries over: client 5 also goes in
        // without a CPF and with commercial municipality 4766.
        c.cpf.clear();
        c.municipioComerc = 4766;
        Cliente(c);
        c.id = 5;
        c.empresa = 2;
        c.nome = "ANA DA FILIAL";
        Cliente(c);
    }
    // The qualified name is needed because this overload hides the template of the base fixture.
    std::unique_ptr<TfCadCliente_Buffet> Abre() { return Tabelas::Abre<TfCadCliente_Buffet>("ac_cliente"); }

    // Fills what a new client needs (the type comes from the settings).
    static void Preenche(TfCadCliente_Buffet& f)
    {
        // The CPF is left empty on purpose, for the tests to fill or to leave out. findText gives
        // -1 for a text that isn't listed, which selects nothing, so a missing lookup row shows up
        // later as a refusal for that field.
        f.edtNome->setText("CARLOS EDUARDO");
        f.edtCEP->setText("01001000");
        f.cbxMunicipio->setCurrentIndex(f.cbxMunicipio->findText("São Paulo"));
        f.cbxVendedor->setCurrentIndex(f.cbxVendedor->findText("CARLA VENDAS"));
        f.cbxSexo->setCurrentIndex(f.cbxSexo->findText("Masculino"));
        f.cbxEstCivil->setCurrentIndex(f.cbxEstCivil->findText("Solteiro(a)"));
        f.edtDtNascimento->setText("10/05/1985");
        f.edtEndereco->setText("RUA NOVA");
        f.edtNumero->setText("55");
    }
    static void Busca(TfCadCliente_Buffet& f, const QString& campo, int tipo, const QString& texto)
    {
        f.cbxCampos->setCurrentIndex(f.cbxCampos->findText(campo));
        // The search kind is set by position, so the tc constants have to follow the order of the
        // items in the combo.
        f.cboxTipoConsulta->setCurrentIndex(tipo);
        f.edtPesquisa->setText(texto);
        f.bbLocalizar->click();
    }
    static QStringList Nomes(TClientDataSet* ds)
    {
        QStringList l;
        // Before a first search the dataset is closed and the answer is an empty list.
        if (!ds->Active()) return l;
        // The walk leaves the list at its end; a test that needs a current client afterwards must
        // locate it again.
        for (ds->First(); !ds->Eof(); ds->Next()) l << ds->FieldByName("NOME").AsString();
        return l;
    }
};

TEST_F(CadClienteBuffet, EachOfTheNineChecksStopsTheSaveOnTheFirstTab)
{
    // Without this setting an empty CPF is accepted, and the first case below would save.
    Config("CLIENTE_CPFCNPJ = 'S'");
    auto f = Abre();
    struct Caso {
        // A case spoils one field of a complete client, then names the message expected and the
        // widget that must have the focus.
        std::function<void()> quebra;
        QString mensagem;
        QWidget* foco;
    };
    TClientDataSet& ds = *f->DsPrinc();
    // The widgets are taken from the open form, so the table can only be built after Abre. Blanks
    // count as missing just like nulls: one space in the CEP, two in the sex, three in the name.
    const Caso casos[] = {
        {[&] { f->edtCPF->setText(""); }, "Atenção...\nÉ necessário informar o CPF.", f->edtCPF},
        {[&] { f->edtCEP->setText(" "); }, "Atenção...\nÉ necessário informar o CEP.", f->edtCEP},
        {[&] { ds.FieldByName("ID_CLIENTETIPO").Clear(); }, "Atenção...\nÉ necessário informar o Tipo do Cliente.", f->cbxClienteTipo},
        {[&] { ds.FieldByName("ID_MUNICIPIO").Clear(); }, "Atenção...\nÉ necessário informar o Municipio.", f->cbxMunicipio},
        {[&] { ds.FieldByName("ID_VENDEDOR").Clear(); }, "Atenção...\nÉ necessário informar o Vendedor.", f->cbxVendedor},
        {[&] { ds.FieldByName("SEXO").SetAsString("  "); }, "Atenção...\nÉ necessário informar o Sexo.", f->cbxSexo},
        {[&] { ds.FieldByName("ESTCIVIL").Clear(); }, "Atenção...\nÉ necessário informar o Estado Civil.", f->cbxEstCivil},
        {[&] { f->edtNome->setText("   "); }, "Atenção...\nÉ necessário informar o Nome.", f->edtNome},
        {[&] { f->edtDtNascimento->setText(""); }, "Atenção...\nÉ necessário informar a Data de Nascimento.", f->edtDtNascimento},
    };
    // Taken before the loop, so each refused save can be shown to have stored nothing.
    const int antes = Count("CLIENTE");
    for (const Caso& c : casos) {
        f->ac_incluir->trigger();
        Preenche(*f);
        f->edtCPF->setText("111.444.777-35");
        // Starts from the second tab, so that finding the first one open afterwards proves the
        // refusal went back to it.
        f->PageControlCliente->setCurrentIndex(TfCadCliente_Buffet::tabDadosAdicionais);
        dialogs->clear();
        c.quebra();
        f->ac_salvar->trigger();
        EXPECT_EQ(dialogs->lastText(), c.mensagem) << Mensagens().toStdString();
        EXPECT_EQ(f->PageControlCliente->currentIndex(), 0) << c.mensagem.toStdString();
        EXPECT_EQ(f->focusWidget(), c.foco) << c.mensagem.toStdString();
        // The record stays in insertion with what was typed, so the user can fill the gap and save
        // again.
        EXPECT_EQ(ds.State(), TDataSetState::dsInsert) << c.mensagem.toStdString();
        EXPECT_EQ(Count("CLIENTE"), antes) << c.mensagem.toStdString();
        // Drops the spoiled record, so the next case breaks one field of a fresh one and can't
        // trip over this one.
        f->ac_cancelar->trigger();
    }
    // None of the nine refusals may leave a trace in the log.
    EXPECT_TRUE(Log().empty());
}

// A company without any salesperson yet: the refusal names where salespeople are registered.
TEST_F(CadClienteBuffet, WithoutAnySalespersonTheRefusalSaysWhereToRegisterOne)
{
    // The company has to exist before salespeople can be moved to it.
    Exec("UPDATE OR INSERT INTO EMPRESA (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO) VALUES (3, 'OUTRA', 'OUTRA LTDA', 4766) "
         "MATCHING (ID)");
    // Moving the salespeople away leaves company 1 with none, while the rows themselves stay in
    // the table.
    Exec("update VENDEDOR set ID_EMPRESA = 3 where ID_EMPRESA = 1");
    auto f = Abre();
    f->ac_incluir->trigger();
    Preenche(*f);
    // With an empty list, the choice made by Preenche selects nothing and the field stays null,
    // which is what the save has to notice.
    EXPECT_EQ(f->cbxVendedor->count(), 0);
    dialogs->clear();
    f->ac_salvar->trigger();
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nÉ necessário informar o Vendedor.\nCadastre em Cadastros > Vendedor.")
        << Mensagens().toStdString();
    EXPECT_EQ(f->focusWidget(), f->cbxVendedor);
    EXPECT_EQ(f->DsPrinc()->State(), TDataSetState::dsInsert);
}

TEST_F(CadClienteBuffet, AnEmptyCpfIsAskedBeforeTheCepOnlyWhenTheSettingRequiresIt)
{
    Config("CLIENTE_CPFCNPJ = 'S'");
    auto f = Abre();
    f->ac_incluir->trigger();
    Preenche(*f);
    // CPF and CEP are now both empty, so the message shows which check comes first.
    f->edtCEP->setText("");
    f->ac_salvar->trigger();
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nÉ necessário informar o CPF.");
    f->ac_cancelar->trigger();

    // Changed while the form stays open: the next insertion must already follow the new value. The
    // empty CPF is then stored as null, which the count below asks for.
    Config("CLIENTE_CPFCNPJ = 'N'");
    f->ac_incluir->trigger();
    Preenche(*f);
    f->ac_salvar->trigger();
    EXPECT_EQ(Count("CLIENTE where NOME = 'CARLOS EDUARDO' and CPF is null"), 1) << Mensagens().toStdString();
}

TEST_F(CadClienteBuffet, ANewClientIsStoredWithItsDefaultsAndTheAddressCopies)
{
    auto f = Abre();
    f->ac_incluir->trigger();
    // Only the first two tabs while a client is being included.
    for (int i = 2; i < 8; ++i) EXPECT_FALSE(f->PageControlCliente->isTabVisible(i)) << i;
    EXPECT_TRUE(f->PageControlCliente->isTabEnabled(TfCadCliente_Buffet::tabDadosAdicionais));
    Preenche(*f);
    // Typed in small letters to show that the name is stored in capitals.
    f->edtNome->setText("carlos eduardo");
    f->ac_salvar->trigger();
    // The checks below go by column position, so a column added in the middle shifts all the
    // numbers after it.
    const auto r = Rows("select ID, NOME, RAZAO, PF_PJ, ATIVO, ID_CLIENTETIPO, ID_PAIS, ID_DESCONTO_VIP, NAO_ENVIA_SMS, NAO_ENVIA_EMAIL, "
                        "ENDERECO_COMERC, ENDERECONUM_COMERC, ID_MUNICIPIO_COMERC, UF_COMERC, CEP_COMERC, ENDERECO_COBR, "
                        "ID_MUNICIPIO_COBR, UF_COBR, CEP_COBR, UF, CEP, DTCADASTRO, ID_EMPRESA from CLIENTE where ID > 100");
    ASSERT_EQ(r.size(), 1u) << Mensagens().toStdString();
    const QVariantList& c = r[0];
    EXPECT_EQ(c[1].toString(), "CARLOS EDUARDO");
    EXPECT_EQ(c[2].toString(), "CARLOS EDUARDO");  // the company name is the name
    EXPECT_EQ(c[3].toString(), "F");
    EXPECT_EQ(c[4].toString(), "S");
    // Nobody chose the type; it was filled in when the insertion began.
    EXPECT_EQ(c[5].toInt(), 1);
    EXPECT_EQ(c[6].toInt(), 1);
    EXPECT_EQ(c[7].toInt(), 0);
    EXPECT_EQ(c[8].toString(), "N");
    EXPECT_EQ(c[9].toString(), "N");
    // From here to the billing postal code nothing was typed: both blocks were left empty and took
    // the residential address on saving.
    EXPECT_EQ(c[10].toString(), "RUA NOVA");
    EXPECT_EQ(c[11].toString(), "55");
    EXPECT_EQ(c[12].toInt(), 4766);
    EXPECT_EQ(c[13].toString(), "SP");
    EXPECT_EQ(c[14].toString(), "01.001-000");
    EXPECT_EQ(c[15].toString(), "RUA NOVA");
    // The postal code was typed as plain digits and is copied in its masked form.
    EXPECT_EQ(c[16].toInt(), 4766);
    EXPECT_EQ(c[17].toString(), "SP");
    EXPECT_EQ(c[18].toString(), "01.001-000");
    EXPECT_EQ(c[19].toString(), "SP");
    EXPECT_EQ(c[21].toDate(), QDate::currentDate());
    EXPECT_EQ(c[22].toInt(), 1);
    ASSERT_FALSE(Log().empty());
    EXPECT_EQ(Log().back().acao, "I");
    EXPECT_EQ(Log().back().tabela, "Cliente");
    // The list holds the new client alone, and every tab shows again.
    EXPECT_EQ(DMClient->cdsConsCliente->RecordCount(), 1);
    // The save replaces the earlier search result, so an action that follows works on the client
    // just stored.
    EXPECT_EQ(DMClient->cdsConsCliente->FieldByName("ID").AsInteger(), c[0].toInt());
    for (int i = 0; i < 8; ++i) EXPECT_TRUE(f->PageControlCliente->isTabVisible(i)) << i;
    // Visible and enabled are two things here: all eight tabs show again, but the second one is
    // closed to typing once the insertion is over.
    EXPECT_FALSE(f->PageControlCliente->isTabEnabled(TfCadCliente_Buffet::tabDadosAdicionais));
}

// A block the user typed in is the user's: without its municipality the save asks for it instead
// of replacing the block by the residential address; only a block left wholly empty takes it.
TEST_F(CadClienteBuffet, ANewClientsTypedCommercialAddressIsNeverReplaced)
{
    auto f = Abre();
    f->ac_incluir->trigger();
    // The commercial block typed first, without choosing its municipality; the residential
    // address after it.
    f->PageControlCliente->setCurrentIndex(TfCadCliente_Buffet::tabDadosAdicionais);
    // The case depends on this: with a municipality already filled in, the block would be complete
    // and the save would have nothing to ask.
    ASSERT_TRUE(DMClient->cdsCliente->FieldByName("ID_MUNICIPIO_COMERC").IsNull()
                || DMClient->cdsCliente->FieldByName("ID_MUNICIPIO_COMERC").AsInteger() == 0);
    f->edtEnderecoComerc->setText("AV. DO ESCRITORIO");
    f->edtNumeroComerc->setText("900");
    f->edtBairroComerc->setText("CENTRO");
    f->PageControlCliente->setCurrentIndex(TfCadCliente_Buffet::tabCadastro);
    // Gives the save a complete residential address, so a wrong copy over the commercial block
    // would have a source and would show.
    Preenche(*f);
    dialogs->clear();
    f->ac_salvar->trigger();
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nÉ necessário informar o Municipio do endereço Comercial.");
    // The save opens the tab where the missing field is, so this check doesn't end on the first
    // tab like the nine basic ones.
    EXPECT_EQ(f->PageControlCliente->currentIndex(), TfCadCliente_Buffet::tabDadosAdicionais);
    EXPECT_EQ(f->focusWidget(), f->cbxMunicipioComerc);
    EXPECT_EQ(Count("CLIENTE where ID > 100"), 0);
    // The refusal leaves the typed street in the row, and the user has only the municipality to
    // add.
    EXPECT_EQ(DMClient->cdsCliente->FieldByName("ENDERECO_COMERC").AsString(), "AV. DO ESCRITORIO");
    // The one missing value is enough for the second save to pass; nothing is typed again.
    f->cbxMunicipioComerc->setCurrentIndex(f->cbxMunicipioComerc->findText("São Paulo"));
    f->ac_salvar->trigger();
    const auto r = Rows("select ENDERECO_COMERC, ENDERECONUM_COMERC, BAIRRO_COMERC, ENDERECO_COBR, ENDERECONUM_COBR, "
                        "ID_MUNICIPIO_COBR from CLIENTE where ID > 100");
    ASSERT_EQ(r.size(), 1u) << Mensagens().toStdString();
    EXPECT_EQ(r[0][0].toString(), "AV. DO ESCRITORIO");
    EXPECT_EQ(r[0][1].toString(), "900");
    EXPECT_EQ(r[0][2].toString(), "CENTRO");
    // The billing block was left empty: the residential address fills it.
    EXPECT_EQ(r[0][3].toString(), "RUA NOVA");
    EXPECT_EQ(r[0][4].toString(), "55");
    EXPECT_EQ(r[0][5].toInt(), 4766);
}

TEST_F(CadClienteBuffet, AnAlteredClientKeepsItsOwnCommercialAndBillingAddresses)
{
    auto f = Abre();
    // The client must be in the list before it can be altered, as the action opens the one
    // selected there.
    Busca(*f, "Código", tcIgual, "3");
    ASSERT_EQ(DMClient->cdsConsCliente->RecordCount(), 1);
    f->ac_alterar->trigger();
    ASSERT_EQ(f->DsPrinc()->State(), TDataSetState::dsEdit);
    f->edtNome->setText("ANA MARIA SOUZA LIMA");
    f->edtEndereco->setText("RUA TROCADA");
    // Passes through the tab with the two addresses before saving, so that showing it is also
    // covered as something that must not refill them.
    f->PageControlCliente->setCurrentIndex(TfCadCliente_Buffet::tabDadosAdicionais);
    f->ac_salvar->trigger();
    const auto r = Rows("select NOME, RAZAO, ENDERECO, ENDERECO_COMERC, ID_MUNICIPIO_COMERC, ENDERECO_COBR from CLIENTE where ID = 3");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0][0].toString(), "ANA MARIA SOUZA LIMA") << Mensagens().toStdString();
    // The company name follows the name on an alteration as well as on an insertion.
    EXPECT_EQ(r[0][1].toString(), "ANA MARIA SOUZA LIMA");
    EXPECT_EQ(r[0][2].toString(), "RUA TROCADA");
    EXPECT_EQ(r[0][3].toString(), "AV. COMERCIAL");
    EXPECT_EQ(r[0][4].toInt(), 3509502);
    // An empty billing block stays empty on an alteration; the copy of the residential address is
    // for new clients.
    EXPECT_TRUE(r[0][5].toString().isEmpty());
    EXPECT_EQ(Log().back().acao, "U");
    // The list is read again and stays on the client.
    EXPECT_EQ(DMClient->cdsConsCliente->FieldByName("NOME").AsString(), "ANA MARIA SOUZA LIMA");
}

// Two stations with the same client open, each changing its own fields: the second save finds
// the row changed since it read it and writes nothing; the form then shows the row as stored,
// and the change repeated on it keeps both stations' fields.
TEST_F(CadClienteBuffet, ASaveOverAClientChangedAtAnotherStationIsRefusedAndShowsTheRowAsStored)
{
    auto f = Abre();
    Busca(*f, "Código", tcIgual, "3");
    ASSERT_EQ(DMClient->cdsConsCliente->RecordCount(), 1);
    f->ac_alterar->trigger();
    ASSERT_EQ(f->DsPrinc()->State(), TDataSetState::dsEdit);
    // The other station saves its phone and its name while this one types.
    Exec("update CLIENTE set FONE1 = '(011)2222-0000', NOME = 'ANA M. SOUZA' where ID = 3");
    const size_t logAntes = Log().size();
    f->edtNome->setText("ANA MARIA SOUZA LIMA");
    f->edtEndereco->setText("RUA TROCADA");
    f->ac_salvar->trigger();
    // The conflict must be told as such; the next line makes sure it isn't shown as a general
    // error.
    EXPECT_TRUE(Mensagens().contains("Este registro foi alterado em outra estação.")) << Mensagens().toStdString();
    EXPECT_FALSE(Mensagens().contains("Ocorreu um erro")) << Mensagens().toStdString();
    auto r = Rows("select NOME, ENDERECO, FONE1 from CLIENTE where ID = 3");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0][0].toString(), "ANA M. SOUZA");
    // The street is still the stored one, so the refused save didn't write part of its changes.
    EXPECT_EQ(r[0][1].toString(), "RUA DAS FLORES");
    EXPECT_EQ(r[0][2].toString(), "(011)2222-0000");
    // A save that wrote nothing must not be logged either.
    EXPECT_EQ(Log().size(), logAntes);
    // The form shows the row as the other station left it, ready for the change again.
    TClientDataSet* d = f->DsPrinc();
    EXPECT_EQ(d->FieldByName("FONE1").AsString(), "(011)2222-0000");
    // The row and the edit are checked separately, since reading the row again would be of little
    // use if the screen kept the old name.
    EXPECT_EQ(d->FieldByName("NOME").AsString(), "ANA M. SOUZA");
    EXPECT_EQ(f->edtNome->text(), "ANA M. SOUZA");
    // The form is still editing, now on the values just read, so the second save finds the row
    // unchanged and passes without a new alteration being started.
    ASSERT_EQ(d->State(), TDataSetState::dsEdit);
    f->edtEndereco->setText("RUA TROCADA");
    f->ac_salvar->trigger();
    r = Rows("select NOME, ENDERECO, FONE1 from CLIENTE where ID = 3");
    // The name wasn't typed again, so the other station's name stands beside this station's
    // street.
    EXPECT_EQ(r[0][0].toString(), "ANA M. SOUZA");
    EXPECT_EQ(r[0][1].toString(), "RUA TROCADA") << Mensagens().toStdString();
    EXPECT_EQ(r[0][2].toString(), "(011)2222-0000");
}

TEST_F(CadClienteBuffet, TheDefaultMunicipalityFillsTheThreeBlocksOfANewClient)
{
    Config("CLIENTE_MUNICIPIO_PADRAO = 'S'");
    auto f = Abre();
    f->ac_incluir->trigger();
    TClientDataSet& ds = *f->DsPrinc();
    // The three blocks are filled as soon as the insertion starts, before anything is typed.
    for (const char* c : {"ID_MUNICIPIO", "ID_MUNICIPIO_COMERC", "ID_MUNICIPIO_COBR"}) EXPECT_EQ(ds.FieldByName(c).AsInteger(), 3509502) << c;
    for (const char* c : {"UF", "UF_COMERC", "UF_COBR"}) EXPECT_EQ(ds.FieldByName(c).AsString(), "SP") << c;
    Preenche(*f);
    // Preenche picks São Paulo for the residence, so Campinas is chosen again. The commercial and
    // billing blocks keep 3509502 from the default, and the three end up equal.
    f->cbxMunicipio->setCurrentIndex(f->cbxMunicipio->findText("Campinas"));
    f->ac_salvar->trigger();
    const auto r = Rows("select ID_MUNICIPIO, ID_MUNICIPIO_COMERC, ID_MUNICIPIO_COBR, UF, UF_COMERC, UF_COBR from CLIENTE where ID > 100");
    ASSERT_EQ(r.size(), 1u) << Mensagens().toStdString();
    for (int i = 0; i < 3; ++i) EXPECT_EQ(r[0][i].toInt(), 3509502) << i;
    for (int i = 3; i < 6; ++i) EXPECT_EQ(r[0][i].toString(), "SP") << i;
}

TEST_F(CadClienteBuffet, TheCopyButtonsCopyTheResidentialAndCommercialAddresses)
{
    auto f = Abre();
    f->ac_incluir->trigger();
    Preenche(*f);
    f->btClonarResidencialComercial->click();
    TClientDataSet& ds = *f->DsPrinc();
    EXPECT_EQ(ds.FieldByName("ENDERECO_COMERC").AsString(), "RUA NOVA");
    EXPECT_EQ(ds.FieldByName("ID_MUNICIPIO_COMERC").AsInteger(), 4766);
    // Makes the commercial street differ from the residential one; otherwise the next two copies
    // would give the same text and prove nothing about their source.
    f->edtEnderecoComerc->setText("AV. DO ESCRITORIO");
    f->btClonarComercialCobrancaClick();
    EXPECT_EQ(ds.FieldByName("ENDERECO_COBR").AsString(), "AV. DO ESCRITORIO");
    // The billing block already holds the commercial street here: a copy asked for by button
    // replaces what is there.
    f->btClonarResidencialCobranca->click();
    EXPECT_EQ(ds.FieldByName("ENDERECO_COBR").AsString(), "RUA NOVA");
    f->ac_cancelar->trigger();
}

TEST_F(CadClienteBuffet, ACpfOfAnotherClientIsToldAndStillSavesAnInvalidOneStops)
{
    auto f = Abre();
    f->ac_incluir->trigger();
    Preenche(*f);
    f->edtCPF->setText("52998224725");
    // False here means there was something to tell, not that the save is barred. A CPF shared with
    // another client is a warning and the save below goes through, giving two rows with it.
    EXPECT_FALSE(f->edtCPFExit());
    EXPECT_EQ(dialogs->lastText(), "Documento já Existe :\nID : 3\nNome : ANA MARIA SOUZA");
    f->ac_salvar->trigger();
    EXPECT_EQ(Count("CLIENTE where CPF = '529.982.247-25'"), 2) << Mensagens().toStdString();

    f->ac_incluir->trigger();
    Preenche(*f);
    dialogs->clear();
    // A letter in the last position can't be a check digit.
    f->edtCPF->setText("529.982.247-2X");
    EXPECT_FALSE(f->edtCPFExit());
    EXPECT_EQ(dialogs->lastText(), "Atenção... o CPF digitado é inválido.");
    // Well formed but with wrong check digits. For 111444777 the weighted sum is 162, which leaves
    // 8 when divided by 11 and gives 3; the second sum, 204, leaves 6 and gives 5, so only 35
    // fits.
    f->edtCPF->setText("111.444.777-00");
    EXPECT_FALSE(f->edtCPFExit());
    // Left unchecked, it is still not stored.
    f->ac_salvar->trigger();
    EXPECT_EQ(dialogs->lastText(), "Atenção... o CPF digitado é inválido.");
    EXPECT_EQ(Count("CLIENTE where CPF = '111.444.777-00'"), 0);
    f->edtCPF->setText("111.444.777-35");
    EXPECT_TRUE(f->edtCPFExit());
    f->ac_cancelar->trigger();

    // A client is no duplicate of itself; the spouse's CPF is checked without a lookup.
    Exec("UPDATE CLIENTE SET CPF = '111.444.777-35' WHERE ID = 4");
    Busca(*f, "Código", tcIgual, "4");
    f->ac_alterar->trigger();
    dialogs->clear();
    EXPECT_TRUE(f->edtCPFExit());
    EXPECT_TRUE(dialogs->shown.empty()) << Mensagens().toStdString();
    // The right check digits for 123456789 are 09, so 00 is refused.
    f->edtCPFConjuge->setText("123.456.789-00");
    EXPECT_FALSE(f->edtCPFConjugeExit());
    EXPECT_EQ(dialogs->lastText(), "Atenção... o CPF digitado é inválido.");
    f->ac_cancelar->trigger();
}

TEST_F(CadClienteBuffet, DatesAndTheStateAreCheckedWhenLeft)
{
    auto f = Abre();
    f->ac_incluir->trigger();
    // February has no day 31, so the text has the right form but is no date.
    f->edtDtNascimento->setText("31/02/1985");
    EXPECT_FALSE(f->edtDataExit(f->edtDtNascimento));
    EXPECT_EQ(dialogs->lastText(), "Atenção...a data digitada é inválida!");
    f->edtDtNascimento->setText("28/02/1985");
    EXPECT_TRUE(f->edtDataExit(f->edtDtNascimento));
    EXPECT_EQ(f->DsPrinc()->FieldByName("DTNASCIMENTO").AsDate(), QDate(1985, 2, 28));
    f->cbxMunicipio->setCurrentIndex(f->cbxMunicipio->findText("Campinas"));
    // The state isn't typed; it comes with the municipality chosen.
    EXPECT_EQ(f->DsPrinc()->FieldByName("UF").AsString(), "SP");
    // XX is no Brazilian state. The municipality list was already read, so it is closed and opened
    // again for the form to see the change.
    Exec("UPDATE MUNICIPIO SET UF = 'XX' WHERE ID = 3509502");
    DMClient->cdsMunicipio->Close();
    DMClient->cdsMunicipio->Open();
    dialogs->clear();
    EXPECT_FALSE(f->MunicipioResidencialExit());
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nO UF digitado é inválido.");
    f->ac_cancelar->trigger();
}

TEST_F(CadClienteBuffet, TheSearchKeepsToTheCurrentCompanyWhenAskedAndBindsTheText)
{
    auto f = Abre();
    EXPECT_TRUE(f->chkEmpresaCorrente->isChecked());
    QStringList campos;
    for (int i = 0; i < f->cbxCampos->count(); ++i) campos << f->cbxCampos->itemText(i);
    EXPECT_EQ(campos, QStringList({"Código", "Nome do Cliente", "CPF", "RG", "CNPJ", "Conjuge", "Municipio", "Nome Vendedor(a)"}));
    EXPECT_EQ(f->cbxCampos->currentText(), "Nome do Cliente");
    EXPECT_EQ(f->cboxTipoConsulta->currentText(), "que contenha a(s) palavra(s)");
    // Small letters find names stored in capitals. Client 5 also matches the text but belongs to
    // company 2, so it stays out while the box is checked.
    Busca(*f, "Nome do Cliente", tcContenha, "ana");
    EXPECT_EQ(Nomes(DMClient->cdsConsCliente), QStringList({"ANA MARIA SOUZA"}));
    EXPECT_EQ(f->StatusPanel(1), "Quantidade de Registros : 1");
    f->chkEmpresaCorrente->setChecked(false);
    Busca(*f, "Nome do Cliente", tcContenha, "ANA");
    // In alphabetical order, DA comes before MARIA, although client 5 was inserted last.
    EXPECT_EQ(Nomes(DMClient->cdsConsCliente), QStringList({"ANA DA FILIAL", "ANA MARIA SOUZA"}));
    f->chkEmpresaCorrente->setChecked(true);
    // A prefix, and a text that is only a value.
    Busca(*f, "Nome do Cliente", tcInicie, "BRU");
    EXPECT_EQ(Nomes(DMClient->cdsConsCliente), QStringList({"BRUNO LIMA"}));
    // BRUNO LIMA contains the word but doesn't begin with it, which separates this kind of search
    // from the one above.
    Busca(*f, "Nome do Cliente", tcInicie, "LIMA");
    EXPECT_TRUE(Nomes(DMClient->cdsConsCliente).isEmpty());
    EXPECT_EQ(dialogs->lastText(), "Nenhum registro foi localizado.");
    dialogs->clear();
    // Taken as a plain value, this text is just a name nobody has. Were it part of the statement,
    // the OR would be true for every client.
    Busca(*f, "Nome do Cliente", tcIgual, "X' OR '1'='1");
    EXPECT_EQ(dialogs->lastText(), "Nenhum registro foi localizado.");
    // The municipality is found by its name without accents, while the combo of the form lists it
    // as São Paulo.
    Busca(*f, "Municipio", tcIgual, "SAO PAULO");
    EXPECT_EQ(Nomes(DMClient->cdsConsCliente), QStringList({"ANA MARIA SOUZA", "BRUNO LIMA"}));
    // An empty text lists all the clients of the current company, here clients 3 and 4.
    Busca(*f, "Nome do Cliente", tcContenha, "");
    EXPECT_EQ(DMClient->cdsConsCliente->RecordCount(), 2);
    EXPECT_GE(esperaIniciada, 1);
    // Each wait that began must have ended, including those of the searches that found nothing.
    EXPECT_EQ(esperaIniciada, esperaTerminada);
}

TEST_F(CadClienteBuffet, DeletingIsRefusedForAClientWithMoneyOrEventsAndMayAskThePassword)
{
    // One open receivable is enough to hold client 3 back.
    Receber(1, 3, Clock::Today(), "10.00");
    auto f = Abre();
    Busca(*f, "Código", tcIgual, "3");
    f->ac_excluir->trigger();
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nEste Cliente não pode ser excluído, possui : Contas a Receber.");
    EXPECT_EQ(Count("CLIENTE where ID = 3"), 1);

    // The setting holds the digest of the password, while the dialog further down is answered with
    // the password itself.
    Config(QStringLiteral("CLIENTE_EXCLUIR_SENHA = 'S', SENHA_MASTER = '%1'").arg(korva::test::DigestoDeTeste("Qz7#wpk")));
    Busca(*f, "Código", tcIgual, "4");
    dialogs->clear();
    // No answer is queued for the password dialog, so it comes up, gets nothing and the client
    // stays.
    f->ac_excluir->trigger();  // the password is not given
    EXPECT_EQ(dialogs->shown.back().kind, "supervisor");
    EXPECT_EQ(Count("CLIENTE where ID = 4"), 1);
    // Both answers are queued before the action: first the password is asked for, then the
    // confirmation.
    dialogs->supervisorPasswords.push_back("Qz7#wpk");
    dialogs->answers.push_back(IDYES);
    f->ac_excluir->trigger();
    EXPECT_EQ(Count("CLIENTE where ID = 4"), 0) << Mensagens().toStdString();
    EXPECT_EQ(Log().back().acao, "D");
    EXPECT_EQ(Log().back().tabela, "Cliente");
    EXPECT_EQ(dialogs->lastText(), "Registro excluido com sucesso.");
    // The client must leave the list on screen as well as the table, or the next action could act
    // on a row that is gone.
    EXPECT_FALSE(DMClient->cdsConsCliente->Locate("ID", 4));
}

TEST_F(CadClienteBuffet, ClientsWithChequesBookingsOrOrdersStayToo)
{
    // Client 3 gets only a cheque and client 4 only a booking, so each refusal has a single reason
    // to name.
    Cheque(1, 3, Clock::Today(), "50.00");
    Exec("INSERT INTO EVENTOS_AGENDAMENTO (ID, ID_EMPRESA, ID_CLIENTE, ID_TIPO_EVENTO, ID_LOCAL_SALAO, ID_USUARIO, ID_VENDEDOR, DATA, "
         "HORARIO_INICIO, HORARIO_FIM) VALUES (1, 1, 4, 0, 0, 1, 1, '2027-01-10', '14:00:00', '18:00:00')");
    auto f = Abre();
    for (const auto& [id, texto] : {std::pair{3, "Cheques"}, std::pair{4, "Agendamentos"}}) {
        // Searched again in each round, because the deletion acts on the client selected in the
        // list.
        Busca(*f, "Código", tcIgual, QString::number(id));
        f->ac_excluir->trigger();
        EXPECT_EQ(dialogs->lastText(), QStringLiteral("Atenção...\nEste Cliente não pode ser excluído, possui : ") + texto + '.');
        EXPECT_EQ(Count(QStringLiteral("CLIENTE where ID = %1").arg(id)), 1);
    }
}

// The client's follow-up contacts (its "Acompanhamento" tab) would point at nobody: the deletion
// is refused naming them, not left to fail in the database.
TEST_F(CadClienteBuffet, AClientWithFollowUpContactsStays)
{
    // The contact below refers to this channel and to user 5, so both are there before it.
    Exec("UPDATE OR INSERT INTO CRM_CANAL_CONTATO (ID, DESCRICAO) VALUES (1, 'TELEFONE') MATCHING (ID)");
    Exec("UPDATE OR INSERT INTO USUARIO (PKIDUSUARIO, ID_EMPRESA, FKIDPERFIL, NOME, LOGIN, SENHA, ATIVO, DT_ALT) "
         "VALUES (5, 1, 1, 'ANA PAULA', 'ANA', 'x', 'S', '2026-01-01') MATCHING (PKIDUSUARIO)");
    Exec("INSERT INTO CLIENTE_ACOMPANHAR (ID, ID_CLIENTE, ID_EMPRESA, ID_USUARIO, ID_CANAL, CONTATO, DATA) "
         "VALUES (1, 4, 1, 5, 1, 'BRUNO', '2026-05-01')");
    auto f = Abre();
    Busca(*f, "Código", tcIgual, "4");
    // A Yes is waiting in case the form asks for confirmation; if the refusal failed, the deletion
    // would go ahead and the counts below would show it.
    dialogs->answers.push_back(IDYES);
    f->ac_excluir->trigger();
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nEste Cliente não pode ser excluído, possui : Acompanhamentos.") << Mensagens().toStdString();
    EXPECT_EQ(Count("CLIENTE where ID = 4"), 1);
    EXPECT_EQ(Count("CLIENTE_ACOMPANHAR where ID_CLIENTE = 4"), 1);
}

TEST_F(CadClienteBuffet, PrintsTheListAndTheRecordSheet)
{
    // Client 3 now exists in both companies, so a sheet that picked its client by id alone would
    // bring in the copy.
    NovoCliente copia;  // the same client copied into the other company
    copia.id = 3;
    copia.empresa = 2;
    copia.nome = "ANA COPIADA NA FILIAL";
    Cliente(copia);
    CapturaRelatorios();
    auto f = Abre();
    // Nothing has been searched yet, so there is only a message and no document; the count of two
    // further down relies on that.
    f->ac_imprimir->trigger();
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nNenhum registro a ser visualizado.");
    Busca(*f, "Nome do Cliente", tcContenha, "");
    // Printing the list has to go through all its rows, so the selection is put on a known client
    // to check that it comes back to it.
    DMClient->cdsConsCliente->Locate("ID", 4);
    f->ac_imprimir->trigger();
    EXPECT_EQ(DMClient->cdsConsCliente->FieldByName("ID").AsInteger(), 4);  // the list stays where it was
    DMClient->cdsConsCliente->Locate("ID", 3);
    // The same print action gives the list on the search page and the sheet on the record page;
    // this moves to the latter.
    f->ac_visualizar->trigger();
    ASSERT_TRUE(f->NaPaginaCadastro());
    f->ac_imprimir->trigger();
    ASSERT_EQ(docs.size(), 2u) << Mensagens().toStdString();
    const QStringList lista = docs[0].texts();
    for (const char* t : {"Listagem de Clientes", "Nome", "Dt.Nascimento", "ANA MARIA SOUZA", "BRUNO LIMA", "São Paulo", "RUA DAS FLORES"})
        EXPECT_TRUE(lista.contains(t)) << t << " | " << lista.join("|").toStdString();
    const QStringList ficha = docs[1].texts();
    // The sheet gives the city as SAO PAULO and the list as São Paulo; the two expectations differ
    // on purpose.
    for (const char* t : {"Ficha de Clientes", "Código ID", "Nome", "Razão", "Cidade", "Data de Nascto.", "Estado Civil", "Mãe",
                          "ANA MARIA SOUZA", "SAO PAULO", "529.982.247-25", "RUA DAS FLORES", "Casado(a)", "10/05/1985"})
        EXPECT_TRUE(ficha.contains(t)) << t << " | " << ficha.join("|").toStdString();
    EXPECT_FALSE(ficha.contains("ANA COPIADA NA FILIAL"));
    // The sheet is of one client, but no filter may stay on the report's dataset, or the next
    // print would be cut short.
    EXPECT_FALSE(DataSetRelatorio("cdsRelClientes")->Filtered());
}

TEST_F(CadClienteBuffet, TheAnalysisOpensForTheSelectedClient)
{
    auto f = Abre();
    // Without a search there is no client selected, so the analysis isn't opened.
    f->bbAnalisarCliente->click();
    EXPECT_EQ(dialogs->lastText(), "Atenção... \nNenhum Cliente a ser análisado.");
    QString nome, cidade, renda;
    int cliente = 0;
    // Called when a window is shown modally, which is the moment its labels can be read. They are
    // copied to local variables so the checks don't need the window afterwards; the hook must be
    // in place before the action runs.
    dialogs->onShowModal = [&](QDialog* d) {
        if (auto* a = qobject_cast<TfAnaliseClienteCompleta*>(d)) {
            cliente = a->iID_Cliente;
            nome = a->lblNome->text();
            cidade = a->lblCidade->text();
            renda = a->lblRendaFatura->text();
        }
        return 1;
    };
    Busca(*f, "Código", tcIgual, "3");
    f->mnAnalisarCliente->trigger();
    EXPECT_EQ(cliente, 3);
    EXPECT_EQ(nome, "3-ANA MARIA SOUZA");
    EXPECT_EQ(cidade, "São Paulo UF SP");
    EXPECT_EQ(renda, "R$ 5.000,00");
}

TEST_F(CadClienteBuffet, TheHistoryTabsShowTheNavigationCaptionsOnly)
{
    auto f = Abre();
    for (QDateEdit* d : f->Periodos()) EXPECT_EQ(d->date(), QDate::currentDate());
    EXPECT_EQ(f->cbxCanalContato->itemText(0), "Nenhum");
    // The combo and the list of ids go together by position: the first entry, Nenhum, stands for
    // id 0. The two must have the same length, or a chosen channel would give another one's id.
    EXPECT_EQ(f->PainelAcompanhamento->IDsCanalContato.front(), 0);
    EXPECT_EQ(int(f->PainelAcompanhamento->IDsCanalContato.size()), f->cbxCanalContato->count());
    // Lists both clients of the company, so that moving to the next one has somewhere to go.
    Busca(*f, "Nome do Cliente", tcContenha, "");
    f->ac_visualizar->trigger();
    f->PageControlCliente->setCurrentIndex(TfCadCliente_Buffet::tabAgendaBuffet);
    // A history tab offers navigation only, so the actions that edit the client are hidden while
    // it is shown and come back with the first tab.
    EXPECT_FALSE(f->ac_incluir->isVisible());
    EXPECT_FALSE(f->ac_salvar->isVisible());
    EXPECT_EQ(f->ac_nav_ultimo->text(), "Último");
    const int antes = DMClient->cdsCliente->FieldByName("ID").AsInteger();
    f->ac_nav_proximo->trigger();
    EXPECT_NE(DMClient->cdsCliente->FieldByName("ID").AsInteger(), antes);
    // The step must move the list and the open record together; otherwise the tab would show one
    // client's history under another's selection.
    EXPECT_EQ(DMClient->cdsCliente->FieldByName("ID").AsInteger(), DMClient->cdsConsCliente->FieldByName("ID").AsInteger());
    f->PageControlCliente->setCurrentIndex(TfCadCliente_Buffet::tabCadastro);
    EXPECT_TRUE(f->ac_incluir->isVisible());
}

TEST_F(CadClienteBuffet, TheFormFitsTheScreen)
{
    // The space the form has for itself; the checks below compare its minimum size with this.
    const QSize pagina(1366, 610);
    auto f = Abre();
    f->resize(pagina);
    Busca(*f, "Nome do Cliente", tcContenha, "");
    QApplication::processEvents();
    // Pictures are saved only when this variable names a folder. The folder has to exist, since
    // saving a picture doesn't create it; without the variable the test writes no files.
    const QString dir = qEnvironmentVariable("KORVA_FORM_PNG_DIR");
    if (!dir.isEmpty()) f->grab().save(QDir(dir).filePath("CadCliente_Buffet_consulta.png"));
    f->ac_incluir->trigger();
    // These are the two tabs shown during an insertion.
    for (int tab : {0, 1}) {
        f->PageControlCliente->setCurrentIndex(tab);
        QApplication::processEvents();
        if (!dir.isEmpty()) f->grab().save(QDir(dir).filePath(QStringLiteral("CadCliente_Buffet_aba%1.png").arg(tab)));
        // A window can't normally be made smaller than this hint, so a hint larger than the page
        // would mean controls out of reach.
        EXPECT_LE(f->minimumSizeHint().height(), pagina.height()) << tab;
        EXPECT_LE(f->minimumSizeHint().width(), pagina.width()) << tab;
    }
    // Filling the tabs must not have pushed the form beyond the size it was given.
    EXPECT_EQ(f->size(), pagina);
    f->ac_cancelar->trigger();

    // The analysis and the lookup open as windows of their own on the same screen.
    TfAnaliseClienteCompleta analise;
    // Set before show(), which triggers the computation; the verdict checked below comes from
    // there.
    analise.iID_Cliente = 3;
    // Takes the header from the row the list stands on, left there by the search above.
    analise.PreencheCabecalho(*DMClient->cdsConsCliente);
    analise.show();
    QApplication::processEvents();
    if (!dir.isEmpty()) analise.grab().save(QDir(dir).filePath("AnaliseClienteCompleta.png"));
    EXPECT_LE(analise.minimumSizeHint().height(), 740);
    EXPECT_LE(analise.width(), 1366);
    EXPECT_EQ(analise.lblAvaliar->text(), "Sem restrições !!!");
    analise.close();
    TfConsultaCliente consulta;
    consulta.show();
    consulta.cbxCampos->setCurrentIndex(1);
    consulta.edtPesquisa->setText("A");
    consulta.bbLocalizar->click();
    QApplication::processEvents();
    if (!dir.isEmpty()) consulta.grab().save(QDir(dir).filePath("ConsultaCliente.png"));
    EXPECT_LE(consulta.width(), 1366);
}

}  // namespace

// Digits typed as they come, without the punctuation of the field's mask, are in the mask's form
// (in the edit and in the row) once the field is left.
TEST_F(CadClienteBuffet, MaskedFieldsTakeTheDigitsAsTypedWhenTheFieldIsLeft)
{
    auto f = Abre();
    f->activateWindow();
    // Keys and focus changes only work as for a user when the window is really active, so the test
    // doesn't go on without it.
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    f->ac_incluir->trigger();
    Preenche(*f);
    QApplication::processEvents();
    // Drops messages from the filling, so that the check after the loop speaks only of the masked
    // fields.
    dialogs->clear();
    TClientDataSet& ds = *f->DsPrinc();
    struct Caso {
        TDBEdit* edit;
        const char* digitado;
        const char* campo;
        QString mascarado;
    };
    // Length alone doesn't settle a phone: 01133334444 and 11987654321 both have eleven digits.
    // The first brings the zero of the area code and gives (011)3333-4444; the second starts with
    // 11, gets the zero added and keeps nine digits, (011)98765-4321.
    const Caso casos[] = {
        {f->edtDtNascimento, "15031988", "DTNASCIMENTO", "15/03/1988"},
        {f->edtCEP, "01310100", "CEP", "01.310-100"},
        {f->edtFone1, "01133334444", "FONE1", "(011)3333-4444"},
        {f->edtFone2, "1133334444", "FONE2", "(011)3333-4444"},  // the area code typed with two digits
        {f->edtCelular1, "11987654321", "CELULAR1", "(011)98765-4321"},
        {f->edtCPF, "11144477735", "CPF", "111.444.777-35"},
    };
    for (const Caso& c : casos) {
        c.edit->setFocus();
        // Selects what Preenche left in the field, so the digits replace it and aren't added to
        // it.
        QTest::keyClick(c.edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(c.edit, c.digitado);
        // Leaves the field by a real change of focus, which is what applies the mask; the other
        // tests call the exit handlers directly.
        QTest::keyClick(c.edit, Qt::Key_Tab);
        // A field that refuses its content would keep the focus, so this also shows that the value
        // was accepted.
        EXPECT_NE(QApplication::focusWidget(), c.edit) << c.campo << " " << Mensagens().toStdString();
        EXPECT_EQ(c.edit->text(), c.mascarado) << c.campo;
        EXPECT_EQ(ds.FieldByName(c.campo).AsString(), c.mascarado) << c.campo;
    }
    EXPECT_EQ(ds.FieldByName("DTNASCIMENTO").AsDate(), QDate(1988, 3, 15));
    EXPECT_TRUE(Mensagens().isEmpty()) << Mensagens().toStdString();

    // Digits that do not fill the mask are the field's own check to refuse.
    f->edtDtNascimento->setFocus();
    QTest::keyClick(f->edtDtNascimento, Qt::Key_A, Qt::ControlModifier);
    // Six digits where the date needs eight. They must not be turned into some other date: the
    // text stays as typed, for the user to correct.
    QTest::keyClicks(f->edtDtNascimento, "150319");
    QTest::keyClick(f->edtDtNascimento, Qt::Key_Tab);
    EXPECT_EQ(dialogs->lastText(), "Atenção...a data digitada é inválida!");
    EXPECT_EQ(f->edtDtNascimento->text(), "150319");
    QTest::keyClick(f->edtDtNascimento, Qt::Key_A, Qt::ControlModifier);
    // Puts a complete date back, or the save below would be refused.
    QTest::keyClicks(f->edtDtNascimento, "15031988");
    QTest::keyClick(f->edtDtNascimento, Qt::Key_Tab);

    f->ac_salvar->trigger();
    // Reads the row back to show that the masked form is also what gets stored, not just what the
    // edits display.
    const auto r = Rows("select DTNASCIMENTO, CEP, FONE1, FONE2, CELULAR1, CPF from CLIENTE where NOME = 'CARLOS EDUARDO'");
    ASSERT_EQ(r.size(), 1u) << Mensagens().toStdString();
    EXPECT_EQ(r[0][0].toDate(), QDate(1988, 3, 15));
    EXPECT_EQ(r[0][1].toString(), "01.310-100");
    EXPECT_EQ(r[0][2].toString(), "(011)3333-4444");
    EXPECT_EQ(r[0][3].toString(), "(011)3333-4444");
    EXPECT_EQ(r[0][4].toString(), "(011)98765-4321");
    EXPECT_EQ(r[0][5].toString(), "111.444.777-35");
}

// Rows another form (or station) added to a lookup's table while the form is open are offered
// when the list drops down, when the form comes to the front again and when the tab that holds
// the list is shown; the row chosen stays chosen.
TEST_F(CadClienteBuffet, LookupListsOfferRowsAddedWhileTheFormIsOpen)
{
    auto f = Abre();
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    Busca(*f, "Código", tcIgual, "3");
    f->ac_alterar->trigger();
    QApplication::processEvents();
    ASSERT_EQ(f->cbxClienteTipo->currentText(), "PARTICULAR");
    ASSERT_EQ(f->cbxVendedor->currentText(), "CARLA VENDAS");
    // The starting point for the first case: the type isn't offered yet, so finding it later
    // proves the list was read again.
    ASSERT_EQ(f->cbxClienteTipo->findText("BUFFET PARCEIRO"), -1);

    // Dropped down.
    Exec("INSERT INTO CLIENTETIPO (ID, DESCRICAO) VALUES (3, 'BUFFET PARCEIRO')");
    // A real click, because dropping the list down is what makes it read its table again.
    QTest::mouseClick(f->cbxClienteTipo, Qt::LeftButton);
    EXPECT_GE(f->cbxClienteTipo->findText("BUFFET PARCEIRO"), 0);
    EXPECT_EQ(f->cbxClienteTipo->currentText(), "PARTICULAR");
    // An open list would keep taking the mouse and keyboard from the steps that follow.
    f->cbxClienteTipo->hidePopup();
    QApplication::processEvents();

    // The form activated again, after another window.
    Exec("INSERT INTO VENDEDOR (ID, ID_EMPRESA, NOME, ID_MUNICIPIO, ATIVO) VALUES (2, 1, 'DANI VENDAS', 4766, 'S')");
    // Another window takes the activation away, so that activating the form afterwards is a real
    // change.
    QWidget outra;
    outra.show();
    outra.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&outra));
    // Not offered yet: the new salesperson must come from the return to the form and not from
    // something earlier.
    EXPECT_EQ(f->cbxVendedor->findText("DANI VENDAS"), -1);
    f->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(f.get()));
    QApplication::processEvents();
    EXPECT_GE(f->cbxVendedor->findText("DANI VENDAS"), 0);
    EXPECT_EQ(f->cbxVendedor->currentText(), "CARLA VENDAS");

    // The tab of the list shown.
    Exec("INSERT INTO CRM_OCUPACAO (ID, DESCRICAO) VALUES (7, 'CONFEITEIRA')");
    QTabBar* abas = f->PageControlCliente->tabBar();
    // Clicks the tab itself at its centre, as a user would, and doesn't set the index.
    QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(TfCadCliente_Buffet::tabDadosAdicionais).center());
    ASSERT_EQ(f->PageControlCliente->currentIndex(), TfCadCliente_Buffet::tabDadosAdicionais);
    QApplication::processEvents();
    EXPECT_GE(f->cbxOcupacao->findText("CONFEITEIRA"), 0);

    // Nothing of the client changed on the way.
    TClientDataSet& ds = *f->DsPrinc();
    // Reading a list again rebuilds its items; the ids in the row must come out of that as they
    // were, or a later save would store a change nobody made.
    EXPECT_EQ(ds.FieldByName("ID_CLIENTETIPO").AsInteger(), 1);
    EXPECT_EQ(ds.FieldByName("ID_VENDEDOR").AsInteger(), 1);
    f->ac_cancelar->trigger();
}
