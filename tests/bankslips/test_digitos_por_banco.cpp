// Check digits of slips worked out by hand from each bank's published rules, for titles
// with cents (and a half cent), due dates on both sides of the 22/02/2025 factor restart,
// long agreement numbers and the wallets the banks use most.
#include <gtest/gtest.h>

#include "LayoutTeste.h"

using namespace layoutteste;

namespace {

// Holds one slip on its way through Confere: wallet, number, value and due date go in, while
// campo, codigo and linha are the texts expected for the printed number, the 44-digit bar code and
// the typed line. The tests build a new Componente for each row, so nothing set for one row
// reaches the next. In a bar code, position 5 is the overall check digit, 6 to 9 the due-date
// factor, 10 to 19 the cents and 20 to 44 the bank's free field. Caixa and Sicredi spell the steps
// out because their title needs one more setting first.
struct Caso {
    const char* carteira;
    const char* nosso;
    // Kept as text because 10.005 and 10.015 have no exact binary form; as doubles they would no
    // longer start from exactly half a cent, which is what those rows round.
    const char* valor;
    QDate vencimento;
    const char* campo;
    const char* codigo;
    const char* linha;
};

// Compares three results in the order in which they depend on each other. The payee must be filled
// in before the call, since number and free field draw on it. The checks are EXPECT, so a wrong
// printed number still lets the bar code and the typed line be compared.
void Confere(Componente& x, const Caso& c)
{
    // Puts wallet, number, value and date in front of a failure; without it the rows of a loop
    // would look alike in the output.
    SCOPED_TRACE(std::string(c.carteira) + "/" + c.nosso + " " + c.valor + " "
                 + c.vencimento.toString(Qt::ISODate).toStdString());
    TZUZuTitulo* t = x.titulo(QLatin1String(c.carteira), QLatin1String(c.nosso), Money::parse(QLatin1String(c.valor)),
                              c.vencimento);
    TZUZuBanco* b = x.boleto.Banco();
    EXPECT_EQ(b->MontarCampoNossoNumero(t), QLatin1String(c.campo));
    const QString codigo = b->MontarCodigoBarras(t);
    EXPECT_EQ(codigo, QLatin1String(c.codigo));
    // The line is made from the code just computed, not from the expected one, so a wrong bar code
    // usually fails here too. It regroups the free field as digits 1 to 5, 6 to 15 and 16 to 25,
    // each group closed by a modulo 10 digit, and ends with the overall digit, the factor and the
    // cents. For the first Banco do Brasil row, 001900000 gives 9 + 2 = 11, so its first group
    // closes with 9.
    EXPECT_EQ(b->MontarLinhaDigitavel(codigo, t), QLatin1String(c.linha));
}

}  // namespace

// Banco do Brasil: composed number by agreement length, modulo 11 with weights 9 to 2
// (the remainder itself), free field of the agreement's kind; 10,005 is 1000 cents and
// 10,015 is 1002 (half to the even cent).
TEST(DigitosPorBanco, BancoDoBrasil)
{
    // Pairs the agreement with the row because its length decides how the number is composed.
    // Seven digits leave ten for the sequence (2345678 and 42 give 23456780000000042), four leave
    // seven (9876 and 1 give 98760000001) and six leave five, unless the number already has
    // seventeen digits and stands alone.
    struct CasoBB {
        const char* convenio;
        Caso caso;
    } casos[] = {
        {"2345678", {"17", "1234567890", "1500.05", D(2025, 2, 21), "23456781234567890",
                     "00198999900001500050000002345678123456789017",
                     "00190.00009 02345.678128 34567.890172 8 99990000150005"}},
        {"2345678", {"18", "42", "0.01", D(2025, 2, 22), "23456780000000042",
                     "00197100000000000010000002345678000000004218",
                     "00190.00009 02345.678003 00000.042184 7 10000000000001"}},
        {"654321", {"18", "12345678901234567", "99999999.99", D(2025, 2, 23), "12345678901234567",
                    "00199100199999999996543211234567890123456721",
                    "00196.54326 11234.567896 01234.567210 9 10019999999999"}},
        {"9876", {"18", "1", "10.005", D(2035, 7, 10), "98760000001-2",
                  "00195479000000010009876000000100570012345618",
                  "00199.87601 00000.100578 00123.456188 5 47900000001000"}},
        {"654321", {"11", "12345", "10.015", D(2025, 2, 20), "65432112345-7",
                    "00196999800000010026543211234500570012345611",
                    "00196.54326 11234.500574 00123.456113 6 99980000001002"}},
    };
    // The eleven-digit numbers are the ones printed with a check digit. 98760000001 adds up to 9 +
    // 12 + 63 + 64 + 63 = 211 from the right, and 211 leaves 2 over 11, printed as it is.
    for (const CasoBB& c : casos) {
        Componente x(cobBancoDoBrasil);
        TZUZuCedente* ced = x.cedente();
        ced->Convenio = QLatin1String(c.convenio);
        // Agency and account reach the bar code just in the rows with an eleven-digit number, as
        // 0057 and 00123456 before the wallet. With the seven-digit agreement the free field is
        // six zeros, the seventeen-digit number and the wallet.
        ced->setAgencia(QStringLiteral("0057"));
        ced->AgenciaDigito = QStringLiteral("1");
        ced->setConta(QStringLiteral("123456"));
        ced->ContaDigito = QStringLiteral("2");
        Confere(x, c.caso);
    }
}

