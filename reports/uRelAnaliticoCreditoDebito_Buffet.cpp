/*
 * Builds a grouped credit/debit report over the dataset handed to the constructor, and lays out
 * the whole report there in one pass. Column edges are fixed once and reused by the group header,
 * the detail and the group footer, while the running sums are kept by result controls. The two
 * result lines have no field behind them: print-time hooks subtract the debit sum from the credit
 * sum just before the text is needed. The block with today's position is only drawn here, with
 * placeholders, so its label names form a contract between Linha, RotulosPosicao and whoever fills
 * the figures.
 */
#include "reports/uRelAnaliticoCreditoDebito_Buffet.h"

#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/Formats.h"

namespace rel_analitico {

// Mask of the results and the general totals. Detail values and group sums use the plain
// "#,##0.00", so the currency sign sets the results and general totals apart.
const QString kMoeda = QStringLiteral("R$ #,##0.00");

// Subtracts in Money and formats last, so both result lines follow one rule. Credits of 1500 and
// debits of 400 give 1100, and a negative amount means the debits are larger.
QString Resultado(const Money& credito, const Money& debito)
{
    return FormatCurr(kMoeda, credito - debito);
}

// Caption and value label of the position block, the value starting as "0,00".
void Linha(ReportBand& b, qreal x, qreal y, const QString& caption, const QString& rotulo)
{
    // The caption takes the value label's full name behind "rlCap", giving for instance
    // "rlCaprlContaPagar_TotalVencido". The bare name stays free for the value, which is the one
    // looked up later.
    b.addLabel(QStringLiteral("rlCap") + rotulo, {x + 6, y, 140, 14}, caption);
    // The value box ends at x + 236, which stays inside the narrowest frame used below, 248 wide.
    // A wider value must be checked against that frame first.
    b.addLabel(rotulo, {x + 146, y, 90, 14}, QStringLiteral("0,00")).setAlignment(Qt::AlignRight | Qt::AlignTop);
}

}  // namespace rel_analitico

namespace ra = rel_analitico;

// These names must equal, letter for letter, the ones the constructor passes to ra::Linha; rename
// both together, or a caller walking this list will look for a label that does not exist. The
// order is receivables, cheques, payables, which differs from the drawing order, so do not pair
// the list with the layout by index.
QStringList TfRelAnaliticoCreditoDebito_Buffet::RotulosPosicao()
{
    return {QStringLiteral("rlContaReceber_TotalVencido"),      QStringLiteral("rlContaReceber_TotalVencer"),
            QStringLiteral("rlChequePre_TotalVencido"),         QStringLiteral("rlChequePre_TotalVencer"),
            QStringLiteral("rlChequePre_TotalVencerRepassado"), QStringLiteral("rlChequePre_TotalVencerAntecipado"),
            QStringLiteral("rlChequePre_TotalDevolvido"),       QStringLiteral("rlChequePre_TotalDevolvidoQuitado"),
            QStringLiteral("rlContaPagar_TotalVencido"),        QStringLiteral("rlContaPagar_TotalVencer")};
}

