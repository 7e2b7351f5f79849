// The item panel of the receipt form: a product code turned into a stored receipt item
// (with the payment form's percentage, the VIP discount, the promotion in force, the
// quantity discount, the stock warning, the tax fields by the company's regime and the
// DIFAL row of a non-contributor of another state), the corrections of stored items
// (change, delete, the CFOP, CST and NCM adjustments, renumbering), the reopen mark and
// the referenced receipts of the totals sub-tab.
#include "sales/uNFCupom.h"
#include "sales/DocumentoVenda.h"
#include "data/OndeSeDefine.h"
#include "data/ErroBanco.h"

#include "data/ConfiguracoesGerais.h"
#include "data/Transacao.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "data/fiscal/uConfiguracao_NFe_NFCe.h"
#include "platform/ClientDataSet.h"
#include "platform/Cursor.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DataSetTableModel.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"
#include "formparts/AuxiliaresPainel.h"
#include "formparts/PesquisaVendas.h"
#include "sales/stock/LeitorCodigoBarra.h"
#include "sales/taxes/NFCupomItemCalculo.h"
#include "sales/rules/NFCupomRotinas.h"
#include "sales/uConsCupomFiscal.h"
#include "shell/ProgressGuard.h"
#include "shell/base/DBControls.h"
#include "shell/base/FormBaseHooks.h"

#include <QAction>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPointer>
#include <QPushButton>
#include "data/reports/uDMRelClient.h"
#include "sales/consignment/ConsignadoVenda.h"
#include "sales/consignment/uConsignadoVendedorImportar.h"
#include <QTableView>
#include <QVBoxLayout>
#include <memory>
#include <optional>

namespace nfcupom_itens {

namespace calc = NFCupomItemCalculo;

const QString kFechado = QStringLiteral("Atenção...\rCupom válidado, não pode ser alterado.");
const QString kNaoEncontrado = QStringLiteral("Atenção...\rCódigo de barra não encontrado.");
const QString kServico = QStringLiteral("Atenção...\rO código de barra está definido como \"SERVIÇO\".");
const QString kCustoZero = QStringLiteral("Atenção...\rNão é permitido a venda com o Preço de Custo Zero ( 0 ).");
const QString kCompraZero = QStringLiteral("Atenção...\rNão é permitido a venda com o Preço de Compra Zero ( 0 ).");
const QString kDescontoMaior = QStringLiteral("Atenção...\rO valor do Desconto não pode ser maior ou igual ao Preço.");
const QString kEnviadoSefaz = QStringLiteral("Atenção...\r Cupom ja foi enviado a Sefaz, não pode ser alterado!");

// These shortcuts give the shared datasets themselves, not copies, and dereference DMClient each
// time, so the data module must exist. Whatever moves the cursor or reloads one of them changes
// what other callers read next, which is why several steps below copy values into locals first.
TClientDataSet& cupomAtual() { return *DMClient->cdsCupomFiscal; }
TClientDataSet& produtoAtual() { return *DMClient->cdsConsProduto; }
TClientDataSet& itensCupom() { return *DMClient->cdsCupomItem; }
TClientDataSet& itensGrade() { return *DMClient->cdsCupomItemRel; }

bool comLinha(TClientDataSet& ds) { return ds.Active() && !ds.IsEmpty(); }

// Reads from a current row or from a row being inserted; the second case matters because a new
// receipt is read before it is posted. A closed or empty dataset and an unknown field all give an
// empty text, so a comparison with S simply fails.
QString txt(TClientDataSet& ds, const char* campo)
{
    TField* f = comLinha(ds) || ds.State() == TDataSetState::dsInsert ? ds.FindField(QString::fromLatin1(campo)) : nullptr;
    return f ? f->AsString() : QString();
}

// Follows the same reading rule as txt and gives zero for a null. Callers that test for a value of
// zero or less therefore also catch a dataset without a row.
Money val(TClientDataSet& ds, const char* campo)
{
    TField* f = comLinha(ds) || ds.State() == TDataSetState::dsInsert ? ds.FindField(QString::fromLatin1(campo)) : nullptr;
    return f && !f->IsNull() ? f->AsMoney() : Money();
}

// Zero stands for no row, no field or null. The lookups by id rely on that and go on with an id of
// zero instead of stopping.
int intCampo(TClientDataSet& ds, const char* campo)
{
    TField* f = comLinha(ds) || ds.State() == TDataSetState::dsInsert ? ds.FindField(QString::fromLatin1(campo)) : nullptr;
    return f && !f->IsNull() ? f->AsInteger() : 0;
}

// A field the dataset does not have is skipped silently. The dataset must already be in insert or
// edit state, which the callers see to with Append or Edit.
void poe(TClientDataSet& ds, const char* campo, const QVariant& v)
{
    if (TField* f = ds.FindField(QString::fromLatin1(campo))) f->SetValue(v);
}

void defineValor(TClientDataSet& ds, const char* campo, Money v)
{
    if (TField* f = ds.FindField(QString::fromLatin1(campo))) f->SetAsMoney(v);
}

bool dsEditando(TClientDataSet& ds) { return ds.State() == TDataSetState::dsInsert || ds.State() == TDataSetState::dsEdit; }

int empresaAtual() { return DMClient->idEmpresa_DM; }
int idCupom() { return intCampo(cupomAtual(), "IDCUPOM"); }

// A stock figure as the messages write it ("5", "2,5").
QString textoEstoque(Money m) { return FormatCurr(QStringLiteral("0.####"), m); }

// The receipt's payment form and CFOP rows.
TClientDataSet* formaPagamento()
{
    // Positions the shared payment form dataset on the receipt's form, so calling this moves its
    // cursor as a side effect. A closed dataset or an unknown form gives null, and the percentages
    // built on it then count as zero.
    TClientDataSet* f = DMClient->cdsFormaPagamento;
    if (!f || !f->Active()) return nullptr;
    const int id = intCampo(cupomAtual(), "ID_FORMAPAGAMENTO");
    return f->Locate(QStringLiteral("ID"), id) ? f : nullptr;
}
Money percentualForma(const char* campo)
{
    // Zero covers both a form without this percentage and no form at all; callers treat the two
    // alike.
    TClientDataSet* f = formaPagamento();
    return f ? val(*f, campo) : Money();
}
TClientDataSet* cfopCupom()
{
    // The code is compared after trimming. As with the payment form, the lookup moves the cursor
    // of the shared dataset.
    TClientDataSet* c = DMClient->cdsCFOP;
    if (!c || !c->Active()) return nullptr;
    return c->Locate(QStringLiteral("ID"), txt(cupomAtual(), "ID_CFOP").trimmed()) ? c : nullptr;
}
bool cfopMarcado(const char* campo)
{
    TClientDataSet* c = cfopCupom();
    return c && txt(*c, campo).trimmed() == QLatin1String("S");
}
// A receipt under such a CFOP changes several steps: the company's ICMS rate is not proposed, an
// empty NCM is accepted, and the stored item has no price, cost or ICMS base.
bool cfopSoCredito() { return cfopMarcado("CFOP_CREDITO_ATIVO_IMOB"); }

// The receipt's client in the client query dataset (reloaded when it holds another).
TClientDataSet* clienteCupom()
{
    // The loaded row is reused only when its id matches the receipt's client. Otherwise it is
    // looked up again within the company, and null means that the client was not found. Callers
    // test for null before they read VIP or reminder fields.
    TClientDataSet& c = *DMClient->cdsConsCliente;
    const int id = intCampo(cupomAtual(), "ID_CLIENTE");
    if (comLinha(c) && intCampo(c, "ID") == id) return &c;
    if (!DMClient->LocalizaCliente(SqlFragment(QStringLiteral(" and C.ID = ? and C.ID_EMPRESA = ?"), {id, empresaAtual()}))) return nullptr;
    return &c;
}

// The general setting chooses between the long description and the short one; any value other than
// S means the short one.
QString descricaoProduto(TClientDataSet& p)
{
    const bool longa = ConfigGerais::Texto(QStringLiteral("USAR_DESCRICAO_LONGA_CUPOM")).trimmed() == QLatin1String("S");
    return (longa ? txt(p, "DESCRICAOLONGA") : txt(p, "DESCRICAOECF")).trimmed();
}

// The wait window of one step, closed early where the step says so.
struct EsperaItem {
    // Held in an optional so that it can be closed before a message is shown and, as
    // btGravarItemClick does, opened again later. If nobody closes it, it ends with the scope,
    // also when the step aborts.
    std::optional<TProgressGuard> janela;
    EsperaItem(const QString& t, QWidget* dono)
    {
        janela.emplace(TProgressGuard::Janela::Informar, t, dono);
        Clock::Pausa(200);
    }
    void fecha() { janela.reset(); }
};

}  // namespace nfcupom_itens

using namespace nfcupom_itens;

// ====================================================================== the panel's widgets

Money TfNFCupom::valorEdit(QLineEdit* e) const
{
    // The item boxes hold quantities, unit prices and rates of up to four decimals.
    return ValorDigitado(e->text(), 4);
}

// Shows at least the given decimals and up to four when the value has them. With casas 2 the mask
// is 0.00## and 1.6667 stays 1.6667 while 1.5 gets a second decimal; with casas 4 it is 0.0000.
// Cutting to two places would change the value, because valorEdit reads the box back for the later
// calculations.
void TfNFCupom::defineEdit(QLineEdit* e, Money v, int casas)
{
    QString mascara = QStringLiteral("0.");
    mascara += QString(casas, QLatin1Char('0'));
    // Full precision of the money type, at least the edit's own decimals.
    if (casas < 4) mascara += QString(4 - casas, QLatin1Char('#'));
    e->setText(FormatCurr(mascara, v));
}

