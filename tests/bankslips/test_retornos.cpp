// Return files of several layouts read alike: a payee that is a person (its CPF written
// zero-filled to the width of a CNPJ), an occurrence code the layout's table does not list,
// and a line cut shorter than its record.
#include <gtest/gtest.h>

#include "LeituraTeste.h"

using namespace layoutteste;

namespace retornosteste {

// The payee of the tests below when it is a person.
const char* const kCpf = "11144477735";

void Pessoa(TZUZuCedente* c)
{
    c->setTipoInscricao(pFisica);
    c->setCNPJCPF(QStringLiteral("111.444.777-35"));
}

// A CNAB 240 return of bank `banco` (three digits) whose header holds `inscricao` at 18-32
// (the kind and the 14 digits) and one settled title (T and U) for 123,45 received, its
// bank's number at 38 being `nosso`.
QStringList Retorno240(const QString& banco, const QString& inscricao, const QString& ocorrencia = QStringLiteral("06"),
                       const QString& convenio = QString(),
                       const QString& nosso = QStringLiteral("00000000000000000012"))
{
    return {
        Linha(240, {{1, banco + "00000"}, {18, inscricao}, {33, convenio}, {73, "BUFFET"}, {143, "2"}, {144, "14122026"}, {158, "000055"}}),
        Linha(240, {{1, banco + "00011"}}),
        Linha(240, {{1, banco + "0001300001T " + ocorrencia}, {38, nosso}, {58, "1DOC-1"},
                    {74, "30122026000000000012345"}}),
        Linha(240, {{1, banco + "0001300002U " + ocorrencia}, {78, "000000000012345"}, {138, "2012202621122026"}}),
        Linha(240, {{1, banco + "00015"}}),
        Linha(240, {{1, banco + "99999"}}),
    };
}

struct CasoInscricao {
    const char* nome;
    TZUZuTipoCobranca banco;
    std::function<void(TZUZuCedente*)> preparar;
    // The bank's file for a payee whose inscription kind and number (14 digits) are given,
    // with one title under the occurrence code `ocorrencia`.
    std::function<QStringList(const QString& tipo, const QString& numero, const QString& ocorrencia)> arquivo;
    // Whether the reader compares the file's inscription with the payee's.
    bool confereInscricao = true;
    // The line (from 0) that holds the amount received.
    int linhaValor = -1;
};

void Conta(TZUZuCedente* c, const char* agencia, const char* conta, const char* digito)
{
    c->setAgencia(QLatin1String(agencia));
    c->setConta(QLatin1String(conta));
    c->ContaDigito = QLatin1String(digito);
}

std::vector<CasoInscricao> CasosInscricao()
{
    // `convenio`: the header's field at 33, for the layouts that read the payee's agreement there.
    const auto cnab240 = [](const char* banco, const char* convenio = "", const char* nosso = "00000000000000000012") {
        return [banco, convenio, nosso](const QString& tipo, const QString& numero, const QString& ocorrencia) {
            return Retorno240(QLatin1String(banco), tipo.right(1) + numero, ocorrencia, QLatin1String(convenio),
                              QLatin1String(nosso));
        };
    };
    return {
        {"CrediSIS", cobCrediSIS, [](TZUZuCedente* c) { c->Convenio = QStringLiteral("123456"); }, cnab240("097")},
        {"Uniprime", cobUniprime, [](TZUZuCedente* c) { c->CodigoCedente = QStringLiteral("4567"); }, cnab240("099")},
        {"Cecred", cobBancoCECRED, [](TZUZuCedente* c) {
             c->Convenio = QStringLiteral("102030");
             Conta(c, "0101", "1234567", "8");
         }, cnab240("085")},
        {"Amazonia", cobBancoDaAmazonia, [](TZUZuCedente* c) { c->Convenio = QStringLiteral("2718"); }, cnab240("003", "00000000000000002718")},
        {"Bradesco", cobBradesco, [](TZUZuCedente*) {}, cnab240("237")},
        {"BancoDoBrasil", cobBancoDoBrasil, [](TZUZuCedente* c) { c->Convenio = QStringLiteral("1234567"); }, cnab240("001", "001234567", "12345670000000012")},
        {"Itau", cobItau, [](TZUZuCedente*) {}, cnab240("341")},
        {"BradescoSICOOB", cobBradescoSICOOB, [](TZUZuCedente* c) { Conta(c, "1234", "12345", "6"); },
         [](const QString& tipo, const QString& numero, const QString& ocorrencia) {
             return QStringList{
                 Linha(400, {{1, "02RETORNO01COBRANCA"}, {47, "BUFFET"}, {77, "756BANCOOB"}, {95, "151226"},
                             {101, "1234500123456"}}),
                 Linha(400, {{1, "1"}, {2, tipo}, {4, numero}, {76, "000045"}, {108, "9"}, {109, ocorrencia},
                             {111, "161226"}, {117, "DOC-1"}, {147, "301226"}, {153, "0000000012345"},
                             {254, "0000000012345"}, {319, "0000000000"}}),
                 Linha(400, {{1, "9"}}),
             };
         }},
        {"Nordeste", cobBancoDoNordeste, [](TZUZuCedente* c) { Conta(c, "1234", "12345", "6"); },
         [](const QString& tipo, const QString& numero, const QString& ocorrencia) {
             return QStringList{
                 Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "1234"}, {33, "0012345"}, {40, "6"}, {47, "BUFFET"},
                             {77, "004"}, {95, "050324"}, {109, "00042"}}),
                 Linha(400, {{1, "1"}, {2, tipo}, {4, numero}, {63, "0000077"}, {109, ocorrencia}, {254, "0000000012345"}}),
                 Linha(400, {{1, "9"}}),
             };
         }},
    };
}

}  // namespace retornosteste

