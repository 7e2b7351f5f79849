// The NF-e component's documents and their collection.
#include "nfe/transmission/ZUZuNFeNotasFiscais.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QFileDevice>
#include <QFileInfo>
#include <QRegularExpression>

#include "nfe/model/Auxiliar.h"
#include "nfe/model/Leitor.h"
#include "nfe/model/NFeR.h"
#include "nfe/model/NFeW.h"
#include "nfe/model/XmlSeguro.h"
#include "nfe/transmission/ZUZuNFe.h"
#include "platform/Clock.h"
#include "platform/Cp1252.h"
#include "platform/Formats.h"
#include "platform/PrivateFile.h"

namespace ZUZuNFeNotasFiscais_cpp {

// Goes in front of a text that does not declare UTF-8 itself. SetXMLOriginal adds it, and the XML
// is later written out with toUtf8, so the label matches the bytes.
const QString DeclaracaoUTF8Padrao = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?>");
const QString CRLF = QStringLiteral("\r\n");

// An empty folder stays empty: turned into "/", it would make a relative file name point at the
// root of the disk. "notas" becomes "notas/", and "notas/" is returned as it is.
QString ComBarraFinal(const QString& pasta)
{
    if (pasta.isEmpty() || pasta.endsWith(QLatin1Char('/')))
        return pasta;
    return pasta + QLatin1Char('/');
}

// The text without the XML declaration it begins with (blanks before it included).
QString SemDeclaracao(const QString& xml)
{
    // Blanks and a byte order mark (U+FEFF) before the declaration are passed over, or a
    // declaration behind them would go unseen and a second one would later be put in front of it.
    // They are dropped along with the declaration; a text without one is returned whole, blanks
    // included.
    qsizetype i = 0;
    while (i < xml.size() && (xml.at(i).isSpace() || xml.at(i) == QChar(0xFEFF)))
        ++i;
    if (xml.mid(i, 5).compare(QLatin1String("<?xml"), Qt::CaseInsensitive) != 0)
        return xml;
    // A declaration that is never closed by "?>" leaves the text untouched, since there is no
    // telling where the document itself begins.
    const qsizetype fim = xml.indexOf(QLatin1String("?>"), i);
    return fim < 0 ? xml : xml.mid(fim + 2);
}

// The named entities of the Portuguese accented letters, which are not XML: the reader would
// refuse them. The five XML entities stay for the reader, which decodes each field once.
const struct {
    const char* entidade;
    char16_t letra;
} EntidadesAcentos[] = {
    {"&aacute;", u'á'}, {"&Aacute;", u'Á'}, {"&acirc;", u'â'}, {"&Acirc;", u'Â'}, {"&atilde;", u'ã'},
    {"&Atilde;", u'Ã'}, {"&agrave;", u'à'}, {"&Agrave;", u'À'}, {"&eacute;", u'é'}, {"&Eacute;", u'É'},
    {"&ecirc;", u'ê'},  {"&Ecirc;", u'Ê'},  {"&iacute;", u'í'}, {"&Iacute;", u'Í'}, {"&oacute;", u'ó'},
    {"&Oacute;", u'Ó'}, {"&otilde;", u'õ'}, {"&Otilde;", u'Õ'}, {"&ocirc;", u'ô'},  {"&Ocirc;", u'Ô'},
    {"&uacute;", u'ú'}, {"&Uacute;", u'Ú'}, {"&uuml;", u'ü'},   {"&Uuml;", u'Ü'},   {"&ccedil;", u'ç'},
    {"&Ccedil;", u'Ç'},
};

// The replacement is case-sensitive, which keeps "&aacute;" and "&Aacute;" apart. An escaped
// ampersand is not disturbed: "&amp;ccedil;" does not contain "&ccedil;", so it reaches the reader
// unchanged.
QString TrocaEntidadesAcentos(QString texto)
{
    if (!texto.contains(QLatin1Char('&')))
        return texto;
    for (const auto& e : EntidadesAcentos)
        texto.replace(QLatin1String(e.entidade), QString(QChar(e.letra)));
    return texto;
}

// Writes the text as UTF-8, creating the folder; failures through the component's errors.
bool GravarTexto(REVAzAZa& nfe, const QString& arquivo, const QByteArray& bytes)
{
    // Errors raised in this block go to GerarException, and the false at the end is what the
    // caller gets when that call returns. The bytes are written exactly as they come: the note's
    // GravarTXT passes UTF-8, the collection's passes Windows-1252.
    try {
        const QFileInfo fi(arquivo);
        if (fi.fileName().trimmed().isEmpty())
            throw EZUZuDFeException(QStringLiteral("Nome de arquivo não informado"));
        // Opening a file does not create its folders, so the path has to exist before the open
        // below.
        if (!QDir().mkpath(fi.path()))
            throw EZUZuDFeException(QStringLiteral("Não foi possível criar a pasta: ") + fi.path());
        QFile f(arquivo);
        if (!OpenPrivateFile(f, QIODevice::WriteOnly | QIODevice::Truncate))
            throw EZUZuDFeException(f.errorString() + QStringLiteral(": ") + arquivo);
        // The flush makes a failure of the buffered write show up here, while it can still be
        // reported. Left to the closing in the destructor, a full disk could pass for success.
        if (f.write(bytes) != bytes.size() || !f.flush())
            throw EZUZuDFeException(f.errorString() + QStringLiteral(": ") + arquivo);
        return true;
    } catch (const std::exception& e) {
        nfe.GerarException(QStringLiteral("Erro ao salvar."), &e);
    }
    return false;
}

// The dot is looked for in the file name alone, so one in a folder name does no harm:
// "/a.b/12-nfe.xml" with ".txt" gives "/a.b/12-nfe.txt". A name whose only dot comes first, such
// as ".nfe", counts as having no extension and gets the new one appended.
QString TrocaExtensao(const QString& arquivo, const QString& extensao)
{
    const QFileInfo fi(arquivo);
    const QString nome = fi.fileName();
    const qsizetype ponto = nome.lastIndexOf(QLatin1Char('.'));
    const QString base = ponto > 0 ? nome.left(ponto) : nome;
    const QString pasta = arquivo.left(arquivo.size() - nome.size());
    return pasta + base + extensao;
}

// Where the NFe element of the text lies, as [first, second); -1 when it has none.
std::pair<qsizetype, qsizetype> ElementoNFe(const QString& xml)
{
    // The character required after "<NFe" keeps longer element names with the same beginning from
    // matching. The match is case-sensitive, so the wrapper "<nfeProc" is not taken for the note
    // either.
    static const QRegularExpression abre(QStringLiteral("<NFe[\\s>]"));
    const QRegularExpressionMatch m = abre.match(xml);
    if (!m.hasMatch())
        return {-1, -1};
    const qsizetype f = xml.indexOf(QStringLiteral("</NFe>"), m.capturedStart());
    // The 6 is the length of "</NFe>", so the range includes the end tag. An opening tag without
    // an end tag counts as no element.
    return f < 0 ? std::pair<qsizetype, qsizetype>{-1, -1} : std::pair<qsizetype, qsizetype>{m.capturedStart(), f + 6};
}

QString TextoNFe(const QString& xml)
{
    const auto [a, f] = ElementoNFe(xml);
    return a < 0 ? QString() : xml.mid(a, f - a);
}

}  // namespace ZUZuNFeNotasFiscais_cpp

