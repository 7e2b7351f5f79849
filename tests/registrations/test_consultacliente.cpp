// The client lookup: the query type follows the field, a client is found by each field, and
// callers get the chosen client or none.
#include "tests/registrations/ClienteBuffetFixture.h"

#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "formparts/uConsultaCliente.h"

namespace {

// Drives the client lookup as an operator does, by choosing a field, typing a text and pressing
// the search button, and then reads what landed in cdsConsCliente, the dataset that the form, its
// callers and these tests share. SetUp makes client 7 with its fields filled, client 8 with a
// percent sign in its name, and client 9 in company 2 with a name much like client 7's. The tests
// of callers run the form through dialogs->onShowModal, which has to be set before EscolheCliente
// is called, because the form is worked from inside that callback.
class ConsultaCliente : public ClientesBuffet {
protected:
    void SetUp() override
    {
        ClientesBuffet::SetUp();
        Exec("UPDATE OR INSERT INTO VENDEDOR (ID, ID_EMPRESA, NOME, ID_MUNICIPIO, ATIVO) VALUES (2, 1, 'DORA PROMOTORA', 4766, 'S') MATCHING (ID, ID_EMPRESA)");
        NovoCliente c;
        c.id = 7;
        c.nome = "JOANA PRADO";
        c.cpf = "529.982.247-25";
        c.rg = "12.345.678-9";
        c.razao = "JOANA FESTAS ME";
        c.cnpj = "11.222.333/0001-81";
        c.conjuge = "PEDRO PRADO";
        c.municipio = 3509502;
        Cliente(c);
        // Starts from a fresh record, so that client 8 does not inherit the documents, spouse and
        // municipality of client 7, which would make the searches by field find both.
        c = NovoCliente();
        c.id = 8;
        c.nome = "MARCOS 100% FESTA";
        Cliente(c);
        // Links client 7 to DORA PROMOTORA, so the search by salesperson's name has something to
        // find.
        Exec("UPDATE CLIENTE SET ID_VENDEDOR = 2 WHERE ID = 7");
        c = NovoCliente();
        // JOANA as well, but in company 2: if the company filter failed, the searches for "joana"
        // and "JOA" would return 9 beside 7.
        c.id = 9;
        c.empresa = 2;
        c.nome = "JOANA DA FILIAL";
        Cliente(c);
    }
    // Order matters: choosing the field makes the form propose a search type, so a type given in
    // tipo is set after that. With -1 the proposed type stays.
    static void Busca(TfConsultaCliente& c, const QString& campo, const QString& texto, int tipo = -1)
    {
        c.cbxCampos->setCurrentIndex(c.cbxCampos->findText(campo));
        // Called outright, because a combo box signals no change when the field is already the
        // current one.
        c.cbxCamposChange();
        if (tipo >= 0) c.cboxTipoConsulta->setCurrentIndex(tipo);
        c.edtPesquisa->setText(texto);
        c.bbLocalizar->click();
    }
    // Walks the shared dataset and leaves it at its end. An empty list means either that no row
    // was found or that the dataset is closed.
    static QList<int> IDs()
    {
        QList<int> l;
        TClientDataSet* ds = DMClient->cdsConsCliente;
        if (!ds->Active()) return l;
        for (ds->First(); !ds->Eof(); ds->Next()) l << ds->FieldByName("ID").AsInteger();
        return l;
    }
};

TEST_F(ConsultaCliente, TheCodeFieldSearchesWithEqualTheOthersWithContains)
{
    TfConsultaCliente c;
    EXPECT_EQ(c.windowTitle(), "Consulta Cliente");
    QStringList campos;
    for (int i = 0; i < c.cbxCampos->count(); ++i) campos << c.cbxCampos->itemText(i);
    EXPECT_EQ(campos, QStringList({"Código", "Nome do Cliente", "CPF", "RG", "Razão Social", "CNPJ", "Conjuge", "Municipio",
                                   "Nome Vendedor(a)"}));
    EXPECT_EQ(c.cbxCampos->currentText(), "Nome do Cliente");
    EXPECT_EQ(c.cboxTipoConsulta->currentText(), "que contenha a(s) palavra(s)");
    // Index 0 is "Código", which moves the type to "igual"; index 3, "RG", has to bring back the
    // contains search and not keep the previous type.
    c.cbxCampos->setCurrentIndex(0);
    c.cbxCamposChange();
    EXPECT_EQ(c.cboxTipoConsulta->currentText(), "igual");
    c.cbxCampos->setCurrentIndex(3);
    c.cbxCamposChange();
    EXPECT_EQ(c.cboxTipoConsulta->currentText(), "que contenha a(s) palavra(s)");
}

TEST_F(ConsultaCliente, AClientIsFoundByEachField)
{
    TfConsultaCliente c;
    // Parts of values, in mixed case: "982.247" sits in the middle of the CPF and "joana" is
    // stored in capitals. A field wired to the wrong column would not find client 7.
    const std::pair<const char*, const char*> casos[] = {
        {"Código", "7"},          {"Nome do Cliente", "joana"}, {"CPF", "982.247"},         {"RG", "345.678"},
        {"Razão Social", "FESTAS"}, {"CNPJ", "0001-81"},        {"Conjuge", "PEDRO"},       {"Municipio", "CAMPINAS"},
        {"Nome Vendedor(a)", "DORA"},
    };
    for (const auto& [campo, texto] : casos) {
        Busca(c, campo, texto);
        EXPECT_EQ(IDs(), QList<int>({7})) << campo << " " << Mensagens().toStdString();
    }
    // A typed percent sign is only a character; a prefix is a prefix.
    Busca(c, "Nome do Cliente", "100%");
    EXPECT_EQ(IDs(), QList<int>({8}));
    // PRADO is in the name of client 7 but not at its start, so the prefix search finds nothing,
    // while "JOA" does find it.
    Busca(c, "Nome do Cliente", "PRADO", tcInicie);
    EXPECT_TRUE(IDs().isEmpty());
    Busca(c, "Nome do Cliente", "JOA", tcInicie);
    EXPECT_EQ(IDs(), QList<int>({7}));  // the other company's client is not listed
    // The two counters must agree: a wait that was started and not ended would leave them apart.
    EXPECT_EQ(esperaIniciada, esperaTerminada);
}

// The municipality is found as the list shows it, accents included, and also typed without them.
TEST_F(ConsultaCliente, AMunicipalityIsFoundWithOrWithoutItsAccents)
{
    TfConsultaCliente c;
    // Client 8 was given no municipality in SetUp, so it has the fixture's default, São Paulo,
    // while client 7 is in Campinas. Even the equal search has to ignore accents: "Sao Paulo"
    // finds client 8.
    const struct { const char* texto; int tipo; QList<int> ids; } casos[] = {
        {"São Paulo", tcIgual, {8}}, {"são", tcContenha, {8}}, {"SAO P", tcInicie, {8}},
        {"Sao Paulo", tcIgual, {8}}, {"Campinas", tcIgual, {7}},
    };
    for (const auto& k : casos) {
        Busca(c, "Municipio", QString::fromUtf8(k.texto), k.tipo);
        EXPECT_EQ(IDs(), k.ids) << k.texto << " " << Mensagens().toStdString();
    }
}

TEST_F(ConsultaCliente, CallersGetTheChosenClientOrNone)
{
    // A row picked by Enter.
    dialogs->onShowModal = [this](QDialog* d) {
        auto* c = qobject_cast<TfConsultaCliente*>(d);
        if (!c) return 0;
        Busca(*c, "Código", "7");
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        // Sent straight to the grid, so the test does not depend on which widget has the keyboard
        // focus.
        QApplication::sendEvent(c->Grid, &enter);
        return c->Confirmou ? 1 : 2;
    };
    auto escolha = EscolheCliente(nullptr);
    ASSERT_TRUE(escolha.has_value()) << Mensagens().toStdString();
    EXPECT_EQ((*escolha)["ID"].toInt(), 7);
    EXPECT_EQ((*escolha)["NOME"].toString(), "JOANA PRADO");
    // The lookup closes the shared dataset when it is done; the caller works from the returned
    // values, which were read above with the dataset already closed.
    EXPECT_FALSE(DMClient->cdsConsCliente->Active());

    // Enter on an empty result picks nothing.
    bool confirmou = true;
    dialogs->onShowModal = [&](QDialog* d) {
        auto* c = qobject_cast<TfConsultaCliente*>(d);
        if (!c) return 0;
        Busca(*c, "Nome do Cliente", "NINGUEM");
        QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(c->Grid, &enter);
        // The variable starts as true, so the check below passes only if this callback ran and
        // found the form unconfirmed.
        confirmou = c->Confirmou;
        return 2;
    };
    EXPECT_FALSE(EscolheCliente(nullptr).has_value());
    EXPECT_FALSE(confirmou);
    EXPECT_TRUE(dialogs->sawText("Nenhum registro foi localizado."));

    // "&Sair" leaves without a client.
    dialogs->onShowModal = [&](QDialog* d) {
        auto* c = qobject_cast<TfConsultaCliente*>(d);
        if (!c) return 0;
        Busca(*c, "Código", "7");
        // A client is listed at this point, so the empty result comes from leaving and not from a
        // search that found nothing.
        c->bbSair->click();
        return 2;
    };
    EXPECT_FALSE(EscolheCliente(nullptr).has_value());
}

TEST_F(ConsultaCliente, TheClientsButtonOpensTheGeneralFormWhenThereIsOne)
{
    {
        TfConsultaCliente c;
        EXPECT_FALSE(c.bbClientes->isEnabled());
        EXPECT_EQ(c.bbClientes->text(), "&Clientes");
    }
    int aberto = 0;
    // The hook is static and shared by the forms. It is set before the next form is built, since a
    // form built without it has its button disabled.
    TfConsultaCliente::AbreCadastroClientes() = [&](QWidget* owner) {
        ++aberto;
        EXPECT_NE(owner, nullptr);
        DMClient->LocalizaCliente(SqlFragment(" and C.ID = ?", {8}));
    };
    TfConsultaCliente c;
    ASSERT_TRUE(c.bbClientes->isEnabled());
    c.bbClientes->click();
    // Must be cleared before the test ends, because the hook holds a reference to the local
    // counter and would outlive it.
    TfConsultaCliente::AbreCadastroClientes() = nullptr;
    EXPECT_EQ(aberto, 1);
    // What the hook loaded is still in the shared dataset after the click: the form has not
    // replaced it with a search of its own.
    EXPECT_EQ(IDs(), QList<int>({8}));
}

}  // namespace
