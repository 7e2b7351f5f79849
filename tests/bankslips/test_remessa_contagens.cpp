// The counts a bank checks a remittance by, recounted from the lines of the file: CNAB 240
// batch and file trailers against the records actually written (titles with and without
// segment R in one file), the segments numbered in order, and CNAB 400 sequence numbers.
#include <gtest/gtest.h>

#include <vector>

#include "LayoutTeste.h"

using namespace layoutteste;

namespace {

void Preparar(Componente& x, const char* agencia = nullptr)
{
    TZUZuCedente* c = x.cedente();
    c->Convenio = QStringLiteral("1234567");
    c->CodigoCedente = QStringLiteral("4567");
    c->setAgencia(agencia ? QLatin1String(agencia) : QLatin1String("1234"));
    c->AgenciaDigito = QStringLiteral("5");
    c->setConta(QStringLiteral("12345"));
    c->ContaDigito = QStringLiteral("6");
    c->CodigoTransmissao = QStringLiteral("1234567890");
    c->Modalidade = QStringLiteral("1");
}

void Titulos(Componente& x, const QString& carteira, bool soEntrada = false)
{
    TZUZuTitulo* a = x.titulo(carteira, QStringLiteral("1"), Money::parse("100.10"), D(2027, 1, 10));
    a->PercentualMulta = 2;
    a->DataMulta = D(2027, 1, 11);
    a->Mensagem.append(QStringLiteral("NAO RECEBER APOS 30 DIAS"));
    TZUZuTitulo* b = x.titulo(carteira, QStringLiteral("2"), Money::parse("50.05"), D(2027, 1, 20));
    if (!soEntrada)
        b->OcorrenciaOriginal.Tipo = toRemessaBaixar;
    x.titulo(carteira, QStringLiteral("3"), Money::parse("0.01"), D(2025, 2, 22));
}

struct Banco {
    const char* nome;
    TZUZuTipoCobranca tipo;
    const char* carteira;
    const char* agencia = nullptr;  // when the bank's field is narrower than "1234"
    bool soEntradaEm240 = false;    // a CNAB 240 file of the bank carries entries only
};

const Banco bancos[] = {
    {"BancoDoBrasil", cobBancoDoBrasil, "17"},
    {"Bradesco", cobBradesco, "09"},
    {"Itau", cobItau, "109"},
    {"Santander", cobSantander, "101"},
    {"Banrisul", cobBanrisul, "1"},
    {"Caixa", cobCaixaEconomica, "RG"},
    {"Sicredi", cobSicred, "1", nullptr, true},
};

const Banco bancos400[] = {
    {"HSBC", cobHSBC, "CSB"},
    {"Banestes", cobBanestes, "11", "123"},
    {"Safra", cobBancoSafra, "1"},
    {"Bic", cobBicBanco, "09"},
    {"Nordeste", cobBancoDoNordeste, "21"},
    {"Mercantil", cobBancoMercantil, "01"},
};

}  // namespace

TEST(RemessaContagens, Cnab240TrailersCountTheRecordsWritten)
{
    for (const Banco& b : bancos) {
        SCOPED_TRACE(b.nome);
        Componente x(b.tipo);
        Preparar(x);
        x.boleto.LayoutRemessa = c240;
        Titulos(x, QLatin1String(b.carteira), b.soEntradaEm240);
        const QStringList l = x.remessa();
        ASSERT_GE(l.size(), 4);
        int detalhes = 0;
        for (const QString& linha : l) {
            if (F(linha, 8, 1) == QLatin1String("3")) {
                ++detalhes;
                EXPECT_EQ(F(linha, 9, 5).toInt(), detalhes) << linha.left(20).toStdString();
            }
        }
        EXPECT_GE(detalhes, 3 * 2);
        const QString lote = l[l.size() - 2];
        const QString arquivo = l.last();
        EXPECT_EQ(F(lote, 8, 1), QStringLiteral("5"));
        EXPECT_EQ(F(lote, 18, 6).toInt(), detalhes + 2);
        EXPECT_EQ(F(arquivo, 8, 1), QStringLiteral("9"));
        EXPECT_EQ(F(arquivo, 18, 6).toInt(), 1);
        EXPECT_EQ(F(arquivo, 24, 6).toInt(), int(l.size()));
    }
}

