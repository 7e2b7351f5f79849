// The routines of quotes and service orders: selections, the report lists and sums,
// the item numbering, the deletion of items and payment lines with their audit rows,
// and the kind of a service-order item. The selections by period or number add no
// company condition: callers that need one pass it in their fragment.
#include "data/sales/PagamentoSemTroco.h"
#include "data/sales/VendasComum.h"
#include "data/ErroBanco.h"

#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"

namespace vendas_orcamento {

namespace vc = vendas_comum;

// The report names and joins of a document aliased `d` (O the quote, OS the order):
// client, payment form and salesperson of the document's company, and the user.
const QString kNomesRelatorio = QStringLiteral(
    ", C.NOME as NomeDizimista, U.NOME as NomeUsuario, V.NOME as NomeVendedor, F.DESCRICAO as FormaPagamento");

// Builds the from clause and joins for one document. `d` picks the table and also prefixes each
// join condition: "O" gives ORCAMENTO O, and any other value gives ORDEMSERVICO OS, so the only
// other value that makes a valid statement is "OS". The two-argument arg() fills %1 once and each
// %2, so "O" yields "C.ID = O.ID_CLIENTE and C.ID_EMPRESA = O.ID_EMPRESA". The user is joined by
// its key alone, without the company.
QString JuncoesRelatorio(const QString& d)
{
    // Outer joins: a document whose client, payment form, salesperson or user row is gone
    // stays in the list and in its sums, with that name empty.
    return QStringLiteral(" from %1"
                          " left join CLIENTE C on C.ID = %2.ID_CLIENTE and C.ID_EMPRESA = %2.ID_EMPRESA"
                          " left join FORMAPAGAMENTO F on F.ID = %2.ID_FORMAPAGAMENTO and F.ID_EMPRESA = %2.ID_EMPRESA"
                          " left join VENDEDOR V on V.ID = %2.ID_VENDEDOR and V.ID_EMPRESA = %2.ID_EMPRESA"
                          " left join USUARIO U on U.PKIDUSUARIO = %2.ID_USUARIO")
        .arg(d == QLatin1String("O") ? QStringLiteral("ORCAMENTO O") : QStringLiteral("ORDEMSERVICO OS"), d);
}

// " where 1=1", the period on `coluna` when `usarData`, then the caller's fragment.
SqlFragment Condicoes(const QString& coluna, bool usarData, const QDate& inicio, const QDate& fim, const SqlFragment& compl_)
{
    // The always-true condition lets whatever follows start with " and ", whether or not the
    // period is added.
    SqlFragment f(QStringLiteral(" where 1=1"));
    // `coluna` goes into the statement as text, so it must be a column name fixed in the code,
    // such as "O.DATA"; only the dates are bound. Both ends of the period are included.
    if (usarData) f.append(SqlFragment(QStringLiteral(" and ") + coluna + QStringLiteral(" between ? and ?"), {inicio, fim}));
    // The caller's fragment comes after the period, so its parameters follow the two dates, in the
    // same order as the question marks.
    return f + compl_;
}

// Describes the dataset's current item row for the audit trail of ExcluiComLog. `documento` serves
// both as the printed label and as the name of the field read, so it must be a column of the
// selected table: ID_ORCAMENTO for quotes, IDOS for service orders.
QString TextoItem(TClientDataSet& ds, const QString& documento)
{
    return QStringLiteral("ID=") + vc::TextoCampo(ds, QStringLiteral("ID")) + QStringLiteral(" | ") + documento
           + QStringLiteral("=") + vc::TextoCampo(ds, documento) + QStringLiteral(" | ID_PRODUTO=")
           + vc::TextoCampo(ds, QStringLiteral("ID_PRODUTO")) + QStringLiteral(" | QUANTIDADE=")
           + vc::TextoCampo(ds, QStringLiteral("QUANTIDADE")) + QStringLiteral(" | PRECO=")
           + vc::TextoCampo(ds, QStringLiteral("PRECO"));
}

// The payment-line counterpart of TextoItem, with the payment type, date and value in place of the
// product, quantity and price. `documento` has the same double use here.
QString TextoPagamento(TClientDataSet& ds, const QString& documento)
{
    return QStringLiteral("ID=") + vc::TextoCampo(ds, QStringLiteral("ID")) + QStringLiteral(" | ") + documento
           + QStringLiteral("=") + vc::TextoCampo(ds, documento) + QStringLiteral(" | ID_TIPOPAGAMENTO=")
           + vc::TextoCampo(ds, QStringLiteral("ID_TIPOPAGAMENTO")) + QStringLiteral(" | DATA=")
           + vc::TextoCampo(ds, QStringLiteral("DATA")) + QStringLiteral(" | VALOR=")
           + vc::TextoCampo(ds, QStringLiteral("VALOR"));
}

// Sets TIPOITEM of one service-order item; "Erro UPDATE SQL" with the label on failure.
bool DefineTipoItem(TDMServer* server, int tipo, int id, int idOS, int idEmpresa, int idProduto, const QString& rotulo)
{
    HourglassCursor cursor;
    try {
        // The item must match on its number, order, company and product together, so a number that
        // belongs to another order changes nothing. The values are listed in the order of the
        // question marks, with the new kind first.
        vc::Executa(server->Conexao(),
                    QStringLiteral("update ORDEMSERVICOITEM set TIPOITEM = ? where ID = ? and IDOS = ? and ID_EMPRESA = ? "
                                   "and ID_PRODUTO = ?"),
                    {tipo, id, idOS, idEmpresa, idProduto});
        // True says that the statement raised no exception; the number of rows changed is not
        // looked at here.
        return true;
    } catch (const std::exception& e) {
        // `cursor` is declared outside the try and is still alive here, so the pointer is put back
        // by hand before the message appears rather than at the end of the function.
        cursor.restore();
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Erro UPDATE SQL \"%1\":").arg(rotulo) + '\n' + ErroBanco::ParaUsuario(e));
    }
    return false;
}

}  // namespace vendas_orcamento

