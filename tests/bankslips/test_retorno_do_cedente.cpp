// A return file settles only the titles of the payee that reads it: a CNAB 240 file of the
// same company at another branch or account is refused before any title is read, and the
// payee's own file gives each title the paid amount, interest and fee of its segments.
#include <gtest/gtest.h>

#include <functional>
#include <vector>

#include "LayoutTeste.h"

using namespace layoutteste;

namespace {

// One bank's case for the CNAB 240 settlement test. The two number fields differ because the
// bank's field holds more than the title's number: Banco do Brasil puts the seven-digit agreement
// in front, Bradesco a wallet, zeros and a closing digit, Itau the wallet 109. The reader has to
// cut these off, so "10900000042" must come back as "00000042".
struct Banco240 {
    TZUZuTipoCobranca tipo;
    const char* numero;
    int posNosso;      // where segment T carries the bank's number of the title
    const char* nosso; // that field as the bank writes it
    const char* lido;  // the title's nosso número read back
};

// Builds a whole file of six lines: file header, batch header, segments T and U of one title,
// batch trailer and file trailer. The branch goes to 53 and the account to 59 of the file header
// as given, so the caller must pass them already zero-filled to 5 and 12 digits; a shorter text
// would shift the digits inside the field.
QStringList Retorno240(const Banco240& b, const QString& agencia, const QString& conta)
{
    const QString n = QLatin1String(b.numero);
    // Amounts are 15 digits in cents. At 74 segment T runs a date and an amount together:
    // "10012027" fills 74-81 and "000000000123456" fills 82-96, which is 1234,56. Segment U pays
    // 1236,06, which is that value plus the 1,50 of interest at 18. Its "1201202713012027" is two
    // dates in a row, the occurrence on 12/01/2027 and the credit on 13/01/2027.
    return {
        Linha(240, {{1, n + "00000"}, {18, "211222333000181"}, {53, agencia}, {59, conta}, {73, "BUFFET ALEGRIA"},
                    {143, "2"}, {144, "14012027"}, {158, "000012"}}),
        Linha(240, {{1, n + "00011"}}),
        Linha(240, {{1, n + "0001300001T 06"}, {b.posNosso, QLatin1String(b.nosso)}, {58, "9DOC-1"},
                    {74, "10012027000000000123456"}, {199, "000000000000235"}}),
        Linha(240, {{1, n + "0001300002U 06"}, {18, "000000000000150"}, {78, "000000000123606"},
                    {138, "1201202713012027"}}),
        Linha(240, {{1, n + "00015"}}),
        Linha(240, {{1, n + "99999"}}),
    };
}

}  // namespace

