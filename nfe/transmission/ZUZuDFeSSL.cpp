// The facade, the abstract back ends, the shared signature routines and the send worker.
#include "nfe/transmission/ZUZuDFeSSL.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QRegularExpression>
#include <QTime>
#include <chrono>
#include <mutex>
#include <thread>

#include "nfe/transmission/ZUZuDFeException.h"
#include "nfe/transmission/ZUZuDFeSSLPortavel.h"
#include "nfe/transmission/ZUZuDFeUtil.h"
#include "platform/Documentos.h"

namespace ZUZuDFeSSL_cpp {

// Created with the program, before any component.
std::mutex& travaEnvio()
{
    // Built on the first call and shared by TravarEnvio, the direct path of Enviar and the worker
    // of TDFeSendThread, so only one of them sends at a time.
    static std::mutex trava;
    return trava;
}

QString apenasDigitos(const QString& s)
{
    QString r;
    // QChar::isDigit also accepts digits of other scripts, hence the second test.
    // "12.345.678/0001-95" becomes "12345678000195".
    for (QChar c : s)
        if (c.isDigit() && c.unicode() < 128)
            r += c;
    return r;
}

}  // namespace ZUZuDFeSSL_cpp

using namespace ZUZuDFeSSL_cpp;

// The mutex is not recursive: a thread that holds it must not call Enviar, and the same thread
// must release it with LiberarEnvio.
void TravarEnvio() { travaEnvio().lock(); }
void LiberarEnvio() { travaEnvio().unlock(); }

// ==== TSenhaEmbaralhada

QByteArray TSenhaEmbaralhada::Combina(const QByteArray& dados, const QByteArray& chave)
{
    // An empty key would make the remainder below divide by zero; the data then pass unchanged.
    if (chave.isEmpty())
        return dados;
    QByteArray r = dados;
    for (qsizetype i = 0; i < r.size(); ++i) {
        const char k = chave.at(i % chave.size());
        // The same operation hides and restores. 'A' (65) with key byte '1' (49) gives 112, and
        // 112 with 49 gives 65 again. A byte equal to its key byte would become zero, so it is
        // left as it is, and the same test leaves it alone on the way back.
        if (r.at(i) != k)
            r[i] = char(r.at(i) ^ k);
    }
    return r;
}

QByteArray TSenhaEmbaralhada::Get() const { return Combina(FDados, FChave); }

bool TSenhaEmbaralhada::Set(const QByteArray& senha)
{
    // An unchanged password returns false, which lets SetSenha keep the loaded certificate.
    if (senha == Get())
        return false;
    // Each new password gets its own key. Key and data must be replaced together, because Get
    // combines the two.
    FChave = QTime::currentTime().toString(QStringLiteral("hhmmsszzz")).toLatin1();
    FDados = Combina(senha, FChave);
    return true;
}

// ==== TDadosCertificado

void TDadosCertificado::SetSubjectName(const QString& valor)
{
    if (valor == FSubjectName)
        return;
    FSubjectName = valor;
    // The derived fields are emptied first, so a subject without "CN=" does not keep the name and
    // number of the previous one.
    FRazaoSocial.clear();
    FCNPJ.clear();
    const qsizetype cn = valor.indexOf(QStringLiteral("CN="));
    if (cn < 0)
        return;
    const QString resto = valor.mid(cn + 3);
    // The holder's name ends at the colon before the tax number, or at the first comma when there
    // is no colon. "CN=EMPRESA LTDA:12345678000195, OU=X" gives "EMPRESA LTDA".
    qsizetype fim = resto.indexOf(QLatin1Char(':'));
    if (fim < 0)
        fim = resto.indexOf(QLatin1Char(','));
    FRazaoSocial = fim < 0 ? resto : resto.left(fim);
    const qsizetype dp = resto.indexOf(QLatin1Char(':'));
    if (dp >= 0) {
        // Fourteen characters cover a CNPJ. A CPF has 11 digits, so up to three following
        // characters come along, and the digit filter drops punctuation and letters: "12345678909,
        // O" leaves "12345678909". The number is kept only if it passes one of the two checks.
        const QString digitos = apenasDigitos(resto.mid(dp + 1, 14));
        if (ErroCNPJ(digitos).isEmpty() || ErroCPF(digitos).isEmpty())
            FCNPJ = digitos;
    }
}

