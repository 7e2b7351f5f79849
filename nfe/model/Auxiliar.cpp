// Auxiliary fiscal routines: state codes, key fields, code checks, time zones, text filters.
#include "nfe/model/Auxiliar.h"

#include <algorithm>

#include <QTimeZone>
#include <ctime>
#include <memory>

#include "platform/Documentos.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"

namespace Auxiliar_detail {

// Codes and abbreviations are looked up by finding "." + value + "." in these lists.
const QString CodigosUF = QStringLiteral(".12.27.16.13.29.23.53.32.52.21.51.50.31.15.25.41.26.22.33.24.43.11.14.42.35.28.17.90.91.");
// Runs parallel to CodigosUF: each entry takes three characters, so a dot found at one position in
// either list marks the matching entry in the other. Code 27 stands at position 3, and two
// characters from position 4 here give "AL". Inserting or reordering entries must be done in both
// lists alike.
const QString SiglasUF = QStringLiteral(".AC.AL.AP.AM.BA.CE.DF.ES.GO.MA.MT.MS.MG.PA.PB.PR.PE.PI.RJ.RN.RS.RO.RR.SC.SP.SE.TO.DF.DF.");
// No closing dot: 91 is never found.
const QString CodigosUFAceitos = QStringLiteral(".12.27.16.13.29.23.53.32.52.21.51.50.31.15.25.41.26.22.33.24.43.11.14.42.35.28.17.90.91");
// Has "EX", which SiglasUF lacks: it is accepted as a state abbreviation but has no state code.
const QString SiglasUFAceitas = QStringLiteral(".AC.AL.AP.AM.BA.CE.DF.ES.GO.MA.MT.MS.MG.PA.PB.PR.PE.PI.RJ.RN.RS.RO.RR.SC.SP.SE.TO.EX.");
// Codes whose last digit does not follow the check-digit rule of ValidarMunicipio, so they are
// compared whole. For 2201919 the rule gives 1, not 9.
const QString MunicipiosSemDigito = QStringLiteral("|2201919|2202251|2201988|2611533|3117836|3152131|4305871|5203939|5203962|");
// Four-digit codes with leading zeros kept; the searched value must be padded the same way.
const QString PaisesListados = QStringLiteral(
    "|0132|7560|0175|0230|0370|0400|0418|0434|0477|0531|0590|0639|0647|0655|0698|0728|0736|0779|0809|0817|0833|0850|"
    "0876|0884|2291|0906|0973|0981|1015|1058|1082|1112|0310|1155|1198|1279|1457|1414|1490|1511|1546|1376|1538|7889|"
    "1589|1600|1635|5118|7412|1651|1694|1732|1775|8885|1830|1872|1902|1937|1961|1988|1953|1996|2321|7838|2356|2402|"
    "6874|2445|2399|2437|2470|2461|2453|2496|2518|2534|2550|2593|8702|2674|2712|1619|2755|2810|2852|2895|2917|2933|"
    "2976|3018|3050|3093|3131|3174|1504|3379|3255|3298|3344|3310|3417|3450|3514|3557|3573|3611|3654|3727|3697|3751|"
    "3794|3832|3867|3913|3999|1508|3964|4030|4111|4200|4235|4260|4278|4316|4340|4383|4405|4421|4456|4472|4499|4502|"
    "4525|4553|4588|4618|4642|4677|3595|4723|4740|4766|4774|4855|4880|4936|0930|4995|4901|5053|4944|4952|4979|4985|"
    "5010|5070|5088|5177|5215|5258|5282|5312|5355|5380|5428|5487|5568|5665|5738|5754|5800|5452|5762|5860|5894|5932|"
    "5991|6033|6114|6076|6238|6254|6289|6408|6475|6602|6700|6750|6769|6858|6781|6777|6904|6912|6971|7102|7153|6955|"
    "7005|7056|7285|7358|7370|7315|7447|7480|7501|7544|7595|7641|7676|7706|7722|7765|7803|7919|7820|7951|8001|8109|"
    "8052|8150|8206|8230|8249|8273|8281|8311|8338|8451|8478|5517|8486|8508|8583|8630|8664|8737|8907|6653|");
// The doubled bars make empty items. They match nothing, since a number always yields at least one
// digit between the bars.
const QString ItensListaServicos = QStringLiteral(
    "|101|102|103|104|105|106|107|108|201|302|303||304|305|401|402|403|404|405|406|407|408|409||410|411|412|413|414|"
    "415|416|417|418|419|420||421|422|423|501|502|503|504|505|506|507|508||509|601|602|603|604|605|701|702|703|704|"
    "705||706|707|708|709|710|711|712|713|716|717|718||719|720|721|722|801|802|901|902|903||1001|1002|1003|1004|1005|"
    "1006|1007|1008|1009|1010|1101||1102|1103|1104|1201|1202|1203|1204|1205|1206|1207|1208||1209|1210|1211|1212|1213|"
    "1214|1215|1216|1217|1302|1303||1304|1305|1401|1402|1403|1404|1405|1406|1407|1408|1409||1410|1411|1412|1413|1501|"
    "1502|1503|1504|1505|1506|1507||1508|1509|1510|1511|1512|1513|1514|1515|1516|1517|1518||1601|1701|1702|1703|1704|"
    "1705|1706|1708|1709|1710|1711||1712|1713|1714|1715|1716|1717|1718|1719|1720|1721|1722||1723|1724|1801|1901|2001|"
    "2002|2003|2101|2201|2301|2401||2501|2502|2503|2504|2601|2701|2801|2901|3001|3101|3201||3301|3401|3501|3601|3701|"
    "3801|3901|4001|");
// These three lists give the offset outside summer time. A state that is also in UFsHorarioVerao
// moves one hour closer to UTC during the season.
const QString UFsMenos4 = QStringLiteral(".AM.RR.RO.MT.MS.");
const QString UFsMenos3 = QStringLiteral(".AP.PA.MA.PI.TO.GO.CE.RN.PB.PE.AL.SE.BA.MG.ES.RJ.SP.PR.SC.RS.DF.");
const QString UFsMenos5 = QStringLiteral(".AC.");
const QString UFsHorarioVerao = QStringLiteral(".MT.MS.GO.MG.ES.RJ.SP.PR.SC.RS.DF.");
// Weights of the key's check digit, from the first digit on.
const char PesosChave[] = "4329876543298765432987654329876543298765432";

// 00:00 of the n-th Sunday of the month.
QDate domingoDoMes(int ano, int mes, int n)
{
    // Qt numbers Sunday as 7, so the loop stops on the first Sunday, at most six days on.
    QDate d(ano, mes, 1);
    while (d.dayOfWeek() != 7)
        d = d.addDays(1);
    // The first Sunday is already n = 1, hence n - 1 weeks. For February 2018 the first is the 4th
    // and n = 3 gives the 18th.
    return d.addDays(7 * (n - 1));
}

// Easter Sunday by Gauss's rule for the Gregorian calendar (M = 24, N = 5), without the two
// corrections of the full rule.
QDate pascoa(int ano)
{
    // For 2019, a = (19 * 5 + 24) % 30 = 29 and b = (6 + 12 + 174 + 5) % 7 = 1; the sum 30 is at
    // least 10, so the result is 21 April.
    const int a = (19 * (ano % 19) + 24) % 30;
    const int b = (2 * (ano % 4) + 4 * (ano % 7) + 6 * a + 5) % 7;
    if (a + b >= 10)
        return QDate(ano, 4, a + b - 9);
    return QDate(ano, 3, 22 + a + b);
}

// The last season with summer time began in 2018.
constexpr int UltimoAnoHorarioVerao = 2018;
// From the 2018/2019 season on, summer time began on the first Sunday of November.
constexpr int PrimeiroAnoInicioEmNovembro = 2018;

QString textoDoFuso(long segundos);

// The zone of the system's zone database that keeps each state's time (its capital's).
const char* zonaDaUF(const QString& uf)
{
    static const struct {
        const char* uf;
        const char* zona;
    } zonas[] = {
        {"AC", "America/Rio_Branco"}, {"AL", "America/Maceio"},      {"AP", "America/Belem"},
        {"AM", "America/Manaus"},     {"BA", "America/Bahia"},       {"CE", "America/Fortaleza"},
        {"DF", "America/Sao_Paulo"},  {"ES", "America/Sao_Paulo"},   {"GO", "America/Sao_Paulo"},
        {"MA", "America/Fortaleza"},  {"MT", "America/Cuiaba"},      {"MS", "America/Campo_Grande"},
        {"MG", "America/Sao_Paulo"},  {"PA", "America/Belem"},       {"PB", "America/Fortaleza"},
        {"PR", "America/Sao_Paulo"},  {"PE", "America/Recife"},      {"PI", "America/Fortaleza"},
        {"RJ", "America/Sao_Paulo"},  {"RN", "America/Fortaleza"},   {"RS", "America/Sao_Paulo"},
        {"RO", "America/Porto_Velho"}, {"RR", "America/Boa_Vista"},  {"SC", "America/Sao_Paulo"},
        {"SP", "America/Sao_Paulo"},  {"SE", "America/Maceio"},      {"TO", "America/Araguaina"},
    };
    // The match is exact and case-sensitive, on the abbreviation only: a numeric code or an empty
    // text finds no zone.
    for (const auto& z : zonas)
        if (uf == QLatin1String(z.uf))
            return z.zona;
    // Callers take null as a sign to fall back on the fixed table of offsets.
    return nullptr;
}

// Hands out the holder itself, by reference, so that TimeZoneConf can fill it on first use.
std::unique_ptr<TTimeZoneConf>& timeZoneConfUnidade()
{
    static std::unique_ptr<TTimeZoneConf> conf;
    return conf;
}

// Raises EKorva at the first rule broken and returns normally otherwise; nothing is changed either
// way.
void validarTimeZone(const QString& v)
{
    // Must come first: the later checks read fixed positions up to the sixth character.
    if (v.size() != 6)
        throw EKorva(QStringLiteral("Tamanho de TimeZone deve ser 6. Ex: -03:00"));
    if (v.at(0) != u'+' && v.at(0) != u'-')
        throw EKorva(QStringLiteral("Primeiro caractere deve ser \"+,-\". Ex: -03:00"));
    if (v.at(3) != u':')
        throw EKorva(QStringLiteral("Quarto caractere deve ser \":\". Ex: -03:00"));
    bool ok = false;
    const int hora = v.mid(1, 2).toInt(&ok);
    // A failed conversion leaves 0, which lies within the range, so the flag has to be tested as
    // well as the value.
    if (!ok || hora < -11 || hora > 14)
        throw EKorva(QStringLiteral("Hora deve estar entre -11 a +14. Ex: -03:00"));
    const int minuto = v.mid(4, 2).toInt(&ok);
    if (!ok || minuto < 0 || minuto > 59)
        throw EKorva(QStringLiteral("Minuto deve estar entre 0 a 59. Ex: -03:00"));
}

// What the layout's text type allows: blank to U+00FF, without the control characters.
bool permitidoNoLayout(char32_t u)
{
    // Line breaks are refused here too, so a caller that wants to keep them must handle them
    // before asking.
    return (u >= 0x20 && u < 0x7F) || (u >= 0xA0 && u <= 0xFF);
}

// The list is optional. Each character is noted once, in the order of first appearance.
void anotaNaoPermitido(QList<char32_t>* lista, char32_t u)
{
    if (lista && !lista->contains(u))
        lista->append(u);
}

// Keeps the low 16 bits, which is enough for the two-digit groups HexParaTexto reads.
QChar caractereDeCodigo(qint64 codigo)
{
    return QChar(char16_t(codigo));
}

// The code point of a character reference, or EConvertError.
char32_t codigoDaReferencia(const QString& digitos, int base, const QString& referencia)
{
    // An empty run of digits, as in "&#;", counts as an error rather than as zero.
    bool ok = !digitos.isEmpty();
    qint64 v = 0;
    if (ok) {
        for (QChar c : digitos) {
            // The digit test is limited to ASCII, since isDigit also accepts other scripts'
            // digits, whose distance from '0' is not their value. Letters count only in base 16;
            // anything else gives -1.
            const int d = c.isDigit() && c.unicode() < 128 ? c.unicode() - u'0'
                        : (base == 16 && c.toLower() >= u'a' && c.toLower() <= u'f') ? c.toLower().unicode() - u'a' + 10
                        : -1;
            if (d < 0) {
                ok = false;
                break;
            }
            v = v * base + d;
            // Testing after every digit keeps v small, so even a very long run of digits cannot
            // overflow the 64 bits.
            if (v > 0x10FFFF) {
                ok = false;
                break;
            }
        }
    }
    // Zero and the surrogate range are not characters on their own, so they are refused even when
    // the digits are well formed.
    if (!ok || v == 0 || (v >= 0xD800 && v <= 0xDFFF))
        throw EConvertError(QStringLiteral("'%1' não é uma referência de caractere válida").arg(referencia));
    return char32_t(v);
}

}  // namespace Auxiliar_detail