// Bradesco: modulo 11 of wallet and number with weights 2 to 7, agency, wallet, number,
// account and "0" in the free field.
TEST(DigitosPorBanco, Bradesco)
{
    // Wallet 06 with number 2 adds 2 x 2 and 6 x 7, which is 46; the remainder 2 gives 11 - 2 = 9.
    // The first row adds up to 275, a multiple of 11, and prints 0 instead of 11.
    const Caso casos[] = {
        {"09", "12345678901", "1500.05", D(2025, 2, 22), "09/12345678901-0",
         "23795100000001500053381091234567890112345670", "23793.38102 91234.567898 01123.456707 5 10000000150005"},
        {"06", "2", "0.01", D(2025, 2, 21), "06/00000000002-9",
         "23791999900000000013381060000000000212345670", "23793.38102 60000.000004 02123.456705 1 99990000000001"},
        {"19", "98765432109", "10.005", D(2030, 1, 31), "19/98765432109-4",
         "23798280400000010003381199876543210912345670", "23793.38110 99876.543218 09123.456700 8 28040000001000"},
    };
    for (const Caso& c : casos) {
        Componente x(cobBradesco);
        TZUZuCedente* ced = x.cedente();
        ced->setAgencia(QStringLiteral("3381"));
        // The agency digit has no place in the bar code: after 3381 the free field goes straight
        // on to the wallet.
        ced->AgenciaDigito = QStringLiteral("2");
        ced->setConta(QStringLiteral("1234567"));
        ced->ContaDigito = QStringLiteral("0");
        Confere(x, c);
    }
}

// Itaú wallet 109: modulo 10 of agency, account, wallet and number; the account's digit
// is the modulo 10 of agency and account (0057 12345 gives 7).
TEST(DigitosPorBanco, ItauCarteira109)
{
    // For number 7 the reduced products are 5 from the number, 11 from wallet 109, 21 from the
    // account and 10 from the agency. They add up to 47, and the digit 3 completes 50. The free
    // field repeats that digit right after the number.
    const Caso casos[] = {
        {"109", "12345678", "1.99", D(2025, 2, 22), "109/12345678-0",
         "34191100000000001991091234567800057123457000", "34191.09123 34567.800056 71234.570001 1 10000000000199"},
        {"109", "7", "9876.54", D(2025, 2, 21), "109/00000007-3",
         "34191999900009876541090000000730057123457000", "34191.09008 00000.730051 71234.570001 1 99990000987654"},
        {"109", "87654321", "10.015", D(2031, 5, 5), "109/87654321-4",
         "34192326300000010021098765432140057123457000", "34191.09875 65432.140054 71234.570001 2 32630000001002"},
    };
    for (const Caso& c : casos) {
        Componente x(cobItau);
        TZUZuCedente* ced = x.cedente();
        ced->setAgencia(QStringLiteral("0057"));
        ced->setConta(QStringLiteral("12345"));
        // Typed in by hand, so it has to follow agency and account: the products of 005712345 add
        // up to 23, and 7 completes 30. Changing either one changes this digit, the printed
        // numbers and the free fields together.
        ced->ContaDigito = QStringLiteral("7");
        Confere(x, c);
    }
}

