/*
 * Builds a list of mobile numbers from clients or suppliers and sends one message to each marked
 * row, writing a history row for each attempt. The list is a single dataset, cdsSMS, shown by the
 * grids of both tabs, so a selection made on one tab replaces what the other showed. The account
 * combo positions DMClient2->cdsEmpresas_SMS, which supplies the provider's name, while the user
 * and password are taken from the edit boxes. Showing the form reloads the accounts and filters
 * and empties the list; selecting fills it, and sending walks through it and notes each return in
 * its row.
 */
#include "messaging/uSMSMassa.h"
#include "data/ConfiguracoesGerais.h"
#include "data/ListasConfiguracao.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "messaging/uConfigEmail.h"
#include "messaging/uSMS.h"
#include "platform/ClientDataSet.h"
#include "platform/DataSetProvider.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DataSetTableModel.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"
#include "formparts/uConsultaFornecedor.h"
#include "shell/ProgressGuard.h"
#include "shell/base/FormBaseHooks.h"

#include <QApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTabWidget>
#include <QTableView>
#include <QTimeEdit>
#include <QVBoxLayout>

// Pads the count to three digits: "Oi", a line break and "A" are 4 characters plus 1 for the
// break, shown as "005".
QString ContagemCaracteresSms(const QString& texto)
{
    // The memo of the older program counted a line break as CR LF.
    const int n = texto.size() + texto.count(QLatin1Char('\n'));
    return QStringLiteral("Quantidade de Caracter : %1").arg(n, 3, 10, QLatin1Char('0'));
}

// Says whether there is a number to send to: a blank text, a mask filled with zeros and an empty
// mask count as none. The masks are compared whole, after trimming, so a number that merely begins
// with zeros still passes.
bool CelularPreenchido(const QString& celular)
{
    const QString t = celular.trimmed();
    if (t.isEmpty()) return false;
    for (const char* mascara : {"(000)00000-0000", "(000)0000-0000", "(   )    -"})
        if (t == QLatin1String(mascara)) return false;
    return true;
}

namespace usmsmassa {
constexpr const char* kRotuloHistorico = "Histórico de SMS";

struct TUltimoEnvio {
    int lote = 0, seuNumero = 0;
};
// The lot and own number of the history row with the highest ID (0 and 0 when none).
TUltimoEnvio UltimoEnvio(const QString& tabela)
{
    TUltimoEnvio u;
    // The first arg replaces %1 with the table and leaves %2 for the column expression given
    // below. The table name becomes part of the SQL text, so it must be one of the program's own
    // names, never typed input.
    const QString sql = QStringLiteral("select first 1 %2 from %1 order by ID desc").arg(tabela);
    const QString rotulo = QString::fromUtf8(kRotuloHistorico);
    // With no history yet the value converts to 0, so the first run gets lot 1 and starts at
    // number 1.
    u.lote = DMClient->ConsultaValor(sql.arg(QStringLiteral("coalesce(LOTE, 0)")), {}, rotulo).toInt();
    u.seuNumero = DMClient->ConsultaValor(sql.arg(QStringLiteral("coalesce(SEUNUMERO, 0)")), {}, rotulo).toInt();
    return u;
}
}  // namespace usmsmassa

using namespace usmsmassa;

