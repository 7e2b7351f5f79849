// The follow-up report forms over contacts seeded here: two clients of the current company and
// a client of another company under the same id, a supplier's contacts made in two companies,
// contacts on both sides of the period and several on one day.
#include <QComboBox>
#include <QDateTimeEdit>
#include <QLineEdit>
#include <QPushButton>

#include "ReportsFixture.h"
#include "data/uDMCRM_Client.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "reports/uParamRelAcompanhamentoCliente.h"
#include "reports/uParamRelAcompanhamentoFornecedor.h"

namespace {

// Checks the client and supplier follow-up reports from seeded contacts to printed labels and
// exported rows. SetUp fixes the clock, seeds two companies and starts catching previews; a test
// then opens a form with Abre, changes its filters and clicks through Visualiza, which hands back
// the caught document for TextsOf to read. Expected lists are in printed order, so they pin
// sorting and filtering together. Export goes round the preview: a hook receives the dataset
// itself. Forms, hook and clock outlive a test body, so TearDown puts them back.
class AcompanhamentoRel : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        // An ASSERT that fails in the base SetUp only returns from that function; without this
        // check the seeding would go on with a fixture that is not ready.
        if (HasFatalFailure()) return;
        Clock::SetFixed(QDateTime(QDate(2026, 3, 31), QTime(9, 30)));
        Exec("update or insert into CLIENTETIPO (ID, DESCRICAO) values (1, 'GERAL') matching (ID)");
        Exec("update or insert into FORNECEDORTIPO (ID, DESCRICAO) values (1, 'MATERIAL') matching (ID)");
        Exec("update or insert into CRM_CANAL_CONTATO (ID, DESCRICAO) values (1, 'TELEFONE') matching (ID)");
        Exec("update or insert into CRM_CANAL_CONTATO (ID, DESCRICAO) values (2, 'WHATSAPP') matching (ID)");
        Exec("update or insert into EMPRESA (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO) values (2, 'OUTRA', 'OUTRA LTDA', 3550308) "
             "matching (ID)");
        Vendedor(1, "CARLOS", 3550308);
        Cliente(10, "ANA", 3550308);
        Cliente(11, "BRUNO", 3509502);
        Cliente(10, "OUTRA ANA", 3550308, 1, 2);  // the same id in the other company
        // The condition on the company keeps this CPF off the other client 10, so finding it in
        // print shows that the row of company 1 was read.
        Exec("update CLIENTE set CPF = '111.222.333-44', RAZAO = 'ANA FESTAS' where ID = 10 and ID_EMPRESA = 1");
        // Contacts 1 and 2 share a day, the later hour under the lower ID, so ordering by ID and
        // ordering by hour give different lists.
        Contato("CLIENTE", 1, 10, 1, "2026-03-05", "15:00:00", 1, "Venda", "Prospecção");
        Contato("CLIENTE", 2, 10, 1, "2026-03-05", "09:00:00", 2, "Venda", "Follow up - Retorno");
        Contato("CLIENTE", 3, 10, 1, "2026-03-20", "10:00:00", 1, "Atendimento", "Suporte");
        Contato("CLIENTE", 4, 10, 1, "2026-04-02", "10:00:00", 1, "Atendimento", "Suporte");  // after the period
        Contato("CLIENTE", 5, 11, 1, "2026-03-10", "11:00:00", 2, "Atendimento", "Financeiro");
        Contato("CLIENTE", 6, 10, 2, "2026-03-11", "11:00:00", 1, "Venda", "Prospecção");  // the other company
        Fornecedor(20, "DOCES", "DOCES E CIA", 3550308);
        Contato("FORNECEDOR", 1, 20, 1, "2026-03-02", "08:00:00", 1, "Venda", "Follow up - Retorno");
        Contato("FORNECEDOR", 2, 20, 2, "2026-03-03", "08:00:00", 2, "Atendimento", "Projeto");
        CapturaPreview();
    }
    void TearDown() override
    {
        // GoogleTest calls TearDown even after a fatal failure in SetUp; reset on an empty pointer
        // does nothing, so forms never opened are no trouble here.
        cli.reset();
        forn.reset();
        // The hooks capture a test's local variables by reference; one left installed would write
        // to variables that no longer exist.
        GradeExportacaoOffice() = nullptr;
        Clock::SetFixed(QDateTime());
        ReportsTest::TearDown();
    }
    void Contato(const char* dono, int id, int quem, int empresa, const char* data, const char* hora, int canal,
                 const char* motivo, const char* tipo)
    {
        const QString d = QString::fromLatin1(dono);
        // The single arg calls fill %1 to %5 in turn, repeated marks included: CLIENTE and 3 give
        // the table CLIENTE_ACOMPANHAR, the column ID_CLIENTE and the text CONTATO 3. The last
        // four strings go in together, so a percent sign in one is not taken for a mark.
        Exec(QStringLiteral("insert into %1_ACOMPANHAR (ID, ID_%1, ID_EMPRESA, ID_USUARIO, ID_CANAL, CONTATO, DATA, HORA, MOTIVO, "
                            "MOTIVO_TIPO, TIPO_CONTATO, CONVERSA) values (%2, %3, %4, 1, %5, 'CONTATO %2', '%6', '%7', '%8', '%9', 'R', "
                            "'conversa %2')")
                 .arg(d).arg(id).arg(quem).arg(empresa).arg(canal)
                 .arg(QLatin1String(data), QLatin1String(hora), QString::fromUtf8(motivo), QString::fromUtf8(tipo)));
    }
    template <class F>
    void Abre(std::unique_ptr<F>& f)
    {
        f = std::make_unique<F>();
        f->show();
        // The dates are set after show(), so whatever showing the form puts in them is
        // overwritten.
        f->dtpInicio->setDate(QDate(2026, 3, 1));
        f->dtpFim->setDate(QDate(2026, 3, 31));
    }
    const ReportDocument* Visualiza(QPushButton* b)
    {
        const int antes = previewCount;
        b->click();
        // Null stands both for no preview and for more than one from a single click, so callers
        // assert on it before reading. The pointer refers into previews; take the new one after
        // each click.
        return previewCount == antes + 1 ? &previews.back() : nullptr;
    }

    std::unique_ptr<TfParamRelAcompanhamentoCliente> cli;
    std::unique_ptr<TfParamRelAcompanhamentoFornecedor> forn;
};

