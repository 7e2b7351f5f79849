// Banestes: the two nosso-número check digits, the ASBACE key and its retry, the bar
// code, the CNAB 400 remittance and the return reader.
#include <gtest/gtest.h>

#include "LayoutTeste.h"
#include "bankslips/banks/ZUZuBancoBanestes.h"

using namespace layoutteste;

namespace {

// Checks the Banestes layout from the number printed on the slip to the files exchanged with the
// bank. The constructor sets a short account so that zero padding shows in the results: 12345
// becomes 00000012345. Titles are added first; then the bank object works out digits, key and bar
// code, or remessa writes 400-column records, while retorno goes the other way and fills the title
// list. Refusals are read through Msg and, for remittances, also through arquivoGravado. Tests
// that loop over cases build a new component in each pass, so no title or payee data carries over.
struct Banestes : Componente {
    Banestes() : Componente(cobBanestes)
    {
        TZUZuCedente* c = cedente();
        c->setAgencia(QStringLiteral("123"));
        c->setConta(QStringLiteral("12345"));
    }
    TZUZuBancoBanestes* layout() { return static_cast<TZUZuBancoBanestes*>(boleto.Banco()->BancoClass()); }
};

}  // namespace

TEST(Banestes, CheckDigitsKeyBarCodeAndDigitableLine)
{
    // Two digits by modulus 11, the second counting the first. For 00012345 the sum with weights 2
    // to 9 is 50, remainder 6, digit 5; with that 5 appended and weights 2 to 10 the sum is 75,
    // remainder 9, digit 2. A null text in a row skips the checks that need it.
    struct Caso {
        const char* nosso;
        const char* dv;
        QDate venc;
        const char* valor;
        const char* chave;
        const char* agrupada;
        const char* codigo;
        const char* linha;
    } casos[] = {
        {"00012345", "52", QDate(2024, 3, 1), "123.45", "0001234500000012345402161", "0001 2345 0000 0012 3454 0216 1",
         "02197964200000123450001234500000012345402161", "02190.00122 34500.000012 23454.021611 7 96420000012345"},
        // Remainder 1 on the second digit: the first goes up by one and the key ends "68".
        {"00000002", "72", QDate(2026, 12, 30), "1234.56", "0000000200000012345402168", "0000 0002 0000 0012 3454 0216 8",
         "02191167600001234560000000200000012345402168", "02190.00007 00200.000016 23454.021686 1 16760000123456"},
        // The first digit goes from 9 to 0.
        {"00000008", "68", QDate(2026, 12, 30), "1", "0000000800000012345402106", nullptr, nullptr, nullptr},
        {"00000001", "91", QDate(2026, 12, 30), "1", nullptr, nullptr, nullptr, nullptr},
        {"87654321", "26", QDate(2026, 12, 30), "1", nullptr, nullptr, nullptr, nullptr},
    };
    // The key's last two digits are modulus 10, then modulus 11 with weights 2 to 7. For 00000002
    // the first is 5 and the second sum 122, remainder 1, which has no digit. The first then
    // becomes 6, the sum 124, the remainder 3 and the second digit 8. For 00000008 the first goes
    // from 9 to 0, giving 06.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nosso);
        Banestes b;
        // No key has been built yet, so what remains are the six blanks that separate its seven
        // groups.
        EXPECT_EQ(b.layout()->ASBACE(), QStringLiteral("      "));
        TZUZuTitulo* t = b.titulo(QStringLiteral("2"), QLatin1String(c.nosso), Money::parse(QLatin1String(c.valor)), c.venc);
        TZUZuBanco* banco = b.boleto.Banco();
        EXPECT_EQ(banco->CalcularDigitoVerificador(t), QLatin1String(c.dv));
        EXPECT_EQ(banco->MontarCampoNossoNumero(t), QLatin1String(c.nosso) + QLatin1Char('-') + QLatin1String(c.dv));
        if (c.chave)
            EXPECT_EQ(b.layout()->CalcularCampoASBACE(t), QLatin1String(c.chave));
        if (c.codigo) {
            const QString codigo = banco->MontarCodigoBarras(t);
            // After 021, the 9 and the check digit comes the due factor. It is 9642 for 1 March
            // 2024 but 1676 for 30 December 2026, since the factor returned to 1000 on 22 February
            // 2025.
            EXPECT_EQ(codigo, QLatin1String(c.codigo));
            // ASBACE() shows the key of the last calculation, so it has to be read after the bar
            // code is built.
            EXPECT_EQ(b.layout()->ASBACE(), QLatin1String(c.agrupada));
            EXPECT_EQ(banco->MontarLinhaDigitavel(codigo, t), QLatin1String(c.linha));
        }
    }
    Banestes b;
    // A null title is accepted because this field is made from the payee alone.
    EXPECT_EQ(b.boleto.Banco()->MontarCampoCodigoCedente(nullptr), QStringLiteral("123/00000012345"));
    // A modality that is not one digit cannot make the key.
    b.cedente()->Modalidade = QStringLiteral("A");
    TZUZuTitulo* t = b.titulo(QStringLiteral("2"), QStringLiteral("1"), Money(1), D(2026, 12, 30));
    EXPECT_TRUE(Msg([&] { b.boleto.Banco()->MontarCodigoBarras(t); }).startsWith(QStringLiteral("Chave ASBACE inválida")));
    // The title itself refuses the ninth digit when the number is set, before a key or a file is
    // attempted.
    EXPECT_EQ(Msg([&] { t->setNossoNumero(QStringLiteral("123456789")); }), QStringLiteral("Tamanho Máximo do Nosso Número é: 8"));
}

