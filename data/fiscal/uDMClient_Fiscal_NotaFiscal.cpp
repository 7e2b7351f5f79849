// Invoices: the selections of notes, items and payment lines, the totals and highest
// numbers, the item corrections and the deletions with their audit trail.
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "data/fiscal/FiscalComum.h"
#include "platform/Cursor.h"
#include "platform/Exceptions.h"

namespace fc = fiscal_comum;

namespace fiscal_notafiscal {

// Keeps a dataset's controls disabled for a scope.
struct ControlesDesligadosNF {
    // The destructor turns the controls back on at every exit of the scope, including an exception
    // during the selection. The guard keeps only a reference, so the dataset must outlive it.
    explicit ControlesDesligadosNF(TClientDataSet& d) : ds(d) { ds.DisableControls(); }
    ~ControlesDesligadosNF() { ds.EnableControls(); }
    // A copy would enable the controls a second time for a single disable, so copying is ruled
    // out.
    ControlesDesligadosNF(const ControlesDesligadosNF&) = delete;
    ControlesDesligadosNF& operator=(const ControlesDesligadosNF&) = delete;
    TClientDataSet& ds;
};

// A decimal of a query as Money (null reads 0).
Money dinheiroNF(const QVariant& v)
{
    // An invalid value, as a failed query leaves it, also becomes zero. Other values are converted
    // from their text, without a step through double here.
    if (!v.isValid() || v.isNull()) return Money();
    return Money::fromSqlText(v.toString());
}

// Each pair joins a label with the column whose value belongs to it, and ExcluiComAuditoria
// receives the list to describe the deleted row. The columns must exist in the selected table, and
// a changed label changes the text of later audit entries.
const fc::PartesTexto kTextoPagarNota = {
    {"ID=", "ID"}, {" | NUM_NOTA =", "NUM_NOTA"}, {" | ID_TIPO_DOCUMENTO=", "ID_TIPO_DOCUMENTO"},
    {" | ID_CHEQUE_EXT=", "ID_CHEQUE_EXT"}, {" | ID_USUARIO=", "ID_USUARIO"}, {" | TIPO_LANCAMENTO=", "TIPO_LANCAMENTO"},
    {" | PARCELA=", "PARCELA"}, {" | DT_VENCIMENTO=", "DT_VENCIMENTO"}, {" | VALOR=", "VALOR"},
    {" | NUM_DOCUMENTO=", "NUM_DOCUMENTO"}};
// Describes a payment of a payable. The instalment, PARCELA_PG, helps to select the row but is not
// part of this text.
const fc::PartesTexto kTextoPagarPagamento = {
    {"ID=", "ID"}, {" | id_lancamento_a_pagar=", "ID_LANCAMENTO_A_PAGAR"}, {" | id_tipo_pagamento=", "ID_TIPO_PAGAMENTO"},
    {" | dt_pagamento=", "DT_PAGAMENTO"}, {" | valor=", "VALOR"}};
// Used when the payment lines of a note are deleted; the columns are those of NOTAFISCALPAGAMENTO.
const fc::PartesTexto kTextoNotaPagamento = {
    {"ID=", "ID"}, {" | id_notafiscal=", "ID_NOTAFISCAL"}, {" | ID_TIPOPAGAMENTO=", "ID_TIPOPAGAMENTO"},
    {" | DATA=", "DATA"}, {" | VALOR=", "VALOR"}};
const fc::PartesTexto kTextoNotaItem = {
    {"ID=", "ID"}, {" | ID_NOTAFISCAL", "ID_NOTAFISCAL"}, {" | ID_PRODUTO=", "ID_PRODUTO"},
    {" | VALOR_UNITARIO=", "VALOR_UNITARIO"}};
// This table calls its note column IDNOTA, so label and column name differ here on purpose of the
// lookup: the second name is the one that must match the table.
const fc::PartesTexto kTextoNotaItemDifal = {
    {"ID=", "ID"}, {" | ID_NOTAFISCAL", "IDNOTA"}, {" | ID_PRODUTO=", "ID_PRODUTO"}};

}  // namespace fiscal_notafiscal

