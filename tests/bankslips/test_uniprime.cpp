// Uniprime: the Bradesco layout with bank 099 — bar code, its CNAB 400 differences
// (fine, instructions, species, message record), no CNAB 240 remittance, and both
// return readers with their own checks.
#include <gtest/gtest.h>

#include "LayoutTeste.h"
#include "platform/Formats.h"
#include "tests/support/QtPrinters.h"

using namespace layoutteste;

namespace {

// The numbers set here reappear in the expected texts of the tests below, so changing one means
// recomputing them. The message record, for instance, expects 009, then agency 01234, account
// 0012345, account digit 6, number 00000000002 and its digit P in one run of 28 characters.
struct Uniprime : Componente {
    Uniprime() : Componente(cobUniprime)
    {
        TZUZuCedente* c = cedente();
        c->setAgencia(QStringLiteral("1234"));
        c->AgenciaDigito = QStringLiteral("5");
        c->setConta(QStringLiteral("0012345"));
        c->ContaDigito = QStringLiteral("6");
        c->CodigoCedente = QStringLiteral("4567");
    }
    TZUZuBanco* banco() { return boleto.Banco(); }
};

}  // namespace

TEST(Uniprime, BarCodeAndDigitableLine)
{
    // The two numbers cover both forms of the check digit. With weights 2 to 7 from the right, 09
    // and 00000000002 sum to 67, which leaves 1 over 11 and is written P. With 00000000003 the sum
    // is 69, the remainder 3 and the digit 11 - 3 = 8.
    struct Caso {
        const char* nosso;
        const char* campo;
        const char* codigo;
        const char* linha;
    } casos[] = {
        {"2", "09/00000000002-P", "09997709900000123451234090000000000200123450",
         "09991.23409 90000.000001 02001.234505 7 70990000012345"},
        {"3", "09/00000000003-8", "09995709900000123451234090000000000300123450",
         "09991.23409 90000.000001 03001.234503 5 70990000012345"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nosso);
        Uniprime u;
        // The due date and the amount go into the bar code: 15/03/2017 is day 7099 counted from
        // 07/10/1997, and 123.45 becomes 0000012345. After them come agency 1234, wallet 09, the
        // 11-digit number, account 0012345 and a closing zero.
        TZUZuTitulo* t = u.titulo(QStringLiteral("09"), QLatin1String(c.nosso), Money::parse("123.45"), D(2017, 3, 15));
        EXPECT_EQ(u.banco()->MontarCampoNossoNumero(t), QLatin1String(c.campo));
        const QString codigo = u.banco()->MontarCodigoBarras(t);
        EXPECT_EQ(codigo, QLatin1String(c.codigo));
        // The line is built from the bar code just checked. Its lone fourth group repeats the
        // fifth digit of the code, 7 or 5, so an error there shows up in both comparisons.
        EXPECT_EQ(u.banco()->MontarLinhaDigitavel(codigo, t), QLatin1String(c.linha));
    }
}

