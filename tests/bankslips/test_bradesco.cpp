// Bradesco: check digit with "P", bar code, CNAB 400 with message records, CNAB 240,
// and both return readers with their reason rules.
#include <gtest/gtest.h>

#include "LayoutTeste.h"

using namespace layoutteste;

namespace {

// A component set to Bradesco with its payee data. The payee code 4567 and the agreement 998877
// are deliberately different: the CNAB 400 header carries the first and the CNAB 240 header the
// second, so a mix-up shows at once. The account has five digits and must come out padded to
// seven.
struct Bradesco : Componente {
    Bradesco() : Componente(cobBradesco)
    {
        TZUZuCedente* c = cedente();
        c->setAgencia(QStringLiteral("1234"));
        c->AgenciaDigito = QStringLiteral("5");
        c->setConta(QStringLiteral("12345"));
        c->ContaDigito = QStringLiteral("6");
        c->CodigoCedente = QStringLiteral("4567");
        c->Convenio = QStringLiteral("998877");
    }
};

}  // namespace

// Modulo 11 of wallet + number with weights 2 to 7: remainder 1 is "P", 0 is "0".
TEST(Bradesco, CheckDigitBarCodeAndDigitableLine)
{
    // Number 2 in wallet 09 adds 2 x 2 + 9 x 7 = 67, remainder 1, so "P"; number 7 adds 77,
    // remainder 0, so "0"; number 3 adds 69, remainder 3, so 11 - 3 = "8". The first two due dates
    // lie on either side of the restart of the due date factor: 7099 in 2017, but 1676 in 2026.
    // The second case also has a short agency and account, padded to 0567 and 0098765.
    struct Caso {
        const char* agencia;
        const char* conta;
        const char* carteira;
        const char* nosso;
        QDate venc;
        const char* valor;
        const char* campo;
        const char* codigo;
        const char* linha;
    } casos[] = {
        {"1234", "0012345", "09", "2", QDate(2017, 3, 15), "123.45", "09/00000000002-P",
         "23791709900000123451234090000000000200123450", "23791.23405 90000.000001 02001.234505 1 70990000012345"},
        {"567", "98765", "06", "12345", QDate(2026, 12, 30), "1234.56", "06/00000012345-7",
         "23799167600001234560567060000001234500987650", "23790.56704 60000.001234 45009.876504 9 16760000123456"},
        {"1234", "12345", "09", "7", QDate(2026, 12, 30), "1", "09/00000000007-0", nullptr, nullptr},
        {"1234", "12345", "09", "3", QDate(2026, 12, 30), "1", "09/00000000003-8", nullptr, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.campo);
        Bradesco b;
        b.cedente()->setAgencia(QLatin1String(c.agencia));
        b.cedente()->setConta(QLatin1String(c.conta));
        TZUZuTitulo* t = b.titulo(QLatin1String(c.carteira), QLatin1String(c.nosso), Money::parse(QLatin1String(c.valor)), c.venc);
        TZUZuBanco* banco = b.boleto.Banco();
        EXPECT_EQ(banco->MontarCampoNossoNumero(t), QLatin1String(c.campo));
        // The last two cases are about the check digit alone and have no bar code to compare.
        if (c.codigo) {
            const QString codigo = banco->MontarCodigoBarras(t);
            // The free field reads agency (4), wallet (2), number (11), account (7) and a closing
            // 0. In the first case that is 1234 09 00000000002 0012345 0.
            EXPECT_EQ(codigo, QLatin1String(c.codigo));
            EXPECT_EQ(banco->MontarLinhaDigitavel(codigo, t), QLatin1String(c.linha));
        }
    }
    Bradesco b;
    // The field is made from the payee's data alone, so it needs no title and a null one is
    // accepted.
    EXPECT_EQ(b.boleto.Banco()->MontarCampoCodigoCedente(nullptr), QStringLiteral("1234-5/0012345-6"));
    // A wallet with a letter cannot make a bar code of digits.
    TZUZuTitulo* t = b.titulo(QStringLiteral("0A"), QStringLiteral("2"), Money(1), D(2026, 12, 30));
    // The title accepts this wallet; the refusal comes only when the bar code is put together.
    EXPECT_TRUE(Msg([&] { b.boleto.Banco()->MontarCodigoBarras(t); }).startsWith(QStringLiteral("Código de barras inválido")));
    EXPECT_EQ(Msg([&] { t->setNossoNumero(QStringLiteral("123456789012")); }),
              QStringLiteral("Tamanho Máximo do Nosso Número é: 11"));
}

