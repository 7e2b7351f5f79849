// The halls, themes, event types, menu units and extra menu items: their checks, the hall's
// registration date and state, the hall's booking history, and the prints of the list and of
// the shown record; themes, types and extra items are those of the current company.
#include <QTest>
#include "tests/events/EventosFormsFixture.h"

#include <QComboBox>
#include <QDateEdit>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include "events/uCadastrosEventos.h"
#include "formparts/CadastroControles.h"
#include "shell/base/DBControls.h"

namespace {

// Fixture shared by the tests below. It adds only a column reader to EventosForms, whose helpers
// open the forms, create bookings and orders, query the database and collect dialogs and printed
// documents.
class CadastrosEventos : public EventosForms {
protected:
    // Walks the dataset from first to last and returns one column as text, in dataset order, so a
    // comparison with a list checks the sorting as well as the content. The walk leaves the cursor
    // at the end: a test that needs a given record must call Locate afterwards.
    QStringList Lista(TClientDataSet* ds, const QString& campo)
    {
        QStringList l;
        for (ds->First(); !ds->Eof(); ds->Next()) l << ds->FieldByName(campo).AsString();
        return l;
    }
};

TEST_F(CadastrosEventos, SavingAHallAgainKeepsItsRegistrationDate)
{
    // Edits hall 2, which already has a registration date, then adds a hall in the same form, so
    // both save paths are checked against one another.
    auto f = Abre<TfCadLocalSalaoEvento>("ac_cad_localsalaoevento");
    ASSERT_TRUE(f->DsPrinc()->Locate("ID", 2));
    f->ac_alterar->trigger();
    f->DBEditNome->setText("SALAO 2 REFORMADO");
    f->ac_salvar->trigger();
    // Reads the row back from the table rather than from the form's dataset, so the check covers
    // what was really stored.
    const auto r = Rows("select DESCRICAO_LOCAL, DTCADASTRO, DATA_ALT from EVENTOS_LOCAL_SALAO where ID = 2");
    ASSERT_EQ(r.size(), 1u);
    EXPECT_EQ(r[0][0].toString(), "SALAO 2 REFORMADO");
    // The registration date keeps its old value, while DATA_ALT on the next line moves to the
    // current day. A save that stamped both columns would fail here.
    EXPECT_EQ(r[0][1].toDate(), QDate(2025, 1, 10));
    EXPECT_EQ(r[0][2].toDateTime().date(), Clock::Today());

    // A new hall gets today's date.
    f->ac_incluir->trigger();
    f->DBEditNome->setText("ESPACO NOVO");
    // findText gives -1 when the name is absent, which would leave the combo without a selection,
    // and the municipality is required for the save to go through.
    f->dblIDMunicipio->setCurrentIndex(f->dblIDMunicipio->findText("Campinas"));
    f->ac_salvar->trigger();
    EXPECT_EQ(Value("select DTCADASTRO from EVENTOS_LOCAL_SALAO where DESCRICAO_LOCAL = 'ESPACO NOVO'").toDate(), Clock::Today());
}

TEST_F(CadastrosEventos, AHallNeedsNameAndMunicipalityAndAnInvalidStateOnlyWarns)
{
    // Registers a municipality whose state, ZZ, doesn't exist. MATCHING (ID) turns the insert into
    // an update when row 99991 is already there, so the statement can be repeated.
    Exec("UPDATE OR INSERT INTO MUNICIPIO (ID, NOME, NOMEACENTUADO, UF, CD_PREVIDENCIA) VALUES (99991, 'ILHA', 'Ilha Distante', 'ZZ', 99991) MATCHING (ID)");
    auto f = Abre<TfCadLocalSalaoEvento>("ac_cad_localsalaoevento");
    f->ac_incluir->trigger();
    // A hall still being inserted has no bookings to show, so its history tab stays hidden until
    // the first save; the last check of this test sees it return.
    EXPECT_FALSE(f->PaginaExtra->isTabVisible(f->PaginaExtra->indexOf(f->tshHistorio)));
    f->ac_salvar->trigger();
    // The checks run one at a time, name before municipality: with both empty only the name is
    // asked for, and the municipality comes up once the name is filled in.
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nÉ necessário informar o Local / Salão.");
    f->DBEditNome->setText("CHACARA");
    f->ac_salvar->trigger();
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nÉ necessário informar o Municipio.");
    // Emptied here so that the next text can only come from choosing the municipality, before any
    // save is tried.
    dialogs->clear();
    // The combo lists the accented name, hence the search for Ilha Distante and not ILHA. Choosing
    // it also fills the state field, and that is what raises the warning.
    f->dblIDMunicipio->setCurrentIndex(f->dblIDMunicipio->findText("Ilha Distante"));
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nO UF digitado é inválido.");
    EXPECT_EQ(f->DBEditUF->text(), "ZZ");
    f->ac_salvar->trigger();
    // The warning doesn't block: the hall is stored with ZZ as its state.
    EXPECT_EQ(Value("select UF from EVENTOS_LOCAL_SALAO where DESCRICAO_LOCAL = 'CHACARA'").toString(), "ZZ");
    EXPECT_TRUE(f->PaginaExtra->isTabVisible(f->PaginaExtra->indexOf(f->tshHistorio)));
}

TEST_F(CadastrosEventos, TheHallHistoryListsItsBookingsOfThePeriodNewestFirst)
{
    const QDate hoje = Clock::Today();
    // Bookings 1 and 2 are for hall 1 within the period, 3 falls on the same day as 2 but in hall
    // 2, and 4 is for hall 1 but 40 days ahead, past the end date set below.
    Agenda(1, hoje.addDays(2), 1);
    Agenda(2, hoje.addDays(5), 1);
    Agenda(3, hoje.addDays(5), 2);
    Agenda(4, hoje.addDays(40), 1);
    auto f = Abre<TfCadLocalSalaoEvento>("ac_cad_localsalaoevento");
    ASSERT_TRUE(f->DsPrinc()->Locate("ID", 1));
    f->ac_visualizar->trigger();
    f->dtpFim_Agenda->setDate(hoje.addDays(10));
    // Opening the history tab is enough to load the bookings; the filter button is first clicked
    // further down. The end date must therefore be set before this line.
    f->PaginaExtra->setCurrentWidget(f->tshHistorio);
    // On the history tab the form hides the actions for adding and printing a hall.
    EXPECT_FALSE(f->ac_incluir->isVisible());
    EXPECT_FALSE(f->ac_imprimir->isVisible());
    TClientDataSet* r = ev->cdsConsulta_Agendamento_Resumo;
    // Booking 2 (day +5) comes before booking 1 (day +2). Booking 3 drops out by hall and booking
    // 4 by date, since the period ends on day +10.
    EXPECT_EQ(Lista(r, "ID_AGENDA"), QStringList({"2", "1"}));
    // A start after the end finds nothing.
    f->dtpInicio_Agenda->setDate(hoje.addDays(11));
    dialogs->clear();
    f->sbFiltrar->click();
    EXPECT_EQ(r->RecordCount(), 0);
    EXPECT_EQ(dialogs->lastText(), "Nenhum registro foi localizado.");
}

TEST_F(CadastrosEventos, AThemePrintedFromTheRegisterPageGivesOneLine)
{
    auto f = Abre<TfCadTemaEvento>("ac_tema_evento");
    EXPECT_EQ(Lista(f->DsPrinc(), "DESCRICAO"), QStringList({"PIRATAS", "PRINCESAS"}));
    // Has to come before the first print, because the documents checked below are the ones
    // captured from here on.
    CapturaRelatorios();
    f->ac_imprimir->trigger();  // the query page: every theme of the company
    // Listing the descriptions moved the cursor, so theme 2 is located again before it is shown.
    ASSERT_TRUE(f->DsPrinc()->Locate("ID", 2));
    f->ac_visualizar->trigger();
    // The same print action now runs from the register page, so it prints only the record shown.
    f->ac_imprimir->trigger();
    // Stops the test before docs[0] and docs[1] are read if either print produced nothing.
    ASSERT_EQ(docs.size(), 2u);
    const QStringList lista = docs[0].texts(), ficha = docs[1].texts();
    EXPECT_TRUE(lista.contains("Listagem de Temas de Eventos"));
    EXPECT_TRUE(lista.contains("PIRATAS") && lista.contains("PRINCESAS"));
    EXPECT_FALSE(lista.contains("TEMA DA FILIAL"));
    EXPECT_TRUE(lista.contains("Quantidade de registros : 2"));
    EXPECT_TRUE(ficha.contains("PRINCESAS"));
    EXPECT_FALSE(ficha.contains("PIRATAS"));
    // The footer counts the printed lines: 1 here against 2 in the list, so the single-record
    // print narrows the total too.
    EXPECT_TRUE(ficha.contains("Quantidade de registros : 1")) << ficha.join('|').toStdString();
    // The list is whole again, on the same theme.
    EXPECT_EQ(f->DsPrinc()->RecordCount(), 2);
    EXPECT_EQ(f->DsPrinc()->FieldByName("ID").AsInteger(), 2);
}

TEST_F(CadastrosEventos, AHallThemeEventTypeOrMenuItemInUseIsNotDeleted)
{
    const QDate dia(2026, 6, 6);
    Agenda(60, dia, 2);  // hall 2, event type 1
    Pedido(61, dia);     // theme 1
    // Tries to delete one record and returns the messages raised by that attempt alone. Clearing
    // first keeps a refusal from an earlier form from satisfying the next check.
    const auto exclui = [this](TfFormBase& f, int id) {
        dialogs->clear();
        // EXPECT and not ASSERT, because ASSERT returns without a value and can't be used in a
        // lambda that returns the messages.
        EXPECT_TRUE(f.DsPrinc()->Locate("ID", id));
        f.ac_excluir->trigger();
        return Mensagens();
    };
    {
        auto f = Abre<TfCadLocalSalaoEvento>("ac_cad_localsalaoevento");
        EXPECT_TRUE(exclui(*f, 2).contains("Atenção...\nEste registro é usado em agendamentos e não pode ser excluído."));
        // The message alone isn't proof: the row must still be in the table after the refusal.
        EXPECT_EQ(Value("select count(*) from EVENTOS_LOCAL_SALAO where ID = 2").toInt(), 1);
    }
    {
        auto f = Abre<TfCadTipoEvento>("ac_pcadTipoEvento");
        EXPECT_TRUE(exclui(*f, 1).contains("Atenção...\nEste registro é usado em agendamentos e não pode ser excluído."));
        EXPECT_EQ(Value("select count(*) from EVENTOS_TIPO_EVENTO where ID = 1").toInt(), 1);
    }
    {
        // An extra menu item an order holds, and its unit.
        Exec("INSERT INTO BUFFET_INF_UNIDADE (ID, UNIDADE_MEDIDA) VALUES (1, 'PORCAO')");
        Exec("INSERT INTO BUFFET_INF_CARDAPIO (ID, ID_EMPRESA, ID_UNIDADE, DESCRICAO, VALOR) VALUES (1, 1, 1, 'MINI PIZZA', 12.5)");
        Exec("INSERT INTO BUFFET_INF_PED_CARD_ADIC (ID_PEDIDO, ID_EMPRESA, ID_CARDAPIO, QUANTIDADE, VALOR, CORTESIA) "
             "VALUES (61, 1, 1, 2, 12.5, 'N')");
        auto c = Abre<TfCadBuffet_inf_cadapio_adic>("ac_pcad_cardadicbuffet");
        EXPECT_TRUE(exclui(*c, 1).contains("Atenção...\nEste registro é usado em pedidos e não pode ser excluído."));
        EXPECT_EQ(Value("select count(*) from BUFFET_INF_CARDAPIO where ID = 1").toInt(), 1);
        // The item form is closed before the units are opened. The unit is in use only because
        // item 1 points to it, so this check also relies on the item having survived the refusal
        // above.
        c.reset();
        auto u = Abre<TfCadBuffet_Inf_UnidadeCardapio>("ac_pcad_buffetinf_unidade");
        EXPECT_TRUE(exclui(*u, 1).contains("Atenção...\nEste registro é usado em itens do cardápio adicional e não pode ser excluído."));
        EXPECT_EQ(Value("select count(*) from BUFFET_INF_UNIDADE where ID = 1").toInt(), 1);
    }
    auto f = Abre<TfCadTemaEvento>("ac_tema_evento");
    EXPECT_TRUE(exclui(*f, 1).contains("Atenção...\nEste registro é usado em pedidos e não pode ser excluído."));
    EXPECT_EQ(Value("select count(*) from EVENTOS_TEMA where ID = 1").toInt(), 1);
    // One nobody uses goes.
    const QString t = exclui(*f, 2);
    EXPECT_EQ(Value("select count(*) from EVENTOS_TEMA where ID = 2").toInt(), 0) << t.toStdString();
}

// An older event sale still names its hall, theme and event type: none of them is deleted
// from under it.
TEST_F(CadastrosEventos, AHallThemeOrEventTypeOfAnOlderEventSaleIsNotDeleted)
{
    // Sale 40 names theme 2, hall 3 and event type 2. Its ID_AGENDAMENTO is 0, so it is the sale
    // itself and not a booking that must hold them.
    Exec("INSERT INTO EVENTOS_VENDAS (ID, ID_EMPRESA, ID_TEMA, ID_CLIENTE, ID_LOCAL_SALAO, ID_TIPO_EVENTO, ID_PACOTES, ID_AGENDAMENTO, "
         "ID_USUARIO, ID_ICMS, ID_CFOP, DATA_EVENTO, DATA, HORA, QTD_CONVIDADO_ADULTO, QTD_CONVIDADO_CRIANCA, QTD_PESSOAS_ADICIONAL, "
         "CUSTO_GARCAO, STATUS_VENDA, TOTALBRUTO, TOTALLIQUIDO, VALIDADO, CUSTO_DO_PACOTE, COMISSAO, ID_VENDEDOR) VALUES (40, 1, 2, 3, 3, 2, 0, "
         "0, 5, 0, '5102', '2025-06-06', '2025-06-01', '10:00:00', 10, 5, 0, 0, 'A', 900, 900, 'S', 'N', 10, 1)");
    const auto exclui = [this](TfFormBase& f, int id) {
        dialogs->clear();
        EXPECT_TRUE(f.DsPrinc()->Locate("ID", id));
        f.ac_excluir->trigger();
        return Mensagens();
    };
    // The text names event sales, unlike the bookings and orders of the previous test, so it also
    // tells which use caused the refusal.
    const QString usado = QStringLiteral("Atenção...\nEste registro é usado em vendas de eventos e não pode ser excluído.");
    {
        auto f = Abre<TfCadLocalSalaoEvento>("ac_cad_localsalaoevento");
        EXPECT_TRUE(exclui(*f, 3).contains(usado));
        EXPECT_EQ(Value("select count(*) from EVENTOS_LOCAL_SALAO where ID = 3").toInt(), 1);
    }
    {
        auto f = Abre<TfCadTipoEvento>("ac_pcadTipoEvento");
        EXPECT_TRUE(exclui(*f, 2).contains(usado));
        EXPECT_EQ(Value("select count(*) from EVENTOS_TIPO_EVENTO where ID = 2").toInt(), 1);
    }
    auto f = Abre<TfCadTemaEvento>("ac_tema_evento");
    EXPECT_TRUE(exclui(*f, 2).contains(usado));
    EXPECT_EQ(Value("select count(*) from EVENTOS_TEMA where ID = 2").toInt(), 1);
}

TEST_F(CadastrosEventos, ThemesAndEventTypesNeedTheirDescriptionAndBelongToTheCompany)
{
    auto t = Abre<TfCadTipoEvento>("ac_pcadTipoEvento");
    EXPECT_EQ(Lista(t->DsPrinc(), "DESCRICAO"), QStringList({"ANIVERSARIO", "CASAMENTO"}));
    t->ac_incluir->trigger();
    t->ac_salvar->trigger();
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nÉ necessário informar o Tipo de Evento.");
    t->DBEditDescricao->setText("BATIZADO");
    t->ac_salvar->trigger();
    // The company is never typed in: the form fills ID_EMPRESA with the current one, 1.
    EXPECT_EQ(Value("select ID_EMPRESA from EVENTOS_TIPO_EVENTO where DESCRICAO = 'BATIZADO'").toInt(), 1) << Mensagens().toStdString();
    t.reset();
    auto m = Abre<TfCadTemaEvento>("ac_tema_evento");
    m->ac_incluir->trigger();
    m->ac_salvar->trigger();
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nÉ necessário informar o Tema.");
}

TEST_F(CadastrosEventos, AnotherCompanysExtraMenuItemsAreNeitherListedNorPrinted)
{
    Exec("INSERT INTO BUFFET_INF_UNIDADE (ID, UNIDADE_MEDIDA) VALUES (1, 'PORCAO')");
    Exec("INSERT INTO BUFFET_INF_CARDAPIO (ID, ID_EMPRESA, ID_UNIDADE, DESCRICAO, VALOR) VALUES (1, 1, 1, 'MINI PIZZA', 12.5)");
    // Same unit as the first item but company 2, so only the company can keep it out of the list
    // and the print.
    Exec("INSERT INTO BUFFET_INF_CARDAPIO (ID, ID_EMPRESA, ID_UNIDADE, DESCRICAO, VALOR) VALUES (2, 2, 1, 'ESFIHA DA FILIAL', 9)");
    auto f = Abre<TfCadBuffet_inf_cadapio_adic>("ac_pcad_cardadicbuffet");
    EXPECT_EQ(Lista(f->DsPrinc(), "DESCRICAO"), QStringList({"MINI PIZZA"}));
    CapturaRelatorios();
    f->ac_imprimir->trigger();
    ASSERT_EQ(docs.size(), 1u);
    const QStringList t = docs[0].texts();
    EXPECT_TRUE(t.contains("MINI PIZZA"));
    EXPECT_TRUE(t.contains("PORCAO"));
    // Joining the texts makes this a search for a fragment, so the other company's item would be
    // found even inside a longer text.
    EXPECT_FALSE(t.join('|').contains("FILIAL"));
    EXPECT_TRUE(t.contains("Quantidade de Itens adicionais :1")) << t.join('|').toStdString();

    // A new item: value 0 and the company; description and unit are required.
    f->ac_incluir->trigger();
    // The company is already set when the insert begins, before any save.
    EXPECT_EQ(f->DsPrinc()->FieldByName("ID_EMPRESA").AsInteger(), 1);
    f->ac_salvar->trigger();
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nA Descrição do Cardádio deve ser preenchida.");
    f->DBEditDescricao->setText("COXINHA");
    f->ac_salvar->trigger();
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nA Unidade de Medida deve ser preenchida.");
    f->DBLCBoxUnidadeMedida->setCurrentIndex(f->DBLCBoxUnidadeMedida->findText("PORCAO"));
    f->ac_salvar->trigger();
    EXPECT_EQ(Value("select ID_EMPRESA from BUFFET_INF_CARDAPIO where DESCRICAO = 'COXINHA'").toInt(), 1) << Mensagens().toStdString();
}

// An extra menu item at a negative value would take money off every order that adds it.
TEST_F(CadastrosEventos, AnExtraMenuItemAtANegativeValueIsRefused)
{
    Exec("INSERT INTO BUFFET_INF_UNIDADE (ID, UNIDADE_MEDIDA) VALUES (1, 'PORCAO')");
    auto f = Abre<TfCadBuffet_inf_cadapio_adic>("ac_pcad_cardadicbuffet");
    f->ac_incluir->trigger();
    f->DBEditDescricao->setText("COXINHA");
    f->DBLCBoxUnidadeMedida->setCurrentIndex(f->DBLCBoxUnidadeMedida->findText("PORCAO"));
    // The value is typed key by key, as a user would, with a decimal comma. Selecting everything
    // first makes the typed text replace the initial value instead of being added to it.
    f->DBEditValor->setFocus();
    f->DBEditValor->selectAll();
    QTest::keyClicks(f->DBEditValor, "-12,50");
    f->ac_salvar->trigger();
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nO Valor do Cardápio não pode ser negativo.") << Mensagens().toStdString();
    EXPECT_EQ(Value("select count(*) from BUFFET_INF_CARDAPIO where DESCRICAO = 'COXINHA'").toInt(), 0);
    // The refused save leaves the form in editing with description and unit kept, so correcting
    // the value is enough for the second save.
    f->DBEditValor->selectAll();
    QTest::keyClicks(f->DBEditValor, "12,50");
    f->ac_salvar->trigger();
    // Cast to text in the database, so the stored 12.50 is compared digit by digit, without
    // floating-point rounding.
    EXPECT_EQ(Value("select cast(VALOR as varchar(20)) from BUFFET_INF_CARDAPIO where DESCRICAO = 'COXINHA'").toString(), "12.50")
        << Mensagens().toStdString();
}

// With no menu unit registered at all the refusal says where one is made.
TEST_F(CadastrosEventos, WithoutAnyMenuUnitTheRefusalSaysWhereOneIsMade)
{
    // Empties the table so that the test doesn't depend on units registered beforehand; the longer
    // message appears only when there is none to choose.
    Exec("DELETE FROM BUFFET_INF_UNIDADE");
    auto f = Abre<TfCadBuffet_inf_cadapio_adic>("ac_pcad_cardadicbuffet");
    f->ac_incluir->trigger();
    f->DBEditDescricao->setFocus();
    QTest::keyClicks(f->DBEditDescricao, "COXINHA");
    f->ac_salvar->trigger();
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nA Unidade de Medida deve ser preenchida.\nCadastre em Pré Cadastros > Unidade Medida Cardápio.");
    EXPECT_EQ(Value("select count(*) from BUFFET_INF_CARDAPIO where DESCRICAO = 'COXINHA'").toInt(), 0);
}

TEST_F(CadastrosEventos, AMenuUnitNeedsItsName)
{
    auto f = Abre<TfCadBuffet_Inf_UnidadeCardapio>("ac_pcad_buffetinf_unidade");
    f->ac_incluir->trigger();
    f->ac_salvar->trigger();
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nA unidade de medida deve ser preenchida.");
    f->DBEditUnidade->setText("LITRO");
    f->ac_salvar->trigger();
    // A filled DATA_ALT shows that the save stamped the new unit.
    EXPECT_FALSE(Value("select DATA_ALT from BUFFET_INF_UNIDADE where UNIDADE_MEDIDA = 'LITRO'").isNull());
}

}  // namespace

