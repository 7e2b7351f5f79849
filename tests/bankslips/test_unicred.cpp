// Unicred ES (136) and Unicred RS (091): check digits with "P", bar codes of digits
// only, the CNAB 400 records read back field by field, and the return reader.
#include <gtest/gtest.h>

#include "LayoutTeste.h"
#include "platform/Formats.h"
#include "tests/support/QtPrinters.h"

using namespace layoutteste;

namespace {

// Runs the two Unicred variants through one fixture: a payee is set up, titles are added, and then
// either the bank object is asked for check digits and codes, remessa() produces CNAB 400 lines,
// or retorno() reads lines built here. Expected values are literals, so a change to the payee, the
// due dates or the amounts ripples into the strings below. Columns count from 1, and F(line,
// column, length) cuts a field out for comparison. The refusal tests go through Msg, which yields
// the error text of the call, and arquivoGravado() then tells whether a file was written.
struct Unicred : Componente {
    explicit Unicred(TZUZuTipoCobranca tipo) : Componente(tipo)
    {
        // These values reappear inside the expected strings. Agency 1234 with account 12345 and
        // digit 6 gives 1234 0000123456 in the bar code, and company code 4567 is what the return
        // header must carry. Change one here and those literals must change too.
        TZUZuCedente* c = cedente();
        c->setAgencia(QStringLiteral("1234"));
        c->AgenciaDigito = QStringLiteral("5");
        c->setConta(QStringLiteral("12345"));
        c->ContaDigito = QStringLiteral("6");
        c->CodigoCedente = QStringLiteral("4567");
    }
    TZUZuBanco* banco() { return boleto.Banco(); }
};

QString RetornoHeader(const char* banco)
{
    // The company code sits at column 27, zero-filled to twenty digits, and is what the reader
    // checks against the payee. Dates are day, month, two-digit year: 190327 at 95 becomes the
    // file date 2027-03-19, and 220327 at 380 the credit date 2027-03-22.
    return Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "00000000000000004567"}, {47, "BUFFET ALEGRIA"},
                       {77, QLatin1String(banco)}, {95, "190327"}, {380, "220327"}});
}

QString RetornoDetalhe(const char* conta, const char* ocorrencia, const char* motivos, const char* c295 = " ")
{
    // Amounts are thirteen digits with two implied decimals, so 0000000010000 at 153 is 100.00 and
    // 0000000009800 at 254 is 98.00 received. Column 319 holds five two-digit reasons run
    // together. The account at 30 has a width that depends on the bank, ten digits for ES and
    // seven for RS, so the caller passes it already padded.
    return Linha(400, {{1, "1"}, {2, "02"}, {4, "11222333000181"}, {22, "021"}, {25, "1234"}, {30, QLatin1String(conta)},
                       {42, "6"}, {71, "0000001236P"}, {109, QLatin1String(ocorrencia)}, {111, "200327"},
                       {117, "DOC-1"}, {147, "100327"}, {153, "0000000010000"}, {254, "0000000009800"},
                       {295, QLatin1String(c295)}, {296, "210327"}, {319, QLatin1String(motivos)}});
}

}  // namespace

