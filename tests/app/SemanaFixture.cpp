/*
 * Drives the main window with synthetic mouse and key events and checks the outcome on separate
 * database connections. SetUp redirects process-wide state, creates the database and calls Inicia;
 * a test may then pair Encerra with another Inicia, and TearDown clears up. Modal windows are
 * scripted ahead: AoAbrir queues a driver in janelas_ and the hook set in SetUp takes one per
 * window, so the driver must be queued before the action that opens it. Fields are found by Campo
 * and filled by Digita, which relies on Clica and teclas. A failed ASSERT leaves only the helper
 * it stands in, and the caller goes on.
 */
#include "tests/app/SemanaFixture.h"

#include <QAbstractSpinBox>
#include <QAbstractItemView>
#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QComboBox>
#include <QDateTimeEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTabBar>
#include <QTest>
#include <QTextEdit>
#include <QToolButton>

#include "app/ModulosDoPrograma.h"
#include "data/ConexaoRemota.h"
#include "data/DatabaseFile.h"
#include "data/uDMServer.h"
#include "events/uCadAgendamento_Enventos.h"
#include "events/uCalendarioDaAgendaEventos.h"
#include "platform/Clock.h"
#include "tests/support/InvariantesDaBase.h"
#include "tests/support/NewDatabaseFixture.h"
#include "formparts/CadastroControles.h"
#include "sales/uNFCupom.h"
#include "shell/base/DBControls.h"
#include "platform/IniFile.h"
#include "platform/Registry.h"
#include "shell/ProgressGuard.h"
#include "shell/ServicosConexaoRemota.h"
#include "shell/Ribbon.h"
#include "shell/StartupHooks.h"
#include "shell/base/FormBaseHooks.h"
#include "shell/uBancoNovo.h"
#include "shell/uFrmLogin.h"
#include "shell/uPrincipal.h"
#include "shell/uUsuario.h"
#include "tests/reports/PdfTexto.h"

void RegistraFormularios();

