/*
 * Keeps the e-mail settings in an ini file and gives a dialog to edit, test and use them. One
 * section holds the normal account, another a test account; passwords are stored protected and the
 * message escaped to one line. Showing the dialog loads the file into lida_ and the fields, and
 * saving writes the fields back and renews lida_. Authentication, the CA file and delivery without
 * TLS reach the SMTP calls through OpcoesSMTP(), so AplicaOpcoesSMTP must run before a test or
 * send. Attachments live in the TListaAnexos list and are not saved.
 */
#include "messaging/uConfigEmail.h"
#include "messaging/uEmail.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "shell/base/FormBaseHooks.h"
#include "platform/IniFile.h"
#include "platform/SecretBox.h"
#include "shell/util/uFuncoes.h"
#include "platform/PrivateFile.h"

#include <QApplication>
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QVBoxLayout>

namespace uconfigemail {
const QString kSecao = QStringLiteral("CaminhoEmail");
const QString kSecaoTeste = QStringLiteral("CaminhoEmailTeste");
const QString kFiltroAnexos = QStringLiteral("Arq. WinZip|*.ZIP|Arq. WinRar|*.RAR|FIREBIRD|*.FDB");

// A stored password in clear text; a value that cannot be read back counts as empty.
QString SenhaGuardada(const QString& guardada)
{
    try {
        return RevealSecret(guardada);
    } catch (const ESecretBox&) {
        return QString();
    }
}
}  // namespace uconfigemail

using namespace uconfigemail;

// The folder and the name are joined as they are, so PegarPastaPrograma must return a trailing
// separator.
QString ArquivoConfigEmail() { return PegarPastaPrograma() + QStringLiteral("ConfigCaminhosExpImp.ini"); }

// Puts the message on one line, since an ini value ends at the line break. CR LF, a lone LF and a
// lone CR each become the two characters \n, and a backslash is doubled so that typed text is not
// taken for a break: C:\nova is stored as C:\\nova. Without the doubling it would come back as C:,
// a line break and ova.
QString EscapaMensagem(const QString& texto)
{
    QString r;
    for (int i = 0; i < texto.size(); ++i) {
        const QChar c = texto[i];
        if (c == QLatin1Char('\\')) r += QStringLiteral("\\\\");
        else if (c == QLatin1Char('\r') && i + 1 < texto.size() && texto[i + 1] == QLatin1Char('\n')) continue;
        else if (c == QLatin1Char('\n') || c == QLatin1Char('\r')) r += QStringLiteral("\\n");
        else r += c;
    }
    return r;
}

// Undoes EscapaMensagem from left to right, taking two characters for each escape: C:\\nova gives
// C:\nova, because the first backslash consumes the second before the n is looked at. A backslash
// before another character, or at the end of the text, is kept. An escaped break comes back as LF,
// even if it was CR LF.
QString DesescapaMensagem(const QString& texto)
{
    QString r;
    for (int i = 0; i < texto.size(); ++i) {
        if (texto[i] == QLatin1Char('\\') && i + 1 < texto.size()) {
            const QChar n = texto[i + 1];
            if (n == QLatin1Char('n')) { r += QLatin1Char('\n'); ++i; continue; }
            if (n == QLatin1Char('\\')) { r += QLatin1Char('\\'); ++i; continue; }
        }
        r += texto[i];
    }
    return r;
}

TConfigEmail LerConfigEmail()
{
    const TIniFile ini(ArquivoConfigEmail());
    auto le = [&](const char* k) { return ini.ReadString(kSecao, QLatin1String(k), QString()); };
    TConfigEmail c;
    c.usuario = le("usuario");
    c.senha = SenhaGuardada(le("senha"));
    c.servidor = le("servidor");
    c.porta = le("porta");
    c.remetente = le("remetente");
    c.destinatario = le("destinatario");
    c.assunto = le("assunto");
    c.mensagem = DesescapaMensagem(le("mensagem"));
    // Only the exact text S turns the flag on; N, a lower-case s or an empty value, as from a
    // missing key, leaves it off.
    c.autenticacao = le("autenticacao") == QLatin1String("S");
    c.arquivoCA = le("arquivo_ca");
    c.entregaSemTLS = le("entrega_sem_tls") == QLatin1String("S");
    return c;
}

