// The salesperson registration: the ordered save checks, the default region, the copy into
// the other companies, the deletion rules, the CPF warning and the consignment tab.
#include "VendedoresFixture.h"

#include <QComboBox>
#include <QDateEdit>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "platform/Formats.h"
#include "data/reports/uDMRelClient.h"
#include "formparts/uParamRelDinamico.h"
#include "data/events/uDM_Eventos_Client.h"
#include "registrations/uCadVendedor.h"
#include "formparts/uVisualizaItensCupom.h"
#include "shell/FormFactory.h"
#include "shell/base/DBControls.h"
#include "shell/base/PainelGrade.h"
#include "tests/support/DigestoDeTeste.h"

namespace {

// Checks the salesperson form from its ordered save checks to its deletion rules, prints and tabs.
// The seeded base has salespeople 7 and 8 in company 1, the current one, with rows in company 2
// under the same numbers, so many checks compare what happens here with what must stay untouched
// there. Preenche and Novo create a salesperson; DadosDaAgenda and DadosDosCupons supply the rows
// that the bookings and receipts join. Global flags and settings must be set before the form
// opens, and dialog answers queued before the action that asks.
class CadVendedor : public Vendedores {
protected:
    // Fills what a save demands when the CPF is optional: name, CEP, municipality and birth date.
    // The CPF is left alone, so a test that needs one types it itself.
    static void Preenche(TfCadVendedor& f, const QString& nome = QStringLiteral("MARIA SOUZA"))
    {
        f.edtNome->setText(nome);
        f.edtCEP->setText("01001-000");
        f.cbxMunicipio->setCurrentIndex(f.cbxMunicipio->findText("São Paulo"));
        f.edtDtNascimento->setText("10/05/1990");
    }
    // Includes and saves a new salesperson; its ID.
    int Novo(TfCadVendedor& f, const QString& nome = QStringLiteral("MARIA SOUZA"))
    {
        f.ac_incluir->trigger();
        Preenche(f, nome);
        f.ac_salvar->trigger();
        // Found again by name in company 1, so the name must be unique there. After a refused save
        // there is no such row, and callers notice it because the ID is not above 0.
        return Value(QStringLiteral("select ID from VENDEDOR where ID_EMPRESA = 1 and NOME = '%1'").arg(nome)).toInt();
    }
    // What the agenda joins to its bookings: the event type, the hall, the client and the user.
    void DadosDaAgenda()
    {
        // Event type and hall are numbered 0, the values the bookings below refer to. A booking
        // whose joined row is missing would drop out of the agenda.
        Exec("INSERT INTO EVENTOS_TIPO_EVENTO (ID, ID_EMPRESA, DESCRICAO) VALUES (0, 1, 'ANIVERSARIO')");
        Exec("INSERT INTO EVENTOS_LOCAL_SALAO (ID, DESCRICAO_LOCAL, ID_MUNICIPIO) VALUES (0, 'SALAO PRINCIPAL', 4766)");
        // UPDATE OR INSERT with MATCHING works whether or not the common set-up already made the
        // row; a plain INSERT could hit the key.
        Exec("UPDATE OR INSERT INTO CLIENTETIPO (ID, DESCRICAO) VALUES (1, 'PARTICULAR') MATCHING (ID)");
        // Client 4 exists in company 1 and is assigned to salesperson 7.
        Exec("UPDATE OR INSERT INTO CLIENTE (ID, ID_EMPRESA, ID_CLIENTETIPO, ID_VENDEDOR, NOME, ID_MUNICIPIO, PF_PJ, DTNASCIMENTO, ATIVO, "
             "ID_MUNICIPIO_COBR, ID_MUNICIPIO_COMERC, ID_GRAU_ESCOLAR, ID_FORMACAO, ID_OCUPACAO, ID_DESCONTO_VIP, ID_PAIS) "
             "VALUES (4, 1, 1, 7, 'CLIENTE QUATRO', 4766, 'F', '1980-01-01', 'S', 4766, 4766, 0, 0, 0, 0, 1) MATCHING (ID, ID_EMPRESA)");
        Exec("UPDATE OR INSERT INTO USUARIO (PKIDUSUARIO, ID_EMPRESA, NOME, LOGIN, SENHA, DT_ALT) VALUES (1, 1, 'CAIXA', 'caixa', 'x', "
             "CURRENT_TIMESTAMP) MATCHING (PKIDUSUARIO)");
    }
    // What the receipt list joins: the client, the user and the payment form of each company.
    void DadosDosCupons()
    {
        // Client and payment form are keyed by company too, and the tests place receipts in both,
        // so each company needs its own pair.
        for (int e : {1, 2}) {
            Exec(QStringLiteral("UPDATE OR INSERT INTO CLIENTE (ID, ID_EMPRESA, ID_CLIENTETIPO, ID_VENDEDOR, NOME, ID_MUNICIPIO, PF_PJ, "
                                "DTNASCIMENTO, ATIVO, ID_MUNICIPIO_COBR, ID_MUNICIPIO_COMERC, ID_GRAU_ESCOLAR, ID_FORMACAO, ID_OCUPACAO, "
                                "ID_DESCONTO_VIP, ID_PAIS, UF, UF_COBR, UF_COMERC, RAZAO) "
                                "VALUES (1, %1, 1, 7, 'CLIENTE UM', 4766, 'F', '1980-01-01', 'S', 4766, 4766, 0, 0, 0, 0, 1, 'SP', 'SP', 'SP', "
                                "'CLIENTE UM') MATCHING (ID, ID_EMPRESA)")
                     .arg(e));
            Exec(QStringLiteral("UPDATE OR INSERT INTO FORMAPAGAMENTO (ID, ID_EMPRESA, DESCRICAO, QTDPARCELAS, DATA_ALT, TODOS_TIPOPAGAMENTO, "
                                "ID_FORMAPAGAMENTO_GRUPO) VALUES (1, %1, 'A VISTA', 1, CURRENT_TIMESTAMP, 'N', 0) MATCHING (ID, ID_EMPRESA)")
                     .arg(e));
        }
        // Users are matched by their number alone, so one row serves both companies.
        Exec("UPDATE OR INSERT INTO USUARIO (PKIDUSUARIO, ID_EMPRESA, NOME, LOGIN, SENHA, DT_ALT) VALUES (1, 1, 'CAIXA', 'caixa', 'x', "
             "CURRENT_TIMESTAMP) MATCHING (PKIDUSUARIO)");
    }
};

// A mobile number has nine digits after the area code: typed as its digits it keeps them.
TEST_F(CadVendedor, AMobileNumberKeepsItsNineDigitsAfterTheAreaCode)
{
    auto f = Abre<TfCadVendedor>("ac_cad_vendedor");
    f->ac_incluir->trigger();
    Preenche(*f);
    // The field takes focus first, then the keys are typed and Tab leaves it, the same path a user
    // follows, so the input handling really runs.
    f->edtCelular1->setFocus();
    QTest::keyClicks(f->edtCelular1, "11966665555");
    QTest::keyClick(f->edtCelular1, Qt::Key_Tab);
    // The eleven digits split into the area code 11, shown with three digits as 011, and the
    // nine-digit number 96666-5555.
    EXPECT_EQ(f->edtCelular1->text(), "(011)96666-5555");
    f->ac_salvar->trigger();
    EXPECT_EQ(Value("select CELULAR1 from VENDEDOR where ID_EMPRESA = 1 and NOME = 'MARIA SOUZA'").toString(), "(011)96666-5555")
        << Mensagens().toStdString();
}

// Saves a new salesperson, then saves it again under another name. The first save must create one
// region, the second none, and a long name must still fit the region's column.
TEST_F(CadVendedor, ANewSalespersonGetsOneDefaultRegionWithoutCitiesAndASecondSaveAddsNone)
{
    auto f = Abre<TfCadVendedor>("ac_cad_vendedor");
    f->ac_incluir->trigger();
    EXPECT_EQ(f->DsPrinc()->FieldByName("ATIVO").AsString(), "S");
    // The region tab is missing while the salesperson is not yet saved; it appears in the list
    // checked after the save.
    EXPECT_EQ(f->AbasVisiveis(), QStringList({"Cadastro", "Agenda Eventos", "Pedidos/Contratos"}));
    Preenche(*f);
    f->ac_salvar->trigger();
    const int id = Value("select ID from VENDEDOR where ID_EMPRESA = 1 and NOME = 'MARIA SOUZA'").toInt();
    // The generator stands at 20 in the common set-up, so the first inclusion gets 21. The literal
    // 21 in the queries below relies on it.
    ASSERT_EQ(id, 21) << Mensagens().toStdString();
    EXPECT_EQ(f->AbasVisiveis(), QStringList({"Cadastro", "Região do Vendedor", "Agenda Eventos", "Pedidos/Contratos"}));
    const auto r = Rows("select DESCRICAO, ID_EMPRESA, DATA_ALT from VENDEDOR_REGIAO where ID_VENDEDOR = 21");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0][0].toString(), "REGIAO PADRAO DO VENDEDOR: MARIA SOUZA");
    EXPECT_EQ(r[0][1].toInt(), 1);
    EXPECT_FALSE(r[0][2].isNull());
    // The region starts without municipalities; these are a separate table.
    EXPECT_EQ(Count("VENDEDOR_REGIAO_MUNICIPIO"), 0);
    EXPECT_EQ(Log().back().acao, "I");
    // The region made here: no warning that the salesperson has none.
    EXPECT_FALSE(Mensagens().contains(QStringLiteral("NÃO possui uma região"))) << Mensagens().toStdString();

    // Altered and saved again: the salesperson has its region already.
    ASSERT_TRUE(f->DsPrinc()->Locate("ID", 21));
    f->ac_alterar->trigger();
    f->edtNome->setText("MARIA SOUZA LIMA");
    f->ac_salvar->trigger();
    EXPECT_EQ(Value("select NOME from VENDEDOR where ID = 21 and ID_EMPRESA = 1").toString(), "MARIA SOUZA LIMA");
    // Still one: the second save found the region made by the first. The region is looked for by
    // salesperson and not by name, which has changed meanwhile.
    EXPECT_EQ(Regioes(21, 1), 1);

    // A long name: the region's name is cut to 50 characters.
    const QString longo = QStringLiteral("ANA CAROLINA DE ALBUQUERQUE FIGUEIREDO VASCONCELOS");  // 50 characters
    const int outro = Novo(*f, longo);
    ASSERT_GT(outro, 0) << Mensagens().toStdString();
    // The prefix, with its final space, takes 27 characters, so 23 of the 50-character name fit:
    // 27 + 23 = 50.
    EXPECT_EQ(Value(QStringLiteral("select DESCRICAO from VENDEDOR_REGIAO where ID_VENDEDOR = %1").arg(outro)).toString(),
              QStringLiteral("REGIAO PADRAO DO VENDEDOR: ") + longo.left(23));
}

