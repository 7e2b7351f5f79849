// Collection agencies, the instalments handed to them, the agreements reached through
// them and the collection history of an instalment.
#include "data/finance/TitulosComum.h"
#include "data/finance/LancamentosComum.h"

#include "data/SqlParametros.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"

namespace lc = lancamentos_comum;
namespace tc = titulos_comum;

namespace cobranca_rotinas {

// Adds a calculated money column with two decimals and grouped thousands. The name is read as
// Latin-1, so it must stay plain ASCII, and cdsContas_CobrancaCalcFields must fill it under
// exactly the same name.
void Dinheiro(TClientDataSet* ds, const char* nome)
{
    TField& f = ds->AddCalcField(QString::fromLatin1(nome), TFieldType::ftBCD);
    f.Def().precision = 2;
    f.SetDisplayFormat(QStringLiteral("#,##0.00"));
}

// The collection consultation: the link's and agency's columns, then the receivable
// consultation columns (client name column `nome`, already checked).
QString Colunas(const QString& nome, bool acordo)
{
    // nr_acordo comes from COBRANCA_ACORDO, a table that Juncoes joins only when its own acordo is
    // true. Both functions must get the same flag, or the select names a table absent from the
    // from clause. `nome` is pasted into the SQL text and is not bound, which is why it has to be
    // checked beforehand.
    return QStringLiteral(
               "select COBRANCA_LANCAMENTO_A_RECEBER.ID_EMPRESA_COBRANCA, EMPRESA_COBRANCA.NOME as Emp_Cobranca, "
               "COBRANCA_LANCAMENTO_A_RECEBER.SALDO_COBRADO, COBRANCA_LANCAMENTO_A_RECEBER.DATA_COBRANCA, "
               "EMPRESA_COBRANCA.ID_TIPO_COBRANCA, TIPO_COBRANCA.DESCRICAO as Descr_Tipo_Cobranca, ")
           + (acordo ? QStringLiteral("COBRANCA_ACORDO.ID as nr_acordo, ") : QString()) + lc::ColunasConsultaReceber(nome, true);
}

// Instalment to its link (inner or outer), link to its agency (outer), agency to its
// collection type (inner when the link is; outer otherwise), for agreements the link to
// its agreement; client of the same company, the rest outer.
QString Juncoes(bool vinculoInterno, bool acordo)
{
    // The join type decides which instalments appear: inner keeps those handed to an agency, left
    // also keeps those without a link, with null link columns. With the inner form a link whose
    // agency row is missing drops out too, although the agency join is outer, since the inner join
    // to TIPO_COBRANCA finds no type for it. An instalment with links to two agencies comes out
    // twice.
    QString s = QStringLiteral(" from LANCAMENTO_A_RECEBER ")
                + (vinculoInterno ? QStringLiteral("inner") : QStringLiteral("left"))
                + QStringLiteral(
                    " join COBRANCA_LANCAMENTO_A_RECEBER on (COBRANCA_LANCAMENTO_A_RECEBER.ID_LANCAMENTO_A_RECEBER = "
                    "LANCAMENTO_A_RECEBER.ID and COBRANCA_LANCAMENTO_A_RECEBER.ID_EMPRESA = LANCAMENTO_A_RECEBER.ID_EMPRESA)"
                    " left join EMPRESA_COBRANCA on (EMPRESA_COBRANCA.ID = COBRANCA_LANCAMENTO_A_RECEBER.ID_EMPRESA_COBRANCA and "
                    "EMPRESA_COBRANCA.ID_EMPRESA = COBRANCA_LANCAMENTO_A_RECEBER.ID_EMPRESA) ")
                + (vinculoInterno ? QStringLiteral("inner") : QStringLiteral("left"))
                + QStringLiteral(" join TIPO_COBRANCA on (TIPO_COBRANCA.ID = EMPRESA_COBRANCA.ID_TIPO_COBRANCA)");
    // The agreement must match the link in company and agency as well as in identifier, so an
    // agreement of another agency does not join. Being inner, this join leaves out the links
    // without an agreement.
    if (acordo)
        s += QStringLiteral(
            " inner join COBRANCA_ACORDO on (COBRANCA_ACORDO.ID = COBRANCA_LANCAMENTO_A_RECEBER.ID_COBRANCA_ACORDO and "
            "COBRANCA_ACORDO.ID_EMPRESA = COBRANCA_LANCAMENTO_A_RECEBER.ID_EMPRESA and "
            "COBRANCA_ACORDO.ID_EMPRESA_COBRANCA = COBRANCA_LANCAMENTO_A_RECEBER.ID_EMPRESA_COBRANCA)");
    // The text ends in "where 1=1" so that each later condition can simply start with " and",
    // whether or not others come before it.
    s += QStringLiteral(
        " inner join CLIENTE on (CLIENTE.ID = LANCAMENTO_A_RECEBER.ID_CLIENTE and CLIENTE.ID_EMPRESA = LANCAMENTO_A_RECEBER.ID_EMPRESA)"
        " left join VENDEDOR on (VENDEDOR.ID = LANCAMENTO_A_RECEBER.ID_VENDEDOR and VENDEDOR.ID_EMPRESA = LANCAMENTO_A_RECEBER.ID_EMPRESA)"
        " left join MUNICIPIO on (MUNICIPIO.ID = CLIENTE.ID_MUNICIPIO)"
        " left join TIPODOCUMENTO on (TIPODOCUMENTO.ID = LANCAMENTO_A_RECEBER.ID_TIPO_DOCUMENTO) where 1=1");
    return s;
}

// With an outer link join, "is null" also holds for an instalment that has no link at all, so
// those stay in. "is not null" removes them, which makes the outer join behave as an inner one.
QString CondicaoAcordo(bool comAcordo)
{
    return comAcordo ? QStringLiteral(" and COBRANCA_LANCAMENTO_A_RECEBER.ID_COBRANCA_ACORDO is not null")
                     : QStringLiteral(" and COBRANCA_LANCAMENTO_A_RECEBER.ID_COBRANCA_ACORDO is null");
}

// The date columns a period consultation may filter on, by table. The name comes from the caller
// and ends up in the SQL text, so tc::ColunaData checks it against this map. DATA_ACORDO is listed
// only for agreements, because the other consultation does not join COBRANCA_ACORDO. The maps are
// static, so the returned reference stays valid after the call.
const QMap<QString, QStringList>& Datas(bool acordo)
{
    static const QMap<QString, QStringList> cobranca = {
        {QStringLiteral("LANCAMENTO_A_RECEBER"), tc::DatasReceber()},
        {QStringLiteral("COBRANCA_LANCAMENTO_A_RECEBER"), {QStringLiteral("DATA_COBRANCA")}}};
    static const QMap<QString, QStringList> comAcordo = {
        {QStringLiteral("LANCAMENTO_A_RECEBER"), tc::DatasReceber()},
        {QStringLiteral("COBRANCA_LANCAMENTO_A_RECEBER"), {QStringLiteral("DATA_COBRANCA")}},
        {QStringLiteral("COBRANCA_ACORDO"), {QStringLiteral("DATA_ACORDO")}}};
    return acordo ? comAcordo : cobranca;
}

bool Abre(TDMClient2& m, TClientDataSet& ds, SqlFragment sql, const SqlFragment& compl_, const SqlFragment& ordem,
          const QString& rotulo)
{
    // `sql` is a copy, so the caller's fragment is not changed. The condition has to go in before
    // the order, both for the SQL syntax and so that the values keep the order of their
    // placeholders.
    sql.append(compl_);
    sql.append(ordem);
    // A filter left from an earlier use of the dataset would hide rows of the new consultation.
    ds.SetFiltered(false);
    // Held until the return, so that it covers the whole selection.
    lc::ControlesDesligados controles(ds);
    return m.Seleciona(ds, sql, rotulo);
}

}  // namespace cobranca_rotinas

