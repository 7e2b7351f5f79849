// Identification, parties, operation and payment; the federative units.
#include <gtest/gtest.h>

#include "nfe/model/Conversao.h"
#include "tests/nfe/model/ConversaoTestes.h"

using namespace ConversaoTestes;

// Pins the codes for identification, parties, operation and payment, and the table of federative
// units. Writing is checked with one list of texts per function, in enumeration order; reading
// with single texts, each with the value and success flag it must give. The units are checked in
// both directions, together with their order in the shared table Codigos::UF.
TEST(ConversaoIdentificacao, CodesWrittenInEnumerationOrder)
{
    // An empty text is a real code for some types, and its place varies: last for the payment
    // indicator, first for ECFModRefToStr and tpIntegraToStr. IndicadorTotalToStr starts with "1"
    // because itSomaTotalNFe is the first value. Payment codes and descriptions have 13 entries
    // each and match by position: "90" goes with "Sem Pagamento".
    ConfereEscritas({
        {ESCRITA(TipoAmbienteToStr), {"1", "2"}},
        {ESCRITA(TipoEmissaoToStr), {"1", "2", "3", "4", "5", "6", "7", "8", "9"}},
        {ESCRITA(TipoImpressaoToStr), {"0", "1", "2", "3", "4", "5"}},
        {ESCRITA(ProcessoEmissaoToStr), {"0", "1", "2", "3"}},
        {ESCRITA(IndicadorPagamentoToStr), {"0", "1", "2", ""}},
        {ESCRITA(DestinoOperacaoToStr), {"1", "2", "3"}},
        {ESCRITA(ConsumidorFinalToStr), {"0", "1"}},
        {ESCRITA(PresencaCompradorToStr), {"0", "1", "2", "3", "4", "5", "9"}},
        {ESCRITA(indIEDestToStr), {"1", "2", "9"}},
        {ESCRITA(CRTToStr), {"1", "2", "3"}},  // the normal regime's later pair wins over ""
        {ESCRITA(IndicadorTotalToStr), {"1", "0"}},
        {ESCRITA(ECFModRefToStr), {"", "2B", "2C", "2D"}},
        {ESCRITA(TipoViaTranspToStr), {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12"}},
        {ESCRITA(TipoIntermedioToStr), {"1", "2", "3"}},
        {ESCRITA(FormaPagamentoToStr), {"01", "02", "03", "04", "05", "10", "11", "12", "13", "14", "15", "90", "99"}},
        {ESCRITA(FormaPagamentoToDescStr),
         {"Dinheiro", "Cheque", "Cartão de Crédito", "Cartão de Débito", "Crédito Loja", "Vale Alimentação",
          "Vale Refeição", "Vale Presente", "Vale Combustível", "Duplicata Mercantil", "Boleto Bancário",
          "Sem Pagamento", "Outro"}},
        {ESCRITA(BandeiraCartaoToStr), {"01", "02", "03", "04", "05", "06", "07", "08", "09", "99"}},
        {ESCRITA(tpIntegraToStr), {"", "1", "2"}},
    });
}

TEST(ConversaoIdentificacao, ReadingKnownUnknownAndOddTexts)
{
    // Where "" is a listed code it reads as known, so tpIntegra gives tiNaoInformado for both ""
    // and "3" and only the flag differs. Blanks are not trimmed, though case is ignored: "2c" is
    // known, " 2C" is not. Codes are compared as text, so "01" is no transport route and "1" no
    // payment form. The fallback need not have ordinal 0: total indicator "5" gives
    // itNaoSomaTotalNFe, the second value.
    ConfereLeituras({
        {LEITURA(StrToCRT), "", crtRegimeNormal, true},
        {LEITURA(StrToCRT), "3", crtRegimeNormal, true},
        {LEITURA(StrToCRT), "4", crtRegimeNormal, false},  // first pair of the list, not ordinal 0
        {LEITURA(StrToCRT), "1", crtSimplesNacional, true},
        {LEITURA(StrToIndicadorTotal), "5", itNaoSomaTotalNFe, false},
        {LEITURA(StrToIndicadorTotal), "1", itSomaTotalNFe, true},
        {LEITURA(StrToTipoEmissao), "10", teNormal, false},
        {LEITURA(StrToTipoEmissao), "9", teOffLine, true},
        {LEITURA(StrToECFModRef), "2c", ECFModRef2C, true},
        {LEITURA(StrToECFModRef), " 2C", ECFModRefVazio, false},
        {LEITURA(StrToECFModRef), "2C ", ECFModRefVazio, false},
        {LEITURA(StrToIndicadorPagamento), "", ipNenhum, true},
        {LEITURA(StrToIndicadorPagamento), "3", ipVista, false},
        {LEITURA(StrTotpIntegra), "", tiNaoInformado, true},
        {LEITURA(StrTotpIntegra), "3", tiNaoInformado, false},
        {LEITURA(StrToTipoViaTransp), "10", tvEntradaSaidaFicta, true},
        {LEITURA(StrToTipoViaTransp), "01", tvMaritima, false},
        {LEITURA(StrToTipoAmbiente), "3", taProducao, false},
        {LEITURA(StrToTipoImpressao), "6", tiSemGeracao, false},
        {LEITURA(StrToPresencaComprador), "6", pcNao, false},
        {LEITURA(StrToindIEDest), "3", inContribuinte, false},
        {LEITURA(StrToFormaPagamento), "1", fpDinheiro, false},
        {LEITURA(StrToFormaPagamento), "90", fpSemPagamento, true},
        {LEITURA(StrToBandeiraCartao), "10", bcVisa, false},
    });
}

TEST(ConversaoIdentificacao, FederativeUnits)
{
    // The order is that of the shared table and is neither alphabetical nor by number: AP stands
    // before AM.
    const std::pair<const char*, int> esperado[] = {
        {"AC", 12}, {"AL", 27}, {"AP", 16}, {"AM", 13}, {"BA", 29}, {"CE", 23}, {"DF", 53}, {"ES", 32}, {"GO", 52},
        {"MA", 21}, {"MT", 51}, {"MS", 50}, {"MG", 31}, {"PA", 15}, {"PB", 25}, {"PR", 41}, {"PE", 26}, {"PI", 22},
        {"RJ", 33}, {"RN", 24}, {"RS", 43}, {"RO", 11}, {"RR", 14}, {"SC", 42}, {"SP", 35}, {"SE", 28}, {"TO", 17}};
    // Must stop the test on a mismatch, since the loop indexes both tables with the same position
    // and would run past the shorter one.
    ASSERT_EQ(std::size(Codigos::UF), std::size(esperado));
    for (std::size_t i = 0; i < std::size(esperado); ++i) {
        const auto [sigla, codigo] = esperado[i];
        // Compares the characters; a plain equality on C strings would compare addresses.
        EXPECT_STREQ(Codigos::UF[i].Sigla, sigla) << "position " << i;
        EXPECT_EQ(UFToCUF(sigla), codigo) << sigla;
        EXPECT_EQ(CUFToUF(codigo), sigla) << codigo;
    }
    // Unlike the readers above, this lookup respects case and takes no blanks. A miss gives -1,
    // which cannot be mistaken for a unit, as the codes run from 11 to 53.
    for (const char* fora : {"sp", "Sp", "SP ", " SP", "EX", "BR", ""})
        EXPECT_EQ(UFToCUF(fora), -1) << '"' << fora << '"';
    // Includes -1, so the miss value of UFToCUF passed on to CUFToUF ends as an empty text and not
    // as a unit.
    for (int fora : {91, 0, -1, 99, 10})
        EXPECT_EQ(CUFToUF(fora), "") << fora;
}