// Alters salespeople 7 and 8, where 8 has a region in company 1 and 7 has one only in company 2.
// Saving an existing record also creates the missing region, and the search for one is limited to
// the current company.
TEST_F(CadVendedor, AnExistingRegionOfTheCompanyMeansNoDefaultOne)
{
    Regiao(50, 1, 8, "ZONA NORTE");
    Regiao(51, 2, 7, "OUTRA EMPRESA");
    auto f = Abre<TfCadVendedor>("ac_cad_vendedor");
    for (int id : {7, 8}) {
        ASSERT_TRUE(f->DsPrinc()->Locate("ID", id));
        f->ac_alterar->trigger();
        // A new birth date gives the save something to write without touching the name, which is
        // used in the region's description.
        f->edtDtNascimento->setText("02/02/1982");
        f->ac_salvar->trigger();
    }
    EXPECT_EQ(Regioes(8, 1), 1);  // its own region only
    // Salesperson 7 had a region only in another company: it gets its default one here.
    EXPECT_EQ(Value("select DESCRICAO from VENDEDOR_REGIAO where ID_VENDEDOR = 7 and ID_EMPRESA = 1").toString(),
              "REGIAO PADRAO DO VENDEDOR: JOAO DA SILVA");
}

// Starts with everything missing and saves again and again. Each save must name the first gap in
// the order CPF, CEP, municipality, name, birth date; the step then fills just that one, so the
// next message shows what is checked after it.
TEST_F(CadVendedor, TheSaveChecksComeInTheirOrder)
{
    Config("VENDEDOR_CPFCNPJ = 'S'");
    auto f = Abre<TfCadVendedor>("ac_cad_vendedor");
    f->ac_incluir->trigger();
    // Two spaces and not an empty text: the name must be treated as missing when its turn comes.
    f->edtNome->setText("  ");
    // Each step fills the field the previous save asked for.
    const struct {
        // The message expected from the save, and the action that satisfies it afterwards.
        QString mensagem;
        std::function<void()> preenche;
    } passos[] = {
        {"Atenção...\nÉ necessário informar o CPF .", [&] { f->edtCPF->setText("390.533.447-05"); }},
        {"Atenção...\nÉ necessário informar o CEP.", [&] { f->edtCEP->setText("01.001-000"); }},
        {"Atenção...\nÉ necessário informar o Municipio.", [&] { f->cbxMunicipio->setCurrentIndex(f->cbxMunicipio->findText("Campinas")); }},
        {"Atenção...\nÉ necessário informar o Nome.", [&] { f->edtNome->setText("RITA"); }},
        {"Atenção...\nÉ necessário informar a Data de Nascimento.", [&] { f->edtDtNascimento->setText("01/01/1990"); }},
    };
    for (const auto& p : passos) {
        // Cleared each round so that lastText cannot return the message of the round before.
        dialogs->clear();
        f->ac_salvar->trigger();
        EXPECT_EQ(dialogs->lastText(), p.mensagem);
        // A refused save keeps the inclusion open; the following steps go on filling the same
        // record.
        EXPECT_EQ(f->DsPrinc()->State(), TDataSetState::dsInsert);
        // Salespeople 7 and 8 alone: nothing was written by the refused save.
        EXPECT_EQ(Count("VENDEDOR where ID_EMPRESA = 1"), 2);
        p.preenche();
    }
    // The fifth step filled the last gap, so this sixth save goes through.
    f->ac_salvar->trigger();
    EXPECT_EQ(Count("VENDEDOR where ID_EMPRESA = 1 and NOME = 'RITA' and CPF = '390.533.447-05'"), 1) << Mensagens().toStdString();
    // The state was not typed; it follows from the chosen municipality.
    EXPECT_EQ(Value("select UF from VENDEDOR where NOME = 'RITA'").toString(), "SP");

    // With the setting off an empty CPF is taken.
    Config("VENDEDOR_CPFCNPJ = 'N'");
    dialogs->clear();
    // Preenche types no CPF, so this save shows that the requirement went away with the setting.
    EXPECT_GT(Novo(*f), 0) << Mensagens().toStdString();
}

// Repeats the inclusion under four values of VER_CLIENTE_EMPRESA. Only N copies the new
// salesperson to the other companies; S, an empty value and an unknown letter all leave it in
// company 1.
TEST_F(CadVendedor, SharedClientsCopyTheSalespersonIntoEveryOtherCompany)
{
    // Salesperson 21 already exists in company 2 with a region of its own; company 3 lacks it.
    Vendedor(21, 2, "NOME ANTIGO", "");
    // Company 2 has a region for number 21 already, so the copy must update the name there without
    // adding a second region.
    Regiao(60, 2, 21, "REGIAO DA FILIAL");
    const struct {
        const char* valor;
        bool copia;
    } casos[] = {{"N", true}, {"S", false}, {"", false}, {"X", false}};
    // Grows by 10 per round, giving the new salespeople the numbers 21, 31, 41 and 51, so one
    // round's rows cannot be mistaken for another's.
    int seq = 20;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.valor);
        Config(QStringLiteral("VER_CLIENTE_EMPRESA = '%1'").arg(QString::fromLatin1(c.valor)));
        // Set in each round, so the number of the next inclusion is known beforehand.
        Exec(QStringLiteral("SET GENERATOR GEN_VENDEDOR_ID TO %1").arg(seq));
        // Opened after the setting is changed and anew in each round, as the copying save leaves
        // the form's list reduced to one record.
        auto f = Abre<TfCadVendedor>("ac_cad_vendedor");
        const int id = Novo(*f, QStringLiteral("MARIA %1").arg(seq));
        ASSERT_EQ(id, seq + 1) << Mensagens().toStdString();
        if (c.copia) {
            // The old name in company 2 was overwritten, so a copy updates a row that exists and
            // inserts one that is missing, as in company 3.
            EXPECT_EQ(Value("select NOME from VENDEDOR where ID = 21 and ID_EMPRESA = 2").toString(), "MARIA 20");
            EXPECT_EQ(Value("select NOME from VENDEDOR where ID = 21 and ID_EMPRESA = 3").toString(), "MARIA 20");
            EXPECT_EQ(Regioes(21, 2), 1);  // it had one there
            EXPECT_EQ(Value("select DESCRICAO from VENDEDOR_REGIAO where ID_VENDEDOR = 21 and ID_EMPRESA = 3").toString(),
                      "REGIAO PADRAO DO VENDEDOR: MARIA 20");
            // The form's list then holds only the saved salesperson.
            EXPECT_EQ(f->DsPrinc()->RecordCount(), 1);
        } else {
            // No row with this number outside company 1.
            EXPECT_EQ(Count(QStringLiteral("VENDEDOR where ID = %1 and ID_EMPRESA <> 1").arg(id)), 0);
        }
        seq += 10;
    }
}

// Copying is switched on, but there is no other company to copy to: the save must succeed without
// an SQL error caused by the empty list.
TEST_F(CadVendedor, WithOneCompanyTheCopyDoesNothing)
{
    Exec("DELETE FROM EMPRESA WHERE ID <> 1");
    Config("VER_CLIENTE_EMPRESA = 'N'");
    auto f = Abre<TfCadVendedor>("ac_cad_vendedor");
    ASSERT_EQ(Novo(*f), 21) << Mensagens().toStdString();
    EXPECT_EQ(Count("VENDEDOR where ID = 21"), 1);
    EXPECT_FALSE(dialogs->sawText("Erro SQL")) << Mensagens().toStdString();
}

// Makes one of the copies fail and checks that each company's copy stands or falls alone. Company
// 2 loses its salesperson row together with the refused region, company 3 gets both rows, and the
// save in company 1 holds.
TEST_F(CadVendedor, AFailedCopyLeavesThatCompanyAloneAndTheOthersAreCopied)
{
    Exec("CREATE EXCEPTION E_TESTE_VENDEDOR 'vendedor recusado'");
    // The trigger refuses regions of company 2 only. The region is written after the salesperson,
    // so at that point the salesperson row of company 2 already exists and has to be undone.
    Exec("CREATE TRIGGER TR_TESTE_VENDEDOR_REGIAO FOR VENDEDOR_REGIAO BEFORE INSERT AS BEGIN "
         "IF (NEW.ID_EMPRESA = 2) THEN EXCEPTION E_TESTE_VENDEDOR; END");
    Config("VER_CLIENTE_EMPRESA = 'N'");
    auto f = Abre<TfCadVendedor>("ac_cad_vendedor");
    // The ID is still returned: a failed copy elsewhere does not cancel the record of the current
    // company.
    ASSERT_EQ(Novo(*f), 21) << Mensagens().toStdString();
    // Company 2: the salesperson row went with its failed region.
    EXPECT_EQ(Count("VENDEDOR where ID = 21 and ID_EMPRESA = 2"), 0);
    EXPECT_EQ(Regioes(21, 2), 0);
    EXPECT_EQ(Count("VENDEDOR where ID = 21 and ID_EMPRESA = 3"), 1);
    EXPECT_EQ(Regioes(21, 3), 1);
    // The failure is not silent; the text of the database exception reaches the user.
    EXPECT_TRUE(dialogs->sawText("vendedor recusado")) << Mensagens().toStdString();
}

