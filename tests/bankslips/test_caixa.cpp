// Caixa: modality and composite nosso número, the three check digits, bar code and
// digitable line, the wallet check, CNAB 240 (P, Q, R, S) and CNAB 400 (detail and
// message record) read back field by field, and both return readers with their tables.
// Expected check digits and bar codes were worked out apart from this code, from the
// bank's rules.
#include <gtest/gtest.h>

#include "LayoutTeste.h"
#include "LeituraTeste.h"
#include "bankslips/banks/ZUZuCaixaEconomica.h"
#include "bankslips/banks/ZUZuLayoutComum.h"

using namespace layoutteste;

namespace {

// Compared with the whole refusal text, so the CR LF and the quotation marks are part of what the
// tests pin down; a message that only begins the same way does not pass.
const QString kCarteiraInvalida = QStringLiteral("Carteira Inválida.\r\nUtilize \"RG\" ou \"SR\"");

// Fixture shared by the Caixa tests: a component set to this bank, with a payee whose values the
// expected fields are built from. Agency 1234 and code 123456 come back, for instance, as
// "1234/123456-0". The loops build a new one for each case, so titles and settings of one case do
// not reach the next.
struct Caixa : Componente {
    Caixa() : Componente(cobCaixaEconomica)
    {
        TZUZuCedente* c = cedente();
        c->setAgencia(QStringLiteral("1234"));
        c->setConta(QStringLiteral("123456"));
        c->ContaDigito = QStringLiteral("7");
        c->CodigoCedente = QStringLiteral("123456");
    }
    // Gives the concrete class, needed for NossoNumeroComposto, CalcularDVCedente and
    // CodigoLiquidacao_Descricao, which the tests call on it and not through Banco(). The cast is
    // unchecked: it holds only while the component stays on cobCaixaEconomica, as the constructor
    // sets it.
    TZUZuCaixaEconomica* layout() { return static_cast<TZUZuCaixaEconomica*>(boleto.Banco()->BancoClass()); }
};

}  // namespace

// The composite number has 17 digits: 1 for RG or 2 for SR, then 1 when the bank issues the slip
// or 4 when the payee does, then the nosso número filled with zeros to 15. So RG, tceCedente and
// "123" give 14 followed by 000000000000123.
TEST(Caixa, ModalityCompositeAndCheckDigits)
{
    // The expected digits follow a modulo 11 sum with weights 2 to 9 from the right, starting over
    // after 9. For 11000000000000123 that is 3*2 + 2*3 + 1*4 + 1*9 + 1*2 = 27; 27 mod 11 is 5 and
    // 11 - 5 gives 6. With 14 in front the sum is 54, the remainder 10 and the digit 1.
    struct Caso {
        const char* carteira;
        TZUZuCarteiraEnvio envio;
        const char* nosso;
        const char* composto;
        const char* digito;
    } casos[] = {
        {"RG", tceBanco, "123", "11000000000000123", "6"},
        {"RG", tceCedente, "123", "14000000000000123", "1"},
        {"SR", tceBanco, "987654321012345", "21987654321012345", "3"},
        {"SR", tceCedente, "1", "24000000000000001", nullptr},
        // Remainder 10 gives "0"; remainder 0 too.
        {"RG", tceCedente, "9", "14000000000000009", "0"},
        {"RG", tceBanco, "14", "11000000000000014", "0"},
        {"SR", tceBanco, "5", "21000000000000005", "0"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.composto);
        Caixa cx;
        TZUZuTitulo* t = cx.titulo(QLatin1String(c.carteira), QLatin1String(c.nosso), Money(10), D(2026, 12, 30));
        t->CarteiraEnvio = c.envio;
        EXPECT_EQ(cx.layout()->NossoNumeroComposto(t), QLatin1String(c.composto));
        // A null digit marks a row that checks the composite alone; building a QLatin1String from
        // it for the comparison would say nothing about the digit.
        if (c.digito) {
            EXPECT_EQ(cx.boleto.Banco()->CalcularDigitoVerificador(t), QLatin1String(c.digito));
            EXPECT_EQ(cx.boleto.Banco()->MontarCampoNossoNumero(t),
                      QLatin1String(c.composto) + QLatin1Char('-') + QLatin1String(c.digito));
        }
    }

    // The payee-code digit: over the last six characters; remainder 0 and 10 both give "0".
    struct Cedente {
        // Same sum over the payee code: 654321 gives 1*2 + 2*3 + 3*4 + 4*5 + 5*6 + 6*7 = 112,
        // remainder 2, digit 9. The row 99123456 shows that the two leading characters are left
        // out: 123456 alone sums to 77 and gives 0, while all eight digits would sum to 230 and
        // give 1.
        const char* codigo;
        const char* digito;
    } cedentes[] = {{"123456", "0"}, {"654321", "9"}, {"000001", "9"}, {"000006", "0"}, {"99123456", "0"}};
    for (const Cedente& c : cedentes) {
        SCOPED_TRACE(c.codigo);
        Caixa cx;
        cx.cedente()->CodigoCedente = QLatin1String(c.codigo);
        // The title is null on purpose: the digit has to come from the payee's code alone, so the
        // method must not read the title. MontarCampoCodigoCedente is held to the same rule below.
        EXPECT_EQ(cx.layout()->CalcularDVCedente(nullptr), QLatin1String(c.digito));
    }
    Caixa cx;
    EXPECT_EQ(cx.boleto.Banco()->MontarCampoCodigoCedente(nullptr), QStringLiteral("1234/123456-0"));
    EXPECT_EQ(cx.boleto.Banco()->LocalPagamento(), QStringLiteral("Preferencialmente nas Casas Lotéricas até o valor limite"));
}

