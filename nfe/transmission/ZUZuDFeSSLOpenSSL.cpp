// The certificate and digest back end on OpenSSL: the company's A1 PFX.
#include <QFile>
#include <QFileInfo>
#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include "nfe/transmission/ZUZuDFeException.h"
#include "nfe/transmission/ZUZuDFeSSLPortavel.h"
#include "platform/DialogService.h"

namespace ZUZuDFeSSLOpenSSL_cpp {

// Turns the configured PFX bytes into an OpenSSL key, certificate and chain, and uses them for
// digests, signatures and signature checks. LerPFX picks the source and AbrirPFX decodes it.
// CarregarCertificado keeps the result as members, while LerCertificadosStore extracts descriptive
// data and frees the objects at once. Signing and signature checks first ask the facade to load a
// certificate if needed, then use the key or certificate held here. Loading starts by unloading,
// so pointers handed out earlier don't survive a reload.
const EVP_MD* algoritmoDigest(TSSLDgst d)
{
    switch (d) {
    case dgstMD5:
        return EVP_md5();
    // dgstSHA is treated as another name for SHA-1, so both values give the same 20-byte digest.
    case dgstSHA:
    case dgstSHA1:
        return EVP_sha1();
    case dgstSHA256:
        return EVP_sha256();
    case dgstSHA512:
        return EVP_sha512();
    // Without a default label, these values and a number outside the enumeration all reach the
    // exception below, so callers never receive a null algorithm.
    case dgstMD2:
    case dgstMD4:
    case dgstRMD160:
        break;
    }
    throw EZUZuDFeException(QStringLiteral("Algoritmo de Digest não suportado"));
}

QString nomeX509(const X509_NAME* n)
{
    BIO* b = BIO_new(BIO_s_mem());
    // The short field names yield the "CN=" that SetSubjectName and SetIssuerName search for, and
    // the reversed order lists the last name component first. Clearing ESC_MSB keeps accented
    // letters as UTF-8 instead of backslash escapes, which the fromUtf8 below relies on.
    X509_NAME_print_ex(b, n, 0, (XN_FLAG_SEP_CPLUS_SPC | XN_FLAG_DN_REV | XN_FLAG_FN_SN | ASN1_STRFLGS_UTF8_CONVERT) & ~ASN1_STRFLGS_ESC_MSB);
    char* dados = nullptr;
    // The memory still belongs to the BIO and has no guaranteed terminator, so the text is copied
    // by length before BIO_free.
    const long n2 = BIO_get_mem_data(b, &dados);
    const QString r = QString::fromUtf8(dados, int(n2));
    BIO_free(b);
    return r;
}

// Gives the certificate's UTC time as local time; a missing or unreadable time gives a default
// TDateTime.
TDateTime dataDe(const ASN1_TIME* t)
{
    struct tm tm = {};
    if (!t || ASN1_TIME_to_tm(t, &tm) != 1)
        return TDateTime();
    // struct tm counts years from 1900 and months from 0: tm_year 125 with tm_mon 0 is January
    // 2025.
    const QDateTime utc(QDate(tm.tm_year + 1900, tm.tm_mon + 1, tm.tm_mday), QTime(tm.tm_hour, tm.tm_min, tm.tm_sec), Qt::UTC);
    return TDateTime(utc.toLocalTime());
}

QByteArray derX509(X509* cert)
{
    unsigned char* buf = nullptr;
    // With a null buffer, i2d_X509 allocates one itself, which is why it must be released with
    // OPENSSL_free after the copy.
    const int n = i2d_X509(cert, &buf);
    if (n <= 0)
        return QByteArray();
    QByteArray r(reinterpret_cast<const char*>(buf), n);
    OPENSSL_free(buf);
    return r;
}

// The last error of OpenSSL's queue as text (never holds a password: OpenSSL does not put
// one there).
QString erroOpenSSL()
{
    // Takes the earliest queued error, usually the closest to the cause; the rest are discarded so
    // that a later failure doesn't report them.
    const unsigned long e = ERR_get_error();
    ERR_clear_error();
    if (!e)
        return QString();
    char buf[256];
    ERR_error_string_n(e, buf, sizeof buf);
    return QString::fromLatin1(buf);
}

}  // namespace ZUZuDFeSSLOpenSSL_cpp

