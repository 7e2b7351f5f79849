// Banco do Nordeste: the nosso-número digit (weights 2 to 8), the operation type of
// wallet "I", the bar code, the CNAB 400 remittance read back field by field, and the
// return file with one rejection flag per column. Expected digits and bar codes were
// worked out apart from this code.
#include <gtest/gtest.h>

#include "CamposRegistro.h"
#include "LayoutTeste.h"
#include "LeituraTeste.h"
#include "bankslips/banks/ZUZuBancoNordeste.h"

using namespace layoutteste;

namespace {

// A component set up for this bank with a complete payee. The tests change only what they are
// about, and the expected texts rely on agency 1234 and account 12345-6, which the files show
// padded to 0012345.
struct Nordeste : Componente {
    Nordeste() : Componente(cobBancoDoNordeste)
    {
        TZUZuCedente* c = cedente();
        c->setAgencia(QStringLiteral("1234"));
        c->AgenciaDigito = QStringLiteral("0");
        c->setConta(QStringLiteral("12345"));
        c->ContaDigito = QStringLiteral("6");
    }
    // The cast is not checked at run time. It holds because the constructor fixes the bank, so a
    // test must not switch the component to another one before calling this.
    TZUZuBancoNordeste* layout() { return static_cast<TZUZuBancoNordeste*>(boleto.Banco()->BancoClass()); }
};

// The detail record as name, first column and width. The fields must follow each other without gap
// or overlap: multa starts at 32 with width 2, so the next one starts at 34, and sequencia, 395
// with width 6, ends at column 400. LerCampos cuts a line by this table and gives the pieces by
// name.
const TabelaCampos DetalheNordeste = {
    {"tipo", 1, 1}, {"brancos1", 2, 16}, {"agencia", 18, 4}, {"zeros1", 22, 2}, {"conta", 24, 7}, {"contaDigito", 31, 1},
    {"multa", 32, 2}, {"brancos2", 34, 4}, {"seuNumero", 38, 25}, {"nossoNumero", 63, 7}, {"digito", 70, 1},
    {"zeros2", 71, 10}, {"zeros3", 81, 6}, {"desconto1", 87, 13}, {"brancos3", 100, 8}, {"cobranca", 108, 1},
    {"ocorrencia", 109, 2}, {"documento", 111, 10}, {"vencimento", 121, 6}, {"valor", 127, 13}, {"zeros4", 140, 7},
    {"branco4", 147, 1}, {"especie", 148, 2}, {"aceite", 150, 1}, {"emissao", 151, 6}, {"instrucoes", 157, 4},
    {"mora", 161, 13}, {"dataDesconto", 174, 6}, {"desconto", 180, 13}, {"iof", 193, 13}, {"abatimento", 206, 13},
    {"sacadoTipo", 219, 2}, {"sacadoInscricao", 221, 14}, {"sacadoNome", 235, 40}, {"endereco", 275, 40},
    {"complemento", 315, 12}, {"cep", 327, 8}, {"cidade", 335, 15}, {"uf", 350, 2}, {"mensagem", 352, 40},
    {"fim", 392, 3}, {"sequencia", 395, 6}};

}  // namespace

