// The sales reports over receipts: receipt lists with names and per-receipt cost and
// pieces, sums over periods, payment totals per payment type, the client payment
// analysis, the turnover of items, and the checks that refuse to delete a salesperson
// or a region with sales. None adds a company condition of its own: the joins tie client,
// payment form and salesperson to the receipt's company and callers add the company in
// their fragment (aliases CU, C, U, F, V, vr, CP, TP, CI).
#include "data/sales/CupomVenda.h"
#include "data/sales/PagamentoSemTroco.h"
#include "data/sales/VendasComum.h"

#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"

namespace vendas_relatorios {

namespace vc = vendas_comum;

// The names the report lists add to the receipt's columns.
const QString kNomes = QStringLiteral(
    "C.NOME as NomeDizimista, U.NOME as NomeUsuario, V.NOME as NomeVendedor, F.DESCRICAO as FormaPagamento");

// The receipt with its client, user, payment form and salesperson (each of the receipt's
// company). Outer joins: a sale whose client, user, payment form or salesperson row is gone
// stays in the lists and in their sums, with that name empty.
const QString kJuncoes = QStringLiteral(
    " from CUPOMFISCAL CU"
    " left join CLIENTE C on C.ID = CU.ID_CLIENTE and C.ID_EMPRESA = CU.ID_EMPRESA"
    " left join USUARIO U on U.PKIDUSUARIO = CU.ID_USUARIO"
    " left join FORMAPAGAMENTO F on F.ID = CU.ID_FORMAPAGAMENTO and F.ID_EMPRESA = CU.ID_EMPRESA"
    " left join VENDEDOR V on V.ID = CU.ID_VENDEDOR and V.ID_EMPRESA = CU.ID_EMPRESA");

// The cost and pieces of each receipt from its items, summed once per receipt (a join
// that repeats the receipt, as the salesperson's regions do, does not repeat its items).
// Each item's cost is its quantity times its unit cost as stored (1.000 at 0,4167 cost
// 416,70), kept to four decimals before the sum. Every receipt has its row (0 and 0 without
// items), so the join is an inner one, which the server runs as one pass over the items
// instead of one pass per receipt.
const QString kJuncaoItens = QStringLiteral(
    " inner join (select S.IDCUPOM, S.ID_EMPRESA, sum(S.CUSTO) as TOTALCUSTO, sum(S.PECAS) as PECAS from ("
    "select CI.IDCUPOM, CI.ID_EMPRESA, cast(CI.QUANTIDADE * CI.PRECOCUSTO as decimal(18,4)) as CUSTO, CI.QUANTIDADE as PECAS"
    " from CUPOMITEM CI"
    " union all select CZ.IDCUPOM, CZ.ID_EMPRESA, 0, 0 from CUPOMFISCAL CZ) S"
    " group by S.IDCUPOM, S.ID_EMPRESA) IT"
    " on IT.IDCUPOM = CU.IDCUPOM and IT.ID_EMPRESA = CU.ID_EMPRESA");

// The receipt columns of the consultation list, in the order its callers' order clauses
// count on (" Order By 9, 1, 42 ": ID_ECF, IDCUPOM, PLACAVEICULO).
const char* const kColunasAntes[] = {
    "IDCUPOM", "ID_EMPRESA", "ID_CLIENTE", "ID_FORMAPAGAMENTO", "ID_ICMS", "ID_VENDEDOR", "ID_CFOP", "ID_USUARIO", "ID_ECF",
    "COO", "DATA", "TOTALBRUTO", "TAXAACRESCIMO", "TAXADESCONTO", "TOTALLIQUIDO", "TOTICMS", "TOTISS", "TOTPIS",
    "TOTCOFINS", "TAXAPIS", "TAXACOFINS", "VALIDADO", "COMISSAO", "DATA_ALT", "HORA", "DESCONTO", "ACRESCIMO",
    "VALORFINAL", "VALORRECEBIDO", "TROCO", "NUM_ORCAMENTO", "ID_ORCAMENTO_TRANSFERIDO", "NUMERO", "SERIE",
    "BASE_CALC_ICMS_ST", "VALOR_ICMS_ST", "XMLNFEGERADO", "XMLNFEENVIADO", "TROCA", "ID_TRANSPORTADORA", "TIPO_FRETE",
    "PLACAVEICULO", "UFVEICULO", "QTDEVOLUME", "ESPECIEVOLUME", "MARCAVOLUME", "NUMERACAOVOLUME", "PESOLIQUIDO",
    "PESOBRUTO", "NUMEROLACRES", "TOTALTROCA"};
const char* const kColunasDepois[] = {
    "TIPO_OPERACAO", "QTDVOLUME", "DESCONTO_NO_ITEM", "ACRESCIMO_NO_ITEM", "CHAVE_ACESSO", "DIGITO_CHAVE_ACESSO",
    "UF_EMBARQUE", "LOCAL_EMBARQUE", "INFORMACOES_ADD_FISCO", "INFORMACOES_ADD_CONTRIBUINTE",
    "INFORMACOES_ADD_COMPLEMENTARES", "TAXA_ICMS", "BASE_CALC_ICMS", "TOTIPI", "TOTAL_FRETE", "TOTAL_SEGURO",
    "NFE_SITUACAO", "RESPOSTA_SEFAZ", "TOTAL_IBPT_NACIONAL_FEDERAL", "TOTAL_IBPT_IMPORTADO_FEDERAL", "TOTAL_IBPT_ESTADUAL",
    "TOTAL_IBPT_MUNICIPAL", "VERSAO_IBPT", "TRANSP_RNTC", "EXPEDICAO", "DT_INICIO_EXP", "HR_INICIO_EXP", "DT_FIM_EXP",
    "HR_FIM_EXP", "ID_USER_EXP", "UF_SAIDAPAIS", "LOCAL_EXPORTA", "LOCAL_DESPACHO", "MODELO_NF",
    "OUTRAS_DESPESAS_ACESSORIAS", "INDICADOR_FORMA_PAGAMENTO", "TRANSFERIU_CENTRAL", "CPF_CNPJ_CLIENTE", "FINALIDADE",
    "CARTA_CORRECAO"};

QString Lista(const char* const* nomes, size_t n)
{
    QStringList l;
    for (size_t i = 0; i < n; ++i) l << QStringLiteral("CU.") + QString::fromLatin1(nomes[i]);
    return l.join(QStringLiteral(", "));
}

// The statement of the consultation list, up to (not including) the caller's order.
SqlFragment ConsultaCupons(const QDate& inicio, const QDate& fim, const SqlFragment& compl_, bool dataCaixa)
{
    const QString antes = Lista(kColunasAntes, std::size(kColunasAntes));
    const QString depois = Lista(kColunasDepois, std::size(kColunasDepois));
    const QString somas = QStringLiteral("IT.TOTALCUSTO, IT.PECAS");
    const QString nomesAgrupados = QStringLiteral("C.NOME, U.NOME, V.NOME, F.DESCRICAO");
    SqlFragment f(QStringLiteral("select ") + antes + QStringLiteral(", ") + kNomes
                      + QStringLiteral(", coalesce(IT.TOTALCUSTO, 0) as TotalCusto, coalesce(IT.PECAS, 0) as QuantidadePecas, ")
                      + depois + kJuncoes
                      // The regions are there to filter on: a salesperson without one keeps his sales.
                      + QStringLiteral(" left join VENDEDOR_REGIAO vr on vr.ID_EMPRESA = CU.ID_EMPRESA"
                                       " and vr.ID_VENDEDOR = CU.ID_VENDEDOR")
                      + kJuncaoItens + QStringLiteral(" where ") + (dataCaixa ? QStringLiteral("CU.DT_CAIXA") : QStringLiteral("CU.DATA"))
                      + QStringLiteral(" between ? and ?"),
                  {inicio, fim});
    f.append(compl_);
    // One row per receipt however many regions its salesperson has.
    f.append(SqlFragment(QStringLiteral(" group by ") + antes + QStringLiteral(", ") + nomesAgrupados + QStringLiteral(", ")
                         + somas + QStringLiteral(", ") + depois));
    return f;
}

// The payment lines per payment type (DESCRICAO, ValorPagto, SOMAR_CAIXA).
const QString kPagamentos = QStringLiteral(
    " from CUPOMFISCAL CU"
    " inner join CUPOMPAGAMENTO CP on CP.IDCUPOM = CU.IDCUPOM and CP.ID_EMPRESA = CU.ID_EMPRESA"
    " inner join TIPOPAGAMENTO TP on TP.ID = CP.ID_TIPOPAGAMENTO"
    " left join VENDEDOR V on V.ID = CU.ID_VENDEDOR and V.ID_EMPRESA = CU.ID_EMPRESA");

SqlFragment Periodo(const QString& coluna, bool usar, const QDate& inicio, const QDate& fim)
{
    if (!usar) return SqlFragment();
    return SqlFragment(QStringLiteral(" and ") + coluna + QStringLiteral(" between ? and ?"), {inicio, fim});
}

// The sales check's message: "Atenção...", the first line, "(" the name ")", the last line.
void AvisaVendas(const QString& primeira, const QString& nome, const QString& ultima)
{
    BringApplicationToFront();
    ShowMessage(QStringLiteral("Atenção...\n") + primeira + QStringLiteral("\n(") + nome + QStringLiteral(")\n") + ultima);
}

}  // namespace vendas_relatorios

