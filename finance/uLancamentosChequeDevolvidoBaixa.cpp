/*
 * Takes a payment for a returned client cheque, with interest, fine and discount typed either as
 * amounts or as rates over the balance. The edits hold the working values: Pagamento() reads them
 * into one struct, which feeds the totals as well as the save. edtSaldo and the cheque and client
 * ids are read but never filled in this code, so they must be in place by the time the form
 * calculates. Saving validates, asks for the destination, collects the bank statement entry when a
 * bank is chosen, and only then calls Grava.
 */
#include "finance/uLancamentosChequeDevolvidoBaixa.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "data/uDMClient.h"
#include "finance/ControlesFinanca.h"
#include "data/finance/EncargosReceber.h"
#include "finance/uCadBancoContaExtrato.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"
#include "shell/base/FormBaseHooks.h"


namespace cf = controles_financa;

TfLancamentosChequeDevolvidoBaixa::TfLancamentosChequeDevolvidoBaixa(QWidget* parent) : TfFormBaseLancamentos(parent)
{
    setObjectName(QStringLiteral("fLancamentosChequeDevolvidoBaixa"));
    setWindowTitle(QStringLiteral("Pagar / Baixar - Cheque Devolvido Cliente"));
    auto* g = new QGridLayout(PainelCampos);
    // Grid row counter: l++ sits on the last widget of a row, so the widgets added before it share
    // that row.
    int l = 0;
    edtDataPagamento = controles_financa::CampoData(PainelCampos, "edtDataPagamento");
    g->addWidget(new QLabel(QStringLiteral("Data do Pagamento"), PainelCampos), l, 0);
    g->addWidget(edtDataPagamento, l++, 1);
    cboTipoPagamento = new QComboBox(PainelCampos);
    cboTipoPagamento->setObjectName(QStringLiteral("cboTipoPagamento"));
    cboTipoPagamento->setMinimumWidth(220);
    g->addWidget(new QLabel(QStringLiteral("Tipo de Pagamento"), PainelCampos), l, 0);
    g->addWidget(cboTipoPagamento, l++, 1, 1, 2);
    edtSaldo = cf::CaixaValor(PainelCampos, "edtSaldo", true);
    g->addWidget(new QLabel(QStringLiteral("Valor Saldo"), PainelCampos), l, 0);
    g->addWidget(edtSaldo, l++, 1);
    g->addWidget(new QLabel(QStringLiteral("Valor"), PainelCampos), l, 1);
    g->addWidget(new QLabel(QStringLiteral("Taxa %"), PainelCampos), l++, 2);
    // Each entry holds the addresses of the member pointers, so the loop below is what creates and
    // assigns the six edits; they must not be used before it.
    const struct { const char* rotulo; QLineEdit** valor; QLineEdit** taxa; const char* nv; const char* nt; } linhas[] = {
        {"Juros", &edtJuros, &edtTxJuros, "edtJuros", "edtTxJuros"},
        {"Multa", &edtMulta, &edtTxMulta, "edtMulta", "edtTxMulta"},
        {"Desconto", &edtDesconto, &edtTxDesconto, "edtDesconto", "edtTxDesconto"},
    };
    for (const auto& x : linhas) {
        *x.valor = cf::CaixaValor(PainelCampos, x.nv);
        *x.taxa = cf::CaixaValor(PainelCampos, x.nt);
        (*x.taxa)->setText(QStringLiteral("0,0000"));
        g->addWidget(new QLabel(QStringLiteral("Valor ") + QString::fromUtf8(x.rotulo), PainelCampos), l, 0);
        g->addWidget(*x.valor, l, 1);
        g->addWidget(*x.taxa, l++, 2);
        // Leaving an amount recalculates the rates and leaving a rate recalculates the amounts.
        // The two do not trigger each other, because setText does not emit editingFinished.
        connect(*x.valor, &QLineEdit::editingFinished, this, [this] { RunHandler([this] { CalcularTaxaSobValor(); }); });
        connect(*x.taxa, &QLineEdit::editingFinished, this, [this] { RunHandler([this] { CalcularValorSobTaxa(); }); });
    }
    edtValorPagar = cf::CaixaValor(PainelCampos, "edtValorPagar");
    edtSaldoRestar = cf::CaixaValor(PainelCampos, "edtSaldoRestar", true);
    // Typing the amount to pay changes only the remainder; the charges and rates stay as they are.
    connect(edtValorPagar, &QLineEdit::editingFinished, this, [this] { RunHandler([this] { CalcularSaldoARestar(); }); });
    g->addWidget(new QLabel(QStringLiteral("Valor a Pagar"), PainelCampos), l, 0);
    g->addWidget(edtValorPagar, l++, 1);
    g->addWidget(new QLabel(QStringLiteral("Saldo a restar"), PainelCampos), l, 0);
    g->addWidget(edtSaldoRestar, l++, 1);
    resize(480, 400);
}

