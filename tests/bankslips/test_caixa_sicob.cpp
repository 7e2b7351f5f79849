// Caixa SICOB: nosso número by wallet and its check digit, the maximum size, the payee
// field and its digits, both bar-code forms, CNAB 240 (P, Q, R) and CNAB 400 read back
// by position, and both return readers. Expected digits and bar codes were worked out
// apart from this code, from the bank's rules.
#include <gtest/gtest.h>

#include "LayoutTeste.h"
#include "LeituraTeste.h"
#include "bankslips/banks/ZUZuCaixaEconomicaSICOB.h"

using namespace layoutteste;

namespace {

// Fixture for the tests below: a component set to the SICOB layout, with a payee whose digits are
// known. Each test adds titles with titulo(), then writes lines with remessa() or reads them with
// retorno(). A new Sicob per case keeps titles and payee settings from leaking into the next.
struct Sicob : Componente {
    Sicob() : Componente(cobCaixaSicob)
    {
        // The account code is 012 followed by the eight digits 00012345. The expected remittances
        // and bar codes carry those digits, while Conta, 12345678, is what the return headers
        // below hold in their account field. Keeping the two different shows which one a field was
        // taken from.
        TZUZuCedente* c = cedente();
        c->setAgencia(QStringLiteral("1234"));
        c->setConta(QStringLiteral("12345678"));
        c->ContaDigito = QStringLiteral("9");
        c->CodigoCedente = QStringLiteral("01200012345");
    }
    // The cast is unchecked, so it holds only while the constructor passes cobCaixaSicob; with
    // another bank type the result would be undefined behaviour. The tests use it for
    // FormatarNossoNumero and CalcularDVCedente and go through Banco() for the rest.
    TZUZuCaixaEconomicaSICOB* layout() { return static_cast<TZUZuCaixaEconomicaSICOB*>(boleto.Banco()->BancoClass()); }
};

}  // namespace

TEST(CaixaSicob, NossoNumeroByWalletAndCheckDigit)
{
    // The digits agree with modulo 11, weights 2 to 9 from the right and starting again at 2. For
    // 0000000123 the sum is 3×2 + 2×3 + 1×4 = 16, remainder 5, and 11 - 5 = 6. For 9000000042 it
    // is 2×2 + 4×3 + 9×3 = 43, remainder 10, digit 1. A subtraction that gives 10 or 11 becomes 0,
    // as with 6 (12 leaves 1) and 14 (11 leaves 0).
    struct Caso {
        const char* carteira;
        const char* nosso;
        const char* convenio;
        TZUZuTipoCarteira tipo;
        const char* formatado;
        const char* digito;
    } casos[] = {
        {"CR", "123", "", tctSimples, "0000000123", "6"},
        {"CR", "6", "", tctSimples, "0000000006", "0"},  // remainder 10
        {"CR", "14", "", tctSimples, "0000000014", "0"},  // remainder 0
        // Without the 870 convênio: "82" and eight digits, zero-filled.
        {"SR", "12345", "", tctEletronica, "8200012345", "0"},
        {"SR", "12345", "8701234", tctSimples, "8200012345", "0"},
        {"SR", "12345678901234", "8701234", tctEletronica, "812345678901234", "2"},
        {"CS", "42", "", tctSimples, "9000000042", "1"},
        {"", "7", "", tctSimples, "0000000007", "8"},
        {"DE", "1234567890", "", tctSimples, "1234567890", "0"},
    };
    // Convênio and wallet type are set before the title is created, because together with the
    // wallet they decide the prefix and the width. The fifteen-digit form needs all three: SR, a
    // convênio starting with 870 and the electronic type. The two SR rows before it each lack one
    // condition and get the ten-digit form.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.formatado);
        Sicob s;
        s.cedente()->Convenio = QLatin1String(c.convenio);
        s.cedente()->TipoCarteira = c.tipo;
        TZUZuTitulo* t = s.titulo(QLatin1String(c.carteira), QLatin1String(c.nosso), Money(1), D(2026, 12, 30));
        EXPECT_EQ(s.layout()->FormatarNossoNumero(t), QLatin1String(c.formatado));
        EXPECT_EQ(s.boleto.Banco()->CalcularDigitoVerificador(t), QLatin1String(c.digito));
        EXPECT_EQ(s.boleto.Banco()->MontarCampoNossoNumero(t),
                  QLatin1String(c.formatado) + QLatin1Char('-') + QLatin1String(c.digito));
    }

    // More digits than the wallet's slot: refused in words, never sent as the last digits.
    const struct {
        const char* carteira;
        const char* nosso;
        const char* largura;
    } longos[] = {{"SR", "123456789", "8"}, {"CS", "1234567890", "9"}, {"DE", "12345678901", "10"}};
    for (const auto& c : longos) {
        SCOPED_TRACE(c.nosso);
        Sicob s;
        TZUZuTitulo* t = s.titulo(QLatin1String(c.carteira), QLatin1String(c.nosso), Money(1), D(2026, 12, 30));
        EXPECT_EQ(Msg([&] { s.boleto.Banco()->MontarCampoNossoNumero(t); }),
                  QStringLiteral("O nosso número \"%1\" tem mais de %2 dígitos e não cabe no código de barras do Caixa Economica Federal.")
                      .arg(QLatin1String(c.nosso), QLatin1String(c.largura)));
    }

    // CR has a fixed limit of 10 whatever the convênio, and SR with an 870 convênio has 15. In the
    // other rows the limit is the length of the number passed in, so an empty number gives 0.
    struct Tamanho {
        const char* carteira;
        const char* nosso;
        const char* convenio;
        int maximo;
    } tamanhos[] = {{"SR", "", "8701234", 15}, {"SR", "123", "123", 3}, {"CR", "123", "8701234", 10},
                    {"CS", "12345", "", 5}, {"", "", "", 0}};
    Sicob s;
    for (const Tamanho& t : tamanhos)
        EXPECT_EQ(s.boleto.Banco()->CalcularTamMaximoNossoNumero(QLatin1String(t.carteira), QLatin1String(t.nosso),
                                                                  QLatin1String(t.convenio)),
                  t.maximo)
            << t.carteira << "/" << t.nosso;
    // The wallet's limit of 10 acts twice on the title: a shorter number is filled with zeros up
    // to it, and the setter refuses an eleventh digit.
    TZUZuTitulo* t = s.titulo(QStringLiteral("CR"), QStringLiteral("1"), Money(1), D(2026, 12, 30));
    EXPECT_EQ(t->NossoNumero(), QStringLiteral("0000000001"));
    EXPECT_EQ(Msg([&] { t->setNossoNumero(QStringLiteral("12345678901")); }), QStringLiteral("Tamanho Máximo do Nosso Número é: 10"));
}