// ==== States and codes

QString CodigoParaUF(int codigo)
{
    // Rejects before the search, because CodigosUF also holds 91, which ValidarCodigoUF does not
    // accept. Code 90 passes and gives "DF".
    if (!ValidarCodigoUF(codigo))
        return QString();
    const qsizetype p = Auxiliar_detail::CodigosUF.indexOf(QLatin1Char('.') + QString::number(codigo) + QLatin1Char('.'));
    return p < 0 ? QString() : Auxiliar_detail::SiglasUF.mid(p + 1, 2);
}

// The inverse of CodigoParaUF; 0 means there is no code. "SP" is found at position 72, where
// CodigosUF has 35, and "DF" gives 53.
int UFparaCodigo(const QString& UF)
{
    // "EX" passes the validation but stands for no entry of the code list, so it is excluded by
    // name.
    if (!ValidarUFDFe(UF) || UF == QLatin1String("EX"))
        return 0;
    // Without the last two entries (90 and 91, both "DF").
    const QString siglas = Auxiliar_detail::SiglasUF.left(Auxiliar_detail::SiglasUF.size() - 6);
    const qsizetype p = siglas.indexOf(QLatin1Char('.') + UF + QLatin1Char('.'));
    return p < 0 ? 0 : Auxiliar_detail::CodigosUF.mid(p + 1, 2).toInt();
}

