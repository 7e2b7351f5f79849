// Banese: the nosso-número check digit, the key and the bar code, the printed fields,
// the CNAB 400 differences from Banestes, the CNAB 240 remittance with its counters and
// the CNAB 240 return reader (segments T, U and W).
#include <gtest/gtest.h>

#include "LeituraTeste.h"
#include "bankslips/banks/ZUZuBancoBanese.h"

using namespace layoutteste;

namespace {

// Drives the Banese layout through titles, CNAB 400 and CNAB 240 remittances and returns, and
// compares the results with literal texts. The constructor fills in the payee, whose agency,
// account, digit and code reappear inside the expected keys, headers and return files, so changing
// a value here means changing those literals too. Titles are added first, then remessa gives the
// file back as lines; retorno sends lines through the reader into the same title list. layout()
// reaches the bank class directly for the ASBACE key and the readers, and its cast holds because
// the component is built with cobBanese.
struct Banese : Componente {
    Banese() : Componente(cobBanese)
    {
        TZUZuCedente* c = cedente();
        c->setAgencia(QStringLiteral("34"));
        // Joined with the digit below, the account gives up its first zero to fit nine places of
        // the key: 007654321 and 5 become 076543215.
        c->setConta(QStringLiteral("007654321"));
        c->ContaDigito = QStringLiteral("5");
        // The return header has to match this code: 54321 at position 59 and 5 at 64. Changing one
        // side alone makes the CNAB 240 return tests fail with the payee mismatch message.
        c->CodigoCedente = QStringLiteral("543215");
        c->Convenio = QStringLiteral("4711");
    }
    TZUZuBancoBanese* layout() { return static_cast<TZUZuBancoBanese*>(boleto.Banco()->BancoClass()); }
};

}  // namespace

TEST(Banese, CheckDigitKeyBarCodeAndPrintedFields)
{
    // The digits agree with weights 2 to 10 from the right and 11 minus the remainder of the sum
    // by 11. For 000012345 the sum is 50, the remainder 6 and the digit 5. For 204681357 the sum
    // is 188, the remainder 1, and the resulting 10 is written as 0. The last two rows need the
    // weight 10 on the ninth digit.
    struct Caso {
        const char* nosso;
        const char* dv;
        const char* campo;
    } casos[] = {
        {"000012345", "5", "000123455"},
        {"000000019", "1", "000000191"},
        {"000000001", "9", "000000019"},
        // Numbers that fill the nine digits keep their check digit.
        {"204681357", "0", "2046813570"},
        {"300000000", "3", "3000000003"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nosso);
        Banese b;
        TZUZuTitulo* t = b.titulo(QStringLiteral("1"), QLatin1String(c.nosso), Money(1), D(2024, 3, 1));
        EXPECT_EQ(b.boleto.Banco()->CalcularDigitoVerificador(t), QLatin1String(c.dv));
        EXPECT_EQ(b.boleto.Banco()->MontarCampoNossoNumero(t), QLatin1String(c.campo));
        // Asked a second time on purpose: building the field must not append the digit to the
        // title, or the next call would work on a longer number. The check on NossoNumero below
        // guards the same rule.
        EXPECT_EQ(b.boleto.Banco()->MontarCampoNossoNumero(t), QLatin1String(c.campo));
        EXPECT_EQ(t->NossoNumero(), QLatin1String(c.nosso));
    }

    Banese b;
    TZUZuBanco* banco = b.boleto.Banco();
    // The short number is stored with zeros to nine places, which is how 000012345 gets into the
    // key.
    TZUZuTitulo* t = b.titulo(QStringLiteral("1"), QStringLiteral("12345"), Money::parse("123.45"), D(2024, 3, 1));
    // The 25 digits are agency 34, account and digit 076543215, number 000012345, bank 047 and two
    // check digits, 85.
    EXPECT_EQ(b.layout()->CalcularCampoASBACE(t), QStringLiteral("3407654321500001234504785"));
    const QString codigo = banco->MontarCodigoBarras(t);
    // Bank 047, currency 9, check digit 4, due factor 9642 (days from 7 October 1997 to 1 March
    // 2024), value 0000012345 in cents, then the 25-digit key: 44 digits.
    EXPECT_EQ(codigo, QStringLiteral("04794964200000123453407654321500001234504785"));
    EXPECT_EQ(b.layout()->ASBACE(), QStringLiteral("3407 6543 2150 0001 2345 0478 5"));
    EXPECT_EQ(banco->MontarLinhaDigitavel(codigo, t), QStringLiteral("04793.40762 54321.500008 12345.047851 4 96420000012345"));
    EXPECT_EQ(banco->MontarCampoCodigoCedente(t), QStringLiteral("34/076543215"));
    // A key that is not all digits cannot be weighted.
    b.cedente()->ContaDigito = QStringLiteral("X");
    // The failure has to come out as a message naming the key, not as a bar code with a wrong
    // digit in it.
    EXPECT_TRUE(Msg([&] { banco->MontarCodigoBarras(t); }).startsWith(QStringLiteral("Chave ASBACE inválida")));
    // A base text of another length makes no 44-digit bar code.
    b.cedente()->ContaDigito = QStringLiteral("5");
    b.cedente()->setAgencia(QStringLiteral("3"));
    b.cedente()->setAgencia(QStringLiteral("A3"));
    // Just the presence of some error is required here, not its wording.
    EXPECT_FALSE(Msg([&] { banco->MontarCodigoBarras(t); }) == QStringLiteral("<nada>"));
}