// Here the refused region belongs to the current company, and the result is the opposite of a
// failed copy: the salesperson and its default region are saved together or not at all.
TEST_F(CadVendedor, AFailedDefaultRegionUndoesTheWholeSave)
{
    Exec("CREATE EXCEPTION E_TESTE_REGIAO 'regiao recusada'");
    // No condition on the company, so the default region of the current one is refused as well.
    Exec("CREATE TRIGGER TR_TESTE_REGIAO FOR VENDEDOR_REGIAO BEFORE INSERT AS BEGIN EXCEPTION E_TESTE_REGIAO; END");
    auto f = Abre<TfCadVendedor>("ac_cad_vendedor");
    f->ac_incluir->trigger();
    Preenche(*f);
    f->ac_salvar->trigger();
    EXPECT_EQ(Count("VENDEDOR where NOME = 'MARIA SOUZA'"), 0);
    EXPECT_TRUE(dialogs->sawText("regiao recusada")) << Mensagens().toStdString();
    EXPECT_TRUE(EmEdicaoDataSet(f->DsPrinc()));  // nothing typed is lost
    EXPECT_EQ(f->edtNome->text(), "MARIA SOUZA");
    // Leaves editing before the form is destroyed.
    f->ac_cancelar->trigger();
}

// Deletion looks for receipts of the current company only. Salesperson 7 has one there and is
// kept; salesperson 8 sold in company 2 alone and may be deleted here.
TEST_F(CadVendedor, AReceiptInTheCurrentCompanyBlocksTheDeletion)
{
    Cupom(1, 1, 7);
    Cupom(2, 2, 8);  // salesperson 8 sold only in company 2
    auto f = Abre<TfCadVendedor>("ac_cad_vendedor");
    ASSERT_TRUE(f->DsPrinc()->Locate("ID", 7));
    // No answer is queued, and the last dialog is the refusal with the salesperson's name.
    f->ac_excluir->trigger();
    EXPECT_EQ(dialogs->lastText(),
              "Atenção...\nO Vendedor ja possui vendas cadastradas :\n(JOAO DA SILVA)\nO Vendedor não será excluida!");
    EXPECT_EQ(Count("VENDEDOR where ID = 7 and ID_EMPRESA = 1"), 1);
    ASSERT_TRUE(f->DsPrinc()->Locate("ID", 8));
    dialogs->answers.push_back(IDYES);
    f->ac_excluir->trigger();
    EXPECT_EQ(Count("VENDEDOR where ID = 8 and ID_EMPRESA = 1"), 0) << Mensagens().toStdString();
    // Deleting removes the row of company 1; the row with the same number in company 2 stays.
    EXPECT_EQ(Count("VENDEDOR where ID = 8 and ID_EMPRESA = 2"), 1);
    EXPECT_EQ(Log().back().acao, "D");
}

// A deleted salesperson takes its regions in the company with their cities: the city is free
// for another salesperson's region at once. Its copy in another company keeps its own.
TEST_F(CadVendedor, ADeletedSalespersonTakesItsRegionsAndTheirCities)
{
    // Salesperson 8 gets two regions in company 1, one with two cities and one with none, and a
    // region in company 2 that holds the same city 4766. Region 53 belongs to salesperson 7 and
    // must survive.
    Regiao(50, 1, 8, "ZONA NORTE");
    Cidade(50, 1, 8, 4766);
    Cidade(50, 1, 8, 1);
    Regiao(51, 1, 8, "ZONA SUL");
    Regiao(52, 2, 8, "FILIAL NORTE");
    Cidade(52, 2, 8, 4766);
    Regiao(53, 1, 7, "CENTRO");
    Cidade(53, 1, 7, 5);
    auto f = Abre<TfCadVendedor>("ac_cad_vendedor");
    ASSERT_TRUE(f->DsPrinc()->Locate("ID", 8));
    dialogs->answers.push_back(IDYES);
    f->ac_excluir->trigger();
    ASSERT_EQ(Count("VENDEDOR where ID = 8 and ID_EMPRESA = 1"), 0) << Mensagens().toStdString();
    EXPECT_EQ(dialogs->lastText(), "Registro excluido com sucesso.");
    EXPECT_EQ(Count("VENDEDOR_REGIAO where ID_EMPRESA = 1 and ID_VENDEDOR = 8"), 0);
    // Cities are checked by region number, since the regions themselves are gone and could no
    // longer lead to them.
    EXPECT_EQ(Count("VENDEDOR_REGIAO_MUNICIPIO where ID_REGIAO in (50, 51)"), 0);
    // Two each for regions and cities: number 52 of the other company and 53 of the other
    // salesperson.
    EXPECT_EQ(Count("VENDEDOR_REGIAO where ID in (52, 53)"), 2);
    EXPECT_EQ(Count("VENDEDOR_REGIAO_MUNICIPIO where ID_REGIAO in (52, 53)"), 2);
    dialogs->clear();
    // Asks whether city 4766 is taken in company 1. The row of region 50 is gone and that of
    // region 52 belongs to company 2, so the answer is no.
    EXPECT_FALSE(DMClient2->CidadeJaCadastradaOutraRegiao(4766, 1)) << Mensagens().toStdString();
}

// Blocks the deletion first through a client, then through a receivable. Each refusal names the
// kind of record found.
TEST_F(CadVendedor, ASalespersonWithClientsOrReceivablesIsNotDeleted)
{
    Exec("insert into CLIENTE (ID, ID_EMPRESA, NOME, RAZAO, ID_CLIENTETIPO, ID_VENDEDOR, ID_MUNICIPIO, PF_PJ, DTNASCIMENTO, ATIVO, "
         "ID_MUNICIPIO_COBR, ID_MUNICIPIO_COMERC, ID_GRAU_ESCOLAR, ID_FORMACAO, ID_OCUPACAO, ID_DESCONTO_VIP, ID_PAIS) "
         "values (301, 1, 'ANA', 'ANA', 0, 8, 4766, 'F', '1990-01-01', 'S', 4766, 4766, 0, 0, 0, 0, 1)");
    auto f = Abre<TfCadVendedor>("ac_cad_vendedor");
    ASSERT_TRUE(f->DsPrinc()->Locate("ID", 8));
    dialogs->answers.push_back(IDYES);
    f->ac_excluir->trigger();
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nEste Vendedor não pode ser excluído, possui : Clientes.");
    EXPECT_EQ(Count("VENDEDOR where ID = 8 and ID_EMPRESA = 1"), 1);
    // The client is moved away first, so the next refusal can come from the receivable alone.
    Exec("update CLIENTE set ID_VENDEDOR = 0 where ID_VENDEDOR = 8");
    Exec("insert into LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_VENDEDOR, ID_USUARIO, "
         "TIPO_LANCAMENTO, NUM_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR) "
         "values (900, 1, 301, 1, 0, 8, 1, 'M', 0, 1, 1, '2026-04-01', '2026-05-01', 100)");
    f->ac_excluir->trigger();
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nEste Vendedor não pode ser excluído, possui : Contas a Receber.");
    EXPECT_EQ(Count("VENDEDOR where ID = 8 and ID_EMPRESA = 1"), 1);
}

// An event sale made by the salesperson, or a user who sells as the salesperson, would point at
// nobody: the deletion is refused naming them.
TEST_F(CadVendedor, ASalespersonWithEventSalesOrUsersIsNotDeleted)
{
    // insere creates the record that blocks, remove takes it away again, and nome is how the
    // refusal calls it.
    struct Caso { QString insere, remove, nome; };
    // The event sale names salesperson 8 in its own ID_VENDEDOR and has no booking; the user row
    // does the same in USUARIO. Either one is enough to block.
    const Caso casos[] = {
        {QStringLiteral("INSERT INTO EVENTOS_VENDAS (ID, ID_EMPRESA, ID_TEMA, ID_CLIENTE, ID_LOCAL_SALAO, ID_TIPO_EVENTO, ID_PACOTES, "
                        "ID_AGENDAMENTO, ID_USUARIO, ID_ICMS, ID_CFOP, DATA_EVENTO, DATA, HORA, QTD_CONVIDADO_ADULTO, "
                        "QTD_CONVIDADO_CRIANCA, QTD_PESSOAS_ADICIONAL, CUSTO_GARCAO, STATUS_VENDA, TOTALBRUTO, TOTALLIQUIDO, "
                        "VALIDADO, CUSTO_DO_PACOTE, ID_VENDEDOR) VALUES (60, 1, 0, 4, 0, 0, 0, 0, 1, 0, '5102', '2026-05-01', "
                        "'2026-05-01', '10:00:00', 10, 5, 0, 0, 'A', 0, 0, 'N', 'N', 8)"),
         QStringLiteral("DELETE FROM EVENTOS_VENDAS"), QStringLiteral("Pedidos/Contratos")},
        {QStringLiteral("INSERT INTO USUARIO (PKIDUSUARIO, ID_EMPRESA, NOME, LOGIN, SENHA, DT_ALT, ID_VENDEDOR) "
                        "VALUES (61, 1, 'VENDE', 'vende', 'x', CURRENT_DATE, 8)"),
         QStringLiteral("DELETE FROM USUARIO where PKIDUSUARIO = 61"), QString::fromUtf8("Usuários")},
    };
    // Opened once, before the blocking rows exist. They are still found, so the check reads the
    // database when the deletion is asked for.
    auto f = Abre<TfCadVendedor>("ac_cad_vendedor");
    for (const Caso& c : casos) {
        Exec(c.insere);
        ASSERT_TRUE(f->DsPrinc()->Locate("ID", 8));
        dialogs->clear();
        // A Yes is ready, so the row can survive only because of the refusal and not for want of
        // an answer.
        dialogs->answers.push_back(IDYES);
        f->ac_excluir->trigger();
        EXPECT_EQ(dialogs->lastText(), "Atenção...\nEste Vendedor não pode ser excluído, possui : " + c.nome + ".")
            << Mensagens().toStdString();
        EXPECT_EQ(Count("VENDEDOR where ID = 8 and ID_EMPRESA = 1"), 1) << c.nome.toStdString();
        // Removed before the next round, where the message must name the other kind of record
        // only.
        Exec(c.remove);
    }
}

