// The "Incluir Item" tab of the invoice form: a product found by its bar code, its prices
// and rates proposed, the edits' totals, and "Gravar Item" writing the item, its DIFAL row
// and the note's totals in one transaction; altering and removing an item of the grid.
#include "fiscal/uNotaFiscal.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <limits>
#include <stdexcept>

#include "data/ConfiguracoesGerais.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "fiscal/NotaFiscalItemCalculo.h"
#include "fiscal/NotaFiscalCampos.h"
#include "fiscal/NotaFiscalItemGravacao.h"
#include "formparts/CadastroControles.h"
#include "data/fiscal/uConfiguracao_NFe_NFCe.h"
#include "formparts/uConsultaProduto.h"
#include "data/reports/uDMRelClient.h"
#include "platform/ClientDataSet.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"
#include "sales/taxes/NFCupomItemCalculo.h"
#include "shell/base/FormBaseHooks.h"

namespace {

namespace calc = NotaFiscalItemCalculo;
namespace grav = NotaFiscalItemGravacao;

TClientDataSet& notaDs() { return *DMClient->cdsNotaFiscal; }
// The product found by localizaProdutoItem is read through here. The proposal of prices, the stock
// warning and the save all depend on that lookup having run last for the right code. The search
// window uses another dataset, cdsConsProduto.
TClientDataSet& produtoDs() { return *DMClient->sdsConsProduto; }

using nf_opcoes::editando;
using nf_opcoes::texto;
using nf_opcoes::valor;
// Fixed decimals with a comma and no thousands separator: 1234.5 with two places gives "1234,50",
// a form that num() reads back.
QString mostra(Money v, int casas) { return v.toSqlText(casas).replace(QLatin1Char('.'), QLatin1Char(',')); }

// Opens and closes the short progress window of a step.
struct Progresso {
    explicit Progresso(const QString& t) : titulo(t) { Dialogs().ProgressShown(titulo, QString()); }
    ~Progresso() { fecha(); }
    // Called ahead of the destructor wherever a message follows, so the progress window does not
    // stay under it. The flag keeps the destructor from closing the same title a second time.
    void fecha()
    {
        if (aberto) Dialogs().ProgressClosed(titulo);
        aberto = false;
    }
    QString titulo;
    bool aberto = true;
};

// Event filter that gives the grids their keyboard actions. It is created as a child of its grid,
// so it lives exactly as long as the grid and needs no deletion. Aborts raised by the form's
// handlers end here, because an exception must not travel through Qt's event delivery.
class TeclaGrade : public QObject {
public:
    TeclaGrade(TfNotaFiscal* f, QTableView* g) : QObject(g), form_(f), grade_(g) {}
    bool eventFilter(QObject* o, QEvent* e) override
    {
        // The release is used because the grid has by then handled the press and moved to its new
        // row, so the item loaded is the one now selected. It applies to the item grid alone.
        if (o == grade_ && e->type() == QEvent::KeyRelease && grade_ == form_->GridItens) {
            try {
                form_->CarregarItemImportacao();
            } catch (const EAbort&) {
            }
        }
        if (o == grade_ && e->type() == QEvent::KeyPress) {
            const int k = static_cast<QKeyEvent*>(e)->key();
            if (k == Qt::Key_Delete) {
                try {
                    form_->GridItensKeyDown(k, grade_);
                } catch (const EAbort&) {
                }
                // Delete is consumed in every grid carrying this filter, also when the form did
                // nothing with it, so the view does not process the key itself.
                return true;
            }
        }
        return QObject::eventFilter(o, e);
    }

private:
    TfNotaFiscal* form_;
    QTableView* grade_;
};

// A first item's header went with the item's transaction; when that rolled back, the
// header is put back as a row still to be inserted, in edit: the typed note is not lost, and
// it is written only with its first item (or by the note's own save), never on its own here.
void repoeCabecalho(TClientDataSet& n)
{
    try {
        // A row in edit is posted first, so that the values copied next include what was typed
        // last.
        if (editando(n)) n.Post();
        // The values are copied with their field names because the row itself is deleted below.
        // Calculated fields are left out: the dataset works them out and they cannot be restored
        // as data.
        QList<std::pair<QString, QVariant>> valores;
        for (int i = 0; i < n.FieldCount(); ++i)
            if (!n.Fields(i).Calculated()) valores.append({n.Fields(i).FieldName(), n.Fields(i).Value()});
        n.MergeChangeLog();
        // With the change log off, the deletion leaves no trace, so a later apply sends no DELETE
        // for a row the database does not have. The log must be on again before Append, or the row
        // would not be recorded as an insert.
        n.SetLogChanges(false);
        n.Delete();
        n.SetLogChanges(true);
        n.Append();
        for (const auto& v : valores) n.FieldByName(v.first).SetValue(v.second);
        n.Post();
        // The form goes on in edit state, as before the attempt, so the operator can correct the
        // item and try again.
        n.Edit();
    } catch (const std::exception&) {
        // Whatever step failed, the log is switched on again; left off, later edits of the note
        // would not be recorded for saving.
        n.SetLogChanges(true);
    }
}

// What a column of the item row holds: decimal(precision, scale) keeps fewer than
// precision - scale digits before the comma.
Money maximoDaColuna(int precisao, int escala)
{
    // Fifteen digits and more hold any amount the program computes.
    if (precisao - escala >= 15) return Money::fromRaw(std::numeric_limits<int64_t>::max());
    // Builds ten to the number of integer digits and takes off the smallest Money unit. For
    // decimal(15,2) there are 13 such digits, so the limit lies just under 10.000.000.000.000;
    // decimal(18,6) leaves 12, and decimal(18,2) has 16 and returned above.
    Money m(1);
    for (int i = 0; i < precisao - escala; ++i) m = m.mul(10LL);
    return m - Money::fromRaw(1);
}

// A value of the item the row cannot hold, named by the field it came from: the refusal's
// text, empty when it fits.
QString recusaDoValor(const QString& campo, Money v, int precisao, int escala)
{
    // The limit is cut, not rounded, to the two decimals shown in the message; rounding would lift
    // it to the first value that no longer fits. For decimal(15,2) it reads 9.999.999.999.999,99.
    const Money maximo = maximoDaColuna(precisao, escala).truncated(2);
    // The value is compared as the column would round it, with at most four decimals. For
    // decimal(15,2), 9.999.999.999.999,995 becomes 10.000.000.000.000,00 and is refused. Only the
    // upper side is tested, so a negative value must be turned positive by the caller.
    if (v.rounded(escala > 4 ? 4 : escala, Rounding::HalfAwayFromZero) <= maximo) return QString();
    return QStringLiteral("Atenção...\rO valor do campo \"%1\" (%2) é maior do que a Nota Fiscal comporta (no máximo %3).")
        .arg(campo, FormatMoney(v), FormatMoney(maximo));
}

const QString kNaoEncontrado = QStringLiteral("Atenção...\rCódigo de barra não encontrado ou não pertence ao Fornecedor.");
const QString kValidada = QStringLiteral("Atenção...\rNota validada, não pode ser alterado.");

}  // namespace

