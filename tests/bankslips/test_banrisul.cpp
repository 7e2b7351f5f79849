// Banrisul: the two control digits, the bar code, CNAB 400 and CNAB 240 remittances
// read back by position, both return readers and the code tables.
#include <gtest/gtest.h>

#include "LeituraTeste.h"
#include "bankslips/banks/ZUZuBanrisul.h"

using namespace layoutteste;

namespace {

// Runs the bank's layout class through a shared component: each test fills in titles or builds
// return lines, then checks printed fields, fixed positions, parsed titles or refusal messages.
// This fixture selects the bank and gives its payee a known branch, account, payee code and
// agreement, and the expected strings below are built from them. Titles added through the
// component become records in the order they were added. Generating a remittance may write back
// into the titles, and reading a return may change the payee, so tests build a fresh fixture
// wherever earlier state would spoil a check.
struct Banrisul : Componente {
    // The payee code 123456789 differs from account 1234567 with digit 8 on purpose of the checks:
    // CNAB 400 records carry branch plus code, 1102123456789, while the CNAB 240 header carries
    // the account and its digit, so a mix-up of the two shows.
    Banrisul() : Componente(cobBanrisul)
    {
        TZUZuCedente* c = cedente();
        c->setAgencia(QStringLiteral("1102"));
        c->setConta(QStringLiteral("1234567"));
        c->ContaDigito = QStringLiteral("8");
        c->CodigoCedente = QStringLiteral("123456789");
        c->Convenio = QStringLiteral("777");
    }
    // The cast is unchecked and holds only because the constructor selected cobBanrisul. Tests
    // need it for calls made on the layout class itself, such as CalculaDigitosChaveASBACE and
    // LerRetorno240.
    TZUZuBanrisul* layout() { return static_cast<TZUZuBanrisul*>(boleto.Banco()->BancoClass()); }
};

}  // namespace

// The two cases differ only in who issues the slip. That changes the first digit of the 25-digit
// free field, 2 when the client issues and 1 when the bank does, and with it the closing control
// digits, 45 or 68, and the bar code's own check digit, 4 or 5.
TEST(Banrisul, ControlDigitsBarCodeAndPrintedFields)
{
    struct Caso {
        TZUZuResponEmissao emissao;
        const char* codigo;
        const char* linha;
    } casos[] = {
        {tbCliEmite, "04194964200000123452111021234567000012344045", "04192.11107 21234.567002 00123.440455 4 96420000012345"},
        {tbBancoEmite, "04195964200000123451111021234567000012344068", "04191.11109 21234.567002 00123.440687 5 96420000012345"},
    };
    for (const Caso& c : casos) {
        // A new fixture for each case, because the body sets a branch digit and an oversized value
        // that would make the next case fail.
        Banrisul b;
        b.cedente()->ResponEmissao = c.emissao;
        TZUZuTitulo* t = b.titulo(QStringLiteral("1"), QStringLiteral("1234"), Money::parse("123.45"), D(2024, 3, 1));
        TZUZuBanco* banco = b.boleto.Banco();
        // The pair 47 comes in two steps. Modulo 10 over 00001234 sums 8+3+4+1 = 16 and gives 4;
        // modulo 11 over 000012344 sums 8+12+12+10+6 = 48, remainder 4, and gives 7.
        EXPECT_EQ(banco->MontarCampoNossoNumero(t), QStringLiteral("00001234.47"));
        const QString codigo = banco->MontarCodigoBarras(t);
        EXPECT_EQ(codigo, QLatin1String(c.codigo));
        EXPECT_EQ(banco->MontarLinhaDigitavel(codigo, t), QLatin1String(c.linha));
        EXPECT_EQ(banco->MontarCampoCodigoCedente(t), QStringLiteral("1102/123456.7.89"));
        b.cedente()->AgenciaDigito = QStringLiteral("3");
        // The branch digit is printed only when it is set; left empty, the dash goes with it, as
        // in the check before.
        EXPECT_EQ(banco->MontarCampoCodigoCedente(t), QStringLiteral("1102-3/123456.7.89"));
        // The argument is the free field without its last two digits, here 23 digits for branch
        // 1234 instead of 1102, so the pair can be checked apart from the rest of the bar code.
        EXPECT_EQ(b.layout()->CalculaDigitosChaveASBACE(QStringLiteral("21123412345670000123440")), QStringLiteral("58"));
        // A bar code that would not be 44 digits is refused.
        t->ValorDocumento = Money::parse("123456789012");
        // The value is 14 digits long in cents, while the bar code has ten places for it, so the
        // code would grow past 44 digits.
        EXPECT_TRUE(Msg([&] { banco->MontarCodigoBarras(t); }).startsWith(QStringLiteral("Código de barras inválido")));
    }
}

