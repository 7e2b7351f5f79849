/*
 * Takes a login name and password, has TUsuario check them inside TentativasSenha::TentaLogin, and
 * closes as accepted only when that answers true. A refusal leaves the dialog open with the
 * password emptied and the focus back on the name. The OK button and Enter in the password field
 * both go through bbOKClick, whose verificando_ flag keeps a second check from starting while one
 * runs. The remembered name is read in the constructor and written only after a successful login
 * with the box ticked.
 */
#include "shell/uFrmLogin.h"
#include "shell/ProgressGuard.h"
#include "shell/uPrincipal.h"
#include "shell/uUsuario.h"
#include "shell/util/uFuncoes.h"
#include "data/TentativasSenha.h"
#include "data/uDMClient.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Registry.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
const char* const kChave = "KORVA\\KORVA";
const char* const kValor = "UserName";
}

QString TFrmLogin::UsuarioLembrado()
{
    return RegistryReadString(QString::fromLatin1(kChave), QString::fromLatin1(kValor));
}

void TFrmLogin::LembraUsuario(const QString& login)
{
    RegistryWriteString(QString::fromLatin1(kChave), QString::fromLatin1(kValor), login);
}

// Without an explicit parent the main window becomes the owner of the dialog; both pointers may be
// null.
TFrmLogin::TFrmLogin(TfPrincipal* principal, QWidget* parent)
    : QDialog(parent ? parent : principal), principal_(principal)
{
    setObjectName(QStringLiteral("FrmLogin"));
    setWindowTitle(QStringLiteral("Login"));
    // No border icons.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* v = new QVBoxLayout(this);
    auto* f = new QFormLayout;
    EdtUsuario = new QLineEdit(this);
    EdtUsuario->setObjectName(QStringLiteral("EdtUsuario"));
    EdtUsuario->setMaxLength(12);
    EdtSenha = new QLineEdit(this);
    EdtSenha->setObjectName(QStringLiteral("EdtSenha"));
    EdtSenha->setEchoMode(QLineEdit::Password);
    EdtSenha->setMaxLength(TUsuario::kSenhaMaxima);
    f->addRow(QStringLiteral("Usuário:"), EdtUsuario);
    f->addRow(QStringLiteral("Senha:"), EdtSenha);
    v->addLayout(f);
    CheckBox1 = new QCheckBox(QStringLiteral("Salvar Meu Usuario neste Computador"), this);
    CheckBox1->setObjectName(QStringLiteral("CheckBox1"));
    CheckBox1->setChecked(true);
    v->addWidget(CheckBox1);
    auto* buttons = new QDialogButtonBox(this);
    // Buttons with ActionRole do not raise the box's accepted or rejected signals, so each one is
    // connected to its own slot below.
    bbOK = buttons->addButton(QStringLiteral("OK"), QDialogButtonBox::ActionRole);
    bbOK->setObjectName(QStringLiteral("bbOK"));
    bbOK->setDefault(true);
    bbCancelar = buttons->addButton(QStringLiteral("Cancelar"), QDialogButtonBox::ActionRole);
    bbCancelar->setObjectName(QStringLiteral("bbCancelar"));
    v->addWidget(buttons);
    pVersao = new QLabel(this);
    pVersao->setObjectName(QStringLiteral("pVersao"));
    v->addWidget(pVersao);
    connect(bbOK, &QPushButton::clicked, this, &TFrmLogin::bbOKClick);
    connect(bbCancelar, &QPushButton::clicked, this, &TFrmLogin::bbCancelarClick);

    EdtUsuario->setText(UsuarioLembrado());
    pVersao->setText(QStringLiteral("Versão do Sistema : ") + PegarVersaoExe());
    if (!EdtUsuario->text().trimmed().isEmpty()) EdtSenha->setFocus();
    else EdtUsuario->setFocus();
}

void TFrmLogin::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    QCoreApplication::processEvents();
    BringApplicationToFront();
    if (!EdtUsuario->text().trimmed().isEmpty()) EdtSenha->setFocus();
}

void TFrmLogin::keyPressEvent(QKeyEvent* e)
{
    // Enter moves to the next field; on the password it confirms.
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && focusWidget() == EdtUsuario) {
        // Returning here keeps Enter from QDialog, which would press the default button and
        // complain about a password not yet typed.
        EdtSenha->setFocus();
        return;
    }
    if ((e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) && focusWidget() == EdtSenha) {
        bbOKClick();
        return;
    }
    if (e->key() == Qt::Key_Escape) {
        bbCancelarClick();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TFrmLogin::bbOKClick()
{
    // Trimming serves only the blank test: name and password go to the check exactly as typed,
    // outer spaces included.
    if (EdtUsuario->text().trimmed().isEmpty()) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção... É necessário informar um Usuário!\nNão é aceito Usuário em branco."));
        EdtUsuario->setFocus();
        return;
    }
    if (EdtSenha->text().trimmed().isEmpty()) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção... É necessário informar uma Senha!\nNão é aceito Senha em branco."));
        EdtSenha->setFocus();
        return;
    }
    // Disabling bbOK alone would not stop a second check, because Enter in the password field
    // calls this method directly.
    if (verificando_) return;
    verificando_ = true;
    // The destructor frees the flag and the button on every way out, exceptions included. It runs
    // at the end of the method, so a new try is possible only after the refusal message has been
    // closed.
    struct Fim { TFrmLogin* f; ~Fim() { f->verificando_ = false; f->bbOK->setEnabled(true); } } fim{this};
    // After five wrong passwords in a row of this login each try waits first (doubling up to
    // a minute); the count is the login's own, kept in the database.
    bbOK->setEnabled(false);
    // Both texts are copied before the password field is cleared; the lambda uses the copies by
    // reference.
    const QString login = EdtUsuario->text();
    const QString senha = EdtSenha->text();
    EdtSenha->clear();
    const bool ok = TentativasSenha::TentaLogin(login, [&] {
        // The please-wait program runs while the user is checked and ends whatever happens.
        TProgressGuard espera;
        // The typed password goes to TUsuario, which checks it against the stored
        // salted digest; it is kept nowhere else.
        const TAcoes acoes = principal_ ? principal_->Acoes() : TAcoes{};
        return TUsuario::GetInstance().Login(login, senha, acoes);
    });
    if (ok) {
        // With the box unticked nothing is written, so a name remembered earlier stays stored.
        if (CheckBox1->isChecked()) LembraUsuario(EdtUsuario->text());
        done(QDialog::Accepted);
        // The dialog has already closed as accepted here, so a user without payment authority is
        // turned away by ending the program, not by the dialog's result.
        if (DMClient && DMClient->bModuloAutorizacoes && !TUsuario::GetInstance().AutorizarPagto()) {
            BringApplicationToFront();
            MessageDlg(QStringLiteral("Atenção...\nUsuário não tem autonomia de liberar pagamentos.\nPor favor tente novamente!!!!"),
                       MsgType::Warning, mbOK);
            if (principal_) principal_->RequestTerminate();
        }
        return;
    }
    BringApplicationToFront();
    MessageDlg(QStringLiteral("Atenção...\nUsuário ou senha inválidos.\nPor favor tente novamente!!!!"), MsgType::Warning, mbOK);
    EdtUsuario->setFocus();
}

void TFrmLogin::bbCancelarClick()
{
    done(QDialog::Rejected);
}
