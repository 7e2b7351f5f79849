/*
 * Builds the common frame of a plain form: a toolbar, an empty body for the derived form's
 * controls, and a status bar naming the user. The constructor creates the actions, ties six of
 * them to virtual handlers through RunHandler, and calls FormCreate last, since that writes into a
 * status label. Closing goes through FecharFormulario, which adapts to whatever holds the form.
 */
#include "shell/base/uBase.h"
#include "shell/base/FimDeFormulario.h"
#include "shell/base/FormBaseHooks.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QPointer>
#include <QStatusBar>
#include <QToolBar>
#include <QVBoxLayout>

// Runs while the child widgets still exist; QWidget's own destructor deletes them afterwards.
TfBase::~TfBase() { SilenciaFormularioEmDestruicao(this); }

TfBase::TfBase(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("fBase"));
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(2, 2, 2, 2);
    BarraFerramentas = new QToolBar(this);
    BarraFerramentas->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // A key of 0 means no shortcut. The action is added to the form itself as well as to the
    // toolbar, so that Visualizar, which has no button, still answers to F4 while the focus is
    // inside the form.
    auto make = [this](const char* name, const QString& caption, int key, bool button) {
        auto* a = new QAction(caption, this);
        a->setObjectName(QString::fromLatin1(name));
        if (key) { a->setShortcut(QKeySequence(key)); a->setShortcutContext(Qt::WidgetWithChildrenShortcut); }
        addAction(a);
        if (button) BarraFerramentas->addAction(a);
        return a;
    };
    ac_incluir = make("ac_incluir", QStringLiteral("Incluir"), Qt::Key_F1, true);
    ac_alterar = make("ac_alterar", QStringLiteral("Alterar"), Qt::Key_F2, true);
    ac_excluir = make("ac_excluir", QStringLiteral("Excluir"), Qt::Key_F3, true);
    ac_cancelar = make("ac_cancelar", QStringLiteral("Cancelar"), Qt::Key_F5, true);
    ac_salvar = make("ac_salvar", QStringLiteral("Salvar"), Qt::Key_F6, true);
    ac_sair = make("ac_sair", QStringLiteral("Sair"), Qt::Key_Escape, true);
    ac_visualizar = make("ac_visualizar", QStringLiteral("Visualizar"), Qt::Key_F4, false);
    ac_imprimir = make("ac_imprimir", QStringLiteral("Imprimir"), 0, false);
    ac_exportacao = make("ac_exportacao", QStringLiteral("Exportação"), 0, false);
    ac_nav_primeiro = make("ac_nav_primeiro", QStringLiteral("Primeiro"), 0, false);
    ac_nav_anterior = make("ac_nav_anterior", QStringLiteral("Anterior"), 0, false);
    ac_nav_proximo = make("ac_nav_proximo", QStringLiteral("Próximo"), 0, false);
    ac_nav_ultimo = make("ac_nav_ultimo", QStringLiteral("Último"), 0, false);
    // The pointers name virtual methods, so a trigger runs the override of the derived form.
    auto bind = [this](QAction* a, void (TfBase::*h)()) {
        connect(a, &QAction::triggered, this, [this, h] { RunHandler([this, h] { (this->*h)(); }); });
    };
    bind(ac_incluir, &TfBase::tbtnIncluirClick);
    bind(ac_alterar, &TfBase::tbtnAlterarClick);
    bind(ac_excluir, &TfBase::tbtnExcluirClick);
    bind(ac_cancelar, &TfBase::tbtnCancelarClick);
    bind(ac_salvar, &TfBase::tbtnSalvarClick);
    bind(ac_sair, &TfBase::ac_sairExecute);
    root->addWidget(BarraFerramentas);
    Corpo = new QWidget(this);
    Corpo->setObjectName(QStringLiteral("Corpo"));
    root->addWidget(Corpo, 1);
    StatusBar = new QStatusBar(this);
    StatusBar->setSizeGripEnabled(false);
    panel0_ = new QLabel(StatusBar);
    panel0_->setMinimumWidth(550);
    panel1_ = new QLabel(StatusBar);
    panel1_->setMinimumWidth(100);
    StatusBar->addWidget(panel0_);
    StatusBar->addWidget(panel1_, 1);
    root->addWidget(StatusBar);
    FormCreate();
}

void TfBase::FormCreate()
{
    // The first call fetches the hook and the second runs it. With no hook set, the fields take
    // the values of a default TUsuarioForm.
    const TUsuarioForm u = FormBaseHooks::Usuario() ? FormBaseHooks::Usuario()() : TUsuarioForm{};
    IDUsuario = u.ID;
    NomeUsuario = u.Nome;
    Usuario_Autoriza_Pagamentos = u.AutorizaPagamentos;
    Usuario_Audita_Caixa = u.AuditaCaixa;
    panel0_->setText(QStringLiteral("Usuário Logado : ") + QString::number(IDUsuario) + QStringLiteral(" - ") + NomeUsuario);
}

// Any index other than 0 reads the second panel.
QString TfBase::StatusPanel(int i) const { return i == 0 ? panel0_->text() : panel1_->text(); }

void TfBase::ac_sairExecute() { FecharFormulario(); }

void TfBase::FecharFormulario()
{
    // The hook is asked first, and a true answer means the page has been closed there. A form
    // embedded in a dialog closes that dialog, since closing just the inner widget would leave an
    // empty dialog open. Otherwise the form closes itself.
    if (FormBaseHooks::FechaPagina() && FormBaseHooks::FechaPagina()(this)) return;
    if (!isWindow()) {
        if (auto* dlg = qobject_cast<QDialog*>(window())) { dlg->close(); return; }
    }
    close();
}
