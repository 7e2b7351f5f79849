/*
 * Turns goods from a salesperson's closed consignment into items of a sales receipt, one product
 * at a time. A bar code fills the entry boxes from the shared product dataset and narrows the
 * offer dataset to that product, so the balance summed from it becomes the ceiling for the
 * quantity. Leaving a box recomputes the line; saving runs its own checks, hands the item to
 * ConsignadoVenda::Importa and then reloads the offer and the totals. The opener must set
 * iID_Cupom, iID_Vendedor and sID_CFOP and load the offer with CarregaOferta before showing the
 * dialog, since FormShow does neither.
 */
#include "sales/consignment/uConsignadoVendedorImportar.h"
#include "data/fiscal/uConfiguracao_NFe_NFCe.h"
#include "data/OndeSeDefine.h"

#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

#include "data/ConfiguracoesGerais.h"
#include "data/SqlFragment.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "platform/ClientDataSet.h"
#include "platform/DialogService.h"
#include "platform/Formats.h"
#include "data/reports/uDMRelClient.h"
#include "sales/consignment/ConsignadoVenda.h"
#include "sales/stock/LeitorCodigoBarra.h"
#include "sales/taxes/NFCupomItemCalculo.h"
#include "formparts/UDescontoAcrescimo.h"

namespace ce = controles_estoque;

namespace {

const QString kDuplicado = QStringLiteral(
    "Atenção...\rO código de barra já incluso no Cupom, no momento o sistema não aceita duplicidade de produto Cupom vs Consignado.");
const QString kMaiorQueConsignado = QStringLiteral("Atenção...\rA quantidade digitada é maior que o Consignado.");
const QString kCustoZero = QStringLiteral("Atenção...\rNão é permitido a venda com o Preço de Custo Zero ( 0 ).");
const QString kCompraZero = QStringLiteral("Atenção...\rNão é permitido a venda com o Preço de Compra Zero ( 0 ).");

// The offer belongs to the report module and outlives this dialog, so a filter set here stays on
// it until it is removed; done() does that.
TClientDataSet& Oferta() { return *RelClient().cdsVendedorConsigRel; }
// Shared lookup dataset that localizaProduto and the product picker refill. Values needed later
// are copied into members or boxes because its current row can change between two user actions.
TClientDataSet& Produto() { return *DMClient->cdsConsProduto; }

QLineEdit* Caixa(QWidget* pai, const char* nome, bool leitura = false)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setAlignment(Qt::AlignRight);
    e->setReadOnly(leitura);
    return e;
}

}  // namespace

