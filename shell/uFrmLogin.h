// The login dialog: login name, password, "remember me", OK and Cancel. OK checks the
// user through TUsuario and keeps the dialog open after a refusal; the login name is
// remembered on this computer for this operator when asked.
#pragma once

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TfPrincipal;

class TFrmLogin : public QDialog {
    Q_OBJECT
public:
    // `principal` gives the action list the profile is applied to (null: no actions).
    explicit TFrmLogin(TfPrincipal* principal, QWidget* parent = nullptr);

    QLineEdit* EdtUsuario = nullptr;
    QLineEdit* EdtSenha = nullptr;
    QCheckBox* CheckBox1 = nullptr;
    QPushButton* bbOK = nullptr;
    QPushButton* bbCancelar = nullptr;
    QLabel* pVersao = nullptr;

    // The remembered login name (per-user settings, key KORVA/KORVA, value UserName).
    static QString UsuarioLembrado();
    static void LembraUsuario(const QString& login);

public Q_SLOTS:
    void bbOKClick();
    void bbCancelarClick();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    TfPrincipal* principal_;
    bool verificando_ = false;
};
