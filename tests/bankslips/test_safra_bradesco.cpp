// Banco Safra with Bradesco as correspondent: the year-prefixed check digit, printed
// nosso número and bar code, the CNAB 400 remittance read back by position with its
// count and total per remittance, the refusals, and the return reader.
#include <gtest/gtest.h>

#include "LayoutTeste.h"
#include "LeituraTeste.h"
#include "bankslips/banks/ZUZuBancoSafraBradesco.h"

using namespace layoutteste;

namespace {

// The agency has three digits on purpose: the expected strings show it filled to 0123 in the
// printed field, the bar code and the remittance. The return test replaces the company code and
// agency with those of its file.
struct SafraBradesco : Componente {
    SafraBradesco() : Componente(cobSafraBradesco)
    {
        TZUZuCedente* c = cedente();
        c->setAgencia(QStringLiteral("123"));
        c->AgenciaDigito = QStringLiteral("4");
        c->setConta(QStringLiteral("1234567"));
        c->ContaDigito = QStringLiteral("8");
        c->CodigoCedente = QStringLiteral("998877");
    }
    TZUZuBanco* banco() { return boleto.Banco(); }
};

// The general bar-code digit worked out apart: modulo 11, weights 2 to 9 from the right
// over the 43 digits; 0, 1 and 10 give 1.
QChar DigitoGeralSafraBradesco(const QString& codigo44)
{
    // Position 5 is the digit being worked out, so it is removed before the sum, leaving 43
    // digits.
    const QString s = codigo44.left(4) + codigo44.mid(5);
    int soma = 0, peso = 2;
    for (qsizetype i = s.size() - 1; i >= 0; --i) {
        soma += s.at(i).digitValue() * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    // The subtraction gives 1 to 11: remainder 0 gives 11 and remainder 1 gives 10, neither of
    // which fits one digit, so both are written as 1.
    const int d = 11 - soma % 11;
    return QChar(u'0' + (d == 0 || d == 1 || d >= 10 ? 1 : d));
}

}  // namespace

// The expected digits fit modulo 11 with weights 2 to 7, repeated from the right, over wallet,
// two-digit year and nine-digit number. 0919000000133 sums 133, remainder 1, written P. With 124
// the sum is 132, remainder 0, giving 0. With 123 it is 130, remainder 9, giving 11 - 9 = 2.
TEST(SafraBradesco, YearPrefixedCheckDigitAndPrintedField)
{
    struct Caso {
        const char* nosso;
        const char* dv;
    } casos[] = {{"133", "P"}, {"124", "0"}, {"123", "2"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nosso);
        SafraBradesco s;
        TZUZuTitulo* t = s.titulo(QStringLiteral("09"), QLatin1String(c.nosso), Money(10), D(2019, 6, 1));
        t->DataDocumento = D(2019, 5, 2);  // the year is the document's, not today's (2026)
        EXPECT_EQ(s.banco()->CalcularDigitoVerificador(t), QLatin1String(c.dv));
        EXPECT_EQ(s.banco()->MontarCampoNossoNumero(t),
                  QStringLiteral("09/19 %1-%2").arg(QString(QLatin1String(c.nosso)).rightJustified(9, QLatin1Char('0')),
                                                    QLatin1String(c.dv)));
    }
    // Without a document date the year is today's.
    SafraBradesco s;
    TZUZuTitulo* t = s.titulo(QStringLiteral("09"), QStringLiteral("133"), Money(10), D(2026, 12, 30));
    t->DataDocumento = QDate();
    // The comparison stops at the hyphen because the check digit changes with the year, and only
    // the year is under test here.
    EXPECT_TRUE(s.banco()->MontarCampoNossoNumero(t).startsWith(QStringLiteral("09/26 000000133-")));
    EXPECT_EQ(s.banco()->MontarCampoCodigoCedente(t), QStringLiteral("0123-4/1234567-8"));
}

TEST(SafraBradesco, BarCode)
{
    SafraBradesco s;
    TZUZuTitulo* t = s.titulo(QStringLiteral("09"), QStringLiteral("133"), Money::parse("150"), D(2024, 3, 15));
    t->DataDocumento = D(2024, 3, 1);
    s.cedente()->setAgencia(QStringLiteral("12-3"));  // digits only reach the bar code
    const QString cb = s.banco()->MontarCodigoBarras(t);
    ASSERT_EQ(cb.size(), 44);
    // The bar code names the correspondent, 237, although the remittance header names 422.
    EXPECT_EQ(F(cb, 1, 4), QStringLiteral("2379"));
    EXPECT_EQ(F(cb, 6, 14), QStringLiteral("96560000015000"));
    // Agency 0123, wallet 09, year 24 of the document, nosso número 000000133, account 1234567
    // without its digit, and a closing 0.
    EXPECT_EQ(F(cb, 20, 25), QStringLiteral("0123092400000013312345670"));
    EXPECT_EQ(cb.at(4), DigitoGeralSafraBradesco(cb));
    // The same title printed another year keeps its bar code.
    Clock::SetFixed(QDateTime(QDate(2027, 1, 5), QTime(9, 0)));
    EXPECT_EQ(s.banco()->MontarCodigoBarras(t), cb);
    // A wallet of another width would not make 44 digits.
    t->setCarteira(QStringLiteral("9A"));
    // "9A" has two characters but a single digit, and is refused instead of giving a shorter code.
    EXPECT_TRUE(Msg([&] { s.banco()->MontarCodigoBarras(t); }).startsWith(QStringLiteral("Código de barras inválido")));
}

TEST(SafraBradesco, Cnab400ReadsBackByPosition)
{
    SafraBradesco s;
    TZUZuTitulo* a = s.titulo(QStringLiteral("09"), QStringLiteral("133"), Money::parse("123.45"), D(2024, 3, 10));
    a->Instrucao2 = QStringLiteral("10");
    // Thirty days after the due date of 10/3, which is the 30 expected at 106-107.
    a->setDataProtesto(D(2024, 4, 9));
    a->EspecieDoc = QStringLiteral("dm");
    // This title has a rebate and a fine together, so both must fit in the thirteen columns from
    // 206.
    a->ValorAbatimento = Money::parse("1.23");
    a->PercentualMulta = 2;
    a->DataMulta = D(2024, 3, 11);
    a->Sacado.SacadoAvalista.NomeAvalista = QStringLiteral("Avalista");
    TZUZuTitulo* b = s.titulo(QStringLiteral("09"), QStringLiteral("2"), Money::parse("7.5"), D(2024, 4, 1));
    b->CaracTitulo = tcVinculada;
    b->Sacado.Pessoa = pJuridica;
    b->Sacado.CNPJCPF = QStringLiteral("11444777000161");
    // An instruction the layout does have a code for: it goes as 11 at 109-110, where the first
    // title has 01.
    b->OcorrenciaOriginal.Tipo = toRemessaDispensarJuros;

    const QStringList l = s.remessa(5);
    ASSERT_EQ(l.size(), 4);
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400);
        EXPECT_EQ(F(l[i], 395, 6), QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0')));
        EXPECT_EQ(F(l[i], 392, 3), QStringLiteral("005"));
    }
    EXPECT_EQ(F(l[0], 77, 14), QStringLiteral("422BANCO SAFRA"));
    const QString& d = l[1];
    // Columns 18-31 hold the company code filled to fourteen digits, where the layout of Safra
    // itself puts agency and account.
    EXPECT_EQ(F(d, 1, 31), QStringLiteral("1021122233300018100000000998877"));  // the payee's kind beside its CNPJ
    // All nine columns belong to the number, with no check digit among them.
    EXPECT_EQ(F(d, 63, 9), QStringLiteral("000000133"));
    EXPECT_EQ(F(d, 106, 5), QStringLiteral("30101"));
    // The title's bank is 237 followed by agency and digit 01234. "dm" in lower case becomes 01.
    EXPECT_EQ(F(d, 140, 11), QStringLiteral("2370123401N"));
    EXPECT_EQ(F(d, 157, 4), QStringLiteral("0010"));
    EXPECT_EQ(F(d, 193, 26), QStringLiteral("00000000000001103240200123"));
    // Date 110324, rate 0200 and the rebate of 1,23 in the last three digits, which is why a
    // rebate of 10,00 or more cannot be written beside them.
    EXPECT_EQ(F(d, 206, 13), QStringLiteral("1103240200123"));
    EXPECT_EQ(F(d, 219, 16), QStringLiteral("0100011144477735"));
    EXPECT_EQ(F(d, 327, 8), QStringLiteral("29010120"));
    EXPECT_EQ(F(d, 352, 30).trimmed(), QStringLiteral("AVALISTA"));
    const QString& d2 = l[2];
    EXPECT_EQ(F(d2, 2, 2), QStringLiteral("02"));
    EXPECT_EQ(F(d2, 106, 5), QStringLiteral("00211"));
    EXPECT_EQ(F(d2, 219, 2), QStringLiteral("02"));
    // The count is 2 and the total 123,45 + 7,50 = 130,95, again without taking off the rebate.
    EXPECT_EQ(F(l[3], 369, 23), QStringLiteral("00000002000000000013095"));

