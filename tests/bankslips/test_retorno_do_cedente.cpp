// A return file settles only the titles of the payee that reads it: a CNAB 240 file of the
// same company at another branch or account is refused before any title is read, and the
// payee's own file gives each title the paid amount, interest and fee of its segments.
#include <gtest/gtest.h>

#include "LayoutTeste.h"

using namespace layoutteste;

namespace {

struct Banco240 {
    TZUZuTipoCobranca tipo;
    const char* numero;
    int posNosso;      // where segment T carries the bank's number of the title
    const char* nosso; // that field as the bank writes it
    const char* lido;  // the title's nosso número read back
};

QStringList Retorno240(const Banco240& b, const QString& agencia, const QString& conta)
{
    const QString n = QLatin1String(b.numero);
    return {
        Linha(240, {{1, n + "00000"}, {18, "211222333000181"}, {53, agencia}, {59, conta}, {73, "BUFFET ALEGRIA"},
                    {143, "2"}, {144, "14012027"}, {158, "000012"}}),
        Linha(240, {{1, n + "00011"}}),
        Linha(240, {{1, n + "0001300001T 06"}, {b.posNosso, QLatin1String(b.nosso)}, {58, "9DOC-1"},
                    {74, "10012027000000000123456"}, {199, "000000000000235"}}),
        Linha(240, {{1, n + "0001300002U 06"}, {18, "000000000000150"}, {78, "000000000123606"},
                    {138, "1201202713012027"}}),
        Linha(240, {{1, n + "00015"}}),
        Linha(240, {{1, n + "99999"}}),
    };
}

}  // namespace

TEST(RetornoDoCedente, Cnab240OfAnotherBranchOrAccountSettlesNothing)
{
    const Banco240 bancos[] = {
        {cobBancoDoBrasil, "001", 38, "12345670000000042", "0000000042"},
        {cobBradesco, "237", 38, "00900000000000000422", "00000000042"},
        {cobItau, "341", 38, "10900000042", "00000042"},
    };
    for (const Banco240& b : bancos) {
        SCOPED_TRACE(b.numero);
        Componente x(b.tipo);
        TZUZuCedente* c = x.cedente();
        c->Convenio = QStringLiteral("1234567");
        c->setAgencia(QStringLiteral("1234"));
        c->AgenciaDigito = QStringLiteral("5");
        c->setConta(QStringLiteral("12345"));
        c->ContaDigito = QStringLiteral("6");

        // The payee's own file, its branch and account zero-filled to the header's widths.
        x.retorno(Retorno240(b, QStringLiteral("01234"), QStringLiteral("000000012345")));
        ASSERT_EQ(x.boleto.ListadeBoletos().Count(), 1);
        TZUZuTitulo* t = x.boleto.ListadeBoletos()[0];
        EXPECT_EQ(t->NossoNumero(), QLatin1String(b.lido));
        EXPECT_EQ(t->ValorDocumento, Money::parse("1234.56"));
        EXPECT_EQ(t->ValorMoraJuros, Money::parse("1.50"));
        EXPECT_EQ(t->ValorRecebido, Money::parse("1236.06"));
        EXPECT_EQ(t->ValorDespesaCobranca, Money::parse("2.35"));
        EXPECT_EQ(t->DataOcorrencia, D(2027, 1, 12));
        EXPECT_EQ(t->DataCredito, D(2027, 1, 13));

        // The same company's file of another account, then of another branch: nothing read.
        struct { const char* agencia; const char* conta; } alheios[] = {
            {"01234", "000000054321"}, {"04321", "000000012345"}, {"01234", "000000123450"}};
        for (const auto& a : alheios) {
            SCOPED_TRACE(std::string(a.agencia) + "/" + a.conta);
            EXPECT_EQ(Msg([&] { x.retorno(Retorno240(b, QLatin1String(a.agencia), QLatin1String(a.conta))); }),
                      QStringLiteral("Agencia: %1 \\ Conta: %2 do arquivo não correspondem aos dados do Cedente!")
                          .arg(QLatin1String(a.agencia), QLatin1String(a.conta)));
            EXPECT_EQ(x.boleto.ListadeBoletos().Count(), 0);
        }
    }
}

// Banco do Brasil composes the nosso número with the agreement: a detail that carries
// another agreement's number is not this payee's title, whatever its last digits; it is
// refused before a title is made of it.
TEST(RetornoDoCedente, BancoDoBrasilNumberOfAnotherAgreementIsNotTheTitles)
{
    struct Caso {
        const char* convenio;
        const char* composto;
        const char* lido;  // nullptr: refused
    } casos[] = {
        {"1234567", "12345670000000042", "0000000042"},
        {"1234567", "76543210000000042", nullptr},
        {"1234", "12340000042", "0000042"},
        {"1234", "43210000042", nullptr},
        {"123456", "12345600042", "00000000042"},  // wallet 7 takes 11 digits
        {"123456", "65432100042", nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.composto);
        Componente x(cobBancoDoBrasil);
        TZUZuCedente* ced = x.cedente();
        ced->Convenio = QLatin1String(c.convenio);
        ced->setAgencia(QStringLiteral("1234"));
        ced->AgenciaDigito = QStringLiteral("5");
        ced->setConta(QStringLiteral("12345"));
        ced->ContaDigito = QStringLiteral("6");
        const QString recusa = QStringLiteral("O nosso número %1 do arquivo é de outro convênio, não do convênio %2 do Cedente!")
                                   .arg(QLatin1String(c.composto), QLatin1String(c.convenio));
        auto confere = [&](const QStringList& linhas) {
            if (!c.lido) {
                EXPECT_EQ(Msg([&] { x.retorno(linhas); }), recusa);
                EXPECT_EQ(x.boleto.ListadeBoletos().Count(), 0);
                return;
            }
            x.retorno(linhas);
            ASSERT_EQ(x.boleto.ListadeBoletos().Count(), 1);
            EXPECT_EQ(x.boleto.ListadeBoletos()[0]->NossoNumero(), QLatin1String(c.lido));
            EXPECT_EQ(x.boleto.ListadeBoletos()[0]->ValorRecebido, Money(10));
        };
        if (QByteArray(c.convenio).size() == 7) {
            // The CNAB 400 detail of a long agreement carries the composed number at 064-080.
            confere({Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "1234"}, {32, "00012345"}, {77, "001"}, {95, "151226"}}),
                     Linha(400, {{1, "7"}, {64, QLatin1String(c.composto)}, {107, "1706"}, {147, "301226"},
                                 {254, "0000000001000"}}),
                     Linha(400, {{1, "9"}})});
        }
        confere({Linha(240, {{1, "00100000"}, {18, "211222333000181"}, {53, "01234"}, {59, "000000012345"},
                             {143, "2"}, {144, "14012027"}}),
                 Linha(240, {{1, "00100011"}}),
                 Linha(240, {{1, "0010001300001T 06"}, {38, QLatin1String(c.composto)}, {58, "7DOC-1"},
                             {74, "10012027000000000001000"}}),
                 Linha(240, {{1, "0010001300002U 06"}, {78, "000000000001000"}}),
                 Linha(240, {{1, "00100015"}}),
                 Linha(240, {{1, "00199999"}})});
    }
}
