/*
 * Builds the three payables layouts of one form in its constructor, which share the data source
 * dsRel and so one dataset and its current row. Each layout goes through the same steps: page,
 * title, detail band, columns, then the summary; the two grouped ones add a group and its footer
 * in between. Column sets are assembled as vectors from a shared list plus a few columns of each
 * layout. Control names are passed as strings and must stay unique and stable for code that looks
 * them up.
 */
#include "reports/uRelLancamentoAPagarDetalhado.h"

#include "data/uDMClient.h"
#include "reports/RelPagarLayouts.h"

using namespace rel_receber;
using rel_pagar::ResumoPagar;
using rel_pagar::RodapePagar;

namespace rel_pagar_detalhado {

// Captions for the summary of the ungrouped layout. The grouped layouts pass their own list, which
// differs only in the first caption, with fewer spaces before the colon.
const rel_pagar::TCaptionsResumo kResumo{QStringLiteral("Saldo à Pagar   : "), QStringLiteral("Total V.Original : "),
                                         QStringLiteral("Total à Pagar    : "), QStringLiteral("Total  Pago    : ")};

// The value columns of the grouped listings.
std::vector<TColuna> ColunasValores()
{
    // The fourth member is true on the four amount columns only. The due date is left out on
    // purpose of reuse: the supplier layout adds it itself, and the due date layout shows it in
    // the group heading instead.
    return {{QStringLiteral("Vl. Original"), QStringLiteral("xValor"), 72, true},
            {QStringLiteral("Saldo a Pagar"), QStringLiteral("xSaldoAPagar"), 74, true},
            {QStringLiteral("Total a Pagar"), QStringLiteral("xTotalAPagar"), 74, true},
            {QStringLiteral("Total Pago"), QStringLiteral("xTotal_Pago"), 72, true},
            {QStringLiteral("Tipo de Documento"), QStringLiteral("TIPODEDOCUMENTOS"), 100},
            {QStringLiteral("Dt.Últ.Pagto."), QStringLiteral("DT_ULT_PAGTO"), 66},
            {QStringLiteral("Nº Documento"), QStringLiteral("NUM_DOCUMENTO"), 80},
            {QStringLiteral("Nº Nota"), QStringLiteral("NUM_NOTA"), 60},
            {QStringLiteral("Tipo N.F."), QStringLiteral("xTipo_Lancamento"), 54}};
}

}  // namespace rel_pagar_detalhado

namespace rpd = rel_pagar_detalhado;

