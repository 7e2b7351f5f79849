// The company's chart of accounts (PLANO_CONTA): codes unique within the company, each
// entry a grouping level or an account of credit, debit, result or future values, analytic
// or synthetic. "Clonar Plano" copies another company's chart into an empty one.
#pragma once

#include "shell/base/uFormBase.h"

class TRadioGroup;
class QToolButton;

class TfCadPlano_Conta : public TfFormBase {
    Q_OBJECT
public:
    explicit TfCadPlano_Conta(QWidget* parent = nullptr);

    TDBEdit* edtID = nullptr;
    TDBEdit* edtConta = nullptr;
    TDBEdit* edtDescricao = nullptr;
    TDBEdit* edtDataAlt = nullptr;
    TRadioGroup* rgNivel = nullptr;  // the SINAL values 'n', '+', '-', 'a', 'f'
    TRadioGroup* rgTipo = nullptr;   // 'A', 'S'
    QAction* ac_clonaplano = nullptr;
    QToolButton* btnAuxiliar = nullptr;

    // The SINAL letter of each level, in the order of rgNivel.
    static const QStringList& Sinais();
    // Loads the current company's chart in code order.
    void CarregaPlano();

public Q_SLOTS:
    void FormShow() override;
    void ac_incluirExecute() override;
    void ac_alterarExecute() override;
    void ac_salvarExecute() override;
    void ac_cancelarExecute() override;
    void ac_imprimirExecute() override;
    void ac_visualizarExecute() override;
    void pagCadastroShow() override;
    void ac_clonaplanoExecute();
    void edtContaExit();

protected:
    // An account that cash movements, statement entries or payables were posted on is not
    // deleted: the postings would lose their account in the sums by account.
    bool ExcluiDependentes() override;

private:
    void mostraNivelTipo();
};
