// What the printed slip tells the payer about interest, discount and protest reaches the
// bank in segment P of every CNAB 240 layout whose record carries them at the common places
// (interest code 118, date 119-126, amount 127-141; discount code 142, date 143-150,
// amount 151-165; protest code 221, days 222-223). The title is filled as the receipt form
// fills it: an amount a day of interest, a discount until its date and a protest date, the
// code properties at their first values.
#include <gtest/gtest.h>

#include <functional>

#include "LayoutTeste.h"

using namespace layoutteste;

namespace instrucoessegmentop {

// One row of the table: layout, wallet and the function that fills the payee. It has no flag to
// leave a field out, so a layout belongs here only if its segment P holds the interest, the
// discount and the protest at the columns read below.
struct CasoP {
    const char* nome;
    TZUZuTipoCobranca banco;
    const char* carteira;
    std::function<void(TZUZuCedente*)> cedente;
};

const std::vector<CasoP>& CasosP()
{
    // Two tests walk this table, so a row added here must satisfy both: the interest, discount and
    // protest columns, and the shift of an interest date that falls on the due date. It is built
    // on the first call and shared by reference afterwards.
    static const std::vector<CasoP> v = {
        {"Cecred", cobBancoCECRED, "1",
         [](TZUZuCedente* c) {
             c->Convenio = QStringLiteral("102030");
             c->setAgencia(QStringLiteral("0101"));
             c->AgenciaDigito = QStringLiteral("5");
             c->setConta(QStringLiteral("1234567"));
             c->ContaDigito = QStringLiteral("8");
             c->Modalidade = QStringLiteral("1");
         }},
        {"CrediSIS", cobCrediSIS, "1",
         [](TZUZuCedente* c) {
             c->Convenio = QStringLiteral("123456");
             c->setAgencia(QStringLiteral("1234"));
             c->AgenciaDigito = QStringLiteral("5");
             c->setConta(QStringLiteral("12345"));
             c->ContaDigito = QStringLiteral("6");
         }},
        {"Banese", cobBanese, "1",
         [](TZUZuCedente* c) {
             c->setAgencia(QStringLiteral("34"));
             c->setConta(QStringLiteral("007654321"));
             c->ContaDigito = QStringLiteral("5");
             c->CodigoCedente = QStringLiteral("543215");
             c->Convenio = QStringLiteral("4711");
         }},
        {"Banco da Amazônia", cobBancoDaAmazonia, "1",
         [](TZUZuCedente* c) {
             c->Convenio = QStringLiteral("2718");
             c->setAgencia(QStringLiteral("123"));
             c->AgenciaDigito = QStringLiteral("4");
             c->setConta(QStringLiteral("1234567"));
             c->ContaDigito = QStringLiteral("8");
             c->CodigoCedente = QStringLiteral("98765");
         }},
        {"Caixa SICOB", cobCaixaSicob, "CR",
         [](TZUZuCedente* c) {
             c->setAgencia(QStringLiteral("1234"));
             c->setConta(QStringLiteral("12345678"));
             c->ContaDigito = QStringLiteral("9");
             c->CodigoCedente = QStringLiteral("01200012345");
         }},
        {"Bancoob", cobBancoob, "1",
         [](TZUZuCedente* c) {
             c->setAgencia(QStringLiteral("1"));
             c->AgenciaDigito = QStringLiteral("9");
             c->CodigoCedente = QStringLiteral("12");
             c->setConta(QStringLiteral("12345"));
             c->ContaDigito = QStringLiteral("6");
             c->Modalidade = QStringLiteral("01");
         }},
        {"Bradesco", cobBradesco, "09",
         [](TZUZuCedente* c) {
             c->setAgencia(QStringLiteral("1234"));
             c->AgenciaDigito = QStringLiteral("5");
             c->setConta(QStringLiteral("12345"));
             c->ContaDigito = QStringLiteral("6");
             c->CodigoCedente = QStringLiteral("4567");
             c->Convenio = QStringLiteral("998877");
         }},
        {"Banco do Brasil", cobBancoDoBrasil, "17",
         [](TZUZuCedente* c) {
             c->Convenio = QStringLiteral("1234567");
             c->setAgencia(QStringLiteral("1234"));
             c->AgenciaDigito = QStringLiteral("5");
             c->setConta(QStringLiteral("12345"));
             c->ContaDigito = QStringLiteral("6");
             c->Modalidade = QStringLiteral("19");
         }},
        {"Caixa", cobCaixaEconomica, "RG",
         [](TZUZuCedente* c) {
             c->setAgencia(QStringLiteral("1234"));
             c->setConta(QStringLiteral("123456"));
             c->ContaDigito = QStringLiteral("7");
             c->CodigoCedente = QStringLiteral("123456");
         }},
    };
    return v;
}

}  // namespace instrucoessegmentop

