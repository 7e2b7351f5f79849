/*
 * Splits the payment of a buffet order into receivables and writes them with everything that
 * belongs to the closing. The free functions in fechar_pedido hold the arithmetic and touch
 * neither widgets nor database, while the dialog reads its edits into a Valores snapshot and works
 * from that. Confirming runs VerificarValorRecebido, then confirma, which collects and compares
 * cheques first and opens its transaction afterwards. Failures travel as exceptions from confirma
 * to bbGravarClick, which turns them into messages and leaves bConfirmado false. The caller must
 * fill the order data and the total before the dialog is shown, and may hook its own lock and
 * writes in through TravaPedido and GravaPedido.
 */
#include "events/uBuffet_inf_FecharPedido.h"

#include <QCoreApplication>
#include <algorithm>
#include <QGridLayout>
#include <QGuiApplication>
#include <QIntValidator>
#include <QRegularExpression>
#include <QRegularExpressionValidator>
#include <QLabel>
#include <QLineEdit>
#include <QVBoxLayout>

#include "data/ErroBanco.h"
#include "data/ErrosDaUnidade.h"
#include "data/SqlFragment.h"
#include "data/Transacao.h"
#include "data/events/PedidoBuffetFechamento.h"
#include "data/events/uDM_Eventos_Client.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "data/finance/BaixaLancamento.h"
#include "data/finance/ChequesComum.h"
#include "formparts/DialogosFinanceiros.h"
#include "data/finance/ParcelasVenda.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"
#include "shell/base/FormBaseHooks.h"

namespace fechar_pedido {

// The split itself is left to ParcelasVenda::Gera; this copies its result into crediário
// receivables. An empty list comes back when there is nothing to split or when Gera refuses the
// values, so a caller that needs instalments has to check the count and the interval beforehand,
// as VerificarValorRecebido does.
QList<Receber> Parcelas(Money valor, int quantidade, int intervalo, const QDate& hoje)
{
    QList<Receber> r;
    // Receberes appends this result without testing the crediário amount, so a zero amount has to
    // give an empty list here.
    if (quantidade < 1 || valor <= Money()) return r;
    // The instalment rule of every document, over offsets of k times the interval.
    QList<ParcelasVenda::Parcela> parcelas;
    QString erro;
    if (!ParcelasVenda::Gera(valor, quantidade, ParcelasVenda::DiasACada(intervalo, quantidade), hoje, ParcelasVenda::Regra{},
                             parcelas, erro))
        return r;
    for (const ParcelasVenda::Parcela& x : parcelas) {
        Receber p;
        p.tipo = Crediario;
        p.parcela = x.numero;
        p.de = x.de;
        p.valor = x.valor;
        p.vencimento = x.vencimento;
        r << p;
    }
    return r;
}

// Pure calculation: the same amounts, cheques and dates give the same list, which lets confirma
// compare the sums before it opens a transaction. Kinds with no positive amount add no row, apart
// from registered cheques, which are taken by their dates.
QList<Receber> Receberes(const Valores& v, const QList<Cheque>& cheques, const QDate& hoje, const QDate& diaFesta, Money* somaVista,
                         Money* somaPre)
{
    QList<Receber> r;
    // Adds one single-instalment receivable (1 of 1, no document text). Amounts of zero or less
    // are dropped, so unused payment kinds leave no row behind.
    auto um = [&r](int tipo, Money valor, const QDate& venc) {
        if (valor <= Money()) return;
        Receber x;
        x.tipo = tipo;
        x.valor = valor;
        x.vencimento = venc;
        r << x;
    };
    // The change comes off the cash.
    um(Dinheiro, v.dinheiro - v.Troco(), hoje);
    // Runs once per cheque kind over the same list. Example: 120,00 typed as pre-dated, with one
    // cheque of 50,00 due on its issue date and one of 70,00 due later, gives an à vista
    // receivable of 50,00 and a pre-dated one of 70,00.
    auto cheque = [&](int tipo, Money valor, bool aVista, Money* soma) {
        // The marker −1 stays when no cheque is registered or no cheque amount was typed. A real
        // sum starts at zero, so confirma can tell "nothing to compare" from "no cheque of this
        // kind".
        if (soma) *soma = Money(-1);
        if (cheques.isEmpty()) {
            um(tipo, valor, hoje);
            return;
        }
        // Registered cheques are taken by their dates, whichever kind the amount was typed in:
        // a cheque is never left without its receivable.
        if (v.chequeAVista + v.chequePre <= Money()) return;
        Money s;
        for (const Cheque& c : cheques) {
            // The two calls pass opposite values of aVista, so each cheque is taken by exactly one
            // of them and none is counted twice.
            if ((c.emissao == c.vencimento) != aVista) continue;
            Receber x;
            x.tipo = tipo;
            x.valor = c.valor;
            x.vencimento = c.vencimento;
            bool ok = false;
            const int n = c.numero.toInt(&ok);
            // A number that reads as an integer is padded to six digits: 123 becomes "CH.Nº
            // 000123", while 1234567 keeps its seven. One with letters, or too large for an int,
            // is kept as typed.
            x.documento = QStringLiteral("CH.Nº ") + (ok ? QStringLiteral("%1").arg(n, 6, 10, QLatin1Char('0')) : c.numero);
            s += c.valor;
            r << x;
        }
        if (soma) *soma = s;
    };
    // Both calls must be made even if one amount is zero, because the dates and not the typed kind
    // decide where a registered cheque goes.
    cheque(ChequeAVista, v.chequeAVista, true, somaVista);
    cheque(ChequePre, v.chequePre, false, somaPre);
    um(CartaoDebito, v.cartaoDebito, hoje);
    um(CartaoCredito, v.cartaoCredito, hoje);
    // Wallet amounts fall due on the day of the party, unlike the cash and card rows, which are
    // due today.
    um(Carteira, v.carteira, diaFesta);
    r << Parcelas(v.crediario, v.qtdParcelas, v.intervalo, hoje);
    return r;
}

// Zero and negative day counts, such as a cheque already due, land in the first range together
// with everything up to 30 days.
int FaixaPrazo(int dias)
{
    if (dias <= 30) return 0;
    if (dias >= 211) return 7;
    // Subtracting one keeps multiples of 30 in the lower range: 60 gives 59 / 30 = 1 and 61 gives
    // 60 / 30 = 2. The largest value to arrive here is 210, which gives 209 / 30 = 6.
    return (dias - 1) / 30;
}

}  // namespace fechar_pedido

