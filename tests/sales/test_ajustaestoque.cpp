// The stock adjustment driven through its form: the record keeps the stock the database had,
// the stock becomes the new quantity, the checks refuse before anything is written, and a
// failing stock update leaves no record.
#include "tests/sales/EstoqueFixture.h"

#include <QLabel>

#include "data/uDMClient.h"
#include "platform/ClientDataSet.h"
#include "sales/stock/uAjustaEstoque.h"
#include "shell/base/DBControls.h"

using namespace estoque_teste;

namespace {

class AjustaEstoque : public EstoqueTest {
protected:
    void SetUp() override
    {
        EstoqueTest::SetUp();
        produtoCompleto(1, "111", "2", "5", "10");
        estoqueInicialRecebido();
    }
    // A new adjustment of product 1 to `quantidade` with the reason `obs`, found by its identifier.
    std::unique_ptr<TfAjustaEstoque> preenche(const QString& quantidade, const QString& obs)
    {
        auto f = Abre<TfAjustaEstoque>("ac_proc_ajustaestoque");
        f->ac_incluir->trigger();
        f->edtIdProduto->setText("1");
        f->edtIdProduto->UpdateRecord();
        tecla(f->edtIdProduto, Qt::Key_Return, "\r");
        f->edtQuantidade->setText(quantidade);
        f->edtObs->setText(obs);
        f->edtQuantidadeExit();
        return f;
    }
    int ajustes() { return inteiro("select count(*) from PRODUTOAJUSTAESTOQUE"); }
};

TEST_F(AjustaEstoque, TenToSevenKeepsBothAndTheDatabaseStockBeforeIsTheOneStored)
{
    exec("update PRODUTOESTOQUE set ESTOQUEMIN = 2.5 where ID_PRODUTO = 1");
    auto f = preenche("7", "QUEBRA NO DEPOSITO");
    EXPECT_EQ(f->edtCodigoBarra->text(), "111");
    EXPECT_EQ(f->edtEstoqueAtual->text(), "10,00");
    EXPECT_EQ(f->lblEstoqueMinimo->text(), "2,50");
    EXPECT_EQ(f->lblDiferenca->text(), "Calcula diferença de Estoque com o Ajuste : -3,0");
    f->ac_salvar->trigger();
    EXPECT_TRUE(mensagens().isEmpty()) << mensagens().join('|').toStdString();
    EXPECT_EQ(linhas("select ID_EMPRESA, ID_PRODUTO, ID_USUARIO, ESTOQUEANTERIOR, QUANTIDADE, OBS from PRODUTOAJUSTAESTOQUE"),
              QStringList({"1|1|1|10|7|QUEBRA NO DEPOSITO"}));
    EXPECT_EQ(estoque(1), Money(7));
    TClientDataSet& lista = *DMClient->cdsProdutoAjustaEstoque;
    ASSERT_EQ(lista.RecordCount(), 1);
    EXPECT_EQ(lista.FieldByName("xDiferenca").AsMoney(), Money(-3));  // as the difference line said
    EXPECT_EQ(inteiro("select count(*) from LOG where ACAO = 'I'"), 1);

    // The stock changed by another station after the product was shown (two pieces received
    // there): the record keeps what the database had when it was saved.
    f.reset();
    auto g = preenche("2", "CONTAGEM");
    recebidas(81, 1, 2);
    g->ac_salvar->trigger();
    EXPECT_EQ(linhas("select ESTOQUEANTERIOR, QUANTIDADE from PRODUTOAJUSTAESTOQUE order by ID"), QStringList({"10|7", "9|2"}));
    EXPECT_EQ(estoque(1), Money(2));
}

// A past adjustment is a record of what was done: it is not altered, and its quantity never
// sets the stock again. 10 -> 7, two sold (5), then "Alterar" on it and its reason edited:
// the stock stays 5 and the record keeps 10 and 7.
TEST_F(AjustaEstoque, APastAdjustmentIsNotAlteredAndNeverSetsTheStockAgain)
{
    auto f = preenche("7", "QUEBRA NO DEPOSITO");
    f->ac_salvar->trigger();
    ASSERT_EQ(estoque(1), Money(7));
    vendidas(80, 1, 2);  // two sold since
    dialogs->clear();
    EXPECT_FALSE(f->ac_alterar->isVisible());
    EXPECT_FALSE(f->ac_alterar->isEnabled());
    ASSERT_EQ(DMClient->cdsProdutoAjustaEstoque->RecordCount(), 1);
    f->ac_alterarExecute();  // as the F2 key or a call would
    EXPECT_EQ(mensagens(), QStringList({"Atenção...\nUm ajuste gravado não pode ser alterado: para corrigir o estoque, faça "
                                        "um novo ajuste."}));
    f->edtObs->setText("QUEBRA NO DEPOSITO E CONTAGEM");
    f->ac_salvar->trigger();
    EXPECT_EQ(estoque(1), Money(5));
    EXPECT_EQ(linhas("select ESTOQUEANTERIOR, QUANTIDADE, OBS from PRODUTOAJUSTAESTOQUE"),
              QStringList({"10|7|QUEBRA NO DEPOSITO"}));
}

TEST_F(AjustaEstoque, ANegativeQuantityOrNoReasonIsRefusedAndZeroIsAccepted)
{
    const struct {
        const char* quantidade;
        const char* obs;
        const char* mensagem;
    } casos[] = {
        {"-1", "QUEBRA", "Atenção...\nNão é permitido Quantidade menor que zero ( 0 )."},
        {"4", "", "Atenção...\nDescreva o ocorrido para ser ter feito o ajuste."},
        {"4", "   ", "Atenção...\nDescreva o ocorrido para ser ter feito o ajuste."},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.quantidade);
        dialogs->clear();
        auto f = preenche(c.quantidade, c.obs);
        f->ac_salvar->trigger();
        EXPECT_EQ(mensagens(), QStringList({QString::fromUtf8(c.mensagem)}));
        EXPECT_EQ(ajustes(), 0);
        EXPECT_EQ(estoque(1), Money(10));
        f->ac_cancelar->trigger();
    }
    dialogs->clear();
    auto f = preenche("0", "PERDA TOTAL");
    f->ac_salvar->trigger();
    EXPECT_EQ(ajustes(), 1);
    EXPECT_EQ(estoque(1), Money());
}

