// Bradesco with SICOOB as correspondent: the year-and-convênio nosso número with the
// "P" check digit, Bradesco's bar code with the general due-date factor, the CNAB 400
// remittance under SICOOB's header read back field by field (with the message record),
// and the CNAB 400 return reader with its reasons.
#include <gtest/gtest.h>

#include "CamposRegistro.h"
#include "CodigoBarrasTeste.h"
#include "LeituraTeste.h"

using namespace layoutteste;

namespace bradescosicoobteste {

// Checks one bank layout's nosso número, bar code, CNAB 400 remittance and return reader against
// values worked out apart from it. Tests that need a payee take it from this fixture, whose
// agency, account and convênio reappear digit by digit in the expected strings, so changing one
// here means changing those literals. Titles join the component through titulo2017, remessa turns
// them into lines that the tables below cut into named fields, and retorno feeds hand-built lines
// back into the title list. Refused remittances are also checked for leaving no file behind.
struct BradescoSicoob : Componente {
    BradescoSicoob() : Componente(cobBradescoSICOOB)
    {
        TZUZuCedente* c = cedente();
        c->Convenio = QStringLiteral("123");
        c->setAgencia(QStringLiteral("1234"));
        c->AgenciaDigito = QStringLiteral("5");
        c->setConta(QStringLiteral("12345"));
        c->ContaDigito = QStringLiteral("6");
        c->CodigoCedente = QStringLiteral("7654321");
    }
    TZUZuBanco* banco() { return boleto.Banco(); }
    // The document date supplies the "17" at the head of the number, not the due date: the bar
    // code test moves the due date as far as 2025 and still expects 17. The title also joins the
    // component's list, so a caller may drop the returned pointer and still find the title in the
    // remittance.
    TZUZuTitulo* titulo2017(const QString& nosso)
    {
        TZUZuTitulo* t = titulo(QStringLiteral("09"), nosso, Money::parse("123.45"), D(2017, 3, 15));
        t->DataDocumento = D(2017, 3, 1);
        return t;
    }
};

// Modulo 11 with the weights 2 to 7 from the right over "9", the year, the convênio and
// the number; 1 gives "P", 0 gives "0".
QString DigitoBradescoSicoob(const QString& onze)
{
    // The fixed "9" is the carteira and takes part in the sum though it is not part of the eleven
    // digits passed in. For 17123000045 the sum runs over 917123000045: 10 + 12 + 6 + 6 + 4 + 35 +
    // 6 + 63 = 142.
    const QString s = QStringLiteral("9") + onze;
    int soma = 0, peso = 2;
    for (int i = int(s.size()) - 1; i >= 0; --i) {
        soma += s[i].digitValue() * peso;
        peso = peso == 7 ? 2 : peso + 1;
    }
    // 142 leaves remainder 10, so the digit is 11 - 10 = 1. For number 1 the sum is 122 with
    // remainder 1, where the subtraction would give the two-character "10"; the letter keeps the
    // digit one column wide. Remainder 0 has to be taken apart too, since 11 - 0 would also be two
    // characters.
    const int r = soma % 11;
    return r == 1 ? QStringLiteral("P") : QString::number(r == 0 ? 0 : 11 - r);
}

// Entries are a name, a start column counted from 1 and a width. Each start equals the previous
// start plus the previous width, and the last field, 395 with width 6, ends on column 400.
// Changing one width means moving the starts after it.
const TabelaCampos HeaderBS = {{"fixo", 1, 11},  {"servico", 12, 15}, {"agencia", 27, 13},   {"cedente", 40, 7},
                               {"nome", 47, 30}, {"banco", 77, 3},    {"nomeBanco", 80, 15}, {"data", 95, 6},
                               {"b1", 101, 8},   {"sx", 109, 2},      {"remessa", 111, 7},   {"b2", 118, 277},
                               {"seq", 395, 6}};

// The nosso número and its check digit are two neighbouring fields, 71 to 81 and 82, which is why
// the remittance test joins them before comparing. The agency takes ten columns here against
// thirteen in the header, so the same 12345 carries three zeros fewer.
const TabelaCampos DetalheBS = {{"tipo", 1, 1},
                                {"z1", 2, 19},
                                {"agencia", 21, 10},
                                {"cedente", 31, 7},
                                {"seuNumero", 38, 25},
                                {"z2", 63, 8},
                                {"nosso", 71, 11},
                                {"dv", 82, 1},
                                {"descontoDia", 83, 10},
                                {"emissao", 93, 1},
                                {"n1", 94, 1},
                                {"b1", 95, 14},
                                {"ocorrencia", 109, 2},
                                {"documento", 111, 10},
                                {"vencimento", 121, 6},
                                {"valor", 127, 13},
                                {"z3", 140, 8},
                                {"especie", 148, 2},
                                {"n2", 150, 1},
                                {"emissaoData", 151, 6},
                                {"instrucoes", 157, 4},
                                {"juros", 161, 13},
                                {"dataDesconto", 174, 6},
                                {"desconto", 180, 13},
                                {"z4", 193, 13},
                                {"abatimento", 206, 13},
                                {"tipoSacado", 219, 2},
                                {"cnpjSacado", 221, 14},
                                {"nome", 235, 40},
                                {"endereco", 275, 40},
                                {"mensagem1", 315, 12},
                                {"cep", 327, 8},
                                {"b2", 335, 1},
                                {"cnpjAvalista", 336, 14},
                                {"tipoAvalista", 350, 2},
                                {"avalista", 352, 43},
                                {"seq", 395, 6}};

// This record follows the detail of a title with more than one message line. The first line goes
// in the detail's own mensagem1 field, so the fields here start at linha2.
const TabelaCampos MensagemBS = {{"tipo", 1, 1},       {"linha2", 2, 80},   {"linha3", 82, 80},
                                 {"linha4", 162, 80},  {"linha5", 242, 80}, {"b1", 322, 45},
                                 {"carteira", 367, 3}, {"z1", 370, 25},     {"seq", 395, 6}};

}  // namespace bradescosicoobteste

