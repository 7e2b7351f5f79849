/*
 * Edits the companies of the system together with the fiscal settings row of each one, held in a
 * second dataset, nfe_. Including or altering puts both datasets in edition; bound controls write
 * by themselves, while secrets and paths sit in plain boxes that are copied to and from nfe_ by
 * hand. Saving checks the company, flushes those boxes and calls the base save, whose hooks
 * GravaDependentes, DesfazDependentes and DependentesGravados write, restore or release the
 * settings row. A new company, marked by idNova_, also receives copied general settings and
 * placeholder rows, and afterwards its clients.
 */
#include "registrations/uCadEmpresa.h"
#include "registrations/ClienteComum.h"
#include "data/ConfiguracoesGerais.h"
#include "data/SqlFragment.h"
#include "data/Transacao.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "data/fiscal/uConfiguracao_NFe_NFCe.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/Money.h"
#include "platform/SecretBox.h"
#include "data/reports/uDMRelClient.h"
#include "shell/WaitWindow.h"
#include "shell/uVelarim_Informar.h"
#include "shell/base/DBControls.h"
#include "formparts/CadastroControles.h"
#include "shell/base/FormBaseHooks.h"
#include "shell/util/uFuncoes.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>
#include <QPushButton>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QVBoxLayout>

namespace cad_empresa {

const QString kEdicaoLogo = QStringLiteral("Atenção...\nPara inserir foto tem que estar em mode de Inclusão/Alteração.");

// The general settings copied into a new company, in this order.
const char* const kColunasConfig[] = {
    "DATA_ALT", "SALVAR_LOG", "PRODUTO_ALT_PVENDA", "PRODUTO_ALT_PCUSTO", "PRODUTO_ALT_PCOMPRA", "PRODUTO_ALT_COMISSAO",
    "CLIENTE_CPFCNPJ", "CLIENTE_EXCLUIR_SENHA", "CLIENTE_MUNICIPIO_PADRAO", "CLIENTE_ID_MUNICIPIO_PADRAO", "FORNECEDOR_CPFCNPJ",
    "FORNECEDOR_EXCLUIR_SENHA", "PAROCO_CPFCNPJ", "PAROCO_EXCLUIR_SENHA", "CATEQUISTA_CPFCNPJ", "CATEQUISTA_EXCLUIR_SENHA",
    "VENDEDOR_CPFCNPJ", "VENDEDOR_EXCLUIR_SENHA", "CUPOM_EXCLUIR_SENHA", "NOTAFISCAL_EXCLUIR_SENHA", "TRANSPORTADORA_EXCLUIR_SENHA",
    "FORMAPAGTO_EXCLUIR_SENHA", "TIPOPAGAMENTO_EXCLUIR_SENHA", "TIPODOCUMENTO_EXCLUIR_SENHA", "PAROQUIA_EXCLUIR_SENHA",
    "PRODUTO_EXCLUIR_SENHA", "SENHA_MASTER", "PAROQUIA_CPFCNPJ", "TSTLOG", "TST", "ABRE_TELA_SEPARADA",
    "PRODUTO_MARGEM_PARA_VENDA", "CONTA_RECEBER_ID_PLANO_CONTA", "CHEQUE_DEV_PG_ID_PLANO_CONTA", "CONTA_PAGAR_ID_PLANO_CONTA",
    "VENDA_A_VISTA_ID_PLANO_CONTA", "VENDA_A_PRAZO_ID_PLANO_CONTA", "ORDEMSERVICO_ID_PLANO_CONTA", "OS_ID_PLANO_CONTA_A_PRAZO",
    "VENDER_COM_ESTOQUE_ZERO", "CONTA_RECEBER_JUROS", "CONTA_RECEBER_MULTA", "CONTA_RECEBER_DESCONTO",
    "CONTA_RECEBER_DIA_CARRENCIA", "ALIQICMSNFE", "CFOPDEVOLUCAO", "IND_AUTORIZACAO", "ID_EMPRESA", "CONTA_RECEBER_VER_RAZAO",
    "CONTA_PAGAR_VER_RAZAO", "VENDEDOR_COMISSAO_PADRAO", "CLIENTE_TIPO_PADRAO", "FORNECEDOR_TIPO_PADRAO", "EMPRESA_SMS_PADRAO",
    "BUFFET_INF_PAC_PROMOCAO", "BUFFET_INF_PAC_FORMAPGTO", "IGPM_BLOQUEAR", "CONTA_RECEBER_SEG_DIAS_BAIXA",
    "CONTA_PAGAR_SEG_DIAS_BAIXA", "CAIXA_CONTROLAR_CX_UNICO", "JUROS_QUITACAO_LOTE", "QUITARAMORTIZARSEMIGPM",
    "USARMARGEMSUBSETOR", "SERIE_NFE_PRINCIPAL_EMPRESA", "IMPRIMIR_ETIQUETA_NFCUPOM", "INF_ADD_INDUSTRIALIZACAO",
    "INF_ADD_MAO_OBRA", "PERMITE_EDITAR_IMPOSTO_NF", "FORMA_VISUALIZAR_PREDANFE", "BANCO_CONTA_CONCILIAR", "VERIFICA_IGPM_BC",
    "SUBTRAIR_CHEQUE_PRE", "INSERIR_CHEQUE_NO_EXTRATO_AUTO", "BAIXAR_COM_ESTOQUE_ZERO", "GUARDAR_NUM_NF_NO_NUM_DOC",
    "INCLUIR_NF_JA_COM_NUMERO", "CONSULTA_SETOR_ARVORE", "UTILIZA_CAIXA_TESOURARIA", "USAR_DESCRICAO_LONGA_CUPOM",
    "USAR_DESCRICAO_LONGA_NF", "USARANALISECLIENTECUPOM", "PERMITE_EDITAR_PRECO_OS", "FORMA_EMITIR_NFE", "USAR_EMPRESAS_USUARIO",
    "VER_CLIENTE_EMPRESA", "VER_FORMPAGTO_EMPRESA", "VER_PRODUTO_EMPRESA", "TAXA_SERVICO", "SALVAR_DESCR_OS_CAIXA",
    "SALVAR_DESCR_FORN_CAIXA", "UTILIZAR_AUTORIZACAO_PEDIDO", "SENHA_ATUAL", "PERMITE_EDITAR_PRECO_PEDIDO", "PR_COMPRA_NO_PEDIDO",
    "NF_ENTRADA_CALC_VL_UNIT", "USAR_PRECO_PROD_EMPRESA", "SEPRAR_VENCTO_TPRODUTO"};
// Settings copied through round(x, 2) when a new company is created, so a stored 2.347 arrives as
// 2.35. A column of kColunasConfig left out of this set, and not given a value of its own, is
// copied exactly as it stands.
const QSet<QString> kDecimaisConfig = {
    QStringLiteral("PRODUTO_MARGEM_PARA_VENDA"), QStringLiteral("CONTA_RECEBER_JUROS"), QStringLiteral("CONTA_RECEBER_MULTA"),
    QStringLiteral("CONTA_RECEBER_DESCONTO"), QStringLiteral("ALIQICMSNFE"), QStringLiteral("VENDEDOR_COMISSAO_PADRAO"),
    QStringLiteral("JUROS_QUITACAO_LOTE"), QStringLiteral("TAXA_SERVICO")};

// Runs one statement with its values bound by position, so the order of valores has to follow the
// question marks. A failure to prepare or to run leaves as EDatabaseError. It neither commits nor
// rolls back; that stays with whoever opened the transaction on db.
void executa(QSqlDatabase db, const QString& sql, const QVariantList& valores)
{
    QSqlQuery q(db);
    if (!q.prepare(sql)) throw EDatabaseError(q.lastError().text());
    for (const QVariant& v : valores) q.addBindValue(v);
    if (!q.exec()) throw EDatabaseError(q.lastError().text());
}

// Answers from the first fetch alone: next() is true when there is at least one row, so callers
// just select the constant 1. Errors throw and are not reported as "not there", which would lead
// the caller to insert a row on a wrong answer.
bool existe(QSqlDatabase db, const QString& sql, const QVariantList& valores)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.prepare(sql)) throw EDatabaseError(q.lastError().text());
    for (const QVariant& v : valores) q.addBindValue(v);
    if (!q.exec()) throw EDatabaseError(q.lastError().text());
    return q.next();
}

// The columns the settings table has (a database of an older layout may lack some).
QSet<QString> colunasDe(QSqlDatabase db, const QString& tabela)
{
    QSet<QString> c;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // Firebird keeps the names in its system tables padded with blanks, hence the trim. The table
    // name is compared exactly, so it has to be given in upper case, as unquoted names are stored.
    q.prepare(QStringLiteral("select trim(RDB$FIELD_NAME) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = ?"));
    q.addBindValue(tabela);
    if (!q.exec()) throw EDatabaseError(q.lastError().text());
    while (q.next()) c.insert(q.value(0).toString().trimmed().toUpper());
    return c;
}

}  // namespace cad_empresa

namespace ce = cad_empresa;

// Names of the subfolders that criaPastasXML makes under the XML folder at each save. The list is
// built on the first call and shared afterwards.
const QStringList& TfCadEmpresa::PastasXML()
{
    static const QStringList p = {QStringLiteral("Cancelado"), QStringLiteral("CCe"), QStringLiteral("Inutilizado"), QStringLiteral("DPEC"),
                                  QStringLiteral("Evento_Log")};
    return p;
}