// The recalculations on leaving a field use this directly. The save first runs the same texts
// through LeValorDigitado, which can tell that a text is not a number, before it relies on the
// values read here.
Money TfNotaFiscal::num(QLineEdit* e) const
{
    // "1.234,56" as the edits show it, or a plain "1234.56".
    // Quantities, unit prices and rates of up to four decimals.
    return ValorDigitado(e->text(), 4);
}

void TfNotaFiscal::montaAbaItens()
{
    auto* g = new QGridLayout(tshInseirItens);
    g->setContentsMargins(4, 2, 4, 2);
    g->setVerticalSpacing(2);
    // Creates the edit into the member passed by reference and returns it, so one call can both
    // create the edit and place it through par. The object name repeats the member's name.
    const auto edit = [this](QLineEdit*& e, const char* nome, const QString& texto) {
        e = new QLineEdit(texto, tshInseirItens);
        e->setObjectName(QString::fromLatin1(nome));
        return e;
    };
    int col = 0;
    const auto par = [&](const QString& rotulo, QWidget* w, int linha) {
        g->addWidget(new QLabel(rotulo, tshInseirItens), linha * 2, col);
        g->addWidget(w, linha * 2 + 1, col);
        ++col;
    };
    edit(EdtCodigoBarra, "EdtCodigoBarra", QString());
    EdtCodigoBarra->setToolTip(QStringLiteral("Para alterar a quantidade, digite a quantidade desejada e tecle INSERT no teclado"));
    par(QStringLiteral("Código de Barra"), EdtCodigoBarra, 0);
    bbLocalizaProduto = new QPushButton(QStringLiteral("..."), tshInseirItens);
    bbLocalizaProduto->setObjectName(QStringLiteral("bbLocalizaProduto"));
    g->addWidget(bbLocalizaProduto, 1, col++);
    labelDescricaoFornecedor = new QLabel(tshInseirItens);
    labelDescricaoFornecedor->setObjectName(QStringLiteral("labelDescricaoFornecedor"));
    g->addWidget(labelDescricaoFornecedor, 1, col, 1, 6);
    col = 0;
    par(QStringLiteral("Quantidade"), edit(editItemQuantidade, "editItemQuantidade", QStringLiteral("0")), 1);
    par(QStringLiteral("Preço"), edit(editItemValorItem, "editItemValorItem", QStringLiteral("0")), 1);
    par(QStringLiteral("Vl.Desconto"), edit(editItemDesconto, "editItemDesconto", QStringLiteral("0")), 1);
    par(QStringLiteral("Vl.Outros"), edit(editItemValorOutros, "editItemValorOutros", QStringLiteral("0")), 1);
    par(QStringLiteral("Valor Total"), edit(editItemValorTotal, "editItemValorTotal", QStringLiteral("0")), 1);
    par(QStringLiteral("(%)-ICMS"), edit(editItemAliqICMS, "editItemAliqICMS", QStringLiteral("0")), 1);
    par(QStringLiteral("(%)-ICMS ST"), edit(editItemAliqICMS_ST, "editItemAliqICMS_ST", QStringLiteral("0")), 1);
    par(QStringLiteral("(%)-R.B.C.ICMS"), edit(edtRedBaseCalcICMS, "edtRedBaseCalcICMS", QStringLiteral("0")), 1);
    col = 0;
    par(QStringLiteral("(%)-IPI"), edit(editItemAliqIPI, "editItemAliqIPI", QStringLiteral("0")), 2);
    par(QStringLiteral("Vl. IPI"), edit(editItemValorIPI, "editItemValorIPI", QStringLiteral("0")), 2);
    // The IPI value is worked out by editItemAliqIPIExit from the total and the rates, so it
    // cannot be typed.
    editItemValorIPI->setReadOnly(true);
    par(QStringLiteral("(%)-II"), edit(edtTaxaII, "edtTaxaII", QStringLiteral("0")), 2);
    par(QStringLiteral("NCM"), edit(editItemNCM, "editItemNCM", QStringLiteral("00000000")), 2);
    par(QStringLiteral("CST"), edit(editItemCST, "editItemCST", QStringLiteral("0000")), 2);
    cBoxItemCFOP = new QComboBox(tshInseirItens);
    cBoxItemCFOP->setObjectName(QStringLiteral("cBoxItemCFOP"));
    cBoxItemCFOP->setEditable(true);
    // The item CFOP is chosen from the registered CFOPs (the header's list) or typed as one: a
    // digit, a dot and three digits; what is typed is never added to the list.
    cBoxItemCFOP->setModel(dblID_CFOP->model());
    cBoxItemCFOP->setInsertPolicy(QComboBox::NoInsert);
    // The pattern also accepts an unfinished code, such as "5" or "5.1", because the text passes
    // through those states while being typed. Whether the CFOP is registered is tested on saving.
    cBoxItemCFOP->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9](\\.[0-9]{0,3})?")), cBoxItemCFOP));
    // Giving a combo box a model selects its first entry. The text is emptied so that blank still
    // means "not chosen", which later lets the note's CFOP be proposed.
    cBoxItemCFOP->setEditText(QString());
    par(QStringLiteral("CFOP"), cBoxItemCFOP, 2);
    btGravarItem = new QPushButton(QStringLiteral("Gravar Item"), tshInseirItens);
    btGravarItem->setObjectName(QStringLiteral("btGravarItem"));
    g->addWidget(btGravarItem, 5, col, 1, 2);
    // The import-tax tab's base and value.
    auto* gi = qobject_cast<QGridLayout*>(TabImposto_Import->layout());
    // A layout already on the import-tax tab is reused, since a widget holds only one, and the new
    // fields go on the row after its last.
    if (!gi) gi = new QGridLayout(TabImposto_Import);
    const int li = gi->rowCount();
    edtBaseII = new QLineEdit(QStringLiteral("0"), TabImposto_Import);
    edtBaseII->setObjectName(QStringLiteral("edtBaseII"));
    edtValorII = new QLineEdit(QStringLiteral("0"), TabImposto_Import);
    edtValorII->setObjectName(QStringLiteral("edtValorII"));
    gi->addWidget(new QLabel(QStringLiteral("Valor de Base de Cálculo"), TabImposto_Import), li, 0);
    gi->addWidget(edtBaseII, li, 1);
    gi->addWidget(new QLabel(QStringLiteral("Valor imposto de importação"), TabImposto_Import), li, 2);
    gi->addWidget(edtValorII, li, 3);

    // Wraps a handler so that an EAbort, thrown once the operator has been told why, ends quietly
    // instead of leaving a Qt slot. Other exceptions are not held back.
    const auto seguro = [](auto&& f) {
        return [f] {
            try {
                f();
            } catch (const EAbort&) {
            }
        };
    };
    // The code takes letters, digits and "-"; the CST digits and "-".
    EdtCodigoBarra->setValidator(
        new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-0-9A-Za-z]*")), EdtCodigoBarra));
    editItemCST->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[-0-9]*")), editItemCST));
    // What the item row holds: a CST of up to four characters.
    editItemCST->setMaxLength(4);
    connect(EdtCodigoBarra, &QLineEdit::returnPressed, this, seguro([this] { EdtCodigoBarraKeyPress(); }));
    connect(bbLocalizaProduto, &QPushButton::clicked, this, seguro([this] { bbLocalizaProdutoClick(); }));
    connect(editItemValorTotal, &QLineEdit::editingFinished, this, seguro([this] { editItemValorTotalExit(); }));
    // The reduction field passes the focus to "Gravar Item", and the CFOP below passes it to the
    // reduction, whatever the order in which the controls were created.
    connect(edtRedBaseCalcICMS, &QLineEdit::editingFinished, this, [this] { btGravarItem->setFocus(); });
    if (QLineEdit* cfop = cBoxItemCFOP->lineEdit())
        connect(cfop, &QLineEdit::editingFinished, this, [this] { edtRedBaseCalcICMS->setFocus(); });
    connect(editItemQuantidade, &QLineEdit::editingFinished, this, seguro([this] { editItemQuantidadeExit(); }));
    // Price, discount and other values share one handler, because a change in any of them means
    // the total and the IPI are worked out again.
    for (QLineEdit* e : {editItemValorItem, editItemDesconto, editItemValorOutros})
        connect(e, &QLineEdit::editingFinished, this, seguro([this] { editItemValorItemExit(); }));
    connect(editItemAliqIPI, &QLineEdit::editingFinished, this, seguro([this] { editItemAliqIPIExit(); }));
    connect(editItemCST, &QLineEdit::editingFinished, this, seguro([this] { editItemCSTExit(); }));
    connect(editItemNCM, &QLineEdit::editingFinished, this, seguro([this] { editItemNCMExit(); }));
    connect(edtTaxaII, &QLineEdit::editingFinished, this, seguro([this] { edtTaxaIIExit(); }));
    connect(btGravarItem, &QPushButton::clicked, this, seguro([this] { btGravarItemClick(); }));
    // Each grid that exists gets a filter of its own. Deleting in any but the item grid has no
    // effect, as GridItensKeyDown checks which grid called.
    for (QTableView* grade : {GridItens, GridDifal, GridPagamentos, GridNotasRef, GridPagar, GridPagarPG})
        if (grade) grade->installEventFilter(new TeclaGrade(this, grade));
}

