/*
 * Builds five printable product lists in one constructor and binds them to three data sources. The
 * detailed, plain and consultation lists are laid out in place, while the two price lists go
 * through ListaVip, which uses Cabecalho for the title band. In each list ColunasProduto receives
 * the header band, the detail band and one column table, so a caption and its data cell are
 * described together. Forms reach titles, extra lines and some columns by control name, so
 * renaming a control breaks them. The last step copies the rlSistema caption to the other layouts
 * and therefore has to follow the AddLayout calls.
 */
#include "reports/uRelProdutosListagem.h"

#include "data/uDMClient.h"
#include "reports/RelProdutosLayouts.h"

namespace rel_produtos_listagem {
using namespace rel_produtos;


// Shared by the summary count of all five lists; the trailing space keeps the wording apart from
// the number.
const QString kItens = QStringLiteral("Quantidade de Itens Selecionados : ");

// A column header with the title label (bold, underlined, or centred and large) and an optional
// hidden second line.
ReportBand& Cabecalho(Report& r, const QString& banda, const QString& titulo, const QString& textoTitulo, const QString& linha,
                      qreal altura)
{
    using namespace rel_produtos;
    using namespace rel_produtos_listagem;
    ReportBand& h = r.addBand(banda, BandKind::ColumnHeader, altura);
    h.borders.bottom = true;
    ReportControl& t = h.addLabel(titulo, {0, 2, TfFormBaseRelatorio::LarguraUtil(r), 16}, textoTitulo);
    // Starts from a copy of the report's font, so the family is kept and the size, bold and
    // underline change for the title alone.
    QFont f = r.font;
    f.setPointSizeF(10);
    f.setBold(true);
    f.setUnderline(true);
    t.font = f;
    // The label is added empty and hidden, ready to be found by name and filled later. With an
    // empty linha no label is added, so there is nothing to look up afterwards.
    if (!linha.isEmpty()) h.addLabel(linha, {0, 19, TfFormBaseRelatorio::LarguraUtil(r), 14}, QString()).visible = false;
    return h;
}

// The price-list layouts (VIP and consignment): sale price, VIP discount and VIP price.
void ListaVip(TfFormBaseRelatorio& f, Report& r, const QString& suf, const QString& titulo, const QString& textoTitulo,
              const QString& linha, bool linhaVisivel)
{
    using namespace rel_produtos;
    using namespace rel_produtos_listagem;
    // suf ends the names of the bands and of the count, so the two layouts built here stay
    // distinguishable: RLBandColunasVIP and RLBandColunasConsig.
    ReportBand& h = Cabecalho(r, QStringLiteral("RLBandColunas") + suf, titulo, textoTitulo, linha, 52);
    // Needs a non-empty linha, because the control looked up is the one Cabecalho has just added.
    // Its text is still empty here; once it is visible, a caller has to set just the caption.
    if (linhaVisivel) r.control(linha).visible = true;
    ReportBand& d = r.addBand(QStringLiteral("RLBandDetalhe") + suf, BandKind::Detail, 15);
    // The widths add up to 710 (100 + 270 + 110 + 80 + 70 + 80), the same total as in the plain
    // listing, so widening one column means narrowing another to keep it. Whichever data set is
    // bound must offer DESCONTO_VIP and xTotalVip besides the product fields.
    ColunasProduto(h, 36, d, suf,
            {{QStringLiteral("Código de Barra"), QStringLiteral("CODBAR"), 100},
             {QStringLiteral("Descrição Longa"), QStringLiteral("DESCRICAOLONGA"), 270},
             {QStringLiteral("Ref.Fabricante"), QStringLiteral("REFFABRICANTE"), 110},
             {QStringLiteral("Pr.Venda"), QStringLiteral("PRVENDA"), 80, kDinheiro},
             {QStringLiteral("Desc. VIP"), QStringLiteral("DESCONTO_VIP"), 70, kPercentual},
             {QStringLiteral("VIP"), QStringLiteral("xTotalVip"), 80, kDinheiro}});
    ReportBand& s = r.addBand(QStringLiteral("RLBandSumario") + suf, BandKind::Summary, 22);
    s.borders.top = true;
    Contagem(s, QStringLiteral("rlQuantidade") + suf, 0, 4, kItens);
    (void)f;
}

}  // namespace rel_produtos_listagem


