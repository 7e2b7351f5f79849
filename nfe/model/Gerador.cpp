// The XML text builder: fields, groups, alerts, the CNPJ/CPF writers and the TXT side.
#include "nfe/model/Gerador.h"

#include <QFile>
#include <QLocale>
#include <QRegularExpression>
#include <QVarLengthArray>
#include <cmath>

#include "nfe/model/Auxiliar.h"
#include "platform/Cp1252.h"
#include "platform/Documentos.h"
#include "platform/PrivateFile.h"

namespace Gerador_detail {

// The alert texts handed to wAlerta. wCampo also compares its alert with NenhumValor to decide
// whether to append the value, so that text must differ from the others.
const QString NenhumValor = QStringLiteral("Nenhum valor informado");
const QString TamanhoMenor = QStringLiteral("Tamanho menor que o mínimo permitido");
const QString TamanhoMaior = QStringLiteral("Tamanho maior que o máximo permitido");
const QString ConteudoInvalido = QStringLiteral("Conteúdo inválido");

// A decimal text ("-12.345") rounded to `casas` places, halves away from zero, written with
// exactly `casas` places.
QString arredondaTextoDecimal(const QString& texto, int casas)
{
    // The digits are rounded as text, so no binary fraction comes in. "-12.345" at two places: the
    // sign is set aside, the third decimal "5" rounds up, "1234" becomes "1235" and the result is
    // "-12.35".
    QString s = texto;
    bool negativo = false;
    if (s.startsWith(u'-')) {
        negativo = true;
        s.remove(0, 1);
    } else if (s.startsWith(u'+')) {
        s.remove(0, 1);
    }
    const qsizetype ponto = s.indexOf(u'.');
    QString inteiro = ponto < 0 ? s : s.left(ponto);
    QString fracao = ponto < 0 ? QString() : s.mid(ponto + 1);
    if (inteiro.isEmpty())
        inteiro = QStringLiteral("0");
    bool sobe = false;
    if (fracao.size() > casas) {
        // The first dropped digit decides alone: with halves going away from zero, the digits
        // after it cannot change the result.
        sobe = fracao.at(casas).unicode() >= u'5';
        fracao.truncate(casas);
    }
    fracao = fracao.leftJustified(casas, u'0');
    QString digitos = inteiro + fracao;
    // The carry runs from the right across the joined digits, so it passes from the fraction into
    // the integer part. "9.995" at two places: "999" turns into "000", the loop ends with i at -1,
    // and the "1" put in front gives "10.00".
    if (sobe) {
        qsizetype i = digitos.size() - 1;
        for (; i >= 0; --i) {
            if (digitos.at(i) == u'9') {
                digitos[i] = u'0';
            } else {
                digitos[i] = QChar(digitos.at(i).unicode() + 1);
                break;
            }
        }
        if (i < 0)
            digitos.prepend(u'1');
    }
    // Split again counting from the right, because the carry may have added a digit on the left.
    inteiro = digitos.left(digitos.size() - casas);
    fracao = digitos.right(casas);
    while (inteiro.size() > 1 && inteiro.at(0) == u'0')
        inteiro.remove(0, 1);
    // A value that rounds to nothing loses its sign: "-0.004" at two places is "0.00", not
    // "-0.00".
    bool zero = true;
    for (QChar c : digitos)
        if (c != u'0')
            zero = false;
    QString r = inteiro;
    if (casas > 0)
        r += u'.' + fracao;
    return (negativo && !zero) ? u'-' + r : r;
}

// An exact decimal (four places) rounded to `casas` places (at most four), halves away from
// zero, written with exactly `casas` places: what arredondaTextoDecimal gives for its text,
// without the text.
QString arredondaDecimal(const Money& valor, int casas)
{
    // Indexed by places, so `casas` must lie between 0 and 4; wCampo tests the upper bound before
    // calling. The raw value counts ten-thousandths: 12.345 is 123450, the divisor for two places
    // is 100, (123450 + 50) / 100 gives 1235, and that is written as "12.35".
    static const qint64 potencias[] = {1, 10, 100, 1000, 10000};
    const qint64 raw = valor.raw();
    const qint64 divisor = potencias[4 - casas];
    // Negating the lowest qint64 would overflow. Adding one before the negation and one after it,
    // in unsigned arithmetic, gives the same magnitude without that.
    const quint64 absoluto = raw < 0 ? quint64(-(raw + 1)) + 1 : quint64(raw);
    const quint64 q = (absoluto + quint64(divisor / 2)) / quint64(divisor);
    const quint64 escala = quint64(potencias[casas]);
    // Filled from the end backwards, since the divisions yield the last digit first. The digits of
    // a quint64, a point and a sign take at most 22 characters.
    char buf[32];
    char* p = buf + sizeof buf;
    quint64 fracao = q % escala;
    for (int i = 0; i < casas; ++i) {
        *--p = char('0' + fracao % 10);
        fracao /= 10;
    }
    if (casas > 0)
        *--p = '.';
    quint64 inteiro = q / escala;
    // Runs at least once, so that 0.05 gets its "0" before the point.
    do {
        *--p = char('0' + inteiro % 10);
        inteiro /= 10;
    } while (inteiro > 0);
    // Tests the rounded value, not the raw one, so that a small negative rounding to zero carries
    // no sign, as in arredondaTextoDecimal.
    if (raw < 0 && q != 0)
        *--p = '-';
    return QString::fromLatin1(p, buf + sizeof buf - p);
}

// Left-padded with "0" up to `min` characters, after the sign.
QString preencheZeros(const QString& texto, int min)
{
    // `min` counts the sign as well: "-5" with a minimum of 4 becomes "-005".
    if (texto.size() >= min)
        return texto;
    if (texto.startsWith(u'-'))
        return u'-' + texto.mid(1).rightJustified(min - 1, u'0');
    return texto.rightJustified(min, u'0');
}

// The -1 means "not a decimal type". It must not reach the rounding functions, which take it as a
// number of places; wCampo asks only from its decimal cases.
int casasDoTipo(TfisTipoCampo tipo)
{
    switch (tipo) {
    case tcDe2: return 2;
    case tcDe3: return 3;
    case tcDe4: return 4;
    case tcDe6: return 6;
    case tcDe10: return 10;
    default: return -1;
    }
}

QString dois(int n)
{
    return QString::number(n).rightJustified(2, u'0');
}

// 5 March 2024 gives "2024-03-05" with "-" and the year first, "20240305" with an empty separator,
// and "05/03/2024" with "/" and the day first.
QString textoData(TDateTime v, const QString& separador, bool diaPrimeiro)
{
    int a, m, d;
    DecodeDate(v, a, m, d);
    const QString ano = QString::number(a).rightJustified(4, u'0');
    return diaPrimeiro ? dois(d) + separador + dois(m) + separador + ano : ano + separador + dois(m) + separador + dois(d);
}

// Milliseconds are cut off, not rounded, so the text never runs into the next second.
QString textoHora(TDateTime v, const QString& separador)
{
    int h, n, s, ms;
    DecodeTime(v, h, n, s, ms);
    return dois(h) + separador + dois(n) + separador + dois(s);
}

// Looks at the same three parts that textoHora writes; half a second after midnight still counts
// as zero.
bool horaZero(TDateTime v)
{
    int h, n, s, ms;
    DecodeTime(v, h, n, s, ms);
    return h == 0 && n == 0 && s == 0;
}

// Control characters and lone surrogates have no readable form, so they are named by code alone, a
// tab as "(U+0009)"; other characters are shown in quotes before their code.
QString alertaCaractere(char32_t u)
{
    const QString codigo = QStringLiteral("U+") + QString::number(quint32(u), 16).toUpper().rightJustified(4, u'0');
    const bool controle = u < 0x20 || (u >= 0x7F && u < 0xA0) || (u >= 0xD800 && u <= 0xDFFF);
    if (controle)
        return QStringLiteral("Caractere não permitido: (%1)").arg(codigo);
    return QStringLiteral("Caractere não permitido: \"%1\" (%2)").arg(QString::fromUcs4(&u, 1), codigo);
}

}  // namespace Gerador_detail

