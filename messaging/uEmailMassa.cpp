/*
 * Collects the e-mail addresses of clients or suppliers into one in-memory list and sends an HTML
 * message to each marked row, one message per address. The two tabs share that list and its table
 * model, so a selection on one tab replaces what the other showed. Showing the form loads the
 * account and message from the settings and applies the shared SMTP options, which must happen
 * before a send. Selection runs a query through DMClient and copies its rows into the list;
 * sending then walks the list and calls EnviarEmailSMTP, which shows its own failures.
 */
#include "messaging/uEmailMassa.h"
#include "data/uDMClient.h"
#include "messaging/uConfigEmail.h"
#include "data/uDMCRM_Client.h"
#include "messaging/uEmail.h"
#include "platform/ClientDataSet.h"
#include "formparts/uConsultaCliente.h"
#include "formparts/uConsultaVendedor.h"
#include "platform/DataSetTableModel.h"
#include "platform/DialogService.h"
#include "platform/Cursor.h"
#include "platform/Exceptions.h"
#include "shell/ProgressGuard.h"
#include "shell/base/FormBaseHooks.h"
#include "shell/base/GridExport.h"
#include "shell/util/uFuncoes.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

// The lines go in as they are, without escaping, so tags typed in the form act as HTML. The
// message line "Oi" becomes "<br>Oi</br>" and the footer follows in red. The result must be sent
// with body type 1, text/html.
QString MontaCorpoEmailMassa(const QStringList& mensagem, const QStringList& rodape)
{
    QString h = QStringLiteral("<HTML><BODY><H3>");
    for (const QString& l : mensagem) h += QStringLiteral("<br>") + l + QStringLiteral("</br>");
    h += QStringLiteral("<br></br><br></br><br></br>");
    h += QStringLiteral("<font face=\"Arial\" size=\"3\" color=\"red\">");
    for (const QString& l : rodape) h += QStringLiteral("<br>") + l + QStringLiteral("</br>");
    h += QStringLiteral("</font></H3></BODY></HTML>");
    return h;
}

int PreencheListaEmails(TClientDataSet& lista, TClientDataSet& linhas, const QString& campoNome, bool email1, bool email2,
                        const std::function<void(int)>& progresso)
{
    // Each flag decides whether its source field is used, so a row can offer up to two addresses.
    // The blank test comes first, so ValidarEmail is not asked about empty fields. The number
    // returned is what the selection methods show as the count.
    return massa::PreencheLista(lista, linhas, campoNome, QStringLiteral("email"),
                                {{email1, QStringLiteral("email1")}, {email2, QStringLiteral("email2")}},
                                [](const QString& e) { return !e.trimmed().isEmpty() && ValidarEmail(e); }, massa::ChaveEmail, QString(),
                                progresso);
}

namespace uemailmassa {
QStringList Linhas(const QPlainTextEdit* m)
{
    // Splitting an empty text would give one empty line, and with it a stray break in the message,
    // hence the special case. Blank lines inside the text are kept: "a", an empty line and "b"
    // give three entries.
    const QString t = m->toPlainText();
    return t.isEmpty() ? QStringList() : t.split(QLatin1Char('\n'));
}
}  // namespace uemailmassa

using namespace uemailmassa;