namespace cr = cobranca_rotinas;

// ---------------------------------------------------------------- datasets

void TDMClient2::criaDataSetsCobranca()
{
    // This method must run before the others of this module that use these datasets, as they
    // dereference the pointers without a test. The selects on -1 are placeholders that give the
    // columns; the selection methods later put their own command in place.
    cdsTipo_Cobranca = AddDataSet(QStringLiteral("cdsTipo_Cobranca"), QStringLiteral("select * from TIPO_COBRANCA order by ID"));
    cdsEmpresa_Cobranca = AddDataSet(QStringLiteral("cdsEmpresa_Cobranca"),
                                     QStringLiteral("select * from EMPRESA_COBRANCA where ID = -1"));
    cdsCobranca_Acordo = AddDataSet(QStringLiteral("cdsCobranca_Acordo"),
                                    QStringLiteral("select * from COBRANCA_ACORDO where ID = -1"));
    cdsCobranca_Lancamento_a_Receber =
        AddDataSet(QStringLiteral("cdsCobranca_Lancamento_a_Receber"),
                   QStringLiteral("select * from COBRANCA_LANCAMENTO_A_RECEBER where ID_LANCAMENTO_A_RECEBER = -1"));
    cdsHistorico_Cobranca = AddDataSet(QStringLiteral("cdsHistorico_Cobranca"),
                                       QStringLiteral("select * from HISTORICO_COBRANCA where ID = -1"));
    // Set as an event so that the labels are put on again at every opening, whichever select
    // opened the dataset. A column missing from the select is skipped. The labels hold accented
    // letters and are read as UTF-8.
    cdsHistorico_Cobranca->AfterOpen = [](TClientDataSet& ds) {
        const std::pair<const char*, const char*> rotulos[] = {
            {"ID", "Código"}, {"DATA", "Data da Ocorrência"}, {"OCORRENCIA", "Ocorrência"}, {"HORA", "Hora"}};
        for (const auto& [campo, rotulo] : rotulos)
            if (TField* f = ds.FindField(QString::fromLatin1(campo))) f->SetDisplayLabel(QString::fromUtf8(rotulo));
    };

    // Walks over the addresses of the two members, so that one body builds both datasets and
    // stores each in its own pointer. The agreement dataset gets the same fields plus the totals
    // of charges and discount.
    for (TClientDataSet** alvo : {&cdsContas_Cobranca, &cdsContas_Acordo}) {
        const bool acordo = alvo == &cdsContas_Acordo;
        TClientDataSet* ds = AddDataSet(acordo ? QStringLiteral("cdsContas_Acordo") : QStringLiteral("cdsContas_Cobranca"));
        for (const char* n : {"xValor", "xValorOriginal", "xTotal_Pago", "xTotalAPagar", "xSaldoAPagar"}) cr::Dinheiro(ds, n);
        // The field name differs between the two datasets by one letter (Reajust, Reajuste). The
        // calculation writes both names, so renaming one here without changing it there leaves the
        // column empty.
        ds->AddCalcField(acordo ? QStringLiteral("xPercReajustIGPM") : QStringLiteral("xPercReajusteIGPM"), TFieldType::ftFloat);
        ds->AddCalcField(QStringLiteral("xParcelaDe"), TFieldType::ftString, 12);
        ds->AddCalcField(QStringLiteral("xSaldado"), TFieldType::ftString, 5);
        ds->AddCalcField(QStringLiteral("xAntecipado"), TFieldType::ftString, 5);
        ds->AddCalcField(QStringLiteral("xTipo_Lancamento"), TFieldType::ftString, 10);
        if (acordo)
            for (const char* n : {"xTotalJuros", "xTotalMulta", "xTotalOutros", "xTotalHonorarios", "xTotalDesconto"})
                cr::Dinheiro(ds, n);
        // Both datasets share one calculation. The lambda keeps the module's pointer, so the
        // datasets must not be recalculated after the module is gone.
        ds->OnCalcFields = [this](TClientDataSet& d) { cdsContas_CobrancaCalcFields(d); };
        *alvo = ds;
    }
}