// ==== TValorCampo

QString TValorCampo::ComoTexto() const
{
    // A date is kept in FReal and a logical value in FInteiro. An infinite or NaN real gives an
    // empty text, which the text types of wCampo then take as no value.
    switch (FTipo) {
    case Tipo::Texto: return FTexto;
    case Tipo::Inteiro: return QString::number(FInteiro);
    case Tipo::Real: return std::isfinite(FReal) ? QString::number(FReal, 'f', QLocale::FloatingPointShortest) : QString();
    case Tipo::Decimal: return FDecimal.toPlainString();
    case Tipo::DataHora: return FormatarDataHoraXML(TDateTime(FReal));
    case Tipo::Logico: return FInteiro ? QStringLiteral("true") : QStringLiteral("false");
    }
    return QString();
}

// Succeeds only for a whole number: 3.0 gives 3, while 3.5 returns false instead of being rounded.
// Callers must look at the result before using `v`.
bool TValorCampo::ComoInteiro(qint64& v) const
{
    bool ok = false;
    switch (FTipo) {
    case Tipo::Inteiro:
    case Tipo::Logico:
        v = FInteiro;
        return true;
    case Tipo::Real:
    case Tipo::DataHora:
        // The limit stays just under the largest qint64, about 9.22e18, because converting a
        // double outside the range is undefined behaviour.
        if (std::isfinite(FReal) && std::trunc(FReal) == FReal && std::fabs(FReal) < 9.2e18) {
            v = qint64(FReal);
            return true;
        }
        return false;
    case Tipo::Decimal:
        if (FDecimal.raw() % Money::Scale == 0) {
            v = FDecimal.units();
            return true;
        }
        return false;
    case Tipo::Texto:
        v = FTexto.trimmed().toLongLong(&ok);
        return ok;
    }
    return false;
}

