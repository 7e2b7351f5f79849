/*
 * Runs the sales quote form: search list, header and item entry, discount, closing with payment
 * lines, reopening and printing. The list, the current quote and its items are three shared
 * datasets whose cursors the methods move and must place again. SubTotalizaCupomAtual turns the
 * items into the totals that escreveTotais and GravarTotais write, so it runs before them.
 * VALIDADO holding S marks a closed quote, which the editing paths refuse. Closing and item entry
 * check the stored quote again inside a transaction, because another station may have changed it.
 */
#include "sales/uOrcamento.h"
#include "data/TomaRegistro.h"
#include "data/OndeSeDefine.h"
#include "data/ErroBanco.h"
#include "data/ErrosDaUnidade.h"

#include "data/ConfiguracoesGerais.h"

#include "data/Transacao.h"
#include "data/ExclusaoAuditada.h"
#include "data/finance/CaixaDia.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "data/uLog.h"
#include "platform/ClientDataSet.h"
#include "platform/Cursor.h"
#include "platform/DataSetTableModel.h"
#include "platform/Clock.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"
#include "platform/IniFile.h"
#include "formparts/CadastroControles.h"
#include "formparts/AuxiliaresPainel.h"
#include "formparts/ResumoDocumentos.h"
#include "sales/DocumentoVenda.h"
#include "sales/rules/NFCupomRotinas.h"
#include "formparts/PesquisaVendas.h"
#include "formparts/UDescontoAcrescimo.h"
#include "sales/rules/VendaValores.h"
#include "sales/uNFCupomTotais.h"
#include "sales/uOrcamento_Item.h"
#include "data/reports/uDMRelClient.h"
#include "formparts/uParamRelDinamico.h"
#include "formparts/Relatorios.h"
#include "formparts/RelatoriosVendas.h"
#include "sales/uOrcamentoEfetuaPagamento.h"
#include "sales/printing/TermicaOrcamento.h"
#include "formparts/uConsultaProduto.h"
#include "shell/pasMensagem.h"
#include "shell/uSenhaMaster.h"
#include "platform/Cp1252.h"
#include "shell/base/DBControls.h"
#include "shell/util/uFuncoes.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QFocusEvent>
#include <QFrame>
#include <QGuiApplication>
#include <QRegularExpressionValidator>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QShortcut>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

namespace dv = documento_venda;

const QString kOrcValidadoAlterar = QStringLiteral("Atenção...\rOrçamento válidado, não pode ser alterado.");

// The list and the current quote are separate datasets, each with its own cursor. Moving in one
// does not move the other, so the methods below match them by ID.
TClientDataSet& listaOrc() { return *DMClient2->cdsOrcamentoRel; }
TClientDataSet& orcamentoOrc() { return *DMClient2->cdsOrcamento; }
TClientDataSet& itensOrc() { return *DMClient2->cdsOrcamentoItemRel; }

// The column of each entry of the search-field list.
QString colunaDoCampoOrc(const QString& entrada)
{
    // Turns the entry shown to the user into one of three fixed SQL columns; unknown text gives an
    // empty string. The prefixes C, V and O have to match the aliases of the list's query.
    const QString e = entrada.trimmed().toUpper();
    if (e == QStringLiteral("NOME DO CLIENTE")) return QStringLiteral("C.NOME");
    if (e == QStringLiteral("NOME DO VENDEDOR")) return QStringLiteral("V.NOME");
    if (e == QStringLiteral("Nº DA COTAÇÃO")) return QStringLiteral("O.NUM_COTACAO");
    return QString();
}

// Throws on a failed prepare as well as on a failed execution, so a deletion made of several
// statements stops at the first that goes wrong. Values are bound in the order of the question
// marks.
void executaOrc(QSqlDatabase db, const QString& sql, const QVariantList& valores)
{
    QSqlQuery q(db);
    if (!q.prepare(sql)) throw EDatabaseError(q.lastError().text());
    for (const QVariant& v : valores) q.addBindValue(v);
    if (!q.exec()) throw EDatabaseError(q.lastError().text());
}

}  // namespace

// ====================================================================== creation

TfOrcamento::TfOrcamento(QWidget* parent) : TfFormBase(parent)
{
    setObjectName(QStringLiteral("fOrcamento"));
    setWindowTitle(QStringLiteral("Orçamento Cliente"));
    // The main dataset is set before the pages are built, and FormCreateOrcamento comes last
    // because it uses the date boxes and the transfer action that the two building methods create.
    SetDsPrinc(DMClient2->cdsOrcamento);
    montaConsulta();
    montaCadastro();
    FormCreateOrcamento();
}

void TfOrcamento::montaConsulta()
{
    auto* con = qobject_cast<QVBoxLayout*>(pagConsulta->layout());
    auto l = pesquisa_vendas::CriaLinha(pagConsulta, QStringLiteral("Orçamento Aberto"),
                                        QStringLiteral("Orçamento Fechado"));
    QFrame* topo = l.topo;
    QHBoxLayout* g = l.linha;
    dv::PoeLinhaPesquisa(this, l);
    cboxFiltroVendedor->addItem(QStringLiteral("Nenhum"));
    // Runs parallel to the salesperson combo: position 0 is "Nenhum" with id 0. The filter looks
    // up the id by the combo's index, so both lists must grow together.
    ListarCampoVendedor.assign(1, 0);
    g->addStretch();
    const auto r = pesquisa_vendas::ConcluiBusca(con, pagConsulta, topo, cbxCampos, cboxTipoConsulta, edtPesquisa);
    lblCampos = r.lblCampos;
    lblTipoConsulta = r.lblTipoConsulta;
    lblPesquisa = r.lblPesquisa;

    GridOrcamentos = dv::CriaGradeLista(
        this, "GridOrcamentos", &listaOrc(),
        {{"ID", "Nº Orçamento"}, {"DATA", "Data"}, {"NUM_COTACAO", "Nº de Cotação"}, {"xFechado", "Fechado"},
         {"TOTALBRUTO", "Total Bruto"}, {"TAXAACRESCIMO", "% Acréscimo"}, {"TAXADESCONTO", "% Desconto"},
         {"TOTALLIQUIDO", "Total Líquido"}, {"NOMEDIZIMISTA", "Cliente"}, {"NOMEVENDEDOR", "Vendedor"},
         {"FORMAPAGAMENTO", "Forma de Pagamento"}, {"COMISSAO", "Comissão"}, {"NOMEUSUARIO", "Usuário que Vendeu"}});

    lblQtdOrcamentos = dv::MontaTotaisLista(this, con, "lblQtdOrcamentos", QStringLiteral("Quantidade de Orçamentos :"),
                                            QStringLiteral("Quantidade de Orçamentos Não Fechados :")).qtd;

    connect(rbPeriodo, &QRadioButton::toggled, this, [this] { rgTipoPesquisaClick(); });
    connect(edtPesquisa, &QLineEdit::returnPressed, this, [this] { RunHandler([this] { bbLocalizarClick(); }); });
    // Drops the connections already made from this box to the form before adding its own, so that
    // Enter runs the number filter once and not twice.
    disconnect(edtFiltroID, &QLineEdit::returnPressed, this, nullptr);
    connect(edtFiltroID, &QLineEdit::returnPressed, this, [this] { RunHandler([this] { edtFiltroIDKeyPress(); }); });
    // The toggled signal comes only when the choice changes, so the first arrangement of the
    // search boxes has to be asked for here.
    rgTipoPesquisaClick();
}

// Builds the quote page from top to bottom: header, item entry with its grid, summary with buttons
// and payments, then the connections. The header boxes are bound to the current quote's dataset,
// so loading another quote refills them without further code.
void TfOrcamento::montaCadastro()
{
    GroupBox1->setVisible(false);
    PaginaExtra->setVisible(true);
    PaginaExtra->setTabText(0, QStringLiteral("Dados Orçamento"));
    PaginaExtra->setTabVisible(1, false);

    TClientDataSet* ds = &orcamentoOrc();
    // Creates the header panel that the labels and boxes below take as their parent, so it has to
    // come before them.
    const dv::Cabecalho cabecalho = dv::MontaCabecalho(this);
    QVBoxLayout* dados = cabecalho.dados;
    QGridLayout* cab = cabecalho.cab;
    auto rot = [&](const QString& t, int l, int c) { cab->addWidget(new QLabel(t, pnlCabecalho), l, c); };
    rot(QStringLiteral("Número"), 0, 0);
    DBEditID = new TDBEdit(ds, QStringLiteral("ID"), pnlCabecalho);
    DBEditID->setObjectName(QStringLiteral("DBEditID"));
    DBEditID->setReadOnly(true);
    cab->addWidget(DBEditID, 0, 1);
    rot(QStringLiteral("Data Emissão"), 0, 2);
    DBEditData = new TDBEdit(ds, QStringLiteral("DATA"), pnlCabecalho);
    DBEditData->setReadOnly(true);
    cab->addWidget(DBEditData, 0, 3);
    DBEditHora = new TDBEdit(ds, QStringLiteral("HORA"), pnlCabecalho);
    DBEditHora->setObjectName(QStringLiteral("DBEditHora"));
    DBEditHora->setReadOnly(true);
    DBEditHora->setMaximumWidth(80);
    cab->addWidget(DBEditHora, 1, 8);
    rot(QStringLiteral("Nº de Cotação Empresas"), 0, 4);
    DBEditNum_Orcamento = new TDBEdit(ds, QStringLiteral("NUM_COTACAO"), pnlCabecalho);
    DBEditNum_Orcamento->setObjectName(QStringLiteral("DBEditNum_Orcamento"));
    DBEditNum_Orcamento->setMaxLength(25);
    cab->addWidget(DBEditNum_Orcamento, 0, 5);
    auto* transf = new QLabel(QStringLiteral("Transf. para o Cupom ID :"), pnlCabecalho);
    transf->setStyleSheet(QStringLiteral("color: red"));
    cab->addWidget(transf, 0, 6);
    DBEditTransferido = new TDBEdit(ds, QStringLiteral("ID_CUPOM_TRANSFERIDO"), pnlCabecalho);
    DBEditTransferido->setObjectName(QStringLiteral("DBEditTransferido"));
    DBEditTransferido->setReadOnly(true);
    DBEditTransferido->setStyleSheet(QStringLiteral("color: red"));
    cab->addWidget(DBEditTransferido, 0, 7);

    rot(QStringLiteral("Cliente"), 1, 0);
    rot(QStringLiteral("CPF/CNPJ"), 1, 5);
    dv::MontaCliente(this, cab, ds, 1, 1, 2, 3, 6, 2, true);

    dv::MontaVendedorEForma(this, cab, ds, 2);
    rot(QStringLiteral("Transportadora"), 3, 0);
    DMClient->garanteMunicipioTransportadora();  // the carriers' list, whichever form opens first
    dbTransportadora = new TDBComboLookup(ds, QStringLiteral("ID_TRANSPORTADORA"), DMClient->cdsTransportadora,
                                          QStringLiteral("ID"), QStringLiteral("NOMEFANTASIA"), pnlCabecalho);
    dbTransportadora->setObjectName(QStringLiteral("dbTransportadora"));
    cab->addWidget(dbTransportadora, 3, 1, 1, 2);
    rot(QStringLiteral("Comissão :"), 3, 3);
    DBEditComissao = new TDBEdit(ds, QStringLiteral("COMISSAO"), pnlCabecalho);
    DBEditComissao->setObjectName(QStringLiteral("DBEditComissao"));
    cab->addWidget(DBEditComissao, 3, 4);
    dados->addWidget(gbCabecalho);

    auto* meio = new QHBoxLayout;
    pnlItens = new QFrame(tshCadastroExtra);
    pnlItens->setObjectName(QStringLiteral("pnlItens"));
    auto* il = new QVBoxLayout(pnlItens);
    il->setContentsMargins(0, 0, 0, 0);
    auto* cod = new QHBoxLayout;
    cod->addWidget(new QLabel(QStringLiteral("Código de Barra"), pnlItens));
    edtCodBarra = new QLineEdit(pnlItens);
    edtCodBarra->setObjectName(QStringLiteral("EdtCodigoBarra"));
    edtCodBarra->setMaxLength(14);
    cod->addWidget(edtCodBarra);
    lblDescricaoProduto = new QLabel(pnlItens);
    lblDescricaoProduto->setObjectName(QStringLiteral("labelDescricaoFornecedor"));
    cod->addWidget(lblDescricaoProduto, 1);
    il->addLayout(cod);
    // Called once the bar code row is in the layout and before the items grid is added: it looks
    // up that row at position 0 and puts its own panel at position 1.
    montaPainelItem(il);
    auto* gItens = new QGroupBox(
        QStringLiteral("  Produtos Lançados :   (para excluir um produto já lançado, selecione o registro e aperte DELETE no teclado)"),
        tshCadastroExtra);
    auto* gil = new QVBoxLayout(gItens);
    GridItens = dv::CriaGradeItens(
        gItens, &itensOrc(),
        {{"ID", "Item"}, {"CODBAR", "Código de Barra"}, {"DESCRICAOLONGA", "Descrição"}, {"REFFABRICANTE", "Ref. Fabricante"},
         {"QUANTIDADE", "Quantidade"}, {"PRECO", "Preço"}, {"TAXADESCONTO", "% Desconto"}, {"TAXAACRESCIMO", "% Acréscimo"},
         {"xSubTotal", "Sub-Total"}});
    gil->addWidget(GridItens);
    il->addWidget(gItens, 1);
    meio->addWidget(pnlItens, 3);

    resumo_ = dv::MontaResumo(this);
    QGroupBox* resumo = resumo_.grupo;
    QVBoxLayout* rl = resumo_.layout;
    lblQtdPecas = new QLabel(resumo);
    lblQtdPecas->setObjectName(QStringLiteral("lblQtdPecas"));
    resumo_.totais->addWidget(lblQtdPecas, 3, 0, 1, 4);
    dv::AcabaTotais(resumo_);
    sbDescAcresc = dv::Botao(resumo, QStringLiteral("Desconto / Acréscimo - F11"), "sbDescAcresc");
    sbFecharOrcamento = dv::Botao(resumo, QStringLiteral("Fechar Orçamento - F12"), "sbFecharOrcamento");
    sbReabrirOrcamento = dv::Botao(resumo, QStringLiteral("Reabrir Orçamento - F12"), "sbReabrirOrcamento");
    sbNovoItem = dv::Botao(resumo, QStringLiteral("Novo Item - F10"), "sbNovoItem");
    // The button stays out of sight, but F10 in FormKeyDown still leads to NovoItem.
    sbNovoItem->setVisible(false);
    // Closing and reopening share a place: only one of them is shown.
    auto* botoes = new QGridLayout;
    botoes->addWidget(sbDescAcresc, 0, 0);
    botoes->addWidget(sbFecharOrcamento, 0, 1);
    botoes->addWidget(sbReabrirOrcamento, 0, 1);
    botoes->addWidget(sbNovoItem, 1, 0);
    rl->addLayout(botoes);
    GridPagamentos = dv::CriaGradePagamentos(resumo, DMClient2->cdsOrcamento_Pagamento, 60);
    rl->addWidget(GridPagamentos);
    meio->addWidget(resumo, 1);
    dados->addLayout(meio, 1);

    ac_transferir_para_venda = new QAction(QStringLiteral("Transferir para Venda"), this);
    ac_transferir_para_venda->setObjectName(QStringLiteral("ac_transferir_para_venda"));
    BarraFerramentas->insertAction(ac_sair, ac_transferir_para_venda);

    auto liga = [this](QAbstractButton* b, void (TfOrcamento::*h)()) { dv::Liga(this, b, h); };
    liga(sbDescAcresc, &TfOrcamento::AplicarDescontoAcrescimo);
    liga(sbFecharOrcamento, &TfOrcamento::FecharOrcamento);
    liga(sbReabrirOrcamento, &TfOrcamento::ReabrirOrcamento);
    liga(sbNovoItem, &TfOrcamento::NovoItem);
    liga(bbLocalizaCliente, &TfOrcamento::bbLocalizaClienteClick);
    // Delete removes the current item; the payment lines grid deletes nothing.
    auto* apaga = new QShortcut(QKeySequence(Qt::Key_Delete), GridItens);
    // Limits Delete to the moment the items grid itself has the focus. With a wider context,
    // pressing Delete in a text box could remove an item.
    apaga->setContext(Qt::WidgetShortcut);
    connect(apaga, &QShortcut::activated, this, [this] { RunHandler([this] { GridItensKeyDown(Qt::Key_Delete); }); });
    connect(ac_transferir_para_venda, &QAction::triggered, this, [this] { RunHandler([this] { TransferirParaVenda(); }); });
    connect(DBEditIDCliente, &QLineEdit::returnPressed, this, [this] { RunHandler([this] { DBEditIDClienteKeyPress(); }); });
    connect(edtCodBarra, &QLineEdit::returnPressed, this, [this] { RunHandler([this] { EntrarItemCodBarra(); }); });
    // The focus chain of the header.
    connect(dblID_FormaPagamento, QOverload<int>::of(&QComboBox::activated), this, [this] {
        mostraTaxasForma();
        // A disabled box cannot take the focus, so the chain moves on only while the header is
        // open for editing.
        if (pnlCabecalho->isEnabled()) dbTransportadora->setFocus();
    });
    connect(dbTransportadora, QOverload<int>::of(&QComboBox::activated), this, [this] {
        if (pnlCabecalho->isEnabled()) DBEditComissao->setFocus();
    });
    connect(DBEditNum_Orcamento, &QLineEdit::editingFinished, this, [this] {
        // editingFinished also fires when the box merely loses the focus, including while a page
        // is being left; the two tests keep the focus from being sent to a box that is locked or
        // hidden.
        if (pnlCabecalho->isEnabled() && edtCodBarra->isVisible()) edtCodBarra->setFocus();
    });
}

