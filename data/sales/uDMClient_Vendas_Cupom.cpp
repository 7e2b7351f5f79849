// The routines of receipts: selections of receipts, items and payment lines, the
// numbering and deletion of items, the deletion of payment lines, the items' cost and
// shipping, and the item groups. Everything in the current company unless a routine
// takes the company; every value is a bound parameter.
#include "data/sales/VendasComum.h"

#include "data/Transacao.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/Exceptions.h"

#include <QSqlQuery>

namespace vendas_cupom {

namespace vc = vendas_comum;

// Used by both the deletion of an item and the renumbering on its own, so their errors appear
// under one label.
const QString kRotuloExcluirItem = QStringLiteral("Auxiliar Excluir Item Cupom");

// The consignment links of a receipt item, found through their consignment's company
// (the link row has no company column of its own).
const QString kCondicaoVinculoEmpresa = QStringLiteral(
    " and ID_VENDEDORCONSIGNADO in (select VC.ID from VENDEDORCONSIGNADO VC where VC.ID_EMPRESA = ?)");

// Renumbers the items of the receipt 1, 2, 3 ... in ascending order of their present
// number, on the caller's transaction; the groups and DIFAL rows follow through their
// cascading keys, the consignment links are moved here. 1: renumbered; 0: no items.
// A database error raises.
int RenumeraItens(TDMServer* server, int idCupom, int idEmpresa)
{
    // The transaction is expected to be open on this same connection. Nothing is committed here,
    // so a failure halfway must be undone by the caller.
    QSqlDatabase db = server->Conexao();
    QList<int> numeros;
    {
        // All the numbers are read before the first update, and the block ends the query, so no
        // open cursor runs over rows whose key is being changed.
        QSqlQuery q(db);
        // The order by is essential: the renumbering below is free of collisions only when the
        // numbers come in ascending order.
        if (!q.prepare(QStringLiteral("select ID from CUPOMITEM where IDCUPOM = ? and ID_EMPRESA = ? order by ID")))
            vc::Falha(q);
        q.addBindValue(idCupom);
        q.addBindValue(idEmpresa);
        if (!q.exec()) vc::Falha(q);
        while (q.next()) numeros << q.value(0).toInt();
    }
    if (numeros.isEmpty()) return 0;
    int n = 0;
    // With items 1, 3 and 4, the first is left alone, 3 becomes 2 and then 4 becomes 3, a number
    // that the step before has just freed.
    for (int atual : numeros) {
        ++n;
        // Ascending order: no new number ever equals that of a row not yet visited.
        if (atual == n) continue;
        vc::Executa(db, QStringLiteral("update CUPOMITEM set ID = ? where ID = ? and IDCUPOM = ? and ID_EMPRESA = ?"),
                    {n, atual, idCupom, idEmpresa});
        // Moved in the same step as the item. The links of the old number are gone from it before
        // the next item can take that number, so the links of two items never mix. The company is
        // bound last because its condition is appended at the end of the text.
        vc::Executa(db,
                    QStringLiteral("update VENDEDORCONSIG_ITEM_CUPOM set ID_CUPOM_ITEM = ? where ID_CUPOM = ? "
                                   "and ID_CUPOM_ITEM = ?")
                        + kCondicaoVinculoEmpresa,
                    {n, idCupom, atual, idEmpresa});
    }
    return 1;
}

// The audit text of an item, taken from the dataset's current row. A null column keeps its label
// with nothing after the equals sign.
QString TextoItem(TClientDataSet& ds)
{
    return QStringLiteral("ID=") + vc::TextoCampo(ds, QStringLiteral("ID")) + QStringLiteral(" | IDCUPOM=")
           + vc::TextoCampo(ds, QStringLiteral("IDCUPOM")) + QStringLiteral(" | ID_PRODUTO=")
           + vc::TextoCampo(ds, QStringLiteral("ID_PRODUTO")) + QStringLiteral(" | QUANTIDADE=")
           + vc::TextoCampo(ds, QStringLiteral("QUANTIDADE")) + QStringLiteral(" | PRECO=")
           + vc::TextoCampo(ds, QStringLiteral("PRECO"));
}

// The audit text of a payment line; `documento` names the document column ("IDCUPOM", ...).
QString TextoPagamento(TClientDataSet& ds, const QString& documento)
{
    // The same argument is printed as the label and used to find the value, so it must be the
    // exact name of a column in the selection; otherwise the label stands alone.
    return QStringLiteral("ID=") + vc::TextoCampo(ds, QStringLiteral("ID")) + QStringLiteral(" | ") + documento
           + QStringLiteral("=") + vc::TextoCampo(ds, documento) + QStringLiteral(" | ID_TIPOPAGAMENTO=")
           + vc::TextoCampo(ds, QStringLiteral("ID_TIPOPAGAMENTO")) + QStringLiteral(" | DATA=")
           + vc::TextoCampo(ds, QStringLiteral("DATA")) + QStringLiteral(" | VALOR=")
           + vc::TextoCampo(ds, QStringLiteral("VALOR"));
}

}  // namespace vendas_cupom