TEST(Nordeste, CheckDigitOperationTypeAndBarCodes)
{
    // The field-by-field test leans on this table, so a hole or overlap in it is caught here
    // first.
    ASSERT_TRUE(CobreRegistro(DetalheNordeste, 400));
    // The bar code 00493168700000150001234001234560001234321000 splits into bank 004, currency 9,
    // check digit 3, due factor 1687, value 0000015000, agency 1234, account 0012345-6,
    // nosso-número 0001234-3, operation 21 and 000. With wallet "I" the operation is 51, which
    // also changes the general check digit from 3 to 7 and the third group of the typed line.
    struct Caso {
        const char* carteira;
        const char* operacao;
        const char* codigo;
        const char* linha;
    } casos[] = {
        {"21", "21", "00493168700000150001234001234560001234321000", "00491.23409 01234.560009 12343.210006 3 16870000015000"},
        {"I", "51", "00497168700000150001234001234560001234351000", "00491.23409 01234.560009 12343.510009 7 16870000015000"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.carteira);
        Nordeste n;
        // The due factor restarted at 1000 on 22 February 2025; 10 January 2027 is 687 days later,
        // which gives 1687.
        TZUZuTitulo* t = n.titulo(QLatin1String(c.carteira), QStringLiteral("1234"), Money::parse("150"), D(2027, 1, 10));
        EXPECT_EQ(t->NossoNumero(), QStringLiteral("0001234"));
        // From the right, 4x2 + 3x3 + 2x4 + 1x5 = 30; the remainder by 11 is 8, and 11 - 8 = 3.
        // The leading zeros add nothing.
        EXPECT_EQ(n.boleto.Banco()->CalcularDigitoVerificador(t), QStringLiteral("3"));
        EXPECT_EQ(n.boleto.Banco()->MontarCampoNossoNumero(t), QStringLiteral("0001234-3"));
        EXPECT_EQ(n.boleto.Banco()->MontarCampoCarteira(t), QLatin1String(c.operacao));
        // Wallet 21 stands for itself, while "I" is translated to 51.
        EXPECT_EQ(n.layout()->CarteiraToTipoOperacao(QLatin1String(c.carteira)), QLatin1String(c.operacao));
        const QString codigo = n.boleto.Banco()->MontarCodigoBarras(t);
        EXPECT_EQ(codigo, QLatin1String(c.codigo));
        EXPECT_EQ(n.boleto.Banco()->MontarLinhaDigitavel(codigo, t), QLatin1String(c.linha));
    }
    // Remainders 0 and 1 give 0.
    for (const char* nosso : {"0", "6"}) {
        // Number 0 sums to 0. Number 6 gives 6x2 = 12, remainder 1, where 11 - 1 would be 10 and
        // not fit in one digit.
        Nordeste n;
        TZUZuTitulo* t = n.titulo(QStringLiteral("21"), QLatin1String(nosso), Money(1), D(2027, 1, 10));
        EXPECT_EQ(n.boleto.Banco()->CalcularDigitoVerificador(t), QStringLiteral("0")) << nosso;
    }
    Nordeste n;
    // The payee text needs no title, so a null one is accepted; the account is padded to seven
    // digits.
    EXPECT_EQ(n.boleto.Banco()->MontarCampoCodigoCedente(nullptr), QStringLiteral("1234 / 0012345-6"));
    // A wallet that is not two characters makes a bar code of another length.
    TZUZuTitulo* t = n.titulo(QStringLiteral("ABC"), QStringLiteral("1"), Money(1), D(2027, 1, 10));
    EXPECT_TRUE(Msg([&] { n.boleto.Banco()->MontarCodigoBarras(t); }).startsWith(QStringLiteral("Código de barras inválido")));
}