// The data sources get their data sets first, then the layouts are built one by one. Each block
// holds references to bands while it adds further bands, so it relies on a band keeping its
// address when others are added.
TfRelProdutosListagem::TfRelProdutosListagem(QObject* owner) : TfFormBaseRelatorio(owner)
{
    using namespace rel_produtos;
    using namespace rel_produtos_listagem;
    setObjectName(QStringLiteral("fRelProdutosListagem"));
    dsRel.SetDataSet(DataSetRelatorio(QStringLiteral("cdsRelProdutos")));
    // The form can be created without the data module: dsRelCadProduto then has no data set, and
    // DMClient is not dereferenced.
    dsRelCadProduto.SetDataSet(DMClient ? DMClient->cdsProdutoConsResumo : nullptr);
    dsResumoConsignadoVendedor.SetDataSet(DataSetRelatorio(QStringLiteral("cdsVendedorConsigRelAgrupado")));

    // The detailed listing.
    Report& r = RLReport();
    // The page is set up first because the title below takes its width from LarguraUtil(r) once,
    // when the label is added, and would not follow a later change of page.
    PaisagemProduto(*this, r, QStringLiteral("rlSistema"));
    {
        ReportBand& h = r.addBand(QStringLiteral("RLBandColunas"), BandKind::ColumnHeader, 40);
        h.borders.bottom = true;
        ReportControl& t = h.addLabel(QStringLiteral("rlTitulo"), {0, 2, LarguraUtil(r), 16},
                                      QStringLiteral("Listagem de Produtos - Detalhada"));
        t.setBold();
        t.alignment = Qt::AlignHCenter | Qt::AlignTop;
        ReportBand& d = r.addBand(QStringLiteral("RLBandDetalhe"), BandKind::Detail, 15);
        // Eleven columns totalling 1016 in width, which is why this list needs the landscape page;
        // the portrait lists stop at 710. The captions start at 22, just under the title that ends
        // at 18.
        ColunasProduto(h, 22, d, QString(),
                {{QStringLiteral("Código de Barra"), QStringLiteral("CODBAR"), 95},
                 {QStringLiteral("Descrição Longa"), QStringLiteral("DESCRICAOLONGA"), 215},
                 {QStringLiteral("Ref.Fabricante"), QStringLiteral("REFFABRICANTE"), 85},
                 {QStringLiteral("Marca / Fabr."), QStringLiteral("MARCAFABRICANTE"), 95},
                 {QStringLiteral("Setor"), QStringLiteral("SETOR"), 90},
                 {QStringLiteral("Sub-Setor"), QStringLiteral("SUBSETOR"), 90},
                 {QStringLiteral("Comissão"), QStringLiteral("COMISSAO"), 60, kPercentual},
                 {QStringLiteral("Pr.Custo"), QStringLiteral("PRCUSTO"), 72, kDinheiro, true},
                 {QStringLiteral("Pr.Compra"), QStringLiteral("PRCOMPRA"), 72, kDinheiro},
                 {QStringLiteral("Markup"), QStringLiteral("xMarkup"), 70, kPercentual},
                 {QStringLiteral("Pr.Venda"), QStringLiteral("PRVENDA"), 72, kDinheiro, true}});
        ReportBand& s = r.addBand(QStringLiteral("RLBandSumario"), BandKind::Summary, 22);
        s.borders.top = true;
        Contagem(s, QStringLiteral("rlQuantidade"), 0, 4, kItens);
        // A plain average of the lines' xMarkup, not weighted by price or stock: markups of 50 and
        // 100 give 75 even if one product costs far more. It starts at 360 to leave the left side
        // to the item count.
        ReportControl& m = s.addDBResult(QStringLiteral("rlMediaMarkup"), {360, 4, 300, 14}, QStringLiteral("xMarkup"),
                                         ResultKind::Average, QStringLiteral("0.00%"));
        m.caption = QStringLiteral("Média Geral de Markup : ");
        m.setBold();
    }

    // The plain listing (and the representatives' price list).
    Report& simples = AddLayout(QStringLiteral("RLReportSimples"), QStringLiteral("rlSistema2"), true);
    // Layouts made with AddLayout are each given their source explicitly; RLReport gets no such
    // call in this constructor. The source is a member of the form, so the layout must not be used
    // after the form is gone.
    simples.setDataSource(&dsRel);
    {
        // RLEmpresa stays hidden and empty unless a form fills it and makes it visible.
        ReportBand& h = Cabecalho(simples, QStringLiteral("RLBandColunasSimples"), QStringLiteral("RLTituloSimples"),
                                  QStringLiteral("Listagem de Produtos - Simples"), QStringLiteral("RLEmpresa"), 52);
        ReportBand& d = simples.addBand(QStringLiteral("RLBandDetalheSimples"), BandKind::Detail, 15);
        // The cost and purchase columns carry explicit names for both the data cell and the
        // caption, so a form can hide the whole column. Hiding one of the pair would leave a
        // caption without values or values without a caption.
        ColunasProduto(h, 36, d, QStringLiteral("Simples"),
                {{QStringLiteral("Código de Barra"), QStringLiteral("CODBAR"), 100},
                 {QStringLiteral("Descrição Longa"), QStringLiteral("DESCRICAOLONGA"), 270},
                 {QStringLiteral("Ref.Fabricante"), QStringLiteral("REFFABRICANTE"), 110},
                 {QStringLiteral("Pr.Custo"), QStringLiteral("PRCUSTO"), 75, kDinheiro, false, QStringLiteral("RLDBTextPrCusto"),
                  QStringLiteral("RLPrCusto")},
                 {QStringLiteral("Pr.Compra"), QStringLiteral("PRCOMPRA"), 75, kDinheiro, false, QStringLiteral("RLDBTextPrCompra"),
                  QStringLiteral("RLPrCompra")},
                 {QStringLiteral("Pr.Venda"), QStringLiteral("PRVENDA"), 80, kDinheiro}});
        ReportBand& s = simples.addBand(QStringLiteral("RLBandSumarioSimples"), BandKind::Summary, 22);
        s.borders.top = true;
        Contagem(s, QStringLiteral("rlQuantidadeSimples"), 0, 4, kItens);
    }

    // The consultation list of the product registration.
    Report& cad = AddLayout(QStringLiteral("RLReportCadConsulta"), QStringLiteral("rlSistema3"), true);
    // Comes after AddLayout, which was given the same rlSistema3 name, and before LarguraUtil(cad)
    // is read for the title.
    PaisagemProduto(*this, cad, QStringLiteral("rlSistema3"));
    // This list prints the rows held by the data module's product consultation, not those of
    // cdsRelProdutos.
    cad.setDataSource(&dsRelCadProduto);
    {
        ReportBand& h = cad.addBand(QStringLiteral("RLBandColunasCad"), BandKind::ColumnHeader, 40);
        h.borders.bottom = true;
        ReportControl& t = h.addLabel(QStringLiteral("rlTituloCad"), {0, 2, LarguraUtil(cad), 16},
                                      QStringLiteral("Listagem de Produtos - Detalhada Consulta"));
        t.setBold();
        t.alignment = Qt::AlignHCenter | Qt::AlignTop;
        ReportBand& d = cad.addBand(QStringLiteral("RLBandDetalheCad"), BandKind::Detail, 15);
        // The widths total 1001, again a landscape layout. Sector and brand give way here to the
        // ID, the NCM/SH code and the date of the last change.
        ColunasProduto(h, 22, d, QStringLiteral("Cad"),
                {{QStringLiteral("Código ID"), QStringLiteral("ID"), 60},
                 {QStringLiteral("Código de Barra"), QStringLiteral("CODBAR"), 95},
                 {QStringLiteral("Descrição Longa"), QStringLiteral("DESCRICAOLONGA"), 240},
                 {QStringLiteral("Ref.Fabricante"), QStringLiteral("REFFABRICANTE"), 90},
                 {QStringLiteral("NCM/SH"), QStringLiteral("ID_NCM_SH"), 60},
                 {QStringLiteral("Dt.última alteração"), QStringLiteral("DATA_ALT"), 110},
                 {QStringLiteral("Comissão"), QStringLiteral("COMISSAO"), 60, kPercentual},
                 {QStringLiteral("Pr.Custo"), QStringLiteral("PRCUSTO"), 72, kDinheiro, true},
                 {QStringLiteral("Pr.Compra"), QStringLiteral("PRCOMPRA"), 72, kDinheiro},
                 {QStringLiteral("Markup"), QStringLiteral("xMarkup"), 70, kPercentual},
                 {QStringLiteral("Pr.Venda"), QStringLiteral("PRVENDA"), 72, kDinheiro, true}});
        ReportBand& s = cad.addBand(QStringLiteral("RLBandSumarioCad"), BandKind::Summary, 22);
        s.borders.top = true;
        Contagem(s, QStringLiteral("rlQuantidadeCad"), 0, 4, kItens);
        ReportControl& m = s.addDBResult(QStringLiteral("rlMediaMarkupCad"), {360, 4, 300, 14}, QStringLiteral("xMarkup"),
                                         ResultKind::Average, QStringLiteral("0.00%"));
        m.caption = QStringLiteral("Média Geral de Markup : ");
        m.setBold();
    }

    Report& vip = AddLayout(QStringLiteral("RLReportVIP"), QStringLiteral("rlSistema4"), true);
    vip.setDataSource(&dsRel);
    // The final false leaves RLLabel52 hidden; a form that wants the line must set both its
    // caption and its visibility.
    ListaVip(*this, vip, QStringLiteral("VIP"), QStringLiteral("RLLabel44"), QStringLiteral("Listagem de Produtos - Simples"),
             QStringLiteral("RLLabel52"), false);

    Report& saldo = AddLayout(QStringLiteral("RLListagemSaldo"), QStringLiteral("rlSistema5"), true);
    saldo.setDataSource(&dsResumoConsignadoVendedor);
    // The same columns over a different source, so cdsVendedorConsigRelAgrupado must use the field
    // names of ListaVip. The final true shows rlTextoConsig from the start, blank until the form
    // writes its text.
    ListaVip(*this, saldo, QStringLiteral("Consig"), QStringLiteral("rlTituloConsig"), QStringLiteral("Lista de Preços - Consignado"),
             QStringLiteral("rlTextoConsig"), true);
    // The system line of every layout is the first one's.
    for (const char* n : {"rlSistema2", "rlSistema3", "rlSistema4", "rlSistema5"})
        for (auto& rep : reports_)
            if (ReportControl* c = rep->findControl(QString::fromLatin1(n)))
                c->caption = RLReport().control(QStringLiteral("rlSistema")).caption;
}