TEST(Bradesco, Cnab400ReadsBackWithMessageRecords)
{
    Bradesco b;
    TZUZuTitulo* a = b.titulo(QStringLiteral("09"), QStringLiteral("2"), Money::parse("123.45"), D(2027, 3, 10));
    a->setDataProtesto(D(2027, 3, 15));
    // The first line goes into the title record itself, from column 335, and the other two into a
    // record of type 2 right after it.
    a->Mensagem = QStringList{QStringLiteral("linha um"), QStringLiteral("linha dois"), QStringLiteral("linha tres")};
    a->MultaValorFixo = true;
    a->PercentualMulta = 5;  // an amount: 5 of 123.45 is 4.05 %
    TZUZuTitulo* c = b.titulo(QStringLiteral("09"), QStringLiteral("7"), Money::parse("200"), D(2027, 4, 1));
    // This title has no messages, so no type 2 record may follow it.
    c->OcorrenciaOriginal.Tipo = toRemessaOutrasOcorrencias;
    c->Sacado.CEP = QStringLiteral("12345-678");
    c->DataDesconto = D(2027, 3, 25);
    c->ValorDesconto = Money::parse("7.5");

    const QStringList l = b.remessa(12);
    // Header, first title, its message record, second title and trailer. The sequence number
    // counts the message record too.
    ASSERT_EQ(l.size(), 5);
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400);
        EXPECT_EQ(F(l[i], 395, 6).toInt(), i + 1);
    }
    EXPECT_EQ(F(l[0], 27, 20), QStringLiteral("00000000000000004567"));
    EXPECT_EQ(F(l[0], 77, 18), QStringLiteral("237BRADESCO       "));
    // The digits at the end are the file number passed to remessa(12).
    EXPECT_EQ(F(l[0], 109, 9), QStringLiteral("MX0000012"));

    const QString& d1 = l[1];
    // Wallet 009, agency 01234, account 0012345 and its digit 6.
    EXPECT_EQ(F(d1, 22, 16), QStringLiteral("0090123400123456"));
    // Code 2 and a rate with two decimals. The layout takes a percentage here, so the fixed amount
    // of 5 is turned into its share of the face value, 4.05 %, and written as 0405.
    EXPECT_EQ(F(d1, 66, 5), QStringLiteral("20405"));
    EXPECT_EQ(F(d1, 71, 12), QStringLiteral("00000000002P"));
    EXPECT_EQ(F(d1, 109, 2), QStringLiteral("01"));
    EXPECT_EQ(F(d1, 121, 19), QStringLiteral("1003270000000012345"));
    // Instruction 06 with the protest days, 05, counted from the due date to the protest date.
    EXPECT_EQ(F(d1, 157, 4), QStringLiteral("0605"));
    EXPECT_EQ(F(d1, 148, 2), QStringLiteral("01"));
    EXPECT_EQ(F(d1, 335, 60).trimmed(), QStringLiteral("LINHA UM"));
    const QString& m = l[2];
    EXPECT_EQ(F(m, 1, 1), QStringLiteral("2"));
    EXPECT_EQ(F(m, 2, 80).trimmed(), QStringLiteral("LINHA DOIS"));
    EXPECT_EQ(F(m, 82, 80).trimmed(), QStringLiteral("LINHA TRES"));
    EXPECT_EQ(F(m, 162, 160).trimmed(), QString());
    // The message record repeats the wallet, agency, account, number and check digit of the title
    // above it, the values found there in columns 22 and 71.
    EXPECT_EQ(F(m, 367, 28), QStringLiteral("009012340012345600000000002P"));

    const QString& d2 = l[3];
    EXPECT_EQ(F(d2, 71, 12), QStringLiteral("000000000070"));
    EXPECT_EQ(F(d2, 109, 2), QStringLiteral("31"));
    // Without protest days the instructions are 9999, whatever the occurrence.
    EXPECT_EQ(F(d2, 157, 4), QStringLiteral("9999"));
    EXPECT_EQ(F(d2, 127, 13), QStringLiteral("0000000020000"));
    // Discount date and amount side by side: 25 March 2027 and 7.50.
    EXPECT_EQ(F(d2, 174, 19), QStringLiteral("2503270000000000750"));
    EXPECT_EQ(F(d2, 327, 8), QStringLiteral("12345678"));  // the CEP as digits only
    EXPECT_EQ(F(l[4], 1, 1), QStringLiteral("9"));
}

