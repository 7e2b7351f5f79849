/*
 * Runs one form for incoming and outgoing invoices: a search page that lists notes and a register
 * page that edits one header with its items, taxes and payments. The direction is fixed at
 * construction, filters the list queries and is written to the header on inclusion, change and
 * save. State lives in datasets shared through the data modules: the list cursor picks the note,
 * carregaNota reads its header and items, and the last supplier lookup feeds the supplier rules.
 * Saving runs in a fixed order: validate, total, write the totals, apportion the IBPT taxes, then
 * the base save. A note whose status is "V" is closed to changes, discounts and deletion.
 */
#include "fiscal/uNotaFiscal.h"

#include "data/ConfiguracoesGerais.h"
#include "data/TomaRegistro.h"
#include "data/Transacao.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "fiscal/NotaFiscalCampos.h"
#include "data/fiscal/uConfiguracao_NFe_NFCe.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DataSetTableModel.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"
#include "formparts/CadastroControles.h"
#include "formparts/AuxiliaresPainel.h"
#include "data/reports/uDMRelClient.h"
#include "formparts/uParamRelDinamico.h"
#include "formparts/Relatorios.h"
#include "formparts/RelatoriosVendas.h"
#include "formparts/uConsultaFornecedor.h"
#include "formparts/PesquisaVendas.h"
#include "formparts/UDescontoAcrescimo.h"
#include "shell/ProgressGuard.h"
#include "shell/base/DBControls.h"
#include "shell/base/FormBaseHooks.h"
#include "shell/uPrincipal.h"

#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>
#include <optional>

namespace {

namespace rot = NotaFiscalRotinas;

// These accessors return datasets that belong to the data module, not to the form. Their cursors
// are therefore shared state: moving the one of lista() changes which note idPesquisa reports, and
// reopening nota() replaces the header that the bound edits show. DMClient must exist before they
// are called.
TClientDataSet& nota() { return *DMClient->cdsNotaFiscal; }
TClientDataSet& lista() { return *DMClient->cdsNotaFiscalRel_Resumido; }
TClientDataSet& itens() { return *DMClient->cdsNotaFiscalItemRel; }

using nf_opcoes::define;
using nf_opcoes::editando;
using nf_opcoes::texto;
using nf_opcoes::valor;
// Converts to double for display. Amounts that are stored or added stay in Money and are rounded
// where they are written.
QString reais(Money m) { return FormatFloat(QStringLiteral("R$ #,##0.00"), m.toDouble()); }

// The wait of the separate progress program for the scope.
struct Espera {
    // The hook is optional, so it is fetched and tested before the call; the second pair of
    // parentheses calls what the first returned. The pause runs even when no hook is installed.
    explicit Espera(int ms)
    {
        if (FormBaseHooks::IniciaEspera()) FormBaseHooks::IniciaEspera()();
        Clock::Pausa(ms);
    }
    // Ends the wait on every way out of the scope, early returns and exceptions such as Abort
    // included, so the methods that declare an Espera need no closing call.
    ~Espera()
    {
        if (FormBaseHooks::TerminaEspera()) FormBaseHooks::TerminaEspera()();
    }
};

void mensagem(const QString& t)
{
    // The application comes to the front first, since a message box behind another window, such as
    // that of the progress program, would leave the user waiting on a form that does not answer.
    BringApplicationToFront();
    ShowMessage(t);
}

QPushButton* botao(const QString& caption, const char* nome, QWidget* pai)
{
    // The parent widget owns the button, so no caller deletes it; the members that receive the
    // pointer are plain references to it.
    auto* b = new QPushButton(caption, pai);
    b->setObjectName(QString::fromLatin1(nome));
    return b;
}

}  // namespace

// ====================================================================== creation

TfNotaFiscal::TfNotaFiscal(QWidget* parent)
    : TfNotaFiscal(fPrincipal ? fPrincipal->vTipoNotaFiscalEouS : QStringLiteral("Entrada"), parent)
{
}

// Whatever is not exactly "Saida" after trimming becomes "Entrada", case included: " Saida " gives
// "S", while "saida" gives "E". The pair vEntradaSaida and vTipo_Operacao is set here together,
// one for texts and the other for queries and the header.
TfNotaFiscal::TfNotaFiscal(const QString& entradaSaida, QWidget* parent) : TfFormBase(parent)
{
    setObjectName(QStringLiteral("fNotaFiscal"));
    vEntradaSaida = entradaSaida.trimmed() == QLatin1String("Saida") ? QStringLiteral("Saida") : QStringLiteral("Entrada");
    vTipo_Operacao = vEntradaSaida == QLatin1String("Saida") ? QStringLiteral("S") : QStringLiteral("E");
    setWindowTitle(QStringLiteral("Nota Fiscal de \"%1\"").arg(vEntradaSaida));
    SetDsPrinc(DMClient->cdsNotaFiscal);
    // The pages are built before anything below touches a widget: pEntradaSaida and the sender and
    // recipient labels come from montaCadastro, and listaNotas ends in TotalizarConsulta, which
    // writes to the labels made by montaConsulta.
    montaConsulta();
    montaCadastro();
    montaAbaItens();
    montaOpcoes();
    montaNFe();
    pEntradaSaida->setText(QStringLiteral("N.F. ") + vEntradaSaida);
    // The upper label stands beside the current company and the lower one beside the supplier
    // code. On an outgoing note the company is the sender, on an incoming one it is the recipient,
    // so the two captions trade places.
    if (Saida()) {
        LRemetenteDestinatarioSuperior->setText(QStringLiteral("Remetente :"));
        LRemetenteDestinatarioInferior->setText(QStringLiteral("Destinatário :"));
    } else {
        LRemetenteDestinatarioSuperior->setText(QStringLiteral("Destinatário :"));
        LRemetenteDestinatarioInferior->setText(QStringLiteral("Remetente :"));
    }
    sbEmitirNFe->setVisible(Saida());
    dtpInicio->setDate(Clock::Today());
    dtpFinal->setDate(Clock::Today());
    // The first list covers today's notes of the current company, with status index 0 and no SEFAZ
    // situation. bbLocalizarClick has not run yet, so filtrosUltimaPesquisa_ stays empty and later
    // code that needs it falls back to these same filters.
    listaNotas(Clock::Today(), Clock::Today(), rot::CondicaoFiltros({0, QString(), DMClient->idEmpresa_DM}), true);
    habilitaEdicaoNota(false);
    cBoxTipoFormaPagamento->setCurrentIndex(0);
}

void TfNotaFiscal::montaConsulta()
{
    // The page must already carry a QVBoxLayout, because con is used directly for the inserts
    // below. The search row comes from the shared sales search, and its pointers are copied into
    // the form's members so that the handlers can read them.
    auto* con = qobject_cast<QVBoxLayout*>(pagConsulta->layout());
    auto l = pesquisa_vendas::CriaLinha(pagConsulta, QStringLiteral("Nota em Edição"), QStringLiteral("Nota Validada"));
    rbPeriodo = l.rbPeriodo;
    rbCampos = l.rbCampos;
    dtpInicio = l.dtpInicio;
    dtpFinal = l.dtpFinal;
    cboxFiltro = l.cboxFiltro;
    l.cboxFiltroVendedor->setVisible(false);
    // The caption is found by its text. If the shared row changed the word "Vendedor", the label
    // would stay visible beside a combo that is hidden.
    for (QLabel* r : l.topo->findChildren<QLabel*>())
        if (r->text().startsWith(QStringLiteral("Vendedor"))) r->setVisible(false);
    l.linha->addWidget(new QLabel(QStringLiteral("Filtrar Status SEFAZ :"), l.topo));
    cboxFiltroSEFAZ = new QComboBox(l.topo);
    cboxFiltroSEFAZ->setObjectName(QStringLiteral("cboxFiltroSEFAZ"));
    cboxFiltroSEFAZ->addItems(rot::EntradasFiltroSefaz());
    l.linha->addWidget(cboxFiltroSEFAZ);
    l.linha->addStretch();
    pesquisa_vendas::ConcluiBusca(con, pagConsulta, l.topo, cbxCampos, cboxTipoConsulta, edtPesquisa);

    // The inherited Grid is hidden rather than removed: its place in the layout still marks where
    // GridNotas is inserted further down.
    Grid->setVisible(false);
    GridNotas = new QTableView(pagConsulta);
    GridNotas->setObjectName(QStringLiteral("GridNotas"));
    GridNotas->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridNotas->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridNotas->verticalHeader()->setDefaultSectionSize(22);
    BindGrid(GridNotas, &lista());
    // In each pair the first text is a field of the list dataset and the second its heading, so a
    // field renamed in the query has to be renamed here too.
    historico_cliente::ColunasFixas(
        GridNotas, &lista(),
        {{"ID", "ID"}, {"xStatus_Nota", "Status N.F."}, {"xNFe_Situacao", "Status Sefaz"}, {"NUMERO", "Número"},
         {"SERIE", "Série"}, {"DATA_EMISSAO", "Emissão"}, {"NOMEFANTASIA", "Nome Fantasia"}, {"RAZAOSOCIAL", "Razão Social"},
         {"CNPJ", "CNPJ"}, {"CPF", "CPF"}, {"CFOP", "CFOP"}, {"xValorTotalProdutos", "Total Produtos"},
         {"xTotalDesconto", "Desconto"}, {"xTotalAcrescimo", "Acréscimo"}, {"xTotalICMS", "ICMS"}, {"xTotalICMS_ST", "ICMS ST"},
         {"xTotalIPI", "IPI"}, {"xValorTotalNota", "Total Nota"}, {"xTipo_Operacao", "Operação"}, {"NOMEUSUARIO", "Usuário"}});
    con->insertWidget(con->indexOf(Grid), GridNotas, 1);
    GridExportacao = GridNotas;
    connect(GridNotas, &QTableView::doubleClicked, this, [this] {
        // The handler can run code that destroys the form. The QPointer turns null in that case,
        // and the test before AtualizaAcoes keeps the lambda from using a dead object.
        QPointer<TfNotaFiscal> self(this);
        RunHandler([this] { GridDblClick(); });
        if (self) AtualizaAcoes();
    });

    auto* totais = new QWidget(pagConsulta);
    auto* tl = new QGridLayout(totais);
    tl->setContentsMargins(0, 0, 0, 0);
    auto rotulo = [totais](const char* nome, const char* inicial) {
        auto* r = new QLabel(QString::fromUtf8(inicial), totais);
        r->setObjectName(QString::fromLatin1(nome));
        return r;
    };
    LQuantidade = rotulo("LQuantidade", "0");
    LTotalValorBruto = rotulo("LTotalValorBruto", "R$ 0,00");
    LTotalValorLiquido = rotulo("LTotalValorLiquido", "R$ 0,00");
    LQuantidadeNaoFechado = rotulo("LQuantidadeNaoFechado", "0");
    LTotalValorBrutoNaoFechado = rotulo("LTotalValorBrutoNaoFechado", "R$ 0,00");
    LTotalValorLiquidoNaoFechado = rotulo("LTotalValorLiquidoNaoFechado", "R$ 0,00");
    // The table copies the label pointers, so the six rotulo calls above have to come first; built
    // earlier, it would hold pointers not yet set.
    const std::vector<std::pair<const char*, QLabel*>> linhas[] = {
        {{"Quantidade de Notas :", LQuantidade}, {"Total Geral Bruto :", LTotalValorBruto}, {"Total Geral Liquido :", LTotalValorLiquido}},
        {{"Quantidade de Notas não Fechadas :", LQuantidadeNaoFechado},
         {"Total Geral Bruto Não Fechadas :", LTotalValorBrutoNaoFechado},
         {"Total Geral Liquido Não Fechadas :", LTotalValorLiquidoNaoFechado}}};
    // A caption goes to column 2c and its value to 2c + 1, so the third pair (c = 2) takes columns
    // 4 and 5. Column 6 is left empty to stretch, and the report button stands in column 7 across
    // both rows.
    for (int i = 0; i < 2; ++i)
        for (int c = 0; c < 3; ++c) {
            tl->addWidget(new QLabel(QString::fromUtf8(linhas[i][size_t(c)].first), totais), i, 2 * c);
            tl->addWidget(linhas[i][size_t(c)].second, i, 2 * c + 1);
        }
    tl->setColumnStretch(6, 1);
    sbRelResumoPeriodo = botao(QStringLiteral("Relatório Resumido no Período"), "sbRelResumoPeriodo", totais);
    tl->addWidget(sbRelResumoPeriodo, 0, 7, 2, 1);
    connect(sbRelResumoPeriodo, &QPushButton::clicked, this, [this] { RunHandler([this] { sbRelResumoPeriodoClick(); }); });
    con->addWidget(totais);

    // The toggled signal fires when rbPeriodo loses the check as well as when it gains it, so
    // rbCampos needs no connection of its own.
    connect(rbPeriodo, &QRadioButton::toggled, this, [this] { rgTipoPesquisaClick(); });
    connect(edtPesquisa, &QLineEdit::returnPressed, this, [this] { RunHandler([this] { bbLocalizarClick(); }); });
    // A null slot removes whatever was connected from this signal to the form. Otherwise Return in
    // the ID box could run an earlier handler besides FiltrarPorID.
    disconnect(edtFiltroID, &QLineEdit::returnPressed, this, nullptr);
    connect(edtFiltroID, &QLineEdit::returnPressed, this, [this] { RunHandler([this] { FiltrarPorID(); }); });
    cbxCampos->clear();
    cbxCampos->addItems(rot::CamposPesquisa());
    // Called once by hand, since no toggle has fired yet and the widgets of the unused search type
    // have to be hidden from the start.
    rgTipoPesquisaClick();
}