TEST(Unicred, CheckDigitsBarCodesAndDigitableLines)
{
    // A null codigo means the row checks the digit and the printed number but skips the bar code
    // and the digitable line. Worked modulo 11 for ES 1236: 6x2 + 3x3 + 2x4 + 1x5 = 34, remainder
    // 1, and 11 - 1 = 10 is written "P". For RS the wallet 21 in front counts as well: 1234 gives
    // 30 + 1x6 + 2x7 = 50, remainder 6, digit 5.
    struct Caso {
        TZUZuTipoCobranca banco;
        const char* nosso;
        const char* dv;
        const char* campo;
        const char* codigo;
        const char* linha;
    } casos[] = {
        {cobUnicredES, "1236", "P", "0000001236-P", "13691167600000100001234000012345600000012360",
         "13691.23409 00012.345609 00000.123604 1 16760000010000"},
        {cobUnicredES, "1234", "3", "0000001234-3", "13691167600000100001234000012345600000012343",
         "13691.23409 00012.345609 00000.123430 1 16760000010000"},
        {cobUnicredES, "1235", "1", "0000001235-1", nullptr, nullptr},
        {cobUnicredRS, "1234", "5", "21/0000001234-5", "09192167600000100001234000012345600000012345",
         "09191.23406 00012.345609 00000.123455 2 16760000010000"},
        {cobUnicredRS, "1237", "P", "21/0000001237-P", "09193167600000100001234000012345600000012370",
         "09191.23406 00012.345609 00000.123703 3 16760000010000"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.campo);
        Unicred u(c.banco);
        // Due date and amount are the same for each row, so the block 1676 0000010000 stays fixed:
        // 30 December 2026 is 676 days after 22 February 2025, where the factor restarted at 1000,
        // and 100.00 is 10000 cents.
        TZUZuTitulo* t = u.titulo(QStringLiteral("21"), QLatin1String(c.nosso), Money(100), D(2026, 12, 30));
        EXPECT_EQ(u.banco()->CalcularDigitoVerificador(t), QLatin1String(c.dv));
        EXPECT_EQ(u.banco()->MontarCampoNossoNumero(t), QLatin1String(c.campo));
        if (c.codigo) {
            // The 44 digits split as 136, 9, check digit 1, 1676, 0000010000, then agency 1234,
            // account and digit 0000123456, number 0000001236 and its digit. A "P" cannot go into
            // a digits-only code, so it becomes 0 there, while the printed number keeps the
            // letter.
            const QString codigo = u.banco()->MontarCodigoBarras(t);
            EXPECT_EQ(codigo, QLatin1String(c.codigo));
            // The line is built from the bar code just returned: its last 25 digits are cut into
            // groups of 5, 10 and 10, each followed by a check digit of its own. The bar code's
            // check digit comes next, then factor and amount.
            EXPECT_EQ(u.banco()->MontarLinhaDigitavel(codigo, t), QLatin1String(c.linha));
        }
    }
    Unicred es(cobUnicredES);
    EXPECT_EQ(es.banco()->MontarCampoCodigoCedente(nullptr), QStringLiteral("1234-5/0000012345-6"));
    // An account whose digits would be cut out of the bar code is refused.
    es.cedente()->setConta(QStringLiteral("1234567890"));
    TZUZuTitulo* t = es.titulo(QStringLiteral("21"), QStringLiteral("1"), Money(1), D(2026, 12, 30));
    EXPECT_TRUE(Msg([&] { es.banco()->MontarCodigoBarras(t); }).contains(QStringLiteral("não cabe no código de barras")));
    Unicred rs(cobUnicredRS);
    // The same account is padded to seven digits here and to ten for ES, a difference the return
    // tests depend on as well.
    EXPECT_EQ(rs.banco()->MontarCampoCodigoCedente(nullptr), QStringLiteral("1234-5/0012345-6"));
}

