// Auxiliary routines that every fiscal-document unit shares: state abbreviations and their
// IBGE codes, the checks of access keys, municipality, country, SUFRAMA and service codes, the
// fields of an access key, the UTC offset of a state on a date with the Brazilian summer-time
// rule, date-time text for XML, and the two text filters of XML content (escaping on the way
// out, decoding on the way in). Also the time-zone setting that the offset routine consults.
//
// Apart from the one unit-wide time-zone setting nothing here keeps state. Only the setter of
// TTimeZoneConf::TimeZoneStr raises for bad input (and the two conversions noted below).
#pragma once

#include <QList>
#include <QString>

#include "platform/DateTime.h"

// ==== States and codes

// The two letters of a state's IBGE code (90 gives "DF"); empty for 91 and unknown codes.
QString CodigoParaUF(int codigo);
// The IBGE code of a state's abbreviation; 0 for "EX" and for an unknown abbreviation.
int UFparaCodigo(const QString& UF);
// True for the codes of the 27 states and 90.
bool ValidarCodigoUF(int codigo);
// True for the 27 states and "EX".
bool ValidarUFDFe(const QString& UF);
// A seven-digit IBGE municipality code with its check digit (9999999, abroad, and the listed
// exempt codes are valid).
bool ValidarMunicipio(int codigo);
// 1 when the country code is listed, 0 when its check digit is right, -1 when it is wrong.
int VerificarCodigoPais(int codigo);
// The SUFRAMA registration's check; raises EConvertError when one of the first nine
// characters of a text of at least nine digits is not a digit.
bool ValidarInscricaoSuframa(const QString& inscricao);
// A code of the service list, written without its dot (101 for "1.01").
bool ValidarItemListaServicos(int codigo);
// A model of a referenced document: 1 or 2 from layout 4 on, only 1 before.
bool ValidarModeloReferenciado(int modelo, double versao);
// The document validator of the platform on a CNPJ, CPF or GTIN (see platform/Documentos.h).
// The first place of `agulha` in `texto` from `de` on, or -1 (as QStringView::indexOf),
// quicker for tags: see the definition.
qsizetype AchaTag(QStringView texto, QStringView agulha, qsizetype de = 0);

bool ValidarCNPJDFe(const QString& CNPJ);
bool ValidarCPFDFe(const QString& CPF);
bool ValidarGTINDFe(const QString& GTIN);
// The state registration of the state UF by the state's rule ("ISENTO" passes), and the
// GS1 prefix of a GTIN (see platform/Documentos.h).
bool ValidarIEDFe(const QString& IE, const QString& UF);
bool ValidarPrefixoGTINDFe(const QString& GTIN);

// ==== Access key (44 digits: cUF 2, year and month 4, CNPJ 14, model 2, series 3, number 9,
// emission type 1, numeric code 8, check digit 1)

// The check digit of the first 43 digits (weights 4, 3, 2, then 9 down to 2, repeating);
// false with digito 0 when the text, without its non-digits, is not 43 digits long.
bool CalcularDigitoChave(int& digito, const QString& chave);
// 44 digits (non-digits dropped) with the right check digit, an accepted state code, a valid
// year and month and a valid CNPJ.
bool ValidarChave(const QString& chave);
// Four digits whose last two are a month (01 to 12).
bool ValidarAnoMesChave(const QString& anoMes);
QString ExtrairModeloChave(const QString& chave);        // "55", "65", ... or empty
int ExtrairCodigoUFChave(const QString& chave);          // digits 1-2, not validated
int ExtrairTipoEmissaoChave(const QString& chave);       // digit 35 for models 55 and 65, else 0
int ExtrairCodigoNumericoChave(const QString& chave);    // digits 36-43 (38-43 for model 59)
int ExtrairDigitoChave(const QString& chave);            // the last digit

// ==== Dates, times and zones

// "yyyy-mm-ddThh:nn:ss": no fraction, no offset.
QString FormatarDataHoraXML(TDateTime valor);
// n in decimal with leading zeros, keeping the last `tamanho` characters (123, 2 -> "23").
QString IntToStrZero(qint64 n, int tamanho);

enum TTimeZoneModoDeteccao { tzSistema, tzPCN, tzManual };

