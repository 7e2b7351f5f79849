/*
 * Takes one payment against one receivable. The text boxes hold the working figures: each step
 * reads them into an Encargos, lets EncargosReceber do the arithmetic and writes the result back.
 * Charges come first, then the amount to pay, then the balance left, because each figure is worked
 * out from the boxes filled before it. A change of date enters at the charges from the dates, a
 * change of amount or percentage at its counterpart. The receivable's fields and its balance must
 * be in place before FormShow, which calculates from them. Saving passes the boxes to BaixaReceber
 * and publishes the new payment's ID only on success.
 */
#include "finance/uLancamentosAReceberBaixa.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>

#include "data/ConfiguracoesGerais.h"
#include "data/uDMClient.h"
#include "finance/BaixaReceber.h"
#include "finance/ControlesFinanca.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/Formats.h"


namespace cf = controles_financa;

TfLancamentosAReceberBaixa::TfLancamentosAReceberBaixa(QWidget* parent) : TfFormBaseLancamentos(parent)
{
    setObjectName(QStringLiteral("fLancamentosAReceberBaixa"));
    setWindowTitle(QStringLiteral("Pagar / Baixar Contas à Receber"));
    auto* g = new QGridLayout(PainelCampos);
    edtSaldo = cf::CaixaValor(PainelCampos, "edtSaldo", true);
    g->addWidget(new QLabel(QStringLiteral("Valor Saldo"), PainelCampos), 0, 0);
    g->addWidget(edtSaldo, 0, 1);
    g->addWidget(new QLabel(QStringLiteral("Valor"), PainelCampos), 1, 1);
    g->addWidget(new QLabel(QStringLiteral("%"), PainelCampos), 1, 2);
    // Each row holds the addresses of two member pointers, so the loop below both creates the
    // boxes and stores them in the class. A new charge needs its row here and its boxes in the
    // lists of LeCaixas, MostraCaixas, bbGravarClick and FormShow.
    const struct { const char* rotulo; QLineEdit** valor; QLineEdit** taxa; const char* nv; const char* nt; } linhas[] = {
        {"Juros", &edtJuros, &edtTxJuros, "edtJuros", "edtTxJuros"},
        {"Multa", &edtMulta, &edtTxMulta, "edtMulta", "edtTxMulta"},
        {"Outros", &edtOutros, &edtTxOutros, "edtOutros", "edtTxOutros"},
        {"Honorarios", &edtHonorarios, &edtTxHonorarios, "edtHonorarios", "edtTxHonorarios"},
        {"Desconto", &edtDesconto, &edtTxDesconto, "edtDesconto", "edtTxDesconto"},
    };
    int l = 2;
    for (const auto& x : linhas) {
        *x.valor = cf::CaixaValor(PainelCampos, x.nv);
        *x.taxa = cf::CaixaValor(PainelCampos, x.nt);
        (*x.taxa)->setText(QStringLiteral("0,0000"));
        g->addWidget(new QLabel(QString::fromUtf8(x.rotulo), PainelCampos), l, 0);
        g->addWidget(*x.valor, l, 1);
        g->addWidget(*x.taxa, l, 2);
        // editingFinished comes from the user's editing and not from setText, so the handlers can
        // rewrite these same boxes without calling themselves again.
        connect(*x.valor, &QLineEdit::editingFinished, this, [this] {
            CalcularTaxaSobValor();
            CalcularValorAPagar();
            CalcularSaldoARestar();
        });
        connect(*x.taxa, &QLineEdit::editingFinished, this, [this] {
            CalcularValorSobTaxa();
            CalcularValorAPagar();
            CalcularSaldoARestar();
        });
        ++l;
    }
    edtValorPagar = cf::CaixaValor(PainelCampos, "edtValorPagar");
    edtSaldoRestar = cf::CaixaValor(PainelCampos, "edtSaldoRestar", true);
    // A partial amount typed here changes only the balance left. A later change to a charge or to
    // the date puts the full total back in this box.
    connect(edtValorPagar, &QLineEdit::editingFinished, this, [this] { CalcularSaldoARestar(); });
    edtDataPagamento = controles_financa::CampoData(PainelCampos, "edtDataPagamento");
    edtDataPagamento->setToolTip(QStringLiteral("Selecione uma data..."));
    connect(edtDataPagamento, &QDateEdit::editingFinished, this, [this] { PreencherDados(); });
    cboTipoPagamento = new QComboBox(PainelCampos);
    cboTipoPagamento->setObjectName(QStringLiteral("cboTipoPagamento"));
    cboTipoPagamento->setMinimumWidth(220);
    g->addWidget(new QLabel(QStringLiteral("Valor a Pagar"), PainelCampos), l, 0);
    // The row advances only after the box is placed, so label and box share it. With five charges
    // from row 2, this is row 7, the payment type lands on row 10 and the two day labels on 11 and
    // 12.
    g->addWidget(edtValorPagar, l++, 1);
    g->addWidget(new QLabel(QStringLiteral("Saldo a restar"), PainelCampos), l, 0);
    g->addWidget(edtSaldoRestar, l++, 1);
    g->addWidget(new QLabel(QStringLiteral("Data do Pagamento"), PainelCampos), l, 0);
    g->addWidget(edtDataPagamento, l++, 1);
    g->addWidget(new QLabel(QStringLiteral("Tipo de Pagamento"), PainelCampos), l, 0);
    g->addWidget(cboTipoPagamento, l++, 1, 1, 2);
    lblDiasAtraso = new QLabel(QStringLiteral("Dias de Atraso : 0"), PainelCampos);
    lblDiasAtraso->setObjectName(QStringLiteral("lblDiasAtraso"));
    lblDiaCarencia = new QLabel(QStringLiteral("Dias de carência : 0"), PainelCampos);
    lblDiaCarencia->setObjectName(QStringLiteral("lblDiaCarencia"));
    lblDiaCarencia->setStyleSheet(QStringLiteral("color: green"));
    g->addWidget(lblDiasAtraso, l, 0, 1, 2);
    g->addWidget(lblDiaCarencia, l + 1, 0, 1, 2);
    resize(520, 520);
}

