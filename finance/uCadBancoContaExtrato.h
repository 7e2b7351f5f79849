// One entry of a bank account's statement (BANCO_CONTA_EXTRATO), credit or debit, entered
// or changed; opened by the bank-account form, the settlements, own cheques and returned
// cheques. The caller sets bInserir, sSinal ("+" credit, anything else debit), iID (the
// account of a new entry, 0: the user chooses it), the caption and, for a new entry, the
// value text of editValor and the proposals sDescricao, sNumDocumento, sDataPagamento,
// iID_Plano_Conta and iNum_Cheque_Emitido; for a change it positions the statement dataset
// on the entry. It may show the account chooser (MostraContas), turn off bVerificaCheque or
// allow closing without saving (bPodeFecharTela). After bConfirmar the saved entry is the
// current row of cdsBanco_Conta_Extrato and the chosen account the current row of
// cdsBanco_Conta.
//
// Saving writes the entry, its audit row, its own cheque's status and the daily balances
// from the earlier of the entry's old and new date, in one transaction. A caller that
// writes the entry together with its own rows sets bAdiarGravacao: the dialog then only
// checks and keeps the entry, and the caller calls Grava() inside its own transaction.
#pragma once

#include <QDate>
#include <functional>

#include "platform/Money.h"

#include "shell/base/uFormBaseLancamentos.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class TDBEdit;

class TfCadBancoContaExtrato : public TfFormBaseLancamentos {
    Q_OBJECT
public:
    explicit TfCadBancoContaExtrato(QWidget* parent = nullptr);
    // A kept entry that was never written (its caller refused or failed) is discarded: it
    // is not applied later with another operation's rows.
    ~TfCadBancoContaExtrato() override;

    QString sSinal = QStringLiteral("+");
    QString sDescricao;
    QString sNumDocumento;
    QDate sDataPagamento;
    int iNum_Cheque_Emitido = 0;
    int iID_Plano_Conta = 0;
    bool bPodeFecharTela = false;
    bool bVerificaCheque = true;
    bool bAdiarGravacao = false;
    // The entry of a payment (a settlement): its amount is the one paid, placed in editValor
    // by the caller, shown and not typed.
    bool bValorFixo = false;

    TDBEdit* edtDescricao = nullptr;
    TDBEdit* edtDocumento = nullptr;
    QLineEdit* editValor = nullptr;
    QDateEdit* edtData = nullptr;
    QComboBox* cboPlanoContas = nullptr;
    QLineEdit* edtNumCheque = nullptr;
    QCheckBox* chkConciliado = nullptr;
    QLabel* lblControlarCheque = nullptr;
    QLabel* lblConta = nullptr;
    QComboBox* cboConta = nullptr;
    QLabel* lblBancoConta = nullptr;
    QLabel* lblCorrentista = nullptr;
    QLineEdit* edtIDConta = nullptr;  // hidden: the chosen account
    QLabel* imgCredito = nullptr;
    QLabel* imgDebito = nullptr;

    void MostraContas(bool mostrar);
    // Writes the checked entry (see above); raises on failure (nothing written).
    void Grava();

    // What the caller stores together with the entry, in the same transaction.
    std::function<void()> GravaJunto;

public Q_SLOTS:
    void FormShow() override;
    void bbGravarClick() override;
    void bbCancelarClick() override;
    void cboContaChange();

private:
    Money valorFixo_;
    QDate dataAnterior_;
    int contaAnterior_ = 0;
    bool semContas_ = false;
    bool mantida_ = false;  // checked and kept for the caller, not written yet
};
