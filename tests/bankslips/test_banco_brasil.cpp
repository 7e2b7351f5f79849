// Banco do Brasil: nosso número by convênio length, check digit, bar code, CNAB 400
// and CNAB 240 remittances read back by position, and both return readers.
#include <gtest/gtest.h>

#include "LayoutTeste.h"

using namespace layoutteste;

namespace {

// A component set to Banco do Brasil with agency 1234-5, account 12345-6 and modality 19. Only the
// convênio varies between tests, because its length decides how the nosso número is composed, how
// wide it is and which detail record is written. It is filled in before a title exists, as setting
// a nosso número requires it.
struct BB : Componente {
    explicit BB(const QString& convenio) : Componente(cobBancoDoBrasil)
    {
        TZUZuCedente* c = cedente();
        c->Convenio = convenio;
        c->setAgencia(QStringLiteral("1234"));
        c->AgenciaDigito = QStringLiteral("5");
        c->setConta(QStringLiteral("12345"));
        c->ContaDigito = QStringLiteral("6");
        c->Modalidade = QStringLiteral("19");
    }
};

}  // namespace

// Expected values worked out from the bank's rules: composed number, modulo 11 with
// weights 9 to 2 (remainder itself, 10 = X), free field by convênio length.
TEST(BancoBrasil, NossoNumeroCheckDigitBarCodeAndDigitableLine)
{
    // Columns: what the caller sets, the number as stored after zero padding, the printed field
    // with its check digit, the 44-digit bar code and its digitable line. In the first row
    // 12340000123 weighted 9 down to 2 from the right adds up to 108, and 108 modulo 11 is 9,
    // hence "-9".
    struct Caso {
        const char* convenio;
        const char* carteira;
        const char* nosso;
        const char* armazenado;
        const char* campo;
        const char* codigo;
        const char* linha;
    } casos[] = {
        // 4 digits: convênio + 7, then agency, account and wallet.
        {"1234", "18", "123", "0000123", "12340000123-9", "00194167600001234561234000012312340001234518",
         "00191.23405 00012.312344 00012.345187 4 16760000123456"},
        // 6 digits with wallet 16 (width 11): the sequence digits are kept.
        {"123456", "16", "123", "00000000123", "12345600123-4", "00193167600001234561234560012312340001234516",
         "00191.23454 60012.312348 00012.345161 3 16760000123456"},
        {"123456", "11", "12345", "00000012345", "12345612345-3", "00199167600001234561234561234512340001234511",
         "00191.23454 61234.512343 00012.345112 9 16760000123456"},
        // 6 digits, wallet 18 and 17 digits: free number, no check digit, service "21".
        {"123456", "18", "12345678901234567", "12345678901234567", "12345678901234567",
         "00193167600001234561234561234567890123456721", "00191.23454 61234.567891 01234.567210 3 16760000123456"},
        // 7 digits: convênio + 10, printed without check digit.
        {"1234567", "17", "123", "0000000123", "12345670000000123", "00194167600001234560000001234567000000012317",
         "00190.00009 01234.567004 00000.123174 4 16760000123456"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.convenio) + "/" + c.carteira);
        // A new component for each row, so that no width worked out for one convênio reaches the
        // next.
        BB bb(QString::fromLatin1(c.convenio));
        TZUZuTitulo* t = bb.titulo(QLatin1String(c.carteira), QLatin1String(c.nosso), Money::parse("1234.56"),
                                   D(2026, 12, 30));
        EXPECT_EQ(t->NossoNumero(), QLatin1String(c.armazenado));
        TZUZuBanco* b = bb.boleto.Banco();
        EXPECT_EQ(b->MontarCampoNossoNumero(t), QLatin1String(c.campo));
        // All rows share the due date and the value, so the bar codes agree on factor 1676 (30
        // December 2026) and 0000123456. The free field differs: the first row has 12340000123,
        // 1234, 00012345 and 18, while the seven-digit convênio has six zeros, the 17-digit number
        // and the wallet 17. Both layouts fill 25 digits.
        const QString codigo = b->MontarCodigoBarras(t);
        EXPECT_EQ(codigo, QLatin1String(c.codigo));
        EXPECT_EQ(b->MontarLinhaDigitavel(codigo, t), QLatin1String(c.linha));
    }
}

