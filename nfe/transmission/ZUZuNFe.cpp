/*
 * Drives the NF-e and NFC-e exchanges with the tax authority: it checks and completes what a
 * request needs, fills a service object held by FWebServices and runs it. The loaded notes
 * (FNotasFiscais) and the event list (FEventoNFe) are shared state, so a correction letter or a
 * cancellation first rebuilds the event list and then goes out through EnviarEvento. Settings
 * choose the state, environment and versions under which addresses and schemas are looked up. The
 * same component builds the QR code address and the contingency key, and hands printing to a
 * linked DANFE object. GerarException can return when the log handler took care of the error, so
 * callers follow it with a return or test the result.
 */
#include "nfe/transmission/ZUZuNFe.h"

#include "nfe/transmission/ZUZuNFeWebServices.h"

#include <QCryptographicHash>

#include "nfe/model/Auxiliar.h"
#include "nfe/model/NFeW.h"
#include "platform/Clock.h"
#include "platform/IniFile.h"

// ==== REVAzAZa

REVAzAZa::REVAzAZa(QObject* AOwner) : TZUZuDFe(AOwner)
{
    FNotasFiscais = std::make_unique<TNotasFiscais>(this);
    FCartaCorrecao = std::make_unique<TCartaCorrecao>();
    FEventoNFe = std::make_unique<TEventoNFe>();
    FInutNFe = std::make_unique<TinutNFe>();
    FDownloadNFe = std::make_unique<TDownload>();
    FRetDownloadNFe = std::make_unique<TRetDownloadNFe>();
    FRetDistDFeInt = std::make_unique<TRetDistDFeInt>();
    // Built last: the services receive a reference to this component, and by now the notes and
    // events they can reach through it exist.
    FWebServices = std::make_unique<TWebServices>(*this);
}

// Takes the component apart in dependency order: the services go before the notes, and the printer
// is unlinked at the end.
REVAzAZa::~REVAzAZa()
{
    FWebServices.reset();
    FNotasFiscais.reset();
    if (REVAzAZaDANFEClass* d = FDANFE.data()) {
        // Cleared before the printer is told, so a call back into SetDANFE(nullptr) finds nothing
        // to change and returns. A printer that has since been linked to another component keeps
        // that link.
        FDANFE = nullptr;
        if (d->ZUZuNFe() == this)
            d->SetZUZuNFe(nullptr);
    }
}

std::unique_ptr<TConfiguracoes> REVAzAZa::CriarConfiguracoes()
{
    return std::make_unique<TConfiguracoesNFe>(this);
}

QString REVAzAZa::GetNomeModeloDFe() const
{
    return ModeloDFToPrefixo(Configuracoes().Geral().ModeloDF());
}

QString REVAzAZa::GetNameSpaceURI() const
{
    return QStringLiteral("http://www.portalfiscal.inf.br/nfe");
}

// Gives an empty name when the service has no layout; GerarNomeArqSchema relies on that to stop
// before searching for a file.
QString REVAzAZa::ServicoParaNomeSchema(const QString& NomeServico) const
{
    bool ok = false;
    const TLayOut layout = ServicoToLayOut(ok, NomeServico);
    return ok ? SchemaNFeToStr(LayOutToSchema(layout)) : QString();
}

// Links both sides, printer and component. Each side may call the other's setter, and the equality
// test at the top is what ends that exchange.
void REVAzAZa::SetDANFE(REVAzAZaDANFEClass* Value)
{
    if (Value == FDANFE.data())
        return;
    REVAzAZaDANFEClass* anterior = FDANFE.data();
    // Must change before either printer is called: a printer that calls back then meets the new
    // value and the recursion stops.
    FDANFE = Value;
    // The old printer lets go only of this component, not of one it was linked to since.
    if (anterior && anterior->ZUZuNFe() == this)
        anterior->SetZUZuNFe(nullptr);
    if (Value && Value->ZUZuNFe() != this)
        Value->SetZUZuNFe(this);
}

// Notifies OnStatusChange only on a real change, after FStatus is stored, so the handler already
// reads the new status.
void REVAzAZa::SetStatus(TStatusZUZuNFe stNewStatus)
{
    if (stNewStatus == FStatus)
        return;
    FStatus = stNewStatus;
    if (OnStatusChange)
        OnStatusChange(this);
}

bool REVAzAZa::CstatAutorizada(int AValue) { return AValue == 100 || AValue == 150; }

