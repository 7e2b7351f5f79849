// Banco da Amazônia: width and check digit of the nosso número, both free fields of
// the bar code, the CNAB 240 records read back by position, the refused CNAB 400
// remittance, the remittance file name and the three return readers.
#include <gtest/gtest.h>

#include <QDir>
#include <QFile>

#include "CodigoBarrasTeste.h"
#include "LeituraTeste.h"

using namespace layoutteste;

namespace amazoniateste {

// Checks the Banco da Amazônia layout from the outside, through a boleto component whose payee is
// filled with fixed data. A test sets convênio, wallet and number, then either asks the bank for a
// computed field, writes a remittance and reads its records back by one-based position and length,
// or hands the reader lines built the same way. The length of the convênio and the wallet decide
// the width of the nosso número, so the convênio has to be in place before a title gets its
// number. Return readings end with a check that the bank's width is sixteen again, since it is
// shared by the titles created afterwards.
struct Amazonia : Componente {
    explicit Amazonia(const QString& convenio = QStringLiteral("2718")) : Componente(cobBancoDaAmazonia)
    {
        TZUZuCedente* c = cedente();
        // Set here rather than after construction because giving a title its number already needs
        // it: an empty convênio makes setNossoNumero throw.
        c->Convenio = convenio;
        // Three digits and one check digit together fill the four agency positions at the start of
        // the free field, "1234".
        c->setAgencia(QStringLiteral("123"));
        c->AgenciaDigito = QStringLiteral("4");
        c->setConta(QStringLiteral("1234567"));
        c->ContaDigito = QStringLiteral("8");
        // Padded to ten digits, this becomes the 0000098765 of the remittance file name.
        c->CodigoCedente = QStringLiteral("98765");
    }
};

}  // namespace amazoniateste

using namespace amazoniateste;

TEST(Amazonia, WidthCheckDigitAndPrintedNumber)
{
    // The input is convênio, wallet and typed number. Expected are the stored number, its check
    // digit and the printed text; a null digit means the digit is not compared.
    struct Caso {
        const char* convenio;
        const char* carteira;
        const char* nosso;
        const char* armazenado;
        const char* dv;
        // The digit is 11 minus the remainder by 11, with 10 written as X and a remainder of 0
        // giving 0. The third row shows that eleven digits count: 3x4 + 1x5 + 4x6 + 1x7 + 5x8 +
        // 9x9 = 169, remainder 4, digit 7. Weighing all sixteen would give 256, remainder 3 and
        // digit 8. In the fourth row the first eleven digits are zeros, hence 0.
        const char* campo;
    } casos[] = {
        // 9x7 + 8x8 + 7x9 + 6x2 + 5x3 + 4x4 + 3x5 + 2x6 + 1x7 + 0x8 + 9x9 = 348, remainder 7.
        {"2718", "002", "9876543210987654", "9876543210987654", "4", "9876543210987654.4"},
        // 2x7 + 7x8 + 1x9 + 8x2 + 2x3 + 8x4 + 1x5 + 8x6 + 2x7 + 8x8 + 5x9 = 309, remainder 1.
        {"2718", "002", "2718281828500000", "2718281828500000", "X", "2718281828500000.X"},
        {"2718", "002", "0000031415926535", "0000031415926535", "7", "0000031415926535.7"},
        {"2718", "002", "123", "0000000000000123", "0", "0000000000000123.0"},
        // Wallet "001": twenty positions, the first sixteen digits weighed, no digit printed.
        {"2718", "001", "00000000031415926535", "00000000031415926535", "0", "00000000031415926535"},
        {"2718", "001", "27182818285000000000", "27182818285000000000", "X", "27182818285000000000"},
        // A convênio of more than four characters: ten positions, no digit printed.
        {"2718281", "002", "123", "0000000123", nullptr, "0000000123"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.carteira) + "/" + c.nosso);
        // A new component for each row, because the convênio must be known before the title is
        // created.
        Amazonia am(QLatin1String(c.convenio));
        TZUZuTitulo* t = am.titulo(QLatin1String(c.carteira), QLatin1String(c.nosso), Money(10), D(2026, 12, 30));
        // Padding happens when the number is set, so "123" is already stored with sixteen digits,
        // or with ten for the seven-character convênio.
        EXPECT_EQ(t->NossoNumero(), QLatin1String(c.armazenado));
        if (c.dv) {
            EXPECT_EQ(am.boleto.Banco()->CalcularDigitoVerificador(t), QLatin1String(c.dv));
        }
        // The point and digit are added just for wallet "002" with a four-character convênio; the
        // other rows print the stored number alone.
        EXPECT_EQ(am.boleto.Banco()->MontarCampoNossoNumero(t), QLatin1String(c.campo));
    }
    Amazonia am;
    TZUZuTitulo* t = am.titulo(QStringLiteral("002"), QStringLiteral("1"), Money(10), D(2026, 12, 30));
    EXPECT_EQ(am.boleto.Banco()->MontarCampoCodigoCedente(t), QStringLiteral("123-4 / 1234567-8"));
    // The title exists already, so this shows that the convênio is looked up again at every change
    // of the number and not remembered from its creation.
    am.cedente()->Convenio.clear();
    EXPECT_EQ(Msg([&] { t->setNossoNumero(QStringLiteral("2")); }),
              QStringLiteral("Banco da Amazonia requer que o número do convênio seja informado."));
}

