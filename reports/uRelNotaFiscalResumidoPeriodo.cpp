/*
 * Lists invoices one per row across a landscape page and closes with sums of taxes and values. The
 * constructor fixes the layout but puts no dataset into dsRel, so the caller has to bind one that
 * offers the named fields before printing, and sets the period text through SetPeriodo.
 */
#include "reports/uRelNotaFiscalResumidoPeriodo.h"

#include "reports/RelNotasLayout.h"

namespace rn = rel_notas;

TfRelNotaFiscalResumidoPeriodo::TfRelNotaFiscalResumidoPeriodo(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelNotaFiscalResumidoPeriodo"));
    Report& r = RLReport();
    // The thirteen columns below add up to 954, which is why the page is turned before they are
    // added.
    r.setLandscape();
    r.setDataSource(&dsRel);
    rn::Titulo(r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTitulo"), QStringLiteral("Relatório de Nota Fiscal Resumido"),
               QStringLiteral("rlPeriodo"));
    // One mask for columns and sums, so a total reads like the figures above it.
    const QString m = QStringLiteral("#,##0.00");
    AddColunas(r, QString(),
               {{QStringLiteral("Data"), QStringLiteral("DATA_EMISSAO"), 62},
                {QStringLiteral("Operação"), QStringLiteral("xTipo_Operacao"), 55},
                {QStringLiteral("Numero"), QStringLiteral("NUMERO"), 65},
                {QStringLiteral("Série"), QStringLiteral("SERIE"), 32},
                {QStringLiteral("Status"), QStringLiteral("xStatus_Nota"), 60},
                {QStringLiteral("Fornecedor"), QStringLiteral("NOMEFANTASIA"), 150},
                // The supplier's, beside its name.
                {QStringLiteral("CNPJ"), QStringLiteral("CNPJ"), 105},
                {QStringLiteral("Total ICMS"), QStringLiteral("VALOR_ICMS"), 65, m, Qt::AlignRight},
                {QStringLiteral("Total ICMS ST"), QStringLiteral("VALOR_ICMS_ST"), 70, m, Qt::AlignRight},
                {QStringLiteral("Total Produtos"), QStringLiteral("VALOR_TOTAL_PRODUTOS"), 80, m, Qt::AlignRight},
                // What the note adds to its products and takes off them, as the summary sums them:
                // each row adds up to its total.
                {QStringLiteral("Acréscimo"), QStringLiteral("xTotalAcrescimo"), 65, m, Qt::AlignRight},
                {QStringLiteral("Desconto"), QStringLiteral("xTotalDesconto"), 65, m, Qt::AlignRight},
                {QStringLiteral("Total da Nota"), QStringLiteral("VALOR_TOTAL_NOTA"), 80, m, Qt::AlignRight}});
    ReportBand& s = r.addBand(QStringLiteral("RLBandSumario"), BandKind::Summary, 72);
    s.borders.top = true;
    // Two columns of caption and sum: the taxes, then the values of the notes.
    const struct {
        const char *rotulo, *campo;
        qreal x, y;
    } somas[] = {{"Total ICMS", "xTotalICMS", 0, 4},
                 {"Total ICMS Substituição ", "xTotalICMS_ST", 0, 20},
                 {"Total IPI", "xTotalIPI", 0, 36},
                 {"Valor Total dos Produtos", "xValorTotalProdutos", 420, 4},
                 {"Total Acréscimo", "xTotalAcrescimo", 420, 20},
                 {"Total Desconto", "xTotalDesconto", 420, 36},
                 {"Valor Total da Nota", "xValorTotalNota", 420, 52}};
    // Each entry gives a label and a sum named after its field, the value starting 165 after the
    // caption: the right-hand column at 420 has its values from 585 to 705. The last row, at 52,
    // ends at 66 within the 72-high band, so another row needs more height. The IPI sum has no
    // column above it.
    for (const auto& c : somas) {
        const QString campo = QString::fromLatin1(c.campo);
        s.addLabel(QStringLiteral("rlTit") + campo, {c.x, c.y, 160, 14}, QString::fromUtf8(c.rotulo) + QStringLiteral(" : ")).setBold();
        // Most sums read their own x field instead of the column's, as xTotalICMS beside
        // VALOR_ICMS; surcharge and discount use one field for both.
        s.addDBResult(QStringLiteral("rlSoma") + campo, {c.x + 165, c.y, 120, 14}, campo, ResultKind::Sum, m)
                .setBold()
                .setColor(rn::kNavy)
                .alignment = Qt::AlignRight | Qt::AlignTop;
    }
}

void TfRelNotaFiscalResumidoPeriodo::SetPeriodo(const QString& texto)
{
    // Finds the control by the name given to the title in the constructor; this report spells it
    // with a small rl, so the two must change together.
    RLReport().control(QStringLiteral("rlPeriodo")).caption = texto;
}
