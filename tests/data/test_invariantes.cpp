// The check of a company database's books: a new database keeps them, and each rule, broken on
// purpose by a few rows, is reported in its own words with the rows that break it.
#include <gtest/gtest.h>

#include <QSqlDatabase>

#include "tests/support/InvariantesDaBase.h"
#include "tests/support/TestDatabase.h"

namespace {

// TOTAL_PAGO is written as given and not worked out from payments: receber(7, "100", "40") on its
// own says 40 was paid while its payments sum to 0. A case about another rule must add recebido()
// rows of the same sum, or the paid-total rule is reported too.
QString receber(int id, const char* valor, const char* pago, const char* antecipado = "N")
{
    // Amounts arrive as text and stand unquoted in the SQL, so a decimal reaches the database as
    // typed, without passing through a double. Type 'M' keeps this row apart from the 'C' and 'O'
    // rows of parcela(), which are the instalments of a receipt or a service order.
    return QStringLiteral("insert into LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, "
                          "ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, "
                          "TOTAL_PAGO, ANTECIPADO) values (%1, 1, 1, 1, 0, 1, 'M', 1, 1, 1, '2026-01-10', '2026-02-10', %2, %3, '%4')")
        .arg(id)
        .arg(QString::fromLatin1(valor), QString::fromLatin1(pago), QString::fromLatin1(antecipado));
}
// The defaults, movement 0 and "null" for both statement entries, leave the payment unposted, so
// the rules on cash and bank postings have nothing to report. A number with no row behind it, such
// as movement 555 or entry "556", breaks just the rule on that posting.
QString recebido(int id, int titulo, const char* valor, int movimento = 0, const char* extrato = "null",
                 const char* extratoJuros = "null")
{
    // QString::arg fills the lowest-numbered marker still left, so the calls must follow the
    // marker numbers: id to %1, titulo to %2, movimento to %3, then the three texts to %4, %5 and
    // %6 in one call. The entry markers are unquoted so that the text null becomes an SQL null.
    return QStringLiteral("insert into LANCAMENTO_A_RECEBER_PG (ID, ID_LANCAMENTO_A_RECEBER, ID_EMPRESA, ID_TIPO_PAGAMENTO, "
                          "ID_USUARIO, PARCELA_PG, ID_CAIXA_MOVIMENTO, ID_CAIXA, DT_PAGAMENTO, VALOR, ID_BANCO_CONTA_EXTRATO, "
                          "ID_BANCO_CONTA_EXTRATO_JUROS) values (%1, %2, 1, 1, 1, 1, %3, 0, '2026-02-10', %4, %5, %6)")
        .arg(id)
        .arg(titulo)
        .arg(movimento)
        .arg(QString::fromLatin1(valor), QString::fromLatin1(extrato), QString::fromLatin1(extratoJuros));
}
// As with receber(), the total paid is stored as given. pagar(7, "100", "101") needs pago(1, 7,
// "101") beside it: the sum of payments then agrees, and what is left to report is 1 paid above
// the value.
QString pagar(int id, const char* valor, const char* pago)
{
    // The columns for charges and discount are not named here, so the report shows them as null.
    // The check has to count those nulls as 0: with null left in the sum, the comparison of 101
    // with 100 would be unknown in SQL and the row would not be found.
    return QStringLiteral("insert into LANCAMENTO_A_PAGAR (ID, ID_EMPRESA, ID_FORNECEDOR, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, "
                          "ID_CHEQUE_INT, ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, SERIE_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, "
                          "DT_VENCIMENTO, VALOR, TOTAL_PAGO) values (%1, 1, 1, 1, 0, 0, 1, 'D', '1', '1', 1, 1, '2026-01-10', "
                          "'2026-02-10', %2, %3)")
        .arg(id)
        .arg(QString::fromLatin1(valor), QString::fromLatin1(pago));
}
// Foreign keys guard this table's payable and cash movement, so a case with an orphan payment
// first drops the constraint in its own list of rows, ahead of the insert. The cases with an
// absent statement entry need no such step. Each case has its own database, so the dropped
// constraint does not reach the next one.
QString pago(int id, int titulo, const char* valor, int movimento = 0, const char* extrato = "null",
             const char* extratoJuros = "null")
{
    // The column order differs from recebido(), but the marker numbers mean the same in both: %3
    // is the cash movement, %4 the value, %5 and %6 the statement entries. Values match columns by
    // position, so a new column needs its value at the same place in the list.
    return QStringLiteral("insert into LANCAMENTO_A_PAGAR_PG (ID, ID_LANCAMENTO_A_PAGAR, ID_EMPRESA, ID_TIPO_PAGAMENTO, ID_USUARIO, "
                          "ID_CAIXA_MOVIMENTO, ID_PLANO_CONTA, ID_CAIXA, ID_CHEQUE_INTERNO, PARCELA_PG, DT_PAGAMENTO, VALOR, "
                          "ID_BANCO_CONTA_EXTRATO, ID_BANCO_CONTA_EXTRATO_JUROS) values (%1, %2, 1, 1, 1, %3, 0, 0, 0, 1, "
                          "'2026-02-10', %4, %5, %6)")
        .arg(id)
        .arg(titulo)
        .arg(movimento)
        .arg(QString::fromLatin1(valor), QString::fromLatin1(extrato), QString::fromLatin1(extratoJuros));
}
// The two flags are what the cheque says of itself; the deposit, return or anticipation is a row
// in another table, added by the templates below. The rules compare the two sides: cheque(6, "N",
// "N") followed by kDeposito.arg(6) is a deposit on a cheque still marked 'N'.
QString cheque(int id, const char* depositado, const char* antecipado)
{
    // %1 stands twice, as ID and as NUM_CHEQUE, and one arg call replaces both. CH_DEVOLVIDO is
    // fixed at 'N', so a case that needs a cheque marked returned updates it after this insert and
    // before it adds the return.
    return QStringLiteral("insert into CHEQUE_EXTERNO (ID, ID_EMPRESA, ID_BANCO, ID_CLIENTE, ID_USUARIO, ID_VENDEDOR, AGENCIA, "
                          "NUM_CONTA, CORRENTISTA, PF_PJ, NUM_CHEQUE, EMISSAO, VENCIMENTO, VALOR, CH_DEPOSITADO, CH_REPASSADO, "
                          "CH_ANTECIPADO, CH_DEVOLVIDO) values (%1, 1, 0, 1, 1, 1, '0202', '5555', 'MARIA', 'F', %1, '2026-01-10', "
                          "'2026-02-10', 100, '%2', 'N', '%3', 'N')")
        .arg(id)
        .arg(QString::fromLatin1(depositado), QString::fromLatin1(antecipado));
}
// Here 0, not null, stands for a cheque with no statement entry. With any other number the entry
// must be inserted as well, by kExtrato, or the rule on missing entries is reported:
// chequeEmitido(5, "C", 558) alone is the case for that rule.
QString chequeEmitido(int id, const char* status, int extrato)
{
    // %1 is both the row's ID and the cheque's number. The value of 55 is the debit that kExtrato
    // writes, so a cheque and its entry agree in amount; change the two together.
    return QStringLiteral("insert into CHEQUE_INTERNO (ID, ID_EMPRESA, ID_CHEQUE_TALAO, ID_USUARIO, NUM_CHEQUE, EMISSAO, VENCIMENTO, "
                          "VALOR, NOMINAL_A, STATUS, ID_BANCO_CONTA_EXTRATO) values (%1, 1, 0, 1, %1, '2026-02-10', '2026-02-10', 55, "
                          "'FORNECEDOR', '%2', %3)")
        .arg(id)
        .arg(QString::fromLatin1(status))
        .arg(extrato);
}
// The constants from here on are templates: arg returns a new string and leaves the constant as it
// was, so one case can fill the same template several times. %1 is the entry's ID, the number that
// chequeEmitido() receives as extrato.
const QString kExtrato = QStringLiteral("insert into BANCO_CONTA_EXTRATO (ID, ID_BANCO_CONTA, DATA, DOCUMENTO, DESCRICAO, VALOR_CREDITO, "
                                        "VALOR_DEBITO, TIPO, ID_PLANO_CONTA) values (%1, 0, '2026-02-10', 'CH', 'CHEQUE', 0, 55, 'D', 0)");
// %1 is the cheque. The insert does not touch CH_DEPOSITADO in CHEQUE_EXTERNO, which is what lets
// a case show a deposit the cheque knows nothing of.
const QString kDeposito = QStringLiteral("insert into CHEQUE_EXTERNO_DEPOSITADO (ID_CHEQUE_EXTERNO, ID_EMPRESA, ID_USUARIO, "
                                         "ID_BANCO_CONTA, DATA_DEPOSITO) values (%1, 1, 1, 0, '2026-02-01')");
// Filled in two steps, the cheque and then TOTAL_PAGO: kDevolucao.arg(7).arg(40) is the return of
// cheque 7 with 40 paid. The total is again stored and not summed, and the 100 returned is the
// value that cheque() writes.
const QString kDevolucao = QStringLiteral("insert into CHEQUE_EXTERNO_DEVOLVIDO (ID_CHEQUE_EXTERNO, ID_EMPRESA, ID_USUARIO, "
                                          "DATA_DEVOLUCAO, VALOR, TOTAL_PAGO, QUITADO) values (%1, 1, 1, '2026-02-12', 100, %2, 'N')");
// The steps are payment, cheque and value, in that order. Payments 1 and 2 on cheque 7, of 10 and
// 20, sum to 30, which the rule sets against the TOTAL_PAGO of the return.
const QString kPagamentoDevolvido = QStringLiteral("insert into CHEQUE_EXTERNO_DEV_PAGTO (ID, ID_CHEQUE_EXTERNO, ID_EMPRESA, "
                                                   "ID_TIPO_PAGAMENTO, ID_USUARIO, ID_CAIXA_MOVIMENTO, ID_CAIXA, PARCELA_PG, "
                                                   "DT_PAGAMENTO, VALOR) values (%1, %2, 1, 1, 1, 0, 0, 1, '2026-02-15', %3)");
// Like kDeposito, it leaves the cheque's own flag alone, here CH_ANTECIPADO.
const QString kAntecipacaoCheque = QStringLiteral("insert into CHEQUE_EXTERNO_ANTECIPADO (ID_CHEQUE_EXTERNO, ID_EMPRESA, ID_USUARIO, "
                                                  "ID_BANCO_CONTA, DATA_ANTECIPADO) values (%1, 1, 1, 0, '2026-02-01')");
// The batch has the fixed number 3, and kNoLote refers to it by that number, so the two must
// change together. The cases insert the batch before its lines.
const QString kLote = QStringLiteral("insert into LANCAMENTO_ANTECIPACAO (ID, ID_BANCO_CONTA, ID_EMPRESA, ID_USUARIO) values (3, 0, 1, 1)");
const QString kNoLote = QStringLiteral("insert into LANCAMENTO_A_RECEBER_ANT (ID, ID_EMPRESA, ID_LANCAMENTO_A_RECEBER, "
                                       "ID_LANCAMENTO_ANTECIPACAO, NOSSO_NUMERO, VALOR_JUROS, VALOR_TITULO) values (%1, 1, %2, 3, 0, 1, 100)");
// The other way to anticipate a receivable, straight with the bank and without a batch. Receivable
// 7 with this row and a kNoLote line counts ANTECIPACOES=2; that case marks it 'S' so that the
// rule on the mark is kept.
const QString kAntecipacaoBancaria = QStringLiteral("insert into LANCAMENTO_A_RECEBER_ANTECIPADO (ID_LANCAMENTO_A_RECEBER, ID_EMPRESA, "
                                                    "ID_USUARIO, ID_BANCO_CONTA, DATA_ANTECIPADO) values (%1, 1, 1, 0, '2026-02-01')");

// operacao is "S" for an outgoing note and "E" for a purchase. No totals or items are written;
// cases about amounts add them with itemNota() and totaisNota().
QString nota(int id, const char* operacao, const char* serie, const char* numero, const char* situacao)
{
    // The markers are numbered by parameter and not by their place in the text: NUMERO takes %4
    // and SERIE takes %3, ahead of %2. nota(1, "S", "001", "12", "A") therefore stores number '12'
    // and series '001'. The quotes send the series as text, with its leading zeros.
    return QStringLiteral("insert into NOTAFISCAL (ID, ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, ID_TRANSPORTADORA, ID_USUARIO, NUMERO, "
                          "SERIE, TIPO_OPERACAO, NFE_SITUACAO, DATA_EMISSAO, DATA_ENTRADA_SAIDA, HORA_ENTRADA_SAIDA) values (%1, 1, "
                          "0, '5102', 0, 1, '%4', '%3', '%2', '%5', '2026-02-10', '2026-02-10', '10:00:00')")
        .arg(id)
        .arg(QString::fromLatin1(operacao), QString::fromLatin1(serie), QString::fromLatin1(numero), QString::fromLatin1(situacao));
}
// A receipt for the numbering rule: it has a company, series, number and situation, but no
// VALIDADO and no totals. For a closed receipt with amounts use cupomFechado().
QString cupom(int id, int empresa, const char* serie, const char* numero, const char* situacao)
{
    // As in nota(), the number is %4 and the series %3. Receipt 3 goes in with '000012' and is
    // expected in the report as NUMERO=12 beside the note's '12', so the check must compare
    // numbers without their leading zeros.
    return QStringLiteral("insert into CUPOMFISCAL (IDCUPOM, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_ICMS, ID_VENDEDOR, ID_CFOP, "
                          "ID_USUARIO, ID_ECF, DATA, HORA, NUMERO, SERIE, NFE_SITUACAO, MODELO_NF) values (%1, %2, 1, 1, 0, 1, '5102', 1, "
                          "0, '2026-02-10', '10:00:00', '%4', '%3', '%5', 65)")
        .arg(id)
        .arg(empresa)
        .arg(QString::fromLatin1(serie), QString::fromLatin1(numero), QString::fromLatin1(situacao));
}

// A closed receipt of these totals, and its items (quantity, price, discount, surcharge).
QString cupomFechado(int id, const char* bruto, const char* descontoItens, const char* desconto, const char* liquido)
{
    // VALIDADO 'S' is what makes the receipt closed. The net is stored as given: 30.02 less 1.50
    // on the items and 2 on the receipt is 26.52, so a receipt of these figures with 28.52 is
    // reported. The discount on items is unquoted and may be null; such a receipt is still
    // checked. ID_CFOP is '5102', and the stock case changes it to the '5.102' it has set to move
    // stock.
    return QStringLiteral("insert into CUPOMFISCAL (IDCUPOM, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_ICMS, ID_VENDEDOR, ID_CFOP, "
                          "ID_USUARIO, ID_ECF, DATA, HORA, VALIDADO, TOTALBRUTO, DESCONTO_NO_ITEM, ACRESCIMO_NO_ITEM, DESCONTO, "
                          "ACRESCIMO, TOTALLIQUIDO) values (%1, 1, 1, 1, 0, 1, '5102', 1, 0, '2026-02-10', '10:00:00', 'S', %2, %3, 0, "
                          "%4, 0, %5)")
        .arg(id)
        .arg(QString::fromLatin1(bruto), QString::fromLatin1(descontoItens), QString::fromLatin1(desconto), QString::fromLatin1(liquido));
}
// Item numbers start again in each receipt: the cases use item 1 of receipt 1 and item 1 of
// receipt 2 together. An update by ID alone therefore reaches the items of every receipt with that
// number.
QString itemCupom(int id, int cupom, const char* quantidade, const char* preco, const char* desconto)
{
    // VALORTOTAL is left at 0, yet an item of 1 at 15 is expected as BRUTO_ITENS=15, so the gross
    // comes from quantity times price and not from the stored total. The product is 0 unless a
    // case updates it.
    return QStringLiteral("insert into CUPOMITEM (ID, IDCUPOM, ID_EMPRESA, ID_PRODUTO, ID_CFOP, QUANTIDADE, PRECO, VALORDESCONTO, "
                          "VALORACRESCIMO, VALORTOTAL) values (%1, %2, 1, 0, '5.102', %3, %4, %5, 0, 0)")
        .arg(id)
        .arg(cupom)
        .arg(QString::fromLatin1(quantidade), QString::fromLatin1(preco), QString::fromLatin1(desconto));
}
// An instalment of a document (receipt "C", service order "O").
QString parcela(int id, const char* tipo, int documento, const char* valor)
{
    // The document goes in NUM_NOTA and its kind in TIPO_LANCAMENTO, and this pair ties the
    // instalment to its receipt or order. PARCELA is 1 of 1 in every row, since the cases rely on
    // the sum: 50 and 40 for order 4 make 90 against 100 left to receive. TOTAL_PAGO is 0, so no
    // payment rows are needed.
    return QStringLiteral("insert into LANCAMENTO_A_RECEBER (ID, ID_EMPRESA, ID_CLIENTE, ID_TIPO_DOCUMENTO, ID_CHEQUE_EXT, "
                          "ID_USUARIO, TIPO_LANCAMENTO, NUM_NOTA, PARCELA, PARCELA_DE, DT_EMISSAO, DT_VENCIMENTO, VALOR, "
                          "TOTAL_PAGO) values (%1, 1, 1, 1, 0, 1, '%2', %3, 1, 1, '2026-01-10', '2026-02-10', %4, 0)")
        .arg(id)
        .arg(QString::fromLatin1(tipo))
        .arg(documento)
        .arg(QString::fromLatin1(valor));
}
// An update or insert, since VerificaCom() has already written type 1 and a plain insert of that
// ID would collide. %3 says whether the type makes receivables: with 'N' for cash and 'S' for
// instalments, 30 and 60 paid on a receipt of 90 leave 60 to receive.
const QString kTiposDePagamento = QStringLiteral("update or insert into TIPOPAGAMENTO (ID, DESCRICAO, GERAR_A_RECEBER) values (%1, '%2', '%3') "
                                                 "matching (ID)");
// The net is checked on orders still open as well: order 4, with VALIDADO "N", has 100 less 10 but
// keeps 95 and is reported, while order 5 keeps 90 and is not. The case on instalments uses a
// closed order, "S".
QString ordemServico(int id, const char* validado, const char* bruto, const char* desconto, const char* liquido)
{
    // ACRESCIMO is fixed at 0, so a correct net here is the gross less the discount.
    return QStringLiteral("insert into ORDEMSERVICO (ID, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_VENDEDOR, ID_CFOP, ID_USUARIO, "
                          "DATA, HORA, VALIDADO, TOTALBRUTO, DESCONTO, ACRESCIMO, TOTALLIQUIDO) values (%1, 1, 1, 1, 1, '5102', 1, "
                          "'2026-02-10', '10:00:00', '%2', %3, %4, 0, %5)")
        .arg(id)
        .arg(QString::fromLatin1(validado), QString::fromLatin1(bruto), QString::fromLatin1(desconto), QString::fromLatin1(liquido));
}
// Item numbers start again in each note, as in itemCupom(). Items must come with header totals
// that agree, by totaisNota() or an update, unless the difference is what the case is about.
QString itemNota(int id, int nota, const char* total, const char* desconto, const char* acrescimo, const char* ipi)
{
    // total is what is left after the discount, so an item of 40 with 10 off counts as 50 of
    // products, as PRODUTOS_ITENS=50 shows for note 2. Quantity is 1 and ICMS-ST 0; the stock case
    // sets the quantities it needs by an update.
    return QStringLiteral("insert into NOTAFISCAL_ITEM (ID, ID_NOTAFISCAL, ID_PRODUTO, ID_CFOP, QUANTIDADE, VALOR_TOTAL, VALOR_DESCONTO, "
                          "VALOR_ACRESCIMO, VALOR_IPI, VALOR_ICMS_ST) values (%1, %2, 0, '5.102', 1, %3, %4, %5, %6, 0)")
        .arg(id)
        .arg(nota)
        .arg(QString::fromLatin1(total), QString::fromLatin1(desconto), QString::fromLatin1(acrescimo), QString::fromLatin1(ipi));
}
// An update and not an insert: it must come after nota(), since on a missing ID it would change no
// row and raise no error.
QString totaisNota(int id, const char* produtos, const char* ipi, const char* frete, const char* total)
{
    // VALOR_DESCONTO is 0 in the header even when an item has a discount. The expected total takes
    // the discount from the items: products of 50, less the item's 10, plus 2 of IPI and 5 of
    // freight, make 47.
    return QStringLiteral("update NOTAFISCAL set VALOR_TOTAL_PRODUTOS = %2, VALOR_DESCONTO = 0, VALOR_ACRESCIMO = 0, VALOR_IPI = %3, "
                          "VALOR_ICMS_ST = 0, VALOR_FRETE = %4, VALOR_SEGURO = 0, OUTRAS_DESPESAS_ACESSORIAS = 0, VALOR_TOTAL_NOTA = %5 "
                          "where ID = %1")
        .arg(id)
        .arg(QString::fromLatin1(produtos), QString::fromLatin1(ipi), QString::fromLatin1(frete), QString::fromLatin1(total));
}
// The header of the goods a seller took, with the fixed number 50 that itemConsignado() writes in
// each item.
const QString kVendedorConsignado = QStringLiteral("insert into VENDEDORCONSIGNADO (ID, ID_VENDEDOR, ID_USUARIO, ID_EMPRESA) values (50, 1, 1, 1)");
// levou, devolvidas and vendidas are the pieces taken, returned and sold. The sold ones must also
// appear in VENDEDORCONSIG_ITEM_CUPOM: the case where 5 returned and 6 sold pass the 10 taken adds
// a receipt line of 6, so that the rule on pieces sold is kept.
QString itemConsignado(int id, const char* levou, const char* devolvidas, const char* vendidas)
{
    // The returned pieces are %3 and the sold ones %4, in the order of QUANT_DEVOLVIDA and
    // QTD_ACERTADO; both are numbers, so the database would not notice a swap.
    return QStringLiteral("insert into VENDEDORCONSIGNADO_ITEM (ID, ID_VENDEDORCONSIGNADO, ID_PRODUTO, STATUS, QUANTIDADE, "
                          "QUANT_DEVOLVIDA, QTD_ACERTADO) values (%1, 50, 0, 'C', %2, %3, %4)")
        .arg(id)
        .arg(QString::fromLatin1(levou), QString::fromLatin1(devolvidas), QString::fromLatin1(vendidas));
}

// One broken rule: what to run and the exact line expected back, which is regra, a colon with a
// space, then relatado. The texts hold accented letters in UTF-8 and are read with fromUtf8;
// fromLatin1, as used for the plain values above, would split each accented letter in two.
struct Caso {
    const char* regra;      // the rule's words, as the report begins
    // Run in the order given, so a constraint is dropped before the row it would refuse, and a row
    // is inserted before it is updated.
    QStringList linhas;     // the rows that break it
    // Columns are written as NAME=value with a space between them, and rows are separated by "; ".
    // The text is compared whole, so the order of rows and columns and the form of the numbers
    // count.
    const char* relatado;   // the report's rows
};

// The report on a new database after these rows. Each case on a database of its own; what it
// writes is broken on purpose, the check at the database's end is left out.
QStringList VerificaCom(const QStringList& linhas)
{
    // Declared outside the inner block, so the database outlives the second connection and is
    // destroyed on return, after the call that turns its final check off.
    TestDatabase db(TestDatabase::Where::Embedded, TestDatabase::Layout::Current);
    // The payments built above all name payment type 1, so it must exist before any of them is
    // inserted. Matching on ID makes this work whether or not the new database already has that
    // type.
    db.Exec(QStringLiteral("update or insert into TIPOPAGAMENTO (ID, DESCRICAO) values (1, 'DINHEIRO') matching (ID)"));
    QStringList relatorio;
    {
        // The check reads through a connection of its own, so it sees the state the database has
        // committed and not changes still pending on the connection that writes the rows.
        QSqlDatabase c = db.OpenSecondConnection(QStringLiteral("verifica_invariantes"));
        // This first check runs before the rows of the case. With an empty list it is the whole
        // result, which is what the test of a new database looks at.
        relatorio << korva::test::VerificaInvariantes(c);
        if (!linhas.isEmpty()) {
            db.Exec(linhas);
            // An assignment, not an append: what is returned is the state after the rows, without
            // the lines of the first check.
            relatorio = korva::test::VerificaInvariantes(c);
        }
        // Closed here, and the object itself goes at the end of the block. Qt wants no
        // QSqlDatabase object left on a connection when it is removed, and warns that it is still
        // in use otherwise.
        c.close();
    }
    // Every call uses this same connection name, so it is freed before the next case opens its own
    // database under it.
    QSqlDatabase::removeDatabase(QStringLiteral("verifica_invariantes"));
    // Must come before the return, since the database is destroyed right after it. With no rows
    // the final check stays on, as nothing was broken.
    if (!linhas.isEmpty()) korva::test::DesligaInvariantes();
    return relatorio;
}

// The base for the other test: if a new database already broke a rule, that line would also appear
// in the cases below, which accept one line each.
TEST(Invariantes, ANewDatabaseKeepsItsBooks)
{
    EXPECT_EQ(VerificaCom({}), QStringList());
}

// Each case must break its own rule and no other. That is why many carry rows that look
// superfluous: a payment that makes the total agree, a statement entry that exists, a mark set to
// 'S'. Some also hold a correct row beside the broken one, to show that it is not reported.
TEST(Invariantes, EachRuleBrokenIsReportedInItsWordsWithItsRows)
{
    // The order is that of the rules in Invariantes(). Worked figures for cases with no note of
    // their own: the budget is 100 - 10 + 5 = 95 and keeps 100; the buffet order is 1000 + 150 +
    // 80 - 30 = 1200 and keeps 1000. In the stock case product 5 comes to 0 + 12 - 2 = 10, where
    // 12 is the adjustment from -2 to 10, and its row holds 9.
    const Caso casos[] = {
        {"o total pago de cada conta a receber é a soma dos seus pagamentos",
         {receber(7, "100", "40"), receber(8, "100", "0"), recebido(1, 8, "25")},
         "ID=7 ID_EMPRESA=1 TOTAL_PAGO=40 SOMA_PAGAMENTOS=0; ID=8 ID_EMPRESA=1 TOTAL_PAGO=0 SOMA_PAGAMENTOS=25"},
        {"o total pago de cada conta a pagar é a soma dos seus pagamentos",
         {pagar(7, "100", "100"), pago(1, 7, "60")},
         "ID=7 ID_EMPRESA=1 TOTAL_PAGO=100 SOMA_PAGAMENTOS=60"},
        // Receivable 7 took 110 on a value of 100 with 5 of interest; receivable 8, 103 of 100 with
        // 5 of fees less 2 of discount, is settled to the cent. Payable 7 took 101 of 100.
        {"o total pago de cada conta a receber não passa do seu valor com os encargos e o desconto",
         {receber(7, "100", "110"), recebido(1, 7, "110"), "update LANCAMENTO_A_RECEBER set TOTAL_JUROS = 5 where ID = 7",
          receber(8, "100", "103"), recebido(2, 8, "103"),
          "update LANCAMENTO_A_RECEBER set TOTAL_HONORARIOS = 5, TOTAL_DESCONTO = 2 where ID = 8"},
         "ID=7 ID_EMPRESA=1 VALOR=100 TOTAL_JUROS=5 TOTAL_MULTA=null TOTAL_OUTROS=null TOTAL_HONORARIOS=null "
         "TOTAL_DESCONTO=null TOTAL_PAGO=110"},
        {"o total pago de cada conta a pagar não passa do seu valor com os encargos e o desconto",
         {pagar(7, "100", "101"), pago(1, 7, "101")},
         "ID=7 ID_EMPRESA=1 VALOR=100 TOTAL_JUROS=null TOTAL_MULTA=null TOTAL_OUTROS=null TOTAL_DESCONTO=null TOTAL_PAGO=101"},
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
        // Account 0 took 100 reconciled on the 1st and owes 30 not reconciled yet on the 3rd: its
        // balance stored for the 1st and the 3rd is 100; the one for the 5th counted the 30.
        {"o saldo guardado de cada conta em cada dia é a soma dos lançamentos conciliados até esse dia",
         {"insert into BANCO_CONTA_EXTRATO (ID, ID_BANCO_CONTA, DATA, DOCUMENTO, DESCRICAO, VALOR_CREDITO, VALOR_DEBITO, TIPO, "
          "ID_PLANO_CONTA, CONCILIADO) values (560, 0, '2026-02-01', 'DEP', 'DEPOSITO', 100, 0, 'C', 0, 'S')",
          "insert into BANCO_CONTA_EXTRATO (ID, ID_BANCO_CONTA, DATA, DOCUMENTO, DESCRICAO, VALOR_CREDITO, VALOR_DEBITO, TIPO, "
          "ID_PLANO_CONTA, CONCILIADO) values (561, 0, '2026-02-03', 'TAR', 'TARIFA', 0, 30, 'D', 0, 'N')",
          "insert into BANCO_CONTA_SALDO_DIA (ID_BANCO_CONTA, DATA, SALDO) values (0, '2026-02-01', 100)",
          "insert into BANCO_CONTA_SALDO_DIA (ID_BANCO_CONTA, DATA, SALDO) values (0, '2026-02-03', 100)",
          "insert into BANCO_CONTA_SALDO_DIA (ID_BANCO_CONTA, DATA, SALDO) values (0, '2026-02-05', 70)"},
         "ID_BANCO_CONTA=0 DATA=2026-02-05 SALDO=70 LANCAMENTOS=100"},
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
        // Cheque 6 came back from the bank but is not marked; cheque 7, marked, has 30 of its 100
        // paid in two payments while its return says 40.
        {"todo cheque recebido com devolução está marcado devolvido",
         {cheque(6, "N", "N"), kDevolucao.arg(6).arg(0)},
         "ID_CHEQUE_EXTERNO=6 ID_EMPRESA=1 CH_DEVOLVIDO=N"},
        {"o total pago de cada cheque devolvido é a soma dos seus pagamentos",
         {cheque(7, "N", "N"), "update CHEQUE_EXTERNO set CH_DEVOLVIDO = 'S' where ID = 7", kDevolucao.arg(7).arg(40),
          kPagamentoDevolvido.arg(1).arg(7).arg(10), kPagamentoDevolvido.arg(2).arg(7).arg(20)},
         "ID_CHEQUE_EXTERNO=7 ID_EMPRESA=1 TOTAL_PAGO=40 SOMA_PAGAMENTOS=30"},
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
        // Cheque 5 is open with no entry while the company posts its cheques; the stopped one and
        // the posted one are no fault.
        {"com o lançamento automático de cheques, todo cheque emitido em aberto ou compensado tem o seu lançamento no extrato",
         {"update CONFIGURACOES_GERAIS set INSERIR_CHEQUE_NO_EXTRATO_AUTO = 'S' where ID_EMPRESA = 1", chequeEmitido(5, "A", 0),
          chequeEmitido(6, "S", 0), kExtrato.arg(558), chequeEmitido(7, "C", 558)},
         "ID=5 ID_EMPRESA=1 STATUS=A ID_BANCO_CONTA_EXTRATO=0"},
        // Receipt 1: 3 x 10.005 is 30.02 (30.015 to cents), 1.50 off the items; receipt 2 keeps a
        // gross its items do not make; receipt 3, a header typed without its items' sums nor any
        // item, is read as well.
        {"o bruto, os descontos e os acréscimos dos itens de cada cupom fechado são os dos seus itens",
         {cupomFechado(1, "30.02", "1.50", "0", "28.52"), itemCupom(1, 1, "3", "10.005", "1.50"),
          cupomFechado(2, "20", "0", "0", "20"), itemCupom(1, 2, "1", "15", "0"), cupomFechado(3, "20", "null", "0", "20")},
         "IDCUPOM=2 ID_EMPRESA=1 TOTALBRUTO=20 BRUTO_ITENS=15 DESCONTO_NO_ITEM=0 DESCONTOS_ITENS=0 ACRESCIMO_NO_ITEM=0 "
         "ACRESCIMOS_ITENS=0; IDCUPOM=3 ID_EMPRESA=1 TOTALBRUTO=20 BRUTO_ITENS=0 DESCONTO_NO_ITEM=null DESCONTOS_ITENS=0 "
         "ACRESCIMO_NO_ITEM=0 ACRESCIMOS_ITENS=0"},
        // Receipt 1 also charges 5.00 of ICMS-ST with its goods; receipt 3, typed without its items'
        // sums, leaves 20 - 2 = 18, not 20.
        {"o líquido de cada cupom fechado é o bruto menos os descontos e a troca, mais os acréscimos, o frete, as despesas, "
         "o seguro, o IPI e o ICMS-ST",
         {cupomFechado(1, "30.02", "1.50", "2", "26.52"), itemCupom(1, 1, "3", "10.005", "1.50"),
          "update CUPOMFISCAL set VALOR_ICMS_ST = 5, TOTALLIQUIDO = 31.52 where IDCUPOM = 1",
          cupomFechado(2, "30.02", "1.50", "2", "28.52"), itemCupom(1, 2, "3", "10.005", "1.50"),
          cupomFechado(3, "20", "null", "2", "20"), itemCupom(1, 3, "2", "10", "0")},
         "IDCUPOM=2 ID_EMPRESA=1 TOTALLIQUIDO=28.52 CALCULADO=26.52; IDCUPOM=3 ID_EMPRESA=1 TOTALLIQUIDO=20 CALCULADO=18"},
        // Receipt 1 left 60 to receive by the type that makes receivables (30 paid in cash) and has
        // instalments of 60; receipt 2's instalments make 70; receipt 3, typed without its items'
        // discount sum, is read as well: instalments of 90 and no payment line.
        {"as parcelas de cada cupom fechado somam o que as suas formas de pagamento deixaram a receber",
         {kTiposDePagamento.arg(1).arg("DINHEIRO", "N"), kTiposDePagamento.arg(2).arg("CREDIARIO", "S"),
          cupomFechado(1, "90", "0", "0", "90"), itemCupom(1, 1, "1", "90", "0"), cupomFechado(2, "90", "0", "0", "90"),
          itemCupom(1, 2, "1", "90", "0"),
          "insert into CUPOMPAGAMENTO (ID, IDCUPOM, ID_EMPRESA, ID_TIPOPAGAMENTO, VALOR) values (1, 1, 1, 1, 30)",
          "insert into CUPOMPAGAMENTO (ID, IDCUPOM, ID_EMPRESA, ID_TIPOPAGAMENTO, VALOR) values (2, 1, 1, 2, 60)",
          "insert into CUPOMPAGAMENTO (ID, IDCUPOM, ID_EMPRESA, ID_TIPOPAGAMENTO, VALOR) values (3, 2, 1, 1, 30)",
          "insert into CUPOMPAGAMENTO (ID, IDCUPOM, ID_EMPRESA, ID_TIPOPAGAMENTO, VALOR) values (4, 2, 1, 2, 60)",
          parcela(11, "C", 1, "30"), parcela(12, "C", 1, "30"), parcela(13, "C", 2, "35"), parcela(14, "C", 2, "35"),
          cupomFechado(3, "90", "null", "0", "90"), itemCupom(1, 3, "1", "90", "0"), parcela(15, "C", 3, "90")},
         "IDCUPOM=2 ID_EMPRESA=1 PARCELAS=70 A_RECEBER=60; IDCUPOM=3 ID_EMPRESA=1 PARCELAS=90 A_RECEBER=0"},
        {"o líquido de cada orçamento é o bruto menos o desconto mais o acréscimo",
         {"insert into ORCAMENTO (ID, ID_EMPRESA, ID_CLIENTE, ID_FORMAPAGAMENTO, ID_ICMS, ID_VENDEDOR, ID_CFOP, ID_USUARIO, ID_ECF, "
          "DATA, HORA, TOTALBRUTO, DESCONTO, ACRESCIMO, TOTALLIQUIDO) values (4, 1, 1, 1, 0, 1, '5102', 1, 0, '2026-02-10', "
          "'10:00:00', 100, 10, 5, 100)"},
         "ID=4 ID_EMPRESA=1 TOTALBRUTO=100 DESCONTO=10 ACRESCIMO=5 TOTALLIQUIDO=100"},
        {"o líquido de cada ordem de serviço é o bruto menos o desconto mais o acréscimo",
         {ordemServico(4, "N", "100", "10", "95"), ordemServico(5, "N", "100", "10", "90")},
         "ID=4 ID_EMPRESA=1 TOTALBRUTO=100 DESCONTO=10 ACRESCIMO=0 TOTALLIQUIDO=95"},
        {"as parcelas de cada ordem de serviço fechada somam o que as suas formas de pagamento deixaram a receber",
         {kTiposDePagamento.arg(2).arg("CREDIARIO", "S"), ordemServico(4, "S", "100", "0", "100"),
          "insert into OSPAGAMENTO (ID, IDOS, ID_EMPRESA, ID_TIPOPAGAMENTO, VALOR) values (1, 4, 1, 2, 100)",
          parcela(11, "O", 4, "50"), parcela(12, "O", 4, "40")},
         "ID=4 ID_EMPRESA=1 PARCELAS=90 A_RECEBER=100"},
        // Note 1: items of 40 (after 10 off) and 25.50 (after a surcharge of 0.50) make products of
        // 75.50; note 2 keeps products of 70 and IPI of 0.
        {"os produtos, o IPI e o ICMS-ST de cada nota são os dos seus itens",
         {nota(1, "S", "1", "1", "E"), itemNota(1, 1, "40", "10", "0", "2"), itemNota(2, 1, "25.50", "0", "0.50", "0"),
          totaisNota(1, "76", "2", "0", "68"), nota(2, "S", "1", "2", "E"), itemNota(1, 2, "40", "10", "0", "2"),
          totaisNota(2, "70", "0", "0", "60")},
         "ID=2 ID_EMPRESA=1 VALOR_TOTAL_PRODUTOS=70 PRODUTOS_ITENS=50 VALOR_IPI=0 IPI_ITENS=2 VALOR_ICMS_ST=0 ICMS_ST_ITENS=0"},
        {"o total de cada nota é o dos produtos menos os descontos, mais os acréscimos, os impostos, o frete, o seguro e as despesas",
         {nota(1, "S", "1", "1", "E"), itemNota(1, 1, "40", "10", "0", "2"), totaisNota(1, "50", "2", "5", "47"),
          nota(2, "S", "1", "2", "E"), itemNota(1, 2, "40", "10", "0", "2"), totaisNota(2, "50", "2", "5", "42"),
          // Note 3, a header typed without its IPI, is read as well: 50 - 10 is 40.
          nota(3, "S", "1", "3", "E"), itemNota(1, 3, "40", "10", "0", "0"),
          "update NOTAFISCAL set VALOR_TOTAL_PRODUTOS = 50, VALOR_TOTAL_NOTA = 50 where ID = 3"},
         "ID=2 ID_EMPRESA=1 VALOR_TOTAL_NOTA=42 CALCULADO=47; ID=3 ID_EMPRESA=1 VALOR_TOTAL_NOTA=50 CALCULADO=40"},
        {"o líquido de cada pedido do buffet é o pacote com os adicionais, mais o acréscimo, menos o desconto",
         {"insert into BUFFET_INF_PEDIDO (ID, ID_EMPRESA, ID_TEMA, ID_CLIENTE, ID_LOCAL_SALAO, ID_TIPO_EVENTO, ID_BUFFET_INF_PACOTES, "
          "ID_BUFFET_INF_PACOTES_PRECO, ID_AGENDAMENTO, ID_USUARIO, ID_VENDEDOR, DATA, STATUS_PEDIDO, PACOTE_PRECO_FIXO, TOTALBRUTO, "
          "TOTAL_ADICIONAL_PESSOA, TOTAL_ADICIONAL_CARDAPIO, ACRESCIMO, DESCONTO, TOTALLIQUIDO) values (8, 1, 1, 1, 1, 1, 1, 1, 1, "
          "1, 1, '2026-02-10', 'A', 'N', 1000, 150, 80, 0, 30, 1000)"},
         "ID=8 ID_EMPRESA=1 TOTALBRUTO=1000 TOTAL_ADICIONAL_PESSOA=150 TOTAL_ADICIONAL_CARDAPIO=80 ACRESCIMO=0 DESCONTO=30 "
         "TOTALLIQUIDO=1000"},
        // Product 0, written by hand with 7 (its last count typed as 10), moved by nothing else than
        // a sale of 2 and an entry of 3: its stock is 8, not 7. Product 5's row started at 0, was sold 2 and
        // adjusted from -2 to 10: it holds 9. Product 6, in at 3 and counted at 5, and product 7,
        // in at 4 and zeroed by that count (a line counted 0), add up; count 2, marked closed
        // without a closing (its line unmarked), moved nothing. Product 8's row, written with 4
        // and never counted, had its stock set to 6 by hand: nothing moved the 2 pieces.
        {"o estoque de cada produto é a sua abertura mais os ajustes e os balanços, cupons e notas fechados que o movimentam",
         {"update CFOP set MOV_ESTOQUE = 'S' where ID in ('5.102', '1.102')",
          "update or insert into PRODUTOESTOQUE (ID_EMPRESA, ID_PRODUTO, ESTOQUE, ULTIMOBALANCO) values (1, 0, 7, 10) "
          "matching (ID_EMPRESA, ID_PRODUTO)",
          "insert into PRODUTOESTOQUE (ID_EMPRESA, ID_PRODUTO, ESTOQUE, ULTIMOBALANCO) values (1, 5, 9, 10)",
          "insert into PRODUTOESTOQUE (ID_EMPRESA, ID_PRODUTO, ESTOQUE, ULTIMOBALANCO) values (1, 6, 5, 5)",
          "insert into PRODUTOESTOQUE (ID_EMPRESA, ID_PRODUTO, ESTOQUE, ULTIMOBALANCO) values (1, 7, 0, 0)",
          cupomFechado(1, "40", "0", "0", "40"), "update CUPOMFISCAL set ID_CFOP = '5.102' where IDCUPOM = 1",
          itemCupom(1, 1, "2", "10", "0"), itemCupom(2, 1, "2", "10", "0"), "update CUPOMITEM set ID_PRODUTO = 5 where ID = 2",
          nota(1, "E", "1", "1", "E"), "update NOTAFISCAL set STATUS_NOTA = 'V', ID_CFOP = '1.102' where ID = 1",
          itemNota(1, 1, "30", "0", "0", "0"), itemNota(2, 1, "30", "0", "0", "0"), itemNota(3, 1, "40", "0", "0", "0"),
          "update NOTAFISCAL_ITEM set QUANTIDADE = 3 where ID in (1, 2)",
          "update NOTAFISCAL_ITEM set ID_PRODUTO = 6 where ID = 2",
          "update NOTAFISCAL_ITEM set ID_PRODUTO = 7, QUANTIDADE = 4 where ID = 3", totaisNota(1, "100", "0", "0", "100"),
          "insert into PRODUTOAJUSTAESTOQUE (ID, ID_EMPRESA, ID_PRODUTO, ID_USUARIO, QUANTIDADE, OBS, ESTOQUEANTERIOR) "
          "values (1, 1, 5, 1, 10, 'INVENTARIO', -2)",
          "insert into BALANCO (IDBALANCO, ID_EMPRESA, ID_USUARIO, DATA, VALIDADO) values (1, 1, 1, '2026-02-10', 'S')",
          "insert into BALANCOITEM (IDBALANCO, ID_PRODUTO, QUANTIDADE, ESTOQUEDIA, STATUS) values (1, 6, 5, 3, 'B')",
          "insert into BALANCOITEM (IDBALANCO, ID_PRODUTO, QUANTIDADE, ESTOQUEDIA, STATUS) values (1, 7, 0, 4, 'X')",
          "insert into BALANCO (IDBALANCO, ID_EMPRESA, ID_USUARIO, DATA, VALIDADO) values (2, 1, 1, '2026-02-11', 'S')",
          "insert into BALANCOITEM (IDBALANCO, ID_PRODUTO, QUANTIDADE, ESTOQUEDIA) values (2, 7, 9, 0)",
          "insert into PRODUTOESTOQUE (ID_EMPRESA, ID_PRODUTO, ESTOQUE) values (1, 8, 4)",
          "update PRODUTOESTOQUE set ESTOQUE = 6 where ID_EMPRESA = 1 and ID_PRODUTO = 8"},
         "ID_EMPRESA=1 ID_PRODUTO=0 ESTOQUE=7 ABERTURA=7 AJUSTES=0 BALANCOS=0 CUPONS=-2 NOTAS=3; ID_EMPRESA=1 ID_PRODUTO=5 "
         "ESTOQUE=9 ABERTURA=0 AJUSTES=12 BALANCOS=0 CUPONS=-2 NOTAS=0; ID_EMPRESA=1 ID_PRODUTO=8 ESTOQUE=6 ABERTURA=4 "
         "AJUSTES=0 BALANCOS=0 CUPONS=0 NOTAS=0"},
        // Item 2 took 10 pieces and counts 6 sold and 5 returned; item 1 still holds 2 of its 10.
        {"um item consignado ao vendedor não tem mais peças vendidas e devolvidas do que as que levou",
         {kVendedorConsignado, itemConsignado(1, "10", "8", "0"), itemConsignado(2, "10", "5", "6"),
          "insert into VENDEDORCONSIG_ITEM_CUPOM (ID_VENDEDORCONSIGNADO, ID_VENDEDORCONSIGNADO_ITEM, ID_CUPOM, ID_CUPOM_ITEM, "
          "QUANTIDADE) values (50, 2, 3, 1, 6)"},
         "ID_VENDEDORCONSIGNADO=50 ID=2 QUANTIDADE=10 QUANT_DEVOLVIDA=5 QTD_ACERTADO=6"},
        {"as peças vendidas de cada item consignado ao vendedor são as dos cupons que as venderam",
         {kVendedorConsignado, itemConsignado(1, "10", "0", "4"),
          "insert into VENDEDORCONSIG_ITEM_CUPOM (ID_VENDEDORCONSIGNADO, ID_VENDEDORCONSIGNADO_ITEM, ID_CUPOM, ID_CUPOM_ITEM, "
          "QUANTIDADE) values (50, 1, 3, 1, 3)"},
         "ID_VENDEDORCONSIGNADO=50 ID=1 QTD_ACERTADO=4 VENDIDAS_EM_CUPONS=3"},
        {"um item consignado ao cliente não tem mais peças devolvidas do que as que levou",
         {"insert into CLIENTECONSIGNADO (ID, ID_EMPRESA, ID_CLIENTE, ID_VENDEDOR, ID_USUARIO, ID_PRODUTO, STATUS, QUANTIDADE, "
          "QUANT_DEVOLVIDA, DATA_ALT) values (3, 1, 1, 1, 1, 0, 'A', 4, 5, '2026-02-10 10:00:00')"},
         "ID=3 ID_EMPRESA=1 QUANTIDADE=4 QUANT_DEVOLVIDA=5"},
    };
    // Collects the rules' words in the order of the cases, for the comparison at the end.
    QStringList cobertas;
    for (const Caso& c : casos) {
        // Adds the rule's words to a failure message, since the expectation sits on one source
        // line for all the cases.
        SCOPED_TRACE(c.regra);
        cobertas << QString::fromUtf8(c.regra);
        // A list of exactly one line: a rule that finds nothing fails here, and so does a case
        // whose rows break a second rule. EXPECT lets the loop go on, so one run shows every case
        // that fails.
        EXPECT_EQ(VerificaCom(c.linhas), QStringList{QString::fromUtf8(c.regra) + QStringLiteral(": ") + QString::fromUtf8(c.relatado)});
    }
    // Every rule has its case.
    QStringList regras;
    // Taken from the check itself, so a rule added there without a case here makes this test fail.
    for (const korva::test::Invariante& r : korva::test::Invariantes()) regras << QString::fromUtf8(r.nome);
    // Lists are compared item by item and in order: a new rule needs its case at the same
    // position, and a change in a rule's words must be made in both places.
    EXPECT_EQ(cobertas, regras);
}

}  // namespace