// A value whose cents do not fit the bar code's ten digits, or a negative one, makes no
// slip: it is refused rather than printed with a bar code of another amount.
TEST(DigitosPorBanco, AValueTheBarCodeCannotHoldIsRefused)
{
    const TZUZuTipoCobranca bancos[] = {cobBancoDoBrasil, cobBradesco, cobItau};
    for (TZUZuTipoCobranca banco : bancos) {
        // 100000000.00 is 10000000000 cents, eleven digits and so one more than the field holds;
        // the 99999999.99 of other tests is the largest value that fits. -0.01 is short enough,
        // but its sign has no place among digits.
        for (const char* valor : {"100000000.00", "-0.01"}) {
            SCOPED_TRACE(std::to_string(int(banco)) + " " + valor);
            Componente x(banco);
            TZUZuCedente* ced = x.cedente();
            // One payee serves the three banks. The seven-digit agreement is there for Banco do
            // Brasil, whose number is composed from it.
            ced->Convenio = QStringLiteral("2345678");
            ced->setAgencia(QStringLiteral("0057"));
            ced->setConta(QStringLiteral("12345"));
            ced->ContaDigito = QStringLiteral("7");
            // Itaú gets its wallet 109 and the others 17, so that the value, not the wallet, is
            // what gets refused.
            TZUZuTitulo* t = x.titulo(banco == cobItau ? QStringLiteral("109") : QStringLiteral("17"), QStringLiteral("1"),
                                      Money::parse(QLatin1String(valor)), D(2026, 12, 30));
            // Msg hands back the text of the error raised. Just its beginning is compared, which
            // leaves the rest of the message free to change.
            EXPECT_TRUE(Msg([&] { x.boleto.Banco()->MontarCodigoBarras(t); })
                            .startsWith(QStringLiteral("Código de barras inválido")));
        }
    }
}

// Santander: modulo 11 of the twelve-digit number with weights 2 to 9 (remainders 0 and 1
// give 0, 10 gives 1); the bar code's own digit is 1 for the remainders 0, 1 and 10.
TEST(DigitosPorBanco, Santander)
{
    // The numbers 14, 6 and 5 add up to 11, 12 and 10, hence the remainders 0, 1 and 10. The cents
    // are chosen so that the bar codes meet the same three: their weighted sums are 539, 331 and
    // 417, and the overall digit is 1 each time. Changing a value or date in these rows would lose
    // that coverage.
    const Caso casos[] = {
        {"101", "14", "0.03", D(2025, 2, 21), "000000000014 0", "03391999900000000039123456700000000001400101",
         "03399.12347 56700.000005 00014.001010 1 99990000000003"},
        {"101", "6", "0.07", D(2025, 2, 22), "000000000006 0", "03391100000000000079123456700000000000600101",
         "03399.12347 56700.000005 00006.001010 1 10000000000007"},
        {"101", "5", "0.08", D(2030, 1, 31), "000000000005 1", "03391280400000000089123456700000000000510101",
         "03399.12347 56700.000005 00005.101019 1 28040000000008"},
        {"101", "123456789012", "99999999.99", D(2025, 2, 23), "123456789012 3",
         "03395100199999999999123456712345678901230101", "03399.12347 56712.345679 89012.301019 5 10019999999999"},
    };
    for (const Caso& c : casos) {
        Componente x(cobSantander);
        TZUZuCedente* ced = x.cedente();
        ced->setAgencia(QStringLiteral("1234"));
        // The free field is a 9, this seven-digit code, the number with its digit in thirteen
        // positions, a 0 and 101. The agency does not appear in it.
        ced->CodigoCedente = QStringLiteral("1234567");
        ced->Modalidade = QStringLiteral("101");
        Confere(x, c);
    }
}

