// Banco Safra: nosso-número check digit, bar code and digitable line, the CNAB 400
// remittance read back by position with its count and total per remittance, and the
// return reader with its tables.
#include <gtest/gtest.h>

#include "LayoutTeste.h"
#include "LeituraTeste.h"
#include "bankslips/banks/ZUZuBancoSafra.h"

using namespace layoutteste;

namespace {

// The payee shared by the tests below. Its digits come back inside the expected strings: agency
// and digit as 12345, account and digit as 123456789, and the company code filled with zeros to
// 00000000998877. Changing a value here means working those strings out again.
struct Safra : Componente {
    Safra() : Componente(cobBancoSafra)
    {
        TZUZuCedente* c = cedente();
        c->setAgencia(QStringLiteral("1234"));
        c->AgenciaDigito = QStringLiteral("5");
        c->setConta(QStringLiteral("12345678"));
        c->ContaDigito = QStringLiteral("9");
        c->CodigoCedente = QStringLiteral("998877");
    }
    TZUZuBanco* banco() { return boleto.Banco(); }
};

}  // namespace

// The expected digits follow modulo 11 with weights rising from 2 at the right. For 12345 the sum
// is 5 x 2 + 4 x 3 + 3 x 4 + 2 x 5 + 1 x 6 = 50, remainder 6, and 11 - 6 = 5. The other cases pin
// the remainders 0 and 1, which have results of their own, and the edge at 10.
TEST(Safra, CheckDigitBarCodeAndDigitableLine)
{
    struct Caso {
        const char* nosso;
        const char* dv;
    } casos[] = {
        {"000012345", "5"},
        {"000000031", "1"},  // 1 x 2 + 3 x 3 = 11: remainder 0 gives 1
        {"000000023", "0"},  // 3 x 2 + 2 x 3 = 12: remainder 1 gives 0
        {"000000005", "1"},  // remainder 10 gives 11 - 10
        {"000000011", "6"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nosso);
        Safra s;
        TZUZuTitulo* t = s.titulo(QStringLiteral("1"), QLatin1String(c.nosso), Money(1), D(2024, 3, 15));
        EXPECT_EQ(s.banco()->CalcularDigitoVerificador(t), QLatin1String(c.dv));
        // The printed field leaves out the first of the nine digits, a zero in these cases, so
        // 000012345 prints as 00012345-5.
        EXPECT_EQ(s.banco()->MontarCampoNossoNumero(t), QString(QLatin1String(c.nosso)).mid(1) + QLatin1Char('-') + QLatin1String(c.dv));
    }
    Safra s;
    TZUZuTitulo* t = s.titulo(QStringLiteral("1"), QStringLiteral("000012345"), Money::parse("150"), D(2024, 3, 15));
    const QString cb = s.banco()->MontarCodigoBarras(t);
    // Reads as bank 422, currency 9, general digit 3, due factor 9656 (days from 7/10/1997 to
    // 15/3/2024), ten digits of amount in cents, then the 25 digits of the bank's own field. That
    // field holds agency 12345, account 123456789 and nosso número 00012345 with its digit 5,
    // between a leading 7 and a closing 2.
    EXPECT_EQ(cb, QStringLiteral("42293965600000150007123451234567890001234552"));
    // The same 44 digits in another order: bank, currency and the first five digits of the bank's
    // field come first, then its other twenty in two groups, each of the three groups closed by a
    // modulo 10 digit. The general digit, factor and amount go last.
    EXPECT_EQ(s.banco()->MontarLinhaDigitavel(cb, t), QStringLiteral("42297.12346 51234.567892 00012.345526 3 96560000015000"));
    EXPECT_EQ(s.banco()->MontarCampoCodigoCedente(t), QStringLiteral("12345/123456789"));

    // Nine significant digits do not fit the eight that the bank carries.
    t->setNossoNumero(QStringLiteral("123456789"));
    const QString erro = QStringLiteral("Nosso número \"123456789\" inválido para o Banco Safra");
    // The title is refused on each path that would use its number. Comparing the start of the
    // message leaves its ending free.
    EXPECT_TRUE(Msg([&] { s.banco()->MontarCodigoBarras(t); }).startsWith(erro));
    EXPECT_TRUE(Msg([&] { s.banco()->MontarCampoNossoNumero(t); }).startsWith(erro));
    EXPECT_TRUE(Msg([&] { s.remessa(); }).startsWith(erro));
    // The refusal must come before the file is written, or a partial remittance would be left
    // behind.
    EXPECT_FALSE(s.arquivoGravado());
}