namespace vrel = vendas_relatorios;
namespace vc = vendas_comum;

// ---------------------------------------------------------------------- TDMClient

bool TDMClient::RelCupom(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlCompl, bool bUsarData)
{
    vc::ControlesDesligados controles(*cdsCupomRel);
    return Seleciona(*cdsCupomRel,
                     SqlFragment(QStringLiteral("select CU.*, ") + vrel::kNomes
                                 + QStringLiteral(", cast(coalesce(IT.TOTALCUSTO, 0) as decimal(18,6)) as TotalCusto, "
                                                  "coalesce(IT.PECAS, 0) as QuantidadePecas")
                                 + vrel::kJuncoes + vrel::kJuncaoItens + QStringLiteral(" where 1=1"))
                         + vrel::Periodo(QStringLiteral("CU.DATA"), bUsarData, pDtInicio, pDtFim) + pSqlCompl
                         + SqlFragment(QStringLiteral(" order by CU.IDCUPOM")),
                     QStringLiteral("Relatório Cupom 2"));
}

bool TDMClient::RelCupomRelatorio(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlCompl,
                                  const SqlFragment& pSqlOrdem, bool pDT_Caixa)
{
    vc::ControlesDesligados controles(*cdsCupomRel);
    return Seleciona(*cdsCupomRel, vrel::ConsultaCupons(pDtInicio, pDtFim, pSqlCompl, pDT_Caixa) + pSqlOrdem,
                     QStringLiteral("Relatório Cupom Consulta"));
}

