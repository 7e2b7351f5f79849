// "Contas à Pagar": enters a supplier bill as one or more payable instalments (bInserir)
// or edits the current row of cdsLancamento_A_Pagar. The first instalment is typed; on
// saving the others follow it (ParcelasPagar): the count, the value split or repeated,
// due dates from the chosen payment form's day list or in 30-day steps, optionally on a
// fixed day of the month. All instalments are stored together or none.
#pragma once

#include <QStringList>

#include "formparts/DialogosFinanceiros.h"
#include "shell/base/uFormBaseLancamentos.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QPlainTextEdit;
class QProgressBar;
class TDBEdit;

class TfLancamentosAPagarCad : public TfFormBaseLancamentos, public ICadastroPagar {
    Q_OBJECT
public:
    explicit TfLancamentosAPagarCad(QWidget* parent = nullptr);

    int id_fornecedor = 0;
    QLabel* LNomeFantasia = nullptr;
    int QtdParcelas = 0;
    QStringList ListaIntervalo;  // the chosen payment form's day numbers, in order
    QString TextoFormaCalculo;   // the chosen payment form's day text, when it makes instalments
    bool FormaGeraParcelas = false;

    TDBEdit* edtNumNota = nullptr;
    TDBEdit* edtParcela = nullptr;
    TDBEdit* edtParcelaDe = nullptr;
    QDateEdit* edtVencimento = nullptr;
    TDBEdit* edtValor = nullptr;
    TDBEdit* edtNumDocumento = nullptr;
    QComboBox* loockupTipoDocumento = nullptr;
    QDateEdit* edtEmissao = nullptr;
    QPlainTextEdit* memObs = nullptr;
    QComboBox* cboPlanoContas = nullptr;
    QCheckBox* chkDividir = nullptr;
    QCheckBox* chkUsarFormas = nullptr;
    QCheckBox* chkFixarDia = nullptr;
    QLabel* lblFormas = nullptr;
    QComboBox* cboFormas = nullptr;
    QProgressBar* ProgressBar = nullptr;

    // The supplier, as a caller of another folder gives it.
    void DefineFornecedor(int idFornecedor, const QString& nomeFantasia) override;

public Q_SLOTS:
    void FormShow() override;
    void bbGravarClick() override;
    void chkUsarFormasClick();
    // Leaving the payment-form box: the instalment count and, for a form that makes
    // instalments, its day list and the first due date.
    void cboFormasExit();

private:
    bool geradas_ = false;  // the instalments are posted and wait for the apply
};