TEST(Nordeste, Cnab400ReadsEveryTitleBackByTheTable)
{
    Nordeste n;
    n.cedente()->CaracTitulo = tcCaucionada;
    TZUZuTitulo* a = n.titulo(QStringLiteral("21"), QStringLiteral("1234"), Money::parse("150"), D(2027, 1, 10));
    // Ten days after the due date; it comes back in the instructions as 06 followed by 10.
    a->setDataProtesto(D(2027, 1, 20));
    a->PercentualMulta = 3;
    a->ValorDesconto = Money::parse("1.25");
    a->DataDesconto = D(2027, 1, 5);
    a->Sacado.Complemento = QStringLiteral("Sala 2");
    // Only the first line of the message is expected in the record; the second is there to show
    // that it is left out.
    a->Mensagem = QStringList{QStringLiteral("Nao receber apos 30 dias"), QStringLiteral("outra")};
    TZUZuTitulo* b = n.titulo(QStringLiteral("21"), QStringLiteral("77"), Money::parse("20.05"), D(2027, 2, 28));
    // This type is sent as occurrence 31, and the two instructions set by hand go out padded to 01
    // and 02.
    b->OcorrenciaOriginal.Tipo = toRemessaOutrasOcorrencias;
    b->Instrucao1 = QStringLiteral("1");
    b->Instrucao2 = QStringLiteral("2");
    b->PercentualMulta = 2;
    b->EspecieDoc = QStringLiteral("DS");

    const QStringList l = n.remessa(7);
    // Header, two titles and trailer.
    ASSERT_EQ(l.size(), 4);
    for (int i = 0; i < l.size(); ++i) {
        EXPECT_EQ(l[i].size(), 400);
        // The sequence number in the last six columns counts all lines from 1, header and trailer
        // included.
        EXPECT_EQ(F(l[i], 395, 6).toInt(), i + 1);
    }
    // Agency in columns 27 to 30, two zeros, account in 33 to 39 and its digit in 40; the return
    // header used further down has the payee in the same places.
    EXPECT_EQ(F(l[0], 1, 46), QStringLiteral("01REMESSA01COBRANCA       12340000123456      "));
    EXPECT_EQ(F(l[0], 47, 30).trimmed(), QStringLiteral("BUFFET ALEGRIA LTDA"));
    // Bank number in 77 to 79, bank name in 80 to 94, then the file date as day, month and
    // two-digit year: 16 December 2026.
    EXPECT_EQ(F(l[0], 77, 24), QStringLiteral("004B. DO NORDESTE 161226"));
    EXPECT_EQ(F(l[0], 101, 294).trimmed(), QString());

    auto r = LerCampos(l[1], DetalheNordeste);
    EXPECT_EQ(r["tipo"] + r["brancos1"], QStringLiteral("1") + QString(16, QLatin1Char(' ')));
    EXPECT_EQ(r["agencia"] + r["zeros1"] + r["conta"] + r["contaDigito"], QStringLiteral("12340000123456"));
    EXPECT_EQ(r["multa"], QStringLiteral("03"));
    EXPECT_EQ(r["seuNumero"].trimmed(), QStringLiteral("SEU1"));
    EXPECT_EQ(r["nossoNumero"] + r["digito"], QStringLiteral("00012343"));
    EXPECT_EQ(r["zeros2"] + r["zeros3"], QString(16, QLatin1Char('0')));
    // The discount of 1,25 is written twice, here and again from column 180, so both places are
    // checked.
    EXPECT_EQ(V(l[1], 87, 13), Money::parse("1.25"));
    EXPECT_EQ(r["cobranca"], QStringLiteral("I"));
    EXPECT_EQ(r["ocorrencia"], QStringLiteral("01"));
    EXPECT_EQ(r["documento"].trimmed(), QStringLiteral("DOC-1"));
    EXPECT_EQ(D6(l[1], 121), D(2027, 1, 10));
    EXPECT_EQ(V(l[1], 127, 13), Money::parse("150"));
    // Seven zeros, one blank, kind 01 and acceptance N, neither of which the test sets on the
    // title.
    EXPECT_EQ(r["zeros4"] + r["branco4"] + r["especie"] + r["aceite"], QStringLiteral("0000000 01N"));
    EXPECT_EQ(r["instrucoes"], QStringLiteral("0610"));
    EXPECT_EQ(D6(l[1], 174), D(2027, 1, 5));
    EXPECT_EQ(V(l[1], 180, 13), Money::parse("1.25"));
    // Type 01, then the eleven-digit CPF filled with zeros on the left to fourteen.
    EXPECT_EQ(r["sacadoTipo"] + r["sacadoInscricao"], QStringLiteral("0100011144477735"));
    EXPECT_EQ(r["endereco"].trimmed(), QStringLiteral("RUA DAS FLORES 100"));
    EXPECT_EQ(r["complemento"].trimmed(), QStringLiteral("SALA 2"));
    EXPECT_EQ(r["cep"] + r["cidade"].trimmed() + r["uf"], QStringLiteral("29010120VITORIAES"));
    EXPECT_EQ(r["mensagem"].trimmed(), QStringLiteral("NAO RECEBER APOS 30 DIAS"));
    EXPECT_EQ(r["fim"], QStringLiteral("990"));

    // The second title has no discount date and no message, so it shows how empty values are
    // written: zeros for the date, blanks for the text.
    r = LerCampos(l[2], DetalheNordeste);
    EXPECT_EQ(r["multa"], QStringLiteral("02"));
    EXPECT_EQ(r["ocorrencia"] + r["instrucoes"], QStringLiteral("310102"));
    EXPECT_EQ(r["especie"], QStringLiteral("12"));
    EXPECT_EQ(r["dataDesconto"] + r["mensagem"].trimmed(), QStringLiteral("000000"));
    // Apart from the leading 9 and the sequence number, the trailer is blank; it carries no
    // totals.
    EXPECT_EQ(F(l[3], 1, 394), QStringLiteral("9") + QString(393, QLatin1Char(' ')));
}