// The commission percentage is stored as typed, with its decimal comma: it is what the
// commission figures are computed from.
TEST_F(CadVendedor, TheCommissionIsStoredAsTyped)
{
    auto f = Abre<TfCadVendedor>("ac_cad_vendedor");
    // Typed text and expected amount. The comma is the decimal sign on the form: 5,75 must become
    // 5.75, not 575.
    const std::pair<const char*, const char*> casos[] = {{"5,75", "5.75"}, {"12,5", "12.50"}, {"0,3", "0.30"}, {"10", "10.00"}};
    for (const auto& [digitado, gravado] : casos) {
        ASSERT_TRUE(f->DsPrinc()->Locate("ID", 7));
        f->ac_alterar->trigger();
        f->edtComissao->setText(QString::fromLatin1(digitado));
        f->ac_salvar->trigger();
        // Both sides go through Money::parse, so amounts are compared and not their spelling: 0.3
        // and 0.30 are equal.
        EXPECT_EQ(Money::parse(Value("select COMISSAO from VENDEDOR where ID = 7 and ID_EMPRESA = 1").toString()),
                  Money::parse(QString::fromLatin1(gravado)))
            << digitado << Mensagens().toStdString();
    }
}

// Tries the deletion with no password, with a wrong one and with the right one. The first two
// leave the row in place.
TEST_F(CadVendedor, DeletingAsksTheSupervisorPasswordWhenTheSettingSaysSo)
{
    // The setting holds the digest of the password, while the dialog is given the plain text, as a
    // user would type it.
    Exec(QStringLiteral("update CONFIGURACOES_GERAIS set SENHA_MASTER = '%1' where ID_EMPRESA = 1")
             .arg(korva::test::DigestoDeTeste("Qz7#wpk")));
    Config("VENDEDOR_EXCLUIR_SENHA = 'S'");
    auto f = Abre<TfCadVendedor>("ac_cad_vendedor");
    ASSERT_TRUE(f->DsPrinc()->Locate("ID", 8));
    f->ac_excluir->trigger();  // no password given
    EXPECT_EQ(dialogs->shown.back().kind, "supervisor");
    EXPECT_EQ(Count("VENDEDOR where ID = 8 and ID_EMPRESA = 1"), 1);
    // One password is used up by each request, so every attempt needs its own.
    dialogs->supervisorPasswords.push_back("errada");
    f->ac_excluir->trigger();
    EXPECT_EQ(Count("VENDEDOR where ID = 8 and ID_EMPRESA = 1"), 1);
    dialogs->supervisorPasswords.push_back("Qz7#wpk");
    // The confirmation is queued for the last attempt, the one that should get past the password.
    dialogs->answers.push_back(IDYES);
    f->ac_excluir->trigger();
    EXPECT_EQ(Count("VENDEDOR where ID = 8 and ID_EMPRESA = 1"), 0) << Mensagens().toStdString();
}

// A CPF already used by another salesperson is only pointed out: the exit handler still returns
// true and the save goes on. An invalid number makes it return false. The search is limited to the
// current company.
TEST_F(CadVendedor, ACpfOfAnotherSalespersonWarnsWithinTheCompanyOnly)
{
    auto f = Abre<TfCadVendedor>("ac_cad_vendedor");
    f->ac_incluir->trigger();
    f->edtCPF->setText("111.444.777-35");
    EXPECT_TRUE(f->edtCPFExit());
    EXPECT_EQ(dialogs->lastText(), "Documento já Existe :\nID : 7\nNome : JOAO DA SILVA");
    dialogs->clear();
    f->edtCPF->setText("52998224725");  // salesperson 8 of company 2 has it
    EXPECT_TRUE(f->edtCPFExit());
    EXPECT_TRUE(dialogs->shown.empty()) << Mensagens().toStdString();
    // The exit handler also punctuated the number in the record, although it was typed as bare
    // digits.
    EXPECT_EQ(f->DsPrinc()->FieldByName("CPF").AsString(), "529.982.247-25");
    f->edtCPF->setText("111.444.777-00");
    EXPECT_FALSE(f->edtCPFExit());
    EXPECT_EQ(dialogs->lastText(), "Atenção.. o CPF digitado é inválido.");
    // The warning does not stop the save.
    f->edtCPF->setText("111.444.777-35");
    Preenche(*f);
    f->ac_salvar->trigger();
    // Two rows now share the number: salesperson 7 and the one just saved.
    EXPECT_EQ(Count("VENDEDOR where ID_EMPRESA = 1 and CPF = '111.444.777-35'"), 2) << Mensagens().toStdString();
    f->DsPrinc()->Locate("ID", 7);
    f->ac_alterar->trigger();
    dialogs->clear();
    EXPECT_TRUE(f->edtCPFExit());  // its own number is not told, the new salesperson's is
    // The record being altered is left out of the search, so the other holder of the number, 21,
    // is found.
    EXPECT_EQ(dialogs->lastText(), "Documento já Existe :\nID : 21\nNome : MARIA SOUZA");
    f->ac_cancelar->trigger();
}

// Prints twice with the same action. The query page gives the list of the company, the register
// page the record of the salesperson on show.
TEST_F(CadVendedor, PrintsTheListOnTheQueryPageAndTheRecordOnTheRegisterPage)
{
    CapturaRelatorios();
    auto f = Abre<TfCadVendedor>("ac_cad_vendedor");
    // The query page lists the company's salespeople as the grid holds them.
    f->ac_imprimir->trigger();
    ASSERT_EQ(docs.size(), 1u) << Mensagens().toStdString();
    QStringList t = docs[0].texts();
    EXPECT_TRUE(t.contains("Listagem de Vendedores"));
    EXPECT_TRUE(t.contains("JOAO DA SILVA"));
    EXPECT_TRUE(t.contains("PAULA REIS"));
    EXPECT_FALSE(t.contains("PAULA FILIAL"));  // company 2's
    EXPECT_TRUE(t.contains("111.444.777-35"));
    // The register page prints the record of the salesperson shown, with its city.
    ASSERT_TRUE(f->DsPrinc()->Locate("ID", 7));
    // Moves to the register page, which is what turns the next print into a record of one
    // salesperson.
    f->ac_visualizar->trigger();
    f->ac_imprimir->trigger();
    ASSERT_EQ(docs.size(), 2u) << Mensagens().toStdString();
    t = docs[1].texts();
    EXPECT_TRUE(t.contains("Ficha de Vendedores"));
    EXPECT_TRUE(t.contains("JOAO DA SILVA"));
    EXPECT_FALSE(t.contains("PAULA REIS"));
    EXPECT_TRUE(t.contains("Quantidade de Registros selecionados : 1"));
}

// Only company 1 is emptied. The salespeople of company 2 remain in the table, and the form must
// still treat its list as empty.
TEST_F(CadVendedor, AnEmptyListPrintsNothingAndSaysSo)
{
    Exec("DELETE FROM VENDEDOR WHERE ID_EMPRESA = 1");
    CapturaRelatorios();
    auto f = Abre<TfCadVendedor>("ac_cad_vendedor");
    f->ac_imprimir->trigger();
    EXPECT_TRUE(docs.empty());
    EXPECT_EQ(dialogs->lastText(), "Atenção... \nNenhum registro a ser visualizado.");
}

// ------------------------------------------------------------------ receipts, agenda and orders