bool REVAzAZa::CstatDenegada(int AValue)
{
    switch (AValue) {
    case 110: case 301: case 302: case 303: return true;
    default: return false;
    }
}

// Denied counts as confirmed too: the authority has given its final word on the note, whether 100
// (authorised) or 302 (denied). Use CstatAutorizada where only a valid note will do.
bool REVAzAZa::CstatConfirmada(int AValue) { return CstatAutorizada(AValue) || CstatDenegada(AValue); }

bool REVAzAZa::CstatProcessado(int AValue) { return CstatConfirmada(AValue); }

bool REVAzAZa::CstatCancelada(int AValue)
{
    return AValue == 101 || AValue == 151 || AValue == 155;
}

// Tells whether the authorisation service applies. Versions below 3.10 do not have it, and NFC-e
// in 3.10 has it except in the state with code 13; the same state with a later version, or with
// another model in 3.10, gets true.
bool REVAzAZa::EhAutorizacao(TfisVersaoDF AVersao, TfisModeloDF AModelo, int AUFCodigo)
{
    if (AVersao < ve310)
        return false;
    if (AModelo == moNFCe && AVersao == ve310)
        return AUFCodigo != 13;
    return true;
}

// Picks the schema from the first marker found in the text, tested in a fixed order. The markers
// leave out the closing bracket because attributes such as the Id follow the element name. Text
// without a marker is taken as a note.
TSchemaNFe REVAzAZa::IdentificaSchema(const QString& AXML)
{
    if (AXML.contains(QStringLiteral("<infNFe")))
        return schNfe;
    if (AXML.contains(QStringLiteral("<infCanc")))
        return schcancNFe;
    if (AXML.contains(QStringLiteral("<infInut")))
        return schInutNFe;
    if (AXML.contains(QStringLiteral("<infEvento"))) {
        const QString abre = QStringLiteral("<tpEvento>");
        const int i = AXML.indexOf(abre);
        // The closing tag is searched from the opening one onward; if either is missing, f is -1
        // and the type stays empty.
        const int f = i < 0 ? -1 : AXML.indexOf(QStringLiteral("</tpEvento>"), i);
        const QString tipo = f < 0 ? QString() : AXML.mid(i + abre.size(), f - i - abre.size()).trimmed();
        bool ok = false;
        const TfisTpEvento t = StrToTpEvento(ok, tipo);
        const TSchemaNFe s = ok ? SchemaDoEvento(t) : schErro;
        // An event whose type is unknown, or has no schema in SchemaDoEvento, falls back to the
        // correction letter's schema, so schErro does not leave this method.
        return s == schErro ? schEnvCCe : s;
    }
    return schNfe;
}

// The four recipient manifestations share one schema. A new event type needs a case here,
// otherwise IdentificaSchema treats it as a correction letter.
TSchemaNFe REVAzAZa::SchemaDoEvento(TfisTpEvento ATipo)
{
    switch (ATipo) {
    case teCCe: return schEnvCCe;
    case teCancelamento: return schEnvEventoCancNFe;
    case teManifDestConfirmacao:
    case teManifDestCiencia:
    case teManifDestDesconhecimento:
    case teManifDestOperNaoRealizada: return schEnvConfRecebto;
    case teEPECNFe: return schEnvEPEC;
    default: return schErro;
    }
}

QString REVAzAZa::GerarNomeArqSchema(TLayOut ALayOut, double VersaoServico)
{
    const QString nome = ServicoParaNomeSchema(LayOutToServico(ALayOut));
    if (nome.isEmpty())
        return QString();
    double versao = VersaoServico;
    return ProcurarArqSchema(nome, versao);
}

// Finds address, service and SOAP action for a layout. In the two SVC contingency modes the name
// of the virtual authority stands in for the company's state, so the request goes to the
// contingency servers.
void REVAzAZa::LerServicoDeParams(TLayOut LayOutServico, double& Versao, QString& URL, QString& Servico,
                                  QString& SoapAction)
{
    const TConfiguracoesNFe& c = Configuracoes();
    QString uf;
    switch (c.Geral().FormaEmissao) {
    case teSVCAN: uf = QStringLiteral("SVC-AN"); break;
    case teSVCRS: uf = QStringLiteral("SVC-RS"); break;
    default: uf = c.WebServices().UF(); break;
    }
    // The configured document version goes in as the starting value, and the outputs are emptied
    // so that nothing from an earlier lookup in the caller's variables can pass for a result.
    Versao = VersaoDFToDbl(c.Geral().VersaoDF);
    URL.clear();
    Servico.clear();
    SoapAction.clear();
    TZUZuDFe::LerServicoDeParams(GetNomeModeloDFe(), uf, c.WebServices().Ambiente, LayOutToServico(LayOutServico),
                                 Versao, URL, Servico, SoapAction);
}

