/*
 * A modal dialog that adds one item to a sale: it inserts a record in the item dataset its caller
 * passes in, fills it from a product lookup, and posts and applies it on save. The lookup runs by
 * identifier, by bar code or from the search window, and each way ends in preencheProduto, which
 * loads the price and remembers which product was found. Totals are worked out from the text of
 * the quantity and price boxes together with one percentage, either discount or surcharge. Saving
 * checks the boxes in order and refuses an identifier that does not match the product found last.
 * Closing goes through done, which drops a record still being inserted or edited.
 */
#include "sales/uFormBaseItem.h"

#include <QAction>
#include <QApplication>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolBar>
#include <QVBoxLayout>
#include <memory>

#include "data/SqlFragment.h"
#include "data/uDMClient.h"
#include "platform/ClientDataSet.h"
#include "platform/DialogService.h"
#include "platform/Formats.h"
#include "formparts/uConsultaProduto.h"
#include "formparts/UDescontoAcrescimo.h"
#include "sales/rules/VendaValores.h"
#include "sales/uNFCupomTotais.h"
#include "shell/base/DBControls.h"

namespace {

// Reads an amount typed in a box. Empty or unreadable text gives zero, so a caller that must tell
// a typed 0 from bad input has to pass ok and test it.
Money valorDoTexto(const QString& texto, bool* ok = nullptr)
{
    Money v;
    const bool lido = !texto.trimmed().isEmpty() && LeValorDigitado(texto, v, 4);
    if (ok) *ok = lido;
    return lido ? v : Money();
}

}  // namespace