TEST(RemessaContagens, Cnab400LinesAreNumberedInOrder)
{
    std::vector<Banco> todos(std::begin(bancos), std::end(bancos));
    todos.insert(todos.end(), std::begin(bancos400), std::end(bancos400));
    for (const Banco& b : todos) {
        SCOPED_TRACE(b.nome);
        Componente x(b.tipo);
        Preparar(x, b.agencia);
        x.boleto.LayoutRemessa = c400;
        Titulos(x, QLatin1String(b.carteira));
        const QStringList l = x.remessa();
        ASSERT_GE(l.size(), 5);
        for (int i = 0; i < int(l.size()); ++i) {
            EXPECT_EQ(l[i].size(), 400) << i;
            EXPECT_EQ(F(l[i], 395, 6).toInt(), i + 1) << i;
        }
        EXPECT_EQ(F(l.last(), 1, 1), QStringLiteral("9"));
    }
}

// The amounts a trailer totals are the titles' face values to the cent: 100,10 + 50,05 +
// 0,01 is 150,16; a CNAB 240 batch trailer that counts titles counts the three of them.
TEST(RemessaContagens, TrailersTotalTheTitlesToTheCent)
{
    struct Caso {
        Banco banco;
        TZUZuLayoutRemessa layout;
        int linhaDoFim;  // 1: the last line, 2: the one before it
        int posTotal, larguraTotal;
        int posTitulos;  // 0: the trailer does not count titles
    } casos[] = {
        {{"Santander", cobSantander, "101"}, c400, 1, 8, 13, 0},
        {{"Banrisul", cobBanrisul, "1"}, c400, 1, 28, 13, 0},
        {{"Banrisul", cobBanrisul, "1"}, c240, 2, 30, 17, 24},
        {{"Caixa", cobCaixaEconomica, "RG"}, c240, 2, 30, 17, 24},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.banco.nome) + (c.layout == c240 ? " 240" : " 400"));
        Componente x(c.banco.tipo);
        Preparar(x, c.banco.agencia);
        x.boleto.LayoutRemessa = c.layout;
        Titulos(x, QLatin1String(c.banco.carteira));
        const QStringList l = x.remessa();
        ASSERT_GE(l.size(), 3);
        const QString trailer = l[l.size() - c.linhaDoFim];
        EXPECT_EQ(F(trailer, c.posTotal, c.larguraTotal).toLongLong(), 15016);
        if (c.posTitulos)
            EXPECT_EQ(F(trailer, c.posTitulos, 6).toInt(), 3);
    }
}

// A fine given as a fixed amount (R$ 5,00 on a title of R$ 1.000,00) is never sent as a
// percentage of the title (5 %, R$ 50,00): a file whose fine field holds an amount carries
// its 500 cents, one whose field holds only a percentage refuses the title in words.
TEST(RemessaContagens, AFixedFineIsNotSentAsAPercentage)
{
    struct Caso {
        Banco banco;
        TZUZuLayoutRemessa layout;
        int pos, largura;  // 0: the file cannot hold an amount and refuses the title
    } casos[] = {
        {{"Banrisul", cobBanrisul, "1"}, c240, 75, 15},
        {{"Banrisul", cobBanrisul, "1"}, c400, 0, 0},
        {{"Santander", cobSantander, "101"}, c400, 0, 0},
        {{"Sicredi", cobSicred, "1"}, c400, 0, 0},
        {{"Safra", cobBancoSafra, "1"}, c400, 0, 0},
        {{"Bic", cobBicBanco, "09"}, c400, 0, 0},
        {{"Nordeste", cobBancoDoNordeste, "21"}, c400, 0, 0},
        {{"Mercantil", cobBancoMercantil, "01"}, c400, 0, 0},
        {{"Banestes", cobBanestes, "11", "123"}, c400, 0, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.banco.nome) + (c.layout == c240 ? " 240" : " 400"));
        Componente x(c.banco.tipo);
        Preparar(x, c.banco.agencia);
        x.boleto.LayoutRemessa = c.layout;
        TZUZuTitulo* t = x.titulo(QLatin1String(c.banco.carteira), QStringLiteral("1"), Money(1000), D(2027, 1, 10));
        t->Instrucao1 = QStringLiteral("16");  // Safra: the instruction that sends the fine
        t->PercentualMulta = 5;
        t->MultaValorFixo = true;
        t->DataMulta = D(2027, 1, 11);
        if (c.pos) {
            const QStringList l = x.remessa();
            const QString r = x.segmento240(l, QLatin1Char('R'));
            ASSERT_FALSE(r.isEmpty());
            EXPECT_EQ(F(r, c.pos, c.largura).toLongLong(), 500);
        } else {
            EXPECT_TRUE(Msg([&] { x.remessa(); }).contains(QStringLiteral("valor fixo")));
            EXPECT_FALSE(x.arquivoGravado());
        }
    }
}