// Puts the finished form into its starting state: today's quotes listed, the transfer action
// available and the entry controls locked until a quote is inserted or edited.
void TfOrcamento::FormCreateOrcamento()
{
    // 1. Today's quotes of the company in the list.
    const QDate hoje = Clock::Today();
    dtpInicio->setDate(hoje);
    dtpFinal->setDate(hoje);
    // Fills the search list and its totals; the selection further down fills the separate dataset
    // of the quote itself for the same day.
    listaPeriodo(hoje, hoje);
    // 3. The auxiliary button transfers; no export.
    ac_transferir_para_venda->setEnabled(true);
    ac_transferir_para_venda->setVisible(true);
    ac_exportacao->setVisible(false);
    // 4.
    liberaEdicao(false);
    // 5.
    DMClient2->SelecionaOrcamentoDia(hoje, hoje, SqlFragment(QStringLiteral(" and ID_EMPRESA = ?"), {DMClient->idEmpresa_DM}));
    PaginaExtra->setCurrentWidget(tshCadastroExtra);
    tshCadastroExtra->setEnabled(true);
}

// Opens or locks the entry controls together. Other methods read pnlCabecalho->isEnabled() as the
// sign that the quote is being edited, so the header must not be enabled separately.
void TfOrcamento::liberaEdicao(bool on)
{
    for (QWidget* w : std::initializer_list<QWidget*>{pnlItens, gbCabecalho, pnlCabecalho, sbDescAcresc, sbNovoItem})
        w->setEnabled(on);
    // The page stays enabled even when its entry panels are locked. Otherwise the closing and
    // reopening buttons, which sit on it outside those panels, would be dead on a quote that is
    // only being viewed.
    tshCadastroExtra->setEnabled(true);
}

// ====================================================================== display and close

void TfOrcamento::FormShow()
{
    // 1.
    cbxCampos->clear();
    // colunaDoCampoOrc compares these texts in upper case. An entry renamed here without changing
    // it there would give the search no column.
    cbxCampos->addItems({QStringLiteral("Nome do Cliente"), QStringLiteral("Nome do Vendedor"), QStringLiteral("Nº da Cotação")});
    cbxCampos->setCurrentIndex(0);
    // 2.
    const QString ini = dv::iniCaminhos();
    // The printer model and port come from a local settings file and are read each time the form
    // is shown, so a change takes effect the next time it opens.
    ModeloImpressora = LerValorIni(ini, QStringLiteral("ConfiguracaoImpressoras"), QStringLiteral("MODELO_ID")).trimmed();
    PortaImpressora = LerValorIni(ini, QStringLiteral("ConfiguracaoImpressoras"), QStringLiteral("PORTA")).trimmed();
    LeConfiguracaoVenda();
    // A second printed copy needs exactly SIM; a missing key or other spelling leaves one copy.
    bDuasViasNaoFiscal = LerValorIni(ini, QStringLiteral("CupomVenda"), QStringLiteral("2ViasNaoFiscal")) == QLatin1String("SIM");
    // 3.
    TfFormBase::FormShow();
    // Filled again after the base form's own FormShow, so that these three entries and the first
    // selection stand whatever the base did with the list.
    cbxCampos->clear();
    cbxCampos->addItems({QStringLiteral("Nome do Cliente"), QStringLiteral("Nome do Vendedor"), QStringLiteral("Nº da Cotação")});
    cbxCampos->setCurrentIndex(0);
    // 4.
    dv::ReabreTabelasFiscais();
    DMClient->LocalizaTransportadorasAtivas();
    // 5. The payment forms: every company's when the setting says so.
    DMClient->SelectFormaPagamento(SqlFragment(QStringLiteral(" and TIPONOTA = ? and ATIVO = ?"), {QStringLiteral("N"), QStringLiteral("S")}),
                                   ConfigGerais::FormasPagamentoDeTodasEmpresas());
    // 6.
    dv::PreencheFiltroVendedor(cboxFiltroVendedor, ListarCampoVendedor);
    // The combos hold entries read earlier. They are reloaded after the salespeople, payment forms
    // and carriers have been selected again, or they would go on showing the old choices.
    dblID_Vendedor->ReloadList();
    dblID_FormaPagamento->ReloadList();
    dbTransportadora->ReloadList();
    // 7.
    PaginaExtra->setTabVisible(1, false);
    BringApplicationToFront();
}

void TfOrcamento::FormClose()
{
    TfFormBase::FormClose();
    // The client lookup is shared through DMClient, so its result is dropped with the form. The
    // null tests let the form close when the data module or the dataset is not there.
    if (DMClient && DMClient->cdsConsCliente) DMClient->cdsConsCliente->Close();
}

// ====================================================================== keys

void TfOrcamento::FormKeyDown(int key)
{
    TfFormBase::FormKeyDown(key);
    // The base form sees the key first. The shortcuts below go on only for a quote in insert or
    // edit state, so F11 or F12 on a quote merely being viewed starts nothing here.
    if (!dv::editando(orcamentoOrc())) return;
    switch (key) {
    case Qt::Key_Insert: MudarQuantidade(); break;
    case Qt::Key_F10: NovoItem(); break;
    case Qt::Key_F11: AplicarDescontoAcrescimo(); break;
    case Qt::Key_F12: FecharOrcamento(); break;
    default: break;
    }
}

// ====================================================================== state

void TfOrcamento::ExibirSituacao()
{
    // The marks and buttons do not follow the dataset by themselves, so this runs after a quote is
    // loaded, saved, closed or reopened. A closed quote can be transferred or reopened; an open
    // one can be closed.
    const bool f = dv::fechado(orcamentoOrc());
    ImageValidadorOK->setVisible(f);
    ImageValidadorNao->setVisible(!f);
    ac_transferir_para_venda->setEnabled(f);
    sbFecharOrcamento->setVisible(!f);
    sbReabrirOrcamento->setVisible(f);
}

void TfOrcamento::ac_incluirUpdat()
{
    TfFormBase::ac_incluirUpdat();
    // The base class may refresh its actions before montaCadastro has created the transfer action,
    // hence the null test. Transfer follows the insert action, so it goes off when inserting is
    // not available.
    if (ac_transferir_para_venda) ac_transferir_para_venda->setEnabled(ac_incluir->isEnabled());
}

void TfOrcamento::ac_salvarUpdate()
{
    TfFormBase::ac_salvarUpdate();
    if (ac_transferir_para_venda) ac_transferir_para_venda->setEnabled(ac_incluir->isEnabled());
}

// Shows the rates of the payment form chosen in the combo, not of the one stored in the record.
// With none chosen or found, the labels keep their caption without a figure.
void TfOrcamento::mostraTaxasForma()
{
    TClientDataSet& f = *DMClient->cdsFormaPagamento;
    const QVariant id = dblID_FormaPagamento->Chave();
    QString d, a;
    // Locate also moves the cursor of the shared payment form table, so a caller should not count
    // on its earlier position.
    if (id.isValid() && f.Active() && f.Locate(QStringLiteral("ID"), id)) {
        d = FormatFloat(QStringLiteral("0.00"), dv::valor(f, "DESCONTO").toDouble());
        a = FormatFloat(QStringLiteral("0.00"), dv::valor(f, "ACRESCIMO").toDouble());
    }
    lblDescontoFP->setText(QStringLiteral("Desconto :%") + d);
    lblAcrescimoFP->setText(QStringLiteral("Acréscimo :%") + a);
}

// ====================================================================== client

void TfOrcamento::PreencherCliente()
{
    // Works from the text in the client box, so the quote has to be loaded before this call. An
    // empty code clears the name and the document number.
    const QString codigo = DBEditIDCliente->text().trimmed();
    if (codigo.isEmpty()) {
        EditNomeCliente->clear();
        editCpfCnpj->clear();
        return;
    }
    if (!DMClient->LocalizaCliente(
            SqlFragment(QStringLiteral(" and C.ID = ? and C.ID_EMPRESA = ?"), {codigo.toInt(), DMClient->idEmpresa_DM})))
        return;
    TClientDataSet& c = *DMClient->cdsConsCliente;
    // ValidarCabecalho later reads this flag instead of the client record, so it has to be
    // refreshed whenever a quote is loaded.
    bCliente_Ativo = dv::texto(c, "ATIVO").trimmed() == QLatin1String("S");
    EditNomeCliente->setText(dv::texto(c, "NOME"));
    editCpfCnpj->setText(dv::texto(c, "CPF"));
}

