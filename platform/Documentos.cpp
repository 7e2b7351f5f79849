// Check digits of Brazilian document numbers and of GTIN codes; the accent fold.
#include "platform/Documentos.h"

namespace Documentos_cpp {

bool soDigitosAscii(QStringView s)
{
    // An empty text passes this loop, so the length tests of the callers are what refuse it.
    for (QChar c : s)
        if (c.unicode() < u'0' || c.unicode() > u'9')
            return false;
    return true;
}

int valorDigito(QChar c)
{
    return (c.unicode() >= u'0' && c.unicode() <= u'9') ? int(c.unicode() - u'0') : 0;
}

// Two modulo-11 check digits over the first n - 2 characters: the second digit is computed
// over the first digit too.
bool doisDigitosConferem(QStringView d, int pesoFinal)
{
    // Needs at least two characters. CPFConfere and CNPJConfere test length and digits first,
    // because valorDigito would otherwise let a letter count as 0.
    const qsizetype n = d.size();
    const int dv1 = DigitoModulo11(d.left(n - 2), 2, pesoFinal);
    const int dv2 = DigitoModulo11(d.left(n - 1), 2, pesoFinal);
    return dv1 == valorDigito(d.at(n - 2)) && dv2 == valorDigito(d.at(n - 1));
}

// The digits of a masked number; false when a character is neither a digit nor a mask
// character.
bool digitosDaMascara(QStringView texto, QString& digitos)
{
    // The result is cleared first and filled as the loop goes, so after a false return it holds
    // only the digits met before the bad character.
    digitos.clear();
    for (QChar c : texto) {
        const char16_t u = c.unicode();
        if (u >= u'0' && u <= u'9')
            digitos += c;
        else if (u != u' ' && u != u'.' && u != u'-' && u != u'/')
            return false;
    }
    return true;
}

QString erroDocumento(QStringView texto, const char* nome, int tamanho, bool (*confere)(QStringView))
{
    const QString documento = QString::fromLatin1(nome);
    QString d;
    if (!digitosDaMascara(texto, d))
        return QStringLiteral("%1 com caracteres inválidos").arg(documento);
    // Tested after the mask is stripped, so a text of blanks and dots alone is reported as not
    // given rather than as too short.
    if (d.isEmpty())
        return QStringLiteral("%1 não informado").arg(documento);
    if (d.size() != tamanho)
        return QStringLiteral("%1 deve ter %2 dígitos").arg(documento).arg(tamanho);
    // Must come before the check digits: eleven zeros give a sum of 0 and check digits 0 and 0, so
    // `confere` would accept them.
    if (DigitosIguais(d))
        return QStringLiteral("%1 inválido: todos os dígitos são iguais").arg(documento);
    if (!confere(d))
        return QStringLiteral("Dígito verificador do %1 inválido").arg(documento);
    return QString();
}

}  // namespace Documentos_cpp

int DigitoModulo11(QStringView digitos, int pesoInicial, int pesoFinal)
{
    // Example: "12" gives 2*2 + 1*3 = 7, so r is 7 and the digit is 4.
    int soma = 0;
    int peso = pesoInicial;
    for (qsizetype i = digitos.size() - 1; i >= 0; --i) {
        soma += Documentos_cpp::valorDigito(digitos.at(i)) * peso;
        peso = peso >= pesoFinal ? pesoInicial : peso + 1;
    }
    const int r = soma % 11;
    return r < 2 ? 0 : 11 - r;
}

bool CPFConfere(QStringView digitos)
{
    // With 11 as the last weight the cycle never restarts: the nine digits take 2 to 10, and the
    // ten digits of the second pass take 2 to 11.
    return digitos.size() == 11 && Documentos_cpp::soDigitosAscii(digitos)
        && Documentos_cpp::doisDigitosConferem(digitos, 11);
}

bool CNPJConfere(QStringView digitos)
{
    // Here the weights do restart: over twelve digits they run 2 to 9 and then 2 to 5.
    return digitos.size() == 14 && Documentos_cpp::soDigitosAscii(digitos)
        && Documentos_cpp::doisDigitosConferem(digitos, 9);
}

bool DigitosIguais(QStringView texto)
{
    if (texto.isEmpty())
        return false;
    for (QChar c : texto)
        if (c != texto.at(0))
            return false;
    return true;
}

QString ErroCPF(QStringView texto)
{
    return Documentos_cpp::erroDocumento(texto, "CPF", 11, CPFConfere);
}

QString ErroCNPJ(QStringView texto)
{
    return Documentos_cpp::erroDocumento(texto, "CNPJ", 14, CNPJConfere);
}

QString ErroGTIN(QStringView texto)
{
    if (texto.isEmpty())
        return QStringLiteral("GTIN não informado");
    if (!Documentos_cpp::soDigitosAscii(texto))
        return QStringLiteral("GTIN deve conter apenas dígitos");
    const qsizetype n = texto.size();
    if (n != 8 && n != 12 && n != 13 && n != 14)
        return QStringLiteral("GTIN deve ter 8, 12, 13 ou 14 dígitos");
    int soma = 0;
    // k counts from the digit beside the check digit, so weight 3 falls there whatever the length.
    // For "12345670" the sum is 21+6+15+4+9+2+3 = 60.
    for (qsizetype i = n - 2, k = 0; i >= 0; --i, ++k)
        soma += Documentos_cpp::valorDigito(texto.at(i)) * (k % 2 == 0 ? 3 : 1);
    // The outer modulo turns 10 into 0 when the sum is already a multiple of 10, as with 60.
    const int dv = (10 - soma % 10) % 10;
    if (dv != Documentos_cpp::valorDigito(texto.at(n - 1)))
        return QStringLiteral("Dígito verificador do GTIN inválido");
    return QString();
}

QChar LetraSemAcento(QChar c)
{
    // The two strings are paired by index, so a letter added to one needs its plain letter at the
    // same place in the other.
    static const QString de = QStringLiteral("ÀÁÂÃÄÅàáâãäåÈÉÊËèéêëÌÍÎÏìíîïÒÓÔÕÖòóôõöÙÚÛÜùúûüÇçÑñÝýÿ");
    static const QString para = QStringLiteral("AAAAAAaaaaaaEEEEeeeeIIIIiiiiOOOOOoooooUUUUuuuuCcNnYyy");
    const qsizetype i = de.indexOf(c);
    return i >= 0 ? para.at(i) : QChar();
}

QString RemoverAcentos(QStringView texto)
{
    QString out;
    // Each UTF-16 unit yields exactly one character, so the length is kept: "ação" becomes "acao",
    // while a surrogate pair becomes two blanks.
    out.reserve(texto.size());
    for (QChar c : texto) {
        const char16_t u = c.unicode();
        if (u == 8 || u == 9 || u == 10 || u == 13 || (u >= 32 && u <= 126)) {
            out += c;
            continue;
        }
        const QChar p = LetraSemAcento(c);
        out += p.isNull() ? QLatin1Char(' ') : p;
    }
    return out;
}
