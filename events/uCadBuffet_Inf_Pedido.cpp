/*
 * Drives the form that searches, edits, saves and deletes buffet party orders, each tied to a
 * booking in EVENTOS_AGENDAMENTO. The query page fills a list set, and the number on its current
 * row is what SetarCRUD uses to load the order edited on the register page. Two totals, extra
 * persons and charged extra menu, live in the form and not in the row, so they must be refreshed
 * before CalcularTotais derives the net total, rates and commission. A save settles its questions
 * first, then leaves values in member fields for GravaDependentes, which updates the booking.
 * Refusals go through recusa, which aborts the running action.
 */
#include "events/uCadBuffet_Inf_Pedido.h"

#include "data/SqlParametros.h"
#include "data/TomaRegistro.h"
#include "data/Transacao.h"
#include "events/EventosControles.h"
#include "events/uCadAgendamento_Enventos.h"
#include "events/uBuffet_Inf_Opcao_Cardapio.h"
#include "events/uCadHomenageadosEventos.h"
#include "data/ExclusaoAuditada.h"
#include "data/uLog.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "data/events/uDM_Eventos_Client.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DataSetTableModel.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"
#include "formparts/CadastroControles.h"
#include "formparts/Relatorios.h"
#include "formparts/RelatoriosEventos.h"
#include "formparts/AuxiliaresPainel.h"
#include "shell/ProgressGuard.h"
#include "shell/base/DBControls.h"
#include "shell/uPrincipal.h"
#include "shell/util/uFuncoes.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHeaderView>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QGuiApplication>
#include <QSqlQuery>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace ucadbuffetpedido {

const QString kNenhumRegistroPed = QStringLiteral("Atenção...\nNenhum registro a ser alterado.");
// Shown by the edit action, by the three honoree buttons and by the removal of an extra menu row,
// so a closed order is refused in the same words in these places.
const QString kFechadoAlterar = QStringLiteral("Atenção...\nPedido/Contrato Fechado, não pode ser alterado.");
const QString kFechadoExcluir = QStringLiteral("Atenção...\nPedido/Contrato Fechado, não pode ser excluido.");
const QString kSemPrecos = QStringLiteral("Aviso : \nEste Pacote ainda não contem listagem de Preços.\n"
                                          "Dessa forma os Pedidos relacionaso vão apontar \"Erros\"");
const QString kComissaoSemLiquido =
    QStringLiteral("Atenção...\nO Total Liquido do Pedido está zerado: não é possível calcular o percentual da Comissão.");
const QString kModuloPedidoBuffet = QStringLiteral("Modulo - Pedido Buffet");
const QString kModuloPedido = QStringLiteral("Modulo - Pedido");
// The answer picks one of two statements in ac_excluirExecute: Yes deletes the booking, while any
// other result keeps it and puts it back to FECHADO 'N' and STATUS 'R'.
const QString kPerguntaAgendamento = QStringLiteral(
    "Escolha uma opção:\nSIM=>Excluir o Agendamento junto ao Pedido.\nNÃO=>Manter o Agendamento com Status \"Reservado\".");

TDM_Eventos_Client& evPed() { return EventosClient(); }

// A null column reads as a default Money, which the sums here use as zero, so totals can be built
// from a row whose amounts were not filled in. Use it instead of AsMoney wherever an amount may be
// null.
Money valorPed(TClientDataSet& ds, const char* campo)
{
    const TField& f = ds.FieldByName(QString::fromLatin1(campo));
    return f.IsNull() ? Money() : f.AsMoney();
}


// The box is tied to one column of the given data set and handed to the parent widget, so the form
// does not delete it itself. The caller keeps the pointer in a member because the show, hide and
// exit routines need it later.
TDBEdit* editPed(TClientDataSet* ds, const char* campo, const char* nome, QWidget* pai)
{
    auto* e = new TDBEdit(ds, QString::fromLatin1(campo), pai);
    e->setObjectName(QString::fromLatin1(nome));
    return e;
}


}  // namespace ucadbuffetpedido

using namespace ucadbuffetpedido;

