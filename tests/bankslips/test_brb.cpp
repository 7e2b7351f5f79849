// BRB: the ASBACE key and its check digits, the bar code, the bank's own remittance
// (a 39-character header with the count of lines, 400-character details, no trailer)
// and the 400-column return reader.
#include <gtest/gtest.h>

#include "LeituraTeste.h"
#include "bankslips/banks/ZUZuBancoBRB.h"
#include "bankslips/banks/ZUZuLayoutComum.h"

using namespace layoutteste;

namespace {

// Checks the 25-digit key and what is built from it: the bar code, the printed number, the
// remittance field and the number recovered from a return. After three zeros, the fixture's
// agency, its account with digit and its Modalidade fill the key up to digit 14, so these values
// recur in the expected strings. Some tests change Modalidade part way, and the fields built
// afterwards follow the new value. The layout method reaches the bank class behind the general
// bank object; its cast is unchecked and holds only while the installed class is TZUZuBancoBRB or
// derives from it.
struct BRB : Componente {
    BRB() : Componente(cobBRB)
    {
        TZUZuCedente* c = cedente();
        c->setAgencia(QStringLiteral("123"));
        c->AgenciaDigito = QStringLiteral("0");
        c->setConta(QStringLiteral("654321"));
        c->ContaDigito = QStringLiteral("7");
        c->Modalidade = QStringLiteral("1");
    }
    TZUZuBancoBRB* layout() { return static_cast<TZUZuBancoBRB*>(boleto.Banco()->BancoClass()); }
};

}  // namespace

TEST(Asbace, CheckDigitsOfTheKey)
{
    // The first digit is modulo 10 with weights 2 and 1 from the right, the second modulo 11 with
    // weights 2 to 7 over the key and the first digit. For "7": 14 counts as 1 + 4 = 5, giving 5;
    // then 5 x 2 + 7 x 3 = 31 leaves 9, giving 2, hence "52".
    struct Caso {
        const char* chave;
        const char* digitos;
    } casos[] = {
        {"21123412345670000123440", "58"},
        {"00012365432171000000070", "68"},
        {"34076543215000012345047", "85"},  // Banese
        {"00012345000000123454021", "61"},  // Banestes
        {"00000002000000123454021", "68"},  // remainder 1: the first digit goes up by one
        {"00000008000000123454021", "06"},  // the first digit goes from 9 to 0
        {"7", "52"},
        {"", "00"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.chave);
        // In the first remainder 1 case the first digit comes out as 5 and the second sum as 122,
        // which leaves 1 and would need a two-character digit. The first digit becomes 6, the sum
        // 124 leaves 3, and the result is 68. In the next case 9 wraps to 0 and the sum is taken
        // again, giving 06.
        EXPECT_EQ(ZUZuLayout::CalculaDigitosChaveASBACE(QLatin1String(c.chave)), QLatin1String(c.digitos));
    }
    EXPECT_TRUE(Msg([] { ZUZuLayout::CalculaDigitosChaveASBACE(QStringLiteral("12A4")); })
                    .startsWith(QStringLiteral("Chave ASBACE inválida")));
    BRB b;
    // The same key as in the second case above, asked through the bank class, must give the same
    // digits as the shared function.
    EXPECT_EQ(b.layout()->CalculaDigitosChaveASBACE(QStringLiteral("00012365432171000000070")), QStringLiteral("68"));
}