using namespace retornosteste;

// The bank writes a person's CPF in the field of a CNPJ, zero-filled on the left, with the
// kind "1" (CNAB 240) or "01" (CNAB 400): the payee's own file is read; another person's
// file is still refused, and the payee read from its file keeps the 11 digits of its CPF.
TEST(Retornos, PayeeThatIsAPersonReadsItsOwnFile)
{
    for (const CasoInscricao& caso : CasosInscricao()) {
        SCOPED_TRACE(caso.nome);
        Componente proprio(caso.banco);
        Pessoa(proprio.cedente());
        caso.preparar(proprio.cedente());
        EXPECT_EQ(Msg([&] { proprio.retorno(caso.arquivo(QStringLiteral("01"), QStringLiteral("00011144477735"), QStringLiteral("06"))); }),
                  QStringLiteral("<nada>"));
        EXPECT_EQ(proprio.boleto.ListadeBoletos().Count(), 1);

        Componente outro(caso.banco);
        Pessoa(outro.cedente());
        caso.preparar(outro.cedente());
        EXPECT_NE(Msg([&] { outro.retorno(caso.arquivo(QStringLiteral("01"), QStringLiteral("00052998224725"), QStringLiteral("06"))); }),
                  QStringLiteral("<nada>"));
        // A company whose CNPJ has the same digits is another payee.
        EXPECT_NE(Msg([&] { outro.retorno(caso.arquivo(QStringLiteral("02"), QStringLiteral("00011144477735"), QStringLiteral("06"))); }),
                  QStringLiteral("<nada>"));

        Componente lendo(caso.banco);
        caso.preparar(lendo.cedente());
        lendo.boleto.LeCedenteRetorno = true;
        EXPECT_EQ(Msg([&] { lendo.retorno(caso.arquivo(QStringLiteral("01"), QStringLiteral("00011144477735"), QStringLiteral("06"))); }),
                  QStringLiteral("<nada>"));
        EXPECT_EQ(lendo.cedente()->TipoInscricao(), pFisica);
        EXPECT_EQ(ZUZu::OnlyNumber(lendo.cedente()->CNPJCPF()), QLatin1String(kCpf));
    }
}

