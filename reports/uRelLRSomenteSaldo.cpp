/*
 * Lays out the receivables listing in the constructor: it ties the data source to a dataset, sets
 * up the page and title, then nests two groups over one detail band and closes with client sums
 * and a general summary. The rel_receber helpers create the bands and controls under the names
 * passed to them, so those names are how other code finds a control later.
 */
#include "reports/uRelLRSomenteSaldo.h"

#include "data/uDMClient.h"
#include "reports/RelReceberLayouts.h"

using namespace rel_receber;

TRelLRSomenteSaldo::TRelLRSomenteSaldo(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("RelLRSomenteSaldo"));
    // With no DMClient2 no dataset is bound, but the bands below are still built.
    if (DMClient2) dsRel.SetDataSet(DMClient2->cdsLRSomenteSaldo);
    Report& r = RLReport();
    Paisagem(*this, r, QStringLiteral("rlSistema"));
    Titulo(*this, r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTitulo"),
           QStringLiteral("Relatório de Contas à Receber - Detalhado Agrupado por Quantidade de Parcelas"),
           {QStringLiteral("RLPeriodoDetalheAgrupadoCliente"), QStringLiteral("rlClienteVendedorAgrupadoCliente"),
            QStringLiteral("rlFiltroAgrupadoCliente")});
    // Created before the groups because both Grupo calls take this band by reference.
    ReportBand& d = r.addBand(QStringLiteral("RLBandDetalhe"), BandKind::Detail, 15);
    std::vector<TColuna> colunas{{QStringLiteral("ID"), QStringLiteral("ID"), 50}};
    for (const TColuna& k : ColunasValoresReceber()) colunas.push_back(k);
    colunas.insert(colunas.end(), {{QStringLiteral("Nº Cupom/O.S."), QStringLiteral("NUM_NOTA"), 70},
                                   {QStringLiteral("Tipo N.F."), QStringLiteral("xTipo_Lancamento"), 56},
                                   {QStringLiteral("Antecipado"), QStringLiteral("xAntecipado"), 56},
                                   {QStringLiteral("Emissão"), QStringLiteral("DT_EMISSAO"), 64},
                                   {QStringLiteral("Prazo"), QStringLiteral("PRAZO"), 40}});
    // The outer group must be added before the client group. It gets an empty column list, so the
    // column captions and detail fields come once, from the inner group.
    Grupo(r, QStringLiteral("RLGroupQtde"), QStringLiteral("QTDEEMATRASO"), QStringLiteral("RLBandQtde"),
          {{QStringLiteral("Parcelas em Atraso:"), QStringLiteral("QTDEEMATRASO"), 0, 300}}, d, QString(), {});
    Grupo(r, QStringLiteral("RLGroupCliente"), QStringLiteral("ID_CLIENTE"), QStringLiteral("RLBandCliente"),
          {{QString(), QStringLiteral("ID_CLIENTE"), 0, 50}, {QString(), QStringLiteral("NOME"), 52, 260},
           {QStringLiteral("Razão"), QStringLiteral("RAZAO"), 320, 280}, {QStringLiteral("Telefone 1:"), QStringLiteral("FONE1"), 610, 180},
           {QStringLiteral("Celular 1:"), QStringLiteral("CELULAR1"), 800, 200}},
          d, QStringLiteral("AgrupadoCliente"), colunas);
    RodapeSomas(r, QStringLiteral("RLGroupCliente"), QStringLiteral("RLBandTotalCliente"), QStringLiteral("Cliente"),
                QStringLiteral("Total do Cliente :"));
    ReportBand& s = ResumoReceber(r, QStringLiteral("RLBandSumario"), QStringLiteral("agrupacli"), true, false);
    // A plain label with no field behind it: it reads 0 until its caption is set by name. The name
    // is rlInadimplencia plus the agrupacli suffix given to the summary.
    s.addLabel(QStringLiteral("rlInadimplenciaagrupacli"), {0, 36, 260, 14}, QStringLiteral("Inadimplência : 0")).setBold();
}