void TDadosCertificado::SetIssuerName(const QString& valor)
{
    FIssuerName = valor;
    FCertificadora.clear();
    const qsizetype cn = valor.indexOf(QStringLiteral("CN="));
    if (cn < 0)
        return;
    const QString resto = valor.mid(cn + 3);
    // The authority's name is cut before "RFB", or at the first comma if that is absent: "CN=AC
    // EXEMPLO RFB v5, O=X" gives "AC EXEMPLO" once the trailing blank is trimmed.
    qsizetype fim = resto.indexOf(QStringLiteral("RFB"));
    if (fim < 0)
        fim = resto.indexOf(QLatin1Char(','));
    FCertificadora = (fim < 0 ? resto : resto.left(fim)).trimmed();
}

void TDadosCertificado::Clear()
{
    *this = TDadosCertificado();
}

TDadosCertificado& TListaCertificados::New()
{
    // Each item is allocated on its own, so a reference returned here stays valid while more items
    // are added, until the list is cleared.
    FItens.push_back(std::make_unique<TDadosCertificado>());
    return *FItens.back();
}

// ==== Abstract back ends

TDFeSSLCryptClass::TDFeSSLCryptClass(TDFeSSL& ADFeSSL) : FpDFeSSL(ADFeSSL) {}
TDFeSSLCryptClass::~TDFeSSLCryptClass() = default;

void TDFeSSLCryptClass::NaoSuportado(const QString& operacao) const
{
    // The functions below that return a value rely on this throw: they call NaoSuportado and have
    // no return statement.
    throw EZUZuDFeException(QStringLiteral("\"%1\" não suportado em: %2").arg(operacao, ClassName()));
}

QByteArray TDFeSSLCryptClass::GetDadosPFX() const { return FpDFeSSL.DadosPFX(); }

void TDFeSSLCryptClass::Clear()
{
    DadosCertificado.Clear();
    ListaCertificados.Clear();
}

QByteArray TDFeSSLCryptClass::CalcHash(const QByteArray&, TSSLDgst, bool) { NaoSuportado(QStringLiteral("CalcHash")); }
bool TDFeSSLCryptClass::ValidarHash(const QByteArray&, TSSLDgst, const QByteArray&, bool) { NaoSuportado(QStringLiteral("ValidarHash")); }
// The base class loads nothing and only sets the flag, so CarregarCertificadoSeNecessario does not
// call it again.
void TDFeSSLCryptClass::CarregarCertificado() { CertificadoLido = true; }
void TDFeSSLCryptClass::DescarregarCertificado()
{
    Clear();
    CertificadoLido = false;
}
QString TDFeSSLCryptClass::SelecionarCertificado() { NaoSuportado(QStringLiteral("SelecionarCertificado")); }
void TDFeSSLCryptClass::LerCertificadosStore() { NaoSuportado(QStringLiteral("LerCertificadosStore")); }
void TDFeSSLCryptClass::CarregarCertificadoPublico(const QString&) { NaoSuportado(QStringLiteral("CarregarCertificadoPublico")); }

TDFeSSLHttpClass::TDFeSSLHttpClass(TDFeSSL& ADFeSSL) : FpDFeSSL(ADFeSSL) {}
TDFeSSLHttpClass::~TDFeSSLHttpClass() = default;

void TDFeSSLHttpClass::NaoImplementado(const QString& operacao) const
{
    throw EZUZuDFeException(QStringLiteral("Método \"%1\" não implementado em: %2").arg(operacao, ClassName()));
}

// A back end that sends must override this. Otherwise the send worker receives a base object,
// whose ConfigurarHTTP throws.
std::unique_ptr<TDFeSSLHttpClass> TDFeSSLHttpClass::NovoDaMesmaClasse() const
{
    return std::make_unique<TDFeSSLHttpClass>(FpDFeSSL);
}

void TDFeSSLHttpClass::ConfigurarHTTP(const QString&, const QString&, const QString&) { NaoImplementado(QStringLiteral("ConfigurarHTTP")); }

QString TDFeSSLHttpClass::Enviar(const QString&, const QString&, const QString&, const QString&) { NaoImplementado(QStringLiteral("Enviar")); }

QString TDFeSSLHttpClass::Transferir(const QString&) { NaoImplementado(QStringLiteral("Enviar")); }

TDFeSSLXmlSignClass::TDFeSSLXmlSignClass(TDFeSSL& ADFeSSL) : FpDFeSSL(ADFeSSL) {}
TDFeSSLXmlSignClass::~TDFeSSLXmlSignClass() = default;

QString TDFeSSLXmlSignClass::Assinar(const QString&, const QString&, const QString&, const QString&, const QString&, const QString&,
                                     const QString&)
{
    throw EZUZuDFeException(ClassName() + QStringLiteral(".Assinar, não implementado"));
}

