// Tax situations: origin, bases, relief, ICMS CST and CSOSN with their groups, IPI, PIS,
// COFINS and ISSQN.
#include <gtest/gtest.h>

#include "nfe/model/Conversao.h"
#include "tests/nfe/model/ConversaoTestes.h"

using namespace ConversaoTestes;

// Pins the tax situation codes in both directions, with the group numbers that go with the ICMS
// ones. Writing is checked by lists in enumeration order, and reading by single texts with the
// value and flag expected. The two directions are not mirror images: several ICMS values write the
// same code, and only a tagged text leads back to the special ones. Code that reads back what it
// wrote cannot rely on getting the same value.
TEST(ConversaoImpostos, CodesWrittenInEnumerationOrder)
{
    // PIS and COFINS have separate enumerations but the same 33 codes in the same order, so one
    // list serves both. The numbering has gaps: 56 is followed by 60, which is why "57" is unknown
    // in the reading test.
    const std::vector<const char*> cstPisCofins = {
        "01", "02", "03", "04", "05", "06", "07", "08", "09", "49", "50", "51", "52", "53", "54", "55", "56",
        "60", "61", "62", "63", "64", "65", "66", "67", "70", "71", "72", "73", "74", "75", "98", "99"};
    // The CST code alone does not identify the value: cst10 and cstPart10 both write "10", and
    // only their groups, "03" and "10a", tell them apart. Both lists have 21 entries and must stay
    // aligned, blanks included. CSOSN codes share groups too: 103, 300 and 400 fall under "102",
    // and 203 under "202". The IPI list opens with 00, 49, 50 and 99 before 01, as its enumeration
    // does.
    ConfereEscritas({
        {ESCRITA(OrigemMercadoriaToStr), {"0", "1", "2", "3", "4", "5", "6", "7", "8"}},
        {ESCRITA(DeterminacaoBaseIcmsToStr), {"0", "1", "2", "3"}},
        {ESCRITA(DeterminacaoBaseIcmsSTToStr), {"0", "1", "2", "3", "4", "5"}},
        {ESCRITA(MotivoDesoneracaoICMSToStr), {"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "16", "90"}},
        // cst00 ... cst90, cstPart10, cstPart90, cstRep41, cstVazio, cstICMSOutraUF, cstICMSSN, cstRep60
        {ESCRITA(CSTIcmsToStr),
         {"00", "10", "20", "30", "40", "41", "", "50", "51", "60", "70", "80", "81", "90", "10", "90", "41", "", "90",
          "SN", "60"}},
        {ESCRITA(CSTIcmsToIdGrupoStr),
         {"02", "03", "04", "05", "06", "06", "", "06", "07", "08", "09", "10", "11", "10", "10a", "10a", "10b", "", "",
          "", "10b"}},
        {ESCRITA(CSOSNIcmsToStr), {"0", "101", "102", "103", "201", "202", "203", "300", "400", "500", "900"}},
        {ESCRITA(CSOSNIcmsToGrupoStr), {"", "101", "102", "102", "201", "202", "202", "102", "102", "500", "900"}},
        {ESCRITA(CSOSNIcmsToIdGrupoStr), {"", "10c", "10d", "10d", "10e", "10f", "10f", "10d", "10d", "10g", "10h"}},
        {ESCRITA(CstIpiToStr), {"00", "49", "50", "99", "01", "02", "03", "04", "05", "51", "52", "53", "54", "55"}},
        {ESCRITA(CstPisToStr), cstPisCofins},
        {ESCRITA(CstCofinsToStr), cstPisCofins},
        {ESCRITA(ISSQNcSitTribToStr), {"", "N", "R", "S", "I"}},
        {ESCRITA(indISSToStr), {"1", "2", "3", "4", "5", "6", "7"}},
        {ESCRITA(indIncentivoToStr), {"1", "2"}},
        {ESCRITA(RegTribISSQNToStr), {"1", "2", "3", "4", "5", "6", "0"}},
    });
}

TEST(ConversaoImpostos, ReadingKnownUnknownAndTaggedTexts)
{
    // The tags PART and Rep, in either case and with no blank before them, select the values whose
    // written code is ambiguous: cstPart10 writes "10", which reads back as cst10. cstICMSOutraUF
    // is likewise written "90" but read from "91". The whole text has to match, so "1020" is not
    // taken for 102. An empty text is unknown for the CST but a listed code for the CSOSN and the
    // ISSQN situation.
    ConfereLeituras({
        {LEITURA(StrToCSTIcms), "91", cstICMSOutraUF, true},
        {LEITURA(StrToCSTIcms), "10PART", cstPart10, true},
        {LEITURA(StrToCSTIcms), "90part", cstPart90, true},
        {LEITURA(StrToCSTIcms), "41Rep", cstRep41, true},
        {LEITURA(StrToCSTIcms), "60rep", cstRep60, true},
        {LEITURA(StrToCSTIcms), "10", cst10, true},   // the plain code reads as the plain value
        {LEITURA(StrToCSTIcms), "90", cst90, true},
        {LEITURA(StrToCSTIcms), "sn", cstICMSSN, true},
        {LEITURA(StrToCSTIcms), "45", cst00, false},  // a transport-document value, no NF-e code
        {LEITURA(StrToCSTIcms), "", cst00, false},
        {LEITURA(StrToCSTIcms), "10 part", cst00, false},
        {LEITURA(StrToCSOSNIcms), "0", csosnVazio, false},  // written "0", but not read from it
        {LEITURA(StrToCSOSNIcms), "", csosnVazio, true},
        {LEITURA(StrToCSOSNIcms), "102", csosn102, true},
        {LEITURA(StrToCSOSNIcms), "1020", csosnVazio, false},
        {LEITURA(StrToMotivoDesoneracaoICMS), "13", mdiTaxi, false},
        {LEITURA(StrToMotivoDesoneracaoICMS), "16", mdiOlimpiadaRio2016, true},
        {LEITURA(StrToRegTribISSQN), "0", RTISSNenhum, true},
        {LEITURA(StrToRegTribISSQN), "9", RTISSNenhum, false},  // the list starts with "0"
        {LEITURA(StrToRegTribISSQN), "1", RTISSMicroempresaMunicipal, true},
        {LEITURA(StrToCstPis), "57", pis01, false},
        {LEITURA(StrToCstPis), "99", pis99, true},
        {LEITURA(StrToCstCofins), "57", cof01, false},
        {LEITURA(StrToCstIpi), "98", ipi00, false},
        {LEITURA(StrToCstIpi), "55", ipi55, true},
        {LEITURA(StrToISSQNcSitTrib), "", ISSQNcSitTribVazio, true},
        {LEITURA(StrToISSQNcSitTrib), "n", ISSQNcSitTribNORMAL, true},
        {LEITURA(StrToISSQNcSitTrib), "X", ISSQNcSitTribVazio, false},
        {LEITURA(StrToOrigemMercadoria), "9", oeNacional, false},
        {LEITURA(StrToDeterminacaoBaseIcmsST), "6", dbisPrecoTabelado, false},
        {LEITURA(StrToindISS), "8", iiExigivel, false},
        {LEITURA(StrToindIncentivo), "0", iiSim, false},
    });
}
