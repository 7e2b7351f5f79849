// The quick client entry: the defaults of a new client, the CPF test (optional, check digits,
// a CPF another client holds), the city with its state, the save and the cancel.
#include "tests/events/EventosFormsFixture.h"

#include <QDialog>
#include <QTest>
#include <QLineEdit>
#include <QPushButton>

#include "events/uCadCliente_Buffet_Expresso.h"
#include "formparts/CadastroControles.h"
#include "shell/base/DBControls.h"

namespace {

// Drives the quick entry dialog without a modal loop. Each test passes its steps as a function,
// and the stored rows are read back from the database after the dialog is gone.
class ClienteExpresso : public EventosForms {
protected:
    // Shows the dialog for an insert as the booking form does and hands it to `faz`.
    bool Abre(const std::function<void(TfCadCliente_Buffet_Expresso&)>& faz, int* id = nullptr)
    {
        TfCadCliente_Buffet_Expresso d;
        // The mode and the ID are set before show, so that the dialog already knows it is
        // inserting when it opens.
        d.bPagar_Baixar = false;
        d.bInserir = true;
        d.iID = 0;
        d.show();
        QApplication::processEvents();
        // Events still waiting after the steps are run before the results are read. The ID is
        // copied out because the dialog dies with this function; the return value is true after a
        // save and false after a cancel.
        faz(d);
        QApplication::processEvents();
        if (id) *id = d.iID;
        return d.bConfirmar;
    }
};

TEST_F(ClienteExpresso, ANewClientStartsWithTheFixedDefaults)
{
    // The default type has to be in the configuration before the dialog opens, since the new
    // record is filled on opening.
    Config("CLIENTE_TIPO_PADRAO = 2");
    int id = 0;
    ASSERT_TRUE(Abre(
        [](TfCadCliente_Buffet_Expresso& d) {
            TClientDataSet* c = d.dsPrinc();
            EXPECT_EQ(d.DBEditCPF->text(), "000.000.000-00");
            EXPECT_EQ(c->FieldByName("DTNASCIMENTO").AsDate(), QDate(1500, 1, 1));
            EXPECT_EQ(c->FieldByName("ID_PAIS").AsInteger(), 1);
            EXPECT_EQ(c->FieldByName("ID_CLIENTETIPO").AsInteger(), 2);
            EXPECT_EQ(c->FieldByName("ESTCIVIL").AsString(), "Outros");
            EXPECT_EQ(d.DBcBoxSexo->currentText(), "Masculino");
            // Without the default municipality the city and its state stay empty.
            EXPECT_TRUE(c->FieldByName("ID_MUNICIPIO").IsNull());
            EXPECT_TRUE(d.DBEditUF->text().isEmpty());
            d.DBEditNome->setText("JOANA PRADO");
            // Picking the city fills the state box at once, without leaving the field or saving.
            d.dblIDMunicipio->setCurrentIndex(d.dblIDMunicipio->findText("Campinas"));
            EXPECT_EQ(d.DBEditUF->text(), "SP");
            d.bbGravar->click();
        },
        &id));
    EXPECT_EQ(id, 101);
    // The values below are read by their position in this list, so a column added or moved here
    // shifts the indexes: 0 is CPF, 15 RAZAO, 17 to 19 the three municipalities, 20 UF and 21 the
    // registration date.
    const auto r = Rows("select CPF, ATIVO, PF_PJ, DTNASCIMENTO, RENDA_FATURAMENTO, LIMITE_CREDITO, ID_CLIENTETIPO, ID_VENDEDOR, ESTCIVIL, "
                        "SEXO, VIP, ID_PAIS, ID_GRAU_ESCOLAR, NAO_ENVIA_EMAIL, NAO_ENVIA_SMS, RAZAO, ID_EMPRESA, ID_MUNICIPIO, "
                        "ID_MUNICIPIO_COBR, ID_MUNICIPIO_COMERC, UF, DTCADASTRO from CLIENTE where ID = 101");
    ASSERT_EQ(r.size(), 1u);
    const QVariantList& v = r[0];
    // The untouched default CPF is stored as it stands, with its mask, and not as null.
    EXPECT_EQ(v[0].toString(), "000.000.000-00");
    EXPECT_EQ(v[1].toString(), "S");
    EXPECT_EQ(v[2].toString(), "F");
    EXPECT_EQ(v[3].toDate(), QDate(1500, 1, 1));
    EXPECT_EQ(v[4].toDouble(), 0);
    EXPECT_EQ(v[5].toDouble(), 0);
    EXPECT_EQ(v[6].toInt(), 2);
    EXPECT_EQ(v[7].toInt(), 0);
    EXPECT_EQ(v[8].toString(), "Outros");
    EXPECT_EQ(v[9].toString(), "Masculino");
    EXPECT_EQ(v[10].toString(), "N");
    EXPECT_EQ(v[11].toInt(), 1);
    EXPECT_EQ(v[12].toInt(), 0);
    EXPECT_EQ(v[13].toString(), "N");
    EXPECT_EQ(v[14].toString(), "N");
    // The operator typed the name alone; RAZAO receives the same text.
    EXPECT_EQ(v[15].toString(), "JOANA PRADO");
    EXPECT_EQ(v[16].toInt(), 1);
    // Campinas was picked once, for the main address. The billing and business addresses take the
    // same municipality.
    for (int i : {17, 18, 19}) EXPECT_EQ(v[i].toInt(), 3509502) << i;
    EXPECT_EQ(v[20].toString(), "SP");
    EXPECT_FALSE(v[21].isNull());
    EXPECT_EQ(Log().back().acao, "I");
}

// Here nobody touches the city box. The flag and the ID in the configuration are enough to show
// São Paulo and SP on opening and to store them for all three addresses.
TEST_F(ClienteExpresso, TheDefaultMunicipalityFillsTheThreeCitiesAndStates)
{
    Config("CLIENTE_MUNICIPIO_PADRAO = 'S', CLIENTE_ID_MUNICIPIO_PADRAO = 4766");
    ASSERT_TRUE(Abre([](TfCadCliente_Buffet_Expresso& d) {
        EXPECT_EQ(d.dblIDMunicipio->currentText(), "São Paulo");
        EXPECT_EQ(d.DBEditUF->text(), "SP");
        d.DBEditNome->setText("PAULO SEM CIDADE");
        d.bbGravar->click();
    }));
    const auto r = Rows("select ID_MUNICIPIO, ID_MUNICIPIO_COBR, ID_MUNICIPIO_COMERC, UF, UF_COBR, UF_COMERC from CLIENTE where ID = 101");
    ASSERT_EQ(r.size(), 1u);
    for (int i : {0, 1, 2}) EXPECT_EQ(r[0][i].toInt(), 4766);
    for (int i : {3, 4, 5}) EXPECT_EQ(r[0][i].toString(), "SP");
}

TEST_F(ClienteExpresso, AWrongCheckDigitKeepsTheFocusAndADuplicateCpfOnlyWarns)
{
    // Client 7 holds a CPF with right check digits. For 529.982.247 the weights 10 to 2 give 295,
    // and 295 % 11 = 9, so the first digit is 11 - 9 = 2. With that digit added, the weights 11 to
    // 2 give 347, and 347 % 11 = 6, so the second is 5. Hence 25 passes and 24 fails.
    NovoCliente outro;
    outro.id = 7;
    outro.nome = "DONO DO CPF";
    outro.cpf = "529.982.247-25";
    Cliente(outro);
    ASSERT_TRUE(Abre([this](TfCadCliente_Buffet_Expresso& d) {
        d.DBEditNome->setText("MARIO CPF");
        d.dblIDMunicipio->setCurrentIndex(d.dblIDMunicipio->findText("São Paulo"));
        // The empty mask and the default are not tested.
        for (const char* livre : {"   .   .   -  ", "000.000.000-00"}) {
            d.DBEditCPF->setText(QString::fromLatin1(livre));
            EXPECT_TRUE(d.VerificarCPF());
        }
        // Both forms of an unfilled CPF return true without any message, which keeps the document
        // optional.
        EXPECT_TRUE(dialogs->shown.empty());
        d.DBEditCPF->setText("529.982.247-24");
        d.DBEditCPF->setFocus();
        EXPECT_FALSE(d.VerificarCPF());
        EXPECT_EQ(dialogs->lastText(), "Atenção...\nO CPF digitado é inválido.");
        EXPECT_TRUE(d.DBEditCPF->hasFocus());
        // The earlier message is dropped, so the text read next must come from the duplicate test.
        dialogs->clear();
        d.DBEditCPF->setText("529.982.247-25");
        // A CPF held by another client gives a warning but still returns true. The save goes
        // ahead, and the table ends with two clients under that number.
        EXPECT_TRUE(d.VerificarCPF());
        EXPECT_EQ(dialogs->lastText(), "Documento já Existe :\nID : 7\nNome : DONO DO CPF");
        d.bbGravar->click();
    }));
    EXPECT_EQ(Value("select count(*) from CLIENTE where CPF = '529.982.247-25'").toInt(), 2);
}

// The operator types a CPF with a wrong check digit and goes straight to "Gravar" with the
// mouse: the CPF test refuses it, once, and no client is stored with a CPF that no document
// accepts. Corrected, the same dialog saves.
TEST_F(ClienteExpresso, AWrongCpfIsNotSavedWhenGravarIsClickedFromTheField)
{
    // Counting before the dialog opens keeps the test independent of how many clients the fixture
    // creates.
    const int antes = Count("CLIENTE");
    EXPECT_TRUE(Abre([this, antes](TfCadCliente_Buffet_Expresso& d) {
        d.DBEditNome->setText("MARIO CPF");
        d.dblIDMunicipio->setCurrentIndex(d.dblIDMunicipio->findText("São Paulo"));
        d.DBEditCPF->setFocus();
        d.DBEditCPF->selectAll();
        // The text is selected first, so the keys replace the default CPF instead of being added
        // to it.
        QTest::keyClicks(d.DBEditCPF, "529.982.247-24");
        QTest::mouseClick(d.bbGravar, Qt::LeftButton);
        QApplication::processEvents();
        // Going from the field to the button gives the CPF test two occasions, the loss of focus
        // and the save. The count of 1 demands that the operator sees a single message.
        EXPECT_EQ(dialogs->texts().count("Atenção...\nO CPF digitado é inválido."), 1) << dialogs->texts().join('|').toStdString();
        EXPECT_EQ(Count("CLIENTE"), antes);
        // The focus has to be back in the field, so that the correction can be typed straight
        // away.
        EXPECT_TRUE(d.DBEditCPF->hasFocus());
        d.DBEditCPF->selectAll();
        QTest::keyClicks(d.DBEditCPF, "529.982.247-25");
        QTest::mouseClick(d.bbGravar, Qt::LeftButton);
        QApplication::processEvents();
    }));
    // One more client than before: the refused attempt left nothing behind, and the second one
    // stored the corrected number.
    EXPECT_EQ(Count("CLIENTE"), antes + 1);
    EXPECT_EQ(Value("select count(*) from CLIENTE where CPF = '529.982.247-24'").toInt(), 0);
    EXPECT_EQ(Value("select count(*) from CLIENTE where CPF = '529.982.247-25' and NOME = 'MARIO CPF'").toInt(), 1);
}

TEST_F(ClienteExpresso, CancelCreatesNoClient)
{
    const int antes = Count("CLIENTE");
    // The name is typed first, so there is unsaved input to throw away. Abre returns false because
    // the dialog was not confirmed.
    EXPECT_FALSE(Abre([](TfCadCliente_Buffet_Expresso& d) {
        d.DBEditNome->setText("DESISTIU");
        d.bbCancelar->click();
    }));
    EXPECT_EQ(Count("CLIENTE"), antes);
}

}  // namespace
