// Amounts in words, for contracts, receipts, rent receipts and cheques.
#include "shell/util/uFuncoes.h"

#include <array>
#include <cmath>

namespace {

// ---------------------------------------------------------------------------
// ValorExtenso: upper-case words, groups of three digits, trailing blank.

struct Palavra { int valor; const char* texto; };

// The order must stay descending: palavrasDoGrupo scans the table once and takes each value that
// still fits. 100 stands here as "CENTO"; the exact hundred becomes "CEM" only when the amount is
// assembled.
constexpr std::array<Palavra, 36> kPalavras = {{
    {900, "NOVECENTOS"}, {800, "OITOCENTOS"}, {700, "SETECENTOS"}, {600, "SEISCENTOS"},
    {500, "QUINHENTOS"}, {400, "QUATROCENTOS"}, {300, "TREZENTOS"}, {200, "DUZENTOS"},
    {100, "CENTO"},
    {90, "NOVENTA"}, {80, "OITENTA"}, {70, "SETENTA"}, {60, "SESSENTA"}, {50, "CINQUENTA"},
    {40, "QUARENTA"}, {30, "TRINTA"}, {20, "VINTE"},
    {19, "DEZENOVE"}, {18, "DEZOITO"}, {17, "DEZESSETE"}, {16, "DEZESSEIS"}, {15, "QUINZE"},
    {14, "QUATORZE"}, {13, "TREZE"}, {12, "DOZE"}, {11, "ONZE"}, {10, "DEZ"},
    {9, "NOVE"}, {8, "OITO"}, {7, "SETE"}, {6, "SEIS"}, {5, "CINCO"}, {4, "QUATRO"},
    {3, "TRÊS"}, {2, "DOIS"}, {1, "UM"},
}};

// Words of a number from 1 to 999, parts joined by " E ".
QString palavrasDoGrupo(int n)
{
    QString r;
    int resto = n;
    for (const Palavra& p : kPalavras) {
        // 256 takes 200 and leaves 56, takes 50 and leaves 6, then takes 6: "DUZENTOS E CINQUENTA
        // E SEIS". Once the rest is 0 no further entry matches.
        if (p.valor <= resto && resto < 2 * p.valor) {
            r += QString::fromUtf8(p.texto) + QStringLiteral(" E ");
            resto -= p.valor;
        }
    }
    if (r.endsWith(QStringLiteral(" E ")))
        r.chop(3);
    return r;
}

// The order is that of the digits from the left, so a group's index gives its position in the
// 17-digit text and its entry in both name tables.
enum Grupo { Trilhoes, Bilhoes, Milhoes, Milhares, Reais, Centavos, NumGrupos };

const char* const kNomeSingular[NumGrupos] = {"TRILHÃO", "BILHÃO", "MILHÃO", "MIL", "REAL", "CENTAVO"};
const char* const kNomePlural[NumGrupos] = {"TRILHÕES", "BILHÕES", "MILHÕES", "MIL", "REAIS", "CENTAVOS"};

QString valorExtensoCentavos(long long centavos)
{
    if (centavos <= 0 || centavos >= 100000000000000000LL)  // 17 digits at most
        return QString();
    const long long reais = centavos / 100;

    // The amount in cents as 17 digits, cut into six groups from the left
    // (the last group holds only the two cent digits).
    const QString digitos = QStringLiteral("%1").arg(centavos, 17, 10, QLatin1Char('0'));
    int valor[NumGrupos];
    QString palavras[NumGrupos];
    bool presente[NumGrupos] = {};
    bool plural[NumGrupos] = {};
    int contagem = 0;
    for (int g = 0; g < NumGrupos; ++g) {
        // 1234.56 arrives as 123456 cents, padded to "00000000000123456", and splits into 000,
        // 000, 000, 001, 234 and 56.
        valor[g] = g < Centavos ? digitos.mid(g * 3, 3).toInt() : digitos.mid(15, 2).toInt();
        if (valor[g] != 0) {
            palavras[g] = palavrasDoGrupo(valor[g]);
            presente[g] = true;
            plural[g] = valor[g] > 1;
            // Counts the non-zero groups apart from the cents; the separator and " DE " choices
            // below depend on it.
            if (g != Centavos)
                ++contagem;
        }
    }
    // Only higher groups: "UM MILHÃO DE REAIS".
    if (valor[Reais] == 0 && reais > 0) {
        presente[Reais] = true;
        // A single blank marks a group that prints its currency word without a number. The
        // separator test below recognises this marker, so no comma or "E" is put before it.
        palavras[Reais] = QStringLiteral(" ");
        plural[Reais] = true;
    }
    // The currency word follows the whole amount, not its last group: 1001 has 1 in that group and
    // still needs "REAIS".
    if (reais > 1)
        plural[Reais] = true;

    QString r;
    for (int g = 0; g < NumGrupos; ++g) {
        if (!presente[g])
            continue;
        // Only an exact 100 is replaced; 101 is already "CENTO E UM" and does not match.
        const QString& w = palavras[g] == QStringLiteral("CENTO") ? QStringLiteral("CEM") : palavras[g];
        r += w + QLatin1Char(' ')
             + QString::fromUtf8(plural[g] ? kNomePlural[g] : kNomeSingular[g]) + QLatin1Char(' ');
        if (g != Centavos) {
            int seguinte = g + 1;
            // Empty groups are passed over, so the separator is chosen from the next group that
            // will be printed.
            while (seguinte < NumGrupos && !presente[seguinte])
                ++seguinte;
            if (seguinte < NumGrupos && palavras[seguinte] != QStringLiteral(" ")) {
                const int v = valor[seguinte];
                // 1200 gives "UM MIL E DUZENTOS REAIS" because 200 is a round hundred, while 1234
                // takes a comma after "MIL". Both separators are two characters long, which the
                // cut before the cents relies on.
                if ((contagem == 2 || g == Milhares) && (v <= 100 || v % 100 == 0))
                    r += QStringLiteral("E ");
                else
                    r += QStringLiteral(", ");
            }
            // One million alone has a count of 1 and reads "UM MILHÃO DE REAIS"; one thousand
            // alone reads "UM MIL REAIS".
            if (contagem == 1 && reais > 0 && (g == Trilhoes || g == Bilhoes || g == Milhoes))
                r += QStringLiteral(" DE ");
        }
        if (g == Reais && presente[Centavos] && reais > 0) {
            // Removes the "E " or ", " just added after the currency word, so that the cents are
            // always joined with "E".
            r.chop(2);
            r += QStringLiteral(" E ");
        }
    }
    // The blank marker and the padded joins leave runs of blanks; the loop repeats until none
    // remains, since one pass only shortens a long run.
    while (r.contains(QStringLiteral("  ")))
        r.replace(QStringLiteral("  "), QStringLiteral(" "));
    // Each name is written with a blank after it, so a comma separator first appears as "MIL ,".
    r.replace(QStringLiteral(" ,"), QStringLiteral(","));
    return r;
}

// ---------------------------------------------------------------------------
// ValorExtensoReais: lower-case words joined with " e " and ", ", upper-cased at the end.

const char* const kUnidades[20] = {
    "", "um", "dois", "tres", "quatro", "cinco", "seis", "sete", "oito", "nove", "dez",
    "onze", "doze", "treze", "quatorze", "quinze", "dezesseis", "dezessete", "dezoito", "dezenove"};
// Indexed by the tens digit. Entries 0 and 1 are empty because numbers below 20 come straight from
// kUnidades.
const char* const kDezenas[10] = {
    "", "", "vinte", "trinta", "quarenta", "cinquenta", "sessenta", "setenta", "oitenta", "noventa"};
const char* const kCentenas[10] = {
    "", "cento", "duzentos", "trezentos", "quatrocentos", "quinhentos", "seiscentos",
    "setecentos", "oitocentos", "novecentos"};
// Indexed by the group's distance from the right, so five entries cover 15 digits; the units group
// has no scale word.
const char* const kEscalaSingular[5] = {"", "mil", "milhão", "bilhão", "trilhão"};
const char* const kEscalaPlural[5] = {"", "mil", "milhões", "bilhões", "trilhões"};

// Words of 1..99.
QString dezenaPorExtenso(int r)
{
    if (r >= 20) {
        QString s = QString::fromUtf8(kDezenas[r / 10]);
        if (r % 10 != 0)
            s += QStringLiteral(" e ") + QString::fromUtf8(kUnidades[r % 10]);
        return s;
    }
    return QString::fromUtf8(kUnidades[r]);
}

QString grupoPorExtenso(int n)
{
    // "cento" is used only with something after it: 100 gives "cem", 101 gives "cento e um".
    if (n == 100)
        return QStringLiteral("cem");
    QStringList partes;
    if (n / 100 > 0)
        partes << QString::fromUtf8(kCentenas[n / 100]);
    if (n % 100 > 0)
        partes << dezenaPorExtenso(n % 100);
    return partes.join(QStringLiteral(" e "));
}

QString valorExtensoReais(long long reais, int centavos)
{
    // The whole part in groups of three digits from the right, the highest first.
    QStringList grupos;
    const QString texto = QString::number(reais);
    // Rounds up so that a short leading group counts: "1234" has two groups, "1" and "234". The
    // start is held at 0 below for that short group.
    const int nGrupos = (int(texto.size()) + 2) / 3;
    for (int idx = nGrupos - 1; idx >= 0; --idx) {
        const int fim = int(texto.size()) - idx * 3;
        const int inicio = std::max(0, fim - 3);
        const int v = texto.mid(inicio, fim - inicio).toInt();
        // A zero group gives neither words nor a scale name, so 1000000 is just "um milhão". A
        // whole part of 0 leaves the list empty.
        if (v == 0)
            continue;
        QString s = grupoPorExtenso(v);
        if (idx > 0)
            s += QLatin1Char(' ') + QString::fromUtf8(v == 1 ? kEscalaSingular[idx] : kEscalaPlural[idx]);
        grupos << s;
    }
    QString r = grupos.join(QStringLiteral(", "));
    // Exact multiples of a million take " de reais", as in "um milhão de reais". Zero reais adds
    // no currency word, which lets the cents stand alone.
    if (reais == 1)
        r += QStringLiteral(" real");
    else if (reais % 1000000 != 0)
        r += QStringLiteral(" reais");
    else if (reais > 0)
        r += QStringLiteral(" de reais");

    if (centavos != 0) {
        // The joining " e " needs a whole part before it; 0.01 is just "um centavo".
        if (!r.isEmpty())
            r += QStringLiteral(" e ");
        if (centavos == 1)
            r += QStringLiteral("um centavo");
        else
            r += dezenaPorExtenso(centavos) + QStringLiteral(" centavos");
    }
    return r.toUpper();
}

// Returned in place of the words, not raised, so a caller receives it as ordinary text.
const QString kErroValorExtensoReais = QStringLiteral("Erro: valor superior a 999 trilhões.");

}  // namespace