// The convênio 1234567 alone contributes 148 to the weighted sum, and the last digit of the number
// has weight 9. With 3 the sum is 175, remainder 10, written "X"; with 8 it is 220, remainder 0;
// with 2 it is 166, remainder 1. The digit is calculated here although the printed field of a
// seven-digit convênio leaves it out.
TEST(BancoBrasil, CheckDigitIsTheRemainderItself)
{
    BB bb(QStringLiteral("1234567"));
    struct { const char* nosso; const char* dv; } casos[] = {{"3", "X"}, {"8", "0"}, {"2", "1"}};
    for (const auto& c : casos) {
        TZUZuTitulo* t = bb.titulo(QStringLiteral("17"), QLatin1String(c.nosso), Money(10), D(2026, 12, 30));
        EXPECT_EQ(bb.boleto.Banco()->CalcularDigitoVerificador(t), QLatin1String(c.dv)) << c.nosso;
    }
    EXPECT_EQ(bb.boleto.Banco()->MontarCampoCodigoCedente(bb.boleto.ListadeBoletos()[0]), QStringLiteral("1234-5/12345-6"));
    // Wallet and modality, joined by a slash.
    EXPECT_EQ(bb.boleto.Banco()->MontarCampoCarteira(bb.boleto.ListadeBoletos()[0]), QStringLiteral("17/19"));
}

// The refusals follow the order a caller must keep: convênio, then wallet, then nosso número. The
// width of the number depends on the first two, so the setter cannot check it earlier.
TEST(BancoBrasil, RefusesWhatCannotMakeAValidSlip)
{
    {
        // The braces matter: with round brackets this line would declare a function instead of
        // creating a component.
        BB bb{QString()};
        TZUZuTitulo* t = bb.boleto.CriarTituloNaLista();
        t->setCarteira(QStringLiteral("17"));
        EXPECT_EQ(Msg([&] { t->setNossoNumero(QStringLiteral("1")); }),
                  QStringLiteral("Banco do Brasil requer que o Convênio do Cedente seja informado."));
    }
    BB bb(QStringLiteral("1234"));
    TZUZuTitulo* t = bb.boleto.CriarTituloNaLista();
    EXPECT_EQ(Msg([&] { t->setNossoNumero(QStringLiteral("1")); }),
              QStringLiteral("Banco do Brasil requer que a carteira seja informada antes do Nosso Número."));
    t->setCarteira(QStringLiteral("17"));
    // Eight digits against a limit of seven: the four-digit convênio leaves seven places in the
    // eleven-digit number.
    EXPECT_EQ(Msg([&] { t->setNossoNumero(QStringLiteral("12345678")); }),
              QStringLiteral("Tamanho Máximo do Nosso Número é: 7"));

    // A six-digit convênio composes only five sequence digits: a longer number is refused
    // instead of being cut.
    BB seis(QStringLiteral("123456"));
    // The setter accepts this six-digit number; the limit of five shows only when the number is
    // composed with the convênio.
    TZUZuTitulo* t6 = seis.titulo(QStringLiteral("11"), QStringLiteral("123456"), Money(10), D(2026, 12, 30));
    EXPECT_EQ(Msg([&] { seis.boleto.Banco()->MontarCodigoBarras(t6); }), QStringLiteral("Tamanho Máximo do Nosso Número é: 5"));

    // A convênio of eight digits would give a bar code of the wrong length.
    BB oito(QStringLiteral("12345678"));
    TZUZuTitulo* t8 = oito.titulo(QStringLiteral("17"), QStringLiteral("1"), Money(10), D(2026, 12, 30));
    EXPECT_TRUE(Msg([&] { oito.boleto.Banco()->MontarCodigoBarras(t8); }).startsWith(QStringLiteral("Código de barras inválido")));
    // A letter in the wallet reaches the bar code only as a refusal.
    BB letra(QStringLiteral("1234"));
    // With a four-digit convênio the wallet fills the last two places of the free field, so "1A"
    // would end up as the end of the bar code.
    TZUZuTitulo* tl = letra.titulo(QStringLiteral("1A"), QStringLiteral("1"), Money(10), D(2026, 12, 30));
    EXPECT_TRUE(Msg([&] { letra.boleto.Banco()->MontarCodigoBarras(tl); }).startsWith(QStringLiteral("Código de barras inválido")));
}