TEST(CaixaSicob, PayeeFieldBarCodesAndDigitableLines)
{
    Sicob s;
    // The payee field is agency, three digits, eight digits and check digit, and needs no title.
    // The digit covers all fifteen digits: 1234 012 00012345 sums to 117 under the same weights,
    // remainder 7, digit 4.
    EXPECT_EQ(s.boleto.Banco()->MontarCampoCodigoCedente(nullptr), QStringLiteral("1234.012.00012345-4"));
    EXPECT_EQ(s.layout()->CalcularDVCedente(nullptr, true), QStringLiteral("4"));
    // With false the expected digit is that of the last eight digits alone: 00012345 sums to 50,
    // remainder 6, digit 5. The same 5 follows the account in the CNAB 240 headers, so swapping
    // the flag would alter those records too.
    EXPECT_EQ(s.layout()->CalcularDVCedente(nullptr, false), QStringLiteral("5"));
    s.cedente()->CodigoCedente = QStringLiteral("901200012345");  // longer than 11: the three before the last eight
    EXPECT_EQ(s.boleto.Banco()->MontarCampoCodigoCedente(nullptr), QStringLiteral("1234.120.00012345-4"));

    // A code is 104, currency 9, check digit, four digits for the due date, ten for the amount
    // (1234.56 as 0000123456) and a free field of 25. In the first form that field is the
    // ten-digit number, agency 1234, then 012 and 00012345. In the second it is the last five
    // payee digits, the agency, 87 and the fourteen digits as typed, so the leading 8 of the
    // formatted number is not repeated.
    struct Caso {
        const char* carteira;
        const char* nosso;
        const char* convenio;
        const char* codigo;
        const char* linha;
    } casos[] = {
        {"CR", "123", "", "10499167600001234560000000123123401200012345",
         "10490.00001 00123.123408 12000.123450 9 16760000123456"},
        {"SR", "12345", "", "10491167600001234568200012345123401200012345",
         "10498.20002 12345.123405 12000.123450 1 16760000123456"},
        // The 870 convênio with an electronic wallet: the second form, "87" at 29-30.
        {"SR", "12345678901234", "8701234", "10491167600001234561234512348712345678901234",
         "10491.23456 12348.712345 56789.012343 1 16760000123456"},
    };
    // The wallet type is electronic in every row, so the empty convênio alone keeps the second row
    // in the first form.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        Sicob x;
        x.cedente()->Convenio = QLatin1String(c.convenio);
        x.cedente()->TipoCarteira = tctEletronica;
        TZUZuTitulo* t = x.titulo(QLatin1String(c.carteira), QLatin1String(c.nosso), Money::parse("1234.56"), D(2026, 12, 30));
        const QString codigo = x.boleto.Banco()->MontarCodigoBarras(t);
        EXPECT_EQ(codigo, QLatin1String(c.codigo));
        // The line holds the same digits in another order. In the first row the free field is cut
        // into 00000, 0012312340 and 1200012345, closed by the digits 1, 8 and 0; the bar code's
        // own check digit 9, the due date factor and the amount come last.
        EXPECT_EQ(x.boleto.Banco()->MontarLinhaDigitavel(codigo, t), QLatin1String(c.linha));
    }
    Sicob x;
    // The payee code goes into the free field as it stands, so one letter in it makes the whole
    // code invalid. The call must fail rather than return a code that cannot be printed.
    x.cedente()->CodigoCedente = QStringLiteral("0120001234X");
    TZUZuTitulo* t = x.titulo(QStringLiteral("CR"), QStringLiteral("1"), Money(1), D(2026, 12, 30));
    EXPECT_TRUE(Msg([&] { x.boleto.Banco()->MontarCodigoBarras(t); }).startsWith(QStringLiteral("Código de barras inválido")));
}