TEST(Uniprime, Cnab400Differences)
{
    Uniprime u;
    // The date columns are set against a due date of 10/03/2027. A protest on 15/03 is five days
    // later and gives 0605, replacing both typed instructions 09 and 4. Without a protest the
    // typed ones are padded to two digits: 1 and 4 give 0104, an empty one and 4 give 0004.
    struct Caso {
        const char* especie;
        double multa;
        bool fixa;
        QDate protesto;
        QDate baixa;
        const char* instrucao1;
        TZUZuTipoOcorrencia ocorrencia;
        const char* campoEspecie;
        const char* campoMulta;
        const char* campoInstrucao;
    } casos[] = {
        {"REC", 2.5, false, D(2027, 3, 15), QDate(), "09", toRemessaRegistrar, "05", "0250", "0605"},
        // An amount: 5 of 200.00 is 2.5 % of the face value.
        {"LC", 5, true, QDate(), D(2027, 3, 20), "03", toRemessaRegistrar, "10", "0250", "0304"},
        {"Outros", 0, false, QDate(), QDate(), "", toRemessaOutrasOcorrencias, "99", "0000", "9999"},
        {"OU", 0, false, QDate(), QDate(), "1", toRemessaRegistrar, "OU", "0000", "0104"},
        {"DM", 0, false, QDate(), QDate(), "", toRemessaRegistrar, "01", "0000", "0004"},
    };
    for (const Caso& c : casos) {
        TZUZuTitulo* t = u.titulo(QStringLiteral("09"), QStringLiteral("2"), Money::parse("200"), D(2027, 3, 10));
        t->EspecieDoc = QLatin1String(c.especie);
        t->PercentualMulta = c.multa;
        t->MultaValorFixo = c.fixa;
        t->setDataProtesto(c.protesto);
        t->setDataBaixa(c.baixa);
        t->Instrucao1 = QLatin1String(c.instrucao1);
        t->Instrucao2 = QStringLiteral("4");
        t->OcorrenciaOriginal.Tipo = c.ocorrencia;
    }
    // Only the first title gets a message, so only its detail is followed by a message record.
    // That makes eight lines: header, five details, one message record and the trailer.
    u.boleto.ListadeBoletos()[0]->Mensagem = QStringList{QStringLiteral("um"), QStringLiteral("dois")};

    const QStringList l = u.remessa(5);
    ASSERT_EQ(l.size(), 8);
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400);
        EXPECT_EQ(F(l[i], 395, 6).toInt(), i + 1);
    }
    EXPECT_EQ(F(l[0], 77, 18), QStringLiteral("099UNIPRIME       "));
    // Index 2 is left out because the message record of the first title stands there and pushes
    // the other details down by one.
    const int linhas[] = {1, 3, 4, 5, 6};
    for (int k = 0; k < 5; ++k) {
        SCOPED_TRACE(casos[k].especie);
        const QString& d = l[linhas[k]];
        EXPECT_EQ(F(d, 148, 2), QLatin1String(casos[k].campoEspecie));
        EXPECT_EQ(F(d, 67, 4), QLatin1String(casos[k].campoMulta));
        EXPECT_EQ(F(d, 157, 4), QLatin1String(casos[k].campoInstrucao));
        EXPECT_EQ(F(d, 71, 12), QStringLiteral("00000000002P"));
    }
    const QString& m = l[2];
    EXPECT_EQ(F(m, 1, 1), QStringLiteral("2"));
    // The first message line, "um", travels in the detail, so the message record opens with the
    // second one, in upper case.
    EXPECT_EQ(F(m, 2, 80).trimmed(), QStringLiteral("DOIS"));
    EXPECT_EQ(F(m, 322, 45), QString(45, u' '));
    EXPECT_EQ(F(m, 367, 28), QStringLiteral("009012340012345600000000002P"));
    EXPECT_EQ(F(l[7], 1, 1), QStringLiteral("9"));

    // A protest term of 100 days does not fit; nothing is written.
    Uniprime x;
    // From 10/03 to 18/06/2027 is exactly 100 days and is refused when the date is set. 17/06
    // makes 99 and passes, but moving the due date back one day makes it 100 again, which the
    // setter of the protest date has no chance to see.
    TZUZuTitulo* t = x.titulo(QStringLiteral("09"), QStringLiteral("2"), Money(10), D(2027, 3, 10));
    EXPECT_EQ(Msg([&] { t->setDataProtesto(D(2027, 6, 18)); }), QStringLiteral("Prazo de 100 dias de protesto: o banco aceita no máximo 99 dias."));
    t->setDataProtesto(D(2027, 6, 17));
    t->setVencimento(D(2027, 3, 9));  // moved afterwards: the remittance still refuses it
    EXPECT_NE(Msg([&] { x.remessa(); }), QStringLiteral("<nada>"));
    EXPECT_FALSE(x.arquivoGravado());
}