namespace vorc = vendas_orcamento;
namespace vc = vendas_comum;

// ---------------------------------------------------------------------- quotes

bool TDMClient2::SelecionaOrcamentoDia(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlComp)
{
    // The guard is a named local so that it lasts until Seleciona has returned; an unnamed
    // temporary would end on this very line. The other selections follow the same pattern.
    vc::ControlesDesligados controles(*cdsOrcamento);
    // The caller's fragment lands between the period and the order clause, so it can only add
    // conditions, starting with " and ", and cannot bring an order of its own.
    return Seleciona(*cdsOrcamento,
                     SqlFragment(QStringLiteral("select * from ORCAMENTO where DATA between ? and ?"), {pDtInicio, pDtFim})
                         + pSqlComp + SqlFragment(QStringLiteral(" order by ID")),
                     QStringLiteral("Relatório Orcamento 1"));
}

// Loads the same dataset as SelecionaOrcamentoDia, so cdsOrcamento holds the result of whichever
// ran last. There is no fragment here to narrow the result further.
bool TDMClient2::SelecionaOrcamentoID(int pID)
{
    vc::ControlesDesligados controles(*cdsOrcamento);
    return Seleciona(*cdsOrcamento, QStringLiteral("select * from ORCAMENTO where ID = ?"), {pID},
                     QStringLiteral("Relatório Orcamento ID 1"));
}

bool TDMClient2::SelecionaOrcamentoItem(int pNumero)
{
    vc::ControlesDesligados controles(*cdsOrcamentoItemRel);
    // The inner join drops an item whose product row no longer exists, unlike the outer joins of
    // the report lists. The product columns come after OI.*, so the item's own columns keep their
    // positions.
    return Seleciona(*cdsOrcamentoItemRel,
                     QStringLiteral("select OI.*, P.DESCRICAOECF, P.DESCRICAOLONGA, P.REFFABRICANTE, P.CODBAR "
                                    "from ORCAMENTO_ITEM OI inner join PRODUTO P on P.ID = OI.ID_PRODUTO "
                                    "where OI.ID_ORCAMENTO = ? order by OI.ID"),
                     {pNumero}, QStringLiteral("Item Orçamento 1"));
}

int TDMClient2::SelecionaOrcamentoItemMax(int pNumero)
{
    // max() without grouping returns one row even for a quote with no items, and its value is then
    // null. It is the highest number and not a count: items 1, 2 and 5 give 5.
    const QVariant v = ConsultaValor(QStringLiteral("select max(ID) from ORCAMENTO_ITEM where ID_ORCAMENTO = ?"), {pNumero},
                                     QStringLiteral("Auxiliar Max Item Orçamento"));
    // A null becomes 0, so adding one to the result gives 1 for the first item of an empty quote.
    return v.isNull() ? 0 : v.toInt();
}