namespace retornosteste {

// The file of a case for the test's own payee (a company) under the occurrence code `codigo`.
QStringList ComOcorrencia(const CasoInscricao& caso, const QString& codigo)
{
    return caso.arquivo(QStringLiteral("02"), QStringLiteral("11222333000181"), codigo);
}

// The layouts of the cases above and the CNAB 400 readers that do not compare the file's
// inscription with the payee's.
std::vector<CasoInscricao> CasosArquivo()
{
    std::vector<CasoInscricao> casos = CasosInscricao();
    const auto semInscricao = [](const char* nome, TZUZuTipoCobranca banco, std::function<void(TZUZuCedente*)> preparar,
                                 std::function<QStringList(const QString&)> arquivo) {
        return CasoInscricao{nome, banco, std::move(preparar),
                             [arquivo](const QString&, const QString&, const QString& ocorrencia) { return arquivo(ocorrencia); },
                             false, 1};
    };
    casos.push_back(semInscricao(
        "SafraBradesco", cobSafraBradesco,
        [](TZUZuCedente* c) {
            c->CodigoCedente = QStringLiteral("01230123456708");
            Conta(c, "0123", "1234567", "8");
        },
        [](const QString& ocorrencia) {
            return QStringList{
                Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "01230123456708"}, {47, "BUFFET"}, {77, "422"}, {95, "050324"},
                            {392, "012"}}),
                Linha(400, {{1, "1"}, {2, "02"}, {4, "11222333000181"}, {63, "000000133"}, {105, "000"}, {108, "9"},
                            {109, ocorrencia}, {111, "120324"}, {147, "150324"}, {153, "0000000015000"},
                            {254, "0000000012345"}}),
                Linha(400, {{1, "9"}}),
            };
        }));
    casos.push_back(semInscricao(
        "UnicredES", cobUnicredES,
        [](TZUZuCedente* c) {
            Conta(c, "1234", "12345", "6");
            c->CodigoCedente = QStringLiteral("4567");
        },
        [](const QString& ocorrencia) {
            return QStringList{
                Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "00000000000000004567"}, {47, "BUFFET"}, {77, "136UNICRED"},
                            {95, "190327"}, {380, "220327"}}),
                Linha(400, {{1, "1"}, {2, "02"}, {4, "11222333000181"}, {22, "021"}, {25, "1234"}, {30, "0000012345"},
                            {42, "6"}, {71, "0000001236P"}, {109, ocorrencia}, {111, "200327"}, {147, "100327"},
                            {153, "0000000010000"}, {254, "0000000012345"}, {296, "210327"}, {319, "0000000000"}}),
                Linha(400, {{1, "9"}}),
            };
        }));
    casos.push_back(semInscricao(
        "Uniprime400", cobUniprime,
        [](TZUZuCedente* c) {
            c->CodigoCedente = QStringLiteral("4567");
            Conta(c, "1234", "0012345", "6");
        },
        [](const QString& ocorrencia) {
            return QStringList{
                Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "00000000000000004567"}, {77, "099UNIPRIME"},
                            {95, "190327"}, {109, "00077"}}),
                Linha(400, {{1, "1"}, {2, "02"}, {4, "11222333000181"}, {22, "009"}, {26, "1234"}, {30, "0012345"},
                            {37, "6"}, {71, "00000000002"}, {109, ocorrencia}, {111, "200327"}, {147, "100327"},
                            {153, "0000000012345"}, {254, "0000000012345"}, {319, "0000000000"}}),
                Linha(400, {{1, "9"}}),
            };
        }));
    casos.push_back(semInscricao(
        "CrediSIS400", cobCrediSIS,
        [](TZUZuCedente* c) {
            c->Convenio = QStringLiteral("123456");
            c->setAgencia(QStringLiteral("1234"));
            c->AgenciaDigito = QStringLiteral("5");
            c->setConta(QStringLiteral("12345"));
            c->ContaDigito = QStringLiteral("6");
        },
        [](const QString& ocorrencia) {
            return QStringList{
                Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "1234"}, {32, "00012345"}, {77, "097"}, {95, "151226"},
                            {101, "0000321"}, {395, "000001"}}),
                Linha(400, {{1, "1"}, {63, "12345600012"}, {81, "00"}, {107, "17" + ocorrencia}, {111, "201226"},
                            {147, "301226"}, {153, "0000000123456"}, {254, "0000000012345"}}),
                Linha(400, {{1, "9"}}),
            };
        }));
    casos.push_back(semInscricao(
        "Amazonia400", cobBancoDaAmazonia,
        [](TZUZuCedente* c) {
            c->Convenio = QStringLiteral("2718");
            c->setAgencia(QStringLiteral("123"));
            c->AgenciaDigito = QStringLiteral("4");
            c->setConta(QStringLiteral("1234567"));
            c->ContaDigito = QStringLiteral("8");
        },
        [](const QString& ocorrencia) {
            return QStringList{
                Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "123 "}, {32, "1234567 "}, {41, "002718"}, {77, "003"},
                            {95, "151226"}, {101, "0000321"}}),
                Linha(400, {{1, "1"}, {63, "00000000123"}, {81, "01"}, {107, "02" + ocorrencia}, {111, "201226"},
                            {147, "301226"}, {153, "0000000123456"}, {254, "0000000012345"}}),
                Linha(400, {{1, "9"}}),
            };
        }));
    casos.push_back(semInscricao(
        "Cecred400", cobBancoCECRED,
        [](TZUZuCedente* c) {
            c->Convenio = QStringLiteral("102030");
            Conta(c, "0101", "1234567", "8");
            c->AgenciaDigito = QStringLiteral("5");
        },
        [](const QString& ocorrencia) {
            return QStringList{
                Linha(400, {{1, "02RETORNO01COBRANCA"}, {27, "0101"}, {31, "5"}, {32, "1234567 "}, {40, "8"},
                            {41, "000321"}, {47, "BUFFET"}, {77, "085"}, {95, "151226"}}),
                Linha(400, {{1, "7"}, {64, "12345678000000123"}, {81, "00"}, {107, "01" + ocorrencia}, {111, "201226"},
                            {147, "301226"}, {153, "0000000123456"}, {306, "0000000012345"}}),
                Linha(400, {{1, "9"}}),
            };
        }));
    casos.push_back(semInscricao(
        "BRB", cobBRB,
        [](TZUZuCedente* c) {
            Conta(c, "123", "654321", "7");
            c->AgenciaDigito = QStringLiteral("0");
            c->Modalidade = QStringLiteral("1");
        },
        [](const QString& ocorrencia) {
            return QStringList{
                Linha(400, {{1, "02RETORNO"}, {77, "070"}, {95, "05032024"}}),
                Linha(400, {{1, "1"}, {71, "101234507044"}, {109, ocorrencia}, {111, "12032024"}, {149, "10032024"},
                            {157, "0000000012345"}, {258, "0000000012345"}}),
                Linha(400, {{1, "9"}}),
            };
        }));
    casos.push_back(semInscricao(
        "Banrisul400", cobBanrisul,
        [](TZUZuCedente* c) {
            Conta(c, "1102", "1234567", "8");
            c->AgenciaDigito = QStringLiteral("3");
            c->CodigoCedente = QStringLiteral("123456789");
            c->Convenio = QStringLiteral("777");
        },
        [](const QString& ocorrencia) {
            return QStringList{
                Linha(400, {{1, "02RETORNO"}, {27, "1102123456789"}, {47, "BUFFET"}, {77, "041"}, {95, "050324"},
                            {386, "000000017"}}),
                Linha(400, {{1, "1"}, {63, "00000001"}, {109, ocorrencia}, {111, "120324"}, {147, "100324"},
                            {153, "0000000012345"}, {254, "0000000012345"}, {296, "130324"}, {383, "0000000000"}}),
                Linha(400, {{1, "9"}}),
            };
        }));
    return casos;
}

}  // namespace retornosteste