using namespace instrucoessegmentop;

TEST(InstrucoesSegmentoP, InterestDiscountAndProtestOfTheSlipReachTheBank)
{
    for (const CasoP& k : CasosP()) {
        SCOPED_TRACE(k.nome);
        // A new component for each layout keeps the file down to one title, so the segment P taken
        // below can only be that title's.
        Componente x(k.banco);
        x.boleto.LayoutRemessa = c240;
        k.cedente(x.cedente());
        // The due date, 10 January 2027, is the base for the others: interest starts one day after
        // it, the discount ends five days before it and protest comes ten days after it.
        TZUZuTitulo* t = x.titulo(QLatin1String(k.carteira), QStringLiteral("123"), Money(1000), D(2027, 1, 10));
        t->ValorMoraJuros = Money::parse("0.50");
        t->DataMoraJuros = D(2027, 1, 11);
        t->ValorDesconto = Money(10);
        t->DataDesconto = D(2027, 1, 5);
        // The protest is given as a date, but the record carries a number of days, so the layout
        // has to work out the difference from the due date.
        t->setDataProtesto(D(2027, 1, 20));
        QStringList l;
        ASSERT_EQ(Msg([&] { l = x.remessa(); }), QStringLiteral("<nada>"));
        // The segment is looked up by its letter, so the test does not depend on how many lines a
        // layout writes before it. The size check that follows stops the test before any column is
        // read from something that is not a full record.
        const QString p = x.segmento240(l, QLatin1Char('P'));
        ASSERT_EQ(p.size(), 240);
        // R$ 0,50 a day from the day after the due date.
        EXPECT_EQ(F(p, 118, 1), QStringLiteral("1"));
        // Dates take eight digits in this layout, with the full year: 11 January 2027 is 11012027,
        // where the 400-column record would have 110127.
        EXPECT_EQ(F(p, 119, 8), QStringLiteral("11012027"));
        // Amounts take fifteen digits with two implied decimals, so 0.50 ends in 050.
        EXPECT_EQ(F(p, 127, 15), QStringLiteral("000000000000050"));
        // R$ 10,00 off until 05/01/2027: a fixed amount until the date.
        EXPECT_EQ(F(p, 142, 1), QStringLiteral("1"));
        // The discount has its own date, 5 January, which must not be mixed up with the interest
        // date at 119 or with the due date.
        EXPECT_EQ(F(p, 143, 8), QStringLiteral("05012027"));
        EXPECT_EQ(F(p, 151, 15), QStringLiteral("000000000001000"));
        // Protested ten calendar days after the due date.
        EXPECT_EQ(F(p, 221, 1), QStringLiteral("1"));
        // 20 January less 10 January is 10. A date in the wrong order or a count that leaves out
        // weekends would give another number.
        EXPECT_EQ(F(p, 222, 2), QStringLiteral("10"));
    }
}

