// Mass SMS ("Envio de SMS em massa."): one text message to many clients or suppliers, now or
// at a scheduled date and time, through the default SMS provider account. Every message sent
// leaves a history row (SMS_CLIENTES or SMS_FORNECEDORES) with the run's lot and its own
// number, which the SMS reports read.
#pragma once

#include <QDialog>
#include <QString>

#include "messaging/MassaComum.h"

class QCheckBox;
class QComboBox;
class QDateEdit;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QTableView;
class QTimeEdit;
class TClientDataSet;

// "Quantidade de Caracter : " + the length, a line break counting two characters.
QString ContagemCaracteresSms(const QString& texto);
// Whether a stored mobile number is worth a message: not empty once trimmed and none of the
// empty masks.
bool CelularPreenchido(const QString& celular);

class TfSMSMassa : public QDialog {
    Q_OBJECT
public:
    explicit TfSMSMassa(QWidget* parent = nullptr);

    static constexpr int kMaxMensagem = 150;

    TClientDataSet* cdsSMS = nullptr;
    QTabWidget* PageControl1 = nullptr;
    // "Dados E-mail"
    QComboBox* cboEmpresaPadrao = nullptr;
    QLineEdit* edtUsuario = nullptr;
    QLineEdit* edtSenha = nullptr;
    QLineEdit* edtSaldo = nullptr;
    QPushButton* btnAtualizaSaldo = nullptr;
    QLabel* imgLogo = nullptr;
    QCheckBox* chkAgendar = nullptr;
    QDateEdit* dtpData = nullptr;
    QTimeEdit* dtpHora = nullptr;
    QPlainTextEdit* memoMensagem = nullptr;
    QLabel* lbQtdCaracter = nullptr;
    // "Cliente"
    TPainelFiltrosClienteMassa* filtrosCli = nullptr;
    QCheckBox* chkCelular1Cli = nullptr;
    QCheckBox* chkCelular2Cli = nullptr;
    massa::TBotoesMassa botoesCli;
    QTableView* gridCli = nullptr;
    // "Fornecedor"
    massa::TFiltroCodigo fornecedor;
    QComboBox* cboMunicipioFor = nullptr;
    QComboBox* cboTipoFornecedor = nullptr;
    QCheckBox* chkCelular1For = nullptr;
    QCheckBox* chkCelular2For = nullptr;
    massa::TBotoesMassa botoesFor;
    QTableView* gridFor = nullptr;
    QStatusBar* StatusBar1 = nullptr;

public Q_SLOTS:
    void FormShow();
    void EmpresaPadraoChange();
    void AtualizaSaldo();
    void EscolherFornecedor();
    void SelecionarClientes();
    void SelecionarFornecedores();
    // The run of the active tab: clients write SMS_CLIENTES, suppliers SMS_FORNECEDORES.
    void EnviarEmMassa(bool fornecedores);
    void Exportar(int tipo);

protected:
    void showEvent(QShowEvent* e) override;

private:
    void clienteEscolhido(int id);
    void acrescentaCelular(const QString& celular, const QString& nome, int id);
    void mostraConta();
    int selecionaPara(const QString& tabela, const QString& campos, const SqlFragment& filtro, const QString& campoNome, bool cel1,
                      bool cel2, const QString& rotulo);
};
