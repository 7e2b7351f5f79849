// Every code list in both directions, and the sizes of the lists that others count on.
#include <gtest/gtest.h>
#include <set>

#include "nfe/model/ConversaoNFe.h"
#include "tests/nfe/model/ConversaoTestes.h"

namespace test_conversao_tabelas {

// Each value of the list is written and read back: it must come back with ok true, unless it
// is one of the listed exceptions (checked one by one below).
template <typename E, std::size_t N>
void ConfereIdaEVolta(const char* lista, const TParEnumerado<E> (&pares)[N], QString (*escreve)(E),
                      E (*le)(bool&, const QString&), const std::set<E>& excecoes = {})
{
    // Only the value of each pair is used. Its text is not compared here, so this loop shows that
    // writer and reader agree with each other, not that a code is the right one.
    for (const auto& par : pares) {
        // A listed exception would fail below, because the reader gives another value or ok false
        // for its code. A value added to this set should also get its own line in
        // ValuesThatDoNotReadBack.
        if (excecoes.count(par.Valor))
            continue;
        const QString codigo = escreve(par.Valor);
        // Starting from false makes the check below prove that the reader sets the flag itself.
        bool ok = false;
        EXPECT_EQ(le(ok, codigo), par.Valor) << lista << " value " << int(par.Valor) << " code \"" << codigo.toStdString() << '"';
        EXPECT_TRUE(ok) << lista << " value " << int(par.Valor);
        // Reading ignores letter case.
        EXPECT_EQ(le(ok, codigo.toLower()), par.Valor) << lista << " value " << int(par.Valor);
        // The two letter-case readings compare the value only. They matter for codes that hold
        // letters, since a code of digits is the same text in both cases.
        EXPECT_EQ(le(ok, codigo.toUpper()), par.Valor) << lista << " value " << int(par.Valor);
    }
}

// Lists with a reader only: each pair's text reads as its value.
template <typename E, std::size_t N>
void ConfereLeitura(const char* lista, const TParEnumerado<E> (&pares)[N], E (*le)(bool&, const QString&))
{
    // With no writer to ask, the text comes from the table itself. A text standing twice with two
    // different values would fail for one of them, since a reader returns one value per text.
    for (const auto& par : pares) {
        bool ok = false;
        EXPECT_EQ(le(ok, QString::fromUtf8(par.Texto)), par.Valor) << lista << " text " << par.Texto;
        EXPECT_TRUE(ok) << lista << " text " << par.Texto;
    }
}

// The caller runs the writer and passes its result as escrito, while valor is just the label for
// failure messages. The check has two halves: the written text must equal codigo, and reading that
// same text must give lido and ok.
template <typename E>
void ConfereExcecao(const char* valor, const QString& escrito, E (*le)(bool&, const QString&), const char* codigo,
                    E lido, bool ok)
{
    EXPECT_EQ(escrito, QString::fromUtf8(codigo)) << valor;
    // The flag starts as the opposite of what is expected, so a reader that leaves it alone fails
    // whether success or failure is expected.
    bool okLido = !ok;
    EXPECT_EQ(le(okLido, escrito), lido) << valor;
    EXPECT_EQ(okLido, ok) << valor;
}

} // namespace test_conversao_tabelas

using namespace test_conversao_tabelas;
namespace C = Codigos;

