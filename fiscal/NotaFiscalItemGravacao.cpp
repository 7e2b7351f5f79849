/*
 * Stores and removes the items of an invoice note, keeping each item's DIFAL row and the header
 * totals in step with them. GravaItem and ExcluiItem follow the same path: open a transaction,
 * take the note while it is still open, change the rows, have GravaTotais work the header out
 * again from the stored items, and commit. The totals step must come after the item's write,
 * because it reads the table and not the values in memory. SQL built here binds its values by
 * position, so column lists and value lists have to keep the same order.
 */
#include "fiscal/NotaFiscalItemGravacao.h"

#include <QSqlQuery>
#include <QVariant>

#include "data/TomaRegistro.h"
#include "data/ExclusaoAuditada.h"
#include "data/Transacao.h"
#include "data/sales/VendasComum.h"
#include "data/uDMClient.h"
#include "fiscal/NotaFiscalRotinas.h"

namespace NotaFiscalItemGravacao {
namespace {

// Amounts are bound as decimal text, with two or four places according to the column, so they
// never pass through a floating-point number.
QVariant d2(Money v) { return v.toSqlText(2); }
QVariant d4(Money v) { return v.toSqlText(4); }

// NULL counts as zero, so an item or header with an empty column can still be summed.
Money dinheiro(const QVariant& v) { return v.isNull() ? Money() : Money::parse(v.toString()); }

// Binds the values in the order of the placeholders. The rows can be read only once, going
// forward.
QSqlQuery consulta(QSqlDatabase db, const QString& sql, const QVariantList& valores)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // High precision makes the driver deliver numbers as strings, which dinheiro parses without
    // the loss a double would bring.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    if (!q.prepare(sql)) vendas_comum::Falha(q);
    for (const QVariant& v : valores) q.addBindValue(v);
    if (!q.exec()) vendas_comum::Falha(q);
    return q;
}

// Removes the item's DIFAL row, when it has one, with its "D" audit row. False after the
// service's message when that failed.
bool excluiDifal(QSqlDatabase db, int idNota, int idItem, int idProduto, int idUsuario)
{
    QSqlQuery q = consulta(db, QStringLiteral("select count(*) from NOTAFISCAL_ITEM_DIFAL where IDNOTA = ? and IDNOTAITEM = ?"),
                           {idNota, idItem});
    const bool tem = q.next() && q.value(0).toInt() > 0;
    q.finish();
    if (!tem) return true;
    // Without a DMClient, or when the service returns false, control falls to the direct delete
    // below.
    if (DMClient && DMClient->ExcluirRegNotaFiscalItemDifal(idNota, idProduto, idUsuario, idItem)) return true;
    // A row of another product (an item whose product was changed) goes without the service.
    vendas_comum::Executa(db, QStringLiteral("delete from NOTAFISCAL_ITEM_DIFAL where IDNOTA = ? and IDNOTAITEM = ?"),
                          {idNota, idItem});
    return true;
}

}  // namespace

// IDs count within one note: a highest ID of 7 gives 8, and a note without items, where max is
// NULL, gives 1. GravaItem calls this after taking the note, so the number is read and used in the
// same unit.
int ProximoIdItem(QSqlDatabase db, int idNota)
{
    QSqlQuery q = consulta(db, QStringLiteral("select max(ID) from NOTAFISCAL_ITEM where ID_NOTAFISCAL = ?"), {idNota});
    return (q.next() ? q.value(0).toInt() : 0) + 1;
}

