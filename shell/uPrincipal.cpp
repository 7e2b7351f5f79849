/*
 * Builds the main window and runs the session around it: connection, login, choice of company,
 * then the actions of the ribbon. Each action comes from a table, and its trigger passes through
 * ExecutaAcao, which catches what is thrown, to executaAcao, which runs a registered handler, a
 * dialog, a program or a page. Open forms are kept in pages_, whose order matches the tab bar
 * index for index, so a change to one needs the same change to the other. The current company is
 * held at once in globals, in empresa_ and in DMClient. The first show starts a worker that fills
 * lookup datasets, and actions are refused until it ends; it reads module switches that FormCreate
 * sets.
 */
#include "shell/uPrincipal.h"
#include "shell/Branding.h"
#include "shell/FormFactory.h"
#include "data/ConfiguracoesGerais.h"
#include "shell/Halt.h"
#include "shell/KorvaApplication.h"
#include "shell/ProgramasExternos.h"
#include "shell/Ribbon.h"
#include "shell/StartupHooks.h"
#include "shell/uAcoes.h"
#include "shell/uSelecionarEmpresas.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "data/uThreadAbrirCDS.h"
#include "data/upgrade/uReestruturaDB.h"
#include "data/upgrade/uVersao.h"
#include "shell/uVelarim_Processos.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"
#include "platform/IniFile.h"
#include "platform/Process.h"
#include "platform/Registry.h"
#include "platform/VersaoPrograma.h"

#include <QAction>
#include <QApplication>
#include <QCalendarWidget>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QProgressBar>
#include <QScrollArea>
#include <QSqlError>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStatusTipEvent>
#include <QTabBar>
#include <QThread>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <malloc.h>

// Zero means that no company is current. DMClient->idEmpresa_DM carries the same number and is set
// beside this one wherever it changes here, so new code must write both.
int iID_EmpresaAtual = 0;
QString sNomeFantasiaEmpresaAtual;
QString sCNPJEmpresaAtual;
TfPrincipal* fPrincipal = nullptr;

namespace {
// Keys of the wait windows: a window is closed by the key it was shown with, so each show and its
// close must use the same constant.
const char* const kAguarde = "Velarim_Informar";
const char* const kMensagem = "frmMensagem";
const char* const kFechar = "Velarim_Fechar";

// Qt counts the days from 1 (Monday) to 7 (Sunday), while the table starts on Sunday. The
// remainder by 7 joins them: Sunday gives 7 % 7 = 0, "Domingo", and Wednesday gives 3, "Quarta".
QString nomeDiaSemana(const QDate& d)
{
    static const char* const nomes[] = {"Domingo", "Segunda", "Terça", "Quarta", "Quinta", "Sexta", "Sábado"};
    return QString::fromUtf8(nomes[d.dayOfWeek() % 7]);
}

// The version set on the application object wins; VersaoDoPrograma() answers only when that one is
// empty.
QString versaoPrograma()
{
    const QString v = QCoreApplication::applicationVersion();
    return v.isEmpty() ? VersaoDoPrograma() : v;
}
} // namespace

// ====================================================================== creation

TfPrincipal::TfPrincipal(QWidget* parent) : QMainWindow(parent)
{
    setObjectName(QStringLiteral("fPrincipal"));
    // Set before the widgets are built, so code reached from the calls below already finds the
    // window through the global.
    fPrincipal = this;
    setWindowTitle(Branding().tituloJanela);
    // The actions come first: criaComponentes looks them up by name to fill the ribbon and the
    // booking shortcut.
    criaAcoes();
    criaComponentes();
    // Installed on the whole application because a detached form is a window without a parent,
    // whose events do not pass through this one.
    qApp->installEventFilter(this);
}

TfPrincipal::~TfPrincipal()
{
    // Turns off eventFilter and releEmpresaDoCadastro, which would otherwise work on a window that
    // is half gone.
    destroying_ = true;
    qApp->removeEventFilter(this);
    // The interruption is only a request; wait() blocks until the worker has returned, so it no
    // longer runs while the members are destroyed.
    if (thread_) {
        thread_->requestInterruption();
        thread_->wait();
    }
    // Closing callbacks are dropped because they would use this window. A form still in its page
    // dies with the page as its child, but a detached one has no parent and must be deleted by
    // hand.
    for (auto& p : pages_) {
        p.aoFechar = nullptr;
        if (p.separada && p.form) delete p.form.data();
    }
    if (fPrincipal == this) fPrincipal = nullptr;
}

// Makes one action, owned by the window, for each row of the table. The object name is the key
// that Acao() later searches by, so it must stay equal to the name in the table.
void TfPrincipal::criaAcoes()
{
    for (const TAcaoInfo& info : TabelaAcoes()) {
        auto* a = new QAction(ActionIcon(info.nome, info.caption, 32), info.caption, this);
        a->setObjectName(info.nome);
        a->setStatusTip(info.hint);
        a->setToolTip(info.hint);
        a->setProperty("Categoria", info.categoria);
        a->setProperty("ImageIndex", info.imagem);
        a->setVisible(info.visivel);
        // Disabling is what blocks such an action: executaAcao turns away an action that is not
        // enabled.
        if (info.abertura == TAbertura::SemHandler) {
            a->setProperty("SemHandler", true);
            a->setEnabled(false);
        }
        // The lambda keeps its own copy of the name, so it does not depend on the table row that
        // the loop refers to.
        const QString nome = info.nome;
        connect(a, &QAction::triggered, this, [this, nome] { ExecutaAcao(nome); });
        acoes_.append(a);
        // Reachable by its key wherever the ribbon page stands.
        addAction(a);
    }
}

