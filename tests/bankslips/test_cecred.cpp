// Cecred: the 17-digit nosso número, its check digit and the bar code; the CNAB 240
// segments (R only for interest or a fine) and trailers read back by position; the
// CNAB 400 records "7" and "5"; both return readers.
#include <gtest/gtest.h>

#include "CodigoBarrasTeste.h"
#include "LeituraTeste.h"

using namespace layoutteste;

namespace cecredteste {

struct Cecred : Componente {
    Cecred() : Componente(cobBancoCECRED)
    {
        TZUZuCedente* c = cedente();
        c->Convenio = QStringLiteral("102030");
        c->setAgencia(QStringLiteral("0101"));
        c->AgenciaDigito = QStringLiteral("5");
        c->setConta(QStringLiteral("1234567"));
        c->ContaDigito = QStringLiteral("8");
        c->Modalidade = QStringLiteral("1");
    }
};

// The weighted sum of the bank's rule, worked out here: weights 9 to 2 from the right.
QString DigitoCecred(const QString& n17)
{
    int soma = 0;
    int peso = 9;
    for (int i = int(n17.size()) - 1; i >= 0; --i) {
        soma += n17[i].digitValue() * peso;
        peso = peso == 2 ? 9 : peso - 1;
    }
    const int r = soma % 11;
    return r == 10 ? QStringLiteral("1") : QString::number(r);
}

}  // namespace cecredteste

using namespace cecredteste;

TEST(Cecred, NossoNumeroCheckDigitAndBarCode)
{
    struct Caso {
        const char* conta;
        const char* digito;
        const char* nosso;
        const char* carteira;
        const char* completo;
        const char* dv;
        const char* carteiraNoCodigo;  // the wallet as the title stores it: two characters
    } casos[] = {
        {"1234567", "8", "123", "1", "12345678000000123", "9", "01"},
        {"1234567", "8", "987654321", "01", "12345678987654321", nullptr, "01"},
        {"55", "0", "7", "1", "00000550000000007", nullptr, "01"},
        {"55", "0", "7", "10", "00000550000000007", nullptr, "10"},
        {"55", "0", "7", "20", "00000550000000007", nullptr, "20"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nosso);
        Cecred cc;
        cc.cedente()->setConta(QLatin1String(c.conta));
        cc.cedente()->ContaDigito = QLatin1String(c.digito);
        TZUZuTitulo* t = cc.titulo(QLatin1String(c.carteira), QLatin1String(c.nosso), Money::parse("1234.56"),
                                   D(2026, 12, 30));
        TZUZuBanco* b = cc.boleto.Banco();
        EXPECT_EQ(t->NossoNumero().size(), 17);
        EXPECT_EQ(b->MontarCampoNossoNumero(t), QLatin1String(c.completo));
        const QString dv = b->CalcularDigitoVerificador(t);
        EXPECT_EQ(dv, DigitoCecred(QLatin1String(c.completo)));
        if (c.dv) {
            EXPECT_EQ(dv, QLatin1String(c.dv));
        }
        const QString codigo = b->MontarCodigoBarras(t);
        // Convênio, account with its digit, sequence and the wallet as stored.
        EXPECT_EQ(codigo, CodigoBarrasEsperado(QStringLiteral("085"), D(2026, 12, 30), 123456,
                                               QStringLiteral("102030") + QLatin1String(c.completo)
                                                   + QLatin1String(c.carteiraNoCodigo)));
        EXPECT_EQ(b->MontarLinhaDigitavel(codigo, t), LinhaDigitavelEsperada(codigo));
    }
    Cecred cc;
    TZUZuTitulo* t = cc.titulo(QStringLiteral("1"), QStringLiteral("123"), Money(1), D(2026, 12, 30));
    EXPECT_EQ(t->Carteira(), QStringLiteral("01"));
    EXPECT_EQ(cc.boleto.Banco()->MontarCodigoBarras(t).mid(42, 2), QStringLiteral("01"));
    EXPECT_EQ(cc.boleto.Banco()->MontarCampoCodigoCedente(t), QStringLiteral("0101-5/01234567-8"));
    // Only a one-character wallet (kept from a bank of one-character wallets) is completed
    // with a zero on the right.
    cc.boleto.Banco()->setTipoCobranca(cobSicred);
    TZUZuTitulo* u = cc.boleto.CriarTituloNaLista();
    u->setCarteira(QStringLiteral("1"));
    cc.boleto.Banco()->setTipoCobranca(cobBancoCECRED);
    u->setNossoNumero(QStringLiteral("123"));
    u->ValorDocumento = Money(1);
    u->setVencimento(D(2026, 12, 30));
    ASSERT_EQ(u->Carteira(), QStringLiteral("1"));
    EXPECT_EQ(cc.boleto.Banco()->MontarCodigoBarras(u).mid(42, 2), QStringLiteral("10"));
}