TfCadEmpresa::TfCadEmpresa(QWidget* parent)
    : TfCadTabela(parent, QStringLiteral("fCadEmpresa"), QStringLiteral("Empresa"), DMClient ? DMClient->cdsEmpresa : nullptr,
                  {QStringLiteral("ID"), QStringLiteral("NOMEFANTASIA"), QStringLiteral("CNPJ"), QStringLiteral("FONE1")},
                  {{QStringLiteral("ID"), QStringLiteral("Código ID")}, {QStringLiteral("NOMEFANTASIA"), QStringLiteral("Nome Fantasia")},
                   {QStringLiteral("RAZAOSOCIAL"), QStringLiteral("Razão Social")}, {QStringLiteral("CNPJ"), QStringLiteral("CNPJ")},
                   {QStringLiteral("FONE1"), QStringLiteral("Telefone")}})
{
    // The settings dataset belongs to the data module and is borrowed here. That is why FormClose
    // and ac_incluirExecute cancel an edition left open in it.
    nfe_ = DMClient->cdsNFE_Configuracao;
    DMClient->garanteMunicipioTransportadora();
    GroupBox1->hide();
    // The four pages of the register side, in the base's page control.
    PaginaExtra->removeTab(PaginaExtra->indexOf(tshHistorio));
    // With the history tab removed, the base's extra tab is the first one and becomes the company
    // data page.
    PaginaExtra->setTabText(0, QStringLiteral("Dados da Empresa"));
    PaginaExtra->setVisible(true);
    if (auto* v = qobject_cast<QVBoxLayout*>(pagCadastro->layout())) v->setStretchFactor(PaginaExtra, 1);
    montaDados(tshCadastroExtra);
    const char* titulos[] = {"Configura Dados NF-e", "Configurações NF-e / NFC-e ( Funcional Vendas )", "Configurações NF-e ZUZU"};
    // The order of these names and of the titles above has to agree with pgDadosNFe,
    // pgConfigVendas and pgZuzu, because the pages are fetched by those indexes right below.
    const char* nomes[] = {"tshDadosNFe", "tshConfigVendas", "tshZuzu"};
    for (int i = 0; i < 3; ++i) {
        auto* w = new QWidget(PaginaExtra);
        w->setObjectName(QString::fromLatin1(nomes[i]));
        PaginaExtra->addTab(w, QString::fromUtf8(titulos[i]));
    }
    montaDadosNFe(PaginaExtra->widget(pgDadosNFe));
    montaConfigVendas(PaginaExtra->widget(pgConfigVendas));
    montaZuzu(PaginaExtra->widget(pgZuzu));
    // The two NF-e pages start disabled. Including or altering opens them, saving or cancelling
    // closes them again.
    paginasNFe(false);
    // Connected last on purpose: adding and removing tabs can emit currentChanged, and the handler
    // touches grpIntegrador and grpVincoKeys, which exist only after the pages are built.
    connect(PaginaExtra, &QTabWidget::currentChanged, this, [this](int i) { RunHandler([this, i] { PaginaExtraChange(i); }); });
    // The logo label is not bound to the dataset, so it has to be redrawn by hand whenever the
    // current row changes.
    connect(DsPrinc(), &TClientDataSet::currentChanged, this, [this] { mostraLogo(); });
}

// Places a label and a bound box side by side. The parameter coluna counts such pairs, not grid
// columns: coluna 1 puts the label in grid column 2 and the box in column 3. This is why the
// callers give the stretch to the odd columns. A tamanho of zero sets no length limit, and the
// object name is "edt" plus the column name.
TDBEdit* TfCadEmpresa::campo(QWidget* pai, QGridLayout* g, TClientDataSet* ds, int linha, int coluna, const QString& field,
                             const QString& label, int tamanho)
{
    auto* e = new TDBEdit(ds, field, pai);
    e->setObjectName(QStringLiteral("edt") + field);
    if (tamanho > 0) e->setMaxLength(tamanho);
    g->addWidget(new QLabel(label, pai), linha, coluna * 2);
    g->addWidget(e, linha, coluna * 2 + 1);
    return e;
}

// Same placing as campo, but with a plain box that is not bound to any column. The stored value is
// in protected form, so the text has to pass through senhasParaCaixas when read and
// caixasParaSenhas when written. The length limit therefore applies to what is typed, not to what
// is stored.
QLineEdit* TfCadEmpresa::caixaSegredo(QWidget* pai, QGridLayout* g, int linha, int coluna, const QString& field,
                                      const QString& label, int tamanho)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QStringLiteral("edt") + field);
    e->setMaxLength(tamanho);
    g->addWidget(new QLabel(label, pai), linha, coluna * 2);
    g->addWidget(e, linha, coluna * 2 + 1);
    return e;
}

QWidget* TfCadEmpresa::montaDados(QWidget* pagina)
{
    TClientDataSet* ds = DsPrinc();
    auto* h = new QHBoxLayout(pagina);
    auto* esquerda = new QVBoxLayout;
    auto* g = new QGridLayout;
    g->setVerticalSpacing(4);
    for (int c : {1, 3, 5}) g->setColumnStretch(c, 1);
    edtID = campo(pagina, g, ds, 0, 0, QStringLiteral("ID"), QStringLiteral("ID"));
    edtID->setReadOnly(true);
    edtID->setFocusPolicy(Qt::NoFocus);
    edtDataAlt = campo(pagina, g, ds, 0, 1, QStringLiteral("DATA_ALT"), QStringLiteral("Dt.Alteração"));
    edtDtCadastro = campo(pagina, g, ds, 0, 2, QStringLiteral("DTCADASTRO"), QStringLiteral("Data Cadastro"));
    // Both dates are written by ac_salvarExecute, so the user can neither edit them nor reach them
    // with the keyboard.
    for (TDBEdit* e : {edtDataAlt, edtDtCadastro}) {
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
    }
    edtNomeFantasia = campo(pagina, g, ds, 1, 0, QStringLiteral("NOMEFANTASIA"), QStringLiteral("Nome Fantasia"), 50);
    edtRazaoSocial = campo(pagina, g, ds, 1, 1, QStringLiteral("RAZAOSOCIAL"), QStringLiteral("Razão Social"), 80);
    Maiusculas(edtNomeFantasia);
    Maiusculas(edtRazaoSocial);
    campo(pagina, g, ds, 2, 0, QStringLiteral("ENDERECO"), QStringLiteral("Endereço"), 50);
    campo(pagina, g, ds, 2, 1, QStringLiteral("ENDERECONUM"), QStringLiteral("Número"), 10);
    campo(pagina, g, ds, 3, 0, QStringLiteral("COMPLEMENTO"), QStringLiteral("Complemento"), 30);
    campo(pagina, g, ds, 3, 1, QStringLiteral("BAIRRO"), QStringLiteral("Bairro"), 30);
    // The row keeps the municipality's ID while the list shows its accented name. Choosing one
    // fires Escolhido, which fills in the state through cbxMunicipioExit.
    cbxMunicipio = new TDBComboLookup(ds, QStringLiteral("ID_MUNICIPIO"), DMClient->cdsMunicipio, QStringLiteral("ID"),
                                      QStringLiteral("NOMEACENTUADO"), pagina);
    cbxMunicipio->setObjectName(QStringLiteral("cbxMunicipio"));
    g->addWidget(new QLabel(QStringLiteral("Selecione o Municipio"), pagina), 4, 0);
    g->addLayout(ComBotaoMunicipioWeb(cbxMunicipio, pagina), 4, 1);
    // Read only because the state is derived from the chosen municipality and not typed.
    edtUF = campo(pagina, g, ds, 4, 1, QStringLiteral("UF"), QStringLiteral("UF"), 2);
    edtUF->setReadOnly(true);
    edtUF->setFocusPolicy(Qt::NoFocus);
    edtCEP = campo(pagina, g, ds, 4, 2, QStringLiteral("CEP"), QStringLiteral("CEP"), 10);
    edtCEP->SetMascara(QStringLiteral("99.999-999"));
    edtCNPJ = campo(pagina, g, ds, 5, 0, QStringLiteral("CNPJ"), QStringLiteral("CNPJ"), 18);
    edtCNPJ->SetMascara(QStringLiteral("99.999.999/9999-99"));
    campo(pagina, g, ds, 5, 1, QStringLiteral("INSCRICAO_MUNICIPAL"), QStringLiteral("Inscrição Municipal"), 30);
    campo(pagina, g, ds, 5, 2, QStringLiteral("INSCRICAO_ESTADUAL"), QStringLiteral("Inscrição Estadual"), 30);
    esquerda->addLayout(g);

    auto* com = new QGroupBox(QStringLiteral("Comunicação"), pagina);
    auto* gc = new QGridLayout(com);
    gc->setVerticalSpacing(3);
    for (int c : {1, 3, 5}) gc->setColumnStretch(c, 1);
    // The order counts: the loop below gives the first four the eight-digit mask and the last two
    // the nine-digit one. Positions come from i / 3 and i % 3, so CELULAR1, at i = 4, lands in row
    // 1, pair 1.
    const char* fones[][2] = {{"FONE1", "Telefone 1"}, {"FONE2", "Telefone 2"}, {"FAX1", "Fax 1"},
                              {"FAX2", "Fax 2"},       {"CELULAR1", "Celular 1"}, {"CELULAR2", "Celular 2"}};
    // Stored as the masks write them (the prints show them as stored).
    for (int i = 0; i < 6; ++i)
        campo(com, gc, ds, i / 3, i % 3, QString::fromLatin1(fones[i][0]), QString::fromUtf8(fones[i][1]), 18)
            ->SetMascara(i < 4 ? QStringLiteral("(999)9999-9999") : QStringLiteral("(999)99999-9999"));
    for (int i = 0; i < 2; ++i) {
        TDBEdit* e = campo(com, gc, ds, 2, i, QStringLiteral("EMAIL%1").arg(i + 1), QStringLiteral("E-mail %1").arg(i + 1), 100);
        // Lower-cases while the user types. The handler does not call itself again, since setText
        // emits textChanged but not textEdited.
        connect(e, &QLineEdit::textEdited, e, [e](const QString& t) {
            if (t != t.toLower()) e->setText(t.toLower());
        });
    }
    esquerda->addWidget(com);
    auto* contatos = new QGroupBox(QStringLiteral("Contatos"), pagina);
    auto* gt = new QGridLayout(contatos);
    gt->setVerticalSpacing(3);
    for (int c : {1, 3, 5}) gt->setColumnStretch(c, 1);
    for (int i = 0; i < 3; ++i)
        campo(contatos, gt, ds, 0, i, QStringLiteral("CONTATO%1").arg(i + 1), QStringLiteral("Contato %1").arg(i + 1), 34);
    esquerda->addWidget(contatos);
    esquerda->addStretch();
    h->addLayout(esquerda, 1);

    auto* logo = new QGroupBox(QStringLiteral("Tamanho máximo de 100Kb por imagem"), pagina);
    auto* vl = new QVBoxLayout(logo);
    imgLogo = new QLabel(logo);
    imgLogo->setObjectName(QStringLiteral("imgLogo"));
    // This fixed size is also the frame into which mostraLogo scales the picture.
    imgLogo->setFixedSize(200, 150);
    imgLogo->setFrameShape(QFrame::Box);
    imgLogo->setAlignment(Qt::AlignCenter);
    lblTamanhoLogo = new QLabel(logo);
    lblTamanhoLogo->setObjectName(QStringLiteral("lblTamanhoLogo"));
    btnInserirLogo = new QPushButton(QStringLiteral("INSERIR LOGO"), logo);
    btnInserirLogo->setObjectName(QStringLiteral("btnInserirLogo"));
    btnExcluirLogo = new QPushButton(QStringLiteral("EXCLUIR LOGO"), logo);
    btnExcluirLogo->setObjectName(QStringLiteral("btnExcluirLogo"));
    vl->addWidget(imgLogo);
    vl->addWidget(lblTamanhoLogo);
    vl->addWidget(btnInserirLogo);
    vl->addWidget(btnExcluirLogo);
    vl->addStretch();
    h->addWidget(logo);

    // Turns a member function into a slot that goes through RunHandler, so both logo buttons share
    // one way of being called.
    auto run = [this](void (TfCadEmpresa::*m)()) { return [this, m] { RunHandler([this, m] { (this->*m)(); }); }; };
    connect(btnInserirLogo, &QPushButton::clicked, this, run(&TfCadEmpresa::btnInserirLogoClick));
    connect(btnExcluirLogo, &QPushButton::clicked, this, run(&TfCadEmpresa::btnExcluirLogoClick));
    // editingFinished also fires when the user merely passes through the box. The isModified test
    // limits the handler to text that was really typed, and the edition test keeps it away from a
    // row that is only being viewed.
    connect(edtNomeFantasia, &QLineEdit::editingFinished, this, [this] {
        if (EmEdicaoDataSet(DsPrinc()) && edtNomeFantasia->isModified()) RunHandler([this] { edtNomeFantasiaExit(); });
    });
    connect(cbxMunicipio, &TDBComboLookup::Escolhido, this, [this] { RunHandler([this] { cbxMunicipioExit(); }); });
    // Same guard as for the trade name. Here edtCNPJExit clears the modified mark itself, so
    // passing through the box again does not repeat the validation until something new is typed.
    connect(edtCNPJ, &QLineEdit::editingFinished, this, [this] {
        if (EmEdicaoDataSet(DsPrinc()) && edtCNPJ->isModified()) RunHandler([this] { edtCNPJExit(); });
    });
    return pagina;
}