namespace fnf = fiscal_notafiscal;

// ====================================================================== selections

bool TDMClient::SelecionaNotaFiscalDia(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlComp)
{
    // The controls stay off until the method returns, so bound screens do not follow the dataset
    // while it is reloaded.
    fnf::ControlesDesligadosNF c(*cdsNotaFiscal);
    // Both dates are included in the range. They are the first two parameters, so those of
    // `pSqlComp` have to come after them.
    SqlFragment sql(QStringLiteral("select * from NOTAFISCAL where DATA_EMISSAO between ? and ?"), {pDtInicio, pDtFim});
    // The order clause goes last because `pSqlComp` adds conditions to the where clause. It has to
    // start with "and" and cannot bring an order of its own.
    sql.append(pSqlComp).append(SqlFragment(QStringLiteral(" order by ID")));
    return Seleciona(*cdsNotaFiscal, sql, QStringLiteral("Relatório NotaFiscal 1"));
}

// Loads one note into the dataset that SelecionaNotaFiscalDia also fills, so each of the two calls
// replaces the selection of the other.
bool TDMClient::SelecionaNotaFiscalID(int pID)
{
    fnf::ControlesDesligadosNF c(*cdsNotaFiscal);
    return Seleciona(*cdsNotaFiscal, QStringLiteral("select * from NOTAFISCAL where ID = ?"), {pID},
                     QStringLiteral("Relatório NotaFiscal ID 1"));
}

// Fills the separate dataset cdsNotaFiscalItemRel, and leaves the rows of cdsNotaFiscalItem alone.
// Despite its name, `pNumero` is the ID of the note and not its printed number.
bool TDMClient::SelecionaNotaFiscalItem(int pNumero)
{
    sdsNotaFiscalItem->Close();
    fnf::ControlesDesligadosNF c(*cdsNotaFiscalItemRel);
    // With "S" the long description is returned under the alias DESCRICAOECF, so whoever reads the
    // dataset uses one field name in both cases.
    const QString descricao = UsarDescr_Longa_Cupom.trimmed() == QLatin1String("S")
                                  ? QStringLiteral("P.DESCRICAOLONGA as DESCRICAOECF")
                                  : QStringLiteral("P.DESCRICAOECF");
    // The left join keeps an item whose product no longer exists, with null product columns. The
    // text inserted at %1 is one of the two fixed column expressions above, while the ID is bound.
    return Seleciona(*cdsNotaFiscalItemRel,
                     QStringLiteral("select I.*, %1, P.CODBAR, P.REFFABRICANTE from NOTAFISCAL_ITEM I "
                                    "left join PRODUTO P on P.ID = I.ID_PRODUTO where I.ID_NOTAFISCAL = ? order by I.ID")
                         .arg(descricao),
                     {pNumero}, QStringLiteral("Item N.F.Entrada 1"));
}

// Loads the same items into cdsNotaFiscalItem, with DESCRICAOECF whatever the long description
// setting says. Here too `pNumero` is the ID of the note.
bool TDMClient::SelecionaNotaFiscalItens(int pNumero)
{
    sdsNotaFiscalItem->Close();
    fnf::ControlesDesligadosNF c(*cdsNotaFiscalItem);
    return Seleciona(*cdsNotaFiscalItem,
                     QStringLiteral("select I.*, P.DESCRICAOECF, P.CODBAR from NOTAFISCAL_ITEM I "
                                    "left join PRODUTO P on P.ID = I.ID_PRODUTO where I.ID_NOTAFISCAL = ? order by I.ID"),
                     {pNumero}, QStringLiteral("Item N.F.Entrada 1"));
}