TEST(Uniprime, NoCnab240Remittance)
{
    Uniprime u;
    u.boleto.LayoutRemessa = c240;
    u.titulo(QStringLiteral("09"), QStringLiteral("2"), Money(10), D(2027, 3, 10));
    EXPECT_TRUE(Msg([&] { u.remessa(); })
                    .startsWith(QStringLiteral("Função GerarRemessa240 não implementada  para o banco Uniprime")));
    EXPECT_FALSE(u.arquivoGravado());
}

TEST(Uniprime, ReadsCnab400Return)
{
    Uniprime u;
    // Positions are one-based columns. The reasons at column 319 are pairs of digits: "4200000000"
    // holds reason 42 and four pairs of zeros, and the zero pairs must add no description of their
    // own.
    auto detalhe = [](const char* ocorrencia, const char* motivos) {
        return Linha(400, {{1, "1"}, {2, "02"}, {4, "11222333000181"}, {22, "009"}, {26, "1234"}, {30, "0012345"},
                           {37, "6"}, {71, "00000000002"}, {109, QLatin1String(ocorrencia)}, {111, "200327"},
                           {117, "DOC-1"}, {147, "100327"}, {153, "0000000012345"}, {319, QLatin1String(motivos)}});
    };
    const QString header = Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "00000000000000004567"}, {77, "099UNIPRIME"},
                                       {95, "190327"}, {109, "00077"}});
    u.retorno({header, detalhe("06", "0000000000"), detalhe("27", "4200000000"), detalhe("28", "1300000000"),
               Linha(400, {{1, "9"}})});
    const TListadeBoletos& lista = u.boleto.ListadeBoletos();
    ASSERT_EQ(lista.Count(), 3);
    EXPECT_EQ(lista[0]->OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(lista[0]->ValorDocumento, Money::parse("123.45"));
    EXPECT_EQ(lista[1]->DescricaoMotivoRejeicaoComando,
              QStringList{QStringLiteral("42-Codigo para baixa/devolucao invalido")});
    EXPECT_EQ(lista[2]->DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("13-Tarifa titulo pago no Uniprime")});
    TZUZuBancoClass* l = u.banco()->BancoClass();
    // The same number means different things under different occurrences, so the occurrence is
    // part of the look-up. Codes below ten are shown with two digits, as in 08, while 110 keeps
    // its three.
    EXPECT_EQ(l->CodMotivoRejeicaoToDescricao(toRetornoDebitoTarifas, 110), QStringLiteral("110-Tarifa reg/pagto Uniprime"));
    EXPECT_EQ(l->CodMotivoRejeicaoToDescricao(toRetornoComandoRecusado, 28), QStringLiteral("28-Código de desconto inválido"));
    EXPECT_EQ(l->CodMotivoRejeicaoToDescricao(toRetornoComandoRecusado, 8), QStringLiteral("08-Nosso número inválido"));

    // The occurrence code is read strictly, as decimal digits: the reading stops and keeps what it read.
    for (const char* corrompido : {"0A", "X9", "$9"}) {
        SCOPED_TRACE(corrompido);
        EXPECT_THROW(u.retorno({header, detalhe("06", "0000000000"), detalhe(corrompido, "0000000000"),
                                Linha(400, {{1, "9"}})}),
                     EConvertError);
        // The list held three titles before and holds two now, so each reading starts from an
        // empty list. The title with the bad code is already in it when the conversion fails, and
        // it keeps the type for other occurrences.
        EXPECT_EQ(lista.Count(), 2);
        EXPECT_EQ(lista[1]->OcorrenciaOriginal.Tipo, toRetornoOutrasOcorrencias);
    }
}