// Builds the panel and then connects it. The edits have to exist before limpaPainelItem writes to
// them, and the connections come after that first fill.
void TfNFCupom::montaPainelItens(QVBoxLayout* il)
{
    QWidget* p = pnlItens;
    auto* cod = new QHBoxLayout;
    cod->addWidget(new QLabel(QStringLiteral("Código de Barra"), p));
    edtCodBarra = new QLineEdit(p);
    edtCodBarra->setObjectName(QStringLiteral("EdtCodigoBarra"));
    edtCodBarra->setMaxLength(14);
    cod->addWidget(edtCodBarra);
    bbLocalizaProduto = new QPushButton(QStringLiteral("..."), p);
    bbLocalizaProduto->setObjectName(QStringLiteral("bbLocalizaProduto"));
    bbLocalizaProduto->setToolTip(QStringLiteral("Clique para abrir a tela de consulta Produtos..."));
    bbLocalizaProduto->setMaximumWidth(32);
    cod->addWidget(bbLocalizaProduto);
    lblDescricaoProduto = new QLabel(p);
    lblDescricaoProduto->setObjectName(QStringLiteral("labelDescricaoFornecedor"));
    // A long description never widens the form.
    lblDescricaoProduto->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Preferred);
    cod->addWidget(lblDescricaoProduto, 1);
    il->addLayout(cod);

    auto* g = new QGridLayout;
    g->setContentsMargins(0, 0, 0, 0);
    g->setHorizontalSpacing(4);
    g->setVerticalSpacing(0);
    // The item's values on the first line, its read-only tax fields on the second.
    int linha = 0, coluna = 0;
    // Creates one edit with its label above it and moves on one column. It works on linha and
    // coluna by reference, so the order of the calls is the order on screen, and the row is
    // switched by setting the two variables between calls.
    auto edit = [&](QLineEdit*& e, const char* nome, const QString& rotulo, bool soLeitura, int largura) {
        e = new QLineEdit(p);
        e->setObjectName(QString::fromLatin1(nome));
        e->setReadOnly(soLeitura);
        e->setMaximumWidth(largura);
        if (soLeitura) e->setStyleSheet(QStringLiteral("QLineEdit { background: #f0f0c8; }"));
        g->addWidget(new QLabel(rotulo, p), linha, coluna);
        g->addWidget(e, linha + 1, coluna);
        ++coluna;
    };
    edit(editItemQuantidade, "editItemQuantidade", QStringLiteral("Quantidade"), false, 90);
    edit(editItemValorItem, "editItemValorItem", QStringLiteral("Preço"), false, 100);
    edit(editValorDesconto, "editValorDesconto", QStringLiteral("Desconto"), false, 90);
    edit(editValorAcrescimo, "editValorAcrescimo", QStringLiteral("Acréscimo"), false, 90);
    edit(editItemValorTotal, "editItemValorTotal", QStringLiteral("Total"), false, 100);
    btGravarItem = new QPushButton(QStringLiteral("Gravar Item"), p);
    btGravarItem->setObjectName(QStringLiteral("btGravarItem"));
    g->addWidget(btGravarItem, 1, coluna, 1, 2);
    // Each edit takes two grid rows, label and box, so the second group starts at row 2 and goes
    // back to the first column.
    linha = 2;
    coluna = 0;
    edit(editItemAliqICMS, "editItemAliqICMS", QStringLiteral("% ICMS"), true, 90);
    edit(editItemAliqICMS_ST, "editItemAliqICMS_ST", QStringLiteral("% ICMS ST"), true, 100);
    edit(editItemAliqIPI, "editItemAliqIPI", QStringLiteral("% IPI"), true, 90);
    edit(editItemValorIPI, "editItemValorIPI", QStringLiteral("Valor IPI"), true, 90);
    edit(editItemNCM, "editItemNCM", QStringLiteral("NCM"), true, 100);
    edit(editItemCST, "editItemCST", QStringLiteral("CST"), true, 60);
    edit(editCFOP, "editCFOP", QStringLiteral("CFOP"), true, 60);
    edit(edtRedBaseCalcICMS, "edtRedBaseCalcICMS", QStringLiteral("(%)-R.B.C.ICMS"), true, 90);
    editItemNCM->setMaxLength(8);
    editItemCST->setMaxLength(4);
    editCFOP->setMaxLength(5);
    // The counter now points past the last edit. Giving that column the stretch lets it take the
    // spare width and keeps the edits together on the left.
    g->setColumnStretch(coluna, 1);
    il->addLayout(g);
    limpaPainelItem();

    // The reader is created on the code box and owned by the form. A confirmed code runs
    // EntrarItemCodBarra, whether it was scanned or typed.
    auto* leitor = new TLeitorCodigoBarra(edtCodBarra, this);
    leitor->AoConfirmar = [this] { EntrarItemCodBarra(); };
    // Leaving an edit runs its step once: a message window taking the focus from the edit
    // while the step runs does not start it again.
    auto rodando = std::make_shared<bool>(false);
    // The flag is one shared object for all the edits connected here, so while the step of one
    // edit runs, leaving another does not start a second step. The connected functions each hold a
    // copy of the pointer and so keep the flag alive.
    auto sai = [this, rodando](QLineEdit* e, void (TfNFCupom::*h)()) {
        connect(e, &QLineEdit::editingFinished, this, [this, e, h, rodando] {
            // Only a value changed by hand counts: setText clears the modified mark in Qt, so
            // figures written by defineEdit do not start a step. The quantity is the exception,
            // since its step must also run when the proposed 1 is accepted untouched; it brings
            // the percentages, the promotion and the stock warning up to date.
            if (*rodando || (!e->isModified() && e != editItemQuantidade)) return;
            e->setModified(false);
            *rodando = true;
            RunHandler([this, h] { (this->*h)(); });
            *rodando = false;
        });
    };
    // The tax edits open for typing only while a receipt is entered or edited and the
    // general settings allow it.
    connect(DMClient->cdsCupomFiscal, &TClientDataSet::stateChanged, this, [this] {
        // Evaluated at each state change of the receipt, so the edits close again when the receipt
        // is posted or cancelled. The setting is read each time too, and a change to it takes
        // effect at the next state change.
        const bool livre = dsEditando(cupomAtual())
                           && ConfigGerais::Texto(QStringLiteral("PERMITE_EDITAR_IMPOSTO_NF")).trimmed() == QLatin1String("S");
        for (QLineEdit* e : {editItemAliqICMS, editItemAliqICMS_ST, editItemAliqIPI, editItemValorIPI, editItemNCM, editItemCST,
                             editCFOP, edtRedBaseCalcICMS}) {
            e->setReadOnly(!livre);
            e->setStyleSheet(livre ? QString() : QStringLiteral("QLineEdit { background: #f0f0c8; }"));
        }
    });
    sai(editItemQuantidade, &TfNFCupom::editItemQuantidadeExit);
    sai(editItemValorItem, &TfNFCupom::editItemValorItemExit);
    // Price, discount and surcharge share one step because a change in any of them asks for the
    // same thing: a new total and the discount check.
    sai(editValorDesconto, &TfNFCupom::editItemValorItemExit);
    sai(editValorAcrescimo, &TfNFCupom::editItemValorItemExit);
    sai(editItemValorTotal, &TfNFCupom::editItemValorTotalExit);
    sai(editItemCST, &TfNFCupom::editItemCSTExit);
    sai(editItemNCM, &TfNFCupom::editItemNCMExit);
    auto liga = [this](QAbstractButton* b, void (TfNFCupom::*h)()) { documento_venda::Liga(this, b, h); };
    liga(bbLocalizaProduto, &TfNFCupom::bbLocalizaProdutoClick);
    liga(btGravarItem, &TfNFCupom::btGravarItemClick);
}

void TfNFCupom::montaReferenciados()
{
    // The item grid's popup menu and its Delete key.
    PopupMenuItens = new QMenu(this);
    PopupMenuItens->setObjectName(QStringLiteral("PopupMenuItens"));
    // Caption and handler stand side by side, and the menu shows the entries in this order. A
    // further entry needs only one more pair here.
    const std::pair<const char*, void (TfNFCupom::*)()> acoes[] = {
        {"Alterar Item selecionado", &TfNFCupom::AlterarItem1Click},
        {"Ajustar NCM dos Itens", &TfNFCupom::AjustarNCMdosItens1Click},
        {"Ajustar CST dos Itens", &TfNFCupom::AjustarCSTdosItens1Click},
        {"Ajustar ID dos Itens", &TfNFCupom::AjustarIDdosItens1Click},
        {"Ajustar CFOP do itens", &TfNFCupom::AjustarCFOPdoitens1Click}};
    for (const auto& [caption, h] : acoes) {
        QAction* a = PopupMenuItens->addAction(QString::fromUtf8(caption));
        // The handler is copied into the function object by name because a structured binding
        // cannot be captured directly before C++20. The copy is also needed because the loop
        // variable is gone by the time the menu is used.
        connect(a, &QAction::triggered, this, [this, h = h] { RunHandler([this, h] { (this->*h)(); }); });
    }
    GridItens->setContextMenuPolicy(Qt::CustomContextMenu);
    // The position of the request is relative to the viewport of the grid, not to the grid with
    // its headers, so it is the viewport that has to translate it. Using the grid would open the
    // menu offset by the header sizes.
    connect(GridItens, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& pos) { PopupMenuItens->popup(GridItens->viewport()->mapToGlobal(pos)); });
    LigaTecla(GridItens, Qt::Key_Delete, [this] { GridItensKeyDown(Qt::Key_Delete); });

    // The referenced receipts on the totals sub-tab.
    auto* tot = qobject_cast<QHBoxLayout*>(tshTotais->layout());
    auto* ref = new QVBoxLayout;
    ref->addWidget(new QLabel(QStringLiteral("NF Referênciada"), tshTotais));
    GridCupomRef = new QTableView(tshTotais);
    GridCupomRef->setObjectName(QStringLiteral("GridCupomRef"));
    GridCupomRef->setSelectionBehavior(QAbstractItemView::SelectRows);
    GridCupomRef->setEditTriggers(QAbstractItemView::NoEditTriggers);
    GridCupomRef->setMaximumHeight(140);
    BindGrid(GridCupomRef, DMClient2->cdsConsCupomFiscal_Ref);
    historico_cliente::ColunasFixas(GridCupomRef, DMClient2->cdsConsCupomFiscal_Ref,
                                    {{"ID_CUPOM_REF", "Cupom Ref."}, {"NUMERO", "Número"}, {"SERIE", "Série"},
                                     {"MODELO_NF", "Modelo"}, {"UF", "UF"}, {"CNPJ", "CNPJ"}, {"MESANO", "Mês/Ano"},
                                     {"CHAVE_ACESSO", "Chave de Acesso"}});
    pesquisa_vendas::TitulosInteiros(GridCupomRef);
    ref->addWidget(GridCupomRef);
    auto* botoes = new QHBoxLayout;
    BitBtn1 = new QPushButton(QStringLiteral("Inseir NF-e Ref."), tshTotais);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn2 = new QPushButton(QStringLiteral("Exceluir NF-e Ref."), tshTotais);
    BitBtn2->setObjectName(QStringLiteral("BitBtn2"));
    botoes->addWidget(BitBtn1);
    botoes->addWidget(BitBtn2);
    botoes->addStretch();
    ref->addLayout(botoes);
    // Position 0 puts the block at the left of what the tab already holds, and the stretch of 1
    // lets it take a share of the width.
    if (tot) tot->insertLayout(0, ref, 1);
    connect(BitBtn1, &QPushButton::clicked, this, [this] { RunHandler([this] { BitBtn1Click(); }); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { RunHandler([this] { BitBtn2Click(); }); });
}

