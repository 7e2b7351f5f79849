// The XML text reader.
#include "nfe/model/Leitor.h"

#include <QFile>
#include <QStringDecoder>
#include <QVarLengthArray>
#include <cmath>

#include "nfe/model/Auxiliar.h"
#include "platform/Cp1252.h"
#include "platform/Formats.h"

namespace Leitor_detail {

// Level 0 holds the whole document and levels 1 to 10 the nested groups, so a valid nivel is 1 to
// 10.
constexpr int NiveisLeitor = 11;

// Chooses the decoding from the first bytes: a UTF-16 byte-order mark decides for that encoding
// and is cut off, so that it does not become the first character of the text.
QString textoDosBytes(const QByteArray& bytes)
{
    if (bytes.startsWith("\xFF\xFE")) {
        QStringDecoder d(QStringDecoder::Utf16LE);
        return d(bytes.mid(2));
    }
    if (bytes.startsWith("\xFE\xFF")) {
        QStringDecoder d(QStringDecoder::Utf16BE);
        return d(bytes.mid(2));
    }
    return DecodeUtf8OrCp1252(bytes);
}

// Upper case character by character, so that positions stay those of the original text.
QString maiusculas(const QString& s)
{
    // Most texts read are tags already in upper case, or groups: a text with nothing to
    // change is handed back shared.
    bool muda = false;
    // Any character from 0x80 up counts as a possible change, even one already in upper case; the
    // copy made then is merely unnecessary.
    for (QChar c : s) {
        const char16_t u = c.unicode();
        if ((u >= u'a' && u <= u'z') || u >= 0x80) {
            muda = true;
            break;
        }
    }
    if (!muda)
        return s;
    QString r = s;
    for (QChar& c : r) {
        const char16_t u = c.unicode();
        if (u < 0x80) {
            if (u >= u'a' && u <= u'z')
                c = QChar(char16_t(u - 32));
        } else {
            // The QChar conversion maps one character to one character. QString::toUpper can
            // lengthen the text ("ß" becomes "SS"), and rCampo would then cut Grupo at shifted
            // positions.
            c = c.toUpper();
        }
    }
    return r;
}

// Characters from..from+count of the content (1-based, as the layouts count), as an integer;
// EConvertError when they are not one.
int parte(const QString& s, int de, int quantos)
{
    return StrToInt(s.mid(de - 1, quantos));
}

// The positions are parameters so that one function serves several layouts: 1, 6, 9 reads
// "2024-03-15", 1, 5, 7 reads "20240315" and 7, 4, 1 reads "15/03/2024". The separators are
// skipped, not checked.
TDateTime data(const QString& s, int posAno, int posMes, int posDia)
{
    return EncodeDate(parte(s, posAno, 4), parte(s, posMes, 2), parte(s, posDia, 2));
}

TDateTime hora(const QString& s, int posHora, int posMinuto, int posSegundo)
{
    return EncodeTime(parte(s, posHora, 2), parte(s, posMinuto, 2), parte(s, posSegundo, 2));
}

// The first end tag "</Tag>" (else "</Tag:"): the position just after it, or -1.
qsizetype fimDaTagFinal(QStringView t, const QString& tagFim)
{
    // The plain end tag wins even when a "</Tag:" stands earlier. In "<a>1</a>" the tag "</a>" is
    // at 4 and the result is 8.
    const QString fim1 = QStringLiteral("</") + tagFim + u'>';
    qsizetype p = AchaTag(t, fim1);
    if (p >= 0)
        return p + fim1.size();
    const QString fim2 = QStringLiteral("</") + tagFim + u':';
    p = AchaTag(t, fim2);
    return p >= 0 ? p + fim2.size() : -1;
}

}  // namespace Leitor_detail


// ==== TValorLido

TValorLido TValorLido::Texto(const QString& v)
{
    TValorLido r;
    r.FTipo = Tipo::Texto;
    r.FTexto = v;
    return r;
}

// Fills the float and the text as well, so that reading it in another form needs no conversion.
TValorLido TValorLido::Inteiro(qint64 v)
{
    TValorLido r;
    r.FTipo = Tipo::Inteiro;
    r.FInteiro = v;
    r.FReal = double(v);
    r.FTexto = QString::number(v);
    return r;
}