// Three titles cover the instruction cases: a protest date three days after the due date, a
// protest date next to an instruction already set by the user, and no protest at all. Each title
// writes two lines, a detail of type 7 and a type 5 line for the fine.
TEST(BancoBrasil, Cnab400LongConvenioReadsBackByPosition)
{
    BB bb(QStringLiteral("1234567"));
    TZUZuTitulo* a = bb.titulo(QStringLiteral("17"), QStringLiteral("123"), Money::parse("1234.56"), D(2026, 12, 30));
    a->ValorMoraJuros = Money::parse("0.41");
    a->ValorDesconto = Money::parse("5");  // no discount date: "777777"
    a->PercentualMulta = 2;
    a->DataMoraJuros = D(2027, 1, 1);
    a->DataMulta = D(2027, 1, 5);
    a->setDataProtesto(D(2027, 1, 2));  // three days: instruction "03"
    TZUZuTitulo* b = bb.titulo(QStringLiteral("17"), QStringLiteral("4567"), Money::parse("10"), D(2027, 1, 15));
    b->Instrucao1 = QStringLiteral("05");
    b->setDataProtesto(D(2027, 1, 23));  // eight days but a user instruction of its own
    TZUZuTitulo* c = bb.titulo(QStringLiteral("17"), QStringLiteral("8"), Money::parse("99.99"), D(2027, 2, 1));

    const QStringList l = bb.remessa(7);
    // Header, three pairs of lines and trailer. Details are at indexes 1, 3 and 5, fine lines at
    // 2, 4 and 6, the trailer at 7.
    ASSERT_EQ(l.size(), 8);
    for (const QString& linha : l)
        EXPECT_EQ(linha.size(), 400);
    // Positions 395 to 400 number the records from 1 without a gap, header and trailer included.
    for (int i = 0; i < l.size(); ++i)
        EXPECT_EQ(F(l[i], 395, 6).toInt(), i + 1);
    EXPECT_EQ(F(l[0], 1, 26), QStringLiteral("01REMESSA01COBRANCA       "));
    // The place of a six-digit convênio holds zeros here; the seven digits go to position 130
    // instead. The short convênio test shows the reverse.
    EXPECT_EQ(F(l[0], 41, 6), QStringLiteral("000000"));
    EXPECT_EQ(F(l[0], 101, 7), QStringLiteral("0000007"));
    EXPECT_EQ(F(l[0], 130, 7), QStringLiteral("1234567"));
    EXPECT_EQ(F(l[0], 95, 6), QStringLiteral("161226"));

    // The last column is both instruction codes side by side: "03" for a protest after three days,
    // the user's "05" kept as it was, and "07" where no protest date is set.
    struct Esperado { int linha; const char* nosso; const char* valor; const char* venc; const char* instr; } es[] = {
        {1, "12345670000000123", "0000000123456", "301226", "0300"},
        {3, "12345670000004567", "0000000001000", "150127", "0500"},
        {5, "12345670000000008", "0000000009999", "010227", "0700"},
    };
    for (const auto& e : es) {
        const QString& d = l[e.linha];
        EXPECT_EQ(F(d, 1, 1), QStringLiteral("7"));
        EXPECT_EQ(F(d, 4, 14), QStringLiteral("11222333000181"));
        EXPECT_EQ(F(d, 32, 7), QStringLiteral("1234567"));
        EXPECT_EQ(F(d, 64, 17), QLatin1String(e.nosso));
        EXPECT_EQ(F(d, 92, 3), QStringLiteral("019"));
        // Wallet 17 followed by the occurrence code 01, a registration.
        EXPECT_EQ(F(d, 107, 4), QStringLiteral("1701"));
        EXPECT_EQ(F(d, 121, 6), QLatin1String(e.venc));
        EXPECT_EQ(F(d, 127, 13), QLatin1String(e.valor));
        EXPECT_EQ(F(d, 148, 2), QStringLiteral("01"));
        EXPECT_EQ(F(d, 151, 6), QStringLiteral("011226"));
        EXPECT_EQ(F(d, 157, 4), QLatin1String(e.instr));
        // The payer's 11-digit number is padded with zeros to the 14 places of the field.
        EXPECT_EQ(F(d, 221, 14), QStringLiteral("00011144477735"));
        EXPECT_EQ(F(d, 235, 37).trimmed(), QStringLiteral("MARIA DAS FESTAS"));
        EXPECT_EQ(F(d, 327, 8), QStringLiteral("29010120"));
        // The fine line directly follows its detail, and it is written for titles without a fine
        // too.
        EXPECT_EQ(F(l[e.linha + 1], 1, 3), QStringLiteral("599"));
    }
    EXPECT_EQ(F(l[1], 161, 13), QStringLiteral("0000000000041"));
    EXPECT_EQ(F(l[1], 174, 6), QStringLiteral("777777"));
    // The protest days appear here only for the second title. The first one already states its
    // three days through instruction "03", while the second has the user's "05", so its eight days
    // (15 to 23 January) need this field.
    EXPECT_EQ(F(l[1], 392, 2), QStringLiteral("  "));
    EXPECT_EQ(F(l[3], 392, 2), QStringLiteral("08"));
    // Generating the file writes the chosen instruction back into the title.
    EXPECT_EQ(c->Instrucao1, QStringLiteral("07"));
    // The fine line carries the fine's own date and rate.
    EXPECT_EQ(F(l[2], 4, 7), QStringLiteral("2050127"));
    // The rate has two implied decimals: 2 % is written as 200.
    EXPECT_EQ(F(l[2], 11, 12), QStringLiteral("000000000200"));
    // Without a fine the code is 9, and the date and rate are zeros.
    EXPECT_EQ(F(l[4], 4, 19), QStringLiteral("9000000000000000000"));
    EXPECT_EQ(F(l[7], 1, 1), QStringLiteral("9"));
}