QString REVAzAZa::LerVersaoDeParams(TLayOut LayOutServico)
{
    const TConfiguracoesNFe& c = Configuracoes();
    const double v = TZUZuDFe::LerVersaoDeParams(GetNomeModeloDFe(), c.WebServices().UF(), c.WebServices().Ambiente,
                                                 LayOutToServico(LayOutServico), VersaoDFToDbl(c.Geral().VersaoDF));
    // Two decimals with a point whatever the locale, so 4 becomes "4.00".
    return QString::number(v, 'f', 2);
}

// Keeps the QR code version in step with the document version: up to 3.10 it is veqr000 whatever
// was configured, and above that at least veqr100. A configured veqr200 therefore survives only
// with a document version above 3.10.
TfisVersaoQrCode REVAzAZa::AjustarVersaoQRCode(TfisVersaoQrCode AVersaoQRCode, TfisVersaoDF AVersaoXML)
{
    if (AVersaoXML <= ve310)
        return veqr000;
    return AVersaoQRCode < veqr100 ? veqr100 : AVersaoQRCode;
}

QString REVAzAZa::GetURLConsultaNFCe(int CUF, TfisTipoAmbiente TipoAmbiente, double Versao)
{
    bool ok = false;
    const TfisVersaoDF versaoDF = DblToVersaoDF(ok, Versao);
    const TfisVersaoQrCode qr = AjustarVersaoQRCode(Configuracoes().Geral().VersaoQRCode, versaoDF);
    return LerURLDeParams(QStringLiteral("NFCe"), CodigoParaUF(CUF), TipoAmbiente, QStringLiteral("URL-ConsultaNFCe"),
                          VersaoQrCodeToDbl(qr));
}

namespace {

// Hex of the UTF-8 bytes: "+" gives "2B", or "2b" in lower case. The case matters because the
// result becomes part of the text that GetURLQRCode hashes.
QString Hexa(const QString& texto, bool minusculas)
{
    const QString h = QString::fromLatin1(texto.toUtf8().toHex().toUpper());
    return minusculas ? h.toLower() : h;
}

QString Valor2(Money v)
{
    return v.toSqlText(2);
}

} // namespace

namespace ZUZuNFe_cpp {

// Runs the service; a failure raises the service's message through the component (false
// when the log handler took care of it).
bool ExecutarServico(TZUZuDFe& componente, TDFeWebService& servico)
{
    if (servico.Executar())
        return true;
    componente.GerarException(servico.Msg);
    return false;
}

} // namespace ZUZuNFe_cpp
using ZUZuNFe_cpp::ExecutarServico;