bool TDMClient::SomatorioPeriodoCupom(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlCompl)
{
    return AbreRascunho(*sds_Con_2Camadas,
                        SqlFragment(QStringLiteral("select sum(CU.TOTALBRUTO) as TOTALBRUTO, sum(CU.DESCONTO) as DESCONTO, "
                                                   "sum(CU.ACRESCIMO) as ACRESCIMO, sum(CU.TOTALLIQUIDO) as TOTALLIQUIDO, "
                                                   "sum(CU.VALORFINAL) as VALORFINAL, sum(CU.VALORRECEBIDO) as VALORRECEBIDO, "
                                                   "sum(CU.TROCO) as TROCO")
                                        + vrel::kJuncoes + QStringLiteral(" where CU.DATA between ? and ?"),
                                    {pDtInicio, pDtFim})
                            + pSqlCompl,
                        QStringLiteral("Relatório Cupom Somatorio"));
}

bool TDMClient::PegaSomaCupom(const SqlFragment& sSQLWhere, Money& dSomaValorBruto, Money& dSomaValorLiquido,
                              Money& dSomaValorCusto, Money& dPecas, double& iQuantidade)
{
    dSomaValorBruto = dSomaValorLiquido = dSomaValorCusto = dPecas = Money();
    iQuantidade = 0;
    const bool cupons = AbreRascunho(
        *sds_Exec_2Camadas,
        SqlFragment(QStringLiteral("select sum(CU.TOTALBRUTO) as TOTALBRUTO, sum(CU.DESCONTO) as DESCONTO, "
                                   "sum(CU.ACRESCIMO) as ACRESCIMO, sum(CU.TOTALLIQUIDO) as TOTALLIQUIDO, "
                                   "sum(CU.VALORFINAL) as VALORFINAL, sum(CU.VALORRECEBIDO) as VALORRECEBIDO, "
                                   "sum(CU.TROCO) as TROCO, count(*) as ContaQtd from CUPOMFISCAL CU Where 1=1 "))
            + sSQLWhere,
        QStringLiteral("Soma Valores - Cupom de Venda."));
    // A failed first step gives false; the second is not run on top of it.
    if (!cupons && !sds_Exec_2Camadas->Active()) return false;
    if (cupons) {
        dSomaValorBruto = vc::ValorCampo(*sds_Exec_2Camadas, QStringLiteral("TOTALBRUTO"));
        dSomaValorLiquido = vc::ValorCampo(*sds_Exec_2Camadas, QStringLiteral("TOTALLIQUIDO"));
        iQuantidade = sds_Exec_2Camadas->FieldByName(QStringLiteral("ContaQtd")).AsInteger();
    }
    TClientDataSet& itens = vc::Rascunho(*cdsExecSQL__);
    const bool ok = AbreRascunho(
        itens,
        SqlFragment(QStringLiteral("select sum(CI.QUANTIDADE) as QtdPecas, sum(CI.QUANTIDADE * CI.PRECOCUSTO) as TotalPrCusto, "
                                   "count(*) as ContaQtd from CUPOMFISCAL CU inner join CUPOMITEM CI "
                                   "on CI.IDCUPOM = CU.IDCUPOM and CI.ID_EMPRESA = CU.ID_EMPRESA Where 1=1 "))
            + sSQLWhere,
        QStringLiteral("Soma Valores - Cupom de Venda/Itens..."));
    if (!ok && !itens.Active()) return false;
    if (ok) {
        dSomaValorCusto = vc::ValorCampo(itens, QStringLiteral("TotalPrCusto"));
        dPecas = vc::ValorCampo(itens, QStringLiteral("QtdPecas"));
    }
    return true;
}

