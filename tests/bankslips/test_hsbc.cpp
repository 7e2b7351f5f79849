// HSBC: CSB and CNR nosso números and their digits, the day of the year, both bar codes,
// the CNAB 400 remittance with its rebate and fine rules read back field by field, and
// the CNAB 400 and CNAB 240 return readers. Expected digits and bar codes were worked
// out apart from this code.
#include <gtest/gtest.h>

#include "CamposRegistro.h"
#include "LayoutTeste.h"
#include "LeituraTeste.h"
#include "bankslips/banks/ZUZuBancoHSBC.h"

using namespace layoutteste;

namespace {

// A slip component with a complete HSBC payee, from which the tests start. They add titles and
// either ask the bank for number and codes, call remessa() and read the written lines back by
// column, or feed hand-made lines to retorno() and look at the titles it leaves in the list. The
// payee values matter on both ways: they appear in the expected records and are compared with the
// header of a return file. A test that needs another payee changes one field after construction.
struct HSBC : Componente {
    HSBC() : Componente(cobHSBC)
    {
        TZUZuCedente* c = cedente();
        c->setAgencia(QStringLiteral("1234"));
        // Set to 0 so that the CNR return test can tell a cleared digit from one that was not
        // there to begin with.
        c->AgenciaDigito = QStringLiteral("0");
        c->setConta(QStringLiteral("12345"));
        c->ContaDigito = QStringLiteral("6");
        c->Convenio = QStringLiteral("12345");
        // The seven digits a CNR bar code has room for. The CNAB 240 return tests replace it,
        // because that layout compares the code with account and digit.
        c->CodigoCedente = QStringLiteral("1234567");
    }
    // The cast is unchecked and holds just because the constructor selects cobHSBC; switching the
    // component to another bank would make the pointer invalid to use.
    TZUZuBancoHSBC* layout() { return static_cast<TZUZuBancoHSBC*>(boleto.Banco()->BancoClass()); }
};

// Name, first column counted from 1, and width of the fields in a CNAB 400 detail record. The
// entries follow one another without gaps up to column 400, so a start is the previous start plus
// its width (nossoNumero, 63 + 11 = 74), and widening one field means shifting those after it.
const TabelaCampos DetalheHSBC = {
    {"tipo", 1, 3}, {"inscricao", 4, 14}, {"zero", 18, 1}, {"agencia", 19, 4}, {"cinco", 23, 2}, {"agencia2", 25, 4},
    {"conta", 29, 7}, {"brancos1", 36, 2}, {"seuNumero", 38, 25}, {"nossoNumero", 63, 11}, {"dataDesconto1", 74, 6},
    {"desconto1", 80, 11}, {"dataDesconto2", 91, 6}, {"desconto2", 97, 11}, {"carteira", 108, 1},
    {"ocorrencia", 109, 2}, {"documento", 111, 10}, {"vencimento", 121, 6}, {"valor", 127, 13}, {"banco", 140, 3},
    {"agenciaCobradora", 143, 5}, {"especie", 148, 2}, {"aceite", 150, 1}, {"emissao", 151, 6},
    {"instrucao1", 157, 2}, {"instrucao2", 159, 2}, {"mora", 161, 13}, {"dataDesconto3", 174, 6},
    {"desconto", 180, 13}, {"iof", 193, 13}, {"abatimentoMulta", 206, 13}, {"sacadoTipo", 219, 2},
    {"sacadoInscricao", 221, 14}, {"sacadoNome", 235, 40}, {"endereco", 275, 38}, {"brancos2", 313, 2},
    {"bairro", 315, 12}, {"cep", 327, 5}, {"cepSufixo", 332, 3}, {"cidade", 335, 15}, {"uf", 350, 2},
    {"avalista", 352, 39}, {"emissaoBanco", 391, 1}, {"diasProtesto", 392, 2}, {"nove", 394, 1},
    {"sequencia", 395, 6}};

}  // namespace