namespace {

using namespace fechar_pedido;

const QString kModulo = QStringLiteral("Modulo - Fechar Pedido");

// Creates one right-aligned edit with its starting text and validator. The money pattern limits
// characters and length, not form, so a text like "1,,2" can still be typed and has to be caught
// by VerificarValorRecebido. Text set by code does not pass through the validator.
QLineEdit* valorEdit(QWidget* pai, const char* nome, bool inteiro = false)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setAlignment(Qt::AlignRight);
    e->setText(inteiro ? QStringLiteral("1") : QStringLiteral("0,00"));
    // Only digits and the separators reach the amounts: a typed letter is refused at once.
    if (inteiro)
        e->setValidator(new QIntValidator(0, 999, e));
    else
        e->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9.,]{0,15}")), e));
    return e;
}

// Text that is not a number counts as 0. For the instalment count and the interval that is below
// the minimum, so VerificarValorRecebido refuses it when there is a crediário amount.
int inteiro(const QLineEdit* e)
{
    bool ok = false;
    const int n = e->text().trimmed().toInt(&ok);
    return ok ? n : 0;
}

QString reais(Money m) { return FormatCurr(QStringLiteral("#,##0.00"), m); }

void painel(const QString& texto, const QString& modulo, unsigned cor)
{
    Dialogs().MessagePanel(texto, QGuiApplication::applicationDisplayName(), modulo, cor);
}

}  // namespace