// Interest dated on the due date itself, as the receipt form dates it when the account gives
// no days: the slip prints it from the day after, and the bank is told the same day.
TEST(InstrucoesSegmentoP, InterestDatedOnTheDueDateStartsTheDayAfter)
{
    for (const CasoP& k : CasosP()) {
        SCOPED_TRACE(k.nome);
        Componente x(k.banco);
        x.boleto.LayoutRemessa = c240;
        k.cedente(x.cedente());
        TZUZuTitulo* t = x.titulo(QLatin1String(k.carteira), QStringLiteral("123"), Money(1000), D(2027, 1, 10));
        t->ValorMoraJuros = Money::parse("0.50");
        // Read back from the title, so this line has to come after titulo has set the due date.
        t->DataMoraJuros = t->Vencimento();
        QStringList l;
        ASSERT_EQ(Msg([&] { l = x.remessa(); }), QStringLiteral("<nada>"));
        const QString p = x.segmento240(l, QLatin1Char('P'));
        ASSERT_EQ(p.size(), 240);
        // Interest dated 10 January, the due date, is sent as 11 January: the layout moves it by
        // one day.
        EXPECT_EQ(F(p, 119, 8), QStringLiteral("11012027"));
        QStringList instrucoes;
        // The messages are appended to the list passed in. They are made from the same title that
        // was just sent, so the slip and the file are compared on one set of values.
        x.boleto.AdicionarMensagensPadroes(t, instrucoes);
        // Joining the messages lets the search find the sentence whichever message holds it. The
        // slip writes the date with slashes, 11/01/2027, for the same day the record holds as
        // 11012027. On failure the joined text is printed.
        EXPECT_TRUE(instrucoes.join(QLatin1Char('|')).contains(QStringLiteral("a partir de 11/01/2027")))
            << instrucoes.join(QLatin1Char('|')).toStdString();
    }
}

// The same discount in the other CNAB 240 layouts that take its kind from TipoDesconto.
TEST(InstrucoesSegmentoP, ADiscountLeftWithoutItsKindGoesAsAFixedAmountUntilItsDate)
{
    // A table of its own, because these two layouts are checked on the discount alone and are not
    // among the rows of CasosP, which must also pass the interest and protest checks.
    struct Caso {
        const char* nome;
        TZUZuTipoCobranca banco;
        const char* carteira;
        std::function<void(TZUZuCedente*)> cedente;
    } casos[] = {
        {"Sicredi", cobSicred, "1",
         [](TZUZuCedente* c) {
             c->setAgencia(QStringLiteral("0710"));
             c->AgenciaDigito = QStringLiteral("01");
             c->CodigoCedente = QStringLiteral("12345");
             c->setConta(QStringLiteral("54321"));
             c->ContaDigito = QStringLiteral("7");
         }},
        {"Santander", cobSantander, "101",
         [](TZUZuCedente* c) {
             c->setAgencia(QStringLiteral("1234"));
             c->AgenciaDigito = QStringLiteral("5");
             c->setConta(QStringLiteral("12345678"));
             c->ContaDigito = QStringLiteral("9");
             c->CodigoCedente = QStringLiteral("7654321");
             c->CodigoTransmissao = QStringLiteral("12345678901234");
             c->Modalidade = QStringLiteral("101");
         }},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        // Each layout is run with and without a discount. The second run shows that the code "1"
        // comes from the discount itself and is not a constant of the layout.
        for (bool comDesconto : {true, false}) {
            Componente x(k.banco);
            x.boleto.LayoutRemessa = c240;
            k.cedente(x.cedente());
            TZUZuTitulo* t = x.titulo(QLatin1String(k.carteira), QStringLiteral("123"), Money(1000), D(2027, 1, 10));
            // The kind of discount is not set in either run, so the amount and the date are all
            // that tells the layout which code to write.
            if (comDesconto) {
                t->ValorDesconto = Money(10);
                t->DataDesconto = D(2027, 1, 5);
            }
            QStringList l;
            ASSERT_EQ(Msg([&] { l = x.remessa(); }), QStringLiteral("<nada>"));
            const QString p = x.segmento240(l, QLatin1Char('P'));
            ASSERT_EQ(p.size(), 240);
            // With R$ 10,00 off the code is 1 and the amount ends in 1000. Without it the code is
            // 0 and the amount is fifteen zeros, so code and amount agree in both cases.
            EXPECT_EQ(F(p, 142, 1), comDesconto ? QStringLiteral("1") : QStringLiteral("0"));
            EXPECT_EQ(F(p, 151, 15), comDesconto ? QStringLiteral("000000000001000") : QStringLiteral("000000000000000"));
        }
    }
}

