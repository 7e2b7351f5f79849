/*
 * Assembles a one-table report from the base's building blocks, and can later switch the same
 * layout from the list to a single record.
 */
#include "formparts/uRelCadastro.h"
#include "data/reports/uDMRelClient.h"

TfRelCadastro::TfRelCadastro(QObject* owner, const QString& nome, const QString& tituloLista, const QString& tituloFicha,
                             const QString& cdsFicha, const std::vector<TColunaRel>& colunas, bool paisagem)
    : TfFormBaseRelatorio(owner), tituloLista_(tituloLista), tituloFicha_(tituloFicha), cdsFicha_(cdsFicha)
{
    setObjectName(nome);
    Report& r = RLReport();
    if (paisagem) r.setLandscape();
    AddTitulo(r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTitulo"), tituloLista);
    AddColunas(r, QString(), colunas);
    AddQuantidadeRegistros(r, QStringLiteral("RLBandSumario"), QStringLiteral("rlQuantidade"));
}

void TfRelCadastro::Ficha()
{
    // The label is found by the name the constructor gave to AddTitulo, so both must change
    // together. The list title and dataset are not restored afterwards.
    RLReport().control(QStringLiteral("rlTitulo")).caption = tituloFicha_;
    dsRel.SetDataSet(DataSetRelatorio(cdsFicha_));
}