TEST(Unicred, EsCnab400ReadsBack)
{
    Unicred u(cobUnicredES);
    TZUZuTitulo* a = u.titulo(QStringLiteral("21"), QStringLiteral("1236"), Money::parse("100"), D(2027, 3, 10));
    // The fine of 2 percent is written with two implied decimals, 0000000200 at column 95. The
    // monthly interest of 0.5 becomes 0000000000050 at 161, with code 2 at 105.
    a->CodigoMulta = cmPercentual;
    a->PercentualMulta = 2;
    a->ValorMoraJuros = Money::parse("0.5");
    a->CodigoMoraJuros = cjTaxaMensal;
    a->CodigoDesconto = cdValorFixo;
    // A date this old is written as zeros at 174, yet the discount value 1.25 still goes out at
    // 180 as 0000000000125.
    a->DataDesconto = D(1999, 12, 31);
    a->ValorDescontoAntDia = Money::parse("1.25");
    a->ValorAbatimento = Money::parse("3");  // only a rebate command writes it
    a->Sacado.NomeSacado = QStringLiteral("João da Festança");
    TZUZuTitulo* b = u.titulo(QStringLiteral("21"), QStringLiteral("1234"), Money::parse("50"), D(2027, 4, 1));
    // With this command the rebate of 3.00 does reach column 206, as 0000000000300. The first
    // title has the same ValorAbatimento but is a plain registration, so its field stays zero.
    b->OcorrenciaOriginal.Tipo = toRemessaConcederAbatimento;
    b->ValorAbatimento = Money::parse("3");
    b->Sacado.Pessoa = pOutras;
    b->DataDesconto = D(2027, 3, 25);

    const QStringList l = u.remessa(9);
    // Header, two details and trailer. The fatal form of the check matters because the lines are
    // indexed directly from here on.
    ASSERT_EQ(l.size(), 4);
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400);
        // The sequence number fills the last six columns, 395 to 400, and starts at 1 on the
        // header.
        EXPECT_EQ(F(l[i], 395, 6).toInt(), i + 1);
    }
    EXPECT_EQ(F(l[0], 27, 20), QStringLiteral("00000000000000004567"));
    EXPECT_EQ(F(l[0], 47, 30).trimmed(), QStringLiteral("BUFFET ALEGRIA LTDA"));
    EXPECT_EQ(F(l[0], 77, 18), QStringLiteral("136UNICRED        "));
    // Date in six characters, seven blanks, then the remittance number 9 passed to remessa(),
    // zero-filled to ten digits.
    EXPECT_EQ(F(l[0], 95, 23), QStringLiteral("161226       0000000009"));

    const QString& d = l[1];
    // Text values may be shorter than their field because the comparison trims blanks. Zero-filled
    // numbers are not shortened by trimming, so their literals need the full width. The payer's
    // name also shows that accents are removed and letters raised to capitals.
    struct Campo {
        int pos;
        int len;
        const char* valor;
    } campos[] = {
        {1, 1, "1"},           {2, 5, "01234"},        {7, 1, "5"},          {8, 12, "000000012345"},
        {20, 1, "6"},          {21, 1, "0"},           {22, 3, "021"},       {25, 13, "0000000000000"},
        {38, 25, "SEU1"},      {63, 5, "13600"},       {93, 1, "0"},         {94, 1, "2"},
        {95, 10, "0000000200"}, {105, 1, "2"},         {106, 1, "0"},        {109, 2, "01"},
        {111, 10, "SEU1"},     {121, 6, "100327"},     {127, 13, "0000000010000"}, {140, 10, "0000000000"},
        {150, 1, "1"},         {151, 6, "011226"},     {157, 4, "0000"},     {161, 13, "0000000000050"},
        {174, 6, "000000"},    {180, 13, "0000000000125"}, {193, 11, "0000001236P"}, {204, 2, "00"},
        {206, 13, "0000000000000"}, {219, 2, "01"},    {221, 14, "00011144477735"},
        {235, 40, "JOAO DA FESTANCA"}, {275, 40, "RUA DAS FLORES 100"}, {315, 12, "CENTRO"},
        {327, 8, "29010120"},  {335, 20, "VITORIA"},   {355, 2, "ES"},
    };
    for (const Campo& c : campos)
        EXPECT_EQ(F(d, c.pos, c.len).trimmed(), QString::fromUtf8(c.valor)) << c.pos;
    const QString& e = l[2];
    EXPECT_EQ(F(e, 105, 1), QStringLiteral("5"));  // no interest
    EXPECT_EQ(F(e, 109, 2), QStringLiteral("04"));
    EXPECT_EQ(F(e, 174, 6), QStringLiteral("250327"));
    EXPECT_EQ(F(e, 193, 11), QStringLiteral("00000012343"));
    EXPECT_EQ(F(e, 206, 13), QStringLiteral("0000000000300"));
    EXPECT_EQ(F(e, 219, 2), QStringLiteral("99"));
    EXPECT_EQ(F(l[3], 1, 1), QStringLiteral("9"));

    // The bank numbers its own slips: zeros and digit "0".
    u.cedente()->ResponEmissao = tbBancoEmite;
    // The records are generated a second time from the same titles. The first one still holds
    // number 1236, so the zeros come from the payee's setting and not from an empty title.
    EXPECT_EQ(F(u.remessa()[1], 193, 11), QStringLiteral("00000000000"));
}

