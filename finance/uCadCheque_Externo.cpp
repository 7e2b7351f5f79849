/*
 * Runs the form for cheques received from clients: searching, entering, changing, deleting and
 * printing them, and recording that a cheque was passed on or returned. The cheque is the current
 * row of cdsCheque_Externo; the pass-on, return and payment rows are read by its ID when their tab
 * is refreshed. Changes to those rows go through ChequesRecebidos or a dialog, and the tab is then
 * read again. carregando_ silences the signal handlers while the code itself moves rows or tabs,
 * bInserindo marks a new cheque, and repasseEditando_ marks an open pass-on entry.
 */
#include "finance/uCadCheque_Externo.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/SqlParametros.h"
#include "data/finance/ChequesComum.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "finance/ChequesRecebidos.h"
#include "finance/ControlesFinanca.h"
#include "finance/uLancamentosChequeDevolvidoBaixa.h"
#include "finance/uLancamentosChequeDevolvidoCad.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DataSetTableModel.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"
#include "formparts/CadastroControles.h"
#include "data/registrations/ConsultasCadastro.h"
#include "formparts/uConsultaBancos.h"
#include "formparts/uConsultaCliente.h"
#include "formparts/TRadioGroup.h"
#include "formparts/Relatorios.h"
#include "formparts/RelatoriosFinanceiros.h"
#include "shell/base/DBControls.h"
#include "shell/base/FormBaseHooks.h"
#include "shell/uSenhaMaster.h"
#include "shell/util/uFuncoes.h"

namespace ucadchequeexterno {

// The client and salesperson lists live in DMClient under these names. The constructor looks a
// name up before adding it, so opening the form again reuses the dataset already there.
const QString kListaClientes = QStringLiteral("cdsChqCadClientes");
const QString kListaVendedores = QStringLiteral("cdsChqCadVendedores");

// Company used in the form's queries and in new cheques; it is 0 when there is no data module.
int EmpresaCheque() { return DMClient ? DMClient->idEmpresa_DM : 0; }

// Abort() throws, so the checks that call this are written without a return and the code after
// them can rely on the condition. foco may be null, as when either of two fields could be the
// missing one.
[[noreturn]] void RecusaCheque(const QString& mensagem, QWidget* foco)
{
    BringApplicationToFront();
    ShowMessage(mensagem);
    if (foco) foco->setFocus();
    Abort();
}

// Unlike RecusaCheque this comes back to the caller, which must return by itself if it is to stop.
void AvisoCheque(const QString& mensagem)
{
    BringApplicationToFront();
    ShowMessage(mensagem);
}

// A document field is filled when it holds more than its empty mask.
bool PreenchidoCheque(const QString& s)
{
    // A CPF field that holds only the dots and the dash of its mask has text but no digit, so it
    // counts as empty; a single digit is enough to count as filled and to be validated.
    for (QChar c : s)
        if (c.isDigit()) return true;
    return false;
}

// An exception from the validator counts as an invalid document, so the user gets the usual
// refusal instead of an error from inside the check.
bool DocumentoValidoCheque(const QString& s, bool cnpj)
{
    try {
        return cnpj ? ValidarCNPJ(s) : ValidarCPF(s);
    } catch (const std::exception&) {
        return false;
    }
}

// A field the dataset does not have gives an empty text rather than an exception. Comparisons with
// "S" or "J" are then false, and callers that turn the text into a number get 0.
QString TextoCheque(TClientDataSet* ds, const char* campo)
{
    TField* f = ds->FindField(QString::fromLatin1(campo));
    return f ? f->AsString().trimmed() : QString();
}

// The search fields of the list and their columns.
struct CampoPesquisaChequeExterno {
    const char* rotulo;
    const char* coluna;
    // True for a numeric column: CondicaoPesquisa casts it to text, so that part of a number can
    // be searched, while the other columns are compared in upper case.
    bool numero;
};
// FormShow fills cbxCampos from this table and CondicaoPesquisa uses the combo's index to get back
// to the entry. The order here is therefore the order on the screen, and a new search field needs
// only a line in this table.
const CampoPesquisaChequeExterno kCamposChequeExterno[] = {
    {"CPF", "CPF", false},           {"CNPJ", "CNPJ", false},
    {"Nº do Cheque", "NUM_CHEQUE", true}, {"Correntista", "CORRENTISTA", false},
    {"Avalista/Terceiro", "AVALISTA_TERCEIRO", false}, {"Nº da Conta", "NUM_CONTA", false},
};

QString DinheiroCheque(Money m) { return FormatCurr(QStringLiteral("#,##0.00"), m); }

// The callers put "Nenhum" first, so index 0 means no filter; CondicaoPesquisa tests the indexes 1
// and 2 only.
QComboBox* FiltroCheque(QWidget* pai, const char* nome, const QStringList& itens)
{
    auto* c = new QComboBox(pai);
    c->setObjectName(QString::fromLatin1(nome));
    c->addItems(itens);
    return c;
}

}  // namespace ucadchequeexterno

using namespace ucadchequeexterno;