// Rebuilds the totals from all the stored items instead of adding a difference, so the same call
// serves insert, change and delete. Run on the caller's connection, it sees that transaction's own
// uncommitted rows.
void GravaTotais(QSqlDatabase db, int idNota)
{
    // The column order here is the index order of the reads below; a column added in the middle
    // shifts every index after it.
    QSqlQuery q = consulta(db,
                           QStringLiteral("select QUANTIDADE, VALOR_TOTAL, VALOR_DESCONTO, VALOR_ACRESCIMO, VALOR_OUTRO, BASE_ICMS, "
                                          "VALOR_ICMS, VALOR_IPI, VALOR_IMPOSTO_IMPORT, BASE_ICMS_ST, VALOR_ICMS_ST, VALOR_PIS, VALOR_COFINS, "
                                          "BASE_IMPOSTO_IMPORT from NOTAFISCAL_ITEM "
                                          "where ID_NOTAFISCAL = ?"),
                           {idNota});
    QList<NotaFiscalRotinas::ItemNota> itens;
    while (q.next()) {
        NotaFiscalRotinas::ItemNota i;
        i.quantidade = dinheiro(q.value(0));
        i.valorTotal = dinheiro(q.value(1));
        i.desconto = dinheiro(q.value(2));
        i.acrescimo = dinheiro(q.value(3));
        i.outro = dinheiro(q.value(4));
        i.baseIcms = dinheiro(q.value(5));
        i.icms = dinheiro(q.value(6));
        i.ipi = dinheiro(q.value(7));
        i.importacao = dinheiro(q.value(8));
        i.baseIcmsSt = dinheiro(q.value(9));
        i.icmsSt = dinheiro(q.value(10));
        i.pis = dinheiro(q.value(11));
        i.cofins = dinheiro(q.value(12));
        i.baseImportacao = dinheiro(q.value(13));
        itens << i;
    }
    q.finish();
    QSqlQuery c = consulta(db,
                           QStringLiteral("select VALOR_DESCONTO, VALOR_ACRESCIMO, VALOR_FRETE, VALOR_SEGURO "
                                          "from NOTAFISCAL where ID = ?"),
                           {idNota});
    NotaFiscalRotinas::CabecalhoNota cab;
    if (c.next()) {
        cab.desconto = dinheiro(c.value(0));
        cab.acrescimo = dinheiro(c.value(1));
        cab.frete = dinheiro(c.value(2));
        cab.seguro = dinheiro(c.value(3));
    }
    c.finish();
    // The other expenses of the header are the items' own, as the form shows them.
    const Money outras = NotaFiscalRotinas::Totaliza(itens, cab, Money()).outro;
    // Second pass: the first ran with zero other expenses just to obtain the items' sum, which is
    // now passed in so that the totals are worked out with it.
    const NotaFiscalRotinas::TotaisNota t = NotaFiscalRotinas::Totaliza(itens, cab, outras);
    // The join puts " = ?, " between the names and the tail closes the last one, giving 14
    // assignments. The 14 values follow in the order of ColunasTotais, then the note's ID for the
    // condition.
    vendas_comum::Executa(db,
                          QStringLiteral("update NOTAFISCAL set ") + ColunasTotais().join(QStringLiteral(" = ?, "))
                              + QStringLiteral(" = ? where ID = ?"),
                          {d2(t.subtotal), d2(t.total), d2(t.baseIcms), d2(t.baseImportacao), d2(t.icms), d2(t.ipi),
                           d2(t.importacao), d2(t.outro), d2(t.baseIcmsSt), d2(t.icmsSt), d2(t.descontoItens),
                           d2(t.acrescimoItens), d2(t.pis), d2(t.cofins), idNota});
}

// The order is a contract with the value list in GravaTotais: a column added, removed or moved
// here needs the same change there, or amounts land in the wrong columns.
const QStringList& ColunasTotais()
{
    static const QStringList c{QStringLiteral("VALOR_TOTAL_PRODUTOS"), QStringLiteral("VALOR_TOTAL_NOTA"), QStringLiteral("BASE_CALC_ICMS"),
                               QStringLiteral("TOTAL_BASE_IMPOSTO_IMPORT"), QStringLiteral("VALOR_ICMS"), QStringLiteral("VALOR_IPI"),
                               QStringLiteral("TOTAL_IMPOSTO_IMPORT"), QStringLiteral("OUTRAS_DESPESAS_ACESSORIAS"),
                               QStringLiteral("BASE_CALC_ICMS_ST"), QStringLiteral("VALOR_ICMS_ST"),
                               QStringLiteral("DESCONTO_ITENS"), QStringLiteral("ACRESCIMO_ITENS"), QStringLiteral("VALOR_PIS"),
                               QStringLiteral("VALOR_COFINS")};
    return c;
}