namespace vcupom = vendas_cupom;
namespace vc = vendas_comum;

// Both dates are included, as between does. The extra condition is placed after the fixed ones and
// before the order by, so it must begin with its own " and" and bring its values with it.
bool TDMClient::SelecionaCupomDia(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlComp)
{
    // A local object, so that it lasts through the whole selection and ends on every way out,
    // exceptions included. The other selections use it likewise.
    vc::ControlesDesligados controles(*cdsCupomFiscal);
    return Seleciona(*cdsCupomFiscal,
                     SqlFragment(QStringLiteral("select * from CUPOMFISCAL where ID_EMPRESA = ? and DATA between ? and ?"),
                                 {idEmpresa_DM, pDtInicio, pDtFim})
                         + pSqlComp + SqlFragment(QStringLiteral(" order by IDCUPOM")),
                     QStringLiteral("Relatório Cupom 1"));
}

// The receipt number is always paired with the company, so a receipt of another company is not
// found even when its number is known.
bool TDMClient::SelecionaCupomID(int pID)
{
    vc::ControlesDesligados controles(*cdsCupomFiscal);
    return Seleciona(*cdsCupomFiscal, QStringLiteral("select * from CUPOMFISCAL where IDCUPOM = ? and ID_EMPRESA = ?"),
                     {pID, idEmpresa_DM}, QStringLiteral("Relatório Cupom ID 1"));
}

// Looks a receipt up as SelecionaCupomID does, but into a dataset of its own, so the receipt held
// in cdsCupomFiscal stays selected.
bool TDMClient::SelecionaCupomReplicado(int sIdCupom)
{
    vc::ControlesDesligados controles(*cdsCupomReplicado);
    return Seleciona(*cdsCupomReplicado, QStringLiteral("select * from CUPOMFISCAL where IDCUPOM = ? and ID_EMPRESA = ?"),
                     {sIdCupom, idEmpresa_DM}, QStringLiteral("Relatório Cupom Replicado"));
}

// The highest number in the whole table, whatever the company; 0 when there is no receipt. It only
// reads, so the number that follows is not reserved for the caller.
int TDMClient::SelecionaMaxCupomFiscal()
{
    const QVariant v = ConsultaValor(QStringLiteral("select max(IDCUPOM) from CUPOMFISCAL"), {},
                                     QStringLiteral("Auxiliar Max Cupom Fiscal"));
    return v.isNull() ? 0 : v.toInt();
}