// Returns the panel to its state before an item: no code, a quantity of 1 and zeros. The tax edits
// are not touched here; PreencherDadosItem writes them when the next product is read.
void TfNFCupom::limpaPainelItem()
{
    edtCodBarra->clear();
    // The remembered total belongs to the item just left. Kept, it could be taken for the total of
    // the next one.
    totalDigitado_.reset();
    defineEdit(editItemQuantidade, Money(1), 4);
    for (QLineEdit* e : {editItemValorItem, editValorDesconto, editValorAcrescimo, editItemValorTotal})
        defineEdit(e, Money(), e == editItemValorItem || e == editItemValorTotal ? 4 : 2);
}

// The single place where the four values and the typed total become a line. The total shown and
// the discount and surcharge stored both come from here, which keeps screen and database in
// agreement.
calc::TLinhaItem TfNFCupom::linhaDoPainel()
{
    return calc::LinhaDoItem(valorEdit(editItemQuantidade), valorEdit(editItemValorItem), valorEdit(editValorDesconto),
                             valorEdit(editValorAcrescimo), totalDigitado_);
}

// Rewrites only the total box. Steps that change quantity, price, discount or surcharge must call
// it before confereDescontoItem, which reads the total from that box.
void TfNFCupom::mostraTotalItem()
{
    defineEdit(editItemValorTotal, linhaDoPainel().total, 4);
}

// Price and discount are compared per unit: a price of 10 with a discount of 10 is refused, while
// 9.99 passes as long as the total is above zero. Abort raises an exception, so the calling step
// stops here and whatever follows the check is not run.
void TfNFCupom::confereDescontoItem()
{
    if (valorEdit(editItemValorItem) <= valorEdit(editValorDesconto) || valorEdit(editItemValorTotal) <= Money()) {
        ShowMessage(kDescontoMaior);
        Abort();
    }
}

// ====================================================================== code and lookup

void TfNFCupom::EntrarItemCodBarra()
{
    // Turns a code into a filled panel; nothing is stored yet. The product must belong to the
    // current company, must not be a service and must not be marked inactive. The row found stays
    // in the product query dataset, where the later steps and the final save read cost, stock and
    // quantity discount from it.
    const QString codigo = edtCodBarra->text().trimmed();
    if (codigo.isEmpty()) return;
    EsperaItem espera(QStringLiteral("Pesquisando código de barra..."), this);
    if (!VerificarCamposObrigatorios()) Abort();
    if (!DMClient->LocalizaProdutoEmpresa(
            SqlFragment(QStringLiteral(" and PE.ID_EMPRESA = ? and P.CODBAR = ?"), {empresaAtual(), codigo}))) {
        // The wait window is closed before the message so that it does not stand over it. An
        // unknown code leaves the panel as it was and puts the focus back for another try.
        espera.fecha();
        ShowMessage(kNaoEncontrado);
        edtCodBarra->setFocus();
        return;
    }
    TClientDataSet& p = produtoAtual();
    if (txt(p, "SERVICO").trimmed() == QLatin1String("S")) {
        ShowMessage(kServico);
        edtCodBarra->setFocus();
        Abort();
    }
    if (txt(p, "ATIVO").trimmed() == QLatin1String("N")) {
        ShowMessage(QStringLiteral("Atenção...\rO código de barra está \"INATIVO\"."));
        edtCodBarra->setFocus();
        Abort();
    }
    // The order matters from here on. The price must be in its box before percentages can be taken
    // from it, the promotion starts from the discount and surcharge left by the payment form, and
    // the total is worked out last from all of them.
    PreencherDadosItem();
    VerificarStatusEstoque();
    defineEdit(editItemQuantidade, Money(1), 4);
    AplicaPercentualFormaPagamento();
    Verifica_Aplica_Promocao_Vigente();
    mostraTotalItem();
    editItemQuantidade->setFocus();
}

void TfNFCupom::bbLocalizaProdutoClick()
{
    if (txt(cupomAtual(), "VALIDADO").trimmed() == QLatin1String("S")) {
        ShowMessage(kFechado);
        return;
    }
    // Closed before the search so that a product left from an earlier item cannot be mistaken for
    // the one chosen now. The receipt is checked first, because a validated one takes no more
    // items.
    produtoAtual().Close();
    switch (controles_estoque::EscolheProduto(this)) {
    case controles_estoque::TEscolhaProduto::Produto:
        lblDescricaoProduto->setText(QStringLiteral("Estoque: ") + textoEstoque(val(produtoAtual(), "ESTOQUE")) + QStringLiteral(" | ")
                                     + descricaoProduto(produtoAtual()));
        // The choice only brings the code into the box and the focus to it. The item is read when
        // the code is confirmed, through the same checks as a typed one.
        edtCodBarra->setText(txt(produtoAtual(), "CODBAR"));
        edtCodBarra->setFocus();
        break;
    case controles_estoque::TEscolhaProduto::Nenhum:
        edtCodBarra->clear();
        edtCodBarra->setFocus();
        break;
    case controles_estoque::TEscolhaProduto::Cancelada:
        edtCodBarra->setFocus();
        break;
    }
    // The row is dropped once its code has been taken over. Until the code is read again, the
    // steps that need a product row find none: the quantity step then applies no promotion and no
    // quantity discount.
    produtoAtual().Close();
}

// Copies the product row into the panel with the proposed price, discount, surcharge and tax data.
// Used for a new item and also for a change, where AlterarItem1Click then writes the stored
// figures over the proposals. It overwrites the boxes without asking, so it has to run before
// anything that should be kept.
void TfNFCupom::PreencherDadosItem()
{
    TClientDataSet& p = produtoAtual();
    const Money estoque = val(p, "ESTOQUE");
    const Money prVenda = val(p, "PRVENDA");
    lblDescricaoProduto->setText(QStringLiteral("Produto: ") + descricaoProduto(p) + QStringLiteral("  | Estoque: ")
                                 + textoEstoque(estoque));
    // Only a sale takes goods out of stock: goods given back in an exchange raise it.
    if (ModoVenda() && ConfigGerais::Texto(QStringLiteral("VENDER_COM_ESTOQUE_ZERO")).trimmed() != QLatin1String("S")
        && estoque <= Money()) {
        ShowMessage(QStringLiteral("Atenção...\rNão é permitido a venda com o Estoque Zero ( 0 )."));
        edtCodBarra->setFocus();
        Abort();
    }
    // The amounts in the panel are per unit, taken from the sale price: a price of 200 with a
    // payment form discount of 5 percent gives 10.
    Money desconto = calc::PercentualDe(prVenda, percentualForma("DESCONTO"));
    // The client's VIP discount, by product or the discount's own.
    TClientDataSet* cli = clienteCupom();
    // For a VIP client the rate found below replaces the payment form's discount computed above,
    // it is not added to it. The rate begins at zero, so when no rate is found the discount set
    // here is zero.
    if (cli && txt(*cli, "VIP").trimmed() == QLatin1String("S")) {
        Money taxa;
        const int idVip = intCampo(*cli, "ID_DESCONTO_VIP");
        if (DMClient2->SelecionaDescontoVIPID(idVip)) {
            TClientDataSet& vip = *DMClient2->cdsDesconto_VIP;
            // The discount record decides where the rate comes from: marked per product, it is
            // looked up for this product under this discount, otherwise one rate holds for the
            // whole record.
            if (txt(vip, "DESCONTO_POR_PRODUTO").trimmed() == QLatin1String("S")) {
                if (DMClient2->SelecionarDescontoVIPProdDescontoID(intCampo(p, "ID"), idVip))
                    taxa = val(*DMClient2->cdsConsProdutoDescontoVIP, "DESCONTO");
            } else {
                taxa = val(vip, "DESCONTO");
            }
        }
        // The rate is a percentage of the unit price: 80 with a rate of 15 gives 80 x 15 / 100 =
        // 12.
        desconto = prVenda.mul(taxa).div(Money(100));
    }
    const Money acrescimo = calc::PercentualDe(prVenda, percentualForma("ACRESCIMO"));
    // A cost or purchase price of zero only warns here and the panel is still filled. The refusal
    // comes in btGravarItemClick, which checks both again and aborts.
    if (val(p, "PRCUSTO") <= Money()) {
        ShowMessage(kCustoZero);
        edtCodBarra->setFocus();
    }
    if (val(p, "PRCOMPRA") <= Money()) {
        ShowMessage(kCompraZero);
        edtCodBarra->setFocus();
    }
    defineEdit(editItemValorItem, prVenda, 4);
    defineEdit(editValorDesconto, desconto, 2);
    defineEdit(editValorAcrescimo, acrescimo, 2);
    // The proposed ICMS rate is the company's configured one, not a value of the product.
    const Money icms = cfopSoCredito() ? Money() : Money::fromDouble(TConfiguracao_NFe_NFCe::GetInstance()->Emit_ICMS);
    defineEdit(editItemAliqICMS, icms, 2);
    TField* ncm = p.FindField(QStringLiteral("NCM_SH_1"));
    // The NCM is kept without its dots, so 1234.56.78 becomes 12345678 and fits the eight
    // characters of the box.
    editItemNCM->setText(QString(ncm ? ncm->AsString() : QString()).trimmed().remove(QLatin1Char('.')));
    editItemCST->setText(txt(p, "CST").trimmed());
    defineEdit(editItemAliqIPI, val(p, "TAXA_IPI"), 2);
    defineEdit(editItemAliqICMS_ST, val(p, "TAXA_ICMS_ST"), 2);
    defineEdit(edtRedBaseCalcICMS, val(p, "RED_BASE_CALC_ICMS"), 2);
    // The item starts with the CFOP of the receipt's header. The item's own box is what gets
    // stored, so the two can differ if the user may edit it.
    editCFOP->setText(txt(cupomAtual(), "ID_CFOP").trimmed());
}