TfSMSMassa::TfSMSMassa(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fSMSMassa"));
    setWindowTitle(QStringLiteral("Envio de SMS em massa."));
    setStyleSheet(QStringLiteral("QDialog { background: white; }"));
    QFont fonte(QStringLiteral("Tahoma"), 10);
    fonte.setBold(true);
    setFont(fonte);
    // The list lives only while the form is open: it is never written to a file, since it
    // holds the clients' names and numbers.
    cdsSMS = massa::CriaListaMassa(this, QStringLiteral("cdsSMS"), QStringLiteral("celular"), 18, QStringLiteral("Celulares"),
                                   [](TClientDataSet& l) {
                                       l.FieldByName(QStringLiteral("celular")).SetRequired(true);
                                       // The width of 20 goes with the cut to 20 characters that
                                       // EnviarEmMassa makes before it stores the return.
                                       l.AddField(QStringLiteral("Retorno"), TFieldType::ftString, 20);
                                       // Hidden, but needed by the history: it holds the client's
                                       // id or, for a supplier list, the supplier's id.
                                       l.AddField(QStringLiteral("IdCliente"), TFieldType::ftInteger).SetVisible(false);
                                   });

    auto* root = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    root->addWidget(PageControl1, 1);

    // "Dados E-mail": the account, the schedule and the message.
    auto* dados = new QWidget;
    auto* ld = new QVBoxLayout(dados);
    auto* gConta = new QGroupBox(QStringLiteral(" Dados - SMS Digital :"), dados);
    auto* lconta = new QHBoxLayout(gConta);
    auto* fc = new QFormLayout;
    cboEmpresaPadrao = new QComboBox(gConta);
    edtUsuario = new QLineEdit(gConta);
    edtSenha = new QLineEdit(gConta);
    edtSenha->setEchoMode(QLineEdit::Password);
    edtSaldo = new QLineEdit(gConta);
    // The balance comes from the stored account or from the provider, never from typing.
    edtSaldo->setReadOnly(true);
    btnAtualizaSaldo = new QPushButton(QStringLiteral("Atualiza Saldo"), gConta);
    btnAtualizaSaldo->setAutoDefault(false);
    auto* saldo = new QHBoxLayout;
    saldo->addWidget(edtSaldo);
    saldo->addWidget(btnAtualizaSaldo);
    fc->addRow(QStringLiteral("Empresa Padrão"), cboEmpresaPadrao);
    fc->addRow(QStringLiteral("Usuário"), edtUsuario);
    fc->addRow(QStringLiteral("Senha"), edtSenha);
    fc->addRow(QStringLiteral("Saldo dos Créditos :"), saldo);
    lconta->addLayout(fc, 1);
    imgLogo = new QLabel(gConta);
    imgLogo->setFixedSize(160, 90);
    imgLogo->setScaledContents(true);
    lconta->addWidget(imgLogo);
    ld->addWidget(gConta);

    auto* gAgenda = new QGroupBox(QStringLiteral("  Agendar Envio  "), dados);
    auto* la = new QHBoxLayout(gAgenda);
    chkAgendar = new QCheckBox(QStringLiteral("Deseja agendar o envio do sms"), gAgenda);
    dtpData = new QDateEdit(gAgenda);
    dtpData->setCalendarPopup(true);
    dtpData->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    dtpHora = new QTimeEdit(gAgenda);
    dtpHora->setDisplayFormat(QStringLiteral("HH:mm:ss"));
    la->addWidget(chkAgendar);
    la->addSpacing(20);
    la->addWidget(new QLabel(QStringLiteral("Data:")));
    la->addWidget(dtpData);
    la->addWidget(new QLabel(QStringLiteral("Hora:")));
    la->addWidget(dtpHora);
    la->addStretch();
    ld->addWidget(gAgenda);

    auto* gMsg = new QGroupBox(QStringLiteral(" Mensagem :  (no máximo 150 caracteres)"), dados);
    auto* lm = new QVBoxLayout(gMsg);
    memoMensagem = new QPlainTextEdit(gMsg);
    lbQtdCaracter = new QLabel(ContagemCaracteresSms(QString()), gMsg);
    lm->addWidget(memoMensagem, 1);
    lm->addWidget(lbQtdCaracter);
    ld->addWidget(gMsg, 1);
    auto* fecharD = new QPushButton(QStringLiteral("&Fechar"));
    fecharD->setAutoDefault(false);
    ld->addWidget(fecharD, 0, Qt::AlignRight);
    PageControl1->addTab(dados, QStringLiteral("Dados E-mail"));
    connect(fecharD, &QPushButton::clicked, this, &QDialog::reject);
    connect(memoMensagem, &QPlainTextEdit::textChanged, this, [this] {
        // At most 150 characters: what is typed past them is dropped.
        if (memoMensagem->toPlainText().size() > kMaxMensagem) {
            QString t = memoMensagem->toPlainText().left(kMaxMensagem);
            // setPlainText would fire textChanged and enter this handler again; the blocker
            // prevents that.
            const QSignalBlocker b(memoMensagem);
            memoMensagem->setPlainText(t);
            // setPlainText leaves the cursor at the start, so it is moved to the end, where typing
            // can go on.
            QTextCursor c = memoMensagem->textCursor();
            c.movePosition(QTextCursor::End);
            memoMensagem->setTextCursor(c);
        }
        // The limit takes a line break as one character and the label takes it as two, so a full
        // message of 150 with two breaks shows 152.
        lbQtdCaracter->setText(ContagemCaracteresSms(memoMensagem->toPlainText()));
    });
    connect(cboEmpresaPadrao, &QComboBox::currentIndexChanged, this, [this] { RunHandler([this] { EmpresaPadraoChange(); }); });
    connect(btnAtualizaSaldo, &QPushButton::clicked, this, [this] { RunHandler([this] { AtualizaSaldo(); }); });

    // One model serves both grids: they are two views of the same list and the same current row.
    auto* modelo = new TDataSetTableModel(cdsSMS, this);
    auto exportar = [this](int k) { Exportar(k); };
    // The pointers come in by reference, so each call creates a pair of boxes and stores it in the
    // form's members for that tab. Both boxes start checked.
    auto celulares = [](QWidget* pai, QCheckBox*& c1, QCheckBox*& c2) {
        auto* l = new QHBoxLayout;
        c1 = new QCheckBox(QStringLiteral("Usuar o Celular 1"), pai);
        c2 = new QCheckBox(QStringLiteral("Usuar o Celular 2"), pai);
        c1->setChecked(true);
        c2->setChecked(true);
        l->addWidget(c1);
        l->addWidget(c2);
        l->addStretch();
        return l;
    };

    // "Cliente"
    auto* cli = new QWidget;
    auto* lc = new QVBoxLayout(cli);
    filtrosCli = new TPainelFiltrosClienteMassa(cli);
    // Choosing a client in the filter panel does more than set a filter: it also puts that
    // client's number on the list at once.
    filtrosCli->AoEscolherCliente = [this](int id) { clienteEscolhido(id); };
    lc->addWidget(filtrosCli);
    lc->addLayout(celulares(cli, chkCelular1Cli, chkCelular2Cli));
    // The flag given to EnviarEmMassa chooses the history table and its id column: false for
    // clients here, true for suppliers on the other tab.
    botoesCli = massa::CriaBotoes(this, cli, QStringLiteral("Selecionar Clientes"), exportar, [this] { EnviarEmMassa(false); });
    lc->addLayout(botoesCli.layout);
    gridCli = massa::CriaGrade(cli, modelo, cdsSMS);
    lc->addWidget(gridCli, 1);
    PageControl1->addTab(cli, QStringLiteral("Cliente"));
    connect(botoesCli.selecionar, &QPushButton::clicked, this, [this] { RunHandler([this] { SelecionarClientes(); }); });

    // "Fornecedor"
    auto* forn = new QWidget;
    auto* lf = new QVBoxLayout(forn);
    auto* gf = new QGridLayout;
    fornecedor = massa::CriaFiltroCodigo(this);
    cboMunicipioFor = massa::CriaCombo();
    cboTipoFornecedor = massa::CriaCombo();
    gf->addWidget(new QLabel(QStringLiteral("Código do Fornecedor")), 0, 0);
    gf->addWidget(fornecedor.painel, 1, 0);
    gf->addWidget(new QLabel(QStringLiteral("Filtro por Municipios:")), 0, 1);
    gf->addWidget(cboMunicipioFor, 1, 1);
    gf->addWidget(new QLabel(QStringLiteral("Filtro por Tipo de Fornecedor:")), 0, 2);
    gf->addWidget(cboTipoFornecedor, 1, 2);
    lf->addLayout(gf);
    lf->addLayout(celulares(forn, chkCelular1For, chkCelular2For));
    botoesFor = massa::CriaBotoes(this, forn, QStringLiteral("Selecionar Fornecedores"), exportar, [this] { EnviarEmMassa(true); });
    lf->addLayout(botoesFor.layout);
    gridFor = massa::CriaGrade(forn, modelo, cdsSMS);
    lf->addWidget(gridFor, 1);
    PageControl1->addTab(forn, QStringLiteral("Fornecedor"));
    connect(fornecedor.sb, &QPushButton::clicked, this, [this] { RunHandler([this] { EscolherFornecedor(); }); });
    connect(botoesFor.selecionar, &QPushButton::clicked, this, [this] { RunHandler([this] { SelecionarFornecedores(); }); });

    StatusBar1 = new QStatusBar(this);
    StatusBar1->showMessage(QStringLiteral("Status"));
    root->addWidget(StatusBar1);
    resize(1000, 660);
}

