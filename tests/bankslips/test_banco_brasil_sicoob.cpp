// Banco do Brasil with SICOOB as correspondent: the convênio-prefixed nosso número and
// its check digit, the bar code (44 digits for any convênio up to ten), the CNAB 240
// remittance read back field by field, the return reader, and no CNAB 400.
#include <gtest/gtest.h>

#include "CamposRegistro.h"
#include "CodigoBarrasTeste.h"
#include "LeituraTeste.h"

using namespace layoutteste;

namespace bbsicoobteste {

// The expected texts below are built from these payee values. Agency 123 is read back as "0123",
// transmission code 4321 as "0004321", and account 12345 with digit 6 as "00000123456", so
// changing a value here means changing the header and payee-code assertions with it.
struct BBSicoob : Componente {
    BBSicoob() : Componente(cobBancoDoBrasilSICOOB)
    {
        TZUZuCedente* c = cedente();
        // Ten digits fill the convênio's share of the 17-digit number field exactly, leaving seven
        // for the title's own number. A test that needs another length overwrites this before it
        // calls the bank.
        c->Convenio = QStringLiteral("9753108642");
        c->setAgencia(QStringLiteral("123"));
        c->AgenciaDigito = QStringLiteral("5");
        c->setConta(QStringLiteral("12345"));
        c->ContaDigito = QStringLiteral("6");
        c->CodigoTransmissao = QStringLiteral("4321");
        // The ç and the capital Ó exercise different steps of the header's name conversion: ç lies
        // outside a to z, so it stays small and ends as "c", while Ó only loses its accent.
        c->Nome = QStringLiteral("Festança Ótima Ltda");
    }
    TZUZuBanco* banco() { return boleto.Banco(); }
};

// Modulo 11, weights 9 down to 2 from the rightmost digit and again; the remainder is
// the digit and 10 gives 0.
QString DigitoBBSicoob(const QString& s)
{
    // For 97531086420000123 the products from the right are 27, 16, 7, four zeros and 4; the
    // weight then goes back to 9 and the rest add 36, 48, 56, 0, 5, 12, 15, 14 and 81. The sum is
    // 321 = 29 x 11 + 2, so the digit is 2. The text must hold decimal digits only, because
    // digitValue() gives -1 for any other character.
    int soma = 0, peso = 9;
    for (int i = int(s.size()) - 1; i >= 0; --i) {
        soma += s[i].digitValue() * peso;
        peso = peso == 2 ? 9 : peso - 1;
    }
    // Remainder 10 is the only one that would need two characters. 24680135790000123 sums to 274 =
    // 24 x 11 + 10 and so ends as "0".
    const int r = soma % 11;
    return QString::number(r == 10 ? 0 : r);
}

// An entry holds a name, a first column counted from 1 and a width. Each one starts where the
// previous one ends, so widening a field means moving all those after it; the last runs from 208
// to 240.
const TabelaCampos HeaderBBS = {{"banco", 1, 3},     {"lote", 4, 4},   {"tipo", 8, 1},     {"operacao", 9, 1},
                                {"z1", 10, 7},       {"b1", 17, 2},    {"agencia", 19, 4}, {"transmissao", 23, 7},
                                {"conta", 30, 11},   {"b2", 41, 30},   {"nome", 71, 30},   {"b3", 101, 80},
                                {"remessa", 181, 8}, {"data", 189, 8}, {"z2", 197, 11},    {"b4", 208, 33}};

// Segment P holds the title itself. Its number sits in columns 41 to 57, 17 digits, while the
// return's segment T holds it in 20 columns from 38; the round-trip test relies on both ending at
// column 57.
const TabelaCampos SegmentoPBBS = {{"fixo", 1, 8},          {"seq", 9, 5},
                                   {"segmento", 14, 1},     {"b1", 15, 1},
                                   {"movimento", 16, 2},    {"b2", 18, 23},
                                   {"nosso", 41, 17},       {"nove", 58, 1},
                                   {"especie", 59, 2},      {"dois", 61, 1},
                                   {"b3", 62, 1},           {"seuNumero", 63, 15},
                                   {"vencimento", 78, 8},   {"valor", 86, 15},
                                   {"z1", 101, 6},          {"aceite", 107, 1},
                                   {"b4", 108, 2},          {"processamento", 110, 8},
                                   {"codJuros", 118, 1},    {"juros", 119, 15},
                                   {"z2", 134, 9},          {"dataDesconto", 143, 8},
                                   {"desconto", 151, 15},   {"iof", 166, 15},
                                   {"abatimento", 181, 15}, {"documento", 196, 25},
                                   {"codProtesto", 221, 1}, {"diasProtesto", 222, 2},
                                   {"z3", 224, 4},          {"moeda", 228, 2},
                                   {"z4", 230, 10},         {"z5", 240, 1}};

// Segment Q follows the P of the same title and holds the payer and the guarantor. Both document
// numbers are 14 columns wide, so an 11-digit CPF gets three leading zeros.
const TabelaCampos SegmentoQBBS = {{"fixo", 1, 8},
                                   {"seq", 9, 5},
                                   {"segmento", 14, 1},
                                   {"b1", 15, 1},
                                   {"movimento", 16, 2},
                                   {"tipoSacado", 18, 2},
                                   {"cnpjSacado", 20, 14},
                                   {"nome", 34, 40},
                                   {"endereco", 74, 40},
                                   {"bairro", 114, 15},
                                   {"cep", 129, 8},
                                   {"cidade", 137, 15},
                                   {"uf", 152, 2},
                                   {"tipoAvalista", 154, 2},
                                   {"cnpjAvalista", 156, 14},
                                   {"avalista", 170, 40},
                                   {"b2", 210, 31}};

const TabelaCampos TrailerBBS = {{"fixo", 1, 8},    {"b1", 9, 9},  {"registros", 18, 6},
                                 {"total", 24, 17}, {"z1", 41, 6}, {"b2", 47, 194}};

}  // namespace bbsicoobteste