bool TDMClient2::SelecionaOrcamentoPagamentos(int pNumero)
{
    vc::ControlesDesligados controles(*cdsOrcamento_Pagamento);
    // The payment-type lookup is cleared before the rows are selected, in the same order as in
    // SelecionaOSPagamentos.
    vc::LimpaLookupTipoPagamento(*cdsOrcamento_Pagamento);
    return Seleciona(*cdsOrcamento_Pagamento, QStringLiteral("select * from ORCAMENTO_PAGAMENTO where ID_ORCAMENTO = ? order by ID"),
                     {pNumero}, QStringLiteral("Orçamentos Pagamentos"));
}

// Totals the quotes' payment lines per payment type into the scratch dataset sds_Exec_2Camadas,
// which SomatorioPeriodoOrcamento also uses, so the result must be read before the other runs. The
// inner joins leave out quotes without payment lines and lines whose type row is gone. Grouping is
// by description, so two types described alike share one total. The fragment can use the aliases
// O, OP and TP only.
bool TDMClient2::SelecionaOrcamentoPagamentosPeriodo(const QDate& dInicio, const QDate& dFim, const SqlFragment& pSqlCompl,
                                                     bool bUsarData)
{
    return AbreRascunho(*sds_Exec_2Camadas,
                        SqlFragment(QStringLiteral("select TP.DESCRICAO, sum(")
                                        + PagamentoSemTroco::ValorOrcamento(QStringLiteral("OP"), QStringLiteral("O"))
                                        + QStringLiteral(") as ValorPagto from ORCAMENTO O"
                                                   " inner join ORCAMENTO_PAGAMENTO OP on OP.ID_ORCAMENTO = O.ID"
                                                   " inner join TIPOPAGAMENTO TP on TP.ID = OP.ID_TIPOPAGAMENTO"))
                            + vorc::Condicoes(QStringLiteral("O.DATA"), bUsarData, dInicio, dFim, pSqlCompl)
                            + SqlFragment(QStringLiteral(" group by TP.DESCRICAO")),
                        QStringLiteral("Orcamento Pagamentos Período"));
}

bool TDMClient2::RelOrcamento(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlCompl, bool bUsarData)
{
    vc::ControlesDesligados controles(*cdsOrcamentoRel);
    // The order clause counts columns by position: the tenth of ORCAMENTO descending, then the
    // first. This holds only while O.* opens the select list; one name placed before it would make
    // 10 point at the table's ninth column. Changing the table's column order changes the sorting
    // too.
    return Seleciona(*cdsOrcamentoRel,
                     SqlFragment(QStringLiteral("select O.*") + vorc::kNomesRelatorio + vorc::JuncoesRelatorio(QStringLiteral("O")))
                         + vorc::Condicoes(QStringLiteral("O.DATA"), bUsarData, pDtInicio, pDtFim, pSqlCompl)
                         + SqlFragment(QStringLiteral(" order by 10 desc, 1")),
                     QStringLiteral("Relatório Orçamento 2"));
}

// Fills the same dataset as RelOrcamento, but the period always applies and the order is the
// caller's. `pSqlOrdem` is appended last and must carry its own " order by"; if it is empty, the
// rows come in no guaranteed order.
bool TDMClient2::RelOrcamentoRelatorio(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlCompl,
                                       const SqlFragment& pSqlOrdem)
{
    vc::ControlesDesligados controles(*cdsOrcamentoRel);
    return Seleciona(*cdsOrcamentoRel,
                     SqlFragment(QStringLiteral("select O.*") + vorc::kNomesRelatorio + vorc::JuncoesRelatorio(QStringLiteral("O")))
                         + vorc::Condicoes(QStringLiteral("O.DATA"), true, pDtInicio, pDtFim, pSqlCompl) + pSqlOrdem,
                     QStringLiteral("Relatório Orçamento Consulta"));
}