TEST(HSBC, DayOfTheYearNumbersAndBarCodes)
{
    HSBC h;
    // Three digits for the day and one for the last digit of the year: 31/12/2020 is day 366 of a
    // leap year, giving 3660, and 05/02/2019 is day 36, giving 0369. A null date gives zeros
    // rather than an error.
    for (const auto& [data, esperado] : {std::pair{D(2020, 12, 31), "3660"}, {D(2021, 1, 1), "0011"},
                                         {D(2019, 2, 5), "0369"}, {QDate(), "0000"}})
        EXPECT_EQ(h.layout()->MontarDataJuliana(data), QLatin1String(esperado)) << data.toString().toStdString();

    // guardada and guardado are what the title holds after its setters, impresso and cedente what
    // the slip prints. The rows come in pairs to show that 1 works as CSB and 2 as CNR: just the
    // stored wallet differs, 001 against CSB.
    struct Caso {
        const char* carteira;
        const char* guardada;
        const char* nosso;
        const char* guardado;
        const char* impresso;
        const char* cedente;
        const char* codigo;
        const char* linha;
    } casos[] = {
        {"CSB", "CSB", "77", "00077", "12345000770", "1234-1234567", "39991168700000150001234500077012341234506001",
         "39991.23452 00077.012342 12345.060011 1 16870000015000"},
        {"1", "001", "77", "00077", "12345000770", "1234-1234567", "39991168700000150001234500077012341234506001",
         "39991.23452 00077.012342 12345.060011 1 16870000015000"},
        {"CNR", "CNR", "123", "0000000000123", "0000000000123-642", "1234567", "39996168700000150001234567000000000012301072",
         "39991.23452 67000.000009 00123.010720 6 16870000015000"},
        {"2", "002", "123", "0000000000123", "0000000000123-642", "1234567", "39996168700000150001234567000000000012301072",
         "39991.23452 67000.000009 00123.010720 6 16870000015000"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.carteira);
        HSBC b;
        // One due date serves the four rows: 10/01/2027 is 687 days after 22/02/2025, so the
        // factor is 1687, and the CNR codes carry it again as 0107.
        TZUZuTitulo* t = b.titulo(QLatin1String(c.carteira), QLatin1String(c.nosso), Money::parse("150"), D(2027, 1, 10));
        EXPECT_EQ(t->Carteira(), QLatin1String(c.guardada));
        EXPECT_EQ(t->NossoNumero(), QLatin1String(c.guardado));
        // For CNR number 123 the first digit is 27 + 16 + 7 = 50, remainder 6, followed by a 4.
        // Then 12364 + 1234567 + 100127 = 1347058, whose weighted sum 189 leaves 2, hence 642.
        EXPECT_EQ(b.boleto.Banco()->MontarCampoNossoNumero(t), QLatin1String(c.impresso));
        EXPECT_EQ(b.boleto.Banco()->MontarCampoCodigoCedente(t), QLatin1String(c.cedente));
        const QString codigo = b.boleto.Banco()->MontarCodigoBarras(t);
        EXPECT_EQ(codigo, QLatin1String(c.codigo));
        EXPECT_EQ(b.boleto.Banco()->MontarLinhaDigitavel(codigo, t), QLatin1String(c.linha));
    }
    // A CSB number of more than five digits keeps its last ten.
    HSBC b;
    TZUZuTitulo* csb = b.titulo(QStringLiteral("CSB"), QStringLiteral("77"), Money(1), D(2027, 1, 10));
    // The setter raises the error itself, so a number that is too wide is refused before a code or
    // a file is asked for. The shorter 77 was accepted just above.
    EXPECT_EQ(Msg([&] { csb->setNossoNumero(QStringLiteral("123456")); }), QStringLiteral("Tamanho Máximo do Nosso Número é: 5"));
    // The width follows each title's wallet: a CSB title does not cut the next CNR number.
    TZUZuTitulo* cnr = b.titulo(QStringLiteral("CNR"), QStringLiteral("1234567890123"), Money(1), D(2027, 1, 10));
    EXPECT_EQ(cnr->NossoNumero(), QStringLiteral("1234567890123"));
    // The bank's answer now follows the CNR title created last, 13 digits instead of the 5 of the
    // CSB title.
    EXPECT_EQ(b.boleto.Banco()->TamanhoMaximoNossoNum(), 13);
}

TEST(HSBC, WalletsAndBarCodesThatAreRefused)
{
    HSBC h;
    // Created directly in the list, because the fixture's titulo() helper takes a wallet and this
    // check needs a title without one.
    TZUZuTitulo* t = h.boleto.CriarTituloNaLista();
    // The wallet decides how wide the number may be, so asking for the number first has to fail.
    EXPECT_EQ(Msg([&] { t->setNossoNumero(QStringLiteral("1")); }),
              QStringLiteral("Banco HSBC requer que a carteira seja informada antes do Nosso Número."));
    // An unknown wallet passes the setter, and so does a number after it. The refusal comes when a
    // bar code or a file is made, with the same message in both places.
    t->setCarteira(QStringLiteral("ABC"));
    t->setNossoNumero(QStringLiteral("1"));
    t->setVencimento(D(2027, 1, 10));
    const QString invalida = QStringLiteral("Carteira Inválida.\r\nUtilize \"CSB\", \"CNR\", \"1\" ou \"2\"");
    EXPECT_EQ(Msg([&] { h.boleto.Banco()->MontarCodigoBarras(t); }), invalida);
    EXPECT_EQ(Msg([&] { h.remessa(); }), invalida);
    // The wallet must be rejected before the file is written; a partial remittance left on disk
    // could still be sent to the bank.
    EXPECT_FALSE(h.arquivoGravado());
    // A title that never got its wallet is refused as well.
    HSBC semCarteira;
    TZUZuTitulo* s = semCarteira.boleto.CriarTituloNaLista();
    s->setVencimento(D(2027, 1, 10));
    EXPECT_EQ(Msg([&] { semCarteira.remessa(); }), invalida);
    EXPECT_FALSE(semCarteira.arquivoGravado());

    // A face value of eleven digits would make a bar code of 45.
    HSBC g;
    TZUZuTitulo* grande = g.titulo(QStringLiteral("CSB"), QStringLiteral("1"), Money::parse("100000000"), D(2027, 1, 10));
    // 100000000 is 10000000000 cents, one digit more than the value field holds.
    EXPECT_TRUE(Msg([&] { g.boleto.Banco()->MontarCodigoBarras(grande); }).startsWith(QStringLiteral("Código de barras inválido")));
    // A payee code that does not fit the seven digits of a CNR bar code.
    TZUZuTitulo* cnr = g.titulo(QStringLiteral("CNR"), QStringLiteral("1"), Money(1), D(2027, 1, 10));
    g.cedente()->CodigoCedente = QStringLiteral("123456789");
    EXPECT_TRUE(Msg([&] { g.boleto.Banco()->MontarCodigoBarras(cnr); }).contains(QStringLiteral("123456789")));
    g.cedente()->CodigoCedente = QStringLiteral("12A");
    // The code is added to the number and the due date as a number, so a letter in it has to stop
    // the calculation. This already happens for the check digit, before a bar code is made.
    EXPECT_TRUE(Msg([&] { g.boleto.Banco()->CalcularDigitoVerificador(cnr); }).startsWith(QStringLiteral("Código do cedente \"12A\"")));

    // A CNR title cannot be registered in the CNAB 400 remittance.
    HSBC r;
    r.titulo(QStringLiteral("CSB"), QStringLiteral("1"), Money(10), D(2027, 1, 10));
    // Wallet 2 counts as CNR. The valid CSB title in front does not help: one title that cannot be
    // registered refuses the whole file.
    r.titulo(QStringLiteral("2"), QStringLiteral("1"), Money(10), D(2027, 1, 10));
    EXPECT_TRUE(Msg([&] { r.remessa(); }).startsWith(QStringLiteral("Títulos da carteira CNR não são registrados")));
    EXPECT_FALSE(r.arquivoGravado());
    r.boleto.LayoutRemessa = c240;
    // The same titles are still in the list, but the expected message is about the missing layout,
    // not about the CNR wallet.
    EXPECT_TRUE(Msg([&] { r.remessa(); }).startsWith(QStringLiteral("Função GerarRemessa240 não implementada  para o banco HSBC")));
    EXPECT_FALSE(r.arquivoGravado());
}