// For each bank the payee's own file is read first and must yield its title in full; then the same
// component is given files that differ only in branch or account. Because the list holds a title
// when the first of them arrives, the empty list afterwards shows both that nothing was read and
// that the earlier title did not linger.
TEST(RetornoDoCedente, Cnab240OfAnotherBranchOrAccountSettlesNothing)
{
    // Read back, Bradesco's field loses its first eight digits and its last one, leaving the 11
    // digits "00000000042"; Banco do Brasil's loses the agreement 1234567 and leaves ten digits.
    const Banco240 bancos[] = {
        {cobBancoDoBrasil, "001", 38, "12345670000000042", "0000000042"},
        {cobBradesco, "237", 38, "00900000000000000422", "00000000042"},
        {cobItau, "341", 38, "10900000042", "00000042"},
    };
    for (const Banco240& b : bancos) {
        SCOPED_TRACE(b.numero);
        Componente x(b.tipo);
        TZUZuCedente* c = x.cedente();
        c->Convenio = QStringLiteral("1234567");
        // The payee keeps "1234" and "12345" without the zeros of the file, so the comparison has
        // to be made on values brought to the same width.
        c->setAgencia(QStringLiteral("1234"));
        c->AgenciaDigito = QStringLiteral("5");
        c->setConta(QStringLiteral("12345"));
        c->ContaDigito = QStringLiteral("6");

        // The payee's own file, its branch and account zero-filled to the header's widths.
        x.retorno(Retorno240(b, QStringLiteral("01234"), QStringLiteral("000000012345")));
        // The assertion must stop the test here, since the next line indexes the first title of
        // the list. It leaves the whole test, so the banks after this one are not tried.
        ASSERT_EQ(x.boleto.ListadeBoletos().Count(), 1);
        TZUZuTitulo* t = x.boleto.ListadeBoletos()[0];
        EXPECT_EQ(t->NossoNumero(), QLatin1String(b.lido));
        EXPECT_EQ(t->ValorDocumento, Money::parse("1234.56"));
        EXPECT_EQ(t->ValorMoraJuros, Money::parse("1.50"));
        // Paid amount, interest and fee come from different segments: the fee of 2,35 is in T at
        // 199, the interest and the paid amount are in U. A reader that failed to join U to the T
        // before it would miss the last two.
        EXPECT_EQ(t->ValorRecebido, Money::parse("1236.06"));
        EXPECT_EQ(t->ValorDespesaCobranca, Money::parse("2.35"));
        EXPECT_EQ(t->DataOcorrencia, D(2027, 1, 12));
        EXPECT_EQ(t->DataCredito, D(2027, 1, 13));

        // The same company's file of another account, then of another branch: nothing read.
        struct { const char* agencia; const char* conta; } alheios[] = {
            {"01234", "000000054321"}, {"04321", "000000012345"}, {"01234", "000000123450"}};
        // The third pair is the subtle one: "000000123450" holds the digits 12345 moved one place
        // to the left. A comparison that drops zeros at both ends, or looks for one number inside
        // the other, would take it for the payee's account.
        for (const auto& a : alheios) {
            SCOPED_TRACE(std::string(a.agencia) + "/" + a.conta);
            // The message is compared whole, and it quotes branch and account exactly as the file
            // writes them, leading zeros included.
            EXPECT_EQ(Msg([&] { x.retorno(Retorno240(b, QLatin1String(a.agencia), QLatin1String(a.conta))); }),
                      QStringLiteral("Agencia: %1 \\ Conta: %2 do arquivo não correspondem aos dados do Cedente!")
                          .arg(QLatin1String(a.agencia), QLatin1String(a.conta)));
            EXPECT_EQ(x.boleto.ListadeBoletos().Count(), 0);
        }
    }
}