bool TDMClient2::SomatorioPeriodoOrcamento(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlCompl)
{
    // Uses the same joins and conditions as RelOrcamentoRelatorio, so one fragment fits both and
    // the sums cover the rows listed; a join changed in only one of them would break that. With no
    // matching quote the statement still returns one row, whose sums are null.
    return AbreRascunho(*sds_Exec_2Camadas,
                        SqlFragment(QStringLiteral("select sum(O.TOTALBRUTO) as TOTALBRUTO, sum(O.DESCONTO) as DESCONTO, "
                                                   "sum(O.ACRESCIMO) as ACRESCIMO, sum(O.TOTALLIQUIDO) as TOTALLIQUIDO, "
                                                   "sum(O.VALORFINAL) as VALORFINAL, sum(O.VALORRECEBIDO) as VALORRECEBIDO, "
                                                   "sum(O.TROCO) as TROCO")
                                    + vorc::JuncoesRelatorio(QStringLiteral("O")))
                            + vorc::Condicoes(QStringLiteral("O.DATA"), true, pDtInicio, pDtFim, pSqlCompl),
                        QStringLiteral("Relatório Orçamento Somatorio"));
}

bool TDMClient2::ExcluirRegOrcamentoItem(int iCodigo, int iIDOrcamento, int iIDUsuario)
{
    const QString rotulo = QStringLiteral("Auxiliar Excluir Item Orçamento");
    TClientDataSet& ds = vc::Rascunho(*cdsExecSQL__);
    // Selecting by item and quote together keeps an item of another quote from being deleted. The
    // lambda supplies the audit text, with ID_ORCAMENTO as the document field.
    const int r = vc::ExcluiComLog(
        server_, *this, ds,
        SqlFragment(QStringLiteral("select * from ORCAMENTO_ITEM where ID = ? and ID_ORCAMENTO = ?"), {iCodigo, iIDOrcamento}),
        [](TClientDataSet& d) { return vorc::TextoItem(d, QStringLiteral("ID_ORCAMENTO")); }, iIDUsuario,
        QStringLiteral("Orçamento Item"), rotulo);
    // Only 0, which means no row was found, gets this message. Any result other than 0 or 1 also
    // ends in false, but without a message from here.
    if (r == 0) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Erro Faltal : Item Orçamento não encontrado, contato o Administrador do Sistema."));
    }
    return r == 1;
}

bool TDMClient2::ExcluirRegOrcamentoPagamentos(int iIDOrcamento, int iIDUsuario)
{
    TClientDataSet& ds = vc::Rascunho(*cdsExecSQL__);
    // Selects all payment lines of the quote, not a single one. Any result but 1 gives false,
    // including the 0 that ExcluirRegOrcamentoItem treats as not found, and no message is shown
    // here, so false need not mean an error.
    return vc::ExcluiComLog(
               server_, *this, ds,
               SqlFragment(QStringLiteral("select * from ORCAMENTO_PAGAMENTO where ID_ORCAMENTO = ? order by ID"), {iIDOrcamento}),
               [](TClientDataSet& d) { return vorc::TextoPagamento(d, QStringLiteral("ID_ORCAMENTO")); }, iIDUsuario,
               QStringLiteral("Orçamento Pagamentos"), QStringLiteral("Auxiliar Excluir Orçamento Pagamentos"))
           == 1;
}

// ---------------------------------------------------------------------- service orders

bool TDMClient2::SelecionaOrdemServicoDia(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlComp)
{
    vc::ControlesDesligados controles(*cdsOrdemServico);
    return Seleciona(*cdsOrdemServico,
                     SqlFragment(QStringLiteral("select * from ORDEMSERVICO where DATA between ? and ?"), {pDtInicio, pDtFim})
                         + pSqlComp + SqlFragment(QStringLiteral(" order by ID")),
                     QStringLiteral("Relatório Ordem de Serviço 1"));
}

// Runs the same statement on the same dataset as SelecionaOrdemServicoDia; only the label differs.
// A change to the selection has to be made in both.
bool TDMClient2::SelecionaOSDia(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlComp)
{
    vc::ControlesDesligados controles(*cdsOrdemServico);
    return Seleciona(*cdsOrdemServico,
                     SqlFragment(QStringLiteral("select * from ORDEMSERVICO where DATA between ? and ?"), {pDtInicio, pDtFim})
                         + pSqlComp + SqlFragment(QStringLiteral(" order by ID")),
                     QStringLiteral("Relatório Ordem Serviço 1"));
}

// Shares cdsOrdemServico with the two period selections, so it replaces the list they loaded.
bool TDMClient2::SelecionaOrdemServicoID(int pID)
{
    vc::ControlesDesligados controles(*cdsOrdemServico);
    return Seleciona(*cdsOrdemServico, QStringLiteral("select * from ORDEMSERVICO where ID = ?"), {pID},
                     QStringLiteral("Relatório Ordem de Serviço ID 1"));
}