// The boxes are matched by position, in the same order as in MostraCaixas; swapping two would
// exchange their charges. What earlier payments charged is in no box, so PreencherDados and
// bbGravarClick add it to the result.
EncargosReceber::Encargos TfLancamentosAReceberBaixa::LeCaixas() const
{
    return cf::LeEncargos({edtSaldo, edtJuros, edtMulta, edtOutros, edtHonorarios, edtDesconto, edtTxJuros, edtTxMulta,
                           edtTxOutros, edtTxHonorarios, edtTxDesconto});
}

void TfLancamentosAReceberBaixa::MostraCaixas(const EncargosReceber::Encargos& e)
{
    cf::MostraEncargos({edtSaldo, edtJuros, edtMulta, edtOutros, edtHonorarios, edtDesconto, edtTxJuros, edtTxMulta,
                        edtTxOutros, edtTxHonorarios, edtTxDesconto}, e);
}

void TfLancamentosAReceberBaixa::FormShow()
{
    TfFormBaseLancamentos::FormShow();
    if (bPagar_Baixar) LMensagem->setText(QStringLiteral("Pagar / Baixar Documento..."));
    if (DMClient) ConfigGerais::Carrega(DMClient->idEmpresa_DM);
    cboTipoPagamento->clear();
    // The blank first entry carries no ID, so a type must be chosen deliberately; bbGravarClick
    // reads it as 0.
    cboTipoPagamento->addItem(QString(), QVariant());
    if (DMClient && DMClient->Fitro_TipoPagamento_Todos()) {
        TClientDataSet* t = DMClient->cdsTipoPagamento;
        for (t->First(); !t->Eof(); t->Next())
            cboTipoPagamento->addItem(t->FieldByName(QStringLiteral("DESCRICAO")).AsString(), t->FieldByName(QStringLiteral("ID")).AsInteger());
    }
    // A payment starts with no charge; the dates then give them.
    for (QLineEdit* e : {edtJuros, edtMulta, edtOutros, edtHonorarios, edtDesconto}) e->setText(QStringLiteral("0,00"));
    for (QLineEdit* e : {edtTxJuros, edtTxMulta, edtTxOutros, edtTxHonorarios, edtTxDesconto}) e->setText(QStringLiteral("0,0000"));
    descontoDaData_ = Money();
    edtDataPagamento->setDate(Clock::Today());
    // Setting the date from code does not fire editingFinished, so the charges for today are
    // requested explicitly.
    PreencherDados();
    edtValorPagar->setText(edtSaldo->text());
    CalcularTaxaSobValor();
    CalcularValorAPagar();
    CalcularSaldoARestar();
    cboTipoPagamento->setFocus();
}