void TfNotaFiscal::montaCadastro()
{
    TClientDataSet* ds = &nota();
    GroupBox1->setVisible(false);
    PaginaExtra->setVisible(true);
    PaginaExtra->setTabText(0, QStringLiteral("Dados Nota Fiscal"));
    PaginaExtra->setTabText(1, QStringLiteral("Faturas / Contas a Pagar "));
    const auto aba = [this](QWidget*& w, const char* nome, const QString& t) {
        w = new QWidget(PaginaExtra);
        w->setObjectName(QString::fromLatin1(nome));
        PaginaExtra->addTab(w, t);
    };
    // The order of these calls matters. After the two tabs at 0 and 1, the new ones take 2 to 6,
    // and other methods address TabDI as 4 and TabDifal as 6. A tab inserted in between would make
    // them show or hide the wrong page.
    aba(tbsInfoNFe, "tbsInfoNFe", QStringLiteral("Informações Adicionais NFe"));
    aba(tbsTributacao, "tbsTributacao", QStringLiteral("Tributação"));
    aba(TabDI, "TabDI", QStringLiteral("Declaração de Importação"));
    aba(TabCCe, "TabCCe", QStringLiteral("Carta de Correção CC-e"));
    aba(TabDifal, "TabDifal", QStringLiteral("Difal - Diferença de Alíquota"));

    auto* dados = new QVBoxLayout(tshCadastroExtra);
    dados->setContentsMargins(2, 2, 2, 2);
    dados->setSpacing(2);
    PanelDados = new QGroupBox(tshCadastroExtra);
    PanelDados->setObjectName(QStringLiteral("PanelDados"));
    auto* cab = new QGridLayout(PanelDados);
    cab->setContentsMargins(4, 2, 4, 2);
    cab->setVerticalSpacing(2);
    const auto rot_ = [&](const QString& t, int l, int c) { cab->addWidget(new QLabel(t, PanelDados), l, c); };
    // Makes an edit bound to one header column, so what is typed reaches nota() without code here.
    // The span widens the edit over several grid columns. Capturing by reference works because the
    // lambda is used only while this method runs.
    const auto campo = [&](const char* coluna, const char* nome, int l, int c, int span = 1) {
        auto* e = new TDBEdit(ds, QString::fromLatin1(coluna), PanelDados);
        e->setObjectName(QString::fromLatin1(nome));
        cab->addWidget(e, l, c, 1, span);
        return e;
    };
    LRemetenteDestinatarioInferior = new QLabel(PanelDados);
    cab->addWidget(LRemetenteDestinatarioInferior, 0, 0);
    auto* lblCodigo = new QLabel(QStringLiteral("Có&digo Fornecedor:"), PanelDados);
    cab->addWidget(lblCodigo, 0, 1);
    DBEditIDFornecedor = campo("ID_FORNECEDOR", "DBEditIDFornecedor", 0, 2);
    // The buddy makes the mnemonic of the caption ("Có&digo") move the focus to the supplier code.
    lblCodigo->setBuddy(DBEditIDFornecedor);
    bbLocalizaFornecedor = botao(QStringLiteral("..."), "bbLocalizaFornecedor", PanelDados);
    bbLocalizaFornecedor->setMaximumWidth(32);
    cab->addWidget(bbLocalizaFornecedor, 0, 3);
    rot_(QStringLiteral("Nome do Fornecedor (Razão Social):"), 0, 4);
    // The name and the CPF/CNPJ are not bound to the note, which stores just ID_FORNECEDOR. Code
    // that changes the supplier or empties the note has to fill or clear these two edits itself.
    EditNomeFornecedor = new QLineEdit(PanelDados);
    EditNomeFornecedor->setObjectName(QStringLiteral("EditNomeFornecedor"));
    EditNomeFornecedor->setReadOnly(true);
    cab->addWidget(EditNomeFornecedor, 0, 5, 1, 3);
    rot_(QStringLiteral("CPF/CNPJ:"), 0, 8);
    editCpfCnpj = new QLineEdit(PanelDados);
    editCpfCnpj->setObjectName(QStringLiteral("editCpfCnpj"));
    editCpfCnpj->setReadOnly(true);
    cab->addWidget(editCpfCnpj, 0, 9);

    rot_(QStringLiteral("CFOP:"), 1, 0);
    dblID_CFOP = new TDBComboLookup(ds, QStringLiteral("ID_CFOP"), DMClient->cdsCFOP, QStringLiteral("ID"), QStringLiteral("ID"),
                                    PanelDados);
    dblID_CFOP->setObjectName(QStringLiteral("dblID_CFOP"));
    cab->addWidget(dblID_CFOP, 1, 1);
    rot_(QStringLiteral("Data Emissão:"), 1, 2);
    EditDataEmissao = campo("DATA_EMISSAO", "EditDataEmissao", 1, 3);
    rot_(QStringLiteral("Data Entrada/Saída:"), 1, 4);
    EditDataEntradaSaida = campo("DATA_ENTRADA_SAIDA", "EditDataEntradaSaida", 1, 5);
    rot_(QStringLiteral("Hora:"), 1, 6);
    DBEditHora = campo("HORA_ENTRADA_SAIDA", "DBEditHora", 1, 7);
    rot_(QStringLiteral("ID:"), 1, 8);
    DBEditID = campo("ID", "DBEditID", 1, 9);
    DBEditID->setReadOnly(true);

    rot_(QStringLiteral("Numero:"), 2, 0);
    DBEditNumero = campo("NUMERO", "DBEditNumero", 2, 1);
    rot_(QStringLiteral("Série:"), 2, 2);
    DBEditSerie = campo("SERIE", "DBEditSerie", 2, 3);
    rot_(QStringLiteral("Transportadora:"), 2, 4);
    // A fragment of blanks adds no condition, so the lookup starts with active and inactive
    // carriers alike and can show the carrier of an old note. ac_incluirExecute narrows the list
    // to ativo = 'S' for a new one.
    DMClient->LocalizaTransportadora(SqlFragment(QStringLiteral("  ")));
    dblID_Transportadora = new TDBComboLookup(ds, QStringLiteral("ID_TRANSPORTADORA"), DMClient->cdsTransportadora,
                                              QStringLiteral("ID"), QStringLiteral("NOMEFANTASIA"), PanelDados);
    dblID_Transportadora->setObjectName(QStringLiteral("dblID_Transportadora"));
    cab->addWidget(dblID_Transportadora, 2, 5, 1, 3);
    rot_(QStringLiteral("Forma Pagamento:"), 2, 8);
    cBoxTipoFormaPagamento = new QComboBox(PanelDados);
    cBoxTipoFormaPagamento->setObjectName(QStringLiteral("cBoxTipoFormaPagamento"));
    // The position is the stored code: "A Vista" is 0, "A Prazo" 1 and "Outros" 2 in
    // INDICADOR_FORMA_PAGAMENTO. Reordering the texts would change the meaning of saved notes.
    cBoxTipoFormaPagamento->addItems({QStringLiteral("A Vista"), QStringLiteral("A Prazo"), QStringLiteral("Outros")});
    cab->addWidget(cBoxTipoFormaPagamento, 2, 9);

    rot_(QStringLiteral("Frete:"), 3, 0);
    cBoxModelFrete = new QComboBox(PanelDados);
    cBoxModelFrete->setObjectName(QStringLiteral("cBoxModelFrete"));
    // This combo is not bound. IndiceDoFrete turns the stored code into a position and
    // FreteDoIndice turns it back in GravarTotaisNota, so the order of the texts has to agree with
    // both.
    cBoxModelFrete->addItems({QStringLiteral("Por Conta do Emitente"), QStringLiteral("Por Conta do Destinatário/Remetente"),
                              QStringLiteral("Por Conta de Terceiros"), QStringLiteral("Sem Frete")});
    cab->addWidget(cBoxModelFrete, 3, 1, 1, 2);
    rot_(QStringLiteral("Fornecedor Optante Simples"), 3, 3);
    dbOpSimples = new TDBComboValores(ds, QStringLiteral("REGIME_SIMPLES"),
                                      {{QStringLiteral("S"), QStringLiteral("Sim")}, {QStringLiteral("N"), QStringLiteral("Não")}},
                                      PanelDados);
    dbOpSimples->setObjectName(QStringLiteral("dbOpSimples"));
    cab->addWidget(dbOpSimples, 3, 4);
    rot_(QStringLiteral("Finalidade:"), 3, 5);
    // The field keeps the code and the user sees the text. Code "2" is the one that
    // mostraComplemento looks for to show the complement type.
    dbFinalidade = new TDBComboValores(ds, QStringLiteral("TIPO_NOTA"),
                                       {{QStringLiteral("1"), QStringLiteral("Emissão Normal")},
                                        {QStringLiteral("2"), QStringLiteral("NF-e Complementar")},
                                        {QStringLiteral("3"), QStringLiteral("NF-e de Ajuste")},
                                        {QStringLiteral("4"), QStringLiteral("NF-e de Devolução")}},
                                       PanelDados);
    dbFinalidade->setObjectName(QStringLiteral("dbFinalidade"));
    cab->addWidget(dbFinalidade, 3, 6);
    lblTipoCompl = new QLabel(QStringLiteral("Tipo Complemento:"), PanelDados);
    cab->addWidget(lblTipoCompl, 3, 7);
    dbTipoComplemento = new TDBComboValores(ds, QStringLiteral("TIPO_COMPLEMENTO"),
                                            {{QStringLiteral("1"), QStringLiteral("Complemento de preço")},
                                             {QStringLiteral("2"), QStringLiteral("Complemento de ICMS")}},
                                            PanelDados);
    dbTipoComplemento->setObjectName(QStringLiteral("dbTipoComplemento"));
    cab->addWidget(dbTipoComplemento, 3, 8, 1, 2);
    dados->addWidget(PanelDados);

    // Items.
    auto* gbItens = new QGroupBox(QStringLiteral("  Produtos Lançados :   ( para excluir um produto já lançado, selecione o registro "
                                                 "e aperte DELETE no teclado | para Alterar botão direito do mouse )"),
                                  tshCadastroExtra);
    auto* il = new QVBoxLayout(gbItens);
    GridItens = new QTableView(gbItens);
    GridItens->setObjectName(QStringLiteral("GridItens"));
    GridItens->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridItens->setEditTriggers(QAbstractItemView::NoEditTriggers);
    BindGrid(GridItens, &itens());
    historico_cliente::ColunasFixas(
        GridItens, &itens(),
        {{"CODBAR", "Código de Barra"}, {"DESCRICAOECF", "Descrição"}, {"REFFABRICANTE", "Ref. Fabricante"},
         {"QUANTIDADE", "Quantidade"}, {"VALOR_UNITARIO", "Valor Unitário"}, {"VALOR_DESCONTO", "Desconto"},
         {"VALOR_ACRESCIMO", "Acréscimo"}, {"VALOR_TOTAL", "Valor Total"}, {"ID_CFOP", "CFOP"}, {"CST", "CST"}, {"NCM", "NCM"},
         {"BASE_ICMS", "Base ICMS"}, {"TAXA_ICMS", "% ICMS"}, {"VALOR_ICMS", "Valor ICMS"}, {"TAXA_ICMS_ST", "% ICMS ST"},
         {"VALOR_ICMS_ST", "Valor ICMS ST"}, {"TAXA_IPI", "% IPI"}, {"VALOR_IPI", "Valor IPI"}, {"ID_PRODUTO", "ID Produto"},
         {"ID", "ID"}});
    GridItens->setMinimumHeight(60);
    il->setContentsMargins(4, 2, 4, 2);
    il->setSpacing(2);
    il->addWidget(GridItens, 1);
    LSomaPecas = new QLabel(gbItens);
    LSomaPecas->setObjectName(QStringLiteral("LSomaPecas"));
    il->addWidget(LSomaPecas);
    dados->addWidget(gbItens, 1);

    auto* baixo = new QHBoxLayout;
    pcInformacoes = new QTabWidget(tshCadastroExtra);
    pcInformacoes->setObjectName(QStringLiteral("pcInformacoes"));
    const auto abaInfo = [this](QWidget*& w, const char* nome, const QString& t) {
        w = new QWidget(pcInformacoes);
        w->setObjectName(QString::fromLatin1(nome));
        pcInformacoes->addTab(w, t);
    };
    // The position counts here as well: AtualizarSituacaoTela shows or hides tab 2 for the
    // payments, and mostraAbasImportacao tab 3 for the import tax.
    abaInfo(tshCalculoImposto, "tshCalculoImposto", QStringLiteral("Calculo do Imposto"));
    abaInfo(tshInseirItens, "tshInseirItens", QStringLiteral("Incluir Item"));
    abaInfo(tbsTiposPagamentos, "tbsTiposPagamentos", QStringLiteral("Tipo de Pagamento"));
    abaInfo(TabImposto_Import, "TabImposto_Import", QStringLiteral("Imposto de Impostação"));
    // PanelItem is the item tab itself under a second name, so enabling or disabling PanelItem
    // acts on the whole page.
    PanelItem = tshInseirItens;
    auto* calc = new QGridLayout(tshCalculoImposto);
    calc->setContentsMargins(4, 2, 4, 2);
    calc->setVerticalSpacing(2);
    int posicao = 0;
    // Places the fields three to a row from a running counter. The fifth field has posicao = 4, so
    // it falls in row 1, group 1: its caption in column 2 and its edit in column 3. The counter is
    // captured by reference and advances with each call.
    const auto valorEdit = [&](const char* coluna, const char* nome, const QString& t, QGridLayout* f, QWidget* pai) {
        auto* e = new TDBEdit(ds, QString::fromLatin1(coluna), pai);
        e->setObjectName(QString::fromLatin1(nome));
        const int l = posicao / 3, c = posicao % 3;
        ++posicao;
        f->addWidget(new QLabel(t, pai), l, 2 * c);
        f->addWidget(e, l, 2 * c + 1);
        return e;
    };
    DBEditBaseCalcICMS = valorEdit("BASE_CALC_ICMS", "DBEditBaseCalcICMS", QStringLiteral("Base Cálculo ICMS:"), calc, tshCalculoImposto);
    DBEditValorICMS = valorEdit("VALOR_ICMS", "DBEditValorICMS", QStringLiteral("Valor ICMS:"), calc, tshCalculoImposto);
    DBEditValorIPI = valorEdit("VALOR_IPI", "DBEditValorIPI", QStringLiteral("Valor IPI:"), calc, tshCalculoImposto);
    DBEditValorFrete = valorEdit("VALOR_FRETE", "DBEditValorFrete", QStringLiteral("Valor Frete:"), calc, tshCalculoImposto);
    DBEditValorSeguro = valorEdit("VALOR_SEGURO", "DBEditValorSeguro", QStringLiteral("Valor Seguro:"), calc, tshCalculoImposto);
    DBEditOutrasDespAc =
        valorEdit("OUTRAS_DESPESAS_ACESSORIAS", "DBEditOutrasDespAc", QStringLiteral("Outras Despesas:"), calc, tshCalculoImposto);
    // These three are sums that TotalizarNota takes from the items, hence read-only.
    // AplicarFornecedor opens them for a supplier whose UF is "EX".
    for (TDBEdit* e : {DBEditBaseCalcICMS, DBEditValorICMS, DBEditValorIPI}) e->setReadOnly(true);
    auto* imp = new QGridLayout(TabImposto_Import);
    // The second grid counts from zero again. Without this its first field would continue at
    // posicao = 6 and land in row 2.
    posicao = 0;
    dbEditBaseImport = valorEdit("TOTAL_BASE_IMPOSTO_IMPORT", "dbEditBaseImport", QStringLiteral("Base Imposto Importação:"), imp,
                                 TabImposto_Import);
    dbEditTotalImport =
        valorEdit("TOTAL_IMPOSTO_IMPORT", "dbEditTotalImport", QStringLiteral("Total Imposto Importação:"), imp, TabImposto_Import);
    // The vertical policy keeps the tabs from growing past their natural height, which leaves the
    // spare room of the page to the item grid.
    pcInformacoes->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    baixo->addWidget(pcInformacoes, 1);

    gBoxTotais = new QGroupBox(QStringLiteral("  Funções :"), tshCadastroExtra);
    gBoxTotais->setObjectName(QStringLiteral("gBoxTotais"));
    gBoxTotais->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Maximum);
    auto* tg = new QGridLayout(gBoxTotais);
    const auto lbl = [this](const char* nome) {
        auto* r = new QLabel(gBoxTotais);
        r->setObjectName(QString::fromLatin1(nome));
        return r;
    };
    pEntradaSaida = lbl("pEntradaSaida");
    LRemetenteDestinatarioSuperior = lbl("LRemetenteDestinatarioSuperior");
    LEmpresaCorrente = lbl("LEmpresaCorrente");
    // Two texts share the place of one indicator. AtualizarSituacaoTela and ac_incluirExecute show
    // one and hide the other, so both must be changed together.
    ImageValidadorOK = new QLabel(QStringLiteral("Nota Validada"), gBoxTotais);
    ImageValidadorNao = new QLabel(QStringLiteral("Nota não Validada"), gBoxTotais);
    tg->addWidget(new QLabel(QStringLiteral("Valor Total Produtos"), gBoxTotais), 0, 0);
    lblSubTotal = lbl("lblSubTotal");
    tg->addWidget(lblSubTotal, 0, 1);
    tg->addWidget(pEntradaSaida, 0, 2);
    tg->addWidget(LRemetenteDestinatarioSuperior, 0, 3);
    lblDescAcrescDescricao = lbl("lblDescAcrescDescricao");
    tg->addWidget(lblDescAcrescDescricao, 1, 0);
    lblDescontoAcrescimo = lbl("lblDescontoAcrescimo");
    tg->addWidget(lblDescontoAcrescimo, 1, 1);
    tg->addWidget(LEmpresaCorrente, 1, 2, 1, 2);
    tg->addWidget(new QLabel(QStringLiteral("Valor Total da Nota"), gBoxTotais), 2, 0);
    lblValorTotal = lbl("lblValorTotal");
    tg->addWidget(lblValorTotal, 2, 1);
    tg->addWidget(ImageValidadorOK, 2, 2);
    tg->addWidget(ImageValidadorNao, 2, 3);
    sbDescAcresc = botao(QStringLiteral("Desconto / Acréscimo - F11"), "sbDescAcresc", gBoxTotais);
    sbFecharNota = botao(QStringLiteral("Fechar Nota - F12"), "sbFecharNota", gBoxTotais);
    sbReabrirNota = botao(QStringLiteral("Reabrir Nota - F12"), "sbReabrirNota", gBoxTotais);
    sbEmitirNFe = botao(QStringLiteral("Emitir NF-e - F10"), "sbEmitirNFe", gBoxTotais);
    sbReplicarNota = botao(QStringLiteral("Replicar esta Nota Fiscal"), "sbReplicarNota", gBoxTotais);
    tg->addWidget(sbDescAcresc, 3, 0, 1, 2);
    tg->addWidget(sbFecharNota, 3, 2);
    tg->addWidget(sbReabrirNota, 3, 3);
    tg->addWidget(sbEmitirNFe, 4, 0, 1, 2);
    tg->addWidget(sbReplicarNota, 4, 2, 1, 2);
    lblDescricaoProduto = new QLabel(gBoxTotais);
    tg->addWidget(lblDescricaoProduto, 5, 0, 1, 4);
    tg->setVerticalSpacing(2);
    tg->setContentsMargins(4, 2, 4, 2);
    baixo->addWidget(gBoxTotais);
    dados->addLayout(baixo);
    connect(sbDescAcresc, &QPushButton::clicked, this, [this] { RunHandler([this] { sbDescAcrescClick(); }); });
    connect(sbFecharNota, &QPushButton::clicked, this, [this] { RunHandler([this] { FecharNota(); }); });
    connect(sbReabrirNota, &QPushButton::clicked, this, [this] { RunHandler([this] { ReabrirNota(); }); });
    connect(sbEmitirNFe, &QPushButton::clicked, this, [this] { RunHandler([this] { EmitirNFe(); }); });

    // The fiscal buttons of the NF-e tab.
    auto* nfe = new QHBoxLayout;
    bbVisualizarDANFE = botao(QStringLiteral("Visualizar DANFE"), "bbVisualizarDANFE", tbsInfoNFe);
    bbCancelarNFe = botao(QStringLiteral("Cancelar NF-e"), "bbCancelarNFe", tbsInfoNFe);
    bbInutilizarNFe = botao(QStringLiteral("Inutilizar NF-e"), "bbInutilizarNFe", tbsInfoNFe);
    bbPreVisualizarNFe = botao(QStringLiteral("Pré Visualizar NF"), "bbPreVisualizarNFe", tbsInfoNFe);
    bbVerificarNFe = botao(QStringLiteral("Verificar NF-e"), "bbVerificarNFe", tbsInfoNFe);
    bbEmitirContingencia = botao(QStringLiteral("Emitir NF-e Contingência"), "bbEmitirContingencia", tbsInfoNFe);
    for (QPushButton* b : {bbVisualizarDANFE, bbCancelarNFe, bbInutilizarNFe, bbPreVisualizarNFe, bbVerificarNFe, bbEmitirContingencia})
        nfe->addWidget(b);
    nfe->addStretch();

    // The grids of the further tabs, loaded when the tab shows.
    const auto grade = [](QWidget* pai, const char* nome, TClientDataSet* ds) {
        auto* g = new QTableView(pai);
        g->setObjectName(QString::fromLatin1(nome));
        g->setSelectionBehavior(QAbstractItemView::SelectRows);
        g->setEditTriggers(QAbstractItemView::NoEditTriggers);
        g->setMinimumHeight(40);
        if (ds) BindGrid(g, ds);
        return g;
    };
    auto* infoV = new QVBoxLayout(tbsInfoNFe);
    infoV->setContentsMargins(2, 2, 2, 2);
    infoV->addLayout(nfe);
    GridNotasRef = grade(tbsInfoNFe, "GridNotasRef", DMClient2->cdsConsNotaFiscal_Ref);
    infoV->addWidget(GridNotasRef, 1);
    auto* pag = new QVBoxLayout(tbsTiposPagamentos);
    pag->setContentsMargins(2, 2, 2, 2);
    GridPagamentos = grade(tbsTiposPagamentos, "GridPagamentos", DMClient->cdsNOTAFISCALPAGAMENTO);
    pag->addWidget(GridPagamentos);
    auto* dif = new QVBoxLayout(TabDifal);
    GridDifal = grade(TabDifal, "GridDifal", DMClient2->cdsNotaFiscal_Item_Difal);
    dif->addWidget(GridDifal);
    // A widget takes one layout, so an existing one is reused. If it is not a box layout the cast
    // gives null, and the two grids remain children of the tab without being placed in it.
    auto* hist = tshHistorio->layout() ? qobject_cast<QBoxLayout*>(tshHistorio->layout()) : new QVBoxLayout(tshHistorio);
    GridPagar = grade(tshHistorio, "GridPagar", DMClient2->cdsLancamento_A_Pagar);
    GridPagarPG = grade(tshHistorio, "GridPagarPG", DMClient2->cdsLancamento_A_Pagar_PG);
    if (hist) {
        hist->addWidget(GridPagar, 1);
        hist->addWidget(GridPagarPG, 1);
    }
    montaFaturas();
    // Shows the payments of the payable on which the dataset stands. The test for an open,
    // non-empty list keeps a click on an empty grid from reading an ID that is not there.
    connect(GridPagar, &QTableView::clicked, this, [this] {
        TClientDataSet& p = *DMClient2->cdsLancamento_A_Pagar;
        if (p.Active() && !p.IsEmpty()) DMClient2->SelecionarLancamento_Pagar_Notas_PG(p.FieldByName(QStringLiteral("ID")).AsInteger());
    });
    connect(PaginaExtra, &QTabWidget::currentChanged, this, [this](int i) { RunHandler([this, i] { abaExtraMostrada(i); }); });
    connect(pcInformacoes, &QTabWidget::currentChanged, this, [this](int i) {
        if (pcInformacoes->widget(i) == tbsTiposPagamentos) RunHandler([this] { tbsTiposPagamentosShow(); });
    });

    // Header field exits and choices.
    connect(DBEditIDFornecedor, &QLineEdit::returnPressed, this, [this] { RunHandler([this] { DBEditIDFornecedorKeyPress(); }); });
    connect(bbLocalizaFornecedor, &QPushButton::clicked, this, [this] { RunHandler([this] { bbLocalizaFornecedorClick(); }); });
    // editingFinished comes with Return as well as with the loss of focus, and also for a note
    // that is just being viewed. That is why the exit handlers test for editing before they write.
    connect(DBEditNumero, &QLineEdit::editingFinished, this, [this] { RunHandler([this] { DBEditNumeroExit(); }); });
    connect(DBEditSerie, &QLineEdit::editingFinished, this, [this] { RunHandler([this] { DBEditSerieExit(); }); });
    connect(dbFinalidade, &QComboBox::currentIndexChanged, this, [this] { mostraComplemento(); });
    // The choice goes to the header only while the note is in editing. Loading a note also moves
    // this combo, but AtualizarSituacaoTela blocks its signals meanwhile.
    connect(cBoxTipoFormaPagamento, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (editando(nota())) define(nota(), "INDICADOR_FORMA_PAGAMENTO", i);
    });
}

