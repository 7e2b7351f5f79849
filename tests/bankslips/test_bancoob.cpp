// SICOOB (Bancoob): the 3-1-9-7 check digit, printed fields, bar code and digitable
// line; the CNAB 240 remittance (P, Q, R, S) and the CNAB 400 one read back field by
// field from the bank's record tables; the wallet refusals; both return readers.
#include <gtest/gtest.h>

#include "CamposRegistro.h"
#include "CodigoBarrasTeste.h"
#include "LeituraTeste.h"

using namespace layoutteste;

namespace bancoobteste {

// The fixture the tests start from: a component set to SICOOB whose payee has agency 1-9, code 12,
// account 12345-6 and modality 01. The values are shorter than their fields on purpose, so zero
// filling shows in the results, as in agency "1" read back as "0001" or "00001". Changing a value
// here changes the literals expected throughout the file.
struct Bancoob : Componente {
    Bancoob() : Componente(cobBancoob)
    {
        // The payee is set before a test adds titles. Whatever is not set here, such as the CNPJ,
        // comes from the base component, and the return tests count on that CNPJ being
        // 11222333000181.
        TZUZuCedente* c = cedente();
        c->setAgencia(QStringLiteral("1"));
        c->AgenciaDigito = QStringLiteral("9");
        c->CodigoCedente = QStringLiteral("12");
        c->setConta(QStringLiteral("12345"));
        c->ContaDigito = QStringLiteral("6");
        c->Modalidade = QStringLiteral("01");
    }
    TZUZuBanco* banco() { return boleto.Banco(); }
};

// The check digit worked out apart: weights 3, 1, 9, 7 from the left over agency (4),
// payee code (10) and nosso número (7); 11 minus the remainder, 0 for the remainders 0 and 1.
QString DigitoBancoob(const QString& agencia, const QString& codigo, const QString& nosso)
{
    // The weights go by position, so the three parts must have their exact widths, 4 + 10 + 7 = 21
    // digits. rightJustified does not cut a longer value; it would shift the digits that follow
    // onto other weights.
    const QString s = agencia.rightJustified(4, QLatin1Char('0')) + codigo.rightJustified(10, QLatin1Char('0'))
                      + nosso.rightJustified(7, QLatin1Char('0'));
    // For agency 1, code 12 and nosso número 23 the digits that count are 1 x 7, 1 x 3, 2 x 1, 2 x
    // 7 and 3 x 3. The sum is 35, the remainder by 11 is 2 and the digit is 9.
    static const int pesos[] = {3, 1, 9, 7};
    int soma = 0;
    for (int i = 0; i < int(s.size()); ++i)
        soma += s[i].digitValue() * pesos[i % 4];
    // Remainders 0 and 1 would give 11 and 10, which do not fit in one character, so both become
    // 0.
    const int r = soma % 11;
    return QString::number(r <= 1 ? 0 : 11 - r);
}

// Entries are name, first position counted from 1, and width. Each one starts where the one before
// it ends, as "nosso" at 38 with width 10 leads to "parcela" at 48, so changing a width means
// moving all that follow. The tests look fields up by these names.
const TabelaCampos SegmentoPBancoob = {{"banco", 1, 3},
                                       {"lote", 4, 4},
                                       {"tipo", 8, 1},
                                       {"seq", 9, 5},
                                       {"segmento", 14, 1},
                                       {"b1", 15, 1},
                                       {"movimento", 16, 2},
                                       {"z1", 18, 1},
                                       {"agencia", 19, 4},
                                       {"dvAgencia", 23, 1},
                                       {"conta", 24, 12},
                                       {"dvConta", 36, 1},
                                       {"b2", 37, 1},
                                       {"nosso", 38, 10},
                                       {"parcela", 48, 2},
                                       {"modalidade", 50, 2},
                                       {"tipoFormulario", 52, 1},
                                       {"b3", 53, 5},
                                       {"carteira", 58, 1},
                                       {"cadastramento", 59, 1},
                                       {"b4", 60, 1},
                                       {"emissao", 61, 1},
                                       {"distribuicao", 62, 1},
                                       {"documento", 63, 15},
                                       {"vencimento", 78, 8},
                                       {"valor", 86, 15},
                                       {"agCobradora", 101, 5},
                                       {"b5", 106, 1},
                                       {"especie", 107, 2},
                                       {"aceite", 109, 1},
                                       {"emissaoData", 110, 8},
                                       {"codJuros", 118, 1},
                                       {"dataJuros", 119, 8},
                                       {"juros", 127, 15},
                                       {"codDesconto", 142, 1},
                                       {"dataDesconto", 143, 8},
                                       {"desconto", 151, 15},
                                       {"iof", 166, 15},
                                       {"abatimento", 181, 15},
                                       {"seuNumero", 196, 25},
                                       {"codProtesto", 221, 1},
                                       {"diasProtesto", 222, 2},
                                       {"codBaixa", 224, 1},
                                       {"b6", 225, 3},
                                       {"moeda", 228, 2},
                                       {"contrato", 230, 10},
                                       {"b7", 240, 1}};

// The payer's and the guarantor's documents both take one type digit and 15 places, so a CPF or a
// CNPJ arrives with zeros on its left.
const TabelaCampos SegmentoQBancoob = {{"banco", 1, 3},
                                       {"lote", 4, 4},
                                       {"tipo", 8, 1},
                                       {"seq", 9, 5},
                                       {"segmento", 14, 1},
                                       {"b1", 15, 1},
                                       {"movimento", 16, 2},
                                       {"tipoSacado", 18, 1},
                                       {"cnpjSacado", 19, 15},
                                       {"nome", 34, 40},
                                       {"endereco", 74, 40},
                                       {"bairro", 114, 15},
                                       {"cep", 129, 8},
                                       {"cidade", 137, 15},
                                       {"uf", 152, 2},
                                       {"tipoAvalista", 154, 1},
                                       {"cnpjAvalista", 155, 15},
                                       {"avalista", 170, 30},
                                       {"b2", 200, 10},
                                       {"z1", 210, 3},
                                       {"b3", 213, 28}};

// The two messages here have 40 places apiece and are filled separately, unlike those of segment
// S, where the text runs on from one part to the next.
const TabelaCampos SegmentoRBancoob = {
    {"banco", 1, 3},          {"lote", 4, 4},         {"tipo", 8, 1},          {"seq", 9, 5},
    {"segmento", 14, 1},      {"b1", 15, 1},          {"movimento", 16, 2},    {"codDesconto2", 18, 1},
    {"dataDesconto2", 19, 8}, {"desconto2", 27, 15},  {"codDesconto3", 42, 1}, {"dataDesconto3", 43, 8},
    {"desconto3", 51, 15},    {"codMulta", 66, 1},    {"dataMulta", 67, 8},    {"multa", 75, 15},
    {"b2", 90, 10},           {"mensagem1", 100, 40}, {"mensagem2", 140, 40},  {"b3", 180, 20},
    {"z1", 200, 8},           {"z2", 208, 3},         {"z3", 211, 5},          {"b4", 216, 1},
    {"z4", 217, 12},          {"b5", 229, 2},         {"z5", 231, 1},          {"b6", 232, 9}};

// The five parts are adjacent, from position 19 to 218, and make one block of 200 characters. A
// test may therefore read them part by part or as a single piece.
const TabelaCampos SegmentoSBancoob = {
    {"banco", 1, 3},    {"lote", 4, 4},       {"tipo", 8, 1},           {"seq", 9, 5},      {"segmento", 14, 1},
    {"b1", 15, 1},      {"movimento", 16, 2}, {"tipoImpressao", 18, 1}, {"parte1", 19, 40}, {"parte2", 59, 40},
    {"parte3", 99, 40}, {"parte4", 139, 40},  {"parte5", 179, 40},      {"b2", 219, 22}};

// The CNAB 400 detail has its own widths for values that the 240 segments also carry: the nosso
// número takes 12 places instead of 10, dates six digits instead of eight, and the title's value
// 13 places instead of 15.
const TabelaCampos Detalhe400Bancoob = {{"tipo", 1, 1},
                                        {"tipoCedente", 2, 2},
                                        {"cnpjCedente", 4, 14},
                                        {"agencia", 18, 4},
                                        {"dvAgencia", 22, 1},
                                        {"conta", 23, 8},
                                        {"dvConta", 31, 1},
                                        {"convenio", 32, 6},
                                        {"seuNumero", 38, 25},
                                        {"nosso", 63, 12},
                                        {"parcela", 75, 2},
                                        {"grupoValor", 77, 2},
                                        {"b1", 79, 7},
                                        {"z1", 86, 16},
                                        {"b2", 102, 4},
                                        {"emissao", 106, 1},
                                        {"modalidade", 107, 2},
                                        {"ocorrencia", 109, 2},
                                        {"documento", 111, 10},
                                        {"vencimento", 121, 6},
                                        {"valor", 127, 13},
                                        {"banco", 140, 3},
                                        {"agCobradora", 143, 4},
                                        {"dvCobradora", 147, 1},
                                        {"especie", 148, 2},
                                        {"aceite", 150, 1},
                                        {"emissaoData", 151, 6},
                                        {"instrucao1", 157, 2},
                                        {"instrucao2", 159, 2},
                                        {"juros", 161, 6},
                                        {"multa", 167, 6},
                                        {"distribuicao", 173, 1},
                                        {"dataDesconto", 174, 6},
                                        {"desconto", 180, 13},
                                        {"moeda", 193, 1},
                                        {"z2", 194, 25},
                                        {"tipoSacado", 219, 2},
                                        {"cnpjSacado", 221, 14},
                                        {"nome", 235, 40},
                                        {"endereco", 275, 37},
                                        {"bairro", 312, 15},
                                        {"cep", 327, 8},
                                        {"cidade", 335, 15},
                                        {"uf", 350, 2},
                                        {"mensagem", 352, 40},
                                        {"diasProtesto", 392, 2},
                                        {"b3", 394, 1},
                                        {"seq", 395, 6}};

// Thirty equal characters fill neither a 40-place message field nor a 40-place part evenly, so the
// result shows where one message line ends and the next one begins.
QString TrintaBancoob(char c)
{
    return QString(30, QLatin1Char(c));
}

}  // namespace bancoobteste

