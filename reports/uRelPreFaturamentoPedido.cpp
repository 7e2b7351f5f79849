/*
 * Builds a flat list of forecast instalments with a count and one sum at the end. The constructor
 * binds the dataset to dsRel, then adds the title lines, the column header with its detail band,
 * and the summary. Titulo, Colunas and Somas come from the shared receivables layouts; this code
 * supplies the names, fields and positions.
 */
#include "reports/uRelPreFaturamentoPedido.h"

#include "reports/RelReceberLayouts.h"
#include "data/reports/uDMRelClient.h"

using namespace rel_receber;

TfRelPreFaturamentoPedido::TfRelPreFaturamentoPedido(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelPreFaturamentoPedido"));
    dsRel.SetDataSet(RelClient().cdsRelPrevFatPedidos);
    Report& r = RLReport();
    Titulo(*this, r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTitulo"),
           QStringLiteral("Relatório de Pré Faturamento de Pedidos - Simples"),
           {QStringLiteral("RLPeriodo"), QString(), QStringLiteral("rlParametros")}, {QStringLiteral("rlObs")});
    ReportBand& cab = r.addBand(QStringLiteral("RLBandColunas"), BandKind::ColumnHeader, 18);
    cab.borders.bottom = true;
    ReportBand& det = r.addBand(QStringLiteral("RLBandDetalhe"), BandKind::Detail, 15);
    // Header and detail are passed together so that one column list places both the captions and
    // the values. The widths add up to 560, and only the amount column carries the extra flag.
    Colunas(cab, 3, det, QString(),
            {{QStringLiteral("Nome "), QStringLiteral("NOMEFANTASIA"), 220},
             {QStringLiteral("Vencimento"), QStringLiteral("DT_VENCIMENTO"), 70},
             {QStringLiteral("ID Fornecedor"), QStringLiteral("ID_FORNECEDOR"), 70},
             {QStringLiteral("Total a Pagar"), QStringLiteral("xTotalAPagar"), 90, true},
             {QStringLiteral("Emissão"), QStringLiteral("DT_EMISSAO"), 70},
             {QStringLiteral("Prazo"), QStringLiteral("PRAZO"), 40}});
    ReportBand& s = r.addBand(QStringLiteral("RLBandSumario"), BandKind::Summary, 40);
    s.borders.top = true;
    // A count of rows needs no field, hence the empty name. It ends at 260 and the sum starts at
    // 280, so both fit on one line.
    ReportControl& q = s.addDBResult(QStringLiteral("rlQuantidade"), {0, 4, 260, 14}, QString(), ResultKind::Count);
    q.caption = QStringLiteral("Quantidade de registros : ");
    q.setBold();
    Somas(s, {{QStringLiteral("rlTotalAPagar"), QStringLiteral("Total à Pagar    :"), QStringLiteral("xTotalAPagar"), 280, 4, 260}});
    // Realigns the total that Somas has just added, relying on it being the last control in the
    // band. Adding another control between these two statements would realign that one instead.
    s.controls.back()->alignment = Qt::AlignLeft | Qt::AlignTop;
}
