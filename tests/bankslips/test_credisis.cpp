// CrediSIS: check digit, the printed nosso número and the bar code, the CNAB 240
// records read back by their positions, the CNAB 400 records it writes apart from
// Banco do Brasil, and both return readers.
#include <gtest/gtest.h>

#include "CodigoBarrasTeste.h"
#include "LeituraTeste.h"

using namespace layoutteste;

namespace credisisteste {

struct Credisis : Componente {
    Credisis() : Componente(cobCrediSIS)
    {
        TZUZuCedente* c = cedente();
        c->Convenio = QStringLiteral("123456");
        c->setAgencia(QStringLiteral("1234"));
        c->AgenciaDigito = QStringLiteral("5");
        c->setConta(QStringLiteral("12345"));
        c->ContaDigito = QStringLiteral("6");
    }
};

// One title read back from segments P, Q and R by the positions of the bank's tables.
struct TituloLido {
    int seqP, seqQ, seqR;
    QString nosso, documento, especie, codJuros, cepInicio, cepFim, nossoQ, codMulta;
    QDate venc, dataJuros, dataMulta;
    Money valor, juros;
    qint64 multa;
};

TituloLido LerTitulo240(const QString& p, const QString& q, const QString& r)
{
    EXPECT_EQ(F(p, 14, 1), QStringLiteral("P"));
    EXPECT_EQ(F(q, 14, 1), QStringLiteral("Q"));
    EXPECT_EQ(F(r, 14, 1), QStringLiteral("R"));
    TituloLido t;
    t.seqP = F(p, 9, 5).toInt();
    t.seqQ = F(q, 9, 5).toInt();
    t.seqR = F(r, 9, 5).toInt();
    t.nosso = F(p, 38, 20);
    t.documento = F(p, 63, 15).trimmed();
    t.venc = D8(p, 78);
    t.valor = V(p, 86, 15);
    t.especie = F(p, 107, 2);
    t.codJuros = F(p, 118, 1);
    t.dataJuros = D8(p, 119);
    t.juros = V(p, 127, 15);
    t.cepInicio = F(q, 129, 5);
    t.cepFim = F(q, 134, 3);
    t.nossoQ = F(q, 210, 23);
    t.codMulta = F(r, 66, 1);
    t.dataMulta = D8(r, 67);
    t.multa = F(r, 75, 15).toLongLong();
    return t;
}

}  // namespace credisisteste

using namespace credisisteste;

TEST(Credisis, CheckDigitPrintedNumberBarCodeAndDigitableLine)
{
    struct Caso {
        const char* nosso;
        const char* armazenado;
        const char* dv;
        const char* campo;
    } casos[] = {
        {"12", "000012", "4", "09741234123456000012"},  // 2x2 + 1x3 = 7: 11 - 7
        {"45", "000045", "1", "09711234123456000045"},  // 5x2 + 4x3 = 22: remainder 0 gives "1"
        {"23", "000023", "0", "09701234123456000023"},  // 3x2 + 2x3 = 12: remainder 1 gives "0"
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nosso);
        Credisis cs;
        TZUZuTitulo* t = cs.titulo(QStringLiteral("1"), QLatin1String(c.nosso), Money::parse("1234.56"),
                                   D(2026, 12, 30));
        TZUZuBanco* b = cs.boleto.Banco();
        EXPECT_EQ(t->NossoNumero(), QLatin1String(c.armazenado));
        EXPECT_EQ(b->CalcularDigitoVerificador(t), QLatin1String(c.dv));
        EXPECT_EQ(b->MontarCampoNossoNumero(t), QLatin1String(c.campo));
        const QString codigo = b->MontarCodigoBarras(t);
        EXPECT_EQ(codigo, CodigoBarrasEsperado(QStringLiteral("097"), D(2026, 12, 30), 123456,
                                               QStringLiteral("00000") + QLatin1String(c.campo)));
        EXPECT_EQ(b->MontarLinhaDigitavel(codigo, t), LinhaDigitavelEsperada(codigo));
    }
    // A value of eleven digits in cents would make a bar code of 45 characters.
    {
        Credisis grande;
        TZUZuTitulo* t = grande.titulo(QStringLiteral("1"), QStringLiteral("12"), Money::parse("100000000"), D(2026, 12, 30));
        EXPECT_TRUE(Msg([&] { grande.boleto.Banco()->MontarCodigoBarras(t); }).startsWith(QStringLiteral("Código de barras inválido")));
    }
    // The width is the layout's own: seven digits are refused.
    Credisis cs;
    TZUZuTitulo* t = cs.boleto.CriarTituloNaLista();
    EXPECT_EQ(Msg([&] { t->setNossoNumero(QStringLiteral("1234567")); }), QStringLiteral("Tamanho Máximo do Nosso Número é: 6"));
}