void TfSMSMassa::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    RunHandler([this] { FormShow(); });
}

// Runs at each show and starts afresh: first tab, reloaded filters, empty list, the configured
// message, and the current date and time as the schedule.
void TfSMSMassa::FormShow()
{
    PageControl1->setCurrentIndex(0);
    filtrosCli->Recarrega();
    massa::PreencheCombo(cboMunicipioFor, DMClient->DataSet(QStringLiteral("cdsMunicipio")), massa::MunicipioUF);
    massa::PreencheCombo(cboTipoFornecedor, DMClient->DataSet(QStringLiteral("cdsFornecedorTipo")), massa::Descricao);
    // The accounts, and the general setting's default account made the current one.
    if (DMClient2) {
        TClientDataSet& contas = *DMClient2->cdsEmpresas_SMS;
        contas.Close();
        contas.Open();
        // Clearing and refilling the combo would fire its change handler in mid-load, so its
        // signals are held and EmpresaPadraoChange is called once afterwards.
        const QSignalBlocker b(cboEmpresaPadrao);
        cboEmpresaPadrao->clear();
        for (const TItemLista& i : ListasConfiguracao::EmpresasSMS()) cboEmpresaPadrao->addItem(i.texto, i.id);
        // findData gives -1 when the setting names no account in the list; nothing is then
        // selected, and the account boxes are shown blank.
        cboEmpresaPadrao->setCurrentIndex(cboEmpresaPadrao->findData(ConfigGerais::Valor(QStringLiteral("EMPRESA_SMS_PADRAO")).toInt()));
    }
    EmpresaPadraoChange();
    // Goes through the memo's textChanged handler, so a configured text above 150 characters is
    // cut as a typed one would be.
    memoMensagem->setPlainText(LerConfigEmail().mensagem);
    massa::EsvaziaLista(*cdsSMS);
    // Read once, so that the date and the time belong to the same moment.
    const QDateTime agora = Clock::Now();
    dtpData->setDate(agora.date());
    dtpHora->setTime(agora.time());
}

