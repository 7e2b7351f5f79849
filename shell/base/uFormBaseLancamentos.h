// The entry-dialog base: a modal dialog that inserts or alters one row of one
// dataset with "Gravar" and "Cancelar" (payments, settlements, sub-records). The
// caller creates it, positions or filters its dataset, sets bInserir,
// bPagar_Baixar or other public fields, shows it modally, reads bConfirmar and
// frees it. Derived dialogs put their fields in PainelCampos.
#pragma once

#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;
class QWidget;
class TClientDataSet;

class TfFormBaseLancamentos : public QDialog {
    Q_OBJECT
public:
    explicit TfFormBaseLancamentos(QWidget* parent = nullptr);
    ~TfFormBaseLancamentos() override;

    QLabel* LMensagem = nullptr;
    QLabel* Imagem = nullptr;
    QWidget* PainelCampos = nullptr;
    QPushButton* bbCancelar = nullptr;
    QPushButton* bbGravar = nullptr;

    int IDUsuario = 0;
    QString NomeUsuario;
    bool bConfirmar = false;
    bool bInserir = false;
    bool bPagar_Baixar = false;
    int iID = 0;
    bool bFecharTelaAoGravar = true;

    void SetDsPrinc(TClientDataSet* ds) { ds_ = ds; }
    TClientDataSet* dsPrinc() const { return ds_; }
    QString PegaCamposAlterados(TClientDataSet* oDataSet);

public Q_SLOTS:
    virtual void FormShow();
    virtual void FormClose();
    virtual void bbGravarClick();
    virtual void bbCancelarClick();

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void reject() override;
    void done(int r) override;
    void FormCreate();

private:
    TClientDataSet* ds_ = nullptr;
    bool cancelando_ = false;
};
