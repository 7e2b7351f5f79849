// What the printed slip tells the payer about interest and discount reaches the bank in
// the CNAB 400 detail of every layout whose record carries them at the common places
// (interest a day 161-173; discount date 174-179 and amount 180-192). The title is filled
// as the receipt form fills it: an amount a day of interest and a discount until its date,
// the code properties at their first values.
#include <gtest/gtest.h>

#include <functional>

#include "LayoutTeste.h"

using namespace layoutteste;

namespace instrucoesdetalhe400 {

// One row of the table: a layout, the wallet its title goes under and a function that writes the
// payee's account. Layouts differ in which account fields they are given, so each row brings its
// own function and the test body stays the same for all of them.
struct Caso400 {
    const char* nome;
    TZUZuTipoCobranca banco;
    const char* carteira;
    std::function<void(TZUZuCedente*)> cedente;
    bool jurosADia;  // 161-173 holds the interest as an amount a day
};

const std::vector<Caso400>& Casos400()
{
    // Built once, on the first call, and handed out by reference, so the test walks the table
    // without copying its functions. A new layout is a new row here, and its record must hold the
    // discount at the columns the test reads.
    static const std::vector<Caso400> v = {
        {"Safra com Bradesco", cobSafraBradesco, "09",
         [](TZUZuCedente* c) {
             c->setAgencia(QStringLiteral("123"));
             c->AgenciaDigito = QStringLiteral("4");
             c->setConta(QStringLiteral("1234567"));
             c->ContaDigito = QStringLiteral("8");
             c->CodigoCedente = QStringLiteral("998877");
         },
         true},
        {"Cecred", cobBancoCECRED, "1",
         [](TZUZuCedente* c) {
             c->Convenio = QStringLiteral("102030");
             c->setAgencia(QStringLiteral("0101"));
             c->AgenciaDigito = QStringLiteral("5");
             c->setConta(QStringLiteral("1234567"));
             c->ContaDigito = QStringLiteral("8");
             c->Modalidade = QStringLiteral("1");
         },
         true},
        {"CrediSIS", cobCrediSIS, "17",
         [](TZUZuCedente* c) {
             c->Convenio = QStringLiteral("123456");
             c->setAgencia(QStringLiteral("1234"));
             c->AgenciaDigito = QStringLiteral("5");
             c->setConta(QStringLiteral("12345"));
             c->ContaDigito = QStringLiteral("6");
         },
         true},
        {"Uniprime", cobUniprime, "09",
         [](TZUZuCedente* c) {
             c->setAgencia(QStringLiteral("1234"));
             c->AgenciaDigito = QStringLiteral("5");
             c->setConta(QStringLiteral("0012345"));
             c->ContaDigito = QStringLiteral("6");
             c->CodigoCedente = QStringLiteral("4567");
         },
         true},
        {"Bradesco com SICOOB", cobBradescoSICOOB, "09",
         [](TZUZuCedente* c) {
             c->Convenio = QStringLiteral("123");
             c->setAgencia(QStringLiteral("1234"));
             c->AgenciaDigito = QStringLiteral("5");
             c->setConta(QStringLiteral("12345"));
             c->ContaDigito = QStringLiteral("6");
             c->CodigoCedente = QStringLiteral("7654321");
         },
         true},
        {"Unicred ES", cobUnicredES, "21",
         [](TZUZuCedente* c) {
             c->setAgencia(QStringLiteral("1234"));
             c->AgenciaDigito = QStringLiteral("5");
             c->setConta(QStringLiteral("12345"));
             c->ContaDigito = QStringLiteral("6");
             c->CodigoCedente = QStringLiteral("4567");
         },
         true},
        {"Unicred RS", cobUnicredRS, "21",
         [](TZUZuCedente* c) {
             c->setAgencia(QStringLiteral("1234"));
             c->AgenciaDigito = QStringLiteral("5");
             c->setConta(QStringLiteral("12345"));
             c->ContaDigito = QStringLiteral("6");
             c->CodigoCedente = QStringLiteral("4567");
         },
         true},
        {"Caixa SICOB", cobCaixaSicob, "CR",
         [](TZUZuCedente* c) {
             c->setAgencia(QStringLiteral("1234"));
             c->setConta(QStringLiteral("12345678"));
             c->ContaDigito = QStringLiteral("9");
             c->CodigoCedente = QStringLiteral("01200012345");
         },
         true},
        {"Bancoob", cobBancoob, "1",
         [](TZUZuCedente* c) {
             c->setAgencia(QStringLiteral("1"));
             c->AgenciaDigito = QStringLiteral("9");
             c->CodigoCedente = QStringLiteral("12");
             c->setConta(QStringLiteral("12345"));
             c->ContaDigito = QStringLiteral("6");
             c->Modalidade = QStringLiteral("01");
         },
         false},
    };
    return v;
}

}  // namespace instrucoesdetalhe400

using namespace instrucoesdetalhe400;

TEST(InstrucoesDetalhe400, InterestAndDiscountOfTheSlipReachTheBank)
{
    for (const Caso400& k : Casos400()) {
        SCOPED_TRACE(k.nome);
        // A new component for each row: its file holds one title, and nothing set for one bank is
        // carried into the next.
        Componente x(k.banco);
        x.boleto.LayoutRemessa = c400;
        k.cedente(x.cedente());
        TZUZuTitulo* t = x.titulo(QLatin1String(k.carteira), QStringLiteral("123"), Money(1000), D(2027, 1, 10));
        t->ValorMoraJuros = Money::parse("0.50");
        t->DataMoraJuros = D(2027, 1, 11);
        // Money takes whole units here, not cents: Money(10) is R$ 10,00 and goes into the record
        // as 1000.
        t->ValorDesconto = Money(10);
        t->DataDesconto = D(2027, 1, 5);
        QStringList l;
        // The list is declared outside the lambda so that it outlives the call. Msg gives "<nada>"
        // when the remittance goes through; a refusal puts its own text in the failure. An ASSERT
        // leaves the whole test, so the rows after a failing one are not run.
        ASSERT_EQ(Msg([&] { l = x.remessa(); }), QStringLiteral("<nada>"));
        // Header, detail and trailer make three lines. The bound is a minimum, so a layout may
        // write further records, and it also protects the index on the next line.
        ASSERT_GE(l.size(), 3);
        const QString& d = l[1];
        // The Bancoob row turns this check off, while its discount is still checked below.
        // Elsewhere 0.50 is fifty cents in thirteen digits with two implied decimals.
        if (k.jurosADia)
            EXPECT_EQ(F(d, 161, 13), QStringLiteral("0000000000050"));
        // F counts columns from 1. The date is day, month and two digits of the year: 5 January
        // 2027 gives 050127.
        EXPECT_EQ(F(d, 174, 6), QStringLiteral("050127"));
        EXPECT_EQ(F(d, 180, 13), QStringLiteral("0000000001000"));
        if (k.banco == cobUnicredES)
            EXPECT_EQ(F(d, 150, 1), QStringLiteral("1"));  // a fixed amount until the date
    }
}
