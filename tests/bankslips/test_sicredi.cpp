// Sicredi: nosso número from the document year and generation code, bar code with its
// free-field digit, the day's ten remittance names, CNAB 400 (variants A and C, "5E"
// and "6" records) and CNAB 240 read back field by field, both return readers and the
// text-keyed reason tables.
#include <gtest/gtest.h>

#include <map>

#include "LayoutTeste.h"
#include "platform/Formats.h"
#include "tests/support/QtPrinters.h"

using namespace layoutteste;

namespace {

// The payee set here runs through the expected strings of the whole suite: agency 0710, the
// two-digit AgenciaDigito "01" and code 12345 enter the check digits, the free field of the bar
// code, the file names and the record prefixes. Changing one of them moves check digits in tests
// that never mention it.
struct Sicredi : Componente {
    Sicredi() : Componente(cobSicred)
    {
        TZUZuCedente* c = cedente();
        c->setAgencia(QStringLiteral("0710"));
        c->AgenciaDigito = QStringLiteral("01");
        c->CodigoCedente = QStringLiteral("12345");
        c->setConta(QStringLiteral("54321"));
        c->ContaDigito = QStringLiteral("7");
    }
    TZUZuBanco* banco() { return boleto.Banco(); }
};

// The fields of a record as the bank's tables give them.
struct CampoLayout {
    const char* nome;
    // Columns count from 1, so {"tipo", 1, 1} is the first character of the record. QString
    // indexes count from 0, which is why the replace() calls further down use the column minus
    // one.
    int pos;
    int len;
};
using Registro = std::map<QString, QString>;

// Cuts one line into named pieces so that a whole record can be compared with a single EXPECT_EQ.
// The pieces keep their padding, so expected values must carry it too ("DOC-1     "). The name is
// the map key: a name listed twice would keep just the later field.
Registro Ler(const QString& linha, std::initializer_list<CampoLayout> campos)
{
    Registro r;
    for (const CampoLayout& c : campos)
        r[QLatin1String(c.nome)] = F(linha, c.pos, c.len);
    return r;
}

// Columns of the registered variant (A). Gaps in the list, such as 5 to 17, are not compared. The
// variant without registration lays out 335 to 394 differently (city, state, filler), so its test
// reads columns directly instead of using this table.
Registro Detalhe400(const QString& l)
{
    return Ler(l, {{"tipo", 1, 1}, {"cobranca", 2, 1}, {"carteira", 3, 1}, {"impressao", 4, 1}, {"desconto", 18, 1},
                   {"juros", 19, 1}, {"nosso", 48, 9}, {"data", 63, 8}, {"emissao", 72, 1}, {"emissor", 74, 1},
                   {"parcela", 75, 2}, {"parcelas", 77, 2}, {"descontoDia", 83, 10}, {"multa", 93, 4},
                   {"ocorrencia", 109, 2}, {"documento", 111, 10}, {"vencimento", 121, 6}, {"valor", 127, 13},
                   {"especie", 149, 1}, {"aceite", 150, 1}, {"emitido", 151, 6}, {"protesto", 157, 2},
                   {"diasProtesto", 159, 2}, {"mora", 161, 13}, {"dataDesconto", 174, 6}, {"valorDesconto", 180, 13},
                   {"abatimento", 206, 13}, {"tipoSacado", 219, 1}, {"p220", 220, 1}, {"sacadoDoc", 221, 14},
                   {"sacado", 235, 40}, {"endereco", 275, 40}, {"cep", 327, 8}, {"avalistaDoc", 340, 14},
                   {"avalista", 354, 41}, {"seq", 395, 6}});
}

}  // namespace

// The number reads year/generation+sequence-digit. In the first row the digits 0710 01 12345 24 2
// 00123, weighted 2 to 9 in a cycle from the right, add up to 160; 160 mod 11 is 6 and 11 - 6
// gives the digit 5. Agency, AgenciaDigito and payee code take part, so the same sequence has
// another digit under another payee.
TEST(Sicredi, NossoNumeroBarCodeAndDigitableLine)
{
    struct Caso {
        const char* agencia;
        const char* digito;
        const char* codigo;
        const char* modalidade;
        QDate documento;
        const char* geracao;
        const char* nosso;
        QDate venc;
        const char* valor;
        const char* campo;
        const char* barras;
        const char* linha;
    } casos[] = {
        {"0710", "01", "12345", "", QDate(2024, 5, 2), "2", "00123", QDate(2026, 12, 30), "150", "24/200123-5",
         "74899167600000150001124200123507100112345100", "74891.12420 00123.507105 01123.451005 9 16760000015000"},
        {"1234", "5", "678", "3", QDate(2026, 12, 1), "9", "98765", QDate(2027, 1, 15), "1234.56", "26/998765-2",
         "74896169200001234563126998765212340500678103", "74893.12699 98765.212349 05006.781032 6 16920000123456"},
        // Remainder 1: the check digit is 0.
        {"0710", "01", "12345", "", QDate(2026, 12, 1), "2", "3", QDate(2026, 12, 30), "1", "26/200003-0", nullptr,
         nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.campo);
        Sicredi s;
        s.cedente()->setAgencia(QLatin1String(c.agencia));
        s.cedente()->AgenciaDigito = QLatin1String(c.digito);
        s.cedente()->CodigoCedente = QLatin1String(c.codigo);
        s.cedente()->Modalidade = QLatin1String(c.modalidade);
        TZUZuTitulo* t = s.titulo(QStringLiteral("1"), QLatin1String(c.nosso), Money::parse(QLatin1String(c.valor)), c.venc);
        // The year in the number comes from the document date, not from the due date: the first
        // row is due in 2026 but documented in 2024, and its number starts with 24.
        t->DataDocumento = c.documento;
        t->setCodigoGeracao(QLatin1String(c.geracao));
        EXPECT_EQ(s.banco()->MontarCampoNossoNumero(t), QLatin1String(c.campo));
        // The last 25 digits of the first bar code split as 1, 1, 242001235, 0710, 01, 12345, 1, 0
        // and the free-field digit 0. The leading 1 stands for an empty Modalidade; the second row
        // starts with its Modalidade, 3. That row also shows the zero fill, "5" going as 05 and
        // "678" as 00678. The row for remainder 1 has no bar code to compare, hence the null
        // check.
        if (c.barras) {
            const QString codigo = s.banco()->MontarCodigoBarras(t);
            EXPECT_EQ(codigo, QLatin1String(c.barras));
            EXPECT_EQ(s.banco()->MontarLinhaDigitavel(codigo, t), QLatin1String(c.linha));
        }
    }

    Sicredi s;
    // This field is built from the payee alone, so it has to work with no title at all.
    EXPECT_EQ(s.banco()->MontarCampoCodigoCedente(nullptr), QStringLiteral("0710.01.12345"));
    TZUZuTitulo* t = s.titulo(QStringLiteral("1"), QStringLiteral("123"), Money(10), D(2026, 12, 30));
    // The setter itself refuses 1, while 2, 3 and 9 are accepted in this suite. The title
    // therefore keeps its earlier generation code, and the checks below still see a 2.
    EXPECT_EQ(Msg([&] { t->setCodigoGeracao(QStringLiteral("1")); }), QStringLiteral("Código de Geração Inválido!"));
    // What cannot make 44 digits is refused, never cut to fit.
    s.cedente()->CodigoCedente = QStringLiteral("123456");
    // One digit too many in the payee code would make 45 digits. Cutting it would still give a
    // readable bar code, but for another payee.
    EXPECT_TRUE(Msg([&] { s.banco()->MontarCodigoBarras(t); }).startsWith(QStringLiteral("Código de barras inválido")));
    s.cedente()->CodigoCedente = QStringLiteral("12345");
    // Here the length is right, 44 characters, but the X lands in the first place of the free
    // field, so counting characters alone would let it through.
    s.cedente()->Modalidade = QStringLiteral("X");
    EXPECT_TRUE(Msg([&] { s.banco()->MontarCodigoBarras(t); }).startsWith(QStringLiteral("Código de barras inválido")));
    // A title without a document date counts from day zero of the date encoding.
    t->DataDocumento = QDate();
    EXPECT_TRUE(s.banco()->MontarCampoNossoNumero(t).startsWith(QStringLiteral("99/200123-")));
}

