// The fiscal-pack processing window ("Processo NF-e"): one instance performs one process of
// the program's own NF-e component, chosen by the caller in NFe_Executar. The caller creates
// it into fProgresso_NFe_NFCe, sets the public fields and fills the four datasets, shows it
// modally, reads the result fields after it closes, frees it and clears the variable.
//
// The process starts when the window is first activated: the component is configured from
// the NF-e settings (TConfiguracao_NFe_NFCe), the web service is checked before the
// processes that talk to it, and the process runs. The processes themselves (filling the
// note, transmission, cancellation, correction letter, voiding, SAT) are the virtual steps
// named below, which the fiscal processes fill in.
#pragma once

#include <QDate>
#include <QMap>
#include <QDialog>
#include <functional>
#include <memory>

#include "fiscal/ProgressoPassos.h"
#include "platform/ClientDataSet.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QStackedWidget;
class QWidget;
class NotaFiscal;
class TNFe;
class REVAzAZa;
class REVAzAZaDANFeRL;
class TZUZuSAT;
class TZUZuSATExtratoFortes;
class TZUZuSATExtratoESCPOS;
class TZUZuPosPrinter;
class TZUZuMail;

class TfProgresso_NFe_NFCe : public QDialog, public TTelaProgresso {
    Q_OBJECT
    Q_PROPERTY(int NFe_Executar READ propExecutar WRITE setPropExecutar)
    Q_PROPERTY(bool bSAT MEMBER bSAT)
public:
    enum TExecutar {
        obTransmitir = 0, obArquivoTxt, obImprimirDANFE, obCancelaNFe, obStatusWService, obPreVisualizarDANFE,
        obVerificarNFe_a, obCartaCorrecaoNFe, obInutilizarNFe, obInutilizarFaixaNfe, obTestar_SAT, obConsultarStatus,
        obEnviarSAT, obReimprimirSAT, obCancelar_SAT, obImprimirDANFECancel, obImprimirCCe
    };
    enum TModuloEmissao { mVendaCupom = 0, mNotaSaida };
    enum TTipoGeracao { obNFe = 0, obNFCe };
    enum TTipoOperacao { obEntrada = 0, obSaida };
    enum TIndicadorPagamento { obVista = 0, obPrazo, obOutras };
    enum TReferencia { obSemReferencia = 0, obOutraNFe, obModelo1A, obECF_COO, obProd_Rural };
    enum TTipoEmissao { obteNormal = 0, obteContingencia, obteSCAN, obteDPEC, obteFSDA, obteSVCAN, obteSVCRS, obteSVCSP, obteOffLine };
    enum TFinalidade { obNormal = 0, obContingencia, obDevolucao, obAjuste, obComplementar };

    explicit TfProgresso_NFe_NFCe(QWidget* owner = nullptr);
    ~TfProgresso_NFe_NFCe() override;

