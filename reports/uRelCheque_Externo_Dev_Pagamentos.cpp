/*
 * Builds one landscape listing of the payments made on returned cheques, grouped by payment day.
 * The constructor does all the work: it lays out the title, captions and detail fields, then the
 * day's header and footer, and takes the closing band from rel_cheques::Resumo, which it then
 * alters to total the payments instead of the cheque values.
 */
#include "reports/uRelCheque_Externo_Dev_Pagamentos.h"

#include "data/uDMClient.h"
#include "reports/RelReceberLayouts.h"
#include "reports/RelChequesLayouts.h"

using namespace rel_receber;

TfRelCheque_Externo_Dev_Pagamentos::TfRelCheque_Externo_Dev_Pagamentos(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelCheque_Externo_Dev_Pagamentos"));
    // The dataset is picked up once, here, so DMClient2 has to exist before this form is created;
    // otherwise the source is left with no dataset.
    dsRel.SetDataSet(DMClient2 ? DMClient2->cdsConsulta_Cheque_Ext_Pagto : nullptr);
    Report& r = RLReport();
    Paisagem(*this, r, QStringLiteral("rlSistema"));
    Titulo(*this, r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTitulo"), QStringLiteral("Pagamentos de Cheques Devolvidos"),
           {QStringLiteral("rlPeriodo"), QString(), QStringLiteral("rlMensagemDetalhada")});
    // Two-line captions above the lines.
    ReportBand& cab = r.addBand(QStringLiteral("RLBandColunas"), BandKind::ColumnHeader, 31);
    cab.borders.bottom = true;
    ReportBand& det = r.addBand(QStringLiteral("RLBandDetalhe"), BandKind::Detail, 15);
    Colunas(cab, 3, det, QString(),
            {{QStringLiteral("Cliente"), QStringLiteral("CLIENTE_NOME"), 160},
             {QStringLiteral("Correntista"), QStringLiteral("CORRENTISTA"), 150},
             {QStringLiteral("Banco"), QStringLiteral("BANCO_NOME"), 100},
             {QStringLiteral("Nº Cheque"), QStringLiteral("NUM_CHEQUE"), 60},
             {QStringLiteral("Emissão"), QStringLiteral("EMISSAO"), 66},
             {QStringLiteral("Vencimento"), QStringLiteral("VENCIMENTO"), 66},
             {QStringLiteral("Valor do\nCheque"), QStringLiteral("xValor"), 80, true},
             {QStringLiteral("Dt.Pagamento"), QStringLiteral("CHPG_DATAPAGAMENTO"), 76},
             {QStringLiteral("Valor\nPago"), QStringLiteral("xValorPago"), 80, true},
             {QStringLiteral("Saldo\nà Pagar"), QStringLiteral("xSaldoPagar"), 80, true},
             {QStringLiteral("Prazo"), QStringLiteral("PRAZO"), 40}});
    // Runs after Colunas, which creates the captions, and gives each the height that those with a
    // line break need; starting at 3 they end at 29, inside the band's 31.
    for (auto& c : cab.controls) c->rect.setHeight(26);
    // Each payment day; its footer sums what was paid and what is still to pay.
    r.addGroup(QStringLiteral("RLGroupDataPagamento"), QStringLiteral("CHPG_DATAPAGAMENTO"));
    ReportBand& g = r.addBand(QStringLiteral("RLBandDataPagamento"), BandKind::GroupHeader, 18, QStringLiteral("RLGroupDataPagamento"));
    ReportControl& dia = g.addDBText(QStringLiteral("RLDBDataPagamento"), {0, 2, 300, 14}, QStringLiteral("CHPG_DATAPAGAMENTO"));
    dia.caption = QStringLiteral("Dt.Pagamento : ");
    dia.setBold();
    ReportBand& f = r.addBand(QStringLiteral("RLBandRodapeData"), BandKind::GroupFooter, 20, QStringLiteral("RLGroupDataPagamento"));
    f.borders.top = true;
    Somas(f, {{QStringLiteral("rlTotalPagoDia"), QStringLiteral("Total : "), QStringLiteral("xValorPago"), 620, 3, 226},
              {QStringLiteral("rlSaldoDia"), QString(), QStringLiteral("xSaldoPagar"), 846, 3, 80}});
    // No average term is asked for here (false). The empty suffix gives the total the plain name
    // rlTotalValor, by which it is fetched below.
    ReportBand& s = rel_cheques::Resumo(r, QStringLiteral("RLBandSumario"), QString(), QStringLiteral("Total Geral : "), {}, false, 110);
    // The general total is of what was paid, beside the amount still to pay.
    ReportControl& geral = r.control(QStringLiteral("rlTotalValor"));
    // Resumo sums xValor, the cheque's own value, which comes again with each of its payments: a
    // cheque of 300 paid as 100 and 200 would count as 600, while xValorPago gives 300.
    geral.dataField = QStringLiteral("xValorPago");
    // Moved from 310 so that it ends at 846, in line with the day's paid total and just where the
    // balance begins.
    geral.rect = {620, 4, 226, 14};
    Somas(s, {{QStringLiteral("rlSaldoGeral"), QString(), QStringLiteral("xSaldoPagar"), 846, 4, 80}});
}