bool TfNotaFiscal::localizaProdutoItem(const QString& codigo, bool restringe)
{
    const QString devolucao = ConfigGerais::Texto(QStringLiteral("CFOPDEVOLUCAO"));
    // With restringe false, the configured return CFOP takes the place of the item's, so what is
    // chosen in the combo box plays no part in the search condition. An outgoing item is looked up
    // this way when saved.
    const QString cfopItem = restringe ? cBoxItemCFOP->currentText() : devolucao;
    return DMClient->LocalizaProdutoEmpresa_SDS(calc::CondicaoProduto(DMClient->idEmpresa_DM, codigo, !Saida(), cfopItem,
                                                                      devolucao, texto(notaDs(), "ID_FORNECEDOR").toInt()));
}

void TfNotaFiscal::PreencherItemProduto()
{
    // Works on the row left by the last product lookup, so callers run localizaProdutoItem first.
    // It overwrites the price, rates, NCM and CST edits; the quantity, discount and CFOP are not
    // touched.
    TClientDataSet& p = produtoDs();
    const bool longa = ConfigGerais::Texto(QStringLiteral("USAR_DESCRICAO_LONGA_NF")).trimmed() == QLatin1String("S");
    labelDescricaoFornecedor->setText(QStringLiteral("Produto: ") + texto(p, longa ? "DESCRICAOLONGA" : "DESCRICAOECF").trimmed()
                                      + QStringLiteral("  Estoque: ") + valor(p, "ESTOQUE").toPlainString());
    const bool devolucao = texto(notaDs(), "ID_CFOP").trimmed() == ConfigGerais::Texto(QStringLiteral("CFOPDEVOLUCAO")).trimmed();
    // Only a note whose header CFOP is the configured return CFOP is offered the sale price; any
    // other note is offered the purchase price. Six decimals are written so that small unit prices
    // are not cut.
    editItemValorItem->setText(mostra(valor(p, devolucao ? "PRVENDA" : "PRCOMPRA"), 6));
    editItemAliqICMS->setText(mostra(valor(p, "PORCICMS"), 2));
    // The NCM of the product's NCM row (the second NCM_SH column of the lookup).
    QString ncm = texto(p, "NCM_SH_1");
    if (ncm.trimmed().isEmpty()) ncm = texto(p, "NCM_SH");
    // The dots are removed because the save accepts only eight plain digits: "8471.30.12" becomes
    // "84713012".
    editItemNCM->setText(ncm.remove(QLatin1Char('.')).trimmed());
    editItemCST->setText(texto(p, "CST").trimmed());
    editItemAliqIPI->setText(mostra(valor(p, "TAXA_IPI"), 2));
    editItemAliqICMS_ST->setText(mostra(valor(p, "TAXA_ICMS_ST"), 2));
}