using namespace bancoobteste;

// The other tests trust these tables to find their fields. A gap or an overlap left by an edit
// would make them compare the wrong characters, so the tables are checked against the record
// lengths, 240 and 400.
TEST(Bancoob, TablesCoverTheirRecords)
{
    EXPECT_TRUE(CobreRegistro(SegmentoPBancoob, 240));
    EXPECT_TRUE(CobreRegistro(SegmentoQBancoob, 240));
    EXPECT_TRUE(CobreRegistro(SegmentoRBancoob, 240));
    EXPECT_TRUE(CobreRegistro(SegmentoSBancoob, 240));
    EXPECT_TRUE(CobreRegistro(Detalhe400Bancoob, 400));
}

// The check digit is held to a literal, to the separate calculation in DigitoBancoob and to the
// bank class, and then followed through the printed number, the bar code and the digitable line.
TEST(Bancoob, CheckDigitPrintedFieldsBarCodeAndDigitableLine)
{
    // An instalment of 0 and an empty modality stand for values the user left out. The digit in
    // "dv" is written by hand, so an error shared by DigitoBancoob and the bank class would still
    // show.
    struct Caso {
        const char* nosso;
        int parcela;
        const char* modalidade;
        const char* carteira;
        const char* dv;
    } casos[] = {
        {"1", 0, "01", "1", "7"},  // the bank's own example: sum 15, remainder 4
        {"7", 12, "", "3", "0"},   // remainder 1 gives 0; instalment 12, no modality
        {"23", 1, "05", "1", "9"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nosso);
        // A new component for each row keeps the titles and the modality of one case out of the
        // next.
        Bancoob b;
        b.cedente()->Modalidade = QLatin1String(k.modalidade);
        TZUZuTitulo* t =
            b.titulo(QLatin1String(k.carteira), QLatin1String(k.nosso), Money::parse("1234.56"), D(2026, 12, 30));
        t->setParcela(k.parcela);
        const QString nosso = QString(QLatin1String(k.nosso)).rightJustified(7, QLatin1Char('0'));
        // The helper is compared with the literal first. If this line fails together with the next
        // one, the expected digit is the likely culprit; if it holds, the difference lies in the
        // bank class.
        EXPECT_EQ(DigitoBancoob(QStringLiteral("0001"), QStringLiteral("12"), nosso), QLatin1String(k.dv));
        EXPECT_EQ(b.banco()->CalcularDigitoVerificador(t), QLatin1String(k.dv));
        EXPECT_EQ(b.banco()->MontarCampoNossoNumero(t), nosso + QLatin1Char('-') + QLatin1String(k.dv));
        // The free field has 25 digits: wallet 1, agency 4, modality 2, payee code 7, nosso número
        // 7, check digit 1 and instalment 3. The first row gives 1 0001 01 0000012 0000001 7 001.
        // The payee code takes seven places here but ten in the check digit, an empty modality
        // becomes "00", and an instalment below 1 is written as 001.
        const QString livre = QLatin1String(k.carteira) + QStringLiteral("0001")
                              + QString(QLatin1String(k.modalidade)).rightJustified(2, QLatin1Char('0'))
                              + QStringLiteral("0000012") + nosso + QLatin1String(k.dv)
                              + QString::number(k.parcela < 1 ? 1 : k.parcela).rightJustified(3, QLatin1Char('0'));
        const QString codigo = b.banco()->MontarCodigoBarras(t);
        EXPECT_EQ(codigo, CodigoBarrasEsperado(QStringLiteral("756"), D(2026, 12, 30), 123456, livre));
        // The 25 digits of the free field follow 19 others: bank 3, currency 1, general check
        // digit 1, due date factor 4 and value 10. A part of the wrong width would change this
        // total.
        EXPECT_EQ(codigo.size(), 44);
        // The digitable line is built from the code the bank has just returned, so an error in the
        // bar code shows in the comparison above and does not have to be worked out again here.
        EXPECT_EQ(b.banco()->MontarLinhaDigitavel(codigo, t), LinhaDigitavelEsperada(codigo));
    }
    Bancoob b;
    TZUZuTitulo* t = b.titulo(QStringLiteral("1"), QStringLiteral("1"), Money(10), D(2026, 12, 30));
    // Position 34 is where the nosso número starts: 19 digits come before the free field, then
    // wallet, agency, modality and payee code take 14 more. The eight digits are 0000001 and its
    // check digit 7.
    EXPECT_EQ(F(b.banco()->MontarCodigoBarras(t), 34, 8), QStringLiteral("00000017"));
    b.cedente()->setAgencia(QStringLiteral("3069"));
    b.cedente()->CodigoCedente = QStringLiteral("123456");
    // The agency is printed without its own check digit, the 9 that the component still holds.
    EXPECT_EQ(b.banco()->MontarCampoCodigoCedente(t), QStringLiteral("3069/12345-6"));
    // A payee code with a letter cannot be weighed.
    b.cedente()->CodigoCedente = QStringLiteral("12A");
    EXPECT_ANY_THROW(b.banco()->CalcularDigitoVerificador(t));
}