TEST(CaixaSicob, Cnab240ReadsBackByPosition)
{
    // Three titles take different paths through the segments: a has interest and protest, b has a
    // percentage fine and a guarantor, and d asks for a return and carries another instruction.
    // Values are chosen so that two fields mixed up would show, such as the fine and interest
    // dates of b.
    Sicob s;
    s.boleto.LayoutRemessa = c240;
    s.boleto.Homologacao = true;
    TZUZuCedente* c = s.cedente();
    c->setTipoInscricao(pFisica);
    c->setCNPJCPF(QStringLiteral("111.444.777-35"));
    TZUZuTitulo* a = s.titulo(QStringLiteral("CR"), QStringLiteral("123"), Money::parse("150"), D(2027, 1, 10));
    a->ValorMoraJuros = Money::parse("0.5");  // no date: the day after the due date
    a->setDataProtesto(D(2027, 1, 15));
    a->EspecieDoc = QStringLiteral("DM");
    TZUZuTitulo* b = s.titulo(QStringLiteral("SR"), QStringLiteral("12345"), Money::parse("20.05"), D(2027, 2, 1));
    b->PercentualMulta = 2.5;
    b->DataMulta = D(2027, 2, 5);
    b->DataMoraJuros = D(2027, 2, 9);  // not the fine's date
    b->Sacado.Pessoa = pOutras;
    b->Sacado.SacadoAvalista.NomeAvalista = QStringLiteral("Avalista SA");
    b->Sacado.SacadoAvalista.Pessoa = pJuridica;
    b->Sacado.SacadoAvalista.CNPJCPF = QStringLiteral("11.444.777/0001-61");
    b->EspecieDoc = QStringLiteral("dm");  // letter for letter: "99"
    b->SeuNumero = QStringLiteral("   ");
    // The two dates are 30 days apart, which segment P turns into a count of days to return, 030.
    TZUZuTitulo* d = s.titulo(QStringLiteral("CS"), QStringLiteral("42"), Money::parse("1"), D(2027, 3, 1));
    d->setDataBaixa(D(2027, 3, 31));
    d->OcorrenciaOriginal.Tipo = toRemessaDispensarJuros;

    const QStringList l = s.remessa(9);
    // Two headers, three segments for each of the three titles, and two trailers. Segment R is
    // written even for a title with no fine, so the total depends only on the number of titles.
    ASSERT_EQ(l.size(), 2 + 9 + 2);
    for (const QString& linha : l)
        EXPECT_EQ(linha.size(), 240);

    // F takes a position counted from 1 and a width, so the numbers can be held against the bank's
    // layout directly.
    const QString& h = l[0];
    EXPECT_EQ(F(h, 1, 18), QStringLiteral("10400000         1"));
    EXPECT_EQ(F(h, 19, 14), QStringLiteral("00011144477735"));  // zero-filled on the left
    // The first sixteen digits are the payee field without dots or hyphen. Then come the agency, a
    // zero, the account in twelve positions, its digit 5 and a last digit 8. That 8 agrees with
    // agency and account taken together: 123400012345 sums to 80, remainder 3.
    EXPECT_EQ(F(h, 33, 40), QStringLiteral("1234012000123454    01234000000001234558"));
    EXPECT_EQ(F(h, 103, 40).trimmed(), QStringLiteral("CAIXA ECONOMICA FEDERAL"));
    // After the 1 that marks a remittance come the fixture's fixed date and time, then the 9
    // passed to remessa() as the six-digit file number. A moving clock would break this
    // comparison.
    EXPECT_EQ(F(h, 143, 29), QStringLiteral("11612202610203000000903000000"));
    EXPECT_EQ(F(h, 192, 20).trimmed(), QStringLiteral("REMESSA-TESTE"));
    const QString& lote = l[1];
    EXPECT_EQ(F(lote, 1, 17), QStringLiteral("10400011R0100020 "));
    EXPECT_EQ(F(lote, 18, 56), QStringLiteral("1000011144477735" "1234012000123454    01234000000001234558"));
    EXPECT_EQ(F(lote, 184, 24), QStringLiteral("000000091612202600000000"));

    const QString letras = QStringLiteral("PQRPQRPQR");
    // Segments are numbered from 1 without starting again at each title, always in the order P, Q,
    // R. The line indexes used below (2, 5 and 8 for the P segments) rely on that order.
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(F(l[2 + i], 9, 5).toInt(), i + 1);
        EXPECT_EQ(F(l[2 + i], 14, 1), letras.mid(i, 1));
    }

    const QString& pa = l[2];
    EXPECT_EQ(F(pa, 16, 2), QStringLiteral("01"));
    // The agency and account are laid out as in the header, but the last digit expected here is 1
    // and not 8, so the header's text cannot be reused for this field.
    EXPECT_EQ(F(pa, 18, 20), QStringLiteral("01234000000001234551"));
    EXPECT_EQ(F(pa, 47, 11), QStringLiteral("00000001236"));
    EXPECT_EQ(F(pa, 58, 5), QStringLiteral("11222"));
    EXPECT_EQ(F(pa, 63, 11).trimmed(), QStringLiteral("DOC-1"));
    EXPECT_EQ(D8(pa, 78), D(2027, 1, 10));
    EXPECT_EQ(V(pa, 86, 15), Money::parse("150"));
    EXPECT_EQ(F(pa, 107, 3), QStringLiteral("02N"));
    // Interest code 1 followed by the due date plus one day. Title b has an interest date but no
    // amount, and its same nine positions are all zeros: the amount decides whether the date is
    // written.
    EXPECT_EQ(F(pa, 118, 9), QStringLiteral("111012027"));
    EXPECT_EQ(V(pa, 127, 15), Money::parse("0.5"));
    EXPECT_EQ(F(pa, 196, 25).trimmed(), QStringLiteral("SEU1"));
    // Protest code 1 with 05 days, from the 10th to the 15th. Without a protest date the code is 3
    // with 00 days, as in b. The digit after it turns from 2 to 1, followed by 030, when a return
    // date is set, as in d.
    EXPECT_EQ(F(pa, 221, 9), QStringLiteral("105200009"));
    const QString& qa = l[3];
    EXPECT_EQ(F(qa, 18, 16), QStringLiteral("1000011144477735"));
    EXPECT_EQ(F(qa, 154, 16), QStringLiteral("0000000000000000"));  // no guarantor
    const QString& ra = l[4];
    EXPECT_EQ(F(ra, 66, 24), QStringLiteral("000000000000000000000000"));

    const QString& pb = l[5];
    EXPECT_EQ(F(pb, 47, 11), QStringLiteral("82000123450"));  // zeros, not blanks
    EXPECT_EQ(F(pb, 107, 2), QStringLiteral("99"));
    EXPECT_EQ(F(pb, 118, 9), QStringLiteral("000000000"));
    EXPECT_EQ(F(pb, 196, 25).trimmed(), QStringLiteral("DOC-2"));  // a blank SeuNumero gives the document
    EXPECT_EQ(F(pb, 221, 9), QStringLiteral("300200009"));
    const QString& qb = l[6];
    EXPECT_EQ(F(qb, 18, 1), QStringLiteral("9"));
    EXPECT_EQ(F(qb, 154, 16), QStringLiteral("2011444777000161"));  // the guarantor's own kind
    EXPECT_EQ(F(qb, 170, 40).trimmed(), QStringLiteral("Avalista SA"));
    const QString& rb = l[7];
    // Code 2 for a percentage, the date, then the rate with two implied decimals: 2.5 is written
    // as 250. A title with no fine has zeros in all 24 positions.
    EXPECT_EQ(F(rb, 66, 24), QStringLiteral("205022027000000000000250"));  // the fine's own date

    const QString& pd = l[8];
    EXPECT_EQ(F(pd, 16, 2), QStringLiteral("31"));
    EXPECT_EQ(F(pd, 47, 11), QStringLiteral("90000000421"));
    EXPECT_EQ(F(pd, 221, 7), QStringLiteral("3001030"));

    // The batch trailer counts the nine segments plus its own header and trailer, 11. The file
    // trailer counts one batch and all 13 lines, so a new segment kind would alter both totals.
    EXPECT_EQ(F(l[11], 1, 29), QStringLiteral("10400015         000011000000"));
    EXPECT_EQ(F(l[12], 1, 29), QStringLiteral("10499999         000001000013"));
}

