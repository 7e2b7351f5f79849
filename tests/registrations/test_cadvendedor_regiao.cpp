// The salespeople's regions: one region per city within a company, a change of salesperson
// carried into the cities, and deletion with the cities and the receipts rule.
#include "VendedoresFixture.h"

#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include "data/uDMClient.h"
#include "formparts/TRadioGroup.h"
#include "formparts/uParamRelDinamico.h"
#include "registrations/uCadVendedor.h"
#include "registrations/uCadVendedor_Regiao.h"
#include "shell/base/DBControls.h"

namespace {

// Checks the region form against real rows: a test seeds regions and cities, opens the form,
// triggers its actions as an operator would and then reads the tables back with SQL, so what is
// compared is what was saved and not what the screen shows. SetUp gives company 1 two regions of
// salesperson 7, of which CAPITAL has a city and INTERIOR has none, and gives company 2 one region
// of salesperson 8. Questions are answered from a queue in dialogs, so an answer has to be pushed
// before the action that raises the question.
class CadRegiao : public Vendedores {
protected:
    void SetUp() override
    {
        Vendedores::SetUp();
        Regiao(10, 1, 7, "CAPITAL");
        // The arguments are region, company, salesperson and municipality. The salesperson is
        // stored in the city row as well as in the region row, which is why a change of
        // salesperson has to reach both tables.
        Cidade(10, 1, 7, 4766);
        Regiao(11, 1, 7, "INTERIOR");
        Regiao(20, 2, 8, "FILIAL CAPITAL");
        // Campinas, 3509502, is in a region of company 2 and of no region of company 1, so a test
        // can show that the one-region rule stops at the company.
        Cidade(20, 2, 8, 3509502);
    }
    std::unique_ptr<TfCadVendedor_Regiao> AbreRegiao(int id)
    {
        auto f = Abre<TfCadVendedor_Regiao>("ac_pcad_regiaovend");
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and this
        // function has to return the form.
        EXPECT_TRUE(f->DsPrinc()->Locate("ID", id));
        f->ac_visualizar->trigger();
        return f;
    }
    // Adds the municipality to the region shown.
    void NovaCidade(TfCadVendedor_Regiao& f, const QString& nome)
    {
        // The three steps are those of the form's own city buttons, so its checks run on save. A
        // refused save leaves the new row pending, and the caller has to cancel it. The
        // municipality is picked by its displayed text, accents included.
        f.ac_cid_incluir->trigger();
        f.cbxMunicipio->setCurrentIndex(f.cbxMunicipio->findText(nome));
        f.ac_cid_salvar->trigger();
    }
    // Gives one "region/company/salesperson/municipality" text per city row, such as
    // "10/1/7/4766", read straight from the table. The argument is a whole clause that begins with
    // "where"; without it the rows of both companies come back.
    QStringList Cidades(const QString& where = QString())
    {
        QStringList r;
        // The fixed order lets a test compare whole lists: within a region the municipality number
        // decides, so 4766 comes before 3509502 whichever was inserted first.
        for (const auto& l : Rows("select ID_REGIAO, ID_EMPRESA, ID_VENDEDOR, ID_MUNICIPIO from VENDEDOR_REGIAO_MUNICIPIO " + where +
                                  " order by ID_EMPRESA, ID_REGIAO, ID_MUNICIPIO"))
            r << QStringLiteral("%1/%2/%3/%4").arg(l[0].toInt()).arg(l[1].toInt()).arg(l[2].toInt()).arg(l[3].toInt());
        return r;
    }
};

TEST_F(CadRegiao, TheFormListsTheCompanysRegionsAndTheCitiesOfTheOneShown)
{
    auto f = AbreRegiao(10);
    // Regions 10 and 11; region 20 belongs to company 2 and is left out.
    EXPECT_EQ(f->DsPrinc()->RecordCount(), 2);
    EXPECT_EQ(f->DsPrinc()->FieldByName("lookupVendedor").AsString(), "JOAO DA SILVA");
    EXPECT_EQ(f->Cidades()->RecordCount(), 1);
    EXPECT_EQ(f->Cidades()->FieldByName("lookupMunicipio").AsString(), "São Paulo");
    // Moving the region cursor has to bring the city list along: region 11 has no city, so the
    // count falls from 1 to 0.
    f->ac_nav_proximo->trigger();
    EXPECT_EQ(f->DsPrinc()->FieldByName("ID").AsInteger(), 11);
    EXPECT_EQ(f->Cidades()->RecordCount(), 0);
}

TEST_F(CadRegiao, ACityAlreadyInARegionOfTheCompanyIsRefused)
{
    auto f = AbreRegiao(11);
    // The cases depend on their order: the third puts Campinas into region 11, and that row is
    // what makes the fourth one refused. The table holds 2 city rows through the first two cases
    // and 3 from the third on.
    const struct {
        int regiao;
        const char* cidade;
        bool aceita;
    } casos[] = {
        {11, "São Paulo", false},  // in CAPITAL
        {10, "São Paulo", false},  // the same region
        {11, "Campinas", true},    // only company 2's region has it
        {10, "Campinas", false},   // now in INTERIOR
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cidade);
        ASSERT_TRUE(f->DsPrinc()->Locate("ID", c.regiao));
        f->ac_visualizar->trigger();
        // The view action may leave the form off its registration page, since the form stays open
        // from one case to the next. It is then triggered again, because the city is added from
        // that page.
        if (!f->NaPaginaCadastro()) f->ac_visualizar->trigger();
        dialogs->clear();
        // Taken from both companies, so a refusal that changed a city row anywhere would show, not
        // just one in the region at hand.
        const QStringList antes = Cidades();
        NovaCidade(*f, QString::fromUtf8(c.cidade));
        if (c.aceita) {
            EXPECT_EQ(Cidades().size(), antes.size() + 1) << Mensagens().toStdString();
        } else {
            EXPECT_EQ(Cidades(), antes) << Mensagens().toStdString();
            EXPECT_TRUE(dialogs->lastText().endsWith("A Cidade não será salva!")) << Mensagens().toStdString();
            EXPECT_TRUE(EmEdicaoDataSet(f->Cidades()));  // the city row waits
            // Drops the row still being edited, so that the next case can move to another region
            // and start a new city.
            f->ac_cid_cancelar->trigger();
        }
    }
    EXPECT_EQ(Cidades("where ID_REGIAO = 11"), QStringList({"11/1/7/3509502"}));
}

