/*
 * Builds a single ungrouped payables layout: title, column header, detail line and summary, over
 * the same dataset as the detailed listings. The constructor does all the work, and the controls
 * are later reached by the names given here.
 */
#include "reports/uRelLancamentoAPagarSimples.h"

#include "data/uDMClient.h"
#include "reports/RelPagarLayouts.h"

using namespace rel_receber;

TfRelLancamentoAPagarSimples::TfRelLancamentoAPagarSimples(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelLancamentoAPagarSimples"));
    if (DMClient2) dsRel.SetDataSet(DMClient2->cdsConsulta_A_Pagar);
    Report& r = RLReport();
    // Paisagem is not called, so the page keeps the orientation the base form gives it. That is
    // why the column list is short: the widths add up to 664 before any spacing, against 966 in
    // the detailed listing.
    Titulo(*this, r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTitulo"), QStringLiteral("Relatório de Contas à Pagar - Simples"),
           {QStringLiteral("RLPeriodo"), QString(), QStringLiteral("rlParametros")});
    ReportBand& cab = r.addBand(QStringLiteral("RLBandColunas"), BandKind::ColumnHeader, 18);
    cab.borders.bottom = true;
    ReportBand& det = r.addBand(QStringLiteral("RLBandDetalhe"), BandKind::Detail, 15);
    Colunas(cab, 3, det, QString(),
            {{QStringLiteral("Nome "), QStringLiteral("NOMEFANTASIA"), 170},
             {QStringLiteral("Vencimento"), QStringLiteral("DT_VENCIMENTO"), 66},
             {QStringLiteral("Saldo"), QStringLiteral("xSaldoAPagar"), 70, true},
             {QStringLiteral("ID Fornecedor"), QStringLiteral("ID_FORNECEDOR"), 66},
             {QStringLiteral("Total a Pagar"), QStringLiteral("xTotalAPagar"), 76, true},
             {QStringLiteral("Tipo de Documento"), QStringLiteral("TIPODEDOCUMENTOS"), 110},
             {QStringLiteral("Emissão"), QStringLiteral("DT_EMISSAO"), 66},
             {QStringLiteral("Prazo"), QStringLiteral("PRAZO"), 40}});
    // The original value gets a caption here although no column lists it.
    rel_pagar::ResumoPagar(r, QStringLiteral("RLBandSumario"), QString(),
                           {QStringLiteral("Saldo à Pagar : "), QStringLiteral("Total V.Original : "),
                            QStringLiteral("Total à Pagar    :"), QStringLiteral("Total Pago      : ")});
}
