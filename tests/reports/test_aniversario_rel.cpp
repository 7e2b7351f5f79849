// The birthday report form over clients seeded here: a client born on 29 February, one the day
// before, an inactive one and one of another company born on 29 February too; and a month of
// 25 clients for the label sheets.
#include <QCheckBox>
#include <QPushButton>
#include <QSpinBox>

#include "ReportsFixture.h"
#include "data/ConfiguracoesGerais.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "formparts/TRadioGroup.h"
#include "reports/uParamRelAniversariantes.h"
#include "reports/uRelEtiquetasEnderecoCliente.h"

namespace {

// Each test gets the four seeded clients and an open form on a fixed day. It drives the form
// through its own widgets with Visualiza and then reads the captured document by control name, so
// the whole path from spin boxes to printed text is exercised.
class AniversarioRel : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        // A failed ASSERT in the base SetUp only leaves that function, so without this check the
        // seeding would go on over a base that is not ready.
        if (HasFatalFailure()) return;
        // Fixed before the form exists, because the show reads today's month and day, and the
        // expected ages are counted up to this date.
        Clock::SetFixed(QDateTime(QDate(2026, 3, 31), QTime(9, 30)));
        Exec("update or insert into EMPRESA (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO) values (2, 'OUTRA', 'OUTRA LTDA', 3550308) "
             "matching (ID)");
        Nascido(30, "FEVEREIRO", "2000-02-29");
        Nascido(31, "VESPERA", "2000-02-28");
        Nascido(32, "INATIVO", "2004-02-29");
        // Nascido does not touch ATIVO, so the inactive client needs its own update.
        Exec("update CLIENTE set ATIVO = 'N' where ID = 32");
        Nascido(34, "OUTRA EMPRESA", "1996-02-29", 2);
        f = std::make_unique<TfParamRelAniversariantes>();
        f->EsperaVelarimMs = 0;
        f->show();
        CapturaPreview();
    }
    void TearDown() override
    {
        // The form goes while the base fixture is still up. Left to the member's destructor, it
        // would go only after ReportsTest::TearDown had run.
        f.reset();
        // The hook outlives the test, and the lambda a test puts in it holds a reference to one of
        // that test's locals.
        GradeExportacaoOffice() = nullptr;
        Clock::SetFixed(QDateTime());
        ReportsTest::TearDown();
    }
    // Inserts the client, then fills what the reports print. The id is repeated in the number,
    // spouse and phone, so a printed value tells whose it is: id 30 gives 'CONJUGE 30' and '(11)
    // 3333-30'. A null date is stored as NULL.
    void Nascido(int id, const char* nome, const char* data, int empresa = 1)
    {
        Cliente(id, QString::fromLatin1(nome), 3550308, 1, empresa);
        // The two-string arg fills %1 and %2 in one pass. The id then takes every %3 and the
        // company %4, so the order of the calls matters.
        Exec(QStringLiteral("update CLIENTE set DTNASCIMENTO = %1, ENDERECO = 'RUA %2', ENDERECONUM = '%3', BAIRRO = 'CENTRO', UF = 'SP', "
                            "CEP = '01001-000', CONJUGE = 'CONJUGE %3', FONE1 = '(11) 3333-%3' where ID = %3 and ID_EMPRESA = %4")
                 .arg(data ? QStringLiteral("'%1'").arg(QLatin1String(data)) : QStringLiteral("NULL"), QString::fromLatin1(nome))
                 .arg(id).arg(empresa));
    }
    // Returns the new document only when the click produced exactly one preview. Null means that
    // the form refused, and the dialog texts then say why.
    const ReportDocument* Visualiza(int mes, int de, int ate, int tipo = TfParamRelAniversariantes::kListagem)
    {
        f->sEdtMes->setValue(mes);
        f->sEdtDiaInicio->setValue(de);
        f->sEdtDiaFim->setValue(ate);
        f->rgTipoRelatorio->SetItemIndex(tipo);
        const int antes = previewCount;
        f->bbVisualizar->click();
        return previewCount == antes + 1 ? &previews.back() : nullptr;
    }
    std::unique_ptr<TfParamRelAniversariantes> f;
};