// Builds the form in code, row by row, and connects the edits last. The amounts are still at their
// starting texts here; the caller fills them in afterwards and FormShow does the first
// calculation.
TfBuffet_inf_FecharPedido::TfBuffet_inf_FecharPedido(QWidget* parent) : TfFormBaseLancamentos(parent)
{
    setObjectName(QStringLiteral("fBuffet_inf_FecharPedido"));
    setWindowTitle(QStringLiteral("Fechar Pedido"));
    bConfirmado = false;
    bbGravar->setText(QStringLiteral("Confirmar Pagamentos"));
    bbCancelar->setText(QStringLiteral("&Cancelar"));
    auto* g = new QGridLayout(PainelCampos);
    int linha = 0;
    // Puts a label and an edit on the current row and then moves linha on. Widgets that belong
    // beside the row just added therefore have to use linha - 1.
    auto poe = [&](const QString& rotulo, QLineEdit* e) {
        g->addWidget(new QLabel(rotulo, PainelCampos), linha, 0, Qt::AlignRight);
        g->addWidget(e, linha, 1);
        ++linha;
    };
    edtDinheiro = valorEdit(PainelCampos, "edtDinheiro");
    edtChequeAVista = valorEdit(PainelCampos, "edtChequeAVista");
    edtChequePre = valorEdit(PainelCampos, "edtChequePre");
    edtCartaoCredito = valorEdit(PainelCampos, "edtCartaoCredito");
    edtCartaoDebito = valorEdit(PainelCampos, "edtCartaoDebito");
    edtCarteira = valorEdit(PainelCampos, "edtCarteira");
    edtCrediario = valorEdit(PainelCampos, "edtCrediario");
    poe(QStringLiteral("DINHEIRO :"), edtDinheiro);
    poe(QStringLiteral("CHEQUE À VISTA :"), edtChequeAVista);
    poe(QStringLiteral("CHEQUE PRÉ :"), edtChequePre);
    poe(QStringLiteral("CARTÃO DE CRÉDITO :"), edtCartaoCredito);
    poe(QStringLiteral("CARTÃO DE DÉBITO :"), edtCartaoDebito);
    poe(QStringLiteral("CARTEIRA :"), edtCarteira);
    g->addWidget(new QLabel(QStringLiteral("A Parcela Vence"), PainelCampos), linha - 1, 2);
    g->addWidget(new QLabel(QStringLiteral("o dia da Festa"), PainelCampos), linha - 1, 3);
    poe(QStringLiteral("CREDIÁRIO :"), edtCrediario);
    edtQtdParcelas = valorEdit(PainelCampos, "edtQtdParcelas", true);
    edtIntervalo = valorEdit(PainelCampos, "edtIntervalo", true);
    // valorEdit starts whole-number fields at 1, which suits the count; the interval starts at 30
    // days, like the default in Valores.
    edtIntervalo->setText(QStringLiteral("30"));
    g->addWidget(new QLabel(QStringLiteral("X"), PainelCampos), linha - 1, 2);
    g->addWidget(edtQtdParcelas, linha - 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Parcela"), PainelCampos), linha - 1, 4);
    // This row is filled without poe, so it uses linha itself and has to advance it by hand before
    // the next row.
    g->addWidget(new QLabel(QStringLiteral("Intervalo"), PainelCampos), linha, 2);
    g->addWidget(edtIntervalo, linha, 3);
    g->addWidget(new QLabel(QStringLiteral("de Dias."), PainelCampos), linha, 4);
    ++linha;
    edtValorPorPacela = valorEdit(PainelCampos, "edtValorPorPacela");
    edtValorPorPacela->setReadOnly(true);
    poe(QStringLiteral("Valor por parcela:"), edtValorPorPacela);
    edtTroco = valorEdit(PainelCampos, "edtTroco");
    edtTroco->setReadOnly(true);
    edtTroco->setStyleSheet(QStringLiteral("color: red;"));
    poe(QStringLiteral("TROCO :"), edtTroco);
    edtTotalPedido = valorEdit(PainelCampos, "edtTotalPedido");
    edtTotalPedido->setReadOnly(true);
    edtTotalPedido->setStyleSheet(QStringLiteral("color: white; background-color: navy;"));
    poe(QStringLiteral("Total do Pedido :"), edtTotalPedido);
    imgValorOK = new QLabel(QStringLiteral("✔"), PainelCampos);
    imgValorOK->setObjectName(QStringLiteral("imgValorOK"));
    imgValorErrado = new QLabel(QStringLiteral("✘"), PainelCampos);
    imgValorErrado->setObjectName(QStringLiteral("imgValorErrado"));
    imgValorErrado->hide();
    lblDifValorPreenchido = new QLabel(QStringLiteral("Pronto para confirmar !"), PainelCampos);
    lblDifValorPreenchido->setObjectName(QStringLiteral("lblDifValorPreenchido"));
    // Both marks share one cell, so CalcularTotalPagamentos must keep exactly one of them visible.
    g->addWidget(imgValorOK, linha, 0, Qt::AlignRight);
    g->addWidget(imgValorErrado, linha, 0, Qt::AlignRight);
    g->addWidget(lblDifValorPreenchido, linha, 1, 1, 4);
    // editingFinished comes when a field is left or Enter is pressed, not on each keystroke and
    // not after setText. The six plain amounts need just the totals refreshed, so one handler
    // serves them all.
    for (QLineEdit* e : {edtDinheiro, edtChequeAVista, edtChequePre, edtCartaoCredito, edtCartaoDebito, edtCarteira})
        connect(e, &QLineEdit::editingFinished, this, [this] { RunHandler([this] { edtDinheiroExit(); }); });
    // These three also change the value per instalment, hence their own handler.
    for (QLineEdit* e : {edtCrediario, edtQtdParcelas, edtIntervalo})
        connect(e, &QLineEdit::editingFinished, this, [this] { RunHandler([this] { edtCrediarioExit(); }); });
}

// The caller sets the amounts with setText, which raises no editingFinished, so change, marks and
// message have to be calculated once here.
void TfBuffet_inf_FecharPedido::FormShow()
{
    LMensagem->setText(QStringLiteral("Informar Valores de Pagamento."));
    CalcularTotalPagamentos();
}

// Takes a snapshot of the edits, which are the one place the amounts are kept. The result cannot
// say that a field was unreadable, so before anything is written VerificarValorRecebido has to
// have parsed each amount.
Valores TfBuffet_inf_FecharPedido::LeValores() const
{
    // Every amount goes to a money column of two decimals (VerificarValorRecebido refuses more).
    auto v = [](const QLineEdit* e) { return ValorDigitado(e->text(), 2); };
    Valores x;
    x.dinheiro = v(edtDinheiro);
    x.chequeAVista = v(edtChequeAVista);
    x.chequePre = v(edtChequePre);
    x.cartaoCredito = v(edtCartaoCredito);
    x.cartaoDebito = v(edtCartaoDebito);
    x.carteira = v(edtCarteira);
    x.crediario = v(edtCrediario);
    x.qtdParcelas = inteiro(edtQtdParcelas);
    x.intervalo = inteiro(edtIntervalo);
    // The total also comes from the text of its read-only edit, as the caller put it there.
    x.total = v(edtTotalPedido);
    return x;
}

// Refreshes the display and blocks nothing. With a total of 100,00, payments of 80,00 show 20,00
// still missing, and payments of 120,00 show change of 20,00 and the ready mark. Whether the cash
// covers that change is checked on confirming.
void TfBuffet_inf_FecharPedido::CalcularTotalPagamentos()
{
    const Valores v = LeValores();
    edtTroco->setText(reais(v.Troco()));
    const bool falta = v.total > v.Soma();
    imgValorErrado->setVisible(falta);
    imgValorOK->setVisible(!falta);
    lblDifValorPreenchido->setText(falta ? QStringLiteral("Falta lançar o valor de : ")
                                               + FormatCurr(QStringLiteral("R$ #,##0.00"), v.total - v.Soma())
                                         : QStringLiteral("Pronto para confirmar!"));
}

void TfBuffet_inf_FecharPedido::edtDinheiroExit() { CalcularTotalPagamentos(); }

void TfBuffet_inf_FecharPedido::edtCrediarioExit()
{
    CalcularTotalPagamentos();
    const Valores v = LeValores();
    // Display value only. 100,00 in three shows 33,33, while the first instalment written by
    // Parcelas carries the extra cent. A count of zero shows 0,00 and so avoids dividing by zero.
    edtValorPorPacela->setText(v.qtdParcelas > 0 ? reais(v.crediario.div(Money(v.qtdParcelas), Rounding::HalfAwayFromZero).roundedHalfUp(2))
                                                 : reais(Money()));
}

// Stops at the first failed check, tells the operator and returns false. The order matters: the
// texts are proved readable first, and the comparisons further down then work on the LeValores
// snapshot.
bool TfBuffet_inf_FecharPedido::VerificarValorRecebido()
{
    // An amount that cannot be read is never taken as zero: the operator corrects it.
    const std::pair<QLineEdit*, const char*> valores[] = {
        {edtDinheiro, "DINHEIRO"},          {edtChequeAVista, "CHEQUE À VISTA"}, {edtChequePre, "CHEQUE PRÉ"},
        {edtCartaoCredito, "CARTÃO DE CRÉDITO"}, {edtCartaoDebito, "CARTÃO DE DÉBITO"}, {edtCarteira, "CARTEIRA"},
        {edtCrediario, "CREDIÁRIO"},        {edtTotalPedido, "Total do Pedido"}};
    for (const auto& [e, rotulo] : valores) {
        Money lido;
        QString erro;
        // An amount with more decimals than the money has is not rounded: what was typed is what
        // would be booked, so the operator corrects it.
        if (LeValorDigitado(e->text(), lido, 4) && !LeValorDigitado(e->text(), lido, 2, &erro)) {
            // Reached by a text such as 10,555, which reads with up to four decimals but not with
            // two; erro holds the reason given for the second reading.
            BringApplicationToFront();
            ShowMessage(erro + QStringLiteral("\nValor informado em ") + QString::fromUtf8(rotulo)
                        + QStringLiteral(".\nCorrija o valor antes de confirmar."));
            // The total is read-only, so moving the focus there would not help the operator
            // correct it.
            if (!e->isReadOnly()) e->setFocus();
            return false;
        }
        // Catches what is left: text that is no number at all, text with more than four decimals,
        // and negative amounts, which the validator keeps from being typed but not from being set
        // by code.
        if (!LeValorDigitado(e->text(), lido, 2) || lido < Money()) {
            BringApplicationToFront();
            ShowMessage(QStringLiteral("Atenção...\nO valor \"") + e->text().trimmed() + QStringLiteral("\" informado em ")
                        + QString::fromUtf8(rotulo) + QStringLiteral(" não é um valor válido.\nCorrija o valor antes de confirmar."));
            if (!e->isReadOnly()) e->setFocus();
            return false;
        }
    }
    const Valores v = LeValores();
    // A closing must turn the order's total into receivables: one that would write nothing is
    // no closing.
    if (v.total <= Money() || v.Soma() <= Money()) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nNenhum valor a receber foi informado: o fechamento não lançaria nada.\n"
                                   "Informe os valores de pagamento do Total do Pedido."));
        return false;
    }
    if (v.total > v.Soma()) {
        painel(QStringLiteral("Atenção...\nValor a receber é menor que o Total do Pedido."), kModulo, 0xFFFF00);
        BringApplicationToFront();
        return false;
    }
    // Only cash gives change: a card or a cheque above the total is a typing error.
    if (v.Troco() > v.dinheiro) {
        // Example: total 100,00, card 120,00, cash 10,00 gives change of 30,00 against 10,00 in
        // cash. Let through, the cash receivable would be negative and dropped by Receberes,
        // leaving 120,00 of receivables for an order of 100,00.
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nO troco (") + reais(v.Troco()) + QStringLiteral(") é maior que o valor em Dinheiro (")
                    + reais(v.dinheiro) + QStringLiteral(").\nSomente o Dinheiro pode ter troco: corrija os valores."));
        return false;
    }
    // Parcelas returns no rows for a count below one, so without this check the crediário amount
    // would vanish from the receivables.
    if (v.crediario > Money() && (v.qtdParcelas < 1 || v.intervalo < 1)) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nInforme no Crediário a quantidade de parcelas e o intervalo de dias (no mínimo 1)."));
        edtQtdParcelas->setFocus();
        return false;
    }
    return true;
}