// Banrisul: two control digits (modulo 10 with 2 and 1, then modulo 11 with 2 to 7, a
// remainder 1 raising the first digit and counting again) over the number and over the
// free field; 16 and 21 take the second round.
TEST(DigitosPorBanco, Banrisul)
{
    // For 16, modulo 10 adds 3 + 1 = 4 and gives 6. Over 166, modulo 11 adds 12 + 18 + 4 = 34,
    // remainder 1, so the 6 becomes 7; the new sum 14 + 18 + 4 = 36 leaves 3 and the second digit
    // is 8, hence .78. The number 21 reaches .78 the same way, through 23 and then 25.
    const Caso casos[] = {
        {"1", "16", "0.06", D(2025, 2, 21), "00000016.78", "04191999900000000061111029000150000000164086",
         "04191.11109 29000.150002 00001.640861 1 99990000000006"},
        {"1", "21", "0.07", D(2025, 2, 22), "00000021.78", "04191100000000000071111029000150000000214083",
         "04191.11109 29000.150002 00002.140838 1 10000000000007"},
        {"1", "12345678", "0.05", D(2031, 5, 5), "12345678.25", "04191326300000000051111029000150123456784048",
         "04191.11109 29000.150127 34567.840482 1 32630000000005"},
        {"1", "99999999", "99999999.99", D(2025, 2, 23), "99999999.88", "04199100199999999991111029000150999999994002",
         "04191.11109 29000.150994 99999.940028 9 10019999999999"},
    };
    for (const Caso& c : casos) {
        Componente x(cobBanrisul);
        TZUZuCedente* ced = x.cedente();
        ced->setAgencia(QStringLiteral("1102"));
        // The free field runs 11, agency 1102, this code, the eight-digit number, 40 and the
        // field's own two control digits, which are 86 in the first row.
        ced->CodigoCedente = QStringLiteral("9000150");
        ced->ResponEmissao = tbBancoEmite;
        Confere(x, c);
    }
}

// Caixa: the 17-digit composed number (wallet and issuer constants, fifteen digits) and the
// beneficiary code take modulo 11 with weights 2 to 9, 0 for a result above 9.
TEST(DigitosPorBanco, Caixa)
{
    // The sending mode belongs to the row because it picks the second constant of the number: 4
    // for tceCedente, 1 for tceBanco. The wallet picks the first, 1 for RG and 2 for SR, so the
    // rows begin with 14, 24 or 11.
    struct CasoCaixa {
        TZUZuCarteiraEnvio envio;
        Caso caso;
    } casos[] = {
        {tceCedente, {"RG", "3", "123.45", D(2025, 2, 21), "14000000000000003-0",
                      "10494999900000123451234560000100040000000030", "10491.23456 60000.100044 00000.000307 4 99990000012345"}},
        {tceCedente, {"SR", "8", "123.45", D(2025, 2, 22), "24000000000000008-0",
                      "10491100000000123451234560000200040000000084", "10491.23456 60000.200042 00000.000844 1 10000000012345"}},
        {tceBanco, {"RG", "5", "123.45", D(2025, 2, 22), "11000000000000005-1",
                    "10498100000000123451234560000100010000000054", "10491.23456 60000.100010 00000.000547 8 10000000012345"}},
        {tceCedente, {"RG", "999999999999999", "99999999.99", D(2035, 7, 10), "14999999999999999-0",
                      "10498479099999999991234560999199949999999990", "10491.23456 60999.199940 99999.999909 8 47909999999999"}},
    };
    for (const CasoCaixa& c : casos) {
        Componente x(cobCaixaEconomica);
        TZUZuCedente* ced = x.cedente();
        ced->setAgencia(QStringLiteral("01234"));
        ced->CodigoCedente = QStringLiteral("123456");
        SCOPED_TRACE(c.caso.nosso);
        TZUZuTitulo* t = x.titulo(QLatin1String(c.caso.carteira), QLatin1String(c.caso.nosso),
                                  Money::parse(QLatin1String(c.caso.valor)), c.caso.vencimento);
        // Has to be set between creating the title and asking for the number, as the constant is
        // read from it. Confere leaves no point in between, which is why its steps are repeated
        // here.
        t->CarteiraEnvio = c.envio;
        TZUZuBanco* b = x.boleto.Banco();
        // 14 with number 3 adds 6 + 36 + 2 = 44, remainder 0; 11 - 0 is above 9 and becomes 0. 11
        // with number 5 adds 21, remainder 10, and gives 1.
        EXPECT_EQ(b->MontarCampoNossoNumero(t), QLatin1String(c.caso.campo));
        const QString codigo = b->MontarCodigoBarras(t);
        // The free field cuts the fifteen digits into 3, 3 and 9 with the constants in between:
        // 123456 and its digit 0, then 000, 1, 000, 4, 000000003 and a closing digit. The row of
        // fifteen nines shows the cuts, as 999, 1, 999, 4, 999999999.
        EXPECT_EQ(codigo, QLatin1String(c.caso.codigo));
        EXPECT_EQ(b->MontarLinhaDigitavel(codigo, t), QLatin1String(c.caso.linha));
    }
}