// The order of the steps follows from what each needs: the boxes and grids take their data sets
// from the events module, the exit handlers need the finished boxes, and the opening search comes
// last because CalcularRegistrosTela writes its count and sums into the labels of the query page.
// Anything added that a handler or that search touches must be created before it.
TfCadBuffet_Inf_Pedido::TfCadBuffet_Inf_Pedido(QWidget* parent) : TfFormBase(parent)
{
    setObjectName(QStringLiteral("fCadBuffet_Inf_Pedido"));
    setWindowTitle(QStringLiteral("Pedido Buffet"));
    setProperty("Tag", 1);
    TDM_Eventos_Client& e = evPed();
    TClientDataSet* ds = e.cdsBuffet_Inf_Pedido;
    bNaoAbrirDsPrincipal = true;
    SetDsPrinc(ds);
    TProgressGuard espera(TProgressGuard::Janela::Velarim, QString(), this);

    // ---- the query page
    auto* con = qobject_cast<QVBoxLayout*>(pagConsulta->layout());
    auto* topo = new QHBoxLayout;
    // The first row is remembered here because topo is pointed at a second row further down.
    // Without this copy, the insertLayout calls at the end of the page could not reach the row
    // with the search type and the dates.
    QHBoxLayout* const primeira = topo;
    auto* tipo = new QGroupBox(QStringLiteral(" Tipo de Pesquisa : "), pagConsulta);
    tipo->setObjectName(QStringLiteral("rgTipoPesquisa"));
    auto* tl = new QHBoxLayout(tipo);
    grupoTipoPesquisa = new QButtonGroup(this);
    const QStringList tipos = {QStringLiteral("Período Data Evento"), QStringLiteral("Período Data Emissão"), QStringLiteral("Campos")};
    // The position in the list becomes the button id, and that id has a meaning elsewhere: 0 is
    // event date, 1 is issue date, 2 is search by fields. TipoPesquisa returns it, and
    // bbLocalizarClick, the filter display and the summary report branch on it, so reordering the
    // texts changes what they do.
    for (int i = 0; i < tipos.size(); ++i) {
        auto* r = new QRadioButton(tipos[i], tipo);
        rgTipoPesquisa << r;
        grupoTipoPesquisa->addButton(r, i);
        tl->addWidget(r);
    }
    rgTipoPesquisa[0]->setChecked(true);
    topo->addWidget(tipo);
    lblPeriodo = new QLabel(QStringLiteral("Período de :"), pagConsulta);
    lblPeriodoA = new QLabel(QStringLiteral("à"), pagConsulta);
    dtpInicio = eventos::CampoData(pagConsulta, "dtpInicio");
    dtpFinal = eventos::CampoData(pagConsulta, "dtpFinal");
    topo->addWidget(lblPeriodo);
    topo->addWidget(dtpInicio);
    topo->addWidget(lblPeriodoA);
    topo->addWidget(dtpFinal);
    cboxFiltro = new QComboBox(pagConsulta);
    cboxFiltro->setObjectName(QStringLiteral("cboxFiltro"));
    // bbLocalizarClick works by position: index 1 adds the condition for status 'A', index 2 the
    // one for 'F', and index 0 adds none. A new entry belongs at the end, or the search must
    // change with it.
    cboxFiltro->addItems({QStringLiteral("Nenhum"), QStringLiteral("Pedido Aberto"), QStringLiteral("Pedido Fechado/Vendido")});
    cboxFiltroVendedor = new QComboBox(pagConsulta);
    cboxFiltroVendedor->setObjectName(QStringLiteral("cboxFiltroVendedor"));
    topo->addStretch();
    auto* filtros = new QHBoxLayout;
    topo = filtros;
    topo->addWidget(new QLabel(QStringLiteral("Filtro Status:"), pagConsulta));
    topo->addWidget(cboxFiltro);
    topo->addWidget(new QLabel(QStringLiteral("Filtrar o Vendedor(a) :"), pagConsulta));
    cboxFiltroVendedor->setMinimumContentsLength(30);
    topo->addWidget(cboxFiltroVendedor);
    topo->addStretch();
    // The cast gives null when the query page has no vertical box layout; the two search rows and
    // the footer are then left out of it. Positions 0 and 1 put the search rows above what the
    // page already holds, while the footer is appended below.
    if (con) {
        con->insertLayout(0, primeira);
        con->insertLayout(1, filtros);
    }
    auto* rodape = new QHBoxLayout;
    LQuantidade = new QLabel(pagConsulta);
    LQuantidade->setObjectName(QStringLiteral("LQuantidade"));
    LTotalValorBruto = new QLabel(pagConsulta);
    LTotalValorBruto->setObjectName(QStringLiteral("LTotalValorBruto"));
    LTotalValorLiquido = new QLabel(pagConsulta);
    LTotalValorLiquido->setObjectName(QStringLiteral("LTotalValorLiquido"));
    rodape->addWidget(new QLabel(QStringLiteral("Quantidade de Pedidos :"), pagConsulta));
    rodape->addWidget(LQuantidade);
    rodape->addWidget(new QLabel(QStringLiteral("Total Geral Bruto :"), pagConsulta));
    rodape->addWidget(LTotalValorBruto);
    rodape->addWidget(new QLabel(QStringLiteral("Total Geral Liquido :"), pagConsulta));
    rodape->addWidget(LTotalValorLiquido);
    rodape->addStretch();
    sbRelResumoPeriodo = new QPushButton(QStringLiteral("Relatório Resumido no Período"), pagConsulta);
    sbRelResumoPeriodo->setObjectName(QStringLiteral("sbRelResumoPeriodo"));
    sbRelResumoPeriodo->setAutoDefault(false);
    rodape->addWidget(sbRelResumoPeriodo);
    if (con) con->addLayout(rodape);
    BindGrid(Grid, e.cdsConsulta_Buffet_Inf_Pedido);
    historico_cliente::ColunasFixas(Grid, e.cdsConsulta_Buffet_Inf_Pedido,
                                    {{"PED_ID", "ID"}, {"PED_DATA", "Dt. Pedido"}, {"PED_DATA_EVENTO", "Dt. Evento"},
                                     {"xDiaSemana", "Dia Semana"}, {"PED_HORAIO_I", "Horário Inicio"}, {"NOME", "Cliente"},
                                     {"NOMEVENDEDOR", "Vendedor(a)"}, {"xTotalLiquido", "Total Liquido"},
                                     {"xStatus_Pedido", "Status"}});
    connect(grupoTipoPesquisa, &QButtonGroup::idClicked, this, [this](int) { RunHandler([this] { TipoPesquisaExibirFiltros(); }); });

    // ---- the register page: six tabs
    PaginaExtra->setVisible(true);
    PaginaExtra->setTabText(PaginaExtra->indexOf(tshCadastroExtra), QStringLiteral("Cadastro"));
    PaginaExtra->setTabText(PaginaExtra->indexOf(tshHistorio), QStringLiteral("Itens do Pacote + Cardápio Adicionais"));
    // The order of the addTab calls matters, because mostraAbas finds the receivables, cheques and
    // contract tabs by position. A tab put in before them would shift the range that is hidden
    // during editing.
    tbsObs = new QWidget(PaginaExtra);
    tbsObs->setObjectName(QStringLiteral("tbsObs"));
    PaginaExtra->addTab(tbsObs, QStringLiteral("Descrever Observações"));
    tshReceber = new QWidget(PaginaExtra);
    tshReceber->setObjectName(QStringLiteral("tshReceber"));
    PaginaExtra->addTab(tshReceber, QStringLiteral("Contas a Receber"));
    tshCheques = new QWidget(PaginaExtra);
    tshCheques->setObjectName(QStringLiteral("tshCheques"));
    PaginaExtra->addTab(tshCheques, QStringLiteral("Cheques"));
    tshContrato = new QWidget(PaginaExtra);
    tshContrato->setObjectName(QStringLiteral("tbsGerarContrato"));
    PaginaExtra->addTab(tshContrato, QStringLiteral("Gerar Contrato"));
    auto* obs = new QVBoxLayout(tbsObs);
    obs->addWidget(new QLabel(QStringLiteral("Observações : ( Informe aqui as mais diversas ocorrências sobre o Pedido / Evento )"), tbsObs));
    DBMemoObservacao = new TDBMemo(ds, QStringLiteral("OBSERVACAO"), tbsObs);
    DBMemoObservacao->setObjectName(QStringLiteral("DBMemoObservacao"));
    obs->addWidget(DBMemoObservacao, 1);

    // The order's data on the left; its state, the honorees and the extra menu totals beside them.
    auto* cad = new QHBoxLayout(tshCadastroExtra);
    painelDados = new QWidget(tshCadastroExtra);
    painelDados->setObjectName(QStringLiteral("painelDados"));
    auto* grade = new QGridLayout(painelDados);
    grade->setContentsMargins(0, 0, 0, 0);
    grade->setVerticalSpacing(2);
    // Removing a widget from a layout neither deletes nor hides it; it stays a child of its
    // parent. Both steps are therefore needed, or the box would remain visible at its old place
    // next to the new panel.
    if (auto* l = pagCadastro->layout()) l->removeWidget(GroupBox1);
    GroupBox1->setVisible(false);
    auto* esquerda = new QVBoxLayout;
    esquerda->addWidget(painelDados);
    esquerda->addStretch();
    cad->addLayout(esquerda);
    QWidget* p = painelDados;
    int linha = 0;
    // Places a label and its field as one pair. The column counts pairs, so pair 1 lands in grid
    // columns 2 and 3, and the width applies to the field alone: the client box with width 3
    // covers columns 1 to 3. The row is captured by reference, so each ++linha between calls moves
    // the next pair down. The label is returned for callers that hide it later or give it a
    // tooltip.
    auto poe = [&](const QString& rotulo, QWidget* w, int coluna = 0, int largura = 1) {
        auto* l = new QLabel(rotulo, p);
        grade->addWidget(l, linha, coluna * 2);
        grade->addWidget(w, linha, coluna * 2 + 1, 1, largura);
        return l;
    };
    DBEditID = editPed(ds, "ID", "DBEditID", p);
    DBEditID->setReadOnly(true);
    DBEditID->setFocusPolicy(Qt::NoFocus);
    poe(QStringLiteral("Número Pedido"), DBEditID);
    JvDBDataEvento = editPed(ds, "DATA_EVENTO", "JvDBDataEvento", p);
    poe(QStringLiteral("Data do Evento"), JvDBDataEvento, 1);
    lblDiaSemana = new QLabel(QStringLiteral("____"), p);
    lblDiaSemana->setObjectName(QStringLiteral("lblDiaSemana"));
    grade->addWidget(lblDiaSemana, linha, 4);
    ++linha;
    EditDataEmissao = editPed(ds, "DATA", "EditDataEmissao", p);
    EditDataEmissao->setReadOnly(true);
    EditDataEmissao->setFocusPolicy(Qt::NoFocus);
    poe(QStringLiteral("Dt.Cadastro"), EditDataEmissao);
    DBEditHorarioInicio = editPed(ds, "HORARIO_INICIO", "DBEditHorarioInicio", p);
    poe(QStringLiteral("Horário inicio"), DBEditHorarioInicio, 1);
    DBEditHorarioFim = editPed(ds, "HORARIO_FIM", "DBEditHorarioFim", p);
    poe(QStringLiteral("Horário Fim"), DBEditHorarioFim, 2);
    ++linha;
    DBLCBoxCliente = new TDBComboLookup(ds, QStringLiteral("ID_CLIENTE"), DMClient->cdsClienteLookup, QStringLiteral("ID"),
                                        QStringLiteral("NOME"), p);
    DBLCBoxCliente->setObjectName(QStringLiteral("DBLCBoxCliente"));
    poe(QStringLiteral("Cliente"), DBLCBoxCliente, 0, 3);
    ++linha;
    DBLCBoxVendedor = new TDBComboLookup(ds, QStringLiteral("ID_VENDEDOR"), DMClient->cdsConsVendedor, QStringLiteral("ID"),
                                         QStringLiteral("NOME"), p);
    DBLCBoxVendedor->setObjectName(QStringLiteral("DBLCBoxVendedor"));
    poe(QStringLiteral("Vendedor"), DBLCBoxVendedor);
    DBLCBoxTipoEvento = new TDBComboLookup(ds, QStringLiteral("ID_TIPO_EVENTO"), e.cdsEventos_Tipo_Evento, QStringLiteral("ID"),
                                           QStringLiteral("DESCRICAO"), p);
    DBLCBoxTipoEvento->setObjectName(QStringLiteral("DBLCBoxTipoEvento"));
    poe(QStringLiteral("Tipo do Evento"), DBLCBoxTipoEvento, 1);
    ++linha;
    DBLCBoxLocalSalao = new TDBComboLookup(ds, QStringLiteral("ID_LOCAL_SALAO"), e.cdsEventos_Local_Salao, QStringLiteral("ID"),
                                           QStringLiteral("DESCRICAO_LOCAL"), p);
    DBLCBoxLocalSalao->setObjectName(QStringLiteral("DBLCBoxLocalSalao"));
    poe(QStringLiteral("Local / Salão"), DBLCBoxLocalSalao);
    DBLCBoxTema = new TDBComboLookup(ds, QStringLiteral("ID_TEMA"), e.cdsEventos_Tema, QStringLiteral("ID"), QStringLiteral("DESCRICAO"), p);
    DBLCBoxTema->setObjectName(QStringLiteral("DBLCBoxTema"));
    poe(QStringLiteral("Tema do Buffet"), DBLCBoxTema, 1);
    ++linha;
    DBLCBoxPacote = new TDBComboLookup(ds, QStringLiteral("ID_BUFFET_INF_PACOTES"), e.cdsBuffet_Inf_Pacotes, QStringLiteral("ID"),
                                       QStringLiteral("NOME_PACOTE"), p);
    DBLCBoxPacote->setObjectName(QStringLiteral("DBLCBoxPacote"));
    poe(QStringLiteral("Pacote do Buffet"), DBLCBoxPacote);
    DBCBoxPacotePrecoFixo = new TDBCheckBoxSN(ds, QStringLiteral("PACOTE_PRECO_FIXO"), QStringLiteral("Pedido com Pacote a Preço Fixo"), p);
    DBCBoxPacotePrecoFixo->setObjectName(QStringLiteral("DBCBoxPacotePrecoFixo"));
    grade->addWidget(DBCBoxPacotePrecoFixo, linha, 2, 1, 2);
    ++linha;
    DBLCBoxPrecos = new TDBComboLookup(ds, QStringLiteral("ID_BUFFET_INF_PACOTES_PRECO"), e.cdsBuffet_inf_pac_Precos_select,
                                       QStringLiteral("ID"), QStringLiteral("PACOTE"), p);
    DBLCBoxPrecos->setObjectName(QStringLiteral("DBLCBoxPrecos"));
    lblPrecoPacote = poe(QStringLiteral("Preços do Pacote selecionado"), DBLCBoxPrecos, 0, 3);
    ++linha;
    // This box edits TOTALBRUTO directly, the same column that DBLCBoxPrecosClick fills from a
    // chosen price. HabilitarPrecoFixo shows either this box or the price list, so the operator
    // sees one source of the package amount at a time. Both labels are kept in members so that
    // they disappear with their fields.
    DBEditPrecoFixo = editPed(ds, "TOTALBRUTO", "DBEditPrecoFixo", p);
    lblValorPrecoFixo = poe(QStringLiteral("Valor Fixo R$ :"), DBEditPrecoFixo);
    DBEditQtdConvidados = editPed(ds, "QTD_CONVIDADOS", "DBEditQtdConvidados", p);
    poe(QStringLiteral("Qtd. Convidados:"), DBEditQtdConvidados, 1);
    ++linha;
    DBEditQtdPessoaAdicional = editPed(ds, "QTD_PESSOAS_ADICIONAL", "DBEditQtdPessoaAdicional", p);
    poe(QStringLiteral("Qtd.Pessoas Adic."), DBEditQtdPessoaAdicional);
    DBEditValorPessoaAdicional = editPed(ds, "VALOR_PESSOA_ADICIONAL", "DBEditValorPessoaAdicional", p);
    poe(QStringLiteral("Valor Pessoas Adic."), DBEditValorPessoaAdicional, 1);
    ++linha;
    DBEditCustoProblemas = editPed(ds, "TOTAL_CUSTO_PROBLEMAS", "DBEditCustoProblemas", p);
    poe(QStringLiteral("Taxa Outros Custos"), DBEditCustoProblemas)->setToolTip(QStringLiteral("\"Custos contabilizados após o Evento\""));
    lblSubTotalAdicioal = new QLabel(QStringLiteral("Total Adicional: R$  0,00"), p);
    lblSubTotalAdicioal->setObjectName(QStringLiteral("lblSubTotalAdicioal"));
    grade->addWidget(lblSubTotalAdicioal, linha, 2, 1, 2);
    ++linha;
    DBEditTotalBruto = editPed(ds, "xTotalBrutoTudo", "DBEditTotalBruto", p);
    DBEditTotalBruto->setReadOnly(true);
    poe(QStringLiteral("Total Bruto :"), DBEditTotalBruto);
    DBEditTotalLiquido = editPed(ds, "TOTALLIQUIDO", "DBEditTotalLiquido", p);
    DBEditTotalLiquido->setReadOnly(true);
    poe(QStringLiteral("Total Liquido :"), DBEditTotalLiquido, 1);
    ++linha;
    DBEditAcrescimo = editPed(ds, "ACRESCIMO", "DBEditAcrescimo", p);
    poe(QStringLiteral("Acréscimo :"), DBEditAcrescimo);
    DBEditTaxaAcrescimo = editPed(ds, "TAXAACRESCIMO", "DBEditTaxaAcrescimo", p);
    poe(QStringLiteral("%"), DBEditTaxaAcrescimo, 1);
    ++linha;
    DBEditDesconto = editPed(ds, "DESCONTO", "DBEditDesconto", p);
    poe(QStringLiteral("Desconto :"), DBEditDesconto);
    DBEditTaxaDesconto = editPed(ds, "TAXADESCONTO", "DBEditTaxaDesconto", p);
    poe(QStringLiteral("%"), DBEditTaxaDesconto, 1);
    ++linha;
    DBEditComissao = editPed(ds, "COMISSAO", "DBEditComissao", p);
    poe(QStringLiteral("INFORMAR COMISSÃO :  %Porcent."), DBEditComissao);
    DBEditComissaoValor = editPed(ds, "COMISSAO_VALOR", "DBEditComissaoValor", p);
    poe(QStringLiteral("R$ Valor"), DBEditComissaoValor, 1);
    // The closing date means something only on a closed order. HabilitarStatusPedido therefore
    // hides or shows the box and its label together, which is why the label is kept.
    DBEditDataFechamento = editPed(ds, "DATA_FECHAMENTO", "DBEditDataFechamento", p);
    DBEditDataFechamento->setReadOnly(true);
    lblDataFechamento = poe(QStringLiteral("Dt.Fechamento"), DBEditDataFechamento, 2);

    // Outside the data panel: the state of the order, the honorees and the extra menu totals.
    auto* direita = new QVBoxLayout;
    auto* estado = new QHBoxLayout;
    auto* rotuloStatus = new QLabel(QStringLiteral("| Status Pedido |"), tshCadastroExtra);
    rotuloStatus->setObjectName(QStringLiteral("lblStatusPedido"));
    // Both state labels are built, and HabilitarStatusPedido shows one of them at a time with the
    // matching button: the open label goes with the closing button, the closed label with the
    // reopening one.
    ImageValidadorNao = new QLabel(QStringLiteral("Pedido Aberto"), tshCadastroExtra);
    ImageValidadorNao->setObjectName(QStringLiteral("ImageValidadorNao"));
    ImageValidadorOK = new QLabel(QStringLiteral("Pedido Fechado"), tshCadastroExtra);
    ImageValidadorOK->setObjectName(QStringLiteral("ImageValidadorOK"));
    for (QWidget* w : std::initializer_list<QWidget*>{rotuloStatus, ImageValidadorNao, ImageValidadorOK}) estado->addWidget(w);
    estado->addStretch();
    direita->addLayout(estado);
    bbFecharPedido = new QPushButton(QStringLiteral("  Fechar Pedido - Gerar Contas as Receber"), tshCadastroExtra);
    bbFecharPedido->setObjectName(QStringLiteral("bbFecharPedido"));
    bbReabrirPedido = new QPushButton(QStringLiteral("            Reabrir Pedido"), tshCadastroExtra);
    bbReabrirPedido->setObjectName(QStringLiteral("bbReabrirPedido"));
    auto* fecha = new QHBoxLayout;
    fecha->addWidget(bbFecharPedido);
    fecha->addWidget(bbReabrirPedido);
    sbGerarVencimentoAdicional = new QPushButton(QStringLiteral("Gerar Contas do Adicional"), tshCadastroExtra);
    sbGerarVencimentoAdicional->setObjectName(QStringLiteral("sbGerarVencimentoAdicional"));
    sbTrocarPacote = new QPushButton(QStringLiteral("Trocar Pacote"), tshCadastroExtra);
    sbTrocarPacote->setObjectName(QStringLiteral("sbTrocarPacote"));
    fecha->addWidget(sbGerarVencimentoAdicional);
    fecha->addWidget(sbTrocarPacote);
    fecha->addStretch();
    direita->addLayout(fecha);
    criaBotoesCliente(direita);
    lblTotalCobradoCardAdicional1 = new QLabel(QStringLiteral("Cardápio ad. Cobrado: R$ 0,00"), tshCadastroExtra);
    lblTotalCobradoCardAdicional1->setObjectName(QStringLiteral("lblTotalCobradoCardAdicional1"));
    lblTotalCortesiaCardAdicional1 = new QLabel(QStringLiteral("Cardápio ad. Cortesia: R$ 0,00"), tshCadastroExtra);
    lblTotalCortesiaCardAdicional1->setObjectName(QStringLiteral("lblTotalCortesiaCardAdicional1"));
    auto* cardapio = new QHBoxLayout;
    cardapio->addWidget(lblTotalCobradoCardAdicional1);
    cardapio->addWidget(lblTotalCortesiaCardAdicional1);
    cardapio->addStretch();
    direita->addLayout(cardapio);
    auto* homenageados = new QGroupBox(QStringLiteral("Homenageados"), tshCadastroExtra);
    homenageados->setObjectName(QStringLiteral("pnlHomenageados"));
    auto* hl = new QVBoxLayout(homenageados);
    auto* hb = new QHBoxLayout;
    sbInserir_Homenageado = new QPushButton(QStringLiteral("INSERIR"), homenageados);
    sbInserir_Homenageado->setObjectName(QStringLiteral("sbInserir_Homenageado"));
    sbExcluir_Homenageado = new QPushButton(QStringLiteral("EXCLUIR"), homenageados);
    sbExcluir_Homenageado->setObjectName(QStringLiteral("sbExcluir_Homenageado"));
    sbAlterar_Homenageado = new QPushButton(QStringLiteral("ALTERAR"), homenageados);
    sbAlterar_Homenageado->setObjectName(QStringLiteral("sbAlterar_Homenageado"));
    for (QPushButton* b : {sbInserir_Homenageado, sbExcluir_Homenageado, sbAlterar_Homenageado}) {
        b->setAutoDefault(false);
        hb->addWidget(b);
    }
    hb->addStretch();
    hl->addLayout(hb);
    DBGridHomenageados = new QTableView(homenageados);
    DBGridHomenageados->setObjectName(QStringLiteral("DBGridHomenageados"));
    BindGrid(DBGridHomenageados, e.cdsConsulta_Buffet_Inf_Homenageados);
    historico_cliente::ColunasFixas(DBGridHomenageados, e.cdsConsulta_Buffet_Inf_Homenageados,
                                    {{"NOME", "Aniversáriante"}, {"COMO_CHAMAR", "Gosta de ser Chamado"},
                                     {"DTNASCIMENTO", "Dt.Nascimento"}, {"xIdade", "Idade"}, {"CELULAR", "Celular 1"},
                                     {"FONE", "Telefone 1"}, {"EMAIL", "e-mail 1"}});
    DBGridHomenageados->resizeColumnsToContents();
    // The widths are computed from the cells present at the time, so they are computed again
    // whenever the model is reset. The grid is also the context object of the connection, which
    // therefore ends with the grid and cannot call into a deleted one.
    connect(DBGridHomenageados->model(), &QAbstractItemModel::modelReset, DBGridHomenageados,
            [g = DBGridHomenageados] { g->resizeColumnsToContents(); });
    DBGridHomenageados->setAlternatingRowColors(true);
    DBGridHomenageados->setStyleSheet(QStringLiteral("QTableView { alternate-background-color: #00FFFF; }"));
    DBGridHomenageados->verticalHeader()->setDefaultSectionSize(30);
    DBGridHomenageados->setMinimumHeight(92);
    hl->addWidget(DBGridHomenageados, 1);
    direita->addWidget(homenageados, 1);
    cad->addLayout(direita, 1);

    // ---- "Itens do Pacote + Cardápio Adicionais"
    auto* hist = new QVBoxLayout(tshHistorio);
    auto* cab = new QHBoxLayout;
    lblPedidoHistorico = new QLabel(QStringLiteral("Pedido :"), tshHistorio);
    lblPedidoHistorico->setObjectName(QStringLiteral("lblPedidoHistorico"));
    lblClienteHistorico = new QLabel(QStringLiteral("Cliente:"), tshHistorio);
    lblClienteHistorico->setObjectName(QStringLiteral("lblClienteHistorico"));
    cab->addWidget(lblPedidoHistorico);
    cab->addWidget(lblClienteHistorico, 1);
    hist->addLayout(cab);
    DBGridItensPacote = new QTableView(tshHistorio);
    DBGridItensPacote->setObjectName(QStringLiteral("DBGridItensPacote"));
    BindGrid(DBGridItensPacote, e.cdsBuffet_inf_pacotes_itens);
    historico_cliente::ColunasFixas(DBGridItensPacote, e.cdsBuffet_inf_pacotes_itens,
                                    {{"DESCRICAO_ITEM", "Descrição dos Itens e Serviços"}});
    DBGridItensPacote->horizontalHeader()->setStretchLastSection(true);
    hist->addWidget(DBGridItensPacote, 1);
    auto* adic = new QGroupBox(QStringLiteral("Cardápio adicional :"), tshHistorio);
    adic->setObjectName(QStringLiteral("pnlCardapioAdicional"));
    auto* al = new QVBoxLayout(adic);
    auto* ab = new QHBoxLayout;
    sbInserirCortesia = new QPushButton(QStringLiteral("Inserir / Alterar"), adic);
    sbInserirCortesia->setObjectName(QStringLiteral("sbInserirCortesia"));
    sbExluirCortesia = new QPushButton(QStringLiteral("Excluir"), adic);
    sbExluirCortesia->setObjectName(QStringLiteral("sbExluirCortesia"));
    lblTotalCobradoCardAdicional = new QLabel(QStringLiteral("Total Cobrado: R$ 0,00"), adic);
    lblTotalCobradoCardAdicional->setObjectName(QStringLiteral("lblTotalCobradoCardAdicional"));
    lblTotalCortesiaCardAdicional = new QLabel(QStringLiteral("Total Cortesia: R$ 0,00"), adic);
    lblTotalCortesiaCardAdicional->setObjectName(QStringLiteral("lblTotalCortesiaCardAdicional"));
    for (QWidget* w : std::initializer_list<QWidget*>{sbInserirCortesia, sbExluirCortesia, lblTotalCobradoCardAdicional,
                                                      lblTotalCortesiaCardAdicional})
        ab->addWidget(w);
    ab->addStretch();
    al->addLayout(ab);
    DBGridCardapioAdicional = new QTableView(adic);
    DBGridCardapioAdicional->setObjectName(QStringLiteral("DBGridCardapioAdicional"));
    BindGrid(DBGridCardapioAdicional, e.cdsConsulta_Buffet_inf_Ped_Card_Adic);
    historico_cliente::ColunasFixas(DBGridCardapioAdicional, e.cdsConsulta_Buffet_inf_Ped_Card_Adic,
                                    {{"DESCRICAO", "Descrição"}, {"UNIDADE_MEDIDA", "Unid.Medida"}, {"QUANTIDADE", "Quantidade"},
                                     {"VALOR", "Valor"}, {"xCortesia", "Cortesia"}});
    QFont titulos(QStringLiteral("Script MT Bold"));
    titulos.setBold(true);
    DBGridCardapioAdicional->horizontalHeader()->setFont(titulos);
    al->addWidget(DBGridCardapioAdicional, 1);
    hist->addWidget(adic, 1);
    criaAbaContrato();

    // ---- handlers
    connect(DBLCBoxPacote, &TDBComboLookup::Escolhido, this, [this] { RunHandler([this] { DBLCBoxPacoteClick(); }); });
    connect(DBLCBoxPrecos, &TDBComboLookup::Escolhido, this, [this] { RunHandler([this] { DBLCBoxPrecosClick(); }); });
    connect(DBCBoxPacotePrecoFixo, &QCheckBox::clicked, this, [this] { RunHandler([this] { DBCBoxPacotePrecoFixoClick(); }); });
    connect(DBLCBoxTema, &TDBComboLookup::Escolhido, this, [this] { DBLCBoxPacote->setFocus(); });
    // Connects the end of editing in a box to one of the form's routines. While the order is being
    // edited, the typed text is first written to the row, because the routines read the data set
    // and not the box; without that step they would calculate with the previous value. The signal
    // also comes when a box is left in browse state, so the routines themselves must cope with an
    // order that is not being edited. The box and the routine are captured by value since the
    // connection outlives this constructor.
    auto aoSair = [this](TDBEdit* ed, void (TfCadBuffet_Inf_Pedido::*h)()) {
        connect(ed, &QLineEdit::editingFinished, this, [this, ed, h] {
            RunHandler([this, ed, h] {
                if (emEdicao()) ed->UpdateRecord();
                (this->*h)();
            });
        });
    };
    aoSair(JvDBDataEvento, &TfCadBuffet_Inf_Pedido::InformarDiaSemana);
    for (TDBEdit* ed : {DBEditAcrescimo, DBEditDesconto, DBEditPrecoFixo, DBEditQtdConvidados})
        aoSair(ed, &TfCadBuffet_Inf_Pedido::DBEditValoresExit);
    for (TDBEdit* ed : {DBEditQtdPessoaAdicional, DBEditValorPessoaAdicional, DBEditCustoProblemas})
        aoSair(ed, &TfCadBuffet_Inf_Pedido::DBEditAdicionalExit);
    for (TDBEdit* ed : {DBEditTaxaAcrescimo, DBEditTaxaDesconto}) aoSair(ed, &TfCadBuffet_Inf_Pedido::DBEditTaxaExit);
    aoSair(DBEditComissao, &TfCadBuffet_Inf_Pedido::DBEditComissaoExit);
    aoSair(DBEditComissaoValor, &TfCadBuffet_Inf_Pedido::DBEditComissaoValorExit);

    connect(sbInserir_Homenageado, &QPushButton::clicked, this, [this] { RunHandler([this] { sbInserir_HomenageadoClick(); }); });
    connect(sbAlterar_Homenageado, &QPushButton::clicked, this, [this] { RunHandler([this] { sbAlterar_HomenageadosClick(); }); });
    connect(sbExcluir_Homenageado, &QPushButton::clicked, this, [this] { RunHandler([this] { sbExcluir_HomenageadoClick(); }); });
    connect(sbInserirCortesia, &QPushButton::clicked, this, [this] { RunHandler([this] { sbInserirCortesiaClick(); }); });
    connect(sbExluirCortesia, &QPushButton::clicked, this, [this] { RunHandler([this] { sbExluirCortesiaClick(); }); });
    connect(sbRelResumoPeriodo, &QPushButton::clicked, this, [this] { RunHandler([this] { sbRelResumoPeriodoClick(); }); });
    // The tab is recognised by its widget, so these two show routines keep working if tabs are
    // moved. The handler also runs on tab changes made by code, which is why gravaPedidoEContinua
    // blocks the signals of the tab widget when it goes back to a tab.
    connect(PaginaExtra, &QTabWidget::currentChanged, this, [this](int i) {
        RunHandler([this, i] {
            if (PaginaExtra->widget(i) == tshCadastroExtra) tshCadastroExtraShow();
            else if (PaginaExtra->widget(i) == tshHistorio) tshHistorioShow();
        });
    });

    MontaFinanceiro();

    // ---- opening
    const bool direto = !fPrincipal || fPrincipal->bChamaPedidoDireto;
    if (direto) SetarCRUD(0);
    // The opening list holds the company's orders whose event is today: the same date is given as
    // start and end, on the event date column that is also the default search type.
    e.Consulta_Buffet_Inf_Periodo(QStringLiteral("BIP.DATA_EVENTO"), Clock::Today(), Clock::Today(),
                                  SqlFragment(QStringLiteral(" and BIP.ID_EMPRESA = ? "), {empresa()}), true);
    ac_incluir->setVisible(false);
    CalcularRegistrosTela();
    HabilitarEdicao(false);
}