// Inserts one open receivable and returns its new ID, which confirma needs for settling it.
// Failures are raised and not returned, so that one failed row keeps the whole closing from
// reaching Commit.
int TfBuffet_inf_FecharPedido::IncluirLancamentoAReceber(const Receber& r)
{
    const int id = DMServer->GenID(QStringLiteral("LANCAMENTO_A_RECEBER"));
    if (id <= 0) throw EDatabaseError(QStringLiteral("Gerador de LANCAMENTO_A_RECEBER"));
    const QDate hoje = Clock::Today();
    // The thirteen bound values must follow the order of the question marks. ID_CHEQUE_EXT,
    // TIPO_LANCAMENTO, the paid totals and ANTECIPADO are literals in the statement and take no
    // value from the list.
    if (!DMClient2->Executa(
            QStringLiteral("insert into LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, ID_VENDEDOR, "
                           "ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, NUM_DOCUMENTO, "
                           "TOTAL_PAGO, TOTAL_JUROS, TOTAL_MULTA, TOTAL_DESCONTO, TOTAL_OUTROS, TOTAL_HONORARIOS, QTD_PAGTOS, ANTECIPADO) "
                           "values (?, ?, ?, ?, 0, ?, ?, 'P', ?, ?, ?, ?, ?, ?, ?, 0, 0, 0, 0, 0, 0, 0, 'N')"),
            {id, DMClient->idEmpresa_DM, iID_Cliente, r.tipo, iID_Vendedor, IDUsuario, iID_Pedido, r.parcela, r.de, hoje, r.vencimento,
             r.valor.roundedHalfUp(2).toSqlText(2), r.documento.isEmpty() ? QVariant(QString()) : QVariant(r.documento)},
            QStringLiteral("Lançamento a Receber")))
        throw EDatabaseError(QStringLiteral("Lançamento a Receber"));
    return id;
}