TEST(HSBC, Cnab400ReadsEveryTitleBackByTheTable)
{
    HSBC h;
    // Goes with the S expected in column 391.
    h.cedente()->ResponEmissao = tbBancoEmite;
    TZUZuTitulo* a = h.titulo(QStringLiteral("CSB"), QStringLiteral("77"), Money::parse("150"), D(2027, 1, 10));
    // With 22 the fine field holds an amount and a number of days, so the three settings that
    // follow, rate and interest date above all, have to be present for the check on
    // abatimentoMulta.
    a->Instrucao1 = QStringLiteral("22");
    a->Instrucao2 = QStringLiteral("3");
    a->PercentualMulta = 2;
    a->DataMoraJuros = D(2027, 1, 15);
    a->ValorDesconto = Money::parse("5");
    a->DataDesconto = D(2027, 1, 5);
    a->EspecieDoc = QStringLiteral("DP");
    a->Sacado.Complemento = QStringLiteral("AP1");
    a->Sacado.SacadoAvalista.NomeAvalista = QStringLiteral("Avalista SA");
    // Ten days after the due date; the record carries the difference, 10, not the date.
    a->setDataProtesto(D(2027, 1, 20));
    TZUZuTitulo* b = h.titulo(QStringLiteral("1"), QStringLiteral("78"), Money::parse("20"), D(2027, 2, 28));
    b->EspecieDoc = QStringLiteral("DM");

    const QStringList l = h.remessa(7);
    // Header, two titles and trailer. ASSERT stops the test here, since the fixed indexes below
    // would otherwise run past a shorter list.
    ASSERT_EQ(l.size(), 4);
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400);
        // The last six columns number the records from 1 and count header and trailer too.
        EXPECT_EQ(F(l[i], 395, 6).toInt(), i + 1);
    }
    EXPECT_EQ(F(l[0], 1, 44), QStringLiteral("01REMESSA01COBRANCA       012345512340123456"));
    EXPECT_EQ(F(l[0], 45, 2), QStringLiteral("  "));
    // The fixed 161226 at column 95 means that the expected header depends on a file date pinned
    // by the fixture, not on the day the test runs.
    EXPECT_EQ(F(l[0], 77, 41), QStringLiteral("399HSBC           16122601600BPI  LANCV08"));

    auto r = LerCampos(l[1], DetalheHSBC);
    EXPECT_EQ(r["tipo"] + r["inscricao"] + r["zero"], QStringLiteral("102112223330001810"));
    // Agency 1234, the constant 55, the agency again and then account with digit filled to seven,
    // 0123456. The bar code arranges the same account as 1234506, so the two forms must not be
    // exchanged.
    EXPECT_EQ(r["agencia"] + r["cinco"] + r["agencia2"] + r["conta"], QStringLiteral("12345512340123456"));
    EXPECT_EQ(r["seuNumero"].trimmed(), QStringLiteral("SEU1"));
    EXPECT_EQ(r["nossoNumero"], QStringLiteral("12345000770"));
    EXPECT_EQ(D6(l[1], 74), D(2027, 1, 5));
    // The one discount of 5,00 fills the three places the record has: its date stands in each of
    // them, and its value is repeated in desconto1, desconto2 and desconto.
    EXPECT_EQ(r["dataDesconto1"] + r["dataDesconto2"] + r["dataDesconto3"], QStringLiteral("050127050127050127"));
    EXPECT_EQ(r["desconto1"] + r["desconto2"], QStringLiteral("0000000050000000000500"));
    EXPECT_EQ(V(l[1], 180, 13), Money::parse("5"));
    EXPECT_EQ(r["carteira"] + r["ocorrencia"], QStringLiteral("101"));
    EXPECT_EQ(r["documento"].trimmed(), QStringLiteral("DOC-1"));
    EXPECT_EQ(V(l[1], 127, 13), Money::parse("150"));
    // Bank 399, five zeros for the collecting agency, 01 for the kind DP and N for the acceptance.
    EXPECT_EQ(r["banco"] + r["agenciaCobradora"] + r["especie"] + r["aceite"], QStringLiteral("3990000001N"));
    // The second instruction was given as 3 and is filled to two digits.
    EXPECT_EQ(r["instrucao1"] + r["instrucao2"], QStringLiteral("2203"));
    // Instruction 22: 2 % of 150,00 and the days between the interest date and the due date.
    EXPECT_EQ(r["abatimentoMulta"], QStringLiteral("0000000300005"));
    EXPECT_EQ(r["sacadoTipo"] + r["sacadoInscricao"], QStringLiteral("0100011144477735"));
    // Street, number and complement are joined without a space between them.
    EXPECT_EQ(r["endereco"].trimmed(), QStringLiteral("RUA DAS FLORES100AP1"));
    EXPECT_EQ(r["bairro"].trimmed() + r["cep"] + r["cepSufixo"], QStringLiteral("CENTRO29010120"));
    EXPECT_EQ(r["cidade"].trimmed() + r["uf"], QStringLiteral("VITORIAES"));
    EXPECT_EQ(r["avalista"].trimmed(), QStringLiteral("AVALISTA SA"));
    EXPECT_EQ(r["emissaoBanco"] + r["diasProtesto"] + r["nove"], QStringLiteral("S109"));

    r = LerCampos(l[2], DetalheHSBC);
    // The last digit is taken from the record itself, so this compares the first ten, agreement
    // and sequence, and leaves the check digit to the other tests.
    EXPECT_EQ(r["nossoNumero"], QStringLiteral("1234500078") + F(l[2], 73, 1));
    EXPECT_EQ(r["especie"], QStringLiteral("DM"));
    // The second title has no instruction, protest or discount: the fine is filled with zeros, the
    // protest days with blanks and the discount date with zeros. The layout treats empty fields
    // differently, so one filler does not suit them all.
    EXPECT_EQ(r["abatimentoMulta"], QString(13, QLatin1Char('0')));
    EXPECT_EQ(r["diasProtesto"], QStringLiteral("  "));
    EXPECT_EQ(r["dataDesconto1"], QStringLiteral("000000"));
    EXPECT_EQ(F(l[3], 1, 394), QStringLiteral("9") + QString(393, QLatin1Char(' ')));
}