namespace {

// A caption as the operator reads it: without accelerator marks, line breaks, a closing ':'
// and the blanks around it; case-blind.
QString legivel(QString t)
{
    t.remove(QLatin1Char('&'));
    t.replace(QLatin1Char('\n'), QLatin1Char(' '));
    // Blanks at the end have to go first, or the loop below would not see the colon. It trims
    // after each colon it removes, so "Valor : :" ends as "valor".
    t = t.simplified();
    while (t.endsWith(QLatin1Char(':'))) t = t.left(t.size() - 1).trimmed();
    return t.toCaseFolded();
}

QString legendaDoBotao(const QAbstractButton* b)
{
    // A tool button with a default action is known by the action's text, not by its own.
    if (const auto* t = qobject_cast<const QToolButton*>(b); t && t->defaultAction()) return legivel(t->defaultAction()->text());
    return legivel(b->text());
}

QWidget* primeiroWidget(QLayoutItem* item)
{
    // Callers pass on what the layouts return, and an empty grid cell or form row gives null.
    // Spacers fall through to the final null as well, and nested layouts are searched depth first.
    if (!item) return nullptr;
    if (item->widget()) return item->widget();
    if (QLayout* l = item->layout())
        for (int i = 0; i < l->count(); ++i)
            if (QWidget* w = primeiroWidget(l->itemAt(i))) return w;
    return nullptr;
}

bool ehEntrada(const QWidget* w)
{
    // Buttons count as entries, so check boxes and radio buttons can be found by caption. Date
    // edits are covered by QAbstractSpinBox.
    return qobject_cast<const QLineEdit*>(w) || qobject_cast<const QComboBox*>(w) || qobject_cast<const QAbstractSpinBox*>(w)
           || qobject_cast<const QPlainTextEdit*>(w) || qobject_cast<const QTextEdit*>(w) || qobject_cast<const QAbstractButton*>(w);
}

// A field itself, or the first field inside the panel that holds it with its buttons.
QWidget* entrada(QWidget* w)
{
    if (!w || ehEntrada(w)) return w;
    // isVisibleTo asks only whether something between the child and the panel is hidden, so the
    // choice is the same while the panel itself is not on screen. With no entry inside, the panel
    // is returned.
    for (QWidget* c : w->findChildren<QWidget*>())
        if (ehEntrada(c) && c->isVisibleTo(w)) return c;
    return w;
}

// The field a label stands for in the layouts under `raiz`.
QWidget* campoDoRotulo(QWidget* raiz, QLabel* rotulo)
{
    // An explicit buddy outranks position. After it come form rows, then grids, then boxes, and
    // the first that yields a field decides.
    if (rotulo->buddy()) return rotulo->buddy();
    for (QFormLayout* f : raiz->findChildren<QFormLayout*>()) {
        for (int r = 0; r < f->rowCount(); ++r) {
            QLayoutItem* l = f->itemAt(r, QFormLayout::LabelRole);
            if (l && l->widget() == rotulo) return primeiroWidget(f->itemAt(r, QFormLayout::FieldRole));
        }
    }
    for (QGridLayout* g : raiz->findChildren<QGridLayout*>()) {
        const int i = g->indexOf(rotulo);
        if (i < 0) continue;
        int row, col, rs, cs;
        g->getItemPosition(i, &row, &col, &rs, &cs);
        // Starts past the label's own span: a label at column 0 covering two columns is searched
        // from column 2. Empty cells and further labels are skipped, and the search stays in the
        // label's row.
        for (int c = col + cs; c < g->columnCount(); ++c)
            if (QWidget* w = primeiroWidget(g->itemAtPosition(row, c)); w && !qobject_cast<QLabel*>(w)) return w;
    }
    for (QBoxLayout* b : raiz->findChildren<QBoxLayout*>()) {
        const int i = b->indexOf(rotulo);
        if (i < 0) continue;
        // Only items after the label are considered, so a field placed before its caption is not
        // found here.
        for (int j = i + 1; j < b->count(); ++j)
            if (QWidget* w = primeiroWidget(b->itemAt(j)); w && !qobject_cast<QLabel*>(w)) return w;
    }
    return nullptr;
}

// Types a text key by key; letters beyond ASCII (ã, é, ç...) as the key of their capital with
// their own text, as a keyboard sends them.
void teclas(QWidget* w, const QString& texto)
{
    for (const QChar c : texto) {
        if (c.unicode() < 128) {
            QTest::keyClick(w, c.toLatin1());
            continue;
        }
        // Qt's key codes for these letters equal the code points of the capitals: ã is U+00E3, its
        // capital U+00C3 is Qt::Key_Atilde, and the event's text stays ã.
        const auto tecla = Qt::Key(c.toUpper().unicode());
        QTest::sendKeyEvent(QTest::Press, w, tecla, QString(c), Qt::NoModifier);
        QTest::sendKeyEvent(QTest::Release, w, tecla, QString(c), Qt::NoModifier);
    }
}

// Makes a window the active one and waits until it is.
void ativa(QWidget* janela)
{
    janela->show();
    janela->activateWindow();
    EXPECT_TRUE(QTest::qWaitForWindowActive(janela)) << janela->windowTitle().toStdString();
}

}  // namespace

