// The receipt form's totals: the discount or surcharge of F11 on a saved receipt shown in the
// totals box and stored on the receipt, a refused one changing nothing, the save storing the
// recalculated totals, and the totals line of the search page.
#include "tests/sales/NFCupomFixture.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>

#include "platform/DataSetProvider.h"
#include "formparts/UDescontoAcrescimo.h"
#include "sales/uNFCupomTotais.h"
#include "tests/support/FalhaNaEscrita.h"
#include "tests/support/SemEspera.h"

using namespace cupom_teste;

namespace {

class NFCupomTotaisForm : public NFCupomTest {
protected:
    // An open receipt of today with two units at 50.00.
    void cupomComItens(int id)
    {
        cupomRow(id, "C", "N", "E");
        exec("insert into CUPOMITEM (ID, IDCUPOM, ID_EMPRESA, ID_PRODUTO, QUANTIDADE, PRECO, PRECOCUSTO, CST, ID_CFOP) "
             "values (1, ?, 1, 1, 2, 50, 30, '000', '5.102')",
             {id});
    }
    // The form on the search page with receipt `id` being edited.
    template <class Form = TfNFCupom>
    std::unique_ptr<Form> editando(int id)
    {
        auto f = std::make_unique<Form>(QStringLiteral("C"), nullptr);
        f->SetNameMenuAction("ac_mov_cupom");
        f->resize(1366, 738);
        f->show();
        QApplication::processEvents();
        f->bbLocalizar->click();
        EXPECT_TRUE(lista().Locate("IDCUPOM", id));
        f->ac_alterar->trigger();
        EXPECT_EQ(cupom().State(), TDataSetState::dsEdit) << mensagens().join('|').toStdString();
        return f;
    }
    // The dialog answers with operation `op` and the amount typed `valor`.
    void responde(int op, const char* valor)
    {
        dialogs->onShowModal = [op, valor](QDialog* d) {
            auto* dlg = static_cast<TFDescontoAcrescimo*>(d);
            dlg->ComboOperacao->setCurrentIndex(op);
            dlg->EditEntrada->setText(QString::fromLatin1(valor));
            dlg->confirma();
            return int(QDialog::Accepted);
        };
    }
    Money coluna(int id, const char* nome)
    {
        return Money::parse(value(QStringLiteral("select %1 from CUPOMFISCAL where IDCUPOM = ?").arg(QString::fromLatin1(nome)),
                                  {id})
                                .toString());
    }
    static Money M(const char* t) { return Money::parse(QString::fromLatin1(t)); }
};

TEST_F(NFCupomTotaisForm, F11AppliesTheDiscountToTheLabelsAndTheStoredReceipt)
{
    cupomComItens(60);
    auto f = editando(60);
    EXPECT_EQ(f->lblSubTotal->text(), "R$ 100,00");
    EXPECT_EQ(f->lblValorTotal->text(), "R$ 100,00");
    EXPECT_EQ(f->LSomaPecas->text(), "  Total quantidade peças : 2,0");
    EXPECT_EQ(f->LMargem->text(), "66,67 %");  // 100 over a cost of 60

    responde(opDescontoPercentual, "10");
    f->FormKeyDown(Qt::Key_F11);
    EXPECT_EQ(f->lblDescrDesc->text(), "Desconto : 10,000%");
    EXPECT_EQ(f->lblDesconto->text(), "R$ 10,00");
    EXPECT_EQ(f->lblSubTotal->text(), "R$ 100,00");
    EXPECT_EQ(f->lblValorTotal->text(), "R$ 90,00");
    EXPECT_EQ(f->vValorLiquido, M("90"));
    EXPECT_EQ(coluna(60, "DESCONTO"), M("10"));
    EXPECT_EQ(coluna(60, "TAXADESCONTO"), M("10"));
    EXPECT_EQ(coluna(60, "TOTALBRUTO"), M("100"));
    EXPECT_EQ(coluna(60, "TOTALLIQUIDO"), M("90"));
    EXPECT_EQ(cupom().State(), TDataSetState::dsEdit);

    // A surcharge replaces it, through the button as well.
    responde(opAcrescimoDinheiro, "5");
    f->sbDescAcresc->click();
    EXPECT_EQ(f->lblDesconto->text(), "R$ 0,00");
    EXPECT_EQ(f->lblAcrescimo->text(), "R$ 5,00");
    EXPECT_EQ(f->lblValorTotal->text(), "R$ 105,00");
    EXPECT_EQ(coluna(60, "DESCONTO"), M("0"));
    EXPECT_EQ(coluna(60, "TOTALLIQUIDO"), M("105"));
}

TEST_F(NFCupomTotaisForm, ARefusedDiscountChangesNothing)
{
    struct Form : TfNFCupom {
        using TfNFCupom::TfNFCupom;
        bool camposOk = true;
        bool VerificarCamposObrigatorios() override { return camposOk; }
    };
    cupomComItens(61);
    auto f = editando<Form>(61);
    responde(opDescontoDinheiro, "10");
    f->FormKeyDown(Qt::Key_F11);
    ASSERT_EQ(coluna(61, "DESCONTO"), M("10"));
    const QString liquido = f->lblValorTotal->text();

    // Not below the gross: its message, the receipt and the labels as they were.
    responde(opDescontoDinheiro, "100");
    dialogs->clear();
    f->FormKeyDown(Qt::Key_F11);
    EXPECT_EQ(dialogs->lastText(), "Desconto não pode ser superior ou igual ao valor do Sub-Total.");
    EXPECT_EQ(coluna(61, "DESCONTO"), M("10"));
    EXPECT_EQ(coluna(61, "TOTALLIQUIDO"), M("90"));
    EXPECT_EQ(f->lblValorTotal->text(), liquido);
    EXPECT_EQ(f->lblDesconto->text(), "R$ 10,00");

    // The receipt's own checks refuse first: the dialog is not even asked.
    f->camposOk = false;
    int perguntas = 0;
    dialogs->onShowModal = [&perguntas](QDialog*) {
        ++perguntas;
        return int(QDialog::Rejected);
    };
    f->FormKeyDown(Qt::Key_F11);
    EXPECT_EQ(perguntas, 0);
    EXPECT_EQ(coluna(61, "DESCONTO"), M("10"));
}

TEST_F(NFCupomTotaisForm, SavingStoresTheRecalculatedTotalsAndKeepsTheFreight)
{
    cupomComItens(62);
    exec("update CUPOMFISCAL set TIPO_FRETE = 1 where IDCUPOM = 62");
    auto f = editando(62);
    f->editCpfCnpj->setText("123.456.789-00");
    f->ac_salvar->trigger();
    QApplication::processEvents();
    EXPECT_NE(cupom().State(), TDataSetState::dsEdit) << mensagens().join('|').toStdString();
    // The fixture wrote 100 and 90; the items say 100 and 100.
    EXPECT_EQ(coluna(62, "TOTALBRUTO"), M("100"));
    EXPECT_EQ(coluna(62, "TOTALLIQUIDO"), M("100"));
    EXPECT_EQ(value("select TIPO_FRETE from CUPOMFISCAL where IDCUPOM = 62").toInt(), 1);
    EXPECT_EQ(value("select CPF_CNPJ_CLIENTE from CUPOMFISCAL where IDCUPOM = 62").toString().trimmed(), "123.456.789-00");
    EXPECT_EQ(f->cBoxModelFrete->currentText(), QStringLiteral("Por Conta do Destinatário/Remetente"));
}

TEST_F(NFCupomTotaisForm, TheTotalsOfAFailedSaveAreNotStored)
{
    struct Form : TfNFCupom {
        using TfNFCupom::TfNFCupom;
        bool GravaDependentes() override { return false; }
    };
    cupomComItens(63);
    auto f = editando<Form>(63);
    const Money bruto = coluna(63, "TOTALBRUTO"), liquido = coluna(63, "TOTALLIQUIDO");
    // One more item makes the save recalculate 130.00.
    exec("insert into CUPOMITEM (ID, IDCUPOM, ID_EMPRESA, ID_PRODUTO, QUANTIDADE, PRECO, PRECOCUSTO, CST, ID_CFOP) "
         "values (2, 63, 1, 1, 1, 30, 10, '000', '5.102')");
    f->ac_salvar->trigger();
    QApplication::processEvents();
    // The save was undone, the totals written before it with it; the receipt is still being edited.
    EXPECT_EQ(coluna(63, "TOTALBRUTO"), bruto);
    EXPECT_EQ(coluna(63, "TOTALLIQUIDO"), liquido);
    EXPECT_EQ(cupom().State(), TDataSetState::dsEdit);
    EXPECT_EQ(cupom().FieldByName("TOTALBRUTO").AsMoney(), M("130"));
}

// Two stations with one open receipt of 100,00: the other gives a discount of 10,00 while this
// one, which read the receipt before, gives a surcharge of 5,00 with F11. Nothing of this
// station's is written (no net total beside a discount it was not derived from), it is told in the
// changed-elsewhere words and shows the receipt as stored; repeated on the stored receipt, the
// surcharge replaces the discount and the total adds up.
TEST_F(NFCupomTotaisForm, ASurchargeOverAReceiptDiscountedAtAnotherStationIsRefusedAndShowsTheStoredReceipt)
{
    cupomComItens(64);
    exec("update CUPOMFISCAL set TOTALLIQUIDO = 100, DESCONTO = 0, ACRESCIMO = 0, TAXADESCONTO = 0, TAXAACRESCIMO = 0 "
         "where IDCUPOM = 64");
    auto f = editando(64);
    ASSERT_EQ(f->lblValorTotal->text(), "R$ 100,00");
    QSqlDatabase outra = db->OpenSecondConnection("outra_estacao_desconto_cupom");
    ASSERT_EQ(korva::test::ExecutaSemEspera(
                  outra, {"update CUPOMFISCAL set DESCONTO = 10, TAXADESCONTO = 10, TOTALLIQUIDO = 90 where IDCUPOM = 64"}),
              QString());
    auto linha = [&] {
        return value("select cast(DESCONTO as varchar(20)) || '|' || cast(ACRESCIMO as varchar(20)) || '|' || "
                     "cast(TOTALBRUTO as varchar(20)) || '|' || cast(TOTALLIQUIDO as varchar(20)) from CUPOMFISCAL "
                     "where IDCUPOM = 64")
            .toString();
    };
    const QString antes = linha();
    dialogs->clear();
    responde(opAcrescimoDinheiro, "5");
    f->FormKeyDown(Qt::Key_F11);
    EXPECT_TRUE(dialogs->sawText("Atenção...\n" + TDataSetProvider::TextoRegistroAlterado())) << mensagens().join('|').toStdString();
    EXPECT_EQ(linha(), antes);
    EXPECT_EQ(coluna(64, "DESCONTO"), M("10"));
    EXPECT_EQ(coluna(64, "ACRESCIMO"), M("0"));
    EXPECT_EQ(coluna(64, "TOTALLIQUIDO"), M("90"));
    // The form shows the receipt as stored: its discount and the net total it leaves.
    EXPECT_EQ(cupom().FieldByName("DESCONTO").AsMoney(), M("10"));
    EXPECT_EQ(cupom().FieldByName("ACRESCIMO").AsMoney(), M("0"));
    EXPECT_EQ(f->lblDesconto->text(), "R$ 10,00");
    EXPECT_EQ(f->lblValorTotal->text(), "R$ 90,00");
    EXPECT_EQ(cupom().State(), TDataSetState::dsEdit);

    dialogs->clear();
    responde(opAcrescimoDinheiro, "5");
    f->FormKeyDown(Qt::Key_F11);
    EXPECT_FALSE(dialogs->sawText(TDataSetProvider::TextoRegistroAlterado())) << mensagens().join('|').toStdString();
    EXPECT_EQ(coluna(64, "DESCONTO"), M("0"));
    EXPECT_EQ(coluna(64, "ACRESCIMO"), M("5"));
    EXPECT_EQ(coluna(64, "TOTALBRUTO"), M("100"));
    EXPECT_EQ(coluna(64, "TOTALLIQUIDO"), M("105"));
    EXPECT_EQ(f->lblValorTotal->text(), "R$ 105,00");
}

// The discount and the totals it leaves are one write: a failure at any write of F11 leaves the
// receipt as it was (never a discount stored beside the old net total), and the run that goes
// through stores both.
TEST_F(NFCupomTotaisForm, ADiscountIsStoredWithItsTotalsOrNotAtAll)
{
    cupomComItens(65);
    exec("update CUPOMFISCAL set TOTALLIQUIDO = 100, DESCONTO = 0, ACRESCIMO = 0, TAXADESCONTO = 0, TAXAACRESCIMO = 0 "
         "where IDCUPOM = 65");
    auto f = editando(65);
    korva::test::FalhaNaEscrita falha([] { return DMServer->Conexao(); });
    const long long escritas = korva::test::CadaEscrita(
        falha,
        [&] {
            responde(opDescontoDinheiro, "10");
            f->FormKeyDown(Qt::Key_F11);
        },
        [&](long long n, const QStringList& mudaram) {
            SCOPED_TRACE(n);
            EXPECT_TRUE(mudaram.isEmpty()) << mudaram.join(',').toStdString();
            EXPECT_EQ(coluna(65, "DESCONTO"), M("0"));
            EXPECT_EQ(coluna(65, "TOTALLIQUIDO"), M("100"));
        });
    EXPECT_GE(escritas, 1);
    EXPECT_EQ(coluna(65, "DESCONTO"), M("10"));
    EXPECT_EQ(coluna(65, "TOTALBRUTO"), M("100"));
    EXPECT_EQ(coluna(65, "TOTALLIQUIDO"), M("90"));
    EXPECT_EQ(f->lblValorTotal->text(), "R$ 90,00");
}

TEST_F(NFCupomTotaisForm, TheSearchTotalsMatchTheListedReceipts)
{
    cupomRow(70, "C", "S", "A");
    cupomRow(71, "C", "N", "E");
    cupomRow(72, "C", "", "E");   // an empty mark is not closed
    cupomRow(73, "T", "N", "E");  // the other mode
    cupomRow(74, "C", "N", "E", kHoje, 300, 2);  // another company
    exec("update CUPOMFISCAL set TOTALBRUTO = 40.5, TOTALLIQUIDO = 35.25 where IDCUPOM = 71");
    TfNFCupom& f = abre("C");
    f.bbLocalizar->click();
    ASSERT_EQ(lista().RecordCount(), 3);
    EXPECT_EQ(f.LQuantidade->text(), "3");
    EXPECT_EQ(f.LTotalValorBruto->text(), "R$ 240,50");
    EXPECT_EQ(f.LTotalValorLiquido->text(), "R$ 215,25");
    EXPECT_EQ(f.LQuantidadeNaoFechado->text(), "2");
    EXPECT_EQ(f.LTotalValorBrutoNaoFechado->text(), "R$ 140,50");
    EXPECT_EQ(f.LTotalValorLiquidoNaoFechado->text(), "R$ 125,25");
}

}  // namespace
