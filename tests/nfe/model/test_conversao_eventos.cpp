// Events, web-service replies, process references and the CF-e.
#include <gtest/gtest.h>

#include "nfe/model/Conversao.h"
#include "tests/nfe/model/ConversaoTestes.h"

using namespace ConversaoTestes;

// Pins the codes and names exchanged for fiscal events, their authors, process references and
// payment codes. The first test lists what the writing functions give for the values in
// enumeration order, and the second what the reading functions make of good and bad texts. The
// third ties each event type to its ordinal and derives its folder name from the spelling of the
// enumerator. The tests share no state, but the event codes of the first and the enumerators of
// the third run in parallel, 53 in each, so a new event type has to enter both at the same
// position.
TEST(ConversaoEventos, CodesWrittenInEnumerationOrder)
{
    // A text's position in its list selects the value, so the lists must not be sorted. The event
    // codes show it: "110112" stands eighth, after the 2102xx group, because teEncerramento has
    // ordinal 7. CodigoMPToStr and CodigoMPToDescStr have ten entries each that match by position:
    // the sixth are "10" and "Vale Alimentação".
    ConfereEscritas({
        {ESCRITA(TipoAutorToStr), {"1", "2", "3", "5", "6", "9"}},
        {ESCRITA(IndicadorEmissorToStr), {"0", "1"}},
        {ESCRITA(IndicadorContinuacaoToStr), {"0", "1"}},
        {ESCRITA(IndOperacaoToStr), {"1", "2", "3"}},
        {ESCRITA(IndicadorProcessoToStr), {"0", "1", "2", "3", "9"}},
        {ESCRITA(IndicadorProcessoToDescStr), {"SEFAZ", "JUSTIÇA FEDERAL", "JUSTIÇA ESTADUAL", "SECEX / RFB", "OUTROS"}},
        {ESCRITA(RegTribToStr), {"1", "3"}},
        {ESCRITA(indRatISSQNToStr), {"S", "N"}},
        {ESCRITA(indRegraToStr), {"A", "T"}},
        {ESCRITA(CodigoMPToStr), {"01", "02", "03", "04", "05", "10", "11", "12", "13", "99"}},
        {ESCRITA(CodigoMPToDescStr),
         {"Dinheiro", "Cheque", "Cartão de Crédito", "Cartão de Débito", "Crédito Loja", "Vale Alimentação",
          "Vale Refeição", "Vale Presente", "Vale Combustível", "Outros"}},
        {ESCRITA(TpEventoToStr),
         {"-99999", "110110", "110111", "210200", "210210", "210220", "210240", "110112", "110113", "110114",
          "110160", "310620", "510620", "110140", "610600", "610501", "610550", "610601", "610611", "990900",
          "111500", "111501", "111502", "111503", "411500", "411501", "411502", "411503", "610500", "990910",
          "000000", "610610", "610110", "110170", "310610", "110115", "310611", "610614", "610510", "610514",
          "610554", "610615", "790700", "240130", "240131", "240140", "240150", "240160", "240170", "440130",
          "440140", "440150", "440160"}},
    });
}

TEST(ConversaoEventos, ReadingKnownAndUnknownTexts)
{
    // Each row gives the reader, the text, the expected value and whether the text counts as
    // known. An unknown text still yields a value, so only the flag separates "-99999" from
    // "999999": both give teNaoMapeado. Letter case is ignored ("a", "n"), but digits are compared
    // as text: modal "1" fails where "06" is known. RTRegimeNormal is read from "0" and "3" but
    // written as "3", so "0" does not survive a round trip.
    ConfereLeituras({
        {LEITURA(StrToTpEvento), "110111", teCancelamento, true},
        {LEITURA(StrToTpEvento), "110110", teCCe, true},
        {LEITURA(StrToTpEvento), "000000", teCTeAutorizado, true},
        {LEITURA(StrToTpEvento), "-99999", teNaoMapeado, true},
        {LEITURA(StrToTpEvento), "999999", teNaoMapeado, false},
        {LEITURA(StrToTpEvento), "", teNaoMapeado, false},
        {LEITURA(StrToTpEvento), "440160", teautorizadoServMultimodal, true},
        {LEITURA(StrToRegTrib), "0", RTRegimeNormal, true},
        {LEITURA(StrToRegTrib), "3", RTRegimeNormal, true},
        {LEITURA(StrToRegTrib), "2", RTRegimeNormal, false},  // the list starts with "0"
        {LEITURA(StrToRegTrib), "1", RTSimplesNacional, true},
        {LEITURA(StrToindRegra), "a", irArredondamento, true},
        {LEITURA(StrToindRegra), "R", irArredondamento, false},
        {LEITURA(StrToindRatISSQN), "n", irNao, true},
        {LEITURA(StrToSituacaoManifDest), "4", smdCiencia, true},
        {LEITURA(StrToSituacaoManifDest), "5", smdSemManifestacao, false},
        {LEITURA(StrToSituacaoDFe), "4", snEncerrado, true},
        {LEITURA(StrToSituacaoDFe), "0", snAutorizado, false},
        {LEITURA(StrToModal), "1", mdRodoviario, false},
        {LEITURA(StrToModal), "06", mdMultimodal, true},
        {LEITURA(StrToTipoAutor), "4", taEmpresaEmitente, false},
        {LEITURA(StrToIndicadorContinuacao), "2", icNaoPossuiMaisDocumentos, false},
        {LEITURA(StrToIndOperacao), "0", ioConsultaCSC, false},
        {LEITURA(StrToIndicadorProcesso), "9", ipOutros, true},
        {LEITURA(StrToCodigoMP), "14", mpDinheiro, false},
    });
}