void TfLancamentosChequeDevolvidoBaixa::FormShow()
{
    TfFormBaseLancamentos::FormShow();
    if (bPagar_Baixar) LMensagem->setText(QStringLiteral("Pagar / Baixar Documento..."));
    cboTipoPagamento->clear();
    // The blank first item carries an invalid QVariant, which Pagamento() turns into 0 and
    // bbGravarClick refuses, so the user has to choose a type. If the types cannot be loaded, this
    // is the only item and nothing can be saved.
    cboTipoPagamento->addItem(QString(), QVariant());
    if (DMClient && DMClient->Fitro_TipoPagamento_Todos()) {
        TClientDataSet* t = DMClient->cdsTipoPagamento;
        for (t->First(); !t->Eof(); t->Next())
            cboTipoPagamento->addItem(t->FieldByName(QStringLiteral("DESCRICAO")).AsString(),
                                      t->FieldByName(QStringLiteral("ID")).AsInteger());
    }
    // Charges and rates go back to zero on each showing, so figures from an earlier payment are
    // not carried over. This comes before the remainder is calculated below, since that reads
    // them.
    for (QLineEdit* e : {edtJuros, edtMulta, edtDesconto}) e->setText(QStringLiteral("0,00"));
    for (QLineEdit* e : {edtTxJuros, edtTxMulta, edtTxDesconto}) e->setText(QStringLiteral("0,0000"));
    edtDataPagamento->setDate(Clock::Today());
    // With no charges yet, the proposed payment is the whole balance. The remainder is then
    // refreshed by an explicit call, as setText does not fire the edit's handler.
    edtValorPagar->setText(cf::TextoValor(cf::LeValor(edtSaldo, cf::kCasasValor)));
    CalcularSaldoARestar();
    cboTipoPagamento->setFocus();
}

// Builds the payment from what the fields show at the moment of the call; nothing is cached, so a
// caller that changes an edit must call it again. Amounts are read with kCasasValor decimals and
// rates with kCasasTaxa. It does not check that the texts are legible: bbGravarClick does that
// before using the result to save.
ChequesRecebidos::PagamentoDevolvido TfLancamentosChequeDevolvidoBaixa::Pagamento() const
{
    ChequesRecebidos::PagamentoDevolvido p;
    p.idCheque = iID_Lancamentos;
    p.idCliente = iID_Cliente;
    p.data = edtDataPagamento->date();
    p.idTipoPagamento = cboTipoPagamento->currentData().isValid() ? cboTipoPagamento->currentData().toInt() : 0;
    p.saldo = cf::LeValor(edtSaldo, cf::kCasasValor);
    p.juros = cf::LeValor(edtJuros, cf::kCasasValor);
    p.multa = cf::LeValor(edtMulta, cf::kCasasValor);
    p.desconto = cf::LeValor(edtDesconto, cf::kCasasValor);
    p.txJuros = cf::LeValor(edtTxJuros, cf::kCasasTaxa);
    p.txMulta = cf::LeValor(edtTxMulta, cf::kCasasTaxa);
    p.txDesconto = cf::LeValor(edtTxDesconto, cf::kCasasTaxa);
    p.valor = cf::LeValor(edtValorPagar, cf::kCasasValor);
    return p;
}

// Redoes all three amounts from their rates, whichever rate was edited. Each uses the same balance
// as its base, so the charges do not compound on one another.
void TfLancamentosChequeDevolvidoBaixa::CalcularValorSobTaxa()
{
    const Money b = cf::LeValor(edtSaldo, cf::kCasasValor);
    edtJuros->setText(cf::TextoValor(EncargosReceber::ValorDaTaxa(b, cf::LeValor(edtTxJuros, cf::kCasasTaxa))));
    edtMulta->setText(cf::TextoValor(EncargosReceber::ValorDaTaxa(b, cf::LeValor(edtTxMulta, cf::kCasasTaxa))));
    edtDesconto->setText(cf::TextoValor(EncargosReceber::ValorDaTaxa(b, cf::LeValor(edtTxDesconto, cf::kCasasTaxa))));
    // The order matters: the remainder reads edtValorPagar, which this call has just rewritten.
    CalcularValorAPagar();
    CalcularSaldoARestar();
}

// The inverse of CalcularValorSobTaxa: the amounts stay as typed and the three rates are derived
// from them over the balance.
void TfLancamentosChequeDevolvidoBaixa::CalcularTaxaSobValor()
{
    const Money b = cf::LeValor(edtSaldo, cf::kCasasValor);
    edtTxJuros->setText(cf::TextoTaxa(EncargosReceber::Taxa(cf::LeValor(edtJuros, cf::kCasasValor), b)));
    edtTxMulta->setText(cf::TextoTaxa(EncargosReceber::Taxa(cf::LeValor(edtMulta, cf::kCasasValor), b)));
    edtTxDesconto->setText(cf::TextoTaxa(EncargosReceber::Taxa(cf::LeValor(edtDesconto, cf::kCasasValor), b)));
    CalcularValorAPagar();
    CalcularSaldoARestar();
}