TEST(Unicred, RefusesWhatWouldLoseDigits)
{
    Unicred u(cobUnicredES);
    // Eight digits are one more than the file's account field holds. The message quotes the
    // account padded to ten digits, the ES width, although the limit it states is seven.
    u.cedente()->setConta(QStringLiteral("12345678"));
    u.titulo(QStringLiteral("21"), QStringLiteral("1"), Money(10), D(2027, 3, 10));
    EXPECT_EQ(Msg([&] { u.remessa(); }),
              QStringLiteral("A conta \"0012345678\" tem mais de 7 dígitos e não cabe no arquivo do Unicred."));
    EXPECT_FALSE(u.arquivoGravado());
    // Seven digits fit, so the account no longer triggers the refusal and the two-character digit
    // set next is what gets reported.
    u.cedente()->setConta(QStringLiteral("1234567"));
    u.cedente()->ContaDigito = QStringLiteral("12");
    EXPECT_TRUE(Msg([&] { u.remessa(); }).startsWith(QStringLiteral("O dígito da conta \"12\"")));
    EXPECT_FALSE(u.arquivoGravado());

    Unicred r(cobUnicredRS);
    TZUZuTitulo* t = r.titulo(QStringLiteral("21"), QStringLiteral("1"), Money(10), D(2027, 3, 10));
    // From 10 March to 18 June 2027 is 100 days, and the setter itself raises the error.
    EXPECT_EQ(Msg([&] { t->setDataProtesto(D(2027, 6, 18)); }), QStringLiteral("Prazo de 100 dias de protesto: o banco aceita no máximo 99 dias."));  // 100 days
    // One day less is 99, the highest value accepted. Moving the due date back to 9 March
    // afterwards makes it 100 again without passing through this setter, so remessa() has to check
    // the term for itself.
    t->setDataProtesto(D(2027, 6, 17));
    t->setVencimento(D(2027, 3, 9));  // moved afterwards: the remittance still refuses it
    // Any message will do here: the test asks that the remittance is refused, not how the refusal
    // is worded.
    EXPECT_NE(Msg([&] { r.remessa(); }), QStringLiteral("<nada>"));
    EXPECT_FALSE(r.arquivoGravado());
}

TEST(Unicred, RsCnab400ReadsBackWithMessageRecords)
{
    Unicred u(cobUnicredRS);
    TZUZuTitulo* a = u.titulo(QStringLiteral("21"), QStringLiteral("1237"), Money::parse("100"), D(2027, 3, 10));
    a->setDataProtesto(D(2027, 4, 24));  // 45 days
    a->ValorAbatimento = Money::parse("3");
    a->Mensagem = QStringList{QStringLiteral("primeira"), QStringLiteral("segunda"), QStringLiteral("terceira")};
    TZUZuTitulo* b = u.titulo(QStringLiteral("21"), QStringLiteral("1234"), Money::parse("50"), D(2027, 4, 1));
    // This command puts 9999 in columns 157 to 160, where the first title has 0645: 06 and then
    // the 45 days from 10 March to 24 April.
    b->OcorrenciaOriginal.Tipo = toRemessaOutrasOcorrencias;
    b->Mensagem = QStringList{QStringLiteral("so uma")};
    TZUZuTitulo* c = u.titulo(QStringLiteral("21"), QStringLiteral("1235"), Money::parse("50"), D(2027, 4, 1));
    c->OcorrenciaOriginal.Tipo = toRemessaBaixar;

    const QStringList l = u.remessa(9);
    // Header, then detail and message for the first two titles, a lone detail for the third, which
    // has no message, and the trailer: 1 + 2 + 2 + 1 + 1 = 7. The indexes used below follow from
    // this order.
    ASSERT_EQ(l.size(), 7);
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400);
        EXPECT_EQ(F(l[i], 395, 6).toInt(), i + 1);
    }
    EXPECT_EQ(F(l[0], 77, 3) + F(l[0], 108, 3), QStringLiteral("091113"));
    const QString& d = l[1];
    // The pieces are agency 01234 with digit 5, the account in twelve digits, its digit 6, a zero,
    // wallet 021, then agency 01234, account 0012345 and digit 6 again. The second copy has the
    // account at column 30, the same place the return detail uses.
    EXPECT_EQ(F(d, 2, 36), QStringLiteral("012345000000012345") + QStringLiteral("60021") + QStringLiteral("0123400123456"));
    EXPECT_EQ(F(d, 63, 5), QStringLiteral("09100"));
    EXPECT_EQ(F(d, 68, 15), QStringLiteral("00000000001237P"));
    EXPECT_EQ(F(d, 109, 2), QStringLiteral("01"));
    EXPECT_EQ(F(d, 111, 10).trimmed(), QStringLiteral("DOC-1"));
    EXPECT_EQ(F(d, 157, 4), QStringLiteral("0645"));
    EXPECT_EQ(F(d, 193, 13), QStringLiteral("0000001237P00"));
    // Unlike ES, the rebate is written on a plain registration too.
    EXPECT_EQ(F(d, 206, 13), QStringLiteral("0000000000300"));
    EXPECT_EQ(F(d, 327, 8), QStringLiteral("29010120"));  // "29010-120" as digits, nothing cut
    const QString& m = l[2];
    EXPECT_EQ(F(m, 1, 1), QStringLiteral("2"));
    // Every line of the message, the first included: the detail has no field for any.
    EXPECT_EQ(F(m, 2, 80).trimmed(), QStringLiteral("PRIMEIRA"));
    EXPECT_EQ(F(m, 82, 80).trimmed(), QStringLiteral("SEGUNDA"));
    EXPECT_EQ(F(m, 162, 80).trimmed(), QStringLiteral("TERCEIRA"));
    // Columns 242 to 321 are the unused fourth message field. It must be blanks, as must the rest
    // up to 366, so that the title's identification starts at 367.
    EXPECT_EQ(F(m, 242, 125), QString(125, u' '));
    // Wallet 021, agency 01234, account 0012345, digit 6, then the number in eleven digits with
    // its "P". These 28 characters end at 394, right before the sequence number.
    EXPECT_EQ(F(m, 367, 28), QStringLiteral("021012340012345600000001237P"));
    EXPECT_EQ(F(l[3], 1, 1), QStringLiteral("1"));
    EXPECT_EQ(F(l[3], 157, 4), QStringLiteral("9999"));
    EXPECT_EQ(F(l[4], 1, 1), QStringLiteral("2"));  // a one-line message has its record too
    EXPECT_EQ(F(l[4], 2, 80).trimmed(), QStringLiteral("SO UMA"));
    EXPECT_EQ(F(l[5], 157, 4), QStringLiteral("0000"));
    EXPECT_EQ(F(l[6], 1, 1), QStringLiteral("9"));
    // Five lines do not fit the record's four fields: refused, no file.
    Unicred cinco(cobUnicredRS);
    TZUZuTitulo* t = cinco.titulo(QStringLiteral("21"), QStringLiteral("1"), Money(10), D(2027, 4, 1));
    t->Mensagem = QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"), QStringLiteral("5")};
    EXPECT_TRUE(Msg([&] { cinco.remessa(); }).contains(QStringLiteral("no máximo 4 linhas")));
    EXPECT_FALSE(cinco.arquivoGravado());
}

