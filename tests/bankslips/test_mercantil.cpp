// Banco Mercantil: modality, the nosso-número block and its check digit, the bar code
// ending "2" or "0", the CNAB 400 remittance read back by position, and the operations
// the bank does not have. Expected digits and bar codes were worked out apart from
// this code.
#include <gtest/gtest.h>

#include "LayoutTeste.h"
#include "LeituraTeste.h"
#include "bankslips/banks/ZUZuBancoMercantil.h"

using namespace layoutteste;

namespace {

// Fixture for one Mercantil payee. Each test builds its own instance, and a new one per case where
// a case changes the modality or payee code, so no setting leaks from one case to the next. The
// values have distinct digits (agency 1234, payee code 123456789) so a shifted field shows up in
// the expected strings.
struct Mercantil : Componente {
    Mercantil() : Componente(cobBancoMercantil)
    {
        TZUZuCedente* c = cedente();
        c->setAgencia(QStringLiteral("1234"));
        c->AgenciaDigito = QStringLiteral("7");
        c->setConta(QStringLiteral("12345"));
        c->ContaDigito = QStringLiteral("6");
        c->CodigoCedente = QStringLiteral("123456789");
    }
    // The cast is unchecked and holds only while the component stays on cobBancoMercantil, which
    // the constructor selects. The tests go through it for Modalidade and BlocoNossoNumero, and
    // through Banco() for the rest.
    TZUZuBancoMercantil* layout() { return static_cast<TZUZuBancoMercantil*>(boleto.Banco()->BancoClass()); }
};

}  // namespace

