/*
 * Prints or exports the fiscal notes of one kind, entry or exit, that fall in a period. The kind
 * is fixed when the form is built and reaches the queries as a letter. Models 1 to 5 read note
 * items through the report module, with product filters; the others list whole notes through the
 * main client module, and the two families use different table aliases. FragmentoConsulta writes
 * the conditions for either family, GerarConsultaSQL runs the model's query, and DataSetDoModelo
 * names the dataset it filled. Totals and payment or CFOP summaries are added after that, so the
 * query has to come first.
 */
#include "reports/uParamRelNotasEntrada.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSet>

#include "data/uDMClient.h"
#include "platform/ClientDataSet.h"
#include "platform/Formats.h"
#include "formparts/uConsultaProduto_Marca.h"
#include "reports/FiltrosCodigoRel.h"
#include "reports/ParamRelComum.h"
#include "formparts/TRadioGroup.h"
#include "data/reports/uDMRelClient.h"
#include "reports/uRelNotaDetalhadoPeriodo.h"
#include "reports/uRelNotaDetalheSetorProduto.h"
#include "reports/uRelNotaFiscalResumidoPeriodo.h"
#include "reports/uRelNotaResumoPeriodo.h"
#include "reports/uRelNotaResumoSetorProduto.h"
#include "shell/uPrincipal.h"
#include "shell/util/uFuncoes.h"

namespace param_notas {

// Model numbers are item positions in rgModeloRelatorio: 1 is the detailed listing, 5 the detailed
// sub-sector one. The answer decides the table alias, whether product conditions are added and
// whether the product searches are enabled, so a new item model must fall inside this range.
bool ComFiltrosProduto(int modelo) { return modelo >= 1 && modelo <= 5; }

}  // namespace param_notas

namespace pn = param_notas;

// Takes the kind from the main window. The null test comes first, so the form can also be built
// without a main window, and then, as with an empty kind, it works on entry notes.
TfParamRelNotasEntrada::TfParamRelNotasEntrada(QWidget* owner)
    : TfParamRelNotasEntrada(fPrincipal && !fPrincipal->vTipoNotaFiscalEouS.isEmpty() ? fPrincipal->vTipoNotaFiscalEouS
                                                                                      : QStringLiteral("Entrada"),
                             owner)
{
}

// The kind is stored before the body runs, because the page property and the title are made from
// it.
TfParamRelNotasEntrada::TfParamRelNotasEntrada(const QString& tipoNota, QWidget* owner)
    : TfFormBaseParamRelatorio(owner), tipoNota_(tipoNota)
{
    setObjectName(QStringLiteral("fParamRelNotasEntrada"));
    // One page of the main window per note type.
    setProperty("ModoNota", tipoNota_);
    setWindowTitle(QStringLiteral("Parâmetros Relatório - Notas Fiscais de \"%1\"").arg(tipoNota_));
    criaControles();
}