// Banco do Brasil composes the nosso número with the agreement: a detail that carries
// another agreement's number is not this payee's title, whatever its last digits; it is
// refused before a title is made of it.
TEST(RetornoDoCedente, BancoDoBrasilNumberOfAnotherAgreementIsNotTheTitles)
{
    // The cases come in pairs with the same agreement and the same last digits, so that the
    // leading digits alone decide. The agreement's length sets the split: 7 digits leave 10 for
    // the title, 4 leave 7, and 6 leave 5. In the last of these "12345600042" gives 00042, which
    // is returned filled to 11 digits.
    struct Caso {
        const char* convenio;
        const char* composto;
        const char* lido;  // nullptr: refused
    } casos[] = {
        {"1234567", "12345670000000042", "0000000042"},
        {"1234567", "76543210000000042", nullptr},
        {"1234", "12340000042", "0000042"},
        {"1234", "43210000042", nullptr},
        {"123456", "12345600042", "00000000042"},  // wallet 7 takes 11 digits
        {"123456", "65432100042", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.composto);
        Componente x(cobBancoDoBrasil);
        TZUZuCedente* ced = x.cedente();
        ced->Convenio = QLatin1String(c.convenio);
        ced->setAgencia(QStringLiteral("1234"));
        ced->AgenciaDigito = QStringLiteral("5");
        ced->setConta(QStringLiteral("12345"));
        ced->ContaDigito = QStringLiteral("6");
        // The refusal quotes the full composed number from the file and the payee's own agreement,
        // so a detail refused for some other reason does not pass as this one.
        const QString recusa = QStringLiteral("O nosso número %1 do arquivo é de outro convênio, não do convênio %2 do Cedente!")
                                   .arg(QLatin1String(c.composto), QLatin1String(c.convenio));
        // Reads one file and checks the outcome the case expects. It is shared by both layouts,
        // which are read one after the other by the same component, so the count of 1 on the
        // second reading also shows that titles do not pile up. The ASSERT inside leaves the
        // lambda and not the test: when the CNAB 400 file fails, the CNAB 240 file is still tried.
        auto confere = [&](const QStringList& linhas) {
            if (!c.lido) {
                EXPECT_EQ(Msg([&] { x.retorno(linhas); }), recusa);
                EXPECT_EQ(x.boleto.ListadeBoletos().Count(), 0);
                return;
            }
            x.retorno(linhas);
            ASSERT_EQ(x.boleto.ListadeBoletos().Count(), 1);
            EXPECT_EQ(x.boleto.ListadeBoletos()[0]->NossoNumero(), QLatin1String(c.lido));
            EXPECT_EQ(x.boleto.ListadeBoletos()[0]->ValorRecebido, Money(10));
        };
        // The field 064-080 is 17 digits wide, the length of a 7-digit agreement with its 10-digit
        // number; the composed numbers of the shorter agreements have 11 digits and are tried in
        // CNAB 240 only. The amount at 254 is 1000 cents, the 10,00 that confere expects.
        if (QByteArray(c.convenio).size() == 7) {
            // The CNAB 400 detail of a long agreement carries the composed number at 064-080.
            confere({Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "1234"}, {32, "00012345"}, {77, "001"}, {95, "151226"}}),
                     Linha(400, {{1, "7"}, {64, QLatin1String(c.composto)}, {107, "1706"}, {147, "301226"},
                                 {254, "0000000001000"}}),
                     Linha(400, {{1, "9"}})});
        }
        // Every case goes through this file. The branch and account are the payee's own, so a
        // refusal can come only from the agreement inside the number at 38. Both segments carry
        // 1000 cents: T as the title's value after its date, U as the amount paid.
        confere({Linha(240, {{1, "00100000"}, {18, "211222333000181"}, {53, "01234"}, {59, "000000012345"},
                             {143, "2"}, {144, "14012027"}}),
                 Linha(240, {{1, "00100011"}}),
                 Linha(240, {{1, "0010001300001T 06"}, {38, QLatin1String(c.composto)}, {58, "7DOC-1"},
                             {74, "10012027000000000001000"}}),
                 Linha(240, {{1, "0010001300002U 06"}, {78, "000000000001000"}}),
                 Linha(240, {{1, "00100015"}}),
                 Linha(240, {{1, "00199999"}})});
    }
}