// Being an EKorva, it is also caught by handlers of that type, and it carries the common text for
// a record that was changed.
ENotaFechada::ENotaFechada() : EKorva(TomaRegistro::TextoRegistroAlterado()) {}

namespace {

// The note taken for the item's transaction only while it is still open (not validated).
void tomaAberta(QSqlDatabase db, int idNota)
{
    // A NULL status counts as "E", so such a note is still open; only "V" blocks the change. The
    // test is part of taking the row, so a note closed after the form loaded it is refused here.
    if (!TomaRegistro::TomaUm(db, QStringLiteral("NOTAFISCAL"), QStringLiteral("STATUS_NOTA"),
                              QStringLiteral("ID = ? and coalesce(trim(STATUS_NOTA), 'E') <> 'V'"), {idNota}))
        throw ENotaFechada();
}

}  // namespace

// An idItem above 0 alters that row; otherwise a new row is inserted with the next ID of the note.
// Either way the ID used is returned. An exception on the way leaves before Commit.
int GravaItem(QSqlDatabase db, const TGravacaoItem& g)
{
    TTransacao tr(db);
    // Runs inside the transaction but before the note is taken, so it cannot count on the note
    // still being open.
    if (g.antes) g.antes();
    tomaAberta(db, g.idNota);
    const NotaFiscalItemCalculo::TItemNota& i = g.item;
    const int id = g.idItem > 0 ? g.idItem : ProximoIdItem(db, g.idNota);
    // These 29 values match the names in colunas one by one, and both the update and the insert
    // use the pair. A new column must go to the same place in both lists.
    const QVariantList valores = {d4(i.valorUnitario), d4(i.precoCusto), d2(i.valorTotal), d2(i.quantidade),
                                  d2(i.taxaDesconto), d2(i.valorDesconto), d2(i.taxaAcrescimo), d2(i.valorAcrescimo),
                                  d4(i.valorOutro), d4(i.baseImpostoImport), d4(i.valorImpostoImport), d2(i.baseICMS),
                                  d2(i.taxaICMS), d2(i.valorICMS), d2(i.taxaIPI), d2(i.valorIPI), d2(i.taxaICMSST),
                                  d2(i.valorICMSST), i.cfop, i.cst, i.ncm, d4(i.redBaseCalcICMS), d2(i.valorPIS),
                                  d2(i.valorCOFINS), d2(i.taxaPIS), d2(i.taxaCOFINS), d4(i.valorISS),
                                  d4(i.baseICMSST), d2(i.mvaST)};
    const QString colunas = QStringLiteral(
        "VALOR_UNITARIO, PRECO_CUSTO, VALOR_TOTAL, QUANTIDADE, TAXA_DESCONTO, VALOR_DESCONTO, TAXA_ACRESCIMO, "
        "VALOR_ACRESCIMO, VALOR_OUTRO, BASE_IMPOSTO_IMPORT, VALOR_IMPOSTO_IMPORT, BASE_ICMS, TAXA_ICMS, VALOR_ICMS, "
        "TAXA_IPI, VALOR_IPI, TAXA_ICMS_ST, VALOR_ICMS_ST, ID_CFOP, CST, NCM, RED_BASE_CALC_ICMS, VALOR_PIS, "
        "VALOR_COFINS, TAXA_PIS, TAXA_COFINS, VALOR_ISS, BASE_ICMS_ST, MVA_IVA");
    if (g.idItem > 0) {
        QString sets;
        // Splits on a comma followed by one space, so the names in colunas must be separated
        // exactly like that; each becomes "NAME = ?".
        for (const QString& c : colunas.split(QStringLiteral(", "))) sets += (sets.isEmpty() ? QString() : QStringLiteral(", ")) + c + QStringLiteral(" = ?");
        QVariantList v = valores;
        // The two keys go last, since the condition follows the assignments. The note's ID is
        // needed too, because item IDs repeat from note to note.
        v << id << g.idNota;
        vendas_comum::Executa(db, QStringLiteral("update NOTAFISCAL_ITEM set ") + sets + QStringLiteral(" where ID = ? and ID_NOTAFISCAL = ?"), v);
        // An altered item gets its DIFAL row again.
        excluiDifal(db, g.idNota, id, g.idProduto, g.idUsuario);
    } else {
        // The three keys come first, as in the column list; with the 29 values that makes 32
        // placeholders, the repeat adding one per value.
        QVariantList v = {id, g.idNota, g.idProduto};
        v << valores;
        vendas_comum::Executa(db,
                              QStringLiteral("insert into NOTAFISCAL_ITEM (ID, ID_NOTAFISCAL, ID_PRODUTO, ") + colunas
                                  + QStringLiteral(") values (?, ?, ?") + QStringLiteral(", ?").repeated(valores.size())
                                  + QStringLiteral(")"),
                              v);
    }
    // The old row of an altered item is already gone here, so an item that no longer has DIFAL
    // ends up without one. An empty share is written as NULL, not as zero.
    if (g.difal) {
        const NotaFiscalItemCalculo::TDifalItem& d = *g.difal;
        vendas_comum::Executa(db,
                              QStringLiteral("insert into NOTAFISCAL_ITEM_DIFAL (IDNOTAITEM, IDNOTA, ID_PRODUTO, ALIQUOTA_FCP, "
                                             "VALOR_FCP, ALIQUOTA_ICMS_DEST, ALIQUOTA_ICMS_INTER, ALIQUOTA_ICMS_PART, ICMS_BC, "
                                             "VALOR_ICMS_DEST, VALOR_ICMS_REMET) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                              {id, g.idNota, g.idProduto, d2(d.aliquotaFCP), d2(d.valorFCP), d2(d.aliquotaDest),
                               d2(d.aliquotaInter), d.participacao ? d2(*d.participacao) : QVariant(), d2(d.base),
                               d2(d.valorDest), d2(d.valorRemet)});
    }
    // Still inside the transaction: an exception from this call stops the work before the totals
    // and the commit.
    if (g.depoisDifal) g.depoisDifal();
    GravaTotais(db, g.idNota);
    tr.Commit();
    return id;
}

