/*
 * Turns the enumerations of the fiscal document model into code texts, version numbers, schema
 * names and display labels, and reads some of them back. Plain code conversions delegate to
 * EnumeradoToStr and StrToEnumerado, which work on the tables in Codigos, while the description
 * functions carry their labels in their own switches. A value without a label gives empty text
 * when it is an enumeration, but a text saying it is undefined when it is a raw number or string.
 * The functions share no mutable state and can be called in any order.
 */
#include "nfe/model/ConversaoNFe.h"

// Defines both directions from a single table, so writing and reading cannot drift apart. With
// TipoArma as Nome it yields TipoArmaToStr and StrToTipoArma. The expansion ends in a function
// body, which is why its uses carry no semicolon.
#define CONVERSAO_NFE_PAR(Nome, Tipo, Lista)                                             \
    QString Nome##ToStr(Tipo t) { return EnumeradoToStr(t, Codigos::Lista); }            \
    Tipo StrTo##Nome(bool& ok, const QString& s) { return StrToEnumerado(ok, s, Codigos::Lista); }

CONVERSAO_NFE_PAR(TipoNFe, TfisTipoNFe, TipoNFe)
CONVERSAO_NFE_PAR(FinalidadeNFe, TfisFinalidadeNFe, FinalidadeNFe)
CONVERSAO_NFE_PAR(ModeloDF, TfisModeloDF, ModeloDF)
CONVERSAO_NFE_PAR(TipoOperacao, TfisTipoOperacao, TipoOperacao)
CONVERSAO_NFE_PAR(CondicaoVeiculo, TfisCondicaoVeiculo, CondicaoVeiculo)
CONVERSAO_NFE_PAR(TipoArma, TfisTipoArma, TipoArma)
CONVERSAO_NFE_PAR(IndEscala, TfisIndEscala, IndEscala)
CONVERSAO_NFE_PAR(ModalidadeFrete, TfisModalidadeFrete, ModalidadeFrete)

#undef CONVERSAO_NFE_PAR

QString IndicadorNFeToStr(TfisIndicadorNFe t)
{
    // Written by hand because the macro would also define the reading direction.
    return EnumeradoToStr(t, Codigos::IndicadorNFe);
}

// Only moNFCe is tested, so every other value, even one outside the enumeration, gets the NFe
// prefix.
QString ModeloDFToPrefixo(TfisModeloDF t)
{
    return t == moNFCe ? QStringLiteral("NFCe") : QStringLiteral("NFe");
}

QString VersaoDFToStr(TfisVersaoDF t)
{
    return EnumeradoToStr(t, Codigos::VersaoDF);
}

double VersaoDFToDbl(TfisVersaoDF t)
{
    // There is no default branch; a value outside the listed versions leaves the switch and gives
    // 0, which no listed version uses.
    switch (t) {
    case ve200: return 2.00;
    case ve300: return 3.00;
    case ve310: return 3.10;
    case ve400: return 4.00;
    }
    return 0;
}

// Maps ranges rather than exact numbers, so every input finds a version and ok is set to true
// throughout. The tests must stay in ascending order, since each relies on the earlier ones having
// failed: 1.00 gives ve200, 3.05 gives ve300 and 5.00 gives ve400. Pass a real double: 3.10 held
// as a float widens to slightly less than the literal and would land in ve300.
TfisVersaoDF DblToVersaoDF(bool& ok, double d)
{
    // The thresholds are the same literals a version text such as "3.10" reads as.
    ok = true;
    if (d < 3.00)
        return ve200;
    if (d < 3.10)
        return ve300;
    if (d < 4.00)
        return ve310;
    return ve400;
}

QString VersaoQrCodeToStr(TfisVersaoQrCode t)
{
    return EnumeradoToStr(t, Codigos::VersaoQrCode);
}

double VersaoQrCodeToDbl(TfisVersaoQrCode t)
{
    // Here 0 is both the number of veqr000 and the result for an unlisted value, so a caller
    // cannot tell the two apart.
    switch (t) {
    case veqr000: return 0;
    case veqr100: return 1;
    case veqr200: return 2;
    }
    return 0;
}