// Drives the confirmation: check the amounts, settle which order is being closed, run confirma,
// and translate its outcome into flags and messages. The dialog stays open after a refusal, so the
// operator can correct and try again.
void TfBuffet_inf_FecharPedido::bbGravarClick()
{
    if (!VerificarValorRecebido()) return;
    // Ids given by the caller win. With an order number of 0, all three are taken together from
    // the current row of the open order set, so client and salesperson match the order.
    if (iID_Pedido == 0) {
        TClientDataSet* p = EventosClient().cdsBuffet_Inf_Pedido;
        if (p->Active() && !p->IsEmpty()) {
            iID_Pedido = p->FieldByName(QStringLiteral("ID")).AsInteger();
            iID_Cliente = p->FieldByName(QStringLiteral("ID_CLIENTE")).AsInteger();
            iID_Vendedor = p->FieldByName(QStringLiteral("ID_VENDEDOR")).AsInteger();
        }
    }
    TErrosDaUnidade erros;
    try {
        // The transaction is a local of confirma, so it has already been destroyed when a handler
        // below shows its message. C++ takes the first handler that matches, so the two special
        // cases must stay above the general one.
        confirma();
    } catch (const PedidoBuffetFechamento::ERecusa& e) {
        // Closed or changed at another station: told once the unit has let go of the order.
        bConfirmado = false;
        LancamentosCriados.clear();
        BringApplicationToFront();
        ShowMessage(e.message());
        return;
    } catch (const EAbort&) {
        // A rule refused with its own message: nothing was written.
        bConfirmado = false;
        return;
    } catch (const EKorva& e) {
        bConfirmado = false;
        LancamentosCriados.clear();
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nErros ocorreram durante a inclusão dos vencimentos.\nErro:") + ErroBanco::ParaUsuario(e)
                    + erros.Toma());
        return;
    }
    bConfirmado = true;
    // bConfirmado is what the caller of this dialog tests; bConfirmar belongs to the base form.
    // Both are set before accept ends the modal run.
    bConfirmar = true;
    accept();
}

