// "Opções de Cardápio": the extra menu of one order. Every menu item of the company is offered
// with its unit and price; the operator marks the ones the party takes, changes their quantity
// and price and says whether each is a courtesy. "Gravar Selecionados" replaces the order's
// whole extra menu with the marked items, in one transaction; an order still being included is
// saved first, through the order form's own save (GravarPedido), booking included.
#pragma once

#include <functional>

#include "shell/base/uFormBaseLancamentos.h"

class QModelIndex;
class QTableView;
class TClientDataSet;
class TDataSetTableModel;

class TfBuffet_Inf_Opcao_Cardapio : public TfFormBaseLancamentos {
    Q_OBJECT
public:
    explicit TfBuffet_Inf_Opcao_Cardapio(QWidget* parent = nullptr);

    // The options in memory: id, Descricao, Unidade, Quantidade, Valor, Cortesia ("Sim"/"Não"),
    // Check ("Sim" marked, "Não").
    TClientDataSet* cdsOpcoes = nullptr;
    QTableView* DBGridCardapio = nullptr;
    TDataSetTableModel* modeloOpcoes = nullptr;

    // The order whose extra menu is edited.
    int iID_Pedido = 0;
    // Saves the order while it is being included (the required-data check and the order
    // form's save, booking included); false when it was not saved.
    std::function<bool()> GravarPedido;

    // The column of each option field in the grid (-1 when hidden).
    int ColunaDe(const QString& campo) const;

public Q_SLOTS:
    void FormShow() override;
    void bbGravarClick() override;
    void bbCancelarClick() override;
    void DBGridCardapioCellClick(const QModelIndex& index);

private:
    void FormCreate();
};
