/*
 * Parameter form for four sales analyses: best sellers, turnover, ABC curve and profit. The index
 * of rgModeloRelatorio steers the whole path: the shape of the filter in FragmentoConsulta, the
 * queries in GerarConsultaSQL, the layout in bbVisualizarClick and the dataset in DataSetDoModelo.
 * Three models go straight to a query, while the turnover goes through MontaGiro, which loads
 * sales and purchases and then joins them. Both buttons run GerarConsultaSQL before they show
 * anything. A mark-up that is no number aborts while the filter is being built, before the chosen
 * model's queries start.
 */
#include "reports/uParamRelVendasAdm.h"

#include <QCheckBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <memory>

#include "data/uDMClient.h"
#include "platform/ClientDataSet.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "reports/FiltrosCodigoRel.h"
#include "formparts/TRadioGroup.h"
#include "data/reports/uDMRelClient.h"
#include "reports/uRelProdutosGiro.h"
#include "reports/uRelVendasAdm.h"
#include "shell/base/FormBaseHooks.h"
#include "shell/pasMensagem.h"

namespace param_rel_vendas_adm {

// Positions matter, not texts: FragmentoOrdem maps index 0, 1 and 2 to its sort columns.
const QStringList kOrdemVendidos{QStringLiteral("Quantidade Vendida -> Sub-Total"), QStringLiteral("Sub-Total -> Quantidade Vendida"),
                                 QStringLiteral("Sub-Total Custo -> Quantidade Vendida")};
// Here the index picks the entry of TDMRelClient::IndicesGiro() in MontaGiro, so both lists must
// keep the same order.
const QStringList kOrdemGiro{QStringLiteral("Quantidade Vendida -> Sub-Total"), QStringLiteral("Sub-Total -> Quantidade Vendida"),
                             QStringLiteral("Sub-Total Custo Vendido -> Quantidade Vendida"),
                             QStringLiteral("Quantidade Comprada -> Sub-Total Compra"),
                             QStringLiteral("Sub-Total Compra -> Quantidade Comprada")};

}  // namespace param_rel_vendas_adm

namespace prva = param_rel_vendas_adm;

TfParamRelVendasAdm::TfParamRelVendasAdm(QWidget* owner) : TfFormBaseParamRelatorio(owner)
{
    setObjectName(QStringLiteral("fParamRelVendasAdm"));
    setWindowTitle(QStringLiteral("Parâmetros Relatório - Análise de Compras \"Administrativo\""));
    auto* grade = new QGridLayout;
    layFiltros->addLayout(grade);
    filtros = new TFiltrosCodigoRel(this, grade, 0);

    rgModeloRelatorio = new TRadioGroup(QStringLiteral(" Escolha o Tipo do Relatório : "), pnlFiltros);
    // Same order as the Modelo enum, whose values are compared with ItemIndex(): item 1 is kGiro.
    rgModeloRelatorio->SetItems({QStringLiteral("Produtos + Vendidos"), QStringLiteral("Produtos ( Vendidos vs Comprados) Giro"),
                                 QStringLiteral("Curva ABC - Produtos com maior margem lucrativa"),
                                 QStringLiteral("Lucraticidade dos Produtos Vendidos - Percentual de Perca")});
    rgModeloRelatorio->SetItemIndex(0);
    grade->addWidget(rgModeloRelatorio, 6, 0, 1, 2);
    rgOrdem = new TRadioGroup(QStringLiteral("  Escolha a ordem da sequencia : "), pnlFiltros);
    // The order list for model 0 is filled in here because rgModeloRelatorioClick, which swaps it
    // later, is not called during construction.
    rgOrdem->SetItems({QStringLiteral("Quantidade Vendida / Sub-Total"), QStringLiteral("Sub-Total / Quantidade Vendida"),
                       QStringLiteral("Sub-Total Custo / Quantidade Vendida")});
    rgOrdem->SetItemIndex(0);
    grade->addWidget(rgOrdem, 6, 2, 1, 2);
    connect(rgModeloRelatorio, &TRadioGroup::Click, this, [this] { RunHandler([this] { rgModeloRelatorioClick(); }); });

    cboxMarkup = new QCheckBox(QStringLiteral("Filtrar por Mark-up"), pnlFiltros);
    grade->addWidget(cboxMarkup, 7, 0);
    auto* markup = new QHBoxLayout;
    lblMarkupInicio = new QLabel(QStringLiteral("Mark-Up entre "), pnlFiltros);
    // These two texts are read only while cboxMarkup is checked, so the default range filters
    // nothing by itself.
    edtMarkupInicio = new QLineEdit(QStringLiteral("-500"), pnlFiltros);
    lblMarkupMeio = new QLabel(QStringLiteral("%  e  "), pnlFiltros);
    edtMarkupFim = new QLineEdit(QStringLiteral("1000"), pnlFiltros);
    lblMarkupFim = new QLabel(QStringLiteral("% "), pnlFiltros);
    for (QLineEdit* e : {edtMarkupInicio, edtMarkupFim}) e->setMaximumWidth(80);
    for (QWidget* w : std::initializer_list<QWidget*>{lblMarkupInicio, edtMarkupInicio, lblMarkupMeio, edtMarkupFim, lblMarkupFim})
        markup->addWidget(w);
    markup->addStretch(1);
    grade->addLayout(markup, 7, 1, 1, 3);
    cboxMarkupTiraDoRel = new QCheckBox(QStringLiteral("Tirar Mark-Up acima do Relatório"), pnlFiltros);
    grade->addWidget(cboxMarkupTiraDoRel, 8, 1, 1, 2);
    connect(cboxMarkup, &QCheckBox::clicked, this, [this] { RunHandler([this] { cboxMarkupClick(); }); });
    lblStatus = new QLabel(QStringLiteral("Filtro Status Cupom \"Somente Fechados\""), pnlFiltros);
    grade->addWidget(lblStatus, 9, 0, 1, 3);
    // Called once by hand so that the range widgets start hidden, in step with the unchecked box.
    cboxMarkupClick();
    resize(760, 600);
}