// The wallet is refused on both ways out, the bar code and the remittance, with the same text. A
// refused remittance must leave no file behind, not even a partial one.
TEST(Bancoob, WalletOtherThanOneOrThreeIsRefusedAndNoFileIsWritten)
{
    // No layout is chosen, so the remittance runs with the one the component starts with, which is
    // also what Cnab400ReadsEveryTitleBack relies on.
    Bancoob b;
    TZUZuTitulo* t = b.titulo(QStringLiteral("2"), QStringLiteral("1"), Money(10), D(2026, 12, 30));
    const QString esperado = QStringLiteral("Carteira Inválida.\r\nUtilize \"1\" ou \"3\".");
    EXPECT_EQ(Msg([&] { b.banco()->MontarCodigoBarras(t); }), esperado);
    EXPECT_EQ(Msg([&] { b.remessa(); }), esperado);
    EXPECT_FALSE(b.arquivoGravado());

    // A second component is needed because the first still holds the title of wallet 2. An empty
    // wallet gets the message without the hint about "1" and "3", but with its line break.
    Bancoob vazia;
    vazia.titulo(QString(), QStringLiteral("1"), Money(10), D(2026, 12, 30));
    EXPECT_EQ(Msg([&] { vazia.remessa(); }), QStringLiteral("Carteira Inválida.\r\n"));
    EXPECT_FALSE(vazia.arquivoGravado());
}

