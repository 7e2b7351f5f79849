// The wait windows, the message panel and the progress guard: what the dialog service
// hears, the windows' own variables, and the please-wait program started and ended by
// name (a copy of it under a name of the test's own, so that no other copy is touched).
#include <gtest/gtest.h>

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QDeadlineTimer>
#include <QFile>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QThread>
#include <stdexcept>
#include <unistd.h>

#include "platform/Process.h"
#include "platform/Screenshot.h"
#include "shell/Branding.h"
#include "shell/ProgressGuard.h"
#include "shell/StartupHooks.h"
#include "shell/WaitWindow.h"
#include "shell/pasMensagem.h"
#include "shell/uVelarim.h"
#include "shell/uVelarim_Fechar.h"
#include "shell/uVelarim_Informar.h"
#include "shell/uVelarim_Processos.h"
#include "tests/support/ScriptedDialogs.h"

namespace {

// Checks the condition before the clock, so a condition that already holds succeeds even with ms
// at 0. It sleeps without running the Qt event loop, so it suits conditions that change outside
// this thread, such as a process starting or ending.
template <class Pred>
bool waitUntil(Pred pred, int ms = 10000)
{
    QDeadlineTimer deadline(ms);
    while (!pred()) {
        if (deadline.hasExpired()) return false;
        QThread::msleep(20);
    }
    return true;
}

// A copy of the please-wait program under a name nobody else runs.
class WaitProgram : public ::testing::Test {
protected:
    void SetUp() override
    {
        const QString built = QCoreApplication::applicationDirPath() + QStringLiteral("/Velarim");
        ASSERT_TRUE(QFile::exists(built)) << "the Velarim program is built with the tests";
        ASSERT_TRUE(dir.isValid());
        // The process id goes into the name because the program is found and ended by name: with
        // pid 4321 the copy is VelarimT4321, and two test runs at once do not end each other's.
        program = dir.filePath(QStringLiteral("VelarimT%1").arg(::getpid()));
        ASSERT_TRUE(QFile::copy(built, program));
        QFile::setPermissions(program, QFile::permissions(program) | QFile::ExeOwner);
        // A setting shared by the whole process. With no built-in wait the tests do their own
        // polling; TearDown writes 200 back for the tests that follow.
        TProgressGuard::EsperaInicioPrograma = 0;
    }
    void TearDown() override
    {
        // Ends a copy that a failed test left running, before the temporary folder that holds it
        // is removed with the fixture.
        KillTask(program);
        TProgressGuard::EsperaInicioPrograma = 200;
    }
    bool running() { return ProcessIsRunning(program); }