bool TDMClient::SelecionaCupomPagamentosPeriodo(const QDate& dInicio, const QDate& dFim, const SqlFragment& pSqlCompl,
                                                bool bUsarData, bool bUsarDataCaixa)
{
    return AbreRascunho(*sds_Con_2Camadas,
                        SqlFragment(QStringLiteral("select TP.DESCRICAO, sum(") + PagamentoSemTroco::Valor(QStringLiteral("CP"), QStringLiteral("CU"))
                                    + QStringLiteral(") as ValorPagto, TP.SOMAR_CAIXA")
                                    + vrel::kPagamentos + QStringLiteral(" where 1=1"))
                            + vrel::Periodo(bUsarDataCaixa ? QStringLiteral("CU.DT_CAIXA") : QStringLiteral("CU.DATA"), bUsarData,
                                            dInicio, dFim)
                            + pSqlCompl + SqlFragment(QStringLiteral(" group by TP.DESCRICAO, TP.SOMAR_CAIXA")),
                        QStringLiteral("Cupom Pagamentos Período"));
}

bool TDMClient::SelecionaCupomPagamentosPeriodoPorRegiao(const QDate& dInicio, const QDate& dFim,
                                                         const SqlFragment& pSqlCompl, bool bUsarData)
{
    // Each payment line once, however many region rows of its salesperson meet the condition.
    return AbreRascunho(*sds_Con_2Camadas,
                        SqlFragment(QStringLiteral("select X.DESCRICAO, sum(X.VALOR) as ValorPagto, X.SOMAR_CAIXA from ("
                                                   "select distinct CP.ID, ") + PagamentoSemTroco::Valor(QStringLiteral("CP"), QStringLiteral("CU"))
                                    + QStringLiteral(" as VALOR, TP.DESCRICAO, TP.SOMAR_CAIXA")
                                    + vrel::kPagamentos
                                    + QStringLiteral(" inner join VENDEDOR_REGIAO vr on vr.ID_EMPRESA = CU.ID_EMPRESA"
                                                     " and vr.ID_VENDEDOR = CU.ID_VENDEDOR where 1=1"))
                            + vrel::Periodo(QStringLiteral("CU.DATA"), bUsarData, dInicio, dFim) + pSqlCompl
                            + SqlFragment(QStringLiteral(") X group by X.DESCRICAO, X.SOMAR_CAIXA")),
                        QStringLiteral("Cupom Pagamentos Período"));
}