// The code filters start at grid row 0; the brand line goes to row 6, the status to row 7 and the
// models to row 8.
void TfParamRelNotasEntrada::criaControles()
{
    auto* grade = new QGridLayout;
    layFiltros->addLayout(grade);
    filtros = new TFiltrosCodigoRel(this, grade, 0);
    // Client and salesperson belong to the shared filter block, but no condition of this form
    // reads them, so they are hidden.
    filtros->Cliente.SetVisible(false);
    filtros->Vendedor.SetVisible(false);
    filtros->Fornecedor.SetVisible(true);
    filtros->Fornecedor.rotulo->setText(QStringLiteral("Fornecedor:"));
    {
        const TLinhaCodigo l = AdicionaLinhaCodigo(grade, 6, QStringLiteral("Código Marca/Fabricante"), false);
        edtCodigoMarca = l.codigo, bbLocalizaMarca = l.localiza, LMarcaDescricao = l.descricao, LabelMarca = l.paraTodos;
        edtCodigoMarca->setObjectName(QStringLiteral("edtCodigoMarca"));
        connect(bbLocalizaMarca, &QPushButton::clicked, this, [this] { bbLocalizaMarcaClick(); });
        connect(LabelMarca, &QPushButton::clicked, this, [this] { LimpaCodigo(edtCodigoMarca, LMarcaDescricao); });
    }
    lblFiltro = new QLabel(QStringLiteral("Filtro Status Cupom:"), pnlFiltros);
    grade->addWidget(lblFiltro, 7, 0);
    cboxFiltro = new QComboBox(pnlFiltros);
    cboxFiltro->addItems({QStringLiteral("Nenhum"), QStringLiteral("Cupom Aberto"), QStringLiteral("Cupom Fechado")});
    cboxFiltro->setPlaceholderText(QStringLiteral("Nenhum"));
    // No choice and "Nenhum" select the same notes, but they print differently: TextoDescricao
    // adds nothing for -1 and "Aberto e Fechado" for 0.
    cboxFiltro->setCurrentIndex(-1);
    grade->addWidget(cboxFiltro, 7, 1);
    rgModeloRelatorio = new TRadioGroup(QStringLiteral(" Escolha o Tipo do Relatório : "), pnlFiltros);
    // The positions are the model numbers that the rest of the code writes as plain figures. An
    // item put in the middle would shift the switches, the tables indexed from 6 and the items
    // hidden in FormShow.
    rgModeloRelatorio->SetItems({QStringLiteral("Listagem Simples"), QStringLiteral("Listagem Detalhada"),
                                 QStringLiteral("Agrupado Setor do Produto Resumido"), QStringLiteral("Agrupado Setor do Produto Detalhado"),
                                 QStringLiteral("Agrupado Sub-Setor do Produto Resumido"),
                                 QStringLiteral("Agrupado Sub-Setor do Produto Detalhado"),
                                 QStringLiteral("Notas que não foram geradas o XML da NF-e"),
                                 QStringLiteral("Notas geradas o XML da NF-e e não transmitidas"),
                                 QStringLiteral("Notas Transmitidas para o Sefaz"),
                                 QStringLiteral("Listagem de Notas sem Receber Nota Cliente"),
                                 QStringLiteral("Listagem de Notas sem Consumir estoque")});
    rgModeloRelatorio->SetColumns(2);
    rgModeloRelatorio->SetItemIndex(0);
    grade->addWidget(rgModeloRelatorio, 8, 0, 1, 4);
    // Connected after the first item is selected, so that selection does not call the slot;
    // FormShow brings the filters up to date itself.
    connect(rgModeloRelatorio, &TRadioGroup::Click, this, &TfParamRelNotasEntrada::rgModeloRelatorioClick);
    resize(760, 560);
}

// The stored kind "Saida" has no accent, so it cannot be printed as it is. Any kind other than
// "Entrada" is shown as exit.
QString TfParamRelNotasEntrada::PalavraTipo() const
{
    return tipoNota_ == QLatin1String("Entrada") ? QStringLiteral("Entrada") : QStringLiteral("Saída");
}

void TfParamRelNotasEntrada::FormShow()
{
    TfFormBaseParamRelatorio::FormShow();
    AtualizaFiltros();
    // The last two models are offered only for entry notes. They are hidden by position and not
    // removed, so the model numbers stay valid.
    if (tipoNota_ == QLatin1String("Saida")) {
        rgModeloRelatorio->SetItemVisible(9, false);
        rgModeloRelatorio->SetItemVisible(10, false);
    }
}

void TfParamRelNotasEntrada::rgModeloRelatorioClick() { AtualizaFiltros(); }

// Outside the item models the search buttons are disabled and the descriptions blanked. The typed
// codes stay in their fields; CondicoesItens keeps them out of the note listings.
void TfParamRelNotasEntrada::AtualizaFiltros()
{
    const bool produto = pn::ComFiltrosProduto(rgModeloRelatorio->ItemIndex());
    for (QPushButton* b : {filtros->Produto.localiza, bbLocalizaMarca, filtros->Setor.localiza}) b->setEnabled(produto);
    if (!produto)
        for (QLabel* l : {filtros->Produto.descricao, LMarcaDescricao, filtros->Setor.descricao, filtros->SubSetor.descricao})
            l->setText(DescricaoVazia());
}