using namespace ZUZuNFeNotasFiscais_cpp;

// ==== NotaFiscal

NotaFiscal::NotaFiscal(REVAzAZa& AZUZuNFe)
    : FZUZuNFe(AZUZuNFe), FNFeW(std::make_unique<TNFeW>(NFe)), FNFeR(std::make_unique<TNFeR>(NFe))
{
    // Only the starting values of a new note come from the settings here; changing the settings
    // afterwards does not alter these model fields. Reading a document later works on this same
    // model.
    const TConfiguracoesNFe& c = Configuracoes();
    NFe.Ide.modelo = c.Geral().ModeloDFCodigo();
    NFe.infNFe.SetVersao(VersaoDFToDbl(c.Geral().VersaoDF));
    NFe.Ide.tpNF = tnSaida;
    NFe.Ide.indPag = ipVista;
    NFe.Ide.verProc = QStringLiteral("ZUZuNFe");
    NFe.Ide.tpAmb = c.WebServices().Ambiente;
    NFe.Ide.tpEmis = c.Geral().FormaEmissao;
    // The DANFE component is optional: without one, tpImp keeps the value the model gave it.
    if (REVAzAZaDANFEClass* d = FZUZuNFe.DANFE())
        NFe.Ide.tpImp = d->TipoDANFE;
    NFe.Emit.EnderEmit.xPais = QStringLiteral("BRASIL");
    NFe.Emit.EnderEmit.cPais = 1058;
    NFe.Emit.EnderEmit.nro = QStringLiteral("SEM NUMERO");
    NFe.Dest.EnderDest.xPais = QStringLiteral("BRASIL");
    NFe.Dest.EnderDest.cPais = 1058;
}

// Defined here and not in the header, because the header only declares TNFeW and TNFeR and
// unique_ptr needs their full types to delete them.
NotaFiscal::~NotaFiscal() = default;

TConfiguracoesNFe& NotaFiscal::Configuracoes() const
{
    return FZUZuNFe.Configuracoes();
}

void NotaFiscal::SetXMLOriginal(const QString& AValue)
{
    // The text is already decoded, so another encoding label no longer describes it. A text
    // starting with an ISO-8859-1 declaration followed by "<NFe" ends up as the UTF-8 declaration
    // followed by "<NFe".
    FXMLOriginal = XmlDeclaraUTF8(AValue) ? AValue : DeclaracaoUTF8Padrao + SemDeclaracao(AValue);
    // Both texts are set together on purpose. If the signed text were not emptied for an unsigned
    // one, XMLAssinado, Validar and VerificarAssinatura would go on using the previous document.
    if (FXMLOriginal.contains(QLatin1String("<signature"), Qt::CaseInsensitive))
        FXMLAssinado = FXMLOriginal;
    else
        FXMLAssinado.clear();
}

