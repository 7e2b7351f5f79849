// "Importação de Clientes": reads the client file of an NF-e issuing program into the
// clients of the current company (data/registrations/ImportaClientes.h does the work, in
// one transaction). Opened modally by "Importar" of the general client form.
#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class TfrmImportaClientes : public QDialog {
    Q_OBJECT
public:
    explicit TfrmImportaClientes(QWidget* parent = nullptr);

    QLineEdit* edtArquivo = nullptr;
    QPushButton* btnLocalizar = nullptr;
    QRadioButton* rbEmissorNFe = nullptr;  // "Arquivo TXT do Emissor NF-e"
    QLabel* imgTipo = nullptr;
    QPushButton* btnImportar = nullptr;
    QPushButton* btnCancelar = nullptr;

public Q_SLOTS:
    void btnLocalizarClick();
    void btnImportarClick();
    void rbEmissorNFeClick();
};
