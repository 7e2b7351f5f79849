/*
 * Works out an item's unit cost from the note's charges and writes bulk tax or cost changes to a
 * note's items. The cost figures are plain arithmetic: the note-wide percentages come first and
 * are then handed to CustoItem for each item. The closing of a note uses these same functions, so
 * a change in the formula alters both paths. The two writing functions each open a transaction,
 * carry the outcome in one flag and end in a single commit or rollback.
 */
#include "fiscal/NotaFiscalAjustes.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include "data/Transacao.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "platform/DialogService.h"

#include <stdexcept>

namespace NotaFiscalAjustes {
namespace {

const Money kCem(100);
Money R2(Money v) { return v.roundedHalfUp(2); }

// A term whose division fails counts as 0.
template <class F>
Money termo(F&& f)
{
    // Absorbs only exceptions derived from std::exception, so a note without goods gives a zero
    // share instead of stopping the whole calculation.
    try {
        return f();
    } catch (const std::exception&) {
        return Money();
    }
}

Money dinheiro(const QVariant& v) { return v.isNull() ? Money() : Money::parse(v.toString()); }

// The total, the rate and the reduction without suffix are the item's own; the fields ending in
// Produto come from the product's registration, and each adjustment chooses between the two sets.
struct TItemAjuste {
    int id = 0, idProduto = 0;
    Money total, taxaICMS, reducao;
    QString ncmProduto, cstProduto;
    Money porcICMSProduto, reducaoProduto;
};

// The note's items with the figures of their products.
QList<TItemAjuste> itensDaNota(int idNota)
{
    QList<TItemAjuste> l;
    QSqlQuery q(DMServer->Conexao());
    q.setForwardOnly(true);
    // High precision makes the driver hand numerics over as text, which Money parses without
    // passing through a double.
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    q.prepare(QStringLiteral(
        "select I.ID, I.ID_PRODUTO, I.VALOR_TOTAL, I.TAXA_ICMS, N.NCM_SH, P.CST, IC.PORCICMS, P.RED_BASE_CALC_ICMS, "
        "I.RED_BASE_CALC_ICMS "
        "from NOTAFISCAL_ITEM I left join PRODUTO P on P.ID = I.ID_PRODUTO "
        "left join PRODUTO_NCM_SH N on N.ID = P.ID_NCM_SH left join ICMS IC on IC.ID = P.ID_ICMS "
        "where I.ID_NOTAFISCAL = ? order by I.ID"));
    q.addBindValue(idNota);
    if (!q.exec()) throw std::runtime_error(q.lastError().text().toStdString());
    while (q.next()) {
        TItemAjuste i;
        i.id = q.value(0).toInt();
        i.idProduto = q.value(1).toInt();
        i.total = dinheiro(q.value(2));
        i.taxaICMS = dinheiro(q.value(3));
        // The dots go, so 8471.30.12 is passed on as 84713012. The left joins keep an item whose
        // product has no NCM or ICMS row; its code is then empty and its rate 0.
        i.ncmProduto = q.value(4).toString().remove(QLatin1Char('.')).trimmed();
        i.cstProduto = q.value(5).toString().trimmed();
        i.porcICMSProduto = dinheiro(q.value(6));
        i.reducaoProduto = dinheiro(q.value(7));
        i.reducao = dinheiro(q.value(8));
        l << i;
    }
    return l;
}

}  // namespace

QString Relacionador(int idItem, int idNota, int idProduto)
{
    // Seven is a minimum width: items 12, 345 and 6 give 000001200003450000006, while a number of
    // eight digits is not cut and lengthens the key.
    const auto f = [](int v) { return QStringLiteral("%1").arg(v, 7, 10, QLatin1Char('0')); };
    return f(idItem) + f(idNota) + f(idProduto);
}

Money PercentualDesconto(Money descontoNota, Money totalProdutos)
{
    if (totalProdutos.isZero()) return Money();
    // Not rounded here: a discount of 50 on goods of 2000 gives 2.5.
    return descontoNota.div(totalProdutos).mul(kCem);
}

bool AjustaItens(int idNota, const TParametrosAjuste& p)
{
    TTransacao tr;
    bool ok = true;
    try {
        const QList<TItemAjuste> itens = itensDaNota(idNota);
        switch (p.ajuste) {
        case Ajuste::NCM:
            // Once one call returns false, the remaining items are skipped and the flag leads to
            // the rollback below. The option and the typed value play no part in this case or in
            // the CST one.
            for (const TItemAjuste& i : itens)
                if (ok) ok = DMClient->ReajustarNCMProduto(i.id, idNota, i.idProduto, i.ncmProduto);
            break;
        case Ajuste::CST:
            for (const TItemAjuste& i : itens)
                if (ok) ok = DMClient->ReajustarCSTProduto(i.id, idNota, i.idProduto, i.cstProduto);
            break;
        case Ajuste::ICMS:
            // The product's rate (its base without reduction) or the typed one (on the item's
            // own reduction); either way the base after the note's discount, and the item keeps
            // the rate its value was worked out with.
            for (const TItemAjuste& i : itens)
                if (ok)
                    ok = p.opcao == 0 ? DMClient->ReajustarReducaoBCICMS_ItemNF(i.id, idNota, i.idProduto, Money(), i.total,
                                                                              i.porcICMSProduto, p.percentualDesconto)
                                      : DMClient->ReajustarReducaoBCICMS_ItemNF(i.id, idNota, i.idProduto, i.reducao, i.total,
                                                                              p.valor.roundedHalfUp(2), p.percentualDesconto);
            break;
        case Ajuste::Reducao:
            // Mirror of the ICMS case: here the reduction is what changes, and the item's own rate
            // is passed along with it.
            for (const TItemAjuste& i : itens)
                if (ok)
                    ok = DMClient->ReajustarReducaoBCICMS_ItemNF(i.id, idNota, i.idProduto,
                                                                 p.opcao == 0 ? i.reducaoProduto : p.valor, i.total,
                                                                 i.taxaICMS, p.percentualDesconto);
            break;
        case Ajuste::SimplesNacional:
            // One call covers the whole note, so the items read above are not used.
            ok = DMClient->ReajustarBCICMS_SIMPLES_NACIONAL_ItemNF(idNota);
            break;
        }
    } catch (const std::exception& e) {
        TDMClientBase::MostraErroSQL(QStringLiteral("Auxiliar Reajustar Itens Nota Fiscal"), QString::fromUtf8(e.what()));
        ok = false;
    }
    if (!ok) {
        tr.Rollback();
        return false;
    }
    tr.Commit();
    return true;
}

bool ItemST(const QString& cst)
{
    const QString c = cst.trimmed();
    if (c == QLatin1String("201") || c == QLatin1String("202") || c == QLatin1String("203") || c == QLatin1String("999"))
        return true;
    // Position matters: 010 and 110 both match through their last two characters, but a bare
    // two-character 10 does not.
    const QString meio = c.mid(1, 2);
    return meio == QLatin1String("10") || meio == QLatin1String("30") || meio == QLatin1String("70");
}

Money PercentualDespesas(const TCustoNota& n)
{
    return termo([&] { return R2((n.seguro + n.outras).div(n.totalProdutos).mul(kCem)); });
}

Money PercentualST(const TCustoNota& n, const QList<TCustoItem>& itens)
{
    // The total is summed over the same ItemST test that CustoItem applies, so the tax is spread
    // only over the items that made up the base. With 90 of ST on ST items worth 600, the result
    // is 15.
    Money soma;
    for (const TCustoItem& i : itens)
        if (ItemST(i.cst)) soma = soma + i.valorTotal;
    return termo([&] { return n.icmsSt.div(soma).mul(kCem); });
}

TCustoCalculado CustoItem(const TCustoNota& n, Money pe, Money pst, const TCustoItem& i)
{
    TCustoCalculado c;
    const Money u = i.unitario;
    // The unit price over the goods total is the share of one unit, not of the whole item line,
    // which suits a cost per unit. It is 0 when the goods total is 0, and freight and note
    // discount then drop out.
    const Money r = termo([&] { return u.div(n.totalProdutos); });
    c.ipi = termo([&] { return R2(i.taxaIPI.mul(u).div(kCem)); });
    c.icms = n.creditaICMS ? termo([&] { return R2(i.taxaICMS.mul(u).div(kCem)); }) : Money();
    c.despesas = termo([&] { return R2(u.mul(pe).div(kCem)); });
    c.frete = n.frete.mul(r);
    c.descGlobal = n.desconto.mul(r);
    // The item's discount covers its whole quantity, so it is divided down to one unit; a failed
    // division leaves 0.
    c.descItem = termo([&] { return i.valorDesconto.div(i.quantidade); });
    c.st = ItemST(i.cst) ? termo([&] { return u.mul(pst).div(kCem); }) : Money();
    // Creditable ICMS lowers the cost. A unit of 100 with expenses 5, IPI 10, ST 15, ICMS 18,
    // freight 4, note discount 2 and item discount 2 costs 112.
    c.custo = u + c.despesas + c.ipi + c.st - c.icms + c.frete - c.descGlobal - c.descItem;
    return c;
}

bool CorrigeCusto(const TCorrecaoCusto& c)
{
    TTransacao tr;
    bool ok = true;
    try {
        if (c.ativoImobilizado) {
            // Fixed assets take this single call for the note; no percentage or item cost is
            // calculated.
            ok = DMClient->AlteraPrecoCustoNotaFiscal(c.idNota);
        } else {
            ok = DMClient->RemoverRateioProduto(c.idNota);
            // Both percentages depend on the whole note, so they are fixed once before the loop
            // and every item shares them.
            const Money pe = PercentualDespesas(c.nota);
            const Money pst = PercentualST(c.nota, c.itens);
            for (const TCustoItem& i : c.itens) {
                if (!ok) break;
                const TCustoCalculado k = CustoItem(c.nota, pe, pst, i);
                // A return skips the product price and the breakdown insert, yet its items still
                // get the apportioned value written further down.
                if (!c.devolucao) {
                    if (!DMClient->AlteraPrecoProduto(i.idProduto, i.unitario, k.custo, i.reducao.toDouble(), i.cst, i.cfop)) {
                        Dialogs().ShowMessage(QStringLiteral("Atenção... \rO Produto ID :") + QString::number(i.idProduto)
                                              + QStringLiteral(" , não foi alterado o Preço de Compra."));
                        ok = false;
                        break;
                    }
                    ok = DMClient->InserirRateioProduto(c.idNota, i.idProduto, c.numero, c.serie, c.emissao, i.unitario,
                                                        k.despesas, k.ipi, k.icms, k.frete, k.custo, k.st, k.descGlobal,
                                                        k.descItem);
                    if (!ok) break;
                }
                if (!DMClient->AlteraValorRateio(pe, k.custo, i.id, c.idNota, i.idProduto)) {
                    Dialogs().ShowMessage(QStringLiteral("Atenção... o Produto ID :") + QString::number(i.idProduto)
                                          + QStringLiteral(" , não foi alterado o Valor do Rateio."));
                    // There is no break here; the check at the top of the loop stops before the
                    // next item.
                    ok = false;
                }
            }
        }
    } catch (const std::exception& e) {
        TDMClientBase::MostraErroSQL(QStringLiteral("Correção do custo da nota"), QString::fromUtf8(e.what()));
        ok = false;
    }
    // A failure at any item also undoes the items already written, so the note never keeps a
    // partly corrected cost.
    if (!ok) {
        tr.Rollback();
        return false;
    }
    tr.Commit();
    return true;
}

}  // namespace NotaFiscalAjustes
