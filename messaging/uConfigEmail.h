// The SMTP settings (section CaminhoEmail of "ConfigCaminhosExpImp.ini" beside the program)
// and the form that edits, tests and tries them ("CONFIGURA E-MAIL - Testar").
//
// The password is kept protected (a value an older version stored in clear is still read
// and is protected at the next save); the message is kept whole, its line breaks escaped.
// The developer test account of "Button1" is a settings section of its own
// (CaminhoEmailTeste), its password protected too; while it is not filled the button
// says so and sends nothing.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QCheckBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;

struct TConfigEmail {
    QString usuario, senha, servidor, porta, remetente, destinatario, assunto, mensagem;
    bool autenticacao = false;
    QString arquivoCA;  // further trusted authorities (PEM), key `arquivo_ca`
    // Key `entrega_sem_tls` "S": without a login, a server that offers no STARTTLS still gets
    // the message, in clear. Off unless the office sets it.
    bool entregaSemTLS = false;
};

// The developer test account (section CaminhoEmailTeste).
struct TContaTesteEmail {
    QString servidor, porta = QStringLiteral("587"), usuario, senha, nome, endereco;
    bool Configurada() const { return !servidor.trimmed().isEmpty() && !endereco.trimmed().isEmpty(); }
};

QString ArquivoConfigEmail();  // the INI file's path
TConfigEmail LerConfigEmail();
void GravarConfigEmail(const TConfigEmail& c);
TContaTesteEmail LerContaTesteEmail();
void GravarContaTesteEmail(const TContaTesteEmail& c);
// Makes the options of the SMTP routines those of the settings.
void AplicaOpcoesSMTP(const TConfigEmail& c);
// The message with its line breaks escaped ("\n", "\\"), and back.
QString EscapaMensagem(const QString& texto);
QString DesescapaMensagem(const QString& texto);

// The attachment list of the e-mail forms: "Anexar Arquivo(s)" or Insert opens a file
// chooser (each chosen path not yet listed is added), Delete removes the selected path.
class TListaAnexos : public QWidget {
    Q_OBJECT
public:
    explicit TListaAnexos(QWidget* parent = nullptr);
    QListWidget* lista = nullptr;
    QPushButton* btnAnexar = nullptr;
    QLabel* lblTeclas = nullptr;
    QStringList Caminhos() const;
    void Adiciona(const QStringList& caminhos);
public Q_SLOTS:
    void Anexar();
protected:
    bool eventFilter(QObject* o, QEvent* e) override;
};

class TfConfigEmail : public QDialog {
    Q_OBJECT
public:
    explicit TfConfigEmail(QWidget* parent = nullptr);

    QCheckBox* chkAutenticacao = nullptr;
    QCheckBox* chkEntregaSemTLS = nullptr;
    QLineEdit* edtServidor = nullptr;
    QLineEdit* edtPorta = nullptr;
    QLineEdit* edtUsuario = nullptr;
    QLineEdit* edtSenha = nullptr;
    QLineEdit* edtRemetente = nullptr;
    QLineEdit* edtDestinatario = nullptr;
    QLineEdit* edtAssunto = nullptr;
    QPlainTextEdit* memoMensagem = nullptr;
    TListaAnexos* anexos = nullptr;
    QPushButton* btnTestarNet = nullptr;
    QPushButton* btnTestarEmail = nullptr;
    QPushButton* btnGravar = nullptr;
    QPushButton* btnEnviar = nullptr;
    QPushButton* Button1 = nullptr;
    QPushButton* btnFechar = nullptr;
    QStatusBar* StatusBar1 = nullptr;

public Q_SLOTS:
    void LerConfiguracao();
    void GravarConfiguracao();
    void TestarConexaoNet();
    void TestarInformacoesEmail();
    void Enviar();
    void EnviarEmail();  // the developer test message

protected:
    void showEvent(QShowEvent* e) override;

private:
    TConfigEmail lida_;
};