    // ---- the contract with callers
    TExecutar NFe_Executar = obTransmitir;
    bool bExecutar_OnActivate_Form = true;
    bool bProcesso_Geracao_OK = false;
    // Given the signed document's access key (44 digits) right before it is sent, so that the
    // caller keeps it whatever becomes of the answer (a verification finds the document at the
    // authority by it); false (the caller told why) sends nothing. Given an empty key after a
    // send the web server refused with an HTTP error: the document did not reach the authority.
    std::function<bool(const QString& chave)> GravarChaveAntesDoEnvio;
    // The signed document's key, recorded by GravarChaveAntesDoEnvio when set; false told why.
    bool ChaveGravadaAntesDoEnvio(const QString& idInfNFe);
    // After a failed send: tells GravarChaveAntesDoEnvio when the server refused the request.
    void EnvioNaoRecebido();
    QString sSituacao_NFe;
    QString SerieCertificado;
    bool bUsarVinco_DLL = false;
    QString sID_NumeroNF_Vinco;
    int iID_Destinatario = 0;
    QString sNumNF;
    int iID_Nota_ou_Cupom = 0;
    int iSerie = 0;
    QString sCFOP, sCFOPCompleta;
    bool bCreditoICMS = false;
    QDateTime dtDataEntrada, dtDataSaida;
    TModuloEmissao Modulo_Emissao_Sistema = mVendaCupom;
    TTipoGeracao Tipo_Geracao_NF = obNFe;
    TTipoOperacao Tipo_Operacao_NF = obSaida;
    TIndicadorPagamento Indicador_Pagamento = obVista;
    TReferencia NFe_Referencia = obSemReferencia;
    TTipoEmissao NFe_TipoEmissao = obteNormal;
    TFinalidade NFe_Finalidade = obNormal;
    QString sCaminho_integracao_nfe;
    QString sNomeArquivoTxtGerado;
    QString sNomeCaminhoArquivoXML;
    QString sChaveAcessoNFe;
    int WS_cStat = 0;
    QString sRespostaSEFAZ;
    QString sWS_Protocolo;
    int nIDCarta = 0;
    QString sIDCarta;
    QString sCNPJ;
    QString sIncide_PIS_Confins;
    QString Dest_CNPJCPF, Dest_IE, Dest_ISUF, Dest_xNome, Dest_EnderDest_Fone, Dest_EnderDest_CEP, Dest_EnderDest_xLgr,
        Dest_EnderDest_nro, Dest_EnderDest_xCpl, Dest_EnderDest_xBairro, Dest_EnderDest_cMun, Dest_EnderDest_xMun,
        Dest_EnderDest_UF, Dest_EnderDest_cPais, Dest_EnderDest_xPais, Dest_email, Dest_PessaoFJ;
    QString Total_ICMSTot_vBC, Total_ICMSTot_vICMS, Total_ICMSTot_vBCST, Total_ICMSTot_vST, Total_ICMSTot_vProd,
        Total_ICMSTot_vFrete, Total_ICMSTot_vSeg, Total_ICMSTot_vDesc, Total_ICMSTot_vII, Total_ICMSTot_vIPI,
        Total_ICMSTot_vPIS, Total_ICMSTot_vCOFINS, Total_ICMSTot_vOutro, Total_ICMSTot_vNF;
    double Total_Desc_Geral = 0, Total_Acresc_Geral = 0, Total_Desc_Global = 0, Total_Acresc_Global = 0;
    QString Transp_Possui_Transp;
    QString Transp_Transporta_CNPJCPF, Transp_Transporta_xNome, Transp_Transporta_IE, Transp_Transporta_xEnder,
        Transp_Transporta_xMun, Transp_Transporta_UF, Transp_veicTransp_placa, Transp_veicTransp_UF, Transp_veicTransp_RNTC;
    int Volume_Quantidade = 0;
    QString Volume_Especie, Volume_Marca, Volume_Numeracao;
    double Volume_Peso_Bruto = 0, Volume_Peso_Liquido = 0;
    int Modalidade_Frete = 9;
    QString InfAdic_infCpl, InfAdic_infAdFisco;
    QString exporta_UFembarq, exporta_xLocEmbarq;
    bool bAbortarLote = false;
    int nNFInicial = 0, nInicialFinal = 0;
    bool bSAT = false;
    QString RefUF, RefAAMM, RefCNPJ, Refmodelo, Refserie, RefnNF, RefnNFe;

    // ---- what the caller fills (the window empties each after reading it)
    TClientDataSet cdsCobranca;
    TClientDataSet cdsDecImportacao;
    TClientDataSet cdsAdicao;
    TClientDataSet cdsPagamentos;

    // ---- the components
    REVAzAZa& ZUZuNFe() { return *FZUZuNFe; }
    TZUZuSAT& ZUZuSAT() { return *FZUZuSAT; }
    TZUZuSATExtratoFortes& ZUZuSATExtratoFortes1() { return *FExtratoFortes; }
    TZUZuSATExtratoESCPOS& ZUZuSATExtratoESCPOS1() { return *FExtratoESCPOS; }
    TZUZuPosPrinter& ZUZuPosPrinter1() { return *FPosPrinter; }
    // The callbacks through which the SAT component asks for its secrets.
    void ZUZuSATGetcodigoDeAtivacao(QByteArray& Chave);
    void ZUZuSATGetsignAC(QByteArray& Chave);
    // The CF-e sale file of an access key (its "CFe" dropped): the sale folder, the key's own
    // year and month, "AD" + key + ".xml".
    QString ArquivoVendaCFe(const QString& chave);

    // ---- controls
    QStackedWidget* pcPaginas = nullptr;
    QWidget* tbsProcessos = nullptr;
    QWidget* tbsStatus = nullptr;
    // (the rows of steps and the controls both processing windows have: TTelaProgresso)
    QLabel* ImageNFe_txt = nullptr;
    QPlainTextEdit* MemoInfo = nullptr;
    QLabel* lblCaminhoSaldoTxt = nullptr;
    QPushButton *btnAbortar = nullptr, *btnInutilizar = nullptr;
    // The voiding panel's list of the series' numbers that hold no note (hidden when none).
    QLabel* lblNumerosSemNota = nullptr;
    QPlainTextEdit* MemoNumerosSemNota = nullptr;
    QLabel *verAplic = nullptr, *cStat = nullptr, *xMotivo = nullptr, *cUF = nullptr, *dhRecbto = nullptr, *tMed = nullptr, *dhRetorno = nullptr;
    QLabel *img_Status_WS_OK = nullptr, *img_Status_WS_Nao = nullptr, *JvGIFAnimatorProgressoStatusWS = nullptr;
    QPushButton* BitBtn1 = nullptr;
    QPlainTextEdit* mmEmailMsg = nullptr;

