// The main window: the start-up sequence, the ribbon of actions, the tab pages in
// which modules open, the status bar with date, time and hints, the current-company
// line, and the gauge of the start-up lookups.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QMainWindow>
#include <QPointer>
#include <QString>
#include <functional>
#include <vector>

#include "shell/uUsuario.h"

class QCalendarWidget;
class QDialog;
class QLabel;
class QMenu;
class QProgressBar;
class QStackedWidget;
class QStatusBar;
class QTabBar;
class QTimer;
class QToolButton;
class TRibbon;
class TThread_AbrirCDS;
struct TAcaoInfo;

// The current company, read by the forms of every module.
extern int iID_EmpresaAtual;
extern QString sNomeFantasiaEmpresaAtual;
extern QString sCNPJEmpresaAtual;

class TfPrincipal : public QMainWindow {
    Q_OBJECT
public:
    explicit TfPrincipal(QWidget* parent = nullptr);
    ~TfPrincipal() override;

    // ---- start-up
    // The start-up sequence. When it ends the program (failed connection, login or
    // company), Halted() is true and ExitCode() holds the code; when a step asks the
    // program to end after the sequence, TerminateRequested() is true.
    void FormCreate();
    bool Halted() const { return halted_; }
    int ExitCode() const { return exitCode_; }
    bool TerminateRequested() const { return terminateRequested_; }
    void RequestTerminate() { terminateRequested_ = true; }

    bool Conectar_DB();
    void Login_Logout();
    void SelecionarEmpresas();
    void SetDataFormat();
    // Makes `id` the current company (0 and empty texts when it does not exist) and
    // sets the company line; true when the company exists.
    bool DefineEmpresaAtual(int id);
    // The ribbon caption: the title, the maker's contact and the program version.
    void DefineCaptionRibbon(const QString& titulo);
    QString LinhaEmpresa() const;

    // ---- actions
    const TAcoes& Acoes() const { return acoes_; }
    QAction* Acao(const QString& nome) const;
    // Runs an action's handler (does nothing when the action is disabled).
    void ExecutaAcao(const QString& nome);
    // Whether the logged-in user may use the action `nome` (the right of its profile row; an
    // administrator every action). Every way into a form checks it: the ribbon, the shortcut
    // and a form opened by another form under that action's name.
    bool AcaoPermitida(const QString& nome) const;

    // ---- pages
    void NovaPagina(const QString& ClasseForm, int IndiceImagem, const QString& sNomeAction);
    bool FecharPagina(QWidget* Pagina);
    bool FecharPagina(QWidget* Pagina, bool TodasExcetoEssa);
    bool FecharPaginas();
    void SepararAba(QWidget* Pagina);
    int PageCount() const { return int(pages_.size()); }
    QWidget* Page(int index) const;
    QWidget* ActivePage() const;
    QWidget* PageForm(QWidget* pagina) const;
    QString PageCaption(QWidget* pagina) const;
    int PageIndex(QWidget* pagina) const;
    QWidget* PageOfForm(QWidget* form) const;
    // The first page whose form is of the class `classe` (null when none).
    QWidget* PageOfClass(const QString& classe) const;
    bool AbreTelaSeparada();

    // ---- start-up lookups
    void IniciaAberturaCDS();
    bool AberturaCDSAtiva() const { return thread_ != nullptr; }

    // ---- public fields the actions set and the forms read
    QString vTipoNotaFiscalEouS;
    QString vTipoCupomCouT;
    QString sDataPassarParametroTelas;
    bool bIncluirPedidoContrato = false;
    bool bChamaPedidoDireto = false;
    int iID_Agenda_idem_ID_Pedido = 0;
    int iID_VendedorAgenda = 0;
    int iID_ClienteAgenda = 0;
    int iID_TipoEventoAgenda = 0;
    int iID_SalaoAgenda = 0;
    QString sHorario_inicioAgenda;
    QString sHorario_fimAgenda;
    QDateTime dtDataAgendamento;
    bool bIncluirAgendamentoTelas = false;

    // ---- components
    TRibbon* RibbonMenu = nullptr;
    QTabBar* JvTabBar = nullptr;
    QStackedWidget* JvPageList = nullptr;
    QStatusBar* StatusBarMenu = nullptr;
    QLabel* StatusPanel[4] = {};
    QLabel* pDadosEmpresa = nullptr;
    QCalendarWidget* MonthCalendarMenu = nullptr;
    QToolButton* sbAtalhoAgenda = nullptr;
    QLabel* lblAguarde = nullptr;
    QProgressBar* GaugeAbrirCDS = nullptr;
    QTimer* Timer1 = nullptr;
    QMenu* PopupMenu = nullptr;

    void Timer1Timer();

signals:
    void AberturaCDSConcluida();

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Pagina {
        QWidget* page;
        QPointer<QWidget> form;
        QString classe;
        bool separada = false;
        std::function<void()> aoFechar;
    };
    struct EmpresaResumo { bool existe = false; int id = 0; QString nomeFantasia, razaoSocial, cnpj, tipoRegime; };

    void executaAcao(const QString& nome);
    void criaComponentes();
    void criaAcoes();
    void startupSequence();
    // Ends the program when the current company does not exist (none chosen, or none left).
    void exigeEmpresa();
    void aguarde(const QString& texto);
    void fechaAguarde();
    void empresaSelecionada();
    EmpresaResumo selecionaEmpresaResumo(int id);
    void abreModal(const TAcaoInfo& acao);
    // Shows a form modally (inside a window of its own when it is not a dialog); the
    // form is freed afterwards, also when showing raises.
    void mostraModal(QWidget* form, bool janelaRedimensionavel);
    void novaPagina(const QString& classe, int imagem, const QString& nomeAcao, std::function<void()> aoFechar);
    void renumera(const QString& classe);
    void removePagina(int index);
    void atualizaArea();
    void releEmpresaDoCadastro();
    void dadosPadraoBuffet();
    void reestruturarBanco();
    void reestruturarSequenciais();
    void indisponivel(const QString& caption);
    void fimAberturaCDS();

    TAcoes acoes_;
    std::vector<Pagina> pages_;
    QStackedWidget* area_ = nullptr;
    QWidget* home_ = nullptr;
    QWidget* pagesArea_ = nullptr;
    TThread_AbrirCDS* thread_ = nullptr;
    EmpresaResumo empresa_;
    bool halted_ = false;
    int exitCode_ = 0;
    bool terminateRequested_ = false;
    bool aguardeAberto_ = false;
    bool shownOnce_ = false;
    bool destroying_ = false;
    bool fechando_ = false;
    bool aberturaFalhou_ = false;
};

// The program's one main window (null before it exists).
extern TfPrincipal* fPrincipal;