// Sicredi: modulo 11 over agency, station, code, year, generation code and sequence; a
// remainder 0 or 1 gives 0 (00013 and 00005), the remainder 10 gives 1 (00004).
TEST(DigitosPorBanco, Sicredi)
{
    // The three sequences lie next to each other around a multiple of 11: 00013 adds up to 209,
    // 00005 to 210 and 00004 to 208, which leave 0, 1 and 10.
    const Caso casos[] = {
        {"1", "00013", "1.00", D(2025, 2, 22), "26/200013-0", "74895100000000001001126200013001004512345102",
         "74891.12628 00013.001003 45123.451028 5 10000000000100"},
        {"1", "00005", "1.00", D(2025, 2, 22), "26/200005-0", "74893100000000001001126200005001004512345106",
         "74891.12628 00005.001003 45123.451069 3 10000000000100"},
        {"1", "00004", "1.00", D(2025, 2, 22), "26/200004-1", "74892100000000001001126200004101004512345107",
         "74891.12628 00004.101002 45123.451077 2 10000000000100"},
    };
    for (const Caso& c : casos) {
        Componente x(cobSicred);
        TZUZuCedente* ced = x.cedente();
        ced->setAgencia(QStringLiteral("0100"));
        // The two-digit station travels in the agency's digit field; the free field shows it as 45
        // between agency 0100 and code 12345.
        ced->AgenciaDigito = QStringLiteral("45");
        ced->CodigoCedente = QStringLiteral("12345");
        ced->Modalidade = QStringLiteral("1");
        TZUZuTitulo* t = x.titulo(QLatin1String(c.carteira), QLatin1String(c.nosso), Money::parse(QLatin1String(c.valor)),
                                  c.vencimento);
        // The generation code is part of the number, the 2 in 26/200013, so it must be set before
        // the number is asked for. The 26 in front does not come from the due date, which lies in
        // 2025.
        t->setCodigoGeracao(QStringLiteral("2"));
        SCOPED_TRACE(c.nosso);
        TZUZuBanco* b = x.boleto.Banco();
        EXPECT_EQ(b->MontarCampoNossoNumero(t), QLatin1String(c.campo));
        const QString codigo = b->MontarCodigoBarras(t);
        EXPECT_EQ(codigo, QLatin1String(c.codigo));
        EXPECT_EQ(b->MontarLinhaDigitavel(codigo, t), QLatin1String(c.linha));
    }
}