// Lays the window out from top to bottom: ribbon, wait row, central area, company line and status
// bar. The widgets get Qt parents, which free them with the window.
void TfPrincipal::criaComponentes()
{
    auto* central = new QWidget(this);
    auto* v = new QVBoxLayout(central);
    v->setContentsMargins(0, 0, 0, 0);
    v->setSpacing(0);

    RibbonMenu = new TRibbon(central);
    for (const QString& p : PaginasRibbon()) RibbonMenu->AddPage(p);
    // Large buttons for small groups, small ones where a group holds many actions.
    std::map<std::pair<QString, QString>, int> porGrupo;
    // The places are counted in a first pass because the button size depends on the whole group:
    // with four places all its buttons are large, with five all are small.
    for (const TLugarRibbon& l : LugaresRibbon())
        if (!l.menuAplicacao) ++porGrupo[{l.pagina, l.grupo}];
    for (const TLugarRibbon& l : LugaresRibbon()) {
        QAction* a = Acao(l.acao);
        // A place that names an action absent from the table is skipped, though it was counted
        // above.
        if (!a) continue;
        if (l.menuAplicacao) RibbonMenu->AddApplicationMenuAction(a);
        else RibbonMenu->AddAction(l.pagina, l.grupo, a, porGrupo[{l.pagina, l.grupo}] <= 4);
    }
    // The forms the table places on no group, on the page of their category.
    std::map<QString, int> outras;
    // Here the count is by page, not by group: a page with five of these actions shows all five
    // small, even when they stand in different groups.
    for (const TLugarRibbon& l : LugaresOutrasFuncoes()) ++outras[l.pagina];
    for (const TLugarRibbon& l : LugaresOutrasFuncoes())
        if (QAction* a = Acao(l.acao)) {
            // An action kept out of sight in the list shows where it now stands.
            a->setVisible(true);
            RibbonMenu->AddAction(l.pagina, l.grupo, a, outras[l.pagina] <= 4);
        }
    RibbonMenu->SetCurrentPage(PaginaInicialRibbon());
    v->addWidget(RibbonMenu);

    auto* aguardeRow = new QWidget(central);
    auto* ah = new QHBoxLayout(aguardeRow);
    ah->setContentsMargins(6, 2, 6, 2);
    lblAguarde = new QLabel(QStringLiteral("Aguarde...."), aguardeRow);
    lblAguarde->setObjectName(QStringLiteral("lblAguarde"));
    GaugeAbrirCDS = new QProgressBar(aguardeRow);
    GaugeAbrirCDS->setObjectName(QStringLiteral("GaugeAbrirCDS"));
    GaugeAbrirCDS->setRange(0, 11);
    GaugeAbrirCDS->setValue(0);
    ah->addWidget(lblAguarde, 1);
    ah->addWidget(GaugeAbrirCDS, 2);
    lblAguarde->hide();
    GaugeAbrirCDS->hide();
    v->addWidget(aguardeRow);

    area_ = new QStackedWidget(central);
    // With no page open: the calendar and the booking shortcut.
    home_ = new QWidget(area_);
    home_->setObjectName(QStringLiteral("pFundo"));
    auto* hh = new QHBoxLayout(home_);
    auto* col = new QVBoxLayout;
    MonthCalendarMenu = new QCalendarWidget(home_);
    MonthCalendarMenu->setObjectName(QStringLiteral("MonthCalendarMenu"));
    MonthCalendarMenu->setVerticalHeaderFormat(QCalendarWidget::ISOWeekNumbers);
    MonthCalendarMenu->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    MonthCalendarMenu->setMaximumSize(320, 220);
    col->addWidget(MonthCalendarMenu);
    sbAtalhoAgenda = new QToolButton(home_);
    sbAtalhoAgenda->setObjectName(QStringLiteral("sbAtalhoAgenda"));
    // As its default action, the button takes icon, text and enabled state from the action, and a
    // click triggers it, so it passes through ExecutaAcao like a ribbon button.
    sbAtalhoAgenda->setDefaultAction(Acao(QStringLiteral("ac_eve_agenta")));
    sbAtalhoAgenda->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    sbAtalhoAgenda->setIconSize(QSize(48, 48));
    sbAtalhoAgenda->setAutoRaise(true);
    sbAtalhoAgenda->setMinimumSize(140, 90);
    col->addWidget(sbAtalhoAgenda, 0, Qt::AlignHCenter);
    col->addStretch(1);
    hh->addLayout(col);
    hh->addStretch(1);
    area_->addWidget(home_);

    // The tab bar and the page stack are two separate widgets that know nothing of each other. The
    // signal handlers below, novaPagina and removePagina keep them in step with pages_.
    pagesArea_ = new QWidget(area_);
    auto* pv = new QVBoxLayout(pagesArea_);
    pv->setContentsMargins(0, 0, 0, 0);
    pv->setSpacing(0);
    JvTabBar = new QTabBar(pagesArea_);
    JvTabBar->setObjectName(QStringLiteral("JvTabBar"));
    JvTabBar->setTabsClosable(true);
    JvTabBar->setMovable(true);
    JvTabBar->setExpanding(false);
    JvTabBar->setContextMenuPolicy(Qt::CustomContextMenu);
    JvPageList = new QStackedWidget(pagesArea_);
    JvPageList->setObjectName(QStringLiteral("JvPageList"));
    pv->addWidget(JvTabBar);
    pv->addWidget(JvPageList, 1);
    area_->addWidget(pagesArea_);
    v->addWidget(area_, 1);

    pDadosEmpresa = new QLabel(central);
    pDadosEmpresa->setObjectName(QStringLiteral("pDadosEmpresa"));
    pDadosEmpresa->setStyleSheet(QStringLiteral("QLabel { background: #e4ebf5; padding: 3px 8px; font-weight: bold; color: #23395d; }"));
    v->addWidget(pDadosEmpresa);
    setCentralWidget(central);

    StatusBarMenu = new QStatusBar(this);
    StatusBarMenu->setObjectName(QStringLiteral("StatusBarMenu"));
    // Panel 0 shows the date, panel 1 the time and panel 2 the hint of the action under the
    // pointer. The first two are centred.
    const int larguras[4] = {200, 120, 520, 70};
    for (int i = 0; i < 4; ++i) {
        StatusPanel[i] = new QLabel(StatusBarMenu);
        StatusPanel[i]->setFixedWidth(larguras[i]);
        StatusPanel[i]->setFrameShape(QFrame::StyledPanel);
        if (i < 2) StatusPanel[i]->setAlignment(Qt::AlignCenter);
        StatusBarMenu->addWidget(StatusPanel[i]);
    }
    StatusPanel[0]->setText(QStringLiteral("Data do Sistema"));
    StatusPanel[1]->setText(QStringLiteral("Hora do Sistema"));
    setStatusBar(StatusBarMenu);

    PopupMenu = new QMenu(this);
    PopupMenu->setObjectName(QStringLiteral("PopupMenu"));
    // The three entries work on the active page. The handler below makes the clicked tab the
    // active one before the menu appears; a click beside the tabs leaves the selection, and the
    // menu then works on the current page.
    PopupMenu->addAction(QStringLiteral("Fechar"), this, [this] { if (QWidget* p = ActivePage()) FecharPagina(p); });
    PopupMenu->addAction(QStringLiteral("Fechar todas as abas exceto esta"), this,
                         [this] { if (QWidget* p = ActivePage()) FecharPagina(p, true); });
    PopupMenu->addAction(QStringLiteral("Abrir aba em janela separada"), this, [this] { if (QWidget* p = ActivePage()) SepararAba(p); });
    connect(JvTabBar, &QTabBar::customContextMenuRequested, this, [this](const QPoint& pos) {
        const int i = JvTabBar->tabAt(pos);
        if (i >= 0) JvTabBar->setCurrentIndex(i);
        PopupMenu->popup(JvTabBar->mapToGlobal(pos));
    });
    connect(JvTabBar, &QTabBar::tabCloseRequested, this, [this](int i) {
        if (i >= 0 && i < PageCount()) FecharPagina(pages_[size_t(i)].page);
    });
    // pages_ is changed before the tab bar both when a page is added and when one is removed, so
    // the index received here already fits the list. With no tab left the index is -1 and nothing
    // is done.
    connect(JvTabBar, &QTabBar::currentChanged, this, [this](int i) {
        if (i >= 0 && i < PageCount()) JvPageList->setCurrentWidget(pages_[size_t(i)].page);
    });
    // The tab bar has already moved its tab, so the same move is repeated in pages_ and in the
    // stack. Moving A from 0 to 2 in A, B, C: the erase leaves B, C and the insert at 2 gives B,
    // C, A. Taking a page out of the stack can change the visible one, so it is chosen again at
    // the end.
    connect(JvTabBar, &QTabBar::tabMoved, this, [this](int from, int to) {
        Pagina p = pages_[size_t(from)];
        pages_.erase(pages_.begin() + from);
        pages_.insert(pages_.begin() + to, p);
        JvPageList->removeWidget(p.page);
        JvPageList->insertWidget(to, p.page);
        JvPageList->setCurrentWidget(pages_[size_t(JvTabBar->currentIndex())].page);
    });

    Timer1 = new QTimer(this);
    Timer1->setInterval(1000);
    connect(Timer1, &QTimer::timeout, this, &TfPrincipal::Timer1Timer);
    Timer1->start();
    // Called once at once, so the panels show date and time without waiting for the first second.
    Timer1Timer();

    DefineCaptionRibbon(QStringLiteral("Korva - Administração Buffet"));
    atualizaArea();
    resize(1280, 760);
}

// Finds an action by its exact object name; null when no action carries it.
QAction* TfPrincipal::Acao(const QString& nome) const
{
    for (QAction* a : acoes_)
        if (a->objectName() == nome) return a;
    return nullptr;
}

// ====================================================================== start-up