using namespace bradescosicoobteste;

TEST(BradescoSICOOB, TablesCoverTheirRecords)
{
    // The field by field checks further down say nothing about columns that a table leaves out or
    // counts twice, so the tables are checked against the record length before they are relied on.
    EXPECT_TRUE(CobreRegistro(HeaderBS, 400));
    EXPECT_TRUE(CobreRegistro(DetalheBS, 400));
    EXPECT_TRUE(CobreRegistro(MensagemBS, 400));
}

TEST(BradescoSICOOB, CheckDigitAndPrintedNossoNumero)
{
    // An empty dv means that no digit is written down for the case: the bank is then compared with
    // the helper above alone. Where dv is given, the helper itself is first held to that literal,
    // so a mistake shared by helper and bank cannot pass unseen.
    struct Caso {
        const char* nosso;
        const char* convenio;
        const char* dv;
        const char* campo;
    } casos[] = {
        {"45", "123", "1", "171230000451"},  // remainder 10
        {"1", "123", "P", "17123000001P"},   // remainder 1
        {"2", "123", "8", "171230000028"},   // remainder 3
        {"45", "7", "", "17007000045"},      // a short convênio is zero-filled
        {"45", "0123", "", "17123000045"},   // zeros before the three digits are not digits of it
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(std::string(k.nosso) + "/" + k.convenio);
        BradescoSicoob b;
        b.cedente()->Convenio = QLatin1String(k.convenio);
        TZUZuTitulo* t = b.titulo2017(QLatin1String(k.nosso));
        const QString campo = QLatin1String(k.campo);
        // The first eleven characters are the year, the three-digit convênio and the six-digit
        // number, such as 17 + 007 + 000045. The digit is worked out from the expected text and
        // not from the bank's output, so wrong padding in the bank shows up as a different field.
        const QString dv = DigitoBradescoSicoob(campo.left(11));
        if (*k.dv) {
            EXPECT_EQ(dv, QLatin1String(k.dv));
        }
        EXPECT_EQ(b.banco()->CalcularDigitoVerificador(t), dv);
        EXPECT_EQ(b.banco()->MontarCampoNossoNumero(t), campo.left(11) + dv);
    }
    // A convênio of more than three digits used to be sent as its first three (another
    // agreement's number): refused in words by the slip and the remittance.
    {
        BradescoSicoob x;
        x.cedente()->Convenio = QStringLiteral("12345");
        TZUZuTitulo* u = x.titulo2017(QStringLiteral("45"));
        const QString msg = QStringLiteral("O convênio \"12345\" tem mais de 3 dígitos e não cabe no código de barras do %1.")
                                .arg(x.banco()->Nome());
        EXPECT_EQ(Msg([&] { x.banco()->MontarCampoNossoNumero(u); }), msg);
        EXPECT_EQ(Msg([&] { x.remessa(); }), msg);
        EXPECT_FALSE(x.arquivoGravado());
    }
    BradescoSicoob b;
    TZUZuTitulo* t = b.titulo2017(QStringLiteral("1"));
    // The account given as 12345 is printed with seven digits, the same 0012345 that the bar code
    // carries.
    EXPECT_EQ(b.banco()->MontarCampoCodigoCedente(t), QStringLiteral("1234-5/0012345-6"));
    // The limit of six digits is enforced when the number is set, before any field is built. With
    // two for the year and three for the convênio it fills exactly the eleven columns of the
    // field.
    EXPECT_EQ(Msg([&] { t->setNossoNumero(QStringLiteral("1234567")); }),
              QStringLiteral("Tamanho Máximo do Nosso Número é: 6"));
}