TfRelAnaliticoCreditoDebito_Buffet::TfRelAnaliticoCreditoDebito_Buffet(TClientDataSet* dados, QObject* owner)
    : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelAnaliticoCreditoDebito_Buffet"));
    dsRel.SetDataSet(dados);
    Report& r = RLReport();
    const qreal w = LarguraUtil(r);
    // Copied from the report's own font, so the bold texts follow its family and size. The title
    // starts from this copy and changes just the size.
    QFont negrito = r.font;
    negrito.setBold(true);

    ReportBand& cab = r.addBand(QStringLiteral("RLBandColunas"), BandKind::ColumnHeader, 40);
    cab.borders.bottom = true;
    QFont titulo = negrito;
    titulo.setPointSizeF(11);
    cab.addLabel(QStringLiteral("rlTitulo"), {0, 2, w, 18}, QStringLiteral("Relatório Analitico ( Crédito / Débito )"))
        .setFont(titulo)
        .setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    cab.addLabel(QStringLiteral("rlPeriodo"), {0, 22, w, 14}, QString()).setAlignment(Qt::AlignHCenter | Qt::AlignTop);

    // Left edges of the credit, debit and future columns and their common width. With 130 per
    // column there is a gap of 10 between them, and the last one ends at 710. Header, detail and
    // footer share these values, so moving a column here moves it in all three bands.
    const qreal xCred = 300, xDeb = 440, xFut = 580, lv = 130;
    // Declared before the header and footer bands because both refer to the group by this name.
    r.addGroup(QStringLiteral("RLGroupGrupo"), QStringLiteral("Grupo"));
    ReportBand& gh = r.addBand(QStringLiteral("RLBandGrupo"), BandKind::GroupHeader, 38, QStringLiteral("RLGroupGrupo"));
    gh.borders.bottom = true;
    ReportControl& g = gh.addDBText(QStringLiteral("RLDBGrupo"), {0, 3, w, 14}, QStringLiteral("Grupo"));
    g.caption = QStringLiteral("Grupo de Lançamentos : ");
    g.setBold();
    gh.addLabel(QStringLiteral("rlCapTipo"), {10, 22, 280, 13}, QStringLiteral("Tipo de Pagamentos ")).setFont(negrito);
    gh.addLabel(QStringLiteral("rlCapCredito"), {xCred, 22, lv, 13}, QStringLiteral("Valores Crédito"))
        .setFont(negrito).setAlignment(Qt::AlignRight | Qt::AlignTop);
    gh.addLabel(QStringLiteral("rlCapDebito"), {xDeb, 22, lv, 13}, QStringLiteral("Valores Débito"))
        .setFont(negrito).setAlignment(Qt::AlignRight | Qt::AlignTop);
    gh.addLabel(QStringLiteral("rlCapFuturo"), {xFut, 22, lv, 13}, QStringLiteral("Valores Futuro"))
        .setFont(negrito).setAlignment(Qt::AlignRight | Qt::AlignTop);

    ReportBand& det = r.addBand(QStringLiteral("RLBandDetalhe"), BandKind::Detail, 15);
    det.addDBText(QStringLiteral("RLDBTipoPagamento"), {10, 1, 280, 13}, QStringLiteral("TipoPagamento"));
    // The field name also forms the control name, as in "RLDBValorCredito", so changing a field
    // here renames its control too.
    for (const auto& [campo, x] : {std::pair{QStringLiteral("ValorCredito"), xCred}, std::pair{QStringLiteral("ValorDebito"), xDeb},
                                   std::pair{QStringLiteral("ValorFuturo"), xFut}})
        det.addDBText(QStringLiteral("RLDB") + campo, {x, 1, lv, 13}, campo, QStringLiteral("#,##0.00"))
            .setAlignment(Qt::AlignRight | Qt::AlignTop);

    ReportBand& gf = r.addBand(QStringLiteral("RLBandRodapeGrupo"), BandKind::GroupFooter, 36, QStringLiteral("RLGroupGrupo"));
    gf.borders.top = true;
    gf.addLabel(QStringLiteral("rlCapTotalGrupo"), {10, 3, 200, 14}, QStringLiteral("Total : ")).setFont(negrito);
    // Filled in the order of the loop: 0 is credit, 1 is debit, 2 is future. The result line below
    // relies on that order, so reordering the pairs would change what is subtracted.
    ReportControl* somaGrupo[3];
    int i = 0;
    for (const auto& [campo, x] : {std::pair{QStringLiteral("ValorCredito"), xCred}, std::pair{QStringLiteral("ValorDebito"), xDeb},
                                   std::pair{QStringLiteral("ValorFuturo"), xFut}}) {
        somaGrupo[i++] = &gf.addDBResult(QStringLiteral("rlSomaGrupo") + campo, {x, 3, lv, 14}, campo, ResultKind::Sum,
                                         QStringLiteral("#,##0.00"))
                              .setBold()
                              .setAlignment(Qt::AlignRight | Qt::AlignTop);
    }
    ReportControl& resDet = gf.addLabel(QStringLiteral("RLResultadoDetalhe"), {xCred - 100, 19, 370, 14}, QString());
    resDet.setBold().setAlignment(Qt::AlignRight | Qt::AlignTop);
    // The hook copies these two pointers because the array itself is gone once the constructor
    // returns. The controls they point to must live as long as the band that prints them.
    ReportControl* cg = somaGrupo[0];
    ReportControl* dg = somaGrupo[1];
    // Composed at print time, since during construction no row has been added up. A group with 900
    // in credits and 1000 in debits shows a result of -100.
    resDet.beforePrint = [cg, dg](QString& texto, bool&) {
        texto = QStringLiteral("Resultado : ") + ra::Resultado(cg->resultMoney(), dg->resultMoney());
    };

    // The fixed height of 330 has to cover the signature captions, which end at 318. Anything
    // added lower needs a taller band.
    ReportBand& s = r.addBand(QStringLiteral("RLBandSumario"), BandKind::Summary, 330);
    s.borders.top = true;
    // Makes one general total whose box starts at 240 and is 470 wide, so it ends at 710, the
    // right edge of the future column. Caption and sum share that box and are right-aligned
    // together.
    auto total = [&](const QString& nome, const QString& caption, const QString& campo, qreal y) -> ReportControl& {
        ReportControl& c = s.addDBResult(nome, {xDeb - 200, y, 330 + (xFut - xDeb), 14}, campo, ResultKind::Sum, ra::kMoeda);
        c.caption = caption;
        return c.setBold().setAlignment(Qt::AlignRight | Qt::AlignTop);
    };
    ReportControl& tc = total(QStringLiteral("rlTotalCredito"), QStringLiteral("Total Geral Créditos   "), QStringLiteral("ValorCredito"), 4);
    ReportControl& td = total(QStringLiteral("rlTotalDebito"), QStringLiteral("Total Geral Débitos    "), QStringLiteral("ValorDebito"), 20);
    total(QStringLiteral("rlTotalFuturo"), QStringLiteral("Total Geral Futuro :"), QStringLiteral("ValorFuturo"), 36);
    // Uses the same box as the totals above, so the general result lines up with them.
    ReportControl& resFinal = s.addLabel(QStringLiteral("RLResultadoFinal"), {xDeb - 200, 54, 330 + (xFut - xDeb), 14}, QString());
    resFinal.setBold().setAlignment(Qt::AlignRight | Qt::AlignTop);
    // Pointers are taken because capturing tc and td by value would copy the controls, and the
    // copies would not follow the sums.
    ReportControl* pc = &tc;
    ReportControl* pd = &td;
    resFinal.beforePrint = [pc, pd](QString& texto, bool&) {
        texto = QStringLiteral("Resultado Geral        ") + ra::Resultado(pc->resultMoney(), pd->resultMoney());
    };

    // The run of blanks before the closing parenthesis is the slot for rlDataHoje, a separate
    // label laid over it at x 236. Changing this text or its font means moving that label.
    s.addLabel(QStringLiteral("rlInformacoes"), {0, 80, 460, 14},
               QStringLiteral("Informações Adicionais ( Data Base - Hoje                       )"))
        .setBold();
    // The date is fixed when the form is built, not when it prints, so it matches the position
    // only if the figures are worked out on the same day.
    s.addLabel(QStringLiteral("rlDataHoje"), {236, 80, 80, 14}, Clock::Today().toString(QStringLiteral("dd/MM/yyyy"))).setBold();
    // The three framed blocks.
    auto bloco = [&](const QString& nome, qreal x, qreal y, qreal largura, qreal altura, const QString& titulo) {
        // The frame goes in before its title and lines, which lie on top of it. The title is inset
        // by 6 on both sides, hence the width less 12.
        s.addShape(nome, {x, y, largura, altura}, ShapeKind::Rectangle);
        s.addLabel(nome + QStringLiteral("Titulo"), {x + 6, y + 3, largura - 12, 14}, titulo).setBold();
    };
    // Receivables and payables stand side by side: 460 wide, a gap of 10, then 248 up to 718.
    // Their lines start 20 below the frame's top and follow every 16.
    bloco(QStringLiteral("rlBoxReceber"), 0, 100, 460, 56, QStringLiteral("Contas à Receber (considerar até os titulos trocados com o banco)"));
    ra::Linha(s, 0, 120, QStringLiteral("Total Vencido :"), QStringLiteral("rlContaReceber_TotalVencido"));
    ra::Linha(s, 0, 136, QStringLiteral("Total à Vencer :"), QStringLiteral("rlContaReceber_TotalVencer"));
    bloco(QStringLiteral("rlBoxPagar"), 470, 100, 248, 56, QStringLiteral("Contas à Pagar"));
    ra::Linha(s, 470, 120, QStringLiteral("Total Vencido :"), QStringLiteral("rlContaPagar_TotalVencido"));
    ra::Linha(s, 470, 136, QStringLiteral("Total à Vencer :"), QStringLiteral("rlContaPagar_TotalVencer"));
    // Six lines at a step of 16 run from 184 to 264, and the last one ends at 278, inside the
    // frame that closes at 284. A seventh line needs a taller frame and would push the signatures
    // down.
    bloco(QStringLiteral("rlBoxCheques"), 0, 164, 460, 120, QStringLiteral("Cheques Pré (considerar até os cheques trocados com o banco)"));
    ra::Linha(s, 0, 184, QStringLiteral("Total Vencido :"), QStringLiteral("rlChequePre_TotalVencido"));
    ra::Linha(s, 0, 200, QStringLiteral("Total à Vencer :"), QStringLiteral("rlChequePre_TotalVencer"));
    ra::Linha(s, 0, 216, QStringLiteral("Total Vencer Repassado ;"), QStringLiteral("rlChequePre_TotalVencerRepassado"));
    ra::Linha(s, 0, 232, QStringLiteral("Total Vencer Antecipado :"), QStringLiteral("rlChequePre_TotalVencerAntecipado"));
    ra::Linha(s, 0, 248, QStringLiteral("Total Devolvido :"), QStringLiteral("rlChequePre_TotalDevolvido"));
    ra::Linha(s, 0, 264, QStringLiteral("Total Dev.Quitado:"), QStringLiteral("rlChequePre_TotalDevolvidoQuitado"));
    // The signatures.
    s.addShape(QStringLiteral("rlLinhaCaixa"), {380, 300, 150, 1}, ShapeKind::HorizontalLine);
    s.addLabel(QStringLiteral("rlCaixa"), {380, 304, 150, 14}, QStringLiteral("Caixa - Tesouraria")).setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    s.addShape(QStringLiteral("rlLinhaConselho"), {560, 300, 158, 1}, ShapeKind::HorizontalLine);
    s.addLabel(QStringLiteral("rlConselho"), {560, 304, 158, 14}, QStringLiteral("Conselho Administrativo"))
        .setAlignment(Qt::AlignHCenter | Qt::AlignTop);
}
