// The payment fields of a payable, as the payable settlement dialog and the
// accounts-payable form show them: payment date and type, the open balance, interest,
// fine and discount each as an amount or a rate of the balance, the amount to pay, the
// remaining balance, the account and the own cheque. The charges are typed by the
// operator; leaving a rate box gives its amount, leaving an amount box its rate, and the
// amount to pay follows (balance + interest + fine − discount).
#pragma once

#include <QDate>
#include <QWidget>

#include "finance/BaixaReceber.h"
#include "finance/PagarComum.h"

class QComboBox;
class QDateEdit;
class QLineEdit;

class TPainelPagamentoPagar : public QWidget {
    Q_OBJECT
public:
    explicit TPainelPagamentoPagar(QWidget* parent = nullptr);

    QDateEdit* edtDataPagamento = nullptr;
    QComboBox* cboTipoPagamento = nullptr;
    QLineEdit* edtSaldo = nullptr;
    QLineEdit* edtJuros = nullptr;
    QLineEdit* edtTxJuros = nullptr;
    QLineEdit* edtMulta = nullptr;
    QLineEdit* edtTxMulta = nullptr;
    QLineEdit* edtDesconto = nullptr;
    QLineEdit* edtTxDesconto = nullptr;
    QLineEdit* edtValorPagar = nullptr;
    QLineEdit* edtSaldoRestar = nullptr;
    QComboBox* cboPlanoContas = nullptr;
    pagar_comum::ChequeInterno cheque;

    // The payment types and the company's debit accounts.
    void Carrega(int empresa);
    // A new payment: no charges, today, the whole balance proposed, the account shown.
    void Inicia(Money saldo, int idPlanoConta);

    void CalcularValorSobTaxa();
    void CalcularTaxaSobValor();
    void CalcularValorAPagar();
    void CalcularSaldoARestar();

    EncargosReceber::Encargos Encargos() const;
    // The payment as typed (the amount cut to two decimals, as it is checked).
    BaixaReceber::Pagamento Pagamento(int idLancamento, const QDate& vencimento) const;
    // Whether every amount and rate typed can be read with its field's decimals: the first that
    // cannot is told and takes the focus (nothing is then to be written).
    bool ValoresLegiveis() const;
};
