// BicBanco: the slip's check digit ("P" for remainder 1), the file's check digit, the
// bar code of bank 237, the CNAB 400 remittance of bank 320 with its guarantor record
// read back field by field, the shared table of rejection reasons, and what the layout
// refuses. Expected digits and bar codes were worked out apart from this code.
#include <gtest/gtest.h>

#include "CamposRegistro.h"
#include "LayoutTeste.h"
#include "LeituraTeste.h"
#include "bankslips/banks/ZUZuBancoBic.h"
#include "bankslips/banks/ZUZuLayoutComum.h"

using namespace layoutteste;

namespace {

// A component set to BicBanco, with the payee data the Bic tests start from. The lengths matter:
// the agency of 4 digits, the account of 7 and the payee code of 3 go whole into the free field of
// the bar code, and the transmission code has the 10 characters the remittance demands. A test
// that needs another value overwrites it through cedente() after construction.
struct Bic : Componente {
    Bic() : Componente(cobBicBanco)
    {
        TZUZuCedente* c = cedente();
        c->setAgencia(QStringLiteral("1234"));
        c->AgenciaDigito = QStringLiteral("5");
        c->setConta(QStringLiteral("1234567"));
        c->ContaDigito = QStringLiteral("8");
        c->CodigoCedente = QStringLiteral("123");
        c->Modalidade = QStringLiteral("012");
        c->CodigoTransmissao = QStringLiteral("1234567890");
    }
    // Gives access to what is called on the BicBanco class itself, such as the file's check digit.
    // The cast is not checked at run time, so it holds only while the component stays on
    // cobBicBanco.
    TZUZuBancoBic* layout() { return static_cast<TZUZuBancoBic*>(boleto.Banco()->BancoClass()); }
};

// The title record as name, first column (counted from 1) and length. Each field starts where the
// one before it ends, for example 4 + 15 = 19, and the last one closes the record: 395 + 6 = 401.
// Changing one length therefore means moving all the fields after it.
const TabelaCampos DetalheBic1 = {
    {"tipo", 1, 1}, {"inscricaoTipo", 2, 2}, {"inscricao", 4, 15}, {"transmissao", 19, 10}, {"brancos1", 29, 9},
    {"brancos2", 38, 25}, {"zero", 63, 1}, {"nossoNumero", 64, 7}, {"brancos3", 71, 37}, {"carteira", 108, 1},
    {"ocorrencia", 109, 2}, {"seuNumero", 111, 10}, {"vencimento", 121, 6}, {"valor", 127, 13}, {"banco", 140, 3},
    {"agenciaCobradora", 143, 5}, {"especie", 148, 2}, {"aceite", 150, 1}, {"emissao", 151, 6},
    {"instrucoes", 157, 4}, {"mora", 161, 13}, {"dataDesconto", 174, 6}, {"desconto", 180, 13}, {"iof", 193, 13},
    {"abatimento", 206, 13}, {"sacadoTipo", 219, 2}, {"sacadoInscricao", 221, 15}, {"sacadoNome", 236, 40},
    {"endereco", 276, 40}, {"bairro", 316, 12}, {"cep", 328, 8}, {"cidade", 336, 15}, {"uf", 351, 2},
    {"multaCodigo", 353, 1}, {"multaData", 354, 6}, {"multa", 360, 13}, {"brancos4", 373, 19},
    {"diasProtesto", 392, 2}, {"nove", 394, 1}, {"sequencia", 395, 6}};

// The guarantor record that follows each title. Up to column 107 it has the same fields as the
// title record; from 108 on it holds the payer's name and the guarantor's kind and number, then
// blanks up to the sequence number.
const TabelaCampos DetalheBic2 = {
    {"tipo", 1, 1}, {"inscricaoTipo", 2, 2}, {"inscricao", 4, 15}, {"transmissao", 19, 10}, {"brancos1", 29, 9},
    {"brancos2", 38, 25}, {"zero", 63, 1}, {"nossoNumero", 64, 7}, {"brancos3", 71, 37}, {"sacadoNome", 108, 40},
    {"avalistaTipo", 148, 2}, {"avalista", 150, 15}, {"brancos4", 165, 40}, {"brancos5", 205, 190},
    {"sequencia", 395, 6}};

}  // namespace