TEST(BRB, KeyBarCodeAndPrintedFields)
{
    BRB b;
    TZUZuBanco* banco = b.boleto.Banco();
    TZUZuTitulo* t = b.titulo(QStringLiteral("1"), QStringLiteral("12345"), Money::parse("123.45"), D(2024, 3, 1));
    EXPECT_EQ(t->NossoNumero(), QStringLiteral("000000012345"));
    // The key reads 000, agency 123, account with digit 6543217, modality 1, sequence 012345, bank
    // 070 and check digits 44. The printed number below is its last twelve characters, from the
    // modality on, so a wrong key shows in both places.
    EXPECT_EQ(b.layout()->MontarChaveASBACE(t), QStringLiteral("0001236543217101234507044"));
    const QString codigo = banco->MontarCodigoBarras(t);
    // Bank 070, currency 9, check digit 1, factor 9642 and ten digits of value in cents come
    // before the key, which fills the last 25 positions unchanged.
    EXPECT_EQ(codigo, QStringLiteral("07091964200000123450001236543217101234507044"));
    EXPECT_EQ(banco->MontarLinhaDigitavel(codigo, t), QStringLiteral("07090.00129 36543.217107 12345.070440 1 96420000012345"));
    EXPECT_EQ(banco->MontarCampoNossoNumero(t), QStringLiteral("101234507044"));
    EXPECT_EQ(banco->MontarCampoCodigoCedente(t), QStringLiteral("000-123.654.321-7"));

    // Titles that differ beyond the first six digits have keys of their own.
    TZUZuTitulo* outro = b.titulo(QStringLiteral("1"), QStringLiteral("999999"), Money(1), D(2024, 3, 1));
    // The modality belongs to the payee and not to the title, so this changes the key of both
    // titles from here on. It appears as the 3 in position 14 of the key expected next.
    b.cedente()->Modalidade = QStringLiteral("3");
    EXPECT_EQ(b.layout()->MontarChaveASBACE(outro), QStringLiteral("0001236543217399999907090"));

    // A sequence of more than six digits would be cut into another title's key.
    t->setNossoNumero(QStringLiteral("1234567"));
    // The number is stored with twelve digits but the key has room for six, so setting a longer
    // one succeeds and the refusal comes only when the key is needed.
    EXPECT_TRUE(Msg([&] { banco->MontarCodigoBarras(t); }).contains(QStringLiteral("tem mais de 6 dígitos")));
    // A bar code that would not be 44 digits is refused.
    t->setNossoNumero(QStringLiteral("1"));
    // In cents this value has fourteen digits where the bar code has ten.
    t->ValorDocumento = Money::parse("123456789012.34");
    EXPECT_TRUE(Msg([&] { banco->MontarCodigoBarras(t); }).startsWith(QStringLiteral("Código de barras inválido")));
    // A single space is refused just as an empty modality is, so blanks have to be dropped before
    // the check.
    b.cedente()->Modalidade = QStringLiteral(" ");
    EXPECT_EQ(Msg([&] { banco->MontarCampoNossoNumero(t); }),
              QStringLiteral("Campo Modalidade não informado, impossivel continuar."));
}

