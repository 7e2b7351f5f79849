/*
 * Lays out receivables summed by document, grouped by client, with the same row of sums closing
 * each client and the whole report. The constructor creates the detail band first, because Grupo
 * takes it together with the client's fields and the document columns. It then rearranges the
 * header band that Grupo returns to make room for the phones. SomasDocumento is called twice, for
 * the client's footer and for the summary, so both stay aligned with the columns.
 */
#include "reports/uRelLanctoRecResumidoCliente.h"

#include "reports/RelReceberLayouts.h"
#include "data/reports/uDMRelClient.h"

using namespace rel_receber;

namespace rel_resumido_cliente {
// The seven sums of a client's footer and of the summary.
void SomasDocumento(ReportBand& b, const QString& sufixo, qreal y)
{
    // The x values follow the document columns: 100 for the number, then 80 each, so xSaldo_Rec
    // stands at 100 + 80 + 80 = 260. Adding, removing or widening a column in the constructor
    // means changing this table too.
    const struct { const char* nome; const char* campo; qreal x; } somas[] = {
        {"rlValor", "xValor", 100}, {"rlPago", "xTotal_Pago", 180}, {"rlSaldo", "xSaldo_Rec", 260}, {"rlMulta", "xMulta", 340},
        {"rlJuros", "xJuros", 420},  {"rlDesconto", "xDesconto", 500}, {"rlOutros", "xOutros", 580}};
    std::vector<TSoma> s;
    // The suffix keeps control names distinct between the two bands, as in rlValorCliente and
    // rlValorGeral. A width of 77 in a step of 80 leaves 3 between neighbouring sums.
    for (const auto& k : somas) s.push_back({QString::fromLatin1(k.nome) + sufixo, QString(), QString::fromLatin1(k.campo), k.x, y, 77});
    Somas(b, s);
}
}  // namespace rel_resumido_cliente

TfRelLanctoRecResumidoCliente::TfRelLanctoRecResumidoCliente(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelLanctoRecResumidoCliente"));
    dsRel.SetDataSet(RelClient().cdsRelLanctoRecCLienteResumo);
    Report& r = RLReport();
    Titulo(*this, r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTitulo"),
           QStringLiteral("Relatório de Contas à Receber - Detalhado Agrupado por Número do Documento"),
           {QStringLiteral("RLPeriodoDetalheAgrupadoCliente"), QStringLiteral("rlClienteVendedorAgrupadoCliente"),
            QStringLiteral("rlFiltroAgrupadoCliente")});
    // Created ahead of the group because Grupo needs it as an argument.
    ReportBand& d = r.addBand(QStringLiteral("RLBandDocumento"), BandKind::Detail, 15);
    // The document columns read fields such as VALOR and SALDO_REC, while the sums read xValor and
    // xSaldo_Rec. A change of source field therefore has to be made in both places.
    ReportBand& h = Grupo(r, QStringLiteral("RLGroupCliente"), QStringLiteral("ID_CLIENTE"), QStringLiteral("RLBandCliente"),
                          {{QStringLiteral("ID Cliente"), QStringLiteral("ID_CLIENTE"), 0, 90}, {QStringLiteral("Nome"), QStringLiteral("NOME"), 92, 300},
                           {QStringLiteral("CPF"), QStringLiteral("CPF"), 400, 150}, {QStringLiteral("CNPJ"), QStringLiteral("CNPJ"), 555, 163}},
                          d, QStringLiteral("Documento"),
                          {{QStringLiteral("DOCUMENTO"), QStringLiteral("NUM_DOCUMENTO"), 100},
                           {QStringLiteral("Total Receber"), QStringLiteral("VALOR"), 80, true},
                           {QStringLiteral("Total Recebido"), QStringLiteral("TOTAL_PAGO"), 80, true},
                           {QStringLiteral("Saldo"), QStringLiteral("SALDO_REC"), 80, true},
                           {QStringLiteral("Total Multa"), QStringLiteral("TOTAL_MULTA"), 80, true},
                           {QStringLiteral("Total Juros"), QStringLiteral("TOTAL_JUROS"), 80, true},
                           {QStringLiteral("Total Desconto"), QStringLiteral("TOTAL_DESCONTO"), 80, true},
                           {QStringLiteral("Total Outros"), QStringLiteral("TOTAL_OUTROS"), 80, true}});
    // The phones on a line of their own, the captions below them.
    h.height = 56;
    // Picks controls by kind, so a Label present in this header by now goes down to 40, whatever
    // it is for. The phones are data texts added afterwards and keep their place at 20 to 34,
    // between the client's line and the captions.
    for (auto& c : h.controls)
        if (c->kind == ControlKind::Label) c->rect.moveTop(40);
    // The caption belongs to the data text itself, so no separate label is needed.
    h.addDBText(QStringLiteral("RLDBClienteFONE1"), {0, 20, 250, 14}, QStringLiteral("FONE1")).caption = QStringLiteral("Telefone ");
    h.addDBText(QStringLiteral("RLDBClienteCELULAR1"), {260, 20, 250, 14}, QStringLiteral("CELULAR1")).caption = QStringLiteral("Celular ");
    // The group name has to be the one given to Grupo above, as it ties this footer to the
    // client's group.
    ReportBand& f = r.addBand(QStringLiteral("RLBandTotalCliente"), BandKind::GroupFooter, 20, QStringLiteral("RLGroupCliente"));
    f.borders.top = true;
    // Ends at x 100, exactly where the first sum begins.
    f.addLabel(QStringLiteral("rlCapTotalCliente"), {0, 3, 100, 14}, QStringLiteral("Total do Cliente : ")).setBold();
    rel_resumido_cliente::SomasDocumento(f, QStringLiteral("Cliente"), 3);
    ReportBand& s = r.addBand(QStringLiteral("RLBandSumario"), BandKind::Summary, 24);
    s.borders.top = true;
    s.addLabel(QStringLiteral("rlCapTotalGeral"), {0, 4, 100, 14}, QStringLiteral("Total Geral : ")).setBold();
    // The same fields as in the client's footer, but in the summary band, where they give the
    // general totals.
    rel_resumido_cliente::SomasDocumento(s, QStringLiteral("Geral"), 4);
}
