// What an order carries beside its package: the extra menu chosen in "Opções de Cardápio"
// (charged or courtesy, replaced whole in one transaction, feeding the totals), the honorees
// numbered within their order, and the summary report of the order list.
#include "tests/events/PedidoBuffetFixture.h"

#include <QDir>
#include <QTableView>
#include <QTest>

#include "events/uBuffet_Inf_Opcao_Cardapio.h"
#include "events/uCadHomenageadosEventos.h"
#include "shell/base/DBControls.h"
#include "platform/DataSetTableModel.h"

namespace {

// The two menu items seeded here are the whole choice the options dialog offers. In the tests a
// dialog's steps are handed over before the click that opens it, and stored rows are then read
// back from the database rather than from the form.
class PedidoAdicionais : public PedidoBuffetFixture {
protected:
    // The base preparation runs first, then the menu rows go on top of it. Tests rely on the ids 1
    // and 2 and on there being exactly two items.
    void SetUp() override
    {
        PedidoBuffetFixture::SetUp();
        Cardapio(1, "SALGADOS", "80");
        Cardapio(2, "BOLO EXTRA", "50");
    }
    // Marks the options of the dialog: menu item -> (quantity, value, courtesy); the others unmarked.
    struct Opcao {
        // Matched against the "id" field of cdsOpcoes, both to decide the mark and to find the row
        // to fill in.
        int cardapio;
        // Quantity and value are kept as text because they are written into the grid cells as if
        // typed. They pass through fromLatin1, so keep them to plain digits.
        const char* quantidade;
        const char* valor;
        // Written to the grid as "Sim" or "Não", while the table holds "S" or "N".
        bool cortesia;
    };
    // Only hands over the steps, which run when the caller's click opens the dialog. The list is
    // captured by value because the temporary passed by the caller is gone by then. An empty list
    // unmarks every item, and gravar = false leaves through Cancel.
    void Opcoes(const std::vector<Opcao>& marcadas, bool gravar = true)
    {
        Conduz<TfBuffet_Inf_Opcao_Cardapio>([marcadas, gravar](TfBuffet_Inf_Opcao_Cardapio& d) {
            TClientDataSet& o = *d.cdsOpcoes;
            for (o.First(); !o.Eof(); o.Next()) {
                // An item is wanted when its id is in the list. Anything the order already had
                // that is not listed gets unmarked, so the list describes the final state and not
                // a change to it.
                const bool marcar = std::any_of(marcadas.begin(), marcadas.end(),
                                                [&](const Opcao& m) { return m.cardapio == o.FieldByName("id").AsInteger(); });
                // The click toggles the mark, so it is made only when the present state differs
                // from the wanted one. Clicking an item that is already right would turn it the
                // wrong way.
                if ((o.FieldByName("Check").AsString() == "Sim") != marcar) {
                    // Through a click on the "Marcar" cell, as the operator does.
                    const QModelIndex i = d.modeloOpcoes->index(o.RecNo() - 1, d.ColunaDe("Check"));
                    d.DBGridCardapioCellClick(i);
                }
            }
            // Second pass, once all marks are settled: quantity, value and courtesy are filled in
            // for the listed items only.
            for (const Opcao& m : marcadas) {
                ASSERT_TRUE(o.Locate("id", m.cardapio));
                // RecNo counts from 1 and model rows from 0, so the record just located is row
                // RecNo - 1.
                const int linha = o.RecNo() - 1;
                d.modeloOpcoes->setData(d.modeloOpcoes->index(linha, d.ColunaDe("Quantidade")), QString::fromLatin1(m.quantidade));
                d.modeloOpcoes->setData(d.modeloOpcoes->index(linha, d.ColunaDe("Valor")), QString::fromLatin1(m.valor));
                d.modeloOpcoes->setData(d.modeloOpcoes->index(linha, d.ColunaDe("Cortesia")), m.cortesia ? "Sim" : "Não");
            }
            if (gravar) d.bbGravar->click();
            else d.bbCancelar->click();
        });
    }
    // Reads the stored extras. Callers index the columns by position: 0 item, 1 quantity, 2 value,
    // 3 courtesy. Sorting by item keeps x[0] and x[1] predictable.
    std::vector<QVariantList> Extras(int pedido)
    {
        return Rows(QStringLiteral("select ID_CARDAPIO, QUANTIDADE, VALOR, CORTESIA from BUFFET_INF_PED_CARD_ADIC "
                                   "where ID_EMPRESA = 1 and ID_PEDIDO = %1 order by ID_CARDAPIO").arg(pedido));
    }
    // Stored order 8 of the fixture's package and price, shown and put in editing.
    void PedidoEmEdicao(const QString& status = QStringLiteral("A"))
    {
        PedidoCompleto(8, dia, status, 1, "1000");
        Abre(8, false);
        // A fatal assertion inside a helper ends only the helper. The calling test goes on with
        // its next line.
        ASSERT_EQ(D().FieldByName("ID").AsInteger(), 8);
        // Only an order with status "A" is taken into editing. With another status, such as "F",
        // the order stays on display and the dataset remains in browse.
        if (status == "A") {
            f->ac_visualizar->trigger();  // to the list
            f->ac_alterar->trigger();
            ASSERT_EQ(D().State(), TDataSetState::dsEdit);
        }
    }
};

TEST_F(PedidoAdicionais, TheExtraMenuOfANewOrderSavesTheOrderFirstAndFeedsTheTotals)
{
    Abre(7, true);
    // Fills in what an order needs to be saved. Without this call the save is refused for the
    // missing theme, as the next test shows.
    Completa();
    // A declined question keeps everything unsaved.
    Opcoes({{1, "1", "80", false}});
    // Replies are queued before the click, since the question is asked and answered while the
    // click is still running.
    dialogs->answers = {IDNO};
    f->sbInserirCortesia->click();
    EXPECT_TRUE(dialogs->sawText("Pedido com Status de Inclusão"));
    EXPECT_EQ(Linhas("BUFFET_INF_PEDIDO", "1=1"), 0);
    EXPECT_EQ(Linhas("BUFFET_INF_PED_CARD_ADIC", "1=1"), 0);
    EXPECT_EQ(D().State(), TDataSetState::dsInsert);

    // Yes: the order is saved with its booking, then its extra menu.
    dialogs->clear();
    dialogs->answers = {IDYES};
    Opcoes({{1, "1", "80", false}, {2, "2", "50", true}});
    f->sbInserirCortesia->click();
    // Saved but still open: the row exists and has no closing date.
    ASSERT_EQ(Linhas("BUFFET_INF_PEDIDO", "ID = 7 and DATA_FECHAMENTO is null"), 1) << Mensagens().toStdString();
    const auto a = Agendamento(7);
    ASSERT_EQ(a.size(), 1u);
    EXPECT_EQ(a[0][0].toString(), "A");
    // Column 1 of the booking turns to "C" with the saved order. When the save is refused, it
    // still reads "R".
    EXPECT_EQ(a[0][1].toString(), "C");
    const auto x = Extras(7);
    ASSERT_EQ(x.size(), 2u);
    EXPECT_EQ(x[0][3].toString(), "N");
    EXPECT_EQ(x[1][3].toString(), "S");
    EXPECT_DOUBLE_EQ(x[1][1].toDouble(), 2.0);
    // The courtesy is not charged.
    EXPECT_EQ(f->dTotalGeralCardapioCobrado.toSqlText(2), "80.00");
    // The courtesy has its own total: 2 x 50.00 = 100.00, shown with a decimal comma.
    EXPECT_TRUE(f->lblTotalCortesiaCardAdicional->text().contains("100,00")) << f->lblTotalCortesiaCardAdicional->text().toStdString();
    EXPECT_TRUE(f->lblTotalCobradoCardAdicional1->text().startsWith("Cardápio ad. Cobrado: R$ 80,00"));
    // After the save the order is left in editing, which the totals below need in order to change
    // its fields.
    ASSERT_EQ(D().State(), TDataSetState::dsEdit);

    // The totals of the order: package 1,000.00, 10 extra persons at 20.00, other costs 50.00,
    // charged menu 80.00, discount 100.00.
    Poe("QTD_PESSOAS_ADICIONAL", 10);
    Poe("VALOR_PESSOA_ADICIONAL", 20);
    Poe("TOTAL_CUSTO_PROBLEMAS", 50);
    Poe("DESCONTO", 100);
    // Values put straight into the dataset do not leave any control, so the exit handler is called
    // by hand to recalculate.
    f->DBEditAdicionalExit();
    // Extra persons and other costs share this total: 10 x 20.00 + 50.00 = 250.00.
    EXPECT_EQ(M("TOTAL_ADICIONAL_PESSOA"), "250.0000");
    EXPECT_EQ(M("TOTAL_ADICIONAL_CARDAPIO"), "80.0000");
    // Gross is 1,000.00 + 250.00 + 80.00 = 1,330.00; less the discount of 100.00 it leaves
    // 1,230.00.
    EXPECT_EQ(M("TOTALLIQUIDO"), "1230.0000");
    // The rate is derived from the discount over the gross total: 100 / 1,330 = 7.5188 %.
    EXPECT_EQ(M("TAXADESCONTO"), "7.5188");
    EXPECT_EQ(M("xTotalBrutoTudo"), "1330.0000");
    // The other direction: the rate is entered and the discount follows, 10 % of 1,330.00 =
    // 133.00. Each of the two fields has its own exit handler, so neither overwrites the one just
    // entered.
    Poe("TAXADESCONTO", 10);
    f->DBEditTaxaExit();
    EXPECT_EQ(M("DESCONTO"), "133.0000");
    EXPECT_EQ(M("TAXADESCONTO"), "10.0000");
    f->ac_salvar->trigger();
    EXPECT_EQ(Value("select TOTAL_ADICIONAL_CARDAPIO from BUFFET_INF_PEDIDO where ID = 7").toDouble(), 80.0);
}

// The order is opened without Completa, so answering Yes leads to a save that fails validation.
// The extra menu must not be written for an order that does not exist.
TEST_F(PedidoAdicionais, OptionsOnANewOrderRefuseAMissingThemeAndWriteNothing)
{
    Abre(7, true);
    dialogs->answers = {IDYES};
    Opcoes({{1, "1", "80", false}});
    f->sbInserirCortesia->click();
    EXPECT_TRUE(dialogs->sawText("Atenção...\nÉ necessário informar o Tema."));
    EXPECT_EQ(Linhas("BUFFET_INF_PEDIDO", "1=1"), 0);
    EXPECT_EQ(Linhas("BUFFET_INF_PED_CARD_ADIC", "1=1"), 0);
    // The booking is there before the order is, and a refused save leaves it unconfirmed.
    EXPECT_EQ(Agendamento(7)[0][1].toString(), "R");
}

TEST_F(PedidoAdicionais, TheOptionsReplaceTheWholeExtraMenuAndUncheckingAllLeavesNone)
{
    PedidoEmEdicao();
    // The row is written straight to the table, behind the form's back, so the next call is needed
    // to reload the list and its total: 3 x 80.00 = 240.00.
    Adicional(8, 1, "3", "80", "N");
    f->SelecionaCardapioAdicional(8);
    EXPECT_EQ(f->dTotalGeralCardapioCobrado.toSqlText(2), "240.00");

    // The dialog shows what the order has: item 1 marked with its quantity.
    Conduz<TfBuffet_Inf_Opcao_Cardapio>([](TfBuffet_Inf_Opcao_Cardapio& d) {
        TClientDataSet& o = *d.cdsOpcoes;
        // Both menu items are listed, whether the order has them or not.
        ASSERT_EQ(o.RecordCount(), 2);
        ASSERT_TRUE(o.Locate("id", 1));
        EXPECT_EQ(o.FieldByName("Check").AsString(), "Sim");
        EXPECT_EQ(o.FieldByName("Quantidade").AsMoney().toSqlText(2), "3.00");
        ASSERT_TRUE(o.Locate("id", 2));
        EXPECT_EQ(o.FieldByName("Check").AsString(), "Não");
        EXPECT_EQ(o.FieldByName("Unidade").AsString(), "UN");
        d.bbCancelar->click();
    });
    f->sbInserirCortesia->click();
    // Cancelling writes nothing, so the one stored row is still there.
    EXPECT_EQ(Extras(8).size(), 1u);

    // Item 1 is not listed and so gets unmarked. Item 2 goes in at 45.00 although its menu price
    // is 50.00: the value typed in the dialog is the one stored.
    Opcoes({{2, "1", "45", false}});
    f->sbInserirCortesia->click();
    auto x = Extras(8);
    ASSERT_EQ(x.size(), 1u);
    EXPECT_EQ(x[0][0].toInt(), 2);
    EXPECT_DOUBLE_EQ(x[0][2].toDouble(), 45.0);
    EXPECT_EQ(M("TOTAL_ADICIONAL_CARDAPIO"), "45.0000");

    // Saving with nothing marked is accepted. It removes the last row and brings the total to
    // zero.
    Opcoes({});
    f->sbInserirCortesia->click();
    EXPECT_TRUE(Extras(8).empty());
    EXPECT_EQ(M("TOTAL_ADICIONAL_CARDAPIO"), "0.0000");
}

// Shows that removing the old rows and inserting the new ones stand or fall together.
TEST_F(PedidoAdicionais, AFailedInsertLeavesTheOldExtraMenu)
{
    PedidoEmEdicao();
    Adicional(8, 1, "1", "80", "N");
    f->SelecionaCardapioAdicional(8);
    Exec("CREATE EXCEPTION E_TESTE_CARD 'cardapio recusado'");
    // The trigger refuses item 2 alone, so item 1 with its new quantity is acceptable by itself.
    // The exception has to be created before the trigger that names it.
    Exec("CREATE TRIGGER TR_TESTE_CARD FOR BUFFET_INF_PED_CARD_ADIC BEFORE INSERT AS BEGIN "
         "IF (NEW.ID_CARDAPIO = 2) THEN EXCEPTION E_TESTE_CARD; END");
    Opcoes({{1, "2", "80", false}, {2, "1", "50", false}});
    f->sbInserirCortesia->click();
    const auto x = Extras(8);
    ASSERT_EQ(x.size(), 1u);
    // Quantity 1 is the old row; a 2 would mean that part of the refused list had been kept.
    EXPECT_DOUBLE_EQ(x[0][1].toDouble(), 1.0);
    EXPECT_TRUE(dialogs->sawText("cardapio recusado"));
}

TEST_F(PedidoAdicionais, AClosedOrderTakesNewExtrasWithTwoNoticesAndRefusesRemoval)
{
    PedidoEmEdicao("F");
    Adicional(8, 1, "1", "80", "N");
    f->SelecionaCardapioAdicional(8);
    ASSERT_EQ(D().State(), TDataSetState::dsBrowse);
    // Item 1 is repeated unchanged because the list replaces everything. Leaving it out would take
    // it off the order.
    Opcoes({{1, "1", "80", false}, {2, "1", "50", false}});
    dialogs->clear();
    f->sbInserirCortesia->click();
    EXPECT_TRUE(dialogs->sawText("Ao lançar o novo cardápio adicional favor incluir o"));
    // The new charged menu is 130.00 and the order already had 80.00, so 50.00 is extra.
    EXPECT_TRUE(dialogs->sawText("Valor Extra: 50,00")) << Mensagens().toStdString();
    EXPECT_EQ(Extras(8).size(), 2u);
    // Taking new extras moves the closed order from browse into editing, with its total already
    // updated.
    EXPECT_EQ(D().State(), TDataSetState::dsEdit);
    EXPECT_EQ(M("TOTAL_ADICIONAL_CARDAPIO"), "130.0000");

    dialogs->clear();
    f->sbExluirCortesia->click();
    EXPECT_TRUE(dialogs->sawText("Atenção...\nPedido/Contrato Fechado, não pode ser alterado."));
    EXPECT_EQ(Extras(8).size(), 2u);
}

TEST_F(PedidoAdicionais, RemovingAnExtraItemAsksAndReloadsTheTotals)
{
    PedidoEmEdicao();
    Adicional(8, 1, "1", "80", "N");
    Adicional(8, 2, "1", "50", "N");
    f->SelecionaCardapioAdicional(8);
    TClientDataSet& c = *ev->cdsConsulta_Buffet_inf_Ped_Card_Adic;
    // The cursor of the listing decides which item is removed, so it is placed on item 2 first.
    ASSERT_TRUE(c.Locate("ID_CARDAPIO", 2));
    dialogs->answers = {IDNO};
    f->sbExluirCortesia->click();
    EXPECT_EQ(Extras(8).size(), 2u);
    // Located again so that the second attempt does not depend on where the declined one left the
    // cursor.
    ASSERT_TRUE(c.Locate("ID_CARDAPIO", 2));
    dialogs->answers = {IDYES};
    f->sbExluirCortesia->click();
    const auto x = Extras(8);
    ASSERT_EQ(x.size(), 1u);
    EXPECT_EQ(x[0][0].toInt(), 1);
    EXPECT_EQ(f->dTotalGeralCardapioCobrado.toSqlText(2), "80.00");
    EXPECT_TRUE(dialogs->sawText("Registro excluido com sucesso."));
    // Nothing listed: the notice, nothing asked.
    f->SelecionaCardapioAdicional(99);
    // No extras exist for order 99, so loading it emptied the listing. Earlier messages are
    // cleared to make sure the notice comes from this click.
    dialogs->clear();
    f->sbExluirCortesia->click();
    EXPECT_TRUE(dialogs->sawText("Atenção...Nenhum Registro para ser Excluido."));
}

TEST_F(PedidoAdicionais, HonoreesAreNumberedWithinTheOrderAndANewOrderIsSavedFirst)
{
    Exec("INSERT INTO CRM_GRAU_PARENTESCO (ID, DESCRICAO) VALUES (1, 'FILHO(A)')");
    Exec("INSERT INTO CRM_GRAU_PARENTESCO (ID, DESCRICAO) VALUES (2, 'SOBRINHO(A)')");
    Abre(7, true);
    Completa();
    // One complete insertion: hands over the dialog's steps, then clicks the button that opens it.
    // The checks on defaults are repeated for each honoree.
    auto insere = [this](const QString& nome) {
        Conduz<TfCadHomenageadosEventos>([nome](TfCadHomenageadosEventos& d) {
            EXPECT_EQ(d.LMensagem->text(), "Inserindo...");
            EXPECT_EQ(d.DBLCBoxParentesco->count(), 2);
            // The first relationship is already selected when the dialog opens, and its id is in
            // the dataset without the operator choosing.
            EXPECT_EQ(d.DBLCBoxParentesco->currentText(), "FILHO(A)");
            TClientDataSet& h = *d.dsPrinc();
            EXPECT_EQ(h.FieldByName("ID_PARENTESCO").AsInteger(), 1);
            // The client comes from the order.
            EXPECT_EQ(h.FieldByName("ID_CLIENTE").AsInteger(), 3);
            EXPECT_EQ(d.lblIdade->text(), "Idade : ( 0 )");
            h.FieldByName("NOME").SetAsString(nome);
            // Six years and one day ago: the sixth birthday was yesterday, so the age is 6 on
            // whatever day the test runs.
            h.FieldByName("DTNASCIMENTO").SetAsDate(Clock::Today().addYears(-6).addDays(-1));
            // The date was set in the dataset and not typed, so the age label is refreshed
            // explicitly.
            d.ExibirIdade();
            EXPECT_EQ(d.lblIdade->text(), "Idade : ( 6 )");
            d.bbGravar->click();
        });
        f->sbInserir_Homenageado->click();
    };
    insere("LUCAS");
    // The order went first, with its booking confirmed.
    ASSERT_EQ(Linhas("BUFFET_INF_PEDIDO", "ID = 7"), 1) << Mensagens().toStdString();
    EXPECT_EQ(Agendamento(7)[0][1].toString(), "C");
    EXPECT_EQ(D().State(), TDataSetState::dsEdit);
    insere("MARIA");
    insere("PEDRO");
    // Reads the numbers from the table each time it is called, so the same lambda serves after
    // every insertion and removal.
    auto numeros = [this] {
        QList<int> ids;
        for (const auto& r : Rows("select ID from BUFFET_INF_HOMENAGEADOS where ID_BUFFET_INF_PEDIDO = 7 order by ID")) ids << r[0].toInt();
        return ids;
    };
    EXPECT_EQ(numeros(), QList<int>({1, 2, 3}));
    EXPECT_EQ(ev->cdsConsulta_Buffet_Inf_Homenageados->RecordCount(), 3);
    EXPECT_TRUE(dialogs->sawText("Registro inserido com sucesso."));

    ASSERT_TRUE(ev->cdsConsulta_Buffet_Inf_Homenageados->Locate("NOME", "MARIA"));
    f->sbExcluir_Homenageado->click();
    // Removing number 2 leaves a gap; the others are not renumbered.
    EXPECT_EQ(numeros(), QList<int>({1, 3}));
    insere("ANA");
    // The next number follows the highest one in use: with 1 and 3 stored it is 4, neither the
    // free 2 nor a count plus one.
    EXPECT_EQ(numeros(), QList<int>({1, 3, 4}));

    // A change keeps the number.
    ASSERT_TRUE(ev->cdsConsulta_Buffet_Inf_Homenageados->Locate("NOME", "ANA"));
    Conduz<TfCadHomenageadosEventos>([](TfCadHomenageadosEventos& d) {
        EXPECT_EQ(d.LMensagem->text(), "Alterando...");
        d.dsPrinc()->FieldByName("COMO_CHAMAR").SetAsString("ANINHA");
        d.bbGravar->click();
    });
    f->sbAlterar_Homenageado->click();
    EXPECT_EQ(Value("select COMO_CHAMAR from BUFFET_INF_HOMENAGEADOS where ID_BUFFET_INF_PEDIDO = 7 and ID = 4").toString(), "ANINHA");
}

// The honoree dialog offers the children registered for the order's client (in this company):
// the one picked is the honoree, with its birth date, over what had been typed.
TEST_F(PedidoAdicionais, TheHonoreeDialogOffersTheClientsChildren)
{
    Exec("INSERT INTO CRM_GRAU_PARENTESCO (ID, DESCRICAO) VALUES (1, 'FILHO(A)')");
    // Arguments go in as id, client, company, name and birth date. The order belongs to client 3
    // in company 1.
    auto filho = [this](int id, int cliente, int empresa, const char* nome, const char* nasc) {
        Exec(QStringLiteral("INSERT INTO CLIENTEFILHOS (ID, ID_CLIENTE, ID_EMPRESA, NOME, DTNASCFILHOS, SEXO) "
                            "VALUES (%1, %2, %3, '%4', '%5', 'Feminino')")
                 .arg(id).arg(cliente).arg(empresa).arg(QString::fromLatin1(nome), QString::fromLatin1(nasc)));
    };
    filho(1, 3, 1, "PEDRO", "2019-04-02");
    filho(2, 3, 1, "BEATRIZ", "2021-08-30");
    // The last two rows must stay out of the list: one belongs to another client, the other to the
    // same client in another company.
    filho(3, 4, 1, "FILHO DE OUTRO", "2018-01-01");
    filho(4, 3, 2, "FILHO NA FILIAL", "2017-01-01");
    PedidoEmEdicao();
    // Filled while the dialog is open and compared after it closes. Capturing it by reference is
    // fine because the click returns before this variable goes away.
    QStringList oferecidos;
    Conduz<TfCadHomenageadosEventos>([&oferecidos](TfCadHomenageadosEventos& d) {
        d.activateWindow();
        // Keyboard focus takes effect only in an active window, so the test waits for it before
        // sending keys.
        ASSERT_TRUE(QTest::qWaitForWindowActive(&d));
        for (int i = 0; i < d.cbxFilhosCliente->count(); ++i) oferecidos << d.cbxFilhosCliente->itemText(i);
        // A name is typed first to prove that the child picked afterwards replaces it.
        QTest::keyClicks(d.DBEditNome, "FULANO");
        d.cbxFilhosCliente->setFocus();
        // The list starts on its blank entry: the first Down reaches BEATRIZ, the second PEDRO.
        QTest::keyClick(d.cbxFilhosCliente, Qt::Key_Down);
        QTest::keyClick(d.cbxFilhosCliente, Qt::Key_Down);
        EXPECT_EQ(d.cbxFilhosCliente->currentText(), "PEDRO - 02/04/2019");
        EXPECT_EQ(d.DBEditNome->text(), "PEDRO");
        EXPECT_EQ(d.JvDBDateEditDataNascimento->text(), "02/04/2019");
        EXPECT_TRUE(d.lblIdade->text().startsWith("Idade : ( ")) << d.lblIdade->text().toStdString();
        // The dialog, frame included, has to fit a 1366 x 768 screen.
        EXPECT_LE(d.frameGeometry().width(), 1366);
        EXPECT_LE(d.frameGeometry().height(), 768);
        // A picture of the dialog is saved only when this variable names a folder; otherwise the
        // step is skipped.
        const QString dir = qEnvironmentVariable("KORVA_FORM_PNG_DIR");
        if (!dir.isEmpty()) d.grab().save(QDir(dir).filePath("CadHomenageadosEventos.png"));
        QTest::mouseClick(d.bbGravar, Qt::LeftButton);
    });
    f->sbInserir_Homenageado->click();
    // Blank first, then by name: PEDRO has the lower id and yet comes after BEATRIZ.
    EXPECT_EQ(oferecidos, QStringList({"", "BEATRIZ - 30/08/2021", "PEDRO - 02/04/2019"}));
    const auto r = Rows("select NOME, DTNASCIMENTO, ID_CLIENTE from BUFFET_INF_HOMENAGEADOS where ID_BUFFET_INF_PEDIDO = 8");
    ASSERT_EQ(r.size(), 1u) << Mensagens().toStdString();
    EXPECT_EQ(r[0][0].toString(), "PEDRO");
    EXPECT_EQ(r[0][1].toDate(), QDate(2019, 4, 2));
    EXPECT_EQ(r[0][2].toInt(), 3);
}

TEST_F(PedidoAdicionais, HonoreesOfAClosedOrderOrOfNoneAreRefused)
{
    PedidoEmEdicao();
    dialogs->clear();
    f->sbAlterar_Homenageado->click();
    EXPECT_TRUE(dialogs->sawText("Atenção...\nNão existe registro de Homenageados para ser alterado."));
    f->sbExcluir_Homenageado->click();
    EXPECT_TRUE(dialogs->sawText("Atenção...\nNão existe registro de Homenageados para ser excluido."));
    // Leaves editing before the order is changed in the database underneath the form.
    f->ac_cancelar->trigger();

    Exec("update BUFFET_INF_PEDIDO set STATUS_PEDIDO = 'F' where ID = 8");
    Homenageado(8, 1, "LUCAS");
    // The status and the honoree were written directly to the tables, so both the order and its
    // honoree list have to be reloaded before the form can know of them.
    f->SetarCRUD(8);
    f->SelecionaHomenageadoPedido(8);
    dialogs->clear();
    // The handlers are called directly, because click() does nothing on a disabled button. Each
    // handler must refuse by itself, whatever the state of its button.
    RunHandler([this] { f->sbInserir_HomenageadoClick(); });
    RunHandler([this] { f->sbAlterar_HomenageadosClick(); });
    RunHandler([this] { f->sbExcluir_HomenageadoClick(); });
    // One refusal from each of the three handlers, and the stored honoree stays.
    EXPECT_EQ(dialogs.service->texts().count("Atenção...\nPedido/Contrato Fechado, não pode ser alterado."), 3);
    EXPECT_EQ(Linhas("BUFFET_INF_HOMENAGEADOS", "ID_BUFFET_INF_PEDIDO = 8"), 1);
}

TEST_F(PedidoAdicionais, TheSummaryReportPrintsTheListWithThePeriodText)
{
    PedidoCompleto(8, dia, "A", 1, "1000", "100");
    PedidoCompleto(9, dia, "F", 1, "2000", "200");
    Abre(0, false, true);
    dialogs->clear();
    // Nothing has been searched yet, so the list is empty and the report gives a notice in place
    // of a document.
    f->sbRelResumoPeriodo->click();
    EXPECT_TRUE(dialogs->sawText("Atenção...\nNenhum registro a ser visualizado."));

    f->SetTipoPesquisa(0);
    f->dtpInicio->setDate(dia);
    // Both ends of the period are the same day, and both orders of that day are still found.
    f->dtpFinal->setDate(dia);
    f->bbLocalizar->click();
    // Capturing has to be in place before the click that prints.
    CapturaRelatorios();
    f->sbRelResumoPeriodo->click();
    ASSERT_EQ(docs.size(), 1u);
    const QStringList t = docs[0].texts();
    const QString d = dia.toString("dd/MM/yyyy");
    EXPECT_TRUE(t.contains("(Data do Evento)- Período de : " + d + " à " + d)) << t.join('|').toStdString();
    // The discounts are taken off: (1,000.00 - 100.00) + (2,000.00 - 200.00) = 2,700.00. The
    // closed order counts as well as the open one.
    EXPECT_TRUE(t.join('|').contains("2.700,00")) << t.join('|').toStdString();

    f->SetTipoPesquisa(2);
    f->bbLocalizar->click();
    f->sbRelResumoPeriodo->click();
    // Captured documents accumulate, so the second report is docs[1]. A search by fields has no
    // period to print and carries a fixed text.
    ASSERT_EQ(docs.size(), 2u);
    EXPECT_TRUE(docs[1].texts().contains("Consulta por Campos \"Parâmetros\""));
}

// An open and a closed order side by side, so that each move must also swap the buttons for
// closing and reopening.
TEST_F(PedidoAdicionais, NavigatingTheListLoadsEachOrder)
{
    PedidoCompleto(8, dia, "A", 1, "1000", "100");
    PedidoCompleto(9, dia, "F", 1, "2000", "200");
    Abre(0, false, true);
    f->dtpInicio->setDate(dia);
    f->dtpFinal->setDate(dia);
    f->bbLocalizar->click();
    f->ac_nav_primeiro->trigger();
    EXPECT_EQ(D().FieldByName("ID").AsInteger(), 8);
    // isHidden looks at the button's own setting, so the result does not depend on whether the
    // page holding it is on screen.
    EXPECT_FALSE(f->bbFecharPedido->isHidden());
    EXPECT_TRUE(f->bbReabrirPedido->isHidden());
    f->ac_nav_proximo->trigger();
    EXPECT_EQ(D().FieldByName("ID").AsInteger(), 9);
    EXPECT_FALSE(f->bbReabrirPedido->isHidden());
    EXPECT_TRUE(f->bbFecharPedido->isHidden());
    f->ac_nav_anterior->trigger();
    EXPECT_EQ(D().FieldByName("ID").AsInteger(), 8);
    f->ac_nav_ultimo->trigger();
    EXPECT_EQ(D().FieldByName("ID").AsInteger(), 9);
}

}  // namespace