// Builds the page from three kinds of control: those bound to nfe_, one bound to the company row,
// and plain boxes for the XML path, the CSC token and the two passwords. The plain ones show or
// store nothing by themselves and depend on the copy methods further down.
void TfCadEmpresa::montaDadosNFe(QWidget* pagina)
{
    auto* v = new QVBoxLayout(pagina);
    auto* g = new QGridLayout;
    for (int c : {1, 3}) g->setColumnStretch(c, 1);
    cbxVersao = new TDBComboValores(nfe_, QStringLiteral("VERSAO_PROCESSO_EMISSAO"),
                                    {{QStringLiteral("2.00"), QStringLiteral("2.00")}, {QStringLiteral("3.00"), QStringLiteral("3.00")},
                                     {QStringLiteral("3.10"), QStringLiteral("3.10")}, {QStringLiteral("4.00"), QStringLiteral("4.00")}},
                                    pagina);
    g->addWidget(new QLabel(QStringLiteral("Versão Processo Emissão"), pagina), 0, 0);
    g->addWidget(cbxVersao, 0, 1);
    edtCaminhoXML = new QLineEdit(pagina);
    edtCaminhoXML->setObjectName(QStringLiteral("edtCaminhoXML"));
    g->addWidget(new QLabel(QStringLiteral("Pasta Salvar XML"), pagina), 0, 2);
    g->addWidget(edtCaminhoXML, 0, 3);
    edtCscIdToken = caixaSegredo(pagina, g, 1, 0, QStringLiteral("CODIGO_CSC_IDTOKEN"), QStringLiteral("CSC - ID Token (NFC-e)"), 50);
    // Label and box share one container so that integradorVisivel can hide both with a single
    // call.
    grpIntegrador = new QWidget(pagina);
    auto* gi = new QHBoxLayout(grpIntegrador);
    gi->setContentsMargins(0, 0, 0, 0);
    gi->addWidget(new QLabel(QStringLiteral("ID Key Empresa - Vinco"), grpIntegrador));
    // Unlike its neighbours on this page, this box writes to the company row and not to nfe_.
    edtIdKeyEmpresa = new TDBEdit(DsPrinc(), QStringLiteral("VINCO_IDKEYEMPRESA"), grpIntegrador);
    gi->addWidget(edtIdKeyEmpresa, 1);
    g->addWidget(grpIntegrador, 1, 2, 1, 2);
    // Adds a labelled list of fixed values bound to nfe_, using the same pair counting as campo.
    // In each pair the first text is what the column stores and the second is what the user sees.
    auto valores = [&](int linha, int coluna, const QString& rotulo, const QString& field,
                       const std::vector<std::pair<QString, QString>>& vs) {
        auto* c = new TDBComboValores(nfe_, field, vs, pagina);
        g->addWidget(new QLabel(rotulo, pagina), linha, coluna * 2);
        g->addWidget(c, linha, coluna * 2 + 1);
        return c;
    };
    valores(2, 0, QStringLiteral("Formato Impressão DANFE"), QStringLiteral("FORMATO_IMPRESSAO_DANFE"),
            {{QStringLiteral("1"), QStringLiteral("Retrato")}, {QStringLiteral("2"), QStringLiteral("Paisagem")}});
    // Label and column differ in name here: the purpose of the issue is kept in PROCESSO_EMISSAO,
    // while TIPO_EMISSAO below holds entry or exit. Go by the column when reading these values
    // elsewhere.
    valores(2, 1, QStringLiteral("Finalidade Emissão"), QStringLiteral("PROCESSO_EMISSAO"),
            {{QStringLiteral("1"), QStringLiteral("Normal")}, {QStringLiteral("2"), QStringLiteral("Complementar")},
             {QStringLiteral("3"), QStringLiteral("Ajuste")}});
    valores(3, 0, QStringLiteral("Tipo Operação"), QStringLiteral("TIPO_EMISSAO"),
            {{QStringLiteral("0"), QStringLiteral("Entrada")}, {QStringLiteral("1"), QStringLiteral("Saída")}});
    v->addLayout(g);

    auto* ws = new QGroupBox(QStringLiteral("Dados Web Service"), pagina);
    auto* gw = new QGridLayout(ws);
    for (int c : {1, 3, 5}) gw->setColumnStretch(c, 1);
    campo(ws, gw, nfe_, 0, 0, QStringLiteral("WEBSERVICE_UF"), QStringLiteral("UF"), 2);
    campo(ws, gw, nfe_, 0, 1, QStringLiteral("WEBSERVICE_PROXY_HOST"), QStringLiteral("Proxy Host"), 100);
    campo(ws, gw, nfe_, 0, 2, QStringLiteral("WEBSERVICE_PROXY_PORTA"), QStringLiteral("Porta"));
    campo(ws, gw, nfe_, 1, 0, QStringLiteral("WEBSERVICE_PROXY_USUARIO"), QStringLiteral("Usuário"), 100);
    // Not bound, for the same reason as the boxes of caixaSegredo: the column holds the protected
    // form, and binding it would show that form and save the typed text unprotected.
    edtSenhaProxy = new QLineEdit(ws);
    edtSenhaProxy->setObjectName(QStringLiteral("edtSenhaProxy"));
    edtSenhaProxy->setEchoMode(QLineEdit::Password);
    edtSenhaProxy->setMaxLength(100);
    gw->addWidget(new QLabel(QStringLiteral("Senha"), ws), 1, 2);
    gw->addWidget(edtSenhaProxy, 1, 3);
    auto* amb = new TDBComboValores(nfe_, QStringLiteral("WEBSERVICE_AMBIENTE"),
                                    {{QStringLiteral("0"), QStringLiteral("Homologação")}, {QStringLiteral("1"), QStringLiteral("Produção")}}, ws);
    gw->addWidget(new QLabel(QStringLiteral("Ambiente"), ws), 1, 4);
    gw->addWidget(amb, 1, 5);
    gw->addWidget(new TDBCheckBoxSN(nfe_, QStringLiteral("WEBSERVICE_VISUALIZAR"), QStringLiteral("Web Service Visualizar"), ws), 2, 0, 1, 2);
    v->addWidget(ws);

    auto* em = new QGroupBox(QStringLiteral("Dados E-mail"), pagina);
    auto* ge = new QGridLayout(em);
    for (int c : {1, 3, 5}) ge->setColumnStretch(c, 1);
    campo(em, ge, nfe_, 0, 0, QStringLiteral("EMAIL_SERVIDOR_SMTP"), QStringLiteral("Servidor SMTP"), 100);
    campo(em, ge, nfe_, 0, 1, QStringLiteral("EMAIL_PORTA"), QStringLiteral("Porta"));
    campo(em, ge, nfe_, 0, 2, QStringLiteral("EMAIL_USUARIO"), QStringLiteral("Usuário"), 100);
    edtSenhaEmail = new QLineEdit(em);
    edtSenhaEmail->setObjectName(QStringLiteral("edtSenhaEmail"));
    edtSenhaEmail->setEchoMode(QLineEdit::Password);
    edtSenhaEmail->setMaxLength(100);
    ge->addWidget(new QLabel(QStringLiteral("Senha"), em), 1, 0);
    ge->addWidget(edtSenhaEmail, 1, 1);
    ge->addWidget(new TDBCheckBoxSN(nfe_, QStringLiteral("EMAIL_AUTENTICA_SSL"), QStringLiteral("SSL"), em), 1, 2, 1, 2);
    campo(em, ge, nfe_, 1, 2, QStringLiteral("EMAIL_ASSUNTO"), QStringLiteral("Assunto"), 100);
    auto* msg = new TDBMemo(nfe_, QStringLiteral("EMAIL_TEXTO"), em);
    msg->setMaximumHeight(60);
    ge->addWidget(new QLabel(QStringLiteral("Mensagem"), em), 2, 0);
    ge->addWidget(msg, 2, 1, 1, 5);
    v->addWidget(em);
    v->addStretch();
    // The path box is unbound, so leaving it is what carries the text into the settings row.
    // ac_salvarExecute repeats the copy for a save made without leaving the box.
    connect(edtCaminhoXML, &QLineEdit::editingFinished, this, [this] { RunHandler([this] { caixasParaCaminhos(); }); });
}