// ------------------------------------------------------------------ helpers

int TfCadBuffet_Inf_Pedido::empresa() const { return DMClient ? DMClient->idEmpresa_DM : 0; }

int TfCadBuffet_Inf_Pedido::pedidoDaLista() const
{
    // Zero stands for "no row", whether the list is closed or empty, so the callers need no
    // separate test. They either refuse the action on 0 or turn it into a number that loads an
    // empty order set.
    TClientDataSet* c = evPed().cdsConsulta_Buffet_Inf_Pedido;
    return c->Active() && !c->IsEmpty() ? c->FieldByName(QStringLiteral("PED_ID")).AsInteger() : 0;
}

QString TfCadBuffet_Inf_Pedido::statusDaLista() const
{
    // The status is trimmed so that a padded value still equals 'F'. It comes from the list as it
    // was last searched and can be older than the stored order, which is why the edit and delete
    // actions also test the status of the order they have just loaded.
    TClientDataSet* c = evPed().cdsConsulta_Buffet_Inf_Pedido;
    return c->Active() && !c->IsEmpty() ? c->FieldByName(QStringLiteral("PED_STATUS_PEDIDO")).AsString().trimmed() : QString();
}

bool TfCadBuffet_Inf_Pedido::emEdicao() const
{
    // Guards the writes to the order's row: calculation routines and price selection leave at once
    // when this is false, so leaving a box while merely viewing an order changes nothing.
    TClientDataSet* d = DsPrinc();
    return d && (d->State() == TDataSetState::dsInsert || d->State() == TDataSetState::dsEdit);
}

void TfCadBuffet_Inf_Pedido::mostraAbas(bool mostra)
{
    // Positions 3 to 5 are the receivables, cheques and contract tabs; the register data, the
    // package items and the remarks at 0 to 2 stay reachable. The tabs are hidden while an order
    // is inserted or edited and come back once it is saved or viewed. The test against count()
    // keeps the loop inside the tabs that exist.
    for (int i = 3; i <= 5 && i < PaginaExtra->count(); ++i) PaginaExtra->setTabVisible(i, mostra);
}

void TfCadBuffet_Inf_Pedido::recusa(const QString& mensagem, QWidget* foco)
{
    // Abort leaves by an exception, so a call to this routine does not return to its caller. That
    // is why callers need no return after it, and why the focus has to be set before the last
    // line. Clean-up that must happen on a refusal has to be done before the call or by a
    // destructor.
    BringApplicationToFront();
    ShowMessage(mensagem);
    if (foco) foco->setFocus();
    Abort();
}

void TfCadBuffet_Inf_Pedido::listaDoPedido(int id, const QDate& dia)
{
    // Narrows the list to one order on one day and sets both date boxes to that day, so the period
    // on screen agrees with the list. If the order is not found on that day, the list is empty and
    // pedidoDaLista then gives 0. Callers rely on this when they pass that result to SetarCRUD
    // straight afterwards.
    dtpInicio->setDate(dia);
    dtpFinal->setDate(dia);
    evPed().Consulta_Buffet_Inf_Periodo(QStringLiteral("BIP.DATA_EVENTO"), dia, dia,
                                        SqlFragment(QStringLiteral(" and BIP.ID_EMPRESA = ? and BIP.ID = ? "), {empresa(), id}), true);
    TClientDataSet* c = evPed().cdsConsulta_Buffet_Inf_Pedido;
    if (c->Active() && !c->IsEmpty()) c->Locate(QStringLiteral("PED_ID"), id);
    CalcularRegistrosTela();
}

// ------------------------------------------------------------------ routines

void TfCadBuffet_Inf_Pedido::SetarCRUD(int id)
{
    // Loads the order by company and number. The values -1 and 0 match no order and are used on
    // purpose to get an open but empty set, for instance before an insert or after a deletion.
    evPed().Selecionar_Buffet_Inf_Pedido_CRUD(SqlFragment(QStringLiteral(" and ID_EMPRESA = ? and ID = ? "), {empresa(), id}),
                                              QStringLiteral(" Order By DATA, ID "));
}