TEST_F(AniversarioRel, TheLeapDayClientTheAgeOnTheFixedClockAndTheActiveAndCompanyChoices)
{
    // The show takes today's month and day.
    EXPECT_EQ(f->sEdtMes->value(), 3);
    EXPECT_EQ(f->LMes->text(), QStringLiteral("Março"));
    EXPECT_EQ(f->sEdtDiaInicio->value(), 31);

    // Days 29 to 31 leave VESPERA out, and the active-only choice the form opens with leaves
    // INATIVO out. The client of company 2 is listed, since the company box is not checked yet.
    const ReportDocument* doc = Visualiza(2, 29, 31);
    ASSERT_TRUE(doc) << dialogs->texts().join(" | ").toStdString();
    EXPECT_EQ(f->LMes->text(), QStringLiteral("Fevereiro"));
    EXPECT_EQ(TextsOf(*doc, "RLTitulo"), QStringList{"Listagem Aniversáriante - Cliente"});
    EXPECT_EQ(TextsOf(*doc, "RLPeriodo"),
              QStringList{" Referênte ao Mês :02-Fevereiro ... Período de dias : 29 à 31  Parâmetros : ( Clientes Ativos "});
    EXPECT_EQ(TextsOf(*doc, "RLDBNOME"), (QStringList{"FEVEREIRO", "OUTRA EMPRESA"}));
    // On 31/03/2026 both birthdays of the year have passed: 2026 - 2000 = 26 and 2026 - 1996 = 30.
    EXPECT_EQ(TextsOf(*doc, "RLDBxIdade"), (QStringList{"26", "30"}));
    EXPECT_EQ(TextsOf(*doc, "RLDBDTNASCIMENTO").value(0), QStringLiteral("29/02/2000"));
    EXPECT_EQ(TextsOf(*doc, "rlQuantidade"), QStringList{"Quantidade de registros :  2"});
    EXPECT_FALSE(dialogs->sawText("Erro SQL"));

    f->cBoxAtivo->setChecked(false);
    // Order 1 follows the id. The third listing below shows it, with 30, 31, 32 as FEVEREIRO,
    // VESPERA, INATIVO, which is neither by name nor by day.
    f->rgOrdem->SetItemIndex(1);
    doc = Visualiza(2, 29, 31);
    ASSERT_TRUE(doc);
    EXPECT_EQ(TextsOf(*doc, "RLDBNOME"), (QStringList{"FEVEREIRO", "INATIVO", "OUTRA EMPRESA"}));
    EXPECT_TRUE(TextsOf(*doc, "RLPeriodo").value(0).endsWith("  Parâmetros : ( Clientes em Geral "));

    f->cBoxClienteEmpresa->setChecked(true);
    doc = Visualiza(2, 28, 29);
    ASSERT_TRUE(doc);
    EXPECT_EQ(TextsOf(*doc, "RLDBNOME"), (QStringList{"FEVEREIRO", "VESPERA", "INATIVO"}));

    // An empty month: an empty report, no message.
    const int mensagens = int(dialogs->texts().size());
    doc = Visualiza(7, 1, 31);
    ASSERT_TRUE(doc);
    EXPECT_TRUE(TextsOf(*doc, "RLDBNOME").isEmpty());
    EXPECT_EQ(dialogs->texts().mid(mensagens), QStringList{"Korva - Pré-Visualizar Documento"});
}

// March on 31/03/2026, by the birthday: born 01/03/1990 (36), 15/03/2010 (16) and 31/03/2000,
// whose birthday is today (26, not 25); the birth year does not order them.
TEST_F(AniversarioRel, TheMonthListsByDayWithTheAgeOnTodaysBirthday)
{
    // Entered with the last day of the month first, so that a list in id order would start with
    // HOJE and fail.
    Nascido(40, "HOJE", "2000-03-31");
    Nascido(41, "PRIMEIRO", "1990-03-01");
    Nascido(42, "MEIO", "2010-03-15");
    const ReportDocument* doc = Visualiza(3, 1, 31);
    ASSERT_TRUE(doc) << dialogs->texts().join(" | ").toStdString();
    EXPECT_EQ(TextsOf(*doc, "RLDBNOME"), (QStringList{"PRIMEIRO", "MEIO", "HOJE"}));
    EXPECT_EQ(TextsOf(*doc, "RLDBxIdade"), (QStringList{"36", "16", "26"}));
}