// Builds the parameters in one of two layouts, hashes them together with token and CSC, and joins
// them to the state's base address. The hash covers the parameters exactly as they appear in the
// address, so any change to their order, case or number format must reach both.
QString REVAzAZa::GetURLQRCode(int CUF, TfisTipoAmbiente TipoAmbiente, const QString& AChaveNFe,
                               const QString& Destinatario, TDateTime DataHoraEmissao, Money ValorTotalNF,
                               Money ValorTotalICMS, const QString& DigestValue, double Versao,
                               const QString& FusoEmissao)
{
    const TGeralConfNFe& geral = Configuracoes().Geral();
    // The authority recomputes the hash with the company's own code: without it no QR code
    // can pass, so none is made.
    if (geral.CSC().trimmed().isEmpty()) {
        GerarException(QStringLiteral("CSC da NFC-e não configurado"));
        return QString();
    }

    bool ok = false;
    const TfisVersaoDF versaoDF = DblToVersaoDF(ok, Versao);
    const TfisVersaoQrCode qr = AjustarVersaoQRCode(geral.VersaoQRCode, versaoDF);
    const QString uf = CodigoParaUF(CUF);
    const QString base = LerURLDeParams(QStringLiteral("NFCe"), uf, TipoAmbiente, QStringLiteral("URL-QRCode"),
                                        VersaoQrCodeToDbl(qr));

    const QString chave = ApenasDigitos(AChaveNFe);
    const QString dest = Destinatario.trimmed();
    // The states with codes 35, 41 and 50 get the date and digest in lower-case hex; the others
    // get upper case.
    const bool minusculas = CUF == 35 || CUF == 41 || CUF == 50;
    // The moment of issue as the note's XML carries it: the issuer state's time, whatever the
    // computer's zone.
    const QString dhEmiXML = FusoEmissao.isEmpty() ? DataHoraXMLDaUF(uf, DataHoraEmissao)
                                                   : FormatarDataHoraXML(DataHoraEmissao) + FusoEmissao;
    const QString dhEmi = Hexa(dhEmiXML, minusculas);
    const QString digVal = Hexa(DigestValue, minusculas);
    const QString csc = geral.CSC();
    bool idOk = false;
    const int id = geral.IdCSC().trimmed().toInt(&idOk);
    // The same CSC number is written differently by layout: 1 becomes "1" in version 2 and
    // "000001" otherwise. An identifier that is not a number becomes 0.
    const QString token = qr == veqr200 ? QString::number(idOk ? id : 0) : IntToStrZero(idOk ? id : 0, 6);
    const QString amb = TipoAmbiente == taProducao ? QStringLiteral("1") : QStringLiteral("2");

    QString params;
    if (qr == veqr200) {
        params = chave + QStringLiteral("|2|") + amb + QLatin1Char('|');
        // Index 34 of the access key is the emission type, and 9 marks offline contingency. Only
        // then are day, total and digest added, since the authority does not hold the note yet.
        // The day is cut from the XML date: characters 8 and 9 of "2024-05-17T10:00:00" give "17".
        if (chave.size() >= 35 && chave.at(34) == QLatin1Char('9'))
            params += dhEmiXML.mid(8, 2) + QLatin1Char('|') + Valor2(ValorTotalNF) +
                      QLatin1Char('|') + digVal + QLatin1Char('|');
    } else {
        params = QStringLiteral("chNFe=") + chave + QStringLiteral("&nVersao=100&tpAmb=") + amb;
        if (!dest.isEmpty())
            params += QStringLiteral("&cDest=") + dest;
        params += QStringLiteral("&dhEmi=") + dhEmi + QStringLiteral("&vNF=") + Valor2(ValorTotalNF) +
                  QStringLiteral("&vICMS=") + Valor2(ValorTotalICMS) + QStringLiteral("&digVal=") + digVal +
                  QStringLiteral("&cIdToken=");
    }
    // The CSC enters the hash but not the address, so the secret itself stays out of the printed
    // code. The parameters already end in "|" or "cIdToken=", which is why the token can follow
    // directly here and below.
    const QString hash = QString::fromLatin1(
        QCryptographicHash::hash((params + token + csc).toLatin1(), QCryptographicHash::Sha1).toHex().toUpper());

    if (qr == veqr200) {
        // The configured address may or may not already end in the "?p=" part. For an online note
        // in production with CSC number 1 the rest reads key|2|1|1|hash.
        const QString inicio = base.contains(QStringLiteral("?p=")) ? base : base + QStringLiteral("?p=");
        return inicio + params + token + QLatin1Char('|') + hash;
    }
    return base + (base.contains(QLatin1Char('?')) ? QStringLiteral("&") : QStringLiteral("?")) + params + token +
           QStringLiteral("&cHashQRCode=") + hash;
}

