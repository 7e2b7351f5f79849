// The purchase reports of the report data module: the products bought from the registered
// suppliers in a period (incoming notes) and the purchase suggestion against the minimum stock.
#include <QDate>

#include "data/reports/uDMRelClient.h"
#include "platform/ClientDataSet.h"
#include "platform/Money.h"

namespace relclient_compras {

void campoFloat(TClientDataSet* ds, const QString& name, const QString& formato)
{
    TFieldDef d;
    d.name = name;
    d.type = TFieldType::ftFloat;
    d.kind = TFieldKind::fkCalculated;
    d.displayFormat = formato;
    ds->AddField(d);
}

// A decimal column of the query with its display format.
void campoDecimal(TClientDataSet* ds, const char* name, const char* formato)
{
    TFieldDef d;
    d.name = QString::fromLatin1(name);
    d.type = TFieldType::ftBCD;
    d.precision = 2;
    d.displayFormat = QString::fromLatin1(formato);
    ds->AddField(d);
}

// 0 for a missing or null field.
Money valor(TClientDataSet& ds, const char* c)
{
    TField* f = ds.FindField(QString::fromLatin1(c));
    return f && !f->IsNull() ? f->AsMoney() : Money();
}

void define(TClientDataSet& ds, const char* c, const Money& v) { ds.FieldByName(QString::fromLatin1(c)).SetAsFloat(v.toDouble()); }

}  // namespace relclient_compras

namespace rcc = relclient_compras;

void TDMRelClient::criaDataSetsCompras()
{
    cdsRelItensComprados = AddRelDataSet(QStringLiteral("cdsRelItensComprados"));
    rcc::campoDecimal(cdsRelItensComprados, "QTDECOMPRA", "0.0");
    rcc::campoDecimal(cdsRelItensComprados, "VALORTOTAL", "#,##0.00");
    rcc::campoFloat(cdsRelItensComprados, QStringLiteral("xQtdeCompra"), QStringLiteral("0.0"));
    rcc::campoFloat(cdsRelItensComprados, QStringLiteral("xValorTotal"), QStringLiteral("#,##0.00"));
    cdsRelItensComprados->OnCalcFields = [](TClientDataSet& ds) {
        rcc::define(ds, "xQtdeCompra", rcc::valor(ds, "QTDECOMPRA"));
        rcc::define(ds, "xValorTotal", rcc::valor(ds, "VALORTOTAL"));
    };

    cdsRelSugestaoCompra = AddRelDataSet(QStringLiteral("cdsRelSugestaoCompra"));
    for (const char* c : {"PRCUSTO", "PRCOMPRA", "PRVENDA"}) rcc::campoDecimal(cdsRelSugestaoCompra, c, "#,##0.00");
    for (const char* c : {"ESTOQUE", "ESTOQUEMIN", "ESTCONSIGNADO", "ESTLOCAL", "ACRESCENTAR"})
        rcc::campoDecimal(cdsRelSugestaoCompra, c, "0.0");
    for (const char* c : {"xSugestao", "xAcrescimo", "xSomaAcresSugestao", "xSugestaoEstLocal", "xSomaAcresSugestaoEstLocal",
                          "xAcrescimoEstLocal", "xEstoque", "xEstConsignado", "xEstLocal"})
        rcc::campoFloat(cdsRelSugestaoCompra, QString::fromLatin1(c), QStringLiteral("0.0"));
    rcc::campoFloat(cdsRelSugestaoCompra, QStringLiteral("xMarkup"), QStringLiteral("0.00 %"));
    cdsRelSugestaoCompra->OnCalcFields = cdsRelSugestaoCompraCalcFields;
}

void TDMRelClient::cdsRelSugestaoCompraCalcFields(TClientDataSet& ds)
{
    const Money estoque = rcc::valor(ds, "ESTOQUE");
    const Money minimo = rcc::valor(ds, "ESTOQUEMIN");
    const Money local = rcc::valor(ds, "ESTLOCAL");
    const Money acrescentar = rcc::valor(ds, "ACRESCENTAR");
    // Each stock has its own shortfall: the goods out on consignment can leave the shelf short
    // of the minimum while the general stock reaches it.
    if (minimo > local) {
        const Money sugestaoLocal = minimo - local;
        const Money acrescimoLocal = sugestaoLocal.mul(acrescentar).div(Money(100));
        rcc::define(ds, "xSugestaoEstLocal", sugestaoLocal);
        rcc::define(ds, "xAcrescimoEstLocal", acrescimoLocal);
        rcc::define(ds, "xSomaAcresSugestaoEstLocal", sugestaoLocal + acrescimoLocal);
    }
    if (minimo > estoque) {
        const Money sugestao = minimo - estoque;
        const Money acrescimo = sugestao.mul(acrescentar).div(Money(100));
        rcc::define(ds, "xSugestao", sugestao);
        rcc::define(ds, "xAcrescimo", acrescimo);
        rcc::define(ds, "xSomaAcresSugestao", sugestao + acrescimo);
    } else {
        rcc::define(ds, "xSugestao", Money());
    }
    rcc::define(ds, "xEstoque", estoque);
    rcc::define(ds, "xEstConsignado", rcc::valor(ds, "ESTCONSIGNADO"));
    rcc::define(ds, "xEstLocal", local);
    const Money custo = rcc::valor(ds, "PRCUSTO");
    const Money venda = rcc::valor(ds, "PRVENDA");
    rcc::define(ds, "xMarkup", custo.isZero() ? Money() : venda.mul(Money(100)).div(custo) - Money(100));
}

