// The DR-700's port and cut settings (section DR700 of ConfigCaminhos.ini), its test
// prints over the port shown in the window, and the printer maker's set-up program.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

class TfConfigurarImpDR700 : public QDialog {
    Q_OBJECT
public:
    explicit TfConfigurarImpDR700(QWidget* parent = nullptr);

    QComboBox* cbPorta = nullptr;
    QSpinBox* seLinhas = nullptr;
    QCheckBox* ckUsar = nullptr;
    QLineEdit* edtArquivo = nullptr;
    QLineEdit* edtTexto = nullptr;
    QPushButton* sbStatusImpressora = nullptr;
    QPushButton* sbImprimirArquivo = nullptr;
    QPushButton* sbImprimirTexto = nullptr;
    QPushButton* sbTemp = nullptr;
    QPushButton* bbChamaExecutavel = nullptr;
    QPushButton* bbOK = nullptr;
    QPushButton* bbCancelar = nullptr;

    void LerConfiguracaoDR700();
    void bbOKClick();
    void bbCancelarClick();
    void sbStatusImpressoraClick();
    void sbImprimirArquivoClick();
    void sbImprimirTextoClick();
    void sbTempClick();
    void bbChamaExecutavelClick();
};