namespace {

// One bank's return file built around the branch and account (or payee code) it names, with
// the payee that reads it; `proprio` is the payee's own branch and account as the file writes them.
struct OutraConta {
    // The name is more than a label. The tests take the layout from its ending ("240" or not) and
    // decide from its beginning whether the company number is checked, so renaming a case can
    // change what is tested.
    const char* nome;
    TZUZuTipoCobranca tipo;
    // Fills in the fields of the payee that this bank's reader compares. None of the cases sets
    // the company number here; it has to agree already with the one the test writes in the file.
    std::function<void(TZUZuCedente*)> cedente;
    // The builder puts its arguments where the bank's layout has them. A parameter left unnamed in
    // a case means that the layout, as built here, has no place for that value. What is called the
    // account may be the payee code, as with Caixa and Sicredi.
    std::function<QStringList(const QString& agencia, const QString& conta, const QString& cnpj)> arquivo;
    // The first text is empty where the file names no branch (Sicredi 400 and Banestes).
    std::pair<const char*, const char*> proprio;
    // Each pair changes one half and keeps the other, so a refusal shows that the changed half is
    // really compared.
    std::vector<std::pair<const char*, const char*>> alheios;
};

// Closes a one-title file around the headers and the two segments given. The caller passes both
// headers because banks differ in which of them names the payee. The order matters: T opens the
// title and U completes it.
QStringList Cnab240(const QString& banco, const QStringList& cabecalhos, const QString& t, const QString& u)
{
    QStringList l = cabecalhos;
    l << t << u << Linha(240, {{1, banco + "00015"}}) << Linha(240, {{1, banco + "99999"}});
    return l;
}

// The payee's own file of each reader, with one title, and the branch and account it names.
std::vector<OutraConta> CasosOutraConta()
{
    return {
    {"Santander 240", cobSantander,
     [](TZUZuCedente* c) { c->setAgencia(QStringLiteral("1234")); c->setConta(QStringLiteral("12345678")); },
     [](const QString& ag, const QString& ct, const QString& doc) {
         // The account field is nine digits wide, so the payee's 12345678 appears as "012345678".
         // The digits at 37 and 47 stay the same in the foreign files, which leaves the branch and
         // the account themselves to tell the files apart.
         return Cnab240(QStringLiteral("033"),
                        {Linha(240, {{1, "03300000"}, {17, "2"}, {19, doc}, {33, ag}, {37, "5"}, {38, ct}, {47, "9"},
                                     {143, "2"}, {144, "14012027"}}),
                         Linha(240, {{1, "03300011"}})},
                        Linha(240, {{1, "0330001300001T 06"}, {41, "0000000000140"}, {70, "10012027"},
                                    {78, "000000000010000"}}),
                        Linha(240, {{1, "0330001300002U 06"}, {78, "000000000010000"}}));
     },
     {"1234", "012345678"},
     {{"1234", "087654321"}, {"4321", "012345678"}}},
    {"Santander 400", cobSantander,
     [](TZUZuCedente* c) { c->setAgencia(QStringLiteral("1234")); c->setConta(QStringLiteral("12345678")); },
     [](const QString& ag, const QString& ct, const QString& doc) {
         // The header names no payee here; branch, account and company number are in the detail.
         // The account is split: of "012345678" the first eight digits go to 22 and the ninth,
         // "8", to 384. A reader that looked at the first part alone would compare 01234567.
         return QStringList{
             Linha(400, {{1, "02RETORNO01COBRANCA"}, {77, "033"}, {95, "151226"}}),
             Linha(400, {{1, "1"}, {2, "02"}, {4, doc}, {18, ag}, {22, ct.left(8)}, {63, "0000014"}, {109, "06"},
                         {153, "0000000010000"}, {254, "0000000010000"}, {384, ct.mid(8, 1)}}),
             Linha(400, {{1, "9"}})};
     },
     {"1234", "012345678"},
     {{"1234", "087654321"}, {"4321", "012345678"}}},
    {"Caixa 240", cobCaixaEconomica,
     [](TZUZuCedente* c) { c->setAgencia(QStringLiteral("01234")); c->CodigoCedente = QStringLiteral("123456"); },
     [](const QString& ag, const QString& ct, const QString& doc) {
         // The second argument is the payee code at 59, not an account. The company number is
         // missing from the file header and stands in the batch header, filled to 15 digits, so
         // another company's file can be told only from the second line on.
         return Cnab240(QStringLiteral("104"),
                        {Linha(240, {{1, "10400000"}, {53, ag}, {59, ct}, {143, "2"}}),
                         Linha(240, {{1, "10400011"}, {18, "2"}, {19, QLatin1Char('0') + doc}})},
                        Linha(240, {{1, "1040001300001T 06"}, {40, "14"}, {42, "000000000000003"},
                                    {82, "000000000010000"}}),
                        Linha(240, {{1, "1040001300002U 06"}, {78, "000000000010000"}, {93, "000000000010000"}}));
     },
     {"01234", "123456"},
     {{"01234", "654321"}, {"04321", "123456"}}},
    {"Caixa 400", cobCaixaEconomica,
     [](TZUZuCedente* c) { c->setAgencia(QStringLiteral("01234")); c->CodigoCedente = QStringLiteral("123456"); },
     [](const QString& ag, const QString& ct, const QString&) {
         // The header has four positions for the branch, so the payee's "01234" is written "1234";
         // the missing zero must not make the file foreign.
         return QStringList{Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, ag}, {31, ct}, {77, "104"}}),
                            Linha(400, {{1, "1"}, {57, "14"}, {59, "000000000000003"}, {109, "21"},
                                        {153, "0000000010000"}}),
                            Linha(400, {{1, "9"}})};
     },
     {"1234", "123456"},
     {{"1234", "654321"}, {"4321", "123456"}}},
    {"Sicredi 240", cobSicred,
     [](TZUZuCedente* c) {
         c->setAgencia(QStringLiteral("0710"));
         c->AgenciaDigito = QStringLiteral("01");
         c->CodigoCedente = QStringLiteral("12345");
     },
     [](const QString& ag, const QString& ct, const QString& doc) {
         // The payee code at 33 comes before the branch at 54, the reverse of the argument order.
         // The foreign branch 0170 has the same digits as 0710 in another order.
         return Cnab240(QStringLiteral("748"),
                        {Linha(240, {{1, "74800000"}, {18, "2"}, {19, doc}, {33, ct}, {54, ag}, {143, "2"}}),
                         Linha(240, {{1, "74800011"}})},
                        Linha(240, {{1, "7480001300001T 06"}, {38, "262000130"}, {58, "1"}, {82, "000000000010000"}}),
                        Linha(240, {{1, "7480001300002U 06"}, {93, "000000000010000"}}));
     },
     {"0710", "12345"},
     {{"0710", "54321"}, {"0170", "12345"}}},
    {"Sicredi 400", cobSicred,
     [](TZUZuCedente* c) {
         c->setAgencia(QStringLiteral("0710"));
         c->AgenciaDigito = QStringLiteral("01");
         c->CodigoCedente = QStringLiteral("12345");
     },
     [](const QString&, const QString& ct, const QString& doc) {
         // The payee code alone, at 27, tells whose file this is, so there is a single foreign
         // pair.
         return QStringList{Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, ct}, {32, doc}, {77, "748"}}),
                            Linha(400, {{1, "1"}, {14, "1"}, {48, "262000130"}, {109, "06"}, {319, "00"},
                                        {153, "0000000010000"}}),
                            Linha(400, {{1, "9"}})};
     },
     {"", "12345"},
     {{"", "54321"}}},
    {"Banrisul 240", cobBanrisul,
     [](TZUZuCedente* c) { c->setAgencia(QStringLiteral("1102")); c->setConta(QStringLiteral("1234567")); },
     [](const QString& ag, const QString& ct, const QString& doc) {
         // Branch and account are in the batch header, while the company number is in the file
         // header. The reader has to look at both lines before it accepts the first title.
         return Cnab240(QStringLiteral("041"),
                        {Linha(240, {{1, "04100000"}, {18, "2"}, {19, doc}, {143, "2"}}),
                         Linha(240, {{1, "04100011"}, {55, ag}, {64, ct}})},
                        Linha(240, {{1, "0410001300001T 06"}, {38, "00000016"}, {58, "1"}, {82, "000000000010000"}}),
                        Linha(240, {{1, "0410001300002U 06"}, {93, "000000000010000"}}));
     },
     {"1102", "1234567"},
     {{"1102", "7654321"}, {"2011", "1234567"}}},
    {"Banrisul 400", cobBanrisul,
     [](TZUZuCedente* c) { c->setAgencia(QStringLiteral("1102")); c->CodigoCedente = QStringLiteral("123456789"); },
     [](const QString& ag, const QString& ct, const QString&) {
         // The nine digits after the branch are the payee code, unlike the CNAB 240 file of the
         // same bank, which carries the account.
         return QStringList{Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, ag}, {31, ct}, {77, "041"}}),
                            Linha(400, {{1, "1"}, {63, "00000016"}, {109, "06"}, {153, "0000000010000"}}),
                            Linha(400, {{1, "9"}})};
     },
     {"1102", "123456789"},
     {{"1102", "987654321"}, {"2011", "123456789"}}},
    {"HSBC 240", cobHSBC,
     [](TZUZuCedente* c) {
         c->setAgencia(QStringLiteral("1234"));
         c->setConta(QStringLiteral("12345"));
         c->CodigoCedente = QStringLiteral("123456");
     },
     [](const QString& ag, const QString& ct, const QString& doc) {
         // The last digit of the argument is written apart from the rest: "123456" becomes
         // "000000012345" at 59 and "6" at 71.
         return Cnab240(QStringLiteral("399"),
                        {Linha(240, {{1, "39900000"}, {53, ag}, {59, ct.left(ct.size() - 1).rightJustified(12, '0')},
                                     {71, ct.right(1)}, {143, "2"}}),
                         Linha(240, {{1, "39900011"}, {18, "2"}, {19, QLatin1Char('0') + doc}})},
                        Linha(240, {{1, "3990001300001T 06"}, {38, "0000000000123"}, {58, "1"}, {82, "000000000010000"}}),
                        Linha(240, {{1, "3990001300002U 06"}, {78, "000000000010000"}}));
     },
     {"01234", "123456"},
     {{"01234", "654321"}, {"04321", "123456"}}},
    {"HSBC 400", cobHSBC,
     [](TZUZuCedente* c) {
         c->setAgencia(QStringLiteral("1234"));
         c->setConta(QStringLiteral("12345"));
         c->CodigoCedente = QStringLiteral("123456");
     },
     [](const QString& ag, const QString& ct, const QString& doc) {
         // Here the argument is the five-digit account, not the six digits of the CNAB 240 case.
         // The payee code at 109 is fixed to the payee's own, so in a foreign file the refusal
         // must come from the branch at 28 or the account at 38.
         return QStringList{Linha(400, {{1, "02RETORNO01"}, {12, "COBRANCA"}, {28, ag}, {38, ct}, {43, "06"},
                                        {77, "399"}, {109, "00000123456"}}),
                            Linha(400, {{1, "1"}, {2, "14"}, {4, doc}, {108, "1"}, {109, "06"}, {127, "00000000123"}}),
                            Linha(400, {{1, "9"}})};
     },
     {"1234", "12345"},
     {{"1234", "54321"}, {"4321", "12345"}}},
    {"Banestes 400", cobBanestes,
     [](TZUZuCedente* c) { c->setAgencia(QStringLiteral("123")); c->setConta(QStringLiteral("12345678901")); },
     [](const QString&, const QString& ct, const QString& doc) {
         // The account takes 11 positions from 27 and no branch is written, so the account is the
         // one value that is varied.
         return QStringList{Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, ct}, {77, "021"}}),
                            Linha(400, {{1, "1"}, {2, "02"}, {4, doc}, {109, "06"}, {153, "0000000010000"}}),
                            Linha(400, {{1, "9"}})};
     },
     {"", "12345678901"},
     {{"", "10987654321"}}},
    {"Nordeste 400", cobBancoDoNordeste,
     [](TZUZuCedente* c) {
         c->setAgencia(QStringLiteral("1234"));
         c->setConta(QStringLiteral("1234567"));
         c->ContaDigito = QStringLiteral("8");
     },
     [](const QString& ag, const QString& ct, const QString& doc) {
         // The check digit at 40 is the payee's own "8" even in the foreign files, so a match on
         // that digit must not be enough.
         return QStringList{Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, ag}, {33, ct}, {40, "8"}, {77, "004"}}),
                            Linha(400, {{1, "1"}, {2, "02"}, {4, doc}, {109, "06"}, {153, "0000000010000"}}),
                            Linha(400, {{1, "9"}})};
     },
     {"1234", "1234567"},
     {{"1234", "7654321"}, {"4321", "1234567"}}},
    {"Safra 400", cobBancoSafra,
     [](TZUZuCedente* c) {
         c->setAgencia(QStringLiteral("1234"));
         c->setConta(QStringLiteral("12345678"));
         c->CodigoCedente = QStringLiteral("123456789");
     },
     [](const QString& ag, const QString& ct, const QString& doc) {
         // The payee code in the header is right in every file built here. The branch and account
         // of the detail, at 18 and 23, are what make a file foreign, so a reader that stopped at
         // the header would accept it.
         return QStringList{Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "00000123456789"}, {77, "422"}}),
                            Linha(400, {{1, "1"}, {2, "02"}, {4, doc}, {18, ag}, {23, ct}, {109, "06"},
                                        {153, "0000000010000"}}),
                            Linha(400, {{1, "9"}})};
     },
     {"1234", "12345678"},
     {{"1234", "87654321"}, {"4321", "12345678"}}},
    };
}

}  // namespace