TEST(BradescoSICOOB, BarCodeWithTheGeneralDueDateFactor)
{
    // The factor counts days and takes four digits. It reaches 9999 and goes on from 1000 the next
    // day, so the case eight days after 9999 expects 1007. The earliest case lies below 1000 and
    // must keep its leading zero, or the bar code would be one digit short.
    struct Caso {
        QDate venc;
        const char* fator;
    } casos[] = {
        {D(2017, 3, 15), "7099"},
        {D(2025, 2, 21), "9999"},
        {D(2025, 3, 1), "1007"},  // the count starts again after 9999
        {D(2000, 7, 2), "0999"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.fator);
        BradescoSicoob b;
        TZUZuTitulo* t = b.titulo2017(QStringLiteral("45"));
        t->setVencimento(k.venc);
        const QString codigo = b.banco()->MontarCodigoBarras(t);
        EXPECT_EQ(F(codigo, 6, 4), QLatin1String(k.fator));
        // The last 25 digits read as agency 1234, carteira 09, the eleven digits 17123000045
        // without their check digit, account 0012345 and a closing 0. They are the same for all
        // the due dates; only the factor and the general check digit that depends on it may
        // change.
        EXPECT_EQ(codigo, CodigoBarrasEsperado(QStringLiteral("237"), k.venc, 12345,
                                               QStringLiteral("1234091712300004500123450")));
        EXPECT_EQ(b.banco()->MontarLinhaDigitavel(codigo, t), LinhaDigitavelEsperada(codigo));
    }
    BradescoSicoob b;
    TZUZuTitulo* t = b.titulo2017(QStringLiteral("45"));
    // One code is written out in full so that the test does not rest on the shared helper alone:
    // 237, currency 9, check digit 1, factor 7099, ten digits of value in cents, then the 25
    // digits of the free field.
    EXPECT_EQ(b.banco()->MontarCodigoBarras(t), QStringLiteral("23791709900000123451234091712300004500123450"));
    // An amount that needs eleven digits cannot make a bar code.
    t->ValorDocumento = Money::parse("100000000");
    EXPECT_TRUE(Msg([&] { b.banco()->MontarCodigoBarras(t); }).startsWith(QStringLiteral("Código de barras inválido")));
}