bool ValidarCodigoUF(int codigo)
{
    return Auxiliar_detail::CodigosUFAceitos.contains(QLatin1Char('.') + QString::number(codigo) + QLatin1Char('.'));
}

// Case-sensitive: "SP" is found, "sp" is not. An empty text searches for two dots in a row, which
// the list does not contain.
bool ValidarUFDFe(const QString& UF)
{
    return Auxiliar_detail::SiglasUFAceitas.contains(QLatin1Char('.') + UF + QLatin1Char('.'));
}

bool ValidarMunicipio(int codigo)
{
    // Accepted as it is, before the state and check-digit rules, which it would not pass.
    if (codigo == 9999999)
        return true;
    const QString s = QString::number(codigo);
    // The first six digits decide whether the code is one of the exceptions; the whole code must
    // then match the listed one, so another last digit is refused.
    if (Auxiliar_detail::MunicipiosSemDigito.contains(QLatin1Char('|') + s.left(6)))
        return Auxiliar_detail::MunicipiosSemDigito.contains(QLatin1Char('|') + s + QLatin1Char('|'));
    if (s.size() != 7 || !ValidarCodigoUF(s.left(2).toInt()) || s.mid(2, 4) == QLatin1String("0000"))
        return false;
    static const char pesos[] = "1212120";
    int soma = 0;
    for (int i = 0; i < 7; ++i) {
        // Weights 1 and 2 alternate and a product of two digits counts as the sum of its digits.
        // For 3550308 the terms are 3, 1, 5, 0, 3 and 0, total 12, so the digit is 10 - 2 = 8. The
        // last weight is 0, which keeps the check digit out of its own sum.
        const int produto = (s.at(i).unicode() - u'0') * (pesos[i] - '0');
        soma += produto < 10 ? produto : produto / 10 + produto % 10;
    }
    const int dv = soma % 10 == 0 ? 0 : 10 - soma % 10;
    return dv == s.at(6).unicode() - u'0';
}

// Returns 1 for a listed code, 0 for one that is not listed but has a correct check digit, and -1
// for the rest.
int VerificarCodigoPais(int codigo)
{
    const QString s = IntToStrZero(codigo, 4);
    if (Auxiliar_detail::PaisesListados.contains(QLatin1Char('|') + s + QLatin1Char('|')))
        return 1;
    // A negative number keeps its minus sign after the padding, and the arithmetic below expects
    // digits only.
    if (!ContemSoDigitos(s))
        return -1;
    // For 1007 the sum is 4, the remainder 4 and the expected digit 7, so this unlisted code
    // returns 0.
    const int soma = (s.at(0).unicode() - u'0') * 4 + (s.at(1).unicode() - u'0') * 3 + (s.at(2).unicode() - u'0') * 2;
    const int r = soma % 11;
    const int quarto = s.at(3).unicode() - u'0';
    // Remainders 0 and 1 would give 11 and 10, which do not fit in one digit; 0 is used for both.
    if (r < 2)
        return quarto == 0 ? 0 : -1;
    return quarto == 11 - r ? 0 : -1;
}