TEST_F(CadVendedor, TheReceiptsTabListsTheCurrentCompanysReceiptsWithTheirTotals)
{
    // Set before the form opens, because this flag decides which tabs the form offers.
    DMClient->bModuloEventos = false;
    DadosDosCupons();
    // Receipts 1 and 2 are the ones to be counted; 3 has the same salesperson number in company 2
    // and 4 belongs to salesperson 8.
    Cupom(1, 1, 7, "100");
    Cupom(2, 1, 7, "40.50");
    Cupom(3, 2, 7, "999");  // the same salesperson number in company 2
    Cupom(4, 1, 8, "70");
    // NULL instead of a letter, which a plain comparison in SQL would neither match nor exclude;
    // it has to count as not closed.
    Exec("UPDATE CUPOMFISCAL SET VALIDADO = NULL WHERE IDCUPOM = 2");
    auto f = Abre<TfCadVendedor>("ac_cad_vendedor");
    ASSERT_TRUE(f->DsPrinc()->Locate("ID", 7));
    f->ac_visualizar->trigger();
    // The receipts are read when the tab is shown, so the totals can be checked after this switch.
    f->PageControlVendedor->setCurrentIndex(TfCadVendedor::tabVendas);
    QApplication::processEvents();
    EXPECT_EQ(DMClient->cdsCupomRel->RecordCount(), 2);
    EXPECT_EQ(f->lblQtdCupons->text(), "2");
    // 100 + 40.50 of receipts 1 and 2; the 999 of company 2 would show at once.
    EXPECT_EQ(f->lblTotalLiquido->text(), FormatCurr("R$ #,##0.00", Money::parse("140.50")));
    EXPECT_EQ(f->lblQtdCuponsNaoFechados->text(), "1");  // an empty VALIDADO is not closed
    EXPECT_EQ(f->lblTotalLiquidoNaoFechados->text(), FormatCurr("R$ #,##0.00", Money::parse("40.50")));
    {
        // The receipts show titled columns, the number first; internal keys stay hidden.
        QTableView* g = f->GridCupons;
        // logicalIndex(0) is the column displayed first, whatever its position in the dataset.
        EXPECT_EQ(g->model()->headerData(g->horizontalHeader()->logicalIndex(0), Qt::Horizontal).toString(),
                  QString::fromUtf8("Nº Cupom"));
        // Searches by heading, as the position of the key column is not fixed here.
        for (int c = 0; c < g->model()->columnCount(); ++c)
            if (g->model()->headerData(c, Qt::Horizontal).toString() == "ID_CLIENTE") EXPECT_TRUE(g->isColumnHidden(c));
    }
    // Navigating with the tab open must reload it: salesperson 8 has receipt 4 only, and that one
    // is closed.
    f->ac_nav_proximo->trigger();  // salesperson 8
    EXPECT_EQ(f->lblQtdCupons->text(), "1");
    EXPECT_EQ(f->lblQtdCuponsNaoFechados->text(), "0");
}

// The receipts summary: per payment type, the whole amount paid in the current company's
// receipts of the salesperson, a thousand and more printed to the cent.
TEST_F(CadVendedor, TheReceiptsSummaryPrintsEveryPaymentTypesWholeAmount)
{
    DMClient->bModuloEventos = false;
    DadosDosCupons();
    // Above a thousand and with cents, so a lost thousands separator or a rounded amount would be
    // visible in the printed text.
    Cupom(1, 1, 7, "1234.56");
    Cupom(2, 1, 7, "50");
    Cupom(3, 2, 7, "999");  // the same salesperson number in company 2
    Exec("UPDATE OR INSERT INTO TIPOPAGAMENTO (ID, DESCRICAO) VALUES (1, 'DINHEIRO') MATCHING (ID)");
    Exec("UPDATE OR INSERT INTO TIPOPAGAMENTO (ID, DESCRICAO) VALUES (2, 'CARTAO') MATCHING (ID)");
    Exec("INSERT INTO CUPOMPAGAMENTO (ID, IDCUPOM, ID_EMPRESA, ID_TIPOPAGAMENTO, VALOR) VALUES (1, 1, 1, 1, 1234.56)");
    Exec("INSERT INTO CUPOMPAGAMENTO (ID, IDCUPOM, ID_EMPRESA, ID_TIPOPAGAMENTO, VALOR) VALUES (2, 2, 1, 2, 50)");
    // A cash payment in company 2: if it leaked in, the cash line would read 2.233,56 instead of
    // 1.234,56.
    Exec("INSERT INTO CUPOMPAGAMENTO (ID, IDCUPOM, ID_EMPRESA, ID_TIPOPAGAMENTO, VALOR) VALUES (3, 3, 2, 1, 999)");
    auto f = Abre<TfCadVendedor>("ac_cad_vendedor");
    ASSERT_TRUE(f->DsPrinc()->Locate("ID", 7));
    f->ac_visualizar->trigger();
    f->PageControlVendedor->setCurrentIndex(TfCadVendedor::tabVendas);
    QApplication::processEvents();
    // Capturing starts just before the button, so docs holds the summary alone.
    CapturaRelatorios();
    f->btnRelCupons->click();
    ASSERT_EQ(docs.size(), 1u) << Mensagens().toStdString();
    QStringList tipos, valores;
    for (const ReportItem* it : docs[0].itemsOf("RLMemo")) tipos << it->text.trimmed();
    for (const ReportItem* it : docs[0].itemsOf("RLMemoValor")) valores << it->text.trimmed();
    // Three items for two payment types: the first of each list is not a payment line, which is
    // why the loop below starts at 1.
    ASSERT_EQ(tipos.size(), 3) << tipos.join('|').toStdString();
    ASSERT_EQ(valores.size(), 3) << valores.join('|').toStdString();
    QStringList linhas;
    // The printed name is followed by dots up to the amount; section keeps what stands before the
    // first one.
    for (int i = 1; i < 3; ++i) linhas << tipos[i].section('.', 0, 0) + "=" + valores[i];
    // Sorted, so the result does not depend on the order in which the report prints the types.
    linhas.sort();
    EXPECT_EQ(linhas, (QStringList{"CARTAO=R$ 50,00", "DINHEIRO=R$ 1.234,56"}));
}

// Opens the items window from the grid and reads it while it is shown. The items must be those of
// receipt 1 of the current company, although company 2 has a receipt with the same number.
TEST_F(CadVendedor, DoubleClickingAReceiptShowsItsItemsOfTheCurrentCompanyWithTheirSums)
{
    DMClient->bModuloEventos = false;
    DadosDosCupons();
    Produtos();
    Exec("UPDATE OR INSERT INTO CFOP (ID, DESCRICAO, DESCRICAOLONGA, TIPO, OPERACAO) VALUES ('5102', 'VENDA', 'VENDA', 'D', 'S') "
         "MATCHING (ID)");
    // Receipt 1 of company 1 sold 2 x 10 and 1.5 x 10: 35; company 2's receipt 1, 7 x 10.
    CabecalhoCupom(1, 1, 7, "35");
    // Its 7 pieces would turn the quantity into 10.5 and the subtotal into 105 if the company were
    // left out of the query.
    CabecalhoCupom(1, 2, 8, "70");  // the same number in company 2
    // Adds a line to receipt 1 of the given company at a fixed price of 10 and cost of 5, so the
    // caller passes a total equal to quantity times 10.
    auto item = [&](int id, int empresa, int produto, const char* qtd, const char* total) {
        Exec(QStringLiteral("insert into CUPOMITEM (ID, IDCUPOM, ID_EMPRESA, ID_PRODUTO, ID_CFOP, QUANTIDADE, PRECO, PRECOCUSTO, "
                            "VALORTOTAL) values (%1, 1, %2, %3, '5102', %4, 10, 5, %5)")
                 .arg(id).arg(empresa).arg(produto).arg(QLatin1String(qtd), QLatin1String(total)));
    };
    item(1, 1, 1, "2", "20");
    item(2, 1, 2, "1.5", "15");
    item(3, 2, 1, "7", "70");
    // Run once the items exist, and once for each company, since both have a receipt 1.
    Exec(korva::test::TotaisDoDocumento(korva::test::Documento::Cupom, {1}, 1));
    Exec(korva::test::TotaisDoDocumento(korva::test::Documento::Cupom, {1}, 2));
    auto f = Abre<TfCadVendedor>("ac_cad_vendedor");
    ASSERT_TRUE(f->DsPrinc()->Locate("ID", 7));
    f->ac_visualizar->trigger();
    f->PageControlVendedor->setCurrentIndex(TfCadVendedor::tabVendas);
    QApplication::processEvents();
    ASSERT_EQ(DMClient->cdsCupomRel->RecordCount(), 1);
    // The -1 values cannot come from the window, so a hook that was not called would fail the
    // checks below.
    int cupom = -1, linhas = -1;
    QString quantidade, subtotal, titulo;
    // Replaces the modal run of the window. The values are copied out here because the window need
    // not exist any more once the click has been handled.
    dialogs->onShowModal = [&](QDialog* d) {
        auto* itens = qobject_cast<TfVisualizaItensCupom*>(d);
        if (!itens) return 1;
        cupom = itens->pID_Cupom;
        itens->show();  // the items are read when the window shows
        titulo = itens->windowTitle();
        linhas = itens->GridItens->model()->rowCount();
        quantidade = itens->lblQuantidade->text();
        subtotal = itens->lblSubTotal->text();
        itens->hide();
        return 1;
    };
    // The signal is sent by hand for the first row, so the test does not depend on where the row
    // is drawn.
    emit f->GridCupons->doubleClicked(f->GridCupons->model()->index(0, 0));
    EXPECT_EQ(cupom, 1);
    EXPECT_EQ(titulo, "Itens do Cupom de Venda");
    EXPECT_EQ(linhas, 2);
    // 2 + 1.5 pieces.
    EXPECT_EQ(quantidade, "  Total quantidade peças : " + FormatCurr("0.0", Money::parse("3.5")));
    // Quantity times the unit price of each item: 2 x 10 + 1.5 x 10.
    EXPECT_EQ(subtotal, FormatCurr("R$ #,##0.00", Money::parse("35")));
    EXPECT_EQ(Mensagens(), "Itens do Cupom de Venda");  // the window only, no error
}

