/*
 * Lays out the payments of one receivable: a title band with the receivable's data, a line per
 * payment, and a count with four sums at the end. One table, kCabecalho, drives the header: the
 * constructor makes a caption and an empty value label from each entry, and NomesCabecalho hands
 * out the value labels' names. The caller fills those labels by name before showing the report.
 * The sums are placed by hand from the column widths, so the two have to change together.
 */
#include "reports/uRelLancamentosAReceberPagamentos.h"

#include "data/uDMClient.h"

namespace rel_receber_pagamentos {

const QString kValor = QStringLiteral("#,##0.00");
const QString kTaxa = QStringLiteral("0.00 %");

// x, y and w place the value label, with y counted from below the title; the caption's place is
// derived from them in the constructor.
struct Cabecalho { const char* rotulo; const char* nome; qreal x, y, w; };
// Rows are 16 apart (4, 20, 36, 52). A new entry also appears in NomesCabecalho, so the caller
// then has one more label to fill.
const Cabecalho kCabecalho[] = {
    {"ID :", "rlID", 100, 4, 70},                     {"ID Cliente :", "rlIDCliente", 260, 4, 60},
    {"Cliente :", "rlNomeCliente", 350, 4, 370},      {"Tipo Documento :", "rlTipoDocumento", 100, 20, 150},
    {"Parcela :", "rlParcela", 310, 20, 40},          {"/ De :", "rlParcelaDe", 400, 20, 40},
    {"Vencimento :", "rlDataVencimento", 540, 20, 90}, {"Valor Original :", "rlValorOriginal", 100, 36, 80},
    {"Total a Pagar :", "rlTotalAPagar", 270, 36, 80}, {"Total Pago :", "rlTotalPago", 440, 36, 80},
    {"Saldo a Pagar :", "rlSaldoAPagar", 620, 36, 90}, {"Dt.Últ.Pagto. :", "rlDtUltPagto", 100, 52, 90},
};

}  // namespace rel_receber_pagamentos

namespace rrp = rel_receber_pagamentos;

// Follows the order of kCabecalho and needs no form instance. The names of the caption labels,
// which end in "Titulo", are not in the list.
QStringList TfRelLancamentosAReceberPagamentos::NomesCabecalho()
{
    QStringList l;
    for (const auto& c : rrp::kCabecalho) l << QString::fromLatin1(c.nome);
    return l;
}

TfRelLancamentosAReceberPagamentos::TfRelLancamentosAReceberPagamentos(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelLancamentosAReceberPagamentos"));
    // Without DMClient2 the layout is still built, with no dataset bound.
    if (DMClient2) dsRel.SetDataSet(DMClient2->cdsLancamento_A_Receber_PG);
    Report& r = RLReport();
    ReportBand& t = AddTitulo(r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTitulo"),
                              QStringLiteral("Relatório de Pagamentos dos Lançamentos a Receber"));
    // The lowest header row starts at 26 + 52 = 78 and is 13 high, so it ends at 91. Another row
    // of 16 needs a taller band.
    t.height = 98;
    for (const auto& c : rrp::kCabecalho) {
        // The caption box ends 2 before its value: for rlID, at x 100, it runs from 10 to 98 and
        // is named rlIDTitulo. Its left part can lie over the value before it, as with
        // rlNomeCliente, and right alignment keeps the text at the far end.
        t.addLabel(QString::fromLatin1(c.nome) + QStringLiteral("Titulo"), {c.x - 90, 26 + c.y, 88, 13}, QString::fromUtf8(c.rotulo))
            .setAlignment(Qt::AlignRight | Qt::AlignTop);
        t.addLabel(QString::fromLatin1(c.nome), {c.x, 26 + c.y, c.w, 13}, QString()).setBold();
    }
    // The running sum of these widths gives each column's left edge, and the summary below repeats
    // that arithmetic.
    AddColunas(r, QString(),
               {{QStringLiteral("Dt.Pagamento"), QStringLiteral("DT_PAGAMENTO"), 80},
                {QStringLiteral("Valor Pago"), QStringLiteral("xValor"), 76, rrp::kValor, Qt::AlignRight},
                {QStringLiteral("Taxa Desc."), QStringLiteral("TAXA_DESCONTO"), 70, rrp::kTaxa, Qt::AlignRight},
                {QStringLiteral("Valor Desc."), QStringLiteral("xValor_Desconto"), 70, rrp::kValor, Qt::AlignRight},
                {QStringLiteral("Taxa Juros"), QStringLiteral("TAXA_JUROS"), 70, rrp::kTaxa, Qt::AlignRight},
                {QStringLiteral("Valor Juros"), QStringLiteral("xValor_Juros"), 70, rrp::kValor, Qt::AlignRight},
                {QStringLiteral("Taxa Multa"), QStringLiteral("TAXA_MULTA"), 70, rrp::kTaxa, Qt::AlignRight},
                {QStringLiteral("Valor Multa"), QStringLiteral("xValor_Multa"), 70, rrp::kValor, Qt::AlignRight},
                {QStringLiteral("Tipo de Pagamento"), QStringLiteral("lookupTipoPagamento"), 130}});
    ReportBand& s = r.addBand(QStringLiteral("RLBandSumario"), BandKind::Summary, 40);
    s.borders.top = true;
    ReportControl& q = s.addDBResult(QStringLiteral("rlQuantidade"), {0, 4, 260, 14}, QString(), ResultKind::Count);
    q.caption = QStringLiteral("Quantidade de registros : ");
    q.setBold();
    s.addLabel(QStringLiteral("rlTotais"), {0, 20, 70, 14}, QStringLiteral("Totais ")).setBold();
    // Each sum under its column.
    const std::pair<const char*, qreal> somas[] = {
        {"xValor", 80}, {"xValor_Desconto", 80 + 76 + 70}, {"xValor_Juros", 80 + 76 + 70 + 140}, {"xValor_Multa", 80 + 76 + 70 + 280}};
    // The x values are the widths of the columns to the left: xValor_Desconto starts at 80 + 76 +
    // 70 = 226 and xValor_Multa at 506. A change to a column's width or order has to be carried
    // over here.
    for (const auto& [campo, x] : somas) {
        // QByteArray makes this a comparison of text; two plain char pointers would compare
        // addresses. The widths are 76 - 4 = 72 and 70 - 4 = 66.
        const qreal w = QByteArray(campo) == "xValor" ? 72 : 66;  // the column less its gap
        s.addDBResult(QStringLiteral("rlSoma_") + QString::fromLatin1(campo), {x, 20, w, 14}, QString::fromLatin1(campo),
                      ResultKind::Sum, rrp::kValor)
            .setAlignment(Qt::AlignRight | Qt::AlignTop)
            .setBold();
    }
}