// Keeps the text beside the double: AsMoney parses the text, so the decimal digits do not pass
// through binary rounding.
TValorLido TValorLido::Real(double v, const QString& texto)
{
    TValorLido r;
    r.FTipo = Tipo::Real;
    r.FReal = v;
    r.FTexto = texto;
    return r;
}

TValorLido TValorLido::DataHora(TDateTime v)
{
    TValorLido r;
    r.FTipo = Tipo::DataHora;
    r.FReal = v.value();
    return r;
}

QString TValorLido::AsString() const
{
    switch (FTipo) {
    case Tipo::Texto:
    case Tipo::Inteiro: return FTexto;
    // The shortest digits that read back to the same double, so a field read as "1.50" gives
    // "1.5".
    case Tipo::Real: return QString::number(FReal, 'f', QLocale::FloatingPointShortest);
    // A zero date-time stands for an absent one and gives an empty text.
    case Tipo::DataHora: return FReal == 0 ? QString() : FormatarDataHoraXML(TDateTime(FReal));
    }
    return QString();
}

qint64 TValorLido::AsInteger() const
{
    switch (FTipo) {
    case Tipo::Texto: return FTexto.trimmed().toLongLong();
    case Tipo::Inteiro: return FInteiro;
    case Tipo::Real:
    // Cuts toward zero (-2.7 gives -2); an infinite or undefined number gives 0, since converting
    // it to an integer would be undefined behaviour.
    case Tipo::DataHora: return std::isfinite(FReal) ? qint64(std::trunc(FReal)) : 0;
    }
    return 0;
}

double TValorLido::AsFloat() const
{
    switch (FTipo) {
    case Tipo::Texto: {
        QString t = FTexto.trimmed();
        // Accepts a decimal comma: "1,5" gives 1.5. Text that is not a number gives 0.
        t.replace(u',', u'.');
        return t.toDouble();
    }
    case Tipo::Inteiro: return double(FInteiro);
    case Tipo::Real:
    case Tipo::DataHora: return FReal;
    }
    return 0;
}

Money TValorLido::AsMoney() const
{
    // Only these two kinds carry a decimal text worth parsing; the others, and a text that Money
    // cannot parse, go through the double.
    if (FTipo == Tipo::Real || FTipo == Tipo::Texto) {
        QString t = FTexto.trimmed();
        t.replace(u',', u'.');
        bool ok = false;
        const Money m = Money::parse(t, &ok);
        if (ok)
            return m;
    }
    return Money::fromDouble(AsFloat());
}

TDateTime TValorLido::AsDateTime() const
{
    return TDateTime(FTipo == Tipo::DataHora ? FReal : AsFloat());
}

// ==== TLeitor

TLeitor::TLeitor()
{
    // Creates all levels at once, so that rExtrai and rExtraiCada can assign Nivel[nivel] by
    // index.
    for (int i = 0; i < Leitor_detail::NiveisLeitor; ++i)
        Nivel.append(QString());
}

// Loads a file and brings its line ends to CR LF, with exactly one added at the end: "a\nb"
// becomes "a\r\nb\r\n". Only Arquivo changes; Grupo keeps its text until the next extraction.
bool TLeitor::CarregarArquivo(const QString& CaminhoArquivo)
{
    QFile f(CaminhoArquivo);
    if (!f.open(QIODevice::ReadOnly))
        throw EFileError(QStringLiteral("Não foi possível abrir o arquivo \"%1\": %2").arg(CaminhoArquivo, f.errorString()));
    QString texto = Leitor_detail::textoDosBytes(f.readAll());
    // The pairs go first; otherwise the CR and the LF of one pair would count as two line breaks.
    texto.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    texto.replace(u'\r', u'\n');
    if (texto.endsWith(u'\n'))
        texto.chop(1);
    Arquivo = texto.isEmpty() ? QString() : texto.replace(u'\n', QLatin1String("\r\n")) + QStringLiteral("\r\n");
    return true;
}

// Reads from the stream's current position and, unlike the file version, leaves the line ends as
// they are.
bool TLeitor::CarregarArquivo(QIODevice& Stream)
{
    Arquivo = Leitor_detail::textoDosBytes(Stream.readAll());
    return true;
}