    // ---- events
    // The dispatch: runs the process once (a second activation does nothing).
    void FormActivate();
    void bbFecharClick();
    void btnAbortarClick();
    void bbEnviarEmailClick();
    virtual void bbDANFEClick();
    virtual void bbCancelarNFeClick();
    virtual void btnInutilizarClick();
    void ZUZuNFeStatusChange() { MostrarStatusComponente(); }
    void ZUZuNFeGerarLog(const QString& mensagem);

    // ---- the window's own operations
    // The component from the NF-e settings; the operator picks the signing certificate.
    void ConfigurarNFe();
    // Asks the web service for its status; shows the answer.
    bool ConsultarStatusServico();
    // Process 4: the status page.
    void ConsultarStatusWebService();
    void MostrarMensagemStatus(int codigo);
    void MostrarStatusComponente();

    // ---- filling the note from the database, the public fields and the datasets
    // The recipient row into the Dest_ fields; false after its message.
    bool PreencherDestinatario();
    // The document's items into the server item dataset; true when there is one.
    bool SelecionarItens();
    // The field checks: one line in MemoInfo for each failure; true when all pass.
    bool ValidarDados();
    // One new note in the component's model, filled.
    bool PreencherNFe();
    // The component sends a note to the authoriser of its emission type: a note of a virtual
    // contingency authoriser goes to that authoriser, not to the state's.
    void EmissaoPelaNota(const TNFe& nota);

    // The root folder of the fiscal files (from the NF-e settings, at configuration).
    QString CaminhoXML() const { return sCaminhoXML; }
    // A folder under the root, in the platform's form.
    static QString CaminhoFiscal(const QString& raiz, const QString& subpasta);
    // The receipt printer of the local settings on `p`, left inactive: its model by MODELO_ID
    // of [ConfiguracaoImpressoras] in "ConfigCaminhos.ini" ("0" plain text, "1" or "2" Bematech
    // ESC/POS, "3" Daruma ESC/POS, any other value keeps the model) and its port by PORTA.
    static void ConfigurarImpressoraRecibo(TZUZuPosPrinter& p);

protected:
    bool event(QEvent* e) override;
    void closeEvent(QCloseEvent* e) override;

    // ---- the component's calls that a test may replace
    // The web service's status query (true when it answered "in operation").
    virtual bool ExecutarStatusServico();
    // The signing certificate: a PFX file chosen through the dialog service and its serial;
    // empty when the operator gave up.
    virtual QString SelecionarCertificado();

    // ---- the web service's part of the NF-e processes (a test plays the answers)
    // One answer as the processes read it: status, "code - text" of its message, protocol
    // and the reply text.
    struct RespostaWS {
        int cStat = 0;
        QString mensagem;
        QString protocolo;
        QString retWS;
    };
    // Signs every note of the model.
    virtual void AssinarNotas();
    // Sends the batch (printing the authorised notes) and fetches its receipt.
    virtual bool EnviarLote(const QString& lote);
    // The last batch-receipt answer.
    virtual RespostaWS RespostaLote();
    // Queries the note of the key (digits only); true when the query answered.
    virtual bool ConsultarChave(const QString& chave);
    // The last query's answer.
    virtual RespostaWS RespostaConsulta();
    // Queries the batch receipt of that number.
    virtual void ConsultarRecibo(const QString& recibo);
    // The event batch of the component's event list; its answer: the batch's status and
    // reply text, and the first event's status, reason and protocol.
    struct RespostaEvento {
        int cStatLote = 0;
        QString retWS;
        int cStat = 0;
        QString xMotivo;
        QString nProt;
    };
    virtual bool EnviarEventos(int lote);
    virtual RespostaEvento RespostaEventos();
    // The voiding request as filled in the component's voiding service; its status and reason.
    virtual bool ExecutarInutilizacao();
    virtual RespostaWS RespostaInutilizacao();

    // ---- the processes (filled in by the fiscal processes)
    virtual void TransmitirNFe();
    virtual void GerarNFCe() {}
    virtual void GerarArquivoTxtNFe();
    virtual void PrepararReimpressao();
    virtual void PreVisualizarDANFE();
    void ImprimirDANFENFCe(NotaFiscal& nota, const QString& arquivoXML);
    virtual void VerificarNFe();
    virtual void EnviarEmailNFe(const QString& chave);
    virtual void PrepararCancelamento();
    virtual void CancelarNFe();
    virtual void EnviarEmailCancelamento(const QString& chave);
    virtual void EmitirCartaCorrecao();
    // Process 16's "Visualizar DANFE": the stored correction letter printed again.
    virtual void ImprimirCartaCorrecao();
    virtual void EnviarEmailCartaCorrecao(const QString& chave);
    virtual void PrepararInutilizacao();
    virtual void InutilizarNumero();
    virtual void InutilizarFaixa();
    virtual void ConfigurarSAT();
    // Switches the SAT library on (off when it was on); true when it is on afterwards.
    virtual bool InicializarSAT();
    virtual void ConsultarStatusSAT();
    virtual void TransmitirSAT();
    virtual void EnviarCFe();
    // The sale of the note's fields, items and cdsCobranca (its payments) in the SAT
    // component's CF-e, cdsCobranca emptied.
    void MontarCFe();
    virtual void ConfigurarExtratoSAT();
    virtual void ReimprimirSAT();
    virtual void CancelarCFe();