// Returns false both when the item does not exist and when the audit record could not be written;
// in neither case is the item removed by this call.
bool ExcluiItem(QSqlDatabase db, int idNota, int idItem, int idUsuario)
{
    TTransacao tr(db);
    tomaAberta(db, idNota);
    QSqlQuery q = consulta(db,
                           QStringLiteral("select ID, ID_NOTAFISCAL, ID_PRODUTO, VALOR_UNITARIO from NOTAFISCAL_ITEM "
                                          "where ID_NOTAFISCAL = ? and ID = ?"),
                           {idNota, idItem});
    if (!q.next()) {
        // Nothing has been changed yet, so the commit merely ends the unit.
        tr.Commit();
        return false;
    }
    // Built before the delete, while the row can still be read. The four values are substituted in
    // a single pass, so a percent sign inside one of them is not taken for a placeholder.
    const QString texto = QStringLiteral("ID=%1 | ID_NOTAFISCAL%2 | ID_PRODUTO=%3 | VALOR_UNITARIO=%4")
                              .arg(q.value(0).toString(), q.value(1).toString(), q.value(2).toString(),
                                   dinheiro(q.value(3)).toPlainString());
    // Must be read before finish(), which ends access to the row.
    const int idProduto = q.value(2).toInt();
    q.finish();
    excluiDifal(db, idNota, idItem, idProduto, idUsuario);
    vendas_comum::Executa(db, QStringLiteral("delete from NOTAFISCAL_ITEM where ID_NOTAFISCAL = ? and ID = ?"), {idNota, idItem});
    // A deletion has to leave its audit record: when that fails, the rollback brings back the item
    // row deleted just above.
    if (!AuditaExclusao(idUsuario, QStringLiteral("Nota Fiscal Item"), texto)) {
        tr.Rollback();
        return false;
    }
    // The item is gone by now, so the sums leave it out; after the last item the list is empty and
    // only the header's own amounts go in.
    GravaTotais(db, idNota);
    tr.Commit();
    return true;
}

}  // namespace NotaFiscalItemGravacao