TEST(Unicred, ReadsCnab400Return)
{
    for (TZUZuTipoCobranca tipo : {cobUnicredES, cobUnicredRS}) {
        SCOPED_TRACE(int(tipo));
        Unicred u(tipo);
        // Bank name and account width must match the variant under test, while the remaining
        // fields are shared by both.
        const char* banco = tipo == cobUnicredES ? "136UNICRED" : "091UNICRED";
        const char* conta = tipo == cobUnicredES ? "0000012345" : "0012345";
        // Four details, each taking a different path for its reasons: a settlement, occurrence 19
        // with the flag "D" at 295, a rejection with two reasons, and occurrence 27 without any.
        // The positions in this list are used again when one line is replaced below.
        const QStringList linhas = {
            RetornoHeader(banco),
            RetornoDetalhe(conta, "06", "0000000000"),
            RetornoDetalhe(conta, "19", "0000000000", "D"),
            RetornoDetalhe(conta, "03", "0900440000"),
            RetornoDetalhe(conta, "27", "0000000000"),
            Linha(400, {{1, "9"}}),
        };
        u.retorno(linhas);
        EXPECT_EQ(u.boleto.DataArquivo, D(2027, 3, 19));
        EXPECT_EQ(u.boleto.DataCreditoLanc, D(2027, 3, 22));
        // A reference, not a copy: the later readings in this loop refill the same list, and its
        // count is checked again after the failed one.
        const TListadeBoletos& lista = u.boleto.ListadeBoletos();
        ASSERT_EQ(lista.Count(), 4);
        TZUZuTitulo* t = lista[0];
        // The file has 0000001236P; the title keeps the ten digits and drops the check digit.
        EXPECT_EQ(t->NossoNumero(), QStringLiteral("0000001236"));
        EXPECT_EQ(t->Carteira(), QStringLiteral("21"));
        EXPECT_EQ(t->OcorrenciaOriginal.Tipo, toRetornoLiquidado);
        EXPECT_EQ(t->OcorrenciaOriginal.Descricao(), QStringLiteral("06-Liquidação Normal"));
        EXPECT_EQ(t->ValorDocumento, Money(100));
        EXPECT_EQ(t->ValorRecebido, Money::parse("98"));
        EXPECT_EQ(t->Vencimento(), D(2027, 3, 10));
        EXPECT_EQ(t->DataCredito, D(2027, 3, 21));
        EXPECT_EQ(t->DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("00-Titulo pago com dinheiro")});
        // For occurrence 19 the description comes from the flag at column 295, not from the zero
        // reasons at 319.
        EXPECT_EQ(lista[1]->DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("D - Desprezado")});
        // The field 0900440000 splits into 09, 00, 44, 00, 00. Zero pairs are skipped rather than
        // ending the scan, otherwise 44 would be lost.
        EXPECT_EQ(lista[2]->MotivoRejeicaoComando, (QStringList{QStringLiteral("09"), QStringLiteral("44")}));
        EXPECT_EQ(lista[2]->DescricaoMotivoRejeicaoComando,
                  (QStringList{QStringLiteral("09-Nosso numero duplicado"), QStringLiteral("44-Agencia cedente nao prevista")}));
        EXPECT_EQ(lista[3]->MotivoRejeicaoComando, QStringList{QStringLiteral("00")});
        EXPECT_EQ(lista[3]->DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("Sem Motivo")});

        // Another payee's company code, or another account, is refused.
        u.cedente()->CodigoCedente = QStringLiteral("9999");
        EXPECT_EQ(Msg([&] { u.retorno(linhas); }), QStringLiteral("Código da Empresa do arquivo inválido"));
        // The valid code goes back first, because a wrong one would be reported before the account
        // is looked at.
        u.cedente()->CodigoCedente = QStringLiteral("4567");
        u.cedente()->setConta(QStringLiteral("54321"));
        const QString msg = Msg([&] { u.retorno(linhas); });
        if (tipo == cobUnicredES)
            EXPECT_EQ(msg, QStringLiteral("Agencia\\Conta do arquivo inválido"));
        else
            EXPECT_TRUE(msg.contains(QStringLiteral("não correspondem aos dados do Cedente"))) << msg.toStdString();

        // A reason that is not a number stops the reading and keeps the titles read.
        u.cedente()->setConta(QStringLiteral("12345"));
        QStringList ruim = linhas;
        // Index 3 is the third detail, after the header. Its first reason becomes "0A", which
        // fails the conversion to a number.
        ruim[3] = RetornoDetalhe(conta, "03", "0A00000000");
        EXPECT_THROW(u.retorno(ruim), EConvertError);
        // Two good titles plus the one being filled when the error came, since it is added before
        // its reasons are read. A count of 3 and not 7 also shows that the four earlier titles
        // were cleared.
        EXPECT_EQ(lista.Count(), 3);

        // Taking the payee from the file.
        u.boleto.LeCedenteRetorno = true;
        u.cedente()->CodigoCedente = QStringLiteral("1");
        // Code "1" does not match the file, yet the reading succeeds because the payee is now
        // overwritten instead of compared. The code is stored as it stands in the header, leading
        // zeros included.
        u.retorno(linhas);
        EXPECT_EQ(u.cedente()->CodigoCedente, QStringLiteral("00000000000000004567"));
        EXPECT_EQ(u.cedente()->Nome, QStringLiteral("BUFFET ALEGRIA"));
        EXPECT_EQ(u.cedente()->ContaDigito, QStringLiteral("6"));
    }
}