TfConsignadoVendedorImportar::TfConsignadoVendedorImportar(QWidget* owner)
    : TfFormBaseItem(DMClient->cdsCupomItem, QStringLiteral("ID_PRODUTO"), QStringLiteral("QUANTIDADE"), QStringLiteral("PRECO"), owner)
{
    setObjectName(QStringLiteral("fConsignadoVendedorImportar"));
    setWindowTitle(QStringLiteral("Importar dados do consignado"));
    // Of the base form only "Sair" stays: the save is "Gravar Item", the rates come from the
    // payment form.
    ac_salvar->setVisible(false);
    ac_cancelar->setVisible(false);
    ac_descacresc->setVisible(false);
    ac_descacresc->setEnabled(false);
    // Must run before the new group boxes are created below: it hides the group boxes that are
    // direct children at this moment, and later it would hide the bar code entry and the remaining
    // balances too.
    for (QObject* o : children())
        if (auto* g = qobject_cast<QGroupBox*>(o)) g->hide();
    labelDescricaoProduto->hide();
    edtDescAcresc->setParent(this);  // the rate box keeps its text, hidden
    edtDescAcresc->hide();

    // Relies on the base form having a QVBoxLayout as its top layout; the new sections are
    // appended beneath what the base put there.
    auto* raiz = qobject_cast<QVBoxLayout*>(layout());
    lblTotalSaldoConsignado = new QLabel(QStringLiteral("Total Saldo Consignado fechado :"), this);
    raiz->addWidget(lblTotalSaldoConsignado);

    auto* entrada = new QGroupBox(QStringLiteral("  Digite o Produto :  "), this);
    auto* ge = new QGridLayout(entrada);
    EdtCodigoBarraX = new QLineEdit(entrada);
    EdtCodigoBarraX->setObjectName(QStringLiteral("EdtCodigoBarraX"));
    EdtCodigoBarraX->setMaxLength(14);
    EdtCodigoBarraX->setToolTip(QStringLiteral("Para alterar a quantidade, digite a quantidade desejada e tecle INSERT no teclado"));
    EdtCodigoBarraX->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[A-Za-z0-9-]*")), EdtCodigoBarraX));
    // textEdited fires for typing but not for setText, so the rewrite to upper case does not call
    // this handler again. setText moves the cursor to the end, hence the saved position: without
    // it, correcting a letter in the middle would throw the cursor to the end.
    connect(EdtCodigoBarraX, &QLineEdit::textEdited, this, [this](const QString& t) {
        if (t != t.toUpper()) {
            const int pos = EdtCodigoBarraX->cursorPosition();
            EdtCodigoBarraX->setText(t.toUpper());
            EdtCodigoBarraX->setCursorPosition(pos);
        }
    });
    BitBtn1 = new QPushButton(QStringLiteral("..."), entrada);
    BitBtn1->setObjectName(QStringLiteral("BitBtn1"));
    BitBtn1->setToolTip(QStringLiteral("Clique para abrir a tela de consulta Produtos..."));
    // Push buttons in a QDialog are auto-default, so Enter could click one of them; this form uses
    // Enter to move between boxes instead.
    BitBtn1->setAutoDefault(false);
    labelDescricaoFornecedor = new QLabel(entrada);
    labelDescricaoFornecedor->setObjectName(QStringLiteral("labelDescricaoFornecedor"));
    labelDescricaoFornecedor->setStyleSheet(QStringLiteral("QLabel { background: #1f3a5f; color: white; font: bold 12pt; }"));
    ge->addWidget(new QLabel(QStringLiteral("Código de Barra"), entrada), 0, 0);
    ge->addWidget(EdtCodigoBarraX, 1, 0);
    ge->addWidget(BitBtn1, 1, 1);
    ge->addWidget(labelDescricaoFornecedor, 1, 2);
    ge->setColumnStretch(2, 1);
    raiz->addWidget(entrada);

    auto* linha = new QWidget(this);
    auto* gl = new QGridLayout(linha);
    gl->setContentsMargins(0, 0, 0, 0);
    editItemQuantidade = Caixa(linha, "editItemQuantidade");
    // Read-only: the unit price comes from the product. A different price is reached through the
    // discount, the surcharge or the line total, which are editable.
    editItemValorItem = Caixa(linha, "editItemValorItem", true);
    editValorDesconto = Caixa(linha, "editValorDesconto");
    editValorAcrescimo = Caixa(linha, "editValorAcrescimo");
    editItemValorTotal = Caixa(linha, "editItemValorTotal");
    editItemAliqICMS = Caixa(linha, "editItemAliqICMS", true);
    editItemAliqICMS_ST = Caixa(linha, "editItemAliqICMS_ST", true);
    editItemAliqIPI = Caixa(linha, "editItemAliqIPI", true);
    editItemValorIPI = Caixa(linha, "editItemValorIPI", true);
    editItemNCM = Caixa(linha, "editItemNCM");
    editItemNCM->setMaxLength(8);
    editItemCST = Caixa(linha, "editItemCST");
    editItemCST->setMaxLength(3);
    editCFOP = Caixa(linha, "editCFOP", true);
    btGravarItem = new QPushButton(QStringLiteral("Gravar Item"), linha);
    btGravarItem->setObjectName(QStringLiteral("btGravarItem"));
    btGravarItem->setAutoDefault(false);
    // The order here is the column order on screen: each pair puts its label in row 0 and its box
    // in row 1 of the same column. A box missing from this list would get neither a place in the
    // layout nor the event filter.
    const std::vector<std::pair<const char*, QLineEdit*>> caixas = {
        {"Quantidade", editItemQuantidade}, {"Preço", editItemValorItem},       {"Vl.Desconto", editValorDesconto},
        {"Vl.Acréscimo", editValorAcrescimo}, {"Valor Total", editItemValorTotal}, {"(%)-ICMS", editItemAliqICMS},
        {"(%)-ICMS ST", editItemAliqICMS_ST}, {"(%)-IPI", editItemAliqIPI},      {"Vl. IPI", editItemValorIPI},
        {"NCM", editItemNCM},                 {"CST", editItemCST},              {"CFOP", editCFOP}};
    int col = 0;
    for (const auto& [rotulo, e] : caixas) {
        gl->addWidget(new QLabel(QString::fromUtf8(rotulo), linha), 0, col);
        gl->addWidget(e, 1, col++);
        // The filter sees the loss of focus of these boxes, which is what triggers the
        // recalculation of the line in eventFilter.
        e->installEventFilter(this);
    }
    gl->addWidget(btGravarItem, 1, col);
    raiz->addWidget(linha);

    GridConsignado = ce::GradeItens(this, "GridConsignado", &Oferta(),
                                    {QStringLiteral("DATA_SAIDA"), QStringLiteral("ID_PRODUTO"), QStringLiteral("CODBAR"),
                                     QStringLiteral("DESCRICAOECF"), QStringLiteral("xSaldoQtd"), QStringLiteral("PRECO"),
                                     QStringLiteral("xSubTotal")},
                                    {{"DATA_SAIDA", "Data Saída"}, {"ID_PRODUTO", "ID Produto"}, {"CODBAR", "Código de Barra"},
                                     {"DESCRICAOECF", "Descrição"}, {"xSaldoQtd", "Saldo Qtd."}, {"PRECO", "Preço"},
                                     {"xSubTotal", "Sub Total"}},
                                    {});
    raiz->addWidget(GridConsignado, 1);

    auto* rodape = new QHBoxLayout;
    auto* cupom = new QGridLayout;
    lblSubTotal = new QLabel(this);
    lblSubTotal->setObjectName(QStringLiteral("lblSubTotal"));
    lblValorTotal = new QLabel(this);
    lblValorTotal->setObjectName(QStringLiteral("lblValorTotal"));
    LSomaPecas = new QLabel(this);
    LSomaPecas->setObjectName(QStringLiteral("LSomaPecas"));
    cupom->addWidget(new QLabel(QStringLiteral("Total Bruto :"), this), 0, 0);
    cupom->addWidget(lblSubTotal, 0, 1);
    cupom->addWidget(new QLabel(QStringLiteral("Total Líquido:"), this), 1, 0);
    cupom->addWidget(lblValorTotal, 1, 1);
    cupom->addWidget(LSomaPecas, 2, 0, 1, 2);
    rodape->addLayout(cupom);
    rodape->addStretch();
    auto* restantes = new QGroupBox(QStringLiteral("ABAIXO VALORES RESTANTES NO CONSIGNADO"), this);
    auto* gr = new QGridLayout(restantes);
    edtQtdConsignado = Caixa(restantes, "edtQtdConsignado", true);
    edtConsignado = Caixa(restantes, "edtConsignado", true);
    edtConsignadoCusto = Caixa(restantes, "edtConsignadoCusto", true);
    gr->addWidget(new QLabel(QStringLiteral("Total Qtd. :"), restantes), 0, 0);
    gr->addWidget(edtQtdConsignado, 0, 1);
    gr->addWidget(new QLabel(QStringLiteral("Total Saldo Pr.Venda:"), restantes), 1, 0);
    gr->addWidget(edtConsignado, 1, 1);
    gr->addWidget(new QLabel(QStringLiteral("Total Saldo Pr.Custo:"), restantes), 2, 0);
    gr->addWidget(edtConsignadoCusto, 2, 1);
    rodape->addWidget(restantes);
    raiz->addLayout(rodape);

    // Needed for Enter on the bar code, which looks the product up instead of moving to the next
    // box.
    EdtCodigoBarraX->installEventFilter(this);
    connect(BitBtn1, &QPushButton::clicked, this, &TfConsignadoVendedorImportar::BitBtn1Click);
    connect(btGravarItem, &QPushButton::clicked, this, &TfConsignadoVendedorImportar::btGravarItemClick);

    // Lifts any size limits inherited from the base form, so the resize below takes effect and the
    // user can enlarge the grid.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    resize(1180, 600);
}

