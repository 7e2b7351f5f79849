#include "messaging/uEmailMassa.h"
#include "data/uDMClient.h"
#include "messaging/uConfigEmail.h"
#include "messaging/uDMCRM_Client.h"
#include "messaging/uEmail.h"
#include "platform/ClientDataSet.h"
#include "registrations/uConsultaCliente.h"
#include "registrations/uConsultaVendedor.h"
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

SqlFragment FragmentoFiltrosEmailCliente(const TFiltrosEmailCliente& f, int idEmpresa)
{
    SqlFragment s(QStringLiteral(" and ID_Empresa = ?"), {idEmpresa});
    auto id = [&](const char* coluna, int valor) {
        if (valor >= 0) s.append(SqlFragment(QStringLiteral(" and %1 = ?").arg(QLatin1String(coluna)), {valor}));
    };
    id("ID", f.idCliente);
    id("ID_VENDEDOR", f.idVendedor);
    if (f.ativo == 1) s.append(SqlFragment(" and ATIVO = 'S' "));
    if (f.ativo == 2) s.append(SqlFragment(" and ATIVO = 'N' "));
    id("ID_MUNICIPIO", f.idMunicipio);
    id("ID_CLIENTETIPO", f.idClienteTipo);
    id("ID_GRAU_ESCOLAR", f.idGrauEscolar);
    id("ID_FORMACAO", f.idFormacao);
    id("ID_OCUPACAO", f.idOcupacao);
    if (f.sexo == 1) s.append(SqlFragment(QStringLiteral(" and SEXO = ?"), {QStringLiteral("Masculino")}));
    if (f.sexo == 2) s.append(SqlFragment(QStringLiteral(" and SEXO = ?"), {QStringLiteral("Feminino")}));
    return s;
}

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
    int n = lista.RecordCount();
    for (linhas.First(); !linhas.Eof(); linhas.Next()) {
        const QString nome = linhas.FieldByName(campoNome).AsString();
        for (const auto& [usar, campo] : {std::pair{email1, QStringLiteral("email1")}, std::pair{email2, QStringLiteral("email2")}}) {
            if (!usar) continue;
            const QString email = linhas.FieldByName(campo).AsString();
            if (email.trimmed().isEmpty() || !ValidarEmail(email)) continue;
            lista.Append();
            lista.FieldByName(QStringLiteral("ID")).SetValue(++n);
            lista.FieldByName(QStringLiteral("email")).SetAsString(email);
            lista.FieldByName(QStringLiteral("Nome")).SetAsString(nome.left(80));
            lista.FieldByName(QStringLiteral("Marcar")).SetAsString(QStringLiteral("S"));
            lista.Post();
        }
        if (progresso) progresso(n);
    }
    return n;
}

namespace uemailmassa {
const QString kTodos = QStringLiteral("____________________________");
QStringList Linhas(const QPlainTextEdit* m)
{
    const QString t = m->toPlainText();
    return t.isEmpty() ? QStringList() : t.split(QLatin1Char('\n'));
}
int IdDoCombo(const QComboBox* c) { return c->currentIndex() > 0 ? c->currentData().toInt() : -1; }
int IdDoCodigo(const QLineEdit* e)
{
    bool ok = false;
    const int v = e->text().trimmed().toInt(&ok);
    return ok ? v : -1;
}
}  // namespace uemailmassa

using namespace uemailmassa;