TEST(Mercantil, ModalityBlockBarCodeAndDigitableLine)
{
    // Of these inputs only "15" is kept. Empty, one-character, three-character and blank values
    // all give "22", so two characters are not enough when they are blanks.
    for (const auto& [modalidade, esperada] : {std::pair{"", "22"}, {"1", "22"}, {"123", "22"}, {"15", "15"}, {"  ", "22"}}) {
        Mercantil m;
        m.cedente()->Modalidade = QLatin1String(modalidade);
        EXPECT_EQ(m.layout()->Modalidade(), QLatin1String(esperada)) << modalidade;
    }

    // The block joins agency, modality, wallet, number and check digit: 1234 22 06 000123 8. With
    // weights 2 to 9 from the right, starting again at 2, the sum is 124; 124 mod 11 is 3, and 11
    // - 3 gives 8. In the bar code, the block and the nine-digit payee code are followed by the
    // discount digit, which makes up the 25 free positions.
    struct Caso {
        const char* modalidade;
        const char* codigoCedente;
        const char* valor;
        const char* desconto;
        const char* bloco;
        const char* codigo;
        const char* linha;
    } casos[] = {
        {"", "123456789", "1234.56", "0", "123422060001238", "38996167600001234561234220600012381234567890",
         "38991.23420 20600.012387 12345.678903 6 16760000123456"},
        // A discount ends the bar code in "2".
        {"", "123456789", "1234.56", "1", "123422060001238", "38992167600001234561234220600012381234567892",
         "38991.23420 20600.012387 12345.678929 2 16760000123456"},
        // A short payee code is zero-filled on the right.
        {"15", "1234567", "50", "0", "123415060001235", "38994167600000050001234150600012351234567000",
         "38991.23412 50600.012350 12345.670009 4 16760000005000"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        Mercantil m;
        m.cedente()->Modalidade = QLatin1String(c.modalidade);
        m.cedente()->CodigoCedente = QLatin1String(c.codigoCedente);
        // The wallet "6" and the number "123" are given short on purpose: the expected block holds
        // them as "06" and "000123". The due date gives the factor 1676, since 30/12/2026 is 676
        // days after 22/02/2025, where the count restarted at 1000.
        TZUZuTitulo* t = m.titulo(QStringLiteral("6"), QStringLiteral("123"), Money::parse(QLatin1String(c.valor)), D(2026, 12, 30));
        t->ValorDesconto = Money::parse(QLatin1String(c.desconto));
        const QString bloco = QLatin1String(c.bloco);
        EXPECT_EQ(m.layout()->BlocoNossoNumero(t), bloco);
        EXPECT_EQ(m.boleto.Banco()->CalcularDigitoVerificador(t), bloco.right(1));
        // The printed number is the block without its four agency digits, so 123422060001238
        // becomes 22060001238.
        EXPECT_EQ(m.boleto.Banco()->MontarCampoNossoNumero(t), bloco.mid(4));
        const QString codigo = m.boleto.Banco()->MontarCodigoBarras(t);
        EXPECT_EQ(codigo, QLatin1String(c.codigo));
        EXPECT_EQ(m.boleto.Banco()->MontarLinhaDigitavel(codigo, t), QLatin1String(c.linha));
    }

    // Remainders 0 and 1 give the digit 0.
    for (const char* nosso : {"1", "7", "10", "15"}) {
        // The agency, modality and wallet add 108 to the sum. Numbers 1 and 15 bring it to 110 and
        // 121, remainder 0; numbers 7 and 10 bring it to 122 and 111, remainder 1, where 11 - 1
        // would not fit in one digit.
        Mercantil m;
        TZUZuTitulo* t = m.titulo(QStringLiteral("06"), QLatin1String(nosso), Money(1), D(2026, 12, 30));
        EXPECT_EQ(m.boleto.Banco()->CalcularDigitoVerificador(t), QStringLiteral("0")) << nosso;
    }
    Mercantil m;
    // A null title is enough here because the expected text is made of payee data only: agency,
    // its digit and the payee code.
    EXPECT_EQ(m.boleto.Banco()->MontarCampoCodigoCedente(nullptr), QStringLiteral("1234-7/123456789"));
    EXPECT_EQ(m.boleto.Banco()->LocalPagamento(), QStringLiteral("Pagar preferencialmente nas agencias do Banco Mercantil"));
    TZUZuTitulo* t = m.titulo(QStringLiteral("06"), QStringLiteral("1"), Money(1), D(2026, 12, 30));
    EXPECT_EQ(Msg([&] { t->setNossoNumero(QStringLiteral("1234567")); }), QStringLiteral("Tamanho Máximo do Nosso Número é: 6"));
    // The code still has nine characters, so the length is right and only the letter can make the
    // bar code invalid. The assignment itself checks nothing; the refusal comes when the code is
    // built.
    m.cedente()->CodigoCedente = QStringLiteral("12345678X");
    EXPECT_TRUE(Msg([&] { m.boleto.Banco()->MontarCodigoBarras(t); }).startsWith(QStringLiteral("Código de barras inválido")));
}

TEST(Mercantil, Cnab400ReadsBackByPosition)
{
    Mercantil m;
    // The first title fills the optional fields: fine, interest, instructions, acceptance and
    // guarantor. The second leaves most of them at their defaults, so the two records show both
    // forms of the same positions.
    TZUZuTitulo* a = m.titulo(QStringLiteral("06"), QStringLiteral("123"), Money::parse("150"), D(2027, 1, 10));
    a->PercentualMulta = 2;
    a->ValorMoraJuros = Money::parse("0.5");
    a->Instrucao1 = QStringLiteral("9");
    a->Instrucao2 = QStringLiteral("06");
    a->Aceite = atSim;
    a->Sacado.Pessoa = pOutras;
    a->Sacado.SacadoAvalista.NomeAvalista = QStringLiteral("Avalista SA");
    a->OcorrenciaOriginal.Tipo = toRemessaCancelarInstrucaoProtesto;
    // Due on the last day of February, so the day after it, 01/03/2027, has to cross into the next
    // month.
    TZUZuTitulo* b = m.titulo(QStringLiteral("06"), QStringLiteral("77"), Money::parse("20.05"), D(2027, 2, 28));
    b->ValorDesconto = Money::parse("1.5");
    b->DataDesconto = D(2027, 2, 20);
    b->Sacado.CEP = QStringLiteral("29010");

    const QStringList l = m.remessa(7);
    // One header, two details and one trailer.
    ASSERT_EQ(l.size(), 4);
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400);
        EXPECT_EQ(F(l[i], 395, 6).toInt(), i + 1);
    }
    const QString& h = l[0];
    EXPECT_EQ(F(h, 1, 46), QStringLiteral("01REMESSA01COBRANCA       1234011222333000181 "));
    EXPECT_EQ(F(h, 47, 30).trimmed(), QStringLiteral("BUFFET ALEGRIA LTDA"));
    EXPECT_EQ(F(h, 77, 24), QStringLiteral("389BANCO MERCANTIL161226"));
    // The 7 passed to remessa comes back here as the five digits "00007".
    EXPECT_EQ(F(h, 382, 13), QStringLiteral("01600   00007"));

    const QString& da = l[1];
    // Record type 1, fine code 092, the 2% fine as 0000000000200 with two decimals, then 110127,
    // the day after the due date.
    EXPECT_EQ(F(da, 1, 23), QStringLiteral("10920000000000200110127"));
    EXPECT_EQ(F(da, 29, 9), QStringLiteral("123456789"));
    EXPECT_EQ(F(da, 38, 25), QString(21, QLatin1Char('0')) + QStringLiteral("SEU1"));
    // Compared with the layout's own block as well as with the literal, so the file and the bar
    // code cannot drift apart.
    EXPECT_EQ(F(da, 63, 15), m.layout()->BlocoNossoNumero(a));
    EXPECT_EQ(F(da, 63, 15), QStringLiteral("123422060001238"));
    EXPECT_EQ(F(da, 83, 15), QStringLiteral("011222333000181"));
    EXPECT_EQ(V(da, 98, 10), Money::parse("150"));
    // The last two digits, 19, are the occurrence for cancelling the protest instruction; the
    // second title, a plain registration, has 01 there.
    EXPECT_EQ(F(da, 108, 3), QStringLiteral("119"));
    EXPECT_EQ(F(da, 111, 10).trimmed(), QStringLiteral("DOC-1"));
    EXPECT_EQ(D6(da, 121), D(2027, 1, 10));
    EXPECT_EQ(V(da, 127, 13), Money::parse("150"));
    EXPECT_EQ(F(da, 140, 11), QStringLiteral("38900000" "01S"));
    EXPECT_EQ(D6(da, 151), D(2026, 12, 1));
    EXPECT_EQ(F(da, 157, 4), QStringLiteral("9006"));  // zero-filled on the right
    EXPECT_EQ(V(da, 161, 13), Money::parse("0.5"));
    // Without a discount its date is written as zeros; the second title has a real date in the
    // same place.
    EXPECT_EQ(F(da, 174, 6), QStringLiteral("000000"));
    EXPECT_EQ(F(da, 193, 26), QString(26, QLatin1Char('0')));
    EXPECT_EQ(F(da, 219, 16), QStringLiteral("9900011144477735"));
    EXPECT_EQ(F(da, 275, 40).trimmed(), QStringLiteral("RUA DAS FLORES100"));
    EXPECT_EQ(F(da, 327, 8), QStringLiteral("29010120"));  // the postal code as digits
    EXPECT_EQ(F(da, 352, 30).trimmed(), QStringLiteral("AVALISTA SA"));
    EXPECT_EQ(F(da, 394, 1), QStringLiteral("1"));

    const QString& db = l[2];
    // No fine: code "000", thirteen zeros, and still the day after the due date.
    EXPECT_EQ(F(db, 1, 23), QStringLiteral("10000000000000000010327"));
    EXPECT_EQ(F(db, 109, 2), QStringLiteral("01"));
    EXPECT_EQ(F(db, 150, 1), QStringLiteral("N"));
    EXPECT_EQ(F(db, 157, 4), QStringLiteral("0000"));
    EXPECT_EQ(D6(db, 174), D(2027, 2, 20));
    EXPECT_EQ(V(db, 180, 13), Money::parse("1.5"));
    EXPECT_EQ(F(db, 219, 2), QStringLiteral("01"));
    EXPECT_EQ(F(db, 327, 8), QStringLiteral("29010000"));
    EXPECT_EQ(F(l[3], 1, 1), QStringLiteral("9"));
}