// Opens the offer with the salesperson's items in status "C", that is, of closed consignments. The
// id travels as a bound parameter. AbaterItemConsignado calls it again after each import to show
// the new balances.
bool TfConsignadoVendedorImportar::CarregaOferta(int idVendedor)
{
    return RelClient().SelecionaRelVendedorConsignadoItensDinamico(
        SqlFragment(QStringLiteral(" and VCI.STATUS = 'C' and VC.ID_VENDEDOR = ?"), {idVendedor}));
}

// ---------------------------------------------------------------------- values

Money TfConsignadoVendedorImportar::caixa(QLineEdit* e) const
{
    // The item boxes hold quantities, unit prices and rates of up to four decimals.
    return ValorDigitado(e->text(), 4);
}

// Writes four decimals for 4, up to two for 0 and exactly two for anything else. The calculations
// read the text back through caixa, so decimals dropped here are lost to them: per-piece discounts
// and surcharges need 4.
void TfConsignadoVendedorImportar::poeCaixa(QLineEdit* e, Money v, int casas)
{
    e->setText(FormatCurr(casas == 4 ? QStringLiteral("0.0000") : casas == 0 ? QStringLiteral("0.##") : QStringLiteral("0.00"), v));
}

// Resets the input boxes for the next product, with quantity 1. The product id, stock and cost
// members are left alone, so a caller that also wants to forget the product must clear idProduto_
// itself, as AbaterItemConsignado does.
void TfConsignadoVendedorImportar::limpaEntrada()
{
    EdtCodigoBarraX->clear();
    editItemQuantidade->setText(QStringLiteral("1"));
    // A typed total belongs to one line; left in place, it would be handed to the calculation of
    // the next product.
    totalDigitado_.reset();
    for (QLineEdit* e : {editItemValorItem, editValorDesconto, editValorAcrescimo, editItemValorTotal}) poeCaixa(e, Money(), 2);
}

Money TfConsignadoVendedorImportar::totalDaLinha() const
{
    // The line is computed from the box texts plus the typed total, if there is one, and rounded
    // half up to cents. The panel shows this value, while IncluirItem passes the same inputs on to
    // the import.
    return NFCupomItemCalculo::LinhaDoItem(caixa(editItemQuantidade), caixa(editItemValorItem), caixa(editValorDesconto),
                                           caixa(editValorAcrescimo), totalDigitado_)
        .total.roundedHalfUp(2);
}

// ---------------------------------------------------------------------- totals