// The protest term has two digits: a longer one is refused in words, never sent cut to its
// first two digits (100 days used to go to the bank as 10).
TEST(Banestes, AProtestTermLongerThanTwoDigitsIsRefusedNotCut)
{
    Banestes b;
    TZUZuTitulo* t = b.titulo(QStringLiteral("2"), QStringLiteral("1"), Money(10), D(2024, 3, 10));
    t->setDataProtesto(D(2024, 6, 17));  // 99 days
    // P6 followed by the two-digit term: 99 still fits.
    EXPECT_EQ(F(b.remessa()[1], 157, 4), QStringLiteral("P699"));
    // A second component is needed because the first has already written a file, which would spoil
    // the arquivoGravado check below.
    Banestes c;
    TZUZuTitulo* u = c.titulo(QStringLiteral("2"), QStringLiteral("1"), Money(10), D(2024, 3, 10));
    u->setDataProtesto(D(2024, 6, 17));
    u->setVencimento(D(2024, 3, 9));  // moved afterwards: 100 days
    EXPECT_EQ(Msg([&] { c.remessa(); }), QStringLiteral("Prazo de 100 dias de protesto: o banco aceita no máximo 99 dias."));
    EXPECT_FALSE(c.arquivoGravado());
}

TEST(Banestes, Cnab400ReadsBackByPosition)
{
    Banestes b;
    TZUZuTitulo* a = b.titulo(QStringLiteral("12"), QStringLiteral("12345"), Money::parse("123.45"), D(2024, 3, 10));
    a->setDataProtesto(D(2024, 3, 15));
    a->PercentualMulta = 2;
    TZUZuTitulo* c = b.titulo(QStringLiteral("2"), QStringLiteral("1"), Money::parse("7.5"), D(2024, 4, 1));
    c->Instrucao1 = QStringLiteral("1");
    c->ValorMoraJuros = Money::parse("0.12");
    c->Sacado.SacadoAvalista.Pessoa = pJuridica;  // no tax number: kind "0"

    const QStringList l = b.remessa();
    ASSERT_EQ(l.size(), 4);
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400);
        // The last six characters number the records from 1, header and trailer included.
        EXPECT_EQ(F(l[i], 395, 6).toInt(), i + 1);
    }
    EXPECT_EQ(F(l[0], 27, 11), QStringLiteral("00000012345"));
    EXPECT_EQ(F(l[0], 77, 11), QStringLiteral("021BANESTES"));
    const QString& d1 = l[1];
    EXPECT_EQ(F(d1, 2, 16), QStringLiteral("0211222333000181"));
    EXPECT_EQ(F(d1, 18, 11), QStringLiteral("00000012345"));
    // The eight-digit number and both of its check digits, 5 and 2.
    EXPECT_EQ(F(d1, 63, 10), QStringLiteral("0001234552"));
    // Code 1 and then the fine of 2.00 percent without its decimal point.
    EXPECT_EQ(F(d1, 73, 10), QStringLiteral("1000000200"));
    // Portfolio 12 goes as the single character 1, followed by 01, the code of a new registration.
    EXPECT_EQ(F(d1, 108, 3), QStringLiteral("101"));
    // Due date 100324, then the value in cents over thirteen places.
    EXPECT_EQ(F(d1, 121, 19), QStringLiteral("1003240000000012345"));
    EXPECT_EQ(F(d1, 143, 7), QStringLiteral("0050101"));
    // 15 March is five days after the due date, hence 05 behind P6.
    EXPECT_EQ(F(d1, 157, 4), QStringLiteral("P605"));
    // A title without daily interest has a 9 in front of the zeros; the second title, with 0.12,
    // has a 0 there and 12 cents at the end.
    EXPECT_EQ(F(d1, 161, 13), QStringLiteral("9000000000000"));
    EXPECT_EQ(F(d1, 174, 6), QStringLiteral("000000"));
    EXPECT_EQ(F(d1, 275, 40).trimmed(), QStringLiteral("RUA DAS FLORES100"));
    EXPECT_EQ(F(d1, 327, 8), QStringLiteral("29010120"));  // "29010-120" as digits, nothing cut
    const QString& d2 = l[2];
    EXPECT_EQ(F(d2, 93, 15), QStringLiteral("000000000000000"));
    // The instruction 1 is widened to 01, and 00 fills the place of the second one.
    EXPECT_EQ(F(d2, 157, 4), QStringLiteral("0100"));
    EXPECT_EQ(F(d2, 161, 13), QStringLiteral("0000000000012"));
    EXPECT_EQ(F(l[3], 1, 1), QStringLiteral("9"));
}