bool TDMClient::SelecionaCupomItem(int pNumero, const QString& sUsarDescr_Longa_Cupom)
{
    // The long description is given the name of the short one, so whoever reads the dataset finds
    // DESCRICAOECF in both cases. Only S, blanks aside, chooses the long one.
    const QString descricao = sUsarDescr_Longa_Cupom.trimmed() == QLatin1String("S")
                                  ? QStringLiteral("P.DESCRICAOLONGA as DESCRICAOECF")
                                  : QStringLiteral("P.DESCRICAOECF");
    // Outer joins: an item whose product has no stock row in the company (or whose stock
    // row names no sector) is listed all the same, with the sector empty.
    vc::ControlesDesligados controles(*cdsCupomItemRel);
    // The stock row is matched by product and by the item's own company. Without the company in
    // the join, a product stocked in several companies would repeat the item once for each.
    return Seleciona(*cdsCupomItemRel,
                     QStringLiteral("select CI.*, ") + descricao
                         + QStringLiteral(", P.CODBAR, PS.DESCRICAO as setor from CUPOMITEM CI"
                                          " left join PRODUTO P on P.ID = CI.ID_PRODUTO"
                                          " left join PRODUTOESTOQUE PE on PE.ID_PRODUTO = CI.ID_PRODUTO"
                                          " and PE.ID_EMPRESA = CI.ID_EMPRESA"
                                          " left join PRODUTOSETOR PS on PS.IDSETOR = PE.ID_PRODUTOSETOR"
                                          " where CI.IDCUPOM = ? and CI.ID_EMPRESA = ? order by CI.ID"),
                     {pNumero, idEmpresa_DM}, QStringLiteral("Item Cupom 1"));
}

// The product is joined with an inner join, so an item whose product no longer exists is left out
// here, while SelecionaCupomItem would still list it.
bool TDMClient::SelecionaCupomItemReplicado(int pNumero)
{
    vc::ControlesDesligados controles(*cdsCupomItemReplicado);
    return Seleciona(*cdsCupomItemReplicado,
                     QStringLiteral("select CI.*, P.DESCRICAOECF, P.CODBAR from CUPOMITEM CI"
                                    " inner join PRODUTO P on P.ID = CI.ID_PRODUTO"
                                    " where CI.IDCUPOM = ? and CI.ID_EMPRESA = ? order by CI.ID"),
                     {pNumero, idEmpresa_DM}, QStringLiteral("Item Cupom Replicado"));
}

// Item numbers start again at 1 in each receipt, so an item is identified only by number, receipt
// and company together. The rows go to cdsCupomItem, which SelecionaCupomItemID_Cupom and
// AcertarPrCustoCupom load as well, each replacing what was there.
bool TDMClient::SelecionaCupomItemID(int iID, int iIDCupom)
{
    vc::ControlesDesligados controles(*cdsCupomItem);
    return Seleciona(*cdsCupomItem, QStringLiteral("select * from CUPOMITEM where ID = ? and IDCUPOM = ? and ID_EMPRESA = ?"),
                     {iID, iIDCupom, idEmpresa_DM}, QStringLiteral("Cupom Item ID_CUPOM - ID"));
}

bool TDMClient::SelecionaCupomItemID_Cupom(int iIDCupom)
{
    vc::ControlesDesligados controles(*cdsCupomItem);
    return Seleciona(*cdsCupomItem, QStringLiteral("select * from CUPOMITEM where IDCUPOM = ? and ID_EMPRESA = ? order by ID"),
                     {iIDCupom, idEmpresa_DM}, QStringLiteral("Relatório Cupom Item ID_CUPOM 1"));
}

// 0 for a receipt without items. Right after a renumbering the highest number equals the count of
// items; where numbers have gaps it is higher.
int TDMClient::SelecionaCupomItemMax(int pNumero)
{
    const QVariant v = ConsultaValor(QStringLiteral("select max(ID) from CUPOMITEM where IDCUPOM = ? and ID_EMPRESA = ?"),
                                     {pNumero, idEmpresa_DM}, QStringLiteral("Auxiliar Max Item Cupom"));
    return v.isNull() ? 0 : v.toInt();
}