bool ValidarInscricaoSuframa(const QString& inscricao)
{
    // Also guarantees that the text has at least nine characters, so the reads below stay within
    // it.
    if (ApenasDigitos(inscricao).size() < 9)
        return false;
    int soma = 0;
    for (int i = 0; i < 9; ++i) {
        const QChar c = inscricao.at(i);
        // The digits are counted without punctuation but read from the text as given: a separator
        // among the first nine characters raises EConvertError instead of returning false.
        if (c.unicode() < u'0' || c.unicode() > u'9')
            throw EConvertError(QStringLiteral("'%1' não é um número inteiro válido").arg(c));
        soma += (c.unicode() - u'0') * (9 - i);
    }
    int esperado = 11 - soma % 11;
    if (esperado > 9)
        esperado = 0;
    return esperado == inscricao.at(8).unicode() - u'0';
}

bool ValidarItemListaServicos(int codigo)
{
    return Auxiliar_detail::ItensListaServicos.contains(QLatin1Char('|') + QString::number(codigo) + QLatin1Char('|'));
}

bool ValidarModeloReferenciado(int modelo, double versao)
{
    const QString item = QLatin1Char('|') + QString::number(modelo) + QLatin1Char('|');
    // Model 2 is accepted only from version 4 on, model 1 in every version.
    return versao >= 4 ? QStringLiteral("|1|2|").contains(item) : QStringLiteral("|1|").contains(item);
}

bool ValidarCNPJDFe(const QString& CNPJ)
{
    // The check returns the text of the error, so an empty text means a valid number. The CPF and
    // GTIN checks below work the same way.
    return ErroCNPJ(CNPJ).isEmpty();
}

bool ValidarCPFDFe(const QString& CPF)
{
    return ErroCPF(CPF).isEmpty();
}

bool ValidarGTINDFe(const QString& GTIN)
{
    return ErroGTIN(GTIN).isEmpty();
}

bool ValidarIEDFe(const QString& IE, const QString& UF)
{
    return IEConfere(IE, UF);
}

bool ValidarPrefixoGTINDFe(const QString& GTIN)
{
    return PrefixoGTINAtribuido(GTIN);
}

// ==== Access key

bool CalcularDigitoChave(int& digito, const QString& chave)
{
    // Set before the length test, so a caller that ignores a false result still reads 0.
    digito = 0;
    // Punctuation is dropped, so a formatted key is accepted; what counts is 43 digits without the
    // check digit.
    const QString d = ApenasDigitos(chave);
    if (d.size() != 43)
        return false;
    int soma = 0;
    for (int i = 0; i < 43; ++i)
        soma += (d.at(i).unicode() - u'0') * (Auxiliar_detail::PesosChave[i] - '0');
    const int r = soma % 11;
    // A remainder of 5 gives the digit 6. Remainders 0 and 1 would give 11 and 10, so both become
    // 0.
    digito = r < 2 ? 0 : 11 - r;
    return true;
}

bool ValidarChave(const QString& chave)
{
    const QString d = ApenasDigitos(chave);
    if (d.size() != 44)
        return false;
    int digito = 0;
    // The first 43 digits go through CalcularDigitoChave and the result is compared with the 44th,
    // before the fields are looked at one by one.
    if (!CalcularDigitoChave(digito, d.left(43)) || digito != d.at(43).unicode() - u'0')
        return false;
    // The issuer's field holds a CNPJ, or a CPF (producers) as three zeros and its eleven digits.
    const QString emitente = d.mid(6, 14);
    const bool emitenteValido =
        ValidarCNPJDFe(emitente) || (emitente.startsWith(QLatin1String("000")) && ValidarCPFDFe(emitente.mid(3)));
    // Digits 1 and 2 are the state code and 3 to 6 the year and month; a correct check digit alone
    // does not make the key valid.
    return ValidarCodigoUF(d.left(2).toInt()) && ValidarAnoMesChave(d.mid(2, 4)) && emitenteValido;
}

bool ValidarAnoMesChave(const QString& anoMes)
{
    if (anoMes.size() != 4 || !ContemSoDigitos(anoMes))
        return false;
    // Only the month is limited; any two digits pass as the year. "2412" is accepted, "2413" is
    // not.
    const int mes = anoMes.mid(2, 2).toInt();
    return mes >= 1 && mes <= 12;
}

// Validates the whole key first and gives an empty text when that fails. The functions below that
// depend on the model therefore treat an invalid key as one of no known model.
QString ExtrairModeloChave(const QString& chave)
{
    return ValidarChave(chave) ? ApenasDigitos(chave).mid(20, 2) : QString();
}

// Does not validate the key: it converts whatever the first two digits are, and a text without
// digits gives 0.
int ExtrairCodigoUFChave(const QString& chave)
{
    return ApenasDigitos(chave).left(2).toInt();
}

// Returns 0 both for an invalid key and for models other than 55 and 65.
int ExtrairTipoEmissaoChave(const QString& chave)
{
    const QString modelo = ExtrairModeloChave(chave);
    if (modelo != QLatin1String("55") && modelo != QLatin1String("65"))
        return 0;
    return ApenasDigitos(chave).mid(34, 1).toInt();
}

int ExtrairCodigoNumericoChave(const QString& chave)
{
    const QString d = ApenasDigitos(chave);
    // Model 59 has a six-digit number starting two places later than the eight-digit one of the
    // others. Both end just before the check digit. An invalid key takes the eight-digit path.
    if (ExtrairModeloChave(chave) == QLatin1String("59"))
        return d.mid(37, 6).toInt();
    return d.mid(35, 8).toInt();
}