// ====================================================================== show, keys

void TfNotaFiscal::FormShow()
{
    // The issuer's settings are loaded for the current company before use: AtualizarSituacaoTela
    // reads from them whether NF-e is issued directly, and ac_incluirExecute takes the place of
    // shipment from them.
    TConfiguracao_NFe_NFCe::GetInstance()->Configura_Emissor_Empresa(DMClient->idEmpresa_DM);
    if (!DMClient->cdsCFOP->Active()) DMClient->SelecionaListaCFOP();
    DMClient->LocalizaTransportadora(SqlFragment(QStringLiteral("  ")));
    dblID_Transportadora->ReloadList();
    // An outgoing note has no payables and no import data, so tabs 1 and 4 of the upper set and
    // tab 3 of the lower one are hidden.
    if (Saida()) {
        PaginaExtra->setTabVisible(1, false);
        PaginaExtra->setTabVisible(4, false);
        pcInformacoes->setTabVisible(3, false);
    }
    bNaoAbrirDsPrincipal = true;
    TfFormBase::FormShow();
    // Filled again after the base call, so the combo shows this form's search fields with the
    // first one selected whatever the base put there. ColunaDoCampo maps those same texts to
    // columns.
    cbxCampos->clear();
    cbxCampos->addItems(rot::CamposPesquisa());
    cbxCampos->setCurrentIndex(0);
    LEmpresaCorrente->setText(QStringLiteral("ID %1-%2").arg(iID_EmpresaAtual).arg(sNomeFantasiaEmpresaAtual));
    DMClient->SelecionaListaCFOP();
    dblID_CFOP->ReloadList();
    // The Difal tab starts hidden. AplicarFornecedor shows it once a supplier meets the
    // conditions.
    PaginaExtra->setTabVisible(6, false);
}