void TfNotaFiscal::AvisarEstoqueNegativo()
{
    TClientDataSet& p = produtoDs();
    // Without a product on hand there is no stock to compare, so the method returns silently. It
    // never stops its caller, whichever way it ends.
    if (!p.Active() || p.IsEmpty()) return;
    const auto aviso = calc::AvisoEstoque(Saida(), texto(notaDs(), "ID_CFOP"), texto(p, "CODBAR").trimmed(), valor(p, "ESTOQUE"),
                                          num(editItemQuantidade));
    // The message window: product title line, module line, yellow panel; it only warns.
    if (aviso)
        Dialogs().MessagePanel(*aviso, texto(p, "DESCRICAOECF").trimmed(), QStringLiteral("Modulo - Nota Fiscal"), 0x00FFFF);
}

void TfNotaFiscal::EdtCodigoBarraKeyPress()
{
    if (texto(notaDs(), "STATUS_NOTA").trimmed() == QLatin1String("V")) {
        ShowMessage(kValidada);
        Abort();
    }
    const QString codigo = EdtCodigoBarra->text().trimmed();
    // Enter on an empty code opens the product search. The code chosen there is put in this field,
    // and Enter must be pressed again to run the checks below.
    if (codigo.isEmpty()) {
        bbLocalizaProdutoClick();
        EdtCodigoBarra->setFocus();
        return;
    }
    Progresso prog(QStringLiteral("Pesquisando código de barra..."));
    if (!localizaProdutoItem(codigo, true)) {
        // Here and in the refusals below, the progress window is closed before the message, which
        // would otherwise open while it is still showing.
        prog.fecha();
        ShowMessage(kNaoEncontrado);
        EdtCodigoBarra->setFocus();
        Abort();
    }
    TClientDataSet& p = produtoDs();
    // When the supplier restriction applies, the product found must also name the note's supplier
    // in its own row. The lookup's condition alone is not taken as enough.
    if (calc::RestringeFornecedor(!Saida(), cBoxItemCFOP->currentText(), ConfigGerais::Texto(QStringLiteral("CFOPDEVOLUCAO")))
        && texto(p, "ID_FORNECEDOR").toInt() != texto(notaDs(), "ID_FORNECEDOR").toInt()) {
        prog.fecha();
        ShowMessage(QStringLiteral("Atenção...\rO produto não pertence ao fornecedor da Nota Fiscal."));
        Abort();
    }
    if (texto(p, "SERVICO").trimmed() == QLatin1String("S")) {
        prog.fecha();
        ShowMessage(QStringLiteral("Atenção...\rCódigo de barra está definido como \"SERVIÇO\"."));
        EdtCodigoBarra->setFocus();
        Abort();
    }
    // Only an explicit "N" makes a product inactive; a blank flag lets it through.
    if (texto(p, "ATIVO").trimmed() == QLatin1String("N")) {
        prog.fecha();
        ShowMessage(QStringLiteral("Atenção...\rO código de barra está \"INATIVO\"."));
        EdtCodigoBarra->setFocus();
        Abort();
    }
    PreencherItemProduto();
    // At this point the quantity edit still holds its earlier text, as the 1 is proposed below.
    // Leaving the quantity warns again with the amount actually typed.
    AvisarEstoqueNegativo();
    // The note's CFOP is proposed only into an empty field. A CFOP chosen for the previous item is
    // kept, since limpaItem does not clear it.
    if (cBoxItemCFOP->currentText().trimmed().isEmpty()) cBoxItemCFOP->setEditText(texto(notaDs(), "ID_CFOP").trimmed());
    editItemQuantidade->setText(QStringLiteral("1"));
    editItemQuantidade->setFocus();
    // The proposed 1 is selected, so that typing a quantity replaces it instead of adding digits
    // to it.
    editItemQuantidade->selectAll();
}

bool TfNotaFiscal::recalculaTotalItem()
{
    const Money d = num(editItemDesconto);
    // The total is rebuilt from quantity, price and discount, so leaving any of those fields
    // replaces a total typed by hand.
    const Money t = calc::TotalItem(num(editItemQuantidade), num(editItemValorItem), d);
    editItemValorTotal->setText(mostra(t, 4));
    // The IPI is computed from the text of the total, so it must follow the line that writes the
    // new total.
    editItemAliqIPIExit();
    if (cBoxItemCFOP->currentText().trimmed().isEmpty()) cBoxItemCFOP->setEditText(texto(notaDs(), "ID_CFOP").trimmed());
    // The total must be above both zero and the discount typed: a total of 10,00 with a discount
    // of 10,00 is refused. The false result keeps editItemQuantidadeExit from adding a stock
    // warning to this message.
    if (t <= d || t <= Money()) {
        ShowMessage(QStringLiteral("Atenção...\r O valor do Desconto não pode ser maior ou igual ao Valor Total."));
        editItemDesconto->setText(QStringLiteral("0"));
        return false;
    }
    return true;
}

void TfNotaFiscal::editItemQuantidadeExit()
{
    // Leaving the quantity for "Gravar Item" does not warn here: the save warns itself, and a
    // message shown on the way would take the click.
    if (recalculaTotalItem() && QApplication::focusWidget() != btGravarItem) AvisarEstoqueNegativo();
}

void TfNotaFiscal::editItemValorItemExit() { recalculaTotalItem(); }

void TfNotaFiscal::editItemAliqIPIExit()
{
    // All four inputs are read from the edits, not passed in, so whoever changes the total must
    // write it to its edit before calling this.
    editItemValorIPI->setText(mostra(calc::ValorIPI(num(editItemValorTotal), num(editItemAliqIPI), num(edtTaxaII), num(edtValorII)), 2));
}

void TfNotaFiscal::editItemCSTExit()
{
    // The regime comes from the company row currently in cdsEmpresa, so the same typed CST can be
    // completed differently for another company.
    editItemCST->setText(NFCupomItemCalculo::CSTComZeros(editItemCST->text(), texto(*DMClient->cdsEmpresa, "TIPO_REGIME")));
}

void TfNotaFiscal::editItemNCMExit() { editItemNCM->setText(NFCupomItemCalculo::NCMOitoDigitos(editItemNCM->text())); }

void TfNotaFiscal::edtTaxaIIExit()
{
    const Money t = num(editItemValorTotal);
    // The base is shown with two decimals, but the tax is computed from the total as read: with
    // 100,1234 the base shows 100,12 while the rate is applied to 100,1234.
    edtBaseII->setText(FormatFloat(QStringLiteral("#,##0.00"), t.toDouble()));
    edtValorII->setText(FormatFloat(QStringLiteral("#,##0.00"), calc::ValorII(t, num(edtTaxaII)).toDouble()));
}

