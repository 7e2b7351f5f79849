// The receipt's report rows and the client's address label.
#include "reports/uDMRelClient.h"

#include "data/ConfiguracoesGerais.h"
#include "platform/ClientDataSet.h"

namespace rel_cupom_dados {

// The field is of kind fkCalculated, so its value comes from the dataset's OnCalcFields handler
// and not from a column of the query. The format goes into displayFormat.
void campoValor(TClientDataSet* ds, const char* nome, const char* formato)
{
    TFieldDef d;
    d.name = QString::fromLatin1(nome);
    d.type = TFieldType::ftBCD;
    d.precision = 4;
    d.displayFormat = QString::fromLatin1(formato);
    d.kind = TFieldKind::fkCalculated;
    ds->AddField(d);
}

// A column that the dataset lacks and a column that is NULL both count as zero, so the
// calculations below need no null checks of their own.
Money valor(TClientDataSet& ds, const char* nome)
{
    TField* f = ds.FindField(QString::fromLatin1(nome));
    return f && !f->IsNull() ? f->AsMoney() : Money();
}

// FieldByName's result is used without a check, unlike in valor, so the name has to be one that
// criaDataSetsCupom added.
void define(TClientDataSet& ds, const char* nome, const Money& m)
{
    ds.FieldByName(QString::fromLatin1(nome)).SetAsMoney(m);
}

}  // namespace rel_cupom_dados

namespace rcd = rel_cupom_dados;

// Has to run before SelecionaRelCupomItem, which dereferences cdsRelCupomItem without testing it.
void TDMRelClient::criaDataSetsCupom()
{
    cdsRelCupomItem = AddRelDataSet(QStringLiteral("cdsRelCupomItem"));
    cdsRelCupomItem->AddCalcField(QStringLiteral("xFechado"), TFieldType::ftString, 20);
    // These names are repeated as text in cdsRelCupomItemCalcFields; rename a field in both places
    // or its value is no longer written to it.
    for (const auto& [nome, formato] : {std::pair{"xSubTotal", "#,##0.00"}, {"xPrecoMascara", "#,##0.00"},
                                        {"xTotalPrCusto", "#,##0.00"}, {"xLucro", "#,##0.00"},
                                        {"xMargemVendida", "0.00 %"}, {"xMarkup", "0.00 %"}})
        rcd::campoValor(cdsRelCupomItem, nome, formato);
    cdsRelCupomItem->OnCalcFields = cdsRelCupomItemCalcFields;
}

void TDMRelClient::cdsRelCupomItemCalcFields(TClientDataSet& ds)
{
    TField* v = ds.FindField(QStringLiteral("VALIDADO"));
    // The code is trimmed because a fixed-width column pads it with blanks. The comparison is
    // case-sensitive, and a missing, NULL or other value reads as open.
    ds.FieldByName(QStringLiteral("xFechado"))
        .SetAsString(v && v->AsString().trimmed() == QLatin1String("S") ? QStringLiteral("Cupom Fechado.") : QStringLiteral("Cupom Aberto."));
    const Money qtd = rcd::valor(ds, "QUANTIDADE");
    const Money preco = rcd::valor(ds, "PRECO");
    const Money desconto = rcd::valor(ds, "VALORDESCONTO");
    // The line after the item's own discount, or its surcharge when it has no discount.
    const Money sub = (desconto > Money() ? preco.mul(qtd) - desconto : preco.mul(qtd) + rcd::valor(ds, "VALORACRESCIMO"))
                          .rounded(2, Rounding::HalfAwayFromZero);
    // Cost is left unrounded, while sub is already at two decimals. With price 10, quantity 3,
    // discount 2 and unit cost 7, sub is 28, custo 21 and xLucro 7.
    const Money custo = rcd::valor(ds, "PRECOCUSTO").mul(qtd);
    rcd::define(ds, "xSubTotal", sub);
    // The effective unit price after the discount or surcharge, 28 / 3 = about 9.33 in that
    // example; a zero quantity gives zero instead of a division by zero.
    rcd::define(ds, "xPrecoMascara", qtd.isZero() ? Money() : sub.div(qtd));
    rcd::define(ds, "xTotalPrCusto", custo);
    rcd::define(ds, "xLucro", sub - custo);
    // fromRaw takes scaled units, so this is the amount 100 used for the percentages.
    const Money cem = Money::fromRaw(100 * Money::Scale);
    const Money precoCusto = rcd::valor(ds, "PRECOCUSTO");
    // Both percentages are gains over cost and fall to zero when the cost is zero. This one uses
    // the discounted line, 28 / 21, giving about 33.33; xMarkup uses the undiscounted unit price,
    // 10 / 7, giving about 42.86.
    rcd::define(ds, "xMargemVendida", custo.isZero() ? Money() : sub.div(custo).mul(cem) - cem);
    rcd::define(ds, "xMarkup", precoCusto.isZero() ? Money() : preco.div(precoCusto).mul(cem) - cem);
}

