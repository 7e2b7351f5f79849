/*
 * Builds SQL that brings documents, payments and stock written by hand into agreement; nothing
 * here runs it. Each function returns statements to be run in list order, since where there are
 * several the later ones rely on what the earlier ones stored. The functions build a condition for
 * one company, narrow it to the given ids and put it into statement templates. PRODUTOESTOQUE
 * holds the current stock and TESTE_ESTOQUE_INSERIDO the stock a row starts from:
 * EstoqueDoFechamento changes the first, while EntradaDoEstoqueInicial and
 * EstoqueDepoisDosDocumentos read the first and change the second.
 */
#include "tests/support/DocumentosDeTeste.h"
#include "tests/support/FiltroDeIds.h"
#include "tests/support/InvariantesDaBase.h"

namespace korva::test {

namespace {
// `onde` is a condition on the receipt under the alias `c`, which every statement here uses, so a
// caller must write it with that alias.
QStringList TotaisDoCupom(const QString& onde)
{
    const QString doCupom = QStringLiteral("i.IDCUPOM = c.IDCUPOM and i.ID_EMPRESA = c.ID_EMPRESA");
    // A gross of zero counts as not typed: gross 0 with net 80 gives 80. With neither, the result
    // is 0 and no item is made.
    const QString digitado = QStringLiteral("coalesce(nullif(c.TOTALBRUTO, 0), c.TOTALLIQUIDO, 0)");
    // The item must exist before the gross is summed, or a receipt typed as a header alone would
    // have its gross overwritten with 0. The gross is rounded to 4 places and then to 2, so a sum
    // of 1.00496 becomes 1.0050 and then 1.01, not 1.00. The third statement skips receipts whose
    // item sums already agree, counting null as 0, so the fourth is needed to fill null discounts
    // and surcharges on the rest. The last adds ACRESCIMO and subtracts DESCONTO bare, and a null
    // in either would make the net null.
    return {
        QStringLiteral("insert into CUPOMITEM (ID, IDCUPOM, ID_EMPRESA, ID_PRODUTO, ID_CFOP, QUANTIDADE, PRECO, VALORDESCONTO, "
                       "VALORACRESCIMO, VALORTOTAL) select 1, c.IDCUPOM, c.ID_EMPRESA, 0, coalesce((select f.ID from CFOP f where f.ID = c.ID_CFOP), '5.102'), 1, %1, 0, 0, %1 "
                       "from CUPOMFISCAL c where %2 and %1 <> 0 "
                       "and coalesce(c.FINALIDADE, 0) <> 2 and not exists (select 1 from CUPOMITEM i where %3)")
            .arg(digitado, onde, doCupom),
        QStringLiteral("update CUPOMFISCAL c set TOTALBRUTO = coalesce((select round(round(sum(coalesce(i.QUANTIDADE, 0) * "
                       "coalesce(i.PRECO, 0)), 4), 2) from CUPOMITEM i where %2), 0) where %1 and coalesce(c.FINALIDADE, 0) <> 2")
            .arg(onde, doCupom),
        QStringLiteral("update CUPOMFISCAL c set DESCONTO_NO_ITEM = (select sum(coalesce(i.VALORDESCONTO, 0)) from CUPOMITEM i "
                       "where %2), ACRESCIMO_NO_ITEM = (select sum(coalesce(i.VALORACRESCIMO, 0)) from CUPOMITEM i where %2), "
                       "DESCONTO = coalesce(DESCONTO, 0), ACRESCIMO = coalesce(ACRESCIMO, 0) where %1 and (coalesce(DESCONTO_NO_ITEM, 0) "
                       "<> coalesce((select sum(coalesce(i.VALORDESCONTO, 0)) from CUPOMITEM i where %2), 0) or "
                       "coalesce(ACRESCIMO_NO_ITEM, 0) <> coalesce((select sum(coalesce(i.VALORACRESCIMO, 0)) from CUPOMITEM i "
                       "where %2), 0))")
            .arg(onde, doCupom),
        QStringLiteral("update CUPOMFISCAL c set DESCONTO = coalesce(DESCONTO, 0), ACRESCIMO = coalesce(ACRESCIMO, 0) where %1").arg(onde),
        QStringLiteral("update CUPOMFISCAL c set TOTALLIQUIDO = round(coalesce(TOTALBRUTO, 0) + ACRESCIMO + "
                       "coalesce(ACRESCIMO_NO_ITEM, 0) - DESCONTO - coalesce(DESCONTO_NO_ITEM, 0) + coalesce(TOTAL_FRETE, 0) + coalesce(OUTRAS_DESPESAS_ACESSORIAS, 0) - "
                       "coalesce(TOTALTROCA, 0), 2) where %1")
            .arg(onde)};
}
}  // namespace

// A receipt takes five statements, a note two and the other documents one.
QStringList TotaisDoDocumento(Documento documento, const QList<int>& ids, int empresa)
{
    if (documento == Documento::Cupom) {
        QString onde = QStringLiteral("c.ID_EMPRESA = %1").arg(empresa);
        onde += EmIds(QStringLiteral("c.IDCUPOM"), ids);
        return TotaisDoCupom(onde);
    }
    if (documento == Documento::NotaFiscal) {
        // A note without items is left out because its sums would be null and would wipe the
        // totals it was typed with.
        QString onde = QStringLiteral("n.ID_EMPRESA = %1 and n.TIPO_OPERACAO = 'S' and exists (select 1 from NOTAFISCAL_ITEM i "
                                      "where i.ID_NOTAFISCAL = n.ID)").arg(empresa);
        onde += EmIds(QStringLiteral("n.ID"), ids);
        // Here `%1` stands for the expression to sum, so one subquery serves every total taken
        // from the note's items.
        const QString soma = QStringLiteral("(select %1 from NOTAFISCAL_ITEM i where i.ID_NOTAFISCAL = n.ID)");
        // Two statements, because an update's expressions read the row as it was before: the total
        // could not see products, IPI and ICMS-ST set beside it. An item with total 95 and
        // discount 5 gives products of 100; the second statement takes the 5 off again, so the
        // note comes to 95 before the other charges.
        return {
            QStringLiteral("update NOTAFISCAL n set VALOR_TOTAL_PRODUTOS = %1, VALOR_IPI = %2, VALOR_ICMS_ST = %3, "
                           "VALOR_DESCONTO = coalesce(VALOR_DESCONTO, 0), VALOR_ACRESCIMO = coalesce(VALOR_ACRESCIMO, 0) where %4")
                .arg(soma.arg(QStringLiteral("round(sum(coalesce(i.VALOR_TOTAL, 0) + abs(coalesce(i.VALOR_ACRESCIMO, 0)) + "
                                             "coalesce(i.VALOR_DESCONTO, 0)), 2)")),
                     soma.arg(QStringLiteral("round(sum(coalesce(i.VALOR_IPI, 0)), 2)")),
                     soma.arg(QStringLiteral("round(sum(coalesce(i.VALOR_ICMS_ST, 0)), 2)")), onde),
            QStringLiteral("update NOTAFISCAL n set VALOR_TOTAL_NOTA = round(VALOR_TOTAL_PRODUTOS - VALOR_DESCONTO - %1 + VALOR_ACRESCIMO + "
                           "VALOR_ICMS_ST + coalesce(VALOR_FRETE, 0) + coalesce(VALOR_SEGURO, 0) + VALOR_IPI + "
                           "coalesce(OUTRAS_DESPESAS_ACESSORIAS, 0) + %2, 2) where %3")
                .arg(soma.arg(QStringLiteral("sum(coalesce(i.VALOR_DESCONTO, 0))")),
                     soma.arg(QStringLiteral("sum(coalesce(i.VALOR_IMPOSTO_IMPORT, 0))")), onde)};
    }
    QString tabela, bruto;
    switch (documento) {
    case Documento::OrdemServico:
        tabela = QStringLiteral("ORDEMSERVICO");
        bruto = QStringLiteral("coalesce(TOTALBRUTO, 0)");
        break;
    case Documento::Orcamento:
        tabela = QStringLiteral("ORCAMENTO");
        bruto = QStringLiteral("coalesce(TOTALBRUTO, 0)");
        break;
    case Documento::PedidoBuffet:
        tabela = QStringLiteral("BUFFET_INF_PEDIDO");
        bruto = QStringLiteral("coalesce(TOTALBRUTO, 0) + coalesce(TOTAL_ADICIONAL_PESSOA, 0) + coalesce(TOTAL_ADICIONAL_CARDAPIO, 0)");
        break;
    // Both have returned above, so `tabela` and `bruto` are filled whenever the statement below is
    // built.
    case Documento::Cupom:
    case Documento::NotaFiscal:
        break;
    }
    QString onde = QStringLiteral("ID_EMPRESA = %1").arg(empresa);
    onde += EmIds(QStringLiteral("ID"), ids);
    // The net repeats the coalesce because it reads the old column values, not the zeros being
    // stored beside it. For a buffet order, package 1000, guests 200, dishes 50, surcharge 30 and
    // discount 80 give 1200.
    return {QStringLiteral("update %1 set DESCONTO = coalesce(DESCONTO, 0), ACRESCIMO = coalesce(ACRESCIMO, 0), "
                           "TOTALLIQUIDO = %2 + coalesce(ACRESCIMO, 0) - coalesce(DESCONTO, 0) where %3")
                .arg(tabela, bruto, onde)};
}

// Instalments of 300 against receivable lines of 100 add one line of 200. Once that line counts as
// receivable the sums are equal, so a second run adds nothing. A type already registered under
// `tipoPagamento` is left as it is, so it must be one that makes receivables.
QStringList PagamentoDasParcelas(const QList<int>& ids, int empresa, int tipoPagamento)
{
    QString onde = QStringLiteral("c.ID_EMPRESA = %1 and trim(c.VALIDADO) = 'S'").arg(empresa);
    onde += EmIds(QStringLiteral("c.IDCUPOM"), ids);
    const QString parcelas = QStringLiteral(
        "coalesce((select sum(r.VALOR) from LANCAMENTO_A_RECEBER r where r.NUM_NOTA = c.IDCUPOM and r.ID_EMPRESA = c.ID_EMPRESA "
        "and r.ID_CLIENTE = c.ID_CLIENTE and r.TIPO_LANCAMENTO = 'C'), 0)");
    const QString aReceber = QStringLiteral(
        "coalesce((select sum(p.VALOR) from CUPOMPAGAMENTO p join TIPOPAGAMENTO t on t.ID = p.ID_TIPOPAGAMENTO "
        "where p.IDCUPOM = c.IDCUPOM and p.ID_EMPRESA = c.ID_EMPRESA and t.GERAR_A_RECEBER = 'S'), 0)");
    // The type goes in first, so that the payment line refers to one that exists.
    return {QStringLiteral("insert into TIPOPAGAMENTO (ID, DESCRICAO, GERAR_A_RECEBER) select %1, 'CREDIARIO', 'S' "
                           "from RDB$DATABASE where not exists (select 1 from TIPOPAGAMENTO where ID = %1)")
                .arg(tipoPagamento),
            QStringLiteral("insert into CUPOMPAGAMENTO (ID, IDCUPOM, ID_EMPRESA, ID_TIPOPAGAMENTO, VALOR, DATA) select "
                           "next value for GEN_CUPOMPAGAMENTO_ID, c.IDCUPOM, c.ID_EMPRESA, %1, %2 - %3, c.DATA from CUPOMFISCAL c "
                           "where %4 and %2 > %3")
                .arg(tipoPagamento)
                .arg(parcelas, aReceber, onde)};
}

// The note's id and number are both `nota`, so each call on one database needs its own. The header
// is written even when no stock row qualifies.
QStringList EntradaDoEstoqueInicial(const QList<int>& produtos, int empresa, int nota)
{
    QString onde = QStringLiteral("pe.ID_EMPRESA = %1 and pe.ESTOQUE > 0 and not exists (select 1 from PRODUTOAJUSTAESTOQUE a "
                                  "where a.ID_EMPRESA = pe.ID_EMPRESA and a.ID_PRODUTO = pe.ID_PRODUTO) and not exists (select 1 "
                                  "from BALANCOITEM bi join BALANCO b on b.IDBALANCO = bi.IDBALANCO where b.ID_EMPRESA = "
                                  "pe.ID_EMPRESA and bi.ID_PRODUTO = pe.ID_PRODUTO)")
                        .arg(empresa);
    onde += EmIds(QStringLiteral("pe.ID_PRODUTO"), produtos);
    // The last statement finds its rows through the note's items, so only stock the note brought
    // starts at 0. Without it, a row inserted with 12 would count those 12 twice, once as its
    // start and once as the note's entry.
    return {QStringLiteral("insert into NOTAFISCAL (ID, ID_EMPRESA, ID_FORNECEDOR, ID_CFOP, ID_TRANSPORTADORA, ID_USUARIO, NUMERO, "
                           "SERIE, DATA_EMISSAO, DATA_ENTRADA_SAIDA, HORA_ENTRADA_SAIDA, TIPO_NOTA, TIPO_OPERACAO, STATUS_NOTA) "
                           "values (%1, %2, 0, '1.102', 0, 1, '%1', '1', '2026-01-01', '2026-01-01', '08:00:00', 'E', 'E', 'V')")
                .arg(nota)
                .arg(empresa),
            QStringLiteral("insert into NOTAFISCAL_ITEM (ID, ID_NOTAFISCAL, ID_PRODUTO, ID_CFOP, QUANTIDADE) select pe.ID_PRODUTO, "
                           "%1, pe.ID_PRODUTO, '1.102', pe.ESTOQUE from PRODUTOESTOQUE pe where %2")
                .arg(nota)
                .arg(onde),
            // The note brought that stock: the rows started at 0.
            QStringLiteral("update TESTE_ESTOQUE_INSERIDO s set ESTOQUE = 0 where s.ID_EMPRESA = %1 and exists (select 1 from "
                           "NOTAFISCAL_ITEM i where i.ID_NOTAFISCAL = %2 and i.ID_PRODUTO = s.ID_PRODUTO)")
                .arg(empresa)
                .arg(nota)};
}

QStringList EstoqueDepoisDosDocumentos(const QList<int>& produtos, int empresa)
{
    QString onde = QStringLiteral("pe.ID_EMPRESA = %1").arg(empresa);
    onde += EmIds(QStringLiteral("pe.ID_PRODUTO"), produtos);
    // Movements are signed, negative when stock goes out: 7 left after a sale of 3 gives 7 - (-3)
    // = 10 as the start. The merge also covers stock rows that have no starting row yet.
    // PRODUTOESTOQUE is only read, so running it again gives the same starts.
    return {QStringLiteral("merge into TESTE_ESTOQUE_INSERIDO s using (select pe.ID_EMPRESA, pe.ID_PRODUTO, pe.ESTOQUE - "
                           "coalesce(c.MOVIMENTO, 0) - coalesce(n.MOVIMENTO, 0) as ABERTURA from PRODUTOESTOQUE pe %1 where %2) m "
                           "on s.ID_EMPRESA = m.ID_EMPRESA and s.ID_PRODUTO = m.ID_PRODUTO when matched then update set ESTOQUE = "
                           "m.ABERTURA when not matched then insert (ID_EMPRESA, ID_PRODUTO, ESTOQUE) values (m.ID_EMPRESA, "
                           "m.ID_PRODUTO, m.ABERTURA)")
                .arg(QString::fromUtf8(MovimentoDosDocumentos()), onde)};
}

// `ids` must hold at least one id: here an empty list does not mean all, as it would leave `in
// ()`, which is not valid SQL. Any document other than NotaFiscal is treated as a receipt.
QStringList EstoqueDoFechamento(Documento documento, const QList<int>& ids, int empresa, bool reabertura)
{
    QStringList lista;
    for (int id : ids) lista << QString::number(id);
    const bool nota = documento == Documento::NotaFiscal;
    // The items of those documents that move the stock row `pe`, and what each takes from it.
    const QString itens =
        (nota ? QStringLiteral("from NOTAFISCAL_ITEM i join NOTAFISCAL d on d.ID = i.ID_NOTAFISCAL join CFOP f on f.ID = d.ID_CFOP "
                               "where d.ID_EMPRESA = %1 and d.ID in (%2)")
              : QStringLiteral("from CUPOMITEM i join CUPOMFISCAL d on d.IDCUPOM = i.IDCUPOM and d.ID_EMPRESA = i.ID_EMPRESA join "
                               "CFOP f on f.ID = d.ID_CFOP where d.ID_EMPRESA = %1 and d.IDCUPOM in (%2)"))
            .arg(empresa)
            .arg(lista.join(QLatin1Char(','))) +
        QStringLiteral(" and trim(f.MOV_ESTOQUE) = 'S' and d.ID_EMPRESA = pe.ID_EMPRESA and i.ID_PRODUTO = pe.ID_PRODUTO");
    // The quantity is what leaves the stock, so an incoming note or an exchange counts as
    // negative.
    const QString tira = nota ? QStringLiteral("iif(trim(d.TIPO_OPERACAO) = 'E', -1, 1) * i.QUANTIDADE")
                              : QStringLiteral("iif(trim(d.TIPO_OPERACAO) = 'T', -1, 1) * i.QUANTIDADE");
    // From a stock of 10, a sale of 3 leaves 7 and an exchange of 3 leaves 10 - (-3) = 13;
    // reopening only turns the operator round, so 7 goes back to 10. The sum covers a product that
    // appears in several items. The `exists` keeps out rows that none of the documents move, whose
    // sum would be null and would set their stock to null.
    return {QStringLiteral("update PRODUTOESTOQUE pe set pe.ESTOQUE = pe.ESTOQUE %1 (select sum(%2) %3) where pe.ID_EMPRESA = %4 "
                           "and exists (select 1 %3)")
                .arg(reabertura ? QLatin1Char('+') : QLatin1Char('-'))
                .arg(tira, itens)
                .arg(empresa)};
}

}  // namespace korva::test