// Takes the dataset and the names of its product, quantity and price fields, so that the same
// dialog can serve different item tables. The dataset is used through the caller's pointer and is
// not owned here, so it must outlive the dialog. The values set on the dialog afterwards, such as
// NumeroItem, are not known yet; work that needs them waits for FormShow.
TfFormBaseItem::TfFormBaseItem(TClientDataSet* itens, const QString& campoProduto, const QString& campoQuantidade,
                               const QString& campoPreco, QWidget* owner)
    : QDialog(owner), itens_(itens), campoProduto_(campoProduto), campoQuantidade_(campoQuantidade), campoPreco_(campoPreco)
{
    setObjectName(QStringLiteral("fFormBaseItem"));
    setWindowFlags(Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setStyleSheet(QStringLiteral("QDialog { background: white; }"));

    auto* raiz = new QVBoxLayout(this);
    BarraFerramentas = new QToolBar(this);
    ac_cancelar = BarraFerramentas->addAction(QStringLiteral("&Cancelar - F5"));
    ac_cancelar->setObjectName(QStringLiteral("ac_cancelar"));
    ac_salvar = BarraFerramentas->addAction(QStringLiteral("&Salvar - F6"));
    ac_salvar->setObjectName(QStringLiteral("ac_salvar"));
    ac_descacresc = BarraFerramentas->addAction(QStringLiteral("Desconto / Acréscimo - F7"));
    ac_descacresc->setObjectName(QStringLiteral("ac_descacresc"));
    ac_sair = BarraFerramentas->addAction(QStringLiteral("Sai&r - ESC"));
    ac_sair->setObjectName(QStringLiteral("ac_sair"));
    ac_sair->setToolTip(QStringLiteral("Sair da Tela Atual"));
    connect(ac_cancelar, &QAction::triggered, this, &TfFormBaseItem::ac_cancelarExecute);
    connect(ac_salvar, &QAction::triggered, this, [this] { ac_salvarExecute(); });
    connect(ac_descacresc, &QAction::triggered, this, &TfFormBaseItem::ac_descacrescExecute);
    connect(ac_sair, &QAction::triggered, this, &TfFormBaseItem::ac_sairExecute);
    raiz->addWidget(BarraFerramentas);

    // Form creation: the item record the dialog fills.
    if (!itens_->Active()) itens_->Open();
    else itens_->SetFiltered(false);
    // The new record exists from here on, before the window is shown, and the data-bound boxes
    // below are created on it. A way out that does not save therefore has to cancel it, which done
    // sees to.
    itens_->Insert();

    auto* grupo = new QGroupBox(QStringLiteral("  Digite o Produto :  "), this);
    auto* g = new QGridLayout(grupo);
    DBEditID_Produto = new TDBEdit(itens_, campoProduto_, grupo);
    DBEditID_Produto->setObjectName(QStringLiteral("DBEditID_Produto"));
    EdtCodigoBarra = new QLineEdit(grupo);
    EdtCodigoBarra->setObjectName(QStringLiteral("EdtCodigoBarra"));
    EdtCodigoBarra->setMaxLength(100);
    bbLocalizaProduto = new QPushButton(QStringLiteral("..."), grupo);
    bbLocalizaProduto->setObjectName(QStringLiteral("bbLocalizaProduto"));
    bbLocalizaProduto->setToolTip(QStringLiteral("Clique para abrir a tela de consulta Produtos..."));
    // An auto-default button is clicked by Enter in a Qt dialog, which would open the product
    // search while the operator is typing.
    bbLocalizaProduto->setAutoDefault(false);
    DBEditQuantidade = new TDBEdit(itens_, campoQuantidade_, grupo);
    DBEditQuantidade->setObjectName(QStringLiteral("DBEditQuantidade"));
    DBEditPreco = new TDBEdit(itens_, campoPreco_, grupo);
    DBEditPreco->setObjectName(QStringLiteral("DBEditPreco"));
    // The operator does not type the price: it comes from the product found. The box still
    // matters, because the totals and the discount checks read its text.
    DBEditPreco->setEnabled(false);
    edtDescAcresc = new QLineEdit(grupo);
    edtDescAcresc->setObjectName(QStringLiteral("edtDescAcresc"));
    edtDescAcresc->setEnabled(false);
    editTotalItem = new QLineEdit(grupo);
    editTotalItem->setObjectName(QStringLiteral("editTotalItem"));
    editTotalItem->setEnabled(false);
    for (QLineEdit* e : {static_cast<QLineEdit*>(DBEditQuantidade), static_cast<QLineEdit*>(DBEditPreco), edtDescAcresc,
                         editTotalItem})
        e->setAlignment(Qt::AlignRight);
    g->addWidget(new QLabel(QStringLiteral("ID Produto:"), grupo), 0, 0);
    g->addWidget(DBEditID_Produto, 1, 0);
    g->addWidget(new QLabel(QStringLiteral("Código de Barra"), grupo), 0, 1);
    g->addWidget(EdtCodigoBarra, 1, 1);
    g->addWidget(bbLocalizaProduto, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("Quantidade:"), grupo), 0, 3);
    g->addWidget(DBEditQuantidade, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Valor Unitário:"), grupo), 0, 4);
    g->addWidget(DBEditPreco, 1, 4);
    g->addWidget(new QLabel(QStringLiteral("Taxa"), grupo), 0, 5);
    g->addWidget(edtDescAcresc, 1, 5);
    g->addWidget(new QLabel(QStringLiteral("Valor Total:"), grupo), 0, 6);
    g->addWidget(editTotalItem, 1, 6);
    raiz->addWidget(grupo);

    labelDescricaoProduto = new QLabel(this);
    labelDescricaoProduto->setObjectName(QStringLiteral("labelDescricaoProduto"));
    labelDescricaoProduto->setAutoFillBackground(true);
    labelDescricaoProduto->setStyleSheet(QStringLiteral("QLabel { background: #1f3a5f; color: white; font: bold 16pt; }"));
    raiz->addWidget(labelDescricaoProduto);

    connect(bbLocalizaProduto, &QPushButton::clicked, this, &TfFormBaseItem::bbLocalizaProdutoClick);
    // The filter gives Enter its own meaning in these boxes and watches focus leaving quantity and
    // price; see eventFilter.
    for (QWidget* w : {static_cast<QWidget*>(DBEditID_Produto), static_cast<QWidget*>(EdtCodigoBarra),
                       static_cast<QWidget*>(DBEditQuantidade), static_cast<QWidget*>(DBEditPreco)})
        w->installEventFilter(this);

    // Starting values until a product is found. With the price at 0, ac_descacrescExecute refuses
    // to open the discount window.
    DBEditQuantidade->setText(QStringLiteral("1"));
    DBEditPreco->setText(QStringLiteral("0"));
    edtDescAcresc->setText(QStringLiteral("0"));
    vDesconto = vAcrescimo = Money();
    // By default a successful save closes the dialog; when this is false, ac_salvarExecute leaves
    // it open.
    pFecharAposGravar = true;

    setFixedSize(718, 165);
}

TfFormBaseItem::~TfFormBaseItem() = default;

// Asks the data module for the highest item number under NumeroItem. Without a data module the
// answer is 0, which makes FormShow number the item 1.
int TfFormBaseItem::MaiorItemDocumento()
{
    return DMClient ? DMClient->SelecionaCupomItemMax(NumeroItem) : 0;
}

// True while the record has unposted changes, newly inserted or reopened by Edit. FormShow,
// ac_salvarExecute and done rely on it to decide whether the record may be written or must be
// cancelled.
bool TfFormBaseItem::editando() const
{
    return itens_->State() == TDataSetState::dsInsert || itens_->State() == TDataSetState::dsEdit;
}

void TfFormBaseItem::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // Qt sends a show event each time the window reappears. Only the first one may number the
    // item, or a later one could change an ID already given.
    if (mostrado_) return;
    mostrado_ = true;
    FormShow();
}