// Overwrites the amount to pay with the full total due. A partial amount typed earlier is
// therefore lost when a charge or rate is edited afterwards, and has to be typed again.
void TfLancamentosChequeDevolvidoBaixa::CalcularValorAPagar()
{
    edtValorPagar->setText(cf::TextoValor(ChequesRecebidos::TotalDevido(Pagamento())));
}

// Shows the total due minus the amount to pay: 100 due with 60 being paid leaves 40. Paying more
// than is due gives a negative remainder; it is not clamped here.
void TfLancamentosChequeDevolvidoBaixa::CalcularSaldoARestar()
{
    const ChequesRecebidos::PagamentoDevolvido p = Pagamento();
    edtSaldoRestar->setText(FormatCurr(QStringLiteral("##0.00"), ChequesRecebidos::TotalDevido(p) - p.valor));
}

void TfLancamentosChequeDevolvidoBaixa::bbGravarClick()
{
    using namespace ChequesRecebidos;
    // An amount that cannot be read, or with more decimals than its field, is corrected first.
    if (!cf::EncargosLegiveis({edtSaldo, edtJuros, edtMulta, nullptr, nullptr, edtDesconto, edtTxJuros, edtTxMulta, nullptr,
                               nullptr, edtTxDesconto})
        || !cf::ValoresLegiveis({{edtValorPagar, cf::kCasasValor}}))
        return;
    // One snapshot serves the checks, the statement entry and Grava, so what is written is exactly
    // what was checked.
    const PagamentoDevolvido p = Pagamento();
    if (!Confere(p)) return;
    if (p.idTipoPagamento <= 0) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nÉ necessário informar o Tipo de Pagamento."));
        cboTipoPagamento->setFocus();
        return;
    }
    // The result is discarded here. Calling it before the destination is asked makes a missing
    // setting stop a cash payment as well as a bank one.
    DMClient->RetornaIDFixoPlanoConta_Cheque_Dev_Pagto();  // stops with the settings message when missing
    const Destino destino = EscolheDestino(this);
    if (destino == Destino::Cancelado) return;  // nothing written, the dialog stays open

    // Declared outside the bank branch because Grava still needs the dialog after it closes; for
    // any other destination it stays null.
    std::unique_ptr<TfCadBancoContaExtrato> extrato;
    if (destino == Destino::Banco) {
        extrato = std::make_unique<TfCadBancoContaExtrato>(this);
        TfCadBancoContaExtrato& d = *extrato;
        d.bPagar_Baixar = false;
        d.bInserir = true;
        d.sSinal = QStringLiteral("+");
        d.iID = 0;
        d.setWindowTitle(QStringLiteral("Movimento de Conta Bancária ( Crédito )"));
        // The credit is the amount paid now, not the total due: 60 paid of 100 enters the
        // statement as 60.
        d.editValor->setText(FormatCurr(QStringLiteral("0.00"), p.valor));
        d.bValorFixo = true;  // the bank takes what was paid
        d.sDescricao = QStringLiteral("PAGAMENTO DE CHEQUE DEVOLVIDO");
        d.sNumDocumento = Documento(p);
        d.sDataPagamento = p.data;
        d.iID_Plano_Conta = DMClient->RetornaIDFixoPlanoConta_Cheque_Dev_Pagto();
        d.iNum_Cheque_Emitido = 0;
        d.MostraContas(true);
        // Set before the dialog is shown. The filled dialog is then passed to Grava, which
        // receives the payment and its statement entry together.
        d.bAdiarGravacao = true;
        Dialogs().ShowModal(&d);
        if (!d.bConfirmar) {
            // A payment to the bank without its statement entry would be money recorded
            // nowhere: nothing is written and the dialog stays open.
            BringApplicationToFront();
            ShowMessage(QStringLiteral("Atenção...\nO lançamento no extrato bancário foi cancelado: o pagamento não foi gravado."));
            return;
        }
    }
    try {
        // If Grava throws, iID_Pagamento keeps its previous value and bConfirmar is not set by
        // this attempt; both handlers leave the form open with the typed values.
        iID_Pagamento = Grava(p, destino, extrato.get());
    } catch (const EAbort&) {
        return;  // the cash-day rule refused (its message was shown): nothing written
    } catch (const EKorva& e) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Erro ao Gravar : \n") + e.message());
        return;
    }
    // Reached only after Grava has returned, so bConfirmar tells the caller that iID holds the new
    // payment's id. With bFecharTelaAoGravar off, the form stays open even though the payment is
    // recorded.
    iID = iID_Pagamento;
    bConfirmar = true;
    if (bFecharTelaAoGravar) accept();
}