void TfNotaFiscal::limpaItem()
{
    // The CFOP and the ICMS base reduction keep their texts for the next item. The ICMS rates and
    // the CST also stay, until the next product found replaces them.
    EdtCodigoBarra->clear();
    editItemNCM->clear();
    for (QLineEdit* e : {editItemQuantidade, editItemValorItem, editItemValorTotal, editItemDesconto, editItemAliqIPI,
                         editItemValorIPI, editItemValorOutros, edtTaxaII, edtBaseII, edtValorII})
        e->setText(QStringLiteral("0"));
    // Back to insert mode. An alteration sets "A" and disables the bar code; without this reset,
    // the next save would write over the item altered last.
    vModoItem = QStringLiteral("I");
    // The field must be enabled before it is given the focus, since a disabled widget cannot take
    // it.
    EdtCodigoBarra->setEnabled(true);
    EdtCodigoBarra->setFocus();
}

// The save goes through checks on the typed texts, then the calculation, then checks on the
// computed figures, and only then GravaItem. Refusals before that point leave the edits filled in
// for correction. On success the items and totals are read again and the tab is cleared.
void TfNotaFiscal::btGravarItemClick()
{
    // The header may be posted on the way (a note's first item): what was typed goes with it.
    guardaInfAdicDigitada();
    Progresso prog(QStringLiteral("Validando registro inserido..."));
    ValidarCabecalho();
    AvisarEstoqueNegativo();
    const QString codigo = EdtCodigoBarra->text().trimmed();
    // An incoming item is looked up here under the supplier restriction; an outgoing one is looked
    // up further down without it. One of the two must run, because the cost price and product id
    // used later come from the row it leaves.
    if (!Saida() && !localizaProdutoItem(codigo, true)) {
        prog.fecha();
        ShowMessage(kNaoEncontrado);
        EdtCodigoBarra->setFocus();
        Abort();
    }
    btGravarItem->setEnabled(false);
    // The destructor enables the button again on every exit, by return or by exception. While it
    // is disabled, a second click cannot start another save of the same item.
    struct Reabilita {
        QPushButton* b;
        ~Reabilita() { b->setEnabled(true); }
    } reabilita{btGravarItem};

    TClientDataSet& n = notaDs();
    // Closes the progress window, shows the reason and moves the focus to the field at fault, or
    // nowhere when none is given. It does not leave the method itself, so each use is followed by
    // a return or an Abort.
    const auto recusa = [&](const QString& m, QWidget* foco) {
        prog.fecha();
        ShowMessage(m);
        if (foco) foco->setFocus();
    };
    // Every value typed is a number the item row holds, or the field is named before anything
    // is written (the note's header included).
    struct CampoItem {
        QLineEdit* edit;
        QString rotulo;
        int precisao, escala;
        bool percentual;  // a rate of at most 100 %
    };
    // Precision and scale are those of the column each value goes to. Only the two ICMS rates and
    // the base reduction are held to 100 %; the IPI and import-tax rates are limited by their
    // columns alone, since such rates can pass 100.
    const CampoItem campos[] = {
        {editItemQuantidade, QStringLiteral("Quantidade"), 18, 2, false},
        {editItemValorItem, QStringLiteral("Preço"), 15, 2, false},
        {editItemDesconto, QStringLiteral("Vl.Desconto"), 15, 2, false},
        {editItemValorOutros, QStringLiteral("Vl.Outros"), 18, 6, false},
        {editItemValorTotal, QStringLiteral("Valor Total"), 15, 2, false},
        {editItemAliqICMS, QStringLiteral("(%)-ICMS"), 15, 2, true},
        {editItemAliqICMS_ST, QStringLiteral("(%)-ICMS ST"), 15, 2, true},
        {edtRedBaseCalcICMS, QStringLiteral("(%)-R.B.C.ICMS"), 18, 6, true},
        {editItemAliqIPI, QStringLiteral("(%)-IPI"), 15, 2, false},
        {edtTaxaII, QStringLiteral("(%)-II"), 15, 2, false},
        {edtBaseII, QStringLiteral("Valor de Base de Cálculo"), 18, 6, false},
        {edtValorII, QStringLiteral("Valor imposto de importação"), 18, 6, false},
    };
    for (const CampoItem& c : campos) {
        const QString typed = c.edit->text().trimmed();
        // An empty edit leaves the value at zero and passes this loop. Where zero is not
        // acceptable, as in the total, the checks further down refuse it.
        Money v;
        if (!typed.isEmpty() && !LeValorDigitado(typed, v, 6))
            return recusa(QStringLiteral("Atenção...\rO valor \"%1\" do campo \"%2\" não é um número.").arg(typed, c.rotulo), c.edit);
        if (v < Money())
            return recusa(QStringLiteral("Atenção...\rO campo \"%1\" não pode ser negativo.").arg(c.rotulo), c.edit);
        if (c.percentual && v > Money(100))
            return recusa(QStringLiteral("Atenção...\rO campo \"%1\" deve ficar entre 0 e 100.").arg(c.rotulo), c.edit);
        const QString fora = recusaDoValor(c.rotulo, v, c.precisao, c.escala);
        if (!fora.isEmpty()) return recusa(fora, c.edit);
    }
    const Money q = num(editItemQuantidade), u = num(editItemValorItem), d = num(editItemDesconto), o = num(editItemValorOutros);
    const Money t = num(editItemValorTotal);
    // The same rule as in recalculaTotalItem, repeated because the total can be typed directly
    // after the last recalculation.
    if (t <= d || t <= Money()) {
        recusa(QStringLiteral("Atenção...\rO valor do Desconto não pode ser maior ou igual ao Valor Total."), editItemQuantidade);
        editItemDesconto->setText(QStringLiteral("0"));
        Abort();
    }
    if (codigo.isEmpty()) return recusa(QStringLiteral("Atenção...\rÉ necessário informar o código de barra."), EdtCodigoBarra);
    if (Saida() && !localizaProdutoItem(codigo, false))
        return recusa(QStringLiteral("Atenção...\rO Produto não encotrado para o Código de barra informado : ") + codigo, EdtCodigoBarra);
    const bool complemento = texto(n, "TIPO_NOTA").trimmed() == QLatin1String("2");
    // A complementary note may carry an item without quantity, as it can add only a value. Its
    // total must still be above zero, which was tested above.
    if (!complemento && q <= Money())
        return recusa(QStringLiteral("Atenção...\rA Quantidade deve ser maior que zero."), editItemQuantidade);
    const QString cfopItem = cBoxItemCFOP->currentText().trimmed();
    if (cfopItem.isEmpty())
        return recusa(QStringLiteral("Atenção...\rO CFOP do Item deve ser preenchida."), cBoxItemCFOP);
    // The whole text must match an entry of the list. The validator lets a partial code such as
    // "5.1" through, and it is stopped here.
    if (cBoxItemCFOP->findText(cfopItem, Qt::MatchFixedString) < 0)
        return recusa(QStringLiteral("Atenção...\rO CFOP do Item \"") + cfopItem + QStringLiteral("\" não está cadastrado."), cBoxItemCFOP);
    if (t <= Money()) return recusa(QStringLiteral("Atenção...\rO Valor Total deve ser maior que zero."), editItemValorTotal);

    // The flags come from the CFOP of the note's header, not the item's. The result is kept
    // because cdsCFOP may be read only when the code was found; otherwise both flags stay false.
    const bool achouCfop = posicionaCFOP(texto(n, "ID_CFOP"));
    TClientDataSet& cfop = *DMClient->cdsCFOP;
    const bool ativo = achouCfop && texto(cfop, "CFOP_CREDITO_ATIVO_IMOB").trimmed() == QLatin1String("S");
    const QString ncm = editItemNCM->text().trimmed();
    // The item row holds the NCM as its eight digits.
    if (!ncm.isEmpty() && !QRegularExpression(QStringLiteral("^[0-9]{8}$")).match(ncm).hasMatch())
        return recusa(QStringLiteral("Atenção...\rO NCM do Item deve ter 8 dígitos: ") + ncm, editItemNCM);
    // Eight zeros are the edit's starting text and count as not filled in. A header CFOP of fixed
    // assets is the one case in which the item may go without an NCM.
    if (!ativo && (ncm.isEmpty() || ncm == QLatin1String("00000000"))) {
        recusa(QStringLiteral("Atenção...\rO NCM deve ser preenchio no Produto, para evitar possíveis problemas com a NFe."), nullptr);
        Abort();
    }

    TConfiguracao_NFe_NFCe* cfg = TConfiguracao_NFe_NFCe::GetInstance();
    calc::TEntradaItem e;
    e.quantidade = q;
    e.unitario = u;
    e.descontoUnitario = d;
    e.outros = o;
    e.total = t;
    e.aliquotaICMS = num(editItemAliqICMS);
    e.aliquotaST = num(editItemAliqICMS_ST);
    e.reducao = num(edtRedBaseCalcICMS);
    e.taxaIPI = num(editItemAliqIPI);
    e.valorIPI = num(editItemValorIPI);
    e.baseII = num(edtBaseII);
    e.valorII = num(edtValorII);
    // The cost comes from the product row of the lookup made in this same save, not from any edit.
    e.precoCusto = valor(produtoDs(), "PRCUSTO");
    e.cst = editItemCST->text().trimmed();
    e.ncm = ncm;
    e.cfop = cfopItem;
    e.optanteSimples = texto(n, "REGIME_SIMPLES").trimmed() == QLatin1String("S");
    e.fornecedorExterior = bFornecedorExterior;
    e.cfopAtivoImobilizado = ativo;
    e.incidePisCofins = achouCfop && texto(cfop, "INCIDE_PIS_CONFIS").trimmed() == QLatin1String("S");
    e.complementoICMS = complemento && texto(n, "TIPO_COMPLEMENTO").trimmed() == QLatin1String("2");
    e.regime = cfg->Emit_TipoRegime;
    e.emitPIS = Money::fromDouble(cfg->Emit_PIS);
    e.emitCOFINS = Money::fromDouble(cfg->Emit_COFINS);

    grav::TGravacaoItem g;
    g.idNota = texto(n, "ID").toInt();
    // Zero asks for a new item. In mode "A" the id kept by AlterarItem1Click makes the write
    // replace that item.
    g.idItem = vModoItem == QLatin1String("A") ? vIDItemAlterar : 0;
    g.idProduto = texto(produtoDs(), "ID").toInt();
    g.idUsuario = DMClient->IDUsuario;
    // Fields that fit one by one can still multiply past what Money holds: 1.000.000.000.000 units
    // at 1.000.000.000.000 each give a 1 followed by 24 zeros, beyond any 64-bit number. The
    // overflow is turned into a message and nothing is written.
    try {
        g.item = calc::CalculaItem(e);
    } catch (const std::overflow_error&) {
        return recusa(QStringLiteral("Atenção...\rOs valores do item passam do que a Nota Fiscal comporta: confira \"Quantidade\" e \"Preço\"."),
                      editItemQuantidade);
    }
    // What the form computes from them goes to the row too: each figure fits its column.
    {
        const calc::TItemNota& i = g.item;
        const struct {
            const char* rotulo;
            Money v;
            int precisao, escala;
        } calculados[] = {
            {"Valor Total", i.valorTotal, 15, 2},      {"Base de Cálculo do ICMS", i.baseICMS, 15, 2},
            {"Valor do ICMS", i.valorICMS, 15, 2},     {"Vl. IPI", i.valorIPI, 15, 2},
            {"Valor do ICMS ST", i.valorICMSST, 15, 2}, {"Base de Cálculo do ICMS ST", i.baseICMSST, 18, 6},
            {"Valor do PIS", i.valorPIS, 15, 2},       {"Valor do COFINS", i.valorCOFINS, 15, 2},
            {"Valor do ISS", i.valorISS, 18, 6},       {"Vl.Desconto", i.valorDesconto, 15, 2},
            {"Preço de Custo", i.precoCusto, 15, 2},
        };
        for (const auto& c : calculados) {
            // The magnitude is tested, since recusaDoValor looks only at the upper limit: a
            // computed -5 is checked as 5. The focus goes to the quantity because these figures
            // have no single field of their own.
            const QString fora = recusaDoValor(QString::fromUtf8(c.rotulo), c.v < Money() ? Money() - c.v : c.v, c.precisao, c.escala);
            if (!fora.isEmpty()) return recusa(fora, editItemQuantidade);
        }
    }
    // The DIFAL is worked out before the write begins, from the base just computed, and travels
    // with the item. Without it g.difal stays empty, which also decides the error text below.
    if (bCalcularDifal) g.difal = InserirDifalItem(g.item.base);
    // True only for a new item whose next id in the note is 1. An alteration is ruled out first
    // and makes no query. The answer is taken before the write, because the failure handlers need
    // it too.
    const bool primeiro = g.idItem == 0 && grav::ProximoIdItem(DMServer->Conexao(), g.idNota) == 1;
    g.antes = [&n, primeiro] {
        // The note exists in the database before its first item.
        if (!primeiro) return;
        // Post needs a row in edit state, so one is opened if necessary. A failed apply throws,
        // which gives up the item with the header. On success the row returns to edit, as the
        // operator is still working on the note.
        if (!editando(n)) n.Edit();
        n.Post();
        if (n.ApplyUpdates(0) > 0) throw EKorva(QStringLiteral("Nota Fiscal"));
        n.Edit();
    };
    g.depoisDifal = aposDifalItem;
    int id = 0;
    try {
        id = grav::GravaItem(DMServer->Conexao(), g);
    } catch (const EAbort&) {
        // Passed on ahead of the general handler below, which would report a deliberate, already
        // explained stop as a database error.
        throw;
    } catch (const grav::ENotaFechada& ex) {
        // Closed at another station: no item, and the note shown as stored.
        prog.fecha();
        // If the header was to go with this item, it is put back before the edit is cancelled and
        // the stored note is loaded by its id.
        if (primeiro) repoeCabecalho(n);
        ShowMessage(ex.message());
        if (editando(n)) ac_cancelarExecute();
        carregaNota(g.idNota);
        Abort();
    } catch (const std::exception& ex) {
        prog.fecha();
        // The header is restored before the message, so when the operator returns to the form the
        // typed note is there, still waiting to be inserted.
        if (primeiro) repoeCabecalho(n);
        const QString erro = QString::fromUtf8(ex.what());
        if (g.difal)
            ShowMessage(QStringLiteral("Ocorreu um erro ao inserir o Difal do produto. Erro: ") + erro);
        else
            TDMClientBase::MostraErroSQL(QStringLiteral("Nota Fiscal Item"), erro);
        Abort();
    }
    if (Saida() && ConfigGerais::Texto(QStringLiteral("INCLUIR_NF_JA_COM_NUMERO")).trimmed() == QLatin1String("S"))
        ac_cancelar->setEnabled(false);
    // The item's write stored the header's totals: the header holds them as stored, so that
    // its own save finds the row as this station now knows it.
    n.AceitaGravados(grav::ColunasTotais());
    // The items are read again first, so that the totals made next and then stored include the
    // item just written.
    DMClient->SelecionaNotaFiscalItem(g.idNota);
    TotalizarNota();
    GravarTotaisNota();
    limpaItem();
    // Placed after the reload and the clearing, so that the grid ends on the item just saved, new
    // or altered.
    DMClient->cdsNotaFiscalItemRel->Locate(QStringLiteral("ID"), id);
}