// Writes the payment form's percentage of the current price over what the box held. A discount
// above zero wins and the surcharge is then left alone: with a price of 50, a discount of 10 and a
// surcharge of 3 percent, the discount box gets 5 and the surcharge box is not written. With
// neither above zero both boxes stay as they are.
void TfNFCupom::AplicaPercentualFormaPagamento()
{
    const Money desconto = percentualForma("DESCONTO");
    const Money acrescimo = percentualForma("ACRESCIMO");
    const Money preco = valorEdit(editItemValorItem);
    if (desconto > Money()) defineEdit(editValorDesconto, calc::PercentualDe(preco, desconto), 2);
    else if (acrescimo > Money()) defineEdit(editValorAcrescimo, calc::PercentualDe(preco, acrescimo), 2);
}

void TfNFCupom::Verifica_Aplica_Promocao_Vigente()
{
    TClientDataSet* f = formaPagamento();
    Money taxa;
    QString tipo, como;
    // The promotion is looked up by company, product and the group of the payment form, with 0
    // when the receipt has no known form. Without a promotion in force the discount and surcharge
    // remain untouched.
    if (!DMClient2->Verificar_Promocao_Venda(empresaAtual(), intCampo(produtoAtual(), "ID"), f ? intCampo(*f, "ID_FORMAPAGAMENTO_GRUPO") : 0,
                                             taxa, tipo, como))
        return;
    // The current discount and surcharge go in together with the promotion's rate and kind, and
    // the pair that comes back replaces both boxes. The values must already be up to date, so this
    // runs after AplicaPercentualFormaPagamento.
    const calc::TDescAcresc r = calc::AplicaPromocao(como, tipo, taxa, valorEdit(editItemValorItem),
                                                     {valorEdit(editValorDesconto), valorEdit(editValorAcrescimo)});
    defineEdit(editValorDesconto, r.desconto, 2);
    defineEdit(editValorAcrescimo, r.acrescimo, 2);
}

// Warns and never stops the item; the refusal for lack of stock is a separate step in
// PreencherDadosItem that depends on a setting.
void TfNFCupom::VerificarStatusEstoque()
{
    TClientDataSet& p = produtoAtual();
    // Goods given back in an exchange never take the stock down.
    if (!comLinha(p) || !ModoVenda()) return;
    const Money estoque = val(p, "ESTOQUE");
    const QString inicio = QStringLiteral("AVISO - ESTOQUE DO PRODUTO BARRA:(") + txt(p, "CODBAR").trimmed();
    const QString fim = QStringLiteral(" !!! Estoque(") + textoEstoque(estoque) + QStringLiteral(")");
    QString aviso;
    // Stock already at zero or below gets the first text. Otherwise the quantity in the box is
    // taken off, and reaching exactly zero also warns: a stock of 5 with a quantity of 5 gives the
    // second text, a quantity of 4 gives none.
    if (estoque <= Money()) aviso = inicio + QStringLiteral(") É MENOR QUE ZERO") + fim;
    else if (estoque - valorEdit(editItemQuantidade) <= Money()) aviso = inicio + QStringLiteral(") VAI FICAR MENOR QUE ZERO") + fim;
    if (!aviso.isEmpty()) Dialogs().MessagePanel(aviso, descricaoProduto(p), QStringLiteral("Modulo - Cupom de Venda"), 0xFFFF00);
}

// ====================================================================== leaving the edits

void TfNFCupom::editItemQuantidadeExit()
{
    editItemNCM->setText(calc::NCMOitoDigitos(editItemNCM->text()));
    // A new quantity starts the discount over in a fixed order: the payment form's percentage, the
    // promotion, then the product's own quantity discount. Each later one works on or replaces
    // what the earlier one left, so moving a step changes the result.
    AplicaPercentualFormaPagamento();
    if (comLinha(produtoAtual())) Verifica_Aplica_Promocao_Vigente();
    mostraTotalItem();
    TClientDataSet& p = produtoAtual();
    TClientDataSet* cli = clienteCupom();
    const bool vip = cli && txt(*cli, "VIP").trimmed() == QLatin1String("S");
    // Here DESCONTO_COMERCIAL is used as a quantity, not as an amount: the discount applies above
    // it. With 10 in the field, 10 pieces get nothing and 11 get the discount; zero means that the
    // product has none. VIP clients are left out.
    const Money limite = val(p, "DESCONTO_COMERCIAL");
    if (!vip && comLinha(p) && !limite.isZero() && valorEdit(editItemQuantidade) > limite) {
        ShowMessage(QStringLiteral("Atenção...\rO item possui desconto especial para esta quantidade!"));
        TClientDataSet* f = formaPagamento();
        const bool avista = f && txt(*f, "TIPOAVISTA").trimmed() == QLatin1String("S");
        // The rate depends on the payment form being marked as cash or not; without a known form
        // the other rate is used. The resulting amount replaces the discount in the box, including
        // one that a promotion had set.
        const Money taxa = val(p, avista ? "VALOR_DESC_COMERCIAL_AVISTA" : "VALOR_DESC_COMERCIAL_APRAZO");
        defineEdit(editValorDesconto, calc::PercentualDe(valorEdit(editItemValorItem), taxa), 2);
        // The total follows the new discount, so that the stored total agrees with it.
        mostraTotalItem();
    }
    // Checked after all discounts are in, so a combination that eats up the price is stopped. The
    // abort also skips the stock warning.
    confereDescontoItem();
    VerificarStatusEstoque();
}

void TfNFCupom::editItemValorItemExit()
{
    editItemNCM->setText(calc::NCMOitoDigitos(editItemNCM->text()));
    // The total is refreshed first because the check reads it from its box; in the other order it
    // would judge the total of the previous values.
    mostraTotalItem();
    confereDescontoItem();
}

void TfNFCupom::editItemValorTotalExit()
{
    // With FINALIDADE 2 a typed total is not spread back to the unit values, so the discount and
    // surcharge boxes and the remembered total stay as they were.
    if (txt(cupomAtual(), "FINALIDADE").trimmed() != QLatin1String("2")) {
        const Money total = valorEdit(editItemValorTotal);
        if (total <= Money()) {
            ShowMessage(QStringLiteral("Atenção...\rO Valor Total não pode ser menor ou igual a zero"));
            // The computed total is put back into the box before the abort, so that a refused zero
            // or negative figure does not stay on screen.
            mostraTotalItem();
            Abort();
        }
        const Money q = valorEdit(editItemQuantidade), p = valorEdit(editItemValorItem);
        // Works backwards from the typed total to a discount or surcharge per unit. For 3 units at
        // 10 and a total of 25 the difference is 5, which three units cannot share exactly; that
        // is why the total itself is remembered below. A total equal to quantity times price
        // leaves both boxes alone.
        const calc::TDescAcresc r = calc::DoTotalDigitado(q, p, total);
        if (total != q.mul(p)) {
            defineEdit(editValorDesconto, r.desconto, 2);
            defineEdit(editValorAcrescimo, r.acrescimo, 2);
        }
        // What was typed is what the item stores, whatever per-unit value the panel shows.
        totalDigitado_.reset();
        // The total is remembered together with the four values it was typed over, as read back
        // from the boxes after they were rewritten. With a quantity of zero nothing is remembered.
        if (!q.isZero())
            totalDigitado_ = calc::TTotalDigitado{q, p, valorEdit(editValorDesconto), valorEdit(editValorAcrescimo), total};
        mostraTotalItem();
    }
    // With the tax edits closed by the setting there is nothing more to fill in, so the focus goes
    // straight to the save button.
    if (ConfigGerais::Texto(QStringLiteral("PERMITE_EDITAR_IMPOSTO_NF")).trimmed() == QLatin1String("N")) btGravarItem->setFocus();
}

void TfNFCupom::editItemCSTExit()
{
    // The number of zeros depends on the company's tax regime. If the company is not found, the
    // regime goes in empty.
    QString regime;
    if (DMClient->SelecionaEmpresa(empresaAtual())) regime = DMClient->cdsEmpresa->FieldByName(QStringLiteral("TIPO_REGIME")).AsString();
    editItemCST->setText(calc::CSTComZeros(editItemCST->text(), regime));
}

void TfNFCupom::editItemNCMExit() { editItemNCM->setText(calc::NCMOitoDigitos(editItemNCM->text())); }