namespace {

// The order's cheques already registered (by due date and value), and their identifiers.
struct ChequesDoPedido {
    // The two lists run in parallel: ids[i] identifies cheques[i], so they must be filled
    // together.
    QList<Cheque> cheques;
    QList<int> ids;
    // Position by position comparison, which works because both sides come from the same query
    // with the same ordering. A cheque added, removed or edited between the two reads makes them
    // differ.
    bool operator==(const ChequesDoPedido& o) const
    {
        // The size test also keeps the index into the other list within range in the loop below.
        if (ids != o.ids || cheques.size() != o.cheques.size()) return false;
        for (int i = 0; i < cheques.size(); ++i)
            if (cheques[i].emissao != o.cheques[i].emissao || cheques[i].vencimento != o.cheques[i].vencimento
                || cheques[i].valor != o.cheques[i].valor || cheques[i].numero != o.cheques[i].numero)
                return false;
        return true;
    }
};

// Reads through the shared cheque set and copies the rows out, so the result stays as it was when
// the set is selected again. An inactive set gives an empty result.
ChequesDoPedido chequesRegistrados(int idCliente, int idPedido)
{
    ChequesDoPedido r;
    TClientDataSet* ch = DMClient->cdsCheque_Externo;
    DMClient->SelecionarChequeExterno(SqlFragment(QStringLiteral(" and ID_CLIENTE = ? and NUM_PEDIDO = ?"), {idCliente, idPedido}),
                                      SqlFragment(QStringLiteral(" order by VENCIMENTO, VALOR")));
    if (ch->Active())
        for (ch->First(); !ch->Eof(); ch->Next()) {
            r.cheques << Cheque{ch->FieldByName(QStringLiteral("EMISSAO")).AsDate(), ch->FieldByName(QStringLiteral("VENCIMENTO")).AsDate(),
                                ch->FieldByName(QStringLiteral("VALOR")).AsMoney(), ch->FieldByName(QStringLiteral("NUM_CHEQUE")).AsString()};
            r.ids << ch->FieldByName(QStringLiteral("ID")).AsInteger();
        }
    return r;
}

// A collected cheque's column.
QVariant coluna(const QList<QPair<QString, QVariant>>& cheque, const char* nome)
{
    // The name is matched without regard to case and the first match wins. A missing column gives
    // an empty variant, which reads as an invalid date or an empty text.
    for (const auto& [c, v] : cheque)
        if (c.compare(QLatin1String(nome), Qt::CaseInsensitive) == 0) return v;
    return {};
}

// The value may arrive as Money or as something printable as text; the text form is parsed.
Money dinheiroDe(const QVariant& v) { return v.metaType() == QMetaType::fromType<Money>() ? v.value<Money>() : Money::parse(v.toString()); }

}  // namespace

