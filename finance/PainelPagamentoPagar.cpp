#include "finance/PainelPagamentoPagar.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "platform/Clock.h"

namespace painelpagamentopagar {

QLineEdit* Caixa(QWidget* pai, const char* nome, bool leitura = false)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setAlignment(Qt::AlignRight);
    e->setReadOnly(leitura);
    e->setText(QStringLiteral("0,00"));
    e->setMaximumWidth(120);
    return e;
}

}  // namespace painelpagamentopagar

namespace pc = pagar_comum;
using painelpagamentopagar::Caixa;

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
    edtSaldo = Caixa(this, "edtSaldo", true);
    edtJuros = Caixa(this, "edtJuros");
    edtTxJuros = Caixa(this, "edtTxJuros");
    edtMulta = Caixa(this, "edtMulta");
    edtTxMulta = Caixa(this, "edtTxMulta");
    edtDesconto = Caixa(this, "edtDesconto");
    edtTxDesconto = Caixa(this, "edtTxDesconto");
    edtValorPagar = Caixa(this, "edtValorPagar");
    edtSaldoRestar = Caixa(this, "edtSaldoRestar", true);
    for (QLineEdit* t : {edtTxJuros, edtTxMulta, edtTxDesconto}) t->setText(QStringLiteral("0,0000"));
    cboPlanoContas = new QComboBox(this);
    cboPlanoContas->setObjectName(QStringLiteral("cboPlanoContas"));
    cboPlanoContas->setMinimumWidth(180);
    cheque.Cria(this);

    int l = 0;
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
            CalcularTaxaSobValor();
            CalcularValorAPagar();
        });
    for (QLineEdit* t : {edtTxJuros, edtTxMulta, edtTxDesconto})
        connect(t, &QLineEdit::editingFinished, this, [this] {
            CalcularValorSobTaxa();
            CalcularValorAPagar();
        });
    for (QLineEdit* e : {edtValorPagar, edtSaldoRestar, edtSaldo})
        connect(e, &QLineEdit::editingFinished, this, [this] { CalcularSaldoARestar(); });
}

void TPainelPagamentoPagar::Carrega(int empresa)
{
    pc::TiposPagamento(cboTipoPagamento);
    pc::PlanosDebito(cboPlanoContas, empresa);
}

void TPainelPagamentoPagar::Inicia(Money saldo, int idPlanoConta)
{
    edtSaldo->setText(pc::Valor(saldo));
    for (QLineEdit* e : {edtJuros, edtMulta, edtDesconto}) e->setText(QStringLiteral("0,00"));
    for (QLineEdit* e : {edtTxJuros, edtTxMulta, edtTxDesconto}) e->setText(QStringLiteral("0,0000"));
    edtDataPagamento->setDate(Clock::Today());
    cboTipoPagamento->setCurrentIndex(0);
    pc::Seleciona(cboPlanoContas, idPlanoConta);
    cheque.Zera();
    CalcularValorAPagar();
    cboTipoPagamento->setFocus();
}

EncargosReceber::Encargos TPainelPagamentoPagar::Encargos() const
{
    EncargosReceber::Encargos e;
    e.saldo = pc::Le(edtSaldo);
    e.juros = pc::Le(edtJuros);
    e.multa = pc::Le(edtMulta);
    e.desconto = pc::Le(edtDesconto);
    e.txJuros = pc::Le(edtTxJuros);
    e.txMulta = pc::Le(edtTxMulta);
    e.txDesconto = pc::Le(edtTxDesconto);
    return e;
}

void TPainelPagamentoPagar::CalcularValorSobTaxa()
{
    EncargosReceber::Encargos e = Encargos();
    EncargosReceber::ValoresDasTaxas(e);
    edtTxJuros->setText(pc::Taxa(e.txJuros));
    edtTxMulta->setText(pc::Taxa(e.txMulta));
    edtTxDesconto->setText(pc::Taxa(e.txDesconto));
    edtJuros->setText(pc::Valor(e.juros));
    edtMulta->setText(pc::Valor(e.multa));
    edtDesconto->setText(pc::Valor(e.desconto));
}

void TPainelPagamentoPagar::CalcularTaxaSobValor()
{
    EncargosReceber::Encargos e = Encargos();
    EncargosReceber::TaxasDosValores(e);  // a zero balance gives rates of 0
    edtTxJuros->setText(pc::Taxa(e.txJuros));
    edtTxMulta->setText(pc::Taxa(e.txMulta));
    edtTxDesconto->setText(pc::Taxa(e.txDesconto));
}

void TPainelPagamentoPagar::CalcularValorAPagar()
{
    edtValorPagar->setText(pc::Valor(EncargosReceber::Total(Encargos())));
    CalcularSaldoARestar();
}

void TPainelPagamentoPagar::CalcularSaldoARestar()
{
    edtSaldoRestar->setText(pc::Valor(EncargosReceber::Total(Encargos()) - pc::Le(edtValorPagar)));
}

BaixaReceber::Pagamento TPainelPagamentoPagar::Pagamento(int idLancamento, const QDate& vencimento) const
{
    BaixaReceber::Pagamento p;
    p.carteira = BaixaReceber::Carteira::Pagar;
    p.idLancamento = idLancamento;
    p.vencimento = vencimento;
    p.dataPagamento = edtDataPagamento->date();
    p.idTipoPagamento = pc::Escolhido(cboTipoPagamento);
    p.valor = pc::Le(edtValorPagar).truncated(2);
    p.encargos = Encargos();
    p.idPlanoConta = pc::Escolhido(cboPlanoContas);
    p.idChequeInterno = cheque.ID();
    p.numChequeEmitido = cheque.Numero();
    return p;
}