// ====================================================================== "Gravar Item"

void TfNFCupom::btGravarItemClick()
{
    // Disabled for the whole step, because the pauses and messages below would otherwise let a
    // second click start the same save again.
    btGravarItem->setEnabled(false);
    // Runs on each way out, also when Abort raises its exception: the button opens again and the
    // mode returns to inserting. The mode must therefore still be A when IncluirItem reads it,
    // which holds because this destructor only runs afterwards.
    struct Fim {
        TfNFCupom* f;
        ~Fim()
        {
            f->sInserirAlterarItem = QStringLiteral("I");
            f->btGravarItem->setEnabled(true);
        }
    } fim{this};
    EsperaItem espera(QStringLiteral("Validando dados da Nota Fiscal..."), this);
    if (txt(cupomAtual(), "VALIDADO").trimmed() == QLatin1String("S")) {
        ShowMessage(kFechado);
        Abort();
    }
    const QString ncm = editItemNCM->text().trimmed();
    // The NCM is demanded before saving, and eight zeros count as not filled in. Receipts under a
    // credit-only CFOP are exempt.
    if (!cfopSoCredito() && (ncm.isEmpty() || ncm == QLatin1String("00000000"))) {
        ShowMessage(ComOndeSeDefine(QStringLiteral("Atenção...\rO NCM deve ser preenchio no Produto, para evitar possíveis problemas com a NFe."),
                                    QStringLiteral("ac_cad_produto"), QStringLiteral("Defina")));
        Abort();
    }
    // Cost and purchase price come from the product query dataset. When that has no row, val gives
    // zero, so a save without a product read beforehand is refused here as well.
    if (val(produtoAtual(), "PRCUSTO") <= Money()) {
        ShowMessage(kCustoZero);
        edtCodBarra->setFocus();
        Abort();
    }
    if (val(produtoAtual(), "PRCOMPRA") <= Money()) {
        ShowMessage(kCompraZero);
        edtCodBarra->setFocus();
        Abort();
    }
    // A highest item number of 0 means that the receipt has no items yet, so the client's reminder
    // is shown with the first one and not repeated for those that follow.
    if (DMClient->SelecionaCupomItemMax(idCupom()) == 0) {
        TClientDataSet* cli = clienteCupom();
        const QString lembrete = cli ? txt(*cli, "LEMBRETE").trimmed() : QString();
        if (!lembrete.isEmpty()) {
            espera.fecha();
            Dialogs().MessagePanel(QStringLiteral("Lembrete... : ") + lembrete, descricaoProduto(produtoAtual()),
                                   QStringLiteral("Modulo - Venda"), 0xFFFFFF);
            // The window was closed so as not to cover the reminder; it is opened again with the
            // same text for the rest of the save.
            espera.janela.emplace(TProgressGuard::Janela::Informar, QStringLiteral("Validando dados da Nota Fiscal..."), this);
            Clock::Pausa(200);
        }
    }
    IncluirItem();
}

void TfNFCupom::IncluirItem()
{
    // Stores the panel as a new item or over an existing one. The product is read again, the taxes
    // are worked out before the transaction opens, then header, item and DIFAL row are written
    // together. Afterwards either the grids and totals are reloaded or the datasets are taken back
    // to where they were and the step aborts.
    const QString codigo = edtCodBarra->text().trimmed();
    if (codigo.isEmpty()) return;
    if (!VerificarCamposObrigatorios()) Abort();
    // The code is looked up once more through a separate query dataset, so the product query
    // dataset with the cost and the quantity discount keeps its row.
    if (!DMClient->LocalizaProdutoEmpresa_SDS(
            SqlFragment(QStringLiteral(" and PE.ID_EMPRESA = ? and P.CODBAR = ?"), {empresaAtual(), codigo}))) {
        ShowMessage(kNaoEncontrado);
        sInserirAlterarItem = QStringLiteral("I");
        edtCodBarra->setEnabled(true);
        edtCodBarra->setFocus();
        return;
    }
    TClientDataSet& sds = *DMClient->sdsConsProduto;
    lblDescricaoProduto->setText(QStringLiteral("Fornecedor: ") + txt(sds, "NOMEFANTASIA").trimmed() + QStringLiteral("  Estoque: ")
                                 + textoEstoque(val(sds, "ESTOQUE")));
    if (val(sds, "PRVENDA") <= Money()) {
        ShowMessage(QStringLiteral("Atenção...\rO Preço de Venda deve ser maior que zero, verifique no cadastro de produtos."));
        edtCodBarra->clear();
        defineEdit(editItemQuantidade, Money(1), 4);
        edtCodBarra->setFocus();
        Abort();
    }
    const int idProduto = intCampo(sds, "ID");
    const bool alterando = sInserirAlterarItem == QLatin1String("A");
    const int cupomId = idCupom();
    // A change keeps the number of the item picked in the grid; a new item takes the highest
    // number plus one, so with items up to 4 it becomes 5.
    const int numero = alterando ? iIDItemAlterado : DMClient->SelecionaCupomItemMax(cupomId) + 1;
    // Only a new item with number 1 is the first. It is the one that also stores the receipt's
    // header, and the one whose failure needs the header put back.
    const bool primeiro = !alterando && numero == 1;
    if (ConfigGerais::Texto(QStringLiteral("INCLUIR_NF_JA_COM_NUMERO")).trimmed() == QLatin1String("S")) ac_cancelar->setEnabled(false);

    // The panel's values and the fields they give.
    TConfiguracao_NFe_NFCe* cfg = TConfiguracao_NFe_NFCe::GetInstance();
    const bool soCredito = cfopSoCredito();
    // A price complement, both fields being 2, stores price, cost, quantity and total as zero. The
    // tax amounts are still worked out from the total in the panel.
    const bool complementoPreco = txt(cupomAtual(), "FINALIDADE").trimmed() == QLatin1String("2")
                                  && txt(cupomAtual(), "TIPO_COMPLEMENTO").trimmed() == QLatin1String("2");
    const Money q = valorEdit(editItemQuantidade), p = valorEdit(editItemValorItem);
    const Money t = valorEdit(editItemValorTotal);
    const Money aliquota = valorEdit(editItemAliqICMS), reducao = valorEdit(edtRedBaseCalcICMS);
    // Quantity times price without discount or surcharge. It is the divisor for the stored
    // percentages further down.
    const Money bruto = q.mul(p);
    const Money base = calc::BaseICMS(t, aliquota, reducao);
    calc::TEntradaTributos e;
    e.regime = cfg->Emit_TipoRegime;
    e.clienteEstrangeiro = bClienteEstrangeiro;
    e.cfopSoCredito = soCredito;
    e.incidePisCofins = cfopMarcado("INCIDE_PIS_CONFIS");
    e.total = t;
    e.base = base;
    e.aliquotaICMS = aliquota;
    e.cstPainel = editItemCST->text().trimmed();
    e.valorIPIPainel = valorEdit(editItemValorIPI);
    e.taxaICMSSTPainel = valorEdit(editItemAliqICMS_ST);
    e.emitPIS = Money::fromDouble(cfg->Emit_PIS);
    e.emitCOFINS = Money::fromDouble(cfg->Emit_COFINS);
    const calc::TTributosItem trib = calc::Tributos(e);

    // The receipt header (first item), the item and its DIFAL row: all or nothing.
    TClientDataSet& c = cupomAtual();
    TClientDataSet& it = itensCupom();
    TClientDataSet& difal = *DMClient2->cdsCupomItem_Difal;
    // Posting and applying the header clears its pending changes from the dataset. If the
    // transaction then fails, the database has nothing of them, so the log saved here is what lets
    // the receipt be stored later.
    const TClientDataSet::ChangeLogState logCupom = c.SaveChangeLog();
    const bool cupomInserindo = c.State() == TDataSetState::dsInsert;
    bool gravou = false, cupomAlterado = false;
    try {
        TTransacao tr(DMServer);
        // The item refers to the receipt, so the header has to be in the database first.
        // ApplyUpdates gives the number of rows refused; any at all ends the save. The header goes
        // straight back to editing because the user is still working on the receipt.
        if (primeiro && dsEditando(c)) {
            c.Post();
            if (c.ApplyUpdates(0) > 0) throw EAbort();
            c.Edit();
        }
        // An item goes only into a receipt still open in the database, not as this form read it.
        if (!NFCupomRotinas::TomaCupomAberto(DMServer->Conexao(), cupomId)) {
            cupomAlterado = true;
            // The flag is set before the throw so that the message can be shown below, outside the
            // transaction, and tells this case from an abort that was already explained.
            throw EAbort();
        }
        if (alterando) {
            if (!DMClient->SelecionaCupomItemID(numero, cupomId)) throw EAbort();
            it.Edit();
        } else {
            // Item numbers start at 1, so -1 is asked for to open the dataset without an existing
            // item, ready for the new row.
            DMClient->SelecionaCupomItemID(-1, cupomId);
            it.Append();
            // The keys and the product are written only for a new item; a change leaves them as
            // stored.
            poe(it, "ID", numero);
            poe(it, "ID_EMPRESA", empresaAtual());
            poe(it, "IDCUPOM", cupomId);
            poe(it, "ID_PRODUTO", idProduto);
        }
        const bool zeraPreco = soCredito || complementoPreco;
        defineValor(it, "PRECO", zeraPreco ? Money() : p);
        defineValor(it, "PRECOCUSTO", zeraPreco ? Money() : val(produtoAtual(), "PRCUSTO"));
        defineValor(it, "QUANTIDADE", complementoPreco ? Money() : q);
        // The line's discount and surcharge as its total gives them (a typed total as typed).
        const calc::TLinhaItem linha = linhaDoPainel();
        // Turns an amount of the whole line into a percentage of the gross value: 15 on 200 gives
        // 15 x 100 / 200 = 7.50. A gross value of zero gives zero instead of a division by zero.
        auto taxa = [&](Money daLinha) {
            return bruto.isZero() ? Money() : daLinha.mul(Money(100)).div(bruto).roundedHalfUp(2);
        };
        defineValor(it, "TAXADESCONTO", taxa(linha.desconto));
        // Stored for the whole line, while the panel shows it per unit. AlterarItem1Click divides
        // it by the quantity again, so the two places have to change together.
        defineValor(it, "VALORDESCONTO", linha.desconto.roundedHalfUp(2));
        defineValor(it, "TAXAACRESCIMO", taxa(linha.acrescimo));
        defineValor(it, "VALORACRESCIMO", linha.acrescimo.roundedHalfUp(2));
        defineValor(it, "VALORTOTAL", complementoPreco ? Money() : t.roundedHalfUp(2));
        defineValor(it, "ICMS", aliquota);
        defineValor(it, "IPI", valorEdit(editItemAliqIPI));
        defineValor(it, "ISS", Money());
        // The company's general rates go in first; when the tax calculation gives a result, its
        // own rates replace them below.
        defineValor(it, "PIS", e.emitPIS);
        defineValor(it, "COFINS", e.emitCOFINS);
        defineValor(it, "BASE_ICMS", soCredito ? Money() : base);
        poe(it, "NCM", editItemNCM->text().trimmed());
        defineValor(it, "RED_BASE_CALC_ICMS", reducao);
        poe(it, "QTDE_EXPEDIDO", 0);
        poe(it, "NUM_ORCAMENTO", txt(c, "NUM_ORCAMENTO").trimmed().toInt());
        poe(it, "ID_CFOP", editCFOP->text().trimmed());
        // Without a defined result none of these fields is written: a new item leaves them unset
        // and a changed one keeps what it had.
        if (trib.definido) {
            poe(it, "CST", trib.cst);
            defineValor(it, "VALOR_ICMS", trib.valorICMS);
            defineValor(it, "VALOR_IPI", trib.valorIPI);
            defineValor(it, "TAXA_ICMS_ST", trib.taxaICMSST);
            defineValor(it, "BASE_ICMS_ST", trib.baseICMSST);
            defineValor(it, "MVA_IVA", e.mvaST);
            defineValor(it, "VALOR_ICMS_ST", trib.valorICMSST);
            defineValor(it, "VALOR_PIS", trib.valorPIS);
            defineValor(it, "VALOR_COFINS", trib.valorCOFINS);
            defineValor(it, "PIS", trib.pis);
            defineValor(it, "COFINS", trib.cofins);
            defineValor(it, "VALOR_ISS", trib.valorISS);
            // As on an invoice's item: a situation without ICMS of its own keeps no ICMS base or
            // rate, one without ICMS-ST no ST margin, which the receipt's NF-e would not declare.
            if (trib.semIcmsProprio) {
                // These two must come after the general assignments above, since they overwrite
                // the rate and the base already written there. The same holds for the margin in
                // the next test.
                defineValor(it, "ICMS", Money());
                defineValor(it, "BASE_ICMS", Money());
            }
            if (trib.semSubstituicao) defineValor(it, "MVA_IVA", Money());
        }
        it.Post();
        if (it.ApplyUpdates(0) > 0) throw EAbort();
        // Pieces that came from the salesperson's consignment follow the item's new quantity.
        if (alterando)
            ConsignadoVenda::ReacertaItemCupom(DMServer->Conexao(), empresaAtual(), cupomId, numero, intCampo(it, "ID_PRODUTO"),
                                               complementoPreco ? Money() : q);
        // The DIFAL row gets the same ICMS base as the item and is written inside the same
        // transaction, so a failure there undoes the item too.
        if (bDifalNaoContribuinte) {
            // A rewritten item keeps one DIFAL row: the old one goes first.
            if (alterando && !DMClient2->ExcluirCupomItemDifal(cupomId, numero, empresaAtual())) throw EAbort();
            InserirDifal(numero, idProduto, base);
        }
        tr.Commit();
        // Set only after the commit has succeeded. Any exception before this point leaves it false
        // and leads to the clean-up below.
        gravou = true;
    } catch (const EAbort&) {
    } catch (const ConsignadoVenda::ERecusa& ex) {
        BringApplicationToFront();
        ShowMessage(ex.message());
    } catch (const EKorva& ex) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Ocorreu um erro ao gravar registro") + '\n' + QStringLiteral("Erro: ") + ErroBanco::ParaUsuario(ex));
    }
    if (cupomAlterado) {
        BringApplicationToFront();
        ShowMessage(NFCupomRotinas::TextoCupomAlterado());
    }
    if (!gravou) {
        // Nothing was stored: the receipt keeps its pending header, the item datasets drop theirs.
        if (it.State() != TDataSetState::dsBrowse && it.Active()) it.Cancel();
        // Cancel drops a row still being edited; CancelUpdates drops one already posted but not
        // accepted by the database. Without the second, the refused row would be sent again at the
        // next ApplyUpdates.
        if (it.Active()) it.CancelUpdates();
        if (difal.Active()) {
            if (difal.State() != TDataSetState::dsBrowse) difal.Cancel();
            difal.CancelUpdates();
        }
        // Only the first item touched the header. An open edit is ended, the saved log is put back
        // so that the header is pending once more, and the receipt returns to editing so that the
        // user can correct and save again.
        if (primeiro) {
            if (c.State() != TDataSetState::dsBrowse) c.Cancel();
            c.RestoreChangeLog(logCupom);
            if (cupomInserindo) c.Edit();
            else if (!dsEditando(c)) c.Edit();
        }
        Abort();
    }
    // Both item datasets are read again, the one for editing and the one behind the grid.
    // Subtotals and totals come after that because they need the new rows, and the grid is placed
    // on the saved item at the end.
    DMClient->SelecionaCupomItemID_Cupom(cupomId);
    DMClient->SelecionaCupomItem(cupomId, DMClient->UsarDescr_Longa_Cupom);
    SubTotalizaCupomAtual();
    AtualizarTotaisCupom();
    limpaPainelItem();
    sInserirAlterarItem = QStringLiteral("I");
    // AlterarItem1Click closes the code box for the time of a change; here it opens again for the
    // next code.
    edtCodBarra->setEnabled(true);
    itensGrade().Locate(QStringLiteral("ID"), numero);
    edtCodBarra->setFocus();
}