TEST(BradescoSICOOB, Cnab400ReadsEveryTitleBack)
{
    BradescoSicoob b;
    // The three titles split the cases between them. This one has a protest date, several message
    // lines and a name that is too long; the next has another occurrence and a single message; the
    // last has an explicit instruction and a guarantor. The expected values below depend on this
    // order.
    TZUZuTitulo* a = b.titulo2017(QStringLiteral("45"));
    a->setVencimento(D(2027, 3, 10));
    a->setDataProtesto(D(2027, 3, 15));
    a->Mensagem =
        QStringList{QStringLiteral("Primeira linha longa"), QStringLiteral("Segunda"), QStringLiteral("Terceira")};
    a->EspecieDoc = QStringLiteral("DM");
    a->Sacado.NomeSacado = QString(45, QLatin1Char('n'));
    a->Sacado.CEP = QStringLiteral("12345-678");
    a->ValorMoraJuros = Money::parse("0.33");
    TZUZuTitulo* z = b.titulo2017(QStringLiteral("1"));
    z->OcorrenciaOriginal.Tipo = toRemessaOutrasOcorrencias;
    z->EspecieDoc = QStringLiteral("FAT");
    z->Mensagem = QStringList{QStringLiteral("So uma")};
    TZUZuTitulo* u = b.titulo2017(QStringLiteral("2"));
    u->Instrucao1 = QStringLiteral("1");
    u->EspecieDoc = QStringLiteral("OU");
    u->Sacado.SacadoAvalista.Pessoa = pJuridica;
    u->Sacado.SacadoAvalista.CNPJCPF = QStringLiteral("11.222.333/0001-81");
    u->Sacado.SacadoAvalista.NomeAvalista = QStringLiteral("Avalista");
    // Set once on the payee, this decides the emission column for the whole file: "1" here,
    // against the "2" expected from the untouched fixture at the end of the test.
    b.cedente()->ResponEmissao = tbBancoEmite;

    const QStringList l = b.remessa(9);
    // One header, three details, one message record and one trailer. Only the first title has a
    // second message line, so it alone adds a record, and that record pushes the second title to
    // l[3] and the third to l[4].
    ASSERT_EQ(l.size(), 1 + 3 + 1 + 1);
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400);
        // The message record takes a sequence number of its own, so numbering by title instead of
        // by line would fail from the fourth line on.
        EXPECT_EQ(F(l[i], 395, 6).toInt(), i + 1);
    }
    auto h = LerCampos(l[0], HeaderBS);
    EXPECT_EQ(h["servico"].trimmed(), QStringLiteral("COBRANCA"));
    // Thirteen columns of agency with its digit, 0000000012345, followed by the seven of
    // CodigoCedente, 7654321. Joining the two fields also catches a shift of one column between
    // them.
    EXPECT_EQ(h["agencia"] + h["cedente"], QStringLiteral("00000000123457654321"));
    EXPECT_EQ(h["banco"] + h["nomeBanco"].trimmed(), QStringLiteral("756BANCOOB"));
    EXPECT_EQ(h["data"] + h["sx"] + h["remessa"], QStringLiteral("161226SX0000009"));

    auto d = LerCampos(l[1], DetalheBS);
    EXPECT_EQ(d["agencia"] + d["cedente"], QStringLiteral("00000123457654321"));
    EXPECT_EQ(d["nosso"] + d["dv"], QStringLiteral("171230000451"));
    EXPECT_EQ(d["emissao"] + d["n1"], QStringLiteral("1N"));
    EXPECT_EQ(d["ocorrencia"], QStringLiteral("01"));
    EXPECT_EQ(D6(l[1], 121), D(2027, 3, 10));
    EXPECT_EQ(d["valor"], QStringLiteral("0000000012345"));
    EXPECT_EQ(d["especie"], QStringLiteral("01"));
    // The protest date lies five days after the due date, which gives 06 followed by 05. The third
    // title has no protest date and shows the other way in: its Instrucao1 of "1" is filled to 01,
    // and the second pair stays 00.
    EXPECT_EQ(d["instrucoes"], QStringLiteral("0605"));
    EXPECT_EQ(d["juros"], QStringLiteral("0000000000033"));
    EXPECT_EQ(d["dataDesconto"], QStringLiteral("000000"));
    // The name goes in with 45 small letters and comes out as 40 capitals, so it is both cut and
    // converted. Without the cut the following fields would slide to the right.
    EXPECT_EQ(d["nome"], QString(40, QLatin1Char('N')));
    EXPECT_EQ(d["endereco"].trimmed(), QStringLiteral("RUA DAS FLORES 100 CENTRO VITORIA ES"));
    // Twelve columns hold only the start of "Primeira linha longa". The rest of that line is not
    // carried over: the message record begins with the second message.
    EXPECT_EQ(d["mensagem1"], QStringLiteral("PRIMEIRA LIN"));
    EXPECT_EQ(d["cep"], QStringLiteral("12345678"));
    auto m = LerCampos(l[2], MensagemBS);
    EXPECT_EQ(m["tipo"], QStringLiteral("2"));
    EXPECT_EQ(m["linha2"].trimmed(), QStringLiteral("SEGUNDA"));
    EXPECT_EQ(m["linha3"].trimmed(), QStringLiteral("TERCEIRA"));
    EXPECT_EQ((m["linha4"] + m["linha5"]).trimmed(), QString());
    EXPECT_EQ(m["carteira"], QStringLiteral("009"));

    auto d2 = LerCampos(l[3], DetalheBS);
    EXPECT_EQ(d2["nosso"] + d2["dv"], QStringLiteral("17123000001P"));
    // The occurrence is 31 and both instruction pairs are 99, although this title was given no
    // instruction. The nosso número above also proves that the letter P survives into the file.
    EXPECT_EQ(d2["ocorrencia"] + d2["instrucoes"], QStringLiteral("319999"));
    EXPECT_EQ(d2["especie"], QStringLiteral("FA"));
    EXPECT_EQ(d2["mensagem1"].trimmed(), QStringLiteral("SO UMA"));
    auto d3 = LerCampos(l[4], DetalheBS);
    EXPECT_EQ(d3["instrucoes"], QStringLiteral("0100"));
    EXPECT_EQ(d3["especie"], QStringLiteral("99"));
    // The guarantor's document loses its punctuation to fit fourteen columns, and the 02 after it
    // marks a company.
    EXPECT_EQ(d3["cnpjAvalista"] + d3["tipoAvalista"], QStringLiteral("1122233300018102"));
    EXPECT_EQ(d3["avalista"].trimmed(), QStringLiteral("AVALISTA"));
    EXPECT_EQ(F(l[5], 1, 394), QStringLiteral("9") + QString(393, QLatin1Char(' ')));

    // The client issuing its own slips writes "2".
    BradescoSicoob c;
    c.titulo2017(QStringLiteral("3"));
    EXPECT_EQ(F(c.remessa()[1], 93, 1), QStringLiteral("2"));
}