// The bar code is compared with one assembled separately from bank, due date, amount in cents and
// free field, so a wrong free field cannot hide behind the same calculation. The typed line is
// then derived from the code just checked.
TEST(Amazonia, BarCodeOfBothFreeFields)
{
    struct Caso {
        const char* carteira;
        const char* nosso;
        // Both forms must come to 25 digits for a code of 44: 3 + 1 + 4 + 16 + 1 for wallet "002"
        // and 4 + 7 + 6 + 8 for wallet "001".
        const char* livre;
    } casos[] = {
        // Agency, its digit, convênio, the sixteen digits and "8".
        {"002", "123", "123427180000000000000123" "8"},
        // Agency and digit as stored, the last seven digits, the due date and eight zeros.
        {"001", "00000000000001234567", "1234" "1234567" "301226" "00000000"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.carteira);
        Amazonia am;
        TZUZuTitulo* t = am.titulo(QLatin1String(c.carteira), QLatin1String(c.nosso), Money::parse("1234.56"),
                                   D(2026, 12, 30));
        const QString codigo = am.boleto.Banco()->MontarCodigoBarras(t);
        EXPECT_EQ(codigo, CodigoBarrasEsperado(QStringLiteral("003"), D(2026, 12, 30), 123456, QLatin1String(c.livre)));
        // Zero-based index 9, that is positions 10 to 19: the amount in cents, ten digits with
        // leading zeros.
        EXPECT_EQ(codigo.mid(9, 10), QStringLiteral("0000123456"));
        EXPECT_EQ(am.boleto.Banco()->MontarLinhaDigitavel(codigo, t), LinhaDigitavelEsperada(codigo));
    }
    // Wallet "001" takes the agency digit as stored: one of another length, or a
    // letter, would not give a bar code of 44 digits.
    for (const char* digito : {"", "12"}) {
        Amazonia am;
        am.cedente()->AgenciaDigito = QLatin1String(digito);
        // Creating the title succeeds with such a digit; the refusal comes when the bar code is
        // built.
        TZUZuTitulo* t = am.titulo(QStringLiteral("001"), QStringLiteral("1"), Money(10), D(2026, 12, 30));
        EXPECT_TRUE(Msg([&] { am.boleto.Banco()->MontarCodigoBarras(t); }).contains(QStringLiteral("agência com 3 dígitos")))
            << digito;
    }
    Amazonia letra;
    // A letter keeps the length at 44, so the agency check lets it through and the check on the
    // finished code has to catch it, with another message.
    letra.cedente()->AgenciaDigito = QStringLiteral("X");
    TZUZuTitulo* t = letra.titulo(QStringLiteral("001"), QStringLiteral("1"), Money(10), D(2026, 12, 30));
    EXPECT_TRUE(Msg([&] { letra.boleto.Banco()->MontarCodigoBarras(t); }).startsWith(QStringLiteral("Código de barras inválido")));
}

