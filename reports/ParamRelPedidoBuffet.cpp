/*
 * Builds the filter panel of the buffet order forms and turns the choices made there into query
 * pieces and description lines. The search buttons fill a code together with its name; the query
 * methods and the text methods then read the same widgets, so the printed description follows the
 * filter. Nothing is cached: a call reflects the widgets at that moment. The SQL pieces expect a
 * table under the alias BIP, and VerificaPeriodo has to run before the query.
 */
#include "reports/ParamRelPedidoBuffet.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "data/events/uDM_Eventos_Client.h"
#include "platform/ClientDataSet.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "formparts/uConsultaCliente.h"
#include "formparts/uConsultaVendedor.h"
#include "formparts/TRadioGroup.h"
#include "shell/base/FormBaseHooks.h"

TParamRelPedidoBuffet::TParamRelPedidoBuffet(QWidget* owner, const QStringList& variantes) : TfFormBaseParamRelatorio(owner)
{
    auto* grade = new QGridLayout;
    layFiltros->addLayout(grade);
    const TLinhaCodigo cliente = AdicionaLinhaCodigo(grade, 0, QStringLiteral("Código Cliente"), false);
    edtCodigoCliente = cliente.codigo;
    bbLocalizaCliente = cliente.localiza;
    LClienteDescricao = cliente.descricao;
    LabelCliente = cliente.paraTodos;
    const TLinhaCodigo vendedor = AdicionaLinhaCodigo(grade, 1, QStringLiteral("Código Vendedor(a)"), false);
    edtCodigoVendedor = vendedor.codigo;
    bbLocalizaVendedor = vendedor.localiza;
    LVendedorDescricao = vendedor.descricao;
    LabelVendedor = vendedor.paraTodos;
    connect(bbLocalizaCliente, &QPushButton::clicked, this, [this] { RunHandler([this] { bbLocalizaClienteClick(); }); });
    connect(bbLocalizaVendedor, &QPushButton::clicked, this, [this] { RunHandler([this] { bbLocalizaVendedorClick(); }); });

    rgModeloRelatorio = new TRadioGroup(QStringLiteral(" Escolha o Tipo do Relatório : "), pnlFiltros);
    rgModeloRelatorio->SetItems(variantes);
    rgModeloRelatorio->SetItemIndex(0);
    grade->addWidget(rgModeloRelatorio, 2, 0, 1, 4);
    grade->addWidget(new QLabel(QStringLiteral("Filtro Status Pedido/Venda:"), pnlFiltros), 3, 0);
    cboxFiltro = new QComboBox(pnlFiltros);
    // PedacoStatus and TextoFiltro switch on the position of these items, so a new or moved entry
    // must be matched in both.
    cboxFiltro->addItems({QStringLiteral("Nenhum"), QStringLiteral("Pedido Aberto"), QStringLiteral("Pedido Fechado/Vendido")});
    cboxFiltro->setCurrentIndex(0);
    grade->addWidget(cboxFiltro, 3, 1);
    rgTipoPesquisaData = new TRadioGroup(QStringLiteral("  Parâmetro de Datas : "), pnlFiltros);
    // CampoData takes position 1 as the issue date and any other as the event date.
    rgTipoPesquisaData->SetItems({QStringLiteral("Período Data Evento"), QStringLiteral("Período Data Emissão")});
    rgTipoPesquisaData->SetColumns(2);
    rgTipoPesquisaData->SetItemIndex(0);
    grade->addWidget(rgTipoPesquisaData, 4, 0, 1, 4);
}

void TParamRelPedidoBuffet::bbLocalizaClienteClick()
{
    // A search that returns nothing leaves the code and the name as they were; otherwise both are
    // replaced together.
    if (auto c = EscolheCliente(this)) {
        edtCodigoCliente->setText(QString::number((*c)[QStringLiteral("ID")].toInt()));
        LClienteDescricao->setText((*c)[QStringLiteral("NOME")].toString());
    }
}