// Builds the 36-digit contingency key: state (2), emission type (1), recipient's document (14),
// total in cents (14), ICMS flag (1), ST flag (1), day of issue (2) and a check digit. Widths are
// fixed, since the check digit's weights go by position.
QString REVAzAZa::GerarChaveContingencia(const TNFe& FNFe)
{
    const bool exterior = FNFe.Dest.EnderDest.UF.trimmed().toUpper() == UFExterior;
    QString chave;
    if (exterior) {
        chave = QStringLiteral("99");
    } else {
        // The first two digits of a municipality code are its state: 3550308 gives "35". Outgoing
        // notes use the recipient's municipality, the others the issuer's; a code of 0 gives "00".
        const int cMun = FNFe.Ide.tpNF == tnSaida ? FNFe.Dest.EnderDest.cMun : FNFe.Emit.EnderEmit.cMun;
        chave = QString::number(cMun).left(2).rightJustified(2, QLatin1Char('0'));
    }
    switch (FNFe.Ide.tpEmis) {
    case teContingencia: chave += QLatin1Char('2'); break;
    case teFSDA: chave += QLatin1Char('5'); break;
    case teSVCAN: chave += QLatin1Char('6'); break;
    case teSVCRS: chave += QLatin1Char('7'); break;
    default: chave += QLatin1Char('0'); break;
    }
    // A CPF of 11 digits is filled with zeros on the left to 14. A foreign recipient has neither
    // document, so the field is all zeros.
    chave += exterior ? QString(14, QLatin1Char('0'))
                      : ApenasDigitos(FNFe.Dest.CNPJCPF).rightJustified(14, QLatin1Char('0')).right(14);
    // Rounded to cents first, then scaled down to whole cents: 1234.56 becomes 123456 and is
    // written as 00000000123456.
    const qint64 centavos = FNFe.Total.ICMSTot.vNF.roundedHalfEven(2).raw() / (Money::Scale / 100);
    chave += IntToStrZero(centavos, 14);
    // Flags use 1 for an amount present and 2 for zero, here for ICMS and on the next line for ST.
    chave += FNFe.Total.ICMSTot.vICMS.isZero() ? QLatin1Char('2') : QLatin1Char('1');
    chave += FNFe.Total.ICMSTot.vST.isZero() ? QLatin1Char('2') : QLatin1Char('1');
    // The day of issue the note's XML carries, the issuer state's.
    chave += NFeW::DataEmissaoDoDocumento(FNFe).toQDate().toString(QStringLiteral("dd"));

    int digito = 0;
    if (chave.size() >= 35) {
        // Modulo 11 weights, running 2 to 9 and over again from the rightmost digit. A sum of 25
        // leaves 3, so the digit is 11 - 3 = 8; a remainder of 0 or 1 gives 0, as 11 and 10 would
        // not fit in one digit.
        static const char* pesos = "43298765432987654329876543298765432";
        int soma = 0;
        for (int i = 0; i < 35; ++i)
            soma += (chave.at(i).unicode() - '0') * (pesos[i] - '0');
        const int resto = soma % 11;
        digito = resto <= 1 ? 0 : 11 - resto;
    }
    return chave + QString::number(digito);
}

// Returns null when no printer is linked and the log handler took care of the error, which is why
// the printing methods test the result before using it.
REVAzAZaDANFEClass* REVAzAZa::ExigirDANFE()
{
    if (!FDANFE)
        GerarException(QStringLiteral("Componente DANFE não associado."));
    return FDANFE.data();
}

void REVAzAZa::ImprimirEvento()
{
    if (REVAzAZaDANFEClass* d = ExigirDANFE())
        d->ImprimirEVENTO(nullptr);
}

void REVAzAZa::ImprimirEventoPDF()
{
    if (REVAzAZaDANFEClass* d = ExigirDANFE())
        d->ImprimirEVENTOPDF(nullptr);
}

void REVAzAZa::ImprimirInutilizacao()
{
    if (REVAzAZaDANFEClass* d = ExigirDANFE())
        d->ImprimirINUTILIZACAO(nullptr);
}

void REVAzAZa::ImprimirInutilizacaoPDF()
{
    if (REVAzAZaDANFEClass* d = ExigirDANFE())
        d->ImprimirINUTILIZACAOPDF(nullptr);
}

void REVAzAZa::EnviarEmail(const QString& sPara, const QString& sAssunto, const QStringList* sMensagem,
                           const QStringList* sCC, const QStringList* Anexos, QIODevice* StreamNFe,
                           const QString& NomeArq, const QStringList* sReplyTo)
{
    SetStatus(stNFeEmail);
    try {
        TZUZuDFe::EnviarEmail(sPara, sAssunto, sMensagem, sCC, Anexos, StreamNFe, NomeArq, sReplyTo);
    } catch (...) {
        // Back to idle before the exception goes on; otherwise the component would stay in the
        // e-mail status after a failed send.
        SetStatus(stIdle);
        throw;
    }
    SetStatus(stIdle);
}

// Mails the events with their PDF added to the attachments. The PDF is printed first so that the
// file exists when it is attached, and the caller's attachment list is copied, not changed.
void REVAzAZa::EnviarEmailEvento(const QString& sPara, const QString& sAssunto, const QStringList* sMensagem,
                                 const QStringList* sCC, const QStringList* Anexos, const QStringList* sReplyTo)
{
    QStringList anexos;
    if (Anexos)
        anexos = *Anexos;
    ImprimirEventoPDF();
    // ImprimirEventoPDF has already reported a missing printer; if that report did not throw, no
    // message is sent.
    if (!FDANFE)
        return;
    QString pasta = FDANFE->PathPDF();
    if (!pasta.endsWith(QLatin1Char('/')))
        pasta += QLatin1Char('/');
    // The file name is the digits of the first event's id plus a fixed ending, and must match the
    // name under which the printer saves the PDF.
    anexos << pasta + ApenasDigitos(IdPrimeiroEvento()) + QStringLiteral("-procEventoNFe.pdf");
    EnviarEmail(sPara, sAssunto, sMensagem, sCC, &anexos, nullptr, QString(), sReplyTo);
}

