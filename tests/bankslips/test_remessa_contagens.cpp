// The counts a bank checks a remittance by, recounted from the lines of the file: CNAB 240
// batch and file trailers against the records actually written (titles with and without
// segment R in one file), the segments numbered in order, and CNAB 400 sequence numbers.
#include <gtest/gtest.h>

#include "LayoutTeste.h"

using namespace layoutteste;

namespace {

void Preparar(Componente& x)
{
    TZUZuCedente* c = x.cedente();
    c->Convenio = QStringLiteral("1234567");
    c->CodigoCedente = QStringLiteral("4567");
    c->setAgencia(QStringLiteral("1234"));
    c->AgenciaDigito = QStringLiteral("5");
    c->setConta(QStringLiteral("12345"));
    c->ContaDigito = QStringLiteral("6");
}

void Titulos(Componente& x, const QString& carteira)
{
    TZUZuTitulo* a = x.titulo(carteira, QStringLiteral("1"), Money::parse("100.10"), D(2027, 1, 10));
    a->PercentualMulta = 2;
    a->DataMulta = D(2027, 1, 11);
    TZUZuTitulo* b = x.titulo(carteira, QStringLiteral("2"), Money::parse("50.05"), D(2027, 1, 20));
    b->OcorrenciaOriginal.Tipo = toRemessaBaixar;
    x.titulo(carteira, QStringLiteral("3"), Money::parse("0.01"), D(2025, 2, 22));
}

struct Banco {
    const char* nome;
    TZUZuTipoCobranca tipo;
    const char* carteira;
};

const Banco bancos[] = {
    {"BancoDoBrasil", cobBancoDoBrasil, "17"},
    {"Bradesco", cobBradesco, "09"},
    {"Itau", cobItau, "109"},
};

}  // namespace

TEST(RemessaContagens, Cnab240TrailersCountTheRecordsWritten)
{
    for (const Banco& b : bancos) {
        SCOPED_TRACE(b.nome);
        Componente x(b.tipo);
        Preparar(x);
        x.boleto.LayoutRemessa = c240;
        Titulos(x, QLatin1String(b.carteira));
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
    for (const Banco& b : bancos) {
        SCOPED_TRACE(b.nome);
        Componente x(b.tipo);
        Preparar(x);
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