// Writes one DIFAL row for the item, with nValor as the tax base. It needs the caller's
// transaction: an error is shown here and then turned into an abort, which IncluirItem catches
// without a second message and undoes the whole item.
void TfNFCupom::InserirDifal(int nIdCupomItem, int nIdProduto, Money nValor)
{
    TClientDataSet& d = *DMClient2->cdsCupomItem_Difal;
    try {
        DMClient2->SelecionaCupomItemDifal(idCupom(), empresaAtual());
        if (!d.Active()) throw EDatabaseError(QStringLiteral("Linhas do Difal não abertas."));
        d.Append();
        poe(d, "IDCUPOMITEM", nIdCupomItem);
        poe(d, "IDCUPOM", idCupom());
        poe(d, "ID_EMPRESA", empresaAtual());
        poe(d, "ID_PRODUTO", nIdProduto);
        int idNcm = 0;
        // This lookup reloads the shared product query dataset. It runs after the item's cost was
        // taken from there, and whatever cannot be found leaves the id at zero.
        if (DMClient->LocalizaProdutoEmpresa(
                SqlFragment(QStringLiteral(" and PE.ID_EMPRESA = ? and P.ID = ?"), {empresaAtual(), nIdProduto})))
            idNcm = intCampo(produtoAtual(), "ID_NCM_SH");
        QString ufCliente;
        if (DMClient->LocalizaCliente(
                SqlFragment(QStringLiteral(" and C.ID = ? and C.ID_EMPRESA = ?"), {intCampo(cupomAtual(), "ID_CLIENTE"), empresaAtual()})))
            ufCliente = txt(*DMClient->cdsConsCliente, "UF").trimmed();
        // The client's state is translated into its id; zero stands for a state that is not found,
        // and the rate lookups below are then made with it.
        const int destino = DMClient2->SelecionaUF(ufCliente) ? intCampo(*DMClient2->cdsUF, "ID") : 0;
        if (DMClient2->LocalizaDifalFCPNCM(idNcm, destino)) {
            const Money fcp = val(*DMClient2->cdsTrib_Difal_FCP, "ALIQUOTA_FCP");
            defineValor(d, "ALIQUOTA_FCP", fcp);
            // The fund's amount is its rate on the base: 2 percent of 1000 gives 20. Without a
            // rule for this NCM and state both fields are written as zero rather than left empty.
            defineValor(d, "VALOR_FCP", fcp.mul(nValor).div(Money(100)));
        } else {
            defineValor(d, "ALIQUOTA_FCP", Money());
            defineValor(d, "VALOR_FCP", Money());
        }
        QString ufEmpresa;
        if (DMClient->SelecionaEmpresa(empresaAtual())) ufEmpresa = txt(*DMClient->cdsEmpresa, "UF").trimmed();
        const int origem = DMClient2->SelecionaUF(ufEmpresa) ? intCampo(*DMClient2->cdsUF, "ID") : 0;
        // Both rates start at zero, so when no rule joins the two states the amounts below are
        // worked out from zeros and the two rate fields stay unwritten.
        Money interna, interestadual;
        if (DMClient2->LocalizaDifalUFOrigem_Destino(origem, destino)) {
            interna = val(*DMClient2->cdsTRIB_DIFAL_ORI_DES, "ALIQUOTA_INTERNA");
            interestadual = val(*DMClient2->cdsTRIB_DIFAL_ORI_DES, "ALIQUOTA_INTERESTADUAL");
            defineValor(d, "ALIQUOTA_ICMS_DEST", interna);
            defineValor(d, "ALIQUOTA_ICMS_INTER", interestadual);
        }
        // The share of the destination state depends on the year of the receipt's date, not on
        // today, so an item added later to an older receipt still follows that receipt's year.
        // When there is no share for the year, its field is left out and the calculation uses
        // zero.
        const std::optional<Money> parte = calc::ParticipacaoDestino(cupomAtual().FieldByName(QStringLiteral("DATA")).AsDate().year());
        if (parte) defineValor(d, "ALIQUOTA_ICMS_PART", *parte);
        defineValor(d, "ICMS_BC", nValor);
        const calc::TValoresDifal v = calc::ValoresDifal(nValor, interna, interestadual, parte.value_or(Money()));
        defineValor(d, "VALOR_ICMS_DEST", v.valorDestino);
        defineValor(d, "VALOR_ICMS_REMET", v.valorRemetente);
        d.Post();
        if (d.ApplyUpdates(0) > 0) throw EDatabaseError(QStringLiteral("o banco de dados recusou a linha do Difal."));
    } catch (const EKorva& e) {
        ShowMessage(QStringLiteral("Ocorreu um erro ao inserir o Difal do produto. Erro: ") + ErroBanco::ParaUsuario(e));
        Abort();
    }
}