    // ---- the SAT device's part (a test plays the device)
    virtual bool SATInicializado();
    virtual void DefinirSATInicializado(bool ligado);
    virtual void ConsultarStatusOperacionalSAT();
    virtual void ImprimirExtratoSAT();
    // The cancellation of the loaded sale and its XML.
    virtual QString GerarCancelamentoCFe();

private:
    int propExecutar() const { return int(NFe_Executar); }
    void setPropExecutar(int v) { NFe_Executar = TExecutar(v); }
    void montarTela();
    void criarDatasets();
    void executarProcesso();
    bool preVerificacao();
    // The opening of processes 0, 5 and 6; false when the checks failed (the display says so).
    bool validarNota();
    // Fills, generates and signs the note; false when the signing failed.
    bool gerarEAssinar();
    // The batch-receipt answer into WS_cStat, sRespostaSEFAZ and sWS_Protocolo.
    void lerRetornoLote();
    // An authorised (100, 150) or denied (110) note: the answers that settle a note.
    static bool notaAceita(int cStat);
    void falhaResposta();
    // The answer row done; the authorised note's file in pasta (named by the key) into
    // sNomeCaminhoArquivoXML; its name.
    QString respostaAutorizada(const QString& pasta);
    // The alert of the note in the information box, shown.
    void alertaNota();
    // The sending row running, with that text; failed, with that text.
    void iniciarTransmissao(const QString& texto);
    void falhaEnvio(const QString& texto);
    // After a pause, the batch's reply text in the information box and its answer read.
    void mostrarRetornoLote();
    // The sending row done and the answer row waiting; then a pause.
    void aguardarResposta();
    // The opening of a validation: the pictures of the model (NF-e or NFC-e), the cleared
    // information box and the running first row.
    void iniciarValidacao(bool nfce);
    void mostrarValidando();
    // Reads the recipient and the items, then checks the fields, with a pause before each.
    bool lerEValidar(int pausa);
    // The first row failed, with that text.
    void falhaValidacao(const QString& texto);
    // The information box's alert that the data of the note have problems; the animation stops.
    void falhaDados();
    QString chaveSemPrefixo() const;
    // The internet and the web service before cancellation and voiding; false: the display
    // says why and the process ends.
    bool servicoDisponivel(bool cancelamento);
    // The justification panel of cancellation and voiding.
    void mostrarPainelJustificativa(const QString& titulo);
    // The opening of both voidings: the service checked, the panel without the key and the
    // document's buttons off; false when the service is not there.
    bool abrirInutilizacao();
    // Lists the numbers of the series iSerie of the current company that no note holds (reserved
    // and left, or passed over), which must be voided; hidden when there are none.
    void mostrarNumerosSemNota();
    // Voids nInicial..nFinal with the justification of the panel.
    void inutilizar(int nInicial, int nFinal);
    // Copies an event file to the window's folder of kept copies; an existing copy stays.
    static void copiarEvento(const QString& origem, const QString& destino);
    // The account of the mail component from the NF-e settings.
    void configurarEmail();
    // Mails the event file arquivoEvento of the folder subpasta with the note of the key: the
    // XML and its PDF (the name with extensaoXml ending in ".pdf" in place of ".xml").
    void enviarEmailEvento(const QString& chave, const QString& subpasta, const QString& titulo, const QString& arquivoEvento,
                           const QString& extensaoXml, bool mostrarStatus);
    void processarMensagens();

    std::unique_ptr<REVAzAZa> FZUZuNFe;
    std::unique_ptr<REVAzAZaDANFeRL> FDANFe;
    std::unique_ptr<TZUZuSAT> FZUZuSAT;
    std::unique_ptr<TZUZuSATExtratoFortes> FExtratoFortes;
    std::unique_ptr<TZUZuSATExtratoESCPOS> FExtratoESCPOS;
    std::unique_ptr<TZUZuPosPrinter> FPosPrinter;
    std::unique_ptr<TZUZuMail> FMail;
    // The sale service's pairs into the result fields.
    void lerRespostaCFe(const QMap<QString, QString>& pares);
    QString sCaminhoXML;
};

// The window of the current process (the caller's shared variable).
extern TfProgresso_NFe_NFCe* fProgresso_NFe_NFCe;
