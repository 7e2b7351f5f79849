// Santander: nosso-número check digit, bar code and printed fields, CNAB 400 (detail,
// message records, trailer count and total) and CNAB 240 (P, Q, R, S and the trailers)
// read back by position, and both return readers with the tables that depend on the
// remittance layout.
#include <gtest/gtest.h>

#include "LayoutTeste.h"
#include "LeituraTeste.h"
#include "bankslips/banks/ZUZuBancoSantander.h"

using namespace layoutteste;

namespace {

// Checks the Santander slip rules by writing remittance files and reading them back, and by
// feeding hand-made return lines to the readers. The fixture is a component with a filled-in
// payee: a test adds titles with titulo, gets the written lines from remessa or loads lines with
// retorno, and reaches the bank's own calculations through banco(). The layout lives in
// boleto.LayoutRemessa, so a test sets c240 there first; left alone, the component writes
// 400-column records. Positions given to F, V, D6, D8 and Linha count from 1, while plain QString
// calls count from 0. Each test builds its own fixture, since remittances and returns change the
// titles and the payee.
struct Santander : Componente {
    Santander() : Componente(cobSantander)
    {
        // The literals expected further down are built from these values, so changing one breaks
        // them in several tests. Account 12345678 with digit 9, for example, becomes "0123456789"
        // in segment P and the "I89" that ends the CNAB 400 detail and message records.
        TZUZuCedente* c = cedente();
        c->setAgencia(QStringLiteral("1234"));
        c->AgenciaDigito = QStringLiteral("5");
        c->setConta(QStringLiteral("12345678"));
        c->ContaDigito = QStringLiteral("9");
        c->CodigoCedente = QStringLiteral("7654321");
        c->CodigoTransmissao = QStringLiteral("12345678901234");
        c->Modalidade = QStringLiteral("101");
    }
    TZUZuBanco* banco() { return boleto.Banco(); }
};

// The general bar-code digit worked out apart: modulo 11 with weights 2 to 9 from the
// right over the 43 digits; 0, 1 and 10 give 1.
QChar DigitoGeralSantander(const QString& codigo44)
{
    // Position 5 is the digit being worked out, so it is cut from the 44 before the sum.
    const QString s = codigo44.left(4) + codigo44.mid(5);
    int soma = 0, peso = 2;
    for (qsizetype i = s.size() - 1; i >= 0; --i) {
        soma += s.at(i).digitValue() * peso;
        peso = peso == 9 ? 2 : peso + 1;
    }
    // The result runs from 1 to 11: a remainder of 0 gives 11 and a remainder of 1 gives 10, and
    // both turn into 1, as the digit has a single position.
    const int d = 11 - soma % 11;
    return QChar(u'0' + (d == 0 || d == 1 || d >= 10 ? 1 : d));
}

}  // namespace

TEST(Santander, CheckDigitPrintedFieldsAndBarCode)
{
    // The digits come from modulo 11 with weights 2 to 9 from the right. Number 1 gives 1 x 2 = 2
    // and 11 - 2 = 9; number 5 gives 10 and 11 - 10 = 1; 123456789012 sums to 272, remainder 8,
    // digit 3. A zero number has remainder 0, and its digit is 0, unlike the general bar-code
    // digit, which would be 1.
    struct Caso {
        const char* nosso;
        const char* dv;
    } casos[] = {{"000000000001", "9"}, {"123456789012", "3"}, {"0", "0"}, {"000000000005", "1"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nosso);
        Santander s;
        TZUZuTitulo* t = s.titulo(QStringLiteral("5"), QLatin1String(c.nosso), Money::parse("150"), D(2024, 3, 15));
        EXPECT_EQ(s.banco()->CalcularDigitoVerificador(t), QLatin1String(c.dv));
        // The printed field turns the one-digit wallet into the printed one.
        EXPECT_EQ(s.banco()->MontarCampoNossoNumero(t),
                  QString(QLatin1String(c.nosso)).rightJustified(12, QLatin1Char('0')) + QLatin1Char(' ') + QLatin1String(c.dv));
        // The wallet is changed in the title itself: it was created with "5" and holds "101" once
        // the field has been built.
        EXPECT_EQ(t->Carteira(), QStringLiteral("101"));
    }

    Santander s;
    TZUZuTitulo* t = s.titulo(QStringLiteral("102"), QStringLiteral("1"), Money::parse("150"), D(2024, 3, 15));
    const QString cb = s.banco()->MontarCodigoBarras(t);
    ASSERT_EQ(cb.size(), 44);
    EXPECT_EQ(F(cb, 1, 4), QStringLiteral("0339"));
    // The due date goes as a count of days: 15 March 2024 is 9656 days after 7 October 1997.
    EXPECT_EQ(F(cb, 6, 4), QStringLiteral("9656"));
    EXPECT_EQ(F(cb, 10, 10), QStringLiteral("0000015000"));
    // The free field is a fixed 9, the payee code 7654321, the number in twelve digits with its
    // check digit 9, a 0, and 101. That last part is the payee's Modalidade, not the title's
    // wallet, which is 102 here.
    EXPECT_EQ(F(cb, 20, 25), QStringLiteral("9765432100000000000190101"));
    EXPECT_EQ(cb.at(4), DigitoGeralSantander(cb));
    EXPECT_EQ(s.banco()->MontarCampoCodigoCedente(t), QStringLiteral("1234-5/7654321"));
    // A three-digit wallet stays as it was given.
    EXPECT_EQ(t->Carteira(), QStringLiteral("102"));
    // A modality that is not digits cannot make a bar code.
    s.cedente()->Modalidade = QStringLiteral("AB");
    // The same title made a valid bar code a moment ago, so the refusal comes from the changed
    // modality alone.
    EXPECT_TRUE(Msg([&] { s.banco()->MontarCodigoBarras(t); }).startsWith(QStringLiteral("Código de barras inválido")));
}