// Checks the 44 digits and then the line derived from them, so a wrong bar code shows up in the
// first expectation before the second is read. MontarLinhaDigitavel gets the computed code, not
// the expected one.
TEST(Caixa, BarCodeAndDigitableLine)
{
    // In the first row 104 and 9 are followed by the general digit 4, the due-date factor 1676,
    // the amount 0000123456 and 25 free digits. Those are 123456 and its digit 0, then the nosso
    // número split as 000, 000 and 000000123 with the modality digits 1 and 4 set between the
    // parts, and a last check digit 0. The SR row shows the split better: 987 2 654 1 321012345.
    struct Caso {
        const char* cedente;
        const char* carteira;
        TZUZuCarteiraEnvio envio;
        const char* nosso;
        // The dates lie on both sides of the point where the four-digit factor starts again: 1
        // March 2024 gives 9642, 22 February 2025 gives 1000 and 30 December 2026, 676 days later,
        // gives 1676.
        QDate venc;
        const char* valor;
        const char* codigo;
        // The digitable line cuts the free field into 5, 10 and 10 digits and adds a check digit
        // to each of those three groups. The fourth group is the general digit of the bar code,
        // and the last one holds factor and amount, as in 1676 0000123456.
        const char* linha;
    } casos[] = {
        {"123456", "RG", tceCedente, "123", D(2026, 12, 30), "1234.56", "10494167600001234561234560000100040000001230",
         "10491.23456 60000.100044 00000.012302 4 16760000123456"},
        {"123456", "SR", tceBanco, "987654321012345", D(2025, 2, 22), "1", "10497100000000001001234560987265413210123450",
         "10491.23456 60987.265414 32101.234501 7 10000000000100"},
        {"000006", "RG", tceBanco, "9", D(2024, 3, 1), "50", "10496964200000050000000060000100010000000093",
         "10490.00001 60000.100010 00000.000935 6 96420000005000"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        Caixa cx;
        cx.cedente()->CodigoCedente = QLatin1String(c.cedente);
        TZUZuTitulo* t = cx.titulo(QLatin1String(c.carteira), QLatin1String(c.nosso), Money::parse(QLatin1String(c.valor)), c.venc);
        t->CarteiraEnvio = c.envio;
        const QString codigo = cx.boleto.Banco()->MontarCodigoBarras(t);
        EXPECT_EQ(codigo, QLatin1String(c.codigo));
        EXPECT_EQ(cx.boleto.Banco()->MontarLinhaDigitavel(codigo, t), QLatin1String(c.linha));
    }

    // A payee code with a letter would not make 44 digits.
    Caixa cx;
    cx.cedente()->CodigoCedente = QStringLiteral("12A456");
    TZUZuTitulo* t = cx.titulo(QStringLiteral("RG"), QStringLiteral("1"), Money(1), D(2026, 12, 30));
    // Only the start of the message is compared, so what follows it may change without breaking
    // the test.
    EXPECT_TRUE(Msg([&] { cx.boleto.Banco()->MontarCodigoBarras(t); }).startsWith(QStringLiteral("Código de barras inválido")));
}

// A wallet other than "RG" or "SR" must raise the same message from the check digit, the printed
// number, the bar code and the remittance in both layouts.
TEST(Caixa, AnotherWalletStopsEveryPathAndWritesNoFile)
{
    // "rg" is here because the comparison respects case, and "14" because it is a modality code
    // and not a wallet, although the return readers do store such codes as the title's wallet.
    for (const char* carteira : {"", "CR", "rg", "14"}) {
        SCOPED_TRACE(carteira);
        Caixa cx;
        // A good title goes in first, so the remittance meets the bad one only as its second
        // title. The missing file then shows that nothing is left behind even though an earlier
        // title was fine.
        cx.titulo(QStringLiteral("RG"), QStringLiteral("1"), Money(10), D(2026, 12, 30));
        TZUZuTitulo* t = cx.titulo(QLatin1String(carteira), QStringLiteral("2"), Money(10), D(2026, 12, 30));
        TZUZuBanco* b = cx.boleto.Banco();
        EXPECT_EQ(Msg([&] { b->CalcularDigitoVerificador(t); }), kCarteiraInvalida);
        EXPECT_EQ(Msg([&] { b->MontarCampoNossoNumero(t); }), kCarteiraInvalida);
        EXPECT_EQ(Msg([&] { b->MontarCodigoBarras(t); }), kCarteiraInvalida);
        for (TZUZuLayoutRemessa layout : {c400, c240}) {
            cx.boleto.LayoutRemessa = layout;
            EXPECT_EQ(Msg([&] { cx.remessa(); }), kCarteiraInvalida);
            EXPECT_FALSE(cx.arquivoGravado());
        }
    }
}

// Builds three titles that between them take the different branches of the layout, writes them
// once and reads the lines back. F takes a column counted from 1 and a length; V and D8 read an
// amount and an eight-digit date in the same way. Title A has no message, B a short one and C the
// longest that fits.
TEST(Caixa, Cnab240ReadsBackByPosition)
{
    Caixa cx;
    cx.boleto.LayoutRemessa = c240;
    // The agency digit sits between agency and payee code, so the header field reads 01234, 3,
    // 123456.
    cx.cedente()->AgenciaDigito = QStringLiteral("3");
    TZUZuTitulo* a = cx.titulo(QStringLiteral("RG"), QStringLiteral("123"), Money::parse("150"), D(2027, 1, 10));
    a->CarteiraEnvio = tceBanco;
    a->EspecieDoc = QStringLiteral("dm");
    a->ValorMoraJuros = Money::parse("0.5");  // no date: eight zeros
    a->PercentualMulta = 2;
    a->ValorDesconto = Money::parse("5.25");
    a->DataDesconto = D(2027, 1, 5);
    // Five days after the due date of 10 January. Segment P carries the distance in days and not
    // the date, so this is read back below as code 1 and 05.
    a->setDataProtesto(D(2027, 1, 15));
    a->Sacado.Email = QStringLiteral("maria@festas.com");
    a->Sacado.SacadoAvalista.NomeAvalista = QStringLiteral("Avalista SA");
    a->Sacado.SacadoAvalista.Pessoa = pJuridica;
    a->Sacado.SacadoAvalista.CNPJCPF = QStringLiteral("11.444.777/0001-61");
    // CarteiraEnvio is not set on this title or on title C, and both are expected with second
    // modality digit 4, the one that tceCedente gives.
    TZUZuTitulo* b = cx.titulo(QStringLiteral("SR"), QStringLiteral("77"), Money::parse("20.05"), D(2027, 2, 1));
    b->Mensagem = QStringList{QStringLiteral("A"), QStringLiteral("B")};
    b->PercentualMulta = 5;
    // Turns PercentualMulta from a rate into an amount: 5 is now R$ 5,00. In segment R the fine
    // code becomes 1 and the value 500 hundredths; title A, without the flag, gets code 2 with 2 %
    // written as 200.
    b->MultaValorFixo = true;
    b->DataMulta = D(2027, 2, 3);
    // From 1 February to 3 March 2027 there are 30 days, which is what segment P shows as 030
    // after the write-off code 1.
    b->setDataBaixa(D(2027, 3, 3));
    b->OcorrenciaOriginal.Tipo = toRemessaBaixar;
    b->ValorMoraJuros = Money::parse("0.1");
    b->DataMoraJuros = D(2027, 2, 2);
    TZUZuTitulo* c = cx.titulo(QStringLiteral("RG"), QString(), Money::parse("1"), D(2027, 3, 1));
    // Seven lines are the most a title can carry in this layout, so this title fills the message
    // fields of segments R and S completely.
    for (int i = 1; i <= 7; ++i)
        c->Mensagem << QStringLiteral("linha %1").arg(i);
    c->EspecieDoc = QStringLiteral("xx");

    const QStringList l = cx.remessa(55);
    // Header, batch header, 3 + 4 + 4 segments, batch trailer and file trailer.
    ASSERT_EQ(l.size(), 2 + 11 + 2);
    for (const QString& linha : l)
        EXPECT_EQ(linha.size(), 240);

    const QString& h = l[0];
    EXPECT_EQ(F(h, 1, 8), QStringLiteral("10400000"));
    EXPECT_EQ(F(h, 18, 15), QStringLiteral("211222333000181"));
    EXPECT_EQ(F(h, 53, 12), QStringLiteral("012343123456"));
    EXPECT_EQ(F(h, 73, 30).trimmed(), QStringLiteral("Buffet Alegria Ltda"));
    // Reads as code 1, the date 16/12/2026, the time 10:20:30, the file number 000055 passed to
    // remessa and the layout version 050. Date and time can be compared exactly because the
    // fixture fixes the clock.
    EXPECT_EQ(F(h, 143, 24), QStringLiteral("116122026102030000055050"));
    EXPECT_EQ(F(h, 192, 20).trimmed(), QStringLiteral("REMESSA-PRODUCAO"));
    const QString& lote = l[1];
    EXPECT_EQ(F(lote, 1, 17), QStringLiteral("10400011R0100030 "));
    // The payee's CNPJ has 15 columns here, with a zero in front, but 14 in the file header above;
    // the person kind 2 comes before it in both.
    EXPECT_EQ(F(lote, 18, 22), QStringLiteral("2011222333000181123456"));
    EXPECT_EQ(F(lote, 54, 12), QStringLiteral("012343123456"));
    EXPECT_EQ(F(lote, 184, 16), QStringLiteral("0000005516122026"));

    // Segment letters and sequence numbers in the batch.
    const QString letras = QStringLiteral("PQRPQRSPQRS");
    for (int i = 0; i < 11; ++i) {
        // The number runs from 1 to 11 through the whole batch and does not start again at a new
        // title.
        EXPECT_EQ(F(l[2 + i], 9, 5).toInt(), i + 1);
        EXPECT_EQ(F(l[2 + i], 14, 1), letras.mid(i, 1));
    }

    // Title A: P, Q, R.
    const QString& pa = l[2];
    EXPECT_EQ(F(pa, 16, 2), QStringLiteral("01"));
    EXPECT_EQ(F(pa, 18, 12), QStringLiteral("012343123456"));
    EXPECT_EQ(F(pa, 41, 17), QStringLiteral("11000000000000123"));
    EXPECT_EQ(F(pa, 61, 2), QStringLiteral("20"));
    EXPECT_EQ(F(pa, 63, 11).trimmed(), QStringLiteral("DOC-1"));
    EXPECT_EQ(D8(pa, 78), D(2027, 1, 10));
    EXPECT_EQ(V(pa, 86, 15), Money::parse("150"));
    EXPECT_EQ(F(pa, 107, 2), QStringLiteral("02"));  // "dm" compared without case
    EXPECT_EQ(D8(pa, 110), D(2026, 12, 1));
    // Interest code 1 followed by eight zeros, since title A has an interest amount but no date
    // for it. Title B, which has one, shows 02022027 in the same place, and title C without
    // interest has code 3.
    EXPECT_EQ(F(pa, 118, 9), QStringLiteral("100000000"));
    EXPECT_EQ(V(pa, 127, 15), Money::parse("0.5"));
    EXPECT_EQ(F(pa, 142, 1), QStringLiteral("1"));
    EXPECT_EQ(D8(pa, 143), D(2027, 1, 5));
    EXPECT_EQ(V(pa, 151, 15), Money::parse("5.25"));
    EXPECT_EQ(F(pa, 196, 25).trimmed(), QStringLiteral("SEU1"));
    // Starts with protest code 1 and 05 days, then write-off code 2 with 000 days, as title A has
    // a protest date but no write-off date. Title B is the reverse: 3 and 00, then 1 and 030.
    EXPECT_EQ(F(pa, 221, 20), QStringLiteral("1052000090000000000 "));
    const QString& qa = l[3];
    EXPECT_EQ(F(qa, 18, 16), QStringLiteral("1000011144477735"));
    EXPECT_EQ(F(qa, 34, 40).trimmed(), QStringLiteral("Maria das Festas"));
    EXPECT_EQ(F(qa, 74, 40).trimmed(), QStringLiteral("Rua das Flores 100"));
    EXPECT_EQ(F(qa, 129, 8), QStringLiteral("29010120"));
    // The guarantor of title A, with person kind and the digits of the CNPJ stripped of their
    // punctuation and filled to 15, as the payer's CPF is above.
    EXPECT_EQ(F(qa, 154, 16), QStringLiteral("2011444777000161"));
    EXPECT_EQ(F(qa, 170, 40).trimmed(), QStringLiteral("Avalista SA"));
    const QString& ra = l[4];
    EXPECT_EQ(F(ra, 66, 24), QStringLiteral("211012027000000000000200"));  // percentage, day after the due date
    EXPECT_EQ(F(ra, 180, 50).trimmed(), QStringLiteral("maria@festas.com"));

    // Title B: write-off code, fixed fine, interest with its date, message "A / B".
    const QString& pb = l[5];
    // The movement code comes from toRemessaBaixar and has to be the same in the title's segments
    // P and S; title A, with no occurrence set, goes as 01.
    EXPECT_EQ(F(pb, 16, 2), QStringLiteral("02"));
    EXPECT_EQ(F(pb, 41, 17), QStringLiteral("24000000000000077"));
    EXPECT_EQ(F(pb, 118, 9), QStringLiteral("102022027"));
    EXPECT_EQ(F(pb, 221, 7), QStringLiteral("3001030"));
    EXPECT_EQ(F(l[7], 66, 24), QStringLiteral("103022027000000000000500"));
    const QString& sb = l[8];
    // Movement 02, then message kind 2, where the lines are joined with " / " into one 140-column
    // text. Title C, whose lines do not all fit that way, uses kind 3 with five separate fields of
    // 40 columns.
    EXPECT_EQ(F(sb, 16, 5), QStringLiteral("02200"));
    EXPECT_EQ(F(sb, 21, 140).trimmed(), QStringLiteral("A / B"));
    EXPECT_EQ(F(sb, 161, 2), QStringLiteral("00"));

    // Title B's two lines are in segment S alone: its segment R has no message.
    EXPECT_EQ(F(l[7], 100, 80).trimmed(), QString());
    EXPECT_EQ(F(ra, 100, 80).trimmed(), QString());

    // Title C: no nosso número (zeros), kind "99", its seven message lines: 1 and 2 in
    // segment R, 3 to 7 in segment S.
    const QString& pc = l[9];
    // An empty nosso número still gets its modality in front; only the 15 digits after it are
    // zeros.
    EXPECT_EQ(F(pc, 41, 17), QStringLiteral("14000000000000000"));
    EXPECT_EQ(F(pc, 107, 2), QStringLiteral("99"));
    EXPECT_EQ(F(pc, 118, 1), QStringLiteral("3"));
    const QString& rc = l[11];
    EXPECT_EQ(F(rc, 100, 40).trimmed(), QStringLiteral("linha 1"));
    EXPECT_EQ(F(rc, 140, 40).trimmed(), QStringLiteral("linha 2"));
    const QString& sc = l[12];
    EXPECT_EQ(F(sc, 18, 1), QStringLiteral("3"));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(F(sc, 19 + 40 * i, 40).trimmed(), QStringLiteral("linha %1").arg(i + 3));
    EXPECT_EQ(F(sc, 219, 22).trimmed(), QString());

    // Trailers: records of the batch and of the file, titles and their sum.
    EXPECT_EQ(F(l[13], 1, 8), QStringLiteral("10400015"));
    // The batch count includes its own header and trailer: 11 segments + 2 = 13 records, followed
    // by the 3 titles. Their amounts, 150.00 + 20.05 + 1.00, make the 171.05 read next.
    EXPECT_EQ(F(l[13], 18, 12), QStringLiteral("000013000003"));
    EXPECT_EQ(V(l[13], 30, 17), Money::parse("171.05"));
    // One batch and 15 records, which counts the file header and this trailer too, so it equals
    // the number of lines in the file.
    EXPECT_EQ(F(l[14], 1, 29), QStringLiteral("10499999         000001000015"));
}

// Titles without a message take three records each, so n titles make 3n + 4 lines, and the batch
// trailer counts two fewer, without the file's header and trailer. For n = 2 that is 10 lines and
// a count of 8.
TEST(Caixa, Cnab240CountsAndAFailedRemittanceLeavesNothing)
{
    for (int n : {1, 2, 5}) {
        SCOPED_TRACE(n);
        Caixa cx;
        cx.boleto.LayoutRemessa = c240;
        for (int i = 1; i <= n; ++i)
            cx.titulo(QStringLiteral("RG"), QString::number(i), Money(10), D(2027, 1, 10));
        const QStringList l = cx.remessa();
        ASSERT_EQ(l.size(), 3 * n + 4);
        EXPECT_EQ(F(l[l.size() - 2], 18, 6).toInt(), 3 * n + 2);
        EXPECT_EQ(F(l.last(), 24, 6).toInt(), 3 * n + 4);
        // Written again from the same component: the counts do not grow.
        const QStringList outra = cx.remessa();
        EXPECT_EQ(F(outra[outra.size() - 2], 18, 6).toInt(), 3 * n + 2);
    }

    Caixa cx;
    cx.boleto.LayoutRemessa = c240;
    cx.titulo(QStringLiteral("RG"), QStringLiteral("1"), Money(100), D(2027, 1, 10));
    // Placed second so that the first title has its turn before the refusal; counters or sums kept
    // from that attempt would show in the next file.
    TZUZuTitulo* ruim = cx.titulo(QStringLiteral("XX"), QStringLiteral("2"), Money(20), D(2027, 1, 10));
    EXPECT_EQ(Msg([&] { cx.remessa(); }), kCarteiraInvalida);
    EXPECT_FALSE(cx.arquivoGravado());
    // The same component is used again after the failure, with only the wallet corrected. The
    // second attempt must start clean: sequence from 00001, 8 records, 2 titles and a sum of
    // 120.00, not 220.00 with the first title counted twice.
    ruim->setCarteira(QStringLiteral("SR"));
    const QStringList l = cx.remessa();
    ASSERT_EQ(l.size(), 10);
    EXPECT_EQ(F(l[2], 9, 5), QStringLiteral("00001"));
    EXPECT_EQ(F(l[8], 18, 29), QStringLiteral("00000800000200000000000012000"));
    EXPECT_EQ(F(l[9], 24, 6), QStringLiteral("000010"));
}

// Every message line given reaches the file: seven fit a CNAB 240 title (two in segment R, five
// in segment S) and six a CNAB 400 title (its message record); a title with more is refused,
// naming the limit, and no file is written.
TEST(Caixa, AMessageLongerThanTheLayoutHoldsIsRefused)
{
    struct Caso {
        TZUZuLayoutRemessa layout;
        int linhas;
        int maximo;
    } casos[] = {{c240, 8, 7}, {c240, 12, 7}, {c400, 7, 6}};
    // The title with too many lines is again the second one, and its own document number is set so
    // that the message can be seen to name the right title. Both numbers in the text are checked:
    // the lines given and the layout's limit.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.linhas);
        Caixa cx;
        cx.boleto.LayoutRemessa = c.layout;
        cx.titulo(QStringLiteral("RG"), QStringLiteral("1"), Money(10), D(2027, 1, 10));
        TZUZuTitulo* t = cx.titulo(QStringLiteral("RG"), QStringLiteral("2"), Money(20), D(2027, 1, 10));
        t->NumeroDocumento = QStringLiteral("DOC-2");
        for (int i = 1; i <= c.linhas; ++i)
            t->Mensagem << QStringLiteral("linha %1").arg(i);
        EXPECT_EQ(Msg([&] { cx.remessa(); }),
                  QStringLiteral("A mensagem do documento \"DOC-2\" tem %1 linhas: o banco aceita no máximo %2 linhas.")
                      .arg(c.linhas)
                      .arg(c.maximo));
        EXPECT_FALSE(cx.arquivoGravado());
        // At the limit every line is written.
        while (t->Mensagem.size() > c.maximo)
            t->Mensagem.removeLast();
        // The same title is written again after being cut down to the limit, which shows that the
        // limit itself is accepted. Letter case is ignored in the search because CNAB 400 writes
        // the text in capitals.
        const QString texto = cx.remessa().join(QLatin1Char('\n'));
        for (int i = 1; i <= c.maximo; ++i)
            EXPECT_TRUE(texto.contains(QStringLiteral("linha %1").arg(i), Qt::CaseInsensitive)) << i;
    }
}