    ScopedScriptedDialogs dialogs;
    QTemporaryDir dir;
    QString program;
};

// The same guard is run twice, once leaving its block normally and once by an exception, and both
// ways must leave the same record and no process.
TEST_F(WaitProgram, TheGuardStartsTheProgramAndEndsItAlsoWhenTheWorkFails)
{
    for (bool fails : {false, true}) {
        SCOPED_TRACE(fails ? "work fails" : "work succeeds");
        // The record is compared whole below, so the entries of the previous pass must go first.
        dialogs->clear();
        bool sawRunning = false;
        try {
            TProgressGuard wait(program);
            // Waits while the guard is still alive. Without this the later check that nothing runs
            // would also pass for a program that had not started at all.
            sawRunning = waitUntil([&] { return running(); });
            // Leaving by the throw destroys the guard during unwinding, which is the path under
            // test; the empty catch only lets the checks below run.
            if (fails) throw std::runtime_error("falhou");
        } catch (const std::runtime_error&) {
        }
        EXPECT_TRUE(sawRunning);
        // Polled rather than checked once, because a process may take a moment to disappear after
        // it was told to end.
        EXPECT_TRUE(waitUntil([&] { return !running(); }));
        EXPECT_EQ(dialogs->progress, QStringList({"shown:" + program, "closed:" + program}));
    }
}

TEST_F(WaitProgram, AMissingProgramLetsTheWorkRunWithoutIt)
{
    // Stays false if the guard's constructor throws or does not return normally, so it proves the
    // work was reached.
    bool ran = false;
    {
        TProgressGuard wait(dir.filePath(QStringLiteral("NaoExiste.exe")));
        ran = true;
    }
    EXPECT_TRUE(ran);
    // The pair of entries is recorded even though no program could start. The inner block has
    // ended the guard by now, so the closing entry counts too.
    EXPECT_EQ(dialogs->progress.size(), 2);
}

TEST_F(WaitProgram, TheVelarimWindowStartsTheProgramWhenShownAndEndsItWhenFreed)
{
    auto* w = new TfVelarim;
    // Set before show(), because showing is what starts the program; the check below confirms that
    // building the window and naming the program start nothing.
    w->sPrograma = program;
    EXPECT_EQ(w->windowTitle(), "...");
    EXPECT_EQ(w->Label1->text(), "AGUARDE....");
    EXPECT_FALSE(running());
    w->show();
    EXPECT_TRUE(waitUntil([&] { return running(); }));
    // Held by pointer so that the moment of destruction is explicit: freeing the window, not
    // hiding it, is what must end the program here.
    delete w;
    EXPECT_TRUE(waitUntil([&] { return !running(); }));
    // The window is recorded under its title, while the guard that runs a program directly is
    // recorded under the program's path.
    EXPECT_EQ(dialogs->progress, QStringList({"shown:...", "closed:..."}));
    // Its own termination routine behaves as the shared one: nothing left to end.
    EXPECT_EQ(TfVelarim::killtask(program), 0);
}

// The parameter says whether the work inside the guard fails; true makes the test throw.
class WaitWindows : public ::testing::TestWithParam<bool> {
protected:
    ScopedScriptedDialogs dialogs;
};

TEST_P(WaitWindows, EachWindowIsShownAndClosedOnEveryPath)
{
    const bool fails = GetParam();
    // Only the text is handed to the guard. The caption is what each window must carry by itself,
    // and it is also the name under which the dialog service records it.
    const struct { TProgressGuard::Janela kind; const char* caption; const char* text; } cases[] = {
        {TProgressGuard::Janela::Informar, "Pesquisa...", "Pesquisando clientes..."},
        {TProgressGuard::Janela::Processos, "Processando...", "Atualizando tabela CLIENTE"},
        {TProgressGuard::Janela::Fechar, "...", "Fechando tela..."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.caption);
        dialogs->clear();
        QWidget* during = nullptr;
        try {
            TProgressGuard wait(c.kind, QString::fromUtf8(c.text));
            // The guard's constructor fills the global pointer that belongs to its kind. The
            // pointer is copied here because the global is null again once the guard has ended.
            if (c.kind == TProgressGuard::Janela::Informar) during = fVelarim_Informar;
            if (c.kind == TProgressGuard::Janela::Processos) during = fVelarim_Processos;
            if (c.kind == TProgressGuard::Janela::Fechar) during = fVelarim_Fechar;
            ASSERT_NE(during, nullptr);
            EXPECT_TRUE(during->isVisible());
            EXPECT_EQ(during->windowTitle(), QString::fromUtf8(c.caption));
            if (fails) throw std::runtime_error("falhou");
        } catch (const std::runtime_error&) {
        }
        // All three globals are checked for each kind, so a window left open or a pointer left to
        // a freed window shows up whichever case caused it.
        EXPECT_EQ(fVelarim_Informar, nullptr);
        EXPECT_EQ(fVelarim_Processos, nullptr);
        EXPECT_EQ(fVelarim_Fechar, nullptr);
        EXPECT_EQ(dialogs->progress,
                  QStringList({QStringLiteral("shown:") + c.caption, QStringLiteral("closed:") + c.caption}));
    }
}

// The generator gives each run a readable suffix: false ends in WorkSucceeds and true in
// WorkFails. The suffixes must differ, as the framework refuses duplicate names.
INSTANTIATE_TEST_SUITE_P(Paths, WaitWindows, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "WorkFails" : "WorkSucceeds"; });