using namespace ZUZuDFeSSLOpenSSL_cpp;

TDFeOpenSSLCrypt::~TDFeOpenSSLCrypt() { Liberar(); }

// Can run repeatedly: OpenSSL's free functions accept null, and the members are reset, so
// unloading and then destroying the object frees nothing twice.
void TDFeOpenSSLCrypt::Liberar()
{
    EVP_PKEY_free(FChave);
    FChave = nullptr;
    X509_free(FCert);
    FCert = nullptr;
    for (X509* c : FCadeia)
        X509_free(c);
    FCadeia.clear();
}

void TDFeOpenSSLCrypt::PreencherDados(X509* cert, TDadosCertificado& d)
{
    d.Clear();
    if (const ASN1_INTEGER* s = X509_get0_serialNumber(cert)) {
        BIGNUM* bn = ASN1_INTEGER_to_BN(s, nullptr);
        // BN_bn2hex writes whole bytes, so serial 10 becomes "0A", not "A". CarregarCertificado
        // compares this text exactly, leading zero included.
        char* hex = bn ? BN_bn2hex(bn) : nullptr;
        d.NumeroSerie = hex ? QString::fromLatin1(hex).toUpper() : QString();
        OPENSSL_free(hex);
        BN_free(bn);
    }
    d.SetSubjectName(nomeX509(X509_get_subject_name(cert)));
    d.SetIssuerName(nomeX509(X509_get_issuer_name(cert)));
    d.DataVenc = dataDe(X509_get0_notAfter(cert));
    const QByteArray bytes = derX509(cert);
    d.DERBase64 = QString::fromLatin1(bytes.toBase64());
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int n = 0;
    if (X509_digest(cert, EVP_sha1(), md, &n) == 1)
        d.ThumbPrint = QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(md), int(n)).toHex().toUpper());
    d.Tipo = tpcA1;
}

// Bytes take precedence over the file. With neither, the error depends on whether a serial number
// was set, since a serial alone can't locate a certificate here.
QByteArray TDFeOpenSSLCrypt::LerPFX() const
{
    const QByteArray dados = GetDadosPFX();
    if (!dados.isEmpty())
        return dados;
    const QString arquivo = FpDFeSSL.ArquivoPFX();
    if (arquivo.isEmpty()) {
        if (!FpDFeSSL.NumeroSerie().isEmpty())
            throw EZUZuDFeException(QStringLiteral("Certificado Digital não encontrado!"));
        throw EZUZuDFeException(QStringLiteral("Número de Série do Certificado Digital não especificado !"));
    }
    QFile f(arquivo);
    if (!QFileInfo(arquivo).isFile() || !f.open(QIODevice::ReadOnly))
        throw EZUZuDFeException(QStringLiteral("Arquivo: %1 não encontrado").arg(arquivo));
    return f.readAll();
}

// On success the caller owns the key, the certificate and each chain entry, and must free them.
// The key may still be null, as a PFX can hold a certificate alone; CarregarCertificado checks for
// that.
void TDFeOpenSSLCrypt::AbrirPFX(EVP_PKEY** chave, X509** cert, std::vector<X509*>* cadeia) const
{
    const QByteArray pfx = LerPFX();
    BIO* b = BIO_new_mem_buf(pfx.constData(), int(pfx.size()));
    PKCS12* p12 = d2i_PKCS12_bio(b, nullptr);
    BIO_free(b);
    if (!p12) {
        ERR_clear_error();
        throw EZUZuDFeException(QStringLiteral("Erro ao carregar o Certificado Digital: o conteúdo não é um arquivo PFX"));
    }
    QByteArray senha = FpDFeSSL.Senha();
    STACK_OF(X509)* ca = nullptr;
    const int ok = PKCS12_parse(p12, senha.constData(), chave, cert, &ca);
    // Wipes this local copy of the password as soon as parsing ends, before any exception can
    // leave the method.
    OPENSSL_cleanse(senha.data(), size_t(senha.size()));
    PKCS12_free(p12);
    if (ok != 1 || !*cert) {
        ERR_clear_error();
        throw EZUZuDFeException(QStringLiteral("Erro ao carregar o Certificado Digital: senha incorreta ou arquivo PFX danificado"));
    }
    if (ca) {
        for (int i = 0; i < sk_X509_num(ca); ++i)
            cadeia->push_back(sk_X509_value(ca, i));
        // Frees only the stack container. The certificates in it now belong to cadeia, so freeing
        // them here would leave dangling pointers.
        sk_X509_free(ca);
    }
}

