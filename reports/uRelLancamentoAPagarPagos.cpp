/*
 * Builds two layouts of the payments, by day and by supplier, over one dataset. The helpers in
 * rel_pagar_pagos hold what both share, the title band and the summary, while the constructor adds
 * the columns, group and footer of each. Names are composed from a base and a suffix, empty for
 * the first layout and PorFornecedor for the second, and the code that fills the labels and memos
 * depends on them.
 */
#include "reports/uRelLancamentoAPagarPagos.h"

#include "data/uDMClient.h"
#include "reports/RelPagarLayouts.h"

using namespace rel_receber;

namespace rel_pagar_pagos {

const QString kTitulo = QStringLiteral("Relatório de  Contas à Pagar - Pagos \"Agrupado por Dia\"");

// The title of a payments layout, at the top of every page.
void Cabecalho(TfFormBaseRelatorio& f, Report& r, const QString& banda, const QString& rotuloTitulo, const TRotulosDescricao& rotulos)
{
    // Titulo returns the band it has just filled, and the kind is replaced afterwards. Making it a
    // column header is what repeats the title on later pages.
    Titulo(f, r, banda, rotuloTitulo, kTitulo, rotulos).kind = BandKind::ColumnHeader;
}

// The summary of both layouts: the totals and the two memos, named by the layout.
ReportBand& Resumo(Report& r, const QString& banda, const QString& sufixo, const QString& memoTipos, const QString& memoFornecedores)
{
    // Laid out as three blocks side by side: the count, interest and discount from 0 to 260, the
    // paid total and mora from 280 to 560, and the two memos from 580 to the right edge. A new
    // total needs a free row in one of the first two blocks.
    ReportBand& s = r.addBand(banda, BandKind::Summary, 100);
    s.borders.top = true;
    // With the suffix PorFornecedor this becomes rlTotalizadorGeralPorFornecedor, with an empty
    // one it stays rlTotalizadorGeral. The memo names do not follow this rule; they are passed
    // whole.
    s.addLabel(QStringLiteral("rlTotalizadorGeral") + sufixo, {0, 4, 200, 14}, QStringLiteral("Totalizador Geral :")).setBold();
    // No field is named because Count counts rows and needs no value.
    ReportControl& q = s.addDBResult(QStringLiteral("rlQuantidade") + sufixo, {0, 20, 260, 14}, QString(), ResultKind::Count);
    q.caption = QStringLiteral("Quantidade de registros : ");
    q.setBold();
    // Each entry gives name, caption, field, left edge, top and width.
    Somas(s, {{QStringLiteral("rlTotalJuros") + sufixo, QStringLiteral("Total Juros : "), QStringLiteral("xValor_Juros"), 0, 36, 260},
              {QStringLiteral("rlTotalGeralPago") + sufixo, QStringLiteral("Total Geral Pago : "), QStringLiteral("xValor_Pago"), 280, 20, 280},
              {QStringLiteral("rlTotalMora") + sufixo, QStringLiteral("Total Mora : "), QStringLiteral("xValor_Mora"), 280, 36, 280},
              // The discount of the payments themselves.
              {QStringLiteral("rlTotalDesconto") + sufixo, QStringLiteral("Total Desconto : "), QStringLiteral("VVL_DESCONTO"), 0, 52, 260}});
    // Runs after Somas so that it replaces the alignment of the controls added so far, heading and
    // count included. The labels and memos added below are not touched.
    for (auto& c : s.controls) c->alignment = Qt::AlignLeft | Qt::AlignTop;
    // The memo block takes what is left of the usable width: with 1000 usable, w is 420. It is
    // read from the report, so the page must be set up first, as both layouts do by calling
    // Paisagem before this; a usable width of 580 or less would leave nothing for the memos.
    const qreal x = 580, w = TfFormBaseRelatorio::LarguraUtil(r) - x;
    s.addLabel(QStringLiteral("rlResumoTipos") + sufixo, {x, 4, w, 14}, QStringLiteral("Resumo do Tipos de Pagamentos :")).setBold();
    // Created empty and one line high; autoStretch lets the band give room to the text written to
    // it later.
    s.addMemo(memoTipos, {x, 20, w, 14}).autoStretch = true;
    s.addLabel(QStringLiteral("rlResumoFornecedores") + sufixo, {x, 40, w, 14},
               QStringLiteral("Resumo do Tipos de Fornecedor / Contas a Pagar :"))
        .setBold();
    s.addMemo(memoFornecedores, {x, 56, w, 14}).autoStretch = true;
    return s;
}

}  // namespace rel_pagar_pagos