TEST(CaixaSicob, Cnab400ReadsBackByPosition)
{
    // LayoutRemessa is left as the fixture has it, which gives lines of 400. The convênio and
    // wallet type are the pair that lengthens an SR number; title a shows that a CR number keeps
    // its ten digits and check digit under the same settings.
    Sicob s;
    TZUZuCedente* c = s.cedente();
    c->Convenio = QStringLiteral("8701234");
    c->TipoCarteira = tctEletronica;
    TZUZuTitulo* a = s.titulo(QStringLiteral("CR"), QStringLiteral("123"), Money::parse("150"), D(2027, 1, 10));
    a->PercentualMulta = 2;
    a->ValorDesconto = Money::parse("1");
    a->DataDesconto = D(1999, 12, 31);
    a->Sacado.Pessoa = pOutras;
    a->Sacado.CEP = QStringLiteral("2901-0");
    a->Mensagem = QStringList{QStringLiteral("pague em dia")};
    TZUZuTitulo* b = s.titulo(QStringLiteral("CS"), QStringLiteral("42"), Money::parse("20"), D(2027, 2, 1));
    b->setDataProtesto(D(2027, 2, 11));
    b->Instrucao1 = QStringLiteral("9");
    b->PercentualMulta = 3.5;
    b->MultaValorFixo = true;
    b->ValorMoraJuros = Money::parse("0.1");
    b->DataMoraJuros = D(2027, 2, 2);
    b->EspecieDoc = QStringLiteral("DS");

    const QStringList l = s.remessa(12);
    ASSERT_EQ(l.size(), 4);
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400);
        EXPECT_EQ(F(l[i], 395, 6).toInt(), i + 1);
    }
    EXPECT_EQ(F(l[0], 1, 46), QStringLiteral("01REMESSA01COBRANCA       1234012000123454    "));
    EXPECT_EQ(F(l[0], 77, 24), QStringLiteral("104C ECON FEDERAL 161226"));
    EXPECT_EQ(F(l[0], 390, 5), QStringLiteral("00012"));

    const QString& da = l[1];
    // Record type 7, then the payee's kind and CNPJ, then the same sixteen-digit payee field as in
    // the header.
    EXPECT_EQ(F(da, 1, 37), QStringLiteral("70211222333000181" "1234012000123454" "  00"));
    EXPECT_EQ(F(da, 38, 25).trimmed(), QStringLiteral("SEU1"));
    EXPECT_EQ(F(da, 63, 14), QStringLiteral("00000001236   "));
    EXPECT_EQ(F(da, 77, 30).trimmed(), QStringLiteral("PAGUE EM DIA"));
    EXPECT_EQ(F(da, 107, 4), QStringLiteral("1201"));
    EXPECT_EQ(F(da, 148, 2), QStringLiteral("01"));
    EXPECT_EQ(F(da, 157, 4), QStringLiteral("0700"));
    // Writing the file changes the title: with no protest and no instruction given, 07 is stored
    // in Instrucao1. Title b, which brought its own 9, is written as 09 but keeps its text as it
    // was.
    EXPECT_EQ(a->Instrucao1, QStringLiteral("07"));
    // The discount date set on this title, in 1999, comes out as six sevens and not as its day,
    // month and year.
    EXPECT_EQ(F(da, 174, 6), QStringLiteral("777777"));
    // The payer of kind pOutras is written as 02 here, while CNAB 240 writes 9 for the same kind.
    EXPECT_EQ(F(da, 219, 2), QStringLiteral("02"));
    EXPECT_EQ(F(da, 327, 8), QStringLiteral("   29010"));
    // The fine goes out as an amount even when given as a rate: 2% of 150 is 3.00, written as 300.
    // In title b, 3.5% of 20 would be 0.70, so the 350 found there shows that MultaValorFixo was
    // obeyed.
    EXPECT_EQ(F(da, 352, 16), QStringLiteral("0000000000000300"));
    EXPECT_EQ(F(da, 390, 4), QStringLiteral("0000"));

    const QString& db = l[2];
    EXPECT_EQ(F(db, 63, 11), QStringLiteral("0000000000 "));  // "CS": zeros and no digit
    EXPECT_EQ(F(db, 107, 2), QStringLiteral("11"));
    EXPECT_EQ(F(db, 148, 2), QStringLiteral("12"));
    EXPECT_EQ(F(db, 157, 4), QStringLiteral("0900"));  // a protest: the title's own instruction
    EXPECT_EQ(b->Instrucao1, QStringLiteral("9"));
    EXPECT_EQ(F(db, 352, 16), QStringLiteral("0202270000000350"));  // fixed fine: the amount itself
    // Days from due date to protest, from the 1st to the 11th. Title a has no protest date and
    // gets zeros.
    EXPECT_EQ(F(db, 390, 4), QStringLiteral("0010"));

    EXPECT_EQ(F(l[3], 1, 1), QStringLiteral("9"));

    // The fifteen digits of the electronic 870 wallet do not fit the detail's ten: refused in
    // words, nothing written, instead of registering their first ten.
    Sicob y;
    y.cedente()->Convenio = QStringLiteral("8701234");
    y.cedente()->TipoCarteira = tctEletronica;
    y.titulo(QStringLiteral("SR"), QStringLiteral("12345678901234"), Money::parse("1"), D(2027, 3, 1));
    EXPECT_EQ(Msg([&] { y.remessa(); }),
              QStringLiteral("O nosso número \"812345678901234\" tem mais de 10 dígitos e não cabe no arquivo do Caixa Economica Federal."));
    EXPECT_FALSE(y.arquivoGravado());

    // "CR" issued by the bank: zeros too.
    Sicob x;
    x.cedente()->ResponEmissao = tbBancoEmite;
    x.titulo(QStringLiteral("CR"), QStringLiteral("123"), Money(1), D(2027, 1, 10));
    EXPECT_EQ(F(x.remessa()[1], 63, 11), QStringLiteral("0000000000 "));
}