void TfConsignadoVendedorImportar::CalculaTotaisConsignado()
{
    // Sums the rows the dataset currently lets through: the whole offer when unfiltered, one
    // product after FiltraId_Produto_consignado. A closed dataset gives zeros, and then no
    // positive quantity passes the limit.
    TClientDataSet& o = Oferta();
    Money qtd, venda, custo;
    if (o.Active()) {
        const QVariant marca = o.FieldByName(QStringLiteral("ID_1")).Value();
        // Keeps the grid from following the cursor through every row; going back to the first row
        // before EnableControls leaves the grid at the top.
        o.DisableControls();
        for (o.First(); !o.Eof(); o.Next()) {
            qtd += ce::Valor(o, "xSaldoQtd");
            venda += ce::Valor(o, "xSubTotal");
            custo += ce::Valor(o, "xSubTotalCustoSaldo");
        }
        o.First();
        o.EnableControls();
        (void)marca;
    }
    // This sum is the quantity ceiling used by recalculaTotal and btGravarItemClick, so it must be
    // recomputed whenever the filter or the rows of the offer change.
    totalQtd_ = qtd;
    edtQtdConsignado->setText(FormatCurr(QStringLiteral("0"), qtd));
    edtConsignado->setText(FormatCurr(QStringLiteral("R$ #,##0.00"), venda));
    edtConsignadoCusto->setText(FormatCurr(QStringLiteral("R$ #,##0.00"), custo));
}

void TfConsignadoVendedorImportar::CalculaTotaisCupom()
{
    // The receipt totals are read from the database rather than from the screen, so they cover
    // items entered elsewhere as well. Example: 2 x 10.00 plus 3 x 5.50 gives 36.50 gross; with a
    // surcharge of 1.00 and discounts of 2.00 the net shows 35.50.
    const int empresa = DMClient->idEmpresa_DM;
    Money pecas, bruto, acrescimos, descontos;
    QSqlQuery q(DMServer->Conexao());
    // High precision makes Qt deliver decimals as text, so Money::parse gets the exact digits and
    // not a rounded double.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (q.prepare(QStringLiteral("select QUANTIDADE, PRECO from CUPOMITEM where IDCUPOM = ? and ID_EMPRESA = ?"))) {
        q.addBindValue(iID_Cupom);
        q.addBindValue(empresa);
        if (q.exec())
            while (q.next()) {
                const Money qt = Money::parse(q.value(0).toString());
                pecas += qt;
                bruto += qt.mul(Money::parse(q.value(1).toString()));
            }
    }
    // Rounded once after the sum; rounding line by line could drift by cents when quantities or
    // prices have more than two decimals.
    bruto = bruto.roundedHalfUp(2);
    QSqlQuery c(DMServer->Conexao());
    c.setNumericalPrecisionPolicy(QSql::HighPrecision);
    // coalesce matters because one null column would make the whole SQL sum null. The exchange
    // total is deducted together with both kinds of discount.
    if (c.prepare(QStringLiteral("select coalesce(ACRESCIMO, 0) + coalesce(ACRESCIMO_NO_ITEM, 0), "
                                 "coalesce(DESCONTO, 0) + coalesce(DESCONTO_NO_ITEM, 0) + coalesce(TOTALTROCA, 0) "
                                 "from CUPOMFISCAL where IDCUPOM = ? and ID_EMPRESA = ?"))) {
        c.addBindValue(iID_Cupom);
        c.addBindValue(empresa);
        if (c.exec() && c.next()) {
            acrescimos = Money::parse(c.value(0).toString());
            descontos = Money::parse(c.value(1).toString());
        }
    }
    lblSubTotal->setText(FormatCurr(QStringLiteral("R$ #,##0.00"), bruto));
    lblValorTotal->setText(FormatCurr(QStringLiteral("R$ #,##0.00"), bruto + acrescimos - descontos));
    LSomaPecas->setText(QStringLiteral("  Total quantidade peças : ") + FormatCurr(QStringLiteral("0.0"), pecas));
}

// Narrows the offer to one product. A second call replaces the earlier filter;
// AbaterItemConsignado and done() remove it.
void TfConsignadoVendedorImportar::FiltraId_Produto_consignado(int idProduto)
{
    TClientDataSet& o = Oferta();
    if (!o.Active()) return;
    o.SetFilter(QStringLiteral("ID_PRODUTO = ") + QString::number(idProduto));
    o.SetFiltered(true);
    o.First();
}

// ---------------------------------------------------------------------- showing

void TfConsignadoVendedorImportar::FormShow()
{
    // The base runs first, then the totals and the empty entry line. At this point the offer is
    // normally unfiltered, so the balances shown cover all loaded items.
    TfFormBaseItem::FormShow();
    CalculaTotaisConsignado();
    CalculaTotaisCupom();
    pFecharAposGravar = false;
    limpaEntrada();
    editCFOP->setText(sID_CFOP);
    EdtCodigoBarraX->setFocus();
}

// ---------------------------------------------------------------------- product entry

bool TfConsignadoVendedorImportar::produtoNoCupom(int idProduto) const
{
    // Asks the database each time; it is called when the code is entered and again at saving,
    // because the receipt may have changed in between.
    return ConsignadoVenda::ProdutoNoCupom(DMServer->Conexao(), DMClient->idEmpresa_DM, iID_Cupom, idProduto);
}