// Moves the accounts dataset to the account chosen in the combo and then shows it. The position
// matters beyond the display: AtualizaSaldo and EnviarEmMassa read the provider's name from the
// current record.
void TfSMSMassa::EmpresaPadraoChange()
{
    if (!DMClient2) return;
    TClientDataSet& contas = *DMClient2->cdsEmpresas_SMS;
    if (cboEmpresaPadrao->currentIndex() >= 0 && contas.Active())
        contas.Locate(QStringLiteral("ID"), cboEmpresaPadrao->currentData().toInt());
    mostraConta();
}

// Fills the account boxes from the current record, or empties them when there is no open account
// list, no row or no choice. It uses DMClient2 without a check, since EmpresaPadraoChange has
// already returned when it is null.
void TfSMSMassa::mostraConta()
{
    TClientDataSet& contas = *DMClient2->cdsEmpresas_SMS;
    const bool tem = contas.Active() && !contas.IsEmpty() && cboEmpresaPadrao->currentIndex() >= 0;
    edtUsuario->setText(tem ? contas.FieldByName(QStringLiteral("USUARIO")).AsString() : QString());
    edtSenha->setText(tem ? DMClient2->SenhaEmpresaSMSAtual() : QString());
    edtSaldo->setText(tem ? FormatCurr(QStringLiteral("0.00"), contas.FieldByName(QStringLiteral("SALDO")).AsMoney()) : QString());
    // Starts as an empty pixmap, so an account without a readable image clears the logo of the
    // account shown before.
    QPixmap logo;
    if (tem) logo.loadFromData(contas.FieldByName(QStringLiteral("IMAGEM")).AsBytes());
    imgLogo->setPixmap(logo);
}