TEST(WaitWindowTexts, TheFirstStartsLongestStepIsShownWholeOnTheScreen)
{
    ScopedScriptedDialogs dialogs;
    // One guard serves all the texts and lives to the end of the test, so the window has to adapt
    // while open and is still there for the screenshot.
    TProgressGuard espera(TProgressGuard::Janela::Processos, QStringLiteral("Aguarde... Criando o Banco de Dados."));
    ASSERT_NE(fVelarim_Processos, nullptr);
    for (const char* texto : {"Aguarde... Criando o Banco de Dados: arquivos.",
                              "Aguarde... Criando o Banco de Dados: tabelas e estrutura atual.",
                              "Aguarde... Criando o Banco de Dados: gravação segura em disco."}) {
        SCOPED_TRACE(texto);
        // The sizes are read straight after this call with no event processing here in between, so
        // the layout must be settled by the time it returns.
        espera.SetTexto(QString::fromUtf8(texto));
        QLabel* linha = fVelarim_Processos->lblInformacao;
        // Every character of the line is inside the label and the label inside the window.
        EXPECT_GE(linha->width(), linha->sizeHint().width());
        EXPECT_GE(linha->height(), linha->sizeHint().height());
        // right() is the x of the last pixel, not one past it: a label at x 10 with width 100
        // gives 109.
        EXPECT_LE(linha->geometry().right(), fVelarim_Processos->width());
        // 1366 is the width of the screen that the Xvfb test at the end asks for.
        EXPECT_LE(fVelarim_Processos->width(), 1366);
    }
    SaveScreenshot(fVelarim_Processos, QStringLiteral("primeiro_inicio_espera"));
}

TEST(WaitWindowTexts, TheStartsConnectingPanelShowsItsThreeLinesWhole)
{
    ScopedScriptedDialogs dialogs;
    // The three lines travel as one string parted by line breaks; the panel has a separate label
    // for each, and those are measured below.
    StartupHooks().MostraAguarde(QStringLiteral("frmMensagem"), QStringLiteral("Aguarde...conectando ao Banco de Dados.\n")
                                                                     + Branding().tituloLongo + QStringLiteral("\nModulo - Comercial"));
    TfrmMensagem* painel = nullptr;
    // The call above hands back no pointer, so the panel is looked up by type among the open
    // windows. Hidden ones are passed over, and if several were visible the last would be taken.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* m = qobject_cast<TfrmMensagem*>(w); m && m->isVisible()) painel = m;
    ASSERT_NE(painel, nullptr);
    // Lets pending layout and resize events run, so that the sizes measured next are the final
    // ones.
    QApplication::processEvents();
    for (QLabel* linha : {painel->lblMensagem, painel->sLabelVias, painel->sLabel009Mens}) {
        SCOPED_TRACE(linha->text().toStdString());
        EXPECT_GE(linha->width(), linha->sizeHint().width());
        EXPECT_GE(linha->height(), linha->sizeHint().height());
        // Mapped into the panel's coordinates, since a label's own position is relative to its
        // direct parent, which need not be the panel.
        const QRect naJanela(linha->mapTo(painel, QPoint(0, 0)), linha->size());
        EXPECT_TRUE(painel->rect().contains(naJanela));
    }
    EXPECT_LE(painel->width(), 1366);
    SaveScreenshot(painel, QStringLiteral("inicio_conectando"));
    StartupHooks().FechaAguarde(QStringLiteral("frmMensagem"));
}

