// Selections of payables and of their payments.
#include "data/finance/LancamentosComum.h"

#include "data/SqlParametros.h"
#include "data/Transacao.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "platform/Exceptions.h"

namespace lc = lancamentos_comum;

namespace lancamentos_pagar {

// Builds the SELECT statements that list payables, their payments and totals per payment type, and
// loads each result into a dataset of the data module. The listings start from shared text pieces
// (supplier columns, joins, payment source), add a period condition where there is one, then the
// caller's filter, and Consulta adds the ordering and runs them. Queries on bare payable rows go
// through Parcelas, which fills one shared dataset. Since text is appended in sequence, a caller's
// filter must continue an open where clause. The last method differs: it reads a single number
// inside a transaction.
const QStringList kDatasPagar = {QStringLiteral("DT_EMISSAO"), QStringLiteral("DT_VENCIMENTO"), QStringLiteral("DT_ULT_PAGTO")};

// Ends with a comma and a space, so whatever select list uses it must go on with at least one more
// column. It also needs MUNICIPIO joined, which kJuncaoFornecedor provides. Both constants must
// stay above kSelectConsulta, because constants of one source file are initialized in the order
// they are defined.
const QString kColunasFornecedor = QStringLiteral(
    "FORNECEDOR.NOMEFANTASIA, FORNECEDOR.RAZAOSOCIAL, FORNECEDOR.CPF, FORNECEDOR.CNPJ, FORNECEDOR.FONE1, "
    "FORNECEDOR.CELULAR1, FORNECEDOR.EMAIL1, FORNECEDOR.ENDERECO, FORNECEDOR.ENDERECONUM, FORNECEDOR.COMPLEMENTO, "
    "FORNECEDOR.BAIRRO, MUNICIPIO.NOMEACENTUADO, FORNECEDOR.UF, FORNECEDOR.CEP, ");

// The supplier by its identifier alone (suppliers are shared by the companies).
const QString kJuncaoFornecedor = QStringLiteral(
    " inner join FORNECEDOR on (FORNECEDOR.ID = LANCAMENTO_A_PAGAR.ID_FORNECEDOR)"
    " left join MUNICIPIO on (MUNICIPIO.ID = FORNECEDOR.ID_MUNICIPIO)"
    " left join TIPODOCUMENTO on (TIPODOCUMENTO.ID = LANCAMENTO_A_PAGAR.ID_TIPO_DOCUMENTO)");

// One row per payable. The closing "where 1=1" is always true and is there so that each later
// condition can be appended as " and ...", with or without a filter. The inner join to FORNECEDOR
// drops a payable whose supplier row doesn't exist, while a missing city or document type only
// leaves those columns null.
const QString kSelectConsulta = QStringLiteral("select ") + kColunasFornecedor
    + QStringLiteral(
        "LANCAMENTO_A_PAGAR.ID, LANCAMENTO_A_PAGAR.ID_FORNECEDOR, LANCAMENTO_A_PAGAR.ID_TIPO_DOCUMENTO, "
        "LANCAMENTO_A_PAGAR.ID_CHEQUE_EXT, LANCAMENTO_A_PAGAR.ID_USUARIO, LANCAMENTO_A_PAGAR.TIPO_LANCAMENTO, "
        "LANCAMENTO_A_PAGAR.NUM_NOTA, LANCAMENTO_A_PAGAR.PARCELA, LANCAMENTO_A_PAGAR.PARCELA_DE, "
        "LANCAMENTO_A_PAGAR.DT_VENCIMENTO, LANCAMENTO_A_PAGAR.DT_EMISSAO, LANCAMENTO_A_PAGAR.VALOR, "
        "LANCAMENTO_A_PAGAR.NUM_DOCUMENTO, LANCAMENTO_A_PAGAR.DT_ULT_PAGTO, LANCAMENTO_A_PAGAR.TOTAL_PAGO, "
        "LANCAMENTO_A_PAGAR.QTD_PAGTOS, TIPODOCUMENTO.DESCRICAO as TipoDeDocumentos, LANCAMENTO_A_PAGAR.TOTAL_MULTA, "
        "LANCAMENTO_A_PAGAR.TOTAL_JUROS, LANCAMENTO_A_PAGAR.TOTAL_DESCONTO, LANCAMENTO_A_PAGAR.ID_EMPRESA, "
        "LANCAMENTO_A_PAGAR.TOTAL_OUTROS, (LANCAMENTO_A_PAGAR.DT_VENCIMENTO - LANCAMENTO_A_PAGAR.DT_EMISSAO) as Prazo, "
        "LANCAMENTO_A_PAGAR.IND_AUTORIZACAO, LANCAMENTO_A_PAGAR.OBS, LANCAMENTO_A_PAGAR.ID_PLANO_CONTA "
        "from LANCAMENTO_A_PAGAR")
    + kJuncaoFornecedor + QStringLiteral(" where 1=1");

// One row per payment, not per payable: a payable without payments doesn't appear. The payable is
// matched by identifier and company together. TIPOPAGAMENTO is a left join, so a payment without a
// known type still counts in lists and sums. No where clause is included; the user of this text
// adds it.
const QString kFromPagamentos = QStringLiteral(
    " from LANCAMENTO_A_PAGAR_PG"
    " inner join LANCAMENTO_A_PAGAR on (LANCAMENTO_A_PAGAR.ID = LANCAMENTO_A_PAGAR_PG.ID_LANCAMENTO_A_PAGAR and "
    "LANCAMENTO_A_PAGAR.ID_EMPRESA = LANCAMENTO_A_PAGAR_PG.ID_EMPRESA)")
    + kJuncaoFornecedor
    + QStringLiteral(" left join TIPOPAGAMENTO on (TIPOPAGAMENTO.ID = LANCAMENTO_A_PAGAR_PG.ID_TIPO_PAGAMENTO)");

// Takes sql by value, so the appends change a copy and the caller's fragment stays as it was. The
// filter has to go in before the ordering, since SQL accepts no condition after order by.
bool Consulta(TDMClient2& m, TClientDataSet& ds, SqlFragment sql, const SqlFragment& compl_, const SqlFragment& ordem,
              const QString& rotulo)
{
    sql.append(compl_);
    sql.append(ordem);
    // A named local, so it lives until Seleciona has returned; as an unnamed temporary it would be
    // destroyed before the query ran.
    lc::ControlesDesligados controles(ds);
    return m.Seleciona(ds, sql, rotulo);
}

// Loads bare payable rows into cdsLancamento_A_Pagar, whichever method asks, so a new selection
// through here works on the same dataset as the previous one. The document type list is renewed
// before the rows are loaded.
bool Parcelas(TDMClient2& m, const SqlFragment& sql, const QString& rotulo, bool desligaControles)
{
    TClientDataSet& ds = *m.cdsLancamento_A_Pagar;
    lc::RenovaLista(m, QStringLiteral("cdsLancLookTipoDocumento"));
    // The guard is tied to its scope, so the case without it has to return before the guard is
    // declared.
    if (!desligaControles) return m.Seleciona(ds, sql, rotulo);
    lc::ControlesDesligados controles(ds);
    return m.Seleciona(ds, sql, rotulo);
}

}  // namespace lancamentos_pagar