// A return file names the branch and account (or the payee code) it was made for: the payee's
// own file is read, the same company's file of another branch or account, and a file of
// another company, is refused before any title is read, in every reader of these banks.
TEST(RetornoDoCedente, FileOfAnotherAccountIsRefusedByEveryReader)
{
    const QString cnpj = QStringLiteral("11222333000181");
    const QString outroCnpj = QStringLiteral("33000167000101");
    const std::vector<OutraConta> casos = CasosOutraConta();
    for (const OutraConta& c : casos) {
        SCOPED_TRACE(c.nome);
        Componente x(c.tipo);
        c.cedente(x.cedente());
        // The ending of the name picks the layout, which must be set before the first file is
        // read.
        x.boleto.LayoutRemessa = QByteArray(c.nome).endsWith("240") ? c240 : c400;
        const QString ag = QLatin1String(c.proprio.first), ct = QLatin1String(c.proprio.second);
        // Msg gives "<nada>" when the call raises no message, so this says that the payee's own
        // file is accepted.
        EXPECT_EQ(Msg([&] { x.retorno(c.arquivo(ag, ct, cnpj)); }), QStringLiteral("<nada>"));
        EXPECT_EQ(x.boleto.ListadeBoletos().Count(), 1);
        for (const auto& [agencia, conta] : c.alheios) {
            SCOPED_TRACE(std::string(agencia) + "/" + conta);
            // The own file is read again in each round because the refusal before it left the list
            // empty; without a title in it, the count of 0 below would prove nothing.
            x.retorno(c.arquivo(ag, ct, cnpj));
            // The wording of the refusal differs between readers, so it is enough that there is
            // one.
            EXPECT_NE(Msg([&] { x.retorno(c.arquivo(QLatin1String(agencia), QLatin1String(conta), cnpj)); }),
                      QStringLiteral("<nada>"));
            EXPECT_EQ(x.boleto.ListadeBoletos().Count(), 0);
        }
        // Another company's file of the same branch and account.
        SCOPED_TRACE("outra empresa");
        x.retorno(c.arquivo(ag, ct, cnpj));
        const QString msg = Msg([&] { x.retorno(c.arquivo(ag, ct, outroCnpj)); });
        // For these names the outcome is not checked. The Caixa 400 and Banrisul 400 builders
        // leave the company number out, so their "other company" file is identical to the payee's
        // own.
        const bool semCnpj = QByteArray(c.nome).startsWith("Sicredi") || QByteArray(c.nome).startsWith("Caixa 400")
            || QByteArray(c.nome).startsWith("Banrisul 400") || QByteArray(c.nome).startsWith("Safra");
        if (!semCnpj) {
            EXPECT_NE(msg, QStringLiteral("<nada>"));
            EXPECT_EQ(x.boleto.ListadeBoletos().Count(), 0);
        }
    }
}

