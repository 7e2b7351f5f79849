// Coded fields of the fiscal layouts (NF-e, NFC-e, TXT and INI layouts, events, web-service
// replies, CF-e): each field is held as a value of one of these enumerations, and the
// converters turn a value into the code text that is written and a code text back into a
// value.
//
// Every table-driven converter is one of the two generic look-ups below over one constant
// code list of (code text, value) pairs:
//   - text to value: the text is compared without regard to ASCII letter case, with no
//     trimming; the last matching pair wins; an unknown text gives the value of the list's
//     FIRST pair (not ordinal 0) with ok false;
//   - value to text: the last pair with that value gives its text; a value without a pair
//     gives an empty text.
// The order of a list, its duplicates and its omissions are behaviour: keep them.
//
// Nothing here raises or keeps state; the lists are constants, so any thread may use them.
// The NF-e-only enumerations (layouts, schemas, model, version, vehicles, freight) and the
// printed descriptions are in ConversaoNFe.h.
#pragma once

#include <QString>
#include <QStringView>
#include <cstddef>
#include <initializer_list>
#include <iterator>
#include <type_traits>

// One pair of a code list. Texts are UTF-8.
template <typename E>
struct TParEnumerado {
    const char* Texto;
    E Valor;
};

namespace Conversao_detail {
// Equal without regard to the letter case of ASCII letters; no trimming, no other folding.
bool MesmoTextoSemCaixa(QStringView s, const char* texto);
bool MesmoTextoSemCaixa(QStringView s, QStringView texto);
inline QString ParaQString(const char* t) { return QString::fromUtf8(t); }
inline QString ParaQString(QStringView t) { return t.toString(); }
inline QString ParaQString(const QString& t) { return t; }

template <typename E, typename It>
E ProcuraPorTexto(bool& ok, QStringView s, It inicio, It fim)
{
    // Every pair is looked at: a later match overrides an earlier one.
    bool achou = false;
    E resultado{};
    for (It i = inicio; i != fim; ++i)
        if (MesmoTextoSemCaixa(s, i->Texto)) {
            resultado = i->Valor;
            achou = true;
        }
    ok = achou;
    if (!achou && inicio != fim)
        resultado = inicio->Valor;
    return resultado;
}
} // namespace Conversao_detail

// Text to value over a list of pairs.
template <typename Pares>
auto StrToEnumerado(bool& ok, const QString& s, const Pares& pares)
    -> std::remove_cvref_t<decltype(std::begin(pares)->Valor)>
{
    using E = std::remove_cvref_t<decltype(std::begin(pares)->Valor)>;
    return Conversao_detail::ProcuraPorTexto<E>(ok, s, std::begin(pares), std::end(pares));
}

// Value to text over a list of pairs.
template <typename E, typename Pares>
QString EnumeradoToStr(E valor, const Pares& pares)
{
    const char* resultado = "";
    for (const auto& par : pares)
        if (par.Valor == valor)
            resultado = par.Texto;
    return QString::fromUtf8(resultado);
}

// Text to value over two parallel lists (texts, values). Lists of unequal length are read
// up to the shorter one.
template <typename Textos, typename Valores>
auto StrToEnumerado(bool& ok, const QString& s, const Textos& textos, const Valores& valores)
    -> std::remove_cvref_t<decltype(*std::begin(valores))>
{
    using E = std::remove_cvref_t<decltype(*std::begin(valores))>;
    bool achou = false;
    E resultado{};
    auto t = std::begin(textos);
    auto v = std::begin(valores);
    const auto primeiro = v;
    for (; t != std::end(textos) && v != std::end(valores); ++t, ++v)
        if (Conversao_detail::MesmoTextoSemCaixa(s, *t)) {
            resultado = *v;
            achou = true;
        }
    ok = achou;
    if (!achou && primeiro != std::end(valores) && std::begin(textos) != std::end(textos))
        resultado = *primeiro;
    return resultado;
}

template <typename E>
E StrToEnumerado(bool& ok, const QString& s, std::initializer_list<const char*> textos,
                 std::initializer_list<E> valores)
{
    return StrToEnumerado<std::initializer_list<const char*>, std::initializer_list<E>>(ok, s, textos, valores);
}

// Value to text over two parallel lists (texts, values).
template <typename E, typename Textos, typename Valores>
QString EnumeradoToStr(E valor, const Textos& textos, const Valores& valores)
{
    QString resultado;
    auto t = std::begin(textos);
    auto v = std::begin(valores);
    for (; t != std::end(textos) && v != std::end(valores); ++t, ++v)
        if (*v == valor)
            resultado = Conversao_detail::ParaQString(*t);
    return resultado;
}

template <typename E>
QString EnumeradoToStr(E valor, std::initializer_list<const char*> textos, std::initializer_list<E> valores)
{
    return EnumeradoToStr<E, std::initializer_list<const char*>, std::initializer_list<E>>(valor, textos, valores);
}

// ==== Identification, parties, operation and payment ====