// Runs for each row of both consultations and writes every calculated name, including the ones
// only the agreement dataset has. It therefore relies on lc::Calcula accepting a name that the
// dataset lacks.
void TDMClient2::cdsContas_CobrancaCalcFields(TClientDataSet& ds)
{
    // What the instalment costs today: VALOR plus charges minus discount. With 100 of value, 5 of
    // interest, 2 of fine, 10 of fees, nothing in others and 7 of discount the total is 110; with
    // 60 paid the balance is 50. VALOR_ORIGINAL is only displayed and takes no part in the sum.
    const Money total = lc::Valor(ds, "VALOR") + lc::Valor(ds, "TOTAL_JUROS") + lc::Valor(ds, "TOTAL_MULTA")
                        + lc::Valor(ds, "TOTAL_HONORARIOS") + lc::Valor(ds, "TOTAL_OUTROS") - lc::Valor(ds, "TOTAL_DESCONTO");
    const Money saldo = total - lc::Valor(ds, "TOTAL_PAGO");
    lc::Calcula(ds, "xValor", lc::Dinheiro(lc::Valor(ds, "VALOR")));
    lc::Calcula(ds, "xValorOriginal", lc::Dinheiro(lc::Valor(ds, "VALOR_ORIGINAL")));
    lc::Calcula(ds, "xTotal_Pago", lc::Dinheiro(lc::Valor(ds, "TOTAL_PAGO")));
    // The index is a factor, turned here into a percentage: 1.0523 gives 5.23, 1 gives 0, and a
    // stored 0 would show as -100. The arithmetic is done in Money, and only the result becomes a
    // double.
    const double reajuste = ((lc::Valor(ds, "INDICE_REAJUSTE") - Money(1)) * Money(100)).toDouble();
    lc::Calcula(ds, "xPercReajusteIGPM", reajuste);
    lc::Calcula(ds, "xPercReajustIGPM", reajuste);
    lc::Calcula(ds, "xParcelaDe", lc::ParcelaDe(ds));
    lc::Calcula(ds, "xTotalAPagar", lc::Dinheiro(total));
    lc::Calcula(ds, "xSaldoAPagar", lc::Dinheiro(saldo));
    // A balance of exactly zero or below, as after paying too much, counts as settled: total 110
    // with 120 paid leaves -10 and shows "Sim".
    lc::Calcula(ds, "xSaldado", saldo > Money() ? QStringLiteral("Não") : QStringLiteral("Sim"));
    // Only "S" after trimming counts as paid in advance; a missing column, an empty value or
    // another letter shows "Não".
    TField* ant = ds.FindField(QStringLiteral("ANTECIPADO"));
    lc::Calcula(ds, "xAntecipado",
                ant && ant->AsString().trimmed() == QLatin1String("S") ? QStringLiteral("Sim") : QStringLiteral("Não"));
    TField* tipo = ds.FindField(QStringLiteral("TIPO_LANCAMENTO"));
    lc::Calcula(ds, "xTipo_Lancamento", lc::TipoLancamentoReceber(tipo ? tipo->AsString() : QString()));
    lc::Calcula(ds, "xTotalJuros", lc::Dinheiro(lc::Valor(ds, "TOTAL_JUROS")));
    lc::Calcula(ds, "xTotalMulta", lc::Dinheiro(lc::Valor(ds, "TOTAL_MULTA")));
    lc::Calcula(ds, "xTotalOutros", lc::Dinheiro(lc::Valor(ds, "TOTAL_OUTROS")));
    lc::Calcula(ds, "xTotalHonorarios", lc::Dinheiro(lc::Valor(ds, "TOTAL_HONORARIOS")));
    lc::Calcula(ds, "xTotalDesconto", lc::Dinheiro(lc::Valor(ds, "TOTAL_DESCONTO")));
}

