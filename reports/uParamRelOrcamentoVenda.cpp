/*
 * Drives the parameter dialog for the sales quotation reports of a period. The chosen radio item
 * is the key to everything: it decides which filters show, which query GerarConsultaSQL runs,
 * which dataset DataSetDoModelo returns and which layout is previewed, so these switches have to
 * agree on every model. The filters become SQL fragments with bound values, which the query
 * methods of the data modules receive with the two dates. Preview and export both run the query
 * first and only then touch the dataset, because the data modules hold the rows and this form
 * keeps no copy.
 */
#include "reports/uParamRelOrcamentoVenda.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QGridLayout>
#include <QLabel>

#include "data/uDMClient.h"
#include "platform/ClientDataSet.h"
#include "platform/Formats.h"
#include "platform/Money.h"
#include "reports/FiltrosCodigoRel.h"
#include "reports/ParamRelComum.h"
#include "formparts/TRadioGroup.h"
#include "data/reports/uDMRelClient.h"
#include "reports/uRelOrcamentoResumidoPeriodo.h"
#include "reports/uRelOrcamentoVenda.h"
#include "shell/base/FormBaseHooks.h"

namespace param_rel_orcamento {

// The zeros in the mask keep the digits for a zero amount, so an empty total prints as a value and
// not as a blank.
QString Reais(const Money& v) { return FormatCurr(QStringLiteral("R$ #,##0.00"), v); }

}  // namespace param_rel_orcamento

namespace pro = param_rel_orcamento;

TfParamRelOrcamentoVenda::TfParamRelOrcamentoVenda(QWidget* owner) : TfFormBaseParamRelatorio(owner)
{
    setObjectName(QStringLiteral("fParamRelOrcamentoVenda"));
    setWindowTitle(QStringLiteral("Parâmetros Relatório - Orçamento de Venda"));
    auto* grade = new QGridLayout;
    layFiltros->addLayout(grade);
    filtros = new TFiltrosCodigoRel(this, grade, 0);
    filtros->SetorSempreArvore = true;
    lblFiltro = new QLabel(QStringLiteral("Filtro Status Orçamento:"), pnlFiltros);
    grade->addWidget(lblFiltro, 6, 0);
    cboxFiltro = new QComboBox(pnlFiltros);
    cboxFiltro->addItems({QStringLiteral("Nenhum"), QStringLiteral("Orçamento Aberto"), QStringLiteral("Orçamento Fechado")});
    cboxFiltro->setPlaceholderText(QStringLiteral("Nenhum"));
    // Index -1 shows the placeholder, which reads the same as item 0. Neither adds a status
    // condition to the query, but TextoDescricao tells them apart: item 0 prints "Aberto e
    // Fechado", -1 prints nothing about the status.
    cboxFiltro->setCurrentIndex(-1);
    grade->addWidget(cboxFiltro, 6, 1);
    rgModeloRelatorio = new TRadioGroup(QStringLiteral(" Escolha o Tipo do Relatório : "), pnlFiltros);
    rgModeloRelatorio->SetItems({QStringLiteral("Listagem Simples"), QStringLiteral("Listagem Detalhada"),
                                 QStringLiteral("Agrupado Vendedor(a)- Tipo de Pagamento"),
                                 QStringLiteral("Agrupado Vendedor(a)- Forma de Pagamento"),
                                 QStringLiteral("Agrupado Vendedor(a)- Cupom de Venda"),
                                 QStringLiteral("Agrupado Setor do Produto Resumido"),
                                 QStringLiteral("Agrupado Setor do Produto Detalhado"),
                                 QStringLiteral("Agrupado Sub-Setor do Produto Resumido"),
                                 QStringLiteral("Agrupado Sub-Setor do Produto Detalhado")});
    rgModeloRelatorio->SetColumns(2);
    rgModeloRelatorio->SetItemIndex(0);
    grade->addWidget(rgModeloRelatorio, 7, 0, 1, 4);
    connect(rgModeloRelatorio, &TRadioGroup::Click, this, [this] { RunHandler([this] { rgModeloRelatorioClick(); }); });
    // The first item was selected before the click handler was connected, so the handler is called
    // once by hand to give the filters their initial visibility. It needs both the filters and the
    // radio group to exist already.
    rgModeloRelatorioClick();
    resize(760, 560);
}

// A range test, so the four sector and sub-sector constants must stay contiguous and in this
// order. A model inserted between them would also get the product filters and their conditions.
bool TfParamRelOrcamentoVenda::AceitaSetor(int m) { return m >= kSetorResumido && m <= kSubSetorDetalhado; }

