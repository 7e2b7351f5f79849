// Consignments to salespeople (VENDEDORCONSIGNADO, its items and their links to the
// receipt items that sold them) and the exchange credit of clients (CLIENTE_TROCA_HAVER).
// The settling and deletion of a salesperson's open items are in
// data/registrations/uDMClient_Vendedores.cpp.
#include "data/sales/VendasComum.h"
#include "data/ErroBanco.h"

#include "data/Transacao.h"
#include "data/finance/CaixaDia.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"

#include <QCoreApplication>
#include <QSqlError>
#include <QSqlQuery>
#include <QThread>
#include <map>

namespace consignado {

namespace vc = vendas_comum;

// QUANTIDADE - QUANT_DEVOLVIDA - QTD_ACERTADO of an item aliased VCI.
const QString kSaldoItem = QStringLiteral(
    "(coalesce(VCI.QUANTIDADE, 0) - coalesce(VCI.QUANT_DEVOLVIDA, 0) - coalesce(VCI.QTD_ACERTADO, 0))");

// Builds the audit text of a deleted item from the dataset's current row, as NAME=value pairs in
// the fixed order of the list, such as "ID=3 | ID_VENDEDORCONSIGNADO=12 | ...". A null or missing
// field keeps its name with nothing after the equals sign, so the layout is the same for each row.
QString TextoItem(TClientDataSet& ds)
{
    QString t;
    for (const char* c : {"ID", "ID_VENDEDORCONSIGNADO", "ID_PRODUTO", "DATA_ACERTO", "STATUS", "QUANTIDADE", "QUANT_DEVOLVIDA",
                          "PRECO", "PRECOCUSTO", "QTD_ACERTADO"}) {
        if (!t.isEmpty()) t += QStringLiteral(" | ");
        t += QString::fromLatin1(c) + QLatin1Char('=') + vc::TextoCampo(ds, QString::fromLatin1(c));
    }
    return t;
}

// The name of the salesperson in the consignment's company, read once per selection.
class NomeVendedor : public QObject {
public:
    // The dataset becomes the QObject parent: it owns this object, and nomes() finds the object
    // again among the dataset's children.
    NomeVendedor(TClientDataSet* ds, TDMServer* server) : QObject(ds), server_(server) {}
    // The key is the pair of salesperson and company, since the same salesperson number can exist
    // in more than one company. A null id gives null without a query; a null company is looked up
    // as 0.
    QVariant nome(const QVariant& id, const QVariant& empresa)
    {
        if (id.isNull()) return QVariant();
        const auto chave = std::make_pair(id.toInt(), empresa.toInt());
        auto it = cache_.find(chave);
        if (it != cache_.end()) return it->second;
        QVariant v;
        QSqlQuery q(server_->Conexao());
        if (q.prepare(QStringLiteral("select NOME from VENDEDOR where ID = ? and ID_EMPRESA = ?"))) {
            q.addBindValue(chave.first);
            q.addBindValue(chave.second);
            if (q.exec() && q.next()) v = q.value(0).toString().trimmed();
        }
        // A salesperson not found and a failed query are stored too, as null, so a grid that
        // recalculates often does not repeat the query for them. They are asked for again only
        // after limpa().
        return cache_[chave] = v;
    }
    void limpa() { cache_.clear(); }

private:
    TDMServer* server_;
    std::map<std::pair<int, int>, QVariant> cache_;
};

// Uses dynamic_cast because NomeVendedor has no Q_OBJECT macro, which qobject_cast would need.
// Gives nullptr for a dataset that had no name lookup installed.
NomeVendedor* nomes(TClientDataSet& ds)
{
    for (QObject* o : ds.children())
        if (auto* n = dynamic_cast<NomeVendedor*>(o)) return n;
    return nullptr;
}

// Has to run before a dataset is selected again; otherwise the calculated names would still come
// from the previous selection's cache.
void limpaNomes(TClientDataSet& ds)
{
    if (NomeVendedor* n = nomes(ds)) n->limpa();
}

}  // namespace consignado