// Stops at the first missing or wrong entry, shows one message and, where one box is to blame,
// moves the focus there. Item entry, discount, saving and closing all pass through it, so a new
// header rule added here applies to all of them.
bool TfOrcamento::ValidarCabecalho()
{
    // The later checks read the record's fields, not the boxes, so text still being typed has to
    // reach the record first.
    if (dv::editando(orcamentoOrc())) UpdateRecordOf(this, &orcamentoOrc());
    // Returns false itself, so each check below can show its message and leave in a single
    // statement.
    auto recusa = [](const QString& m, QWidget* foco) {
        BringApplicationToFront();
        ShowMessage(m);
        if (foco) foco->setFocus();
        return false;
    };
    const QString codigo = DBEditIDCliente->text().trimmed();
    // 1.
    if (codigo.isEmpty()) return recusa(QStringLiteral("Atenção...\rÉ necessário informar o ID do Cliente."), DBEditIDCliente);
    // 2.
    if (!bCliente_Ativo)
        return recusa(QStringLiteral("Atenção...\rO Cliente esta INATIVO, antes de vender atualize o cadastro."), nullptr);
    // 3.
    bool ok = false;
    const int id = codigo.toInt(&ok);
    // The number test comes first, so text such as "12A" is refused without a query. The client
    // must belong to the current company.
    if (!ok || !DMClient->LocalizaCliente_SDS(SqlFragment(QStringLiteral(" and C.ID = ? and C.ID_EMPRESA = ?"), {id, DMClient->idEmpresa_DM})))
        return recusa(QStringLiteral("Atenção...\rCódigo do Cliente não localizado."), DBEditIDCliente);
    // 4.
    if (id < 0) return recusa(QStringLiteral("Atenção...\rÉ necessário informar o ID do Cliente."), DBEditIDCliente);
    // 5-7.
    TClientDataSet& ds = orcamentoOrc();
    // Treats an absent column, a null and any number up to 0 alike as nothing chosen.
    auto vazio = [&](const char* campo) {
        TField* f = ds.FindField(QString::fromLatin1(campo));
        return !f || f->IsNull() || f->AsInteger() <= 0;
    };
    // Carrier 0 is a carrier (the new database's "TRANSPORTADORA VERIFICAR").
    TField* transportadora = ds.FindField(QStringLiteral("ID_TRANSPORTADORA"));
    if (vazio("ID_VENDEDOR"))
        return recusa(RecusaDaEscolha(QStringLiteral("Atenção...\rÉ necessário informar o Vendedor(a)."), dblID_Vendedor,
                                      QStringLiteral("ac_cad_vendedor")),
                      dblID_Vendedor);
    if (vazio("ID_FORMAPAGAMENTO"))
        return recusa(RecusaDaEscolha(QStringLiteral("Atenção...\rÉ necessário informar a Forma de Pagamento."),
                                      dblID_FormaPagamento, QStringLiteral("ac_pcad_formapagto")),
                      dblID_FormaPagamento);
    // For this reason the carrier does not go through vazio: 0 passes, while null and -1 are
    // refused.
    if (!transportadora || transportadora->IsNull() || transportadora->AsInteger() < 0)
        return recusa(RecusaDaEscolha(QStringLiteral("Atenção...\rÉ necessário informar a Transportadora."), dbTransportadora,
                                      QStringLiteral("ac_cad_transportadora")),
                      dbTransportadora);
    return true;
}

// Common end of both ways to pick a client, by typed code or by the search window; c must stand on
// the chosen record. An inactive client is still shown after the warning, but the flag makes
// ValidarCabecalho refuse the quote later.
void TfOrcamento::aplicaCliente(TClientDataSet& c, bool pelaConsulta)
{
    Q_UNUSED(pelaConsulta);
    if (dv::texto(c, "ATIVO").trimmed() != QLatin1String("S")) {
        ShowMessage(QStringLiteral("Atenção...\ro Cliente esta INATIVO, antes de vender atualize o cadastro."));
        bCliente_Ativo = false;
    } else {
        bCliente_Ativo = true;
    }
    // The client is written to the record only in insert or edit state; a dataset that is being
    // browsed does not accept field changes.
    if (dv::editando(orcamentoOrc())) dv::define(orcamentoOrc(), "ID_CLIENTE", dv::texto(c, "ID").toInt());
    EditNomeCliente->setText(dv::texto(c, "NOME"));
    editCpfCnpj->setText(dv::texto(c, "CPF"));
    if (pnlCabecalho->isEnabled()) dblID_Vendedor->setFocus();
}

// Enter in the client box. LocalizaCliente leaves the record it finds in cdsConsCliente, from
// which aplicaCliente then takes name, document and status. An empty, non-numeric or unknown code
// ends with a message and leaves the quote's client fields to the user.
void TfOrcamento::DBEditIDClienteKeyPress()
{
    if (dv::editando(orcamentoOrc())) UpdateRecordOf(this, &orcamentoOrc());
    const QString codigo = DBEditIDCliente->text().trimmed();
    if (codigo.isEmpty()) {
        ShowMessage(QStringLiteral("Atenção...\ré necessário informar o Código do Cliente."));
        return;
    }
    bool ok = false;
    const int id = codigo.toInt(&ok);
    if (!ok || !DMClient->LocalizaCliente(SqlFragment(QStringLiteral(" and C.ID = ? and C.ID_EMPRESA = ?"), {id, DMClient->idEmpresa_DM}))) {
        ShowMessage(QStringLiteral("Atenção..\rcódigo do Cliente não localizado."));
        if (pnlCabecalho->isEnabled()) DBEditIDCliente->setFocus();
        return;
    }
    aplicaCliente(*DMClient->cdsConsCliente, false);
}

void TfOrcamento::bbLocalizaClienteClick()
{
    // False means the search window gave no choice, and the quote is left untouched.
    if (!dv::ConsultaCliente(this, DBEditIDCliente)) return;
    TClientDataSet& c = *DMClient->cdsConsCliente;
    if (!c.Active() || c.IsEmpty()) {
        DBEditIDCliente->setFocus();
        ShowMessage(QStringLiteral("Nenhum registro encontrado."));
        return;
    }
    aplicaCliente(c, true);
}

// ====================================================================== search

void TfOrcamento::rgTipoPesquisaClick()
{
    // The period boxes and the field boxes exclude each other: whichever search bbLocalizarClick
    // will run is the one whose boxes are visible.
    const bool periodo = rbPeriodo->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{lblPeriodo, lblPeriodoA, dtpInicio, dtpFinal}) w->setVisible(periodo);
    for (QWidget* w : std::initializer_list<QWidget*>{cbxCampos, cboxTipoConsulta, edtPesquisa, lblCampos, lblTipoConsulta,
                                                      lblPesquisa})
        w->setVisible(!periodo);
}

SqlFragment TfOrcamento::filtros() const
{
    // Passes the combo positions together with ListarCampoVendedor, which turns the salesperson's
    // position into an id. O is the alias of the quotes in the list's query.
    return dv::FiltrosLista(QStringLiteral("O"), cboxFiltro->currentIndex(), cboxFiltroVendedor->currentIndex(), ListarCampoVendedor);
}

// Lists a period by company alone, without the filters of the search page. The final true selects
// by the two dates, where the search by field passes false.
void TfOrcamento::listaPeriodo(const QDate& inicio, const QDate& fim)
{
    DMClient2->RelOrcamento(inicio, fim, SqlFragment(QStringLiteral(" and O.ID_EMPRESA = ?"), {DMClient->idEmpresa_DM}), true);
    AtualizarResumoConsulta();
}

void TfOrcamento::bbLocalizarClick()
{
    if (rbPeriodo->isChecked()) {
        if (!dv::PeriodoValido(dtpInicio, dtpFinal)) return;
        DMClient2->RelOrcamento(dtpInicio->date(), dtpFinal->date(), filtros(), true);
    } else {
        // An entry that colunaDoCampoOrc does not know arrives here as an empty column name.
        const SqlFragment campo = dv::CondicaoDoCampo(colunaDoCampoOrc(cbxCampos->currentText()), cboxTipoConsulta, edtPesquisa);
        // The dates are left empty and the flag is false, so the condition on the chosen field
        // takes the place of the period.
        DMClient2->RelOrcamento(QDate(), QDate(), campo + filtros(), false);
    }
    AtualizarResumoConsulta();
}

// Adds up the listed quotes in one pass, keeping a second set of sums for the open ones. With nets
// of 100,00 and 50,00 closed and 30,00 open it shows 3 quotes, 180,00 in total, 1 open and 30,00
// open. A list that is not active shows zeros.
void TfOrcamento::AtualizarResumoConsulta()
{
    TClientDataSet& l = listaOrc();
    int qtd = 0, abertos = 0;
    Money bruto, liquido, brutoAbertos, liquidoAbertos;
    if (l.Active()) {
        TBookmark b = l.GetBookmark();
        // Keeps the grid from following the cursor row by row during the walk. It must be matched
        // by the EnableControls below, or the grid would stop refreshing.
        l.DisableControls();
        for (l.First(); !l.Eof(); l.Next()) {
            ++qtd;
            const Money br = dv::valor(l, "TOTALBRUTO");
            const Money lq = dv::valor(l, "TOTALLIQUIDO");
            bruto += br;
            liquido += lq;
            if (!dv::fechado(l)) {
                ++abertos;
                brutoAbertos += br;
                liquidoAbertos += lq;
            }
        }
        // Returns to the row the user was on; if that bookmark no longer holds, the first row is
        // selected.
        if (l.BookmarkValid(b)) l.GotoBookmark(b);
        else l.First();
        l.EnableControls();
    }
    lblQtdOrcamentos->setText(QString::number(qtd));
    lblQtdNaoFechados->setText(QString::number(abertos));
    lblTotalBruto->setText(dv::reais(bruto));
    lblTotalLiquido->setText(dv::reais(liquido));
    lblTotalBrutoNaoFechados->setText(dv::reais(brutoAbertos));
    lblTotalLiquidoNaoFechados->setText(dv::reais(liquidoAbertos));
}

void TfOrcamento::edtFiltroIDKeyPress() { dv::FiltraPorNumero(listaOrc(), edtFiltroID); }

void TfOrcamento::sbFiltraIDClick() { edtFiltroIDKeyPress(); }

int TfOrcamento::NumeroListaAtual() const { return dv::NumeroAtual(listaOrc()); }

// ====================================================================== totals

void TfOrcamento::SubTotalizaCupomAtual()
{
    // Recomputes the quote from its item rows and stores the results in brutoM_, liquidoM_,
    // pecasM_ and custoM_. Two pieces at 10,00 costing 8,00 each give a subtotal of 20,00, 2
    // pieces and a cost of 16,00. It has to run after every change of items, because the writing
    // of totals uses these members and not the rows.
    TClientDataSet& it = itensOrc();
    Money subTotal, pecas, custo;
    if (it.Active()) {
        // The grids are given back their display even when the walk is interrupted.
        struct Controles {
            TClientDataSet& d;
            ~Controles() { d.EnableControls(); }
        } controles{it};
        it.DisableControls();
        for (it.First(); !it.Eof(); it.Next()) {
            const Money q = dv::valor(it, "QUANTIDADE");
            pecas += q;
            custo += dv::valor(it, "PRECOCUSTO").mul(q);
            subTotal += dv::valor(it, "xSubTotal");
        }
        // Leaves the items on their first row, so a caller that needs the selected item must take
        // its data before this method runs.
        it.First();
    }
    TClientDataSet& o = orcamentoOrc();
    const Money liquido = dv::MostraResumo(resumo_, lblQtdPecas, o, subTotal, pecas);
    brutoM_ = subTotal;
    liquidoM_ = liquido;
    pecasM_ = pecas;
    custoM_ = custo;
    // The double versions are derived from the Money values; the totals written to the quote come
    // from the Money members.
    vValorBruto = subTotal.toDouble();
    vValorLiquido = liquido.toDouble();
    // The margin over the cost; 0 when the items carry no cost.
    Money margem;
    // Net over cost, less one, as a percentage: 20,00 net on a cost of 16,00 gives 1,25 and so 25
    // %. The test also avoids dividing by zero.
    if (custo > Money()) margem = (liquido.div(custo) - Money(1)).mul(Money(100));
    lblMargem->setText(FormatCurr(QStringLiteral("0.00 %"), margem));
    // The payment lines are selected by the quote number of the first item, which is why the
    // cursor was moved there. Without items the request goes out with -1, and a caller wanting
    // payments anyway must select them itself afterwards.
    DMClient2->SelecionaOrcamentoPagamentos(it.Active() && !it.IsEmpty() ? dv::texto(it, "ID_ORCAMENTO").toInt() : -1);
}

// Writes what the last SubTotalizaCupomAtual left in the members, as GravarTotais does. Called
// after an item change without recalculating, it would write the old totals.
bool TfOrcamento::escreveTotais() { return dv::EscreveTotais(orcamentoOrc(), brutoM_, liquidoM_); }

void TfOrcamento::GravarTotais() { dv::GravaTotais(orcamentoOrc(), brutoM_, liquidoM_); }

// ====================================================================== loading a quote

void TfOrcamento::carregaOrcamento(int id)
{
    // The order is fixed by what each step reads: status and client need the quote's record, the
    // totals need the items, and the rates need the payment form now shown in the combo.
    DMClient2->SelecionaOrcamentoID(id);
    orcamentoOrc().Locate(QStringLiteral("ID"), id);
    ExibirSituacao();
    PreencherCliente();
    DMClient2->SelecionaOrcamentoItem(id);
    SubTotalizaCupomAtual();
    mostraTaxasForma();
}

// Reads the list and the quotes of one day again and puts both cursors on the same quote. The day
// is the quote's own, not today, so an older quote is found again after saving. The search result
// that was listed before is replaced.
void TfOrcamento::recarregaDia(const QDate& data, int id)
{
    DMClient2->RelOrcamento(data, data, SqlFragment(QStringLiteral(" and O.ID_EMPRESA = ?"), {DMClient->idEmpresa_DM}), true);
    listaOrc().Locate(QStringLiteral("ID"), id);
    DMClient2->SelecionaOrcamentoDia(data, data, SqlFragment(QStringLiteral(" and ID_EMPRESA = ?"), {DMClient->idEmpresa_DM}));
    orcamentoOrc().Locate(QStringLiteral("ID"), id);
}

// Shared by the four navigation actions, which differ only in the cursor movement they pass in.
// The movement is made in the list, and the quote it lands on is then loaded with its items and
// totals.
void TfOrcamento::navega(void (TClientDataSet::*mover)())
{
    TClientDataSet& l = listaOrc();
    if (!l.Active()) return;
    (l.*mover)();
    carregaOrcamento(NumeroListaAtual());
}

void TfOrcamento::ac_nav_primeiroExecute() { navega(&TClientDataSet::First); }
void TfOrcamento::ac_nav_anteriorExecute() { navega(&TClientDataSet::Prior); }
void TfOrcamento::ac_nav_proximoExecute() { navega(&TClientDataSet::Next); }
void TfOrcamento::ac_nav_ultimoExecute() { navega(&TClientDataSet::Last); }

void TfOrcamento::GridDblClick()
{
    TfFormBase::GridDblClick();
    if (!listaOrc().Active() || listaOrc().IsEmpty()) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\rNenhum registro a ser visualizado."));
        return;
    }
    carregaOrcamento(NumeroListaAtual());
}