// A name is the payee code, one character for the month, two digits for the day and the extension.
// The month has one place, so October, November and December go as the letters O, N and D: 5
// October 2026 gives 12345O05.crm.
TEST(Sicredi, TenRemittanceNamesPerDay)
{
    struct Mes {
        int mes;
        const char* codigo;
    } meses[] = {{3, "3"}, {9, "9"}, {10, "O"}, {11, "N"}, {12, "D"}};
    for (const Mes& m : meses) {
        Sicredi s;
        Clock::SetFixed(QDateTime(QDate(2026, m.mes, 5), QTime(9, 0)));
        // Without clearing, a name left in the component would be used as it is and nothing would
        // be calculated, as the last check of this test shows.
        s.boleto.NomeArqRemessa.clear();
        EXPECT_EQ(QFileInfo(s.banco()->CalcularNomeArquivoRemessa()).fileName(),
                  QStringLiteral("12345") + QLatin1String(m.codigo) + QStringLiteral("05.crm"));
    }

    Sicredi s;
    Clock::SetFixed(QDateTime(QDate(2026, 10, 5), QTime(9, 0)));
    s.boleto.NomeArqRemessa.clear();
    s.titulo(QStringLiteral("1"), QStringLiteral("123"), Money(10), D(2026, 12, 30));
    QStringList esperados{QStringLiteral("12345O05.crm")};
    // The first file of the day is .crm, the second .rm2 and so on to .rm9, and the tenth is .rm0.
    // There is no .rm1, so the list holds 1 + 8 + 1 = 10 names.
    for (int n = 2; n <= 9; ++n)
        esperados.append(QStringLiteral("12345O05.rm%1").arg(n));
    esperados.append(QStringLiteral("12345O05.rm0"));
    for (const QString& nome : esperados)
        EXPECT_EQ(QFileInfo(s.boleto.GerarRemessa(1)).fileName(), nome);
    // Ten files on disk after ten calls show that no call overwrote an earlier file. The same
    // count after the refused eleventh call shows that the refusal left nothing behind.
    const int arquivos = int(QDir(s.dir.path()).entryList(QDir::Files).size());
    EXPECT_EQ(arquivos, 10);
    EXPECT_EQ(Msg([&] { s.boleto.GerarRemessa(1); }), QStringLiteral("Número máximo de 10 arquivos de remessa alcançado"));
    EXPECT_EQ(int(QDir(s.dir.path()).entryList(QDir::Files).size()), arquivos);
    // A name given by the caller is used as it is.
    s.boleto.NomeArqRemessa = QStringLiteral("minha.rem");
    EXPECT_EQ(s.banco()->CalcularNomeArquivoRemessa(), s.dir.path() + QStringLiteral("/minha.rem"));
}