TEST_F(AjustaEstoque, AFailingStockUpdateLeavesNoRecord)
{
    recusaEstoque(1);
    auto f = preenche("7", "QUEBRA");
    f->ac_salvar->trigger();
    EXPECT_TRUE(dialogs->sawText("estoque recusado")) << dialogs->texts().join('|').toStdString();
    EXPECT_EQ(ajustes(), 0);
    EXPECT_EQ(inteiro("select count(*) from LOG"), 0);
    EXPECT_EQ(estoque(1), Money(10));
}

TEST_F(AjustaEstoque, AnUnknownProductIsRefused)
{
    auto f = Abre<TfAjustaEstoque>("ac_proc_ajustaestoque");
    f->ac_incluir->trigger();
    digitaEnter(f->edtCodigoBarra, "999");
    EXPECT_EQ(mensagens(), QStringList({"Atenção.. código de barra do Produto não localizado."}));
    digitaEnter(f->edtCodigoBarra, "111");
    EXPECT_EQ(f->edtIdProduto->text(), "1");
    f->edtIdProduto->setText("77");
    f->edtIdProduto->UpdateRecord();
    f->edtQuantidade->setText("1");
    f->edtObs->setText("X");
    f->ac_salvar->trigger();
    EXPECT_EQ(mensagens().value(1), "Atenção...\nCódigo do Produto não localizado.");
    EXPECT_EQ(ajustes(), 0);
}

}  // namespace