TEST(Banese, Cnab400DiffersFromBanestesInNameAndNossoNumero)
{
    Banese b;
    b.titulo(QStringLiteral("1"), QStringLiteral("12345"), Money::parse("123.45"), D(2024, 3, 10));
    b.titulo(QStringLiteral("1"), QStringLiteral("204681357"), Money::parse("1"), D(2024, 3, 10));
    const QStringList l = b.remessa();
    // A header, one detail for each of the two titles and a trailer.
    ASSERT_EQ(l.size(), 4);
    for (const QString& x : l)
        EXPECT_EQ(x.size(), 400);
    EXPECT_EQ(F(l[0], 77, 11), QStringLiteral("047BANESE  "));
    // Nine digits of the number followed by its check digit, the same ten characters
    // MontarCampoNossoNumero gives.
    EXPECT_EQ(F(l[1], 63, 10), QStringLiteral("0000123455"));
    EXPECT_EQ(F(l[2], 63, 10), QStringLiteral("2046813570"));
    EXPECT_EQ(F(l[1], 140, 3), QStringLiteral("047"));

    const QStringList retorno = {
        Linha(400, {{1, "02RETORNO01COBRANCA"}, {47, "BUFFET"}, {77, "047BANESE"}, {95, "050324"}}),
        Linha(400, {{1, "1"}, {2, "02"}, {4, "11222333000181"}, {63, "2046813570"}, {109, "06"}}),
        Linha(400, {{1, "9"}}),
    };
    b.retorno(retorno);
    ASSERT_EQ(b.boleto.ListadeBoletos().Count(), 1);
    // The reader drops the tenth character, the check digit, so the title gets back the nine-digit
    // number it was sent with. The two titles added for the remittance are gone from the list by
    // now.
    EXPECT_EQ(b.boleto.ListadeBoletos()[0]->NossoNumero(), QStringLiteral("204681357"));
    QStringList outro = retorno;
    // QString counts from 0, so index 76 is file position 77, where the header carries the bank
    // code.
    outro[0].replace(76, 3, QStringLiteral("021"));
    EXPECT_EQ(Msg([&] { b.layout()->LerRetorno400(outro); }), QStringLiteral("retorno.retnão é um arquivo de retorno do Banese"));
}