bool TDMRelClient::SelecionaRelCupomItem(const QDate& dInicio, const QDate& dFim, const SqlFragment& sSqlCompl)
{
    const int empresa = DMClient ? DMClient->idEmpresa_DM : 0;
    // The inner join leaves out receipts without items and repeats the CU columns on each item
    // row, so receipt totals must not be summed over rows. The bound values follow the order of
    // the question marks, and between includes both dates. The text ends inside the where clause,
    // which sSqlCompl has to continue with its own "and".
    const SqlFragment fixed(
        QStringLiteral(
            "select CU.*, CI.ID as ID_ITEM, CI.ID_PRODUTO, CI.QUANTIDADE, CI.PRECO, CI.PRECOCUSTO, CI.VALORDESCONTO, "
            "CI.VALORACRESCIMO, CI.VALORTOTAL, CI.TAXADESCONTO as TAXADESCONTO_1, CI.TAXAACRESCIMO as TAXAACRESCIMO_1, "
            "P.CODBAR, P.DESCRICAOECF, C.NOME as NOMECLIENTE, C.RAZAO, C.CPF, C.CNPJ, C.ENDERECO, C.ENDERECONUM, "
            "C.COMPLEMENTO, C.BAIRRO, C.CEP, C.UF, C.FONE1 as FONECLIENTE1, C.CELULAR1 as CELULARCLIENTE1, "
            "M.NOMEACENTUADO as CIDADE, FP.DESCRICAO as FORMADEPAGAMENTO, FP.DESCONTO as DESCONTOFP, "
            "FP.ACRESCIMO as ACRESCIMOFP, I.PORCICMS as ICMS_APLICADA, CF.DESCRICAOLONGA as DESCRICAOCFOP, "
            "V.NOME as NOMEVENDEDOR "
            "from CUPOMFISCAL CU "
            "inner join CUPOMITEM CI on CI.IDCUPOM = CU.IDCUPOM and CI.ID_EMPRESA = CU.ID_EMPRESA "
            "left join PRODUTO P on P.ID = CI.ID_PRODUTO "
            "left join CLIENTE C on C.ID = CU.ID_CLIENTE and C.ID_EMPRESA = CU.ID_EMPRESA "
            "left join MUNICIPIO M on M.ID = C.ID_MUNICIPIO "
            "left join FORMAPAGAMENTO FP on FP.ID = CU.ID_FORMAPAGAMENTO and FP.ID_EMPRESA = CU.ID_EMPRESA "
            "left join ICMS I on I.ID = CU.ID_ICMS "
            "left join CFOP CF on CF.ID = CU.ID_CFOP "
            "left join VENDEDOR V on V.ID = CU.ID_VENDEDOR and V.ID_EMPRESA = CU.ID_EMPRESA "
            "where CU.ID_EMPRESA = ? and CU.DATA between ? and ?"),
        {empresa, dInicio, dFim});
    return Seleciona(*cdsRelCupomItem, MontaSQL(fixed, sSqlCompl, SqlFragment(QStringLiteral(" order by CU.IDCUPOM, CI.ID"))),
                     QStringLiteral("Relatório Cupom Itens"));
}