TEST(BRB, RemittanceReadsBackByPosition)
{
    BRB b;
    // The three titles differ in payment limit, fine, discount, document kind and payer type, so
    // that each conditional column is seen filled in one line and at its default in another.
    TZUZuTitulo* t1 = b.titulo(QStringLiteral("1"), QStringLiteral("12345"), Money::parse("123.45"), D(2024, 3, 1));
    t1->ValorMoraJuros = Money::parse("0.5");
    t1->PercentualMulta = 2;
    t1->DataLimitePagto = D(2024, 3, 11);
    t1->EspecieDoc = QStringLiteral("np");
    t1->Sacado.Complemento = QStringLiteral("ap 1");
    TZUZuTitulo* t2 = b.titulo(QStringLiteral("1"), QStringLiteral("2"), Money::parse("10"), D(2024, 4, 2));
    t2->DataLimitePagto = D(2024, 4, 2);
    t2->ValorDesconto = Money::parse("1.25");
    t2->DataDesconto = D(2024, 3, 30);
    t2->Sacado.Pessoa = pJuridica;
    t2->Sacado.CNPJCPF = QStringLiteral("11.444.777/0001-61");
    TZUZuTitulo* t3 = b.titulo(QStringLiteral("1"), QStringLiteral("3"), Money::parse("0.07"), D(2024, 5, 3));
    t3->DataLimitePagto = D(2024, 5, 10);
    t3->PercentualMulta = 1;

    const QStringList l = b.remessa();
    ASSERT_EQ(l.size(), 4);
    EXPECT_EQ(l[0].size(), 39);
    // The header reads DCB, 001, 075, agency 123, account 6543217, the date and time of
    // generation, and 000004. That count includes the header itself: one header and three details.
    EXPECT_EQ(l[0], QStringLiteral("DCB001075123654321720261216102030000004"));
    for (const QString& x : l)
        EXPECT_NE(F(x, 1, 1), QStringLiteral("9"));

    struct Esperado {
        TZUZuTitulo* t;
        const char* nosso;
        const char* instrucoes;
        const char* especie;
        const char* tipo;
    } esperados[] = {
        {t1, "101234507044", "01010301", "22", "1"},
        {t2, nullptr, "13000000", "21", "2"},
        {t3, nullptr, "94070301", "21", "1"},
    };
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        // Details start at l[1], since l[0] is the 39-character header.
        const QString& d = l[i + 1];
        const Esperado& e = esperados[i];
        ASSERT_EQ(d.size(), 400);
        EXPECT_EQ(F(d, 1, 12), QStringLiteral("011236543217"));
        EXPECT_EQ(F(d, 13, 14).trimmed(), ZUZu::OnlyNumber(e.t->Sacado.CNPJCPF));
        EXPECT_EQ(F(d, 27, 35).trimmed(), QStringLiteral("MARIA DAS FESTAS"));
        EXPECT_EQ(F(d, 122, 1), QLatin1String(e.tipo));
        EXPECT_EQ(F(d, 123, 13).trimmed(), e.t->SeuNumero);
        EXPECT_EQ(F(d, 136, 1), QStringLiteral("1"));
        EXPECT_EQ(D8(d, 137), e.t->DataDocumento);
        EXPECT_EQ(F(d, 145, 2), QLatin1String(e.especie));
        EXPECT_EQ(F(d, 147, 11), QStringLiteral("00020700050"));
        EXPECT_EQ(D8(d, 188), e.t->Vencimento());
        EXPECT_EQ(V(d, 196, 14), e.t->ValorDocumento);
        // The first title is held to a literal; the others are compared with the printed field,
        // which ties the file to what the slip shows. This works only while the modality is still
        // 1, because modality 3 sends zeros here.
        EXPECT_EQ(F(d, 210, 12), QString(e.nosso ? QString::fromLatin1(e.nosso) : b.boleto.Banco()->MontarCampoNossoNumero(e.t)));
        EXPECT_EQ(F(d, 222, 2), ZUZuLayout::Positivo(e.t->ValorMoraJuros) ? QStringLiteral("50") : QStringLiteral("00"));
        EXPECT_EQ(V(d, 224, 14), e.t->ValorMoraJuros);
        EXPECT_EQ(V(d, 262, 14), e.t->ValorDesconto);
        EXPECT_EQ(F(d, 276, 8), QLatin1String(e.instrucoes));
        EXPECT_EQ(F(d, 289, 40).trimmed(), QStringLiteral("BUFFET ALEGRIA LTDA"));
        EXPECT_EQ(F(d, 329, 72).trimmed(), QString());
    }
    EXPECT_EQ(F(l[1], 62, 35).trimmed(), QStringLiteral("RUA DAS FLORES, 100 AP 1"));
    EXPECT_EQ(F(l[1], 114, 8), QStringLiteral("29010120"));
    EXPECT_EQ(F(l[1], 284, 5), QStringLiteral("00200"));
    // The discount code 53 is followed at once by the discount date as day, month and four-digit
    // year.
    EXPECT_EQ(F(l[2], 252, 10), QStringLiteral("5330032024"));
    // Building the remittance writes the chosen instruction back into the title, so titles are not
    // left as they were and a second remittance starts from the altered values.
    EXPECT_EQ(t1->Instrucao1, QStringLiteral("01"));
    EXPECT_EQ(t2->Instrucao1, QStringLiteral("13"));

    // Modality 3: no nosso número in the file, yet the bar code still carries the key.
    b.cedente()->Modalidade = QStringLiteral("3");
    const QStringList m = b.remessa();
    EXPECT_EQ(F(m[1], 210, 12), QStringLiteral("000000000000"));
    // mid counts from 0, so 19 is position 20 of the bar code, where the 25-digit key begins. F
    // counts from 1, which is why the modality is read at 14 on the next line.
    EXPECT_EQ(b.boleto.Banco()->MontarCodigoBarras(t1).mid(19, 25), b.layout()->MontarChaveASBACE(t1));
    EXPECT_EQ(F(b.layout()->MontarChaveASBACE(t1), 14, 1), QStringLiteral("3"));
}

TEST(BRB, EmptyModalityWritesNoFile)
{
    BRB b;
    b.cedente()->Modalidade.clear();
    b.titulo(QStringLiteral("1"), QStringLiteral("1"), Money(10), D(2024, 3, 10));
    EXPECT_EQ(Msg([&] { b.remessa(); }), QStringLiteral("Campo Modalidade não informado, impossivel continuar."));
    EXPECT_FALSE(b.arquivoGravado());
    // The base operations refuse CNAB 240.
    b.cedente()->Modalidade = QStringLiteral("1");
    b.boleto.LayoutRemessa = c240;
    EXPECT_TRUE(Msg([&] { b.remessa(); }).contains(QStringLiteral("não implementada")));
    EXPECT_FALSE(b.arquivoGravado());
}