TEST(Banestes, BadInputWritesNoFile)
{
    Banestes b;
    b.titulo(QStringLiteral("2"), QStringLiteral("1"), Money(10), D(2024, 3, 10));
    // The bad title comes last, so a valid record has already been met when the error arises and
    // still no file may be left.
    b.titulo(QStringLiteral("2"), QStringLiteral("2"), Money(-10), D(2024, 3, 10));
    EXPECT_TRUE(Msg([&] { b.remessa(); }).contains(QStringLiteral("é negativo")));
    EXPECT_FALSE(b.arquivoGravado());
}

TEST(Banestes, ReadsCnab400Return)
{
    Banestes b;
    const QStringList linhas = {
        Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "00000012345"}, {47, "BUFFET"}, {77, "021BANESTES"}, {95, "050324"}}),
        Linha(400, {{1, "1"}, {2, "02"}, {4, "11222333000181"}, {38, "SEU1"}, {63, "00012345"}, {83, "07"}, {108, "2"},
                    {109, "06"}, {111, "120324"}, {117, "DOC-1"}, {147, "100324"}, {156, "0000012345"}, {174, "21"},
                    {254, "0000000012000"}, {378, "  0102  "}}),
        Linha(400, {{1, "1"}, {63, "00000001"}, {109, "29"}, {174, "AB"}}),
        Linha(400, {{1, "9"}}),
    };
    // A settlement with its fields filled in, then a nearly blank record that shows which values
    // the reader falls back to.
    b.retorno(linhas);
    EXPECT_EQ(b.boleto.DataArquivo, D(2024, 3, 5));
    ASSERT_EQ(b.boleto.ListadeBoletos().Count(), 2);
    TZUZuTitulo* a = b.boleto.ListadeBoletos()[0];
    EXPECT_EQ(a->NossoNumero(), QStringLiteral("00012345"));
    // The file has the single character 2 and the title gets it with two digits.
    EXPECT_EQ(a->Carteira(), QStringLiteral("02"));
    EXPECT_EQ(a->OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(a->EspecieDoc, QStringLiteral("DM"));
    EXPECT_EQ(a->ValorDocumento, Money::parse("123.45"));
    EXPECT_EQ(a->ValorRecebido, Money::parse("120"));
    EXPECT_EQ(a->Vencimento(), D(2024, 3, 10));
    EXPECT_EQ(a->DataCredito, D(2024, 3, 12));
    EXPECT_EQ(a->DataBaixa(), D(2024, 3, 12));
    EXPECT_EQ(a->CodigoLiquidacao, QStringLiteral("07"));
    // The eight characters at 378 are split into four pairs, and a blank pair is read as 00. Only
    // 01 and 02 have a description, so the two lists differ in length and must not be matched by
    // index.
    EXPECT_EQ(a->MotivoRejeicaoComando,
              (QStringList{QStringLiteral("00"), QStringLiteral("01"), QStringLiteral("02"), QStringLiteral("00")}));
    EXPECT_EQ(a->DescricaoMotivoRejeicaoComando, (QStringList{QStringLiteral("POR SALDO"), QStringLiteral("POR CONTA")}));
    TZUZuTitulo* c = b.boleto.ListadeBoletos()[1];
    EXPECT_EQ(c->OcorrenciaOriginal.Tipo, toRetornoOutrasOcorrencias);  // 29 is CNAB 240 only
    // AB at position 174 is no known kind and becomes DV, where 21 in the first record gives DM.
    EXPECT_EQ(c->EspecieDoc, QStringLiteral("DV"));
    EXPECT_EQ(b.boleto.Banco()->TipoOcorrenciaToDescricao(toRetornoOcorrenciasDoSacado), QStringLiteral("02-Entrada Confirmada"));
    // The code tables follow the layout set in the component: the same occurrence is described as
    // 02 in CNAB 400 and as 29 once this is changed.
    b.boleto.LayoutRemessa = c240;
    EXPECT_EQ(b.boleto.Banco()->TipoOcorrenciaToDescricao(toRetornoOcorrenciasDoSacado), QStringLiteral("29-Ocorrência do Sacado"));
    EXPECT_EQ(b.boleto.Banco()->CodMotivoRejeicaoToDescricao(toRetornoLiquidado, 9), QStringLiteral("09 - Outros Motivos"));
    // Reasons depend on the occurrence as well as the number, and a confirmed registration has no
    // text for 1.
    EXPECT_EQ(b.boleto.Banco()->CodMotivoRejeicaoToDescricao(toRetornoRegistroConfirmado, 1), QString());

    // Another payee's tax number is refused before the list changes.
    b.cedente()->setCNPJCPF(QStringLiteral("11444777000161"));
    EXPECT_EQ(Msg([&] { b.retorno(linhas); }), QStringLiteral("CNPJ\\CPF do arquivo inválido"));
    EXPECT_EQ(b.boleto.ListadeBoletos().Count(), 0);  // the component clears it before the reader
}

