// The header of one operation in which receivables become money at a bank (a deposit or
// an anticipation of received cheques, an anticipation of bank titles): gross and net
// value, chart-of-accounts entry and note, in ANTECIPACAO_RECEBIVEIS (one row per company,
// bank account, date and kind). The caller stores the documents of the operation first,
// then opens this dialog; Cancelar leaves the operation without a header (a later Salvar
// of the operation records it). Only the header is written here.
#pragma once

#include <QDate>

#include "platform/Money.h"
#include "shell/base/uFormBaseLancamentos.h"

class QComboBox;
class QDateEdit;
class QLineEdit;
class QPlainTextEdit;

class TfAntecipacaoRecebeiveis : public TfFormBaseLancamentos {
    Q_OBJECT
public:
    explicit TfAntecipacaoRecebeiveis(QWidget* parent = nullptr);

    int iID_Empresa = 0;
    int iID_BancoConta = 0;
    int iID_Plano_Conta = 0;
    QString sTipo_Recebivel;
    // The caption line shown above the fields (the base's message line).
    QString sMensagem;

    QLineEdit* edtValorBruto = nullptr;
    QLineEdit* edtValorLiquido = nullptr;
    QLineEdit* edtValorLiquidoCalculado = nullptr;
    QComboBox* cboPlanoContas = nullptr;
    QDateEdit* dtpData = nullptr;
    QLabel* lbConta = nullptr;
    QLabel* lbAgencia = nullptr;
    QLabel* lbBanco = nullptr;
    QLabel* lbCorrentista = nullptr;
    QPlainTextEdit* mmObs = nullptr;

    void SetValores(Money bruto, Money liquido, Money calculado);

    // What a caller gives to open the header of an operation.
    struct Operacao {
        QString mensagem;          // caption line
        QString tipo;              // TIPO_RECEBIVEL
        int idBancoConta = 0;
        int idPlanoConta = 0;
        QDate data;
        Money total;               // gross; also the net proposed for a new header
        Money liquidoCalculado;    // total less the interest
    };
    // Looks for the header of that kind, account and date of the current company (an
    // existing one is edited, its stored net proposed), fills the account texts and shows
    // the dialog modally. True when the header was recorded.
    static bool Abre(QWidget* owner, const Operacao& op);

public Q_SLOTS:
    void FormShow() override;
    void bbGravarClick() override;
};