// Writes two titles that differ in fine, interest and protest, then reads the records back by
// position. The values are chosen so that each optional field appears once filled and, for the
// fine, once empty.
TEST(Amazonia, Cnab240ReadsEveryTitleBack)
{
    Amazonia am;
    am.boleto.LayoutRemessa = c240;
    TZUZuTitulo* a = am.titulo(QStringLiteral("002"), QStringLiteral("123"), Money::parse("1234.56"), D(2026, 12, 30));
    a->EspecieDoc = QStringLiteral("DM");
    a->Sacado.NomeSacado = QStringLiteral("José");
    // The hyphen must not reach segment Q, where the postal code has eight positions.
    a->Sacado.CEP = QStringLiteral("59064-420");
    a->ValorMoraJuros = Money::parse("0.50");
    a->DataMoraJuros = D(2026, 12, 31);
    a->PercentualMulta = 2;
    a->DataMulta = D(2027, 1, 3);
    // The segment carries a count of days, not this date, so the due date has to be set first: 30
    // December to 2 January is 3.
    a->setDataProtesto(D(2027, 1, 2));  // three days
    TZUZuTitulo* b = am.titulo(QStringLiteral("002"), QStringLiteral("456"), Money::parse("10"), D(2027, 1, 15));
    b->setDataProtesto(D(2027, 1, 25));  // ten days

    const QStringList l = am.remessa(12);
    // File header and batch header, three segments for each of two titles, batch trailer and file
    // trailer: ten records.
    ASSERT_EQ(l.size(), 2 + 2 * 3 + 2);
    for (const QString& linha : l)
        EXPECT_EQ(linha.size(), 240);
    EXPECT_EQ(F(l[0], 1, 8), QStringLiteral("00300000"));
    EXPECT_EQ(F(l[0], 33, 20), QStringLiteral("2718                "));
    EXPECT_EQ(F(l[0], 103, 17), QStringLiteral("BANCO DA AMAZONIA"));
    // The 12 given to remessa, as six digits, followed directly by the fixed 090.
    EXPECT_EQ(F(l[0], 158, 9), QStringLiteral("000012090"));
    EXPECT_EQ(F(l[0], 192, 20).trimmed(), QStringLiteral("REMESSA-PRODUCAO"));
    EXPECT_EQ(F(l[1], 14, 3), QStringLiteral("047"));

    // Values as read from the file, kept apart from the titles so that the comparisons below do
    // not depend on what the writer left in them.
    struct Lido {
        QString nosso, especie, nome, cep, codProtesto, diasProtesto, codMulta;
        Money valor;
        QDate venc, dataMulta;
        // The raw digits without a decimal point: 2 percent is read as 200.
        qint64 multa;
    };
    std::vector<Lido> lidos;
    // Title i starts at index 2 + 3i, after the two headers, with its segments in the order P, Q,
    // R.
    for (int i = 0; i < 2; ++i) {
        const QString& p = l[2 + 3 * i];
        const QString& q = l[3 + 3 * i];
        const QString& r = l[4 + 3 * i];
        // The sequence number runs through the whole batch and does not restart with a title: 1 to
        // 3 for the first, 4 to 6 for the second. The segment letter follows it at position 14.
        EXPECT_EQ(F(p, 9, 6), QString::number(3 * i + 1).rightJustified(5, QLatin1Char('0')) + QLatin1Char('P'));
        EXPECT_EQ(F(q, 9, 6), QString::number(3 * i + 2).rightJustified(5, QLatin1Char('0')) + QLatin1Char('Q'));
        EXPECT_EQ(F(r, 9, 6), QString::number(3 * i + 3).rightJustified(5, QLatin1Char('0')) + QLatin1Char('R'));
        // The values fill the struct in the order of its declaration. The first seven are all
        // strings, so swapping two of them would still compile.
        lidos.push_back({F(p, 38, 20), F(p, 107, 2), F(q, 34, 40), F(q, 129, 8), F(p, 221, 1), F(p, 222, 2),
                         F(r, 66, 1), V(p, 86, 15), D8(p, 78), D8(r, 67), F(r, 75, 15).toLongLong()});
    }
    // Leading zeros are dropped, the check digit is appended and the rest is blank: 123 with digit
    // 0 gives 1230.
    EXPECT_EQ(lidos[0].nosso, QStringLiteral("1230                "));
    EXPECT_EQ(lidos[1].nosso, QStringLiteral("4560                "));
    EXPECT_EQ(F(l[2], 86, 15), QStringLiteral("000000000123456"));
    EXPECT_EQ(lidos[0].valor, Money::parse("1234.56"));
    EXPECT_EQ(lidos[0].venc, D(2026, 12, 30));
    EXPECT_EQ(lidos[0].especie, QStringLiteral("02"));
    // The writer stores the translated code in the title itself, so "DM" is gone after the first
    // remittance.
    EXPECT_EQ(a->EspecieDoc, QStringLiteral("02"));
    // The name is right-aligned in its forty positions and loses its accent, but keeps its lower
    // case.
    EXPECT_EQ(lidos[0].nome, QString(36, QLatin1Char(' ')) + QStringLiteral("Jose"));
    EXPECT_EQ(lidos[0].cep, QStringLiteral("59064420"));
    // One position for the code and two for the days: three days go as 2 and 03, while the ten
    // days of the second title go as 1 and 10.
    EXPECT_EQ(lidos[0].codProtesto + lidos[0].diasProtesto, QStringLiteral("203"));
    EXPECT_EQ(lidos[1].codProtesto + lidos[1].diasProtesto, QStringLiteral("110"));
    EXPECT_EQ(lidos[0].codMulta, QStringLiteral("2"));
    EXPECT_EQ(lidos[0].dataMulta, D(2027, 1, 3));
    EXPECT_EQ(lidos[0].multa, 200);
    // The second title has no fine, and the code says so with a zero.
    EXPECT_EQ(lidos[1].codMulta, QStringLiteral("0"));
    // Interest: code 1, the start date 31122026 and fifteen digits of cents, here 0.50 as an
    // amount.
    EXPECT_EQ(F(l[2], 118, 24), QStringLiteral("131122026000000000000050"));
    // Batch: header, six segments, trailer; file: all ten records.
    EXPECT_EQ(F(l[8], 1, 8), QStringLiteral("00300015"));
    EXPECT_EQ(F(l[8], 18, 6), QStringLiteral("000008"));
    // One batch and ten records, each count in six digits; this one includes the file header and
    // trailer.
    EXPECT_EQ(F(l[9], 18, 18), QStringLiteral("000001000010      "));

    // A second remittance keeps the species code.
    am.remessa(13);
    EXPECT_EQ(a->EspecieDoc, QStringLiteral("02"));

    // A protest more than 99 days away does not fit the two positions: refused where it is
    // set, and by the remittance when the due date moves afterwards.
    EXPECT_TRUE(Msg([&] { a->setDataProtesto(D(2027, 4, 29)); })
                    .endsWith(QStringLiteral(" dias de protesto: o banco aceita no máximo 99 dias.")));
    // The due date goes back to 1 September 2026, which leaves the protest set earlier, 2 January
    // 2027, 123 days away. Moving the date is accepted, so the remittance has to count the days
    // again.
    a->setVencimento(a->Vencimento().addDays(-120));
    EXPECT_ANY_THROW(am.remessa(14));
}