TEST_F(AcompanhamentoRel, ClientGroupsNewestDateFirstAscendingTimeAndOnlyTheCurrentCompany)
{
    Abre(cli);
    const ReportDocument* doc = Visualiza(cli->bbVisualizar);
    ASSERT_TRUE(doc) << dialogs->texts().join(" | ").toStdString();
    EXPECT_EQ(TextsOf(*doc, "rlTitulo"), QStringList{"Listagem - Hístórico de acompanhamento do Cliente."});
    EXPECT_EQ(TextsOf(*doc, "RLPeriodo"), QStringList{"Período de : 01/03/2026 à 31/03/2026"});
    EXPECT_EQ(TextsOf(*doc, "rlTextoSimples"),
              QStringList{"Filtro por Cliente Ativo = \"Nenhum\" -- Filtro por Municipio = \"Nenhum\" -- Todos Vendedores"});
    EXPECT_EQ(TextsOf(*doc, "RLDBGrupoNOME"), (QStringList{"Nome do Cliente: ANA", "Nome do Cliente: BRUNO"}));
    EXPECT_EQ(TextsOf(*doc, "RLDBGrupoCPF").value(0), QStringLiteral("CPF : 111.222.333-44"));
    // ANA's group runs 20/03, then 05/03 at 09:00 before 15:00, and BRUNO's 10/03 follows, so
    // dates descend within a client and not over the whole report. Contact 4 is after the period
    // and contact 6 belongs to company 2.
    EXPECT_EQ(TextsOf(*doc, "RLDBContatoCONTATO"), (QStringList{"CONTATO 3", "CONTATO 2", "CONTATO 1", "CONTATO 5"}));
    EXPECT_EQ(TextsOf(*doc, "RLDBContatoDATA"), (QStringList{"20/03/2026", "05/03/2026", "05/03/2026", "10/03/2026"}));
    EXPECT_EQ(TextsOf(*doc, "RLDBContatoCANALCONTATO"), (QStringList{"TELEFONE", "WHATSAPP", "TELEFONE", "WHATSAPP"}));
    EXPECT_EQ(TextsOf(*doc, "RLDBConversa").value(0), QStringLiteral("conversa 3"));
    EXPECT_EQ(TextsOf(*doc, "rlQuantidadeGrupo"),
              (QStringList{"Quantidade de conversas selecionadas : 3", "Quantidade de conversas selecionadas : 1"}));
    EXPECT_EQ(TextsOf(*doc, "rlQuantidadeTotal"), QStringList{"Total de registros selecionados : 4"});
}