void TfPrincipal::aguarde(const QString& texto)
{
    // May be called again while the window is open, to change its text. The events are processed
    // here because the step that follows usually holds the main thread, and the text would not be
    // painted until it ended.
    StartupHooks().MostraAguarde(QString::fromLatin1(kAguarde), texto);
    aguardeAberto_ = true;
    QCoreApplication::processEvents();
}

// The flag makes a second call harmless, so FormCreate can close the window at its end whichever
// step stopped the sequence.
void TfPrincipal::fechaAguarde()
{
    if (!aguardeAberto_) return;
    aguardeAberto_ = false;
    StartupHooks().FechaAguarde(QString::fromLatin1(kAguarde));
}

// Runs the start-up and turns its end into state. A Halt in any step arrives as EHalt: the code is
// kept in exitCode_, and halted_ lets the window close later without asking the user.
void TfPrincipal::FormCreate()
{
    try {
        startupSequence();
    } catch (const EHalt& h) {
        halted_ = true;
        exitCode_ = h.code();
    } catch (...) {
        // The remaining steps are skipped; the handler shows the error.
        fechaAguarde();
        ManipulaExcecao(std::current_exception());
    }
    fechaAguarde();
}

// The order matters: each step relies on the ones before it. The connection precedes every query,
// the login precedes the choice of company, and the wait window is closed before a step that talks
// to the user. Conectar_DB returns true or halts, so its result needs no test.
void TfPrincipal::startupSequence()
{
    // 1. Unhandled exceptions reach the application-wide handler through the
    // application object; the hint handler is the status-tip event (see event()).
    // 2. Connection.
    Conectar_DB();
    // 3. The wait window.
    aguarde(QString());
    // 4. Edition switches of the buffet edition.
    DMClient->bModuloLoteamento = false;
    DMClient->bModuloAutorizacoes = false;
    DMClient->bModuloEventos = true;
    DMClient->bModuloCRM = false;
    DMClient->bModuloVendas_Externas = false;
    DMClient->bModuloFechamento = false;
    // 5. The stored-XML connection is not needed until a fiscal form opens.
    DMServer->CloseConexaoDBNFe();
    // 6. Login.
    fechaAguarde();
    Login_Logout();
    aguarde(QStringLiteral("Selecionando Empresas"));
    // 7. Company.
    if (DMClient->Quantidade_Empresa_Cadastradas_SDS() <= 1) {
        aguarde(QStringLiteral("Selecionando Empresa ( 1 )"));
        // The only company, whatever its identifier (one made anew after the first was
        // removed is not company 1).
        const QVariant unica = DMClient->ConsultaValor(QStringLiteral("select min(ID) from EMPRESA"), {},
                                                       QStringLiteral("Seleciona Empresa Dados Resumo"));
        // With no company registered min(ID) is null and 1 is looked up instead.
        // DefineEmpresaAtual finds no such row and leaves the identifier at 0, and step 10 then
        // ends the start-up.
        DefineEmpresaAtual(unica.isNull() ? 1 : unica.toInt());
        if (!DMClient->SelecionaConfig_Gerais_Empresa(iID_EmpresaAtual)) {
            BringApplicationToFront();
            ShowMessage(QStringLiteral("Atenção...\nÉ necessário incluir as Configurações Gerais na aba CONFIGURAÇÕES !!!"));
        }
        DefineCaptionRibbon(QStringLiteral("Korva - Administração Buffet"));
    } else {
        fechaAguarde();
        SelecionarEmpresas();
        aguarde(QStringLiteral("Selecionando Empresas"));
    }
    // 8. New version.
    const TResultadoVersao versao = StartupHooks().VerificaVersao(sCNPJEmpresaAtual);
    if (versao == TResultadoVersao::Encerrar) RequestTerminate();
    // A check abandoned for want of internet has said so; the company must still exist and
    // have its tax regime, internet or not.
    // 9. Date format.
    aguarde(QStringLiteral("Configurando Data..."));
    SetDataFormat();
    MonthCalendarMenu->setSelectedDate(Clock::Today());
    // 10. The company must exist.
    aguarde(QStringLiteral("Configurando Empresa..."));
    exigeEmpresa();
    // 11. Tax regime.
    if (empresa_.tipoRegime.trimmed().isEmpty()) {
        fechaAguarde();
        ShowMessage(QStringLiteral("Atenção...\nAbra a tela de cadastro de Empresa e marque o Tipo de Regime para continuar."));
        // The page can open only while thread_ is null, that is, before the first show has started
        // the lookups or after they are done; in between executaAcao returns without opening it.
        ExecutaAcao(QStringLiteral("ac_cad_empresa"));
    }
}

// Tests empresa_, which DefineEmpresaAtual fills, and not the global identifier. Without a company
// it clears the shared values, shows the message and halts. From the start-up the halt is caught
// in FormCreate, from a menu action in ExecutaAcao.
void TfPrincipal::exigeEmpresa()
{
    if (!empresa_.existe) {
        fechaAguarde();
        iID_EmpresaAtual = 0;
        // The warning is stored as the company's name so that LinhaEmpresa() shows it in the line
        // at the bottom.
        sNomeFantasiaEmpresaAtual = QStringLiteral("ATENÇÃO... É NECESSÁRIO CADASTRAR UMA EMPRESA.");
        sCNPJEmpresaAtual.clear();
        DMClient->idEmpresa_DM = 0;
        pDadosEmpresa->setText(LinhaEmpresa());
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nNenhuma Empresa foi selecionado ou não exite.\nContate o Administrador do Sistema."));
        Halt(0);
    }
}

// Returns only on success; both failure branches end in Halt. A missing VerificarConexao hook
// counts as a failed connection.
bool TfPrincipal::Conectar_DB()
{
    BringApplicationToFront();
    StartupHooks().MostraAguarde(QString::fromLatin1(kMensagem),
                                 QStringLiteral("Aguarde...conectando ao Banco de Dados.\n") + Branding().tituloLongo
                                     + QStringLiteral("\nModulo - Comercial"));
    QCoreApplication::processEvents();
    const bool ok = StartupHooks().VerificarConexao && StartupHooks().VerificarConexao();
    StartupHooks().FechaAguarde(QString::fromLatin1(kMensagem));
    if (ok) {
        // The remote server's customer stands for the company until one is chosen.
        if (DMClient->bConexaoRemota_Usar) sCNPJEmpresaAtual = DMClient->sCNPJ_Cliente_Korva;
        return true;
    }
    // The engine's reason, in Portuguese with what to check, stands between the message and
    // its last line.
    const QString motivo = DMClient ? DMClient->sMotivoFalhaConexao.trimmed() : QString();
    const QString linhaMotivo = motivo.isEmpty() ? QString() : QStringLiteral("\n\n") + motivo + QStringLiteral("\n");
    if (DMClient && DMClient->bConexaoRemota_Usar) {
        MessageDlg(QStringLiteral("Atenção... Falha na Conexão Remota (Servidor DNS)\nNão foi possível conectar ao Banco de Dados \"REMOTO\".")
                       + linhaMotivo + QStringLiteral("\nContate o Administrador do Sistema"),
                   MsgType::Warning, mbOK);
        Halt(0);
    }
    MessageDlg(QStringLiteral("Atenção...Não foi possível conectar ao Banco de Dados.") + linhaMotivo
                   + QStringLiteral("\nContate o Administrador do Sistema"),
               MsgType::Warning, mbOK);
    // Only a local connection offers the choice of where the database is. The program halts
    // afterwards even if a new place was chosen: the connection is not tried again in this run.
    if (StartupHooks().LocalBancoDados) StartupHooks().LocalBancoDados();
    Halt(0);
}