// Loads the product of the current company into Produto. True requires both a successful query and
// a row, so callers may read its fields straight away.
bool TfConsignadoVendedorImportar::localizaProduto(const QString& codigo)
{
    return DMClient->LocalizaProdutoEmpresa(
               SqlFragment(QStringLiteral(" and PE.ID_EMPRESA = ? and P.CODBAR = ?"), {DMClient->idEmpresa_DM, codigo}))
           && !Produto().IsEmpty();
}

// Runs on Enter in the bar code box; an empty box is ignored. Unknown codes, services, inactive
// products and products already in the receipt are refused before any box is filled.
void TfConsignadoVendedorImportar::EdtCodigoBarraXEnter()
{
    const QString codigo = EdtCodigoBarraX->text().trimmed();
    if (codigo.isEmpty()) return;
    const auto recusa = [this](const QString& m) {
        ShowMessage(m);
        EdtCodigoBarraX->setFocus();
    };
    if (!localizaProduto(codigo)) return recusa(QStringLiteral("Atenção...\rCódigo de barra não encontrado."));
    TClientDataSet& p = Produto();
    if (p.FieldByName(QStringLiteral("SERVICO")).AsString().trimmed() == QLatin1String("S"))
        return recusa(QStringLiteral("Atenção...\rO código de barra está definido como \"SERVIÇO\"."));
    if (p.FieldByName(QStringLiteral("ATIVO")).AsString().trimmed() == QLatin1String("N"))
        return recusa(QStringLiteral("Atenção...\rO código de barra está \"INATIVO\"."));
    const int id = p.FieldByName(QStringLiteral("ID")).AsInteger();
    if (produtoNoCupom(id)) return recusa(kDuplicado);
    // Set before PreencherDadosItem, whose last step computes the line total from this box.
    editItemQuantidade->setText(QStringLiteral("1"));
    if (!PreencherDadosItem()) return;
    VerificarStatusEstoque();
    editItemQuantidade->setFocus();
    // Filter first, then totals: this order turns the ceiling into the balance of this product
    // alone. If the offer holds 40 pieces and 5 are of this product, the limit becomes 5.
    FiltraId_Produto_consignado(id);
    CalculaTotaisConsignado();
}

// Puts the picked code in the box and nothing more; the user still presses Enter there, so a
// picked product goes through the same checks as a typed one.
void TfConsignadoVendedorImportar::BitBtn1Click()
{
    if (ce::EscolheProduto(this) == ce::TEscolhaProduto::Produto) {
        EdtCodigoBarraX->setText(Produto().FieldByName(QStringLiteral("CODBAR")).AsString().trimmed());
        EdtCodigoBarraX->setFocus();
    }
}

// Copies the product row into members and boxes. It returns false only when stock is required and
// missing; a zero cost or purchase price gives a message but still fills the line, and
// btGravarItemClick is what refuses it.
bool TfConsignadoVendedorImportar::PreencherDadosItem()
{
    TClientDataSet& p = Produto();
    idProduto_ = p.FieldByName(QStringLiteral("ID")).AsInteger();
    estoque_ = ce::Valor(p, "ESTOQUE");
    precoCusto_ = ce::Valor(p, "PRCUSTO");
    precoCompra_ = ce::Valor(p, "PRCOMPRA");
    labelDescricaoFornecedor->setText(QStringLiteral("Produto: ") + p.FieldByName(QStringLiteral("DESCRICAOECF")).AsString().trimmed()
                                      + QStringLiteral("  | Estoque: ") + FormatCurr(QStringLiteral("0.##"), estoque_));
    // Zero and negative stock are both turned down unless the setting is exactly "S". Clearing
    // idProduto_ keeps recalculaTotal from judging a line with no product.
    if (ConfigGerais::Texto(QStringLiteral("VENDER_COM_ESTOQUE_ZERO")).trimmed() != QLatin1String("S") && !(estoque_ > Money())) {
        ShowMessage(QStringLiteral("Atenção...\rNão é permitido a venda com o Estoque Zero ( 0 )."));
        idProduto_ = 0;
        EdtCodigoBarraX->setFocus();
        return false;
    }
    const Money preco = ce::Valor(p, "PRVENDA");
    // The rate box holds the payment form's percentage: the receipt's own item entry takes
    // the same share of the sale price as the unit discount, or as the surcharge when the
    // form has one.
    const Money taxa = ValorDigitado(edtDescAcresc->text(), 4);
    // Per-piece share of the sale price, at four decimals: 7.5 percent of 19.99 is 1.49925, stored
    // as 1.4993. A rate of zero or less gives no adjustment.
    const Money porPeca = taxa > Money() ? preco.mul(taxa).div(Money(100)).roundedHalfUp(4) : Money();
    // The same amount goes to one side only: to the surcharge when vAcrescimo is positive,
    // otherwise to the discount. The other box is set to zero.
    poeCaixa(editValorDesconto, vAcrescimo > Money() ? Money() : porPeca, 4);
    poeCaixa(editValorAcrescimo, vAcrescimo > Money() ? porPeca : Money(), 4);
    if (!(precoCusto_ > Money())) {
        ShowMessage(kCustoZero);
        EdtCodigoBarraX->setFocus();
    }
    if (!(precoCompra_ > Money())) {
        ShowMessage(kCompraZero);
        EdtCodigoBarraX->setFocus();
    }
    poeCaixa(editItemValorItem, preco, 2);
    poeCaixa(editItemAliqICMS, ce::Valor(p, "PORCICMS"), 2);
    // The box holds eight characters, so the dots must go first: "6109.10.00" becomes "61091000"
    // instead of being cut short.
    editItemNCM->setText(p.FieldByName(QStringLiteral("NCM_SH_1")).AsString().remove(QLatin1Char('.')));
    editItemCST->setText(p.FieldByName(QStringLiteral("CST")).AsString().trimmed());
    poeCaixa(editItemAliqIPI, ce::Valor(p, "TAXA_IPI"), 2);
    poeCaixa(editItemAliqICMS_ST, ce::Valor(p, "TAXA_ICMS_ST"), 2);
    poeCaixa(editItemValorIPI, Money(), 2);
    editCFOP->setText(sID_CFOP);
    // Comes last because it reads the boxes filled above. Its result is ignored here, so a limit
    // message does not stop the product from loading.
    recalculaTotal(false);
    return true;
}