// Two refusals with different causes, a layout without a remittance and a missing convênio. In
// both the error has to come before a file is created.
TEST(Amazonia, RefusedRemittancesWriteNoFile)
{
    {
        Amazonia am;
        am.titulo(QStringLiteral("002"), QStringLiteral("1"), Money(10), D(2026, 12, 30));
        EXPECT_EQ(Msg([&] { am.remessa(); }), QStringLiteral("CNAB 400 não implementado."));
        EXPECT_FALSE(am.arquivoGravado());
    }
    Amazonia am;
    am.boleto.LayoutRemessa = c240;
    am.titulo(QStringLiteral("002"), QStringLiteral("1"), Money(10), D(2026, 12, 30));
    // Cleared after the title was created, since the number could not have been set without it;
    // the remittance must therefore check on its own.
    am.cedente()->Convenio.clear();
    EXPECT_EQ(Msg([&] { am.remessa(); }), QStringLiteral("Banco da Amazonia requer que o número do convênio seja informado."));
    EXPECT_FALSE(am.arquivoGravado());
}

// The bank composes the name from payee code, date and layout, then tries the extensions from 001
// to 999 against the files in the directory.
TEST(Amazonia, RemittanceFileNameTakesTheNextFreeCounter)
{
    Amazonia am;
    am.boleto.LayoutRemessa = c240;
    // A fixed name would be used in place of the computed one.
    am.boleto.NomeArqRemessa.clear();
    TZUZuBanco* b = am.boleto.Banco();
    // 20261216 is the file date and the ten digits after it are the payee code 98765 with leading
    // zeros.
    const QString base = am.dir.path() + QStringLiteral("/VAN_AMZ202612160000098765_CNAB240REM");
    EXPECT_EQ(b->CalcularNomeArquivoRemessa(), base + QStringLiteral(".001"));
    for (int i = 1; i <= 999; ++i) {
        QFile f(base + QLatin1Char('.') + QString::number(i).rightJustified(3, QLatin1Char('0')));
        // Opening for writing creates the file, which is enough to occupy the counter; it stays on
        // disk when f goes out of scope.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        if (i == 1)
            EXPECT_EQ(b->CalcularNomeArquivoRemessa(), base + QStringLiteral(".002"));
    }
    EXPECT_TRUE(Msg([&] { b->CalcularNomeArquivoRemessa(); }).startsWith(QStringLiteral("Já existem 999 arquivos")));
    // The layout is part of the name, so CNAB 400 starts at 001 again although every CNAB 240
    // counter is taken.
    am.boleto.LayoutRemessa = c400;
    EXPECT_EQ(b->CalcularNomeArquivoRemessa(), am.dir.path() + QStringLiteral("/VAN_AMZ202612160000098765_CNAB400REM.001"));
}

