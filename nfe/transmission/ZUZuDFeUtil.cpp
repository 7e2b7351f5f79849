// The access key and its printed form, the reference checks of the item groups, the
// municipality look-ups.
#include "nfe/transmission/ZUZuDFeUtil.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <random>

#include "nfe/model/Auxiliar.h"
#include "nfe/transmission/ZUZuDFeException.h"
#include "platform/Clock.h"
#include "platform/Cp1252.h"
#include "platform/Documentos.h"
#include "platform/Formats.h"
#include "platform/PrivateFile.h"

namespace ZUZuDFeUtil_cpp {

// The distribution includes this bound, so the device draws 0 to 99999998 and the result fits the
// key's eight-digit code field.
constexpr int MaiorCodigoNumerico = 99999998;

int sorteioDoDispositivo()
{
    static std::random_device dispositivo;
    std::uniform_int_distribution<int> faixa(0, MaiorCodigoNumerico);
    return faixa(dispositivo);
}

// The source lives in a function-local static, built at first use and returned by reference, so
// that DefinirSorteioCodigoNumerico can replace it in place.
TSorteioCodigoNumerico& sorteioAtual()
{
    static TSorteioCodigoNumerico sorteio;
    return sorteio;
}

int sorteia()
{
    // An empty std::function tests false, and calling it would throw std::bad_function_call, so
    // the device steps in here.
    const TSorteioCodigoNumerico& s = sorteioAtual();
    return s ? s() : sorteioDoDispositivo();
}

// The decimal text left-padded with "0" to the width; a longer text keeps its first
// characters.
QString campo(const QString& texto, int largura)
{
    // The last argument turns truncation on. Each field of the key thus has exactly its width, and
    // the ones after it stay in position.
    return texto.rightJustified(largura, QLatin1Char('0'), true);
}

// For example, campo(7, 3) gives "007".
QString campo(qint64 n, int largura)
{
    return campo(QString::number(n), largura);
}

// The lines of a municipality file; false when the file does not exist or cannot be read.
bool linhasDoArquivo(const QString& caminho, QStringList& linhas)
{
    QFile f(caminho);
    // A false answer is not an error to the look-ups: they return an empty name or the code 0.
    if (!QFileInfo(caminho).isFile() || !f.open(QIODevice::ReadOnly))
        return false;
    QString texto = DecodeUtf8OrCp1252(f.readAll());
    // A byte-order mark left in place would shift the first line by one character, and neither its
    // leading digits nor its name at a fixed position would be found.
    if (texto.startsWith(QChar(0xFEFF)))
        texto.remove(0, 1);
    // The pairs go first. Replacing single carriage returns before them would turn each CR LF into
    // two line ends.
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    texto.replace(u'\r', u'\n');
    linhas = texto.split(u'\n');
    return true;
}

// Both sides of a name comparison pass through this. ObterCodigoMunicipio counts positions in the
// result, so the folding must not change the length of the code part of a line.
QString nomeComparavel(const QString& nome)
{
    return RemoverAcentos(nome).toUpper();
}

// Whether the two-digit year at `posicao` (zero-based) lies within `margem` years of today's.
bool anoDentroDe(const QString& digitos, qsizetype posicao, int margem)
{
    // In 2025 a margin of 1 accepts 24, 25 and 26.
    const int yy = Clock::Today().year() % 100;
    const int ano = digitos.mid(posicao, 2).toInt();
    return ano >= yy - margem && ano <= yy + margem;
}

// Whether the digit at `posicao` (zero-based) is the modulo-11 digit of all the digits before it.
bool digitoConfere(const QString& digitos, qsizetype posicao, int pesoInicial, int pesoFinal)
{
    // The callers check the length first, because at() needs an existing position. The text must
    // hold only digits, as the character's value is taken by subtracting "0".
    return digitos.at(posicao).unicode() - u'0'
        == DigitoModulo11(QStringView(digitos).left(posicao), pesoInicial, pesoFinal);
}

}  // namespace ZUZuDFeUtil_cpp

// sorteia reads the shared source at each draw, so the new one counts from the next draw on.
void DefinirSorteioCodigoNumerico(TSorteioCodigoNumerico sorteio)
{
    ZUZuDFeUtil_cpp::sorteioAtual() = std::move(sorteio);
}