TEST(Credisis, Cnab240ReadsEveryTitleBack)
{
    Credisis cs;
    cs.boleto.LayoutRemessa = c240;
    TZUZuTitulo* a = cs.titulo(QStringLiteral("1"), QStringLiteral("12"), Money::parse("1234.56"), D(2026, 12, 30));
    a->EspecieDoc = QStringLiteral("DMI");
    a->Sacado.CEP = QStringLiteral("12345-678");
    a->ValorMoraJuros = Money::parse("1.50");
    a->DataMoraJuros = D(2026, 12, 31);
    a->PercentualMulta = 2.5;
    a->DataMulta = D(2027, 1, 4);
    a->ValorDesconto = Money::parse("3.25");
    a->DataDesconto = D(2026, 12, 20);
    TZUZuTitulo* b = cs.titulo(QStringLiteral("1"), QStringLiteral("45"), Money::parse("10"), D(2027, 1, 15));
    b->EspecieDoc = QStringLiteral("XY");

    const QStringList l = cs.remessa(42);
    ASSERT_EQ(l.size(), 2 + 2 * 3 + 2);
    for (const QString& linha : l)
        EXPECT_EQ(linha.size(), 240);
    EXPECT_EQ(F(l[0], 1, 8), QStringLiteral("09700000"));
    EXPECT_EQ(F(l[0], 33, 20), QStringLiteral("00000000000000123456"));
    EXPECT_EQ(F(l[0], 103, 30).trimmed(), QStringLiteral("097CENTRALCREDI"));
    EXPECT_EQ(F(l[0], 158, 9), QStringLiteral("000042101"));
    EXPECT_EQ(F(l[0], 223, 3), QStringLiteral("CSP"));
    EXPECT_EQ(F(l[1], 1, 17), QStringLiteral("09700011R01  060 "));
    EXPECT_EQ(F(l[1], 184, 16), QStringLiteral("0000004216122026"));

    const TituloLido ta = LerTitulo240(l[2], l[3], l[4]);
    const TituloLido tb = LerTitulo240(l[5], l[6], l[7]);
    EXPECT_EQ((std::vector<int>{ta.seqP, ta.seqQ, ta.seqR, tb.seqP, tb.seqQ, tb.seqR}),
              (std::vector<int>{1, 2, 3, 4, 5, 6}));
    EXPECT_EQ(ta.nosso, QStringLiteral("09741234123456000012"));
    EXPECT_EQ(ta.nossoQ, QStringLiteral("09741234123456000012   "));  // without the bank number
    EXPECT_EQ(ta.venc, D(2026, 12, 30));
    EXPECT_EQ(ta.valor, Money::parse("1234.56"));
    EXPECT_EQ(ta.especie, QStringLiteral("03"));
    EXPECT_EQ(a->EspecieDoc, QStringLiteral("03"));
    EXPECT_EQ(ta.codJuros, QStringLiteral("1"));
    EXPECT_EQ(ta.dataJuros, D(2026, 12, 31));
    EXPECT_EQ(ta.juros, Money::parse("1.50"));
    // Interest, discount and fine are FEBRABAN amounts: 13 whole digits and 2 decimals.
    EXPECT_EQ(F(l[2], 127, 15), QStringLiteral("000000000000150"));
    EXPECT_EQ(F(l[2], 142, 24), QStringLiteral("120122026000000000000325"));
    EXPECT_EQ(ta.cepInicio, QStringLiteral("12345"));
    EXPECT_EQ(ta.cepFim, QStringLiteral("678"));
    // The fine carries its own date, not the interest's.
    EXPECT_EQ(ta.codMulta, QStringLiteral("2"));
    EXPECT_EQ(ta.dataMulta, D(2027, 1, 4));
    EXPECT_EQ(ta.multa, 250);  // 2,5 %
    EXPECT_EQ(tb.nosso, QStringLiteral("09711234123456000045"));
    EXPECT_EQ(tb.valor, Money(10));
    EXPECT_EQ(tb.especie, QStringLiteral("XY"));
    EXPECT_EQ(tb.codJuros, QStringLiteral("3"));
    EXPECT_FALSE(tb.dataJuros.isValid());
    EXPECT_EQ(tb.cepInicio + tb.cepFim, QStringLiteral("29010120"));
    EXPECT_EQ(F(l[7], 66, 24), QStringLiteral("000000000000000000000000"));
    // Batch trailer: header, six segments and itself; file trailer: all ten lines.
    EXPECT_EQ(F(l[8], 1, 8), QStringLiteral("09700015"));
    EXPECT_EQ(F(l[8], 18, 6), QStringLiteral("000008"));
    EXPECT_EQ(F(l[9], 1, 8), QStringLiteral("09799999"));
    EXPECT_EQ(F(l[9], 18, 12), QStringLiteral("000001000010"));
}