TEST(Amazonia, ReadsCnab240Return)
{
    Amazonia am;
    // The file header carries the payee's CNPJ from position 19 and the file number at 158.
    // Segment T opens a title with number, due date and face value; the U after it adds the
    // amounts and the two dates. The last T has no U and must still count as a title.
    QStringList linhas = {
        Linha(240, {{1, "00300000"}, {18, "211222333000181"}, {33, "00000000000000002718"}, {143, "2"},
                    {144, "14122026"}, {158, "000077"}}),
        Linha(240, {{1, "00300011"}}),
        Linha(240, {{1, "0030001300001U"}, {78, "000000000009000"}}),  // before any T: skipped
        Linha(240, {{1, "0030001300002T 06"}, {38, "00000000000000000123"}, {58, "2DOC-1"},
                    {74, "30122026000000000123456"}, {106, "SEU1"}, {214, "01"}}),
        Linha(240, {{1, "0030001300003U 06"}, {18, "000000000000150"}, {78, "000000000123606"},
                    {108, "000000000000010000000000000020"}, {138, "2012202621122026"}}),
        Linha(240, {{1, "0030001300004T 02"}, {38, "00000000000000000456"}}),
        Linha(240, {{1, "00300015"}}),
        Linha(240, {{1, "00399999"}}),
    };
    am.boleto.LayoutRemessa = c240;
    am.retorno(linhas);
    EXPECT_EQ(am.boleto.NumeroArquivo, 77);
    ASSERT_EQ(am.boleto.ListadeBoletos().Count(), 2);
    TZUZuTitulo* a = am.boleto.ListadeBoletos()[0];
    // The file gives twenty digits; the title keeps the sixteen of this convênio and wallet.
    EXPECT_EQ(a->NossoNumero(), QStringLiteral("0000000000000123"));
    EXPECT_EQ(a->OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(a->OcorrenciaOriginal.Descricao(), QStringLiteral("06 – Liquidação"));
    EXPECT_EQ(a->ValorDocumento, Money::parse("1234.56"));
    // Face value plus 1.50 of interest: 1234.56 + 1.50 = 1236.06.
    EXPECT_EQ(a->ValorRecebido, Money::parse("1236.06"));
    EXPECT_EQ(a->ValorOutrasDespesas, Money::parse("0.10"));
    EXPECT_EQ(a->ValorOutrosCreditos, Money::parse("0.20"));
    // The second date of segment U; the first, 20 December, is the day of the occurrence.
    EXPECT_EQ(a->DataCredito, D(2026, 12, 21));
    EXPECT_EQ(a->DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("01-Liquidação normal")});
    EXPECT_EQ(am.boleto.ListadeBoletos()[1]->OcorrenciaOriginal.Tipo, toRetornoRegistroConfirmado);
    // New titles have the layout's width again.
    EXPECT_EQ(am.boleto.Banco()->TamanhoMaximoNossoNum(), 16);
    EXPECT_EQ(am.titulo(QStringLiteral("002"), QStringLiteral("7"), Money(1), D(2027, 1, 1))->NossoNumero(),
              QStringLiteral("0000000000000007"));

    // Index 18 is position 19, behind the type digit 2, so just the fourteen digits of the CNPJ
    // change.
    linhas[0].replace(18, 14, QStringLiteral("99888777000166"));
    EXPECT_EQ(Msg([&] { am.retorno(linhas); }), QStringLiteral("CNPJ\\CPF do arquivo inválido"));
    // The width must also be restored when the reading ends in an exception.
    EXPECT_EQ(am.boleto.Banco()->TamanhoMaximoNossoNum(), 16);
}