// Three titles again, chosen for what differs in this layout: a message of two lines, of one and
// of six, a percentage fine against a fixed one, and a protest against a write-off. Positions
// count from 1, and D6 reads dates with a two-digit year.
TEST(Caixa, Cnab400ReadsBackByPosition)
{
    Caixa cx;
    cx.cedente()->Convenio = QStringLiteral("1234567");  // longer than six: record kind 7
    TZUZuTitulo* a = cx.titulo(QStringLiteral("RG"), QStringLiteral("123"), Money::parse("150"), D(2027, 1, 10));
    a->CarteiraEnvio = tceBanco;
    a->PercentualMulta = 2;
    a->EspecieDoc = QStringLiteral(" dm");  // the bank's "DM" however it is typed
    a->ValorMoraJuros = Money::parse("0.5");
    a->ValorDesconto = Money::parse("1");  // no discount date: 777777
    a->SeuNumero = QStringLiteral("A-12/3");
    a->Mensagem = QStringList{QStringLiteral("primeira"), QStringLiteral("segunda")};
    a->setDataProtesto(D(2027, 1, 15));
    TZUZuTitulo* b = cx.titulo(QStringLiteral("SR"), QStringLiteral("77"), Money::parse("20.05"), D(2027, 2, 1));
    b->PercentualMulta = 3.5;
    b->MultaValorFixo = true;  // an amount of R$ 3,50
    b->ValorMoraJuros = Money::parse("0.1");
    b->DataMoraJuros = D(2027, 2, 2);
    // Twenty days after the due date of 1 February; they are read back at column 392. Title A has
    // its 5 days to protest in the same two columns.
    b->setDataBaixa(D(2027, 2, 21));
    b->Sacado.Pessoa = pJuridica;
    b->Sacado.CNPJCPF = QStringLiteral("11.444.777/0001-61");
    b->Mensagem = QStringList{QStringLiteral("so uma")};
    TZUZuTitulo* c = cx.titulo(QStringLiteral("SR"), QStringLiteral("5"), Money::parse("1"), D(2027, 3, 1));
    for (int i = 1; i <= 6; ++i)
        c->Mensagem << QStringLiteral("m%1").arg(i);

    const QStringList l = cx.remessa(42);
    // Header, A with its message record, B, C with its message record, trailer.
    ASSERT_EQ(l.size(), 7);
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400);
        // Every record carries its own line number in the last six columns, headers, message
        // records and trailer included.
        EXPECT_EQ(F(l[i], 395, 6).toInt(), i + 1);
    }
    EXPECT_EQ(F(l[0], 1, 46), QStringLiteral("01REMESSA01COBRANCA       1234123456          "));
    EXPECT_EQ(F(l[0], 77, 24), QStringLiteral("104C ECON FEDERAL 161226"));
    EXPECT_EQ(F(l[0], 390, 5), QStringLiteral("00042"));

    const QString& da = l[1];
    EXPECT_EQ(F(da, 1, 31), QStringLiteral("70211222333000181123412345620" "00"));
    EXPECT_EQ(F(da, 32, 25), QString(22, QLatin1Char(' ')) + QStringLiteral("123"));
    EXPECT_EQ(F(da, 57, 17), QStringLiteral("11000000000000000"));  // RG issued by the bank: zeros
    EXPECT_EQ(F(da, 77, 30).trimmed(), QStringLiteral("PRIMEIRA"));
    EXPECT_EQ(F(da, 107, 4), QStringLiteral("0101"));
    EXPECT_EQ(D6(da, 121), D(2027, 1, 10));
    EXPECT_EQ(V(da, 127, 13), Money::parse("150"));
    // The document kind is 01 here, while the same "dm" is 02 in CNAB 240: the two layouts have
    // separate kind tables.
    EXPECT_EQ(F(da, 140, 11), QStringLiteral("10400000" "01N"));
    EXPECT_EQ(F(da, 157, 4), QStringLiteral("0100"));
    // Writing the file also changes the title: the instruction codes worked out from the protest
    // date stay in its fields afterwards. A write-off date gives 02 instead, as title B shows.
    EXPECT_EQ(a->Instrucao1, QStringLiteral("01"));  // kept by the title
    EXPECT_EQ(a->Instrucao2, QStringLiteral("00"));
    EXPECT_EQ(V(da, 161, 13), Money::parse("0.5"));
    EXPECT_EQ(F(da, 174, 6), QStringLiteral("777777"));
    EXPECT_EQ(F(da, 219, 16), QStringLiteral("0100011144477735"));
    EXPECT_EQ(F(da, 275, 40).trimmed(), QStringLiteral("RUA DAS FLORES, 100"));
    EXPECT_EQ(F(da, 327, 8), QStringLiteral("29010120"));
    EXPECT_EQ(F(da, 352, 16), QStringLiteral("0000000000000300"));  // no interest date; 2 % of 150.00
    EXPECT_EQ(F(da, 390, 5), QStringLiteral("00051"));
    const QString& ma = l[2];
    EXPECT_EQ(F(ma, 1, 27), QStringLiteral("202112223330001811234123456"));
    EXPECT_EQ(F(ma, 57, 17), QStringLiteral("11000000000000000"));
    EXPECT_EQ(F(ma, 140, 3), QStringLiteral("104"));
    // The first line is written twice for title A, once in the detail record at column 77 and
    // again here, where each line has its own 40 columns.
    EXPECT_EQ(F(ma, 143, 40).trimmed(), QStringLiteral("PRIMEIRA"));
    EXPECT_EQ(F(ma, 183, 40).trimmed(), QStringLiteral("SEGUNDA"));
    EXPECT_EQ(F(ma, 223, 172).trimmed(), QString());

    const QString& db = l[3];
    EXPECT_EQ(F(db, 57, 17), QStringLiteral("24000000000000077"));
    EXPECT_EQ(F(db, 148, 2), QStringLiteral("01"));
    EXPECT_EQ(F(db, 157, 4), QStringLiteral("0200"));
    EXPECT_EQ(F(db, 219, 2), QStringLiteral("02"));
    EXPECT_EQ(F(db, 352, 16), QStringLiteral("0202270000000350"));  // fixed fine: the amount itself
    EXPECT_EQ(F(db, 392, 2), QStringLiteral("20"));  // write-off days

    const QString& mc = l[5];
    EXPECT_EQ(F(mc, 1, 1), QStringLiteral("2"));
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(F(mc, 143 + 40 * i, 40).trimmed(), QStringLiteral("M%1").arg(i + 1));
    // Title C has neither a protest nor a write-off date, and the days field is then expected as
    // 99 and not as zeros.
    EXPECT_EQ(F(l[4], 392, 2), QStringLiteral("99"));
    EXPECT_EQ(F(l[6], 1, 1), QStringLiteral("9"));
}