bool TfCadBuffet_Inf_Pedido::Verifica_Validacoes()
{
    // The table order is the order in which missing data is reported, and only the first gap is
    // shown because recusa aborts. The test reads the text each box displays after Refresh, not
    // the key in the row: the 0 that ac_incluirExecute puts into ID_TEMA counts as missing as long
    // as the list shows no text for it. Since a failure leaves by exception, the routine can only
    // return true.
    const std::pair<TDBComboLookup*, const char*> exigidos[] = {
        {DBLCBoxCliente, "Atenção...\nÉ necessário informar o Cliente."},
        {DBLCBoxVendedor, "Atenção...\nÉ necessário informar o Vendedor."},
        {DBLCBoxTipoEvento, "Atenção...\nÉ necessário informar o Tipo de Evento."},
        {DBLCBoxLocalSalao, "Atenção...\nÉ necessário informar o Local / Salão."},
        {DBLCBoxTema, "Atenção...\nÉ necessário informar o Tema."},
        {DBLCBoxPacote, "Atenção...\nÉ necessário informar o Pacote."},
        {DBLCBoxPrecos, "Atenção...\nÉ necessário informar o Preço do Pacote \"selecionado\"."}};
    for (const auto& [combo, mensagem] : exigidos) {
        combo->Refresh();
        if (combo->currentText().trimmed().isEmpty()) recusa(QString::fromUtf8(mensagem), combo);
    }
    return true;
}

// Keeps the amount for extra persons and later costs in the form, not in the row. With 5 extra
// persons at 40.00 and other costs of 30.00 it gives 5 * 40.00 + 30.00 = 230.00. It may run in any
// state because it only changes the member and the label; CalcularTotais later copies the member
// into the row, so this routine has to run before it.
void TfCadBuffet_Inf_Pedido::TotalAdicionalPessoas()
{
    TClientDataSet& d = *DsPrinc();
    Money pessoas;
    if (d.Active() && !d.IsEmpty()) {
        const int qtd = d.FieldByName(QStringLiteral("QTD_PESSOAS_ADICIONAL")).AsInteger();
        pessoas = valorPed(d, "VALOR_PESSOA_ADICIONAL") * qtd;
        dTotalGeralAdicionalPedido = pessoas + valorPed(d, "TOTAL_CUSTO_PROBLEMAS");
    } else {
        // Without an order the total goes back to zero. Otherwise the amount of the order shown
        // before would remain in the member and enter the next calculation.
        dTotalGeralAdicionalPedido = Money();
    }
    lblSubTotalAdicioal->setText(QStringLiteral("Total Adicional: ")
                                 + FormatCurr(QStringLiteral("R$  #,##0.00"), dTotalGeralAdicionalPedido));
}

// Derives the totals of the order being edited from its gross and the two totals held by the form.
// Example: package 3000.00, extra persons 230.00 and charged menu 170.00 give a base of 3400.00; a
// surcharge of 68.00 and a discount of 340.00 give a net total of 3128.00, with rates of 2% and
// 10%. The caller must have refreshed dTotalGeralAdicionalPedido and dTotalGeralCardapioCobrado
// for this same order.
void TfCadBuffet_Inf_Pedido::CalcularTotais()
{
    if (!emEdicao()) return;
    TClientDataSet& d = *DsPrinc();
    const Money bruto = valorPed(d, "TOTALBRUTO");
    const Money base = bruto + dTotalGeralAdicionalPedido + dTotalGeralCardapioCobrado;
    d.FieldByName(QStringLiteral("TOTAL_ADICIONAL_PESSOA")).SetAsMoney(dTotalGeralAdicionalPedido);
    d.FieldByName(QStringLiteral("TOTAL_ADICIONAL_CARDAPIO")).SetAsMoney(dTotalGeralCardapioCobrado);
    const Money acrescimo = valorPed(d, "ACRESCIMO");
    const Money desconto = valorPed(d, "DESCONTO");
    d.FieldByName(QStringLiteral("TOTALLIQUIDO")).SetAsMoney((base + acrescimo - desconto).roundedHalfUp(2));
    // The rate is the share of the amount in the base, so 340.00 on 3400.00 gives 340 * 100 / 3400
    // = 10. A base of zero returns a zero rate, since the division would have no divisor.
    auto taxa = [&](Money valor) {
        if (base.isZero()) return Money();
        return (valor * Money(100)).div(base, Rounding::HalfAwayFromZero);
    };
    d.FieldByName(QStringLiteral("TAXAACRESCIMO")).SetAsMoney(taxa(acrescimo));
    d.FieldByName(QStringLiteral("TAXADESCONTO")).SetAsMoney(taxa(desconto));
    // The "Total Bruto :" box follows while the order is edited (the data module computes it
    // again when the row is posted): the same base the rates work on.
    d.FieldByName(QStringLiteral("xTotalBrutoTudo")).SetAsMoney(base);
    // The commission is a rate of the net total: its value follows the total.
    CalcularComissaoValor();
}

// Derives the commission amount from its rate and the net total: 5% of 3128.00 is 156.40, rounded
// to cents. It writes to the row without testing the state, so callers make sure first that the
// order is being edited, as CalcularTotais and DBEditComissaoExit do.
void TfCadBuffet_Inf_Pedido::CalcularComissaoValor()
{
    TClientDataSet& d = *DsPrinc();
    const Money taxa = valorPed(d, "COMISSAO");
    // A zero rate means there is nothing to derive, so the amount already in the row is left as it
    // is and not overwritten with zero.
    if (taxa.isZero()) return;
    d.FieldByName(QStringLiteral("COMISSAO_VALOR"))
        .SetAsMoney((valorPed(d, "TOTALLIQUIDO") * taxa).div(Money(100), Rounding::HalfAwayFromZero).roundedHalfUp(2));
}

// The reverse of the rate calculation in CalcularTotais: a typed rate becomes an amount, so 2% on
// a base of 3400.00 gives a surcharge of 68.00. Both rates are converted, whichever box was left.
// The net total is not touched here, so the caller has to run CalcularTotais afterwards.
void TfCadBuffet_Inf_Pedido::CalcularValoresPelasTaxas()
{
    if (!emEdicao()) return;
    TClientDataSet& d = *DsPrinc();
    // The rates work on the same gross the box shows, so a typed rate stays as typed.
    const Money base = valorPed(d, "TOTALBRUTO") + dTotalGeralAdicionalPedido + dTotalGeralCardapioCobrado;
    auto valor = [&](const char* taxa) {
        return (valorPed(d, taxa) * base).div(Money(100), Rounding::HalfAwayFromZero).roundedHalfUp(2);
    };
    d.FieldByName(QStringLiteral("ACRESCIMO")).SetAsMoney(valor("TAXAACRESCIMO"));
    d.FieldByName(QStringLiteral("DESCONTO")).SetAsMoney(valor("TAXADESCONTO"));
}

// The tab itself always stays enabled, because disabling a parent disables its children and the
// client and closing buttons on it must remain usable while viewing. The data panel and the
// honoree buttons are switched instead. The surcharge and discount boxes are also set one by one,
// as a widget disabled on its own stays disabled when its parent is enabled again.
void TfCadBuffet_Inf_Pedido::HabilitarEdicao(bool habilita)
{
    tshCadastroExtra->setEnabled(true);
    painelDados->setEnabled(habilita);
    for (QWidget* w : std::initializer_list<QWidget*>{sbInserir_Homenageado, sbAlterar_Homenageado, sbExcluir_Homenageado, DBEditAcrescimo,
                                                      DBEditTaxaAcrescimo, DBEditDesconto, DBEditTaxaDesconto})
        w->setEnabled(habilita);
}

// Switches between the two ways of pricing. With a fixed price the amount and the number of guests
// are typed; otherwise the price list is shown and the guest box is read-only, because
// DBLCBoxPrecosClick takes the number of guests from the chosen price. The state is read from the
// check box, not from the row, so call this after the boxes show the current order.
void TfCadBuffet_Inf_Pedido::HabilitarPrecoFixo()
{
    const bool fixo = DBCBoxPacotePrecoFixo->isChecked();
    lblPrecoPacote->setVisible(!fixo);
    DBLCBoxPrecos->setVisible(!fixo);
    lblValorPrecoFixo->setVisible(fixo);
    DBEditPrecoFixo->setVisible(fixo);
    DBEditQtdConvidados->setReadOnly(!fixo);
}

// Brings labels, buttons, closing date and the financial controls into line with the status of the
// loaded order. Only a trimmed 'F' counts as closed; with no order loaded the form shows the open
// state. It must run after each change of the loaded order, or the buttons would still belong to
// the previous one.
void TfCadBuffet_Inf_Pedido::HabilitarStatusPedido()
{
    TClientDataSet* d = DsPrinc();
    const bool fechado = d && d->Active() && !d->IsEmpty()
        && d->FieldByName(QStringLiteral("STATUS_PEDIDO")).AsString().trimmed() == QLatin1String("F");
    ImageValidadorNao->setVisible(!fechado);
    bbFecharPedido->setVisible(!fechado);
    ImageValidadorOK->setVisible(fechado);
    bbReabrirPedido->setVisible(fechado);
    lblDataFechamento->setVisible(fechado);
    DBEditDataFechamento->setVisible(fechado);
    habilitaFinanceiro(fechado);
    InformarDiaSemana();
}

// Reads the date from the row, so a date just typed has to be written there first, as the exit
// handler does. A null or invalid date, or no order at all, shows the underscores in place of a
// weekday.
void TfCadBuffet_Inf_Pedido::InformarDiaSemana()
{
    TClientDataSet* d = DsPrinc();
    const QDate dia = d && d->Active() && !d->IsEmpty() ? d->FieldByName(QStringLiteral("DATA_EVENTO")).AsDate() : QDate();
    lblDiaSemana->setText(dia.isValid() ? DiaDaSemana(TDateTime(dia)) : QStringLiteral("____"));
}

// Puts the toolbar back after BarraBotoesConsultaAbas, which hides these actions and gives the
// navigation buttons texts; here the texts are cleared again. Insert stays hidden even with full
// rights, since a new order starts from a booking and not from the toolbar.
void TfCadBuffet_Inf_Pedido::BarraBotoesCadastro()
{
    for (QAction* a : {ac_nav_primeiro, ac_nav_anterior, ac_nav_proximo, ac_nav_ultimo}) a->setIconText(QString());
    // Shown as far as the operator's rights go.
    ac_alterar->setVisible(NivelAlterar);
    ac_excluir->setVisible(NivelExcluir);
    ac_visualizar->setVisible(NivelConsultar);
    ac_imprimir->setVisible(NivelImprimir);
    for (QAction* a : {ac_cancelar, ac_salvar, ac_exportacao}) a->setVisible(true);
    ac_incluir->setVisible(false);
}

// Counts and sums the rows by walking the list itself. The bound controls are switched off
// meanwhile so that the grid does not follow each step, and the row is restored before they are
// switched on again, so the operator's selection survives. A record number of 0 means there is no
// position to restore. A closed list shows zero for the count and both sums.
void TfCadBuffet_Inf_Pedido::CalcularRegistrosTela()
{
    TClientDataSet& c = *evPed().cdsConsulta_Buffet_Inf_Pedido;
    int n = 0;
    Money bruto, liquido;
    if (c.Active()) {
        c.DisableControls();
        const int atual = c.RecNo();
        for (c.First(); !c.Eof(); c.Next()) {
            ++n;
            // The order's whole gross (package, extra persons, extra menu), as its "Total Bruto".
            bruto += valorPed(c, "xTotalBrutoTudo");
            liquido += valorPed(c, "PED_TOTALLIQUIDO");
        }
        if (atual > 0) c.SetRecNo(atual);
        c.EnableControls();
    }
    LQuantidade->setText(QString::number(n));
    SetStatusPanel(1, QStringLiteral("Quantidade de Registros : ") + QString::number(n));
    LTotalValorBruto->setText(FormatCurr(QStringLiteral("R$ #,##0.00"), bruto));
    LTotalValorLiquido->setText(FormatCurr(QStringLiteral("R$ #,##0.00"), liquido));
}

void TfCadBuffet_Inf_Pedido::BarraBotoesConsultaAbas()
{
    // The rows of the receivables, cheques and contract tabs are not the order: none of the
    // order's record actions runs from there (hidden actions take no shortcut either).
    const std::pair<QAction*, const char*> navegacao[] = {
        {ac_nav_anterior, "Anterior"}, {ac_nav_proximo, "Próximo"}, {ac_nav_primeiro, "Primeiro"}, {ac_nav_ultimo, "Último"}};
    // The texts cleared by BarraBotoesCadastro return here, since on these tabs the navigation
    // buttons are what remains visible of the order's actions handled below.
    for (const auto& [a, rotulo] : navegacao) a->setIconText(QString::fromUtf8(rotulo));
    for (QAction* a : {ac_incluir, ac_alterar, ac_excluir, ac_visualizar, ac_cancelar, ac_salvar, ac_imprimir, ac_exportacao})
        a->setVisible(false);
}

// A button group answers -1 when nothing is checked; that is treated as type 0, the search by
// event date, so callers get a usable type in that case too.
int TfCadBuffet_Inf_Pedido::TipoPesquisa() const
{
    const int t = grupoTipoPesquisa->checkedId();
    return t < 0 ? 0 : t;
}

// An index outside the list leaves the current choice alone. Checking a button from code does not
// send the group's clicked signal, so the filter boxes have to be updated by an explicit call.
void TfCadBuffet_Inf_Pedido::SetTipoPesquisa(int tipo)
{
    if (tipo >= 0 && tipo < rgTipoPesquisa.size()) rgTipoPesquisa[tipo]->setChecked(true);
    TipoPesquisaExibirFiltros();
}

void TfCadBuffet_Inf_Pedido::TipoPesquisaExibirFiltros()
{
    // Type 2 searches by field and text, so the dates give way to the field, comparison and text
    // boxes; the two date types show the reverse.
    const bool periodo = TipoPesquisa() != 2;
    for (QWidget* w : std::initializer_list<QWidget*>{lblPeriodo, lblPeriodoA, dtpInicio, dtpFinal}) w->setVisible(periodo);
    for (QWidget* w : std::initializer_list<QWidget*>{cbxCampos, cboxTipoConsulta, edtPesquisa}) w->setVisible(!periodo);
}

