// Purchase orders (PEDIDO_COMPRA, items PEDIDO_COMPRA_ITEM, billing forecast
// PEDIDO_COMPRA_PREV_FAT) and the apportioned cost of the products of incoming invoices
// (PRODUTO_RATEIO_CUSTO): selections, reports, deletions with their audit rows, and the
// cost correction of an incoming invoice. No routine adds a company condition of its own.
#include "data/sales/VendasComum.h"

#include "data/SqlParametros.h"
#include "data/Transacao.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"

namespace pedido_compra {

namespace vc = vendas_comum;

// The columns of PEDIDO_COMPRA in table order (the reports sort by the tenth, CANCELADA),
// with the payment form given as text in place of DESCR_FORMA_PAGTO.
const QString kColunasPedido = QStringLiteral(
    "pc.ID, pc.ID_EMPRESA, pc.ID_FORNECEDOR, pc.ID_CFOP, pc.ID_TRANSPORTADORA, pc.ID_USUARIO, "
    "pc.ID_PRACA_FATURAMENTO_EMPRESA, pc.ID_ECF, pc.STATUS_PEDIDO, pc.CANCELADA, pc.TIPO_OPERACAO, pc.DATA_EMISSAO, "
    "pc.DATA_FATURAMENTO, pc.DATA_PREVISTA_ENTREGA, pc.DATA_ENTREGA, pc.DATA_ALT, pc.VALOR_TOTAL_PRODUTOS, "
    "pc.VALOR_TOTAL_NOTA, pc.VALOR_DESCONTO, pc.TAXA_DESCONTO, pc.DESCONTO_ITENS, pc.VALOR_ACRESCIMO, pc.TAXA_ACRESCIMO, "
    "pc.ACRESCIMO_ITENS, pc.BASE_CALC_ICMS, pc.VALOR_ICMS, pc.BASE_CALC_ICMS_ST, pc.VALOR_ICMS_ST, pc.VALOR_IPI, "
    "pc.VALOR_PIS, pc.VALOR_COFINS, pc.VALOR_FRETE, pc.VALOR_SEGURO, pc.OUTRAS_DESPESAS_ACESSORIAS, "
    "pc.QUANTIDADE_FATURA, pc.OBSERVACOES, pc.SALDADO, pc.ID_NOTAFISCAL_EXPORTADO, pc.FORMA_PAGAMENTO, "
    "cast(case pc.FORMA_PAGAMENTO when '0' then 'A Vista' when '1' then 'A Prazo' when '2' then 'Outros' "
    "else 'Campo em branco ou valor incorreto' end as varchar(40)) as DESCR_FORMA_PAGTO, "
    "pc.ID_COLABORADOR, pc.STATUS_AUTORIZACAO, pc.ID_USUARIO_AUTORIZACAO, pc.DATA_AUTORIZACAO");

// The date columns of an order a report may filter on.
const QStringList kDatasPedido = {QStringLiteral("DATA_EMISSAO"), QStringLiteral("DATA_FATURAMENTO"),
                                  QStringLiteral("DATA_PREVISTA_ENTREGA"), QStringLiteral("DATA_ENTREGA"),
                                  QStringLiteral("DATA_ALT"), QStringLiteral("DATA_AUTORIZACAO")};

// An order report with the period on `coluna` (a column of kDatasPedido) when `usarData`.
SqlFragment Relatorio(const QString& coluna, bool usarData, const QDate& inicio, const QDate& fim, const SqlFragment& compl_,
                      bool somasDecimais)
{
    // Both sums are subqueries tied to pc.ID, so the report keeps one row per order however many
    // items it has. Items of 2 at 10.00 and 3 at 5.00 give a TotalCusto of 35.00 and a
    // QuantidadePecas of 5; an order without items is listed with null sums.
    const QString custo = QStringLiteral("(select sum(i.QUANTIDADE * i.PRECO_CUSTO) from PEDIDO_COMPRA_ITEM i "
                                         "where i.ID_PEDIDO_COMPRA = pc.ID)");
    const QString pecas = QStringLiteral("(select sum(i.QUANTIDADE) from PEDIDO_COMPRA_ITEM i where i.ID_PEDIDO_COMPRA = pc.ID)");
    // With somasDecimais both sums are cast to two decimals; without it they keep the type the
    // database gives them.
    auto decimal = [&](const QString& s) { return somasDecimais ? QStringLiteral("cast(%1 as decimal(18,2))").arg(s) : s; };
    // The text ends in "where 1=1" so that the period and compl_ can each be joined on with "and",
    // whether or not the other is there. compl_ is appended as it comes: it needs its own leading
    // space and "and", may use the aliases pc, F and U, and must not bring an "order by".
    SqlFragment sql(QStringLiteral("select ") + kColunasPedido + QStringLiteral(", F.NOMEFANTASIA, U.NOME as NomeUsuario, ")
                    + decimal(custo) + QStringLiteral(" as TotalCusto, ") + decimal(pecas)
                    // An order whose supplier or user row is gone is listed all the same.
                    + QStringLiteral(" as QuantidadePecas from PEDIDO_COMPRA pc"
                                     " left join FORNECEDOR F on F.ID = pc.ID_FORNECEDOR"
                                     " left join USUARIO U on U.PKIDUSUARIO = pc.ID_USUARIO where 1=1"));
    // Without usarData the column and both dates go unused. With it, coluna becomes part of the
    // SQL text, where a parameter cannot stand for a column name, so a caller must pass a fixed
    // name or one that ColunaPermitida has let through.
    if (usarData) {
        sql.append(SqlFragment(QStringLiteral(" and ")));
        sql.append(SqlParametros::PeriodoDias(QStringLiteral("pc.") + coluna, inicio, fim));
    }
    // Sorting by position ties this line to kColunasPedido: a column inserted before CANCELADA
    // would silently change the sort. Within the same CANCELADA value the orders follow pc.ID, the
    // first column.
    return sql + compl_ + SqlFragment(QStringLiteral(" order by 10 desc, 1"));
}

// Gives the current item as one line of text for the audit row, in the form "ID=7 |
// ID_PEDIDO_COMPRA=12 | ID_PRODUTO=3" and so on. ExcluirRegPedidoItem hands this function to
// ExcluiComLog, so the columns named here have to be in the row that it selects.
QString TextoItem(TClientDataSet& ds)
{
    QString t;
    for (const char* c : {"ID", "ID_PEDIDO_COMPRA", "ID_PRODUTO", "QUANTIDADE", "VALOR_UNITARIO"}) {
        if (!t.isEmpty()) t += QStringLiteral(" | ");
        t += QString::fromLatin1(c) + QLatin1Char('=') + vc::TextoCampo(ds, QString::fromLatin1(c));
    }
    return t;
}

// A field the dataset lacks reads as empty text, the same as a blank one. Trimming lets the
// one-letter codes be compared even when a fixed-width column pads them with spaces.
QString Texto(TClientDataSet& d, const char* campo)
{
    TField* f = d.FindField(QString::fromLatin1(campo));
    return f ? f->AsString().trimmed() : QString();
}

// With 10 ordered and 4 delivered the balance is 6. It is not cut off at zero: 12 delivered
// against 10 ordered gives -2. Both item datasets use it, so each must declare xSaldoAEntregar.
void SaldoAEntregar(TClientDataSet& d)
{
    vc::DefineValor(d, QStringLiteral("xSaldoAEntregar"),
                    vc::ValorCampo(d, QStringLiteral("QUANTIDADE")) - vc::ValorCampo(d, QStringLiteral("QUANTIDADE_ENTREGUE")));
}

// The format concerns the display alone, with grouped thousands and two decimals; the field itself
// is a BCD and keeps its value.
void Dinheiro(TClientDataSet* ds, const char* nome)
{
    ds->AddCalcField(QString::fromLatin1(nome), TFieldType::ftBCD).SetDisplayFormat(QStringLiteral("#,##0.00"));
}

}  // namespace pedido_compra