namespace rpp = rel_pagar_pagos;

TfRelLancamentoAPagarPagos::TfRelLancamentoAPagarPagos(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelLancamentoAPagarPagos"));
    if (DMClient2) dsRel.SetDataSet(DMClient2->cdsConsulta_A_Pagar_PG);
    // The columns that open the lines of both layouts. Each layout copies the list and appends its
    // own, so a change here shows in both.
    const std::vector<TColuna> valores{{QStringLiteral("Vencimento"), QStringLiteral("DT_VENCIMENTO"), 64},
                                       {QStringLiteral("Saldo a Pagar"), QStringLiteral("xSaldoAPagar"), 74, true},
                                       {QStringLiteral("Total a Pagar"), QStringLiteral("xTotalAPagar"), 74, true},
                                       {QStringLiteral("Total Pago"), QStringLiteral("xTotal_Pago"), 72, true},
                                       {QStringLiteral("Tipo Documento"), QStringLiteral("TIPODEDOCUMENTOS"), 96},
                                       {QStringLiteral("Data Pagto."), QStringLiteral("V_DT_PAGAMENTO"), 66}};

    // Grouped by payment day.
    Report& r = RLReport();
    Paisagem(*this, r, QStringLiteral("rlSistema"));
    rpp::Cabecalho(*this, r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTitulo"),
                   {QStringLiteral("RLPeriodoDetalhadoCobrancaPagos"), QStringLiteral("rlClienteVendedorCobrancaPagos"),
                    QStringLiteral("rlFiltroCobrancaPagos")});
    // Has to come after Cabecalho, which creates the label that control() looks up by name.
    r.control(QStringLiteral("RLPeriodoDetalhadoCobrancaPagos")).caption = QStringLiteral("RLPeriodoDetalhadoCobranca");
    {
        ReportBand& det = r.addBand(QStringLiteral("RLBandDetalhe"), BandKind::Detail, 15);
        std::vector<TColuna> cols = valores;
        // Code and company name share one caption: it sits on the 48 wide code column, and the 190
        // wide name column next to it has an empty one. Keep the two adjacent.
        cols.push_back({QStringLiteral("Código / Nome do Fornecedor"), QStringLiteral("ID_FORNECEDOR"), 48});
        cols.push_back({QString(), QStringLiteral("RAZAOSOCIAL"), 190});
        cols.push_back({QStringLiteral("Valor Pago"), QStringLiteral("xValor_Pago"), 72, true});
        cols.push_back({QStringLiteral("Cidade"), QStringLiteral("NOMEACENTUADO"), 110});
        cols.push_back({QStringLiteral("Tipo Pagamento"), QStringLiteral("V_TIPODEPAGAMENTO"), 110});
        Grupo(r, QStringLiteral("RLGroupDia"), QStringLiteral("V_DT_PAGAMENTO"), QStringLiteral("RLBandDia"),
              {{QStringLiteral("Data Pagto."), QStringLiteral("V_DT_PAGAMENTO"), 0, 200}}, det, QString(), cols);
        // Made by hand instead of with RodapePagar, as only one sum is wanted. The last argument
        // must match the group name given to Grupo above.
        ReportBand& f = r.addBand(QStringLiteral("RLBandTotalDia"), BandKind::GroupFooter, 20, QStringLiteral("RLGroupDia"));
        f.borders.top = true;
        // Sums xValor_Pago, not the xTotal_Pago column that the lines also show.
        Somas(f, {{QStringLiteral("rlTotalPagoDia"), QStringLiteral("Total Pago Dia : "), QStringLiteral("xValor_Pago"), 0, 3, 300}});
        // Relies on the sum just added being the last control of the band; anything added in
        // between would get the alignment instead.
        f.controls.back()->alignment = Qt::AlignLeft | Qt::AlignTop;
        rpp::Resumo(r, QStringLiteral("RLBandSumario"), QString(), QStringLiteral("RLMemoTipoPagamento"),
                    QStringLiteral("RLMemoTipoContasPagar"));
    }

    // Grouped by supplier: two suppliers of one company name are two groups.
    {
        Report& p = AddLayout(QStringLiteral("RlPorFornecedor"), QStringLiteral("rlSistema1"));
        // Both layouts read the same dataset through dsRel. Nothing here sorts it, so the rows
        // come in the order the dataset gives them for either grouping.
        p.setDataSource(&dsRel);
        Paisagem(*this, p, QStringLiteral("rlSistema1"));
        rpp::Cabecalho(*this, p, QStringLiteral("RLBandTituloPorFornecedor"), QStringLiteral("rlTituloPorFornecedor"),
                       {QStringLiteral("RLLabel16"), QStringLiteral("RLLabel17"), QStringLiteral("RLLabel18")});
        ReportBand& det = p.addBand(QStringLiteral("RLBandDetalhePorFornecedor"), BandKind::Detail, 15);
        // Supplier code, name and city are left out of these lines because the group heading
        // carries them.
        std::vector<TColuna> cols = valores;
        cols.push_back({QStringLiteral("Valor Pago"), QStringLiteral("xValor_Pago"), 72, true});
        cols.push_back({QStringLiteral("Tipo Pagamento"), QStringLiteral("V_TIPODEPAGAMENTO"), 110});
        cols.push_back({QStringLiteral("Nº do Documento"), QStringLiteral("NUM_DOCUMENTO"), 96});
        Grupo(p, QStringLiteral("RLGroupFornecedor"), QStringLiteral("ID_FORNECEDOR"), QStringLiteral("RLBandFornecedor"),
              {{QStringLiteral("Código / Nome do Fornecedor"), QStringLiteral("ID_FORNECEDOR"), 0, 230},
               {QString(), QStringLiteral("RAZAOSOCIAL"), 236, 330},
               {QStringLiteral("Cidade"), QStringLiteral("NOMEACENTUADO"), 580, 300}},
              det, QStringLiteral("PorFornecedor"), cols);
        // Has the same caption as the period total further down, but belongs to the group and so
        // covers one supplier.
        ReportBand& f = p.addBand(QStringLiteral("RLBandTotalFornecedor"), BandKind::GroupFooter, 20, QStringLiteral("RLGroupFornecedor"));
        f.borders.top = true;
        Somas(f, {{QStringLiteral("rlTotalPagoFornecedor"), QStringLiteral("Total Pago do Período : "), QStringLiteral("xValor_Pago"), 0, 3, 320}});
        f.controls.back()->alignment = Qt::AlignLeft | Qt::AlignTop;
        rpp::Resumo(p, QStringLiteral("RLBandSumarioPorFornecedor"), QStringLiteral("PorFornecedor"), QStringLiteral("RLMemo1"),
                    QStringLiteral("RLMemo2"));
        // A second summary band after the one from Resumo. Its sum and
        // rlTotalGeralPagoPorFornecedor both add xValor_Pago over the report, so the two amounts
        // agree.
        ReportBand& t = p.addBand(QStringLiteral("RLBandTotalPeriodo"), BandKind::Summary, 20);
        Somas(t, {{QStringLiteral("rlTotalPagoPeriodo"), QStringLiteral("Total Pago do Período : "), QStringLiteral("xValor_Pago"), 0, 3, 320}});
        t.controls.back()->alignment = Qt::AlignLeft | Qt::AlignTop;
    }
}