TEST(Bradesco, FixedFineOverTheFaceValue)
{
    Bradesco b;
    TZUZuTitulo* t = b.titulo(QStringLiteral("09"), QStringLiteral("2"), Money::parse("200"), D(2027, 3, 10));
    t->MultaValorFixo = true;
    t->PercentualMulta = 5;
    // A null date must be written as six zeros, which the last check on this file looks for.
    t->DataDesconto = QDate();
    const QStringList l = b.remessa();
    // 5 over a face value of 200 is 2.5 %, written as 0250.
    EXPECT_EQ(F(l[1], 67, 4), QStringLiteral("0250"));
    EXPECT_EQ(F(l[1], 174, 6), QStringLiteral("000000"));

    // Segment R sends the amount as an amount (code "1"), not as a rate of 5 %.
    Bradesco x;
    x.boleto.LayoutRemessa = c240;
    TZUZuTitulo* u = x.titulo(QStringLiteral("09"), QStringLiteral("2"), Money::parse("200"), D(2027, 3, 10));
    u->MultaValorFixo = true;
    u->PercentualMulta = 5;
    const QStringList r = x.remessa();
    ASSERT_EQ(F(r[4], 14, 1), QStringLiteral("R"));
    // Code 1, the day after the due date and the amount 5.00 in fifteen digits.
    EXPECT_EQ(F(r[4], 66, 24), QStringLiteral("111032027000000000000500"));
}

TEST(Bradesco, Cnab240SegmentsTrailersAndFineDate)
{
    Bradesco b;
    b.boleto.LayoutRemessa = c240;
    TZUZuTitulo* a = b.titulo(QStringLiteral("09"), QStringLiteral("2"), Money::parse("123.45"), D(2027, 3, 10));
    a->PercentualMulta = 2;
    // The interest and fine dates differ on purpose, so that taking one for the other would show
    // in segment R.
    a->DataMoraJuros = D(2027, 3, 11);
    a->DataMulta = D(2027, 3, 20);
    TZUZuTitulo* c = b.titulo(QStringLiteral("09"), QStringLiteral("7"), Money::parse("10"), D(2027, 4, 1));
    c->PercentualMulta = 2;  // no fine date: the day after the due date
    c->Sacado.CEP = QStringLiteral("12345-678");

    const QStringList l = b.remessa(3);
    // File header, batch header, segments P, Q and R for each of the two titles, batch trailer and
    // file trailer: 2 + 6 + 2 = 10. So l[2] to l[4] belong to the first title and l[5] to l[7] to
    // the second.
    ASSERT_EQ(l.size(), 10);
    for (const QString& linha : l)
        EXPECT_EQ(linha.size(), 240);
    EXPECT_EQ(F(l[0], 33, 20), QStringLiteral("00000000000000998877"));
    EXPECT_EQ(F(l[0], 158, 14), QStringLiteral("00000308406250"));
    // The segment number starts at 1 after the batch header and runs on through both titles.
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(F(l[2 + i], 9, 5).toInt(), i + 1);
    // Wallet 009, five zeros, the eleven-digit number and its check digit P.
    EXPECT_EQ(F(l[2], 38, 20), QStringLiteral("0090000000000000002P"));
    EXPECT_EQ(F(l[2], 78, 23), QStringLiteral("10032027000000000012345"));
    // An interest date was set, yet without interest the field is code 3 followed by a zero date
    // and a zero amount.
    EXPECT_EQ(F(l[2], 118, 24), QStringLiteral("300000000000000000000000"));
    EXPECT_EQ(F(l[2], 107, 2), QStringLiteral("02"));
    EXPECT_EQ(F(l[6], 129, 8), QStringLiteral("12345678"));
    // The fine date is the fine's own, not the interest date.
    EXPECT_EQ(F(l[4], 66, 24), QStringLiteral("220032027000000000000200"));
    EXPECT_EQ(F(l[7], 66, 9), QStringLiteral("202042027"));
    // The batch trailer counts the six segments plus the batch header and itself; the file trailer
    // below counts one batch and all ten lines.
    EXPECT_EQ(F(l[8], 18, 6), QStringLiteral("000008"));
    EXPECT_EQ(F(l[9], 18, 12), QStringLiteral("000001000010"));
}

