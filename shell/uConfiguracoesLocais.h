// The settings of this computer ("Configurações Locais") in ConfigCaminhos.ini of the
// program's folder: receipt defaults, the NF-e folder, the SAT, the two receipt
// printers with their tests, the bank remittance and return folders and the rental
// document folders. Keys the form does not know stay in the file as they were.
//
// The fiscal integrator's keys (ID_KEY_EMPRESA, ID_KEY_SAT_CANCEL of section SAT, and
// the installation's ID_KEY_SISTEMA that the form does not edit) are stored protected
// (platform/SecretBox.h); the form never shows a stored key, only that one is stored.
#pragma once

#include <QString>
#include <vector>

#include "shell/base/uBase.h"

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QSpinBox;
class QStackedWidget;
class QTabWidget;
class TIniFile;

// The integrator keys as the code that sends them reads them (clear text; empty when none).
QString ChaveIntegradorEmpresa();
QString ChaveIntegradorCancelamento();
QString ChaveIntegradorSistema();

class TfConfiguracoesLocais : public TfBase {
    Q_OBJECT
public:
    explicit TfConfiguracoesLocais(QWidget* parent = nullptr);
    ~TfConfiguracoesLocais() override;

    QString sArquivoIni;  // program folder + "ConfigCaminhos.ini"

    QTabWidget* pgcLocais = nullptr;
    QWidget *tsCupomVenda = nullptr, *tsNFe = nullptr, *tsImpressoras = nullptr, *tsImpressora2 = nullptr,
            *tsCobranca = nullptr, *tsImobiliaria = nullptr;
    // Cupom Venda
    QComboBox* cbICMS = nullptr;
    QComboBox* cbCFOP = nullptr;
    QCheckBox* chk2Vias = nullptr;
    QCheckBox* chk3Vias = nullptr;
    QGroupBox* gbVendasExternas = nullptr;
    QComboBox* cbVendedor = nullptr;
    QComboBox* cbFormaPagto = nullptr;
    QCheckBox* chkFixaFormaPagto = nullptr;
    QCheckBox* chkPermiteDesconto = nullptr;
    QCheckBox* chkPermiteAcrescimo = nullptr;
    QLineEdit* edtNumOrcamento = nullptr;
    // NF-e and SAT
    QLineEdit* edtDiretorioNFe = nullptr;
    QCheckBox* chkUsarSAT = nullptr;
    QComboBox* cbSAT = nullptr;
    QLineEdit* edtCaminhoDLL = nullptr;
    QGroupBox* gbConfigVinco = nullptr;
    QLineEdit* edtIdKeyEmpresa = nullptr;
    QLineEdit* edtIdKeySatCancel = nullptr;
    QPushButton* btnTestarSAT = nullptr;
    // Printers (index 0: first, 1: second)
    struct TImpressora {
        QComboBox* cbModelo = nullptr;
        QComboBox* cbPorta = nullptr;
        QComboBox* cbPortaAutenticacao = nullptr;
        QLineEdit* edtAutenticacao = nullptr;
        QCheckBox* chkUsarAutenticacao = nullptr;
        QStackedWidget* paginasModelo = nullptr;
        QLineEdit* edtTextoMP2500 = nullptr;
        QLineEdit* edtTexto = nullptr;       // DR-700 / MP-20 test line
        QLineEdit* edtArquivo = nullptr;     // DR-700 / MP-20 test file
        QLineEdit* edtTextoAutenticacao = nullptr;
        QPlainTextEdit* memoStatus = nullptr;
        QLabel* lblModelo = nullptr;
    };
    TImpressora imp[2];
    QSpinBox* spLinhas = nullptr;
    // Cobrança, Imobiliária
    QLineEdit* edtDirRemessa = nullptr;
    QLineEdit* edtDirRetorno = nullptr;
    QLineEdit* edtModelosBase = nullptr;
    QLineEdit* edtCaminhoDocs = nullptr;
    QLineEdit* edtCaminhoImovel = nullptr;

    // The tests of a printer (0 first, 1 second), as the buttons run them.
    void TestarMP2500Texto(int i);
    void TestarMP2500Status(int i);
    void TestarStatus(int i);
    void TestarTexto(int i);
    void TestarArquivo(int i);
    void TestarAutenticacao(int i);
    void TestarStatusMemo(int i);
    void ChamaSistemaDaruma();

public Q_SLOTS:
    void tbtnCancelarClick() override;
    void tbtnSalvarClick() override;
    void btnTestarSATClick();

protected:
    void showEvent(QShowEvent* e) override;

private:
    void criaCupomVenda();
    void criaNFe();
    void criaImpressora(int i, QWidget* pagina);
    void criaCobranca();
    void criaImobiliaria();
    QLineEdit* pasta(QWidget* box, const QString& legenda, bool arquivo = false, const QString& filtro = QString());
    void reabreListas();
    void aplicaVisibilidade();
    void carrega();
    void mostraPaginaModelo(int i);
    QString porta(int i) const;
    void carregaSegredo(QLineEdit* e, const QString& chave);
    // The stored form of a protected key to write (gravar false: leave the key as it is).
    QString segredoAGravar(QLineEdit* e, const QString& chave, bool& gravar) const;
};