// Reads a file built by hand. A segment T opens a title, and the U and W that come after it
// complete that title, so the order of the lines decides where amounts and reasons go. The three T
// records here make three titles.
TEST(Caixa, ReadsCnab240Return)
{
    Caixa cx;
    // Linha builds a record of the given width from pairs of column and text, and the tests rely
    // on blanks elsewhere. The file header carries no date here, so the expected file date of
    // 15/12/2026 has to come from the batch header, next to the credit date.
    const QStringList linhas = {
        Linha(240, {{1, "10400000"}, {53, "01234"}, {59, "12345"}, {64, "6"}, {73, "BUFFET DO ARQUIVO"}, {143, "2"},
                    {158, "000321"}}),
        Linha(240, {{1, "10400011R"}, {18, "2"}, {19, "011222333000181"}, {192, "15122026"}, {200, "17122026"}}),
        // A U and a W before any T are skipped.
        Linha(240, {{1, "1040001300001U"}, {18, "000000000000999"}}),
        Linha(240, {{1, "1040001300002W"}, {16, "03"}, {29, "XX"}}),
        Linha(240, {{1, "1040001300003T"}, {16, "06"}, {40, "14"}, {42, "000000000000123"}, {59, "DOC-1"},
                    {74, "10012027"}, {82, "000000000015000"}, {97, "00000123"}, {106, "SEU1"},
                    {149, "MARIA DAS FESTAS"}, {199, "000000000000250"}, {214, "0301"}}),
        Linha(240, {{1, "1040001300004U"}, {18, "000000000000100"}, {33, "000000000000200"}, {48, "000000000000300"},
                    {63, "000000000000400"}, {78, "000000000015150"}, {93, "000000000014900"},
                    {108, "000000000000050"}, {123, "000000000000060"}, {138, "1201202713012027"}}),
        Linha(240, {{1, "1040001300005T"}, {16, "03"}, {40, "24"}, {42, "000000000000077"}, {214, "08"}}),
        Linha(240, {{1, "1040001300006W"}, {16, "03"}, {29, "09"}}),
        Linha(240, {{1, "1040001300007T"}, {16, "17"}, {214, "02"}, {216, "02"}}),
        Linha(240, {{1, "10400015"}}),
        Linha(240, {{1, "10499999"}}),
    };
    cx.retorno(linhas);
    EXPECT_EQ(cx.boleto.NumeroArquivo, 321);
    EXPECT_EQ(cx.boleto.DataArquivo, D(2026, 12, 15));
    EXPECT_EQ(cx.boleto.DataCreditoLanc, D(2026, 12, 17));
    EXPECT_EQ(cx.cedente()->Nome, QStringLiteral("Buffet Alegria Ltda"));  // not asked to read the payee
    ASSERT_EQ(cx.boleto.ListadeBoletos().Count(), 3);

    TZUZuTitulo* a = cx.boleto.ListadeBoletos()[0];
    EXPECT_EQ(a->OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(a->Carteira(), QStringLiteral("14"));
    EXPECT_EQ(a->NossoNumero(), QStringLiteral("000000000000123"));
    EXPECT_EQ(a->NumeroDocumento.trimmed(), QStringLiteral("DOC-1"));
    EXPECT_EQ(a->SeuNumero, QStringLiteral("SEU1"));
    EXPECT_EQ(a->Sacado.NomeSacado.trimmed(), QStringLiteral("MARIA DAS FESTAS"));
    EXPECT_EQ(a->Vencimento(), D(2027, 1, 10));
    EXPECT_EQ(a->ValorDocumento, Money::parse("150"));
    EXPECT_EQ(a->ValorDespesaCobranca, Money::parse("2.5"));
    // The four characters 0301 at column 214 are two codes: 03 is where the title was paid and 01
    // the means of payment, cash. For a settlement they are not reasons for refusal, which is why
    // the list of reasons must stay empty.
    EXPECT_EQ(a->CodigoLiquidacao, QStringLiteral("03"));
    EXPECT_EQ(a->CodigoLiquidacaoDescricao, QStringLiteral("Agências CAIXA"));
    EXPECT_EQ(a->Liquidacao.FormaPagto, QStringLiteral("Dinheiro"));
    EXPECT_EQ(a->Liquidacao.Banco, 104);  // "000" is the bank itself
    EXPECT_EQ(a->Liquidacao.Agencia, QStringLiteral("00123"));
    EXPECT_TRUE(a->MotivoRejeicaoComando.isEmpty());
    EXPECT_EQ(a->ValorMoraJuros, Money::parse("1"));
    EXPECT_EQ(a->ValorDesconto, Money::parse("2"));
    EXPECT_EQ(a->ValorAbatimento, Money::parse("3"));
    EXPECT_EQ(a->ValorIOF, Money::parse("4"));
    EXPECT_EQ(a->ValorPago, Money::parse("151.5"));
    EXPECT_EQ(a->ValorRecebido, Money::parse("149"));
    EXPECT_EQ(a->ValorOutrasDespesas, Money::parse("0.5"));
    EXPECT_EQ(a->ValorOutrosCreditos, Money::parse("0.6"));
    EXPECT_EQ(a->DataOcorrencia, D(2027, 1, 12));
    EXPECT_EQ(a->DataCredito, D(2027, 1, 13));
    EXPECT_EQ(a->OcorrenciaOriginal.Descricao(), QStringLiteral("06-Liquidação"));

    TZUZuTitulo* b = cx.boleto.ListadeBoletos()[1];
    EXPECT_EQ(b->OcorrenciaOriginal.Tipo, toRetornoRegistroRecusado);
    // The first reason comes from segment T and is kept as a number without its zero; the second
    // comes from the W that follows and keeps its two digits. The descriptions have two digits for
    // both. The two lists run in parallel, so the same index must mean the same reason.
    EXPECT_EQ(b->MotivoRejeicaoComando, (QStringList{QStringLiteral("8"), QStringLiteral("09")}));
    EXPECT_EQ(b->DescricaoMotivoRejeicaoComando,
              (QStringList{QStringLiteral("08-Nosso Número Inválido"), QStringLiteral("09-Nosso Número Duplicado")}));
    EXPECT_EQ(b->Liquidacao.Banco, -1);  // blanks

    TZUZuTitulo* c = cx.boleto.ListadeBoletos()[2];
    EXPECT_EQ(c->OcorrenciaOriginal.Tipo, toRetornoLiquidadoAposBaixaOuNaoRegistro);
    EXPECT_EQ(c->CodigoLiquidacaoDescricao, QStringLiteral("Casa Lotérica"));
    EXPECT_EQ(c->Liquidacao.FormaPagto, QStringLiteral("Cheque"));
    EXPECT_EQ(c->OcorrenciaOriginal.Descricao(), QString());  // 17 has no code back

    // A W whose reason is not a number stops the reading; the titles read so far stay.
    QStringList ruim = linhas;
    // Index 7 is the W of the second title. The third title's T comes after it and is not reached,
    // so two titles are expected; the three of the first reading must be gone by then.
    ruim[7] = Linha(240, {{1, "1040001300006W"}, {16, "03"}, {29, "9Z"}});
    EXPECT_ANY_THROW(cx.retorno(ruim));
    ASSERT_EQ(cx.boleto.ListadeBoletos().Count(), 2);
    // A reason must not be stored without its description: if the bad one were added before its
    // number is converted, the lists would differ in length after the error.
    EXPECT_EQ(cx.boleto.ListadeBoletos()[1]->MotivoRejeicaoComando.size(),
              cx.boleto.ListadeBoletos()[1]->DescricaoMotivoRejeicaoComando.size());

    // Only the file header and trailer: no title.
    cx.retorno({linhas.first(), linhas.last()});
    EXPECT_EQ(cx.boleto.ListadeBoletos().Count(), 0);

    // Another bank's file.
    QStringList outroBanco{QStringLiteral("237") + linhas[0].mid(3)};
    EXPECT_EQ(Msg([&] { cx.boleto.Banco()->LerRetorno240(outroBanco); }),
              QStringLiteral("retorno.retnão é um arquivo de retorno do Caixa Economica Federal"));

    // The payee read from the file when asked to.
    cx.boleto.LeCedenteRetorno = true;
    cx.retorno(linhas);
    EXPECT_EQ(cx.cedente()->Nome, QStringLiteral("BUFFET DO ARQUIVO"));
    EXPECT_EQ(cx.cedente()->CodigoCedente, QStringLiteral("123456"));
    EXPECT_EQ(cx.cedente()->ContaDigito, QStringLiteral("6"));
    EXPECT_EQ(cx.cedente()->AgenciaDigito, QStringLiteral("0"));
}

// Here records of kind 1 and 7 each make a title, and the header must belong to the fixture's
// payee, agency 1234 and code 123456, or the file is refused.
TEST(Caixa, ReadsCnab400ReturnOfItsOwnPayee)
{
    Caixa cx;
    // Shorter than the 15 digits in the file. The titles must still get the whole number, and the
    // caller's 12 must be back afterwards, both when the reading succeeds and when it ends in an
    // exception.
    cx.boleto.Banco()->setTamanhoMaximoNossoNum(12);  // changed by a caller
    const QStringList linhas = {
        Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "1234123456"}, {47, "BUFFET"}, {77, "104"}, {95, "151226"},
                    {390, "00077"}}),
        Linha(400, {{1, "1"}, {57, "24"}, {59, "000000000000077"}, {109, "21"}, {111, "201226"}, {117, "DOC-7"},
                    {147, "100127"}, {153, "0000000015000"}, {176, "0000000000250"}, {254, "0000000014900"},
                    {294, "211226"}}),
        Linha(400, {{1, "2"}, {109, "21"}}),  // a message record: skipped
        Linha(400, {{1, "7"}, {57, "11"}, {59, "000000000000001"}, {109, "99"}}),
        Linha(400, {{1, "9"}}),
    };
    cx.retorno(linhas);
    EXPECT_EQ(cx.boleto.NumeroArquivo, 77);
    EXPECT_EQ(cx.boleto.DataArquivo, D(2026, 12, 15));
    ASSERT_EQ(cx.boleto.ListadeBoletos().Count(), 2);
    TZUZuTitulo* a = cx.boleto.ListadeBoletos()[0];
    // Occurrence 21 is the settlement in this layout, whereas CNAB 240 uses 06 for it; the same
    // type is expected from both readers.
    EXPECT_EQ(a->OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(a->Carteira(), QStringLiteral("24"));
    EXPECT_EQ(a->NossoNumero(), QStringLiteral("000000000000077"));
    EXPECT_EQ(a->SeuNumero, QStringLiteral("000000000000077"));
    EXPECT_EQ(a->NumeroDocumento.trimmed(), QStringLiteral("DOC-7"));
    EXPECT_EQ(a->DataOcorrencia, D(2026, 12, 20));
    EXPECT_EQ(a->Vencimento(), D(2027, 1, 10));
    EXPECT_EQ(a->ValorDocumento, Money::parse("150"));
    EXPECT_EQ(a->ValorDespesaCobranca, Money::parse("2.5"));
    EXPECT_EQ(a->ValorRecebido, Money::parse("149"));
    EXPECT_EQ(a->DataCredito, D(2026, 12, 21));
    EXPECT_EQ(a->OcorrenciaOriginal.Descricao(), QStringLiteral("21-Liquidação"));
    EXPECT_EQ(cx.boleto.ListadeBoletos()[1]->OcorrenciaOriginal.Tipo, toRetornoRegistroRecusado);
    EXPECT_EQ(cx.boleto.Banco()->TamanhoMaximoNossoNum(), 12);

    // Another payee's agency or code is refused before the list is touched.
    QStringList outra = linhas;
    // QString counts from 0, so index 26 is column 27, where the agency starts.
    outra[0].replace(26, 4, QStringLiteral("4321"));
    EXPECT_TRUE(Msg([&] { cx.retorno(outra); }).startsWith(QStringLiteral("Agencia: 4321")));
    EXPECT_EQ(cx.boleto.Banco()->TamanhoMaximoNossoNum(), 12);
    // The wrong agency is still in the header, yet the message is now the one about the bank: the
    // bank number is checked before the payee.
    outra[0].replace(76, 3, QStringLiteral("341"));
    EXPECT_EQ(Msg([&] { cx.boleto.Banco()->LerRetorno400(outra); }),
              QStringLiteral("retorno.retnão é um arquivo de retorno do Caixa Economica Federal"));
}