void TDFeOpenSSLCrypt::CarregarCertificado()
{
    DescarregarCertificado();
    EVP_PKEY* chave = nullptr;
    X509* cert = nullptr;
    std::vector<X509*> cadeia;
    AbrirPFX(&chave, &cert, &cadeia);
    // Ownership moves to the members before the checks below, so DescarregarCertificado can
    // release everything when one of them fails.
    FChave = chave;
    FCert = cert;
    FCadeia = cadeia;
    PreencherDados(FCert, DadosCertificado);
    const QString serie = FpDFeSSL.NumeroSerie();
    // An empty serial accepts whatever the PFX holds. Otherwise it must match exactly; the facade
    // already stores it upper-cased without blanks, so "0a 1b" matches "0A1B".
    if (!serie.isEmpty() && serie != DadosCertificado.NumeroSerie) {
        DescarregarCertificado();
        throw EZUZuDFeException(QStringLiteral("Certificado Digital não encontrado!"));
    }
    if (!FChave) {
        DescarregarCertificado();
        throw EZUZuDFeException(QStringLiteral("Certificado Digital sem chave privada"));
    }
    // Set last, so a load that failed is never marked as loaded.
    CertificadoLido = true;
}

void TDFeOpenSSLCrypt::DescarregarCertificado()
{
    Liberar();
    TDFeSSLCryptClass::DescarregarCertificado();
}

void TDFeOpenSSLCrypt::LerCertificadosStore()
{
    ListaCertificados.Clear();
    EVP_PKEY* chave = nullptr;
    X509* cert = nullptr;
    std::vector<X509*> cadeia;
    // The store is the PFX itself: its certificate, whatever serial the settings name.
    if (GetDadosPFX().isEmpty() && FpDFeSSL.ArquivoPFX().isEmpty())
        return;
    AbrirPFX(&chave, &cert, &cadeia);
    PreencherDados(cert, ListaCertificados.New());
    // The list entry holds only texts and dates copied from the certificate, so the OpenSSL
    // objects aren't needed any more.
    EVP_PKEY_free(chave);
    X509_free(cert);
    for (X509* c : cadeia)
        X509_free(c);
}

// Returns the chosen serial without loading it; cancelling gives an empty string, and a serial not
// in the list raises.
QString TDFeOpenSSLCrypt::SelecionarCertificado()
{
    LerCertificadosStore();
    if (ListaCertificados.Count() == 0)
        throw EZUZuDFeException(QStringLiteral("Nenhum Certificado Digital encontrado"));
    QString texto = QStringLiteral("Certificados disponíveis:");
    for (int i = 0; i < ListaCertificados.Count(); ++i) {
        const TDadosCertificado& c = ListaCertificados[i];
        texto += QStringLiteral("\n%1 - %2 (validade %3)").arg(c.NumeroSerie, c.RazaoSocial(), c.DataVenc.toQDateTime().toString(QStringLiteral("dd/MM/yyyy")));
    }
    texto += QStringLiteral("\nNúmero de Série:");
    QString serie = ListaCertificados[0].NumeroSerie;
    if (!Dialogs().InputQuery(QStringLiteral("Selecionar Certificado Digital"), texto, serie))
        return QString();
    // simplified turns tabs and line breaks into spaces, which are then removed: "0a\t1b" becomes
    // "0A1B", the form PreencherDados produces.
    serie = serie.simplified().remove(QLatin1Char(' ')).toUpper();
    for (int i = 0; i < ListaCertificados.Count(); ++i)
        if (ListaCertificados[i].NumeroSerie == serie)
            return serie;
    throw EZUZuDFeException(QStringLiteral("Certificado Digital não encontrado!"));
}