// Serves the start-up and the change of user. The pages are closed first so that no form of the
// previous user stays open; a login that is missing or refused halts the program.
void TfPrincipal::Login_Logout()
{
    FecharPaginas();
    const bool ok = StartupHooks().Login && StartupHooks().Login(*this);
    if (!ok) {
        MessageDlg(QStringLiteral("Você não se logou corretamente.\n A aplicação será encerrada !"), MsgType::Information, mbOK);
        Halt(0);
    }
    // The data module keeps its own copy of the user, so it is renewed after each login.
    // executaAcao reads it there to test whether the company is released to the new user.
    DMClient->IDUsuario = TUsuario::GetInstance().ID();
    DMClient->NomeUsuario = TUsuario::GetInstance().Nome();
}

void TfPrincipal::SelecionarEmpresas()
{
    if (StartupHooks().SelecionarEmpresas) StartupHooks().SelecionarEmpresas(*this);
    // Missing general settings only bring a warning: the user stays in the chosen company and can
    // add them from the settings page of the ribbon.
    if (!DMClient->SelecionaConfig_Gerais_Empresa(iID_EmpresaAtual)) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nÉ necessário incluir as Configurações Gerais na aba CONFIGURAÇÕES !!!"));
    }
}

void TfPrincipal::SetDataFormat()
{
    RegistryWriteString(QStringLiteral("Control Panel\\International"), QStringLiteral("sShortDate"), QStringLiteral("dd/MM/yyyy"));
}

// Reads one company by its identifier. A failing query is shown to the user and then returns the
// same empty summary as an identifier with no row, so callers need to test only the field existe.
TfPrincipal::EmpresaResumo TfPrincipal::selecionaEmpresaResumo(int id)
{
    EmpresaResumo r;
    try {
        QSqlQuery q(DMServer->Conexao());
        q.prepare(QStringLiteral("select ID, NOMEFANTASIA, RAZAOSOCIAL, CNPJ, TIPO_REGIME from EMPRESA where ID = ?"));
        q.addBindValue(id);
        // The database's own text is preferred; the general Qt text stands in when the driver
        // supplies none.
        if (!q.exec()) throw EDatabaseError(q.lastError().databaseText().isEmpty() ? q.lastError().text() : q.lastError().databaseText());
        if (q.next()) {
            r.existe = true;
            r.id = q.value(0).toInt();
            r.nomeFantasia = q.value(1).toString();
            r.razaoSocial = q.value(2).toString();
            r.cnpj = q.value(3).toString();
            r.tipoRegime = q.value(4).toString();
        }
    } catch (const EKorva& e) {
        TDMClientBase::MostraErroSQL(QStringLiteral("Seleciona Empresa Dados Resumo"), e.message());
    }
    return r;
}

// The one place that changes the company everywhere together: empresa_, the three globals, the
// data module and the line at the bottom. An unknown identifier leaves 0 and empty texts, not the
// previous company, and returns false.
bool TfPrincipal::DefineEmpresaAtual(int id)
{
    empresa_ = selecionaEmpresaResumo(id);
    iID_EmpresaAtual = empresa_.existe ? empresa_.id : 0;
    sNomeFantasiaEmpresaAtual = empresa_.existe ? empresa_.nomeFantasia : QString();
    sCNPJEmpresaAtual = empresa_.existe ? empresa_.cnpj : QString();
    DMClient->idEmpresa_DM = iID_EmpresaAtual;
    pDadosEmpresa->setText(LinhaEmpresa());
    return empresa_.existe;
}

QString TfPrincipal::LinhaEmpresa() const
{
    // Name and CNPJ go into a single arg() call, which replaces both markers in one pass. With two
    // chained calls, a company name that contained "%3" would have the CNPJ written into it.
    return QStringLiteral("Empresa : %1 - %2  CNPJ : %3").arg(iID_EmpresaAtual).arg(sNomeFantasiaEmpresaAtual, sCNPJEmpresaAtual);
}

// Adds the support phone, the e-mail and the version to the title it is given, so callers pass the
// title alone.
void TfPrincipal::DefineCaptionRibbon(const QString& titulo)
{
    RibbonMenu->SetCaption(titulo + QStringLiteral(" | Contato celular ") + Branding().foneSuporte + QStringLiteral(" e-mail: ")
                           + Branding().emailContato + QStringLiteral(" | - Versão: ") + versaoPrograma());
}

void TfPrincipal::Timer1Timer()
{
    const QDateTime agora = Clock::Now();
    StatusPanel[0]->setText(agora.date().toString(QStringLiteral("dd/MM/yyyy")) + '-' + nomeDiaSemana(agora.date()));
    // The long time format of the program's settings ("hh:nn:ss"): local time, no zone name.
    StatusPanel[1]->setText(TimeToStr(TDateTime::fromTime(agora.time())));
}

// ====================================================================== events

bool TfPrincipal::event(QEvent* e)
{
    // Qt sends this event when the pointer enters or leaves an action. The base class would show
    // the text as a status bar message, which covers the panels while it stands, so the event ends
    // here. An empty tip clears the panel.
    if (e->type() == QEvent::StatusTip) {
        StatusPanel[2]->setText(static_cast<QStatusTipEvent*>(e)->tip());
        return true;
    }
    return QMainWindow::event(e);
}

void TfPrincipal::keyPressEvent(QKeyEvent* e)
{
    // A key press climbs to the window only when the focused widget has not used it. Enter
    // therefore moves to the next field, except in widgets that take Enter themselves.
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    QMainWindow::keyPressEvent(e);
}

void TfPrincipal::showEvent(QShowEvent* e)
{
    QMainWindow::showEvent(e);
    // A window is shown again each time it returns from being hidden; the flag keeps the lookups
    // to the first time.
    if (!shownOnce_) {
        shownOnce_ = true;
        IniciaAberturaCDS();
    }
}

void TfPrincipal::closeEvent(QCloseEvent* e)
{
    // After a halt there is nothing to ask: the end is already decided, and a "no" would keep a
    // program open without a valid session.
    if (halted_) {
        e->accept();
        return;
    }
    if (MessageDlg(QStringLiteral("Deseja Realmente Sair  ?"), MsgType::Confirmation, mbYesNo) != ModalResult::Yes) {
        e->ignore();
        return;
    }
    StartupHooks().MostraAguarde(QString::fromLatin1(kFechar), QString());
    QCoreApplication::processEvents();
    FecharPaginas();
    StartupHooks().FechaAguarde(QString::fromLatin1(kFechar));
    e->accept();
}

bool TfPrincipal::eventFilter(QObject* watched, QEvent* e)
{
    // A detached page whose form closed itself goes away with its form.
    if (e->type() == QEvent::Hide && !destroying_ && !fechando_) {
        for (size_t i = 0; i < pages_.size(); ++i)
            if (pages_[i].separada && pages_[i].form == watched) {
                QPointer<QWidget> page = pages_[i].page;
                // The check waits for the message loop because the form may still be inside its
                // own close, or hidden only for a moment. By then indexes may have changed, so the
                // page is looked up again by pointer, and it is removed only if its form is still
                // hidden.
                QTimer::singleShot(0, this, [this, page] {
                    const int idx = PageIndex(page);
                    if (idx >= 0 && pages_[size_t(idx)].form && !pages_[size_t(idx)].form->isVisible()) removePagina(idx);
                });
                break;
            }
    }
    return QMainWindow::eventFilter(watched, e);
}

// ====================================================================== actions

void TfPrincipal::indisponivel(const QString& caption)
{
    BringApplicationToFront();
    MessageDlg(FormFactory::MensagemIndisponivel(caption), MsgType::Information, mbOK);
}