TEST(Bradesco, BadInputWritesNoFile)
{
    Bradesco b;
    // The payee code goes into a numeric field of the header, so a letter must stop the remittance
    // instead of reaching the file.
    b.cedente()->CodigoCedente = QStringLiteral("45X7");
    b.titulo(QStringLiteral("09"), QStringLiteral("2"), Money(10), D(2027, 3, 10));
    EXPECT_TRUE(Msg([&] { b.remessa(); }).contains(QStringLiteral("não é numérico")));
    EXPECT_FALSE(b.arquivoGravado());
}

TEST(Bradesco, ReadsCnab400ReturnWithItsReasons)
{
    Bradesco b;
    // Builds a title line from pairs of column and text. Only what the reasons depend on varies:
    // the occurrence in column 109, the reason codes from 319, two digits each, and the single
    // character in 295.
    auto detalhe = [](const char* ocorrencia, const char* motivos, const char* c295) {
        return Linha(400, {{1, "1"}, {2, "02"}, {4, "11222333000181"}, {22, "009"}, {26, "1234"}, {30, "0012345"},
                           {37, "6"}, {38, "SEU1"}, {71, "00000000002"}, {109, QLatin1String(ocorrencia)},
                           {111, "200327"}, {117, "DOC-1"}, {147, "100327"}, {153, "0000000012345"},
                           {176, "0000000000250"}, {254, "0000000012000"}, {295, QLatin1String(c295)},
                           {296, "210327"}, {319, QLatin1String(motivos)}});
    };
    const QStringList linhas = {
        Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "00000000000000004567"}, {77, "237BRADESCO"}, {95, "190327"},
                    {109, "00077"}, {380, "220327"}}),
        detalhe("06", "0000000000", " "), detalhe("19", "0000000000", "A"), detalhe("03", "0800000000", " "),
        detalhe("03", "0000000000", " "), detalhe("02", "0000000000", " "), Linha(400, {{1, "9"}}),
    };
    b.retorno(linhas);
    EXPECT_EQ(b.boleto.NumeroArquivo, 77);
    // The header gives the file date in column 95 and the credit date in column 380, both as day,
    // month and two-digit year.
    EXPECT_EQ(b.boleto.DataArquivo, D(2027, 3, 19));
    EXPECT_EQ(b.boleto.DataCreditoLanc, D(2027, 3, 22));
    const TListadeBoletos& lista = b.boleto.ListadeBoletos();
    ASSERT_EQ(lista.Count(), 5);
    TZUZuTitulo* t = lista[0];
    EXPECT_EQ(t->NossoNumero(), QStringLiteral("00000000002"));
    EXPECT_EQ(t->Carteira(), QStringLiteral("09"));
    EXPECT_EQ(t->OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(t->ValorDocumento, Money::parse("123.45"));
    // The received amount comes from column 254 and may differ from the face value in column 153:
    // here 120.00 against 123.45.
    EXPECT_EQ(t->ValorRecebido, Money::parse("120"));
    EXPECT_EQ(t->ValorDespesaCobranca, Money::parse("2.5"));
    EXPECT_EQ(t->Vencimento(), D(2027, 3, 10));
    EXPECT_EQ(t->DataOcorrencia, D(2027, 3, 20));
    EXPECT_EQ(t->DataCredito, D(2027, 3, 21));
    // The ten digits hold up to five codes, but the zero pairs after the first add nothing, so
    // each title has a single reason. Occurrence 19 ignores them and takes the character of column
    // 295. The code 00 depends on the occurrence: "Sem Motivo" for 03, an accepted occurrence for
    // 02.
    struct { int i; QStringList motivos; QStringList textos; } es[] = {
        {0, {QStringLiteral("00")}, {QStringLiteral("00-Titulo pago com dinheiro")}},
        {1, {QStringLiteral("A")}, {QStringLiteral("A - Aceito")}},
        {2, {QStringLiteral("08")}, {QStringLiteral("Nosso numero invalido")}},
        {3, {QStringLiteral("00")}, {QStringLiteral("Sem Motivo")}},
        {4, {QStringLiteral("00")}, {QStringLiteral("00-Ocorrencia aceita")}},
    };
    for (const auto& e : es) {
        EXPECT_EQ(lista[e.i]->MotivoRejeicaoComando, e.motivos) << e.i;
        EXPECT_EQ(lista[e.i]->DescricaoMotivoRejeicaoComando, e.textos) << e.i;
    }

    // Another payee's company code is refused before any title is read.
    b.cedente()->CodigoCedente = QStringLiteral("9999");
    EXPECT_EQ(Msg([&] { b.retorno(linhas); }), QStringLiteral("Código da Empresa do arquivo inválido"));
    // A reason code that is not a number stops the reading.
    b.cedente()->CodigoCedente = QStringLiteral("4567");
    // A copy is spoiled, with the payee code put back first, so the only thing left to fail is the
    // reason "0X".
    QStringList ruim = linhas;
    ruim[1] = detalhe("03", "0X00000000", " ");
    EXPECT_THROW(b.retorno(ruim), std::exception);
}

