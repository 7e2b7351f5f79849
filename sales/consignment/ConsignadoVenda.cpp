// Consigned goods into sales documents.
#include "sales/consignment/ConsignadoVenda.h"
#include "data/TomaRegistro.h"
#include "data/LinhaDaConsulta.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include "data/Transacao.h"
#include "data/uDMServer.h"
#include "platform/Exceptions.h"
#include "sales/LinhaTabela.h"
#include "sales/taxes/NFCupomItemCalculo.h"

namespace ConsignadoVenda {

namespace {

using namespace linha_tabela;

const Money kCem = Money(100);

// Blanks are cut so that comparisons such as FECHADO with "S" also hold for padded columns; a null
// column gives empty text.
QString Texto(const QSqlRecord& r, const char* campo)
{
    return r.value(QString::fromLatin1(campo)).toString().trimmed();
}

// Pieces the salesperson still holds: 10 sent out, 3 returned and 2 settled leave 5. Null columns
// count as zero, as the coalesce calls in Acerta's statement make them; the two formulas must stay
// alike.
Money SaldoDo(const QSqlRecord& r)
{
    return Valor(r, "QUANTIDADE") - Valor(r, "QUANT_DEVOLVIDA") - Valor(r, "QTD_ACERTADO");
}

// Adds pieces to a consigned item's settled quantity; "V" once it holds none. The item must
// still be consigned ("C") and hold the pieces: one that another station settled, returned or
// put back in editing since they were read is refused, and nothing of the operation stays.
void Acerta(QSqlDatabase db, int idConsignado, int idItem, const Money& pecas)
{
    // The same two-place text feeds the sum, the status test and the condition, so the three agree
    // on the amount.
    const QString p = pecas.toSqlText(2);
    // The case takes the pieces off once more because it reads QTD_ACERTADO as it was before this
    // update. With 10 sent, 3 returned and 2 settled, adding 5 leaves 0 and gives 'V'; adding 4
    // leaves 1 and the item stays 'C'.
    QSqlQuery q = Executa(db,
                          QStringLiteral("update VENDEDORCONSIGNADO_ITEM set QTD_ACERTADO = coalesce(QTD_ACERTADO, 0) + cast(? as "
                                         "decimal(15,2)), STATUS = case when coalesce(QUANTIDADE, 0) - coalesce(QUANT_DEVOLVIDA, 0) - "
                                         "coalesce(QTD_ACERTADO, 0) - cast(? as decimal(15,2)) <= 0 then 'V' else STATUS end "
                                         "where ID_VENDEDORCONSIGNADO = ? and ID = ? and STATUS = 'C' and coalesce(QUANTIDADE, 0) - "
                                         "coalesce(QUANT_DEVOLVIDA, 0) - coalesce(QTD_ACERTADO, 0) >= cast(? as decimal(15,2))"),
                          {p, p, idConsignado, idItem, p});
    // The balance is tested and taken in one statement, so no change from another station can fall
    // between the two. No row updated means that the condition failed.
    if (q.numRowsAffected() != 1)
        throw ERecusa(QStringLiteral("Atenção...\rO item %1 do consignado nº %2 não tem mais as peças que foram lidas: ele foi "
                                     "acertado, devolvido ou reaberto em outra estação.\rNada foi gravado; confira o saldo e tente "
                                     "de novo.")
                          .arg(idItem)
                          .arg(idConsignado));
}

// Records how many pieces of a consigned item went into a receipt line. ReacertaItemCupom reads
// these rows to give the pieces back, so each call goes with an Acerta of the same amount. A line
// filled from two consigned items has two rows.
void Vincula(QSqlDatabase db, int idConsignado, int idItem, int idCupom, int idCupomItem, const Money& pecas)
{
    Insere(db, QStringLiteral("VENDEDORCONSIG_ITEM_CUPOM"),
           {{QStringLiteral("ID_VENDEDORCONSIGNADO"), idConsignado},
            {QStringLiteral("ID_VENDEDORCONSIGNADO_ITEM"), idItem},
            {QStringLiteral("ID_CUPOM"), idCupom},
            {QStringLiteral("ID_CUPOM_ITEM"), idCupomItem},
            {QStringLiteral("QUANTIDADE"), pecas.toSqlText(2)}});
}

int ProximoItem(QSqlDatabase db, const QString& tabela, const QString& chave, int id, const QString& condicaoExtra = QString(),
                const QVariantList& extra = {})
{
    // The table, key and extra condition become part of the SQL text, so pass fixed names only.
    // The values in `extra` bind after `id`, in the order of their marks in the condition.
    QSqlQuery q = Executa(db, QStringLiteral("select coalesce(max(ID), 0) from %1 where %2 = ?").arg(tabela, chave) + condicaoExtra,
                          QVariantList{id} + extra);
    return (q.next() ? q.value(0).toInt() : 0) + 1;
}

// The transfers write a fixed 1 as payment form, ICMS rate or carrier. Checking that row first
// gives the operator a message that says what to register. `nome` begins the message's sentence
// and must be feminine to agree with "cadastrada".
void ExigeLinha(QSqlDatabase db, const QString& tabela, const QString& nome)
{
    QSqlQuery q = Executa(db, QStringLiteral("select count(*) from %1 where ID = 1").arg(tabela), {});
    if (!q.next() || q.value(0).toInt() == 0)
        throw ERecusa(QStringLiteral("Atenção...\r") + nome
                      + QStringLiteral(" nº 1 não está cadastrada; cadastre-a antes de transferir o consignado."));
}

// The company is part of the search, so a consignment of another company is refused as not found.
QSqlRecord Consignado(QSqlDatabase db, int idEmpresa, int idConsignado)
{
    QSqlQuery q = Executa(db, QStringLiteral("select * from VENDEDORCONSIGNADO where ID = ? and ID_EMPRESA = ?"), {idConsignado, idEmpresa});
    if (!q.next()) throw ERecusa(QStringLiteral("Atenção...\rConsignado não encontrado."));
    return q.record();
}

// `quantidade` is what was sent out and `saldo` what is still held: the receipt transfer uses the
// balance, the invoice transfer the quantity. `r` keeps the whole row for columns read later, such
// as PRECOCUSTO.
struct ItemConsignado {
    QSqlRecord r;
    int id = 0, idProduto = 0;
    Money quantidade, preco, saldo;
    QString cst, ncm;
};

// Every item of the consignment with its product's CST and NCM.
QList<ItemConsignado> Itens(QSqlDatabase db, int idConsignado)
{
    QList<ItemConsignado> itens;
    // The left joins keep items whose product or NCM row is missing; their `cst` or `ncm` is then
    // empty. The order by ID decides how the document's lines are numbered.
    QSqlQuery q = Executa(db,
                          QStringLiteral("select VCI.*, P.CST as PRODUTO_CST, N.NCM_SH as PRODUTO_NCM from VENDEDORCONSIGNADO_ITEM VCI "
                                         "left join PRODUTO P on P.ID = VCI.ID_PRODUTO "
                                         "left join PRODUTO_NCM_SH N on N.ID = P.ID_NCM_SH "
                                         "where VCI.ID_VENDEDORCONSIGNADO = ? order by VCI.ID"),
                          {idConsignado});
    const QSqlRecord colunas = q.record();
    while (q.next()) {
        ItemConsignado i;
        i.r = LinhaDaConsulta(q, colunas);
        i.id = i.r.value(QStringLiteral("ID")).toInt();
        i.idProduto = i.r.value(QStringLiteral("ID_PRODUTO")).toInt();
        i.quantidade = Valor(i.r, "QUANTIDADE");
        i.preco = Valor(i.r, "PRECO");
        i.saldo = SaldoDo(i.r);
        i.cst = Texto(i.r, "PRODUTO_CST");
        // NCM codes may be stored with dots: "6109.10.00" becomes "61091000".
        i.ncm = Texto(i.r, "PRODUTO_NCM").remove(QLatin1Char('.'));
        itens.append(i);
    }
    return itens;
}

// The consignment links to its document once: one linked meanwhile is refused.
void MarcaTransferido(QSqlDatabase db, int idConsignado, const QString& coluna, int idDocumento, bool zeraSaldos)
{
    // Both link columns are tested whichever one is written, so a consignment already turned into
    // a receipt cannot become an invoice too, nor the reverse. `coluna` is pasted into the SQL, so
    // pass fixed names only.
    QSqlQuery q = Executa(db,
                          QStringLiteral("update VENDEDORCONSIGNADO set %1 = ?").arg(coluna)
                              + (zeraSaldos ? QStringLiteral(", TOTAL_SALDO = 0, TOTAL_PECAS_SALDO = 0") : QString())
                              + QStringLiteral(" where ID = ? and coalesce(ID_CUPOM_TRANSF, 0) < 1 "
                                               "and coalesce(ID_NOTA_FISCAL_TRANSF, 0) < 1"),
                          {idDocumento, idConsignado});
    if (q.numRowsAffected() != 1) throw ERecusa(QStringLiteral("Atenção...\rConsignado já foi transferido."));
}

}  // namespace

// What one salesperson holds of a product, one entry for each consigned item in status 'C' with a
// positive balance. The order by departure date, oldest first, is what Importa and
// ReacertaItemCupom rely on when they spread pieces.
QList<Saldo> SaldosProduto(QSqlDatabase db, int idEmpresa, int idVendedor, int idProduto)
{
    QList<Saldo> saldos;
    QSqlQuery q = Executa(db,
                          QStringLiteral("select VCI.ID_VENDEDORCONSIGNADO, VCI.ID, VCI.QUANTIDADE, VCI.QUANT_DEVOLVIDA, VCI.QTD_ACERTADO "
                                         "from VENDEDORCONSIGNADO_ITEM VCI "
                                         "inner join VENDEDORCONSIGNADO VC on VC.ID = VCI.ID_VENDEDORCONSIGNADO "
                                         "where VC.ID_EMPRESA = ? and VC.ID_VENDEDOR = ? and VCI.ID_PRODUTO = ? and VCI.STATUS = 'C' "
                                         "order by VC.DATA_SAIDA, VC.ID, VCI.ID"),
                          {idEmpresa, idVendedor, idProduto});
    const QSqlRecord colunas = q.record();
    while (q.next()) {
        const QSqlRecord r = LinhaDaConsulta(q, colunas);
        // The first two values are read by position and must follow the select list; the balance
        // is read by column name.
        Saldo s{r.value(0).toInt(), r.value(1).toInt(), SaldoDo(r)};
        if (s.saldo > Money()) saldos.append(s);
    }
    return saldos;
}

// Counts the product's lines whether typed by hand or imported, so a second import of the same
// product into a receipt is refused as well.
bool ProdutoNoCupom(QSqlDatabase db, int idEmpresa, int idCupom, int idProduto)
{
    QSqlQuery q = Executa(db, QStringLiteral("select count(*) from CUPOMITEM where IDCUPOM = ? and ID_EMPRESA = ? and ID_PRODUTO = ?"),
                          {idCupom, idEmpresa, idProduto});
    return q.next() && q.value(0).toInt() > 0;
}

// Adds one product to an open receipt and takes its pieces from what the salesperson holds on
// consignment; returns the new line's number. All checks come before the first insert, and line,
// links and settled quantities are committed together.
int Importa(QSqlDatabase db, const ItemImportado& i)
{
    if (!(i.quantidade > Money())) throw ERecusa(QStringLiteral("Atenção...\rA quantidade digitada deve ser maior que zero ( 0 )."));
    if (!(i.preco > Money()))
        throw ERecusa(QStringLiteral("Atenção...\rO Preço de Venda deve ser maior que zero, verifique no cadastro de produtos."));
    TTransacao t(db);
    {
        // The braces end this query before the receipt is taken. This read serves to tell a
        // missing receipt from a closed one, each with its own message.
        QSqlQuery q = Executa(db, QStringLiteral("select VALIDADO from CUPOMFISCAL where IDCUPOM = ? and ID_EMPRESA = ?"),
                              {i.idCupom, i.idEmpresa});
        if (!q.next()) throw ERecusa(QStringLiteral("Atenção...\rCupom não encontrado."));
        if (q.value(0).toString().trimmed() == QLatin1String("S"))
            throw ERecusa(QStringLiteral("Atenção...\rCupom válidado, não pode ser alterado."));
    }
    // The receipt is taken for the item's transaction only while it is still open: one closed at
    // another station since this transaction began gets no item and gives no piece away.
    if (!TomaRegistro::TomaUm(db, QStringLiteral("CUPOMFISCAL"), QStringLiteral("NFE_SITUACAO"),
                              QStringLiteral("IDCUPOM = ? and ID_EMPRESA = ? and coalesce(VALIDADO, 'N') <> 'S'"),
                              {i.idCupom, i.idEmpresa}))
        throw ERecusa(TomaRegistro::TextoRegistroAlterado());
    if (ProdutoNoCupom(db, i.idEmpresa, i.idCupom, i.idProduto))
        throw ERecusa(QStringLiteral("Atenção...\rO código de barra já incluso no Cupom, no momento o sistema não aceita "
                                         "duplicidade de produto Cupom vs Consignado."));
    const QList<Saldo> saldos = SaldosProduto(db, i.idEmpresa, i.idVendedor, i.idProduto);
    Money disponivel;
    for (const Saldo& s : saldos) disponivel += s.saldo;
    // The quantity may span several consignments: balances of 3 and 4 allow 7 but not 8. Acerta
    // tests each item again when it takes the pieces.
    if (i.quantidade > disponivel) throw ERecusa(QStringLiteral("Atenção...\rA quantidade digitada é maior que o Consignado."));

    const Money& q = i.quantidade;
    const Money bruto = q.mul(i.preco);
    // The line as the receipt's own items store it: a typed total as typed.
    const NFCupomItemCalculo::TLinhaItem linha =
        NFCupomItemCalculo::LinhaDoItem(q, i.preco, i.descontoUnitario, i.acrescimoUnitario, i.totalDigitado);
    const Money vDesconto = linha.desconto.roundedHalfUp(2);
    const Money vAcrescimo = linha.acrescimo.roundedHalfUp(2);
    const Money total = linha.total.roundedHalfUp(2);
    // The rate is worked out from the rounded amount, as a percentage of the gross: 3 x 9.90 =
    // 29.70 with a discount of 2.00 gives 200 / 29.70, stored as 6.73. A gross of zero gives zero
    // instead of a division by zero.
    const auto taxa = [&bruto](const Money& v) { return bruto > Money() ? v.mul(kCem).div(bruto).roundedHalfUp(2) : Money(); };
    // Lines are numbered within one receipt of one company, hence the extra condition. The links
    // below and the caller use the same number.
    const int numero = ProximoItem(db, QStringLiteral("CUPOMITEM"), QStringLiteral("IDCUPOM"), i.idCupom, QStringLiteral(" and ID_EMPRESA = ?"),
                                   {i.idEmpresa});
    Linha l;
    Define(l, QStringLiteral("ID"), numero);
    Define(l, QStringLiteral("ID_EMPRESA"), i.idEmpresa);
    Define(l, QStringLiteral("IDCUPOM"), i.idCupom);
    Define(l, QStringLiteral("ID_PRODUTO"), i.idProduto);
    Define(l, QStringLiteral("PRECO"), i.preco.toSqlText());
    Define(l, QStringLiteral("PRECOCUSTO"), i.precoCusto.toSqlText());
    Define(l, QStringLiteral("QUANTIDADE"), q.toSqlText());
    Define(l, QStringLiteral("TAXADESCONTO"), taxa(vDesconto).toSqlText(2));
    Define(l, QStringLiteral("VALORDESCONTO"), vDesconto.toSqlText(2));
    Define(l, QStringLiteral("TAXAACRESCIMO"), taxa(vAcrescimo).toSqlText(2));
    Define(l, QStringLiteral("VALORACRESCIMO"), vAcrescimo.toSqlText(2));
    Define(l, QStringLiteral("VALORTOTAL"), total.toSqlText(2));
    // As the receipt's own item entry: a situation without ICMS of its own keeps no ICMS base,
    // rate or value, which the receipt's NF-e would not declare.
    const bool comIcms = !NFCupomItemCalculo::SemIcmsProprio(i.regime, i.cst);
    // A zero rate here also makes VALOR_ICMS zero further down, so only the base needs a test of
    // its own. With ICMS, a total of 150.00 at 18% stores base 150.00 and value 27.00.
    const Money aliqIcms = comIcms ? i.aliqIcms : Money();
    Define(l, QStringLiteral("ICMS"), aliqIcms.toSqlText(2));
    Define(l, QStringLiteral("IPI"), i.aliqIpi.toSqlText(2));
    for (const char* zero : {"ISS", "PIS", "COFINS", "VALOR_ICMS_ST", "VALOR_PIS", "VALOR_COFINS", "VALOR_ISS"})
        Define(l, QString::fromLatin1(zero), 0);
    Define(l, QStringLiteral("BASE_ICMS"), (comIcms ? total : Money()).toSqlText(2));
    Define(l, QStringLiteral("VALOR_ICMS"), total.mul(aliqIcms).div(kCem).roundedHalfUp(2).toSqlText(2));
    // The IPI amount is stored as the caller gives it; nothing here checks it against the IPI
    // rate.
    Define(l, QStringLiteral("VALOR_IPI"), i.valorIpi.toSqlText(2));
    Define(l, QStringLiteral("TAXA_ICMS_ST"), i.aliqIcmsSt.toSqlText(2));
    Define(l, QStringLiteral("CST"), i.cst);
    Define(l, QStringLiteral("NCM"), NFCupomItemCalculo::NCMOitoDigitos(i.ncm));
    Define(l, QStringLiteral("ID_CFOP"), i.cfop);
    Insere(db, QStringLiteral("CUPOMITEM"), l);

    // Oldest consignment first: each consigned item gives what it holds until the pieces are placed.
    Money resta = q;
    // For 7 pieces over balances of 3 and 5, the first item gives 3 and the second 4, keeping 1.
    // The check against `disponivel` ensures that the list is long enough to bring `resta` to
    // zero.
    for (const Saldo& s : saldos) {
        if (!(resta > Money())) break;
        const Money parte = s.saldo > resta ? resta : s.saldo;
        Acerta(db, s.idConsignado, s.idItem, parte);
        Vincula(db, s.idConsignado, s.idItem, i.idCupom, numero, parte);
        resta = resta - parte;
    }
    t.Commit();
    return numero;
}

// Brings the consigned pieces behind a receipt line to a new quantity by undoing all its links and
// settling again from nothing. It does not write the receipt line itself. A quantity of zero gives
// every piece back and links none.
void ReacertaItemCupom(QSqlDatabase db, int idEmpresa, int idCupom, int idCupomItem, int idProduto, const Money& quantidade)
{
    // One link of the line, with the salesperson of its consignment. Importa and
    // TransfereParaCupom fill a line from a single salesperson's goods, which is why the first
    // link's salesperson can stand for all of them below.
    struct Vinculo {
        int consignado, item, vendedor;
        Money pecas;
    };
    QList<Vinculo> vinculos;
    Money vinculado;
    {
        QSqlQuery q = Executa(db,
                              QStringLiteral("select L.ID_VENDEDORCONSIGNADO, L.ID_VENDEDORCONSIGNADO_ITEM, VC.ID_VENDEDOR, L.QUANTIDADE "
                                             "from VENDEDORCONSIG_ITEM_CUPOM L "
                                             "inner join VENDEDORCONSIGNADO VC on VC.ID = L.ID_VENDEDORCONSIGNADO "
                                             "where L.ID_CUPOM = ? and L.ID_CUPOM_ITEM = ? and VC.ID_EMPRESA = ? "
                                             "order by VC.DATA_SAIDA, VC.ID, L.ID_VENDEDORCONSIGNADO_ITEM"),
                              {idCupom, idCupomItem, idEmpresa});
        // The links are copied into a list before any is changed, because the delete below removes
        // the rows they are read from.
        const QSqlRecord colunas = q.record();
        while (q.next()) {
            const QSqlRecord r = LinhaDaConsulta(q, colunas);
            Vinculo v{r.value(0).toInt(), r.value(1).toInt(), r.value(2).toInt(), Valor(r, "QUANTIDADE")};
            vinculado += v.pecas;
            vinculos.append(v);
        }
    }
    // A line without links did not come from consigned goods, so there is nothing to settle. Links
    // of 3 and 4 against a quantity of 7 already agree and are left as they are.
    if (vinculos.isEmpty() || vinculado == quantidade) return;
    TTransacao t(db);
    // The pieces of the old quantity go back to the consigned items they came from...
    for (const Vinculo& v : vinculos)
        Executa(db,
                QStringLiteral("update VENDEDORCONSIGNADO_ITEM set QTD_ACERTADO = coalesce(QTD_ACERTADO, 0) - cast(? as decimal(15,4)), "
                               "STATUS = 'C' where ID_VENDEDORCONSIGNADO = ? and ID = ?"),
                {v.pecas.toSqlText(4), v.consignado, v.item});
    // The old links must go before Vincula writes the new ones, or the line would count both. The
    // company is reached through the consignment.
    Executa(db,
            QStringLiteral("delete from VENDEDORCONSIG_ITEM_CUPOM where ID_CUPOM = ? and ID_CUPOM_ITEM = ? and ID_VENDEDORCONSIGNADO in "
                           "(select VC.ID from VENDEDORCONSIGNADO VC where VC.ID_EMPRESA = ?)"),
            {idCupom, idCupomItem, idEmpresa});
    // ...and the new quantity is settled on what the salesperson holds, oldest consignment first.
    const QList<Saldo> saldos = SaldosProduto(db, idEmpresa, vinculos.first().vendedor, idProduto);
    // The pieces just given back count too: their items were set to 'C' above, the status
    // SaldosProduto asks for. A line of 4 whose salesperson holds 2 more can therefore grow to 6.
    Money disponivel;
    for (const Saldo& s : saldos) disponivel += s.saldo;
    // This refusal comes after the links were undone, so it depends on leaving without Commit to
    // put them back.
    if (quantidade > disponivel) throw ERecusa(QStringLiteral("Atenção...\rA quantidade digitada é maior que o Consignado."));
    Money resta = quantidade;
    // The same spread as in Importa, but worked out on today's balances: the pieces may end up on
    // other consigned items than before, even when the quantity goes down.
    for (const Saldo& s : saldos) {
        if (!(resta > Money())) break;
        const Money parte = s.saldo > resta ? resta : s.saldo;
        Acerta(db, s.idConsignado, s.idItem, parte);
        Vincula(db, s.idConsignado, s.idItem, idCupom, idCupomItem, parte);
        resta = resta - parte;
    }
    t.Commit();
}

// Refuses a consignment that is not closed or already has a document. Both transfers call it
// inside their transaction, before they take an ID or number; MarcaTransferido tests the links
// again when it writes.
void ConfereTransferivel(QSqlDatabase db, int idEmpresa, int idConsignado, bool paraNota)
{
    const QSqlRecord c = Consignado(db, idEmpresa, idConsignado);
    if (Texto(c, "FECHADO") != QLatin1String("S"))
        throw ERecusa(QStringLiteral("Atenção...\rConsignado deve ser validado para fazer a transferência."));
    // A null link reads as 0, which means not transferred.
    const int cupom = c.value(QStringLiteral("ID_CUPOM_TRANSF")).toInt();
    const int nota = c.value(QStringLiteral("ID_NOTA_FISCAL_TRANSF")).toInt();
    // Returns quietly when there is no invoice. `paraNota` changes only which link is tested first
    // and how the receipt is named in the message; either link refuses either transfer.
    const auto recusaNota = [nota] {
        if (nota > 0) throw ERecusa(QStringLiteral("Atenção...\rConsigando já foi transferido para a Nota Fiscal nº ") + QString::number(nota));
    };
    if (paraNota) {
        recusaNota();
        if (cupom > 0)
            throw ERecusa(QStringLiteral("Atenção...\rConsigando já foi transferido para a Venda Cliente nº ") + QString::number(cupom));
    } else {
        if (cupom > 0) throw ERecusa(QStringLiteral("Atenção...\rConsigando já foi transferido para o Cupom nº ") + QString::number(cupom));
        recusaNota();
    }
}

// Turns everything the consignment still holds into a new open receipt for `idCliente` and returns
// its IDCUPOM. Each line is linked to its consigned item and settles it, so the consignment ends
// with no balance.
int TransfereParaCupom(QSqlDatabase db, const Contexto& c, int idConsignado, int idCliente)
{
    TTransacao t(db);
    ConfereTransferivel(db, c.idEmpresa, idConsignado, false);
    ExigeLinha(db, QStringLiteral("FORMAPAGAMENTO"), QStringLiteral("A forma de pagamento"));
    ExigeLinha(db, QStringLiteral("ICMS"), QStringLiteral("A alíquota de ICMS"));
    const QSqlRecord cons = Consignado(db, c.idEmpresa, idConsignado);
    QList<ItemConsignado> itens = Itens(db, idConsignado);
    // The header's totals: what the lines below add up to.
    Money total;
    // Kept apart from the total because an item held at price zero adds nothing to the sum and
    // must still be transferred.
    bool comSaldo = false;
    for (const ItemConsignado& i : itens)
        if (i.saldo > Money()) {
            comSaldo = true;
            // Rounded line by line, as VALORTOTAL is stored below. Two lines of 1.5 x 3.33 are
            // 4.995 each, stored as 5.00, so the header must say 10.00 and not 9.99.
            total += i.saldo.mul(i.preco).roundedHalfUp(2);
        }
    if (!comSaldo)
        throw ERecusa(QStringLiteral("Atenção...\rO consignado não tem saldo a transferir."));

    const int idCupom = DMServer->GenID(QStringLiteral("CUPOMFISCAL"));
    NFCupomRotinas::PadroesNovoCupom p = c.padroes;
    p.idEmpresa = c.idEmpresa;
    p.modo = QStringLiteral("C");
    // The defaults go in first and the calls below replace them: Define keeps the last value given
    // to a column, so this order matters.
    Linha cab = NFCupomRotinas::ValoresNovoCupom(p);
    Define(cab, QStringLiteral("IDCUPOM"), idCupom);
    Define(cab, QStringLiteral("ID_EMPRESA"), c.idEmpresa);
    Define(cab, QStringLiteral("ID_CLIENTE"), idCliente);
    // Row 1 of FORMAPAGAMENTO and of ICMS, which ExigeLinha has found to exist.
    Define(cab, QStringLiteral("ID_FORMAPAGAMENTO"), 1);
    Define(cab, QStringLiteral("ID_ICMS"), 1);
    Define(cab, QStringLiteral("ID_VENDEDOR"), cons.value(QStringLiteral("ID_VENDEDOR")));
    Define(cab, QStringLiteral("ID_CFOP"), QStringLiteral("5.102"));
    Define(cab, QStringLiteral("ID_USUARIO"), c.idUsuario);
    Define(cab, QStringLiteral("ID_ECF"), 0);
    Define(cab, QStringLiteral("COO"), QStringLiteral("0"));
    Define(cab, QStringLiteral("DATA"), p.agora.date());
    Define(cab, QStringLiteral("DATA_ALT"), p.agora);
    Define(cab, QStringLiteral("HORA"), p.agora.time());
    // The three totals are equal because the transfer gives no discount and adds no surcharge.
    for (const char* col : {"TOTALBRUTO", "TOTALLIQUIDO", "VALORFINAL"}) Define(cab, QString::fromLatin1(col), total.toSqlText(2));
    // Nothing is received yet: the receipt's payment lines come with its closing.
    Define(cab, QStringLiteral("VALORRECEBIDO"), 0);
    for (const char* col : {"TAXAACRESCIMO", "TAXADESCONTO", "TOTICMS", "TOTISS", "TOTPIS", "TOTIPI", "TOTCOFINS", "TAXAPIS", "TAXACOFINS",
                            "COMISSAO", "DESCONTO", "ACRESCIMO", "TROCO", "TOTAL_FRETE", "TOTAL_SEGURO", "BASE_CALC_ICMS_ST",
                            "VALOR_ICMS_ST", "TROCA", "TOTALTROCA", "ACRESCIMO_NO_ITEM", "DESCONTO_NO_ITEM", "NUM_ORCAMENTO",
                            "ID_ORCAMENTO_TRANSFERIDO"})
        Define(cab, QString::fromLatin1(col), 0);
    // VALIDADO "N" leaves the receipt open, so that Importa can still add items to it.
    for (const char* col : {"VALIDADO", "XMLNFEGERADO", "XMLNFEENVIADO", "EXPEDICAO"}) Define(cab, QString::fromLatin1(col), QStringLiteral("N"));
    Define(cab, QStringLiteral("TIPO_OPERACAO"), QStringLiteral("C"));
    // The number is reserved after the refusals above, so a consignment that cannot be transferred
    // does not reach the sequence.
    const NFCupomRotinas::NumeroReservado n = NFCupomRotinas::ReservaNumero(db, c.idEmpresa, c.seriePrincipal);
    Define(cab, QStringLiteral("NUMERO"), n.numero);
    Define(cab, QStringLiteral("SERIE"), n.serie);
    Insere(db, QStringLiteral("CUPOMFISCAL"), cab);

    int numero = 0;
    for (const ItemConsignado& i : itens) {
        // An item that holds no piece (returned or sold) gives no line and keeps its status.
        if (!(i.saldo > Money())) continue;
        Linha l;
        Define(l, QStringLiteral("ID"), ++numero);
        Define(l, QStringLiteral("IDCUPOM"), idCupom);
        Define(l, QStringLiteral("ID_EMPRESA"), c.idEmpresa);
        Define(l, QStringLiteral("ID_PRODUTO"), i.idProduto);
        Define(l, QStringLiteral("QUANTIDADE"), i.saldo.toSqlText());
        Define(l, QStringLiteral("PRECO"), i.preco.toSqlText());
        Define(l, QStringLiteral("PRECOCUSTO"), Valor(i.r, "PRECOCUSTO").toSqlText());
        Define(l, QStringLiteral("VALORTOTAL"), i.saldo.mul(i.preco).roundedHalfUp(2).toSqlText(2));
        for (const char* zero : {"TAXADESCONTO", "TAXAACRESCIMO", "ICMS", "ISS", "IPI", "PIS", "COFINS", "VALORDESCONTO", "VALORACRESCIMO",
                                 "VALOR_ICMS", "BASE_ICMS", "VALOR_ISS", "VALOR_IPI", "VALOR_PIS", "VALOR_COFINS", "TAXA_ICMS_ST",
                                 "VALOR_ICMS_ST", "RED_BASE_CALC_ICMS"})
            Define(l, QString::fromLatin1(zero), 0);
        Define(l, QStringLiteral("CST"), i.cst);
        Define(l, QStringLiteral("NCM"), i.ncm);
        // A receipt item cannot be stored without a CFOP: the receipt's own.
        Define(l, QStringLiteral("ID_CFOP"), QStringLiteral("5.102"));
        Insere(db, QStringLiteral("CUPOMITEM"), l);
        Vincula(db, idConsignado, i.id, idCupom, numero, i.saldo);
        // Taking the whole balance turns the item to "V". An item that has a balance but is not in
        // status 'C' is refused here, and with it the whole transfer.
        Acerta(db, idConsignado, i.id, i.saldo);
    }
    // The items were emptied above, so the consignment's stored balance totals are set to zero
    // along with the link.
    MarcaTransferido(db, idConsignado, QStringLiteral("ID_CUPOM_TRANSF"), idCupom, true);
    t.Commit();
    return idCupom;
}

// Writes an outgoing invoice for the consignment and returns its ID. It uses the quantities sent
// out, not the balances, and leaves the items' settled quantity, status and receipt links as they
// are.
int TransfereParaNota(QSqlDatabase db, const Contexto& c, int idConsignado, int idFornecedor)
{
    TTransacao t(db);
    ConfereTransferivel(db, c.idEmpresa, idConsignado, true);
    ExigeLinha(db, QStringLiteral("TRANSPORTADORA"), QStringLiteral("A transportadora"));
    const QSqlRecord cons = Consignado(db, c.idEmpresa, idConsignado);
    const QList<ItemConsignado> itens = Itens(db, idConsignado);
    // One item is enough here, even if it holds no balance, unlike in the receipt transfer.
    if (itens.isEmpty()) throw ERecusa(QStringLiteral("Atenção...\rO consignado não tem itens a transferir."));
    // Whole pieces only: 2.75 becomes 2, and 0.5 becomes 0 but still gets a line. The header's
    // total and the lines share this function so that they add up to the same amount.
    const auto pecas = [](const ItemConsignado& i) { return i.quantidade.rounded(0, Rounding::Truncate); };
    Money total;
    for (const ItemConsignado& i : itens) total += pecas(i).mul(i.preco).roundedHalfUp(2);

    const QDateTime agora = c.padroes.agora;
    const QVariant saida = cons.value(QStringLiteral("DATA_SAIDA"));
    const QVariant hora = cons.value(QStringLiteral("HORA_SAIDA"));
    const int idNota = DMServer->GenID(QStringLiteral("NOTAFISCAL"));
    Linha cab;
    Define(cab, QStringLiteral("ID"), idNota);
    Define(cab, QStringLiteral("ID_EMPRESA"), c.idEmpresa);
    Define(cab, QStringLiteral("ID_FORNECEDOR"), idFornecedor);
    Define(cab, QStringLiteral("ID_CFOP"), QStringLiteral("5.914"));
    Define(cab, QStringLiteral("ID_TRANSPORTADORA"), 1);
    Define(cab, QStringLiteral("ID_USUARIO"), c.idUsuario);
    Define(cab, QStringLiteral("ID_ECF"), 0);
    const NFCupomRotinas::NumeroReservado n = NFCupomRotinas::ReservaNumero(db, c.idEmpresa, c.seriePrincipal);
    Define(cab, QStringLiteral("NUMERO"), n.numero);
    Define(cab, QStringLiteral("SERIE"), n.serie);
    Define(cab, QStringLiteral("STATUS_NOTA"), QStringLiteral("E"));
    Define(cab, QStringLiteral("TIPO_OPERACAO"), QStringLiteral("S"));
    Define(cab, QStringLiteral("INDICADOR_FORMA_PAGAMENTO"), QStringLiteral("0"));
    Define(cab, QStringLiteral("FRETE_POR_CONTA"), QStringLiteral("0"));
    // The invoice carries the date the goods left, or today's when none was recorded. The QVariant
    // wrapper gives both branches of the conditional the same type.
    Define(cab, QStringLiteral("DATA_EMISSAO"), saida.isNull() ? QVariant(agora.date()) : saida);
    Define(cab, QStringLiteral("DATA_ENTRADA_SAIDA"), saida.isNull() ? QVariant(agora.date()) : saida);
    // The hour falls back on its own: a consignment with a departure date but no hour gets its own
    // date and the current time.
    Define(cab, QStringLiteral("HORA_ENTRADA_SAIDA"), hora.isNull() ? QVariant(agora.time()) : hora);
    Define(cab, QStringLiteral("DATA_ALT"), agora.date());
    Define(cab, QStringLiteral("VALOR_TOTAL_PRODUTOS"), total.toSqlText(2));
    Define(cab, QStringLiteral("VALOR_TOTAL_NOTA"), total.toSqlText(2));
    for (const char* zero : {"VALOR_DESCONTO", "TAXA_DESCONTO", "DESCONTO_ITENS", "VALOR_ACRESCIMO", "TAXA_ACRESCIMO", "ACRESCIMO_ITENS",
                             "BASE_CALC_ICMS", "VALOR_ICMS", "BASE_CALC_ICMS_ST", "VALOR_ICMS_ST", "VALOR_IPI", "VALOR_PIS", "VALOR_COFINS",
                             "VALOR_FRETE", "VALOR_SEGURO", "OUTRAS_DESPESAS_ACESSORIAS"})
        Define(cab, QString::fromLatin1(zero), 0);
    Insere(db, QStringLiteral("NOTAFISCAL"), cab);

    int numero = 0;
    // No item is skipped, so line numbers run with the items' order, and an item returned in full
    // is listed too.
    for (const ItemConsignado& i : itens) {
        Linha l;
        Define(l, QStringLiteral("ID"), ++numero);
        Define(l, QStringLiteral("ID_NOTAFISCAL"), idNota);
        Define(l, QStringLiteral("ID_PRODUTO"), i.idProduto);
        Define(l, QStringLiteral("ID_CFOP"), QStringLiteral("5.914"));
        Define(l, QStringLiteral("QUANTIDADE"), pecas(i).toSqlText(2));
        Define(l, QStringLiteral("VALOR_UNITARIO"), i.preco.toSqlText(2));
        Define(l, QStringLiteral("VALOR_TOTAL"), pecas(i).mul(i.preco).roundedHalfUp(2).toSqlText(2));
        for (const char* zero : {"TAXA_DESCONTO", "VALOR_DESCONTO", "TAXA_ACRESCIMO", "VALOR_ACRESCIMO", "BASE_ICMS", "TAXA_ICMS", "VALOR_ICMS",
                                 "TAXA_PIS", "VALOR_PIS", "TAXA_COFINS", "TAXA_IPI", "VALOR_IPI", "TAXA_ISSQN", "VALOR_ISSQN",
                                 "TAXA_ICMS_ST", "VALOR_ICMS_ST"})
            Define(l, QString::fromLatin1(zero), 0);
        Define(l, QStringLiteral("CST"), i.cst);
        Define(l, QStringLiteral("NCM"), i.ncm);
        Insere(db, QStringLiteral("NOTAFISCAL_ITEM"), l);
    }
    // False keeps the consignment's balance totals, since no item was settled. The link alone
    // stops a second transfer.
    MarcaTransferido(db, idConsignado, QStringLiteral("ID_NOTA_FISCAL_TRANSF"), idNota, false);
    t.Commit();
    return idNota;
}

}  // namespace ConsignadoVenda
