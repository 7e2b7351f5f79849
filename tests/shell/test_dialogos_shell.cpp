// The program's dialog service shows the data layer's notices in the message panel.
#include <gtest/gtest.h>

#include <QFrame>
#include <QLabel>
#include <QPushButton>

#include "shell/DialogosShell.h"
#include "shell/pasMensagem.h"
#include "tests/support/ScriptedDialogs.h"

namespace {

// The shell's service with the modal loop replaced by a look at the window.
class ServicoObservado : public TShellDialogService {
public:
    // Its return value stands in for the modal result. While it is empty, ShowModal returns 0 at
    // once and the dialog is never put on screen.
    std::function<int(QDialog*)> aoMostrar;
    int ShowModal(QDialog* dialog) override { return aoMostrar ? aoMostrar(dialog) : 0; }
};

// Runs at scope end, even after a failed check, so the service a test installed does not stay in
// place for the next test.
struct Restaura {
    ~Restaura() { SetDialogService(nullptr); }
};

TEST(ServicoDialogosShell, TheMessagePanelShowsTheNoticeInItsColourWithItsLinesAndOK)
{
    Restaura restaura;
    auto servico = std::make_shared<ServicoObservado>();
    SetDialogService(servico);
    // A second line of "*" means no line: its label must be hidden, while the real text in the
    // first case must show.
    const struct { unsigned cor; const char* linha2; bool linha2Visivel; } casos[] = {
        {0xFFFF00, "Modulo - CAIXA TESOURARIA", true},
        {0x008000, "*", false},
    };
    for (const auto& c : casos) {
        // Set only once the panel has been recognised. Without it, a notice that never reached the
        // panel would skip every check in the lambda and still pass.
        bool visto = false;
        servico->aoMostrar = [&](QDialog* d) {
            auto* painel = qobject_cast<TfrmMensagem*>(d);
            if (!painel) return 0;
            visto = true;
            // isVisible is true only for a widget whose window is on screen, and the replaced
            // modal loop no longer shows it.
            painel->show();
            EXPECT_EQ(painel->lblMensagem->text(), "Atenção... O Caixa esta FECHADO\n(Para efetuar este procedimento)");
            EXPECT_EQ(painel->sLabelVias->text(), "Korva - Eventos");
            EXPECT_TRUE(painel->LinhaVisivel(painel->sLabelVias));
            EXPECT_EQ(painel->LinhaVisivel(painel->sLabel009Mens), c.linha2Visivel);
            // The number is read as 0xRRGGBB: 0xFFFF00 is red 255, green 255, blue 0, so yellow,
            // and 0x008000 is a mid green.
            EXPECT_EQ(painel->PainelMensagem->palette().color(QPalette::Window), QColor::fromRgb(c.cor));
            EXPECT_TRUE(painel->BBOK->isVisible());
            EXPECT_EQ(painel->height(), 155);
            painel->BBOK->click();
            EXPECT_FALSE(painel->isVisible());
            return painel->result();
        };
        Dialogs().MessagePanel("Atenção... O Caixa esta FECHADO\n(Para efetuar este procedimento)", "Korva - Eventos",
                               QString::fromUtf8(c.linha2), c.cor);
        EXPECT_TRUE(visto) << c.cor;
    }
}

TEST(ServicoDialogosShell, InstalledAtStartInPlaceOfThePlainServiceOnly)
{
    Restaura restaura;
    SetDialogService(nullptr);
    InstalaServicoDialogosShell();
    EXPECT_NE(dynamic_cast<TShellDialogService*>(&Dialogs()), nullptr);

    // With a scripted service already in place, the second install must leave that same object
    // there, which the address comparison proves.
    ScopedScriptedDialogs dialogs;
    InstalaServicoDialogosShell();
    EXPECT_EQ(&Dialogs(), dialogs.service.get());
    Dialogs().MessagePanel("Aviso", "*", "*", 0xFFFFFF);
    EXPECT_EQ(dialogs->shown.back().kind, "panel");
}

}  // namespace