namespace consignado_vendido {

// Either sign is enough to count an item as sold: a settled quantity other than zero, or a row
// linking it to a receipt item. A null QTD_ACERTADO counts as zero. The refusal message negates
// this same text and the deletion requires it, so both must keep using this one constant.
const QString kSemPecasVendidas = QStringLiteral(
    "coalesce(I.QTD_ACERTADO, 0) = 0 and not exists (select 1 from VENDEDORCONSIG_ITEM_CUPOM L "
    "where L.ID_VENDEDORCONSIGNADO = I.ID_VENDEDORCONSIGNADO and L.ID_VENDEDORCONSIGNADO_ITEM = I.ID)");

// Looks for the first item, by consignment and then item number, that is among the chosen ones and
// fails kSemPecasVendidas. The caller's condition stands in parentheses so that an "or" inside it
// cannot escape the second test.
QString MotivoRecusaExclusao(QSqlDatabase db, const SqlFragment& itens)
{
    QSqlQuery q(db);
    q.setForwardOnly(true);
    // The third column is the receipt to name: the lowest one linked to the item, else the item's
    // own ID_CUPOM, else 0.
    const QString sql = QStringLiteral(
                            "select first 1 I.ID_VENDEDORCONSIGNADO, I.ID, coalesce((select min(L.ID_CUPOM) from VENDEDORCONSIG_ITEM_CUPOM L "
                            "where L.ID_VENDEDORCONSIGNADO = I.ID_VENDEDORCONSIGNADO and L.ID_VENDEDORCONSIGNADO_ITEM = I.ID), "
                            "coalesce(I.ID_CUPOM, 0)) from VENDEDORCONSIGNADO_ITEM I where (")
                        + itens.sql + QStringLiteral(") and not (") + kSemPecasVendidas
                        + QStringLiteral(") order by I.ID_VENDEDORCONSIGNADO, I.ID");
    if (!q.prepare(sql)) vendas_comum::Falha(q);
    // The only placeholders in the statement are those of the caller's condition, so its values
    // are bound alone and in their own order.
    for (const QVariant& v : itens.values) q.addBindValue(v);
    if (!q.exec()) vendas_comum::Falha(q);
    if (!q.next()) return QString();
    const int cupom = q.value(2).toInt();
    // Item and consignment are selected in the opposite order to the one in the text, hence column
    // 1 before column 0. A receipt number of 0 leaves the "no Cupom" part out.
    return QStringLiteral("Atenção...\nO item %1 do consignado %2 tem peças vendidas").arg(q.value(1).toInt()).arg(q.value(0).toInt())
           + (cupom > 0 ? QStringLiteral(" no Cupom nº %1").arg(cupom) : QString()) + QStringLiteral(" e não pode ser excluído.");
}

}  // namespace consignado_vendido