TEST(Safra, Cnab400ReadsBackByPosition)
{
    Safra s;
    // The two titles are set up to differ: the first carries a fine and no rebate, the second a
    // rebate and no fine, and both kinds of value are read back from column 206.
    TZUZuTitulo* a = s.titulo(QStringLiteral("1"), QStringLiteral("12345"), Money::parse("123.45"), D(2024, 3, 10));
    a->Instrucao3 = QStringLiteral("5");
    a->Instrucao1 = QStringLiteral("16");
    a->PercentualMulta = 2;
    a->DataMulta = D(2024, 3, 11);
    a->EspecieDoc = QStringLiteral("ds");
    a->Mensagem = QStringList{QStringLiteral("  Obrigado  ")};
    TZUZuTitulo* b = s.titulo(QStringLiteral("2"), QStringLiteral("0"), Money::parse("7.5"), D(2024, 4, 1));
    b->Instrucao2 = QStringLiteral("3");
    b->ValorAbatimento = Money::parse("1.25");
    b->Sacado.Pessoa = pOutras;

    const QStringList l = s.remessa(7);
    ASSERT_EQ(l.size(), 4);
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400);
        // Lines are numbered from 1 in the last six columns, header and trailer included, and the
        // remittance number just before them is repeated on each line.
        EXPECT_EQ(F(l[i], 395, 6).toInt(), i + 1);
        EXPECT_EQ(F(l[i], 392, 3), QStringLiteral("007"));
    }
    EXPECT_EQ(F(l[0], 1, 46), QStringLiteral("01REMESSA01COBRANCA       00000000998877      "));
    EXPECT_EQ(F(l[0], 77, 24), QStringLiteral("422BANCO SAFRA    161226"));
    const QString& d = l[1];
    // Record type 1, the payee's kind 02 and CNPJ, then agency and account with their digits. The
    // literal is one character too long for the field, and left(31) cuts its final 0.
    EXPECT_EQ(F(d, 1, 31), QStringLiteral("10211222333000181123451234567890").left(31));
    // Eight digits of number plus the check digit, which is asked of the bank here because its
    // value, 5 for 12345, is pinned by the check digit test.
    EXPECT_EQ(F(d, 63, 9), QStringLiteral("000123455").left(8) + s.banco()->CalcularDigitoVerificador(a));
    // Instrucao3 lands at 106-107 as 05, followed by 1 at 108 and the occurrence 01, a
    // registration, at 109-110.
    EXPECT_EQ(F(d, 102, 9), QStringLiteral("000 05101"));
    EXPECT_EQ(F(d, 111, 10).trimmed(), QStringLiteral("SEU1"));
    EXPECT_EQ(V(d, 127, 13), Money::parse("123.45"));
    // The lower-case "ds" is recognised and becomes the code 09 at 148-149.
    EXPECT_EQ(F(d, 140, 11), QStringLiteral("4220000009N"));
    EXPECT_EQ(F(d, 157, 4), QStringLiteral("1610"));
    // With a fine the thirteen columns are split: date 110324, rate 0200 for 2,00%, and three
    // digits left at zero because this title has no rebate.
    EXPECT_EQ(F(d, 206, 13), QStringLiteral("1103240200000"));
    EXPECT_EQ(F(d, 219, 16), QStringLiteral("0100011144477735"));
    EXPECT_EQ(F(d, 327, 8), QStringLiteral("29010120"));
    EXPECT_EQ(F(d, 352, 30).trimmed(), QStringLiteral("Obrigado"));  // the detail keeps its case
    EXPECT_EQ(F(d, 389, 3), QStringLiteral("422"));
    const QString& d2 = l[2];
    EXPECT_EQ(F(d2, 63, 9), QStringLiteral("000000000"));  // no number: no check digit
    EXPECT_EQ(F(d2, 106, 5), QStringLiteral("00201"));
    EXPECT_EQ(F(d2, 157, 4), QStringLiteral("0003"));
    // Without a fine the same thirteen columns hold the rebate as one amount.
    EXPECT_EQ(V(d2, 206, 13), Money::parse("1.25"));
    EXPECT_EQ(F(d2, 219, 2), QStringLiteral("03"));
    // Eight digits of count and fifteen of total: 123,45 + 7,50 = 130,95. The rebate of 1,25 is
    // not taken off.
    EXPECT_EQ(F(l[3], 369, 23), QStringLiteral("00000002000000000013095"));

    // The next remittance counts only its own titles.
    s.boleto.ListadeBoletos().Clear();
    s.titulo(QStringLiteral("1"), QStringLiteral("3"), Money::parse("5"), D(2024, 4, 1));
    const QStringList l2 = s.remessa(8);
    ASSERT_EQ(l2.size(), 3);
    EXPECT_EQ(F(l2[2], 369, 26), QStringLiteral("00000001000000000000500008"));

    // A kind of document that is not two characters would move every later field.
    s.boleto.ListadeBoletos().Clear();
    s.titulo(QStringLiteral("1"), QStringLiteral("3"), Money::parse("5"), D(2024, 4, 1))->EspecieDoc = QStringLiteral("DMI");
    EXPECT_TRUE(Msg([&] { s.remessa(9); }).startsWith(QStringLiteral("Espécie de documento \"DMI\" inválida")));
}