TfEmailMassa::TfEmailMassa(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fEmailMassa"));
    setWindowTitle(QStringLiteral("Envio de e-mail's em massa."));
    setStyleSheet(QStringLiteral("QDialog { background: white; }"));
    cdsEmails = new TClientDataSet(QStringLiteral("cdsEmails"), this);
    cdsEmails->AddField(QStringLiteral("ID"), TFieldType::ftInteger).SetRequired(true);
    cdsEmails->AddField(QStringLiteral("email"), TFieldType::ftString, 100).SetDisplayLabel(QStringLiteral("E-mail's"));
    cdsEmails->AddField(QStringLiteral("Nome"), TFieldType::ftString, 80);
    cdsEmails->AddField(QStringLiteral("Marcar"), TFieldType::ftString, 5).SetVisible(false);
    cdsEmails->AddCalcField(QStringLiteral("xCheck"), TFieldType::ftString, 5).SetDisplayLabel(QStringLiteral("Marcar"));
    cdsEmails->OnCalcFields = [](TClientDataSet& d) {
        d.FieldByName(QStringLiteral("xCheck")).SetAsString(d.FieldByName(QStringLiteral("Marcar")).AsString().trimmed() == QLatin1String("S")
                                                                 ? QStringLiteral("[X]") : QStringLiteral("[  ]"));
    };
    cdsEmails->CreateDataSet();

    auto* root = new QVBoxLayout(this);
    PageControl1 = new QTabWidget(this);
    root->addWidget(PageControl1, 1);

    // "Dados E-mail"
    auto* dados = new QWidget;
    auto* ld = new QVBoxLayout(dados);
    auto* fd = new QFormLayout;
    edtRemetente = new QLineEdit;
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

    auto* modelo = new TDataSetTableModel(cdsEmails, this);
    auto grade = [&](QWidget* pai) {
        auto* g = new QTableView(pai);
        g->setModel(modelo);
        g->horizontalHeader()->setStretchLastSection(true);
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        connect(g, &QTableView::clicked, this, [this](const QModelIndex& i) { RunHandler([this, i] { alternaMarca(i); }); });
        return g;
    };
    auto botoes = [&](QWidget* pai, QPushButton*& sel, QPushButton*& exp, QPushButton*& env, const QString& rotuloSel) {
        auto* l = new QHBoxLayout;
        sel = new QPushButton(rotuloSel, pai);
        exp = new QPushButton(QStringLiteral("&Exportação"), pai);
        env = new QPushButton(QStringLiteral("&Enviar em massa"), pai);
        auto* fe = new QPushButton(QStringLiteral("&Fechar"), pai);
        for (QPushButton* b : {sel, exp, env, fe}) { b->setAutoDefault(false); l->addWidget(b); }
        connect(fe, &QPushButton::clicked, this, &QDialog::reject);
        auto* menu = new QMenu(exp);
        const char* const itens[] = {"Para Word", "Para Excel", "Para XML", "Para CSV", "Para HTML"};
        for (int k = 0; k < 5; ++k)
            connect(menu->addAction(QString::fromLatin1(itens[k])), &QAction::triggered, this, [this, k] { RunHandler([this, k] { Exportar(k); }); });
        exp->setMenu(menu);
        connect(env, &QPushButton::clicked, this, [this] { RunHandler([this] { EnviarEmMassa(); }); });
        return l;
    };

    // "Cliente"
    auto* cli = new QWidget;
    auto* lc = new QVBoxLayout(cli);
    auto* gf = new QGridLayout;
    // A code filter: the read-only code box, its search button, the name label and the
    // "( * ) Para Todos" button that puts back "*".
    auto codigo = [this](QLineEdit*& e, QPushButton*& sb, QLabel*& lb, QPushButton*& lk) {
        auto* w = new QWidget;
        auto* l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        e = new QLineEdit(QStringLiteral("*"), w);
        e->setReadOnly(true);
        e->setMaximumWidth(70);
        sb = new QPushButton(QStringLiteral("..."), w);
        sb->setMaximumWidth(28);
        lb = new QLabel(kTodos, w);
        // A long name is cut rather than widening the filters past the screen.
        lb->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
        lb->setMinimumWidth(90);
        lk = new QPushButton(QStringLiteral("( * ) Para Todos"), w);
        lk->setFlat(true);
        for (QPushButton* b : {sb, lk}) b->setAutoDefault(false);
        l->addWidget(e);
        l->addWidget(sb);
        l->addWidget(lb, 1);
        l->addWidget(lk);
        QLineEdit* ee = e;
        QLabel* ll = lb;
        connect(lk, &QPushButton::clicked, this, [ee, ll] {
            ee->setText(QStringLiteral("*"));
            ll->setText(kTodos);
        });
        return w;
    };
    QWidget* filtroCliente = codigo(edtCodCliente, sbCliente, lbCliente, lkCliente);
    QWidget* filtroVendedor = codigo(edtCodVendedor, sbVendedor, lbVendedor, lkVendedor);
    connect(sbCliente, &QPushButton::clicked, this, [this] { RunHandler([this] { EscolherCliente(); }); });
    connect(sbVendedor, &QPushButton::clicked, this, [this] { RunHandler([this] { EscolherVendedor(); }); });
    auto combo = [](std::initializer_list<const char*> itens = {}) {
        auto* c = new QComboBox;
        c->addItem(QStringLiteral("Nenhum"));
        for (const char* i : itens) c->addItem(QString::fromUtf8(i));
        return c;
    };
    cboAtivo = combo({"Ativo", "Inativo"});
    cboMunicipio = combo();
    cboClienteTipo = combo();
    cboGrauEscolar = combo();
    cboFormacao = combo();
    cboOcupacao = combo();
    cboSexo = combo({"Masculino", "Feminino"});
    const std::pair<const char*, QWidget*> filtros[] = {
        {"Código do Cliente", filtroCliente}, {"Código Vendedor(a)", filtroVendedor}, {"Filtro por Cliente Ativo", cboAtivo},
        {"Filtro por Municipios", cboMunicipio}, {"Filtro por Tipo de Cliente:", cboClienteTipo},
        {"Filtro por Grau Escolar :", cboGrauEscolar}, {"Filtro por Formação :", cboFormacao},
        {"Filtro por Ocupação :", cboOcupacao}, {"Filtro por Sexo :", cboSexo}};
    int k = 0;
    for (const auto& [rotulo, w] : filtros) {
        gf->addWidget(new QLabel(QString::fromUtf8(rotulo)), (k / 3) * 2, k % 3);
        gf->addWidget(w, (k / 3) * 2 + 1, k % 3);
        ++k;
    }
    lc->addLayout(gf);
    auto* chks = new QHBoxLayout;
    chkEmail1Cli = new QCheckBox(QStringLiteral("Usuar o e-mail 1"));
    chkEmail2Cli = new QCheckBox(QStringLiteral("Usuar o e-mail 2"));
    chkEmail1Cli->setChecked(true);
    chkEmail2Cli->setChecked(true);
    chks->addWidget(chkEmail1Cli);
    chks->addWidget(chkEmail2Cli);
    chks->addStretch();
    lc->addLayout(chks);
    lc->addLayout(botoes(cli, btnSelecionarCli, btnExportarCli, btnEnviarCli, QStringLiteral("Selecionar e-mail's")));
    gridCli = grade(cli);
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
    lf->addLayout(botoes(forn, btnSelecionarFor, btnExportarFor, btnEnviarFor, QStringLiteral("Selecionar e-mail's")));
    gridFor = grade(forn);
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
    QDialog::showEvent(e);
    RunHandler([this] { FormShow(); });
}