// Mixes two datasets on one page: the NFC-e and NF-e switches and the standard note text belong to
// nfe_, while the tax regime, rates, country and CNAE belong to the company row.
void TfCadEmpresa::montaConfigVendas(QWidget* pagina)
{
    TClientDataSet* ds = DsPrinc();
    auto* v = new QVBoxLayout(pagina);
    auto* g = new QGridLayout;
    for (int c : {1, 3, 5}) g->setColumnStretch(c, 1);
    g->addWidget(new TDBCheckBoxSN(nfe_, QStringLiteral("USAR_NFCE"), QStringLiteral("Usar NFC-e na venda ao Cliente"), pagina), 0, 0, 1, 2);
    g->addWidget(new TDBCheckBoxSN(nfe_, QStringLiteral("USAR_NFE_DIRETO"), QStringLiteral("Usar NF-e direto ( sem integração )"), pagina),
                 0, 2, 1, 2);
    // These letters are the stored form of the regime. On saving, ac_salvarExecute derives CRT
    // from them: S gives 1, P gives 2 and R gives 3, so a new letter needs its own case there.
    cbxTipoRegime = new TDBComboValores(ds, QStringLiteral("TIPO_REGIME"),
                                        {{QStringLiteral("S"), QStringLiteral("Simples Nacional")},
                                         {QStringLiteral("P"), QStringLiteral("Simples Nacional - Excesso sublimite da receita Bruta")},
                                         {QStringLiteral("R"), QStringLiteral("Regime Normal")}},
                                        pagina);
    cbxTipoRegime->setObjectName(QStringLiteral("cbxTipoRegime"));
    g->addWidget(new QLabel(QStringLiteral("Tipo do Regime ( CRT )"), pagina), 1, 0);
    g->addWidget(cbxTipoRegime, 1, 1, 1, 3);
    campo(pagina, g, ds, 2, 0, QStringLiteral("ALIQUOTA_ICMS"), QStringLiteral("ICMS praticado"));
    campo(pagina, g, ds, 2, 1, QStringLiteral("ALIQUOTA_PIS"), QStringLiteral("PIS praticado"));
    campo(pagina, g, ds, 2, 2, QStringLiteral("ALIQUOTA_COFINS"), QStringLiteral("COFINS praticado"));
    campo(pagina, g, ds, 3, 0, QStringLiteral("NOME_PAIS"), QStringLiteral("País"), 60);
    campo(pagina, g, ds, 3, 1, QStringLiteral("CODIGO_PAIS"), QStringLiteral("Código País"));
    campo(pagina, g, ds, 3, 2, QStringLiteral("CNAE"), QStringLiteral("CNAE"), 7);
    auto* info = new TDBMemo(nfe_, QStringLiteral("INFO_COMPL_PADRAO"), pagina);
    info->setMaximumHeight(70);
    g->addWidget(new QLabel(QStringLiteral("Informação Complementar padrão"), pagina), 4, 0);
    g->addWidget(info, 4, 1, 1, 5);
    v->addLayout(g);
    auto* vinco = new QGroupBox(QStringLiteral("  Vinco - ID Key Sistemas  "), pagina);
    // Kept in a member because integradorVisivel shows or hides the whole group.
    grpVincoKeys = vinco;
    auto* gv = new QGridLayout(vinco);
    for (int c : {1, 3}) gv->setColumnStretch(c, 1);
    // Holds a pointer to the member that will receive the box, so one loop can create the five
    // boxes and still fill five separate members.
    struct Chave { QLineEdit* TfCadEmpresa::*caixa; const char* coluna; const char* rotulo; };
    const Chave chaves[] = {{&TfCadEmpresa::edtIdKeyNFe, "VINCO_IDKEYSISTEMA_NFE", "ID Key NF-e"},
                            {&TfCadEmpresa::edtIdKeyNFCe, "VINCO_IDKEYSISTEMA_NFCE", "ID Key NFC-e"},
                            {&TfCadEmpresa::edtIdKeyNFSaida, "VINCO_IDKEYSISTEMA_NFSAIDA", "ID Key NF Saída"},
                            {&TfCadEmpresa::edtIdKeyCCe, "VINCO_IDKEYSISTEMA_CCE", "ID Key CC-e"},
                            {&TfCadEmpresa::edtIdKeyCCeSaida, "VINCO_IDKEYSISTEMA_CCE_SAIDA", "ID Key CC-e Saída"}};
    // Fills the grid two pairs to a row: the fifth box, at i = 4, goes to row 2, pair 0. The
    // members must be set before any call of senhasParaCaixas, which goes through them without a
    // null test.
    for (int i = 0; i < 5; ++i)
        this->*chaves[i].caixa = caixaSegredo(vinco, gv, i / 2, i % 2, QString::fromLatin1(chaves[i].coluna),
                                              QString::fromUtf8(chaves[i].rotulo), 40);
    v->addWidget(vinco);
    auto* nota = new QLabel(QStringLiteral("Para utilizar CF-e SAT neste computador, configure na aba NF-e das Configurações Locais."), pagina);
    nota->setWordWrap(true);
    v->addWidget(nota);
    v->addStretch();
}