void TfParamRelNotasEntrada::bbLocalizaMarcaClick()
{
    TfConsultaProduto_Marca consulta(this);
    // A cancelled search gives an empty result and leaves the brand as it was.
    if (auto m = consulta.Escolhe({QStringLiteral("ID"), QStringLiteral("DESCRICAO")})) {
        edtCodigoMarca->setText(QString::number((*m)[QStringLiteral("ID")].toInt()));
        LMarcaDescricao->setText((*m)[QStringLiteral("DESCRICAO")].toString());
    }
}

// Conditions shared by the model's queries: company, items, supplier and status. The kind of note
// is left out, because the two families receive it in different ways in GerarConsultaSQL.
SqlFragment TfParamRelNotasEntrada::FragmentoConsulta() const
{
    const int modelo = rgModeloRelatorio->ItemIndex();
    // The item reports read the notes as NF; the note listings of the main client data module
    // as N, with the note's supplier F.
    const bool itens = pn::ComFiltrosProduto(modelo);
    // The alias must be the one the chosen query gives to the notes table, or the database would
    // reject the column names.
    const QString nf = itens ? QStringLiteral("NF") : QStringLiteral("N");
    SqlFragment q(QStringLiteral(" "));
    q.andWhere(nf + QStringLiteral(".ID_EMPRESA = ?"), DMClient->idEmpresa_DM);
    // Adds nothing for the note listings, whose queries are not given product conditions.
    q.append(CondicoesItens());
    // The sector reports select the products linked to the supplier (once each, however many
    // suppliers a product has); the listings the notes of the supplier.
    if (const auto f = CodigoFiltro(filtros->Fornecedor.codigo))
        q.andWhere(modelo >= 2 && modelo <= 5 ? QStringLiteral("exists (select 1 from PRODUTO_FORNECEDOR P_F "
                                                               "where P_F.ID_PRODUTO = P.ID and P_F.ID_FORNECEDOR = ?)")
                                              : QStringLiteral("F.ID = ?"),
                   *f);
    // Position 1, "Cupom Aberto", selects status 'E' and position 2, "Cupom Fechado", selects 'V'.
    // Upper lets a lower-case status match as well.
    if (cboxFiltro->currentIndex() == 1) q.append(SqlFragment(QStringLiteral(" and Upper(%1.STATUS_NOTA) = 'E' ").arg(nf)));
    else if (cboxFiltro->currentIndex() == 2) q.append(SqlFragment(QStringLiteral(" and Upper(%1.STATUS_NOTA) = 'V' ").arg(nf)));
    return q;
}

// Returns an empty fragment when the model has no product filters or none is filled in, and the
// callers take blank text as "no item filter". The conditions name P and Pe, so a query that
// receives them must have the product and its stock row under those aliases.
SqlFragment TfParamRelNotasEntrada::CondicoesItens() const
{
    SqlFragment q;
    if (!pn::ComFiltrosProduto(rgModeloRelatorio->ItemIndex())) return q;
    if (const auto p = CodigoFiltro(filtros->Produto.codigo)) q.andWhere(QStringLiteral("P.ID = ?"), *p);
    if (const auto s = CodigoFiltro(filtros->Setor.codigo)) q.andWhere(QStringLiteral("Pe.ID_PRODUTOSETOR = ?"), *s);
    if (const auto s = CodigoFiltro(filtros->SubSetor.codigo)) q.andWhere(QStringLiteral("Pe.ID_PRODUTOSUBSETOR = ?"), *s);
    if (const auto m = CodigoFiltro(edtCodigoMarca)) q.andWhere(QStringLiteral("P.ID_Produto_Marca = ?"), *m);
    return q;
}