// Despite looking like a plain getter, this can do all the work of Assinar: regenerate the XML,
// use the certificate, save the file if so configured, and raise.
QString NotaFiscal::XMLAssinado()
{
    if (FXMLAssinado.isEmpty())
        Assinar();
    return FXMLAssinado;
}

// The three state tests and cStat look only at the status code in the model's protocol, so they
// change as soon as a reading or a reply fills procNFe, with no copy kept elsewhere.
bool NotaFiscal::Confirmada() const
{
    return REVAzAZa::CstatConfirmada(NFe.procNFe.cStat);
}

bool NotaFiscal::Processada() const
{
    return REVAzAZa::CstatProcessado(NFe.procNFe.cStat);
}

bool NotaFiscal::Cancelada() const
{
    return REVAzAZa::CstatCancelada(NFe.procNFe.cStat);
}

int NotaFiscal::cStat() const
{
    return NFe.procNFe.cStat;
}

QString NotaFiscal::Msg() const
{
    return NFe.procNFe.xMotivo;
}

QString NotaFiscal::NumID() const
{
    return ApenasDigitos(NFe.infNFe.ID);
}

void NotaFiscal::Gerar(bool ComTXT)
{
    // Kept because writing the XML can change infNFe.ID, and the file name is derived from it
    // further down.
    const QString idAnterior = NFe.infNFe.ID;
    const TConfiguracoesNFe& c = Configuracoes();
    // The settings are copied into the writer on each run, so a change in the configuration takes
    // effect at the next generation without creating the note again.
    TGeradorOpcoes& og = FNFeW->Gerador.Opcoes;
    og.FormatoAlerta = c.Geral().FormatoAlerta();
    og.RetirarAcentos = c.Geral().RetirarAcentos;
    og.RetirarEspacos = c.Geral().RetirarEspacos;
    og.IdentarXML = c.Geral().IdentarXML;
    FNFeW->Opcoes.NormatizarMunicipios = c.Arquivos().NormatizarMunicipios;
    FNFeW->Opcoes.PathArquivoMunicipios = c.Arquivos().PathArquivoMunicipios;
    FNFeW->Opcoes.CamposFatObrigatorios = c.Geral().CamposFatObrigatorios;
    // Only the XML run copies the web services' time zone settings; a TXT run works with
    // TimeZoneConf() as it stands.
    if (!ComTXT)
        TimeZoneConf().Assign(c.WebServices().TimeZoneConf);
    FNFeW->Opcoes.GerarTXTSimultaneamente = ComTXT;

    FNFeW->GerarXml();
    QString texto = FNFeW->Gerador.ArquivoFormatoXML;
    // A signed note read and not changed since: its signed text as it was read.
    if (!FNFeLida.isEmpty()) {
        // The stored text is put back only when the writer produces exactly what it produced right
        // after the reading. One changed field, or an option that alters the output, makes the two
        // differ, and the newly written text then stands. Only the NFe element is swapped; what
        // surrounds it comes from the writer.
        const auto [a, f] = ElementoNFe(texto);
        if (a >= 0 && QStringView(texto).mid(a, f - a) == FNFeDoModeloLido)
            texto.replace(a, f - a, FNFeLida);
    }
    SetXMLOriginal(texto);

    // A note that already has a file name follows its new key, in the same folder. Without this it
    // would be saved under the name of the old key.
    if (!FNomeArq.isEmpty() && NFe.infNFe.ID != idAnterior)
        FNomeArq = CalcularNomeArquivoCompleto(QString(), QFileInfo(FNomeArq).path());
    FAlertas = FNFeW->Gerador.ListaDeAlertas.join(CRLF);
}

QString NotaFiscal::GerarXML()
{
    Gerar(false);
    return FXMLOriginal;
}

QString NotaFiscal::GerarTXT()
{
    Gerar(true);
    return FNFeW->Gerador.ArquivoFormatoTXT;
}

bool NotaFiscal::LerXML(const QString& AXML)
{
    // Emptied before anything can fail, so that the text of an earlier document never replaces
    // this one's. The Gerar call below also needs FNFeLida empty, to obtain the writer's own text.
    FNFeLida.clear();
    FNFeDoModeloLido.clear();
    SetXMLOriginal(AXML);
    // The letters are replaced only in the reader's copy. FXMLOriginal keeps the entities as
    // received, because altering signed text would break its signature.
    FNFeR->Leitor.Arquivo = TrocaEntidadesAcentos(AXML);
    FNFeR->LerXml();
    // A signed note: what the writer makes of the model read tells later whether the model
    // was changed since.
    const QString lida = FXMLAssinado.isEmpty() ? QString() : TextoNFe(FXMLOriginal);
    if (!lida.isEmpty()) {
        // This run only produces the text for later comparison. It overwrites FXMLOriginal and
        // FXMLAssinado, which is why the text read is set again two steps later. FNFeLida is
        // filled after it, so if it raises, no half-made pair is left behind.
        Gerar(false);
        FNFeDoModeloLido = TextoNFe(FXMLOriginal);
        FNFeLida = lida;
        SetXMLOriginal(AXML);
    }
    return true;
}

