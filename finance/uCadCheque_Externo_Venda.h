// "Cadastro de Cheques Cliente na Venda": the cheques that pay a sale (a receipt, a
// service order or a buffet order), registered one after the other. The caller creates
// it, sets the public fields and the three amount edits (total, division and balance, all
// to the amount paid by cheque), shows it modally and frees it; the dialog writes every
// cheque itself. Each cheque's value is proposed as the balance still to register divided
// by the cheques still to come (rounded to cents, so the last takes the exact remainder);
// the drawer's data carries over to the next cheque, and the dialog closes once the whole
// amount is registered. Cheques saved before a cancel stay.
#pragma once

#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

#include "formparts/DialogosFinanceiros.h"
#include "platform/Money.h"
#include "shell/base/uFormBaseLancamentos.h"

class QLineEdit;
class QSpinBox;
class QTableView;
class QToolButton;
class TClientDataSet;
class TDBComboLookup;
class TDBEdit;
class TRadioGroup;

class TfCadCheque_Externo_Venda : public TfFormBaseLancamentos, public IChequesNaVenda {
    Q_OBJECT
public:
    explicit TfCadCheque_Externo_Venda(QWidget* parent = nullptr);

    // ---- public fields
    // Collecting only: each cheque is checked and posted but not written; the caller reads
    // the rows still to apply from DMClient->cdsCheque_Externo (ChequesColetados) and
    // writes them in its own unit. A cancel leaves none.
    bool bSomenteColetar = false;
    // The cheques collected, their columns and values, in the order they were entered.
    // (cheques_comum::GravaChequesColetados writes them.)
    QList<QList<QPair<QString, QVariant>>> ChequesColetados() const override;
    // The fields and the three amount edits, as a caller of another folder gives them.
    void DefineVenda(const Venda& venda) override;
    int iNum_Nota = 0;
    int iNum_OS = 0;  // a service order's cheques carry it in NUM_OS
    int iNum_Pedido = 0;  // a buffet order's cheques carry it in NUM_PEDIDO (and in NUM_NOTA)
    int iID_Cliente = 0;
    int iID_Vendedor = 0;
    int iID_Usuario = 0;
    int iID_Banco = 0;
    QString sNomeCorrentista;
    QString sCPF, sCNPJ;
    QString sAgencia, sConta;
    QString sNominalA, sAvalista;
    QString sVencimento;

    QLineEdit* editValorTotalCheques = nullptr;
    QLineEdit* editValorDivididoCheques = nullptr;
    QLineEdit* editSaldoACadastrar = nullptr;
    QSpinBox* editChequeQuantidade = nullptr;
    QLineEdit* edtNomeCliente = nullptr;

    TRadioGroup* rgPF_PJ = nullptr;
    TDBComboLookup* cboBanco = nullptr;
    QLineEdit* edtCodigoBanco = nullptr;
    QToolButton* sbConsultaBanco = nullptr;
    TDBEdit* edtID = nullptr;
    TDBEdit* edtAgencia = nullptr;
    TDBEdit* edtConta = nullptr;
    TDBEdit* edtCorrentista = nullptr;
    TDBEdit* edtCPF = nullptr;
    TDBEdit* edtCNPJ = nullptr;
    TDBEdit* edtNumCheque = nullptr;
    TDBEdit* edtEmissao = nullptr;
    TDBEdit* edtVencimento = nullptr;
    TDBEdit* edtValor = nullptr;
    TDBEdit* edtNominal = nullptr;
    TDBEdit* edtAvalista = nullptr;
    QPushButton* bbGravarCheques = nullptr;
    QTableView* gridCheques = nullptr;

    // The cheques saved since the dialog was shown (ID, Parcela, Num_Cheque, Vencimento, ValorCheque).
    TClientDataSet* cdsChequesVenda = nullptr;

    // Sets "Divisão dos Cheques" and the proposed value of the cheque being entered.
    void CalculaProposta();
    // Starts the next cheque with the carried values.
    void NovoCheque();
    // The warnings of leaving the cheque number and the due date (they do not stop).
    void edtNumChequeExit();
    void edtVencimentoExit();
    // Enter on the bank number: the bank of that number.
    void edtCodigoBancoEnter();
    void sbConsultaBancoClick();
    // The person type: CPF for an individual, CNPJ for a company.
    void AjustaDocumento();

    // The amount of an edit ("1.234,56"), 0 when it holds none.
    static Money ValorDe(const QLineEdit* e);

public Q_SLOTS:
    void FormShow() override;
    void bbGravarClick() override;
    void bbCancelarClick() override;

private:
    TClientDataSet* ds_ = nullptr;
    Money somaLista() const;
};