// The meaning of a reason depends on the layout and on the occurrence as well as on the number: 3
// under a settlement is a place of payment, 8 under a refusal an error in the title. Codes outside
// a table give "Outros Motivos" for some occurrences and an empty text for others, so each row
// states which.
TEST(Caixa, OccurrenceAndReasonTables)
{
    Caixa cx;
    TZUZuBanco* b = cx.boleto.Banco();
    struct Caso {
        TZUZuLayoutRemessa layout;
        TZUZuTipoOcorrencia tipo;
        int motivo;
        const char* texto;
    } casos[] = {
        {c240, toRetornoRegistroRecusado, 8, "08-Nosso Número Inválido"},
        {c240, toRetornoInstrucaoRejeitada, 19, "19-Título a Cargo de Bco Correspondentes c/ Vencto Inferior a XX Dias"},
        {c240, toRetornoAlteracaoOutrosDadosRejeitada, 81, "81-Literal REMESSA-TESTE - Válido só p/ fase testes"},
        {c240, toRetornoRegistroConfirmado, 99, "99-Código de DDD inválido"},
        {c240, toRetornoRegistroRecusado, 100, "10 - Outros Motivos"},  // the code cut to two digits
        {c240, toRetornoLiquidado, 3, "03-Agências CAIXA"},
        {c240, toRetornoLiquidado, 15, "15 - Outros Motivos"},
        {c240, toRetornoBaixado, 14, "14-Protestado"},
        {c240, toRetornoDebitoTarifas, 45, "45-Emissão de 2ª via de Bloqueto Cobrança Registrada"},
        {c240, toRetornoDebitoTarifas, 30, "30 - Outros Motivos"},
        {c240, toRetornoTituloEmSer, 1, ""},
        {c400, toRetornoRegistroRecusado, 1, "Remessa sem registro tipo 0"},
        {c400, toRetornoRegistroRecusado, 25, "Dígito do Nosso Número não confere"},
        {c400, toRetornoRegistroRecusado, 53, "“USO DA EMPRESA” obrigatório"},
        {c400, toRetornoRegistroRecusado, 58, "Identificacao inválida da empresa na CAIXA"},
        {c400, toRetornoRegistroRecusado, 71, "Reenvio de SMS diferente de SMS ou SMS e postagem inválido"},
        {c400, toRetornoRegistroRecusado, 72, ""},
        {c400, toRetornoLiquidado, 7, "07-Correspondente CAIXAqui"},
        {c400, toRetornoLiquidado, 5, "05 - Outros Motivos"},
        {c400, toRetornoTarifaDeManutencaoDeTitulosVencidos, 10, "10-Alt de dados c/ emissão / emissão de bloqueto"},
        {c400, toRetornoTarifaDeManutencaoDeTitulosVencidos, 13, ""},
        {c400, toRetornoDebitoTarifas, 1, ""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        cx.boleto.LayoutRemessa = c.layout;
        // The expected texts are UTF-8 and contain accents and curly quotes, so they are converted
        // with fromUtf8; the QLatin1String used in the other tests would turn each byte into a
        // character.
        EXPECT_EQ(b->CodMotivoRejeicaoToDescricao(c.tipo, c.motivo), QString::fromUtf8(c.texto));
    }
    cx.boleto.LayoutRemessa = c240;
    EXPECT_EQ(b->CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, 60),
              QStringLiteral("60-Movimento para Título Não Cadastrado. Erro genérico para as situações:\r\n"
                             "\"Cedente não cadastrado\" ou\r\n\"Agência Cedente não cadastrada ou desativada\""));
    // Code 17 is read into a type that has no code of its own when written back, hence the two
    // empty strings. That is also why the round trip below leaves out this code in CNAB 240.
    EXPECT_EQ(b->CodOcorrenciaToTipo(17), toRetornoLiquidadoAposBaixaOuNaoRegistro);
    EXPECT_EQ(b->TipoOCorrenciaToCod(toRetornoLiquidadoAposBaixaOuNaoRegistro), QString());
    EXPECT_EQ(b->TipoOcorrenciaToDescricao(toRetornoLiquidadoAposBaixaOuNaoRegistro), QString());
    EXPECT_EQ(b->CodOcorrenciaToTipo(18), toTipoOcorrenciaNenhum);
    EXPECT_EQ(b->TipoOCorrenciaToCod(toRetornoDebitoTarifas), QStringLiteral("28"));
    cx.boleto.LayoutRemessa = c400;
    // The same occurrence has code 28 in CNAB 240 and 34 here, so LayoutRemessa has to be set
    // before a table is asked.
    EXPECT_EQ(b->TipoOCorrenciaToCod(toRetornoDebitoTarifas), QStringLiteral("34"));
    EXPECT_EQ(b->TipoOcorrenciaToDescricao(toRetornoLiquidadoAposBaixaOuNaoRegistro), QString());
    EXPECT_EQ(b->TipoOcorrenciaToDescricao(toRetornoPrazoDevolucaoAlterado), QStringLiteral("08-Prazo de Devolução Alterado"));
    // Each code of the table reads into an occurrence that writes the same code back.
    for (TZUZuLayoutRemessa layout : {c400, c240}) {
        cx.boleto.LayoutRemessa = layout;
        for (int codigo = 1; codigo < 100; ++codigo) {
            // All numbers from 1 to 99 are tried, and those the table does not know come back as
            // toTipoOcorrenciaNenhum and are skipped. If two codes led to one type, at least one
            // of them would fail, since a type can give back only one code.
            const TZUZuTipoOcorrencia t = b->CodOcorrenciaToTipo(codigo);
            if (t != toTipoOcorrenciaNenhum && !(layout == c240 && codigo == 17))
                EXPECT_EQ(b->TipoOCorrenciaToCod(t).toInt(), codigo);
        }
    }
    // Within 1 to 14 only code 1 has no text; 15 is the first number past the end and gives an
    // empty text as well.
    for (int i = 1; i <= 14; ++i)
        EXPECT_EQ(cx.layout()->CodigoLiquidacao_Descricao(i).isEmpty(), i == 1);
    EXPECT_EQ(cx.layout()->CodigoLiquidacao_Descricao(13), QStringLiteral("Decurso Prazo - Banco"));
    EXPECT_EQ(cx.layout()->CodigoLiquidacao_Descricao(15), QString());

    // Remittance movement codes both ways.
    EXPECT_EQ(b->TipoOcorrenciaToCodRemessa(toRemessaDispensarJuros), QStringLiteral("13"));
    // This type gives 01, the code of a new registration, and an unknown code such as 3 is read
    // back as toRemessaRegistrar. The loop above ended with c240, so that is the layout in force
    // for these four checks.
    EXPECT_EQ(b->TipoOcorrenciaToCodRemessa(toRemessaAlterarUsoEmpresa), QStringLiteral("01"));
    EXPECT_EQ(b->CodOcorrenciaToTipoRemessa(31), toRemessaAlterarNomeEnderecoSacado);
    EXPECT_EQ(b->CodOcorrenciaToTipoRemessa(3), toRemessaRegistrar);
}