TEST(Banrisul, Cnab400ThreeTitlesTotalTheirCents)
{
    Banrisul b;
    TZUZuTitulo* a = b.titulo(QStringLiteral("1"), QStringLiteral("1"), Money::parse("123.45"), D(2024, 3, 10));
    // Five days after the due date of 10 March; this is the "05" expected at position 370.
    a->setDataProtesto(D(2024, 3, 15));
    a->DataMoraJuros = D(2024, 3, 12);
    a->ValorMoraJuros = Money::parse("0.33");
    a->PercentualMulta = 2;
    TZUZuTitulo* c = b.titulo(QStringLiteral("1"), QStringLiteral("2"), Money::parse("0.10"), D(2024, 4, 1));
    c->Instrucao1 = QStringLiteral("07");  // no protest later than the due date: "23"
    c->Sacado.Pessoa = pOutras;
    TZUZuTitulo* e = b.titulo(QStringLiteral("1"), QStringLiteral("3"), Money::parse("1000.01"), D(2024, 5, 2));
    e->OcorrenciaOriginal.Tipo = toRemessaBaixar;
    e->Mensagem << QStringLiteral("primeira linha") << QStringLiteral("segunda");

    // The same titles are sent twice. The second file must equal the first, so neither the total
    // nor the record numbers may carry over, and instructions rewritten in the titles by the first
    // run must give the same output again.
    for (int rodada = 0; rodada < 2; ++rodada) {
        SCOPED_TRACE(rodada);
        const QStringList l = b.remessa();
        // Header, three titles and trailer.
        ASSERT_EQ(l.size(), 5);
        for (const QString& x : l)
            EXPECT_EQ(x.size(), 400);
        EXPECT_EQ(F(l[0], 1, 9), QStringLiteral("01REMESSA"));
        EXPECT_EQ(F(l[0], 27, 13), QStringLiteral("1102123456789"));
        EXPECT_EQ(F(l[0], 47, 30).trimmed(), QStringLiteral("BUFFET ALEGRIA LTDA"));
        EXPECT_EQ(F(l[0], 77, 11), QStringLiteral("041BANRISUL"));
        // A constant date, so the check does not depend on the day the test runs.
        EXPECT_EQ(D6(l[0], 95), D(2026, 12, 16));
        EXPECT_EQ(F(l[0], 395, 6), QStringLiteral("000001"));
        TZUZuTitulo* titulos[] = {a, c, e};
        // Control digits of 00000001, 00000002 and 00000003. For the first, modulo 10 gives 10 - 2
        // = 8, then modulo 11 over 18 sums 16 + 3 = 19, remainder 8, digit 3.
        const char* digitos[] = {"83", "64", "45"};
        const char* movimentos[] = {"01", "01", "02"};
        Money soma;
        for (int i = 0; i < 3; ++i) {
            const QString& d = l[i + 1];
            TZUZuTitulo* t = titulos[i];
            EXPECT_EQ(F(d, 18, 13), QStringLiteral("1102123456789"));
            EXPECT_EQ(F(d, 63, 10), t->NossoNumero() + QLatin1String(digitos[i]));
            EXPECT_EQ(F(d, 109, 2), QLatin1String(movimentos[i]));
            EXPECT_EQ(F(d, 111, 10).trimmed(), t->NumeroDocumento);
            EXPECT_EQ(D6(d, 121), t->Vencimento());
            EXPECT_EQ(V(d, 127, 13), t->ValorDocumento);
            EXPECT_EQ(F(d, 140, 3), QStringLiteral("041"));
            EXPECT_EQ(F(d, 148, 3), QStringLiteral("08N"));
            EXPECT_EQ(D6(d, 151), t->DataDocumento);
            EXPECT_EQ(F(d, 161, 1), QStringLiteral("0"));
            EXPECT_EQ(F(d, 235, 35).trimmed(), QStringLiteral("MARIA DAS FESTAS"));
            EXPECT_EQ(F(d, 327, 8), QStringLiteral("29010120"));
            // The header is record 1, so the first title is record 2.
            EXPECT_EQ(F(d, 395, 6).toInt(), i + 2);
            soma += t->ValorDocumento;
        }
        EXPECT_EQ(F(l[1], 157, 4), QStringLiteral("0918"));
        EXPECT_EQ(V(l[1], 162, 12), Money::parse("0.33"));
        // Type 01 for a natural person, then the 11-digit CPF filled with zeros on the left to 14
        // places.
        EXPECT_EQ(F(l[1], 219, 16), QStringLiteral("0100011144477735"));
        EXPECT_EQ(F(l[1], 322, 5), QStringLiteral("02002"));
        EXPECT_EQ(F(l[1], 370, 2), QStringLiteral("05"));
        // With no protest date the second instruction stays blank and the protest days at 370 are
        // zeros.
        EXPECT_EQ(F(l[2], 157, 4), QStringLiteral("23  "));
        EXPECT_EQ(F(l[2], 219, 2), QStringLiteral("99"));
        EXPECT_EQ(F(l[2], 370, 2), QStringLiteral("00"));
        // The message reaches the record in upper case, and its first line is the one found here.
        EXPECT_EQ(F(l[3], 73, 32).trimmed(), QStringLiteral("PRIMEIRA LINHA"));
        EXPECT_EQ(F(l[4], 1, 1), QStringLiteral("9"));
        EXPECT_EQ(V(l[4], 28, 13), soma);
        EXPECT_EQ(F(l[4], 395, 6), QStringLiteral("000005"));
    }
    EXPECT_EQ(a->Instrucao1, QStringLiteral("09"));
    // Generating the file stored the replacement in the title itself: "07" was set above and "23"
    // is what remains. Code that reads the title after a remittance sees the sent instruction.
    EXPECT_EQ(c->Instrucao1, QStringLiteral("23"));
    EXPECT_EQ(a->CodigoMora(), QStringLiteral("0"));
}