void TfOrcamento::ac_visualizarExecute()
{
    // An empty list matters only on the search page; on the quote page there may be a quote on
    // screen without any list.
    if (!NaPaginaCadastro() && (!listaOrc().Active() || listaOrc().IsEmpty())) {
        ShowMessage(QStringLiteral("Atenção...\rNenhum registro a ser visualizado."));
        return;
    }
    TfFormBase::ac_visualizarExecute();
    PaginaExtra->setTabEnabled(0, true);
    // Asked again after the base call, which can have changed the page. On the quote page the
    // list's current quote is loaded; otherwise just the marks and buttons are refreshed.
    if (NaPaginaCadastro()) carregaOrcamento(NumeroListaAtual());
    else ExibirSituacao();
}

// ====================================================================== new, edit, cancel, save, delete

void TfOrcamento::LeConfiguracaoVenda()
{
    const QString ini = dv::iniCaminhos();
    ini_ID_ICMS = LerValorIni(ini, QStringLiteral("CupomVenda"), QStringLiteral("ID_ICMS"));
    ini_ID_CFOP = LerValorIni(ini, QStringLiteral("CupomVenda"), QStringLiteral("ID_CFOP"));
}

void TfOrcamento::ac_incluirExecute()
{
    TClientDataSet& ds = orcamentoOrc();
    // Inserting needs an active dataset; selecting id -1 serves to open it when no quote has been
    // read yet.
    if (!ds.Active()) DMClient2->SelecionaOrcamentoID(-1);
    TfFormBase::ac_incluirExecute();
    // If the base form did not start the insertion, nothing has been unlocked or filled yet and
    // the form stays as it was.
    if (ds.State() != TDataSetState::dsInsert) return;
    PaginaExtra->setTabEnabled(0, true);
    PaginaExtra->setCurrentWidget(tshCadastroExtra);
    liberaEdicao(true);
    ac_transferir_para_venda->setEnabled(false);
    ImageValidadorNao->setVisible(true);
    sbFecharOrcamento->setVisible(true);
    ImageValidadorOK->setVisible(false);
    sbReabrirOrcamento->setVisible(false);
    dv::IniciaDocumento(ds, IDUsuario,
                        {"ID_CLIENTE", "ID_ECF", "COMISSAO", "TOTICMS", "TOTISS", "TOTPIS", "TOTCOFINS", "TAXAPIS", "TAXACOFINS",
                         "TAXADESCONTO", "TAXAACRESCIMO", "DESCONTO", "ACRESCIMO"});
    dv::define(ds, "COO", QStringLiteral("0"));
    // Read again for each new quote, so a setting changed while the form is open counts from the
    // next quote on.
    LeConfiguracaoVenda();
    dv::define(ds, "ID_CFOP", ini_ID_CFOP);
    // An empty or non-numeric setting becomes 0 here, since toInt returns 0 for it.
    dv::define(ds, "ID_ICMS", ini_ID_ICMS.trimmed().toInt());
    dv::define(ds, "ID_CUPOM_TRANSFERIDO", 0);
    dv::define(ds, "ID_EMPRESA", DMClient->idEmpresa_DM);
    // Resets what the previous client left behind; otherwise an inactive client on the last quote
    // would block this one before its own client is entered.
    bCliente_Ativo = true;
    EditNomeCliente->clear();
    editCpfCnpj->clear();
    // The new number has no items, so this clears the grid of the previous quote and the
    // recalculation below brings its totals to zero.
    DMClient2->SelecionaOrcamentoItem(ds.FieldByName(QStringLiteral("ID")).AsInteger());
    SubTotalizaCupomAtual();
    mostraTaxasForma();
    DBEditIDCliente->setFocus();
}

void TfOrcamento::ac_alterarExecute()
{
    // The quote comes from the screen on the quote page and from the list on the search page. No
    // value means there was nothing to alter.
    const std::optional<int> numero = dv::NumeroParaAlterar(NaPaginaCadastro(), orcamentoOrc(), listaOrc(),
                                                            QStringLiteral("Atenção...\rNenhum registro a ser alterado."));
    if (!numero) return;
    const int id = *numero;
    // Read from the database before the closed test, because the list may be older than a closing
    // made at another station.
    DMClient2->SelecionaOrcamentoID(id);
    if (dv::fechado(orcamentoOrc()) || (!NaPaginaCadastro() && dv::fechado(listaOrc()))) {
        ShowMessage(QStringLiteral("Atenção...\rOrçamento válidado, não pode ser alterado."));
        return;
    }
    carregaOrcamento(id);
    TfFormBase::ac_alterarExecute();
    // The base form can refuse to start editing; the entry controls are unlocked only after the
    // record is really in edit state.
    if (!dv::editando(orcamentoOrc())) return;
    PaginaExtra->setTabEnabled(0, true);
    PaginaExtra->setCurrentWidget(tshCadastroExtra);
    liberaEdicao(true);
    DBEditIDCliente->setFocus();
}

void TfOrcamento::ac_cancelarExecute()
{
    // Number and date are taken before the base form cancels, because cancelling gives up the
    // record they are read from.
    const int mostrado = DBEditID->text().toInt();
    const QDate data = orcamentoOrc().Active() && !orcamentoOrc().IsEmpty() ? orcamentoOrc().FieldByName(QStringLiteral("DATA")).AsDate() : QDate();
    TfFormBase::ac_cancelarExecute();
    liberaEdicao(false);
    lblDescricaoProduto->clear();
    ExibirSituacao();
    // Loads the quotes of that day again and returns to the one that was shown. For a cancelled
    // insertion Locate simply finds nothing.
    if (listaOrc().Active() && !listaOrc().IsEmpty() && data.isValid()) {
        DMClient2->SelecionaOrcamentoDia(data, data, SqlFragment(QStringLiteral(" and ID_EMPRESA = ?"), {DMClient->idEmpresa_DM}));
        orcamentoOrc().Locate(QStringLiteral("ID"), mostrado);
    }
}

// Saves the quote with freshly computed totals and reloads its day. EfetuarPagamento also calls it
// inside the closing's transaction and judges the outcome by whether the record is still being
// edited, so a refused save must leave it in that state.
void TfOrcamento::ac_salvarExecute()
{
    TClientDataSet& ds = orcamentoOrc();
    if (!ValidarCabecalho()) return;
    SubTotalizaCupomAtual();
    escreveTotais();  // stored by the save itself
    dv::ProgressoSalvar progresso(QStringLiteral("Aguarde... salvando cupom."));
    // Kept from before the save, because the reload needs them to find the quote again.
    const int id = ds.FieldByName(QStringLiteral("ID")).AsInteger();
    const QDate data = ds.FieldByName(QStringLiteral("DATA")).AsDate();
    TfFormBase::ac_salvarExecute();
    if (dv::editando(ds)) return;  // the save was refused; the quote stays as typed
    liberaEdicao(false);
    progresso.Passo(QStringLiteral("Atualizando Dados..."));
    recarregaDia(data, id);
    ExibirSituacao();
    progresso.Passo(QStringLiteral("Calcula registro tela..."));
    AtualizarResumoConsulta();
    // Places the list on the saved quote once the totals have been walked, so that navigation
    // continues from it.
    listaOrc().Locate(QStringLiteral("ID"), id);
    lblDescricaoProduto->clear();
}

void TfOrcamento::ac_excluirExecute()
{
    if (!listaOrc().Active() || listaOrc().IsEmpty()) {
        ShowMessage(QStringLiteral("Atenção...\rNenhum registro a ser Excluido."));
        return;
    }
    const QString validado = QStringLiteral("Atenção...\rOrçamento válidado, não pode ser excluido.");
    // Checked on the list first, to refuse without a query, and again below on the record just
    // read, since the list may be out of date.
    if (dv::RecusaFechado(listaOrc(), validado)) return;
    const int id = NumeroListaAtual();
    DMClient2->SelecionaOrcamentoID(id);
    TClientDataSet& ds = orcamentoOrc();
    // Another station may have deleted the quote since the list was read; then there is nothing
    // left to confirm.
    if (!ds.Active() || ds.IsEmpty()) return;
    if (dv::RecusaFechado(ds, validado)) return;
    if (MessageDlg(QStringLiteral("Deseja realmente excluir este registro ?"), MsgType::Confirmation, mbYesNo, mbNo)
        != ModalResult::Yes)
        return;
    // The items, the payment lines, the quote and its audit row: all or nothing. The quote's own
    // deletion compares every column as read, so one closed at another station since is refused there.
    const dv::Exclusao r = dv::ExcluiDocumento(
        ds, IDUsuario, [] { return true; },
        [&] {
            // executaOrc throws when a delete fails, and that exception is what keeps the
            // remaining steps from going ahead.
            executaOrc(DMServer->Conexao(), QStringLiteral("delete from ORCAMENTO_ITEM where ID_ORCAMENTO = ?"), {id});
            executaOrc(DMServer->Conexao(), QStringLiteral("delete from ORCAMENTO_PAGAMENTO where ID_ORCAMENTO = ?"), {id});
        });
    // On any other result the page and the list are left as they are; only a finished deletion
    // returns to the search page and repeats the search.
    if (r != dv::Exclusao::Feita) return;
    bTela_Sofreu_Alteracoes = true;
    MostraPaginaConsulta();
    bbLocalizarClick();
}

// ====================================================================== items and discount

bool TfOrcamento::recusaFechado(bool trazerFrente) { return dv::RecusaFechado(orcamentoOrc(), kOrcValidadoAlterar, trazerFrente); }

// Reads a rate of the payment form stored in the quote's record, whereas mostraTaxasForma follows
// the combo. A choice just made must therefore have reached the record, which ValidarCabecalho
// sees to. No form, or an unknown one, gives zero.
Money TfOrcamento::taxaForma(const char* campo)
{
    TClientDataSet& f = *DMClient->cdsFormaPagamento;
    const QVariant id = orcamentoOrc().Active() ? orcamentoOrc().FieldByName(QStringLiteral("ID_FORMAPAGAMENTO")).Value() : QVariant();
    if (!id.isValid() || id.isNull() || !f.Active() || !f.Locate(QStringLiteral("ID"), id)) return Money();
    return dv::valor(f, campo);
}

// Adds items through the dialog. The totals are recalculated and stored after it closes, whether
// or not an item was added, so the record agrees with the item rows.
void TfOrcamento::NovoItem()
{
    if (recusaFechado(true)) return;
    if (!ValidarCabecalho()) return;
    AbrirDialogoItem();
    SubTotalizaCupomAtual();
    GravarTotais();
}

void TfOrcamento::AbrirDialogoItem()
{
    TClientDataSet& o = orcamentoOrc();
    const int id = o.FieldByName(QStringLiteral("ID")).AsInteger();
    // The quote exists in the database before its first item.
    if (o.State() == TDataSetState::dsInsert) {
        // A quote still being inserted is written first, because the items refer to its number.
        // Post alone would leave it in memory.
        UpdateRecordOf(this, &o);
        o.Post();
        // A count above zero means the quote was not written. It goes back to editing with its
        // data and the dialog does not open; on success it goes back to editing too, as the user
        // is still working on it.
        if (o.ApplyUpdates(0) > 0) {
            o.Edit();
            return;
        }
        o.Edit();
    }
    {
        TfOrcamento_Item item(this);
        // The dialog is told the quote's number and the column names to use for number, cost and
        // quantity; they are set before it is shown.
        item.NumeroItem = id;
        item.NomeCampoNumero = QStringLiteral("ID_ORCAMENTO");
        item.NomeCampoPCusto = QStringLiteral("PRECOCUSTO");
        item.NomeCampoQtd = QStringLiteral("QUANTIDADE");
        const Money d = taxaForma("DESCONTO"), a = taxaForma("ACRESCIMO");
        // Proposes the payment form's rate both as a value and as text in the box. A rate of zero
        // leaves the dialog's own starting value alone.
        if (d > Money()) {
            item.vDesconto = d;
            item.edtDescAcresc->setText(FormatFloat(QStringLiteral("0.00"), d.toDouble()));
        }
        if (a > Money()) {
            item.vAcrescimo = a;
            item.edtDescAcresc->setText(FormatFloat(QStringLiteral("0.00"), a.toDouble()));
        }
        Dialogs().ShowModal(&item);
    }
    // The grid has its own dataset, so it is read again here to include what the dialog wrote.
    DMClient2->SelecionaOrcamentoItem(id);
}

// Removes the selected item while the quote is being edited. The helper receives the deletion, the
// reload with recalculation and the writing of totals as separate steps; totals written before the
// reload would still count the removed item.
void TfOrcamento::GridItensKeyDown(int key)
{
    if (key != Qt::Key_Delete) return;
    if (!pnlCabecalho->isEnabled()) return;
    if (recusaFechado(true)) return;
    // The item, its audit row and the stored totals go in one unit.
    const bool excluiu = dv::ExcluiItemAtual(
        orcamentoOrc(), itensOrc(), "ID_ORCAMENTO", QStringLiteral("Auxiliar Excluir Item Orçamento"),
        [this](int item, int id) { return DMClient2->ExcluirRegOrcamentoItem(item, id, IDUsuario); },
        [this](int id) { DMClient2->SelecionaOrcamentoItem(id); SubTotalizaCupomAtual(); },
        [this] { return escreveTotais(); });
    if (excluiu) lblDescricaoProduto->clear();
}