bool TDMClient2::SelecionaOrdemServicoItem(int pNumero)
{
    vc::ControlesDesligados controles(*cdsOrdemServicoItemRel);
    // As with quote items, the inner join hides an item whose product row is gone;
    // SelecionaOrdemServicoItemID_OS still returns it.
    return Seleciona(*cdsOrdemServicoItemRel,
                     QStringLiteral("select OI.*, P.DESCRICAOECF, P.CODBAR from ORDEMSERVICOITEM OI "
                                    "inner join PRODUTO P on P.ID = OI.ID_PRODUTO where OI.IDOS = ? order by OI.ID"),
                     {pNumero}, QStringLiteral("Item Ordem Servico 1"));
}

// Loads the bare item rows, without product columns, into a dataset separate from the one
// SelecionaOrdemServicoItem fills, so both can be open at once.
bool TDMClient2::SelecionaOrdemServicoItemID_OS(int iIDOS)
{
    vc::ControlesDesligados controles(*cdsOrdemServicoItem);
    return Seleciona(*cdsOrdemServicoItem, QStringLiteral("select * from ORDEMSERVICOITEM where IDOS = ? order by ID"), {iIDOS},
                     QStringLiteral("Relatório Ordem de Serviço Item ID_OS 1"));
}

int TDMClient2::SelecionaOrdemServicoItemMax(int pNumero)
{
    const QVariant v = ConsultaValor(QStringLiteral("select max(ID) from ORDEMSERVICOITEM where IDOS = ?"), {pNumero},
                                     QStringLiteral("Auxiliar Max Item OS"));
    // An order without items gives a null maximum, returned as 0, as in SelecionaOrcamentoItemMax.
    return v.isNull() ? 0 : v.toInt();
}

bool TDMClient2::SelecionaOSPagamentos(int pNumero)
{
    vc::ControlesDesligados controles(*cdsOSPagamento);
    vc::LimpaLookupTipoPagamento(*cdsOSPagamento);
    return Seleciona(*cdsOSPagamento, QStringLiteral("select * from OSPAGAMENTO where IDOS = ? order by ID"), {pNumero},
                     QStringLiteral("Ordem de Serviço Pagamentos"));
}

// Totals the orders per payment form from the order itself, not from its payment lines;
// SelecionaOSTipoPagamentosPeriodo does the latter. An order whose payment form row is missing in
// its company is left out, and an empty net total counts as 0.
bool TDMClient2::SelecionaOSPagamentosPeriodo(const QDate& dInicio, const QDate& dFim, const SqlFragment& pSqlCompl,
                                              bool bUsarData)
{
    // With a main module set, the query runs through it; otherwise through this one. The cast
    // gives both branches the common base type.
    TDMClientBase& modulo = main_ ? static_cast<TDMClientBase&>(*main_) : *this;
    // Must follow the same choice as `modulo`, so that the module opens its own dataset. Callers
    // find the result in main_->sds_Con_2Camadas whenever main_ is set.
    TClientDataSet& ds = main_ ? *main_->sds_Con_2Camadas : *sds_Con_2Camadas;
    // What the orders came to (their net totals, with the order's own discount and surcharge),
    // so that the lines add up to the list's net total.
    return modulo.AbreRascunho(ds,
                               SqlFragment(QStringLiteral("select F.DESCRICAO, sum(coalesce(OS.TOTALLIQUIDO, 0)) as ValorPagto "
                                                          "from ORDEMSERVICO OS"
                                                          " inner join FORMAPAGAMENTO F on F.ID = OS.ID_FORMAPAGAMENTO"
                                                          " and F.ID_EMPRESA = OS.ID_EMPRESA"))
                                   + vorc::Condicoes(QStringLiteral("OS.DATA"), bUsarData, dInicio, dFim, pSqlCompl)
                                   + SqlFragment(QStringLiteral(" group by F.DESCRICAO")),
                               QStringLiteral("OS Pagamentos Período"));
}