bool TDFeSSLXmlSignClass::Validar(const QString&, const QString&, QString&)
{
    throw EZUZuDFeException(QStringLiteral("\"Validar\" não suportado em: ") + ClassName());
}

bool TDFeSSLXmlSignClass::VerificarAssinatura(const QString&, QString&, const QString&, const QString&, const QString&,
                                              const QString&, const QString&)
{
    throw EZUZuDFeException(QStringLiteral("\"ValidarAssinatura\" não suportado em: ") + ClassName());
}

// ==== Shared signature routines

QString InserirElementoAssinatura(const QString& ConteudoXML, bool ComCertificado, const QString& docElement,
                                  const QString& IdAttr, const QString& SignatureAttribute, TSSLDgst Digest)
{
    const QString uri = ExtrairURI(ConteudoXML, IdAttr);
    const QString fecha = QStringLiteral("</") + docElement + QLatin1Char('>');
    // The last closing tag is taken so that the signature becomes the last child of the document
    // element: for docElement "NFe" it goes directly before the final "</NFe>". The reference in
    // the signature comes from the attribute named by IdAttr.
    const qsizetype p = ConteudoXML.lastIndexOf(fecha);
    if (p < 0)
        throw EZUZuDFeException(QStringLiteral("Não encontrei final do elemento: ") + fecha);
    QString r = ConteudoXML;
    r.insert(p, MontarElementoAssinatura(uri, ComCertificado, SignatureAttribute, Digest));
    return r;
}

QString DeclaracaoUTF8(const QString& ConteudoXML)
{
    // Only a declaration that names utf-8 in double quotes, within the first 50 characters,
    // counts; any other input gives an empty text. Assinar uses the result to restore the
    // declaration, NormalizarXMLAssinado to decide whether to drop it.
    if (!ConteudoXML.left(50).contains(QStringLiteral("encoding=\"utf-8\""), Qt::CaseInsensitive))
        return QString();
    const qsizetype i = ConteudoXML.indexOf(QStringLiteral("<?"));
    const qsizetype f = i < 0 ? -1 : ConteudoXML.indexOf(QStringLiteral("?>"), i);
    // The two characters of "?>" belong to the result: a declaration starting at 0 with "?>" at 36
    // gives 38 characters.
    return f < 0 ? QString() : ConteudoXML.mid(i, f + 2 - i);
}

QString NormalizarXMLAssinado(const QString& XMLAssinado, const QString& CertificadoBase64)
{
    QString xml = XMLAssinado;
    if (xml.startsWith(QStringLiteral("<?")) && DeclaracaoUTF8(xml).isEmpty()) {
        const qsizetype f = xml.indexOf(QStringLiteral("?>"));
        if (f >= 0)
            xml.remove(0, f + 2);
    }
    // Line breaks are removed from the whole text, not just the signature. The signed element must
    // therefore be free of them before signing, since removing one there would change what the
    // digest covers.
    xml.remove(QLatin1Char('\n'));
    xml.remove(QLatin1Char('\r'));
    const QString sv = QStringLiteral("<SignatureValue>");
    const qsizetype psv = xml.indexOf(sv);
    if (psv >= 0) {
        if (!CertificadoBase64.isEmpty()) {
            // A certificate supplied by the caller replaces whatever X509Data holds. If there is
            // no X509Data, the whole content of KeyInfo is replaced by a new one.
            const qsizetype ix = xml.indexOf(QStringLiteral("<X509Data>"), psv);
            const QString cert = QStringLiteral("<X509Certificate>") + CertificadoBase64 + QStringLiteral("</X509Certificate>");
            if (ix >= 0) {
                const qsizetype fx = xml.indexOf(QStringLiteral("</X509Data>"), ix);
                // The 10 is the length of "<X509Data>". With the tag at 100 and its end tag at
                // 150, the 40 characters from 110 on are replaced and both tags stay.
                if (fx >= 0)
                    xml.replace(ix + 10, fx - ix - 10, cert);
            } else {
                const qsizetype ik = xml.indexOf(QStringLiteral("<KeyInfo>"), psv);
                const qsizetype fk = ik < 0 ? -1 : xml.indexOf(QStringLiteral("</KeyInfo>"), ik);
                if (fk >= 0)
                    xml.replace(ik + 9, fk - ik - 9, QStringLiteral("<X509Data>") + cert + QStringLiteral("</X509Data>"));
            }
        } else {
            const QString tag = QStringLiteral("<X509Certificate>");
            const qsizetype primeiro = xml.indexOf(tag, psv);
            const qsizetype ultimo = xml.lastIndexOf(tag);
            // Without a supplied certificate, only the last one listed is kept. With the first tag
            // at 200 and the last at 5200, 5000 characters go, and the text continues with the
            // last certificate. A single certificate is left alone, as both positions are equal.
            if (primeiro >= 0 && ultimo > primeiro)
                xml.remove(primeiro, ultimo - primeiro);
        }
        // The end of KeyInfo is searched for only now, because the replacements above move it.
        // Blanks and tabs are then removed from the signature value up to that point.
        const qsizetype i = xml.indexOf(sv);
        const qsizetype f = xml.indexOf(QStringLiteral("</KeyInfo>"), i);
        if (f > i) {
            QString meio = xml.mid(i, f - i);
            meio.remove(QLatin1Char(' '));
            meio.remove(QLatin1Char('\t'));
            xml.replace(i, f - i, meio);
        }
    }
    return xml;
}