// Conditions for the summaries printed under the listings, with the note's alias given by the
// caller. The supplier is tested on the note's own column, so no join to the supplier's table is
// needed. With comTipo the letter of the kind is bound too.
SqlFragment TfParamRelNotasEntrada::FragmentoResumo(const QString& nota, bool comTipo) const
{
    SqlFragment q(QStringLiteral(" "));
    q.andWhere(nota + QStringLiteral(".ID_EMPRESA = ?"), DMClient->idEmpresa_DM);
    // The listings take the notes of the chosen supplier; so do their summaries.
    if (const auto f = CodigoFiltro(filtros->Fornecedor.codigo)) q.andWhere(nota + QStringLiteral(".ID_FORNECEDOR = ?"), *f);
    if (cboxFiltro->currentIndex() == 1) q.append(SqlFragment(QStringLiteral(" and %1.status_nota = 'E'").arg(nota)));
    else if (cboxFiltro->currentIndex() == 2) q.append(SqlFragment(QStringLiteral(" and %1.status_nota = 'V'").arg(nota)));
    if (comTipo) q.andWhere(nota + QStringLiteral(".Tipo_Operacao = ?"), LetraTipo());
    return q;
}

QString TfParamRelNotasEntrada::TextoDescricao() const
{
    QString s = QStringLiteral("Período de : ") + DataInicio().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" à ")
                + DataFim().toString(QStringLiteral("dd/MM/yyyy"));
    // Without a choice (-1) only the period is printed.
    switch (cboxFiltro->currentIndex()) {
    case 0: s += QStringLiteral(" - Status Cupom = Aberto e Fechado "); break;
    case 1: s += QStringLiteral(" - Status Cupom = Aberto "); break;
    case 2: s += QStringLiteral(" - Status Cupom = Fechado "); break;
    default: break;
    }
    return s;
}

// Models 0 and 6 to 10 share cdsNotaFiscalRel, which holds whatever was selected last, so
// GerarConsultaSQL must have run for the same model before the dataset is used.
TClientDataSet* TfParamRelNotasEntrada::DataSetDoModelo(int modelo) const
{
    TDMRelClient& rel = RelClient();
    switch (modelo) {
    case 1: return rel.cdsNotaEntradaDetalhado;
    case 2: return rel.cdsNotaEntradaSetorResumo;
    case 3: return rel.cdsNotaEntradaSetorDetalhe;
    case 4: return rel.cdsNotaEntradaSubSetorResumo;
    case 5: return rel.cdsNotaEntradaSubSetorDetalhe;
    default: return DMClient->cdsNotaFiscalRel;
    }
}

void TfParamRelNotasEntrada::GerarConsultaSQL()
{
    const int modelo = rgModeloRelatorio->ItemIndex();
    const SqlFragment q = FragmentoConsulta();
    // The item queries take the kind as one more condition on NF. The note listings get q without
    // it and the letter as an argument, because their notes go by the alias N.
    SqlFragment comTipo = q;
    comTipo.andWhere(QStringLiteral("NF.Tipo_Operacao = ?"), LetraTipo());
    TDMRelClient& rel = RelClient();
    const QDate a = DataInicio(), b = DataFim();
    switch (modelo) {
    case 0: DMClient->RelNotaFiscal(a, b, q, LetraTipo(), true); break;
    case 1: rel.SelecionaRelNotaItemDetalhado(comTipo, a, b); break;
    case 2: rel.SelecionaRelNotaResumoSetorProduto(comTipo, a, b); break;
    case 3: rel.SelecionaRelNotaDetalheSetorProduto(comTipo, a, b); break;
    case 4: rel.SelecionaRelNotaResumoSubSetorProduto(comTipo, a, b); break;
    case 5: rel.SelecionaRelNotaDetalheSubSetorProduto(comTipo, a, b); break;
    case 6:
    case 7:
    case 8: {
        // Indexed by model - 6: model 7 takes the second entry, notes whose XML is generated and
        // whose sent mark is still null.
        static const char* const xml[] = {" and N.XMLNFEGERADO is null ", " and N.XMLNFEGERADO = 'S' and N.XMLNFEENVIADO is null  ",
                                          " and N.XMLNFEGERADO = 'S' and N.XMLNFEENVIADO = 'S' "};
        // Works on a copy, so q keeps only the operator's filters.
        SqlFragment f = q;
        f.append(SqlFragment(QString::fromLatin1(xml[modelo - 6])));
        DMClient->RelNotaFiscal(a, b, f, LetraTipo(), true);
        break;
    }
    // Models 9 and 10 have selections of their own, but their rows are read from the same dataset
    // as the other note listings.
    case 9: DMClient->RelNotaFiscalTrianguloCLienteEnviou(a, b, q, LetraTipo(), true); break;
    case 10: DMClient->RelNotaFiscalTrianguloEstoque(a, b, q, LetraTipo(), true); break;
    default: break;
    }
}

