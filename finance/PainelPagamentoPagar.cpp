/*
 * Lays out the payment fields and keeps charges, rates, amount to pay and remaining balance in
 * step as the operator leaves a box. The boxes are the only state: each calculation reads them
 * through Encargos() and writes its results back as text. Since setText does not emit
 * editingFinished, the calculations never set each other off, and the handlers call them in order:
 * rates or amounts, then the amount to pay, then the remainder. Carrega has to come before Inicia,
 * which selects an account in the filled list, and ValoresLegiveis before Pagamento, which reads
 * the texts without reporting a bad one.
 */
#include "finance/PainelPagamentoPagar.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "finance/ControlesFinanca.h"
#include "platform/Clock.h"

namespace pc = pagar_comum;
namespace cf = controles_financa;

TPainelPagamentoPagar::TPainelPagamentoPagar(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("PainelPagamento"));
    auto* g = new QGridLayout(this);
    g->setContentsMargins(0, 0, 0, 0);
    edtDataPagamento = new QDateEdit(this);
    edtDataPagamento->setObjectName(QStringLiteral("edtDataPagamento"));
    edtDataPagamento->setCalendarPopup(true);
    edtDataPagamento->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    edtDataPagamento->setDate(Clock::Today());
    cboTipoPagamento = new QComboBox(this);
    cboTipoPagamento->setObjectName(QStringLiteral("cboTipoPagamento"));
    cboTipoPagamento->setMinimumWidth(180);
    edtSaldo = cf::CaixaValor(this, "edtSaldo", true, 120);
    edtJuros = cf::CaixaValor(this, "edtJuros", false, 120);
    edtTxJuros = cf::CaixaValor(this, "edtTxJuros", false, 120);
    edtMulta = cf::CaixaValor(this, "edtMulta", false, 120);
    edtTxMulta = cf::CaixaValor(this, "edtTxMulta", false, 120);
    edtDesconto = cf::CaixaValor(this, "edtDesconto", false, 120);
    edtTxDesconto = cf::CaixaValor(this, "edtTxDesconto", false, 120);
    edtValorPagar = cf::CaixaValor(this, "edtValorPagar", false, 120);
    edtSaldoRestar = cf::CaixaValor(this, "edtSaldoRestar", true, 120);
    for (QLineEdit* t : {edtTxJuros, edtTxMulta, edtTxDesconto}) t->setText(QStringLiteral("0,0000"));
    cboPlanoContas = new QComboBox(this);
    cboPlanoContas->setObjectName(QStringLiteral("cboPlanoContas"));
    cboPlanoContas->setMinimumWidth(180);
    cheque.Cria(this);

    int l = 0;
    // Puts a label in `coluna` and its widget in the next one, over `largura` columns. The row `l`
    // is captured by reference, so each ++l below moves the following calls down; the payment
    // type, with 2 and 2, has its label in column 2 and its box over columns 3 and 4.
    auto linha = [&](const QString& rotulo, QWidget* w, int coluna = 0, int largura = 1) {
        g->addWidget(new QLabel(rotulo, this), l, coluna);
        g->addWidget(w, l, coluna + 1, 1, largura);
    };
    linha(QStringLiteral("Data do Pagamento"), edtDataPagamento);
    linha(QStringLiteral("Tipo de Pagamento"), cboTipoPagamento, 2, 2);
    ++l;
    linha(QStringLiteral("Valor Saldo"), edtSaldo);
    ++l;
    linha(QStringLiteral("Valor Juros"), edtJuros);
    linha(QStringLiteral("Taxa Juros %"), edtTxJuros, 2);
    ++l;
    linha(QStringLiteral("Valor Multa"), edtMulta);
    linha(QStringLiteral("Taxa Multa %"), edtTxMulta, 2);
    ++l;
    linha(QStringLiteral("Valor Desconto"), edtDesconto);
    linha(QStringLiteral("Taxa Desconto %"), edtTxDesconto, 2);
    ++l;
    linha(QStringLiteral("Valor a Pagar"), edtValorPagar);
    linha(QStringLiteral("Saldo a restar"), edtSaldoRestar, 2);
    ++l;
    linha(QStringLiteral("Plano de Contas"), cboPlanoContas, 0, 3);
    ++l;
    g->addWidget(cheque.grupo, l, 0, 1, 4);

    for (QLineEdit* v : {edtJuros, edtMulta, edtDesconto})
        connect(v, &QLineEdit::editingFinished, this, [this] {
            // The typed amount rules here: its rate is derived first, then the total.
            CalcularTaxaSobValor();
            CalcularValorAPagar();
        });
    for (QLineEdit* t : {edtTxJuros, edtTxMulta, edtTxDesconto})
        connect(t, &QLineEdit::editingFinished, this, [this] {
            // Here the typed rate rules, and its amount must be written before the total reads it.
            CalcularValorSobTaxa();
            CalcularValorAPagar();
        });
    // Leaving the amount to pay updates only the remainder, so a partial payment typed there is
    // not overwritten.
    for (QLineEdit* e : {edtValorPagar, edtSaldoRestar, edtSaldo})
        connect(e, &QLineEdit::editingFinished, this, [this] { CalcularSaldoARestar(); });
}