// How the UTC offset of the documents is found: the system's own, the states' rule, or a
// fixed text.
class TTimeZoneConf {
public:
    TTimeZoneModoDeteccao ModoDeteccao() const { return FModoDeteccao; }
    void SetModoDeteccao(TTimeZoneModoDeteccao modo);
    QString TimeZoneStr() const { return FTimeZoneStr; }
    // Outside tzManual the text is emptied and the value ignored; in tzManual a blank value
    // stores the system's offset, any other is checked ("-03:00") and stored, or refused with
    // an EKorva naming the first rule it breaks.
    void SetTimeZoneStr(const QString& valor);
    // Copies mode and text directly, without checks.
    void Assign(const TTimeZoneConf& origem);

private:
    TTimeZoneModoDeteccao FModoDeteccao = tzSistema;
    QString FTimeZoneStr;
};

// The unit-wide setting, created with its defaults on first use; FusoHorarioUF reads it.
TTimeZoneConf& TimeZoneConf();

// The UTC offset of the state on the date ("-03:00"), by TimeZoneConf().ModoDeteccao(): in
// tzSistema the state's zone in the system's zone database (the states' table when the system
// lacks it), in tzPCN the states' table, in tzManual the fixed text.
QString FusoHorarioUF(const QString& UF, TDateTime data);
// The moment (this computer's local time) as the state's time of the same instant, in the
// documents' form "yyyy-mm-ddThh:nn:ss" followed by the state's offset ("-03:00"). With a fixed
// offset typed in (tzManual) the moment's own digits go with that offset.
QString DataHoraXMLDaUF(const QString& UF, TDateTime momento);
// Whether the state was in summer time on the date. Summer time was abolished in 2019: from
// the 2019/2020 season on the answer is always false.
bool HorarioDeVeraoUF(const QString& UF, TDateTime data);
// The operating system's current offset from UTC, as "+hh:mm" or "-hh:mm".
QString FusoHorarioSistema();
// The system zone's offset in force at that local date and time (a summer date of a year
// that had summer time gets the summer offset).
QString FusoHorarioSistema(TDateTime data);

// ==== Text

// The ASCII digits of the text, in their order ("12.345-6" -> "123456").
QString ApenasDigitos(const QString& texto);
// True when the text is not empty and every character is an ASCII digit.
bool ContemSoDigitos(const QString& texto);

// The content filter of XML text:
//  1. With RetirarAcentos accented letters become their plain letters, and the other
//     characters that the layout's text type allows beyond ASCII (U+00A0 to U+00FF) become
//     blanks.
//  2. A character that the layout's text type forbids (a control character other than line
//     feed and carriage return, anything above U+00FF such as "–", "€", "“" or an emoji, a
//     lone surrogate) is left out and, when naoPermitidos is given, its code point is added
//     to it (once per character).
//  3. "&", "<", ">", double quote and apostrophe become "&amp;", "&lt;", "&gt;", "&quot;"
//     and "&#39;".
//  4. With RetirarEspacos every run of blanks becomes one blank.
//  5. With QuebraLinha, when the text is not blank, CR LF, lone CR and lone LF become the
//     separator.
//  6. The result is trimmed.
// The text stays Unicode; the writer saves it as UTF-8.
QString FiltrarTextoXML(bool RetirarEspacos, const QString& texto, bool RetirarAcentos = true,
                        bool QuebraLinha = true, const QString& separador = QStringLiteral(";"),
                        QList<char32_t>* naoPermitidos = nullptr);
// Only step 3 of FiltrarTextoXML: the five characters XML gives a meaning to become their
// entities; nothing else changes.
QString EscaparTextoXML(const QString& texto);
// The decoding of XML content, in one pass: "&amp;", "&lt;", "&gt;", "&quot;", "&apos;" and
// the character references "&#N;" and "&#xH;" become their characters ("&amp;lt;" gives
// "&lt;"); the result is trimmed. A reference that runs to the end of the text without ";"
// is read up to the end. A reference whose digits are not digits of its base, or that names
// no character, raises EConvertError.
QString DecodificarTextoXML(const QString& texto);
// The text as a hexadecimal number; EConvertError when it is not one.
qint64 HexParaInteiro(const QString& texto);
// Every pair of hexadecimal digits becomes the character with that code.
QString HexParaTexto(const QString& texto);
// The trimmed address number; with `ajustar` a number of one or two digits gets zeros in
// front up to three ("7" -> "007"); anything else is left as it is.
QString AjustarNumeroEndereco(bool ajustar, const QString& numero);
template <typename T>
T IifVariant(bool condicao, const T& a, const T& b)
{
    return condicao ? a : b;
}
// True when the text begins with one of the items of a list "|item1|item2|" (an empty item
// matches nothing; a list without bars matches nothing).
bool IniciaComItemLista(const QString& texto, const QString& lista);
// The first position (1-based) of sub in texto at or after inicio; 0 when absent.
int PosicaoAPartirDe(const QString& sub, const QString& texto, int inicio = 1);
