// The registration forms and lookups fit a 1366 x 768 screen (the page area under the main
// window's ribbon); with KORVA_FORM_PNG_DIR set, each is saved there as a picture.
#include "TabelasFixture.h"

#include <QDir>
#include <QGroupBox>
#include <QStackedWidget>

#include "registrations/uCadBanco.h"
#include "registrations/uCadCFOP.h"
#include "registrations/uCadClienteTipo.h"
#include "registrations/uCadECF.h"
#include "registrations/uCadFornecedorTipo.h"
#include "registrations/uCadICMS.h"
#include "registrations/uCadMunicipio.h"
#include "registrations/uCadTipoDocumento.h"
#include "registrations/uCadTipoPagamento.h"
#include "registrations/uCadTransportadora.h"
#include "registrations/uCadaFormaPagamento.h"
#include "formparts/uConsultaBancos.h"
#include "formparts/uConsultaFornecedor.h"
#include "formparts/uConsultaTipoFornecedor.h"
#include "formparts/uConsultaVendedor.h"

namespace {

// The page area of the main window on a 1366 x 768 screen.
const QSize kPagina(1366, 610);

// Does nothing unless the variable is set, so normal runs write no files. The directory must
// already exist: it is not created here, and the result of saving is not checked, so a wrong path
// gives no pictures and no failure.
void Salva(const QPixmap& p, const QString& nome)
{
    const QString dir = qEnvironmentVariable("KORVA_FORM_PNG_DIR");
    if (!dir.isEmpty()) p.save(QDir(dir).filePath(nome + QStringLiteral(".png")));
}

// Each form is shown at the page size, photographed as a list, switched to a new record and
// measured there. The lookups are then only opened and measured.
TEST_F(Tabelas, TheRegistrationFormsFitTheScreen)
{
    // Written so that it works whether or not payment type 1 is already in the database.
    Exec("UPDATE OR INSERT INTO TIPOPAGAMENTO (ID, DESCRICAO) VALUES (1, 'DINHEIRO') MATCHING (ID)");
    // Functions instead of ready objects, so that each form is built in its own round and
    // destroyed before the next one opens.
    std::vector<std::pair<QString, std::function<TfCadTabela*()>>> forms = {
        {"CadClienteTipo", [] { return new TfCadClienteTipo; }},
        {"CadFornecedorTipo", [] { return new TfCadFornecedorTipo; }},
        {"CadTransportadora", [] { return new TfCadTransportadora; }},
        {"CadTipoPagamento", [] { return new TfCadTipoPagamento; }},
        {"CadFormaPagamento", [] { return new TfCadFormaPagamento; }},
        {"CadCFOP", [] { return new TfCadCFOP; }},
        {"CadICMS", [] { return new TfCadICMS; }},
        {"CadECF", [] { return new TfCadECF; }},
        {"CadMunicipio", [] { return new TfCadMunicipio; }},
        {"CadTipoDocumento", [] { return new TfCadTipoDocumento; }},
        {"CadBanco", [] { return new TfCadBanco; }},
    };
    for (auto& [nome, cria] : forms) {
        std::unique_ptr<TfCadTabela> f(cria());
        f->resize(kPagina);
        f->show();
        // Lets the pending layout and paint events run; grabbing earlier could picture a form that
        // is not yet laid out.
        QApplication::processEvents();
        Salva(f->grab(), nome + "_consulta");
        f->ac_incluir->trigger();
        // These two forms are measured with the option ticked, so the size check below covers that
        // state as well.
        if (auto* fp = qobject_cast<TfCadFormaPagamento*>(f.get())) fp->chkTodosTipoPagamento->click();
        if (auto* tp = qobject_cast<TfCadTipoPagamento*>(f.get())) tp->chkGerarCobranca->click();
        QApplication::processEvents();
        Salva(f->grab(), nome + "_cadastro");
        // Everything of the register page shows in the page area without being squeezed.
        const QSize precisa = f->minimumSizeHint();
        EXPECT_LE(precisa.height(), kPagina.height()) << nome.toStdString();
        EXPECT_LE(precisa.width(), kPagina.width()) << nome.toStdString();
        // Qt enlarges a window whose layout needs more than the size it was given, so an unchanged
        // size confirms that the contents did not push it beyond the page area.
        EXPECT_EQ(f->size(), kPagina) << nome.toStdString();
        // Ends the open insertion before the form is destroyed, so no half-made record is carried
        // into the next round.
        f->ac_cancelar->trigger();
    }
    std::vector<std::pair<QString, std::function<TfConsultaTabela*()>>> consultas = {
        {"ConsultaVendedor", [] { return new TfConsultaVendedor; }},
        {"ConsultaFornecedor", [] { return new TfConsultaFornecedor; }},
        {"ConsultaTipoFornecedor", [] { return new TfConsultaTipoFornecedor; }},
        {"ConsultaBanco", [] { return new TfConsultaBanco; }},
    };
    for (auto& [nome, cria] : consultas) {
        std::unique_ptr<TfConsultaTabela> c(cria());
        c->show();
        QApplication::processEvents();
        // Lookups are separate windows opened at their own size, so the limit is the whole screen,
        // 1366 x 768, and not the smaller page area.
        EXPECT_LE(c->width(), 1366) << nome.toStdString();
        EXPECT_LE(c->height(), 768) << nome.toStdString();
        Salva(c->grab(), nome);
        c->hide();
    }
    // One check for the whole run: a form that opened, inserted or cancelled with a message would
    // have left it here.
    EXPECT_TRUE(dialogs->shown.empty()) << Mensagens().toStdString();
}

}  // namespace