// Title a has a fine and therefore needs segments P, Q and R; title c has none and goes as P and
// Q. With the file and batch headers and trailers that makes nine records.
TEST(Banrisul, Cnab240NumbersSegmentsAsBuilt)
{
    Banrisul b;
    b.boleto.LayoutRemessa = c240;
    TZUZuTitulo* a = b.titulo(QStringLiteral("1"), QStringLiteral("1"), Money::parse("123.45"), D(2024, 3, 10));
    a->PercentualMulta = 2;
    a->DataMulta = D(2024, 3, 11);
    a->DataMoraJuros = D(2024, 3, 11);
    a->ValorMoraJuros = Money::parse("0.05");
    a->setDataProtesto(D(2024, 3, 20));
    a->NumeroDocumento = QStringLiteral("*****");  // user text is never taken for a number
    TZUZuTitulo* c = b.titulo(QStringLiteral("1"), QStringLiteral("2"), Money::parse("10"), D(2024, 4, 1));
    c->setDataBaixa(D(2024, 5, 1));
    c->ValorDesconto = Money::parse("1");
    c->OcorrenciaOriginal.Tipo = toRemessaCancelarInstrucaoProtesto;
    c->Sacado.CEP = QStringLiteral("29.010-120");  // punctuated: goes as its eight digits

    // A run that stops before its trailer leaves nothing for the next file.
    b.boleto.Banco()->GerarRegistroTransacao240(a);

    for (int rodada = 0; rodada < 2; ++rodada) {
        SCOPED_TRACE(rodada);
        const QStringList l = b.remessa(3);
        ASSERT_EQ(l.size(), 9);
        for (const QString& x : l)
            EXPECT_EQ(x.size(), 240);
        EXPECT_EQ(F(l[0], 1, 8), QStringLiteral("04100000"));
        // Type 2 for a company, the 14-digit CNPJ, then agreement 777 filled with zeros to 13
        // places.
        EXPECT_EQ(F(l[0], 18, 28), QStringLiteral("2112223330001810000000000777"));
        // Branch in five places, a blank for the unset branch digit, the account in twelve places
        // and its digit 8.
        EXPECT_EQ(F(l[0], 53, 19), QStringLiteral("01102 0000012345678"));
        EXPECT_EQ(F(l[0], 103, 30).trimmed(), QStringLiteral("BANRISUL"));
        // Code 1, date 16122026, time 102030, file number 000003 as passed to remessa, layout
        // version 040 and five zeros.
        EXPECT_EQ(F(l[0], 143, 29), QStringLiteral("116122026102030000003040" "00000"));
        EXPECT_EQ(F(l[1], 1, 16), QStringLiteral("04100011R0100020"));
        EXPECT_EQ(F(l[1], 184, 24), QStringLiteral("00000003" "16122026" "00000000"));
        const char* segmentos[] = {"P", "Q", "R", "P", "Q"};
        for (int i = 0; i < 5; ++i) {
            EXPECT_EQ(F(l[2 + i], 1, 8), QStringLiteral("04100013"));
            // The numbers run on through the whole batch, so the second title's P segment is 4 and
            // not 1.
            EXPECT_EQ(F(l[2 + i], 9, 5).toInt(), i + 1);
            EXPECT_EQ(F(l[2 + i], 14, 1), QLatin1String(segmentos[i]));
        }
        const QString& pa = l[2];
        EXPECT_EQ(F(pa, 16, 2), QStringLiteral("01"));
        EXPECT_EQ(F(pa, 38, 10), QStringLiteral("0000000183"));
        EXPECT_EQ(F(pa, 63, 15).trimmed(), QStringLiteral("*****"));
        EXPECT_EQ(D8(pa, 78), a->Vencimento());
        EXPECT_EQ(V(pa, 86, 15), a->ValorDocumento);
        // Interest code 1, the date 11032024 and 5 cents in 15 places.
        EXPECT_EQ(F(pa, 118, 24), QStringLiteral("111032024000000000000005"));
        EXPECT_EQ(F(pa, 142, 9), QStringLiteral("000000000"));
        // Protest code 1 with 10 days, 10 to 20 March, followed by four blanks because no
        // write-off was asked for.
        EXPECT_EQ(F(pa, 221, 7), QStringLiteral("110    "));
        const QString& ra = l[4];
        // The fine goes as an amount, not as the percentage: 2% of 123.45 is 2.469, rounded to
        // 2.47.
        EXPECT_EQ(F(ra, 66, 24), QStringLiteral("111032024000000000000247"));
        const QString& pc = l[5];
        EXPECT_EQ(F(pc, 16, 2), QStringLiteral("19"));
        EXPECT_EQ(V(pc, 86, 15), c->ValorDocumento);
        // The discount of title c has a value but no date, which is sent as code 3 with eight
        // zeros in the date.
        EXPECT_EQ(F(pc, 142, 9), QStringLiteral("300000000"));
        // The reverse of title a: no protest, then write-off code 1 with 030 days, from 1 April to
        // 1 May.
        EXPECT_EQ(F(pc, 221, 7), QStringLiteral("0001030"));
        EXPECT_EQ(F(l[6], 18, 16), QStringLiteral("1000011144477735"));
        EXPECT_EQ(F(l[6], 129, 8), QStringLiteral("29010120"));
        // Seven records counts the batch header, five segments and the batch trailer; two titles
        // follow, then their total of 123.45 + 10.00 in cents.
        EXPECT_EQ(F(l[7], 1, 46), QStringLiteral("04100015         000007000002") + QStringLiteral("00000000000013345"));
        // One batch and nine records, this trailer included.
        EXPECT_EQ(F(l[8], 1, 35), QStringLiteral("04199999         000001000009000000"));
    }
    EXPECT_EQ(c->Instrucao2, QStringLiteral("1"));
}