namespace vc = vendas_comum;
namespace pc = pedido_compra;

// ====================================================================== datasets

void TDMClient::criaDataSetsPedidoCompra()
{
    cdsPEDIDO_COMPRA = AddDataSet(QStringLiteral("cdsPEDIDO_COMPRA"), QStringLiteral("select * from PEDIDO_COMPRA where ID = -1"));
    cdsPEDIDO_COMPRA->AddCalcField(QStringLiteral("xStatus_Autorizacao"), TFieldType::ftString, 30);
    cdsPEDIDO_COMPRA->OnCalcFields = &TDMClient::cdsPEDIDO_COMPRACalcFields;

    cdsPedido_Compra_Item = AddDataSet(QStringLiteral("cdsPedido_Compra_Item"),
                                       QStringLiteral("select * from PEDIDO_COMPRA_ITEM where ID = -1"));
    {
        // The list is handed to each adicionaLookup, then the dataset's own calculation is put at
        // the end, and instalaCalculos takes the whole list over. A step added to calculos after
        // the move would not reach the dataset, so new lookups belong above that call.
        std::vector<std::function<void(TClientDataSet&)>> calculos;
        dmestoque::adicionaLookup(*cdsPedido_Compra_Item, server_, QStringLiteral("lookProduto"), QStringLiteral("ID_PRODUTO"),
                                  QStringLiteral("select DESCRICAOECF from PRODUTO where ID = ?"), calculos);
        dmestoque::adicionaLookup(*cdsPedido_Compra_Item, server_, QStringLiteral("lookUnidadeMedida"),
                                  QStringLiteral("ID_UNIDADE_MEDIDA"),
                                  QStringLiteral("select DESCRICAO from UNIDADEMEDIDA where ID = ?"), calculos);
        // Goes by the same key as lookUnidadeMedida and reads another column of the same
        // UNIDADEMEDIDA row.
        dmestoque::adicionaLookup(*cdsPedido_Compra_Item, server_, QStringLiteral("xMultiplicador"),
                                  QStringLiteral("ID_UNIDADE_MEDIDA"),
                                  QStringLiteral("select MULTIPLICADOR from UNIDADEMEDIDA where ID = ?"), calculos);
        cdsPedido_Compra_Item->AddCalcField(QStringLiteral("xCheck"), TFieldType::ftString, 1);
        pc::Dinheiro(cdsPedido_Compra_Item, "xSaldoAEntregar");
        calculos.push_back(&TDMClient::cdsPedido_Compra_ItemCalcFields);
        dmestoque::instalaCalculos(*cdsPedido_Compra_Item, std::move(calculos));
    }

    // Created without a select, which SelecionaPedidoItem supplies. That select already brings the
    // multiplier as a column, so unlike cdsPedido_Compra_Item this dataset needs no lookup for it.
    cdsPedidoItemRel = AddDataSet(QStringLiteral("cdsPedidoItemRel"));
    {
        std::vector<std::function<void(TClientDataSet&)>> calculos;
        dmestoque::adicionaLookup(*cdsPedidoItemRel, server_, QStringLiteral("lookUnidadeMedida"),
                                  QStringLiteral("ID_UNIDADE_MEDIDA"),
                                  QStringLiteral("select DESCRICAO from UNIDADEMEDIDA where ID = ?"), calculos);
        pc::Dinheiro(cdsPedidoItemRel, "xSubTotal");
        pc::Dinheiro(cdsPedidoItemRel, "xSaldoAEntregar");
        cdsPedidoItemRel->AddCalcField(QStringLiteral("xAutoriazado"), TFieldType::ftString, 20);
        calculos.push_back(&TDMClient::cdsPedidoItemRelCalcFields);
        dmestoque::instalaCalculos(*cdsPedidoItemRel, std::move(calculos));
    }

    // The three RelPedido routines fill this dataset with the columns of pc::Relatorio, so one set
    // of calculated fields serves them all. A column renamed there has to be renamed in
    // cdsPedidoRelCalcFields too.
    cdsPedidoRel = AddDataSet(QStringLiteral("cdsPedidoRel"));
    cdsPedidoRel->AddCalcField(QStringLiteral("xStatus_Autorizacao"), TFieldType::ftString, 30);
    cdsPedidoRel->AddCalcField(QStringLiteral("xFechado"), TFieldType::ftString, 3);
    cdsPedidoRel->AddCalcField(QStringLiteral("sSaldado"), TFieldType::ftString, 3);
    for (const char* c : {"xTotalProduto", "xTotalPedido", "xAcrescimo", "xDesconto", "xQuantidade"}) pc::Dinheiro(cdsPedidoRel, c);
    cdsPedidoRel->OnCalcFields = &TDMClient::cdsPedidoRelCalcFields;

    cdsPEDIDO_COMPRA_PREV_FAT = AddDataSet(QStringLiteral("cdsPEDIDO_COMPRA_PREV_FAT"),
                                           QStringLiteral("select * from PEDIDO_COMPRA_PREV_FAT where ID = -1"));
    {
        std::vector<std::function<void(TClientDataSet&)>> calculos;
        dmestoque::adicionaLookup(*cdsPEDIDO_COMPRA_PREV_FAT, server_, QStringLiteral("xTipoDoc"),
                                  QStringLiteral("ID_TIPO_DOCUMENTO"),
                                  QStringLiteral("select DESCRICAO from TIPODOCUMENTO where ID = ?"), calculos);
        pc::Dinheiro(cdsPEDIDO_COMPRA_PREV_FAT, "xSaldoAFaturar");
        // What is still to be billed of a forecast row: a VALOR of 500.00 with 200.00 in
        // VALOR_FATURADO leaves 300.00.
        calculos.push_back([](TClientDataSet& d) {
            vc::DefineValor(d, QStringLiteral("xSaldoAFaturar"),
                            vc::ValorCampo(d, QStringLiteral("VALOR")) - vc::ValorCampo(d, QStringLiteral("VALOR_FATURADO")));
        });
        dmestoque::instalaCalculos(*cdsPEDIDO_COMPRA_PREV_FAT, std::move(calculos));
    }
    cdsPRODUTO_RATEIO_CUSTO = AddDataSet(QStringLiteral("cdsPRODUTO_RATEIO_CUSTO"),
                                         QStringLiteral("select * from PRODUTO_RATEIO_CUSTO where ID = -1"));
}

