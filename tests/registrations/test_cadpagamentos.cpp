// Payment types and payment forms: the defaults of a new row, the refused surcharge and
// discount, the accepted types with "Aplicar" and "Limpar ", and the prints.
#include "TabelasFixture.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QGroupBox>
#include <QPushButton>
#include <QTableView>

#include "registrations/uCadTipoPagamento.h"
#include "registrations/uCadaFormaPagamento.h"
#include "shell/base/DBControls.h"

namespace {

// The fixture drives the payment type and payment form windows through their own actions and
// compares the outcome with the database. A test opens a window with Abre, fills its edits,
// triggers an ac_ action, then reads dialogs for the messages and Rows, Value or Count for what
// was stored. SetUp fixes the known types and the next ids before a window opens, which is why the
// tests can name form 41 or type 2 outright.
class CadPagamentos : public Tabelas {
protected:
    void SetUp() override
    {
        // The base fixture is prepared first, because the statements below already go through its
        // Exec.
        Tabelas::SetUp();
        // Emptied so that the tests can count the whole link table, for example 1 and then 2 after
        // two uses of Aplicar.
        Exec("DELETE FROM FORMAPAGAMENTO_TIPOPAGAMENTO");
        // MATCHING (ID) updates the row when the id exists and inserts it otherwise, so this works
        // whether or not the database already brought type 1.
        Exec("UPDATE OR INSERT INTO TIPOPAGAMENTO (ID, DESCRICAO, SOMAR_CAIXA) VALUES (1, 'DINHEIRO', 'S') MATCHING (ID)");
        Exec("UPDATE OR INSERT INTO TIPOPAGAMENTO (ID, DESCRICAO, GERAR_A_RECEBER) VALUES (2, 'CREDIARIO', 'S') MATCHING (ID)");
        // The generator holds the last value given out, so the first form included in a test gets
        // 40 + 1 = 41, the id the tests look for.
        Exec("SET GENERATOR GEN_FORMAPAGAMENTO_ID TO 40");
        Exec("SET GENERATOR GEN_TIPOPAGAMENTO_ID TO 100");  // past the rows the new database brings
    }
    // Fills a form that is valid except perhaps for the two rates: 3 instalments and three
    // offsets, each closed by "/". Call it after Incluir, when there is a row for the edits to
    // write to.
    static void Preenche(TfCadFormaPagamento& f, const QString& acrescimo, const QString& desconto)
    {
        f.edtDescricao->setText("3X SEM JUROS");
        f.edtQtdParcelas->setText("3");
        f.edtFormaCalculo->setText("30/60/90/");
        f.edtAcrescimo->setText(acrescimo);
        f.edtDesconto->setText(desconto);
    }
};

// One Incluir serves the four cases: a refused save leaves the row in inclusion, so the next case
// overwrites the rates and saves the same row 41 again.
TEST_F(CadPagamentos, SurchargeWithDiscountOrANegativeValueIsRefused)
{
    auto f = Abre<TfCadFormaPagamento>("ac_pcad_formapagto");
    struct Caso { QString acrescimo, desconto, mensagem; };
    // The case that saves must stay last. Once form 41 is stored, the count of 0 expected after a
    // refusal would no longer hold.
    const Caso casos[] = {
        {"2", "5", "Atenção... não pode ser informado Taxa de Desconto e Acréscimo ao mesmo tempo."},
        {"-1", "0", "Atenção... não pode ser informado valor negativo para o Acréscimo."},
        {"0", "-3", "Atenção... não pode ser informado valor negativo para o Desconto."},
        {"", "", ""},  // neither: saves
    };
    f->ac_incluir->trigger();
    for (const Caso& c : casos) {
        // Cleared before each save, so that the message read afterwards can only come from this
        // case.
        dialogs->clear();
        Preenche(*f, c.acrescimo, c.desconto);
        f->ac_salvar->trigger();
        if (c.mensagem.isEmpty()) {
            // A save that goes through in this window is silent, so even a friendly message would
            // fail here.
            EXPECT_TRUE(dialogs->shown.empty()) << Mensagens().toStdString();
        } else {
            EXPECT_EQ(dialogs->lastText(), c.mensagem);
            EXPECT_EQ(Count("FORMAPAGAMENTO where ID = 41"), 0);
        }
    }
    // The checks below read the columns by position, so a column added in the middle shifts them.
    // Apart from FORMACALCULO, none of these values was typed: they are what the window itself
    // puts in a new row.
    const auto r = Rows("select ID_EMPRESA, TIPONOTA, GERACREDIARIO, TODOS_TIPOPAGAMENTO, ATIVO, ID_FORMAPAGAMENTO_GRUPO, FORMACALCULO, "
                        "DATA_ALT from FORMAPAGAMENTO where ID = 41");
    // An ASSERT, because indexing r[0] on an empty result would crash instead of failing the test.
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0][0].toInt(), 1);
    EXPECT_EQ(r[0][1].toString(), "N");
    EXPECT_EQ(r[0][2].toString(), "N");
    EXPECT_EQ(r[0][3].toString(), "S");
    EXPECT_EQ(r[0][4].toString(), "S");
    EXPECT_EQ(r[0][5].toInt(), 0);
    EXPECT_EQ(r[0][6].toString(), "30/60/90/");
    EXPECT_FALSE(r[0][7].isNull());

    // A surcharge alone saves too; a blank description or instalment count does not.
    f->ac_incluir->trigger();
    // A surcharge of 2 with an empty discount does not count as both being given. The save is held
    // back only by the blanks set next.
    Preenche(*f, "2", "");
    f->edtDescricao->setText("");
    f->ac_salvar->trigger();
    EXPECT_EQ(dialogs->lastText(), "Atenção... é necessário informar a Descrição.");
    f->edtDescricao->setText("COM ACRESCIMO");
    f->edtQtdParcelas->setText("");
    f->ac_salvar->trigger();
    EXPECT_EQ(dialogs->lastText(), "Atenção... é necessário informar a Quantidade de Parcelas.");
    f->edtQtdParcelas->setText("2");
    f->ac_salvar->trigger();
    // Looked up by description rather than id. The count of 1 also shows that the two refused
    // attempts before it stored nothing.
    EXPECT_EQ(Count("FORMAPAGAMENTO where DESCRICAO = 'COM ACRESCIMO'"), 1) << Mensagens().toStdString();
}