TEST(BradescoSICOOB, Cnab240IsNotImplemented)
{
    BradescoSicoob b;
    b.boleto.LayoutRemessa = c240;
    b.titulo2017(QStringLiteral("3"));
    EXPECT_TRUE(Msg([&] { b.remessa(); }).startsWith(QStringLiteral("Função")));
    EXPECT_FALSE(b.arquivoGravado());
}

namespace bradescosicoobteste {

// Builds one return detail from start columns and texts. Only the occurrence, the reasons and the
// nosso número vary; the other values are shared, so the reading test checks them on the first
// title alone. The reasons from column 319 are five pairs of digits, and column 295 holds a letter
// followed by the credit date.
QString DetalheRetornoBS(const QString& ocorrencia, const QString& motivos, const QString& nosso)
{
    return Linha(400, {{1, QStringLiteral("102")},
                       {4, QStringLiteral("11222333000181")},
                       {38, QStringLiteral("SEU1")},
                       {76, nosso},
                       {108, QStringLiteral("9")},
                       {109, ocorrencia},
                       {111, QStringLiteral("161226")},
                       {117, QStringLiteral("DOC-1")},
                       {147, QStringLiteral("301226")},
                       {153, QStringLiteral("0000000012345")},
                       {176, QStringLiteral("0000000000250")},
                       {189, QStringLiteral("0000000000020")},
                       {254, QStringLiteral("0000000012000")},
                       {295, QStringLiteral("A171226")},
                       {319, motivos}});
}

// Wraps the details in a header and a trailer. The bank code is a parameter so that the refusal
// test can present a file of another bank; the default 756 is what the reader accepts.
QStringList RetornoBS(const QStringList& detalhes, const QString& banco = QStringLiteral("756"))
{
    QStringList l{Linha(400, {{1, QStringLiteral("02RETORNO01COBRANCA")},
                              {47, QStringLiteral("BUFFET DO ARQUIVO")},
                              {77, banco + QStringLiteral("BANCOOB")},
                              {95, QStringLiteral("151226")},
                              {101, QStringLiteral("1234500123456")}})};
    l += detalhes;
    l += Linha(400, {{1, QStringLiteral("9")}});
    return l;
}

}  // namespace bradescosicoobteste