namespace troca_haver {

// Amounts in the float columns: rounded to cents.
double Centavos(Money m) { return m.roundedHalfUp(2).toSqlText(2).toDouble(); }
// Null counts as zero. The rounding removes the residue of the float column, so a stored 10.1 that
// reads as 10.100000001 becomes 10.10 before it is subtracted or compared.
Money DeColuna(const QVariant& v) { return v.isNull() ? Money() : Money::fromDouble(v.toDouble()).roundedHalfUp(2); }

// The lower-cased message text or either native code is enough on its own to recognise the
// duplicate key.
bool EhChaveDuplicada(const EDatabaseError& e)
{
    const QString t = e.message().toLower();
    return t.contains(QLatin1String("primary or unique key")) || e.nativeCode().trimmed() == QLatin1String("335544665")
           || e.nativeCode().trimmed() == QLatin1String("335544349");
}

// VALOR_HAVER += valor in the row of client and company, the row made when missing. Another
// station making the same row meanwhile makes our insert wait for it and then fail on the key:
// in a transaction of our own the addition is then tried again in a new one, which sees that
// row, so both amounts land in it. Inside a caller's transaction (a snapshot that cannot see
// the other row) the failure goes to the caller, whose whole operation is undone.
void Credita(QSqlDatabase db, int idCli, int idEmp, Money valor)
{
    // Rounded once, before the loop, so each attempt adds the same amount.
    const double v = Centavos(valor);
    // Has to be read before the loop opens its own transaction, which would otherwise be taken for
    // the caller's.
    const bool propria = !TTransacao::Ativa(db);
    for (int tentativa = 0;; ++tentativa) {
        try {
            // Each attempt has its own transaction object. When a statement raises, the object is
            // destroyed before the handler below runs, so the pause and the next attempt happen
            // outside it.
            TTransacao t(db);
            // The update comes first and its row count decides: 0 means that client and company
            // have no row yet, and one is inserted with the amount as credit and 0 as used.
            if (vendas_comum::Executa(db,
                                      QStringLiteral("update CLIENTE_TROCA_HAVER set VALOR_HAVER = coalesce(VALOR_HAVER, 0) + ? "
                                                     "where ID_CLIENTE = ? and ID_EMPRESA = ?"),
                                      {v, idCli, idEmp})
                == 0)
                vendas_comum::Executa(db,
                                      QStringLiteral("insert into CLIENTE_TROCA_HAVER (ID_CLIENTE, ID_EMPRESA, VALOR_HAVER, "
                                                     "VALOR_HAVER_USADO) values (?, ?, ?, 0)"),
                                      {idCli, idEmp, v});
            t.Commit();
            return;
        } catch (const EDatabaseError& e) {
            // Only a duplicate key or a conflict recognised by CaixaDia is tried again, and only
            // in a transaction of our own. The counter starts at 0, so the 51st failure is raised
            // to the caller.
            if (!propria || tentativa >= 50 || !(EhChaveDuplicada(e) || CaixaDia::EhConflito(e.message(), e.nativeCode())))
                throw;
            // The pause grows with each failure: 10 ms, 15 ms, 20 ms, up to 255 ms before the last
            // attempt, about 6.6 seconds in all.
            QThread::msleep(10 + 5 * tentativa);
        }
    }
}

}  // namespace troca_haver

namespace vc = vendas_comum;
namespace cs = consignado;

// ====================================================================== datasets

void TDMClient::criaDataSetsConsignado()
{
    // The statements given here ask for an id of -1; the selection methods below put their own
    // statement in the same dataset.
    cdsVendedorConsignado = AddDataSet(QStringLiteral("cdsVendedorConsignado"),
                                       QStringLiteral("select * from VENDEDORCONSIGNADO where ID = -1"));
    cdsVendedorConsignado->AddCalcField(QStringLiteral("LookupVendedor"), TFieldType::ftString, 60);
    cdsVendedorConsignado->AddCalcField(QStringLiteral("xFechado"), TFieldType::ftString, 3);
    cdsVendedorConsignado->AddCalcField(QStringLiteral("xStatus"), TFieldType::ftString, 10);
    auto* nomes = new cs::NomeVendedor(cdsVendedorConsignado, server_);
    // The handler captures only the name lookup and not "this", so cdsVendedorConsignadoCalcFields
    // has to remain a static member.
    cdsVendedorConsignado->OnCalcFields = [nomes](TClientDataSet& d) {
        TField* v = d.FindField(QStringLiteral("ID_VENDEDOR"));
        TField* e = d.FindField(QStringLiteral("ID_EMPRESA"));
        // When the selection lacks either key field the name is set to null, which also clears the
        // value of the row calculated before.
        vc::Define(d, QStringLiteral("LookupVendedor"),
                   v && e ? nomes->nome(v->Value(), e->Value()) : QVariant());
        cdsVendedorConsignadoCalcFields(d);
    };
    cdsVendedorConsigItem = AddDataSet(QStringLiteral("cdsVendedorConsigItem"),
                                       QStringLiteral("select * from VENDEDORCONSIGNADO_ITEM where ID = -1"));
    cdsVendedorConsig_Item_Cupom = AddDataSet(QStringLiteral("cdsVendedorConsig_Item_Cupom"),
                                              QStringLiteral("select * from VENDEDORCONSIG_ITEM_CUPOM where ID_CUPOM = -1"));
}

