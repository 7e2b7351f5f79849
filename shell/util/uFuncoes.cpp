// Text, number, document-check and financial routines.
#include "shell/util/uFuncoes.h"

#include "platform/Documentos.h"

#include <cmath>
#include <openssl/evp.h>

namespace {

// Trim as the text files expect it: every control character and blank at both ends.
QString aparar(const QString& s)
{
    int i = 0, j = int(s.size());
    while (i < j && s.at(i).unicode() <= 0x20) ++i;
    while (j > i && s.at(j - 1).unicode() <= 0x20) --j;
    return s.mid(i, j - i);
}

bool letraOuDigitoAscii(QChar c)
{
    const char16_t u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z');
}

// Characters a fixed-width field keeps as they are.
bool permitidoNoCampo(QChar c)
{
    static const QString simbolos = QStringLiteral(" `~'\"!@#$%^&*()_-+=|/\\{}[]:;,.<>");
    return letraOuDigitoAscii(c) || simbolos.contains(c);
}

// The fields fold the accented capitals to A, C, E, I, N, O and U only (the shared fold also
// knows "Å" and "Ý", which the fields blank); everything else becomes a blank.
QChar dobrarAcento(QChar c)
{
    const QChar p = LetraSemAcento(c);
    if (p.isNull() || c == u'Å' || c == u'Ý' || !QStringLiteral("ACEINOU").contains(p))
        return QLatin1Char(' ');
    return p;
}

// Character by character, so that the length never changes.
QString maiusculas(const QString& s)
{
    QString r = s;
    for (QChar& c : r)
        c = c.toUpper();
    return r;
}

// Digits before the check digits of a masked document number; the mask characters
// "/", "-" and "." are skipped, anything else that is not a digit is refused.
QList<int> digitosDoDocumento(const QString& numero, const char* tipo)
{
    QList<int> digitos;
    for (int i = 0; i < numero.size() - 2; ++i) {
        const QChar c = numero.at(i);
        if (c == QLatin1Char('/') || c == QLatin1Char('-') || c == QLatin1Char('.'))
            continue;
        if (c.unicode() < '0' || c.unicode() > '9')
            throw EConvertError(QStringLiteral("%1 inválido: \"%2\" não é um número.")
                                    .arg(QLatin1String(tipo), numero));
        digitos << (c.unicode() - '0');
    }
    return digitos;
}

// The digits before the check digits followed by the text's last two characters: the form
// the shared check reads.
bool conferirDocumento(const QString& numero, const char* tipo, int digitosAntes, bool (*confere)(QStringView))
{
    if (numero.size() < 2)
        return false;
    const QList<int> d = digitosDoDocumento(numero, tipo);
    if (d.size() != digitosAntes)
        return false;
    QString completo;
    for (int v : d)
        completo += QChar(u'0' + v);
    return confere(completo + numero.right(2));
}

}  // namespace

double TruncarValor(int casas, double valor)
{
    if (!std::isfinite(valor) || casas < 0)
        return valor;
    const FormatSettings& fs = CurrentFormatSettings();
    const QString texto = FloatToStr(valor, fs);
    const qsizetype separador = texto.indexOf(fs.DecimalSeparator);
    if (separador < 0)
        return valor;  // no decimal part in its text ("12", "1E-5")
    // In scientific notation cutting the text would cut the mantissa: cut the value.
    if (texto.contains(QLatin1Char('E')))
        return RoundDouble(valor, casas, Rounding::Truncate);
    return StrToFloat(texto.left(separador + 1 + casas), fs);
}

double ArredondarTruncarValor(const QString& modo, int casas, double valor)
{
    if (modo == QStringLiteral("A"))
        return RoundDouble(valor, std::max(casas, 0), Rounding::HalfAwayFromZero);
    return TruncarValor(casas, valor);
}

QString CompletarTexto(const QString& texto, int tamanho)
{
    if (tamanho <= 0)
        return QString();
    return texto.leftJustified(tamanho, QLatin1Char(' '), true);
}

QString FormatarCampo(const QString& texto, int tamanho, bool alinhadoEsquerda, QChar preenchimento)
{
    if (tamanho <= 0)
        return QString();
    const QChar fill = letraOuDigitoAscii(preenchimento) ? preenchimento : QLatin1Char(' ');
    QString s = aparar(maiusculas(texto));
    for (QChar& c : s)
        if (!permitidoNoCampo(c))
            c = dobrarAcento(c);
    if (alinhadoEsquerda)
        s = s.left(tamanho).leftJustified(tamanho, fill);
    else
        s = s.right(tamanho).rightJustified(tamanho, fill);
    return maiusculas(s);
}

bool ValidarEmail(const QString& email)
{
    const QString s = aparar(email).toUpper();
    const int arroba = int(s.indexOf(QLatin1Char('@')));
    if (arroba <= 0)
        return false;
    const QString dominio = s.mid(arroba + 1);
    if (dominio.isEmpty())
        return false;
    const int ponto = int(dominio.indexOf(QLatin1Char('.')));  // 0-based
    return ponto >= 2;
}

QString CalcularMD5(const QString& texto)
{
    const QByteArray bytes = texto.toUtf8();
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (EVP_Digest(bytes.constData(), size_t(bytes.size()), md, &len, EVP_md5(), nullptr) != 1)
        throw std::runtime_error("MD5 indisponível");
    return QString::fromLatin1(QByteArray(reinterpret_cast<const char*>(md), int(len)).toHex());
}

bool ValidarCPF(const QString& cpf)
{
    return conferirDocumento(cpf, "CPF", 9, CPFConfere);
}

bool ValidarCNPJ(const QString& cnpj)
{
    return conferirDocumento(cnpj, "CNPJ", 12, CNPJConfere);
}

bool ValidarUF(const QString& uf)
{
    if (uf.isEmpty())
        return true;
    // Only a two-letter code can name a state; the list holds them in pairs.
    if (uf.size() != 2)
        return false;
    static const QString ufs =
        QStringLiteral("SPMGRJRSSCPRESDFMTMSGOTOBASEALPBPEMARNCEPIPAAMAPFNACRRROEX");
    const qsizetype pos = ufs.indexOf(uf.toUpper());
    return pos >= 0 && pos % 2 == 0;  // odd position counting the first character as 1
}

double CalcularCoeficienteFinanciamento(int parcelas, double taxaPercentual)
{
    if (parcelas <= 0)
        return 0;
    if (taxaPercentual == 0)
        return 1.0 / parcelas;
    const double i = taxaPercentual / 100.0;
    return i / (1.0 - std::pow(1.0 + i, -parcelas));
}

double CalcularJurosProRata(int dias, double valor, double taxaMensalPercentual)
{
    return dias * (taxaMensalPercentual / 30.0) * valor / 100.0;
}

double ValorPresenteParcelas(int parcelas, int ultimas, double taxa, double valorParcela)
{
    double soma = 0;
    double fator = 1;
    for (int j = 1; j <= parcelas; ++j) {
        fator = j == 1 ? 1.0 + taxa : RoundDouble(fator * (1.0 + taxa), 7, Rounding::HalfAwayFromZero);
        const double termo = RoundDouble(valorParcela / fator, 7, Rounding::HalfAwayFromZero);
        if (ultimas == -1 || j > parcelas - ultimas)
            soma += termo;
    }
    return RoundDouble(soma, 2, Rounding::HalfAwayFromZero);
}