// ------------------------------------------------------------------ form

void TfCadBuffet_Inf_Pedido::FormShow()
{
    TipoPesquisaExibirFiltros();
    TfFormBase::FormShow();
    cbxCampos->clear();
    cbxCampos->addItems({QStringLiteral("Nome do Cliente"), QStringLiteral("Nome do Vendedor"), QStringLiteral("Nº do Pedido")});
    cbxCampos->setCurrentIndex(0);
    cboxFiltroVendedor->clear();
    // This list runs parallel to the salesperson box: the id at position n belongs to the name at
    // position n, and the 0 pushed below matches the entry "Nenhum". Both are cleared and filled
    // together, because bbLocalizarClick turns the box position into an id through this list.
    ListarCampoVendedor.clear();
    cboxFiltroVendedor->addItem(QStringLiteral("Nenhum"));
    ListarCampoVendedor << 0;
    TClientDataSet* vend = DMClient ? DMClient->cdsConsVendedor : nullptr;
    if (vend && vend->Active()) {
        const int atual = vend->RecNo();
        for (vend->First(); !vend->Eof(); vend->Next()) {
            cboxFiltroVendedor->addItem(vend->FieldByName(QStringLiteral("NOME")).AsString());
            ListarCampoVendedor << vend->FieldByName(QStringLiteral("ID")).AsInteger();
        }
        if (atual > 0) vend->SetRecNo(atual);
    }
    cboxFiltroVendedor->setCurrentIndex(0);
    BringApplicationToFront();
    BarraBotoesCadastro();
    TDM_Eventos_Client& e = evPed();
    for (TDBComboLookup* c : {DBLCBoxCliente, DBLCBoxVendedor, DBLCBoxTipoEvento, DBLCBoxLocalSalao, DBLCBoxTema, DBLCBoxPacote})
        c->ReloadList();
    // The prices are loaded for the whole company and not for one package, so that the price box
    // can show the text belonging to the order about to be displayed, whichever package it uses.
    e.Selecionar_Buffet_Inf_Pacotes_Precos(SqlFragment(QStringLiteral(" and ID_EMPRESA = ? "), {empresa()}), QString());
    DBLCBoxPrecos->ReloadList();
    if (fPrincipal && !fPrincipal->bChamaPedidoDireto) {
        const TfPrincipal& p = *fPrincipal;
        // The list is narrowed to the booking's order first, because the viewing branch takes its
        // number from the current list row. For a booking whose order does not exist yet, the list
        // is simply empty.
        listaDoPedido(p.iID_Agenda_idem_ID_Pedido, p.dtDataAgendamento.date());
        // Another station may have saved the booking's order since "Abrir Pedido" looked: it opens.
        if (p.bIncluirPedidoContrato && !pedidoGravado(p.iID_Agenda_idem_ID_Pedido)) {
            ac_incluirExecute();
        } else {
            SetarCRUD(pedidoDaLista());
            ac_visualizarExecute();
        }
    }
    TipoPesquisaExibirFiltros();
}

void TfCadBuffet_Inf_Pedido::FormClose()
{
    TProgressGuard espera(TProgressGuard::Janela::Fechar, QString(), this);
    TfFormBase::FormClose();
    TDM_Eventos_Client& e = evPed();
    // What the form changed in the shared look-ups is put back for the other forms.
    if (DMClient) {
        // Only sets in browse state are refreshed, so a change still being typed in one of these
        // shared sets is not disturbed by closing this form.
        for (TClientDataSet* c : {DMClient->cdsConfiguracoesGerais, DMClient->cdsTipoPagamento})
            if (c && c->Active() && c->State() == TDataSetState::dsBrowse) c->Refresh();
    }
    if (e.cdsEventos_Local_Salao->Active() && e.cdsEventos_Local_Salao->State() == TDataSetState::dsBrowse)
        e.cdsEventos_Local_Salao->Refresh();
    // Lifts the filter on active packages that ac_incluirExecute sets. The package set belongs to
    // the events module, so the filter would otherwise stay on after this form is gone.
    e.cdsBuffet_Inf_Pacotes->SetFiltered(false);
}

// Asks the database and not the loaded sets, because another station may have saved the order
// since they were read. The booking number can be passed as the order number, as ac_incluirExecute
// gives a new order the number of its booking.
bool TfCadBuffet_Inf_Pedido::pedidoGravado(int id) const
{
    return DMClient->ConsultaValor(QStringLiteral("select count(*) from BUFFET_INF_PEDIDO where ID_EMPRESA = ? and ID = ?"),
                                   {empresa(), id}, QStringLiteral("Pedido Buffet"))
               .toInt()
        != 0;
}

void TfCadBuffet_Inf_Pedido::ac_incluirExecute()
{
    // A new order exists only for a booking: the include key does nothing on a direct opening.
    if (!fPrincipal || fPrincipal->bChamaPedidoDireto || fPrincipal->iID_Agenda_idem_ID_Pedido <= 0) return;
    const TfPrincipal& p = *fPrincipal;
    // Nor a second order for a booking that has one (the key pressed again after the save).
    if (emEdicao() || pedidoGravado(p.iID_Agenda_idem_ID_Pedido)) return;
    // Also when the form includes by itself (opened for a booking without an order).
    ExigeDireito(TDireito::Incluir);
    // The number -1 opens the order set without rows, so the insert that follows starts on an
    // empty set and not beside the order shown before.
    SetarCRUD(-1);
    TfFormBase::ac_incluirExecute();
    PaginaExtra->setCurrentWidget(tshCadastroExtra);
    mostraAbas(false);
    TClientDataSet* pac = evPed().cdsBuffet_Inf_Pacotes;
    // A new order may only choose active packages. The box must be reloaded after the filter is
    // set to show the shorter list, and the filter stays on until FormClose removes it.
    pac->SetFilter(QStringLiteral("ATIVO = ?"), {QStringLiteral("S")});
    pac->SetFiltered(true);
    DBLCBoxPacote->ReloadList();
    HabilitarEdicao(true);
    // Order 0 matches no honoree or menu rows, so both grids are emptied. The menu call also sets
    // dTotalGeralCardapioCobrado to zero, which keeps the extra menu of the previous order out of
    // the new order's totals.
    SelecionaHomenageadoPedido(0);
    SelecionaCardapioAdicional(0);
    TClientDataSet& d = *DsPrinc();
    auto poe = [&d](const char* campo, const QVariant& v) { d.FieldByName(QString::fromLatin1(campo)).SetValue(v); };
    poe("ID_USUARIO", IDUsuario);
    poe("STATUS_PEDIDO", QStringLiteral("A"));
    poe("PACOTE_PRECO_FIXO", QStringLiteral("N"));
    for (const char* c : {"TOTALBRUTO", "DESCONTO", "ACRESCIMO", "TAXAACRESCIMO", "TAXADESCONTO", "TOTALLIQUIDO", "VALOR_PESSOA_ADICIONAL",
                          "COMISSAO"})
        d.FieldByName(QString::fromLatin1(c)).SetAsMoney(Money());
    poe("QTD_PESSOAS_ADICIONAL", 0);
    // Only the first eight characters are parsed, as the format expects exactly hours, minutes and
    // seconds: a text such as "19:30:00.000" is cut to "19:30:00" and then read correctly.
    poe("HORARIO_INICIO", QTime::fromString(p.sHorario_inicioAgenda.left(8), QStringLiteral("HH:mm:ss")));
    poe("HORARIO_FIM", QTime::fromString(p.sHorario_fimAgenda.left(8), QStringLiteral("HH:mm:ss")));
    poe("DATA_EVENTO", p.dtDataAgendamento.date());
    poe("DATA", Clock::Today());
    poe("ID_TIPO_EVENTO", p.iID_TipoEventoAgenda);
    poe("ID_LOCAL_SALAO", p.iID_SalaoAgenda);
    poe("ID_VENDEDOR", p.iID_VendedorAgenda);
    poe("ID_CLIENTE", p.iID_ClienteAgenda);
    poe("ID_TEMA", 0);
    poe("ID_AGENDAMENTO", p.iID_Agenda_idem_ID_Pedido);
    // The order takes the number of its booking, the same value as ID_AGENDAMENTO above. This is
    // what allows one order per booking and lets pedidoGravado find a booking's order by the
    // booking number, so the two must be set alike.
    poe("ID", p.iID_Agenda_idem_ID_Pedido);
    poe("DATA_CONTRATO", p.dtDataAgendamento.date());
    poe("ID_EMPRESA", empresa());
    // Runs after the quantity and price have been set to zero, so the extra persons' total of the
    // order shown before is cleared from the form as well.
    TotalAdicionalPessoas();
    HabilitarPrecoFixo();
    HabilitarStatusPedido();
    DBLCBoxPacote->setFocus();
}

void TfCadBuffet_Inf_Pedido::ac_visualizarExecute()
{
    // Remembered before the base action runs, because the page may be a different one afterwards.
    // The number of the list row is required only when coming from the query page; there the
    // grids, totals and status must also be loaded for the newly chosen order.
    const bool consulta = !NaPaginaCadastro();
    if (consulta && pedidoDaLista() == 0) recusa(kNenhumRegistroPed, nullptr);
    const int id = pedidoDaLista();
    SetarCRUD(id < 1 ? -1 : id);
    if (consulta) {
        SelecionaCardapioAdicional(pedidoMostrado());
        SelecionaHomenageadoPedido(pedidoMostrado());
        HabilitarEdicao(false);
        HabilitarStatusPedido();
        TotalAdicionalPessoas();
    }
    TfFormBase::ac_visualizarExecute();
    // The base view leaves its register tab disabled; here the order's data stay read-only
    // through their panel, and the tab's buttons (client, closing) stay usable.
    if (NaPaginaCadastro()) tshCadastroExtra->setEnabled(true);
    HabilitarEdicao(false);
    HabilitarPrecoFixo();
    mostraAbas(true);
}

void TfCadBuffet_Inf_Pedido::ac_alterarExecute()
{
    // The closed status is tested twice: on the list row, which refuses at once, and on the order
    // loaded afresh, because the list may date from before the order was closed elsewhere. Loading
    // again also means that editing starts from the stored values.
    if (!NaPaginaCadastro() && pedidoDaLista() == 0) recusa(kNenhumRegistroPed, nullptr);
    if (statusDaLista() == QLatin1String("F")) recusa(kFechadoAlterar, nullptr);
    const int id = pedidoDaLista();
    SetarCRUD(id > 0 ? id : -1);
    TClientDataSet& d = *DsPrinc();
    if (!d.IsEmpty() && d.FieldByName(QStringLiteral("STATUS_PEDIDO")).AsString().trimmed() == QLatin1String("F"))
        recusa(kFechadoAlterar, nullptr);
    TfFormBase::ac_alterarExecute();
    mostraAbas(false);
    HabilitarEdicao(true);
    HabilitarPrecoFixo();
    // Editing recalculates from the two totals held by the form, so both are refreshed for this
    // order before anything is typed. Otherwise the extra persons or the extra menu of another
    // order would enter its net total.
    TotalAdicionalPessoas();
    SelecionaHomenageadoPedido(pedidoMostrado());
    SelecionaCardapioAdicional(pedidoMostrado());
    JvDBDataEvento->setFocus();
}

void TfCadBuffet_Inf_Pedido::ac_cancelarExecute()
{
    TfFormBase::ac_cancelarExecute();
    for (int i = 3; i <= 4; ++i) PaginaExtra->setTabVisible(i, true);
    HabilitarEdicao(false);
}