TEST(Bic, CheckDigitsBarCodeAndPrintedFields)
{
    // The tables are tested before anything relies on them. ASSERT stops the test here, since
    // digits checked against a wrong map would mean little.
    ASSERT_TRUE(CobreRegistro(DetalheBic1, 400));
    ASSERT_TRUE(CobreRegistro(DetalheBic2, 400));

    // Slip digit: weights 2 to 7 over wallet, modality 2-3, payee code and nosso número;
    // remainder 1 gives "P". File digit: weights 2 to 9 over modality and nosso número.
    struct Caso {
        // Worked for number 1: the digits 09 12 123 000001, weighted from the right, add up to 97;
        // 97 mod 11 is 9 and 11 - 9 gives "2". Number 8 adds 14 more, 111 mod 11 is 1, hence "P".
        // The file digit runs over 012 000001: 2 + 16 + 9 = 27, remainder 5, so "6".
        const char* nosso;
        const char* slip;
        const char* arquivo;
    } casos[] = {{"1", "2", "6"}, {"8", "P", nullptr}, {"11", "P", nullptr}, {"25", "P", nullptr}};
    for (const Caso& c : casos) {
        Bic b;
        TZUZuTitulo* t = b.titulo(QStringLiteral("9"), QLatin1String(c.nosso), Money::parse("150"), D(2027, 1, 10));
        EXPECT_EQ(b.boleto.Banco()->CalcularDigitoVerificador(t), QLatin1String(c.slip)) << c.nosso;
        // A null file digit means that the case is about the slip digit alone.
        if (c.arquivo) {
            EXPECT_EQ(b.layout()->CalcularDigitoVerificadorArquivo(t), QLatin1String(c.arquivo));
        }
    }
    // File digit: remainder 0 or 10 gives "1", remainder 1 gives "0".
    for (const auto& [modalidade, nosso, esperado] :
         {std::tuple{"000", "000000", "1"}, {"000", "000005", "1"}, {"000", "000006", "0"}}) {
        // With modality 000 only the last digit counts, at weight 2: 5 gives 10, so remainder 10
        // and "1"; 6 gives 12, so remainder 1 and "0". A new component for each case keeps the
        // changed modality away from the others.
        Bic b;
        b.cedente()->Modalidade = QLatin1String(modalidade);
        TZUZuTitulo* t = b.titulo(QStringLiteral("9"), QLatin1String(nosso), Money(1), D(2027, 1, 10));
        EXPECT_EQ(b.layout()->CalcularDigitoVerificadorArquivo(t), QLatin1String(esperado)) << nosso;
    }

    Bic b;
    TZUZuTitulo* t = b.titulo(QStringLiteral("9"), QStringLiteral("1"), Money::parse("150"), D(2027, 1, 10));
    // The title was given "9" and "1"; what it hands back is already padded to two and six digits,
    // the widths the bar code and the records are built on.
    EXPECT_EQ(t->Carteira(), QStringLiteral("09"));
    EXPECT_EQ(t->NossoNumero(), QStringLiteral("000001"));
    // Between the wallet and the check digit come modality digits 2 and 3 (12), the payee code
    // (123) and the six-digit number.
    EXPECT_EQ(b.boleto.Banco()->MontarCampoNossoNumero(t), QStringLiteral("09/12123000001-2"));
    EXPECT_EQ(b.boleto.Banco()->MontarCampoCodigoCedente(t), QStringLiteral("1234-5/1234567-8"));
    const QString codigo = b.boleto.Banco()->MontarCodigoBarras(t);
    // Read in parts: bank 237, currency 9, check digit 1, due date factor 1687, amount 0000015000,
    // then the free field: agency 1234, wallet 09, modality 12, payee code 123, number 000001,
    // account 1234567 and a closing 0.
    EXPECT_EQ(codigo, QStringLiteral("23791168700000150001234091212300000112345670"));
    // The digitable line cuts the same 25 free digits into 5, 10 and 10, each group closed by its
    // own digit: 12340, 9121230000 and 0112345670. The general check digit, the factor and the
    // amount come last.
    EXPECT_EQ(b.boleto.Banco()->MontarLinhaDigitavel(codigo, t),
              QStringLiteral("23791.23405 91212.300007 01123.456707 1 16870000015000"));

    // Parts of the free field that would shift the others are refused.
    b.cedente()->CodigoCedente = QStringLiteral("1234");
    EXPECT_TRUE(Msg([&] { b.boleto.Banco()->MontarCodigoBarras(t); }).startsWith(QStringLiteral("Código do cedente \"1234\"")));
    // The good payee code is put back first, so that the next refusal can come from the wallet
    // alone.
    b.cedente()->CodigoCedente = QStringLiteral("123");
    t->setCarteira(QStringLiteral("ABC"));
    EXPECT_TRUE(Msg([&] { b.boleto.Banco()->MontarCodigoBarras(t); }).startsWith(QStringLiteral("Carteira \"ABC\"")));
    // Unlike the wallet, which fails only once the bar code is built, a number that is too long is
    // refused by the setter itself.
    EXPECT_EQ(Msg([&] { t->setNossoNumero(QStringLiteral("1234567")); }), QStringLiteral("Tamanho Máximo do Nosso Número é: 6"));
}