QString LayOutToServico(TLayOut t)
{
    return EnumeradoToStr(t, Codigos::LayOutServico);
}

// Searches the same table that LayOutToServico writes from, so a changed service text takes effect
// in both directions.
TLayOut ServicoToLayOut(bool& ok, const QString& s)
{
    return StrToEnumerado(ok, s, Codigos::LayOutServico);
}

TSchemaNFe LayOutToSchema(TLayOut t)
{
    // The cast turns a negative value into a very large index, so the single comparison below
    // rejects both ends of the range. The table is read by position and must keep the order of
    // TLayOut.
    const auto i = static_cast<std::size_t>(t);
    return i < std::size(Codigos::LayOutSchema) ? Codigos::LayOutSchema[i] : schErro;
}

QString SchemaNFeToStr(TSchemaNFe t)
{
    // Adding 3 skips the leading "sch", so every table entry must be at least that long. An index
    // past the table gives a null string.
    const auto i = static_cast<std::size_t>(t);
    return i < std::size(Codigos::SchemaNFeNome) ? QString::fromLatin1(Codigos::SchemaNFeNome[i] + 3)
                                                    : QString();
}

// Undoes SchemaNFeToStr and also accepts file names. For example, "abc_v1.00.xsd" is cut to "abc",
// becomes "schabc" and is then compared with the table ignoring case. The matching position is
// cast to the enumeration, so the table order must follow TSchemaNFe; no match gives nullopt.
std::optional<TSchemaNFe> StrToSchemaNFe(const QString& s)
{
    // A file name is the schema name, an underscore, the version and the file ending.
    const qsizetype sublinhado = s.indexOf(u'_');
    // Text without an underscore is taken whole.
    QString nome = sublinhado >= 0 ? s.left(sublinhado) : s;
    if (!nome.startsWith(QLatin1String("sch"), Qt::CaseSensitive))
        nome.prepend(QLatin1String("sch"));
    for (std::size_t i = 0; i < std::size(Codigos::SchemaNFeNome); ++i)
        if (Conversao_detail::MesmoTextoSemCaixa(nome, Codigos::SchemaNFeNome[i]))
            return static_cast<TSchemaNFe>(i);
    return std::nullopt;
}

namespace ConversaoNFe {
namespace {

// The code followed directly by the text for an undefined code.
QString NaoDefinido(const QString& codigo, bool feminino)
{
    return codigo + (feminino ? QStringLiteral("NÃO DEFINIDA") : QStringLiteral("NÃO DEFINIDO"));
}

// A code text read as a decimal integer: optional sign and digits only; anything else,
// including a number out of range, counts as 0.
int CodigoInteiro(const QString& s)
{
    if (s.isEmpty())
        return 0;
    // Checked by hand because toInt alone would also accept surrounding spaces: " 5" counts as 0
    // here.
    for (qsizetype i = 0; i < s.size(); ++i) {
        const QChar c = s[i];
        // A sign is valid only in first place and with something after it, so a lone "-" gives 0.
        if (!(c >= u'0' && c <= u'9') && !(i == 0 && (c == u'-' || c == u'+') && s.size() > 1))
            return 0;
    }
    bool ok = false;
    const int n = s.toInt(&ok, 10);
    return ok ? n : 0;
}

} // namespace
} // namespace ConversaoNFe

QString TipoOperacaoToDescStr(TfisTipoOperacao t)
{
    // The labels are literals independent of the Codigos tables, so a new enumerator needs its own
    // case here or it yields empty text.
    switch (t) {
    case toVendaConcessionaria: return QStringLiteral("1-VENDA CONCESSIONÁRIA");
    case toFaturamentoDireto: return QStringLiteral("2-FAT. DIRETO CONS. FINAL");
    case toVendaDireta: return QStringLiteral("3-VENDA DIRETA");
    case toOutros: return QStringLiteral("0-OUTROS");
    }
    return {};
}

QString CondicaoVeiculoToDescStr(TfisCondicaoVeiculo t)
{
    switch (t) {
    case cvAcabado: return QStringLiteral("1-ACABADO");
    case cvInacabado: return QStringLiteral("2-INACABADO");
    case cvSemiAcabado: return QStringLiteral("3-SEMI-ACABADO");
    }
    return {};
}