TEST(Unicred, OccurrenceTables)
{
    Unicred u(cobUnicredES);
    TZUZuBanco* b = u.banco();
    EXPECT_EQ(b->CodOcorrenciaToTipo(21), toRetornoAcertoControleParticipante);
    EXPECT_EQ(b->CodOcorrenciaToTipo(99), toRetornoOutrasOcorrencias);
    EXPECT_EQ(b->TipoOCorrenciaToCod(toRetornoInstrucaoRejeitada), QStringLiteral("32"));
    EXPECT_EQ(b->TipoOcorrenciaToDescricao(toRetornoLiquidadoAposBaixaOuNaoRegistro), QStringLiteral("02-Entrada Confirmada"));
    EXPECT_EQ(b->CodMotivoRejeicaoToDescricao(toRetornoLiquidado, 7), QStringLiteral("07 - Outros Motivos"));
    EXPECT_EQ(b->CodMotivoRejeicaoToDescricao(toRetornoBaixaRejeitada, 77),
              QStringLiteral("70-Transferencia para desconto nao permitido para a carteira"));
    EXPECT_EQ(b->CodMotivoRejeicaoToDescricao(toRetornoInstrucaoRejeitada, 41),
              QStringLiteral("41-Pedido cancelamento/sustação para Título sem instrução de protesto"));
    // Reason 31 is looked up together with the occurrence type: a rejected instruction and a
    // rejected change of other data give different texts for the same number.
    EXPECT_EQ(b->CodMotivoRejeicaoToDescricao(toRetornoInstrucaoRejeitada, 31),
              QStringLiteral("31-Concessão de desconto - já existe desconto anterior"));
    EXPECT_EQ(b->CodMotivoRejeicaoToDescricao(toRetornoAlteracaoOutrosDadosRejeitada, 31),
              QStringLiteral("31-Concessão de desconto já existente ( Desconto anterior )"));
    EXPECT_EQ(b->CodOcorrenciaToTipoRemessa(8), toRemessaAlterarNumeroControle);
    // Command 9 is a registration here but a protest request for RS, so the two variants cannot
    // share one table.
    EXPECT_EQ(b->CodOcorrenciaToTipoRemessa(9), toRemessaRegistrar);
    u.boleto.LayoutRemessa = c240;
    u.titulo(QStringLiteral("21"), QStringLiteral("1"), Money(10), D(2027, 3, 10));
    EXPECT_TRUE(Msg([&] { u.remessa(); }).startsWith(QStringLiteral("Função GerarRemessa240 não implementada")));

    Unicred r(cobUnicredRS);
    EXPECT_EQ(r.banco()->CodOcorrenciaToTipoRemessa(9), toRemessaProtestar);
    EXPECT_EQ(r.banco()->CodOcorrenciaToTipoRemessa(69), toRemessaCancelarRateioCredito);
    EXPECT_EQ(r.banco()->TipoOcorrenciaToDescricao(toRetornoBaixaRejeitada), QStringLiteral("27-Baixa Rejeitada"));
}