TEST(BradescoSICOOB, ReadsCnab400ReturnWithItsReasons)
{
    BradescoSicoob b;
    b.retorno(
        RetornoBS({DetalheRetornoBS(QStringLiteral("19"), QStringLiteral("0000000000"), QStringLiteral("000045")),
                   DetalheRetornoBS(QStringLiteral("02"), QStringLiteral("0000000000"), QStringLiteral("000046")),
                   DetalheRetornoBS(QStringLiteral("06"), QStringLiteral("0000000000"), QStringLiteral("000047")),
                   DetalheRetornoBS(QStringLiteral("03"), QStringLiteral("0000000000"), QStringLiteral("000048")),
                   DetalheRetornoBS(QStringLiteral("03"), QStringLiteral("0800000000"), QStringLiteral("000049")),
                   DetalheRetornoBS(QStringLiteral("99"), QStringLiteral("0000000000"), QStringLiteral("000050"))}));
    // The header text 1234500123456, placed at column 101, serves two checks. Read from its start
    // it is agency 1234, digit 5, account 0012345 and digit 6; its last five characters, in
    // columns 109 to 113, are the 23456 expected here.
    EXPECT_EQ(b.boleto.NumeroArquivo, 23456);
    EXPECT_EQ(b.boleto.DataArquivo, D(2026, 12, 15));
    // The name in the file replaces the payee's own, and the account takes the file's seven-digit
    // form.
    EXPECT_EQ(b.cedente()->Nome, QStringLiteral("BUFFET DO ARQUIVO"));
    EXPECT_EQ(b.cedente()->Conta(), QStringLiteral("0012345"));
    ASSERT_EQ(b.boleto.ListadeBoletos().Count(), 6);

    // Five pairs of reasons come in but one is expected for each title: the zero pairs after the
    // first are not listed, so 0800000000 gives only 08. Occurrence 19 takes its reason from the
    // letter in column 295 instead. The text for the same 00 depends on the occurrence, so type
    // and reason have to be compared together.
    struct Esperado {
        TZUZuTipoOcorrencia tipo;
        QStringList motivos, descricoes;
    } esperados[] = {
        {toRetornoRecebimentoInstrucaoProtestar, {QStringLiteral("A")}, {QStringLiteral("A - Aceito")}},
        {toRetornoRegistroConfirmado, {QStringLiteral("00")}, {QStringLiteral("00-Ocorrencia aceita")}},
        {toRetornoLiquidado, {QStringLiteral("00")}, {QStringLiteral("00 - Outros Motivos")}},
        {toRetornoRegistroRecusado, {QStringLiteral("00")}, {QStringLiteral("Sem Motivo")}},
        {toRetornoRegistroRecusado, {QStringLiteral("08")}, {QStringLiteral("Nosso numero invalido")}},
        {toRetornoRegistroRecusado, {QStringLiteral("00")}, {QStringLiteral("Sem Motivo")}},
    };
    for (int i = 0; i < 6; ++i) {
        SCOPED_TRACE(i);
        TZUZuTitulo* t = b.boleto.ListadeBoletos()[i];
        EXPECT_EQ(t->OcorrenciaOriginal.Tipo, esperados[i].tipo);
        EXPECT_EQ(t->MotivoRejeicaoComando, esperados[i].motivos);
        EXPECT_EQ(t->DescricaoMotivoRejeicaoComando, esperados[i].descricoes);
    }
    TZUZuTitulo* t = b.boleto.ListadeBoletos()[0];
    // The file has a single "9" in column 108 and the title gets it with two digits.
    EXPECT_EQ(t->Carteira(), QStringLiteral("09"));
    EXPECT_EQ(t->NossoNumero(), QStringLiteral("000045"));
    EXPECT_EQ(t->SeuNumero.trimmed(), QStringLiteral("SEU1"));
    EXPECT_EQ(t->NumeroDocumento.trimmed(), QStringLiteral("DOC-1"));
    EXPECT_EQ(t->DataOcorrencia, D(2026, 12, 16));
    EXPECT_EQ(t->Vencimento(), D(2026, 12, 30));
    EXPECT_EQ(t->DataCredito, D(2026, 12, 17));
    EXPECT_EQ(t->ValorDocumento, Money::parse("123.45"));
    EXPECT_EQ(t->ValorDespesaCobranca, Money::parse("2.50"));
    EXPECT_EQ(t->ValorOutrasDespesas, Money::parse("0.20"));
    EXPECT_EQ(t->ValorRecebido, Money(120));
}