TEST(WaitWindowTexts, TheInformationLineFollowsTheCaller)
{
    ScopedScriptedDialogs dialogs;
    TProgressGuard wait(TProgressGuard::Janela::Informar, "Pesquisando...");
    ASSERT_NE(fVelarim_Informar, nullptr);
    EXPECT_EQ(fVelarim_Informar->lblInformacao->text(), "Pesquisando...");
    EXPECT_TRUE(fVelarim_Informar->lblInformacao->wordWrap());
    wait.SetTexto("Gravando...");
    EXPECT_EQ(fVelarim_Informar->lblInformacao->text(), "Gravando...");
    // Ends the wait while the guard object still exists: the global is null and both entries are
    // recorded before the scope closes.
    wait.Encerrar();
    EXPECT_EQ(fVelarim_Informar, nullptr);
    EXPECT_EQ(dialogs->progress.size(), 2);

    // Built directly, without a guard and without being shown, to check the texts the window
    // starts with.
    TfVelarim_Fechar fechar;
    EXPECT_EQ(fechar.Label1->text(), "Aguarde...");
    EXPECT_EQ(fechar.Label2->text(), "Fechando tela...");
}

// Either the button or the gauge raises the height from 122 to 155, and both together add those 33
// pixels only once.
TEST(MessagePanel, HeightFollowsTheButtonAndTheGauge)
{
    ScopedScriptedDialogs dialogs;
    const struct { bool ok; bool gauge; int height; } cases[] = {
        {false, false, 122}, {true, false, 155}, {false, true, 155}, {true, true, 155},
    };
    for (const auto& c : cases) {
        TfrmMensagem m;
        m.lblMensagem->setText("Aguarde...");
        m.BBOK->setVisible(c.ok);
        m.Gauge->setVisible(c.gauge);
        // Called by hand on a panel that is not on screen. Its children then report isVisible() as
        // false, so the height has to follow what was set on them.
        m.FormShow();
        EXPECT_EQ(m.height(), c.height) << "OK " << c.ok << " gauge " << c.gauge;
        EXPECT_EQ(m.width(), 724);
    }
}

// Blanks around the star are ignored, so " * " hides the line too, while two stars or an empty
// text leave it shown. Both lower lines follow the same rule.
TEST(MessagePanel, ALineOfAStarIsHidden)
{
    ScopedScriptedDialogs dialogs;
    const struct { const char* text; bool shown; } cases[] = {
        {"*", false}, {" * ", false}, {"Modulo - Comercial", true}, {"**", true}, {"", true},
    };
    for (const auto& c : cases) {
        TfrmMensagem m;
        m.sLabelVias->setText(QString::fromUtf8(c.text));
        m.sLabel009Mens->setText(QString::fromUtf8(c.text));
        m.FormShow();
        EXPECT_EQ(m.LinhaVisivel(m.sLabelVias), c.shown) << c.text;
        EXPECT_EQ(m.LinhaVisivel(m.sLabel009Mens), c.shown) << c.text;
    }
}

TEST(MessagePanel, ANoticeGoesThroughTheDialogServiceAndItsButtonClosesIt)
{
    ScopedScriptedDialogs dialogs;
    TfrmMensagem m;
    m.lblMensagem->setText("Atenção...Não foi possível conectar ao Banco de Dados.");
    m.sLabelVias->setText("Korva");
    m.sLabel009Mens->setText("*");
    m.BBOK->show();
    EXPECT_EQ(m.BBOK->text(), "  &OK");
    bool closedByButton = false;
    // Takes the place of the modal loop: it shows the panel, presses the button and returns the
    // result, so ShowModal comes back without an operator.
    dialogs->onShowModal = [&](QDialog* d) {
        auto* panel = qobject_cast<TfrmMensagem*>(d);
        // Some other dialog gets 0, the value of QDialog::Rejected, which would make the Accepted
        // check below fail.
        if (!panel) return 0;
        panel->show();
        panel->BBOK->click();
        // click() runs its handlers before returning, so the panel must already be hidden here
        // with no event loop in between.
        closedByButton = !panel->isVisible();
        return panel->result();
    };
    EXPECT_EQ(m.ShowModal(), int(QDialog::Accepted));
    EXPECT_TRUE(closedByButton);
    EXPECT_TRUE(dialogs->sawText("Atenção...Não foi possível conectar ao Banco de Dados."));
    EXPECT_GE(dialogs->bringToFront, 1);
}