// A form that makes instalments with days typed "30,60,90" (no "/" closing them) is refused
// where it is typed, in the words the sale's closing would use; "30/60/90/" saves.
TEST_F(CadPagamentos, AnInstalmentFormNeedsADayOffsetClosedBySlashForEachInstalment)
{
    auto f = Abre<TfCadFormaPagamento>("ac_pcad_formapagto");
    f->ac_incluir->trigger();
    QCheckBox* crediario = nullptr;
    // The test reaches this check box by its caption, so changing the caption breaks the search
    // and stops at the ASSERT below.
    for (QCheckBox* c : f->findChildren<QCheckBox*>())
        if (c->text() == QStringLiteral("Crediário")) crediario = c;
    ASSERT_TRUE(crediario);
    // Types as a user would, unlike Preenche: select all so that the keys replace the old text,
    // then Tab, so that whatever the window does on leaving the field also runs.
    auto digita = [](QLineEdit* e, const QString& texto) {
        e->setFocus();
        e->selectAll();
        QTest::keyClicks(e, texto);
        QTest::keyClick(e, Qt::Key_Tab);
    };
    digita(f->edtDescricao, "3X CREDIARIO");
    digita(f->edtQtdParcelas, "3");
    digita(f->edtFormaCalculo, "30,60,90");
    // The click lands 4 pixels from the left edge, on the box itself. The centre of a wide check
    // box can lie past its caption, where Qt ignores the click.
    QTest::mouseClick(crediario, Qt::LeftButton, {}, QPoint(4, crediario->height() / 2));
    ASSERT_TRUE(crediario->isChecked());
    dialogs->clear();
    f->ac_salvar->trigger();
    // An offset counts only when a "/" closes it: "30,60,90" gives 0 against 3 instalments, while
    // "30/60/90/" gives 3.
    EXPECT_EQ(dialogs->lastText(), "Atenção...\rA Forma de Pagamento tem 3 parcela(s), mas a sua sequência de dias (\"30,60,90\") tem "
                                   "0 prazo(s).\rInforme um prazo terminado por \"/\" para cada parcela no cadastro da Forma de "
                                   "Pagamento.");
    EXPECT_EQ(Count("FORMAPAGAMENTO where DESCRICAO = '3X CREDIARIO'"), 0);
    // The refused row is still being included, so correcting the offsets is enough and the other
    // fields are not typed again.
    digita(f->edtFormaCalculo, "30/60/90/");
    dialogs->clear();
    f->ac_salvar->trigger();
    EXPECT_TRUE(dialogs->shown.empty()) << Mensagens().toStdString();
    // GERACREDIARIO = 'S' shows that the mouse click reached the stored row and not just the check
    // box.
    EXPECT_EQ(Count("FORMAPAGAMENTO where DESCRICAO = '3X CREDIARIO' and GERACREDIARIO = 'S'"), 1);
}

