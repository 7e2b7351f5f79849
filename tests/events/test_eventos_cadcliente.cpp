// "Completar Cad.Cliente" of the booking and order forms: the buffet client form opens on the
// client in edit mode and closes with the first save or cancel; the flag is cleared afterwards,
// also when the form fails.
#include "tests/registrations/ClienteBuffetFixture.h"

#include <QDialog>
#include <QLineEdit>
#include <stdexcept>

#include "events/uEventosCadCliente.h"
#include "registrations/uCadCliente_Buffet.h"
#include "shell/base/DBControls.h"

namespace {

class CompletarCliente : public ClientesBuffet {
protected:
    void SetUp() override
    {
        ClientesBuffet::SetUp();
        NovoCliente c;
        c.id = 3;
        c.nome = "ANA MARIA SOUZA";
        Cliente(c);
        c.id = 4;
        c.nome = "BRUNO LIMA";
        Cliente(c);
    }
    // Drives the modal window: shows it, hands the form to `faz`, tells whether it closed.
    void Conduz(const std::function<void(TfCadCliente_Buffet&)>& faz)
    {
        dialogs->onShowModal = [this, faz](QDialog* d) {
            d->show();
            QApplication::processEvents();
            auto* f = d->findChild<TfCadCliente_Buffet*>();
            if (!f) return 0;
            flagDurante = DMClient->bModuloEventes_AlterarClientePelaAgenda;
            estado = f->DsPrinc()->State();
            idEditado = f->DsPrinc()->FieldByName("ID").AsInteger();
            faz(*f);
            QApplication::processEvents();
            fechou = !d->isVisible();
            return 1;
        };
    }
    bool flagDurante = false, fechou = false;
    TDataSetState estado = TDataSetState::dsInactive;
    int idEditado = 0;
};

TEST_F(CompletarCliente, CancelarClosesTheFormAndLeavesTheClientAsItWas)
{
    Conduz([](TfCadCliente_Buffet& f) {
        f.edtNome->setText("NOME QUE NAO FICA");
        f.ac_cancelar->trigger();
    });
    EXPECT_TRUE(CompletarCadastroClienteBuffet(nullptr, 4));
    EXPECT_TRUE(flagDurante);
    EXPECT_EQ(estado, TDataSetState::dsEdit);
    EXPECT_EQ(idEditado, 4);
    EXPECT_TRUE(fechou);
    EXPECT_FALSE(DMClient->bModuloEventes_AlterarClientePelaAgenda);
    EXPECT_EQ(Value("select NOME from CLIENTE where ID = 4").toString(), "BRUNO LIMA");
    EXPECT_TRUE(Log().empty());
}

TEST_F(CompletarCliente, SalvarClosesTheFormAfterSaving)
{
    Conduz([](TfCadCliente_Buffet& f) {
        f.edtFone1->setText("(011)2222-3333");
        f.ac_salvar->trigger();
    });
    EXPECT_TRUE(CompletarCadastroClienteBuffet(nullptr, 3));
    EXPECT_EQ(idEditado, 3);
    EXPECT_TRUE(fechou) << Mensagens().toStdString();
    EXPECT_FALSE(DMClient->bModuloEventes_AlterarClientePelaAgenda);
    EXPECT_EQ(Value("select FONE1 from CLIENTE where ID = 3").toString(), "(011)2222-3333");
    ASSERT_FALSE(Log().empty());
    EXPECT_EQ(Log().back().acao, "U");
}

TEST_F(CompletarCliente, TheFlagIsClearedAlsoWhenTheFormFails)
{
    dialogs->onShowModal = [](QDialog*) -> int { throw std::runtime_error("falhou"); };
    EXPECT_THROW(CompletarCadastroClienteBuffet(nullptr, 3), std::runtime_error);
    EXPECT_FALSE(DMClient->bModuloEventes_AlterarClientePelaAgenda);
    // A client the company does not have is told and nothing opens.
    dialogs->onShowModal = nullptr;
    dialogs->clear();
    EXPECT_FALSE(CompletarCadastroClienteBuffet(nullptr, 999));
    EXPECT_EQ(dialogs->lastText(), "Nenhum registro encontrado.");
    EXPECT_FALSE(DMClient->bModuloEventes_AlterarClientePelaAgenda);
}

}  // namespace