void TfParamRelVendasAdm::rgModeloRelatorioClick()
{
    // Only the first two models bring their own order list. For the other two the list stays as it
    // was, which does not affect their query, as FragmentoOrdem returns an empty fragment for
    // them.
    const int m = rgModeloRelatorio->ItemIndex();
    if (m == kMaisVendidos) {
        rgOrdem->SetItems(prva::kOrdemVendidos);
        filtros->Cliente.SetVisible(true);
        filtros->Vendedor.SetVisible(true);
    } else if (m == kGiro) {
        rgOrdem->SetItems(prva::kOrdemGiro);
        filtros->Cliente.SetVisible(false);
        filtros->Vendedor.SetVisible(false);
        // Hiding alone would leave the codes in the edits, and they would filter again, unseen or
        // unexpected, once a model that reads client and salesperson is chosen.
        filtros->Cliente.Limpa();
        filtros->Vendedor.Limpa();
    }
    // The lists have 3 and 5 items, so index 4 of the turnover list has no counterpart in the
    // other; going back to 0 keeps the index valid.
    rgOrdem->SetItemIndex(0);
}

void TfParamRelVendasAdm::cboxMarkupClick()
{
    const bool on = cboxMarkup->isChecked();
    for (QWidget* w : std::initializer_list<QWidget*>{lblMarkupInicio, edtMarkupInicio, lblMarkupMeio, edtMarkupFim, lblMarkupFim,
                                                      cboxMarkupTiraDoRel})
        w->setVisible(on);
}

double TfParamRelVendasAdm::ValorMarkup(QLineEdit* edit)
{
    QString t = edit->text().trimmed();
    t.remove(QLatin1Char('.'));
    t.replace(QLatin1Char(','), QLatin1Char('.'));
    bool ok = false;
    const double v = t.toDouble(&ok);
    if (!ok) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção... o Mark-Up informado \"%1\" não é um número.").arg(edit->text().trimmed()));
        edit->setFocus();
        Abort();
    }
    return v;
}