// Counts the orders of salesperson 7, reached through the booking each order belongs to, with
// separate figures for those not closed. Afterwards it checks the bookings in the agenda and the
// effect of a period without orders.
TEST_F(CadVendedor, TheOrdersTabCountsLikeTheReceiptsTab)
{
    // Taken from the application's clock, so the dates match the period the form proposes even
    // when that clock is not the system's.
    const QString hoje = Clock::Today().toString(Qt::ISODate);
    // The agenda lists bookings with their client, event type, hall and operator.
    DadosDaAgenda();
    // Booking 1 belongs to salesperson 7 and booking 2 to salesperson 8, both in company 1;
    // booking 3 is salesperson 7 again, in company 2.
    for (int a : {1, 2, 3})
        Exec(QStringLiteral("INSERT INTO EVENTOS_AGENDAMENTO (ID, ID_EMPRESA, ID_CLIENTE, ID_TIPO_EVENTO, ID_LOCAL_SALAO, ID_USUARIO, "
                            "ID_VENDEDOR, DATA, HORARIO_INICIO, HORARIO_FIM) VALUES (%1, %2, 4, 0, 0, 1, %3, '%4', '14:00:00', '18:00:00')")
                 .arg(a).arg(a == 3 ? 2 : 1).arg(a == 2 ? 8 : 7).arg(hoje));
    // ID_VENDEDOR is not among the columns: the salesperson is known through the booking alone.
    // validado goes in as raw SQL, so the caller writes the quotes itself and can also pass NULL.
    auto pedido = [&](int id, int empresa, int agenda, const QString& total, const QString& validado) {
        Exec(QStringLiteral("INSERT INTO EVENTOS_VENDAS (ID, ID_EMPRESA, ID_TEMA, ID_CLIENTE, ID_LOCAL_SALAO, ID_TIPO_EVENTO, ID_PACOTES, "
                            "ID_AGENDAMENTO, ID_USUARIO, ID_ICMS, ID_CFOP, DATA_EVENTO, DATA, HORA, QTD_CONVIDADO_ADULTO, "
                            "QTD_CONVIDADO_CRIANCA, QTD_PESSOAS_ADICIONAL, CUSTO_GARCAO, STATUS_VENDA, TOTALBRUTO, TOTALLIQUIDO, "
                            "VALIDADO, CUSTO_DO_PACOTE) VALUES (%1, %2, 0, 4, 0, 0, 0, %3, 1, 0, '5102', '%4', '%4', '10:00:00', 10, 5, "
                            "0, 0, 'A', %5, %5, %6, 'N')")
                 .arg(id).arg(empresa).arg(agenda).arg(hoje, total, validado));
    };
    pedido(1, 1, 1, "1000", "'S'");
    // A second order on booking 1, not closed: it counts in both groups, giving 1500 in all and
    // 500 open.
    pedido(2, 1, 1, "500", "NULL");
    pedido(3, 1, 2, "300", "'S'");  // salesperson 8's booking
    pedido(4, 2, 3, "800", "'N'");  // another company
    auto f = Abre<TfCadVendedor>("ac_cad_vendedor");
    ASSERT_TRUE(f->DsPrinc()->Locate("ID", 7));
    f->ac_visualizar->trigger();
    f->PageControlVendedor->setCurrentIndex(TfCadVendedor::tabPedidos);
    QApplication::processEvents();
    EXPECT_EQ(EventosClient().cdsEVENTOS_VENDAS_Rel->RecordCount(), 2) << Mensagens().toStdString();
    EXPECT_EQ(f->lblQtdPedidos->text(), "2");
    EXPECT_EQ(f->lblTotalBrutoPedidos->text(), FormatCurr("R$ #,##0.00", Money::parse("1500")));
    EXPECT_EQ(f->lblQtdPedidosNaoFechados->text(), "1");
    EXPECT_EQ(f->lblTotalLiquidoPedidosNaoFechados->text(), FormatCurr("R$ #,##0.00", Money::parse("500")));
    // The agenda tab lists the salesperson's bookings of the period in this company.
    f->PageControlVendedor->setCurrentIndex(TfCadVendedor::tabAgenda);
    QApplication::processEvents();
    // One booking, though it carries two orders: the agenda counts bookings.
    EXPECT_EQ(EventosClient().cdsConsulta_Agendamento_Resumo->RecordCount(), 1);
    // Moves the period to after today, where there are no orders.
    f->dtpPedidoInicio->setDate(Clock::Today().addDays(1));
    f->dtpPedidoFim->setDate(Clock::Today().addDays(2));
    dialogs->clear();
    f->btnFiltrarPedido->click();
    EXPECT_EQ(dialogs->lastText(), "Nenhum registro foi localizado.");
    // An empty result must reset the counters too, not only show the message.
    EXPECT_EQ(f->lblQtdPedidos->text(), "0");
}

// Nine bookings are shown through seven panels. The test follows the link between scroll position,
// panel and dataset row in both directions: clicking or scrolling the panels, and moving the
// current row in the dataset.
TEST_F(CadVendedor, TheAgendaShowsSevenBookingsAtATimeAsPanels)
{
    DadosDaAgenda();
    // Nine bookings of salesperson 7 on nine days; one of salesperson 8 and one in another company.
    const QDate hoje = Clock::Today();
    // Booking a falls on today plus a - 9 days: 1 is eight days ago and 9 is today. Booking 10
    // goes to salesperson 8 and 11 to company 2.
    for (int a = 1; a <= 11; ++a)
        Exec(QStringLiteral("INSERT INTO EVENTOS_AGENDAMENTO (ID, ID_EMPRESA, ID_CLIENTE, ID_TIPO_EVENTO, ID_LOCAL_SALAO, ID_USUARIO, "
                            "ID_VENDEDOR, DATA, HORARIO_INICIO, HORARIO_FIM) VALUES (%1, %2, 4, 0, 0, 1, %3, '%4', '14:00:00', '18:00:00')")
                 .arg(a).arg(a == 11 ? 2 : 1).arg(a == 10 ? 8 : 7).arg(hoje.addDays(a - 9).toString(Qt::ISODate)));
    auto f = Abre<TfCadVendedor>("ac_cad_vendedor");
    ASSERT_TRUE(f->DsPrinc()->Locate("ID", 7));
    f->ac_visualizar->trigger();
    // Wide enough to take in bookings 10 and 11, on the next two days, so they must be left out by
    // salesperson and company and not by date.
    f->dtpAgendaInicio->setDate(hoje.addDays(-10));
    f->dtpAgendaFim->setDate(hoje.addDays(10));
    f->PageControlVendedor->setCurrentIndex(TfCadVendedor::tabAgenda);
    f->btnFiltrarAgenda->click();
    QApplication::processEvents();
    TClientDataSet* agenda = EventosClient().cdsConsulta_Agendamento_Resumo;
    ASSERT_EQ(agenda->RecordCount(), 9) << Mensagens().toStdString();
    TPainelGrade* g = f->GridAgenda;
    ASSERT_EQ(g->Paineis(), 7);
    // The latest booking first, each panel with the client and the event's lines.
    const QString data = hoje.toString("dd/MM/yyyy");
    // The first argument is the panel and the second its line: client, hall, event type, date,
    // start, end and salesperson, in this order.
    EXPECT_EQ(g->Texto(0, 0), "CLIENTE QUATRO");
    EXPECT_EQ(g->Texto(0, 1), "SALAO PRINCIPAL");
    EXPECT_EQ(g->Texto(0, 2), "ANIVERSARIO");
    EXPECT_EQ(g->Texto(0, 3), data);
    EXPECT_TRUE(g->Texto(0, 4).startsWith("14:00")) << g->Texto(0, 4).toStdString();
    EXPECT_TRUE(g->Texto(0, 5).startsWith("18:00"));
    EXPECT_EQ(g->Texto(0, 6), "JOAO DA SILVA");
    // The latest comes first and there is one a day, so the seventh panel shows the booking of six
    // days ago.
    EXPECT_EQ(g->Texto(6, 3), hoje.addDays(-6).toString("dd/MM/yyyy"));
    for (const char* legenda : {"Local / Salão :", "Tipo de Evento :", "Data :", "Horário Inicial:", "Horário final:", "Vendedor(a):"}) {
        int n = 0;
        // Every caption is a label of its own inside each panel, so each text must be found seven
        // times.
        for (QLabel* l : g->findChildren<QLabel*>())
            if (l->text() == QString::fromUtf8(legenda)) ++n;
        EXPECT_EQ(n, 7) << legenda;
    }
    // Clicking a panel makes its booking current; the scroll bar shows the last two, and the
    // panels after them stay empty.
    g->SelecionaPainel(2);
    // Panels count from 0 and records from 1: with the list at the top, panel 2 is record 3.
    EXPECT_EQ(agenda->RecNo(), 3);
    // 9 bookings less 7 panels leaves two steps to scroll.
    EXPECT_EQ(g->Rolagem()->maximum(), 2);
    g->Rolagem()->setValue(2);
    // With two rows scrolled away, the last panel shows row 2 + 6 = 8, the oldest booking, eight
    // days ago.
    EXPECT_EQ(g->Texto(6, 3), hoje.addDays(-8).toString("dd/MM/yyyy"));
    g->Rolagem()->setValue(0);
    // Moving the current row out of sight brings it back into view.
    agenda->Last();
    // The last row has index 8. For it to fit in panel 6 the first visible row must be 8 - 6 = 2.
    EXPECT_EQ(g->Topo(), 2);
    EXPECT_EQ(g->LinhaDoPainel(6), 8);
    // Fewer bookings than panels: the panels left over show nothing.
    f->dtpAgendaInicio->setDate(hoje.addDays(-1));
    // Yesterday and today: bookings 8 and 9.
    f->dtpAgendaFim->setDate(hoje);
    f->btnFiltrarAgenda->click();
    ASSERT_EQ(agenda->RecordCount(), 2);
    // The shorter list starts at its top again; the earlier position 2 would lie past its end.
    EXPECT_EQ(g->Topo(), 0);
    // -1 means that no dataset row stands behind the panel.
    EXPECT_EQ(g->LinhaDoPainel(2), -1);
    EXPECT_EQ(g->Texto(2, 0), "");
    EXPECT_EQ(g->Rolagem()->maximum(), 0);
}