// Settles the numeric code first, then joins the fixed-width fields (2+2+2+14+2+3+9+1+8 = 43
// digits) and appends the check digit computed over them.
QString GerarChaveAcesso(int AUF, TDateTime ADataEmissao, const QString& ACNPJ, int ASerie, int ANumero,
                         int ATipoEmissao, int ACodigo, int AModelo)
{
    using namespace ZUZuDFeUtil_cpp;
    if (ACodigo < -2)
        throw EZUZuDFeException(QStringLiteral("Código Numérico inválido, Chave não Gerada"));
    if (ACodigo == -1)
        ACodigo = 0;
    // A drawn 0 is drawn again, because 0 stands for "no code given". A source set from outside
    // must therefore give a non-zero number sooner or later, or this loop does not end.
    while (ACodigo == 0)
        ACodigo = sorteia();
    // This has to follow the loop: turned into 0 any earlier, the -2 would be replaced by a random
    // code.
    if (ACodigo == -2)
        ACodigo = 0;

    int ano, mes, dia;
    DecodeDate(ADataEmissao, ano, mes, dia);
    // The year 2025 enters as "25". A CPF has 11 digits and gets three zeros in front to fill the
    // 14 positions.
    const QString chave = campo(AUF, 2) + campo(ano % 100, 2) + campo(mes, 2) + campo(ApenasDigitos(ACNPJ), 14)
                        + campo(AModelo, 2) + campo(ASerie, 3) + campo(ANumero, 9) + campo(ATipoEmissao, 1)
                        + campo(ACodigo, 8);
    return chave + QString::number(DigitoModulo11(chave, 2, 9));
}

QString FormatarChaveAcesso(const QString& AChave)
{
    const QString d = ApenasDigitos(AChave);
    QString r;
    // Every group is kept, the last one shorter when the count is not a multiple of four.
    for (qsizetype i = 0; i < d.size(); i += 4)
        r += d.mid(i, 4) + QLatin1Char(' ');
    // Each group was appended with a blank after it, so the last blank is cut: 11 groups of 5
    // characters less 1 make 54.
    return r.trimmed();
}

// ==== Reference checks

bool ValidarNumeroDocImportacaoDV(const QString& ANumero)
{
    using namespace ZUZuDFeUtil_cpp;
    const QString d = ApenasDigitos(ANumero);
    // The length test also guards the at(0) below, which an empty text would not survive.
    if (d.size() != 11 && d.size() != 12)
        return false;
    if (d.at(0) != u'2' && d.at(0) != u'4')
        return false;
    return anoDentroDe(d, 1, 1) && digitoConfere(d, d.size() - 1, 2, 9);
}

bool ValidarNumeroDI(const QString& ANumero)
{
    using namespace ZUZuDFeUtil_cpp;
    // Since nothing is stripped, "24/1234567-8" fails although it has 12 characters.
    return ContemSoDigitos(ANumero) && ANumero.size() == 12 && anoDentroDe(ANumero, 0, 1);
}

bool ValidarNumeroRE(const QString& ANumero)
{
    using namespace ZUZuDFeUtil_cpp;
    if (!ContemSoDigitos(ANumero) || ANumero.size() != 12 || !anoDentroDe(ANumero, 0, 1))
        return false;
    // These are the last three digits: "250123456001" gives 1. Three digits cannot exceed 999, so
    // in practice the range turns away "000".
    const int sequencia = ANumero.mid(9, 3).toInt();
    return sequencia >= 1 && sequencia <= 999;
}

bool ValidarNumeroDrawback(const QString& ANumero)
{
    using namespace ZUZuDFeUtil_cpp;
    QString d = ApenasDigitos(ANumero);
    // Dropping the first two digits leaves a two-digit year in front: 20250012345 becomes
    // 250012345, which is then checked like a nine-digit number.
    if (d.size() == 11)
        d = d.right(9);
    return d.size() == 9 && anoDentroDe(d, 0, 2) && digitoConfere(d, 8, 2, 9);
}

bool ValidarRECOPI(const QString& ANumero)
{
    using namespace ZUZuDFeUtil_cpp;
    const QString d = ApenasDigitos(ANumero);
    // The length test comes first so that positions 18 and 19 exist. The second check digit also
    // covers the first one, so a wrong digit 19 enters both sums.
    return d.size() == 20 && digitoConfere(d, 18, 1, 18) && digitoConfere(d, 19, 1, 19);
}

bool ValidarNVE(const QString&)
{
    return true;
}

QString ArquivoMunicipiosUF(const QString& AUF, const QString& APasta)
{
    QString pasta = APasta;
    if (pasta.isEmpty())
        pasta = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("MunIBGE"));
    // Either separator counts as an ending, so a folder given with or without one leads to the
    // same file.
    if (!pasta.endsWith(u'/') && !pasta.endsWith(u'\\'))
        pasta += u'/';
    return pasta + QStringLiteral("MunIBGE-UF") + QString::number(UFparaCodigo(AUF)) + QStringLiteral(".txt");
}