// Works in stages: take over and check what was typed, copy the values needed later, make sure a
// new order was not saved elsewhere, ask about a hall conflict, then let the base save write. The
// questions come before the base save, so no transaction waits for the operator. A refusal at any
// stage leaves by Abort, and the order stays as typed unless the operator chose to open the stored
// one.
void TfCadBuffet_Inf_Pedido::ac_salvarExecute()
{
    TClientDataSet& d = *DsPrinc();
    if (!emEdicao()) return;
    // A box that still has the focus may hold text that has not reached the row, for example when
    // the save is started by a shortcut. The values are therefore taken over before the checks and
    // before the first field is read.
    UpdateRecordOf(this, &d);
    DBMemoObservacao->UpdateRecord();
    Verifica_Validacoes();
    d.FieldByName(QStringLiteral("DATA_ALT")).SetAsDateTime(Clock::Now());
    // These members carry the values into GravaDependentes and ocupacaoDoSalao, which take no
    // arguments. They are filled on each save, so those routines must not be used before this
    // point.
    statusSalvo_ = d.FieldByName(QStringLiteral("STATUS_PEDIDO")).AsString().trimmed();
    empresaSalva_ = d.FieldByName(QStringLiteral("ID_EMPRESA")).AsInteger();
    agendamentoSalvo_ = d.FieldByName(QStringLiteral("ID_AGENDAMENTO")).AsInteger();
    dataSalva_ = d.FieldByName(QStringLiteral("DATA_EVENTO")).AsDate();
    const int id = d.FieldByName(QStringLiteral("ID")).AsInteger();
    if (DMClient) DMClient->dtDataEvento_Global = dataSalva_;
    // An order counts as new also when its row is being edited but was inserted and not yet
    // stored. Testing the insert state alone would miss that case and skip the check for an order
    // already saved under the same number.
    const bool novo = d.State() == TDataSetState::dsInsert
        || (d.State() == TDataSetState::dsEdit && d.UpdateStatus() == TUpdateStatus::usInserted);
    if (novo && pedidoGravado(id)) {
        // Both stations opened the booking's order and the other saved first: nothing is written
        // here, and what was typed stays unless the operator takes the stored order instead.
        const QString texto = QStringLiteral("Atenção...\nO Pedido Nº %1 foi aberto e gravado em outra estação enquanto este era "
                                             "digitado; nada foi gravado aqui.\nDeseja abrir o Pedido gravado? O que foi digitado "
                                             "nesta tela será descartado.")
                                  .arg(id);
        BringApplicationToFront();
        // Yes drops what was typed and loads the stored order in its place; any other answer keeps
        // the screen as it is. Both ways end in the Abort below, so the base save is not reached.
        if (MessageDlg(texto, MsgType::Confirmation, mbYesNo, mbNo) == ModalResult::Yes) {
            ac_cancelarExecute();
            listaDoPedido(id, dataSalva_);
            SetarCRUD(pedidoDaLista());
            ac_visualizarExecute();
        }
        Abort();
    }
    // The booking follows the order's day, hall and hours: moved onto a hall booked that day, the
    // save warns and asks as the booking form does (no lock held while asking; counted again under
    // the hall's lock in the save's transaction).
    salaoSalvo_ = d.FieldByName(QStringLiteral("ID_LOCAL_SALAO")).AsInteger();
    const QVariant inicio = d.FieldByName(QStringLiteral("HORARIO_INICIO")).Value();
    const QVariant fim = d.FieldByName(QStringLiteral("HORARIO_FIM")).Value();
    atravessaSalvo_ = TDM_Eventos_Client::AtravessaMeiaNoite(inicio.toTime(), fim.toTime());
    // Here -1 means that the booking does not move and no hall check is wanted, while 0 or more is
    // the number of conflicts the operator has seen and accepted. This value and the flags below
    // are reset on each save, because an earlier failed attempt may have left them set, and the
    // messages after the save depend on them.
    salaoAceitos_ = -1;
    salaoOcupadoNaGravacao_ = false;
    agendaExcluidaNaGravacao_ = false;
    novoNaGravacao_ = novo;
    {
        QSqlQuery q(DMServer->Conexao());
        q.prepare(QStringLiteral("select DATA, ID_LOCAL_SALAO, HORARIO_INICIO, HORARIO_FIM from EVENTOS_AGENDAMENTO where ID = ? and ID_EMPRESA = ?"));
        q.addBindValue(agendamentoSalvo_);
        q.addBindValue(empresaSalva_);
        // The booking counts as moved when its day, hall, start or end differs from the order; a
        // start changed from 19:00 to 20:00 is enough. A booking that is not found gives false, so
        // no question is asked here, and GravaDependentes deals with it when its update touches no
        // row.
        const bool moveu = q.exec() && q.next()
                           && (q.value(0).toDate() != dataSalva_ || q.value(1).toInt() != salaoSalvo_ || q.value(2).toTime() != inicio.toTime()
                               || q.value(3).toTime() != fim.toTime());
        q.finish();
        if (moveu) {
            const int vistos = ocupacaoDoSalao();
            if (vistos > 0) {
                BringApplicationToFront();
                Dialogs().MessagePanel(QStringLiteral("Atenção... Já existe agendamento para o Local/Salão neste Dia."),
                                       QGuiApplication::applicationDisplayName(), QStringLiteral("Modulo - Agendamento"), 0x00FFFF);
                if (MessageDlg(QStringLiteral("Atenção...\nDeseja continuar mesmo com o conflito de Local/Salão ?"), MsgType::Confirmation,
                               mbYesNo, mbNo)
                    != ModalResult::Yes)
                    Abort();
            }
            // Also stored when the count is 0. With 1 conflict accepted here, a count of 1 in the
            // transaction goes through and a count of 2 stops the save; with 0 accepted, the first
            // new booking of the hall already stops it.
            salaoAceitos_ = vistos;
        }
    }
    // The handler only adds the explanation that belongs to the flag set in GravaDependentes. The
    // exception is then passed on, so that the steps after the save are skipped and a caller such
    // as gravaPedidoEContinua learns that nothing was saved.
    try {
        TfFormBase::ac_salvarExecute();
    } catch (const EAbort&) {
        if (agendaExcluidaNaGravacao_) {
            BringApplicationToFront();
            ShowMessage(QStringLiteral("Atenção...\nO Agendamento deste Pedido foi excluído em outra estação enquanto o Pedido era "
                                       "digitado: nada foi gravado.\nConfira a Agenda e agende o evento novamente."));
        }
        if (salaoOcupadoNaGravacao_) {
            // Booked at another station after the question: nothing was written; the next save asks.
            BringApplicationToFront();
            ShowMessage(QStringLiteral("Atenção...\nO Local/Salão foi agendado para este Dia em outra estação enquanto o Pedido era "
                                       "gravado: nada foi gravado.\nGrave novamente para confirmar o conflito."));
        }
        throw;
    }
    mostraAbas(true);
    HabilitarEdicao(false);
    HabilitarStatusPedido();
    // The list is read again for the saved day, so the order is on the list even when its event
    // date was changed to one outside the period searched before.
    listaDoPedido(id, dataSalva_);
    CalcularDiferencaPedidoFinanceiro();
}

// Counts the bookings of the same day and hall, leaving out the order's own booking, which would
// otherwise conflict with itself. The question before the save and the check under the lock both
// use this routine, so the two counts can be compared. It reads the members filled by
// ac_salvarExecute and not the row.
int TfCadBuffet_Inf_Pedido::ocupacaoDoSalao()
{
    return EventosClient().Verificar_Local_Agendamento_Dia(
        dataSalva_, SqlFragment(QStringLiteral(" and ID_EMPRESA = ? and ID <> ? and ID_LOCAL_SALAO = ? "), {empresaSalva_, agendamentoSalvo_, salaoSalvo_}),
        QString(), atravessaSalvo_);
}

bool TfCadBuffet_Inf_Pedido::GravaDependentes()
{
    if (salaoAceitos_ >= 0) {
        // The lock has to come before the count. Counted first, another station could add a
        // booking between the count and the lock, and the save would go through with a conflict
        // nobody was asked about.
        BloqueiaSalao(DMServer->Conexao(), salaoSalvo_);
        if (ocupacaoDoSalao() > salaoAceitos_) {
            salaoOcupadoNaGravacao_ = true;
            return false;
        }
    }
    // The booking follows its order (its day, hall, hours, client, salesperson and event type), in
    // the save's transaction. A booking no longer there (deleted at another station) confirms
    // nothing: the order is not written for a day and hall the calendar does not hold.
    TClientDataSet& d = *DsPrinc();
    const QString rotulo = QStringLiteral("Pedido Buffet");
    int linhas = 0;
    try {
        // The number of changed rows is needed, not just success: an update that finds no booking
        // is no SQL error, and only the count of 0 reveals it.
        linhas = DMClient->ExecutaContando(QStringLiteral("update EVENTOS_AGENDAMENTO set FECHADO = ?, STATUS = 'C', DATA = ?, ID_LOCAL_SALAO = ?, "
                                            "HORARIO_INICIO = ?, HORARIO_FIM = ?, ID_CLIENTE = ?, ID_VENDEDOR = ?, ID_TIPO_EVENTO = ? "
                                            "where ID_EMPRESA = ? and ID = ?"),
                             {statusSalvo_, dataSalva_, salaoSalvo_, d.FieldByName(QStringLiteral("HORARIO_INICIO")).Value(),
                              d.FieldByName(QStringLiteral("HORARIO_FIM")).Value(), d.FieldByName(QStringLiteral("ID_CLIENTE")).Value(),
                              d.FieldByName(QStringLiteral("ID_VENDEDOR")).Value(), d.FieldByName(QStringLiteral("ID_TIPO_EVENTO")).Value(),
                              empresaSalva_, agendamentoSalvo_});
    } catch (const EKorva& e) {
        // A database error is shown here and turned into false, so a failed booking update stops
        // the save in the same way as an occupied hall does.
        TDMClientBase::MostraErroSQL(rotulo, e);
        return false;
    }
    // An order stored before bookings were kept has none to follow it: it is saved as before.
    agendaExcluidaNaGravacao_ = linhas == 0 && novoNaGravacao_;
    // One updated row gives true. No updated row gives true for an order that was already stored
    // and false for a new one; in that last case the flag also selects the message shown by
    // ac_salvarExecute.
    return !agendaExcluidaNaGravacao_;
}

// Checks the list row and the freshly loaded order, asks both questions, and then removes the
// extra menu, the honorees, the order itself and, if wanted, the booking in one transaction.
// Either the whole deletion is committed or none of it, including the audit entry.
void TfCadBuffet_Inf_Pedido::ac_excluirExecute()
{
    if (pedidoDaLista() == 0) recusa(kNenhumRegistroPed, nullptr);
    const int id = pedidoDaLista();
    SetarCRUD(id > 0 ? id : -1);
    TClientDataSet& d = *DsPrinc();
    if (d.IsEmpty()) recusa(kNenhumRegistroPed, nullptr);
    if (statusDaLista() == QLatin1String("F") || d.FieldByName(QStringLiteral("STATUS_PEDIDO")).AsString().trimmed() == QLatin1String("F"))
        recusa(kFechadoExcluir, nullptr);
    const int emp = d.FieldByName(QStringLiteral("ID_EMPRESA")).AsInteger();
    const int agenda = d.FieldByName(QStringLiteral("ID_AGENDAMENTO")).AsInteger();
    const QDate dia = d.FieldByName(QStringLiteral("DATA_EVENTO")).AsDate();
    if (DMClient) DMClient->dtDataEvento_Global = dia;
    if (MessageDlg(QStringLiteral("Deseja realmente excluir este registro ?"), MsgType::Confirmation, mbYesNo, mbNo) != ModalResult::Yes)
        return;
    // Asked before anything is written, so that the order, its rows and the booking go at once.
    const bool excluiAgenda =
        MessageDlg(kPerguntaAgendamento, MsgType::Confirmation, mbYesNo, mbNo) == ModalResult::Yes;
    // The audit text and the key are taken while the order is still loaded. The statements below
    // use these copies, so they do not depend on the data set any longer.
    const QString texto = TextoLogExclusao(d);
    const QVariantList chave = {d.FieldByName(QStringLiteral("ID")).AsInteger(), emp};
    bool feito = false, alteradoFora = false;
    {
        // The inner block ends the transaction before the message about a changed order is shown
        // and the list is read again, so nothing stays locked while the operator reads it.
        TTransacao t(DMServer);
        const QString rotulo = QStringLiteral("Excluir Pedido");
        // The order read above was checked before the two questions: it is deleted only while it
        // is still open in the database (another station may have closed it meanwhile, with its
        // receivables and payments, which would then stay tied to nothing).
        bool ok = false;
        try {
            // The condition lets the deletion go on only for an order that is not closed in the
            // database at this moment. A null status would make a plain comparison with 'F'
            // unknown and match nothing; coalesce turns it into an empty text, so such an order
            // counts as open. No matching row sets alteradoFora, while an SQL error only shows its
            // own message.
            ok = TomaRegistro::TomaUm(DMServer->Conexao(), QStringLiteral("BUFFET_INF_PEDIDO"), QStringLiteral("STATUS_PEDIDO"),
                                      QStringLiteral("ID = ? and ID_EMPRESA = ? and coalesce(STATUS_PEDIDO, '') <> 'F'"), chave);
            alteradoFora = !ok;
        } catch (const EKorva& e) {
            TDMClientBase::MostraErroSQL(rotulo, e.message());
        }
        // The dependent rows go before the order they belong to, and the audit entry is written
        // last. The chain stops at the first failure, and the rollback below then undoes the
        // earlier steps. The key holds order number and company in that order, so a statement
        // added here must name its two parameters the same way round.
        ok = ok && DMClient->Executa(QStringLiteral("delete from BUFFET_INF_PED_CARD_ADIC where ID_PEDIDO = ? and ID_EMPRESA = ?"), chave, rotulo)
            && DMClient->Executa(QStringLiteral("delete from BUFFET_INF_HOMENAGEADOS where ID_BUFFET_INF_PEDIDO = ? and ID_EMPRESA = ?"), chave,
                                 rotulo)
            && DMClient->Executa(QStringLiteral("delete from BUFFET_INF_PEDIDO where ID = ? and ID_EMPRESA = ?"), chave, rotulo)
            && AuditaExclusao(IDUsuario, TabelaLog(d), texto);
        if (ok)
            ok = excluiAgenda ? DMClient->Executa(QStringLiteral("delete from EVENTOS_AGENDAMENTO where ID_EMPRESA = ? and ID = ?"),
                                                  {emp, agenda}, rotulo)
                              : DMClient->Executa(QStringLiteral("update EVENTOS_AGENDAMENTO set FECHADO = 'N', STATUS = 'R', DATA = ? "
                                                                 "where ID_EMPRESA = ? and ID = ?"),
                                                  {dia, emp, agenda}, rotulo);
        if (ok) {
            // The deletion counts as done only after the commit has succeeded. If the commit
            // fails, feito stays false and the Abort below prevents the success message and the
            // return to the query page.
            try {
                t.Commit();
                feito = true;
            } catch (const EKorva& e) {
                TDMClientBase::MostraErroSQL(rotulo, e.message());
            }
        } else {
            t.Rollback();
        }
    }
    if (alteradoFora) {
        BringApplicationToFront();
        ShowMessage(TomaRegistro::TextoRegistroAlterado());
        listaDoPedido(chave[0].toInt(), dia);
        SetarCRUD(chave[0].toInt());
    }
    if (!feito) Abort();
    // The order set is emptied before the form goes back to the query page, so no deleted order
    // remains loaded, and the search at the end takes the order off the list.
    SetarCRUD(-1);
    bTela_Sofreu_Alteracoes = true;
    MostraPaginaConsulta();
    BringApplicationToFront();
    ShowMessage(QStringLiteral("Registro excluido com sucesso."));
    bbLocalizarClick();
}