// Must name the dataset that GerarConsultaSQL fills for the same model, otherwise the preview and
// the export would read rows of another query. The simple listing and the listing grouped by
// salesperson share the default, since they differ only in sort order.
TClientDataSet* TfParamRelOrcamentoVenda::DataSetDoModelo(int m)
{
    TDMRelClient& rel = RelClient();
    switch (m) {
    case kListagemDetalhada: return rel.cdsOrcamentoVendaDetalhado;
    case kVendedorTipoPagto: return rel.cdsResumoOrcamentoVendedorTPagto;
    case kVendedorFormaPagto: return rel.cdsResumoOrcamentoVendedorFPagto;
    case kSetorResumido: return rel.cdsOrcamentoVendaSetorResumo;
    case kSetorDetalhado: return rel.cdsOrcamentoVendaSetorDetalhe;
    case kSubSetorResumido: return rel.cdsOrcamentoVendaSubSetorResumo;
    case kSubSetorDetalhado: return rel.cdsOrcamentoVendaSubSetorDetalhe;
    default: return DMClient2 ? DMClient2->cdsOrcamentoRel : nullptr;
    }
}

// Hiding is only the visible half of the rule: FragmentoConsulta repeats the AceitaSetor test, so
// a code left in a hidden field does not reach the query.
void TfParamRelOrcamentoVenda::rgModeloRelatorioClick()
{
    const bool setor = AceitaSetor(rgModeloRelatorio->ItemIndex());
    filtros->Produto.SetVisible(setor);
    filtros->Setor.SetVisible(setor);
    filtros->SubSetor.SetVisible(setor);
}

void TfParamRelOrcamentoVenda::FormShow()
{
    TfFormBaseParamRelatorio::FormShow();
}

namespace param_rel_orcamento {

// Takes the combo index. Item 1 keeps the quotations whose VALIDADO is other than S, item 2 those
// with S in either case. Item 0 and -1 return an empty fragment, which restricts nothing. The text
// begins with "and" because it is appended after conditions already present.
SqlFragment Status(int item)
{
    if (item == 1) return SqlFragment(QStringLiteral(" and Upper(O.VALIDADO) <> 'S' "));
    if (item == 2) return SqlFragment(QStringLiteral(" and Upper(O.VALIDADO) = 'S' "));
    return SqlFragment();
}

}  // namespace param_rel_orcamento

// The company condition is always there; each other filter adds one only when its field yields a
// code. With client 25 and status item 2 on the simple listing, the result restricts the company,
// O.ID_Cliente to 25 and VALIDADO to S.
SqlFragment TfParamRelOrcamentoVenda::FragmentoConsulta() const
{
    SqlFragment q(QStringLiteral(" "));
    q.andWhere(QStringLiteral("O.ID_EMPRESA = ?"), DMClient->idEmpresa_DM);
    if (const auto c = TFiltrosCodigoRel::Codigo(filtros->Cliente)) q.andWhere(QStringLiteral("O.ID_Cliente = ?"), *c);
    if (const auto v = TFiltrosCodigoRel::Codigo(filtros->Vendedor)) q.andWhere(QStringLiteral("O.ID_Vendedor = ?"), *v);
    // The aliases P and Pe may be named only for the sector models; the other models get
    // conditions on O alone.
    if (AceitaSetor(rgModeloRelatorio->ItemIndex())) {
        if (const auto p = TFiltrosCodigoRel::Codigo(filtros->Produto)) q.andWhere(QStringLiteral("P.ID = ?"), *p);
        if (const auto s = TFiltrosCodigoRel::Codigo(filtros->Setor)) q.andWhere(QStringLiteral("Pe.ID_PRODUTOSETOR = ?"), *s);
        if (const auto s = TFiltrosCodigoRel::Codigo(filtros->SubSetor)) q.andWhere(QStringLiteral("Pe.ID_PRODUTOSUBSETOR = ?"), *s);
    }
    q.append(pro::Status(cboxFiltro->currentIndex()));
    return q;
}

// Conditions for the payment summary and for the totals of the detailed listing. It leaves out
// product and sector, but it is used only for models where FragmentoConsulta leaves them out too,
// so the summaries cover the same quotations as the listing.
SqlFragment TfParamRelOrcamentoVenda::FragmentoResumo() const
{
    SqlFragment q(QStringLiteral(" "));
    q.andWhere(QStringLiteral("O.ID_EMPRESA = ?"), DMClient->idEmpresa_DM);
    q.append(pro::Status(cboxFiltro->currentIndex()));
    if (const auto c = TFiltrosCodigoRel::Codigo(filtros->Cliente)) q.andWhere(QStringLiteral("O.ID_Cliente = ?"), *c);
    if (const auto v = TFiltrosCodigoRel::Codigo(filtros->Vendedor)) q.andWhere(QStringLiteral("O.ID_Vendedor = ?"), *v);
    return q;
}

