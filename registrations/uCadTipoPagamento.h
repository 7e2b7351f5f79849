// Payment types (TIPOPAGAMENTO, shared; cdsTipoPagamento of the main client data module): the
// means of one payment line and what the sales and finance modules do with its amount.
#pragma once

#include "formparts/uCadTabela.h"

class QGroupBox;
class QLabel;

class TfCadTipoPagamento : public TfCadTabela {
    Q_OBJECT
public:
    explicit TfCadTipoPagamento(QWidget* parent = nullptr);

    TDBEdit* edtID = nullptr;
    TDBEdit* edtDescricao = nullptr;
    TDBCheckBoxSN* chkGerarCobranca = nullptr;
    QGroupBox* pnlBancoConta = nullptr;
    TDBComboLookup* cbxBancoConta = nullptr;
    QLabel* lblBanco = nullptr;
    QLabel* lblCorrentista = nullptr;
    QLabel* lblIDConta = nullptr;
    TDBComboLookup* cbxNFCePagto = nullptr;
    TDBComboLookup* cbxNFCeBandeira = nullptr;

    // The bank accounts of the collection picker.
    TClientDataSet* cdsContas = nullptr;

public Q_SLOTS:
    void FormShow() override;
    void ac_incluirExecute() override;
    void ac_salvarExecute() override;
    void ac_imprimirExecute() override;
    void pagCadastroShow() override;
    // The bank-account panel is there only while bank-slip collection is checked.
    void AtualizaPainelBancoConta();

protected:
    // A payment type that payment lines name is not deleted (their money would lose its type).
    bool ExcluiDependentes() override;
};