void TfNotaFiscal::FormClose()
{
    // Leaving the form over a new note drops it as Cancel does, its reserved number included.
    if (DMClient && nota().Active() && nota().State() == TDataSetState::dsInsert) {
        // The number goes back before Cancel, because devolveNumeroReservado reads NUMERO and
        // SERIE from the very row that Cancel throws away.
        devolveNumeroReservado();
        nota().Cancel();
    }
    TfFormBase::FormClose();
    if (DMClient->cdsConsCliente) DMClient->cdsConsCliente->Close();
}

void TfNotaFiscal::FormKeyDown(int key)
{
    // The key obeys the same limits as the button: when it is hidden or disabled, F10 goes on to
    // the base form.
    if (key == Qt::Key_F10 && sbEmitirNFe->isVisible() && sbEmitirNFe->isEnabled()) {
        sbEmitirNFeClick();
        return;
    }
    // Outside editing F11 and F12 are not taken here and reach the base form, so these keys cannot
    // start a discount or close a note that is only being viewed.
    if ((key == Qt::Key_F11 || key == Qt::Key_F12) && editando(nota())) {
        if (key == Qt::Key_F11) sbDescAcrescClick();
        else FecharNota();
        return;
    }
    TfFormBase::FormKeyDown(key);
}

// ====================================================================== the further tabs

void TfNotaFiscal::abaExtraMostrada(int indice)
{
    // Compares page pointers, not positions, so this dispatch survives a change in the tab order.
    // Pages without a branch load nothing here.
    QWidget* w = PaginaExtra->widget(indice);
    if (w == tbsInfoNFe) tbsInfoNFeShow();
    else if (w == TabDifal) TabDifalShow();
    else if (w == tshHistorio) tshHistorioShow();
}

void TfNotaFiscal::tbsInfoNFeShow()
{
    // The references are read again whenever the tab opens. The buttons of this tab depend on
    // NFE_SITUACAO, so their state is set at the same moment.
    DMClient2->SelecionaNotasFiscaisRefPorID(texto(nota(), "ID").toInt(), DMClient->idEmpresa_DM);
    AtualizarSituacaoTela();
}

// Blank text becomes 0 in toInt, so a note without an ID still runs the query, with ID 0, instead
// of leaving it out.
void TfNotaFiscal::tbsTiposPagamentosShow() { DMClient->SelecionaNotaFiscaPagamento(texto(nota(), "ID").toInt()); }

void TfNotaFiscal::TabDifalShow() { DMClient2->SelecionaNotaItemDifal(texto(nota(), "ID").toInt()); }

void TfNotaFiscal::tshHistorioShow()
{
    Espera espera(200);
    TClientDataSet& n = nota();
    // Nothing is queried when the history flag is off, while the note is in editing, or when it
    // has no positive ID, as with a new or empty note.
    if (!bExec_OnShow_Historico || editando(n) || texto(n, "ID").toInt() <= 0) return;
    TClientDataSet& p = *DMClient2->cdsLancamento_A_Pagar;
    // Payables are found by number, series, supplier and company, not by the ID of the note. If
    // there are some, the payments of the first are loaded too, so the lower grid agrees with the
    // row on which the upper one opens.
    if (DMClient2->SelecionarLancamento_Pagar_Notas(texto(n, "NUMERO"), texto(n, "SERIE"), texto(n, "ID_FORNECEDOR").toInt(),
                                                    DMClient->idEmpresa_DM)
        && !p.IsEmpty())
        DMClient2->SelecionarLancamento_Pagar_Notas_PG(p.FieldByName(QStringLiteral("ID")).AsInteger());
    // The columns are set after the queries and also when nothing was found. The IND_AUTORIZACAO
    // setting decides which columns the payables show.
    historico_cliente::Colunas(GridPagar, &p, historico_cliente::ColunasPagar(ConfigGerais::Flag(QStringLiteral("IND_AUTORIZACAO"))));
    historico_cliente::Colunas(GridPagarPG, DMClient2->cdsLancamento_A_Pagar_PG, historico_cliente::ColunasPagamentosPagar());
}

// ====================================================================== helpers

void TfNotaFiscal::habilitaEdicaoNota(bool on)
{
    // Disabling a page or panel in Qt disables what it contains, so three widgets and PanelDados
    // cover the fields of the header, the item entry and the taxes. The item grid and the buttons
    // to close or reopen stay outside this switch.
    for (QWidget* w : std::initializer_list<QWidget*>{PanelItem, tshCalculoImposto, sbDescAcresc}) w->setEnabled(on);
    PanelDados->setEnabled(on);
}

void TfNotaFiscal::mostraFreteECompl()
{
    {
        // The signals are blocked so that showing the stored freight code is not taken for a
        // choice by the user. The inner braces end the block before mostraComplemento runs.
        const QSignalBlocker b(cBoxModelFrete);
        cBoxModelFrete->setCurrentIndex(rot::IndiceDoFrete(texto(nota(), "FRETE_POR_CONTA")));
    }
    mostraComplemento();
}

void TfNotaFiscal::mostraComplemento()
{
    // Code "2" is the complementary NF-e. For other codes the caption and the combo are hidden,
    // but a TIPO_COMPLEMENTO already in the note is not cleared here.
    const bool comp = texto(nota(), "TIPO_NOTA").trimmed() == QLatin1String("2");
    lblTipoCompl->setVisible(comp);
    dbTipoComplemento->setVisible(comp);
}

void TfNotaFiscal::mostraAbasImportacao(bool mostrar)
{
    // Tab 4 is the import declaration and tab 3 of the lower set the import tax; they appear and
    // disappear as a pair. The positions follow from the order in montaCadastro.
    PaginaExtra->setTabVisible(4, mostrar);
    pcInformacoes->setTabVisible(3, mostrar);
}

int TfNotaFiscal::idPesquisa() const
{
    // Returns 0 for a closed or empty list. Callers take 0 to mean that no row is selected, so
    // they need not test the dataset themselves.
    TClientDataSet& l = lista();
    return l.Active() && !l.IsEmpty() ? l.FieldByName(QStringLiteral("ID")).AsInteger() : 0;
}

void TfNotaFiscal::listaNotas(const QDate& inicio, const QDate& fim, const SqlFragment& condicao, bool usarPeriodo)
{
    // The direction of the form goes with the query, so incoming and outgoing notes do not mix in
    // one list. The totals are redone straight after it; a list reloaded without them would leave
    // the labels on the previous result.
    DMClient->RelNotaFiscal_Resumido(inicio, fim, condicao, vTipo_Operacao, usarPeriodo);
    TotalizarConsulta();
}

void TfNotaFiscal::carregaNota(int id)
{
    // Header and items are read first because the later steps depend on them: the supplier comes
    // from ID_FORNECEDOR and TotalizarNota adds up the item rows. An ID of -1, as
    // CarregarNotaSelecionada passes when nothing is selected, leaves an empty page. Reopening the
    // header discards edits, so this must not run on a note in editing.
    DMClient->SelecionaNotaFiscalID(id);
    DMClient->SelecionaNotaFiscalItem(id);
    AtualizarSituacaoTela();
    CarregarDadosFornecedor();
    TotalizarNota();
    mostraFreteECompl();
    // The open correction-letter tab shows the letters of the note now loaded.
    if (PaginaExtra->currentWidget() == TabCCe) TabCCeShow();
}

// ====================================================================== the other party

void TfNotaFiscal::AplicarFornecedor(bool regraExterior)
{
    // Works on the row of the last LocalizaFornecedor_SDS, so that lookup has to come immediately
    // before. Example of the DIFAL rule: company in SP, supplier in RJ, PF_PJ "J" and INSESTADUAL
    // blank give true; the same supplier in SP, or with a blank UF, gives false.
    TClientDataSet& f = *DMClient->sds_Con_2Camadas;
    const QString uf = texto(f, "UF").trimmed().toUpper();
    // DIFAL: a company of another state without state registration.
    const QString ufEmpresa = texto(*DMClient->cdsEmpresa, "UF").trimmed().toUpper();
    bCalcularDifal = !uf.isEmpty() && uf != ufEmpresa && texto(f, "PF_PJ").trimmed().toUpper() == QLatin1String("J")
                     && texto(f, "INSESTADUAL").trimmed().isEmpty();
    PaginaExtra->setTabVisible(6, bCalcularDifal);
    // False means that a stored note is being loaded: only the DIFAL part applies and the CFOP of
    // the note is kept. True means that the user has just chosen the supplier.
    if (!regraExterior) return;
    bFornecedorExterior = uf == QLatin1String("EX");
    for (TDBEdit* e : {DBEditBaseCalcICMS, DBEditValorICMS, DBEditValorIPI}) e->setReadOnly(!bFornecedorExterior);
    if (bFornecedorExterior) {
        // The CFOP is written to the dataset and not through the combo, so the combo is refreshed
        // to show it.
        if (editando(nota())) define(nota(), "ID_CFOP", QStringLiteral("7.102"));
        dblID_CFOP->Refresh();
    }
    // The import tabs follow the supplier on incoming notes only; on outgoing ones FormShow has
    // hidden them for good.
    if (!Saida()) mostraAbasImportacao(bFornecedorExterior);
}

void TfNotaFiscal::DBEditIDFornecedorKeyPress()
{
    const QString codigo = DBEditIDFornecedor->text().trimmed();
    if (codigo.isEmpty()) {
        mensagem(QStringLiteral("Atenção...\rÉ necessário informar o Código do Fornecedor."));
        return;
    }
    bool ok = false;
    const int id = codigo.toInt(&ok);
    bool achou = false;
    {
        // The braces limit the progress window to the search, so that it is closed before a
        // message or the remarks of the supplier appear.
        TProgressGuard espera(TProgressGuard::Janela::Informar, QStringLiteral("Pesquisando Fornecedor..."), this);
        Clock::Pausa(200);
        // The conversion is tested first: text that is not a number skips the query and ends in
        // the same "not found" message as an unknown code.
        achou = ok && DMClient->LocalizaFornecedor_SDS(SqlFragment(QStringLiteral(" and ID = ?"), {id}));
    }
    if (!achou) {
        mensagem(QStringLiteral("Atenção.. \rCódigo do Fornecedor não localizado."));
        if (PanelDados->isEnabled()) DBEditIDFornecedor->setFocus();
        // Abort leaves by exception, so the lines below cannot give the note a supplier that does
        // not exist.
        Abort();
    }
    TClientDataSet& f = *DMClient->sds_Con_2Camadas;
    if (editando(nota())) define(nota(), "ID_FORNECEDOR", id);
    EditNomeFornecedor->setText(texto(f, "RAZAOSOCIAL"));
    editCpfCnpj->setText(texto(f, "CNPJ"));
    vUFFornecedor = texto(f, "UF").trimmed();
    if (!texto(f, "OBS1").trimmed().isEmpty())
        Dialogs().MessagePanel(QStringLiteral("Observações do Fornecedor: ") + texto(f, "OBS1"), QStringLiteral("Modulo - NOTA FISCAL"),
                               QString(), 0x00FFFF);
    // The supplier was chosen by hand, so the foreign rule applies in full. The lookup above has
    // just filled the row that AplicarFornecedor reads.
    AplicarFornecedor(true);
    if (PanelDados->isEnabled()) DBEditNumero->setFocus();
}

