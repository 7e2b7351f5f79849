// Texts printed on the DANFE for vehicles, weapons and freight.
#include <gtest/gtest.h>

#include "nfe/model/ConversaoNFe.h"
#include "tests/nfe/model/ConversaoTestes.h"

using namespace ConversaoTestes;

namespace test_conversao_descricoes {

// Every code of a table from 1 up gives its text, in order.
void ConfereCodigos(const char* rotina, QString (*descricao)(int), const std::vector<const char*>& textos)
{
    // Index 0 stands for code 1, so a list of 7 texts asks for codes 1 to 7 and a text left out
    // shifts those after it. Codes 0 and size + 1 are not asked for here; the last test of the
    // file covers them. The expectation does not stop the loop, so one run shows each wrong entry
    // with its code.
    for (std::size_t i = 0; i < textos.size(); ++i)
        EXPECT_EQ(descricao(int(i) + 1), QString::fromUtf8(textos[i])) << rotina << " of " << i + 1;
}

// ConfereCodigos takes a pointer to a function of int, while the colour arrives as text, hence the
// wrapper. QString::number gives "1" and not "01", so the table run covers the unpadded form; "01"
// has its own case below.
QString Cor(int n) { return CorDENATRANToDescStr(QString::number(n)); }
// Same bridge for the fuel, which is also looked up by text. Code 1 is passed as "1"; the padded
// form is covered by "018" below.
QString Combustivel(int n) { return CombustivelToDescStr(QString::number(n)); }

} // namespace test_conversao_descricoes

using namespace test_conversao_descricoes;

// The freight text depends on the layout version as well as on the value, so it gets a table and
// loop of its own after the one-argument functions.
TEST(ConversaoDescricoes, EnumerationTexts)
{
    // Texts stand in the order of the enumeration, not of the printed code: "0-OUTROS" comes last
    // because toOutros follows the three kinds of sale.
    ConfereEscritas({
        {ESCRITA(TipoOperacaoToDescStr),
         {"1-VENDA CONCESSIONÁRIA", "2-FAT. DIRETO CONS. FINAL", "3-VENDA DIRETA", "0-OUTROS"}},
        {ESCRITA(CondicaoVeiculoToDescStr), {"1-ACABADO", "2-INACABADO", "3-SEMI-ACABADO"}},
        {ESCRITA(TipoArmaToDescStr), {"0-USO PERMITIDO", "1-USO RESTRITO"}},
    });
    // One row per freight value, with the text up to layout 3.10 and the one of 4.00. Only the
    // first two rows differ between the columns: code 0 goes from EMITENTE to REMETENTE and code 1
    // from DEST/REM to DESTINATARIO. The code itself stays the same, and 9 follows 4 with no codes
    // between.
    const struct { TfisModalidadeFrete valor; const char* ate310; const char* em400; } fretes[] = {
        {mfContaEmitente, "0 - EMITENTE", "0 - REMETENTE"},
        {mfContaDestinatario, "1 - DEST/REM", "1 - DESTINATARIO"},
        {mfContaTerceiros, "2 - TERCEIROS", "2 - TERCEIROS"},
        {mfProprioRemetente, "3 - PROP/REMT", "3 - PROP/REMT"},
        {mfProprioDestinatario, "4 - PROP/DEST", "4 - PROP/DEST"},
        {mfSemFrete, "9 - SEM FRETE", "9 - SEM FRETE"},
    };
    for (const auto& f : fretes) {
        // The three older layouts must agree on one text, which makes 6 x 3 = 18 comparisons here
        // and 6 more for 4.00.
        for (TfisVersaoDF v : {ve200, ve300, ve310})
            EXPECT_EQ(ModalidadeFreteToDescStr(f.valor, v), f.ate310) << f.valor << " version " << v;
        EXPECT_EQ(ModalidadeFreteToDescStr(f.valor, ve400), f.em400) << f.valor;
    }
}