TEST(BradescoSICOOB, ReturnRefusals)
{
    // Each case pairs a file with a change to the payee, both as functions, so that they run on a
    // component made fresh for that case. The agency case leaves the file alone and alters the
    // payee, which shows that the reader compares the two.
    struct Caso {
        const char* nome;
        std::function<QStringList()> arquivo;
        std::function<void(BradescoSicoob&)> prepara;
        const char* inicio;
    } casos[] = {
        {"outro banco",
         [] { return RetornoBS({DetalheRetornoBS("02", "0000000000", "000045")}, QStringLiteral("237")); },
         [](BradescoSicoob&) {}, "retorno.retnão é um arquivo de retorno do Bradesco"},
        {"só o header", [] { return RetornoBS({}).mid(0, 1); }, [](BradescoSicoob&) {},
         "retorno.ret: o arquivo de retorno só tem o registro header"},
        {"outra agência", [] { return RetornoBS({DetalheRetornoBS("02", "0000000000", "000045")}); },
         [](BradescoSicoob& b) { b.cedente()->setAgencia(QStringLiteral("4321")); }, "Agencia: 1234"},
        {"motivo não numérico", [] { return RetornoBS({DetalheRetornoBS("03", "0A00000000", "000045")}); },
         [](BradescoSicoob&) {}, ""},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        BradescoSicoob b;
        k.prepara(b);
        bool falhou = false;
        QString mensagem;
        // Two handlers are needed because only EZUZuBoletoException has a message to compare. Any
        // other exception still counts as a refusal, with mensagem left empty, which is enough for
        // the case whose inicio is empty.
        try {
            b.retorno(k.arquivo());
        } catch (const EZUZuBoletoException& e) {
            falhou = true;
            mensagem = e.message();
        } catch (...) {
            falhou = true;
        }
        EXPECT_TRUE(falhou);
        if (*k.inicio) {  // a reason that is not a number ends with the conversion error
            EXPECT_TRUE(mensagem.startsWith(QString::fromUtf8(k.inicio))) << mensagem.toStdString();
        }
    }
}

TEST(BradescoSICOOB, OccurrenceAndReasonTables)
{
    // The lookups run on the bank object alone, with no title or file, and the texts are compared
    // whole. The separators are part of the result and differ between entries, as in "02-", "10="
    // and "12 - ", so making them uniform would change what callers receive.
    BradescoSicoob b;
    TZUZuBanco* k = b.banco();
    EXPECT_EQ(k->CodOcorrenciaToTipo(25), toRetornoOutrasOcorrencias);
    EXPECT_EQ(k->TipoOCorrenciaToCod(toRetornoRegistroRecusado), QStringLiteral("03"));
    EXPECT_EQ(k->TipoOcorrenciaToDescricao(toRetornoLiquidadoPorConta), QStringLiteral("02-Entrada Confirmada"));
    EXPECT_EQ(k->TipoOcorrenciaToDescricao(toRetornoDesagendamentoDebitoAutomatico),
              QStringLiteral("35-Desagendamento do débito automático"));
    EXPECT_EQ(k->CodOcorrenciaToTipoRemessa(18), toRemessaCancelarInstrucaoProtestoBaixa);
    EXPECT_EQ(k->CodOcorrenciaToTipoRemessa(3), toRemessaRegistrar);
    EXPECT_EQ(k->CodMotivoRejeicaoToDescricao(toRetornoBaixaRejeitada, 77),
              QStringLiteral("70-Transferencia para desconto nao permitido para a carteira"));
    EXPECT_EQ(k->CodMotivoRejeicaoToDescricao(toRetornoBaixaRejeitada, 70), QStringLiteral("70 - Outros Motivos"));
    EXPECT_EQ(k->CodMotivoRejeicaoToDescricao(toRetornoBaixadoViaArquivo, 10),
              QStringLiteral("10=Baixa comandada pelo cliente"));
    EXPECT_EQ(k->CodMotivoRejeicaoToDescricao(toRetornoVencimentoAlterado, 123), QStringLiteral("12 - Outros Motivos"));
}