void NotaFiscal::Assinar()
{
    TDFeSSL& ssl = FZUZuNFe.SSL();
    if (!ssl.AntesDeAssinar)
        ssl.ValidarCNPJCertificado(NFe.Emit.CNPJCPF);

    // A signature of an earlier signing would be written into the text and signed over: the
    // note is generated bare and gets one new signature.
    NFe.signature.DigestValue.clear();
    NFe.signature.SignatureValue.clear();
    NFe.signature.X509Certificate.clear();
    // With the signature values gone, the writer's text no longer equals FNFeDoModeloLido for a
    // signed note that was read, so Gerar does not put the old signed text back.
    GerarXML();
    const QString assinado = ssl.Assinar(FXMLOriginal, QStringLiteral("NFe"), QStringLiteral("infNFe"));
    // Signed anew: the text read no longer stands for the note.
    FNFeLida.clear();
    FNFeDoModeloLido.clear();
    // The facade answers in UTF-8 with the declaration: taken as it comes.
    FXMLAssinado = assinado;
    // Both texts are set directly and hold the same string; from here on the signed text is the
    // note's XML.
    FXMLOriginal = assinado;

    TLeitor leitor;
    leitor.Arquivo = assinado;
    leitor.Grupo = assinado;
    // The model keeps what follows "#" and the prefix ("NFe") in the reference, as the
    // signature block writes it back.
    QString uri = leitor.rAtributo(QStringLiteral("Reference URI="));
    // With the prefix "NFe", "#NFe3519" is stored as "3519". A reference without that prefix loses
    // only the "#", and one without "#" is kept whole.
    const QString prefixo = QLatin1Char('#') + NFe.signature.PrefixoURI;
    if (uri.startsWith(prefixo))
        uri.remove(0, prefixo.size());
    else if (uri.startsWith(QLatin1Char('#')))
        uri.remove(0, 1);
    NFe.signature.URI = uri;
    // These values let the next GerarXML write the same signature block again, and DigestValue
    // also goes into the QR code below.
    NFe.signature.DigestValue = leitor.rCampo(tcStr, QStringLiteral("DigestValue")).AsString();
    NFe.signature.SignatureValue = leitor.rCampo(tcStr, QStringLiteral("SignatureValue")).AsString();
    NFe.signature.X509Certificate = leitor.rCampo(tcStr, QStringLiteral("X509Certificate")).AsString();

    // Model 65 is the NFC-e. This has to follow the signing because the QR code includes the
    // digest. The GerarXML that ends the block passes through SetXMLOriginal, which finds the
    // signature and so refreshes both texts.
    if (NFe.Ide.modelo == 65) {
        // A foreign buyer's document takes precedence over the CNPJ or CPF. A sale without an
        // identified buyer passes an empty text.
        QString destinatario = NFe.Dest.idEstrangeiro.trimmed();
        if (destinatario.isEmpty())
            destinatario = NFe.Dest.CNPJCPF.trimmed();
        const TICMSTot& tot = NFe.Total.ICMSTot;
        NFe.infNFeSupl.qrCode = FZUZuNFe.GetURLQRCode(NFe.Ide.cUF, NFe.Ide.tpAmb, NumID(), destinatario, NFe.Ide.dEmi,
                                                      tot.vNF, tot.vICMS, NFe.signature.DigestValue,
                                                      NFe.infNFe.Versao(), NFe.Ide.FusoEmi);
        // The consultation address is filled only from layout 4.00 on; a 3.10 note gets the QR
        // code alone.
        if (NFe.infNFe.Versao() >= 4.00)
            NFe.infNFeSupl.urlChave = FZUZuNFe.GetURLConsultaNFCe(NFe.Ide.cUF, NFe.Ide.tpAmb, NFe.infNFe.Versao());
        // infNFeSupl after infNFe, then the same Signature block: the signature covers
        // infNFe alone and stays valid.
        GerarXML();
    }

    const TArquivosConfNFe& arq = Configuracoes().Arquivos();
    // Done last, so that the file holds the QR code as well. With SalvarApenasNFeProcessadas the
    // note is not saved at signing.
    if (arq.Salvar && !arq.SalvarApenasNFeProcessadas)
        FZUZuNFe.Gravar(FNomeArq.isEmpty() ? CalcularNomeArquivoCompleto() : FNomeArq, FXMLAssinado, QString(), true);
}