void TfNotaFiscal::bbLocalizaFornecedorClick()
{
    TfConsultaFornecedor consulta(this);
    consulta.Confirmou = false;
    Dialogs().ShowModal(&consulta);
    // The dialog reports acceptance through Confirmou, reset before it opens, and leaves the
    // chosen supplier as the current row of cdsConsFornecedor. Closing it otherwise keeps the
    // supplier of the note as it was.
    if (!consulta.Confirmou) {
        DBEditIDFornecedor->setFocus();
        return;
    }
    TClientDataSet& c = *DMClient->cdsConsFornecedor;
    if (!c.Active() || c.IsEmpty()) {
        DBEditIDFornecedor->setFocus();
        mensagem(QStringLiteral("Nenhum registro encontrado."));
        return;
    }
    const int id = c.FieldByName(QStringLiteral("ID")).AsInteger();
    if (editando(nota())) define(nota(), "ID_FORNECEDOR", id);
    EditNomeFornecedor->setText(texto(c, "NOMEFANTASIA"));
    editCpfCnpj->setText(texto(c, "CNPJ"));
    // The search list and the single-supplier lookup are different datasets. Without this second
    // read, AplicarFornecedor would judge the UF and the registration of whichever supplier was
    // looked up before.
    DMClient->LocalizaFornecedor_SDS(SqlFragment(QStringLiteral(" and ID = ?"), {id}));
    vUFFornecedor = texto(*DMClient->sds_Con_2Camadas, "UF").trimmed();
    AplicarFornecedor(true);
    PaginaExtra->setCurrentWidget(tshCadastroExtra);
    if (PanelDados->isEnabled()) DBEditNumero->setFocus();
}

void TfNotaFiscal::CarregarDadosFornecedor()
{
    const QString codigo = texto(nota(), "ID_FORNECEDOR").trimmed();
    // Without a supplier code the unbound edits are cleared by hand, as nothing else would remove
    // the name of the note shown before.
    if (codigo.isEmpty()) {
        EditNomeFornecedor->clear();
        editCpfCnpj->clear();
        return;
    }
    DMClient->LocalizaFornecedor_SDS(SqlFragment(QStringLiteral(" and ID = ?"), {codigo.toInt()}));
    EditNomeFornecedor->setText(texto(*DMClient->sds_Con_2Camadas, "NOMEFANTASIA"));
    editCpfCnpj->setText(texto(*DMClient->sds_Con_2Camadas, "CNPJ"));
    vUFFornecedor = texto(*DMClient->sds_Con_2Camadas, "UF").trimmed();
    // Passing false keeps the CFOP saved in the note, even for a supplier abroad; callers that
    // need the import tabs decide on them separately.
    AplicarFornecedor(false);
}

// ====================================================================== header exits and checks

void TfNotaFiscal::DBEditNumeroExit()
{
    if (!editando(nota())) return;
    // The text of the edit is brought to the standard form and written back to the field, so the
    // later duplicate check compares numbers written the same way.
    define(nota(), "NUMERO", rot::FormataNumero(DBEditNumero->text()));
}

void TfNotaFiscal::DBEditSerieExit()
{
    if (!editando(nota())) return;
    {
        TProgressGuard espera(TProgressGuard::Janela::Informar, QStringLiteral("Pesqisando código de barra..."), this);
        Clock::Pausa(200);
    }
    define(nota(), "SERIE", rot::FormataSerie(DBEditSerie->text()));
    // The result is not used at this point, so the user can go on typing. ValidarCabecalho makes
    // the same check on saving and stops there.
    DMClient->VerificaNotaFiscalFornecedorNumeroSerie(texto(nota(), "ID_FORNECEDOR").toInt(), texto(nota(), "NUMERO"),
                                                      texto(nota(), "SERIE"), vTipo_Operacao, texto(nota(), "ID").toInt());
}

void TfNotaFiscal::ValidarCabecalho()
{
    // The checks run in order and stop at the first failure: message, focus on the field, then
    // Abort. The exception also ends the caller, so neither a save nor a discount goes on with an
    // incomplete header.
    TClientDataSet& n = nota();
    const QString fornecedor = texto(n, "ID_FORNECEDOR").trimmed();
    if (fornecedor.isEmpty() || fornecedor.toInt() < 0) {
        mensagem(QStringLiteral("Atenção...\rÉ necessário informar o ID do Fornecedor."));
        DBEditIDFornecedor->setFocus();
        Abort();
    }
    // The field alone would not do: a new note starts with ID_TRANSPORTADORA 0, which is not blank
    // text. The text shown by the combo is tested too, and it is empty while no carrier matches.
    if (dblID_Transportadora->currentText().trimmed().isEmpty() || texto(n, "ID_TRANSPORTADORA").trimmed().isEmpty()) {
        mensagem(QStringLiteral("Atenção...\rÉ necessário informar a Transportadora."));
        dblID_Transportadora->setFocus();
        Abort();
    }
    if (texto(n, "ID_CFOP").trimmed().isEmpty()) {
        mensagem(QStringLiteral("Atenção...\rÉ necessário informar a CFOP."));
        dblID_CFOP->setFocus();
        Abort();
    }
    // A refusal here ends the save and puts the focus on the number, the usual field to correct.
    // It comes last, when the supplier it needs is known to be filled in.
    if (!DMClient->VerificaNotaFiscalFornecedorNumeroSerie(fornecedor.toInt(), texto(n, "NUMERO"), texto(n, "SERIE"), vTipo_Operacao,
                                                           texto(n, "ID").toInt())) {
        DBEditNumero->setFocus();
        Abort();
    }
}

// ====================================================================== state of the note

void TfNotaFiscal::AtualizarSituacaoTela()
{
    // Reads the state from the loaded header, so it has to run after a load or a save. Only "V"
    // counts as validated; a blank status is treated as open and offers the close button.
    TClientDataSet& n = nota();
    const bool validada = texto(n, "STATUS_NOTA").trimmed() == QLatin1String("V");
    ImageValidadorOK->setVisible(validada);
    ImageValidadorNao->setVisible(!validada);
    sbFecharNota->setVisible(!validada);
    sbReabrirNota->setVisible(validada);
    pcInformacoes->setTabVisible(2, validada);
    sbEmitirNFe->setEnabled(validada);
    {
        // With the signals on, setting the index would run the handler that writes
        // INDICADOR_FORMA_PAGAMENTO, and showing a note in editing would change it.
        const QSignalBlocker b(cBoxTipoFormaPagamento);
        bool ok = false;
        const int i = texto(n, "INDICADOR_FORMA_PAGAMENTO").toInt(&ok);
        // A value outside the three choices falls back to the first: "1" selects index 1, while
        // blank text or "5" selects 0.
        cBoxTipoFormaPagamento->setCurrentIndex(ok && i >= 0 && i <= 2 ? i : 0);
    }
    // For a company that does not issue NF-e directly the issue button is hidden, and the method
    // ends before the other fiscal buttons are touched.
    if (TConfiguracao_NFe_NFCe::GetInstance()->Emit_Usar_NFe_Direto.trimmed() != QLatin1String("S")) {
        sbEmitirNFe->setVisible(false);
        return;
    }
    sbEmitirNFe->setVisible(true);
    const rot::BotoesSituacao b = rot::BotoesDaSituacao(texto(n, "NFE_SITUACAO"));
    // An empty optional means that the situation says nothing about these buttons, so they keep
    // the state they had; false disables them. The order of the calls counts: emitir can override
    // the state set above from the validation, and contingencia, coming last, overrides the shared
    // value for bbEmitirContingencia.
    const auto aplica = [](const std::optional<bool>& v, std::initializer_list<QPushButton*> botoes) {
        if (!v) return;
        for (QPushButton* p : botoes) p->setEnabled(*v);
    };
    aplica(b.danfeECancelar, {bbVisualizarDANFE, bbCancelarNFe});
    aplica(b.emitir, {sbEmitirNFe});
    aplica(b.inutilizar, {bbInutilizarNFe});
    aplica(b.preVisualizar, {bbPreVisualizarNFe});
    aplica(b.verificarEContingencia, {bbVerificarNFe, bbEmitirContingencia});
    aplica(b.contingencia, {bbEmitirContingencia});
}

// ====================================================================== the action cycle

void TfNotaFiscal::ac_incluirExecute()
{
    Espera espera(100);
    // ID -1 opens header and items without rows, so the new note does not start over the items of
    // the one shown before.
    DMClient->SelecionaNotaFiscalID(-1);
    DMClient->SelecionaNotaFiscalItem(-1);
    DMClient->LocalizaTransportadora(SqlFragment(QStringLiteral(" and ativo = ?"), {QStringLiteral("S")}));
    dblID_Transportadora->ReloadList();
    // The base call starts the insert. The values below are written to the new row, so they have
    // to come after it.
    TfFormBase::ac_incluirExecute();
    TClientDataSet& n = nota();
    PaginaExtra->setCurrentWidget(tshCadastroExtra);
    pcInformacoes->setCurrentWidget(tshInseirItens);
    habilitaEdicaoNota(true);
    sbFecharNota->setVisible(true);
    sbReabrirNota->setVisible(false);
    ImageValidadorNao->setVisible(true);
    ImageValidadorOK->setVisible(false);
    pcInformacoes->setTabVisible(2, false);
    const QDateTime agora = Clock::Now();
    define(n, "TIPO_OPERACAO", vTipo_Operacao);
    define(n, "ID_EMPRESA", DMClient->idEmpresa_DM);
    define(n, "ID_FORNECEDOR", 0);
    define(n, "ID_CFOP", QStringLiteral("5.102"));
    define(n, "ID_TRANSPORTADORA", 0);
    // The user of the form is preferred; when it is 0, the one of the data module is recorded
    // instead.
    define(n, "ID_USUARIO", IDUsuario ? IDUsuario : DMClient->IDUsuario);
    define(n, "ID_ECF", 0);
    define(n, "DATA_EMISSAO", agora.date());
    define(n, "DATA_ENTRADA_SAIDA", agora.date());
    define(n, "HORA_ENTRADA_SAIDA", agora.time());
    // The amounts start at zero rather than null, so the totals and the bound edits have a number
    // to show from the beginning.
    for (const char* c : {"VALOR_TOTAL_PRODUTOS", "VALOR_TOTAL_NOTA", "VALOR_DESCONTO", "VALOR_ACRESCIMO", "VALOR_ICMS",
                          "VALOR_ICMS_ST", "VALOR_IPI", "VALOR_PIS", "VALOR_COFINS", "VALOR_FRETE", "VALOR_SEGURO", "TAXA_DESCONTO",
                          "TAXA_ACRESCIMO", "DESCONTO_ITENS", "BASE_CALC_ICMS", "BASE_CALC_ICMS_ST", "OUTRAS_DESPESAS_ACESSORIAS"})
        define(n, c, 0);
    // The combo is not set here: mostraFreteECompl, further down, translates this code into its
    // position.
    define(n, "FRETE_POR_CONTA", QStringLiteral("9"));
    define(n, "DATA_ALT", agora);
    // Without a configuration row for the company, or with a PROCESSO_EMISSAO that is not a
    // number, TIPO_NOTA is not set by this step.
    if (DMClient->Selecionar_Config_NFe(SqlFragment(QStringLiteral(" and ID_EMPRESA = ?"), {DMClient->idEmpresa_DM}))) {
        bool ok = false;
        const int tipo = DMClient->cdsNFE_Configuracao->FieldByName(QStringLiteral("PROCESSO_EMISSAO")).AsString().trimmed().toInt(&ok);
        if (ok) define(n, "TIPO_NOTA", tipo);
    }
    sbReplicarNota->setVisible(false);
    if (Saida()) {
        sbEmitirNFe->setEnabled(false);
        // Replaces the 5.102 written above for both directions.
        define(n, "ID_CFOP", QStringLiteral("6.102"));
        // The number is taken and recorded at once under the series' lock; the save does not
        // record it again.
        const QString serie = ConfigGerais::Texto(QStringLiteral("SERIE_NFE_PRINCIPAL_EMPRESA"));
        try {
            // The number and the series come back together and are stored as returned, since the
            // series may differ in form from the setting. If the reservation fails, the error is
            // shown and the rest of the inclusion still runs.
            const rot::NumeroReservado r = rot::ReservaNumero(DMServer->Conexao(), DMClient->idEmpresa_DM, serie);
            define(n, "NUMERO", r.numero);
            define(n, "SERIE", r.serie);
        } catch (const EKorva& e) {
            TDMClientBase::MostraErroSQL(QStringLiteral("Sequencial NFe"), e.message());
        }
        TConfiguracao_NFe_NFCe* cfg = TConfiguracao_NFe_NFCe::GetInstance();
        define(n, "UF_EMBARQUE", cfg->Emit_UF);
        define(n, "LOCAL_EMBARQUE", cfg->Emit_Logradouro + QStringLiteral(" nº") + cfg->Emit_Logra_numero);
        define(n, "NFE_SITUACAO", QStringLiteral("E"));
    } else {
        // An incoming note carries the number given by its issuer, so nothing is reserved. The
        // zeros stand until the user types the real ones.
        define(n, "NUMERO", QStringLiteral("0"));
        define(n, "SERIE", QStringLiteral("0"));
    }
    define(n, "INDICADOR_FORMA_PAGAMENTO", 0);
    cBoxTipoFormaPagamento->setCurrentIndex(0);
    define(n, "STATUS_NOTA", QStringLiteral("E"));
    for (const char* c : {"REGIME_SIMPLES", "XMLNFEGERADO", "XMLNFEENVIADO"}) define(n, c, QStringLiteral("N"));
    // The flags and the two unbound edits still belong to the previous note and have to be reset
    // by hand; the bound fields changed with the new row.
    bFornecedorExterior = false;
    bCalcularDifal = false;
    EditNomeFornecedor->clear();
    editCpfCnpj->clear();
    mostraFreteECompl();
    // Runs with no items and zeroed amounts, which brings the labels, vValorBruto and
    // vValorLiquido back to zero. Otherwise a discount could be worked out on the totals of the
    // note before.
    TotalizarNota();
    vModoItem = QStringLiteral("I");
    DBEditIDFornecedor->setFocus();
    DMClient->SelecionaListaCFOP();
    dblID_CFOP->ReloadList();
    dblID_CFOP->Refresh();
    if (!Saida()) mostraAbasImportacao(false);
}