// No payment type registered yet: Aplicar names where the types are registered.
TEST_F(CadPagamentos, WithoutAnyPaymentTypeAplicarSaysWhereTypesAreRegistered)
{
    // Links go before types, since a link names a type by id. Both must be gone before the window
    // opens, so that its combo box finds nothing to list.
    Exec("delete from FORMAPAGAMENTO_TIPOPAGAMENTO");
    Exec("delete from TIPOPAGAMENTO");
    auto f = Abre<TfCadFormaPagamento>("ac_pcad_formapagto");
    f->ac_incluir->trigger();
    Preenche(*f, "", "");
    // A new form starts by accepting all types, so this click unchecks the box and opens the area
    // that holds Aplicar.
    f->chkTodosTipoPagamento->click();
    EXPECT_EQ(f->cbxTipoPagamento->count(), 0);
    // With the type table empty, the message gains a third line saying where to register one. When
    // types exist but none is chosen, the same refusal ends after two lines.
    f->btAplicar->click();
    EXPECT_EQ(dialogs->lastText(),
              "Atenção...\nÉ necessário informar um tipo de Pagamento/Recebimento.\nCadastre em Pré Cadastros > Tipo de Pagamentos.");
    // Aplicar can save an unsaved form, so the refusal has to come before that save.
    EXPECT_EQ(Count("FORMAPAGAMENTO where ID = 41"), 0);
}

