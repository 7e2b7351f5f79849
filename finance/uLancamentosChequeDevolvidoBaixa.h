// "Pagar / Baixar - Cheque Devolvido Cliente": one payment, whole or partial, of a returned
// cheque. The caller sets bInserir and bPagar_Baixar, iID_Lancamentos (the cheque),
// iID_Cliente and the open balance in edtSaldo ("0.00"), shows it modally and reads
// bConfirmar. The operator types the interest, fine and discount as amounts or rates of
// the balance; saving chooses the cash book or a bank account and writes the payment
// through ChequesRecebidos (one transaction).
#pragma once

#include "finance/ChequesRecebidos.h"
#include "shell/base/uFormBaseLancamentos.h"

class QComboBox;
class QDateEdit;
class QLineEdit;

class TfLancamentosChequeDevolvidoBaixa : public TfFormBaseLancamentos {
    Q_OBJECT
public:
    explicit TfLancamentosChequeDevolvidoBaixa(QWidget* parent = nullptr);

    int iID_Lancamentos = 0;
    int iID_Cliente = 0;

    QLineEdit* edtSaldo = nullptr;
    QLineEdit* edtJuros = nullptr;
    QLineEdit* edtTxJuros = nullptr;
    QLineEdit* edtMulta = nullptr;
    QLineEdit* edtTxMulta = nullptr;
    QLineEdit* edtDesconto = nullptr;
    QLineEdit* edtTxDesconto = nullptr;
    QLineEdit* edtValorPagar = nullptr;
    QLineEdit* edtSaldoRestar = nullptr;
    QDateEdit* edtDataPagamento = nullptr;
    QComboBox* cboTipoPagamento = nullptr;

    // Leaving a rate: every amount from its rate, then the amount to pay and what is left.
    void CalcularValorSobTaxa();
    // Leaving an amount: every rate from its amount, then the amount to pay and what is left.
    void CalcularTaxaSobValor();
    void CalcularValorAPagar();
    void CalcularSaldoARestar();
    // The payment as the boxes hold it.
    ChequesRecebidos::PagamentoDevolvido Pagamento() const;
    // The payment stored by the last successful save.
    int iID_Pagamento = 0;

public Q_SLOTS:
    void FormShow() override;
    void bbGravarClick() override;
};