// Rebuilds the text from its declaration and its NFe element, leaving out an nfeProc wrapper and
// the protocol, which do not belong to the note's own schema.
QString NotaFiscal::XMLDaNFe() const
{
    const QString xml = FXMLAssinado.isEmpty() ? FXMLOriginal : FXMLAssinado;
    QString declaracao;
    const qsizetype d = xml.indexOf(QLatin1String("<?"));
    if (d >= 0) {
        const qsizetype f = xml.indexOf(QLatin1String("?>"), d);
        if (f >= 0)
            declaracao = xml.mid(d, f + 2 - d);
    }
    // The search text stops in the middle of the tag, so the namespace value belongs to the body:
    // from <nfeProc><NFe xmlns="u"><infNFe/></NFe></nfeProc> the body is ="u"><infNFe/>, and the
    // return line joins the ends again.
    const QString abre = QStringLiteral("<NFe xmlns");
    const QString fecha = QStringLiteral("</NFe>");
    QString corpo;
    const qsizetype i = xml.indexOf(abre);
    if (i >= 0) {
        const qsizetype f = xml.indexOf(fecha, i);
        corpo = f >= 0 ? xml.mid(i + abre.size(), f - i - abre.size()) : xml.mid(i + abre.size());
    }
    return declaracao + abre + corpo + fecha;
}

void NotaFiscal::Validar()
{
    bool ok = false;
    const TfisVersaoDF versao = DblToVersaoDF(ok, NFe.infNFe.Versao());
    const TfisModeloDF modelo = StrToModeloDF(ok, QString::number(NFe.Ide.modelo));
    // The same note may fall under either of two schemas, depending on its version, model and
    // issuing state.
    const TLayOut layout = REVAzAZa::EhAutorizacao(versao, modelo, NFe.Ide.cUF) ? LayNfeAutorizacao : LayNfeRecepcao;
    const QString xml = XMLDaNFe();
    const QString esquema = FZUZuNFe.GerarNomeArqSchema(layout, NFe.infNFe.Versao());

    QString msg;
    if (FZUZuNFe.SSL().Validar(xml, esquema, msg))
        return;
    // Two messages are kept: the short one with the note's number and the writer's alerts, and the
    // complete one with the schema's message added. ExibirErroSchema picks the one raised, and
    // both stay readable afterwards.
    FErroValidacao = QStringLiteral("Falha na validação dos dados da nota: ") + QString::number(NFe.Ide.nNF) + CRLF + FAlertas;
    FErroValidacaoCompleto = FErroValidacao + CRLF + msg;
    throw ZEDArEZoRadavuvir(Configuracoes().Geral().ExibirErroSchema ? FErroValidacaoCompleto : FErroValidacao);
}

bool NotaFiscal::VerificarAssinatura()
{
    QString msg;
    if (FZUZuNFe.SSL().VerificarAssinatura(XMLDaNFe(), msg, QStringLiteral("infNFe")))
        return true;
    // Unlike Validar, a failed check is returned as false, with the reason in FErroValidacao. That
    // lets the collection go through all its notes and gather the texts.
    FErroValidacao = QStringLiteral("Falha na validação da assinatura da nota: ") + QString::number(NFe.Ide.nNF) + CRLF + msg;
    return false;
}

// ---- Files

QString NotaFiscal::NomeArquivoPadrao() const
{
    const QString id = NumID();
    // Without digits in the Id, every such note would get the same name, "-nfe.xml".
    if (id.isEmpty())
        throw ZEDArEZoRadavuvir(QStringLiteral("ID Inválido. Impossível Salvar XML"));
    return id + QStringLiteral("-nfe.xml");
}

QString NotaFiscal::PastaArquivoPadrao() const
{
    TArquivosConfNFe& arq = Configuracoes().Arquivos();
    // The issue date the note's XML and key carry, the issuer state's.
    const TDateTime data = arq.EmissaoPathNFe ? NFeW::DataEmissaoDoDocumento(NFe) : TDateTime(Clock::Now());
    return ComBarraFinal(arq.GetPathNFe(data, NFe.Emit.CNPJCPF, NFe.Ide.modelo));
}

QString NotaFiscal::CalcularNomeArquivoCompleto(const QString& NomeArquivo, const QString& PathArquivo) const
{
    // The default name is worked out only when none is given, so a note without an Id can still be
    // saved under an explicit name. "a.xml" with the folder "/n" gives "/n/a.xml"; "/x/a.xml"
    // ignores the folder argument.
    const QString nome = NomeArquivo.trimmed().isEmpty() ? NomeArquivoPadrao() : NomeArquivo;
    // A name that carries its own folder is taken as it is.
    if (nome.contains(QLatin1Char('/')))
        return nome;
    const QString pasta = PathArquivo.trimmed().isEmpty() ? PastaArquivoPadrao() : ComBarraFinal(PathArquivo);
    return pasta + nome;
}