SqlFragment TfParamRelVendasAdm::FragmentoConsulta() const
{
    const int empresa = DMClient->idEmpresa_DM;
    const auto produto = TFiltrosCodigoRel::Codigo(filtros->Produto);
    const auto setor = TFiltrosCodigoRel::Codigo(filtros->Setor);
    const auto sub = TFiltrosCodigoRel::Codigo(filtros->SubSetor);
    SqlFragment q(QStringLiteral(" "));
    // MontaGiro hands this one fragment to both the sales and the purchase query, so it may use
    // only the aliases P and PE, which both must know. A clause on CU belongs in the branch for
    // the sales models below.
    if (rgModeloRelatorio->ItemIndex() == kGiro) {
        if (produto) q.andWhere(QStringLiteral("P.ID = ?"), *produto);
        if (setor) q.andWhere(QStringLiteral("P.ID_PRODUTOSETOR = ?"), *setor);
        if (sub) q.andWhere(QStringLiteral("P.ID_PRODUTOSUBSETOR = ?"), *sub);
        q.andWhere(QStringLiteral("PE.ID_EMPRESA = ?"), empresa);
        if (cboxMarkup->isChecked()) {
            // Both numbers are read before the clause is added, in the order of its two "?" marks.
            const double inicio = ValorMarkup(edtMarkupInicio), fim = ValorMarkup(edtMarkupFim);
            // BETWEEN includes both ends. With -500 and 1000, a product at 1000 is listed by the
            // plain form and dropped by NOT BETWEEN, while one at 1200 goes the other way.
            q.append(SqlFragment(cboxMarkupTiraDoRel->isChecked() ? QStringLiteral(" and  (P.MARK_UP NOT BETWEEN ? and ?) ")
                                                                  : QStringLiteral(" and  (P.MARK_UP BETWEEN ? and ?) "),
                                 {inicio, fim}));
        }
        return q;
    }
    // Values are bound by position, so each clause has to add its "?" and its value together. The
    // sold-receipt condition below is added as bare text and must therefore hold no "?".
    q.andWhere(QStringLiteral("CU.ID_EMPRESA = ?"), empresa);
    // Closed sales only, as the form says: a receipt cancelled (at the point of sale or its
    // NF-e) or an exchange sold nothing.
    q.sql += QStringLiteral(" and ") + TDMRelClient::CondicaoCupomVendido() + QLatin1Char(' ');
    if (const auto c = TFiltrosCodigoRel::Codigo(filtros->Cliente)) q.andWhere(QStringLiteral("CU.ID_Cliente = ?"), *c);
    if (const auto v = TFiltrosCodigoRel::Codigo(filtros->Vendedor)) q.andWhere(QStringLiteral("CU.ID_Vendedor = ?"), *v);
    if (produto) q.andWhere(QStringLiteral("P.ID = ?"), *produto);
    if (setor) q.andWhere(QStringLiteral("PE.ID_PRODUTOSETOR = ?"), *setor);
    if (sub) q.andWhere(QStringLiteral("PE.ID_PRODUTOSUBSETOR = ?"), *sub);
    // Two separate clauses give an inclusive range: products exactly at either end are kept.
    if (cboxMarkup->isChecked()) {
        q.andWhere(QStringLiteral("P.MARK_UP >= ?"), ValorMarkup(edtMarkupInicio));
        q.andWhere(QStringLiteral("P.MARK_UP <= ?"), ValorMarkup(edtMarkupFim));
    }
    return q;
}

SqlFragment TfParamRelVendasAdm::FragmentoOrdem() const
{
    // An empty fragment is a valid answer: GerarConsultaSQL passes an order only to the
    // best-sellers query, and the turnover is sorted through SetIndiceGiro.
    if (rgModeloRelatorio->ItemIndex() != kMaisVendidos) return SqlFragment();
    // Positions in the select list, highest value first: radio 0 sorts by column 13, radio 1 by 11
    // and radio 2 by 12. Changing the columns of that query means changing these numbers.
    switch (rgOrdem->ItemIndex()) {
    case 1: return SqlFragment(QStringLiteral(" Order By 11 DESC"));
    case 2: return SqlFragment(QStringLiteral(" Order By 12 DESC"));
    default: return SqlFragment(QStringLiteral(" Order By 13 DESC"));
    }
}

TClientDataSet* TfParamRelVendasAdm::DataSetDoModelo(int modelo)
{
    TDMRelClient& rel = RelClient();
    // The default serves kMaisVendidos and also an index of -1, just as in GerarConsultaSQL and
    // bbVisualizarClick.
    switch (modelo) {
    case kGiro: return rel.cdsGiroProdutos;
    case kCurvaABC: return rel.cdsCupomVendaCurvaABC;
    case kLucro: return rel.cdsLucroProduto;
    default: return rel.cdsItensMaisVendido;
    }
}

QString TfParamRelVendasAdm::TextoPeriodo() const
{
    return QStringLiteral("Período de : ") + DataInicio().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" à ")
           + DataFim().toString(QStringLiteral("dd/MM/yyyy"));
}

QString TfParamRelVendasAdm::TextoParametros() const { return filtros->TextoParametros(); }
QString TfParamRelVendasAdm::TextoOutros() const { return filtros->TextoOutros(); }

