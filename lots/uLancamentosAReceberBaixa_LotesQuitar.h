// "Pagar / Baixar Contas à Receber (Amortização)": writes the settlement or amortisation of a lot
// sale at the present value computed by TfCalcularValorPresente. In ONE transaction it marks the
// sale's unpaid lot instalments from the start as settled, writes the audit row, posts the money
// to the operator's cash of the day or to a bank account (a zero cash movement and one statement
// line of the whole amount, the account's daily balance recomputed), and writes one payment per
// open instalment: its share of the present value of what it owes (its balance: a partly paid
// instalment owes only the rest), the discount (or interest) against that balance. The shares always add up to the money posted: whatever the total holds
// beyond them (the IGP-M correction) falls on the first instalment settled. The unit first
// locks the sale's instalments and refuses, writing nothing, when another station changed them
// after the client's list was read (the present value came from that list).
#pragma once

#include <QDate>
#include <map>
#include <vector>

#include "platform/Money.h"
#include "shell/base/uFormBaseLancamentos.h"

class QComboBox;
class QDateEdit;
class QGroupBox;
class QProgressBar;
class QRadioButton;

class TfLancamentosAReceberBaixa_LotesQuitar : public TfFormBaseLancamentos {
    Q_OBJECT
public:
    explicit TfLancamentosAReceberBaixa_LotesQuitar(QWidget* parent = nullptr);

    // Set by the present-value window.
    bool bQuitar = true;
    int iID_Lancamentos = 0;
    int iID_Cliente = 0;
    QString sDocumento, sNomeCliente, sQuadraLote;
    int iPrimeira_Parcela_LoteAberto = 0;
    Money dValor_Presente_Total;
    int iParcela_APartir = 0, iParcela_De = 0, iParcelasRestantes = 0;
    Money dValorParcela_Hoje;
    double dTaxaJuros = 0;   // monthly, percent
    double dIndiceIGPM = 0;
    QString iNum_Nota_Lancamento;
    // Own state.
    int iIDPlanoConta_Banco_Default = 0;
    int iIDPlanoConta_ContaReceber_Default = 0;
    std::vector<Money> Listar_Amortizacao;  // by instalment number
    int EsperaMs = 500;
    // Set when the save was refused because another station changed the sale's instalments
    // after they were read (told to the user; nothing written).
    bool bAlteradoEmOutraEstacao = false;

    QDateEdit* JvDBDateEditPagamento = nullptr;
    QComboBox* dblTipoPagamento = nullptr;
    QRadioButton* rbCaixa = nullptr;  // "Lançar no Caixa Tesouraria"
    QRadioButton* rbBanco = nullptr;  // "Lançar no Movimento Bancário"
    QGroupBox* pBancoExtrato = nullptr;
    QComboBox* dblContaBancaria = nullptr;
    QComboBox* DBLcboxPlanoConta = nullptr;
    QProgressBar* Gauge = nullptr;

    // The present value of each instalment from `aPartir` to `ultima` (indexed by number, 500
    // entries at least): `aPartir` the one-step value, each later one the next increment.
    static std::vector<Money> PresentesPorParcela(int ultima, int aPartir, Money valorParcela, double taxaPercentual);
    // The same for what each instalment owes (`saldos`, by number; one not listed owes
    // nothing): instalment p is discounted p - aPartir + 1 months, its share the increment of
    // the present value of its own balance. With equal balances the shares are those above.
    static std::vector<Money> PresentesDosSaldos(int ultima, int aPartir, const std::map<int, Money>& saldos, double taxaPercentual);
    // The payment of one instalment at its present value: discount when below what it owes,
    // interest when above; rates against what it owes at 4 decimals.
    struct Pagamento {
        Money pago, desconto, juros;
        double taxaDesconto = 0, taxaJuros = 0;
    };
    static Pagamento CalculaPagamento(Money valorParcela, Money presente);

    // Everything of the save (the caller holds the transaction; raises on failure).
    void Grava();

public Q_SLOTS:
    void FormShow() override;
    void bbGravarClick() override;

private:
    bool banco() const { return rbBanco->isChecked(); }
};