// Numbers the new item one above the highest of its document: with items up to 4, this one gets 5.
// It runs at the first show and not in the constructor because NumeroItem must be set by then.
void TfFormBaseItem::FormShow()
{
    if (editando()) itens_->FieldByName(QStringLiteral("ID")).SetAsInteger(MaiorItemDocumento() + 1);
}

// ---------------------------------------------------------------------- product

void TfFormBaseItem::gravaQuantidadeInicial()
{
    UpdateRecordOf(this, itens_);
    itens_->FieldByName(NomeCampoQtd.isEmpty() ? campoQuantidade_ : NomeCampoQtd)
        .SetAsInteger(bPodeQtdNegativa ? -1 : 1);
    DBEditQuantidade->Refresh();
}

// Copies the product on which cdsConsProduto stands into the item record and the boxes. With
// pelaBarra true the identifier is not yet in the record, so it is written here, along with the
// tax values kept in members; otherwise the identifier was typed and the bar code box is filled
// instead. The lookup dataset must be open and on a row.
void TfFormBaseItem::preencheProduto(bool pelaBarra)
{
    TClientDataSet& p = *DMClient->cdsConsProduto;
    UpdateRecordOf(this, itens_);
    if (pelaBarra) {
        labelDescricaoProduto->setText(QStringLiteral("Produto: ") + p.FieldByName(QStringLiteral("DESCRICAOECF")).AsString().trimmed()
                                       + QStringLiteral("  | Estoque: ")
                                       + CurrToStr(p.FieldByName(QStringLiteral("ESTOQUE")).AsMoney()));
        itens_->FieldByName(campoProduto_).SetAsInteger(p.FieldByName(QStringLiteral("ID")).AsInteger());
        dAliqICMS = p.FieldByName(QStringLiteral("PORCICMS")).AsFloat();
        sNCM = p.FieldByName(QStringLiteral("NCM_SH")).AsString();
        sCST = p.FieldByName(QStringLiteral("CST")).AsString();
        dAliqIPI = p.FieldByName(QStringLiteral("TAXA_IPI")).AsFloat();
        dAliqICMS_ST = p.FieldByName(QStringLiteral("TAXA_ICMS_ST")).AsFloat();
    } else {
        labelDescricaoProduto->setText(p.FieldByName(QStringLiteral("DESCRICAOECF")).AsString());
        EdtCodigoBarra->setText(p.FieldByName(QStringLiteral("CODBAR")).AsString());
    }
    // Every way takes the current company's sale price.
    itens_->FieldByName(campoPreco_).SetAsMoney(p.FieldByName(QStringLiteral("PRVENDA")).AsMoney());
    if (!NomeCampoPCusto.isEmpty())
        itens_->FieldByName(NomeCampoPCusto).SetAsMoney(p.FieldByName(QStringLiteral("PRCUSTO")).AsMoney());
    // ac_salvarExecute compares this with the identifier in the box, so it must be set wherever
    // price and cost are loaded.
    idPreenchido_ = p.FieldByName(QStringLiteral("ID")).AsInteger();
    DBEditID_Produto->Refresh();
    DBEditPreco->Refresh();
    // The text is set after Refresh so that the box ends with two decimals. It must also come
    // before AtualizaTotais, which reads the price from this text and not from the field.
    DBEditPreco->setText(FormatCurr(QStringLiteral("0.00"), p.FieldByName(QStringLiteral("PRVENDA")).AsMoney()));
    gravaQuantidadeInicial();
    AtualizaTotais();
    DBEditQuantidade->setFocus();
}