QString TfParamRelOrcamentoVenda::TextoDescricao() const
{
    QString s = QStringLiteral("Período de : ") + DataInicio().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" à ")
                + DataFim().toString(QStringLiteral("dd/MM/yyyy"));
    switch (cboxFiltro->currentIndex()) {
    case 0: s += QStringLiteral(" - Status Orçamento = Aberto e Fechado "); break;
    case 1: s += QStringLiteral(" - Status Orçamento = Aberto "); break;
    case 2: s += QStringLiteral(" - Status Orçamento = Fechado "); break;
    default: break;
    }
    return s + filtros->TextoOutros();
}

// Walks the whole dataset and adds up five columns. The cursor ends on the first record, not where
// the caller had it.
void TfParamRelOrcamentoVenda::SomarTotaisVendasDataSet(TClientDataSet* oDataSet, Money& dBruto, Money& dDesconto, Money& dAcrescimo,
                                                        Money& dLiquido, Money& dTroco)
{
    // Cleared before the check, so a null or closed dataset gives five zeros instead of whatever
    // the caller's variables held.
    dBruto = dDesconto = dAcrescimo = dLiquido = dTroco = Money();
    if (!oDataSet || !oDataSet->Active()) return;
    // The destructor restores the dataset on every way out, including an exception inside the
    // loop. It rewinds before enabling the controls, so bound controls wake up on the first
    // record. Pending window events are then processed before the caller continues.
    struct Volta {
        TClientDataSet* ds;
        ~Volta()
        {
            ds->First();
            ds->EnableControls();
            QCoreApplication::processEvents();
        }
    } volta{oDataSet};
    oDataSet->DisableControls();
    // A missing column or a null value counts as zero: rows with 100, null and 50 in TOTALBRUTO
    // add up to 150.
    auto v = [oDataSet](const char* c) {
        TField* f = oDataSet->FindField(QString::fromLatin1(c));
        return f && !f->IsNull() ? f->AsMoney() : Money();
    };
    for (oDataSet->First(); !oDataSet->Eof(); oDataSet->Next()) {
        dBruto += v("TOTALBRUTO");
        dDesconto += v("DESCONTO");
        dAcrescimo += v("ACRESCIMO");
        dLiquido += v("TOTALLIQUIDO");
        dTroco += v("TROCO");
    }
}

// Loads the dataset of the chosen model. A new model needs a case here and the matching one in
// DataSetDoModelo.
void TfParamRelOrcamentoVenda::GerarConsultaSQL()
{
    const SqlFragment f = FragmentoConsulta();
    const QDate ini = DataInicio(), fim = DataFim();
    TDMRelClient& rel = RelClient();
    switch (rgModeloRelatorio->ItemIndex()) {
    case kListagemDetalhada: rel.SelecionaRelOrcamentoItemDetalhado(f, ini, fim); break;
    case kVendedorTipoPagto: rel.SelecionaRelOrcamentoResumoVendedor(f, ini, fim); break;
    case kVendedorFormaPagto: rel.SelecionaRelOrcamentoResumoVendedorFPagto(f, ini, fim); break;
    case kSetorResumido: rel.SelecionaRelOrcamentoResumoSetorProduto(f, ini, fim); break;
    case kSetorDetalhado: rel.SelecionaRelOrcamentoDetalheSetorProduto(f, ini, fim); break;
    case kSubSetorResumido: rel.SelecionaRelOrcamentoResumoSubSetorProduto(f, ini, fim); break;
    case kSubSetorDetalhado: rel.SelecionaRelOrcamentoDetalheSubSetorProduto(f, ini, fim); break;
    case kVendedorOrcamento:
        // Grouped by salesperson: ordered by the salesperson's name, then date and number.
        DMClient2->RelOrcamentoRelatorio(ini, fim, f, SqlFragment(QStringLiteral(" Order By V.Nome, O.DATA, O.ID ")));
        break;
    default: DMClient2->RelOrcamentoRelatorio(ini, fim, f, SqlFragment(QStringLiteral(" Order By O.DATA, O.ID, V.Nome  "))); break;
    }
}

// The payment query leaves its rows in sds_Exec_2Camadas, which is read straight afterwards; no
// other use of that dataset may come between the two calls. The memo names are parameters because
// each layout has its own pair.
void TfParamRelOrcamentoVenda::ResumoPagamentos(Report& r, const QString& memoTexto, const QString& memoValor)
{
    DMClient2->SelecionaOrcamentoPagamentosPeriodo(DataInicio(), DataFim(), FragmentoResumo(), true);
    PreencheMemosTipoPagamento(r.control(memoTexto), r.control(memoValor),
                               {{QStringLiteral("     Tipo de Pagamento "), QStringLiteral("   Valor ")}}, *DMClient2->sds_Exec_2Camadas,
                               QStringLiteral("DESCRICAO"), QStringLiteral("VALORPAGTO"), 35, 10);
}

