/*
 * Runs the commission reports on buffet orders. The index of the variant radio group selects three
 * things: the query to run, the dataset that receives its rows and the report form that prints
 * them. Visualizar runs the query, checks the dataset and previews it, while the export grid opens
 * the dataset as already loaded. The three choices by index must stay in step, or one variant's
 * report would be checked against another's rows.
 */
#include "reports/uParamRel_Pedido_Venda_Buffet_Comissao.h"

#include "data/uDMServer.h"
#include "data/events/uDM_Eventos_Client.h"
#include "platform/ClientDataSet.h"
#include "formparts/TRadioGroup.h"
#include "reports/uRelEventosPedidoResumidoPeriodo.h"
#include "reports/uRelPedido_Buffet_Inf_Venda_Vendedo_Comissao_TipoDocumento.h"
#include "reports/uRelPedido_Buffet_Inf_Venda_Vendedo_Comissao_TipoPagamento.h"
#include "reports/uRelPedido_Buffet_Inf_Venda_Vendedor.h"

namespace param_pedido_comissao {
// Positions in the caption list the constructor hands to the base, counted from 0, so captions and
// values must be reordered together: kPedidos is 3, the fourth caption.
enum Modelo { kVendedor, kTipoDocumento, kTipoPagamento, kPedidos };
}
namespace ppc = param_pedido_comissao;

TfParamRel_Pedido_Venda_Buffet_Comissao::TfParamRel_Pedido_Venda_Buffet_Comissao(QWidget* owner)
    : TParamRelPedidoBuffet(owner, {QStringLiteral("Resumo - Vendedor com Total + Comissão por Pedido"),
                                    QStringLiteral("Resumo - Vendedor com Total + Comissão por Tipo de Documento"),
                                    QStringLiteral("Resumo - Vendedor com Total + Comissão por Tipo de Pagamento"),
                                    QStringLiteral("Totais de Pedidos dia a dia")})
{
    setObjectName(QStringLiteral("fParamRel_Pedido_Venda_Buffet_Comissao"));
    setWindowTitle(QStringLiteral("Relatório de Pedidos / Vendas / Comissão -  Buffet Infantil"));
    resize(760, 460);
}

// kVendedor has no case of its own: it takes the default, as does an index of -1 when nothing is
// chosen.
TClientDataSet* TfParamRel_Pedido_Venda_Buffet_Comissao::DataSetDoModelo(int modelo) const
{
    TDM_Eventos_Client& ev = EventosClient();
    switch (modelo) {
    case ppc::kTipoDocumento: return ev.cdsRel_Pedido_inf_CR_Vendedor_Resumo;
    case ppc::kTipoPagamento: return ev.cdsRel_Pedido_inf_CRP_Vendedor_Resumo;
    case ppc::kPedidos: return ev.cdsConsulta_Buffet_Inf_Pedido;
    default: return ev.cdsRel_Pedido_inf_Cliente;
    }
}

void TfParamRel_Pedido_Venda_Buffet_Comissao::GerarConsultaSQL()
{
    VerificaPeriodo();
    TDM_Eventos_Client& ev = EventosClient();
    SqlFragment w = PedacoEmpresa(false);
    // The status piece adds text only, while the client and salesperson piece also brings bound
    // values, which must stay in the order of their placeholders.
    w.sql += PedacoStatus();
    w.append(PedacoClienteVendedor());
    const QString campo = CampoData();
    const QDate de = DataInicio(), ate = DataFim();
    switch (rgModeloRelatorio->ItemIndex()) {
    // The salesperson totals reuse the per-client query with V.NOME as its first argument, which
    // is why DataSetDoModelo answers with cdsRel_Pedido_inf_Cliente.
    case ppc::kVendedor: ev.Relatorio_Buffet_Inf_Periodo_Cliente(QStringLiteral("V.NOME"), campo, de, ate, w, true); break;
    case ppc::kTipoDocumento: ev.Relatorio_Buffet_Inf_Periodo_CR_Vendedor_Resumo(campo, de, ate, w, true); break;
    case ppc::kTipoPagamento: ev.Relatorio_Buffet_Inf_Periodo_CRP_Vendedor_Resumo(campo, de, ate, w, true); break;
    case ppc::kPedidos: ev.Consulta_Buffet_Inf_Periodo(campo, de, ate, w, true); break;
    default: break;
    }
}

QString TfParamRel_Pedido_Venda_Buffet_Comissao::TextoPeriodoComissao() const
{
    // Index 1 is the issue date; any other index, -1 included, is labelled as the event date.
    return (rgTipoPesquisaData->ItemIndex() == 1 ? QStringLiteral("(Data da Emissão)- ") : QStringLiteral("(Data do Evento)- "))
           + QStringLiteral("Relatório de Análise e Calculo de Comissões - ") + TextoPeriodo();
}

void TfParamRel_Pedido_Venda_Buffet_Comissao::bbVisualizarClick()
{
    TfFormBaseParamRelatorio::bbVisualizarClick();
    ExecutaComEspera([this] { GerarConsultaSQL(); });
    const QString filtro = TextoFiltro(), parametros = TextoParametros();
    const int modelo = rgModeloRelatorio->ItemIndex();
    VerificaResultado(DataSetDoModelo(modelo));
    // Serves the three commission layouts, whose captions must be set before Preview renders them.
    auto mostra = [&](TfFormBaseRelatorio& rel) {
        Report& r = rel.RLReport();
        r.control(QStringLiteral("rlPeriodo")).caption = TextoPeriodoComissao();
        r.control(QStringLiteral("rlFiltro")).caption = filtro;
        r.control(QStringLiteral("rlFiltro2")).caption = parametros;
        rel.Preview(r, this);
    };
    switch (modelo) {
    case ppc::kVendedor: {
        TfRelPedido_Buffet_Inf_Venda_Vendedor rel(this);
        mostra(rel);
        break;
    }
    case ppc::kTipoDocumento: {
        TfRelPedido_Buffet_Inf_Venda_Vendedo_Comissao_TipoDocumento rel(this);
        mostra(rel);
        break;
    }
    case ppc::kTipoPagamento: {
        TfRelPedido_Buffet_Inf_Venda_Vendedo_Comissao_TipoPagamento rel(this);
        mostra(rel);
        break;
    }
    case ppc::kPedidos: {
        TfRelEventosPedidoResumidoPeriodo rel(this);
        Report& r = rel.RLReport();
        r.control(QStringLiteral("rlPeriodo")).caption = TextoPeriodo() + QStringLiteral("   ");
        // This layout takes filter and parameters joined in one caption, and the plain period text
        // without the commission wording, so it does not go through mostra.
        r.control(QStringLiteral("rlParametros")).caption = filtro + parametros;
        rel.Preview(r, this);
        break;
    }
    default: break;
    }
}

void TfParamRel_Pedido_Venda_Buffet_Comissao::bbGradeExportacaoClick()
{
    TfFormBaseParamRelatorio::bbGradeExportacaoClick();
    // As the sister form: the chosen variant's rows as the last Visualizar left them (the order
    // list is shared with the order form, which a fresh query would replace).
    MostraGradeExportacao(DataSetDoModelo(rgModeloRelatorio->ItemIndex()));
}