enum TfisTipoAmbiente { taProducao, taHomologacao };
enum TfisTipoEmissao { teNormal, teContingencia, teSCAN, teDPEC, teFSDA, teSVCAN, teSVCRS, teSVCSP, teOffLine };
enum TfisTipoImpressao { tiSemGeracao, tiRetrato, tiPaisagem, tiSimplificado, tiNFCe, tiMsgEletronica };
enum TfisProcessoEmissao {
    peAplicativoContribuinte, peAvulsaFisco, peAvulsaContribuinte, peContribuinteAplicativoFisco
};
enum TfisIndicadorPagamento { ipVista, ipPrazo, ipOutras, ipNenhum };
enum TfisDestinoOperacao { doInterna, doInterestadual, doExterior };
enum TfisConsumidorFinal { cfNao, cfConsumidorFinal };
enum TfisPresencaComprador {
    pcNao, pcPresencial, pcInternet, pcTeleatendimento, pcEntregaDomicilio, pcPresencialForaEstabelecimento, pcOutros
};
enum TfisindIEDest { inContribuinte, inIsento, inNaoContribuinte };
enum TfisCRT { crtSimplesNacional, crtSimplesExcessoReceita, crtRegimeNormal };
enum TfisIndicadorTotal { itSomaTotalNFe, itNaoSomaTotalNFe };
enum TfisECFModRef { ECFModRefVazio, ECFModRef2B, ECFModRef2C, ECFModRef2D };
enum TfisTipoViaTransp {
    tvMaritima, tvFluvial, tvLacustre, tvAerea, tvPostal, tvFerroviaria, tvRodoviaria, tvConduto,
    tvMeiosProprios, tvEntradaSaidaFicta, tvCourier, tvHandcarry
};
enum TfisTipoIntermedio { tiContaPropria, tiContaOrdem, tiEncomenda };
enum TfisFormaPagamento {
    fpDinheiro, fpCheque, fpCartaoCredito, fpCartaoDebito, fpCreditoLoja, fpValeAlimentacao, fpValeRefeicao,
    fpValePresente, fpValeCombustivel, fpDuplicataMercantil, fpBoletoBancario, fpSemPagamento, fpOutro
};
enum TfisBandeiraCartao {
    bcVisa, bcMasterCard, bcAmericanExpress, bcSorocred, bcDinersClub, bcElo, bcHipercard, bcAura, bcCabal, bcOutros
};
enum TtpIntegra { tiNaoInformado, tiPagIntegrado, tiPagNaoIntegrado };

// Enumerations without code texts.
// How the XML text builder formats a field.
enum TfisTipoCampo {
    tcStr, tcInt, tcDat, tcDatHor, tcEsp, tcDe2, tcDe3, tcDe4, tcDe10, tcHor, tcDe6, tcDatCFe, tcHorCFe,
    tcDatVcto, tcDatHorCFe, tcBoolStr, tcStrOrig, tcNumStr
};
// When the writer emits the signature block.
enum TfisTagAssinatura { taSempre, taNunca, taSomenteSeAssinada, taSomenteParaNaoAssinada };
// Printed-document settings: decimal places as a number or a mask, receipt-stub position,
// which unit, quantity and value an item line shows.
enum TDetFormato { tdetInteger, tdetMascara };
enum TPosRecibo { prCabecalho, prRodape, prEsquerda };
enum TImprimirUnidQtdeValor { iuComercial, iuTributavel, iuComercialETributavel };

// ==== Tax situations ====

enum TfisOrigemMercadoria {
    oeNacional, oeEstrangeiraImportacaoDireta, oeEstrangeiraAdquiridaBrasil, oeNacionalConteudoImportacaoSuperior40,
    oeNacionalProcessosBasicos, oeNacionalConteudoImportacaoInferiorIgual40, oeEstrangeiraImportacaoDiretaSemSimilar,
    oeEstrangeiraAdquiridaBrasilSemSimilar, oeNacionalConteudoImportacaoSuperior70
};
enum TfisDeterminacaoBaseIcms { dbiMargemValorAgregado, dbiPauta, dbiPrecoTabelado, dbiValorOperacao };
enum TfisDeterminacaoBaseIcmsST {
    dbisPrecoTabelado, dbisListaNegativa, dbisListaPositiva, dbisListaNeutra, dbisMargemValorAgregado, dbisPauta
};
enum TfisMotivoDesoneracaoICMS {
    mdiTaxi, mdiDeficienteFisico, mdiProdutorAgropecuario, mdiFrotistaLocadora, mdiDiplomaticoConsular,
    mdiAmazoniaLivreComercio, mdiSuframa, mdiVendaOrgaosPublicos, mdiOutros, mdiDeficienteCondutor,
    mdiDeficienteNaoCondutor, mdiOrgaoFomento, mdiOlimpiadaRio2016, mdiSolicitadoFisco
};
enum TfisCSTIcms {
    cst00, cst10, cst20, cst30, cst40, cst41, cst45, cst50, cst51, cst60, cst70, cst80, cst81, cst90,
    cstPart10, cstPart90, cstRep41, cstVazio, cstICMSOutraUF, cstICMSSN, cstRep60
};
enum TfisCSOSNIcms {
    csosnVazio, csosn101, csosn102, csosn103, csosn201, csosn202, csosn203, csosn300, csosn400, csosn500, csosn900
};
enum TfisCstIpi { ipi00, ipi49, ipi50, ipi99, ipi01, ipi02, ipi03, ipi04, ipi05, ipi51, ipi52, ipi53, ipi54, ipi55 };
enum TfisCstPis {
    pis01, pis02, pis03, pis04, pis05, pis06, pis07, pis08, pis09, pis49, pis50, pis51, pis52, pis53, pis54, pis55,
    pis56, pis60, pis61, pis62, pis63, pis64, pis65, pis66, pis67, pis70, pis71, pis72, pis73, pis74, pis75, pis98,
    pis99
};
enum TfisCstCofins {
    cof01, cof02, cof03, cof04, cof05, cof06, cof07, cof08, cof09, cof49, cof50, cof51, cof52, cof53, cof54, cof55,
    cof56, cof60, cof61, cof62, cof63, cof64, cof65, cof66, cof67, cof70, cof71, cof72, cof73, cof74, cof75, cof98,
    cof99
};
enum TfisISSQNcSitTrib {
    ISSQNcSitTribVazio, ISSQNcSitTribNORMAL, ISSQNcSitTribRETIDA, ISSQNcSitTribSUBSTITUTA, ISSQNcSitTribISENTA
};
enum TfisindISS {
    iiExigivel, iiNaoIncidencia, iiIsencao, iiExportacao, iiImunidade, iiExigSuspDecisaoJudicial, iiExigSuspProcessoAdm
};
enum TfisindIncentivo { iiSim, iiNao };
enum TfisRegTribISSQN {
    RTISSMicroempresaMunicipal, RTISSEstimativa, RTISSSociedadeProfissionais, RTISSCooperativa, RTISSMEI, RTISSMEEPP,
    RTISSNenhum
};
// Whether the ISS is withheld: kept and copied by the model, written and read by no layout.
enum TfisindISSRet { iirSim, iirNao };