// A link needs the id of a stored form, so Aplicar on a new form first saves the form and then
// writes the link. The test reads both back from the tables.
TEST_F(CadPagamentos, AplicarOnAnUnsavedFormSavesItAndLinksTheTypeToItsNewId)
{
    auto f = Abre<TfCadFormaPagamento>("ac_pcad_formapagto");
    f->ac_incluir->trigger();
    Preenche(*f, "", "");
    // Every type accepted: the area is hidden; unchecking shows it.
    EXPECT_FALSE(f->pnlTiposAceitos->isVisibleTo(f.get()));
    f->chkTodosTipoPagamento->click();
    // isVisibleTo asks whether the panel would show if the form were shown, so the check does not
    // depend on a window being on screen.
    EXPECT_TRUE(f->pnlTiposAceitos->isVisibleTo(f.get()));

    f->btAplicar->click();  // no type chosen
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nÉ necessário informar um tipo de Pagamento/Recebimento.");
    EXPECT_EQ(Count("FORMAPAGAMENTO where ID = 41"), 0);

    // findText gives -1 when the text is missing, which leaves no type chosen. Aplicar would then
    // repeat the refusal above and the next check would fail.
    f->cbxTipoPagamento->setCurrentIndex(f->cbxTipoPagamento->findText("CREDIARIO"));
    f->btAplicar->click();
    // ac_salvar was never triggered here: row 41 comes from Aplicar alone, with the unchecked box
    // stored as 'N'.
    EXPECT_EQ(Value("select TODOS_TIPOPAGAMENTO from FORMAPAGAMENTO where ID = 41").toString(), "N") << Mensagens().toStdString();
    auto links = Rows("select ID_FORMAPAGAMENTO, ID_TIPOPAGAMENTO, ID_EMPRESA from FORMAPAGAMENTO_TIPOPAGAMENTO");
    ASSERT_EQ(links.size(), 1u);
    EXPECT_EQ(links[0][0].toInt(), 41);
    // Type 2 is CREDIARIO, as set in SetUp, and the third column is the company the form belongs
    // to.
    EXPECT_EQ(links[0][1].toInt(), 2);
    EXPECT_EQ(links[0][2].toInt(), 1);
    // The dataset in DMClient2 must follow the write without the form being reopened, including
    // the description that comes from the type.
    EXPECT_EQ(DMClient2->cdsFormaPagamento_TipoPagamento->RecordCount(), 1);
    EXPECT_EQ(DMClient2->cdsFormaPagamento_TipoPagamento->FieldByName("DESCRICAO").AsString(), "CREDIARIO");

    // The same type again is not linked twice; another one is.
    f->btAplicar->click();
    // The combo box still stands on CREDIARIO, so this second click asks for the pair 41 and 2
    // again.
    EXPECT_EQ(Count("FORMAPAGAMENTO_TIPOPAGAMENTO"), 1);
    f->cbxTipoPagamento->setCurrentIndex(f->cbxTipoPagamento->findText("DINHEIRO"));
    f->btAplicar->click();
    EXPECT_EQ(Count("FORMAPAGAMENTO_TIPOPAGAMENTO where ID_FORMAPAGAMENTO = 41"), 2);

    // "Limpar " asks and removes every accepted type of the form.
    dialogs->answers.push_back(IDNO);
    // The answer is queued before the click because the question is asked and answered inside it.
    // With No, both links stay.
    f->btLimpar->click();
    EXPECT_EQ(Count("FORMAPAGAMENTO_TIPOPAGAMENTO"), 2);
    dialogs->answers.push_back(IDYES);
    f->btLimpar->click();
    EXPECT_EQ(dialogs->shown.back().text, "Deseja realmente limpar tudo?");
    EXPECT_EQ(Count("FORMAPAGAMENTO_TIPOPAGAMENTO"), 0);
    // The dataset is emptied together with the table, so no removed type is left on screen.
    EXPECT_EQ(DMClient2->cdsFormaPagamento_TipoPagamento->RecordCount(), 0);
}