// Fills two memos that stand side by side, texts in one and amounts in the other. Every line added
// to one needs its partner in the other, blanks and headings included, or the amounts slip away
// from their texts.
void TfParamRelNotasEntrada::ResumosPagamentoCFOP(Report& r)
{
    ReportControl& texto = r.control(QStringLiteral("RLMemo"));
    ReportControl& valor = r.control(QStringLiteral("RLMemoValor"));
    // With an item filter the payments are those of the notes that hold the chosen items, and the
    // CFOP lines those of the chosen items.
    const SqlFragment itens = CondicoesItens();
    SqlFragment pagamentos = FragmentoResumo(QStringLiteral("N"));
    // Payments belong to the whole note, so an item filter becomes an exists over its items. The
    // parenthesis is left open, the item conditions go inside it, and the last append closes it:
    // for a product filter the text ends in "where NI.ID_NOTAFISCAL = N.ID and P.ID = ?)". The
    // joins supply the aliases P and PE; SQL does not tell PE from Pe.
    if (!itens.sql.trimmed().isEmpty()) {
        pagamentos.append(SqlFragment(QStringLiteral(" and exists (select 1 from NOTAFISCAL_ITEM NI "
                                                     "left join PRODUTO P on P.ID = NI.ID_PRODUTO "
                                                     "left join PRODUTOESTOQUE PE on PE.ID_PRODUTO = NI.ID_PRODUTO and PE.ID_EMPRESA = N.ID_EMPRESA "
                                                     "where NI.ID_NOTAFISCAL = N.ID")));
        pagamentos.append(itens);
        pagamentos.append(SqlFragment(QStringLiteral(")")));
    }
    // Leaves its rows in sds_Con_2Camadas, which the next call reads into the memos, so nothing
    // that refills that dataset may come between them.
    DMClient->SelecionaNotaPagamentosPeriodo(DataInicio(), DataFim(), pagamentos, true);
    PreencheMemosTipoPagamento(texto, valor, {{QStringLiteral("     Tipo de Pagamento "), QStringLiteral("   Valor ")}},
                               *DMClient->sds_Con_2Camadas, QStringLiteral("DESCRICAO"), QStringLiteral("VALORPAGTO"), 45, 15);
    TDMRelClient& rel = RelClient();
    texto.lines << QStringLiteral(" ");
    valor.lines << QStringLiteral(" ");
    texto.lines << QStringLiteral("     CFOP ");
    valor.lines << QStringLiteral("   Total por CFOP  ");
    SqlFragment cfop = FragmentoResumo(QStringLiteral("NF"));
    // The item conditions apply directly here, since the CFOP totals are taken over items and not
    // over whole notes.
    cfop.append(itens);
    // When the selection fails, the CFOP heading stays without lines and the payments already
    // written remain.
    if (!rel.SelecionaResumoCFOPPeriodo(cfop, true, DataInicio(), DataFim())) return;
    TClientDataSet& c = *rel.cdsRelResumoCFOP;
    for (c.First(); !c.Eof(); c.Next()) {
        // The 40 dots lead the eye to the amount. "5102-Venda" has 10 characters and 50 with the
        // dots, enough to fill the 45 asked for; the same widths, 45 and 15, are used for the
        // payments.
        texto.lines << CompletarTexto(c.FieldByName(QStringLiteral("ID")).AsString().trimmed() + QStringLiteral("-")
                                          + c.FieldByName(QStringLiteral("DESCRICAO")).AsString().trimmed() + QString(40, QLatin1Char('.')),
                                      45);
        valor.lines << CompletarTexto(FormatCurr(QStringLiteral("R$ #,##0.00"), c.FieldByName(QStringLiteral("VALOR_TOTAL")).AsMoney()), 15);
    }
}