// A detail whose occurrence code the bank's table does not list is read as "other
// occurrences" that name the code as unknown, never as a settlement or an entry.
TEST(RetornoDoCedente, AnUnknownOccurrenceCodeIsToldAsUnknown)
{
    // The function returns the cases by value; the loop keeps that vector alive until it ends, so
    // the reference stays valid.
    for (const OutraConta& c : CasosOutraConta()) {
        SCOPED_TRACE(c.nome);
        Componente x(c.tipo);
        c.cedente(x.cedente());
        const bool cnab240 = QByteArray(c.nome).endsWith("240");
        x.boleto.LayoutRemessa = cnab240 ? c240 : c400;
        QStringList linhas =
            c.arquivo(QLatin1String(c.proprio.first), QLatin1String(c.proprio.second), QStringLiteral("11222333000181"));
        // Indexes count from 0 and the layouts from 1: the occurrence code at 16-17 of segment T
        // is index 15, and the one at 109-110 of a CNAB 400 detail is index 108. Segment U keeps
        // its "06", so the reader must not take the occurrence from there. Headers and trailers of
        // CNAB 400 start with 0 and 9 and are left alone.
        for (QString& l : linhas) {
            if (cnab240 && l.mid(13, 1) == QLatin1String("T"))
                l.replace(15, 2, QStringLiteral("71"));
            else if (!cnab240 && l.startsWith(QLatin1Char('1')))
                l.replace(108, 2, QStringLiteral("71"));
        }
        ASSERT_EQ(Msg([&] { x.retorno(linhas); }), QStringLiteral("<nada>"));
        ASSERT_EQ(x.boleto.ListadeBoletos().Count(), 1);
        const TZUZuOcorrencia& o = x.boleto.ListadeBoletos()[0]->OcorrenciaOriginal;
        EXPECT_EQ(o.Tipo, toRetornoOutrasOcorrencias);
        // The general type must not cost the bank's code: "71" is kept and also opens the
        // description, so the user can look it up.
        EXPECT_EQ(o.CodigoBanco(), QStringLiteral("71"));
        EXPECT_EQ(o.Descricao(), QStringLiteral("71-Ocorrência desconhecida (código não consta da tabela do banco)"));
    }
}