namespace lpag = lancamentos_pagar;

// The where clause is already open in kSelectConsulta, so sSqlCompl must begin with " and " or be
// empty.
bool TDMClient2::SelecionarLancamento_A_Pagar(const SqlFragment& sSqlCompl, const SqlFragment& sSqlOrdem)
{
    return lpag::Consulta(*this, *cdsConsulta_A_Pagar, lpag::kSelectConsulta, sSqlCompl, sSqlOrdem,
                          QStringLiteral("Lançamento A Pagar Consulta."));
}

bool TDMClient2::SelecionarLancamento_A_Pagar_Periodo(const QString& sCampoData, const QDate& dInicio, const QDate& dFinal,
                                                      const SqlFragment& sSqlCompl, const SqlFragment& sSqlOrdem)
{
    const QString rotulo = QStringLiteral("Lançamento A Pagar Consulta Periodo.");
    // A column name can't be bound as a query parameter and has to become part of the SQL text, so
    // it is first checked against kDatasPagar. An empty result means the name was refused, and the
    // method returns false without running a query.
    const QString data = lc::ColunaDataPermitida(sCampoData, QStringLiteral("LANCAMENTO_A_PAGAR"), lpag::kDatasPagar, rotulo);
    if (data.isEmpty()) return false;
    SqlFragment sql(lpag::kSelectConsulta + QStringLiteral(" and "));
    sql.append(SqlParametros::PeriodoDias(data, dInicio, dFinal));
    return lpag::Consulta(*this, *cdsConsulta_A_Pagar, sql, sSqlCompl, sSqlOrdem, rotulo);
}

