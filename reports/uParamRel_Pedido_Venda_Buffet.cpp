/*
 * Parameter form for the buffet order reports: a summary, daily, monthly and per-client lists and
 * a chart. The chosen model decides which queries GerarConsultaSQL runs and which dataset
 * DataSetDoModelo returns for the result check and the grid. For the summary, the query step also
 * leaves two totals in dValorNaoRealizado and dValorRealizado, which bbVisualizarClick copies into
 * the layout before its preview. Visualizar queries each time, while the export grid relies on
 * what a previous run loaded.
 */
#include "reports/uParamRel_Pedido_Venda_Buffet.h"

#include <QComboBox>

#include "data/uDMServer.h"
#include "data/events/uDM_Eventos_Client.h"
#include "platform/ClientDataSet.h"
#include "platform/DialogService.h"
#include "platform/Formats.h"
#include "formparts/TRadioGroup.h"
#include "reports/uGrafico_Estatistica_Pedido_Realizado.h"
#include "reports/uRelPedido_Buffet_Inf_Venda_Cliente.h"
#include "reports/uRelPedido_Buffet_Inf_Venda_Diario.h"
#include "reports/uRelPedido_Buffet_Inf_Venda_Mensal.h"
#include "reports/uRelPedido_Buffet_Inf_Venda_Resumo.h"
#include "shell/base/FormBaseHooks.h"

namespace param_pedido_buffet {
// Same order as the captions handed to the base constructor below, since ItemIndex() is compared
// with these values: caption 4 is the chart.
enum Modelo { kResumo, kDiario, kMensal, kCliente, kGrafico };
}
namespace ppb = param_pedido_buffet;

TfParamRel_Pedido_Venda_Buffet::TfParamRel_Pedido_Venda_Buffet(QWidget* owner)
    : TParamRelPedidoBuffet(owner, {QStringLiteral("Resumo de Vendas ( Consolidado )"), QStringLiteral("Resumo de Vendas Diárias"),
                                    QStringLiteral("Resumo de Vendas Mensais"), QStringLiteral("Resumo - Cliente com Total"),
                                    QStringLiteral("Estatistica - Venda / Realizado ( Grafico )")})
{
    setObjectName(QStringLiteral("fParamRel_Pedido_Venda_Buffet"));
    setWindowTitle(QStringLiteral("Relatório de Pedidos / Vendas -  Buffet Infantil"));
    connect(rgModeloRelatorio, &TRadioGroup::Click, this, [this] { RunHandler([this] { rgModeloRelatorioClick(); }); });
    resize(760, 480);
}

void TfParamRel_Pedido_Venda_Buffet::rgModeloRelatorioClick()
{
    // The chart compares every order of the period: no status filter there.
    if (rgModeloRelatorio->ItemIndex() == ppb::kGrafico) {
        // Index 0 is set before the box is disabled, because a disabled box keeps its selection
        // and PedacoStatus() would go on filtering. On leaving the chart the box is enabled again
        // but stays at 0; the earlier choice is not restored.
        cboxFiltro->setCurrentIndex(0);
        cboxFiltro->setEnabled(false);
    } else {
        cboxFiltro->setEnabled(true);
    }
}

TClientDataSet* TfParamRel_Pedido_Venda_Buffet::DataSetDoModelo(int modelo) const
{
    TDM_Eventos_Client& ev = EventosClient();
    switch (modelo) {
    case ppb::kDiario: return ev.cdsRel_Pedido_inf_Diario;
    // Chart and monthly list share one dataset because GerarConsultaSQL runs the same query for
    // both.
    case ppb::kMensal:
    case ppb::kGrafico: return ev.cdsRel_Pedido_inf_Mensal;
    case ppb::kCliente: return ev.cdsRel_Pedido_inf_Cliente;
    default: return ev.cdsRel_Pedido_Buffet_inf_Resumo;
    }
}

void TfParamRel_Pedido_Venda_Buffet::GerarConsultaSQL()
{
    // The period is checked before the first query is prepared.
    VerificaPeriodo();
    TDM_Eventos_Client& ev = EventosClient();
    const QString campo = CampoData();
    const SqlFragment empresa = PedacoEmpresa();
    // Two filters are kept: w holds status and company, while empresa stays without the status for
    // the summary totals that must cover all orders.
    SqlFragment w(PedacoStatus());
    w.append(empresa);
    const QDate de = DataInicio(), ate = DataFim();
    auto leTotais = [this, &ev] {
        TClientDataSet& r = *ev.cdsRel_Pedido_Buffet_inf_Resumo;
        // Zeroed first, so an inactive or empty dataset, a missing field or a null gives 0 and not
        // the totals of an earlier run.
        dValorNaoRealizado = dValorRealizado = Money();
        if (!r.Active() || r.IsEmpty()) return;
        r.First();
        TField* aberto = r.FindField(QStringLiteral("PEDIDO_VENDA"));
        TField* realizado = r.FindField(QStringLiteral("VENDA_REALIZADA"));
        if (aberto && !aberto->IsNull()) dValorNaoRealizado = aberto->AsMoney();
        if (realizado && !realizado->IsNull()) dValorRealizado = realizado->AsMoney();
    };
    switch (rgModeloRelatorio->ItemIndex()) {
    case ppb::kResumo:
        // The pie compares all orders of the period: with a status chosen, its totals come from
        // a run without it.
        if (!PedacoStatus().isEmpty()) {
            // The order counts, because both runs fill the dataset leTotais reads. The run without
            // status comes first and its totals are saved at once; the filtered run comes last, so
            // its rows are the ones left for the report.
            ev.Relatorio_Buffet_Inf_Periodo_Resumo(campo, de, ate, empresa, true);
            leTotais();
            ev.Relatorio_Buffet_Inf_Periodo_Resumo(campo, de, ate, w, true);
        } else {
            // No status is chosen, so one run serves both the rows and the totals.
            ev.Relatorio_Buffet_Inf_Periodo_Resumo(campo, de, ate, w, true);
            leTotais();
        }
        ev.Relatorio_Buffet_Inf_Periodo_CR_Resumo(campo, de, ate, w, true);
        ev.Relatorio_Buffet_Inf_Periodo_CRP_Resumo(campo, de, ate, w, true);
        break;
    case ppb::kDiario: ev.Relatorio_Buffet_Inf_Periodo_Diario(campo, de, ate, w, true); break;
    case ppb::kMensal:
    case ppb::kGrafico: ev.Relatorio_Buffet_Inf_Periodo_Mensal(campo, de, ate, w, true); break;
    case ppb::kCliente: ev.Relatorio_Buffet_Inf_Periodo_Cliente(QStringLiteral("C.NOME"), campo, de, ate, w, true); break;
    default: break;
    }
}