// Loads a single item without product columns, in place of whatever list cdsNotaFiscalItem held.
// An item ID that belongs to another note gives no row.
bool TDMClient::SelecionaNotaFiscalItemID(int iID_NotaFiscal, int iID_Item)
{
    fnf::ControlesDesligadosNF c(*cdsNotaFiscalItem);
    return Seleciona(*cdsNotaFiscalItem, QStringLiteral("select * from NOTAFISCAL_ITEM where ID_NOTAFISCAL = ? and ID = ?"),
                     {iID_NotaFiscal, iID_Item}, QStringLiteral("Item N.F.Entrada ID para EDIT"));
}

// Also requires the product, so an item that exists under another product is not found.
bool TDMClient::SelecionaNotaFiscalItemID_Produto(int iID_NotaFiscal, int iID_Item, int iID_Produto)
{
    fnf::ControlesDesligadosNF c(*cdsNotaFiscalItem);
    return Seleciona(*cdsNotaFiscalItem,
                     QStringLiteral("select * from NOTAFISCAL_ITEM where ID_NOTAFISCAL = ? and ID = ? and ID_PRODUTO = ?"),
                     {iID_NotaFiscal, iID_Item, iID_Produto}, QStringLiteral("Item N.F.Entrada ID para EDIT"));
}

// Loads the items into sdsNotaFiscalItem, the dataset that SelecionaNotaFiscalItem and
// SelecionaNotaFiscalItens close. Its rows therefore have to be read before either of those is
// called.
bool TDMClient::SelecionaNotaFiscalItemID_Nota_SDS(int iID_NotaFiscal)
{
    return Seleciona(*sdsNotaFiscalItem, QStringLiteral("select * from NOTAFISCAL_ITEM where ID_NOTAFISCAL = ? order by ID"),
                     {iID_NotaFiscal}, QStringLiteral("Item N.F.Entrada ID (SDS)"));
}

// Loads the payment lines as stored. The NFC-e variant below translates the payment types into
// codes and uses another dataset.
bool TDMClient::SelecionaNotaFiscaPagamento(int iID_NotaFiscal)
{
    fnf::ControlesDesligadosNF c(*cdsNOTAFISCALPAGAMENTO);
    return Seleciona(*cdsNOTAFISCALPAGAMENTO,
                     QStringLiteral("select * from NOTAFISCALPAGAMENTO where ID_NOTAFISCAL = ? order by ID"), {iID_NotaFiscal},
                     QStringLiteral("Relatório NotaFiscal Tipo Pagamentos"));
}

// The payment lines with their NFC-e codes; a payment type without a card flag (cash, a
// cheque, or a card whose flag was never set) keeps its line, with no flag.
bool TDMClient::SelecionaNotaFiscalPagamentoNFCe(int iID_NotaFiscal)
{
    // The quoted aliases keep their mixed case, which the database would otherwise fold to upper
    // case. The inner joins leave out a line whose payment type has no NFC-e code. The result sits
    // in the shared cdsAuxiliar__ and lasts only until its next use, for example by a deletion
    // below.
    return AbreRascunho(*cdsAuxiliar__,
                        SqlFragment(QStringLiteral(
                                        "select F.ID as \"tPag\", NP.VALOR as \"valor\", B.ID as \"tBand\" "
                                        "from NOTAFISCALPAGAMENTO NP "
                                        "inner join TIPOPAGAMENTO T on T.ID = NP.ID_TIPOPAGAMENTO "
                                        "inner join NFCE_FORMAPAGTO F on F.ID = T.ID_NFCE_PAGTO "
                                        "left join NFCE_BANDEIRACARTAO B on B.ID = T.ID_NFCE_BANDEIRACARTAO "
                                        "where NP.ID_NOTAFISCAL = ? order by NP.ID"),
                                    {iID_NotaFiscal}),
                        QStringLiteral("Relatório NotaFiscal Tipo Pagamentos NFC-e"));
}