// The payee as the bank's file headers write it: an agency and an account wider than the
// model's fields are taken as the file says them instead of stopping the reading.
TEST(Amazonia, ReturnsTakeThePayeeAccountAsTheFileWritesIt)
{
    {
        Amazonia am;
        // Makes the reader fill the payee from the file header instead of comparing it with the
        // one already set.
        am.boleto.LeCedenteRetorno = true;
        am.boleto.LayoutRemessa = c240;
        am.retorno({
            Linha(240, {{1, "00300000"}, {18, "211222333000181"}, {33, "00000000000000002718"}, {53, "12345"}, {58, "6"},
                        {59, "000123456789"}, {71, "0"}, {143, "2"}, {144, "14122026"}, {158, "000077"}}),
            Linha(240, {{1, "00300011"}}),
            Linha(240, {{1, "0030001300001T 06"}, {38, "00000000000000000123"}, {58, "2DOC-1"}}),
            Linha(240, {{1, "0030001300002U 06"}, {138, "2012202621122026"}}),
            Linha(240, {{1, "00300015"}}),
            Linha(240, {{1, "00399999"}}),
        });
        ASSERT_EQ(am.boleto.ListadeBoletos().Count(), 1);
        // Five agency digits and twelve account digits, leading zeros included, arrive uncut.
        EXPECT_EQ(am.cedente()->Agencia(), QStringLiteral("12345"));
        EXPECT_EQ(am.cedente()->Conta(), QStringLiteral("000123456789"));
    }
    Amazonia am;
    am.boleto.LeCedenteRetorno = true;
    am.retorno({
        Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "1234"}, {31, "5"}, {32, "12345678"}, {40, "9"}, {41, "002718"},
                    {77, "003"}, {95, "151226"}, {101, "0000321"}}),
        Linha(400, {{1, "1"}, {38, "SEU1"}, {63, "00000000123"}, {81, "01"}, {107, "0206"}, {111, "201226"},
                    {117, "DOC-1"}, {147, "301226"}, {153, "0000000123456"}}),
        Linha(400, {{1, "9"}}),
    });
    ASSERT_EQ(am.boleto.ListadeBoletos().Count(), 1);
    EXPECT_EQ(am.cedente()->Agencia(), QStringLiteral("1234"));
    EXPECT_EQ(am.cedente()->Conta(), QStringLiteral("12345678"));
    EXPECT_EQ(am.cedente()->ContaDigito, QStringLiteral("9"));
}