void GravarConfigEmail(const TConfigEmail& c)
{
    // The account, its password and the addresses: only the program's user reads them.
    MakePrivateFile(ArquivoConfigEmail());
    TIniFile ini(ArquivoConfigEmail());
    ini.WriteString(kSecao, QStringLiteral("usuario"), c.usuario);
    ini.WriteString(kSecao, QStringLiteral("senha"), ProtectSecret(c.senha));
    ini.WriteString(kSecao, QStringLiteral("servidor"), c.servidor);
    ini.WriteString(kSecao, QStringLiteral("porta"), c.porta);
    ini.WriteString(kSecao, QStringLiteral("remetente"), c.remetente);
    ini.WriteString(kSecao, QStringLiteral("destinatario"), c.destinatario);
    ini.WriteString(kSecao, QStringLiteral("assunto"), c.assunto);
    ini.WriteString(kSecao, QStringLiteral("mensagem"), EscapaMensagem(c.mensagem));
    ini.WriteString(kSecao, QStringLiteral("autenticacao"), c.autenticacao ? QStringLiteral("S") : QStringLiteral("N"));
    // Skipped when empty, so a file that never had this key does not gain a blank one.
    if (!c.arquivoCA.isEmpty()) ini.WriteString(kSecao, QStringLiteral("arquivo_ca"), c.arquivoCA);
    ini.WriteString(kSecao, QStringLiteral("entrega_sem_tls"), c.entregaSemTLS ? QStringLiteral("S") : QStringLiteral("N"));
}

TContaTesteEmail LerContaTesteEmail()
{
    const TIniFile ini(ArquivoConfigEmail());
    auto le = [&](const char* k, const QString& def = QString()) { return ini.ReadString(kSecaoTeste, QLatin1String(k), def); };
    TContaTesteEmail c;
    c.servidor = le("servidor");
    c.porta = le("porta", QStringLiteral("587"));
    // The default above serves a missing key; this line serves one stored empty or as blanks, so
    // the port is never blank.
    if (c.porta.trimmed().isEmpty()) c.porta = QStringLiteral("587");
    c.usuario = le("usuario");
    c.senha = SenhaGuardada(le("senha"));
    c.nome = le("nome");
    c.endereco = le("endereco");
    return c;
}

void GravarContaTesteEmail(const TContaTesteEmail& c)
{
    MakePrivateFile(ArquivoConfigEmail());
    TIniFile ini(ArquivoConfigEmail());
    ini.WriteString(kSecaoTeste, QStringLiteral("servidor"), c.servidor);
    ini.WriteString(kSecaoTeste, QStringLiteral("porta"), c.porta);
    ini.WriteString(kSecaoTeste, QStringLiteral("usuario"), c.usuario);
    ini.WriteString(kSecaoTeste, QStringLiteral("senha"), ProtectSecret(c.senha));
    ini.WriteString(kSecaoTeste, QStringLiteral("nome"), c.nome);
    ini.WriteString(kSecaoTeste, QStringLiteral("endereco"), c.endereco);
}

// EnviarEmailSMTP and TestarConexaoSMTP do not receive these three settings as arguments, so they
// have to be set here first. They outlast the call, which is why each SMTP test or send in the
// dialog applies its own.
void AplicaOpcoesSMTP(const TConfigEmail& c)
{
    OpcoesSMTP().autenticar = c.autenticacao;
    OpcoesSMTP().arquivoCA = c.arquivoCA;
    OpcoesSMTP().entregaSemTLS = c.entregaSemTLS;
}

// ====================================================================== attachments

