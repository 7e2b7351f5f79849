// The fine each layout sends to the bank, read back from the remittance and turned into
// the money the bank would charge on a title of R$ 1.000,00: a fine of 2 % (the account's
// rate, as the receipt form gives it) must come to R$ 20,00, and a fine given as the fixed
// amount R$ 5,00 to R$ 5,00 — or, in a file whose field holds only a percentage, be refused
// in words. The fine kind is told by MultaValorFixo; CodigoMulta keeps its first value, as
// the program's own callers leave it.
#include <gtest/gtest.h>

#include <functional>

#include "LayoutTeste.h"

using namespace layoutteste;

namespace multaporbanco {

// A fine as a file writes it: a percentage times 100, or an amount in cents.
struct MultaLida {
    // The defaults mean that nothing was read. A field of plain digits cannot give -1, and
    // MultaCobrada turns it into an amount that matches neither expected fine.
    bool percentual = false;
    qint64 numero = -1;
    int casasPercentual = 2;  // decimals of a percentage field
};

// The line of a CNAB 240 remittance with segment letter `seg`.
QString Segmento(const QStringList& l, QChar seg)
{
    // F counts columns from 1. Column 8 must hold 3, the detail record, before column 14 can be
    // taken as a segment letter. The first match is enough because the test puts one title in each
    // remittance.
    for (const QString& s : l)
        if (F(s, 8, 1) == QLatin1String("3") && F(s, 14, 1) == QString(seg))
            return s;
    return QString();
}

// The first line of a CNAB 400 remittance whose first character is `tipo`.
QString Registro400(const QStringList& l, QChar tipo)
{
    // Starts at 1 so that the header is left out of the search.
    for (int i = 1; i < l.size(); ++i)
        if (l[i].startsWith(tipo))
            return l[i];
    return QString();
}

// Reader shared by the CNAB 240 cases. Kind 2 in column 66 makes the number a percentage, and any
// other kind makes it an amount: 2 % is read as 200 with kind 2, R$ 5,00 as 500 with another kind.
MultaLida SegmentoR66(const QStringList& l)
{
    const QString r = Segmento(l, QLatin1Char('R'));
    MultaLida m;
    m.percentual = F(r, 66, 1) == QLatin1String("2");
    // toLongLong gives 0 for text that is not a number, so a blank field counts as a fine of zero
    // and fails the comparison.
    m.numero = F(r, 75, 15).toLongLong();
    return m;
}

// One bank and layout to try. The test runs each row twice, with a rate and with a fixed amount,
// so a new layout needs only a new row.
struct Caso {
    const char* nome;
    TZUZuTipoCobranca banco;
    TZUZuLayoutRemessa layout;
    const char* carteira;
    // Fills in the payee data this layout needs; it runs on a fresh component before the title is
    // created.
    std::function<void(TZUZuCedente*)> cedente;
    // Gets the whole remittance, header at index 0, and finds the line that carries the fine by
    // itself.
    std::function<MultaLida(const QStringList&)> ler;
    bool soPercentual;  // the field holds only a percentage: a fixed amount is refused
};

const std::vector<Caso>& Casos()
{
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid while the test loops over it.
    static const std::vector<Caso> v = {
        {"Unicred ES CNAB 400", cobUnicredES, c400, "21",
         [](TZUZuCedente* c) {
             c->setAgencia(QStringLiteral("1234"));
             c->AgenciaDigito = QStringLiteral("5");
             c->setConta(QStringLiteral("12345"));
             c->ContaDigito = QStringLiteral("6");
             c->CodigoCedente = QStringLiteral("4567");
         },
         [](const QStringList& l) {
             // The fine is in the title's own line: the kind in column 94 and ten digits from
             // column 95, read as 200 for the rate and 500 for the amount.
             MultaLida m;
             m.percentual = F(l[1], 94, 1) == QLatin1String("2");
             m.numero = F(l[1], 95, 10).toLongLong();
             return m;
         },
         false},
        {"Cecred CNAB 240", cobBancoCECRED, c240, "1",
         [](TZUZuCedente* c) {
             c->Convenio = QStringLiteral("102030");
             c->setAgencia(QStringLiteral("0101"));
             c->AgenciaDigito = QStringLiteral("5");
             c->setConta(QStringLiteral("1234567"));
             c->ContaDigito = QStringLiteral("8");
             c->Modalidade = QStringLiteral("1");
         },
         SegmentoR66, false},
        {"Cecred CNAB 400", cobBancoCECRED, c400, "1",
         [](TZUZuCedente* c) {
             c->Convenio = QStringLiteral("102030");
             c->setAgencia(QStringLiteral("0101"));
             c->AgenciaDigito = QStringLiteral("5");
             c->setConta(QStringLiteral("1234567"));
             c->ContaDigito = QStringLiteral("8");
             c->Modalidade = QStringLiteral("1");
         },
         [](const QStringList& l) {
             // The fine travels in a separate record of type 5, not in the title's line, so the
             // record is searched for instead of taken by index.
             const QString r = Registro400(l, QLatin1Char('5'));
             MultaLida m;
             m.percentual = F(r, 4, 1) == QLatin1String("2");
             m.numero = F(r, 11, 12).toLongLong();
             return m;
         },
         true},
        {"Safra com Bradesco CNAB 400", cobSafraBradesco, c400, "09",
         [](TZUZuCedente* c) {
             c->setAgencia(QStringLiteral("123"));
             c->AgenciaDigito = QStringLiteral("4");
             c->setConta(QStringLiteral("1234567"));
             c->ContaDigito = QStringLiteral("8");
             c->CodigoCedente = QStringLiteral("998877");
         },
         [](const QStringList& l) {
             MultaLida m;
             // No kind is read here: the four digits from column 212 are taken as a percentage,
             // 0200 for 2 %. A fixed amount has no way to be told apart, hence the refusal
             // expected below.
             m.percentual = true;
             m.numero = F(l[1], 212, 4).toLongLong();
             return m;
         },
         true},
        {"CrediSIS CNAB 240", cobCrediSIS, c240, "1",
         [](TZUZuCedente* c) {
             c->Convenio = QStringLiteral("123456");
             c->setAgencia(QStringLiteral("1234"));
             c->AgenciaDigito = QStringLiteral("5");
             c->setConta(QStringLiteral("12345"));
             c->ContaDigito = QStringLiteral("6");
         },
         SegmentoR66, false},
        {"CrediSIS CNAB 400", cobCrediSIS, c400, "1",
         [](TZUZuCedente* c) {
             c->Convenio = QStringLiteral("123456");
             c->setAgencia(QStringLiteral("1234"));
             c->AgenciaDigito = QStringLiteral("5");
             c->setConta(QStringLiteral("12345"));
             c->ContaDigito = QStringLiteral("6");
         },
         [](const QStringList& l) {
             // Same record and columns as the Cecred CNAB 400 reader.
             const QString r = Registro400(l, QLatin1Char('5'));
             MultaLida m;
             m.percentual = F(r, 4, 1) == QLatin1String("2");
             m.numero = F(r, 11, 12).toLongLong();
             return m;
         },
         true},
        {"Banese CNAB 240", cobBanese, c240, "1",
         [](TZUZuCedente* c) {
             c->setAgencia(QStringLiteral("34"));
             c->setConta(QStringLiteral("007654321"));
             c->ContaDigito = QStringLiteral("5");
             c->CodigoCedente = QStringLiteral("543215");
             c->Convenio = QStringLiteral("4711");
         },
         SegmentoR66, false},
        {"Banco da Amazônia CNAB 240", cobBancoDaAmazonia, c240, "1",
         [](TZUZuCedente* c) {
             c->Convenio = QStringLiteral("2718");
             c->setAgencia(QStringLiteral("123"));
             c->AgenciaDigito = QStringLiteral("4");
             c->setConta(QStringLiteral("1234567"));
             c->ContaDigito = QStringLiteral("8");
             c->CodigoCedente = QStringLiteral("98765");
         },
         SegmentoR66, false},
        {"Caixa SICOB CNAB 240", cobCaixaSicob, c240, "CR",
         [](TZUZuCedente* c) {
             c->setAgencia(QStringLiteral("1234"));
             c->setConta(QStringLiteral("12345678"));
             c->ContaDigito = QStringLiteral("9");
             c->CodigoCedente = QStringLiteral("01200012345");
         },
         SegmentoR66, false},
        {"Caixa SICOB CNAB 400", cobCaixaSicob, c400, "CR",
         [](TZUZuCedente* c) {
             c->setAgencia(QStringLiteral("1234"));
             c->setConta(QStringLiteral("12345678"));
             c->ContaDigito = QStringLiteral("9");
             c->CodigoCedente = QStringLiteral("01200012345");
         },
         [](const QStringList& l) {
             MultaLida m;
             // The field is read as money in both runs, so the layout must turn the rate into an
             // amount before writing it: 2 % of R$ 1.000,00 has to arrive as 2000 cents, and the
             // fixed fine as 500.
             m.percentual = false;
             m.numero = F(l[1], 358, 10).toLongLong();
             return m;
         },
         false},
        {"Uniprime CNAB 400", cobUniprime, c400, "09",
         [](TZUZuCedente* c) {
             c->setAgencia(QStringLiteral("1234"));
             c->AgenciaDigito = QStringLiteral("5");
             c->setConta(QStringLiteral("0012345"));
             c->ContaDigito = QStringLiteral("6");
             c->CodigoCedente = QStringLiteral("4567");
         },
         [](const QStringList& l) {
             MultaLida m;
             // The field is read as a percentage in both runs, yet a fixed amount is accepted: R$
             // 5,00 on R$ 1.000,00 has to arrive as 0,50 %, the digits 0050.
             m.percentual = true;
             m.numero = F(l[1], 67, 4).toLongLong();
             return m;
         },
         false},
        {"Bancoob CNAB 240", cobBancoob, c240, "1",
         [](TZUZuCedente* c) {
             c->setAgencia(QStringLiteral("1"));
             c->AgenciaDigito = QStringLiteral("9");
             c->CodigoCedente = QStringLiteral("12");
             c->setConta(QStringLiteral("12345"));
             c->ContaDigito = QStringLiteral("6");
             c->Modalidade = QStringLiteral("01");
         },
         SegmentoR66, false},
        {"Bancoob CNAB 400", cobBancoob, c400, "1",
         [](TZUZuCedente* c) {
             c->setAgencia(QStringLiteral("1"));
             c->AgenciaDigito = QStringLiteral("9");
             c->CodigoCedente = QStringLiteral("12");
             c->setConta(QStringLiteral("12345"));
             c->ContaDigito = QStringLiteral("6");
             c->Modalidade = QStringLiteral("01");
         },
         [](const QStringList& l) {
             MultaLida m;
             m.percentual = true;
             // Six digits with four decimals, so 2 % is 020000. Read with two decimals it would
             // pass for 200 %.
             m.casasPercentual = 4;
             m.numero = F(l[1], 167, 6).toLongLong();
             return m;
         },
         true},
    };
    return v;
}

// The money the bank charges for the fine read back, on a face value of 1.000,00.
Money MultaCobrada(const MultaLida& m)
{
    // A number that was never filled in gives an amount no case expects.
    if (m.numero < 0)
        return Money(-1);
    // An amount in cents does not depend on the face value: 500 is R$ 5,00.
    if (!m.percentual)
        return ZUZu::CentsToMoney(m.numero);
    const Money face = Money(1000);
    Money taxa = ZUZu::CentsToMoney(m.numero);  // percentage with two decimals
    // Taking one per cent moves the point two more places: 20000 becomes 200,00 and then 2,00, the
    // same rate that 200 gives with two decimals.
    if (m.casasPercentual == 4)
        taxa = ZUZu::CentsToMoney(m.numero).percent(Money(1));  // four decimals
    // 2,00 % of R$ 1.000,00 is R$ 20,00.
    return face.percent(taxa);
}

}  // namespace multaporbanco