void TfOrcamento::AplicarDescontoAcrescimo()
{
    if (recusaFechado(false)) return;
    if (!ValidarCabecalho()) return;
    // The discount is worked out against the subtotal, so a quote without a positive one is turned
    // away before the dialog opens.
    if (brutoM_ <= Money()) {
        ShowMessage(QStringLiteral("Atenção... sub-total do Orçamento menor ou igual a Zero (0) ."));
        return;
    }
    TFDescontoAcrescimo dialogo(this);
    Dialogs().ShowModal(&dialogo);
    if (!dialogo.confirmou) return;
    const Money v = dialogo.Valor();
    const Money base = brutoM_;
    VendaValores::TDescontoAcrescimo r;
    // A refused value keeps the discount or surcharge the document had.
    if (!VendaValores::DescontoAcrescimoDoSubTotal(dialogo.ComboOperacao->currentIndex(), v, base, r)) return;
    // Keeps amounts and rates at hand in the form; the record itself gets them from the call
    // below.
    vDesconto = r.desconto.toDouble();
    vAcrescimo = r.acrescimo.toDouble();
    porcDesconto = r.taxaDesconto.toDouble();
    porcAcrescimo = r.taxaAcrescimo.toDouble();
    // The recalculation is passed in to run as part of the writing, since the net total depends on
    // the discount, and the new totals are then written through escreveTotais.
    VendaValores::GravaDescontoAcrescimo(orcamentoOrc(), r, [this] { SubTotalizaCupomAtual(); },
                                         [this] { return escreveTotais(); });
}

// ====================================================================== item panel

namespace {

const QString kNaoPermitidoQtd = QStringLiteral("Atenção...\rNão é permitido Quantidade menor igual a zero (0) ou uma Letra.");

QLineEdit* caixaPainel(QWidget* pai, const char* nome, bool somenteLeitura, int largura = 80)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setReadOnly(somenteLeitura);
    e->setMaximumWidth(largura);
    return e;
}

// The product of the current company with that bar code, in cdsConsProduto.
bool localizaProdutoOrc(const QString& barra)
{
    SqlFragment f;
    f.andWhere(QStringLiteral("P.CODBAR = ?"), barra);
    f.andWhere(QStringLiteral("PE.ID_EMPRESA = ?"), DMClient->idEmpresa_DM);
    // Callers read the product's fields straight from cdsConsProduto when this is true, so an
    // empty result must count as not found.
    return DMClient->LocalizaProdutoEmpresa(f) && !DMClient->cdsConsProduto->IsEmpty();
}

QString textoProdutoOrc(TClientDataSet& p)
{
    return QStringLiteral("Produto: ") + dv::texto(p, "DESCRICAOECF").trimmed() + QStringLiteral("  | Estoque: ")
           + dv::texto(p, "ESTOQUE");
}

}  // namespace

// Builds the row of item boxes and completes the bar code box created in montaCadastro, which must
// therefore exist already. The boxes belong to no dataset: they are filled by PreencherDadosItem
// and read back by GravarItem.
void TfOrcamento::montaPainelItem(QVBoxLayout* il)
{
    auto* grupo = new QGroupBox(QString(40, QLatin1Char(' '))
                                    + QStringLiteral("(Para altear a quantidade digite o valor no campo código de barra e aperto a "
                                                     "tecla INSERT do teclado)"),
                                pnlItens);
    auto* g = new QGridLayout(grupo);
    g->setContentsMargins(4, 2, 4, 2);
    edtCodBarra->setToolTip(
        QStringLiteral("Para alterar a quantidade, digite a quantidade desejada e tecle INSERT no teclado"));
    edtCodBarra->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9-]*")), edtCodBarra));
    connect(edtCodBarra, &QLineEdit::textEdited, this, [this](const QString& t) {
        // Changing the text from code does not emit textEdited, so this does not call itself.
        // setText sends the cursor to the end, hence the saved position, without which correcting
        // a letter in the middle would be awkward.
        if (t != t.toUpper()) {
            const int pos = edtCodBarra->cursorPosition();
            edtCodBarra->setText(t.toUpper());
            edtCodBarra->setCursorPosition(pos);
        }
    });
    bbLocalizaProduto = new QPushButton(QStringLiteral("..."), pnlItens);
    bbLocalizaProduto->setObjectName(QStringLiteral("bbLocalizaProduto"));
    bbLocalizaProduto->setMaximumWidth(32);
    bbLocalizaProduto->setToolTip(QStringLiteral("Clique para abrir a tela de consulta Produtos..."));
    // Position 2 of that row lies after the caption and the box and before the product's
    // description.
    if (auto* linha = qobject_cast<QHBoxLayout*>(il->itemAt(0)->layout())) linha->insertWidget(2, bbLocalizaProduto);
    lblQuantidade = new QLabel(QStringLiteral("1"), grupo);
    lblQuantidade->setObjectName(QStringLiteral("lblQuantidade"));
    // The boolean makes a box read-only. Quantity, discount and surcharge can be typed; price,
    // total and tax data are filled in by the code.
    editItemQuantidade = caixaPainel(grupo, "editItemQuantidade", false, 55);
    editItemValorItem = caixaPainel(grupo, "editItemValorItem", true, 75);
    editValorDesconto = caixaPainel(grupo, "editValorDesconto", false, 75);
    editValorAcrescimo = caixaPainel(grupo, "editValorAcrescimo", false, 75);
    editItemValorTotal = caixaPainel(grupo, "editItemValorTotal", true, 85);
    editItemAliqICMS = caixaPainel(grupo, "editItemAliqICMS", true, 55);
    editItemAliqIPI = caixaPainel(grupo, "editItemAliqIPI", true, 55);
    editItemAliqICMS_ST = caixaPainel(grupo, "editItemAliqICMS_ST", true, 60);
    editItemNCM = caixaPainel(grupo, "editItemNCM", true, 70);
    editItemNCM->setMaxLength(8);
    editItemCST = caixaPainel(grupo, "editItemCST", true, 40);
    editItemCST->setMaxLength(3);
    editCFOP = caixaPainel(grupo, "editCFOP", true, 50);
    editItemValorIPI = caixaPainel(grupo, "editItemValorIPI", true, 60);
    btGravarItem = new QPushButton(QStringLiteral("Gravar Item"), grupo);
    btGravarItem->setObjectName(QStringLiteral("btGravarItem"));
    const struct {
        const char* rotulo;
        QWidget* w;
    } campos[] = {{"Qtd.", lblQuantidade},           {"Quantidade", editItemQuantidade}, {"Preço", editItemValorItem},
                  {"Vl.Desconto", editValorDesconto}, {"Vl.Acréscimo", editValorAcrescimo}, {"Valor Total", editItemValorTotal},
                  {"(%)-ICMS", editItemAliqICMS},    {"(%)-IPI", editItemAliqIPI},       {"(%)-ICMS ST", editItemAliqICMS_ST},
                  {"NCM", editItemNCM},               {"CST", editItemCST},               {"CFOP", editCFOP},
                  {"Vl. IPI", editItemValorIPI}};
    // One row of captions over one row of boxes, so that the items grid keeps its room.
    int col = 0;
    // The order of the array is the order on screen: 13 entries take columns 0 to 12, and the save
    // button lands in column 13.
    for (const auto& c : campos) {
        g->addWidget(new QLabel(QString::fromUtf8(c.rotulo), grupo), 0, col);
        g->addWidget(c.w, 1, col);
        ++col;
    }
    g->addWidget(btGravarItem, 1, col);
    g->setVerticalSpacing(1);
    // Position 1 is directly under the bar code row; montaCadastro adds the items grid afterwards,
    // so it ends up below the panel.
    il->insertWidget(1, grupo);
    limpaPainelItem();

    connect(bbLocalizaProduto, &QPushButton::clicked, this, [this] { RunHandler([this] { bbLocalizaProdutoClick(); }); });
    connect(btGravarItem, &QPushButton::clicked, this, [this] { RunHandler([this] { btGravarItemClick(); }); });
    // The exits of the boxes: leaving them for another box (not a message taking the focus).
    for (QLineEdit* e : {editItemQuantidade, editItemValorItem, editValorDesconto, editValorAcrescimo, editItemValorTotal})
        e->installEventFilter(this);
}

// Gives the item boxes their exit handlers and then passes the event on to the base class, so the
// normal handling of the focus still takes place.
bool TfOrcamento::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::FocusOut && isVisible()) {
        const auto motivo = static_cast<QFocusEvent*>(e)->reason();
        // Focus moved by Tab, Shift+Tab or the mouse counts as leaving the box. Focus moved by
        // code or by another window does not, otherwise the messages and setFocus calls inside the
        // exit handlers would set them off again.
        if (motivo == Qt::TabFocusReason || motivo == Qt::BacktabFocusReason || motivo == Qt::MouseFocusReason) {
            if (o == editItemQuantidade) RunHandler([this] { editItemQuantidadeExit(); });
            else if (o == editItemValorItem || o == editValorDesconto || o == editValorAcrescimo)
                RunHandler([this] { editItemValorItemExit(); });
            else if (o == editItemValorTotal) RunHandler([this] { editItemValorTotalExit(); });
        }
    }
    return TfFormBase::eventFilter(o, e);
}

Money TfOrcamento::caixa(QLineEdit* e) const
{
    // The item boxes hold quantities, unit prices and rates of up to four decimals.
    return ValorDigitado(e->text(), 4);
}

// Four decimals are used for discounts and surcharges per piece, so that a total divided by the
// quantity can be multiplied back: 10,00 over 3 pieces is kept as 3,3333. Any value of casas other
// than 4 gives two decimals.
void TfOrcamento::poeCaixa(QLineEdit* e, const Money& v, int casas)
{
    e->setText(FormatCurr(casas == 4 ? QStringLiteral("0.0000") : QStringLiteral("0.00"), v));
}

void TfOrcamento::limpaPainelItem()
{
    edtCodBarra->clear();
    editItemQuantidade->setText(QStringLiteral("1"));
    for (QLineEdit* e : {editItemValorItem, editItemValorTotal}) poeCaixa(e, Money(), 2);
    for (QLineEdit* e : {editValorDesconto, editValorAcrescimo}) poeCaixa(e, Money(), 4);
    lblQuantidade->setText(QStringLiteral("1"));
    // Zeros stand for a classification not filled in; btGravarItemClick refuses exactly this text.
    editItemNCM->setText(QStringLiteral("00000000"));
    editItemCST->setText(QStringLiteral("000"));
}

// Quantity times unit price less discount plus surcharge, both per piece: 3 pieces at 10,00 with
// 0,50 off give 28,50. A quantity that is not a whole number counts as 0, so the total becomes 0
// and the exit checks refuse it.
Money TfOrcamento::totalDoPainel() const
{
    bool ok = false;
    const int q = editItemQuantidade->text().trimmed().toInt(&ok);
    const Money preco = caixa(editItemValorItem);
    return Money(ok ? q : 0).mul(preco - caixa(editValorDesconto) + caixa(editValorAcrescimo));
}

// The payment form's discount, or else its surcharge, on the unit price.
void TfOrcamento::sugereDescontoForma()
{
    // Turns the rate into an amount per piece: 5 % on 10,00 puts 0,5000 in the box. Only one box
    // is written and the other is not cleared, so a caller starting a new product sets both to
    // zero first.
    const Money preco = caixa(editItemValorItem);
    const Money d = taxaForma("DESCONTO"), a = taxaForma("ACRESCIMO");
    if (d > Money()) poeCaixa(editValorDesconto, preco.percent(d), 4);
    else if (a > Money()) poeCaixa(editValorAcrescimo, preco.percent(a), 4);
}

// Pads a numeric code to eight digits, so 1234567 becomes 01234567 and an empty box becomes eight
// zeros. Text that is not a number is left as typed.
void TfOrcamento::normalizaNCM()
{
    QString n = editItemNCM->text().trimmed();
    if (n.isEmpty()) n = QStringLiteral("0");
    bool ok = false;
    const qlonglong v = n.toLongLong(&ok);
    editItemNCM->setText(ok ? QStringLiteral("%1").arg(v, 8, 10, QLatin1Char('0')) : n);
}

// Insert takes the content of the bar code box as a quantity for the lblQuantidade label,
// accepting whole numbers above 0. The box is cleared whether it was accepted or not, ready for
// the next bar code.
void TfOrcamento::MudarQuantidade()
{
    const QString t = edtCodBarra->text().trimmed();
    if (t.isEmpty()) {
        ShowMessage(QStringLiteral("Atenção...\rNenhuma quantidade foi informada para ser alterado."));
        return;
    }
    bool ok = false;
    const int q = t.toInt(&ok);
    if (ok && q > 0) lblQuantidade->setText(QString::number(q));
    else {
        BringApplicationToFront();
        ShowMessage(kNaoPermitidoQtd);
    }
    edtCodBarra->clear();
}

// Enter in the bar code box loads the product into the panel but writes nothing; the item is saved
// by btGravarItem. Closed quotes, incomplete headers, unknown codes and services are turned away
// in that order.
void TfOrcamento::EntrarItemCodBarra()
{
    if (recusaFechado(true)) return;
    const QString barra = edtCodBarra->text().trimmed();
    if (barra.isEmpty()) return;
    if (!ValidarCabecalho()) return;
    if (!localizaProdutoOrc(barra)) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\rCódigo de barra não encontrado."));
        edtCodBarra->setFocus();
        return;
    }
    if (dv::texto(*DMClient->cdsConsProduto, "SERVICO").trimmed() == QLatin1String("S")) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\rO código de barra está definido como \"SERVIÇO\"."));
        edtCodBarra->setFocus();
        return;
    }
    // PreencherDadosItem has already told the user why, so there is no second message here.
    if (!PreencherDadosItem()) return;
    // Quantity and both amounts are reset before the suggestion and the total are worked out,
    // because both steps read the boxes and would pick up the previous product's values.
    editItemQuantidade->setText(QStringLiteral("1"));
    poeCaixa(editValorDesconto, Money(), 4);
    poeCaixa(editValorAcrescimo, Money(), 4);
    sugereDescontoForma();
    poeCaixa(editItemValorTotal, totalDoPainel(), 2);
    editItemQuantidade->setFocus();
}