// Works out the charges again for the payment date in the box, then refreshes the amount to pay
// and the balance left.
void TfLancamentosAReceberBaixa::PreencherDados()
{
    const EncargosReceber::Regras r = EncargosReceber::Regras::DaEmpresa();
    lblDiaCarencia->setText(QStringLiteral("Dias de Carência : ") + QString::number(r.carencia));
    EncargosReceber::Encargos e = LeCaixas();
    // The copy kept in cobrados_ goes with the payment on saving, so it matches the charges on
    // screen.
    e.cobrados = cobrados_ = EncargosReceber::CobradosDoLancamento(iID_Lancamentos);
    // A discount the operator typed is kept; the one an earlier date gave follows the new date.
    const bool digitado = e.desconto > Money() && e.desconto != descontoDaData_;
    // If the last date gave 5.00 and the box still shows 5.00, it is cleared and worked out anew;
    // 8.00 in the box counts as typed and stays. Typing exactly 5.00 is taken as the date's own.
    if (!digitado) e.desconto = Money();
    EncargosReceber::DasDatas(e, EncargosReceber::Variante::Baixa, r, dtVencimento, edtDataPagamento->date());
    // Zero after a typed discount keeps it recognised as typed at the next date: 8.00 is above
    // zero and differs from 0.00.
    descontoDaData_ = digitado ? Money() : e.desconto;
    // The same day count serves both texts; the flag alone tells late from early.
    if (e.atraso) {
        lblDiasAtraso->setText(QStringLiteral("Dias de atraso : ( ") + QString::number(e.dias) + QStringLiteral(" )"));
        lblDiasAtraso->setStyleSheet(QStringLiteral("color: red"));
    } else {
        lblDiasAtraso->setText(QStringLiteral("Dias adiantado : ( ") + QString::number(e.dias) + QStringLiteral(" )"));
        lblDiasAtraso->setStyleSheet(QStringLiteral("color: blue"));
    }
    MostraCaixas(e);
    CalcularValorAPagar();
    CalcularSaldoARestar();
}

// Run after an amount is edited, before the total. The whole set of boxes is read and rewritten,
// not just the edited row.
void TfLancamentosAReceberBaixa::CalcularTaxaSobValor()
{
    EncargosReceber::Encargos e = LeCaixas();
    EncargosReceber::TaxasDosValores(e);
    MostraCaixas(e);
}

void TfLancamentosAReceberBaixa::CalcularValorSobTaxa()
{
    EncargosReceber::Encargos e = LeCaixas();
    EncargosReceber::ValoresDasTaxas(e);
    MostraCaixas(e);
}

// Replaces whatever was in the amount box, a typed partial payment included.
void TfLancamentosAReceberBaixa::CalcularValorAPagar() { edtValorPagar->setText(cf::TextoValor(EncargosReceber::Total(LeCaixas()))); }

// Uses the amount as it stands in the box, so it must run after CalcularValorAPagar whenever the
// charges change.
void TfLancamentosAReceberBaixa::CalcularSaldoARestar()
{
    edtSaldoRestar->setText(FormatCurr(QStringLiteral("##0.00"), EncargosReceber::SaldoARestar(LeCaixas(), cf::LeValor(edtValorPagar, cf::kCasasValor))));
}

void TfLancamentosAReceberBaixa::bbGravarClick()
{
    // An amount that cannot be read, or with more decimals than its field, is corrected first.
    if (!cf::EncargosLegiveis({edtSaldo, edtJuros, edtMulta, edtOutros, edtHonorarios, edtDesconto, edtTxJuros, edtTxMulta,
                               edtTxOutros, edtTxHonorarios, edtTxDesconto})
        || !cf::ValoresLegiveis({{edtValorPagar, cf::kCasasValor}}))
        return;
    BaixaReceber::Pagamento p;
    p.idLancamento = iID_Lancamentos;
    p.vencimento = dtVencimento;
    p.dataPagamento = edtDataPagamento->date();
    p.idTipoPagamento = cboTipoPagamento->currentData().isValid() ? cboTipoPagamento->currentData().toInt() : 0;
    p.valor = cf::LeValor(edtValorPagar, cf::kCasasValor);
    p.encargos = LeCaixas();
    p.encargos.cobrados = cobrados_;
    // For receivable 15 of client 7 with document A-1 this gives "VENC. Nº 15 Cód.Cli.Nº 7 A-1".
    const QString doc = QStringLiteral("VENC. Nº ") + QString::number(iID_Lancamentos) + QStringLiteral(" Cód.Cli.Nº ")
                        + QString::number(iID_Cliente) + QStringLiteral(" ") + sDocumento;
    p.descricaoCaixa = sNomeCliente;
    p.documentoCaixa = doc;
    p.descricaoCaixaBanco = QStringLiteral("EXTRATO BANCO-") + sNomeCliente;
    p.documentoCaixaBanco = doc;
    p.descricaoBanco = sNomeCliente;
    p.documentoBanco = sDocumento;
    // Only moves the focus; Baixa is still called and its answer decides. With a total of 100.00
    // and no type chosen, 50.00 sends the focus to the type, while 0.00 or 150.00 leaves it where
    // it is.
    if (p.idTipoPagamento <= 0 && p.valor > Money() && p.valor <= EncargosReceber::Total(p.encargos)) cboTipoPagamento->setFocus();
    int id = 0;
    // On failure the payment IDs and bConfirmar keep their earlier values.
    if (!BaixaReceber::Baixa(this, p, &id)) return;  // the dialog stays open
    iID_Pagamento = id;
    iID = id;
    bConfirmar = true;
    if (bFecharTelaAoGravar) accept();
}

// Only fills the box and recalculates nothing, so it belongs before FormShow.
void TfLancamentosAReceberBaixa::DefineSaldo(const QString& saldo) { edtSaldo->setText(saldo); }
