// Itaú: modulo-10 check digit by wallet, bar code, CNAB 240 counters over mixed and
// failed remittances, CNAB 400 record forms, and both return readers.
#include <gtest/gtest.h>

#include "LayoutTeste.h"

using namespace layoutteste;

namespace {

// The bank under test with a payee ready to use. Being a Componente, it lets the tests call
// titulo, remessa and retorno on it directly. The agency 1234 and account 12345-6 set here are
// part of many expected columns and check digits below, so changing them breaks those values.
struct Itau : Componente {
    Itau() : Componente(cobItau)
    {
        TZUZuCedente* c = cedente();
        c->setAgencia(QStringLiteral("1234"));
        c->setConta(QStringLiteral("12345"));
        c->ContaDigito = QStringLiteral("6");
    }
};

}  // namespace

TEST(Itau, CheckDigitBarCodeAndDigitableLine)
{
    // Wallet 175 is weighed like 109, with agency and account. The digits are multiplied by 2 and
    // 1 in turn from the right and the digits of the products added: 109 gives 86 and so 4, 175
    // gives 85 and so 5. For 112, wallet and number alone give 45 and so 5. The row with null
    // codes checks just the printed number.
    struct Caso {
        const char* carteira;
        const char* nosso;
        const char* campo;
        const char* codigo;
        const char* linha;
    } casos[] = {
        // 109 is outside the list of 18: agency, account, wallet and number are weighed.
        {"109", "12345678", "109/12345678-4", "34199167600001234561091234567841234123456000",
         "34191.09123 34567.841233 41234.560005 9 16760000123456"},
        // 112 is in the list: only wallet and number.
        {"112", "12345678", "112/12345678-5", "34195167600001234561121234567851234123456000",
         "34191.12127 34567.851232 41234.560005 5 16760000123456"},
        {"175", "12345678", "175/12345678-5", "34194167600001234561751234567851234123456000",
         "34191.75124 34567.851232 41234.560005 4 16760000123456"},
        {"109", "42", "109/00000042-4", nullptr, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.campo);
        Itau it;
        TZUZuTitulo* t = it.titulo(QLatin1String(c.carteira), QLatin1String(c.nosso), Money::parse("1234.56"), D(2026, 12, 30));
        TZUZuBanco* b = it.boleto.Banco();
        // The number is filled with zeros to eight digits before it is printed, so "42" shows as
        // 00000042. The check digit is 4 whether or not those zeros are weighed.
        EXPECT_EQ(b->MontarCampoNossoNumero(t), QLatin1String(c.campo));
        if (c.codigo) {
            // The last 25 digits are wallet, number, its check digit, agency, account with digit
            // and three zeros: for the first row 109 12345678 4 1234 123456 000. A change in the
            // check digit therefore changes the bar code too.
            const QString codigo = b->MontarCodigoBarras(t);
            EXPECT_EQ(codigo, QLatin1String(c.codigo));
            // The line is built from the bar code just made, not from the expected one, so an
            // error in the bar code shows in both checks.
            EXPECT_EQ(b->MontarLinhaDigitavel(codigo, t), QLatin1String(c.linha));
        }
    }
    Itau it;
    // The payee field is made from the account alone, which is why this bank can be asked for it
    // without a title.
    EXPECT_EQ(it.boleto.Banco()->MontarCampoCodigoCedente(nullptr), QStringLiteral("1234/12345-6"));
    // An account with a letter leaves too few digits for the bar code.
    it.cedente()->setConta(QStringLiteral("12A45"));
    TZUZuTitulo* t = it.titulo(QStringLiteral("109"), QStringLiteral("1"), Money(1), D(2026, 12, 30));
    EXPECT_TRUE(Msg([&] { it.boleto.Banco()->MontarCodigoBarras(t); }).startsWith(QStringLiteral("Código de barras inválido")));
    // Nine digits are refused as soon as the number is set, before any remittance is tried. The
    // limit matches the eight digits this number has in the bar code and the records.
    EXPECT_EQ(Msg([&] { t->setNossoNumero(QStringLiteral("123456789")); }), QStringLiteral("Tamanho Máximo do Nosso Número é: 8"));
}