// Banestes: two modulo-11 digits of the number (00000006 and 00000014 leave the remainders
// 1 and 0 on the first, 00000037 on both), the ASBACE key and the bar code across the
// factor restart.
TEST(DigitosPorBanco, Banestes)
{
    // For 00000006 the first sum is 12, remainder 1, which gives 0; the second takes that 0 in and
    // adds 6 x 3 = 18, remainder 7, giving 4, hence 04. For 00000037 the sums are 23 and 33,
    // remainders 1 and 0, and both digits are 0.
    const Caso casos[] = {
        {"2", "00000006", "0.06", D(2025, 2, 21), "00000006-04", "02191999900000000060000000600000012345402115",
         "02190.00007 00600.000012 23454.021157 1 99990000000006"},
        {"2", "00000037", "0.04", D(2025, 2, 22), "00000037-00", "02191100000000000040000003700000012345402145",
         "02190.00007 03700.000015 23454.021454 1 10000000000004"},
        {"2", "00000014", "0.03", D(2030, 1, 31), "00000014-06", "02191280400000000030000001400000012345402128",
         "02190.00007 01400.000012 23454.021280 1 28040000000003"},
        {"2", "99999999", "99999999.99", D(2025, 2, 23), "99999999-05", "02191100199999999999999999900000012345402153",
         "02199.99992 99900.000011 23454.021538 1 10019999999999"},
    };
    for (const Caso& c : casos) {
        Componente x(cobBanestes);
        x.cedente()->setAgencia(QStringLiteral("123"));
        // The account fills eleven positions after the number, as 00000012345. Agency 123 does not
        // show in the free field.
        x.cedente()->setConta(QStringLiteral("12345"));
        Confere(x, c);
    }
}


// Safra: modulo 11 of the nine-digit number, remainder 0 giving 1 and 1 giving 0.
TEST(DigitosPorBanco, Safra)
{
    // 14 adds up to 11 and 6 to 12, the two remainders with a rule of their own. 23456789 uses the
    // weights 2 to 9 once each for 200, remainder 2 and digit 9.
    const Caso casos[] = {
        {"1", "14", "0.06", D(2025, 2, 21), "00000014-1", "42291999900000000067123451234567890000001412", "42297.12346 51234.567892 00000.014126 1 99990000000006"},
        {"1", "6", "0.01", D(2025, 2, 22), "00000006-0", "42291100000000000017123451234567890000000602", "42297.12346 51234.567892 00000.006023 1 10000000000001"},
        {"1", "5", "0.02", D(2030, 1, 31), "00000005-1", "42291280400000000027123451234567890000000512", "42297.12346 51234.567892 00000.005124 1 28040000000002"},
        {"1", "23456789", "99999999.99", D(2025, 2, 23), "23456789-9", "42292100199999999997123451234567892345678992", "42297.12346 51234.567892 23456.789926 2 10019999999999"},
    };
    for (const Caso& c : casos) {
        Componente x(cobBancoSafra);
        x.cedente()->setAgencia(QStringLiteral("1234"));
        // Here both digits count: the free field opens with 7, then 12345 for agency and digit,
        // and 123456789 for account and digit.
        x.cedente()->AgenciaDigito = QStringLiteral("5");
        x.cedente()->setConta(QStringLiteral("12345678"));
        x.cedente()->ContaDigito = QStringLiteral("9");
        Confere(x, c);
    }
}

// Banco do Nordeste: modulo 11 with weights 2 to 8, remainders 0 and 1 giving 0.
TEST(DigitosPorBanco, Nordeste)
{
    // Seven digits use the weights 2 to 8 once each, so 9999999 adds up to 9 x 35 = 315, remainder
    // 7 and digit 4. The number 5 adds up to 10 and gives 1.
    const Caso casos[] = {
        {"21", "14", "0.08", D(2025, 2, 21), "0000014-0", "00491999900000000081234123456780000014021000", "00491.23417 23456.780008 00140.210006 1 99990000000008"},
        {"21", "6", "0.08", D(2025, 2, 22), "0000006-0", "00491100000000000081234123456780000006021000", "00491.23417 23456.780008 00060.210002 1 10000000000008"},
        {"21", "5", "0.09", D(2030, 1, 31), "0000005-1", "00491280400000000091234123456780000005121000", "00491.23417 23456.780008 00051.210003 1 28040000000009"},
        {"21", "9999999", "99999999.99", D(2025, 2, 23), "9999999-4", "00495100199999999991234123456789999999421000", "00491.23417 23456.789991 99994.210005 5 10019999999999"},
    };
    for (const Caso& c : casos) {
        Componente x(cobBancoDoNordeste);
        x.cedente()->setAgencia(QStringLiteral("1234"));
        x.cedente()->setConta(QStringLiteral("1234567"));
        x.cedente()->ContaDigito = QStringLiteral("8");
        Confere(x, c);
    }
}