using namespace multaporbanco;

TEST(MultaPorBanco, ARateAndAFixedAmountReachTheBankAsTheSameFine)
{
    for (const multaporbanco::Caso& k : Casos()) {
        for (bool fixa : {false, true}) {
            SCOPED_TRACE(QStringLiteral("%1, multa %2").arg(QString::fromUtf8(k.nome), fixa ? "fixa" : "percentual").toStdString());
            // A new component for each run, so no title, payee data or written file is carried
            // over from the run before.
            Componente x(k.banco);
            x.boleto.LayoutRemessa = k.layout;
            k.cedente(x.cedente());
            TZUZuTitulo* t = x.titulo(QLatin1String(k.carteira), QStringLiteral("123"), Money(1000), D(2027, 1, 10));
            // Fine and interest start on the day after the due date.
            t->DataMulta = D(2027, 1, 11);
            t->DataMoraJuros = D(2027, 1, 11);
            t->MultaValorFixo = fixa;
            // The same field carries both kinds: 5.0 is R$ 5,00 when MultaValorFixo is set, and
            // 2.0 is 2 % when it is not.
            t->PercentualMulta = fixa ? 5.0 : 2.0;
            if (fixa && k.soPercentual) {
                // The second call to remessa runs only if the check fails, to show the text that
                // came instead.
                EXPECT_TRUE(Msg([&] { x.remessa(); }).startsWith(QStringLiteral("A multa do título")))
                    << Msg([&] { x.remessa(); }).toStdString();
                // A refusal must come before anything is written to disk.
                EXPECT_FALSE(x.arquivoGravado());
                continue;
            }
            QStringList linhas;
            const QString erro = Msg([&] { linhas = x.remessa(); });
            // Msg gives "<nada>" when the call raises no message. ASSERT ends the whole test here,
            // because without lines the reader below would index an empty list; the remaining
            // banks are then not tried.
            ASSERT_EQ(erro, QStringLiteral("<nada>"));
            EXPECT_EQ(MultaCobrada(k.ler(linhas)), fixa ? Money(5) : Money(20));
        }
    }
}