TEST(HSBC, RebateAndFineRules)
{
    // Columns 206 to 218 serve both rebate and fine, and the rows fix which one wins. A rebate
    // counts for occurrences 04 and 05 and goes before an instruction: the first row has 22 and 2
    // % as well, yet carries 1234 cents. Without a rebate, or with another occurrence, the
    // instruction decides the form, and with neither the field is zeros.
    struct Caso {
        const char* nome;
        TZUZuTipoOcorrencia ocorrencia;
        const char* abatimento;
        const char* instrucao;
        double multa;
        const char* esperado;
    } casos[] = {
        {"rebate of occurrence 04", toRemessaConcederAbatimento, "12.34", "22", 2, "0000000001234"},
        {"rebate of occurrence 05", toRemessaCancelarAbatimento, "1", "", 0, "0000000000100"},
        {"04 without rebate falls through", toRemessaConcederAbatimento, "0", "24", 2, "0000000300000"},
        {"15: interest date and rate", toRemessaRegistrar, "0", "15", 2.5, "1501270250   "},
        {"16 likewise", toRemessaRegistrar, "0", " 16 ", 2, "1501270200   "},
        {"22: amount and days", toRemessaRegistrar, "0", "22", 2, "0000000300005"},
        {"24: amount and zeros", toRemessaRegistrar, "0", "24", 1, "0000000150000"},
        {"73: rate and days", toRemessaRegistrar, "0", "73", 2, "      0200005"},
        {"74 likewise", toRemessaRegistrar, "0", "74", 3, "      0300005"},
        {"instruction without a fine", toRemessaRegistrar, "0", "22", 0, "0000000000000"},
        {"rebate outside 04 and 05", toRemessaRegistrar, "5", "", 0, "0000000000000"},
    };
    // With 150,00 a fine of 2 % is 300 cents and one of 1 % is 150. As a rate, 2.5 is written
    // 0250: after the date for instruction 15, after six blanks for 73. Instruction 16 is given
    // with blanks around it and must still be recognized.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        HSBC h;
        TZUZuTitulo* t = h.titulo(QStringLiteral("CSB"), QStringLiteral("77"), Money::parse("150"), D(2027, 1, 10));
        t->OcorrenciaOriginal.Tipo = c.ocorrencia;
        t->ValorAbatimento = Money::parse(QLatin1String(c.abatimento));
        t->Instrucao1 = QLatin1String(c.instrucao);
        t->PercentualMulta = c.multa;
        t->DataMoraJuros = D(2027, 1, 15);
        // Index 1 is the first record after the header, that is the one title of the case.
        EXPECT_EQ(F(h.remessa()[1], 206, 13), QLatin1String(c.esperado));
    }
}

namespace {

// Builds a CNAB 400 return with a header, five titles and a trailer; the pairs are a column
// counted from 1 and the text placed there. servico goes into the header and decides whether the
// file is read as CSB or CNR. segundaInscricao is the document in the first title's record, which
// can differ from the payee's. That record holds values for both readings, so the same lines can
// show which columns each one takes.
QStringList Retorno400HSBC(const char* servico, const char* segundaInscricao)
{
    return {
        Linha(400, {{1, "02RETORNO01"}, {12, servico}, {28, "1234"}, {38, "12345"}, {43, "06"}, {47, "BUFFET DO ARQUIVO"},
                    {77, "399HSBC"}, {95, "050324"}, {109, "00001234567"}, {120, "060324"}, {389, "00042"}}),
        Linha(400, {{1, "1"}, {2, "14"}, {4, segundaInscricao}, {38, "SEU1"}, {63, "0000000000123"}, {83, "070324"},
                    {108, "1"}, {109, "19"}, {111, "040324"}, {117, "DOC-1"}, {127, "00000000077"}, {147, "100324"},
                    {153, "0000000015000"}, {176, "0000000000250"}, {228, "0000000000100"}, {241, "0000000000200"},
                    {254, "0000000014700"}, {267, "0000000000050"}, {295, "A"}}),
        Linha(400, {{1, "1"}, {108, "1"}, {109, "19"}, {127, "00000000078"}, {295, "R"}}),
        Linha(400, {{1, "1"}, {108, "1"}, {109, "06"}, {127, "00000000079"}, {321, "00  15"}}),
        Linha(400, {{1, "1"}, {108, "1"}, {109, "03"}, {127, "00000000080"}, {321, "  0800"}}),
        Linha(400, {{1, "1"}, {108, "1"}, {109, "32"}, {127, "00000000081"}, {319, "0102"}}),
        Linha(400, {{1, "9"}}),
    };
}

}  // namespace