// Refilling clears both boxes, so earlier choices fall back to the empty item.
void TPainelPagamentoPagar::Carrega(int empresa)
{
    pc::TiposPagamento(cboTipoPagamento);
    pc::PlanosDebito(cboPlanoContas, empresa);
}

void TPainelPagamentoPagar::Inicia(Money saldo, int idPlanoConta)
{
    // The balance and the zero charges must be in their boxes before CalcularValorAPagar below,
    // which reads them back from there.
    edtSaldo->setText(cf::TextoValor(saldo));
    for (QLineEdit* e : {edtJuros, edtMulta, edtDesconto}) e->setText(QStringLiteral("0,00"));
    for (QLineEdit* e : {edtTxJuros, edtTxMulta, edtTxDesconto}) e->setText(QStringLiteral("0,0000"));
    edtDataPagamento->setDate(Clock::Today());
    cboTipoPagamento->setCurrentIndex(0);
    // An account missing from the company's debit list leaves the empty item selected.
    pc::Seleciona(cboPlanoContas, idPlanoConta);
    cheque.Zera();
    CalcularValorAPagar();
    cboTipoPagamento->setFocus();
}

EncargosReceber::Encargos TPainelPagamentoPagar::Encargos() const
{
    // The boxes are passed by position; nullptr fills the places of charges this panel has no box
    // for. ValoresLegiveis passes the same list, and the two must stay equal so that what is
    // checked is what is read.
    return cf::LeEncargos({edtSaldo, edtJuros, edtMulta, nullptr, nullptr, edtDesconto, edtTxJuros, edtTxMulta, nullptr, nullptr,
                           edtTxDesconto});
}

void TPainelPagamentoPagar::CalcularValorSobTaxa()
{
    EncargosReceber::Encargos e = Encargos();
    EncargosReceber::ValoresDasTaxas(e);
    // The rates are written back too, which brings the typed text to the common rate format.
    edtTxJuros->setText(cf::TextoTaxa(e.txJuros));
    edtTxMulta->setText(cf::TextoTaxa(e.txMulta));
    edtTxDesconto->setText(cf::TextoTaxa(e.txDesconto));
    edtJuros->setText(cf::TextoValor(e.juros));
    edtMulta->setText(cf::TextoValor(e.multa));
    edtDesconto->setText(cf::TextoValor(e.desconto));
}

void TPainelPagamentoPagar::CalcularTaxaSobValor()
{
    EncargosReceber::Encargos e = Encargos();
    EncargosReceber::TaxasDosValores(e);  // a zero balance gives rates of 0
    edtTxJuros->setText(cf::TextoTaxa(e.txJuros));
    edtTxMulta->setText(cf::TextoTaxa(e.txMulta));
    edtTxDesconto->setText(cf::TextoTaxa(e.txDesconto));
}

void TPainelPagamentoPagar::CalcularValorAPagar()
{
    // Replaces any amount typed before, so a partial payment has to be typed after the charges. A
    // balance of 100,00 with interest of 5,00 and a discount of 2,00 proposes 103,00.
    edtValorPagar->setText(cf::TextoValor(EncargosReceber::Total(Encargos())));
    CalcularSaldoARestar();
}

void TPainelPagamentoPagar::CalcularSaldoARestar()
{
    // The total is worked out again from the charges, not taken from the amount box. With 103,00
    // due, typing 60,00 leaves 43,00, and typing 110,00 gives -7,00, as nothing here stops at
    // zero.
    edtSaldoRestar->setText(cf::TextoValor(EncargosReceber::Total(Encargos()) - cf::LeValor(edtValorPagar, cf::kCasasValor)));
}

bool TPainelPagamentoPagar::ValoresLegiveis() const
{
    // The amount to pay is checked only once the charges pass, so a single field is told at a
    // time. The remaining balance is left out because it is derived and not part of the payment.
    return cf::EncargosLegiveis({edtSaldo, edtJuros, edtMulta, nullptr, nullptr, edtDesconto, edtTxJuros, edtTxMulta, nullptr,
                                 nullptr, edtTxDesconto})
           && cf::ValoresLegiveis({{edtValorPagar, cf::kCasasValor}});
}

BaixaReceber::Pagamento TPainelPagamentoPagar::Pagamento(int idLancamento, const QDate& vencimento) const
{
    BaixaReceber::Pagamento p;
    p.carteira = BaixaReceber::Carteira::Pagar;
    p.idLancamento = idLancamento;
    p.vencimento = vencimento;
    p.dataPagamento = edtDataPagamento->date();
    // Both chosen IDs are 0 when the empty item is selected.
    p.idTipoPagamento = pc::Escolhido(cboTipoPagamento);
    p.valor = cf::LeValor(edtValorPagar, cf::kCasasValor);
    p.encargos = Encargos();
    p.idPlanoConta = pc::Escolhido(cboPlanoContas);
    p.idChequeInterno = cheque.ID();
    p.numChequeEmitido = cheque.Numero();
    return p;
}
