// The product tables: sectors with their numbered sub-sectors and the two sector lookups, brands,
// NCM/SH codes with their IBPT row.
#include "ProdutosFormFixture.h"

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTreeWidget>

#include "formparts/ConsultaSetorProduto.h"
#include "shell/base/DBControls.h"
#include "registrations/uCadProdutoSetor.h"
#include "registrations/uCadProduto_Marca.h"
#include "registrations/uCadProduto_NCM_SH.h"
#include "registrations/uConsIBPT.h"
#include "formparts/uConsSetorSubSetor.h"
#include "formparts/uConsultaSetorSubSetor.h"

namespace {

using ProdutoTabelas = ProdutosForm;

// Flattens each row to "number:description:margin" so that a whole sub-sector list compares with
// one literal list, as in "1:Sub-Setor Padrão:0". The query passed in must select at least those
// three columns in that order. The texts follow the row order, so a check on several rows would
// need an "order by" in its query.
QStringList SubSetores(Tabelas*, std::vector<QVariantList> rows)
{
    QStringList l;
    for (const auto& r : rows) l << r[0].toString() + ":" + r[1].toString() + ":" + r[2].toString();
    return l;
}

// Drives the form as an operator would: saves a sector, opens it, then adds, deletes and alters
// sub-sectors. The checks read the database rather than the screen, so they prove that each step
// was written.
TEST_F(ProdutoTabelas, ANewSectorStartsWithTheDefaultSubSectorAndTheNextIsNumberedAfterTheHighest)
{
    auto f = Abre<TfCadProdutoSetor>("ac_pcad_produtosetor");
    EXPECT_EQ(f->cbxCampos->count(), 1);
    EXPECT_EQ(f->cbxCampos->currentText(), "Descrição");
    f->ac_incluir->trigger();
    // The key is already in the record while it is being inserted, so it is read here, before
    // saving, and every later query is built on it.
    const int id = f->DsPrinc()->FieldByName("IDSETOR").AsInteger();
    // Typed in lower case and expected back as DOCES, which covers the upper-casing along with the
    // saving.
    QTest::keyClicks(f->edtDescricao, "doces");
    f->ac_salvar->trigger();
    // A fatal check, because the rest of the test works inside this sector and would only repeat
    // the same failure.
    ASSERT_EQ(Value(QStringLiteral("select DESCRICAO from PRODUTOSETOR where IDSETOR = %1").arg(id)).toString(), "DOCES")
        << Mensagens().toStdString();
    // Nobody added this row: saving the sector alone has to create sub-sector 1 with margin 0.
    EXPECT_EQ(SubSetores(this, Rows(QStringLiteral("select IDSUBSETOR, DESCRICAO, SUBSETOR_MARGEM_PARA_VENDA from PRODUTOSUBSETOR "
                                                   "where IDSETOR = %1").arg(id))),
              QStringList{"1:Sub-Setor Padrão:0"});
    EXPECT_FALSE(Value(QStringLiteral("select DATA_ALT from PRODUTOSETOR where IDSETOR = %1").arg(id)).isNull());

    // Sub-sectors 1, 2 and 3; with 2 deleted the next is 4.
    ASSERT_TRUE(f->DsPrinc()->Locate("IDSETOR", id));
    // The sector must be the current record before it is opened, since the sub-sector actions
    // below work on the opened sector.
    f->ac_visualizar->trigger();
    // The data module's own dataset, the one the form works on. A Locate on it therefore also
    // chooses the record that the form's delete and alter actions take.
    TClientDataSet* sub = DMClient->cdsProdutoSubSetor;
    // One complete insertion through the form. The description field must open with the insertion
    // and close again on saving; if it stayed open, the next call would start in the middle of an
    // edit. The margin is typed with a decimal comma and must be stored as the number 12.5.
    auto inclui = [&](const QString& nome) {
        f->ac_subIncluir->trigger();
        EXPECT_TRUE(f->edtSubDescricao->isEnabled());
        f->edtSubDescricao->setText(nome);
        f->edtSubMargem->setText("12,5");
        f->ac_subsalvar->trigger();
        EXPECT_FALSE(f->edtSubDescricao->isEnabled());
    };
    // The default sub-sector already holds 1, so BOMBONS becomes 2 and TRUFAS 3.
    inclui("BOMBONS");
    inclui("TRUFAS");
    EXPECT_EQ(Count(QStringLiteral("PRODUTOSUBSETOR where IDSETOR = %1 and IDSUBSETOR = 2 and DESCRICAO = 'BOMBONS' "
                                   "and SUBSETOR_MARGEM_PARA_VENDA = 12.5").arg(id)),
              1)
        << Mensagens().toStdString();
    ASSERT_TRUE(sub->Locate("IDSUBSETOR", 2));
    // The answer is queued before the action, because the confirmation is asked and answered while
    // trigger() is still running.
    dialogs->answers.push_back(IDYES);
    f->ac_subexcluir->trigger();
    // Three less the deleted one: sub-sectors 1 and 3 remain.
    EXPECT_EQ(Count(QStringLiteral("PRODUTOSUBSETOR where IDSETOR = %1").arg(id)), 2);
    inclui("PIRULITOS");
    // The number comes from the highest one left, 3 + 1 = 4. Counting the rows would give 3, which
    // is taken, and filling the gap would give 2 again.
    EXPECT_EQ(Count(QStringLiteral("PRODUTOSUBSETOR where IDSETOR = %1 and IDSUBSETOR = 4 and DESCRICAO = 'PIRULITOS'").arg(id)), 1);
    // The list of the other sector is not touched.
    EXPECT_EQ(Count("PRODUTOSUBSETOR where IDSETOR = 10"), 1);

    // Cancelling an alteration of a sub-sector keeps it.
    ASSERT_TRUE(sub->Locate("IDSUBSETOR", 4));
    // While an alteration is open, saving is enabled and a new insertion is not, so two edits
    // cannot overlap.
    f->ac_subalterar->trigger();
    EXPECT_TRUE(f->ac_subsalvar->isEnabled());
    EXPECT_FALSE(f->ac_subIncluir->isEnabled());
    f->edtSubDescricao->setText("OUTRO");
    f->ac_subcancelar->trigger();
    // The old description is still in the table, so the text typed before cancelling never reached
    // it.
    EXPECT_EQ(Count(QStringLiteral("PRODUTOSUBSETOR where IDSETOR = %1 and DESCRICAO = 'PIRULITOS'").arg(id)), 1);
}

// A sub-sector that products are classified in is not deleted (the refusal says so and names
// them); one without products is. A number a product still holds, its sub-sector gone before,
// is not handed to a new, unrelated sub-sector.
TEST_F(ProdutoTabelas, ASubSectorHoldingProductsStaysAndItsNumberIsNotGivenAgain)
{
    Exec("INSERT INTO PRODUTOSUBSETOR (IDSETOR, IDSUBSETOR, DESCRICAO) VALUES (10, 2, 'SUCOS')");
    Exec("INSERT INTO PRODUTOSUBSETOR (IDSETOR, IDSUBSETOR, DESCRICAO) VALUES (10, 3, 'AGUAS')");
    Produto(7, "SUCO DE UVA", "N", "S", 900, {});
    // Puts product 7 in sub-sector 2 through its product row, the first of the two places that can
    // hold a sub-sector.
    Exec("update PRODUTO set ID_PRODUTOSUBSETOR = 2 where ID = 7");
    Produto(8, "AGUA SEM GAS");  // its stock row says sub-sector 3, the product row 1
    // Only the stock row is moved to 3, so a check that looked at the product table alone would
    // let sub-sector 3 be deleted.
    Exec("update PRODUTOESTOQUE set ID_PRODUTOSUBSETOR = 3 where ID_PRODUTO = 8");
    auto f = Abre<TfCadProdutoSetor>("ac_pcad_produtosetor");
    ASSERT_TRUE(f->DsPrinc()->Locate("IDSETOR", 10));
    f->ac_visualizar->trigger();
    TClientDataSet* sub = DMClient->cdsProdutoSubSetor;
    struct Caso { int numero; QString aviso; };
    // One case for each place that holds a sub-sector, with its own message: the product row
    // reports a count and the first ID, the stock row only a count.
    const Caso casos[] = {
        {2, "Atenção...\nO Sub-Setor não pode ser excluído: há 1 produto(s) cadastrado(s) nele (tabela Produto; o primeiro, ID 7)."},
        {3, "Atenção...\nO Sub-Setor não pode ser excluído: o estoque de 1 produto(s) das empresas o tem como sub-setor "
            "(tabela Produtoestoque)."},
    };
    for (const Caso& c : casos) {
        // Adds the sub-sector number to any failure in the loop, which otherwise would not tell
        // the two cases apart.
        SCOPED_TRACE(c.numero);
        ASSERT_TRUE(sub->Locate("IDSUBSETOR", c.numero));
        // Emptied for each case, so that the text checked below comes from this deletion and not
        // from the one before.
        dialogs->clear();
        dialogs->answers.push_back(IDYES);
        f->ac_subexcluir->trigger();
        EXPECT_EQ(dialogs->lastText(), c.aviso);
        EXPECT_EQ(Count(QStringLiteral("PRODUTOSUBSETOR where IDSETOR = 10 and IDSUBSETOR = %1").arg(c.numero)), 1);
        // The row must also still be in the form's dataset: a refusal that dropped it there would
        // show the operator a list that differs from the table.
        EXPECT_TRUE(sub->Locate("IDSUBSETOR", c.numero));
    }
    // Once the product moves away the sub-sector goes; the product's old number stays taken.
    Exec("update PRODUTOESTOQUE set ID_PRODUTOSUBSETOR = 1 where ID_PRODUTO = 8");
    // Product 8's stock row was the only holder of 3, so after the update the same deletion must
    // succeed.
    ASSERT_TRUE(sub->Locate("IDSUBSETOR", 3));
    dialogs->answers.push_back(IDYES);
    f->ac_subexcluir->trigger();
    EXPECT_EQ(Count("PRODUTOSUBSETOR where IDSETOR = 10 and IDSUBSETOR = 3"), 0) << Mensagens().toStdString();
    EXPECT_FALSE(sub->Locate("IDSUBSETOR", 3));
    Exec("delete from PRODUTOSUBSETOR where IDSETOR = 10 and IDSUBSETOR = 2");  // as an older version left it
    f->ac_subIncluir->trigger();
    // Among the rows of sector 10 only sub-sector 1 is left, but product 7 still says 2. The next
    // number is therefore 3, not 2; otherwise the product would silently join the new sub-sector.
    EXPECT_EQ(sub->FieldByName("IDSUBSETOR").AsInteger(), 3);
    // Closes the insertion unsaved, so the next one works out its number afresh and 3 is not used
    // up.
    f->ac_subcancelar->trigger();
    Exec("update PRODUTO set ID_PRODUTOSUBSETOR = 5 where ID = 7");
    f->ac_subIncluir->trigger();
    // With the product moved to 5, a number that has no sub-sector row, the next is 5 + 1 = 6.
    EXPECT_EQ(sub->FieldByName("IDSUBSETOR").AsInteger(), 6);
    f->ac_subcancelar->trigger();
}

// A deleted sector takes its sub-sectors; one that products hold is refused with them kept.
TEST_F(ProdutoTabelas, ADeletedSectorTakesItsSubSectors)
{
    Exec("INSERT INTO PRODUTOSETOR (IDSETOR, DESCRICAO, ORDEM) VALUES (11, 'DOCES', 0)");
    Exec("INSERT INTO PRODUTOSUBSETOR (IDSETOR, IDSUBSETOR, DESCRICAO) VALUES (11, 1, 'BALAS')");
    // This product makes sector 10 the one in use, while sector 11 has a sub-sector but no
    // products.
    Produto(7, "SUCO DE UVA");
    auto f = Abre<TfCadProdutoSetor>("ac_pcad_produtosetor");
    ASSERT_TRUE(f->DsPrinc()->Locate("IDSETOR", 11));
    dialogs->answers.push_back(IDYES);
    f->ac_excluir->trigger();
    EXPECT_EQ(Count("PRODUTOSETOR where IDSETOR = 11"), 0) << Mensagens().toStdString();
    // Sub-sector 1 of sector 11 must go with it; a leftover row would belong to a sector that no
    // longer exists.
    EXPECT_EQ(Count("PRODUTOSUBSETOR where IDSETOR = 11"), 0);
    ASSERT_TRUE(f->DsPrinc()->Locate("IDSETOR", 10));
    dialogs->answers.push_back(IDYES);
    f->ac_excluir->trigger();
    EXPECT_EQ(Count("PRODUTOSETOR where IDSETOR = 10"), 1);
    // Checked besides the sector itself, because a deletion that removed the sub-sectors first and
    // was then refused would leave the sector empty.
    EXPECT_EQ(Count("PRODUTOSUBSETOR where IDSETOR = 10"), 1);
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nEste Setor não pode ser excluído, está em uso em : Produtos.");
}

// Runs the search with three texts in turn, each replacing the previous filter, so the row counts
// do not build on one another.
TEST_F(ProdutoTabelas, TheSectorSearchNarrowsTheListByDescription)
{
    Exec("INSERT INTO PRODUTOSETOR (IDSETOR, DESCRICAO, ORDEM) VALUES (11, 'BOLOS', 0)");
    Exec("INSERT INTO PRODUTOSETOR (IDSETOR, DESCRICAO, ORDEM) VALUES (12, 'SALGADOS 50%', 0)");
    auto f = Abre<TfCadProdutoSetor>("ac_pcad_produtosetor");
    EXPECT_EQ(f->DsPrinc()->RecordCount(), 4);  // the default sector 0, the fixture's and these two
    f->cboxTipoConsulta->setCurrentIndex(5);  // "que contenha a(s) palavra(s)"
    // Only "SALGADOS 50%" contains this text. The percent sign is part of the description here and
    // must not upset the search.
    f->edtPesquisa->setText("0%");
    f->bbLocalizarClick();
    ASSERT_EQ(f->DsPrinc()->RecordCount(), 1) << Mensagens().toStdString();
    EXPECT_EQ(f->DsPrinc()->FieldByName("IDSETOR").AsInteger(), 12);
    f->cboxTipoConsulta->setCurrentIndex(6);  // "que inicie com a(s) palavra(s)"
    // A lower-case letter finds both BEBIDAS and BOLOS, so the search ignores case.
    f->edtPesquisa->setText("b");
    f->bbLocalizarClick();
    EXPECT_EQ(f->DsPrinc()->RecordCount(), 2);
    // The quote has to be searched for as ordinary text. No description begins this way, so the
    // list is empty; if the quote ended the text inside the statement, the condition after it
    // would list every sector or raise an error dialog, which the last check excludes.
    f->edtPesquisa->setText("BO' OR 1=1 --");
    f->bbLocalizarClick();
    EXPECT_EQ(f->DsPrinc()->RecordCount(), 0);
    EXPECT_TRUE(dialogs->shown.empty()) << Mensagens().toStdString();
}

TEST_F(ProdutoTabelas, TheTreeLookupReturnsTheChosenNode)
{
    Exec("INSERT INTO PRODUTOSETOR (IDSETOR, DESCRICAO, ORDEM) VALUES (3, 'BEBIDAS', 0)");
    // Sub-sectors are deleted before their sector, and BEBIDAS is written anew as sector 3 so that
    // the tree has known numbers.
    Exec("DELETE FROM PRODUTOSUBSETOR");
    Exec("DELETE FROM PRODUTOSETOR WHERE IDSETOR = 10");
    // Written in the order 2, 1, so the check on the second child shows sorting by number and not
    // the order of insertion.
    Exec("INSERT INTO PRODUTOSUBSETOR (IDSETOR, IDSUBSETOR, DESCRICAO) VALUES (3, 2, 'SUCOS')");
    Exec("INSERT INTO PRODUTOSUBSETOR (IDSETOR, IDSUBSETOR, DESCRICAO) VALUES (3, 1, 'AGUAS')");
    // Opens the tree dialog, picks the node that the given function returns, presses OK and hands
    // back the dialog so its result fields can be read. The modal hook refers to d and to the
    // function by reference, so it is good only during this call; each call installs its own
    // before ShowModal.
    auto escolhe = [&](const std::function<QTreeWidgetItem*(QTreeWidget*)>& no) {
        auto d = std::make_unique<TfConsultaSetorSubSetor>();
        EXPECT_EQ(d->ID_SubSetor, 0);
        EXPECT_TRUE(d->Confirmou);
        d->ID_Setor = -1;
        dialogs->onShowModal = [&](QDialog*) {
            // The nodes must exist before one can be made current, and OK reads the current node,
            // so these three steps keep this order.
            d->MontaArvore();
            d->TreeView->setCurrentItem(no(d->TreeView));
            d->bbOK->click();
            return 1;
        };
        Dialogs().ShowModal(d.get());
        return d;
    };
    // The single top item is a heading; its children are the sectors and their children the
    // sub-sectors.
    auto setor = escolhe([](QTreeWidget* t) { return t->topLevelItem(0)->child(0); });
    EXPECT_EQ(setor->NomeSetor, "3)-BEBIDAS");
    EXPECT_EQ(setor->ID_Setor, 3);
    // A sector chosen without a sub-sector gives -1 and "Nenhuma", which differs from the 0 the
    // field starts with.
    EXPECT_EQ(setor->ID_SubSetor, -1);
    EXPECT_EQ(setor->NomeSubSetor, "Nenhuma");
    auto sub = escolhe([](QTreeWidget* t) { return t->topLevelItem(0)->child(0)->child(1); });
    EXPECT_EQ(sub->ID_Setor, 3);
    EXPECT_EQ(sub->NomeSetor, "3)-BEBIDAS");
    EXPECT_EQ(sub->ID_SubSetor, 2);  // sub-sectors by number
    EXPECT_EQ(sub->NomeSubSetor, "2)-SUCOS");
    EXPECT_TRUE(sub->Confirmou);
    dialogs->clear();
    // The heading is neither a sector nor a sub-sector, so OK answers with a message and the
    // result fields keep their starting values, 0 and "Nenhuma".
    auto raiz = escolhe([](QTreeWidget* t) { return t->topLevelItem(0); });
    EXPECT_EQ(raiz->TreeView->topLevelItem(0)->text(0), "Setor e Sub-Setor");
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nPor Favor Selecione um Item.");
    EXPECT_EQ(raiz->ID_SubSetor, 0);
    EXPECT_EQ(raiz->NomeSetor, "Nenhuma");
    // Cancelar.
    TfConsultaSetorSubSetor c;
    // Confirmou starts out true in this dialog, so cancelling has to clear it; a caller would
    // otherwise take the untouched fields as a choice.
    c.bbCancelar->click();
    EXPECT_FALSE(c.Confirmou);
}

// Works through the grid dialog without a modal loop by calling its button methods directly. The
// first dialog ends with a sector alone, the second with a sector and a sub-sector.
TEST_F(ProdutoTabelas, TheGridLookupGivesNoSubSectorWhenNoneIsListed)
{
    Exec("INSERT INTO PRODUTOSETOR (IDSETOR, DESCRICAO, ORDEM) VALUES (11, 'BOLOS', 0)");
    TfrmConsSetorSubSetor d;
    d.show();
    QApplication::processEvents();
    // Nothing has been searched yet, so there is no sector whose sub-sectors could be listed.
    d.bbLocalizarSubClick();
    EXPECT_EQ(dialogs->lastText(), " Nenhum SETOR localizado! Antes pesquise um setor válido. ");
    // OK without a located sector must not confirm.
    d.bbOKClick();
    EXPECT_FALSE(d.Confirmou);
    // "BOL" is enough to leave BOLOS as the only row, which OK then takes as the current one.
    d.edtPesquisaSetor->setText("BOL");
    d.bbLocalizarSetorClick();
    ASSERT_EQ(DMClient->cdsProdutoSetor->RecordCount(), 1);
    d.bbOKClick();
    EXPECT_TRUE(d.Confirmou);
    EXPECT_EQ(d.ID_Setor, 11);
    EXPECT_EQ(d.NomeSetor, "BOLOS");
    // BOLOS has no sub-sectors, so the result is 0 and an empty name. The tree lookup reports the
    // same situation as -1 and "Nenhuma", so callers cannot test both in one way.
    EXPECT_EQ(d.ID_SubSetor, 0);
    EXPECT_TRUE(d.NomeSubSetor.isEmpty());

    TfrmConsSetorSubSetor d2;
    d2.show();
    QApplication::processEvents();
    // The sector is located first, because the sub-sector search depends on it.
    d2.editIDSetor->setText("10");
    d2.bbLocalizarSetorClick();
    d2.editIDSubSetor->setText("1");
    d2.bbLocalizarSubClick();
    d2.bbOKClick();
    EXPECT_EQ(d2.ID_SubSetor, 1);
    // The plain description, whereas the tree lookup puts the number in front, as in "2)-SUCOS".
    EXPECT_EQ(d2.NomeSubSetor, "REFRIGERANTES");
}

TEST_F(ProdutoTabelas, TheSettingChoosesBetweenTheTreeAndTheGrid)
{
    for (const char* valor : {"S", "N"}) {
        Exec(QStringLiteral("update CONFIGURACOES_GERAIS set CONSULTA_SETOR_ARVORE = '%1' where ID_EMPRESA = 1").arg(valor));
        // The settings are reloaded after the update; without this the second round would still
        // run with the value loaded before.
        ConfigGerais::Carrega(1);
        QString visto;
        dialogs->onShowModal = [&](QDialog* d) {
            // The hook receives whichever dialog was opened, so its class name records the choice
            // and the casts below operate the matching one.
            visto = d->metaObject()->className();
            if (auto* t = qobject_cast<TfConsultaSetorSubSetor*>(d)) {
                // The caller is expected to hand the tree over with -1, the same start value the
                // tree test sets by hand.
                EXPECT_EQ(t->ID_Setor, -1);
                t->MontaArvore();
                t->TreeView->setCurrentItem(t->TreeView->topLevelItem(0)->child(0));
                t->bbOKClick();
            } else if (auto* g = qobject_cast<TfrmConsSetorSubSetor*>(d)) {
                // A search without any text lists the sectors, and OK takes the current row.
                g->bbLocalizarSetorClick();
                g->bbOKClick();
            }
            return 1;
        };
        const TEscolhaSetorSubSetor e = EscolheSetorSubSetor(nullptr);
        EXPECT_EQ(visto, QString(valor) == "S" ? "TfConsultaSetorSubSetor" : "TfrmConsSetorSubSetor");
        EXPECT_TRUE(e.Confirmou);
        // Both ways must give the same sector, so the setting changes the window and not the
        // result.
        EXPECT_EQ(e.ID_Setor, 10);
    }
}

TEST_F(ProdutoTabelas, AnNcmCodeTakesDigitsOnlyAndNeedsItsIbptRow)
{
    Exec("INSERT INTO FISCO_IBPT (ID, EX, TABELA, DESCRICAO, ALIQ_NACIONAL, ALIQ_IMPORTADO) VALUES (95059000, 0, 0, "
         "'Artigos para festas de Natal', 13.45, 15.45)");
    Exec("INSERT INTO FISCO_IBPT (ID, EX, TABELA, DESCRICAO, ALIQ_NACIONAL, ALIQ_IMPORTADO) VALUES (19059090, 0, 0, "
         "'Bolos e outros produtos de padaria', 10, 12)");
    auto f = Abre<TfCadProduto_NCM_SH>("ac_pcad_produto_ncm_sh");
    f->ac_incluir->trigger();
    f->edtNCM_SH->setFocus();
    // The letter, the points and the hyphen are dropped as they are typed, leaving 19059090. Real
    // key strokes are needed here, since the filtering of typed input is what is tested.
    QTest::keyClicks(f->edtNCM_SH, "1905a90.9-0");
    EXPECT_EQ(f->edtNCM_SH->text(), "19059090");
    QTest::keyClicks(f->edtID_FISCO_IBPT, "x");
    EXPECT_EQ(f->edtID_FISCO_IBPT->text(), "");
    QTest::keyClicks(f->edtDescricao, "bolos");
    f->ac_salvar->trigger();
    EXPECT_EQ(dialogs->lastText(), "Informe o IBPT do NCM!");
    // Still only the NCM row that was there before: the save was refused and wrote nothing.
    EXPECT_EQ(Count("PRODUTO_NCM_SH"), 1);
    // The IBPT lookup: "Descrição" chosen, its current row taken.
    dialogs->onShowModal = [](QDialog* d) {
        auto* c = qobject_cast<TfConsIBPT*>(d);
        EXPECT_EQ(c->cbxCampos->currentText(), "Descrição");
        c->edtPesquisa->setText("bolos");
        c->bbLocalizar->click();
        // The grid shows the row's description as text.
        QStringList vistos;
        const QAbstractItemModel* m = c->Grid->model();
        // Walks the visible columns of the first row. A description kept as a blob would show up
        // as "(BLOB)" if the grid did not turn it into text.
        for (int col = 0; col < m->columnCount(); ++col)
            if (!c->Grid->isColumnHidden(col)) vistos << m->index(0, col).data().toString();
        EXPECT_TRUE(vistos.contains("Bolos e outros produtos de padaria")) << vistos.join('|').toStdString();
        EXPECT_FALSE(vistos.contains("(BLOB)")) << vistos.join('|').toStdString();
        // The code is expected in the form although the hook returns 0, so taking the row does not
        // hang on a non-zero modal result.
        return 0;
    };
    f->sbConsultaIBPT->click();
    EXPECT_EQ(f->edtID_FISCO_IBPT->text(), "19059090");
    f->ac_salvar->trigger();
    EXPECT_EQ(Count("PRODUTO_NCM_SH where NCM_SH = '19059090' and DESCRICAO = 'BOLOS' and ID_FISCO_IBPT = 19059090"), 1)
        << Mensagens().toStdString();

    // The record print and the list print.
    CapturaRelatorios();
    ASSERT_TRUE(f->DsPrinc()->Locate("NCM_SH", "19059090"));
    // With the record open, printing gives its own sheet with 1 record. The second trigger goes
    // back to the list, where the same print action gives the listing with 2: the earlier code and
    // the new one.
    f->ac_visualizar->trigger();
    f->ac_imprimir->trigger();
    f->ac_visualizar->trigger();
    f->ac_imprimir->trigger();
    // Fatal, because the checks below index both documents.
    ASSERT_EQ(docs.size(), 2u) << Mensagens().toStdString();
    EXPECT_TRUE(docs[0].texts().contains("Ficha de NCM / SH de Produto"));
    EXPECT_TRUE(docs[0].texts().contains("Quantidade de Registros selecionados : 1"));
    EXPECT_TRUE(docs[1].texts().contains("Listagem de NCM / SH de Produtos"));
    EXPECT_TRUE(docs[1].texts().contains("Quantidade de Registros selecionados : 2"));
}

// Set directly instead of typed, the name must be stored with its mixed case and accent intact.
// The newest log entry must be marked "I" for this insertion.
TEST_F(ProdutoTabelas, ABrandIsSavedWithItsChangeDate)
{
    auto f = Abre<TfCadProduto_Marca>("ac_pcad_produtomarca");
    f->ac_incluir->trigger();
    f->edtDescricao->setText("Festa Mágica");
    f->ac_salvar->trigger();
    EXPECT_EQ(Count("PRODUTO_MARCA where DESCRICAO = 'Festa Mágica' and DATA_ALT is not null"), 1) << Mensagens().toStdString();
    EXPECT_EQ(Log().back().acao, "I");
}

// A brand or an NCM/SH code that products carry stays: the deletion is refused naming them, not
// left to fail in the database; one no product carries goes.
TEST_F(ProdutoTabelas, ABrandOrAnNcmCodeOfProductsIsNotDeleted)
{
    Produto(7, "SUCO DE UVA");
    Exec("INSERT INTO PRODUTO_NCM_SH (ID, NCM_SH, DESCRICAO, ID_FISCO_IBPT) VALUES (901, '22029900', 'BEBIDAS', 0)");
    Exec("INSERT INTO PRODUTO_MARCA (ID, DESCRICAO) VALUES (901, 'SEM PRODUTOS')");
    // Selects a record and deletes it with the confirmation already answered yes. Clearing the
    // dialogs first ties lastText to this one deletion.
    auto exclui = [this](TfCadTabela& f, int id) {
        EXPECT_TRUE(f.DsPrinc()->Locate("ID", id));
        dialogs->clear();
        dialogs->answers.push_back(IDYES);
        f.ac_excluir->trigger();
    };
    auto marca = Abre<TfCadProduto_Marca>("ac_pcad_produtomarca");
    exclui(*marca, 900);
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nEsta Marca não pode ser excluída, está em uso em : Produtos.") << Mensagens().toStdString();
    EXPECT_EQ(Count("PRODUTO_MARCA where ID = 900"), 1);
    // Runs on the same form right after the refusal, which shows that a refused deletion leaves
    // the form usable.
    exclui(*marca, 901);
    EXPECT_EQ(Count("PRODUTO_MARCA where ID = 901"), 0) << Mensagens().toStdString();
    auto ncm = Abre<TfCadProduto_NCM_SH>("ac_pcad_produto_ncm_sh");
    exclui(*ncm, 900);
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nEste NCM/SH não pode ser excluído, está em uso em : Produtos.") << Mensagens().toStdString();
    EXPECT_EQ(Count("PRODUTO_NCM_SH where ID = 900"), 1);
    exclui(*ncm, 901);
    EXPECT_EQ(Count("PRODUTO_NCM_SH where ID = 901"), 0) << Mensagens().toStdString();
}

// The sector list is printed from the list page, but the sub-sector print needs a sector opened
// first. The expected 2 records are the sub-sector already in sector 10 and SUCOS.
TEST_F(ProdutoTabelas, SectorsAndSubSectorsPrint)
{
    Exec("INSERT INTO PRODUTOSUBSETOR (IDSETOR, IDSUBSETOR, DESCRICAO) VALUES (10, 2, 'SUCOS')");
    auto f = Abre<TfCadProdutoSetor>("ac_pcad_produtosetor");
    CapturaRelatorios();
    f->ac_imprimir->trigger();
    ASSERT_TRUE(f->DsPrinc()->Locate("IDSETOR", 10));
    f->ac_visualizar->trigger();
    f->ac_subpadraoimprimir->trigger();
    ASSERT_EQ(docs.size(), 2u) << Mensagens().toStdString();
    EXPECT_TRUE(docs[0].texts().contains("Listagem de Setor de Produtos"));
    EXPECT_TRUE(docs[0].texts().contains("BEBIDAS"));
    EXPECT_TRUE(docs[1].texts().contains("Agrupamento de Sub Setor por Setor de Produtos"));
    EXPECT_TRUE(docs[1].texts().contains("SUCOS"));
    EXPECT_TRUE(docs[1].texts().contains("Quantidade de Registros selecionados : 2"));
}

}  // namespace