// A convênio of six digits uses detail type 1, with the 11-digit number and its check digit at
// position 63, instead of type 7 with 17 digits at position 64.
TEST(BancoBrasil, Cnab400ShortConvenioCarriesNumberAndCheckDigit)
{
    BB bb(QStringLiteral("123456"));
    bb.titulo(QStringLiteral("18"), QStringLiteral("12345"), Money::parse("1234.56"), D(2026, 12, 30));
    const QStringList l = bb.remessa(1);
    ASSERT_EQ(l.size(), 4);
    EXPECT_EQ(F(l[0], 41, 6), QStringLiteral("123456"));
    EXPECT_EQ(F(l[0], 130, 7), QStringLiteral("       "));
    EXPECT_EQ(F(l[1], 1, 1), QStringLiteral("1"));
    EXPECT_EQ(F(l[1], 32, 6), QStringLiteral("123456"));
    EXPECT_EQ(F(l[1], 63, 12), QStringLiteral("12345612345") + bb.boleto.Banco()->CalcularDigitoVerificador(bb.boleto.ListadeBoletos()[0]));
    EXPECT_EQ(F(l[1], 127, 13), QStringLiteral("0000000123456"));
}

// Follows two titles through the 240-column layout: file header, batch header, three segments for
// each title (the first two are P and Q), then the batch and file trailers. The first title has a
// fine and a discount, the second has neither.
TEST(BancoBrasil, Cnab240SegmentsAndTrailers)
{
    BB bb(QStringLiteral("123456"));
    bb.boleto.LayoutRemessa = c240;
    TZUZuTitulo* a = bb.titulo(QStringLiteral("18"), QStringLiteral("12345"), Money::parse("1234.56"), D(2026, 12, 30));
    a->PercentualMulta = 2.5;
    a->DataMulta = D(2027, 1, 4);
    a->DataMoraJuros = D(2027, 1, 1);
    a->ValorDesconto = Money::parse("3");
    bb.titulo(QStringLiteral("18"), QStringLiteral("777"), Money::parse("10"), D(2027, 1, 15));

    const QStringList l = bb.remessa(42);
    ASSERT_EQ(l.size(), 2 + 2 * 3 + 2);
    for (const QString& linha : l)
        EXPECT_EQ(linha.size(), 240);
    EXPECT_EQ(F(l[0], 1, 8), QStringLiteral("00100000"));
    EXPECT_EQ(F(l[0], 33, 9), QStringLiteral("000123456"));
    EXPECT_EQ(F(l[0], 73, 30).trimmed(), QStringLiteral("BUFFET ALEGRIA LTDA"));
    // Date and time in one field, 16/12/2026 10:20:30.
    EXPECT_EQ(F(l[0], 144, 14), QStringLiteral("16122026102030"));
    EXPECT_EQ(F(l[0], 158, 6), QStringLiteral("000042"));
    EXPECT_EQ(F(l[1], 184, 8), QStringLiteral("00000042"));
    const QString dvA = QStringLiteral("12345612345") + bb.boleto.Banco()->CalcularDigitoVerificador(a);
    // The segment number runs on across titles: the second title starts at 4 and does not go back
    // to 1.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(F(l[2 + i], 9, 5).toInt(), i + 1);
    EXPECT_EQ(F(l[2], 14, 4), QStringLiteral("P 01"));
    EXPECT_EQ(F(l[2], 38, 20).trimmed(), dvA);
    // Due date as ddMMyyyy, then 15 digits of value in centavos.
    EXPECT_EQ(F(l[2], 78, 23), QStringLiteral("30122026000000000123456"));
    EXPECT_EQ(F(l[2], 107, 2), QStringLiteral("02"));
    // The species code is written back into the title during generation, so the title and the file
    // agree afterwards.
    EXPECT_EQ(a->EspecieDoc, QStringLiteral("02"));
    EXPECT_EQ(F(l[2], 118, 1), QStringLiteral("3"));
    // Discount code 3, eight zeros because no discount date was given, and 3.00 in 15 digits.
    EXPECT_EQ(F(l[2], 142, 24), QStringLiteral("300000000000000000000300"));
    EXPECT_EQ(F(l[3], 14, 1), QStringLiteral("Q"));
    EXPECT_EQ(F(l[3], 129, 8), QStringLiteral("29010120"));
    // Fine code 2, the fine's own date 04/01/2027 and 2.5 % with two implied decimals.
    EXPECT_EQ(F(l[4], 66, 24), QStringLiteral("204012027000000000000250"));
    EXPECT_EQ(F(l[5], 86, 15), QStringLiteral("000000000001000"));
    // The batch trailer counts itself and the batch header along with the six segments, which
    // makes 8.
    EXPECT_EQ(F(l[8], 18, 6), QStringLiteral("000008"));
    // One batch, and all 10 records of the file.
    EXPECT_EQ(F(l[9], 18, 12), QStringLiteral("000001000010"));
}