// Brings the grid's current item into the edits for alteration. The checks of a newly typed
// product are run again, and nothing is written until "Gravar Item", which recognises the
// alteration by vModoItem and vIDItemAlterar.
void TfNotaFiscal::AlterarItem1Click()
{
    // The save action being enabled is what tells that the note is in edit mode.
    if (!ac_salvar->isEnabled()) {
        ShowMessage(QStringLiteral("Atenção...\rÉ necessário que a Nota Fiscal esteja em mode de Edição."));
        Abort();
    }
    TClientDataSet& it = *DMClient->cdsNotaFiscalItemRel;
    if (!it.Active() || it.IsEmpty()) return;
    pcInformacoes->setCurrentWidget(tshInseirItens);
    // An alteration keeps the item's product, so its code cannot be changed here. The field is
    // opened again by limpaItem.
    EdtCodigoBarra->setEnabled(false);
    EdtCodigoBarra->setText(texto(it, "CODBAR").trimmed());
    if (!localizaProdutoItem(EdtCodigoBarra->text(), true)) {
        ShowMessage(kNaoEncontrado);
        Abort();
    }
    if (!Saida()) {
        // The product's supplier list must name the note's supplier.
        const int fornecedor = texto(notaDs(), "ID_FORNECEDOR").toInt();
        // The loop stops at the first match. If the supplier list cannot be selected or is empty,
        // the flag stays false and the alteration is refused.
        bool pertence = false;
        if (RelClient().SelecionaRelProdFornecedores(
                SqlFragment(QStringLiteral(" and PF.ID_PRODUTO = ?"), {texto(produtoDs(), "ID").toInt()}))) {
            TClientDataSet& f = *RelClient().cdsRelProdFornecedores;
            for (f.First(); !f.Eof() && !pertence; f.Next()) pertence = texto(f, "ID_FORNECEDOR").toInt() == fornecedor;
        }
        if (!pertence) {
            ShowMessage(QStringLiteral("Atenção...\rO produto não pertence ao fornecedor da Nota Fiscal."));
            Abort();
        }
    }
    if (texto(produtoDs(), "SERVICO").trimmed() == QLatin1String("S")) {
        ShowMessage(QStringLiteral("Atenção...\rCódigo de barra está definido como \"SERVIÇO\"."));
        Abort();
    }
    // This proposes the product's present price and rates, so it must run before the item's own
    // quantity, price and discount are written over them. The rates, NCM and CST shown remain the
    // product's.
    PreencherItemProduto();
    AvisarEstoqueNegativo();
    vIDItemAlterar = texto(it, "ID").toInt();
    const Money q = valor(it, "QUANTIDADE");
    editItemQuantidade->setText(mostra(q, 4));
    editItemValorItem->setText(mostra(valor(it, "VALOR_UNITARIO"), 6));
    // The row stores the discount of the whole item while the edit takes it per unit, so it is
    // converted by the item's quantity.
    editItemDesconto->setText(mostra(calc::DescontoUnitario(valor(it, "VALOR_DESCONTO"), q), 2));
    // The mode changes only after all the checks, so an alteration stopped by one of them does not
    // turn the next save into a replacement.
    vModoItem = QStringLiteral("A");
    // The total has not been filled in here. Leaving the quantity works it out from the values
    // just loaded, together with the IPI.
    editItemQuantidade->setFocus();
}

