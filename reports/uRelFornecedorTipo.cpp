/*
 * Prints supplier types through two layouts with the same columns: the full list on RLReport and
 * the loaded record on RLReportResumo. They differ in title and source, so each can show its own
 * rows.
 */
#include "reports/uRelFornecedorTipo.h"
#include "data/reports/uDMRelClient.h"

TfRelFornecedorTipo::TfRelFornecedorTipo(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelFornecedorTipo"));
    // One table serves both layouts, so a column added here appears in the list and in the record.
    const std::vector<TColunaRel> colunas{{QStringLiteral("Código ID"), QStringLiteral("ID"), 90},
                                          {QStringLiteral("Descrição"), QStringLiteral("DESCRICAO"), 400}};
    Report& r = RLReport();
    AddTitulo(r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTitulo"), QStringLiteral("Listagem de Tipos de Fornecedor"));
    AddColunas(r, QString(), colunas);
    AddQuantidadeRegistros(r, QStringLiteral("RLBandSumario"), QStringLiteral("rlQuantidade"));

    Report& res = AddLayout(QStringLiteral("RLReportResumo"), QStringLiteral("rlSistema1"));
    res.setDataSource(&dsRelResumo);
    // Only the record's source is bound here; dsRel stays without a dataset until the opener sets
    // it.
    dsRelResumo.SetDataSet(DataSetRelatorio(QStringLiteral("cdsRelFornecedorTipo")));
    AddTitulo(res, QStringLiteral("RLBandTituloResumo"), QStringLiteral("rlTituloResumo"),
              QStringLiteral("Relatório de Tipo de Fornecedor"));
    AddColunas(res, QStringLiteral("Resumo"), colunas);
    AddQuantidadeRegistros(res, QStringLiteral("RLBandSumarioResumo"), QStringLiteral("rlQuantidadeResumo"));
}