TEST(Bic, Cnab400ReadsEveryTitleBackByTheTable)
{
    // Two titles chosen to differ in as many fields as possible: the first has a protest, fine,
    // interest, discount and a company guarantor; the second has its own instructions, an unlisted
    // document kind and a person as guarantor. One is given wallet "9" and the other "09", and
    // both are accepted.
    Bic b;
    TZUZuTitulo* a = b.titulo(QStringLiteral("9"), QStringLiteral("1"), Money::parse("150"), D(2027, 1, 10));
    a->setDataProtesto(D(2027, 1, 15));
    a->PercentualMulta = 2;
    a->ValorMoraJuros = Money::parse("0.5");
    a->ValorDesconto = Money::parse("3");
    a->DataDesconto = D(2027, 1, 5);
    a->EspecieDoc = QStringLiteral("NP");
    a->Sacado.SacadoAvalista.NomeAvalista = QStringLiteral("Avalista SA");
    a->Sacado.SacadoAvalista.CNPJCPF = QStringLiteral("11.444.777/0001-61");
    TZUZuTitulo* c = b.titulo(QStringLiteral("09"), QStringLiteral("25"), Money::parse("20.05"), D(2027, 2, 28));
    c->OcorrenciaOriginal.Tipo = toRemessaOutrasOcorrencias;
    c->Instrucao1 = QStringLiteral("6");
    c->Instrucao2 = QStringLiteral("12");
    c->EspecieDoc = QStringLiteral("XY");
    // A date this old stands for no discount date; the record must show zeros in its place.
    c->DataDesconto = D(1999, 12, 31);
    c->Sacado.Pessoa = pJuridica;
    c->Sacado.SacadoAvalista.CNPJCPF = QStringLiteral("111.444.777-35");

    const QStringList l = b.remessa(7);
    // Header, two records for each of the two titles, and trailer: 1 + 2 x 2 + 1 = 6. The fixed
    // indexes below depend on this order.
    ASSERT_EQ(l.size(), 6);
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400);
        // The sequence number runs through the whole file, guarantor records included, and does
        // not restart at each title.
        EXPECT_EQ(F(l[i], 395, 6), QStringLiteral("%1").arg(i + 1, 6, 10, QLatin1Char('0')));
    }
    const QString& h = l[0];
    // The transmission code stands in columns 27 to 36 and the modality in 44 to 46, with blanks
    // around them.
    EXPECT_EQ(F(h, 1, 46), QStringLiteral("01REMESSA02COBRANCA       1234567890       012"));
    EXPECT_EQ(F(h, 47, 30).trimmed(), QStringLiteral("BUFFET ALEGRIA LTDA"));
    // The last seven digits are the file number handed to remessa(7). The bank here is 320, while
    // the bar code of the same title opens with 237.
    EXPECT_EQ(F(h, 77, 39), QStringLiteral("320BICBANCO       16122601600BPI0000007"));
    EXPECT_EQ(F(h, 116, 279).trimmed(), QString());
    EXPECT_EQ(F(l[5], 1, 394), QStringLiteral("9") + QString(393, QLatin1Char(' ')));

    // First title: protest five days after the due date, a fine, a company guarantor.
    auto r = LerCampos(l[1], DetalheBic1);
    EXPECT_EQ(r["tipo"], QStringLiteral("1"));
    // Type 02 marks a company. Its 14-digit CNPJ is padded with a zero on the left to fill 15
    // columns.
    EXPECT_EQ(r["inscricaoTipo"] + r["inscricao"], QStringLiteral("02011222333000181"));
    EXPECT_EQ(r["transmissao"], QStringLiteral("1234567890"));
    EXPECT_EQ(r["brancos1"] + r["brancos2"] + r["brancos3"] + r["brancos4"], QString(90, QLatin1Char(' ')));
    // The number 000001 followed by the file digit 6. The slip of this same title shows 2, so the
    // two digits must not be swapped.
    EXPECT_EQ(r["zero"] + r["nossoNumero"], QStringLiteral("00000016"));
    // The record carries wallet code 4, not the title's own 09.
    EXPECT_EQ(r["carteira"], QStringLiteral("4"));
    EXPECT_EQ(r["ocorrencia"], QStringLiteral("01"));
    EXPECT_EQ(r["seuNumero"].trimmed(), QStringLiteral("SEU1"));
    EXPECT_EQ(D6(l[1], 121), D(2027, 1, 10));
    EXPECT_EQ(V(l[1], 127, 13), Money::parse("150"));
    EXPECT_EQ(r["banco"] + r["agenciaCobradora"], QStringLiteral("32000900"));
    EXPECT_EQ(r["especie"] + r["aceite"], QStringLiteral("02N"));
    EXPECT_EQ(D6(l[1], 151), D(2026, 12, 1));
    // A title with protest days writes 0700 here, and the days themselves go to column 392.
    EXPECT_EQ(r["instrucoes"], QStringLiteral("0700"));
    EXPECT_EQ(V(l[1], 161, 13), Money::parse("0.5"));
    EXPECT_EQ(D6(l[1], 174), D(2027, 1, 5));
    EXPECT_EQ(V(l[1], 180, 13), Money::parse("3"));
    EXPECT_EQ(r["iof"] + r["abatimento"], QString(26, QLatin1Char('0')));
    EXPECT_EQ(r["sacadoTipo"] + r["sacadoInscricao"], QStringLiteral("01000011144477735"));
    EXPECT_EQ(r["sacadoNome"].trimmed(), QStringLiteral("MARIA DAS FESTAS"));
    EXPECT_EQ(r["endereco"].trimmed(), QStringLiteral("RUA DAS FLORES100"));
    EXPECT_EQ(r["bairro"].trimmed() + r["cep"] + r["cidade"].trimmed() + r["uf"], QStringLiteral("CENTRO29010120VITORIAES"));
    EXPECT_EQ(r["multaCodigo"], QStringLiteral("2"));
    // No fine date was set, so the fine starts on the day after the due date.
    EXPECT_EQ(D6(l[1], 354), D(2027, 1, 11));
    // A rate with two implied decimals: 2 % goes as 200.
    EXPECT_EQ(r["multa"], QStringLiteral("0000000000200"));
    EXPECT_EQ(r["diasProtesto"] + r["nove"], QStringLiteral("059"));

    auto g = LerCampos(l[2], DetalheBic2);
    EXPECT_EQ(g["tipo"] + g["inscricaoTipo"] + g["inscricao"] + g["transmissao"], QStringLiteral("2020112223330001811234567890"));
    EXPECT_EQ(g["zero"] + g["nossoNumero"], QStringLiteral("00000016"));
    EXPECT_EQ(g["sacadoNome"].trimmed(), QStringLiteral("MARIA DAS FESTAS"));
    EXPECT_EQ(g["avalistaTipo"] + g["avalista"], QStringLiteral("02011444777000161"));
    // The blanks add up to 9 + 25 + 37 + 40 + 190 = 301. The guarantor's name was set on the
    // title, yet it appears nowhere in this record; only the kind and number do.
    EXPECT_EQ(g["brancos1"] + g["brancos2"] + g["brancos3"] + g["brancos4"] + g["brancos5"], QString(301, QLatin1Char(' ')));

    // Second title: occurrence 31 writes its instructions, no protest days, no fine.
    r = LerCampos(l[3], DetalheBic1);
    EXPECT_EQ(r["ocorrencia"], QStringLiteral("31"));
    // Instruction "6" is padded to 06 and joined to 12.
    EXPECT_EQ(r["instrucoes"], QStringLiteral("0612"));
    EXPECT_EQ(r["diasProtesto"], QStringLiteral("  "));
    // A document kind with no code of its own passes through unchanged, while "NP" became 02 in
    // the first title.
    EXPECT_EQ(r["especie"], QStringLiteral("XY"));
    EXPECT_EQ(r["dataDesconto"], QStringLiteral("000000"));
    EXPECT_EQ(r["sacadoTipo"], QStringLiteral("02"));
    // Without a fine the code is 3, not 2, and the amount is all zeros.
    EXPECT_EQ(r["multaCodigo"] + r["multa"], QStringLiteral("3") + QString(13, QLatin1Char('0')));
    g = LerCampos(l[4], DetalheBic2);
    EXPECT_EQ(g["avalistaTipo"] + g["avalista"], QStringLiteral("01000011144477735"));
}