using namespace bbsicoobteste;

TEST(BancoBrasilSICOOB, TablesCoverTheirRecords)
{
    // The field tests read by these tables, so a gap or overlap here would make their assertions
    // look at the wrong columns. Run into trouble there, and this test tells a table mistake from
    // a writer mistake.
    EXPECT_TRUE(CobreRegistro(HeaderBBS, 240));
    EXPECT_TRUE(CobreRegistro(SegmentoPBBS, 240));
    EXPECT_TRUE(CobreRegistro(SegmentoQBBS, 240));
    EXPECT_TRUE(CobreRegistro(TrailerBBS, 240));
}

TEST(BancoBrasilSICOOB, NossoNumeroCheckDigitBarCodeAndDigitableLine)
{
    // The third text is the expected 17-digit field: the convênio filled to ten, then the number
    // filled to seven. An empty dv means that no hand-worked digit is given for that row.
    struct Caso {
        const char* convenio;
        const char* nosso;
        const char* campo;
        const char* dv;
    } casos[] = {
        {"9753108642", "123", "97531086420000123", "2"},  // weighted sum 321, remainder 2
        {"2468013579", "123", "24680135790000123", "0"},  // remainder 10 gives 0
        {"1234567", "45", "00012345670000045", ""},       // a 7-digit convênio, zero-filled
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.convenio);
        // A new component for each row keeps the convênio and the title of one case out of the
        // next.
        BBSicoob b;
        b.cedente()->Convenio = QLatin1String(k.convenio);
        TZUZuTitulo* t =
            b.titulo(QStringLiteral("17"), QLatin1String(k.nosso), Money::parse("1234.56"), D(2026, 12, 30));
        const QString campo = QLatin1String(k.campo);
        EXPECT_EQ(b.banco()->MontarCampoNossoNumero(t), campo);
        const QString dv = DigitoBBSicoob(campo);
        // Where a digit is given, the helper is checked against it first, and only then does the
        // helper judge the bank's result. The 7-digit row rests on the helper alone: its sum is
        // 245 = 22 x 11 + 3, so both must say 3.
        if (*k.dv) {
            EXPECT_EQ(dv, QLatin1String(k.dv));
        }
        EXPECT_EQ(b.banco()->CalcularDigitoVerificador(t), dv);
        const QString codigo = b.banco()->MontarCodigoBarras(t);
        // The free part must be 25 digits: six zeros, the 17 of the number field and two of the
        // wallet. With the 19 digits before it the code reaches 44. The amount is passed in cents.
        EXPECT_EQ(codigo, CodigoBarrasEsperado(QStringLiteral("001"), D(2026, 12, 30), 123456,
                                               QStringLiteral("000000") + campo + QStringLiteral("17")));
        // Columns 10 to 19 hold the amount in cents, so 1234.56 becomes 123456 with four leading
        // zeros. It is checked apart from the helper that builds the whole expected code.
        EXPECT_EQ(F(codigo, 10, 10), QStringLiteral("0000123456"));
        EXPECT_EQ(b.banco()->MontarLinhaDigitavel(codigo, t), LinhaDigitavelEsperada(codigo));
    }
    // The wallet closes the code in two digits; an eleven-digit convênio is refused.
    BBSicoob b;
    TZUZuTitulo* t = b.titulo(QStringLiteral("1"), QStringLiteral("1"), Money(10), D(2026, 12, 30));
    // Number 1 fills to "0000001" and wallet 1 to "01". Without the second fill the code would be
    // one digit short.
    EXPECT_EQ(b.banco()->MontarCodigoBarras(t).right(9), QStringLiteral("000000101"));
    // Here the agency is filled to four digits and the account to eight, each followed by its own
    // check digit; the remittance header instead runs account and digit together in eleven
    // columns.
    EXPECT_EQ(b.banco()->MontarCampoCodigoCedente(t), QStringLiteral("0123-5/00012345-6"));
    b.cedente()->Convenio = QStringLiteral("12345678901");
    // Eleven digits plus seven would make an 18-digit number field and a 45-digit bar code.
    EXPECT_TRUE(
        Msg([&] { b.banco()->MontarCodigoBarras(t); }).startsWith(QStringLiteral("Convênio \"12345678901\" inválido")));
    // Seven is what remains of the 17 columns after ten for the convênio, so the setter already
    // stops an eighth digit.
    EXPECT_EQ(Msg([&] { t->setNossoNumero(QStringLiteral("12345678")); }),
              QStringLiteral("Tamanho Máximo do Nosso Número é: 7"));
}

