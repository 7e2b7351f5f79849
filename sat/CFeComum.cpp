// What the SAT documents share.
#include "sat/CFeComum.h"

#include <QFile>
#include <QRegularExpression>

#include "nfe/model/Auxiliar.h"
#include "nfe/model/Gerador.h"
#include "nfe/model/Signature.h"
#include "platform/Clock.h"
#include "platform/Cp1252.h"
#include "platform/PrivateFile.h"

namespace cfe_comum {

void GerarAssinatura(TGerador& g, TSignature& s, TfisTagAssinatura opcao, const QString& id)
{
    const bool algum = !s.DigestValue.isEmpty() || !s.SignatureValue.isEmpty() || !s.X509Certificate.isEmpty();
    const bool todos = !s.DigestValue.isEmpty() && !s.SignatureValue.isEmpty() && !s.X509Certificate.isEmpty();
    bool gera = false;
    switch (opcao) {
    case taNunca: gera = false; break;
    case taSempre: gera = true; break;
    case taSomenteSeAssinada: gera = todos; break;
    case taSomenteParaNaoAssinada: gera = !algum; break;
    }
    // Leaving here keeps the caller's signature untouched; below, its URI and prefix are
    // overwritten, even if they were read from a document.
    if (!gera) return;
    s.URI = ApenasDigitos(id);
    s.PrefixoURI = QStringLiteral("CFe");
    s.Gerador.Opcoes.IdentarXML = g.Opcoes.IdentarXML;
    s.GerarXML();
    g.wTexto(s.Gerador.ArquivoFormatoXML);
}

bool DeclaraUtf8(const QString& texto)
{
    static const QRegularExpression re(QStringLiteral("encoding\\s*=\\s*[\"']utf-8[\"']"),
                                       QRegularExpression::CaseInsensitiveOption);
    return re.match(texto.left(50)).hasMatch();
}

qsizetype TamanhoDeclaracao(const QString& texto)
{
    qsizetype i = 0;
    while (i < texto.size() && texto.at(i).isSpace())
        ++i;
    if (!QStringView(texto).mid(i).startsWith(QLatin1String("<?xml"), Qt::CaseInsensitive))
        return 0;
    // The result counts from the start of the text: two blanks before a 21-character declaration
    // give 23. An unclosed declaration counts as none.
    const qsizetype fim = texto.indexOf(QLatin1String("?>"), i);
    return fim < 0 ? 0 : fim + 2;
}

QString TextoDoXML(const QByteArray& bytes)
{
    // Latin-1 turns each byte into one character, so the test can run before the real encoding is
    // known.
    if (!DeclaraUtf8(QString::fromLatin1(bytes.left(50)))) return DecodeUtf8OrCp1252(bytes);
    // The declaration is not taken at its word: bytes that are not valid UTF-8 are read as
    // Windows-1252.
    QString texto = isValidUtf8(bytes) ? QString::fromUtf8(bytes) : Cp1252ToQString(bytes);
    if (!texto.isEmpty() && texto.front() == QChar(0xFEFF)) texto.remove(0, 1);
    const qsizetype ini = texto.indexOf(QLatin1String("<?"));
    if (ini >= 0) {
        const qsizetype fim = texto.indexOf(QLatin1String("?>"), ini);
        // Without a closing mark nothing is cut, so the text stays whole.
        if (fim >= 0) texto.remove(ini, fim + 2 - ini);
    }
    return texto;
}

QByteArray LeArquivo(const QString& nome)
{
    QFile f(nome);
    if (!f.open(QIODevice::ReadOnly))
        throw EFileError(QStringLiteral("Não foi possível abrir o arquivo \"%1\": %2").arg(nome, f.errorString()));
    return f.readAll();
}

void GravaArquivo(const QString& nome, const QByteArray& bytes)
{
    if (nome.isEmpty()) return;
    QFile f(nome);
    // A short write counts as failure too. Truncation comes first, so the file's former content is
    // already gone if the write then fails.
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size())
        throw EFileError(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(nome, f.errorString()));
}

}  // namespace cfe_comum