void SemanaDoBuffet::SetUp()
{
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil));
    // Registry and program folder move to temporary directories before the steps below create or
    // read anything, which gives each test its own database and settings.
    SetRegistryFileForTests(registro_.filePath(QStringLiteral("registro.ini")));
    SetProgramFolderForTests(pasta_.path());
    qunsetenv("KORVA_ADMIN_PASSWORD");
    qunsetenv("KORVA_SUPERVISOR_PASSWORD");
    // Static members, so they can be zeroed before any window exists. Inicia, further down,
    // already runs with them.
    TProgressGuard::EsperaInicioPrograma = 0;
    TfCadAgendamento_Enventos::EsperaMs = 0;
    TfCalendarioDaAgendaEventos::EsperaMs = 0;
    // Clears what an earlier test may have left before the services below are installed. In the
    // opposite order the reset would undo the installation.
    ResetStartupHooks();
    TUsuario::GetInstance().ResetForTests();
    // The services the program's start installs.
    RegistraFormularios();
    InstalaGanchosShell();
    InstalarServicosConexaoRemota();
    dialogs->onShowModal = [this](QDialog* d) {
        // Nobody is there to close an unexpected window, so it is reported and rejected at once
        // and the test does not hang.
        if (janelas_.empty()) {
            ADD_FAILURE() << "janela modal sem condução: " << d->metaObject()->className() << " \"" << d->windowTitle().toStdString() << "\"";
            return int(QDialog::Rejected);
        }
        // The driver leaves the queue before it runs. If it opens another modal window, the nested
        // call then finds the next driver at the front and not this one again.
        auto faz = std::move(janelas_.front());
        janelas_.pop_front();
        ativa(d);
        faz(*d);
        // Lets events posted by the driver's last click or key arrive before the result is read.
        QApplication::processEvents();
        const int r = d->result();
        d->hide();
        return r;
    };

    const QDate hoje = QDate::currentDate();
    // The following Monday, one to seven days ahead: a Wednesday (3) adds 5, a Sunday (7) adds 1,
    // and a Monday (1) adds 7. The real date is used, as the clock is not fixed yet.
    s.segunda = hoje.addDays(8 - hoje.dayOfWeek());
    s.senhaMaster = QStringLiteral("Festa#2026");
    s.senhaSupervisor = QStringLiteral("Sup#2026");
    // The clock is fixed before the database is made, so the first start already runs on the
    // week's Monday.
    Amanhece(0);

    // The first start: no database yet; the operator chooses the administrator's password and
    // the supervisor's.
    dialogs->inputs = {s.senhaMaster, s.senhaMaster, s.senhaSupervisor, s.senhaSupervisor};
    ASSERT_TRUE(PreparaPrimeiroInicio()) << dialogs->texts().join(QStringLiteral(" | ")).toStdString();
    // Both passwords are asked for twice. An input left over would mean a question was not asked,
    // and would answer some later one by mistake.
    ASSERT_TRUE(dialogs->inputs.empty());
    ASSERT_TRUE(QFile::exists(TDMServer::DefaultDatabasePath()));
    {
        const TConnectionParams p = TDMServer::ReadConnectionParams(QStringLiteral("KORVA"));
        // Runs on the database just created, before Inicia starts the program on it.
        korva::test::RegistraEstoqueInserido(p.database, p.user_name, p.password);
    }
    Inicia();
}

void SemanaDoBuffet::TearDown()
{
    // A driver still queued means a window the test counted on never opened. EXPECT lets the
    // clean-up below run all the same.
    EXPECT_TRUE(janelas_.empty()) << janelas_.size() << " janela(s) esperada(s) que não abriram";
    janelas_.clear();
    // The reverse of the order in Inicia, so the data modules are still there while the main
    // window is destroyed.
    principal_.reset();
    modulos_.reset();
    for (const QString& nome : conexoes_) {
        // The false keeps this lookup from opening a closed connection. The temporary handle is
        // gone at the end of the statement, as removeDatabase requires that no handle is in use.
        QSqlDatabase::database(nome, false).close();
        QSqlDatabase::removeDatabase(nome);
    }
    conexoes_.clear();
    ResetStartupHooks();
    FormBaseHooks::Reset();
    RestaurarConexaoRemotaServicos();
    TUsuario::GetInstance().ResetForTests();
    Clock::SetFixed(QDateTime());
    SetProgramFolderForTests(QString());
    SetRegistryFileForTests(QString());
    QLocale::setDefault(QLocale::c());
}