// The receipt's version of the query above, with the same aliases and the same dataset, so both
// results can be read alike. The receipt number is looked up together with the current company.
bool TDMClient::SelecionaCupomPagamentosNFCe(int pNumero)
{
    return AbreRascunho(*cdsAuxiliar__,
                        SqlFragment(QStringLiteral(
                                        "select F.ID as \"tPag\", CP.VALOR as \"valor\", B.ID as \"tBand\" "
                                        "from CUPOMPAGAMENTO CP "
                                        "inner join TIPOPAGAMENTO T on T.ID = CP.ID_TIPOPAGAMENTO "
                                        "inner join NFCE_FORMAPAGTO F on F.ID = T.ID_NFCE_PAGTO "
                                        "left join NFCE_BANDEIRACARTAO B on B.ID = T.ID_NFCE_BANDEIRACARTAO "
                                        "where CP.IDCUPOM = ? and CP.ID_EMPRESA = ? order by CP.ID"),
                                    {pNumero, idEmpresa_DM}),
                        QStringLiteral("Cupom Pagamentos NFC-e"));
}

// ====================================================================== totals and numbers

double TDMClient::TotalItensNotaFiscal(int iID_NotaFiscal)
{
    // Adds up quantities, not values: items with 2 and 3 units give 5. A note without items and a
    // failed query both give 0.
    const QVariant v = ConsultaValor(QStringLiteral("select sum(QUANTIDADE) from NOTAFISCAL_ITEM where ID_NOTAFISCAL = ?"),
                                     {iID_NotaFiscal}, QStringLiteral("Somatorio Cupom Item"));
    return fnf::dinheiroNF(v).toDouble();
}

// Both results are set to zero first, so a failed query or a note without items leaves no older
// values in them. Items of 2 units for 10.00 and 3 units for 15.00 give 5 and 25.00.
bool TDMClient::TotalItensNotaFiscal_Qtd_ValorProdutos(int iID_NotaFiscal, Money& dQtd, Money& dTotalProduto)
{
    dQtd = Money();
    dTotalProduto = Money();
    if (!AbreRascunho(*sds_Con_2Camadas,
                      SqlFragment(QStringLiteral("select sum(QUANTIDADE) as QTD, sum(VALOR_TOTAL) as TOTAL "
                                                 "from NOTAFISCAL_ITEM where ID_NOTAFISCAL = ?"),
                                  {iID_NotaFiscal}),
                      QStringLiteral("Somatorio Nota Fiscal Totais Itens")))
        return false;
    sds_Con_2Camadas->First();
    // An aggregate without "group by" returns one row even when no item matches, so the absence of
    // items shows up as a null sum and not as an empty dataset.
    const QVariant qtd = sds_Con_2Camadas->FieldByName(QStringLiteral("QTD")).Value();
    if (qtd.isNull()) return false;  // no item
    dQtd = sds_Con_2Camadas->FieldByName(QStringLiteral("QTD")).AsMoney();
    dTotalProduto = sds_Con_2Camadas->FieldByName(QStringLiteral("TOTAL")).AsMoney();
    // The results are already filled at this point: a quantity sum of zero or less gives false
    // although both sums can be read.
    return dQtd > Money();
}

// The highest ID over the notes of all companies. Zero stands for an empty table as well as for a
// failed query.
int TDMClient::SelecionaMaxNotaFiscal()
{
    const QVariant v = ConsultaValor(QStringLiteral("select max(ID) from NOTAFISCAL"), {}, QStringLiteral("Auxiliar Max Nota Fiscal"));
    return v.isValid() && !v.isNull() ? v.toInt() : 0;
}

// The highest item ID within one note, not the number of its items. A note without items gives 0,
// as does a failed query.
int TDMClient::SelecionaNotaFiscalItemMax(int pNumero)
{
    const QVariant v = ConsultaValor(QStringLiteral("select max(ID) from NOTAFISCAL_ITEM where ID_NOTAFISCAL = ?"), {pNumero},
                                     QStringLiteral("Auxiliar Max Item Nota Fiscal"));
    return v.isValid() && !v.isNull() ? v.toInt() : 0;
}