bool NotaFiscal::GravarXML(const QString& NomeArquivo, const QString& PathArquivo)
{
    // Existing text is saved as it stands: changes made to the model since the last generation
    // reach the file only after another GerarXML. The name is computed after this step because
    // generating can change the Id.
    if (FXMLOriginal.isEmpty())
        GerarXML();
    FNomeArq = CalcularNomeArquivoCompleto(NomeArquivo, PathArquivo);
    return FZUZuNFe.Gravar(FNomeArq, FXMLOriginal, QString(), true);
}

bool NotaFiscal::GravarTXT(const QString& NomeArquivo, const QString& PathArquivo)
{
    // Set before GerarTXT, so that Gerar can correct the name if the Id changes during the
    // generation. FNomeArq keeps its own extension; only the file written gets ".txt".
    FNomeArq = CalcularNomeArquivoCompleto(NomeArquivo, PathArquivo);
    const QString txt = GerarTXT();
    // A TXT layout file, not XML: written without an XML declaration.
    return GravarTexto(FZUZuNFe, TrocaExtensao(FNomeArq, QStringLiteral(".txt")), txt.toUtf8());
}

bool NotaFiscal::GravarStream(QIODevice& AStream)
{
    if (FXMLOriginal.isEmpty())
        GerarXML();
    if (!AStream.isOpen())
        AStream.open(QIODevice::ReadWrite);
    // QIODevice has no general way to truncate, so buffers and files are each emptied in their own
    // way. Otherwise a text shorter than the old content would leave the old ending behind it.
    if (auto* b = qobject_cast<QBuffer*>(&AStream)) {
        b->buffer().clear();
        b->seek(0);
    } else if (auto* f = qobject_cast<QFileDevice*>(&AStream)) {
        f->resize(0);
        f->seek(0);
    } else {
        AStream.seek(0);
    }
    AStream.write(FXMLOriginal.toUtf8());
    // Rewound so that the next user of the stream reads from the start; EnviarEmail hands it on
    // straight away as the XML attachment.
    AStream.seek(0);
    return true;
}

// ---- Printing and e-mail

void NotaFiscal::Imprimir()
{
    REVAzAZaDANFEClass* d = FZUZuNFe.DANFE();
    if (!d)
        throw ZEDArEZoRadavuvir(QStringLiteral("Componente DANFE não associado."));
    d->ImprimirDANFE(&NFe);
}

void NotaFiscal::ImprimirPDF()
{
    REVAzAZaDANFEClass* d = FZUZuNFe.DANFE();
    if (!d)
        throw ZEDArEZoRadavuvir(QStringLiteral("Componente DANFE não associado."));
    d->ImprimirDANFEPDF(&NFe);
}

void NotaFiscal::EnviarEmail(const QString& sPara, const QString& sAssunto, const QStringList* sMensagem,
                             bool EnviaPDF, const QStringList* sCC, const QStringList* Anexos,
                             const QStringList* sReplyTo)
{
    if (!FZUZuNFe.MAIL())
        throw ZEDArEZoRadavuvir(QStringLiteral("Componente ZUZuMail não associado"));
    // A copy, so the PDF path added below does not end up in the caller's own list.
    QStringList anexos = Anexos ? *Anexos : QStringList();
    QBuffer stream;
    stream.open(QIODevice::ReadWrite);
    GravarStream(stream);
    if (EnviaPDF) {
        // The PDF is created first, and its path is then put together from the DANFE's folder and
        // the key. Without a DANFE component the message goes out with no PDF and no error, unlike
        // ImprimirPDF, which raises.
        if (REVAzAZaDANFEClass* d = FZUZuNFe.DANFE()) {
            d->ImprimirDANFEPDF(&NFe);
            anexos << ComBarraFinal(d->PathPDF()) + NumID() + QStringLiteral("-nfe.pdf");
        }
    }
    FZUZuNFe.EnviarEmail(sPara, sAssunto, sMensagem, sCC, &anexos, &stream, NumID() + QStringLiteral("-nfe.xml"),
                         sReplyTo);
}

// ==== TNotasFiscais

TNotasFiscais::TNotasFiscais(QObject* AOwner)
{
    FZUZuNFe = dynamic_cast<REVAzAZa*>(AOwner);
    if (!FZUZuNFe)
        throw ZEDArEZoRadavuvir(QStringLiteral("AOwner deve ser do tipo REVAzAZa"));
}

TNotasFiscais::~TNotasFiscais()
{
    // The documents go before the component they refer to.
    Clear();
}

// The casts in Add, Insert and Items take every element for a NotaFiscal, which holds because this
// method creates nothing else. A different type here would break them without a compile error.
std::unique_ptr<TNotaFiscal> TNotasFiscais::CriarItem()
{
    return std::make_unique<NotaFiscal>(*FZUZuNFe);
}

void TNotasFiscais::GerarNFe()
{
    for (int i = 0; i < Count(); ++i)
        Items(i).GerarXML();
}

// An exception from one note ends the loop: the notes before it remain signed, and those after it
// are not touched.
void TNotasFiscais::Assinar()
{
    for (int i = 0; i < Count(); ++i)
        Items(i).Assinar();
}