// Looks up the typed identifier for the current company. Text that is not a whole number is
// ignored without a message. When nothing is found the record keeps its earlier price and
// idPreenchido_ stays as it was, so saving under the new identifier is refused.
void TfFormBaseItem::IdProdutoEnter()
{
    const QString texto = DBEditID_Produto->text().trimmed();
    if (texto.isEmpty()) {
        VendaValores::Informa(QStringLiteral("Atenção... é necessário informar o ID Produto."));
        return;
    }
    bool ok = false;
    const int id = texto.toInt(&ok);
    if (!ok) return;
    SqlFragment f;
    f.andWhere(QStringLiteral("P.ID = ?"), id);
    f.andWhere(QStringLiteral("PE.ID_EMPRESA = ?"), DMClient->idEmpresa_DM);
    if (DMClient->LocalizaProdutoEmpresa(f)) preencheProduto(false);
}

// Looks up the product by bar code, limited like the identifier search to the current company. An
// empty box does nothing, so Enter there is harmless.
void TfFormBaseItem::CodigoBarraEnter()
{
    const QString barra = EdtCodigoBarra->text().trimmed();
    if (barra.isEmpty()) return;
    SqlFragment f;
    f.andWhere(QStringLiteral("P.CODBAR = ?"), barra);
    f.andWhere(QStringLiteral("PE.ID_EMPRESA = ?"), DMClient->idEmpresa_DM);
    if (DMClient->LocalizaProdutoEmpresa(f)) preencheProduto(true);
}

// Opens the product search and takes the row it leaves selected in cdsConsProduto. That dataset is
// shared with the other lookups.
void TfFormBaseItem::bbLocalizaProdutoClick()
{
    auto consulta = std::make_unique<TfConsultaProduto>(this);
    Dialogs().ShowModal(consulta.get());
    // The answer is copied before reset destroys the search window.
    const bool confirmou = consulta->Confirmou;
    consulta.reset();
    TClientDataSet& p = *DMClient->cdsConsProduto;
    if (confirmou) {
        if (p.Active() && !p.IsEmpty()) {
            preencheProduto(true);
            // preencheProduto(true) assumes the bar code was typed and leaves its box alone. Here
            // it was not, and saving requires it, so it is filled from the product.
            EdtCodigoBarra->setText(p.FieldByName(QStringLiteral("CODBAR")).AsString());
        } else {
            EdtCodigoBarra->setFocus();
            VendaValores::Informa(QStringLiteral("Nenhum registro encontrado."));
        }
    } else {
        EdtCodigoBarra->setFocus();
    }
    // Closed last, whatever the answer, because the fields above are read straight from this
    // dataset.
    p.Close();
}

// ---------------------------------------------------------------------- quantity and totals

Money TfFormBaseItem::precoDaCaixa() const { return valorDoTexto(DBEditPreco->text()); }

Money TfFormBaseItem::quantidadeDaCaixa(bool* ok) const { return valorDoTexto(DBEditQuantidade->text(), ok); }