// The outer layer of every action: executaAcao does the work, and no exception leaves this method.
// An ordinary error goes to the general handler and the program goes on; EHalt closes the pages,
// hides the window and ends the message loop.
void TfPrincipal::ExecutaAcao(const QString& nome)
{
    try {
        executaAcao(nome);
    } catch (const EHalt& h) {
        // A user switch that ends without a login ends the program.
        halted_ = true;
        exitCode_ = h.code();
        FecharPaginas();
        hide();
        // Ends the message loop the action runs in (none when called from outside it).
        if (QThread::currentThread()->loopLevel() > 0) QCoreApplication::exit(h.code());
    } catch (...) {
        ManipulaExcecao(std::current_exception());
    }
}

// With a user logged in the profile decides, and the action must also be enabled unless the user
// is an administrator; a name without an action needs only the grant. With nobody logged in, the
// action must exist and be enabled. executaAcao asks for an enabled action on its own, so the
// administrator's exception counts only for other callers, such as novaPagina.
bool TfPrincipal::AcaoPermitida(const QString& nome) const
{
    QAction* a = Acao(nome);
    TUsuario& u = TUsuario::GetInstance();
    if (u.Logado()) return u.PermiteAcao(nome) && (!a || a->isEnabled() || u.Administrador());
    return a && a->isEnabled();
}

void TfPrincipal::executaAcao(const QString& nome)
{
    QAction* a = Acao(nome);
    const TAcaoInfo* info = BuscaAcao(nome);
    if (!a || !info || !a->isEnabled() || !AcaoPermitida(nome)) return;
    // Nothing starts while the start-up lookups use the data modules.
    if (thread_) return;
    // A registered handler comes before the way of opening given in the table, so a module can
    // take over any action by registering its name.
    if (TActionHandler h = FormFactory::ActionHandler(nome)) {
        h(*this);
        return;
    }
    switch (info->abertura) {
    case TAbertura::SemHandler:
        return;
    case TAbertura::Mensagem:
        ShowMessage(info->texto);
        return;
    // A table text with a slash is a path taken from the program's folder; one without a slash is
    // passed on as it is, as a plain program name.
    case TAbertura::Programa:
        // The desktop's own calculator, the remote-support program of the installation;
        // a missing one is said in a message.
        if (nome == QLatin1String("ac_util_calculadora")) ProgramasExternos::IniciaCalculadora();
        else if (nome == QLatin1String("ac_util_acessoremoto")) ProgramasExternos::IniciaAcessoRemoto();
        else StartProgram(info->texto.contains('/') ? QDir(ProgramFolder()).filePath(info->texto) : info->texto);
        return;
    case TAbertura::Modal:
        abreModal(*info);
        return;
    case TAbertura::Pagina:
        // The company registration gets a closing callback, since what is edited there may change
        // the name and CNPJ shown at the bottom of the window.
        if (nome == QLatin1String("ac_cad_empresa")) {
            novaPagina(info->classeForm, info->imagem, nome, [this] { releEmpresaDoCadastro(); });
            return;
        }
        NovaPagina(info->classeForm, info->imagem, nome);
        return;
    // Leaves the switch for the chain below, where these actions are told apart by name.
    case TAbertura::Especial:
        break;
    }
    if (nome == QLatin1String("ac_sairdosistema")) {
        close();
    } else if (nome == QLatin1String("ac_seg_trocauser")) {
        // If one page refuses to close, the user stays logged in and nothing changes. Once all are
        // closed, a failed login halts, and ExecutaAcao then ends the program.
        if (FecharPaginas()) {
            Login_Logout();
            // A company not released to the new user is not his to work in: he chooses among his,
            // as the start-up has him do when there are companies to choose from.
            if (DMClient->Quantidade_Empresa_Cadastradas_SDS() > 1
                && !TfSelecionarEmpresas::EmpresaLiberada(DMClient->IDUsuario, iID_EmpresaAtual)) {
                SelecionarEmpresas();
                exigeEmpresa();
            }
        }
    } else if (nome == QLatin1String("ac_ac_selecionarempresa")) {
        if (FecharPaginas()) {
            SelecionarEmpresas();
            // The chosen company may have gone meanwhile (deleted at another station).
            exigeEmpresa();
        }
    } else if (nome == QLatin1String("ac_rel_NotasSaida") || nome == QLatin1String("ac_mov_nfsaida")) {
        // Must be set before the page is asked for: novaPagina compares it with the ModoNota
        // property of the open forms. An open "Saida" page is thus not brought forward when
        // "Entrada" is asked for.
        vTipoNotaFiscalEouS = QStringLiteral("Saida");
        NovaPagina(info->classeForm, info->imagem, nome);
    } else if (nome == QLatin1String("ac_rel_NotasEntrada") || nome == QLatin1String("ac_mov_nfentrada")) {
        vTipoNotaFiscalEouS = QStringLiteral("Entrada");
        NovaPagina(info->classeForm, info->imagem, nome);
    } else if (nome == QLatin1String("ac_mov_cupom")) {
        // Same order for the receipt form: "C" and "T" are compared with ModoCupom, which keeps
        // one page for each mode.
        vTipoCupomCouT = QStringLiteral("C");
        NovaPagina(info->classeForm, info->imagem, nome);
    } else if (nome == QLatin1String("ac_mov_trocas")) {
        vTipoCupomCouT = QStringLiteral("T");
        NovaPagina(info->classeForm, info->imagem, nome);
    } else if (nome == QLatin1String("ac_eve_pedido")) {
        // The events module registers its own handler (it prepares its queries first).
        dtDataAgendamento = Clock::Now();
        bChamaPedidoDireto = true;
        bIncluirPedidoContrato = false;
        NovaPagina(info->classeForm, info->imagem, nome);
    } else if (nome == QLatin1String("ac_even_pacotes")) {
        NovaPagina(info->classeForm, info->imagem, nome);
    } else if (nome == QLatin1String("ac_rel_cobranca")) {
        ShowMessage(QStringLiteral("Relatório em construção..."));
        abreModal(*info);
    } else if (nome == QLatin1String("ac_upload")) {
        abreModal(*info);
    } else if (nome == QLatin1String("ac_config_dadospadrao")) {
        dadosPadraoBuffet();
    } else if (nome == QLatin1String("ac_conf_reestruturadb")) {
        reestruturarBanco();
    } else if (nome == QLatin1String("ac_conf_reestruturadbgen")) {
        reestruturarSequenciais();
    } else {
        // The booking calendar, the schema upgrade and the generator resynchronisation
        // come with their modules, which register a handler under the action's name.
        indisponivel(info->caption);
    }
}

// Opens a form outside the page list: it has no tab, is not reused and is gone when this returns.
// A missing permission ends it without a message, unlike novaPagina, which tells the user.
void TfPrincipal::abreModal(const TAcaoInfo& acao)
{
    if (!AcaoPermitida(acao.nome)) return;
    if (!FormFactory::HasForm(acao.classeForm)) {
        indisponivel(acao.caption);
        return;
    }
    QWidget* form = FormFactory::Create(acao.classeForm, this);
    if (!form) return;
    form->setProperty("NameMenuAction", QString());
    if (acao.nome == QLatin1String("ac_upload")) form->setProperty("sCNPLCliente_KORVA", sCNPJEmpresaAtual);
    mostraModal(form, false);
}

// Takes ownership of the form. It is freed on return, also when the dialog ends in an exception,
// either directly or through the frame that has become its parent. Callers must not use the
// pointer afterwards.
void TfPrincipal::mostraModal(QWidget* form, bool janelaRedimensionavel)
{
    std::unique_ptr<QWidget> dono(form);
    QDialog* dlg = qobject_cast<QDialog*>(form);
    std::unique_ptr<QDialog> moldura;
    if (!dlg) {
        // A form that is not a dialog gets a window of its own for the time it is shown.
        moldura = std::make_unique<QDialog>(this);
        moldura->setWindowTitle(form->windowTitle());
        auto* lay = new QVBoxLayout(moldura.get());
        lay->setContentsMargins(0, 0, 0, 0);
        form->setParent(moldura.get());
        form->setWindowFlags(Qt::Widget);
        lay->addWidget(form);
        dono.release();  // the window owns it now
        // The frame is never smaller than 800 by 560, and each side is compared on its own: a form
        // that asks for 600 by 700 gets 800 by 700.
        moldura->resize(form->sizeHint().expandedTo(QSize(800, 560)));
        dlg = moldura.get();
    }
    if (janelaRedimensionavel) {
        dlg->setWindowFlags(Qt::Dialog | Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint | Qt::WindowCloseButtonHint);
        dlg->setSizeGripEnabled(true);
    }
    Dialogs().ShowModal(dlg);
}

