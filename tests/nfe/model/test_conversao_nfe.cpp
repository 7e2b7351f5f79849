// NF-e services, schemas, model, layout version and product details.
#include <gtest/gtest.h>

#include "nfe/model/ConversaoNFe.h"
#include "tests/nfe/model/ConversaoTestes.h"

using namespace ConversaoTestes;

// Pins the names and codes of the NF-e services, schemas, document model and product details, and
// the numeric form of the layout version. Layouts lead to a service name and to a schema, and
// schemas are also found from a name or file name. The first two tests cover writing and reading
// texts. The others follow the routes with rules of their own: layout to schema, name to schema,
// and version to number and back.
TEST(ConversaoNFe, CodesWrittenInEnumerationOrder)
{
    // Three layouts in a row write "RecepcaoEvento", so the service name does not identify the
    // layout. The 17 service names and 23 schema names are matched by position, which makes the
    // repeated entries necessary.
    ConfereEscritas({
        {ESCRITA(TipoNFeToStr), {"0", "1"}},
        {ESCRITA(FinalidadeNFeToStr), {"1", "2", "3", "4"}},
        {ESCRITA(IndicadorNFeToStr), {"0", "1", "2"}},
        {ESCRITA(ModeloDFToStr), {"55", "65"}},
        {ESCRITA(ModeloDFToPrefixo), {"NFe", "NFCe"}},
        {ESCRITA(VersaoDFToStr), {"2.00", "3.00", "3.10", "4.00"}},
        {ESCRITA(VersaoQrCodeToStr), {"0", "1", "2"}},
        {ESCRITA(TipoOperacaoToStr), {"1", "2", "3", "0"}},
        {ESCRITA(CondicaoVeiculoToStr), {"1", "2", "3"}},
        {ESCRITA(TipoArmaToStr), {"0", "1"}},
        {ESCRITA(IndEscalaToStr), {"S", "N", ""}},
        {ESCRITA(ModalidadeFreteToStr), {"0", "1", "2", "3", "4", "9"}},
        {ESCRITA(LayOutToServico),
         {"NfeRecepcao", "NfeRetRecepcao", "NfeCancelamento", "NfeInutilizacao", "NfeConsultaProtocolo",
          "NfeStatusServico", "NfeConsultaCadastro", "RecepcaoEvento", "RecepcaoEvento", "RecepcaoEvento",
          "NfeConsultaDest", "NfeDownloadNF", "NfeAutorizacao", "NfeRetAutorizacao", "AdministrarCSCNFCe",
          "NFeDistribuicaoDFe", "EventoEPEC"}},
        {ESCRITA(SchemaNFeToStr),
         {"Erro", "Nfe", "cancNFe", "InutNFe", "EnvCCe", "EnvEventoCancNFe", "EnvConfRecebto", "EnvEPEC", "resNFe",
          "resEvento", "procNFe", "procEventoNFe", "consReciNFe", "consSitNFe", "consStatServ", "consCad",
          "envEvento", "consNFeDest", "downloadNFe", "retEnviNFe", "admCscNFCe", "distDFeInt", "eventoEPEC"}},
    });
}

TEST(ConversaoNFe, ReadingKnownAndUnknownTexts)
{
    // For "RecepcaoEvento" the reader can give only one of its three layouts, so the other two do
    // not survive a round trip. Service names ignore case but must be complete: "NfeConsulta" is
    // only the start of a name, and falls back to LayNfeRecepcao with a false flag.
    ConfereLeituras({
        {LEITURA(ServicoToLayOut), "RecepcaoEvento", LayNFeEventoAN, true},  // the last of three pairs
        {LEITURA(ServicoToLayOut), "nfestatusservico", LayNfeStatusServico, true},
        {LEITURA(ServicoToLayOut), "NFeAutorizacao", LayNfeAutorizacao, true},
        {LEITURA(ServicoToLayOut), "NfeConsulta", LayNfeRecepcao, false},
        {LEITURA(StrToModeloDF), "65", moNFCe, true},
        {LEITURA(StrToModeloDF), "57", moNFe, false},
        {LEITURA(StrToTipoOperacao), "0", toOutros, true},
        {LEITURA(StrToTipoOperacao), "4", toVendaConcessionaria, false},
        {LEITURA(StrToIndEscala), "", ieNenhum, true},
        {LEITURA(StrToIndEscala), "s", ieRelevante, true},
        {LEITURA(StrToIndEscala), "X", ieRelevante, false},
        {LEITURA(StrToModalidadeFrete), "9", mfSemFrete, true},
        {LEITURA(StrToModalidadeFrete), "5", mfContaEmitente, false},
        {LEITURA(StrToFinalidadeNFe), "5", fnNormal, false},
        {LEITURA(StrToTipoNFe), "2", tnEntrada, false},
        {LEITURA(StrToCondicaoVeiculo), "0", cvAcabado, false},
        {LEITURA(StrToTipoArma), "1", taUsoRestrito, true},
    });
}