// Builds all the pages in code. The dataset is opened before any control is bound to it, and the
// signals are connected last, so that filling the controls here does not start a handler.
TfCadCheque_Externo::TfCadCheque_Externo(QWidget* parent) : TfFormBase(parent)
{
    setObjectName(QStringLiteral("fCadCheque_Externo"));
    setWindowTitle(QStringLiteral("Cheque Cliente"));
    // Checked before anything else is touched, because the rest of the constructor uses both
    // modules without testing them.
    if (!DMClient || !DMClient2) throw EKorva(QStringLiteral("Módulo de dados não criado"));
    TClientDataSet* ds = DMClient->cdsCheque_Externo;
    // The condition asks for the key -1 in company -1: the query is there to open the dataset with
    // its fields and not to list cheques. rotulos and the bound controls need those fields; the
    // rows come later from bbLocalizarClick.
    DMClient->SelecionarChequeExterno(SqlFragment(QStringLiteral(" and id= -1 and id_empresa = -1")), SqlFragment());
    bNaoAbrirDsPrincipal = true;
    SetDsPrinc(ds);
    rotulos();
    GridColunas({QStringLiteral("ID"), QStringLiteral("NUM_CHEQUE"), QStringLiteral("EMISSAO"), QStringLiteral("VENCIMENTO"),
                 QStringLiteral("xValor"), QStringLiteral("CPF"), QStringLiteral("CNPJ"), QStringLiteral("CORRENTISTA"),
                 QStringLiteral("xCH_Repassado"), QStringLiteral("xCH_Devolvido"), QStringLiteral("AVALISTA_TERCEIRO")});

    // A cheque is deleted with its pass-on and return rows, in the deletion's transaction.
    antesExcluir_ = ds->BeforeDelete;
    // The dataset belongs to the data module and outlives the form, while this handler captures
    // the form. The previous handler is kept in antesExcluir_, runs first here and is put back by
    // the destructor; without that a later deletion would call into a destroyed form.
    ds->BeforeDelete = [this](TClientDataSet& d) {
        if (antesExcluir_) antesExcluir_(d);
        TField* id = d.FindField(QStringLiteral("ID"));
        // A row without an ID cannot have detail rows under it, so there is nothing more to check
        // or delete.
        if (!id || id->IsNull()) return;
        // Looked at again in the deletion's transaction: a deposit, an anticipation or a payment
        // of the returned cheque made at another station while the question was up.
        const QString motivo = ChequesRecebidos::MotivoRecusaExclusao(id->AsInteger());
        if (!motivo.isEmpty()) {
            AvisoCheque(motivo);
            Abort();
        }
        // If the detail rows cannot be deleted, Abort() stops the deletion of the cheque too, so
        // that no cheque disappears while its pass-on or return rows stay behind.
        if (!ChequesRecebidos::ExcluiDetalhes(id->AsInteger())) Abort();
    };

    // ---- query page: the search modes and the filters above the base's field search
    auto* con = qobject_cast<QVBoxLayout*>(pagConsulta->layout());
    auto* busca = new QHBoxLayout;
    rgTipoPesquisa = new TRadioGroup(QStringLiteral(" Tipo de Pesquisa : "), pagConsulta);
    rgTipoPesquisa->setObjectName(QStringLiteral("rgTipoPesquisa"));
    rgTipoPesquisa->SetItems({QStringLiteral("Período"), QStringLiteral("Campos")});
    // The form starts in the search by field. pnlPeriodo is hidden further down to match, because
    // the Click handler that swaps the two groups of controls only runs on a later choice.
    rgTipoPesquisa->SetItemIndex(1);
    busca->addWidget(rgTipoPesquisa);
    pnlPeriodo = new QWidget(pagConsulta);
    pnlPeriodo->setObjectName(QStringLiteral("pnlPeriodo"));
    auto* per = new QHBoxLayout(pnlPeriodo);
    per->setContentsMargins(0, 0, 0, 0);
    dtInicio = controles_financa::CampoData(pnlPeriodo, "dtInicio");
    dtFim = controles_financa::CampoData(pnlPeriodo, "dtFim");
    rgCampoPesquisa = new TRadioGroup(QStringLiteral(" Campo de Pesquisa : "), pnlPeriodo);
    rgCampoPesquisa->setObjectName(QStringLiteral("rgCampoPesquisa"));
    rgCampoPesquisa->SetItems({QStringLiteral("Emissão"), QStringLiteral("Vencimento")});
    rgCampoPesquisa->SetItemIndex(1);
    per->addWidget(new QLabel(QStringLiteral("Período :"), pnlPeriodo));
    per->addWidget(dtInicio);
    per->addWidget(new QLabel(QStringLiteral("à"), pnlPeriodo));
    per->addWidget(dtFim);
    per->addWidget(rgCampoPesquisa);
    busca->addWidget(pnlPeriodo);
    busca->addWidget(new QLabel(QStringLiteral("Filtro Pessoa :"), pagConsulta));
    cboFiltroPessoa = FiltroCheque(pagConsulta, "cboFiltroPessoa", {QStringLiteral("Nenhum"), QStringLiteral("Fisica"), QStringLiteral("Juridica")});
    busca->addWidget(cboFiltroPessoa);
    busca->addWidget(new QLabel(QStringLiteral("Filtro Repassado:"), pagConsulta));
    cboFiltroRepassado = FiltroCheque(pagConsulta, "cboFiltroRepassado", {QStringLiteral("Nenhum"), QStringLiteral("Sim"), QStringLiteral("Não")});
    busca->addWidget(cboFiltroRepassado);
    busca->addWidget(new QLabel(QStringLiteral("Filtro Devolvido:"), pagConsulta));
    cboFiltroDevolvido = FiltroCheque(pagConsulta, "cboFiltroDevolvido", {QStringLiteral("Nenhum"), QStringLiteral("Sim"), QStringLiteral("Não")});
    busca->addWidget(cboFiltroDevolvido);
    busca->addStretch();
    if (con) con->insertLayout(0, busca);
    pnlPeriodo->setVisible(false);
    // The order of these three entries is fixed by CondicaoPesquisa: index 0 compares for
    // equality, 1 looks for the text anywhere and 2 at the beginning. The base's own entries are
    // cleared first so that the indexes agree.
    cboxTipoConsulta->clear();
    cboxTipoConsulta->addItems({QStringLiteral("igual"), QStringLiteral("que contenha a(s) palavra(s)"),
                                QStringLiteral("que inicie com a(s) palavra(s)")});
    cboxTipoConsulta->setCurrentIndex(1);
    // Only the visibility changes. The dates and the typed text keep their values, and
    // CondicaoPesquisa reads just the group that belongs to the chosen mode.
    connect(rgTipoPesquisa, &TRadioGroup::Click, this, [this] {
        const bool periodo = rgTipoPesquisa->ItemIndex() == 0;
        pnlPeriodo->setVisible(periodo);
        for (QWidget* w : {static_cast<QWidget*>(cbxCampos), static_cast<QWidget*>(cboxTipoConsulta),
                           static_cast<QWidget*>(edtPesquisa)})
            w->setVisible(!periodo);
    });

    // ---- register page: three tabs
    tsCadastro = new QWidget(PaginaExtra);
    tsCadastro->setObjectName(QStringLiteral("tsCadastro"));
    tsRepasse = new QWidget(PaginaExtra);
    tsRepasse->setObjectName(QStringLiteral("tsRepasse"));
    tsDevolvido = new QWidget(PaginaExtra);
    tsDevolvido->setObjectName(QStringLiteral("tsDevolvido"));
    PaginaExtra->insertTab(0, tsCadastro, QStringLiteral("Cadastro"));
    PaginaExtra->insertTab(1, tsRepasse, QStringLiteral("Repasse do Cheque"));
    PaginaExtra->insertTab(2, tsDevolvido, QStringLiteral("Cheque Devolvido"));
    // The two tabs that come from the base class are hidden, not removed, so the base's pointers
    // to them stay valid.
    PaginaExtra->setTabVisible(PaginaExtra->indexOf(tshCadastroExtra), false);
    PaginaExtra->setTabVisible(PaginaExtra->indexOf(tshHistorio), false);
    PaginaExtra->setCurrentWidget(tsCadastro);
    PaginaExtra->setVisible(true);

    auto* cad = new QVBoxLayout(tsCadastro);
    cad->setContentsMargins(2, 2, 2, 2);
    // The base class created this group box; it is moved into the first tab, and the fields below
    // are then added to its layout.
    GroupBox1->setParent(tsCadastro);
    GroupBox1->setTitle(QStringLiteral("  Dados do Cheque  "));
    cad->addWidget(GroupBox1);
    auto* grade = new QGridLayout;
    grade->setVerticalSpacing(3);
    int posicao = 0;
    // Places label and field pairs three to a row, each pair taking two columns. The eighth pair
    // has posicao 7, which gives row 7 / 3 = 2 and column (7 % 3) * 2 = 2, with the field in
    // column 3. A pair made of several controls comes as a layout in linha and then campo may be
    // null.
    auto poe = [&](const QString& rotulo, QWidget* campo, QLayout* linha = nullptr) {
        const int l = posicao / 3, c = (posicao % 3) * 2;
        grade->addWidget(new QLabel(rotulo, GroupBox1), l, c);
        if (linha) grade->addLayout(linha, l, c + 1);
        else grade->addWidget(campo, l, c + 1);
        ++posicao;
    };
    // Creates a field bound to the cheque and places it at once, so the order of the calls is the
    // order on the screen. A read-only field also refuses the focus, which keeps the Tab key
    // moving between the fields that can be typed in.
    auto campo = [&](const char* nome, const QString& rotulo, bool maiusculas = false, bool leitura = false) {
        auto* e = new TDBEdit(ds, QString::fromLatin1(nome), GroupBox1);
        if (maiusculas) Maiusculas(e);
        if (leitura) {
            e->setReadOnly(true);
            e->setFocusPolicy(Qt::NoFocus);
        }
        poe(rotulo, e);
        return e;
    };
    campo("ID", QStringLiteral("ID"), false, true);
    campo("DATA_ALT", QStringLiteral("Dt.Alteração"), false, true);
    campo("DTCADASTRO", QStringLiteral("Dt.Cadastro"), false, true);
    rgPF_PJ = new TRadioGroup(QStringLiteral(" Pessoa : "), GroupBox1);
    rgPF_PJ->setObjectName(QStringLiteral("rgPF_PJ"));
    rgPF_PJ->SetItems({QStringLiteral("Pessoa Fisica"), QStringLiteral("Pessoa Juridica")});
    rgPF_PJ->SetItemIndex(0);
    auto* linhaPessoa = new QHBoxLayout;
    linhaPessoa->addWidget(rgPF_PJ);
    linhaPessoa->addStretch();
    GroupBox1Layout->addRow(linhaPessoa);
    auto* linhaBanco = new QHBoxLayout;
    // The bank list is a dataset shared through consultas_cadastro, not one of this form's own.
    // carregaListas fills it with this form's query, and FormClose closes and reopens it.
    cboBanco = new TDBComboLookup(ds, QStringLiteral("ID_BANCO"), consultas_cadastro::cdsBanco(), QStringLiteral("ID"), QStringLiteral("NOME"),
                                  GroupBox1);
    cboBanco->setObjectName(QStringLiteral("cboBanco"));
    // The code box is not bound to the cheque, which stores the bank's ID. Its text is kept in
    // step by hand wherever the bank or the row changes, and it is turned into an ID by
    // edtCodigoBancoEnter.
    edtCodigoBanco = new QLineEdit(GroupBox1);
    edtCodigoBanco->setObjectName(QStringLiteral("edtCodigoBanco"));
    edtCodigoBanco->setMaximumWidth(55);
    edtCodigoBanco->setToolTip(QStringLiteral("Código Banco"));
    sbConsultaBanco = new QToolButton(GroupBox1);
    sbConsultaBanco->setObjectName(QStringLiteral("sbConsultaBanco"));
    sbConsultaBanco->setText(QStringLiteral("..."));
    linhaBanco->addWidget(edtCodigoBanco);
    linhaBanco->addWidget(cboBanco, 1);
    linhaBanco->addWidget(sbConsultaBanco);
    poe(QStringLiteral("Banco"), nullptr, linhaBanco);
    auto* linhaCliente = new QHBoxLayout;
    TClientDataSet* clientes = DMClient->DataSet(kListaClientes);
    if (!clientes) clientes = DMClient->AddDataSet(kListaClientes);
    cboCliente = new TDBComboLookup(ds, QStringLiteral("ID_CLIENTE"), clientes, QStringLiteral("ID"), QStringLiteral("NOME"), GroupBox1);
    cboCliente->setObjectName(QStringLiteral("cboCliente"));
    // This box shows the client's ID itself, so unlike the bank's code it needs no lookup to be
    // filled from the row.
    edtCodigoCliente = new QLineEdit(GroupBox1);
    edtCodigoCliente->setObjectName(QStringLiteral("edtCodigoCliente"));
    edtCodigoCliente->setMaximumWidth(55);
    edtCodigoCliente->setToolTip(QStringLiteral("Código Cliente"));
    sbConsultaCliente = new QToolButton(GroupBox1);
    sbConsultaCliente->setObjectName(QStringLiteral("sbConsultaCliente"));
    sbConsultaCliente->setText(QStringLiteral("..."));
    linhaCliente->addWidget(edtCodigoCliente);
    linhaCliente->addWidget(cboCliente, 1);
    linhaCliente->addWidget(sbConsultaCliente);
    poe(QStringLiteral("Cliente"), nullptr, linhaCliente);
    TClientDataSet* vendedores = DMClient->DataSet(kListaVendedores);
    if (!vendedores) vendedores = DMClient->AddDataSet(kListaVendedores);
    cboVendedor = new TDBComboLookup(ds, QStringLiteral("ID_VENDEDOR"), vendedores, QStringLiteral("ID"), QStringLiteral("NOME"),
                                     GroupBox1);
    cboVendedor->setObjectName(QStringLiteral("cboVendedor"));
    poe(QStringLiteral("Vendedor"), cboVendedor);
    edtAgencia = campo("AGENCIA", QStringLiteral("Agência"), true);
    edtConta = campo("NUM_CONTA", QStringLiteral("Nº Conta"), true);
    edtCorrentista = campo("CORRENTISTA", QStringLiteral("Correntista"), true);
    edtCPF = campo("CPF", QStringLiteral("CPF"));
    edtCPF->SetMascara(cheques_comum::kMascaraCPFCheque);
    edtCNPJ = campo("CNPJ", QStringLiteral("CNPJ"));
    edtCNPJ->SetMascara(cheques_comum::kMascaraCNPJCheque);
    edtNumCheque = campo("NUM_CHEQUE", QStringLiteral("Nº Cheque"));
    edtEmissao = campo("EMISSAO", QStringLiteral("Emissão"));
    edtVencimento = campo("VENCIMENTO", QStringLiteral("Vencimento"));
    edtValor = campo("VALOR", QStringLiteral("Valor"));
    edtNominal = campo("NOMINAL_A", QStringLiteral("Nominal à"), true);
    edtAvalista = campo("AVALISTA_TERCEIRO", QStringLiteral("Avalista/Terceiro"), true);
    edtNumNota = campo("NUM_NOTA", QStringLiteral("Nº da Nota correspondente ao cheque"));
    // Columns 1, 3 and 5 hold the fields and take the spare width; the labels in 0, 2 and 4 keep
    // their natural size.
    for (int c : {1, 3, 5}) grade->setColumnStretch(c, 1);
    GroupBox1Layout->addRow(grade);
    memoObs = new TDBMemo(ds, QStringLiteral("OBS"), GroupBox1);
    memoObs->setObjectName(QStringLiteral("memoObs"));
    memoObs->setMaximumHeight(44);
    gbInformacoes = new QGroupBox(QStringLiteral(" Informações : "), GroupBox1);
    gbInformacoes->setObjectName(QStringLiteral("gbInformacoes"));
    // The four flags are shown here but never entered: they follow from the pass-on, return,
    // deposit and anticipation of the cheque. AtualizaInformacoes ticks the boxes from the row.
    gbInformacoes->setEnabled(false);
    auto* inf = new QGridLayout(gbInformacoes);
    inf->setVerticalSpacing(1);
    chkDevolvido = new QCheckBox(QStringLiteral("Cheque Devolvido."), gbInformacoes);
    chkRepassado = new QCheckBox(QStringLiteral("Cheque Repassado para terceiros."), gbInformacoes);
    chkDepositado = new QCheckBox(QStringLiteral("Cheque Depositado."), gbInformacoes);
    chkAntecipado = new QCheckBox(QStringLiteral("Cheque Antecipado"), gbInformacoes);
    chkDevolvido->setObjectName(QStringLiteral("chkDevolvido"));
    chkRepassado->setObjectName(QStringLiteral("chkRepassado"));
    chkDepositado->setObjectName(QStringLiteral("chkDepositado"));
    chkAntecipado->setObjectName(QStringLiteral("chkAntecipado"));
    lblContaOperacao = new QLabel(QStringLiteral("Nº da Conta da Operação :"), gbInformacoes);
    lblNumContaOperacao = new QLabel(gbInformacoes);
    lblNumContaOperacao->setObjectName(QStringLiteral("lblNumContaOperacao"));
    inf->addWidget(chkDevolvido, 0, 0);
    inf->addWidget(chkRepassado, 0, 1);
    inf->addWidget(chkDepositado, 1, 0);
    inf->addWidget(chkAntecipado, 1, 1);
    inf->addWidget(lblContaOperacao, 2, 0);
    inf->addWidget(lblNumContaOperacao, 2, 1);
    auto* baixo = new QHBoxLayout;
    auto* obs = new QVBoxLayout;
    obs->addWidget(new QLabel(QStringLiteral("Observações"), GroupBox1));
    obs->addWidget(memoObs);
    baixo->addLayout(obs, 1);
    baixo->addWidget(gbInformacoes, 1);
    GroupBox1Layout->addRow(baixo);

    // ---- "Repasse do Cheque"
    auto* rep = new QVBoxLayout(tsRepasse);
    lblRepasseCheque = new QLabel(tsRepasse);
    lblRepasseCheque->setObjectName(QStringLiteral("lblRepasseCheque"));
    rep->addWidget(lblRepasseCheque);
    auto* bRep = new QHBoxLayout;
    btRepInserir = controles_financa::Botao(tsRepasse, "btRepInserir", QStringLiteral("Inserir"));
    btRepAlterar = controles_financa::Botao(tsRepasse, "btRepAlterar", QStringLiteral("Alterar"));
    btRepCancelar = controles_financa::Botao(tsRepasse, "btRepCancelar", QStringLiteral("Cancelar"));
    btRepSalvar = controles_financa::Botao(tsRepasse, "btRepSalvar", QStringLiteral("Salvar"));
    btRepExcluir = controles_financa::Botao(tsRepasse, "btRepExcluir", QStringLiteral("Excluir"));
    for (QPushButton* b : {btRepInserir, btRepAlterar, btRepCancelar, btRepSalvar, btRepExcluir}) bRep->addWidget(b);
    bRep->addStretch();
    rep->addLayout(bRep);
    pnlRepasse = new QWidget(tsRepasse);
    pnlRepasse->setObjectName(QStringLiteral("pnlRepasse"));
    auto* fr = new QGridLayout(pnlRepasse);
    edtDataRepasse = controles_financa::CampoData(pnlRepasse, "edtDataRepasse");
    edtNomeRepasse = new QLineEdit(pnlRepasse);
    edtNomeRepasse->setObjectName(QStringLiteral("edtNomeRepasse"));
    edtNomeRepasse->setMaxLength(60);
    Maiusculas(edtNomeRepasse);
    edtMotivoRepasse = new QLineEdit(pnlRepasse);
    edtMotivoRepasse->setObjectName(QStringLiteral("edtMotivoRepasse"));
    edtMotivoRepasse->setMaxLength(200);
    fr->addWidget(new QLabel(QStringLiteral("Data Repasse"), pnlRepasse), 0, 0);
    fr->addWidget(edtDataRepasse, 0, 1);
    fr->addWidget(new QLabel(QStringLiteral("Nome para quem repassou"), pnlRepasse), 1, 0);
    fr->addWidget(edtNomeRepasse, 1, 1);
    fr->addWidget(new QLabel(QStringLiteral("Motivo do Repasse"), pnlRepasse), 2, 0);
    fr->addWidget(edtMotivoRepasse, 2, 1);
    fr->setColumnStretch(1, 1);
    // The pass-on fields are plain controls, not bound to a dataset. AtualizaRepasse fills them
    // and opens the panel only while repasseEditando_ is true.
    pnlRepasse->setEnabled(false);
    rep->addWidget(pnlRepasse);
    rep->addStretch();

    // ---- "Cheque Devolvido"
    auto* dev = new QVBoxLayout(tsDevolvido);
    lblDevolvidoCheque = new QLabel(tsDevolvido);
    lblDevolvidoCheque->setObjectName(QStringLiteral("lblDevolvidoCheque"));
    dev->addWidget(lblDevolvidoCheque);
    auto* bDev = new QHBoxLayout;
    btDevInserir = controles_financa::Botao(tsDevolvido, "btDevInserir", QStringLiteral("Inserir"));
    btDevAlterar = controles_financa::Botao(tsDevolvido, "btDevAlterar", QStringLiteral("Alterar"));
    btDevExcluir = controles_financa::Botao(tsDevolvido, "btDevExcluir", QStringLiteral("Excluir"));
    btDevPagar = controles_financa::Botao(tsDevolvido, "btDevPagar", QStringLiteral("&Pagar / Baixar"));
    btDevEstornar = controles_financa::Botao(tsDevolvido, "btDevEstornar", QStringLiteral("Estornar Pagto. selecionado"));
    btDevRecibo = controles_financa::Botao(tsDevolvido, "btDevRecibo", QStringLiteral("Imprimir Recibo"));
    for (QPushButton* b : {btDevInserir, btDevAlterar, btDevExcluir, btDevPagar, btDevEstornar, btDevRecibo}) bDev->addWidget(b);
    bDev->addStretch();
    dev->addLayout(bDev);
    TClientDataSet* devolvido = DMClient->cdsCheque_Externo_Devolvido;
    auto* pd = new QGridLayout;
    // Counts the pairs of the return's summary, five to a row. TOTAL_DESCONTO is the eighth, so pp
    // is 7 and it lands in row 7 / 5 = 1 at columns (7 % 5) * 2 = 4 and 5. The check box below
    // takes a whole pair and therefore advances the counter too.
    int pp = 0;
    auto leitura = [&](const char* nome, const QString& rotulo) {
        auto* e = new TDBEdit(devolvido, QString::fromLatin1(nome), tsDevolvido);
        e->setReadOnly(true);
        e->setFocusPolicy(Qt::NoFocus);
        pd->addWidget(new QLabel(rotulo, tsDevolvido), pp / 5, (pp % 5) * 2);
        pd->addWidget(e, pp / 5, (pp % 5) * 2 + 1);
        ++pp;
        return e;
    };
    leitura("DATA_DEVOLUCAO", QStringLiteral("Data Devolvido"));
    leitura("TOTAL_PAGO", QStringLiteral("Total Pago"));
    leitura("DATA_QUITACAO", QStringLiteral("Data Quitação"));
    chkQuitado = new TDBCheckBoxSN(devolvido, QStringLiteral("QUITADO"), QStringLiteral("Cheque Quitado"), tsDevolvido);
    chkQuitado->setObjectName(QStringLiteral("chkQuitado"));
    chkQuitado->setEnabled(false);
    pd->addWidget(chkQuitado, pp / 5, (pp % 5) * 2, 1, 2);
    ++pp;
    leitura("DT_ULT_PAGTO", QStringLiteral("Dt.Último Pagto."));
    leitura("TOTAL_MULTA", QStringLiteral("Total Multa"));
    leitura("TOTAL_JUROS", QStringLiteral("Total Juros"));
    leitura("TOTAL_DESCONTO", QStringLiteral("Total Desconto"));
    leitura("QTD_PAGTOS", QStringLiteral("Qtd.Pagtos."));
    // The balance is not a column of the return's row: AtualizaDevolvido asks ChequesRecebidos for
    // it and writes it into this label.
    lblSaldoDevolvido = controles_financa::RotuloValor(tsDevolvido, "lblSaldoDevolvido");
    pd->addWidget(new QLabel(QStringLiteral("Saldo a Pagar"), tsDevolvido), pp / 5, (pp % 5) * 2);
    pd->addWidget(lblSaldoDevolvido, pp / 5, (pp % 5) * 2 + 1);
    dev->addLayout(pd);
    dev->addWidget(new QLabel(QStringLiteral("Pagamentos do  Cheque Devolvido"), tsDevolvido));
    gridPagamentos = controles_financa::Grade(tsDevolvido, "gridPagamentos");
    BindGrid(gridPagamentos, DMClient->cdsCheque_Externo_Dev_Pagto);
    dev->addWidget(gridPagamentos, 1);

    // ---- events
    liga(sbConsultaBanco, &TfCadCheque_Externo::sbConsultaBancoClick);
    liga(sbConsultaCliente, &TfCadCheque_Externo::sbConsultaClienteClick);
    liga(btRepInserir, &TfCadCheque_Externo::btRepInserirClick);
    liga(btRepAlterar, &TfCadCheque_Externo::btRepAlterarClick);
    liga(btRepCancelar, &TfCadCheque_Externo::btRepCancelarClick);
    liga(btRepSalvar, &TfCadCheque_Externo::btRepSalvarClick);
    liga(btRepExcluir, &TfCadCheque_Externo::btRepExcluirClick);
    liga(btDevInserir, &TfCadCheque_Externo::btDevInserirClick);
    liga(btDevAlterar, &TfCadCheque_Externo::btDevAlterarClick);
    liga(btDevExcluir, &TfCadCheque_Externo::btDevExcluirClick);
    liga(btDevPagar, &TfCadCheque_Externo::btDevPagarClick);
    liga(btDevEstornar, &TfCadCheque_Externo::btDevEstornarClick);
    liga(btDevRecibo, &TfCadCheque_Externo::btDevReciboClick);
    connect(edtCodigoBanco, &QLineEdit::returnPressed, this, [this] { RunHandler([this] { edtCodigoBancoEnter(); }); });
    connect(edtCodigoCliente, &QLineEdit::returnPressed, this, [this] { RunHandler([this] { edtCodigoClienteEnter(); }); });
    connect(edtCPF, &QLineEdit::editingFinished, this, [this] { RunHandler([this] { edtCPFExit(); }); });
    connect(edtCNPJ, &QLineEdit::editingFinished, this, [this] { RunHandler([this] { edtCNPJExit(); }); });
    connect(rgPF_PJ, &TRadioGroup::Click, this, [this] { AjustaDocumento(); });
    // Runs when the user picks a bank from the list, to show the code that belongs to the chosen
    // ID. With no bank chosen the box shows 0.
    connect(cboBanco, &TDBComboLookup::Escolhido, this, [this] {
        const QVariant id = cboBanco->Chave();
        edtCodigoBanco->setText(QString::number(id.isValid() ? DMClient2->PegarCodigo_BancoPeloID(id.toInt()) : 0));
    });
    // Goes through ClienteEscolhido, the same path as the typed code and the search dialog, so
    // that a new cheque gets the client's documents and name whichever way the client was chosen.
    connect(cboCliente, &TDBComboLookup::Escolhido, this, [this] {
        const QVariant id = cboCliente->Chave();
        if (id.isValid()) RunHandler([this, id] { ClienteEscolhido(id.toInt()); });
    });
    // mostraAbas and the printing set carregando_ while they work, so a tab or row moved by the
    // code does not start a reading of its own here.
    connect(PaginaExtra, &QTabWidget::currentChanged, this, [this] {
        if (!carregando_) RunHandler([this] { atualizaAba(); });
    });
    // Keeps the two unbound code boxes on the current row while the user moves through the list.
    // It stands still during an edit, because a code just typed would otherwise be overwritten by
    // the value stored in the row.
    connect(ds, &TClientDataSet::currentChanged, this, [this] {
        if (!carregando_ && !EmEdicaoDataSet(DsPrinc())) {
            const int id = IDCheque();
            edtCodigoBanco->setText(QString::number(id > 0 ? DMClient2->PegarCodigo_BancoPeloID(TextoCheque(DsPrinc(), "ID_BANCO").toInt()) : 0));
            edtCodigoCliente->setText(TextoCheque(DsPrinc(), "ID_CLIENTE"));
        }
    });
}