TEST(Safra, ReadsCnab400Return)
{
    Safra s;
    // The first detail fills the money and date fields, the second is a refusal with reason 028
    // and cut-off dates. The lines of type 2 and 9 must not become titles, which is why two are
    // expected below.
    const QStringList linhas = {
        Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "00000000998877"}, {47, "BUFFET"}, {77, "422"}, {95, "050324"},
                    {392, "012"}}),
        Linha(400, {{1, "1"}, {2, "02"}, {4, "11222333000181"}, {18, "12345"}, {23, "123456789"}, {38, "SEU1"},
                    {63, "00012345"}, {103, "06"}, {108, "1"}, {109, "06"}, {111, "120324"}, {117, "DOC-1"},
                    {147, "150324"}, {153, "0000000015000"}, {174, "01"}, {254, "0000000015100"},
                    {267, "0000000000100"}, {296, "180324"}}),
        Linha(400, {{1, "1"}, {63, "00000002"}, {103, "03"}, {105, "028"}, {109, "03"}, {147, "00"}, {296, "00"}}),
        Linha(400, {{1, "2"}}),
        Linha(400, {{1, "9"}}),
    };
    s.retorno(linhas);
    EXPECT_EQ(s.boleto.DataArquivo, D(2024, 3, 5));
    EXPECT_EQ(s.boleto.NumeroArquivo, 12);
    ASSERT_EQ(s.boleto.ListadeBoletos().Count(), 2);
    TZUZuTitulo* a = s.boleto.ListadeBoletos()[0];
    // The file carries eight digits at 63-70, and the title gets them filled to nine.
    EXPECT_EQ(a->NossoNumero(), QStringLiteral("000012345"));
    EXPECT_EQ(a->OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(a->Vencimento(), D(2024, 3, 15));
    EXPECT_EQ(a->ValorDocumento, Money::parse("150"));
    // The amount received, 151,00, comes from column 254 and already includes the 1,00 of interest
    // at 267.
    EXPECT_EQ(a->ValorRecebido, Money::parse("151"));
    EXPECT_EQ(a->ValorMoraJuros, Money::parse("1"));
    EXPECT_EQ(a->DataCredito, D(2024, 3, 18));
    EXPECT_TRUE(a->MotivoRejeicaoComando.isEmpty());
    TZUZuTitulo* b = s.boleto.ListadeBoletos()[1];
    EXPECT_EQ(b->OcorrenciaOriginal.Tipo, toRetornoRegistroRecusado);
    EXPECT_EQ(b->MotivoRejeicaoComando, QStringList{QStringLiteral("028")});
    EXPECT_EQ(b->DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("028 - NOSSO NÚMERO NÃO NUMÉRICO OU ZERADO")});
    // A date field of "00" and blanks gives an invalid date and does not stop the reading.
    EXPECT_FALSE(b->DataCredito.isValid());

    TZUZuBanco* bc = s.banco();
    EXPECT_EQ(bc->TipoOcorrenciaToDescricao(toRetornoLiquidado), QStringLiteral("06-LIQUIDAÇÃO NORMAL"));
    EXPECT_EQ(bc->TipoOcorrenciaToDescricao(toRetornoProtestado), QStringLiteral("02-ENTRADA CONFIRMADA"));
    EXPECT_EQ(bc->TipoOCorrenciaToCod(toRetornoRecebimentoInstrucaoAlterarJuros), QStringLiteral("77"));
    // Code 8 has no type of its own here. An unlisted reason for a refusal likewise gets a general
    // text with its number, while a settlement has no reasons and gives an empty one.
    EXPECT_EQ(bc->CodOcorrenciaToTipo(8), toRetornoOutrasOcorrencias);
    EXPECT_EQ(bc->CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, 100), QStringLiteral("100 - Outros Motivos"));
    EXPECT_EQ(bc->CodMotivoRejeicaoToDescricao(toRetornoLiquidado, 1), QString());
    EXPECT_EQ(bc->CodOcorrenciaToTipoRemessa(16), toRemessaCobrarJurosMora);

    // Another company code is refused unless the file's payee is taken.
    s.cedente()->CodigoCedente = QStringLiteral("1");
    // The file's code has leading zeros and was accepted against 998877 above, so the comparison
    // does not depend on the filling. The code 1 differs in value.
    EXPECT_EQ(Msg([&] { s.retorno(linhas); }), QStringLiteral("Código da Empresa do arquivo inválido"));
    s.boleto.LeCedenteRetorno = true;
    s.retorno(linhas);
    // The code is taken as the file writes it, zeros included.
    EXPECT_EQ(s.cedente()->CodigoCedente, QStringLiteral("00000000998877"));
    EXPECT_EQ(s.cedente()->Nome, QStringLiteral("BUFFET"));

    QStringList errado = linhas;
    // replace counts from 0, so 76 is column 77, where the header names the bank.
    errado[0].replace(76, 3, QStringLiteral("237"));
    s.boleto.NomeArqRetorno = QStringLiteral("retorno.ret");
    // The payee is still being taken from the file at this point, which shows that this option
    // does not waive the check of the bank.
    EXPECT_EQ(Msg([&] { s.banco()->BancoClass()->LerRetorno400(errado); }),
              QStringLiteral("retorno.retnão é um arquivo de retorno do Banco Safra"));
}