bool TValorCampo::ComoTextoDecimal(QString& v) const
{
    switch (FTipo) {
    case Tipo::Inteiro:
    case Tipo::Logico:
        v = QString::number(FInteiro);
        return true;
    case Tipo::Real:
    case Tipo::DataHora:
        if (!std::isfinite(FReal))
            return false;
        // The shortest text that reads back as the same double: 2.675 stays "2.675".
        v = QString::number(FReal, 'f', QLocale::FloatingPointShortest);
        return true;
    case Tipo::Decimal:
        v = FDecimal.toSqlText(4);
        return true;
    case Tipo::Texto: {
        const QString t = FTexto.trimmed();
        bool ok = false;
        const double d = t.toDouble(&ok);
        if (!ok || !std::isfinite(d))
            return false;
        static const QRegularExpression decimalSimples(QStringLiteral("^[+-]?[0-9]*\\.?[0-9]*$"));
        v = decimalSimples.match(t).hasMatch() ? t : QString::number(d, 'f', QLocale::FloatingPointShortest);
        return true;
    }
    }
    return false;
}

// Numbers are read as the serial value of a TDateTime. A text is not parsed as a date: like a
// logical value, it gives the default TDateTime.
TDateTime TValorCampo::ComoDataHora() const
{
    switch (FTipo) {
    case Tipo::DataHora:
    case Tipo::Real: return TDateTime(std::isfinite(FReal) ? FReal : 0.0);
    case Tipo::Inteiro: return TDateTime(double(FInteiro));
    case Tipo::Decimal: return TDateTime(FDecimal.toDouble());
    default: return TDateTime();
    }
}

// Text is stricter than numbers: only "true", in either case, and "1" count as true, so the text
// "2" is false while the integer 2 is true.
bool TValorCampo::ComoLogico() const
{
    switch (FTipo) {
    case Tipo::Logico:
    case Tipo::Inteiro: return FInteiro != 0;
    case Tipo::Real: return FReal != 0;
    case Tipo::Decimal: return !FDecimal.isZero();
    case Tipo::DataHora: return FReal != 0;
    case Tipo::Texto: {
        const QString t = FTexto.trimmed().toLower();
        return t == QLatin1String("true") || t == QLatin1String("1");
    }
    }
    return false;
}

// ==== TGerador

QString TGerador::indentacao() const
{
    // The level can fall below zero when more groups are closed than opened; a negative width then
    // becomes no indentation.
    const int n = std::max(0, Opcoes.NivelIdentacao) * std::max(0, Opcoes.TamanhoIdentacao);
    return QString(n, u' ');
}

// A blank message adds nothing, which lets wCampo call this without testing whether it found a
// problem. The path comes from TagNivel as it stands now, so an alert must be raised while its
// group is still open.
void TGerador::wAlerta(const QString& ID, const QString& TAG, const QString& Descricao, const QString& Alerta)
{
    if (Alerta.trimmed().isEmpty())
        return;
    QString linha = Opcoes.FormatoAlerta;
    linha.replace(QLatin1String("%TAGNIVEL%"), TagNivel);
    linha.replace(QLatin1String("%TAG%"), TAG);
    linha.replace(QLatin1String("%ID%"), ID);
    linha.replace(QLatin1String("%MSG%"), Alerta);
    linha.replace(QLatin1String("%DESCRICAO%"), Descricao.trimmed());
    ListaDeAlertas.append(linha);
}