bool TDMClient::ExcluirRegCupomItem(int iCodigo, int iIDCupom, int iIDUsuario)
{
    // Taken once and captured by value, so the deletion, the removal of links and the renumbering
    // all use the same company.
    const int empresa = idEmpresa_DM;
    TDMServer* server = server_;
    // After the applied deletion: the deleted item's own consignment links (they would
    // otherwise land on the item that takes its number), then the renumbering.
    auto depois = [server, iCodigo, iIDCupom, empresa] {
        // Must come before the renumbering. When item 2 of 3 is deleted, item 3 becomes 2, and
        // links still under number 2 would then pass for its own.
        vc::Executa(server->Conexao(),
                    QStringLiteral("delete from VENDEDORCONSIG_ITEM_CUPOM where ID_CUPOM = ? and ID_CUPOM_ITEM = ?")
                        + vcupom::kCondicaoVinculoEmpresa,
                    {iIDCupom, iCodigo, empresa});
        vcupom::RenumeraItens(server, iIDCupom, empresa);
        // The renumbering's own result is not looked at: 0 means that the deleted item was the
        // last one, which is no failure. Database errors leave this step as exceptions, not as
        // false.
        return true;
    };
    // A shared working dataset: its former content and fields are lost, so nothing the caller
    // still needs may be in it.
    TClientDataSet& ds = vc::Rascunho(*cdsExecSQL__);
    return vc::ExcluiComLog(server_, *this, ds,
                            SqlFragment(QStringLiteral("select * from CUPOMITEM where ID = ? and IDCUPOM = ? and ID_EMPRESA = ?"),
                                        {iCodigo, iIDCupom, empresa}),
                            vcupom::TextoItem, iIDUsuario, QStringLiteral("Cupom Item"), vcupom::kRotuloExcluirItem, depois)
           == 1;
}

// Closes the gaps in a receipt's item numbers without deleting anything. False means either that
// there were no items or that an error occurred; only the error shows a message.
bool TDMClient::AjustarIDdoItem(int iIDCupom)
{
    HourglassCursor cursor;
    try {
        // RenumeraItens works on its caller's transaction, so it is opened here. Items and links
        // change in separate statements and must be kept together; an exception skips the commit.
        TTransacao t(server_);
        const int r = vcupom::RenumeraItens(server_, iIDCupom, idEmpresa_DM);
        t.Commit();
        return r == 1;
    } catch (const std::exception& e) {
        // Restored before the message, so the user does not face the dialog with the waiting
        // cursor.
        cursor.restore();
        MostraErroSQL(vcupom::kRotuloExcluirItem, vc::TextoErro(e));
    }
    return false;
}

bool TDMClient::SelecionaCupomPagamentos(int pNumero)
{
    vc::ControlesDesligados controles(*cdsCupomPagamento);
    // Comes before the selection, so the new rows get the payment types as they are now and not as
    // remembered from an earlier receipt.
    vc::LimpaLookupTipoPagamento(*cdsCupomPagamento);
    return Seleciona(*cdsCupomPagamento, QStringLiteral("select * from CUPOMPAGAMENTO where IDCUPOM = ? and ID_EMPRESA = ? order by ID"),
                     {pNumero, idEmpresa_DM}, QStringLiteral("Cupom Pagamentos"));
}

// Deletes all payment lines of the receipt, not a single one. Each is described by TextoPagamento
// with IDCUPOM as its document column.
bool TDMClient::ExcluirRegCupomPagamentos(int iIDCupom, int iIDUsuario)
{
    TClientDataSet& ds = vc::Rascunho(*cdsAuxiliar__);
    return vc::ExcluiComLog(
               server_, *this, ds,
               SqlFragment(QStringLiteral("select * from CUPOMPAGAMENTO where IDCUPOM = ? and ID_EMPRESA = ? order by ID"),
                           {iIDCupom, idEmpresa_DM}),
               [](TClientDataSet& d) { return vcupom::TextoPagamento(d, QStringLiteral("IDCUPOM")); }, iIDUsuario,
               QStringLiteral("Cupom Pagamentos"), QStringLiteral("Auxiliar Excluir Cupom Pagamentos"))
           == 1;
}