// A title registered by the remittance comes back with the key's twelve characters the
// remittance wrote for it: the title read holds the nosso número it was registered with. A field
// whose key digits do not check for this payee stays as the file gives it.
TEST(BRB, ReturnFindsTheTitleItRegistered)
{
    BRB b;
    TZUZuTitulo* t = b.titulo(QStringLiteral("1"), QStringLiteral("4321"), Money::parse("50"), D(2024, 3, 1));
    const QString registrado = t->NossoNumero();
    const QStringList remessa = b.remessa();
    ASSERT_EQ(remessa.size(), 2);
    const QString escrito = F(remessa[1], 210, 12);
    // The first character of the field is the modality, so the six-digit sequence starts at offset
    // 1.
    ASSERT_EQ(escrito.mid(1, 6), QStringLiteral("004321"));
    // Replaces only the two check digits. If they happened to be 00 already, writing 00 would
    // leave the field valid, so 01 is used in that case.
    const QString outro = escrito.left(10) + (escrito.right(2) == QLatin1String("00") ? QStringLiteral("01") : QStringLiteral("00"));
    b.retorno({Linha(400, {{1, "02RETORNO"}, {77, "070"}, {95, "05032024"}}), Linha(400, {{1, "1"}, {71, escrito}, {109, "06"}}),
               Linha(400, {{1, "1"}, {71, outro}, {109, "06"}}), Linha(400, {{1, "9"}})});
    ASSERT_EQ(b.boleto.ListadeBoletos().Count(), 2);
    EXPECT_EQ(b.boleto.ListadeBoletos()[0]->NossoNumero(), registrado);
    EXPECT_EQ(b.boleto.ListadeBoletos()[1]->NossoNumero(), outro);
}