// Groups by the type of each payment line, so an order paid with two types adds to two totals, and
// an order without payment lines adds to none. It writes to the same scratch dataset as
// SelecionaOSPagamentosPeriodo, so the first result must be read before the second is requested.
bool TDMClient2::SelecionaOSTipoPagamentosPeriodo(const QDate& dInicio, const QDate& dFim, const SqlFragment& pSqlCompl,
                                                  bool bUsarData)
{
    TDMClientBase& modulo = main_ ? static_cast<TDMClientBase&>(*main_) : *this;
    TClientDataSet& ds = main_ ? *main_->sds_Con_2Camadas : *sds_Con_2Camadas;
    return modulo.AbreRascunho(ds,
                               SqlFragment(QStringLiteral("select TP.DESCRICAO, sum(") + PagamentoSemTroco::ValorOS(QStringLiteral("OP"), QStringLiteral("OS"))
                                           + QStringLiteral(") as ValorPagto from ORDEMSERVICO OS"
                                                          " inner join OSPAGAMENTO OP on OP.IDOS = OS.ID"
                                                          " and OP.ID_EMPRESA = OS.ID_EMPRESA"
                                                          " inner join TIPOPAGAMENTO TP on TP.ID = OP.ID_TIPOPAGAMENTO"))
                                   + vorc::Condicoes(QStringLiteral("OS.DATA"), bUsarData, dInicio, dFim, pSqlCompl)
                                   + SqlFragment(QStringLiteral(" group by TP.DESCRICAO")),
                               QStringLiteral("OS Pagamentos Período"));
}

bool TDMClient2::RelOrdemServico(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlCompl, bool bUsarData)
{
    vc::ControlesDesligados controles(*cdsOrdemServicoRel);
    // The cost is a subselect so that an order with several items stays one row. Items of 2 at
    // 3.50 and 4 with no cost give 7.00 + 0 = 7.00; an order without items gets a null cost, not
    // 0. Names and cost come after OS.*, because the order clause counts the tenth and first
    // columns from there.
    return Seleciona(*cdsOrdemServicoRel,
                     SqlFragment(QStringLiteral("select OS.*") + vorc::kNomesRelatorio
                                 // What the order's items cost, as the receipt list has it.
                                 + QStringLiteral(", (select sum(coalesce(OI.PRECOCUSTO, 0) * coalesce(OI.QUANTIDADE, 0)) "
                                                  "from ORDEMSERVICOITEM OI where OI.IDOS = OS.ID and "
                                                  "OI.ID_EMPRESA = OS.ID_EMPRESA) as TotalCusto")
                                 + vorc::JuncoesRelatorio(QStringLiteral("OS")))
                         + vorc::Condicoes(QStringLiteral("OS.DATA"), bUsarData, pDtInicio, pDtFim, pSqlCompl)
                         + SqlFragment(QStringLiteral(" order by 10 desc, 1")),
                     QStringLiteral("Relatório Ordem de Serviço"));
}

bool TDMClient2::ExcluirRegOrdemServicoItem(int iCodigo, int iIDOS, int iIDUsuario)
{
    TClientDataSet& ds = vc::Rascunho(*cdsExecSQL__);
    // The item must belong to the given order. Unlike ExcluirRegOrcamentoItem, an item that is not
    // found gives false without a message from this method.
    return vc::ExcluiComLog(server_, *this, ds,
                            SqlFragment(QStringLiteral("select * from ORDEMSERVICOITEM where ID = ? and IDOS = ?"), {iCodigo, iIDOS}),
                            [](TClientDataSet& d) { return vorc::TextoItem(d, QStringLiteral("IDOS")); }, iIDUsuario,
                            QStringLiteral("Ordem de Servico Item"), QStringLiteral("Auxiliar Excluir Item Ordem de Serviço"))
           == 1;
}

bool TDMClient2::DefinirItemComoServico(int pID, int pID_OS, int pID_Empresa, int pID_Produto)
{
    // Kind 1 marks the item as a service. The text is used only in the message shown on failure.
    return vorc::DefineTipoItem(server_, 1, pID, pID_OS, pID_Empresa, pID_Produto, QStringLiteral("Definir Item como Serviço."));
}

bool TDMClient2::DefinirItemComoRevisao(int pID, int pID_OS, int pID_Empresa, int pID_Produto)
{
    // Kind 2 marks the item as a revision; it overwrites kind 1, since both are stored in
    // TIPOITEM.
    return vorc::DefineTipoItem(server_, 2, pID, pID_OS, pID_Empresa, pID_Produto, QStringLiteral("Definir Item como Revisão."));
}