// ------------------------------------------------------------------ package, price, values

void TfCadBuffet_Inf_Pedido::DBLCBoxPacoteClick()
{
    // Writes the chosen package to the row at once while editing, then limits the price list to
    // that package. Without a chosen package the key reads as 0, which is the number the price
    // query then uses. A package without prices only produces the warning; the choice itself is
    // kept.
    const QVariant pacote = DBLCBoxPacote->Chave();
    if (emEdicao() && !pacote.isNull()) DsPrinc()->FieldByName(QStringLiteral("ID_BUFFET_INF_PACOTES")).SetValue(pacote);
    const bool tem = evPed().Selecionar_Buffet_Inf_Pacotes_Precos(
        SqlFragment(QStringLiteral(" and ID_EMPRESA = ? and ID_BUFFET_INF_PACOTES = ? "), {empresa(), pacote.toInt()}), QString());
    DBLCBoxPrecos->ReloadList();
    if (!tem) {
        BringApplicationToFront();
        ShowMessage(kSemPrecos);
    }
}

void TfCadBuffet_Inf_Pedido::DBLCBoxPrecosClick()
{
    if (!emEdicao()) return;
    TClientDataSet& precos = *evPed().cdsBuffet_inf_pac_Precos_select;
    const QVariant chave = DBLCBoxPrecos->Chave();
    // Locate moves the price set to the chosen row, from which the amount and the paying guests
    // are read below. If the row is not in the current list, nothing is written, because the
    // values would come from a different price. Example: a price with VALOR 3000.00 and PAGANTES
    // 50 sets the gross to 3000.00 and the guests to 50.
    if (chave.isNull() || !precos.Locate(QStringLiteral("ID"), chave)) return;
    TClientDataSet& d = *DsPrinc();
    d.FieldByName(QStringLiteral("ID_BUFFET_INF_PACOTES_PRECO")).SetValue(chave);
    d.FieldByName(QStringLiteral("TOTALBRUTO")).SetAsMoney(valorPed(precos, "VALOR"));
    d.FieldByName(QStringLiteral("QTD_CONVIDADOS")).SetAsInteger(precos.FieldByName(QStringLiteral("PAGANTES")).AsInteger());
    CalcularTotais();
}

void TfCadBuffet_Inf_Pedido::DBCBoxPacotePrecoFixoClick() { HabilitarPrecoFixo(); }

void TfCadBuffet_Inf_Pedido::DBEditValoresExit() { CalcularTotais(); }

// The extra total is refreshed first because CalcularTotais takes it from the form's member and
// not from the boxes. In the reverse order the net total would lag one change behind.
void TfCadBuffet_Inf_Pedido::DBEditAdicionalExit()
{
    TotalAdicionalPessoas();
    CalcularTotais();
}

// The amounts must be derived first. CalcularTotais computes the rates from the amounts, so
// running it first would replace the rate just typed with the one of the old amount.
void TfCadBuffet_Inf_Pedido::DBEditTaxaExit()
{
    CalcularValoresPelasTaxas();
    CalcularTotais();
}

void TfCadBuffet_Inf_Pedido::DBEditComissaoExit()
{
    if (!emEdicao()) return;
    CalcularComissaoValor();
}

// Turns a typed commission amount into its rate: 156.40 on a net total of 3128.00 gives 156.40 *
// 100 / 3128.00 = 5.00. An amount of zero leaves the rate unchanged. A net total of zero is
// refused with the focus back on the box, since the rate would need a division by zero.
void TfCadBuffet_Inf_Pedido::DBEditComissaoValorExit()
{
    if (!emEdicao()) return;
    TClientDataSet& d = *DsPrinc();
    const Money valor = valorPed(d, "COMISSAO_VALOR");
    if (valor.isZero()) return;
    const Money liquido = valorPed(d, "TOTALLIQUIDO");
    if (liquido.isZero()) recusa(kComissaoSemLiquido, DBEditComissaoValor);
    d.FieldByName(QStringLiteral("COMISSAO")).SetAsMoney((valor * Money(100)).div(liquido, Rounding::HalfAwayFromZero).roundedHalfUp(2));
}

// ------------------------------------------------------------------ extra menu and honorees

int TfCadBuffet_Inf_Pedido::pedidoMostrado() const
{
    // The number shown in the box is preferred; the row is asked only if the box holds no valid
    // number, and 0 means that no order is shown. Callers use the result to load the dependent
    // rows, for which 0 gives empty grids.
    bool ok = false;
    const int id = DBEditID->text().trimmed().toInt(&ok);
    if (ok) return id;
    TClientDataSet* d = DsPrinc();
    return d && d->Active() && !d->IsEmpty() ? d->FieldByName(QStringLiteral("ID")).AsInteger() : 0;
}

// Judges the order that is loaded, while statusDaLista judges the row of the list. The two can
// differ after a change, so the removal of extra menu rows asks both.
bool TfCadBuffet_Inf_Pedido::pedidoFechado() const
{
    TClientDataSet* d = DsPrinc();
    return d && d->Active() && !d->IsEmpty()
        && d->FieldByName(QStringLiteral("STATUS_PEDIDO")).AsString().trimmed() == QLatin1String("F");
}

// Loads the extra menu of an order and splits its value into charged and courtesy. Each line is
// rounded to cents before it is added: 2 portions at 35.50 add 71.00. Only CORTESIA 'N' counts as
// charged; any other content, null included, goes to the courtesy sum. The charged sum is also
// left in the form for CalcularTotais, which the caller has to run if the order is to take it
// over.
void TfCadBuffet_Inf_Pedido::SelecionaCardapioAdicional(int pedido)
{
    TClientDataSet& c = *evPed().cdsConsulta_Buffet_inf_Ped_Card_Adic;
    evPed().Consulta_Buffet_Inf_Pedido_Card_Adicional(
        SqlFragment(QStringLiteral(" and BIPCA.ID_EMPRESA = ? and BIPCA.ID_PEDIDO = ? "), {empresa(), pedido}),
        QStringLiteral(" Order By BIC.DESCRICAO "));
    Money cobrado, cortesia;
    if (c.Active()) {
        c.DisableControls();
        for (c.First(); !c.Eof(); c.Next()) {
            const Money linha = (valorPed(c, "QUANTIDADE") * valorPed(c, "VALOR")).roundedHalfUp(2);
            if (c.FieldByName(QStringLiteral("CORTESIA")).AsString().trimmed() == QLatin1String("N")) cobrado += linha;
            else cortesia += linha;
        }
        // The loop ends behind the last row, so the set goes back to the first one before the grid
        // is switched on again.
        c.First();
        c.EnableControls();
    }
    const QString mascara = QStringLiteral("R$ #,##0.00");
    lblTotalCobradoCardAdicional->setText(QStringLiteral("Total Cobrado: ") + FormatCurr(mascara, cobrado));
    lblTotalCortesiaCardAdicional->setText(QStringLiteral("Total Cortesia: ") + FormatCurr(mascara, cortesia));
    lblTotalCobradoCardAdicional1->setText(QStringLiteral("Cardápio ad. Cobrado: ") + FormatCurr(mascara, cobrado));
    lblTotalCortesiaCardAdicional1->setText(QStringLiteral("Cardápio ad. Cortesia: ") + FormatCurr(mascara, cortesia));
    dTotalGeralCardapioCobrado = cobrado;
}

void TfCadBuffet_Inf_Pedido::SelecionaHomenageadoPedido(int pedido)
{
    evPed().SelecionaHomenageadosBuffet_Inf(
        SqlFragment(QStringLiteral(" and EVH.ID_EMPRESA = ? and EVH.ID_BUFFET_INF_PEDIDO = ? "), {empresa(), pedido}),
        QStringLiteral(" Order By EVH.NOME "));
}

// Saves the order and puts it back into editing on the same tab, for dialogs that need a stored
// order to attach rows to. It returns false when the save was refused or left no stored row, and
// the caller must then write nothing. The base edit action is called directly, so the reload and
// status checks of this form's own edit action are not repeated.
bool TfCadBuffet_Inf_Pedido::gravaPedidoEContinua()
{
    QWidget* aba = PaginaExtra->currentWidget();
    try {
        ac_salvarExecute();
    } catch (const EAbort&) {
        return false;
    }
    TClientDataSet& d = *DsPrinc();
    if (d.State() != TDataSetState::dsBrowse || d.IsEmpty()) return false;
    TfFormBase::ac_alterarExecute();
    mostraAbas(false);
    HabilitarEdicao(true);
    HabilitarPrecoFixo();
    if (aba) {
        // Going back to the tab would otherwise run its show routine, which reloads grids and may
        // display messages in the middle of the caller's work. The blocker ends with this block.
        const QSignalBlocker calado(PaginaExtra);
        PaginaExtra->setCurrentWidget(aba);
    }
    return true;
}

void TfCadBuffet_Inf_Pedido::tshHistorioShow()
{
    BarraBotoesCadastro();
    TClientDataSet* d = DsPrinc();
    const int pedido = pedidoMostrado();
    // Package 0 is used when no order is loaded, so the item grid is queried for no real package
    // and does not keep the items of the order shown before.
    const int pacote = pedido > 0 && d && d->Active() && !d->IsEmpty() ? d->FieldByName(QStringLiteral("ID_BUFFET_INF_PACOTES")).AsInteger() : 0;
    const bool tem = evPed().Selecionar_Buffet_Inf_Pacotes_Itens_CRUD(
        SqlFragment(QStringLiteral(" and ID_EMPRESA = ? and ID_BUFFET_INF_PACOTES = ? "), {empresa(), pacote}), QString());
    if (d && d->Active() && !d->IsEmpty()) {
        lblPedidoHistorico->setText(QStringLiteral("Pedido : ") + QString::number(pedido));
        lblClienteHistorico->setText(QStringLiteral("Cliente: ") + DBLCBoxCliente->currentText() + QStringLiteral("  ")
                                     + d->FieldByName(QStringLiteral("DATA")).AsDate().toString(QStringLiteral("dd/MM/yyyy")));
    } else {
        lblPedidoHistorico->setText(QStringLiteral("Pedido :"));
        lblClienteHistorico->setText(QStringLiteral("Cliente:"));
    }
    if (!tem) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Aviso : \"Itens do Pacote\"\nEste Pacote ainda não contem Itens relacionados."));
    }
    SelecionaCardapioAdicional(pedido);
}

void TfCadBuffet_Inf_Pedido::tshCadastroExtraShow()
{
    BarraBotoesCadastro();
    // An empty number box gives -1, which matches no stored rows, so the honorees and the extra
    // menu are shown empty for it.
    const int pedido = DBEditID->text().trimmed().isEmpty() ? -1 : pedidoMostrado();
    if (!bExec_OnShow_Historico) return;
    TProgressGuard espera(TProgressGuard::Janela::Velarim, QString(), this);
    // The price list is loaded for the whole company again, because choosing a package may have
    // narrowed it to that package, and the price of the order now shown might then be missing from
    // it.
    evPed().Selecionar_Buffet_Inf_Pacotes_Precos(SqlFragment(QStringLiteral(" and ID_EMPRESA = ? "), {empresa()}), QString());
    DBLCBoxPrecos->ReloadList();
    SelecionaHomenageadoPedido(pedido);
    HabilitarPrecoFixo();
    HabilitarStatusPedido();
    tshCadastroExtra->setEnabled(true);
    TotalAdicionalPessoas();
    InformarDiaSemana();
    SelecionaCardapioAdicional(pedido);
}

void TfCadBuffet_Inf_Pedido::sbInserirCortesiaClick()
{
    TClientDataSet& d = *DsPrinc();
    if (!d.Active() || d.IsEmpty()) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nPedido/Contrato não foi incluido."));
        return;
    }
    const bool fechado = pedidoFechado();
    // A closed order is not refused here: the operator is told to enter the extra amount among the
    // receivables by hand, and is told the amount after the dialog is confirmed.
    if (fechado)
        Dialogs().MessagePanel(QStringLiteral("Atenção... Pedido se encontra \"FECHADO\"\nAo lançar o novo cardápio adicional favor incluir o \n"
                                              "valor extra direto na Aba do Contas a Recer."),
                               QGuiApplication::applicationDisplayName(), kModuloPedidoBuffet, 0xFFFFFF);
    // Kept for the amount reported on a closed order. If the charged menu was 170.00 before the
    // dialog and is 220.00 after the reload, the message names 50.00. The editing state is noted
    // here as well, because the dialog can save the order and change that state.
    const Money antes = dTotalGeralCardapioCobrado;
    const bool editando = emEdicao();
    const int pedido = d.FieldByName(QStringLiteral("ID")).AsInteger();
    {
        TfBuffet_Inf_Opcao_Cardapio dlg(this);
        dlg.IDUsuario = IDUsuario;
        dlg.iID_Pedido = pedido;
        // A new order is saved by this form's own save (required data, booking included).
        dlg.GravarPedido = [this] { return gravaPedidoEContinua(); };
        Dialogs().ShowModal(&dlg);
        if (dlg.bConfirmar) {
            SelecionaCardapioAdicional(pedido);
            if (fechado)
                Dialogs().MessagePanel(QStringLiteral("Novo Aviso... Pedido se encontra \"FECHADO\"\nFavor incluir a diferençao do valor extra \n"
                                                      "direto na Aba do \"Contas a Recer\". Valor Extra: ")
                                           + FormatCurr(QStringLiteral("#,##0.00"), dTotalGeralCardapioCobrado - antes),
                                       QGuiApplication::applicationDisplayName(), kModuloPedidoBuffet, 0xFFFFFF);
        }
    }
    // Tested again because the dialog may have saved and reloaded the order through the callback
    // above, and the code below needs an order that is still there.
    if (!d.Active() || d.IsEmpty()) return;
    // CalcularTotais writes nothing outside editing, so an order that was only being viewed is put
    // into editing first; the new menu total then reaches its net total.
    if (!editando) {
        TfFormBase::ac_alterarExecute();
        PaginaExtra->setCurrentWidget(tshHistorio);
        mostraAbas(false);
        HabilitarEdicao(true);
    }
    TotalAdicionalPessoas();
    CalcularTotais();
}