TSSLDgst AlgoritmoDigestAssinatura(const QString& XMLAssinado)
{
    static const QRegularExpression metodo(
        QStringLiteral("<(?:\\w+:)?SignatureMethod\\s+Algorithm\\s*=\\s*\"http://www\\.w3\\.org/(?:2000/09/xmldsig|2001/04/xmldsig-more)#([^\"]*)\""));
    // The first signature method decides, with or without a namespace prefix. The text after "#"
    // is captured and compared in lower case, so "rsa-sha256" gives dgstSHA256. A missing or
    // unknown method throws rather than falling back to a default.
    const QRegularExpressionMatch m = metodo.match(XMLAssinado);
    if (!m.hasMatch())
        throw EZUZuDFeException(QStringLiteral("Não foi possivel recuperar o \"Digest Algorithm\" do XML"));
    const QString nome = m.captured(1).toLower();
    if (nome == QStringLiteral("rsa-sha1"))
        return dgstSHA1;
    if (nome == QStringLiteral("rsa-sha256"))
        return dgstSHA256;
    if (nome == QStringLiteral("rsa-sha512"))
        return dgstSHA512;
    throw EZUZuDFeException(QStringLiteral("Digest Algorithm, \"%1\" não suportado").arg(nome));
}

// ==== TDFeSSL

TDFeSSL::TDFeSSL()
    : FSSLCryptClass(std::make_unique<TDFeSSLCryptClass>(*this)),
      FSSLHttpClass(std::make_unique<TDFeSSLHttpClass>(*this)),
      FSSLXmlSignClass(std::make_unique<TDFeSSLXmlSignClass>(*this))
{
}

TDFeSSL::~TDFeSSL()
{
    // An exception leaving a destructor would end the program, so a failure while unloading is
    // swallowed.
    try {
        FSSLCryptClass->DescarregarCertificado();
    } catch (...) {
    }
}

void TDFeSSL::SetSSLCryptLib(TSSLCryptLib v)
{
    // The pointer is tested too, because the old back end is released and the new value stored
    // before the new object exists. If creating it failed, setting the same value again tries once
    // more.
    if (v == FSSLCryptLib && FSSLCryptClass)
        return;
    // A certificate loaded in the old back end goes with it; the new one has to load its own.
    FSSLCryptClass.reset();
    FSSLCryptLib = v;
    if (v == cryOpenSSL)
        FSSLCryptClass = std::make_unique<TDFeOpenSSLCrypt>(*this);
    else
        FSSLCryptClass = std::make_unique<TDFeSSLCryptClass>(*this);
}

void TDFeSSL::SetSSLHttpLib(TSSLHttpLib v)
{
    if (v == FSSLHttpLib && FSSLHttpClass)
        return;
    FSSLHttpLib = v;
    if (v == httpOpenSSL)
        FSSLHttpClass = std::make_unique<TDFeHttpCurl>(*this);
    else
        FSSLHttpClass = std::make_unique<TDFeSSLHttpClass>(*this);
}

void TDFeSSL::SetSSLXmlSignLib(TSSLXmlSignLib v)
{
    if (v == FSSLXmlSignLib && FSSLXmlSignClass)
        return;
    FSSLXmlSignLib = v;
    // Both settings are served by the same class; other values get the base class, whose signing
    // methods throw.
    if (v == xsXmlSec || v == xsLibXml2)
        FSSLXmlSignClass = std::make_unique<TDFeXmlSec>(*this);
    else
        FSSLXmlSignClass = std::make_unique<TDFeSSLXmlSignClass>(*this);
}