// Takes the last digit present, whatever the length, so the result says nothing about the key
// being complete or correct.
int ExtrairDigitoChave(const QString& chave)
{
    const QString d = ApenasDigitos(chave);
    return d.isEmpty() ? 0 : d.right(1).toInt();
}

// ==== Dates, times and zones

QString FormatarDataHoraXML(TDateTime valor)
{
    // Milliseconds are read but left out, so the time is cut to the second, not rounded. The text
    // has no offset; DataHoraXMLDaUF appends it.
    int a, m, d, h, n, s, ms;
    DecodeDate(valor, a, m, d);
    DecodeTime(valor, h, n, s, ms);
    return QStringLiteral("%1-%2-%3T%4:%5:%6")
        .arg(a, 4, 10, QLatin1Char('0'))
        .arg(m, 2, 10, QLatin1Char('0'))
        .arg(d, 2, 10, QLatin1Char('0'))
        .arg(h, 2, 10, QLatin1Char('0'))
        .arg(n, 2, 10, QLatin1Char('0'))
        .arg(s, 2, 10, QLatin1Char('0'));
}

QString IntToStrZero(qint64 n, int tamanho)
{
    if (tamanho <= 0)
        return QString();
    // Pads on the left, then keeps the rightmost digits: 58 in four places is "0058", while 12345
    // is cut to "2345".
    return QString::number(n).rightJustified(tamanho, QLatin1Char('0')).right(tamanho);
}

// Keeps the rule that the offset text is filled only in manual mode. Leaving that mode clears it,
// and entering it with no text starts from the system's current offset.
void TTimeZoneConf::SetModoDeteccao(TTimeZoneModoDeteccao modo)
{
    if (modo == FModoDeteccao)
        return;
    FModoDeteccao = modo;
    if (modo != tzManual)
        FTimeZoneStr.clear();
    else if (FTimeZoneStr.isEmpty())
        FTimeZoneStr = FusoHorarioSistema();
}

// Has effect only in manual mode, so SetModoDeteccao(tzManual) must be called first; in the other
// modes the value is dropped without an error.
void TTimeZoneConf::SetTimeZoneStr(const QString& valor)
{
    if (valor == FTimeZoneStr)
        return;
    if (FModoDeteccao != tzManual) {
        FTimeZoneStr.clear();
        return;
    }
    if (valor.trimmed().isEmpty()) {
        FTimeZoneStr = FusoHorarioSistema();
        return;
    }
    // Raises before the assignment, so a malformed value leaves the earlier offset in place.
    Auxiliar_detail::validarTimeZone(valor);
    FTimeZoneStr = valor;
}

// Copies the fields directly. Going through the setters would make the result depend on their
// order, since the text is discarded while the mode is not manual.
void TTimeZoneConf::Assign(const TTimeZoneConf& origem)
{
    FModoDeteccao = origem.FModoDeteccao;
    FTimeZoneStr = origem.FTimeZoneStr;
}

// The first call creates the settings object and later calls return the same one, so a change made
// through this reference affects all the offset functions below.
TTimeZoneConf& TimeZoneConf()
{
    auto& conf = Auxiliar_detail::timeZoneConfUnidade();
    if (!conf)
        conf = std::make_unique<TTimeZoneConf>();
    return *conf;
}

// Chooses the offset in a fixed order: the manual text, the system's zone database, then the
// states' table. In manual mode the state and the date play no part.
QString FusoHorarioUF(const QString& UF, TDateTime data)
{
    const TTimeZoneConf& conf = TimeZoneConf();
    if (conf.ModoDeteccao() == tzManual)
        return conf.TimeZoneStr();
    QString uf = UF;
    // An empty state and the codes 90 and 91 use the federal capital's time, as the code lists do
    // for 90 and 91.
    if (uf.isEmpty() || uf == QLatin1String("90") || uf == QLatin1String("91"))
        uf = QStringLiteral("DF");
    if (conf.ModoDeteccao() == tzSistema) {
        // The state's own zone in the system's zone database, with the rules in force on the
        // date: the offset is the issuer state's whatever zone this computer is set to.
        const char* nome = Auxiliar_detail::zonaDaUF(uf);
        const QTimeZone zona = nome ? QTimeZone(QByteArray(nome)) : QTimeZone();
        if (zona.isValid()) {
            const QDateTime momento = data.toQDateTime();
            // The date and time are read as the state's own clock time, not as this computer's,
            // and the zone then tells the offset in force at that moment.
            return Auxiliar_detail::textoDoFuso(QDateTime(momento.date(), momento.time(), zona).offsetFromUtc());
        }
        // A state or a system without that zone: the states' table.
    }
    const QString item = QLatin1Char('.') + uf + QLatin1Char('.');
    if (Auxiliar_detail::UFsMenos5.contains(item))
        return QStringLiteral("-05:00");
    // For SP on 10 January 2018 this is true and the offset is -02:00; for BA on the same day it
    // is false and -03:00 stays.
    const bool verao = HorarioDeVeraoUF(uf, data);
    if (Auxiliar_detail::UFsMenos4.contains(item))
        return verao ? QStringLiteral("-03:00") : QStringLiteral("-04:00");
    if (Auxiliar_detail::UFsMenos3.contains(item))
        return verao ? QStringLiteral("-02:00") : QStringLiteral("-03:00");
    // A state in none of the lists, such as "EX", gets this offset.
    return QStringLiteral("-03:00");
}