TEST_F(CadRegiao, ChangingTheSalespersonAsksAndMovesEveryCityFirst)
{
    // Inserted before the form opens, so the form lists both cities and the move has more than one
    // row to carry.
    Cidade(10, 1, 7, 3509502);
    auto f = AbreRegiao(10);
    // No: region and cities stay, the region still in edit.
    f->ac_alterar->trigger();
    f->cbxVendedor->setCurrentIndex(f->cbxVendedor->findText("PAULA REIS"));
    dialogs->answers.push_back(IDNO);
    f->ac_salvar->trigger();
    EXPECT_TRUE(dialogs->sawText("Atenção... Foi alterado o vendedor dessa região! Deseja definir as cidades para essa região e vendedor?"));
    // Still in edit with PAULA REIS chosen, which is why the second save below needs neither a new
    // edit nor a new choice.
    EXPECT_EQ(f->DsPrinc()->State(), TDataSetState::dsEdit);
    EXPECT_EQ(Value("select ID_VENDEDOR from VENDEDOR_REGIAO where ID = 10").toInt(), 7);
    EXPECT_EQ(Cidades("where ID_REGIAO = 10"), QStringList({"10/1/7/4766", "10/1/7/3509502"}));
    // Yes: the cities follow the region's new salesperson.
    dialogs->answers.push_back(IDYES);
    f->ac_salvar->trigger();
    EXPECT_EQ(Value("select ID_VENDEDOR from VENDEDOR_REGIAO where ID = 10").toInt(), 8) << Mensagens().toStdString();
    EXPECT_EQ(Cidades("where ID_REGIAO = 10"), QStringList({"10/1/8/4766", "10/1/8/3509502"}));
    EXPECT_TRUE(dialogs->sawText("Processo concluído com sucesso!"));
    // Region 20 also belongs to salesperson 8 and holds the same municipality, 3509502, so a move
    // that picked its rows by city or salesperson instead of by region would disturb it.
    EXPECT_EQ(Cidades("where ID_REGIAO = 20"), QStringList({"20/2/8/3509502"}));

    // Only the description changed: nothing is asked.
    ASSERT_TRUE(f->DsPrinc()->Locate("ID", 10));
    f->ac_alterar->trigger();
    f->edtDescricao->setText("CAPITAL SUL");
    // The question asked in the earlier rounds is still on record; without this the check for its
    // absence would find that old text.
    dialogs->clear();
    f->ac_salvar->trigger();
    EXPECT_FALSE(dialogs->sawText("Foi alterado o vendedor"));
    EXPECT_EQ(Value("select DESCRICAO from VENDEDOR_REGIAO where ID = 10").toString(), "CAPITAL SUL");
}