// Works in two halves. Up to the cheque comparisons nothing is locked and dialogs may wait for the
// operator; from TTransacao on there is no dialog, and the steps are lock, recheck, cheques,
// receivables, payments, the caller's writes and Commit.
void TfBuffet_inf_FecharPedido::confirma()
{
    const Valores v = LeValores();
    const QDate hoje = Clock::Today();
    LancamentosCriados.clear();

    // The cheques typed now are only collected: the cheque dialog is up with no transaction
    // open and no lock held; they are written with the rest, below.
    QList<QList<QPair<QString, QVariant>>> novos;
    ChequesDoPedido registrados;
    QList<Cheque> cheques;
    // Without a cheque amount the registered cheques are neither read nor compared, and Receberes
    // gets an empty list.
    const bool comCheques = v.chequeAVista > Money() || v.chequePre > Money();
    if (comCheques) {
        // The order's cheques registered before, as read now.
        registrados = chequesRegistrados(iID_Cliente, iID_Pedido);
        // If no dialog can be created, novos stays empty and the closing goes on with the cheques
        // registered before.
        if (auto dlg = DialogosFinanceiros::Cria<IChequesNaVenda>(DialogosFinanceiros::kChequesNaVenda,
                                                                   QStringLiteral("Cadastro de Cheques Cliente na Venda"), this)) {
            IChequesNaVenda::Venda venda;
            venda.somenteColetar = true;
            venda.numNota = iID_Pedido;
            venda.numPedido = iID_Pedido;
            venda.idCliente = iID_Cliente;
            venda.idVendedor = iID_Vendedor;
            venda.idUsuario = IDUsuario;
            venda.idBanco = 0;
            venda.nomeCorrentista = xsNomeCorrentista;
            venda.cpf = xsCPF;
            venda.cnpj = xsCNPJ;
            venda.valor = reais(v.chequeAVista + v.chequePre);
            dlg->IDUsuario = IDUsuario;
            dlg.dados->DefineVenda(venda);
            Dialogs().ShowModal(dlg.janela.get());
            novos = dlg.dados->ChequesColetados();
        }
        TClientDataSet* pendentes = DMClient->cdsCheque_Externo;
        // Drops changes still pending in the shared cheque set after the dialog; the new cheques
        // are written later from novos.
        if (pendentes && pendentes->Active()) pendentes->CancelUpdates();
        // Those and the new ones, by due date and value.
        cheques = registrados.cheques;
        for (const auto& ch : novos)
            cheques << Cheque{coluna(ch, "EMISSAO").toDate(), coluna(ch, "VENCIMENTO").toDate(), dinheiroDe(coluna(ch, "VALOR")),
                              coluna(ch, "NUM_CHEQUE").toString()};
        // Being stable, the sort leaves cheques with the same due date and value in their earlier
        // order, registered ones before new ones.
        std::stable_sort(cheques.begin(), cheques.end(), [](const Cheque& a, const Cheque& b) {
            return a.vencimento != b.vencimento ? a.vencimento < b.vencimento : a.valor < b.valor;
        });
    }

    Money somaVista, somaPre;
    const QList<Receber> receber = Receberes(v, cheques, hoje, dtDia_Festa, &somaVista, &somaPre);
    // Told before anything is locked.
    if (somaVista >= Money() && somaVista != v.chequeAVista) {
        // A warning that does not stop the closing. With 100,00 typed as à vista and 50,00 as
        // pre-dated, cheques of 50,00 and 100,00 by their dates raise both warnings, yet the sum
        // of 150,00 agrees and passes the check further down.
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nOs Cheques cadastrados \"A Vista\" não bate com o valor informado no Fechamento.\nFechamento: ")
                    + reais(v.chequeAVista) + QStringLiteral("\nValor Cadastrado: ") + reais(somaVista));
        ShowMessage(QStringLiteral("Observação:\nPara ser considerado A Vista no cadastro, a data de Emissão deve ser igual a data de Vencimento."));
    }
    if (somaPre >= Money() && somaPre != v.chequePre) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nOs Cheques cadastrados \"Pré Datado\" não bate com o valor informado no Fechamento.\nFechamento: ")
                    + reais(v.chequePre) + QStringLiteral("\nValor Cadastrado: ") + reais(somaPre));
        ShowMessage(QStringLiteral("Observação:\nVerifique se não deixou de cadastrar algum cheque. "));
    }
    // The registered cheques are the cheque receivables: whichever kind each falls in, together
    // they must be the cheque amounts typed, or the order would close short of (or beyond) its
    // total. Nothing is written; the operator registers what is missing or corrects the amounts.
    if (somaVista >= Money() && somaVista + somaPre != v.chequeAVista + v.chequePre) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nOs Cheques cadastrados para o Pedido somam ") + reais(somaVista + somaPre)
                    + QStringLiteral(" e os valores em Cheque informados no Fechamento somam ") + reais(v.chequeAVista + v.chequePre)
                    + QStringLiteral(": o Contas a Receber não somaria o Total do Pedido.\n"
                                     "Cadastre os cheques que faltam ou corrija os valores; nada foi gravado."));
        // Raises EAbort, which bbGravarClick takes silently because the operator has just read the
        // reason.
        Abort();
    }

    // Leaving by an exception at any point before Commit gives up everything written below,
    // including the collected cheques.
    TTransacao t(DMServer);
    // An empty std::function would throw when called, and the caller may leave this hook unset.
    // The lock comes before the second reading of the cheques, otherwise they could still change
    // after being compared.
    if (TravaPedido) TravaPedido();
    // Under the order's lock: its cheques as they were read, else another station changed them.
    if (comCheques && !(chequesRegistrados(iID_Cliente, iID_Pedido) == registrados))
        throw PedidoBuffetFechamento::ERecusa(PedidoBuffetFechamento::kAlteradoEmOutraEstacao);
    cheques_comum::GravaChequesColetados(novos, IDUsuario);

    QList<QPair<int, Receber>> criados;
    for (const Receber& r : receber) {
        // The ID is kept beside its receivable because the settling loop needs both.
        criados << qMakePair(IncluirLancamentoAReceber(r), r);
        QCoreApplication::processEvents();
    }

    // The immediate kinds are settled into the operator's cash day.
    for (const auto& [id, r] : criados) {
        // Relies on the numbering of Tipo: 1 to 5 are settled at once, while Carteira (6) and
        // Crediario (7) stay open. A new kind has to be placed with this comparison in mind.
        if (r.tipo > CartaoCredito) continue;
        BaixaReceber::Pagamento p;
        p.carteira = BaixaReceber::Carteira::Receber;
        p.idLancamento = id;
        p.vencimento = hoje;  // paid on the day it is written: DIAS_PG 0
        p.dataPagamento = hoje;
        // The same number serves as document type on the receivable and as payment type here.
        p.idTipoPagamento = r.tipo;
        p.valor = r.valor;
        // Balance and payment are equal, so the receivable is paid in full.
        p.encargos.saldo = r.valor;
        p.descricaoCaixa = p.descricaoCaixaBanco = QStringLiteral("PAGAMENTO DE CONTAS A RECEBER");
        p.documentoCaixa = p.documentoCaixaBanco = QStringLiteral("Pedido. Nº ") + QString::number(iID_Pedido) + QStringLiteral(" Cód.Cli.Nº ")
                                                   + QString::number(iID_Cliente) + QStringLiteral(" ID Parc.:") + QString::number(id);
        BaixaReceber::Grava(p, BaixaReceber::Destino::Caixa);
    }
    // The caller's writes come last but still before Commit, so an error raised there undoes the
    // receivables and payments too.
    if (GravaPedido) GravaPedido();
    t.Commit();
    // Filled after Commit, so the caller never sees the ID of a row that was rolled back.
    for (const auto& c : criados) LancamentosCriados << c.first;
}

void TfBuffet_inf_FecharPedido::bbCancelarClick()
{
    bConfirmado = false;
    TfFormBaseLancamentos::bbCancelarClick();
}