TEST(Nordeste, CollectionKindAtPosition108)
{
    // For simple and linked titles the code depends on who issues the slip: 1 and 2 when the bank
    // does, 4 and 5 when the client does. Pledged and discounted titles are expected as I, each
    // tried with one issuer.
    struct Caso {
        TZUZuCaracTitulo carac;
        TZUZuResponEmissao emissao;
        const char* esperado;
    } casos[] = {{tcSimples, tbBancoEmite, "1"}, {tcSimples, tbCliEmite, "4"}, {tcVinculada, tbBancoEmite, "2"},
                 {tcVinculada, tbCliEmite, "5"}, {tcCaucionada, tbBancoEmite, "I"}, {tcDescontada, tbCliEmite, "I"}};
    for (const Caso& c : casos) {
        Nordeste n;
        n.cedente()->CaracTitulo = c.carac;
        n.cedente()->ResponEmissao = c.emissao;
        n.titulo(QStringLiteral("21"), QStringLiteral("1"), Money(10), D(2027, 1, 10));
        // Index 1 is the only title, after the header. The casts print the enum values as numbers
        // when a case fails.
        EXPECT_EQ(F(n.remessa()[1], 108, 1), QLatin1String(c.esperado)) << int(c.carac) << int(c.emissao);
    }
}

