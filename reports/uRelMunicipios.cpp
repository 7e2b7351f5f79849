/*
 * Prints municipalities in two layouts that share one set of columns, each with a title and a
 * record count. The list uses dsRel, which is not bound to a dataset here, while the second layout
 * has its own source, bound in the constructor.
 */
#include "reports/uRelMunicipios.h"
#include "data/reports/uDMRelClient.h"

TfRelMunicipios::TfRelMunicipios(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelMunicipios"));
    // Used for both layouts, so a change here alters the list and the record sheet alike. The
    // widths add up to 590.
    const std::vector<TColunaRel> colunas{{QStringLiteral("Código ID"), QStringLiteral("ID"), 80},
                                          {QStringLiteral("Cód. IBGE"), QStringLiteral("CD_PREVIDENCIA"), 90},
                                          {QStringLiteral("Descrição"), QStringLiteral("NOME"), 380},
                                          {QStringLiteral("UF"), QStringLiteral("UF"), 40}};
    Report& r = RLReport();
    AddTitulo(r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTitulo"), QStringLiteral("Listagem de Municípios"));
    AddColunas(r, QString(), colunas);
    AddQuantidadeRegistros(r, QStringLiteral("RLBandSumario"), QStringLiteral("rlQuantidade"));

    Report& res = AddLayout(QStringLiteral("RLReportResumo"), QStringLiteral("rlSistema1"));
    res.setDataSource(&dsRelResumo);
    dsRelResumo.SetDataSet(DataSetRelatorio(QStringLiteral("cdsRelMunicipios")));
    AddTitulo(res, QStringLiteral("RLBandTituloResumo"), QStringLiteral("rlTituloResumo"), QStringLiteral("Ficha de Município"));
    // The "Resumo" prefix sets this layout's columns apart from those of the list, which pass an
    // empty one.
    AddColunas(res, QStringLiteral("Resumo"), colunas);
    AddQuantidadeRegistros(res, QStringLiteral("RLBandSumarioResumo"), QStringLiteral("rlQuantidadeResumo"));
}