TEST(Santander, Cnab400ReadsBackByPosition)
{
    Santander s;
    TZUZuTitulo* a = s.titulo(QStringLiteral("101"), QStringLiteral("1234567"), Money::parse("123.45"), D(2024, 3, 10));
    // Five days after the due date; this is where the "05" at position 392 and the protest
    // instruction "06" come from, neither of which is set by hand.
    a->setDataProtesto(D(2024, 3, 15));
    a->PercentualMulta = 2;
    a->DataMulta = D(2024, 3, 11);
    // CNAB 400 writes a kind it does not know as it stands, so "XX" shows up at position 148. CNAB
    // 240 refuses the same value.
    a->EspecieDoc = QStringLiteral("XX");
    TZUZuTitulo* b = s.titulo(QStringLiteral("102"), QStringLiteral("1"), Money::parse("7.5"), D(2024, 4, 1));
    b->Instrucao1 = QStringLiteral("2");
    b->Mensagem = QStringList{QStringLiteral("Primeira linha"), QStringLiteral("segunda linha")};
    b->Sacado.Pessoa = pJuridica;
    b->Sacado.CNPJCPF = QStringLiteral("11.444.777/0001-61");

    const QStringList l = s.remessa();
    // Header, two details, the two message records of the second title, and the trailer. The
    // message records follow all the details, so both titles sit at fixed indexes 1 and 2.
    ASSERT_EQ(l.size(), 6);
    for (int i = 0; i < l.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(l[i].size(), 400);
        EXPECT_EQ(F(l[i], 395, 6).toInt(), i + 1);
    }
    const QString& h = l[0];
    EXPECT_EQ(F(h, 1, 26), QStringLiteral("01REMESSA01COBRANCA       "));
    // The fourteen-digit transmission code is padded with zeros on the left here and in the
    // message records, but on the right in the detail, so the two forms cannot be swapped.
    EXPECT_EQ(F(h, 27, 20), QStringLiteral("00000012345678901234"));
    EXPECT_EQ(F(h, 47, 30).trimmed(), QStringLiteral("BUFFET ALEGRIA LTDA"));
    EXPECT_EQ(F(h, 77, 18), QStringLiteral("033SANTANDER      "));
    // The file date is expected as 16 December 2026, a constant, so the component has to run with
    // that date and not with the day of the test run.
    EXPECT_EQ(F(h, 95, 22), QStringLiteral("1612260000000000000000"));

    const QString& d = l[1];
    EXPECT_EQ(F(d, 1, 17), QStringLiteral("10211222333000181"));
    EXPECT_EQ(F(d, 18, 20), QStringLiteral("12345678901234000000"));
    EXPECT_EQ(F(d, 38, 25).trimmed(), QStringLiteral("SEU1"));
    // CNAB 400 holds only seven digits of the number, with the check digit apart at position 70.
    // The digit is the same as for the twelve-digit form, as leading zeros add nothing to the sum.
    EXPECT_EQ(F(d, 63, 7), QStringLiteral("1234567"));
    EXPECT_EQ(F(d, 70, 1), s.banco()->CalcularDigitoVerificador(a));
    // A 4 followed by the fine with two decimals: 2 percent is written 0200. The date from which
    // it is due stands apart at position 102.
    EXPECT_EQ(F(d, 78, 5), QStringLiteral("40200"));
    EXPECT_EQ(F(d, 102, 6), QStringLiteral("110324"));
    // One digit for the wallet and two for the occurrence: wallet 101 goes as 5 and wallet 102 as
    // 4, both with 01 for a registration.
    EXPECT_EQ(F(d, 108, 3), QStringLiteral("501"));
    EXPECT_EQ(D6(d, 121), D(2024, 3, 10));
    EXPECT_EQ(V(d, 127, 13), Money::parse("123.45"));
    // Four fields in a row: bank 033, agency 1234 with its digit 5, the kind XX and the acceptance
    // N.
    EXPECT_EQ(F(d, 140, 11), QStringLiteral("03312345XXN"));
    EXPECT_EQ(F(d, 157, 4), QStringLiteral("0600"));  // protest instruction placed
    // Writing the file also changes the title: the instruction derived from the protest date is
    // stored back in it.
    EXPECT_EQ(a->Instrucao1, QStringLiteral("06"));
    EXPECT_EQ(F(d, 219, 16), QStringLiteral("0100011144477735"));
    EXPECT_EQ(F(d, 275, 40).trimmed(), QStringLiteral("RUA DAS FLORES 100"));
    EXPECT_EQ(F(d, 327, 8), QStringLiteral("29010120"));
    // A blank, the letter I, the last digit of the account (8) and the account's check digit (9).
    EXPECT_EQ(F(d, 382, 4), QStringLiteral(" I89"));
    EXPECT_EQ(F(d, 392, 2), QStringLiteral("05"));

    const QString& d2 = l[2];
    EXPECT_EQ(F(d2, 108, 3), QStringLiteral("401"));
    // The agency goes as zeros for the title in wallet 102, where the title in wallet 101 carried
    // 12345; the 01 after it is the kind.
    EXPECT_EQ(F(d2, 143, 7), QStringLiteral("0000001"));
    // A one-digit instruction is filled up to two digits, and the empty second one goes as 00.
    EXPECT_EQ(F(d2, 157, 4), QStringLiteral("0200"));
    EXPECT_EQ(F(d2, 219, 2), QStringLiteral("02"));
    EXPECT_EQ(F(d2, 392, 2), QStringLiteral("00"));
    for (int i : {3, 4}) {
        EXPECT_EQ(F(l[i], 1, 1), QStringLiteral("2"));
        EXPECT_EQ(F(l[i], 18, 20), QStringLiteral("00000012345678901234"));
        EXPECT_EQ(F(l[i], 48, 2), QStringLiteral("01"));
        EXPECT_EQ(F(l[i], 383, 3), QStringLiteral("I89"));
    }
    // The message was given in mixed case and is written in capitals, one record for each line.
    EXPECT_EQ(F(l[3], 50, 50).trimmed(), QStringLiteral("PRIMEIRA LINHA"));
    EXPECT_EQ(F(l[4], 50, 50).trimmed(), QStringLiteral("SEGUNDA LINHA"));
    const QString& tr = l[5];
    // Record type 9 and the count of all the records, header and trailer included. The total after
    // it is 123.45 + 7.50.
    EXPECT_EQ(F(tr, 1, 7), QStringLiteral("9000006"));
    EXPECT_EQ(V(tr, 8, 13), Money::parse("130.95"));
    EXPECT_EQ(F(tr, 21, 374), QString(374, QLatin1Char('0')));
}