// The payee changes only when the file's payee is asked for, and a blank field of the file
// never blanks it.
TEST(Banestes, ReturnChangesThePayeeOnlyWhenAskedAndNeverBlanksIt)
{
    // Builds a whole return around four fields of the payee. Account and name come from the
    // header, tax number and its type from the detail, so a blank has to be harmless in both
    // records.
    const auto arquivo = [](const char* conta, const char* nome, const char* tipo, const char* inscricao) {
        return QStringList{
            Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, conta}, {47, nome}, {77, "021BANESTES"}, {95, "050324"}}),
            Linha(400, {{1, "1"}, {2, tipo}, {4, inscricao}, {63, "00012345"}, {109, "06"}}),
            Linha(400, {{1, "9"}}),
        };
    };
    struct Caso {
        const char* nome;
        bool leCedente;
        QStringList linhas;
        const char* nomeEsperado;
        const char* contaEsperada;
        const char* inscricaoEsperada;
    } casos[] = {
        {"payee kept", false, arquivo("00000012345", "BUFFET DO ARQUIVO", "02", "11222333000181"),
         "Buffet Alegria Ltda", "00000012345", "11222333000181"},
        {"payee read", true, arquivo("00000067890", "OUTRO BUFFET", "02", "11444777000161"),
         "OUTRO BUFFET", "00000067890", "11444777000161"},
        {"blank fields keep the payee", true, arquivo("", "", "  ", "              "),
         "Buffet Alegria Ltda", "00000012345", "11222333000181"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Banestes b;
        // Has to be set before retorno, which is where the payee is kept or replaced.
        b.boleto.LeCedenteRetorno = c.leCedente;
        b.retorno(c.linhas);
        EXPECT_EQ(b.boleto.ListadeBoletos().Count(), 1);
        EXPECT_EQ(b.cedente()->Nome, QString::fromUtf8(c.nomeEsperado));
        EXPECT_EQ(b.cedente()->Conta(), QLatin1String(c.contaEsperada));
        // Reduced to digits, so the comparison does not depend on punctuation in the stored
        // number.
        EXPECT_EQ(ZUZu::OnlyNumber(b.cedente()->CNPJCPF()), QLatin1String(c.inscricaoEsperada));
        // Holds in the last case too, where the type in the file is blank.
        EXPECT_EQ(b.cedente()->TipoInscricao(), pJuridica);
    }
}