void TDFeSSL::CertificadoMudou()
{
    // The certificate is only unloaded here. The next use loads it again with the settings in
    // force by then, so several settings can change without a load for each.
    if (FSSLCryptClass->CertificadoLido)
        DescarregarCertificado();
}

void TDFeSSL::SetArquivoPFX(const QString& v)
{
    if (v == FArquivoPFX)
        return;
    FArquivoPFX = v;
    // The bytes belong to the previous source. As SetNumeroSerie clears them too, a caller who
    // sets these values together must call SetDadosPFX last.
    FDadosPFX.clear();
    CertificadoMudou();
}

void TDFeSSL::SetDadosPFX(const QByteArray& v)
{
    if (v == FDadosPFX)
        return;
    FDadosPFX = v;
    CertificadoMudou();
}

void TDFeSSL::SetNumeroSerie(const QString& v)
{
    QString n = v;
    // The serial is brought to one form before comparing: "1a 2b" becomes "1A2B". The same number
    // typed differently then does not unload the certificate.
    n.remove(QRegularExpression(QStringLiteral("\\s")));
    n = n.toUpper().trimmed();
    if (n == FNumeroSerie)
        return;
    FNumeroSerie = n;
    FDadosPFX.clear();
    CertificadoMudou();
}

void TDFeSSL::SetSenha(const QByteArray& v)
{
    if (FSenha.Set(v))
        CertificadoMudou();
}

void TDFeSSL::CarregarCertificado() { FSSLCryptClass->CarregarCertificado(); }

void TDFeSSL::CarregarCertificadoSeNecessario()
{
    if (!FSSLCryptClass->CertificadoLido)
        CarregarCertificado();
}

void TDFeSSL::DescarregarCertificado() { FSSLCryptClass->DescarregarCertificado(); }
void TDFeSSL::LerCertificadosStore() { FSSLCryptClass->LerCertificadosStore(); }

QString TDFeSSL::SelecionarCertificado()
{
    const QString serie = FSSLCryptClass->SelecionarCertificado();
    // An empty serial means nothing was chosen, and the settings and the loaded certificate stay
    // as they were.
    if (!serie.isEmpty()) {
        // The PFX bytes are the store the serial was chosen from: they stay.
        const QByteArray pfx = FDadosPFX;
        SetNumeroSerie(serie);
        FDadosPFX = pfx;
        CarregarCertificado();
    }
    return serie;
}

void TDFeSSL::CarregarCertificadoPublico(const QString& DadosX509Base64)
{
    // The old certificate is dropped even when the text is empty, so an empty text simply unloads.
    DescarregarCertificado();
    if (!DadosX509Base64.isEmpty())
        FSSLCryptClass->CarregarCertificadoPublico(DadosX509Base64);
}

void TDFeSSL::CarregarSeSemNumero()
{
    // The serial number serves as the sign that the certificate's data are filled in. The Cert...
    // getters all pass through here, so a plain query may load the certificate and raise whatever
    // loading raises.
    if (FSSLCryptClass->DadosCertificado.NumeroSerie.isEmpty())
        CarregarCertificado();
}

QString TDFeSSL::CertNumeroSerie()
{
    CarregarSeSemNumero();
    return DadosCertificado().NumeroSerie;
}
TDateTime TDFeSSL::CertDataVenc()
{
    CarregarSeSemNumero();
    return DadosCertificado().DataVenc;
}
QString TDFeSSL::CertCertificadora()
{
    CarregarSeSemNumero();
    return DadosCertificado().Certificadora();
}
QString TDFeSSL::CertIssuerName()
{
    CarregarSeSemNumero();
    return DadosCertificado().IssuerName();
}
QString TDFeSSL::CertSubjectName()
{
    CarregarSeSemNumero();
    return DadosCertificado().SubjectName();
}
QString TDFeSSL::CertRazaoSocial()
{
    CarregarSeSemNumero();
    return DadosCertificado().RazaoSocial();
}
QString TDFeSSL::CertCNPJ()
{
    CarregarSeSemNumero();
    return DadosCertificado().CNPJ();
}
TSSLTipoCertificado TDFeSSL::CertTipo()
{
    CarregarSeSemNumero();
    return DadosCertificado().Tipo;
}