// Sicredi writes the payee code zero-filled to its five positions; the return that echoes
// "02345" is the file of the payee whose code was typed "2345", and "12345" is not.
TEST(RetornoDoCedente, SicrediPayeeCodeWithoutItsLeadingZeroReadsItsOwnFile)
{
    Componente x(cobSicred);
    x.cedente()->setAgencia(QStringLiteral("0710"));
    x.cedente()->AgenciaDigito = QStringLiteral("01");
    // The account is deliberately the same as the foreign code tried at the end: a reader that
    // compared the code in the file with the account would accept "12345".
    x.cedente()->setConta(QStringLiteral("12345"));
    x.cedente()->ContaDigito = QStringLiteral("6");
    x.cedente()->CodigoCedente = QStringLiteral("2345");
    x.titulo(QStringLiteral("1"), QStringLiteral("13"), Money(100), D(2027, 1, 10));
    // The remittance is written first to show where the zero comes from: "2345" leaves as "02345"
    // at 27-31, the positions the return echoes. With no lines at all, value(0) gives an empty
    // text and the check fails without an invalid access.
    EXPECT_EQ(F(x.remessa().value(0), 27, 5), QStringLiteral("02345"));
    auto arquivo = [](const char* codigo) {
        return QStringList{Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, QLatin1String(codigo)}, {32, "11222333000181"},
                                       {77, "748"}}),
                           Linha(400, {{1, "1"}, {14, "1"}, {48, "262000130"}, {109, "06"}, {153, "0000000010000"},
                                       {319, "00"}}),
                           Linha(400, {{1, "9"}})};
    };
    // The count stays at 1 although the title made for the remittance was already in the list, so
    // reading a return does not add to what was there.
    EXPECT_EQ(Msg([&] { x.retorno(arquivo("02345")); }), QStringLiteral("<nada>"));
    EXPECT_EQ(x.boleto.ListadeBoletos().Count(), 1);
    // Apart from the code the file is identical to the accepted one, so the code alone causes the
    // refusal, and the list is emptied of the title read just before.
    EXPECT_EQ(Msg([&] { x.retorno(arquivo("12345")); }), QStringLiteral("Agencia\\Conta do arquivo inválido"));
    EXPECT_EQ(x.boleto.ListadeBoletos().Count(), 0);
}