// ==== Events, web-service replies, process references and the CF-e ====

enum TfisTipoAutor { taEmpresaEmitente, taEmpresaDestinataria, taEmpresa, taFisco, taRFB, taOutros };
enum TfisIndicadorEmissor { ieTodos, ieRaizCNPJDiferente };
enum TfisIndicadorContinuacao { icNaoPossuiMaisDocumentos, icPossuiMaisDocumentos };
enum TfisSituacaoManifDest { smdSemManifestacao, smdConfirmada, smdDesconhecida, smdOperacaoNaoRealizada, smdCiencia };
enum TSituacaoDFe { snAutorizado, snDenegado, snCancelado, snEncerrado };
enum TpcteModal { mdRodoviario, mdAereo, mdAquaviario, mdFerroviario, mdDutoviario, mdMultimodal };
enum TfisIndOperacao { ioConsultaCSC, ioNovoCSC, ioRevogaCSC };
enum TfisIndicadorProcesso { ipSEFAZ, ipJusticaFederal, ipJusticaEstadual, ipSecexRFB, ipOutros };
enum TfisRegTrib { RTSimplesNacional, RTRegimeNormal };
enum TfisindRatISSQN { irSim, irNao };
enum TfisindRegra { irArredondamento, irTruncamento };
enum TfisCodigoMP {
    mpDinheiro, mpCheque, mpCartaodeCredito, mpCartaodeDebito, mpCreditoLoja, mpValeAlimentacao, mpValeRefeicao,
    mpValePresente, mpValeCombustivel, mpOutros
};
// Event types of the national document family; code and folder name by position in
// Codigos::TpEvento. Two values keep their lower-case third letter.
enum TfisTpEvento {
    teNaoMapeado, teCCe, teCancelamento, teManifDestConfirmacao, teManifDestCiencia, teManifDestDesconhecimento,
    teManifDestOperNaoRealizada, teEncerramento, teEPEC, teInclusaoCondutor, teMultiModal, teRegistroPassagem,
    teRegistroPassagemBRId, teEPECNFe, teRegistroCTe, teRegistroPassagemNFeCancelado, teRegistroPassagemNFeRFID,
    teCTeCancelado, teMDFeCancelado, teVistoriaSuframa, tePedProrrog1, tePedProrrog2, teCanPedProrrog1,
    teCanPedProrrog2, teEventoFiscoPP1, teEventoFiscoPP2, teEventoFiscoCPP1, teEventoFiscoCPP2,
    teRegistroPassagemNFe, teConfInternalizacao, teCTeAutorizado, teMDFeAutorizado, tePrestDesacordo, teGTV,
    teMDFeAutorizado2, teNaoEmbarque, teMDFeCancelado2, teMDFeAutorizadoComCTe, teRegPasNfeProMDFe,
    teRegPasNfeProMDFeCte, teRegPasAutMDFeComCte, teCancelamentoMDFeAutComCTe, teAverbacaoExportacao,
    teAutCteComplementar, teCancCteComplementar, teCTeSubstituicao, teCTeAnulacao, teLiberacaoEPEC,
    teLiberacaoPrazoCanc, teAutorizadoRedespacho, teautorizadoRedespIntermed, teAutorizadoSubcontratacao,
    teautorizadoServMultimodal
};