TEST(Itau, Cnab240CountsEachTitlesOwnSegments)
{
    Itau it;
    it.boleto.LayoutRemessa = c240;
    TZUZuTitulo* a = it.titulo(QStringLiteral("109"), QStringLiteral("1"), Money::parse("100.10"), D(2027, 1, 10));
    // The fine fills segment R of this title. It is not what creates the segment: in the next
    // test, titles without a fine also come out with three segments.
    a->PercentualMulta = 2;
    a->DataMulta = D(2027, 1, 11);
    a->EspecieDoc = QStringLiteral("dm");
    TZUZuTitulo* b = it.titulo(QStringLiteral("109"), QStringLiteral("2"), Money::parse("50.05"), D(2027, 1, 20));
    b->OcorrenciaOriginal.Tipo = toRemessaBaixar;  // a write-off: segments P and Q only

    const QStringList l = it.remessa();
    // File and lot headers, then P, Q and R of the first title, P and Q of the write-off, then the
    // two trailers: nine lines.
    ASSERT_EQ(l.size(), 2 + 3 + 2 + 2);
    for (const QString& linha : l)
        EXPECT_EQ(linha.size(), 240);
    // The sequence in columns 9 to 13 runs on from one title to the next, 1 to 5, and does not
    // start again at the second. Counting a fixed three segments per title would leave a gap after
    // the write-off.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(F(l[2 + i], 9, 5).toInt(), i + 1);
    EXPECT_EQ(F(l[2], 14, 4), QStringLiteral("P 01"));
    // Wallet 109, number 00000001 and its check digit 0, with nothing between them.
    EXPECT_EQ(F(l[2], 38, 12), QStringLiteral("109000000010"));
    // Due date in eight digits followed by the amount in fifteen: 10012027 and 100.10 as 10010
    // cents.
    EXPECT_EQ(F(l[2], 78, 23), QStringLiteral("10012027000000000010010"));
    // The lower-case "dm" is recognised here and gives 01. The 400-column record treats the same
    // text differently, as its own test shows.
    EXPECT_EQ(F(l[2], 107, 2), QStringLiteral("01"));
    EXPECT_EQ(F(l[4], 14, 1), QStringLiteral("R"));
    // The code 2, then the date of the fine, then 2 per cent with two implied decimals, which is
    // 200.
    EXPECT_EQ(F(l[4], 66, 24), QStringLiteral("211012027000000000000200"));
    EXPECT_EQ(F(l[5], 14, 4), QStringLiteral("P 02"));
    EXPECT_EQ(F(l[6], 14, 1), QStringLiteral("Q"));
    // Lot trailer: 7 lines in the lot, which are the 5 segments with the lot's header and trailer;
    // then 5, the segments and not the 2 titles; then the sum, 100.10 + 50.05 = 150.15.
    EXPECT_EQ(F(l[7], 18, 29), QStringLiteral("00000700000500000000000015015"));
    // File trailer: one lot, and nine lines in the whole file, the same as the size checked above.
    EXPECT_EQ(F(l[8], 18, 12), QStringLiteral("000001000009"));
}