TEST(BancoBrasilSICOOB, Cnab240ReadsEveryTitleBack)
{
    BBSicoob b;
    // The layout has to be chosen before remessa() is called; the CNAB 400 test leaves this out
    // and is refused.
    b.boleto.LayoutRemessa = c240;
    TZUZuTitulo* a = b.titulo(QStringLiteral("17"), QStringLiteral("123"), Money::parse("1234.56"), D(2026, 12, 30));
    a->EspecieDoc = QStringLiteral("DM");
    a->PercentualMulta = 2;
    a->ValorMoraJuros = Money::parse("0.50");
    // The due date is 30/12/2026, so this is five days later, counting across the year's end. The
    // record carries the day count, not the date.
    a->setDataProtesto(D(2027, 1, 4));
    a->DataProcessamento = D(2026, 12, 16);
    a->Sacado.Complemento = QStringLiteral("Fundos");
    a->Sacado.CEP = QStringLiteral("2901-012");
    TZUZuTitulo* m = b.titulo(QStringLiteral("17"), QStringLiteral("124"), Money(10), D(2027, 1, 15));
    m->ValorMoraJuros = Money::parse("0.50");
    // A species the layout does not know, against the "DM" of the first title, which is
    // translated.
    m->EspecieDoc = QStringLiteral("XY");
    m->Sacado.SacadoAvalista.Pessoa = pJuridica;
    m->Sacado.SacadoAvalista.CNPJCPF = QStringLiteral("11.222.333/0001-81");
    // One cent checks the smallest amount in the total. This title has no daily interest, which
    // leads to a different interest code from the other two.
    TZUZuTitulo* z = b.titulo(QStringLiteral("17"), QStringLiteral("125"), Money::parse("0.01"), D(2027, 2, 1));
    z->ValorDesconto = Money(1);
    z->DataDesconto = D(2027, 1, 20);
    z->ValorIOF = Money::parse("0.12");

    const QStringList l = b.remessa(77);
    // One header, a P and a Q for each of three titles, and one trailer make eight lines. The
    // asserts below index into them, hence ASSERT: a shorter list must stop the test here.
    ASSERT_EQ(l.size(), 1 + 3 * 2 + 1);
    for (const QString& linha : l)
        EXPECT_EQ(linha.size(), 240);

    auto h = LerCampos(l[0], HeaderBBS);
    // The file carries 756, the correspondent's code, although the bar code of the same titles
    // starts with 001.
    EXPECT_EQ(h["banco"] + h["lote"] + h["tipo"] + h["operacao"] + h["z1"], QStringLiteral("75600001R0000000"));
    EXPECT_EQ(h["agencia"], QStringLiteral("0123"));
    EXPECT_EQ(h["transmissao"], QStringLiteral("0004321"));
    EXPECT_EQ(h["conta"], QStringLiteral("00000123456"));
    // Upper case first (a to z only), then the accents go: "ç" keeps its case.
    EXPECT_EQ(h["nome"], QStringLiteral("FESTANcA OTIMA LTDA           "));
    EXPECT_EQ(h["remessa"] + h["data"], QStringLiteral("0000007716122026"));

    std::vector<int> seqs;
    // The sequence runs on through all the segments and does not restart at each title; header and
    // trailer are left out.
    for (int i = 1; i <= 6; ++i)
        seqs.push_back(F(l[i], 9, 5).toInt());
    EXPECT_EQ(seqs, (std::vector<int>{1, 2, 3, 4, 5, 6}));

    auto p = LerCampos(l[1], SegmentoPBBS);
    // The segments begin with three zeros where the header has 756. Movement "01" is what a title
    // gets when the test leaves its occurrence type alone.
    EXPECT_EQ(p["fixo"] + p["segmento"] + p["movimento"], QStringLiteral("00000003P01"));
    EXPECT_EQ(p["nosso"], QStringLiteral("97531086420000123"));
    EXPECT_EQ(p["especie"], QStringLiteral("02"));
    // Writing the remittance also changes the title: "DM" has been replaced by "02" in the object,
    // so code that reads the species afterwards sees the bank's code.
    EXPECT_EQ(a->EspecieDoc, QStringLiteral("02"));
    // The text is pushed to the right of its 15 columns, eleven spaces and then SEU1. The payer's
    // name below is aligned the same way.
    EXPECT_EQ(p["seuNumero"], QStringLiteral("           SEU1"));
    EXPECT_EQ(D8(l[1], 78), D(2026, 12, 30));
    EXPECT_EQ(p["valor"], QStringLiteral("000000000123456"));
    EXPECT_EQ(D8(l[1], 110), D(2026, 12, 16));
    // R$ 0,50 a day; the fine has no field in these records and does not take its place.
    EXPECT_EQ(p["codJuros"] + p["juros"], QStringLiteral("1000000000000050"));
    EXPECT_EQ(p["documento"].trimmed(), QStringLiteral("DOC-1"));
    // Code 1 and "05" days, from 30 December to 4 January.
    EXPECT_EQ(p["codProtesto"] + p["diasProtesto"], QStringLiteral("105"));
    auto q = LerCampos(l[2], SegmentoQBBS);
    // Type 01 goes with a CPF, here filled from 11 to 14 digits; the guarantor with a CNPJ has
    // type 02.
    EXPECT_EQ(q["tipoSacado"] + q["cnpjSacado"], QStringLiteral("0100011144477735"));
    // The name has 16 letters and spaces, so 24 blanks precede it in 40 columns. Unlike the
    // payee's name in the header, it keeps its small letters.
    EXPECT_EQ(q["nome"], QString(24, QLatin1Char(' ')) + QStringLiteral("Maria das Festas"));
    EXPECT_EQ(q["endereco"].trimmed(), QStringLiteral("Rua das Flores, 100, Fundos"));
    EXPECT_EQ(q["cep"], QStringLiteral("02901012"));  // a short CEP is zero-filled, not shifted
    EXPECT_EQ(q["uf"], QStringLiteral("ES"));

    auto p2 = LerCampos(l[3], SegmentoPBBS);
    // The unknown species goes out unchanged instead of being refused or replaced by a default.
    EXPECT_EQ(p2["especie"], QStringLiteral("XY"));
    EXPECT_EQ(p2["codJuros"] + p2["juros"], QStringLiteral("1000000000000050"));  // an amount a day
    // No protest date was set on this title, which gives code 0 and zero days.
    EXPECT_EQ(p2["codProtesto"] + p2["diasProtesto"], QStringLiteral("000"));
    auto q2 = LerCampos(l[4], SegmentoQBBS);
    // The CNPJ was entered with dots, slash and hyphen; only its 14 digits may reach the field, or
    // the columns after it would shift.
    EXPECT_EQ(q2["tipoAvalista"] + q2["cnpjAvalista"], QStringLiteral("0211222333000181"));
    auto p3 = LerCampos(l[5], SegmentoPBBS);
    EXPECT_EQ(p3["codJuros"] + p3["juros"], QStringLiteral("3000000000000000"));  // no interest
    EXPECT_EQ(D8(l[5], 143), D(2027, 1, 20));
    EXPECT_EQ(p3["desconto"], QStringLiteral("000000000000100"));
    // The IOF the title carries is sent in its own field; none is zeros.
    EXPECT_EQ(p3["iof"], QStringLiteral("000000000000012"));
    EXPECT_EQ(p["iof"], QStringLiteral("000000000000000"));

    auto t = LerCampos(l[7], TrailerBBS);
    EXPECT_EQ(t["fixo"], QStringLiteral("00000005"));
    // The count takes in every line of the file, header and trailer too: 6 segments + 2 = 8.
    EXPECT_EQ(t["registros"], QStringLiteral("000008"));
    // The sum of the face values in cents, 123456 + 1000 + 1 = 124457. Discount and IOF of the
    // third title do not enter it.
    EXPECT_EQ(t["total"], QStringLiteral("00000000000124457"));
}

