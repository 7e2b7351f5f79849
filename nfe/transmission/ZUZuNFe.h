// The NF-e component (models 55 and 65): the notes of the current batch, the NF-e settings,
// the classifiers of the authority's status codes, the look-up of its services' addresses and
// versions, the NFC-e QR code and consultation address, the contingency key of the printed
// form, e-mail, and the link to a DANFE printer.
//
// The DANFE link is held on both sides (REVAzAZa::DANFE, REVAzAZaDANFEClass::ZUZuNFe): setting
// either side sets the other, and destroying either clears the other's reference; neither owns
// the other.
#pragma once

#include <QPointer>

#include "nfe/model/ConversaoNFe.h"
#include "nfe/transmission/ZUZuNFeNotasFiscais.h"
#include "nfe/transmission/ZUZuDFe.h"
#include "nfe/transmission/ZUZuNFeConfiguracoes.h"
#include "nfe/transmission/EventoNFe.h"
#include "nfe/transmission/MensagensNFe.h"
#include "nfe/transmission/RetDistDFeInt.h"
#include "platform/Money.h"

class REVAzAZaDANFEClass;
class TWebServices;

// The NF-e component's exception.
class ZEDArEZoRadavuvir : public EZUZuDFeException {
public:
    using EZUZuDFeException::EZUZuDFeException;
};

// The holder of the correction-letter request.
class TCartaCorrecao {
public:
    TCCeNFe CCe;
};

// The holder of the download request.
class TDownload {
public:
    TDownloadNFe Download;
};

class REVAzAZa : public TZUZuDFe {
public:
    explicit REVAzAZa(QObject* AOwner = nullptr);
    ~REVAzAZa() override;

    TConfiguracoesNFe& Configuracoes() const { return static_cast<TConfiguracoesNFe&>(TZUZuDFe::Configuracoes()); }
    TNotasFiscais& NotasFiscais() { return *FNotasFiscais; }
    const TNotasFiscais& NotasFiscais() const { return *FNotasFiscais; }
    TWebServices& WebServices() { return *FWebServices; }
    TCartaCorrecao& CartaCorrecao() { return *FCartaCorrecao; }
    TEventoNFe& EventoNFe() { return *FEventoNFe; }
    const TEventoNFe& EventoNFe() const { return *FEventoNFe; }
    TinutNFe& InutNFe() { return *FInutNFe; }
    TDownload& DownloadNFe() { return *FDownloadNFe; }
    TRetDownloadNFe& RetDownloadNFe() { return *FRetDownloadNFe; }
    const TinutNFe& InutNFe() const { return *FInutNFe; }
    TRetDistDFeInt& RetDistDFeInt() { return *FRetDistDFeInt; }

    // ---- Situation, voiding and events
    // With a key: the loaded notes are dropped and that key is queried; without one, every
    // loaded note is queried by its key. True only when every query answered a processed or
    // cancelled note. "ERRO: Nenhuma Nota Fiscal Eletrônica ou Chave Informada!" with neither.
    bool Consultar(const QString& AChave = QString());
    // Voids the numbers ANumInicial to ANumFinal of the series in the configured model (see
    // TWebServices::Inutiliza); failures surface from the service, and the result is true only
    // when the range was voided.
    bool Inutilizar(const QString& ACNPJ, const QString& AJustificativa, int AAno, int ASerie, int ANumInicial,
                    int ANumFinal);
    // Sends EventoNFe (1 to 20 events) as batch idLote. With notes loaded, each event is tied
    // to the note of its key ("Não existe NFe com a chave [..] carregada" when none is): an
    // empty author, key or cancellation protocol is taken from the note.
    bool EnviarEvento(int idLote);
    // The correction letters of CartaCorrecao sent as events.
    bool EnviarCartaCorrecao(int idLote);
    // Cancels every loaded note: queried first, then one cancellation event each with the
    // protocol the query found.
    bool Cancelamento(const QString& AJustificativa, int ALote = 0);