TEST(Itau, AFailedRemittanceLeavesNoTotalsForTheNext)
{
    Itau it;
    it.boleto.LayoutRemessa = c240;
    it.titulo(QStringLiteral("109"), QStringLiteral("1"), Money::parse("100"), D(2027, 1, 10));
    TZUZuTitulo* ruim = it.titulo(QStringLiteral("109"), QStringLiteral("2"), Money::parse("-1"), D(2027, 1, 20));
    // The second title's negative amount stops the remittance with an exception, and the next line
    // checks that no file was left behind.
    EXPECT_THROW(it.remessa(), EZUZuBoletoException);
    EXPECT_FALSE(it.arquivoGravado());
    // Both titles are still in the component, so correcting the amount is enough to try again.
    // Counters kept from the first try would show up in the trailers of the second.
    ruim->ValorDocumento = Money::parse("20");
    const QStringList l = it.remessa();
    ASSERT_EQ(l.size(), 10);
    // Six segments and two lot records make 8, and the sum is 100 + 20 = 120.00. Anything left
    // over from the failed run would make these numbers larger.
    EXPECT_EQ(F(l[8], 18, 29), QStringLiteral("00000800000600000000000012000"));
    EXPECT_EQ(F(l[9], 24, 6), QStringLiteral("000010"));
}

TEST(Itau, Cnab400RecordFormsByWallet)
{
    Itau it;
    // The wallet decides the record form. This title, under 109, gives a record of type 1, then a
    // type 2 for the fine and a type 5 for the guarantor's e-mail.
    TZUZuTitulo* a = it.titulo(QStringLiteral("109"), QStringLiteral("12345678"), Money::parse("1234.56"), D(2027, 1, 10));
    a->PercentualMulta = 2;
    a->DataMulta = D(2027, 1, 11);
    a->Sacado.SacadoAvalista.Email = QStringLiteral("avalista@exemplo.com");
    a->Sacado.SacadoAvalista.CNPJCPF = QStringLiteral("111.444.777-35");
    a->EspecieDoc = QStringLiteral("dm");  // compared exactly here: no code
    a->setDataProtesto(D(2027, 1, 15));
    // Under wallet 102 the title goes in records of type 6 instead: 61 for the title and 62 for
    // its messages.
    TZUZuTitulo* b = it.titulo(QStringLiteral("102"), QStringLiteral("7"), Money::parse("10"), D(2027, 2, 1));
    b->Mensagem = QStringList{QStringLiteral("um"), QStringLiteral("dois"), QStringLiteral("tres")};

    const QStringList l = it.remessa();
    // One header, records 1, 2 and 5 of the first title, 61 and 62 of the second, and one trailer.
    ASSERT_EQ(l.size(), 1 + 3 + 2 + 1);
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400);
        // Each line has its own number in the last six columns, across record types and titles, so
        // an added record moves all the numbers after it.
        EXPECT_EQ(F(l[i], 395, 6).toInt(), i + 1);
    }
    // Agency 1234, two zeros, account 12345 and its digit 6.
    EXPECT_EQ(F(l[0], 27, 12), QStringLiteral("123400123456"));
    EXPECT_EQ(F(l[1], 1, 1), QStringLiteral("1"));
    EXPECT_EQ(F(l[1], 63, 8), QStringLiteral("12345678"));
    EXPECT_EQ(F(l[1], 84, 3), QStringLiteral("109"));
    EXPECT_EQ(F(l[1], 108, 3), QStringLiteral("I01"));
    EXPECT_EQ(F(l[1], 121, 19), QStringLiteral("1001270000000123456"));
    // The lower-case "dm" finds no match in this layout, so the kind of document goes as 00.
    EXPECT_EQ(F(l[1], 148, 2), QStringLiteral("00"));
    // Days from the due date to the protest date: 15 January less 10 January is 5.
    EXPECT_EQ(F(l[1], 392, 2), QStringLiteral("05"));
    // Record type 2, then the code 2, the date with a four-digit year and 2 per cent as 200. This
    // date is eight digits long although the due date in record 1 has six.
    EXPECT_EQ(F(l[2], 1, 23), QStringLiteral("22110120270000000000200"));
    // The text is turned to upper case on its way to the file, e-mail address included.
    EXPECT_EQ(F(l[3], 1, 21), QStringLiteral("5AVALISTA@EXEMPLO.COM"));
    // The eleven digits of a CPF lose their punctuation and are filled with zeros on the left to
    // fourteen, the width a CNPJ needs.
    EXPECT_EQ(F(l[3], 124, 14), QStringLiteral("00011144477735"));
    EXPECT_EQ(F(l[4], 1, 2), QStringLiteral("61"));
    EXPECT_EQ(F(l[4], 15, 11), QStringLiteral("10200000007"));
    // The expected digit is asked of the bank itself, so this checks that the record carries the
    // digit the bank computes for this title, whatever its value.
    EXPECT_EQ(F(l[4], 26, 1), it.boleto.Banco()->CalcularDigitoVerificador(b));
    EXPECT_EQ(F(l[4], 32, 13), QStringLiteral("0000000001000"));
    EXPECT_EQ(F(l[5], 1, 2), QStringLiteral("62"));
    EXPECT_EQ(F(l[5], 3, 69).trimmed(), QStringLiteral("UM"));
    // Each message has a slot of 69 columns: the first at 3, the third at 141. The two slots from
    // 210 on stay blank because there are just three messages.
    EXPECT_EQ(F(l[5], 141, 69).trimmed(), QStringLiteral("TRES"));
    EXPECT_EQ(F(l[5], 210, 138).trimmed(), QString());
    EXPECT_EQ(F(l[6], 1, 1), QStringLiteral("9"));
}