void TfNotaFiscal::GridItensKeyDown(int key, QTableView* grid)
{
    // The item is removed only while the note is in edit mode, which the enabled save action
    // shows. Otherwise the key is ignored without a message.
    if (key != Qt::Key_Delete || !ac_salvar->isEnabled()) return;
    // Only the item grid removes an item; the other grids bound here remove nothing.
    if (grid != GridItens) return;
    TClientDataSet& n = notaDs();
    if (texto(n, "STATUS_NOTA").trimmed() == QLatin1String("V")) {
        ShowMessage(QStringLiteral("Atenção... Nota validada, não pode ser alterado."));
        Abort();
    }
    TClientDataSet& it = *DMClient->cdsNotaFiscalItemRel;
    if (!it.Active() || it.IsEmpty()) return;
    // "No" is the default button, so an Enter pressed by reflex keeps the item.
    if (Dialogs().MessageDlg(QStringLiteral("Deseja realmente excluir o Item ?"), MsgType::Confirmation, mbYesNo, mbNo)
        != ModalResult::Yes)
        return;
    const int idNota = texto(n, "ID").toInt();
    try {
        grav::ExcluiItem(DMServer->Conexao(), idNota, texto(it, "ID").toInt(), DMClient->IDUsuario);
    } catch (const grav::ENotaFechada& ex) {
        // Closed at another station: the item stays, and the note is shown as stored.
        ShowMessage(ex.message());
        // The edit is cancelled before the reload, so that pending header changes do not stand in
        // the way of the stored note.
        if (editando(n)) ac_cancelarExecute();
        carregaNota(idNota);
        Abort();
    }
    // The removal changed the note's totals in the database too. The header takes them as already
    // stored, so its next save compares against the row as it now is.
    n.AceitaGravados(grav::ColunasTotais());
    // Same order as after a save: the items are read again, then totalled without the removed one,
    // then the totals are stored.
    DMClient->SelecionaNotaFiscalItem(idNota);
    TotalizarNota();
    GravarTotaisNota();
    lblDescricaoProduto->clear();
}