void TfParamRelVendasAdm::MontaGiro()
{
    TDMRelClient& rel = RelClient();
    // Built before the message window exists, so an invalid mark-up stops here with its own
    // message and no progress window behind it.
    const SqlFragment fragmento = FragmentoConsulta();
    // The clamp turns -1 (nothing selected) into 0 and an index past the end into the last entry.
    // It needs at least one entry in IndicesGiro(), since the upper bound would otherwise fall
    // below the lower one.
    const int ordem = std::clamp(rgOrdem->ItemIndex(), 0, int(TDMRelClient::IndicesGiro().size()) - 1);
    rel.SetIndiceGiro(TDMRelClient::IndicesGiro().at(ordem));
    // Cleared at each run, so the list holds the steps of this run alone.
    PassosMensagem.clear();
    // Freed on every path, also when a query raises.
    auto mensagem = std::make_unique<TfrmMensagem>(this);
    mensagem->sLabelVias->setText(QStringLiteral("Montar Giro Produto..."));
    // The queries keep the event loop from running, so an ordinary update would not be painted
    // until they end; repaint() draws the new text at once.
    auto passo = [this, &mensagem](const QString& texto) {
        mensagem->lblMensagem->setText(texto);
        PassosMensagem << texto;
        mensagem->repaint();
    };
    mensagem->Show();
    passo(QStringLiteral("Aguarde... iniciando processo selecionar vendas."));
    // Sales and purchases take the same fragment and the same period, so that sold and bought
    // quantities can be compared. Both must be loaded before MontarGiroProduto, which reads the
    // two datasets.
    rel.SelecionaGiroVenda(fragmento, SqlFragment(), DataInicio(), DataFim());
    passo(QStringLiteral("Aguarde... iniciando processo selecionar compras."));
    rel.SelecionaGiroCompra(fragmento, SqlFragment(), DataInicio(), DataFim());
    passo(QStringLiteral("Aguarde... iniciando processo montar tabela de giro."));
    rel.MontarGiroProduto(rel.cdsItemVendaParaGiro, rel.cdsItemCompraParaGiro);
}

void TfParamRelVendasAdm::GerarConsultaSQL()
{
    TDMRelClient& rel = RelClient();
    const QDate ini = DataInicio(), fim = DataFim();
    switch (rgModeloRelatorio->ItemIndex()) {
    case kGiro: MontaGiro(); break;
    case kCurvaABC: {
        // The total and the rows share one fragment and one period so that both cover the same
        // sales; building it once also reads the mark-up edits only once.
        const SqlFragment f = FragmentoConsulta();
        rel.SelecionarTotalRelCupomCurvaABC(f, ini, fim);
        rel.SelecionarRelCupomCurvaABC(f, ini, fim);
        break;
    }
    case kLucro: rel.SelecionarRelLucroProduto(FragmentoConsulta(), ini, fim); break;
    default: rel.SelecionaRelCupomItemMaisVendidos(FragmentoConsulta(), FragmentoOrdem(), ini, fim); break;
    }
}

void TfParamRelVendasAdm::bbVisualizarClick()
{
    TfFormBaseParamRelatorio::bbVisualizarClick();
    // The query comes before any layout is built, so an abort inside it leaves nothing to undo.
    ExecutaComEspera([this] { GerarConsultaSQL(); });
    const QString periodo = TextoPeriodo(), parametros = TextoParametros(), outros = TextoOutros();
    switch (rgModeloRelatorio->ItemIndex()) {
    // The braces are needed: each case declares its own layout object, and C++ does not allow a
    // jump to a later case past such a declaration. The layout lives on the stack and is gone once
    // its preview returns.
    case kGiro: {
        TfRelProdutosGiro rel(this);
        Report& r = rel.RLReportAnaliseAdministrativa();
        r.control(QStringLiteral("rlPeriodoAnalise")).caption = periodo;
        r.control(QStringLiteral("rlParametrosAnalise")).caption = parametros;
        r.control(QStringLiteral("rlOutrosAnalise")).caption = outros;
        rel.Preview(r, this);
        break;
    }
    case kCurvaABC: {
        // The check looks at the dataset the query has just filled, before the layout is created.
        VerificaResultado(DataSetDoModelo(kCurvaABC));
        TfRelCurvaABCVenda rel(this);
        rel.RLReport().control(QStringLiteral("rlFiltro")).caption = outros;
        rel.Preview(rel.RLReport(), this);
        break;
    }
    case kLucro: {
        VerificaResultado(DataSetDoModelo(kLucro));
        TfRelLucroProdutoVenda rel(this);
        rel.RLReport().control(QStringLiteral("rlPeriodo")).caption = outros;
        rel.Preview(rel.RLReport(), this);
        break;
    }
    default: {
        TfRelItensMaisVendidos rel(this);
        Report& r = rel.RLReport();
        r.control(QStringLiteral("rlPeriodo")).caption = periodo;
        r.control(QStringLiteral("rlParametros")).caption = parametros;
        r.control(QStringLiteral("rlOutros")).caption = outros;
        rel.Preview(r, this);
        break;
    }
    }
}

void TfParamRelVendasAdm::bbGradeExportacaoClick()
{
    TfFormBaseParamRelatorio::bbGradeExportacaoClick();
    // Queries again, the turnover steps included, so the grid matches the parameters on the form
    // and not an earlier preview.
    GerarConsultaSQL();
    MostraGradeExportacao(DataSetDoModelo(rgModeloRelatorio->ItemIndex()));
}