void TParamRelPedidoBuffet::bbLocalizaVendedorClick()
{
    TfConsultaVendedor consulta(this);
    if (auto v = consulta.Escolhe({QStringLiteral("ID"), QStringLiteral("NOME")})) {
        edtCodigoVendedor->setText(QString::number((*v)[QStringLiteral("ID")].toInt()));
        LVendedorDescricao->setText((*v)[QStringLiteral("NOME")].toString());
    }
}

QString TParamRelPedidoBuffet::PedacoStatus() const
{
    // The pieces are fixed texts, not typed input, so they carry no bound parameter. They start
    // with "and", so they must follow another condition.
    switch (cboxFiltro->currentIndex()) {
    case 1: return QStringLiteral(" and Upper(BIP.STATUS_PEDIDO) = 'A' ");
    case 2: return QStringLiteral(" and Upper(BIP.STATUS_PEDIDO) = 'F' ");
    default: return QString();
    }
}

SqlFragment TParamRelPedidoBuffet::PedacoClienteVendedor() const
{
    SqlFragment w;
    // When CodigoFiltro gives no value the condition is left out, and the listing is not limited
    // by that field. Each value is added along with its own question mark, which keeps values and
    // placeholders in the same order.
    if (const auto cliente = CodigoFiltro(edtCodigoCliente)) w.andWhere(QStringLiteral("BIP.ID_CLIENTE = ?"), *cliente);
    if (const auto vendedor = CodigoFiltro(edtCodigoVendedor)) w.andWhere(QStringLiteral("BIP.ID_VENDEDOR = ?"), *vendedor);
    return w;
}

SqlFragment TParamRelPedidoBuffet::PedacoEmpresa(bool comClienteVendedor) const
{
    SqlFragment w;
    // The company condition is added in both cases, and DMClient must exist by now. With
    // comClienteVendedor false it is the only one.
    w.andWhere(QStringLiteral("BIP.ID_EMPRESA = ?"), DMClient->idEmpresa_DM);
    if (comClienteVendedor) w.append(PedacoClienteVendedor());
    return w;
}

QString TParamRelPedidoBuffet::CampoData() const
{
    // A column name cannot be a bound parameter, so one of two fixed names is returned for use in
    // the SQL text.
    return rgTipoPesquisaData->ItemIndex() == 1 ? QStringLiteral("BIP.DATA") : QStringLiteral("BIP.DATA_EVENTO");
}

QString TParamRelPedidoBuffet::TextoPeriodo() const
{
    // In Qt date formats MM is the month; mm would print minutes.
    return QStringLiteral("Período de : ") + DataInicio().toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" à ")
           + DataFim().toString(QStringLiteral("dd/MM/yyyy"));
}

QString TParamRelPedidoBuffet::TextoFiltro() const
{
    switch (cboxFiltro->currentIndex()) {
    case 1: return QStringLiteral("Filtros-> Status Pedido Aberto |");
    case 2: return QStringLiteral("Filtros-> Status Pedido Fechado |");
    default: return QStringLiteral("Filtros-> Status Nenhum |");
    }
}

QString TParamRelPedidoBuffet::TextoParametros() const
{
    QString t;
    // Only "*" counts as everyone, with spaces around it ignored. With "*" in both rows the result
    // is empty.
    if (edtCodigoCliente->text().trimmed() != QLatin1String("*"))
        t += QStringLiteral("Cliente: ") + LClienteDescricao->text() + QStringLiteral("|  ");
    if (edtCodigoVendedor->text().trimmed() != QLatin1String("*"))
        t += QStringLiteral("Vendedor: ") + LVendedorDescricao->text() + QStringLiteral("|  ");
    return t;
}

void TParamRelPedidoBuffet::VerificaPeriodo()
{
    // Equal dates pass and give a one-day period. On a reversed period Abort leaves the method, so
    // the filter reset below is not reached.
    if (DataFim() < DataInicio()) {
        ShowMessage(QStringLiteral("A data inicial deve ser menor ou igual a data final."));
        dtpInicio->setFocus();
        Abort();
    }
    // The order list may carry the order form's filter.
    EventosClient().cdsConsulta_Buffet_Inf_Pedido->SetFiltered(false);
}