void SemanaDoBuffet::Inicia()
{
    // The program runs once at a time: Encerra has to release the window before a second call.
    ASSERT_FALSE(principal_);
    ASSERT_TRUE(janelas_.empty());
    // A second start of the program asks nothing: the database is there.
    ASSERT_TRUE(PreparaPrimeiroInicio());
    modulos_ = std::make_unique<TModulosDoPrograma>();
    // Queued before the main window is built, because the login window opens during that start.
    // Queued later, the hook would find nothing and reject the login.
    AoAbrir<TFrmLogin>([this](TFrmLogin& login) {
        Digita(login.EdtUsuario, QStringLiteral("MASTER"));
        // The password is not entered through Digita, whose closing Tab would move the focus away
        // before Return is pressed in this edit.
        Clica(login.EdtSenha);
        teclas(login.EdtSenha, s.senhaMaster);
        QTest::keyClick(login.EdtSenha, Qt::Key_Return);
    });
    principal_ = std::make_unique<TfPrincipal>();
    principal_->FormCreate();
    ASSERT_FALSE(principal_->Halted()) << dialogs->texts().join(QStringLiteral(" | ")).toStdString();
    ASSERT_FALSE(principal_->TerminateRequested());
    // Empty again only if the login window did open and used its driver.
    ASSERT_TRUE(janelas_.empty());
    ASSERT_TRUE(TUsuario::GetInstance().Logado());
    principal_->resize(1366, 768);
    ativa(principal_.get());
    // Tests may click only once the start-up opening has ended. The wait pumps events, so work on
    // this thread can finish.
    ASSERT_TRUE(Espera([this] { return !principal_->AberturaCDSAtiva(); }));
}

void SemanaDoBuffet::Encerra()
{
    ASSERT_TRUE(principal_);
    // The question comes up inside close(), so its answer has to be waiting beforehand.
    Responde({IDYES});
    principal_->close();
    QApplication::processEvents();
    // If closing was refused, this return keeps principal_ alive, and the next Inicia stops at its
    // first check.
    ASSERT_FALSE(principal_->isVisible());
    EXPECT_TRUE(dialogs->sawText(QStringLiteral("Deseja Realmente Sair  ?")));
    EXPECT_EQ(principal_->PageCount(), 0);
    principal_.reset();
    modulos_.reset();
    TUsuario::GetInstance().ResetForTests();
}

// Days count from the week's Monday and may pass its end: 4 is the Friday, 7 the Monday after.
void SemanaDoBuffet::Amanhece(int dia, const QTime& hora) { Clock::SetFixed(QDateTime(s.segunda.addDays(dia), hora)); }

QWidget* SemanaDoBuffet::AbreNaFaixa(const QString& legendaDoBotaoNaFaixa)
{
    TRibbon* faixa = principal_ ? principal_->RibbonMenu : nullptr;
    if (!faixa) {
        ADD_FAILURE() << "sem janela principal";
        return nullptr;
    }
    const QString procurado = legivel(legendaDoBotaoNaFaixa);
    // Finds only buttons on the ribbon page now showing, since those of other pages are not
    // visible. That is why it is called again after each tab click.
    auto botaoVisivel = [&]() -> QToolButton* {
        for (QToolButton* b : faixa->findChildren<QToolButton*>())
            if (b->isVisible() && b->defaultAction() && legendaDoBotao(b) == procurado) return b;
        return nullptr;
    };
    QToolButton* botao = botaoVisivel();
    auto* abas = faixa->findChild<QTabBar*>(QStringLiteral("RibbonTabs"));
    // The page already showing is tried first. Tabs are then clicked from left to right and the
    // loop stops at the first match, leaving that page in front for the click below.
    for (int i = 0; !botao && abas && i < abas->count(); ++i) {
        QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(i).center());
        QApplication::processEvents();
        botao = botaoVisivel();
    }
    if (!botao) {
        ADD_FAILURE() << "a faixa não tem o botão \"" << legendaDoBotaoNaFaixa.toStdString() << "\"";
        return nullptr;
    }
    EXPECT_TRUE(botao->isEnabled()) << legendaDoBotaoNaFaixa.toStdString();
    QTest::mouseClick(botao, Qt::LeftButton);
    QApplication::processEvents();
    QWidget* pagina = principal_->ActivePage();
    return pagina ? principal_->PageForm(pagina) : nullptr;
}