// Goes into the XML as given: no filter, no alert, no TXT field, and SomenteValidar is not
// consulted.
void TGerador::wTexto(const QString& Texto)
{
    ArquivoFormatoXML += Texto;
}

// Renders the value, checks it, filters it and writes it to both the TXT and the XML. With
// `ocorrencias` 1 an empty value is written as an empty tag; with 0 it is left out of the XML.
// `min` and `max` count characters of the rendered text. Alerts are collected and do not stop the
// field from being written.
void TGerador::wCampo(TfisTipoCampo Tipo, const QString& ID_, const QString& TAG_, int min, int max, int ocorrencias,
                      const TValorCampo& valor, const QString& Descricao, bool ParseTextoXML, const QString& Atributo_)
{
    const QString ID = ID_.trimmed();
    const QString TAG = TAG_.trimmed();
    const QString Atributo = Atributo_.trimmed();

    // 1. The value rendered by type, and whether it counts as empty.
    QString conteudo;
    bool vazio = false;
    switch (Tipo) {
    case tcStr:
        conteudo = valor.ComoTexto().trimmed();
        vazio = conteudo.isEmpty();
        break;
    case tcStrOrig:
        conteudo = valor.ComoTexto();
        vazio = conteudo.isEmpty();
        break;
    case tcNumStr:
        conteudo = valor.ComoTexto().trimmed();
        vazio = conteudo.isEmpty();
        // Only a filled value is padded; otherwise an empty one would turn into a row of zeros and
        // look like content.
        if (!vazio)
            conteudo = Gerador_detail::preencheZeros(conteudo, min);
        break;
    case tcEsp:
        conteudo = valor.ComoTexto().trimmed();
        vazio = valor.tipo() == TValorCampo::Tipo::Texto && valor.ComoTexto().isEmpty();
        if (!ContemSoDigitos(conteudo))
            wAlerta(ID, TAG, Descricao, Gerador_detail::ConteudoInvalido);
        break;
    case tcInt: {
        qint64 n = 0;
        if (!valor.ComoInteiro(n))
            n = 0;
        conteudo = Gerador_detail::preencheZeros(QString::number(n), min);
        // Zero is empty only for an optional field. A mandatory zero is real content, written as
        // "00" when `min` is 2.
        vazio = n == 0 && ocorrencias == 0;
        break;
    }
    case tcDe2:
    case tcDe3:
    case tcDe4:
    case tcDe6:
    case tcDe10: {
        const int casas = Gerador_detail::casasDoTipo(Tipo);
        QString decimal;
        QString arredondado;
        bool eZero = true;
        const Money* exato = valor.ComoDecimal();
        // Types with six or ten places exceed the table of arredondaDecimal, and suppressing
        // decimals needs the text in `decimal` further down, so both take the other branch.
        if (exato && casas <= 4 && !Opcoes.SuprimirDecimais) {
            // The common case, straight from the exact decimal.
            arredondado = Gerador_detail::arredondaDecimal(*exato, casas);
            // Judged before rounding, here and in the text branch: an optional 0.001 at two places
            // is still written, as "0.00".
            eZero = exato->isZero();
        } else {
            if (!valor.ComoTextoDecimal(decimal))
                decimal = QStringLiteral("0");
            arredondado = Gerador_detail::arredondaTextoDecimal(decimal, casas);
            for (QChar c : decimal)
                if (c.isDigit() && c != u'0')
                    eZero = false;
        }
        vazio = eZero && ocorrencias == 0;
        // The fraction goes only when nothing is lost by it. "5.00" is cut to "5", which expands
        // to "5.00" again, so "5" is used; "5.50" would give "6" and then "6.00", so it stays as
        // it is.
        if (Opcoes.SuprimirDecimais) {
            const QString semFracao = Gerador_detail::arredondaTextoDecimal(decimal, 0);
            if (Gerador_detail::arredondaTextoDecimal(semFracao, casas) == arredondado)
                arredondado = semFracao;
        } else {
            // The caller's limits count digits only; the decimal point takes one more character.
            ++min;
            ++max;
        }
        // Comes after the comparisons above, which rely on the point as separator.
        if (Opcoes.DecimalChar != u'.')
            arredondado.replace(u'.', Opcoes.DecimalChar);
        conteudo = Gerador_detail::preencheZeros(arredondado, min);
        break;
    }
    case tcDat:
    case tcDatCFe:
    case tcDatVcto: {
        const TDateTime d = valor.ComoDataHora();
        conteudo = Tipo == tcDat ? Gerador_detail::textoData(d, QStringLiteral("-"), false)
                 : Tipo == tcDatCFe ? Gerador_detail::textoData(d, QString(), false)
                                    : Gerador_detail::textoData(d, QStringLiteral("/"), true);
        // The day alone decides: a time of day without a date counts as empty. The text rendered
        // for day zero is then not written.
        vazio = d.Date().value() == 0;
        break;
    }
    case tcDatHor: {
        const TDateTime d = valor.ComoDataHora();
        conteudo = Gerador_detail::textoData(d, QStringLiteral("-"), false) + u'T' + Gerador_detail::textoHora(d, QStringLiteral(":"));
        vazio = d.Date().value() == 0;
        break;
    }
    case tcHor:
    case tcHorCFe: {
        const TDateTime d = valor.ComoDataHora();
        conteudo = Gerador_detail::textoHora(d, Tipo == tcHor ? QStringLiteral(":") : QString());
        vazio = Gerador_detail::horaZero(d);
        break;
    }
    case tcDatHorCFe:
        conteudo.clear();
        vazio = false;
        break;
    // False is a value too, so this type is never empty and an optional false is still written.
    case tcBoolStr:
        conteudo = valor.ComoLogico() ? QStringLiteral("true") : QStringLiteral("false");
        vazio = false;
        break;
    }

    // 2. Occurrence and size.
    QString alerta;
    const int tamanho = int(conteudo.size());
    // A `min` of 0 lets a mandatory field be empty without an alert, which wCampoCNPJCPF relies
    // on. A text of fewer than two characters is not reported as too short.
    if (ocorrencias == 1 && vazio && min >= 1)
        alerta = Gerador_detail::NenhumValor;
    else if (tamanho < min && tamanho >= 2)
        alerta = Gerador_detail::TamanhoMenor;
    if (tamanho > max)
        alerta = Gerador_detail::TamanhoMaior;
    if (!alerta.isEmpty() && alerta != Gerador_detail::NenhumValor && !vazio)
        alerta += QStringLiteral(" [") + valor.ComoTexto() + u']';
    wAlerta(ID, TAG, Descricao, alerta);

    // 3. The content filter; every character it leaves out is named in an alert.
    QString filtrado = conteudo;
    // The size was measured before this point, so whatever the filter adds or removes does not
    // affect the size alerts.
    if (ParseTextoXML && !vazio) {
        QList<char32_t> naoPermitidos;
        filtrado = FiltrarTextoXML(Opcoes.RetirarEspacos, conteudo, Opcoes.RetirarAcentos, true, QStringLiteral(";"),
                                   &naoPermitidos);
        for (char32_t u : naoPermitidos)
            wAlerta(ID, TAG, Descricao, Gerador_detail::alertaCaractere(u));
    }

    // When only validating, the alerts are the whole result: neither the TXT nor the XML is
    // touched.
    if (Opcoes.SomenteValidar)
        return;
    // The TXT takes the content as it was before the XML filter; gtCampo does the escaping its own
    // format needs.
    gtCampo(TAG, vazio ? QString() : conteudo);
    const QString atributo = Atributo.isEmpty() ? QString() : u' ' + Atributo;
    QString elemento;
    if (ocorrencias == 1 && vazio) {
        const QString a = Opcoes.IdentarXML ? QString() : atributo;
        elemento = Opcoes.TagVaziaNoFormatoResumido ? u'<' + TAG + a + QStringLiteral("/>")
                                                    : u'<' + TAG + a + QStringLiteral("></") + TAG + u'>';
    } else if (ocorrencias == 1 || !vazio) {
        if (!Opcoes.IdentarXML) {
            // Straight into the text: no element built apart.
            QString& x = ArquivoFormatoXML;
            x += u'<';
            x += TAG;
            x += atributo;
            x += u'>';
            x += filtrado;
            x += QLatin1String("</");
            x += TAG;
            x += u'>';
            return;
        }
        elemento = u'<' + TAG + atributo + u'>' + filtrado + QStringLiteral("</") + TAG + u'>';
    } else {
        return;
    }
    if (Opcoes.IdentarXML)
        elemento = indentacao() + elemento + QStringLiteral("\r\n");
    ArquivoFormatoXML += elemento;
}