// Adds up the detailed listing in one of two ways. With an item filter each row counts by itself,
// because the note's totals would include items left out; without one, each note counts once by
// its own totals. A closed dataset gives the initial totals.
TfParamRelNotasEntrada::TTotais TfParamRelNotasEntrada::TotalizaNotas()
{
    TTotais t;
    TClientDataSet& d = *RelClient().cdsNotaEntradaDetalhado;
    if (!d.Active()) return t;
    // A missing or null column counts as zero, so it does not stop the sum.
    auto v = [&d](const char* c) {
        TField* f = d.FindField(QString::fromLatin1(c));
        return f && !f->IsNull() ? f->AsMoney() : Money();
    };
    const bool porItem = !CondicoesItens().sql.trimmed().isEmpty();
    // The dataset has a row per item and repeats the note's totals on each. The set of ids lets
    // only the first row of a note count: a note of 100 with three items adds 100, not 300.
    QSet<int> notas;
    // Linked controls are held still during the pass. Afterwards the cursor returns to the first
    // row before they are enabled again.
    d.DisableControls();
    for (d.First(); !d.Eof(); d.Next()) {
        if (porItem) {
            // The gross is rounded to cents before it is compared: 2.5 at 4.25 is 10.625, so
            // 10.63. With a net of 10.00 the discount is 0.63; with 11.00 the addition is 0.37.
            // Gross less discounts plus additions therefore equals the net total.
            const Money bruto = v("QUANTIDADE").mul(v("VALOR_UNITARIO")).roundedHalfUp(2), liquido = v("xSubTotal");
            t.produtos += bruto;
            if (liquido < bruto) t.descontos += bruto - liquido;
            else t.acrescimos += liquido - bruto;
            t.nota += liquido;
            continue;
        }
        const int id = d.FieldByName(QStringLiteral("ID")).AsInteger();
        if (notas.contains(id)) continue;
        notas.insert(id);
        t.produtos += v("VALOR_TOTAL_PRODUTOS");
        // The discounts on the items and the one on the note as a whole are kept in separate
        // columns, and both count.
        t.descontos += v("DESCONTO_ITENS") + v("VALOR_DESCONTO");
        t.acrescimos += TDMClient::AcrescimosNota(d);
        t.nota += v("VALOR_TOTAL_NOTA");
    }
    d.First();
    d.EnableControls();
    return t;
}