// The occurrence date is the credit date of a settlement and the write-off date of an
// occurrence that writes the title off; a rejected entry (03) or a confirmed one (02) has neither.
TEST(Banestes, Cnab400CreditAndWriteOffDatesOnlyWhereTheyHappened)
{
    struct Caso {
        const char* codigo;
        TZUZuTipoOcorrencia tipo;
        bool credito, baixa;
    } casos[] = {
        {"02", toRetornoRegistroConfirmado, false, false},
        {"03", toRetornoRegistroRecusado, false, false},
        {"06", toRetornoLiquidado, true, true},
        {"09", toRetornoBaixado, false, true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.codigo);
        Banestes b;
        // The date at position 111 is the same in every case, so the occurrence code alone decides
        // whether it becomes a credit date, a write-off date or neither.
        b.retorno({Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "00000012345"}, {47, "BUFFET"}, {77, "021BANESTES"},
                               {95, "050324"}}),
                   Linha(400, {{1, "1"}, {2, "02"}, {4, "11222333000181"}, {63, "00012345"}, {108, "2"},
                               {109, QLatin1String(c.codigo)}, {111, "120324"}, {147, "100324"}}),
                   Linha(400, {{1, "9"}})});
        ASSERT_EQ(b.boleto.ListadeBoletos().Count(), 1);
        const TZUZuTitulo* t = b.boleto.ListadeBoletos()[0];
        EXPECT_EQ(t->OcorrenciaOriginal.Tipo, c.tipo);
        // QDate() is the null date, which means the field was never filled.
        EXPECT_EQ(t->DataCredito, c.credito ? D(2024, 3, 12) : QDate());
        // A settlement also closes the title, so 06 sets both dates, while 09 sets this one alone.
        EXPECT_EQ(t->DataBaixa(), c.baixa ? D(2024, 3, 12) : QDate());
    }
}

// An instruction the layout has no code for would go as "01", a new registration: refused.
TEST(Banestes, AStopProtestIsRefusedNotSentAsARegistration)
{
    Banestes x;
    TZUZuTitulo* t = x.titulo(QStringLiteral("12"), QStringLiteral("12345"), Money::parse("150"), D(2024, 3, 10));
    // Number, portfolio and due date are those of a title that goes out in the test by position,
    // so the instruction is what gets this one refused.
    t->OcorrenciaOriginal.Tipo = toRemessaSustarProtesto;
    EsperaRecusaSemCodigo(x, t, 400);
}
