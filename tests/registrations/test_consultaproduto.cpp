// The product lookup: what it lists (active products with a brand and a stock row in the
// current company, services only when asked), one row per product, the search fields, and the
// chosen product loaded with the current company's prices.
#include "ProdutosFormFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>

#include "formparts/CadastroControles.h"
#include "formparts/uConsultaProduto.h"

namespace {

// Checks which products the lookup lists and what a chosen one loads. SetUp makes one product for
// each reason to be listed or left out, and the tests search through the form and read the numbers
// back from cdsConsProdutoRes, in list order. Choosing a row goes on to load cdsConsProduto, where
// the prices of the current company are checked. Flags such as bSomenteServicos and bNotaEntrada
// are set before the form is shown, since its opening state depends on them.
class ConsultaProduto : public ProdutosForm {
protected:
    void SetUp() override
    {
        ProdutosForm::SetUp();
        Empresa(2);
        // Each group is company, purchase price and sale price: product 1 sells at 9.90 in company
        // 1 and at 11.50 in company 2, so a price taken from the wrong company shows at once.
        Produto(1, "GUARANA 2 LITROS", "N", "S", 900, {{1, "7.25", "9.90"}, {2, "8.00", "11.50"}});
        // Three suppliers for one product: a plain join to the suppliers would list product 1
        // three times.
        Liga(1, 31);
        Liga(1, 32);
        Liga(1, 33);
        Produto(2, "DECORACAO TEMA CIRCO", "S");
        Produto(3, "GUARANA LATA INATIVO", "N", "N");
        // A product whose brand row is missing (as older databases without the brand constraint hold):
        // it is listed all the same, with an empty brand.
        Exec("ALTER TABLE PRODUTO DROP CONSTRAINT FK_PRODUTO_MARCA");
        // No brand 777 exists, and the insert is accepted because the constraint was dropped just
        // before.
        Produto(4, "GUARANA SEM MARCA", "N", "S", 777);
        // Has a stock row in company 2 alone, so it must be missing from the list until the
        // current company changes.
        Produto(5, "GUARANA SO NA FILIAL", "N", "S", 900, {{2, "1", "2"}});
        Exec("UPDATE PRODUTO SET REFFABRICANTE = 'REF-77' WHERE ID = 1");
    }
    // Keeps the order of the list, so the tests check the sorting too. A closed dataset gives an
    // empty list, the same as a search without results.
    static QStringList Ids()
    {
        QStringList l;
        TClientDataSet* ds = DMClient->cdsConsProdutoRes;
        if (!ds->Active()) return l;
        for (ds->First(); !ds->Eof(); ds->Next()) l << ds->FieldByName("ID").AsString();
        return l;
    }
    static void Busca(TfConsultaProduto& c, const QString& campo, const QString& texto)
    {
        c.cbxCampos->setCurrentText(campo);
        c.cbxCamposChange();
        c.edtPesquisa->setText(texto);
        c.bbLocalizar->click();
    }
};

TEST_F(ConsultaProduto, ListsActiveProductsWithBrandAndStockAndServicesOnlyWhenChosen)
{
    TfConsultaProduto c;
    c.show();
    QApplication::processEvents();
    EXPECT_EQ(c.windowTitle(), "Consulta Produto");
    EXPECT_EQ(c.cbxCampos->currentText(), "Descrição Longa");
    EXPECT_EQ(c.cboxTipoConsulta->currentIndex(), tcContenha);
    EXPECT_EQ(c.cboxFiltroTipoProduto->currentText(), "Produto Normal");
    EXPECT_EQ(c.pMensagem->text(), " Não pesquisa produtos tipo \"SERVIÇO\" ");
    EXPECT_EQ(c.comboTipoProd->itemText(0), "Nenhum");
    EXPECT_EQ(c.comboTipoProd->itemText(1), "Produto Final para Venda");
    EXPECT_EQ(c.ListarCampoTipoProd.value(1), 1);
    EXPECT_TRUE(c.LocalizarInformacoes());
    // Product 2 is a service, 3 is inactive and 5 is stocked in company 2 alone, which leaves 1
    // and 4.
    EXPECT_EQ(Ids(), (QStringList{"1", "4"}));
    ASSERT_TRUE(DMClient->cdsConsProdutoRes->Locate("ID", 4));
    EXPECT_TRUE(DMClient->cdsConsProdutoRes->FieldByName("MARCA").AsString().isEmpty());
    c.cboxFiltroTipoProduto->setCurrentIndex(0);
    c.cboxFiltroTipoProdutoChange();
    EXPECT_EQ(c.pMensagem->text(), " Pesquisa produtos em geral. ");
    c.LocalizarInformacoes();
    // The order is by description and not by number: DECORACAO comes before GUARANA 2 LITROS and
    // GUARANA SEM MARCA.
    EXPECT_EQ(Ids(), (QStringList{"2", "1", "4"}));
    c.cboxFiltroTipoProduto->setCurrentIndex(2);
    c.LocalizarInformacoes();
    EXPECT_EQ(Ids(), QStringList{"2"});
    // A product type that no product has.
    Exec("INSERT INTO TIPOPRODUTO (ID, DESCRICAO) VALUES (2, 'Insumo')");
    // Closed so that FormShow reads the product types again; the type just inserted then appears
    // in the combo at index 2, after "Nenhum" and the first type.
    DMClient2->cdsTIPOPRODUTO->Close();
    c.FormShow();
    c.comboTipoProd->setCurrentIndex(2);
    dialogs->clear();
    EXPECT_FALSE(c.LocalizarInformacoes());
    EXPECT_EQ(dialogs->lastText(), "Nenhum registro de produto foi localizado.");

    TfConsultaProduto s;
    // Set before show, which picks the service filter and its message from it.
    s.bSomenteServicos = true;
    s.show();
    QApplication::processEvents();
    EXPECT_EQ(s.cboxFiltroTipoProduto->currentText(), "Produto Tipo Serviço");
    EXPECT_EQ(s.pMensagem->text(), " Pesquisa somente produtos tipo \"SERVIÇO\" ");
    s.LocalizarInformacoes();
    EXPECT_EQ(Ids(), QStringList{"2"});
}

TEST_F(ConsultaProduto, AProductWithThreeSuppliersIsListedOnceAndFoundByEachName)
{
    TfConsultaProduto c;
    c.show();
    QApplication::processEvents();
    // One part of a name for each linked supplier. Whichever supplier matches, product 1 comes
    // back once.
    for (const char* nome : {"DOCES", "VALE", "arte em"}) {
        Busca(c, "Nome Fornecedor", nome);
        EXPECT_EQ(Ids(), QStringList{"1"}) << nome;
    }
    Busca(c, "Código do Fornecedor", "32");
    // A code field proposes the equal search, so "32" is compared whole; Busca leaves the proposed
    // type in place.
    EXPECT_EQ(c.cboxTipoConsulta->currentIndex(), tcIgual);
    EXPECT_EQ(Ids(), QStringList{"1"});
    Busca(c, "Referencia do Fabricante", "ref-7");
    EXPECT_EQ(Ids(), QStringList{"1"});
    // Product 4 has no brand row to match, so the search by brand leaves it out although the
    // general list shows it.
    Busca(c, "Marca / Fabricante", "teste");
    EXPECT_EQ(Ids(), QStringList{"1"});
    Busca(c, "Código de Barra", "B1");
    EXPECT_EQ(Ids(), QStringList{"1"});
    // The price searched is the one the list shows: the company's own (product 1 sells at 9,90
    // here, whatever its product row says).
    auto precoIgual = [&](const QString& preco) {
        c.cbxCampos->setCurrentText("Preço de Venda");
        c.cboxTipoConsulta->setCurrentIndex(tcIgual);
        c.edtPesquisa->setText(preco);
        c.bbLocalizar->click();
        return Ids();
    };
    EXPECT_EQ(precoIgual("12"), QStringList{"4"});
    EXPECT_EQ(precoIgual("9,90"), QStringList{"1"});
    // An empty text sets no condition, so the normal products of the company are listed again.
    Busca(c, "Descrição Longa", "");
    EXPECT_EQ(Ids(), (QStringList{"1", "4"}));
    // The quote and the percent sign are searched for as typed characters, and no description
    // holds that text, so the list is empty.
    Busca(c, "Descrição Longa", "% ' or 1=1");
    EXPECT_TRUE(Ids().isEmpty());
}

// A price typed the Brazilian way finds the product with the search type the field proposes
// ("que contenha"), and with "que inicie com": 9,90 is the list's 9,90, whatever its decimals.
TEST_F(ConsultaProduto, APriceTypedWithItsCommaIsFoundWhateverTheSearchType)
{
    TfConsultaProduto c;
    c.show();
    QApplication::processEvents();
    // A type of -1 keeps the one the form proposes. "9,9" and "9,90" have to find the same price,
    // and "9," is a prefix that 9,90 begins with while 12 does not.
    const struct { const char* texto; int tipo; QStringList ids; } casos[] = {
        {"9,90", -1, {"1"}}, {"9,9", -1, {"1"}}, {"9,", tcInicie, {"1"}}, {"12", -1, {"4"}}};
    for (const auto& k : casos) {
        // This first search serves to select the field and let the form propose its type; the type
        // of the case is set afterwards, or the proposal would replace it.
        Busca(c, "Preço de Venda", "");
        if (k.tipo >= 0) c.cboxTipoConsulta->setCurrentIndex(k.tipo);
        c.edtPesquisa->setText(QString::fromLatin1(k.texto));
        c.bbLocalizar->click();
        EXPECT_EQ(Ids(), k.ids) << k.texto << " " << c.cboxTipoConsulta->currentText().toStdString();
    }
}

TEST_F(ConsultaProduto, ThePriceColumnAndTheChosenRowFollowTheCurrentCompany)
{
    // Opens the lookup, checks which price column is visible and chooses the row that is current
    // after the search. It returns nothing: the result is left in cdsConsProduto for the caller to
    // check.
    auto escolhe = [&](bool notaEntrada) {
        TfConsultaProduto c;
        c.bNotaEntrada = notaEntrada;
        // The callback works on the captured form and not on its argument, as the lookup is the
        // dialog shown by the ShowModal call below.
        dialogs->onShowModal = [&](QDialog*) {
            c.show();
            QApplication::processEvents();
            c.LocalizarInformacoes();
            auto* m = c.Grid->model();
            QStringList visiveis;
            for (int i = 0; i < m->columnCount(); ++i)
                if (!c.Grid->isColumnHidden(i)) visiveis << m->headerData(i, Qt::Horizontal).toString();
            // One of the two price columns shows at a time: the purchase price for an entry
            // invoice, the sale price otherwise.
            EXPECT_EQ(visiveis.contains("Preço Compra"), notaEntrada) << visiveis.join(",").toStdString();
            EXPECT_EQ(visiveis.contains("Preço Venda"), !notaEntrada);
            c.GridDblClick();
            return 1;
        };
        Dialogs().ShowModal(&c);
        EXPECT_TRUE(c.Confirmou);
    };
    escolhe(true);
    TClientDataSet* p = DMClient->cdsConsProduto;
    ASSERT_EQ(p->RecordCount(), 1) << Mensagens().toStdString();
    // Both prices are loaded, although the list showed the purchase price alone.
    EXPECT_EQ(p->FieldByName("PRVENDA").AsMoney(), Money::parse("9.90"));
    EXPECT_EQ(p->FieldByName("PRCUSTO").AsMoney(), Money::parse("7.25"));
    // Changes the company of the session itself; the next lookup has to read it afresh. The same
    // product then loads with 11.50 in place of 9.90.
    DMClient->idEmpresa_DM = 2;
    escolhe(false);
    ASSERT_EQ(p->RecordCount(), 1);
    EXPECT_EQ(p->FieldByName("PRVENDA").AsMoney(), Money::parse("11.50"));
    // In company 2 the product stocked only there is found too.
    TfConsultaProduto c;
    c.show();
    QApplication::processEvents();
    c.LocalizarInformacoes();
    // Product 5 comes in with its stock in company 2, and product 4, which company 1 listed, drops
    // out.
    EXPECT_EQ(Ids(), (QStringList{"1", "5"}));
}

}  // namespace