namespace {

// The hall keeps its phones and CEP typed as bare digits in the form the client registration
// keeps them; a hall looked at shows an empty phone as empty, the mask only while typing.
TEST_F(CadastrosEventos, AHallKeepsItsPhonesAndCepAsTheClientRegistrationDoes)
{
    auto f = Abre<TfCadLocalSalaoEvento>("ac_cad_localsalaoevento");
    // Finds a field's edit by its object name, "edt" followed by the column name, so FONE1 gives
    // edtFONE1. A missing one is reported with its column.
    auto edit = [&](const char* campo) {
        auto* e = f->findChild<TDBEdit*>(QStringLiteral("edt") + QString::fromLatin1(campo));
        EXPECT_TRUE(e) << campo;
        return e;
    };
    f->ac_incluir->trigger();
    f->DBEditNome->setText("CHACARA");
    f->dblIDMunicipio->setCurrentIndex(f->dblIDMunicipio->findText("Campinas"));
    // While a hall is being added, an empty phone shows the mask as a hint.
    EXPECT_EQ(edit("FONE2")->placeholderText(), "(999)9999-9999");
    QTest::keyClicks(edit("FONE1"), "1133334445");
    QTest::keyClicks(edit("FAX1"), "1133334446");
    QTest::keyClicks(edit("CELULAR1"), "11987654321");
    QTest::keyClicks(edit("CEP"), "13010000");
    f->ac_salvar->trigger();
    const auto r = Rows("select FONE1, FAX1, CELULAR1, CEP from EVENTOS_LOCAL_SALAO where DESCRICAO_LOCAL = 'CHACARA'");
    ASSERT_EQ(r.size(), 1u);
    // The two-digit area code is stored with a leading zero: 1133334445 becomes (011)3333-4445.
    // The eleven digits of the mobile split 5 and 4 after the area code, giving (011)98765-4321.
    EXPECT_EQ(r[0][0].toString(), "(011)3333-4445");
    EXPECT_EQ(r[0][1].toString(), "(011)3333-4446");
    EXPECT_EQ(r[0][2].toString(), "(011)98765-4321");
    EXPECT_EQ(r[0][3].toString(), "13.010-000");
    // The hint depends on the dataset state, so the save must have ended the editing before the
    // empty phones are checked.
    ASSERT_EQ(f->DsPrinc()->State(), TDataSetState::dsBrowse);
    for (const char* vazio : {"FONE2", "CELULAR2"}) {
        EXPECT_EQ(edit(vazio)->text(), "") << vazio;
        EXPECT_EQ(edit(vazio)->placeholderText(), "") << vazio;
    }
}

// The hall's search fields and its printed list and record name its columns in words, not with
// the table's column names.
TEST_F(CadastrosEventos, TheHallsFieldsAreNamedInWords)
{
    auto f = Abre<TfCadLocalSalaoEvento>("ac_cad_localsalaoevento");
    QStringList campos;
    // Collects the captions offered for searching, to be checked together with the printed texts.
    for (int i = 0; i < f->cbxCampos->count(); ++i) campos << f->cbxCampos->itemText(i);
    EXPECT_TRUE(campos.contains(QStringLiteral("Endereço"))) << campos.join('|').toStdString();
    CapturaRelatorios();
    f->ac_imprimir->trigger();
    ASSERT_TRUE(f->DsPrinc()->Locate("ID", 2));
    f->ac_visualizar->trigger();
    f->ac_imprimir->trigger();
    ASSERT_EQ(docs.size(), 2u);
    QStringList textos = campos;
    textos << docs[0].texts() << docs[1].texts();
    // The list comparison matches whole texts and is case-sensitive, so a raw column name fails
    // only when it stands alone as a caption; Endereço doesn't match ENDERECO.
    for (const char* bruto : {"ENDERECO", "ENDERECONUM", "COMPLEMENTO", "BAIRRO", "FONE2", "FAX1", "CELULAR1", "CELULAR2", "EMAIL1",
                              "CONTATO1", "DTCADASTRO", "DATA_ALT", "ID_MUNICIPIO", "OBS1"})
        EXPECT_FALSE(textos.contains(QString::fromLatin1(bruto))) << bruto;
}

}  // namespace