// ====================================================================== corrections

void TfNFCupom::AlterarItem1Click()
{
    // Loads a stored item back into the panel for changing. Nothing is written here: the mode A
    // and the item number tell IncluirItem to overwrite that item instead of adding one.
    if (!pnlDados->isEnabled()) {
        ShowMessage(QStringLiteral("Atenção...\rÉ necessário que a Nota esteja em mode de Edição."));
        Abort();
    }
    TClientDataSet& rel = itensGrade();
    if (!comLinha(rel)) return;
    // The code box is closed during the change, so the item keeps its product. Only the not-found
    // exit below opens it again in this method; after a successful save IncluirItem does.
    edtCodBarra->setEnabled(false);
    edtCodBarra->setText(txt(rel, "CODBAR").trimmed());
    if (!DMClient->LocalizaProdutoEmpresa(
            SqlFragment(QStringLiteral(" and PE.ID_EMPRESA = ? and P.CODBAR = ?"), {empresaAtual(), edtCodBarra->text()}))) {
        edtCodBarra->setEnabled(true);
        ShowMessage(kNaoEncontrado);
        edtCodBarra->setFocus();
        return;
    }
    if (txt(produtoAtual(), "SERVICO").trimmed() == QLatin1String("S")) {
        ShowMessage(kServico);
        Abort();
    }
    // Fills the panel from the product's present data, including price and taxes. The stored
    // quantity, price, discount and surcharge are written over it afterwards, so this call has to
    // come first; the tax boxes keep the product's current values.
    PreencherDadosItem();
    VerificarStatusEstoque();
    iIDItemAlterado = intCampo(rel, "ID");
    const Money q = val(rel, "QUANTIDADE");
    editItemQuantidade->setText(FormatCurr(QStringLiteral("0.####"), q));
    editItemValorItem->setText(FormatCurr(QStringLiteral("0.####"), val(rel, "PRECO")));
    // Brings a stored line amount back to the panel's unit value: 15 over 4 pieces gives 3.75. A
    // quantity of zero gives zero instead of a division by zero.
    auto porUnidade = [&](const char* campo) { return q.isZero() ? Money() : val(rel, campo).div(q); };
    editValorDesconto->setText(FormatCurr(QStringLiteral("0.####"), porUnidade("VALORDESCONTO")));
    editValorAcrescimo->setText(FormatCurr(QStringLiteral("0.####"), porUnidade("VALORACRESCIMO")));
    // A total the per-unit values shown do not give back (one typed over a quantity that does
    // not divide it) stays the stored one.
    totalDigitado_.reset();
    {
        // The values are read back from the boxes because the display holds only four decimals. A
        // discount of 1 on 300 pieces shows as 0.0033, and 300 times that is 0.99, a cent short;
        // the total then differs from the stored one and the stored one is remembered.
        const Money p = valorEdit(editItemValorItem), d = valorEdit(editValorDesconto), a = valorEdit(editValorAcrescimo);
        const Money guardado = val(rel, "VALORTOTAL");
        if (!q.isZero() && calc::TotalItem(q, p, d, a).roundedHalfUp(2) != guardado.roundedHalfUp(2))
            totalDigitado_ = calc::TTotalDigitado{q, p, d, a, guardado};
    }
    mostraTotalItem();
    // Set last, so that an exit further up leaves the panel in insert mode.
    sInserirAlterarItem = QStringLiteral("A");
    editItemQuantidade->setFocus();
}

void TfNFCupom::GridItensKeyDown(int key)
{
    // Deletes the selected item after a question whose default is No. The item number is read
    // before the transaction, since the grid's dataset is reloaded at the end and its cursor then
    // stands elsewhere.
    if (key != Qt::Key_Delete) return;
    if (!pnlDados->isEnabled()) Abort();
    if (txt(cupomAtual(), "VALIDADO").trimmed() == QLatin1String("S")) {
        ShowMessage(kFechado);
        Abort();
    }
    TClientDataSet& rel = itensGrade();
    if (!comLinha(rel)) return;
    if (MessageDlg(QStringLiteral("Deseja realmente excluir o Item ?"), MsgType::Confirmation, mbYesNo, mbNo) != ModalResult::Yes)
        return;
    const int item = intCampo(rel, "ID");
    const int cupomId = DBEditIDCupom->text().toInt();
    // The consigned pieces go back, the links and the item go, the rest is renumbered: at once.
    bool ok = false, cupomAlterado = false;
    try {
        TTransacao t(DMServer);
        // Only from a receipt still open in the database, not as this form read it.
        cupomAlterado = !NFCupomRotinas::TomaCupomAberto(DMServer->Conexao(), cupomId);
        // The steps are joined so that the first failure stops the rest. The consigned pieces go
        // back before the item is deleted, because the item is what they are linked to. Only when
        // all have succeeded is the transaction committed.
        ok = !cupomAlterado && DMClient->DesfazerConsignadoItemCupom(cupomId, item)
             && DMClient->ExcluirRegCupomItem(item, cupomId, IDUsuario);
        if (ok) t.Commit();
        else t.Rollback();
    } catch (const EKorva& e) {
        ok = false;
        TDMClientBase::MostraErroSQL(QStringLiteral("Script"), e.message());
    }
    // Shown once the transaction is over, so it does not stay open while the user reads the
    // message.
    if (cupomAlterado) ShowMessage(NFCupomRotinas::TextoCupomAlterado());
    DMClient->cdsVendedorConsig_Item_Cupom->Close();
    // The grid is read again after a failure too, so it shows what the database really holds.
    // Totals and the description are touched only when the item is gone.
    DMClient->SelecionaCupomItem(cupomId, DMClient->UsarDescr_Longa_Cupom);
    if (!ok) return;
    SubTotalizaCupomAtual();
    AtualizarTotaisCupom();
    lblDescricaoProduto->clear();
}

// Situations A, C and N close the items to adjustments and show the message; any other value, an
// empty one included, lets them through.
bool TfNFCupom::ajusteAutorizado()
{
    const QString s = txt(cupomAtual(), "NFE_SITUACAO").trimmed();
    if (s == QLatin1String("A") || s == QLatin1String("C") || s == QLatin1String("N")) {
        ShowMessage(kEnviadoSefaz);
        return false;
    }
    return true;
}

// The frame shared by the CFOP, CST and NCM adjustments: check, question, one transaction over the
// items and the reload. The function passed in handles a single item, already positioned, and
// gives false to stop and undo everything. It must not move the item dataset's cursor, since the
// loop here advances it.
void TfNFCupom::AjustarItens(const QString& pergunta, const QString& feito,
                             const std::function<bool(TClientDataSet& item, int cupomId)>& ajusta)
{
    if (!comLinha(cupomAtual()) || !ajusteAutorizado()) return;
    if (MessageDlg(pergunta, MsgType::Confirmation, mbYesNo, mbNo) != ModalResult::Yes) return;
    const int cupomId = idCupom();
    // The item dataset may hold just the one item last saved, so all items of the receipt are
    // loaded before the walk.
    DMClient->SelecionaCupomItemID_Cupom(cupomId);
    TClientDataSet& it = itensCupom();
    // Every item or none: the first that cannot be written (its message shown) undoes the rest.
    bool ajustou = true;
    it.DisableControls();
    try {
        TTransacao t(DMServer);
        for (it.First(); ajustou && !it.Eof(); it.Next()) ajustou = ajusta(it, cupomId);
        if (ajustou) t.Commit();
        else t.Rollback();
    } catch (const EKorva& e) {
        ajustou = false;
        TDMClientBase::MostraErroSQL(QStringLiteral("Ajustar Itens"), e.message());
    }
    it.EnableControls();
    // The grid is reloaded whatever the outcome; the success text appears only when all items went
    // through.
    DMClient->SelecionaCupomItem(cupomId, DMClient->UsarDescr_Longa_Cupom);
    if (ajustou) ShowMessage(feito);
}

void TfNFCupom::AjustarCFOPdoitens1Click()
{
    // Read once before the walk, so all items receive the same CFOP, the one in the receipt's
    // header at this moment.
    const QString cfop = txt(cupomAtual(), "ID_CFOP").trimmed();
    AjustarItens(QStringLiteral("Deseja ajustar todos os CFOP deste Cupom ?"), QStringLiteral("CFOP reajustados com sucesso!"),
                 [&](TClientDataSet& it, int cupomId) {
                     return DMClient->ReajustarCFOPCupomProduto(intCampo(it, "ID"), empresaAtual(), cupomId,
                                                                intCampo(it, "ID_PRODUTO"), cfop);
                 });
}

