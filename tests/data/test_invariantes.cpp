// The check of a company database's books: a new database keeps them, and each rule, broken on
// purpose by a few rows, is reported in its own words with the rows that break it.
#include <gtest/gtest.h>

#include <QSqlDatabase>

#include "tests/support/InvariantesDaBase.h"
#include "tests/support/TestDatabase.h"

namespace {

QString receber(int id, const char* valor, const char* pago, const char* antecipado = "N")
{
    return QStringLiteral("insert into LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, "
                          "ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, "
                          "TOTAL_PAGO, ANTECIPADO) values (%1, 1, 1, 1, 0, 1, 'M', 1, 1, 1, '2026-01-10', '2026-02-10', %2, %3, '%4')")
        .arg(id)
        .arg(QString::fromLatin1(valor), QString::fromLatin1(pago), QString::fromLatin1(antecipado));
}
QString recebido(int id, int titulo, const char* valor, int movimento = 0, const char* extrato = "null",
                 const char* extratoJuros = "null")
{
    return QStringLiteral("insert into LANCAMENTO_A_RECEBER_PG (ID, ID_LANCAMENTO_A_RECEBER, ID_EMPRESA, ID_TIPO_PAGAMENTO, "
                          "ID_USUARIO, PARCELA_PG, ID_CAIXA_MOVIMENTO, ID_CAIXA, DT_PAGAMENTO, VALOR, ID_BANCO_CONTA_EXTRATO, "
                          "ID_BANCO_CONTA_EXTRATO_JUROS) values (%1, %2, 1, 1, 1, 1, %3, 0, '2026-02-10', %4, %5, %6)")
        .arg(id)
        .arg(titulo)
        .arg(movimento)
        .arg(QString::fromLatin1(valor), QString::fromLatin1(extrato), QString::fromLatin1(extratoJuros));
}
QString pagar(int id, const char* valor, const char* pago)
{
    return QStringLiteral("insert into LANCAMENTO_A_PAGAR (ID, ID_EMPRESA, ID_FORNECEDOR, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, "
                          "ID_CHEQUE_INT, ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, SERIE_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, "
                          "DT_VENCIMENTO, VALOR, TOTAL_PAGO) values (%1, 1, 1, 1, 0, 0, 1, 'D', '1', '1', 1, 1, '2026-01-10', "
                          "'2026-02-10', %2, %3)")
        .arg(id)
        .arg(QString::fromLatin1(valor), QString::fromLatin1(pago));
}
QString pago(int id, int titulo, const char* valor, int movimento = 0, const char* extrato = "null",
             const char* extratoJuros = "null")
{
    return QStringLiteral("insert into LANCAMENTO_A_PAGAR_PG (ID, ID_LANCAMENTO_A_PAGAR, ID_EMPRESA, ID_TIPO_PAGAMENTO, ID_USUARIO, "
                          "ID_CAIXA_MOVIMENTO, ID_PLANO_CONTA, ID_CAIXA, ID_CHEQUE_INTERNO, PARCELA_PG, DT_PAGAMENTO, VALOR, "
                          "ID_BANCO_CONTA_EXTRATO, ID_BANCO_CONTA_EXTRATO_JUROS) values (%1, %2, 1, 1, 1, %3, 0, 0, 0, 1, "
                          "'2026-02-10', %4, %5, %6)")
        .arg(id)
        .arg(titulo)
        .arg(movimento)
        .arg(QString::fromLatin1(valor), QString::fromLatin1(extrato), QString::fromLatin1(extratoJuros));
}
QString cheque(int id, const char* depositado, const char* antecipado)
{
    return QStringLiteral("insert into CHEQUE_EXTERNO (ID, ID_EMPRESA, ID_BANCO, ID_CLIENTE, ID_USUARIO, ID_VENDEDOR, AGENCIA, "
                          "NUM_CONTA, CORRENTISTA, PF_PJ, NUM_CHEQUE, EMISSAO, VENCIMENTO, VALOR, CH_DEPOSITADO, CH_REPASSADO, "
                          "CH_ANTECIPADO, CH_DEVOLVIDO) values (%1, 1, 0, 1, 1, 1, '0202', '5555', 'MARIA', 'F', %1, '2026-01-10', "
                          "'2026-02-10', 100, '%2', 'N', '%3', 'N')")
        .arg(id)
        .arg(QString::fromLatin1(depositado), QString::fromLatin1(antecipado));
}
QString chequeEmitido(int id, const char* status, int extrato)
{
    return QStringLiteral("insert into CHEQUE_INTERNO (ID, ID_EMPRESA, ID_CHEQUE_TALAO, ID_USUARIO, NUM_CHEQUE, EMISSAO, VENCIMENTO, "
                          "VALOR, NOMINAL_A, STATUS, ID_BANCO_CONTA_EXTRATO) values (%1, 1, 0, 1, %1, '2026-02-10', '2026-02-10', 55, "
                          "'FORNECEDOR', '%2', %3)")
        .arg(id)
        .arg(QString::fromLatin1(status))
        .arg(extrato);
}
const QString kExtrato = QStringLiteral("insert into BANCO_CONTA_EXTRATO (ID, ID_BANCO_CONTA, DATA, DOCUMENTO, DESCRICAO, VALOR_CREDITO, "
                                        "VALOR_DEBITO, TIPO, ID_PLANO_CONTA) values (%1, 0, '2026-02-10', 'CH', 'CHEQUE', 0, 55, 'D', 0)");
const QString kDeposito = QStringLiteral("insert into CHEQUE_EXTERNO_DEPOSITADO (ID_CHEQUE_EXTERNO, ID_EMPRESA, ID_USUARIO, "
                                         "ID_BANCO_CONTA, DATA_DEPOSITO) values (%1, 1, 1, 0, '2026-02-01')");
const QString kAntecipacaoCheque = QStringLiteral("insert into CHEQUE_EXTERNO_ANTECIPADO (ID_CHEQUE_EXTERNO, ID_EMPRESA, ID_USUARIO, "
                                                  "ID_BANCO_CONTA, DATA_ANTECIPADO) values (%1, 1, 1, 0, '2026-02-01')");
const QString kLote = QStringLiteral("insert into LANCAMENTO_ANTECIPACAO (ID, ID_BANCO_CONTA, ID_EMPRESA, ID_USUARIO) values (3, 0, 1, 1)");
const QString kNoLote = QStringLiteral("insert into LANCAMENTO_A_RECEBER_ANT (ID, ID_EMPRESA, ID_LANCAMENTO_A_RECEBER, "
                                       "ID_LANCAMENTO_ANTECIPACAO, NOSSO_NUMERO, VALOR_JUROS, VALOR_TITULO) values (%1, 1, %2, 3, 0, 1, 100)");
const QString kAntecipacaoBancaria = QStringLiteral("insert into LANCAMENTO_A_RECEBER_ANTECIPADO (ID_LANCAMENTO_A_RECEBER, ID_EMPRESA, "
                                                    "ID_USUARIO, ID_BANCO_CONTA, DATA_ANTECIPADO) values (%1, 1, 1, 0, '2026-02-01')");

QString nota(int id, const char* operacao, const char* serie, const char* numero, const char* situacao)
{
    return QStringLiteral("insert into NOTAFISCAL (ID, ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, ID_TRANSPORTADORA, ID_USUARIO, NUMERO, "
                          "SERIE, TIPO_OPERACAO, NFE_SITUACAO, DATA_EMISSAO, DATA_ENTRADA_SAIDA, HORA_ENTRADA_SAIDA) values (%1, 1, "
                          "0, '5102', 0, 1, '%4', '%3', '%2', '%5', '2026-02-10', '2026-02-10', '10:00:00')")
        .arg(id)
        .arg(QString::fromLatin1(operacao), QString::fromLatin1(serie), QString::fromLatin1(numero), QString::fromLatin1(situacao));
}
QString cupom(int id, int empresa, const char* serie, const char* numero, const char* situacao)
{
    return QStringLiteral("insert into CUPOMFISCAL (IDCUPOM, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_ICMS, ID_VENDEDOR, ID_CFOP, "
                          "ID_USUARIO, ID_ECF, DATA, HORA, NUMERO, SERIE, NFE_SITUACAO, MODELO_NF) values (%1, %2, 1, 1, 0, 1, '5102', 1, "
                          "0, '2026-02-10', '10:00:00', '%4', '%3', '%5', 65)")
        .arg(id)
        .arg(empresa)
        .arg(QString::fromLatin1(serie), QString::fromLatin1(numero), QString::fromLatin1(situacao));
}

struct Caso {
    const char* regra;      // the rule's words, as the report begins
    QStringList linhas;     // the rows that break it
    const char* relatado;   // the report's rows
};

// The report on a new database after these rows. Each case on a database of its own; what it
// writes is broken on purpose, the check at the database's end is left out.
QStringList VerificaCom(const QStringList& linhas)
{
    TestDatabase db(TestDatabase::Where::Embedded, TestDatabase::Layout::Current);
    db.Exec(QStringLiteral("update or insert into TIPOPAGAMENTO (ID, DESCRICAO) values (1, 'DINHEIRO') matching (ID)"));
    QStringList relatorio;
    {
        QSqlDatabase c = db.OpenSecondConnection(QStringLiteral("verifica_invariantes"));
        relatorio << korva::test::VerificaInvariantes(c);
        if (!linhas.isEmpty()) {
            db.Exec(linhas);
            relatorio = korva::test::VerificaInvariantes(c);
        }
        c.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("verifica_invariantes"));
    if (!linhas.isEmpty()) korva::test::DesligaInvariantes();
    return relatorio;
}

TEST(Invariantes, ANewDatabaseKeepsItsBooks)
{
    EXPECT_EQ(VerificaCom({}), QStringList());
}

TEST(Invariantes, EachRuleBrokenIsReportedInItsWordsWithItsRows)
{
    const Caso casos[] = {
        {"o total pago de cada conta a receber é a soma dos seus pagamentos",
         {receber(7, "100", "40"), receber(8, "100", "0"), recebido(1, 8, "25")},
         "ID=7 ID_EMPRESA=1 TOTAL_PAGO=40 SOMA_PAGAMENTOS=0; ID=8 ID_EMPRESA=1 TOTAL_PAGO=0 SOMA_PAGAMENTOS=25"},
        {"o total pago de cada conta a pagar é a soma dos seus pagamentos",
         {pagar(7, "100", "100"), pago(1, 7, "60")},
         "ID=7 ID_EMPRESA=1 TOTAL_PAGO=100 SOMA_PAGAMENTOS=60"},
        {"todo pagamento recebido é de uma conta a receber que existe",
         {recebido(4, 99, "10")},
         "ID=4 ID_EMPRESA=1 ID_LANCAMENTO_A_RECEBER=99"},
        {"todo pagamento feito é de uma conta a pagar que existe",
         {"alter table LANCAMENTO_A_PAGAR_PG drop constraint FK_LANCAMENTO_A_PAGAR_PG_LANCAM", pago(4, 99, "10")},
         "ID=4 ID_EMPRESA=1 ID_LANCAMENTO_A_PAGAR=99"},
        {"todo recebimento lançado no caixa tem o seu movimento",
         {receber(7, "100", "40"), recebido(2, 7, "40", 555)},
         "ID=2 ID_EMPRESA=1 ID_CAIXA_MOVIMENTO=555"},
        {"todo pagamento lançado no caixa tem o seu movimento",
         {"alter table LANCAMENTO_A_PAGAR_PG drop constraint FK_LANCAMENTO_A_PAGAR_PG_CAIXAM", pagar(7, "100", "40"),
          pago(2, 7, "40", 555)},
         "ID=2 ID_EMPRESA=1 ID_CAIXA_MOVIMENTO=555"},
        {"todo recebimento lançado no extrato tem o seu lançamento",
         {receber(7, "100", "40"), recebido(3, 7, "40", 0, "556")},
         "ID=3 ID_EMPRESA=1 ID_BANCO_CONTA_EXTRATO=556"},
        {"os encargos de todo recebimento lançados no extrato têm o seu lançamento",
         {receber(7, "100", "40"), recebido(3, 7, "40", 0, "null", "557")},
         "ID=3 ID_EMPRESA=1 ID_BANCO_CONTA_EXTRATO_JUROS=557"},
        {"todo pagamento lançado no extrato tem o seu lançamento",
         {pagar(7, "100", "40"), pago(3, 7, "40", 0, "556")},
         "ID=3 ID_EMPRESA=1 ID_BANCO_CONTA_EXTRATO=556"},
        {"os encargos de todo pagamento lançados no extrato têm o seu lançamento",
         {pagar(7, "100", "40"), pago(3, 7, "40", 0, "null", "557")},
         "ID=3 ID_EMPRESA=1 ID_BANCO_CONTA_EXTRATO_JUROS=557"},
        {"todo cheque emitido lançado no extrato tem o seu lançamento",
         {chequeEmitido(5, "C", 558)},
         "ID=5 ID_EMPRESA=1 ID_BANCO_CONTA_EXTRATO=558"},
        {"um cheque emitido sustado ou cancelado não tem lançamento no extrato",
         {kExtrato.arg(558), chequeEmitido(5, "S", 558)},
         "ID=5 ID_EMPRESA=1 STATUS=S ID_BANCO_CONTA_EXTRATO=558"},
        {"cada lançamento do extrato é de um cheque emitido no máximo",
         {kExtrato.arg(558), chequeEmitido(5, "A", 558), chequeEmitido(6, "C", 558)},
         "ID_BANCO_CONTA_EXTRATO=558 CHEQUES=2"},
        {"um dia de caixa fechado guarda a soma dos seus movimentos",
         {"insert into CAIXA (ID, ID_EMPRESA, ID_USUARIO, DATA, TIPO_CAIXA, FECHADO, CREDITO_MOVIMENTO, DEBITO_MOVIMENTO) "
          "values (5, 1, 1, '2026-02-10', 'T', 'S', 10, 0)",
          "insert into CAIXA_MOVIMENTO (ID, ID_EMPRESA, ID_CAIXA, ID_PLANO_CONTA, DESCRICAO, VALOR_CREDITO, VALOR_DEBITO) "
          "values (9, 1, 5, 0, 'MOV', 12, 3)"},
         "ID=5 ID_EMPRESA=1 CREDITO_MOVIMENTO=10 CREDITOS=12 DEBITO_MOVIMENTO=0 DEBITOS=3"},
        {"todo movimento de caixa é de um dia de caixa que existe",
         {"insert into CAIXA_MOVIMENTO (ID, ID_EMPRESA, ID_CAIXA, ID_PLANO_CONTA, DESCRICAO, VALOR_CREDITO, VALOR_DEBITO) "
          "values (9, 1, 99, 0, 'MOV', 12, 0)"},
         "ID=9 ID_EMPRESA=1 ID_CAIXA=99"},
        {"um cheque recebido não está depositado e antecipado ao mesmo tempo",
         {cheque(6, "S", "S")},
         "ID=6 CH_DEPOSITADO=S CH_ANTECIPADO=S"},
        {"todo cheque recebido com depósito está marcado depositado",
         {cheque(6, "N", "N"), kDeposito.arg(6)},
         "ID_CHEQUE_EXTERNO=6 ID_EMPRESA=1 CH_DEPOSITADO=N"},
        {"todo cheque recebido com antecipação está marcado antecipado",
         {cheque(6, "N", "N"), kAntecipacaoCheque.arg(6)},
         "ID_CHEQUE_EXTERNO=6 ID_EMPRESA=1 CH_ANTECIPADO=N"},
        {"uma conta a receber está em uma antecipação no máximo (lote ou antecipação bancária)",
         {receber(7, "100", "0", "S"), kLote, kNoLote.arg(1).arg(7), kAntecipacaoBancaria.arg(7)},
         "ID_LANCAMENTO_A_RECEBER=7 ID_EMPRESA=1 ANTECIPACOES=2"},
        {"toda conta a receber numa antecipação está marcada antecipada",
         {receber(7, "100", "0", "N"), kLote, kNoLote.arg(1).arg(7)},
         "ID_LANCAMENTO_A_RECEBER=7 ID_EMPRESA=1 ANTECIPADO=N"},
        // Note 1 and receipt 3 hold number 12 of series 1 (spelt "001" on the note); the note in
        // typing, the purchase note, the note of series 2 and the receipt of another company do not count.
        {"duas notas de saída ou cupons emitidos de uma empresa não têm a mesma série e número",
         {nota(1, "S", "001", "12", "A"), nota(2, "S", "1", "12", "E"), nota(4, "E", "1", "12", "A"),
          nota(5, "S", "2", "12", "A"), cupom(3, 1, "1", "000012", "C"), cupom(6, 2, "1", "12", "A")},
         "ID_EMPRESA=1 SERIE=1 NUMERO=12 DOCUMENTO=CUPOMFISCAL ID=3; ID_EMPRESA=1 SERIE=1 NUMERO=12 DOCUMENTO=NOTAFISCAL ID=1"},
    };
    QStringList cobertas;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.regra);
        cobertas << QString::fromUtf8(c.regra);
        EXPECT_EQ(VerificaCom(c.linhas), QStringList{QString::fromUtf8(c.regra) + QStringLiteral(": ") + QString::fromUtf8(c.relatado)});
    }
    // Every rule has its case.
    QStringList regras;
    for (const korva::test::Invariante& r : korva::test::Invariantes()) regras << QString::fromUtf8(r.nome);
    EXPECT_EQ(cobertas, regras);
}

}  // namespace
