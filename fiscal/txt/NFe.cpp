/*
 * Normalises the texts of a note, builds its access key and writes its TXT file. GerarArquivoTXT
 * fixes the file name, then gets the lines from GerarLinhas, which refreshes the state code, the
 * key and the check digit before registros::GerarRegistros appends the remaining records.
 * Formatar, RemoverAcentos and Modulo11 are static and keep no state. The key and check digit are
 * cached in the note, so they follow a change in IDNFe only when their setters run again.
 */
#include "fiscal/txt/NFe.h"

#include <QDir>
#include <QFileInfo>

#include "fiscal/txt/NFeRegistros.h"
#include "platform/Cp1252.h"
#include "platform/Formats.h"

namespace NFe {

namespace {

// The two arrays are matched by position and must stay in step: "SP" is at index 19 and so is
// "35".
const char* const kSiglas[27] = {"RO", "AC", "AM", "RR", "PA", "AP", "TO", "MA", "PI", "CE", "RN", "PB", "PE", "AL",
                                 "SE", "BA", "MG", "ES", "RJ", "SP", "PR", "SC", "RS", "MS", "MT", "GO", "DF"};
const char* const kCodigos[27] = {"11", "12", "13", "14", "15", "16", "17", "21", "22", "23", "24", "25", "26", "27",
                                  "28", "29", "31", "32", "33", "35", "41", "42", "43", "50", "51", "52", "53"};

// Accepts ASCII only; a Unicode letter test would let accented letters through unfolded.
bool letraOuDigito(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

// The symbols a field keeps as they are ("|" is not among them: it would split the field).
bool simboloMantido(QChar c)
{
    static const QString simbolos = QStringLiteral("`~'\"!@#$%^&*()_-+=/\\{}[]:;,.<>");
    return simbolos.contains(c);
}

// Lists capitals only, because Formatar has already upper-cased the text. Each character gives
// exactly one, so folding never changes the length.
QChar letraSemAcento(QChar c)
{
    switch (c.unicode()) {
    case u'À': case u'Á': case u'Â': case u'Ã': case u'Ä': return QLatin1Char('A');
    case u'Ç': return QLatin1Char('C');
    case u'È': case u'É': case u'Ê': case u'Ë': return QLatin1Char('E');
    case u'Ì': case u'Í': case u'Î': case u'Ï': return QLatin1Char('I');
    case u'Ñ': return QLatin1Char('N');
    case u'Ò': case u'Ó': case u'Ô': case u'Õ': case u'Ö': return QLatin1Char('O');
    case u'Ù': case u'Ú': case u'Û': case u'Ü': return QLatin1Char('U');
    default: return QLatin1Char(' ');
    }
}

}  // namespace

// ====================================================================== identification

QString TIDNFe::CodigoUF(const QString& sigla)
{
    const QString s = sigla.toUpper();
    for (int i = 0; i < 27; ++i)
        if (s == QLatin1String(kSiglas[i])) return QString::fromLatin1(kCodigos[i]);
    return QString();
}

void TIDNFe::setcUF(const QString& valor)
{
    // A value that is no abbreviation (a code already converted) is kept unconverted.
    const QString codigo = CodigoUF(valor);
    FcUF = codigo.isEmpty() ? valor : codigo;
}

// ====================================================================== text routines

QString TNFe::Formatar(const QString& Texto, int TamanhoDesejado, bool AcrescentarADireita, QChar CaracterAcrescentar)
{
    const QChar fill = letraOuDigito(CaracterAcrescentar) ? CaracterAcrescentar : QLatin1Char(' ');
    QString t;
    t.reserve(Texto.size());
    // Upper-casing character by character keeps one character for one; QString::toUpper would turn
    // "ß" into two letters.
    for (QChar c : Texto) t += c.toUpper();
    t = Trim(t);
    // Runs after the trim, so a leading "|" becomes a blank that stays: "|A" gives " A".
    for (QChar& c : t) {
        if (c == QLatin1Char(' ') || letraOuDigito(c) || simboloMantido(c)) continue;
        c = letraSemAcento(c);
    }
    const int n = std::max(TamanhoDesejado, 0);
    const int l = int(t.size());
    QString r;
    // With n = 9, right-aligned and filled with "0", "123" gives "000000123", while the ten digits
    // "1234567890" lose their first one and give "234567890".
    if (AcrescentarADireita) r = l >= n ? t.left(n) : t + QString(n - l, fill);
    else r = l >= n ? t.right(n) : QString(n - l, fill) + t;
    // Repeated because the fill may itself be a lower-case letter.
    return r.toUpper();
}

QString TNFe::RemoverAcentos(const QString& texto, bool remover)
{
    // comAcento and semAcento are matched by position, so a letter added to one needs its partner
    // at the same place in the other.
    static const QString comAcento = QStringLiteral("áàãâäÁÀÃÂÄéèÉÈíìÍÌóòöõôÓÒÖÕÔúùüÚÙÜçÇñÑ");
    static const QString semAcento = QStringLiteral("aaaaaAAAAAeeEEiiIIoooooOOOOOuuuuuucCnN");
    static const QString apagados = QStringLiteral("<>!@#$%¨&*()_+={}[]?;:,|\"~^´`æÆøØ£ƒªº¿®½¼ßµþýÝ-./");
    QString r;
    r.reserve(texto.size());
    for (QChar c : texto) {
        const qsizetype i = comAcento.indexOf(c);
        // Replaced before the deletion test, so an accented letter found here survives as its
        // plain letter even with remover. Blanks are not in the deleted set: "12.345/0001-90"
        // becomes "12345000190", but "12 345" keeps its blank.
        if (i >= 0) c = semAcento[i];
        if (remover && apagados.contains(c)) continue;
        r += c;
    }
    return r;
}

// For "1234" with pesoMaximo 9 the sum is 4*2 + 3*3 + 2*4 + 1*5 = 30, the remainder 8 and the
// digit 3. Remainders 0 and 1 would give 11 and 10, so both yield "0". An empty text also yields
// "0".
QString TNFe::Modulo11(const QString& digitos, int pesoMaximo, bool resto)
{
    long long soma = 0;
    int peso = 2;
    for (qsizetype i = digitos.size() - 1; i >= 0; --i) {
        const QChar c = digitos[i];
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            throw EConvertError(QStringLiteral("'%1' não é um valor inteiro válido").arg(c));
        soma += (c.unicode() - '0') * peso;
        peso = peso >= pesoMaximo ? 2 : peso + 1;
    }
    const int r = int(soma % 11);
    if (resto) return QString::number(r);
    const int dv = 11 - r;
    return QString::number(dv > 9 ? 0 : dv);
}

// ====================================================================== key

void TNFe::setChaveAcesso(const QString&)
{
    // The argument is ignored. Formatar forces every part to its width, so the total is 43
    // whatever the input; an overlong part silently loses its leading characters. Letters are not
    // rejected here, but Modulo11 raises on them.
    auto z = [](const QString& v, int n) { return Formatar(v, n, false, QLatin1Char('0')); };
    FChaveAcesso = z(IDNFe.cUF(), 2) + z(IDNFe.AAMM, 4) + z(RemoverAcentos(IDNFe.CNPJ, true), 14) + z(IDNFe.modf, 2)
                   + z(IDNFe.serie.trimmed(), 3) + z(IDNFe.nNF.trimmed(), 9) + z(QString::number(IDNFe.tpEmis), 1)
                   + z(QString::number(IDNFe.cNF), 8);
}

void TNFe::setDVChaveAcesso(const QString&)
{
    FDVChaveAcesso = Modulo11(FChaveAcesso, 9, false);
}

// ====================================================================== file

QStringList TNFe::GerarLinhas()
{
    IDNFe.setcUF(IDNFe.cUF());
    // The order matters: the key uses the converted cUF, the check digit is computed from the key,
    // and record A below carries both.
    setChaveAcesso();
    setDVChaveAcesso();
    QStringList linhas;
    linhas << QStringLiteral("NOTAFISCAL|1|");
    linhas << QStringLiteral("A|3.10|NFe") + FChaveAcesso + FDVChaveAcesso + QStringLiteral("||");
    registros::GerarRegistros(*this, linhas);
    return linhas;
}

bool TNFe::GerarArquivoTXT()
{
    // The separator is added to the member itself, so CaminhoNFe keeps it after the call.
    if (!CaminhoNFe.endsWith(QLatin1Char('/')) && !CaminhoNFe.endsWith(QLatin1Char('\\')))
        CaminhoNFe += QLatin1Char('/');
    const QString d = IDNFe.dEmi;
    // The date is cut at fixed positions, which needs a two-digit day and month: number 123,
    // series 1 and "05/03/2024" give "NFE123105032024.TXT".
    NomeArq = QStringLiteral("NFE") + IDNFe.nNF.trimmed() + IDNFe.serie.trimmed() + Copy(d, 1, 2) + Copy(d, 4, 2)
              + Copy(d, 7, 4) + QStringLiteral(".TXT");
    // Every line is made before the file is touched: a conversion error leaves the folder as it was.
    const QStringList linhas = GerarLinhas();
    // mkpath also succeeds when the folder already exists, so the exception means that it could
    // not be made.
    if (!QDir().mkpath(CaminhoNFe))
        throw EFileError(QStringLiteral("Não foi possível criar a pasta \"%1\".").arg(CaminhoNFe));
    WriteCp1252Lines(CaminhoNFe + NomeArq, linhas);
    return true;
}

}  // namespace NFe
