// What a payment line of a sales receipt leaves with the office. The payment rows keep what
// the client handed over (the receipt's fiscal document lists each amount tendered with the
// change apart, and the closing's cash link takes the change off the drawer's part), so the
// change is taken off where payments are summed: from the receipt's last line of a payment
// type that counts in the drawer, or from its last line when it has none.
#pragma once

#include <QString>

namespace PagamentoSemTroco {

// SQL expression of the line's kept value; `p` is the alias of the payment lines' table
// `tabela` (CUPOMPAGAMENTO, or OSPAGAMENTO for a service order), `documento` the alias of
// the receipt's or order's row, which holds TROCO; `coluna` is the lines' column naming the
// document (IDCUPOM, IDOS).
inline QString Valor(const QString& p, const QString& documento, const QString& tabela = QStringLiteral("CUPOMPAGAMENTO"),
                     const QString& coluna = QStringLiteral("IDCUPOM"))
{
    return QStringLiteral(
               "(%1.VALOR - case when %1.ID = coalesce("
               "(select max(PT.ID) from %3 PT join TIPOPAGAMENTO TT on TT.ID = PT.ID_TIPOPAGAMENTO "
               "where PT.%4 = %1.%4 and PT.ID_EMPRESA = %1.ID_EMPRESA and TT.SOMAR_CAIXA = 'S'), "
               "(select max(PU.ID) from %3 PU where PU.%4 = %1.%4 and PU.ID_EMPRESA = %1.ID_EMPRESA)) "
               "then coalesce(%2.TROCO, 0) else 0 end)")
        .arg(p, documento, tabela, coluna);
}

// The same for a service order's payment line (OSPAGAMENTO, its ORDEMSERVICO row).
inline QString ValorOS(const QString& p, const QString& ordem)
{
    return Valor(p, ordem, QStringLiteral("OSPAGAMENTO"), QStringLiteral("IDOS"));
}

// The same for a quote's payment line (ORCAMENTO_PAGAMENTO, alias `p`, whose lines name their
// quote by its id alone) and its ORCAMENTO row `orcamento`: the quote's payment window keeps
// what was handed over, with the change in the quote's TROCO, as the receipt's does.
inline QString ValorOrcamento(const QString& p, const QString& orcamento)
{
    return QStringLiteral(
               "(%1.VALOR - case when %1.ID = coalesce("
               "(select max(PT.ID) from ORCAMENTO_PAGAMENTO PT join TIPOPAGAMENTO TT on TT.ID = PT.ID_TIPOPAGAMENTO "
               "where PT.ID_ORCAMENTO = %1.ID_ORCAMENTO and TT.SOMAR_CAIXA = 'S'), "
               "(select max(PU.ID) from ORCAMENTO_PAGAMENTO PU where PU.ID_ORCAMENTO = %1.ID_ORCAMENTO)) "
               "then coalesce(%2.TROCO, 0) else 0 end)")
        .arg(p, orcamento);
}

// SQL expression of the change a receipt's drawer gave back: its `TROCO` when one of its lines
// is of a payment type that counts in the drawer, else 0 (the change then came off a line the
// drawer does not count). Summing `Valor` over a receipt's drawer lines gives the same as
// summing their `VALOR` and taking this off once, which reads the receipt's lines once instead
// of once per line; `cupom` is the alias of the CUPOMFISCAL row.
inline QString TrocoDaGaveta(const QString& cupom)
{
    return QStringLiteral(
               "(case when exists (select 1 from CUPOMPAGAMENTO PT join TIPOPAGAMENTO TT on TT.ID = PT.ID_TIPOPAGAMENTO "
               "where PT.IDCUPOM = %1.IDCUPOM and PT.ID_EMPRESA = %1.ID_EMPRESA and TT.SOMAR_CAIXA = 'S') "
               "then coalesce(%1.TROCO, 0) else 0 end)")
        .arg(cupom);
}

}  // namespace PagamentoSemTroco