// The query runs first and its result is checked before any report is built. Each case then fills
// the captions of its layout by control name, and the report lives only until its preview returns.
void TfParamRelNotasEntrada::bbVisualizarClick()
{
    TfFormBaseParamRelatorio::bbVisualizarClick();
    ExecutaComEspera([this] { GerarConsultaSQL(); });
    const int modelo = rgModeloRelatorio->ItemIndex();
    const QString descricao = TextoDescricao();
    const QString titulo = QStringLiteral("Relatório de Notas de ") + PalavraTipo();
    VerificaResultado(DataSetDoModelo(modelo));
    switch (modelo) {
    case 0: {
        TfRelNotaResumoPeriodo rel(this);
        Report& r = rel.RLReport();
        r.control(QStringLiteral("rlCaption")).caption = titulo + QStringLiteral(" Resumido");
        r.control(QStringLiteral("RLPeriodo")).caption = descricao;
        // Only this model and the detailed one print the payment and CFOP summaries; they run
        // queries of their own, after the main one.
        ResumosPagamentoCFOP(r);
        rel.Preview(r, this);
        break;
    }
    case 1: {
        TfRelNotaDetalhadoPeriodo rel(this);
        Report& r = rel.RLReport();
        r.control(QStringLiteral("rlCaption")).caption = titulo + QStringLiteral(" Detalhado");
        r.control(QStringLiteral("RLPeriodo")).caption = descricao;
        // Reads the rows just selected for this model, so the printed totals follow the same
        // filters as the listing.
        const TTotais t = TotalizaNotas();
        const QString m = QStringLiteral("R$ #,##0.00");
        r.control(QStringLiteral("rlTotalBruto")).caption = FormatCurr(m, t.produtos);
        r.control(QStringLiteral("rlTotalAcrescimo")).caption = FormatCurr(m, t.acrescimos);
        r.control(QStringLiteral("rlTotalDesconto")).caption = FormatCurr(m, t.descontos);
        r.control(QStringLiteral("rlTotalLiquido")).caption = FormatCurr(m, t.nota);
        ResumosPagamentoCFOP(r);
        rel.Preview(r, this);
        break;
    }
    case 2:
    case 4: {
        TfRelNotaResumoSetorProduto rel(this);
        const bool sub = modelo == 4;
        // One report class holds both layouts, and the sub-sector one has its own control names.
        // The flag must choose the layout and the names together.
        Report& r = sub ? rel.RLReportSubSetor() : rel.RLReport();
        r.control(sub ? QStringLiteral("rlCaptionSub") : QStringLiteral("rlCaption")).caption =
            titulo + (sub ? QStringLiteral(" agrupado por Sub-Setor dos Produtos") : QStringLiteral(" agrupado por Setor dos Produtos"));
        r.control(sub ? QStringLiteral("RLPeriodoSubSetor") : QStringLiteral("RLPeriodo")).caption = descricao;
        rel.Preview(r, this);
        break;
    }
    case 3:
    case 5: {
        TfRelNotaDetalheSetorProduto rel(this);
        // Same choice as in the summarised sector models, with model 5 as the sub-sector one.
        const bool sub = modelo == 5;
        Report& r = sub ? rel.RLReportSubSetor() : rel.RLReport();
        r.control(sub ? QStringLiteral("rlCaptionSub") : QStringLiteral("rlCaption")).caption =
            titulo + (sub ? QStringLiteral(" agrupado por Sub-Setor dos Produtos - Detalhe")
                          : QStringLiteral(" agrupado por Setor dos Produtos - Detalhe"));
        r.control(sub ? QStringLiteral("RLPeriodoSubSetor") : QStringLiteral("RLPeriodo")).caption = descricao;
        rel.Preview(r, this);
        break;
    }
    case 6:
    case 7:
    case 8: {
        // Same indexing by model - 6 as the conditions in GerarConsultaSQL, so the two tables must
        // stay in step. These texts have accents, hence fromUtf8 where the conditions could use
        // fromLatin1.
        static const char* const sufixo[] = {" - XML da NF-e Não Gerado", " - XML da NF-e Apenas Gerado e não Transmitido",
                                             " - XML da NF-e Gerado e Transmitido"};
        TfRelNotaFiscalResumidoPeriodo rel(this);
        // The report's data source is pointed at the dataset GerarConsultaSQL has just filled.
        rel.dsRel.SetDataSet(DMClient->cdsNotaFiscalRel);
        rel.SetPeriodo(descricao + QString::fromUtf8(sufixo[modelo - 6]));
        rel.Preview(rel.RLReport(), this);
        break;
    }
    case 9:
    case 10: {
        TfRelNotaResumoPeriodo rel(this);
        // The second layout of this class, whose control names end in 1. It is printed without the
        // payment and CFOP summaries.
        Report& r = rel.RLReport1();
        r.control(QStringLiteral("rlCaption1")).caption =
            titulo + (modelo == 9 ? QStringLiteral(" Resumido - Notas que não receberam a nota do cliente")
                                  : QStringLiteral(" Resumido - Notas não consumiu o estoque"));
        r.control(QStringLiteral("RLPeriodo1")).caption = descricao;
        rel.Preview(r, this);
        break;
    }
    default: break;
    }
}

// Selects again before the grid opens, so the export follows the filters now on the form and not
// those of an earlier preview.
void TfParamRelNotasEntrada::bbGradeExportacaoClick()
{
    TfFormBaseParamRelatorio::bbGradeExportacaoClick();
    GerarConsultaSQL();
    MostraGradeExportacao(DataSetDoModelo(rgModeloRelatorio->ItemIndex()));
}
