// "Pagar / Baixar - Contas à Pagar": one payment against one payable, opened by the
// supplier and invoice forms. The caller refuses a settled payable, sets bInserir,
// bPagar_Baixar, iID_Lancamentos, iID_Fornecedor, iIDPlanoConta (0: none proposed),
// dtVencimento and the open balance in edtSaldo ("0.00"), shows it modally and reads
// bConfirmar; iIDPlanoConta then holds the account used. The whole balance is proposed;
// the charges are typed; saving runs the one settlement rule (BaixaReceber, payable side).
#pragma once

#include <QDate>

#include "formparts/DialogosFinanceiros.h"
#include "shell/base/uFormBaseLancamentos.h"

class QLineEdit;
class TPainelPagamentoPagar;

class TfLancamentosAPagarBaixa : public TfFormBaseLancamentos, public IBaixaPagar {
    Q_OBJECT
public:
    explicit TfLancamentosAPagarBaixa(QWidget* parent = nullptr);

    int iID_Lancamentos = 0;
    int iID_Fornecedor = 0;
    int iIDPlanoConta = 0;
    QDate dtVencimento;
    QLineEdit* edtSaldo = nullptr;
    TPainelPagamentoPagar* Painel = nullptr;
    // The payment stored by the last successful save.
    int iID_Pagamento = 0;

    // The cash-book description of a payment to that supplier (SALVAR_DESCR_OS_CAIXA,
    // CONTA_PAGAR_VER_RAZAO).
    static QString DescricaoCaixa(int idFornecedor);

    // The fields, as a caller of another folder gives them.
    void DefineLancamento(int idLancamento, int idFornecedor, const QDate& vencimento) override
    {
        iID_Lancamentos = idLancamento;
        iID_Fornecedor = idFornecedor;
        dtVencimento = vencimento;
    }
    void DefinePlanoConta(int idPlanoConta) override { iIDPlanoConta = idPlanoConta; }
    void DefineSaldo(const QString& saldo) override;

public Q_SLOTS:
    void FormShow() override;
    void bbGravarClick() override;
};