// The enum type is deduced from the table, the writer and the reader together, so a call that
// mixes functions of two enums does not compile. The first argument only names the list in a
// failure message.
TEST(ConversaoTabelas, EveryListWrittenAndReadBack)
{
    ConfereIdaEVolta("TipoAmbiente", C::TipoAmbiente, TipoAmbienteToStr, StrToTipoAmbiente);
    ConfereIdaEVolta("TipoEmissao", C::TipoEmissao, TipoEmissaoToStr, StrToTipoEmissao);
    ConfereIdaEVolta("TipoImpressao", C::TipoImpressao, TipoImpressaoToStr, StrToTipoImpressao);
    ConfereIdaEVolta("ProcessoEmissao", C::ProcessoEmissao, ProcessoEmissaoToStr, StrToProcessoEmissao);
    ConfereIdaEVolta("IndicadorPagamento", C::IndicadorPagamento, IndicadorPagamentoToStr, StrToIndicadorPagamento);
    ConfereIdaEVolta("DestinoOperacao", C::DestinoOperacao, DestinoOperacaoToStr, StrToDestinoOperacao);
    ConfereIdaEVolta("ConsumidorFinal", C::ConsumidorFinal, ConsumidorFinalToStr, StrToConsumidorFinal);
    ConfereIdaEVolta("PresencaComprador", C::PresencaComprador, PresencaCompradorToStr, StrToPresencaComprador);
    ConfereIdaEVolta("indIEDest", C::indIEDest, indIEDestToStr, StrToindIEDest);
    ConfereIdaEVolta("CRT", C::CRT, CRTToStr, StrToCRT);
    ConfereIdaEVolta("IndicadorTotal", C::IndicadorTotal, IndicadorTotalToStr, StrToIndicadorTotal);
    ConfereIdaEVolta("ECFModRef", C::ECFModRef, ECFModRefToStr, StrToECFModRef);
    ConfereIdaEVolta("TipoViaTransp", C::TipoViaTransp, TipoViaTranspToStr, StrToTipoViaTransp);
    ConfereIdaEVolta("TipoIntermedio", C::TipoIntermedio, TipoIntermedioToStr, StrToTipoIntermedio);
    ConfereIdaEVolta("FormaPagamento", C::FormaPagamento, FormaPagamentoToStr, StrToFormaPagamento);
    ConfereIdaEVolta("BandeiraCartao", C::BandeiraCartao, BandeiraCartaoToStr, StrToBandeiraCartao);
    ConfereIdaEVolta("tpIntegra", C::tpIntegra, tpIntegraToStr, StrTotpIntegra);

    ConfereIdaEVolta("OrigemMercadoria", C::OrigemMercadoria, OrigemMercadoriaToStr, StrToOrigemMercadoria);
    ConfereIdaEVolta("DeterminacaoBaseIcms", C::DeterminacaoBaseIcms, DeterminacaoBaseIcmsToStr,
                     StrToDeterminacaoBaseIcms);
    ConfereIdaEVolta("DeterminacaoBaseIcmsST", C::DeterminacaoBaseIcmsST, DeterminacaoBaseIcmsSTToStr,
                     StrToDeterminacaoBaseIcmsST);
    ConfereIdaEVolta("MotivoDesoneracaoICMS", C::MotivoDesoneracaoICMS, MotivoDesoneracaoICMSToStr,
                     StrToMotivoDesoneracaoICMS);
    // Written with the plain CST of their group: the partition and ST-transfer values and the
    // other-state ICMS; the empty value is written empty, which reads as unknown.
    ConfereIdaEVolta("CSTIcms", C::CSTIcmsEscrita, CSTIcmsToStr, StrToCSTIcms,
                     {cstPart10, cstPart90, cstRep41, cstRep60, cstICMSOutraUF, cstVazio});
    // The round trip above reads back just the codes that the writer produces. This pass goes
    // through the reading list, so a code that is read but not written for the same value is
    // covered too.
    ConfereLeitura("CSTIcms reading", C::CSTIcmsLeitura, StrToCSTIcms);
    // The empty value is written "0" but read only from the empty text.
    ConfereIdaEVolta("CSOSNIcms", C::CSOSNIcmsEscrita, CSOSNIcmsToStr, StrToCSOSNIcms, {csosnVazio});
    ConfereLeitura("CSOSNIcms reading", C::CSOSNIcmsLeitura, StrToCSOSNIcms);
    ConfereIdaEVolta("CstIpi", C::CstIpi, CstIpiToStr, StrToCstIpi);
    ConfereIdaEVolta("CstPis", C::CstPis, CstPisToStr, StrToCstPis);
    ConfereIdaEVolta("CstCofins", C::CstCofins, CstCofinsToStr, StrToCstCofins);
    ConfereIdaEVolta("ISSQNcSitTrib", C::ISSQNcSitTrib, ISSQNcSitTribToStr, StrToISSQNcSitTrib);
    ConfereIdaEVolta("indISS", C::indISS, indISSToStr, StrToindISS);
    ConfereIdaEVolta("indIncentivo", C::indIncentivo, indIncentivoToStr, StrToindIncentivo);
    ConfereIdaEVolta("RegTribISSQN", C::RegTribISSQN, RegTribISSQNToStr, StrToRegTribISSQN);

    ConfereIdaEVolta("TipoAutor", C::TipoAutor, TipoAutorToStr, StrToTipoAutor);
    ConfereIdaEVolta("IndicadorContinuacao", C::IndicadorContinuacao, IndicadorContinuacaoToStr,
                     StrToIndicadorContinuacao);
    // These three lists have their texts checked against the reader alone, with no round trip.
    ConfereLeitura("SituacaoManifDest", C::SituacaoManifDest, StrToSituacaoManifDest);
    ConfereLeitura("SituacaoDFe", C::SituacaoDFe, StrToSituacaoDFe);
    ConfereLeitura("Modal", C::Modal, StrToModal);
    ConfereIdaEVolta("IndOperacao", C::IndOperacao, IndOperacaoToStr, StrToIndOperacao);
    ConfereIdaEVolta("IndicadorProcesso", C::IndicadorProcesso, IndicadorProcessoToStr, StrToIndicadorProcesso);
    ConfereIdaEVolta("RegTrib", C::RegTrib, RegTribToStr, StrToRegTrib);
    ConfereIdaEVolta("indRatISSQN", C::indRatISSQN, indRatISSQNToStr, StrToindRatISSQN);
    ConfereIdaEVolta("indRegra", C::indRegra, indRegraToStr, StrToindRegra);
    ConfereIdaEVolta("CodigoMP", C::CodigoMP, CodigoMPToStr, StrToCodigoMP);

    ConfereIdaEVolta("TipoNFe", C::TipoNFe, TipoNFeToStr, StrToTipoNFe);
    ConfereIdaEVolta("FinalidadeNFe", C::FinalidadeNFe, FinalidadeNFeToStr, StrToFinalidadeNFe);
    ConfereIdaEVolta("ModeloDF", C::ModeloDF, ModeloDFToStr, StrToModeloDF);
    ConfereIdaEVolta("TipoOperacao", C::TipoOperacao, TipoOperacaoToStr, StrToTipoOperacao);
    ConfereIdaEVolta("CondicaoVeiculo", C::CondicaoVeiculo, CondicaoVeiculoToStr, StrToCondicaoVeiculo);
    ConfereIdaEVolta("TipoArma", C::TipoArma, TipoArmaToStr, StrToTipoArma);
    ConfereIdaEVolta("IndEscala", C::IndEscala, IndEscalaToStr, StrToIndEscala);
    ConfereIdaEVolta("ModalidadeFrete", C::ModalidadeFrete, ModalidadeFreteToStr, StrToModalidadeFrete);
    // Three layouts share "RecepcaoEvento", which reads as the last of them.
    ConfereIdaEVolta("LayOut", C::LayOutServico, LayOutToServico, ServicoToLayOut, {LayNFeCCe, LayNFeEvento});

    // This table has no value column in use here: a row's position is taken as the enum ordinal,
    // so row 0 stands for TfisTpEvento(0). Rows must stay in enum order, or the code printed on
    // failure belongs to another event.
    for (std::size_t i = 0; i < std::size(C::TpEvento); ++i) {
        bool ok = false;
        EXPECT_EQ(StrToTpEvento(ok, TpEventoToStr(TfisTpEvento(i))), TfisTpEvento(i)) << C::TpEvento[i].Codigo;
        EXPECT_TRUE(ok) << C::TpEvento[i].Codigo;
    }
}