// An instruction the layout has no code for would go as "01", a new registration: refused.
TEST(Safra, AStopProtestIsRefusedNotSentAsARegistration)
{
    Safra x;
    TZUZuTitulo* t = x.titulo(QStringLiteral("1"), QStringLiteral("12345"), Money::parse("150"), D(2024, 3, 10));
    // The rest of the title is of the kind the remittance test accepts, so the occurrence alone
    // can cause the refusal.
    t->OcorrenciaOriginal.Tipo = toRemessaSustarProtesto;
    EsperaRecusaSemCodigo(x, t, 400);
}

// The occurrence of a return detail is its code at 109-110: a settlement (06) there is read as
// settled, a refusal (03) as refused, whatever 103-104 hold (zeros, as the bank leaves them).
TEST(Safra, ReturnOccurrenceIsTheDetailsCodeAt109)
{
    Safra s;
    // The return test above writes the same code at 103 and 109 and could not tell which is read.
    // Here 103-104 hold zeros in both details, so a reader using them would get neither type
    // right.
    s.retorno({Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "00000000998877"}, {77, "422"}, {95, "050324"}}),
               Linha(400, {{1, "1"}, {63, "00012345"}, {103, "00"}, {108, "1"}, {109, "06"}, {153, "0000000015000"},
                           {254, "0000000015000"}}),
               Linha(400, {{1, "1"}, {63, "00012346"}, {103, "00"}, {105, "028"}, {108, "1"}, {109, "03"}}),
               Linha(400, {{1, "9"}})});
    ASSERT_EQ(s.boleto.ListadeBoletos().Count(), 2);
    EXPECT_EQ(s.boleto.ListadeBoletos()[0]->OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(s.boleto.ListadeBoletos()[0]->ValorRecebido, Money(150));
    EXPECT_EQ(s.boleto.ListadeBoletos()[1]->OcorrenciaOriginal.Tipo, toRetornoRegistroRecusado);
    // The reason at 105-107 is still read when 103-104 are zeros, since it depends on the refusal
    // found at 109.
    EXPECT_EQ(s.boleto.ListadeBoletos()[1]->MotivoRejeicaoComando, QStringList{QStringLiteral("028")});
}