TfRelLancamentoAPagarDetalhado::TfRelLancamentoAPagarDetalhado(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelLancamentoAPagarDetalhado"));
    if (DMClient2) dsRel.SetDataSet(DMClient2->cdsConsulta_A_Pagar);
    // Kept once because the three layouts each end their lines with this column; every use copies
    // it.
    const auto prazo = TColuna{QStringLiteral("Prazo"), QStringLiteral("PRAZO"), 40};

    // One line per payable.
    Report& r = RLReport();
    Paisagem(*this, r, QStringLiteral("rlSistema"));
    // The empty middle name leaves that description slot without a named label. Here rlParametros
    // comes first and RLPeriodo third, while the grouped layouts put the period first, so the
    // labels have to be filled by name and not by position.
    Titulo(*this, r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTitulo"), QStringLiteral("Relatório de Contas à Pagar - Detalhado"),
           {QStringLiteral("rlParametros"), QString(), QStringLiteral("RLPeriodo")});
    ReportBand& cab = r.addBand(QStringLiteral("RLBandColunas"), BandKind::ColumnHeader, 18);
    cab.borders.bottom = true;
    ReportBand& det = r.addBand(QStringLiteral("RLBandDetalhe"), BandKind::Detail, 15);
    // One list feeds both bands: captions go to the header band and fields to the detail band, so
    // a column is added or moved in one place. The widths add up to 966 before any spacing; check
    // that total against the landscape page when widening a column.
    Colunas(cab, 3, det, QString(),
            {{QStringLiteral("Emisão"), QStringLiteral("DT_EMISSAO"), 62},
             {QStringLiteral("Nome"), QStringLiteral("NOMEFANTASIA"), 170},
             {QStringLiteral("Parcela"), QStringLiteral("xParcelaDe"), 46},
             {QStringLiteral("Vencimento"), QStringLiteral("DT_VENCIMENTO"), 64},
             {QStringLiteral("Vl. Original"), QStringLiteral("xValor"), 70, true},
             {QStringLiteral("Saldo a Pagar"), QStringLiteral("xSaldoAPagar"), 74, true},
             {QStringLiteral("ID Fornecedor"), QStringLiteral("ID_FORNECEDOR"), 62},
             {QStringLiteral("Total a Pagar"), QStringLiteral("xTotalAPagar"), 72, true},
             {QStringLiteral("Total Pago"), QStringLiteral("xTotal_Pago"), 70, true},
             {QStringLiteral("Tipo Documento"), QStringLiteral("TIPODEDOCUMENTOS"), 92},
             {QStringLiteral("Dt.Últ.Pagto."), QStringLiteral("DT_ULT_PAGTO"), 64},
             {QStringLiteral("Nº Documento"), QStringLiteral("NUM_DOCUMENTO"), 80},
             prazo});
    ResumoPagar(r, QStringLiteral("RLBandSumario"), QString(), rpd::kResumo);

    // Grouped by supplier.
    {
        // The layout name must equal the string that RLReportAgrupadoFornecedor() looks up, and
        // rlSistema3 is the same name that Paisagem gets below.
        Report& f = AddLayout(QStringLiteral("RLReportAgrupadoFornecedor"), QStringLiteral("rlSistema3"));
        // An added layout is tied to dsRel explicitly here, so it reads the same rows as RLReport.
        f.setDataSource(&dsRel);
        Paisagem(*this, f, QStringLiteral("rlSistema3"));
        Titulo(*this, f, QStringLiteral("RLBandTituloAgrupadoFornecedor"), QStringLiteral("rlTituloAgrupadoFornecedor"),
               QStringLiteral("Relatório de Contas à Pagar - Detalhado Agrupado por Fornecedor"),
               {QStringLiteral("RLPeriodoDetalheAgrupadoFornecedor"), QString(), QStringLiteral("rlParametrosDetalheAgrupadoFornecedor")});
        ReportBand& d = f.addBand(QStringLiteral("RLBandDetalheAgrupadoFornecedor"), BandKind::Detail, 15);
        std::vector<TColuna> cols{{QStringLiteral("Parcela"), QStringLiteral("xParcelaDe"), 46},
                                  {QStringLiteral("Vencimento"), QStringLiteral("DT_VENCIMENTO"), 64}};
        // ColunasValores returns a new vector by value, so appending to cols never changes what
        // the next layout gets.
        for (const TColuna& k : rpd::ColunasValores()) cols.push_back(k);
        cols.push_back({QStringLiteral("Emissão"), QStringLiteral("DT_EMISSAO"), 64});
        cols.push_back(prazo);
        // Grouped by supplier id, not by name, so two suppliers with one trade name stay apart. In
        // the heading each entry gives caption, field, left edge and width: the name runs from 52
        // to 352, the phone from 360 to 550, the mobile from 560 to 750 and the e-mail from 760 to
        // 1040. Widening one means moving those after it.
        Grupo(f, QStringLiteral("RLGroupFornecedor"), QStringLiteral("ID_FORNECEDOR"), QStringLiteral("RLBandFornecedor"),
              {{QString(), QStringLiteral("ID_FORNECEDOR"), 0, 50}, {QString(), QStringLiteral("NOMEFANTASIA"), 52, 300},
               {QStringLiteral("Telefone 1:"), QStringLiteral("FONE1"), 360, 190},
               {QStringLiteral("Celular 1:"), QStringLiteral("CELULAR1"), 560, 190},
               {QStringLiteral("e-mail 1:"), QStringLiteral("EMAIL1"), 760, 280}},
              d, QStringLiteral("AgrupadoFornecedor"), cols);
        // The group name must be the one given to Grupo, since it is what links the footer and its
        // sums to the group.
        RodapePagar(f, QStringLiteral("RLGroupFornecedor"), QStringLiteral("RLBandTotalFornecedor"), QStringLiteral("Fornecedor"),
                    QStringLiteral("Total do Fornecedor :"));
        ResumoPagar(f, QStringLiteral("RLBandSumarioAgrupadoFornecedor"), QStringLiteral("agrupaforn"),
                    {QStringLiteral("Saldo à Pagar : "), QStringLiteral("Total V.Original : "), QStringLiteral("Total à Pagar    : "),
                     QStringLiteral("Total  Pago    : ")});
    }
    // Grouped by due date (or by issue date).
    {
        Report& v = AddLayout(QStringLiteral("RLReportAgrupadoVencimento"), QStringLiteral("rlSistema4"));
        v.setDataSource(&dsRel);
        Paisagem(*this, v, QStringLiteral("rlSistema4"));
        Titulo(*this, v, QStringLiteral("RLBandTituloAgrupadoVencimento"), QStringLiteral("RLTextoAgrupadoVencimento"),
               QStringLiteral("Relatório de Contas à Pagar - Detalhado Agrupado  por Vencimento"),
               {QStringLiteral("RLPeriodoDetalheAgrupadoVencimento"), QString(), QStringLiteral("rlParametrosDetalheAgrupadoVencimento")});
        ReportBand& d = v.addBand(QStringLiteral("RLBandDetalheAgrupadoVencimento"), BandKind::Detail, 15);
        // This column is given explicit names for its caption and field, unlike the others, so
        // that it can be changed by name when the group is rekeyed to the issue date; otherwise it
        // would repeat the date of the heading on each line.
        std::vector<TColuna> cols{{QStringLiteral("Emissão"), QStringLiteral("DT_EMISSAO"), 64, false, QStringLiteral("rlFieldData"),
                                   QStringLiteral("RLDBTextFieldData")},
                                  {QStringLiteral("Parc."), QStringLiteral("xParcelaDe"), 40}};
        for (const TColuna& k : rpd::ColunasValores()) cols.push_back(k);
        cols.push_back({QStringLiteral("Nome"), QStringLiteral("NOMEFANTASIA"), 150});
        cols.push_back(prazo);
        // The heading list is empty because the heading controls need fixed names; they are added
        // by hand to the band that Grupo returns.
        ReportBand& h = Grupo(v, QStringLiteral("RLGroupPorData"), QStringLiteral("DT_VENCIMENTO"), QStringLiteral("RLBandPorData"), {}, d,
                              QStringLiteral("AgrupadoVencimento"), cols);
        // Caption and field must change together with the group key. If RLGroupPorData is rekeyed
        // to the issue date and these are left alone, the heading still shows a due date.
        h.addLabel(QStringLiteral("RLVencimentoEmissao"), {0, 3, 80, 14}, QStringLiteral("Vencimento:")).setBold();
        h.addDBText(QStringLiteral("RLDBVencimentoEmissao"), {82, 3, 100, 14}, QStringLiteral("DT_VENCIMENTO")).setBold();
        RodapePagar(v, QStringLiteral("RLGroupPorData"), QStringLiteral("RLBandTotalPorData"), QStringLiteral("Data"),
                    QStringLiteral("Total do Dia :"));
        // The suffix keeps the summary names of this layout apart from those of the supplier
        // layout, which uses agrupaforn.
        ResumoPagar(v, QStringLiteral("RLBandSumarioAgrupadoVencimento"), QStringLiteral("agrupavenc"),
                    {QStringLiteral("Saldo à Pagar : "), QStringLiteral("Total V.Original : "), QStringLiteral("Total à Pagar    : "),
                     QStringLiteral("Total  Pago    : ")});
    }
}