// An occurrence the chosen layout has no code for must stop the file, not go out as a new
// registration. The lists differ by layout: cancelling a protest instruction is refused here in
// CNAB 400, yet goes as movement 19 in CNAB 240.
TEST(Banrisul, RefusesWhatItWouldSendAsARegistration)
{
    struct Caso {
        TZUZuLayoutRemessa layout;
        TZUZuTipoOcorrencia tipo;
        const char* mensagem;
    } casos[] = {
        {c240, toRemessaSustarProtesto, "A ocorrência"},
        {c240, toRemessaAlterarNumeroDiasProtesto, "A ocorrência"},
        {c400, toRemessaCancelarInstrucaoProtesto, "A ocorrência"},
        {c400, toRemessaOutrasOcorrencias, "A ocorrência"},
        {c240, toRemessaRegistrar, "Código de Baixa/Devolução informado incorretamente!"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(int(k.tipo));
        Banrisul b;
        b.boleto.LayoutRemessa = k.layout;
        b.titulo(QStringLiteral("1"), QStringLiteral("1"), Money(10), D(2024, 3, 10));
        // The bad title comes second, after a valid one, so the check below also shows that a
        // half-built file is not saved.
        TZUZuTitulo* t = b.titulo(QStringLiteral("1"), QStringLiteral("2"), Money(10), D(2024, 3, 10));
        t->OcorrenciaOriginal.Tipo = k.tipo;
        // A registration is an accepted occurrence; this case fails on its write-off code alone.
        if (k.tipo == toRemessaRegistrar)
            t->Instrucao2 = QStringLiteral("7");
        EXPECT_TRUE(Msg([&] { b.remessa(); }).startsWith(QString::fromUtf8(k.mensagem)));
        EXPECT_FALSE(b.arquivoGravado());
    }
}

// Each title takes a T segment and, when one follows, its U segment. The lines cover a full pair,
// a T with no U, and a pair after it, so an amount credited to the wrong title would show.
TEST(Banrisul, ReadsCnab240Return)
{
    Banrisul b;
    const QStringList linhas = {
        Linha(240, {{1, "04100000"}, {18, "2"}, {19, "11222333000181"}, {73, "Buffet Alegria Ltda"}, {143, "2"},
                    {144, "05032024"}, {158, "000042"}}),
        Linha(240, {{1, "04100011"}, {34, "777"}, {55, "1102"}, {59, "3"}, {64, "1234567"}, {72, "8"}, {200, "06032024"}}),
        Linha(240, {{1, "0410001300001"}, {14, "T"}, {16, "02"}, {38, "00000001"}, {58, "1"}, {59, "DOC-1"},
                    {74, "10032024"}, {82, "000000000012345"}, {133, "1"}, {138, "11144477735"}, {149, "Maria"},
                    {199, "000000000000150"}, {214, "A4  05    "}}),
        Linha(240, {{1, "0410001300002"}, {14, "U"}, {18, "000000000000050"}, {93, "000000000012395"},
                    {138, "12032024"}, {146, "13032024"}}),
        Linha(240, {{1, "0410001300003"}, {14, "T"}, {16, "06"}, {38, "00000002"}, {133, "2"}, {135, "11444777000161"}}),
        Linha(240, {{1, "0410001300004"}, {14, "T"}, {16, "09"}, {38, "00000003"}, {214, "AA"}}),
        Linha(240, {{1, "0410001300005"}, {14, "U"}, {93, "000000000000100"}}),
        Linha(240, {{1, "04100015"}}),
        Linha(240, {{1, "04199999"}}),
    };
    b.retorno(linhas);
    EXPECT_EQ(b.boleto.NumeroArquivo, 42);
    EXPECT_EQ(b.boleto.DataArquivo, D(2024, 3, 5));
    EXPECT_EQ(b.boleto.DataCreditoLanc, D(2024, 3, 6));
    ASSERT_EQ(b.boleto.ListadeBoletos().Count(), 3);
    TZUZuTitulo* a = b.boleto.ListadeBoletos()[0];
    EXPECT_EQ(a->NossoNumero(), QStringLiteral("00000001"));
    EXPECT_EQ(a->OcorrenciaOriginal.Tipo, toRetornoRegistroConfirmado);
    EXPECT_EQ(a->SeuNumero, QStringLiteral("DOC-1"));
    EXPECT_EQ(a->Vencimento(), D(2024, 3, 10));
    EXPECT_EQ(a->ValorDocumento, Money::parse("123.45"));
    EXPECT_EQ(a->Sacado.Pessoa, pFisica);
    EXPECT_EQ(a->Sacado.CNPJCPF, QStringLiteral("11144477735"));
    EXPECT_EQ(a->ValorDespesaCobranca, Money::parse("1.5"));
    EXPECT_EQ(a->ValorMoraJuros, Money::parse("0.5"));
    // The amount received is the title's 123.45 plus 0.50 interest, both given by segment U.
    EXPECT_EQ(a->ValorRecebido, Money::parse("123.95"));
    EXPECT_EQ(a->DataOcorrencia, D(2024, 3, 12));
    EXPECT_EQ(a->DataCredito, D(2024, 3, 13));
    // The reasons field is cut into pairs of characters and blank pairs are skipped, so "A4  05"
    // gives two reasons and not three.
    EXPECT_EQ(a->MotivoRejeicaoComando, (QStringList{QStringLiteral("A4"), QStringLiteral("05")}));
    EXPECT_EQ(a->DescricaoMotivoRejeicaoComando, (QStringList{QStringLiteral("Sacado DDA"), QStringLiteral("05 - Outros Motivos")}));
    // A T line followed by another T has no segment U.
    TZUZuTitulo* c = b.boleto.ListadeBoletos()[1];
    EXPECT_EQ(c->OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(c->Sacado.CNPJCPF, QStringLiteral("11444777000161"));
    // The next U line holds 1.00 and belongs to the third title; it must not be taken for this
    // one.
    EXPECT_EQ(c->ValorRecebido, Money());
    TZUZuTitulo* e = b.boleto.ListadeBoletos()[2];
    EXPECT_EQ(e->OcorrenciaOriginal.Tipo, toRetornoBaixado);
    EXPECT_EQ(e->DescricaoMotivoRejeicaoComando, (QStringList{QStringLiteral("Baixa por pagamento")}));
    EXPECT_EQ(e->ValorRecebido, Money(1));

    // Another payee's tax number ends the reading with the reader's message.
    b.cedente()->setCNPJCPF(QStringLiteral("11444777000161"));
    EXPECT_EQ(Msg([&] { b.retorno(linhas); }),
              QStringLiteral("Não foi possível realizar a leitura do arquivo de retorno \"retorno.ret\" do(a) BANRISUL"));
    QStringList outro = linhas;
    outro[0].replace(0, 3, QStringLiteral("237"));
    // The payee's tax number still differs from the file's at this point, yet the message is about
    // the bank, so the bank code is checked first.
    EXPECT_EQ(Msg([&] { b.layout()->LerRetorno240(outro); }),
              QStringLiteral("\"retorno.ret\" não é um arquivo de retorno do(a) BANRISUL"));
}

// The CNAB 240 header and batch header name the payee: it is taken from them only when
// LeCedenteRetorno asks for it, and a blank field of the file leaves the payee's value.
TEST(Banrisul, Cnab240ReturnTakesThePayeeOnlyWhenAskedAndNeverBlanksIt)
{
    // Branch, account and CNPJ are fixed to the fixture's own values, so that only the name, the
    // agreement and the two digits can change the payee.
    auto arquivo = [](const char* nome, const char* convenio, const char* digitoAgencia, const char* digitoConta) {
        return QStringList{
            Linha(240, {{1, "04100000"}, {18, "2"}, {19, "11222333000181"}, {73, QLatin1String(nome)}, {143, "2"},
                        {144, "05032024"}, {158, "000042"}}),
            Linha(240, {{1, "04100011"}, {34, QLatin1String(convenio)}, {55, "1102"}, {59, QLatin1String(digitoAgencia)},
                        {64, "1234567"}, {72, QLatin1String(digitoConta)}}),
            Linha(240, {{1, "0410001300001"}, {14, "T"}, {16, "02"}, {38, "00000001"}}),
            Linha(240, {{1, "0410001300002"}, {14, "U"}}),
            Linha(240, {{1, "04100015"}}),
            Linha(240, {{1, "04199999"}}),
        };
    };
    struct Case {
        bool leCedente;
        const char* nome;
        const char* convenio;
        const char* digitoAgencia;
        const char* digitoConta;
        const char* nomeFica;
        const char* convenioFica;
        const char* digitoAgenciaFica;
        const char* digitoContaFica;
    } cases[] = {
        {false, "OUTRO BUFFET", "888", "9", "1", "Buffet Alegria Ltda", "777", "3", "8"},
        {true, "OUTRO BUFFET", "888", "9", "1", "OUTRO BUFFET", "888", "9", "1"},
        {true, "", "", " ", " ", "Buffet Alegria Ltda", "777", "3", "8"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.nome);
        Banrisul b;
        b.cedente()->AgenciaDigito = QStringLiteral("3");
        b.boleto.LeCedenteRetorno = k.leCedente;
        b.retorno(arquivo(k.nome, k.convenio, k.digitoAgencia, k.digitoConta));
        EXPECT_EQ(b.cedente()->Nome, QLatin1String(k.nomeFica));
        EXPECT_EQ(b.cedente()->Convenio, QLatin1String(k.convenioFica));
        EXPECT_EQ(b.cedente()->AgenciaDigito, QLatin1String(k.digitoAgenciaFica));
        EXPECT_EQ(b.cedente()->ContaDigito, QLatin1String(k.digitoContaFica));
        EXPECT_EQ(b.cedente()->Agencia(), QStringLiteral("1102"));
        EXPECT_EQ(b.cedente()->Conta(), QStringLiteral("1234567"));
        EXPECT_EQ(ZUZu::OnlyNumber(b.cedente()->CNPJCPF()), QStringLiteral("11222333000181"));
    }
}

// Only branch plus payee code in the header identifies the payee here. The second title tests the
// empty side: zeros for a due date and reasons on an occurrence that has none.
TEST(Banrisul, ReadsCnab400ReturnAndKeepsThePayee)
{
    Banrisul b;
    b.cedente()->AgenciaDigito = QStringLiteral("3");
    const QStringList linhas = {
        Linha(400, {{1, "02RETORNO"}, {27, "1102123456789"}, {47, "BUFFET"}, {77, "041"}, {95, "050324"}, {386, "000000017"}}),
        Linha(400, {{1, "1"}, {63, "00000001"}, {109, "03"}, {111, "120324"}, {117, "DOC-1"}, {147, "100324"},
                    {153, "0000000012345"}, {254, "0000000012000"}, {296, "130324"}, {383, "AA        "}}),
        Linha(400, {{1, "1"}, {63, "00000002"}, {109, "06"}, {147, "000000"}, {383, "0102030405"}}),
        Linha(400, {{1, "9"}}),
    };
    b.retorno(linhas);
    EXPECT_EQ(b.boleto.NumeroArquivo, 17);
    EXPECT_EQ(b.boleto.DataArquivo, D(2024, 3, 5));
    ASSERT_EQ(b.boleto.ListadeBoletos().Count(), 2);
    TZUZuTitulo* a = b.boleto.ListadeBoletos()[0];
    EXPECT_EQ(a->OcorrenciaOriginal.Tipo, toRetornoRegistroRecusado);
    EXPECT_EQ(a->SeuNumero.trimmed(), QStringLiteral("DOC-1"));
    EXPECT_EQ(a->Vencimento(), D(2024, 3, 10));
    EXPECT_EQ(a->ValorDocumento, Money::parse("123.45"));
    EXPECT_EQ(a->ValorRecebido, Money(120));
    EXPECT_EQ(a->DataCredito, D(2024, 3, 13));
    EXPECT_EQ(a->MotivoRejeicaoComando, (QStringList{QStringLiteral("AA")}));
    // The fallback text prints the reason as a number, so the letters AA appear as 00, while the
    // list of codes keeps them as received.
    EXPECT_EQ(a->DescricaoMotivoRejeicaoComando, (QStringList{QStringLiteral("00 - Outros Motivos")}));
    TZUZuTitulo* c = b.boleto.ListadeBoletos()[1];
    // The file has 0102030405 in the reasons field, but a settled title is not given rejection
    // reasons.
    EXPECT_TRUE(c->MotivoRejeicaoComando.isEmpty());
    // Six zeros mean no date and must leave the due date invalid.
    EXPECT_FALSE(c->Vencimento().isValid());
    // The payee keeps what the header does not carry.
    EXPECT_EQ(ZUZu::OnlyNumber(b.cedente()->CNPJCPF()), QStringLiteral("11222333000181"));
    EXPECT_EQ(b.cedente()->Convenio, QStringLiteral("777"));
    EXPECT_EQ(b.cedente()->AgenciaDigito, QStringLiteral("3"));
    EXPECT_EQ(b.cedente()->ContaDigito, QStringLiteral("8"));
    EXPECT_EQ(b.cedente()->Nome, QStringLiteral("Buffet Alegria Ltda"));

    b.cedente()->CodigoCedente = QStringLiteral("999");
    // With another payee code the header's 1102123456789 no longer matches, and the file is
    // refused.
    EXPECT_EQ(Msg([&] { b.retorno(linhas); }), QStringLiteral("Agência\\Conta do arquivo inválido"));
}

// A return file is read as the bank wrote it: its payee account, wider than this model's account
// field, is taken as it is instead of stopping the reading of the bank's own file.
TEST(Banrisul, AReturnWithAWiderPayeeAccountIsReadAsTheFileSaysIt)
{
    Banrisul b;
    // With this on, the header's account replaces the payee's instead of having to match it. The
    // 13 digits split into branch 1102 and account 900015096, two digits wider than the fixture's.
    b.boleto.LeCedenteRetorno = true;
    const QStringList linhas = {
        Linha(400, {{1, "02RETORNO"}, {27, "1102900015096"}, {47, "BUFFET"}, {77, "041"}, {95, "050324"}, {386, "000000018"}}),
        Linha(400, {{1, "1"}, {63, "00000001"}, {109, "06"}, {147, "100324"}, {153, "0000000012345"}}),
        Linha(400, {{1, "9"}}),
    };
    b.retorno(linhas);
    EXPECT_EQ(b.cedente()->Conta(), QStringLiteral("900015096"));
    EXPECT_EQ(b.cedente()->Agencia(), QStringLiteral("1102"));
    ASSERT_EQ(b.boleto.ListadeBoletos().Count(), 1);
    // Typed by the user, the same account is still refused for the bank's field.
    EXPECT_TRUE(Msg([&] { b.cedente()->setConta(QStringLiteral("900015097")); }).contains(QStringLiteral("tem mais dígitos")));
}

// The same occurrence can have different codes in the two layouts, so the layout set in the
// component decides which table answers.
TEST(Banrisul, CodeTablesFollowTheRemittanceLayout)
{
    Banrisul b;
    TZUZuBanco* banco = b.boleto.Banco();
    struct Caso {
        TZUZuTipoOcorrencia tipo;
        const char* cod240;
        const char* texto240;
        const char* cod400;
        const char* texto400;
    } casos[] = {
        {toRetornoRegistroConfirmado, "02", "02–Entrada Confirmada", "02", "02–Confirmação de entrada"},
        {toRetornoLiquidado, "06", "06–Liquidação", "06", "06-Liquidação Normal"},
        {toRetornoDebitoTarifas, "28", "28–Débito de Tarifas/Custo", "46", "46-Fornecimento de Formulário Pré-Impresso"},
        {toRetornoBaixaPorProtesto, "25", "25–Protestado e Baixado", "40", "40-Baixa de Títulos Protestados"},
        {toRetornoDadosAlterados, "27", "27–Confirmação do Pedido de Alteração de Outros Dados", "16", "16-Alteração de Dados"},
        {toRetornoPagadorDDA, "02", "02–Entrada Confirmada", "47", "47-Confirmação de Entrada-Pagador DDA"},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.cod400);
        b.boleto.LayoutRemessa = c240;
        EXPECT_EQ(banco->TipoOCorrenciaToCod(k.tipo), QLatin1String(k.cod240));
        EXPECT_EQ(banco->TipoOcorrenciaToDescricao(k.tipo), QString::fromUtf8(k.texto240));
        b.boleto.LayoutRemessa = c400;
        EXPECT_EQ(banco->TipoOCorrenciaToCod(k.tipo), QLatin1String(k.cod400));
        EXPECT_EQ(banco->TipoOcorrenciaToDescricao(k.tipo), QString::fromUtf8(k.texto400));
        // The way back is checked for CNAB 400 only. In the CNAB 240 rows "02" stands for both a
        // confirmed entry and a DDA payer, so that code cannot return both types.
        EXPECT_EQ(banco->CodOcorrenciaToTipo(QString::fromLatin1(k.cod400).toInt()), k.tipo);
    }
    // A type that neither table has is written as "02".
    EXPECT_EQ(banco->TipoOCorrenciaToCod(toRetornoReservado), QStringLiteral("02"));
    // The loop leaves the layout at CNAB 400, and the checks from here on run under it.
    EXPECT_EQ(banco->CodOcorrenciaToTipo(99), toRetornoOutrasOcorrencias);
    EXPECT_EQ(banco->CodOcorrenciaToTipoRemessa(10), toRemessaSustarProtesto);
    EXPECT_EQ(banco->CodOcorrenciaToTipoRemessa(3), toRemessaRegistrar);
    TZUZuBancoClass* l = banco->BancoClass();
    EXPECT_EQ(l->CodMotivoRejeicaoToDescricao(toRetornoRegistroRecusado, QStringLiteral("01")),
              QStringLiteral("01-Código do Banco inválido"));
    // A reason means nothing without its occurrence: AA is a form fee here, but payment when the
    // title was written off.
    EXPECT_EQ(l->CodMotivoRejeicaoToDescricao(toRetornoDebitoTarifas, QStringLiteral("AA")),
              QStringLiteral("Tarifa de formulário Pré-Impresso"));
    EXPECT_EQ(l->CodMotivoRejeicaoToDescricao(toRetornoTituloEmSer, QStringLiteral("95")), QStringLiteral("Entidade Pública"));
    EXPECT_EQ(l->CodMotivoRejeicaoToDescricao(toRetornoLiquidado, QStringLiteral("08")), QStringLiteral("Em Cartório"));
    EXPECT_EQ(l->CodMotivoRejeicaoToDescricao(toRetornoInstrucaoRejeitada, QStringLiteral("12")),
              QStringLiteral("12 - Outros Motivos"));
}

// The protest term has two digits: a longer one is refused in words, never sent cut to its
// first two digits.
TEST(Banrisul, AProtestTermLongerThanTwoDigitsIsRefusedNotCut)
{
    for (TZUZuLayoutRemessa layout : {c400, c240}) {
        Banrisul b;
        b.boleto.LayoutRemessa = layout;
        TZUZuTitulo* t = b.titulo(QStringLiteral("1"), QStringLiteral("1"), Money(10), D(2024, 3, 10));
        t->setDataProtesto(D(2024, 6, 17));  // 99 days
        // The protest date stays where it was when the due date moves, which is how a term of 100
        // days gets past the setter. Cut to two digits it would read as 10 days.
        t->setVencimento(D(2024, 3, 9));     // moved afterwards: 100 days
        EXPECT_EQ(Msg([&] { b.remessa(); }), QStringLiteral("Prazo de 100 dias de protesto: o banco aceita no máximo 99 dias."))
            << int(layout);
        EXPECT_FALSE(b.arquivoGravado()) << int(layout);
    }
}

// Segment P holds three digits of write-off days: a longer term, the due date moved after
// it was set, is refused in words instead of being sent as its first three digits.
TEST(Banrisul, AWriteOffTermLongerThanThreeDigitsIsRefusedNotCut)
{
    Banrisul b;
    b.boleto.LayoutRemessa = c240;
    TZUZuTitulo* t = b.titulo(QStringLiteral("1"), QStringLiteral("1"), Money(10), D(2024, 3, 10));
    // 999 is the largest term the field holds. Moving the due date back one day then makes it
    // 1000, which cut to three digits would read as 100.
    t->setDataBaixa(D(2024, 3, 10).addDays(999));
    t->setVencimento(D(2024, 3, 9));  // moved afterwards: 1000 days
    EXPECT_EQ(Msg([&] { b.remessa(); }), QStringLiteral("Prazo de 1000 dias para baixa/devolução: o banco aceita no máximo 999 dias."));
    EXPECT_FALSE(b.arquivoGravado());
}

// The layout takes plain upper-case ASCII: an accented payer goes without its accents.
TEST(Banrisul, AccentedPayerGoesInPlainUpperCase)
{
    Banrisul x;
    TZUZuTitulo* t = x.titulo(QStringLiteral("1"), QStringLiteral("1"), Money::parse("150"), D(2027, 1, 10));
    SacadoAcentuado(t->Sacado);
    const QStringList l = x.remessa();
    ASSERT_GE(l.size(), 3);
    EXPECT_EQ(F(l[1], 235, 35).trimmed(), QStringLiteral("JOAO CONCEICAO"));
    EXPECT_EQ(F(l[1], 335, 15).trimmed(), QStringLiteral("RIBEIRAO PRETO"));
    // Covers all records, since an accent left in any field would break the plain text, not just
    // one in the name or city.
    EXPECT_TRUE(SoAscii(l));
}