// Gives the dataset back the handler it had before this form. The tests allow for a data module
// that is already gone when the form is destroyed.
TfCadCheque_Externo::~TfCadCheque_Externo()
{
    if (DMClient && DMClient->cdsCheque_Externo) DMClient->cdsCheque_Externo->BeforeDelete = antesExcluir_;
}

// The handlers can throw, through RecusaCheque for one, so they are started through RunHandler and
// not connected straight to the signal. New buttons should be wired the same way.
void TfCadCheque_Externo::liga(QAbstractButton* b, void (TfCadCheque_Externo::*handler)())
{
    connect(b, &QAbstractButton::clicked, this, [this, handler] { RunHandler([this, handler] { (this->*handler)(); }); });
}

int TfCadCheque_Externo::IDCheque() const
{
    TClientDataSet* ds = DsPrinc();
    // Returns 0 for "no cheque", which the callers test before they query or write. An empty
    // dataset counts as no cheque unless it is in insertion, because a first new row is not yet
    // among the records although its fields can be read.
    if (!ds || !ds->Active() || (ds->IsEmpty() && ds->State() != TDataSetState::dsInsert)) return 0;
    return ds->FieldByName(QStringLiteral("ID")).AsInteger();
}

// Sets captions and formats on the fields of the cheque and of the payments. It runs again after a
// search and after the payments are read, so that the fields of the freshly opened datasets carry
// them too. A field that is missing is skipped.
void TfCadCheque_Externo::rotulos()
{
    TClientDataSet* ds = DsPrinc();
    const std::pair<const char*, const char*> r[] = {
        {"NUM_CHEQUE", "Nº do Cheque"}, {"EMISSAO", "Emissão"}, {"VENCIMENTO", "Vencimento"}, {"xValor", "Valor do Cheque"},
        {"CORRENTISTA", "Nome do Correntista"}, {"xCH_Repassado", "Ch.Repassado"}, {"xCH_Devolvido", "Ch.Devolvido"},
        {"AVALISTA_TERCEIRO", "Avalista/Terceiro"}};
    for (const auto& [c, t] : r)
        if (TField* f = ds->FindField(QString::fromLatin1(c))) f->SetDisplayLabel(QString::fromUtf8(t));
    // Cheque numbers are shown with at least six digits: 1234 appears as 001234. Only the display
    // changes, not the stored number.
    if (TField* f = ds->FindField(QStringLiteral("NUM_CHEQUE"))) f->SetDisplayFormat(QStringLiteral("000000"));
    TClientDataSet* pg = DMClient->cdsCheque_Externo_Dev_Pagto;
    const std::pair<const char*, const char*> p[] = {
        {"PARCELA_PG", "Parcela"}, {"DT_PAGAMENTO", "Dt.Pagamento"}, {"VALOR", "Valor Pago"}, {"TAXA_DESCONTO", "Taxa Desc."},
        {"VALOR_DESCONTO", "Valor Desc."}, {"TAXA_JUROS", "Taxa Juros"}, {"VALOR_JUROS", "Valor Juros"},
        {"TAXA_MULTA", "Taxa Multa"}, {"VALOR_MULTA", "Valor Multa"}, {"lookupTipoPagamento", "Tipo de Pagamento"}};
    for (const auto& [c, t] : p)
        if (TField* f = pg->FindField(QString::fromLatin1(c))) {
            f->SetDisplayLabel(QString::fromUtf8(t));
            // Only the rate columns get the percent sign; the matching VALOR_ columns are amounts.
            if (QString::fromLatin1(c).startsWith(QLatin1String("TAXA"))) f->SetDisplayFormat(QStringLiteral("0.00 %"));
        }
}