// Two titles of opposite kinds share one file: the first fills interest, fine, message and
// guarantor, the second leaves most of them out or gives zeros. Records are then read back by
// index: 0 and 1 are headers, 2 to 5 the first title, 6 to 9 the second, 10 and 11 trailers.
TEST(Bancoob, Cnab240ReadsEveryTitleBack)
{
    Bancoob b;
    b.boleto.LayoutRemessa = c240;
    TZUZuTitulo* a = b.titulo(QStringLiteral("1"), QStringLiteral("1"), Money::parse("1234.56"), D(2026, 12, 30));
    a->ValorMoraJuros = Money::parse("0.50");
    a->CodigoMoraJuros = cjValorDia;
    a->DataMoraJuros = D(2026, 12, 31);
    a->PercentualMulta = 2;
    // The fine starts on another day than the interest, 5 January against 31 December, so a
    // segment that mixed up the two dates would be caught.
    a->DataMulta = D(2027, 1, 5);
    // Ninety characters in three lines: segment R has room for the first two only, while segment S
    // must carry all three.
    a->Mensagem = QStringList{TrintaBancoob('A'), TrintaBancoob('B'), TrintaBancoob('C')};
    a->Sacado.Complemento = QStringLiteral("Casa 2");
    // The guarantor has a name and no document. The name must still reach segment Q, with the
    // document type at 0.
    a->Sacado.SacadoAvalista.NomeAvalista = QStringLiteral("Sem Documento");
    TZUZuTitulo* z = b.titulo(QStringLiteral("3"), QStringLiteral("0"), Money(10), D(2027, 1, 15));
    z->ValorMoraJuros = Money::parse("0.50");
    // The amount of 0.50 stays on the title although it is exempt, so the test shows that the kind
    // of interest decides and not the amount.
    z->CodigoMoraJuros = cjIsento;
    z->EspecieDoc = QStringLiteral("Outros");
    z->setParcela(12);
    z->Sacado.Pessoa = pJuridica;
    // The payer's CNPJ has punctuation and the guarantor's has none. Both must come out as the
    // same 15 digits.
    z->Sacado.CNPJCPF = QStringLiteral("11.222.333/0001-81");
    z->Sacado.SacadoAvalista.Pessoa = pJuridica;
    z->Sacado.SacadoAvalista.CNPJCPF = QStringLiteral("11222333000181");

    const QStringList l = b.remessa(42);
    // Two headers, four segments for each of the two titles, and two trailers: 12 records. The
    // indexes used below depend on this count, hence the ASSERT.
    ASSERT_EQ(l.size(), 2 + 2 * 4 + 2);
    for (const QString& linha : l)
        EXPECT_EQ(linha.size(), 240);
    EXPECT_EQ(F(l[0], 1, 18), QStringLiteral("75600000         2"));
    EXPECT_EQ(F(l[0], 19, 14), QStringLiteral("11222333000181"));
    // Agency 00001, its digit 9, account 000000012345 and its digit 6. The header gives the agency
    // five places, while the table of segment P reads four.
    EXPECT_EQ(F(l[0], 53, 19), QStringLiteral("0000190000000123456"));
    EXPECT_EQ(F(l[0], 103, 30).trimmed(), QStringLiteral("SICOOB"));
    // A 1 for remittance, then the date 16122026 and the time 102030. These are fixed values, so
    // the result must not depend on the day the test is run.
    EXPECT_EQ(F(l[0], 143, 15), QStringLiteral("116122026102030"));
    // The first six digits are the number passed to remessa, 42. The return file built further
    // down carries its number at the same position, 158.
    EXPECT_EQ(F(l[0], 158, 14), QStringLiteral("00004208100000"));
    EXPECT_EQ(F(l[1], 1, 18), QStringLiteral("75600011R01  040 2"));
    // The batch header repeats the file number, here in eight digits, followed by the date.
    EXPECT_EQ(F(l[1], 184, 16), QStringLiteral("0000004216122026"));

    // The sequence runs on through the batch and does not restart with the second title, so its P
    // segment is number 5. The letters repeat in the order P, Q, R, S, and (i - 2) % 4 picks the
    // one due, since record 2 is the first segment.
    std::vector<int> seqs;
    for (int i = 2; i < 10; ++i) {
        seqs.push_back(F(l[i], 9, 5).toInt());
        EXPECT_EQ(F(l[i], 14, 1), QString(QLatin1Char("PQRS"[(i - 2) % 4])));
    }
    EXPECT_EQ(seqs, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8}));

    auto p = LerCampos(l[2], SegmentoPBancoob);
    EXPECT_EQ(p["movimento"], QStringLiteral("01"));
    EXPECT_EQ(p["agencia"] + p["dvAgencia"] + p["conta"] + p["dvConta"], QStringLiteral("000190000000123456"));
    // Nosso número 0000001 and its check digit 7, filled on the left to ten places.
    EXPECT_EQ(p["nosso"], QStringLiteral("0000000017"));
    EXPECT_EQ(p["parcela"], QStringLiteral("01"));
    EXPECT_EQ(p["modalidade"], QStringLiteral("01"));
    EXPECT_EQ(p["carteira"], QStringLiteral("1"));
    EXPECT_EQ(p["emissao"] + p["distribuicao"], QStringLiteral("22"));
    EXPECT_EQ(p["documento"].trimmed(), QStringLiteral("DOC-1"));
    EXPECT_EQ(D8(l[2], 78), D(2026, 12, 30));
    EXPECT_EQ(V(l[2], 86, 15), Money::parse("1234.56"));
    EXPECT_EQ(p["especie"], QStringLiteral("02"));
    EXPECT_EQ(p["codJuros"], QStringLiteral("1"));
    // Asked after the file has been written, the title gives the same interest code that segment P
    // holds.
    EXPECT_EQ(a->CodigoMora(), QStringLiteral("1"));
    EXPECT_EQ(D8(l[2], 119), D(2026, 12, 31));
    // Amounts are in cents without a separator, so 0.50 is written as 50 in 15 places.
    EXPECT_EQ(p["juros"], QStringLiteral("000000000000050"));
    EXPECT_EQ(p["codProtesto"] + p["diasProtesto"], QStringLiteral("300"));
    EXPECT_EQ(p["moeda"] + p["contrato"], QStringLiteral("090000000000"));
    EXPECT_EQ(p["seuNumero"].trimmed(), QStringLiteral("SEU1"));

    auto q = LerCampos(l[3], SegmentoQBancoob);
    // Type 1 is a person. The 11 digits of the CPF get four zeros in front to fill the 15 places.
    EXPECT_EQ(q["tipoSacado"] + q["cnpjSacado"], QStringLiteral("1000011144477735"));
    // The complement is added to the street and number with a space between them, because the
    // segment has no field of its own for it.
    EXPECT_EQ(q["endereco"].trimmed(), QStringLiteral("Rua das Flores 100 Casa 2"));
    EXPECT_EQ(q["cep"], QStringLiteral("29010120"));
    EXPECT_EQ(q["tipoAvalista"], QStringLiteral("0"));  // a guarantor without CNPJ/CPF
    EXPECT_EQ(q["avalista"].trimmed(), QStringLiteral("Sem Documento"));

    auto r = LerCampos(l[4], SegmentoRBancoob);
    EXPECT_EQ(r["codMulta"], QStringLiteral("2"));
    EXPECT_EQ(D8(l[4], 67), D(2027, 1, 5));  // the fine's own date, not the interest's
    // The fine is a percentage with two decimals, so 2 % becomes 200. The CNAB 400 record writes
    // the same rate with four.
    EXPECT_EQ(r["multa"], QStringLiteral("000000000000200"));
    EXPECT_EQ(r["mensagem1"], TrintaBancoob('A') + QString(10, QLatin1Char(' ')));
    EXPECT_EQ(r["mensagem2"], TrintaBancoob('B') + QString(10, QLatin1Char(' ')));

    auto s = LerCampos(l[5], SegmentoSBancoob);
    EXPECT_EQ(s["tipoImpressao"], QStringLiteral("3"));
    // The 40-place parts cut through the message lines: 30 A and 10 B, then 20 B and 20 C, then
    // the last 10 C. No blank is put between one line and the next.
    EXPECT_EQ(s["parte1"], TrintaBancoob('A') + QString(10, QLatin1Char('B')));
    EXPECT_EQ(s["parte2"], QString(20, QLatin1Char('B')) + QString(20, QLatin1Char('C')));
    EXPECT_EQ(s["parte3"], QString(10, QLatin1Char('C')) + QString(30, QLatin1Char(' ')));
    EXPECT_EQ((s["parte4"] + s["parte5"]).trimmed(), QString());

    // A nosso número of zeros only goes without a check digit; an interest-free title
    // keeps code "0" and writes no interest.
    auto p2 = LerCampos(l[6], SegmentoPBancoob);
    EXPECT_EQ(p2["nosso"], QStringLiteral("0000000000"));
    EXPECT_EQ(p2["parcela"], QStringLiteral("12"));
    EXPECT_EQ(p2["carteira"], QStringLiteral("3"));
    EXPECT_EQ(p2["especie"], QStringLiteral("99"));
    // One digit of code and 15 of interest, all zeros, although the title holds 0.50.
    EXPECT_EQ(p2["codJuros"] + p2["juros"], QStringLiteral("0000000000000000"));
    auto q2 = LerCampos(l[7], SegmentoQBancoob);
    EXPECT_EQ(q2["tipoSacado"] + q2["cnpjSacado"], QStringLiteral("2011222333000181"));
    EXPECT_EQ(q2["tipoAvalista"] + q2["cnpjAvalista"], QStringLiteral("2011222333000181"));
    auto r2 = LerCampos(l[8], SegmentoRBancoob);
    // With no fine on the title, its code, date and amount, 1 + 8 + 15 places, are all zeros and
    // not blanks.
    EXPECT_EQ(r2["codMulta"] + r2["dataMulta"] + r2["multa"], QString(24, QLatin1Char('0')));

    // Trailers: records of the batch (header, eight segments, trailer) and of the file.
    EXPECT_EQ(F(l[10], 1, 8), QStringLiteral("75600015"));
    // Ten records in the batch, its own header and trailer included, and two titles.
    EXPECT_EQ(F(l[10], 18, 12), QStringLiteral("000010000002"));
    EXPECT_EQ(F(l[11], 1, 8), QStringLiteral("75699999"));
    // One batch and 12 records in the whole file, counting both file records.
    EXPECT_EQ(F(l[11], 18, 12), QStringLiteral("000001000012"));

    // The next remittance of the same layout starts counting again.
    b.boleto.NomeArqRemessa = QStringLiteral("segunda.txt");
    // The same component and the same titles are sent again under another file name. A counter
    // kept from the first file would make the segments start at 9.
    const QStringList l2 = b.remessa(43);
    ASSERT_EQ(l2.size(), 12);
    EXPECT_EQ(F(l2[2], 9, 5), QStringLiteral("00001"));
    EXPECT_EQ(F(l2[9], 9, 5), QStringLiteral("00008"));
}