void TfNotaFiscal::bbLocalizaProdutoClick()
{
    if (texto(notaDs(), "STATUS_NOTA").trimmed() == QLatin1String("V")) {
        ShowMessage(kValidada);
        Abort();
    }
    TfConsultaProduto consulta(this);
    consulta.cbxCampos->setCurrentIndex(5);
    // The handler is called explicitly after the field is chosen by code, so the window is set up
    // for that field before any search runs.
    consulta.cbxCamposChange();
    consulta.cboxTipoConsulta->setCurrentIndex(0);
    if (!Saida()) {
        // For an incoming note, the supplier's id is entered and searched before the window opens,
        // so the operator starts from a ready list.
        consulta.edtPesquisa->setText(texto(notaDs(), "ID_FORNECEDOR").trimmed());
        consulta.LocalizarInformacoes();
        consulta.bNotaEntrada = true;
    }
    // Cleared just before the window opens, so that closing it in any way other than confirming
    // counts as giving up.
    consulta.Confirmou = false;
    Dialogs().ShowModal(&consulta);
    TClientDataSet& p = *DMClient->cdsConsProduto;
    if (consulta.Confirmou) {
        if (p.Active() && !p.IsEmpty()) {
            const bool longa = ConfigGerais::Texto(QStringLiteral("USAR_DESCRICAO_LONGA_NF")).trimmed() == QLatin1String("S");
            labelDescricaoFornecedor->setText(QStringLiteral("Produto: ") + texto(p, longa ? "DESCRICAOLONGA" : "DESCRICAOECF").trimmed()
                                              + QStringLiteral("  Estoque: ") + valor(p, "ESTOQUE").toPlainString());
            // Only the bar code and the description are taken over. Prices and rates are filled in
            // when Enter on the code runs the normal lookup with its checks.
            EdtCodigoBarra->setText(texto(p, "CODBAR").trimmed());
            EdtCodigoBarra->setFocus();
        } else {
            EdtCodigoBarra->clear();
            EdtCodigoBarra->setFocus();
            ShowMessage(QStringLiteral("Nenhum registro encontrado para o Fornecedor."));
        }
    } else {
        EdtCodigoBarra->setFocus();
    }
    // Closed last, as the label and the code above are read from its current row.
    p.Close();
}

void TfNotaFiscal::editItemValorTotalExit()
{
    if (Saida()) return;
    if (ConfigGerais::Texto(QStringLiteral("NF_ENTRADA_CALC_VL_UNIT")).trimmed() != QLatin1String("S")) return;
    // A price already typed is never replaced; the offer is made only while it is zero.
    if (!num(editItemValorItem).isZero()) return;
    if (Dialogs().MessageDlg(QStringLiteral("Deseja calcular o valor unitário do item atraves do valor total?"),
                             MsgType::Confirmation, mbYesNo, mbNo)
        != ModalResult::Yes) {
        editItemAliqICMS->setFocus();
        // After "No" the focus goes to the ICMS rate, and the Abort ends the handler without
        // touching the price.
        Abort();
    }
    const auto u = calc::UnitarioDoTotal(num(editItemValorTotal), num(editItemQuantidade), num(editItemDesconto));
    // The price is written only when one could be derived. Setting the text by code does not fire
    // editingFinished, so the total just typed is not recalculated at this point.
    if (u) editItemValorItem->setText(mostra(*u, 6));
}

// The DIFAL row of an item of base `base`: the FCP of the product's NCM in the other party's
// state, the rates between the company's state and that one, the destination's share by the
// year of issue. "Gravar Item" writes it with the item, in the item's transaction.
NotaFiscalItemCalculo::TDifalItem TfNotaFiscal::InserirDifalItem(Money base)
{
    calc::TEntradaDifal de;
    de.base = base;
    de.emissao = notaDs().FieldByName(QStringLiteral("DATA_EMISSAO")).AsDate();
    const int idNcm = texto(produtoDs(), "ID_NCM_SH").toInt();
    QString ufDestino = vUFFornecedor;
    // A state that is not found gives id 0, and the lookups below then run with it. The id is read
    // out at once because the company's state is selected in the same cdsUF further down, which
    // would replace this row.
    const int destino = DMClient2->SelecionaUF(ufDestino.trimmed()) ? texto(*DMClient2->cdsUF, "ID").toInt() : 0;
    if (DMClient2->LocalizaDifalFCPNCM(idNcm, destino)) de.aliquotaFCP = valor(*DMClient2->cdsTrib_Difal_FCP, "ALIQUOTA_FCP");
    const QString ufEmpresa = texto(*DMClient->cdsEmpresa, "UF").trimmed();
    const int origem = DMClient2->SelecionaUF(ufEmpresa) ? texto(*DMClient2->cdsUF, "ID").toInt() : 0;
    // When no rate is registered for the pair of states, both rates keep the starting values of
    // TEntradaDifal. The same holds for the FCP rate above when its lookup finds nothing.
    if (DMClient2->LocalizaDifalUFOrigem_Destino(origem, destino)) {
        de.aliquotaInterna = valor(*DMClient2->cdsTRIB_DIFAL_ORI_DES, "ALIQUOTA_INTERNA");
        de.aliquotaInterestadual = valor(*DMClient2->cdsTRIB_DIFAL_ORI_DES, "ALIQUOTA_INTERESTADUAL");
    }
    return calc::CalculaDifal(de);
}