void TfEmailMassa::preencheCombo(QComboBox* c, TClientDataSet* ds, const std::function<QString(TClientDataSet&)>& texto)
{
    c->clear();
    c->addItem(QStringLiteral("Nenhum"));
    if (!ds) return;
    try {
        ds->Close();
        ds->SetFiltered(false);
        ds->Open();
        for (ds->First(); !ds->Eof(); ds->Next()) c->addItem(texto(*ds), ds->FieldByName(QStringLiteral("ID")).AsInteger());
    } catch (const EKorva& e) {
        ShowMessage(e.message());
    }
}

void TfEmailMassa::FormShow()
{
    PageControl1->setCurrentIndex(0);
    auto descricao = [](TClientDataSet& d) { return d.FieldByName(QStringLiteral("DESCRICAO")).AsString(); };
    if (DMClient) {
        DMClient->garanteMunicipioTransportadora();
        preencheCombo(cboMunicipio, DMClient->DataSet(QStringLiteral("cdsMunicipio")), [](TClientDataSet& d) {
            return d.FieldByName(QStringLiteral("NOMEACENTUADO")).AsString() + '-' + d.FieldByName(QStringLiteral("UF")).AsString();
        });
        preencheCombo(cboClienteTipo, DMClient->DataSet(QStringLiteral("cdsClienteTipo")), descricao);
    }
    if (TDMCRM_Client* crm = CRMClient()) {
        preencheCombo(cboGrauEscolar, crm->cdsCRM_Grau_Escolar, descricao);
        preencheCombo(cboFormacao, crm->cdsCRM_Formacao, descricao);
        preencheCombo(cboOcupacao, crm->cdsCRM_Ocupacao, descricao);
        crm->cdsCRM_Canal_Contato->Close();
        crm->cdsCRM_Canal_Contato->Open();
    }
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
        AplicaOpcoesSMTP(c);
        lido_ = true;
    }
    edtAssunto->setText(QStringLiteral("Teste..."));
}

TFiltrosEmailCliente TfEmailMassa::Filtros() const
{
    TFiltrosEmailCliente f;
    f.idCliente = IdDoCodigo(edtCodCliente);
    f.idVendedor = IdDoCodigo(edtCodVendedor);
    f.ativo = cboAtivo->currentIndex();
    f.idMunicipio = IdDoCombo(cboMunicipio);
    f.idClienteTipo = IdDoCombo(cboClienteTipo);
    f.idGrauEscolar = IdDoCombo(cboGrauEscolar);
    f.idFormacao = IdDoCombo(cboFormacao);
    f.idOcupacao = IdDoCombo(cboOcupacao);
    f.sexo = cboSexo->currentIndex();
    return f;
}

