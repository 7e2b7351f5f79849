// The receipt printers' settings of this computer, in ConfigCaminhos.ini of the program's
// folder: the header and footer of the thermal receipt (TFCabecalhoImpressoraTermica), the
// DR-700's port, cut and test prints (TfConfigurarImpDR700), and the MP-20's port and
// authentication line (TfConfigMP20). Port tests use the port shown in the window, not the
// saved one, through TImpTermica.
#pragma once

#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;

class TFCabecalhoImpressoraTermica : public QDialog {
    Q_OBJECT
public:
    explicit TFCabecalhoImpressoraTermica(QWidget* parent = nullptr);

    QLineEdit* edtCabecalho[5] = {};
    QPlainTextEdit* mmRodape = nullptr;
    QPushButton* bbOK = nullptr;
    QPushButton* bbCancelar = nullptr;

    void FormCreate();
    void bbOKClick();
    void bbCancelarClick();
};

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

class TfConfigMP20 : public QDialog {
    Q_OBJECT
public:
    explicit TfConfigMP20(QWidget* parent = nullptr);

    QComboBox* cbPorta = nullptr;
    QLineEdit* edtAutDescr = nullptr;
    QCheckBox* ckUsar = nullptr;
    QLineEdit* edtTextoAutenticacao = nullptr;
    QPlainTextEdit* mmStatus = nullptr;
    QPushButton* btnStatusPorta = nullptr;
    QPushButton* btnAutenticacao = nullptr;
    QPushButton* bbOK = nullptr;
    QPushButton* bbCancelar = nullptr;

    void FormShow();
    void RetornaDadosINI();
    void btnStatusPortaClick();
    void btnAutenticacaoClick();
    void bbOKClick();
    void bbCancelarClick();

protected:
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;
};