TListaAnexos::TListaAnexos(QWidget* parent) : QWidget(parent)
{
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    auto* cab = new QHBoxLayout;
    cab->addWidget(new QLabel(QStringLiteral("  Anexo(s) :"), this));
    btnAnexar = new QPushButton(QStringLiteral("Anexar Arquivo(s)"), this);
    btnAnexar->setObjectName(QStringLiteral("btnAnexar"));
    cab->addWidget(btnAnexar);
    lblTeclas = new QLabel(QStringLiteral("Tecle INSERT para anexar e DELETE para remover o arquivo selecionado."), this);
    cab->addWidget(lblTeclas, 1);
    l->addLayout(cab);
    lista = new QListWidget(this);
    lista->setObjectName(QStringLiteral("lbAnexos"));
    // INSERT and DELETE go to the focused list, not to this widget; the filter lets eventFilter
    // see them first.
    lista->installEventFilter(this);
    lista->setMaximumHeight(70);
    l->addWidget(lista);
    connect(btnAnexar, &QPushButton::clicked, this, [this] { RunHandler([this] { Anexar(); }); });
}

QStringList TListaAnexos::Caminhos() const
{
    QStringList r;
    for (int i = 0; i < lista->count(); ++i) r << lista->item(i)->text();
    return r;
}

void TListaAnexos::Adiciona(const QStringList& caminhos)
{
    // ja holds the rows from before the call, while findItems looks at the list as it grows. With
    // A.ZIP given twice over an empty list, ja has neither, the first is added and findItems stops
    // the second.
    const QStringList ja = Caminhos();
    for (const QString& c : caminhos)
        if (!c.isEmpty() && !ja.contains(c) && lista->findItems(c, Qt::MatchExactly).isEmpty()) lista->addItem(c);
}

void TListaAnexos::Anexar()
{
    // The chooser answers one path per line when several were chosen.
    const QString escolha = Dialogs().OpenFileName(QStringLiteral("Anexar Arquivo(s)"), QStringLiteral("*.ZIP"), kFiltroAnexos);
    // SkipEmptyParts makes an empty answer yield no paths, so the list stays as it was.
    Adiciona(escolha.split(QLatin1Char('\n'), Qt::SkipEmptyParts));
}

// Returning true keeps the key from the list's own handling; other keys and events go on to the
// base class.
bool TListaAnexos::eventFilter(QObject* o, QEvent* e)
{
    if (o == lista && e->type() == QEvent::KeyPress) {
        const int k = static_cast<QKeyEvent*>(e)->key();
        if (k == Qt::Key_Insert) { RunHandler([this] { Anexar(); }); return true; }
        if (k == Qt::Key_Delete) {
            // Deleting the item also takes it out of the QListWidget; with no current row the
            // pointer is null and delete does nothing.
            delete lista->currentItem();
            return true;
        }
    }
    return QWidget::eventFilter(o, e);
}

// ====================================================================== form