TEST(HSBC, ReturnCnab400)
{
    HSBC h;
    h.retorno(Retorno400HSBC("COBRANCA", "11222333000181"));
    // File number, file date and credit date come from columns 389, 95 and 120 of the header.
    EXPECT_EQ(h.boleto.NumeroArquivo, 42);
    EXPECT_EQ(h.boleto.DataArquivo, D(2024, 3, 5));
    EXPECT_EQ(h.boleto.DataCreditoLanc, D(2024, 3, 6));
    // The file says BUFFET DO ARQUIVO, but without LeCedenteRetorno the payee is just compared,
    // not overwritten.
    EXPECT_EQ(h.cedente()->Nome, QStringLiteral("Buffet Alegria Ltda"));
    ASSERT_EQ(h.boleto.ListadeBoletos().Count(), 5);
    TZUZuTitulo* a = h.boleto.ListadeBoletos()[0];
    EXPECT_EQ(a->Carteira(), QStringLiteral("001"));
    // Read from the eleven digits at column 127, where 00000000077 fits the five of a CSB number
    // once its leading zeros are set aside. The 123 at column 63 is ignored.
    EXPECT_EQ(a->NossoNumero(), QStringLiteral("00077"));
    // In a CSB file this comes from column 38; the CNR reading below takes column 117 instead.
    EXPECT_EQ(a->SeuNumero.trimmed(), QStringLiteral("SEU1"));
    EXPECT_EQ(a->OcorrenciaOriginal.Tipo, toRetornoRecebimentoInstrucaoProtestar);
    EXPECT_EQ(a->DataOcorrencia, D(2024, 3, 4));
    EXPECT_EQ(a->NumeroDocumento.trimmed(), QStringLiteral("DOC-1"));
    EXPECT_EQ(a->Vencimento(), D(2024, 3, 10));
    EXPECT_EQ(a->ValorDocumento, Money::parse("150"));
    // The last two digits of an amount are cents: 0000000000250 at column 176 is 2,50.
    EXPECT_EQ(a->ValorDespesaCobranca, Money::parse("2.5"));
    EXPECT_EQ(a->ValorAbatimento, Money::parse("1"));
    EXPECT_EQ(a->ValorDesconto, Money::parse("2"));
    EXPECT_EQ(a->ValorRecebido, Money::parse("147"));
    EXPECT_EQ(a->ValorMoraJuros, Money::parse("0.5"));
    EXPECT_FALSE(a->DataCredito.isValid());  // read in CNR files only
    // For occurrence 19 the reason is the letter at column 295, A in this record and R in the
    // next.
    EXPECT_EQ(a->MotivoRejeicaoComando, QStringList{QStringLiteral("A")});
    EXPECT_EQ(a->DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("A - Aceito")});
    TZUZuTitulo* b = h.boleto.ListadeBoletos()[1];
    EXPECT_EQ(b->MotivoRejeicaoComando, QStringList{QStringLiteral("R")});
    EXPECT_EQ(b->DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("D - Desprezado")});
    TZUZuTitulo* c = h.boleto.ListadeBoletos()[2];
    // The data holds 00, a blank pair and 15. The blank pair gives no reason, so the list has two
    // entries, and codes and descriptions keep the same order.
    EXPECT_EQ(c->MotivoRejeicaoComando, (QStringList{QStringLiteral("00"), QStringLiteral("15")}));
    EXPECT_EQ(c->DescricaoMotivoRejeicaoComando,
              (QStringList{QStringLiteral("00-Titulo pago com dinheiro"), QStringLiteral("15-Titulo pago com cheque")}));
    TZUZuTitulo* d = h.boleto.ListadeBoletos()[3];
    EXPECT_EQ(d->MotivoRejeicaoComando, (QStringList{QStringLiteral("00"), QStringLiteral("08")}));
    EXPECT_EQ(d->DescricaoMotivoRejeicaoComando, (QStringList{QStringLiteral("Sem Motivo"), QStringLiteral("Nosso numero invalido")}));
    TZUZuTitulo* e = h.boleto.ListadeBoletos()[4];
    // For occurrence 32 the data starts the codes at column 319, two columns before those of
    // occurrence 06.
    EXPECT_EQ(e->MotivoRejeicaoComando, (QStringList{QStringLiteral("01"), QStringLiteral("02")}));
    EXPECT_EQ(e->DescricaoMotivoRejeicaoComando,
              (QStringList{QStringLiteral("01-Codigo do banco invalido"), QStringLiteral("02-Codigo do registro detalhe invalido")}));

    // A CNR file: its own positions, its credit date, and the payee's tax number kept.
    HSBC n;
    // From here the payee is taken from the file, which the checks on name and digits below depend
    // on.
    n.boleto.LeCedenteRetorno = true;
    n.retorno(Retorno400HSBC("COBRANCA CNR", "11444777000161"));
    // The header has a date at column 120 here too, but a CNR file leaves the file-wide credit
    // date empty and gives each title its own, read from column 83.
    EXPECT_FALSE(n.boleto.DataCreditoLanc.isValid());
    TZUZuTitulo* x = n.boleto.ListadeBoletos()[0];
    // Six columns, kept with their trailing blank.
    EXPECT_EQ(x->SeuNumero, QStringLiteral("DOC-1 "));
    EXPECT_EQ(x->DataCredito, D(2024, 3, 7));
    EXPECT_EQ(n.cedente()->Nome, QStringLiteral("BUFFET DO ARQUIVO"));
    // The record's document 11444777000161 neither replaces the payee's nor gets the file refused.
    EXPECT_EQ(ZUZu::OnlyNumber(n.cedente()->CNPJCPF()), QStringLiteral("11222333000181"));
    EXPECT_EQ(n.cedente()->ContaDigito, QStringLiteral("06"));
    // The fixture's digit 0 has been cleared, while the account digit is now the two characters of
    // the file.
    EXPECT_EQ(n.cedente()->AgenciaDigito, QString());

    // Without LeCedenteRetorno another payee's file is refused and the payee kept.
    struct Caso {
        const char* nome;
        // Changes one payee field before the reading, so each row meets a single comparison. The
        // return lines stay the same throughout.
        std::function<void(HSBC&)> mudar;
        const char* erro;
    } casos[] = {
        {"document", [](HSBC& o) { o.cedente()->setCNPJCPF(QStringLiteral("11444777000161")); }, "CNPJ\\CPF do arquivo inválido"},
        {"payee code", [](HSBC& o) { o.cedente()->CodigoCedente = QStringLiteral("7654321"); },
         "Cedente do arquivo inválido\r\rInformado = 7654321\rEsperado = 00001234567"},
        {"agency", [](HSBC& o) { o.cedente()->setAgencia(QStringLiteral("4321")); },
         "Agencia do arquivo inválido\r\rInformado = 4321\rEsperado = 1234"},
        {"account", [](HSBC& o) { o.cedente()->setConta(QStringLiteral("54321")); },
         "Conta do arquivo inválido\r\rInformado = 54321\rEsperado = 12345"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        HSBC o;
        k.mudar(o);
        // The expected texts hold accented letters in UTF-8; read as Latin-1 they would never
        // match.
        EXPECT_EQ(Msg([&] { o.retorno(Retorno400HSBC("COBRANCA", "11222333000181")); }), QString::fromUtf8(k.erro));
        // A refusal must leave the payee as it was, even though the header had already been looked
        // at when the error came.
        EXPECT_EQ(o.cedente()->Nome, QStringLiteral("Buffet Alegria Ltda"));
    }
    QStringList outro = Retorno400HSBC("COBRANCA", "11222333000181");
    // Index 76 counted from 0 is column 77, the start of the bank number.
    outro[0].replace(76, 3, QStringLiteral("341"));
    HSBC o;
    // The lines go straight to the reader, without a file in between.
    EXPECT_EQ(Msg([&] { o.boleto.Banco()->LerRetorno400(outro); }), QStringLiteral("não é um arquivo de retorno do HSBC"));
}