// TAG comes without angle brackets: a leading "/" closes a group, and attributes may follow the
// name. The ID selects the TXT record that the following wCampo calls fill, so a group must be
// opened before its fields.
void TGerador::wGrupo(const QString& TAG, const QString& ID, bool Identar)
{
    // 1. The TXT record, and the group's attribute as a TXT field.
    gtNivel(ID);
    // An attribute: "=" with a double quote right after it or after one blank.
    const qsizetype sinal = TAG.indexOf(u'=');
    bool temAtributo = false;
    for (qsizetype p = sinal; p >= 0 && !temAtributo; p = TAG.indexOf(u'=', p + 1)) {
        const qsizetype q = p + 1 < TAG.size() && TAG.at(p + 1) == u' ' ? p + 2 : p + 1;
        temAtributo = q < TAG.size() && TAG.at(q) == u'"';
    }
    if (temAtributo) {
        // For infNFe Id="NFe1" the name is taken between the first blank and the first "=", giving
        // "Id", and the value between the first two quotes, giving "NFe1". Only the first
        // attribute reaches the TXT.
        const qsizetype branco = TAG.indexOf(u' ');
        const qsizetype igual = TAG.indexOf(u'=');
        const qsizetype aspas1 = TAG.indexOf(u'"');
        const qsizetype aspas2 = TAG.indexOf(u'"', aspas1 + 1);
        const QString nome = branco >= 0 && igual > branco ? TAG.mid(branco + 1, igual - branco - 1) : QString();
        const QString valor = aspas2 > aspas1 ? TAG.mid(aspas1 + 1, aspas2 - aspas1 - 1) : QString();
        gtCampo(nome, valor);
    }

    // 2. The path of open groups.
    const bool fecha = TAG.startsWith(u'/');
    if (!IniciaComItemLista(TAG, IgnorarTagNivel)) {
        if (!fecha) {
            TagNivel += u'<';
            TagNivel += TAG;
            TagNivel += u'>';
        }
        const QStringView nome = QStringView(TAG).mid(1);
        // Such a group may have been opened with an attribute, as in <det nItem="1">, which a mark
        // without the attribute does not equal. Cutting the path at "<det" also drops what was
        // opened inside it.
        if (fecha && nome.startsWith(QLatin1String("det"))) {
            const qsizetype p = TagNivel.indexOf(QLatin1String("<det"));
            if (p >= 0)
                TagNivel.truncate(p);
        }
        // The first "<" + the tag without its first character + ">" leaves the path.
        QVarLengthArray<char16_t, 64> marca;
        marca.append(u'<');
        marca.append(nome.utf16(), nome.size());
        marca.append(u'>');
        const qsizetype p = AchaTag(TagNivel, QStringView(marca.data(), marca.size()));
        if (p >= 0)
            TagNivel.remove(p, marca.size());
    }

    // 3-5. The indentation and the tag.
    if (Identar && fecha)
        --Opcoes.NivelIdentacao;
    // An opening tag from this list is written one level further left, and the raise below brings
    // the level back to where it was, so its content is not indented further.
    if (Identar && IniciaComItemLista(TAG, IgnorarTagIdentacao))
        --Opcoes.NivelIdentacao;
    if (!Opcoes.SomenteValidar) {
        if (Opcoes.IdentarXML) {
            ArquivoFormatoXML += indentacao() + u'<' + TAG + QStringLiteral(">\r\n");
        } else {
            ArquivoFormatoXML += u'<';
            ArquivoFormatoXML += TAG;
            ArquivoFormatoXML += u'>';
        }
    }
    if (Identar && !fecha)
        ++Opcoes.NivelIdentacao;
}