// A city added to the region at another station after this form listed the region's cities
// follows the region's new salesperson too: no city row keeps the old one.
TEST_F(CadRegiao, ACityAddedAtAnotherStationFollowsTheNewSalespersonToo)
{
    auto f = AbreRegiao(10);
    f->ac_alterar->trigger();
    // Written straight to the table once the region is in edit, so the form's own list holds 4766
    // alone. The move must therefore work on the table's rows and not on the listed ones.
    Cidade(10, 1, 7, 3509502);  // the other station
    f->cbxVendedor->setCurrentIndex(f->cbxVendedor->findText("PAULA REIS"));
    dialogs->answers.push_back(IDYES);
    f->ac_salvar->trigger();
    EXPECT_EQ(Value("select ID_VENDEDOR from VENDEDOR_REGIAO where ID = 10").toInt(), 8) << Mensagens().toStdString();
    EXPECT_EQ(Cidades("where ID_REGIAO = 10"), QStringList({"10/1/8/4766", "10/1/8/3509502"}));
}

TEST_F(CadRegiao, AFailureMovingTheCitiesLeavesRegionAndCitiesAsTheyWere)
{
    Exec("CREATE EXCEPTION E_TESTE_CIDADE 'cidade recusada'");
    // The trigger refuses the update of city 4766 alone, while 3509502 could still be moved. A
    // move that kept its partial work would leave "10/1/8/3509502" behind, and the check on the
    // city rows would catch it.
    Exec("CREATE TRIGGER TR_TESTE_CIDADE FOR VENDEDOR_REGIAO_MUNICIPIO BEFORE UPDATE AS BEGIN "
         "IF (NEW.ID_MUNICIPIO = 4766) THEN EXCEPTION E_TESTE_CIDADE; END");
    Cidade(10, 1, 7, 3509502);
    auto f = AbreRegiao(10);
    f->ac_alterar->trigger();
    f->cbxVendedor->setCurrentIndex(f->cbxVendedor->findText("PAULA REIS"));
    dialogs->answers.push_back(IDYES);
    f->ac_salvar->trigger();
    EXPECT_TRUE(dialogs->sawText("Ocorreu um erro ao alterar os municipios para essa região e vendedor! Erro: ")) << Mensagens().toStdString();
    // The region keeps salesperson 7 as well: region and cities change together or not at all.
    EXPECT_EQ(Value("select ID_VENDEDOR from VENDEDOR_REGIAO where ID = 10").toInt(), 7);
    EXPECT_EQ(Cidades("where ID_REGIAO = 10"), QStringList({"10/1/7/4766", "10/1/7/3509502"}));
    // The failed save leaves the change unsaved, so it is given up before the form is destroyed.
    f->ac_cancelar->trigger();
}

TEST_F(CadRegiao, TheRequiredFieldsAndANewRegionWithItsFirstCity)
{
    auto f = Abre<TfCadVendedor_Regiao>("ac_pcad_regiaovend");
    f->ac_incluir->trigger();
    EXPECT_TRUE(f->bInserindo);
    // Nothing is filled in yet, but just the salesperson is asked for: the fields are checked one
    // at a time, and the description gets its turn once the salesperson is given.
    f->ac_salvar->trigger();
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nÉ necessário informar um Vendedor(a).");
    f->cbxVendedor->setCurrentIndex(f->cbxVendedor->findText("PAULA REIS"));
    f->ac_salvar->trigger();
    EXPECT_EQ(dialogs->lastText(), "Atenção...\nÉ necessário informar um Nome para Região.");
    f->edtDescricao->setText("LITORAL");
    // A city saved while the region is being included saves the region first.
    NovaCidade(*f, "Campinas");
    // The new region's number is not known beforehand, so it is looked up by its description. If
    // no such region was saved, the next line ends the test before the number is used in a query.
    const int id = Value("select ID from VENDEDOR_REGIAO where DESCRICAO = 'LITORAL'").toInt();
    ASSERT_GT(id, 0) << Mensagens().toStdString();
    // Reads "8/1", salesperson 8 and company 1: the company comes from the session, as the test
    // never enters it.
    EXPECT_EQ(Value(QStringLiteral("select ID_VENDEDOR || '/' || ID_EMPRESA from VENDEDOR_REGIAO where ID = %1").arg(id)).toString(), "8/1");
    EXPECT_EQ(Cidades(QStringLiteral("where ID_REGIAO = %1").arg(id)), QStringList({QStringLiteral("%1/1/8/3509502").arg(id)}));
}