TfConfigEmail::TfConfigEmail(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fConfigEmail"));
    setWindowTitle(QStringLiteral("CONFIGURA E-MAIL - Testar"));
    auto* root = new QVBoxLayout(this);
    auto* grupo = new QGroupBox(QStringLiteral(" Dados do Servidor de E-mail : "), this);
    auto* fg = new QFormLayout(grupo);
    chkAutenticacao = new QCheckBox(QStringLiteral("Meu servidor requer autenticação."), grupo);
    fg->addRow(chkAutenticacao);
    chkEntregaSemTLS = new QCheckBox(QStringLiteral("Entregar sem criptografia quando o servidor não oferece STARTTLS (somente sem autenticação)."), grupo);
    chkEntregaSemTLS->setObjectName(QStringLiteral("chkEntregaSemTLS"));
    fg->addRow(chkEntregaSemTLS);
    auto edit = [this](QFormLayout* f, const QString& rotulo, const char* nome) {
        auto* e = new QLineEdit(this);
        e->setObjectName(QLatin1String(nome));
        f->addRow(rotulo, e);
        return e;
    };
    edtServidor = edit(fg, QStringLiteral("Servidor SMTP :"), "edtServidor");
    edtPorta = edit(fg, QStringLiteral("Porta :"), "edtPorta");
    edtUsuario = edit(fg, QStringLiteral("Usuário    :"), "edtUsuario");
    edtSenha = edit(fg, QStringLiteral("Senha      :"), "edtSenha");
    edtSenha->setEchoMode(QLineEdit::Password);
    root->addWidget(grupo);
    auto* fm = new QFormLayout;
    edtRemetente = edit(fm, QStringLiteral("Remetente :"), "edtRemetente");
    edtDestinatario = edit(fm, QStringLiteral("Destinatário :"), "edtDestinatario");
    edtAssunto = edit(fm, QStringLiteral("Assunto :"), "edtAssunto");
    root->addLayout(fm);
    anexos = new TListaAnexos(this);
    root->addWidget(anexos);
    root->addWidget(new QLabel(QStringLiteral(" Mensagem : "), this));
    memoMensagem = new QPlainTextEdit(this);
    memoMensagem->setObjectName(QStringLiteral("memoMensagem"));
    root->addWidget(memoMensagem, 1);
    auto* botoes = new QHBoxLayout;
    auto botao = [&](const QString& t, const char* nome) {
        auto* b = new QPushButton(t, this);
        b->setObjectName(QLatin1String(nome));
        // Takes this button out of those that Enter in a field of the dialog can press.
        b->setAutoDefault(false);
        botoes->addWidget(b);
        return b;
    };
    btnTestarNet = botao(QStringLiteral("Tetar Conexão Net."), "btnTestarNet");
    btnTestarEmail = botao(QStringLiteral("Testar Informações do e-mail"), "btnTestarEmail");
    btnGravar = botao(QStringLiteral("&Gravar Config."), "btnGravar");
    btnEnviar = botao(QStringLiteral("&Enviar"), "btnEnviar");
    Button1 = botao(QStringLiteral("Button1"), "Button1");
    btnFechar = botao(QStringLiteral("&Fechar"), "btnFechar");
    root->addLayout(botoes);
    StatusBar1 = new QStatusBar(this);
    root->addWidget(StatusBar1);
    connect(btnTestarNet, &QPushButton::clicked, this, [this] { RunHandler([this] { TestarConexaoNet(); }); });
    connect(btnTestarEmail, &QPushButton::clicked, this, [this] { RunHandler([this] { TestarInformacoesEmail(); }); });
    connect(btnGravar, &QPushButton::clicked, this, [this] { RunHandler([this] { GravarConfiguracao(); }); });
    connect(btnEnviar, &QPushButton::clicked, this, [this] { RunHandler([this] { Enviar(); }); });
    connect(Button1, &QPushButton::clicked, this, [this] { RunHandler([this] { EnviarEmail(); }); });
    connect(btnFechar, &QPushButton::clicked, this, &QDialog::reject);
    resize(760, 600);
}

// Each show event reads the file again, so text typed but not saved gives way to the stored
// values.
void TfConfigEmail::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    RunHandler([this] { LerConfiguracao(); });
}

void TfConfigEmail::LerConfiguracao()
{
    // lida_ keeps the whole record, including arquivoCA, which has no field here; the save, the
    // SMTP test and both sends start from it.
    lida_ = LerConfigEmail();
    edtUsuario->setText(lida_.usuario);
    edtSenha->setText(lida_.senha);
    edtServidor->setText(lida_.servidor);
    edtPorta->setText(lida_.porta);
    edtRemetente->setText(lida_.remetente);
    edtDestinatario->setText(lida_.destinatario);
    edtAssunto->setText(lida_.assunto);
    memoMensagem->setPlainText(lida_.mensagem);
    chkAutenticacao->setChecked(lida_.autenticacao);
    chkEntregaSemTLS->setChecked(lida_.entregaSemTLS);
    AplicaOpcoesSMTP(lida_);
}

void TfConfigEmail::GravarConfiguracao()
{
    // Starting from a copy of lida_ carries arquivoCA along; with a fresh TConfigEmail, the
    // AplicaOpcoesSMTP call below would not get the stored path.
    TConfigEmail c = lida_;
    c.usuario = edtUsuario->text();
    c.senha = edtSenha->text();
    c.servidor = edtServidor->text();
    c.porta = edtPorta->text();
    c.remetente = edtRemetente->text();
    c.destinatario = edtDestinatario->text();
    c.assunto = edtAssunto->text();
    c.mensagem = memoMensagem->toPlainText();
    c.autenticacao = chkAutenticacao->isChecked();
    c.entregaSemTLS = chkEntregaSemTLS->isChecked();
    GravarConfigEmail(c);
    memoMensagem->setPlainText(memoMensagem->toPlainText().trimmed());
    // Replaced only after the write, so an exception from it leaves lida_ with the values last
    // read or saved.
    lida_ = c;
    AplicaOpcoesSMTP(c);
}