TEST_F(AcompanhamentoRel, ComboTextsFilterAsValuesAndNoRowsStopsWithTheMessage)
{
    Abre(cli);
    cli->cboxMotivoTipo->setCurrentIndex(cli->cboxMotivoTipo->findText("Follow up - Retorno"));
    const ReportDocument* doc = Visualiza(cli->bbVisualizar);
    ASSERT_TRUE(doc);
    EXPECT_EQ(TextsOf(*doc, "RLDBContatoCONTATO"), QStringList{"CONTATO 2"});
    EXPECT_EQ(TextsOf(*doc, "RLDBContatoMOTIVO_TIPO"), QStringList{"Follow up - Retorno"});

    // Index 0 lifts the condition: contact 5, of type Financeiro, is found next. In the period 3
    // and 5 are Atendimento while 2 and 5 are WHATSAPP, so only both filters together leave 5
    // alone.
    cli->cboxMotivoTipo->setCurrentIndex(0);
    cli->cboxMotivoContato->setCurrentIndex(cli->cboxMotivoContato->findText("Atendimento"));
    cli->cboxCanalContato->setCurrentIndex(cli->cboxCanalContato->findText("WHATSAPP"));
    doc = Visualiza(cli->bbVisualizar);
    ASSERT_TRUE(doc);
    EXPECT_EQ(TextsOf(*doc, "RLDBContatoCONTATO"), QStringList{"CONTATO 5"});

    // A client without contacts in the period: the message and no preview.
    cli->cboxMotivoContato->setCurrentIndex(0);
    cli->cboxCanalContato->setCurrentIndex(0);
    cli->edtCodigoCliente->setText("11");
    // Client 11 has contact 5 on 10/03, inside the period, so it is index 2 of cboxAtivo that
    // leaves no rows.
    cli->cboxAtivo->setCurrentIndex(2);
    EXPECT_FALSE(Visualiza(cli->bbVisualizar));
    EXPECT_TRUE(dialogs->sawText("Atenção...\nNenhum registro a ser visualizado.")) << dialogs->texts().join(" | ").toStdString();
    EXPECT_FALSE(dialogs->sawText("Erro SQL"));
}

TEST_F(AcompanhamentoRel, SupplierReportHasNoCompanyRestrictionAndExportShowsTheDatasetPrinted)
{
    Abre(forn);
    forn->EsperaExportacaoMs = 0;
    const ReportDocument* doc = Visualiza(forn->bbVisualizar);
    ASSERT_TRUE(doc) << dialogs->texts().join(" | ").toStdString();
    EXPECT_EQ(TextsOf(*doc, "rlTitulo"), QStringList{"Listagem - Hístórico de acompanhamento do Fornecedor."});
    EXPECT_EQ(TextsOf(*doc, "RLDBGrupoNOMEFANTASIA"), QStringList{"Nome Fantasia : DOCES"});
    EXPECT_EQ(TextsOf(*doc, "RLDBContatoCONTATO"), (QStringList{"CONTATO 2", "CONTATO 1"}));
    EXPECT_EQ(TextsOf(*doc, "rlTextoSimples"), QStringList{"Filtro por Municipio = \"Nenhum\""});
    // The filter changes after a preview that listed two contacts; the single row exported below
    // shows that the export applies the filters anew instead of reusing the printed rows.
    forn->cboxMotivoTipo->setCurrentIndex(forn->cboxMotivoTipo->findText("Follow up - Retorno"));

    TClientDataSet* visto = nullptr;
    int linhas = 0;
    GradeExportacaoOffice() = [&](QWidget*, TClientDataSet* ds) {
        visto = ds;
        linhas = ds->RecordCount();
    };
    forn->bbGradeExportacao->click();
    EXPECT_EQ(visto, CRMClient()->cdsConsulta_Fornecedor_Acompanhar);
    EXPECT_EQ(linhas, 1);

    Abre(cli);
    // No preview of this form came before the click, so the export has to fill the dataset itself;
    // the 4 rows are contacts 1, 2, 3 and 5.
    cli->bbGradeExportacao->click();
    EXPECT_EQ(visto, CRMClient()->cdsConsulta_Cliente_Acompanhar);
    EXPECT_EQ(linhas, 4);
}