// Warns without blocking anything. Remaining stock of exactly zero also counts: with 3 in stock,
// selling 3 shows the notice and selling 2 does not.
void TfConsignadoVendedorImportar::VerificarStatusEstoque()
{
    if (idProduto_ <= 0) return;
    const QString inicio = QStringLiteral("AVISO - ESTOQUE DO PRODUTO BARRA:(") + Produto().FieldByName(QStringLiteral("CODBAR")).AsString().trimmed();
    const QString fim = QStringLiteral(" !!! Estoque(") + FormatCurr(QStringLiteral("0.####"), estoque_) + QStringLiteral(")");
    QString aviso;
    if (!(estoque_ > Money())) aviso = inicio + QStringLiteral(") É MENOR QUE ZERO") + fim;
    else if (!(estoque_ - caixa(editItemQuantidade) > Money())) aviso = inicio + QStringLiteral(") VAI FICAR MENOR QUE ZERO") + fim;
    if (!aviso.isEmpty()) Dialogs().MessagePanel(aviso, QApplication::applicationName(), QStringLiteral("Modulo - Cupom de Venda"), 0xFFFF00);
}

// ---------------------------------------------------------------------- leaving the boxes

bool TfConsignadoVendedorImportar::recalculaTotal(bool saiuQuantidade)
{
    // Also called from the boxes' focus loss, so the code is normalised and the total refreshed
    // before the product check; with no product loaded it ends there without a message. Callers in
    // this file ignore the result, and the save repeats the quantity limit itself.
    editItemNCM->setText(NFCupomItemCalculo::NCMOitoDigitos(editItemNCM->text()));
    const Money q = caixa(editItemQuantidade), d = caixa(editValorDesconto);
    const Money total = totalDaLinha();
    poeCaixa(editItemValorTotal, total, 2);
    if (idProduto_ <= 0) return false;
    if (!(total > d) || !(total > Money())) {
        ShowMessage(QStringLiteral("Atenção...\rO valor do Desconto não pode ser maior ou igual ao Valor Total."));
        return false;
    }
    // With a balance of 5, a quantity of 6 is reported and 5 passes. The focus goes back only when
    // some quantity could pass; with a zero balance it would send the user back to a box no value
    // can satisfy.
    if (q > totalQtd_) {
        ShowMessage(kMaiorQueConsignado);
        if (totalQtd_ > Money()) editItemQuantidade->setFocus();
        return false;
    }
    if (saiuQuantidade) VerificarStatusEstoque();
    return true;
}

void TfConsignadoVendedorImportar::QuantidadeSai() { recalculaTotal(true); }

void TfConsignadoVendedorImportar::ValoresSai() { recalculaTotal(false); }