// Handles Enter in the quantity box. Empty, "-" and "0" count as unfinished typing and leave the
// total alone. When negative quantities are allowed, a typed 3 becomes -3, while a value already
// negative is kept.
void TfFormBaseItem::QuantidadeEnter()
{
    const QString t = DBEditQuantidade->text().trimmed();
    if (t.isEmpty() || t == QLatin1String("-") || t == QLatin1String("0")) return;
    if (bPodeQtdNegativa) {
        const Money q = quantidadeDaCaixa();
        if (q >= Money(1)) DBEditQuantidade->setText(CurrToStr(-q));
    }
    AtualizaTotais();
}

// Runs when focus leaves quantity or price for another box. An empty quantity brings the operator
// back to it and returns false; otherwise the totals are brought up to date.
bool TfFormBaseItem::QuantidadeExit()
{
    if (DBEditQuantidade->text().trimmed().isEmpty()) {
        VendaValores::Informa(QStringLiteral("Atenção... é necessário informar uma quantidade."));
        DBEditQuantidade->setFocus();
        return false;
    }
    AtualizaTotais();
    return true;
}

// Recomputes the item total from the boxes. The rate changes the unit price first, and the result
// is multiplied by the quantity: price 20.00, discount 10 and quantity 3 give 18.00 and then
// 54.00. A surcharge above zero takes precedence over a discount; with both at zero the price
// stays as it is. An empty quantity keeps the total shown before.
void TfFormBaseItem::AtualizaTotais()
{
    if (DBEditQuantidade->text().trimmed().isEmpty()) return;
    const Money preco = precoDaCaixa();
    const Money quantidade = quantidadeDaCaixa();
    Money taxa;
    Money unitario;
    if (vAcrescimo > Money()) {
        unitario = preco + preco.percent(vAcrescimo);
        taxa = vAcrescimo;
    } else {
        unitario = preco - preco.percent(vDesconto);
        taxa = vDesconto;
    }
    totalItem_ = unitario.mul(quantidade);
    editTotalItem->setText(FormatCurr(QStringLiteral("#,##0.00"), totalItem_));
    edtDescAcresc->setText(FormatCurr(QStringLiteral("0.00"), taxa));
}

// ---------------------------------------------------------------------- discount or surcharge

void TfFormBaseItem::ac_descacrescExecute()
{
    // Empty and zero are tested apart only to give different messages, since precoDaCaixa reads
    // both as zero.
    if (DBEditPreco->text().trimmed().isEmpty()) {
        VendaValores::Informa(QStringLiteral("Atenção... antes de dar desconto é necessário ter o preço do produto."));
        return;
    }
    if (precoDaCaixa() <= Money()) {
        VendaValores::Informa(QStringLiteral("Atenção... preço unitário do produto menor ou igual a Zero (0) ."));
        return;
    }
    auto dialogo = std::make_unique<TFDescontoAcrescimo>(this);
    Dialogs().ShowModal(dialogo.get());
    if (!dialogo->confirmou) return;
    // The position in the combo is passed on as the operation, so the order of its entries has to
    // agree with the op constants used in the switch.
    AplicaDescontoAcrescimo(dialogo->ComboOperacao->currentIndex(), dialogo->Valor());
}

