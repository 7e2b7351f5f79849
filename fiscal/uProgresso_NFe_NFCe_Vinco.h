// The integrator processing window ("Processo - NF-e"): hands one fiscal document to the
// outside fiscal-integrator component (platform/IntegradorFiscal.h) for one process chosen
// by the caller in NFe_Executar: authorise, show the key for a DANFE reprint, cancel by
// event, preview, re-check an authorisation or send a correction letter. The window never
// builds the document: it gives the component the keys, the environment and the folders and
// the document's identifier, calls one operation, shows the steps, and returns the outcome
// in the result fields.
//
// The caller creates it (JanelasFiscais::NovaProgressoVinco) into fProgresso_NFe_NFCe_Vinco,
// sets the public fields, shows it modally, reads the result fields after it closes and frees
// it. The process runs once, when the window is first activated. Failures never leave the
// window: they are shown in messages and on the step rows, and the result fields keep their
// creation values (False, 0, empty) when the process ended before the component answered.
//
// A key the component returns is used in a file name only when it is an access key
// (44 digits, after three letters for a CF-e); any other answer fails the run with
// "Mensagem: Chave de acesso inválida: " + the key.
#pragma once

#include <QDialog>
#include <functional>
#include <memory>

#include "fiscal/ProgressoPassos.h"

class IIntegradorFiscal;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QWidget;
class TfProgresso_NFe_NFCe;
class TRetornoIntegrador;

class TfProgresso_NFe_NFCe_Vinco : public QDialog, public TTelaProgresso {
    Q_OBJECT
public:
    enum TExecutar_v {
        obTransmitir_v = 0, obImprimirDANFE_v, obCancelaNFe_v, obPreVisualizar_v, obVerificarNFe, obCartaCorrecaoNFe_v
    };
    enum TTipoGeracao_v { obNFe_v = 0, obNFCe_v };
    enum TTipoOperacao_v { obEntrada_v = 0, obSaida_v, obCCe_V, obCCe_Saida_V };
    enum TModuloEmissao_v { mVendaCupom_v = 0, mNotaSaida_v, mCartaCorrecao_v };

    explicit TfProgresso_NFe_NFCe_Vinco(QWidget* owner = nullptr);
    ~TfProgresso_NFe_NFCe_Vinco() override;

    // ---- fields the caller sets
    TExecutar_v NFe_Executar = obTransmitir_v;
    TTipoGeracao_v Tipo_Geracao_NF = obNFe_v;
    TTipoOperacao_v Tipo_Operacao_NF = obSaida_v;
    TModuloEmissao_v Modulo_Emissao_Sistema = mVendaCupom_v;
    QString sID_NumeroNF_Vinco;
    QString nIDCarta;
    int iTipoEmissao = 1;
    bool bSAT = false;
    QString sCaminho_integracao_nfe;  // carried for the caller

    // ---- results (sChaveAcessoNFe also in: the key of an existing document)
    bool bExecutar_OnActivate_Form = true;
    bool bProcesso_Geracao_OK = false;
    QString sChaveAcessoNFe;
    int WS_cStat = 0;
    QString sRespostaSEFAZ;
    QString sWS_Protocolo;
    QString sNomeCaminhoArquivoXML;
    QString sSituacao_NFe, sNomeArquivoTxtGerado;  // never filled
    // The document was issued in a contingency that needs no network (tpEmis 5, FS-DA, or 9,
    // the NFC-e's off-line one): signed, validated and stored with its DANFE, not yet sent;
    // sNomeCaminhoArquivoXML names the stored file, the authority's code and protocol are empty.
    bool bEmitidaEmContingencia = false;

    // ---- controls
    QTabWidget* pcPaginas = nullptr;
    QWidget* tbsProcessos = nullptr;
    QWidget* tbsStatus = nullptr;
    // (the rows of steps and the controls both processing windows have: TTelaProgresso)

    // ---- events
    // Runs the process once (a second activation does nothing).
    void FormActivate();
    void bbFecharClick();
    void bbDANFEClick();
    void bbEnviarEmailClick();
    void bbCancelarNFeClick();

    // The text of a status code: the NF-e status table's, "Status (" + code + ")-Desconhecido."
    // outside it.
    static QString TextoStatus(int cStat);
    // Whether a key may name a file: 44 digits, after three letters for a CF-e.
    static bool ChaveValida(const QString& chave, bool cfe);
    // The message of a process that found no internet, by the emission type (tpEmis) it
    // needed: a contingency of a virtual authoriser names it.
    static QString MensagemSemInternet(int tipoEmissao);
    // The contingencies whose issue needs no network: FS-DA (5) and the NFC-e's off-line (9).
    static bool EmissaoSemRede(int tipoEmissao) { return tipoEmissao == 5 || tipoEmissao == 9; }

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

private:
    void montarTela();
    void executarProcesso();
    void mostrarTipo();
    void semInternet();
    // A document that cannot be signed (the component said why): nothing is probed or sent;
    // the reason on the answer row and in the message.
    void recusaAntesDoEnvio(const QString& motivo);
    bool configuracaoValida(bool todas);
    IIntegradorFiscal& componente();
    bool configurarComponente();
    QString chaveSistema() const;
    void parametros(bool comCarta);
    bool preparacao();
    // The steps every process that sends the document shows before the component's call:
    // the document's pictures, validation (false, on the display, when the preparation
    // failed), signing, sending.
    bool validarEEnviar(const QString& doc);
    void autorizar(bool verificar);
    void preVisualizar();
    void falhaTransmissao(const QString& mensagem);
    void telaReimpressao();
    void prepararCancelamento();
    void evento(bool cancelamento);
    void mostrarStatus(int cStat);
    QString documento() const;
    QString raiz() const;
    QString pastaTipo() const;
    QString arquivoAutorizado(const QString& chave, const QString& extensao) const;
    void frente();
    void repintar();

    std::unique_ptr<IIntegradorFiscal> NFeIntegrator;
};

// Where the fiscal callers get their processing windows: the product's windows by default;
// a test puts its own creator here (and restores the default with Restaurar).
namespace JanelasFiscais {
std::function<TfProgresso_NFe_NFCe*(QWidget*)>& CriarProgressoNFe();
std::function<TfProgresso_NFe_NFCe_Vinco*(QWidget*)>& CriarProgressoVinco();
TfProgresso_NFe_NFCe* NovaProgressoNFe(QWidget* owner);
TfProgresso_NFe_NFCe_Vinco* NovaProgressoVinco(QWidget* owner);
void Restaurar();
}  // namespace JanelasFiscais

// The window of the current integrator process (the caller's shared variable).
extern TfProgresso_NFe_NFCe_Vinco* fProgresso_NFe_NFCe_Vinco;
