// Check digits of slips worked out by hand from each bank's published rules, for titles
// with cents (and a half cent), due dates on both sides of the 22/02/2025 factor restart,
// long agreement numbers and the wallets the banks use most.
#include <gtest/gtest.h>

#include "LayoutTeste.h"

using namespace layoutteste;

namespace {

struct Caso {
    const char* carteira;
    const char* nosso;
    const char* valor;
    QDate vencimento;
    const char* campo;
    const char* codigo;
    const char* linha;
};

void Confere(Componente& x, const Caso& c)
{
    SCOPED_TRACE(std::string(c.carteira) + "/" + c.nosso + " " + c.valor + " "
                 + c.vencimento.toString(Qt::ISODate).toStdString());
    TZUZuTitulo* t = x.titulo(QLatin1String(c.carteira), QLatin1String(c.nosso), Money::parse(QLatin1String(c.valor)),
                              c.vencimento);
    TZUZuBanco* b = x.boleto.Banco();
    EXPECT_EQ(b->MontarCampoNossoNumero(t), QLatin1String(c.campo));
    const QString codigo = b->MontarCodigoBarras(t);
    EXPECT_EQ(codigo, QLatin1String(c.codigo));
    EXPECT_EQ(b->MontarLinhaDigitavel(codigo, t), QLatin1String(c.linha));
}

}  // namespace

// Banco do Brasil: composed number by agreement length, modulo 11 with weights 9 to 2
// (the remainder itself), free field of the agreement's kind; 10,005 is 1000 cents and
// 10,015 is 1002 (half to the even cent).
TEST(DigitosPorBanco, BancoDoBrasil)
{
    struct CasoBB {
        const char* convenio;
        Caso caso;
    } casos[] = {
        {"2345678", {"17", "1234567890", "1500.05", D(2025, 2, 21), "23456781234567890",
                     "00198999900001500050000002345678123456789017",
                     "00190.00009 02345.678128 34567.890172 8 99990000150005"}},
        {"2345678", {"18", "42", "0.01", D(2025, 2, 22), "23456780000000042",
                     "00197100000000000010000002345678000000004218",
                     "00190.00009 02345.678003 00000.042184 7 10000000000001"}},
        {"654321", {"18", "12345678901234567", "99999999.99", D(2025, 2, 23), "12345678901234567",
                    "00199100199999999996543211234567890123456721",
                    "00196.54326 11234.567896 01234.567210 9 10019999999999"}},
        {"9876", {"18", "1", "10.005", D(2035, 7, 10), "98760000001-2",
                  "00195479000000010009876000000100570012345618",
                  "00199.87601 00000.100578 00123.456188 5 47900000001000"}},
        {"654321", {"11", "12345", "10.015", D(2025, 2, 20), "65432112345-7",
                    "00196999800000010026543211234500570012345611",
                    "00196.54326 11234.500574 00123.456113 6 99980000001002"}},
    };
    for (const CasoBB& c : casos) {
        Componente x(cobBancoDoBrasil);
        TZUZuCedente* ced = x.cedente();
        ced->Convenio = QLatin1String(c.convenio);
        ced->setAgencia(QStringLiteral("0057"));
        ced->AgenciaDigito = QStringLiteral("1");
        ced->setConta(QStringLiteral("123456"));
        ced->ContaDigito = QStringLiteral("2");
        Confere(x, c.caso);
    }
}

// Bradesco: modulo 11 of wallet and number with weights 2 to 7, agency, wallet, number,
// account and "0" in the free field.
TEST(DigitosPorBanco, Bradesco)
{
    const Caso casos[] = {
        {"09", "12345678901", "1500.05", D(2025, 2, 22), "09/12345678901-0",
         "23795100000001500053381091234567890112345670", "23793.38102 91234.567898 01123.456707 5 10000000150005"},
        {"06", "2", "0.01", D(2025, 2, 21), "06/00000000002-9",
         "23791999900000000013381060000000000212345670", "23793.38102 60000.000004 02123.456705 1 99990000000001"},
        {"19", "98765432109", "10.005", D(2030, 1, 31), "19/98765432109-4",
         "23798280400000010003381199876543210912345670", "23793.38110 99876.543218 09123.456700 8 28040000001000"},
    };
    for (const Caso& c : casos) {
        Componente x(cobBradesco);
        TZUZuCedente* ced = x.cedente();
        ced->setAgencia(QStringLiteral("3381"));
        ced->AgenciaDigito = QStringLiteral("2");
        ced->setConta(QStringLiteral("1234567"));
        ced->ContaDigito = QStringLiteral("0");
        Confere(x, c);
    }
}

// Itaú wallet 109: modulo 10 of agency, account, wallet and number; the account's digit
// is the modulo 10 of agency and account (0057 12345 gives 7).
TEST(DigitosPorBanco, ItauCarteira109)
{
    const Caso casos[] = {
        {"109", "12345678", "1.99", D(2025, 2, 22), "109/12345678-0",
         "34191100000000001991091234567800057123457000", "34191.09123 34567.800056 71234.570001 1 10000000000199"},
        {"109", "7", "9876.54", D(2025, 2, 21), "109/00000007-3",
         "34191999900009876541090000000730057123457000", "34191.09008 00000.730051 71234.570001 1 99990000987654"},
        {"109", "87654321", "10.015", D(2031, 5, 5), "109/87654321-4",
         "34192326300000010021098765432140057123457000", "34191.09875 65432.140054 71234.570001 2 32630000001002"},
    };
    for (const Caso& c : casos) {
        Componente x(cobItau);
        TZUZuCedente* ced = x.cedente();
        ced->setAgencia(QStringLiteral("0057"));
        ced->setConta(QStringLiteral("12345"));
        ced->ContaDigito = QStringLiteral("7");
        Confere(x, c);
    }
}

// A value whose cents do not fit the bar code's ten digits, or a negative one, makes no
// slip: it is refused rather than printed with a bar code of another amount.
TEST(DigitosPorBanco, AValueTheBarCodeCannotHoldIsRefused)
{
    const TZUZuTipoCobranca bancos[] = {cobBancoDoBrasil, cobBradesco, cobItau};
    for (TZUZuTipoCobranca banco : bancos) {
        for (const char* valor : {"100000000.00", "-0.01"}) {
            SCOPED_TRACE(std::to_string(int(banco)) + " " + valor);
            Componente x(banco);
            TZUZuCedente* ced = x.cedente();
            ced->Convenio = QStringLiteral("2345678");
            ced->setAgencia(QStringLiteral("0057"));
            ced->setConta(QStringLiteral("12345"));
            ced->ContaDigito = QStringLiteral("7");
            TZUZuTitulo* t = x.titulo(banco == cobItau ? QStringLiteral("109") : QStringLiteral("17"), QStringLiteral("1"),
                                      Money::parse(QLatin1String(valor)), D(2026, 12, 30));
            EXPECT_TRUE(Msg([&] { x.boleto.Banco()->MontarCodigoBarras(t); })
                            .startsWith(QStringLiteral("Código de barras inválido")));
        }
    }
}