bool TDMClient::GiroEntradaProduto_NotaFiscal(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlComp,
                                              Money& dQtd, Money& dValorCusto)
{
    dQtd = Money();
    dValorCusto = Money();
    // An item of 10 units at 4.00 with a discount of 2.00 and a surcharge of 1.00 counts as 39.00.
    // Without coalesce, a null discount or surcharge would make the whole expression null and drop
    // the item from the sum.
    SqlFragment sql(QStringLiteral("select sum(I.QUANTIDADE) as QTD, "
                                   "sum(coalesce(I.QUANTIDADE, 0) * coalesce(I.PRECO_CUSTO, 0) - coalesce(I.VALOR_DESCONTO, 0) "
                                   "+ coalesce(I.VALOR_ACRESCIMO, 0)) as TOTALLIQUIDO "
                                   "from NOTAFISCAL_ITEM I inner join NOTAFISCAL N on N.ID = I.ID_NOTAFISCAL "
                                   "where N.STATUS_NOTA = 'V' and N.DATA_EMISSAO between ? and ?"),
                    {pDtInicio, pDtFim});
    sql.append(pSqlComp);
    if (!AbreRascunho(*sds_Con_2Camadas, sql, QStringLiteral("Pega Valores Cupom Item - Giro Entrada"))) return false;
    sds_Con_2Camadas->First();
    // A null sum means that no item with a quantity matched. Both results then keep the zeros set
    // at the start.
    if (sds_Con_2Camadas->FieldByName(QStringLiteral("QTD")).IsNull()) return false;
    dQtd = sds_Con_2Camadas->FieldByName(QStringLiteral("QTD")).AsMoney();
    dValorCusto = sds_Con_2Camadas->FieldByName(QStringLiteral("TOTALLIQUIDO")).AsMoney();
    return true;
}

// ====================================================================== item corrections

bool TDMClient::AlteraPrecoCustoNotaFiscal(int nIDNota)
{
    // Sets the same cost of 0.01 on every item of the note in one statement. The earlier costs are
    // overwritten and not kept here.
    return Executa(QStringLiteral("update NOTAFISCAL_ITEM set PRECO_CUSTO = 0.01 where ID_NOTAFISCAL = ?"), {nIDNota},
                   QStringLiteral("Auxiliar Alterar Preço de custo Crédito ICMS"));
}

bool TDMClient::AlteraNCMProduto(const QString& idNCM, int pID, int pIDNotaFiscal)
{
    // Changes the NCM on one item of one note; the product's own record is not touched. `pID` is
    // the item's ID, and an item of another note is not matched.
    return ExecutaAlterando(QStringLiteral("update NOTAFISCAL_ITEM set NCM = ? where ID = ? and ID_NOTAFISCAL = ?"),
                            {idNCM, pID, pIDNotaFiscal}, QStringLiteral("Auxiliar Alterar Preço de Compra"));
}

// ====================================================================== deletions

bool TDMClient::ExcluirRegNotaFiscalAPagar(const QString& iIDNumNota, const QString& serienf, int iIDUsuario,
                                           int iIdFornecedor)
{
    // Only the current company's: another company may hold a note of the same supplier,
    // number and series.
    const SqlFragment sel(QStringLiteral("select * from LANCAMENTO_A_PAGAR where NUM_NOTA = ? and SERIE_NOTA = ? "
                                         "and ID_FORNECEDOR = ? and ID_EMPRESA = ? order by ID"),
                          {iIDNumNota, serienf, iIdFornecedor, idEmpresa_DM});
    // A note without payables (paid at once, a return) has none to delete: no failure.
    return fc::ExcluiComAuditoria(server_, *this, *cdsAuxiliar__, sel, fnf::kTextoPagarNota, iIDUsuario,
                                  QStringLiteral("Lançamentos A Pagar"),
                                  QStringLiteral("Auxiliar Excluir nota Fiscal Lançamentos a Pagar"))
        >= 0;
}