TEST(Cecred, RefusesWhatWouldBeCutOrIsMissing)
{
    {
        Cecred cc;
        cc.cedente()->setConta(QString());
        TZUZuTitulo* t = cc.boleto.CriarTituloNaLista();
        EXPECT_EQ(Msg([&] { t->setNossoNumero(QStringLiteral("1")); }),
                  QStringLiteral("Banco Cecred requer que a Conta seja informada."));
        cc.boleto.LayoutRemessa = c240;
        EXPECT_EQ(Msg([&] { cc.titulo(QStringLiteral("1"), QStringLiteral("1"), Money(10), D(2026, 12, 30)); }),
                  QStringLiteral("Banco Cecred requer que a Conta seja informada."));
        EXPECT_ANY_THROW(cc.remessa());
        EXPECT_FALSE(cc.arquivoGravado());
    }
    // A stored number that already holds the account (above 32 bits) is not read as 0:
    // the sequence field holds nine digits and the number is refused.
    Cecred cc;
    TZUZuTitulo* t = cc.titulo(QStringLiteral("1"), QStringLiteral("12345678000000123"), Money(10), D(2026, 12, 30));
    EXPECT_TRUE(Msg([&] { cc.boleto.Banco()->MontarCodigoBarras(t); }).contains(QStringLiteral("mais de 9 dígitos")));
    // A sequence of nine digits above 2147483647 is written whole.
    TZUZuTitulo* grande = cc.titulo(QStringLiteral("1"), QStringLiteral("987654321"), Money(10), D(2026, 12, 30));
    EXPECT_EQ(cc.boleto.Banco()->MontarCodigoBarras(grande).mid(25, 17), QStringLiteral("12345678987654321"));
    // An account that has more than eight digits with its digit.
    cc.cedente()->ContaDigito = QStringLiteral("12");
    EXPECT_TRUE(Msg([&] { cc.boleto.Banco()->MontarCodigoBarras(grande); }).contains(QStringLiteral("mais de 8 dígitos")));
    // A letter in the wallet never reaches a printed bar code.
    Cecred letra;
    TZUZuTitulo* tl = letra.titulo(QStringLiteral("A"), QStringLiteral("1"), Money(10), D(2026, 12, 30));
    EXPECT_TRUE(Msg([&] { letra.boleto.Banco()->MontarCodigoBarras(tl); }).startsWith(QStringLiteral("Código de barras inválido")));
}

namespace cecredteste {

struct Segmento {
    QString tipo;
    int numero;
    QString nosso;
    Money valor;
    QString especie;
    QString codMulta;
    QDate dataMulta;
    qint64 multa;
};

Segmento LerSegmento(const QString& l)
{
    Segmento s;
    s.tipo = F(l, 14, 1);
    s.numero = F(l, 9, 5).toInt();
    if (s.tipo == QLatin1String("P")) {
        s.nosso = F(l, 38, 20);
        s.valor = V(l, 86, 15);
        s.especie = F(l, 107, 2);
    } else if (s.tipo == QLatin1String("R")) {
        s.codMulta = F(l, 66, 1);
        s.dataMulta = D8(l, 67);
        s.multa = F(l, 75, 15).toLongLong();
    }
    return s;
}

}  // namespace cecredteste