// The letter in the account is found while the records are being built. The refusal must come
// before anything is written, so that no partial file remains, and this holds for both layouts.
TEST(BancoBrasil, BadInputWritesNoFile)
{
    BB bb(QStringLiteral("1234567"));
    bb.cedente()->setConta(QStringLiteral("12B45"));
    bb.titulo(QStringLiteral("17"), QStringLiteral("1"), Money(10), D(2026, 12, 30));
    const QString m = Msg([&] { bb.remessa(); });
    EXPECT_TRUE(m.contains(QStringLiteral("não é numérico"))) << m.toStdString();
    EXPECT_FALSE(bb.arquivoGravado());
    bb.boleto.LayoutRemessa = c240;
    EXPECT_TRUE(Msg([&] { bb.remessa(); }).contains(QStringLiteral("não é numérico")));
    EXPECT_FALSE(bb.arquivoGravado());
}

// Two details are read: a payment, and a refused command with its reason. Amounts come as digits
// with two implied decimals, dates as ddMMyy, and a blank date must give an invalid QDate and not
// some default day.
TEST(BancoBrasil, ReadsCnab400ReturnOfLongConvenio)
{
    BB bb(QStringLiteral("1234567"));
    const QStringList linhas = {
        Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "1234"}, {32, "00012345"}, {77, "001"}, {95, "151226"},
                    {101, "0000321"}, {395, "000001"}}),
        Linha(400, {{1, "7"}, {39, "SEU1"}, {71, "0000000123"}, {107, "1706"}, {111, "201226"}, {117, "DOC-1"},
                    {147, "301226"}, {153, "0000000123456"}, {176, "211226"}, {182, "0000250"}, {254, "0000000123000"},
                    {267, "0000000000150"}}),
        Linha(400, {{1, "7"}, {39, "SEU2"}, {71, "0000000456"}, {87, "19"}, {107, "1703"}, {111, "201226"},
                    {117, "DOC-2"}, {147, "150127"}, {153, "0000000001000"}}),
        Linha(400, {{1, "9"}}),
    };
    bb.retorno(linhas);
    EXPECT_EQ(bb.boleto.NumeroArquivo, 321);
    EXPECT_EQ(bb.boleto.DataArquivo, D(2026, 12, 15));
    ASSERT_EQ(bb.boleto.ListadeBoletos().Count(), 2);
    TZUZuTitulo* a = bb.boleto.ListadeBoletos()[0];
    // Read from position 71, past the seven-digit convênio at 64, so the stored number is the
    // sequence without the convênio.
    EXPECT_EQ(a->NossoNumero(), QStringLiteral("0000000123"));
    EXPECT_EQ(a->Carteira(), QStringLiteral("17"));
    EXPECT_EQ(a->OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    // "06" comes from the last two digits of "1706" at position 107; the first two are the wallet.
    EXPECT_EQ(a->OcorrenciaOriginal.Descricao(), QStringLiteral("06-Liquidação Normal"));
    EXPECT_EQ(a->CodigoLiquidacao, QStringLiteral("06"));
    EXPECT_EQ(a->Vencimento(), D(2026, 12, 30));
    EXPECT_EQ(a->ValorDocumento, Money::parse("1234.56"));
    EXPECT_EQ(a->ValorRecebido, Money::parse("1230"));
    EXPECT_EQ(a->ValorMoraJuros, Money::parse("1.5"));
    EXPECT_EQ(a->ValorDespesaCobranca, Money::parse("2.5"));
    EXPECT_EQ(a->DataOcorrencia, D(2026, 12, 20));
    EXPECT_EQ(a->DataCredito, D(2026, 12, 21));
    EXPECT_EQ(a->SeuNumero.trimmed(), QStringLiteral("SEU1"));
    TZUZuTitulo* b = bb.boleto.ListadeBoletos()[1];
    EXPECT_EQ(b->OcorrenciaOriginal.Tipo, toRetornoComandoRecusado);
    // Occurrence 03 is a refusal, and for it the two digits at position 87 are taken as the
    // reason.
    EXPECT_EQ(b->MotivoRejeicaoComando, QStringList{QStringLiteral("19")});
    EXPECT_EQ(b->DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("19-Código do cedente inválido")});
    EXPECT_FALSE(b->DataCredito.isValid());
    // Reading sets the width for the file's convênio, so the dispatcher now reports 10 where the
    // bank's constant is 0.
    EXPECT_EQ(bb.boleto.Banco()->TamanhoMaximoNossoNum(), 10);

    // A file of another bank is refused by the reader with the file's name.
    QStringList outro = linhas;
    // QString counts from 0, so index 76 is position 77 of the record, the bank number.
    outro[0].replace(76, 3, QStringLiteral("237"));
    EXPECT_EQ(Msg([&] { bb.boleto.Banco()->LerRetorno400(outro); }),
              QStringLiteral("retorno.retnão é um arquivo de retorno do Banco do Brasil"));
}