// The code lists, in list order. Where a list differs from the enumeration's order, or the
// two directions use different lists, it says so.
namespace Codigos {

inline constexpr TParEnumerado<TfisTipoAmbiente> TipoAmbiente[] = {{"1", taProducao}, {"2", taHomologacao}};
inline constexpr TParEnumerado<TfisTipoEmissao> TipoEmissao[] = {
    {"1", teNormal}, {"2", teContingencia}, {"3", teSCAN}, {"4", teDPEC}, {"5", teFSDA},
    {"6", teSVCAN},  {"7", teSVCRS},        {"8", teSVCSP}, {"9", teOffLine}};
inline constexpr TParEnumerado<TfisTipoImpressao> TipoImpressao[] = {
    {"0", tiSemGeracao}, {"1", tiRetrato}, {"2", tiPaisagem}, {"3", tiSimplificado}, {"4", tiNFCe},
    {"5", tiMsgEletronica}};
inline constexpr TParEnumerado<TfisProcessoEmissao> ProcessoEmissao[] = {
    {"0", peAplicativoContribuinte}, {"1", peAvulsaFisco}, {"2", peAvulsaContribuinte},
    {"3", peContribuinteAplicativoFisco}};
inline constexpr TParEnumerado<TfisIndicadorPagamento> IndicadorPagamento[] = {
    {"0", ipVista}, {"1", ipPrazo}, {"2", ipOutras}, {"", ipNenhum}};
inline constexpr TParEnumerado<TfisDestinoOperacao> DestinoOperacao[] = {
    {"1", doInterna}, {"2", doInterestadual}, {"3", doExterior}};
inline constexpr TParEnumerado<TfisConsumidorFinal> ConsumidorFinal[] = {{"0", cfNao}, {"1", cfConsumidorFinal}};
inline constexpr TParEnumerado<TfisPresencaComprador> PresencaComprador[] = {
    {"0", pcNao}, {"1", pcPresencial}, {"2", pcInternet}, {"3", pcTeleatendimento}, {"4", pcEntregaDomicilio},
    {"5", pcPresencialForaEstabelecimento}, {"9", pcOutros}};
inline constexpr TParEnumerado<TfisindIEDest> indIEDest[] = {
    {"1", inContribuinte}, {"2", inIsento}, {"9", inNaoContribuinte}};
// Starts with the empty text for the normal regime: written "3" (the later pair), read from
// "" and "3"; an unknown text reads as the normal regime.
inline constexpr TParEnumerado<TfisCRT> CRT[] = {
    {"", crtRegimeNormal}, {"1", crtSimplesNacional}, {"2", crtSimplesExcessoReceita}, {"3", crtRegimeNormal}};
// Not in the enumeration's order: an unknown text reads as "does not enter the total".
inline constexpr TParEnumerado<TfisIndicadorTotal> IndicadorTotal[] = {
    {"0", itNaoSomaTotalNFe}, {"1", itSomaTotalNFe}};
inline constexpr TParEnumerado<TfisECFModRef> ECFModRef[] = {
    {"", ECFModRefVazio}, {"2B", ECFModRef2B}, {"2C", ECFModRef2C}, {"2D", ECFModRef2D}};
inline constexpr TParEnumerado<TfisTipoViaTransp> TipoViaTransp[] = {
    {"1", tvMaritima},       {"2", tvFluvial},         {"3", tvLacustre},   {"4", tvAerea},
    {"5", tvPostal},         {"6", tvFerroviaria},     {"7", tvRodoviaria}, {"8", tvConduto},
    {"9", tvMeiosProprios},  {"10", tvEntradaSaidaFicta}, {"11", tvCourier}, {"12", tvHandcarry}};
inline constexpr TParEnumerado<TfisTipoIntermedio> TipoIntermedio[] = {
    {"1", tiContaPropria}, {"2", tiContaOrdem}, {"3", tiEncomenda}};
inline constexpr TParEnumerado<TfisFormaPagamento> FormaPagamento[] = {
    {"01", fpDinheiro},        {"02", fpCheque},          {"03", fpCartaoCredito},      {"04", fpCartaoDebito},
    {"05", fpCreditoLoja},     {"10", fpValeAlimentacao}, {"11", fpValeRefeicao},       {"12", fpValePresente},
    {"13", fpValeCombustivel}, {"14", fpDuplicataMercantil}, {"15", fpBoletoBancario},  {"90", fpSemPagamento},
    {"99", fpOutro}};
// Descriptions printed on the NFC-e receipt.
inline constexpr TParEnumerado<TfisFormaPagamento> FormaPagamentoDescricao[] = {
    {"Dinheiro", fpDinheiro},
    {"Cheque", fpCheque},
    {"Cartão de Crédito", fpCartaoCredito},
    {"Cartão de Débito", fpCartaoDebito},
    {"Crédito Loja", fpCreditoLoja},
    {"Vale Alimentação", fpValeAlimentacao},
    {"Vale Refeição", fpValeRefeicao},
    {"Vale Presente", fpValePresente},
    {"Vale Combustível", fpValeCombustivel},
    {"Duplicata Mercantil", fpDuplicataMercantil},
    {"Boleto Bancário", fpBoletoBancario},
    {"Sem Pagamento", fpSemPagamento},
    {"Outro", fpOutro}};
inline constexpr TParEnumerado<TfisBandeiraCartao> BandeiraCartao[] = {
    {"01", bcVisa}, {"02", bcMasterCard}, {"03", bcAmericanExpress}, {"04", bcSorocred}, {"05", bcDinersClub},
    {"06", bcElo},  {"07", bcHipercard},  {"08", bcAura},            {"09", bcCabal},    {"99", bcOutros}};
inline constexpr TParEnumerado<TtpIntegra> tpIntegra[] = {
    {"", tiNaoInformado}, {"1", tiPagIntegrado}, {"2", tiPagNaoIntegrado}};

// Federative units: abbreviation and IBGE state code.
struct TUFCodigo {
    const char* Sigla;
    int Codigo;
};
inline constexpr TUFCodigo UF[] = {
    {"AC", 12}, {"AL", 27}, {"AP", 16}, {"AM", 13}, {"BA", 29}, {"CE", 23}, {"DF", 53}, {"ES", 32}, {"GO", 52},
    {"MA", 21}, {"MT", 51}, {"MS", 50}, {"MG", 31}, {"PA", 15}, {"PB", 25}, {"PR", 41}, {"PE", 26}, {"PI", 22},
    {"RJ", 33}, {"RN", 24}, {"RS", 43}, {"RO", 11}, {"RR", 14}, {"SC", 42}, {"SP", 35}, {"SE", 28}, {"TO", 17}};

inline constexpr TParEnumerado<TfisOrigemMercadoria> OrigemMercadoria[] = {
    {"0", oeNacional},
    {"1", oeEstrangeiraImportacaoDireta},
    {"2", oeEstrangeiraAdquiridaBrasil},
    {"3", oeNacionalConteudoImportacaoSuperior40},
    {"4", oeNacionalProcessosBasicos},
    {"5", oeNacionalConteudoImportacaoInferiorIgual40},
    {"6", oeEstrangeiraImportacaoDiretaSemSimilar},
    {"7", oeEstrangeiraAdquiridaBrasilSemSimilar},
    {"8", oeNacionalConteudoImportacaoSuperior70}};
inline constexpr TParEnumerado<TfisDeterminacaoBaseIcms> DeterminacaoBaseIcms[] = {
    {"0", dbiMargemValorAgregado}, {"1", dbiPauta}, {"2", dbiPrecoTabelado}, {"3", dbiValorOperacao}};
inline constexpr TParEnumerado<TfisDeterminacaoBaseIcmsST> DeterminacaoBaseIcmsST[] = {
    {"0", dbisPrecoTabelado},  {"1", dbisListaNegativa},       {"2", dbisListaPositiva},
    {"3", dbisListaNeutra},    {"4", dbisMargemValorAgregado}, {"5", dbisPauta}};
// Codes 13 to 15 do not exist.
inline constexpr TParEnumerado<TfisMotivoDesoneracaoICMS> MotivoDesoneracaoICMS[] = {
    {"1", mdiTaxi},
    {"2", mdiDeficienteFisico},
    {"3", mdiProdutorAgropecuario},
    {"4", mdiFrotistaLocadora},
    {"5", mdiDiplomaticoConsular},
    {"6", mdiAmazoniaLivreComercio},
    {"7", mdiSuframa},
    {"8", mdiVendaOrgaosPublicos},
    {"9", mdiOutros},
    {"10", mdiDeficienteCondutor},
    {"11", mdiDeficienteNaoCondutor},
    {"12", mdiOrgaoFomento},
    {"16", mdiOlimpiadaRio2016},
    {"90", mdiSolicitadoFisco}};

// ICMS CST, writing direction: starts with the empty value; the partition and ST-transfer
// values are written with the plain CST of their group; the other-state ICMS is written
// "90"; cst45 (a transport-document value) has no NF-e code and is written empty.
inline constexpr TParEnumerado<TfisCSTIcms> CSTIcmsEscrita[] = {
    {"", cstVazio},   {"00", cst00},         {"10", cst10},    {"20", cst20},       {"30", cst30},
    {"40", cst40},    {"41", cst41},         {"50", cst50},    {"51", cst51},       {"60", cst60},
    {"70", cst70},    {"80", cst80},         {"81", cst81},    {"90", cst90},       {"90", cstICMSOutraUF},
    {"SN", cstICMSSN}, {"10", cstPart10},    {"90", cstPart90}, {"41", cstRep41},   {"60", cstRep60}};
// ICMS CST, reading direction: starts with cst00; the partition and ST-transfer values are
// read only from their tagged codes, the other-state ICMS from "91".
inline constexpr TParEnumerado<TfisCSTIcms> CSTIcmsLeitura[] = {
    {"00", cst00},       {"10", cst10},         {"20", cst20},         {"30", cst30},      {"40", cst40},
    {"41", cst41},       {"50", cst50},         {"51", cst51},         {"60", cst60},      {"70", cst70},
    {"80", cst80},       {"81", cst81},         {"90", cst90},         {"91", cstICMSOutraUF}, {"SN", cstICMSSN},
    {"10part", cstPart10}, {"90part", cstPart90}, {"41rep", cstRep41}, {"60rep", cstRep60}};
// What follows "N" in the layout ID of the item's ICMS group.
inline constexpr TParEnumerado<TfisCSTIcms> CSTIcmsIdGrupo[] = {
    {"02", cst00}, {"03", cst10}, {"04", cst20}, {"05", cst30}, {"06", cst40}, {"06", cst41},
    {"06", cst50}, {"07", cst51}, {"08", cst60}, {"09", cst70}, {"10", cst80}, {"11", cst81},
    {"10", cst90}, {"10a", cstPart10}, {"10a", cstPart90}, {"10b", cstRep41}, {"10b", cstRep60}};
// CSOSN: the empty value is written "0" but read only from the empty text.
inline constexpr TParEnumerado<TfisCSOSNIcms> CSOSNIcmsEscrita[] = {
    {"0", csosnVazio},    {"101", csosn101}, {"102", csosn102}, {"103", csosn103}, {"201", csosn201},
    {"202", csosn202},    {"203", csosn203}, {"300", csosn300}, {"400", csosn400}, {"500", csosn500},
    {"900", csosn900}};
inline constexpr TParEnumerado<TfisCSOSNIcms> CSOSNIcmsLeitura[] = {
    {"", csosnVazio},     {"101", csosn101}, {"102", csosn102}, {"103", csosn103}, {"201", csosn201},
    {"202", csosn202},    {"203", csosn203}, {"300", csosn300}, {"400", csosn400}, {"500", csosn500},
    {"900", csosn900}};
inline constexpr TParEnumerado<TfisCstIpi> CstIpi[] = {
    {"00", ipi00}, {"49", ipi49}, {"50", ipi50}, {"99", ipi99}, {"01", ipi01}, {"02", ipi02}, {"03", ipi03},
    {"04", ipi04}, {"05", ipi05}, {"51", ipi51}, {"52", ipi52}, {"53", ipi53}, {"54", ipi54}, {"55", ipi55}};
inline constexpr TParEnumerado<TfisCstPis> CstPis[] = {
    {"01", pis01}, {"02", pis02}, {"03", pis03}, {"04", pis04}, {"05", pis05}, {"06", pis06}, {"07", pis07},
    {"08", pis08}, {"09", pis09}, {"49", pis49}, {"50", pis50}, {"51", pis51}, {"52", pis52}, {"53", pis53},
    {"54", pis54}, {"55", pis55}, {"56", pis56}, {"60", pis60}, {"61", pis61}, {"62", pis62}, {"63", pis63},
    {"64", pis64}, {"65", pis65}, {"66", pis66}, {"67", pis67}, {"70", pis70}, {"71", pis71}, {"72", pis72},
    {"73", pis73}, {"74", pis74}, {"75", pis75}, {"98", pis98}, {"99", pis99}};
inline constexpr TParEnumerado<TfisCstCofins> CstCofins[] = {
    {"01", cof01}, {"02", cof02}, {"03", cof03}, {"04", cof04}, {"05", cof05}, {"06", cof06}, {"07", cof07},
    {"08", cof08}, {"09", cof09}, {"49", cof49}, {"50", cof50}, {"51", cof51}, {"52", cof52}, {"53", cof53},
    {"54", cof54}, {"55", cof55}, {"56", cof56}, {"60", cof60}, {"61", cof61}, {"62", cof62}, {"63", cof63},
    {"64", cof64}, {"65", cof65}, {"66", cof66}, {"67", cof67}, {"70", cof70}, {"71", cof71}, {"72", cof72},
    {"73", cof73}, {"74", cof74}, {"75", cof75}, {"98", cof98}, {"99", cof99}};
inline constexpr TParEnumerado<TfisISSQNcSitTrib> ISSQNcSitTrib[] = {
    {"", ISSQNcSitTribVazio},     {"N", ISSQNcSitTribNORMAL}, {"R", ISSQNcSitTribRETIDA},
    {"S", ISSQNcSitTribSUBSTITUTA}, {"I", ISSQNcSitTribISENTA}};
inline constexpr TParEnumerado<TfisindISS> indISS[] = {
    {"1", iiExigivel},  {"2", iiNaoIncidencia},           {"3", iiIsencao},           {"4", iiExportacao},
    {"5", iiImunidade}, {"6", iiExigSuspDecisaoJudicial}, {"7", iiExigSuspProcessoAdm}};
inline constexpr TParEnumerado<TfisindIncentivo> indIncentivo[] = {{"1", iiSim}, {"2", iiNao}};
// Not in the enumeration's order: an unknown text reads as "no special regime".
inline constexpr TParEnumerado<TfisRegTribISSQN> RegTribISSQN[] = {
    {"0", RTISSNenhum},          {"1", RTISSMicroempresaMunicipal}, {"2", RTISSEstimativa},
    {"3", RTISSSociedadeProfissionais}, {"4", RTISSCooperativa}, {"5", RTISSMEI},
    {"6", RTISSMEEPP}};

inline constexpr TParEnumerado<TfisTipoAutor> TipoAutor[] = {
    {"1", taEmpresaEmitente}, {"2", taEmpresaDestinataria}, {"3", taEmpresa},
    {"5", taFisco},           {"6", taRFB},                 {"9", taOutros}};
inline constexpr TParEnumerado<TfisIndicadorEmissor> IndicadorEmissor[] = {
    {"0", ieTodos}, {"1", ieRaizCNPJDiferente}};
inline constexpr TParEnumerado<TfisIndicadorContinuacao> IndicadorContinuacao[] = {
    {"0", icNaoPossuiMaisDocumentos}, {"1", icPossuiMaisDocumentos}};
inline constexpr TParEnumerado<TfisSituacaoManifDest> SituacaoManifDest[] = {
    {"0", smdSemManifestacao}, {"1", smdConfirmada}, {"2", smdDesconhecida}, {"3", smdOperacaoNaoRealizada},
    {"4", smdCiencia}};
inline constexpr TParEnumerado<TSituacaoDFe> SituacaoDFe[] = {
    {"1", snAutorizado}, {"2", snDenegado}, {"3", snCancelado}, {"4", snEncerrado}};
inline constexpr TParEnumerado<TpcteModal> Modal[] = {
    {"01", mdRodoviario},  {"02", mdAereo},       {"03", mdAquaviario},
    {"04", mdFerroviario}, {"05", mdDutoviario},  {"06", mdMultimodal}};
inline constexpr TParEnumerado<TfisIndOperacao> IndOperacao[] = {
    {"1", ioConsultaCSC}, {"2", ioNovoCSC}, {"3", ioRevogaCSC}};
inline constexpr TParEnumerado<TfisIndicadorProcesso> IndicadorProcesso[] = {
    {"0", ipSEFAZ}, {"1", ipJusticaFederal}, {"2", ipJusticaEstadual}, {"3", ipSecexRFB}, {"9", ipOutros}};
// Starts with "0" for the normal regime, which is written "3" (the later pair).
inline constexpr TParEnumerado<TfisRegTrib> RegTrib[] = {
    {"0", RTRegimeNormal}, {"1", RTSimplesNacional}, {"3", RTRegimeNormal}};
inline constexpr TParEnumerado<TfisindRatISSQN> indRatISSQN[] = {{"S", irSim}, {"N", irNao}};
inline constexpr TParEnumerado<TfisindRegra> indRegra[] = {{"A", irArredondamento}, {"T", irTruncamento}};
inline constexpr TParEnumerado<TfisCodigoMP> CodigoMP[] = {
    {"01", mpDinheiro},     {"02", mpCheque},          {"03", mpCartaodeCredito}, {"04", mpCartaodeDebito},
    {"05", mpCreditoLoja},  {"10", mpValeAlimentacao}, {"11", mpValeRefeicao},    {"12", mpValePresente},
    {"13", mpValeCombustivel}, {"99", mpOutros}};
// Descriptions printed on the CF-e receipts.
inline constexpr TParEnumerado<TfisCodigoMP> CodigoMPDescricao[] = {
    {"Dinheiro", mpDinheiro},
    {"Cheque", mpCheque},
    {"Cartão de Crédito", mpCartaodeCredito},
    {"Cartão de Débito", mpCartaodeDebito},
    {"Crédito Loja", mpCreditoLoja},
    {"Vale Alimentação", mpValeAlimentacao},
    {"Vale Refeição", mpValeRefeicao},
    {"Vale Presente", mpValePresente},
    {"Vale Combustível", mpValeCombustivel},
    {"Outros", mpOutros}};

// Event types, indexed by the value: the six-character code and the folder name.
struct TTpEventoInfo {
    const char* Codigo;
    const char* Nome;
};
inline constexpr TTpEventoInfo TpEvento[] = {
    {"-99999", "NaoMapeado"},
    {"110110", "CCe"},
    {"110111", "Cancelamento"},
    {"210200", "ManifDestConfirmacao"},
    {"210210", "ManifDestCiencia"},
    {"210220", "ManifDestDesconhecimento"},
    {"210240", "ManifDestOperNaoRealizada"},
    {"110112", "Encerramento"},
    {"110113", "EPEC"},
    {"110114", "InclusaoCondutor"},
    {"110160", "MultiModal"},
    {"310620", "RegistroPassagem"},
    {"510620", "RegistroPassagemBRId"},
    {"110140", "EPECNFe"},
    {"610600", "RegistroCTe"},
    {"610501", "RegistroPassagemNFeCancelado"},
    {"610550", "RegistroPassagemNFeRFID"},
    {"610601", "CTeCancelado"},
    {"610611", "MDFeCancelado"},
    {"990900", "VistoriaSuframa"},
    {"111500", "PedProrrog1"},
    {"111501", "PedProrrog2"},
    {"111502", "CanPedProrrog1"},
    {"111503", "CanPedProrrog2"},
    {"411500", "EventoFiscoPP1"},
    {"411501", "EventoFiscoPP2"},
    {"411502", "EventoFiscoCPP1"},
    {"411503", "EventoFiscoCPP2"},
    {"610500", "RegistroPassagemNFe"},
    {"990910", "ConfInternalizacao"},
    {"000000", "CTeAutorizado"},
    {"610610", "MDFeAutorizado"},
    {"610110", "PrestDesacordo"},
    {"110170", "GTV"},
    {"310610", "MDFeAutorizado2"},
    {"110115", "NaoEmbarque"},
    {"310611", "MDFeCancelado2"},
    {"610614", "MDFeAutorizadoComCTe"},
    {"610510", "RegPasNfeProMDFe"},
    {"610514", "RegPasNfeProMDFeCte"},
    {"610554", "RegPasAutMDFeComCte"},
    {"610615", "CancelamentoMDFeAutComCTe"},
    {"790700", "AverbacaoExportacao"},
    {"240130", "AutCteComplementar"},
    {"240131", "CancCteComplementar"},
    {"240140", "CTeSubstituicao"},
    {"240150", "CTeAnulacao"},
    {"240160", "LiberacaoEPEC"},
    {"240170", "LiberacaoPrazoCanc"},
    {"440130", "AutorizadoRedespacho"},
    {"440140", "AutorizadoRedespIntermed"},
    {"440150", "AutorizadoSubcontratacao"},
    {"440160", "AutorizadoServMultimodal"}};
static_assert(std::size(TpEvento) == std::size_t(teautorizadoServMultimodal) + 1,
              "one event-type entry per value");

} // namespace Codigos