TEST(CaixaSicob, ReadsCnab240Return)
{
    Sicob s;
    // The sample covers what the reader must cope with: a U segment with no T before it, a T
    // followed by its U, and two T segments with no U. Amounts have two implied decimals, so
    // 000000000015000 is 150.
    const QStringList linhas = {
        Linha(240, {{1, "10400000"}, {53, "01234"}, {63, "12345678"}, {72, "9"}, {73, "BUFFET DO ARQUIVO"}, {143, "2"},
                    {144, "15122026"}, {158, "000321"}}),
        Linha(240, {{1, "10400011R"}, {18, "2"}, {19, "011222333000181"}, {200, "17122026"}}),
        Linha(240, {{1, "1040001300001U"}, {78, "000000000000999"}}),
        Linha(240, {{1, "1040001300002T"}, {16, "06"}, {47, "0000000123"}, {59, "SEU1"}, {74, "10012027"},
                    {82, "000000000015000"}, {106, "DOC-1"}, {199, "000000000000250"}, {214, "03"}}),
        Linha(240, {{1, "1040001300003U"}, {18, "000000000000100"}, {33, "000000000000200"}, {48, "000000000000300"},
                    {63, "000000000000400"}, {78, "000000000014900"}, {108, "000000000000050"},
                    {123, "000000000000060"}, {138, "1201202713012027"}}),
        Linha(240, {{1, "1040001300004T"}, {16, "03"}, {47, "8200012345"}, {214, "45"}}),
        Linha(240, {{1, "1040001300005T"}, {16, "02"}, {214, "00"}}),
        Linha(240, {{1, "10400015"}}),
        Linha(240, {{1, "10499999"}}),
    };
    s.retorno(linhas);
    EXPECT_EQ(s.boleto.NumeroArquivo, 321);
    EXPECT_EQ(s.boleto.DataArquivo, D(2026, 12, 15));
    EXPECT_EQ(s.boleto.DataCreditoLanc, D(2026, 12, 17));
    EXPECT_EQ(s.cedente()->Nome, QStringLiteral("Buffet Alegria Ltda"));
    // One title per T segment. The U that comes first belongs to none, so its amount of 999 must
    // not reach title a, whose received amount stays 149.
    ASSERT_EQ(s.boleto.ListadeBoletos().Count(), 3);
    TZUZuTitulo* a = s.boleto.ListadeBoletos()[0];
    EXPECT_EQ(a->OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(a->NossoNumero(), QStringLiteral("0000000123"));
    EXPECT_EQ(a->SeuNumero.trimmed(), QStringLiteral("SEU1"));
    EXPECT_EQ(a->NumeroDocumento.trimmed(), QStringLiteral("DOC-1"));
    EXPECT_EQ(a->Vencimento(), D(2027, 1, 10));
    EXPECT_EQ(a->ValorDocumento, Money::parse("150"));
    EXPECT_EQ(a->ValorDespesaCobranca, Money::parse("2.5"));
    EXPECT_EQ(a->MotivoRejeicaoComando, QStringList{QStringLiteral("03")});
    EXPECT_EQ(a->DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("03-Liquidação no próprio Banco.")});
    EXPECT_EQ(a->ValorMoraJuros, Money::parse("1"));
    EXPECT_EQ(a->ValorDesconto, Money::parse("2"));
    EXPECT_EQ(a->ValorAbatimento, Money::parse("3"));
    EXPECT_EQ(a->ValorIOF, Money::parse("4"));
    EXPECT_EQ(a->ValorRecebido, Money::parse("149"));
    EXPECT_EQ(a->ValorOutrasDespesas, Money::parse("0.5"));
    EXPECT_EQ(a->ValorOutrosCreditos, Money::parse("0.6"));
    EXPECT_EQ(a->DataOcorrencia, D(2027, 1, 12));
    EXPECT_EQ(a->DataCredito, D(2027, 1, 13));
    EXPECT_EQ(a->OcorrenciaOriginal.Descricao(), QStringLiteral("06-Liquidação"));
    TZUZuTitulo* b = s.boleto.ListadeBoletos()[1];
    EXPECT_EQ(b->OcorrenciaOriginal.Tipo, toRetornoRegistroRecusado);
    EXPECT_EQ(b->NossoNumero(), QStringLiteral("8200012345"));
    EXPECT_EQ(b->DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("45-Nome do sacado não informado.")});
    // Reason 00 means there is none, so it adds no entry to the list.
    EXPECT_TRUE(s.boleto.ListadeBoletos()[2]->MotivoRejeicaoComando.isEmpty());

    // Only the two headers: no title.
    s.retorno({linhas[0], linhas[1]});
    EXPECT_EQ(s.boleto.ListadeBoletos().Count(), 0);
    // Not a return file: position 143.
    QStringList remessa = linhas;
    remessa[0][142] = QLatin1Char('1');
    EXPECT_EQ(Msg([&] { s.boleto.Banco()->LerRetorno240(remessa); }),
              QStringLiteral("retorno.retnão é um arquivo de retorno do Caixa Economica Federal"));
    // Another payee's account.
    QStringList outra = linhas;
    // Index 62 is position 63, where the account starts. The payee is only compared with the file
    // here, since LeCedenteRetorno has not been turned on yet.
    outra[0].replace(62, 8, QStringLiteral("87654321"));
    EXPECT_TRUE(Msg([&] { s.retorno(outra); }).startsWith(QStringLiteral("Agencia: 01234 \\ Conta: 87654321")));

    // Turned on last because it makes the reading overwrite the payee, and the checks above expect
    // the fixture's own name.
    s.boleto.LeCedenteRetorno = true;
    s.retorno(linhas);
    EXPECT_EQ(s.cedente()->Nome, QStringLiteral("BUFFET DO ARQUIVO"));
    EXPECT_EQ(s.cedente()->ContaDigito, QStringLiteral("9"));
}