// The return file is cut at CR LF, CR or LF alike, and its Windows-1252 bytes keep
// their characters, also the ones where the code page differs from Latin-1.
TEST(Caixa, ReturnLinesEndInAnyLineBreakAndKeepTheCodePage)
{
    const QStringList linhas = {
        Linha(240, {{1, "10400000"}, {53, "01234"}, {59, "12345"}, {64, "6"}, {143, "2"}}),
        Linha(240, {{1, "10400011R"}, {18, "2"}, {19, "011222333000181"}}),
        Linha(240, {{1, "1040001300001T"}, {16, "06"}, {42, "000000000000001"}, {149, "“Festa” da Conceição €"}}),
        Linha(240, {{1, "1040001300002U"}, {93, "000000000000500"}}),
        Linha(240, {{1, "1040001300003T"}, {16, "06"}, {42, "000000000000002"}}),
        Linha(240, {{1, "10400015"}}),
        Linha(240, {{1, "10499999"}}),
    };
    // Six breaks for seven records: the last record has none, so the end of the file must close it
    // too. A CR LF counted as two breaks would put an empty line between records.
    const char* const fins[] = {"\r\n", "\n", "\r", "\r\n", "\n", "\r"};
    QByteArray bytes;
    for (int i = 0; i < linhas.size(); ++i) {
        // In Windows-1252 the curly quotes and the euro sign take one byte each, so the record
        // keeps its 240 columns; Latin-1 has control codes at those byte values.
        bytes += ZUZu::ToCp1252(linhas[i]);
        if (i < int(std::size(fins)))
            bytes += fins[i];
    }
    Caixa cx;
    // The buffer works on the address of bytes, so that array must stay alive and unchanged until
    // the reading is over.
    QBuffer buf(&bytes);
    cx.boleto.NomeArqRetorno = QStringLiteral("retorno.ret");
    cx.boleto.LerRetorno(&buf);
    ASSERT_EQ(cx.boleto.ListadeBoletos().Count(), 2);
    TZUZuTitulo* a = cx.boleto.ListadeBoletos()[0];
    EXPECT_EQ(a->Sacado.NomeSacado.trimmed(), QStringLiteral("“Festa” da Conceição €"));
    EXPECT_EQ(a->ValorRecebido, Money(5));
    EXPECT_EQ(cx.boleto.ListadeBoletos()[1]->NossoNumero(), QStringLiteral("000000000000002"));
    EXPECT_EQ(a->DataProcessamento, QDate::currentDate());
}