// ==== Converters ====

QString TipoAmbienteToStr(TfisTipoAmbiente t);
TfisTipoAmbiente StrToTipoAmbiente(bool& ok, const QString& s);
QString TipoEmissaoToStr(TfisTipoEmissao t);
TfisTipoEmissao StrToTipoEmissao(bool& ok, const QString& s);
QString TipoImpressaoToStr(TfisTipoImpressao t);
TfisTipoImpressao StrToTipoImpressao(bool& ok, const QString& s);
QString ProcessoEmissaoToStr(TfisProcessoEmissao t);
TfisProcessoEmissao StrToProcessoEmissao(bool& ok, const QString& s);
QString IndicadorPagamentoToStr(TfisIndicadorPagamento t);
TfisIndicadorPagamento StrToIndicadorPagamento(bool& ok, const QString& s);
QString DestinoOperacaoToStr(TfisDestinoOperacao t);
TfisDestinoOperacao StrToDestinoOperacao(bool& ok, const QString& s);
QString ConsumidorFinalToStr(TfisConsumidorFinal t);
TfisConsumidorFinal StrToConsumidorFinal(bool& ok, const QString& s);
QString PresencaCompradorToStr(TfisPresencaComprador t);
TfisPresencaComprador StrToPresencaComprador(bool& ok, const QString& s);
QString indIEDestToStr(TfisindIEDest t);
TfisindIEDest StrToindIEDest(bool& ok, const QString& s);
QString CRTToStr(TfisCRT t);
TfisCRT StrToCRT(bool& ok, const QString& s);
QString IndicadorTotalToStr(TfisIndicadorTotal t);
TfisIndicadorTotal StrToIndicadorTotal(bool& ok, const QString& s);
QString ECFModRefToStr(TfisECFModRef t);
TfisECFModRef StrToECFModRef(bool& ok, const QString& s);
QString TipoViaTranspToStr(TfisTipoViaTransp t);
TfisTipoViaTransp StrToTipoViaTransp(bool& ok, const QString& s);
QString TipoIntermedioToStr(TfisTipoIntermedio t);
TfisTipoIntermedio StrToTipoIntermedio(bool& ok, const QString& s);
QString FormaPagamentoToStr(TfisFormaPagamento t);
TfisFormaPagamento StrToFormaPagamento(bool& ok, const QString& s);
QString FormaPagamentoToDescStr(TfisFormaPagamento t);
QString BandeiraCartaoToStr(TfisBandeiraCartao t);
TfisBandeiraCartao StrToBandeiraCartao(bool& ok, const QString& s);
QString tpIntegraToStr(TtpIntegra t);
TtpIntegra StrTotpIntegra(bool& ok, const QString& s);