void TDFeSSL::ValidarCNPJCertificado(const QString& CNPJDocumento)
{
    const QString doc = apenasDigitos(CNPJDocumento);
    // The comparison needs a CNPJ on both sides. If either has another length, such as the 11
    // digits of a CPF, the method returns without an error.
    if (doc.size() != 14)
        return;
    const QString cert = apenasDigitos(CertCNPJ());
    if (cert.size() != 14)
        return;
    const QString erro = ErroCNPJ(doc);
    if (!erro.isEmpty())
        throw EZUZuDFeException(QStringLiteral("Erro CNPJ Documento: ") + erro);
    // Only the first eight digits, which identify the company, must agree; the next four number
    // the branch. A certificate for 12345678/0001 is therefore accepted for a document of
    // 12345678/0002.
    if (doc.left(8) != cert.left(8))
        throw EZUZuDFeException(QStringLiteral("O CNPJ do Documento é diferente do CNPJ do Certificado Digital"));
}

QString TDFeSSL::Assinar(const QString& ConteudoXML, const QString& docElement, const QString& infElement,
                         const QString& SignatureNode, const QString& SelectionNamespaces, const QString& IdSignature,
                         const QString& IdAttr)
{
    const QString declaracao = DeclaracaoUTF8(ConteudoXML);
    // The handler works on a copy. If it changes the copy, that text is the final result: the
    // signing back end is not called and the declaration is not restored.
    if (AntesDeAssinar) {
        QString copia = ConteudoXML;
        AntesDeAssinar(copia, docElement, infElement, SignatureNode, SelectionNamespaces, IdSignature);
        if (copia != ConteudoXML)
            return copia;
    }
    QString r = FSSLXmlSignClass->Assinar(ConteudoXML, docElement, infElement, SignatureNode, SelectionNamespaces, IdSignature, IdAttr);
    if (!declaracao.isEmpty()) {
        // The declaration of the input is put back exactly as it was: added in front if the signed
        // text has none, or exchanged if it has a different one.
        if (!r.startsWith(QStringLiteral("<?"))) {
            r.prepend(declaracao);
        } else {
            const qsizetype f = r.indexOf(QStringLiteral("?>"));
            if (r.left(f + 2) != declaracao)
                r.replace(0, f + 2, declaracao);
        }
    }
    return r;
}

bool TDFeSSL::Validar(const QString& ConteudoXML, const QString& ArqSchema, QString& MsgErro)
{
    MsgErro.clear();
    // A missing schema is an exception, while the returned value carries the outcome of the
    // validation itself.
    if (ArqSchema.isEmpty())
        throw EZUZuDFeException(QStringLiteral("Arquivo de Schema não especificado"));
    if (!QFile::exists(ArqSchema))
        throw EZUZuDFeException(QStringLiteral("Arquivo \r\n%1\r\nNão encontrado").arg(ArqSchema));
    return FSSLXmlSignClass->Validar(ConteudoXML, ArqSchema, MsgErro);
}

bool TDFeSSL::VerificarAssinatura(const QString& ConteudoXML, QString& MsgErro, const QString& infElement,
                                  const QString& SignatureNode, const QString& SelectionNamespaces,
                                  const QString& IdSignature, const QString& IdAttr)
{
    MsgErro.clear();
    return FSSLXmlSignClass->VerificarAssinatura(ConteudoXML, MsgErro, infElement, SignatureNode, SelectionNamespaces,
                                                 IdSignature, IdAttr);
}

// These codes belong to the facade's own HTTP back end. A transfer by TDFeSendThread runs on a
// separate object and does not change them.
int TDFeSSL::HTTPResultCode() const { return FSSLHttpClass->HTTPResultCode(); }
int TDFeSSL::InternalErrorCode() const { return FSSLHttpClass->InternalErrorCode(); }

QString TDFeSSL::Enviar(const QString& ConteudoXML, const QString& AURL, const QString& ASoapAction, const QString& AMimeType)
{
    // Loaded on the calling thread before either path, because the worker's ConfigurarHTTP takes
    // the key and certificate from the back end as they are at that moment.
    if (UseCertificateHTTP)
        CarregarCertificadoSeNecessario();
    const QString mime = AMimeType.isEmpty() ? QStringLiteral("application/soap+xml; charset=utf-8") : AMimeType;
    // This branch comes before the lock because the worker takes the same mutex. Were it held
    // here, the worker could not start before the deadline.
    if (TimeOutPorThread)
        return EnviarPorThread(ConteudoXML, AURL, ASoapAction, mime);
    std::lock_guard<std::mutex> trava(travaEnvio());
    return FSSLHttpClass->Enviar(ConteudoXML, AURL, ASoapAction, mime);
}