// The first title fills the optional fields and the second takes the other branch of the same
// rules: write-off, booklet, company as payer, incomplete guarantor. The eight lines are header,
// detail, two "5E", one "6", detail, one "5E" and trailer.
TEST(Sicredi, Cnab400ReadsBackEveryTitle)
{
    Sicredi s;
    TZUZuTitulo* a = s.titulo(QStringLiteral("1"), QStringLiteral("123"), Money::parse("150.75"), D(2027, 3, 10));
    a->EspecieDoc = QStringLiteral("NP");
    a->Aceite = atSim;
    a->TipoDesconto = tdPercentualAteDataInformada;
    // Five days after the due date of 10/03/2027. The record carries the term and not the date:
    // "06" in the protest field and "05" in the days.
    a->setDataProtesto(D(2027, 3, 15));
    a->PercentualMulta = 2;
    a->ValorMoraJuros = Money::parse("0.15");
    a->DataDesconto = D(2027, 3, 1);
    // With a percentage type this is 3.5 percent, not an amount. It is still written in the
    // 13-digit value field with two implied decimals, as 350.
    a->ValorDesconto = Money::parse("3.5");
    a->ValorAbatimento = Money::parse("1");
    a->Informativo = QStringList{QStringLiteral("um"), QStringLiteral("dois"), QStringLiteral("tres"),
                                 QStringLiteral("quatro"), QStringLiteral("cinco")};
    a->Sacado.SacadoAvalista.NomeAvalista = QStringLiteral("José Avalista");
    a->Sacado.SacadoAvalista.CNPJCPF = QStringLiteral("52998224725");
    a->Sacado.SacadoAvalista.Logradouro = QStringLiteral("Rua B");
    a->Sacado.SacadoAvalista.Numero = QStringLiteral("9");
    a->Sacado.SacadoAvalista.Cidade = QStringLiteral("Serra");
    a->Sacado.SacadoAvalista.UF = QStringLiteral("ES");
    a->Sacado.SacadoAvalista.CEP = QStringLiteral("29160000");
    TZUZuTitulo* b = s.titulo(QStringLiteral("1"), QStringLiteral("124"), Money::parse("80"), D(2027, 4, 1));
    b->OcorrenciaOriginal.Tipo = toRemessaBaixar;
    b->EspecieDoc = QStringLiteral("DM");
    b->setDataProtesto(D(2027, 4, 3));  // two days: no protest in this file
    b->TipoImpressao = tipCarne;
    b->setParcela(2);
    b->setTotalParcelas(6);
    b->Sacado.Pessoa = pJuridica;
    b->Sacado.CNPJCPF = QStringLiteral("11.222.333/0001-81");
    b->Sacado.SacadoAvalista.NomeAvalista = QStringLiteral("Sem CEP");  // incomplete: no record 6
    b->Informativo = QStringList{QStringLiteral("so uma")};

    // The 12 is the remittance number and comes back in the header as 0000012.
    const QStringList l = s.remessa(12);
    ASSERT_EQ(l.size(), 8);
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400) << i;
        EXPECT_EQ(F(l[i], 395, 6).toInt(), i + 1) << i;
    }
    EXPECT_EQ(F(l[0], 1, 45), QStringLiteral("01REMESSA01COBRANCA       1234511222333000181"));
    EXPECT_EQ(F(l[0], 77, 18), QStringLiteral("748SICREDI        "));
    // The date is that of the fixed test clock, 16/12/2026, written year first. The due, discount
    // and document dates of the detail go day first with a two-digit year, so 10/03/2027 is
    // 100327.
    EXPECT_EQ(F(l[0], 95, 8), QStringLiteral("20261216"));
    EXPECT_EQ(F(l[0], 111, 7), QStringLiteral("0000012"));
    EXPECT_EQ(F(l[0], 391, 4), QStringLiteral("2.00"));

    const Registro d1 = Detalhe400(l[1]);
    // The nosso número 262001230 is year 26, generation 2, sequence 00123 and digit 0: its
    // weighted sum is 176, which 11 divides exactly, and remainder 0 gives digit 0 just as
    // remainder 1 does. The guarantor's CPF is padded with blanks on the right here, while record
    // "6" pads the same CPF with zeros on the left.
    const Registro esperado1 = {
        {QStringLiteral("tipo"), QStringLiteral("1")}, {QStringLiteral("cobranca"), QStringLiteral("A")},
        {QStringLiteral("carteira"), QStringLiteral("A")}, {QStringLiteral("impressao"), QStringLiteral("A")},
        {QStringLiteral("desconto"), QStringLiteral("B")}, {QStringLiteral("juros"), QStringLiteral("A")},
        {QStringLiteral("nosso"), QStringLiteral("262001230")}, {QStringLiteral("data"), QStringLiteral("20261216")},
        {QStringLiteral("emissao"), QStringLiteral("N")}, {QStringLiteral("emissor"), QStringLiteral("B")},
        {QStringLiteral("parcela"), QStringLiteral("  ")}, {QStringLiteral("parcelas"), QStringLiteral("  ")},
        {QStringLiteral("descontoDia"), QStringLiteral("0000000000")}, {QStringLiteral("multa"), QStringLiteral("0200")},
        {QStringLiteral("ocorrencia"), QStringLiteral("01")}, {QStringLiteral("documento"), QStringLiteral("DOC-1     ")},
        {QStringLiteral("vencimento"), QStringLiteral("100327")}, {QStringLiteral("valor"), QStringLiteral("0000000015075")},
        {QStringLiteral("especie"), QStringLiteral("C")}, {QStringLiteral("aceite"), QStringLiteral("S")},
        {QStringLiteral("emitido"), QStringLiteral("011226")}, {QStringLiteral("protesto"), QStringLiteral("06")},
        {QStringLiteral("diasProtesto"), QStringLiteral("05")}, {QStringLiteral("mora"), QStringLiteral("0000000000015")},
        {QStringLiteral("dataDesconto"), QStringLiteral("010327")},
        {QStringLiteral("valorDesconto"), QStringLiteral("0000000000350")},
        {QStringLiteral("abatimento"), QStringLiteral("0000000000100")}, {QStringLiteral("tipoSacado"), QStringLiteral("1")},
        {QStringLiteral("p220"), QStringLiteral("0")}, {QStringLiteral("sacadoDoc"), QStringLiteral("00011144477735")},
        {QStringLiteral("sacado"), QStringLiteral("MARIA DAS FESTAS").leftJustified(40)},
        {QStringLiteral("endereco"), QStringLiteral("RUA DAS FLORES,100,CENTRO,VITORIA,ES").leftJustified(40)},
        {QStringLiteral("cep"), QStringLiteral("29010120")}, {QStringLiteral("avalistaDoc"), QStringLiteral("52998224725   ")},
        {QStringLiteral("avalista"), QStringLiteral("JOSE AVALISTA").leftJustified(41)},
        {QStringLiteral("seq"), QStringLiteral("000002")},
    };
    EXPECT_EQ(d1, esperado1);
    // Five lines of information: two "5E" records, the second with line 5 only.
    EXPECT_EQ(F(l[2], 1, 21), QStringLiteral("5E12345DOC-1      A01"));
    // A "5E" record has four slots of 82 columns, two for the line number and 80 for the text. The
    // numbers stand at 20, 102, 184 and 266, so the fourth text starts at 268.
    EXPECT_EQ(F(l[2], 22, 80).trimmed(), QStringLiteral("UM"));
    EXPECT_EQ(F(l[2], 102, 2) + F(l[2], 184, 2) + F(l[2], 266, 2), QStringLiteral("020304"));
    EXPECT_EQ(F(l[2], 268, 80).trimmed(), QStringLiteral("QUATRO"));
    EXPECT_EQ(F(l[3], 1, 21), QStringLiteral("5E12345DOC-1      A05"));
    EXPECT_EQ(F(l[3], 22, 80).trimmed(), QStringLiteral("CINCO"));
    EXPECT_EQ(F(l[3], 102, 2) + F(l[3], 184, 2) + F(l[3], 266, 2), QStringLiteral("060708"));
    EXPECT_EQ(F(l[3], 102, 246).trimmed(), QStringLiteral("06") + QString(80, u' ') + QStringLiteral("07")
                                                + QString(80, u' ') + QStringLiteral("08"));
    // The complete guarantor gets record "6".
    EXPECT_EQ(F(l[4], 1, 45), QStringLiteral("6") + QStringLiteral("262001230").rightJustified(15)
                                  + QStringLiteral("DOC-1     00000") + QStringLiteral("00052998224725"));
    EXPECT_EQ(F(l[4], 46, 41).trimmed(), QStringLiteral("JOSE AVALISTA"));
    // Street, number and two empty parts: an empty part keeps its comma, so the address ends in
    // ",,".
    EXPECT_EQ(F(l[4], 87, 45).trimmed(), QStringLiteral("RUA B,9,,"));
    EXPECT_EQ(F(l[4], 132, 30), QStringLiteral("SERRA").leftJustified(20) + QStringLiteral("29160000ES"));

    // The second title differs from the first by one in the sequence. That adds 2 to the weighted
    // sum, 178 instead of 176; the remainder is 2 and the digit 11 - 2 = 9, hence 262001249.
    const Registro d2 = Detalhe400(l[5]);
    EXPECT_EQ(d2.at(QStringLiteral("ocorrencia")), QStringLiteral("02"));
    EXPECT_EQ(d2.at(QStringLiteral("especie")), QStringLiteral("A"));  // "DM" has no letter of its own
    EXPECT_EQ(d2.at(QStringLiteral("impressao")), QStringLiteral("B"));
    EXPECT_EQ(d2.at(QStringLiteral("parcela")) + d2.at(QStringLiteral("parcelas")), QStringLiteral("0206"));
    EXPECT_EQ(d2.at(QStringLiteral("protesto")) + d2.at(QStringLiteral("diasProtesto")), QStringLiteral("0000"));
    EXPECT_EQ(d2.at(QStringLiteral("tipoSacado")), QStringLiteral("2"));
    EXPECT_EQ(d2.at(QStringLiteral("nosso")), QStringLiteral("262001249"));
    EXPECT_EQ(F(l[6], 1, 2), QStringLiteral("5E"));
    EXPECT_EQ(F(l[7], 1, 10), QStringLiteral("9174812345"));

    // The title keeps its own kind of document; sending it again writes the same letter.
    EXPECT_EQ(a->EspecieDoc, QStringLiteral("NP"));
    EXPECT_EQ(a->CodigoMora(), QStringLiteral("A"));
    // Had the first remittance stored the bank's letter in EspecieDoc, the second one would have
    // to translate "C" instead of "NP". A second run is what shows the writer leaves the title
    // alone.
    EXPECT_EQ(F(s.remessa(13)[1], 149, 1), QStringLiteral("C"));
}