// A consignment shows "Acertar" only while its balance of pieces is above zero. A zero, negative
// or null TOTAL_PECAS_SALDO shows "Tudo OK".
void TDMClient::cdsVendedorConsignadoCalcFields(TClientDataSet& DataSet)
{
    vc::Define(DataSet, QStringLiteral("xFechado"), vc::TextoSimNao(DataSet, QStringLiteral("FECHADO")));
    vc::Define(DataSet, QStringLiteral("xStatus"),
               vc::ValorCampo(DataSet, QStringLiteral("TOTAL_PECAS_SALDO")) > Money() ? QStringLiteral("Acertar")
                                                                                       : QStringLiteral("Tudo OK"));
}

void TDMClient2::criaDataSetsTrocaHaver()
{
    cdsCliente_Troca_Haver = AddDataSet(QStringLiteral("cdsCliente_Troca_Haver"),
                                        QStringLiteral("select * from CLIENTE_TROCA_HAVER where ID_CLIENTE = -1"));
    cdsCliente_Troca_Haver->AddCalcField(QStringLiteral("xSaldo_Valor_Haver"), TFieldType::ftBCD).SetDisplayFormat(
        QStringLiteral("#,##0.00"));
    // The balance is credit minus credit used, each rounded to cents first: 100.10 and 30.05 give
    // 70.05. It is not cut at zero here, unlike in TotalTrocaCliente.
    cdsCliente_Troca_Haver->OnCalcFields = [](TClientDataSet& d) {
        QVariant saldo;
        try {
            TField* haver = d.FindField(QStringLiteral("VALOR_HAVER"));
            TField* usado = d.FindField(QStringLiteral("VALOR_HAVER_USADO"));
            // Raised only to reach the handler just below, which shows -1 as the balance when the
            // selection lacks one of the two columns.
            if (!haver || !usado) throw std::runtime_error("campos");
            saldo = QVariant::fromValue(troca_haver::DeColuna(haver->Value()) - troca_haver::DeColuna(usado->Value()));
        } catch (const std::exception&) {
            saldo = QVariant::fromValue(Money(-1));
        }
        vc::Define(d, QStringLiteral("xSaldo_Valor_Haver"), saldo);
    };
}

// ====================================================================== consignments

bool TDMClient::SelecionaVendedorConsignadoDia(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlComp)
{
    // The guard needs a name: it has to live until the return, so that the controls come back only
    // after the new selection is loaded.
    vc::ControlesDesligados controles(*cdsVendedorConsignado);
    cs::limpaNomes(*cdsVendedorConsignado);
    // Both dates are included. The extra condition follows directly, so it must begin with "and";
    // its values are bound after the two dates.
    return Seleciona(*cdsVendedorConsignado,
                     SqlFragment(QStringLiteral("select * from VENDEDORCONSIGNADO where DATA_SAIDA between ? and ?"),
                                 {pDtInicio, pDtFim})
                         + pSqlComp + SqlFragment(QStringLiteral(" order by ID")),
                     QStringLiteral("Vendedor Consignado Dia."));
}

// Runs the same selection as SelecionaVendedorConsignadoDia, into the same dataset, and differs
// only in the label passed on. A report therefore replaces the rows that a screen on this dataset
// was showing.
bool TDMClient::RelVendedorConsignado(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlCompl)
{
    vc::ControlesDesligados controles(*cdsVendedorConsignado);
    cs::limpaNomes(*cdsVendedorConsignado);
    return Seleciona(*cdsVendedorConsignado,
                     SqlFragment(QStringLiteral("select * from VENDEDORCONSIGNADO where DATA_SAIDA between ? and ?"),
                                 {pDtInicio, pDtFim})
                         + pSqlCompl + SqlFragment(QStringLiteral(" order by ID")),
                     QStringLiteral("Relatório Vendedor Consignado"));
}

// Loads one consignment into the dataset shared with the two period selections, replacing their
// rows.
bool TDMClient::SelecionaVendedorConsignadoID(int pID)
{
    vc::ControlesDesligados controles(*cdsVendedorConsignado);
    cs::limpaNomes(*cdsVendedorConsignado);
    return Seleciona(*cdsVendedorConsignado, QStringLiteral("select * from VENDEDORCONSIGNADO where ID = ?"), {pID},
                     QStringLiteral("ID Vendedor Consignado"));
}