// HSBC wallet CSB: agreement and sequence with a modulo-11 digit of weights 2 to 7.
TEST(DigitosPorBanco, HsbcCsb)
{
    // Agreement 12345 adds 65 to each sum. Number 6 makes 77 and number 1 makes 67, remainders 0
    // and 1, both printed as 0; number 14 makes 76, remainder 10, and gives 1.
    const Caso casos[] = {
        {"CSB", "6", "0.05", D(2025, 2, 21), "12345000060", "39991999900000000051234500006012341234506001", "39991.23452 00006.012348 12345.060011 1 99990000000005"},
        {"CSB", "1", "0.04", D(2025, 2, 22), "12345000010", "39991100000000000041234500001012341234506001", "39991.23452 00001.012343 12345.060011 1 10000000000004"},
        {"CSB", "14", "0.07", D(2030, 1, 31), "12345000141", "39991280400000000071234500014112341234506001", "39991.23452 00014.112346 12345.060011 1 28040000000007"},
        {"CSB", "99999", "99999999.99", D(2025, 2, 23), "12345999998", "39991100199999999991234599999812341234506001", "39991.23452 99999.812342 12345.060011 1 10019999999999"},
    };
    for (const Caso& c : casos) {
        Componente x(cobHSBC);
        x.cedente()->Convenio = QStringLiteral("12345");
        x.cedente()->setAgencia(QStringLiteral("1234"));
        x.cedente()->setConta(QStringLiteral("12345"));
        // The bar code spreads this digit over two positions: after agency 1234 it has 1234506,
        // then 001.
        x.cedente()->ContaDigito = QStringLiteral("6");
        Confere(x, c);
    }
}

// HSBC wallet CNR: the three-character digit (the sum of number, payee code and due date) and the day of the year.
TEST(DigitosPorBanco, HsbcCnr)
{
    // Number 1 gives its first digit as 1 x 9 = 9, followed by a 4. Then 194 + 1234567 + 210225 =
    // 1444986, whose weighted sum 244 leaves 2, hence 942. The bar code closes with 0525 and a 2:
    // day 52 of a year ending in 5. Moving a due date therefore changes the printed number as well
    // as the code.
    const Caso casos[] = {
        {"CNR", "1", "0.01", D(2025, 2, 21), "0000000000001-942", "39991999900000000011234567000000000000105252", "39991.23452 67000.000009 00001.052521 1 99990000000001"},
        {"CNR", "2", "0.07", D(2025, 2, 22), "0000000000002-740", "39991100000000000071234567000000000000205352", "39991.23452 67000.000009 00002.053528 1 10000000000007"},
        {"CNR", "3", "0.09", D(2030, 1, 31), "0000000000003-541", "39991280400000000091234567000000000000303102", "39991.23452 67000.000009 00003.031028 1 28040000000009"},
        {"CNR", "1234567890123", "99999999.99", D(2025, 2, 23), "1234567890123-044", "39994100199999999991234567123456789012305452", "39991.23452 67123.456781 90123.054521 4 10019999999999"},
    };
    for (const Caso& c : casos) {
        Componente x(cobHSBC);
        x.cedente()->CodigoCedente = QStringLiteral("1234567");
        Confere(x, c);
    }
}

// Bic (Bradesco correspondent): weights 2 to 7, remainder 1 printed as P.
TEST(DigitosPorBanco, Bic)
{
    // With 23456 in front, wallet and prefix add 133 to each sum. Number 5 makes 143, remainder 0;
    // 14 makes 144, remainder 1 and so P; 13 makes 142, remainder 10 and so 1. The letter stays
    // out of the bar code, whose free field carries the number without its digit.
    const Caso casos[] = {
        {"09", "5", "0.02", D(2025, 2, 21), "09/23456000005-0", "23791999900000000021234092345600000512345670", "23791.23405 92345.600008 05123.456708 1 99990000000002"},
        {"09", "14", "0.04", D(2025, 2, 22), "09/23456000014-P", "23791100000000000041234092345600001412345670", "23791.23405 92345.600008 14123.456700 1 10000000000004"},
        {"09", "13", "0.09", D(2030, 1, 31), "09/23456000013-1", "23791280400000000091234092345600001312345670", "23791.23405 92345.600008 13123.456702 1 28040000000009"},
        {"09", "999999", "99999999.99", D(2025, 2, 23), "09/23456999999-9", "23798100199999999991234092345699999912345670", "23791.23405 92345.699992 99123.456701 8 10019999999999"},
    };
    for (const Caso& c : casos) {
        Componente x(cobBicBanco);
        x.cedente()->setAgencia(QStringLiteral("1234"));
        // The printed number starts with 23456, the last five digits of 123 and 456 written
        // together, and leaves six positions for the sequence.
        x.cedente()->Modalidade = QStringLiteral("123");
        x.cedente()->CodigoCedente = QStringLiteral("456");
        x.cedente()->setConta(QStringLiteral("1234567"));
        Confere(x, c);
    }
}