// The count of digits picks the tag: one to eleven give a CPF, none or more than eleven a CNPJ.
// The fields go out with a minimum of 0, so a wrong length is reported by the last check here and
// not by wCampo.
void TGerador::wCampoCNPJCPF(const QString& ID1, const QString& ID2, const QString& CNPJCPF, bool obrigatorio,
                             bool PreencheZeros)
{
    QString digitos = ApenasDigitos(CNPJCPF.trimmed());
    const int informados = int(digitos.size());
    int n = informados;
    const int ocorrencias = obrigatorio ? 1 : 0;
    if (n >= 1 && n <= 11) {
        if (PreencheZeros && n != 11) {
            // Nine digits get two zeros in front. Setting `n` to 11 keeps the length check at the
            // end from reporting the padded number.
            digitos = digitos.rightJustified(11, u'0');
            n = 11;
        }
        wCampo(tcStr, ID2, QStringLiteral("CPF"), 0, 11, ocorrencias, digitos);
        if (!ValidarCPFDFe(digitos))
            wAlerta(ID2, QStringLiteral("CPF"), QStringLiteral("CPF"), Gerador_detail::ConteudoInvalido);
    } else {
        // A missing optional number stays empty and its field is left out, whereas a missing
        // mandatory one becomes fourteen zeros. The last argument of rightJustified also cuts a
        // longer text to fourteen characters.
        if (PreencheZeros && n != 14 && (obrigatorio || n > 0)) {
            digitos = digitos.rightJustified(14, u'0', true);
            n = 14;
        }
        wCampo(tcStr, ID1, QStringLiteral("CNPJ"), 0, 14, ocorrencias, digitos);
        // The zeros that stand for a number not informed are not checked.
        if (n > 0 && informados > 0 && !ValidarCNPJDFe(digitos))
            wAlerta(ID1, QStringLiteral("CNPJ"), QStringLiteral("CNPJ"), Gerador_detail::ConteudoInvalido);
    }
    if (n != 0 && n != 11 && n != 14)
        wAlerta(ID1 + u'-' + ID2, QStringLiteral("CNPJ-CPF"), QStringLiteral("CNPJ/CPF"), Gerador_detail::ConteudoInvalido);
}