TEST(HSBC, ReturnCnab240)
{
    // Fixes the width at 240 and turns the texts into QString, so that the rows below need just
    // column and text.
    auto linha240 = [](std::initializer_list<std::pair<int, QString>> campos) { return Linha(240, campos); };
    const QStringList linhas = {
        linha240({{1, "399"}, {53, " 1234"}, {59, "000000012345"}, {71, "6"}, {73, "BUFFET DO ARQUIVO"}, {143, "2"},
                  {144, "05032024"}, {158, "000042"}}),
        linha240({{1, "3990001"}, {14, " "}, {18, "2"}, {19, "011222333000181"}, {200, "06032024"}}),
        // A U before any T changes nothing.
        linha240({{14, "U"}, {18, "000000000000999"}}),
        linha240({{14, "T"}, {16, "06"}, {38, "0000000000077"}, {58, "1"}, {59, "DOC-1          "}, {74, "15032024"},
                  {82, "000000000015000"}, {97, "000"}, {100, "12345"}, {199, "000000000000250"}, {214, "0102  03  "}}),
        linha240({{14, "T"}, {16, "02"}, {38, "0000000000123"}, {58, "2"}, {59, "DOC-2"}, {74, "31032024"},
                  {82, "000000000002000"}, {97, "341"}}),
        linha240({{14, "U"}, {18, "000000000000100"}, {33, "000000000000200"}, {48, "000000000000300"},
                  {63, "000000000000400"}, {78, "000000000001900"}, {93, "000000000001800"}, {108, "000000000000050"},
                  {123, "000000000000060"}, {138, "01042024"}, {146, "02042024"}}),
        linha240({{1, "39999999"}}),
    };
    HSBC h;
    // In this layout the file's account 12345 and digit 6, read together as 123456, have to match
    // the payee code. The fixture's 1234567 would be refused.
    h.cedente()->CodigoCedente = QStringLiteral("123456");
    h.retorno(linhas);
    EXPECT_EQ(h.boleto.NumeroArquivo, 42);
    EXPECT_EQ(h.boleto.DataArquivo, D(2024, 3, 5));
    EXPECT_EQ(h.boleto.DataCreditoLanc, D(2024, 3, 6));
    // Titles come from the T records; the U in front of the first T adds none.
    ASSERT_EQ(h.boleto.ListadeBoletos().Count(), 2);
    TZUZuTitulo* a = h.boleto.ListadeBoletos()[0];
    EXPECT_EQ(a->OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(a->Carteira(), QStringLiteral("001"));
    // The wallet digit at column 58 decides the width: 1 cuts the thirteen digits to five, and 2
    // keeps the 0000000000123 of the second title whole.
    EXPECT_EQ(a->NossoNumero(), QStringLiteral("00077"));
    EXPECT_EQ(a->SeuNumero, QStringLiteral("DOC-1"));
    EXPECT_EQ(a->Vencimento(), D(2024, 3, 15));
    EXPECT_EQ(a->ValorDocumento, Money::parse("150"));
    // The record says 000 for the receiving bank, which is taken as HSBC itself. The second
    // title's 341 stays.
    EXPECT_EQ(a->Liquidacao.Banco, 399);
    EXPECT_EQ(a->Liquidacao.Agencia, QStringLiteral("12345"));
    EXPECT_EQ(a->ValorDespesaCobranca, Money::parse("2.5"));
    EXPECT_EQ(a->CodigoLiquidacao, QStringLiteral("0102  03  "));
    // The ten characters are kept as read and also cut into pairs; the blank pairs between 02 and
    // 03 and at the end are dropped.
    EXPECT_EQ(a->MotivoRejeicaoComando, (QStringList{QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("03")}));
    EXPECT_EQ(a->DescricaoMotivoRejeicaoComando,
              (QStringList{QStringLiteral("01 - Outros Motivos"), QStringLiteral("02 - Outros Motivos"), QStringLiteral("03 - Outros Motivos")}));
    EXPECT_EQ(a->ValorMoraJuros, Money());  // the U before it was skipped, the one after is the second title's
    EXPECT_FALSE(a->DataCredito.isValid());
    TZUZuTitulo* b = h.boleto.ListadeBoletos()[1];
    EXPECT_EQ(b->OcorrenciaOriginal.Tipo, toRetornoRegistroConfirmado);
    EXPECT_EQ(b->NossoNumero(), QStringLiteral("0000000000123"));
    EXPECT_EQ(b->Liquidacao.Banco, 341);
    // The eight amounts of the U record stand fifteen columns apart from column 18 on, followed by
    // the occurrence date at 138 and the credit date at 146. The different amounts make two
    // exchanged fields show up.
    EXPECT_EQ(b->ValorMoraJuros, Money::parse("1"));
    EXPECT_EQ(b->ValorDesconto, Money::parse("2"));
    EXPECT_EQ(b->ValorAbatimento, Money::parse("3"));
    EXPECT_EQ(b->ValorIOF, Money::parse("4"));
    EXPECT_EQ(b->ValorPago, Money::parse("19"));
    EXPECT_EQ(b->ValorRecebido, Money::parse("18"));
    EXPECT_EQ(b->ValorOutrasDespesas, Money::parse("0.5"));
    EXPECT_EQ(b->ValorOutrosCreditos, Money::parse("0.6"));
    EXPECT_EQ(b->DataOcorrencia, D(2024, 4, 1));
    EXPECT_EQ(b->DataCredito, D(2024, 4, 2));
    EXPECT_TRUE(b->MotivoRejeicaoComando.isEmpty());

    // Another payee's account is refused by the base check.
    HSBC o;
    o.cedente()->CodigoCedente = QStringLiteral("999");
    // The message shows what is compared: the agency as a number, and the account with its digit
    // at the end.
    EXPECT_TRUE(Msg([&] { o.retorno(linhas); }).startsWith(QStringLiteral("Agencia: 1234 \\ Conta: 0000000123456 do arquivo não correspondem")));
    QStringList outro = linhas;
    outro[0].replace(0, 3, QStringLiteral("341"));
    EXPECT_EQ(Msg([&] { o.boleto.Banco()->LerRetorno240(outro); }), QStringLiteral("retorno.retnão é um arquivo de retorno do HSBC"));

    // The payee taken from the file: an account as the bank writes it, wider than the
    // model's field, is kept as the file says it, and the reading goes on.
    QStringList larga = linhas;
    // Index 58 is column 59, the twelve columns of the account.
    larga[0].replace(58, 12, QStringLiteral("000123456789"));
    HSBC p;
    // With this set, the account in the file need not match the payee code, which is still the
    // fixture's 1234567.
    p.boleto.LeCedenteRetorno = true;
    p.retorno(larga);
    EXPECT_EQ(p.cedente()->Conta(), QStringLiteral("000123456789"));
    EXPECT_EQ(p.cedente()->ContaDigito, QStringLiteral("6"));
    EXPECT_EQ(p.boleto.ListadeBoletos().Count(), 2);
}

// A CSB title registered by the remittance comes back, in either return layout, with the
// eleven digits the remittance wrote (convênio, the five digits, their digit): the title
// read holds the nosso número it was registered with. Digits that do not check stay as read.
TEST(HSBC, ReturnFindsTheCsbTitleItRegistered)
{
    HSBC b;
    TZUZuTitulo* t = b.titulo(QStringLiteral("CSB"), QStringLiteral("77"), Money(150), D(2027, 1, 10));
    // Compared below with what both readers bring back, so the test checks the round trip and not
    // just a fixed text.
    const QString registrado = t->NossoNumero();
    ASSERT_EQ(registrado, QStringLiteral("00077"));
    const QStringList remessa = b.remessa();
    ASSERT_GE(remessa.size(), 3);
    const QString escrito = F(remessa[1], 63, 11);
    // ASSERT, because the two return files are built from this text. Agreement 12345 adds 65 and
    // 00077 adds 35; 100 leaves 1 over 11, which gives the digit 0.
    ASSERT_EQ(escrito, QStringLiteral("12345000770"));

    QStringList r400 = Retorno400HSBC("COBRANCA", "11222333000181");
    // Index 126 is column 127, where the CSB reading finds the number.
    r400[1].replace(126, 11, escrito);
    HSBC h400;
    h400.retorno(r400);
    EXPECT_EQ(h400.boleto.ListadeBoletos()[0]->NossoNumero(), registrado);

    // The smallest CNAB 240 file for one title. Its number field has thirteen columns, so the
    // eleven digits written by the remittance get two zeros in front.
    const QStringList r240 = {
        Linha(240, {{1, "399"}, {53, " 1234"}, {59, "000000012345"}, {71, "6"}, {143, "2"}, {144, "05032024"}}),
        Linha(240, {{1, "3990001"}, {18, "2"}, {19, "011222333000181"}}),
        Linha(240, {{14, "T"}, {16, "06"}, {38, QStringLiteral("00") + escrito}, {58, "1"}}),
        Linha(240, {{1, "39999999"}}),
    };
    HSBC h240;
    h240.cedente()->CodigoCedente = QStringLiteral("123456");
    h240.retorno(r240);
    ASSERT_EQ(h240.boleto.ListadeBoletos().Count(), 1);
    EXPECT_EQ(h240.boleto.ListadeBoletos()[0]->NossoNumero(), registrado);

    // Eleven digits whose last is not their digit are not taken apart.
    QStringList errado = r400;
    // The right digit is 0, so 12345000771 is not recognized as agreement, number and digit. It
    // stays eleven digits long and runs into the five-digit limit of the wallet.
    errado[1].replace(126, 11, QStringLiteral("12345000771"));
    HSBC e;
    EXPECT_EQ(Msg([&] { e.retorno(errado); }), QStringLiteral("Tamanho Máximo do Nosso Número é: 5"));
}

// The CNAB 240 header holds the agency in five positions: the payee's four digits match it
// as the same number, however the file fills the field.
TEST(HSBC, ReturnCnab240AgencyComparedAsANumber)
{
    // Zero or blank, in front or behind, makes no difference to 1234. 11234 is there to show that
    // the fifth digit counts: comparing the last four alone would accept it.
    struct Case { const char* agencia; bool aceita; } cases[] = {
        {"01234", true}, {" 1234", true}, {"1234 ", true}, {"01235", false}, {"11234", false},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.agencia);
        HSBC h;
        // Makes the account match, so that the agency alone decides the outcome.
        h.cedente()->CodigoCedente = QStringLiteral("123456");
        const QStringList linhas = {
            Linha(240, {{1, "399"}, {53, QLatin1String(k.agencia)}, {59, "000000012345"}, {71, "6"}, {143, "2"},
                        {144, "05032024"}}),
            Linha(240, {{1, "3990001"}, {18, "2"}, {19, "011222333000181"}}),
            Linha(240, {{14, "T"}, {16, "06"}, {38, "0000000000077"}, {58, "1"}}),
            Linha(240, {{1, "39999999"}}),
        };
        const QString msg = Msg([&] { h.retorno(linhas); });
        if (k.aceita) {
            // Msg returns this text when nothing was raised, so it stands for a file that was
            // accepted.
            EXPECT_EQ(msg, QStringLiteral("<nada>"));
            EXPECT_EQ(h.boleto.ListadeBoletos().Count(), 1);
        } else {
            EXPECT_TRUE(msg.startsWith(QStringLiteral("Agencia: ") + QLatin1String(k.agencia).trimmed())) << msg.toStdString();
        }
    }
}