// The comparison is exact after trimming, so a lower-case "a", an empty status or an unknown
// letter gives empty text, and the field shows blank instead of a wrong status.
QString TDMClient::TextoStatusAutorizacao(const QString& status)
{
    const QString s = status.trimmed();
    if (s == QLatin1String("A")) return QStringLiteral("Autorizado");
    if (s == QLatin1String("P")) return QStringLiteral("Parcialmente Autorizado");
    if (s == QLatin1String("N")) return QStringLiteral("NÃO Autorizado");
    return QString();
}

void TDMClient::cdsPEDIDO_COMPRACalcFields(TClientDataSet& DataSet)
{
    vc::Define(DataSet, QStringLiteral("xStatus_Autorizacao"), TextoStatusAutorizacao(pc::Texto(DataSet, "STATUS_AUTORIZACAO")));
}

void TDMClient::cdsPedidoRelCalcFields(TClientDataSet& DataSet)
{
    // Fills xStatus_Autorizacao, which this dataset declares under the same name and width as
    // cdsPEDIDO_COMPRA, so the wording of the status is kept in one place.
    cdsPEDIDO_COMPRACalcFields(DataSet);
    vc::Define(DataSet, QStringLiteral("xFechado"), vc::TextoSimNao(DataSet, QStringLiteral("STATUS_PEDIDO")));
    vc::Define(DataSet, QStringLiteral("sSaldado"), vc::TextoSimNao(DataSet, QStringLiteral("SALDADO")));
    // Each pair names the calculated field first and its source second. Four sources are columns
    // of the order; QUANTIDADEPECAS is the alias that pc::Relatorio gives to the sum of the item
    // quantities.
    for (const auto& [destino, origem] :
         {std::pair{"xTotalProduto", "VALOR_TOTAL_PRODUTOS"}, std::pair{"xTotalPedido", "VALOR_TOTAL_NOTA"},
          std::pair{"xAcrescimo", "VALOR_ACRESCIMO"}, std::pair{"xDesconto", "VALOR_DESCONTO"},
          std::pair{"xQuantidade", "QUANTIDADEPECAS"}})
        vc::DefineValor(DataSet, QString::fromLatin1(destino), vc::ValorCampo(DataSet, QString::fromLatin1(origem)));
}