TEST(Banese, Cnab240ReadsBackWithCounters)
{
    Banese b;
    // Without this the component writes 400-column records, as the test above shows.
    b.boleto.LayoutRemessa = c240;
    TZUZuTitulo* a = b.titulo(QStringLiteral("1"), QStringLiteral("12345"), Money::parse("123.45"), D(2024, 3, 10));
    a->ValorMoraJuros = Money::parse("1.5");
    a->PercentualMulta = 2;
    // Five days after the due date, which segment P carries as a two-digit term.
    a->setDataProtesto(D(2024, 3, 15));
    a->setDiasDeProtesto(5);
    a->EspecieDoc = QStringLiteral("dm");
    TZUZuTitulo* c = b.titulo(QStringLiteral("1"), QStringLiteral("2"), Money::parse("10.05"), D(2024, 4, 1));
    c->setDataBaixa(D(2024, 5, 1));
    c->EspecieDoc = QStringLiteral("XYZ");
    c->Sacado.NomeSacado = QStringLiteral("Um nome de pagador que passa de quarenta letras");
    // With no number of its own, the title is sent with DOC-2 in that field of segment P.
    c->SeuNumero.clear();

    // A remittance that stopped before its trailer leaves nothing behind.
    b.boleto.Banco()->GerarRegistroTransacao240(a);

    // The same file is generated twice to prove that counters and totals start again with each
    // header. If they ran on, the second round would show a batch total of 267.00 instead of
    // 133.50 and record counts beyond 8 and 10.
    for (int rodada = 0; rodada < 2; ++rodada) {
        SCOPED_TRACE(rodada);
        const QStringList l = b.remessa(12);
        // File header, batch header, segments P, Q and R for two titles, batch trailer and file
        // trailer: 1 + 1 + 6 + 1 + 1.
        ASSERT_EQ(l.size(), 10);
        for (const QString& x : l)
            EXPECT_EQ(x.size(), 240);
        EXPECT_EQ(F(l[0], 1, 8), QStringLiteral("04700000"));
        EXPECT_EQ(F(l[0], 19, 14), QStringLiteral("11222333000181"));
        EXPECT_EQ(F(l[0], 33, 20), QStringLiteral("00000000000000004711"));
        // Agency in five places, a zero for its digit, account in twelve places and the account
        // digit.
        EXPECT_EQ(F(l[0], 53, 19), QStringLiteral("000340000007654321" "5"));
        EXPECT_EQ(F(l[0], 103, 30).trimmed(), QStringLiteral("BANESE"));
        // Code 1 for a remittance, date 16122026, time 102030 and file number 000012, which is the
        // argument given to remessa.
        EXPECT_EQ(F(l[0], 143, 21), QStringLiteral("116122026102030000012"));
        EXPECT_EQ(F(l[0], 192, 20), QStringLiteral("    REMESSA-PRODUCAO"));
        EXPECT_EQ(F(l[1], 1, 18), QStringLiteral("0470001" "1R01  060 2"));
        EXPECT_EQ(F(l[1], 184, 16), QStringLiteral("0000001216122026"));
        TZUZuTitulo* titulos[] = {a, c};
        for (int i = 0; i < 2; ++i) {
            const QString& p = l[2 + 3 * i];
            const QString& q = l[3 + 3 * i];
            const QString& r = l[4 + 3 * i];
            TZUZuTitulo* t = titulos[i];
            // The sequence number counts titles here, not records: P, Q and R of the first title
            // share 00001 and those of the second share 00002.
            const QString numero = QStringLiteral("%1").arg(i + 1, 5, 10, QLatin1Char('0'));
            EXPECT_EQ(F(p, 1, 17), QStringLiteral("04700013") + numero + QStringLiteral("P 01"));
            EXPECT_EQ(F(q, 1, 17), QStringLiteral("04700013") + numero + QStringLiteral("Q 01"));
            EXPECT_EQ(F(r, 1, 17), QStringLiteral("04700013") + numero + QStringLiteral("R 01"));
            // The first two digits of the number are not sent. 000012345 becomes 0012345, and
            // comparing as integers leaves the zero padding of the 20-place field out of it.
            EXPECT_EQ(F(p, 38, 20).toLongLong(), ZUZu::OnlyNumber(t->NossoNumero()).mid(2).toLongLong());
            EXPECT_EQ(F(p, 63, 15).trimmed(), t->NumeroDocumento);
            EXPECT_EQ(D8(p, 78), t->Vencimento());
            EXPECT_EQ(V(p, 86, 15), t->ValorDocumento);
            EXPECT_EQ(D8(p, 110), t->DataDocumento);
            EXPECT_EQ(F(q, 19, 15), QStringLiteral("000011144477735"));
            EXPECT_EQ(F(q, 129, 8), QStringLiteral("29010120"));
        }
        const QString& pa = l[2];
        // The lower-case dm is still recognised as kind 02, while the unknown XYZ of the other
        // title falls to 99.
        EXPECT_EQ(F(pa, 107, 3), QStringLiteral("02N"));
        // Interest code 1, a zero date and 150 cents per day. A title without interest gets code 3
        // and zeros, as the second one shows.
        EXPECT_EQ(F(pa, 118, 24), QStringLiteral("100000000000000000000150"));
        EXPECT_EQ(F(pa, 196, 25), QString(21, QLatin1Char('0')) + QStringLiteral("SEU1"));
        // Protest code 1 with 05 days, then write-off code 2 with 060 days, as this title has no
        // write-off date. The second title has one, 30 days after its due date, and gets 1 and
        // 030, with 3 and 00 for no protest.
        EXPECT_EQ(F(pa, 221, 20), QStringLiteral("1052060090000000000" "1"));
        // A percentage fine: code 2, charged from 11 March 2024, the day after the due date, at
        // 2.00 percent.
        EXPECT_EQ(F(l[4], 66, 24), QStringLiteral("211032024000000000000200"));
        const QString& pc = l[5];
        EXPECT_EQ(F(pc, 107, 2), QStringLiteral("99"));
        EXPECT_EQ(F(pc, 118, 24), QStringLiteral("300000000000000000000000"));
        EXPECT_EQ(F(pc, 196, 25), QString(20, QLatin1Char('0')) + QStringLiteral("DOC-2"));
        EXPECT_EQ(F(pc, 221, 7), QStringLiteral("3001030"));
        EXPECT_EQ(F(l[6], 34, 40), QStringLiteral("Um nome de pagador que passa de quarenta"));
        // A name shorter than the field is filled with blanks on the left, here 24 of them before
        // 16 letters.
        EXPECT_EQ(F(l[3], 34, 40), QStringLiteral("                        Maria das Festas"));
        EXPECT_EQ(F(l[7], 66, 24), QStringLiteral("000000000000000000000000"));
        // Eight records in the batch (its header, six segments, its trailer), two titles, and
        // 123.45 + 10.05 = 133.50 in cents.
        EXPECT_EQ(F(l[8], 1, 46), QStringLiteral("04700015         000008000002") + QStringLiteral("00000000000013350"));
        // One batch and ten records, now counting the file header and trailer as well.
        EXPECT_EQ(F(l[9], 1, 35), QStringLiteral("04799999         000001000010000000"));
    }
}