// ---------------------------------------------------------------- agencies, agreements, links

bool TDMClient2::SelecionarEmpresaCobranca(const SqlFragment& sSqlCompl)
{
    // The caller's conditions must start with " and"; an empty fragment selects the agencies of
    // every company, so the company filter is the caller's duty. The two selections below follow
    // the same rule.
    SqlFragment sql(QStringLiteral("select * from EMPRESA_COBRANCA where 1=1"));
    sql.append(sSqlCompl);
    return Seleciona(*cdsEmpresa_Cobranca, sql, QStringLiteral("Empresa Cobrança."));
}

bool TDMClient2::SelecionarCobrancaAcordo(const SqlFragment& sSqlCompl)
{
    SqlFragment sql(QStringLiteral("select * from COBRANCA_ACORDO where 1=1"));
    sql.append(sSqlCompl);
    return Seleciona(*cdsCobranca_Acordo, sql, QStringLiteral("Cobrança Acordo."));
}

bool TDMClient2::SelecionarVinculoContaCobranca(const SqlFragment& sSqlCompl)
{
    SqlFragment sql(QStringLiteral("select * from COBRANCA_LANCAMENTO_A_RECEBER where 1=1"));
    sql.append(sSqlCompl);
    return Seleciona(*cdsCobranca_Lancamento_a_Receber, sql, QStringLiteral("Cobrança Contas à Receber."));
}