// Form 5 accepts listed types and form 6 accepts all of them, so opening one after the other shows
// whether the area follows the record.
TEST_F(CadPagamentos, TheAcceptedTypesAreaFollowsTodosTipoPagamentoAndTheRowsStay)
{
    Exec("INSERT INTO FORMAPAGAMENTO (ID, ID_EMPRESA, DESCRICAO, QTDPARCELAS, DATA_ALT, TODOS_TIPOPAGAMENTO, ID_FORMAPAGAMENTO_GRUPO) "
         "VALUES (5, 1, 'CARTAO', 1, CURRENT_TIMESTAMP, 'N', 0)");
    Exec("INSERT INTO FORMAPAGAMENTO (ID, ID_EMPRESA, DESCRICAO, QTDPARCELAS, DATA_ALT, TODOS_TIPOPAGAMENTO, ID_FORMAPAGAMENTO_GRUPO) "
         "VALUES (6, 1, 'A VISTA', 1, CURRENT_TIMESTAMP, 'S', 0)");
    // The same id 5 in company 2 shows that a form is identified by id and company together, and
    // this row must not appear in the list.
    Exec("INSERT INTO FORMAPAGAMENTO (ID, ID_EMPRESA, DESCRICAO, QTDPARCELAS, DATA_ALT, TODOS_TIPOPAGAMENTO, ID_FORMAPAGAMENTO_GRUPO) "
         "VALUES (5, 2, 'OUTRA EMPRESA', 1, CURRENT_TIMESTAMP, 'S', 0)");
    // A link under a form that accepts every type, so that the last check can tell hidden rows
    // from deleted ones.
    Exec("INSERT INTO FORMAPAGAMENTO_TIPOPAGAMENTO (ID_FORMAPAGAMENTO, ID_TIPOPAGAMENTO, ID_EMPRESA) VALUES (6, 1, 1)");
    auto f = Abre<TfCadFormaPagamento>("ac_pcad_formapagto");
    QStringList lista;
    // The walk keeps the dataset's order, which is by description: A VISTA (id 6) comes before
    // CARTAO (id 5).
    for (f->DsPrinc()->First(); !f->DsPrinc()->Eof(); f->DsPrinc()->Next()) lista << f->DsPrinc()->FieldByName("DESCRICAO").AsString();
    EXPECT_EQ(lista, (QStringList{"A VISTA", "CARTAO"}));  // the company's, by description

    ASSERT_TRUE(f->DsPrinc()->Locate("ID", 5));
    f->ac_visualizar->trigger();
    EXPECT_TRUE(f->pnlTiposAceitos->isVisibleTo(f.get()));
    // A second trigger goes back from the record to the list, so that the next Locate and trigger
    // open another record.
    f->ac_visualizar->trigger();
    ASSERT_TRUE(f->DsPrinc()->Locate("ID", 6));
    f->ac_visualizar->trigger();
    EXPECT_FALSE(f->pnlTiposAceitos->isVisibleTo(f.get()));
    EXPECT_EQ(DMClient2->cdsFormaPagamento_TipoPagamento->RecordCount(), 1);  // kept, only hidden
}

// The defaults are read from the dataset right after Incluir, before a save could change them.
TEST_F(CadPagamentos, ANewPaymentTypeStartsWithTheFlagsOffAndTheBankPanelFollowsCollection)
{
    auto f = Abre<TfCadTipoPagamento>("ac_pcad_tipopagamento");
    EXPECT_EQ(f->windowTitle(), "Tipos de Pagamentos/Recebimento");
    f->ac_incluir->trigger();
    for (const char* flag : {"SOMAR_CAIXA", "VINCULADO", "GERAR_A_RECEBER", "CHAMA_CAD_CHEQUE_EXTERNO"})
        EXPECT_EQ(f->DsPrinc()->FieldByName(flag).AsString(), "N") << flag;
    EXPECT_FALSE(f->pnlBancoConta->isVisibleTo(f.get()));
    // click() runs the check box's own handler, which both shows the panel and puts 'S' in the
    // field checked below.
    f->chkGerarCobranca->click();
    EXPECT_TRUE(f->pnlBancoConta->isVisibleTo(f.get()));
    EXPECT_EQ(f->DsPrinc()->FieldByName("GERAR_COBRANCA").AsString(), "S");

    // The refusal for the blank description keeps the row in inclusion, so GERAR_COBRANCA is still
    // 'S' when the second save goes through.
    f->ac_salvar->trigger();
    EXPECT_EQ(dialogs->lastText(), "Atenção... é necessário informar a Descrição.");
    f->edtDescricao->setText("BOLETO");
    f->cbxNFCePagto->setCurrentIndex(f->cbxNFCePagto->findText("Outros"));
    f->ac_salvar->trigger();
    const auto r = Rows("select SOMAR_CAIXA, GERAR_COBRANCA, ID_NFCE_PAGTO, ID_NFCE_BANDEIRACARTAO from TIPOPAGAMENTO where DESCRICAO = 'BOLETO'");
    ASSERT_EQ(r.size(), 1u) << Mensagens().toStdString();
    EXPECT_EQ(r[0][0].toString(), "N");
    EXPECT_EQ(r[0][1].toString(), "S");
    EXPECT_EQ(r[0][2].toInt(), 99);
    // Only the payment code "Outros" was chosen. The card brand was left alone and is stored as 99
    // too.
    EXPECT_EQ(r[0][3].toInt(), 99);
    // The audit entry carries the table name in this mixed case, so the comparison is with that
    // spelling.
    EXPECT_EQ(Log().back().tabela, "TipoPagamento");
}