// A code the layout's table does not list is read as "other occurrences" and says that it is
// unknown, with the number the bank wrote, instead of taking the text of code 02.
TEST(Retornos, AnOccurrenceCodeTheTableDoesNotListSaysItIsUnknown)
{
    for (const CasoInscricao& caso : CasosArquivo()) {
        SCOPED_TRACE(caso.nome);
        Componente c(caso.banco);
        caso.preparar(c.cedente());
        ASSERT_EQ(Msg([&] { c.retorno(ComOcorrencia(caso, QStringLiteral("71"))); }), QStringLiteral("<nada>"));
        ASSERT_EQ(c.boleto.ListadeBoletos().Count(), 1);
        const TZUZuOcorrencia& o = c.boleto.ListadeBoletos()[0]->OcorrenciaOriginal;
        EXPECT_EQ(o.Tipo, toRetornoOutrasOcorrencias);
        EXPECT_EQ(o.CodigoBanco(), QStringLiteral("71"));
        EXPECT_EQ(o.Descricao(), QStringLiteral("71-Ocorrência desconhecida (código não consta da tabela do banco)"));

        // A listed code keeps its own text.
        Componente d(caso.banco);
        caso.preparar(d.cedente());
        d.retorno(ComOcorrencia(caso, QStringLiteral("06")));
        ASSERT_EQ(d.boleto.ListadeBoletos().Count(), 1);
        const TZUZuOcorrencia& liquidado = d.boleto.ListadeBoletos()[0]->OcorrenciaOriginal;
        EXPECT_EQ(liquidado.Tipo, toRetornoLiquidado);
        EXPECT_EQ(liquidado.Descricao(), d.boleto.Banco()->TipoOcorrenciaToDescricao(toRetornoLiquidado));
    }
}