// IBGE code of a state abbreviation (letter case counts, no trimming); -1 when none.
int UFToCUF(const QString& UF);
// Abbreviation of an IBGE state code; empty when none.
QString CUFToUF(int cUF);

QString OrigemMercadoriaToStr(TfisOrigemMercadoria t);
TfisOrigemMercadoria StrToOrigemMercadoria(bool& ok, const QString& s);
QString DeterminacaoBaseIcmsToStr(TfisDeterminacaoBaseIcms t);
TfisDeterminacaoBaseIcms StrToDeterminacaoBaseIcms(bool& ok, const QString& s);
QString DeterminacaoBaseIcmsSTToStr(TfisDeterminacaoBaseIcmsST t);
TfisDeterminacaoBaseIcmsST StrToDeterminacaoBaseIcmsST(bool& ok, const QString& s);
QString MotivoDesoneracaoICMSToStr(TfisMotivoDesoneracaoICMS t);
TfisMotivoDesoneracaoICMS StrToMotivoDesoneracaoICMS(bool& ok, const QString& s);
QString CSTIcmsToStr(TfisCSTIcms t);
TfisCSTIcms StrToCSTIcms(bool& ok, const QString& s);
QString CSTIcmsToIdGrupoStr(TfisCSTIcms t);
QString CSOSNIcmsToStr(TfisCSOSNIcms t);
TfisCSOSNIcms StrToCSOSNIcms(bool& ok, const QString& s);
// What follows "ICMSSN" in the group's name, and what follows "N" in its layout ID.
QString CSOSNIcmsToGrupoStr(TfisCSOSNIcms t);
QString CSOSNIcmsToIdGrupoStr(TfisCSOSNIcms t);
QString CstIpiToStr(TfisCstIpi t);
TfisCstIpi StrToCstIpi(bool& ok, const QString& s);
QString CstPisToStr(TfisCstPis t);
TfisCstPis StrToCstPis(bool& ok, const QString& s);
QString CstCofinsToStr(TfisCstCofins t);
TfisCstCofins StrToCstCofins(bool& ok, const QString& s);
QString ISSQNcSitTribToStr(TfisISSQNcSitTrib t);
TfisISSQNcSitTrib StrToISSQNcSitTrib(bool& ok, const QString& s);
QString indISSToStr(TfisindISS t);
TfisindISS StrToindISS(bool& ok, const QString& s);
QString indIncentivoToStr(TfisindIncentivo t);
TfisindIncentivo StrToindIncentivo(bool& ok, const QString& s);
QString RegTribISSQNToStr(TfisRegTribISSQN t);
TfisRegTribISSQN StrToRegTribISSQN(bool& ok, const QString& s);

