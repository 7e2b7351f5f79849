/*
 * Collects three paths and carries two of them into the third: the Localizar buttons only fill the
 * edits, and btnProximoClick checks that none is blank and writes both database paths into the
 * connection file. A blank path or a failed write leaves the form open for another try. A
 * successful write, or a confirmed abort, goes to encerrar, which sets bProgramaEncerrado, closes
 * the dialog and calls the function held by EncerrarPrograma. The dialog result is Rejected in
 * both cases, so it does not tell a saved configuration from an aborted one.
 */
#include "shell/uLocalBancoDados.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/IniFile.h"
#include "platform/PrivateFile.h"
#include "shell/pasMensagem.h"

#include <QCoreApplication>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {
QLabel* hint(const QString& text, QWidget* parent)
{
    auto* l = new QLabel(text, parent);
    l->setWordWrap(true);
    return l;
}

// The examples name the file where a Debian server keeps it, and where a Windows one does.
QString hintServidor(const QString& file)
{
    // The one arg call fills both %1 marks, so for KORVA.FDB the first example ends in
    // /var/lib/korva/KORVA.FDB and the second in Banco de Dados\KORVA.FDB.
    return QStringLiteral("Atenção... Para configuração do servidor defina o caminho com 'localhost:' antes do caminho "
                          "Exemplo: localhost/3050:/var/lib/korva/%1 (servidor Windows: "
                          "localhost/3050:C:\\KORVA\\Banco de Dados\\%1)").arg(file);
}

QString hintClientes(const QString& file)
{
    return QStringLiteral("Para configuração dos clientes defina o caminho com endereço IP do servidor antes do caminho "
                          "Exemplo: 192.168.1.2/3050:/var/lib/korva/%1 (servidor Windows: "
                          "192.168.1.2/3050:C:\\KORVA\\Banco de Dados\\%1)").arg(file);
}
} // namespace

// Returns a reference to a single function shared by the whole program, so assigning to the result
// replaces what ending means for every later call. The default is created at the first call.
std::function<void()>& TFLocalBancoDados::EncerrarPrograma()
{
    static std::function<void()> f = [] { QCoreApplication::exit(0); };
    return f;
}

TFLocalBancoDados::TFLocalBancoDados(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("FLocalBancoDados"));
    setWindowTitle(QStringLiteral("Localize o o arquivo do banco de dados"));
    // Only the title is asked for, without a system menu or close button, which fits the rule that
    // the form's own buttons end it.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);

    auto* layout = new QVBoxLayout(this);
    lblTitulo = new QLabel(QStringLiteral("O Banco de Dados não foi encontrado, por favor localize o arquivo KORVA.FDB"), this);
    QFont f = lblTitulo->font();
    f.setBold(true);
    lblTitulo->setFont(f);
    layout->addWidget(lblTitulo);
    lblMotivo = new QLabel(this);
    lblMotivo->setObjectName(QStringLiteral("lblMotivo"));
    lblMotivo->setWordWrap(true);
    // Plain text shows the reason literally; with automatic detection, angle brackets in an error
    // message could be taken as markup.
    lblMotivo->setTextFormat(Qt::PlainText);
    lblMotivo->setStyleSheet(QStringLiteral("color: #a00000;"));
    lblMotivo->hide();
    layout->addWidget(lblMotivo);

    // Builds one titled row of edit and button. The two pointers are taken by reference because
    // the lambda creates the widgets and stores them in the form's members. An empty file name
    // leaves out the server and client hints, as for dbxconnections.ini, whose path is opened
    // directly as a file.
    auto group = [&](const QString& title, QLineEdit*& edit, QPushButton*& button, const QString& buttonText,
                     const QString& file) {
        auto* g = new QGroupBox(title, this);
        auto* v = new QVBoxLayout(g);
        auto* row = new QHBoxLayout;
        edit = new QLineEdit(g);
        button = new QPushButton(buttonText, g);
        row->addWidget(edit, 1);
        row->addWidget(button);
        v->addLayout(row);
        if (!file.isEmpty()) {
            v->addWidget(hint(hintServidor(file), g));
            v->addWidget(hint(hintClientes(file), g));
        }
        layout->addWidget(g);
        return g;
    };
    gbDbxConnections = group(QStringLiteral("  Local do arquivo dbxconnections.ini (Por padrão ele localiza-se junto com o "
                                            "executavel so programa)  "),
                             edtDbxConnections, btnLocalizarDbxConnections,
                             QStringLiteral("Localizar Arquivo dbxconnections.ini"), QString());
    gbKorva = group(QStringLiteral("  Local do arquivo KORVA.FDB  "), edtKorva, btnLocalizarKorva,
                    QStringLiteral("Localizar Arquivo KORVA.FDB"), QStringLiteral("KORVA.FDB"));
    gbDBNFe = group(QStringLiteral("  Local do arquivo DBNFE.FDB  "), edtDBNFe, btnLocalizarDBNFe,
                    QStringLiteral("Localizar Arquivo DBNFE.FDB"), QStringLiteral("DBNFE.FDB"));

    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    btnProximo = new QPushButton(QStringLiteral("Próximo"), this);
    btnAbortar = new QPushButton(QStringLiteral("Abortar"), this);
    // Push buttons in a dialog are auto-default unless told otherwise, and a focused one would
    // then take Enter as a click. Switched off, the key travels on to keyPressEvent, which moves
    // the focus instead. The three Localizar buttons get the same treatment below.
    btnProximo->setAutoDefault(false);
    btnAbortar->setAutoDefault(false);
    buttons->addWidget(btnProximo);
    buttons->addWidget(btnAbortar);
    layout->addLayout(buttons);

    for (QPushButton* b : {btnLocalizarDbxConnections, btnLocalizarKorva, btnLocalizarDBNFe}) b->setAutoDefault(false);
    connect(btnLocalizarDbxConnections, &QPushButton::clicked, this, &TFLocalBancoDados::btnLocalizarDbxConnectionsClick);
    connect(btnLocalizarKorva, &QPushButton::clicked, this, &TFLocalBancoDados::btnLocalizarKorvaClick);
    connect(btnLocalizarDBNFe, &QPushButton::clicked, this, &TFLocalBancoDados::btnLocalizarDBNFeClick);
    connect(btnProximo, &QPushButton::clicked, this, &TFLocalBancoDados::btnProximoClick);
    connect(btnAbortar, &QPushButton::clicked, this, &TFLocalBancoDados::btnAbortarClick);
    resize(720, 420);
}