// Clients and salespeople are limited to the current company, while banks are common to all of
// them. The combos are reloaded after the queries, since before that they would still offer the
// former contents.
void TfCadCheque_Externo::carregaListas()
{
    const int empresa = EmpresaCheque();
    if (TClientDataSet* b = consultas_cadastro::cdsBanco())
        DMClient2->Seleciona(*b, QStringLiteral("select * from BANCO order by NOME"), {}, QStringLiteral("Seleciona Bancos"));
    DMClient->Seleciona(DMClient->cds(kListaClientes),
                        QStringLiteral("select ID, NOME, CPF, CNPJ from CLIENTE where ID_EMPRESA = ? order by NOME"), {empresa},
                        QStringLiteral("Seleciona Clientes"));
    DMClient->Seleciona(DMClient->cds(kListaVendedores),
                        QStringLiteral("select ID, ID_EMPRESA, NOME from VENDEDOR where ID_EMPRESA = ? order by ID_EMPRESA, NOME"),
                        {empresa}, QStringLiteral("Seleciona Vendedor"));
    cboBanco->ReloadList();
    cboCliente->ReloadList();
    cboVendedor->ReloadList();
}

void TfCadCheque_Externo::FormShow()
{
    // Set before the base's FormShow runs, so that the base leaves the main dataset as the
    // constructor opened it, without rows, instead of loading the cheques.
    bNaoAbrirDsPrincipal = true;
    TfFormBase::FormShow();
    // The field list is replaced after the base has run, because the index must match
    // kCamposChequeExterno. The last entry, the account number, is the one selected at the start.
    cbxCampos->clear();
    for (const CampoPesquisaChequeExterno& c : kCamposChequeExterno) cbxCampos->addItem(QString::fromUtf8(c.rotulo));
    cbxCampos->setCurrentIndex(cbxCampos->count() - 1);
    dtInicio->setDate(Clock::Today());
    dtFim->setDate(Clock::Today());
    carregaListas();
}

void TfCadCheque_Externo::FormClose()
{
    Dialogs().ProgressShown(QStringLiteral("Aguarde..."), QStringLiteral("Fechando a tela..."));
    TfFormBase::FormClose();
    // This form filled the shared bank list with its own query, so the list is closed and opened
    // again for the forms that use it next. A database error at this point is ignored, since it
    // should not keep the form from closing.
    if (TClientDataSet* b = consultas_cadastro::cdsBanco()) {
        b->Close();
        try { b->Open(); } catch (const EKorva&) {}
    }
    Dialogs().ProgressClosed(QStringLiteral("Aguarde..."));
}

// todas is false while a cheque is being entered or changed: the pass-on and return tabs write
// their own rows by the cheque's ID and are kept away until the cheque is saved or the edit is
// given up.
void TfCadCheque_Externo::mostraAbas(bool todas)
{
    // Hiding or changing tabs fires currentChanged, which would read the tab's data in the middle
    // of the change. The flag prevents that, and the toolbar is then set directly by barra(true).
    carregando_ = true;
    PaginaExtra->setTabVisible(PaginaExtra->indexOf(tsRepasse), todas);
    PaginaExtra->setTabVisible(PaginaExtra->indexOf(tsDevolvido), todas);
    PaginaExtra->setCurrentWidget(tsCadastro);
    carregando_ = false;
    barra(true);
}

// Only item 1 means a company; any other state of the radio group, including no choice, is treated
// as a person. The field that is switched off keeps its content.
void TfCadCheque_Externo::AjustaDocumento()
{
    const bool fisica = rgPF_PJ->ItemIndex() != 1;
    edtCPF->setEnabled(fisica);
    edtCNPJ->setEnabled(!fisica);
}

// ------------------------------------------------------------------ include, alter, save

void TfCadCheque_Externo::ac_incluirExecute()
{
    // The base puts the dataset into insertion, so it must run before the default values are
    // written below.
    TfFormBase::ac_incluirExecute();
    mostraAbas(false);
    TClientDataSet* ds = DsPrinc();
    auto poe = [ds](const char* c, const QVariant& v) { ds->FieldByName(QString::fromLatin1(c)).SetValue(v); };
    poe("ID_EMPRESA", EmpresaCheque());
    poe("ID_USUARIO", DMClient->IDUsuario);
    ds->FieldByName(QStringLiteral("EMISSAO")).SetAsDate(Clock::Today());
    ds->FieldByName(QStringLiteral("DTCADASTRO")).SetAsDate(Clock::Today());
    poe("PF_PJ", QStringLiteral("F"));
    // All four flags start at "N", so a new cheque does not carry a null in any of them.
    for (const char* f : {"CH_REPASSADO", "CH_DEVOLVIDO", "CH_DEPOSITADO", "CH_ANTECIPADO"}) poe(f, QStringLiteral("N"));
    // With 0 as default the field is not empty, so a cheque without an invoice passes the
    // required-field check in ac_salvarExecute; only a number the user erased is refused.
    poe("NUM_NOTA", 0);
    edtCodigoBanco->setText(QStringLiteral("0"));
    edtCodigoCliente->clear();
    // From here on ClienteEscolhido copies the client's data into the cheque, and the document
    // fields leave the search for duplicates to the save.
    bInserindo = true;
    rgPF_PJ->SetItemIndex(0);
    AjustaDocumento();
    AtualizaInformacoes();
    rgPF_PJ->setFocus();
}

void TfCadCheque_Externo::ac_alterarExecute()
{
    TfFormBase::ac_alterarExecute();
    mostraAbas(false);
    bInserindo = false;
    // The radio group is not bound to PF_PJ, so it is loaded here and written back by
    // ac_salvarExecute. Without this line a change would save whatever choice the previous cheque
    // had left.
    rgPF_PJ->SetItemIndex(TextoCheque(DsPrinc(), "PF_PJ") == QLatin1String("J") ? 1 : 0);
    AjustaDocumento();
}