// The same interest date in the other CNAB 240 layouts that write it at 119-126 (Itaú,
// Santander and Banrisul), and a later date kept as given.
TEST(InstrucoesSegmentoP, InterestDatedOnTheDueDateStartsTheDayAfterInTheOtherLayouts)
{
    // The account data of these layouts is set here and not in CasosP, since the test reads the
    // interest date only and makes no claim about their discount or protest columns.
    struct Caso {
        const char* nome;
        TZUZuTipoCobranca banco;
        const char* carteira;
        std::function<void(TZUZuCedente*)> cedente;
    } casos[] = {
        {"Itaú", cobItau, "109",
         [](TZUZuCedente* c) {
             c->setAgencia(QStringLiteral("1234"));
             c->setConta(QStringLiteral("12345"));
             c->ContaDigito = QStringLiteral("6");
         }},
        {"Santander", cobSantander, "101",
         [](TZUZuCedente* c) {
             c->setAgencia(QStringLiteral("1234"));
             c->AgenciaDigito = QStringLiteral("5");
             c->setConta(QStringLiteral("12345678"));
             c->ContaDigito = QStringLiteral("9");
             c->CodigoCedente = QStringLiteral("7654321");
             c->CodigoTransmissao = QStringLiteral("12345678901234");
             c->Modalidade = QStringLiteral("101");
         }},
        {"Banrisul", cobBanrisul, "1",
         [](TZUZuCedente* c) {
             c->setAgencia(QStringLiteral("1102"));
             c->setConta(QStringLiteral("1234567"));
             c->ContaDigito = QStringLiteral("8");
             c->CodigoCedente = QStringLiteral("123456789");
             c->Convenio = QStringLiteral("777");
         }},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        Componente x(k.banco);
        x.boleto.LayoutRemessa = c240;
        k.cedente(x.cedente());
        // The first of two titles for this layout. It is alike the second in wallet, number,
        // amount and due date, so the interest date is the one thing that can change column 119.
        TZUZuTitulo* t = x.titulo(QLatin1String(k.carteira), QStringLiteral("123"), Money(1000), D(2027, 1, 10));
        t->ValorMoraJuros = Money::parse("0.50");
        // The boundary case: the interest date equals the due date, 10 January, and is expected
        // one day later in the file.
        t->DataMoraJuros = t->Vencimento();
        QStringList l;
        ASSERT_EQ(Msg([&] { l = x.remessa(); }), QStringLiteral("<nada>"));
        const QString p = x.segmento240(l, QLatin1Char('P'));
        ASSERT_EQ(p.size(), 240);
        EXPECT_EQ(F(p, 119, 8), QStringLiteral("11012027"));
        // A date after the due date is the bank's as given.
        Componente y(k.banco);
        // A second component, not a second title in the first one: each file then has a single
        // segment P and the lookup by letter stays unambiguous.
        y.boleto.LayoutRemessa = c240;
        k.cedente(y.cedente());
        TZUZuTitulo* u = y.titulo(QLatin1String(k.carteira), QStringLiteral("123"), Money(1000), D(2027, 1, 10));
        u->ValorMoraJuros = Money::parse("0.50");
        // 15 January is already past the due date and must arrive as 15012027. A layout that added
        // a day to every interest date would pass the first half of this test and fail here with
        // 16012027.
        u->DataMoraJuros = D(2027, 1, 15);
        // The list is used again and its lines are replaced by those of the second file. The first
        // segment was taken out as a string of its own, so it is not affected.
        ASSERT_EQ(Msg([&] { l = y.remessa(); }), QStringLiteral("<nada>"));
        EXPECT_EQ(F(y.segmento240(l, QLatin1Char('P')), 119, 8), QStringLiteral("15012027"));
    }
}