// A blank reason hides the label again, so the method can also be used to clear an earlier
// message.
void TFLocalBancoDados::MostraMotivo(const QString& motivo)
{
    const QString t = motivo.trimmed();
    lblMotivo->setText(t.isEmpty() ? QString() : QStringLiteral("Motivo: ") + t);
    lblMotivo->setVisible(!t.isEmpty());
}

void TFLocalBancoDados::keyPressEvent(QKeyEvent* event)
{
    // Enter moves on as Tab does.
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        focusNextChild();
        return;
    }
    // Escape does not close the form: only its buttons end it.
    if (event->key() == Qt::Key_Escape) return;
    QDialog::keyPressEvent(event);
}

void TFLocalBancoDados::btnLocalizarDbxConnectionsClick()
{
    const QString f = Dialogs().OpenFileName(btnLocalizarDbxConnections->text(), ProgramFolder(),
                                             QStringLiteral("Arquivo INI (*.ini *.INI)"));
    // An empty answer from the file dialog keeps the path that was typed or chosen before.
    if (!f.isEmpty()) edtDbxConnections->setText(f);
}

void TFLocalBancoDados::btnLocalizarKorvaClick()
{
    const QString f = Dialogs().OpenFileName(btnLocalizarKorva->text(), ProgramFolder(),
                                             QStringLiteral("Banco de Dados Firebird (*.FDB *.fdb)"));
    // The chosen path is entered as it is; a server prefix such as localhost/3050: has to be typed
    // in front of it by hand.
    if (!f.isEmpty()) edtKorva->setText(f);
}

void TFLocalBancoDados::btnLocalizarDBNFeClick()
{
    const QString f = Dialogs().OpenFileName(btnLocalizarDBNFe->text(), ProgramFolder(),
                                             QStringLiteral("Banco de Dados Firebird (*.FDB *.fdb)"));
    if (!f.isEmpty()) edtDBNFe->setText(f);
}

void TFLocalBancoDados::btnProximoClick()
{
    const QString ini = edtDbxConnections->text().trimmed();
    const QString korva = edtKorva->text().trimmed();
    const QString dbnfe = edtDBNFe->text().trimmed();
    // Only blank paths are refused. The database paths are not looked up as files, since they may
    // carry a server prefix that a local file test would not understand.
    if (ini.isEmpty()) { ShowMessage(QStringLiteral("Por favor selecione o arquivo dbxconnection.ini")); return; }
    if (korva.isEmpty()) { ShowMessage(QStringLiteral("Por favor selecione o arquivo KORVA.FDB")); return; }
    if (dbnfe.isEmpty()) { ShowMessage(QStringLiteral("Por favor selecione o arquivo DBNFE.FDB")); return; }
    try {
        // Comes before the entries are written and inside the try, so an EKorva thrown here ends
        // in the message below with neither path written.
        MakePrivateFile(ini);
        TIniFile file(ini);
        file.WriteString(QStringLiteral("KORVA"), QStringLiteral("database"), korva);
        file.WriteString(QStringLiteral("DBNFE"), QStringLiteral("database"), dbnfe);
    } catch (const EKorva& e) {
        // Nothing was lost: the operator may choose another file.
        ShowMessage(QStringLiteral("Não foi possível gravar o arquivo %1:").arg(ini) + '\n' + e.message());
        return;
    }
    BringApplicationToFront();
    {
        // The inner block destroys the notice before encerrar runs, so no child window is left
        // when the program is told to end.
        TfrmMensagem mensagem(this);
        mensagem.lblMensagem->setText(QStringLiteral("Atenção...O sistema será fechado por favor inicie novamente."));
        mensagem.sLabelVias->setText(sTituloLongo);
        mensagem.sLabel009Mens->setText(QString());
        mensagem.BBOK->show();
        mensagem.ShowModal();
    }
    encerrar();
}

void TFLocalBancoDados::btnAbortarClick()
{
    // Any answer but Yes returns to the form with the typed paths untouched.
    if (Dialogs().MessageBox(QStringLiteral("Deseja realmente abortar a configuração da Conexão ?"), windowTitle(),
                             MB_YESNO | MB_ICONQUESTION) == IDYES)
        encerrar();
}

void TFLocalBancoDados::encerrar()
{
    // The flag is set before done, so code that runs when the dialog finishes already sees that
    // the program is ending.
    bProgramaEncerrado = true;
    done(QDialog::Rejected);
    // The exit function comes last, after the dialog has closed. An empty one is skipped, because
    // calling an empty std::function throws.
    if (auto& f = EncerrarPrograma()) f();
}