// The same deletion for a service order. The document column is IDOS here, in both the condition
// and the audit text, and the two must stay in agreement.
bool TDMClient::ExcluirRegOSPagamentos(int iIDOS, int iIDUsuario)
{
    // The working dataset is the one that the deletion of receipt payments uses too, so the two
    // must not run one inside the other.
    TClientDataSet& ds = vc::Rascunho(*cdsAuxiliar__);
    return vc::ExcluiComLog(
               server_, *this, ds,
               SqlFragment(QStringLiteral("select * from OSPAGAMENTO where IDOS = ? and ID_EMPRESA = ? order by ID"),
                           {iIDOS, idEmpresa_DM}),
               [](TClientDataSet& d) { return vcupom::TextoPagamento(d, QStringLiteral("IDOS")); }, iIDUsuario,
               QStringLiteral("OS Pagamentos"), QStringLiteral("Auxiliar Excluir OS Pagamentos"))
           == 1;
}

// The item number is not part of the condition: every line of the receipt with this product takes
// the cost.
bool TDMClient::AtualizarPrCustoCupom(int iID_Cupom, int iID_Empresa, int iID_Produto, Money dPrCusto)
{
    return ExecutaAlterando(QStringLiteral("update CUPOMITEM set PRECOCUSTO = ? where IDCUPOM = ? and ID_EMPRESA = ? and ID_PRODUTO = ?"),
                            {QVariant::fromValue(dPrCusto), iID_Cupom, iID_Empresa, iID_Produto},
                            QStringLiteral("Auxiliar Ajustar Pr.Custo Cupom Item"));
}

bool TDMClient::AcertarPrCustoCupom(int iID_Cupom, int iID_Empresa)
{
    // A receipt without items has no cost to correct, which counts as success.
    if (!SelecionaCupomItemID_Cupom(iID_Cupom)) return true;
    // The items first: the product search below reuses other datasets.
    QList<int> produtos;
    // A product sold on two lines is listed twice. The second pass writes the same cost again,
    // because each update covers all of that product's lines.
    for (cdsCupomItem->First(); !cdsCupomItem->Eof(); cdsCupomItem->Next())
        produtos << cdsCupomItem->FieldByName(QStringLiteral("ID_PRODUTO")).AsInteger();
    // Every item's cost or none: a failed update (its error shown) leaves the receipt's costs as they were.
    try {
        TTransacao t(server_);
        for (int produto : produtos) {
            // The product is a bound value of the condition, never part of its text.
            const SqlFragment condicao(QStringLiteral(" and P.ID = ? and PE.ID_EMPRESA = ?"), {produto, idEmpresa_DM});
            // A product that is not located keeps the cost already on the receipt, and the others
            // go on; this does not make the result false.
            if (!LocalizaProdutoEmpresa(condicao)) continue;
            if (!AtualizarPrCustoCupom(iID_Cupom, iID_Empresa, produto,
                                       cdsConsProduto->FieldByName(QStringLiteral("PRCUSTO")).AsMoney())) {
                // Also undoes the costs already written for the products before this one.
                t.Rollback();
                return false;
            }
        }
        t.Commit();
    } catch (const EKorva& e) {
        // Errors raised inside the block, such as those of the transaction itself, have not been
        // shown yet, so they are shown here.
        MostraErroSQL(QStringLiteral("Auxiliar Ajustar Pr.Custo Cupom Item"), e.message());
        return false;
    }
    return true;
}