// Species and vehicle type take the number directly; colour and fuel go through the wrappers
// above. The two digits at the start of each text are part of what is compared, so a swapped pair
// of entries fails.
TEST(ConversaoDescricoes, CodedTablesInOrder)
{
    ConfereCodigos("EspecieVeiculoToDescStr", EspecieVeiculoToDescStr,
                   {"01-PASSAGEIRO", "02-CARGA", "03-MISTO", "04-CORRIDA", "05-TRAÇÃO", "06-ESPECIAL", "07-COLEÇÃO"});
    ConfereCodigos("CorDENATRANToDescStr", Cor,
                   {"01-AMARELO", "02-AZUL", "03-BEGE", "04-BRANCA", "05-CINZA", "06-DOURADA", "07-GRENÁ",
                    "08-LARANJA", "09-MARROM", "10-PRATA", "11-PRETA", "12-ROSA", "13-ROXA", "14-VERDE",
                    "15-VERMELHA", "16-FANTASIA"});
    ConfereCodigos("TipoVeiculoToDescStr", TipoVeiculoToDescStr,
                   {"01-BICICLETA", "02-CICLOMOTOR", "03-MOTONETA", "04-MOTOCICLETA", "05-TRICICLO", "06-AUTOMÓVEL",
                    "07-MICROONIBUS", "08-ONIBUS", "09-BONDE", "10-REBOQUE", "11-SEMI-REBOQUE", "12-CHARRETE",
                    "13-CAMIONETA", "14-CAMINHÃO", "15-CARROÇA", "16-CARRO DE MÃO", "17-CAMINHÃO TRATOR",
                    "18-TRATOR DE RODAS", "19-TRATOR DE ESTEIRAS", "20-TRATOR MISTO", "21-QUADRICICLO",
                    "22-CHASSI/PLATAFORMA", "23-CAMINHONETE", "24-SIDE-CAR", "25-UTILITÁRIO", "26-MOTOR-CASA"});
    // Spelling is compared exactly, blanks included: code 10 has spaces around its slash and code
    // 14 has none.
    ConfereCodigos("CombustivelToDescStr", Combustivel,
                   {"01-ÁLCOOL", "02-GASOLINA", "03-DIESEL", "04-GASOGÊNIO", "05-GÁS METANO",
                    "06-ELETRICO/F INTERNA", "07-ELETRICO/F EXTERNA", "08-GASOLINA/GNC", "09-ÁLCOOL/GNC",
                    "10-DIESEL / GNC", "11-VIDE CAMPO OBSERVAÇÃO", "12-ÁLCOOL/GNV", "13-GASOLINA/GNV",
                    "14-DIESEL/GNV", "15-GÁS NATURAL VEICULAR", "16-ÁLCOOL/GASOLINA", "17-GASOLINA/ÁLCOOL/GNV",
                    "18-GASOLINA/ELÉTRICO"});
}

// Outside the tables: the code joined to the undefined text with no separator.
TEST(ConversaoDescricoes, RestrictionsVinAndUndefinedCodes)
{
    // The calls run while the array is built, so the loop only compares finished texts.
    // Restrictions jump from 4 to 9, so 5 and 8 are undefined. An undefined colour or fuel keeps
    // the text received, as in "A1", while a known one prints the table's entry: "018" gives
    // "18-GASOLINA/ELÉTRICO". The ending follows the function: DEFINIDA for species, colour and
    // VIN, DEFINIDO for the others. VIN takes exactly "R" or "N", with case, and leaves an unknown
    // input out of its answer.
    const struct { QString obtido; const char* esperado; } casos[] = {
        {RestricaoVeiculoToDescStr(0), "0-NÃO HÁ"},
        {RestricaoVeiculoToDescStr(1), "1-ALIENAÇÃO FIDUCIÁRIA"},
        {RestricaoVeiculoToDescStr(2), "2-RESERVA DE DOMICÍLIO"},
        {RestricaoVeiculoToDescStr(3), "3-RESERVA DE DOMÍNIO"},
        {RestricaoVeiculoToDescStr(4), "4-PENHOR DE VEÍCULOS"},
        {RestricaoVeiculoToDescStr(9), "9-OUTRAS"},
        {RestricaoVeiculoToDescStr(5), "5NÃO DEFINIDO"},
        {RestricaoVeiculoToDescStr(8), "8NÃO DEFINIDO"},
        {RestricaoVeiculoToDescStr(-1), "-1NÃO DEFINIDO"},
        {EspecieVeiculoToDescStr(8), "8NÃO DEFINIDA"},
        {EspecieVeiculoToDescStr(0), "0NÃO DEFINIDA"},
        {TipoVeiculoToDescStr(27), "27NÃO DEFINIDO"},
        {TipoVeiculoToDescStr(0), "0NÃO DEFINIDO"},
        {CorDENATRANToDescStr("01"), "01-AMARELO"},
        {CorDENATRANToDescStr("17"), "17NÃO DEFINIDA"},
        {CorDENATRANToDescStr(""), "NÃO DEFINIDA"},
        {CorDENATRANToDescStr("0"), "0NÃO DEFINIDA"},
        {CorDENATRANToDescStr("A1"), "A1NÃO DEFINIDA"},
        {CorDENATRANToDescStr("99999999999"), "99999999999NÃO DEFINIDA"},  // out of range counts as 0
        {CombustivelToDescStr("18"), "18-GASOLINA/ELÉTRICO"},
        {CombustivelToDescStr("018"), "18-GASOLINA/ELÉTRICO"},
        {CombustivelToDescStr("G"), "GNÃO DEFINIDO"},
        {CombustivelToDescStr("19"), "19NÃO DEFINIDO"},
        {VINToDescStr("R"), "R-REMARCADO"},
        {VINToDescStr("N"), "N-NORMAL"},
        {VINToDescStr("r"), "NÃO DEFINIDA"},
        {VINToDescStr(""), "NÃO DEFINIDA"},
        {VINToDescStr("RN"), "NÃO DEFINIDA"},
    };
    // The expected texts hold accents in UTF-8 and must be decoded before the comparison.
    for (const auto& c : casos)
        EXPECT_EQ(c.obtido, QString::fromUtf8(c.esperado));
}
