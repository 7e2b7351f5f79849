// "Pacotes": the package and price of a closed buffet order chosen anew. The dialog only
// chooses: Gravar puts the chosen package and price list in the order set's edit buffer and
// keeps the price row's VALOR and PAGANTES; the caller writes the order, its totals and the
// audit row in one transaction. Cancelar leaves the order as it was.
#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <functional>

#include "platform/Money.h"
#include "shell/base/uFormBaseLancamentos.h"

class QComboBox;
class TClientDataSet;

class TfBuffet_Inf_Pedido_TrocarPacote : public TfFormBaseLancamentos {
    Q_OBJECT
public:
    explicit TfBuffet_Inf_Pedido_TrocarPacote(QWidget* parent = nullptr);

    QComboBox* DBLCBoxPacote = nullptr;        // "Pacote do Buffet" (active packages)
    QComboBox* DBLCBoxPrecos = nullptr;        // "Preços do Pacote selecionado"

    // The chosen price row (after bConfirmar).
    Money ValorPreco;
    int PagantesPreco = 0;

    // The prices of the chosen package; the notice when it has none.
    void DBLCBoxPacoteClick();

public Q_SLOTS:
    void FormShow() override;
    void bbGravarClick() override;
    void bbCancelarClick() override;

private:
    void carregaPrecos(int pacote);
};