TfEmailMassa::TfEmailMassa(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fEmailMassa"));
    setWindowTitle(QStringLiteral("Envio de e-mail's em massa."));
    setStyleSheet(QStringLiteral("QDialog { background: white; }"));
    // Must exist before the model and the grids below, which are built on it.
    cdsEmails = massa::CriaListaMassa(this, QStringLiteral("cdsEmails"), QStringLiteral("email"), 100, QStringLiteral("E-mail's"));

    auto* root = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    root->addWidget(PageControl1, 1);

    // "Dados E-mail"
    auto* dados = new QWidget;
    auto* ld = new QVBoxLayout(dados);
    auto* fd = new QFormLayout;
    edtRemetente = new QLineEdit;
    // Both address fields only display: the sender comes from the settings and the recipient is
    // replaced for each row while sending.
    edtRemetente->setReadOnly(true);
    edtDestinatario = new QLineEdit;
    edtDestinatario->setReadOnly(true);
    edtAssunto = new QLineEdit;
    fd->addRow(QStringLiteral("Remetente :"), edtRemetente);
    fd->addRow(QStringLiteral("Destinatário :"), edtDestinatario);
    fd->addRow(QStringLiteral("Assunto :"), edtAssunto);
    ld->addLayout(fd);
    anexos = new TListaAnexos(dados);
    ld->addWidget(anexos);
    ld->addWidget(new QLabel(QStringLiteral(" Mensagem : ")));
    memoMensagem = new QPlainTextEdit;
    ld->addWidget(memoMensagem, 2);
    ld->addWidget(new QLabel(QStringLiteral(" Mensagem rodapé : ")));
    memoRodape = new QPlainTextEdit;
    ld->addWidget(memoRodape, 1);
    auto* fecharD = new QPushButton(QStringLiteral("&Fechar"));
    ld->addWidget(fecharD, 0, Qt::AlignRight);
    PageControl1->addTab(dados, QStringLiteral("Dados E-mail"));

    // One model serves both grids, so marks and rows are the same on either tab.
    auto* modelo = new TDataSetTableModel(cdsEmails, this);
    // The export and send actions are the same for both tabs; only the selection buttons are
    // connected separately, at the end of the constructor.
    auto exportar = [this](int k) { Exportar(k); };
    auto enviar = [this] { EnviarEmMassa(); };

    // "Cliente"
    auto* cli = new QWidget;
    auto* lc = new QVBoxLayout(cli);
    filtrosCli = new TPainelFiltrosClienteMassa(cli);
    // These members are shortcuts to widgets that filtrosCli holds. They are valid only as long as
    // that panel, which must be created first.
    edtCodCliente = filtrosCli->cliente.edt;
    sbCliente = filtrosCli->cliente.sb;
    lbCliente = filtrosCli->cliente.lb;
    lkCliente = filtrosCli->cliente.lk;
    edtCodVendedor = filtrosCli->vendedor.edt;
    sbVendedor = filtrosCli->vendedor.sb;
    lbVendedor = filtrosCli->vendedor.lb;
    lkVendedor = filtrosCli->vendedor.lk;
    cboAtivo = filtrosCli->cboAtivo;
    cboMunicipio = filtrosCli->cboMunicipio;
    cboClienteTipo = filtrosCli->cboClienteTipo;
    cboGrauEscolar = filtrosCli->cboGrauEscolar;
    cboFormacao = filtrosCli->cboFormacao;
    cboOcupacao = filtrosCli->cboOcupacao;
    cboSexo = filtrosCli->cboSexo;
    lc->addWidget(filtrosCli);
    auto* chks = new QHBoxLayout;
    chkEmail1Cli = new QCheckBox(QStringLiteral("Usuar o e-mail 1"));
    chkEmail2Cli = new QCheckBox(QStringLiteral("Usuar o e-mail 2"));
    chkEmail1Cli->setChecked(true);
    chkEmail2Cli->setChecked(true);
    chks->addWidget(chkEmail1Cli);
    chks->addWidget(chkEmail2Cli);
    chks->addStretch();
    lc->addLayout(chks);
    const massa::TBotoesMassa bc = massa::CriaBotoes(this, cli, QStringLiteral("Selecionar e-mail's"), exportar, enviar);
    btnSelecionarCli = bc.selecionar;
    btnExportarCli = bc.exportar;
    btnEnviarCli = bc.enviar;
    lc->addLayout(bc.layout);
    gridCli = massa::CriaGrade(cli, modelo, cdsEmails);
    lc->addWidget(gridCli, 1);
    PageControl1->addTab(cli, QStringLiteral("Cliente"));

    // "Fornecedor"
    auto* forn = new QWidget;
    auto* lf = new QVBoxLayout(forn);
    auto* chf = new QHBoxLayout;
    chkEmail1For = new QCheckBox(QStringLiteral("Usuar o e-mail 1"));
    chkEmail2For = new QCheckBox(QStringLiteral("Usuar o e-mail 2"));
    chkEmail1For->setChecked(true);
    chkEmail2For->setChecked(true);
    chf->addWidget(chkEmail1For);
    chf->addWidget(chkEmail2For);
    chf->addStretch();
    lf->addLayout(chf);
    const massa::TBotoesMassa bf = massa::CriaBotoes(this, forn, QStringLiteral("Selecionar e-mail's"), exportar, enviar);
    btnSelecionarFor = bf.selecionar;
    btnExportarFor = bf.exportar;
    btnEnviarFor = bf.enviar;
    lf->addLayout(bf.layout);
    gridFor = massa::CriaGrade(forn, modelo, cdsEmails);
    lf->addWidget(gridFor, 1);
    PageControl1->addTab(forn, QStringLiteral("Fornecedor"));

    StatusBar1 = new QStatusBar(this);
    StatusBar1->showMessage(QStringLiteral("Status"));
    root->addWidget(StatusBar1);
    connect(fecharD, &QPushButton::clicked, this, &QDialog::reject);
    connect(btnSelecionarCli, &QPushButton::clicked, this, [this] { RunHandler([this] { SelecionarClientes(); }); });
    connect(btnSelecionarFor, &QPushButton::clicked, this, [this] { RunHandler([this] { SelecionarFornecedores(); }); });
    resize(1000, 640);
}