// A caller that fills only the texts (the closing notices of the quote, the service order and
// the consignment) still gets a notice with its button: the mouse closes it, and Esc as before.
TEST(MessagePanel, ANoticeShownModallyAlwaysHasItsButtonAndEscStillClosesIt)
{
    ScopedScriptedDialogs dialogs;
    for (const bool pelaTecla : {false, true}) {
        SCOPED_TRACE(pelaTecla ? "Esc" : "OK");
        TfrmMensagem m;
        m.lblMensagem->setText("ORÇAMENTO GRAVADO E FECHADO COM SUCESSO !!!");
        m.sLabelVias->setText("Korva");
        m.sLabel009Mens->setText("Modulo - ORÇAMENTO");
        bool botaoNaTela = false, fechou = false;
        int altura = 0;
        // Installed anew on each pass because it captures the loop's locals by reference; the one
        // from the previous pass refers to variables that are gone.
        dialogs->onShowModal = [&](QDialog* d) {
            auto* panel = qobject_cast<TfrmMensagem*>(d);
            if (!panel) return 0;
            panel->show();
            // Read while the panel is open, since isVisible() is false for the button as soon as
            // its window closes.
            botaoNaTela = panel->BBOK->isVisible();
            altura = panel->height();
            SaveScreenshot(panel, QStringLiteral("mensagem_aviso_ok"));
            if (pelaTecla) QTest::keyClick(panel, Qt::Key_Escape);
            else QTest::mouseClick(panel->BBOK, Qt::LeftButton);
            fechou = !panel->isVisible();
            return panel->result();
        };
        // The result tells the two ways apart: Esc rejects the dialog and the button accepts it.
        EXPECT_EQ(m.ShowModal(), int(pelaTecla ? QDialog::Rejected : QDialog::Accepted));
        EXPECT_TRUE(botaoNaTela);
        // The height with a button, although this caller did not ask for one: showing the panel
        // modally must bring it in.
        EXPECT_EQ(altura, 155);
        EXPECT_TRUE(fechou);
    }
}

TEST(MessagePanel, AsAProgressPanelTheGaugeCountsTheItems)
{
    ScopedScriptedDialogs dialogs;
    {
        TfrmMensagem m;
        m.lblMensagem->setText("Recalculando saldos...");
        m.IniciarProgresso(3);
        EXPECT_TRUE(m.isVisible());
        EXPECT_FALSE(m.Gauge->isHidden());
        EXPECT_EQ(m.height(), 155);
        // Four steps for three items: the extra one must leave the gauge at 3.
        for (int i = 0; i < 4; ++i) m.AvancarProgresso();
        EXPECT_EQ(m.Gauge->value(), 3);
        m.ConcluirProgresso("Saldos recalculados com sucesso.", 0);
        EXPECT_EQ(m.lblMensagem->text(), "Saldos recalculados com sucesso.");
        EXPECT_FALSE(m.isVisible());
    }
    // Checked after the panel is destroyed, so a second closing entry from its destructor would
    // show up as a third item.
    EXPECT_EQ(dialogs->progress, QStringList({"shown:Mensagem", "closed:Mensagem"}));
}

} // namespace