QString DataHoraXMLDaUF(const QString& UF, TDateTime momento)
{
    // The moments the program holds are this computer's local time (its clock, the dates it
    // keeps); the document carries the same instant as the state's time, with its offset.
    // A fixed offset typed in says how this computer's time reads: its digits go as they are.
    const QDateTime local = momento.toQDateTime();
    // An invalid date cannot be converted to another zone, so it takes the same direct path as
    // manual mode.
    if (!local.isValid() || TimeZoneConf().ModoDeteccao() == tzManual)
        return FormatarDataHoraXML(momento) + FusoHorarioUF(UF, momento);
    const QString fuso = FusoHorarioUF(UF, momento);
    const int sinal = fuso.startsWith(QLatin1Char('-')) ? -1 : 1;
    // Turns the text back into seconds with the sign applied to hours and minutes alike: "-03:00"
    // becomes -10800.
    const int segundos = sinal * (fuso.mid(1, 2).toInt() * 3600 + fuso.mid(4, 2).toInt() * 60);
    // Changes the clock reading, not the instant: 12:00 at -03:00 becomes 10:00 for a state at
    // -05:00.
    QDateTime naUF = local.toOffsetFromUtc(segundos);
    if (TimeZoneConf().ModoDeteccao() == tzSistema) {
        // The state's own zone: the offset in force at the state's time of that instant.
        QString uf = UF;
        // Repeated from FusoHorarioUF, because zonaDaUF knows only the abbreviations.
        if (uf.isEmpty() || uf == QLatin1String("90") || uf == QLatin1String("91"))
            uf = QStringLiteral("DF");
        const char* nome = Auxiliar_detail::zonaDaUF(uf);
        const QTimeZone zona = nome ? QTimeZone(QByteArray(nome)) : QTimeZone();
        if (zona.isValid()) {
            // The offset obtained above took this computer's clock time for the state's, which can
            // fall on the wrong side of a summer time change. Converting the instant itself avoids
            // that, and the offset is read again from the result.
            naUF = local.toTimeZone(zona);
            return naUF.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + Auxiliar_detail::textoDoFuso(naUF.offsetFromUtc());
        }
    }
    return naUF.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")) + fuso;
}

bool HorarioDeVeraoUF(const QString& UF, TDateTime data)
{
    if (!Auxiliar_detail::UFsHorarioVerao.contains(QLatin1Char('.') + UF + QLatin1Char('.')))
        return false;
    int dia, mes, anoData;
    DecodeDate(data, anoData, mes, dia);
    // A season runs over the turn of the year and is named by the year it starts in: January 2018
    // belongs to the 2017 season, October 2018 to that of 2018.
    const int ano = mes < 10 ? anoData - 1 : anoData;
    if (ano > Auxiliar_detail::UltimoAnoHorarioVerao)
        return false;
    const QDate inicio = ano >= Auxiliar_detail::PrimeiroAnoInicioEmNovembro ? Auxiliar_detail::domingoDoMes(ano, 11, 1)
                                                                             : Auxiliar_detail::domingoDoMes(ano, 10, 3);
    QDate fim = Auxiliar_detail::domingoDoMes(ano + 1, 2, 3);
    // 49 days before Easter is Carnival Sunday; when the season would end on it, the end moves one
    // week on. In 2015 Easter was 5 April and Carnival Sunday 15 February, also the third Sunday,
    // so the season ended on the 22nd.
    if (fim == Auxiliar_detail::pascoa(ano + 1).addDays(-49))
        fim = fim.addDays(7);
    return data >= TDateTime(inicio) && data <= TDateTime(fim);
}

namespace Auxiliar_detail {

QString textoDoFuso(long segundos)
{
    // Works on the absolute value so that the sign appears once, in front: -12600 seconds are 210
    // minutes and give "-03:30". Seconds short of a whole minute are dropped.
    const long minutos = (segundos < 0 ? -segundos : segundos) / 60;
    return QStringLiteral("%1%2:%3")
        .arg(segundos < 0 ? QLatin1Char('-') : QLatin1Char('+'))
        .arg(minutos / 60, 2, 10, QLatin1Char('0'))
        .arg(minutos % 60, 2, 10, QLatin1Char('0'));
}

}  // namespace Auxiliar_detail

// The offset in force now. For a past or future date use the overload with a date, since summer
// time may differ.
QString FusoHorarioSistema()
{
    const std::time_t agora = std::time(nullptr);
    std::tm local{};
    localtime_r(&agora, &local);
    return Auxiliar_detail::textoDoFuso(local.tm_gmtoff);
}

QString FusoHorarioSistema(TDateTime data)
{
    // The system zone's rules for that local date and time: summer time where and when it
    // was in force, whatever the offset is today.
    const QDateTime momento = data.toQDateTime();
    std::tm local{};
    // The C structure counts years from 1900 and months from 0.
    local.tm_year = momento.date().year() - 1900;
    local.tm_mon = momento.date().month() - 1;
    local.tm_mday = momento.date().day();
    local.tm_hour = momento.time().hour();
    local.tm_min = momento.time().minute();
    local.tm_sec = momento.time().second();
    // A negative value asks mktime to find out whether summer time applies; 0 or 1 would impose an
    // answer.
    local.tm_isdst = -1;
    tzset();
    // The call is needed for its side effect as well: it fills in the offset read below. If it
    // fails, today's offset is used.
    if (std::mktime(&local) == std::time_t(-1))
        return FusoHorarioSistema();
    return Auxiliar_detail::textoDoFuso(local.tm_gmtoff);
}

// ==== Text

namespace Auxiliar_detail {

// Appends the character, as its entity when XML gives it a meaning.
void anexaEscapado(QString& r, QChar c)
{
    switch (c.unicode()) {
    case u'&': r += QLatin1String("&amp;"); break;
    case u'<': r += QLatin1String("&lt;"); break;
    case u'>': r += QLatin1String("&gt;"); break;
    case u'"': r += QLatin1String("&quot;"); break;
    // Written as a number; DecodificarTextoXML reads back both this form and "&apos;".
    case u'\'': r += QLatin1String("&#39;"); break;
    default: r += c;
    }
}

}  // namespace Auxiliar_detail