// The folder name of an event type is its value's name without the first two letters, and
// begins with a capital letter.
TEST(ConversaoEventos, EventNamesFollowTheValueNames)
{
// Stringizing the argument keeps the enumerator and its spelled name identical, which the
// derivation of the folder name below depends on.
#define EVENTO(v) {v, #v}
    // The order here is the enumeration's own and is checked against the ordinals below, so a new
    // enumerator goes to the position it has in the enumeration.
    const std::pair<TfisTpEvento, const char*> valores[] = {
        EVENTO(teNaoMapeado), EVENTO(teCCe), EVENTO(teCancelamento), EVENTO(teManifDestConfirmacao),
        EVENTO(teManifDestCiencia), EVENTO(teManifDestDesconhecimento), EVENTO(teManifDestOperNaoRealizada),
        EVENTO(teEncerramento), EVENTO(teEPEC), EVENTO(teInclusaoCondutor), EVENTO(teMultiModal),
        EVENTO(teRegistroPassagem), EVENTO(teRegistroPassagemBRId), EVENTO(teEPECNFe), EVENTO(teRegistroCTe),
        EVENTO(teRegistroPassagemNFeCancelado), EVENTO(teRegistroPassagemNFeRFID), EVENTO(teCTeCancelado),
        EVENTO(teMDFeCancelado), EVENTO(teVistoriaSuframa), EVENTO(tePedProrrog1), EVENTO(tePedProrrog2),
        EVENTO(teCanPedProrrog1), EVENTO(teCanPedProrrog2), EVENTO(teEventoFiscoPP1), EVENTO(teEventoFiscoPP2),
        EVENTO(teEventoFiscoCPP1), EVENTO(teEventoFiscoCPP2), EVENTO(teRegistroPassagemNFe),
        EVENTO(teConfInternalizacao), EVENTO(teCTeAutorizado), EVENTO(teMDFeAutorizado), EVENTO(tePrestDesacordo),
        EVENTO(teGTV), EVENTO(teMDFeAutorizado2), EVENTO(teNaoEmbarque), EVENTO(teMDFeCancelado2),
        EVENTO(teMDFeAutorizadoComCTe), EVENTO(teRegPasNfeProMDFe), EVENTO(teRegPasNfeProMDFeCte),
        EVENTO(teRegPasAutMDFeComCte), EVENTO(teCancelamentoMDFeAutComCTe), EVENTO(teAverbacaoExportacao),
        EVENTO(teAutCteComplementar), EVENTO(teCancCteComplementar), EVENTO(teCTeSubstituicao),
        EVENTO(teCTeAnulacao), EVENTO(teLiberacaoEPEC), EVENTO(teLiberacaoPrazoCanc), EVENTO(teAutorizadoRedespacho),
        EVENTO(teautorizadoRedespIntermed), EVENTO(teAutorizadoSubcontratacao), EVENTO(teautorizadoServMultimodal)};
#undef EVENTO
    // Stops the test at once if the list was changed without the count. The same 53 is the number
    // of codes expected from TpEventoToStr above.
    ASSERT_EQ(std::size(valores), 53u);
    for (std::size_t i = 0; i < std::size(valores); ++i) {
        const auto [valor, nome] = valores[i];
        // Holds the ordinals fixed: teCCe must be 1 and teautorizadoServMultimodal 52. Inserting a
        // value in the middle of the enumeration fails here for those behind it.
        EXPECT_EQ(int(valor), int(i)) << nome;
        // Drops the "te" prefix: "teCCe" becomes "CCe".
        QString esperado = QString::fromLatin1(nome).mid(2);
        // Matters for the enumerators spelled with a small letter after the prefix:
        // "autorizadoRedespIntermed" becomes "AutorizadoRedespIntermed". The others already start
        // with a capital and stay as they are. Writing to index 0 needs a name longer than the
        // prefix, which holds for the whole list.
        esperado[0] = esperado[0].toUpper();
        EXPECT_EQ(TpEventoToNomeStr(valor), esperado) << nome;
    }
    // Two names written out in full, so that the rule is also checked without the mid and toUpper
    // steps used to build the expected text.
    EXPECT_EQ(TpEventoToNomeStr(teautorizadoRedespIntermed), "AutorizadoRedespIntermed");
    EXPECT_EQ(TpEventoToNomeStr(teCCe), "CCe");
}