void TfCadBuffet_Inf_Pedido::sbExluirCortesiaClick()
{
    if (statusDaLista() == QLatin1String("F") || pedidoFechado()) {
        BringApplicationToFront();
        ShowMessage(kFechadoAlterar);
        return;
    }
    TClientDataSet& c = *evPed().cdsConsulta_Buffet_inf_Ped_Card_Adic;
    if (!c.Active() || c.IsEmpty()) {
        Dialogs().MessagePanel(QStringLiteral("Atenção...Nenhum Registro para ser Excluido."), QGuiApplication::applicationDisplayName(),
                               kModuloPedido, 0xFFFFFF);
        return;
    }
    if (MessageDlg(QStringLiteral("Deseja realmente excluir este registro ?"), MsgType::Confirmation, mbYesNo, mbNo) != ModalResult::Yes)
        return;
    // The order number is read before the deletion, as it is needed afterwards to reload the grid.
    // If the statement fails, the routine leaves without reloading and without the success
    // message.
    const int pedido = c.FieldByName(QStringLiteral("ID_PEDIDO")).AsInteger();
    if (!DMClient->Executa(QStringLiteral("delete from BUFFET_INF_PED_CARD_ADIC where ID_EMPRESA = ? and ID_PEDIDO = ? and ID_CARDAPIO = ?"),
                           {empresa(), pedido, c.FieldByName(QStringLiteral("ID_CARDAPIO")).AsInteger()}, QStringLiteral("Excluir Cardápio Adicional")))
        return;
    SelecionaCardapioAdicional(pedido);
    BringApplicationToFront();
    ShowMessage(QStringLiteral("Registro excluido com sucesso."));
}

void TfCadBuffet_Inf_Pedido::sbInserir_HomenageadoClick()
{
    if (pedidoFechado()) recusa(kFechadoAlterar, nullptr);
    Verifica_Validacoes();
    // The honoree names a stored order: the order is saved first, booking included.
    if (!gravaPedidoEContinua()) return;
    TClientDataSet& d = *DsPrinc();
    const int pedido = d.FieldByName(QStringLiteral("ID")).AsInteger();
    const SqlFragment doPedido(QStringLiteral(" and ID_EMPRESA = ? and ID_BUFFET_INF_PEDIDO = ? "), {empresa(), pedido});
    evPed().Selecionar_Buffet_Inf_Homenageados_CRUD(doPedido, QString());
    // The next sequence number is counted within this order and company: with 2 as the highest
    // number, the new honoree gets 3. The order must already be stored at this point, which the
    // call to gravaPedidoEContinua above ensures.
    const int proximo = evPed().SelecionaHomenageadosBuffet_Inf_MaxID(doPedido) + 1;
    TfCadHomenageadosEventos dlg(this);
    dlg.IDUsuario = IDUsuario;
    dlg.bPagar_Baixar = false;
    dlg.bInserir = true;
    dlg.iID_Sequencia = proximo;
    dlg.iID = pedido;
    dlg.iID_Cliente = d.FieldByName(QStringLiteral("ID_CLIENTE")).AsInteger();
    dlg.iID_Empresa = empresa();
    Dialogs().ShowModal(&dlg);
    if (!dlg.bConfirmar) return;
    SelecionaHomenageadoPedido(pedido);
    BringApplicationToFront();
    ShowMessage(QStringLiteral("Registro inserido com sucesso."));
}

void TfCadBuffet_Inf_Pedido::sbAlterar_HomenageadosClick()
{
    if (pedidoFechado()) recusa(kFechadoAlterar, nullptr);
    TClientDataSet& h = *evPed().cdsConsulta_Buffet_Inf_Homenageados;
    if (!h.Active() || h.IsEmpty()) recusa(QStringLiteral("Atenção...\nNão existe registro de Homenageados para ser alterado."), nullptr);
    TClientDataSet& d = *DsPrinc();
    const int pedido = h.FieldByName(QStringLiteral("ID_BUFFET_INF_PEDIDO")).AsInteger();
    const int id = h.FieldByName(QStringLiteral("ID")).AsInteger();
    // The grid shows a query set, while the dialog edits a separate set, so exactly the selected
    // honoree is loaded there by company, order and number. If it is no longer found, the dialog
    // is not opened.
    if (!evPed().Selecionar_Buffet_Inf_Homenageados_CRUD(
            SqlFragment(QStringLiteral(" and ID_EMPRESA = ? and ID_BUFFET_INF_PEDIDO = ? and ID = ? "), {empresa(), pedido, id}), QString()))
        return;
    TfCadHomenageadosEventos dlg(this);
    dlg.IDUsuario = IDUsuario;
    dlg.bPagar_Baixar = false;
    dlg.bInserir = false;
    dlg.iID = pedido;
    dlg.iID_Cliente = d.FieldByName(QStringLiteral("ID_CLIENTE")).AsInteger();
    dlg.iID_Empresa = empresa();
    Dialogs().ShowModal(&dlg);
    if (!dlg.bConfirmar) return;
    SelecionaHomenageadoPedido(pedido);
    // Reloading moves the grid away from the changed row, so the row is looked up again by the
    // number noted before the dialog.
    h.Locate(QStringLiteral("ID"), id);
    BringApplicationToFront();
    ShowMessage(QStringLiteral("Registro inserido com sucesso."));
}

void TfCadBuffet_Inf_Pedido::sbExcluir_HomenageadoClick()
{
    if (pedidoFechado()) recusa(kFechadoAlterar, nullptr);
    TClientDataSet& h = *evPed().cdsConsulta_Buffet_Inf_Homenageados;
    if (!h.Active() || h.IsEmpty()) recusa(QStringLiteral("Atenção...\nNão existe registro de Homenageados para ser excluido."), nullptr);
    // Both numbers are copied from the grid's row before the deletion, since the order number is
    // still needed to reload the list once that row is gone.
    const int pedido = h.FieldByName(QStringLiteral("ID_BUFFET_INF_PEDIDO")).AsInteger();
    const int id = h.FieldByName(QStringLiteral("ID")).AsInteger();
    if (!DMClient->Executa(QStringLiteral("delete from BUFFET_INF_HOMENAGEADOS where ID_EMPRESA = ? and ID_BUFFET_INF_PEDIDO = ? and ID = ?"),
                           {empresa(), pedido, id}, QStringLiteral("Excluir Homenageado")))
        return;
    SelecionaHomenageadoPedido(pedido);
    BringApplicationToFront();
    ShowMessage(QStringLiteral("Registro excluido com sucesso."));
}

// ------------------------------------------------------------------ navigation and the summary report

void TfCadBuffet_Inf_Pedido::navega(void (TClientDataSet::*passo)())
{
    // Moves through the search result and loads the order of the row reached; the order set itself
    // holds just the order selected by its number. On an empty list the number is 0 and the order
    // set becomes empty. The price boxes and the status controls have to follow, because the next
    // order may be priced or closed differently.
    TClientDataSet& c = *evPed().cdsConsulta_Buffet_Inf_Pedido;
    if (!c.Active()) return;
    (c.*passo)();
    SetarCRUD(pedidoDaLista());
    if (NaPaginaCadastro()) {
        HabilitarPrecoFixo();
        SelecionaHomenageadoPedido(pedidoDaLista());
    }
    HabilitarStatusPedido();
}

void TfCadBuffet_Inf_Pedido::ac_nav_primeiroExecute() { navega(&TClientDataSet::First); }
void TfCadBuffet_Inf_Pedido::ac_nav_anteriorExecute() { navega(&TClientDataSet::Prior); }
void TfCadBuffet_Inf_Pedido::ac_nav_proximoExecute() { navega(&TClientDataSet::Next); }
void TfCadBuffet_Inf_Pedido::ac_nav_ultimoExecute() { navega(&TClientDataSet::Last); }

void TfCadBuffet_Inf_Pedido::sbRelResumoPeriodoClick()
{
    TClientDataSet& c = *evPed().cdsConsulta_Buffet_Inf_Pedido;
    if (!c.Active() || c.IsEmpty()) recusa(QStringLiteral("Atenção...\nNenhum registro a ser visualizado."), nullptr);
    const QString de = dtpInicio->date().toString(QStringLiteral("dd/MM/yyyy"));
    const QString ate = dtpFinal->date().toString(QStringLiteral("dd/MM/yyyy"));
    QString periodo;
    switch (TipoPesquisa()) {
    case 0: periodo = QStringLiteral("(Data do Evento)- Período de : ") + de + QStringLiteral(" à ") + ate; break;
    case 1: periodo = QStringLiteral("(Data da Emissão)- Período de : ") + de + QStringLiteral(" à ") + ate; break;
    default: periodo = QStringLiteral("Consulta por Campos \"Parâmetros\""); break;
    }
    // The report is based on the list that the grid also shows. The position guard is declared
    // before the report, so it is destroyed after it and covers the whole preview.
    TPosicaoPreservada posicao(c);
    auto rel = Relatorios::Cria(RelatoriosEventos::kPedidoResumidoPeriodo, this);
    if (!rel) return;
    rel->RLReport().control(QStringLiteral("rlPeriodo")).caption = periodo;
    rel->RLReport().control(QStringLiteral("rlParametros")).caption = QString();
    rel->Preview(rel->RLReport(), this);
}

// ------------------------------------------------------------------ search

void TfCadBuffet_Inf_Pedido::bbLocalizarClick()
{
    TClientDataSet& c = *evPed().cdsConsulta_Buffet_Inf_Pedido;
    c.SetFiltered(false);
    // The company condition is always the first part of the filter, and the further conditions
    // only narrow it. Values travel as parameters beside the text, so whatever is typed is never
    // pasted into the statement.
    SqlFragment filtro(QStringLiteral(" and BIP.ID_EMPRESA = ? "), {empresa()});
    if (cboxFiltro->currentIndex() == 1) filtro.append(SqlFragment(QStringLiteral(" and upper(BIP.STATUS_PEDIDO) = 'A' ")));
    if (cboxFiltro->currentIndex() == 2) filtro.append(SqlFragment(QStringLiteral(" and upper(BIP.STATUS_PEDIDO) = 'F' ")));
    const int v = cboxFiltroVendedor->currentIndex();
    if (v > 0 && v < ListarCampoVendedor.size()) filtro.append(SqlFragment(QStringLiteral(" and BIP.ID_VENDEDOR = ? "), {ListarCampoVendedor[v]}));
    const int tipo = TipoPesquisa();
    if (tipo != 2 && dtpInicio->date() > dtpFinal->date())
        recusa(QStringLiteral("A data inicial deve ser menor ou igual a data final."), dtpInicio);
    if (tipo == 2) {
        // The shown text of the box is compared in upper case with fixed names, and each name
        // stands for one fixed column. The texts come from FormShow, so renaming an entry there
        // needs the same change here; an unknown text leaves the column empty and no condition is
        // added.
        const QString campo = cbxCampos->currentText().trimmed().toUpper();
        QString coluna;
        bool numero = false;
        if (campo == QStringLiteral("NOME DO CLIENTE")) coluna = QStringLiteral("C.NOME");
        else if (campo == QStringLiteral("NOME DO VENDEDOR")) coluna = QStringLiteral("V.NOME");
        else if (campo == QStringLiteral("Nº DO PEDIDO")) { coluna = QStringLiteral("BIP.ID"); numero = true; }
        const QString texto = edtPesquisa->text().trimmed().toUpper();
        // An empty search text adds no field condition, so a search by fields then lists the
        // orders that match the company, status and salesperson alone.
        if (!coluna.isEmpty() && !texto.isEmpty()) {
            static const char* const ops[] = {" = ?", " > ?", " >= ?", " < ?", " <= ?"};
            const int op = cboxTipoConsulta->currentIndex();
            if (numero) {
                bool ok = false;
                const int n = texto.toInt(&ok);
                if (!ok) recusa(QStringLiteral("Atenção...\nInforme um número de Pedido válido."), edtPesquisa);
                // Positions 0 to 4 of the comparison box match the operator list above. With
                // position 2 and the text "120", the condition becomes BIP.ID >= ? with 120 as its
                // value. For a number the remaining positions have no text comparison to offer and
                // fall back to equality.
                if (op >= 0 && op <= 4) filtro.append(SqlFragment(QStringLiteral(" and ") + coluna + QString::fromLatin1(ops[op]), {n}));
                else filtro.append(SqlFragment(QStringLiteral(" and ") + coluna + QStringLiteral(" = ?"), {n}));
            } else {
                const QString col = QStringLiteral("upper(") + coluna + QStringLiteral(")");
                // Names are compared in upper case on both sides: the typed text was converted
                // above and the column is wrapped in upper(). Positions beyond 4 use a LIKE
                // condition, and position 6 selects its other variant.
                if (op >= 0 && op <= 4) filtro.append(SqlFragment(QStringLiteral(" and ") + col + QString::fromLatin1(ops[op]), {texto}));
                else
                    filtro.append(SqlParametros::CondicaoLike(col, texto, op == 6));
            }
        }
    }
    {
        TProgressGuard espera(TProgressGuard::Janela::Velarim, QString(), this);
        // Issue date is used for type 1 and event date otherwise. A search by fields passes dates
        // too, but its last argument is false, the sign that sets it apart from the two searches
        // by period.
        const QString coluna = tipo == 1 ? QStringLiteral("BIP.DATA") : QStringLiteral("BIP.DATA_EVENTO");
        evPed().Consulta_Buffet_Inf_Periodo(coluna, dtpInicio->date(), dtpFinal->date(), filtro, tipo != 2);
    }
    CalcularRegistrosTela();
}