TEST(Sicredi, Cnab400WithoutRegistration)
{
    Sicredi s;
    // Modalidade 3 of the payee selects the variant without registration. The title is still
    // created with "1", so the choice is not made by that argument.
    s.cedente()->Modalidade = QStringLiteral("3");
    s.cedente()->ResponEmissao = tbBancoEmite;
    TZUZuTitulo* t = s.titulo(QStringLiteral("1"), QStringLiteral("55"), Money::parse("10"), D(2027, 3, 10));
    t->setDataProtesto(D(2027, 3, 20));
    // The rebate, like the protest date above, is set so that the test can show this variant
    // leaving it out: columns 157 to 160 stay blank and 193 to 218 are zeros.
    t->ValorAbatimento = Money::parse("1");
    t->Informativo = QStringList{QStringLiteral("aviso")};
    const QStringList l = s.remessa();
    ASSERT_EQ(l.size(), 4);
    const QString& d = l[1];
    EXPECT_EQ(F(d, 1, 4), QStringLiteral("1C A"));
    // Columns 57 to 78 in one piece. The S at column 72 follows from tbBancoEmite, where the
    // registered test has N, and the emitter and instalment columns after it are blank.
    EXPECT_EQ(F(d, 57, 22), QStringLiteral(" B") + QString(13, u' ') + QStringLiteral("S") + QString(6, u' '));
    EXPECT_EQ(F(d, 150, 1), QStringLiteral(" "));
    EXPECT_EQ(F(d, 157, 4), QStringLiteral("    "));
    EXPECT_EQ(F(d, 193, 26), QString(26, u'0'));
    EXPECT_EQ(F(d, 219, 2), QStringLiteral("1 "));
    // The address stops at the district here because city and state have columns of their own from
    // 335 on. In the registered variant they are part of the address text.
    EXPECT_EQ(F(d, 275, 40).trimmed(), QStringLiteral("RUA DAS FLORES,100,CENTRO"));
    EXPECT_EQ(F(d, 315, 20), QStringLiteral("00000000000 29010120"));
    EXPECT_EQ(F(d, 335, 32), QStringLiteral("VITORIA").leftJustified(25) + QStringLiteral("ES00000"));
    EXPECT_EQ(F(d, 367, 28), QString(28, u' '));
    // The information record identifies the title by its nosso número, filled to ten digits, where
    // the registered variant uses the document number.
    EXPECT_EQ(F(l[2], 1, 21), QStringLiteral("5E12345") + QStringLiteral("0262000552") + QStringLiteral(" C01"));
}

TEST(Sicredi, Cnab400RefusesWhatItCannotWrite)
{
    // A protest term of 100 days does not fit the two-digit field.
    Sicredi s;
    TZUZuTitulo* t = s.titulo(QStringLiteral("1"), QStringLiteral("123"), Money(10), D(2027, 3, 10));
    // Refused where it is set, in words; the title keeps no protest.
    EXPECT_EQ(Msg([&] { t->setDataProtesto(D(2027, 6, 18)); }), QStringLiteral("Prazo de 100 dias de protesto: o banco aceita no máximo 99 dias."));
    EXPECT_FALSE(t->DataProtesto().isValid());
    // From 10/03 to 17/06/2027 are 99 days, the largest term two digits can hold, written as "06"
    // and "99". One day more was refused above.
    t->setDataProtesto(D(2027, 6, 17));  // 99 days
    EXPECT_EQ(F(s.remessa()[1], 157, 4), QStringLiteral("0699"));
    // A due date moved afterwards: the remittance's own check is the last guard.
    t->setVencimento(D(2027, 3, 9));
    // Moving the due date back one day turns the 99 days into 100 without passing through
    // setDataProtesto again. The message is left open here; what counts is that the remittance
    // does not go out.
    EXPECT_NE(Msg([&] { s.remessa(); }), QStringLiteral("<nada>"));

    Sicredi x;
    x.cedente()->CodigoCedente = QStringLiteral("12A45");
    x.titulo(QStringLiteral("1"), QStringLiteral("123"), Money(10), D(2027, 3, 10));
    // The code has the right length, five characters, so a length check would miss the letter. The
    // refusal must also come before any file is written.
    EXPECT_TRUE(Msg([&] { x.remessa(); }).contains(QStringLiteral("não é numérico")));
    EXPECT_FALSE(x.arquivoGravado());
}

// Three titles make three segments each, P, Q and R, plus two headers and two trailers: 3 * 3 + 4
// = 13 lines. Only the first title gets interest, fine, protest and messages, so the second serves
// as the plain case.
TEST(Sicredi, Cnab240CountsAndSegments)
{
    Sicredi s;
    s.boleto.LayoutRemessa = c240;
    const int n = 3;
    for (int i = 0; i < n; ++i) {
        TZUZuTitulo* t = s.titulo(QStringLiteral("1"), QString::number(200 + i), Money::parse("99.9"), D(2027, 3, 10));
        t->TipoDesconto = tdPercentualAteDataInformada;
        t->ValorDesconto = Money::parse("1.5");
    }
    TZUZuTitulo* t = s.boleto.ListadeBoletos()[0];
    t->setDataProtesto(D(2027, 3, 12));
    t->PercentualMulta = 2;
    t->DataMulta = D(2027, 3, 11);
    t->ValorMoraJuros = Money::parse("0.1");
    t->Mensagem = QStringList{QStringLiteral("primeira"), QStringLiteral("segunda")};
    t->Sacado.CEP = QStringLiteral("1234-567");

    const QStringList l = s.remessa(4);
    ASSERT_EQ(l.size(), 3 * n + 4);
    for (const QString& linha : l)
        EXPECT_EQ(linha.size(), 240);
    EXPECT_EQ(F(l[0], 1, 32), QStringLiteral("74800000         211222333000181"));
    EXPECT_EQ(F(l[0], 53, 19), QStringLiteral("00710 0000000543217"));
    EXPECT_EQ(F(l[0], 103, 7), QStringLiteral("SICREDI"));
    // Read in order: remittance code 1, date 16122026, time 102030 from the fixed clock, and the
    // remittance number 000004.
    EXPECT_EQ(F(l[0], 143, 29), QStringLiteral("116122026102030000004081016"
                                                "00").left(29));
    EXPECT_EQ(F(l[1], 1, 33), QStringLiteral("74800011R01  040 2011222333000181"));
    EXPECT_EQ(F(l[1], 184, 16), QStringLiteral("0000000416122026"));
    for (int i = 0; i < 3 * n; ++i) {
        EXPECT_EQ(F(l[2 + i], 9, 5).toInt(), i + 1);
        EXPECT_EQ(F(l[2 + i], 14, 1), QString(QLatin1Char("PQR"[i % 3])));
    }
    const QString& p = l[2];
    // The nine digits stand at the left of a 20-column field and the zeros follow them. Filling on
    // the left, as numeric fields usually do, would move the number out of the columns the return
    // is read from.
    EXPECT_EQ(F(p, 38, 20), QStringLiteral("262002008").leftJustified(20, u'0'));
    EXPECT_EQ(F(p, 61, 2), QStringLiteral("22"));
    EXPECT_EQ(F(p, 107, 3), QStringLiteral("03N"));
    // Interest code 1, eight zeros for the date and 0.10 as fifteen digits with two implied
    // decimals.
    EXPECT_EQ(F(p, 118, 24), QStringLiteral("100000000000000000000010"));
    // Discount code 2, the date 10032027 and 1.50 percent. The test sets no discount date, and the
    // field carries the due date.
    EXPECT_EQ(F(p, 142, 24), QStringLiteral("210032027000000000000150"));
    EXPECT_EQ(F(p, 221, 9), QStringLiteral("102106009"));  // two days are protested in this file
    // The hyphen is dropped and the seven digits left over are filled with a zero on the left.
    EXPECT_EQ(F(l[3], 129, 8), QStringLiteral("01234567"));
    EXPECT_EQ(F(l[3], 154, 16), QStringLiteral("1000000000000000"));
    // Code 2 for a percentage, the fine date 11/03/2027, which differs from the due date, and
    // 2.00.
    EXPECT_EQ(F(l[4], 66, 24), QStringLiteral("211032027000000000000200"));
    // Each message has 40 columns: PRIMEIRA takes 8 and 32 blanks bring SEGUNDA to column 140.
    EXPECT_EQ(F(l[4], 100, 80).trimmed(), QStringLiteral("PRIMEIRA") + QString(32, u' ') + QStringLiteral("SEGUNDA"));
    // The second title has neither interest nor protest. Both absences are written as code 3
    // rather than as blanks or a plain zero.
    EXPECT_EQ(F(l[5], 118, 1), QStringLiteral("3"));
    EXPECT_EQ(F(l[5], 221, 3), QStringLiteral("300"));
    // The batch trailer counts the lines of its batch, itself and the batch header included: 9 + 2
    // = 11. The file trailer adds the file header and itself: 13.
    EXPECT_EQ(F(l[11], 1, 23), QStringLiteral("74800015         ") + QStringLiteral("%1").arg(3 * n + 2, 6, 10, QLatin1Char('0')));
    EXPECT_EQ(F(l[12], 18, 12), QStringLiteral("000001") + QStringLiteral("%1").arg(3 * n + 4, 6, 10, QLatin1Char('0')));
}