TEST(ConversaoNFe, SchemaOfEachLayout)
{
    // Indexed by the ordinal of the layout. Several layouts share a schema: positions 0 and 12
    // both use schNfe, and the three event layouts at 7 to 9 use schenvEvento.
    const TSchemaNFe esperado[] = {
        schNfe,     schconsReciNFe, schcancNFe,   schInutNFe,     schconsSitNFe, schconsStatServ,
        schconsCad, schenvEvento,   schenvEvento, schenvEvento,   schconsNFeDest, schdownloadNFe,
        schNfe,     schretEnviNFe,  schadmCscNFCe, schdistDFeInt, scheventoEPEC};
    // LayNFCeEPEC is the last layout expected, with ordinal 16, so 17 entries are needed before an
    // index may be cast to TLayOut below.
    ASSERT_EQ(std::size(esperado), std::size_t(LayNFCeEPEC) + 1);
    for (std::size_t i = 0; i < std::size(esperado); ++i)
        EXPECT_EQ(LayOutToSchema(TLayOut(i)), esperado[i]) << LayOutToServico(TLayOut(i)).toStdString();
}

TEST(ConversaoNFe, SchemaFromNameOrFileName)
{
    // The part before the underscore names the schema, so "resNFe.xsd", with no underscore, is not
    // recognised. The prefix "sch" is optional, but alone it names nothing. No match gives an
    // empty optional, which keeps it distinct from schErro.
    const struct { const char* texto; std::optional<TSchemaNFe> esperado; } casos[] = {
        {"procEventoNFe_v1.00.xsd", schprocEventoNFe},
        {"resNFe", schresNFe},
        {"schresEvento", schresEvento},
        {"RESNFE", schresNFe},        // "sch" is put in front, then case does not count
        {"consStatServ_v4.00.xsd", schconsStatServ},
        {"Erro", schErro},            // a real schema, told apart from "no schema"
        {"SCHresNFe", std::nullopt},  // the prefix is looked for with its case: "schSCHresNFe"
        {"_x", std::nullopt},
        {"", std::nullopt},
        {"sch", std::nullopt},
        {"resNFe.xsd", std::nullopt},
        {"resNF", std::nullopt},
    };
    for (const auto& c : casos)
        EXPECT_EQ(StrToSchemaNFe(QString::fromLatin1(c.texto)), c.esperado) << '"' << c.texto << '"';
    // Walks the enumeration from schErro to its last value, so each schema name must lead back to
    // its own schema, bare and with a version suffix. Comparing the optional with a plain value
    // also fails when it is empty.
    for (int i = schErro; i <= scheventoEPEC; ++i) {
        const QString nome = SchemaNFeToStr(TSchemaNFe(i));
        EXPECT_EQ(StrToSchemaNFe(nome), TSchemaNFe(i)) << nome.toStdString();
        EXPECT_EQ(StrToSchemaNFe(nome + "_v4.00.xsd"), TSchemaNFe(i)) << nome.toStdString();
    }
}

TEST(ConversaoNFe, VersionsAsNumbers)
{
    // Each version holds from its own number up to the next: below 3.00 is ve200, even for 0 and
    // -1, and 4.00 or more is ve400. 2.999 and 3.099 show that nothing is rounded up. 3.10 has no
    // exact binary form, so the limit is tried with both the literal and the parsed text.
    const struct { double numero; TfisVersaoDF versao; } casos[] = {
        {0, ve200},    {1.10, ve200}, {2.00, ve200}, {2.999, ve200}, {3.00, ve300}, {3.099, ve300},
        {3.10, ve310}, {QString("3.10").toDouble(), ve310},          {3.9, ve310},  {4.00, ve400},
        {4.01, ve400}, {-1, ve200},
    };
    for (const auto& c : casos) {
        // Starts as false, so the true expected below has to come from the call.
        bool ok = false;
        EXPECT_EQ(DblToVersaoDF(ok, c.numero), c.versao) << c.numero;
        EXPECT_TRUE(ok) << c.numero;
    }
    const struct { TfisVersaoDF versao; double numero; } numeros[] = {
        {ve200, 2.00}, {ve300, 3.00}, {ve310, 3.10}, {ve400, 4.00}};
    for (const auto& n : numeros) {
        EXPECT_EQ(VersaoDFToDbl(n.versao), n.numero);
        bool ok = false;
        // Goes back through the number and then through the text: ve310 gives 3.1 and "3.10", and
        // both must return to ve310. This protects the lower limit of each version, where a
        // slightly smaller number would select the previous one.
        EXPECT_EQ(DblToVersaoDF(ok, VersaoDFToDbl(n.versao)), n.versao);
        EXPECT_EQ(DblToVersaoDF(ok, VersaoDFToStr(n.versao).toDouble()), n.versao);
    }
    EXPECT_EQ(VersaoQrCodeToDbl(veqr000), 0);
    EXPECT_EQ(VersaoQrCodeToDbl(veqr100), 1);
    EXPECT_EQ(VersaoQrCodeToDbl(veqr200), 2);
}