void TDMClient::cdsPedidoItemRelCalcFields(TClientDataSet& DataSet)
{
    // The quantity counts purchase units, and the multiplier turns them into single units. A unit
    // price of 2.50, a multiplier of 12 and a quantity of 3 give 90.00; a discount of 5.00 and a
    // surcharge of 1.00 then make xSubTotal 86.00.
    const Money bruto = vc::ValorCampo(DataSet, QStringLiteral("VALOR_UNITARIO"))
                            .mul(vc::ValorCampo(DataSet, QStringLiteral("MULTIPLICADOR"))
                                     .mul(vc::ValorCampo(DataSet, QStringLiteral("QUANTIDADE"))));
    // The item's discount and its surcharge both count, also when it has the two.
    vc::DefineValor(DataSet, QStringLiteral("xSubTotal"),
                    bruto - vc::ValorCampo(DataSet, QStringLiteral("VALOR_DESCONTO"))
                        + vc::ValorCampo(DataSet, QStringLiteral("VALOR_ACRESCIMO")));
    // The balance leaves the multiplier out, so it stays in the same unit as QUANTIDADE.
    pc::SaldoAEntregar(DataSet);
    // Anything but "S" reads as not authorized, an empty or absent field included. This differs
    // from TextoStatusAutorizacao, which leaves an unknown status blank.
    vc::Define(DataSet, QStringLiteral("xAutoriazado"),
               pc::Texto(DataSet, "IND_AUTORIZACAO") == QLatin1String("S") ? QStringLiteral("Autorizado")
                                                                            : QStringLiteral("Não Autorizado"));
}

