// The companies ("Empresa"): the EMPRESA rows in cdsEmpresa and, on the pages 2 to 4, the
// NF-e settings row of the company being edited (NFE_CONFIGURACAO in cdsNFE_Configuracao,
// ID = ID_EMPRESA = the company). Opened by ac_cad_empresa and ac_config_empresa, and at
// start-up when the current company has no tax regime.
//
// Saving a new company writes, in the same transaction as the company row, its settings
// row, a copy of the current company's general settings and the placeholder rows with ID 0
// (cash day, cash movement, received cheque); the bank account, cheque book and own cheque
// 0 are keyed by ID alone, so the one row 0 serves every company. The clients and
// salespeople are then shared with the new company. The three NF-e passwords are typed
// into masked boxes that are not bound to the row: the row only ever holds them protected.
#pragma once

#include <QByteArray>

#include "platform/ClientDataSet.h"
#include "formparts/uCadTabela.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

class TfCadEmpresa : public TfCadTabela {
    Q_OBJECT
public:
    explicit TfCadEmpresa(QWidget* parent = nullptr);

    enum Pagina { pgDados = 0, pgDadosNFe, pgConfigVendas, pgZuzu };

    // ---- page 1
    TDBEdit* edtID = nullptr;
    TDBEdit* edtNomeFantasia = nullptr;
    TDBEdit* edtRazaoSocial = nullptr;
    TDBEdit* edtCEP = nullptr;
    TDBEdit* edtCNPJ = nullptr;
    TDBComboLookup* cbxMunicipio = nullptr;
    TDBEdit* edtUF = nullptr;
    TDBEdit* edtDtCadastro = nullptr;
    TDBEdit* edtDataAlt = nullptr;
    QLabel* imgLogo = nullptr;
    QLabel* lblTamanhoLogo = nullptr;
    QPushButton* btnInserirLogo = nullptr;
    QPushButton* btnExcluirLogo = nullptr;
    // ---- page 2
    TDBComboValores* cbxVersao = nullptr;
    TDBEdit* edtIdKeyEmpresa = nullptr;
    // The NFC-e CSC with its identifier ("id|csc") and the integrator's five system keys:
    // unbound, shown in clear and stored protected like the passwords.
    QLineEdit* edtCscIdToken = nullptr;
    QLineEdit* edtIdKeyNFe = nullptr;
    QLineEdit* edtIdKeyNFCe = nullptr;
    QLineEdit* edtIdKeyNFSaida = nullptr;
    QLineEdit* edtIdKeyCCe = nullptr;
    QLineEdit* edtIdKeyCCeSaida = nullptr;
    QWidget* grpIntegrador = nullptr;  // the company key and the five system keys
    QLineEdit* edtSenhaProxy = nullptr;
    QLineEdit* edtSenhaEmail = nullptr;
    // ---- page 3
    TDBComboValores* cbxTipoRegime = nullptr;
    QWidget* grpVincoKeys = nullptr;
    // ---- page 4
    TDBEdit* edtCertificadoSerie = nullptr;
    QLineEdit* edtSenhaCertificado = nullptr;
    QPushButton* btnCertificado = nullptr;
    QPushButton* btnLogomarca = nullptr;
    // The six folder and file paths (unbound; written into the settings row on leaving and saving).
    QLineEdit* edtCaminhoXML = nullptr;
    QLineEdit* edtCaminhoDanfe = nullptr;
    QLineEdit* edtCaminhoCertificado = nullptr;
    QLineEdit* edtCaminhoLogomarca = nullptr;
    QLineEdit* edtCaminhoPDF = nullptr;
    QLineEdit* edtCaminhoSchemas = nullptr;

    // The sub-folders made under the XML folder when a company is saved.
    static const QStringList& PastasXML();
    // The largest logo accepted, in bytes (one byte less than this is refused no more).
    static constexpr qint64 kLogoLimite = 102000;

public Q_SLOTS:
    void FormShow() override;
    void FormClose() override;
    void ac_incluirExecute() override;
    void ac_alterarExecute() override;
    void ac_cancelarExecute() override;
    void ac_salvarExecute() override;
    void ac_imprimirExecute() override;
    void ac_visualizarExecute() override;
    void pagCadastroShow() override;
    void btnInserirLogoClick();
    void btnExcluirLogoClick();
    void btnCertificadoClick();
    void btnLogomarcaClick();
    void PaginaExtraChange(int index);
    // Field exits; false when refused (the focus is back on the field).
    void edtNomeFantasiaExit();
    bool cbxMunicipioExit();
    bool edtCNPJExit();

protected:
    bool GravaDependentes() override;
    void DesfazDependentes() override;
    void DependentesGravados() override;

private:
    QWidget* montaDados(QWidget* pagina);
    void montaDadosNFe(QWidget* pagina);
    void montaConfigVendas(QWidget* pagina);
    void montaZuzu(QWidget* pagina);
    TDBEdit* campo(QWidget* pai, class QGridLayout* g, TClientDataSet* ds, int linha, int coluna, const QString& field,
                   const QString& label, int tamanho = 0);
    // An unbound box of a secret column, beside its label, named like a bound one ("edt" + column).
    QLineEdit* caixaSegredo(QWidget* pai, class QGridLayout* g, int linha, int coluna, const QString& field,
                            const QString& label, int tamanho);
    // Loads (and, while editing, edits) the settings row of the company; a company without one gets it.
    void carregaConfigNFe(int idEmpresa, bool editar);
    void caminhosParaCaixas();
    void caixasParaCaminhos();
    void senhasParaCaixas();
    void caixasParaSenhas();
    void paginasNFe(bool on);
    void mostraLogo();
    void integradorVisivel();
    bool gravaPadroesNovaEmpresa(int nova);
    void criaPastasXML();
    bool podeEditarLogo();

    TClientDataSet* nfe_ = nullptr;
    int idNova_ = 0;          // the company being inserted, until it is saved
    // The trade name the legal name was last seen beside: the legal name follows a new trade
    // name only while it is empty or still that name.
    QString nomeFantasiaAnterior_;
    QString senhasLidas_[9];  // the clear secrets as loaded, to know what was typed
    TClientDataSet::ChangeLogState nfeAntes_{};
    bool nfeGuardado_ = false;  // the clear passwords as loaded, to know what was typed
};