void TfNotaFiscal::ac_alterarExecute()
{
    // The note comes from one of two places: on the search page it is the selected row and has to
    // be read, on the register page it is the one already loaded. Only the first case needs the
    // test for an empty list.
    const bool daPesquisa = !NaPaginaCadastro();
    if (daPesquisa && idPesquisa() == 0) {
        mensagem(QStringLiteral("Atenção...\r Nenhum registro a ser alterado."));
        return;
    }
    Espera espera(100);
    const int id = daPesquisa ? idPesquisa() : texto(nota(), "ID").toInt();
    if (daPesquisa) {
        DMClient->SelecionaNotaFiscalID(id);
        nota().Locate(QStringLiteral("ID"), id);
    }
    // On the note as just read, not as the search list showed it.
    if (texto(nota(), "STATUS_NOTA").trimmed() == QLatin1String("V")) {
        mensagem(QStringLiteral("Atenção...\r Nota validada, não pode ser alterado."));
        return;
    }
    // Items and supplier are loaded after the status test, so a refused note costs just the
    // header. The load also has to precede the base call below, because reopening the header would
    // end the editing it starts.
    if (daPesquisa) carregaNota(id);
    TfFormBase::ac_alterarExecute();
    PaginaExtra->setCurrentWidget(tshCadastroExtra);
    pcInformacoes->setCurrentWidget(tshInseirItens);
    define(nota(), "TIPO_OPERACAO", vTipo_Operacao);
    habilitaEdicaoNota(true);
    vModoItem = QStringLiteral("I");
    DBEditIDFornecedor->setFocus();
    DMClient->SelecionaListaCFOP();
    dblID_CFOP->ReloadList();
    mostraFreteECompl();
    // carregaNota applies the supplier without the foreign rule, so the flag and the import tabs
    // are worked out here from a fresh lookup, without touching the CFOP of the note.
    if (!Saida()) {
        DMClient->LocalizaFornecedor_SDS(SqlFragment(QStringLiteral(" and ID = ?"), {texto(nota(), "ID_FORNECEDOR").toInt()}));
        bFornecedorExterior = texto(*DMClient->sds_Con_2Camadas, "UF").trimmed().toUpper() == QLatin1String("EX");
        mostraAbasImportacao(bFornecedorExterior);
    }
}

void TfNotaFiscal::ac_visualizarExecute()
{
    const bool daPesquisa = !NaPaginaCadastro();
    if (daPesquisa && idPesquisa() == 0) {
        mensagem(QStringLiteral("Atenção...\rNenhum registro a ser visualizado."));
        return;
    }
    TfFormBase::ac_visualizarExecute();
    // The load happens only if the base call has led to the register page. Elsewhere there is
    // nothing to show.
    if (NaPaginaCadastro()) {
        CarregarNotaSelecionada();
        PanelDados->setEnabled(false);
        PanelItem->setEnabled(false);
        // The fields are locked for viewing, but the group with the functions stays enabled, since
        // closing, reopening and issuing also apply to a note that is not being edited.
        gBoxTotais->setEnabled(true);
        mostraFreteECompl();
        if (!Saida()) {
            // Uses the UF that CarregarDadosFornecedor stored during the load just above, so no
            // second lookup is needed.
            bFornecedorExterior = vUFFornecedor.trimmed().toUpper() == QLatin1String("EX");
            mostraAbasImportacao(bFornecedorExterior);
        }
    }
}

void TfNotaFiscal::GridDblClick()
{
    TfFormBase::GridDblClick();
    if (idPesquisa() == 0) {
        mensagem(QStringLiteral("Atenção...\rNenhum registro a ser visualizado."));
        return;
    }
    // Loads by the row of the search list after the base has handled the double click. The
    // replicate button appears for outgoing notes only; ac_incluirExecute hides it again.
    carregaNota(idPesquisa());
    if (Saida()) sbReplicarNota->setVisible(true);
}

void TfNotaFiscal::CarregarNotaSelecionada()
{
    // A reload would throw away what is being typed, so a note in editing is left alone.
    if (editando(nota())) return;
    Espera espera(200);
    const int id = idPesquisa();
    // With no row selected idPesquisa gives 0, which is turned into -1 so that the page is emptied
    // instead of keeping an earlier note.
    carregaNota(id >= 1 ? id : -1);
}

void TfNotaFiscal::devolveNumeroReservado()
{
    TClientDataSet& n = nota();
    // Only outgoing notes take a number from the company's own sequence. For an incoming one the
    // number is the issuer's, and there is nothing to give back.
    if (!Saida()) return;
    const QString numero = texto(n, "NUMERO").trimmed();
    if (numero.isEmpty()) return;
    // A false result means that the number could not go back, and the user is told if there is a
    // text for it. Database errors are shown and not passed on, so the cancel or close that called
    // this still goes through.
    try {
        if (!rot::DevolveNumero(DMServer->Conexao(), DMClient->idEmpresa_DM, texto(n, "SERIE"), numero)) {
            const QString aviso = rot::AvisoNumeroAInutilizar(texto(n, "SERIE"), numero);
            if (!aviso.isEmpty()) mensagem(aviso);
        }
    } catch (const EKorva& e) {
        TDMClientBase::MostraErroSQL(QStringLiteral("Sequencial NFe"), e.message());
    }
}

void TfNotaFiscal::ac_cancelarExecute()
{
    TClientDataSet& n = nota();
    // A new note gives its number back (only while it is still the series' last).
    if (n.State() == TDataSetState::dsInsert) devolveNumeroReservado();
    // Date and ID are read before the base call, because cancelling an insert removes the row that
    // holds them.
    const QDate data = n.Active() && !n.IsEmpty() ? n.FieldByName(QStringLiteral("DATA_EMISSAO")).AsDate() : QDate();
    const int id = texto(n, "ID").toInt();
    TfFormBase::ac_cancelarExecute();
    habilitaEdicaoNota(false);
    lblDescricaoProduto->clear();
    // After a cancelled change, the notes of that day in the same direction are read again and the
    // cursor returns to the note. A new note, whose blank ID gives 0, has nothing to return to.
    if (data.isValid() && id > 0) {
        DMClient->SelecionaNotaFiscalDia(data, data, SqlFragment(QStringLiteral(" and Tipo_Operacao = ?"), {vTipo_Operacao}));
        if (n.Active()) n.Locate(QStringLiteral("ID"), id);
    }
    vModoItem = QStringLiteral("I");
}

void TfNotaFiscal::ac_excluirExecute()
{
    if (idPesquisa() == 0) {
        mensagem(QStringLiteral("Nenhum registro a ser Excluido."));
        return;
    }
    const int id = idPesquisa();
    DMClient->SelecionaNotaFiscalID(id);
    nota().Locate(QStringLiteral("ID"), id);
    // On the note as just read, not as the search list showed it; the deletion takes it again
    // under the same condition (ExcluiDependentes).
    if (texto(nota(), "STATUS_NOTA").trimmed() == QLatin1String("V")) {
        mensagem(QStringLiteral("Atenção... Nota válidado, não pode ser excluido."));
        return;
    }
    // Blank and "E" both count as not sent, so older rows without a situation can be deleted as
    // well. Other situations stop the deletion before the transaction opens.
    const QString sit = texto(nota(), "NFE_SITUACAO").trimmed();
    if (!sit.isEmpty() && sit != QLatin1String("E")) {
        mensagem(QStringLiteral("Atenção... Nota com status do SEFAZ diferente de \"Em Digitação\", não pode ser excluido."));
        return;
    }
    // Copied before the deletion, as the row is gone when the number has to be given back.
    const QString numero = texto(nota(), "NUMERO"), serie = texto(nota(), "SERIE");
    // The note, its audit row and the number given back go in one transaction.
    QString aviso;
    try {
        TTransacao transacao(DMServer);
        TfFormBase::ac_excluirExecute();
        // Deleted: the number goes back while it is still the series' last; otherwise it is
        // to be voided.
        if (Saida() && (!nota().Active() || !nota().Locate(QStringLiteral("ID"), id))
            && !rot::DevolveNumero(DMServer->Conexao(), DMClient->idEmpresa_DM, serie, numero))
            aviso = rot::AvisoNumeroAInutilizar(serie, numero);
        transacao.Commit();
        // The notice waits in aviso until after the commit, so the transaction and its locks are
        // not held open while a message box waits for the user.
        if (!aviso.isEmpty()) mensagem(aviso);
    } catch (const EAbort&) {
        // An Abort means that the user has already been told, so it is passed on without the error
        // box that the next handler shows.
        throw;
    } catch (const EKorva& e) {
        TDMClientBase::MostraErroSQL(QStringLiteral("Excluir Nota Fiscal"), e.message());
    }
    vModoItem = QStringLiteral("I");
    // Repeats the search with the present filters, so the deleted note leaves the list and the
    // totals are redone.
    bbLocalizarClick();
}

bool TfNotaFiscal::ExcluiDependentes()
{
    const QVariant id = nota().FieldByName(QStringLiteral("ID")).Value();
    const QString rotulo = QStringLiteral("Excluir Nota Fiscal");
    // Only a note still in edition and not sent is deleted: the row is taken under that
    // condition in the deletion's transaction; one closed or sent at another station meanwhile
    // leaves everything as it was.
    try {
        // The coalesce calls let empty columns through: a null STATUS_NOTA counts as 'E' and
        // passes, 'V' fails, and a null or blank NFE_SITUACAO passes like 'E'. This matches the
        // tests in ac_excluirExecute, so a change to one has to be made in the other.
        if (!TomaRegistro::TomaUm(DMServer->Conexao(), QStringLiteral("NOTAFISCAL"), QStringLiteral("STATUS_NOTA"),
                                  QStringLiteral("ID = ? and coalesce(trim(STATUS_NOTA), 'E') <> 'V' "
                                                 "and coalesce(trim(NFE_SITUACAO), 'E') in ('', 'E')"),
                                  {id})) {
            mensagem(TomaRegistro::TextoRegistroAlterado());
            return false;
        }
    } catch (const EKorva& e) {
        TDMClientBase::MostraErroSQL(rotulo, e.message());
        return false;
    }
    // The dependent rows go before the header that they point to. The second delete runs only if
    // the first succeeded, and false from either tells the caller not to go on.
    return DMClient->Executa(QStringLiteral("delete from NOTAFISCAL_ITEM where ID_NOTAFISCAL = ?"), {id}, rotulo)
           && DMClient->Executa(QStringLiteral("delete from NOTAFISCAL_REFERENCIADA where ID_NOTA = ?"), {id}, rotulo);
}