QString TipoAutorToStr(TfisTipoAutor t);
TfisTipoAutor StrToTipoAutor(bool& ok, const QString& s);
QString IndicadorEmissorToStr(TfisIndicadorEmissor t);
QString IndicadorContinuacaoToStr(TfisIndicadorContinuacao t);
TfisIndicadorContinuacao StrToIndicadorContinuacao(bool& ok, const QString& s);
TfisSituacaoManifDest StrToSituacaoManifDest(bool& ok, const QString& s);
TSituacaoDFe StrToSituacaoDFe(bool& ok, const QString& s);
TpcteModal StrToModal(bool& ok, const QString& s);
QString IndOperacaoToStr(TfisIndOperacao t);
TfisIndOperacao StrToIndOperacao(bool& ok, const QString& s);
QString IndicadorProcessoToStr(TfisIndicadorProcesso t);
TfisIndicadorProcesso StrToIndicadorProcesso(bool& ok, const QString& s);
QString IndicadorProcessoToDescStr(TfisIndicadorProcesso t);
QString RegTribToStr(TfisRegTrib t);
TfisRegTrib StrToRegTrib(bool& ok, const QString& s);
QString indRatISSQNToStr(TfisindRatISSQN t);
TfisindRatISSQN StrToindRatISSQN(bool& ok, const QString& s);
QString indRegraToStr(TfisindRegra t);
TfisindRegra StrToindRegra(bool& ok, const QString& s);
QString CodigoMPToStr(TfisCodigoMP t);
TfisCodigoMP StrToCodigoMP(bool& ok, const QString& s);
QString CodigoMPToDescStr(TfisCodigoMP t);

// Event types: the first code equal to the text (letter case aside) gives its value;
// none gives teNaoMapeado with ok false.
TfisTpEvento StrToTpEvento(bool& ok, const QString& s);
QString TpEventoToStr(TfisTpEvento t);
QString TpEventoToNomeStr(TfisTpEvento t);