TEST(Cecred, Cnab240SegmentsFollowOnAndTrailersCountWhatIsWritten)
{
    Cecred cc;
    cc.boleto.LayoutRemessa = c240;
    TZUZuTitulo* a = cc.titulo(QStringLiteral("1"), QStringLiteral("11"), Money::parse("100.10"), D(2026, 12, 30));
    a->CodigoMoraJuros = cjIsento;  // no interest, no fine: no segment R
    a->EspecieDoc = QStringLiteral("DM");
    TZUZuTitulo* b = cc.titulo(QStringLiteral("1"), QStringLiteral("22"), Money::parse("200.20"), D(2027, 1, 15));
    b->CodigoMoraJuros = cjIsento;  // exempt interest but a fine: segment R with the fine
    b->PercentualMulta = 2;
    b->CodigoMulta = cmPercentual;
    b->DataMoraJuros = D(2027, 1, 16);
    b->DataMulta = D(2027, 1, 20);
    b->EspecieDoc = QStringLiteral("NP");
    TZUZuTitulo* c = cc.titulo(QStringLiteral("1"), QStringLiteral("33"), Money::parse("300.30"), D(2027, 2, 1));
    c->PercentualMulta = 10;  // a fixed-value fine: the percentage of the face value
    c->CodigoMulta = cmValorFixo;
    c->DataMulta = D(2027, 2, 2);

    const QStringList l = cc.remessa(5);
    // Headers, P Q, P Q R, P Q R, trailers.
    ASSERT_EQ(l.size(), 2 + 2 + 3 + 3 + 2);
    for (const QString& linha : l)
        EXPECT_EQ(linha.size(), 240);
    EXPECT_EQ(F(l[0], 1, 8), QStringLiteral("08500000"));
    EXPECT_EQ(F(l[0], 33, 20), QStringLiteral("102030              "));
    EXPECT_EQ(F(l[0], 103, 6), QStringLiteral("CEDRED"));
    EXPECT_EQ(F(l[1], 14, 3), QStringLiteral("045"));

    std::vector<Segmento> segs;
    for (int i = 2; i < 10; ++i)
        segs.push_back(LerSegmento(l[i]));
    QString tipos;
    for (int i = 0; i < int(segs.size()); ++i) {
        tipos += segs[i].tipo;
        EXPECT_EQ(segs[i].numero, i + 1) << i;
    }
    EXPECT_EQ(tipos, QStringLiteral("PQPQRPQR"));
    EXPECT_EQ(segs[0].nosso, QStringLiteral("12345678000000011   "));
    EXPECT_EQ(segs[0].valor, Money::parse("100.10"));
    EXPECT_EQ(segs[0].especie, QStringLiteral("02"));
    EXPECT_EQ(a->EspecieDoc, QStringLiteral("02"));
    EXPECT_EQ(segs[2].especie, QStringLiteral("04"));
    EXPECT_EQ(segs[4].codMulta, QStringLiteral("2"));
    EXPECT_EQ(segs[4].dataMulta, D(2027, 1, 20));  // the fine's own date
    EXPECT_EQ(segs[4].multa, 200);
    EXPECT_EQ(segs[7].codMulta, QStringLiteral("1"));
    EXPECT_EQ(segs[7].multa, 3003);  // 10% of 300,30
    // Batch: header, eight segments, trailer; three titles; their total.
    EXPECT_EQ(F(l[10], 1, 8), QStringLiteral("08500015"));
    EXPECT_EQ(F(l[10], 18, 6), QStringLiteral("000010"));
    EXPECT_EQ(F(l[10], 24, 6), QStringLiteral("000003"));
    EXPECT_EQ(F(l[10], 30, 17), QStringLiteral("00000000000060060"));
    EXPECT_EQ(F(l[11], 18, 12), QStringLiteral("000001000012"));

    // A second remittance of the same component counts and sums only its own titles.
    cc.boleto.ListadeBoletos().Clear();
    cc.titulo(QStringLiteral("1"), QStringLiteral("44"), Money::parse("5"), D(2027, 3, 1));
    const QStringList l2 = cc.remessa(6);
    ASSERT_EQ(l2.size(), 7);
    EXPECT_EQ(F(l2[5], 18, 6), QStringLiteral("000005"));
    EXPECT_EQ(F(l2[5], 24, 6), QStringLiteral("000001"));
    EXPECT_EQ(F(l2[5], 30, 17), QStringLiteral("00000000000000500"));
    EXPECT_EQ(F(l2[6], 24, 6), QStringLiteral("000007"));
    // Written again, a duplicata keeps its code.
    cc.boleto.ListadeBoletos().Clear();
    TZUZuTitulo* again = cc.titulo(QStringLiteral("1"), QStringLiteral("55"), Money(1), D(2027, 3, 1));
    again->EspecieDoc = QStringLiteral("DM");
    cc.remessa(7);
    cc.remessa(8);
    EXPECT_EQ(again->EspecieDoc, QStringLiteral("02"));
}