    // ---- Documents addressed to the company and the consumer security code
    // Asks the national environment for the documents after AultNSU, of ANSU or of AchNFe
    // (one of them); a failure raises the service's Msg (through GerarException).
    bool DistribuicaoDFe(int AcUFAutor, const QString& ACNPJCPF, const QString& AultNSU, const QString& ANSU,
                         const QString& AchNFe);
    bool DistribuicaoDFePorUltNSU(int AcUFAutor, const QString& ACNPJCPF, const QString& AultNSU);
    bool DistribuicaoDFePorNSU(int AcUFAutor, const QString& ACNPJCPF, const QString& ANSU);
    bool DistribuicaoDFePorChaveNFe(int AcUFAutor, const QString& ACNPJCPF, const QString& AchNFe);
    // Consults, creates or revokes the CSC; a failure raises the service's Msg.
    bool AdministrarCSC(const QString& ARaizCNPJ, TfisIndOperacao AIndOP, int AIdCSC, const QString& ACodigoCSC);
    // Retired services: both fail at once, pointing to DistribuicaoDFe.
    bool ConsultaNFeDest(const QString& CNPJ, TfisIndicadorNFe IndNFe, TfisIndicadorEmissor IndEmi, const QString& ultNSU);
    bool Download();

    // ---- Batch sending
    // Signs and validates every note, sends the batch (at most 50 notes) and polls its
    // receipt; with Imprimir and a DANFE linked, prints each confirmed note. "ERRO: Nenhuma
    // NF-e adicionada ao Lote" without notes, "ERRO: Conjunto de NF-e transmitidas (máximo de
    // 50 NF-e) excedido. Quantidade atual: N" above 50 (through GerarException).
    bool Enviar(const QString& ALote, bool Imprimir = true, bool Sincrono = false, bool Zipado = false);
    bool Enviar(qint64 ALote, bool Imprimir = true, bool Sincrono = false, bool Zipado = false);

    // ---- DANFE link
    REVAzAZaDANFEClass* DANFE() const { return FDANFE.data(); }
    void SetDANFE(REVAzAZaDANFEClass* Value);

    // ---- State
    TStatusZUZuNFe Status() const { return FStatus; }
    // A different value is stored and OnStatusChange fired.
    void SetStatus(TStatusZUZuNFe stNewStatus);

    // ---- Status codes and layouts
    // The note's own answer authorises it: 100, or 150 (authorised after its term).
    static bool CstatAutorizada(int AValue);
    // The use of the note is denied (110, 301, 302, 303): its number is spent at the authority.
    static bool CstatDenegada(int AValue);
    // Authorised or denied: the authority processed the note.
    static bool CstatConfirmada(int AValue);
    static bool CstatProcessado(int AValue);
    static bool CstatCancelada(int AValue);
    // From layout 3.10 on, except an NFC-e of 3.10 in state 13.
    static bool EhAutorizacao(TfisVersaoDF AVersao, TfisModeloDF AModelo, int AUFCodigo);
    static TSchemaNFe IdentificaSchema(const QString& AXML);
    // The schema of an event type's own detail (an envEvento whose detEvento is that type's),
    // schErro for a type without one.
    static TSchemaNFe SchemaDoEvento(TfisTpEvento ATipo);
    // The schema file of the layout's message in the best version not above VersaoServico;
    // empty when the layout has no schema.
    QString GerarNomeArqSchema(TLayOut ALayOut, double VersaoServico);

    // ---- Web-service parameters
    using TZUZuDFe::LerServicoDeParams;
    using TZUZuDFe::LerVersaoDeParams;
    // The state key ("SVC-AN"/"SVC-RS" in those contingencies), the layout version of
    // VersaoDF, the environment and the layout's service name.
    void LerServicoDeParams(TLayOut LayOutServico, double& Versao, QString& URL, QString& Servico, QString& SoapAction);
    // "4.00".
    QString LerVersaoDeParams(TLayOut LayOutServico);