namespace Leitor_detail {

// The group TagInicio...TagFim that begins in t before t's first end tag TagFim (the whole
// of t when it has none); a null view when there is none.
QStringView grupoNoTrecho(QStringView t, const QString& TagInicio, const QString& TagFim)
{
    // Up to the first end tag; the group ends there too, since no end tag comes before it.
    const qsizetype corte = fimDaTagFinal(t, TagFim);
    // Cutting here keeps a start tag of a later group from being taken when this stretch has none.
    if (corte >= 0)
        t = t.left(corte);

    // Tries "<Tag>", then "<Tag " for a start tag with attributes, then "<Tag:". The closing
    // character keeps "<det" from matching a longer name such as "<detPag>".
    QString abre = u'<' + TagInicio + u'>';
    qsizetype inicio = AchaTag(t, abre);
    if (inicio < 0) {
        abre.back() = u' ';
        inicio = AchaTag(t, abre);
    }
    if (inicio < 0) {
        abre.back() = u':';
        inicio = AchaTag(t, abre);
    }
    // A null view means not found; the callers test isNull, not emptiness.
    if (inicio < 0)
        return QStringView();
    t = t.mid(inicio);
    while (!t.isEmpty() && t.back().isSpace())
        t.chop(1);
    return t;
}

}  // namespace Leitor_detail

// Cuts the item-th group (from 1) out of the level above and stores it in Nivel[nivel] and Grupo,
// where rCampo and rAtributo read it. Extract the outer levels first. When nothing is found Grupo
// is empty but Nivel[nivel] keeps its earlier text, so test the result before going a level
// deeper.
QString TLeitor::rExtrai(int nivel, const QString& TagInicio_, const QString& TagFim_, int item)
{
    const QString TagInicio = TagInicio_.trimmed();
    QString TagFim = TagFim_.trimmed();
    if (nivel < 1 || nivel >= Leitor_detail::NiveisLeitor)
        return QString();
    Nivel[0] = Arquivo;
    if (TagFim.isEmpty())
        TagFim = TagInicio;
    // The level above is only looked at: the group is cut out of it once, at the end.
    const QString fonte = Nivel[nivel - 1];
    QStringView t(fonte);
    Grupo.clear();
    // A group whose start tag is nowhere in the level above is not there: one look settles it.
    const QString abre = u'<' + TagInicio;
    if (AchaTag(t, abre) < 0)
        return QString();

    const QString fim = QStringLiteral("</") + TagFim + u'>';
    // Skips item - 1 end tags: item 3 passes two. With too few of them the view becomes null and
    // the search below finds nothing.
    for (int i = 1; i < item; ++i) {
        const qsizetype p = AchaTag(t, fim);
        if (p < 0) {
            t = QStringView();
            break;
        }
        t = t.mid(p + fim.size());
    }
    const QStringView g = Leitor_detail::grupoNoTrecho(t, TagInicio, TagFim);
    if (g.isNull())
        return QString();
    QString resultado = g.toString();
    Nivel[nivel] = resultado;
    Grupo = resultado;
    return resultado;
}

// Calls cada once for each group Tag in the level above, in document order, with Nivel[nivel] and
// Grupo set to it, so that cada can read fields and extract deeper levels. It stops at the first
// stretch that holds no such group.
void TLeitor::rExtraiCada(int nivel, const QString& Tag_, const std::function<void()>& cada)
{
    const QString Tag = Tag_.trimmed();
    if (nivel < 1 || nivel >= Leitor_detail::NiveisLeitor)
        return;
    Nivel[0] = Arquivo;
    // A copy: what `cada` extracts does not move the text walked here.
    const QString fonte = Nivel[nivel - 1];
    QStringView t(fonte);
    if (AchaTag(t, u'<' + Tag) < 0)
        return;
    const QString fim = QStringLiteral("</") + Tag + u'>';
    // Item n of rExtrai lies between the (n-1)-th end tag and the n-th: each stretch is
    // looked at once.
    for (;;) {
        const qsizetype p = AchaTag(t, fim);
        const QStringView trecho = p < 0 ? t : t.left(p + fim.size());
        const QStringView g = Leitor_detail::grupoNoTrecho(trecho, Tag, Tag);
        // Cleared before the test, so that after the last group no fields of it can be read by
        // mistake.
        Grupo.clear();
        if (g.isNull())
            return;
        Nivel[nivel] = g.toString();
        Grupo = Nivel[nivel];
        cada();
        // Without an end tag the stretch was the whole rest, and looping again would visit the
        // same group forever.
        if (p < 0)
            return;
        t = t.mid(p + fim.size());
    }
}

