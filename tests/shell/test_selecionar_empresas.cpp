// The company dialog: every company, or only the user's when the first company's
// general settings say so; the chosen row becomes the current company.
#include "tests/shell/UsersFixture.h"

#include "platform/ClientDataSet.h"
#include "shell/Halt.h"
#include "shell/uPrincipal.h"
#include "shell/uSelecionarEmpresas.h"

#include <QHeaderView>
#include <QTableView>

namespace {

// Checks which companies the dialog offers and what choosing or cancelling does. SetUp adds
// companies 2 to 4 beside company 1, releases 3 and 4 to user 7 and clears the current company.
// Carrega fills DMClient->cdsEmpresaConsulta, which the tests read and move directly; a choice
// flows from that dataset's current row into the global company values and the main window's
// panel. For modal runs the onShowModal hook plays the user and returns the dialog's result.
class SelecionarEmpresas : public UsersTest {
protected:
    void SetUp() override
    {
        UsersTest::SetUp();
        for (int id : {2, 3, 4})
            exec("insert into EMPRESA (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO, TIPO_REGIME, CNPJ) values (?, ?, ?, -1, 'S', ?)",
                 {id, QString("FILIAL %1").arg(id), QString("FILIAL %1 LTDA").arg(id), QString("11.222.333/000%1-00").arg(id)});
        exec("insert into USUARIO (PKIDUSUARIO, ID_EMPRESA, FKIDPERFIL, NOME, LOGIN, SENHA, ATIVO, DT_ALT) "
             "values (7, 1, 0, 'ANA', 'ANA', 'x', 'S', current_date)");
        exec("insert into USUARIO_EMPRESAS (ID_USUARIO, ID_EMPRESA) values (7, 3)");
        exec("insert into USUARIO_EMPRESAS (ID_USUARIO, ID_EMPRESA) values (7, 4)");
        DMClient->IDUsuario = 7;
        DMClient->idEmpresa_DM = 0;
    }
    // Loads the list without showing the dialog. Each call builds a new dialog, so a changed
    // setting or user takes effect on the next call.
    QList<int> listados()
    {
        TfSelecionarEmpresas dlg;
        dlg.Carrega();
        QList<int> ids;
        TClientDataSet& l = *DMClient->cdsEmpresaConsulta;
        for (l.First(); !l.Eof(); l.Next()) ids << l.FieldByName("ID").AsInteger();
        return ids;
    }
};

TEST_F(SelecionarEmpresas, UserLimitedToSomeCompaniesIsOfferedOnlyThose)
{
    EXPECT_EQ(listados(), (QList<int>{1, 2, 3, 4}));
    exec("update CONFIGURACOES_GERAIS set USAR_EMPRESAS_USUARIO = 'S' where ID_EMPRESA = 1");
    EXPECT_EQ(listados(), (QList<int>{3, 4}));
    // Another user without released companies gets an empty list.
    DMClient->IDUsuario = 0;
    EXPECT_TRUE(listados().isEmpty());
}

TEST_F(SelecionarEmpresas, ChosenRowBecomesTheCurrentCompanyAndCancelEndsTheProgram)
{
    TfPrincipal principal;
    dialogs->onShowModal = [](QDialog* d) {
        EXPECT_EQ(d->windowTitle(), "SELECIONAR EMPRESAS ");
        // The list's four columns, titled, the tax regime hidden.
        QTableView* g = static_cast<TfSelecionarEmpresas*>(d)->Grid;
        QStringList titulos;
        for (int v = 0; v < g->model()->columnCount(); ++v) {
            // Goes from the position on screen to the model's column, so the titles are compared
            // in the order the user sees, whatever the model's order.
            const int c = g->horizontalHeader()->logicalIndex(v);
            if (!g->isColumnHidden(c)) titulos << g->model()->headerData(c, Qt::Horizontal).toString();
        }
        EXPECT_EQ(titulos, (QStringList{"ID", "Nome Fantasia", "Razão Social", "CNPJ"}));
        // Moving the dataset stands for clicking a row: the button's handler takes the company
        // from the dataset's current record.
        DMClient->cdsEmpresaConsulta->Locate("ID", 3);
        static_cast<TfSelecionarEmpresas*>(d)->bbSelecionarClick();
        return d->result();
    };
    TfSelecionarEmpresas::SelecionarEmpresas(principal);
    EXPECT_EQ(iID_EmpresaAtual, 3);
    EXPECT_EQ(DMClient->idEmpresa_DM, 3);
    EXPECT_EQ(sNomeFantasiaEmpresaAtual, "FILIAL 3");
    EXPECT_EQ(sCNPJEmpresaAtual, "11.222.333/0003-00");
    EXPECT_EQ(principal.pDadosEmpresa->text(), "Empresa : 3 - FILIAL 3  CNPJ : 11.222.333/0003-00");

    // Opened again, the list starts on the current company.
    int linhaInicial = 0;
    // The hook writes to linhaInicial by reference. It starts at 0, which is no company here, so a
    // dialog that never opened would fail the check for 3.
    dialogs->onShowModal = [&](QDialog* d) {
        linhaInicial = DMClient->cdsEmpresaConsulta->FieldByName("ID").AsInteger();
        static_cast<TfSelecionarEmpresas*>(d)->bbCancelarClick();
        return d->result();
    };
    EXPECT_THROW(TfSelecionarEmpresas::SelecionarEmpresas(principal), EHalt);
    EXPECT_EQ(linhaInicial, 3);
    // Cancelling ends in EHalt but leaves the company chosen earlier as the current one.
    EXPECT_EQ(iID_EmpresaAtual, 3);
}

} // namespace