// Turns the chosen operation into a percentage and recomputes the total. An accepted rate clears
// the opposite one, so discount and surcharge are not both in force. A refused value leaves the
// earlier rates untouched and returns false.
bool TfFormBaseItem::AplicaDescontoAcrescimo(int operacao, Money v)
{
    const Money preco = precoDaCaixa();
    if (preco <= Money()) {
        VendaValores::Informa(QStringLiteral("Atenção... preço unitário do produto menor ou igual a Zero (0) ."));
        return false;
    }
    const QString zerado = QStringLiteral("Valor zerado ou negativo. Operação não realizada.");
    // Given back (negative quantities) a money amount is taken by its size; only zero is refused.
    auto dinheiroValido = [&]() {
        // When negative quantities are allowed, -2.00 passes here because the callers use v.abs();
        // otherwise it is refused together with zero.
        if (bPodeQtdNegativa) {
            if (v.isZero()) {
                VendaValores::Informa(QStringLiteral("Valor zerado. Operação não realizada."));
                return false;
            }
            return true;
        }
        if (v <= Money()) {
            VendaValores::Informa(zerado);
            return false;
        }
        return true;
    };
    bool aceito = true;
    switch (operacao) {
    case opDescontoDinheiro:
        // The amount comes off every unit: it must stay below the unit price.
        if (v.abs() >= preco) {
            VendaValores::Informa(QStringLiteral("Desconto não pode ser superior ou igual ao valor do Sub-Total."));
            aceito = false;
        } else if ((aceito = dinheiroValido())) {
            // Money is stored as a percentage of the unit price, the form AtualizaTotais and the
            // saved record use: 2.00 off a price of 8.00 becomes 25, which brings the unit to
            // 6.00.
            vDesconto = VendaValores::PercentualCortado(v.abs(), preco);
            vAcrescimo = Money();
        }
        break;
    case opDescontoPercentual:
        // The rule answers with the reason for refusing, and an empty text means the percentage is
        // accepted.
        if (const QString motivo = VendaValores::RecusaDescontoPercentual(v); !motivo.isEmpty()) {
            VendaValores::Informa(motivo);
            aceito = false;
        } else {
            vDesconto = v;
            vAcrescimo = Money();
        }
        break;
    case opAcrescimoDinheiro:
        if ((aceito = dinheiroValido())) {
            vAcrescimo = VendaValores::PercentualCortado(v.abs(), preco);
            vDesconto = Money();
        }
        break;
    case opAcrescimoPercentual:
        if (v <= Money()) {
            VendaValores::Informa(zerado);
            aceito = false;
        } else {
            vAcrescimo = v;
            vDesconto = Money();
        }
        break;
    // Clears both rates and ignores the value, so a zero or negative one is no obstacle here.
    case opCancelarDescontoAcrescimo:
        vDesconto = vAcrescimo = Money();
        break;
    // An operation outside the list changes nothing and still returns true.
    default:
        break;
    }
    AtualizaTotais();
    return aceito;
}

// ---------------------------------------------------------------------- save, cancel, exit

bool TfFormBaseItem::ac_salvarExecute()
{
    const QString id = DBEditID_Produto->text().trimmed();
    if (id.isEmpty()) {
        VendaValores::Informa(QStringLiteral("Atenção... é necessário informar o ID do Produto."));
        DBEditID_Produto->setFocus();
        return false;
    }
    // Text that is not a number converts to 0, so it is refused here as well.
    if (id.toInt() <= 0) {
        VendaValores::Informa(QStringLiteral("Atenção... é necessário informar o ID do Produto maior que zero."));
        DBEditID_Produto->setFocus();
        return false;
    }
    if (EdtCodigoBarra->text().trimmed().isEmpty()) {
        VendaValores::Informa(QStringLiteral("Atenção... é necessário informar o Código de Barra."));
        EdtCodigoBarra->setFocus();
        return false;
    }
    if (DBEditQuantidade->text().trimmed().isEmpty()) {
        VendaValores::Informa(QStringLiteral("Atenção... é necessário informar a Quantidade."));
        DBEditQuantidade->setFocus();
        return false;
    }
    // Unreadable text also reads as zero and is stopped by this test.
    if (!bPodeQtdNegativa && quantidadeDaCaixa() <= Money()) {
        VendaValores::Informa(QStringLiteral("Atenção... é necessário informar a Quantidade maior que zero."));
        DBEditQuantidade->setFocus();
        return false;
    }
    // The price, cost and bar code are those of the product found last: an identifier typed over
    // afterwards is looked up first (Enter), not saved with them.
    if (id.toInt() != idPreenchido_) {
        VendaValores::Informa(QStringLiteral("Atenção... o produto do ID digitado ainda não foi localizado: tecle Enter no ID Produto."));
        DBEditID_Produto->setFocus();
        return false;
    }
    // After a save that left the dialog open, the record is already posted; a further save has to
    // reopen it before writing its fields.
    if (!editando()) itens_->Edit();
    UpdateRecordOf(this, itens_);
    // The same NumeroItem under which MaiorItemDocumento looked for the highest item, so the
    // record is counted when the next one is numbered.
    itens_->FieldByName(NomeCampoNumero).SetAsInteger(NumeroItem);
    // The record receives the two percentages, also when the operator typed money. The total on
    // screen is not written here.
    itens_->FieldByName(QStringLiteral("TAXADESCONTO")).SetAsMoney(vDesconto);
    itens_->FieldByName(QStringLiteral("TAXAACRESCIMO")).SetAsMoney(vAcrescimo);
    itens_->Post();
    if (itens_->ApplyUpdates(0) != 0) {
        // Reported by the data module; the record stays to be corrected.
        itens_->Edit();
        return false;
    }
    // Must follow Post: done cancels a record still being edited, and would throw this one away.
    if (pFecharAposGravar) done(QDialog::Accepted);
    return true;
}