// Asks the provider for the balance through TSMS. The user and password come from the boxes, so
// changes typed there count at once, while the provider's name comes from the current account
// record.
void TfSMSMassa::AtualizaSaldo()
{
    TClientDataSet& contas = *DMClient2->cdsEmpresas_SMS;
    TSMS sms;
    sms.Empresa.CodigoEmpresa = contas.FieldByName(QStringLiteral("ID")).AsString();
    sms.Empresa.NomeEmpresa = contas.FieldByName(QStringLiteral("NOME")).AsString();
    sms.Empresa.Usuario = edtUsuario->text();
    sms.Empresa.Senha = edtSenha->text();
    // Shown only; the accounts form stores the balance.
    edtSaldo->setText(FormatCurr(QStringLiteral("0.00"), sms.VerCredito()));
}

void TfSMSMassa::acrescentaCelular(const QString& celular, const QString& nome, int id)
{
    cdsSMS->Append();
    cdsSMS->FieldByName(QStringLiteral("ID")).SetValue(cdsSMS->RecordCount() + 1);
    cdsSMS->FieldByName(QStringLiteral("celular")).SetAsString(celular);
    cdsSMS->FieldByName(QStringLiteral("Nome")).SetAsString(nome.left(80));
    // The new row starts marked; EnviarEmMassa skips rows where this is not "S".
    cdsSMS->FieldByName(QStringLiteral("Marcar")).SetAsString(QStringLiteral("S"));
    cdsSMS->FieldByName(QStringLiteral("IdCliente")).SetValue(id);
    cdsSMS->Post();
}

void TfSMSMassa::clienteEscolhido(int id)
{
    // The chosen client's (of the current company) first mobile number goes on the list at once;
    // an empty one or its bare mask would only spend a credit on no one.
    const QVariant recusa = DMClient->ConsultaValor(
        QStringLiteral("select coalesce(NAO_ENVIA_SMS, 'N') from CLIENTE where ID = ? and ID_EMPRESA = ?"), {id, DMClient->idEmpresa_DM},
        QStringLiteral("Seleciona Cliente SMS"));
    // A null refusal is read as "N" by the query. A client not found in the current company gives
    // an empty value, passes this test and stops at the next one, since there is no number either.
    if (recusa.toString().trimmed() == QLatin1String("S")) {
        ShowMessage(QStringLiteral("Atenção...\nO cliente não deseja receber SMS; ele não foi incluído na lista."));
        return;
    }
    const QVariant cel = DMClient->ConsultaValor(QStringLiteral("select CELULAR1 from CLIENTE where ID = ? and ID_EMPRESA = ?"),
                                                 {id, DMClient->idEmpresa_DM}, QStringLiteral("Seleciona Cliente SMS"));
    if (!CelularPreenchido(cel.toString())) {
        ShowMessage(QStringLiteral("Atenção...\nO cliente não tem celular cadastrado; ele não foi incluído na lista."));
        return;
    }
    // Compares the keys that massa::ChaveCelular makes of both numbers rather than the texts
    // themselves.
    if (massa::JaNaLista(*cdsSMS, QStringLiteral("celular"), massa::ChaveCelular(cel.toString()), massa::ChaveCelular)) {
        ShowMessage(QStringLiteral("Atenção...\nO celular deste cliente já está na lista."));
        return;
    }
    // The name is the one on the filter panel's label, already set for the chosen client; no
    // further query is made for it.
    acrescentaCelular(cel.toString(), filtrosCli->cliente.lb->text(), id);
}

void TfSMSMassa::EscolherFornecedor()
{
    TfConsultaFornecedor consulta(this);
    // When the search form returns nothing, the supplier filter keeps its former value.
    if (auto f = consulta.Escolhe({QStringLiteral("ID"), QStringLiteral("NOMEFANTASIA")}))
        fornecedor.Define((*f)[QStringLiteral("ID")].toInt(), (*f)[QStringLiteral("NOMEFANTASIA")].toString());
}

