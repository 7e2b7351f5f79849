/*
 * Selects supplier invoices issued within a period, with their items, into a dataset that is
 * created on first use and reused by later calls.
 */
#include "reports/uDMRelClient.h"

bool TDMRelClient::SelecionaRelNotaFiscalItem(const SqlFragment& pSqlCompl, const QDate& pDtInicio, const QDate& pDtFim)
{
    if (!cdsRelNotaFiscalItem) cdsRelNotaFiscalItem = AddRelDataSet(QStringLiteral("cdsRelNotaFiscalItem"));
    // An invoice without items still yields one row, with the item columns NULL. The N columns
    // repeat on each item row, so invoice totals must not be summed over rows.
    const SqlFragment fixo(
        QStringLiteral("select N.*, F.NOMEFANTASIA, F.RAZAOSOCIAL, F.CNPJ, F.CPF, F.UF as UF_FORNECEDOR, U.NOME as NomeUsuario, "
                       "C.DESCRICAOLONGA as CFOPCurta, E.NOMEFANTASIA as NOME_EMPRESA, I.ID as ID_ITEM, I.ID_PRODUTO, "
                       "P.DESCRICAOLONGA as DESCRICAO_PRODUTO, I.ID_CFOP as CFOP_ITEM, I.QUANTIDADE, I.VALOR_UNITARIO, "
                       "I.VALOR_DESCONTO as DESCONTO_ITEM, I.VALOR_TOTAL as TOTAL_ITEM, I.VALOR_ICMS as ICMS_ITEM, "
                       "I.VALOR_IPI as IPI_ITEM from NOTAFISCAL N inner join FORNECEDOR F on F.ID = N.ID_FORNECEDOR "
                       "left join USUARIO U on U.PKIDUSUARIO = N.ID_USUARIO left join CFOP C on C.ID = N.ID_CFOP "
                       "left join EMPRESA E on E.ID = N.ID_EMPRESA left join NOTAFISCAL_ITEM I on I.ID_NOTAFISCAL = N.ID "
                       "left join PRODUTO P on P.ID = I.ID_PRODUTO where N.DATA_EMISSAO between ? and ?"),
        {pDtInicio, pDtFim});
    // pSqlCompl continues the where clause, so it needs a leading "and"; the ordering keeps an
    // invoice's items together.
    return Seleciona(*cdsRelNotaFiscalItem, MontaSQL(fixo, pSqlCompl, SqlFragment(QStringLiteral(" order by N.ID, I.ID"))),
                     QStringLiteral("Relatório Nota Fiscal Itens"));
}
