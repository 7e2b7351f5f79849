// The integrator processing window: drives the outside fiscal-integrator component for one
// process of one document, chosen by the caller in NFe_Executar. Same life cycle as the NF-e
// processing window: created with an owner, public fields set, shown modally, results read,
// freed by the caller. The component takes nothing but the document identifier.
//
// Until the integrator is configured on this computer the window refuses its process with
// "Operação abortada.\rAntes faça as configurações necessárias." and ends with
// bProcesso_Geracao_OK False.
#pragma once

#include <QDialog>
#include <functional>

class QLineEdit;
class TfProgresso_NFe_NFCe;

class TfProgresso_NFe_NFCe_Vinco : public QDialog {
    Q_OBJECT
public:
    enum TExecutar_v { obTransmitir_v = 0, obPreVisualizar_v, obVerificarNFe, obCartaCorrecaoNFe_v };
    enum TTipoGeracao_v { obNFe_v = 0, obNFCe_v };
    enum TTipoOperacao_v { obEntrada_v = 0, obSaida_v, obCCe_V, obCCe_Saida_V };
    enum TModuloEmissao_v { mVendaCupom_v = 0, mNotaSaida_v, mCartaCorrecao_v };

    explicit TfProgresso_NFe_NFCe_Vinco(QWidget* owner = nullptr);

    // ---- fields the caller sets
    TExecutar_v NFe_Executar = obTransmitir_v;
    TTipoGeracao_v Tipo_Geracao_NF = obNFe_v;
    TTipoOperacao_v Tipo_Operacao_NF = obSaida_v;
    TModuloEmissao_v Modulo_Emissao_Sistema = mVendaCupom_v;
    QString sID_NumeroNF_Vinco;
    QString sCaminho_integracao_nfe;
    int iTipoEmissao = 1;
    bool bSAT = false;
    QString nIDCarta;
    QLineEdit* EditJustificativa = nullptr;

    // ---- results (sChaveAcessoNFe also as the caller's key of an existing document)
    bool bProcesso_Geracao_OK = false;
    QString sChaveAcessoNFe;
    int WS_cStat = 0;
    QString sRespostaSEFAZ;
    QString sWS_Protocolo;
    QString sNomeCaminhoArquivoXML;
    QString sNomeArquivoTxtGerado;

protected:
    void showEvent(QShowEvent* e) override;
    // The process, run once when the window is first shown.
    virtual void Processar();

private:
    bool executado_ = false;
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