// Deletes one instalment's payment. Unlike the deletion of the payables above, finding nothing is
// not a success here: only a count of exactly one gives true.
bool TDMClient::ExcluirRegNotaFiscalAPagarPag(int iIDLacto, int Parcela, int iIDUsuario)
{
    // The payable's identifier is kept per company: only the current company's payment.
    const SqlFragment sel(QStringLiteral("select * from LANCAMENTO_A_PAGAR_PG where ID_LANCAMENTO_A_PAGAR = ? "
                                         "and PARCELA_PG = ? and ID_EMPRESA = ? order by ID"),
                          {iIDLacto, Parcela, idEmpresa_DM});
    return fc::ExcluiComAuditoria(server_, *this, *cdsAuxiliar__, sel, fnf::kTextoPagarPagamento, iIDUsuario,
                                  QStringLiteral("Lançamentos A Pagar"),
                                  QStringLiteral("Auxiliar Excluir nota Fiscal Lançamentos a Pagar Pagamentos"))
        == 1;
}

// Deletes all payment lines of the note, with the text parts of kTextoNotaPagamento and the user's
// ID handed over for the audit trail.
bool TDMClient::ExcluirRegNotaFiscalPagamentos(int iIDNF, int iIDUsuario)
{
    const SqlFragment sel(QStringLiteral("select * from NOTAFISCALPAGAMENTO where ID_NOTAFISCAL = ? order by ID"), {iIDNF});
    // A note without payment lines has none to delete: no failure.
    return fc::ExcluiComAuditoria(server_, *this, *cdsAuxiliar__, sel, fnf::kTextoNotaPagamento, iIDUsuario,
                                  QStringLiteral("Nota Fiscal Pagamentos"),
                                  QStringLiteral("Auxiliar Excluir Nota Fiscal Pagamentos"))
        >= 0;
}

// Deletes by product and not by item ID, so a product entered on two lines of the note matches
// both in the selection. True is returned only when the count is exactly one.
bool TDMClient::ExcluirRegNotaFiscalItem(int iIDNota, int iIDProduto, int iIDUsuario)
{
    const SqlFragment sel(QStringLiteral("select * from NOTAFISCAL_ITEM where ID_NOTAFISCAL = ? and ID_PRODUTO = ? order by ID"),
                          {iIDNota, iIDProduto});
    return fc::ExcluiComAuditoria(server_, *this, *cdsAuxiliar__, sel, fnf::kTextoNotaItem, iIDUsuario,
                                  QStringLiteral("Nota Fiscal Item"), QStringLiteral("Auxiliar Excluir Item Nota Fiscal"),
                                  true)
        == 1;
}

// The item ID is part of the condition, so a product that appears twice in the note has its Difal
// rows told apart by line.
bool TDMClient::ExcluirRegNotaFiscalItemDifal(int iIDNota, int iIDProduto, int iIDUsuario, int iIDNotaItem)
{
    const SqlFragment sel(QStringLiteral("select * from NOTAFISCAL_ITEM_DIFAL where IDNOTA = ? and ID_PRODUTO = ? "
                                         "and IDNOTAITEM = ? order by ID"),
                          {iIDNota, iIDProduto, iIDNotaItem});
    // As with the item itself, a missing row gives false, so a caller has to expect that answer
    // for an item without a Difal row.
    return fc::ExcluiComAuditoria(server_, *this, *cdsAuxiliar__, sel, fnf::kTextoNotaItemDifal, iIDUsuario,
                                  QStringLiteral("Nota Fiscal Item Difal"),
                                  QStringLiteral("Auxiliar Excluir Item Difal Nota Fiscal"), true)
        == 1;
}