TEST(Mercantil, WhatTheBankDoesNotHaveWritesNoFile)
{
    // A wallet of another size does not fit the nosso-número block.
    Mercantil m;
    m.titulo(QStringLiteral("06"), QStringLiteral("1"), Money(10), D(2027, 1, 10));
    // One bad title stops the whole file: the first title is valid, yet nothing may be written.
    m.titulo(QStringLiteral("ABC"), QStringLiteral("2"), Money(10), D(2027, 1, 10));
    EXPECT_TRUE(Msg([&] { m.remessa(); }).contains(QStringLiteral("Detalhe")));
    EXPECT_FALSE(m.arquivoGravado());

    Mercantil n;
    n.titulo(QStringLiteral("06"), QStringLiteral("1"), Money(10), D(2027, 1, 10));
    n.boleto.LayoutRemessa = c240;
    EXPECT_TRUE(Msg([&] { n.remessa(); }).startsWith(QStringLiteral("Função GerarRemessa240 não implementada  para o banco Banco Mercantil")));
    EXPECT_FALSE(n.arquivoGravado());
    QStringList vazio{QString(400, QLatin1Char(' '))};
    EXPECT_TRUE(Msg([&] { n.boleto.Banco()->LerRetorno400(vazio); }).startsWith(QStringLiteral("Função LerRetorno400 não implementada")));
    EXPECT_TRUE(Msg([&] { n.boleto.Banco()->LerRetorno240(vazio); }).startsWith(QStringLiteral("Função LerRetorno240 não implementada")));
    // The same refusal must also surface when a return file is read from the start, not only when
    // the reader is called directly.
    EXPECT_TRUE(Msg([&] { n.retorno({Linha(400, {{1, "02RETORNO01"}, {77, "389"}}), Linha(400, {{1, "9"}})}); })
                    .startsWith(QStringLiteral("Função LerRetorno400 não implementada")));

    TZUZuBanco* b = n.boleto.Banco();
    // The two conversions are not inverses: toRemessaBaixar gives "01" here, while code 2 below
    // reads back as toRemessaBaixar. Code 7, which has no type of its own, falls back to
    // toRemessaRegistrar like code 1.
    EXPECT_EQ(b->TipoOcorrenciaToCodRemessa(toRemessaBaixar), QStringLiteral("01"));
    struct Caso {
        int codigo;
        TZUZuTipoOcorrencia tipo;
    } casos[] = {{2, toRemessaBaixar}, {4, toRemessaConcederAbatimento}, {5, toRemessaCancelarAbatimento},
                 {6, toRemessaAlterarVencimento}, {8, toRemessaAlterarNumeroControle}, {9, toRemessaProtestar},
                 {18, toRemessaCancelarInstrucaoProtestoBaixa}, {19, toRemessaCancelarInstrucaoProtesto},
                 {31, toRemessaOutrasOcorrencias}, {1, toRemessaRegistrar}, {7, toRemessaRegistrar}};
    for (const Caso& c : casos)
        EXPECT_EQ(b->CodOcorrenciaToTipoRemessa(c.codigo), c.tipo) << c.codigo;
}

// An instruction the layout has no code for would go as "01", a new registration: refused.
TEST(Mercantil, AStopProtestIsRefusedNotSentAsARegistration)
{
    Mercantil x;
    TZUZuTitulo* t = x.titulo(QStringLiteral("06"), QStringLiteral("123"), Money::parse("150"), D(2027, 1, 10));
    // Not the same as toRemessaCancelarInstrucaoProtesto, which does have a code and is written as
    // 19.
    t->OcorrenciaOriginal.Tipo = toRemessaSustarProtesto;
    EsperaRecusaSemCodigo(x, t, 400);
}