// Runs when the company registration closes, either as a page or as a window of its own. It does
// nothing while the main window is being destroyed or when the data module is already gone.
void TfPrincipal::releEmpresaDoCadastro()
{
    if (destroying_ || !DMClient || !DMClient->cdsEmpresa) return;
    TClientDataSet& ds = *DMClient->cdsEmpresa;
    try {
        // The current company stays the one the user logged into: the registration's row
        // under the cursor (after a search, another company's) only tells nothing here. Its
        // name and CNPJ are read again, as they now stand (a trade name or CNPJ just
        // completed), for the line at the bottom.
        // Without a current company (none existed at the start) the registration's first
        // one becomes it.
        if (iID_EmpresaAtual == 0) {
            if (!ds.Active()) ds.Open();
            if (!ds.IsEmpty()) {
                ds.First();
                iID_EmpresaAtual = ds.FieldByName(QStringLiteral("ID")).AsInteger();
                DMClient->idEmpresa_DM = iID_EmpresaAtual;
            }
        }
        TClientDataSet& atual = *DMClient->sds_Con_2Camadas;
        // If this query cannot be opened, the name and CNPJ shown so far are kept.
        if (DMClient->AbreRascunho(atual,
                                   SqlFragment(QStringLiteral("select NOMEFANTASIA, CNPJ from EMPRESA where ID = ?"),
                                               {iID_EmpresaAtual}),
                                   QStringLiteral("Empresa"))) {
            sNomeFantasiaEmpresaAtual = atual.FieldByName(QStringLiteral("NOMEFANTASIA")).AsString();
            sCNPJEmpresaAtual = atual.FieldByName(QStringLiteral("CNPJ")).AsString();
            pDadosEmpresa->setText(LinhaEmpresa());
        }
        atual.Close();
        ds.Close();
        // The general settings follow the company.
        if (DMClient->idEmpresaConfigGerais != iID_EmpresaAtual) ConfigGerais::Carrega(iID_EmpresaAtual);
    } catch (const EKorva& e) {
        TDMClientBase::MostraErroSQL(QStringLiteral("Empresa"), e.message());
    }
}

void TfPrincipal::reestruturarBanco()
{
    // "No" is the default button, so pressing Enter without reading does not start the upgrade.
    if (MessageDlg(QStringLiteral("Alterar a estrutura do banco de dados?\n"
                                  "O banco de dados será levado ao formato desta versão do programa: as tabelas, campos e "
                                  "índices que faltam são criados e os registros padrão que faltam são incluídos. Os dados "
                                  "gravados são mantidos; faça antes uma cópia de segurança.\nDeseja continuar?"),
                   MsgType::Confirmation, mbYesNo, mbNo) != ModalResult::Yes)
        return;
    {
        // The block bounds the life of the wait window: it is gone before the final message
        // appears. If the upgrade throws, the block is left the same way and the success message
        // is not reached.
        TfVelarim_Processos espera(this);
        espera.lblInformacao->setText(QString::fromUtf8(kAguardeReestruturando));
        // On the screen with its text before the upgrade holds the message loop.
        espera.MostrarPintada();
        TReestruturaDB upgrade(DMServer->Conexao(), DMServer->ConexaoDBNFe(), UpgradeSettingsDoPrograma());
        // An error of the upgrade goes on to the application-wide handler once the
        // wait window is gone.
        upgrade.ReestruturarDB();
    }
    BringApplicationToFront();
    ShowMessage(QString::fromUtf8(kEstruturaAlterada));
}

void TfPrincipal::reestruturarSequenciais()
{
    // Declared outside the block so that the result outlives the wait window and chooses the
    // message after it has closed.
    bool ok = false;
    {
        TfVelarim_Processos espera(this);
        espera.lblInformacao->setText(QStringLiteral("Aguarde... iniciando processo de Reestruturar Banco de Dados.(Sequenciais)\n"
                                                     "Executando..."));
        espera.MostrarPintada();
        // The sequences are all in the main database: the stored-XML one is not needed.
        TReestruturaDB upgrade(DMServer->Conexao(), QSqlDatabase(), UpgradeSettingsForProgram(*DMClient, ProgramFolder()));
        ok = upgrade.ReestruturarDBGen();
    }
    BringApplicationToFront();
    // Each sequence that could not be adjusted was named in its own message.
    ShowMessage(ok ? QStringLiteral("Processo de Reestruturar Sequenciais feita com sucesso.")
                   : QStringLiteral("Atenção... O processo de Reestruturar Sequenciais terminou com erros: os sequenciais "
                                    "indicados não foram ajustados."));
}

void TfPrincipal::dadosPadraoBuffet()
{
    if (MessageDlg(QStringLiteral("Definir os dados padrão do Buffet?\n"
                                  "Os Tipos de Documento e os Tipos de Pagamento cadastrados serão substituídos pelos do "
                                  "padrão Buffet (DINHEIRO, CHEQUE A VISTA, CHEQUE PRÉ, cartões, GERAR CARTEIRA, GERAR "
                                  "CREDIÁRIO, FINANCEIRA e os seus documentos).\nDeseja continuar?"),
                   MsgType::Confirmation, mbYesNo, mbNo) != ModalResult::Yes)
        return;
    StartupHooks().MostraAguarde(QString::fromLatin1(kMensagem),
                                 QStringLiteral("Aguarde... \nDefinindo dados padrão para o Vevavur Adivez Uvovired\nExecutando..."));
    // All or nothing: a failing statement leaves both tables as they were.
    QString erro;
    // The error text is only kept here and shown further down, once the wait window is closed, so
    // the two windows do not stand over each other.
    try {
        DefinirDadosPadraoBuffet(DMServer->Conexao());
    } catch (const EKorva& e) {
        erro = e.message();
    }
    StartupHooks().FechaAguarde(QString::fromLatin1(kMensagem));
    BringApplicationToFront();
    if (!erro.isEmpty()) {
        TDMClientBase::MostraErroSQL(QStringLiteral("Script"), erro);
        return;
    }
    ShowMessage(QStringLiteral("Processo de definir o padrão feita com sucesso."));
}

// ====================================================================== pages

QWidget* TfPrincipal::Page(int index) const
{
    return index >= 0 && index < PageCount() ? pages_[size_t(index)].page : nullptr;
}

// Position of the page in pages_, which is also its tab's index, or -1 when it is not there. An
// index is good only until a page is opened, closed or moved; code that waits or calls into a form
// should keep the pointer and ask again.
int TfPrincipal::PageIndex(QWidget* pagina) const
{
    for (size_t i = 0; i < pages_.size(); ++i)
        if (pages_[i].page == pagina) return int(i);
    return -1;
}

// With no current tab the bar gives -1, which Page() turns into null.
QWidget* TfPrincipal::ActivePage() const
{
    if (pages_.empty()) return nullptr;
    const int i = JvTabBar->currentIndex();
    return Page(i);
}

QWidget* TfPrincipal::PageForm(QWidget* pagina) const
{
    const int i = PageIndex(pagina);
    return i >= 0 ? pages_[size_t(i)].form.data() : nullptr;
}