void TfEmailMassa::EscolherCliente()
{
    if (auto c = EscolheCliente(this)) {
        edtCodCliente->setText(QString::number((*c)[QStringLiteral("ID")].toInt()));
        lbCliente->setText((*c)[QStringLiteral("NOME")].toString());
    }
}

void TfEmailMassa::EscolherVendedor()
{
    TfConsultaVendedor consulta(this);
    if (auto v = consulta.Escolhe({QStringLiteral("ID"), QStringLiteral("NOME")})) {
        edtCodVendedor->setText(QString::number((*v)[QStringLiteral("ID")].toInt()));
        lbVendedor->setText((*v)[QStringLiteral("NOME")].toString());
    }
}

void TfEmailMassa::SelecionarClientes()
{
    cdsEmails->Close();
    cdsEmails->CreateDataSet();
    int n = 0;
    {
        TProgressGuard espera;
        if (DMClient->SelecionaEmailDinamico(QStringLiteral("CLIENTE"), QStringLiteral(" nome,email1,email2 "),
                                             FragmentoFiltrosEmailCliente(Filtros(), DMClient->idEmpresa_DM)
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
    cdsEmails->Close();
    cdsEmails->CreateDataSet();
    int n = 0;
    {
        TProgressGuard espera;
        if (DMClient->SelecionaEmailDinamico(QStringLiteral("FORNECEDOR"), QStringLiteral(" NOMEFANTASIA,email1,email2 "),
                                             SqlFragment(" Order by NOMEFANTASIA"))) {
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

void TfEmailMassa::alternaMarca(const QModelIndex& i)
{
    if (!i.isValid() || cdsEmails->IsEmpty()) return;
    cdsEmails->SetRecNo(i.row() + 1);
    cdsEmails->Edit();
    TField& m = cdsEmails->FieldByName(QStringLiteral("Marcar"));
    m.SetAsString(m.AsString().trimmed() == QLatin1String("S") ? QStringLiteral("N") : QStringLiteral("S"));
    cdsEmails->Post();
}

void TfEmailMassa::EnviarEmMassa()
{
    const QString corpo = MontaCorpoEmailMassa(Linhas(memoMensagem), Linhas(memoRodape));
    btnEnviarCli->setEnabled(false);
    for (cdsEmails->First(); !cdsEmails->Eof(); cdsEmails->Next()) {
        if (cdsEmails->FieldByName(QStringLiteral("Marcar")).AsString().trimmed() != QLatin1String("S")) continue;
        const QString id = QStringLiteral("%1").arg(cdsEmails->FieldByName(QStringLiteral("ID")).AsInteger(), 3, 10, QLatin1Char('0'));
        edtDestinatario->setText(cdsEmails->FieldByName(QStringLiteral("email")).AsString());
        StatusBar1->showMessage(QStringLiteral("Aguarde... Enviando e-mail ID : ") + id);
        QApplication::processEvents();
        const bool ok = EnviarEmailSMTP(servidor_.trimmed(), porta_.trimmed(), usuario_.trimmed(), senha_.trimmed(),
                                        QStringLiteral("Korva Mail"), remetente_.trimmed(), edtDestinatario->text().trimmed(),
                                        edtAssunto->text(), corpo, 1, 0, false, anexos->Caminhos());
        StatusBar1->showMessage(QStringLiteral("E-mail ID = ") + id
                                + (ok ? QStringLiteral(" enviado com sucesso... ")
                                      : QStringLiteral(" não enviado. verifique configurações e ou conexão ")));
    }
    btnEnviarCli->setEnabled(true);
}

void TfEmailMassa::Exportar(int tipo)
{
    const auto kind = static_cast<TTipoExportacao>(tipo);
    QString nome = Dialogs().SaveFileName(QStringLiteral("Exportação"), QString(), FiltroExportacao(kind));
    if (nome.isEmpty()) return;
    const QString ext = ExtensaoExportacao(kind);
    if (!nome.endsWith(ext, Qt::CaseInsensitive)) nome += ext;
    try {
        ExportaTabela(TabelaDaGrade(PageControl1->currentIndex() == 1 ? gridCli : gridFor), kind, nome);
        Dialogs().MessagePanel(QStringLiteral("Arquivo exportado com sucesso."), QStringLiteral("Informação do Sistema"), QString(), 0);
    } catch (const EKorva&) {
        Dialogs().MessagePanel(QStringLiteral("Ocorreu um erro na exportação dos dados."), QStringLiteral("Erro"), QString(), 0);
    }
}