QWidget* SemanaDoBuffet::Campo(QWidget* raiz, const QString& nomeOuRotulo)
{
    if (!raiz) return nullptr;
    QWidget* oculto = nullptr;
    // An object name outranks a caption, and a visible match outranks a hidden one. The first
    // hidden match is kept as the fallback, so callers can get a widget that Clica will refuse.
    for (QWidget* w : raiz->findChildren<QWidget*>(nomeOuRotulo)) {
        if (w->isVisible()) return w;
        if (!oculto) oculto = w;
    }
    if (oculto) return oculto;
    const QString procurado = legivel(nomeOuRotulo);
    for (QLabel* l : raiz->findChildren<QLabel*>()) {
        // Several labels may share a caption. One without a field in its layouts does not end the
        // search, and the next is tried.
        if (!l->isVisible() || legivel(l->text()) != procurado) continue;
        if (QWidget* w = campoDoRotulo(raiz, l)) return entrada(w);
    }
    return nullptr;
}

void SemanaDoBuffet::Clica(QWidget* w)
{
    ASSERT_TRUE(w);
    ASSERT_TRUE(w->isVisible()) << w->objectName().toStdString();
    // The window clicked into is the active one, as a desktop makes it (also after a
    // please-wait window that was active went away).
    if (QApplication::activeWindow() != w->window()) {
        w->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(w->window())) << w->window()->windowTitle().toStdString();
    }
    // A radio button or check box takes the click on its mark, at its left.
    const bool marca = qobject_cast<QRadioButton*>(w) || qobject_cast<QCheckBox*>(w);
    // On a check box 200 by 20 the click lands at (8, 10), where the centre would be (100, 10).
    // Below 16 pixels of width the halved width keeps the point inside.
    QTest::mouseClick(w, Qt::LeftButton, {}, marca ? QPoint(std::min(8, w->width() / 2), w->height() / 2) : w->rect().center());
    QApplication::processEvents();
}

