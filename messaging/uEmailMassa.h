// Mass e-mail ("Envio de e-mail's em massa."): one HTML message with a red footer and the
// same attachments to many clients or suppliers, one e-mail per address, through the SMTP
// settings. Nothing of the run is stored in the database.
#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>
#include <functional>

#include "messaging/MassaComum.h"

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStatusBar;
class QTabWidget;
class QTableView;
class TClientDataSet;
class TListaAnexos;

// The HTML body built from the message and footer lines, as typed.
QString MontaCorpoEmailMassa(const QStringList& mensagem, const QStringList& rodape);

// Appends to the selection list the valid addresses of the rows `linhas` holds (fields
// "nome"/"NOMEFANTASIA", "email1", "email2"); `progresso` gets the count after each row.
// Returns the count.
int PreencheListaEmails(TClientDataSet& lista, TClientDataSet& linhas, const QString& campoNome, bool email1, bool email2,
                        const std::function<void(int)>& progresso = {});

class TfEmailMassa : public QDialog {
    Q_OBJECT
public:
    explicit TfEmailMassa(QWidget* parent = nullptr);

    TClientDataSet* cdsEmails = nullptr;
    QTabWidget* PageControl1 = nullptr;
    QLineEdit* edtRemetente = nullptr;
    QLineEdit* edtDestinatario = nullptr;
    QLineEdit* edtAssunto = nullptr;
    TListaAnexos* anexos = nullptr;
    QPlainTextEdit* memoMensagem = nullptr;
    QPlainTextEdit* memoRodape = nullptr;
    // Client tab: the two code boxes are read-only ("*" = all), set by their search buttons
    // and reset by their "( * ) Para Todos" buttons; the name labels beside them.
    QLineEdit* edtCodCliente = nullptr;
    QLineEdit* edtCodVendedor = nullptr;
    QPushButton* sbCliente = nullptr;
    QPushButton* sbVendedor = nullptr;
    QLabel* lbCliente = nullptr;
    QLabel* lbVendedor = nullptr;
    QPushButton* lkCliente = nullptr;
    QPushButton* lkVendedor = nullptr;
    QComboBox* cboAtivo = nullptr;
    QComboBox* cboMunicipio = nullptr;
    QComboBox* cboClienteTipo = nullptr;
    QComboBox* cboGrauEscolar = nullptr;
    QComboBox* cboFormacao = nullptr;
    QComboBox* cboOcupacao = nullptr;
    QComboBox* cboSexo = nullptr;
    QCheckBox* chkEmail1Cli = nullptr;
    QCheckBox* chkEmail2Cli = nullptr;
    QPushButton* btnSelecionarCli = nullptr;
    QPushButton* btnEnviarCli = nullptr;
    QPushButton* btnExportarCli = nullptr;
    QTableView* gridCli = nullptr;
    // Supplier tab
    QCheckBox* chkEmail1For = nullptr;
    QCheckBox* chkEmail2For = nullptr;
    QPushButton* btnSelecionarFor = nullptr;
    QPushButton* btnEnviarFor = nullptr;
    QPushButton* btnExportarFor = nullptr;
    QTableView* gridFor = nullptr;
    QStatusBar* StatusBar1 = nullptr;

    TPainelFiltrosClienteMassa* filtrosCli = nullptr;
    TFiltrosMassaCliente Filtros() const;

public Q_SLOTS:
    void FormShow();
    void EscolherCliente();
    void EscolherVendedor();
    void SelecionarClientes();
    void SelecionarFornecedores();
    void EnviarEmMassa();
    void Exportar(int tipo);

protected:
    void showEvent(QShowEvent* e) override;

private:
    QString usuario_, senha_, servidor_, porta_, remetente_;
    bool lido_ = false;
};