// Payable columns repeat on each payment row. A payable paid in three parts gives three rows, each
// with its own VVL_PAGO but the same TOTAL_PAGO, so adding up TOTAL_PAGO over the rows would count
// it three times.
bool TDMClient2::SelecionarLancamento_A_Pagar_Periodo_PG(const QDate& dInicio, const QDate& dFinal, const SqlFragment& sSqlCompl,
                                                         const SqlFragment& sSqlOrdem)
{
    SqlFragment sql(QStringLiteral("select ") + lpag::kColunasFornecedor
                    + QStringLiteral(
                        "LANCAMENTO_A_PAGAR.ID, LANCAMENTO_A_PAGAR.ID_FORNECEDOR, LANCAMENTO_A_PAGAR.ID_TIPO_DOCUMENTO, "
                        "LANCAMENTO_A_PAGAR.ID_CHEQUE_EXT, LANCAMENTO_A_PAGAR.ID_USUARIO, LANCAMENTO_A_PAGAR.TIPO_LANCAMENTO, "
                        "LANCAMENTO_A_PAGAR.NUM_NOTA, LANCAMENTO_A_PAGAR.PARCELA, LANCAMENTO_A_PAGAR.PARCELA_DE, "
                        "LANCAMENTO_A_PAGAR.DT_VENCIMENTO, LANCAMENTO_A_PAGAR.VALOR, LANCAMENTO_A_PAGAR.NUM_DOCUMENTO, "
                        "LANCAMENTO_A_PAGAR.DT_ULT_PAGTO, LANCAMENTO_A_PAGAR.TOTAL_PAGO, LANCAMENTO_A_PAGAR.QTD_PAGTOS, "
                        "TIPODOCUMENTO.DESCRICAO as TipoDeDocumentos, LANCAMENTO_A_PAGAR.TOTAL_MULTA, "
                        "LANCAMENTO_A_PAGAR.TOTAL_JUROS, LANCAMENTO_A_PAGAR.TOTAL_DESCONTO, "
                        "LANCAMENTO_A_PAGAR_PG.DT_PAGAMENTO as V_DT_PAGAMENTO, LANCAMENTO_A_PAGAR_PG.VALOR as VVL_PAGO, "
                        "LANCAMENTO_A_PAGAR_PG.VALOR_JUROS as VVL_JUROS, LANCAMENTO_A_PAGAR_PG.VALOR_MULTA as VVL_MORA, "
                        "LANCAMENTO_A_PAGAR_PG.VALOR_DESCONTO as VVL_DESCONTO, "
                        "LANCAMENTO_A_PAGAR_PG.ID_TIPO_PAGAMENTO as V_ID_TIPO_PAGAMENTO, LANCAMENTO_A_PAGAR_PG.ID_PLANO_CONTA, "
                        "LANCAMENTO_A_PAGAR_PG.ID_CAIXA, LANCAMENTO_A_PAGAR_PG.ID_CAIXA_MOVIMENTO, "
                        "TIPOPAGAMENTO.DESCRICAO as V_TipoDePagamento, LANCAMENTO_A_PAGAR.TOTAL_OUTROS, "
                        "LANCAMENTO_A_PAGAR_PG.VALOR_OUTROS as VV_OUTROS, "
                        "(LANCAMENTO_A_PAGAR.DT_VENCIMENTO - LANCAMENTO_A_PAGAR.DT_EMISSAO) as Prazo, "
                        "LANCAMENTO_A_PAGAR.IND_AUTORIZACAO")
                    + lpag::kFromPagamentos + QStringLiteral(" where "));
    // The text ends in a bare " where ", so the period must be the first condition and sSqlCompl
    // has to continue it with " and ".
    sql.append(SqlParametros::PeriodoDias(QStringLiteral("LANCAMENTO_A_PAGAR_PG.DT_PAGAMENTO"), dInicio, dFinal));
    return lpag::Consulta(*this, *cdsConsulta_A_Pagar_PG, sql, sSqlCompl, sSqlOrdem,
                          QStringLiteral("Lançamento A Pagar Pagamento Consulta Periodo."));
}

