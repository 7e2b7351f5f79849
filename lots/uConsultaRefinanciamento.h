// "Refinanciamento / Renegociações Ocorridas": the refinancings and renegotiations of one client
// (the control rows the opener selected into TDMClient2::cdsLancto_a_rec_contrrefi), whether each
// can still be reversed (xDesfazer), and the reversal of the selected one after the supervisor
// password. The reversal runs in ONE transaction: the payments the operation wrote and their cash
// entries go, the receivables it created or settled go, the backed-up instalments come back with
// their old identifiers and their lot links, the bank statement lines of a bank-posted
// refinancing go with the daily balances recomputed, and the control row is marked reversed.
#pragma once

#include <QMap>

#include "shell/base/uFormBaseConsulta.h"

class QPushButton;
class QTableView;

class TfConsultaRefinanciamento : public TfFormBaseConsulta {
    Q_OBJECT
public:
    explicit TfConsultaRefinanciamento(QWidget* owner = nullptr);
    ~TfConsultaRefinanciamento() override;

    QTableView* GridRefinanciamento = nullptr;  // the base grid
    QPushButton* BitBtn1 = nullptr;              // "Estornar Refinanciamento/Renegociação selecionado"

    // "Sim", "Não" or "Estornado" into every row (in memory only).
    void PreencherDesfazer();
    // The reversal of control row `id` (the current row); false after the message when it failed
    // (nothing changed).
    bool Desfazer_Refinanciamento(int id);

public Q_SLOTS:
    void FormShow() override;
    void GridDblClick() override {}
    void BitBtn1Click();

private:
    QMap<int, QString> desfazer_;  // xDesfazer by control row ID
};