QString TipoArmaToDescStr(TfisTipoArma t)
{
    switch (t) {
    case taUsoPermitido: return QStringLiteral("0-USO PERMITIDO");
    case taUsoRestrito: return QStringLiteral("1-USO RESTRITO");
    }
    return {};
}

QString RestricaoVeiculoToDescStr(int tpRest)
{
    // The known codes jump from 4 to 9; a 5 gives "5NÃO DEFINIDO".
    switch (tpRest) {
    case 0: return QStringLiteral("0-NÃO HÁ");
    case 1: return QStringLiteral("1-ALIENAÇÃO FIDUCIÁRIA");
    case 2: return QStringLiteral("2-RESERVA DE DOMICÍLIO");
    case 3: return QStringLiteral("3-RESERVA DE DOMÍNIO");
    case 4: return QStringLiteral("4-PENHOR DE VEÍCULOS");
    case 9: return QStringLiteral("9-OUTRAS");
    }
    return ConversaoNFe::NaoDefinido(QString::number(tpRest), false);
}

QString EspecieVeiculoToDescStr(int espVeic)
{
    // Known labels carry a two-digit code, but the fallback prints the number unpadded, so 8 gives
    // "8NÃO DEFINIDA".
    switch (espVeic) {
    case 1: return QStringLiteral("01-PASSAGEIRO");
    case 2: return QStringLiteral("02-CARGA");
    case 3: return QStringLiteral("03-MISTO");
    case 4: return QStringLiteral("04-CORRIDA");
    case 5: return QStringLiteral("05-TRAÇÃO");
    case 6: return QStringLiteral("06-ESPECIAL");
    case 7: return QStringLiteral("07-COLEÇÃO");
    }
    return ConversaoNFe::NaoDefinido(QString::number(espVeic), true);
}

QString TipoVeiculoToDescStr(int tpVeic)
{
    switch (tpVeic) {
    case 1: return QStringLiteral("01-BICICLETA");
    case 2: return QStringLiteral("02-CICLOMOTOR");
    case 3: return QStringLiteral("03-MOTONETA");
    case 4: return QStringLiteral("04-MOTOCICLETA");
    case 5: return QStringLiteral("05-TRICICLO");
    case 6: return QStringLiteral("06-AUTOMÓVEL");
    case 7: return QStringLiteral("07-MICROONIBUS");
    case 8: return QStringLiteral("08-ONIBUS");
    case 9: return QStringLiteral("09-BONDE");
    case 10: return QStringLiteral("10-REBOQUE");
    case 11: return QStringLiteral("11-SEMI-REBOQUE");
    case 12: return QStringLiteral("12-CHARRETE");
    case 13: return QStringLiteral("13-CAMIONETA");
    case 14: return QStringLiteral("14-CAMINHÃO");
    case 15: return QStringLiteral("15-CARROÇA");
    case 16: return QStringLiteral("16-CARRO DE MÃO");
    case 17: return QStringLiteral("17-CAMINHÃO TRATOR");
    case 18: return QStringLiteral("18-TRATOR DE RODAS");
    case 19: return QStringLiteral("19-TRATOR DE ESTEIRAS");
    case 20: return QStringLiteral("20-TRATOR MISTO");
    case 21: return QStringLiteral("21-QUADRICICLO");
    case 22: return QStringLiteral("22-CHASSI/PLATAFORMA");
    case 23: return QStringLiteral("23-CAMINHONETE");
    case 24: return QStringLiteral("24-SIDE-CAR");
    case 25: return QStringLiteral("25-UTILITÁRIO");
    case 26: return QStringLiteral("26-MOTOR-CASA");
    }
    return ConversaoNFe::NaoDefinido(QString::number(tpVeic), false);
}