TEST(CaixaSicob, ReadsCnab400ReturnAndRestoresTheNossoNumeroSize)
{
    Sicob s;
    // Record types 1 and 7 both give a title, while type 5 gives none. The first detail has a
    // different date at 176 than at 294, so taking the credit date from the wrong place would
    // show. The second carries eleven digits and a blank credit date.
    const QStringList linhas = {
        Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "1234"}, {31, "0"}, {32, "12345678"}, {40, "9"}, {47, "OUTRO NOME"},
                    {77, "104"}, {95, "151226"}, {101, "0000077"}, {150, "7654321"}}),
        Linha(400, {{1, "1"}, {39, "SEU-1"}, {63, "0000000123"}, {87, "08"}, {107, "CR"}, {109, "03"},
                    {111, "201226"}, {117, "DOC-1"}, {147, "100127"}, {153, "0000000015000"}, {176, "211226"},
                    {182, "0000250"}, {189, "0000000000150"}, {254, "0000000014900"}, {294, "221226"}}),
        Linha(400, {{1, "5"}}),
        Linha(400, {{1, "7"}, {63, "90000000421"}, {107, "CS"}, {109, "21"}}),
        Linha(400, {{1, "9"}}),
    };
    s.retorno(linhas);
    EXPECT_EQ(s.boleto.NumeroArquivo, 77);
    EXPECT_EQ(s.boleto.DataArquivo, D(2026, 12, 15));
    // Not asked to read the payee: it stays as it was.
    EXPECT_EQ(s.cedente()->Nome, QStringLiteral("Buffet Alegria Ltda"));
    EXPECT_EQ(s.cedente()->CodigoCedente, QStringLiteral("01200012345"));
    ASSERT_EQ(s.boleto.ListadeBoletos().Count(), 2);
    TZUZuTitulo* a = s.boleto.ListadeBoletos()[0];
    EXPECT_EQ(a->Carteira(), QStringLiteral("CR"));
    EXPECT_EQ(a->NossoNumero(), QStringLiteral("0000000123"));
    EXPECT_EQ(a->OcorrenciaOriginal.Tipo, toRetornoAbatimentoConcedido);
    EXPECT_EQ(a->MotivoRejeicaoComando, QStringList{QStringLiteral("08")});
    // The description list keeps one entry per reason code even when no text is known, so both
    // lists can be walked with the same index.
    EXPECT_EQ(a->DescricaoMotivoRejeicaoComando, QStringList{QString()});  // no reason table for this kind
    EXPECT_EQ(a->DataOcorrencia, D(2026, 12, 20));
    EXPECT_EQ(a->Vencimento(), D(2027, 1, 10));
    EXPECT_EQ(a->ValorDocumento, Money::parse("150"));
    EXPECT_EQ(a->ValorDespesaCobranca, Money::parse("2.5"));
    EXPECT_EQ(a->ValorOutrasDespesas, Money::parse("1.5"));
    EXPECT_EQ(a->ValorRecebido, Money::parse("149"));
    EXPECT_EQ(a->DataCredito, D(2026, 12, 22));
    TZUZuTitulo* b = s.boleto.ListadeBoletos()[1];
    EXPECT_EQ(b->OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(b->NossoNumero(), QStringLiteral("9000000042"));  // with its wallet prefix, as segment T gives it
    EXPECT_FALSE(b->DataCredito.isValid());
    // The reading works with a size of its own for the number. A value left over from it would
    // change how later titles are filled or refused, so it must be back at 0 afterwards, also when
    // the reading fails.
    EXPECT_EQ(s.boleto.Banco()->TamanhoMaximoNossoNum(), 0);

    // The number followed by its check digit, as the remittance writes them: the title
    // holds the ten digits registered (this used to stop the reading as eleven digits).
    QStringList comDigito = linhas;
    comDigito[1].replace(62, 11, QStringLiteral("00000001236"));
    s.retorno(comDigito);
    EXPECT_EQ(s.boleto.ListadeBoletos()[0]->NossoNumero(), QStringLiteral("0000000123"));
    EXPECT_EQ(s.boleto.Banco()->TamanhoMaximoNossoNum(), 0);
    // A reason that is not a number stops the reading; the size comes back.
    QStringList motivo = linhas;
    motivo[1].replace(86, 2, QStringLiteral("9Z"));
    EXPECT_ANY_THROW(s.retorno(motivo));
    EXPECT_EQ(s.boleto.Banco()->TamanhoMaximoNossoNum(), 0);
    // The title is already in the list when its reason code is converted, so a failed reading
    // leaves that incomplete title behind. Callers that catch the error should not take the list
    // as a finished result.
    EXPECT_EQ(s.boleto.ListadeBoletos().Count(), 1);

    s.boleto.LeCedenteRetorno = true;
    s.retorno(linhas);
    EXPECT_EQ(s.cedente()->Nome, QStringLiteral("OUTRO NOME"));
    EXPECT_EQ(s.cedente()->CodigoCedente, QStringLiteral("7654321"));
    EXPECT_EQ(s.cedente()->ContaDigito, QStringLiteral("9"));
}