void TfCadCheque_Externo::ac_salvarExecute()
{
    TClientDataSet* ds = DsPrinc();
    // Outside an edit there is nothing to save, and the assignments further down need a row that
    // is open for editing.
    if (!EmEdicaoDataSet(ds)) return;
    // What was typed in the control that still has the focus may not be in the dataset yet. The
    // bound fields and the memo hand over their text here, since all the checks read the dataset
    // and not the controls.
    UpdateRecordOf(this, ds);
    memoObs->UpdateRecord();
    const int empresa = EmpresaCheque();
    // Checks a reference by reading the name behind it. A null value skips the query, and a row
    // that does not exist or belongs to another company gives an empty result, so one test covers
    // the field left empty, the deleted record and the foreign one.
    auto nome = [](const QString& sql, const QVariantList& v) {
        bool algum = false;
        for (const QVariant& x : v) algum = algum || x.isNull();
        if (algum) return QString();
        const QVariant r = DMClient->ConsultaValor(sql, v, QStringLiteral("Cheque Cliente"));
        return r.isNull() ? QString() : r.toString().trimmed();
    };
    TField& banco = ds->FieldByName(QStringLiteral("ID_BANCO"));
    TField& cliente = ds->FieldByName(QStringLiteral("ID_CLIENTE"));
    TField& vendedor = ds->FieldByName(QStringLiteral("ID_VENDEDOR"));
    if (nome(QStringLiteral("select NOME from BANCO where ID = ?"), {banco.Value()}).isEmpty())
        RecusaCheque(QStringLiteral("Atenção...\nÉ necessário informar o Banco."), cboBanco);
    if (nome(QStringLiteral("select NOME from CLIENTE where ID = ? and ID_EMPRESA = ?"), {cliente.Value(), empresa}).isEmpty())
        RecusaCheque(QStringLiteral("Atenção...\nÉ necessário informar o Cliente."), cboCliente);
    if (nome(QStringLiteral("select NOME from VENDEDOR where ID = ? and ID_EMPRESA = ?"), {vendedor.Value(), empresa}).isEmpty())
        RecusaCheque(QStringLiteral("Atenção...\nÉ necessário informar o Vendedor."), cboVendedor);
    if (TextoCheque(ds, "AGENCIA").isEmpty()) RecusaCheque(QStringLiteral("Atenção...\nÉ necessário informar a Agência."), edtAgencia);
    if (TextoCheque(ds, "NUM_CONTA").isEmpty()) RecusaCheque(QStringLiteral("Atenção...\nÉ necessário informar a Conta Bancária."), edtConta);
    if (TextoCheque(ds, "CORRENTISTA").isEmpty()) RecusaCheque(QStringLiteral("Atenção...\nÉ necessário informar o Correntista."), edtCorrentista);
    // Brings both documents into the masked form before they are read into cpf and cnpj. These
    // texts go to the search for duplicates, and a document written with and without punctuation
    // would otherwise be two different texts.
    cheques_comum::DocumentosChequeNaMascara(*ds);
    const QString cpf = TextoCheque(ds, "CPF"), cnpj = TextoCheque(ds, "CNPJ");
    // One of the two documents is enough, and either may be the missing one, so no field receives
    // the focus.
    if (!PreenchidoCheque(cpf) && !PreenchidoCheque(cnpj)) RecusaCheque(QStringLiteral("Atenção...\nÉ necessário informar o CPF ou CNPJ."), nullptr);
    if (TextoCheque(ds, "NUM_CHEQUE").isEmpty()) RecusaCheque(QStringLiteral("Atenção...\nÉ necessário informar o Nº do Cheque."), edtNumCheque);
    if (TextoCheque(ds, "NUM_NOTA").isEmpty())
        RecusaCheque(QStringLiteral("Atenção...\nÉ necessário informar o Nº da Nota Fiscal/Cupom correspondente."), edtNumNota);
    const QDate emissao = ds->FieldByName(QStringLiteral("EMISSAO")).AsDate();
    const QDate venc = ds->FieldByName(QStringLiteral("VENCIMENTO")).AsDate();
    if (!emissao.isValid()) RecusaCheque(QStringLiteral("Atenção...\nÉ necessário informar a Data de Emissão."), edtEmissao);
    if (!venc.isValid()) RecusaCheque(QStringLiteral("Atenção...\nÉ necessário informar a Data do Vencimento."), edtVencimento);
    // A cheque due on the day it was issued is accepted; only an earlier due date is refused.
    if (venc < emissao)
        RecusaCheque(QStringLiteral("Atenção...\nA Data do Vencimento deve ser maior ou igual a data de Emissão do Cheque."), edtVencimento);
    TField& valor = ds->FieldByName(QStringLiteral("VALOR"));
    // An amount left empty and an amount of zero or less get different messages, so the null is
    // tested before the value is read.
    if (valor.IsNull()) RecusaCheque(QStringLiteral("Atenção...\nO Valor do Cheque deve ser preenchido."), edtValor);
    if (valor.AsMoney() <= Money()) RecusaCheque(QStringLiteral("Atenção...\nO Valor do Cheque deve ser maior que zero ( 0 )."), edtValor);

    ds->FieldByName(QStringLiteral("DATA_ALT")).SetAsDateTime(Clock::Now());
    ds->FieldByName(QStringLiteral("PF_PJ")).SetAsString(rgPF_PJ->ItemIndex() == 1 ? QStringLiteral("J") : QStringLiteral("F"));
    const QString conta = TextoCheque(ds, "NUM_CONTA"), agencia = TextoCheque(ds, "AGENCIA"), numero = TextoCheque(ds, "NUM_CHEQUE");
    const int idBanco = banco.AsInteger();
    // In an insertion this is the ID of the new row. It goes into both duplicate checks together
    // with the account, the branch, the cheque number and the bank.
    const int id = IDCheque();
    if (PreenchidoCheque(cpf) && !DocumentoValidoCheque(cpf, false)) RecusaCheque(QStringLiteral("Atenção...\nO CPF digitado é inválido."), edtCPF);
    // No message is shown from here when the check answers true: the save just stops with the
    // focus on the document.
    if (DMClient->VerificaChequeExternoCadastrado(QStringLiteral("CPF"), cpf, conta, agencia, numero, idBanco, id)) {
        edtCPF->setFocus();
        Abort();
    }
    // Both documents are checked when both are filled, whichever of them the radio group leaves
    // enabled, because both are stored.
    if (PreenchidoCheque(cnpj) && !DocumentoValidoCheque(cnpj, true)) RecusaCheque(QStringLiteral("Atenção...\nO CNPJ digitado é inválido."), edtCNPJ);
    if (DMClient->VerificaChequeExternoCadastrado(QStringLiteral("CNPJ"), cnpj, conta, agencia, numero, idBanco, id)) {
        edtCNPJ->setFocus();
        Abort();
    }
    // The three names are put in upper case once more on the dataset itself, so the stored text
    // does not depend on how it got into the field.
    for (const char* f : {"CORRENTISTA", "NOMINAL_A", "AVALISTA_TERCEIRO"})
        ds->FieldByName(QString::fromLatin1(f)).SetAsString(TextoCheque(ds, f).toUpper());
    // The base stores the row only after all the checks have passed. If it throws, the lines below
    // do not run: the two other tabs stay hidden and bInserindo keeps its value, so the edit can
    // go on.
    TfFormBase::ac_salvarExecute();
    mostraAbas(true);
    bInserindo = false;
}

void TfCadCheque_Externo::ac_cancelarExecute()
{
    // The base gives up the edit first; only then do the tabs that work on the stored cheque come
    // back.
    TfFormBase::ac_cancelarExecute();
    mostraAbas(true);
    bInserindo = false;
}

void TfCadCheque_Externo::ac_excluirExecute()
{
    const int id = IDCheque();
    // This early check spares the user the question when the cheque cannot be deleted anyway. It
    // does not replace the one in BeforeDelete, which looks again inside the deletion.
    if (id > 0 && !EmEdicaoDataSet(DsPrinc())) {
        const QString motivo = ChequesRecebidos::MotivoRecusaExclusao(id);
        if (!motivo.isEmpty()) {
            AvisoCheque(motivo);
            return;
        }
    }
    // The destructor restores the tabs and the flag on every way out of the base call, including
    // the exception thrown when BeforeDelete aborts. The early return above comes before the
    // object exists and leaves the screen as it is.
    struct Fim {
        TfCadCheque_Externo* f;
        ~Fim() { f->mostraAbas(true); f->bInserindo = false; }
    } fim{this};
    TfFormBase::ac_excluirExecute();
}

void TfCadCheque_Externo::ac_visualizarExecute()
{
    // The message is for the query page with no row selected. On the register page the call goes
    // on, so the base and the refresh below still run.
    if (IDCheque() <= 0 && !NaPaginaCadastro()) {
        AvisoCheque(QStringLiteral("Nenhum registro a ser visualizado."));
        return;
    }
    // The first pair of parentheses fetches the hook and the second runs it, after the test that
    // one is installed. The destructor below ends the wait in the same way, also when the base
    // throws.
    if (FormBaseHooks::IniciaEspera()) FormBaseHooks::IniciaEspera()();
    struct Fim {
        ~Fim() { if (FormBaseHooks::TerminaEspera()) FormBaseHooks::TerminaEspera()(); }
    } fim;
    TfFormBase::ac_visualizarExecute();
    mostraAbas(true);
    // The base may have stayed on the query page, so the controls that are not bound are filled
    // only once the register page is really showing.
    if (NaPaginaCadastro()) {
        edtCodigoBanco->setText(QString::number(DMClient2->PegarCodigo_BancoPeloID(TextoCheque(DsPrinc(), "ID_BANCO").toInt())));
        edtCodigoCliente->setText(TextoCheque(DsPrinc(), "ID_CLIENTE"));
        rgPF_PJ->SetItemIndex(TextoCheque(DsPrinc(), "PF_PJ") == QLatin1String("J") ? 1 : 0);
        // The pass-on tab is read even though it is not in front, so that its fields and
        // bRepassado already belong to this cheque.
        AtualizaRepasse();
        AtualizaInformacoes();
    }
}

// ------------------------------------------------------------------ navigation

void TfCadCheque_Externo::navega(void (TfFormBase::*mover)())
{
    (this->*mover)();
    edtCodigoBanco->setText(QString::number(DMClient2->PegarCodigo_BancoPeloID(TextoCheque(DsPrinc(), "ID_BANCO").toInt())));
    atualizaAba();
}

void TfCadCheque_Externo::ac_nav_primeiroExecute() { navega(&TfFormBase::ac_nav_primeiroExecute); }
void TfCadCheque_Externo::ac_nav_anteriorExecute() { navega(&TfFormBase::ac_nav_anteriorExecute); }
void TfCadCheque_Externo::ac_nav_proximoExecute() { navega(&TfFormBase::ac_nav_proximoExecute); }
void TfCadCheque_Externo::ac_nav_ultimoExecute() { navega(&TfFormBase::ac_nav_ultimoExecute); }

void TfCadCheque_Externo::barra(bool cadastro)
{
    // The pass-on and return tabs have buttons of their own: the toolbar keeps the navigation.
    const std::pair<QAction*, bool> acoes[] = {{ac_incluir, NivelIncluir}, {ac_alterar, NivelAlterar}, {ac_excluir, NivelExcluir},
                                               {ac_visualizar, NivelConsultar}, {ac_imprimir, NivelImprimir},
                                               {ac_cancelar, true}, {ac_salvar, true}, {ac_exportacao, NivelImprimir}};
    // An action is shown only if the register tab is in front and the user has the matching right.
    // Cancel and save carry no right of their own, since they only finish an edit that was already
    // allowed.
    for (const auto& [a, permitido] : acoes) a->setVisible(cadastro && permitido);
    ac_nav_ultimo->setText(QStringLiteral("Último"));
}

void TfCadCheque_Externo::atualizaAba()
{
    QWidget* aba = PaginaExtra->currentWidget();
    // Each tab is read again whenever it comes to the front. The datasets behind the tabs hold one
    // cheque at a time, so without this they could still show the rows of the cheque visited
    // before.
    barra(aba != tsRepasse && aba != tsDevolvido);
    if (aba == tsRepasse) AtualizaRepasse();
    else if (aba == tsDevolvido) AtualizaDevolvido();
    else AtualizaInformacoes();
}

// ------------------------------------------------------------------ client, bank, documents