// The readers of long files take dates from their digits; they read what the date
// helper reads from "DD/MM/YY" and "DD/MM/YYYY".
TEST(Caixa, DatesOfTheReadersAreTheDateHelpersDates)
{
    // Built before datas, although only its effect on the current date is used: the century chosen
    // for a two-digit year depends on that date.
    Caixa cx;  // fixes today at 16/12/2026: two-digit years run from 1976 to 2075
    const ZUZuLayout::DatasDoArquivo datas;
    // 010176 and 311275 are the two ends of the window, 1976 and 2075. The rest are leap days in a
    // leap and in a common year, days and months that do not exist, zeros, blanks, and digits
    // mixed with blanks or letters, where a reader of single digits could easily differ from one
    // that parses text.
    for (const char* texto : {"010126", "311299", "010176", "311275", "290224", "290223", "310426", "000000", "      ",
                              "1 0126", " 10126", "01 126", "0101 6", "AB0126", "011326", "320126"}) {
        const QString l = QLatin1String(texto);
        EXPECT_EQ(datas.DDMMAA(l, 1), ZUZuLayout::DataDDMMAA(l, 1)) << texto;
    }
    // The loop only proves that both functions agree; these two fixed dates prove that what they
    // agree on is right.
    EXPECT_EQ(datas.DDMMAA(QStringLiteral("311299"), 1), D(1999, 12, 31));
    EXPECT_EQ(datas.DDMMAA(QStringLiteral("010175"), 1), D(2075, 1, 1));
    for (const char* texto : {"01012026", "29022024", "29022023", "00000000", "3112 999", "01010001", "01019999"}) {
        const QString l = QLatin1String(texto);
        EXPECT_EQ(datas.DDMMAAAA(l, 1), ZUZuLayout::DataDDMMAAAA(l, 1)) << texto;
    }
}