// Works backwards from a typed line total to a per-piece discount or surcharge. For 3 x 10.00,
// typing 25.00 gives a discount of 5.00 / 3 = 1.6667, and typing 32.00 a surcharge of 0.6667; the
// opposite box is zeroed.
void TfConsignadoVendedorImportar::TotalSai()
{
    const Money q = caixa(editItemQuantidade), p = caixa(editItemValorItem);
    const Money total = caixa(editItemValorTotal);
    // A total of zero or less is rejected and the box goes back to the computed value, leaving
    // discount and surcharge as they were.
    if (!(total > Money())) {
        ShowMessage(QStringLiteral("Atenção...\rO Valor Total não pode ser menor ou igual a zero"));
        poeCaixa(editItemValorTotal, totalDaLinha(), 2);
        return;
    }
    // Guards the divisions below against a zero quantity; in that case no typed total is kept
    // either.
    if (q > Money()) {
        const Money g = q.mul(p);
        if (total < g) {
            poeCaixa(editValorDesconto, (g - total).div(q).roundedHalfUp(4), 4);
            poeCaixa(editValorAcrescimo, Money(), 4);
        } else if (total > g) {
            poeCaixa(editValorAcrescimo, (total - g).div(q).roundedHalfUp(4), 4);
            poeCaixa(editValorDesconto, Money(), 4);
        }
    }
    // What was typed is what the item stores, whatever per-piece value the panel shows.
    totalDigitado_.reset();
    // Four decimals per piece cannot always reproduce the total: 700 x 1.00 typed as 650.00 gives
    // a discount of 0.0714, which multiplies back to 650.02. The total is therefore kept with the
    // quantity, price and adjustments it was typed against, read after the boxes were rewritten.
    if (q > Money()) totalDigitado_ = NFCupomItemCalculo::TTotalDigitado{q, p, caixa(editValorDesconto), caixa(editValorAcrescimo), total};
    poeCaixa(editItemValorTotal, totalDaLinha(), 2);
    btGravarItem->setFocus();
}

// ---------------------------------------------------------------------- saving

void TfConsignadoVendedorImportar::btGravarItemClick()
{
    VerificarStatusEstoque();
    // Disabled while saving so that a second click cannot start another save. Every return below
    // goes through fim, which enables it again.
    btGravarItem->setEnabled(false);
    // Also clears the entry line, so after a refusal the bar code has to be entered again. It must
    // not run before IncluirItem, which reads its values from these boxes.
    const auto fim = [this] {
        btGravarItem->setEnabled(true);
        limpaEntrada();
    };
    const auto recusa = [&](const QString& m, QWidget* foco) {
        ShowMessage(m);
        if (foco) foco->setFocus();
        fim();
    };
    const Money q = caixa(editItemQuantidade);
    if (idProduto_ > 0 && produtoNoCupom(idProduto_)) return recusa(kDuplicado, EdtCodigoBarraX);
    {
        // The validated flag is read from the database at the moment of saving, since the receipt
        // can be validated while this dialog is open.
        QSqlQuery c(DMServer->Conexao());
        if (c.prepare(QStringLiteral("select VALIDADO from CUPOMFISCAL where IDCUPOM = ? and ID_EMPRESA = ?"))) {
            c.addBindValue(iID_Cupom);
            c.addBindValue(DMClient->idEmpresa_DM);
            if (c.exec() && c.next() && c.value(0).toString().trimmed() == QLatin1String("S"))
                return recusa(QStringLiteral("Atenção...\rCupom válidado, não pode ser alterado."), nullptr);
        }
    }
    const QString ncm = editItemNCM->text().trimmed();
    if (ncm.isEmpty() || ncm == QLatin1String("00000000"))
        return recusa(ComOndeSeDefine(QStringLiteral("Atenção...\rO NCM deve ser preenchio no Produto, para evitar possíveis problemas com a NFe."),
                                             QStringLiteral("ac_cad_produto"), QStringLiteral("Defina")),
                      nullptr);
    // The same conditions that only gave a message when the product was loaded stop the save here.
    if (!(precoCusto_ > Money())) return recusa(kCustoZero, EdtCodigoBarraX);
    if (!(precoCompra_ > Money())) return recusa(kCompraZero, EdtCodigoBarraX);
    // Compared with the balance of the filtered product. When nothing is left, no box gets the
    // focus, because no quantity would be accepted.
    if (q > totalQtd_) return recusa(kMaiorQueConsignado, totalQtd_ > Money() ? editItemQuantidade : nullptr);
    if (!(q > Money())) return recusa(QStringLiteral("Atenção...\rA quantidade digitada deve ser maior que zero ( 0 )."), editItemQuantidade);
    // Zero means nothing was saved, and the offer then stays as it is. The receipt totals are
    // refreshed in either case.
    const int n = IncluirItem();
    if (n > 0) AbaterItemConsignado(n);
    CalculaTotaisCupom();
    fim();
}