// Sets the shipped quantity, it does not add to it: to ship 2 more after 3, the caller passes 5.
// Halves round away from zero, so 2.5 becomes 3. Every line of the receipt with this product gets
// the same value, from which xSaldoExpedir takes its balance.
bool TDMClient::ExpedirItemCupom(int iID_Cupom, int iID_Empresa, int iID_Produto, Money nQtde)
{
    // QTDE_EXPEDIDO is a whole number: bound as one (the driver would read a decimal text
    // bound to an integer column as 0).
    return ExecutaAlterando(QStringLiteral("update CUPOMITEM set QTDE_EXPEDIDO = ? where IDCUPOM = ? and ID_EMPRESA = ? and ID_PRODUTO = ?"),
                            {qlonglong(nQtde.rounded(0, Rounding::HalfAwayFromZero).units()), iID_Cupom, iID_Empresa, iID_Produto},
                            QStringLiteral("Auxiliar Expedir Cupom Item"));
}

bool TDMClient::FecharExpedicaoCupom(int iID_Cupom, int iID_Empresa)
{
    // Read once, so that date and time belong to the same instant. Two readings around midnight
    // could join the old date to the new day's time.
    const QDateTime agora = Clock::Now();
    // The OK written here is what TextoExpedicao turns into EXPEDIDO in the list of receipts. The
    // present user is recorded with it.
    return ExecutaAlterando(QStringLiteral("update CUPOMFISCAL set EXPEDICAO = 'OK', DT_FIM_EXP = ?, HR_FIM_EXP = ?, ID_USER_EXP = ? "
                                           "where IDCUPOM = ? and ID_EMPRESA = ?"),
                            {agora.date(), agora.time(), IDUsuario, iID_Cupom, iID_Empresa},
                            QStringLiteral("Auxiliar Fechar Expedição Cupom "));
}

// The table has a row for each item in a group; distinct reduces them to one row per group. The
// items of a group come from SelecionaCupomGrupoIDCupom.
bool TDMClient::SelecionaCupomGrupo(int nID_Cupom, int nID_Empresa)
{
    vc::ControlesDesligados controles(*cdsCupomItem_GrupoSel);
    return Seleciona(*cdsCupomItem_GrupoSel,
                     QStringLiteral("select distinct IDCUPOM, ID_EMPRESA, ID_GRUPO from CUPOMITEM_GRUPO "
                                    "where IDCUPOM = ? and ID_EMPRESA = ? order by ID_GRUPO"),
                     {nID_Cupom, nID_Empresa}, QStringLiteral("Localiza Cupom Grupo"));
}

bool TDMClient::SelecionaCupomGrupoIDCupom(int nID_Cupom, int nID_Empresa, int nIDGrupo)
{
    vc::ControlesDesligados controles(*cdsCupomItem_GrupoRel);
    // The item is joined by number, receipt and company, since its number alone repeats from one
    // receipt to another and would bring in the quantities of others.
    return Seleciona(*cdsCupomItem_GrupoRel,
                     QStringLiteral("select CI.QUANTIDADE, CI.VALORTOTAL, P.DESCRICAOECF, G.ID, G.IDCUPOMITEM, G.IDCUPOM, "
                                    "G.ID_EMPRESA, G.ID_PRODUTO, G.ID_GRUPO from CUPOMITEM_GRUPO G"
                                    " inner join CUPOMITEM CI on CI.ID = G.IDCUPOMITEM and CI.IDCUPOM = G.IDCUPOM"
                                    " and CI.ID_EMPRESA = G.ID_EMPRESA"
                                    " inner join PRODUTO P on P.ID = G.ID_PRODUTO"
                                    " where G.IDCUPOM = ? and G.ID_EMPRESA = ? and G.ID_GRUPO = ? order by G.IDCUPOMITEM"),
                     {nID_Cupom, nID_Empresa, nIDGrupo}, QStringLiteral("Localiza Cupom Item Grupo"));
}