// The payee is a person here and the texts are in mixed case, so the record shows the filling of
// the CPF and the change to capitals. The second title brings the discount, the instalment and the
// wallet that the first one lacks.
TEST(Bancoob, Cnab400ReadsEveryTitleBack)
{
    Bancoob b;
    TZUZuCedente* c = b.cedente();
    c->setTipoInscricao(pFisica);
    c->setCNPJCPF(QStringLiteral("12345678909"));
    c->Nome = QStringLiteral("Buffet Alegria");
    TZUZuTitulo* a = b.titulo(QStringLiteral("1"), QStringLiteral("1"), Money::parse("1234.56"), D(2026, 12, 30));
    a->ValorMoraJuros = Money::parse("0.10");
    a->PercentualMulta = 2;
    // The blanks around the first line and the length of the two together are deliberate: they
    // show the trimming, the joining and the cut at 40 characters.
    a->Mensagem = QStringList{QStringLiteral("  Nao receber apos  "), QStringLiteral("o vencimento e cobrar juros")};
    a->EspecieDoc = QStringLiteral("DM");
    a->Instrucao1 = QStringLiteral("1");
    TZUZuTitulo* z = b.titulo(QStringLiteral("3"), QStringLiteral("23"), Money(10), D(2027, 1, 15));
    z->EspecieDoc = QStringLiteral("FAT");
    z->setParcela(12);
    z->DataDesconto = D(2027, 1, 10);
    z->ValorDesconto = Money(1);

    const QStringList l = b.remessa(5);
    // A header, one detail for each title and a trailer. A title takes a single record in this
    // layout, so l[1] and l[2] are the two titles.
    ASSERT_EQ(l.size(), 4);
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400);
        // The record number counts from 1 and includes the header, so the first title is record 2.
        EXPECT_EQ(F(l[i], 395, 6).toInt(), i + 1);
    }
    EXPECT_EQ(F(l[0], 1, 19), QStringLiteral("01REMESSA01COBRANCA"));
    // Agency 0001 and its digit 9, followed by the payee code 12 filled with zeros to the left.
    EXPECT_EQ(F(l[0], 27, 14), QStringLiteral("00019000000012"));
    // The name is put in capitals and set against the right edge of its 30 places: 16 blanks and
    // then 14 letters.
    EXPECT_EQ(F(l[0], 47, 30), QStringLiteral("                BUFFET ALEGRIA"));
    EXPECT_EQ(F(l[0], 77, 18).trimmed(), QStringLiteral("756BANCOOBCED"));
    // The date in six digits, 161226, then the number passed to remessa in seven.
    EXPECT_EQ(F(l[0], 95, 13), QStringLiteral("1612260000005"));

    auto d = LerCampos(l[1], Detalhe400Bancoob);
    EXPECT_EQ(d["tipoCedente"] + d["cnpjCedente"], QStringLiteral("0100012345678909"));
    EXPECT_EQ(d["agencia"] + d["dvAgencia"] + d["conta"] + d["dvConta"], QStringLiteral("00019000123456"));
    EXPECT_EQ(d["nosso"], QStringLiteral("000000000017"));
    EXPECT_EQ(d["parcela"], QStringLiteral("01"));
    EXPECT_EQ(d["emissao"] + d["modalidade"] + d["ocorrencia"], QStringLiteral("20101"));
    EXPECT_EQ(d["documento"].trimmed(), QStringLiteral("DOC-1"));
    EXPECT_EQ(D6(l[1], 121), D(2026, 12, 30));
    EXPECT_EQ(V(l[1], 127, 13), Money::parse("1234.56"));
    // The payee's own agency and digit, 0001 and 9, are also what goes into the collecting agency
    // fields.
    EXPECT_EQ(d["banco"] + d["agCobradora"] + d["dvCobradora"], QStringLiteral("75600019"));
    EXPECT_EQ(d["especie"] + d["aceite"], QStringLiteral("010"));
    // Instruction "1" is filled to two digits, and the one not given is written as 00.
    EXPECT_EQ(d["instrucao1"] + d["instrucao2"], QStringLiteral("0100"));
    // R$ 0,10 a day is R$ 3,00 a month on 1.234,56: 0,2430 % a month, four decimals.
    EXPECT_EQ(d["juros"], QStringLiteral("002430"));
    // The fine is a rate with four decimals here, so 2 % is 020000 in six places.
    EXPECT_EQ(d["multa"], QStringLiteral("020000"));
    EXPECT_EQ(d["dataDesconto"] + d["desconto"], QString(19, QLatin1Char('0')));
    EXPECT_EQ(d["tipoSacado"] + d["cnpjSacado"], QStringLiteral("0100011144477735"));
    EXPECT_EQ(d["nome"].trimmed(), QStringLiteral("MARIA DAS FESTAS"));
    EXPECT_EQ(d["endereco"].trimmed(), QStringLiteral("RUA DAS FLORES 100"));
    EXPECT_EQ(d["cep"], QStringLiteral("29010120"));
    // The trimmed first line has 16 characters and the second follows without a blank, which
    // leaves room for 24 of it. This layout cuts the message where the CNAB 240 one refuses it
    // when too long.
    EXPECT_EQ(d["mensagem"], QStringLiteral("NAO RECEBER APOSO VENCIMENTO E COBRAR JU"));

    auto e = LerCampos(l[2], Detalhe400Bancoob);
    // The number 23 and its check digit 9, in 12 places.
    EXPECT_EQ(e["nosso"], QStringLiteral("000000000239"));
    EXPECT_EQ(e["parcela"], QStringLiteral("12"));
    // "DM" became the code 01, but "FAT" goes out as its first two letters.
    EXPECT_EQ(e["especie"], QStringLiteral("FA"));
    EXPECT_EQ(D6(l[2], 174), D(2027, 1, 10));
    EXPECT_EQ(e["desconto"], QStringLiteral("0000000000100"));
    EXPECT_EQ(e["mensagem"].trimmed(), QString());
    EXPECT_EQ(F(l[3], 1, 1), QStringLiteral("9"));
    // Between the record type and the record number the trailer is blank.
    EXPECT_EQ(F(l[3], 2, 393).trimmed(), QString());
}

namespace bancoobteste {

// Builds a CNAB 240 return by hand: both headers, a U with no T before it, a settled title in T
// and U, a refused one in T and W, and the file trailer. Linha gets the record length and pairs of
// position, counted from 1, and text. The payee matches the one of the Bancoob fixture, so a test
// makes the file foreign by changing the component.
QStringList Retorno240Bancoob(const QString& cnpjLote = QStringLiteral("011222333000181"))
{
    const QString h = Linha(240, {{1, QStringLiteral("75600000")},
                                  {18, QStringLiteral("2")},
                                  {19, QStringLiteral("11222333000181")},
                                  {53, QStringLiteral("00001")},
                                  {58, QStringLiteral("9")},
                                  {59, QStringLiteral("000000012345")},
                                  {71, QStringLiteral("6")},
                                  {73, QStringLiteral("BUFFET DO ARQUIVO")},
                                  {143, QStringLiteral("215122026")},
                                  {158, QStringLiteral("000042")}});
    const QString lote = Linha(240, {{1, QStringLiteral("75600011")},
                                     {18, QStringLiteral("2")},
                                     {19, cnpjLote},
                                     {200, QStringLiteral("16122026")}});
    // This U belongs to no title. Its 999.99 appears nowhere else in the file, so it would stand
    // out if the reader put it on a title.
    const QString uAntes = Linha(
        240, {{1, QStringLiteral("75600013")}, {14, QStringLiteral("U")}, {78, QStringLiteral("000000000099999")}});
    // T identifies the title and U brings its amounts, so the two must stay together in this
    // order. The ten digits at 214 are reasons in pairs: 01, 04 and then zeros, which must not be
    // taken for reasons.
    const QString t1 = Linha(240, {{1, QStringLiteral("75600013")},
                                   {9, QStringLiteral("00001")},
                                   {14, QStringLiteral("T")},
                                   {16, QStringLiteral("06")},
                                   {40, QStringLiteral("0000001")},
                                   {58, QStringLiteral("1")},
                                   {59, QStringLiteral("DOC-1          ")},
                                   {74, QStringLiteral("30122026")},
                                   {82, QStringLiteral("000000000123456")},
                                   {106, QStringLiteral("SEU1")},
                                   {199, QStringLiteral("000000000000250")},
                                   {214, QStringLiteral("0104000000")}});
    // Each amount differs from the others, so two fields read in each other's place are noticed.
    // They also agree among themselves: 1234.56 plus 1.50 of interest is 1236.06, and less the
    // 2.50 charge that gives 1233.56.
    const QString u1 = Linha(240, {{1, QStringLiteral("75600013")},
                                   {14, QStringLiteral("U")},
                                   {18, QStringLiteral("000000000000150")},
                                   {33, QStringLiteral("000000000000200")},
                                   {48, QStringLiteral("000000000000300")},
                                   {63, QStringLiteral("000000000000010")},
                                   {78, QStringLiteral("000000000123606")},
                                   {93, QStringLiteral("000000000123356")},
                                   {108, QStringLiteral("000000000000020")},
                                   {123, QStringLiteral("000000000000030")},
                                   {138, QStringLiteral("16122026")},
                                   {146, QStringLiteral("17122026")}});
    // This T has no reasons of its own at 214. For the refused title they come from the W that
    // follows.
    const QString t2 = Linha(240, {{1, QStringLiteral("75600013")},
                                   {14, QStringLiteral("T")},
                                   {16, QStringLiteral("03")},
                                   {40, QStringLiteral("0000023")},
                                   {58, QStringLiteral("3")},
                                   {74, QStringLiteral("15012027")},
                                   {82, QStringLiteral("000000000001000")}});
    const QString w2 = Linha(240, {{1, QStringLiteral("75600013")},
                                   {14, QStringLiteral("W")},
                                   {16, QStringLiteral("03")},
                                   {29, QStringLiteral("48")}});
    const QString fim = Linha(240, {{1, QStringLiteral("75699999")}});
    return {h, lote, uAntes, t1, u1, t2, w2, fim};
}

}  // namespace bancoobteste

