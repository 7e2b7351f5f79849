// Two stations issuing the fiscal documents of two receipts without numbers at the same
// moment, each taking the note number and writing it into its receipt on its own connection
// and thread: embedded, and on the local Firebird test server.
#include <gtest/gtest.h>

#include <QSqlError>
#include <QSqlQuery>
#include <set>

#include "platform/Exceptions.h"
#include "sales/rules/NFCupomFiscal.h"
#include "tests/support/DocumentosDeTeste.h"
#include "tests/support/DuasEstacoes.h"
#include "tests/support/ScriptedDialogs.h"
#include "tests/support/TestDatabase.h"

namespace {

// Each test starts from a sequence whose one row is 300 and from receipts 901 and 902, inserted
// without NUMERO, so the first two numbers handed out have to be 301 and 302. The parameter picks
// the embedded or the server database.
class NFCupomNFeEstacoes : public korva::test::EstacoesTest {
protected:
    void SetUp() override
    {
        AbreBanco(TestDatabase::Layout::Current);
        // db can still be null after AbreBanco; leaving here keeps the inserts below from using
        // it.
        if (!db) return;
        // The stored form is padded to eight digits, and the expected numbers below, such as
        // 00000301, keep that width.
        QStringList sql{"insert into SEQUENCIAL_NFE (NUM_NOTA, SERIE, ID_EMPRESA) values ('00000300', '1', 1)"};
        for (int id : {901, 902})
            sql << QStringLiteral("insert into CUPOMFISCAL (IDCUPOM, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_ICMS, "
                                  "ID_VENDEDOR, ID_CFOP, ID_USUARIO, ID_ECF, DATA, HORA, VALIDADO, TIPO_OPERACAO, NFE_SITUACAO, "
                                  "TOTALBRUTO, TOTALLIQUIDO, TOTALTROCA) values (%1, 1, 300, 1, 1, 7, '5.102', 1, 0, "
                                  "'2026-05-12', '10:00:00', 'S', 'C', 'E', 100, 100, 0)")
                       .arg(id);
        db->Exec(sql);
        db->Exec(korva::test::TotaisDoDocumento(korva::test::Documento::Cupom, {901, 902}));
    }
};

TEST_P(NFCupomNFeEstacoes, TwoReceiptsNumberedAtOnceGetDistinctNumbersEachRecorded)
{
    struct Estacao {
        int idCupom = 0;
        QString numero;
    } a, b;
    a.idCupom = 901;
    b.idCupom = 902;
    Estacao* estacoes[] = {&a, &b};
    // Each thread writes only the Estacao of its own index, so the results need no lock. Failures
    // come back as text per station and are asserted here, on the test's own thread.
    const auto erros = korva::test::DuasEstacoesAoMesmoTempo(*db, "estacao_nfe_", [&](int i, QSqlDatabase& c) {
        estacoes[i]->numero = NFCupomFiscal::NumeraCupom(c, 1, estacoes[i]->idCupom, "1").numero;
    });
    ASSERT_TRUE(erros[0].isEmpty()) << erros[0].toStdString();
    ASSERT_TRUE(erros[1].isEmpty()) << erros[1].toStdString();
    // Which station gets which number is left open, so a set is compared. Two equal numbers would
    // collapse it to one element and fail.
    EXPECT_EQ((std::set<QString>{a.numero, b.numero}), (std::set<QString>{"00000301", "00000302"}));

    // Reading on a third connection shows only what the stations committed.
    QSqlDatabase c = db->OpenSecondConnection("conferencia");
    QSqlQuery q(c);
    // Each receipt holds the number its station took...
    for (const Estacao* e : {&a, &b}) {
        ASSERT_TRUE(q.exec(QStringLiteral("select NUMERO, SERIE from CUPOMFISCAL where IDCUPOM = %1").arg(e->idCupom)));
        ASSERT_TRUE(q.next());
        EXPECT_EQ(q.value(0).toString().trimmed(), e->numero);
        EXPECT_EQ(q.value(1).toString().trimmed(), "1");
    }
    // ...and the sequence records each once.
    ASSERT_TRUE(q.exec("select NUM_NOTA from SEQUENCIAL_NFE where ID_EMPRESA = 1 and trim(SERIE) = '1' order by NUM_NOTA"));
    // toInt drops the padding, so 00000301 is compared as 301.
    QStringList numeros;
    while (q.next()) numeros << QString::number(q.value(0).toString().toInt());
    // The seed 300 is still there: numbering adds a row per number rather than raising one row. A
    // number recorded twice would make the list longer.
    EXPECT_EQ(numeros, (QStringList{"300", "301", "302"}));
}

TEST_P(NFCupomNFeEstacoes, ANumberIsGivenBackOnlyWhileItIsTheLast)
{
    QSqlDatabase c = db->OpenSecondConnection("estacao");
    const QString primeiro = NFCupomFiscal::NumeraCupom(c, 1, 901, "1").numero;
    const QString segundo = NFCupomFiscal::NumeraCupom(c, 1, 902, "1").numero;
    // At this point 302 exists, so 301 is not the last and stays. The order matters: giving 302
    // back first would make 301 the last.
    EXPECT_FALSE(NFCupomFiscal::DevolveNumeroSeUltimo(c, 1, "1", primeiro));
    EXPECT_TRUE(NFCupomFiscal::DevolveNumeroSeUltimo(c, 1, "1", segundo));
    QSqlQuery q(c);
    ASSERT_TRUE(q.exec("select count(*) from SEQUENCIAL_NFE where ID_EMPRESA = 1"));
    ASSERT_TRUE(q.next());
    // The rows left are the seed 300 and 301; only 302 was removed.
    EXPECT_EQ(q.value(0).toInt(), 2);
    // A receipt that is not there takes no number.
    EXPECT_THROW(NFCupomFiscal::NumeraCupom(c, 1, 999, "1"), EKorva);
    ASSERT_TRUE(q.exec("select NUM_NOTA from SEQUENCIAL_NFE where ID_EMPRESA = 1"));
    int maior = 0;
    while (q.next()) maior = std::max(maior, q.value(0).toString().toInt());
    // Had the call for receipt 999 kept a number, the highest would be 302 instead of 301.
    EXPECT_EQ(maior, primeiro.toInt());
}

INSTANTIATE_TEST_SUITE_P(Estacoes, NFCupomNFeEstacoes,
                         ::testing::Values(TestDatabase::Where::Embedded, TestDatabase::Where::Server),
                         korva::test::NomeDoBanco);

}  // namespace