bool TDMClient::SelecionaVendedorConsignadoItems(int pIDConsig)
{
    vc::ControlesDesligados controles(*cdsVendedorConsigItem);
    return Seleciona(*cdsVendedorConsigItem,
                     QStringLiteral("select * from VENDEDORCONSIGNADO_ITEM where ID_VENDEDORCONSIGNADO = ? order by ID"),
                     {pIDConsig}, QStringLiteral("ID Vendedor Consignado Item"));
}

// Takes the consignment as well as the item number, the pair by which the other statements here
// name an item. The rows of SelecionaVendedorConsignadoItems are replaced, as both fill one
// dataset.
bool TDMClient::SelecionaVendedorConsignadoItemID(int pIDConsig, int pIDItem)
{
    vc::ControlesDesligados controles(*cdsVendedorConsigItem);
    return Seleciona(*cdsVendedorConsigItem,
                     QStringLiteral("select * from VENDEDORCONSIGNADO_ITEM where ID_VENDEDORCONSIGNADO = ? and ID = ?"),
                     {pIDConsig, pIDItem}, QStringLiteral("ID Vendedor Consignado Item"));
}

// For a consignment without items max() still returns a row, holding null, which becomes 0.
int TDMClient::SelecionaVendedorConsignadoItemMax(int pNumero)
{
    const QVariant v = ConsultaValor(QStringLiteral("select max(ID) from VENDEDORCONSIGNADO_ITEM where ID_VENDEDORCONSIGNADO = ?"),
                                     {pNumero}, QStringLiteral("Auxiliar Max Item Vendedor Consignado"));
    return v.isNull() ? 0 : v.toInt();
}

// The "1=1" lets the caller's condition begin with "and". An empty condition selects the whole
// table.
bool TDMClient::SelecionaVendedorConsignadoItemCupom(const SqlFragment& sTextoSql)
{
    vc::ControlesDesligados controles(*cdsVendedorConsig_Item_Cupom);
    return Seleciona(*cdsVendedorConsig_Item_Cupom,
                     SqlFragment(QStringLiteral("select * from VENDEDORCONSIG_ITEM_CUPOM where 1=1 ")) + sTextoSql,
                     QStringLiteral("ID Vendedor Consignado Item"));
}

// Takes back what a receipt item settled: the quantity of each link is subtracted from its
// consignment item, then the links are deleted. With the links gone, a repeated call finds nothing
// and cannot subtract twice.
bool TDMClient::DesfazerConsignadoItemCupom(int iIDCupom, int iIDCupomItem)
{
    // A false result is told apart by the dataset: open means there was no link to undo, which
    // counts as success, while closed is returned as a failure.
    if (!SelecionaVendedorConsignadoItemCupom(
            SqlFragment(QStringLiteral(" and ID_CUPOM = ? and ID_CUPOM_ITEM = ?"), {iIDCupom, iIDCupomItem})))
        return cdsVendedorConsig_Item_Cupom->Active();
    struct Vinculo {
        QVariant consignado, item, quantidade;
    };
    // The links are copied out first, so the updates work from plain values and do not depend on
    // the dataset's cursor or contents.
    std::vector<Vinculo> vinculos;
    TClientDataSet& l = *cdsVendedorConsig_Item_Cupom;
    // The quantity travels as text with four decimals, such as "2.5000", matching the
    // decimal(15,4) cast in the update and avoiding a binary fraction.
    for (l.First(); !l.Eof(); l.Next())
        vinculos.push_back({l.FieldByName(QStringLiteral("ID_VENDEDORCONSIGNADO")).Value(),
                            l.FieldByName(QStringLiteral("ID_VENDEDORCONSIGNADO_ITEM")).Value(),
                            l.FieldByName(QStringLiteral("QUANTIDADE")).AsMoney().toSqlText(4)});
    // Quantities and links change together: a failure at any step undoes the earlier ones, so an
    // item is never left reduced with its link still present.
    TTransacao t(server_);
    for (const Vinculo& v : vinculos) {
        // An item with 5 settled pieces and a link of 2 goes back to 3. STATUS returns to 'C', the
        // value that SelecionaEstoqueProdutoEmpresaConsignado counts as consigned stock.
        if (!ExecutaAlterando(QStringLiteral("update VENDEDORCONSIGNADO_ITEM set QTD_ACERTADO = coalesce(QTD_ACERTADO, 0) - "
                                             "cast(? as decimal(15,4)), STATUS = 'C' where ID_VENDEDORCONSIGNADO = ? and ID = ?"),
                              {v.quantidade, v.consignado, v.item}, QStringLiteral("Script"))) {
            t.Rollback();
            return false;
        }
    }
    if (!Executa(QStringLiteral("delete from VENDEDORCONSIG_ITEM_CUPOM where ID_CUPOM = ? and ID_CUPOM_ITEM = ?"),
                 {iIDCupom, iIDCupomItem}, QStringLiteral("Script"))) {
        t.Rollback();
        return false;
    }
    t.Commit();
    return true;
}