void TfEmailMassa::showEvent(QShowEvent* e)
{
    // Runs at every showing of the window, not only the first, so FormShow has to tell one from
    // the other.
    QDialog::showEvent(e);
    RunHandler([this] { FormShow(); });
}

void TfEmailMassa::FormShow()
{
    PageControl1->setCurrentIndex(0);
    filtrosCli->Recarrega();
    // The settings are read at the first showing only, so a message edited here survives closing
    // and reopening the same form. Settings saved later are not picked up by this instance.
    if (!lido_) {
        const TConfigEmail c = LerConfigEmail();
        usuario_ = c.usuario;
        senha_ = c.senha;
        servidor_ = c.servidor;
        porta_ = c.porta;
        remetente_ = c.remetente;
        edtRemetente->setText(c.remetente);
        edtDestinatario->setText(c.destinatario);
        memoMensagem->setPlainText(c.mensagem);
        // Sets the program-wide options that EnviarEmailSMTP reads: without this call the sends
        // would use whatever options were in force before.
        AplicaOpcoesSMTP(c);
        lido_ = true;
    }
    // Outside the guard above, so the subject goes back to this text at each showing, unlike the
    // message.
    edtAssunto->setText(QStringLiteral("Teste..."));
}

TFiltrosMassaCliente TfEmailMassa::Filtros() const { return filtrosCli->Filtros(); }

void TfEmailMassa::EscolherCliente() { filtrosCli->EscolherCliente(); }

void TfEmailMassa::EscolherVendedor() { filtrosCli->EscolherVendedor(); }

void TfEmailMassa::SelecionarClientes()
{
    // Emptied before the query, so rows of an earlier selection, from either tab, cannot mix with
    // the new ones.
    massa::EsvaziaLista(*cdsEmails);
    int n = 0;
    {
        // The inner block ends the guard before the closing dialog appears.
        TProgressGuard espera;
        // The column list must name the fields that PreencheListaEmails reads below. The order of
        // the fragments matters: filters, then the exclusion of those who refuse mail, and the
        // sort last, as SQL requires. If the query gives false, n stays 0.
        if (DMClient->SelecionaEmailDinamico(QStringLiteral("CLIENTE"), QStringLiteral(" nome,email1,email2 "),
                                             FragmentoFiltrosMassaCliente(Filtros(), DMClient->idEmpresa_DM)
                                                 .append(massa::SemRecusaDeEnvio("NAO_ENVIA_EMAIL"))
                                                 .append(SqlFragment(" Order by NOME")))) {
            n = PreencheListaEmails(*cdsEmails, *DMClient->sds_Con_2Camadas, QStringLiteral("nome"), chkEmail1Cli->isChecked(),
                                    chkEmail2Cli->isChecked(), [this](int c) {
                                        StatusBar1->showMessage(QStringLiteral("Inserindo registros \"Cliente\" : %1").arg(c));
                                    });
        }
    }
    StatusBar1->showMessage(QStringLiteral("Quantidade de e-mails selecionados : %1").arg(n));
    BringApplicationToFront();
    ShowMessage(QStringLiteral("Seleção de e-mails executada com sucesso!!!"));
}