// Reads one field of Grupo: it looks for the tags in the upper-case copy, so their case does not
// matter, and cuts the content from the original at the same positions. A field that is absent or
// has no end tag counts as empty content.
TValorLido TLeitor::rCampo(TfisTipoCampo Tipo, const QString& TAG_, const QString& TAGparada_)
{
    const QString nomeTag = TAG_.trimmed();
    const QString& grupo = GrupoEmMaiusculas();
    // "</TAG>" in upper case built on the stack; "<TAG>" is the same text without its slash. A
    // group is read field by field, so these searches are the reader's busiest path.
    QVarLengthArray<char16_t, 64> fechaTag;
    fechaTag.append(u'<');
    fechaTag.append(u'/');
    for (QChar ch : nomeTag) {
        const char16_t u = ch.unicode();
        fechaTag.append(u < 0x80 ? (u >= u'a' && u <= u'z' ? char16_t(u - 32) : u) : ch.toUpper().unicode());
    }
    fechaTag.append(u'>');
    QVarLengthArray<char16_t, 64> abreTag;
    abreTag.append(u'<');
    // Skips the two characters "</", so "</VNF>" yields "VNF>" behind the "<" already there.
    abreTag.append(fechaTag.data() + 2, fechaTag.size() - 2);
    const QStringView inicioTag(abreTag.data(), abreTag.size());
    const qsizetype b = AchaTag(grupo, inicioTag);
    qsizetype c = b;
    if (!TAGparada_.trimmed().isEmpty()) {
        const QString TAGparada = Leitor_detail::maiusculas(TAGparada_.trimmed());
        const qsizetype p = AchaTag(grupo, QString(u'<' + TAGparada + u'>'));
        // A stop tag found before the field makes c smaller than b, and the field counts as
        // absent: stop at 10 and field at 40 gives empty content. A stop tag that is not in the
        // group sets no limit.
        if (p >= 0)
            c = p;
    }
    QString conteudo;
    if (b >= 0 && c >= b) {
        const qsizetype de = b + inicioTag.size();
        const qsizetype ate = AchaTag(grupo, QStringView(fechaTag.data(), fechaTag.size()), de);
        if (ate >= 0)
            conteudo = QStringView(Grupo).mid(de, ate - de).trimmed().toString();
    }

    switch (Tipo) {
    // These three types raise the exception whatever the content, even when the field is absent.
    case tcBoolStr:
    case tcStrOrig:
    case tcNumStr:
        throw EKorva(QStringLiteral("Tag <%1> com conteúdo inválido. %2").arg(Leitor_detail::maiusculas(nomeTag), conteudo));
    case tcStr:
        return TValorLido::Texto(DecodificarTextoXML(conteudo));
    case tcEsp:
        return TValorLido::Texto(conteudo);
    default:
        break;
    }
    // Comes before the conversions because the date and time ones raise EConvertError on an empty
    // text.
    if (conteudo.isEmpty())
        return Tipo == tcInt ? TValorLido::Inteiro(0)
             : (Tipo == tcDe2 || Tipo == tcDe3 || Tipo == tcDe4 || Tipo == tcDe6 || Tipo == tcDe10) ? TValorLido::Real(0, QStringLiteral("0"))
             : TValorLido::DataHora(TDateTime());
    switch (Tipo) {
    // Keeps only the digits, so "1.234" gives 1234; content without digits, or too large for 64
    // bits, gives 0.
    case tcInt: {
        QString digitos;
        for (QChar ch : conteudo)
            if (ch.unicode() >= u'0' && ch.unicode() <= u'9')
                digitos += ch;
        return TValorLido::Inteiro(digitos.toLongLong());
    }
    case tcDat: return TValorLido::DataHora(Leitor_detail::data(conteudo, 1, 6, 9));
    // Reads "2024-03-15T10:20:30" and adds the two values; a zone offset after the seconds is not
    // read.
    case tcDatHor: return TValorLido::DataHora(TDateTime(Leitor_detail::data(conteudo, 1, 6, 9).value() + Leitor_detail::hora(conteudo, 12, 15, 18).value()));
    case tcHor: return TValorLido::DataHora(Leitor_detail::hora(conteudo, 1, 4, 7));
    case tcDatCFe: return TValorLido::DataHora(Leitor_detail::data(conteudo, 1, 5, 7));
    case tcHorCFe: return TValorLido::DataHora(Leitor_detail::hora(conteudo, 1, 3, 5));
    case tcDatVcto: return TValorLido::DataHora(Leitor_detail::data(conteudo, 7, 4, 1));
    case tcDatHorCFe: return TValorLido::DataHora(TDateTime(Leitor_detail::data(conteudo, 1, 5, 7).value() + Leitor_detail::hora(conteudo, 9, 11, 13).value()));
    case tcDe2:
    case tcDe3:
    case tcDe4:
    case tcDe6:
    case tcDe10: {
        QString t = conteudo;
        t.replace(u',', u'.');
        bool ok = false;
        const double v = t.toDouble(&ok);
        // t is passed along with its comma already turned into a point, for AsMoney. Content that
        // is not a finite number reads as 0.
        return ok && std::isfinite(v) ? TValorLido::Real(v, t) : TValorLido::Real(0, QStringLiteral("0"));
    }
    default:
        return TValorLido::Texto(conteudo);
    }
}