// Works in two stages: a query that can explain a refusal to the user, then the logged deletion.
// True means that the item was deleted.
bool TDMClient::ExcluirRegVendedorConsignadoItem(int iID, int iIDConsignado, int iIDUsuario)
{
    const QString rotulo = QStringLiteral("Auxiliar Excluir Item Consignado Vendedor");
    const SqlFragment item(QStringLiteral("I.ID = ? and I.ID_VENDEDORCONSIGNADO = ?"), {iID, iIDConsignado});
    QString motivo;
    try {
        motivo = consignado_vendido::MotivoRecusaExclusao(server_->Conexao(), item);
    } catch (const EKorva& e) {
        MostraErroSQL(rotulo, e.message());
        return false;
    }
    if (!motivo.isEmpty()) {
        BringApplicationToFront();
        ShowMessage(motivo);
        return false;
    }
    // The selection carries the condition too: a piece sold meanwhile keeps the item.
    TClientDataSet& ds = vc::Rascunho(*cdsExecSQL__);
    // Only 1 counts as deleted. A result of 0 means the selection found no row, for instance
    // because the item does not exist or was sold after the check; false is then returned without
    // a message.
    return vc::ExcluiComLog(server_, *this, ds,
                            SqlFragment(QStringLiteral("select I.* from VENDEDORCONSIGNADO_ITEM I where ") + item.sql
                                            + QStringLiteral(" and ") + consignado_vendido::kSemPecasVendidas,
                                        item.values),
                            &cs::TextoItem, iIDUsuario, QStringLiteral("Vendedor Consignado Item"), rotulo)
           == 1;
}

// Marks the item as sold and records its documents, but leaves QTD_ACERTADO and the link rows
// alone. The ID_CUPOM written here is the receipt that MotivoRecusaExclusao names when an item has
// no link.
bool TDMClient::AlteraStatusConsignadoVendido(int iConsignado, int iConsignadoItem, int iIDCupom, int iIDNotaFiscal)
{
    return ExecutaAlterando(QStringLiteral("update VENDEDORCONSIGNADO_ITEM set STATUS = 'V', ID_CUPOM = ?, ID_NOTAFISCAL = ? "
                                           "where ID = ? and ID_VENDEDORCONSIGNADO = ?"),
                            {iIDCupom, iIDNotaFiscal, iConsignadoItem, iConsignado}, QStringLiteral("Status Consignado Vendido"));
}

