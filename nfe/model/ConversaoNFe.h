// Coded fields that belong to the NF-e and NFC-e alone: the web-service layouts with their
// service names and schemas, the XML schemas, the state of the NF-e component, the note's
// type and purpose, the document model and layout version, the QR-code version, and the
// coded fields of vehicles, weapons, the relevant-scale flag and the freight modality; and
// the readable texts the DANFE prints for vehicles, weapons and freight.
//
// The table-driven converters follow the look-up rules of Conversao.h.
#pragma once

#include <QString>
#include <optional>

#include "nfe/model/Conversao.h"

enum TfisTipoNFe { tnEntrada, tnSaida };
enum TfisFinalidadeNFe { fnNormal, fnComplementar, fnAjuste, fnDevolucao };
enum TfisIndicadorNFe { inTodas, inSemManifestacaoComCiencia, inSemManifestacaoSemCiencia };
enum TfisModeloDF { moNFe, moNFCe };
enum TfisVersaoDF { ve200, ve300, ve310, ve400 };
enum TfisVersaoQrCode { veqr000, veqr100, veqr200 };
enum TfisTipoOperacao { toVendaConcessionaria, toFaturamentoDireto, toVendaDireta, toOutros };
enum TfisCondicaoVeiculo { cvAcabado, cvInacabado, cvSemiAcabado };
enum TfisTipoArma { taUsoPermitido, taUsoRestrito };
enum TfisIndEscala { ieRelevante, ieNaoRelevante, ieNenhum };
enum TfisModalidadeFrete {
    mfContaEmitente, mfContaDestinatario, mfContaTerceiros, mfProprioRemetente, mfProprioDestinatario, mfSemFrete
};

// Web-service layouts.
enum TLayOut {
    LayNfeRecepcao, LayNfeRetRecepcao, LayNfeCancelamento, LayNfeInutilizacao, LayNfeConsulta, LayNfeStatusServico,
    LayNfeCadastro, LayNFeCCe, LayNFeEvento, LayNFeEventoAN, LayNFeConsNFeDest, LayNFeDownloadNFe,
    LayNfeAutorizacao, LayNfeRetAutorizacao, LayAdministrarCSCNFCe, LayDistDFeInt, LayNFCeEPEC
};

// XML schemas; the name of each is its value's name without "sch".
enum TSchemaNFe {
    schErro, schNfe, schcancNFe, schInutNFe, schEnvCCe, schEnvEventoCancNFe, schEnvConfRecebto, schEnvEPEC,
    schresNFe, schresEvento, schprocNFe, schprocEventoNFe, schconsReciNFe, schconsSitNFe, schconsStatServ,
    schconsCad, schenvEvento, schconsNFeDest, schdownloadNFe, schretEnviNFe, schadmCscNFCe, schdistDFeInt,
    scheventoEPEC
};

// State of the NF-e component and of each web service (no code texts).
enum TStatusZUZuNFe {
    stIdle, stNFeStatusServico, stNFeRecepcao, stNFeRetRecepcao, stNFeConsulta, stNFeCancelamento,
    stNFeInutilizacao, stNFeRecibo, stNFeCadastro, stNFeEmail, stNFeCCe, stNFeEvento, stConsNFeDest,
    stDownloadNFe, stAdmCSCNFCe, stDistDFeInt, stEnvioWebService
};