    s.boleto.ListadeBoletos().Clear();
    s.titulo(QStringLiteral("09"), QStringLiteral("3"), Money::parse("5"), D(2024, 4, 1));
    const QStringList l2 = s.remessa(6);
    ASSERT_EQ(l2.size(), 3);
    // Count and total start again for the second remittance: one title of 5,00. Totals carried
    // over would give 3 and 135,95.
    EXPECT_EQ(F(l2[2], 369, 23), QStringLiteral("00000001000000000000500"));
}

TEST(SafraBradesco, RefusesWhatTheDetailCannotHold)
{
    struct Caso {
        const char* nome;
        std::function<void(TZUZuTitulo*)> prepara;
        const char* inicio;
    } casos[] = {
        {"title kind", [](TZUZuTitulo* t) { t->CaracTitulo = tcCaucionada; }, "Característica do título inválida"},
        {"species", [](TZUZuTitulo* t) { t->EspecieDoc = QStringLiteral("DMI"); }, "Espécie de documento \"DMI\" inválida"},
        {"rebate", [](TZUZuTitulo* t) { t->ValorAbatimento = Money::parse("12.34"); }, "Valor de abatimento do título"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        SafraBradesco s;
        s.titulo(QStringLiteral("09"), QStringLiteral("1"), Money(10), D(2024, 3, 10));
        // The faulty title comes second, after a good one, so a writer that saved lines as it went
        // would leave a file behind and fail the last check.
        c.prepara(s.titulo(QStringLiteral("09"), QStringLiteral("2"), Money(10), D(2024, 3, 10)));
        // The expected texts have accents and are held as plain char strings, so they are decoded
        // as UTF-8 before comparing.
        EXPECT_TRUE(Msg([&] { s.remessa(); }).startsWith(QString::fromUtf8(c.inicio)));
        EXPECT_FALSE(s.arquivoGravado());
    }
}

TEST(SafraBradesco, ReadsCnab400Return)
{
    SafraBradesco s;
    // The payee must match the code at 27-40 of the header below, or the file would be refused
    // before any title is read.
    s.cedente()->CodigoCedente = QStringLiteral("01230123456708");
    s.cedente()->setAgencia(QStringLiteral("0123"));
    const QStringList linhas = {
        Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "01230123456708"}, {47, "BUFFET"}, {77, "422"}, {95, "050324"},
                    {392, "012"}}),
        Linha(400, {{1, "1"}, {2, "02"}, {4, "11222333000181"}, {38, "SEU1"}, {63, "000000133"}, {105, "000"},
                    {108, "9"}, {109, "06"}, {111, "120324"}, {117, "DOC-1"}, {147, "150324"},
                    {153, "0000000015000"}, {254, "0000000015100"}, {296, "180324"}}),
        Linha(400, {{1, "1"}, {63, "000000002"}, {105, "029"}, {109, "03"}, {147, "00"}, {296, "000000"}}),
        Linha(400, {{1, "1"}, {63, "000000003"}, {105, "100"}, {109, "04"}}),
        Linha(400, {{1, "9"}}),
    };
    s.retorno(linhas);
    EXPECT_EQ(s.boleto.DataArquivo, D(2024, 3, 5));
    EXPECT_EQ(s.boleto.NumeroArquivo, 12);
    ASSERT_EQ(s.boleto.ListadeBoletos().Count(), 3);
    TZUZuTitulo* a = s.boleto.ListadeBoletos()[0];
    EXPECT_EQ(a->NossoNumero(), QStringLiteral("000000133"));
    EXPECT_EQ(a->OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    // Reason 000 means that there is none and must not be listed, not even with a description.
    EXPECT_TRUE(a->MotivoRejeicaoComando.isEmpty());
    EXPECT_EQ(a->ValorRecebido, Money::parse("151"));
    EXPECT_EQ(a->DataCredito, D(2024, 3, 18));
    TZUZuTitulo* b = s.boleto.ListadeBoletos()[1];
    EXPECT_EQ(b->OcorrenciaOriginal.Tipo, toRetornoRegistroRecusado);
    EXPECT_EQ(b->DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("029-Nosso Numero Com Digito de Controle Errado")});
    TZUZuTitulo* c = s.boleto.ListadeBoletos()[2];
    EXPECT_EQ(c->OcorrenciaOriginal.Tipo, toRetornoOutrasOcorrencias);
    // Reason 100 is not in the table for this occurrence and gets the general text with its
    // number.
    EXPECT_EQ(c->DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("100 - Outros Motivos")});
    // Code 04 is not in the table: it says so, with its number, and is not a confirmed entry.
    EXPECT_EQ(c->OcorrenciaOriginal.CodigoBanco(), QStringLiteral("04"));
    EXPECT_EQ(c->OcorrenciaOriginal.Descricao(), QStringLiteral("04-Ocorrência desconhecida (código não consta da tabela do banco)"));
    // The general type has no text of its own, so the description checked just above is built from
    // the code the bank wrote.
    EXPECT_EQ(s.banco()->TipoOcorrenciaToDescricao(toRetornoOutrasOcorrencias), QString());
    EXPECT_EQ(s.banco()->TipoOcorrenciaToDescricao(toRetornoDespesasProtesto), QStringLiteral("43-Despesa de Cartorio"));

    s.cedente()->CodigoCedente = QStringLiteral("5");
    EXPECT_EQ(Msg([&] { s.retorno(linhas); }), QStringLiteral("Código da Empresa do arquivo inválido."));
    QStringList errado = linhas;
    errado[0].replace(76, 3, QStringLiteral("341"));
    s.boleto.NomeArqRetorno = QStringLiteral("retorno.ret");
    // The company code is still the wrong one set above, yet the message is about the bank: the
    // bank is compared first.
    EXPECT_EQ(Msg([&] { s.banco()->BancoClass()->LerRetorno400(errado); }),
              QStringLiteral("retorno.ret não é um arquivo de retorno do Banco Safra"));
}

// An instruction the layout has no code for would go as "01", a new registration: refused.
TEST(SafraBradesco, AStopProtestIsRefusedNotSentAsARegistration)
{
    SafraBradesco x;
    TZUZuTitulo* t = x.titulo(QStringLiteral("09"), QStringLiteral("133"), Money::parse("150"), D(2024, 3, 10));
    // Replaces the registration that the title would otherwise ask for. The other values are ones
    // the layout accepts, so the refusal can be put down to the occurrence.
    t->OcorrenciaOriginal.Tipo = toRemessaSustarProtesto;
    EsperaRecusaSemCodigo(x, t, 400);
}
