// "Importar Dados": which document's items become price labels. For an entry invoice
// ("Nota Fiscal - Entrada") "Validar ID" shows its item totals and "Importa para Etiquetas"
// loads its items into the server module's entry-invoice item dataset (sdsNotaFiscalItem);
// purchase orders ("Pedido de Compra") are not imported yet.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class TRadioGroup;

class TfEtiqueta_ImportarDados : public QDialog {
    Q_OBJECT
public:
    explicit TfEtiqueta_ImportarDados(QWidget* parent = nullptr);

    TRadioGroup* rgTipoDocumento = nullptr;
    QLineEdit* edtIDDocumento = nullptr;
    QLabel* lblValidacao = nullptr;
    QLabel* lblTotalQtd = nullptr;
    QLabel* lblTotalValor = nullptr;
    QPushButton* bbValidar = nullptr;
    QPushButton* bbImportar = nullptr;
    QPushButton* bbCancelar = nullptr;
    bool bConfirmar = false;

    int IDDocumento() const;
    void bbValidarClick();
    void bbImportarClick();
    void bbCancelarClick();
};