void TfCadEmpresa::montaZuzu(QWidget* pagina)
{
    auto* v = new QVBoxLayout(pagina);
    auto* g = new QGridLayout;
    g->setColumnStretch(1, 1);
    edtCertificadoSerie = campo(pagina, g, nfe_, 0, 0, QStringLiteral("CERTIFICADO_DIGITAL_SERIE"), QStringLiteral("Número Série Certificado"), 100);
    edtSenhaCertificado = new QLineEdit(pagina);
    edtSenhaCertificado->setObjectName(QStringLiteral("edtSenhaCertificado"));
    edtSenhaCertificado->setEchoMode(QLineEdit::Password);
    edtSenhaCertificado->setMaxLength(100);
    g->addWidget(new QLabel(QStringLiteral("Senha Certificado"), pagina), 1, 0);
    g->addWidget(edtSenhaCertificado, 1, 1);
    // Creates one path row. The box is returned through a reference to the member, and a button is
    // made only when the caller passes a place for it; the schemas, PDF and DANFE folders have
    // none and are typed in.
    auto caminho = [&](int linha, const QString& rotulo, QLineEdit*& e, const QString& nome, QPushButton** botao = nullptr) {
        e = new QLineEdit(pagina);
        e->setObjectName(nome);
        g->addWidget(new QLabel(rotulo, pagina), linha, 0);
        g->addWidget(e, linha, 1);
        if (botao) {
            *botao = new QPushButton(QStringLiteral("..."), pagina);
            g->addWidget(*botao, linha, 2);
        }
        // Leaving any of these boxes copies the whole group of paths, which does no harm because
        // unchanged columns are skipped.
        connect(e, &QLineEdit::editingFinished, this, [this] { RunHandler([this] { caixasParaCaminhos(); }); });
    };
    caminho(2, QStringLiteral("Arquivo Certificado"), edtCaminhoCertificado, QStringLiteral("edtCaminhoCertificado"), &btnCertificado);
    caminho(3, QStringLiteral("Logomarca Documentos"), edtCaminhoLogomarca, QStringLiteral("edtCaminhoLogomarca"), &btnLogomarca);
    caminho(4, QStringLiteral("Pasta Schemas"), edtCaminhoSchemas, QStringLiteral("edtCaminhoSchemas"));
    caminho(5, QStringLiteral("Pasta PDF"), edtCaminhoPDF, QStringLiteral("edtCaminhoPDF"));
    caminho(6, QStringLiteral("Pasta DANFE"), edtCaminhoDanfe, QStringLiteral("edtCaminhoDanfe"));
    g->addWidget(new TDBCheckBoxSN(nfe_, QStringLiteral("SALVAR_XML"), QStringLiteral("Salvar XML"), pagina), 7, 1);
    v->addLayout(g);
    v->addStretch();
    auto run = [this](void (TfCadEmpresa::*m)()) { return [this, m] { RunHandler([this, m] { (this->*m)(); }); }; };
    connect(btnCertificado, &QPushButton::clicked, this, run(&TfCadEmpresa::btnCertificadoClick));
    connect(btnLogomarca, &QPushButton::clicked, this, run(&TfCadEmpresa::btnLogomarcaClick));
}

// ------------------------------------------------------------------ the settings row

void TfCadEmpresa::carregaConfigNFe(int idEmpresa, bool editar)
{
    // A settings row already in edition is kept, since selecting again would replace the rows
    // under it. The boxes are refilled at the end in either case, so they agree with whichever row
    // is current.
    if (!EmEdicaoDataSet(nfe_)) {
        DMClient->Selecionar_Config_NFe(SqlFragment(QStringLiteral(" and ID_EMPRESA = ?"), {idEmpresa}));
        if (editar && nfe_->Active() && nfe_->IsEmpty()) {
            // A company of an older database without its settings row gets it now.
            nfe_->Append();
            // The settings row takes the company's ID as its own key as well as in ID_EMPRESA.
            // ac_incluirExecute follows the same rule.
            nfe_->FieldByName(QStringLiteral("ID")).SetValue(idEmpresa);
            nfe_->FieldByName(QStringLiteral("ID_EMPRESA")).SetValue(idEmpresa);
        } else if (editar && nfe_->Active()) {
            // The settings go into edition along with the company. Without this caixasParaSenhas
            // and caixasParaCaminhos would return at once and typed values would not reach the
            // row.
            nfe_->Edit();
        }
    }
    senhasParaCaixas();
    caminhosParaCaixas();
}

namespace cad_empresa {
// The boxes of the settings' secrets, in the order of TDMClient::SegredosConfig_NFe().
QLineEdit* TfCadEmpresa::* const kCaixasSegredos[] = {
    &TfCadEmpresa::edtSenhaCertificado, &TfCadEmpresa::edtSenhaProxy, &TfCadEmpresa::edtSenhaEmail,
    &TfCadEmpresa::edtCscIdToken,       &TfCadEmpresa::edtIdKeyNFe,   &TfCadEmpresa::edtIdKeyNFCe,
    &TfCadEmpresa::edtIdKeyNFSaida,     &TfCadEmpresa::edtIdKeyCCe,   &TfCadEmpresa::edtIdKeyCCeSaida};
// Kept as an int because the loops over the boxes also index a Qt list with it.
constexpr int kSegredos = int(std::size(kCaixasSegredos));
// Ties a path box to its column, so that loading and storing run over the same table and cannot
// disagree.
struct Caminho {
    QLineEdit* TfCadEmpresa::*caixa;
    const char* coluna;
};
// A further path needs its box created on a page and one entry here; both copy methods then handle
// it.
const Caminho kCaminhos[] = {{&TfCadEmpresa::edtCaminhoDanfe, "CAMINHO_ARQUIVO_DANFE"},
                             {&TfCadEmpresa::edtCaminhoCertificado, "CERTIFICADO_DIGITAL_CAMINHO"},
                             {&TfCadEmpresa::edtCaminhoLogomarca, "CAMINHO_LOGOMARCA"},
                             {&TfCadEmpresa::edtCaminhoPDF, "CAMINHO_SALVAR_PDF"},
                             {&TfCadEmpresa::edtCaminhoSchemas, "CAMINHO_SCHEMAS"},
                             {&TfCadEmpresa::edtCaminhoXML, "CAMINHO_SALVAR_XML"}};
}  // namespace cad_empresa

// Fills the secret boxes and keeps a copy of each text in senhasLidas_. That copy is what
// caixasParaSenhas later compares with, so the two must be set together. Without a settings row
// both become empty, which keeps the secrets of the previous company off the screen.
void TfCadEmpresa::senhasParaCaixas()
{
    // Stops the build when a box is added to the table and senhasLidas_ is not enlarged, since the
    // loop would then write past its end.
    static_assert(sizeof(senhasLidas_) / sizeof(senhasLidas_[0]) == std::size(ce::kCaixasSegredos));
    const bool temLinha = nfe_->Active() && !nfe_->IsEmpty();
    for (int i = 0; i < ce::kSegredos; ++i) {
        // SenhaConfig_NFe tells when this computer cannot read the value.
        senhasLidas_[i] = temLinha ? DMClient->SenhaConfig_NFe(TDMClient::SegredosConfig_NFe().at(i)) : QString();
        (this->*ce::kCaixasSegredos[i])->setText(senhasLidas_[i]);
    }
}

// Writes back only the secrets that changed. With "abc" read, leaving "abc" skips the column,
// typing "xyz" stores ProtectSecret("xyz"), and emptying the box clears the column. Does nothing
// unless the settings row is in edition.
void TfCadEmpresa::caixasParaSenhas()
{
    if (!EmEdicaoDataSet(nfe_)) return;
    for (int i = 0; i < ce::kSegredos; ++i) {
        TField& f = nfe_->FieldByName(TDMClient::SegredosConfig_NFe().at(i));
        // Not trimmed, unlike the paths, because a blank may be part of a password.
        const QString digitada = (this->*ce::kCaixasSegredos[i])->text();
        // Only a password typed anew is written; an unchanged one keeps its stored form.
        if (digitada == senhasLidas_[i] && !(f.IsNull() && !digitada.isEmpty())) continue;
        // An emptied box becomes null and not a protected empty text, so that "no secret" stays
        // recognisable through IsNull.
        if (digitada.isEmpty()) f.Clear();
        else f.SetAsString(ProtectSecret(digitada));
    }
}

// Shows the stored paths, or blanks when there is no settings row, so the paths of another company
// do not stay in the boxes.
void TfCadEmpresa::caminhosParaCaixas()
{
    const bool temLinha = nfe_->Active() && !nfe_->IsEmpty();
    for (const ce::Caminho& c : ce::kCaminhos)
        (this->*c.caixa)->setText(temLinha ? nfe_->FieldByName(QString::fromLatin1(c.coluna)).AsString() : QString());
}

// Copies the path boxes into the settings row. It is called whenever a path box is left, after a
// file is picked and again on saving, and it returns quietly when nothing is being edited.
void TfCadEmpresa::caixasParaCaminhos()
{
    if (!EmEdicaoDataSet(nfe_)) return;
    for (const ce::Caminho& c : ce::kCaminhos) {
        TField& f = nfe_->FieldByName(QString::fromLatin1(c.coluna));
        const QString t = (this->*c.caixa)->text().trimmed();
        // The comparison keeps an unchanged column out of the row's changes, which matters because
        // the whole group is copied each time.
        if (f.AsString() != t) f.SetAsString(t);
    }
}

// Switches the two NF-e pages together. The company page and the certificate page are not touched
// here and keep their state.
void TfCadEmpresa::paginasNFe(bool on)
{
    PaginaExtra->setTabEnabled(pgDadosNFe, on);
    PaginaExtra->setTabEnabled(pgConfigVendas, on);
}

// Reads FORMA_EMITIR_NFE from the loaded general settings, where 0 means that the notes go through
// the integrator. ConfigGerais::Carrega has to run first, as FormShow does.
void TfCadEmpresa::integradorVisivel()
{
    // The integrator's keys serve only when the notes go through it. The certificate page
    // stays in both modes: the program's own integrator signs with the certificate kept there.
    const bool integrador = ConfigGerais::Inteiro(QStringLiteral("FORMA_EMITIR_NFE")) == 0;
    grpIntegrador->setVisible(integrador);
    grpVincoKeys->setVisible(integrador);
    PaginaExtra->setTabVisible(pgZuzu, true);
}