bool TfCadCheque_Externo::ClienteEscolhido(int idCliente)
{
    // The common end of the three ways to choose a client. It answers false only when the query
    // fails or the client does not belong to the company; outside an edit it answers true and
    // changes nothing.
    QSqlQuery q(DMServer->Conexao());
    q.prepare(QStringLiteral("select NOME, CPF, CNPJ from CLIENTE where ID = ? and ID_EMPRESA = ?"));
    q.addBindValue(idCliente);
    q.addBindValue(EmpresaCheque());
    if (!q.exec() || !q.next()) return false;
    TClientDataSet* ds = DsPrinc();
    if (!EmEdicaoDataSet(ds)) return true;
    ds->FieldByName(QStringLiteral("ID_CLIENTE")).SetAsInteger(idCliente);
    edtCodigoCliente->setText(QString::number(idCliente));
    // Only a new cheque takes over the client's documents and name. When the client of an existing
    // cheque is changed, the account holder and documents recorded on it stay as they are, since
    // they may differ from the client's.
    if (bInserindo) {
        ds->FieldByName(QStringLiteral("CPF")).SetAsString(q.value(1).toString().trimmed());
        ds->FieldByName(QStringLiteral("CNPJ")).SetAsString(q.value(2).toString().trimmed());
        // The name is cut to 60 characters after it has been put in upper case.
        ds->FieldByName(QStringLiteral("CORRENTISTA")).SetAsString(q.value(0).toString().trimmed().toUpper().left(60));
    }
    cboCliente->Refresh();
    return true;
}

void TfCadCheque_Externo::edtCodigoClienteEnter()
{
    bool ok = false;
    const int id = edtCodigoCliente->text().trimmed().toInt(&ok);
    // The tests run from left to right and stop at the first failure: a text that is not a number
    // causes no query, and ClienteEscolhido is called only for a client that was found. All three
    // failures end in the same message.
    if (!ok || !DMClient->LocalizaCliente(SqlFragment(QStringLiteral(" and C.ID= ?"), {id})) || !ClienteEscolhido(id)) {
        AvisoCheque(QStringLiteral("Nenhum registro foi localizado para o codigo do Cliente informado."));
        edtCodigoCliente->setFocus();
    }
}

void TfCadCheque_Externo::sbConsultaClienteClick()
{
    const auto c = EscolheCliente(this);
    // Closing the search without a choice also lands here, so the message appears in that case as
    // well.
    if (!c) {
        AvisoCheque(QStringLiteral("Nenhum registro encontrado."));
        return;
    }
    ClienteEscolhido((*c)[QStringLiteral("ID")].toInt());
}

void TfCadCheque_Externo::edtCodigoBancoEnter()
{
    bool ok = false;
    const int codigo = edtCodigoBanco->text().trimmed().toInt(&ok);
    // A text that is not a number gives ID 0 without a query. The result is written to the cheque
    // even then, so the bank chosen before does not stay behind a code that no longer matches it.
    const int id = ok ? DMClient2->PegarID_BancoPeloCodigo(codigo) : 0;
    if (EmEdicaoDataSet(DsPrinc())) DsPrinc()->FieldByName(QStringLiteral("ID_BANCO")).SetAsInteger(id);
    cboBanco->Refresh();
}

void TfCadCheque_Externo::sbConsultaBancoClick()
{
    TfConsultaBanco consulta(this);
    if (auto v = consulta.Escolhe({QStringLiteral("ID"), QStringLiteral("CODIGO")})) {
        // Outside an edit the chosen bank changes only the code box; the row is left alone because
        // it is not open for writing.
        if (EmEdicaoDataSet(DsPrinc())) DsPrinc()->FieldByName(QStringLiteral("ID_BANCO")).SetValue((*v)[QStringLiteral("ID")]);
        edtCodigoBanco->setText((*v)[QStringLiteral("CODIGO")].toString());
        edtAgencia->setFocus();
    }
    // The shared list is read again whether or not a bank was chosen, and the combo after it, so
    // that it offers what the table holds after the search dialog.
    if (TClientDataSet* b = consultas_cadastro::cdsBanco())
        DMClient2->Seleciona(*b, QStringLiteral("select * from BANCO order by NOME"), {}, QStringLiteral("Seleciona Bancos"));
    cboBanco->ReloadList();
}

void TfCadCheque_Externo::edtCPFExit()
{
    TClientDataSet* ds = DsPrinc();
    // The field's text is handed to the dataset before it is read back; otherwise the check would
    // look at the value from before the typing.
    edtCPF->UpdateRecord();
    const QString cpf = TextoCheque(ds, "CPF");
    // An empty document is no mistake on leaving the field, because the other document may be the
    // one filled. The save demands at least one of them.
    if (!EmEdicaoDataSet(ds) || !PreenchidoCheque(cpf)) return;
    if (!DocumentoValidoCheque(cpf, false)) RecusaCheque(QStringLiteral("Atenção...\nO CPF digitado é inválido."), edtCPF);
    // For a new cheque the duplicate check waits for the save, since the cheque number comes after
    // the CPF on the form and may still be missing. Here a hit only sends the focus back; it is
    // the save that refuses.
    if (!bInserindo && DMClient->VerificaChequeExternoCadastrado(QStringLiteral("CPF"), cpf, TextoCheque(ds, "NUM_CONTA"), TextoCheque(ds, "AGENCIA"),
                                                                 TextoCheque(ds, "NUM_CHEQUE"), TextoCheque(ds, "ID_BANCO").toInt(), IDCheque()))
        edtCPF->setFocus();
}

void TfCadCheque_Externo::edtCNPJExit()
{
    TClientDataSet* ds = DsPrinc();
    // Follows the same steps as edtCPFExit, with the other document and its validator; a change to
    // one of the two belongs in the other as well.
    edtCNPJ->UpdateRecord();
    const QString cnpj = TextoCheque(ds, "CNPJ");
    if (!EmEdicaoDataSet(ds) || !PreenchidoCheque(cnpj)) return;
    if (!DocumentoValidoCheque(cnpj, true)) RecusaCheque(QStringLiteral("Atenção...\nO CNPJ digitado é inválido."), edtCNPJ);
    if (!bInserindo && DMClient->VerificaChequeExternoCadastrado(QStringLiteral("CNPJ"), cnpj, TextoCheque(ds, "NUM_CONTA"), TextoCheque(ds, "AGENCIA"),
                                                                 TextoCheque(ds, "NUM_CHEQUE"), TextoCheque(ds, "ID_BANCO").toInt(), IDCheque()))
        edtCNPJ->setFocus();
}

// ------------------------------------------------------------------ search and print

SqlFragment TfCadCheque_Externo::CondicaoPesquisa(const QString& alias) const
{
    // Builds only the conditions the user chose, each beginning with " and ", so they can be
    // appended to a query that already has a where clause. alias is empty or a table alias with
    // its dot, such as "CHEX.".
    SqlFragment f;
    if (rgTipoPesquisa->ItemIndex() == 0) {
        const QString coluna = alias + (rgCampoPesquisa->ItemIndex() == 0 ? QStringLiteral("EMISSAO") : QStringLiteral("VENCIMENTO"));
        // Both ends of the period are included, so the same date twice gives the cheques of that
        // one day. The dates travel as bound values and not as text in the SQL.
        f.append(SqlFragment(QStringLiteral(" and ") + coluna + QStringLiteral(" between ? and ?"), {dtInicio->date(), dtFim->date()}));
    } else {
        const int i = cbxCampos->currentIndex();
        const QString texto = edtPesquisa->text().trimmed().toUpper();
        // An empty search text adds no condition, so the search then lists everything the other
        // filters let through.
        if (i >= 0 && i < int(std::size(kCamposChequeExterno)) && !texto.isEmpty()) {
            const CampoPesquisaChequeExterno& c = kCamposChequeExterno[i];
            // With the alias "CHEX." the cheque number becomes cast(CHEX.NUM_CHEQUE as
            // varchar(20)) and the holder upper(CHEX.CORRENTISTA). The typed text was put in upper
            // case above, so the comparison does not depend on how either side was written.
            const QString coluna = c.numero ? QStringLiteral("cast(") + alias + QString::fromLatin1(c.coluna) + QStringLiteral(" as varchar(20))")
                                            : QStringLiteral("upper(") + alias + QString::fromLatin1(c.coluna) + QStringLiteral(")");
            switch (cboxTipoConsulta->currentIndex()) {
            case 0:
                f.append(SqlFragment(QStringLiteral(" and ") + coluna + QStringLiteral(" = ?"), {texto}));
                break;
            default:
                // The last argument is true only for index 2, "begins with"; index 1 asks for the
                // text anywhere in the column.
                f.append(SqlParametros::CondicaoLike(coluna, texto, cboxTipoConsulta->currentIndex() == 2));
                break;
            }
        }
    }
    // The filters from here on apply in both search modes, on top of the period or the field.
    if (cboFiltroPessoa->currentIndex() == 1) f.append(SqlFragment(QStringLiteral(" and ") + alias + QStringLiteral("PF_PJ = 'F'")));
    if (cboFiltroPessoa->currentIndex() == 2) f.append(SqlFragment(QStringLiteral(" and ") + alias + QStringLiteral("PF_PJ = 'J'")));
    const std::pair<QComboBox*, const char*> flags[] = {{cboFiltroRepassado, "CH_REPASSADO"}, {cboFiltroDevolvido, "CH_DEVOLVIDO"}};
    for (const auto& [combo, col] : flags) {
        const QString c = alias + QString::fromLatin1(col);
        if (combo->currentIndex() == 1) f.append(SqlFragment(QStringLiteral(" and ") + c + QStringLiteral(" = 'S'")));
        // "Não" has to name the null explicitly, because in SQL a null is not different from 'S'
        // and such a cheque would be missing from both answers.
        if (combo->currentIndex() == 2)
            f.append(SqlFragment(QStringLiteral(" and (") + c + QStringLiteral(" is null or ") + c + QStringLiteral(" <> 'S')")));
    }
    return f;
}

SqlFragment TfCadCheque_Externo::OrdemPesquisa(const QString& alias) const
{
    // Each %1 in the text is replaced by the alias, so one arg() call serves all the columns. The
    // issue date leads the order only when the period is searched by it; every other search is
    // ordered by due date, then holder and number.
    if (rgTipoPesquisa->ItemIndex() == 0 && rgCampoPesquisa->ItemIndex() == 0)
        return SqlFragment(QStringLiteral(" order by %1EMISSAO, %1VENCIMENTO, %1CORRENTISTA, %1NUM_CHEQUE").arg(alias));
    return SqlFragment(QStringLiteral(" order by %1VENCIMENTO, %1CORRENTISTA, %1NUM_CHEQUE").arg(alias));
}

void TfCadCheque_Externo::bbLocalizarClick()
{
    bool achou = false;
    {
        // The inner block ends the hourglass and the wait notice before any message is shown. Its
        // objects are destroyed in reverse order and also when the query throws.
        if (FormBaseHooks::IniciaEspera()) FormBaseHooks::IniciaEspera()();
        struct Fim {
            ~Fim() { if (FormBaseHooks::TerminaEspera()) FormBaseHooks::TerminaEspera()(); }
        } fim;
        HourglassCursor cursor;
        achou = DMClient->SelecionarChequeExterno(CondicaoPesquisa(QString()), OrdemPesquisa(QString()));
        rotulos();
    }
    if (!achou) {
        AvisoCheque(QStringLiteral("Nenhum registro foi localizado."));
        edtPesquisa->setFocus();
    }
    // The count is renewed after an empty search too; otherwise the panel would keep the number of
    // the search before.
    SetStatusPanel(1, QStringLiteral("Quantidade de Registros : ") + QString::number(DsPrinc()->Active() ? DsPrinc()->RecordCount() : 0));
}