// For a country other than 1058 (Brazil) the given number and `obrigatorio` are ignored: an empty
// tag is written, and the limits of 0 keep it free of alerts.
void TGerador::wCampoCNPJ(const QString& ID, const QString& CNPJ, int cPais, bool obrigatorio)
{
    if (cPais != 1058) {
        wCampo(tcStr, ID, QStringLiteral("CNPJ"), 0, 0, 1, QString());
        return;
    }
    const QString digitos = ApenasDigitos(CNPJ);
    wCampo(tcEsp, ID, QStringLiteral("CNPJ"), 14, 14, obrigatorio ? 1 : 0, digitos, QStringLiteral("CNPJ(MF)"));
    if (!ValidarCNPJDFe(digitos))
        wAlerta(ID, QStringLiteral("CNPJ"), QStringLiteral("CNPJ(MF)"), Gerador_detail::ConteudoInvalido);
}

// Follows the same rule as wCampoCNPJ, with eleven digits in place of fourteen.
void TGerador::wCampoCPF(const QString& ID, const QString& CPF, int cPais, bool obrigatorio)
{
    if (cPais != 1058) {
        wCampo(tcStr, ID, QStringLiteral("CPF"), 0, 0, 1, QString());
        return;
    }
    const QString digitos = ApenasDigitos(CPF);
    wCampo(tcEsp, ID, QStringLiteral("CPF"), 11, 11, obrigatorio ? 1 : 0, digitos, QStringLiteral("CPF"));
    if (!ValidarCPFDFe(digitos))
        wAlerta(ID, QStringLiteral("CPF"), QStringLiteral("CPF"), Gerador_detail::ConteudoInvalido);
}

void TGerador::wCampoNFSe(TfisTipoCampo Tipo, const QString& ID, const QString& TAG, int min, int max, int ocorrencias,
                          const TValorCampo& valor, const QString& Descricao, bool ParseTextoXML,
                          const QString& Atributo)
{
    // Trimmed before joining, because wCampo trims only the ends and a leading blank would be left
    // between prefix and tag.
    wCampo(Tipo, ID, Prefixo + TAG.trimmed(), min, max, ocorrencias, valor, Descricao, ParseTextoXML, Atributo);
}

void TGerador::wGrupoNFSe(const QString& TAG, const QString& ID, bool Identar)
{
    // The prefix goes after the slash, since wGrupo recognises a closing tag by its first
    // character: "/Rps" with the prefix "ns:" becomes "/ns:Rps".
    if (TAG.startsWith(u'/'))
        wGrupo(u'/' + Prefixo + TAG.mid(1), ID, Identar);
    else
        wGrupo(Prefixo + TAG, ID, Identar);
}

// ==== TXT side