void TDMClient::cdsPedido_Compra_ItemCalcFields(TClientDataSet& DataSet) { pc::SaldoAEntregar(DataSet); }

// ====================================================================== orders

bool TDMClient::SelecionaPedidoDia(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlComp)
{
    // The guard has to be a named local: it then lasts until Seleciona has returned, and is also
    // released when an exception leaves the routine. An unnamed temporary would end before the
    // select begins. The other selections here rely on the same arrangement.
    vc::ControlesDesligados controles(*cdsPEDIDO_COMPRA);
    // pSqlComp lands between the date condition and the "order by", so it must start with a space
    // and "and". Its own parameters come after the two dates, in the order of the question marks.
    return Seleciona(*cdsPEDIDO_COMPRA,
                     SqlFragment(QStringLiteral("select * from PEDIDO_COMPRA where DATA_EMISSAO between ? and ?"),
                                 {pDtInicio, pDtFim})
                         + pSqlComp + SqlFragment(QStringLiteral(" order by ID")),
                     QStringLiteral("Relatório Pedido 1"));
}

bool TDMClient::SelecionaPedidoID(int pID)
{
    // Fills the same dataset as SelecionaPedidoDia, so a period and a single order cannot be kept
    // loaded side by side.
    vc::ControlesDesligados controles(*cdsPEDIDO_COMPRA);
    return Seleciona(*cdsPEDIDO_COMPRA, QStringLiteral("select * from PEDIDO_COMPRA where ID = ?"), {pID},
                     QStringLiteral("Relatório Pedido ID 1"));
}

bool TDMClient::SelecionaPedidoItem(int pNumero)
{
    vc::ControlesDesligados controles(*cdsPedidoItemRel);
    // The lookups are cleared before the select, so that the new rows are not described with
    // product or unit texts kept from an earlier selection.
    dmestoque::limpaLookups(*cdsPedidoItemRel);
    // The coalesce covers both a missing unit row and a unit whose MULTIPLICADOR is null. With 1
    // in its place xSubTotal starts from price times quantity; the alias must stay MULTIPLICADOR,
    // the name that cdsPedidoItemRelCalcFields reads.
    return Seleciona(*cdsPedidoItemRel,
                     // Every item of the order; one without a purchase unit counts unit by unit.
                     QStringLiteral("select PI.*, P.DESCRICAOECF, P.CODBAR, UM.DESCRICAO, coalesce(UM.MULTIPLICADOR, 1) as MULTIPLICADOR "
                                    "from PEDIDO_COMPRA_ITEM PI left join PRODUTO P on P.ID = PI.ID_PRODUTO "
                                    "left join UNIDADEMEDIDA UM on UM.ID = PI.ID_UNIDADE_MEDIDA "
                                    "where PI.ID_PEDIDO_COMPRA = ? order by PI.ID"),
                     {pNumero}, QStringLiteral("Item Pedido 1"));
}

// The item is asked for together with its order, so an item ID that belongs to another order finds
// no row.
bool TDMClient::SelecionaPedidoItemID(int iID, int iIDPedido)
{
    vc::ControlesDesligados controles(*cdsPedido_Compra_Item);
    dmestoque::limpaLookups(*cdsPedido_Compra_Item);
    return Seleciona(*cdsPedido_Compra_Item,
                     QStringLiteral("select * from PEDIDO_COMPRA_ITEM where ID = ? and ID_PEDIDO_COMPRA = ?"), {iID, iIDPedido},
                     QStringLiteral("Pedido Item ID_CUPOM - ID"));
}