void TDFeOpenSSLCrypt::CarregarCertificadoPublico(const QString& DadosX509Base64)
{
    DescarregarCertificado();
    const QByteArray bytes = QByteArray::fromBase64(DadosX509Base64.toLatin1());
    // d2i_X509 advances the pointer it receives, so it gets a separate variable.
    const unsigned char* p = reinterpret_cast<const unsigned char*>(bytes.constData());
    X509* cert = d2i_X509(nullptr, &p, long(bytes.size()));
    if (!cert) {
        ERR_clear_error();
        throw EZUZuDFeException(QStringLiteral("Erro ao carregar o Certificado Público"));
    }
    FCert = cert;
    PreencherDados(FCert, DadosCertificado);
    // Counts as loaded although FChave stays null: signed hashes can be verified with it, but
    // CalcHash with Assina raises.
    CertificadoLido = true;
}

QByteArray TDFeOpenSSLCrypt::CalcHash(const QByteArray& dados, TSSLDgst Digest, bool Assina)
{
    const EVP_MD* md = algoritmoDigest(Digest);
    if (!Assina) {
        unsigned char h[EVP_MAX_MD_SIZE];
        unsigned int n = 0;
        if (EVP_Digest(dados.constData(), size_t(dados.size()), h, &n, md, nullptr) != 1)
            throw EZUZuDFeException(QStringLiteral("Erro ao calcular Hash: ") + erroOpenSSL());
        return QByteArray(reinterpret_cast<const char*>(h), int(n));
    }
    FpDFeSSL.CarregarCertificadoSeNecessario();
    if (!FChave)
        throw EZUZuDFeException(QStringLiteral("Certificado Digital sem chave privada"));
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    size_t n = 0;
    QByteArray r;
    // The first EVP_DigestSign call, without a buffer, only reports the maximum signature size;
    // the second signs.
    bool ok = EVP_DigestSignInit(ctx, nullptr, md, nullptr, FChave) == 1
              && EVP_DigestSign(ctx, nullptr, &n, reinterpret_cast<const unsigned char*>(dados.constData()), size_t(dados.size())) == 1;
    if (ok) {
        r.resize(qsizetype(n));
        ok = EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(r.data()), &n,
                            reinterpret_cast<const unsigned char*>(dados.constData()), size_t(dados.size())) == 1;
        // The actual signature may be shorter than that maximum, as with elliptic curve keys, so
        // the array is cut to the length written.
        r.resize(qsizetype(n));
    }
    EVP_MD_CTX_free(ctx);
    if (!ok)
        throw EZUZuDFeException(QStringLiteral("Erro ao assinar Hash: ") + erroOpenSSL());
    return r;
}

bool TDFeOpenSSLCrypt::ValidarHash(const QByteArray& dados, TSSLDgst Digest, const QByteArray& Hash, bool Assinado)
{
    // The hash may come as bytes, upper or lower hexadecimal or Base64.
    auto decodifica = [](const QByteArray& h, int tamanho) {
        const QByteArray t = h.trimmed();
        if (t.size() == tamanho)
            return t;
        const QByteArray hex = QByteArray::fromHex(t);
        // The form is recognised by length: for SHA-1, 20 bytes are raw and 40 characters
        // hexadecimal; other lengths, such as 28 characters, are read as Base64. Both sizes are
        // tested because fromHex skips invalid characters.
        if (hex.size() == tamanho && t.size() == tamanho * 2)
            return hex;
        return QByteArray::fromBase64(t);
    };
    const EVP_MD* md = algoritmoDigest(Digest);
    if (!Assinado)
        return CalcHash(dados, Digest, false) == decodifica(Hash, EVP_MD_get_size(md));
    FpDFeSSL.CarregarCertificadoSeNecessario();
    if (!FCert)
        return false;
    // Borrowed from FCert, so it must not be freed here.
    EVP_PKEY* pub = X509_get0_pubkey(FCert);
    const QByteArray assinatura = decodifica(Hash, EVP_PKEY_get_size(pub));
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    // EVP_DigestVerify can return 0 or a negative value on failure, so only 1 counts as valid.
    // Both outcomes give false, and the queue is cleared to keep them out of later error texts.
    const bool ok = EVP_DigestVerifyInit(ctx, nullptr, md, nullptr, pub) == 1
                    && EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char*>(assinatura.constData()), size_t(assinatura.size()),
                                        reinterpret_cast<const unsigned char*>(dados.constData()), size_t(dados.size())) == 1;
    EVP_MD_CTX_free(ctx);
    ERR_clear_error();
    return ok;
}