TEST(Sicredi, Cnab240SendsRegistrationsOnly)
{
    Sicredi s;
    s.boleto.LayoutRemessa = c240;
    s.titulo(QStringLiteral("1"), QStringLiteral("1"), Money(10), D(2027, 3, 10));
    TZUZuTitulo* t = s.titulo(QStringLiteral("1"), QStringLiteral("2"), Money(10), D(2027, 3, 10));
    t->OcorrenciaOriginal.Tipo = toRemessaBaixar;
    // The first title is a normal registration and could be sent. One title with another
    // instruction stops the whole file, and the message names its document so that the user can
    // find it.
    const QString msg = Msg([&] { s.remessa(); });
    EXPECT_TRUE(msg.contains(QStringLiteral("DOC-2"))) << msg.toStdString();
    EXPECT_TRUE(msg.contains(QStringLiteral("Remessa Baixar"))) << msg.toStdString();
    EXPECT_FALSE(s.arquivoGravado());
}

namespace {

QString Detalhe400Retorno(const char* carteira, const char* ocorrencia, const char* motivos, const char* c295,
                          const char* nosso = "262001230")
{
    // Dates come in two forms in this record: day first with a two-digit year at 111 and 147, year
    // first with four digits at 329. Amounts are 13 digits with two implied decimals, so
    // 0000000015075 is 150.75. The reasons at 319 are ten columns, five codes of two characters;
    // column 295 holds a one-letter answer used with occurrence 19.
    return Linha(400, {{1, "1"}, {14, QLatin1String(carteira)}, {48, QLatin1String(nosso)},
                       {109, QLatin1String(ocorrencia)}, {111, "200327"}, {117, "DOC-1"}, {147, "100327"},
                       {153, "0000000015075"}, {175, "C"}, {176, "0000000000250"}, {189, "0000000000100"},
                       {228, "0000000000050"}, {254, "0000000015000"}, {267, "0000000000025"}, {295, QLatin1String(c295)},
                       {319, QLatin1String(motivos)}, {329, "20270322"}});
}

QString Header400Retorno(const char* codigo = "12345")
{
    // The header names the bank, the payee's code and inscription, the date and the file number.
    // It holds no payee name, agency or account.
    return Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, QLatin1String(codigo)}, {32, "11222333000181"},
                       {77, "748SICREDI"}, {95, "20270321"}, {111, "0000077"}});
}

}  // namespace