// Saves the line and returns the new item number, or 0 after a refusal or an error, which it has
// already shown to the user. Price and cost come from the product just read again; quantity,
// adjustments, rates and fiscal codes come from the boxes.
int TfConsignadoVendedorImportar::IncluirItem()
{
    const QString codigo = EdtCodigoBarraX->text().trimmed();
    if (codigo.isEmpty()) return 0;
    // Read again because Produto is shared and may no longer hold the product this line was filled
    // from.
    if (!localizaProduto(codigo)) {
        ShowMessage(QStringLiteral("Atenção...\rCódigo de barra não encontrado."));
        EdtCodigoBarraX->setFocus();
        return 0;
    }
    TClientDataSet& p = Produto();
    labelDescricaoFornecedor->setText(QStringLiteral("Fornecedor: ") + p.FieldByName(QStringLiteral("NOMEFANTASIA")).AsString().trimmed()
                                      + QStringLiteral("  Estoque: ") + FormatCurr(QStringLiteral("0.##"), ce::Valor(p, "ESTOQUE")));
    ConsignadoVenda::ItemImportado i;
    i.idEmpresa = DMClient->idEmpresa_DM;
    i.idCupom = iID_Cupom;
    i.idVendedor = iID_Vendedor;
    i.idProduto = p.FieldByName(QStringLiteral("ID")).AsInteger();
    i.quantidade = caixa(editItemQuantidade);
    i.preco = ce::Valor(p, "PRVENDA");
    if (!(i.preco > Money())) {
        ShowMessage(QStringLiteral("Atenção...\rO Preço de Venda deve ser maior que zero, verifique no cadastro de produtos."));
        limpaEntrada();
        EdtCodigoBarraX->setFocus();
        return 0;
    }
    i.precoCusto = ce::Valor(p, "PRCUSTO");
    i.descontoUnitario = caixa(editValorDesconto);
    i.acrescimoUnitario = caixa(editValorAcrescimo);
    i.totalDigitado = totalDigitado_;
    i.aliqIcms = caixa(editItemAliqICMS);
    i.aliqIpi = caixa(editItemAliqIPI);
    i.aliqIcmsSt = caixa(editItemAliqICMS_ST);
    i.valorIpi = caixa(editItemValorIPI);
    i.cst = editItemCST->text().trimmed();
    i.ncm = editItemNCM->text().trimmed();
    i.cfop = editCFOP->text().trimmed();
    i.regime = TConfiguracao_NFe_NFCe::GetInstance()->Emit_TipoRegime;
    int numero = 0;
    // Importa writes the item and settles the consigned pieces in one transaction. Handlers are
    // tried in order: a refusal shows its own text, while another EKorva error is prefixed with
    // the notice that neither item nor settlement was recorded.
    try {
        numero = ConsignadoVenda::Importa(DMServer->Conexao(), i);
    } catch (const ConsignadoVenda::ERecusa& e) {
        ShowMessage(e.message());
        return 0;
    } catch (const EKorva& e) {
        ShowMessage(QStringLiteral("Atenção...\rO item não foi gravado e o consignado não foi baixado.\r") + e.message());
        return 0;
    }
    // Both receipt item queries are run again so the datasets of the receipt include the imported
    // line.
    DMClient->SelecionaCupomItemID_Cupom(iID_Cupom);
    DMClient->SelecionaCupomItem(iID_Cupom, DMClient->UsarDescr_Longa_Cupom);
    EdtCodigoBarraX->clear();
    EdtCodigoBarraX->setEnabled(true);
    EdtCodigoBarraX->setFocus();
    return numero;
}

// Settles nothing itself: it brings the screen up to date after an import and forgets the current
// product.
void TfConsignadoVendedorImportar::AbaterItemConsignado(int n)
{
    (void)n;  // the pieces were settled with the item, in its transaction
    TClientDataSet& o = Oferta();
    // The filter goes before the reload so that the grid and the totals cover the whole offer
    // again.
    o.SetFiltered(false);
    CarregaOferta(iID_Vendedor);
    CalculaTotaisConsignado();
    // Placed after the totals, which leave the cursor on the first row, and before idProduto_ is
    // cleared, so the grid returns to the product just imported.
    o.Locate(QStringLiteral("ID_PRODUTO"), idProduto_);
    vDesconto = vAcrescimo = Money();
    idProduto_ = 0;
    limpaEntrada();
    EdtCodigoBarraX->setFocus();
}

// ---------------------------------------------------------------------- keys and closing

void TfConsignadoVendedorImportar::keyPressEvent(QKeyEvent* e)
{
    // F6 and F7 are swallowed so the base form does not act on them. Enter works like Tab and does
    // not reach the dialog's default button handling; Enter in the bar code box is consumed
    // earlier, by eventFilter.
    switch (e->key()) {
    case Qt::Key_F6:
    case Qt::Key_F7:
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        focusNextChild();
        return;
    default:
        TfFormBaseItem::keyPressEvent(e);
    }
}

bool TfConsignadoVendedorImportar::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (o == EdtCodigoBarraX && (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)) {
            EdtCodigoBarraXEnter();
            // Consuming the key keeps Enter from also reaching keyPressEvent, which would move the
            // focus away even after a refused code.
            return true;
        }
    } else if (e->type() == QEvent::FocusOut) {
        // Qt also sends FocusOut when another window, such as a message box, takes over, so these
        // handlers can run more than once for the same values. The event is then passed on, since
        // the line edit needs it too.
        if (o == editItemQuantidade) QuantidadeSai();
        else if (o == editItemValorItem || o == editValorDesconto || o == editValorAcrescimo) ValoresSai();
        else if (o == editItemValorTotal) TotalSai();
    }
    return TfFormBaseItem::eventFilter(o, e);
}

// Accepting and rejecting a QDialog both end here, which makes it the one place to clear the
// filter. Left on, the shared offer would still be limited to one product for its next user.
void TfConsignadoVendedorImportar::done(int r)
{
    Oferta().SetFiltered(false);
    TfFormBaseItem::done(r);
}