namespace {

TEST_F(PedidoAdicionais, ThePackageTabShowsTheOrdersPackageItemsAndItsExtraMenu)
{
    Item(1, 1, "DECORACAO");
    Item(2, 1, "BOLO");
    // An item of package 2, there to show that only the items of the order's own package are
    // listed.
    Item(3, 2, "OUTRO PACOTE");
    PedidoCompleto(8, dia, "A", 1, "1000");
    Adicional(8, 1, "2", "80", "N");
    Abre(8, false);
    dialogs->clear();
    // Switching to the tab is what loads the items, the labels and the extra menu.
    f->PaginaExtra->setCurrentWidget(f->tshHistorio);
    TClientDataSet& itens = *ev->cdsBuffet_inf_pacotes_itens;
    EXPECT_EQ(itens.RecordCount(), 2);
    EXPECT_TRUE(f->lblPedidoHistorico->text().endsWith("8"));
    EXPECT_TRUE(f->lblClienteHistorico->text().contains("ANA MARIA SOUZA")) << f->lblClienteHistorico->text().toStdString();
    EXPECT_EQ(ev->cdsConsulta_Buffet_inf_Ped_Card_Adic->RecordCount(), 1);
    // Quantity times value: 2 x 80.00 = 160.00.
    EXPECT_TRUE(f->lblTotalCobradoCardAdicional->text().contains("160,00"));
    EXPECT_FALSE(dialogs->sawText("Este Pacote ainda não contem Itens relacionados."));

    // A package without items: the notice.
    f->PaginaExtra->setCurrentWidget(f->tshCadastroExtra);
    // Package 3 was given no items here. The change is made in the table, so the order is reloaded
    // before the tab is opened again.
    Exec("update BUFFET_INF_PEDIDO set ID_BUFFET_INF_PACOTES = 3 where ID = 8");
    f->SetarCRUD(8);
    // The tab was left beforehand because selecting the page already shown would change nothing,
    // and so load nothing.
    f->PaginaExtra->setCurrentWidget(f->tshHistorio);
    EXPECT_TRUE(dialogs->sawText("Aviso : \"Itens do Pacote\"\nEste Pacote ainda não contem Itens relacionados."));
    EXPECT_EQ(itens.RecordCount(), 0);
}

}  // namespace