TEST(Cecred, Cnab400RecordSevenAndFine)
{
    Cecred cc;
    TZUZuTitulo* a = cc.titulo(QStringLiteral("11"), QStringLiteral("123"), Money::parse("1234.56"), D(2026, 12, 30));
    a->CaracTitulo = tcDescontada;
    a->PercentualMulta = 2.5;
    a->DataMoraJuros = D(2026, 12, 31);
    a->DataMulta = D(2027, 1, 2);
    a->setDataProtesto(D(2027, 1, 9));
    TZUZuTitulo* b = cc.titulo(QStringLiteral("11"), QStringLiteral("456"), Money::parse("10"), D(2027, 1, 15));
    b->OcorrenciaOriginal.Tipo = toRemessaBaixar;
    b->setDataProtesto(D(2027, 1, 20));

    const QStringList l = cc.remessa(9);
    ASSERT_EQ(l.size(), 1 + 2 + 1 + 1);
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400);
        EXPECT_EQ(F(l[i], 395, 6).toInt(), i + 1);
    }
    EXPECT_EQ(F(l[0], 1, 19), QStringLiteral("01REMESSA01COBRANCA"));
    EXPECT_EQ(F(l[0], 27, 14), QStringLiteral("01015012345678"));
    EXPECT_EQ(F(l[0], 77, 18), QStringLiteral("085CECRED         "));
    EXPECT_EQ(F(l[0], 101, 7), QStringLiteral("0000009"));
    EXPECT_EQ(F(l[0], 130, 7), QStringLiteral("0102030"));
    const QString& d = l[1];
    EXPECT_EQ(F(d, 1, 3), QStringLiteral("702"));
    EXPECT_EQ(F(d, 64, 17), QStringLiteral("12345678000000123"));
    EXPECT_EQ(F(d, 92, 3), QStringLiteral("001"));
    EXPECT_EQ(F(d, 102, 9), QStringLiteral("04DSC1101"));
    EXPECT_EQ(F(d, 127, 16), QStringLiteral("0000000123456085"));
    EXPECT_EQ(F(d, 157, 4), QStringLiteral("0006"));
    EXPECT_EQ(F(d, 392, 2), QStringLiteral("10"));
    EXPECT_EQ(F(d, 327, 8), QStringLiteral("29010120"));
    // The fine record: its own date and the rate times 100.
    EXPECT_EQ(F(l[2], 1, 22), QStringLiteral("5992020127000000000250"));
    // A write-off asks for no protest.
    EXPECT_EQ(F(l[3], 109, 2), QStringLiteral("02"));
    EXPECT_EQ(F(l[3], 157, 4), QStringLiteral("0044"));
    EXPECT_EQ(F(l[3], 392, 2), QStringLiteral("  "));
    EXPECT_EQ(F(l[4], 1, 1), QStringLiteral("9"));
}

