// What the two buffet order parameter forms share: the client and salesperson rows, the variant
// radio group, the order status combo and the date choice (event or issue date), the pieces of
// the where fragment and the texts of the report description lines.
#pragma once

#include "formparts/uFormBaseParamRelatorio.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class TRadioGroup;
class TClientDataSet;

class TParamRelPedidoBuffet : public TfFormBaseParamRelatorio {
    Q_OBJECT
public:
    explicit TParamRelPedidoBuffet(QWidget* owner, const QStringList& variantes);

    QLineEdit* edtCodigoCliente = nullptr;
    QPushButton* bbLocalizaCliente = nullptr;
    QPushButton* LabelCliente = nullptr;  // "( * ) Para Todos"
    QLabel* LClienteDescricao = nullptr;
    QLineEdit* edtCodigoVendedor = nullptr;
    QPushButton* bbLocalizaVendedor = nullptr;
    QPushButton* LabelVendedor = nullptr;
    QLabel* LVendedorDescricao = nullptr;
    TRadioGroup* rgModeloRelatorio = nullptr;
    QComboBox* cboxFiltro = nullptr;
    TRadioGroup* rgTipoPesquisaData = nullptr;

    // " and Upper(BIP.STATUS_PEDIDO) = 'A' " / 'F' by the status combo; empty for "Nenhum".
    QString PedacoStatus() const;
    // The company, then the chosen client and salesperson.
    SqlFragment PedacoEmpresa(bool comClienteVendedor = true) const;
    SqlFragment PedacoClienteVendedor() const;
    // "BIP.DATA_EVENTO" or "BIP.DATA".
    QString CampoData() const;
    // "Período de : dd/mm/yyyy à dd/mm/yyyy"
    QString TextoPeriodo() const;
    // "Filtros->" and the status; the chosen client and salesperson.
    QString TextoFiltro() const;
    QString TextoParametros() const;

    // The form's own date check before a query: message, focus on the start date, abort.
    void VerificaPeriodo();

public Q_SLOTS:
    void bbLocalizaClienteClick();
    void bbLocalizaVendedorClick();
};
