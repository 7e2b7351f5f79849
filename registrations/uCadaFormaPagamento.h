// Payment forms (FORMAPAGAMENTO, one set per company; cdsFormaPagamento of the main client data
// module): the commercial condition of a whole sale, with the payment types it accepts
// (FORMAPAGAMENTO_TIPOPAGAMENTO, cdsFormaPagamento_TipoPagamento of the second module) unless
// it accepts every type (TODOS_TIPOPAGAMENTO). The day offsets of its instalments
// (FORMACALCULO) are read by FormaCalculo (data/finance/FormaCalculo.h).
#pragma once

#include "formparts/uCadTabela.h"

class QComboBox;
class QGroupBox;
class QPushButton;
class QTableView;

class TfCadFormaPagamento : public TfCadTabela {
    Q_OBJECT
public:
    explicit TfCadFormaPagamento(QWidget* parent = nullptr);

    TDBEdit* edtID = nullptr;
    TDBEdit* edtDescricao = nullptr;
    TDBEdit* edtQtdParcelas = nullptr;
    TDBEdit* edtAcrescimo = nullptr;
    TDBEdit* edtDesconto = nullptr;
    TDBEdit* edtFormaCalculo = nullptr;
    TDBCheckBoxSN* chkTodosTipoPagamento = nullptr;
    TDBComboLookup* cbxGrupo = nullptr;
    // The accepted types: the type picker, the grid and the two buttons.
    QGroupBox* pnlTiposAceitos = nullptr;
    QComboBox* cbxTipoPagamento = nullptr;
    QTableView* GridTipos = nullptr;
    QPushButton* btAplicar = nullptr;
    QPushButton* btLimpar = nullptr;

public Q_SLOTS:
    void FormShow() override;
    void ac_incluirExecute() override;
    void ac_alterarExecute() override;
    void ac_visualizarExecute() override;
    void ac_salvarExecute() override;
    void ac_imprimirExecute() override;
    void btAplicarClick();
    void btLimparClick();
    // The accepted-types area is hidden while every type is accepted.
    void AtualizaTiposAceitos();

protected:
    void RecarregaLista() override;
    // A payment form that documents of the company name is not deleted (they would lose it).
    bool ExcluiDependentes() override;

private:
    void carregaTiposAceitos();
    void carregaTiposPagamento();
};