void TfParamRel_Pedido_Venda_Buffet::bbVisualizarClick()
{
    TfFormBaseParamRelatorio::bbVisualizarClick();
    ExecutaComEspera([this] { GerarConsultaSQL(); });
    const QString periodo = TextoPeriodo(), filtro = TextoFiltro(), parametros = TextoParametros();
    const int modelo = rgModeloRelatorio->ItemIndex();
    VerificaResultado(DataSetDoModelo(modelo));
    // The chart is a dialog of its own and takes only the period text, so this branch returns
    // before the report code.
    if (modelo == ppb::kGrafico) {
        TfGrafico_Estatistica_Pedido_Realizado grafico(this);
        grafico.sPeridoPedidos = periodo;
        Dialogs().ShowModal(&grafico);
        return;
    }
    // Shared by the four printed models; each layout must hold the three controls named here.
    // Whatever a layout needs besides them has to be set before this call, since it opens the
    // preview.
    auto mostra = [&](TfFormBaseRelatorio& rel) {
        Report& r = rel.RLReport();
        r.control(QStringLiteral("rlPeriodo")).caption = periodo;
        r.control(QStringLiteral("rlFiltro")).caption = filtro;
        r.control(QStringLiteral("rlFiltro2")).caption = parametros;
        rel.Preview(r, this);
    };
    switch (modelo) {
    case ppb::kResumo: {
        TfRelPedido_Buffet_Inf_Venda_Resumo rel(this);
        Report& r = rel.RLReport();
        ReportControl& tipos = r.control(QStringLiteral("RLMemoPagtos"));
        ReportControl& valores = r.control(QStringLiteral("RLMemoValor"));
        // Both memos are emptied and then get one line per payment in the same pass, so line n of
        // one belongs to line n of the other.
        tipos.lines.clear();
        valores.lines.clear();
        Money total;
        TClientDataSet& pagos = *EventosClient().sds_Con_2Camadas;
        if (pagos.Active()) {
            // There is no First() here: the walk starts where the cursor stands. Payments of
            // 100.00 and 50.50 give two lines in each memo and a total of 150.50; an inactive
            // dataset leaves both memos empty.
            for (; !pagos.Eof(); pagos.Next()) {
                const Money v = pagos.FieldByName(QStringLiteral("Valor_Documento")).AsMoney();
                tipos.lines << QStringLiteral(">") + pagos.FieldByName(QStringLiteral("Tido_PAGTO")).AsString();
                valores.lines << FormatCurr(QStringLiteral("R$ #,##0.00"), v);
                total += v;
            }
        }
        r.control(QStringLiteral("rlTotalPagtos")).caption = FormatCurr(QStringLiteral("R$ #,##0.00"), total);
        // These totals ignore the status filter, unlike the rows of the report, and must be in
        // place before mostra() opens the preview.
        rel.dValorNaoRealizado = dValorNaoRealizado;
        rel.dValorRealizado = dValorRealizado;
        mostra(rel);
        break;
    }
    case ppb::kDiario: {
        TfRelPedido_Buffet_Inf_Venda_Diario rel(this);
        mostra(rel);
        break;
    }
    case ppb::kMensal: {
        TfRelPedido_Buffet_Inf_Venda_Mensal rel(this);
        mostra(rel);
        break;
    }
    case ppb::kCliente: {
        TfRelPedido_Buffet_Inf_Venda_Cliente rel(this);
        mostra(rel);
        break;
    }
    default: break;
    }
}

void TfParamRel_Pedido_Venda_Buffet::bbGradeExportacaoClick()
{
    // The dataset follows the model selected now, not the one last printed: after a daily preview,
    // switching to the client model shows the client dataset as its own last query left it.
    TfFormBaseParamRelatorio::bbGradeExportacaoClick();
    // No query: the grid shows what the last Visualizar left.
    MostraGradeExportacao(DataSetDoModelo(rgModeloRelatorio->ItemIndex()));
}