// A type or form that documents still name is kept: their money would lose its type (the cash
// sums by type) and the lists that join the form would lose the documents.
TEST_F(CadPagamentos, APaymentTypeOrFormInUseIsNotDeleted)
{
    // Types 7 and 8 differ only in use: a coupon payment names 7 and nothing here names 8, so the
    // two deletions isolate that one cause.
    Exec("UPDATE OR INSERT INTO TIPOPAGAMENTO (ID, DESCRICAO) VALUES (7, 'PIX') MATCHING (ID)");
    Exec("UPDATE OR INSERT INTO TIPOPAGAMENTO (ID, DESCRICAO) VALUES (8, 'VALE') MATCHING (ID)");
    // The payment belongs to company 2 while the window works for company 1, so the search for
    // uses has to cover other companies.
    Exec("INSERT INTO CUPOMPAGAMENTO (ID, IDCUPOM, ID_EMPRESA, ID_TIPOPAGAMENTO, VALOR) VALUES (900, 90, 2, 7, 10)");
    {
        auto f = Abre<TfCadTipoPagamento>("ac_pcad_tipopagamento");
        ASSERT_TRUE(f->DsPrinc()->Locate("ID", 7));
        f->ac_excluir->trigger();
        EXPECT_EQ(dialogs->lastText(), "Atenção...\nEste Tipo de Pagamento não pode ser excluído, está em uso em : Cupons de Venda.");
        EXPECT_EQ(Value("select count(*) from TIPOPAGAMENTO where ID = 7").toInt(), 1);
        ASSERT_TRUE(f->DsPrinc()->Locate("ID", 8));
        f->ac_excluir->trigger();
        EXPECT_EQ(dialogs->lastText(), "Registro excluido com sucesso.");
        EXPECT_EQ(Value("select count(*) from TIPOPAGAMENTO where ID = 8").toInt(), 0);
    }
    Exec("INSERT INTO FORMAPAGAMENTO (ID, ID_EMPRESA, DESCRICAO, QTDPARCELAS, FORMACALCULO, DATA_ALT, TODOS_TIPOPAGAMENTO, "
         "ID_FORMAPAGAMENTO_GRUPO) VALUES (5, 1, 'CARTAO 3X', 3, '30/60/90/', CURRENT_TIMESTAMP, 'S', 0)");
    Exec("INSERT INTO FORMAPAGAMENTO (ID, ID_EMPRESA, DESCRICAO, QTDPARCELAS, FORMACALCULO, DATA_ALT, TODOS_TIPOPAGAMENTO, "
         "ID_FORMAPAGAMENTO_GRUPO) VALUES (6, 1, 'A VISTA', 1, '0/', CURRENT_TIMESTAMP, 'S', 0)");
    // The quote names form 5 of company 1. Form 6 is left unnamed and can be deleted further down.
    Exec("INSERT INTO ORCAMENTO (ID, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_ICMS, ID_VENDEDOR, ID_CFOP, ID_USUARIO, ID_ECF, "
         "DATA, HORA) VALUES (70, 1, 0, 5, 1, 0, '5.102', 5, 0, CURRENT_DATE, CURRENT_TIME)");
    auto f = Abre<TfCadFormaPagamento>("ac_pcad_formapagto");
    ASSERT_TRUE(f->DsPrinc()->Locate("ID", 5));
    f->ac_excluir->trigger();
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nEsta Forma de Pagamento não pode ser excluída, está em uso em : Orçamentos.");
    EXPECT_EQ(Value("select count(*) from FORMAPAGAMENTO where ID = 5").toInt(), 1);
    ASSERT_TRUE(f->DsPrinc()->Locate("ID", 6));
    f->ac_excluir->trigger();
    EXPECT_EQ(dialogs->lastText(), "Registro excluido com sucesso.");
    EXPECT_EQ(Value("select count(*) from FORMAPAGAMENTO where ID = 6").toInt(), 0);
}