void TfNotaFiscal::guardaInfAdicDigitada()
{
    // Text typed in the memo reaches the dataset when the memo is told to hand it over, not at
    // each key. Without this, a save started while the focus is still in the memo could miss the
    // last words.
    if (auto* memo = qobject_cast<TDBMemo*>(DBMemoInfAdic); memo && editando(nota())) memo->UpdateRecord();
}

void TfNotaFiscal::ac_salvarExecute()
{
    TClientDataSet& n = nota();
    // The additional information typed in its memo goes with the header.
    guardaInfAdicDigitada();
    {
        // These three calls depend on their order: validation can abort before anything is
        // written, TotalizarNota then sets vValorBruto and vValorLiquido, and GravarTotaisNota
        // writes those two to the header. The scope closes the progress window before the next one
        // opens.
        TProgressGuard espera(TProgressGuard::Janela::Informar, QStringLiteral("Validando dados da Nota Fiscal..."), this);
        Clock::Pausa(200);
        ValidarCabecalho();
        TotalizarNota();
        GravarTotaisNota();
    }
    const QString titulo = QStringLiteral("Aguarde... salvando Nota Fiscal.");
    Dialogs().ProgressShown(titulo, QStringLiteral("executando..."));
    // Closes the progress window through its destructor, so it also goes away when the save is
    // refused or an exception leaves the method.
    struct Fecha {
        QString t;
        ~Fecha() { Dialogs().ProgressClosed(t); }
    } fecha{titulo};
    define(n, "INDICADOR_FORMA_PAGAMENTO", cBoxTipoFormaPagamento->currentIndex());
    define(n, "TIPO_OPERACAO", vTipo_Operacao);
    // Has to come after the totals are written, because the apportionment reads the product total
    // and the item discounts from the header.
    CalcularIBPTNota(texto(n, "ID").toInt());
    vModoItem = QStringLiteral("I");
    // Taken before the base save, which may move or reopen the header; the list is reloaded and
    // repositioned with these two values.
    const int id = texto(n, "ID").toInt();
    const QDate data = n.FieldByName(QStringLiteral("DATA_EMISSAO")).AsDate();
    TfFormBase::ac_salvarExecute();
    if (editando(n)) return;  // refused: the note stays in editing
    habilitaEdicaoNota(false);
    AtualizarSituacaoTela();
    // Lists the emission day of the saved note under the filters of the last search, or the
    // default ones if no search was made. A note that those filters leave out is saved but does
    // not appear, and Locate then finds nothing.
    listaNotas(data, data, filtrosUltimaPesquisa_.sql.isEmpty() ? rot::CondicaoFiltros({0, QString(), DMClient->idEmpresa_DM})
                                                               : filtrosUltimaPesquisa_,
               true);
    lista().Locate(QStringLiteral("ID"), id);
    lblDescricaoProduto->clear();
}

void TfNotaFiscal::navega(void (TClientDataSet::*mover)())
{
    // Moves the cursor of the search list with the method it is given, then loads the note found
    // there, so the register page and the list stay on the same note. With an empty list it does
    // nothing.
    TClientDataSet& l = lista();
    if (!l.Active() || l.IsEmpty()) return;
    (l.*mover)();
    carregaNota(idPesquisa());
}

void TfNotaFiscal::ac_nav_primeiroExecute()
{
    TfFormBase::ac_nav_primeiroExecute();
    navega(&TClientDataSet::First);
}
void TfNotaFiscal::ac_nav_anteriorExecute()
{
    TfFormBase::ac_nav_anteriorExecute();
    navega(&TClientDataSet::Prior);
}
void TfNotaFiscal::ac_nav_proximoExecute()
{
    TfFormBase::ac_nav_proximoExecute();
    navega(&TClientDataSet::Next);
}
void TfNotaFiscal::ac_nav_ultimoExecute()
{
    TfFormBase::ac_nav_ultimoExecute();
    navega(&TClientDataSet::Last);
}

// ====================================================================== search

void TfNotaFiscal::rgTipoPesquisaClick()
{
    // The two search types share one row, and just the widgets of the chosen one are shown. What
    // the hidden ones hold is kept, not cleared.
    const bool periodo = rbPeriodo->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{dtpInicio, dtpFinal}) w->setVisible(periodo);
    for (QWidget* w : std::initializer_list<QWidget*>{cbxCampos, cboxTipoConsulta, edtPesquisa}) w->setVisible(!periodo);
}

void TfNotaFiscal::bbLocalizarClick()
{
    rot::Filtros f;
    f.status = cboxFiltro->currentIndex();
    f.situacaoSefaz = rot::SituacaoDoFiltro(cboxFiltroSEFAZ->currentText());
    f.idEmpresa = DMClient->idEmpresa_DM;
    const SqlFragment filtros = rot::CondicaoFiltros(f);
    Espera espera(100);
    if (rbPeriodo->isChecked()) {
        // Equal dates are accepted as a period of one day. A reversed period returns before
        // filtrosUltimaPesquisa_ changes, so the list on screen and the remembered filters still
        // belong together.
        if (dtpFinal->date() < dtpInicio->date()) {
            mensagem(QStringLiteral("A data inicial deve ser menor ou igual a data final."));
            dtpInicio->setFocus();
            return;
        }
        filtrosUltimaPesquisa_ = filtros;
        listaNotas(dtpInicio->date(), dtpFinal->date(), filtros, true);
    } else {
        // A text with no known column gives an empty name, and the search then goes by the combos
        // alone. The clamp turns the -1 of a combo without a selection into the first kind of
        // search.
        const QString coluna = rot::ColunaDoCampo(cbxCampos->currentText());
        SqlFragment campo;
        if (!coluna.isEmpty())
            campo = rot::CondicaoCampo(coluna, rot::TipoConsulta(qBound(0, cboxTipoConsulta->currentIndex(), 2)), edtPesquisa->text());
        // Only the status, SEFAZ and company filters are remembered, not the condition on the
        // field. The reload after a save and the period report apply them with dates of their own.
        filtrosUltimaPesquisa_ = filtros;
        listaNotas(QDate(), QDate(), campo + filtros, false);
    }
}

void TfNotaFiscal::TotalizarConsulta()
{
    TClientDataSet& l = lista();
    int qtd = 0, qtdAbertas = 0;
    Money bruto, liquido, brutoAbertas, liquidoAbertas;
    if (l.Active()) {
        // Adding up walks the shared cursor to the end of the list, so the ID of the selected row
        // is kept and located again afterwards; without it the selection would be lost at each
        // reload.
        const int marca = idPesquisa();
        for (l.First(); !l.Eof(); l.Next()) {
            const Money b = valor(l, "VALOR_TOTAL_PRODUTOS"), v = valor(l, "VALOR_TOTAL_NOTA");
            // The open notes are counted inside the general totals, not apart from them. With
            // notes of 100, 50 and 30, the last one open, the first line shows 3 and 180 and the
            // second 1 and 30.
            ++qtd, bruto += b, liquido += v;
            // A note whose status is empty is not closed either.
            if (texto(l, "STATUS_NOTA").trimmed() != QLatin1String("V")) ++qtdAbertas, brutoAbertas += b, liquidoAbertas += v;
        }
        if (marca) l.Locate(QStringLiteral("ID"), marca);
        else l.First();
    }
    LQuantidade->setText(QString::number(qtd));
    LTotalValorBruto->setText(reais(bruto));
    LTotalValorLiquido->setText(reais(liquido));
    LQuantidadeNaoFechado->setText(QString::number(qtdAbertas));
    LTotalValorBrutoNaoFechado->setText(reais(brutoAbertas));
    LTotalValorLiquidoNaoFechado->setText(reais(liquidoAbertas));
    SetStatusPanel(1, QStringLiteral("Quantidade de Registros : %1").arg(qtd));
}

void TfNotaFiscal::FiltrarPorID()
{
    bool ok = false;
    const int id = edtFiltroID->text().trimmed().toInt(&ok);
    TClientDataSet& l = lista();
    // Nothing is filtered out here: the cursor moves to the ID typed. On failure it returns to the
    // earlier row; antes is 0 for a closed list, so Locate is not called on one.
    const int antes = idPesquisa();
    if (!ok || !l.Active() || !l.Locate(QStringLiteral("ID"), id)) {
        if (antes) l.Locate(QStringLiteral("ID"), antes);
        mensagem(QStringLiteral("Nenhum registro encontrado para o Filtro !"));
    }
}

void TfNotaFiscal::sbFiltraIDClick() { FiltrarPorID(); }

// ====================================================================== totals

void TfNotaFiscal::TotalizarNota()
{
    // The braces below fill rot::ItemNota by position, so their order has to follow the order of
    // its fields; a new field in the middle would shift the amounts after it without an error.
    // With the items closed the list stays empty and the sums come from the header alone.
    QList<rot::ItemNota> lst;
    TClientDataSet& it = itens();
    if (it.Active())
        for (it.First(); !it.Eof(); it.Next())
            lst.append({valor(it, "QUANTIDADE"), valor(it, "VALOR_TOTAL"), valor(it, "VALOR_DESCONTO"), valor(it, "VALOR_ACRESCIMO"),
                        valor(it, "VALOR_OUTRO"), valor(it, "BASE_ICMS"), valor(it, "VALOR_ICMS"), valor(it, "VALOR_IPI"),
                        valor(it, "VALOR_IMPOSTO_IMPORT"), valor(it, "BASE_ICMS_ST"), valor(it, "VALOR_ICMS_ST"),
                        valor(it, "VALOR_PIS"), valor(it, "VALOR_COFINS"), valor(it, "BASE_IMPOSTO_IMPORT")});
    TClientDataSet& n = nota();
    const rot::CabecalhoNota cab{valor(n, "VALOR_DESCONTO"), valor(n, "VALOR_ACRESCIMO"), valor(n, "VALOR_FRETE"),
                                 valor(n, "VALOR_SEGURO")};
    // The other expenses the bound edit holds (the sum the last totalling left there).
    DBEditOutrasDespAc->UpdateRecord();
    // Read before the block below overwrites the same field with the new sum, so Totaliza receives
    // the value from before this totalling.
    const Money outras = valor(n, "OUTRAS_DESPESAS_ACESSORIAS");
    const rot::TotaisNota t = rot::Totaliza(lst, cab, outras);
    LSomaPecas->setText(QStringLiteral("  Total quantidade peças : ") + FormatFloat(QStringLiteral("0.0"), t.quantidade.toDouble())
                        + QStringLiteral("  | quantidade de Itens: ") + QString::number(t.itens));
    // Outside editing the method only refreshes the labels and the two totals in memory, which is
    // what lets carregaNota call it for a note that is just viewed.
    if (editando(n)) {
        define(n, "BASE_CALC_ICMS", t.baseIcms.toDouble());
        define(n, "TOTAL_BASE_IMPOSTO_IMPORT", t.baseImportacao.toDouble());
        define(n, "VALOR_ICMS", t.icms.toDouble());
        define(n, "VALOR_IPI", t.ipi.toDouble());
        define(n, "TOTAL_IMPOSTO_IMPORT", t.importacao.toDouble());
        define(n, "OUTRAS_DESPESAS_ACESSORIAS", t.outro.toDouble());
        define(n, "BASE_CALC_ICMS_ST", t.baseIcmsSt.toDouble());
        define(n, "VALOR_ICMS_ST", t.icmsSt.toDouble());
        // The items' own discounts and surcharges: the NF-e declares them with the note's.
        define(n, "DESCONTO_ITENS", t.descontoItens.toDouble());
        define(n, "ACRESCIMO_ITENS", t.acrescimoItens.toDouble());
        define(n, "VALOR_PIS", t.pis.toDouble());
        define(n, "VALOR_COFINS", t.cofins.toDouble());
    }
    lblSubTotal->setText(reais(t.subtotal));
    lblValorTotal->setText(reais(t.total));
    // The label has room for one of the two, and the surcharge wins if the header holds both. With
    // neither, both labels are cleared so that nothing of the previous note remains.
    if (cab.acrescimo > Money()) {
        lblDescAcrescDescricao->setText(QStringLiteral("Acréscimo : ")
                                        + FormatFloat(QStringLiteral("0.00%"), valor(n, "TAXA_ACRESCIMO").toDouble()));
        lblDescontoAcrescimo->setText(reais(cab.acrescimo));
    } else if (cab.desconto > Money()) {
        lblDescAcrescDescricao->setText(QStringLiteral("Desconto : ")
                                        + FormatFloat(QStringLiteral("0.00%"), valor(n, "TAXA_DESCONTO").toDouble()));
        lblDescontoAcrescimo->setText(reais(cab.desconto));
    } else {
        lblDescAcrescDescricao->clear();
        lblDescontoAcrescimo->clear();
    }
    // Kept as calculated, without rounding. GravarTotaisNota rounds them when it writes, and the
    // discount is worked out on them, so this method has to run before either.
    vValorBruto = t.subtotal;
    vValorLiquido = t.total;
}