TEST(Nordeste, ReturnReadsTitlesOccurrencesAndFlaggedReasons)
{
    // Columns 287 (reason 08), 296 (17) and 342 (63) flagged.
    QString flags(77, QLatin1Char('0'));
    // The string starts at column 280, so the index is the column minus 280. Its 77 characters
    // cover columns 280 to 356, one for each reason, and the reason number is the column minus
    // 279: 287 gives 8.
    flags[287 - 280] = QLatin1Char('1');
    flags[296 - 280] = QLatin1Char('1');
    flags[342 - 280] = QLatin1Char('1');
    // Header, a refused entry, a settlement, a record with occurrence 51 and the trailer. Each
    // pair is a first column, counted from 1, and the text placed there; dates are day, month and
    // two-digit year, and amounts are in cents.
    const QStringList linhas = {
        Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "1234"}, {33, "0012345"}, {40, "6"}, {47, "BUFFET DO ARQUIVO"},
                    {77, "004"}, {95, "050324"}, {109, "00042"}, {120, "060324"}}),
        Linha(400, {{1, "1"}, {2, "14"}, {4, "11222333000181"}, {38, "SEU1"}, {63, "0001234"}, {108, "2"}, {109, "03"},
                    {111, "040324"}, {117, "DOC-1"}, {147, "100324"}, {153, "0000000015000"}, {176, "0000000000250"},
                    {280, flags}}),
        // A settlement: 296-301 hold its credit date, not reasons.
        Linha(400, {{1, "1"}, {63, "0000077"}, {109, "06"}, {111, "000000"}, {147, "000000"}, {254, "0000000014900"},
                    {267, "0000000000100"}, {280, "1"}, {296, "110324"}, {356, "1"}}),
        Linha(400, {{1, "1"}, {63, "0000078"}, {109, "51"}}),
        Linha(400, {{1, "9"}}),
    };
    Nordeste n;
    n.retorno(linhas);
    EXPECT_EQ(n.boleto.NumeroArquivo, 42);
    EXPECT_EQ(n.boleto.DataArquivo, D(2024, 3, 5));
    EXPECT_EQ(n.boleto.DataCreditoLanc, D(2024, 3, 6));
    EXPECT_EQ(n.cedente()->Nome, QStringLiteral("Buffet Alegria Ltda"));  // kept without LeCedenteRetorno
    // Only the records of type 1 become titles; header and trailer add none.
    ASSERT_EQ(n.boleto.ListadeBoletos().Count(), 3);

    TZUZuTitulo* a = n.boleto.ListadeBoletos()[0];
    EXPECT_EQ(a->SeuNumero.trimmed(), QStringLiteral("SEU1"));
    EXPECT_EQ(a->NossoNumero(), QStringLiteral("0001234"));
    EXPECT_EQ(a->Carteira(), QStringLiteral("02"));
    EXPECT_EQ(a->OcorrenciaOriginal.Tipo, toRetornoRegistroRecusado);
    EXPECT_EQ(a->DataOcorrencia, D(2024, 3, 4));
    EXPECT_EQ(a->NumeroDocumento.trimmed(), QStringLiteral("DOC-1"));
    EXPECT_EQ(a->Vencimento(), D(2024, 3, 10));
    EXPECT_EQ(a->ValorDocumento, Money::parse("150"));
    EXPECT_EQ(a->ValorDespesaCobranca, Money::parse("2.5"));
    EXPECT_EQ(a->DescricaoMotivoRejeicaoComando,
              (QStringList{QStringLiteral("08-Tipo Operação Inválida."), QStringLiteral("17-Falta Valor do Título."),
                           QStringLiteral("63-Título já em situação de protesto.")}));
    // Only the descriptions are filled in here; the list of reason codes stays empty.
    EXPECT_TRUE(a->MotivoRejeicaoComando.isEmpty());
    // In a refused entry column 296 is a flag, so it must not be taken for the start of a credit
    // date.
    EXPECT_FALSE(a->DataCredito.isValid());

    TZUZuTitulo* b = n.boleto.ListadeBoletos()[1];
    EXPECT_EQ(b->OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    // A date of six zeros is read as no date, not as an error.
    EXPECT_FALSE(b->DataOcorrencia.isValid());
    EXPECT_FALSE(b->Vencimento().isValid());
    EXPECT_EQ(b->ValorRecebido, Money::parse("149"));
    EXPECT_EQ(b->ValorMoraJuros, Money::parse("1"));
    EXPECT_EQ(b->DataCredito, D(2024, 3, 11));
    // The flags at 280 and 356 give the first and last reasons. Had the credit date 110324 been
    // read as flags too, its leading ones in 296 and 297 would have added reasons 17 and 18.
    EXPECT_EQ(b->DescricaoMotivoRejeicaoComando,
              (QStringList{QStringLiteral("01-Falta valor do IOC."), QStringLiteral("77-Dias vencidos superior ao prazo de devolução.")}));
    EXPECT_EQ(n.boleto.ListadeBoletos()[2]->OcorrenciaOriginal.Tipo, toRetornoEntradaRejeitadaCarne);

    // 320 - 279 = 41.
    EXPECT_EQ(n.layout()->MotivoRejeicaoColuna(320), QStringLiteral("41-Dígito Nosso Número com Erro."));
    EXPECT_EQ(n.layout()->MotivoRejeicaoColuna(324), QStringLiteral("45-Valor Nominal Incorreto."));
    // One column before the first flag and one after the last have no reason and give an empty
    // text.
    EXPECT_EQ(n.layout()->MotivoRejeicaoColuna(279), QString());
    EXPECT_EQ(n.layout()->MotivoRejeicaoColuna(357), QString());

    // The payee is read from the file only when asked to.
    Nordeste m;
    m.boleto.LeCedenteRetorno = true;
    // Agency 9999 is not the one in the file. With LeCedenteRetorno on, the file's payee replaces
    // it instead of being refused.
    m.cedente()->setAgencia(QStringLiteral("9999"));
    m.retorno(linhas);
    EXPECT_EQ(m.cedente()->Nome, QStringLiteral("BUFFET DO ARQUIVO"));
    EXPECT_EQ(m.cedente()->Agencia(), QStringLiteral("1234"));
    EXPECT_EQ(m.cedente()->Conta(), QStringLiteral("0012345"));
    EXPECT_EQ(m.cedente()->TipoInscricao(), pJuridica);

    // Another payee's agency or tax number is refused; another bank's file too.
    Nordeste o;
    // LeCedenteRetorno is left off here, so the same mismatch stops the reading, and the payee
    // must keep its own agency.
    o.cedente()->setAgencia(QStringLiteral("4321"));
    EXPECT_TRUE(Msg([&] { o.retorno(linhas); }).startsWith(QStringLiteral("Agencia: 1234 \\ Conta: 0012345 do arquivo não correspondem")));
    EXPECT_EQ(o.cedente()->Agencia(), QStringLiteral("4321"));
    QStringList outro = linhas;
    // replace counts from 0, so index 76 is column 77, where the bank number starts.
    outro[0].replace(76, 3, QStringLiteral("005"));
    QStringList vazio = outro;
    // The payee still differs from the file as well, but the message is about the bank.
    EXPECT_EQ(Msg([&] { o.boleto.Banco()->LerRetorno400(vazio); }), QStringLiteral("retorno.retnão é um arquivo de retorno do Banco do Nordeste"));
}