// The return gives the nosso número followed by its check digit, as the remittance wrote
// them at 193-203: the title read back holds the ten digits registered, for a digit "P"
// and a numeric digit alike.
TEST(Unicred, Cnab400ReturnFindsTheTitleItRegistered)
{
    for (TZUZuTipoCobranca tipo : {cobUnicredES, cobUnicredRS}) {
        for (const char* nosso : {"1236", "1234", "98765"}) {
            SCOPED_TRACE(std::string(nosso) + " " + std::to_string(int(tipo)));
            Unicred u(tipo);
            TZUZuTitulo* t = u.titulo(QStringLiteral("21"), QLatin1String(nosso), Money(100), D(2027, 3, 10));
            // Copied before the return is read, since that reading replaces the titles in the list
            // and t should not be used after it.
            const QString registrado = t->NossoNumero();
            const QString campo = F(u.remessa()[1], 193, 11);
            QString detalhe = RetornoDetalhe(tipo == cobUnicredES ? "0000012345" : "0012345", "06", "0000000000");
            // QString counts from 0, so index 70 is column 71. Swapping eleven characters for
            // eleven keeps the line at 400 and the later fields in place.
            detalhe.replace(70, 11, campo);
            u.retorno({RetornoHeader(tipo == cobUnicredES ? "136UNICRED" : "091UNICRED"), detalhe, Linha(400, {{1, "9"}})});
            ASSERT_EQ(u.boleto.ListadeBoletos().Count(), 1);
            EXPECT_EQ(u.boleto.ListadeBoletos()[0]->NossoNumero(), registrado);
        }
    }
}

// An instruction the layout has no code for would go as "01", a new registration: refused.
TEST(Unicred, AStopProtestIsRefusedNotSentAsARegistration)
{
    for (TZUZuTipoCobranca tipo : {cobUnicredES, cobUnicredRS}) {
        SCOPED_TRACE(int(tipo));
        Unicred x(tipo);
        TZUZuTitulo* t = x.titulo(QStringLiteral("21"), QStringLiteral("1236"), Money::parse("150"), D(2027, 3, 10));
        // The title is otherwise an ordinary one, which leaves the command as the reason for the
        // refusal.
        t->OcorrenciaOriginal.Tipo = toRemessaSustarProtesto;
        EsperaRecusaSemCodigo(x, t, 400);
    }
}