// Gives the first page of the class in tab order, even when several are open. An entry whose form
// has been destroyed is passed over.
QWidget* TfPrincipal::PageOfClass(const QString& classe) const
{
    for (const Pagina& p : pages_)
        if (p.classe == classe && p.form) return p.page;
    return nullptr;
}

QWidget* TfPrincipal::PageOfForm(QWidget* form) const
{
    for (const Pagina& p : pages_)
        if (p.form == form) return p.page;
    return nullptr;
}

QString TfPrincipal::PageCaption(QWidget* pagina) const
{
    const int i = PageIndex(pagina);
    return i >= 0 ? JvTabBar->tabText(i) : QString();
}

// Without the data module the answer is false, so forms open as pages.
bool TfPrincipal::AbreTelaSeparada()
{
    if (!DMClient) return false;
    return ConfigGerais::Flag(QStringLiteral("ABRE_TELA_SEPARADA"));
}

// The public way in, for pages that need no work done when they close.
void TfPrincipal::NovaPagina(const QString& ClasseForm, int IndiceImagem, const QString& sNomeAction)
{
    novaPagina(ClasseForm, IndiceImagem, sNomeAction, nullptr);
}

// Goes through four gates in order: permission, an open form to reuse, a registered class, and the
// setting that chooses between page and window. aoFechar runs once, when the form it came with is
// gone; it is not used when an open page is reused or nothing is opened.
void TfPrincipal::novaPagina(const QString& classe, int imagem, const QString& nomeAcao, std::function<void()> aoFechar)
{
    // The form opens under its action's name only for a user whose profile grants that action,
    // whoever asks for it (the ribbon, a shortcut, another form).
    if (!AcaoPermitida(nomeAcao)) {
        const TAcaoInfo* info = BuscaAcao(nomeAcao);
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nSeu perfil não tem permissão para acessar \"%1\".")
                        .arg(info ? info->caption.trimmed() : classe));
        return;
    }
    // 1. A single-instance form already open is brought forward (never the invoice form).
    for (size_t i = 0; i < pages_.size(); ++i) {
        const Pagina& p = pages_[i];
        // A form that keeps a mode (the receipt form: sale or exchange) is one page per mode.
        // The same for the note reports: one page per note type.
        const QVariant modo = p.form ? p.form->property("ModoCupom") : QVariant();
        const QVariant nota = p.form ? p.form->property("ModoNota") : QVariant();
        // A form without either property matches any mode. With an exchange page open (ModoCupom
        // "T") and "C" asked for, the comparison fails and a second page is made.
        const bool mesmoModo = (!modo.isValid() || modo.toString() == vTipoCupomCouT)
                               && (!nota.isValid() || nota.toString() == vTipoNotaFiscalEouS);
        // A nonzero Tag property on the form marks it as single-instance. Forms with Tag 0 open
        // another page each time, and renumera tells their tabs apart.
        if (p.classe == classe && p.form && p.form->property("Tag").toInt() != 0 && classe != QLatin1String("TfNotaFiscal")
            && mesmoModo) {
            if (p.separada) Dialogs().BringToFront();
            else JvTabBar->setCurrentIndex(int(i));
            return;
        }
    }
    if (!FormFactory::HasForm(classe)) {
        const TAcaoInfo* info = BuscaAcao(nomeAcao);
        indisponivel(info ? info->caption : classe);
        return;
    }
    // 2. Page or window, by the general setting.
    if (AbreTelaSeparada()) {
        QWidget* form = FormFactory::Create(classe, this);
        if (!form) return;
        form->setProperty("NameMenuAction", nomeAcao);
        form->setWindowIcon(ActionIcon(nomeAcao, form->windowTitle(), 16));
        // The callback runs on both ways out, normal and by exception, and the exception then
        // continues to the caller.
        try {
            mostraModal(form, true);
        } catch (...) {
            if (aoFechar) aoFechar();
            throw;
        }
        if (aoFechar) aoFechar();
        return;
    }
    // The page has no parent until JvPageList takes it further down, so it must be deleted by hand
    // if the form cannot be created.
    auto* page = new QWidget;
    page->setObjectName(QStringLiteral("TabSheet"));
    auto* lay = new QVBoxLayout(page);
    lay->setContentsMargins(0, 0, 0, 0);
    QWidget* form = FormFactory::Create(classe, page);
    if (!form) {
        delete page;
        return;
    }
    // The form scrolls inside its page when it needs more room than the window has:
    // its minimum size never reaches the main window, which keeps its size and state.
    auto* rolagem = new QScrollArea(page);
    rolagem->setObjectName(QStringLiteral("RolagemPagina"));
    rolagem->setFrameShape(QFrame::NoFrame);
    rolagem->setWidgetResizable(true);
    // A dialog would otherwise remain a window of its own, even with a parent; as a plain widget
    // it can sit inside the scroll area.
    form->setWindowFlags(Qt::Widget);
    if (auto* dlg = qobject_cast<QDialog*>(form)) dlg->setSizeGripEnabled(false);
    rolagem->setWidget(form);
    lay->addWidget(rolagem);
    form->setProperty("NameMenuAction", nomeAcao);
    // The entry must be in the list and in the stack before the tab exists: adding the first tab
    // fires currentChanged at once, and its handler reads pages_[0]. All three are appended at the
    // end, so their indexes agree.
    pages_.push_back({page, form, classe, false, std::move(aoFechar)});
    JvPageList->addWidget(page);
    const int idx = JvTabBar->addTab(ActionIcon(nomeAcao, form->windowTitle(), 16), form->windowTitle());
    renumera(classe);
    atualizaArea();
    JvTabBar->setCurrentIndex(idx);
    JvPageList->setCurrentWidget(page);
    // Changing the window flags hides a widget, so the form has to be shown explicitly.
    form->show();
}

// Numbers the tabs of a class once it has two or more pages: two forms titled "Pedido" become
// "Pedido (1)" and "Pedido (2)", while a single one keeps its plain title. It runs when a page
// opens; closing one leaves the other captions as they are.
void TfPrincipal::renumera(const QString& classe)
{
    std::vector<int> idx;
    for (size_t i = 0; i < pages_.size(); ++i)
        if (pages_[i].classe == classe && pages_[i].form) idx.push_back(int(i));
    for (size_t k = 0; k < idx.size(); ++k) {
        QWidget* f = pages_[size_t(idx[k])].form;
        const QString caption = idx.size() >= 2 ? QStringLiteral("%1 (%2)").arg(f->windowTitle()).arg(k + 1) : f->windowTitle();
        JvTabBar->setTabText(idx[k], caption);
    }
}

// Must follow every change that can make the list empty or no longer empty; otherwise the calendar
// would cover an open page, or an empty tab area would stay in view.
void TfPrincipal::atualizaArea()
{
    area_->setCurrentWidget(pages_.empty() ? home_ : pagesArea_);
}

// Removes the page without asking its form, so FecharPagina calls it only after the form has
// agreed to close. The index must be valid.
void TfPrincipal::removePagina(int index)
{
    // The entry is copied because the erase destroys it while its pointers and callback are still
    // needed. The erase comes before removeTab, whose signal already uses the new indexes.
    Pagina p = pages_[size_t(index)];
    pages_.erase(pages_.begin() + index);
    JvTabBar->removeTab(index);
    JvPageList->removeWidget(p.page);
    p.page->hide();
    // Freed once control is back in the message loop: the form may be closing its own
    // page from one of its handlers.
    if (p.separada && p.form) {
        p.form->hide();
        p.form->deleteLater();
    }
    p.page->deleteLater();
    atualizaArea();
    // Last, when list, tabs and stack agree again, since the callback may use them.
    if (p.aoFechar) p.aoFechar();
}