// Reads the file with the payee it was made for and checks each kind of record: the headers, the
// title put together from T and U, and the refusal whose reason comes in W.
TEST(Bancoob, ReadsCnab240ReturnOfItsOwnPayee)
{
    Bancoob b;
    b.retorno(Retorno240Bancoob());
    EXPECT_EQ(b.boleto.NumeroArquivo, 42);
    EXPECT_EQ(b.boleto.DataArquivo, D(2026, 12, 15));
    // This date comes from the batch header, position 200, while the date of the file, a day
    // earlier, comes from the file header.
    EXPECT_EQ(b.boleto.DataCreditoLanc, D(2026, 12, 16));
    ASSERT_EQ(b.boleto.ListadeBoletos().Count(), 2);  // the U before any T is skipped

    TZUZuTitulo* t = b.boleto.ListadeBoletos()[0];
    EXPECT_EQ(t->OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(t->NossoNumero(), QStringLiteral("0000001"));
    EXPECT_EQ(t->Carteira(), QStringLiteral("1"));
    EXPECT_EQ(t->SeuNumero, QStringLiteral("SEU1"));
    // The document number keeps the blanks that fill its 15 places, unlike SeuNumero above, so
    // comparing it with a stored number calls for trimming first.
    EXPECT_EQ(t->NumeroDocumento, QStringLiteral("DOC-1          "));
    EXPECT_EQ(t->Vencimento(), D(2026, 12, 30));
    EXPECT_EQ(t->ValorDocumento, Money::parse("1234.56"));
    EXPECT_EQ(t->ValorDespesaCobranca, Money::parse("2.50"));
    // The settlement code is the first of the reason pairs, and that pair also stays in the list
    // of reasons.
    EXPECT_EQ(t->CodigoLiquidacao, QStringLiteral("01"));
    EXPECT_EQ(t->MotivoRejeicaoComando, (QStringList{QStringLiteral("01"), QStringLiteral("04")}));
    EXPECT_EQ(t->DescricaoMotivoRejeicaoComando,
              (QStringList{QStringLiteral("Por Saldo"), QStringLiteral("Compensação Eletrônica")}));
    EXPECT_EQ(t->ValorMoraJuros, Money::parse("1.50"));
    EXPECT_EQ(t->ValorDesconto, Money(2));
    EXPECT_EQ(t->ValorAbatimento, Money(3));
    EXPECT_EQ(t->ValorIOF, Money::parse("0.10"));
    EXPECT_EQ(t->ValorPago, Money::parse("1236.06"));
    EXPECT_EQ(t->ValorRecebido, Money::parse("1233.56"));
    EXPECT_EQ(t->ValorOutrasDespesas, Money::parse("0.20"));
    EXPECT_EQ(t->ValorOutrosCreditos, Money::parse("0.30"));
    EXPECT_EQ(t->DataOcorrencia, D(2026, 12, 16));
    EXPECT_EQ(t->DataCredito, D(2026, 12, 17));

    TZUZuTitulo* r = b.boleto.ListadeBoletos()[1];
    EXPECT_EQ(r->OcorrenciaOriginal.Tipo, toRetornoRegistroRecusado);
    // The only "48" of the file is at position 29 of the W record, so this shows that W is applied
    // to the title opened by the T before it.
    EXPECT_EQ(r->MotivoRejeicaoComando, QStringList{QStringLiteral("48")});
    EXPECT_EQ(r->DescricaoMotivoRejeicaoComando, QStringList{QStringLiteral("CEP Inválido")});
    EXPECT_EQ(b.banco()->TipoOcorrenciaToDescricao(t->OcorrenciaOriginal.Tipo), QStringLiteral("06-LIQUIDAÇÃO NORMAL"));
}

// The file stays the same and the component's payee changes, one item at a time. The message must
// then name the item that differs, and no title may remain in the list.
TEST(Bancoob, Cnab240ReturnOfAnotherPayeeOrBankIsRefused)
{
    // "muda" changes the component before reading. The texts in "erro" are compared whole, so the
    // zero filling of the numbers in them counts too.
    struct Caso {
        const char* nome;
        std::function<void(Bancoob&)> muda;
        const char* erro;
    } casos[] = {
        {"cnpj", [](Bancoob& b) { b.cedente()->setCNPJCPF(QStringLiteral("11444777000161")); },
         "CNPJ\\CPF do arquivo inválido"},
        {"agencia", [](Bancoob& b) { b.cedente()->setAgencia(QStringLiteral("2")); },
         "Agencia do arquivo 00001 inválida, config 0002"},
        {"conta", [](Bancoob& b) { b.cedente()->ContaDigito = QStringLiteral("7"); },
         "Conta do arquivo 000000012345 inválida, config 0000000123457"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        Bancoob b;
        k.muda(b);
        EXPECT_EQ(Msg([&] { b.retorno(Retorno240Bancoob()); }), QString::fromUtf8(k.erro));
        // The check comes before any title is kept, so a refused file leaves the list empty and
        // not half filled.
        EXPECT_EQ(b.boleto.ListadeBoletos().Count(), 0);
    }
    // A file of headers and trailer only is still checked against the payee, and has no titles.
    {
        const QStringList completo = Retorno240Bancoob();
        // Only the file header and the batch header are kept. This shows that the payee check does
        // not wait for a title to appear.
        const QStringList curto{completo.first(), completo[1]};
        Bancoob b;
        b.retorno(curto);
        EXPECT_EQ(b.boleto.NumeroArquivo, 42);
        EXPECT_EQ(b.boleto.ListadeBoletos().Count(), 0);
        Bancoob outra;
        outra.cedente()->setCNPJCPF(QStringLiteral("11444777000161"));
        EXPECT_EQ(Msg([&] { outra.retorno(curto); }), QStringLiteral("CNPJ\\CPF do arquivo inválido"));
    }
    // Reading the payee from the file takes it whatever the component held.
    Bancoob outro;
    outro.cedente()->setCNPJCPF(QStringLiteral("11444777000161"));
    // With this set, the file's payee replaces the component's instead of being compared with it,
    // so the different CNPJ no longer stops the reading.
    outro.boleto.LeCedenteRetorno = true;
    outro.retorno(Retorno240Bancoob());
    EXPECT_EQ(outro.cedente()->Nome, QStringLiteral("BUFFET DO ARQUIVO"));
    // Only the digits are compared, so the test holds whether the component keeps the CNPJ with or
    // without punctuation.
    EXPECT_EQ(ZUZu::OnlyNumber(outro.cedente()->CNPJCPF()), QStringLiteral("11222333000181"));
    // The code taken from the file is the account with its digit joined on: 000000012345 and 6.
    EXPECT_EQ(outro.cedente()->CodigoCedente, QStringLiteral("0000000123456"));
    EXPECT_EQ(outro.boleto.ListadeBoletos().Count(), 2);
}

// One detail with distinct amounts and dates covers the field positions. The same file with
// another agency, or with a wider wallet, then covers the payee check and the wallet.
TEST(Bancoob, ReadsCnab400Return)
{
    // The agency is a parameter because it is what the payee check is tried with; it stands in the
    // detail record and not in the header.
    auto arquivo = [](const QString& agencia) {
        const QString h = Linha(400, {{1, QStringLiteral("02RETORNO01COBRANCA")},
                                      {47, QStringLiteral("BUFFET DO ARQUIVO")},
                                      {77, QStringLiteral("756BANCOOBCED")},
                                      {95, QStringLiteral("1512260000042")}});
        // Some entries hold two adjacent fields: 109 is the occurrence 06 and its date, 176 the
        // credit date and the 2.50 charge in seven digits. Moving one of these positions moves
        // both fields.
        const QString d = Linha(400, {{1, QStringLiteral("102")},
                                      {4, QStringLiteral("11222333000181")},
                                      {18, agencia},
                                      {22, QStringLiteral("9")},
                                      {23, QStringLiteral("00012345")},
                                      {31, QStringLiteral("6")},
                                      {38, QStringLiteral("SEU1")},
                                      {63, QStringLiteral("000000000017")},
                                      {86, QStringLiteral("001")},
                                      {109, QStringLiteral("06161226")},
                                      {117, QStringLiteral("DOC-1")},
                                      {147, QStringLiteral("301226")},
                                      {153, QStringLiteral("0000000123456")},
                                      {176, QStringLiteral("1712260000250")},
                                      {189, QStringLiteral("0000000000020")},
                                      {215, QStringLiteral("0000000000010")},
                                      {228, QStringLiteral("0000000000300")},
                                      {241, QStringLiteral("0000000000200")},
                                      {254, QStringLiteral("0000000123356")},
                                      {267, QStringLiteral("0000000000150")},
                                      {280, QStringLiteral("0000000000030")},
                                      {395, QStringLiteral("000002")}});
        return QStringList{h, d, Linha(400, {{1, QStringLiteral("9")}, {395, QStringLiteral("000003")}})};
    };
    Bancoob b;
    b.retorno(arquivo(QStringLiteral("0001")));
    EXPECT_EQ(b.boleto.NumeroArquivo, 42);
    EXPECT_EQ(b.boleto.DataArquivo, D(2026, 12, 15));
    // The 16th is the date of the occurrence in the detail; the credit date on the same title is
    // the 17th.
    EXPECT_EQ(b.boleto.DataCreditoLanc, D(2026, 12, 16));
    ASSERT_EQ(b.boleto.ListadeBoletos().Count(), 1);
    TZUZuTitulo* t = b.boleto.ListadeBoletos()[0];
    EXPECT_EQ(t->OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    // The 12 places hold 17, the number and its check digit. The digit is dropped and the number
    // goes back to seven places.
    EXPECT_EQ(t->NossoNumero(), QStringLiteral("0000001"));
    // The file has "001", which is brought down to the single digit the model uses.
    EXPECT_EQ(t->Carteira(), QStringLiteral("1"));
    EXPECT_EQ(t->SeuNumero.trimmed(), QStringLiteral("SEU1"));
    EXPECT_EQ(t->NumeroDocumento.trimmed(), QStringLiteral("DOC-1"));
    EXPECT_EQ(t->DataOcorrencia, D(2026, 12, 16));
    EXPECT_EQ(t->Vencimento(), D(2026, 12, 30));
    EXPECT_EQ(t->DataCredito, D(2026, 12, 17));
    EXPECT_EQ(t->ValorDocumento, Money::parse("1234.56"));
    EXPECT_EQ(t->ValorDespesaCobranca, Money::parse("2.50"));
    EXPECT_EQ(t->ValorOutrasDespesas, Money::parse("0.20"));
    EXPECT_EQ(t->ValorIOF, Money::parse("0.10"));
    EXPECT_EQ(t->ValorAbatimento, Money(3));
    EXPECT_EQ(t->ValorDesconto, Money(2));
    EXPECT_EQ(t->ValorRecebido, Money::parse("1233.56"));
    EXPECT_EQ(t->ValorMoraJuros, Money::parse("1.50"));
    EXPECT_EQ(t->ValorOutrosCreditos, Money::parse("0.30"));
    EXPECT_TRUE(t->MotivoRejeicaoComando.isEmpty());

    // A file of another agency is refused unless the payee is read from it; the name
    // read then is the payee's name, not its code.
    Bancoob outra;
    // The wording is not fixed here, only that there is a message other than "<nada>".
    EXPECT_NE(Msg([&] { outra.retorno(arquivo(QStringLiteral("0002"))); }), QStringLiteral("<nada>"));
    EXPECT_EQ(outra.boleto.ListadeBoletos().Count(), 0);
    // The component that has just refused the file is used again. Its list was found empty above,
    // so the single title counted below can only come from this second reading.
    outra.boleto.LeCedenteRetorno = true;
    outra.retorno(arquivo(QStringLiteral("0002")));
    EXPECT_EQ(outra.cedente()->Nome, QStringLiteral("BUFFET DO ARQUIVO"));
    EXPECT_EQ(outra.cedente()->Agencia(), QStringLiteral("0002"));
    EXPECT_EQ(outra.boleto.ListadeBoletos().Count(), 1);

    // A wallet as the bank writes it, wider than the model's field: taken as the file says
    // it, and the reading goes on.
    QStringList largo = arquivo(QStringLiteral("0001"));
    // The index of replace counts from 0, so 85 is position 86 of the record, where the wallet
    // "001" stood.
    largo[1].replace(85, 3, QStringLiteral("012"));
    Bancoob carteira;
    carteira.retorno(largo);
    ASSERT_EQ(carteira.boleto.ListadeBoletos().Count(), 1);
    EXPECT_EQ(carteira.boleto.ListadeBoletos()[0]->Carteira(), QStringLiteral("012"));
}

// Samples of the code tables, with the edges of interest: a type without a description, a code
// without a type, and a reason number whose meaning depends on the occurrence it comes with.
TEST(Bancoob, OccurrenceAndReasonTables)
{
    Bancoob b;
    TZUZuBanco* k = b.banco();
    // A type the bank has no text for gives an empty string, not an error.
    EXPECT_EQ(k->TipoOcorrenciaToDescricao(toRetornoBaixaTransferenciaParaDesconto), QString());
    EXPECT_EQ(k->TipoOcorrenciaToDescricao(toRetornoRegistroConfirmado),
              QStringLiteral("02-CONFIRMAÇÃO ENTRADA TÍTULO"));
    // Two types lead to the same text under code 02, so a description cannot be turned back into a
    // single type.
    EXPECT_EQ(k->TipoOcorrenciaToDescricao(toRetornoProtestado), QStringLiteral("02-CONFIRMAÇÃO ENTRADA TÍTULO"));
    EXPECT_EQ(k->CodOcorrenciaToTipo(21), toRetornoRecebimentoInstrucaoProtestar);
    EXPECT_EQ(k->CodOcorrenciaToTipo(99), toRetornoRegistroRecusado);
    // A return code that has no type of its own falls into the type for other occurrences.
    EXPECT_EQ(k->CodOcorrenciaToTipo(77), toRetornoOutrasOcorrencias);
    EXPECT_EQ(k->CodOcorrenciaToTipoRemessa(34), toRemessaBaixaporPagtoDiretoCedente);
    EXPECT_EQ(k->CodOcorrenciaToTipoRemessa(7), toRemessaRegistrar);
    EXPECT_EQ(k->CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, 205),
              QStringLiteral("Valor Mínimo/Percentual Inválido"));
    EXPECT_EQ(k->CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, 90), QStringLiteral("90 - Outros Motivos"));
    EXPECT_EQ(k->CodMotivoRejeicaoToDescricao(toRetornoDebitoTarifas, 4), QStringLiteral("Tarifa de Protesto"));
    // Reason 4 is "Tarifa de Protesto" under a charge, as checked above, but has no text under a
    // changed due date: the pair is looked up, not the number alone.
    EXPECT_EQ(k->CodMotivoRejeicaoToDescricao(toRetornoVencimentoAlterado, 4), QString());
}

// Segment S holds the whole message, its lines one after the other, in 200 characters: every
// character given reaches the file, and a longer message is refused, naming the limit, with no
// file written.
TEST(Bancoob, Cnab240AMessageLongerThanSegmentSHoldsIsRefused)
{
    Bancoob b;
    b.boleto.LayoutRemessa = c240;
    b.titulo(QStringLiteral("1"), QStringLiteral("1"), Money(10), D(2026, 12, 30));
    // The long message is on the second title, after one that can be written. The refusal must
    // still leave no file with the first title alone in it.
    TZUZuTitulo* t = b.titulo(QStringLiteral("1"), QStringLiteral("2"), Money(20), D(2026, 12, 30));
    t->NumeroDocumento = QStringLiteral("DOC-2");
    // 100 and 101 characters add up to 201, one more than the five parts of 40 can hold.
    t->Mensagem = QStringList{QString(100, QLatin1Char('A')), QString(101, QLatin1Char('B'))};
    EXPECT_EQ(Msg([&] { b.remessa(); }),
              QStringLiteral("A mensagem do documento \"DOC-2\" tem 201 caracteres: o banco aceita no máximo 200 caracteres."));
    EXPECT_FALSE(b.arquivoGravado());
    // With one character less the message has exactly 200 and must be accepted, which fixes the
    // limit itself and not just a value above it.
    t->Mensagem[1].chop(1);
    const QStringList l = b.remessa();
    QString partes;
    for (const QString& linha : l)
        if (F(linha, 14, 1) == QLatin1String("S") && F(linha, 9, 5).toInt() > 4)
            partes = F(linha, 19, 200);
    EXPECT_EQ(partes, QString(100, QLatin1Char('A')) + QString(100, QLatin1Char('B')));
}

// An instruction the layout has no code for would go as "01", a new registration: refused.
TEST(Bancoob, AStopProtestIsRefusedNotSentAsARegistration)
{
    // Both layouts are tried, since each has its own record to write the code in. A new component
    // for each keeps the refused title out of the next round.
    for (TZUZuLayoutRemessa layout : {c400, c240}) {
        SCOPED_TRACE(int(layout));
        Bancoob x;
        x.boleto.LayoutRemessa = layout;
        TZUZuTitulo* t = x.titulo(QStringLiteral("1"), QStringLiteral("1"), Money::parse("150"), D(2026, 12, 30));
        t->OcorrenciaOriginal.Tipo = toRemessaSustarProtesto;
        // The record length goes along with the layout, 240 or 400.
        EsperaRecusaSemCodigo(x, t, layout == c240 ? 240 : 400);
    }
}

// The CNAB 400 interest field holds a monthly rate in per cent with four decimals, whatever
// kind of interest the title gives: on R$ 1.000,00, R$ 0,50 a day is R$ 15,00 a month, 1,5 %.
TEST(Bancoob, Cnab400InterestIsTheMonthlyRateOfEveryKind)
{
    // "juros" is the amount or rate in the unit that "codigo" gives it, and "campo" the six digits
    // expected in the record. The last two rows reach zero in different ways: an exempt title that
    // has an amount, and a daily kind with no amount.
    struct Caso {
        TZUZuCodigoJuros codigo;
        const char* juros;
        const char* campo;
    } casos[] = {
        {cjValorDia, "0.50", "015000"},    // 0,50 x 30 / 1.000,00
        {cjValorDia, "0.33", "009900"},    // 9,90 a month
        {cjTaxaMensal, "2", "020000"},     // the rate itself
        {cjTaxaDiaria, "0.1", "030000"},   // thirty days of it
        {cjValorMensal, "20", "020000"},   // 20,00 of 1.000,00
        {cjIsento, "0.50", "000000"},
        {cjValorDia, "0", "000000"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.campo);
        Bancoob b;
        // A value of 1,000.00 makes the rows easy to check by hand: 10.00 a month is 1 %, so 0.33
        // a day, 9.90 a month, is 0.99 %, written 009900.
        TZUZuTitulo* t = b.titulo(QStringLiteral("1"), QStringLiteral("1"), Money(1000), D(2027, 1, 10));
        t->CodigoMoraJuros = k.codigo;
        t->ValorMoraJuros = Money::parse(QLatin1String(k.juros));
        const QStringList l = b.remessa(5);
        // A header, the one title and a trailer, so l[1] is the detail. ASSERT stops here because
        // the next line would otherwise index past a shorter list.
        ASSERT_EQ(l.size(), 3);
        EXPECT_EQ(F(l[1], 161, 6), QLatin1String(k.campo));
    }
}