// Drops the pending changes whatever state the record is in, whereas ac_sairExecute leaves that to
// done, which cancels only while editing.
void TfFormBaseItem::ac_cancelarExecute()
{
    itens_->CancelUpdates();
    done(QDialog::Rejected);
}

void TfFormBaseItem::ac_sairExecute()
{
    done(QDialog::Rejected);
}

// QDialog brings its ways of closing here, the caption button included, so this is the one place
// that keeps an unfinished item from staying in the caller's dataset. After a successful save the
// record is no longer being edited and is left alone.
void TfFormBaseItem::done(int r)
{
    if (editando()) itens_->CancelUpdates();
    QDialog::done(r);
}

// ---------------------------------------------------------------------- keys

void TfFormBaseItem::keyPressEvent(QKeyEvent* e)
{
    switch (e->key()) {
    case Qt::Key_F5:
        ac_cancelarExecute();
        return;
    case Qt::Key_F6:
        ac_salvarExecute();
        return;
    case Qt::Key_F7:
        ac_descacrescExecute();
        return;
    case Qt::Key_Escape:
        ac_sairExecute();
        return;
    default:
        QDialog::keyPressEvent(e);
    }
}

// Gives Enter its lookup or recalculation in three boxes and limits what can be typed in the bar
// code box. Returning true consumes the key, so Enter does not travel on to the dialog's own
// handling.
bool TfFormBaseItem::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
        if (o == EdtCodigoBarra) {
            if (enter) {
                CodigoBarraEnter();
                return true;
            }
            const QString t = k->text();
            // Keys that carry no text, such as the arrows and F5 to F7, must pass, or they would
            // stop working while this box has the focus. Of the rest, a single letter or digit is
            // accepted; a typed "-" or space beeps and is dropped.
            const bool controle = t.isEmpty() || k->key() == Qt::Key_Backspace || k->key() == Qt::Key_Tab
                                  || k->key() == Qt::Key_Backtab || k->key() == Qt::Key_Escape;
            if (!controle && !(t.size() == 1 && t[0].isLetterOrNumber())) {
                QApplication::beep();
                return true;
            }
        } else if (enter && o == DBEditID_Produto) {
            IdProdutoEnter();
            return true;
        } else if (enter && o == DBEditQuantidade) {
            QuantidadeEnter();
            return true;
        }
    } else if (e->type() == QEvent::FocusOut && (o == DBEditQuantidade || o == DBEditPreco) && isVisible()) {
        // Only a move to another box of the dialog counts, not a message window taking the focus.
        const auto motivo = static_cast<QFocusEvent*>(e)->reason();
        // Focus moved by a plain setFocus carries another reason, so preencheProduto, or
        // QuantidadeExit sending the operator back, does not set off this check again.
        if (motivo == Qt::TabFocusReason || motivo == Qt::BacktabFocusReason || motivo == Qt::MouseFocusReason)
            QuantidadeExit();
    }
    // Focus events are only observed and still reach the box, which needs them for its own work.
    return QDialog::eventFilter(o, e);
}
