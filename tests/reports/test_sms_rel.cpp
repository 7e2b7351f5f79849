// The SMS report form over history rows seeded here: messages to clients of two companies
// (one with an empty return and flag, one after the period) and to a supplier with an empty,
// an "Erro" (of the other company) and an "NA" return. The reports list the logged company's.
#include <QComboBox>
#include <QDateTimeEdit>
#include <QPushButton>

#include "ReportsFixture.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "formparts/TRadioGroup.h"
#include "reports/uParamRelSms.h"

namespace {

// Drives the SMS report form over seeded messages and checks the printed listings, summaries and
// exported rows. SetUp fixes the clock, seeds the history through `Sms`, opens the form on March
// 2026 and starts capturing previews. A test picks a report through `Visualiza`, which presses the
// preview button and hands back the captured document, or null. The clock and the export hook
// outlive a test, so TearDown resets both.
class SmsRel : public ReportsTest {
protected:
    void SetUp() override
    {
        ReportsTest::SetUp();
        if (HasFatalFailure()) return;
        Clock::SetFixed(QDateTime(QDate(2026, 3, 31), QTime(9, 30)));
        // Matching on the ID updates company 2 if it already exists and inserts it otherwise, so
        // the seed does not depend on what the database holds.
        Exec("update or insert into EMPRESA (ID, NOMEFANTASIA, RAZAOSOCIAL, ID_MUNICIPIO) values (2, 'OUTRA', 'OUTRA LTDA', 3550308) "
             "matching (ID)");
        Cliente(10, "ANA", 3550308);
        Cliente(11, "BRUNO", 3509502);
        // Client 10 exists in both companies under different names, so a join on the client id
        // without the company would print OUTRA ANA or double the rows.
        Cliente(10, "OUTRA ANA", 3550308, 1, 2);
        Fornecedor(20, "DOCES", "DOCES E CIA", 3550308);
        Sms("CLIENTES", "CLIENTE", 1, 1, 10, "2026-03-05", "10:00:00", "'OK'", "'S'", "'2026-03-06'", "'08:00:00'");
        // The empty return and empty flag exercise the fallback texts: "Outros retornos" for the
        // return and "ERRO" for the schedule flag.
        Sms("CLIENTES", "CLIENTE", 2, 1, 11, "2026-03-05", "11:00:00", "''", "''");
        Sms("CLIENTES", "CLIENTE", 3, 2, 10, "2026-03-07", "09:00:00", "'NOK'", "'N'");
        Sms("CLIENTES", "CLIENTE", 4, 1, 10, "2026-04-02", "09:00:00", "'OK'", "'N'");  // after the period
        Sms("CLIENTES", "CLIENTE", 5, 1, 11, "2026-03-07", "10:00:00", "'OK'", "'N'");
        Sms("CLIENTES", "CLIENTE", 6, 1, 10, "2026-03-07", "11:00:00", "'OK'", "'N'");
        Sms("FORNECEDORES", "FORNECEDOR", 1, 1, 20, "2026-03-05", "10:00:00", "''", "'N'");
        // This message belongs to company 2, so it must add nothing to the "Erro" group of the
        // supplier summary.
        Sms("FORNECEDORES", "FORNECEDOR", 2, 2, 20, "2026-03-05", "11:00:00", "'Erro'", "'N'");
        Sms("FORNECEDORES", "FORNECEDOR", 3, 1, 20, "2026-03-06", "10:00:00", "'NA'", "'S'", "'2026-03-09'", "'07:30:00'");
        f = std::make_unique<TfParamRelSMS>();
        f->EsperaVelarimMs = 0;
        f->show();
        f->dtpInicio->setDate(QDate(2026, 3, 1));
        f->dtpFim->setDate(QDate(2026, 3, 31));
        CapturaPreview();
    }
    void TearDown() override
    {
        // The form goes first, while the database and dialogs of the base fixture still stand.
        f.reset();
        // An export handler set by a test captures that test's locals by reference, so it must not
        // stay installed after the test ends.
        GradeExportacaoOffice() = nullptr;
        Clock::SetFixed(QDateTime());
        ReportsTest::TearDown();
    }
    // Inserts one message into the client or supplier history; `tabela` and `dono` complete the
    // table and column names. The return, the flag and the scheduled date and time are SQL
    // literals that bring their own quotes, so NULL can be passed, while the sending date and time
    // are quoted here.
    void Sms(const char* tabela, const char* dono, int id, int empresa, int quem, const char* data, const char* hora,
             const char* retorno, const char* agendado, const char* dataAgendada = "NULL", const char* horaAgendada = "NULL")
    {
        // Each `arg` call fills the lowest-numbered markers left, so the calls must keep this
        // order. `%3` occurs three times: id 5 becomes the key, the text "Mensagem 5" and the
        // SEUNUMERO.
        Exec(QStringLiteral("insert into SMS_%1 (ID, ID_EMPRESA, ID_%2, DATAENVIO, HORAENVIO, MENSAGEM, DATAAGENDADA, HORAAGENDADA, "
                            "LOTE, SEUNUMERO, RETORNO, AGENDADO) values (%3, %4, %5, '%6', '%7', 'Mensagem %3', %8, %9, 77, %3, %10, %11)")
                 .arg(QLatin1String(tabela), QLatin1String(dono)).arg(id).arg(empresa).arg(quem)
                 .arg(QLatin1String(data), QLatin1String(hora), QLatin1String(dataAgendada), QLatin1String(horaAgendada),
                      QLatin1String(retorno), QLatin1String(agendado)));
    }
    // Previews one report and returns its document, or null unless the click produced exactly one
    // preview. The pointer refers to the last element of `previews`, so fetch it again after
    // another preview instead of keeping the old one.
    const ReportDocument* Visualiza(int relatorio)
    {
        f->rgTipoRelatorio->SetItemIndex(relatorio);
        const int antes = previewCount;
        f->bbVisualizar->click();
        return previewCount == antes + 1 ? &previews.back() : nullptr;
    }
    std::unique_ptr<TfParamRelSMS> f;
};

TEST_F(SmsRel, DetailedListingsTextTheReturnAndTheScheduleOfTheLoggedCompany)
{
    const ReportDocument* doc = Visualiza(TfParamRelSMS::kClientesDetalhado);
    ASSERT_TRUE(doc) << dialogs->texts().join(" | ").toStdString();
    EXPECT_EQ(TextsOf(*doc, "rlTitulo"), QStringList{"Listagem de Sms enviados para Clientes"});
    EXPECT_EQ(TextsOf(*doc, "rlTextoDetalhado"), QStringList{"Todos os Retornos Período de envio entre: 01/03/2026 até 31/03/2026"});
    // Messages 1, 2, 5 and 6 in the order they were sent; 3 belongs to the other company and 4 was
    // sent in April.
    EXPECT_EQ(TextsOf(*doc, "RLDBNOME"), (QStringList{"ANA", "BRUNO", "BRUNO", "ANA"}));
    EXPECT_EQ(TextsOf(*doc, "RLDBRETORNO"),
              (QStringList{"OK - Mensagem aceita para transmissão", "Outros retornos", "OK - Mensagem aceita para transmissão",
                           "OK - Mensagem aceita para transmissão"}));
    // The flags 'S', empty, 'N' and 'N' print in this order; an empty flag is neither yes nor no
    // and prints as ERRO.
    EXPECT_EQ(TextsOf(*doc, "RLDBAGENDADO"), (QStringList{"SIM", "ERRO", "NÃO", "NÃO"}));
    // `value(0)` gives an empty string for an empty list, so a missing field fails the comparison
    // instead of stopping the program.
    EXPECT_EQ(TextsOf(*doc, "RLDBDATAAGENDADA").value(0), QStringLiteral("06/03/2026"));
    EXPECT_EQ(TextsOf(*doc, "RLDBHORAAGENDADA").value(0), QStringLiteral("08:00:00"));
    EXPECT_EQ(TextsOf(*doc, "RLDBMENSAGEM").value(0), QStringLiteral("Mensagem 1"));
    EXPECT_EQ(TextsOf(*doc, "rlQuantidade"), QStringList{"Quantidade de Registros selecionados : 4"});
    // Checked before the second preview, because the counters keep adding up over the test.
    EXPECT_EQ(esperaIniciada, 1);
    EXPECT_EQ(esperaTerminada, 1);

    doc = Visualiza(TfParamRelSMS::kFornecedoresDetalhado);
    ASSERT_TRUE(doc);
    EXPECT_EQ(TextsOf(*doc, "rlTitulo"), QStringList{"Listagem de Sms enviados para Fornecedores"});
    EXPECT_EQ(TextsOf(*doc, "RLDBNOMEFANTASIA"), (QStringList{"DOCES", "DOCES"}));
    // The detailed listing prints the empty return as "Outros retornos", whereas the supplier
    // summary prints the same row as "Erro".
    EXPECT_EQ(TextsOf(*doc, "RLDBRETORNO"), (QStringList{"Outros retornos", "Sistema não disponível"}));
}

TEST_F(SmsRel, SummariesCountPerReturnAndDayAndTheSupplierSummaryCallsOtherReturnsErro)
{
    const ReportDocument* doc = Visualiza(TfParamRelSMS::kClientesResumido);
    ASSERT_TRUE(doc) << dialogs->texts().join(" | ").toStdString();
    EXPECT_EQ(TextsOf(*doc, "rlTitulo"), QStringList{"Resumo de Sms enviados para Clientes"});
    // In the order of the returns as printed.
    EXPECT_EQ(TextsOf(*doc, "RLDBRetornoGrupo"),
              (QStringList{"Retorno: OK - Mensagem aceita para transmissão", "Retorno: Outros retornos"}));
    // One row per return and day: the OK messages of the 5th (1) and of the 7th (5 and 6), then
    // the other return of the 5th (2).
    EXPECT_EQ(TextsOf(*doc, "RLDBDATAENVIO"), (QStringList{"05/03/2026", "07/03/2026", "05/03/2026"}));
    EXPECT_EQ(TextsOf(*doc, "RLDBCOUNT"), (QStringList{"1", "2", "1"}));
    EXPECT_EQ(TextsOf(*doc, "rlTotalRetorno"), (QStringList{"Total do retorno: 3", "Total do retorno: 1"}));
    // This quantity counts the printed day rows of the group, here 2, and not its 3 messages.
    EXPECT_EQ(TextsOf(*doc, "rlQuantidadeRetorno").value(0), QStringLiteral("Quantidade de Registros selecionados : 2"));
    EXPECT_EQ(TextsOf(*doc, "rlTotalGeral"), QStringList{"Total Geral: 4"});
    // The three day rows stand for the four messages of the grand total.
    EXPECT_EQ(TextsOf(*doc, "rlQuantidadeTotal"), QStringList{"Quantidade Total de Registros selecionados : 3"});

    doc = Visualiza(TfParamRelSMS::kFornecedoresResumido);
    ASSERT_TRUE(doc);
    EXPECT_EQ(TextsOf(*doc, "rlTitulo"), QStringList{"Resumo de Sms enviados para Fornecedores"});
    EXPECT_EQ(TextsOf(*doc, "RLDBRetornoGrupo"), (QStringList{"Retorno: Erro", "Retorno: Sistema não disponível"}));
    EXPECT_EQ(TextsOf(*doc, "rlTotalRetorno"), (QStringList{"Total do retorno: 1", "Total do retorno: 1"}));
}

TEST_F(SmsRel, TheHiddenReturnFilterNoRowsAndTheExport)
{
    // The filter is hidden on the form yet still applies, so the test sets it directly.
    EXPECT_FALSE(f->cboxFiltroResultado->isVisibleTo(f.get()));
    f->cboxFiltroResultado->setCurrentIndex(2);  // NOK: only the other company has one
    EXPECT_FALSE(Visualiza(TfParamRelSMS::kClientesDetalhado));
    EXPECT_TRUE(dialogs->sawText("Atenção.. nenhum registro a ser visualizado para os parâmetros."));
    f->cboxFiltroResultado->setCurrentIndex(1);  // OK
    const ReportDocument* doc = Visualiza(TfParamRelSMS::kClientesDetalhado);
    ASSERT_TRUE(doc);
    EXPECT_EQ(TextsOf(*doc, "RLDBNOME"), (QStringList{"ANA", "BRUNO", "ANA"}));
    // The comparison is exact, including the leading blank and the double blank before the period.
    EXPECT_EQ(TextsOf(*doc, "rlTextoDetalhado"),
              QStringList{" OK - Mensagem aceita para transmissão  Período de envio entre: 01/03/2026 até 31/03/2026"});

    // Leaves no return selected, so that the period alone has to empty the next report.
    f->cboxFiltroResultado->setCurrentIndex(-1);
    f->dtpInicio->setDate(QDate(2025, 1, 1));
    f->dtpFim->setDate(QDate(2025, 1, 31));
    EXPECT_FALSE(Visualiza(TfParamRelSMS::kFornecedoresResumido));
    EXPECT_TRUE(dialogs->sawText("Atenção.. nenhum registro a ser visualizado para os parâmetros."));
    // Compared after runs with and without rows: a wait that was started must also end when
    // nothing is printed.
    EXPECT_EQ(esperaIniciada, esperaTerminada);
    EXPECT_FALSE(dialogs->sawText("Erro SQL")) << dialogs->texts().join(" | ").toStdString();

    TClientDataSet* visto = nullptr;
    QStringList campos;
    // Stands in for the export grid. It walks the dataset inside the click, so `campos` is
    // complete when the click returns.
    GradeExportacaoOffice() = [&](QWidget*, TClientDataSet* ds) {
        visto = ds;
        for (ds->First(); !ds->Eof(); ds->Next())
            campos << ds->FieldByName("RETORNO").AsString() + ":" + ds->FieldByName("COUNT").AsString();
    };
    f->dtpInicio->setDate(QDate(2026, 3, 1));
    f->dtpFim->setDate(QDate(2026, 3, 31));
    f->rgTipoRelatorio->SetItemIndex(TfParamRelSMS::kFornecedoresResumido);
    f->bbGradeExportacao->click();
    // The export must receive the very dataset of the supplier summary, with the returns already
    // turned into their printed texts.
    EXPECT_EQ(visto, RelClient().cdsRelSmsFornecResumo);
    EXPECT_EQ(campos, (QStringList{"Erro:1", "Sistema não disponível:1"}));
}

}  // namespace

