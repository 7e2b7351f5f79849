/*
 * Lets the user pick a text file and its type, then imports the clients in it and reports the
 * outcome. The constructor builds the dialog and wires the buttons; btnLocalizarClick fills the
 * path edit, which btnImportarClick reads. The import runs synchronously, reporting each client
 * name through a callback that updates a waiting panel, and its result selects the closing
 * message.
 */
#include "registrations/uImportaClientes.h"
#include "data/registrations/ImportaClientes.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "shell/WaitWindow.h"
#include "shell/base/FormBaseHooks.h"
#include "shell/pasMensagem.h"

#include <QButtonGroup>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QStyle>
#include <QVBoxLayout>

TfrmImportaClientes::TfrmImportaClientes(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmImportaClientes"));
    setWindowTitle(QStringLiteral("Importação de Clientes"));
    auto* v = new QVBoxLayout(this);
    auto* linha = new QHBoxLayout;
    edtArquivo = new QLineEdit(this);
    edtArquivo->setObjectName(QStringLiteral("edtArquivo"));
    edtArquivo->setMinimumWidth(380);
    btnLocalizar = new QPushButton(QStringLiteral("..."), this);
    btnLocalizar->setObjectName(QStringLiteral("btnLocalizar"));
    btnLocalizar->setToolTip(QStringLiteral("Localize o arquivo"));
    // Push buttons in a QDialog are auto-default unless told otherwise, and Enter in the path edit
    // would then press one. It is turned off here and for the two buttons below.
    btnLocalizar->setAutoDefault(false);
    linha->addWidget(new QLabel(QStringLiteral("Localize o arquivo"), this));
    linha->addWidget(edtArquivo, 1);
    linha->addWidget(btnLocalizar);
    v->addLayout(linha);
    auto* meio = new QHBoxLayout;
    auto* tipo = new QGroupBox(QStringLiteral(" Selecione o tipo de importação "), this);
    auto* vt = new QVBoxLayout(tipo);
    rbEmissorNFe = new QRadioButton(QStringLiteral("Arquivo TXT do Emissor NF-e"), tipo);
    rbEmissorNFe->setObjectName(QStringLiteral("rbEmissorNFe"));
    // Without auto-exclusion a second click clears the choice. In that state btnImportarClick
    // returns without reading the file.
    rbEmissorNFe->setAutoExclusive(false);
    rbEmissorNFe->setChecked(false);
    vt->addWidget(rbEmissorNFe);
    vt->addStretch();
    meio->addWidget(tipo, 1);
    imgTipo = new QLabel(this);
    imgTipo->setObjectName(QStringLiteral("imgTipo"));
    imgTipo->setFixedSize(64, 64);
    imgTipo->setPixmap(style()->standardIcon(QStyle::SP_FileIcon).pixmap(48, 48));
    meio->addWidget(imgTipo);
    v->addLayout(meio);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    btnImportar = new QPushButton(QStringLiteral("Importar"), this);
    btnImportar->setObjectName(QStringLiteral("btnImportar"));
    btnCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    btnCancelar->setObjectName(QStringLiteral("btnCancelar"));
    btnCancelar->setShortcut(QKeySequence(Qt::Key_Escape));
    for (QPushButton* b : {btnImportar, btnCancelar}) b->setAutoDefault(false);
    botoes->addWidget(btnImportar);
    botoes->addWidget(btnCancelar);
    v->addLayout(botoes);
    connect(btnLocalizar, &QPushButton::clicked, this, [this] { RunHandler([this] { btnLocalizarClick(); }); });
    connect(btnImportar, &QPushButton::clicked, this, [this] { RunHandler([this] { btnImportarClick(); }); });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // The toggled signal also fires when code changes the state, so the picture follows the button
    // however it is set.
    connect(rbEmissorNFe, &QRadioButton::toggled, this, [this] { rbEmissorNFeClick(); });
}

void TfrmImportaClientes::rbEmissorNFeClick()
{
    // The NF-e picture while the issuer's file is chosen.
    imgTipo->setPixmap(style()->standardIcon(rbEmissorNFe->isChecked() ? QStyle::SP_FileDialogDetailedView : QStyle::SP_FileIcon)
                           .pixmap(48, 48));
}