QString TDMRelClient::SqlEstoqueConsignadoSugestao()
{
    // The goods out on consignment are those the stock row's company sent out: another
    // company's consignments come off that company's stock, not this one's.
    return QStringLiteral(
        "coalesce((select sum(coalesce(v.quantidade, 0) - coalesce(v.quant_devolvida, 0) - coalesce(v.qtd_acertado, 0)) "
        "from vendedorconsignado_item v join vendedorconsignado vc on vc.id = v.id_vendedorconsignado "
        "where v.id_produto = p.id and v.status = 'C' and vc.id_empresa = pe.id_empresa), 0)");
}

bool TDMRelClient::SelecionaRelSugestaoCompra(const SqlFragment& pSqlComp, const SqlFragment& pSqlOrdem, const Money& pAcrescentar)
{
    // One line per product and its stock row of the company: two products alike in bar code,
    // description, prices and stock are two lines. The prices are the company's, kept on its
    // stock row. The percentage is bound, rounded to two decimals as the edit shows it.
    const QString consignado = SqlEstoqueConsignadoSugestao();
    const SqlFragment fixed(
        QStringLiteral("select p.codbar, p.descricaolonga, coalesce(pe.prcusto, p.prcusto) as prcusto, "
                       "coalesce(pe.prcompra, p.prcompra) as prcompra, coalesce(pe.prvenda, p.prvenda) as prvenda, "
                       "pe.estoque, pe.estoquemin, ")
            + consignado + QStringLiteral(" as estconsignado, coalesce(pe.estoque, 0) - ") + consignado
            + QStringLiteral(" as estlocal, cast(? as numeric(15,2)) as ACRESCENTAR "
                             "from produto p "
                             "left outer join produtoestoque pe on pe.id_produto = p.id "
                             "where 1=1 "),
        {pAcrescentar.roundedHalfUp(2).toDouble()});
    return Seleciona(*cdsRelSugestaoCompra, MontaSQL(fixed, pSqlComp, pSqlOrdem, SqlFragment()),
                     QStringLiteral("Relatório Sugestão de Compra"));
}

bool TDMRelClient::SelecionaRelNotaItemMaisComprado(const SqlFragment& pSqlComp, const SqlFragment& pSqlOrdem, const QDate& pDtInicio,
                                                    const QDate& pDtFim)
{
    // The supplier of a row is the note's: each purchase counts once, under whom it was bought
    // from, whatever suppliers the product has registered. A product without a stock row or
    // sector is summed under an empty sector instead of being left out. Two suppliers of one
    // company name, or two products of one description, are summed apart (by their ids).
    const SqlFragment fixed(
        QStringLiteral("select f.razaosocial, p.descricaolonga, sum(nfi.quantidade) as qtdecompra, sum(nfi.valor_total) as valortotal, "
                       "ps.descricao as setor, pss.descricao as subsetor, nf.id_fornecedor, p.id as id_produto "
                       "from notafiscal nf "
                       "inner join notafiscal_item nfi on nf.id = nfi.id_notafiscal "
                       "inner join produto p on nfi.id_produto = p.id "
                       "left join fornecedor f on f.id = nf.id_fornecedor "
                       "left join produtoestoque pe on p.id = pe.id_produto and pe.id_empresa = nf.id_empresa "
                       "left join produtosetor ps on pe.id_produtosetor = ps.idsetor "
                       "left join produtosubsetor pss on pss.idsetor = pe.id_produtosetor and pss.idsubsetor = pe.id_produtosubsetor "
                       "where nf.tipo_operacao = 'E' and nf.data_emissao between ? and ? "),
        {pDtInicio, pDtFim});
    return Seleciona(*cdsRelItensComprados,
                     MontaSQL(fixed, pSqlComp, pSqlOrdem,
                              SqlFragment(QStringLiteral(" group by f.razaosocial, nf.id_fornecedor, p.descricaolonga, p.id, ps.descricao, pss.descricao "))),
                     QStringLiteral("Relatório Item Mais Comprado"));
}