TEST(BancoBrasilSICOOB, Cnab400IsNotImplemented)
{
    BBSicoob b;
    b.titulo(QStringLiteral("17"), QStringLiteral("1"), Money(10), D(2026, 12, 30));
    // Only the start of the message is compared. The refusal must also come before any file is
    // written, which the next assertion checks.
    EXPECT_TRUE(Msg([&] { b.remessa(); }).startsWith(QStringLiteral("Função")));
    EXPECT_FALSE(b.arquivoGravado());
}

namespace bbsicoobteste {

// Builds a small return file whose parts the tests can vary. The T line of the full title is at
// index 3 of the list, and the round-trip test edits it by that index, so adding a line before it
// breaks that test.
QStringList RetornoBB(const QString& banco = QStringLiteral("756"),
                      const QString& cnpj = QStringLiteral("11222333000181"))
{
    const QString h = Linha(240, {{1, banco + QStringLiteral("00000")},
                                  {71, QStringLiteral("BUFFET DO ARQUIVO")},
                                  {143, QStringLiteral("2")},
                                  {158, QStringLiteral("000042")},
                                  {189, QStringLiteral("15122026")}});
    const QString l2 = Linha(240, {{1, QStringLiteral("75600011")}, {134, QStringLiteral("02")}, {136, cnpj}});
    // This U comes before any T, so there is no title to receive its 999.99. Had the reader made
    // one for it, the count in the test would be three.
    const QString uAntes = Linha(
        240, {{1, QStringLiteral("00000003")}, {14, QStringLiteral("U")}, {18, QStringLiteral("000000000099999")}});
    // The number field is three zeros, the ten-digit convênio and the title's seven digits. The
    // reasons come in pairs of characters from column 215, here "90", a blank pair and "15".
    const QString t1 = Linha(240, {{1, QStringLiteral("00000003")},
                                   {14, QStringLiteral("T")},
                                   {16, QStringLiteral("09")},
                                   {38, QStringLiteral("00097531086420000123")},
                                   {58, QStringLiteral("17")},
                                   {60, QStringLiteral("DOC-1")},
                                   {75, QStringLiteral("30122026")},
                                   {83, QStringLiteral("000000000123456")},
                                   {106, QStringLiteral("SEU1")},
                                   {200, QStringLiteral("000000000000250")},
                                   {215, QStringLiteral("90  15")}});
    // Every amount is different, so a reader taking a neighbouring column fails on the value. In
    // particular 1233.56 at column 78 is the amount paid, and 1231.06 at column 93 must not be
    // taken for it.
    const QString u1 = Linha(240, {{1, QStringLiteral("00000003")},
                                   {14, QStringLiteral("U")},
                                   {18, QStringLiteral("000000000000150")},
                                   {33, QStringLiteral("000000000000200")},
                                   {48, QStringLiteral("000000000000300")},
                                   {63, QStringLiteral("000000000000045")},
                                   {78, QStringLiteral("000000000123356")},
                                   {93, QStringLiteral("000000000123106")},
                                   {108, QStringLiteral("000000000000070")},
                                   {123, QStringLiteral("000000000000030")},
                                   {138, QStringLiteral("16122026")},
                                   {146, QStringLiteral("00000000")}});
    // A nearly blank T with an unlisted code, a due date of zeros and no U after it: it must still
    // become a title of its own.
    const QString t2 = Linha(240, {{1, QStringLiteral("00000003")},
                                   {14, QStringLiteral("T")},
                                   {16, QStringLiteral("99")},
                                   {75, QStringLiteral("00000000")}});
    return {h, l2, uAntes, t1, u1, t2, Linha(240, {{1, QStringLiteral("00000005")}})};
}

}  // namespace bbsicoobteste