void TGerador::gtNivel(const QString& ID)
{
    // Set even without a layout. Each layout line marked with this ID is copied with its
    // placeholders still unfilled and ends in a bare carriage return, on which gtCampo splits the
    // text again.
    IDNivel = ID.toUpper();
    if (LayoutArquivoTXT.isEmpty())
        return;
    const QString marca = u'<' + IDNivel + u'>';
    for (const QString& linha : LayoutArquivoTXT)
        if (linha.toUpper().contains(marca))
            ArquivoFormatoTXT += linha + u'\r';
}

// Fills one placeholder in the records of the current level, ignoring case. With the level B01,
// the tag cUF and the content "35", the line "<B01>B|CUF¨|CNF¨|" becomes "<B01>B|35|CNF¨|". A
// record that already has this field filled no longer holds its placeholder and is left alone.
void TGerador::gtCampo(const QString& Tag, const QString& ConteudoProcessado)
{
    if (LayoutArquivoTXT.isEmpty() || ArquivoFormatoTXT.isEmpty())
        return;
    const QString marca = u'<' + IDNivel + u'>';
    const QString campo = u'|' + Tag.trimmed().toUpper() + QStringLiteral("¨");
    // The bar separates the record's fields: one inside a value goes as its character
    // reference, which the TXT reader turns back, so the fields after it keep their places.
    QString conteudo = ConteudoProcessado;
    conteudo.replace(u'|', QLatin1String("&#124;"));
    QStringList linhas = ArquivoFormatoTXT.split(u'\r');
    for (QString& linha : linhas) {
        const QString maiuscula = linha.toUpper();
        if (!maiuscula.contains(marca))
            continue;
        const qsizetype p = maiuscula.indexOf(campo);
        if (p >= 0)
            linha.replace(p, campo.size(), u'|' + conteudo);
    }
    ArquivoFormatoTXT = linhas.join(u'\r');
}

// The closing step of the TXT, to be called once the groups and fields are written: it removes the
// level marks and placeholders by which gtCampo finds its place.
void TGerador::gtAjustarRegistros(const QString& ID)
{
    if (LayoutArquivoTXT.isEmpty())
        return;
    static const QRegularExpression marcador(QStringLiteral("\\|[^|¨]*¨"));
    QStringList linhas = ArquivoFormatoTXT.split(u'\r', Qt::SkipEmptyParts);
    QStringList resultado;
    for (QString linha : linhas) {
        // A line still equal to its layout, placeholders included, received no field and is
        // dropped. Records that have no placeholder at all are kept.
        if (LayoutArquivoTXT.contains(linha) && linha.contains(QStringLiteral("¨")))
            continue;
        const qsizetype p = linha.indexOf(QLatin1String("^ID^"));
        if (p > 0)
            linha.replace(QLatin1String("^ID^"), ID);
        // A field never filled becomes an empty one and keeps its bar, so the fields after it hold
        // their positions: "B|35|CNF¨|" becomes "B|35||".
        linha.replace(marcador, QStringLiteral("|"));
        const qsizetype fim = linha.indexOf(u'>');
        if (fim >= 0)
            linha = linha.mid(fim + 1).trimmed();
        const qsizetype barra = linha.indexOf(u'|');
        const QString registro = barra < 0 ? linha : linha.left(barra);
        // A record name of three or more characters that ends in a letter gets that letter in
        // lower case: "C02A" becomes "C02a", while "B01" ends in a digit and stays.
        if (registro.size() >= 3 && registro != QLatin1String("NOTA FISCAL") && !registro.back().isDigit())
            linha[registro.size() - 1] = registro.back().toLower();
        resultado.append(linha);
    }
    ArquivoFormatoTXT = resultado.isEmpty() ? QString() : resultado.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n");
}

// Failure is reported by EFileError, never by returning false. An existing file is truncated on
// opening, so its old content is already gone if the write then fails.
bool TGerador::SalvarArquivo(const QString& CaminhoArquivo, TfisFormatoGravacao FormatoGravacao)
{
    QFile f(CaminhoArquivo);
    if (!OpenPrivateFile(f, QIODevice::WriteOnly | QIODevice::Truncate))
        throw EFileError(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(CaminhoArquivo, f.errorString()));
    const QByteArray bytes = (FormatoGravacao == fgXML ? ArquivoFormatoXML : ArquivoFormatoTXT).toUtf8();
    // Comparing with the full size catches a short write as well as the -1 that QFile returns on
    // an error.
    if (f.write(bytes) != bytes.size())
        throw EFileError(QStringLiteral("Não foi possível gravar o arquivo \"%1\": %2").arg(CaminhoArquivo, f.errorString()));
    return true;
}