TEST(Banese, Cnab240RefusesInstructionsItWouldSendAsRegistrations)
{
    for (TZUZuTipoOcorrencia tipo : {toRemessaBaixar, toRemessaProtestar, toRemessaAlterarVencimento}) {
        Banese b;
        b.boleto.LayoutRemessa = c240;
        b.titulo(QStringLiteral("1"), QStringLiteral("1"), Money(10), D(2024, 3, 10));
        // The refused instruction comes after a title that is fine to register, so the error has
        // to stop the whole file, not just leave out one title.
        TZUZuTitulo* t = b.titulo(QStringLiteral("1"), QStringLiteral("2"), Money(10), D(2024, 3, 10));
        t->OcorrenciaOriginal.Tipo = tipo;
        EXPECT_TRUE(Msg([&] { b.remessa(); }).startsWith(QStringLiteral("O layout CNAB240 do Banese só registra títulos")));
        EXPECT_FALSE(b.arquivoGravado());
    }
}

TEST(Banese, ReadsCnab240Return)
{
    Banese b;
    // Segment T opens a title, and U or W adds to the title opened last. The first title is a
    // settlement with amounts in U; the second is a rejection whose reasons are spread over T and
    // W.
    const QStringList linhas = {
        Linha(240, {{1, "04700000"}, {73, "BUFFET DO ARQUIVO"}, {53, "   34"}, {59, "54321"}, {64, "5"}, {143, "2"},
                    {158, "000077"}}),
        Linha(240, {{1, "04700011"}, {18, "2"}, {19, "011222333000181"}, {192, "05032024"}, {200, "06032024"}}),
        Linha(240, {{1, "0470001300001"}, {14, "T"}, {16, "06"}, {40, "01"}, {42, "000000000012345"}, {59, "DOC-1"},
                    {74, "10032024"}, {82, "000000000012345"}, {97, "000"}, {100, "12345"}, {106, "SEU1"},
                    {149, "Maria"}, {199, "000000000000150"}, {214, "0301"}}),
        Linha(240, {{1, "0470001300002"}, {14, "U"}, {18, "000000000000050"}, {78, "000000000012000"},
                    {93, "000000000012395"}, {138, "12032024"}, {146, "13032024"}}),
        Linha(240, {{1, "0470001300003"}, {14, "T"}, {16, "03"}, {42, "2"}, {97, "237"}, {106, "000000"}, {214, "05"}}),
        Linha(240, {{1, "0470001300004"}, {14, "W"}, {16, "03"}, {29, "08"}}),
        Linha(240, {{1, "04700015"}}),
        Linha(240, {{1, "04799999"}}),
    };
    b.retorno(linhas);
    EXPECT_EQ(b.boleto.NumeroArquivo, 77);
    EXPECT_EQ(b.boleto.DataArquivo, D(2024, 3, 5));
    EXPECT_EQ(b.boleto.DataCreditoLanc, D(2024, 3, 6));
    // The header names BUFFET DO ARQUIVO, so this shows that reading leaves the payee's own name
    // alone.
    EXPECT_EQ(b.cedente()->Nome, QStringLiteral("Buffet Alegria Ltda"));
    ASSERT_EQ(b.boleto.ListadeBoletos().Count(), 2);
    TZUZuTitulo* a = b.boleto.ListadeBoletos()[0];
    EXPECT_EQ(a->NossoNumero(), QStringLiteral("000012345"));
    EXPECT_EQ(a->Carteira(), QStringLiteral("01"));
    EXPECT_EQ(a->SeuNumero, QStringLiteral("SEU1"));
    EXPECT_EQ(a->OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    // Position 214 holds 0301: 03 is the settlement code and 01 the form of payment, read as
    // Dinheiro.
    EXPECT_EQ(a->CodigoLiquidacao, QStringLiteral("03"));
    EXPECT_EQ(a->CodigoLiquidacaoDescricao, QStringLiteral("Agências CAIXA"));
    EXPECT_EQ(a->Liquidacao.FormaPagto, QStringLiteral("Dinheiro"));
    // The file says bank 000 with settlement code 03, and the title gets 104. A bank that is
    // filled in, such as 237 in the second title, is kept.
    EXPECT_EQ(a->Liquidacao.Banco, 104);
    EXPECT_EQ(a->Liquidacao.Agencia, QStringLiteral("12345"));
    EXPECT_EQ(a->Vencimento(), D(2024, 3, 10));
    EXPECT_EQ(a->ValorDocumento, Money::parse("123.45"));
    EXPECT_EQ(a->ValorDespesaCobranca, Money::parse("1.5"));
    EXPECT_EQ(a->ValorMoraJuros, Money::parse("0.5"));
    EXPECT_EQ(a->ValorPago, Money::parse("120"));
    EXPECT_EQ(a->ValorRecebido, Money::parse("123.95"));
    EXPECT_EQ(a->DataOcorrencia, D(2024, 3, 12));
    EXPECT_EQ(a->DataCredito, D(2024, 3, 13));
    // In a settlement the digits at position 214 must not also be taken as rejection reasons.
    EXPECT_TRUE(a->MotivoRejeicaoComando.isEmpty());
    TZUZuTitulo* c = b.boleto.ListadeBoletos()[1];
    EXPECT_EQ(c->OcorrenciaOriginal.Tipo, toRetornoRegistroRecusado);
    // The file's field is all zeros and the document number is blank, so both fall back to the
    // nosso número with its nine digits.
    EXPECT_EQ(c->SeuNumero, QStringLiteral("000000002"));
    EXPECT_EQ(c->NumeroDocumento, QStringLiteral("000000002"));
    EXPECT_EQ(c->Liquidacao.Banco, 237);
    // The 05 of segment T arrives without its zero and the 08 of segment W as written; both land
    // in one list, in file order.
    EXPECT_EQ(c->MotivoRejeicaoComando, (QStringList{QStringLiteral("5"), QStringLiteral("08")}));
    ASSERT_EQ(c->DescricaoMotivoRejeicaoComando.size(), 2);
    EXPECT_EQ(c->DescricaoMotivoRejeicaoComando[1], QStringLiteral("NOSSO NUMERO INVALIDO"));

    EXPECT_EQ(TZUZuBancoBanese::CodigoLiquidacao_Descricao(2), QStringLiteral("Casa Lotérica"));
    // A code without a description gives an empty text, not an error.
    EXPECT_EQ(TZUZuBancoBanese::CodigoLiquidacao_Descricao(1), QString());
    EXPECT_EQ(TZUZuBancoBanese::CodigoLiquidacao_Descricao(9), QString());

    // A number of more than nine significant digits is refused by the title.
    QStringList longo = linhas;
    longo[4].replace(41, 15, QStringLiteral("000001234567890"));
    EXPECT_EQ(Msg([&] { b.retorno(longo); }), QStringLiteral("Tamanho Máximo do Nosso Número é: 9"));

    // Another payee's account is refused before the list changes.
    b.cedente()->CodigoCedente = QStringLiteral("999999");
    EXPECT_TRUE(Msg([&] { b.retorno(linhas); }).contains(QStringLiteral("não correspondem aos dados do Cedente")));
    // The list held titles before this call and is emptied on the way to the reader, so zero means
    // that nothing was added before the refusal.
    EXPECT_EQ(b.boleto.ListadeBoletos().Count(), 0);
    // Another bank's file.
    QStringList outro = linhas;
    outro[0].replace(0, 3, QStringLiteral("021"));
    EXPECT_EQ(Msg([&] { b.layout()->LerRetorno240(outro); }), QStringLiteral("retorno.retnão é um arquivo de retorno do Banese"));
}

// The protest term has two digits: a longer one is refused in words, never sent cut to its
// first two digits.
TEST(Banese, AProtestTermLongerThanTwoDigitsIsRefusedNotCut)
{
    for (TZUZuLayoutRemessa layout : {c240}) {
        Banese b;
        b.boleto.LayoutRemessa = layout;
        TZUZuTitulo* t = b.titulo(QStringLiteral("1"), QStringLiteral("1"), Money(10), D(2024, 3, 10));
        t->setDataProtesto(D(2024, 6, 17));  // 99 days
        // The protest date stays and the due date moves one day back, so the term grows without
        // setDataProtesto being called again. The limit therefore has to be tested when the file
        // is generated.
        t->setVencimento(D(2024, 3, 9));     // moved afterwards: 100 days
        EXPECT_EQ(Msg([&] { b.remessa(); }), QStringLiteral("Prazo de 100 dias de protesto: o banco aceita no máximo 99 dias."))
            << int(layout);
        EXPECT_FALSE(b.arquivoGravado()) << int(layout);
    }
}

// Segment P holds three digits of write-off days: a longer term, the due date moved after
// it was set, is refused in words instead of being sent as its first three digits.
TEST(Banese, AWriteOffTermLongerThanThreeDigitsIsRefusedNotCut)
{
    Banese b;
    b.boleto.LayoutRemessa = c240;
    TZUZuTitulo* t = b.titulo(QStringLiteral("1"), QStringLiteral("1"), Money(10), D(2024, 3, 10));
    // 999 days is the longest term that fits the field; the next line pushes it one day over.
    t->setDataBaixa(D(2024, 3, 10).addDays(999));
    t->setVencimento(D(2024, 3, 9));  // moved afterwards: 1000 days
    EXPECT_EQ(Msg([&] { b.remessa(); }), QStringLiteral("Prazo de 1000 dias para baixa/devolução: o banco aceita no máximo 999 dias."));
    EXPECT_FALSE(b.arquivoGravado());
}

// The CNAB 240 remittance takes the nosso número from its third digit on: a number whose first
// two digits are not zeros is refused in words, not registered as another; one that fits goes
// out and comes back in the return as the title's own.
TEST(Banese, Cnab240NossoNumeroIsRegisteredAsTheTitlesOrRefused)
{
    {
        Banese b;
        b.boleto.LayoutRemessa = c240;
        b.titulo(QStringLiteral("1"), QStringLiteral("123456789"), Money(10), D(2024, 3, 10));
        // Dropping the first two digits of 123456789 would leave 3456789, the number of some other
        // title.
        EXPECT_TRUE(Msg([&] { b.remessa(); }).contains(QStringLiteral("seria registrado com outro número")));
        EXPECT_FALSE(b.arquivoGravado());
    }
    Banese b;
    b.boleto.LayoutRemessa = c240;
    TZUZuTitulo* t = b.titulo(QStringLiteral("1"), QStringLiteral("1234567"), Money(10), D(2024, 3, 10));
    // Copied now because retorno empties the title list, and the last check must not go through t
    // after that.
    const QString nosso = t->NossoNumero();
    const QStringList l = b.remessa();
    const QString p = b.segmento240(l, QLatin1Char('P'));
    ASSERT_EQ(p.size(), 240);
    EXPECT_EQ(F(p, 38, 20), QStringLiteral("00000000000001234567"));
    // The return takes the number from the segment just written. The 20-place field starts at 38,
    // so position 43 gives its last 15 digits, 000000001234567, the width segment T has at 42.
    b.retorno({
        Linha(240, {{1, "04700000"}, {73, "BUFFET DO ARQUIVO"}, {53, "   34"}, {59, "54321"}, {64, "5"}, {143, "2"},
                    {158, "000077"}}),
        Linha(240, {{1, "04700011"}, {18, "2"}, {19, "011222333000181"}}),
        Linha(240, {{1, "0470001300001"}, {14, "T"}, {16, "06"}, {40, "01"}, {42, F(p, 43, 15)}}),
        Linha(240, {{1, "04700015"}}),
        Linha(240, {{1, "04799999"}}),
    });
    ASSERT_EQ(b.boleto.ListadeBoletos().Count(), 1);
    EXPECT_EQ(b.boleto.ListadeBoletos()[0]->NossoNumero(), nosso);
}
