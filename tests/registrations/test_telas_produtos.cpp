// The product tables, the product registration and the product lookups fit a 1366 x 768 screen
// (the page area under the main window's ribbon); with KORVA_FORM_PNG_DIR set, each is saved
// there as a picture.
#include "ProdutosFormFixture.h"

#include <QDir>
#include <QTabWidget>

#include "registrations/uCadProdutoSetor.h"
#include "registrations/uCadProduto_Marca.h"
#include "registrations/uCadProduto_NCM_SH.h"
#include "registrations/uCadProduto_buffet.h"
#include "registrations/uConsIBPT.h"
#include "formparts/uConsSetorSubSetor.h"
#include "formparts/uConsultaProduto.h"
#include "formparts/uConsultaProduto_Marca.h"
#include "formparts/uConsultaSetorSubSetor.h"

namespace {

// Limit for the registration forms only; the lookup dialogs further down are held to the full 1366
// x 768.
const QSize kPaginaProdutos(1366, 610);

// The picture's name is also its file name, so each caller adds a suffix such as "_consulta" or
// "_cadastro"; two pictures with one name would overwrite each other.
void SalvaTela(const QPixmap& p, const QString& nome)
{
    const QString dir = qEnvironmentVariable("KORVA_FORM_PNG_DIR");
    if (!dir.isEmpty()) p.save(QDir(dir).filePath(nome + QStringLiteral(".png")));
}

// Shows each form first as a list and then with a new record open, measuring the second state. The
// product form gets extra pictures of its inner tabs, and the lookups follow as dialogs.
TEST_F(ProdutosForm, TheProductFormsFitTheScreen)
{
    // Product 7 is located by number further down, so it has to exist before the product form is
    // opened.
    Produto(7, "BOLO DE CHOCOLATE");
    Produto(8, "DECORACAO CIRCO", "S", "N");
    std::vector<std::pair<QString, std::function<TfFormBase*()>>> forms = {
        {"CadProdutoSetor", [] { return new TfCadProdutoSetor; }},
        {"CadProduto_Marca", [] { return new TfCadProduto_Marca; }},
        {"CadProduto_NCM_SH", [] { return new TfCadProduto_NCM_SH; }},
        {"CadProduto_buffet", [] { return new TfCadProduto_buffet; }},
    };
    for (auto& [nome, cria] : forms) {
        std::unique_ptr<TfFormBase> f(cria());
        f->resize(kPaginaProdutos);
        f->show();
        QApplication::processEvents();
        SalvaTela(f->grab(), nome + "_consulta");
        // The size is measured after this step, with the entry page showing instead of the list.
        f->ac_incluir->trigger();
        QApplication::processEvents();
        SalvaTela(f->grab(), nome + "_cadastro");
        const QSize precisa = f->minimumSizeHint();
        EXPECT_LE(precisa.height(), kPaginaProdutos.height()) << nome.toStdString();
        EXPECT_LE(precisa.width(), kPaginaProdutos.width()) << nome.toStdString();
        EXPECT_EQ(f->size(), kPaginaProdutos) << nome.toStdString();
        // The insertion is cancelled before product 7 is located, because the record has to be
        // chosen from the list.
        f->ac_cancelar->trigger();
        // Only the product form has these inner tabs; for the other forms the cast gives null and
        // the block is skipped.
        if (auto* p = qobject_cast<TfCadProduto_buffet*>(f.get())) {
            ASSERT_TRUE(p->DsPrinc()->Locate("ID", 7));
            p->ac_visualizar->trigger();
            for (int aba : {1, 2}) {
                // The events are processed after each change of tab so that the picture shows the
                // new page, saved as "_aba1" and "_aba2".
                p->PaginaExtra->setCurrentIndex(aba);
                QApplication::processEvents();
                SalvaTela(p->grab(), nome + QStringLiteral("_aba%1").arg(aba));
            }
        }
    }
    std::vector<std::pair<QString, std::function<QDialog*()>>> consultas = {
        {"ConsultaProduto", [] { return new TfConsultaProduto; }},
        {"ConsultaSetorSubSetor", [] { auto* d = new TfConsultaSetorSubSetor; d->ID_Setor = -1; return d; }},
        {"ConsSetorSubSetor", [] { return new TfrmConsSetorSubSetor; }},
        {"ConsultaProduto_Marca", [] { return new TfConsultaProduto_Marca; }},
        {"ConsIBPT", [] { return new TfConsIBPT; }},
    };
    for (auto& [nome, cria] : consultas) {
        std::unique_ptr<QDialog> c(cria());
        c->show();
        QApplication::processEvents();
        // The product lookup is searched before it is measured, so its size is checked with the
        // search carried out and not on a freshly opened window.
        if (auto* p = qobject_cast<TfConsultaProduto*>(c.get())) p->LocalizarInformacoes();
        QApplication::processEvents();
        EXPECT_LE(c->width(), 1366) << nome.toStdString();
        EXPECT_LE(c->height(), 768) << nome.toStdString();
        // A window can be narrower than its contents need, so the width the layout asks for is
        // checked besides the width it has.
        EXPECT_LE(c->minimumSizeHint().width(), 1366) << nome.toStdString();
        SalvaTela(c->grab(), nome);
        c->hide();
    }
    EXPECT_TRUE(dialogs->shown.empty()) << Mensagens().toStdString();
}

}  // namespace