QString ObterNomeMunicipio(const QString& AUF, int ACodigo, const QString& APasta)
{
    QStringList linhas;
    if (!ZUZuDFeUtil_cpp::linhasDoArquivo(ArquivoMunicipiosUF(AUF, APasta), linhas))
        return QString();
    // The code is the line's leading digits as a whole: a shorter code that is a part of
    // another municipality's code names none.
    const QString codigo = QString::number(ACodigo);
    for (const QString& linha : linhas) {
        const QString t = linha.trimmed();
        qsizetype n = 0;
        // Counts the leading digits: in "3550308 São Paulo" n becomes 7, and the text from there
        // on, trimmed, is the name.
        while (n < t.size() && t.at(n).isDigit())
            ++n;
        if (n == 0 || t.left(n) != codigo)
            continue;
        const QString nome = t.mid(n).trimmed();
        // A line with the right code but no name does not end the search.
        if (!nome.isEmpty())
            return nome;
    }
    return QString();
}

// Searches the file twice, first for the whole name and then for a name that begins with the text.
// The code is read from the line as it stands in the file, not from its folded form.
int ObterCodigoMunicipio(const QString& AxMun, const QString& AUF, const QString& APasta)
{
    QStringList linhas;
    if (!ZUZuDFeUtil_cpp::linhasDoArquivo(ArquivoMunicipiosUF(AUF, APasta), linhas))
        return 0;
    const QString procurado = ZUZuDFeUtil_cpp::nomeComparavel(AxMun);
    // A blank name would equal the empty remainder of a blank or short line in the first pass.
    if (procurado.trimmed().isEmpty())
        return 0;
    // A line whose whole name is the one wanted comes first: a name that only begins
    // another's (Guará, Guaraçaí) is still its own municipality.
    for (const QString& linha : linhas) {
        // Skips seven digits and the separator: "3550308 SAO PAULO" leaves "SAO PAULO".
        if (ZUZuDFeUtil_cpp::nomeComparavel(linha).mid(8).trimmed() != procurado.trimmed())
            continue;
        const int r = StrToInt(linha.left(7).trimmed());
        // Since 0 means "not found" to the caller, a line with the code 0 is passed over.
        if (r != 0)
            return r;
    }
    // Here the beginning of a name is enough: "SAO PAU" is found at index 8 of "3550308 SAO
    // PAULO", while a text found further inside a name has another index. The first such line in
    // file order wins.
    for (const QString& linha : linhas) {
        // The name starts at position 9, after the code and its separator.
        if (ZUZuDFeUtil_cpp::nomeComparavel(linha).indexOf(procurado) != 8)
            continue;
        const int r = StrToInt(linha.left(7).trimmed());
        if (r != 0)
            return r;
    }
    return 0;
}

// ==== Signature element

namespace {

// The first cStat inside the first element `elemento`; 0 without one.
int CStatEm(const QString& xml, const QString& elemento)
{
    const qsizetype de = xml.indexOf(QLatin1Char('<') + elemento, 0, Qt::CaseInsensitive);
    if (de < 0)
        return 0;
    const qsizetype fim = xml.indexOf(QStringLiteral("</") + elemento, de, Qt::CaseInsensitive);
    const qsizetype c = xml.indexOf(QStringLiteral("<cStat>"), de);
    // A status behind the closing tag belongs to another element and must not be taken for this
    // one's. Without a closing tag there is no such limit.
    if (c < 0 || (fim >= 0 && c > fim))
        return 0;
    const qsizetype f = xml.indexOf(QStringLiteral("</cStat>"), c);
    // The 7 is the length of the opening tag. Text that is not a number gives 0, the same answer
    // as no status.
    return f < 0 ? 0 : xml.mid(c + 7, f - c - 7).trimmed().toInt();
}

}  // namespace

// The first wrapper found decides. The status is read inside the authority's answer element, so
// one elsewhere in the document does not count, and a missing one gives 0, which no case accepts.
bool ProvaFiscal(const QString& AXML)
{
    if (AXML.contains(QStringLiteral("<nfeProc"))) {
        const int s = CStatEm(AXML, QStringLiteral("protNFe"));
        switch (s) {
        case 100: case 101: case 110: case 150: case 151: case 155: case 301: case 302: case 303: return true;
        default: return false;
        }
    }
    if (AXML.contains(QStringLiteral("<procEventoNFe"))) {
        const int s = CStatEm(AXML, QStringLiteral("retEvento"));
        return s == 135 || s == 136 || s == 155;
    }
    if (AXML.contains(QStringLiteral("<ProcInutNFe"), Qt::CaseInsensitive))
        return CStatEm(AXML, QStringLiteral("retInutNFe")) == 102;
    return false;
}