bool TDMClient::GiroSaidaProduto_Cupom(const QDate& pDtInicio, const QDate& pDtFim, const SqlFragment& pSqlComp, Money& dQtd,
                                       Money& dValorCusto, Money& dValorLiquido)
{
    dQtd = dValorCusto = dValorLiquido = Money();
    const bool ok = AbreRascunho(
        *sds_Con_2Camadas,
        // An empty discount, surcharge or cost counts as 0: the item's sale is still summed.
        SqlFragment(QStringLiteral("select sum(CI.QUANTIDADE) as Qtd, "
                                   "sum(CI.QUANTIDADE * coalesce(CI.PRECOCUSTO, 0)) as VendaCusto, "
                                   "sum(CI.QUANTIDADE * coalesce(CI.PRECO, 0) - coalesce(CI.VALORDESCONTO, 0) "
                                   "+ coalesce(CI.VALORACRESCIMO, 0)) as VendaLiquida "
                                   "from CUPOMFISCAL CU inner join CUPOMITEM CI on CI.IDCUPOM = CU.IDCUPOM "
                                   "and CI.ID_EMPRESA = CU.ID_EMPRESA where CU.VALIDADO = 'S' and CU.DATA between ? and ?"),
                    {pDtInicio, pDtFim})
            + pSqlComp,
        QStringLiteral("Pega Valores Cupom Item - Giro Saida"));
    if (!ok) return false;
    dQtd = vc::ValorCampo(*sds_Con_2Camadas, QStringLiteral("Qtd"));
    dValorCusto = vc::ValorCampo(*sds_Con_2Camadas, QStringLiteral("VendaCusto"));
    dValorLiquido = vc::ValorCampo(*sds_Con_2Camadas, QStringLiteral("VendaLiquida"));
    return true;
}

bool TDMClient::VendedorComVendas(int iID_Vendedor)
{
    TClientDataSet& ds = *sds_Con_2Camadas;
    if (!AbreRascunho(ds,
                      SqlFragment(QStringLiteral("select first 1 V.NOME from CUPOMFISCAL CU inner join VENDEDOR V "
                                                 "on V.ID = CU.ID_VENDEDOR and V.ID_EMPRESA = CU.ID_EMPRESA "
                                                 "where V.ID = ? and V.ID_EMPRESA = ?"),
                                  {iID_Vendedor, idEmpresa_DM}),
                      QStringLiteral("Verifica o vendedor ja possui vendas")))
        return false;
    vrel::AvisaVendas(QStringLiteral("O Vendedor ja possui vendas cadastradas :"), ds.Fields(0).AsString().trimmed(),
                      QStringLiteral("O Vendedor não será excluida!"));
    return true;
}

// ---------------------------------------------------------------------- TDMClient2

bool TDMClient2::SelecionarCupom_ResumoPagto(const SqlFragment& sSqlCompl)
{
    vc::ControlesDesligados controles(*cdsCupom_ResumoPagto);
    return Seleciona(*cdsCupom_ResumoPagto,
                     SqlFragment(QStringLiteral("select TP.DESCRICAO, sum(") + PagamentoSemTroco::Valor(QStringLiteral("CP"), QStringLiteral("CU"))
                                     + QStringLiteral(") as ValorPagto, TP.SOMAR_CAIXA from CUPOMFISCAL CU"
                                                " inner join CUPOMPAGAMENTO CP on CP.IDCUPOM = CU.IDCUPOM"
                                                " and CP.ID_EMPRESA = CU.ID_EMPRESA"
                                                " inner join TIPOPAGAMENTO TP on TP.ID = CP.ID_TIPOPAGAMENTO where 1=1"))
                         + sSqlCompl + SqlFragment(QStringLiteral(" group by TP.DESCRICAO, TP.SOMAR_CAIXA")),
                     QStringLiteral("Seleciona Cupom Resumo Pagamentos"));
}