// What reaches the screen of a real X server (Xvfb at 1366 x 768): a wait window shown
// before a long operation carries its text while the operation holds the message loop.
// Under the headless platform of the test run the test runs itself again under Xvfb.
TEST(WaitWindowOnScreen, TheTextIsOnTheScreenBeforeTheLongWorkBegins)
{
    // The child started below runs with the xcb platform, so it skips this branch and does the
    // real check; that is what stops the test from starting itself without end.
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("xvfb-run"));
        if (xvfb.isEmpty()) GTEST_SKIP() << "xvfb-run is not installed";
        QProcess filho;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
        // The private X server has no session bus. Said so, the D-Bus library under Qt does not
        // try to start one through dbus-launch (absent here), an attempt whose failure leaks the
        // buffer it read the helper's output into (a leak report of the sanitizer run).
        if (!env.contains(QStringLiteral("DBUS_SESSION_BUS_ADDRESS")))
            env.insert(QStringLiteral("DBUS_SESSION_BUS_ADDRESS"), QStringLiteral("disabled:"));
        filho.setProcessEnvironment(env);
        // Error output is merged in because the messages searched for below, and the reason of a
        // failure, may arrive there.
        filho.setProcessChannelMode(QProcess::MergedChannels);
        // The -a option picks a free display number, so parallel runs do not collide, and -s
        // passes the screen size to the server. The filter repeats this test's name and must be
        // changed along with it.
        filho.start(xvfb, {QStringLiteral("-a"), QStringLiteral("-s"), QStringLiteral("-screen 0 1366x768x24"),
                           QCoreApplication::applicationFilePath(),
                           QStringLiteral("--gtest_filter=WaitWindowOnScreen.TheTextIsOnTheScreenBeforeTheLongWorkBegins")});
        ASSERT_TRUE(filho.waitForStarted(10000));
        const bool terminou = filho.waitForFinished(120000);
        // Read before the kill and the check, so that a run that timed out still reports what it
        // had printed.
        const QString saida = QString::fromLocal8Bit(filho.readAll());
        if (!terminou) filho.kill();
        ASSERT_TRUE(terminou) << saida.toStdString();
        // A machine where no X server can start says nothing about the window, so this is a skip;
        // it has to come before the exit code check, which would report a failure.
        if (saida.contains(QLatin1String("could not connect to display")) || saida.contains(QLatin1String("Xvfb failed to start"))
            || saida.contains(QLatin1String("no Qt platform plugin could be initialized")))
            GTEST_SKIP() << "no X server could be started: " << saida.toStdString();
        EXPECT_EQ(filho.exitCode(), 0) << saida.toStdString();
        // Exit code 0 alone is not enough: a child that skipped the test or whose filter matched
        // nothing also exits with 0, but reports 0 tests passed.
        EXPECT_TRUE(saida.contains(QLatin1String("[  PASSED  ] 1 test"))) << saida.toStdString();
        return;
    }
    ScopedScriptedDialogs dialogs;
    // Over the program's window, as from a ribbon action.
    QWidget principal;
    principal.resize(1366, 768);
    principal.show();
    // The last wait of the test, placed before the guard exists, so the guard has to get its own
    // window painted without help from here.
    EsperarProcessando(300);
    const QString texto = QStringLiteral("Aguarde... Reestruturando Banco de Dados.");
    TProgressGuard espera(TProgressGuard::Janela::Processos, texto, &principal);
    ASSERT_NE(fVelarim_Processos, nullptr);
    // From here on the long work runs: nothing is processed any more. What the X
    // server shows of the information line is what the operator sees.
    QLabel* linha = fVelarim_Processos->lblInformacao;
    // Reads the pixels the X server holds for the window. Grabbing the widget itself would paint
    // it afresh and find the text even when the screen was blank.
    const QImage tela = fVelarim_Processos->screen()
                            ->grabWindow(fVelarim_Processos->winId(), linha->x(), linha->y(), linha->width(), linha->height())
                            .toImage();
    int tinta = 0;
    for (int y = 0; y < tela.height(); ++y)
        for (int x = 0; x < tela.width(); ++x) {
            const QColor c = tela.pixelColor(x, y);
            // Red must be well below green: (0, 128, 128) counts because 0 is under 88, while the
            // grey (200, 200, 200) does not because 200 is not under 160. Black fails the first
            // test.
            if (c.green() > 60 && c.blue() > 60 && c.red() < c.green() - 40) ++tinta;  // the teal of the text
        }
    EXPECT_GT(tinta, 40) << "the information line is blank on the screen";
    // The picture is kept only when the variable names a folder for it; the result of the test
    // does not depend on it.
    if (!qEnvironmentVariableIsEmpty("KORVA_SHOTS"))
        tela.save(QDir(qEnvironmentVariable("KORVA_SHOTS")).filePath(QStringLiteral("processando_na_tela.png")));
}