void TNotasFiscais::Validar()
{
    for (int i = 0; i < Count(); ++i)
        Items(i).Validar();
}

bool TNotasFiscais::VerificarAssinatura(QString& Erros)
{
    Erros.clear();
    if (Count() == 0) {
        Erros = QStringLiteral("Nenhuma NFe carregada");
        return false;
    }
    // All notes are checked even after a failure. With three notes and only the second failing,
    // the result is false and Erros holds that note's text alone.
    bool todas = true;
    for (int i = 0; i < Count(); ++i) {
        if (!Items(i).VerificarAssinatura()) {
            todas = false;
            Erros += Items(i).ErroValidacao() + CRLF;
        }
    }
    return todas;
}

bool TNotasFiscais::ValidarRegrasdeNegocios(QString& Erros)
{
    Erros.clear();
    bool todas = true;
    for (int i = 0; i < Count(); ++i) {
        if (!Items(i).ValidarRegrasdeNegocios()) {
            todas = false;
            Erros += Items(i).ErroRegrasdeNegocios() + CRLF;
        }
    }
    return todas;
}

namespace ZUZuNFeNotasFiscais_cpp {
// Shared by the collection's print methods, so that a missing component is reported the same way
// before anything is printed.
REVAzAZaDANFEClass& ExigeDANFE(REVAzAZa* nfe)
{
    REVAzAZaDANFEClass* d = nfe ? nfe->DANFE() : nullptr;
    if (!d)
        throw ZEDArEZoRadavuvir(QStringLiteral("Componente DANFE não associado."));
    return *d;
}
}  // namespace ZUZuNFeNotasFiscais_cpp

void TNotasFiscais::Imprimir()
{
    // The null pointer stands for the whole collection; a single note passes the address of its
    // own model instead.
    ExigeDANFE(FZUZuNFe).ImprimirDANFE(nullptr);
}

void TNotasFiscais::ImprimirCancelado()
{
    ExigeDANFE(FZUZuNFe).ImprimirDANFECancelado(nullptr);
}

void TNotasFiscais::ImprimirResumido()
{
    ExigeDANFE(FZUZuNFe).ImprimirDANFEResumido(nullptr);
}

void TNotasFiscais::ImprimirPDF()
{
    ExigeDANFE(FZUZuNFe).ImprimirDANFEPDF(nullptr);
}

void TNotasFiscais::ImprimirResumidoPDF()
{
    ExigeDANFE(FZUZuNFe).ImprimirDANFEResumidoPDF(nullptr);
}

bool TNotasFiscais::LoadFromString(const QString& AXMLString, bool AGerarNFe)
{
    // A declaration that is not UTF-8 stays in the first piece and is dropped later by
    // SetXMLOriginal.
    QString resto = XmlDeclaraUTF8(AXMLString) ? SemDeclaracao(AXMLString) : AXMLString;
    const QString fimNFe = QStringLiteral("</NFe>");
    // Each pass cuts away at least one "</NFe>", so the loop ends. Whatever follows the last one
    // is ignored, and a text with none adds no document.
    while (resto.contains(fimNFe)) {
        // A piece ends with its own wrapper: an nfeProc (or procNFe) that opens before the
        // first "</NFe>" runs to its end tag, any other piece to that "</NFe>". A bare NFe
        // followed by an authorised one is thus two documents, not one that hides the second.
        const qsizetype fimPrimeira = resto.indexOf(fimNFe);
        qsizetype fim = fimPrimeira + fimNFe.size();
        for (const char* envelope : {"nfeProc", "procNFe"}) {
            const QString abre = QLatin1Char('<') + QLatin1String(envelope);
            const QString fecha = QStringLiteral("</") + QLatin1String(envelope) + QLatin1Char('>');
            const qsizetype a = resto.indexOf(abre);
            // The wrapper counts only if it opens before the first "</NFe>". In
            // <NFe>A</NFe><nfeProc><NFe>B</NFe></nfeProc> it opens later, so the first piece is A
            // alone; on the next pass it opens at 0 and the piece runs through "</nfeProc>". A
            // wrapper that is never closed falls back to "</NFe>".
            const qsizetype f = a >= 0 && a < fimPrimeira ? resto.indexOf(fecha, fimPrimeira) : -1;
            if (f >= 0) {
                fim = f + fecha.size();
                break;
            }
        }
        const QString peca = resto.left(fim);
        resto = resto.mid(fim).trimmed();
        NotaFiscal& nota = Add();
        // Only the failing piece is removed before the exception goes on; documents already read
        // from the same text stay in the collection.
        try {
            nota.LerXML(peca);
            if (AGerarNFe)
                nota.GerarXML();
        } catch (...) {
            // A document that could not be read does not stay in the batch half filled.
            Delete(Count() - 1);
            throw;
        }
    }
    return Count() > 0;
}

