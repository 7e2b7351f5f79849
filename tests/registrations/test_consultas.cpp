// The lookups of salespeople, suppliers, supplier types and banks: the search condition, the
// company of the salespeople, and the one way callers take the chosen row.
#include "TabelasFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QHeaderView>
#include <QTableView>

#include "formparts/uConsultaBancos.h"
#include "formparts/uConsultaFornecedor.h"
#include "formparts/uConsultaTipoFornecedor.h"
#include "formparts/uConsultaVendedor.h"

namespace {

// Runs the lookup windows against the test database as an operator would and checks the rows,
// titles and messages they leave. SetUp seeds salespeople in two companies, Busca drives a search
// through the widgets, and Coluna reads one column back from the data set the window filled. The
// windows show data sets of the shared DMClient, so what Coluna sees belongs to the latest search
// there. Tests of the chosen row put the operator's part in dialogs->onShowModal, which has to be
// set before Escolhe opens the window.
class Consultas : public Tabelas {
protected:
    void SetUp() override
    {
        Tabelas::SetUp();
        // MATCHING (ID) lets the statement work whether or not the database already has company 2.
        Exec("UPDATE OR INSERT INTO EMPRESA (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO) VALUES (2, 'FILIAL', 'FILIAL LTDA', 4766) MATCHING (ID)");
        // A row with code 0 survives this delete, which is why the listing test takes "0" out of
        // its result.
        Exec("DELETE FROM VENDEDOR WHERE ID > 0");
        // Code 7 exists in both companies, so a search by code that left out the company would
        // return two rows instead of one.
        Vendedor(7, 1, "JOAO DA SILVA", 4766, "111.444.777-35");
        Vendedor(7, 2, "JOAO DA FILIAL", 4766, "111.444.777-35");
        // This name carries an apostrophe, and the next two differ in the percent sign: were "%" a
        // wildcard, a search for "10%" would find DESCONTO 100 as well.
        Vendedor(8, 1, "MARIA D'AVILA", 3509502, QString());
        Vendedor(9, 1, "DESCONTO 10% LTDA", 4766, QString());
        Vendedor(10, 1, "DESCONTO 100", 4766, QString());
        Vendedor(11, 2, "OUTRA EMPRESA", 4766, QString());
    }
    // The values go into the SQL text itself, so an apostrophe is doubled (D'AVILA becomes
    // D''AVILA) and an empty CPF becomes an unquoted NULL. The chained arg calls would take a
    // percent sign followed by a digit inside a name for a marker; "10% LTDA" is left alone
    // because a space follows.
    void Vendedor(int id, int empresa, const QString& nome, int municipio, const QString& cpf)
    {
        Exec(QStringLiteral("INSERT INTO VENDEDOR (ID, ID_EMPRESA, NOME, ID_MUNICIPIO, ATIVO, CPF) VALUES (%1, %2, '%3', %4, 'S', %5)")
                 .arg(id).arg(empresa).arg(QString(nome).replace("'", "''")).arg(municipio)
                 .arg(cpf.isEmpty() ? QStringLiteral("NULL") : "'" + cpf + "'"));
    }
    // Searches as the operator does: field, type, text, "&Localizar".
    static void Busca(TfConsultaTabela& c, int campo, int tipo, const QString& texto)
    {
        c.cbxCampos->setCurrentIndex(campo);
        // The field's handler preselects a search type, so it has to run before the type is set;
        // the other way round it would overwrite the type the test asked for.
        c.cbxCamposChange();
        // A negative tipo keeps whatever type the field preselected.
        if (tipo >= 0) c.cboxTipoConsulta->setCurrentIndex(tipo);
        c.edtPesquisa->setText(texto);
        c.bbLocalizar->click();
    }
    // A closed data set and an empty result both give an empty list, so tests that must tell them
    // apart also look at the messages. The loop leaves the data set at its end, not on the row it
    // was on before.
    static QStringList Coluna(TClientDataSet* ds, const QString& campo)
    {
        QStringList l;
        if (!ds->Active()) return l;
        for (ds->First(); !ds->Eof(); ds->Next()) l << ds->FieldByName(campo).AsString();
        return l;
    }
};

TEST_F(Consultas, SalespersonCodeSearchFindsOnlyTheCurrentCompanysRow)
{
    TfConsultaVendedor c;
    EXPECT_EQ(c.windowTitle(), "Consulta Vendedor");
    EXPECT_EQ(c.cbxCampos->currentText(), "Nome do Vendedor(a)");
    EXPECT_EQ(c.cboxTipoConsulta->currentIndex(), tcContenha);
    Busca(c, 0, -1, "7");
    EXPECT_EQ(c.cboxTipoConsulta->currentIndex(), tcIgual);  // the code field preselects "igual"
    EXPECT_EQ(Coluna(DMClient->cdsConsVendedor, "NOME"), QStringList{"JOAO DA SILVA"});
    EXPECT_EQ(Coluna(DMClient->cdsConsVendedor, "ID_EMPRESA"), QStringList{"1"});
    EXPECT_EQ(Coluna(DMClient->cdsConsVendedor, "CIDADE"), QStringList{"São Paulo"});
    // Each search starts and ends the wait once. The search below that finds nothing must end it
    // too, hence the 2.
    EXPECT_EQ(esperaIniciada, 1);
    EXPECT_EQ(esperaTerminada, 1);

    // A code that is no number finds nothing, and says so.
    Busca(c, 0, -1, "SETE");
    EXPECT_EQ(dialogs->lastText(), "Nenhum registro foi localizado.");
    EXPECT_EQ(esperaTerminada, 2);
}

TEST_F(Consultas, AnEmptyTextThatContainsListsEveryRowOfTheCompany)
{
    TfConsultaVendedor c;
    // In SQL a null never satisfies LIKE, not even '%%', so an empty text must not become a plain
    // LIKE condition: 8, 9 and 10 have no CPF and would drop out of the list.
    Busca(c, 2, tcContenha, "");  // CPF, null for most salespeople
    QStringList ids = Coluna(DMClient->cdsConsVendedor, "ID");
    ids.removeAll("0");  // the default salesperson, when the new database has one
    ids.sort();
    // The codes are compared as text, so "10" sorts before "7". Code 11 is missing because it
    // belongs to company 2.
    EXPECT_EQ(ids, (QStringList{"10", "7", "8", "9"}));
    EXPECT_TRUE(dialogs->shown.empty()) << Mensagens().toStdString();

    TfConsultaFornecedor f;
    // Supplier 31 has a null trade name, the same null case as the CPF above, now for the supplier
    // window.
    Exec("INSERT INTO FORNECEDOR (ID, ID_FORNECEDORTIPO, NOMEFANTASIA, ID_MUNICIPIO, PF_PJ, ID_RAMO_ATIVIDADE, ID_RAMO_ATUACAO, ID_PAIS, "
         "ID_PLANO_CONTA) VALUES (31, 0, NULL, 4766, 'J', 0, 0, 1, 0)");
    Exec("INSERT INTO FORNECEDOR (ID, ID_FORNECEDORTIPO, NOMEFANTASIA, ID_MUNICIPIO, PF_PJ, ID_RAMO_ATIVIDADE, ID_RAMO_ATUACAO, ID_PAIS, "
         "ID_PLANO_CONTA) VALUES (32, 0, 'DOCES FINOS', 3509502, 'J', 0, 0, 1, 0)");
    Busca(f, 1, tcContenha, "");
    ids = Coluna(DMClient->cdsConsFornecedor, "ID");
    // Checks presence and not the exact list, so other suppliers in the database do not matter.
    EXPECT_TRUE(ids.contains("31") && ids.contains("32")) << ids.join(",").toStdString();
    // Supplier 32 is found through its municipality; 31 is in São Paulo, which does not begin with
    // "CAMP".
    Busca(f, 5, tcInicie, "CAMP");  // municipality, a prefix
    EXPECT_EQ(Coluna(DMClient->cdsConsFornecedor, "NOMEFANTASIA"), QStringList{"DOCES FINOS"});
}

TEST_F(Consultas, QuotesAndPercentSignsAreSearchedLiterally)
{
    TfConsultaVendedor c;
    struct Caso { int tipo; QString texto; QStringList nomes; };
    // "maria d'avila" shows that "equal" ignores case. "_" as a wildcard would match every name
    // here, so it must find none. The expected names are written in sorted order because the
    // result is sorted before it is compared.
    const Caso casos[] = {
        {tcContenha, "D'A", {"MARIA D'AVILA"}},
        {tcIgual, "maria d'avila", {"MARIA D'AVILA"}},
        {tcContenha, "10%", {"DESCONTO 10% LTDA"}},
        {tcInicie, "DESCONTO 10%", {"DESCONTO 10% LTDA"}},
        {tcInicie, "DESCONTO", {"DESCONTO 10% LTDA", "DESCONTO 100"}},
        {tcContenha, "_", {}},
    };
    for (const Caso& k : casos) {
        // Without this, the "nothing found" message of an earlier case would still be seen by
        // sawText below.
        dialogs->clear();
        Busca(c, 1, k.tipo, k.texto);
        QStringList got = Coluna(DMClient->cdsConsVendedor, "NOME");
        got.sort();
        EXPECT_EQ(got, k.nomes) << k.texto.toStdString();
        EXPECT_EQ(dialogs->sawText("Nenhum registro foi localizado."), k.nomes.isEmpty()) << k.texto.toStdString();
    }
}

// The search box takes no more than the column searched holds, and a text longer than any
// column finds nothing, without a database error.
TEST_F(Consultas, TheSearchBoxTakesNoMoreThanItsColumnHolds)
{
    TfConsultaVendedor c;
    // The search opens the data set, and the size of NOME is read from its field afterwards.
    Busca(c, 1, tcContenha, "JOAO");
    const int nome = DMClient->cdsConsVendedor->FieldByName("NOME").Size();
    ASSERT_GT(nome, 0);
    EXPECT_EQ(c.edtPesquisa->maxLength(), nome);
    c.edtPesquisa->setText(QString(10000, QLatin1Char('J')));
    // setText cuts the text at maxLength, so 10000 letters shrink to the size of the column.
    EXPECT_EQ(c.edtPesquisa->text().size(), nome);
    Busca(c, 0, -1, "7");
    EXPECT_EQ(c.edtPesquisa->maxLength(), kTamanhoPesquisaNumero);

    // The condition is built directly here, past the limit of the box, once for each search type.
    for (int tipo : {tcIgual, tcContenha, tcInicie}) {
        dialogs->clear();
        const SqlFragment f = CondicaoPesquisa("V.NOME", tipo, QString(10000, QLatin1Char('J')));
        // The oversized text is replaced by a condition that is never true and binds no value, so
        // the database does not receive it.
        EXPECT_EQ(f.sql, " and 1=0") << tipo;
        EXPECT_TRUE(f.values.isEmpty()) << tipo;
        // False means that no row was found; the select itself is valid, so no message may appear.
        EXPECT_FALSE(DMClient->Seleciona(*DMClient->cdsConsVendedor, SqlFragment("select * from VENDEDOR V where 1=1") + f, "Teste"));
        EXPECT_TRUE(dialogs->shown.empty()) << Mensagens().toStdString();
    }
}

TEST_F(Consultas, TheCallerGetsTheChosenRowOrKeepsItsPreviousChoice)
{
    // A row chosen: its identifier and name.
    {
        TfConsultaVendedor c;
        // Plays the operator while Escolhe has the window open; the number returned is the result
        // of the modal window.
        dialogs->onShowModal = [&c](QDialog*) {
            // "SILVA" matches one salesperson of company 1, so the double click can only choose
            // code 7.
            Busca(c, 1, tcContenha, "SILVA");
            c.Grid->setFocus();
            c.GridDblClick();
            return 1;
        };
        const auto v = c.Escolhe({"ID", "NOME"});
        ASSERT_TRUE(v.has_value());
        EXPECT_EQ((*v)["ID"].toInt(), 7);
        EXPECT_EQ((*v)["NOME"].toString(), "JOAO DA SILVA");
        // The data set is already closed, yet the values in v remain readable: they do not depend
        // on the current row.
        EXPECT_FALSE(DMClient->cdsConsVendedor->Active());
    }
    // Confirming an empty result: "Nenhum registro encontrado." and nothing chosen.
    {
        dialogs->clear();
        TfConsultaVendedor c;
        dialogs->onShowModal = [&c](QDialog*) {
            Busca(c, 1, tcIgual, "NINGUEM");
            c.GridDblClick();
            // Returns an accepted result although there is no row, so acceptance alone must not
            // yield a choice.
            return 1;
        };
        int escolhido = 8;  // the caller's previous choice
        // The pattern for callers: assign inside the if, so that an empty answer leaves the
        // previous 8 untouched.
        if (auto v = c.Escolhe({"ID"})) escolhido = (*v)["ID"].toInt();
        EXPECT_EQ(escolhido, 8);
        EXPECT_EQ(dialogs->lastText(), "Nenhum registro encontrado.");
    }
    // Leaving: nothing chosen, nothing said.
    {
        // The message from the block above would otherwise make the last check fail.
        dialogs->clear();
        TfConsultaVendedor c;
        dialogs->onShowModal = [&c](QDialog*) {
            Busca(c, 1, tcContenha, "SILVA");
            c.bbSair->click();
            return 0;
        };
        EXPECT_FALSE(c.Escolhe({"ID"}).has_value());
        EXPECT_FALSE(dialogs->sawText("Nenhum registro encontrado."));
    }
}

TEST_F(Consultas, SupplierTypeLookupListsEveryTypeByDescription)
{
    // The identifiers run against the alphabet (1 is ZINCO, 2 is ALIMENTOS), so a list ordered by
    // identifier would not pass.
    Exec("INSERT INTO FORNECEDORTIPO (ID, DESCRICAO) VALUES (1, 'ZINCO')");
    Exec("INSERT INTO FORNECEDORTIPO (ID, DESCRICAO) VALUES (2, 'ALIMENTOS')");
    TfConsultaTipoFornecedor c;
    dialogs->onShowModal = [&c](QDialog*) {
        // The full list is there when the window opens, before any search.
        EXPECT_EQ(Coluna(DMClient->cdsFornecedorTipo, "DESCRICAO"), (QStringList{"ALIMENTOS", "Normal", "ZINCO"}));
        // Field 1 is the code in this window, so "1" brings ZINCO.
        Busca(c, 1, -1, "1");
        c.GridDblClick();
        return 1;
    };
    c.show();
    const auto v = c.Escolhe({"ID", "DESCRICAO"});
    ASSERT_TRUE(v.has_value()) << Mensagens().toStdString();
    EXPECT_EQ((*v)["DESCRICAO"].toString(), "ZINCO");
}

TEST_F(Consultas, BankLookupFindsByNameContainedAndByCodeEqual)
{
    Exec("INSERT INTO BANCO (ID, CODIGO, NOME) VALUES (1, 1, 'BANCO DO BRASIL')");
    Exec("INSERT INTO BANCO (ID, CODIGO, NOME) VALUES (2, 341, 'ITAU UNIBANCO')");
    Exec("INSERT INTO BANCO (ID, CODIGO, NOME) VALUES (3, 237, 'BRADESCO')");
    TfConsultaBanco c;
    EXPECT_EQ(c.windowTitle(), "Consulta Bancos");
    // Three banks inserted above and one already there; the list is open as soon as the window is
    // built.
    EXPECT_EQ(Coluna(c.dsPrinc(), "ID").size(), 4);  // the whole list, the placeholder bank included
    // "Equal" is asked for and must be overridden: "bras" is contained in BANCO DO BRASIL but not
    // in BRADESCO.
    Busca(c, 0, tcIgual, "bras");  // by name the type is always "contains"
    QStringList nomes = Coluna(c.dsPrinc(), "NOME");
    nomes.sort();
    EXPECT_EQ(nomes, (QStringList{"BANCO DO BRASIL"}));
    // 34 is part of 341, so a "contains" search would find ITAU UNIBANCO; finding nothing proves
    // the comparison is by equality.
    Busca(c, 1, tcContenha, "34");  // by code the type is always "igual"
    EXPECT_EQ(dialogs->lastText(), "Nenhum registro foi localizado.");
    Busca(c, 1, tcContenha, "341");
    EXPECT_EQ(Coluna(c.dsPrinc(), "NOME"), QStringList{"ITAU UNIBANCO"});
    // The search was made before the window goes modal, so the operator's part is just the double
    // click on the row already found.
    dialogs->onShowModal = [&c](QDialog*) {
        c.GridDblClick();
        return 1;
    };
    const auto v = c.Escolhe({"ID", "CODIGO", "NOME"});
    ASSERT_TRUE(v.has_value());
    EXPECT_EQ((*v)["CODIGO"].toInt(), 341);
}

// The salesperson and supplier lookups title the columns of their lists in words.
TEST_F(Consultas, TheLookupsTitleTheirColumnsInWords)
{
    Exec("INSERT INTO FORNECEDOR (ID, ID_FORNECEDORTIPO, NOMEFANTASIA, ID_MUNICIPIO, PF_PJ, ID_RAMO_ATIVIDADE, ID_RAMO_ATUACAO, ID_PAIS, "
         "ID_PLANO_CONTA) VALUES (32, 0, 'DOCES FINOS', 3509502, 'J', 0, 0, 1, 0)");
    TfConsultaVendedor v;
    // An empty text lists the rows, so both grids show an open result when their headers are read
    // below.
    Busca(v, 1, tcContenha, "");
    TfConsultaFornecedor f;
    Busca(f, 1, tcContenha, "");
    // Pointers to the common base let one loop check both windows.
    const struct {
        TfConsultaTabela* consulta;
        QStringList titulos;
    } casos[] = {{&v, {"Código", "Nome do Vendedor(a)", "Municipio", "Telefone", "Celular"}},
                 {&f, {"Código", "Nome Fantasia", "CNPJ", "CPF", "Municipio", "Telefone", "Celular", "Razão Social"}}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.consulta->windowTitle().toStdString());
        QTableView* grade = c.consulta->Grid;
        QStringList vistos;
        for (int visual = 0; visual < grade->model()->columnCount(); ++visual) {
            // Walks the columns as they stand on the screen: logicalIndex turns a visual position
            // into the model's column, and hidden columns are left out. The result is what the
            // operator reads from left to right, even if columns were moved.
            const int col = grade->horizontalHeader()->logicalIndex(visual);
            if (!grade->isColumnHidden(col)) vistos << grade->model()->headerData(col, Qt::Horizontal).toString();
        }
        EXPECT_EQ(vistos, c.titulos);
    }
}

}  // namespace