// The same link rows count in two ways: for a type they are a use that blocks its deletion, for a
// form they are its own rows and go with it.
TEST_F(CadPagamentos, AFormsAcceptedTypesGoWithItAndATypeAFormAcceptsIsNotDeleted)
{
    Exec("UPDATE OR INSERT INTO TIPOPAGAMENTO (ID, DESCRICAO) VALUES (7, 'PIX') MATCHING (ID)");
    Exec("UPDATE OR INSERT INTO TIPOPAGAMENTO (ID, DESCRICAO) VALUES (8, 'VALE') MATCHING (ID)");
    Exec("INSERT INTO FORMAPAGAMENTO (ID, ID_EMPRESA, DESCRICAO, QTDPARCELAS, FORMACALCULO, DATA_ALT, TODOS_TIPOPAGAMENTO, "
         "ID_FORMAPAGAMENTO_GRUPO) VALUES (5, 1, 'PIX OU VALE', 1, '0/', CURRENT_TIMESTAMP, 'N', 0)");
    // Form 6 of company 2 accepts only PIX. The links are then 5 to 7, 5 to 8 and 6 to 7, so
    // deleting form 5 frees type 8 but not type 7.
    Exec("INSERT INTO FORMAPAGAMENTO (ID, ID_EMPRESA, DESCRICAO, QTDPARCELAS, FORMACALCULO, DATA_ALT, TODOS_TIPOPAGAMENTO, "
         "ID_FORMAPAGAMENTO_GRUPO) VALUES (6, 2, 'SO PIX', 1, '0/', CURRENT_TIMESTAMP, 'N', 0)");
    Exec("INSERT INTO FORMAPAGAMENTO_TIPOPAGAMENTO (ID_FORMAPAGAMENTO, ID_TIPOPAGAMENTO, DATA_ALT, ID_EMPRESA) VALUES (5, 7, CURRENT_TIMESTAMP, 1)");
    Exec("INSERT INTO FORMAPAGAMENTO_TIPOPAGAMENTO (ID_FORMAPAGAMENTO, ID_TIPOPAGAMENTO, DATA_ALT, ID_EMPRESA) VALUES (5, 8, CURRENT_TIMESTAMP, 1)");
    Exec("INSERT INTO FORMAPAGAMENTO_TIPOPAGAMENTO (ID_FORMAPAGAMENTO, ID_TIPOPAGAMENTO, DATA_ALT, ID_EMPRESA) VALUES (6, 7, CURRENT_TIMESTAMP, 2)");
    {
        // A type that a form of any company accepts would leave the form accepting nothing named.
        auto f = Abre<TfCadTipoPagamento>("ac_pcad_tipopagamento");
        ASSERT_TRUE(f->DsPrinc()->Locate("ID", 7));
        f->ac_excluir->trigger();
        EXPECT_EQ(dialogs->lastText(),
                  "Atenção...\nEste Tipo de Pagamento não pode ser excluído, está em uso em : Formas de Pagamento.");
        EXPECT_EQ(Value("select count(*) from TIPOPAGAMENTO where ID = 7").toInt(), 1);
    }
    // The form not in use goes, and the types it accepted with it; the other form's stay.
    auto f = Abre<TfCadFormaPagamento>("ac_pcad_formapagto");
    ASSERT_TRUE(f->DsPrinc()->Locate("ID", 5));
    f->ac_excluir->trigger();
    EXPECT_EQ(dialogs->lastText(), "Registro excluido com sucesso.");
    EXPECT_EQ(Value("select count(*) from FORMAPAGAMENTO where ID = 5").toInt(), 0);
    // Both links of form 5, to types 7 and 8, must be gone, because one left behind would still
    // block the deletion of its type.
    EXPECT_EQ(Value("select count(*) from FORMAPAGAMENTO_TIPOPAGAMENTO where ID_FORMAPAGAMENTO = 5").toInt(), 0);
    EXPECT_EQ(Value("select count(*) from FORMAPAGAMENTO_TIPOPAGAMENTO where ID_FORMAPAGAMENTO = 6").toInt(), 1);
    // No form accepts the voucher any more: it can go.
    auto t = Abre<TfCadTipoPagamento>("ac_pcad_tipopagamento");
    // This step depends on the deletion of form 5 above. Before it, type 8 would be refused just
    // as type 7 was.
    ASSERT_TRUE(t->DsPrinc()->Locate("ID", 8));
    t->ac_excluir->trigger();
    EXPECT_EQ(dialogs->lastText(), "Registro excluido com sucesso.");
    EXPECT_EQ(Value("select count(*) from TIPOPAGAMENTO where ID = 8").toInt(), 0);
}