TEST(Nordeste, OccurrenceCodes)
{
    Nordeste n;
    TZUZuBanco* d = n.boleto.Banco();
    // The first pair is written out so that the compiler can deduce the type of the braced ones
    // after it. Code 31 ends in the general type for other occurrences.
    for (const auto& [codigo, tipo] : {std::pair{2, toRetornoRegistroConfirmado}, {99, toRetornoRegistroRecusado},
                                       {16, toRetornoLiquidado}, {33, toRetornoRecebimentoInstrucaoAlterarDados},
                                       {51, toRetornoEntradaRejeitadaCarne}, {31, toRetornoOutrasOcorrencias}})
        EXPECT_EQ(d->CodOcorrenciaToTipo(codigo), tipo) << codigo;
    // The two directions do not mirror each other: 16 is read as toRetornoLiquidado above, and
    // this type is also written as 16.
    EXPECT_EQ(d->TipoOCorrenciaToCod(toRetornoTituloPagoEmCheque), QStringLiteral("16"));
    EXPECT_EQ(d->TipoOcorrenciaToDescricao(toRetornoRecebimentoInstrucaoAlterarDados), QStringLiteral("22-Titulo com Pagamento Cancelado"));
    // These types share the code and text of a confirmed entry. The last one is read from 51 but
    // comes out as 02, so a code cannot be recovered from its type.
    for (TZUZuTipoOcorrencia t : {toRetornoRegistroConfirmado, toRetornoRetiradoDeCartorio, toRetornoEntradaRejeitadaCarne}) {
        EXPECT_EQ(d->TipoOCorrenciaToCod(t), QStringLiteral("02"));
        EXPECT_EQ(d->TipoOcorrenciaToDescricao(t), QStringLiteral("02-Entrada Confirmada"));
    }
    EXPECT_EQ(d->CodMotivoRejeicaoToDescricao(toRetornoBaixadoViaArquivo, 10), QStringLiteral("10=Baixa comandada pelo cliente"));
    EXPECT_EQ(d->CodOcorrenciaToTipoRemessa(19), toRemessaCancelarInstrucaoProtesto);
}