void TfParamRelOrcamentoVenda::bbVisualizarClick()
{
    TfFormBaseParamRelatorio::bbVisualizarClick();
    ExecutaComEspera([this] { GerarConsultaSQL(); });
    const int m = rgModeloRelatorio->ItemIndex();
    const QString descricao = TextoDescricao();
    // Has to follow the query, since it checks the dataset just loaded, and comes before any
    // layout is built.
    VerificaResultado(DataSetDoModelo(m));
    switch (m) {
    case kListagemSimples:
    case kVendedorOrcamento: {
        // The report form is local to this case and r refers into it, so nothing may hold on to
        // either after Preview returns.
        TfRelOrcamentoResumidoPeriodo rel(this);
        const bool grupo = m == kVendedorOrcamento;
        Report& r = grupo ? rel.RLReportAgrupaVendedor() : rel.RLReport();
        r.control(grupo ? QStringLiteral("RLPeriodoAgrupaVendedor") : QStringLiteral("RLPeriodo")).caption = descricao;
        if (grupo) ResumoPagamentos(r, QStringLiteral("RLMemoAgrupaVendedor"), QStringLiteral("RLMemoValorAgrupaVendedor"));
        else ResumoPagamentos(r, QStringLiteral("RLMemo"), QStringLiteral("RLMemoValor"));
        rel.Preview(r, this);
        break;
    }
    case kListagemDetalhada: {
        TfRelOrcamentoDetalhadoPeriodo rel(this);
        Report& r = rel.RLReport();
        r.control(QStringLiteral("RLPeriodo")).caption = descricao;
        // The listing prints from its own item dataset, while the totals come from
        // cdsOrcamentoRel, so a second query fills that one for the same period and filters. No
        // order is given because the rows are only summed.
        DMClient2->RelOrcamentoRelatorio(DataInicio(), DataFim(), FragmentoResumo(), SqlFragment());
        Money bruto, desconto, acrescimo, liquido, troco;
        SomarTotaisVendasDataSet(DMClient2->cdsOrcamentoRel, bruto, desconto, acrescimo, liquido, troco);
        r.control(QStringLiteral("rlTotalBruto")).caption = pro::Reais(bruto);
        r.control(QStringLiteral("rlTotalAcrescimo")).caption = pro::Reais(acrescimo);
        r.control(QStringLiteral("rlTotalDesconto")).caption = pro::Reais(desconto);
        r.control(QStringLiteral("rlTotalLiquido")).caption = pro::Reais(liquido);
        r.control(QStringLiteral("rlTotalTroco")).caption = pro::Reais(troco);
        ResumoPagamentos(r, QStringLiteral("RLMemo"), QStringLiteral("RLMemoValor"));
        rel.Preview(r, this);
        break;
    }
    case kVendedorTipoPagto:
    case kVendedorFormaPagto: {
        // The two summaries are separate form classes with the same control name for the period,
        // so a base pointer lets them share the caption and preview code.
        std::unique_ptr<TfFormBaseRelatorio> rel;
        if (m == kVendedorTipoPagto) rel = std::make_unique<TfRelOrcamentoResumoVendedor>(this);
        else rel = std::make_unique<TfRelOrcamentoResumoVendedorFPagto>(this);
        rel->RLReport().control(QStringLiteral("RLPeriodo")).caption = descricao;
        rel->Preview(rel->RLReport(), this);
        break;
    }
    case kSetorResumido:
    case kSubSetorResumido: {
        TfRelOrcamentoResumoSetorProduto rel(this);
        // One form carries both layouts, and the period label has a different name in each, so the
        // report and the label must be chosen by the same test.
        Report& r = m == kSetorResumido ? rel.RLReport() : rel.RLReportSubSetor();
        r.control(m == kSetorResumido ? QStringLiteral("RLPeriodo") : QStringLiteral("RLPeriodoSubSetor")).caption = descricao;
        rel.Preview(r, this);
        break;
    }
    default: {
        TfRelOrcamentoDetalheSetorProduto rel(this);
        Report& r = m == kSetorDetalhado ? rel.RLReport() : rel.RLReportSubSetor();
        r.control(m == kSetorDetalhado ? QStringLiteral("RLPeriodo") : QStringLiteral("RLPeriodoSubSetor")).caption = descricao;
        rel.Preview(r, this);
        break;
    }
    }
}

// Exports the same dataset the preview would print, so the query has to run again here to pick up
// the current filters.
void TfParamRelOrcamentoVenda::bbGradeExportacaoClick()
{
    TfFormBaseParamRelatorio::bbGradeExportacaoClick();
    GerarConsultaSQL();
    MostraGradeExportacao(DataSetDoModelo(rgModeloRelatorio->ItemIndex()));
}