TEST(Itau, ReadsCnab240Return)
{
    Itau it;
    // Linha places each text at its column, counted from 1, in a line of the given width. The
    // first segment U has no segment T before it: the reader must pass over it without making a
    // title or stopping. The T and U that follow belong together and give one title.
    const QStringList linhas = {
        Linha(240, {{1, "34100000"}, {18, "211222333000181"}, {73, "BUFFET"}, {143, "2"}, {144, "05012027"},
                    {158, "000031"}}),
        Linha(240, {{1, "34100011"}}),
        Linha(240, {{1, "3410001300001U 06"}}),
        Linha(240, {{1, "3410001300002T 15"}, {38, "10912345678"}, {59, "DOC-1"}, {74, "10012027000000000123456"},
                    {214, "0005"}}),
        Linha(240, {{1, "3410001300003U 15"}, {18, "000000000000150"}, {33, "000000000000200"}, {48, "000000000000300"},
                    {63, "000000000000045"}, {78, "000000000123456"}, {93, "000000000123206"}, {108, "000000000000070"},
                    {123, "000000000000030"}, {138, "0401202705012027"}}),
        Linha(240, {{1, "34100015"}}),
        Linha(240, {{1, "34199999"}}),
    };
    it.retorno(linhas);
    EXPECT_EQ(it.boleto.NumeroArquivo, 31);
    ASSERT_EQ(it.boleto.ListadeBoletos().Count(), 1);
    TZUZuTitulo* t = it.boleto.ListadeBoletos()[0];
    EXPECT_EQ(t->Carteira(), QStringLiteral("109"));
    EXPECT_EQ(t->NossoNumero(), QStringLiteral("12345678"));
    // The field in the file is wider than the text, so the blanks that fill it are cut off before
    // comparing.
    EXPECT_EQ(t->NumeroDocumento.trimmed(), QStringLiteral("DOC-1"));
    EXPECT_EQ(t->OcorrenciaOriginal.Tipo, toRetornoBaixaRejeitada);
    // The reasons are read two digits at a time from "0005": the pair 00 means no reason and is
    // left out, which leaves 05.
    EXPECT_EQ(t->MotivoRejeicaoComando, QStringList{QStringLiteral("05")});
    EXPECT_EQ(t->DescricaoMotivoRejeicaoComando,
              QStringList{QStringLiteral("SOLICITAÇÃO DE BAIXA PARA TÍTULO JÁ BAIXADO OU LIQUIDADO")});
    // Each amount of segment U from its own field.
    EXPECT_EQ(t->ValorMoraJuros, Money::parse("1.50"));
    EXPECT_EQ(t->ValorDesconto, Money(2));
    EXPECT_EQ(t->ValorAbatimento, Money(3));
    EXPECT_EQ(t->ValorIOF, Money::parse("0.45"));
    // The amount received is the one at column 78, 1234.56, and not the 1232.06 at column 93
    // beside it.
    EXPECT_EQ(t->ValorRecebido, Money::parse("1234.56"));
    EXPECT_EQ(t->ValorOutrasDespesas, Money::parse("0.70"));
    EXPECT_EQ(t->ValorOutrosCreditos, Money::parse("0.30"));
    // Column 138 holds two dates in a row, 04012027 and 05012027. The credit date is the second.
    EXPECT_EQ(t->DataCredito, D(2027, 1, 5));
    EXPECT_EQ(it.boleto.Banco()->TipoOCorrenciaToCod(toRetornoConfirmaRecebimentoInstrucaoNaoNegativar), QStringLiteral("94"));
}