namespace Codigos {

inline constexpr TParEnumerado<TfisTipoNFe> TipoNFe[] = {{"0", tnEntrada}, {"1", tnSaida}};
inline constexpr TParEnumerado<TfisFinalidadeNFe> FinalidadeNFe[] = {
    {"1", fnNormal}, {"2", fnComplementar}, {"3", fnAjuste}, {"4", fnDevolucao}};
inline constexpr TParEnumerado<TfisIndicadorNFe> IndicadorNFe[] = {
    {"0", inTodas}, {"1", inSemManifestacaoComCiencia}, {"2", inSemManifestacaoSemCiencia}};
inline constexpr TParEnumerado<TfisModeloDF> ModeloDF[] = {{"55", moNFe}, {"65", moNFCe}};
inline constexpr TParEnumerado<TfisVersaoDF> VersaoDF[] = {
    {"2.00", ve200}, {"3.00", ve300}, {"3.10", ve310}, {"4.00", ve400}};
inline constexpr TParEnumerado<TfisVersaoQrCode> VersaoQrCode[] = {{"0", veqr000}, {"1", veqr100}, {"2", veqr200}};
// "0" belongs to the last value; an unknown text reads as a dealer's sale.
inline constexpr TParEnumerado<TfisTipoOperacao> TipoOperacao[] = {
    {"1", toVendaConcessionaria}, {"2", toFaturamentoDireto}, {"3", toVendaDireta}, {"0", toOutros}};
inline constexpr TParEnumerado<TfisCondicaoVeiculo> CondicaoVeiculo[] = {
    {"1", cvAcabado}, {"2", cvInacabado}, {"3", cvSemiAcabado}};
inline constexpr TParEnumerado<TfisTipoArma> TipoArma[] = {{"0", taUsoPermitido}, {"1", taUsoRestrito}};
inline constexpr TParEnumerado<TfisIndEscala> IndEscala[] = {{"S", ieRelevante}, {"N", ieNaoRelevante}, {"", ieNenhum}};
inline constexpr TParEnumerado<TfisModalidadeFrete> ModalidadeFrete[] = {
    {"0", mfContaEmitente},    {"1", mfContaDestinatario},   {"2", mfContaTerceiros},
    {"3", mfProprioRemetente}, {"4", mfProprioDestinatario}, {"9", mfSemFrete}};

// Service names, the keys of the web-service parameter file. Three layouts share
// "RecepcaoEvento": reading it gives the last of them.
inline constexpr TParEnumerado<TLayOut> LayOutServico[] = {
    {"NfeRecepcao", LayNfeRecepcao},
    {"NfeRetRecepcao", LayNfeRetRecepcao},
    {"NfeCancelamento", LayNfeCancelamento},
    {"NfeInutilizacao", LayNfeInutilizacao},
    {"NfeConsultaProtocolo", LayNfeConsulta},
    {"NfeStatusServico", LayNfeStatusServico},
    {"NfeConsultaCadastro", LayNfeCadastro},
    {"RecepcaoEvento", LayNFeCCe},
    {"RecepcaoEvento", LayNFeEvento},
    {"RecepcaoEvento", LayNFeEventoAN},
    {"NfeConsultaDest", LayNFeConsNFeDest},
    {"NfeDownloadNF", LayNFeDownloadNFe},
    {"NfeAutorizacao", LayNfeAutorizacao},
    {"NfeRetAutorizacao", LayNfeRetAutorizacao},
    {"AdministrarCSCNFCe", LayAdministrarCSCNFCe},
    {"NFeDistribuicaoDFe", LayDistDFeInt},
    {"EventoEPEC", LayNFCeEPEC}};

// The schema that validates each layout's message, indexed by the layout.
inline constexpr TSchemaNFe LayOutSchema[] = {
    schNfe,         schconsReciNFe, schcancNFe,     schInutNFe,     schconsSitNFe, schconsStatServ,
    schconsCad,     schenvEvento,   schenvEvento,   schenvEvento,   schconsNFeDest, schdownloadNFe,
    schNfe,         schretEnviNFe,  schadmCscNFCe,  schdistDFeInt,  scheventoEPEC};
static_assert(std::size(LayOutSchema) == std::size_t(LayNFCeEPEC) + 1, "one schema per layout");

// The value names of the schemas, indexed by the value.
inline constexpr const char* SchemaNFeNome[] = {
    "schErro",        "schNfe",           "schcancNFe",      "schInutNFe",       "schEnvCCe",
    "schEnvEventoCancNFe", "schEnvConfRecebto", "schEnvEPEC", "schresNFe",       "schresEvento",
    "schprocNFe",     "schprocEventoNFe", "schconsReciNFe",  "schconsSitNFe",    "schconsStatServ",
    "schconsCad",     "schenvEvento",     "schconsNFeDest",  "schdownloadNFe",   "schretEnviNFe",
    "schadmCscNFCe",  "schdistDFeInt",    "scheventoEPEC"};
static_assert(std::size(SchemaNFeNome) == std::size_t(scheventoEPEC) + 1, "one name per schema");

} // namespace Codigos