void TfCadCheque_Externo::ac_imprimirExecute()
{
    TClientDataSet* ds = DsPrinc();
    if (!ds->Active() || ds->IsEmpty()) {
        AvisoCheque(QStringLiteral("Nenhum registro a ser visualizado."));
        return;
    }
    // The report is created by its name and used through an interface. When none can be created
    // the result tests false and the method ends without printing.
    auto rel = Relatorios::Cria<IChequesRecebidosLista>(QStringLiteral("TfRelCheque_Externo_Lista"), this);
    if (!rel) return;
    if (!NaPaginaCadastro()) {
        // On the query page the list is printed from a query of its own, built from the search
        // controls as they stand now. Filters changed since the last search therefore show in the
        // report although the grid does not have them yet.
        SqlFragment cond(QStringLiteral(" and CHEX.ID_EMPRESA = ?"), {EmpresaCheque()});
        cond.append(CondicaoPesquisa(QStringLiteral("CHEX.")));
        if (!DMClient2->SelecionarCheque_Externo(cond, SqlFragment(QStringLiteral(" order by CHEX.VENCIMENTO, CHEX.CORRENTISTA")))) {
            AvisoCheque(QStringLiteral("Nenhum registro a ser visualizado."));
            return;
        }
        rel.form->Preview(rel.form->RLReport(), this);
        return;
    }
    const int id = IDCheque();
    // The answer is not used here; the return's dataset is tested further down, before its date is
    // printed. The answer about payments decides whether MostraDevolvido shows them.
    DMClient->SelecionarChequeExternoDevolvidoID(id);
    const bool temPagtos = DMClient->SelecionarChequeExternoDevolvido_PG(id);
    Report& f = rel.form->Layout(QStringLiteral("RLReportFicha"));
    const bool repassado = TextoCheque(ds, "CH_REPASSADO") == QLatin1String("S");
    // The text about the pass-on needs both the flag and a row that could be read, because the
    // name and the reason come from that row.
    if (repassado && DMClient->SelecionarChequeExternoRepassadoID(id)) {
        TClientDataSet* r = DMClient->cdsCheque_Externo_Repassado;
        f.control(QStringLiteral("rlStatusRepasse")).caption = QStringLiteral("O Cheque foi repassado para terceiros.");
        f.control(QStringLiteral("rlRepassadoPara")).caption = QStringLiteral("Repassado para: ") + TextoCheque(r, "NOME_REPASSE");
        f.control(QStringLiteral("rlMemoRepasseMotivo")).lines = {QStringLiteral("Motivo: ") + TextoCheque(r, "MOTIVO")};
    }
    if (TextoCheque(ds, "CH_DEVOLVIDO") == QLatin1String("S") && DMClient->cdsCheque_Externo_Devolvido->Active()
        && !DMClient->cdsCheque_Externo_Devolvido->IsEmpty())
        f.control(QStringLiteral("rlStatusDevolvido")).caption =
            QStringLiteral("O Cheque foi devolvido em :") + DMClient->cdsCheque_Externo_Devolvido->FieldByName(QStringLiteral("DATA_DEVOLUCAO")).AsString();
    rel->MostraDevolvido(temPagtos);
    // The filter below reduces the dataset to the cheque being printed and can move the current
    // row, so the handlers are silenced before it is set.
    carregando_ = true;
    ds->SetFilter(QStringLiteral("ID = ?"), {id});
    ds->SetFiltered(true);
    struct Fim {
        TfCadCheque_Externo* f;
        TClientDataSet* ds;
        int id;
        ~Fim()
        {
            // The order matters: the filter goes first so that all the cheques are back, then the
            // cheque printed is found again, and only then may the handlers react. As a destructor
            // it also runs when the preview throws.
            ds->SetFiltered(false);
            ds->Locate(QStringLiteral("ID"), id);
            f->carregando_ = false;
        }
    } fim{this, ds, id};
    rel.form->Preview(f, this);
}

// ------------------------------------------------------------------ information box

void TfCadCheque_Externo::refrescaFlags()
{
    TClientDataSet* ds = DsPrinc();
    const int id = IDCheque();
    // A row that is being edited is left alone, because the Post below would close the user's edit
    // along with the flags.
    if (id <= 0 || EmEdicaoDataSet(ds)) return;
    QSqlQuery q(DMServer->Conexao());
    q.prepare(QStringLiteral("select CH_REPASSADO, CH_DEVOLVIDO, CH_DEPOSITADO, CH_ANTECIPADO from CHEQUE_EXTERNO "
                             "where ID = ? and ID_EMPRESA = ?"));
    q.addBindValue(id);
    q.addBindValue(EmpresaCheque());
    if (!q.exec() || !q.next()) return;
    // The row shows what the database holds; nothing is left to apply.
    carregando_ = true;
    ds->Edit();
    const char* campos[] = {"CH_REPASSADO", "CH_DEVOLVIDO", "CH_DEPOSITADO", "CH_ANTECIPADO"};
    // The values are taken by position, so this array must keep the order of the columns in the
    // select above.
    for (int i = 0; i < 4; ++i) ds->FieldByName(QString::fromLatin1(campos[i])).SetValue(q.value(i));
    ds->Post();
    // Edit and Post leave a change in the log that would later be sent to the database as if the
    // user had made it. Merging the log makes the new values the row's original state.
    ds->MergeChangeLog();
    carregando_ = false;
}

void TfCadCheque_Externo::AtualizaInformacoes()
{
    TClientDataSet* ds = DsPrinc();
    const int id = IDCheque();
    auto flag = [ds](const char* c) { return TextoCheque(ds, c) == QLatin1String("S"); };
    chkDevolvido->setChecked(flag("CH_DEVOLVIDO"));
    chkRepassado->setChecked(flag("CH_REPASSADO"));
    chkDepositado->setChecked(flag("CH_DEPOSITADO"));
    chkAntecipado->setChecked(flag("CH_ANTECIPADO"));
    // The account line is hidden first and comes back only if an account is found, so the number
    // of the previous cheque cannot stay on the screen.
    lblContaOperacao->setVisible(false);
    lblNumContaOperacao->setVisible(false);
    lblNumContaOperacao->clear();
    if (id <= 0) return;
    // Reads the bank account of a deposit or an anticipation, whose tables have the same key
    // columns. A table name cannot be a bound value, so it is put into the text; it comes only
    // from the two constants below.
    auto conta = [id](const char* tabela) {
        const QVariant v = DMClient->ConsultaValor(
            QStringLiteral("select BC.NUM_CONTA from %1 D join BANCO_CONTA BC on (BC.ID = D.ID_BANCO_CONTA) "
                           "where D.ID_CHEQUE_EXTERNO = ? and D.ID_EMPRESA = ?")
                .arg(QString::fromLatin1(tabela)),
            {id, EmpresaCheque()}, QStringLiteral("Controle Cheques Cliente."));
        return v.isNull() ? QString() : v.toString();
    };
    QString numero;
    if (flag("CH_DEPOSITADO")) numero = conta("CHEQUE_EXTERNO_DEPOSITADO");
    // Runs after the deposit, so for a cheque that carries both flags the account of the
    // anticipation is the one shown.
    if (flag("CH_ANTECIPADO")) numero = conta("CHEQUE_EXTERNO_ANTECIPADO");
    if (!numero.isEmpty()) {
        lblContaOperacao->setVisible(true);
        lblNumContaOperacao->setVisible(true);
        lblNumContaOperacao->setText(numero);
    }
}

// ------------------------------------------------------------------ passing on

void TfCadCheque_Externo::AtualizaRepasse()
{
    TClientDataSet* ds = DsPrinc();
    const int id = IDCheque();
    lblRepasseCheque->setText(QStringLiteral("Correntista : ") + TextoCheque(ds, "CORRENTISTA") + QStringLiteral("   Vencimento : ")
                              + TextoCheque(ds, "VENCIMENTO") + QStringLiteral("   Valor : ") + DinheiroCheque(ds->Active() && !ds->IsEmpty() ? ds->FieldByName(QStringLiteral("VALOR")).AsMoney() : Money())
                              + QStringLiteral("   Nº Cheque : ") + TextoCheque(ds, "NUM_CHEQUE"));
    // The pass-on row is read anew at every refresh, and bRepassado follows the row that was found
    // and not the flag on the cheque. The buttons and their handlers rely on it.
    const bool linha = id > 0 && DMClient->SelecionarChequeExternoRepassadoID(id);
    bRepassado = id > 0 && linha;
    TClientDataSet* r = DMClient->cdsCheque_Externo_Repassado;
    // During an entry the fields hold what the user is typing, so they are not refilled. Outside
    // one they show the stored row, or today's date and empty texts when there is none.
    if (!repasseEditando_) {
        edtDataRepasse->setDate(linha ? r->FieldByName(QStringLiteral("DATA_REPASSE")).AsDate() : Clock::Today());
        edtNomeRepasse->setText(linha ? TextoCheque(r, "NOME_REPASSE") : QString());
        edtMotivoRepasse->setText(linha ? TextoCheque(r, "MOTIVO") : QString());
    }
    const bool editando = repasseEditando_;
    // With no pass-on row only "Inserir" is open. With one and no edit only "Alterar" is; during
    // its edit "Excluir", "Cancelar" and "Salvar" are, while the entry of a new row leaves
    // "Excluir" closed.
    btRepInserir->setEnabled(!editando && !bRepassado && id > 0);
    btRepAlterar->setEnabled(!editando && bRepassado);
    btRepExcluir->setEnabled(editando && bRepassado);
    btRepCancelar->setEnabled(editando);
    btRepSalvar->setEnabled(editando);
    pnlRepasse->setEnabled(editando);
}

void TfCadCheque_Externo::btRepInserirClick()
{
    if (IDCheque() <= 0 || bRepassado) return;
    // Must be set before AtualizaRepasse: the flag opens the panel and keeps the cleared fields
    // from being refilled. The focus comes last because a disabled field cannot take it.
    repasseEditando_ = true;
    edtDataRepasse->setDate(Clock::Today());
    edtNomeRepasse->clear();
    edtMotivoRepasse->clear();
    AtualizaRepasse();
    edtDataRepasse->setFocus();
}

void TfCadCheque_Externo::btRepAlterarClick()
{
    if (!bRepassado) return;
    // The fields already show the stored row from the last refresh, so setting the flag is enough
    // to let the user change them in place.
    repasseEditando_ = true;
    AtualizaRepasse();
    edtDataRepasse->setFocus();
}

void TfCadCheque_Externo::btRepCancelarClick()
{
    // With the flag off, the refresh writes the stored row back over the fields and so drops what
    // was typed.
    repasseEditando_ = false;
    AtualizaRepasse();
}