// A title comes in two lines: segment T creates it with number, due date, value and reason, and
// the U that follows adds interest, amount received and dates. The letter at position 14 tells
// them apart, and the two digits at 16 are the occurrence.
TEST(BancoBrasil, ReadsCnab240Return)
{
    BB bb(QStringLiteral("1234567"));
    const QStringList linhas = {
        Linha(240, {{1, "00100000"}, {18, "211222333000181"}, {143, "2"}, {144, "14122026"}, {158, "000055"}}),
        Linha(240, {{1, "00100011"}}),
        Linha(240, {{1, "0010001300001U"}, {78, "000000000009000"}}),  // a U before any T is skipped
        Linha(240, {{1, "0010001300002T 06"}, {45, "0000000123"}, {58, "7DOC-1"}, {74, "30122026000000000123456"},
                    {106, "SEU1"}, {214, "01"}}),
        Linha(240, {{1, "0010001300003U 06"}, {18, "000000000000150"}, {78, "000000000123606"},
                    {138, "2012202621122026"}}),
        Linha(240, {{1, "0010001300004T 02"}, {45, "0000000456"}, {58, "7DOC-2"}, {74, "00000000"}}),
        Linha(240, {{1, "0010001300005U 02"}, {138, "0000000000000000"}}),
        Linha(240, {{1, "00100015"}}),
        Linha(240, {{1, "00199999"}}),
    };
    bb.retorno(linhas);
    EXPECT_EQ(bb.boleto.NumeroArquivo, 55);
    EXPECT_EQ(bb.boleto.DataArquivo, D(2026, 12, 14));
    // Two titles from two T segments. The leading U has no title to complete and adds none.
    ASSERT_EQ(bb.boleto.ListadeBoletos().Count(), 2);
    TZUZuTitulo* a = bb.boleto.ListadeBoletos()[0];
    EXPECT_EQ(a->NossoNumero(), QStringLiteral("0000000123"));
    EXPECT_EQ(a->OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(a->ValorDocumento, Money::parse("1234.56"));
    EXPECT_EQ(a->ValorMoraJuros, Money::parse("1.5"));
    // The amount received is read from segment U; here it equals the value plus 1.50 of interest.
    EXPECT_EQ(a->ValorRecebido, Money::parse("1236.06"));
    EXPECT_EQ(a->DataOcorrencia, D(2026, 12, 20));
    EXPECT_EQ(a->DataCredito, D(2026, 12, 21));
    EXPECT_EQ(a->MotivoRejeicaoComando, QStringList{QStringLiteral("01")});
    // The meaning of a reason depends on the occurrence: "01" next to a payment tells how the
    // title was paid and is no rejection.
    EXPECT_EQ(a->DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("Por saldo")});
    TZUZuTitulo* b = bb.boleto.ListadeBoletos()[1];
    EXPECT_EQ(b->OcorrenciaOriginal.Tipo, toRetornoRegistroConfirmado);
    // Eight zeros in a date field mean no date.
    EXPECT_FALSE(b->Vencimento().isValid());
    EXPECT_FALSE(b->DataOcorrencia.isValid());
}