// The length of the convênio selects the record form. The two forms keep number, reason and
// document at different positions and accept different record types as details.
TEST(Amazonia, ReadsBothCnab400Returns)
{
    {
        Amazonia am;  // a convênio of four: the short form
        const QStringList linhas = {
            Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "123 "}, {32, "1234567 "}, {41, "002718"}, {77, "003"},
                        {95, "151226"}, {101, "0000321"}}),
            Linha(400, {{1, "1"}, {38, "SEU1"}, {63, "00000000123"}, {81, "01"}, {107, "0206"}, {111, "201226"},
                        {117, "DOC-1"}, {147, "301226"}, {153, "0000000123456"}, {254, "0000000123000"}}),
            Linha(400, {{1, "7"}, {107, "0206"}}),  // not a detail of the short form
            Linha(400, {{1, "9"}}),
        };
        am.retorno(linhas);
        ASSERT_EQ(am.boleto.ListadeBoletos().Count(), 1);
        TZUZuTitulo* t = am.boleto.ListadeBoletos()[0];
        EXPECT_EQ(t->NossoNumero(), QStringLiteral("0000000000000123"));  // wallet "002": sixteen
        EXPECT_EQ(t->CodigoLiquidacao, QStringLiteral("6"));
        // The thirteen digits at 254 are cents: 0000000123000 is 1230.00.
        EXPECT_EQ(t->ValorRecebido, Money(1230));
        EXPECT_EQ(t->DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("01-Liquidação normal")});
        EXPECT_EQ(am.boleto.Banco()->TamanhoMaximoNossoNum(), 16);
    }
    Amazonia am(QStringLiteral("1234567"));  // seven: the long form
    // Here types "7" and "1" are both details, the number has ten digits from position 71 and the
    // reason stands at 87.
    QStringList linhas = {
        Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "123 "}, {32, "1234567 "}, {77, "003"}, {95, "151226"},
                    {150, "1234567"}}),
        Linha(400, {{1, "7"}, {39, "SEU1"}, {71, "0000000123"}, {107, "0203"}, {87, "19"}, {117, "DOC-1"}}),
        Linha(400, {{1, "1"}, {39, "SEU2"}, {71, "0000000456"}, {107, "0205"}, {117, "DOC-2"}}),
        Linha(400, {{1, "9"}}),
    };
    am.retorno(linhas);
    ASSERT_EQ(am.boleto.ListadeBoletos().Count(), 2);
    TZUZuTitulo* a = am.boleto.ListadeBoletos()[0];
    EXPECT_EQ(a->OcorrenciaOriginal.Tipo, toRetornoRegistroRecusado);
    EXPECT_EQ(a->MotivoRejeicaoComando, QStringList{QStringLiteral("19")});
    TZUZuTitulo* b = am.boleto.ListadeBoletos()[1];
    EXPECT_EQ(b->OcorrenciaOriginal.Tipo, toRetornoLiquidadoSemRegistro);
    EXPECT_EQ(b->CodigoLiquidacao, QStringLiteral("05"));
    EXPECT_EQ(b->MotivoRejeicaoComando, QStringList{QStringLiteral("  ")});  // no reason: read as 0
    EXPECT_EQ(am.boleto.Banco()->TamanhoMaximoNossoNum(), 16);

    // Index 76 is position 77, where a CNAB 400 header names its bank.
    linhas[0].replace(76, 3, QStringLiteral("001"));
    // Calls the layout's own reader directly, so that its bank check answers and not the general
    // one made when a file is opened. The message starts with the return file's name.
    EXPECT_EQ(Msg([&] { am.boleto.Banco()->LerRetorno400(linhas); }), QStringLiteral("retorno.retnão é um arquivo de retorno do Banco da Amazônia"));
    EXPECT_EQ(am.boleto.Banco()->TamanhoMaximoNossoNum(), 16);
}