TEST(Cecred, ReadsCnab240Return)
{
    Cecred cc;
    const QStringList linhas = {
        Linha(240, {{1, "08500000"}, {18, "211222333000181"}, {143, "2"}, {144, "14122026"}, {158, "000055"}}),
        Linha(240, {{1, "08500011"}}),
        Linha(240, {{1, "0850001300001U"}, {78, "000000000009000"}}),  // before any T: skipped
        Linha(240, {{1, "0850001300002T 06"}, {38, "00012345678000000123"}, {58, "1DOC-1"},
                    {74, "30122026000000000123456"}, {106, "SEU1"}, {214, "0100"}}),
        Linha(240, {{1, "0850001300003U 06"}, {18, "000000000000150"}, {33, "000000000000200"}, {48, "000000000000300"},
                    {63, "000000000000045"}, {78, "000000000123606"}, {93, "000000000123356"}, {108, "000000000000077"},
                    {123, "000000000000033"}, {138, "2012202621122026"}}),
        Linha(240, {{1, "0850001300004T 03"}, {38, "00012345678000000456"}, {214, "00"}}),
        Linha(240, {{1, "08500015"}}),
        Linha(240, {{1, "08599999"}}),
    };
    cc.boleto.LayoutRemessa = c240;
    cc.retorno(linhas);
    EXPECT_EQ(cc.boleto.NumeroArquivo, 55);
    EXPECT_EQ(cc.boleto.DataArquivo, D(2026, 12, 14));
    ASSERT_EQ(cc.boleto.ListadeBoletos().Count(), 2);
    TZUZuTitulo* a = cc.boleto.ListadeBoletos()[0];
    // The account and its digit, then the sequence, as the remittance wrote them: the title
    // holds the sequence it was registered with.
    EXPECT_EQ(a->NossoNumero(), QStringLiteral("00000000000000123"));
    EXPECT_EQ(a->OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(a->ValorDocumento, Money::parse("1234.56"));
    // Each amount of segment U from its own field: other expenses (108-122) are no credits.
    EXPECT_EQ(a->ValorMoraJuros, Money::parse("1.5"));
    EXPECT_EQ(a->ValorDesconto, Money(2));
    EXPECT_EQ(a->ValorAbatimento, Money(3));
    EXPECT_EQ(a->ValorIOF, Money::parse("0.45"));
    EXPECT_EQ(a->ValorRecebido, Money::parse("1236.06"));
    EXPECT_EQ(a->ValorOutrasDespesas, Money::parse("0.77"));
    EXPECT_EQ(a->ValorOutrosCreditos, Money::parse("0.33"));
    EXPECT_EQ(a->DataCredito, D(2026, 12, 21));
    EXPECT_EQ(a->MotivoRejeicaoComando, (QStringList{QStringLiteral("01"), QStringLiteral("00")}));
    EXPECT_EQ(a->DescricaoMotivoRejeicaoComando.first(), QStringLiteral("01-Liquidação normal"));
    TZUZuTitulo* b = cc.boleto.ListadeBoletos()[1];
    EXPECT_EQ(b->OcorrenciaOriginal.Tipo, toRetornoRegistroRecusado);
    EXPECT_EQ(b->OcorrenciaOriginal.Descricao(), QStringLiteral("03-Entrada Rejeitada"));
    // New titles have the layout's seventeen digits again.
    EXPECT_EQ(cc.boleto.Banco()->TamanhoMaximoNossoNum(), 17);
    EXPECT_EQ(cc.titulo(QStringLiteral("1"), QStringLiteral("9"), Money(1), D(2027, 1, 1))->NossoNumero(),
              QStringLiteral("00000000000000009"));

    QStringList outro = linhas;
    outro[0].replace(0, 3, QStringLiteral("001"));
    EXPECT_EQ(Msg([&] { cc.boleto.Banco()->LerRetorno240(outro); }), QStringLiteral("retorno.retnão é um arquivo de retorno do Banco Cecred"));
}

TEST(Cecred, ReadsCnab400Return)
{
    Cecred cc;
    QStringList linhas = {
        Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "0101"}, {31, "5"}, {32, "1234567 "}, {40, "8"},
                    {41, "000321"}, {47, "BUFFET ALEGRIA"}, {77, "085"}, {95, "151226"}}),
        Linha(400, {{1, "7"}, {39, "SEU1"}, {64, "12345678000000123"}, {81, "00"}, {107, "0106"}, {111, "201226"},
                    {117, "DOC-1"}, {147, "301226"}, {153, "0000000123456"}, {176, "211226"}, {182, "0000250"},
                    {267, "0000000000150"}, {306, "0000000123000"}}),
        Linha(400, {{1, "7"}, {39, "SEU2"}, {64, "12345678000000456"}, {81, "05"}, {107, "0103"}, {117, "DOC-2"}}),
        Linha(400, {{1, "9"}}),
    };
    cc.retorno(linhas);
    EXPECT_EQ(cc.boleto.NumeroArquivo, 321);
    EXPECT_EQ(cc.boleto.DataArquivo, D(2026, 12, 15));
    ASSERT_EQ(cc.boleto.ListadeBoletos().Count(), 2);
    TZUZuTitulo* a = cc.boleto.ListadeBoletos()[0];
    // The account and its digit, then the sequence, as the remittance wrote them: the title
    // holds the sequence it was registered with.
    EXPECT_EQ(a->NossoNumero(), QStringLiteral("00000000000000123"));
    EXPECT_EQ(a->Carteira(), QStringLiteral("01"));
    EXPECT_EQ(a->OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(a->CodigoLiquidacao, QStringLiteral("06"));
    EXPECT_EQ(a->CodigoLiquidacaoDescricao, QStringLiteral("06-Liquidação Normal"));
    EXPECT_EQ(a->ValorRecebido, Money(1230));
    EXPECT_EQ(a->ValorMoraJuros, Money::parse("1.5"));
    EXPECT_EQ(a->ValorDespesaCobranca, Money::parse("2.5"));
    EXPECT_EQ(a->DataCredito, D(2026, 12, 21));
    TZUZuTitulo* b = cc.boleto.ListadeBoletos()[1];
    EXPECT_EQ(b->OcorrenciaOriginal.Tipo, toRetornoComandoRecusado);
    EXPECT_EQ(b->DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("05-Espécie de título inválida para carteira")});
    EXPECT_EQ(cc.boleto.Banco()->TamanhoMaximoNossoNum(), 17);

    // A reason that is not a number stops the reading; the width is kept.
    linhas[2].replace(80, 2, QStringLiteral("AB"));
    EXPECT_ANY_THROW(cc.retorno(linhas));
    EXPECT_EQ(cc.boleto.Banco()->TamanhoMaximoNossoNum(), 17);
}