TEST(HSBC, OccurrenceCodes)
{
    HSBC h;
    TZUZuBanco* d = h.boleto.Banco();
    // Codes 31 and 38 have occurrence types of their own, 16 is an ordinary settlement like 06,
    // and 51 ends up among the other occurrences.
    for (const auto& [codigo, tipo] : {std::pair{31, toRetornoLiquidadoPorConta}, {38, toRetornoLiquidadoSemRegistro},
                                       {16, toRetornoLiquidado}, {51, toRetornoOutrasOcorrencias}})
        EXPECT_EQ(d->CodOcorrenciaToTipo(codigo), tipo) << codigo;
    EXPECT_EQ(d->TipoOcorrenciaToDescricao(toRetornoLiquidadoSemRegistro),
              QStringLiteral("38-Liquidação de título não registrado - em dinheiro"));
    // Going back from type to code is not the reverse of reading: this type gives 02, the code
    // that the next check describes as a confirmed entry.
    EXPECT_EQ(d->TipoOCorrenciaToCod(toRetornoRetiradoDeCartorio), QStringLiteral("02"));
    EXPECT_EQ(d->TipoOcorrenciaToDescricao(toRetornoRegistroConfirmado), QStringLiteral("02-Entrada Confirmada"));
    // The reason is written with two digits even when it has no text of its own.
    EXPECT_EQ(d->CodMotivoRejeicaoToDescricao(toRetornoLiquidado, 7), QStringLiteral("07 - Outros Motivos"));
}