// Groups by the description of the payment type, not by its identifier: two types with the same
// description and the same SOMAR_CAIXA are added into one row. The result goes through
// sds_Exec_2Camadas.
bool TDMClient2::SelecionarLancamento_A_Pagar_Periodo_PG_Agrupar(const QDate& dInicio, const QDate& dFinal,
                                                                 const SqlFragment& sSqlCompl)
{
    SqlFragment sql(QStringLiteral(
                        "select TIPOPAGAMENTO.DESCRICAO as V_TipoDePagamento, TIPOPAGAMENTO.DESCRICAO as V_TipoDePagamento, "
                        "sum(LANCAMENTO_A_PAGAR_PG.VALOR) as VVL_PAGO, sum(LANCAMENTO_A_PAGAR_PG.VALOR_JUROS) as VVL_JUROS, "
                        "sum(LANCAMENTO_A_PAGAR_PG.VALOR_MULTA) as VVL_MORA, "
                        "sum(LANCAMENTO_A_PAGAR_PG.VALOR_DESCONTO) as VVL_DESCONTO, TIPOPAGAMENTO.SOMAR_CAIXA")
                    + lpag::kFromPagamentos + QStringLiteral(" where "));
    sql.append(SqlParametros::PeriodoDias(QStringLiteral("LANCAMENTO_A_PAGAR_PG.DT_PAGAMENTO"), dInicio, dFinal));
    sql.append(sSqlCompl);
    // Added after the filter, because group by must follow the conditions; sSqlCompl therefore
    // can't carry an order by. SOMAR_CAIXA is listed because it is selected without an aggregate.
    sql.sql += QStringLiteral(" group by TIPOPAGAMENTO.DESCRICAO, TIPOPAGAMENTO.SOMAR_CAIXA");
    return Seleciona(lc::Rascunho(*sds_Exec_2Camadas), sql,
                     QStringLiteral("Lançamento A Pagar Pagamento Consulta Agrupada Periodo."));
}

// Sums per payment type identifier, so types 1 and 4 with equal descriptions stay two rows here,
// where the grouping by description could merge them. The result goes through sds_Con_2Camadas,
// apart from the other grouped query.
bool TDMClient2::SelecionaResumoTipoPagtoContaPagarPagas(const QDate& dInicio, const QDate& dFinal, const SqlFragment& sSqlCompl)
{
    SqlFragment sql(QStringLiteral(
                        "select sum(LANCAMENTO_A_PAGAR_PG.VALOR) as VVL_PAGO, sum(LANCAMENTO_A_PAGAR_PG.VALOR_JUROS) as VVL_JUROS, "
                        "sum(LANCAMENTO_A_PAGAR_PG.VALOR_MULTA) as VVL_MORA, "
                        "sum(LANCAMENTO_A_PAGAR_PG.VALOR_DESCONTO) as VVL_DESCONTO, "
                        "sum(LANCAMENTO_A_PAGAR_PG.VALOR_OUTROS) as VV_OUTROS, "
                        "LANCAMENTO_A_PAGAR_PG.ID_TIPO_PAGAMENTO as V_ID_TIPO_PAGAMENTO, "
                        "TIPOPAGAMENTO.DESCRICAO as V_TipoDePagamento")
                    + lpag::kFromPagamentos + QStringLiteral(" where "));
    sql.append(SqlParametros::PeriodoDias(QStringLiteral("LANCAMENTO_A_PAGAR_PG.DT_PAGAMENTO"), dInicio, dFinal));
    sql.append(sSqlCompl);
    // As with the other grouped query, this closes the conditions, so the filter may hold
    // conditions only.
    sql.sql += QStringLiteral(" group by LANCAMENTO_A_PAGAR_PG.ID_TIPO_PAGAMENTO, TIPOPAGAMENTO.DESCRICAO");
    return Seleciona(lc::Rascunho(*sds_Con_2Camadas), sql,
                     QStringLiteral("Resumo Contas a Pagar - Pago Documento."));
}

