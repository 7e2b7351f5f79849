/*
 * Takes the user from a lot tab to a previewed report and supplies the layout pieces for the lot
 * reports. ImprimirListaLotes checks the list, asks for a variant and passes the chosen index to
 * ImprimeLotes, which creates the matching form, writes the ready totals into its labels and opens
 * the preview. Both halves are tied together by control names: the opener finds by name the labels
 * that the layouts create, so a name changed on one side must change on the other.
 */
#include "reports/RelLotesImpressao.h"

#include "data/uDMClient.h"
#include "data/lots/uDMLoteamentoClient.h"
#include "platform/ClientDataSet.h"
#include "platform/report/Report.h"
#include "reports/ParamRelComum.h"
#include "formparts/uFormBaseParamRelatorio.h"
#include "formparts/uParamRelDinamico.h"
#include "reports/uRelLotesAnalise.h"
#include "reports/uRelLotesListagem.h"
#include "formparts/uFormBaseRelatorio.h"

namespace rel_lotes {

namespace {
const QString kValor = QStringLiteral("#,##0.00");

// Adds up the widths before the field: after columns of 50 and 80 the third starts at 130. An
// unknown field gives -1 and leaves largura untouched, so the caller's preset width stays.
qreal XDaColuna(const std::vector<TColunaLote>& colunas, const QString& campo, qreal* largura = nullptr)
{
    qreal x = 0;
    for (const TColunaLote& c : colunas) {
        if (c.field == campo) {
            if (largura) *largura = c.width;
            return x;
        }
        x += c.width;
    }
    return -1;
}
}  // namespace

// The order must follow the enum Variante, because the index picked in the dialog is used directly
// as the variant.
QStringList Variantes(bool comValores)
{
    QStringList l{QStringLiteral("Impressão - Simples conferencia"), QStringLiteral("Impressão - Análise Administrativa")};
    if (comValores) l << QStringLiteral("Impressão - Análise Administrativa \"Valores\"");
    return l;
}

void ImprimeLotes(QWidget* owner, int variante, const TTotaisLotes& t)
{
    auto poe = [](Report& r, const QString& nome, const QString& texto) { r.control(nome).caption = texto; };
    const QString qtd = QString::number(t.quantidade), vendidos = QString::number(t.vendidos), aVender = QString::number(t.aVender());
    const QString total = FormataPrazoValor(t.total), totalVendido = FormataPrazoValor(t.totalVendido),
                  totalAVender = FormataPrazoValor(t.totalAVender());
    switch (variante) {
    case kConferencia: {
        TfRelLotesListagem rel(owner);
        Report& r = rel.RLReport();
        poe(r, QStringLiteral("rlTotalCusto"), total);
        poe(r, QStringLiteral("rlTotaCustoAVender"), totalAVender);
        poe(r, QStringLiteral("rlTotalCustoVendido"), totalVendido);
        poe(r, QStringLiteral("rlQuantidade"), qtd);
        poe(r, QStringLiteral("rlQuantidadeVendida"), vendidos);
        poe(r, QStringLiteral("rlQuantidadeAVender"), aVender);
        // The form is local to this block and is destroyed at its end, so the preview has to be
        // modal.
        rel.Preview(r, owner);
        break;
    }
    case kAnalise:
    case kAnaliseValores: {
        const bool valores = variante == kAnaliseValores;
        TfRelLotesAnalise rel(owner);
        rel.PreencheEmpresa(valores);
        Report& r = valores ? rel.RLReportValores() : rel.RLReport();
        // The two analyses carry the same totals under different suffixes, for example
        // rlQuantidadeDisp and rlQuantidadeDispValores, which lets one set of assignments serve
        // both.
        const QString s = valores ? QStringLiteral("DispValores") : QStringLiteral("Disp");
        poe(r, QStringLiteral("rlTotalCusto") + s, total);
        poe(r, QStringLiteral("rlTotaCustoAVender") + s, totalAVender);
        poe(r, QStringLiteral("rlTotalCustoVendido") + s, totalVendido);
        poe(r, QStringLiteral("rlQuantidade") + s, qtd);
        poe(r, QStringLiteral("rlQuantidadeVendida") + s, vendidos);
        poe(r, QStringLiteral("rlQuantidadeAVender") + s, aVender);
        // Runs after the totals are written: four of the hidden labels were filled just above, and
        // of those six rlTotalCustoDispValores and rlQuantidadeDispValores remain visible.
        if (valores) {
            // Only the total count and value at the end of this one.
            for (const char* n : {"rlTotalCustoDisponivel", "rlTotalCustoVendido", "rlQtdVendido", "rlQtdDisponivel",
                                  "rlQuantidadeVendidaDispValores", "rlQuantidadeAVenderDispValores", "rlTotalCustoVendidoDispValores",
                                  "rlTotaCustoAVenderDispValores"})
                r.control(QString::fromLatin1(n)).visible = false;
        }
        rel.Preview(r, owner);
        break;
    }
    default: break;
    }
}

void ImprimirListaLotes(QWidget* owner, const TTotaisLotes& totais, bool formularioCliente)
{
    // No result is tested here, so the check can stop the print just by throwing. Without the data
    // module it receives a null pointer.
    if (formularioCliente) TfFormBaseParamRelatorio::VerificaResultado(DMLoteamentoClient ? DMLoteamentoClient->cdsConsulta_LT_Lote : nullptr);
    const int escolha = TfParamRelDinamico::Escolhe(owner, Variantes(formularioCliente), 0);
    // A negative choice means that no variant was confirmed, and nothing is printed.
    if (escolha < 0) return;
    ImprimeLotes(owner, escolha, totais);
}

void Colunas(ReportBand& cab, qreal y, ReportBand& det, const std::vector<TColunaLote>& colunas)
{
    qreal x = 0;
    int n = 0;
    bool aposFigura = false;
    for (const TColunaLote& c : colunas) {
        ++n;
        // dinheiro wins over centro when both are set.
        const Qt::Alignment a = (c.dinheiro ? Qt::AlignRight : c.centro ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop;
        const auto [esquerda, w] = CaixaColuna(x, c.width, a, aposFigura);
        if (!c.caption2.isEmpty())
            cab.addLabel(QStringLiteral("rlCapLote%1a").arg(n), {esquerda, y, w, 13}, c.caption2).setBold().alignment = a;
        // The main caption always takes the lower row, so one-line headings stand directly above
        // the values and caption2 goes over them.
        cab.addLabel(QStringLiteral("rlCapLote%1").arg(n), {esquerda, y + 14, w, 13}, c.caption).setBold().alignment = a;
        det.addDBText(QStringLiteral("RLDB") + c.field, {esquerda, 1, w, 13}, c.field, c.dinheiro ? kValor : QString()).alignment = a;
        x += c.width;
        aposFigura = c.dinheiro;
    }
    // Only ever raises the height, so a taller band stays as it is. The lower row ends at y + 27,
    // which leaves 3 free.
    cab.height = std::max(cab.height, y + 30);
}

void Somas(ReportBand& b, const std::vector<TColunaLote>& colunas, const QString& prefixo, const QString& caption,
           const QString& campoCaption, const QStringList& campos)
{
    const qreal xc = XDaColuna(colunas, campoCaption);
    // Ends 2 before the column: with xc = 200 it runs from 80 to 198. A column nearer than 120 to
    // the left edge, or an unknown one, puts it at 0.
    ReportControl& l = b.addLabel(prefixo + QStringLiteral("Caption"), {std::max<qreal>(0, xc - 120), 3, 118, 14}, caption);
    l.setBold();
    l.alignment = Qt::AlignRight | Qt::AlignTop;
    for (const QString& campo : campos) {
        qreal w = 80;
        // Each entry of campos must be a field of colunas; the preset width of 80 would otherwise
        // be used at x = -1.
        const qreal x = XDaColuna(colunas, campo, &w);
        ReportControl& s = b.addDBResult(prefixo + campo, {x, 3, CaixaColuna(x, w, Qt::AlignRight, false).second, 14}, campo, ResultKind::Sum, kValor);
        s.alignment = Qt::AlignRight | Qt::AlignTop;
        s.setBold();
    }
}

void Totais(ReportBand& b, const std::vector<TTotal>& totais, qreal y)
{
    int i = 0;
    for (const TTotal& t : totais) {
        // Fills downwards in threes: the fifth total (i = 4) goes to x = 320, one row below y. The
        // integer division is intended.
        const qreal x = (i / 3) * 320, yy = y + (i % 3) * 15;
        // Without a name of its own the caption derives one by replacing the first two characters:
        // rlQuantidade gives rlCapQuantidade.
        b.addLabel(t.nomeCaption.isEmpty() ? QStringLiteral("rlCap") + t.nome.mid(2) : t.nomeCaption, {x, yy, 150, 14}, t.caption).setBold();
        b.addLabel(t.nome, {x + 152, yy, 150, 14}, QString()).alignment = Qt::AlignRight | Qt::AlignTop;
        ++i;
    }
    // Reserves three rows even for fewer totals; with y = 4 that is 53.
    b.height = std::max(b.height, y + 3 * 15 + 4);
}

}  // namespace rel_lotes