// Zero and negative amounts need no test here, because valorExtensoCentavos answers them with an
// empty text.
QString ValorExtenso(const Money& valor)
{
    // Cents truncated, exactly, from the four-decimal amount.
    return valorExtensoCentavos(valor.raw() / 100);
}

QString ValorExtenso(double valor)
{
    // The range is checked before the conversion to an integer; 1e15 reais is the same limit as
    // the 17 digits of cents.
    if (!std::isfinite(valor) || valor <= 0 || valor >= 1e15)
        return QString();
    // The cents are cut from the amount as written (15 significant digits),
    // not from its binary image: 1234.56 has 56 cents, not 55.
    const double cortado = RoundDouble(valor, 2, Rounding::Truncate);
    const double reais = std::trunc(cortado);
    // The cut is already done; rounding here only removes binary noise. 1234.56 - 1234 is slightly
    // under 0.56, and plain truncation would give 55 cents.
    const long long centavos = (long long)reais * 100 + std::llround((cortado - reais) * 100.0);
    return valorExtensoCentavos(centavos);
}

QString ValorExtensoReais(const Money& valor)
{
    if (valor.isZero())
        return QStringLiteral("zero");
    if (valor.sign() < 0)
        return QString();
    long long reais = valor.units();
    if (reais >= 1000000000000000LL)
        return kErroValorExtensoReais;
    const Money fracao = valor - Money((long long)reais);
    // Halves go to the even cent: 0.125 becomes 12.5 and gives 12, while 0.135 becomes 13.5 and
    // gives 14.
    long long centavos = fracao.mul(Money(100)).rounded(0, Rounding::HalfEven).units();
    if (centavos >= 100) {  // 0.995 and above: the next whole real
        ++reais;
        centavos -= 100;
    }
    return valorExtensoReais(reais, int(centavos));
}

QString ValorExtensoReais(double valor)
{
    if (valor == 0)
        return QStringLiteral("zero");
    if (!std::isfinite(valor) || valor < 0)
        return QString();
    const double inteiro = std::trunc(valor);
    if (inteiro >= 1e15)
        return kErroValorExtensoReais;
    long long reais = (long long)inteiro;
    long long centavos = (long long)std::nearbyint((valor - inteiro) * 100.0);  // halves to even
    // 1.999 rounds to 100 cents, which must become 2 reais and 0 cents, because dezenaPorExtenso
    // covers only numbers up to 99.
    if (centavos >= 100) {
        ++reais;
        centavos -= 100;
    }
    return valorExtensoReais(reais, int(centavos));
}

QString LinhaExtensoCheque(const QString& extenso)
{
    // The fixed parts take 100 characters, so a text over 40 characters starts to lose asterisks.
    // Over 115 the closing bracket is lost, and over 116 the words themselves are cut. A text
    // under 40 gives a line shorter than 140, as nothing pads it.
    return (QString(23, QLatin1Char(' ')) + QLatin1Char('(') + extenso + QStringLiteral(") ") + QString(73, QLatin1Char('*'))
            + QLatin1Char(' '))
        .left(140);
}
