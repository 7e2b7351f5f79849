// Printing one invoice in its layouts with its payables, and the period summary.
#include "tests/fiscal/NotaFiscalFixture.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QRadioButton>

#include "platform/report/ReportPreview.h"
#include "reports/TRadioGroup.h"
#include "reports/uParamRelDinamico.h"
#include "shell/base/DBControls.h"

#include <QTabWidget>

using namespace nota_teste;

namespace {

class NotaFiscalImpressao : public NotaFiscalTest {
protected:
    void SetUp() override
    {
        NotaFiscalTest::SetUp();
        dialogs->onShowModal = [this](QDialog* d) {
            if (auto* p = qobject_cast<TfParamRelDinamico*>(d)) {
                p->rgTipoParam->SetItemIndex(escolha);
                p->bbOKClick();
                return 1;
            }
            if (auto* p = qobject_cast<ReportPreviewWindow*>(d)) docs.push_back(p->document());
            return 1;
        };
    }
    void pagar(int id, const char* vencimento, const char* valor)
    {
        exec("insert into LANCAMENTO_A_PAGAR (ID, ID_EMPRESA, ID_FORNECEDOR, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_CHEQUE_INT, "
             "ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, SERIE_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, "
             "IND_AUTORIZACAO) values (?, 1, 50, 2, 0, 0, 1, 'D', '000000010', '001', 1, 2, '2026-03-10', ?, ?, 'S')",
             {id, vencimento, valor});
    }
    int escolha = 0;
    std::vector<ReportDocument> docs;
};

TEST_F(NotaFiscalImpressao, AnEmptyRegisterPageAsksForNoteMinusOneAndFindsNothing)
{
    notaRow(1);
    TfNotaFiscal& f = abre("Entrada");
    f.MostraPaginaCadastro();
    f.ac_imprimirExecute();
    EXPECT_TRUE(mensagens().contains(QStringLiteral("Nenhum registro foi localizado para o relatório.")));
    EXPECT_TRUE(docs.empty());
}

TEST_F(NotaFiscalImpressao, EachLayoutOfTheSearchRowShowsThePayablesInFaturas)
{
    notaRow(1);
    pagar(700, "2026-04-10", "1234.5");
    pagar(701, "2026-05-10", "10");
    TfNotaFiscal& f = abre("Entrada");
    f.bbLocalizarClick();
    ASSERT_TRUE(lista().Locate("ID", 1));
    for (int i = 0; i < 3; ++i) {
        escolha = i;
        docs.clear();
        f.ac_imprimirExecute();
        ASSERT_EQ(docs.size(), 1u) << i << mensagens().join('|').toStdString();
        const QStringList t = docs[0].texts();
        const bool comFaturas = i < 2;
        EXPECT_EQ(t.contains(QStringLiteral("Vencimento: 10/04/2026    -   Valor: R$ 1.234,50")), comFaturas) << i << t.join('|').toStdString();
        EXPECT_EQ(t.contains(QStringLiteral("Vencimento: 10/05/2026    -   Valor: R$ 10,00")), comFaturas) << i;
    }
}

TEST_F(NotaFiscalImpressao, ThePeriodSummaryUsesTheLastSearchsFilters)
{
    notaRow(1, "E", "E");
    notaRow(2, "E", "V", QVariant(), kHoje, 50, "000000020");
    TfNotaFiscal& f = abre("Entrada");
    f.cboxFiltro->setCurrentIndex(2);
    f.bbLocalizarClick();
    f.cboxFiltro->setCurrentIndex(0);
    f.sbRelResumoPeriodoClick();
    ASSERT_EQ(docs.size(), 1u) << mensagens().join('|').toStdString();
    EXPECT_EQ(DMClient->cdsNotaFiscalRel->RecordCount(), 1);
    EXPECT_TRUE(docs[0].texts().contains(QStringLiteral("Período de : 10/03/2026 à 10/03/2026")));
    f.rbCampos->setChecked(true);
    f.sbRelResumoPeriodoClick();
    EXPECT_TRUE(mensagens().contains(QStringLiteral("Atenção... Relatório para consulta do tipo Período e não Campos.")));
    f.rbPeriodo->setChecked(true);
    f.dtpInicio->setDate(kHoje.addDays(-9));
    f.dtpFinal->setDate(kHoje.addDays(-8));
    f.sbRelResumoPeriodoClick();
    EXPECT_TRUE(mensagens().contains(QStringLiteral("Atenção...\rNenhum registro a ser visualizado.")));
}

}  // namespace

namespace {

TEST_F(NotaFiscalImpressao, ThePayablesTabLoadsTheNotesPayablesAndTheirPayments)
{
    notaRow(1);
    pagar(700, "2026-04-10", "100");
    pagar(701, "2026-05-10", "10");
    TfNotaFiscal& f = abre("Entrada");
    f.bbLocalizarClick();
    ASSERT_TRUE(lista().Locate("ID", 1));
    f.GridDblClick();
    f.MostraPaginaCadastro();
    f.PaginaExtra->setCurrentWidget(f.tshHistorio);
    QApplication::processEvents();
    EXPECT_EQ(DMClient2->cdsLancamento_A_Pagar->RecordCount(), 2) << mensagens().join('|').toStdString();
    EXPECT_TRUE(DMClient2->cdsLancamento_A_Pagar_PG->Active());
}

}  // namespace
