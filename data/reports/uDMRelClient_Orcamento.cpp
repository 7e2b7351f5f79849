// The quote items of the report data module, for the three prints of a quote.
#include "data/reports/uDMRelClient.h"
#include "data/uDMClient.h"
#include "platform/ClientDataSet.h"
#include "data/reports/uDMRelClient_Campos.h"

namespace relclient_orcamento {

using relclient::addBCD;
using relclient::dinheiro;

// The field c must be one that criaDataSetsOrcamento declared, because the write goes through
// FieldByName without checking for a missing field.
void define(TClientDataSet& ds, const char* c, const Money& v) { ds.FieldByName(QString::fromLatin1(c)).SetAsMoney(v); }

// a / b x 100 - 100, 0 when b is zero.
Money variacao(const Money& a, const Money& b)
{
    // An item with no cost or with quantity zero has a total cost of zero, so its percentage
    // prints as 0 instead of dividing by zero.
    if (b.isZero()) return Money();
    // Multiplying comes before dividing: a = 27 and b = 24 give 2700 / 24 - 100 = 12.5, and a
    // smaller than b gives a negative percentage.
    return a.mul(Money(100)).div(b) - Money(100);
}

}  // namespace relclient_orcamento

// Qualified below: in a unity build this file shares a unit with other report files.
namespace rco = relclient_orcamento;

// Must run before SelecionaRelOrcamentoItem, which dereferences the dataset created here.
void TDMRelClient::criaDataSetsOrcamento()
{
    cdsRelOrcamentoItem = AddRelDataSet(QStringLiteral("cdsRelOrcamentoItem"));
    cdsRelOrcamentoItem->AddCalcField(QStringLiteral("xFechado"), TFieldType::ftString, 20);
    for (const char* c : {"xSubTotal", "xTotalPrCusto", "xMargemVendida", "xMarkup", "xPrecoMascara"})
        rco::addBCD(cdsRelOrcamentoItem, QString::fromLatin1(c));
    cdsRelOrcamentoItem->OnCalcFields = cdsRelOrcamentoItemCalcFields;
}

void TDMRelClient::cdsRelOrcamentoItemCalcFields(TClientDataSet& ds)
{
    // A missing VALIDADO, or any trimmed value other than a capital S, prints as open.
    TField* v = ds.FindField(QStringLiteral("VALIDADO"));
    ds.FieldByName(QStringLiteral("xFechado"))
        .SetAsString(v && v->AsString().trimmed() == QLatin1String("S") ? QStringLiteral("Orçamento Fechado.")
                                                                        : QStringLiteral("Orçamento Aberto."));
    const Money q = rco::dinheiro(ds, "QUANTIDADE");
    const Money preco = rco::dinheiro(ds, "PRECO");
    const Money custo = rco::dinheiro(ds, "PRECOCUSTO");
    const Money desconto = rco::dinheiro(ds, "TAXADESCONTO_1");
    const Money acrescimo = rco::dinheiro(ds, "TAXAACRESCIMO_1");
    // The item's value as the quote computes it on the screen (its discount and surcharge both
    // counted, the rates' amount rounded once), so the print and the screen agree.
    const Money subTotal = TDMClient2::SubTotalItemOrcamento(preco, q, desconto, acrescimo);
    const Money totalCusto = custo.mul(q);
    rco::define(ds, "xSubTotal", subTotal);
    rco::define(ds, "xTotalPrCusto", totalCusto);
    // The margin compares totals after discount and surcharge, while the markup compares the bare
    // unit price with the unit cost. Price 10, cost 8, quantity 3 and a 10% discount give 27
    // against 24, a margin of 12.5, and a markup of 25.
    rco::define(ds, "xMargemVendida", rco::variacao(subTotal, totalCusto));
    rco::define(ds, "xMarkup", rco::variacao(preco, custo));
    // The net unit price is worked back from the subtotal, 27 / 3 = 9 in that example, and stays 0
    // when there is no quantity to divide by.
    rco::define(ds, "xPrecoMascara", q.isZero() ? Money() : subTotal.div(q));
}

bool TDMRelClient::SelecionaRelOrcamentoItem(const SqlFragment& pSqlCompl, const QDate& pDtInicio, const QDate& pDtFim)
{
    // The inner joins drop a quote without items; a missing client, payment form, salesperson or
    // CFOP leaves its columns null. The handler reads the item's rates under names ending in _1,
    // so O.* has to stay ahead of OI.*.
    const SqlFragment fixed(
        QStringLiteral("select O.*, OI.*, P.CODBAR, P.DESCRICAOECF, C.NOME as NOMECLIENTE, C.CPF, C.CNPJ, "
                       "F.DESCRICAO as FORMADEPAGAMENTO, F.DESCONTO as DESCONTOFP, F.ACRESCIMO as ACRESCIMOFP, "
                       "I.PORCICMS as ICMS_APLICADA, V.NOME as NOMEVENDEDOR, U.NOME as NOMEUSUARIO, "
                       "CF.DESCRICAOLONGA as DESCRICAOCFOP "
                       "from ORCAMENTO O "
                       "inner join ORCAMENTO_ITEM OI on OI.ID_ORCAMENTO = O.ID "
                       "inner join PRODUTO P on P.ID = OI.ID_PRODUTO "
                       "left join CLIENTE C on C.ID = O.ID_CLIENTE and C.ID_EMPRESA = O.ID_EMPRESA "
                       "left join FORMAPAGAMENTO F on F.ID = O.ID_FORMAPAGAMENTO and F.ID_EMPRESA = O.ID_EMPRESA "
                       "left join ICMS I on I.ID = O.ID_ICMS "
                       "left join VENDEDOR V on V.ID = O.ID_VENDEDOR and V.ID_EMPRESA = O.ID_EMPRESA "
                       "left join USUARIO U on U.PKIDUSUARIO = O.ID_USUARIO "
                       "left join CFOP CF on CF.ID = O.ID_CFOP "
                       "where O.DATA between ? and ?"),
        {pDtInicio, pDtFim});
    // pSqlCompl continues the where clause, so it has to bring its own "and"; the ordering can
    // come only after it.
    return Seleciona(*cdsRelOrcamentoItem, MontaSQL(fixed, pSqlCompl, SqlFragment(QStringLiteral(" order by O.ID, OI.ID"))),
                     QStringLiteral("Relatório Orçamento Item"));
}