// The payee as the bank's file header writes it: an account of twelve digits, wider than the
// model's field, is taken as the file says it instead of stopping the reading.
TEST(Itau, Cnab240ReturnTakesThePayeeAccountAsTheFileWritesIt)
{
    Itau it;
    // Has to be set before the file is read: it makes the reader replace the payee's account with
    // the one in the header. The account 12345-6 given by the constructor should then be gone.
    it.boleto.LeCedenteRetorno = true;
    const QStringList linhas = {
        Linha(240, {{1, "34100000"}, {18, "211222333000181"}, {53, "01234"}, {59, "000123456789"}, {71, "7"},
                    {73, "BUFFET"}, {143, "2"}, {144, "05012027"}, {158, "000031"}}),
        Linha(240, {{1, "34100011"}}),
        Linha(240, {{1, "3410001300001T 06"}, {38, "10912345678"}, {59, "DOC-1"}, {74, "10012027000000000123456"}}),
        Linha(240, {{1, "3410001300002U 06"}, {78, "000000000123456"}, {138, "0401202705012027"}}),
        Linha(240, {{1, "34100015"}}),
        Linha(240, {{1, "34199999"}}),
    };
    it.retorno(linhas);
    ASSERT_EQ(it.boleto.ListadeBoletos().Count(), 1);
    // The zeros on the left are kept, since the account is text and not a number. The digit comes
    // from its own column, 71, right after the blank that follows the twelve digits at 59.
    EXPECT_EQ(it.cedente()->Conta(), QStringLiteral("000123456789"));
    EXPECT_EQ(it.cedente()->ContaDigito, QStringLiteral("7"));
    EXPECT_EQ(it.boleto.ListadeBoletos()[0]->NossoNumero(), QStringLiteral("12345678"));
}