// The CNAB 400 detail carries the nosso número composed with the convênio; a return line
// that gives it back as the remittance wrote it makes a title holding the number of the
// title registered, whatever the convênio's length and the wallet's width.
TEST(BancoBrasil, Cnab400ReturnFindsTheTitleItRegistered)
{
    // The last column is the number as stored, and its width varies. A six-digit convênio stores 5
    // digits with wallet 18 and 11 with wallet 16, although both compose the same 11-digit field
    // in the file.
    struct Caso {
        const char* convenio;
        const char* carteira;
        const char* nosso;
        const char* guardado;
    } casos[] = {
        {"1234", "17", "4567", "0004567"},
        {"123456", "18", "12345", "12345"},
        {"123456", "16", "777", "00000000777"},
        {"1234567", "17", "123", "0000000123"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.convenio);
        BB bb(QLatin1String(c.convenio));
        TZUZuTitulo* t = bb.titulo(QLatin1String(c.carteira), QLatin1String(c.nosso), Money(10), D(2026, 12, 30));
        ASSERT_EQ(t->NossoNumero(), QLatin1String(c.guardado));
        const QString d = bb.remessa(1)[1];
        const bool longo = QByteArray(c.convenio).size() >= 7;
        // Takes the field from the detail just written: 17 digits at position 64 for a long
        // convênio, or 11 at position 63 without the check digit. The return line below puts it
        // back at the same place.
        const QString campo = longo ? F(d, 64, 17) : F(d, 63, 11);
        bb.retorno({Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "1234"}, {32, "00012345"}, {77, "001"}, {95, "151226"}}),
                    Linha(400, {{1, longo ? "7" : "1"}, {longo ? 64 : 63, campo}, {81, "00"}, {107, QLatin1String(c.carteira) + QStringLiteral("06")},
                                {147, "301226"}}),
                    Linha(400, {{1, "9"}})});
        // Only the title from the return is in the list, so the comparison that follows cannot
        // pick up the one registered above.
        ASSERT_EQ(bb.boleto.ListadeBoletos().Count(), 1);
        EXPECT_EQ(bb.boleto.ListadeBoletos()[0]->NossoNumero(), QLatin1String(c.guardado));
    }
}