void TfEmailMassa::SelecionarFornecedores()
{
    // Same list as the client selection, so choosing suppliers discards the clients gathered
    // before.
    massa::EsvaziaLista(*cdsEmails);
    int n = 0;
    {
        TProgressGuard espera;
        // Suppliers have no filter panel, so the refusal condition is the only restriction. The
        // name column differs from the client query and must match the field name passed to
        // PreencheListaEmails.
        if (DMClient->SelecionaEmailDinamico(QStringLiteral("FORNECEDOR"), QStringLiteral(" NOMEFANTASIA,email1,email2 "),
                                             massa::SemRecusaDeEnvio("NAO_ENVIA_EMAIL").append(SqlFragment(" Order by NOMEFANTASIA")))) {
            n = PreencheListaEmails(*cdsEmails, *DMClient->sds_Con_2Camadas, QStringLiteral("NOMEFANTASIA"), chkEmail1For->isChecked(),
                                    chkEmail2For->isChecked(), [this](int c) {
                                        StatusBar1->showMessage(QStringLiteral("Inserindo registros \"Fornecedor\" : %1").arg(c));
                                    });
        }
    }
    StatusBar1->showMessage(QStringLiteral("Quantidade de e-mails selecionados : %1").arg(n));
    BringApplicationToFront();
    ShowMessage(QStringLiteral("Seleção de e-mails executada com sucesso!!!"));
}

void TfEmailMassa::EnviarEmMassa()
{
    // Built once before the loop, so all recipients get the same body even if the text is edited
    // during the run. Subject and attachments are read again for each row.
    const QString corpo = MontaCorpoEmailMassa(Linhas(memoMensagem), Linhas(memoRodape));
    btnEnviarCli->setEnabled(false);
    // Moves the position of the shared list itself, so the grids work on the same current record
    // while the loop runs, and it ends past the last row.
    for (cdsEmails->First(); !cdsEmails->Eof(); cdsEmails->Next()) {
        // Only "S" counts as marked, blanks aside; anything else, including an empty field, is
        // passed over.
        if (cdsEmails->FieldByName(QStringLiteral("Marcar")).AsString().trimmed() != QLatin1String("S")) continue;
        // At least three digits: 7 shows as "007", 1234 stays "1234".
        const QString id = QStringLiteral("%1").arg(cdsEmails->FieldByName(QStringLiteral("ID")).AsInteger(), 3, 10, QLatin1Char('0'));
        edtDestinatario->setText(cdsEmails->FieldByName(QStringLiteral("email")).AsString());
        StatusBar1->showMessage(QStringLiteral("Aguarde... Enviando e-mail ID : ") + id);
        // The send below blocks this thread, so the address and status text are painted now or not
        // until it ends.
        QApplication::processEvents();
        // The port is trimmed because the TLS mode depends on its exact text. Type 1 is text/html,
        // and false asks for no read receipt. A failed row does not stop the loop: its dialog
        // waits for the user, then the next row is tried. A missing attachment therefore shows its
        // message again for each marked row.
        const bool ok = EnviarEmailSMTP(servidor_.trimmed(), porta_.trimmed(), usuario_.trimmed(), senha_.trimmed(),
                                        QStringLiteral("Korva Mail"), remetente_.trimmed(), edtDestinatario->text().trimmed(),
                                        edtAssunto->text(), corpo, 1, kTipoAnexoBinario, false, anexos->Caminhos());
        // Overwritten by the next row, so at the end only the result of the last one sent remains
        // visible.
        StatusBar1->showMessage(QStringLiteral("E-mail ID = ") + id
                                + (ok ? QStringLiteral(" enviado com sucesso... ")
                                      : QStringLiteral(" não enviado. verifique configurações e ou conexão ")));
    }
    btnEnviarCli->setEnabled(true);
}

// Index 1 is the "Cliente" tab, after "Dados E-mail" at 0; any other tab exports the supplier
// grid. Changing the order in which the constructor adds the tabs would break this choice.
void TfEmailMassa::Exportar(int tipo) { massa::ExportaGrade(PageControl1->currentIndex() == 1 ? gridCli : gridFor, tipo); }