const QString& TLeitor::GrupoEmMaiusculas()
{
    // Comparing pointer and size avoids comparing the text. It is reliable because FFonte shares
    // Grupo's buffer: the buffer stays alive, so its address cannot be reused, and a write to
    // Grupo detaches it to a new one.
    if (Grupo.constData() != FFonte.constData() || Grupo.size() != FFonte.size() || FFonte.isNull() != Grupo.isNull()) {
        FFonte = Grupo;
        FMaiusculas = Leitor_detail::maiusculas(Grupo);
    }
    return FMaiusculas;
}

QString TLeitor::rCampoCNPJCPF(const QString& TAGparada)
{
    const QString cnpj = rCampo(tcStr, QStringLiteral("CNPJ"), TAGparada).AsString();
    // The CPF is looked up only when the CNPJ is absent or blank, so with both present the CNPJ
    // wins.
    if (!cnpj.trimmed().isEmpty())
        return cnpj;
    return rCampo(tcStr, QStringLiteral("CPF"), TAGparada).AsString();
}

QString TLeitor::rAtributo(const QString& Atributo_, const QString& Tag_)
{
    const QString Atributo = Atributo_.trimmed();
    const QString Tag = Tag_.trimmed();
    if (Atributo.isEmpty())
        return QString();
    // Unlike rCampo, this search respects case, as it works on Grupo itself.
    const qsizetype a = Grupo.indexOf(Tag);
    qsizetype b = Grupo.indexOf(Atributo);
    // An attribute name found before the tag belongs to something else, so the search restarts at
    // the tag. If the tag is not there, the first occurrence in the group counts.
    if (a >= 0 && b >= 0 && b < a)
        b = Grupo.indexOf(Atributo, a);
    if (b < 0)
        return QString();
    const QString resto = Grupo.mid(b + Atributo.size()).trimmed();
    const qsizetype aspas = resto.indexOf(u'"');
    const qsizetype apostrofo = resto.indexOf(u'\'');
    QChar marca = u'"';
    qsizetype q1 = aspas;
    // The value is delimited by whichever quote comes first and must end with the same one. For
    // versao="4.00" the rest is ="4.00", the quotes are at 1 and 6, and the value is the four
    // characters from 2.
    if (apostrofo >= 0 && (aspas < 0 || apostrofo < aspas)) {
        marca = u'\'';
        q1 = apostrofo;
    }
    if (q1 < 0)
        return QString();
    const qsizetype q2 = resto.indexOf(marca, q1 + 1);
    if (q2 < 0)
        return QString();
    const QString valor = resto.mid(q1 + 1, q2 - q1 - 1).trimmed();
    return valor.isEmpty() ? QString() : DecodificarTextoXML(valor);
}

// Gives the position of the last occurrence counted from 1, with 0 for none: "bc" in "abcabc"
// gives 5.
int TLeitor::PosLast(const QString& SubStr, const QString& S) const
{
    // Needed because lastIndexOf finds an empty text at the end of S, which would look like a
    // match.
    if (SubStr.isEmpty())
        return 0;
    const qsizetype p = S.lastIndexOf(SubStr);
    return p < 0 ? 0 : int(p) + 1;
}