TEST(Santander, Cnab400CountsEachRemittanceFromItsHeader)
{
    Santander s;
    s.titulo(QStringLiteral("101"), QStringLiteral("1"), Money::parse("10"), D(2024, 3, 10));
    s.titulo(QStringLiteral("101"), QStringLiteral("2"), Money::parse("20.01"), D(2024, 3, 10));
    QStringList l = s.remessa();
    ASSERT_EQ(l.size(), 4);
    EXPECT_EQ(F(l[3], 2, 6), QStringLiteral("000004"));
    EXPECT_EQ(V(l[3], 8, 13), Money::parse("30.01"));
    // The same component is used again after its titles are removed, so a count or total carried
    // over from the first file would show: the second trailer must say 3 records and 5.00, not
    // 35.01.
    s.boleto.ListadeBoletos().Clear();
    s.titulo(QStringLiteral("101"), QStringLiteral("3"), Money::parse("5"), D(2024, 3, 10));
    l = s.remessa(8);
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(F(l[2], 2, 6), QStringLiteral("000003"));
    EXPECT_EQ(V(l[2], 8, 13), Money::parse("5"));
}

TEST(Santander, Cnab400RefusesWhatItCannotWrite)
{
    struct Caso {
        const char* nome;
        std::function<void(TZUZuTitulo*)> prepara;
        const char* mensagem;
    } casos[] = {
        {"grant discount", [](TZUZuTitulo* t) { t->OcorrenciaOriginal.Tipo = toRemessaConcederDesconto; },
         "não existe no arquivo CNAB 400"},
        {"cancel discount", [](TZUZuTitulo* t) { t->OcorrenciaOriginal.Tipo = toRemessaCancelarDesconto; },
         "não existe no arquivo CNAB 400"},
        {"other data", [](TZUZuTitulo* t) { t->OcorrenciaOriginal.Tipo = toRemessaAlterarOutrosDados; },
         "não existe no arquivo CNAB 400"},
        {"nosso número too long", [](TZUZuTitulo* t) { t->setNossoNumero(QStringLiteral("12345678")); },
         "tem mais de 7 dígitos"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Santander s;
        s.titulo(QStringLiteral("101"), QStringLiteral("1"), Money(10), D(2024, 3, 10));
        // The bad title goes second, after one that can be written, so the test also shows that a
        // failure halfway through leaves no file holding the first title.
        c.prepara(s.titulo(QStringLiteral("101"), QStringLiteral("2"), Money(10), D(2024, 3, 10)));
        EXPECT_TRUE(Msg([&] { s.remessa(); }).contains(QString::fromUtf8(c.mensagem)));
        EXPECT_FALSE(s.arquivoGravado());
    }
    // Occurrences that have a CNAB 400 code are written with it, and read back.
    Santander s;
    TZUZuTitulo* t = s.titulo(QStringLiteral("101"), QStringLiteral("1"), Money(10), D(2024, 3, 10));
    t->OcorrenciaOriginal.Tipo = toRemessaNaoProtestar;
    const QStringList l = s.remessa();
    ASSERT_EQ(l.size(), 3);
    EXPECT_EQ(F(l[1], 109, 2), QStringLiteral("98"));
    // The remittance codes are read back by a conversion of their own, separate from the one for
    // return codes.
    EXPECT_EQ(s.banco()->CodOcorrenciaToTipoRemessa(98), toRemessaNaoProtestar);
    EXPECT_EQ(s.banco()->CodOcorrenciaToTipoRemessa(1), toRemessaRegistrar);
}

TEST(Santander, Cnab240ReadsBackByPosition)
{
    Santander s;
    s.boleto.LayoutRemessa = c240;
    TZUZuTitulo* a = s.titulo(QStringLiteral("101"), QStringLiteral("1"), Money::parse("150"), D(2024, 3, 15));
    a->setDataProtesto(D(2024, 3, 25));
    // Fifteen to twenty-five March is ten days, but the term set here afterwards is 5 and that is
    // what segment P carries. The business-day type decides the protest code written before it.
    a->setDiasDeProtesto(5);
    a->setTipoDiasProtesto(diUteis);
    // Replaced during writing: the 7 becomes the 2 that stands for business days, as the check on
    // Instrucao1 below shows.
    a->Instrucao1 = QStringLiteral("7");
    a->ValorMoraJuros = Money::parse("0.5");
    a->DataMoraJuros = D(2024, 3, 16);
    a->PercentualMulta = 2;
    a->DataMulta = D(2024, 3, 16);
    a->Mensagem = QStringList{QStringLiteral("linha um"), QStringLiteral("linha dois"), QStringLiteral("linha tres")};
    a->Sacado.SacadoAvalista.NomeAvalista = QStringLiteral("Avalista");
    TZUZuTitulo* b = s.titulo(QStringLiteral("101"), QStringLiteral("2"), Money::parse("10"), D(2024, 3, 15));
    b->OcorrenciaOriginal.Tipo = toRemessaBaixar;
    // Ten days before the due date; the term is written without a sign, as 010.
    b->setDataBaixa(D(2024, 3, 5));
    TZUZuTitulo* c = s.titulo(QStringLiteral("101"), QStringLiteral("3"), Money::parse("20"), D(2024, 3, 15));
    c->Instrucao2 = QStringLiteral("3");

    const QStringList l = s.remessa(12);
    // Two headers, four segments for the first title, one for the write-off, four for the last
    // title and two trailers: 13 records.
    ASSERT_EQ(l.size(), 2 + 4 + 1 + 4 + 2);
    for (const QString& r : l)
        EXPECT_EQ(r.size(), 240);
    EXPECT_EQ(F(l[0], 1, 8), QStringLiteral("03300000"));
    EXPECT_EQ(F(l[0], 17, 16), QStringLiteral("2011222333000181"));
    EXPECT_EQ(F(l[0], 33, 15), QStringLiteral(" 12345678901234"));
    EXPECT_EQ(F(l[0], 103, 30).trimmed(), QStringLiteral("BANCO SANTANDER"));
    // Code 1, the file date, six blanks where the time would go, the remittance number 12 passed
    // to remessa, and 040.
    EXPECT_EQ(F(l[0], 143, 24), QStringLiteral("116122026      000012040"));
    EXPECT_EQ(F(l[1], 1, 16), QStringLiteral("03300011R01  030"));
    EXPECT_EQ(F(l[1], 184, 16), QStringLiteral("0000001216122026"));

    // Segments numbered as written: the write-off has P alone, and the next title goes on.
    const char* segmentos[] = {"P", "Q", "R", "S", "P", "P", "Q", "R", "S"};
    for (int i = 0; i < 9; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(F(l[2 + i], 1, 8), QStringLiteral("03300013"));
        EXPECT_EQ(F(l[2 + i], 9, 5).toInt(), i + 1);
        EXPECT_EQ(F(l[2 + i], 14, 1), QLatin1String(segmentos[i]));
    }
    const QString& p = l[2];
    EXPECT_EQ(F(p, 16, 2), QStringLiteral("01"));
    // Agency 1234 and digit 5, then the account in nine digits with its digit, written twice in a
    // row.
    EXPECT_EQ(F(p, 18, 25), QStringLiteral("1234501234567890123456789"));
    // The number goes with its check digit at the end: number 1 gives 000000000001 and 9. The
    // return brings back these same thirteen digits.
    EXPECT_EQ(F(p, 45, 13), QStringLiteral("0000000000019"));
    EXPECT_EQ(F(p, 58, 3), QStringLiteral("121"));
    EXPECT_EQ(D8(p, 78), D(2024, 3, 15));
    EXPECT_EQ(V(p, 86, 15), Money::parse("150"));
    EXPECT_EQ(F(p, 107, 3), QStringLiteral("02N"));
    EXPECT_EQ(F(p, 118, 9), QStringLiteral("116032024"));
    EXPECT_EQ(V(p, 127, 15), Money::parse("0.5"));
    EXPECT_EQ(F(p, 142, 9), QStringLiteral("000000000"));
    // Protest code 2 with 05 days, then write-off code 2 with no days. The title was given no
    // write-off instruction, and the 2 is stored back in Instrucao2.
    EXPECT_EQ(F(p, 221, 9), QStringLiteral("205200000"));
    EXPECT_EQ(a->Instrucao1, QStringLiteral("2"));
    EXPECT_EQ(a->Instrucao2, QStringLiteral("2"));
    const QString& q = l[3];
    // Person type 1 and the tax number in fifteen digits, one more than in CNAB 400.
    EXPECT_EQ(F(q, 18, 16), QStringLiteral("1000011144477735"));
    EXPECT_EQ(F(q, 129, 8), QStringLiteral("29010120"));
    EXPECT_EQ(F(q, 154, 1), QStringLiteral("0"));  // a guarantor without tax number
    EXPECT_EQ(F(q, 170, 40).trimmed(), QStringLiteral("Avalista"));
    const QString& r = l[4];
    EXPECT_EQ(F(r, 66, 9), QStringLiteral("216032024"));
    // Two percent with two decimals, read as a whole number.
    EXPECT_EQ(F(r, 75, 15).toInt(), 200);
    // CNAB 240 keeps the message in the case it was given, unlike the CNAB 400 message records.
    // Segment R holds the first two lines, 40 columns each, and segment S takes the rest.
    EXPECT_EQ(F(r, 100, 80), QStringLiteral("linha um").leftJustified(40) + QStringLiteral("linha dois").leftJustified(40));
    const QString& sg = l[5];
    EXPECT_EQ(F(sg, 18, 1), QStringLiteral("2"));
    EXPECT_EQ(F(sg, 19, 200), QStringLiteral("linha tres").leftJustified(200));
    EXPECT_EQ(F(l[6], 16, 2), QStringLiteral("02"));
    // Write-off code 2 followed by the ten days in three digits.
    EXPECT_EQ(F(l[6], 224, 4), QStringLiteral("2010"));
    // The title's own Instrucao2 is used as the code when it is given; with no protest date the
    // three protest columns before it are zeros.
    EXPECT_EQ(F(l[7], 224, 1), QStringLiteral("3"));
    EXPECT_EQ(F(l[7], 221, 3), QStringLiteral("000"));
    // The lot counts its own header and trailer: 9 segments + 2 = 11. The file trailer then gives
    // one lot and all 13 records.
    EXPECT_EQ(F(l[11], 1, 23), QStringLiteral("03300015         000011"));
    EXPECT_EQ(F(l[12], 1, 29), QStringLiteral("03399999         000001000013"));
}

TEST(Santander, Cnab240CountsAndRefusals)
{
    for (int n : {1, 3}) {
        SCOPED_TRACE(n);
        Santander s;
        s.boleto.LayoutRemessa = c240;
        for (int i = 0; i < n; ++i)
            s.titulo(QStringLiteral("101"), QString::number(i + 1), Money(10), D(2024, 3, 15));
        for (int vez = 0; vez < 2; ++vez) {  // the second remittance counts from its own header
            const QStringList l = s.remessa(vez + 1);
            ASSERT_EQ(l.size(), 4 * n + 4);
            // For three titles there are 12 segments, so the lot trailer says 14 and the file
            // trailer 16.
            EXPECT_EQ(F(l[l.size() - 2], 18, 6).toInt(), 4 * n + 2);
            EXPECT_EQ(F(l.last(), 24, 6).toInt(), 4 * n + 4);
        }
    }
    // Messages are compared whole here, so any change in their wording has to be made in both
    // places.
    struct Caso {
        const char* nome;
        std::function<void(TZUZuTitulo*)> prepara;
        const char* mensagem;
    } casos[] = {
        {"kind", [](TZUZuTitulo* t) { t->EspecieDoc = QStringLiteral("XX"); }, "Espécie de documento informada incorretamente!"},
        {"write-off", [](TZUZuTitulo* t) { t->Instrucao2 = QStringLiteral("5"); },
         "Código de Baixa/Devolução informado incorretamente!"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Santander s;
        s.boleto.LayoutRemessa = c240;
        s.titulo(QStringLiteral("101"), QStringLiteral("1"), Money(10), D(2024, 3, 15));
        c.prepara(s.titulo(QStringLiteral("101"), QStringLiteral("2"), Money(10), D(2024, 3, 15)));
        EXPECT_EQ(Msg([&] { s.remessa(); }), QString::fromUtf8(c.mensagem));
        EXPECT_FALSE(s.arquivoGravado());
    }
    // Two-digit codes the bank lists pass as they are.
    Santander s;
    s.boleto.LayoutRemessa = c240;
    s.titulo(QStringLiteral("101"), QStringLiteral("1"), Money(10), D(2024, 3, 15))->EspecieDoc = QStringLiteral("97");
    // Index 2 is the first segment P, after the file header and the lot header.
    EXPECT_EQ(F(s.remessa()[2], 107, 2), QStringLiteral("97"));
}

TEST(Santander, ReadsCnab240Return)
{
    Santander s;
    s.boleto.LayoutRemessa = c240;
    const QString header = Linha(240, {{1, "03300000"}, {17, "2"}, {19, "11222333000181"}, {33, "12345"},
                                       {38, "012345678"}, {47, "9"}, {53, "765432100"}, {73, "BUFFET DO ARQUIVO"},
                                       {143, "205032024"}, {158, "000042"}});
    // The order matters: a T record opens a title and the U after it fills in amounts and dates.
    // The first U has no title to go to and must be ignored, and the last T has no U and still
    // counts, which makes four titles.
    const QStringList linhas = {
        header,
        Linha(240, {{1, "03300011"}}),
        Linha(240, {{14, "U"}, {78, "000000000099999"}}),  // before any T: no title
        Linha(240, {{14, "T"}, {16, "06"}, {41, "0000000000019"}, {54, "5"}, {55, "DOC-1"}, {70, "15032024"},
                    {78, "000000000015000"}, {101, "SEU1"}, {128, "1"}, {133, "11144477735"}, {144, "MARIA"},
                    {194, "000000000000250"}, {209, "03"}}),
        Linha(240, {{14, "U"}, {18, "000000000000100"}, {78, "000000000015100"}, {138, "1603202418032024"}}),
        Linha(240, {{14, "T"}, {16, "03"}, {41, "0000000000027"}, {78, "000000000002000"}, {128, "2"},
                    {129, "011444777000161"}, {209, "0100  1799"}}),
        Linha(240, {{14, "U"}, {78, "000000000001000"}}),
        Linha(240, {{14, "T"}, {16, "99"}, {41, "3"}}),
        Linha(240, {{14, "U"}, {78, "000000000000750"}}),
        Linha(240, {{14, "T"}, {16, "52"}, {41, "4"}}),
        Linha(240, {{1, "03300015"}}),
        Linha(240, {{1, "03399999"}}),
    };
    s.retorno(linhas);
    EXPECT_EQ(s.boleto.DataArquivo, D(2024, 3, 5));
    EXPECT_EQ(s.boleto.NumeroArquivo, 42);
    EXPECT_EQ(s.cedente()->Nome, QStringLiteral("Buffet Alegria Ltda"));  // payee kept
    // Reading thirteen digits does not widen the limit of twelve for numbers given to a title.
    EXPECT_EQ(s.boleto.Banco()->TamanhoMaximoNossoNum(), 12);
    ASSERT_EQ(s.boleto.ListadeBoletos().Count(), 4);
    TZUZuTitulo* a = s.boleto.ListadeBoletos()[0];
    // The thirteen digits of the file, its check digit 9 last; the title registered is number 1.
    EXPECT_EQ(a->NossoNumero(), QStringLiteral("0000000000019"));
    EXPECT_EQ(s.boleto.Banco()->NossoNumeroRegistrado(a), QStringLiteral("000000000001"));
    // The file's single wallet digit 5 is kept as three digits, not turned into the printed 101.
    EXPECT_EQ(a->Carteira(), QStringLiteral("005"));
    EXPECT_EQ(a->OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(a->Vencimento(), D(2024, 3, 15));
    EXPECT_EQ(a->Sacado.Pessoa, pFisica);
    EXPECT_EQ(a->Sacado.CNPJCPF, QStringLiteral("11144477735"));
    EXPECT_EQ(a->ValorDespesaCobranca, Money::parse("2.5"));
    EXPECT_EQ(a->ValorMoraJuros, Money::parse("1"));
    EXPECT_EQ(a->ValorRecebido, Money::parse("151"));
    EXPECT_EQ(a->ValorDocumento, Money::parse("150"));  // the face value, not the paid amount with its interest
    EXPECT_EQ(a->DataOcorrencia, D(2024, 3, 16));
    EXPECT_EQ(a->DataCredito, D(2024, 3, 18));
    EXPECT_EQ(a->MotivoRejeicaoComando, QStringList{QStringLiteral("03")});
    EXPECT_EQ(a->DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("03-No próprio banco")});
    TZUZuTitulo* b = s.boleto.ListadeBoletos()[1];
    EXPECT_EQ(b->OcorrenciaOriginal.Tipo, toRetornoRegistroRecusado);
    EXPECT_EQ(b->Sacado.Pessoa, pJuridica);
    EXPECT_EQ(b->ValorDocumento, Money::parse("20"));  // a smaller paid amount leaves it
    // Without an amount in T, the 7.50 paid in U stands in as the face value. When T has one, U
    // never changes it, whether the payment is larger (151 against 150) or smaller (10 against
    // 20).
    EXPECT_EQ(s.boleto.ListadeBoletos()[2]->ValorDocumento, Money::parse("7.5"));  // no T amount: the paid one
    // The reasons are pairs of digits from position 209: "0100  1799" splits into 01, 00, blank,
    // 17 and 99, and the zero and blank pairs are dropped.
    EXPECT_EQ(b->MotivoRejeicaoComando, (QStringList{QStringLiteral("01"), QStringLiteral("17"), QStringLiteral("99")}));
    EXPECT_EQ(b->DescricaoMotivoRejeicaoComando.size(), 3);
    EXPECT_EQ(s.boleto.ListadeBoletos()[2]->OcorrenciaOriginal.Tipo, toRetornoOutrasOcorrencias);  // "99": not in the table
    EXPECT_EQ(s.boleto.ListadeBoletos()[3]->OcorrenciaOriginal.Tipo, toRetornoTituloDDANaoReconhecidoPagador);

    // With this flag the payee's name and code are taken from the file header; before, the same
    // lines left them alone.
    s.boleto.LeCedenteRetorno = true;
    s.retorno(linhas);
    EXPECT_EQ(s.cedente()->Nome, QStringLiteral("BUFFET DO ARQUIVO"));
    EXPECT_EQ(s.cedente()->CodigoCedente, QStringLiteral("765432100"));

    Santander outro;
    outro.boleto.LayoutRemessa = c240;
    QStringList errado = linhas;
    errado[0].replace(0, 3, QStringLiteral("237"));
    // The reader is called directly on a component that has read no file, so the name that opens
    // the message is set by hand.
    outro.boleto.NomeArqRetorno = QStringLiteral("retorno.ret");
    EXPECT_EQ(Msg([&] { outro.banco()->BancoClass()->LerRetorno240(errado); }),
              QStringLiteral("retorno.retnão é um arquivo de retorno do banco\r\nSantander"));
    // When the payee is not taken from the file, its account must match the one in the header;
    // otherwise the return is refused.
    outro.cedente()->setConta(QStringLiteral("999"));
    EXPECT_TRUE(Msg([&] { outro.retorno(linhas); }).startsWith(QStringLiteral("Agencia: 1234")));
}

TEST(Santander, ReadsCnab400Return)
{
    Santander s;
    // Interest comes in two fields, 1.50 at position 202 and 0.50 at position 267, and the title
    // gets their sum of 2.00. The reasons at position 137 are three digits each, and the blank one
    // in the middle is dropped.
    const QString detalhe = Linha(400, {{1, "1"}, {2, "02"}, {4, "11222333000181"}, {18, "1234"}, {22, "01234567"},
                                        {38, "SEU1"}, {63, "0000019"}, {108, "5"}, {109, "03"}, {111, "120324"},
                                        {117, "DOC-1"}, {135, "01"}, {137, "001   003"}, {147, "150324"},
                                        {153, "0000000015000"}, {174, "02"}, {202, "0000000000150"},
                                        {254, "0000000015200"}, {267, "0000000000050"}, {294, "N"}, {296, "180324"},
                                        {302, "MARIA"}, {384, "89"}});
    // The header carries bank code 353, which the reader accepts although the remittance is
    // written with 033.
    const QStringList linhas = {
        Linha(400, {{1, "02RETORNO01COBRANCA"}, {47, "BUFFET"}, {77, "353"}, {95, "050324"}}),
        detalhe,
        Linha(400, {{1, "1"}, {63, "0000027"}, {109, "17"}, {296, "000000"}}),
        Linha(400, {{1, "9"}}),
    };
    s.retorno(linhas);
    EXPECT_EQ(s.boleto.DataArquivo, D(2024, 3, 5));
    EXPECT_EQ(s.boleto.DataCreditoLanc, D(2024, 3, 5));
    ASSERT_EQ(s.boleto.ListadeBoletos().Count(), 2);
    TZUZuTitulo* a = s.boleto.ListadeBoletos()[0];
    // The seven digits at position 63 are the number alone, filled up to twelve: 0000019 is number
    // 19. In CNAB 240 the same last digit would be the check digit of number 1.
    EXPECT_EQ(a->NossoNumero(), QStringLiteral("000000000019"));
    EXPECT_EQ(a->OcorrenciaOriginal.Tipo, toRetornoRegistroRecusado);
    EXPECT_EQ(a->EspecieDoc, QStringLiteral("NP"));
    EXPECT_EQ(a->ValorMoraJuros, Money::parse("2.00"));
    EXPECT_EQ(a->ValorRecebido, Money::parse("152"));
    EXPECT_EQ(a->Aceite, atNao);
    EXPECT_EQ(a->DataCredito, D(2024, 3, 18));
    EXPECT_EQ(a->MotivoRejeicaoComando, (QStringList{QStringLiteral("001"), QStringLiteral("003")}));
    EXPECT_EQ(a->DescricaoMotivoRejeicaoComando,
              (QStringList{QStringLiteral("001-NOSSO NUMERO NAO NUMERICO"), QStringLiteral("003-DATA VENCIMENTO NAO NUMERICA")}));
    TZUZuTitulo* b = s.boleto.ListadeBoletos()[1];
    EXPECT_EQ(b->OcorrenciaOriginal.Tipo, toRetornoLiquidadoEmCartorio);
    // A credit date of zeros leaves the title without a date and is not an error.
    EXPECT_FALSE(b->DataCredito.isValid());

    QStringList errado = linhas;
    errado[0].replace(76, 3, QStringLiteral("341"));
    EXPECT_EQ(Msg([&] { s.banco()->BancoClass()->LerRetorno400(errado); }),
              QStringLiteral("retorno.retnão é um arquivo de retorno do Santander"));
    // A file of another bank is refused by the component before the layout reads it.
    EXPECT_EQ(Msg([&] { s.retorno(errado); }), QStringLiteral("Arquivo de retorno de banco diferente do Cedente"));
}

// The kind of document sent as a CNAB 400 code comes back from the return as the same kind.
TEST(Santander, Cnab400KindOfDocumentReadsBackAsSent)
{
    for (const char* especie : {"DM", "NP", "NS", "RC", "DS", "LC", "BDP", "BCC"}) {
        SCOPED_TRACE(especie);
        Santander s;
        TZUZuTitulo* t = s.titulo(QStringLiteral("101"), QStringLiteral("19"), Money(10), D(2024, 3, 10));
        t->EspecieDoc = QLatin1String(especie);
        const QStringList remessa = s.remessa();
        ASSERT_GE(remessa.size(), 2);
        // The code is taken from the line just written and put into the return, so the test
        // compares both tables with each other without fixing any code. On failure the code is
        // printed.
        const QString codigo = F(remessa[1], 148, 2);
        s.retorno({Linha(400, {{1, "02RETORNO01COBRANCA"}, {77, "353"}, {95, "050324"}}),
                   Linha(400, {{1, "1"}, {2, "02"}, {4, "11222333000181"}, {18, "1234"}, {22, "01234567"},
                                      {63, "0000019"}, {109, "02"}, {174, codigo}, {384, "89"}}), Linha(400, {{1, "9"}})});
        ASSERT_EQ(s.boleto.ListadeBoletos().Count(), 1);
        EXPECT_EQ(s.boleto.ListadeBoletos()[0]->EspecieDoc, QLatin1String(especie)) << codigo.toStdString();
    }
}

TEST(Santander, OccurrenceTablesFollowTheRemittanceLayout)
{
    Santander s;
    TZUZuBanco* b = s.banco();
    // The two text members share their names with the layout values: in the loop below, c.c240 is
    // a caption and plain c240 is a layout.
    struct Caso {
        TZUZuTipoOcorrencia tipo;
        const char* c240;
        const char* c400;
    } casos[] = {
        {toRetornoLiquidado, "06-Liquidação", "06-Liquidação"},
        {toRetornoProtestado, "25-Protestado e Baixado", "15-Confirmação de Protesto"},
        {toRetornoRetiradoDeCartorio, "24-Retirada de Cartório/Manutenção em Carteira", "22-Tít. Retirado de Cartório"},
        {toRetornoTituloDDAReconhecidoPagador, "51-Título DDA Reconhecido Pelo Sacado", "35-Título DDA Reconhecido Pelo Sacado"},
        {toRetornoTituloDDARecusadoCIP, "53-Título DDA Recusado Pela CIP", "37-Título DDA Recusado Pela CIP"},
        {toRetornoCustasCartorio, "02-Entrada Tít.Confirmada", "24-Custas de Cartório"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(int(c.tipo));
        for (TZUZuLayoutRemessa layout : {c240, c400}) {
            // The layout is switched on the same component, so the bank has to look it up at each
            // call. The same type then changes code: a recognised DDA title is 51 in CNAB 240 and
            // 35 in CNAB 400.
            s.boleto.LayoutRemessa = layout;
            const QString esperado = QString::fromUtf8(layout == c240 ? c.c240 : c.c400);
            EXPECT_EQ(b->TipoOcorrenciaToDescricao(c.tipo), esperado);
            // A type without a code of its own falls back to 02, which reads back as another type,
            // so the round trip is left out for it. Court costs under CNAB 240 are such a case.
            if (!esperado.startsWith(QLatin1String("02"))) {
                // Code, conversion back and caption agree.
                const QString cod = b->TipoOCorrenciaToCod(c.tipo);
                EXPECT_TRUE(esperado.startsWith(cod));
                EXPECT_EQ(b->CodOcorrenciaToTipo(cod.toInt()), c.tipo);
            }
        }
    }
    // The loop ends with CNAB 400 set, so the layout has to be chosen again for the checks that
    // follow.
    s.boleto.LayoutRemessa = c240;
    EXPECT_EQ(b->TipoOCorrenciaToCod(toRetornoBaixaPorProtesto), QStringLiteral("02"));
    EXPECT_EQ(b->CodOcorrenciaToTipo(77), toRetornoOutrasOcorrencias);
    EXPECT_EQ(b->CodMotivoRejeicaoToDescricao(toRetornoComandoRecusado, 92), QStringLiteral("Data de Desconto Inválida"));
    // What an unknown reason gives depends on the occurrence: a refused command yields an empty
    // text, while other occurrences give the number followed by "Outros Motivos".
    EXPECT_EQ(b->CodMotivoRejeicaoToDescricao(toRetornoComandoRecusado, 99), QString());
    EXPECT_EQ(b->CodMotivoRejeicaoToDescricao(toRetornoLiquidadoPorConta, 9), QStringLiteral("09-Pagamento Parcial"));
    EXPECT_EQ(b->CodMotivoRejeicaoToDescricao(toRetornoTituloEmSer, 7), QStringLiteral("07 - Outros Motivos"));
    s.boleto.LayoutRemessa = c400;
    EXPECT_EQ(b->CodMotivoRejeicaoToDescricao(toRetornoTituloEmSer, 261), QStringLiteral("261-VL.OUTROS INV.P.COD.MORA = 1(D3P)"));
    EXPECT_EQ(b->CodMotivoRejeicaoToDescricao(toRetornoTituloEmSer, 999), QStringLiteral("999 - Outros Motivos"));
}

// Segment T returns the nosso número with its check digit, as segment P sent it: the title
// read back holds the file's thirteen digits, and the bank gives the number of the title
// registered out of them, so that it is found by it. Thirteen digits whose last is not the
// check digit of the twelve before it are a number of their own.
TEST(Santander, Cnab240ReturnKeepsTheThirteenDigitsAndFindsTheTitleItRegistered)
{
    // For 140 the sum is 4 x 3 + 1 x 4 = 16, remainder 5, digit 6, so ...1406 gives back 140 and
    // ...1407 does not. The twelve digits 123456789012 have digit 3, not 8. The short "42" is
    // filled to thirteen digits first; its number 4 has digit 3, not 2, so it also stays whole.
    struct Caso {
        const char* arquivo;
        const char* registrado;
    } casos[] = {{"0000000001406", "000000000140"},  // 140, check digit 6
                 {"0000000001407", "0000000001407"},
                 {"1234567890128", "1234567890128"},
                 {"42", "0000000000042"}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.arquivo);
        Santander s;
        s.boleto.LayoutRemessa = c240;
        // The header below has no agency or account to compare with the payee, so the payee is
        // read from the file instead of checked against it.
        s.boleto.LeCedenteRetorno = true;
        s.retorno({Linha(240, {{1, "03300000"}, {143, "205032024"}, {158, "000042"}}), Linha(240, {{1, "03300011"}}),
                   Linha(240, {{14, "T"}, {16, "02"}, {41, c.arquivo}, {54, "5"}}), Linha(240, {{14, "U"}}),
                   Linha(240, {{1, "03300015"}}), Linha(240, {{1, "03399999"}})});
        ASSERT_EQ(s.boleto.ListadeBoletos().Count(), 1);
        TZUZuTitulo* t = s.boleto.ListadeBoletos()[0];
        EXPECT_EQ(t->NossoNumero(), QString::fromLatin1(c.arquivo).rightJustified(13, QLatin1Char('0')));
        EXPECT_EQ(s.boleto.Banco()->NossoNumeroRegistrado(t), QLatin1String(c.registrado));
    }
}

TEST(Santander, Cnab240ReturnFindsTheTitleItRegistered)
{
    Santander s;
    s.boleto.LayoutRemessa = c240;
    TZUZuTitulo* t = s.titulo(QStringLiteral("5"), QStringLiteral("1234"), Money(10), D(2024, 3, 15));
    // Kept before the file is written and the return replaces the list, after which the title must
    // not be used through t.
    const QString registrado = t->NossoNumero();
    const QStringList remessa = s.remessa();
    QString p;
    for (const QString& l : remessa)
        if (F(l, 14, 1) == QLatin1String("P"))
            p = l;
    ASSERT_FALSE(p.isEmpty());
    s.boleto.LeCedenteRetorno = true;
    s.retorno({Linha(240, {{1, "03300000"}, {143, "205032024"}, {158, "000042"}}), Linha(240, {{1, "03300011"}}),
               Linha(240, {{14, "T"}, {16, "02"}, {41, F(p, 45, 13)}, {54, "5"}}), Linha(240, {{14, "U"}}),
               Linha(240, {{1, "03300015"}}), Linha(240, {{1, "03399999"}})});
    ASSERT_EQ(s.boleto.ListadeBoletos().Count(), 1);
    // Number 1234 sums to 30, remainder 8, digit 3, so both the segment and the title read back
    // hold 0000000012343.
    EXPECT_EQ(s.boleto.ListadeBoletos()[0]->NossoNumero(), F(p, 45, 13));
    EXPECT_EQ(s.boleto.Banco()->NossoNumeroRegistrado(s.boleto.ListadeBoletos()[0]), registrado);
    EXPECT_EQ(s.boleto.Banco()->TamanhoMaximoNossoNum(), 12);
}

// The protest term has two digits: a longer one is refused in words, never sent cut to its
// first two digits.
TEST(Santander, AProtestTermLongerThanTwoDigitsIsRefusedNotCut)
{
    for (TZUZuLayoutRemessa layout : {c400}) {
        Santander b;
        b.boleto.LayoutRemessa = layout;
        TZUZuTitulo* t = b.titulo(QStringLiteral("101"), QStringLiteral("1"), Money(10), D(2024, 3, 10));
        t->setDataProtesto(D(2024, 6, 17));  // 99 days
        // Moving the due date one day back lengthens the term from 99 to 100, the first value that
        // does not fit in two digits.
        t->setVencimento(D(2024, 3, 9));     // moved afterwards: 100 days
        EXPECT_EQ(Msg([&] { b.remessa(); }), QStringLiteral("Prazo de 100 dias de protesto: o banco aceita no máximo 99 dias."))
            << int(layout);
        EXPECT_FALSE(b.arquivoGravado()) << int(layout);
    }
}

// Segment P's write-off days are the days between the due date and the write-off date: a
// write-off after the due date is written as its days, never with a minus sign, and a term
// longer than the two digits, the due date moved after it was set, is refused in words.
TEST(Santander, Cnab240WriteOffDaysAreTheTermAndALongerOneIsRefused)
{
    Santander s;
    s.boleto.LayoutRemessa = c240;
    TZUZuTitulo* t = s.titulo(QStringLiteral("101"), QStringLiteral("1"), Money(10), D(2024, 3, 15));
    t->setDataBaixa(D(2024, 4, 14));  // 30 days after
    const QString p = s.segmento240(s.remessa(), u'P');
    ASSERT_FALSE(p.isEmpty());
    // Code 2 and the thirty days from 15 March to 14 April, in three digits.
    EXPECT_EQ(F(p, 224, 4), QStringLiteral("2030"));

    Santander x;
    x.boleto.LayoutRemessa = c240;
    TZUZuTitulo* u = x.titulo(QStringLiteral("101"), QStringLiteral("1"), Money(10), D(2024, 3, 15));
    u->setDataBaixa(D(2024, 6, 22));  // 99 days
    u->setVencimento(D(2024, 3, 14));
    EXPECT_EQ(Msg([&] { x.remessa(); }), QStringLiteral("Prazo de 100 dias para baixa/devolução: o banco aceita no máximo 99 dias."));
    EXPECT_FALSE(x.arquivoGravado());
}

// Every message line given reaches a CNAB 240 file: seven fit (two in segment R, five in
// segment S); a title with more is refused, naming the limit, and no file is written.
TEST(Santander, Cnab240AMessageLongerThanTheLayoutHoldsIsRefused)
{
    Santander s;
    s.boleto.LayoutRemessa = c240;
    s.titulo(QStringLiteral("101"), QStringLiteral("1"), Money(10), D(2024, 3, 15));
    TZUZuTitulo* t = s.titulo(QStringLiteral("101"), QStringLiteral("2"), Money(20), D(2024, 3, 15));
    t->NumeroDocumento = QStringLiteral("DOC-2");
    for (int i = 1; i <= 8; ++i)
        t->Mensagem << QStringLiteral("linha %1").arg(i);
    EXPECT_EQ(Msg([&] { s.remessa(); }),
              QStringLiteral("A mensagem do documento \"DOC-2\" tem 8 linhas: o banco aceita no máximo 7 linhas."));
    EXPECT_FALSE(s.arquivoGravado());
    // With one line fewer the same title fits, which also shows that the refusal leaves the
    // component able to write.
    t->Mensagem.removeLast();
    const QStringList l = s.remessa();
    // Two headers and the four segments of the first title come before, then P and Q of this one,
    // so its R is at index 8. The first title gets R and S even without a message.
    const QString& r = l[8];
    const QString& sg = l[9];
    ASSERT_EQ(F(r, 14, 1), QStringLiteral("R"));
    ASSERT_EQ(F(sg, 14, 1), QStringLiteral("S"));
    EXPECT_EQ(F(r, 100, 40).trimmed(), QStringLiteral("linha 1"));
    EXPECT_EQ(F(r, 140, 40).trimmed(), QStringLiteral("linha 2"));
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(F(sg, 19 + 40 * i, 40).trimmed(), QStringLiteral("linha %1").arg(i + 3));
}

// The layout takes plain upper-case ASCII: an accented payer goes without its accents.
TEST(Santander, AccentedPayerGoesInPlainUpperCase)
{
    Santander x;
    TZUZuTitulo* t = x.titulo(QStringLiteral("101"), QStringLiteral("1234567"), Money::parse("150"), D(2027, 1, 10));
    SacadoAcentuado(t->Sacado);
    // SacadoAcentuado has filled the payer before this point; the name and the city are then read
    // from the detail, and the last check covers every line of the file.
    const QStringList l = x.remessa();
    ASSERT_GE(l.size(), 3);
    EXPECT_EQ(F(l[1], 235, 40).trimmed(), QStringLiteral("JOAO CONCEICAO"));
    EXPECT_EQ(F(l[1], 335, 15).trimmed(), QStringLiteral("RIBEIRAO PRETO"));
    EXPECT_TRUE(SoAscii(l));
}

// An instruction neither file form has a code for would go as "01", a new registration:
// both forms refuse it and write no file.
TEST(Santander, AStopProtestIsRefusedNotSentAsARegistration)
{
    for (TZUZuLayoutRemessa layout : {c400, c240}) {
        SCOPED_TRACE(int(layout));
        Santander s;
        s.boleto.LayoutRemessa = layout;
        TZUZuTitulo* t = s.titulo(QStringLiteral("101"), QStringLiteral("1234567"), Money::parse("150"), D(2027, 1, 10));
        t->OcorrenciaOriginal.Tipo = toRemessaSustarProtesto;
        EXPECT_EQ(Msg([&] { s.remessa(); }),
                  QStringLiteral("A ocorrência \"Remessa Sustar Protesto\" do título %1 não tem código no layout CNAB%2 "
                                 "do Santander e não pode ser enviada.")
                      .arg(t->NossoNumero())
                      .arg(layout == c240 ? 240 : 400));
        EXPECT_FALSE(s.arquivoGravado());
    }
}