TEST(BancoBrasilSICOOB, ReadsCnab240Return)
{
    BBSicoob b;
    b.retorno(RetornoBB());
    EXPECT_EQ(b.boleto.NumeroArquivo, 42);
    EXPECT_EQ(b.boleto.DataArquivo, D(2026, 12, 15));
    // The name in the file replaces the one the fixture set on the payee.
    EXPECT_EQ(b.cedente()->Nome, QStringLiteral("BUFFET DO ARQUIVO"));
    ASSERT_EQ(b.boleto.ListadeBoletos().Count(), 2);  // the U before any T is ignored
    TZUZuTitulo* t = b.boleto.ListadeBoletos()[0];
    EXPECT_EQ(t->OcorrenciaOriginal.Tipo, toRetornoBaixado);
    // The convênio's ten digits and the title's seven, as segment P sent them: the title
    // holds its own seven.
    EXPECT_EQ(t->NossoNumero(), QStringLiteral("0000123"));
    EXPECT_EQ(t->Carteira(), QStringLiteral("17"));
    EXPECT_EQ(t->NumeroDocumento.trimmed(), QStringLiteral("DOC-1"));
    EXPECT_EQ(t->SeuNumero.trimmed(), QStringLiteral("SEU1"));
    EXPECT_EQ(t->Vencimento(), D(2026, 12, 30));
    EXPECT_EQ(t->ValorDocumento, Money::parse("1234.56"));
    EXPECT_EQ(t->ValorDespesaCobranca, Money::parse("2.50"));
    // The blank pair between the two codes adds no empty entry, and the descriptions keep the
    // order of the codes.
    EXPECT_EQ(t->MotivoRejeicaoComando, (QStringList{QStringLiteral("90"), QStringLiteral("15")}));
    EXPECT_EQ(t->DescricaoMotivoRejeicaoComando,
              (QStringList{QStringLiteral("90-Baixa automática"), QStringLiteral("15-Protestado")}));
    // Each amount of segment U from its own field: interest, discount, rebate, IOF, the amount
    // paid, other expenses and other credits.
    EXPECT_EQ(t->ValorMoraJuros, Money::parse("1.50"));
    EXPECT_EQ(t->ValorDesconto, Money(2));
    EXPECT_EQ(t->ValorAbatimento, Money(3));
    EXPECT_EQ(t->ValorIOF, Money::parse("0.45"));
    EXPECT_EQ(t->ValorRecebido, Money::parse("1233.56"));
    EXPECT_EQ(t->ValorOutrasDespesas, Money::parse("0.70"));
    EXPECT_EQ(t->ValorOutrosCreditos, Money::parse("0.30"));
    EXPECT_EQ(t->DataOcorrencia, D(2026, 12, 16));
    // Eight zeros stand for no date and must give an invalid QDate, not an error.
    EXPECT_FALSE(t->DataCredito.isValid());
    TZUZuTitulo* o = b.boleto.ListadeBoletos()[1];
    EXPECT_EQ(o->OcorrenciaOriginal.Tipo, toRetornoOutrasOcorrencias);
    // A code the table does not list says so, with its number, instead of taking code 02's text.
    EXPECT_EQ(o->OcorrenciaOriginal.Descricao(), QStringLiteral("99-Ocorrência desconhecida (código não consta da tabela do banco)"));
    EXPECT_EQ(o->OcorrenciaOriginal.CodigoBanco(), QStringLiteral("99"));
    EXPECT_FALSE(o->Vencimento().isValid());
    // The reader's wider nosso número does not outlive it.
    EXPECT_EQ(b.banco()->TamanhoMaximoNossoNum(), 7);

    // A second component is needed to see that nothing was loaded, as the first already holds two
    // titles. The header is good here; only the payee's CNPJ on the second line differs, and the
    // refusal comes before any title is added.
    BBSicoob outro;
    EXPECT_TRUE(Msg([&] {
                    outro.retorno(RetornoBB(QStringLiteral("756"), QStringLiteral("11444777000161")));
                }).startsWith(QStringLiteral("CNPJ\\CPF: 11444777000161")));
    EXPECT_EQ(outro.boleto.ListadeBoletos().Count(), 0);
}