// Shared by both selections: empties the list, runs the query and copies its rows from
// sds_Con_2Camadas into cdsSMS, with the status bar showing the progress. Each checkbox value is
// paired with its number column, and CelularPreenchido decides which numbers are worth listing.
// Returns the number of entries listed.
int TfSMSMassa::selecionaPara(const QString& tabela, const QString& campos, const SqlFragment& filtro, const QString& campoNome,
                              bool cel1, bool cel2, const QString& rotulo)
{
    // Emptied before the query, so a failed one leaves an empty list and a count of 0 instead of
    // the former selection.
    massa::EsvaziaLista(*cdsSMS);
    int n = 0;
    {
        // The guard lasts for the query and the copy only; it ends with this block, before the
        // final count is shown.
        TProgressGuard espera;
        Clock::Pausa(300);
        if (DMClient->SelecionaEmailDinamico(tabela, campos, filtro)) {
            n = massa::PreencheLista(*cdsSMS, *DMClient->sds_Con_2Camadas, campoNome, QStringLiteral("celular"),
                                     {{cel1, QStringLiteral("celular1")}, {cel2, QStringLiteral("celular2")}}, CelularPreenchido,
                                     massa::ChaveCelular, QStringLiteral("IdCliente"), [this, &rotulo](int c) {
                                         StatusBar1->showMessage(QStringLiteral("Inserindo registros \"%1\" : %2").arg(rotulo).arg(c));
                                     });
        }
    }
    StatusBar1->showMessage(QStringLiteral("Quantidade de Celulares selecionados : %1").arg(n));
    BringApplicationToFront();
    return n;
}

void TfSMSMassa::SelecionarClientes()
{
    SqlFragment filtro = FragmentoFiltrosMassaCliente(filtrosCli->Filtros(), DMClient->idEmpresa_DM);
    // Leaves out those who refuse SMS, the same NAO_ENVIA_SMS column that clienteEscolhido checks
    // for a single client.
    filtro.append(massa::SemRecusaDeEnvio("NAO_ENVIA_SMS"));
    // The order clause has to be appended last: a condition added after it would make the SQL
    // invalid.
    filtro.append(SqlFragment(" Order by NOME"));
    selecionaPara(QStringLiteral("CLIENTE"), QStringLiteral(" nome,celular1,celular2,id "), filtro, QStringLiteral("nome"),
                  chkCelular1Cli->isChecked(), chkCelular2Cli->isChecked(), QStringLiteral("Cliente"));
    ShowMessage(QStringLiteral("Seleção de clientes executada com sucesso!!!"));
}

void TfSMSMassa::SelecionarFornecedores()
{
    SqlFragment filtro;
    // Adds a condition only for an id of 0 or more; a negative one means no filter on that column.
    // With only the type set to 3, the fragment gains " and ID_FORNECEDORTIPO = ?" with 3 bound to
    // it. The column name goes into the SQL text, so it must be a constant.
    auto id = [&filtro](const char* coluna, int valor) {
        if (valor >= 0) filtro.append(SqlFragment(QStringLiteral(" and %1 = ?").arg(QLatin1String(coluna)), {valor}));
    };
    id("ID", massa::IdDoCodigo(fornecedor.edt));
    id("ID_MUNICIPIO", massa::IdDoCombo(cboMunicipioFor));
    id("ID_FORNECEDORTIPO", massa::IdDoCombo(cboTipoFornecedor));
    filtro.append(massa::SemRecusaDeEnvio("NAO_ENVIA_SMS"));
    filtro.append(SqlFragment(" Order by NOMEFANTASIA"));
    selecionaPara(QStringLiteral("FORNECEDOR"), QStringLiteral(" NOMEFANTASIA,celular1,celular2,id "), filtro,
                  QStringLiteral("NOMEFANTASIA"), chkCelular1For->isChecked(), chkCelular2For->isChecked(), QStringLiteral("Fornecedor"));
    ShowMessage(QStringLiteral("Seleção de fornecedores executada com sucesso!!!"));
}

