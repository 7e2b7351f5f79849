/*
 * Builds two landscape listings over one invoice dataset, taken from the client data module. In
 * both, the columns are added first, and each total in the summary then looks up its column's
 * control to stand under it, so moving or widening a column moves its total as well. The first
 * layout also prints an exchanges total and the summary memos; the second has other columns and a
 * shorter summary.
 */
#include "reports/uRelNotaResumoPeriodo.h"

#include "data/uDMClient.h"
#include "reports/RelNotasLayout.h"

namespace rn = rel_notas;

TfRelNotaResumoPeriodo::TfRelNotaResumoPeriodo(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelNotaResumoPeriodo"));
    // Without the data module the source stays unbound, but the form and its layouts are still
    // built.
    if (DMClient) dsRel.SetDataSet(DMClient->cdsNotaFiscalRel);
    const QString m = QStringLiteral("#,##0.00");
    {
        Report& r = RLReport();
        r.setLandscape();
        r.setDataSource(&dsRel);
        // The title is stored with its {0} mark still in it; the constructor puts nothing in its
        // place. The second layout has the same title.
        rn::Titulo(r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlCaption"), QStringLiteral("Relatório de Nota de {0} Resumido"),
                   QStringLiteral("RLPeriodo"));
        AddColunas(r, QString(),
                   {{QStringLiteral("Data"), QStringLiteral("DATA_EMISSAO"), 75},
                    {QStringLiteral("ID Nota"), QStringLiteral("ID"), 60},
                    {QStringLiteral("Nº Nota"), QStringLiteral("NUMERO"), 80},
                    {QStringLiteral("Série"), QStringLiteral("SERIE"), 45},
                    {QStringLiteral("Total Nota"), QStringLiteral("VALOR_TOTAL_NOTA"), 100, m, Qt::AlignRight},
                    {QStringLiteral("Acréscimo"), QStringLiteral("VALOR_ACRESCIMO"), 100, m, Qt::AlignRight},
                    {QStringLiteral("Desconto"), QStringLiteral("VALOR_DESCONTO"), 100, m, Qt::AlignRight},
                    {QStringLiteral("Total Produtos"), QStringLiteral("VALOR_TOTAL_PRODUTOS"), 100, m, Qt::AlignRight},
                    {QStringLiteral("Fechado"), QStringLiteral("xStatus_Nota"), 90}});
        ReportBand& s = r.addBand(QStringLiteral("RLBandSumario"), BandKind::Summary, 110);
        s.borders.top = true;
        // The column serves for the position and the last field is the one summed: the total under
        // VALOR_TOTAL_NOTA comes from xValorTotalNota.
        const struct { const char *rotulo, *coluna, *campo; } somas[] = {
            {"Total Nota", "VALOR_TOTAL_NOTA", "xValorTotalNota"},     {"Total Acréscimo", "VALOR_ACRESCIMO", "xTotalAcrescimo"},
            {"Total Desconto", "VALOR_DESCONTO", "xTotalDesconto"},    {"Total Produtos", "VALOR_TOTAL_PRODUTOS", "xValorTotalProdutos"},
        };
        for (const auto& t : somas) {
            // AddColunas names its value controls RLDB, suffix, field, so this lookup works only
            // after the columns exist and only for fields listed there.
            const ReportControl& col = r.control(QStringLiteral("RLDB") + QString::fromLatin1(t.coluna));
            // The label begins 20 to the left and is 20 wider, so the right edge stays on the
            // column's: for a column at x 260 and 100 wide it runs from 240 to 360. The extra room
            // is for captions longer than the figures, such as "Total Acréscimo".
            s.addLabel(QStringLiteral("rlTit") + QString::fromLatin1(t.campo), {col.rect.x() - 20, 4, col.rect.width() + 20, 14},
                       QString::fromUtf8(t.rotulo))
                    .setBold()
                    .alignment = Qt::AlignRight | Qt::AlignTop;
            rn::SomaColuna(r, s, QStringLiteral("rlSoma") + QString::fromLatin1(t.campo), QString(), QString::fromLatin1(t.coluna),
                           QString::fromLatin1(t.campo), m, 20, true);
        }
        // Exchanges have no column to stand under, so caption and sum get a fixed place at x 700,
        // below the line of column totals.
        s.addLabel(QStringLiteral("rlTitxTotalTrocas"), {700, 40, 120, 14}, QStringLiteral("Total Trocas")).setBold().alignment =
            Qt::AlignRight | Qt::AlignTop;
        s.addDBResult(QStringLiteral("rlSomaxTotalTrocas"), {700, 56, 120, 14}, QStringLiteral("xTotalTrocas"), ResultKind::Sum, m)
                .setBold()
                .setColor(rn::kNavy)
                .alignment = Qt::AlignRight | Qt::AlignTop;
        // The memos start at the same height as the exchanges caption, which is why this band is
        // 110 high and the other layout's is 40.
        rn::MemosResumo(r, s, 40);
    }
    {
        Report& r = AddLayout(QStringLiteral("RLReport1"), QStringLiteral("rlSistema1"));
        r.setLandscape();
        r.setDataSource(&dsRel);
        rn::Titulo(r, QStringLiteral("RLBandTitulo1"), QStringLiteral("rlCaption1"), QStringLiteral("Relatório de Nota de {0} Resumido"),
                   QStringLiteral("RLPeriodo1"));
        // The captions differ from the first layout's: "Nº Nota" shows ID here and NUMERO there,
        // while NUMERO stands here under "Número".
        AddColunas(r, QStringLiteral("1"),
                   {{QStringLiteral("Data"), QStringLiteral("DATA_EMISSAO"), 75},
                    {QStringLiteral("Nº Nota"), QStringLiteral("ID"), 60},
                    {QStringLiteral("Forma de Pagamento"), QStringLiteral("INDICADOR_FORMA_PAGAMENTO"), 110},
                    {QStringLiteral("Total Bruto"), QStringLiteral("VALOR_TOTAL_PRODUTOS"), 100, m, Qt::AlignRight},
                    {QStringLiteral("Acréscimo"), QStringLiteral("VALOR_ACRESCIMO"), 90, m, Qt::AlignRight},
                    {QStringLiteral("Desconto"), QStringLiteral("VALOR_DESCONTO"), 90, m, Qt::AlignRight},
                    {QStringLiteral("Total Liquido"), QStringLiteral("VALOR_TOTAL_NOTA"), 100, m, Qt::AlignRight},
                    {QStringLiteral("Número"), QStringLiteral("NUMERO"), 80},
                    {QStringLiteral("Série"), QStringLiteral("SERIE"), 45}});
        ReportBand& s = r.addBand(QStringLiteral("RLBandSumario1"), BandKind::Summary, 40);
        s.borders.top = true;
        // Gross is the products total and net is the note total, as in the columns above.
        const struct { const char *rotulo, *coluna, *campo; } somas[] = {
            {"Total Bruto", "VALOR_TOTAL_PRODUTOS", "xValorTotalProdutos"}, {"Total Acréscimo", "VALOR_ACRESCIMO", "xTotalAcrescimo"},
            {"Total Desconto", "VALOR_DESCONTO", "xTotalDesconto"},         {"Total Líquido", "VALOR_TOTAL_NOTA", "xValorTotalNota"},
        };
        for (const auto& t : somas) {
            // The 1 is the suffix given to AddColunas for this layout; without it the lookup would
            // ask for the first layout's names.
            const ReportControl& col = r.control(QStringLiteral("RLDB1") + QString::fromLatin1(t.coluna));
            s.addLabel(QStringLiteral("rlTit1") + QString::fromLatin1(t.campo), {col.rect.x() - 20, 4, col.rect.width() + 20, 14},
                       QString::fromUtf8(t.rotulo))
                    .setBold()
                    .alignment = Qt::AlignRight | Qt::AlignTop;
            // The suffix goes in apart from the column name, as the first layout passes an empty
            // one.
            rn::SomaColuna(r, s, QStringLiteral("rlSoma1") + QString::fromLatin1(t.campo), QStringLiteral("1"),
                           QString::fromLatin1(t.coluna), QString::fromLatin1(t.campo), m, 20, true);
        }
    }
}