bool REVAzAZa::Enviar(qint64 ALote, bool Imprimir, bool Sincrono, bool Zipado)
{
    return Enviar(QString::number(ALote), Imprimir, Sincrono, Zipado);
}

// Signs, validates and sends the loaded notes as one batch of 1 to 50. The replies of the previous
// batch are cleared first, so an early failure cannot leave them looking current.
bool REVAzAZa::Enviar(const QString& ALote, bool Imprimir, bool Sincrono, bool Zipado)
{
    FWebServices->Enviar().Clear();
    FWebServices->Retorno().Clear();
    const int n = FNotasFiscais->Count();
    if (n <= 0) {
        GerarException(QStringLiteral("ERRO: Nenhuma NF-e adicionada ao Lote"));
        return false;
    }
    if (n > 50) {
        GerarException(QStringLiteral("ERRO: Conjunto de NF-e transmitidas (máximo de 50 NF-e) excedido. Quantidade atual: ") +
                       QString::number(n));
        return false;
    }
    // Signing comes before validation so that the XML is checked in the signed form in which it is
    // sent.
    FNotasFiscais->Assinar();
    FNotasFiscais->Validar();
    const bool resultado = FWebServices->Envia(ALote, Sincrono, Zipado);
    // Printing follows each note's own state and not the batch result, so confirmed notes are
    // printed even when the batch as a whole returns false.
    if (DANFE() && Imprimir)
        for (int i = 0; i < FNotasFiscais->Count(); ++i)
            if (FNotasFiscais->Items(i).Confirmada())
                FNotasFiscais->Items(i).Imprimir();
    return resultado;
}

QString REVAzAZa::IdPrimeiroEvento() const
{
    return FEventoNFe->Evento.Count() > 0 ? FEventoNFe->Evento.Items(0).InfEvento.id : QString();
}

// Queries one key, or each loaded note when no key is given. The result is judged by the status
// code of the reply, so a denied or cancelled note also counts as answered.
bool REVAzAZa::Consultar(const QString& AChave)
{
    TNFeConsulta& c = FWebServices->Consulta();
    if (FNotasFiscais->Count() == 0 && AChave.trimmed().isEmpty()) {
        GerarException(QStringLiteral("ERRO: Nenhuma Nota Fiscal Eletrônica ou Chave Informada!"));
        return false;
    }
    auto respondida = [&] { return CstatProcessado(c.cStat()) || CstatCancelada(c.cStat()); };
    if (!AChave.trimmed().isEmpty()) {
        // A query by key drops the loaded notes; a caller that still needs them must keep them
        // elsewhere.
        FNotasFiscais->Clear();
        c.SetNFeChave(AChave);
        c.Executar();
        return respondida();
    }
    bool todas = true;
    for (int i = 0; i < FNotasFiscais->Count(); ++i) {
        c.SetNFeChave(FNotasFiscais->Items(i).NumID());
        c.Executar();
        // One unanswered note makes the result false, but the loop goes on to query the rest.
        todas = respondida() && todas;
    }
    return todas;
}

bool REVAzAZa::Inutilizar(const QString& ACNPJ, const QString& AJustificativa, int AAno, int ASerie, int ANumInicial,
                          int ANumFinal)
{
    return FWebServices->Inutiliza(ACNPJ, AJustificativa, AAno, Configuracoes().Geral().ModeloDFCodigo(), ASerie, ANumInicial,
                                   ANumFinal);
}

// Sets all five fields on each call, because the service object is reused and a filter from the
// last query would otherwise remain. The three variants below each fill one filter and pass the
// others empty.
bool REVAzAZa::DistribuicaoDFe(int AcUFAutor, const QString& ACNPJCPF, const QString& AultNSU, const QString& ANSU,
                               const QString& AchNFe)
{
    TDistribuicaoDFe& s = FWebServices->DistribuicaoDFe();
    s.cUFAutor = AcUFAutor;
    s.CNPJCPF = ACNPJCPF;
    s.ultNSU = AultNSU;
    s.NSU = ANSU;
    s.chNFe = AchNFe;
    return ExecutarServico(*this, s);
}