// Segment P sends the number without its zeros followed by its check digit; segment T
// giving it back so makes a title holding the number registered, by convênio and wallet.
TEST(Amazonia, Cnab240ReturnFindsTheTitleItRegistered)
{
    struct Caso {
        const char* convenio;
        const char* carteira;
        const char* nosso;
    } casos[] = {{"2718", "002", "123"}, {"27182", "002", "4567"}, {"2718281", "002", "89"}, {"2718", "001", "31415926535"}};
    // The cases cover stored widths of sixteen, ten and twenty digits.
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.convenio) + "/" + c.carteira);
        Amazonia am{QLatin1String(c.convenio)};
        am.boleto.LayoutRemessa = c240;
        TZUZuTitulo* t = am.titulo(QLatin1String(c.carteira), QLatin1String(c.nosso), Money(10), D(2027, 1, 10));
        // Copied now because reading the return replaces the titles in the list, and t must not be
        // used after that.
        const QString registrado = t->NossoNumero();
        const QString p = am.segmento240(am.remessa(1), u'P');
        ASSERT_FALSE(p.isEmpty());
        // Number and wallet position go back exactly as segment P wrote them: 1230 has to be
        // recognised as 123 with its digit, and not as the number 1230.
        am.retorno({Linha(240, {{1, "00300000"}, {18, "211222333000181"}, {143, "2"}}), Linha(240, {{1, "00300011"}}),
                    Linha(240, {{1, "0030001300001T 06"}, {38, F(p, 38, 20)}, {58, F(p, 58, 1) + QStringLiteral("DOC-1")}}),
                    Linha(240, {{1, "0030001300002U 06"}}), Linha(240, {{1, "00300015"}}), Linha(240, {{1, "00399999"}})});
        ASSERT_EQ(am.boleto.ListadeBoletos().Count(), 1);
        EXPECT_EQ(am.boleto.ListadeBoletos()[0]->NossoNumero(), registrado);
        EXPECT_EQ(am.boleto.Banco()->TamanhoMaximoNossoNum(), 16);
    }
}

// A fixed fine is an amount: segment R sends it with the amount code, not as a rate of
// the face value.
TEST(Amazonia, Cnab240FixedFineGoesAsAnAmount)
{
    Amazonia am;
    am.boleto.LayoutRemessa = c240;
    TZUZuTitulo* t = am.titulo(QStringLiteral("002"), QStringLiteral("123"), Money::parse("200"), D(2027, 1, 10));
    // With a face value of 200 the two readings differ: as a rate this would be 10.00, as an
    // amount it is 5.00.
    t->PercentualMulta = 5;
    t->MultaValorFixo = true;
    t->DataMulta = D(2027, 1, 11);
    const QStringList l = am.remessa(1);
    ASSERT_EQ(F(l[4], 14, 1), QStringLiteral("R"));
    // Code 1, the fine's date and 500 cents. A percentage would carry code 2, as in the test of
    // all segments.
    EXPECT_EQ(F(l[4], 66, 24), QStringLiteral("111012027000000000000500"));
}

// An instruction the layout has no code for would go as "01", a new registration: refused.
TEST(Amazonia, AStopProtestIsRefusedNotSentAsARegistration)
{
    for (TZUZuLayoutRemessa layout : {c240}) {
        SCOPED_TRACE(int(layout));
        Amazonia x;
        x.boleto.LayoutRemessa = layout;
        TZUZuTitulo* t = x.titulo(QStringLiteral("002"), QStringLiteral("123"), Money::parse("150"), D(2026, 12, 30));
        t->OcorrenciaOriginal.Tipo = toRemessaSustarProtesto;
        // The last argument is the record width that belongs to the layout.
        EsperaRecusaSemCodigo(x, t, layout == c240 ? 240 : 400);
    }
}
