// CFOP (fiscal operation codes, shared; cdsCFOP of the main client data module, by code).
// The code is typed by the operator (no generator); a code already registered is refused
// when a new row is saved.
#pragma once

#include "formparts/uCadTabela.h"

class TfCadCFOP : public TfCadTabela {
    Q_OBJECT
public:
    explicit TfCadCFOP(QWidget* parent = nullptr);

    TDBEdit* edtID = nullptr;
    TDBEdit* edtDescricao = nullptr;
    TDBEdit* edtDescricaoLonga = nullptr;
    TDBComboValores* cbxTipo = nullptr;
    TDBComboValores* cbxOperacao = nullptr;
    TDBComboValores* cbxTipoTransacao = nullptr;
    TDBCheckBoxSN* chkMovEstoque = nullptr;
    TDBCheckBoxSN* chkIncidePisCofins = nullptr;
    TDBCheckBoxSN* chkCreditoAtivoImob = nullptr;
    TDBMemo* mmoExplicacao = nullptr;

public Q_SLOTS:
    void FormShow() override;
    void ac_incluirExecute() override;
    void ac_salvarExecute() override;
    void ac_imprimirExecute() override;
    // Enter in the code while inserting: tells when the code is already registered.
    void edtIDKeyEnter();

protected:
    void RecarregaLista() override;
    bool eventFilter(QObject* o, QEvent* e) override;

private:
    bool CodigoJaExiste();
};
