// The parameters windows of the commission, buffet order, credit/debit and chart-of-accounts
// reports fit a 1366x768 screen with every control shown (KORVA_FORM_PNG_DIR keeps a picture).
#include <QApplication>
#include <QDir>

#include "ReportsFixture.h"
#include "data/uDMServer.h"
#include "data/events/uDM_Eventos_Client.h"
#include "reports/uParamRelAnaliticoCreditoDebito_Buffet.h"
#include "reports/uParamRelComissoes.h"
#include "reports/uParamRelPlanoContasAdmin.h"
#include "reports/uParamRel_Pedido_Venda_Buffet.h"
#include "reports/uParamRel_Pedido_Venda_Buffet_Comissao.h"

namespace {

// The fixture adds only the release of the event data modules; the test itself builds, shows and
// measures the windows.
class ParamAdmJanelas : public ReportsTest {
protected:
    void TearDown() override
    {
        // Comes before the base teardown, so the event modules go while what ReportsTest set up
        // still stands.
        FreeEventosDataModules();
        ReportsTest::TearDown();
    }
};

TEST_F(ParamAdmJanelas, EveryWindowFitsTheScreen)
{
    // Holding the windows by their common base lets one loop measure them all. The vector destroys
    // them when the test body ends, before TearDown runs.
    std::vector<std::unique_ptr<TfFormBaseParamRelatorio>> janelas;
    janelas.push_back(std::make_unique<TfParamRelComissoes>());
    janelas.push_back(std::make_unique<TfParamRel_Pedido_Venda_Buffet>());
    janelas.push_back(std::make_unique<TfParamRel_Pedido_Venda_Buffet_Comissao>());
    janelas.push_back(std::make_unique<TfParamRelAnaliticoCreditoDebito_Buffet>());
    janelas.push_back(std::make_unique<TfParamRelPlanoContasAdmin>());
    const QString dir = qEnvironmentVariable("KORVA_FORM_PNG_DIR");
    for (auto& j : janelas) {
        SCOPED_TRACE(j->objectName().toStdString());
        j->show();
        QApplication::processEvents();
        EXPECT_LE(j->width(), 1366);
        // The limit leaves 30 of the screen's 768 pixels unused.
        EXPECT_LE(j->height(), 738);
        EXPECT_LE(j->minimumSizeHint().width(), 1366);
        EXPECT_LE(j->minimumSizeHint().height(), 738);
        // A window lower than its minimum hint would fit only by squeezing its controls, so that
        // is refused too.
        EXPECT_GE(j->height(), j->minimumSizeHint().height());
        if (!dir.isEmpty()) j->grab().save(QDir(dir).filePath(j->objectName() + QStringLiteral(".png")));
    }
}

}  // namespace