TEST(CaixaSicob, OccurrenceTables)
{
    Sicob s;
    TZUZuBanco* b = s.boleto.Banco();
    // LayoutRemessa also selects the occurrence table, so it has to be set before each group of
    // lookups. The same kind has different codes in the two: toRetornoLiquidado is 06 in CNAB 240
    // and 21 in CNAB 400.
    s.boleto.LayoutRemessa = c240;
    EXPECT_EQ(b->CodOcorrenciaToTipo(43), toRetornoEstornoProtesto);
    EXPECT_EQ(b->TipoOCorrenciaToCod(toRetornoLiquidadoAposBaixaOuNaoRegistro), QStringLiteral("17"));
    EXPECT_EQ(b->TipoOcorrenciaToDescricao(toRetornoConfirmacaoEmailSMS), QStringLiteral("36-Confirmação de envio de e-mail/SMS"));
    EXPECT_EQ(b->CodOcorrenciaToTipo(1), toTipoOcorrenciaNenhum);
    EXPECT_EQ(b->TipoOCorrenciaToCod(toRetornoTituloEmSer), QString());
    s.boleto.LayoutRemessa = c400;
    EXPECT_EQ(b->CodOcorrenciaToTipo(2), toRetornoBaixado);
    EXPECT_EQ(b->TipoOcorrenciaToDescricao(toRetornoBaixadoFrancoPagamento), QStringLiteral("24-Baixa por Franco Pagamento"));
    // Every code with a known kind must lead back to itself, so two codes of one layout cannot
    // share a kind. A kind with no code gives an empty text, which toInt reads as 0, and fails as
    // well. The order matters: c240 comes last and stays in force for the reason texts below.
    for (TZUZuLayoutRemessa layout : {c400, c240}) {
        s.boleto.LayoutRemessa = layout;
        for (int codigo = 1; codigo < 100; ++codigo) {
            const TZUZuTipoOcorrencia t = b->CodOcorrenciaToTipo(codigo);
            if (t != toTipoOcorrenciaNenhum)
                EXPECT_EQ(b->TipoOCorrenciaToCod(t).toInt(), codigo);
        }
    }
    // The text depends on the kind as well as the number: reason 11 is a fee text for
    // toRetornoDebitoTarifas and empty for toRetornoBaixado. An empty expectation means the pair
    // has no text.
    struct Caso {
        TZUZuTipoOcorrencia tipo;
        int motivo;
        const char* texto;
    } casos[] = {
        {toRetornoRegistroRecusado, 1, "01-Código do banco inválido"},
        {toRetornoInstrucaoRejeitada, 77, "77-Código da remessa inválido"},
        {toRetornoRegistroConfirmado, 81, "81-Literal ‘REMESSA-TESTE’ válida somente para fase de testes."},
        {toRetornoAlteracaoOutrosDadosRejeitada, 98, "98-Quantidade de registros no arquivo divergente."},
        {toRetornoRegistroRecusado, 17, ""},
        {toRetornoLiquidadoAposBaixaOuNaoRegistro, 10, "10-Comandada Cliente Arquivo."},
        {toRetornoBaixado, 11, ""},
        {toRetornoDebitoTarifas, 11, "11-Custas de Edital"},
        {toRetornoTituloEmSer, 1, ""},
    };
    // fromUtf8 is needed here because the texts hold accents and curly quotes, which QLatin1String
    // would read byte by byte.
    for (const Caso& c : casos)
        EXPECT_EQ(b->CodMotivoRejeicaoToDescricao(c.tipo, c.motivo), QString::fromUtf8(c.texto)) << c.texto;
    // This text spans three lines, so its two line breaks must survive any edit of the table.
    EXPECT_TRUE(b->CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, 60).count(QStringLiteral("\r\n")) == 2);
    EXPECT_EQ(b->CodOcorrenciaToTipoRemessa(32), toRemessaCancelarDesconto);
    EXPECT_EQ(b->CodOcorrenciaToTipoRemessa(3), toRemessaRegistrar);
}

// A "CR" title remitted and returned in CNAB 400: the return line carrying the detail's
// number and check digit gives the title the number it was registered with.
TEST(CaixaSicob, Cnab400ReturnFindsTheTitleItRegistered)
{
    Sicob s;
    TZUZuTitulo* t = s.titulo(QStringLiteral("CR"), QStringLiteral("4567"), Money(10), D(2027, 1, 10));
    // Copied before the return is read, because that reading empties and refills the list t
    // belongs to. The value is 0000004567, already filled to ten digits.
    const QString registrado = t->NossoNumero();
    const QString d = s.remessa()[1];
    // The header repeats the fixture's agency and account. The number is cut straight from the
    // written detail, eleven positions with the check digit, so a change made to only one side,
    // writer or reader, breaks the comparison.
    s.retorno({Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "1234"}, {31, "0"}, {32, "12345678"}, {40, "9"}, {77, "104"}}),
               Linha(400, {{1, "1"}, {63, F(d, 63, 11)}, {107, "CR"}, {109, "21"}}), Linha(400, {{1, "9"}})});
    ASSERT_EQ(s.boleto.ListadeBoletos().Count(), 1);
    EXPECT_EQ(s.boleto.ListadeBoletos()[0]->NossoNumero(), registrado);
}