// Numbers read in place from a line: blanks around them and a sign allowed; anything
// else, an empty field, more than 18 digits or a field outside the line is no number.
TEST(LayoutComum, NumeroNoCampoReadsTheFieldInPlace)
{
    const QString linha = QStringLiteral("  123  -45+6 12a\t7\t000000000000000000001234567890123456789");
    // The row at position 0 covers columns 0 to 4: the column before the line is dropped and "
    // 12" remains. Leading zeros count as digits, so 18 zeros are the number 0 but 19 are refused.
    // The row at 50 asks for 40 columns and gets the 9 that exist.
    struct Caso { int pos, len; bool ok; qint64 valor; } casos[] = {
        {1, 7, true, 123},   {8, 3, true, -45},  {11, 2, true, 6},   {14, 3, false, 0},
        {17, 3, true, 7},    {1, 2, false, 0},   {0, 5, true, 12},   {200, 3, false, 0},
        {20, 18, true, 0},   {20, 19, false, 0}, {38, 18, true, 1234567890123456LL},
        {50, 40, true, 123456789},  {1, 0, false, 0},  // the field cut at the line's end
    };
    for (const Caso& c : casos) {
        // The value is compared only when the field is a number; for the other rows the test makes
        // no demand on what v holds afterwards.
        int64_t v = -1;
        EXPECT_EQ(ZUZuLayout::NumeroNoCampo(linha, c.pos, c.len, v), c.ok) << c.pos << "," << c.len;
        if (c.ok)
            EXPECT_EQ(v, c.valor) << c.pos << "," << c.len;
    }
}

// An instruction the layout has no code for would go as "01", a new registration: refused.
TEST(Caixa, AStopProtestIsRefusedNotSentAsARegistration)
{
    // Both layouts are tried because each has its own table of movement codes, and neither may let
    // this instruction through under another code.
    for (TZUZuLayoutRemessa layout : {c400, c240}) {
        SCOPED_TRACE(int(layout));
        Caixa x;
        x.boleto.LayoutRemessa = layout;
        x.cedente()->AgenciaDigito = QStringLiteral("3");
        TZUZuTitulo* t = x.titulo(QStringLiteral("RG"), QStringLiteral("123"), Money::parse("150"), D(2026, 12, 30));
        t->OcorrenciaOriginal.Tipo = toRemessaSustarProtesto;
        t->CarteiraEnvio = tceBanco;
        // The last argument is the record length that goes with the layout, 240 or 400 columns.
        EsperaRecusaSemCodigo(x, t, layout == c240 ? 240 : 400);
    }
}