// A detail line shorter than its record (a CNAB 400 settlement cut at column 250, before the
// amount received at 254, or at 264, inside it, which would read 123,45 as 1,23; a CNAB 240
// segment U cut at 90, inside the amount at 78-92) is refused with its number in the file, and
// no title is read.
TEST(Retornos, ALineShorterThanItsRecordIsRefusedWithItsNumber)
{
    for (const CasoInscricao& caso : CasosArquivo()) {
        for (int corte : {250, 264, 90}) {
            SCOPED_TRACE(QStringLiteral("%1 %2").arg(QLatin1String(caso.nome)).arg(corte).toStdString());
            QStringList linhas = ComOcorrencia(caso, QStringLiteral("06"));
            const int tamanho = int(linhas.first().size());
            // The settled detail: the line that carries the amount received (segment U in CNAB 240).
            const int indice = caso.linhaValor >= 0 ? caso.linhaValor : tamanho == 240 ? 3 : 1;
            if (corte >= tamanho)
                continue;
            linhas[indice].truncate(corte);
            Componente c(caso.banco);
            caso.preparar(c.cedente());
            EXPECT_EQ(Msg([&] { c.retorno(linhas); }),
                      QStringLiteral("Arquivo de retorno incompleto: a linha %1 tem %2 caracteres, e os registros deste "
                                     "arquivo têm %3. O arquivo não foi lido.")
                          .arg(indice + 1)
                          .arg(corte)
                          .arg(tamanho));
            EXPECT_EQ(c.boleto.ListadeBoletos().Count(), 0);
        }
    }
    // Blank lines after the last record are not records.
    const CasoInscricao caso = CasosInscricao().front();
    Componente c(caso.banco);
    caso.preparar(c.cedente());
    c.retorno(ComOcorrencia(caso, QStringLiteral("06")) << QString() << QString());
    EXPECT_EQ(c.boleto.ListadeBoletos().Count(), 1);
}