// Going back to the company page refreshes what depends on the way of issuing notes. Opening the
// certificate page while editing fills a blank regime with S, the same default that
// ac_incluirExecute and ac_alterarExecute set.
void TfCadEmpresa::PaginaExtraChange(int index)
{
    if (index == pgDados) {
        integradorVisivel();
    } else if (index == pgZuzu && EmEdicaoDataSet(DsPrinc())) {
        TField& regime = DsPrinc()->FieldByName(QStringLiteral("TIPO_REGIME"));
        if (regime.AsString().trimmed().isEmpty()) regime.SetAsString(QStringLiteral("S"));
    }
}

// ------------------------------------------------------------------ show, close

void TfCadEmpresa::FormShow()
{
    TfCadTabela::FormShow();
    try {
        // Closing and reopening reads the municipalities afresh, so rows added since the last
        // opening appear in the list. An error is shown and the form still opens.
        DMClient->cdsMunicipio->Close();
        DMClient->cdsMunicipio->Open();
    } catch (const EKorva& e) {
        TDMClientBase::MostraErroSQL(QStringLiteral("Municipio"), e.message());
    }
    // Has to come before integradorVisivel, which takes its answer from these settings.
    ConfigGerais::Carrega(DMClient->idEmpresa_DM);
    integradorVisivel();
    PaginaExtra->setCurrentIndex(pgDados);
    // Starts on the company in use instead of the first row of the list.
    if (DsPrinc()->Active()) DsPrinc()->Locate(QStringLiteral("ID"), DMClient->idEmpresa_DM);
    mostraLogo();
}

void TfCadEmpresa::FormClose()
{
    // Drops an unfinished settings edition before the base closes, since nfe_ lives on in the data
    // module after this form is gone.
    if (EmEdicaoDataSet(nfe_)) nfe_->Cancel();
    TfCadTabela::FormClose();
    TClientDataSet* ds = DMClient ? DMClient->cdsEmpresa : nullptr;
    if (!ds) return;
    try {
        // The company dataset is shared with the rest of the program. It is therefore left open
        // and positioned on the company in use, whatever row was being viewed here.
        if (!ds->Active()) ds->Open();
        ds->Locate(QStringLiteral("ID"), DMClient->idEmpresa_DM);
    } catch (const EKorva& e) {
        TDMClientBase::MostraErroSQL(QStringLiteral("Empresa"), e.message());
    }
}

// ------------------------------------------------------------------ actions

void TfCadEmpresa::ac_incluirExecute()
{
    // An edition left over from another company must end before nfe_ is selected again for the new
    // one.
    if (EmEdicaoDataSet(nfe_)) nfe_->Cancel();
    TfCadTabela::ac_incluirExecute();
    TClientDataSet& ds = *DsPrinc();
    // The base action has already given the new row its ID. It is kept because the settings row
    // needs the same number.
    idNova_ = ds.FieldByName(QStringLiteral("ID")).AsInteger();
    // With no previous trade name, edtNomeFantasiaExit lets the empty legal name follow the first
    // name typed.
    nomeFantasiaAnterior_.clear();
    ds.FieldByName(QStringLiteral("TIPO_REGIME")).SetAsString(QStringLiteral("S"));
    // The settings row of the new company, written with it.
    DMClient->Selecionar_Config_NFe(SqlFragment(QStringLiteral(" and ID = -1")));
    // The selection above serves to open the dataset without loading another company's settings.
    // The appended row stays in edition until GravaDependentes posts it.
    nfe_->Append();
    nfe_->FieldByName(QStringLiteral("ID")).SetValue(idNova_);
    nfe_->FieldByName(QStringLiteral("ID_EMPRESA")).SetValue(idNova_);
    // Called after the append, so the boxes show the blank new row and senhasLidas_ restarts from
    // empty texts.
    senhasParaCaixas();
    caminhosParaCaixas();
    paginasNFe(true);
    PaginaExtra->setCurrentIndex(pgDados);
    mostraLogo();
    edtNomeFantasia->setFocus();
}

void TfCadEmpresa::ac_alterarExecute()
{
    TfCadTabela::ac_alterarExecute();
    TClientDataSet& ds = *DsPrinc();
    // The base may leave without starting the edition. The settings row must not go into edition
    // in that case.
    if (!EmEdicaoDataSet(&ds)) return;
    // Zero marks an existing company, for which GravaDependentes writes no default rows.
    idNova_ = 0;
    // Starting point for edtNomeFantasiaExit, which uses it to tell whether the legal name merely
    // repeats the trade name.
    nomeFantasiaAnterior_ = ds.FieldByName(QStringLiteral("NOMEFANTASIA")).AsString();
    // The NF-e pages are those of the company being altered.
    carregaConfigNFe(ds.FieldByName(QStringLiteral("ID")).AsInteger(), true);
    paginasNFe(true);
    TField& regime = ds.FieldByName(QStringLiteral("TIPO_REGIME"));
    if (regime.AsString().trimmed().isEmpty()) regime.SetAsString(QStringLiteral("S"));
    PaginaExtra->setCurrentIndex(pgDados);
    edtNomeFantasia->setFocus();
}

void TfCadEmpresa::ac_cancelarExecute()
{
    TfCadTabela::ac_cancelarExecute();
    // Discards the settings changes along with those of the company, including a row appended for
    // a company that will not exist.
    if (nfe_->Active()) nfe_->CancelUpdates();
    idNova_ = 0;
    paginasNFe(false);
    mostraLogo();
}

// Keeps the legal name in step with the trade name. If both are "PADARIA A" and the trade name
// becomes "PADARIA B", the legal name changes too; a legal name "PADARIA A LTDA" stays as it is.
void TfCadEmpresa::edtNomeFantasiaExit()
{
    // Brings the typed text into the field first, since the comparison below reads the dataset.
    edtNomeFantasia->UpdateRecord();
    TClientDataSet& ds = *DsPrinc();
    const QString nome = ds.FieldByName(QStringLiteral("NOMEFANTASIA")).AsString();
    TField& razao = ds.FieldByName(QStringLiteral("RAZAOSOCIAL"));
    // A legal name of its own stays; one that only repeated the trade name follows it.
    if (razao.AsString().trimmed().isEmpty() || razao.AsString().trimmed() == nomeFantasiaAnterior_.trimmed())
        razao.SetAsString(nome);
    // Moves the reference forward, so a second change during the same edition is compared with the
    // name just given and not with the one first loaded.
    nomeFantasiaAnterior_ = nome;
}

// Derives the state from the chosen municipality and returns false when that state is refused.
// With no edition or no municipality there is nothing to derive, and the answer is true. The field
// is written before the check, so the box shows the value the message speaks of.
bool TfCadEmpresa::cbxMunicipioExit()
{
    TClientDataSet& ds = *DsPrinc();
    if (!EmEdicaoDataSet(&ds)) return true;
    const TField& mun = ds.FieldByName(QStringLiteral("ID_MUNICIPIO"));
    if (mun.IsNull()) return true;
    const QString uf = DMClient->cdsMunicipio->Lookup(QStringLiteral("ID"), {mun.AsInteger()}, QStringLiteral("UF")).toString().trimmed();
    ds.FieldByName(QStringLiteral("UF")).SetAsString(uf);
    if (!ValidarUF(uf)) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nO UF digitado é inválido."));
        edtUF->setFocus();
        return false;
    }
    return true;
}

bool TfCadEmpresa::edtCNPJExit()
{
    edtCNPJ->UpdateRecord();
    // Cleared before the checks so that a refused number is reported once. The focus returns to
    // the box, and leaving it again unchanged does not bring up the same message; ac_salvarExecute
    // validates the number again.
    edtCNPJ->setModified(false);
    TClientDataSet& ds = *DsPrinc();
    TField& f = ds.FieldByName(QStringLiteral("CNPJ"));
    // An empty number is accepted while the user moves between fields and refused on saving.
    // Counting digits keeps the dots and slashes of the mask from passing for content.
    if (cliente_comum::digitos(f.AsString()).isEmpty()) return true;
    bool ok = false;
    // ValidarCNPJ may throw as well as return false. Both count as an invalid number here, so the
    // user gets one message for either.
    try {
        ok = ValidarCNPJ(f.AsString());
    } catch (const EKorva&) {
        ok = false;
    }
    if (!ok) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nO CNPJ digitado é inválido."));
        edtCNPJ->setFocus();
        return false;
    }
    const int id = ds.FieldByName(QStringLiteral("ID")).AsInteger();
    // Looks for another company with the same number. The row's own ID is excluded, otherwise a
    // company being altered would find itself. A hit is refused by returning to the box.
    if (DMClient->LocalizaDocPessoaDinamico(QStringLiteral("EMPRESA"), QStringLiteral("ID,NOMEFANTASIA"), QStringLiteral("CNPJ"), f.AsString(), id,
                                            SqlFragment(QStringLiteral(" and ID <> ?"), {id}))) {
        edtCNPJ->setFocus();
        return false;
    }
    return true;
}

// ------------------------------------------------------------------ logo and files

bool TfCadEmpresa::podeEditarLogo()
{
    // Both conditions are needed: the dataset must accept a field change and the form must be in a
    // state where it can be saved.
    if (ac_salvar->isEnabled() && EmEdicaoDataSet(DsPrinc())) return true;
    BringApplicationToFront();
    ShowMessage(ce::kEdicaoLogo);
    return false;
}

