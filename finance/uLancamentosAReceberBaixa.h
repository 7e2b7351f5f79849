// "Pagar / Baixar Contas à Receber": one payment, whole or partial, against one
// receivable. The caller refuses a settled receivable, sets bInserir and bPagar_Baixar,
// the five public fields and the open balance in edtSaldo ("0.00"), shows it modally and
// reads bConfirmar. The charges follow the company's rules (EncargosReceber) and every
// charge may be changed as an amount or a percentage; saving runs BaixaReceber.
#pragma once

#include <QDate>

#include "data/finance/EncargosReceber.h"
#include "formparts/DialogosFinanceiros.h"
#include "shell/base/uFormBaseLancamentos.h"

class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;

class TfLancamentosAReceberBaixa : public TfFormBaseLancamentos, public IBaixaReceber {
    Q_OBJECT
public:
    explicit TfLancamentosAReceberBaixa(QWidget* parent = nullptr);

    int iID_Lancamentos = 0;
    int iID_Cliente = 0;
    QDate dtVencimento;
    QString sNomeCliente;
    QString sDocumento;

    QLineEdit* edtSaldo = nullptr;
    QLineEdit* edtJuros = nullptr;
    QLineEdit* edtTxJuros = nullptr;
    QLineEdit* edtMulta = nullptr;
    QLineEdit* edtTxMulta = nullptr;
    QLineEdit* edtOutros = nullptr;
    QLineEdit* edtTxOutros = nullptr;
    QLineEdit* edtHonorarios = nullptr;
    QLineEdit* edtTxHonorarios = nullptr;
    QLineEdit* edtDesconto = nullptr;
    QLineEdit* edtTxDesconto = nullptr;
    QLineEdit* edtValorPagar = nullptr;
    QLineEdit* edtSaldoRestar = nullptr;
    QDateEdit* edtDataPagamento = nullptr;
    QComboBox* cboTipoPagamento = nullptr;
    QLabel* lblDiasAtraso = nullptr;
    QLabel* lblDiaCarencia = nullptr;

    // The settlement's routines (see EncargosReceber).
    void PreencherDados();
    void CalcularTaxaSobValor();
    void CalcularValorSobTaxa();
    void CalcularValorAPagar();
    void CalcularSaldoARestar();
    // The payment stored by the last successful save.
    int iID_Pagamento = 0;

    // The fields, as a caller of another folder gives them.
    void DefineLancamento(int idLancamento, int idCliente, const QDate& vencimento, const QString& nomeCliente,
                          const QString& documento) override
    {
        iID_Lancamentos = idLancamento;
        iID_Cliente = idCliente;
        dtVencimento = vencimento;
        sNomeCliente = nomeCliente;
        sDocumento = documento;
    }
    void DefineSaldo(const QString& saldo) override;
    int IdLancamento() const override { return iID_Lancamentos; }

public Q_SLOTS:
    void FormShow() override;
    void bbGravarClick() override;

private:
    EncargosReceber::Encargos LeCaixas() const;
    void MostraCaixas(const EncargosReceber::Encargos& e);
    // The discount the dates gave last (a different one in the box was typed and is kept).
    Money descontoDaData_;
    // What the earlier payments had charged when the charges shown were worked out.
    EncargosReceber::Cobrados cobrados_;
};