// Adds up the open pieces and their value at cost and at sale price. With 10 sent, 3 returned and
// 2 settled, 5 remain; at a cost of 4.00 and a price of 7.50 they add 20.00 and 37.50. The
// caller's condition may use the aliases VC and VCI and must begin with "and".
bool TDMClient::PegaSaldoVendedorConsignado(const SqlFragment& sSQLWhere, Money& dValorCusto, Money& dValorVenda,
                                            Money& dSaldoQtd)
{
    // Cleared before anything can fail, so the caller does not keep figures from an earlier call.
    dValorCusto = dValorVenda = dSaldoQtd = Money();
    const QString s = cs::kSaldoItem;
    const SqlFragment sql =
        SqlFragment(QStringLiteral("select sum(") + s + QStringLiteral(" * VCI.PRECOCUSTO) as SomaValorCusto, sum(") + s
                    + QStringLiteral(" * VCI.PRECO) as SomaValorVenda, sum(") + s
                    + QStringLiteral(") as SomaSaldo from VENDEDORCONSIGNADO VC inner join VENDEDORCONSIGNADO_ITEM VCI "
                                     "on VC.ID = VCI.ID_VENDEDORCONSIGNADO where 1=1 "))
        + sSQLWhere;
    const QString rotulo = QStringLiteral("Soma Valores - Vendedor Consignado.");
    // A database error shows its message; no row is not an error.
    bool erro = false;
    try {
        HourglassCursor cursor;
        QSqlQuery q(server_->Conexao());
        q.setForwardOnly(true);
        // Numbers arrive as text instead of doubles, so Money::parse reads the decimals that the
        // database sent.
        q.setNumericalPrecisionPolicy(QSql::HighPrecision);
        if (!q.prepare(sql.sql)) vc::Falha(q);
        for (const QVariant& v : sql.values) q.addBindValue(v);
        if (!q.exec()) vc::Falha(q);
        if (q.next()) {
            // A sum over no items still returns a row, with nulls, and these become zero.
            auto valor = [&](int i) { return q.value(i).isNull() ? Money() : Money::parse(q.value(i).toString()); };
            dValorCusto = valor(0);
            dValorVenda = valor(1);
            // The piece count drops its fraction without rounding, so 5.7 becomes 5; the two
            // values keep theirs.
            dSaldoQtd = valor(2).rounded(0, Rounding::Truncate);
        }
    } catch (const EKorva& e) {
        erro = true;
        MostraErroSQL(rotulo, e.message());
    }
    return !erro;
}

// Counts only items with status 'C', in either case, and only consignments whose salesperson
// exists in the same company. The grouping yields no row when nothing matches, and the result is
// then zero.
Money TDMClient::SelecionaEstoqueProdutoEmpresaConsignado(int iCodigo, int iEmpresa)
{
    // The company's own consignments: a salesperson copied into another company keeps his
    // number there, and that company's consignments are not this one's.
    const QVariant v = ConsultaValor(
        QStringLiteral("select sum(") + cs::kSaldoItem
            + QStringLiteral(") as SALDO, sum(VCI.QUANTIDADE) as QUANTIDADE, sum(VCI.QUANT_DEVOLVIDA) as QUANT_DEVOLVIDA, "
                             "sum(VCI.QTD_ACERTADO) as QTD_ACERTADO from VENDEDORCONSIGNADO_ITEM VCI "
                             "inner join VENDEDORCONSIGNADO VC on VC.ID = VCI.ID_VENDEDORCONSIGNADO "
                             "inner join VENDEDOR V on V.ID = VC.ID_VENDEDOR and V.ID_EMPRESA = VC.ID_EMPRESA "
                             "where VC.ID_EMPRESA = ? and VCI.ID_PRODUTO = ? and upper(VCI.STATUS) = 'C' "
                             "group by VCI.ID_PRODUTO"),
        {iEmpresa, iCodigo}, QStringLiteral("Pegar Saldo Consignado Vendedor do Produto/Empresa"));
    return v.isNull() ? Money() : Money::parse(v.toString());
}

// Adds the totals of the notes of a single day that carry the quote's number, by way of the report
// selection. It therefore replaces the rows of cdsNotaFiscalRel and leaves that dataset at its
// end.
Money TDMClient::SomaTotalTrocaDevolucoes(int nID_Orcamento, const QDate& dData_NF)
{
    Money soma;
    // A false result ends the sum at zero.
    if (!RelNotaFiscal(dData_NF, dData_NF, SqlFragment(QStringLiteral(" and N.NUM_ORCAMENTO = ?"), {nID_Orcamento}),
                       QStringLiteral("E"), true))
        return soma;
    TClientDataSet& notas = *cdsNotaFiscalRel;
    for (notas.First(); !notas.Eof(); notas.Next()) {
        soma += vc::ValorCampo(notas, QStringLiteral("VALOR_TOTAL_NOTA"));
        QCoreApplication::processEvents();
    }
    return soma;
}