TEST(Credisis, Cnab400IsBancoDoBrasilsWithItsOwnCodes)
{
    Credisis cs;
    TZUZuTitulo* a = cs.titulo(QStringLiteral("17"), QStringLiteral("12"), Money::parse("1234.56"), D(2026, 12, 30));
    a->EspecieDoc = QStringLiteral("ME");
    a->PercentualMulta = 2;  // a rate: the fine line holds no fixed amount (refused, MultaPorBanco)
    TZUZuTitulo* b = cs.titulo(QStringLiteral("17"), QStringLiteral("45"), Money(10), D(2027, 1, 15));
    b->EspecieDoc = QStringLiteral("DM");

    const QStringList l = cs.remessa(3);
    ASSERT_EQ(l.size(), 6);
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400);
        EXPECT_EQ(F(l[i], 395, 6).toInt(), i + 1);
    }
    EXPECT_EQ(F(l[0], 77, 18), QStringLiteral("097097CENTRALCRED "));
    EXPECT_EQ(F(l[0], 41, 6), QStringLiteral("123456"));
    // The composed number (convênio and five sequence digits) with this layout's digit.
    EXPECT_EQ(F(l[1], 63, 12), QStringLiteral("123456000124"));
    EXPECT_EQ(F(l[1], 140, 3), QStringLiteral("001"));
    EXPECT_EQ(F(l[1], 148, 2), QStringLiteral("21"));
    EXPECT_EQ(F(l[3], 148, 2), QStringLiteral("DM"));
    // The fine code is "2" whenever there is a fine, "9" when there is none.
    EXPECT_EQ(F(l[2], 1, 4), QStringLiteral("5992"));
    EXPECT_EQ(F(l[4], 1, 4), QStringLiteral("5999"));
    EXPECT_EQ(F(l[5], 1, 1), QStringLiteral("9"));

    // A wallet that is not a number stops the remittance and writes no file.
    Credisis ruim;
    ruim.titulo(QStringLiteral("1A"), QStringLiteral("1"), Money(10), D(2026, 12, 30));
    EXPECT_ANY_THROW(ruim.remessa());
    EXPECT_FALSE(ruim.arquivoGravado());
}