// Expects cdsConsProduto to stand on the product just found. It returns false when the stock rule
// refuses the product, before price and tax boxes are touched.
bool TfOrcamento::PreencherDadosItem()
{
    TClientDataSet& p = *DMClient->cdsConsProduto;
    lblDescricaoProduto->setText(textoProdutoOrc(p));
    TClientDataSet* cfg = DMClient->cdsConfiguracoesGerais;
    if (cfg && !cfg->Active()) cfg->Open();
    // Selling without stock needs the setting at S. If the settings cannot be consulted the strict
    // rule applies, and a stock of exactly 0 is refused.
    const bool vendeSemEstoque = cfg && dv::texto(*cfg, "VENDER_COM_ESTOQUE_ZERO").trimmed() == QLatin1String("S");
    if (!vendeSemEstoque && dv::valor(p, "ESTOQUE") <= Money()) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\rNão é permitido a venda com o Estoque Zero ( 0 )."));
        edtCodBarra->setFocus();
        return false;
    }
    poeCaixa(editItemValorItem, dv::valor(p, "PRVENDA"), 2);
    poeCaixa(editItemAliqICMS, dv::valor(p, "PORCICMS"), 2);
    QString ncm = dv::texto(p, "NCM_SH_1");
    // The second column is used only when the first is empty. Dots are then removed, so 1234.56.78
    // is shown as 12345678 and fits the box's eight characters.
    if (ncm.isEmpty()) ncm = dv::texto(p, "NCM_SH");
    editItemNCM->setText(ncm.remove(QLatin1Char('.')));
    editItemCST->setText(dv::texto(p, "CST"));
    poeCaixa(editItemAliqIPI, dv::valor(p, "TAXA_IPI"), 2);
    poeCaixa(editItemAliqICMS_ST, dv::valor(p, "TAXA_ICMS_ST"), 2);
    return true;
}

// The search window only supplies a bar code; the user still presses Enter, so the product goes
// through the checks in EntrarItemCodBarra like a scanned one.
void TfOrcamento::bbLocalizaProdutoClick()
{
    if (recusaFechado(false)) return;
    bool confirmou = false;
    {
        TfConsultaProduto consulta(this);
        Dialogs().ShowModal(&consulta);
        confirmou = consulta.Confirmou;
    }
    TClientDataSet& p = *DMClient->cdsConsProduto;
    if (confirmou && p.Active() && !p.IsEmpty()) {
        lblDescricaoProduto->setText(textoProdutoOrc(p));
        edtCodBarra->setText(dv::texto(p, "CODBAR"));
        edtCodBarra->setFocus();
    } else if (confirmou) {
        edtCodBarra->clear();
        edtCodBarra->setFocus();
        ShowMessage(QStringLiteral("Nenhum registro encontrado."));
    } else {
        edtCodBarra->setFocus();
    }
    // Closed only after the description and the bar code have been copied out. A later step that
    // needs the product has to look it up again.
    p.Close();
}

// Leaving the quantity box renews the payment form's suggestion and the total. If the form carries
// a rate, the matching box therefore shows the suggested amount again.
bool TfOrcamento::editItemQuantidadeExit()
{
    normalizaNCM();
    sugereDescontoForma();
    const Money total = totalDoPainel();
    poeCaixa(editItemValorTotal, total, 2);
    // Also catches an invalid quantity, since totalDoPainel returns 0 for it, and sends the focus
    // back to the quantity.
    if (total <= caixa(editValorDesconto) || total <= Money()) {
        ShowMessage(QStringLiteral("Atenção... o valor do Desconto não pode ser maior ou igual ao Valor Total."));
        editItemQuantidade->setFocus();
        return false;
    }
    return true;
}

// Unlike the quantity's exit, this does not call sugereDescontoForma, so a discount or surcharge
// typed by the user stands. It serves the price, discount and surcharge boxes alike.
bool TfOrcamento::editItemValorItemExit()
{
    normalizaNCM();
    const Money total = totalDoPainel();
    poeCaixa(editItemValorTotal, total, 2);
    if (total <= caixa(editValorDesconto) || total <= Money()) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\rO valor do Desconto não pode ser maior ou igual ao Valor Total."));
        return false;
    }
    return true;
}

// Works backwards from a total to a discount or surcharge per piece. A total of zero or less is
// replaced by the one computed from the boxes.
void TfOrcamento::editItemValorTotalExit()
{
    const Money total = caixa(editItemValorTotal);
    if (total <= Money()) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\rO Valor Total não pode ser menor ou igual a zero"));
        poeCaixa(editItemValorTotal, totalDoPainel(), 2);
        return;
    }
    bool ok = false;
    const int q = editItemQuantidade->text().trimmed().toInt(&ok);
    if (ok && q > 0) {
        const Money bruto = Money(q).mul(caixa(editItemValorItem));
        // With 3 pieces at 10,00 the full price is 30,00: a total of 28,50 gives a discount of
        // 0,5000 each, and 33,00 a surcharge of 1,0000. The opposite box is set to zero so that
        // the two do not add up.
        if (total < bruto) {
            poeCaixa(editValorDesconto, (bruto - total).div(Money(q)), 4);
            poeCaixa(editValorAcrescimo, Money(), 4);
        } else if (total > bruto) {
            poeCaixa(editValorDesconto, Money(), 4);
            poeCaixa(editValorAcrescimo, (total - bruto).div(Money(q)), 4);
        }
    }
    // The amount per piece is rounded to four decimals, so the total is computed again from the
    // boxes and shows what they really give.
    poeCaixa(editItemValorTotal, totalDoPainel(), 2);
    btGravarItem->setFocus();
}

void TfOrcamento::btGravarItemClick()
{
    // Disabled while the handler runs, so a second click cannot save the same item twice. The
    // small struct enables it again on every way out, exceptions included.
    btGravarItem->setEnabled(false);
    struct Reabilita {
        QPushButton* b;
        ~Reabilita() { b->setEnabled(true); }
    } reabilita{btGravarItem};
    if (dv::fechado(orcamentoOrc())) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\rCupom válidado, não pode ser alterado."));
        return;
    }
    const QString ncm = editItemNCM->text().trimmed();
    if (ncm.isEmpty() || ncm == QLatin1String("00000000")) {
        BringApplicationToFront();
        ShowMessage(ComOndeSeDefine(QStringLiteral("Atenção...\rO NCM deve ser preenchio no Produto, para evitar possíveis problemas com a NFe."),
                                    QStringLiteral("ac_cad_produto"), QStringLiteral("Defina")));
        return;
    }
    GravarItem();
}

// Writes the panel's item. After the checks it opens a transaction, makes sure the stored quote is
// still open, appends the item, and then reloads the grid, stores the totals and empties the
// panel.
void TfOrcamento::GravarItem()
{
    const QString barra = edtCodBarra->text().trimmed();
    if (barra.isEmpty()) return;
    if (!ValidarCabecalho()) return;
    // Looked up again by bar code, because cdsConsProduto is shared and may have been closed or
    // moved since the panel was filled.
    if (!localizaProdutoOrc(barra)) {
        ShowMessage(QStringLiteral("Atenção... código de barra não encontrado."));
        edtCodBarra->setFocus();
        return;
    }
    TClientDataSet& p = *DMClient->cdsConsProduto;
    lblDescricaoProduto->setText(textoProdutoOrc(p));
    const Money prVenda = dv::valor(p, "PRVENDA");
    // The price comes from the product and not from the panel, so a product without one cannot be
    // sold; the entry starts over.
    if (prVenda <= Money()) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\rO Preço de Venda deve ser maior que zero, verifique no cadastro de produtos."));
        edtCodBarra->clear();
        lblQuantidade->setText(QStringLiteral("1"));
        edtCodBarra->setFocus();
        return;
    }
    bool ok = false;
    const int quantidade = editItemQuantidade->text().trimmed().toInt(&ok);
    if (!ok || quantidade <= 0) {
        BringApplicationToFront();
        ShowMessage(kNaoPermitidoQtd);
        editItemQuantidade->setFocus();
        return;
    }
    TClientDataSet& o = orcamentoOrc();
    const int idOrc = o.FieldByName(QStringLiteral("ID")).AsInteger();
    TClientDataSet& item = *DMClient2->cdsOrcamento_Item;
    if (!item.Active()) item.Open();
    // A filter left on the dataset could hide the row about to be appended.
    item.SetFiltered(false);
    // The highest item number of this quote so far. If it is 3, the new item gets 4; 0 means there
    // are no items, which is passed on below as the mark of the first one.
    const int n = DMClient2->SelecionaOrcamentoItemMax(idOrc);
    // The quote's first write and the item go in one transaction, the quote taken in it.
    TTransacao transacao(DMServer);
    // The quote exists in the database before its first item; an item goes only into a quote
    // still open and not transferred in the database, not as this form read it: one closed or
    // turned into a sale at another station gets none.
    switch (dv::IniciaGravacaoItem(this, transacao, o, n == 0, QStringLiteral("ORCAMENTO"),
                                   QStringLiteral("ID = ? and coalesce(upper(VALIDADO), 'N') <> 'S' "
                                                  "and coalesce(ID_CUPOM_TRANSFERIDO, 0) < 1"),
                                   {idOrc})) {
    case dv::TomadaItem::Livre:
        break;
    case dv::TomadaItem::AlteradoFora:
        // Another station closed or transferred the quote, so the form loads the stored version
        // instead of going on with its own.
        carregaOrcamento(idOrc);
        return;
    case dv::TomadaItem::Falhou:
        return;
    }
    // The item keeps the product's full price, and discount and surcharge are stored beside it as
    // rates; they are not taken off the price here.
    const Money preco = VendaValores::R2(prVenda);
    const Money precoCaixa = caixa(editItemValorItem);
    // Converts an amount per piece into a percentage of the price in the box: 0,50 on 10,00 gives
    // 5,00. A price of zero gives a rate of zero, which avoids the division.
    auto taxa = [&](const Money& valor) {
        return precoCaixa > Money() ? VendaValores::R2(valor.mul(Money(100)).div(precoCaixa)) : Money();
    };
    // The rate of the ICMS row set for sales on this computer.
    Money icms;
    const QVariant porc = DMClient->ConsultaValor(QStringLiteral("select cast(PORCICMS as varchar(30)) from ICMS where ID = ?"),
                                                  {ini_ID_ICMS.trimmed().toInt()}, QStringLiteral("ICMS Orçamento"));
    // With no row for the configured id, or a null rate, the item is stored with a rate of zero.
    if (porc.isValid() && !porc.isNull()) icms = Money::parse(porc.toString());
    // The state before the append is handed to ConcluiGravacaoItem together with the transaction,
    // so a write that fails can be undone in memory as well.
    const TClientDataSet::ChangeLogState antes = item.SaveChangeLog();
    item.Append();
    item.FieldByName(QStringLiteral("ID")).SetAsInteger(n + 1);
    item.FieldByName(QStringLiteral("ID_ORCAMENTO")).SetAsInteger(idOrc);
    item.FieldByName(QStringLiteral("ID_PRODUTO")).SetAsInteger(dv::texto(p, "ID").toInt());
    item.FieldByName(QStringLiteral("PRECO")).SetAsMoney(preco);
    item.FieldByName(QStringLiteral("PRECOCUSTO")).SetAsMoney(dv::valor(p, "PRCUSTO"));
    item.FieldByName(QStringLiteral("QUANTIDADE")).SetAsInteger(quantidade);
    item.FieldByName(QStringLiteral("TAXADESCONTO")).SetAsMoney(taxa(caixa(editValorDesconto)));
    item.FieldByName(QStringLiteral("TAXAACRESCIMO")).SetAsMoney(taxa(caixa(editValorAcrescimo)));
    item.FieldByName(QStringLiteral("ICMS")).SetAsMoney(icms);
    for (const char* c : {"IPI", "ISS", "PIS"}) item.FieldByName(QString::fromLatin1(c)).SetAsMoney(Money());
    if (!dv::ConcluiGravacaoItem(transacao, item, antes)) return;
    item.Close();
    item.Open();
    // The grid reads from a different dataset than the one just written. It has to be reloaded
    // before the recalculation, or the new item would be missing from the totals.
    DMClient2->SelecionaOrcamentoItem(idOrc);
    SubTotalizaCupomAtual();
    GravarTotais();
    limpaPainelItem();
    edtCodBarra->setFocus();
}

// ====================================================================== closing and reopening

