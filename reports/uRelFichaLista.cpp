#include "reports/uRelFichaLista.h"
#include "reports/uDMRelClient.h"

TfRelFichaLista::TfRelFichaLista(QObject* owner, const QString& nome, const QString& cdsFicha, const QString& tituloFicha,
                                 const std::vector<TCampoFicha>& campos, const QString& tituloLista,
                                 const std::vector<TColunaRel>& colunas)
    : TfFormBaseRelatorio(owner)
{
    setObjectName(nome);
    Report& r = RLReport();
    r.marginTop = 3;
    r.marginBottom = 5;
    dsRel.SetDataSet(DataSetRelatorio(cdsFicha));
    AddTitulo(r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTitulo"), tituloFicha);
    AddFicha(r, QStringLiteral("RLBandDetalhe"), campos);
    AddQuantidadeRegistros(r, QStringLiteral("RLBandSumario"), QStringLiteral("rlQuantidade"));

    Report& l = AddLayout(QStringLiteral("RLReportLista"), QStringLiteral("rlSistema1"));
    l.setLandscape();
    l.marginLeft = 5;
    l.marginRight = 5;
    l.marginTop = 3;
    l.setDataSource(&dsRelLista);
    AddTitulo(l, QStringLiteral("RLBandTituloLista"), QStringLiteral("rlTituloLista"), tituloLista);
    AddColunas(l, QStringLiteral("Lista"), colunas);
    AddQuantidadeRegistros(l, QStringLiteral("RLBandSumarioLista"), QStringLiteral("rlQuantidadeLista"));
}