TEST(BRB, ReadsReturnFile)
{
    BRB b;
    // One full detail, one with zero dates, one whose occurrence is not a number, then lines
    // starting with 9 and 0 that also carry occurrence 06. Only the three lines starting with 1
    // may become titles, so the count below shows that the record type decides and not the
    // occurrence column.
    const QStringList linhas = {
        Linha(400, {{1, "02RETORNO"}, {77, "070"}, {95, "05032024"}}),
        Linha(400, {{1, "1"}, {71, "101234507044"}, {93, "SEU1"}, {109, "06"}, {111, "12032024"}, {129, "DOC-1"},
                    {149, "10032024"}, {157, "0000000012345"}, {180, "0000000000150"}, {206, "0000000000050"},
                    {219, "0000000000001"}, {232, "0000000000200"}, {245, "0000000000300"}, {258, "0000000012000"},
                    {284, "0000000000010"}, {300, "13032024"}}),
        Linha(400, {{1, "1"}, {71, "000000000002"}, {109, "02"}, {149, "00000000"}, {300, "00000000"}}),
        Linha(400, {{1, "1"}, {109, "XX"}}),
        Linha(400, {{1, "9"}, {109, "06"}}),
        Linha(400, {{1, "0"}, {109, "06"}}),
        Linha(400, {{1, "9"}}),
    };
    b.retorno(linhas);
    EXPECT_EQ(b.boleto.DataArquivo, D(2024, 3, 5));
    ASSERT_EQ(b.boleto.ListadeBoletos().Count(), 3);
    TZUZuTitulo* a = b.boleto.ListadeBoletos()[0];
    EXPECT_EQ(a->NossoNumero(), QStringLiteral("000000012345"));  // the sequence inside the key's field
    EXPECT_EQ(a->SeuNumero.trimmed(), QStringLiteral("SEU1"));
    EXPECT_EQ(a->NumeroDocumento.trimmed(), QStringLiteral("DOC-1"));
    EXPECT_EQ(a->OcorrenciaOriginal.Tipo, toRetornoLiquidado);
    EXPECT_EQ(a->DataOcorrencia, D(2024, 3, 12));
    EXPECT_EQ(a->Vencimento(), D(2024, 3, 10));
    EXPECT_EQ(a->ValorDocumento, Money::parse("123.45"));
    EXPECT_EQ(a->ValorDespesaCobranca, Money::parse("1.5"));
    EXPECT_EQ(a->ValorMoraJuros, Money::parse("0.5"));
    EXPECT_EQ(a->ValorIOF, Money::parse("0.01"));
    EXPECT_EQ(a->ValorAbatimento, Money::parse("2"));
    EXPECT_EQ(a->ValorDesconto, Money::parse("3"));
    EXPECT_EQ(a->ValorRecebido, Money::parse("120"));
    EXPECT_EQ(a->ValorOutrosCreditos, Money::parse("0.1"));
    EXPECT_EQ(a->DataBaixa(), D(2024, 3, 13));
    TZUZuTitulo* c = b.boleto.ListadeBoletos()[1];
    EXPECT_EQ(c->OcorrenciaOriginal.Tipo, toRetornoRegistroConfirmado);
    // Eight zeros in a date column must leave the date unset instead of failing the whole file.
    EXPECT_FALSE(c->Vencimento().isValid());
    EXPECT_FALSE(c->DataBaixa().isValid());
    // "XX" cannot be converted and is treated as code 0, which the table below maps to this same
    // type.
    EXPECT_EQ(b.boleto.ListadeBoletos()[2]->OcorrenciaOriginal.Tipo, toRetornoBaixadoPorDevolucao);

    struct Caso {
        int cod;
        TZUZuTipoOcorrencia tipo;
    } casos[] = {{0, toRetornoBaixadoPorDevolucao}, {2, toRetornoRegistroConfirmado}, {5, toRetornoLiquidadoSemRegistro},
                 {6, toRetornoLiquidado}, {9, toRetornoLiquidado}, {3, toRetornoOutrasOcorrencias}};
    for (const Caso& k : casos)
        EXPECT_EQ(b.boleto.Banco()->CodOcorrenciaToTipo(k.cod), k.tipo) << k.cod;

    // A file whose header is not a return file leaves the list untouched.
    QStringList errado = linhas;
    errado[0] = Linha(400, {{1, "02REMESSA"}, {77, "070"}});
    QStringList copia = errado;
    // The layout is called directly on a component that already holds the three titles read above,
    // so the count afterwards would reveal titles that were cleared or added before the header was
    // checked.
    EXPECT_EQ(Msg([&] { b.layout()->LerRetorno400(copia); }), QStringLiteral("retorno.retnão é um arquivo de retorno do BRB"));
    EXPECT_EQ(b.boleto.ListadeBoletos().Count(), 3);
}

// The remittance takes the widths the layout declares and no other.
TEST(BRB, RemittanceRefusesALineOfAnotherWidth)
{
    // Overrides only the header step, so the rest of the remittance runs as usual and the line of
    // 40 characters reaches the width check. One character too many is enough, because the header
    // must have exactly 39.
    struct HeaderLongo : TZUZuBancoBRB {
        using TZUZuBancoBRB::TZUZuBancoBRB;
        void GerarRegistroHeader400(int, QStringList& ARemessa) override { ARemessa.append(QString(40, QLatin1Char('X'))); }
    };
    BRB b;
    b.titulo(QStringLiteral("1"), QStringLiteral("1"), Money(10), D(2024, 3, 10));
    // The replacement goes in through the bank object, which takes ownership of it, and has to be
    // installed before remessa asks the class for its lines.
    b.boleto.Banco()->InstalarBancoClass(std::make_unique<HeaderLongo>(b.boleto.Banco()));
    EXPECT_TRUE(Msg([&] { b.remessa(); }).startsWith(QStringLiteral("Registro 1 da remessa com 40 caracteres; o layout CNAB400 exige 39.")));
    EXPECT_FALSE(b.arquivoGravado());
}

// An instruction the layout has no code for would go as "01", a new registration: refused.
TEST(BRB, AStopProtestIsRefusedNotSentAsARegistration)
{
    BRB x;
    TZUZuTitulo* t = x.titulo(QStringLiteral("1"), QStringLiteral("12345"), Money::parse("150"), D(2027, 3, 10));
    // Payee and nosso número are the ones other tests send without complaint, so the occurrence
    // set here is what the refusal has to come from.
    t->OcorrenciaOriginal.Tipo = toRemessaSustarProtesto;
    EsperaRecusaSemCodigo(x, t, 400);
}