void SemanaDoBuffet::Digita(QWidget* campo, const QString& texto)
{
    ASSERT_TRUE(campo);
    ASSERT_TRUE(campo->isVisible()) << campo->objectName().toStdString();
    ASSERT_TRUE(campo->isEnabled()) << campo->objectName().toStdString();
    if (auto* combo = qobject_cast<QComboBox*>(campo); combo && !combo->isEditable()) {
        // A click opens the list; the keyboard walks it to the item and Enter takes it.
        int alvo = -1;
        // The whole list is searched for an exact caption before prefixes are tried, so "Pix" is
        // not taken by an earlier "Pix parcelado".
        for (int i = 0; i < combo->count() && alvo < 0; ++i)
            if (legivel(combo->itemText(i)) == legivel(texto)) alvo = i;
        for (int i = 0; i < combo->count() && alvo < 0; ++i)
            if (legivel(combo->itemText(i)).startsWith(legivel(texto))) alvo = i;
        if (alvo < 0) {
            QStringList itens;
            for (int i = 0; i < combo->count(); ++i) itens << combo->itemText(i);
            FAIL() << combo->objectName().toStdString() << " sem o item \"" << texto.toStdString() << "\" entre \""
                   << itens.join(QStringLiteral("\", \"")).toStdString() << "\"";
        }
        Clica(combo);
        QAbstractItemView* lista = combo->view();
        ASSERT_TRUE(Espera([lista] { return lista->isVisible(); })) << combo->objectName().toStdString();
        // Home makes the first row the starting point whatever was selected before, so item 3
        // takes three presses of Down. The index check after Enter catches a list that moved
        // differently.
        QTest::keyClick(lista, Qt::Key_Home);
        for (int i = 0; i < alvo; ++i) QTest::keyClick(lista, Qt::Key_Down);
        QTest::keyClick(lista, Qt::Key_Return);
        QApplication::processEvents();
        EXPECT_FALSE(lista->isVisible());
        EXPECT_EQ(combo->currentIndex(), alvo) << combo->objectName().toStdString();
    } else {
        QWidget* alvo = campo;
        // In an editable combo box the inner line edit takes the click, the focus and the keys.
        if (auto* combo = qobject_cast<QComboBox*>(campo)) alvo = combo->lineEdit();
        if (auto* e = qobject_cast<QLineEdit*>(alvo)) {
            // A read-only edit would swallow the keys without a sign, so it is refused before
            // typing starts.
            ASSERT_FALSE(e->isReadOnly()) << e->objectName().toStdString();
        }
        Clica(alvo);
        ASSERT_TRUE(alvo->hasFocus()) << alvo->objectName().toStdString() << " sem o foco, que está em "
                                       << (QApplication::focusWidget() ? QApplication::focusWidget()->objectName().toStdString() : std::string("nada"));
        if (auto* data = qobject_cast<QDateTimeEdit*>(campo)) {
            // The first section selected, then digits only: a full section hands over to the next one.
            QTest::keyClick(data, Qt::Key_Home);
            // In "05/08/2026" the first character that is no digit stands at 2, so two Shift+Right
            // select the day. Text without a separator gives -1 and selects nothing.
            const int primeira = int(data->text().indexOf(QRegularExpression(QStringLiteral("[^0-9]"))));
            for (int i = 0; i < primeira; ++i) QTest::keyClick(data, Qt::Key_Right, Qt::ShiftModifier);
            QString digitos = texto;
            digitos.remove(QRegularExpression(QStringLiteral("[^0-9]")));
            teclas(data, digitos);
            // Only digits were typed, but the comparison uses texto whole, so it must be written
            // exactly as the field displays dates, separators included.
            EXPECT_EQ(data->text(), texto) << data->objectName().toStdString();
        } else {
            // Selecting everything makes the first key replace the old content. With an empty
            // texto no key follows, and the field keeps what it had.
            QTest::keyClick(alvo, Qt::Key_A, Qt::ControlModifier);
            teclas(alvo, texto);
        }
    }
    // Tab goes to whichever widget holds the focus now, as typing may have moved it. Leaving the
    // field lets the form react to the new value before the next step.
    QTest::keyClick(QApplication::focusWidget() ? QApplication::focusWidget() : campo, Qt::Key_Tab);
    QApplication::processEvents();
}

QAbstractButton* SemanaDoBuffet::Botao(QWidget* raiz, const QString& legendaOuNome)
{
    // With a null raiz the visible top-level windows are searched, and the first match wins.
    // Disabled buttons count as absent, so Clica by caption reports them as not found.
    QWidgetList raizes;
    if (raiz) raizes << raiz;
    else
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible()) raizes << w;
    const QString procurado = legivel(legendaOuNome);
    for (QWidget* r : raizes)
        for (QAbstractButton* b : r->findChildren<QAbstractButton*>())
            if (b->isVisible() && b->isEnabled() && (b->objectName() == legendaOuNome || legendaDoBotao(b) == procurado)) return b;
    return nullptr;
}

void SemanaDoBuffet::Clica(QWidget* raiz, const QString& legendaOuNome)
{
    QAbstractButton* b = Botao(raiz, legendaOuNome);
    ASSERT_TRUE(b) << "botão \"" << legendaOuNome.toStdString() << "\"";
    Clica(b);
}