// Only escapes. Unlike FiltrarTextoXML it does not drop characters, join blanks or trim.
QString EscaparTextoXML(const QString& texto)
{
    QString r;
    r.reserve(texto.size());
    for (QChar c : texto)
        Auxiliar_detail::anexaEscapado(r, c);
    return r;
}

// Keeps ASCII digits only, so the check-digit sums can subtract '0' from each character of the
// result.
QString ApenasDigitos(const QString& texto)
{
    QString r;
    r.reserve(texto.size());
    for (QChar c : texto)
        if (c.unicode() >= u'0' && c.unicode() <= u'9')
            r += c;
    return r;
}

bool ContemSoDigitos(const QString& texto)
{
    // An empty text is not a number here, so callers need no separate test for it.
    if (texto.isEmpty())
        return false;
    for (QChar c : texto)
        if (c.unicode() < u'0' || c.unicode() > u'9')
            return false;
    return true;
}

// Works in passes whose order matters: characters are filtered, unaccented and escaped first, then
// repeated blanks are joined, then line breaks are replaced, and the ends are trimmed last. The
// naoPermitidos list, when given, receives the characters that were left out.
QString FiltrarTextoXML(bool RetirarEspacos, const QString& texto, bool RetirarAcentos, bool QuebraLinha,
                        const QString& separador, QList<char32_t>* naoPermitidos)
{
    // Most values (codes, numbers, names) are plain ASCII with single inner blanks: nothing
    // to escape, fold, collapse, break or trim, so the text comes back as it is.
    {
        const qsizetype n = texto.size();
        bool simples = n > 0;
        for (qsizetype i = 0; simples && i < n; ++i) {
            const char16_t c = texto.at(i).unicode();
            // A blank at either end or after another blank needs the full treatment, so it ends
            // the shortcut.
            if (c == u' ')
                simples = i > 0 && i + 1 < n && texto.at(i - 1).unicode() != u' ';
            else
                simples = c > 0x20 && c < 0x7F && c != u'&' && c != u'<' && c != u'>' && c != u'"' && c != u'\'';
        }
        if (simples)
            return texto;
    }
    QString r;
    r.reserve(texto.size() + 16);
    const qsizetype n = texto.size();
    for (qsizetype i = 0; i < n; ++i) {
        const QChar c = texto.at(i);
        char32_t u = c.unicode();
        // Joins the two halves of a character above U+FFFF, so that it is judged and noted once.
        // An unpaired half stays as it is and is refused further down.
        if (c.isHighSurrogate() && i + 1 < n && texto.at(i + 1).isLowSurrogate()) {
            u = QChar::surrogateToUcs4(c, texto.at(i + 1));
            ++i;
        }
        // Must precede the test for allowed characters, which would drop the line breaks before
        // the later pass can replace them.
        if (u == u'\r' || u == u'\n') {
            r += c;
            continue;
        }
        if (!Auxiliar_detail::permitidoNoLayout(u)) {
            Auxiliar_detail::anotaNaoPermitido(naoPermitidos, u);
            continue;
        }
        if (RetirarAcentos && u >= 0x80) {
            // Only single-unit characters get this far, so passing c is the same as passing u. A
            // character with no plain letter becomes a blank.
            const QChar p = LetraSemAcento(c);
            r += p.isNull() ? QLatin1Char(' ') : p;
            continue;
        }
        Auxiliar_detail::anexaEscapado(r, c);
    }
    // Runs after the filtering because that can create new runs: dropping a refused character that
    // stood between two blanks leaves them side by side.
    if (RetirarEspacos) {
        QString s;
        s.reserve(r.size());
        for (QChar c : r)
            if (!(c == u' ' && !s.isEmpty() && s.back() == u' '))
                s += c;
        r = s;
    }
    // The test keeps a text made only of blanks and breaks from becoming a row of separators.
    if (QuebraLinha && !r.trimmed().isEmpty()) {
        // Pairs are reduced first; otherwise one CR LF break would produce two separators.
        r.replace(QLatin1String("\r\n"), QLatin1String("\n"));
        r.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        // Put in after the escaping, so the separator reaches the document exactly as given,
        // markup included.
        r.replace(QLatin1Char('\n'), separador);
    }
    return r.trimmed();
}

// Reads the text once from left to right and never looks again at what it has produced, so
// "&amp;lt;" becomes "&lt;" and not "<". Raises EConvertError on a malformed numeric reference.
QString DecodificarTextoXML(const QString& texto)
{
    static const struct {
        const char* nome;
        char16_t c;
    } entidades[] = {{"&amp;", u'&'}, {"&lt;", u'<'}, {"&gt;", u'>'}, {"&quot;", u'"'}, {"&apos;", u'\''}};
    QString r;
    r.reserve(texto.size());
    const qsizetype n = texto.size();
    qsizetype i = 0;
    static const QLatin1String inicioCDATA("<![CDATA["), fimCDATA("]]>");
    while (i < n) {
        const QChar c = texto.at(i);
        // A CDATA section is character text written as it stands: its content is taken
        // without the markers and without looking for entities in it.
        if (c == u'<' && QStringView(texto).mid(i).startsWith(inicioCDATA)) {
            const qsizetype de = i + inicioCDATA.size();
            const qsizetype ate = texto.indexOf(fimCDATA, de);
            // A section without its end marker runs to the end of the text.
            r += QStringView(texto).mid(de, (ate < 0 ? n : ate) - de);
            i = ate < 0 ? n : ate + fimCDATA.size();
            continue;
        }
        if (c != u'&') {
            r += c;
            ++i;
            continue;
        }
        bool feito = false;
        for (const auto& e : entidades) {
            const QLatin1String nome(e.nome);
            if (QStringView(texto).mid(i).startsWith(nome)) {
                r += QChar(e.c);
                i += nome.size();
                feito = true;
                break;
            }
        }
        if (feito)
            continue;
        if (i + 1 < n && texto.at(i + 1) == u'#') {
            const bool hex = i + 2 < n && (texto.at(i + 2) == u'x' || texto.at(i + 2) == u'X');
            // Skips "&#" or "&#x". For "&#x41;" at position 0 the digits start at 3, the semicolon
            // is at 5, and "41" gives 65, the letter A.
            const qsizetype inicio = i + (hex ? 3 : 2);
            qsizetype fim = texto.indexOf(QLatin1Char(';'), inicio);
            const qsizetype depois = fim < 0 ? n : fim + 1;
            // Without a semicolon the rest of the text is taken as the digits: a final "&#65"
            // still gives A, but other characters after it raise the error.
            if (fim < 0)
                fim = n;
            const char32_t codigo = Auxiliar_detail::codigoDaReferencia(texto.mid(inicio, fim - inicio), hex ? 16 : 10,
                                                       texto.mid(i, depois - i));
            // Converts from the full code point, so one above U+FFFF becomes the two units it
            // needs.
            r += QString::fromUcs4(&codigo, 1);
            i = depois;
            continue;
        }
        // An ampersand that starts no known entity stays as plain text, and so does an unknown
        // name such as "&nbsp;".
        r += c;
        ++i;
    }
    return r.trimmed();
}