QString TDFeSSL::EnviarPorThread(const QString& ConteudoXML, const QString& AURL, const QString& ASoapAction, const QString& AMimeType)
{
    // TimeOut is in milliseconds and only whole seconds count: 5500 gives 5 seconds. The time
    // starts before the worker exists, so waiting for another send to finish counts as well.
    const auto prazo = std::chrono::steady_clock::now() + std::chrono::seconds(TimeOut / 1000);
    TDFeSendThread worker(this, *FSSLHttpClass, ConteudoXML, AURL, ASoapAction, AMimeType);
    QString resposta;
    for (;;) {
        resposta = worker.Response();
        // The answer is tested before the deadline, so one that has just arrived is still
        // returned. An empty text counts as no answer yet.
        if (!resposta.isEmpty() || std::chrono::steady_clock::now() >= prazo)
            break;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    // After an answer this does nothing, as the worker has already cleared its sending flag. After
    // a timeout it asks the transfer to stop.
    worker.Abort();
    if (resposta.isEmpty())
        throw EZUZuDFeException(QStringLiteral("Timeout - Não foi possível obter a resposta do servidor"));
    return resposta;
}

// ---- Digests

QByteArray TDFeSSL::CalcHash(QIODevice* AStream, TSSLDgst Digest, TSSLHashOutput ModoSaida, bool Assina)
{
    if (!AStream)
        throw EZUZuDFeException(QStringLiteral("Stream inválido"));
    // A sequential device has no size, so the bytes waiting to be read are tested instead. Other
    // devices are rewound below, so the whole content is hashed whatever the current position.
    if (AStream->isSequential() ? AStream->bytesAvailable() == 0 : AStream->size() == 0)
        throw EZUZuDFeException(QStringLiteral("Stream vazio"));
    if (!AStream->isSequential())
        AStream->seek(0);
    return CalcHash(AStream->readAll(), Digest, ModoSaida, Assina);
}

QByteArray TDFeSSL::CalcHash(const QByteArray& BinaryString, TSSLDgst Digest, TSSLHashOutput ModoSaida, bool Assina)
{
    if (BinaryString.isEmpty())
        throw EZUZuDFeException(QStringLiteral("Stream vazio"));
    const QByteArray h = FSSLCryptClass->CalcHash(BinaryString, Digest, Assina);
    // The bytes 0F A0 come out as "0FA0" in hexadecimal and as "D6A=" in base64; other modes
    // return the raw digest.
    switch (ModoSaida) {
    case outHexa:
        return h.toHex().toUpper();
    case outBase64:
        return h.toBase64().trimmed();
    default:
        return h;
    }
}

QByteArray TDFeSSL::CalcHash(const QStringList& AStringList, TSSLDgst Digest, TSSLHashOutput ModoSaida, bool Assina)
{
    QString texto;
    // Every line ends with CR LF, the last one too: "a" and "b" are hashed as "a\r\nb\r\n". The
    // list version of ValidarHash must build the same text, or its hashes would not match.
    for (const QString& l : AStringList)
        texto += l + QStringLiteral("\r\n");
    return CalcHash(texto.toUtf8(), Digest, ModoSaida, Assina);
}

QByteArray TDFeSSL::CalcHashArquivo(const QString& NomeArquivo, TSSLDgst Digest, TSSLHashOutput ModoSaida, bool Assina)
{
    QFile f(NomeArquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw EZUZuDFeException(QStringLiteral("Stream inválido"));
    return CalcHash(&f, Digest, ModoSaida, Assina);
}

bool TDFeSSL::ValidarHash(QIODevice* AStream, TSSLDgst Digest, const QByteArray& Hash, bool Assinado)
{
    if (!AStream)
        throw EZUZuDFeException(QStringLiteral("Stream inválido"));
    if (!AStream->isSequential())
        AStream->seek(0);
    return ValidarHash(AStream->readAll(), Digest, Hash, Assinado);
}

bool TDFeSSL::ValidarHash(const QByteArray& SourceString, TSSLDgst Digest, const QByteArray& Hash, bool Assinado)
{
    if (SourceString.isEmpty())
        throw EZUZuDFeException(QStringLiteral("Stream vazio"));
    if (Hash.trimmed().isEmpty())
        throw EZUZuDFeException(QStringLiteral("Hash vazio"));
    return FSSLCryptClass->ValidarHash(SourceString, Digest, Hash, Assinado);
}

bool TDFeSSL::ValidarHash(const QStringList& AStringList, TSSLDgst Digest, const QByteArray& Hash, bool Assinado)
{
    QString texto;
    for (const QString& l : AStringList)
        texto += l + QStringLiteral("\r\n");
    return ValidarHash(texto.toUtf8(), Digest, Hash, Assinado);
}

QByteArray TDFeSSL::CalcHMAC(const QByteArray& BinaryString, const QByteArray& AKey, TSSLDgst Digest)
{
    // The block size of the hash: 128 bytes for SHA-512, 64 for SHA-1 and SHA-256.
    const int bloco = (Digest == dgstSHA512) ? 128 : 64;
    QByteArray chave = AKey;
    // A key longer than a block is replaced by its digest, and the result is filled with zeros up
    // to the block. A 200-byte key with SHA-256 becomes 32 bytes plus 32 zeros.
    if (chave.size() > bloco)
        chave = CalcHash(chave, Digest, outBinary);
    chave = chave.leftJustified(bloco, '\0');
    QByteArray ipad(bloco, '\0'), opad(bloco, '\0');
    for (int i = 0; i < bloco; ++i) {
        // These are the two fixed pad bytes of the HMAC standard. A key byte 4B gives 7D for the
        // inner pad and 17 for the outer.
        ipad[i] = char(chave.at(i) ^ 0x36);
        opad[i] = char(chave.at(i) ^ 0x5C);
    }
    // The inner digest must stay binary, since its hexadecimal text would be different input for
    // the outer hash. The pad in front also means an empty message does not meet the empty-input
    // error of CalcHash.
    const QByteArray interno = CalcHash(ipad + BinaryString, Digest, outBinary);
    return CalcHash(opad + interno, Digest, outBinary);
}

// ==== TDFeSendThread

struct TDFeSendThread::Estado {
    std::unique_ptr<TDFeSSLHttpClass> http;
    QString conteudo;
    // Guards resposta, enviando and terminou, which both threads use. The back end and the content
    // are set before the thread starts.
    mutable std::mutex m;
    QString resposta;
    bool enviando = false;
    bool terminou = false;
};

TDFeSendThread::TDFeSendThread(TDFeSSL* ADFeSSL, const TDFeSSLHttpClass& SSLHttpClass, const QString& AConteudoXML,
                               const QString& AURL, const QString& ASoapAction, const QString& AMimeType)
{
    if (!ADFeSSL || AConteudoXML.isEmpty() || AURL.isEmpty())
        throw EZUZuDFeException(QStringLiteral("TDFeSendThread, parâmetros inválidos"));
    FEstado = std::make_shared<Estado>();
    // The worker gets its own back end, configured here on the calling thread, so settings changed
    // later do not reach a send already under way.
    FEstado->http = SSLHttpClass.NovoDaMesmaClasse();
    FEstado->http->ConfigurarHTTP(AURL, ASoapAction, AMimeType);
    FEstado->conteudo = AConteudoXML;
    FEstado->enviando = true;
    // The thread holds the shared state and not this object. After a timeout the caller can
    // destroy TDFeSendThread while the transfer is still ending; the last holder frees the state.
    std::thread([e = FEstado]() {
        std::lock_guard<std::mutex> trava(travaEnvio());
        QString r;
        try {
            r = e->http->Transferir(e->conteudo);
        } catch (...) {
            // An exception must not leave a thread's function, as that would end the program. A
            // failed transfer is therefore reported as an empty answer.
            r.clear();
        }
        // This lock is taken only after the transfer, so Response can be polled meanwhile without
        // blocking. Answer and flags change together under it.
        std::lock_guard<std::mutex> g(e->m);
        e->resposta = r;
        e->enviando = false;
        e->terminou = true;
    }).detach();
}

// Neither waits for the thread nor cancels it; a caller that gives up must call Abort first.
TDFeSendThread::~TDFeSendThread() = default;

QString TDFeSendThread::Response() const
{
    std::lock_guard<std::mutex> g(FEstado->m);
    return FEstado->resposta;
}

bool TDFeSendThread::Terminou() const
{
    std::lock_guard<std::mutex> g(FEstado->m);
    return FEstado->terminou;
}

void TDFeSendThread::Abort()
{
    bool enviando;
    {
        std::lock_guard<std::mutex> g(FEstado->m);
        // The flag is read and cleared in one locked step, so repeated calls pass the request on
        // at most once, and not at all when the worker had already finished.
        enviando = FEstado->enviando;
        FEstado->enviando = false;
    }
    if (enviando)
        FEstado->http->Abortar();
}