// Can bring several rows when the product stands in more than one item of the order. There is no
// "order by", so a caller must not count on which of them comes first.
bool TDMClient::SelecionaPedidoItemIDProduto(int iIDPedido, int IdProduto)
{
    vc::ControlesDesligados controles(*cdsPedido_Compra_Item);
    dmestoque::limpaLookups(*cdsPedido_Compra_Item);
    return Seleciona(*cdsPedido_Compra_Item,
                     QStringLiteral("select * from PEDIDO_COMPRA_ITEM where ID_PEDIDO_COMPRA = ? and ID_PRODUTO = ?"),
                     {iIDPedido, IdProduto}, QStringLiteral("Pedido Item ID_CUPOM - ID"));
}

bool TDMClient::SelecionaPedidoItemID_Pedido(int iIDPedido)
{
    vc::ControlesDesligados controles(*cdsPedido_Compra_Item);
    dmestoque::limpaLookups(*cdsPedido_Compra_Item);
    return Seleciona(*cdsPedido_Compra_Item,
                     QStringLiteral("select * from PEDIDO_COMPRA_ITEM where ID_PEDIDO_COMPRA = ? order by ID"), {iIDPedido},
                     QStringLiteral("Relatório Pedido Item ID_PEDIDO 1"));
}

// Goes by the stored column SALDO_RECEBER, not by the calculated xSaldoAEntregar. An item whose
// SALDO_RECEBER is null is left out as well, since a comparison with null is not true in SQL.
bool TDMClient::SelecionaPedidoItemID_PedidoSomenteComSaldo(int iIDPedido)
{
    vc::ControlesDesligados controles(*cdsPedido_Compra_Item);
    dmestoque::limpaLookups(*cdsPedido_Compra_Item);
    return Seleciona(*cdsPedido_Compra_Item,
                     QStringLiteral("select * from PEDIDO_COMPRA_ITEM where ID_PEDIDO_COMPRA = ? and SALDO_RECEBER > 0 "
                                    "order by ID"),
                     {iIDPedido}, QStringLiteral("Relatório Pedido Item ID_PEDIDO 3"));
}

// Gives the highest item ID of the order, not the number of items: items 4 and 9 give 9. For an
// order without items max returns null, which becomes 0.
int TDMClient::SelecionaPedidoItemMax(int pNumero)
{
    const QVariant v = ConsultaValor(QStringLiteral("select max(ID) from PEDIDO_COMPRA_ITEM where ID_PEDIDO_COMPRA = ?"),
                                     {pNumero}, QStringLiteral("Auxiliar Max Item Pedido"));
    return v.isNull() ? 0 : v.toInt();
}

// Takes the period on the issue date and has both sums cast to two decimals. With bUsarData false
// the dates are ignored and pSqlCompl alone narrows the list.
bool TDMClient::RelPedido(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlCompl, bool bUsarData)
{
    vc::ControlesDesligados controles(*cdsPedidoRel);
    return Seleciona(*cdsPedidoRel, pc::Relatorio(QStringLiteral("DATA_EMISSAO"), bUsarData, pDtInicio, pDtFim, pSqlCompl, true),
                     QStringLiteral("Relatório Pedido 2"));
}

// Differs from RelPedido in the date column and in leaving the sums uncast. An order with no
// DATA_ENTREGA lies in no period, so it is listed only when bUsarData is false.
bool TDMClient::RelPedidoDTEntrega(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlCompl, bool bUsarData)
{
    vc::ControlesDesligados controles(*cdsPedidoRel);
    return Seleciona(*cdsPedidoRel, pc::Relatorio(QStringLiteral("DATA_ENTREGA"), bUsarData, pDtInicio, pDtFim, pSqlCompl, false),
                     QStringLiteral("Relatório Pedido 2"));
}

bool TDMClient::RelPedidoComplStrData(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlCompl, bool bUsarData,
                                      const QString& sTipoData)
{
    const QString rotulo = QStringLiteral("Relatório Pedido 2");
    QString coluna = sTipoData.trimmed();
    // kDatasPedido holds bare names and pc::Relatorio puts the alias in front again, so
    // "pc.DATA_ENTREGA" is cut to "DATA_ENTREGA" here. Left in, the prefix would keep the name
    // from matching the list.
    if (coluna.startsWith(QLatin1String("pc."), Qt::CaseInsensitive)) coluna = coluna.mid(3);
    coluna = SqlParametros::ColunaPermitida(coluna, pc::kDatasPedido, rotulo);
    // A refused column ends the routine before any query, even when bUsarData is false and the
    // column would not have been used. cdsPedidoRel is then left untouched.
    if (coluna.isEmpty()) return false;
    vc::ControlesDesligados controles(*cdsPedidoRel);
    return Seleciona(*cdsPedidoRel, pc::Relatorio(coluna, bUsarData, pDtInicio, pDtFim, pSqlCompl, true), rotulo);
}