void TfCadCheque_Externo::btRepSalvarClick()
{
    if (!repasseEditando_) return;
    if (!edtDataRepasse->date().isValid()) RecusaCheque(QStringLiteral("Atenção...\nÉ  necessário informar a Data do Repasse."), edtDataRepasse);
    if (edtNomeRepasse->text().trimmed().isEmpty())
        RecusaCheque(QStringLiteral("Atenção...\nÉ  necessário informar o Nome para quem foi repassado."), edtNomeRepasse);
    if (edtMotivoRepasse->text().trimmed().isEmpty())
        RecusaCheque(QStringLiteral("Atenção...\nÉ  necessário informar o motivo do repasse."), edtMotivoRepasse);
    const int id = IDCheque();
    // When the storing fails the method leaves with repasseEditando_ still true, so the typed
    // values stay on the screen for another try.
    if (!ChequesRecebidos::GravaRepasse(id, {edtDataRepasse->date(), edtNomeRepasse->text(), edtMotivoRepasse->text()})) return;
    // The flag is cleared first, since AtualizaRepasse would otherwise keep the panel open.
    // refrescaFlags then brings the cheque's own flags up to date in the row without a new search.
    repasseEditando_ = false;
    refrescaFlags();
    AtualizaRepasse();
    AvisoCheque(QStringLiteral("Registro gravado com sucesso."));
}

void TfCadCheque_Externo::btRepExcluirClick()
{
    if (!bRepassado) return;
    // "No" is the default button, so pressing Enter by mistake does not delete.
    if (MessageDlg(QStringLiteral("Deseja realmente excluir este registro ?"), MsgType::Confirmation, mbYesNo, mbNo) != ModalResult::Yes)
        return;
    if (!ChequesRecebidos::ExcluiRepasse(IDCheque())) return;
    repasseEditando_ = false;
    refrescaFlags();
    AtualizaRepasse();
    AvisoCheque(QStringLiteral("Registro excluido com sucesso."));
}

// ------------------------------------------------------------------ the returned cheque

void TfCadCheque_Externo::AtualizaDevolvido()
{
    TClientDataSet* ds = DsPrinc();
    const int id = IDCheque();
    lblDevolvidoCheque->setText(QStringLiteral("Nº Cheque : ") + TextoCheque(ds, "NUM_CHEQUE") + QStringLiteral("   Vencimento : ")
                                + TextoCheque(ds, "VENCIMENTO") + QStringLiteral("   Correntista : ") + TextoCheque(ds, "CORRENTISTA")
                                + QStringLiteral("   Valor : ")
                                + DinheiroCheque(ds->Active() && !ds->IsEmpty() ? ds->FieldByName(QStringLiteral("VALOR")).AsMoney() : Money()));
    // Tells whether the cheque has a return row; the balance and the buttons below depend on it.
    const bool temRetorno = id > 0 && DMClient->SelecionarChequeExternoDevolvidoID(id);
    // Without a cheque the query runs with the ID -1 and not at all skipped, so the grid does not
    // keep the payments of the cheque seen before.
    DMClient->SelecionarChequeExternoDevolvido_PG(id > 0 ? id : -1);
    rotulos();
    // The columns are chosen again after each reading, in the order listed, with the captions that
    // rotulos has just set.
    MostraSomenteColunas(gridPagamentos, {QStringLiteral("ID"), QStringLiteral("PARCELA_PG"), QStringLiteral("DT_PAGAMENTO"),
                                          QStringLiteral("VALOR"), QStringLiteral("TAXA_DESCONTO"), QStringLiteral("VALOR_DESCONTO"),
                                          QStringLiteral("TAXA_JUROS"), QStringLiteral("VALOR_JUROS"), QStringLiteral("TAXA_MULTA"),
                                          QStringLiteral("VALOR_MULTA"), QStringLiteral("lookupTipoPagamento")});
    lblSaldoDevolvido->setText(DinheiroCheque(temRetorno ? ChequesRecebidos::SaldoDevolvido(id) : Money()));
    btDevExcluir->setEnabled(true);
    // A cheque has one return at most from this tab: a new one can be entered only while there is
    // none, and only an existing one can be changed. "Excluir" stays open, because its handler
    // does its own checks and explains a refusal.
    btDevInserir->setEnabled(id > 0 && !temRetorno);
    btDevAlterar->setEnabled(temRetorno);
}

void TfCadCheque_Externo::devolucao(bool inserir)
{
    const int id = IDCheque();
    if (id <= 0) return;
    TfLancamentosChequeDevolvidoCad d(this);
    // These fields are the dialog's input and must be set before it is shown; bConfirmar is its
    // answer. A cancelled dialog leaves the tab as it was.
    d.bPagar_Baixar = false;
    d.bInserir = inserir;
    d.id_cheque = id;
    Dialogs().ShowModal(&d);
    if (!d.bConfirmar) return;
    refrescaFlags();
    AtualizaDevolvido();
    AvisoCheque(inserir ? QStringLiteral("Registro inserido com sucesso.") : QStringLiteral("Registro alterado com sucesso."));
}

void TfCadCheque_Externo::btDevInserirClick() { devolucao(true); }
void TfCadCheque_Externo::btDevAlterarClick() { devolucao(false); }

void TfCadCheque_Externo::btDevExcluirClick()
{
    const int id = IDCheque();
    TClientDataSet* dev = DMClient->cdsCheque_Externo_Devolvido;
    // The row is read again at the click and not taken from the last refresh, so a return removed
    // meanwhile is noticed before the question is asked.
    if (id <= 0 || !DMClient->SelecionarChequeExternoDevolvidoID(id) || dev->IsEmpty()) {
        AvisoCheque(QStringLiteral("Atenção...\nNenhum Registro para ser Excluido."));
        return;
    }
    // The payments have to be reversed one by one first; a return that still has any is not
    // deleted from here.
    if (ChequesRecebidos::QuantidadePagamentos(id) > 0) {
        AvisoCheque(QStringLiteral("Atenção...\nEste Cheque Devolvido possui pagamentos e não pode ser excluído.\n"
                             "Estorne os pagamentos antes de excluí-lo."));
        return;
    }
    if (MessageDlg(QStringLiteral("Deseja realmente excluir este registro ?"), MsgType::Confirmation, mbYesNo, mbNo) != ModalResult::Yes)
        return;
    // The master password is asked only after the question was answered with yes, so a "no" costs
    // the user nothing more.
    if (!SenhaMasterConfirmada(this)) return;
    if (!ChequesRecebidos::ExcluiDevolucao(id)) return;
    refrescaFlags();
    AtualizaDevolvido();
    AvisoCheque(QStringLiteral("Registro excluido com sucesso."));
}

void TfCadCheque_Externo::btDevPagarClick()
{
    const int id = IDCheque();
    if (id <= 0 || !DMClient->SelecionarChequeExternoDevolvidoID(id)) {
        AvisoCheque(QStringLiteral("Atenção...\nNenhum Registro para ser Pago / Baixado."));
        return;
    }
    // The balance is computed at the click, so a payment stored since the tab was read counts, and
    // a return that is already settled is refused before the dialog opens.
    const Money saldo = ChequesRecebidos::SaldoDevolvido(id);
    if (ChequesRecebidos::Saldado(saldo)) {
        AvisoCheque(QStringLiteral("Atenção...\nCheque Devolvido já Saldado, não pode ser mais pago."));
        return;
    }
    DMClient->RetornaIDFixoPlanoConta_Cheque_Dev_Pagto();  // stops with the settings message when missing
    TfLancamentosChequeDevolvidoBaixa d(this);
    d.bPagar_Baixar = true;
    d.bInserir = true;
    d.iID_Lancamentos = id;
    d.iID_Cliente = TextoCheque(DsPrinc(), "ID_CLIENTE").toInt();
    // The balance is handed over as text in plain "0.00" form, without the thousands separators
    // that DinheiroCheque puts in for display.
    d.edtSaldo->setText(FormatCurr(QStringLiteral("0.00"), saldo));
    Dialogs().ShowModal(&d);
    if (!d.bConfirmar) return;
    AtualizaDevolvido();
    // The balance is asked for once more after the payment, and the message tells a part payment
    // from the one that settles the cheque.
    if (!ChequesRecebidos::Saldado(ChequesRecebidos::SaldoDevolvido(id))) AvisoCheque(QStringLiteral("Registro Pago / Baixado com sucesso."));
    else AvisoCheque(QStringLiteral("Registro Pago/Baixado e \" Quitado \" com sucesso."));
}

void TfCadCheque_Externo::btDevEstornarClick()
{
    TClientDataSet* pg = DMClient->cdsCheque_Externo_Dev_Pagto;
    if (!pg->Active() || pg->IsEmpty()) {
        AvisoCheque(QStringLiteral("Atenção...\nNenhum Registro para ser Excluido."));
        return;
    }
    // The payment reversed is the one selected in the grid, since the grid and pg share the same
    // dataset and current row.
    if (!ChequesRecebidos::Estorna(this, pg->FieldByName(QStringLiteral("ID")).AsInteger())) return;
    AtualizaDevolvido();
    AvisoCheque(QStringLiteral("Registro estornado com sucesso."));
}

void TfCadCheque_Externo::btDevReciboClick()
{
    TClientDataSet* pg = DMClient->cdsCheque_Externo_Dev_Pagto;
    if (!pg->Active() || pg->IsEmpty()) {
        AvisoCheque(QStringLiteral("Nenhum registro de pagamento a ser visualizado."));
        return;
    }
    // The receivables' payment receipt, two copies, with the cheque in the client's places.
    TClientDataSet* ch = DsPrinc();
    auto rel = Relatorios::Cria<IComprovantePagamento>(QStringLiteral("TfRelComprovantePagtoAReceber"), this);
    if (!rel) return;
    // The receipt's number and instalment come from the payment selected in the grid. The client's
    // places hold the cheque's ID and its account holder, not the ID and name of the client in the
    // register.
    rel->SetCampo(QStringLiteral("rlID"), TextoCheque(pg, "ID"));
    rel->SetCampo(QStringLiteral("rlParcela"), TextoCheque(pg, "PARCELA_PG"));
    rel->SetCampo(QStringLiteral("rlIDCliente"), TextoCheque(ch, "ID"));
    rel->SetCampo(QStringLiteral("rlNomeCliente"), TextoCheque(ch, "CORRENTISTA"));
    rel->SetCampo(QStringLiteral("rlDataVencimento"), TextoCheque(ch, "VENCIMENTO"));
    rel->SetCampo(QStringLiteral("rlValorOriginal"), DinheiroCheque(ch->FieldByName(QStringLiteral("VALOR")).AsMoney()));
    rel->SetCampo(QStringLiteral("rlDataPagamento"), TextoCheque(pg, "DT_PAGAMENTO"));
    // Pairs each place on the receipt with its column in the payment, so a further amount needs
    // only one more pair here.
    for (const auto& [rotulo, campo] : {std::pair{"rlValorPago", "VALOR"}, std::pair{"rlDesconto", "VALOR_DESCONTO"},
                                        std::pair{"rlJuros", "VALOR_JUROS"}, std::pair{"rlMulta", "VALOR_MULTA"}})
        rel->SetCampo(QString::fromLatin1(rotulo), DinheiroCheque(pg->FieldByName(QString::fromLatin1(campo)).AsMoney()));
    rel->SetCampo(QStringLiteral("rlTipoPagto"), QStringLiteral("Cheque Devolvido"));
    rel.form->Preview(rel.form->RLReport(), this);
}