// The files carry the account with its digit and then the title's sequence; read back as
// the remittance wrote them, both return files give the title the number it registered.
TEST(Cecred, ReturnsFindTheTitleTheyRegistered)
{
    for (TZUZuLayoutRemessa layout : {c240, c400}) {
        SCOPED_TRACE(int(layout));
        Cecred cc;
        cc.boleto.LayoutRemessa = layout;
        TZUZuTitulo* t = cc.titulo(QStringLiteral("1"), QStringLiteral("98765"), Money(10), D(2026, 12, 30));
        const QString registrado = t->NossoNumero();
        const QStringList remessa = cc.remessa(1);
        if (layout == c240) {
            const QString p = cc.segmento240(remessa, u'P');
            ASSERT_FALSE(p.isEmpty());
            cc.retorno({Linha(240, {{1, "08500000"}, {18, "211222333000181"}, {143, "2"}}), Linha(240, {{1, "08500011"}}),
                        Linha(240, {{1, "0850001300001T 06"}, {38, F(p, 38, 20)}, {58, "1DOC-1"}}),
                        Linha(240, {{1, "0850001300002U 06"}}), Linha(240, {{1, "08500015"}}), Linha(240, {{1, "08599999"}})});
        } else {
            cc.retorno({Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "0101"}, {31, "5"}, {32, "1234567 "}, {40, "8"},
                                    {77, "085"}, {95, "151226"}}),
                        Linha(400, {{1, "7"}, {64, F(remessa[1], 64, 17)}, {81, "00"}, {107, "0106"}}), Linha(400, {{1, "9"}})});
        }
        ASSERT_EQ(cc.boleto.ListadeBoletos().Count(), 1);
        EXPECT_EQ(cc.boleto.ListadeBoletos()[0]->NossoNumero(), registrado);
    }
}

// An instruction the layout has no code for would go as "01", a new registration: refused.
TEST(Cecred, AStopProtestIsRefusedNotSentAsARegistration)
{
    for (TZUZuLayoutRemessa layout : {c400, c240}) {
        SCOPED_TRACE(int(layout));
        Cecred x;
        x.boleto.LayoutRemessa = layout;
        TZUZuTitulo* t = x.titulo(QStringLiteral("1"), QStringLiteral("11"), Money::parse("150"), D(2026, 12, 30));
        t->OcorrenciaOriginal.Tipo = toRemessaSustarProtesto;
        EsperaRecusaSemCodigo(x, t, layout == c240 ? 240 : 400);
    }
}