void SemanaDoBuffet::Aba(QWidget* raiz, const QString& legenda)
{
    ASSERT_TRUE(raiz);
    const QString procurada = legivel(legenda);
    for (QTabBar* abas : raiz->findChildren<QTabBar*>()) {
        if (!abas->isVisible()) continue;
        for (int i = 0; i < abas->count(); ++i) {
            // The first visible bar with this caption decides. If its tab is disabled or hidden
            // the test fails here and no other bar is tried.
            if (legivel(abas->tabText(i)) != procurada) continue;
            ASSERT_TRUE(abas->isTabEnabled(i) && abas->isTabVisible(i)) << "aba " << legenda.toStdString();
            QTest::mouseClick(abas, Qt::LeftButton, {}, abas->tabRect(i).center());
            QApplication::processEvents();
            // Confirms the click took effect, since a form may refuse to change pages.
            ASSERT_EQ(abas->currentIndex(), i) << "aba " << legenda.toStdString();
            return;
        }
    }
    // Reached only when no tab matched. The visible captions are gathered for the failure message.
    QStringList vistas;
    for (QTabBar* abas : raiz->findChildren<QTabBar*>())
        for (int i = 0; abas->isVisible() && i < abas->count(); ++i)
            if (abas->isTabVisible(i)) vistas << abas->tabText(i);
    FAIL() << "sem a aba \"" << legenda.toStdString() << "\" entre " << vistas.join(QStringLiteral(", ")).toStdString();
}

void SemanaDoBuffet::LancaVenda(TfNFCupom* cupom, const Semana& s, const QString& vendedor, const QString& forma,
                                const QString& quantidade)
{
    Clica(cupom, QStringLiteral("Incluir"));
    Clica(cupom->DBEditIDCliente);
    // The parameter s hides the fixture's member of the same name. The code is typed with plain
    // key clicks and confirmed with Return, not left with Tab as Digita does.
    QTest::keyClicks(cupom->DBEditIDCliente, QString::number(s.cliente));
    QTest::keyClick(cupom->DBEditIDCliente, Qt::Key_Return);
    QApplication::processEvents();
    Digita(cupom->dblID_Vendedor, vendedor);
    Digita(cupom->dblFormaPagamento, forma);
    Clica(cupom->edtCodBarra);
    QTest::keyClicks(cupom->edtCodBarra, QStringLiteral("7891234500017"));
    // Return closes the code, as a bar code reader usually sends it. The quantity is filled in
    // only afterwards, and btGravarItem then records the item.
    QTest::keyClick(cupom->edtCodBarra, Qt::Key_Return);
    QApplication::processEvents();
    Digita(cupom->editItemQuantidade, quantidade);
    Clica(cupom->btGravarItem);
}

void SemanaDoBuffet::Tecla(Qt::Key tecla, Qt::KeyboardModifiers mod)
{
    QWidget* w = QApplication::focusWidget();
    // With no focused widget the key goes to the active window, so shortcuts still have a target.
    if (!w) w = QApplication::activeWindow();
    ASSERT_TRUE(w);
    QTest::keyClick(w, tecla, mod);
    QApplication::processEvents();
}

// Returns as soon as the condition holds, and false after 10 seconds. It records no failure
// itself, so callers wrap it in an assertion.
bool SemanaDoBuffet::Espera(const std::function<bool()>& pronto) { return QTest::qWaitFor(pronto, 10000); }

QStringList SemanaDoBuffet::Avisos()
{
    QStringList l;
    const auto& mostrados = dialogs->shown;
    // avisosLidos_ is the index of the first unread entry: with 3 read and 5 shown, entries 3 and
    // 4 are returned. The minimum covers a list that has become shorter since.
    for (size_t i = std::min<size_t>(avisosLidos_, mostrados.size()); i < mostrados.size(); ++i) {
        const auto& m = mostrados[i];
        // Entries of other kinds are left out of the result but still count as read below.
        if (m.kind == "message" || m.kind == "panel" || m.kind == "box" || m.kind == "dialog") l << m.text;
    }
    avisosLidos_ = int(mostrados.size());
    return l;
}