// Returns false only when the form refuses to close, for example over unsaved work, and then the
// page stays. A page that is not in the list counts as already closed.
bool TfPrincipal::FecharPagina(QWidget* Pagina)
{
    const int index = PageIndex(Pagina);
    if (index < 0) return true;
    QWidget* form = pages_[size_t(index)].form;
    if (form) {
        // close() hides the form, and for a detached one eventFilter would queue a removal of the
        // same page; the flag holds it back during the call.
        fechando_ = true;
        const bool fechou = form->close();
        fechando_ = false;
        if (!fechou) return false;
    }
    // The left neighbour is kept by pointer and made active after the removal: closing C in A, B,
    // C shows B. When the first page closes, the tab bar chooses the next one itself.
    QWidget* anterior = index > 0 ? pages_[size_t(index - 1)].page : nullptr;
    removePagina(index);
    if (anterior) {
        const int i = PageIndex(anterior);
        JvTabBar->setCurrentIndex(i);
        JvPageList->setCurrentWidget(anterior);
    }
    return true;
}

// The flag's value is not read; it only tells this overload from the one that closes a single
// page. The loop runs backwards because removing page i leaves the lower indexes valid. The first
// refusal stops it, and pages closed by then stay closed.
bool TfPrincipal::FecharPagina(QWidget* Pagina, bool /*TodasExcetoEssa*/)
{
    for (int i = PageCount() - 1; i >= 0; --i) {
        QWidget* p = pages_[size_t(i)].page;
        if (p == Pagina) continue;
        if (!FecharPagina(p)) return false;
    }
    return true;
}

// Backwards for the same reason as above. False means that at least one form refused, and the
// actions that change user or company then give up.
bool TfPrincipal::FecharPaginas()
{
    for (int i = PageCount() - 1; i >= 0; --i)
        if (!FecharPagina(pages_[size_t(i)].page)) return false;
    return true;
}

// Moves the form to a window of its own but keeps its entry in pages_, so it still takes part in
// reuse, in closing all pages and in the clean-up at the end.
void TfPrincipal::SepararAba(QWidget* Pagina)
{
    const int index = PageIndex(Pagina);
    if (index < 0) return;
    auto& p = pages_[size_t(index)];
    if (p.separada || !p.form) return;
    QWidget* form = p.form;
    const QString caption = JvTabBar->tabText(index);
    p.separada = true;
    // Takes the form out of the scroll area, which would otherwise still treat it as its own
    // content.
    if (auto* rolagem = Pagina->findChild<QScrollArea*>(QStringLiteral("RolagemPagina"))) rolagem->takeWidget();
    // This hides the form, and as the page is already marked detached, eventFilter queues its
    // check. The show() below comes before that check runs, so it finds the form visible and
    // leaves the page alone. From here the form has no parent: removePagina or the destructor
    // frees it.
    form->setParent(nullptr);
    form->setWindowFlags(Qt::Window | Qt::WindowMinMaxButtonsHint | Qt::WindowContextHelpButtonHint | Qt::WindowCloseButtonHint);
    if (auto* dlg = qobject_cast<QDialog*>(form)) dlg->setSizeGripEnabled(true);
    form->setWindowTitle(caption);
    form->resize(900, 600);
    form->show();
    // The tab is hidden, not removed, so tab indexes and pages_ still match.
    JvTabBar->setTabVisible(index, false);
}

// ====================================================================== start-up lookups

void TfPrincipal::IniciaAberturaCDS()
{
    // One run at a time: thread_ is set from here until fimAberturaCDS, and executaAcao reads it
    // to hold back actions.
    if (thread_ || !DMClient || !DMServer) return;
    // Gives the query text for a dataset, looking in DMClient and then in DMClient2. The
    // provider's name is the dataset's with another prefix: cdsEmpresa leads to sdsEmpresa. The
    // text is empty when the dataset is already open or belongs to neither module.
    auto sqlDe = [](const QString& cdsName) -> QString {
        for (TDMClientBase* m : {static_cast<TDMClientBase*>(DMClient), static_cast<TDMClientBase*>(DMClient2)}) {
            if (!m) continue;
            if (TClientDataSet* ds = m->DataSet(cdsName)) {
                if (ds->Active()) return QString();
                return DMServer->Provider(QStringLiteral("sds") + cdsName.mid(3))->DefaultCommandText();
            }
        }
        return QString();
    };
    auto passos = TThread_AbrirCDS::PassosPadrao(DMClient->bModuloLoteamento, DMClient->bModuloAutorizacoes, DMClient->bModuloEventos, sqlDe);
    // The ribbon makes way for the progress row. Shortcut keys still reach the actions, which is
    // why executaAcao also tests thread_.
    RibbonMenu->hide();
    lblAguarde->show();
    GaugeAbrirCDS->show();
    GaugeAbrirCDS->setRange(0, 11);
    GaugeAbrirCDS->setValue(0);
    // The worker gets connection parameters, not the open connection: Qt allows a database
    // connection to be used only in the thread that created it.
    thread_ = new TThread_AbrirCDS(TDMServer::ReadConnectionParams(QStringLiteral("KORVA")), std::move(passos));
    // These connections are queued, so their code runs in the main thread, the only one that may
    // touch widgets; the datasets are filled there too.
    connect(thread_, &TThread_AbrirCDS::Estagio, this, [this](const QString& t) {
        lblAguarde->setText(t);
        lblAguarde->repaint();
    }, Qt::QueuedConnection);
    connect(thread_, &TThread_AbrirCDS::Passo, this, [this] {
        // Stops at the maximum, so extra steps leave the bar full.
        GaugeAbrirCDS->setValue(std::min(GaugeAbrirCDS->value() + 1, GaugeAbrirCDS->maximum()));
    }, Qt::QueuedConnection);
    connect(thread_, &TThread_AbrirCDS::Dados, this, [](TDadosAberturaPtr d) {
        for (TDMClientBase* m : {static_cast<TDMClientBase*>(DMClient), static_cast<TDMClientBase*>(DMClient2)}) {
            if (!m) continue;
            if (TClientDataSet* ds = m->DataSet(d->cdsName)) {
                // A dataset opened in the meantime keeps its own rows, and the ones read by the
                // worker are dropped.
                if (!ds->Active()) ds->LoadRows(d->defs, std::move(d->rows));
                return;
            }
        }
    }, Qt::QueuedConnection);
    connect(thread_, &TThread_AbrirCDS::Falhou, this, [this](const QString&) { aberturaFalhou_ = true; }, Qt::QueuedConnection);
    // Queued like the others and emitted last, so the rows, steps and failures sent earlier have
    // been handled when fimAberturaCDS runs.
    connect(thread_, &QThread::finished, this, &TfPrincipal::fimAberturaCDS, Qt::QueuedConnection);
    aberturaFalhou_ = false;
    thread_->start();
}

// Ends the lookups in the main thread. After a failure the company's cursor and the issuer set-up
// are skipped, but the ribbon comes back in either case.
void TfPrincipal::fimAberturaCDS()
{
    if (!aberturaFalhou_) {
        if (DMClient && DMClient->cdsEmpresa && DMClient->cdsEmpresa->Active())
            DMClient->cdsEmpresa->Locate(QStringLiteral("ID"), DMClient->idEmpresa_DM);
        try {
            // An error in this set-up is dropped here, so it cannot keep the ribbon hidden or
            // leave thread_ set.
            if (StartupHooks().ConfiguraEmissorEmpresa) StartupHooks().ConfiguraEmissorEmpresa(DMClient ? DMClient->idEmpresa_DM : 0);
        } catch (...) {
        }
    }
    lblAguarde->hide();
    GaugeAbrirCDS->hide();
    RibbonMenu->show();
    // Asks the C library to return freed heap memory to the system after the bulk loading.
    malloc_trim(0);
    delete thread_;
    // Opens the way for actions again, and must come before the signal so that whoever receives it
    // can start one at once.
    thread_ = nullptr;
    emit AberturaCDSConcluida();
}