// Tests for existence only, hence a single column and "first 1". False means either no link or a
// query that failed, so it is no proof that the link is absent.
bool TDMClient2::VerificaVinculoContaCobranca(const SqlFragment& sSqlCompl)
{
    SqlFragment sql(QStringLiteral("select first 1 ID_LANCAMENTO_A_RECEBER from COBRANCA_LANCAMENTO_A_RECEBER where 1=1"));
    sql.append(sSqlCompl);
    QVariantList linha;
    if (!lc::ConsultaLinha(*this, sql.sql, sql.values, QStringLiteral("Verifica Cobrança Contas à Receber."), linha))
        return false;
    return !linha.isEmpty();
}

// Removes the link with one given agency, leaving links of the same instalment with others. The
// statement touches the link table alone, not the instalment or the agreement.
bool TDMClient2::ExcluirVinculoContaCobranca(int iID_Empresa_Cobranca, int iID_Lancamento_A_Receber, int iID_Empresa)
{
    return Executa(QStringLiteral("delete from COBRANCA_LANCAMENTO_A_RECEBER where ID_EMPRESA_COBRANCA = ? and "
                                  "ID_LANCAMENTO_A_RECEBER = ? and ID_EMPRESA = ?"),
                   {iID_Empresa_Cobranca, iID_Lancamento_A_Receber, iID_Empresa},
                   QStringLiteral("Excluir vinculo Cobrança Contas à Receber."));
}

// Same as above without the agency, so every link of the instalment within the company goes at
// once.
bool TDMClient2::ExcluirVinculoLancamento_Cobranca(int iID_Lancamento_A_Receber, int iID_Empresa)
{
    return Executa(QStringLiteral("delete from COBRANCA_LANCAMENTO_A_RECEBER where ID_LANCAMENTO_A_RECEBER = ? and ID_EMPRESA = ?"),
                   {iID_Lancamento_A_Receber, iID_Empresa}, QStringLiteral("Excluir vinculo Cobrança Contas à Receber."));
}

// ---------------------------------------------------------------- consultations

bool TDMClient2::SelecionarCobrancaContasAReceber(const SqlFragment& sSqlCompl, const SqlFragment& sSqlOrdem,
                                                  const QString& sCampoNome, bool bInnerJoin)
{
    const QString rotulo = QStringLiteral("Cobrança do Lançamento A Receber Consulta.");
    const QString nome = lc::ColunaNomeCliente(sCampoNome, rotulo);
    // An empty name means that the column asked for was not accepted. The method leaves before any
    // query, so the dataset still holds its previous rows.
    if (nome.isEmpty()) return false;
    QString sql = cr::Colunas(nome, false) + cr::Juncoes(bInnerJoin, false);
    // With the inner join only links still outside an agreement are listed. With the outer join no
    // such condition is added, so every instalment meeting sSqlCompl comes, those under an
    // agreement included.
    if (bInnerJoin) sql += cr::CondicaoAcordo(false);
    return cr::Abre(*this, *cdsContas_Cobranca, SqlFragment(sql), sSqlCompl, sSqlOrdem, rotulo);
}