QString TipoNFeToStr(TfisTipoNFe t);
TfisTipoNFe StrToTipoNFe(bool& ok, const QString& s);
QString FinalidadeNFeToStr(TfisFinalidadeNFe t);
TfisFinalidadeNFe StrToFinalidadeNFe(bool& ok, const QString& s);
QString IndicadorNFeToStr(TfisIndicadorNFe t);
QString ModeloDFToStr(TfisModeloDF t);
TfisModeloDF StrToModeloDF(bool& ok, const QString& s);
// "NFCe" for moNFCe, "NFe" for any other value.
QString ModeloDFToPrefixo(TfisModeloDF t);
QString VersaoDFToStr(TfisVersaoDF t);
double VersaoDFToDbl(TfisVersaoDF t);
// Below 3.00 ve200, below 3.10 ve300, below 4.00 ve310, else ve400; ok is always true.
TfisVersaoDF DblToVersaoDF(bool& ok, double d);
QString VersaoQrCodeToStr(TfisVersaoQrCode t);
double VersaoQrCodeToDbl(TfisVersaoQrCode t);
QString TipoOperacaoToStr(TfisTipoOperacao t);
TfisTipoOperacao StrToTipoOperacao(bool& ok, const QString& s);
QString CondicaoVeiculoToStr(TfisCondicaoVeiculo t);
TfisCondicaoVeiculo StrToCondicaoVeiculo(bool& ok, const QString& s);
QString TipoArmaToStr(TfisTipoArma t);
TfisTipoArma StrToTipoArma(bool& ok, const QString& s);
QString IndEscalaToStr(TfisIndEscala t);
TfisIndEscala StrToIndEscala(bool& ok, const QString& s);
QString ModalidadeFreteToStr(TfisModalidadeFrete t);
TfisModalidadeFrete StrToModalidadeFrete(bool& ok, const QString& s);

QString LayOutToServico(TLayOut t);
TLayOut ServicoToLayOut(bool& ok, const QString& s);
TSchemaNFe LayOutToSchema(TLayOut t);

// The schema name (the value's name without "sch").
QString SchemaNFeToStr(TSchemaNFe t);
// A schema name or schema file name ("procEventoNFe_v1.00.xsd") to its schema; empty when
// no schema bears the name.
std::optional<TSchemaNFe> StrToSchemaNFe(const QString& s);

// Texts printed on the DANFE. Integer and text codes outside the table give the code
// followed directly by "NÃO DEFINIDO" or "NÃO DEFINIDA".
QString TipoOperacaoToDescStr(TfisTipoOperacao t);
QString CondicaoVeiculoToDescStr(TfisCondicaoVeiculo t);
QString TipoArmaToDescStr(TfisTipoArma t);
QString RestricaoVeiculoToDescStr(int tpRest);
QString EspecieVeiculoToDescStr(int espVeic);
QString TipoVeiculoToDescStr(int tpVeic);
QString CorDENATRANToDescStr(const QString& cCorDENATRAN);
QString CombustivelToDescStr(const QString& tpComb);
QString VINToDescStr(const QString& VIN);
QString ModalidadeFreteToDescStr(TfisModalidadeFrete t, TfisVersaoDF versao);