bool TNotasFiscais::LoadFromStream(QIODevice& AStream, bool AGerarNFe)
{
    if (!AStream.isOpen())
        AStream.open(QIODevice::ReadOnly);
    AStream.seek(0);
    // No more than the limit and one byte is read, whatever the device says of its size (a
    // pipe says nothing): one byte past the limit is enough to refuse.
    QByteArray bytes;
    while (bytes.size() <= TamanhoMaximoXml) {
        // Reads in steps of 1,048,576 bytes. With a limit of 10,000,000, after nine full steps
        // (9,437,184 bytes) the tenth asks for at most 562,817, one byte past the limit. A device
        // may return less than asked, so only an empty read ends the loop early.
        const QByteArray parte = AStream.read(qMin<qint64>(1 << 20, TamanhoMaximoXml + 1 - bytes.size()));
        if (parte.isEmpty())
            break;
        bytes += parte;
    }
    if (bytes.size() > TamanhoMaximoXml) {
        const QFileDevice* arquivo = qobject_cast<const QFileDevice*>(&AStream);
        const QString nome = arquivo && !arquivo->fileName().isEmpty() ? QStringLiteral("O arquivo ") + arquivo->fileName()
                                                                          : QStringLiteral("O documento");
        throw ZEDArEZoRadavuvir(QStringLiteral("%1 excede o limite de %2 bytes (10 MB) de um arquivo XML de NF-e.")
                                    .arg(nome, FormatFloat(QStringLiteral("#,##0"), double(TamanhoMaximoXml))));
    }
    // Latin-1 maps each byte to one character and cannot fail, so the ASCII declaration can be
    // inspected before the encoding is known. A text that declares UTF-8 is then decoded as such,
    // with no trial of Windows-1252.
    const QString inicio = QString::fromLatin1(bytes.left(50));
    const QString texto = XmlDeclaraUTF8(inicio) ? QString::fromUtf8(bytes) : DecodeUtf8OrCp1252(bytes);
    return LoadFromString(texto, AGerarNFe);
}

bool TNotasFiscais::LoadFromFile(const QString& CaminhoArquivo, bool AGerarNFe)
{
    // A file beyond what the XML parser reads is refused before it is read into memory (the
    // reading itself stops past the limit, for a file whose size is not known beforehand).
    const qint64 tamanho = QFileInfo(CaminhoArquivo).size();
    // A file that does not exist has size 0 here, so it passes this test and is reported by the
    // open below.
    if (tamanho > TamanhoMaximoXml)
        throw ZEDArEZoRadavuvir(QStringLiteral("O arquivo %1 tem %2 bytes e excede o limite de %3 bytes (10 MB) de um arquivo XML de NF-e.")
                                    .arg(CaminhoArquivo, FormatFloat(QStringLiteral("#,##0"), double(tamanho)),
                                         FormatFloat(QStringLiteral("#,##0"), double(TamanhoMaximoXml))));
    QFile f(CaminhoArquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw ZEDArEZoRadavuvir(QStringLiteral("Não foi possível abrir o arquivo: ") + CaminhoArquivo);
    // Marks where the new documents begin, so that those already loaded keep their file names.
    // Several notes from one file all get that file's name.
    const int antes = Count();
    const bool ok = LoadFromStream(f, AGerarNFe);
    if (ok)
        for (int i = antes; i < Count(); ++i)
            Items(i).SetNomeArq(CaminhoArquivo);
    return ok;
}

bool TNotasFiscais::GravarXML(const QString& PathNomeArquivo)
{
    // The argument is split at its last slash: "/n/x.xml" gives folder "/n/" and name "x.xml".
    // "/n/" leaves the name empty, so each note uses its own default name in that folder, whereas
    // a given file name is passed to every note alike.
    QString nome = PathNomeArquivo, pasta;
    const qsizetype barra = PathNomeArquivo.lastIndexOf(QLatin1Char('/'));
    if (barra >= 0) {
        pasta = PathNomeArquivo.left(barra + 1);
        nome = PathNomeArquivo.mid(barra + 1);
    }
    // Notes saved before a failure stay on disk.
    for (int i = 0; i < Count(); ++i)
        if (!Items(i).GravarXML(nome, pasta))
            return false;
    return true;
}

bool TNotasFiscais::GravarTXT(const QString& PathNomeArquivo)
{
    if (Count() == 0)
        return false;
    QString texto = QStringLiteral("NOTA FISCAL|") + QString::number(Count()) + CRLF;
    for (int i = 0; i < Count(); ++i) {
        // GerarTXT also regenerates the note's XML, so exporting the batch refreshes XMLOriginal
        // from each model.
        const QString txt = Items(i).GerarTXT();
        if (!txt.isEmpty())
            texto += txt + CRLF;
    }
    const QString arquivo = PathNomeArquivo.trimmed().isEmpty()
        ? ComBarraFinal(FZUZuNFe->Configuracoes().Arquivos().PathSalvar()) + QStringLiteral("NFe.TXT")
        : PathNomeArquivo;
    return GravarTexto(*FZUZuNFe, arquivo, QStringToCp1252(texto));
}