bool REVAzAZa::DistribuicaoDFePorUltNSU(int AcUFAutor, const QString& ACNPJCPF, const QString& AultNSU)
{
    return DistribuicaoDFe(AcUFAutor, ACNPJCPF, AultNSU, QString(), QString());
}

bool REVAzAZa::DistribuicaoDFePorNSU(int AcUFAutor, const QString& ACNPJCPF, const QString& ANSU)
{
    return DistribuicaoDFe(AcUFAutor, ACNPJCPF, QString(), ANSU, QString());
}

bool REVAzAZa::DistribuicaoDFePorChaveNFe(int AcUFAutor, const QString& ACNPJCPF, const QString& AchNFe)
{
    return DistribuicaoDFe(AcUFAutor, ACNPJCPF, QString(), QString(), AchNFe);
}

bool REVAzAZa::AdministrarCSC(const QString& ARaizCNPJ, TfisIndOperacao AIndOP, int AIdCSC, const QString& ACodigoCSC)
{
    TAdministrarCSCNFCe& s = FWebServices->AdministrarCSCNFCe();
    s.RaizCNPJ = ARaizCNPJ;
    s.indOP = AIndOP;
    s.idCsc = AIdCSC;
    s.codigoCsc = ACodigoCSC;
    return ExecutarServico(*this, s);
}

// The service no longer exists, so the arguments are ignored and the call ends in an error that
// points to DistribuicaoDFe; false is returned if the log handler took care of it.
bool REVAzAZa::ConsultaNFeDest(const QString&, TfisIndicadorNFe, TfisIndicadorEmissor, const QString&)
{
    GerarException(QStringLiteral("Após 02/05/2017 o Web Service ConsultaNFeDest foi desativado pela SEFAZ.\r"
                                  "Favor utilizar o método DistribuicaoDFe."));
    return false;
}

bool REVAzAZa::Download()
{
    GerarException(QStringLiteral("Após 02/05/2017 o Web Service DownloadNFe foi desativado pela SEFAZ.\r"
                                  "Favor utilizar o método DistribuicaoDFe."));
    return false;
}

// Completes up to 20 events in place from the loaded notes and sends them as one batch. An error
// part way leaves the earlier events already filled in, with nothing sent.
bool REVAzAZa::EnviarEvento(int idLote)
{
    TInfEventoCollection& eventos = FEventoNFe->Evento;
    if (eventos.Count() <= 0) {
        GerarException(QStringLiteral("ERRO: Nenhum Evento adicionado ao Lote"));
        return false;
    }
    if (eventos.Count() > 20) {
        GerarException(QStringLiteral("ERRO: Conjunto de Eventos transmitidos (máximo de 20) excedido. Quantidade atual: ") +
                       QString::number(eventos.Count()));
        return false;
    }
    TNFeEnvEvento& envio = FWebServices->EnvEvento();
    envio.idLote = idLote;
    for (int i = 0; i < eventos.Count(); ++i) {
        TInfEvento& e = eventos.Items(i).InfEvento;
        if (e.nSeqEvento == 0)
            e.nSeqEvento = 1;
        // The configured environment replaces whatever the event carried, including the value
        // copied by EnviarCartaCorrecao.
        e.tpAmb = Configuracoes().WebServices().Ambiente;
        // Without loaded notes there is nothing to complete from: key, CNPJ and protocol must
        // already be in the event.
        if (FNotasFiscais->Count() == 0)
            continue;
        const QString digitos = ApenasDigitos(e.chNFe);
        NotaFiscal* nota = nullptr;
        // An event without a key is taken to belong to the first loaded note. One with a key must
        // match a loaded note, or the whole batch is refused.
        if (digitos.isEmpty())
            nota = &FNotasFiscais->Items(0);
        else {
            for (int k = 0; k < FNotasFiscais->Count() && !nota; ++k)
                if (FNotasFiscais->Items(k).NumID() == digitos)
                    nota = &FNotasFiscais->Items(k);
            if (!nota) {
                GerarException(QStringLiteral("Não existe NFe com a chave [") + digitos + QStringLiteral("] carregada"));
                return false;
            }
        }
        if (e.CNPJ.trimmed().isEmpty())
            e.CNPJ = nota->NFe.Emit.CNPJCPF;
        if (digitos.isEmpty())
            e.chNFe = nota->NumID();
        // A cancellation has to name the protocol that authorised the note. A protocol given by
        // the caller is kept, then the loaded note's own is tried, and only when that is empty is
        // the authority queried.
        if (e.tpEvento == teCancelamento && e.detEvento.nProt.trimmed().isEmpty()) {
            QString protocolo = nota->NFe.procNFe.nProt.trimmed();
            if (protocolo.isEmpty()) {
                TNFeConsulta& c = FWebServices->Consulta();
                c.SetNFeChave(e.chNFe);
                if (!ExecutarServico(*this, c))
                    return false;
                protocolo = c.Protocolo();
            }
            e.detEvento.nProt = protocolo;
        }
    }
    return ExecutarServico(*this, envio);
}