void TfCadEmpresa::btnInserirLogoClick()
{
    if (!podeEditarLogo()) return;
    const QString arquivo = Dialogs().OpenFileName(QStringLiteral("Logo da Empresa"), QString(),
                                                   QStringLiteral("JPEG Image File (*.jpg)|*.jpg|JPEG Image File (*.jpeg)|*.jpeg"));
    if (arquivo.isEmpty()) return;
    QFile f(arquivo);
    if (!f.open(QIODevice::ReadOnly)) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nNão foi possível ler o arquivo ") + arquivo);
        return;
    }
    // The size is tested before reading, so a huge file is not loaded just to be refused. A file
    // of exactly kLogoLimite bytes is refused too.
    if (f.size() >= kLogoLimite) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção... \nTamanho da imagem excedeu 100Kb"));
        return;
    }
    const QByteArray bytes = f.readAll();
    TClientDataSet& ds = *DsPrinc();
    // Kilobytes of 1000 bytes, rounded to two places.
    const qint64 centesimos = (qint64(bytes.size()) + 5) / 10;
    // Worked through for 45678 bytes: (45678 + 5) / 10 gives 4568 hundredths, stored as 45.68.
    // Multiplying by Money::Scale / 100 turns hundredths into Money's raw unit, all in integers,
    // so no binary fraction enters the stored value.
    ds.FieldByName(QStringLiteral("LOGO_SIZE")).SetAsMoney(Money::fromRaw(centesimos * (Money::Scale / 100)));
    // The file's bytes are stored unchanged; scaling happens only for display in mostraLogo.
    ds.FieldByName(QStringLiteral("LOGO")).SetValue(bytes);
    mostraLogo();
}

void TfCadEmpresa::btnExcluirLogoClick()
{
    if (!podeEditarLogo()) return;
    TClientDataSet& ds = *DsPrinc();
    // Picture and size are changed together, so the label cannot go on showing the size of a
    // picture that was removed.
    ds.FieldByName(QStringLiteral("LOGO")).Clear();
    ds.FieldByName(QStringLiteral("LOGO_SIZE")).SetAsMoney(Money());
    mostraLogo();
}

// Redraws picture and size from the current row. Both start empty, so a closed or empty dataset, a
// null column or bytes that are no readable image all end in a blank label and not in the previous
// company's logo.
void TfCadEmpresa::mostraLogo()
{
    if (!imgLogo) return;
    TClientDataSet* ds = DsPrinc();
    QPixmap p;
    QString tamanho;
    if (ds && ds->Active() && !ds->IsEmpty()) {
        // FindField is used with a null test, so a dataset without the column shows no logo.
        if (TField* f = ds->FindField(QStringLiteral("LOGO")); f && !f->IsNull()) p.loadFromData(f->AsBytes());
        if (TField* t = ds->FindField(QStringLiteral("LOGO_SIZE")); t && !t->IsNull())
            tamanho = t->AsMoney().toSqlText(2) + QStringLiteral(" Kb");
    }
    // Scales to fit the frame and keeps the proportions: a picture of 1000 by 500 becomes 200 by
    // 100 in the 200 by 150 label.
    imgLogo->setPixmap(p.isNull() ? QPixmap() : p.scaled(imgLogo->size(), Qt::KeepAspectRatio, Qt::SmoothTransformation));
    lblTamanhoLogo->setText(tamanho);
}

void TfCadEmpresa::btnCertificadoClick()
{
    const QString arquivo = Dialogs().OpenFileName(QStringLiteral("Certificado Digital"), QString(), QStringLiteral("Certificado|*.pfx"));
    if (arquivo.isEmpty()) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Nenhum arquivo digital foi selecionado."));
        return;
    }
    edtCaminhoCertificado->setText(arquivo);
    // Needed because setText does not emit editingFinished, so the connected copy would not run
    // for a path chosen in the dialog.
    caixasParaCaminhos();
}

void TfCadEmpresa::btnLogomarcaClick()
{
    const QString arquivo = Dialogs().OpenFileName(QStringLiteral("Logomarca"), QString(), QString());
    if (arquivo.isEmpty()) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Nenhum arquivo foi selecionado."));
        return;
    }
    edtCaminhoLogomarca->setText(arquivo);
    // Copied explicitly for the same reason as the certificate path.
    caixasParaCaminhos();
}

// ------------------------------------------------------------------ save

void TfCadEmpresa::criaPastasXML()
{
    // Taken from the box and trimmed in the same way as caixasParaCaminhos stores it. Without a
    // base folder nothing is made; otherwise the subfolders would end up under the working
    // directory.
    const QString base = edtCaminhoXML->text().trimmed();
    if (base.isEmpty()) return;
    // mkpath also makes missing parent folders and accepts ones that exist, so repeating this at
    // each save is harmless.
    for (const QString& p : PastasXML()) QDir().mkpath(QDir(base).filePath(p));
}

// Works in a fixed order: pending edits, checks, derived fields, settings boxes, folders, the base
// save with its dependent rows, and last the steps that need the company stored. The checks come
// before the first change of a derived field, so a refusal leaves dates and CRT untouched.
void TfCadEmpresa::ac_salvarExecute()
{
    GravaPendentes();
    TClientDataSet& ds = *DsPrinc();
    if (!EmEdicaoDataSet(&ds)) return;
    auto f = [&ds](const char* n) -> TField& { return ds.FieldByName(QString::fromLatin1(n)); };
    // Turns to the company page first, because a box on a hidden page cannot take the focus. None
    // of the calls below is followed by a return: the refusal has to leave by exception to stop
    // the save.
    auto paraDados = [this](const QString& m, QWidget* foco) {
        PaginaExtra->setCurrentIndex(pgDados);
        Recusa(m, foco);
    };
    if (cliente_comum::digitos(f("CNPJ").AsString()).isEmpty()) paraDados(QStringLiteral("Atenção...\nÉ necessário informar o CNPJ."), edtCNPJ);
    // The number every fiscal document of the company carries: one typed and saved without
    // leaving the field is checked here too.
    {
        bool valido = false;
        try {
            valido = ValidarCNPJ(f("CNPJ").AsString());
        } catch (const EKorva&) {
            valido = false;
        }
        if (!valido) paraDados(QStringLiteral("Atenção...\nO CNPJ digitado é inválido."), edtCNPJ);
    }
    if (cliente_comum::digitos(f("CEP").AsString()).isEmpty()) paraDados(QStringLiteral("Atenção...\nÉ necessário informar o CEP."), edtCEP);
    if (f("NOMEFANTASIA").AsString().trimmed().isEmpty())
        paraDados(QStringLiteral("Atenção...\nÉ necessário informar o Nome Fantasia."), edtNomeFantasia);
    if (f("RAZAOSOCIAL").AsString().trimmed().isEmpty())
        paraDados(QStringLiteral("Atenção...\nÉ necessário informar o Razão Social."), edtRazaoSocial);
    // Null and 0 both count as "no municipality chosen".
    if (f("ID_MUNICIPIO").IsNull() || f("ID_MUNICIPIO").AsInteger() == 0)
        paraDados(QStringLiteral("Atenção...\nÉ necessário informar o Municipio."), cbxMunicipio);
    const QString regime = f("TIPO_REGIME").AsString().trimmed();
    if (regime.isEmpty()) {
        // The regime list is on the sales settings page, so this refusal turns there instead of
        // using paraDados.
        PaginaExtra->setCurrentIndex(pgConfigVendas);
        Recusa(QStringLiteral("Atenção...\nÉ necessário informar o Tipo de Regime da Empresa."), cbxTipoRegime);
    }
    // Two tests are needed. A new row is in dsInsert at first, but once posted and not yet applied
    // it may be in edition again, and then only usInserted still tells that the company is new.
    const bool nova = ds.State() == TDataSetState::dsInsert || ds.UpdateStatus() == TUpdateStatus::usInserted;
    // Read once, so that the change date and a registration date set in the same save cannot fall
    // on different days around midnight.
    const QDateTime agora = Clock::Now();
    f("DATA_ALT").SetValue(agora);
    // The registration date is the day the company was registered, not of its last change.
    if (nova || f("DTCADASTRO").IsNull()) f("DTCADASTRO").SetValue(agora.date());
    // Derives the numeric code from the regime letter: P gives 2, R gives 3, and S or anything
    // else gives 1.
    f("CRT").SetAsString(regime == QLatin1String("P") ? QStringLiteral("2") : regime == QLatin1String("R") ? QStringLiteral("3")
                                                                                                              : QStringLiteral("1"));
    const int id = f("ID").AsInteger();
    cliente_comum::TEspera espera;
    EsperarProcessando(100);
    // Flushes the controls bound to nfe_. The plain boxes of paths and secrets are not reached by
    // this and are copied separately just below.
    UpdateRecordOf(this, nfe_);
    if (EmEdicaoDataSet(nfe_)) {
        caixasParaCaminhos();
        caixasParaSenhas();
    }
    criaPastasXML();
    // Set again from the row's real state, so the base save, through GravaDependentes, writes the
    // default rows for a new company and for no other.
    idNova_ = nova ? id : 0;
    // The company row, its settings row and, for a new company, its default rows: one transaction.
    TfCadTabela::ac_salvarExecute();
    idNova_ = 0;
    paginasNFe(false);
    // The issuer keeps its own configuration of the company in use, so it is set up again when
    // that company was the one saved.
    if (id == DMClient->idEmpresa_DM) TConfiguracao_NFe_NFCe::GetInstance()->Configura_Emissor_Empresa(id);
    if (nova) {
        // With VER_CLIENTE_EMPRESA at "N" the sellers and clients are copied for the new company,
        // which can take a while, hence the notice. With another value just the standard client is
        // copied. Either copy runs after the base save has returned, outside its transaction.
        if (ConfigGerais::Texto(QStringLiteral("VER_CLIENTE_EMPRESA")).trimmed() == QLatin1String("N")) {
            TfVelarim_Informar aguarde(this);
            aguarde.lblInformacao->setText(QStringLiteral("Aguarde... Clonando clientes para nova empresa!"));
            aguarde.show();
            EsperarProcessando(100);
            DMClient->ClonarTODOSVendedoresEmpresa(DMClient->idEmpresa_DM);
            DMClient->ClonarTODOSClientesEmpresa(DMClient->idEmpresa_DM);
        } else {
            DMClient->ClonarCLientePadraoEmpresa(0, id);
        }
    }
    // Returns to the saved company, as the steps above may have left the dataset on another row.
    if (DsPrinc()->Active()) DsPrinc()->Locate(QStringLiteral("ID"), id);
    mostraLogo();
}