bool TDMClient::SelecionarPedidoCompraPrevFat(int pID_Pedido)
{
    vc::ControlesDesligados controles(*cdsPEDIDO_COMPRA_PREV_FAT);
    dmestoque::limpaLookups(*cdsPEDIDO_COMPRA_PREV_FAT);
    return Seleciona(*cdsPEDIDO_COMPRA_PREV_FAT,
                     QStringLiteral("select * from PEDIDO_COMPRA_PREV_FAT where ID_PEDIDO_COMPRA = ? order by DT_VENCIMENTO"),
                     {pID_Pedido}, QStringLiteral("Seleciona Previsão de Faturamento."));
}

// Removes the whole billing forecast of the order in one statement and, unlike
// ExcluirRegPedidoItem, passes no user and writes no audit text.
bool TDMClient::ExcluirPreFaturasPedido(int iIDPedido)
{
    return Executa(QStringLiteral("delete from PEDIDO_COMPRA_PREV_FAT where ID_PEDIDO_COMPRA = ?"), {iIDPedido},
                   QStringLiteral("Auxiliar Excluir Pré Faturas Pedido"));
}

bool TDMClient::ExcluirRegPedidoItem(int iCodigo, int iIDPedido, int iIDUsuario)
{
    // The row to delete is read into the scratch dataset, so the items loaded in
    // cdsPedido_Compra_Item are not replaced by it. The routine reports success for a result of
    // exactly 1 from ExcluiComLog; any other value gives false.
    TClientDataSet& ds = vc::Rascunho(*cdsExecSQL__);
    return vc::ExcluiComLog(server_, *this, ds,
                            SqlFragment(QStringLiteral("select * from PEDIDO_COMPRA_ITEM where ID = ? and ID_PEDIDO_COMPRA = ?"),
                                        {iCodigo, iIDPedido}),
                            &pc::TextoItem, iIDUsuario, QStringLiteral("Pedido Compras"),
                            QStringLiteral("Auxiliar Excluir Item Pedido"))
           == 1;
}

// ====================================================================== cost apportionment