void TfConfigEmail::TestarConexaoNet()
{
    QString estado;
    const bool ok = EstadoConexaoInternet(estado);
    ShowMessage((ok ? QStringLiteral("Conectado... ") : QStringLiteral("Desconectado... ")) + estado);
}

// Tests what is on the screen, saved or not. The check boxes go into a copy, so lida_ and the file
// keep their values, while OpcoesSMTP() holds the tried ones after the test.
void TfConfigEmail::TestarInformacoesEmail()
{
    TConfigEmail c = lida_;
    c.autenticacao = chkAutenticacao->isChecked();
    c.entregaSemTLS = chkEntregaSemTLS->isChecked();
    AplicaOpcoesSMTP(c);
    const bool ok = TestarConexaoSMTP(edtServidor->text().trimmed(), edtPorta->text().trimmed(), edtUsuario->text().trimmed(),
                                      edtSenha->text().trimmed());
    const QString texto = ok ? QStringLiteral("Teste: E-mail configurado com sucesso... ")
                             : QStringLiteral("Teste: Dados do E-mail inválidos. verifique configurações e ou conexão ");
    StatusBar1->showMessage(texto);
    BringApplicationToFront();
    ShowMessage(texto);
}

// Sends with the fields as typed, without saving them. The button is disabled while the send runs,
// so a second click does not start another.
void TfConfigEmail::Enviar()
{
    btnEnviar->setEnabled(false);
    StatusBar1->showMessage(QStringLiteral("Aguarde... Autenticando conexão para o envio. "));
    // The send below returns only with its result, so the waiting text is painted now instead of
    // being left to the event loop.
    repaint();
    TConfigEmail c = lida_;
    c.autenticacao = chkAutenticacao->isChecked();
    c.entregaSemTLS = chkEntregaSemTLS->isChecked();
    AplicaOpcoesSMTP(c);
    // The same address fills both sender arguments. Account data and addresses are trimmed; the
    // subject and the message go as typed.
    const QString remetente = edtRemetente->text().trimmed();
    const bool ok = EnviarEmailSMTP(edtServidor->text().trimmed(), edtPorta->text().trimmed(), edtUsuario->text().trimmed(),
                                    edtSenha->text().trimmed(), remetente, remetente, edtDestinatario->text().trimmed(),
                                    edtAssunto->text(), memoMensagem->toPlainText(), 0, 0, false, anexos->Caminhos());
    StatusBar1->showMessage(ok ? QStringLiteral("E-mail enviado com sucesso... ")
                               : QStringLiteral("E-mail não enviado. verifique configurações e ou conexão "));
    btnEnviar->setEnabled(true);
}

// Sends the memo's text through the test account from the ini file, not through the account in the
// fields. Without a configured account it stops before an option is changed or a message sent.
void TfConfigEmail::EnviarEmail()
{
    const TContaTesteEmail conta = LerContaTesteEmail();
    if (!conta.Configurada()) {
        ShowMessage(QStringLiteral("Atenção...\nA conta de teste do desenvolvedor não está configurada; nada foi enviado."));
        return;
    }
    // arquivoCA and entregaSemTLS come from lida_, so a check box changed but not saved has no
    // effect here; authentication is on whatever the settings say.
    TConfigEmail c = lida_;
    c.autenticacao = true;
    AplicaOpcoesSMTP(c);
    // The test account always takes implicit TLS.
    const QString porta = conta.porta.trimmed() == QLatin1String("25") ? QStringLiteral("465") : conta.porta.trimmed();
    // The test account writes to itself, its address being both sender and recipient, with no
    // attachments. A stored port 25 has become 465 by now, while 587 stays 587.
    EnviarEmailSMTP(conta.servidor.trimmed(), porta, conta.usuario, conta.senha, conta.nome, conta.endereco.trimmed(),
                    conta.endereco.trimmed(), QStringLiteral("Teste Email"), memoMensagem->toPlainText(), 1, 0, false, {});
}
