// The state registration (inscrição estadual) by each state's published check-digit rule,
// and the GS1 prefix allocation of GTIN codes.
#include "platform/Documentos.h"

#include <initializer_list>
#include <utility>

namespace InscricaoEstadual_cpp {

int dig(const QString& d, qsizetype i)
{
    return d.at(i).unicode() - u'0';
}

// The sum of the first digits times the weights, from the left.
int soma(const QString& d, std::initializer_list<int> pesos)
{
    int s = 0;
    qsizetype i = 0;
    for (int p : pesos)
        s += dig(d, i++) * p;
    return s;
}

// The sum over the first n digits with the weights n+1 down to 2.
int somaDecrescente(const QString& d, int n)
{
    int s = 0;
    for (int i = 0; i < n; ++i)
        s += dig(d, i) * (n + 1 - i);
    return s;
}

// 11 minus the remainder; 0 when the remainder is 0 or 1.
int mod11(int s)
{
    const int r = s % 11;
    return r < 2 ? 0 : 11 - r;
}

// 11 minus the remainder; 0 when that is 10 or 11.
int mod11Dez(int s)
{
    const int dv = 11 - s % 11;
    return dv >= 10 ? 0 : dv;
}

bool comeca(const QString& d, std::initializer_list<const char*> prefixos)
{
    for (const char* p : prefixos)
        if (d.startsWith(QLatin1String(p)))
            return true;
    return false;
}

// The states whose registration has nine digits checked by one modulo-11 digit over weights
// 9 to 2: the rule of the digit and the prefixes the state hands out (none: any).
bool noveDigitos(const QString& d, int (*regra)(int), std::initializer_list<const char*> prefixos = {})
{
    if (d.size() != 9)
        return false;
    if (prefixos.size() > 0 && !comeca(d, prefixos))
        return false;
    return regra(somaDecrescente(d, 8)) == dig(d, 8);
}

// AC and DF: 13 digits, a fixed prefix, two digits (weights 4,3,2,9..2 and 5,4,3,2,9..2).
bool trezeDuplo(const QString& d, const char* prefixo)
{
    if (d.size() != 13 || !d.startsWith(QLatin1String(prefixo)))
        return false;
    const int dv1 = mod11Dez(soma(d, {4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    const int dv2 = mod11Dez(soma(d, {5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}));
    return dv1 == dig(d, 11) && dv2 == dig(d, 12);
}

bool AL(const QString& d)
{
    if (d.size() != 9 || !d.startsWith(QLatin1String("24")))
        return false;
    if (!QStringView(u"03578").contains(d.at(2)))
        return false;
    int dv = (somaDecrescente(d, 8) * 10) % 11;
    if (dv == 10)
        dv = 0;
    return dv == dig(d, 8);
}

bool AP(const QString& d)
{
    if (d.size() != 9 || !d.startsWith(QLatin1String("03")))
        return false;
    const qint64 n = d.left(8).toLongLong();
    int p = 0, dd = 0;
    if (n <= 3017000) {
        p = 5;
        dd = 0;
    } else if (n <= 3019022) {
        p = 9;
        dd = 1;
    }
    int dv = 11 - (p + somaDecrescente(d, 8)) % 11;
    if (dv == 10)
        dv = 0;
    else if (dv == 11)
        dv = dd;
    return dv == dig(d, 8);
}

bool AM(const QString& d)
{
    if (d.size() != 9)
        return false;
    const int s = somaDecrescente(d, 8);
    const int dv = s < 11 ? 11 - s : mod11(s);
    return dv == dig(d, 8);
}

int mod10(int s)
{
    const int dv = 10 - s % 10;
    return dv == 10 ? 0 : dv;
}

// Eight digits (two digits over 6) or nine (two digits over 7); the first digit (the second
// for nine) chooses modulo 10 (0-5, 8) or modulo 11 (6, 7, 9). The second digit is computed
// first; the first is computed over the base and the second.
bool BA(const QString& d)
{
    const qsizetype n = d.size();
    if (n != 8 && n != 9)
        return false;
    const int base = int(n) - 2;
    const QChar seletor = n == 8 ? d.at(0) : d.at(1);
    const bool modulo10 = QStringView(u"0123458").contains(seletor);
    auto regra = [&](int s) { return modulo10 ? mod10(s) : mod11(s); };
    const int dv2 = regra(somaDecrescente(d, base));
    int s1 = 0;
    for (int i = 0; i < base; ++i)
        s1 += dig(d, i) * (base + 2 - i);
    s1 += dv2 * 2;
    const int dv1 = regra(s1);
    return dv1 == dig(d, base) && dv2 == dig(d, base + 1);
}

bool GO(const QString& d)
{
    if (d.size() != 9)
        return false;
    const int pre = d.left(2).toInt();
    if (pre != 10 && pre != 11 && pre != 15 && !(pre >= 20 && pre <= 29))
        return false;
    const QString base = d.left(8);
    if (base == QLatin1String("11094402"))
        return dig(d, 8) == 0 || dig(d, 8) == 1;
    const int r = somaDecrescente(d, 8) % 11;
    int dv = 11 - r;
    if (r == 0)
        dv = 0;
    else if (r == 1) {
        const qint64 n = base.toLongLong();
        dv = (n >= 10103105 && n <= 10119997) ? 1 : 0;
    }
    return dv == dig(d, 8);
}

bool MT(const QString& d)
{
    if (d.size() > 11)
        return false;
    const QString p = QString(11 - d.size(), QLatin1Char('0')) + d;
    return mod11(soma(p, {3, 2, 9, 8, 7, 6, 5, 4, 3, 2})) == dig(p, 10);
}

bool MS(const QString& d)
{
    if (d.size() != 9 || !comeca(d, {"28", "50"}))
        return false;
    const int r = somaDecrescente(d, 8) % 11;
    int dv = 0;
    if (r > 0) {
        dv = 11 - r;
        if (dv > 9)
            dv = 0;
    }
    return dv == dig(d, 8);
}

// Thirteen digits: the first digit over the municipality code with a 0 after it and the
// number (weights 1 and 2, adding the digits of each product, up to the next ten), the second
// over the eleven digits and the first (weights 3, 2, 11 to 2).
bool MG(const QString& d)
{
    if (d.size() != 13)
        return false;
    const QString comZero = d.left(3) + QLatin1Char('0') + d.mid(3, 8);
    int s = 0;
    for (int i = 0; i < 12; ++i) {
        const int p = dig(comZero, i) * (i % 2 == 0 ? 1 : 2);
        s += p / 10 + p % 10;
    }
    const int dv1 = (10 - s % 10) % 10;
    if (dv1 != dig(d, 11))
        return false;
    return mod11(soma(d, {3, 2, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2})) == dig(d, 12);
}

bool PR(const QString& d)
{
    if (d.size() != 10)
        return false;
    return mod11(soma(d, {3, 2, 7, 6, 5, 4, 3, 2})) == dig(d, 8) && mod11(soma(d, {4, 3, 2, 7, 6, 5, 4, 3, 2})) == dig(d, 9);
}

// Nine digits (two digits, weights 8 to 2 and 9 to 2) or the older fourteen (one digit,
// weights 5 to 1 and 9 to 2, 10 or 11 giving 0 or 1).
bool PE(const QString& d)
{
    if (d.size() == 9)
        return mod11(somaDecrescente(d, 7)) == dig(d, 7) && mod11(somaDecrescente(d, 8)) == dig(d, 8);
    if (d.size() == 14) {
        int dv = 11 - soma(d, {5, 4, 3, 2, 1, 9, 8, 7, 6, 5, 4, 3, 2}) % 11;
        if (dv > 9)
            dv -= 10;
        return dv == dig(d, 13);
    }
    return false;
}

bool RJ(const QString& d)
{
    return d.size() == 8 && mod11(soma(d, {2, 7, 6, 5, 4, 3, 2})) == dig(d, 7);
}

bool RN(const QString& d)
{
    if ((d.size() != 9 && d.size() != 10) || !d.startsWith(QLatin1String("20")))
        return false;
    const int n = int(d.size()) - 1;
    int dv = (somaDecrescente(d, n) * 10) % 11;
    if (dv == 10)
        dv = 0;
    return dv == dig(d, n);
}

bool RS(const QString& d)
{
    return d.size() == 10 && mod11Dez(soma(d, {2, 9, 8, 7, 6, 5, 4, 3, 2})) == dig(d, 9);
}

// Fourteen digits (weights 6 to 2 and 9 to 2), or the older nine (the five digits of the
// company after the municipality code, weights 6 to 2); 10 or 11 give 0 or 1.
bool RO(const QString& d)
{
    int dv = 0;
    if (d.size() == 14)
        dv = 11 - soma(d, {6, 5, 4, 3, 2, 9, 8, 7, 6, 5, 4, 3, 2}) % 11;
    else if (d.size() == 9)
        dv = 11 - soma(d.mid(3), {6, 5, 4, 3, 2}) % 11;
    else
        return false;
    if (dv >= 10)
        dv -= 10;
    return dv == dig(d, int(d.size()) - 1);
}

bool RR(const QString& d)
{
    if (d.size() != 9 || !d.startsWith(QLatin1String("24")))
        return false;
    return soma(d, {1, 2, 3, 4, 5, 6, 7, 8}) % 9 == dig(d, 8);
}

// Twelve digits (the ninth and the twelfth are check digits), or a rural producer's "P"
// with twelve digits (the ninth checks the first eight).
bool SP(const QString& d, bool produtor)
{
    if (d.size() != 12)
        return false;
    const int dv1 = soma(d, {1, 3, 4, 5, 6, 7, 8, 10}) % 11 % 10;
    if (dv1 != dig(d, 8))
        return false;
    if (produtor)
        return true;
    return soma(d, {3, 2, 10, 9, 8, 7, 6, 5, 4, 3, 2}) % 11 % 10 == dig(d, 11);
}

// Nine digits, or the older eleven whose third and fourth digits (01, 02, 03 or 99) are
// left out of the computation.
bool TO(const QString& d)
{
    QString base = d;
    if (d.size() == 11) {
        const QString tipo = d.mid(2, 2);
        if (tipo != QLatin1String("01") && tipo != QLatin1String("02") && tipo != QLatin1String("03") && tipo != QLatin1String("99"))
            return false;
        base = d.left(2) + d.mid(4);
    }
    return noveDigitos(base, mod11);
}

}  // namespace InscricaoEstadual_cpp

bool IEConfere(QStringView texto, QStringView uf)
{
    using namespace InscricaoEstadual_cpp;
    const QString ie = texto.trimmed().toString();
    if (ie.compare(QLatin1String("ISENTO"), Qt::CaseInsensitive) == 0)
        return true;
    bool produtor = false;
    QString d;
    for (QChar c : ie) {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9')
            d += c;
        else if (u == u'.' || u == u'-' || u == u'/' || u == u' ')
            continue;
        else if ((u == u'P' || u == u'p') && d.isEmpty() && !produtor)
            produtor = true;
        else
            return false;
    }
    if (d.isEmpty())
        return false;
    const QString estado = uf.trimmed().toString().toUpper();
    if (produtor)
        return estado == QLatin1String("SP") && SP(d, true);

    if (estado == QLatin1String("AC")) return trezeDuplo(d, "01");
    if (estado == QLatin1String("AL")) return AL(d);
    if (estado == QLatin1String("AP")) return AP(d);
    if (estado == QLatin1String("AM")) return AM(d);
    if (estado == QLatin1String("BA")) return BA(d);
    if (estado == QLatin1String("CE")) return noveDigitos(d, mod11Dez);
    if (estado == QLatin1String("DF")) return trezeDuplo(d, "07");
    if (estado == QLatin1String("ES")) return noveDigitos(d, mod11);
    if (estado == QLatin1String("GO")) return GO(d);
    if (estado == QLatin1String("MA")) return noveDigitos(d, mod11, {"12"});
    if (estado == QLatin1String("MT")) return MT(d);
    if (estado == QLatin1String("MS")) return MS(d);
    if (estado == QLatin1String("MG")) return MG(d);
    if (estado == QLatin1String("PA")) return noveDigitos(d, mod11, {"15"});
    if (estado == QLatin1String("PB")) return noveDigitos(d, mod11Dez);
    if (estado == QLatin1String("PR")) return PR(d);
    if (estado == QLatin1String("PE")) return PE(d);
    if (estado == QLatin1String("PI")) return noveDigitos(d, mod11Dez);
    if (estado == QLatin1String("RJ")) return RJ(d);
    if (estado == QLatin1String("RN")) return RN(d);
    if (estado == QLatin1String("RS")) return RS(d);
    if (estado == QLatin1String("RO")) return RO(d);
    if (estado == QLatin1String("RR")) return RR(d);
    if (estado == QLatin1String("SC")) return noveDigitos(d, mod11);
    if (estado == QLatin1String("SP")) return SP(d, false);
    if (estado == QLatin1String("SE")) return noveDigitos(d, mod11Dez);
    if (estado == QLatin1String("TO")) return TO(d);
    return false;
}

namespace InscricaoEstadual_cpp {

// The three-digit GS1 prefixes of GTIN-13 allocated to member organisations, the Global
// Office, ISSN and ISBN. Left out: restricted circulation (020-029, 040-049, 200-299),
// coupons (050-059, 981-984, 990-999), refund receipts (980) and the unassigned numbers.
const std::pair<int, int> PrefixosAtribuidos[] = {
    {0, 19},    {30, 39},   {60, 139},  {300, 380}, {383, 383}, {385, 385}, {387, 387}, {389, 390},
    {400, 440}, {450, 471}, {474, 489}, {490, 509}, {520, 521}, {528, 531}, {535, 535}, {539, 549},
    {560, 560}, {569, 579}, {590, 590}, {594, 594}, {599, 601}, {603, 604}, {608, 609}, {611, 611},
    {613, 613}, {615, 631}, {640, 649}, {690, 709}, {729, 746}, {750, 750}, {754, 755}, {759, 771},
    {773, 773}, {775, 775}, {777, 780}, {784, 784}, {786, 786}, {789, 790}, {800, 850}, {858, 860},
    {865, 865}, {867, 880}, {883, 885}, {888, 888}, {890, 890}, {893, 893}, {896, 896}, {899, 919},
    {930, 952}, {955, 955}, {958, 958}, {960, 969}, {977, 979},
};

}  // namespace InscricaoEstadual_cpp

bool PrefixoGTINAtribuido(QStringView texto)
{
    const QString g = texto.trimmed().toString();
    for (QChar c : g)
        if (c.unicode() < u'0' || c.unicode() > u'9')
            return false;
    QString gtin13;
    switch (g.size()) {
    case 8:
        // EAN-8 numbers beginning with 0 or 2 are for restricted circulation.
        if (g.at(0) == QLatin1Char('0') || g.at(0) == QLatin1Char('2'))
            return false;
        gtin13 = g;
        break;
    case 12:
        gtin13 = QLatin1Char('0') + g;
        break;
    case 13:
        gtin13 = g;
        break;
    case 14:
        gtin13 = g.mid(1);
        break;
    default:
        return false;
    }
    const int prefixo = gtin13.left(3).toInt();
    for (const auto& [de, ate] : InscricaoEstadual_cpp::PrefixosAtribuidos)
        if (prefixo >= de && prefixo <= ate)
            return true;
    return false;
}