TEST(Sicredi, ReadsCnab400Return)
{
    Sicredi s;
    const QStringList linhas = {
        Header400Retorno(),
        Detalhe400Retorno("1", "06", "00", " "),
        Detalhe400Retorno("1", "19", "00", "D"),
        Detalhe400Retorno("A", "19", "00", "A"),
        Detalhe400Retorno("1", "03", "0300000800", " "),
        Detalhe400Retorno("3", "03", "0300000800", " ", "262001230"),
        Detalhe400Retorno("1", "28", "A9B1  F5E1", " "),
        Linha(400, {{1, "9"}}),
    };
    s.retorno(linhas);
    EXPECT_EQ(s.boleto.NumeroArquivo, 77);
    EXPECT_EQ(s.boleto.DataArquivo, D(2027, 3, 21));
    const TListadeBoletos& lista = s.boleto.ListadeBoletos();
    ASSERT_EQ(lista.Count(), 6);
    TZUZuTitulo* t = lista[0];
    // The title holds its own number: the sequence of the nine digits, in the bank's width.
    EXPECT_EQ(t->NossoNumero(), QStringLiteral("00000123"));
    // Of the nine digits 262001230 the third is the generation code and the next five are the
    // sequence. The title gets them separately, the sequence filled to eight digits.
    EXPECT_EQ(t->CodigoGeracao(), QStringLiteral("2"));
    EXPECT_EQ(t->OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    // The document number keeps its ten columns with the padding. The CNAB 240 reader gives it
    // without trailing blanks.
    EXPECT_EQ(t->NumeroDocumento, QStringLiteral("DOC-1     "));
    EXPECT_EQ(t->EspecieDoc, QStringLiteral("NP"));
    EXPECT_EQ(t->Vencimento(), D(2027, 3, 10));
    EXPECT_EQ(t->DataOcorrencia, D(2027, 3, 20));
    EXPECT_EQ(t->DataCredito, D(2027, 3, 22));
    EXPECT_EQ(t->ValorDocumento, Money::parse("150.75"));
    EXPECT_EQ(t->ValorDespesaCobranca, Money::parse("2.5"));
    EXPECT_EQ(t->ValorOutrasDespesas, Money::parse("1"));
    EXPECT_EQ(t->ValorAbatimento, Money::parse("0.5"));
    EXPECT_EQ(t->ValorRecebido, Money::parse("150"));
    EXPECT_EQ(t->ValorMoraJuros, Money::parse("0.25"));

    // How the reasons are found depends on the occurrence. With 19 the letter at column 295 counts
    // and the 00 at 319 is ignored. "0300000800" splits into 03, 00, 00, 08, 00 and gives 03 and
    // 08 in wallet 1, but just 03 in wallet 3. In "A9B1  F5E1" the blank pair is skipped without
    // ending the list.
    struct Esperado {
        int i;
        QStringList motivos;
        QStringList textos;
    } es[] = {
        {0, {QStringLiteral("00")}, {QStringLiteral("00-Ocorrência aceita, liquidação normal")}},
        {1, {QStringLiteral("D")}, {QStringLiteral("D - Desprezado")}},
        {2, {QStringLiteral("A")}, {QStringLiteral("A - Aceito")}},
        {3, {QStringLiteral("03"), QStringLiteral("08")},
         {QStringLiteral("03-Código da ocorrência inválido"), QStringLiteral("08-Nosso número inválido")}},
        {4, {QStringLiteral("03")}, {QStringLiteral("03-Código da ocorrência inválido")}},
        {5, {QStringLiteral("A9"), QStringLiteral("B1"), QStringLiteral("F5"), QStringLiteral("E1")},
         {QStringLiteral("A9-Tarifa de manutenção de título vencido"), QStringLiteral("B1-Tarifa de baixa da carteira"),
          QStringLiteral("F5-Tarifa de entrada na rede SICREDI"), QStringLiteral("E1-Não implementado")}},
    };
    for (const Esperado& e : es) {
        EXPECT_EQ(lista[e.i]->MotivoRejeicaoComando, e.motivos) << e.i;
        EXPECT_EQ(lista[e.i]->DescricaoMotivoRejeicaoComando, e.textos) << e.i;
    }
    // The file does not name the payee: name, agency and account stay as they were.
    TZUZuCedente* c = s.cedente();
    EXPECT_EQ(c->Nome, QStringLiteral("Buffet Alegria Ltda"));
    EXPECT_EQ(c->Agencia(), QStringLiteral("0710"));
    EXPECT_EQ(c->AgenciaDigito, QStringLiteral("01"));
    EXPECT_EQ(c->Conta(), QStringLiteral("54321"));
    EXPECT_EQ(c->ContaDigito, QStringLiteral("7"));
    // The reader raises the bank's limit to nine digits while it reads the details. If it did not
    // go back to eight, numbers set on titles afterwards would be filled to another width.
    EXPECT_EQ(s.banco()->TamanhoMaximoNossoNum(), 8);

    // Asked to take the payee from the file, only its code and inscription change.
    s.boleto.LeCedenteRetorno = true;
    // A code that differs from the header's makes the change visible. With LeCedenteRetorno set
    // the difference is taken over; without it the same kind of mismatch is refused, as the next
    // test shows.
    s.cedente()->CodigoCedente = QStringLiteral("99999");
    s.retorno(QStringList{Header400Retorno(), Linha(400, {{1, "9"}})});
    EXPECT_EQ(c->CodigoCedente, QStringLiteral("12345"));
    EXPECT_EQ(c->Nome, QStringLiteral("Buffet Alegria Ltda"));
    EXPECT_EQ(c->Conta(), QStringLiteral("54321"));
}

TEST(Sicredi, Cnab400ReturnErrorsKeepTheTitlesRead)
{
    Sicredi s;
    s.cedente()->CodigoCedente = QStringLiteral("54321");
    EXPECT_EQ(Msg([&] { s.retorno({Header400Retorno(), Linha(400, {{1, "9"}})}); }),
              QStringLiteral("Agencia\\Conta do arquivo inválido"));
    s.cedente()->CodigoCedente = QStringLiteral("12345");

    QStringList outro = {Header400Retorno(), Linha(400, {{1, "9"}})};
    // Index 76 is column 77, where the bank's number stands.
    outro[0].replace(76, 3, QStringLiteral("237"));
    s.boleto.NomeArqRetorno = QStringLiteral("x.ret");
    // Another bank's file is refused by the component before the layout reads it.
    EXPECT_NE(Msg([&] { s.retorno(outro); }), QStringLiteral("<nada>"));

    // A strict group stops at a code that is neither its letter nor a number.
    const QStringList linhas = {Header400Retorno(), Detalhe400Retorno("1", "06", "00", " "),
                                Detalhe400Retorno("1", "02", "ZZ", " "), Detalhe400Retorno("1", "06", "00", " "),
                                Linha(400, {{1, "9"}})};
    EXPECT_THROW(s.retorno(linhas), EConvertError);
    // The title with the bad reason counts as read, because it is in the list before its reasons
    // are translated. The good title after it is never reached.
    EXPECT_EQ(s.boleto.ListadeBoletos().Count(), 2);
    // The exception leaves the reader halfway, so the limit has to be put back on that way out as
    // well.
    EXPECT_EQ(s.banco()->TamanhoMaximoNossoNum(), 8);
    // A nosso número longer than the details allow stops the reading, and the size comes back too.
    EXPECT_TRUE(Msg([&] { s.retorno({Header400Retorno(), Detalhe400Retorno("1", "06", "00", " ", "1234567890"),
                                     Linha(400, {{1, "9"}})}); })
                    .startsWith(QStringLiteral("Tamanho Máximo do Nosso Número é: 9")));
    EXPECT_EQ(s.banco()->TamanhoMaximoNossoNum(), 8);
}

TEST(Sicredi, ReadsCnab240Return)
{
    Sicredi s;
    // Segment T carries the title: movement, number, wallet and document, due date with value,
    // payer, fee and reasons. The payer's inscription has 15 digits after the type, so a CNPJ
    // arrives with a zero in front, which the title must not keep.
    auto t = [](int seq, const char* mov, const char* nosso, const char* motivos) {
        return Linha(240, {{1, "7480001300"}, {11, QStringLiteral("%1").arg(seq, 3, 10, QLatin1Char('0'))}, {14, "T"},
                           {16, QLatin1String(mov)}, {38, QLatin1String(nosso)}, {58, "1DOC-7"},
                           {74, "10032027000000000009990"}, {133, "2011222333000181MARIA DAS FESTAS"},
                           {199, "000000000000250"}, {214, QLatin1String(motivos)}});
    };
    // Segment U completes the T before it with interest, amount received, occurrence date and
    // credit date. None of these stand in the T, so a T alone leaves them unset.
    auto u = [](int seq, const char* credito) {
        return Linha(240, {{1, "7480001300"}, {11, QStringLiteral("%1").arg(seq, 3, 10, QLatin1Char('0'))}, {14, "U"},
                           {16, "06"}, {18, "000000000000010"}, {93, "000000000010000"}, {138, "20032027"},
                           {146, QLatin1String(credito)}});
    };
    // Four cases follow one another: a full T and U pair, a fee line with its U, a pair without
    // credit date, and a T followed directly by another T. Their numbers 123 to 127 tell which
    // lines became titles: 124 must be missing.
    const QStringList linhas = {
        Linha(240, {{1, "74800000"}, {18, "211222333000181"}, {33, "12345"}, {54, "07100"}, {59, "000000054321"},
                    {71, "7"}, {73, "SICREDI COOP"}, {143, "2"}, {144, "21032027"}, {158, "000031"}}),
        Linha(240, {{1, "74800011"}, {200, "22032027"}}),
        t(1, "03", "262001230", "00    A5"), u(2, "22032027"),
        t(3, "28", "262001248", "  "), u(4, "22032027"),
        t(5, "02", "262001256", "  "), u(6, "        "),
        t(7, "03", "262001264", "  "), Linha(240, {{1, "74800013"}, {14, "T"}, {16, "02"}, {38, "262001272"}}),
        Linha(240, {{1, "74800015"}}),
        Linha(240, {{1, "74899999"}}),
    };
    s.retorno(linhas);
    EXPECT_EQ(s.boleto.NumeroArquivo, 31);
    EXPECT_EQ(s.boleto.DataArquivo, D(2027, 3, 21));
    EXPECT_EQ(s.boleto.DataCreditoLanc, D(2027, 3, 22));
    const TListadeBoletos& lista = s.boleto.ListadeBoletos();
    ASSERT_EQ(lista.Count(), 4);  // the fee line (28) and its segment U make no title
    TZUZuTitulo* a = lista[0];
    EXPECT_EQ(a->NossoNumero(), QStringLiteral("00000123"));
    EXPECT_EQ(a->OcorrenciaOriginal.Tipo, toRetornoRegistroRecusado);
    EXPECT_EQ(a->Sacado.Pessoa, pJuridica);
    EXPECT_EQ(a->Sacado.CNPJCPF, QStringLiteral("11222333000181"));
    EXPECT_EQ(a->Sacado.NomeSacado, QStringLiteral("MARIA DAS FESTAS"));
    EXPECT_EQ(a->NumeroDocumento, QStringLiteral("DOC-7"));
    EXPECT_EQ(a->ValorDocumento, Money::parse("99.9"));
    EXPECT_EQ(a->ValorMoraJuros, Money::parse("0.1"));
    EXPECT_EQ(a->ValorRecebido, Money::parse("100"));
    EXPECT_EQ(a->DataCredito, D(2027, 3, 22));
    // "00    A5" is cut into pairs. The two blank pairs are skipped, but 00 stays, because it has
    // a text of its own in this layout.
    EXPECT_EQ(a->MotivoRejeicaoComando, (QStringList{QStringLiteral("00"), QStringLiteral("A5")}));
    EXPECT_EQ(a->DescricaoMotivoRejeicaoComando,
              (QStringList{QStringLiteral("00 - Outros motivos"), QStringLiteral("A5 - Registro Rejeitado – Título já Liquidado")}));
    EXPECT_EQ(lista[1]->DataCredito, D(2027, 3, 20));  // no credit date: the occurrence date
    // A T without its U: the next T is not read as one.
    EXPECT_EQ(lista[2]->ValorRecebido, Money());
    // The last T follows one that had no U. It must still become a title of its own, and 127 at
    // the end shows that no line was swallowed.
    EXPECT_EQ(lista[3]->NossoNumero(), QStringLiteral("00000127"));

    // Another agency is refused while the payee is not taken from the file.
    s.cedente()->setAgencia(QStringLiteral("0711"));
    // The file says 0710 and the payee now 0711. The same lines were accepted before, so the
    // agency alone causes the refusal.
    EXPECT_TRUE(Msg([&] { s.retorno(linhas); }).contains(QStringLiteral("não correspondem aos dados do Cedente")));
    // Asked to take the payee from the file, the agency is not checked and the name is taken.
    s.boleto.LeCedenteRetorno = true;
    s.retorno(linhas);
    EXPECT_EQ(s.cedente()->Agencia(), QStringLiteral("0710"));
    EXPECT_EQ(s.cedente()->Nome, QStringLiteral("SICREDI COOP"));
    // The account as the bank writes it, wider than the model's field: taken as the file
    // says it, and the reading goes on.
    QStringList larga = linhas;
    // Index 58 is column 59, the start of the twelve-digit account.
    larga[0].replace(58, 12, QStringLiteral("000123456789"));
    s.retorno(larga);
    EXPECT_EQ(s.cedente()->Conta(), QStringLiteral("000123456789"));
    // Still four after several readings of the same file: each reading starts with an empty list
    // and does not add to the earlier titles.
    EXPECT_EQ(s.boleto.ListadeBoletos().Count(), 4);
}

// The return's segment T carries the nosso número as the remittance's segment P writes
// it (year, generation code, sequence and check digit): the title read back holds the
// number the registered title holds, so that it is found by it, and the bank's own size
// holds again after the reading.
TEST(Sicredi, Cnab240ReturnFindsTheTitleItRegistered)
{
    Sicredi s;
    s.boleto.LayoutRemessa = c240;
    TZUZuTitulo* t = s.titulo(QStringLiteral("1"), QStringLiteral("123"), Money(10), D(2027, 3, 10));
    // A code other than the 2 seen so far, so that the return cannot pass by falling back on a
    // default.
    t->setCodigoGeracao(QStringLiteral("3"));
    const QString registrado = t->NossoNumero();
    ASSERT_EQ(registrado, QStringLiteral("00000123"));
    // The printed form 26/300123-4 without its separators is what the record holds: 263001234.
    const QString enviado = s.banco()->BancoClass()->MontarCampoNossoNumero(t).remove(u'/').remove(u'-');
    const QStringList remessa = s.remessa();
    ASSERT_GE(remessa.size(), 3);
    ASSERT_EQ(F(remessa[2], 38, 9), enviado);

    const QStringList linhas = {
        Linha(240, {{1, "74800000"}, {33, "12345"}, {54, "0710"}, {143, "2"}, {144, "21032027"}, {158, "000031"}}),
        Linha(240, {{1, "74800011"}}),
        Linha(240, {{1, "7480001300001T"}, {16, "06"}, {38, F(remessa[2], 38, 20)}, {58, "1DOC-1"}}),
        Linha(240, {{1, "7480001300002U"}, {138, "20032027"}}),
        Linha(240, {{1, "74800015"}}),
        Linha(240, {{1, "74899999"}}),
    };
    s.retorno(linhas);
    ASSERT_EQ(s.boleto.ListadeBoletos().Count(), 1);
    EXPECT_EQ(s.boleto.ListadeBoletos()[0]->NossoNumero(), registrado);
    EXPECT_EQ(s.boleto.ListadeBoletos()[0]->CodigoGeracao(), QStringLiteral("3"));
    EXPECT_EQ(s.banco()->TamanhoMaximoNossoNum(), 8);

    // The CNAB 400 file alike, for every wallet.
    for (const char* carteira : {"1", "3"}) {
        Sicredi q;
        TZUZuTitulo* u = q.titulo(QLatin1String(carteira), QStringLiteral("456"), Money(10), D(2027, 3, 10));
        const QString doTitulo = u->NossoNumero();
        // The bytes need a variable of their own: Detalhe400Retorno takes a plain pointer, which
        // would dangle if it came from a temporary that ended with an earlier statement.
        const QByteArray escrito = F(q.remessa()[1], 48, 9).toLatin1();
        q.retorno({Header400Retorno(), Detalhe400Retorno(carteira, "06", "00", " ", escrito.constData()), Linha(400, {{1, "9"}})});
        ASSERT_EQ(q.boleto.ListadeBoletos().Count(), 1) << carteira;
        EXPECT_EQ(q.boleto.ListadeBoletos()[0]->NossoNumero(), doTitulo) << carteira;
        EXPECT_EQ(q.banco()->TamanhoMaximoNossoNum(), 8) << carteira;
    }
}

// One table cannot serve both layouts: code 24 is an entry refused for its CEP in CNAB 400 and a
// withdrawal from the notary in CNAB 240. LayoutRemessa therefore has to be set before each
// lookup. A code outside the table, such as 99, falls back to the type for other occurrences.
TEST(Sicredi, OccurrenceAndReasonTables)
{
    Sicredi s;
    TZUZuBanco* b = s.banco();
    struct Caso {
        TZUZuLayoutRemessa layout;
        int codigo;
        TZUZuTipoOcorrencia tipo;
    } casos[] = {
        {c400, 24, toRetornoEntradaRejeitaCEPIrregular}, {c240, 24, toRetornoRetiradoDeCartorio},
        {c400, 99, toRetornoOutrasOcorrencias},          {c240, 99, toRetornoOutrasOcorrencias},
        {c400, 2, toRetornoRegistroConfirmado},           {c240, 36, toRetornoBaixaRejeitada},
    };
    for (const Caso& c : casos) {
        s.boleto.LayoutRemessa = c.layout;
        EXPECT_EQ(b->CodOcorrenciaToTipo(c.codigo), c.tipo) << c.codigo;
    }
    s.boleto.LayoutRemessa = c400;
    EXPECT_EQ(b->TipoOcorrenciaToDescricao(toRetornoOutrasOcorrencias), QStringLiteral("02-Entrada Confirmada"));
    EXPECT_EQ(b->TipoOcorrenciaToDescricao(toRetornoBaixadoInstAgencia),
              QStringLiteral("10-Baixado Conforme Instruções da Cooperativa de Crédito"));
    EXPECT_EQ(b->TipoOCorrenciaToCod(toRetornoRetiradoDeCartorio), QStringLiteral("34"));
    EXPECT_EQ(b->CodOcorrenciaToTipoRemessa(18), toRemessaCancelarInstrucaoProtestoBaixa);
    EXPECT_EQ(b->CodOcorrenciaToTipoRemessa(7), toRemessaRegistrar);

    // The same reason code means different things under different occurrences, as A3 and 14 show.
    // Codes are brought to two characters first: "7" becomes 07 and "123" becomes 12. Unknown
    // codes get a general text in the tolerant groups and raise EConvertError in the strict ones
    // checked below.
    TZUZuBancoClass* l = b->BancoClass();
    struct Motivo {
        TZUZuLayoutRemessa layout;
        TZUZuTipoOcorrencia tipo;
        const char* codigo;
        const char* texto;
    } motivos[] = {
        {c400, toRetornoBaixaRejeitada, "ZZ", "ZZ - Outros Motivos"},
        {c400, toRetornoBaixaRejeitada, "7", "07-Agência\\Conta\\dígito inválidos"},
        {c400, toRetornoCustasCartorio, "7", "07 - Motivos não identificados"},
        {c400, toRetornoAlteracaoDadosRejeitados, "15", "15-Agência\\Carteira\\Conta\\nosso número inválidos"},
        {c400, toRetornoInstrucaoRejeitada, "A3", "A3-Cooperativa/agência depositária divergente: atualiza o cadastro "
                                                  "de praças da Coop./agência beneficiária"},
        {c400, toRetornoRegistroRecusado, "A3", "A3-Agência depositária divergente: atualiza o cadastro de praças da "
                                                "agência cedente"},
        {c400, toRetornoRegistroRecusado, "J4", "J4-Falta endossodo favorecido para o apresentante"},
        {c400, toRetornoEntradaEmCartorio, "G4", "G4-Título aceito: falta título(agência cedente deverá enviá-lo)"},
        {c400, toRetornoEntradaEmCartorio, "12", "12 - Outros Motivos"},
        {c400, toRetornoLiquidado, "XB", "XB-Pago com cheque - bloqueado 144 horas"},
        {c400, toRetornoRecebimentoInstrucaoProtestar, "D", "D-Desprezado"},
        {c400, toRetornoRegistroConfirmado, "00", "00-Ocorrência aceita, entrada confirmada"},
        {c400, toRetornoRegistroConfirmado, "123", "12 - Outros Motivos"},
        {c240, toRetornoRegistroRecusado, "8", "08 - Nosso número inválido"},
        {c240, toRetornoRegistroRecusado, "A7", "A7 -  Título já se encontra na situação Pretendida"},
        {c240, toRetornoRegistroRecusado, "ZZ", "ZZ - Outros motivos"},
        {c240, toRetornoBaixado, "14", "14 - Protestado"},
        {c240, toRetornoLiquidado, "14", "14 - Outros motivos"},
        {c240, toRetornoDebitoTarifas, "20", "20 - Tarifa sobre emissão de bloqueto pré-emitido pelo banco"},
        {c240, toRetornoEntradaEmCartorio, "5", "05 - Outros motivos"},
    };
    for (const Motivo& m : motivos) {
        s.boleto.LayoutRemessa = m.layout;
        // The codes are plain ASCII, but the texts have accents. Read as Latin-1, each accented
        // letter would become two characters and the comparison would fail.
        EXPECT_EQ(l->CodMotivoRejeicaoToDescricao(m.tipo, QLatin1String(m.codigo)), QString::fromUtf8(m.texto))
            << m.codigo;
    }
    s.boleto.LayoutRemessa = c400;
    EXPECT_THROW(l->CodMotivoRejeicaoToDescricao(toRetornoAbatimentoCancelado, QStringLiteral("A1")), EConvertError);
    s.boleto.LayoutRemessa = c240;
    EXPECT_THROW(l->CodMotivoRejeicaoToDescricao(toRetornoDebitoTarifas, QStringLiteral("XX")), EConvertError);
    // The overload that takes a number has no texts for this bank and answers with an empty
    // string; the reasons are looked up by text because codes such as A3 are not numbers.
    EXPECT_EQ(l->CodMotivoRejeicaoToDescricao(toRetornoLiquidado, 1), QString());
}

// The bank's nosso número holds five digits of the sequence: a title numbered beyond them
// is refused in words by the slip and the remittance, never sent as another title's number.
TEST(Sicredi, ASequenceLongerThanFiveDigitsIsRefusedNotCut)
{
    for (TZUZuLayoutRemessa layout : {c400, c240}) {
        SCOPED_TRACE(int(layout));
        Sicredi s;
        s.boleto.LayoutRemessa = layout;
        // The title accepts the six digits and stores 00100123, since its own width is eight. Kept
        // to five digits it would become 00123, the number of another title.
        TZUZuTitulo* t = s.titulo(QStringLiteral("1"), QStringLiteral("100123"), Money(10), D(2027, 3, 10));
        const QString msg = QStringLiteral("O nosso número \"00100123\" tem mais de 5 dígitos e não cabe no código de barras do Sicredi.");
        // The same message has to come from the number, the bar code and the remittance, so that
        // none of the three has its own way of shortening the sequence.
        EXPECT_EQ(Msg([&] { s.banco()->BancoClass()->MontarCampoNossoNumero(t); }), msg);
        EXPECT_EQ(Msg([&] { s.banco()->MontarCodigoBarras(t); }), msg);
        EXPECT_EQ(Msg([&] { s.remessa(); }), msg);
        EXPECT_FALSE(s.arquivoGravado());
        // Five digits, zeros before them: the sequence itself.
        t->setNossoNumero(QStringLiteral("99999"));
        EXPECT_TRUE(s.banco()->BancoClass()->MontarCampoNossoNumero(t).contains(QStringLiteral("/299999-")));
    }
}

// An instruction the layout has no code for would go as "01", a new registration: refused.
TEST(Sicredi, AStopProtestIsRefusedNotSentAsARegistration)
{
    Sicredi x;
    TZUZuTitulo* t = x.titulo(QStringLiteral("1"), QStringLiteral("123"), Money::parse("150"), D(2027, 1, 10));
    t->OcorrenciaOriginal.Tipo = toRemessaSustarProtesto;
    // The message names the title by its nosso número and the layout by name, and no file may be
    // left on disk.
    EXPECT_EQ(Msg([&] { x.remessa(); }),
              QStringLiteral("A ocorrência \"Remessa Sustar Protesto\" do título %1 não tem código no layout CNAB400 "
                             "do Sicredi e não pode ser enviada.")
                  .arg(t->NossoNumero()));
    EXPECT_FALSE(x.arquivoGravado());
}

// The guarantor's CNPJ and CEP go as digits: punctuation would push digits out of the field.
TEST(Sicredi, Cnab400GuarantorDocumentAndCepAsDigits)
{
    Sicredi s;
    TZUZuTitulo* t = s.titulo(QStringLiteral("1"), QStringLiteral("123"), Money::parse("150"), D(2027, 3, 10));
    TZUZuSacadoAvalista& a = t->Sacado.SacadoAvalista;
    a.NomeAvalista = QStringLiteral("Festas Avalista Ltda");
    a.Pessoa = pJuridica;
    // With its punctuation this CNPJ has 18 characters. Cut to 14 columns it would go as
    // 11.444.777/000 and lose its last digits.
    a.CNPJCPF = QStringLiteral("11.444.777/0001-61");
    a.Logradouro = QStringLiteral("Rua B");
    a.Cidade = QStringLiteral("Serra");
    a.UF = QStringLiteral("ES");
    a.CEP = QStringLiteral("29160-000");
    const QStringList l = s.remessa();
    // The document stands in two records, the detail and record "6", and both are checked because
    // each is written separately.
    EXPECT_EQ(F(l[1], 340, 14), QStringLiteral("11444777000161"));
    QString g;
    for (const QString& linha : l)
        if (F(linha, 1, 1) == QLatin1String("6"))
            g = linha;
    // Without this stop a missing record "6" would show up below as two puzzling mismatches on an
    // empty string.
    ASSERT_FALSE(g.isEmpty());
    EXPECT_EQ(F(g, 32, 14), QStringLiteral("11444777000161"));
    // CEP and state are read together: with the hyphen kept, the CEP would need nine columns and
    // either lose its last digit or push the state to the right.
    EXPECT_EQ(F(g, 152, 10), QStringLiteral("29160000ES"));
}