TEST(BancoBrasilSICOOB, OccurrenceAndReasonTables)
{
    BBSicoob b;
    TZUZuBanco* k = b.banco();
    // The two directions are not inverses: number 20 reads as the general "other occurrences"
    // type, while the account-debit type is written as 20.
    EXPECT_EQ(k->CodOcorrenciaToTipo(20), toRetornoOutrasOcorrencias);
    EXPECT_EQ(k->TipoOCorrenciaToCod(toRetornoDebitoEmConta), QStringLiteral("20"));
    EXPECT_EQ(k->TipoOcorrenciaToDescricao(toRetornoDebitoEmConta), QStringLiteral("20-Débito em Conta"));
    EXPECT_EQ(k->TipoOcorrenciaToDescricao(toRetornoAcertoControleParticipante),
              QStringLiteral("41-Alteração do número do controle do participante (25 posições)"));
    EXPECT_EQ(k->CodOcorrenciaToTipoRemessa(8), toRemessaCancelarDesconto);
    EXPECT_EQ(k->CodOcorrenciaToTipoRemessa(11), toRemessaRegistrar);
    // These texts are compared character by character, and their separators differ: an en dash
    // after 08 and 99, a plain hyphen after 14. Making them uniform in the table would fail here.
    EXPECT_EQ(k->CodMotivoRejeicaoToDescricao(toRetornoComandoRecusado, 8),
              QStringLiteral("08 \u2013 Nosso número inválido"));
    EXPECT_EQ(k->CodMotivoRejeicaoToDescricao(toRetornoComandoRecusado, 14),
              QStringLiteral("14 - Identificação da distribuição do bloqueto inválida"));
    EXPECT_EQ(k->CodMotivoRejeicaoToDescricao(toRetornoComandoRecusado, 99),
              QStringLiteral("99 \u2013 Contrato inexistente"));
    // An unlisted reason gives an empty text, unlike an unlisted occurrence, which gets a
    // description with its number.
    EXPECT_EQ(k->CodMotivoRejeicaoToDescricao(toRetornoComandoRecusado, 70), QString());
    EXPECT_EQ(k->CodMotivoRejeicaoToDescricao(toRetornoRegistroConfirmado, 17),
              QStringLiteral("17-Por alteração da variação"));
}