TEST(Itau, ReadsCnab400Return)
{
    Itau it;
    // Builds a detail line with common values and then lays the given fields over them, so each
    // line below states just what sets it apart.
    auto detalhe = [](const char* ocorrencia, std::initializer_list<std::pair<int, QString>> extra) {
        QString l = Linha(400, {{1, "1"}, {2, "02"}, {4, "11222333000181"}, {38, "SEU1"}, {63, "00000042"}, {83, "109"},
                                {109, QLatin1String(ocorrencia)}, {111, "080127"}, {117, "DOC-1"}, {147, "100127"},
                                {153, "0000000010000"}, {174, "01"}, {254, "0000000009900"}, {296, "090127"},
                                {393, "AA"}});
        // Later fields win over the common ones, which is how the third line blanks the kind of
        // document at 174. As many columns are replaced as the text has, so the line stays 400
        // long if the text fits.
        for (const auto& [pos, texto] : extra)
            l.replace(pos - 1, texto.size(), texto);
        return l;
    };
    const QStringList linhas = {
        Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "1234"}, {33, "123456"}, {47, "BUFFET"}, {77, "341"},
                    {95, "080127"}, {109, "00012"}, {114, "090127"}}),
        detalhe("15", {{378, "0005"}}),
        detalhe("25", {{302, "1339"}}),
        detalhe("06", {{174, "  "}}),
        Linha(400, {{1, "9"}}),
    };
    it.retorno(linhas);
    EXPECT_EQ(it.boleto.NumeroArquivo, 12);
    // The credit date of the whole file comes from the header at 114 and is held by the component;
    // each title has its own, read from 296.
    EXPECT_EQ(it.boleto.DataCreditoLanc, D(2027, 1, 9));
    ASSERT_EQ(it.boleto.ListadeBoletos().Count(), 3);
    TZUZuTitulo* a = it.boleto.ListadeBoletos()[0];
    // The zeros on the left are kept, as in the file.
    EXPECT_EQ(a->NossoNumero(), QStringLiteral("00000042"));
    EXPECT_EQ(a->Carteira(), QStringLiteral("109"));
    // The code 01 at column 174 is turned back into DM. When the column is blank, as in the third
    // line, the kind becomes 99.
    EXPECT_EQ(a->EspecieDoc, QStringLiteral("DM"));
    EXPECT_EQ(a->ValorDocumento, Money::parse("100"));
    // The amount received, at 254, differs from the face amount at 153, 99.00 against 100.00, so
    // taking one for the other would be noticed.
    EXPECT_EQ(a->ValorRecebido, Money::parse("99"));
    EXPECT_EQ(a->Vencimento(), D(2027, 1, 10));
    EXPECT_EQ(a->DataCredito, D(2027, 1, 9));
    // A refused write-off (15) leaves the title open: it has no write-off date.
    EXPECT_FALSE(a->DataBaixa().isValid());
    EXPECT_EQ(a->CodigoLiquidacao, QStringLiteral("AA"));
    EXPECT_EQ(a->MotivoRejeicaoComando, QStringList{QStringLiteral("05")});
    TZUZuTitulo* b = it.boleto.ListadeBoletos()[1];
    EXPECT_EQ(b->OcorrenciaOriginal.Tipo, toRetornoAlegacaoDoSacado);
    // For occurrence 25 the reason is the four-digit code 1339 at column 302, taken whole. It does
    // not come from column 378, where the refused write-off has its reasons.
    EXPECT_EQ(b->DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("NÃO RECEBEU A MERCADORIA")});
    EXPECT_EQ(it.boleto.ListadeBoletos()[2]->EspecieDoc, QStringLiteral("99"));
    // The number given is cut to its first two digits: 123 is described under 12.
    EXPECT_EQ(it.boleto.Banco()->CodMotivoRejeicaoToDescricao(toRetornoLiquidado, 123), QStringLiteral("12 - Outros Motivos"));

    // Changed in a copy. The index 76 counts from zero and is column 77, where the header has the
    // bank's code; with 237 in place of 341 the reader must refuse the file.
    QStringList outro = linhas;
    outro[0].replace(76, 3, QStringLiteral("237"));
    EXPECT_EQ(Msg([&] { it.boleto.Banco()->LerRetorno400(outro); }),
              QStringLiteral("retorno.retnão é um arquivo de retorno do Banco Itau"));
}