TEST_F(CadRegiao, DeletingARegionTakesItsCitiesUnlessItsSalespersonHasReceipts)
{
    // Gives region 11 a city, so that the first deletion can be seen to spare another region's
    // cities and the refused one to keep its own.
    Cidade(11, 1, 7, 3509502);
    auto f = AbreRegiao(10);
    dialogs->answers.push_back(IDYES);
    f->ac_excluir->trigger();
    EXPECT_EQ(Count("VENDEDOR_REGIAO where ID = 10"), 0) << Mensagens().toStdString();
    EXPECT_EQ(Cidades("where ID_REGIAO = 10"), QStringList());
    EXPECT_EQ(Cidades("where ID_REGIAO = 11"), QStringList({"11/1/7/3509502"}));
    EXPECT_EQ(Log().back().acao, "D");
    EXPECT_EQ(f->DsPrinc()->RecordCount(), 1);

    // A receipt of salesperson 7 in company 1. Region 10, of the same salesperson, could be
    // deleted above because the receipt did not exist yet.
    Cupom(1, 1, 7);
    ASSERT_TRUE(f->DsPrinc()->Locate("ID", 11));
    dialogs->clear();
    f->ac_excluir->trigger();
    EXPECT_TRUE(dialogs->lastText().endsWith("A Regão não será excluida!")) << Mensagens().toStdString();
    EXPECT_EQ(Count("VENDEDOR_REGIAO where ID = 11"), 1);
    EXPECT_EQ(Cidades("where ID_REGIAO = 11"), QStringList({"11/1/7/3509502"}));
}

TEST_F(CadRegiao, DeletingACityAsksFirst)
{
    auto f = AbreRegiao(10);
    dialogs->answers.push_back(IDNO);
    f->ac_cid_excluir->trigger();
    // The first answer is no, so the row has to survive before the second attempt, answered yes,
    // removes it.
    EXPECT_EQ(Cidades("where ID_REGIAO = 10").size(), 1);
    dialogs->answers.push_back(IDYES);
    f->ac_cid_excluir->trigger();
    EXPECT_EQ(Cidades("where ID_REGIAO = 10"), QStringList());
}

// The region form's print and the salesperson form's "Relatório Região" preview the regions of
// the row's salesperson: one region or all of them as the operator picks, never another
// salesperson's.
TEST_F(CadRegiao, BothFormsPrintTheRegionsOfTheRowsSalesperson)
{
    Cidade(11, 1, 7, 3509502);  // a region is listed with its cities
    int variante = 0;
    // Stands in for the operator in both dialogs a report opens: it picks the option in the
    // parameter dialog and confirms, then keeps the document of the preview window. The option is
    // captured by reference, so setting variante before a print is enough to change the choice.
    dialogs->onShowModal = [this, &variante](QDialog* d) {
        if (auto* v = qobject_cast<TfParamRelDinamico*>(d)) {
            v->rgTipoParam->SetItemIndex(variante);
            v->bbOK->click();
            return 1;
        }
        if (auto* p = qobject_cast<ReportPreviewWindow*>(d)) docs.push_back(p->document());
        return 1;
    };
    // The region list names its regions in RLDBNomeRegiaoSimples, the totals layout in RLDBNomeRegiao.
    auto regioes = [this](const char* campo) {
        QStringList r;
        for (const ReportItem* it : docs.back().itemsOf(campo)) r << it->text.trimmed();
        return r;
    };
    {
        auto f = AbreRegiao(10);
        variante = 1;  // every region of the salesperson
        f->ac_imprimir->trigger();
        ASSERT_EQ(docs.size(), 1u) << Mensagens().toStdString();
        EXPECT_EQ(regioes("RLDBNomeRegiaoSimples"), (QStringList{"CAPITAL", "INTERIOR"}));
    }
    auto v = Abre<TfCadVendedor>("ac_cad_vendedor");
    ASSERT_TRUE(v->DsPrinc()->Locate("ID", 7));
    v->ac_visualizar->trigger();
    v->PageControlVendedor->setCurrentIndex(TfCadVendedor::tabRegiao);
    // Lets the tab lay out its grid, since the click below is aimed at the row's position on
    // screen.
    QApplication::processEvents();
    ASSERT_EQ(v->GridRegioes->model()->rowCount(), 2);
    // The operator clicks the second region, INTERIOR.
    const QModelIndex segunda = v->GridRegioes->model()->index(1, 0);
    // A real mouse click, because moving the dataset directly would not show that the grid's
    // selection drives the dataset the report reads. The next line confirms that it stands on
    // region 11.
    QTest::mouseClick(v->GridRegioes->viewport(), Qt::LeftButton, {}, v->GridRegioes->visualRect(segunda).center());
    ASSERT_EQ(DMClient2->cdsVendedor_Regiao->FieldByName("ID").AsInteger(), 11);
    variante = 0;  // the selected region alone
    v->btnRelRegiao->click();
    ASSERT_EQ(docs.size(), 2u) << Mensagens().toStdString();
    // The row alone is printed: CAPITAL, of the same salesperson, is absent.
    EXPECT_EQ(regioes("RLDBNomeRegiao"), QStringList{"INTERIOR"});
}

}  // namespace