// ====================================================================== exchange credit

bool TDMClient2::InserirAlterarTotalTroca(int idCli, int idEmp, Money ValorHAver)
{
    // The work and its retries are in Credita. When the caller has a transaction open, a failure
    // arrives here as a message and a false result, not as an exception, so the caller must check
    // the result and undo its own work.
    HourglassCursor cursor;
    try {
        troca_haver::Credita(server_->Conexao(), idCli, idEmp, ValorHAver);
        return true;
    } catch (const EKorva& e) {
        // The normal pointer comes back before the message opens, or the hourglass would stay over
        // the dialog.
        cursor.restore();
        MostraErroSQL(QStringLiteral("Verifica Saldo Troca Cliente."), e.message());
    }
    return false;
}

bool TDMClient2::SaldaTroca(int idCli, int idEmp, Money ValorUsado)
{
    return ExecutaAlterando(QStringLiteral("update CLIENTE_TROCA_HAVER set VALOR_HAVER_USADO = coalesce(VALOR_HAVER_USADO, 0) + ? "
                                           "where ID_CLIENTE = ? and ID_EMPRESA = ?"),
                            {troca_haver::Centavos(ValorUsado), idCli, idEmp}, QStringLiteral("Salda Troca."));
}

// Gives the credit the client can still spend in the company. Zero stands for a missing row, a
// credit used up and a database error alike; only the error shows a message.
Money TDMClient2::TotalTrocaCliente(int idCli, int idEmp)
{
    HourglassCursor cursor;
    try {
        QSqlQuery q(server_->Conexao());
        q.setForwardOnly(true);
        if (!q.prepare(QStringLiteral("select VALOR_HAVER, VALOR_HAVER_USADO from CLIENTE_TROCA_HAVER "
                                      "where ID_CLIENTE = ? and ID_EMPRESA = ?")))
            vc::Falha(q);
        q.addBindValue(idCli);
        q.addBindValue(idEmp);
        if (!q.exec()) vc::Falha(q);
        if (!q.next()) return Money();
        const Money saldo = troca_haver::DeColuna(q.value(0)) - troca_haver::DeColuna(q.value(1));
        // More used than credited counts as nothing left: 80.00 less 100.00 gives 0, not -20.00.
        return saldo > Money() ? saldo : Money();
    } catch (const EKorva& e) {
        cursor.restore();
        MostraErroSQL(QStringLiteral("Total Troca Cliente."), e.message());
    }
    return Money();
}

// Loads the credit rows that match a condition beginning with "and". The result is false both for
// an empty selection and for an error, and only the error shows a message.
bool TDMClient2::SelectTrocaCliente(const SqlFragment& pSqlCompl)
{
    vc::ControlesDesligados controles(*cdsCliente_Troca_Haver);
    const SqlFragment sql = SqlFragment(QStringLiteral("select * from CLIENTE_TROCA_HAVER Where 1=1 ")) + pSqlCompl;
    HourglassCursor cursor;
    try {
        TClientDataSet& ds = *cdsCliente_Troca_Haver;
        // Closed before the statement and its parameters are replaced, so that Open runs the new
        // selection. The old parameters are cleared because Add appends, and the values must match
        // the placeholders in order.
        ds.Close();
        ds.SetCommandText(sql.sql);
        ds.Params().Clear();
        for (const QVariant& v : sql.values) ds.Params().Add(v);
        ds.Open();
        return !ds.IsEmpty();
    } catch (const std::exception& e) {
        cursor.restore();
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Erro SQL \"Seleciona Troca Cliente\": >>> ") + QLatin1Char('\n') + ErroBanco::ParaUsuario(e));
    }
    return false;
}