bool TDMClient2::SelecionarLancamento_Pagar_Notas(const QString& pID_Notas, const QString& pSerie_Nota, int pID_Fornecedor,
                                                  int pID_Empresa)
{
    // The values are bound by position and follow the question marks, not the parameter list: the
    // company comes before the supplier. For supplier 7 and company 2 the last two values are 2,
    // 7.
    return lpag::Parcelas(*this,
                          SqlFragment(QStringLiteral("select * from LANCAMENTO_A_PAGAR where NUM_NOTA = ? and SERIE_NOTA = ? "
                                                     "and ID_EMPRESA = ? and ID_FORNECEDOR = ? order by DT_VENCIMENTO"),
                                      {pID_Notas, pSerie_Nota, pID_Empresa, pID_Fornecedor}),
                          QStringLiteral("Lançamento A Pagar."), true);
}

// Only the supplier is fixed here; a limit by company or status has to come in pFiltroSql,
// starting with " and ". The ordering is added last, so the filter must not bring its own.
bool TDMClient2::SelecionarLancamento_Pagar_Notas_IDFornecedor(int pID_Fornecedor, const SqlFragment& pFiltroSql)
{
    SqlFragment sql(QStringLiteral("select * from LANCAMENTO_A_PAGAR where ID_FORNECEDOR = ?"), {pID_Fornecedor});
    sql.append(pFiltroSql);
    sql.sql += QStringLiteral(" order by DT_VENCIMENTO desc");
    return lpag::Parcelas(*this, sql, QStringLiteral("Lançamento A Pagar ID Fornecedor."), false);
}

bool TDMClient2::SelecionarLancamento_Pagar_ID(int pID)
{
    // The company comes from main_; when main_ is null, 0 is bound instead of dereferencing it.
    return lpag::Parcelas(*this,
                          SqlFragment(QStringLiteral("select * from LANCAMENTO_A_PAGAR where ID = ? and ID_EMPRESA = ?"),
                                      {pID, main_ ? main_->idEmpresa_DM : 0}),
                          QStringLiteral("Lançamento A Pagar ID Fornecedor."), false);
}

bool TDMClient2::SelecionarLancamento_Pagar_Notas_PG(int pID_Pagar)
{
    // The lookup lists for payment type and account plan are renewed before the payments are
    // loaded.
    for (const char* n : {"cdsLancLookTipoPagamento", "cdsLancLookPlanoConta"}) lc::RenovaLista(*this, QString::fromLatin1(n));
    return Seleciona(*cdsLancamento_A_Pagar_PG,
                     QStringLiteral("select * from LANCAMENTO_A_PAGAR_PG where ID_LANCAMENTO_A_PAGAR = ? "
                                    "and ID_EMPRESA = ? order by DT_PAGAMENTO desc"),
                     {pID_Pagar, main_ ? main_->idEmpresa_DM : 0}, QStringLiteral("Lançamento A Pagar Pagto."));
}

// Returns the highest PARCELA_PG of a payable, not the number of payments: with 1 and 3 stored the
// result is 3. A result of 0 means no payment yet, but also a failed lock or query, so the caller
// can't tell these apart by the value alone.
int TDMClient2::SelecionarLancamento_Pagar_Notas_PG_MAX(int pID_Pagar, int pID_Empresa)
{
    const QString rotulo = QStringLiteral("MAX-Lançamento A Pagar Pagto.");
    try {
        TTransacao t(server_);
        // The payable's row is requested first, before the maximum is read, and in the same
        // transaction. If that doesn't succeed, the transaction is rolled back and no maximum is
        // read.
        if (!lc::BloqueiaLinha(*this, QStringLiteral("LANCAMENTO_A_PAGAR"), pID_Pagar, rotulo)) {
            t.Rollback();
            return 0;
        }
        QVariantList linha;
        if (!lc::ConsultaLinha(*this,
                               QStringLiteral("select max(PARCELA_PG) from LANCAMENTO_A_PAGAR_PG "
                                              "where ID_LANCAMENTO_A_PAGAR = ? and ID_EMPRESA = ?"),
                               {pID_Pagar, pID_Empresa}, rotulo, linha)) {
            t.Rollback();
            return 0;
        }
        t.Commit();
        // max over no rows still returns one row holding null, so the null test is what turns "no
        // payments" into 0; the empty test comes first because linha[0] needs an element.
        return linha.isEmpty() || linha[0].isNull() ? 0 : linha[0].toInt();
    } catch (const EKorva& e) {
        MostraErroSQL(rotulo, e.message());
    }
    return 0;
}