// Turns the correction letters into ordinary events and sends them through EnviarEvento, so its
// limit and completions hold here too. Events already in FEventoNFe are discarded.
bool REVAzAZa::EnviarCartaCorrecao(int idLote)
{
    FEventoNFe->Evento.Clear();
    for (const CCeNFe::TInfEventoCollectionItem& item : FCartaCorrecao->CCe.Evento) {
        const CCeNFe::TInfEvento& o = item.InfEvento;
        TInfEvento& e = FEventoNFe->Evento.Add().InfEvento;
        e.id = o.id;
        e.SetcOrgao(o.cOrgao);
        e.tpAmb = o.tpAmb;
        e.CNPJ = o.CNPJ;
        e.chNFe = o.chNFe;
        e.dhEvento = o.dhEvento;
        e.nSeqEvento = o.nSeqEvento;
        e.versaoEvento = o.versaoEvento;
        e.detEvento.versao = o.detEvento.versao;
        e.detEvento.descEvento = o.detEvento.descEvento;
        e.detEvento.SetxCondUso(o.detEvento.xCondUso());
        e.detEvento.xCorrecao = o.detEvento.xCorrecao;
        // Set regardless of the source, so everything sent from here is a correction letter.
        e.tpEvento = teCCe;
    }
    return EnviarEvento(idLote);
}

// Cancels the loaded notes one by one: query the note for its protocol, build a single event, send
// it. It stops at the first failure, and notes cancelled before that stay cancelled, so false does
// not mean that nothing happened.
bool REVAzAZa::Cancelamento(const QString& AJustificativa, int ALote)
{
    if (FNotasFiscais->Count() == 0) {
        GerarException(QStringLiteral("ERRO: Nenhuma Nota Fiscal Eletrônica Informada!"));
        return false;
    }
    TNFeConsulta& c = FWebServices->Consulta();
    for (int i = 0; i < FNotasFiscais->Count(); ++i) {
        c.SetNFeChave(FNotasFiscais->Items(i).NumID());
        if (!ExecutarServico(*this, c))
            return false;
        const QString chave = c.NFeChave();
        // Emptied for each note, so that a batch holds only that note's event and does not send
        // the previous cancellation again.
        FEventoNFe->Evento.Clear();
        TInfEvento& e = FEventoNFe->Evento.Add().InfEvento;
        // In the 44-digit key the state takes positions 0 and 1, year and month the next four, and
        // the issuer's CNPJ the 14 from index 6.
        e.CNPJ = ApenasDigitos(chave).mid(6, 14);
        bool ok = false;
        const int orgao = chave.left(2).toInt(&ok);
        e.SetcOrgao(ok ? orgao : 0);
        e.dhEvento = TDateTime(Clock::Now());
        e.tpEvento = teCancelamento;
        e.chNFe = chave;
        e.detEvento.nProt = c.Protocolo();
        e.detEvento.xJust = AJustificativa;
        try {
            if (!EnviarEvento(ALote))
                return false;
        } catch (const std::exception& erro) {
            // The event reply's reason when there is one (the event's own when its batch was
            // processed); a transport failure keeps its own.
            TNFeEnvEvento& envio = FWebServices->EnvEvento();
            const QString motivo = envio.EventoRetorno().cStat == 128 ? envio.Msg : envio.EventoRetorno().xMotivo;
            const auto* k = dynamic_cast<const EKorva*>(&erro);
            // Raised again through the component, so the log handler gets its say over the chosen
            // text; if it takes care of it, the method returns false.
            GerarException(!motivo.isEmpty() ? motivo : k ? k->message() : QString::fromLocal8Bit(erro.what()));
            return false;
        }
    }
    return true;
}