bool TDMClient::InserirRateioProduto(int iIDNotaFiscal, int iIDProduto, const QString& sNumero, const QString& sSerie,
                                     const QDate& DataEmissao, Money fVL_Unit, Money fVl_Despesas, Money fVL_IPI,
                                     Money fVL_ICMS, Money fVL_Frete, Money fVL_Custo, Money fVL_ICMS_ST,
                                     Money fVL_DescGlobal, Money fVL_DescItem)
{
    // The values are matched to the columns by position alone: five that identify the row, then
    // nine amounts, for the 14 question marks of the insert.
    QVariantList valores{iIDNotaFiscal, iIDProduto, sNumero, sSerie, DataEmissao};
    // This order must stay that of the columns from VL_UNITARIO to VL_DESCITEM. All nine are of
    // type Money, so two of them swapped would still compile and would store each amount under the
    // other's column. They are written with four decimals, as AlteraValorRateio does for the cost.
    for (const Money m : {fVL_Unit, fVl_Despesas, fVL_IPI, fVL_ICMS, fVL_Frete, fVL_Custo, fVL_ICMS_ST, fVL_DescGlobal,
                          fVL_DescItem})
        valores << m.toSqlText(4);
    return Executa(QStringLiteral("insert into PRODUTO_RATEIO_CUSTO (ID_NOTAFISCAL, ID_PRODUTO, NUMERO, SERIE, DT_EMISSAO, "
                                  "VL_UNITARIO, VL_DESPESAS, VL_IPI, VL_ICMS, VL_FFRETE, VL_CUSTO, VL_ICMS_ST, VL_DESCGLOBAL, "
                                  "VL_DESCITEM) values (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
                   valores, QStringLiteral("Criar - Produto Rateio"));
}

// Takes away the rows of all products of the invoice at once. CorrigirCustoNotaEntrada calls it
// before inserting, so that a repeated correction replaces the earlier rows instead of doubling
// them.
bool TDMClient::RemoverRateioProduto(int iIDNotaFiscal)
{
    return Executa(QStringLiteral("delete from PRODUTO_RATEIO_CUSTO where ID_NOTAFISCAL = ?"), {iIDNotaFiscal},
                   QStringLiteral("Remover - Produto Rateio"));
}

// The newest invoice comes first, and among rows of the same issue date the one with the highest
// ID.
bool TDMClient::ConsultaRateiodoProduto(int iIdPRoduto)
{
    vc::ControlesDesligados controles(*cdsPRODUTO_RATEIO_CUSTO);
    return Seleciona(*cdsPRODUTO_RATEIO_CUSTO,
                     QStringLiteral("select * from PRODUTO_RATEIO_CUSTO where ID_PRODUTO = ? order by DT_EMISSAO desc, ID desc"),
                     {iIdPRoduto}, QStringLiteral("Consulta rateio do produto"));
}

// Both end dates belong to the period. The rows go into the same dataset as those of
// ConsultaRateiodoProduto, in the same order, so either call takes the place of the other.
bool TDMClient::ConsultaRateiodoProdutoPeriodo(int iIdPRoduto, const QDate& Dtini, const QDate& DtFim)
{
    vc::ControlesDesligados controles(*cdsPRODUTO_RATEIO_CUSTO);
    return Seleciona(*cdsPRODUTO_RATEIO_CUSTO,
                     QStringLiteral("select * from PRODUTO_RATEIO_CUSTO where ID_PRODUTO = ? and DT_EMISSAO between ? and ? "
                                    "order by DT_EMISSAO desc, ID desc"),
                     {iIdPRoduto, Dtini, DtFim}, QStringLiteral("Consulta rateio do produto por período"));
}

// Item, invoice and product must all agree, so an item ID paired with the wrong invoice or product
// changes no row. The apportioned value and the cost are set in one statement and cannot drift
// apart.
bool TDMClient::AlteraValorRateio(Money ValorRateio, Money ValorCustoAtual, int pID, int pIDNF, int pIDPRoduto)
{
    return ExecutaAlterando(QStringLiteral("update NOTAFISCAL_ITEM set VALOR_RATEIO = ?, PRECO_CUSTO = ? "
                                           "where ID = ? and ID_NOTAFISCAL = ? and ID_PRODUTO = ?"),
                            {ValorRateio.toSqlText(4), ValorCustoAtual.toSqlText(4), pID, pIDNF, pIDPRoduto},
                            QStringLiteral("Auxiliar Alterar Valor o Rateio"));
}

bool TDMClient::CorrigirCustoNotaEntrada(int iIDNotaFiscal, const QString& sNumero, const QString& sSerie,
                                         const QDate& DataEmissao, const QList<TRateioItem>& itens)
{
    try {
        // Declared inside the try, so it is already destroyed when the catch block runs and shows
        // its message; no transaction object of this routine is held while the user reads it.
        TTransacao transacao(server_);
        // Each step shows its own message when it fails; then nothing of the correction stays.
        bool ok = RemoverRateioProduto(iIDNotaFiscal);
        // An empty list skips the loop, and the correction then consists of removing the invoice's
        // apportionment rows, which is still committed.
        for (const TRateioItem& i : itens) {
            if (!ok) break;
            // The && chain stops at the first step that fails, and the test at the top of the loop
            // then leaves the remaining items alone. The same vlCusto goes to the apportionment
            // row, the invoice item and the product, which keeps the three in agreement. A product
            // that stands in two items goes through AlteraPrecoProduto twice, in list order.
            ok = InserirRateioProduto(iIDNotaFiscal, i.idProduto, sNumero, sSerie, DataEmissao, i.vlUnitario, i.vlDespesas,
                                      i.vlIPI, i.vlICMS, i.vlFrete, i.vlCusto, i.vlICMS_ST, i.vlDescGlobal, i.vlDescItem)
                 && AlteraValorRateio(i.valorRateio, i.vlCusto, i.idItem, iIDNotaFiscal, i.idProduto)
                 && AlteraPrecoProduto(i.idProduto, i.prCompra, i.vlCusto, i.redBaseCalcICMS, i.cst, i.cfop);
        }
        // A failed step returns false without throwing, so the catch block does not see it and the
        // work done so far has to be undone here.
        if (!ok) {
            transacao.Rollback();
            return false;
        }
        transacao.Commit();
        return true;
    } catch (const EKorva& e) {
        // Reached for an EKorva alone, for instance one thrown while committing; other exception
        // types pass on to the caller. After the message the routine falls through to return
        // false.
        MostraErroSQL(QStringLiteral("Correção do custo da nota"), e.message());
    }
    return false;
}