// Writes what belongs to the company within the base's transaction: first the settings row, then
// the defaults of a new company. Returning false gives up the save, and DesfazDependentes then
// restores what was typed.
bool TfCadEmpresa::GravaDependentes()
{
    // A row no longer in edition may still hold changes that were posted and not applied, so the
    // change count is tested as well.
    if (nfe_->Active() && (EmEdicaoDataSet(nfe_) || nfe_->ChangeCount() > 0)) {
        nfe_->CheckBrowseMode();
        // The log is copied after the post and before ApplyUpdates, which empties it on success.
        // Without the copy, a later failure in the same transaction would undo the database row
        // and leave no trace here that it still has to be written.
        nfeAntes_ = nfe_->SaveChangeLog();
        nfeGuardado_ = true;
        // Zero is the number of errors tolerated, so one refused row is enough to stop the save.
        if (nfe_->ApplyUpdates(0) != 0) return false;
    }
    if (idNova_ > 0 && !gravaPadroesNovaEmpresa(idNova_)) return false;
    return true;
}

void TfCadEmpresa::DesfazDependentes()
{
    // The settings row goes back to what was typed, ready for the next save.
    if (nfeGuardado_) nfe_->RestoreChangeLog(nfeAntes_);
    // Cleared so that a later undo cannot bring back this same log a second time.
    nfeGuardado_ = false;
    // Back in edition, because caixasParaCaminhos and caixasParaSenhas ignore a row that is not
    // being edited and the next save would miss corrections made in the boxes.
    if (nfe_->Active() && !nfe_->IsEmpty() && !EmEdicaoDataSet(nfe_)) nfe_->Edit();
}

// Once the rows are stored the saved log is obsolete. Dropping the flag keeps a later failed save
// from restoring it over newer data.
void TfCadEmpresa::DependentesGravados() { nfeGuardado_ = false; }

// Gives a new company its general settings and its placeholder rows on the server connection,
// within the transaction of the save. Each insert is preceded by a test for the row, so rows that
// already exist are left alone. An error is shown here and reported as false.
bool TfCadEmpresa::gravaPadroesNovaEmpresa(int nova)
{
    QSqlDatabase db = DMServer->Conexao();
    const int atual = DMClient->idEmpresa_DM;
    try {
        // The general settings of the current company, column by column.
        if (!ce::existe(db, QStringLiteral("select 1 from CONFIGURACOES_GERAIS where ID_EMPRESA = ?"), {nova})) {
            const QSet<QString> tem = ce::colunasDe(db, QStringLiteral("CONFIGURACOES_GERAIS"));
            // The two lists grow together, one entry per column: position n of valores supplies
            // position n of colunas. A column skipped in one has to be skipped in the other.
            QStringList colunas, valores;
            QVariantList params;
            for (const char* c : ce::kColunasConfig) {
                const QString col = QString::fromLatin1(c);
                // A column this database does not have is left out of both lists; naming it would
                // make the whole insert fail.
                if (!tem.contains(col)) continue;
                colunas << col;
                // These three belong to the new row itself and are bound as values: the present
                // moment, today's date and the new company's ID. The others are selected by name
                // from the current company's row.
                if (col == QLatin1String("DATA_ALT") || col == QLatin1String("TSTLOG") || col == QLatin1String("ID_EMPRESA")) {
                    valores << QStringLiteral("?");
                    params << (col == QLatin1String("DATA_ALT") ? QVariant(Clock::Now())
                               : col == QLatin1String("TSTLOG") ? QVariant(Clock::Today())
                                                                : QVariant(nova));
                } else if (ce::kDecimaisConfig.contains(col)) {
                    valores << QStringLiteral("round(%1, 2)").arg(col);
                } else {
                    valores << col;
                }
            }
            // Added last because the question mark of the where clause comes after those of the
            // select list, and values are bound by position.
            params << atual;
            // With several settings rows for the current company, the one with the lowest ID is
            // copied. If it has none, the select yields no row and the insert adds nothing,
            // without an error.
            ce::executa(db,
                    QStringLiteral("insert into CONFIGURACOES_GERAIS (%1) select first 1 %2 from CONFIGURACOES_GERAIS where ID_EMPRESA = ? order by ID")
                        .arg(colunas.join(QStringLiteral(", ")), valores.join(QStringLiteral(", "))),
                    params);
        }
        // The placeholders of the company; one already there stays as it is.
        const QDate d2000(2000, 1, 1);
        if (!ce::existe(db, QStringLiteral("select 1 from CAIXA where ID = 0 and ID_EMPRESA = ?"), {nova}))
            ce::executa(db,
                    QStringLiteral("insert into CAIXA (ID, ID_EMPRESA, ID_USUARIO, DATA, HORA_ABERTURA, HORA_FECHAMENTO, TIPO_CAIXA, MOEDA, "
                                   "DINHEIRO, CHEQUE_AVISTA, SALDO_INICIAL, SALDO_FINAL, CREDITO_MOVIMENTO, DEBITO_MOVIMENTO, "
                                   "FATURAMENTO_DINHEIRO, DIFERENCA, FECHADO) values (0, ?, 1, ?, null, null, 'T', 0, 0, 0, 0, 0, 0, 0, 0, 0, 'S')"),
                    {nova, d2000});
        // Comes after the CAIXA row because this movement refers to it through ID_CAIXA 0.
        if (!ce::existe(db, QStringLiteral("select 1 from CAIXA_MOVIMENTO where ID = 0 and ID_EMPRESA = ?"), {nova}))
            ce::executa(db,
                    QStringLiteral("insert into CAIXA_MOVIMENTO (ID, ID_EMPRESA, ID_CAIXA, ID_PLANO_CONTA, DESCRICAO, DATA_HORA, "
                                   "NUM_DOCUMENTO, VALOR_CREDITO, VALOR_DEBITO, TIPO) values (0, ?, 0, 0, ?, null, null, null, null, null)"),
                    {nova, QStringLiteral("Não Movimenta Caixa")});
        // Cheque 0 stands for "no cheque" data with fixed references: bank 1, user 1, client 0 and
        // seller 0. Its three dates all take the same fixed day.
        if (!ce::existe(db, QStringLiteral("select 1 from CHEQUE_EXTERNO where ID = 0 and ID_EMPRESA = ?"), {nova}))
            ce::executa(db,
                    QStringLiteral("insert into CHEQUE_EXTERNO (ID, ID_EMPRESA, ID_BANCO, ID_CLIENTE, ID_USUARIO, ID_VENDEDOR, NUM_CHEQUE, "
                                   "EMISSAO, VENCIMENTO, DTCADASTRO, PF_PJ, CH_ANTECIPADO, CH_DEPOSITADO) "
                                   "values (0, ?, 1, 0, 1, 0, 0, ?, ?, ?, 'J', 'N', 'N')"),
                    {nova, d2000, d2000, d2000});
    } catch (const EKorva& e) {
        // Returning false after the message makes GravaDependentes fail too, so the company is not
        // stored without its default rows.
        TDMClientBase::MostraErroSQL(QStringLiteral("Registros padrão da nova Empresa"), e.message());
        return false;
    }
    return true;
}

// The four pages are the register side of this form.
void TfCadEmpresa::pagCadastroShow()
{
    TfCadTabela::pagCadastroShow();
    // Set after the base's own handling, so that the pages end up visible whatever the base did
    // with its extra tabs.
    PaginaExtra->setVisible(true);
}

void TfCadEmpresa::ac_visualizarExecute()
{
    TfCadTabela::ac_visualizarExecute();
    PaginaExtra->setVisible(true);
    // The base may stay on the query page, for instance with nothing to view. Page and logo are
    // set only when the register page was really reached.
    if (NaPaginaCadastro()) {
        PaginaExtra->setCurrentIndex(pgDados);
        mostraLogo();
    }
}

// ------------------------------------------------------------------ print

void TfCadEmpresa::ac_imprimirExecute()
{
    // The lambda gives the report its selection: it receives an ID and loads that company into the
    // report's data.
    ImprimeRel(QStringLiteral("TfRelEmpresa"), [](int id) { return RelClient().SelecionaEmpresaID(id); });
}