QString CorDENATRANToDescStr(const QString& cCorDENATRAN)
{
    // Comparing as a number lets "1" and "01" reach the same label. Empty or non-numeric text
    // becomes 0, which must stay without a case so that it falls through to the undefined text.
    // That text repeats the original string, not the parsed number: "099" gives "099NÃO DEFINIDA".
    switch (ConversaoNFe::CodigoInteiro(cCorDENATRAN)) {
    case 1: return QStringLiteral("01-AMARELO");
    case 2: return QStringLiteral("02-AZUL");
    case 3: return QStringLiteral("03-BEGE");
    case 4: return QStringLiteral("04-BRANCA");
    case 5: return QStringLiteral("05-CINZA");
    case 6: return QStringLiteral("06-DOURADA");
    case 7: return QStringLiteral("07-GRENÁ");
    case 8: return QStringLiteral("08-LARANJA");
    case 9: return QStringLiteral("09-MARROM");
    case 10: return QStringLiteral("10-PRATA");
    case 11: return QStringLiteral("11-PRETA");
    case 12: return QStringLiteral("12-ROSA");
    case 13: return QStringLiteral("13-ROXA");
    case 14: return QStringLiteral("14-VERDE");
    case 15: return QStringLiteral("15-VERMELHA");
    case 16: return QStringLiteral("16-FANTASIA");
    }
    return ConversaoNFe::NaoDefinido(cCorDENATRAN, true);
}

QString CombustivelToDescStr(const QString& tpComb)
{
    // Parsed as in CorDENATRANToDescStr, so 0 must remain unlisted here too.
    switch (ConversaoNFe::CodigoInteiro(tpComb)) {
    case 1: return QStringLiteral("01-ÁLCOOL");
    case 2: return QStringLiteral("02-GASOLINA");
    case 3: return QStringLiteral("03-DIESEL");
    case 4: return QStringLiteral("04-GASOGÊNIO");
    case 5: return QStringLiteral("05-GÁS METANO");
    case 6: return QStringLiteral("06-ELETRICO/F INTERNA");
    case 7: return QStringLiteral("07-ELETRICO/F EXTERNA");
    case 8: return QStringLiteral("08-GASOLINA/GNC");
    case 9: return QStringLiteral("09-ÁLCOOL/GNC");
    case 10: return QStringLiteral("10-DIESEL / GNC");
    case 11: return QStringLiteral("11-VIDE CAMPO OBSERVAÇÃO");
    case 12: return QStringLiteral("12-ÁLCOOL/GNV");
    case 13: return QStringLiteral("13-GASOLINA/GNV");
    case 14: return QStringLiteral("14-DIESEL/GNV");
    case 15: return QStringLiteral("15-GÁS NATURAL VEICULAR");
    case 16: return QStringLiteral("16-ÁLCOOL/GASOLINA");
    case 17: return QStringLiteral("17-GASOLINA/ÁLCOOL/GNV");
    case 18: return QStringLiteral("18-GASOLINA/ELÉTRICO");
    }
    return ConversaoNFe::NaoDefinido(tpComb, false);
}

QString VINToDescStr(const QString& VIN)
{
    // The match is exact and case-sensitive; "r" or an empty string ends in the undefined text,
    // which here does not repeat the code received.
    if (VIN == QLatin1String("R"))
        return QStringLiteral("R-REMARCADO");
    if (VIN == QLatin1String("N"))
        return QStringLiteral("N-NORMAL");
    return QStringLiteral("NÃO DEFINIDA");
}

QString ModalidadeFreteToDescStr(TfisModalidadeFrete t, TfisVersaoDF versao)
{
    // Only ve400 selects the newer wording, and it affects just the first two modes:
    // mfContaDestinatario reads "1 - DESTINATARIO" under ve400 and "1 - DEST/REM" under ve310. A
    // further version added to the enumeration would get the older wording unless this test is
    // extended.
    const bool v400 = versao == ve400;
    switch (t) {
    case mfContaEmitente: return v400 ? QStringLiteral("0 - REMETENTE") : QStringLiteral("0 - EMITENTE");
    case mfContaDestinatario: return v400 ? QStringLiteral("1 - DESTINATARIO") : QStringLiteral("1 - DEST/REM");
    case mfContaTerceiros: return QStringLiteral("2 - TERCEIROS");
    case mfProprioRemetente: return QStringLiteral("3 - PROP/REMT");
    case mfProprioDestinatario: return QStringLiteral("4 - PROP/DEST");
    case mfSemFrete: return QStringLiteral("9 - SEM FRETE");
    }
    return {};
}
