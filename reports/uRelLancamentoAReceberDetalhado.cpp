/*
 * Builds four receivables layouts in one constructor: a plain listing and three grouped by client,
 * due date and salesperson. They share dsRel, and with it one dataset and its current row. The
 * grouped ones start from ColunasValoresReceber and adapt it, by adding, filtering or reordering
 * columns, before Grupo places captions and fields. Each then gets a footer tied to its group by
 * name and a summary whose control names carry a suffix of that layout.
 */
#include "reports/uRelLancamentoAReceberDetalhado.h"

#include "data/uDMClient.h"
#include "reports/RelReceberLayouts.h"

using namespace rel_receber;

TfRelLancamentoAReceberDetalhado::TfRelLancamentoAReceberDetalhado(QObject* owner) : TfFormBaseRelatorio(owner)
{
    setObjectName(QStringLiteral("fRelLancamentoAReceberDetalhado"));
    // Without DMClient2 the four layouts are still built, but no dataset is bound to them here.
    if (DMClient2) dsRel.SetDataSet(DMClient2->cdsConsulta_A_Receber);
    // This column and the next are used by the four layouts, so a caption or width changed here
    // changes in each of them.
    const auto prazo = TColuna{QStringLiteral("Prazo"), QStringLiteral("PRAZO"), 40};
    const auto antecipado = TColuna{QStringLiteral("Antecipado"), QStringLiteral("xAntecipado"), 56};

    // One line per receivable.
    Report& r = RLReport();
    Paisagem(*this, r, QStringLiteral("rlSistema"));
    Titulo(*this, r, QStringLiteral("RLBandTitulo"), QStringLiteral("rlTitulo"), QStringLiteral("Relatório de Contas à Receber - Detalhado"),
           {QStringLiteral("RLPeriodo"), QStringLiteral("rlClienteVendedor"), QStringLiteral("rlFiltro")});
    ReportBand& cab = r.addBand(QStringLiteral("RLBandColunas"), BandKind::ColumnHeader, 18);
    cab.borders.bottom = true;
    ReportBand& det = r.addBand(QStringLiteral("RLBandDetalhe"), BandKind::Detail, 15);
    // The fields xSaldoAPagar, xTotalAPagar and xTotal_Pago are named as for payables but hold the
    // receivable's balance, total to receive and total received, as the captions say. The widths
    // add up to 1006 before any spacing, 40 more than the detailed payables listing, so there is
    // less room here for another column.
    std::vector<TColuna> linha{{QStringLiteral("Emisão"), QStringLiteral("DT_EMISSAO"), 62},
                               {QStringLiteral("Nome (Fantasia)"), QStringLiteral("NOME"), 170},
                               {QStringLiteral("Parcela"), QStringLiteral("xParcelaDe"), 46},
                               {QStringLiteral("Vencimento"), QStringLiteral("DT_VENCIMENTO"), 64},
                               {QStringLiteral("Vl. Original"), QStringLiteral("xValor"), 70, true},
                               {QStringLiteral("Saldo"), QStringLiteral("xSaldoAPagar"), 70, true},
                               {QStringLiteral("ID Cliente"), QStringLiteral("ID_CLIENTE"), 50},
                               {QStringLiteral("Tot.Receber"), QStringLiteral("xTotalAPagar"), 70, true},
                               {QStringLiteral("Tot.Recebido"), QStringLiteral("xTotal_Pago"), 72, true},
                               {QStringLiteral("Tipo Documento"), QStringLiteral("TIPODEDOCUMENTOS"), 92},
                               {QStringLiteral("Dt.Últ.Pagto."), QStringLiteral("DT_ULT_PAGTO"), 64},
                               {QStringLiteral("Nº Documento"), QStringLiteral("NUM_DOCUMENTO"), 80},
                               antecipado, prazo};
    // Places the captions in the header band and the fields in the detail band from the same list,
    // which keeps them aligned.
    Colunas(cab, 3, det, QString(), linha);
    ResumoReceber(r, QStringLiteral("RLBandSumario"), QString());

    // Grouped by client.
    {
        // The second name is the system label of this layout and is passed again to Paisagem; each
        // layout needs one of its own.
        Report& c = AddLayout(QStringLiteral("RLReportAgrupadoCliente"), QStringLiteral("rlSistema2"));
        c.setDataSource(&dsRel);
        Paisagem(*this, c, QStringLiteral("rlSistema2"));
        Titulo(*this, c, QStringLiteral("RLBandTituloAgrupadoCliente"), QStringLiteral("rlTituloAgrupadoCliente"),
               QStringLiteral("Relatório de Contas à Receber - Detalhado Agrupado por Cliente"),
               {QStringLiteral("RLPeriodoDetalheAgrupadoCliente"), QStringLiteral("rlClienteVendedorAgrupadoCliente"),
                QStringLiteral("rlFiltroAgrupadoCliente")});
        ReportBand& d = c.addBand(QStringLiteral("RLBandDetalheAgrupadoCliente"), BandKind::Detail, 15);
        std::vector<TColuna> cols{{QStringLiteral("ID"), QStringLiteral("ID"), 50}};
        // The shared list already brings the due date, so it is not added again here.
        for (const TColuna& k : ColunasValoresReceber()) cols.push_back(k);
        cols.push_back({QStringLiteral("Nº Cupom/O.S."), QStringLiteral("NUM_NOTA"), 70});
        cols.push_back({QStringLiteral("Tipo N.F."), QStringLiteral("xTipo_Lancamento"), 56});
        cols.push_back(antecipado);
        cols.push_back({QStringLiteral("Emissão"), QStringLiteral("DT_EMISSAO"), 64});
        cols.push_back(prazo);
        // Keyed by client id, so clients with the same name are separate groups. Heading entries
        // are caption, field, left edge and width: the name ends at 312 and Razão starts at 320,
        // ends at 600, and the phone starts at 610. The last one ends at 1000.
        Grupo(c, QStringLiteral("RLGroupCliente"), QStringLiteral("ID_CLIENTE"), QStringLiteral("RLBandCliente"),
              {{QString(), QStringLiteral("ID_CLIENTE"), 0, 50}, {QString(), QStringLiteral("NOME"), 52, 260},
               {QStringLiteral("Razão"), QStringLiteral("RAZAO"), 320, 280}, {QStringLiteral("Telefone 1:"), QStringLiteral("FONE1"), 610, 180},
               {QStringLiteral("Celular 1:"), QStringLiteral("CELULAR1"), 800, 200}},
              d, QStringLiteral("AgrupadoCliente"), cols);
        // Must name the group exactly as Grupo did, or the sums are not tied to the client.
        RodapeSomas(c, QStringLiteral("RLGroupCliente"), QStringLiteral("RLBandTotalCliente"), QStringLiteral("Cliente"),
                    QStringLiteral("Total do Cliente :"));
        ResumoReceber(c, QStringLiteral("RLBandSumarioAgrupadoCliente"), QStringLiteral("agrupacli"));
    }
    // Grouped by due date (or by issue date).
    {
        Report& v = AddLayout(QStringLiteral("RLReportAgrupadoVencimento"), QStringLiteral("rlSistema3"));
        v.setDataSource(&dsRel);
        Paisagem(*this, v, QStringLiteral("rlSistema3"));
        Titulo(*this, v, QStringLiteral("RLBandTituloAgrupadoVencimento"), QStringLiteral("RLTextoAgrupadoVencimento"),
               QStringLiteral("Relatório de Contas à  Receber - Detalhado Agrupado  por Vencimento"),
               {QStringLiteral("RLPeriodoDetalheAgrupadoVencimento"), QStringLiteral("rlClienteVendedorAgrupadoVencimento"),
                QStringLiteral("rlFiltroAgrupadoVencimento")});
        ReportBand& d = v.addBand(QStringLiteral("RLBandDetalheAgrupadoVencimento"), BandKind::Detail, 15);
        // The explicit names end in Coluna to tell this column from the heading controls
        // RLVencimentoEmissao and RLDBVencimentoEmissao. They let the column be switched by name
        // when the group is keyed by the issue date, which it would otherwise repeat.
        std::vector<TColuna> cols{{QStringLiteral("Emissão"), QStringLiteral("DT_EMISSAO"), 64, false, QStringLiteral("RLVencimentoEmissaoColuna"),
                                   QStringLiteral("RLDBVencimentoEmissaoColuna")}};
        // The due date is dropped because the group heading shows it. The test is on the field
        // name and not on the position, so reordering the shared list does no harm here.
        for (const TColuna& k : ColunasValoresReceber())
            if (k.field != QLatin1String("DT_VENCIMENTO")) cols.push_back(k);
        cols.push_back({QStringLiteral("Nº Cupom/O.S."), QStringLiteral("NUM_NOTA"), 64});
        cols.push_back({QStringLiteral("Tipo N.F."), QStringLiteral("xTipo_Lancamento"), 54});
        cols.push_back(antecipado);
        cols.push_back({QStringLiteral("Nome"), QStringLiteral("NOME"), 150});
        cols.push_back(prazo);
        // The heading list is empty; the band returned is filled by hand below so that its
        // controls get fixed names.
        ReportBand& h = Grupo(v, QStringLiteral("RLGroupPorData"), QStringLiteral("DT_VENCIMENTO"), QStringLiteral("RLBandPorData"), {}, d,
                              QStringLiteral("AgrupadoVencimento"), cols);
        // Caption, field and group key describe the same date and have to be changed together when
        // grouping by issue date.
        h.addLabel(QStringLiteral("RLVencimentoEmissao"), {0, 3, 80, 14}, QStringLiteral("Vencimento")).setBold();
        h.addDBText(QStringLiteral("RLDBVencimentoEmissao"), {82, 3, 100, 14}, QStringLiteral("DT_VENCIMENTO")).setBold();
        RodapeSomas(v, QStringLiteral("RLGroupPorData"), QStringLiteral("RLBandTotalPorData"), QStringLiteral("Data"),
                    QStringLiteral("Total do Dia :"));
        // This suffix and agrupavend of the salesperson layout differ only in the last letter, so
        // take care when looking controls up by name.
        ResumoReceber(v, QStringLiteral("RLBandSumarioAgrupadoVencimento"), QStringLiteral("agrupavenc"));
    }
    // Grouped by salesperson.
    {
        Report& s = AddLayout(QStringLiteral("RLReportAgrupadoVendedor"), QStringLiteral("rlSistema4"));
        s.setDataSource(&dsRel);
        Paisagem(*this, s, QStringLiteral("rlSistema4"));
        Titulo(*this, s, QStringLiteral("RLBandTituloAgrupadoVendedor"), QStringLiteral("rlTituloAgrupadoVendedor"),
               QStringLiteral("Relatório de  Contas à Receber - Detalhado Agrupado  por Vendedor(a)"),
               {QStringLiteral("RLPeriodoDetalhadoAgrupadoVendedor"), QStringLiteral("rlClienteVendedorAgrupadoVendedor"),
                QStringLiteral("rlFiltroAgrupadoVendedor")});
        ReportBand& d = s.addBand(QStringLiteral("RLBandDetalheAgrupadoVendedor"), BandKind::Detail, 15);
        // A copy of the shared list, so the swap below affects this layout alone.
        std::vector<TColuna> cols = ColunasValoresReceber();
        // Depends on the due date being second in ColunasValoresReceber. The list needs at least
        // two columns, and a reorder there would silently put another column first, unlike the
        // filter by field name in the due date layout.
        std::swap(cols[0], cols[1]);  // the due date first
        cols.push_back({QStringLiteral("Nº Cup./O.S."), QStringLiteral("NUM_NOTA"), 64});
        cols.push_back({QStringLiteral("Tipo N.F."), QStringLiteral("xTipo_Lancamento"), 54});
        cols.push_back(antecipado);
        // The client's name is a column here because the heading is taken by the salesperson; the
        // client layout has it in its heading instead.
        cols.push_back({QStringLiteral("Nome"), QStringLiteral("NOME"), 150});
        cols.push_back(prazo);
        // By the salesperson's id: two named alike are two groups.
        Grupo(s, QStringLiteral("RLGroupVendedor"), QStringLiteral("ID_VENDEDOR"), QStringLiteral("RLBandVendedor"),
              {{QString(), QStringLiteral("ID_VENDEDOR"), 0, 50}, {QString(), QStringLiteral("NOMEVENDEDOR"), 52, 300},
               {QStringLiteral("Telefone 1:"), QStringLiteral("VENDEDORFONE1"), 400, 200},
               {QStringLiteral("Celular 1:"), QStringLiteral("VENDEDORCELULAR1"), 620, 200}},
              d, QStringLiteral("AgrupadoVendedor"), cols);
        // The sums follow RLGroupVendedor, and so the salesperson's id and not the name.
        RodapeSomas(s, QStringLiteral("RLGroupVendedor"), QStringLiteral("RLBandTotalVendedor"), QStringLiteral("Vendedor"),
                    QStringLiteral("Total do Vendedor(a) :"));
        ResumoReceber(s, QStringLiteral("RLBandSumarioAgrupadoVendedor"), QStringLiteral("agrupavend"));
    }
}