namespace {

const QString kModuloOrc = QStringLiteral("Modulo - ORÇAMENTO");
// Relative to the program's folder. The writer resolves it against ProgramFolder and hands the
// relative form on to the printing step.
const QString kArquivoTermico = QStringLiteral("ImagemCupom/cupom_auxiliar.txt");

void painelOrc(QWidget* dono, const QString& texto)
{
    TfrmMensagem janela(dono);
    janela.lblMensagem->setText(texto);
    janela.sLabelVias->setText(QGuiApplication::applicationDisplayName());
    janela.sLabel009Mens->setText(kModuloOrc);
    janela.ShowModal();
}

// A wait window of the closing and reopening: its texts through the dialog service,
// closed when it goes out of scope.
struct JanelaEsperaOrc {
    // The title identifies the wait window to the dialog service, so updating and closing must
    // pass the very title it was opened with.
    QString titulo;
    explicit JanelaEsperaOrc(const QString& t, const QString& texto) : titulo(t) { Dialogs().ProgressShown(titulo, texto); }
    void texto(const QString& t) { Dialogs().ProgressShown(titulo, t); }
    ~JanelaEsperaOrc() { Dialogs().ProgressClosed(titulo); }
};

const QString kOrcAlteradoOutraEstacao =
    QStringLiteral("Atenção...\rEste orçamento foi alterado em outra estação; confira e repita a operação.");

// How the quote's row stands for its closing.
enum class SituacaoOrc { Aberto, Fechado, Alterado };

// Prefers the database's own text and falls back to the driver's full text when that is blank, so
// there is something to show.
QString textoErroOrc(const QSqlError& e) { return e.databaseText().trimmed().isEmpty() ? e.text() : e.databaseText().trimmed(); }

// Before the payment window, only read: whether the quote is closed already (at another
// station, or here before the form was reloaded). Nothing is locked.
bool orcamentoFechadoGravado(int id)
{
    QSqlQuery q(DMServer->Conexao());
    q.prepare(QStringLiteral("select VALIDADO from ORCAMENTO where ID = ?"));
    q.addBindValue(id);
    if (!q.exec()) throw EDatabaseError(textoErroOrc(q.lastError()), q.lastError().nativeErrorCode());
    // A null mark or a quote with no row counts as not closed; travaOrcamento later settles both
    // cases under the lock.
    return q.next() && q.value(0).toString().trimmed().toUpper() == QLatin1String("S");
}

// Inside the closing's transaction, after the payment window: the quote's row locked and
// compared with what the window was given. Closed meanwhile, gone, its amounts changed, or
// held by another station: the closing writes nothing.
SituacaoOrc travaOrcamento(int id, Money total, Money acrescimo, Money desconto)
{
    QSqlQuery q(DMServer->Conexao());
    // Asks the driver for exact numbers instead of doubles. The amounts are compared for equality
    // below, and a rounding difference would look like a change from another station.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    q.prepare(QStringLiteral("select VALIDADO, TOTALBRUTO, ACRESCIMO, DESCONTO from ORCAMENTO where ID = ? with lock"));
    q.addBindValue(id);
    // Sorts failures in two: a conflict with another station's lock is an expected outcome and
    // returns Alterado, anything else is a real error and is thrown.
    const auto falha = [&q]() -> SituacaoOrc {
        const QSqlError e = q.lastError();
        if (CaixaDia::EhConflito(textoErroOrc(e), e.nativeErrorCode())) return SituacaoOrc::Alterado;
        throw EDatabaseError(textoErroOrc(e), e.nativeErrorCode());
    };
    if (!q.exec()) return falha();
    // The lock is taken as the row is fetched: another station's hold shows here.
    if (!q.next()) return q.lastError().isValid() ? falha() : SituacaoOrc::Alterado;
    // Tested before the amounts, so a quote that was both changed and closed is reported as
    // closed.
    if (q.value(0).toString().trimmed().toUpper() == QLatin1String("S")) return SituacaoOrc::Fechado;
    const auto valor = [&q](int i) { return Money::parse(q.value(i).toString()); };
    if (valor(1) != total || valor(2) != acrescimo || valor(3) != desconto) return SituacaoOrc::Alterado;
    return SituacaoOrc::Aberto;
}

}  // namespace

// Collects the payment lines and then closes the quote in one transaction. True means it was
// committed. On false, fechamentoCancelado_ and alteradoEmOutraEstacao_ tell the caller whether
// the user gave up or the stored quote no longer matched.
bool TfOrcamento::EfetuarPagamento()
{
    TClientDataSet& o = orcamentoOrc();
    fechamentoCancelado_ = false;
    alteradoEmOutraEstacao_ = false;
    // The window only collects the lines: no transaction and no lock while it is up.
    TfOrcamentoEfetuaPagamento pagamento(this);
    pagamento.bSomenteColetar = true;
    pagamento.IdVenda = o.FieldByName(QStringLiteral("ID")).AsInteger();
    pagamento.sID = QStringLiteral("ID_ORCAMENTO");
    // These three amounts are given to the window and compared again after it closes, so they are
    // read from the record once and kept in the window object.
    pagamento.TotalVenda = dv::valor(o, "TOTALBRUTO");
    pagamento.Acrescimo = dv::valor(o, "ACRESCIMO");
    pagamento.Desconto = dv::valor(o, "DESCONTO");
    Dialogs().ShowModal(&pagamento);
    fechamentoCancelado_ = pagamento.CupomCancelado;
    if (fechamentoCancelado_) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\rOperação de Fechamento Cancelada."));
        return false;
    }
    // The payment lines and the closed mark: both or neither, on the quote as the window saw it.
    TTransacao transacao(DMServer);
    const SituacaoOrc situacao = travaOrcamento(pagamento.IdVenda, pagamento.TotalVenda, pagamento.Acrescimo, pagamento.Desconto);
    if (situacao != SituacaoOrc::Aberto) {
        transacao.Rollback();
        alteradoEmOutraEstacao_ = true;
        return false;
    }
    // The lines are written only after the row is locked and found unchanged; if writing them
    // fails, the closed mark is not set either.
    if (!pagamento.GravaLinhasColetadas()) {
        transacao.Rollback();
        return false;
    }
    if (!dv::editando(o)) o.Edit();
    // The clock is read once for both fields, so time and date belong together even around
    // midnight.
    const QDateTime agora = Clock::Now();
    o.FieldByName(QStringLiteral("VALIDADO")).SetAsString(QStringLiteral("S"));
    o.FieldByName(QStringLiteral("HORA")).SetValue(agora.time());
    o.FieldByName(QStringLiteral("DATA_ALT")).SetValue(agora.date());
    // The form's save; it leaves the quote in editing when it could not save it.
    ac_salvarExecute();
    if (dv::editando(o)) {
        transacao.Rollback();
        return false;
    }
    transacao.Commit();
    return true;
}

// Prepares the quote, has it closed by EfetuarPagamento and handles four outcomes: already closed
// or changed elsewhere, cancelled by the user, failed, or done. Only the last reloads the day and
// prints.
void TfOrcamento::sbFecharCupomClick()
{
    TClientDataSet& o = orcamentoOrc();
    if (!o.Active() || o.IsEmpty()) return;
    if (dv::fechado(o)) {
        BringApplicationToFront();
        ShowMessage(kOrcValidadoAlterar);
        return;
    }
    if (!ValidarCabecalho()) return;
    SubTotalizaCupomAtual();
    // The totals must be in the database before the payment window opens, because travaOrcamento
    // compares the stored amounts with those of the record.
    GravarTotais();
    const int id = o.FieldByName(QStringLiteral("ID")).AsInteger();
    const QDate data = o.FieldByName(QStringLiteral("DATA")).AsDate();
    bool fechou = false, jaFechado = false;
    QString erro;
    fechamentoCancelado_ = false;
    alteradoEmOutraEstacao_ = false;
    try {
        // Asked before the window opens, so nobody enters payments for a quote that is already
        // closed.
        jaFechado = orcamentoFechadoGravado(id);
        fechou = !jaFechado && EfetuarPagamento();
    } catch (const EAbort&) {
        fechou = false;
        // A dash stands for an error without text to show. It keeps the value from being empty, so
        // the case is not mistaken for a plain cancellation below.
        erro = QStringLiteral("-");
    } catch (const EKorva& e) {
        fechou = false;
        erro = ErroBanco::ParaUsuario(e);
    }
    if (jaFechado || alteradoEmOutraEstacao_) {
        // The quote as the database now holds it, this station's lines dropped.
        if (o.Active() && o.State() != TDataSetState::dsBrowse) o.Cancel();
        DMClient2->SelecionaOrcamentoID(id);
        ExibirSituacao();
        DMClient2->SelecionaOrcamentoItem(id);
        SubTotalizaCupomAtual();
        BringApplicationToFront();
        ShowMessage(jaFechado ? kOrcValidadoAlterar : kOrcAlteradoOutraEstacao);
        return;
    }
    if (!fechou) {
        if (erro.isEmpty() && fechamentoCancelado_) return;  // nothing was written
        // What the database holds again in the form, the quote still being edited.
        DMClient2->SelecionaOrcamentoID(id);
        // Editing resumes only if the stored quote is still open and the header was unlocked, that
        // is, if the user was editing when the closing began.
        if (o.Active() && !o.IsEmpty() && !dv::fechado(o) && pnlCabecalho->isEnabled()) o.Edit();
        ExibirSituacao();
        SubTotalizaCupomAtual();
        BringApplicationToFront();
        QString m = QStringLiteral("Atenção...\rO Orçamento não foi fechado: as formas de pagamento e o fechamento não "
                                   "foram gravados.");
        if (!erro.isEmpty() && erro != QLatin1String("-")) m += QLatin1Char('\r') + erro;
        ShowMessage(m);
        return;
    }
    // The closing changed the stored record, so list, quote, items and totals are all read again
    // before printing takes its texts from the screen.
    recarregaDia(data, id);
    ExibirSituacao();
    DMClient2->SelecionaOrcamentoItem(id);
    SubTotalizaCupomAtual();
    {
        JanelaEsperaOrc janela(QStringLiteral("Aguarde... iniciando processo de Fechamento do Orçamento."),
                               QStringLiteral("executando..."));
        // Model 0 means no thermal printer is chosen on this computer; the quote is closed all the
        // same and the user is told where to set one.
        if (ModeloImpressora != QLatin1String("0")) {
            janela.texto(QStringLiteral("Criando Arquivo texto..."));
            const QString arquivo = GerarArquivoTermicoOrcamento();
            janela.texto(QStringLiteral("Enviando Arquivo para Impressora..."));
            // "Impressão OK..." only once the printer took the text; a failure was reported by the output.
            bool impresso = termica_orcamento::EnviarTermicaOrcamento(arquivo, 1, ModeloImpressora, PortaImpressora);
            // The second copy is sent only if the setting asks for it and the first went out, so
            // one printer failure is not met twice.
            if (impresso && bDuasViasNaoFiscal) {
                Clock::Pausa(500);
                impresso = termica_orcamento::EnviarTermicaOrcamento(arquivo, 2, ModeloImpressora, PortaImpressora);
            }
            if (impresso) {
                janela.texto(QStringLiteral("Impressão OK..."));
                Clock::Pausa(2000);
            }
        } else {
            ShowMessage(ComOndeSeDefine(QStringLiteral("Impressora Termica não selecionada para impressão."),
                                    QStringLiteral("ac_config_parametros_locais"), QStringLiteral("Defina")));
        }
    }
    BringApplicationToFront();
    painelOrc(this, QStringLiteral("ORÇAMENTO GRAVADO E FECHADO COM SUCESSO !!!"));
}

// Returns false when there is no quote, when it is already marked N, or when the write is refused.
// It opens no transaction of its own; sbReabrirCupomClick does that around it.
bool TfOrcamento::MarcarOrcamentoAberto()
{
    TClientDataSet& o = orcamentoOrc();
    if (!o.Active() || o.IsEmpty() || dv::texto(o, "VALIDADO").trimmed().toUpper() == QLatin1String("N")) return false;
    if (!dv::editando(o)) o.Edit();
    o.FieldByName(QStringLiteral("VALIDADO")).SetAsString(QStringLiteral("N"));
    o.Post();
    return o.ApplyUpdates(0) == 0;
}

void TfOrcamento::sbReabrirCupomClick()
{
    TClientDataSet& o = orcamentoOrc();
    if (!o.Active() || o.IsEmpty()) return;
    // A quote already turned into a receipt stays as the receipt took it: changed, it would no
    // longer be what its receipt holds. Deleting the receipt frees it.
    const int cupom = dv::texto(o, "ID_CUPOM_TRANSFERIDO").toInt();
    // An empty value converts to 0, so 0 means the quote was not transferred and any number from 1
    // up names the receipt.
    if (cupom >= 1) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção... Orçamento já foi transferido para o Cupom Nº ") + QString::number(cupom));
        return;
    }
    // Reopening needs the master password; leaving that window without confirming changes nothing.
    TfSenhaMaster senha(this);
    senha.ShowModal();
    if (!senha.bOKConfirmado) return;
    // Number and date are kept from before the write, as the reload needs them once the record has
    // been replaced.
    const int id = o.FieldByName(QStringLiteral("ID")).AsInteger();
    const QDate data = o.FieldByName(QStringLiteral("DATA")).AsDate();
    // The open mark, the payment lines gone and the audit row: all or nothing.
    bool reabriu = false;
    QString erro;
    {
        // The braces end the transaction before the messages and reloads that follow, so it is not
        // held open while the user reads.
        TTransacao transacao(DMServer);
        // A payment line that cannot be deleted stops the reopening: kept, to be told once below.
        TErrosDaUnidade erros;
        try {
            reabriu = MarcarOrcamentoAberto();
            if (reabriu) {
                DMClient2->ExcluirRegOrcamentoPagamentos(id, IDUsuario);
                // False both when it failed and when there was nothing to delete: the lines
                // still there tell which.
                const QVariant restam = DMClient2->ConsultaValor(
                    QStringLiteral("select count(*) from ORCAMENTO_PAGAMENTO where ID_ORCAMENTO = ?"), {id},
                    QStringLiteral("Auxiliar Excluir Orçamento Pagamentos"));
                // A null count means the query itself failed. It is treated like remaining lines,
                // because the reopening may not be confirmed without knowing they are gone.
                if (restam.isNull() || restam.toInt() > 0) {
                    const QString detalhe = erros.Toma().trimmed();
                    throw EDatabaseError(detalhe.isEmpty() ? QStringLiteral("as linhas de pagamento não foram excluídas.") : detalhe);
                }
                // The audit row comes before Commit, so it is kept or lost together with the open
                // mark and the deleted lines.
                GravaLogDaUnidade(IDUsuario, QStringLiteral("R"), TabelaLog(o), Clock::Now(), TextoLogExclusao(o));
                transacao.Commit();
            } else {
                transacao.Rollback();
            }
        } catch (const EKorva& e) {
            transacao.Rollback();
            reabriu = false;
            erro = ErroBanco::ParaUsuario(e);
            // The dash again marks a failure without text, so that the message below still
            // appears.
            if (erro.isEmpty()) erro = QStringLiteral("-");
        }
    }
    if (!reabriu) {
        // A refused write (its error already shown) leaves the quote as the database holds it.
        if (erro.isEmpty() && o.Active() && o.HasChanges()) {
            DMClient2->SelecionaOrcamentoID(id);
            ExibirSituacao();
        }
        if (!erro.isEmpty()) {
            DMClient2->SelecionaOrcamentoID(id);
            ExibirSituacao();
            BringApplicationToFront();
            QString m = QStringLiteral("Atenção...\rO Orçamento não foi reaberto.");
            if (erro != QLatin1String("-")) m += QLatin1Char('\r') + erro;
            ShowMessage(m);
        }
        return;
    }
    {
        JanelaEsperaOrc janela(QStringLiteral("Aguarde... iniciando processo de reabrir o Orçamento."),
                               QStringLiteral("executando..."));
        Clock::Pausa(1000);
        janela.texto(QStringLiteral("Aguarde... atualizando tela."));
        // List, quote, items and totals are read again, since the payment lines are gone and the
        // quote's status has changed.
        recarregaDia(data, id);
        ExibirSituacao();
        AtualizarResumoConsulta();
        listaOrc().Locate(QStringLiteral("ID"), id);
        DMClient2->SelecionaOrcamentoItem(id);
        SubTotalizaCupomAtual();
    }
    BringApplicationToFront();
    painelOrc(this, QStringLiteral("ORÇAMENTO RE-ABERTO COM SUCESSO !!!"));
}