// Segment T gives back the convênio and the number as segment P sent them: the title read
// back holds the number of the title registered; a field of any other form is kept whole.
TEST(BancoBrasilSICOOB, Cnab240ReturnFindsTheTitleItRegistered)
{
    BBSicoob b;
    b.boleto.LayoutRemessa = c240;
    TZUZuTitulo* t = b.titulo(QStringLiteral("17"), QStringLiteral("4321"), Money(10), D(2026, 12, 30));
    // The number is copied now because after retorno() index 0 holds the title read from the file;
    // the second read below shows that its content is replaced.
    const QString registrado = t->NossoNumero();
    const QString p = b.segmento240(b.remessa(1), u'P');
    ASSERT_FALSE(p.isEmpty());
    QStringList linhas = bbsicoobteste::RetornoBB();
    // replace() counts from 0 and F from 1, so 37 and 38 are the same column. Twenty characters
    // replace twenty, which keeps the line at 240 and the later fields in place.
    linhas[3].replace(37, 20, F(p, 38, 20));
    b.retorno(linhas);
    EXPECT_EQ(b.boleto.ListadeBoletos()[0]->NossoNumero(), registrado);

    // Another convênio's number is not taken for one of this payee's.
    linhas[3].replace(37, 20, QStringLiteral("00011111111110004321"));
    // The last seven digits are still 0004321, but the ten before them are not this payee's
    // convênio. Cutting the field to seven would make it look like the title registered above, so
    // all 20 characters stay.
    b.retorno(linhas);
    EXPECT_EQ(b.boleto.ListadeBoletos()[0]->NossoNumero(), QStringLiteral("00011111111110004321"));
    // Holding a 20-character number must not leave the limit raised, or setNossoNumero() would
    // later accept numbers too long for the bar code.
    EXPECT_EQ(b.banco()->TamanhoMaximoNossoNum(), 7);
}

// An instruction the layout has no code for would go as "01", a new registration: refused.
TEST(BancoBrasilSICOOB, AStopProtestIsRefusedNotSentAsARegistration)
{
    for (TZUZuLayoutRemessa layout : {c240}) {
        SCOPED_TRACE(int(layout));
        BBSicoob x;
        x.boleto.LayoutRemessa = layout;
        TZUZuTitulo* t = x.titulo(QStringLiteral("17"), QStringLiteral("123"), Money::parse("150"), D(2026, 12, 30));
        // Only the occurrence type differs from an ordinary title, so the refusal can be laid to
        // the instruction and not to the title's data.
        t->OcorrenciaOriginal.Tipo = toRemessaSustarProtesto;
        EsperaRecusaSemCodigo(x, t, layout == c240 ? 240 : 400);
    }
}