// ------------------------------------------------------------------ consignment

class ConsignadoVendedor : public CadVendedor {
protected:
    // Builds consignments around salesperson 7: numbers 1, 5 and 23 in company 1, 9 in company 2,
    // and 30 for salesperson 8. Seven items result, five of them to be seen by salesperson 7 here.
    void SetUp() override
    {
        CadVendedor::SetUp();
        Produtos();
        Consignado(1, 1, 7);
        // After the consignment, item and product numbers come the status, the pieces taken,
        // returned and sold, the price and the cost. Item 1 took 5, returned 1 and sold 1, so 3
        // are still held.
        Item(1, 1, 1, "C", "5", "1", "1", "10", "6");
        Item(1, 2, 2, "V", "2", "0", "2", "20", "12");
        // The pieces settled were sold through receipts 77 and 78.
        Exec("insert into VENDEDORCONSIG_ITEM_CUPOM (ID_VENDEDORCONSIGNADO, ID_VENDEDORCONSIGNADO_ITEM, ID_CUPOM, ID_CUPOM_ITEM, "
             "QUANTIDADE) values (1, 1, 77, 1, 1)");
        Exec("insert into VENDEDORCONSIG_ITEM_CUPOM (ID_VENDEDORCONSIGNADO, ID_VENDEDORCONSIGNADO_ITEM, ID_CUPOM, ID_CUPOM_ITEM, "
             "QUANTIDADE) values (1, 2, 78, 1, 2)");
        // Marked S, unlike the others; the filter test uses it to tell the two kinds of
        // consignment apart.
        Consignado(23, 1, 7, "S");
        Item(23, 3, 1, "C", "3", "0", "0", "10", "6");
        Consignado(5, 1, 7);
        Item(5, 4, 2, "C", "4", "0", "0", "20", "12");
        Item(5, 5, 1, "O", "1", "0", "0", "10", "6");
        Consignado(9, 2, 7);  // the same salesperson number in company 2
        Item(9, 6, 1, "C", "7", "0", "0", "10", "6");
        Consignado(30, 1, 8);
        Item(30, 7, 2, "D", "2", "2", "0", "20", "12");
        DMClient->bModuloEventos = false;  // the consignment tab shows in the plain edition
        Exec(QStringLiteral("update CONFIGURACOES_GERAIS set SENHA_MASTER = '%1' where ID_EMPRESA = 1")
                 .arg(korva::test::DigestoDeTeste("Qz7#wpk")));
        // The password digest was written by SQL, so the settings are loaded again before a form
        // uses them.
        ConfigGerais::Carrega(1);
    }
    // Opens the form on the salesperson's consignment tab. The order matters: the record is
    // located first, then shown on the register page, and switching to the tab loads its items.
    std::unique_ptr<TfCadVendedor> AbreConsignado(int vendedor)
    {
        auto f = Abre<TfCadVendedor>("ac_cad_vendedor");
        EXPECT_TRUE(f->DsPrinc()->Locate("ID", vendedor));
        f->ac_visualizar->trigger();
        f->PageControlVendedor->setCurrentIndex(TfCadVendedor::tabConsignado);
        QApplication::processEvents();
        return f;
    }
    // Queues what one confirmed operation uses up, a Yes and the supervisor password. It is called
    // again before each further operation.
    void Autoriza()
    {
        dialogs->answers.push_back(IDYES);
        dialogs->supervisorPasswords.push_back("Qz7#wpk");
    }
    // Condenses items to ID:STATUS:taken:returned in ID order, so a whole state fits one
    // comparison; 1:C:5:1 is item 1, status C, 5 taken and 1 returned. Converting through double
    // drops trailing zeros.
    QStringList Itens(const QString& where)
    {
        QStringList r;
        for (const auto& l : Rows("select ID, STATUS, QUANTIDADE, QUANT_DEVOLVIDA from VENDEDORCONSIGNADO_ITEM where " + where +
                                  " order by ID"))
            r << QStringLiteral("%1:%2:%3:%4").arg(l[0].toInt()).arg(l[1].toString()).arg(l[2].toDouble()).arg(l[3].toDouble());
        return r;
    }
};

// Compares the six totals with hand-made sums, then narrows the list by consignment state, item
// status, bar code and period.
TEST_F(ConsignadoVendedor, TheTabListsTheCompanysItemsWithTheSixTotals)
{
    auto f = AbreConsignado(7);
    EXPECT_EQ(f->AbasVisiveis(), QStringList({"Cadastro", "Consignado Vendedor", "Vendas / Pré Vendas Vendedor", "Região do Vendedor"}));
    TClientDataSet& ds = *RelClient().cdsVendedorConsigRel;
    // Two items of consignment 1, one of 23 and two of 5.
    EXPECT_EQ(ds.RecordCount(), 5);  // company 2's consignment stays out
    // Pieces 5+2+3+4+1; balance 3+0+3+4+1; at price 50+40+30+80+10 and 30+0+30+80+10; at cost
    // 30+24+18+48+6 and 18+0+18+48+6.
    EXPECT_EQ(f->lblTotalPecas->text(), FormatCurr("0.0", Money::parse("15")));
    EXPECT_EQ(f->lblTotalPecasSaldo->text(), FormatCurr("0.0", Money::parse("11")));
    EXPECT_EQ(f->lblTotal->text(), FormatCurr("R$ #,##0.00", Money::parse("210")));
    EXPECT_EQ(f->lblTotalSaldo->text(), FormatCurr("R$ #,##0.00", Money::parse("150")));
    EXPECT_EQ(f->lblTotalPecasCusto->text(), FormatCurr("R$ #,##0.00", Money::parse("126")));
    EXPECT_EQ(f->lblTotalPecasSaldoCusto->text(), FormatCurr("R$ #,##0.00", Money::parse("90")));

    // Filters: open consignments, consigned items only.
    const struct { int filtro, status; int linhas; } casos[] = {{1, 0, 4}, {2, 0, 1}, {0, 1, 3}, {1, 3, 1}, {0, 2, 0}};
    for (const auto& c : casos) {
        f->cbxFiltroConsig->setCurrentIndex(c.filtro);
        f->cbxStatusItem->setCurrentIndex(c.status);
        dialogs->clear();
        f->btnFiltrarConsig->click();
        EXPECT_EQ(ds.RecordCount(), c.linhas) << c.filtro << "/" << c.status;
        // The message must appear for the empty result and stay away for the others, so both
        // directions are checked.
        EXPECT_EQ(dialogs->sawText("Nenhum registro a ser visualizado."), c.linhas == 0);
    }
    // Both filters go back to the first entry, otherwise the bar code would be combined with the
    // last case, which finds nothing.
    f->cbxFiltroConsig->setCurrentIndex(0);
    f->cbxStatusItem->setCurrentIndex(0);
    f->edtCodBarra->setText("B2");
    f->btnFiltrarConsig->click();
    // Items 2 and 4 are of this product: 2 x 20 + 4 x 20 gives the total of 120 checked next.
    EXPECT_EQ(ds.RecordCount(), 2);
    EXPECT_EQ(f->lblTotal->text(), FormatCurr("R$ #,##0.00", Money::parse("120")));
    // The start date is now later than the end date, so the filter is refused with a message.
    f->dtpConsigInicio->setDate(Clock::Today().addDays(1));
    f->btnFiltrarConsig->click();
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nA data inicial deve ser menor ou igual a data final.");
}

// Settles the salesperson's consignments in two rounds, first with 1 and 23 excepted, then with no
// exceptions. Items with status C become D with their held pieces returned; those with O or V, and
// those of other companies or salespeople, keep their values.
TEST_F(ConsignadoVendedor, SaldarKeepsTheExceptedConsignmentsAndTouchesOnlyOpenItemsOfTheCompany)
{
    auto f = AbreConsignado(7);
    f->edtExcecoes->setText("1,23");
    f->btnSaldar->click();  // the question answered No
    // Nothing changes before the question is confirmed.
    EXPECT_EQ(Itens("ID_VENDEDORCONSIGNADO = 5"), QStringList({"4:C:4:0", "5:O:1:0"}));
    Autoriza();
    f->btnSaldar->click();
    EXPECT_TRUE(dialogs->sawText("Deseja saldar todos os condicionais do vendedor: JOAO DA SILVA"));
    // Item 4 had 4 pieces out and none back, so 4 are now returned. Item 5, with status O, is left
    // alone although it is in the same consignment.
    EXPECT_EQ(Itens("ID_VENDEDORCONSIGNADO = 5"), QStringList({"4:D:4:4", "5:O:1:0"}));
    EXPECT_EQ(Itens("ID_VENDEDORCONSIGNADO in (1, 23)"), QStringList({"1:C:5:1", "2:V:2:0", "3:C:3:0"}));
    EXPECT_EQ(Itens("ID_VENDEDORCONSIGNADO = 9"), QStringList({"6:C:7:0"}));  // another company's
    EXPECT_EQ(Itens("ID_VENDEDORCONSIGNADO = 30"), QStringList({"7:D:2:2"}));  // another salesperson's

    // An empty exception list reaches every consignment of the salesperson here. Item 1 took
    // 5 pieces, 1 came back and 1 was sold through a receipt: the 3 held come back too (4 in
    // all), the sold one stays sold.
    f->edtExcecoes->clear();
    // The first round used up the earlier answer and password.
    Autoriza();
    f->btnSaldar->click();
    EXPECT_EQ(Itens("ID_VENDEDORCONSIGNADO in (1, 23)"), QStringList({"1:D:5:4", "2:V:2:0", "3:D:3:3"}));
    EXPECT_EQ(Itens("ID_VENDEDORCONSIGNADO = 9"), QStringList({"6:C:7:0"}));
}