// Cancelling the file dialog gives an empty name, and the path already in the edit is then kept.
// The path can also be typed by hand, so the import reads the edit and not the result of this
// dialog.
void TfrmImportaClientes::btnLocalizarClick()
{
    const QString arquivo = Dialogs().OpenFileName(QStringLiteral("Localize o arquivo"), QString(),
                                                   QStringLiteral("Arquivo TXT (*.txt)|*.txt|Todos (*.*)|*.*"));
    if (!arquivo.isEmpty()) edtArquivo->setText(arquivo);
}

// Checks the input, shows the waiting panel, runs the import and turns its result into one
// message. The panel, the counter and the importer are locals that the callback or the final
// switch still uses, so they must stay alive until then.
void TfrmImportaClientes::btnImportarClick()
{
    // A path made only of blanks counts as missing, and the same trimming is applied when the path
    // goes to the import.
    if (edtArquivo->text().trimmed().isEmpty()) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Por Favor informe o caminho do arquivo!"));
        return;
    }
    if (!rbEmissorNFe->isChecked()) return;
    TfrmMensagem painel(this);
    painel.lblMensagem->setText(QStringLiteral("Aguarde... iniciando processo de leitura do arquivo."));
    painel.sLabelVias->setText(QStringLiteral("executando..."));
    painel.sLabel009Mens->setText(QStringLiteral("*"));
    painel.Show();
    // The import keeps this thread busy, so the panel gets a chance to appear before it starts.
    EsperarProcessando(100);
    // The target company is fixed here, from the current company of the client data module. The
    // object also carries Linha and Erro, which the messages below read after the import has
    // returned.
    TImportaClientes importa(DMServer, DMClient->idEmpresa_DM);
    int n = 0;
    // Captures by reference, which works because the import calls it before this method returns.
    // The label text changes for each client, but events are processed only at counts 1, 201, 401
    // and so on, where the remainder by 200 is 1.
    importa.AoLerCliente = [&](const QString& nome) {
        painel.lblMensagem->setText(QStringLiteral("Aguarde... Inserindo o cliente:") + nome);
        // The panel is painted now and then, not for every line of a long file.
        if (++n % 200 == 1) EsperarProcessando(0);
    };
    TImportaClientes::Resultado r;
    {
        // The inner block ends the hourglass cursor before a message box opens.
        HourglassCursor cursor;
        r = importa.Importa(edtArquivo->text().trimmed());
    }
    // The panel goes away before the result is shown, so it does not stay behind the message still
    // saying that clients are being inserted.
    painel.hide();
    BringApplicationToFront();
    using R = TImportaClientes::Resultado;
    switch (r) {
    case R::Concluido:
        ShowMessage(QStringLiteral("Importação concluída com sucesso!"));
        break;
    case R::SemClientes:
        ShowMessage(QStringLiteral("Ocorreu um erro durante a importação!"));
        break;
    case R::ArquivoInvalido:
        ShowMessage(QStringLiteral("Arquivo inválido!"));
        break;
    case R::SemVendedor:
        ShowMessage(QStringLiteral("Atenção...\nNenhum Vendedor ativo cadastrado nesta Empresa. Cadastre um Vendedor antes de importar os clientes."));
        break;
    case R::LinhaInvalida:
        ShowMessage(QStringLiteral("Atenção...\nA linha %1 do arquivo não tem os 16 campos do cliente. Nenhum cliente foi importado.")
                        .arg(importa.Linha));
        break;
    case R::ArquivoIlegivel:
        ShowMessage(QStringLiteral("Não foi possível abrir o arquivo ") + edtArquivo->text().trimmed() + QStringLiteral("\nErro: ") + importa.Erro);
        break;
    // A line number is added only when Linha is positive: with 12 the message gains "Linha 12.
    // Nenhum cliente foi importado.", with 0 it shows the error text alone.
    case R::Erro:
        ShowMessage(QStringLiteral("Ocorreu um erro ao importar o cliente! Erro: ") + importa.Erro
                    + (importa.Linha > 0 ? QStringLiteral("\nLinha %1. Nenhum cliente foi importado.").arg(importa.Linha) : QString()));
        break;
    }
}