// Only an occurrence that writes the title off gives it the occurrence date as its write-off
// date: a confirmed entry, a refused entry or a refused write-off come back open.
TEST(Itau, Cnab400WriteOffDateOnlyForAWriteOff)
{
    // Each row pairs a code of the file with the occurrence it must be read as and says whether it
    // closes the title. Codes 06 and 09 do; the other three leave it open.
    struct Caso {
        const char* codigo;
        TZUZuTipoOcorrencia tipo;
        bool baixado;
    } casos[] = {
        {"02", toRetornoRegistroConfirmado, false}, {"03", toRetornoRegistroRecusado, false},
        {"15", toRetornoBaixaRejeitada, false},     {"06", toRetornoLiquidado, true},
        {"09", toRetornoBaixaSimples, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        Itau it;
        it.retorno({Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "1234"}, {33, "123456"}, {47, "BUFFET"}, {77, "341"},
                                {95, "080127"}, {109, "00012"}, {114, "090127"}}),
                    Linha(400, {{1, "1"}, {2, "02"}, {4, "11222333000181"}, {63, "00000042"}, {83, "109"},
                                {109, QLatin1String(c.codigo)}, {111, "080127"}, {147, "100127"}, {378, "00000000"}}),
                    Linha(400, {{1, "9"}})});
        ASSERT_EQ(it.boleto.ListadeBoletos().Count(), 1);
        const TZUZuTitulo* t = it.boleto.ListadeBoletos()[0];
        EXPECT_EQ(t->OcorrenciaOriginal.Tipo, c.tipo);
        // The occurrence date is read in every row, so a missing write-off date cannot be put down
        // to a missing date in the file.
        EXPECT_EQ(t->DataOcorrencia, D(2027, 1, 8));
        // A title still open has an invalid date, and an invalid QDate equals QDate(), so one
        // comparison covers both cases.
        EXPECT_EQ(t->DataBaixa(), c.baixado ? D(2027, 1, 8) : QDate());
    }
}

// Record "5" describes the guarantor: its kind of inscription is the guarantor's own.
TEST(Itau, Cnab400GuarantorRecordCarriesTheGuarantorsKind)
{
    Itau it;
    TZUZuTitulo* a = it.titulo(QStringLiteral("109"), QStringLiteral("12345678"), Money::parse("1234.56"), D(2027, 1, 10));
    // Payer and guarantor are made different on purpose, a person and a company. If both were
    // alike, a record that copied the payer's kind would still pass.
    a->Sacado.Pessoa = pFisica;
    a->Sacado.SacadoAvalista.Email = QStringLiteral("avalista@exemplo.com");
    a->Sacado.SacadoAvalista.Pessoa = pJuridica;
    a->Sacado.SacadoAvalista.CNPJCPF = QStringLiteral("11.444.777/0001-61");
    const QStringList l = it.remessa();
    // Header, record 1, record 5 and trailer. There is no fine on this title, so no record 2 comes
    // between and the guarantor is at index 2.
    ASSERT_EQ(l.size(), 4);
    EXPECT_EQ(F(l[1], 219, 2), QStringLiteral("01"));  // the payer, a person
    EXPECT_EQ(F(l[2], 1, 1), QStringLiteral("5"));
    // Kind 02 for a company, then the fourteen digits of the CNPJ without punctuation. The payer's
    // kind, checked in record 1 above, is 01.
    EXPECT_EQ(F(l[2], 122, 16), QStringLiteral("0211444777000161"));
}

// An instruction the layout has no code for would go as "01", a new registration: refused.
TEST(Itau, AnInstructionWithoutACodeIsRefusedNotSentAsARegistration)
{
    // Both layouts have to refuse it, since each turns the occurrence into a code in its own
    // record.
    for (TZUZuLayoutRemessa layout : {c400, c240}) {
        SCOPED_TRACE(int(layout));
        Itau x;
        x.boleto.LayoutRemessa = layout;
        TZUZuTitulo* t = x.titulo(QStringLiteral("109"), QStringLiteral("12345678"), Money::parse("150"), D(2027, 3, 10));
        // The title is valid in every other way for this bank, so the occurrence is the one thing
        // left to be refused.
        t->OcorrenciaOriginal.Tipo = toRemessaDebitarEmConta;
        // The helper is told the record width that goes with the layout and the name by which the
        // instruction should appear to the user.
        EsperaRecusaSemCodigo(x, t, layout == c240 ? 240 : 400, QStringLiteral("Remessa Debitar Em Conta"));
    }
}