// HSBC: instructions 22 and 24 carry the fine's amount (a fixed R$ 5,00 is 500 cents);
// 16 and 73 carry a percentage and refuse a fixed fine.
TEST(RemessaContagens, HsbcFixedFineByInstruction)
{
    struct Caso {
        const char* instrucao;
        const char* campo;  // positions 206-218; nullptr: refused
    } casos[] = {{"22", "0000000500"}, {"24", "0000000500000"}, {"16", nullptr}, {"73", nullptr}};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.instrucao);
        Componente x(cobHSBC);
        Preparar(x);
        TZUZuTitulo* t = x.titulo(QStringLiteral("CSB"), QStringLiteral("1"), Money(1000), D(2027, 1, 10));
        t->Instrucao1 = QLatin1String(c.instrucao);
        t->PercentualMulta = 5;
        t->MultaValorFixo = true;
        t->DataMoraJuros = D(2027, 1, 10);
        if (c.campo) {
            const QStringList l = x.remessa();
            ASSERT_GE(l.size(), 2);
            EXPECT_TRUE(F(l[1], 206, 13).startsWith(QLatin1String(c.campo)));
        } else {
            EXPECT_TRUE(Msg([&] { x.remessa(); }).contains(QStringLiteral("valor fixo")));
            EXPECT_FALSE(x.arquivoGravado());
        }
    }
}

// The nosso número with its check digits that a remittance registers is the one the slip
// prints and its bar code carries: the bank settles the payment of that slip against it.
TEST(RemessaContagens, TheNumberRegisteredIsTheNumberPrinted)
{
    struct Caso {
        Banco banco;
        TZUZuLayoutRemessa layout;
        const char* nosso;
        int pos, largura;
        int deFim;  // characters of the printed number's digits taken from its end (0: all)
    } casos[] = {
        {{"Santander", cobSantander, "101"}, c400, "6", 63, 8, 8},
        {{"Santander", cobSantander, "101"}, c240, "5", 45, 13, 0},
        {{"Sicredi", cobSicred, "1"}, c400, "13", 48, 9, 0},
        {{"Sicredi", cobSicred, "1", nullptr, true}, c240, "4", 38, 9, 0},
        {{"Banrisul", cobBanrisul, "1"}, c400, "16", 63, 10, 0},
        {{"Banrisul", cobBanrisul, "1"}, c240, "21", 38, 10, 0},
        {{"Banestes", cobBanestes, "11", "123"}, c400, "6", 63, 10, 0},
        {{"Nordeste", cobBancoDoNordeste, "21"}, c400, "14", 63, 8, 0},
        {{"Safra", cobBancoSafra, "1"}, c400, "14", 63, 9, 0},
        {{"HSBC", cobHSBC, "CSB"}, c400, "14", 63, 11, 0},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(std::string(c.banco.nome) + (c.layout == c240 ? " 240" : " 400"));
        Componente x(c.banco.tipo);
        Preparar(x, c.banco.agencia);
        x.cedente()->Convenio = QStringLiteral("12345");
        x.boleto.LayoutRemessa = c.layout;
        TZUZuTitulo* t = x.titulo(QLatin1String(c.banco.carteira), QLatin1String(c.nosso), Money(100), D(2027, 1, 10));
        const QString impresso = ZUZu::OnlyNumber(x.boleto.Banco()->MontarCampoNossoNumero(t));
        const QString esperado = c.deFim ? impresso.right(c.deFim) : impresso;
        ASSERT_EQ(esperado.size(), c.largura);
        const QStringList l = x.remessa();
        const QString linha = c.layout == c240 ? x.segmento240(l, QLatin1Char('P')) : l.value(1);
        EXPECT_EQ(F(linha, c.pos, c.largura), esperado);
    }
}