// ====================================================================== thermal text

QString TfOrcamento::GerarArquivoTermicoOrcamento()
{
    // Builds the receipt text line by line: configured heading, quote data, items, totals,
    // payments and client. Totals, change, discount and client are taken from the labels and boxes
    // on screen, so the quote must be loaded and recalculated before this is called.
    const QString ini = dv::iniCaminhos();
    QStringList l;
    for (int i = 1; i <= 5; ++i)
        l << LerValorIni(ini, QStringLiteral("CabecalhoCupom"), QStringLiteral("Cabecalho%1").arg(i));
    TClientDataSet& o = orcamentoOrc();
    l << QStringLiteral("Numero Orçamento :") + DBEditID->text();
    l << QStringLiteral("Data :") + o.FieldByName(QStringLiteral("DATA")).AsDate().toString(QStringLiteral("dd/MM/yyyy"))
             + QStringLiteral("  Hora: ") + DBEditHora->text();
    l << QStringLiteral("Forma Pagto. :") + dblID_FormaPagamento->currentText();
    l << QStringLiteral("          ORÇAMENTO DE VENDA                  ");
    l << QStringLiteral("          NAO E UM DOCUMENTO FISCAL           ");
    l << QStringLiteral("CÓDIGO    DESCRICAO      QTD  PRECO  SUB-TOTAL");
    TClientDataSet& it = itensOrc();
    int itens = 0;
    Money pecas;
    if (it.Active()) {
        for (it.First(); !it.Eof(); it.Next()) {
            ++itens;
            const Money q = dv::valor(it, "QUANTIDADE");
            pecas += q;
            // The fields have fixed widths so the columns line up on the printer: product 42
            // appears as 000042, the description takes 17 characters, 3 pieces appear as 003, and
            // price and subtotal take 8 each.
            l << QStringLiteral("%1").arg(dv::texto(it, "ID_PRODUTO").toInt(), 6, 10, QLatin1Char('0')) + QLatin1Char(' ')
                     + CompletarTexto(dv::texto(it, "DESCRICAOECF").left(17), 17) + QLatin1Char(' ')
                     + FormatCurr(QStringLiteral("000"), q) + QStringLiteral("  ")
                     + CompletarTexto(FormatCurr(QStringLiteral("0.00"), dv::valor(it, "PRECO")), 8) + QLatin1Char(' ')
                     + CompletarTexto(FormatCurr(QStringLiteral("0.00"), dv::valor(it, "xSubTotal")), 8);
        }
        it.First();
    }
    l << QString(46, QLatin1Char('-'));
    l << QStringLiteral("Total Quantidade de pecas :") + FormatCurr(QStringLiteral("0.0"), pecas);
    l << QStringLiteral("Total Quantidade de Itens :") + FormatCurr(QStringLiteral("0.0"), Money(itens));
    // Taken from the label as MostraResumo left it, so paper and screen show the same figure.
    l << CompletarTexto(QStringLiteral("SUB-TOTAL.........."), 24) + lblSubTotal->text();
    l << CompletarTexto(lblDesconto->text(), 24) + lblAcrescimo->text();
    l << QStringLiteral("Tipos de Pagamentos :");
    TClientDataSet& pg = *DMClient2->cdsOrcamento_Pagamento;
    if (pg.Active()) {
        for (pg.First(); !pg.Eof(); pg.Next())
            l << CompletarTexto(dv::texto(pg, "lookTipoPagamento"), 22) + QStringLiteral("  ") + dv::reais(dv::valor(pg, "VALOR"));
        // The walk ends on the first row again, because these lines are also the ones shown in the
        // payments grid.
        pg.First();
    }
    l << CompletarTexto(QStringLiteral("TROCO          "), 24) + lblTroco->text();
    l << QString(36, QLatin1Char('-'));
    l << QStringLiteral("TOTAL DA VENDA........: ") + lblTotal->text();
    const QString nove(9, QLatin1Char(' '));
    l << nove << QStringLiteral("          NAO E UM DOCUMENTO FISCAL           ") << nove;
    l << QStringLiteral("---------------DADOS DO CLIENTE---------------");
    l << QStringLiteral("Assinatura : _________________________________");
    l << QStringLiteral("CNPJ/CPF Consumidor :") + editCpfCnpj->text();
    l << QStringLiteral("NOME :") + EditNomeCliente->text();
    l << QString(46, QLatin1Char('-'));
    l << LerValorIni(ini, QStringLiteral("RodapeCupom"), QStringLiteral("Rodape1"));
    l << nove << nove << nove;
    l << QString(53, QLatin1Char('-'));
    l << QStringLiteral("\r\n\r\n\r\n\r\n");
    // The folder is created under the program's folder if it is not there yet; mkpath does nothing
    // when it already exists.
    QDir pasta(ProgramFolder());
    pasta.mkpath(QStringLiteral("ImagemCupom"));
    const QString caminho = pasta.filePath(kArquivoTermico);
    // The text of an earlier print never goes out in place of this one: the file is written whole or not at all.
    QFile::remove(caminho);
    QByteArray bytes;
    // The text leaves Unicode here: one Windows-1252 byte per character, with both line-end
    // characters after each line.
    for (const QString& linha : l) bytes += QStringToCp1252(linha) + "\r\n";
    QSaveFile f(caminho);
    // QSaveFile writes to a temporary file and puts it in place at commit. A failed open, an
    // incomplete write or a failed commit therefore leaves no file under this name, and the
    // exception stops the printing.
    if (!f.open(QIODevice::WriteOnly) || f.write(bytes) != bytes.size() || !f.commit())
        throw EKorva(QStringLiteral("Não foi possível gravar o arquivo ") + caminho);
    return kArquivoTermico;
}

// ====================================================================== printing

QStringList TfOrcamento::MemoPagamentos() const
{
    // Lists the payment lines currently loaded, so the caller has to select those of the right
    // quote first. Without lines just the heading is returned.
    QStringList l{QStringLiteral("Tipo de Pagamento :")};
    TClientDataSet& pg = *DMClient2->cdsOrcamento_Pagamento;
    if (pg.Active()) {
        for (pg.First(); !pg.Eof(); pg.Next())
            l << dv::texto(pg, "lookTipoPagamento") + QStringLiteral(" -- ")
                     + FormatCurr(QStringLiteral("#,##0.00"), dv::valor(pg, "VALOR"));
        pg.First();
    }
    return l;
}

void TfOrcamento::ac_imprimirExecute()
{
    // 1. Which quote.
    int id = -1;
    QDate data;
    if (!NaPaginaCadastro()) {
        id = NumeroListaAtual();
        if (listaOrc().Active() && !listaOrc().IsEmpty()) data = listaOrc().FieldByName(QStringLiteral("DATA")).AsDate();
        // NumeroListaAtual yields 0 when there is no quote to name; -1 is what this form uses
        // elsewhere to ask for none.
        if (id == 0) id = -1;
    } else if (!DBEditID->text().trimmed().isEmpty()) {
        id = DBEditID->text().trimmed().toInt();
        data = orcamentoOrc().FieldByName(QStringLiteral("DATA")).AsDate();
    }
    // The report is selected by date as well as by number, so it needs a valid day even when the
    // quote gave none.
    if (!data.isValid()) data = Clock::Today();
    // 2. Its rows.
    if (!RelClient().SelecionaRelOrcamentoItem(SqlFragment(QStringLiteral(" and O.ID = ? and O.ID_EMPRESA = ?"),
                                                           {id, DMClient->idEmpresa_DM}),
                                               data, data)) {
        ShowMessage(QStringLiteral("Nenhum registro foi localizado para o relatório."));
        return;
    }
    // 3. Which layout.
    const int escolha = TfParamRelDinamico::Escolhe(
        this, {QStringLiteral("Impressão Comercial"), QStringLiteral("Impressão Administrativa"), QStringLiteral("Impressão Comercial ???")});
    // A negative result means the user left the choice without picking a layout. Otherwise it is
    // the position in the list above, which the last step relies on.
    if (escolha < 0) return;
    // 4. The payment lines of that quote and the company texts.
    DMClient2->SelecionaOrcamentoItem(id);
    SubTotalizaCupomAtual();
    // Must follow SubTotalizaCupomAtual, which selects payment lines through the items and asks
    // for -1 when there are none. Selecting by number here also covers a quote without items.
    DMClient2->SelecionaOrcamentoPagamentos(id);
    const auto relatorio = Relatorios::Cria<IRelOrcamento>(QStringLiteral("TfRelOrcamento"), this);
    if (!relatorio) return;
    TfFormBaseRelatorio& impressao = *relatorio.form;
    // Built once and given to whichever layout is printed, since each layout has its own memo
    // control for the payments.
    const QStringList memo = MemoPagamentos();
    impressao.RLReport().control(QStringLiteral("RLMemoPagamentos")).lines = memo;
    TClientDataSet* emp = DMClient->cdsEmpresa;
    // Gives an empty text when there is no company dataset, so the heading prints with gaps
    // instead of failing.
    auto campo = [emp](const char* c) { return emp ? dv::texto(*emp, c).trimmed() : QString(); };
    QString municipio;
    // The company record holds only the municipality's id, so its name needs a query of its own;
    // without a company record it stays empty.
    if (emp && emp->Active() && !emp->IsEmpty()) {
        const QVariant nome = DMClient->ConsultaValor(QStringLiteral("select NOME from MUNICIPIO where ID = ?"),
                                                      {dv::texto(*emp, "ID_MUNICIPIO").toInt()}, QStringLiteral("Municipio Empresa"));
        municipio = nome.toString().trimmed();
    }
    relatorio->EscreveEmpresa(campo("RAZAOSOCIAL"), campo("NOMEFANTASIA"),
                             campo("ENDERECO") + QStringLiteral("  Nº ") + campo("ENDERECONUM") + QStringLiteral("  ") + campo("BAIRRO")
                                 + QStringLiteral("  CEP:") + campo("CEP") + QStringLiteral("  ") + municipio + QStringLiteral(" -")
                                 + campo("UF"),
                             campo("EMAIL1") + QStringLiteral(" Fone:") + campo("FONE1"));
    // 5. The chosen one, previewed.
    if (escolha == 0) {
        impressao.Preview(impressao.RLReport(), this);
    } else if (escolha == 1) {
        // The other layouts are fetched by name from the same report form, and the payment lines
        // are put in their own memo before the preview opens.
        Report& admin = impressao.Layout(QStringLiteral("RLReportAdmin"));
        admin.control(QStringLiteral("RLMemoPagamentosAdm")).lines = memo;
        impressao.Preview(admin, this);
    } else {
        Report& cliente = impressao.Layout(QStringLiteral("RLRelOrcCli"));
        cliente.control(QStringLiteral("RLMemoPagamentosCli")).lines = memo;
        impressao.Preview(cliente, this);
    }
}

// Prints the payment totals by type for the quotes now listed. It refuses a search by field
// because the heading prints the two dates of the period boxes.
void TfOrcamento::sbRelResumoPeriodoClick()
{
    if (rbCampos->isChecked()) {
        ShowMessage(QStringLiteral("Atenção...\rRelatório para consulta do tipo Período e não Campos."));
        return;
    }
    if (!listaOrc().Active() || listaOrc().IsEmpty()) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\rNenhum registro a ser visualizado."));
        return;
    }
    const auto resumo = Relatorios::Cria(QStringLiteral("TfRelOrcamentoResumidoPeriodo"), this);
    if (!resumo) return;
    Report& r = resumo->RLReport();
    r.control(QStringLiteral("RLPeriodo")).caption = QStringLiteral("Período de : ")
                                                     + dtpInicio->date().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" à ")
                                                     + dtpFinal->date().toString(QStringLiteral("dd/MM/yyyy"));
    // The payment totals per type of the listed quotes (the list's salesperson and closed
    // filters included).
    QStringList tipos{QStringLiteral("     Tipo de Pagamento ")}, valores{QStringLiteral("   Valor ")};
    // Dates are left empty and the flag is false: the listed quotes themselves, by their ids,
    // limit the sum. If the selection gives nothing, the report still opens with the headings
    // alone.
    if (DMClient2->SelecionaOrcamentoPagamentosPeriodo(
            QDate(), QDate(),
            SqlFragment(QStringLiteral(" and O.ID_EMPRESA = ?"), {DMClient->idEmpresa_DM})
                + historico_cliente::DocumentosDaLista(&listaOrc(), "ID", QStringLiteral("O.ID")),
            false)) {
        TClientDataSet& t = *DMClient2->sds_Exec_2Camadas;
        QStringList textos;
        for (t.First(); !t.Eof(); t.Next()) {
            tipos << CompletarTexto(dv::texto(t, "DESCRICAO") + QStringLiteral("........................................"), 35);
            textos << dv::reais(dv::valor(t, "VALORPAGTO"));
        }
        // The column is as wide as its longest amount: no value loses a digit.
        int largura = 10;
        // The amounts are first collected as text to find the longest one, starting from a minimum
        // width of 10, and only then padded to it.
        for (const QString& v : textos) largura = std::max(largura, int(v.size()));
        for (const QString& v : textos) valores << CompletarTexto(v, largura);
    }
    r.control(QStringLiteral("RLMemo")).lines = tipos;
    r.control(QStringLiteral("RLMemoValor")).lines = valores;
    resumo->Preview(r, this);
}