TEST(Credisis, ReadsCnab240ReturnOfItsOwnPayee)
{
    Credisis cs;
    const QStringList linhas = {
        Linha(240, {{1, "09700000"}, {18, "211222333000181"}, {143, "2"}, {144, "14122026"}, {158, "000055"}}),
        Linha(240, {{1, "09700011"}}),
        Linha(240, {{1, "0970001300001T 06"}, {52, "000012"}, {58, "1DOC-1"}, {74, "30122026000000000123456"},
                    {106, "SEU1"}, {214, "01"}}),
        Linha(240, {{1, "0970001300002U 06"}, {18, "000000000000150"}, {78, "000000000123606"},
                    {138, "2012202621122026"}}),
        Linha(240, {{1, "0970001300003T 02"}, {52, "000045"}, {58, "1"}}),
        Linha(240, {{1, "0970001300004U 02"}}),
        Linha(240, {{1, "09700015"}}),
        Linha(240, {{1, "09799999"}}),
    };
    cs.retorno(linhas);
    EXPECT_EQ(cs.boleto.NumeroArquivo, 55);
    ASSERT_EQ(cs.boleto.ListadeBoletos().Count(), 2);
    TZUZuTitulo* a = cs.boleto.ListadeBoletos()[0];
    EXPECT_EQ(a->NossoNumero(), QStringLiteral("000012"));
    EXPECT_EQ(a->NumeroDocumento.trimmed(), QStringLiteral("DOC-1"));
    EXPECT_EQ(a->OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(a->ValorDocumento, Money::parse("1234.56"));
    EXPECT_EQ(a->ValorRecebido, Money::parse("1236.06"));
    EXPECT_EQ(a->DataCredito, D(2026, 12, 21));
    TZUZuTitulo* b = cs.boleto.ListadeBoletos()[1];
    EXPECT_EQ(b->NossoNumero(), QStringLiteral("000045"));
    EXPECT_EQ(b->NumeroDocumento, QStringLiteral("000045"));  // no document number: the nosso número
    EXPECT_EQ(b->OcorrenciaOriginal.Tipo, toRetornoRegistroConfirmado);
    EXPECT_EQ(cs.boleto.Banco()->TamanhoMaximoNossoNum(), 6);

    // Another payee's file is refused.
    QStringList outro = linhas;
    outro[0].replace(18, 14, QStringLiteral("99888777000166"));
    EXPECT_EQ(Msg([&] { cs.retorno(outro); }), QStringLiteral("CNPJ\\CPF do arquivo inválido"));
}

TEST(Credisis, Cnab400ReturnKeepsTheLayoutsWidth)
{
    Credisis cs;
    QStringList linhas = {
        Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "1234"}, {32, "00012345"}, {77, "097"}, {95, "151226"},
                    {101, "0000321"}, {395, "000001"}}),
        Linha(400, {{1, "1"}, {38, "SEU1"}, {63, "12345600012"}, {81, "00"}, {107, "1706"}, {111, "201226"}, {117, "DOC-1"},
                    {147, "301226"}, {153, "0000000123456"}, {254, "0000000123000"}}),
        Linha(400, {{1, "1"}, {38, "SEU2"}, {63, "12345600045"}, {81, "19"}, {107, "1703"}, {117, "DOC-2"}}),
        Linha(400, {{1, "9"}}),
    };
    cs.retorno(linhas);
    ASSERT_EQ(cs.boleto.ListadeBoletos().Count(), 2);
    TZUZuTitulo* a = cs.boleto.ListadeBoletos()[0];
    // The detail carries the number composed with the convênio: the title holds its own six
    // digits, as it was registered.
    EXPECT_EQ(a->NossoNumero(), QStringLiteral("000012"));
    EXPECT_EQ(a->OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(a->ValorRecebido, Money(1230));
    EXPECT_EQ(cs.boleto.ListadeBoletos()[1]->OcorrenciaOriginal.Tipo, toRetornoComandoRecusado);
    // A new title has the layout's six digits again.
    EXPECT_EQ(cs.boleto.Banco()->TamanhoMaximoNossoNum(), 6);
    EXPECT_EQ(cs.titulo(QStringLiteral("1"), QStringLiteral("12"), Money(1), D(2027, 1, 1))->NossoNumero(),
              QStringLiteral("000012"));

    // A reason that is not a number stops the reading; the width is put back too.
    linhas[2].replace(80, 2, QStringLiteral("AB"));
    EXPECT_ANY_THROW(cs.retorno(linhas));
    EXPECT_EQ(cs.boleto.Banco()->TamanhoMaximoNossoNum(), 6);

    // The return of another bank names this one.
    linhas[0].replace(76, 3, QStringLiteral("001"));
    EXPECT_EQ(Msg([&] { cs.boleto.Banco()->LerRetorno400(linhas); }),
              QStringLiteral("retorno.retnão é um arquivo de retorno do CrediSIS"));
}

// A fixed fine is an amount: segment R sends it with the amount code, not as a rate of
// the face value.
TEST(Credisis, Cnab240FixedFineGoesAsAnAmount)
{
    Credisis cs;
    cs.boleto.LayoutRemessa = c240;
    TZUZuTitulo* t = cs.titulo(QStringLiteral("1"), QStringLiteral("12"), Money::parse("200"), D(2027, 1, 10));
    t->PercentualMulta = 5;
    t->MultaValorFixo = true;
    t->DataMulta = D(2027, 1, 11);
    const QStringList l = cs.remessa(1);
    const TituloLido lido = LerTitulo240(l[2], l[3], l[4]);
    EXPECT_EQ(lido.codMulta, QStringLiteral("1"));
    EXPECT_EQ(lido.multa, 500);
}

// An instruction the layout has no code for would go as "01", a new registration: refused.
TEST(Credisis, AStopProtestIsRefusedNotSentAsARegistration)
{
    for (TZUZuLayoutRemessa layout : {c400, c240}) {
        SCOPED_TRACE(int(layout));
        Credisis x;
        x.boleto.LayoutRemessa = layout;
        TZUZuTitulo* t = x.titulo(QStringLiteral("1"), QStringLiteral("12"), Money::parse("150"), D(2026, 12, 30));
        t->OcorrenciaOriginal.Tipo = toRemessaSustarProtesto;
        EsperaRecusaSemCodigo(x, t, layout == c240 ? 240 : 400);
    }
}