TEST(Bradesco, ReadsCnab240Return)
{
    Bradesco b;
    // Segments T and U together make one title: T brings the number, due date and face value, U
    // the amount received and the dates. The second T has no U after it and still has to count as
    // a title.
    const QStringList linhas = {
        Linha(240, {{1, "23700000"}, {18, "211222333000181"}, {33, "998877"}, {73, "BUFFET"}, {143, "2"},
                    {144, "18032027"}, {158, "000009"}}),
        Linha(240, {{1, "23700011"}}),
        Linha(240, {{1, "2370001300001T 06"}, {38, "00000000002"}, {58, "9DOC-1"}, {74, "10032027000000000012345"},
                    {106, "SEU1"}, {199, "000000000000250"}}),
        Linha(240, {{1, "2370001300002U 06"}, {78, "000000000012100"}, {138, "2003202721032027"}}),
        Linha(240, {{1, "2370001300003T 04"}, {38, "00000000007"}, {58, "9DOC-2"}}),
        Linha(240, {{1, "23700015"}}),
        Linha(240, {{1, "23799999"}}),
    };
    b.retorno(linhas);
    EXPECT_EQ(b.boleto.NumeroArquivo, 9);
    ASSERT_EQ(b.boleto.ListadeBoletos().Count(), 2);
    TZUZuTitulo* t = b.boleto.ListadeBoletos()[0];
    EXPECT_EQ(t->NossoNumero(), QStringLiteral("00000000002"));
    EXPECT_EQ(t->OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(t->ValorRecebido, Money::parse("121"));
    EXPECT_EQ(t->DataCredito, D(2027, 3, 21));
    EXPECT_EQ(b.boleto.ListadeBoletos()[1]->OcorrenciaOriginal.Tipo, toRetornoTransferenciaCarteiraEntrada);
    EXPECT_EQ(b.boleto.Banco()->TipoOcorrenciaToDescricao(toRetornoRecebimentoInstrucaoSustarProtesto),
              QStringLiteral("46-Instrução para Cancelar Protesto Confirmada"));
    EXPECT_EQ(b.boleto.Banco()->CodMotivoRejeicaoToDescricao(toRetornoLiquidado, 99), QStringLiteral("99 - Outros Motivos"));
    // From here on the descriptions are asked for under CNAB 400. The last one passes a remittance
    // type and gets the text of code 02.
    b.boleto.LayoutRemessa = c400;
    EXPECT_EQ(b.boleto.Banco()->TipoOcorrenciaToDescricao(toRetornoDesagendamentoDebitoAutomatico),
              QStringLiteral("35-Desagendamento do débito automático"));
    EXPECT_EQ(b.boleto.Banco()->TipoOcorrenciaToDescricao(toRemessaRegistrar), QStringLiteral("02-Entrada Confirmada"));
}

// Segment T returns the title's identification as segment P wrote it (wallet, five zeros,
// the eleven digits and the check digit): the title read back holds the registered
// title's number, so that it is found by it.
TEST(Bradesco, Cnab240ReturnFindsTheTitleItRegistered)
{
    Bradesco b;
    b.boleto.LayoutRemessa = c240;
    TZUZuTitulo* t = b.titulo(QStringLiteral("09"), QStringLiteral("2"), Money(10), D(2027, 3, 10));
    const QString registrado = t->NossoNumero();
    ASSERT_EQ(registrado, QStringLiteral("00000000002"));
    const QStringList remessa = b.remessa();
    // Column 14 holds the segment letter. With one title there is a single P, and the ASSERT below
    // keeps an empty line from being used as its source.
    QString p;
    for (const QString& l : remessa)
        if (F(l, 14, 1) == QLatin1String("P"))
            p = l;
    ASSERT_FALSE(p.isEmpty());
    // The return carries columns 38 to 57 of segment P untouched: 009, 00000, 00000000002 and P.
    // The test above puts only the eleven digits in column 38, so the reader has to cope with both
    // forms.
    b.retorno({Linha(240, {{1, "23700000"}, {18, "211222333000181"}, {143, "2"}, {144, "18032027"}, {158, "000009"}}),
               Linha(240, {{1, "23700011"}}),
               Linha(240, {{1, "2370001300001T 06"}, {38, F(p, 38, 20)}, {58, "9DOC-1"}}),
               Linha(240, {{1, "2370001300002U 06"}}), Linha(240, {{1, "23700015"}}), Linha(240, {{1, "23799999"}})});
    ASSERT_EQ(b.boleto.ListadeBoletos().Count(), 1);
    EXPECT_EQ(b.boleto.ListadeBoletos()[0]->NossoNumero(), registrado);
}

// An instruction the layout has no code for would go as "01", a new registration: refused.
TEST(Bradesco, AStopProtestIsRefusedNotSentAsARegistration)
{
    Bradesco x;
    TZUZuTitulo* t = x.titulo(QStringLiteral("09"), QStringLiteral("2"), Money::parse("150"), D(2027, 3, 10));
    // Everything else in the title is valid, so the occurrence is the only possible reason for the
    // refusal.
    t->OcorrenciaOriginal.Tipo = toRemessaSustarProtesto;
    EsperaRecusaSemCodigo(x, t, 400);
}

// An instruction the layout has no code for would go as "01", a new registration: refused.
TEST(Bradesco, Cnab240AStopProtestIsRefusedNotSentAsARegistration)
{
    for (TZUZuLayoutRemessa layout : {c240}) {
        SCOPED_TRACE(int(layout));
        Bradesco x;
        x.boleto.LayoutRemessa = layout;
        TZUZuTitulo* t = x.titulo(QStringLiteral("09"), QStringLiteral("2"), Money::parse("150"), D(2026, 12, 30));
        t->OcorrenciaOriginal.Tipo = toRemessaSustarProtesto;
        // The last argument follows the layout of the loop, so another layout can be added to the
        // list without changing the body.
        EsperaRecusaSemCodigo(x, t, layout == c240 ? 240 : 400);
    }
}
