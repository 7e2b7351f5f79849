/*
 * Builds two summary layouts over one dataset of payables per supplier type, both drawn by the
 * same Layout helper. The constructor binds dsRel first, then fills the inherited RLReport with
 * the paid amounts and an added report with the due, paid and balance amounts. The suffix passed
 * to Layout keeps the band and control names of the second layout different from those of the
 * first.
 */
#include "reports/uRelTipoFornecResumo.h"

#include "reports/RelReceberLayouts.h"
#include "data/reports/uDMRelClient.h"

using namespace rel_receber;

namespace rel_tipo_fornec {

// A summary layout: title, the period label, the columns and "Total Geral : " with their sums.
void Layout(TfFormBaseRelatorio& f, Report& r, const QString& sufixo, const QString& titulo, const QString& periodo,
            const std::vector<TColuna>& colunas)
{
    ReportBand& t = f.AddTitulo(r, QStringLiteral("RLBandTitulo") + sufixo, QStringLiteral("rlTitulo") + sufixo, titulo);
    t.addLabel(periodo, {0, 26, TfFormBaseRelatorio::LarguraUtil(r), 14}, QStringLiteral("Período  :"));
    t.height = 44;
    t.borders.bottom = true;
    ReportBand& cab = r.addBand(QStringLiteral("RLBandColunas") + sufixo, BandKind::ColumnHeader, 18);
    cab.borders.bottom = true;
    ReportBand& det = r.addBand(QStringLiteral("RLBandDetalhe") + sufixo, BandKind::Detail, 15);
    Colunas(cab, 3, det, sufixo, colunas);
    ReportBand& s = r.addBand(QStringLiteral("RLBandSumario") + sufixo, BandKind::Summary, 22);
    s.borders.top = true;
    s.addLabel(QStringLiteral("rlTotalGeral") + sufixo, {0, 4, 200, 14}, QStringLiteral("Total Geral : ")).setBold();
    // Sums are placed by walking the columns from the left edge, so a total lands under its own
    // column.
    qreal x = 0;
    std::vector<TSoma> somas;
    for (const TColuna& c : colunas) {
        if (c.dinheiro)
            somas.push_back({QStringLiteral("rlSoma") + sufixo + c.field, QString(), c.field, x, 4, c.width - 3});
        // The width is added for text columns too. In the second layout the 320 wide type column
        // has no sum, yet it moves the three sums to 320, 430 and 540.
        x += c.width;
    }
    Somas(s, somas);
}

}  // namespace rel_tipo_fornec

TfRelTipoFornecResumo::TfRelTipoFornecResumo(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelTipoFornecResumo"));
    dsRel.SetDataSet(RelClient().cdsRelContasPagarTipoFornec);
    const TColuna tipo{QStringLiteral("Tipo do Fornecedor /Contas a Pagar"), QStringLiteral("DESCRICAO"), 320};
    rel_tipo_fornec::Layout(*this, RLReport(), QString(), QStringLiteral("Contas Pagas por Tipo de Fornecedor - Resumido"),
                            QStringLiteral("rlPeriodo"), {tipo, {QStringLiteral("Valor Pago"), QStringLiteral("xValorPago"), 130, true}});
    // The lookup goes by name, so it has to come after the Layout call that fills the report.
    RLReport().control(QStringLiteral("RLDBxValorPago")).setBold();

    Report& p = AddLayout(QStringLiteral("RLReportPagar"), QStringLiteral("rlSistema1"));
    // Both layouts read dsRel, so loading the dataset once serves either of them.
    p.setDataSource(&dsRel);
    rel_tipo_fornec::Layout(*this, p, QStringLiteral("Pagar"), QStringLiteral("Contas à Pagar por Tipo de Fornecedor - Resumido"),
                            QStringLiteral("rlPeriodoPagar"),
                            {tipo,
                             {QStringLiteral("Valor à Pagar"), QStringLiteral("xValorPago"), 110, true},
                             {QStringLiteral("Já Pago"), QStringLiteral("xTotalPago"), 110, true},
                             {QStringLiteral("Saldo"), QStringLiteral("xSaldo"), 110, true}});
}
