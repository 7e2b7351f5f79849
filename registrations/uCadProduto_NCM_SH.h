// NCM/SH codes of products (PRODUTO_NCM_SH), each pointing to its IBPT tax-burden row
// (ID_FISCO_IBPT, required here and chosen through the IBPT lookup).
#pragma once

#include "formparts/uCadTabela.h"

class QToolButton;

class TfCadProduto_NCM_SH : public TfCadTabela {
    Q_OBJECT
public:
    explicit TfCadProduto_NCM_SH(QWidget* parent = nullptr);

    TDBEdit* edtID = nullptr;
    TDBEdit* edtNCM_SH = nullptr;
    TDBEdit* edtDescricao = nullptr;
    TDBEdit* edtDataAlt = nullptr;
    TDBEdit* edtID_FISCO_IBPT = nullptr;
    QToolButton* sbConsultaIBPT = nullptr;

    static TClientDataSet* cdsProduto_ncm_sh();

public Q_SLOTS:
    void ac_incluirExecute() override;
    void ac_alterarExecute() override;
    void ac_salvarExecute() override;
    void ac_excluirExecute() override;
    void ac_imprimirExecute() override;
    void sbConsultaIBPTClick();
};