    // ---- NFC-e
    // Up to 3.10 veqr000; for 4.00 the version asked, at least veqr100.
    static TfisVersaoQrCode AjustarVersaoQRCode(TfisVersaoQrCode AVersaoQRCode, TfisVersaoDF AVersaoXML);
    QString GetURLConsultaNFCe(int CUF, TfisTipoAmbiente TipoAmbiente, double Versao);
    // The QR code's content. ZEDArEZoRadavuvir "CSC da NFC-e não configurado" (through
    // GerarException; empty when the log handler took care of it) without a CSC. The moment
    // of issue is this computer's, written in the issuer state's time as the XML writes it;
    // a note read with its own offset (FusoEmi) gives that offset and keeps its digits.
    QString GetURLQRCode(int CUF, TfisTipoAmbiente TipoAmbiente, const QString& AChaveNFe, const QString& Destinatario,
                         TDateTime DataHoraEmissao, Money ValorTotalNF, Money ValorTotalICMS,
                         const QString& DigestValue, double Versao, const QString& FusoEmissao = QString());

    // ---- Printed form
    // The 36 digits printed on forms issued in contingency.
    static QString GerarChaveContingencia(const TNFe& FNFe);
    // The DANFE's event and voiding reports ("Componente DANFE não associado." without one).
    void ImprimirEvento();
    void ImprimirEventoPDF();
    void ImprimirInutilizacao();
    void ImprimirInutilizacaoPDF();

    // ---- E-mail
    // Status stNFeEmail while the mail goes out, stIdle afterwards whatever happened.
    void EnviarEmail(const QString& sPara, const QString& sAssunto, const QStringList* sMensagem = nullptr,
                     const QStringList* sCC = nullptr, const QStringList* Anexos = nullptr,
                     QIODevice* StreamNFe = nullptr, const QString& NomeArq = QString(),
                     const QStringList* sReplyTo = nullptr) override;
    // The events printed to PDF and mailed with the given attachments: the file is the DANFE's
    // PathPDF, the digits of the first event's Id and "-procEventoNFe.pdf".
    void EnviarEmailEvento(const QString& sPara, const QString& sAssunto, const QStringList* sMensagem = nullptr,
                           const QStringList* sCC = nullptr, const QStringList* Anexos = nullptr,
                           const QStringList* sReplyTo = nullptr);

    QString GetNomeModeloDFe() const override;
    QString GetNameSpaceURI() const override;
    QString ServicoParaNomeSchema(const QString& NomeServico) const override;

protected:
    QString GetAbout() const override { return QStringLiteral("ZUZuNFe Ver: 2.0.0a"); }
    std::unique_ptr<TConfiguracoes> CriarConfiguracoes() override;
    // The Id of the first event of the event request; empty without events.
    virtual QString IdPrimeiroEvento() const;

private:
    // The linked printer; none (after GerarException) when the log handler took care of it.
    REVAzAZaDANFEClass* ExigirDANFE();

    std::unique_ptr<TNotasFiscais> FNotasFiscais;
    std::unique_ptr<TCartaCorrecao> FCartaCorrecao;
    std::unique_ptr<TEventoNFe> FEventoNFe;
    std::unique_ptr<TinutNFe> FInutNFe;
    std::unique_ptr<TDownload> FDownloadNFe;
    std::unique_ptr<TRetDownloadNFe> FRetDownloadNFe;
    std::unique_ptr<TRetDistDFeInt> FRetDistDFeInt;
    std::unique_ptr<TWebServices> FWebServices;
    QPointer<REVAzAZaDANFEClass> FDANFE;
    TStatusZUZuNFe FStatus = stIdle;
};

#include "nfe/transmission/danfe/ZUZuNFeDANFEClass.h"