// Each value left out of the round trip above has its exact outcome fixed here, so a change in how
// it is written or read still fails a test.
TEST(ConversaoTabelas, ValuesThatDoNotReadBack)
{
    // The partition and ST-transfer values: written with the plain CST, read as the plain value.
    ConfereExcecao("cstPart10", CSTIcmsToStr(cstPart10), StrToCSTIcms, "10", cst10, true);
    ConfereExcecao("cstPart90", CSTIcmsToStr(cstPart90), StrToCSTIcms, "90", cst90, true);
    ConfereExcecao("cstRep41", CSTIcmsToStr(cstRep41), StrToCSTIcms, "41", cst41, true);
    ConfereExcecao("cstRep60", CSTIcmsToStr(cstRep60), StrToCSTIcms, "60", cst60, true);
    // The other-state ICMS is written "90" and read from "91".
    ConfereExcecao("cstICMSOutraUF", CSTIcmsToStr(cstICMSOutraUF), StrToCSTIcms, "90", cst90, true);
    // Empty values: written empty (or "0") and read back as unknown.
    ConfereExcecao("cstVazio", CSTIcmsToStr(cstVazio), StrToCSTIcms, "", cst00, false);
    // cst45 is not among the exceptions above, so it must not stand in the writing list: its empty
    // text reads as cst00 with ok false, which would fail the round trip.
    ConfereExcecao("cst45", CSTIcmsToStr(cst45), StrToCSTIcms, "", cst00, false);
    // The value does come back as csosnVazio, but ok is false, because "0" is not a known code.
    // The flag alone makes this an exception.
    ConfereExcecao("csosnVazio", CSOSNIcmsToStr(csosnVazio), StrToCSOSNIcms, "0", csosnVazio, false);
    // Two of the three event layouts.
    ConfereExcecao("LayNFeCCe", LayOutToServico(LayNFeCCe), ServicoToLayOut, "RecepcaoEvento", LayNFeEventoAN, true);
    // LayNFeEventoAN is the layout that the shared name reads as, so it passes the round trip and
    // needs no line here.
    ConfereExcecao("LayNFeEvento", LayOutToServico(LayNFeEvento), ServicoToLayOut, "RecepcaoEvento", LayNFeEventoAN,
                   true);
}