// The same print action gives the list while the list is showing and the record once Visualizar
// has opened it, so each window yields two documents in that order.
TEST_F(CadPagamentos, PaymentTypesAndFormsPrintTheirListAndRecord)
{
    Exec("INSERT INTO FORMAPAGAMENTO (ID, ID_EMPRESA, DESCRICAO, QTDPARCELAS, FORMACALCULO, DATA_ALT, TODOS_TIPOPAGAMENTO, "
         "ID_FORMAPAGAMENTO_GRUPO) VALUES (5, 1, 'CARTAO 3X', 3, '30/60/90/', CURRENT_TIMESTAMP, 'S', 0)");
    // Capturing has to start before the first print, so that the reports end up in docs.
    CapturaRelatorios();
    {
        auto f = Abre<TfCadFormaPagamento>("ac_pcad_formapagto");
        f->ac_imprimir->trigger();
        f->ac_visualizar->trigger();
        f->ac_imprimir->trigger();
    }
    {
        auto f = Abre<TfCadTipoPagamento>("ac_pcad_tipopagamento");
        // The position chosen here decides which record the second print shows: CREDIARIO, with
        // GERAR_A_RECEBER = 'S' from SetUp.
        ASSERT_TRUE(f->DsPrinc()->Locate("ID", 2));
        f->ac_imprimir->trigger();
        f->ac_visualizar->trigger();
        f->ac_imprimir->trigger();
    }
    // Stops the test before docs[0] to docs[3] are indexed when a report is missing.
    ASSERT_EQ(docs.size(), 4u) << Mensagens().toStdString();
    EXPECT_TRUE(docs[0].texts().contains("Listagem de Formas de Pagamentos"));
    EXPECT_TRUE(docs[0].texts().contains("30/60/90/"));
    EXPECT_TRUE(docs[1].texts().contains("Ficha de Forma de Pagamento"));
    EXPECT_TRUE(docs[1].texts().contains("CARTAO 3X"));
    EXPECT_TRUE(docs[2].texts().contains("Listagem de Tipos de Pagamentos"));
    EXPECT_TRUE(docs[3].texts().contains("Ficha de Tipo de Pagamento"));
    EXPECT_TRUE(docs[3].texts().contains("CREDIARIO"));
    EXPECT_TRUE(docs[3].texts().contains("Sim"));  // "Gerar a Receber"
    // DINHEIRO exists in the table, so finding it here would mean the record sheet printed more
    // than the current type.
    EXPECT_FALSE(docs[3].texts().contains("DINHEIRO"));
}

}  // namespace