TEST(Bic, InstructionsAndGuarantorKinds)
{
    // Each case sets the occurrence, protest days and guarantor, and expects three slices of the
    // file. Protest days win over the occurrence: even with toRemessaOutrasOcorrencias the
    // instructions are 0700. A guarantor number made of spaces counts as none, giving a blank kind
    // and fifteen zeros.
    struct Caso {
        const char* nome;
        TZUZuTipoOcorrencia ocorrencia;
        int diasProtesto;
        const char* avalista;
        const char* instrucoes;
        const char* dias;
        const char* tipoAvalista;
    } casos[] = {
        {"plain", toRemessaRegistrar, 0, "", "9999", "  ", "  000000000000000"},
        {"protest", toRemessaBaixar, 10, "   ", "0700", "10", "  000000000000000"},
        {"other occurrences with protest", toRemessaOutrasOcorrencias, 3, "12345678901", "0700", "03", "01000012345678901"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Bic b;
        TZUZuTitulo* t = b.titulo(QStringLiteral("9"), QStringLiteral("1"), Money(10), D(2027, 1, 10));
        t->OcorrenciaOriginal.Tipo = c.ocorrencia;
        t->setDiasDeProtesto(c.diasProtesto);
        t->Sacado.SacadoAvalista.CNPJCPF = QLatin1String(c.avalista);
        const QStringList l = b.remessa();
        // The guarantor record is written even when the title has no guarantor, so one title
        // always makes four lines.
        ASSERT_EQ(l.size(), 4);
        EXPECT_EQ(F(l[1], 157, 4), QLatin1String(c.instrucoes));
        EXPECT_EQ(F(l[1], 392, 2), QLatin1String(c.dias));
        EXPECT_EQ(F(l[2], 148, 17), QLatin1String(c.tipoAvalista));
    }
}

TEST(Bic, RefusedValuesWriteNoFile)
{
    // Each case spoils one value of an otherwise good title, so the start of the message shows
    // which rule refused it. A transmission code that is too short is refused by a message about
    // the code; one that is too long, by the message of the header record it would not fit.
    struct Caso {
        const char* nome;
        std::function<void(Bic&, TZUZuTitulo*)> preparar;
        const char* inicio;
    } casos[] = {
        {"wallet other than 09", [](Bic&, TZUZuTitulo* t) { t->setCarteira(QStringLiteral("12")); },
         "Carteira \"12\" não é aceita na remessa do BicBanco"},
        {"short transmission code", [](Bic& b, TZUZuTitulo*) { b.cedente()->CodigoTransmissao = QStringLiteral("123456789"); },
         "Código de transmissão do cedente \"123456789\" deve ter 10 caracteres"},
        {"long transmission code", [](Bic& b, TZUZuTitulo*) { b.cedente()->CodigoTransmissao = QStringLiteral("12345678901"); },
         "Registro \"Header\""},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Bic b;
        TZUZuTitulo* t = b.titulo(QStringLiteral("9"), QStringLiteral("1"), Money(10), D(2027, 1, 10));
        c.preparar(b, t);
        // The text after << is built only when the expectation fails, so the second remessa() call
        // does not run in a passing test.
        EXPECT_TRUE(Msg([&] { b.remessa(); }).startsWith(QString::fromUtf8(c.inicio))) << Msg([&] { b.remessa(); }).toStdString();
        EXPECT_FALSE(b.arquivoGravado());
    }
    Bic b;
    b.titulo(QStringLiteral("9"), QStringLiteral("1"), Money(10), D(2027, 1, 10));
    // This layout writes CNAB 400 only. Asking for 240, or for the CNAB 400 return reader further
    // down, must end in an error that names the missing function, with no file left behind.
    b.boleto.LayoutRemessa = c240;
    EXPECT_TRUE(Msg([&] { b.remessa(); }).startsWith(QStringLiteral("Função GerarRemessa240 não implementada  para o banco Bradesco")));
    EXPECT_FALSE(b.arquivoGravado());
    QStringList vazio{QString(400, QLatin1Char(' '))};
    EXPECT_TRUE(Msg([&] { b.boleto.Banco()->LerRetorno400(vazio); }).startsWith(QStringLiteral("Função LerRetorno400 não implementada")));
}

TEST(Bic, OccurrenceCodesAndTheSharedReasons)
{
    Bic b;
    TZUZuBanco* d = b.boleto.Banco();
    // The way back is not always the inverse. Code 99 reads as a refusal, which then writes 03;
    // code 40, not listed, reads as toRetornoOutrasOcorrencias, which gives "01" and an empty
    // description.
    struct Caso {
        int codigo;
        TZUZuTipoOcorrencia tipo;
        const char* cod;
        const char* descricao;
    } casos[] = {
        {2, toRetornoRegistroConfirmado, "02", "02-Entrada Confirmada"},
        {3, toRetornoRegistroRecusado, "03", "03-Entrada Rejeitada"},
        {99, toRetornoRegistroRecusado, "03", "03-Entrada Rejeitada"},
        {16, toRetornoTituloPagoEmCheque, "16", "16-Titulo Pago em Cheque - Vinculado"},
        {22, toRetornoTituloPagamentoCancelado, "22", "22-Titulo com Pagamento Cancelado"},
        {35, toRetornoDesagendamentoDebitoAutomatico, "35", "35-Desagendamento do débito automático"},
        {40, toRetornoOutrasOcorrencias, "01", ""},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(d->CodOcorrenciaToTipo(c.codigo), c.tipo) << c.codigo;
        EXPECT_EQ(d->TipoOCorrenciaToCod(c.tipo), QLatin1String(c.cod)) << c.codigo;
        // The descriptions contain accents, so they are decoded as UTF-8; QLatin1String would make
        // two characters of one "é".
        EXPECT_EQ(d->TipoOcorrenciaToDescricao(c.tipo), QString::fromUtf8(c.descricao)) << c.codigo;
    }
    EXPECT_EQ(d->TipoOcorrenciaToCodRemessa(toRemessaBaixar), QStringLiteral("01"));
    for (const auto& [codigo, tipo] : {std::pair{2, toRemessaBaixar}, {4, toRemessaConcederAbatimento},
                                       {31, toRemessaOutrasOcorrencias}, {1, toRemessaRegistrar}, {7, toRemessaRegistrar}})
        EXPECT_EQ(d->CodOcorrenciaToTipoRemessa(codigo), tipo) << codigo;
    EXPECT_EQ(d->CodMotivoRejeicaoToDescricao(toRetornoLiquidado, 0), QStringLiteral("00-Titulo pago com dinheiro"));
    // The lookup by text answers empty even for "00", a code the lookup by number has just found.
    EXPECT_EQ(b.layout()->CodMotivoRejeicaoToDescricao(toRetornoLiquidado, QStringLiteral("00")), QString());
}

// The one table of the three layouts: its size, its odd texts and the fallback.
TEST(MotivosBicNordesteHSBC, TableAndFallback)
{
    const auto& tabela = ZUZuLayout::MotivosBicNordesteHSBC();
    EXPECT_EQ(tabela.size(), 14u);
    // The table is a map of maps, occurrence to code to text, so its entries must be added up one
    // occurrence at a time. The total catches an entry lost or repeated anywhere, also in the
    // occurrences not checked by size.
    size_t entradas = 0;
    for (const auto& [tipo, motivos] : tabela)
        entradas += motivos.size();
    EXPECT_EQ(entradas, 267u);
    EXPECT_EQ(tabela.at(toRetornoDebitoTarifas).size(), 103u);
    EXPECT_EQ(tabela.at(toRetornoRegistroConfirmado).size(), 28u);
    EXPECT_EQ(tabela.at(toRetornoRegistroRecusado).size(), 34u);

    // The same code can mean different things by occurrence: 0 is a cash payment under
    // toRetornoLiquidado and an accepted occurrence under toRetornoBaixadoViaArquivo. Listed texts
    // come back exactly as stored, some with "=" or with no code in front. The fallback shows two
    // digits: 7 gives "07" and 123 gives "12".
    struct Caso {
        TZUZuTipoOcorrencia tipo;
        int codigo;
        const char* texto;
    } casos[] = {
        {toRetornoLiquidado, 0, "00-Titulo pago com dinheiro"},
        {toRetornoLiquidado, 7, "07 - Outros Motivos"},
        {toRetornoLiquidado, 42, "42-Rateio nao efetuado"},
        {toRetornoAbatimentoConcedido, 3, "03 - Outros Motivos"},
        {toRetornoBaixadoViaArquivo, 10, "10=Baixa comandada pelo cliente"},
        {toRetornoBaixadoViaArquivo, 0, "00-Ocorrencia aceita"},
        {toRetornoRegistroConfirmado, 5, "05 - Outros Motivos"},
        {toRetornoRegistroRecusado, 3, "03-Codigo da Ocorrencia Invalida"},
        {toRetornoRegistroRecusado, 65, "Limite excedido"},
        {toRetornoRegistroRecusado, 75, "Debito nao agendado - Tipo de numero de inscricao de debitado invalido"},
        {toRetornoLiquidadoEmCartorio, 15, "15-Pago com cheque"},
        {toRetornoDebitoTarifas, 2, "02-Tarifa de permanência título cadastrado"},
        {toRetornoDebitoTarifas, 107, "107-Extrato de protesto"},
        {toRetornoDebitoTarifas, 110, "110-Tarifa email cobranca - ativa eletronica"},
        {toRetornoDebitoTarifas, 7, "07 - Outros Motivos"},
        {toRetornoDesagendamentoDebitoAutomatico, 81, "81-Tentativas esgotadas, baixado"},
        {toRetornoOcorrenciasDoSacado, 116, "116-Sacado aceita/reconhece o faturamento"},
        {toRetornoAlteracaoOutrosDadosRejeitada, 1, "01-Código do Banco inválido"},
        {toRetornoEntradaRejeitaCEPIrregular, 48, "48-CEP invalido"},
        {toRetornoBaixadoInstAgencia, 0, "00-Baixado conforme instrucoes na agencia"},
        {toRetornoComandoRecusado, 123, "12 - Outros Motivos"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ZUZuLayout::MotivoBicNordesteHSBC(c.tipo, c.codigo), QString::fromUtf8(c.texto)) << c.codigo;
    // Every entry of the tariffs begins with its own code.
    for (const auto& [codigo, texto] : tabela.at(toRetornoDebitoTarifas))
        EXPECT_TRUE(texto.startsWith(QString::number(codigo).rightJustified(2, QLatin1Char('0')) + QLatin1Char('-'))) << texto.toStdString();
}

// The layout takes plain upper-case ASCII: an accented payer goes without its accents.
TEST(Bic, AccentedPayerGoesInPlainUpperCase)
{
    Bic x;
    TZUZuTitulo* t = x.titulo(QStringLiteral("9"), QStringLiteral("1"), Money::parse("150"), D(2027, 1, 10));
    SacadoAcentuado(t->Sacado);
    const QStringList l = x.remessa();
    // Stops the test before l[1] is read from a list that is too short.
    ASSERT_GE(l.size(), 3);
    EXPECT_EQ(F(l[1], 236, 40).trimmed(), QStringLiteral("JOAO CONCEICAO"));
    EXPECT_EQ(F(l[1], 336, 15).trimmed(), QStringLiteral("RIBEIRAO PRETO"));
    // The two fields above cover only the name and city; this covers every record of the file.
    EXPECT_TRUE(SoAscii(l));
}

// An instruction the layout has no code for would go as "01", a new registration: refused.
TEST(Bic, AStopProtestIsRefusedNotSentAsARegistration)
{
    Bic x;
    TZUZuTitulo* t = x.titulo(QStringLiteral("9"), QStringLiteral("1"), Money::parse("150"), D(2027, 1, 10));
    t->OcorrenciaOriginal.Tipo = toRemessaSustarProtesto;
    // The message quotes the number as the title holds it, padded to six digits, so it is taken
    // from the title and not from the "1" given above.
    EXPECT_EQ(Msg([&] { x.remessa(); }),
              QStringLiteral("A ocorrência \"Remessa Sustar Protesto\" do título %1 não tem código no layout CNAB400 "
                             "do Bradesco e não pode ser enviada.")
                  .arg(t->NossoNumero()));
    EXPECT_FALSE(x.arquivoGravado());
}