// A failure here means a list grew or shrank. Before changing the number, look for code that
// counts on the old size.
TEST(ConversaoTabelas, PinnedCounts)
{
    EXPECT_EQ(std::size(C::UF), 27u);
    EXPECT_EQ(std::size(C::TpEvento), 53u);
    EXPECT_EQ(std::size(C::CstPis), 33u);
    EXPECT_EQ(std::size(C::CstCofins), 33u);
    // The two layout lists are pinned at the same length, so a layout added to one of them fails
    // here until both numbers are looked at.
    EXPECT_EQ(std::size(C::LayOutServico), 17u);
    EXPECT_EQ(std::size(C::LayOutSchema), 17u);
    EXPECT_EQ(std::size(C::SchemaNFeNome), 23u);
    EXPECT_EQ(std::size(C::CSTIcmsEscrita), 20u);
    EXPECT_EQ(std::size(C::CSTIcmsLeitura), 19u);
    EXPECT_EQ(std::size(C::CSTIcmsIdGrupo), 17u);
    // The count is the last ordinal plus one, which holds while the enum starts at 0 without gaps
    // and cstRep60 stays last. A value appended after cstRep60 does not change this result, so the
    // name here must then change too.
    EXPECT_EQ(int(cstRep60) + 1, 21);  // the ICMS CST enumeration: 21 values
    EXPECT_EQ(int(stEnvioWebService) + 1, 17);
    // The same reckoning applies to the field types that TGerador::wCampo takes, with tcNumStr as
    // the last of them.
    EXPECT_EQ(int(tcNumStr) + 1, 18);
}