bool XmlContemAssinatura(const QString& AXML)
{
    return AXML.toLower().contains(QStringLiteral("<signature"));
}

QString MontarElementoAssinatura(const QString& URI, bool AddX509Data, const QString& SignatureAttribute, TSSLDgst Digest)
{
    QString metodo, digest;
    // Signature method and digest are chosen together, so both use the same hash.
    switch (Digest) {
    case dgstSHA256:
        metodo = QStringLiteral("http://www.w3.org/2001/04/xmldsig-more#rsa-sha256");
        digest = QStringLiteral("http://www.w3.org/2001/04/xmlenc#sha256");
        break;
    case dgstSHA512:
        metodo = QStringLiteral("http://www.w3.org/2001/04/xmldsig-more#rsa-sha512");
        digest = QStringLiteral("http://www.w3.org/2001/04/xmlenc#sha512");
        break;
    default:
        metodo = QStringLiteral("http://www.w3.org/2000/09/xmldsig#rsa-sha1");
        digest = QStringLiteral("http://www.w3.org/2000/09/xmldsig#sha1");
        break;
    }
    const QString c14n = QStringLiteral("http://www.w3.org/TR/2001/REC-xml-c14n-20010315");
    QString s = QStringLiteral("<Signature xmlns=\"http://www.w3.org/2000/09/xmldsig#\"") + SignatureAttribute + QStringLiteral(">");
    s += QStringLiteral("<SignedInfo><CanonicalizationMethod Algorithm=\"%1\" />").arg(c14n);
    s += QStringLiteral("<SignatureMethod Algorithm=\"%1\" />").arg(metodo);
    // In XML-DSig an empty reference URI means the whole document that holds the signature.
    s += QStringLiteral("<Reference URI=\"%1\">").arg(URI.isEmpty() ? QString() : QStringLiteral("#") + URI);
    // The order counts: the Signature element is taken out first, and what remains is then
    // canonicalised for the digest.
    s += QStringLiteral("<Transforms><Transform Algorithm=\"http://www.w3.org/2000/09/xmldsig#enveloped-signature\" />"
                        "<Transform Algorithm=\"%1\" /></Transforms>").arg(c14n);
    s += QStringLiteral("<DigestMethod Algorithm=\"%1\" />").arg(digest);
    s += QStringLiteral("<DigestValue></DigestValue></Reference></SignedInfo><SignatureValue></SignatureValue><KeyInfo>");
    if (AddX509Data)
        s += QStringLiteral("<X509Data><X509Certificate></X509Certificate></X509Data>");
    s += QStringLiteral("</KeyInfo></Signature>");
    return s;
}

QString ExtrairURI(const QString& AXML, const QString& IdAttr)
{
    const QString nome = IdAttr.isEmpty() ? QStringLiteral("Id") : IdAttr;
    const qsizetype p = AXML.indexOf(nome + QLatin1Char('='));
    if (p < 0)
        return QString();
    // For "Id" the search starts at the equals sign; for a longer name it starts inside the name,
    // still before the opening quote.
    const qsizetype i = AXML.indexOf(QLatin1Char('"'), p + 2);
    if (i < 0)
        throw EZUZuDFeException(QStringLiteral("Não encontrei inicio do URI: aspas inicial"));
    const qsizetype f = AXML.indexOf(QLatin1Char('"'), i + 1);
    if (f < 0)
        throw EZUZuDFeException(QStringLiteral("Não encontrei inicio do URI: aspas final"));
    // With Id="NFe35" at position 0, i is 3 and f is 9, so five characters from position 4 are
    // returned.
    return AXML.mid(i + 1, f - i - 1);
}

void GravarLinhaDeLog(const QString& arquivo, const QString& linha)
{
    if (arquivo.isEmpty())
        return;
    // The file is restricted before the line goes in. If that step throws, the line is not written
    // and the caller still goes on.
    try {
        // The log holds the sales and the device's answers: only the program's user reads it.
        MakePrivateFile(arquivo);
        AppendCp1252Line(arquivo, Clock::Now().toString(QStringLiteral("dd/MM/yy HH:mm:ss:zzz")) + QStringLiteral(" - ") + linha);
    } catch (...) {
    }
}