void SemanaDoBuffet::FechaOsLivros(const QString& dia)
{
    const QString nome = QStringLiteral("semana_livros");
    {
        // The inner block ends the life of db before removeDatabase runs, which Qt requires for a
        // connection to be removed cleanly.
        const TConnectionParams p = TDMServer::ReadConnectionParams(QStringLiteral("KORVA"));
        QSqlDatabase db = AddFirebirdConnection(nome, p.database, p.user_name, p.password);
        if (!db.open()) {
            ADD_FAILURE() << dia.toStdString() << ": " << db.lastError().text().toStdString();
        } else {
            // Compared with an empty list, so a failure prints the broken rules themselves.
            EXPECT_EQ(korva::test::VerificaInvariantes(db), QStringList()) << "os livros de " << dia.toStdString();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(nome);
}

QSqlDatabase SemanaDoBuffet::conexao(const QString& banco)
{
    const QString nome = QStringLiteral("semana_outra_estacao_") + banco;
    if (!conexoes_.contains(nome)) {
        const TConnectionParams p = TDMServer::ReadConnectionParams(banco);
        // Noted before the connection is opened, so TearDown removes it even when opening fails.
        // Later calls for the same banco reuse it.
        conexoes_ << nome;
        QSqlDatabase db = AddFirebirdConnection(nome, p.database, p.user_name, p.password);
        EXPECT_TRUE(db.open()) << banco.toStdString() << ": " << db.lastError().text().toStdString();
    }
    return QSqlDatabase::database(nome);
}

std::vector<QVariantList> SemanaDoBuffet::Linhas(const QString& sql, const QVariantList& valores, const QString& banco)
{
    QSqlDatabase db = conexao(banco);
    // Each reading sees what the program committed up to now.
    db.commit();
    // A transaction of its own gives the reading a fresh view, where one still open could keep
    // showing older data.
    db.transaction();
    QSqlQuery q(db);
    std::vector<QVariantList> linhas;
    q.prepare(sql);
    // Values are bound by position, so their order must follow the placeholders in sql.
    for (const QVariant& v : valores) q.addBindValue(v);
    // A failed query marks the test as failed and returns no rows. Its transaction stays open
    // until the commit at the start of the next reading.
    if (!q.exec()) {
        ADD_FAILURE() << sql.toStdString() << ": " << q.lastError().text().toStdString();
        return linhas;
    }
    while (q.next()) {
        QVariantList l;
        for (int i = 0, n = q.record().count(); i < n; ++i) l << q.value(i);
        linhas.push_back(l);
    }
    db.commit();
    return linhas;
}

QVariant SemanaDoBuffet::Valor(const QString& sql, const QVariantList& valores, const QString& banco)
{
    const auto l = Linhas(sql, valores, banco);
    // Only the first column of the first row counts. No row gives an invalid QVariant, as does a
    // failed query, which Linhas has already reported.
    return l.empty() || l.front().isEmpty() ? QVariant() : l.front().front();
}

QString SemanaDoBuffet::TextoDoPdf(const QString& arquivo)
{
    QProcess p;
    // The final "-" makes pdftotext write to standard output, so no text file is left behind. The
    // tool must be on the search path.
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), arquivo, QStringLiteral("-")});
    // False after 30 seconds, and also when the process could not be started.
    EXPECT_TRUE(p.waitForFinished(30000)) << arquivo.toStdString();
    EXPECT_EQ(p.exitCode(), 0) << arquivo.toStdString() << ": " << p.readAllStandardError().toStdString();
    return Simplificado(QString::fromUtf8(p.readAllStandardOutput()));
}
