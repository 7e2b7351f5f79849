/*
 * Lays out the plain portrait listing of receivables, with no groups: a title, one row of column
 * captions, a detail line per record and the shared receivables summary. All the work is done in
 * the constructor, and the rows come from the data module's set when the module exists.
 */
#include "reports/uRelLancamentoAReceberSimples.h"

#include "data/uDMClient.h"
#include "reports/RelReceberLayouts.h"

using namespace rel_receber;

TfRelLancamentoAReceberSimples::TfRelLancamentoAReceberSimples(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelLancamentoAReceberSimples"));
    if (DMClient2) dsRel.SetDataSet(DMClient2->cdsConsulta_A_Receber);
    Report& r = RLReport();
    Titulo(*this, r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTitulo"), QStringLiteral("Relatório de Contas à Receber - Simples"),
           {QStringLiteral("RLPeriodo"), QStringLiteral("rlClienteVendedor"), QStringLiteral("rlFiltro")});
    // With no group header to carry the captions, they get a column header band of their own.
    ReportBand& cab = r.addBand(QStringLiteral("RLBandColunas"), BandKind::ColumnHeader, 18);
    cab.borders.bottom = true;
    // Has to exist before Colunas, which is given both bands and one list, so that captions and
    // fields keep the same widths. The columns add up to 684.
    ReportBand& det = r.addBand(QStringLiteral("RLBandDetalhe"), BandKind::Detail, 15);
    Colunas(cab, 3, det, QString(),
            {{QStringLiteral("Nome"), QStringLiteral("NOME"), 180},
             {QStringLiteral("Vencimento"), QStringLiteral("DT_VENCIMENTO"), 68},
             {QStringLiteral("Saldo"), QStringLiteral("xSaldoAPagar"), 72, true},
             {QStringLiteral("ID Cliente"), QStringLiteral("ID_CLIENTE"), 56},
             {QStringLiteral("Total Receber"), QStringLiteral("xTotalAPagar"), 80, true},
             {QStringLiteral("Tipo de Documento"), QStringLiteral("TIPODEDOCUMENTOS"), 120},
             {QStringLiteral("Emissão"), QStringLiteral("DT_EMISSAO"), 68},
             {QStringLiteral("Prazo"), QStringLiteral("PRAZO"), 40}});
    ResumoReceber(r, QStringLiteral("RLBandSumario"), QString());
}