// The supplier summary names every return other than OK, NOK, NA the same "Erro": an empty one
// of the 5th, and an "Erro" and an unknown code of the 6th are one return group of 3, with the
// 6th counted once as 2.
TEST_F(SmsRel, ReturnsPrintedAlikeAreOneGroupAndOneRowPerDay)
{
    // Both new rows fall on the 6th with different stored codes, so grouping by the stored code
    // would give two rows of 1 instead of one row of 2.
    Sms("FORNECEDORES", "FORNECEDOR", 4, 1, 20, "2026-03-06", "11:00:00", "'Erro'", "'N'");
    Sms("FORNECEDORES", "FORNECEDOR", 5, 1, 20, "2026-03-06", "12:00:00", "'XYZ'", "'N'");
    const ReportDocument* doc = Visualiza(TfParamRelSMS::kFornecedoresResumido);
    ASSERT_TRUE(doc) << dialogs->texts().join(" | ").toStdString();
    EXPECT_EQ(TextsOf(*doc, "RLDBRetornoGrupo"), (QStringList{"Retorno: Erro", "Retorno: Sistema não disponível"}));
    // "Erro" has 1 on the 5th and 2 on the 6th, and the NA return has 1 on the 6th.
    EXPECT_EQ(TextsOf(*doc, "RLDBCOUNT"), (QStringList{"1", "2", "1"}));
    EXPECT_EQ(TextsOf(*doc, "rlTotalRetorno"), (QStringList{"Total do retorno: 3", "Total do retorno: 1"}));
    EXPECT_EQ(TextsOf(*doc, "rlTotalGeral"), QStringList{"Total Geral: 4"});
}