bool TDMClient2::SelecionarCupom_AnaliseClientePagto(const SqlFragment& sSqlCompl)
{
    // The payments of the client's sales only (closed, not cancelled, not exchanges). The client's
    // salesperson's regions are there to filter on; each payment line counts once, also when the
    // client has no city, salesperson or region. A client is its number in its company: two
    // clients named alike, or numbered alike in two companies, come apart, each one's rows together.
    const QString colunas = QStringLiteral(
        "X.NOMECLI, X.ENDERECO, X.BAIRRO, X.CEP, X.NOMEMUNIC, X.UF, X.FONE1, X.CELULAR1, X.LIMITE_CREDITO, X.RAZAO, X.CPF, "
        "X.CNPJ, X.RENDA_FATURAMENTO, X.ITENS, X.ID, X.ID_EMPRESA");
    vc::ControlesDesligados controles(*cdsCupomAnaliseCliente);
    return Seleciona(
        *cdsCupomAnaliseCliente,
        SqlFragment(QStringLiteral("select X.DESCRICAO, sum(X.VALOR) as ValorPagto, X.SOMAR_CAIXA, ") + colunas
                    + QStringLiteral(" from (select distinct CP.ID as ID_PAGAMENTO, ")
                    + PagamentoSemTroco::Valor(QStringLiteral("CP"), QStringLiteral("CU"))
                    + QStringLiteral(" as VALOR, TP.DESCRICAO, TP.SOMAR_CAIXA, "
                                     "C.NOME as nomecli, C.ENDERECO || ',' || C.ENDERECONUM as endereco, C.BAIRRO, C.CEP, "
                                     "M.NOME as nomemunic, M.UF, C.FONE1, C.CELULAR1, C.LIMITE_CREDITO, C.RAZAO, C.CPF, C.CNPJ, "
                                     "C.RENDA_FATURAMENTO, 0 as itens, C.ID, C.ID_EMPRESA from CUPOMFISCAL CU"
                                     " inner join CUPOMPAGAMENTO CP on CP.IDCUPOM = CU.IDCUPOM and CP.ID_EMPRESA = CU.ID_EMPRESA"
                                     " inner join TIPOPAGAMENTO TP on TP.ID = CP.ID_TIPOPAGAMENTO"
                                     " inner join CLIENTE C on C.ID = CU.ID_CLIENTE and C.ID_EMPRESA = CU.ID_EMPRESA"
                                     " left join MUNICIPIO M on M.ID = C.ID_MUNICIPIO"
                                     " left join VENDEDOR V on V.ID = C.ID_VENDEDOR and V.ID_EMPRESA = C.ID_EMPRESA"
                                     " left join VENDEDOR_REGIAO vr on vr.ID_VENDEDOR = V.ID and vr.ID_EMPRESA = V.ID_EMPRESA"
                                     " where ") + CupomVenda::Condicao(QStringLiteral("CU")))
            + sSqlCompl
            + SqlFragment(QStringLiteral(") X group by X.DESCRICAO, X.SOMAR_CAIXA, ") + colunas
                          + QStringLiteral(" order by X.NOMECLI, X.ID_EMPRESA, X.ID")),
        QStringLiteral("Seleciona Cupom Resumo Pagamentos"));
}

bool TDMClient2::RegiaoComVendas(int iID_Regiao)
{
    TClientDataSet& ds = *sds_Con_2Camadas;
    if (!AbreRascunho(ds,
                      SqlFragment(QStringLiteral("select first 1 vr.DESCRICAO from CUPOMFISCAL CU inner join VENDEDOR V "
                                                 "on V.ID = CU.ID_VENDEDOR and V.ID_EMPRESA = CU.ID_EMPRESA "
                                                 "inner join VENDEDOR_REGIAO vr on vr.ID_VENDEDOR = V.ID "
                                                 "and vr.ID_EMPRESA = V.ID_EMPRESA where vr.ID = ?"),
                                  {iID_Regiao}),
                      QStringLiteral("Verifica se Região ja possui vendas")))
        return false;
    vrel::AvisaVendas(QStringLiteral("A Região ja possui vendas cadastradas :"), ds.Fields(0).AsString().trimmed(),
                      QStringLiteral("A Regão não será excluida!"));
    return true;
}