// Unlike the consultation without a period, the agreement condition is applied here for both join
// types. With bInnerJoin false and bAcordo false, instalments never handed to an agency are listed
// too; with bAcordo true they drop out.
bool TDMClient2::SelecionarCobrancaContasAReceber_Periodo(const QString& sCampoData, const QDate& dInicio,
                                                          const QDate& dFinal, const SqlFragment& sSqlCompl,
                                                          const SqlFragment& sSqlOrdem, const QString& sCampoNome,
                                                          bool bInnerJoin, bool bAcordo)
{
    const QString rotulo = QStringLiteral("Cobrança dos Lançamento A Receber Consulta Periodo.");
    const QString nome = lc::ColunaNomeCliente(sCampoNome, rotulo);
    if (nome.isEmpty()) return false;
    // The column may belong to the instalment or to the link. Filtering on DATA_COBRANCA also
    // removes instalments without a link under the outer join, because their date is null.
    const QString data = tc::ColunaData(sCampoData, QStringLiteral("LANCAMENTO_A_RECEBER"), cr::Datas(false), rotulo);
    if (data.isEmpty()) return false;
    SqlFragment sql(cr::Colunas(nome, false) + cr::Juncoes(bInnerJoin, false) + cr::CondicaoAcordo(bAcordo)
                    + QStringLiteral(" and "));
    // The period's values enter first; those of sSqlCompl and sSqlOrdem are added by cr::Abre,
    // matching the order of the placeholders.
    sql.append(SqlParametros::PeriodoDias(data, dInicio, dFinal));
    return cr::Abre(*this, *cdsContas_Cobranca, sql, sSqlCompl, sSqlOrdem, rotulo);
}

bool TDMClient2::SelecionarAcordoContasAReceber_Periodo(const QString& sCampoData, const QDate& dInicio, const QDate& dFinal,
                                                        const SqlFragment& sSqlCompl, const SqlFragment& sSqlOrdem,
                                                        const QString& sCampoNome)
{
    const QString rotulo = QStringLiteral("Acordo dos Lançamento A Receber Consulta Periodo.");
    const QString nome = lc::ColunaNomeCliente(sCampoNome, rotulo);
    if (nome.isEmpty()) return false;
    const QString data = tc::ColunaData(sCampoData, QStringLiteral("LANCAMENTO_A_RECEBER"), cr::Datas(true), rotulo);
    if (data.isEmpty()) return false;
    // Both flags are true: only instalments whose link has an agreement are listed, and nr_acordo
    // is available. No CondicaoAcordo is needed, since the inner join to the agreement already has
    // its effect. The rows go to cdsContas_Acordo, leaving cdsContas_Cobranca as it was.
    SqlFragment sql(cr::Colunas(nome, true) + cr::Juncoes(true, true) + QStringLiteral(" and "));
    sql.append(SqlParametros::PeriodoDias(data, dInicio, dFinal));
    return cr::Abre(*this, *cdsContas_Acordo, sql, sSqlCompl, sSqlOrdem, rotulo);
}

// pID is the instalment's identifier, not that of a history line, so one call brings the whole
// history of that instalment, oldest day first.
bool TDMClient2::SelecionaHistoricoCobrancaIDLanctoRec(int pID)
{
    return Seleciona(*cdsHistorico_Cobranca,
                     QStringLiteral("select * from HISTORICO_COBRANCA where ID_LANCTO_A_RECEBER = ? order by DATA"), {pID},
                     QStringLiteral("Sql Historico Lancto Rec"));
}