TEST_F(AniversarioRel, AnInvertedDayRangeStopsBeforeAnyQuery)
{
    EXPECT_FALSE(Visualiza(2, 20, 10));
    EXPECT_TRUE(dialogs->sawText("Atenção... o dia inicio deve ser menor ou igual ao dia final."));
    // The dataset is still closed, so the range was refused before anything was opened. The wait
    // counters must match on this early exit too.
    EXPECT_FALSE(RelClient().cdsAniversarioCliente->Active());
    EXPECT_EQ(esperaIniciada, esperaTerminada);

    TClientDataSet* visto = nullptr;
    GradeExportacaoOffice() = [&](QWidget*, TClientDataSet* ds) { visto = ds; };
    // The range is still 20 to 10 here, and the export button has to refuse it as the preview
    // does, without reaching the hook.
    f->bbGradeExportacao->click();
    EXPECT_EQ(visto, nullptr);
    f->sEdtDiaInicio->setValue(1);
    f->sEdtDiaFim->setValue(31);
    f->bbGradeExportacao->click();
    ASSERT_EQ(visto, RelClient().cdsAniversarioCliente);
    // The month is still February from the call above: FEVEREIRO, VESPERA and OUTRA EMPRESA.
    // INATIVO stays out by the active choice.
    EXPECT_EQ(visto->RecordCount(), 3);
}

TEST_F(AniversarioRel, TwentyFiveClientsFillTwoPagesOfTwentyLabelsEachAtItsColumn)
{
    // The day is padded to two digits, from 1980-05-01 to 1980-05-25. The temporary byte array
    // lives until the call ends, so the pointer passed to Nascido holds.
    for (int i = 0; i < 25; ++i) Nascido(100 + i, "ETIQUETA", QStringLiteral("1980-05-%1").arg(i + 1, 2, 10, QLatin1Char('0')).toLatin1());
    f->rgOrdem->SetItemIndex(1);
    const ReportDocument* doc = Visualiza(5, 1, 31, TfParamRelAniversariantes::kEtiquetas2Colunas);
    ASSERT_TRUE(doc) << dialogs->texts().join(" | ").toStdString();
    ASSERT_EQ(doc->pages.size(), 2u);
    // Pixels per millimetre at 96 to the inch, about 3.78.
    const qreal mm = 96.0 / 25.4;
    const qreal largura = TfRelEtiquetasEnderecoCliente::LarguraColuna(2) + TfRelEtiquetasEnderecoCliente::EspacoColunas();
    int n = 0;
    for (size_t p = 0; p < doc->pages.size(); ++p) {
        EXPECT_NEAR(doc->pages[p].size.width(), 816, 0.5);
        for (const ReportItem* it : doc->pages[p].itemsOf("RLDBNOME")) {
            // Labels run across and then down. For n = 23 the page is 1 and the place on it 3, so
            // column 1 and row 1, one step of 97 pixels below the first row.
            const int naPagina = n % 20;
            EXPECT_EQ(int(p), n / 20) << n;
            EXPECT_NEAR(it->rect.left(), 6 * mm + (naPagina % 2) * largura + 4, 0.6) << n;
            EXPECT_NEAR(it->rect.top(), 11 * mm + (naPagina / 2) * 97 + 4, 0.6) << n;
            ++n;
        }
    }
    // Without this count the loop above would pass on a document with labels missing, or with
    // none.
    EXPECT_EQ(n, 25);
    EXPECT_EQ(TextsOf(*doc, "rlNascido").size(), 25);
    EXPECT_EQ(TextsOf(*doc, "rlNascido").value(0), QStringLiteral("Nascido(a) em :"));
    EXPECT_EQ(TextsOf(*doc, "RLDBDIA").value(24), QStringLiteral("25"));
    EXPECT_EQ(TextsOf(*doc, "RLDBMES").value(0), QStringLiteral("5"));
    EXPECT_EQ(TextsOf(*doc, "RLDBCONJUGE").value(0), QStringLiteral("CONJUGE 100"));

    doc = Visualiza(5, 1, 31, TfParamRelAniversariantes::kEtiquetas3Colunas);
    ASSERT_TRUE(doc);
    ASSERT_EQ(doc->pages.size(), 1u);
    // The three-column sheet has control names of its own, ending in 3. All 25 labels fit one page
    // in nine rows, so item 2 closes the first row and item 3 opens the second.
    const auto itens = doc->pages[0].itemsOf("RLDBNOME3");
    ASSERT_EQ(itens.size(), 25u);
    const qreal largura3 = TfRelEtiquetasEnderecoCliente::LarguraColuna(3) + TfRelEtiquetasEnderecoCliente::EspacoColunas();
    EXPECT_NEAR(itens[2]->rect.left(), 6 * mm + 2 * largura3 + 4, 0.6);
    EXPECT_NEAR(itens[3]->rect.top(), 11 * mm + 97 + 4, 0.6);
}