void TfNFCupom::AjustarCSTdosItens1Click()
{
    AjustarItens(QStringLiteral("Deseja ajustar todos os CST destes itens ?"), QStringLiteral("CST reajustados com sucesso!"),
                 [&](TClientDataSet& it, int cupomId) {
                     const int prod = intCampo(it, "ID_PRODUTO");
                     // Giving true for a product that is not found keeps the item as it is and
                     // lets the walk go on; false would undo the items already adjusted.
                     if (!DMClient->SelecionaProdutos_SDS(prod)) return true;  // nothing to take it from
                     return DMClient->ReajustarCSTCupomProduto(intCampo(it, "ID"), empresaAtual(), cupomId, prod,
                                                               txt(*DMClient->sdsProdutoResumo, "CST").trimmed());
                 });
}

void TfNFCupom::AjustarNCMdosItens1Click()
{
    AjustarItens(QStringLiteral("Deseja ajustar todos os NCM deste Cupom ?"), QStringLiteral("NCM reajustados com sucesso!"),
                 [&](TClientDataSet& it, int cupomId) {
                     const int prod = intCampo(it, "ID_PRODUTO");
                     if (!DMClient->SelecionaProdutos_SDS(prod)) return true;  // nothing to take it from
                     QString ncm = txt(*DMClient->sdsProdutoResumo, "NCM_SH").trimmed();
                     // Stored without dots, in the same form that the panel uses for a new item.
                     ncm.remove(QLatin1Char('.'));
                     return DMClient->ReajustarNCMCupomProduto(intCampo(it, "ID"), empresaAtual(), cupomId, prod, ncm);
                 });
}

void TfNFCupom::AjustarIDdosItens1Click()
{
    // The receipt is taken from the rows in the grid when there are any, and otherwise from the
    // receipt dataset.
    const int cupomId = comLinha(itensGrade()) ? intCampo(itensGrade(), "IDCUPOM") : idCupom();
    DMClient->AjustarIDdoItem(cupomId);
}

bool TfNFCupom::MarcarCupomReaberto()
{
    TClientDataSet& c = cupomAtual();
    // A receipt already marked N gives false, so true tells the caller that this call changed the
    // mark and the database took it. A refused update and an exception give false as well, without
    // a message.
    if (txt(c, "VALIDADO").trimmed() == QLatin1String("N")) return false;
    try {
        if (!dsEditando(c)) c.Edit();
        poe(c, "VALIDADO", QStringLiteral("N"));
        poe(c, "EXPEDICAO", QStringLiteral("S"));
        poe(c, "DT_INICIO_EXP", Clock::Today());
        poe(c, "HR_FIM_EXP", Clock::Now().time());
        c.Post();
        return c.ApplyUpdates(0) == 0;
    } catch (const EKorva&) {
        return false;
    }
}

// ====================================================================== referenced receipts

void TfNFCupom::BitBtn1Click()
{
    // Adds a reference from the shown receipt to one picked in the search window. The search
    // leaves its choice as the current row of the shared list, so both the confirmation and a row
    // are needed before it is read.
    const int atual = DBEditIDCupom->text().toInt();
    TfConsCupomFiscal consulta(this);
    Dialogs().ShowModal(&consulta);
    TClientDataSet& rel = *DMClient->cdsCupomRel;
    if (!consulta.Confirmou || !comLinha(rel)) return;
    const int ref = intCampo(rel, "IDCUPOM");
    // The company comes from the chosen receipt and becomes part of the key by which the duplicate
    // is looked up.
    const int empresaRef = intCampo(rel, "ID_EMPRESA");
    if (ref == atual) {
        ShowMessage(QStringLiteral("Atenção...\rO cupom não pode referenciar a si mesmo."));
        return;
    }
    // An existing link ends the step. The list is then read again so that the link the message
    // speaks of can be seen in the grid.
    if (DMClient2->SelecionaCupomFiscaisRef(atual, ref, empresaRef)) {
        ShowMessage(QStringLiteral("Atenção...\rEste cupom já está referenciado."));
        DMClient2->SelecionaCupomFiscaisRefPorID(atual, empresaAtual());
        return;
    }
    TClientDataSet& r = *DMClient2->cdsCupomFiscal_Referenciado;
    // The same query is asked for -1 in all three keys, which opens the dataset without an
    // existing link and ready for Append.
    DMClient2->SelecionaCupomFiscaisRef(-1, -1, -1);
    r.Append();
    poe(r, "ID_CUPOM", atual);
    poe(r, "ID_CUPOM_REF", ref);
    poe(r, "ID_EMPRESA", empresaRef);
    r.Post();
    // A refused row is dropped from the pending changes so that it is not sent again later; the
    // list read afterwards shows what was really stored.
    if (r.ApplyUpdates(0) > 0) r.CancelUpdates();
    DMClient2->SelecionaCupomFiscaisRefPorID(atual, empresaAtual());
}

void TfNFCupom::BitBtn2Click()
{
    TClientDataSet& lista = *DMClient2->cdsConsCupomFiscal_Ref;
    if (!comLinha(lista)) {
        ShowMessage(QStringLiteral("Nenhum registro a ser excluído!"));
        return;
    }
    if (MessageDlg(QStringLiteral("Deseja realmente excluir este registro ?"), MsgType::Confirmation, mbYesNo, mbNo)
        != ModalResult::Yes)
        return;
    // The keys are copied from the list's current row before anything is reloaded. The receipt
    // number from the form is kept apart, because it decides which list to show at the end.
    const int atual = intCampo(lista, "ID_CUPOM");
    const int ref = intCampo(lista, "ID_CUPOM_REF");
    const int cupomMostrado = DBEditIDCupom->text().toInt();
    try {
        // The list is only a view: the link itself is loaded into another dataset by its full key
        // and deleted there. Not finding it counts as an error, since Delete needs that row as the
        // current one.
        if (!DMClient2->SelecionaCupomFiscaisRef(atual, ref, empresaAtual())) throw EDatabaseError(QStringLiteral("registro não encontrado."));
        TClientDataSet& r = *DMClient2->cdsCupomFiscal_Referenciado;
        r.Delete();
        if (r.ApplyUpdates(0) > 0) {
            // Takes back the pending deletion before the error is raised, so the dataset does not
            // try it again at its next update. The catch below then shows the message and reloads
            // the list.
            r.CancelUpdates();
            throw EDatabaseError(QStringLiteral("o banco de dados recusou a exclusão."));
        }
    } catch (const EKorva& e) {
        ShowMessage(QStringLiteral("Ocorreu um erro ao excluir o registro! Erro: ") + ErroBanco::ParaUsuario(e));
        DMClient2->SelecionaCupomFiscaisRefPorID(cupomMostrado, empresaAtual());
        return;
    }
    DMClient2->SelecionaCupomFiscaisRefPorID(cupomMostrado, empresaAtual());
    ShowMessage(QStringLiteral("Cupom fiscal excluido com sucesso!"));
}

// ====================================================================== consigned items (F9)

void TfNFCupom::ImportarConsignado()
{
    // Works only while the receipt is being entered or edited. UpdateRecordOf comes before the
    // salesperson is read, so that a value just typed on the form is already in the record when
    // the offer is loaded for it.
    TClientDataSet& c = cupomAtual();
    if (!dsEditando(c)) return;
    UpdateRecordOf(this, &c);
    const int vendedor = intCampo(c, "ID_VENDEDOR");
    {
        // The inner block closes the wait window before the message or the dialog that may follow.
        EsperaItem espera(QStringLiteral("Verificando Consignado Vendedor..."), this);
        TfConsignadoVendedorImportar::CarregaOferta(vendedor);
    }
    TClientDataSet& oferta = *RelClient().cdsVendedorConsigRel;
    if (!oferta.Active() || oferta.IsEmpty()) {
        ShowMessage(QStringLiteral("Atenção...\rNenhum registro a ser visualizado para este Vendedor com o Status de Consignado."));
        return;
    }
    if (!VerificarCamposObrigatorios()) return;
    const int cupomId = idCupom();
    // The receipt is stored before its first item.
    if (DMClient->SelecionaCupomItemMax(cupomId) <= 0 && dsEditando(c)) {
        // The dialog adds items to a receipt that must already exist in the database. If the
        // header is refused the receipt goes back to editing and the import ends; if it is taken,
        // editing resumes as well, since the user has not finished with it.
        c.Post();
        if (c.ApplyUpdates(0) > 0) {
            c.Edit();
            return;
        }
        c.Edit();
    }
    {
        TfConsignadoVendedorImportar dialogo(this);
        dialogo.NumeroItem = cupomId;
        dialogo.NomeCampoNumero = QStringLiteral("IDCUPOM");
        dialogo.NomeCampoPCusto = QStringLiteral("PRECOCUSTO");
        dialogo.NomeCampoQtd = QStringLiteral("QUANTIDADE");
        dialogo.iID_Cupom = cupomId;
        dialogo.iID_Vendedor = vendedor;
        dialogo.sID_CFOP = txt(c, "ID_CFOP").trimmed();
        const Money desconto = percentualForma("DESCONTO");
        const Money acrescimo = percentualForma("ACRESCIMO");
        // One box carries either percentage. The surcharge is written second and so replaces a
        // discount, and vAcrescimo is set along with it, which the discount does not do.
        if (desconto > Money()) dialogo.edtDescAcresc->setText(desconto.toPlainString());
        if (acrescimo > Money()) {
            dialogo.edtDescAcresc->setText(acrescimo.toPlainString());
            dialogo.vAcrescimo = acrescimo;
        }
        Dialogs().ShowModal(&dialogo);
    }
    TClientDataSet& it = itensCupom();
    // The item dataset is closed and read again because its rows date from before the dialog. The
    // order that follows is the one used after saving an item: both item datasets, subtotals,
    // totals, an empty panel and the focus on the code box. It runs also when the dialog was left
    // without importing.
    it.Close();
    DMClient->SelecionaCupomItemID_Cupom(cupomId);
    DMClient->SelecionaCupomItem(cupomId, DMClient->UsarDescr_Longa_Cupom);
    SubTotalizaCupomAtual();
    AtualizarTotaisCupom();
    limpaPainelItem();
    edtCodBarra->setFocus();
}