qint64 HexParaInteiro(const QString& texto)
{
    bool ok = false;
    const qint64 v = texto.trimmed().toLongLong(&ok, 16);
    // An empty text fails too, so the caller gets an error rather than a zero.
    if (!ok)
        throw EConvertError(QStringLiteral("'%1' não é um valor hexadecimal válido").arg(texto));
    return v;
}

QString HexParaTexto(const QString& texto)
{
    QString r;
    // Two digits make one character: "4142" gives "AB". With an odd length the last digit is
    // converted alone.
    for (qsizetype i = 0; i < texto.size(); i += 2)
        r += Auxiliar_detail::caractereDeCodigo(HexParaInteiro(texto.mid(i, 2)));
    return r;
}

QString AjustarNumeroEndereco(bool ajustar, const QString& numero)
{
    const QString n = numero.trimmed();
    // Only a purely numeric value is padded to three digits: "5" becomes "005" and "45" becomes
    // "045", while "S/N" or an empty value is just trimmed.
    if (!ajustar || !ContemSoDigitos(n))
        return n;
    if (n.size() == 1)
        return QStringLiteral("00") + n;
    if (n.size() == 2)
        return QStringLiteral("0") + n;
    return n;
}

// Asks whether the text begins with one of the items, not whether it equals one: "cde" matches the
// list "|ab|cd|" through "cd".
bool IniciaComItemLista(const QString& texto, const QString& lista)
{
    // The items stand between bars: the text before the first bar and after the last one is
    // not an item. Read in place, character by character, since the builder asks this
    // twice for every group and the lists are short.
    const char16_t* const l = QStringView(lista).utf16();
    const qsizetype n = lista.size();
    const char16_t* const t = QStringView(texto).utf16();
    const qsizetype tamanho = texto.size();
    // A list without a bar leaves the position at its end, so the loop below does not run and the
    // result is false.
    qsizetype i = 0;
    while (i < n && l[i] != u'|')
        ++i;
    for (qsizetype inicio = i + 1; inicio < n; ) {
        qsizetype fim = inicio;
        while (fim < n && l[fim] != u'|')
            ++fim;
        if (fim == n)
            break;  // after the last bar
        const qsizetype largura = fim - inicio;
        // The order of the tests matters: an empty item must not match every text, and the length
        // must be known to fit before t is read.
        if (largura > 0 && largura <= tamanho && t[0] == l[inicio] && std::equal(l + inicio, l + fim, t))
            return true;
        inicio = fim + 1;
    }
    return false;
}

// Counts positions from 1 and returns 0 when nothing is found. Looking for "b" in "abcb" from 3 on
// gives 4. A start below 1 means the beginning.
int PosicaoAPartirDe(const QString& sub, const QString& texto, int inicio)
{
    if (inicio < 1)
        inicio = 1;
    const qsizetype p = texto.indexOf(sub, inicio - 1);
    return p < 0 ? 0 : int(p) + 1;
}

// The first place of `agulha` in `texto` from `de` on, or -1. Tags are looked for all the
// time and most of them begin with "<" or "</", which stand everywhere in a document: the
// search runs on the first letter after them (a fast search for one character) and
// compares the whole tag only where that letter stands.
qsizetype AchaTag(QStringView texto, QStringView agulha, qsizetype de)
{
    const qsizetype n = agulha.size();
    // An empty tag has no letter to search for; it counts as found at de while that lies within
    // the text.
    if (n == 0)
        return de <= texto.size() ? de : -1;
    qsizetype k = 0;
    // Stops at the last character at the latest, so there is an anchor even for "</". For "</det>"
    // k is 2 and the anchor is "d".
    while (k + 1 < n && (agulha[k] == u'<' || agulha[k] == u'/'))
        ++k;
    const QChar ancora = agulha[k];
    const qsizetype ultimo = texto.size() - n;  // last place the whole tag fits
    // Starting k places further on keeps a match from beginning before de, and the limit keeps the
    // comparison within the text. For "<b>" in "<a><b>" the letter is found at 4, the limit is 3
    // and the result is 3. In a text shorter than the tag the limit is negative and nothing is
    // compared.
    for (qsizetype p = texto.indexOf(ancora, de + k); p >= 0 && p - k <= ultimo; p = texto.indexOf(ancora, p + 1)) {
        const qsizetype inicio = p - k;
        if (std::equal(agulha.begin(), agulha.end(), texto.begin() + inicio))
            return inicio;
    }
    return -1;
}