TEST_F(AniversarioRel, TheDynamicRoutineTakesOnlyTheOfferedRegistersAndTheReceiptLabel)
{
    TDMRelClient& m = RelClient();
    // A register that is not offered and a name with more SQL behind it both return false, and no
    // SQL error text appears.
    EXPECT_FALSE(m.SelecionaAniversariantesDinamico(2, 1, SqlFragment(), "USUARIO", 31));
    EXPECT_FALSE(m.SelecionaAniversariantesDinamico(2, 1, SqlFragment(), "CLIENTE C; delete from CLIENTE", 31));
    EXPECT_FALSE(dialogs->sawText("Erro SQL"));
    EXPECT_TRUE(m.SelecionaAniversariantesDinamico(2, 29, SqlFragment(" Order by C.ID "), "cliente", 29));
    // The name is taken in lower case too. With no status or company condition, 29 February finds
    // 30, 32 and 34, and the first by id is the one aged 26.
    EXPECT_EQ(m.cdsAniversarioDinamico->RecordCount(), 3);
    EXPECT_EQ(m.cdsAniversarioDinamico->FieldByName("xIdade").AsInteger(), 26);

    // The direct-mail list of every client, no date condition.
    ASSERT_TRUE(m.SelecionaClientes_MalaDireta(SqlFragment(" and C.ID_EMPRESA = ? Order by C.ID ", {1})));
    // Clients 30, 31 and 32 of company 1, the inactive one included. The rows land in the same
    // dataset the birthday form uses.
    EXPECT_EQ(m.cdsAniversarioCliente->RecordCount(), 3);
    EXPECT_EQ(m.cdsAniversarioCliente->FieldByName("CONJUGE").AsString(), QStringLiteral("CONJUGE 30"));

    ASSERT_TRUE(m.SelecionaClienteEtiqueta(30));
    // A reference to the data module's own dataset, so after the second selection below it shows
    // the new row without being taken again.
    TClientDataSet& e = *m.cdsRelEtiquetaNFCupom;
    EXPECT_EQ(e.FieldByName("NOME_CLIENTE").AsString(), QStringLiteral("FEVEREIRO"));
    EXPECT_EQ(e.FieldByName("ENDERECO").AsString(), QStringLiteral("RUA FEVEREIRO,30"));
    EXPECT_EQ(e.FieldByName("NOME").AsString(), QStringLiteral("São Paulo/SP"));
    EXPECT_EQ(e.FieldByName("FONE").AsString(), QStringLiteral("Tel: (11) 3333-30"));
    // Another company's client is not the current company's.
    EXPECT_FALSE(m.SelecionaClienteEtiqueta(34));
    // With the company names shown in the reports, the label takes the client's.
    Exec("update CLIENTE set RAZAO = 'FEVEREIRO FESTAS LTDA' where ID = 30 and ID_EMPRESA = 1");
    Exec("update CONFIGURACOES_GERAIS set CONTA_RECEBER_VER_RAZAO = 'S' where ID_EMPRESA = 1");
    // The update changes only the table. The settings are loaded again so that the next label is
    // built with the new choice.
    ConfigGerais::Carrega(1);
    ASSERT_TRUE(m.SelecionaClienteEtiqueta(30));
    EXPECT_EQ(e.FieldByName("NOME_CLIENTE").AsString(), QStringLiteral("FEVEREIRO FESTAS LTDA"));
}

}  // namespace