TEST(Uniprime, ReadsCnab240ReturnCheckingTheInscription)
{
    Uniprime u;
    // The T and U segments together describe one title: T brings the number and the face value of
    // 123.45, U the received amount, 12100 in cents. Six lines therefore give a single title with
    // 121.00 received.
    const QStringList linhas = {
        Linha(240, {{1, "09900000"}, {18, "211222333000181"}, {73, "BUFFET"}, {143, "2"}, {144, "18032027"},
                    {158, "000009"}}),
        Linha(240, {{1, "09900011"}}),
        Linha(240, {{1, "0990001300001T 06"}, {38, "00000000002"}, {58, "9DOC-1"}, {74, "10032027000000000012345"}}),
        Linha(240, {{1, "0990001300002U 06"}, {78, "000000000012100"}, {138, "2003202721032027"}}),
        Linha(240, {{1, "09900015"}}),
        Linha(240, {{1, "09999999"}}),
    };
    u.retorno(linhas);
    ASSERT_EQ(u.boleto.ListadeBoletos().Count(), 1);
    EXPECT_EQ(u.boleto.ListadeBoletos()[0]->ValorRecebido, Money::parse("121"));

    // The same lines that were just read are refused once the assignor's inscription differs from
    // the 11222333000181 in the file header. With LeCedenteRetorno set they are read again despite
    // the difference.
    u.cedente()->setCNPJCPF(QStringLiteral("11444777000161"));
    EXPECT_EQ(Msg([&] { u.retorno(linhas); }), QStringLiteral("CNPJ\\CPF do arquivo inválido"));
    u.boleto.LeCedenteRetorno = true;
    u.retorno(linhas);
    EXPECT_EQ(u.boleto.ListadeBoletos().Count(), 1);
}

// An instruction the layout has no code for would go as "01", a new registration: refused.
TEST(Uniprime, AStopProtestIsRefusedNotSentAsARegistration)
{
    Uniprime x;
    TZUZuTitulo* t = x.titulo(QStringLiteral("09"), QStringLiteral("2"), Money::parse("150"), D(2027, 3, 10));
    t->OcorrenciaOriginal.Tipo = toRemessaSustarProtesto;
    EsperaRecusaSemCodigo(x, t, 400);
}

// The detail holds the first line of the message and the message record four more: a sixth
// line is refused in words, here and in the Bradesco layouts it comes from, not dropped.
TEST(Uniprime, AMessageOfMoreLinesThanTheRecordsHoldIsRefused)
{
    for (TZUZuTipoCobranca banco : {cobUniprime, cobBradesco, cobBradescoSICOOB}) {
        SCOPED_TRACE(int(banco));
        Componente x(banco);
        TZUZuCedente* c = x.cedente();
        c->setAgencia(QStringLiteral("1234"));
        c->AgenciaDigito = QStringLiteral("5");
        c->setConta(QStringLiteral("0012345"));
        c->ContaDigito = QStringLiteral("6");
        c->CodigoCedente = QStringLiteral("4567");
        c->Convenio = QStringLiteral("123");
        TZUZuTitulo* t = x.titulo(QStringLiteral("09"), QStringLiteral("2"), Money(10), D(2027, 4, 1));
        // Five lines fill the records exactly. The first goes to the detail and the other four to
        // fields of 80 characters starting at columns 2, 82, 162 and 242, which is why the fifth
        // is looked for at 242.
        t->Mensagem = QStringList{QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                                  QStringLiteral("5")};
        QStringList l;
        EXPECT_EQ(Msg([&] { l = x.remessa(); }), QStringLiteral("<nada>"));
        // Reading with value() gives an empty text when the list is short, so a remittance that
        // failed above shows as a failed comparison instead of an access out of range.
        EXPECT_EQ(F(l.value(2), 242, 80).trimmed(), QStringLiteral("5"));
        t->Mensagem << QStringLiteral("6");
        EXPECT_TRUE(Msg([&] { x.remessa(8); }).contains(QStringLiteral("no máximo 5 linhas")));
    }
}