// The layout takes plain upper-case ASCII: an accented payer goes without its accents.
TEST(HSBC, AccentedPayerGoesInPlainUpperCase)
{
    HSBC x;
    TZUZuTitulo* t = x.titulo(QStringLiteral("CSB"), QStringLiteral("77"), Money::parse("150"), D(2027, 1, 10));
    // Replaces the payer's data after the title is complete and before the file is made, as the
    // accents are removed on writing.
    SacadoAcentuado(t->Sacado);
    const QStringList l = x.remessa();
    ASSERT_GE(l.size(), 3);
    EXPECT_EQ(F(l[1], 235, 40).trimmed(), QStringLiteral("JOAO CONCEICAO"));
    EXPECT_EQ(F(l[1], 335, 15).trimmed(), QStringLiteral("RIBEIRAO PRETO"));
    // Covers the whole file, so an accent left in another field or record fails as well.
    EXPECT_TRUE(SoAscii(l));
}

// An instruction the layout has no code for would go as "01", a new registration: refused.
TEST(HSBC, AStopProtestIsRefusedNotSentAsARegistration)
{
    HSBC x;
    TZUZuTitulo* t = x.titulo(QStringLiteral("CSB"), QStringLiteral("77"), Money::parse("150"), D(2027, 1, 10));
    t->OcorrenciaOriginal.Tipo = toRemessaSustarProtesto;
    // The message names the occurrence and the title, so the user can find it in a list of many;
    // the number is taken from the title and not typed in, because the setter fills it with zeros.
    EXPECT_EQ(Msg([&] { x.remessa(); }),
              QStringLiteral("A ocorrência \"Remessa Sustar Protesto\" do título %1 não tem código no layout CNAB400 "
                             "do HSBC e não pode ser enviada.")
                  .arg(t->NossoNumero()));
    // As with a refused wallet, there must be no file that could be sent without the instruction.
    EXPECT_FALSE(x.arquivoGravado());
}

// The payee's kind of inscription follows its document: a CPF is a person ("01").
TEST(HSBC, Cnab400PayeeKindFollowsItsDocument)
{
    // Kind and document change together, since the record has to agree with itself: columns 2 and
    // 3 for the kind, then fourteen for the document.
    struct Caso {
        TZUZuPessoaCedente pessoa;
        const char* documento;
        const char* esperado;
    } casos[] = {{pFisica, "52998224725", "0100052998224725"}, {pJuridica, "11222333000181", "0211222333000181"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.documento);
        HSBC h;
        h.cedente()->setTipoInscricao(c.pessoa);
        h.cedente()->setCNPJCPF(QString::fromLatin1(c.documento));
        h.titulo(QStringLiteral("CSB"), QStringLiteral("77"), Money::parse("150"), D(2027, 1, 10));
        const QStringList l = h.remessa();
        ASSERT_GE(l.size(), 2);
        // Read as one piece of sixteen columns. A CPF has eleven digits, so three zeros fill the
        // place in front of 52998224725.
        EXPECT_EQ(F(l[1], 2, 16), QString::fromLatin1(c.esperado));
    }
}