// Sends the message to the marked rows one at a time: checks the text, fills the account, takes
// the next lot and number, then sends and records each row. A failed send is noted and the run
// goes on to the next row.
void TfSMSMassa::EnviarEmMassa(bool fornecedores)
{
    // Every message costs the account a credit: an empty one is not sent to anyone.
    if (memoMensagem->toPlainText().trimmed().isEmpty()) {
        ShowMessage(QStringLiteral("Atenção...\nInforme a mensagem a ser enviada."));
        memoMensagem->setFocus();
        return;
    }
    // The two history tables differ in name and in their id column; the insert below uses the same
    // remaining columns for both.
    const QString tabela = fornecedores ? QStringLiteral("SMS_FORNECEDORES") : QStringLiteral("SMS_CLIENTES");
    const QString coluna = fornecedores ? QStringLiteral("ID_FORNECEDOR") : QStringLiteral("ID_CLIENTE");
    TClientDataSet& contas = *DMClient2->cdsEmpresas_SMS;
    // 1.
    TSmsNormal sms;
    if (contas.Active() && !contas.IsEmpty()) {
        sms.CodigoEmpresa = contas.FieldByName(QStringLiteral("ID")).AsString();
        sms.NomeEmpresa = contas.FieldByName(QStringLiteral("NOME")).AsString();
    }
    sms.Usuario = edtUsuario->text();
    sms.Senha = edtSenha->text();
    // 2.
    const TUltimoEnvio ultimo = UltimoEnvio(tabela);
    int seuNumero = ultimo.seuNumero;
    // The whole run shares one lot, while the number grows with each message: after lot 7 and
    // number 120, this run is lot 8 and its first message is number 121.
    const int lote = ultimo.lote + 1;
    sms.Lote = QString::number(lote);
    // 3. The button and the message window come back however the run ends.
    QPushButton* enviar = fornecedores ? botoesFor.enviar : botoesCli.enviar;
    const QString titulo = QStringLiteral("Aguarde... iniciando processo de envio de sms.");
    // The loop below processes events, so without this a second click could start another run
    // inside this one.
    enviar->setEnabled(false);
    Dialogs().ProgressShown(titulo, QStringLiteral("executando..."));
    // Its destructor restores the button and closes the progress window on every way out, an
    // exception included. ProgressClosed is given the same title that ProgressShown received.
    struct Fim {
        QPushButton* b;
        QString t;
        ~Fim()
        {
            b->setEnabled(true);
            Dialogs().ProgressClosed(t);
            BringApplicationToFront();
        }
    } fim{enviar, titulo};
    Clock::Pausa(1000);

    const bool agendado = chkAgendar->isChecked();
    // Copied once, so that text typed while the loop processes events does not change the message
    // in mid-run.
    const QString mensagem = memoMensagem->toPlainText();
    const QString insert = QStringLiteral("insert into %1 (ID_EMPRESA, %2, DATAENVIO, HORAENVIO, MENSAGEM, DATAAGENDADA, HORAAGENDADA, "
                                          "LOTE, SEUNUMERO, RETORNO, AGENDADO) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)")
                               .arg(tabela, coluna);
    // The history insert is prepared once for the run; each message's row is committed as it
    // goes, so that the messages sent keep their rows however the run ends.
    QSqlQuery historico(DMClient->Server()->Conexao());
    // When this fails the run still goes on, and each row takes the DMClient->Executa path further
    // down.
    const bool preparado = historico.prepare(insert);
    // 4.
    for (cdsSMS->First(); !cdsSMS->Eof(); cdsSMS->Next()) {
        if (cdsSMS->FieldByName(QStringLiteral("Marcar")).AsString().trimmed() != QLatin1String("S")) continue;
        // Pads the row's ID to three digits for the status text: 7 is shown as "007".
        const QString id = QStringLiteral("%1").arg(cdsSMS->FieldByName(QStringLiteral("ID")).AsInteger(), 3, 10, QLatin1Char('0'));
        StatusBar1->showMessage(QStringLiteral("Aguarde... Enviando Celular ID : ") + id);
        // Raised before the send and not given back on failure, so each attempt has its own number
        // in the history.
        ++seuNumero;
        sms.Celular = cdsSMS->FieldByName(QStringLiteral("celular")).AsString();
        sms.Mensagem = mensagem;
        sms.SeuNumero = QString::number(seuNumero);
        QString retorno;
        // Two separate facts: enviado is true only for an "OK" answer, erro only for an exception.
        // An answer such as "NOK" leaves both false.
        bool enviado = false, erro = false;
        try {
            if (agendado) {
                // The same "dd/MM/yyyy" and "HH:mm:ss" texts that AgendarEnvioSms joins into one
                // moment; another format here would break its reading of the schedule.
                sms.DataAgenda = dtpData->date().toString(QStringLiteral("dd/MM/yyyy"));
                sms.HoraAgenda = dtpHora->time().toString(QStringLiteral("HH:mm:ss"));
                retorno = sms.AgendarEnvioSms();
            } else {
                retorno = sms.EnviarSms();
            }
            // The provider accepts a message with "OK"; any other answer ("NOK", "NA", "Erro"...)
            // is a message not sent, kept with the provider's return.
            enviado = retorno.trimmed().compare(QLatin1String("OK"), Qt::CaseInsensitive) == 0;
        } catch (const std::exception& e) {
            // A refused recipient does not end the run: the row shows the error.
            erro = true;
            retorno = QString::fromUtf8(e.what());
        }
        cdsSMS->Edit();
        // Cut to the width of the Retorno field; the status bar further down shows the full text.
        cdsSMS->FieldByName(QStringLiteral("Retorno")).SetAsString(retorno.left(20));
        cdsSMS->Post();
        // Taken after the provider's answer, so the history holds the moment the attempt ended.
        const QDateTime agora = Clock::Now();
        // The order must follow the insert's column list, since the values are bound by position.
        // IdCliente supplies the supplier's id when the run is for suppliers. Without a schedule,
        // the two schedule columns get typed nulls. RETORNO keeps at most 10 characters of the
        // answer, and an exception is stored as just "Erro", its text being left to the grid and
        // the status bar.
        const QVariantList valores = {DMClient->idEmpresa_DM, cdsSMS->FieldByName(QStringLiteral("IdCliente")).AsInteger(), agora.date(),
                                      agora.time(), mensagem, agendado ? QVariant(dtpData->date()) : QVariant(QMetaType(QMetaType::QDate)),
                                      agendado ? QVariant(dtpHora->time()) : QVariant(QMetaType(QMetaType::QTime)), lote, seuNumero,
                                      erro ? QStringLiteral("Erro") : retorno.trimmed().left(10),
                                      agendado ? QStringLiteral("S") : QStringLiteral("N")};
        if (preparado) {
            for (int i = 0; i < valores.size(); ++i) historico.bindValue(i, TDataSetProvider::ToDatabase(valores[i], TFieldType::ftUnknown));
            // By now the message has been handed to the provider, so a failed history insert is
            // shown to the operator but does not stop the remaining sends.
            if (!historico.exec()) {
                const QSqlError e = historico.lastError();
                TDMClientBase::MostraErroSQL(QString::fromUtf8(kRotuloHistorico),
                                             e.databaseText().trimmed().isEmpty() ? e.text() : e.databaseText());
            }
        } else {
            DMClient->Executa(insert, valores, QString::fromUtf8(kRotuloHistorico));  // tells why it does not prepare
        }
        const QString texto = QStringLiteral("Celular ID = ") + id
                              + (enviado ? QStringLiteral(" enviado com sucesso... ") : QStringLiteral(" não enviado: ") + retorno);
        StatusBar1->showMessage(texto);
        Dialogs().ProgressShown(titulo, texto);
        // Lets the status bar and the progress window repaint between messages, since the loop
        // holds the interface thread.
        QApplication::processEvents();
    }
}

// Index 1 is the client tab; any other index takes the supplier grid. The export buttons exist on
// those two tabs only.
void TfSMSMassa::Exportar(int tipo) { massa::ExportaGrade(PageControl1->currentIndex() == 1 ? gridCli : gridFor, tipo); }