// Mercantil: agency, modality, wallet and number under modulo 11, remainders 0 and 1 giving 0.
TEST(DigitosPorBanco, Mercantil)
{
    // Agency, modality and wallet add 68 to each sum. Number 13 makes 77 and 5 makes 78, both
    // giving 0; number 4 makes 76, remainder 10, and gives 1.
    const Caso casos[] = {
        {"01", "13", "0.15", D(2025, 2, 21), "22010000130", "38991999900000000151234220100001301234567890", "38991.23420 20100.001302 12345.678903 1 99990000000015"},
        {"01", "5", "0.16", D(2025, 2, 22), "22010000050", "38991100000000000161234220100000501234567890", "38991.23420 20100.000502 12345.678903 1 10000000000016"},
        {"01", "4", "0.01", D(2030, 1, 31), "22010000041", "38991280400000000011234220100000411234567890", "38991.23420 20100.000411 12345.678903 1 28040000000001"},
        {"01", "999999", "99999999.99", D(2025, 2, 23), "22019999998", "38999100199999999991234220199999981234567890", "38991.23420 20199.999986 12345.678903 9 10019999999999"},
    };
    for (const Caso& c : casos) {
        Componente x(cobBancoMercantil);
        x.cedente()->setAgencia(QStringLiteral("1234"));
        x.cedente()->Modalidade = QStringLiteral("22");
        x.cedente()->CodigoCedente = QStringLiteral("123456789");
        Confere(x, c);
    }
}

// BRB: the ASBACE key's two digits (sequence 12 takes the second round on a remainder 1,
// sequence 6 the first digit from 9 to 0) and the bar code across the factor restart.
TEST(DigitosPorBanco, BRB)
{
    // For sequence 12 the modulo 10 sum is 49, so the first digit is 1. Modulo 11 then adds up to
    // 232, remainder 1; raising the digit to 2 makes it 234, remainder 3, and the second digit is
    // 8, hence 28. For sequence 6 the first digit 9 gives 265, again remainder 1, and wraps to 0;
    // the sum 247 leaves 5 and gives 6, hence 06.
    const Caso casos[] = {
        {"1", "12", "0.04", D(2025, 2, 21), "100001207028", "07091999900000000040001236543217100001207028",
         "07090.00129 36543.217107 00012.070280 1 99990000000004"},
        {"1", "6", "0.03", D(2025, 2, 22), "100000607006", "07091100000000000030001236543217100000607006",
         "07090.00129 36543.217107 00006.070064 1 10000000000003"},
        {"1", "12345", "0.07", D(2030, 1, 31), "101234507044", "07091280400000000070001236543217101234507044",
         "07090.00129 36543.217107 12345.070440 1 28040000000007"},
        {"1", "999999", "99999999.99", D(2025, 2, 23), "199999907016", "07091100199999999990001236543217199999907016",
         "07090.00129 36543.217198 99999.070164 1 10019999999999"},
    };
    for (const Caso& c : casos) {
        Componente x(cobBRB);
        TZUZuCedente* ced = x.cedente();
        ced->setAgencia(QStringLiteral("123"));
        ced->setConta(QStringLiteral("654321"));
        ced->ContaDigito = QStringLiteral("7");
        ced->Modalidade = QStringLiteral("1");
        Confere(x, c);
    }
}