void TfNotaFiscal::GravarTotaisNota()
{
    TClientDataSet& n = nota();
    if (!n.Active() || n.IsEmpty() || texto(n, "STATUS_NOTA").trimmed() == QLatin1String("S")) return;
    // Callers other than the save can arrive with the note only open, and the writes below need it
    // in editing.
    if (!editando(n)) n.Edit();
    // The header is written by the save that follows, in its transaction.
    const QString frete = rot::FreteDoIndice(cBoxModelFrete->currentIndex());
    // Rounded to cents, halves upwards: 12.345 is stored as 12.35. The members keep the unrounded
    // value.
    define(n, "VALOR_TOTAL_PRODUTOS", vValorBruto.roundedHalfUp(2).toDouble());
    define(n, "VALOR_TOTAL_NOTA", vValorLiquido.roundedHalfUp(2).toDouble());
    // The freight combo is not bound to the dataset, so its choice reaches the header here and not
    // when the user makes it.
    define(n, "FRETE_POR_CONTA", frete);
}

void TfNotaFiscal::sbDescAcrescClick()
{
    if (texto(nota(), "STATUS_NOTA").trimmed() == QLatin1String("V")) {
        mensagem(QStringLiteral("Atenção... Nota validada, não pode ser alterado."));
        return;
    }
    // Aborts if the header is incomplete, so neither the change of tab nor the dialog happens
    // until supplier, carrier and CFOP are filled in.
    ValidarCabecalho();
    pcInformacoes->setCurrentWidget(tshCalculoImposto);
    AplicarDescontoAcrescimo();
}

void TfNotaFiscal::AplicarDescontoAcrescimo()
{
    if (texto(nota(), "STATUS_NOTA").trimmed() == QLatin1String("V")) {
        mensagem(QStringLiteral("Atenção... Nota validada, não pode ser alterado."));
        return;
    }
    // A note without items has a subtotal of 0, which gives a percentage nothing to apply to, so
    // the dialog is not opened.
    if (vValorBruto <= Money()) {
        mensagem(QStringLiteral("Atenção... sub-total da Nota menor ou igual a Zero (0) ."));
        return;
    }
    TFDescontoAcrescimo dialogo(this);
    Dialogs().ShowModal(&dialogo);
    if (!dialogo.confirmou) return;
    // The position in the combo is converted straight into the operation, so the order of the
    // dialog's entries has to follow that of rot::OperacaoDesconto.
    AplicarDescontoAcrescimo(rot::OperacaoDesconto(dialogo.ComboOperacao->currentIndex()), dialogo.Valor());
}

// A new discount or surcharge replaces the earlier one instead of adding to it. With a net total
// of 95 after a discount of 5, restante is 95 + 5 - 0 = 100; with 110 after a surcharge of 10 it
// is 110 + 0 - 10 = 100. AplicaDesconto receives it beside the present totals.
void TfNotaFiscal::AplicarDescontoAcrescimo(rot::OperacaoDesconto op, Money v)
{
    // What the note comes to without the discount or surcharge of its own that this replaces.
    const Money restante = vValorLiquido + valor(nota(), "VALOR_DESCONTO") - valor(nota(), "VALOR_ACRESCIMO");
    const rot::ResultadoDesconto r = rot::AplicaDesconto(op, v, vValorBruto, vValorLiquido, restante);
    if (!r.recusa.isEmpty()) {
        // A refused value leaves the earlier discount or surcharge as it was.
        Dialogs().MessageBox(r.recusa, QStringLiteral("Informação do Sistema"), MB_ICONINFORMATION);
        return;
    }
    // The members change only after the result is accepted, all four together, so a discount that
    // replaces a surcharge also replaces the amount and the rate of the surcharge.
    vDesconto = r.valores.vDesconto;
    vAcrescimo = r.valores.vAcrescimo;
    porcDesconto = r.valores.porcDesconto;
    porcAcrescimo = r.valores.porcAcrescimo;
    TClientDataSet& n = nota();
    if (!editando(n)) n.Edit();
    define(n, "TAXA_DESCONTO", porcDesconto.roundedHalfUp(2).toDouble());
    define(n, "TAXA_ACRESCIMO", porcAcrescimo.roundedHalfUp(2).toDouble());
    define(n, "VALOR_DESCONTO", vDesconto.roundedHalfUp(2).toDouble());
    define(n, "VALOR_ACRESCIMO", vAcrescimo.roundedHalfUp(2).toDouble());
    // The totals are redone after the fields are written, because TotalizarNota reads the discount
    // and the surcharge from the header; GravarTotaisNota then stores the new net total. In the
    // opposite order the header would keep the old one.
    TotalizarNota();
    GravarTotaisNota();
}

void TfNotaFiscal::CalcularIBPTNota(int idNota)
{
    Money federal, importado, estadual, municipal;
    QString versao;
    // Returns the four tax amounts and the version of the table through its reference parameters;
    // they are for the items as they stand, before the discount or surcharge of the whole note.
    DMClient->CalculaIBPT_NotaFiscal(idNota, federal, importado, estadual, municipal, versao);
    TClientDataSet& n = nota();
    // The note's own discount or surcharge, over what its items come to after theirs.
    const Money itens = valor(n, "VALOR_TOTAL_PRODUTOS") - valor(n, "DESCONTO_ITENS");
    const Money desconto = valor(n, "VALOR_DESCONTO"), acrescimo = valor(n, "VALOR_ACRESCIMO");
    // One rule serves the four amounts, so they are shared out on the same base. Products of 1000
    // with 50 of item discounts give itens = 950, and RateiaIBPT gets that with the discount and
    // surcharge of the note.
    const auto rateia = [&](Money v) { return TDMClient::RateiaIBPT(v, itens, desconto, acrescimo).toDouble(); };
    if (!editando(n)) n.Edit();
    define(n, "TOTAL_IBPT_NACIONAL_FEDERAL", rateia(federal));
    define(n, "TOTAL_IBPT_IMPORTADO_FEDERAL", rateia(importado));
    define(n, "TOTAL_IBPT_ESTADUAL", rateia(estadual));
    define(n, "TOTAL_IBPT_MUNICIPAL", rateia(municipal));
    define(n, "VERSAO_IBPT", versao);
}

// ====================================================================== printing

void TfNotaFiscal::ac_imprimirExecute()
{
    // 1. The note of the search row, or of the register page's edits.
    int id = -1;
    QDate data;
    // On the search page the selected row decides, on the register page the ID shown there. With
    // neither, id stays -1 and the date invalid, and the item query below ends the print with its
    // "no record" message.
    if (!NaPaginaCadastro()) {
        if (idPesquisa() > 0) {
            id = idPesquisa();
            data = lista().FieldByName(QStringLiteral("DATA_EMISSAO")).AsDate();
        }
    } else if (!DBEditID->text().trimmed().isEmpty()) {
        id = DBEditID->text().trimmed().toInt();
        data = nota().FieldByName(QStringLiteral("DATA_EMISSAO")).AsDate();
    }
    // 2.
    const int escolha = TfParamRelDinamico::Escolhe(this, {QStringLiteral("Impressão \"Espelho da Nota\""),
                                                           QStringLiteral("Impressão \"Dados para Conferência\""),
                                                           QStringLiteral("Impressão \"Listagem Simples\"")});
    // A negative choice means that the dialog was left without choosing a layout.
    if (escolha < 0) return;
    // 3.
    std::optional<TProgressGuard> janela;
    // Held in an optional so that the window can be closed before the scope ends: it has to be
    // gone before a message or the preview appears.
    janela.emplace(TProgressGuard::Janela::Informar, QStringLiteral("Selecionando Itens..."), this);
    TDMRelClient& rel = RelClient();
    // The company goes into the condition beside the ID, and the emission date serves as both ends
    // of the period, so the selection is limited to that one note.
    if (!rel.SelecionaRelNotaFiscalItem(SqlFragment(QStringLiteral(" and NF.ID = ? and NF.ID_EMPRESA = ?"), {id, DMClient->idEmpresa_DM}),
                                        data, data)) {
        janela.reset();
        mensagem(QStringLiteral("Nenhum registro foi localizado para o relatório."));
        return;
    }
    // 4.
    janela->SetTexto(QStringLiteral("Totalizar..."));
    // On the register page the labels and sums are brought up to date first; from the search page
    // no note needs to be loaded, so there is nothing to total.
    if (NaPaginaCadastro()) TotalizarNota();
    const auto relatorio = Relatorios::Cria<IRelNotaFiscal>(QStringLiteral("TfRelNotaFiscal"), this);
    if (!relatorio) {
        janela.reset();
        return;
    }
    TfFormBaseRelatorio& impressao = *relatorio.form;
    impressao.dsRel.SetDataSet(rel.cdsRelNotaFiscalItem);
    TClientDataSet& r = *rel.cdsRelNotaFiscalItem;
    r.First();
    QStringList faturas;
    janela->SetTexto(QStringLiteral("Selecionando Faturas..."));
    // The payables of the printed note (its own number, series and supplier), in due-date order.
    // Only an incoming note has payables: an outgoing one whose number, series and supplier meet
    // an incoming note's would print that note's instalments.
    const bool entrada = texto(r, "TIPO_OPERACAO").trimmed().toUpper() == QLatin1String("E");
    // For an outgoing note the query is not run at all, because entrada is tested first, and the
    // report gets an empty list of instalments.
    const bool comParcelas = entrada && DMClient2->SelecionarLancamento_Pagar_Notas(texto(r, "NUMERO"), texto(r, "SERIE"),
                                                                                    texto(r, "ID_FORNECEDOR").toInt(), DMClient->idEmpresa_DM);
    // A database error (shown by the data module) leaves the list closed: no preview.
    if (entrada && !comParcelas && !DMClient2->cdsLancamento_A_Pagar->Active()) return;
    if (comParcelas) {
        TClientDataSet& p = *DMClient2->cdsLancamento_A_Pagar;
        for (p.First(); !p.Eof(); p.Next())
            faturas << QStringLiteral("Vencimento: ") + p.FieldByName(QStringLiteral("DT_VENCIMENTO")).AsDate().toString(QStringLiteral("dd/MM/yyyy"))
                           + QStringLiteral("    -   Valor: R$ ") + FormatFloat(QStringLiteral("#,##0.00"), valor(p, "VALOR").toDouble());
    }
    relatorio->SetFaturas(faturas);
    // Back to the first row, so that the report starts its items from the top.
    r.First();
    // 5.
    janela.reset();
    // The order matches the three texts offered by Escolhe: 0 prints the mirror of the note, 1 the
    // checking data and 2 the simple listing. The clamp keeps the index inside the array.
    Report* layouts[] = {&impressao.RLReport(), &impressao.Layout(QStringLiteral("RLReportConferencia")),
                         &impressao.Layout(QStringLiteral("RLListagemSimples"))};
    impressao.Preview(*layouts[qBound(0, escolha, 2)], this);
}

void TfNotaFiscal::sbRelResumoPeriodoClick()
{
    Espera espera(200);
    // The report is defined by a period, and in a search by field the date boxes are hidden, so
    // their dates would not be what the user sees.
    if (rbCampos->isChecked()) {
        mensagem(QStringLiteral("Atenção... Relatório para consulta do tipo Período e não Campos."));
        return;
    }
    if (dtpFinal->date() < dtpInicio->date()) {
        mensagem(QStringLiteral("A data inicial deve ser menor ou igual a data final."));
        dtpInicio->setFocus();
        return;
    }
    // The filters of the last search, even when the combos changed since.
    const SqlFragment filtros = filtrosUltimaPesquisa_.sql.isEmpty() ? rot::CondicaoFiltros({0, QString(), DMClient->idEmpresa_DM})
                                                                    : filtrosUltimaPesquisa_;
    TClientDataSet& rel = *DMClient->cdsNotaFiscalRel;
    // The dates come from the boxes as they stand now, while the filters are those of the last
    // search. A failed query and an empty result end in the same message.
    if (!DMClient->RelNotaFiscal(dtpInicio->date(), dtpFinal->date(), filtros, vTipo_Operacao, true) || rel.IsEmpty()) {
        mensagem(QStringLiteral("Atenção...\rNenhum registro a ser visualizado."));
        return;
    }
    const auto relatorio = Relatorios::Cria<IRelNotaFiscalResumidoPeriodo>(QStringLiteral("TfRelNotaFiscalResumidoPeriodo"), this);
    // Without a report form there is nothing to preview, and the method ends without a message of
    // its own.
    if (!relatorio) return;
    relatorio.form->dsRel.SetDataSet(&rel);
    relatorio->SetPeriodo(QStringLiteral("Período de : ") + dtpInicio->date().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" à ")
                         + dtpFinal->date().toString(QStringLiteral("dd/MM/yyyy")));
    relatorio.form->Preview(relatorio.form->RLReport(), this);
}