// The layout takes plain upper-case ASCII: an accented payer goes without its accents.
TEST(Nordeste, AccentedPayerGoesInPlainUpperCase)
{
    Nordeste x;
    TZUZuTitulo* t = x.titulo(QStringLiteral("21"), QStringLiteral("1234"), Money::parse("150"), D(2027, 1, 10));
    SacadoAcentuado(t->Sacado);
    const QStringList l = x.remessa();
    // Stops the test before index 1 is used if the title's line is missing.
    ASSERT_GE(l.size(), 3);
    EXPECT_EQ(F(l[1], 235, 40).trimmed(), QStringLiteral("JOAO CONCEICAO"));
    EXPECT_EQ(F(l[1], 335, 15).trimmed(), QStringLiteral("RIBEIRAO PRETO"));
    // Checks the whole file, so an accent in a column not compared above is found too.
    EXPECT_TRUE(SoAscii(l));
}

// The fine field holds a whole percentage of two digits: a fraction or more than 99 is
// refused with the limit, never rounded, and no file is written.
TEST(Nordeste, AFineTheFieldCannotHoldIsRefusedNotRounded)
{
    struct Caso {
        double multa;
        const char* texto;
    } casos[] = {{1.5, "1,50"}, {2.25, "2,25"}, {100, "100,00"}};
    // 1,5 and 2,25 fail for their fraction, and 100 is whole but needs three digits. The message
    // shows the rate with two decimals and a comma.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        Nordeste n;
        TZUZuTitulo* t = n.titulo(QStringLiteral("21"), QStringLiteral("1234"), Money::parse("150"), D(2027, 1, 10));
        t->PercentualMulta = c.multa;
        EXPECT_EQ(Msg([&] { n.remessa(); }),
                  QStringLiteral("Multa de %1 % do título %2 não cabe na remessa do Banco do Nordeste: o layout recebe "
                                 "a multa em percentual inteiro, de 0 a 99.")
                      .arg(QString::fromLatin1(c.texto), t->NossoNumero()));
        EXPECT_FALSE(n.arquivoGravado());
    }
    Nordeste n;
    // The highest rate that fits must still go through, so the limit itself is not refused.
    n.titulo(QStringLiteral("21"), QStringLiteral("1234"), Money::parse("150"), D(2027, 1, 10))->PercentualMulta = 99;
    EXPECT_EQ(F(n.remessa()[1], 32, 2), QStringLiteral("99"));
}

// An instruction the layout has no code for would go as "01", a new registration: refused.
TEST(Nordeste, AStopProtestIsRefusedNotSentAsARegistration)
{
    Nordeste x;
    TZUZuTitulo* t = x.titulo(QStringLiteral("21"), QStringLiteral("1234"), Money::parse("150"), D(2027, 1, 10));
    // Unlike toRemessaOutrasOcorrencias, which has code 31 in this layout, this type has none; the
    // message names the occurrence and the title.
    t->OcorrenciaOriginal.Tipo = toRemessaSustarProtesto;
    EXPECT_EQ(Msg([&] { x.remessa(); }),
              QStringLiteral("A ocorrência \"Remessa Sustar Protesto\" do título %1 não tem código no layout CNAB400 "
                             "do Banco do Nordeste e não pode ser enviada.")
                  .arg(t->NossoNumero()));
    EXPECT_FALSE(x.arquivoGravado());
}