// Goes through three attempts: one without the password, one stopped by an item that has a
// receipt, and one that succeeds. Nothing may be deleted before the last, not even the items that
// no receipt holds back.
TEST_F(ConsignadoVendedor, ExcluirDeletesOpenItemsAndRecomputesTheTotals)
{
    auto f = AbreConsignado(7);
    f->edtExcecoes->setText("23");
    // Only the confirmation is queued; the missing password counts as cancelled.
    dialogs->answers.push_back(IDYES);
    f->btnExcluirConsig->click();  // password cancelled
    // Seven is the whole seeded table, with company 2 and salesperson 8 included.
    EXPECT_EQ(Count("VENDEDORCONSIGNADO_ITEM"), 7);
    // Item 1 of consignment 1 has a piece sold in receipt 77: nothing is deleted, and the
    // message names the item and the receipt.
    Autoriza();
    f->btnExcluirConsig->click();
    EXPECT_TRUE(dialogs->sawText("Atenção...\nO item 1 do consignado 1 tem peças vendidas no Cupom nº 77 e não pode ser excluído."
                                 "\nInforme esse consignado nas exceções para excluir os demais."))
        << Mensagens().toStdString();
    // Consignment 5 could have been deleted but was not: one blocked item stops the operation as a
    // whole.
    EXPECT_EQ(Count("VENDEDORCONSIGNADO_ITEM"), 7);
    // Consignment 1 excepted too: the open items of consignment 5 go.
    f->edtExcecoes->setText("1,23");
    Autoriza();
    f->btnExcluirConsig->click();
    // Only item 4 is gone. Item 5 of the same consignment has status O and stays.
    EXPECT_EQ(Itens("ID_VENDEDORCONSIGNADO in (1, 5, 23)"), QStringList({"1:C:5:1", "2:V:2:0", "3:C:3:0", "5:O:1:0"}));
    EXPECT_EQ(Itens("ID_VENDEDORCONSIGNADO = 9"), QStringList({"6:C:7:0"}));
    const auto r = Rows("select ID, TOTAL, TOTAL_SALDO, TOTAL_PECAS, TOTAL_PECAS_SALDO from VENDEDORCONSIGNADO where ID = 5");
    ASSERT_EQ(r.size(), 1u);
    // Item 5 alone remains: 1 piece at 10 gives a total of 10 and a balance of 1 piece.
    EXPECT_EQ(r[0][1].toDouble(), 10.0);
    EXPECT_EQ(r[0][4].toDouble(), 1.0);
    // These consignments were seeded without a total, so coalesce gives -1 as long as nobody has
    // computed one.
    for (int excetuado : {1, 23})  // excepted: untouched
        EXPECT_EQ(Value(QStringLiteral("select coalesce(TOTAL, -1) from VENDEDORCONSIGNADO where ID = %1").arg(excetuado)).toDouble(), -1.0);
}

// The exceptions become part of a condition over consignment numbers, so a text that is not a list
// of whole numbers must stop the operation before anything is changed.
TEST_F(ConsignadoVendedor, ExceptionsThatAreNotWholeNumbersChangeNothing)
{
    auto f = AbreConsignado(7);
    // Typed keys other than digits and commas never reach the edit; a pasted text is checked.
    for (const char* texto : {"1;23", "1,x", "1 or 1=1", ",,"}) {
        SCOPED_TRACE(texto);
        f->edtExcecoes->setText(QString::fromLatin1(texto));
        // Confirmation and password are supplied, so the refusal can only come from the text.
        Autoriza();
        f->btnSaldar->click();
        EXPECT_TRUE(dialogs->lastText().startsWith("Atenção...\nOs números dos consignados")) << Mensagens().toStdString();
        // The one item with status D is number 7 of salesperson 8, seeded that way.
        EXPECT_EQ(Count("VENDEDORCONSIGNADO_ITEM where STATUS = 'D'"), 1);
    }
    f->edtExcecoes->clear();
    f->edtExcecoes->setFocus();
    // The letter, the semicolon and the space are dropped while typing, which joins 1 and 2 into
    // 12.
    QTest::keyClicks(f->edtExcecoes, "1a;2,3 ");
    EXPECT_EQ(f->edtExcecoes->text(), "12,3");
}

// Prints twice and reads the report's own summary dataset, first under a status filter and then
// after moving to the next salesperson. In both cases the report must follow what the grid holds.
TEST_F(ConsignadoVendedor, TheReportCoversExactlyTheGridsItems)
{
    // Two windows open one after the other: the choice of variant, which is confirmed as it
    // stands, and the preview, whose document is kept.
    dialogs->onShowModal = [this](QDialog* d) {
        if (auto* v = qobject_cast<TfParamRelDinamico*>(d)) {
            v->bbOK->click();
            return 1;
        }
        if (auto* p = qobject_cast<ReportPreviewWindow*>(d)) docs.push_back(p->document());
        return 1;
    };
    auto f = AbreConsignado(7);
    f->cbxStatusItem->setCurrentIndex(1);  // consigned items only
    f->btnFiltrarConsig->click();
    // Reads the summary as STATUS:salesperson lines, trimmed because the fields may be padded with
    // blanks.
    auto statusDoResumo = [] {
        QStringList s;
        TClientDataSet& r = *RelClient().cdsAuxiliar;
        for (r.First(); !r.Eof(); r.Next())
            s << r.FieldByName("STATUS").AsString().trimmed() + ":" + r.FieldByName("VENDEDOR").AsString().trimmed();
        return s;
    };
    f->btnRelConsignado->click();  // the variant dialog confirmed with the first variant
    ASSERT_EQ(docs.size(), 1u) << Mensagens().toStdString();
    // The grid was narrowed to status C, so one line is left; V and O items would add lines of
    // their own.
    EXPECT_EQ(statusDoResumo(), QStringList({"C:JOAO DA SILVA"}));
    // After navigating the grid holds the next salesperson's items in the tab's period, and so does the report.
    f->ac_nav_proximo->trigger();
    ASSERT_EQ(f->DsPrinc()->FieldByName("ID").AsInteger(), 8);
    // This is item 7 with status D, although the status list still stands on consigned items:
    // navigating loads the tab without that filter.
    EXPECT_EQ(RelClient().cdsVendedorConsigRel->RecordCount(), 1);
    f->btnRelConsignado->click();
    ASSERT_EQ(docs.size(), 2u);
    EXPECT_EQ(statusDoResumo(), QStringList({"D:PAULA REIS"}));
}

// "Korva Web" on the "Cadastro" tab opens the municipality download registered under its
// class name, modally, and the city it copied is in the list when it closes; without the
// download window the button says it is not available.
TEST_F(CadVendedor, KorvaWebOpensTheMunicipalityDownloadAndOffersTheCopiedCity)
{
    auto f = Abre<TfCadVendedor>("ac_cad_vendedor");
    f->ac_incluir->trigger();
    ASSERT_NE(f->sbIntegraWebKorva_Municipios, nullptr);
    EXPECT_EQ(f->sbIntegraWebKorva_Municipios->toolTip(), QString::fromUtf8("Integração com Korva Web - Pesquisa e cadastra a Cidade desejado."));
    // The city must be absent at first, or finding it at the end would prove nothing.
    EXPECT_EQ(f->cbxMunicipio->findText("Rio Raso"), -1);

    const QString classe = QStringLiteral("TfIntegraWeb_Korva_Municipios");
    // Removes any registration of the class, so the first click meets the case without a download
    // window.
    FormFactory::UnregisterForm(classe);
    dialogs->clear();
    f->sbIntegraWebKorva_Municipios->click();
    EXPECT_EQ(dialogs->lastText(), FormFactory::MensagemIndisponivel(QStringLiteral("Korva Web")));

    QWidget* dono = nullptr;
    // The factory notes the parent it is given and hands back a plain dialog under the expected
    // object name, which the hook below recognises.
    FormFactory::RegisterForm(classe, [&dono](QWidget* o) {
        dono = o;
        auto* d = new QDialog(o);
        d->setObjectName(QStringLiteral("fIntegraWeb_Korva_Municipios"));
        return d;
    });
    int abertas = 0;
    dialogs->onShowModal = [this, &abertas](QDialog* d) {
        // Other modal windows are let through without being counted.
        if (d->objectName() != QLatin1String("fIntegraWeb_Korva_Municipios")) return 1;
        ++abertas;
        // What the download does on "Integrar a base Local".
        TClientDataSet& m = *DMClient->cdsMunicipio;
        // Append needs an open dataset, and the form may not have opened this one.
        if (!m.Active()) m.Open();
        m.Append();
        m.FieldByName("NOME").SetAsString("RIO RASO");
        m.FieldByName("NOMEACENTUADO").SetAsString("Rio Raso");
        m.FieldByName("UF").SetAsString("RS");
        m.Post();
        // Post changes only the rows in memory; ApplyUpdates sends them to the database, with 0
        // meaning that no error is tolerated.
        m.ApplyUpdates(0);
        return 1;
    };
    f->sbIntegraWebKorva_Municipios->click();
    // The hook and the factory hold references to locals of this test, so both are removed before
    // those go out of scope.
    dialogs->onShowModal = nullptr;
    FormFactory::UnregisterForm(classe);
    EXPECT_EQ(abertas, 1);
    // The window is opened as a child of this form.
    EXPECT_EQ(dono, f.get());
    // Found after the window has closed, so the list was loaded again by the button's handler.
    EXPECT_NE(f->cbxMunicipio->findText("Rio Raso"), -1) << Mensagens().toStdString();
    // The salesperson being entered is untouched.
    EXPECT_EQ(f->DsPrinc()->State(), TDataSetState::dsInsert);
}

}  // namespace