// Each contact once, whoever else shares an id: a salesperson of the same number in another
// company does not repeat the client's contacts, and a supplier without municipality keeps its
// contacts.
TEST_F(AcompanhamentoRel, EachContactIsListedOnceAndNoneIsHiddenByAMissingName)
{
    Vendedor(1, "OUTRO CARLOS", 3550308, 2);
    // With no municipality to match, an inner join would drop supplier 20 and both its contacts.
    Exec("update FORNECEDOR set ID_MUNICIPIO = null where ID = 20");
    Abre(cli);
    const ReportDocument* doc = Visualiza(cli->bbVisualizar);
    ASSERT_TRUE(doc) << dialogs->texts().join(" | ").toStdString();
    EXPECT_EQ(TextsOf(*doc, "RLDBContatoCONTATO"), (QStringList{"CONTATO 3", "CONTATO 2", "CONTATO 1", "CONTATO 5"}));
    EXPECT_EQ(TextsOf(*doc, "rlQuantidadeTotal"), QStringList{"Total de registros selecionados : 4"});

    Abre(forn);
    doc = Visualiza(forn->bbVisualizar);
    ASSERT_TRUE(doc) << dialogs->texts().join(" | ").toStdString();
    EXPECT_EQ(TextsOf(*doc, "RLDBContatoCONTATO"), (QStringList{"CONTATO 2", "CONTATO 1"}));
}

// The period takes in its first and last days whole, for clients and suppliers: the contacts of
// 01/03 at 07:00 and of 31/03 at 23:59 are listed, that of 28/02 at 23:59 is not.
TEST_F(AcompanhamentoRel, ThePeriodTakesInItsFirstAndLastDays)
{
    for (const char* dono : {"CLIENTE", "FORNECEDOR"}) {
        // QLatin1String compares the characters, where == on the plain pointers would compare
        // addresses.
        const int quem = QLatin1String(dono) == QLatin1String("CLIENTE") ? 11 : 20;
        Contato(dono, 20, quem, 1, "2026-03-01", "07:00:00", 1, "Venda", "Projeto");
        // This hour lies after the fixed clock's 09:30 of the same day, so the upper limit must be
        // the chosen day and not the present moment.
        Contato(dono, 21, quem, 1, "2026-03-31", "23:59:00", 1, "Venda", "Projeto");
        Contato(dono, 22, quem, 1, "2026-02-28", "23:59:00", 1, "Venda", "Projeto");
    }
    Abre(cli);
    cli->edtCodigoCliente->setText("11");
    const ReportDocument* doc = Visualiza(cli->bbVisualizar);
    ASSERT_TRUE(doc) << dialogs->texts().join(" | ").toStdString();
    EXPECT_EQ(TextsOf(*doc, "RLDBContatoCONTATO"), (QStringList{"CONTATO 21", "CONTATO 5", "CONTATO 20"}));
    Abre(forn);
    doc = Visualiza(forn->bbVisualizar);
    ASSERT_TRUE(doc) << dialogs->texts().join(" | ").toStdString();
    EXPECT_EQ(TextsOf(*doc, "RLDBContatoCONTATO"), (QStringList{"CONTATO 21", "CONTATO 2", "CONTATO 1", "CONTATO 20"}));
}

}  // namespace