// An instruction the layout has no code for would go as "01", a new registration: refused.
TEST(BancoBrasil, AStopProtestIsRefusedNotSentAsARegistration)
{
    BB x(QStringLiteral("1234567"));
    TZUZuTitulo* t = x.titulo(QStringLiteral("17"), QStringLiteral("123"), Money::parse("150"), D(2026, 12, 30));
    // Changed after the title is built, so that number, wallet and value are valid and the
    // occurrence is the only thing left to refuse.
    t->OcorrenciaOriginal.Tipo = toRemessaSustarProtesto;
    EsperaRecusaSemCodigo(x, t, 400);
}

// An instruction the layout has no code for would go as "01", a new registration: refused.
TEST(BancoBrasil, Cnab240AStopProtestIsRefusedNotSentAsARegistration)
{
    for (TZUZuLayoutRemessa layout : {c240}) {
        SCOPED_TRACE(int(layout));
        // A convênio of six digits, as in the test of the 240-column segments, with a wallet and
        // number that layout accepts.
        BB x(QStringLiteral("123456"));
        x.boleto.LayoutRemessa = layout;
        TZUZuTitulo* t = x.titulo(QStringLiteral("18"), QStringLiteral("12345"), Money::parse("150"), D(2026, 12, 30));
        t->OcorrenciaOriginal.Tipo = toRemessaSustarProtesto;
        EsperaRecusaSemCodigo(x, t, layout == c240 ? 240 : 400);
    }
}
