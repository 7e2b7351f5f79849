#include "events/uCadBuffet_Inf_Pedido.h"

#include "data/Transacao.h"
#include "events/EventosControles.h"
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
#include "registrations/CadastroControles.h"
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
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QVBoxLayout>

namespace ucadbuffetpedido {

const QString kNenhumRegistroPed = QStringLiteral("Atenção...\nNenhum registro a ser alterado.");
const QString kFechadoAlterar = QStringLiteral("Atenção...\nPedido/Contrato Fechado, não pode ser alterado.");
const QString kFechadoExcluir = QStringLiteral("Atenção...\nPedido/Contrato Fechado, não pode ser excluido.");
const QString kSemPrecos = QStringLiteral("Aviso : \nEste Pacote ainda não contem listagem de Preços.\n"
                                          "Dessa forma os Pedidos relacionaso vão apontar \"Erros\"");
const QString kComissaoSemLiquido =
    QStringLiteral("Atenção...\nO Total Liquido do Pedido está zerado: não é possível calcular o percentual da Comissão.");
const QString kPerguntaAgendamento = QStringLiteral(
    "Escolha uma opção:\nSIM=>Excluir o Agendamento junto ao Pedido.\nNÃO=>Manter o Agendamento com Status \"Reservado\".");

TDM_Eventos_Client& evPed() { return EventosClient(); }

Money valorPed(TClientDataSet& ds, const char* campo)
{
    const TField& f = ds.FieldByName(QString::fromLatin1(campo));
    return f.IsNull() ? Money() : f.AsMoney();
}


TDBEdit* editPed(TClientDataSet* ds, const char* campo, const char* nome, QWidget* pai)
{
    auto* e = new TDBEdit(ds, QString::fromLatin1(campo), pai);
    e->setObjectName(QString::fromLatin1(nome));
    return e;
}


}  // namespace ucadbuffetpedido

using namespace ucadbuffetpedido;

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
    auto* tipo = new QGroupBox(QStringLiteral(" Tipo de Pesquisa : "), pagConsulta);
    tipo->setObjectName(QStringLiteral("rgTipoPesquisa"));
    auto* tl = new QHBoxLayout(tipo);
    grupoTipoPesquisa = new QButtonGroup(this);
    const QStringList tipos = {QStringLiteral("Período Data Evento"), QStringLiteral("Período Data Emissão"), QStringLiteral("Campos")};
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
    cboxFiltro->addItems({QStringLiteral("Nenhum"), QStringLiteral("Pedido Aberto"), QStringLiteral("Pedido Fechado/Vendido")});
    cboxFiltroVendedor = new QComboBox(pagConsulta);
    cboxFiltroVendedor->setObjectName(QStringLiteral("cboxFiltroVendedor"));
    topo->addWidget(new QLabel(QStringLiteral("Filtro Status:"), pagConsulta));
    topo->addWidget(cboxFiltro);
    topo->addWidget(new QLabel(QStringLiteral("Filtrar o Vendedor(a) :"), pagConsulta));
    topo->addWidget(cboxFiltroVendedor, 1);
    if (con) con->insertLayout(0, topo);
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
    if (con) con->addLayout(rodape);
    BindGrid(Grid, e.cdsConsulta_Buffet_Inf_Pedido);
    MostraSomenteColunas(Grid, {QStringLiteral("PED_ID"), QStringLiteral("PED_DATA"), QStringLiteral("PED_DATA_EVENTO"),
                                QStringLiteral("xDiaSemana"), QStringLiteral("PED_HORAIO_I"), QStringLiteral("NOME"),
                                QStringLiteral("NOMEVENDEDOR"), QStringLiteral("xTotalLiquido"), QStringLiteral("xStatus_Pedido")});
    connect(grupoTipoPesquisa, &QButtonGroup::idClicked, this, [this](int) { RunHandler([this] { TipoPesquisaExibirFiltros(); }); });

    // ---- the register page: six tabs
    PaginaExtra->setVisible(true);
    PaginaExtra->setTabText(PaginaExtra->indexOf(tshCadastroExtra), QStringLiteral("Cadastro"));
    PaginaExtra->setTabText(PaginaExtra->indexOf(tshHistorio), QStringLiteral("Itens do Pacote + Cardápio Adicionais"));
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
    tshContrato->setObjectName(QStringLiteral("tshContrato"));
    PaginaExtra->addTab(tshContrato, QStringLiteral("Contrato"));
    auto* obs = new QVBoxLayout(tbsObs);
    obs->addWidget(new QLabel(QStringLiteral("Observações : ( Informe aqui as mais diversas ocorrências sobre o Pedido / Evento )"), tbsObs));
    DBMemoObservacao = new TDBMemo(ds, QStringLiteral("OBSERVACAO"), tbsObs);
    DBMemoObservacao->setObjectName(QStringLiteral("DBMemoObservacao"));
    obs->addWidget(DBMemoObservacao, 1);

    auto* cad = new QVBoxLayout(tshCadastroExtra);
    painelDados = new QWidget(tshCadastroExtra);
    painelDados->setObjectName(QStringLiteral("painelDados"));
    auto* grade = new QGridLayout(painelDados);
    grade->setContentsMargins(0, 0, 0, 0);
    grade->setVerticalSpacing(2);
    if (auto* l = pagCadastro->layout()) l->removeWidget(GroupBox1);
    GroupBox1->setVisible(false);
    cad->addWidget(painelDados);
    QWidget* p = painelDados;
    int linha = 0;
    auto poe = [&](const QString& rotulo, QWidget* w, int coluna = 0, int largura = 1) {
        auto* l = new QLabel(rotulo, p);
        grade->addWidget(l, linha, coluna * 2);
        grade->addWidget(w, linha, coluna * 2 + 1, 1, largura);
        return l;
    };
    DBEditID = editPed(ds, "ID", "DBEditID", p);
    DBEditID->setReadOnly(true);
    DBEditID->setFocusPolicy(Qt::NoFocus);
    poe(QStringLiteral("Nº Pedido :"), DBEditID);
    JvDBDataEvento = editPed(ds, "DATA_EVENTO", "JvDBDataEvento", p);
    poe(QStringLiteral("Data do Evento :"), JvDBDataEvento, 1);
    lblDiaSemana = new QLabel(QStringLiteral("____"), p);
    lblDiaSemana->setObjectName(QStringLiteral("lblDiaSemana"));
    grade->addWidget(lblDiaSemana, linha, 4);
    ++linha;
    DBLCBoxCliente = new TDBComboLookup(ds, QStringLiteral("ID_CLIENTE"), DMClient->cdsClienteLookup, QStringLiteral("ID"),
                                        QStringLiteral("NOME"), p);
    DBLCBoxCliente->setObjectName(QStringLiteral("DBLCBoxCliente"));
    poe(QStringLiteral("Cliente :"), DBLCBoxCliente, 0, 3);
    ++linha;
    DBLCBoxVendedor = new TDBComboLookup(ds, QStringLiteral("ID_VENDEDOR"), DMClient->cdsConsVendedor, QStringLiteral("ID"),
                                         QStringLiteral("NOME"), p);
    DBLCBoxVendedor->setObjectName(QStringLiteral("DBLCBoxVendedor"));
    poe(QStringLiteral("Vendedor(a) :"), DBLCBoxVendedor);
    DBLCBoxTipoEvento = new TDBComboLookup(ds, QStringLiteral("ID_TIPO_EVENTO"), e.cdsEventos_Tipo_Evento, QStringLiteral("ID"),
                                           QStringLiteral("DESCRICAO"), p);
    DBLCBoxTipoEvento->setObjectName(QStringLiteral("DBLCBoxTipoEvento"));
    poe(QStringLiteral("Tipo de Evento :"), DBLCBoxTipoEvento, 1);
    ++linha;
    DBLCBoxLocalSalao = new TDBComboLookup(ds, QStringLiteral("ID_LOCAL_SALAO"), e.cdsEventos_Local_Salao, QStringLiteral("ID"),
                                           QStringLiteral("DESCRICAO_LOCAL"), p);
    DBLCBoxLocalSalao->setObjectName(QStringLiteral("DBLCBoxLocalSalao"));
    poe(QStringLiteral("Local / Salão :"), DBLCBoxLocalSalao);
    DBLCBoxTema = new TDBComboLookup(ds, QStringLiteral("ID_TEMA"), e.cdsEventos_Tema, QStringLiteral("ID"), QStringLiteral("DESCRICAO"), p);
    DBLCBoxTema->setObjectName(QStringLiteral("DBLCBoxTema"));
    poe(QStringLiteral("Tema :"), DBLCBoxTema, 1);
    ++linha;
    DBLCBoxPacote = new TDBComboLookup(ds, QStringLiteral("ID_BUFFET_INF_PACOTES"), e.cdsBuffet_Inf_Pacotes, QStringLiteral("ID"),
                                       QStringLiteral("NOME_PACOTE"), p);
    DBLCBoxPacote->setObjectName(QStringLiteral("DBLCBoxPacote"));
    poe(QStringLiteral("Pacote :"), DBLCBoxPacote);
    DBCBoxPacotePrecoFixo = new TDBCheckBoxSN(ds, QStringLiteral("PACOTE_PRECO_FIXO"), QStringLiteral("Preço Fixo"), p);
    DBCBoxPacotePrecoFixo->setObjectName(QStringLiteral("DBCBoxPacotePrecoFixo"));
    grade->addWidget(DBCBoxPacotePrecoFixo, linha, 2, 1, 2);
    ++linha;
    DBLCBoxPrecos = new TDBComboLookup(ds, QStringLiteral("ID_BUFFET_INF_PACOTES_PRECO"), e.cdsBuffet_inf_pac_Precos_select,
                                       QStringLiteral("ID"), QStringLiteral("PACOTE"), p);
    DBLCBoxPrecos->setObjectName(QStringLiteral("DBLCBoxPrecos"));
    lblPrecoPacote = poe(QStringLiteral("Preço do Pacote :"), DBLCBoxPrecos, 0, 3);
    ++linha;
    DBEditPrecoFixo = editPed(ds, "TOTALBRUTO", "DBEditPrecoFixo", p);
    lblValorPrecoFixo = poe(QStringLiteral("Valor Fixo R$ :"), DBEditPrecoFixo);
    DBEditQtdConvidados = editPed(ds, "QTD_CONVIDADOS", "DBEditQtdConvidados", p);
    poe(QStringLiteral("Qtd. Convidados:"), DBEditQtdConvidados, 1);
    ++linha;
    DBEditQtdPessoaAdicional = editPed(ds, "QTD_PESSOAS_ADICIONAL", "DBEditQtdPessoaAdicional", p);
    poe(QStringLiteral("Qtd. Pessoas Adicionais :"), DBEditQtdPessoaAdicional);
    DBEditValorPessoaAdicional = editPed(ds, "VALOR_PESSOA_ADICIONAL", "DBEditValorPessoaAdicional", p);
    poe(QStringLiteral("Valor por Pessoa :"), DBEditValorPessoaAdicional, 1);
    ++linha;
    DBEditCustoProblemas = editPed(ds, "TOTAL_CUSTO_PROBLEMAS", "DBEditCustoProblemas", p);
    poe(QStringLiteral("Outros Custos :"), DBEditCustoProblemas);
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
    poe(QStringLiteral("Acréscimo R$ :"), DBEditAcrescimo);
    DBEditTaxaAcrescimo = editPed(ds, "TAXAACRESCIMO", "DBEditTaxaAcrescimo", p);
    poe(QStringLiteral("Acréscimo % :"), DBEditTaxaAcrescimo, 1);
    ++linha;
    DBEditDesconto = editPed(ds, "DESCONTO", "DBEditDesconto", p);
    poe(QStringLiteral("Desconto R$ :"), DBEditDesconto);
    DBEditTaxaDesconto = editPed(ds, "TAXADESCONTO", "DBEditTaxaDesconto", p);
    poe(QStringLiteral("Desconto % :"), DBEditTaxaDesconto, 1);
    ++linha;
    DBEditComissao = editPed(ds, "COMISSAO", "DBEditComissao", p);
    poe(QStringLiteral("%Porcent."), DBEditComissao);
    DBEditComissaoValor = editPed(ds, "COMISSAO_VALOR", "DBEditComissaoValor", p);
    poe(QStringLiteral("R$ Valor"), DBEditComissaoValor, 1);
    DBEditDataFechamento = editPed(ds, "DATA_FECHAMENTO", "DBEditDataFechamento", p);
    DBEditDataFechamento->setReadOnly(true);
    lblDataFechamento = poe(QStringLiteral("Dt. Fechamento :"), DBEditDataFechamento, 2);

    // Outside the data panel: the state of the order and the honoree buttons.
    auto* estado = new QHBoxLayout;
    ImageValidadorNao = new QLabel(QStringLiteral("Pedido Aberto"), tshCadastroExtra);
    ImageValidadorNao->setObjectName(QStringLiteral("ImageValidadorNao"));
    ImageValidadorOK = new QLabel(QStringLiteral("Pedido Fechado"), tshCadastroExtra);
    ImageValidadorOK->setObjectName(QStringLiteral("ImageValidadorOK"));
    bbFecharPedido = new QPushButton(QStringLiteral("Fechar Pedido"), tshCadastroExtra);
    bbFecharPedido->setObjectName(QStringLiteral("bbFecharPedido"));
    bbReabrirPedido = new QPushButton(QStringLiteral("Reabrir Pedido"), tshCadastroExtra);
    bbReabrirPedido->setObjectName(QStringLiteral("bbReabrirPedido"));
    sbInserir_Homenageado = new QPushButton(QStringLiteral("Inserir Homenageado"), tshCadastroExtra);
    sbInserir_Homenageado->setObjectName(QStringLiteral("sbInserir_Homenageado"));
    sbAlterar_Homenageado = new QPushButton(QStringLiteral("Alterar Homenageado"), tshCadastroExtra);
    sbAlterar_Homenageado->setObjectName(QStringLiteral("sbAlterar_Homenageado"));
    sbExcluir_Homenageado = new QPushButton(QStringLiteral("Excluir Homenageado"), tshCadastroExtra);
    sbExcluir_Homenageado->setObjectName(QStringLiteral("sbExcluir_Homenageado"));
    for (QWidget* w : std::initializer_list<QWidget*>{ImageValidadorNao, ImageValidadorOK, bbFecharPedido, bbReabrirPedido,
                                                      sbInserir_Homenageado, sbAlterar_Homenageado, sbExcluir_Homenageado})
        estado->addWidget(w);
    estado->addStretch();
    cad->addLayout(estado);
    criaBotoesCliente();
    cad->addStretch();
    criaAbaContrato();

    // ---- handlers
    connect(DBLCBoxPacote, &TDBComboLookup::Escolhido, this, [this] { RunHandler([this] { DBLCBoxPacoteClick(); }); });
    connect(DBLCBoxPrecos, &TDBComboLookup::Escolhido, this, [this] { RunHandler([this] { DBLCBoxPrecosClick(); }); });
    connect(DBCBoxPacotePrecoFixo, &QCheckBox::clicked, this, [this] { RunHandler([this] { DBCBoxPacotePrecoFixoClick(); }); });
    connect(DBLCBoxTema, &TDBComboLookup::Escolhido, this, [this] { DBLCBoxPacote->setFocus(); });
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

    // ---- opening
    const bool direto = !fPrincipal || fPrincipal->bChamaPedidoDireto;
    if (direto) SetarCRUD(0);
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
    TClientDataSet* c = evPed().cdsConsulta_Buffet_Inf_Pedido;
    return c->Active() && !c->IsEmpty() ? c->FieldByName(QStringLiteral("PED_ID")).AsInteger() : 0;
}

QString TfCadBuffet_Inf_Pedido::statusDaLista() const
{
    TClientDataSet* c = evPed().cdsConsulta_Buffet_Inf_Pedido;
    return c->Active() && !c->IsEmpty() ? c->FieldByName(QStringLiteral("PED_STATUS_PEDIDO")).AsString().trimmed() : QString();
}

bool TfCadBuffet_Inf_Pedido::emEdicao() const
{
    TClientDataSet* d = DsPrinc();
    return d && (d->State() == TDataSetState::dsInsert || d->State() == TDataSetState::dsEdit);
}

void TfCadBuffet_Inf_Pedido::mostraAbas(bool mostra)
{
    for (int i = 3; i <= 5 && i < PaginaExtra->count(); ++i) PaginaExtra->setTabVisible(i, mostra);
}

void TfCadBuffet_Inf_Pedido::recusa(const QString& mensagem, QWidget* foco)
{
    BringApplicationToFront();
    ShowMessage(mensagem);
    if (foco) foco->setFocus();
    Abort();
}

void TfCadBuffet_Inf_Pedido::listaDoPedido(int id, const QDate& dia)
{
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
    evPed().Selecionar_Buffet_Inf_Pedido_CRUD(SqlFragment(QStringLiteral(" and ID_EMPRESA = ? and ID = ? "), {empresa(), id}),
                                              QStringLiteral(" Order By DATA, ID "));
}

bool TfCadBuffet_Inf_Pedido::Verifica_Validacoes()
{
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

void TfCadBuffet_Inf_Pedido::TotalAdicionalPessoas()
{
    TClientDataSet& d = *DsPrinc();
    Money pessoas;
    if (d.Active() && !d.IsEmpty()) {
        const int qtd = d.FieldByName(QStringLiteral("QTD_PESSOAS_ADICIONAL")).AsInteger();
        pessoas = valorPed(d, "VALOR_PESSOA_ADICIONAL") * qtd;
        dTotalGeralAdicionalPedido = pessoas + valorPed(d, "TOTAL_CUSTO_PROBLEMAS");
    } else {
        dTotalGeralAdicionalPedido = Money();
    }
    lblSubTotalAdicioal->setText(QStringLiteral("Total Adicional: ")
                                 + FormatCurr(QStringLiteral("R$  #,##0.00"), dTotalGeralAdicionalPedido));
}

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
    auto taxa = [&](Money valor) {
        if (base.isZero()) return Money();
        return (valor * Money(100)).div(base, Rounding::HalfAwayFromZero);
    };
    d.FieldByName(QStringLiteral("TAXAACRESCIMO")).SetAsMoney(taxa(acrescimo));
    d.FieldByName(QStringLiteral("TAXADESCONTO")).SetAsMoney(taxa(desconto));
}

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

void TfCadBuffet_Inf_Pedido::HabilitarEdicao(bool habilita)
{
    tshCadastroExtra->setEnabled(true);
    painelDados->setEnabled(habilita);
    for (QWidget* w : std::initializer_list<QWidget*>{sbInserir_Homenageado, sbAlterar_Homenageado, sbExcluir_Homenageado, DBEditAcrescimo,
                                                      DBEditTaxaAcrescimo, DBEditDesconto, DBEditTaxaDesconto})
        w->setEnabled(habilita);
}

void TfCadBuffet_Inf_Pedido::HabilitarPrecoFixo()
{
    const bool fixo = DBCBoxPacotePrecoFixo->isChecked();
    lblPrecoPacote->setVisible(!fixo);
    DBLCBoxPrecos->setVisible(!fixo);
    lblValorPrecoFixo->setVisible(fixo);
    DBEditPrecoFixo->setVisible(fixo);
    DBEditQtdConvidados->setReadOnly(!fixo);
}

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
    InformarDiaSemana();
}

void TfCadBuffet_Inf_Pedido::InformarDiaSemana()
{
    TClientDataSet* d = DsPrinc();
    const QDate dia = d && d->Active() && !d->IsEmpty() ? d->FieldByName(QStringLiteral("DATA_EVENTO")).AsDate() : QDate();
    lblDiaSemana->setText(dia.isValid() ? DiaDaSemana(TDateTime(dia)) : QStringLiteral("____"));
}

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
            bruto += valorPed(c, "PED_TOTALBRUTO");
            liquido += valorPed(c, "PED_TOTALLIQUIDO");
        }
        if (atual > 0) c.SetRecNo(atual);
        c.EnableControls();
    }
    LQuantidade->setText(QString::number(n));
    LTotalValorBruto->setText(FormatCurr(QStringLiteral("R$ #,##0.00"), bruto));
    LTotalValorLiquido->setText(FormatCurr(QStringLiteral("R$ #,##0.00"), liquido));
}

int TfCadBuffet_Inf_Pedido::TipoPesquisa() const
{
    const int t = grupoTipoPesquisa->checkedId();
    return t < 0 ? 0 : t;
}

void TfCadBuffet_Inf_Pedido::SetTipoPesquisa(int tipo)
{
    if (tipo >= 0 && tipo < rgTipoPesquisa.size()) rgTipoPesquisa[tipo]->setChecked(true);
    TipoPesquisaExibirFiltros();
}

void TfCadBuffet_Inf_Pedido::TipoPesquisaExibirFiltros()
{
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
    e.Selecionar_Buffet_Inf_Pacotes_Precos(SqlFragment(QStringLiteral(" and ID_EMPRESA = ? "), {empresa()}), QString());
    DBLCBoxPrecos->ReloadList();
    if (fPrincipal && !fPrincipal->bChamaPedidoDireto) {
        const TfPrincipal& p = *fPrincipal;
        listaDoPedido(p.iID_Agenda_idem_ID_Pedido, p.dtDataAgendamento.date());
        if (p.bIncluirPedidoContrato) {
            ac_incluirExecute();
        } else {
            SetarCRUD(pedidoDaLista());
            ac_visualizarExecute();
        }
    }
    TipoPesquisaExibirFiltros();
}

void TfCadBuffet_Inf_Pedido::ac_incluirExecute()
{
    // A new order exists only for a booking: the include key does nothing on a direct opening.
    if (!fPrincipal || fPrincipal->bChamaPedidoDireto || fPrincipal->iID_Agenda_idem_ID_Pedido <= 0) return;
    const TfPrincipal& p = *fPrincipal;
    SetarCRUD(-1);
    TfFormBase::ac_incluirExecute();
    PaginaExtra->setCurrentWidget(tshCadastroExtra);
    mostraAbas(false);
    TClientDataSet* pac = evPed().cdsBuffet_Inf_Pacotes;
    pac->SetFilter(QStringLiteral("ATIVO = ?"), {QStringLiteral("S")});
    pac->SetFiltered(true);
    DBLCBoxPacote->ReloadList();
    HabilitarEdicao(true);
    dTotalGeralCardapioCobrado = Money();
    TClientDataSet& d = *DsPrinc();
    auto poe = [&d](const char* campo, const QVariant& v) { d.FieldByName(QString::fromLatin1(campo)).SetValue(v); };
    poe("ID_USUARIO", IDUsuario);
    poe("STATUS_PEDIDO", QStringLiteral("A"));
    poe("PACOTE_PRECO_FIXO", QStringLiteral("N"));
    for (const char* c : {"TOTALBRUTO", "DESCONTO", "ACRESCIMO", "TAXAACRESCIMO", "TAXADESCONTO", "TOTALLIQUIDO", "VALOR_PESSOA_ADICIONAL",
                          "COMISSAO"})
        d.FieldByName(QString::fromLatin1(c)).SetAsMoney(Money());
    poe("QTD_PESSOAS_ADICIONAL", 0);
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
    poe("ID", p.iID_Agenda_idem_ID_Pedido);
    poe("DATA_CONTRATO", p.dtDataAgendamento.date());
    poe("ID_EMPRESA", empresa());
    TotalAdicionalPessoas();
    HabilitarPrecoFixo();
    HabilitarStatusPedido();
    DBLCBoxPacote->setFocus();
}

void TfCadBuffet_Inf_Pedido::ac_visualizarExecute()
{
    const bool consulta = !NaPaginaCadastro();
    if (consulta && pedidoDaLista() == 0) recusa(kNenhumRegistroPed, nullptr);
    const int id = pedidoDaLista();
    SetarCRUD(id < 1 ? -1 : id);
    if (consulta) {
        HabilitarEdicao(false);
        HabilitarStatusPedido();
        TotalAdicionalPessoas();
    }
    tshCadastroExtra->setEnabled(true);
    TfFormBase::ac_visualizarExecute();
    HabilitarPrecoFixo();
    mostraAbas(true);
}

void TfCadBuffet_Inf_Pedido::ac_alterarExecute()
{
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
    TotalAdicionalPessoas();
    dTotalGeralCardapioCobrado = valorPed(d, "TOTAL_ADICIONAL_CARDAPIO");
    JvDBDataEvento->setFocus();
}

void TfCadBuffet_Inf_Pedido::ac_cancelarExecute()
{
    TfFormBase::ac_cancelarExecute();
    for (int i = 3; i <= 4; ++i) PaginaExtra->setTabVisible(i, true);
    HabilitarEdicao(false);
}

void TfCadBuffet_Inf_Pedido::ac_salvarExecute()
{
    TClientDataSet& d = *DsPrinc();
    if (!emEdicao()) return;
    UpdateRecordOf(this, &d);
    DBMemoObservacao->UpdateRecord();
    Verifica_Validacoes();
    d.FieldByName(QStringLiteral("DATA_ALT")).SetAsDateTime(Clock::Now());
    statusSalvo_ = d.FieldByName(QStringLiteral("STATUS_PEDIDO")).AsString().trimmed();
    empresaSalva_ = d.FieldByName(QStringLiteral("ID_EMPRESA")).AsInteger();
    agendamentoSalvo_ = d.FieldByName(QStringLiteral("ID_AGENDAMENTO")).AsInteger();
    dataSalva_ = d.FieldByName(QStringLiteral("DATA_EVENTO")).AsDate();
    const int id = d.FieldByName(QStringLiteral("ID")).AsInteger();
    if (DMClient) DMClient->dtDataEvento_Global = dataSalva_;
    TfFormBase::ac_salvarExecute();
    mostraAbas(true);
    HabilitarEdicao(false);
    HabilitarStatusPedido();
    listaDoPedido(id, dataSalva_);
}

bool TfCadBuffet_Inf_Pedido::GravaDependentes()
{
    // The booking follows its order, in the save's transaction.
    return DMClient->Executa(QStringLiteral("update EVENTOS_AGENDAMENTO set FECHADO = ?, STATUS = 'C', DATA = ? "
                                            "where ID_EMPRESA = ? and ID = ?"),
                             {statusSalvo_, dataSalva_, empresaSalva_, agendamentoSalvo_}, QStringLiteral("Pedido Buffet"));
}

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
    const QString texto = TextoLogExclusao(d);
    const QVariantList chave = {d.FieldByName(QStringLiteral("ID")).AsInteger(), emp};
    bool feito = false;
    {
        TTransacao t(DMServer);
        const QString rotulo = QStringLiteral("Excluir Pedido");
        bool ok = DMClient->Executa(QStringLiteral("delete from BUFFET_INF_PED_CARD_ADIC where ID_PEDIDO = ? and ID_EMPRESA = ?"), chave, rotulo)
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
    if (!feito) Abort();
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
    if (chave.isNull() || !precos.Locate(QStringLiteral("ID"), chave)) return;
    TClientDataSet& d = *DsPrinc();
    d.FieldByName(QStringLiteral("ID_BUFFET_INF_PACOTES_PRECO")).SetValue(chave);
    d.FieldByName(QStringLiteral("TOTALBRUTO")).SetAsMoney(valorPed(precos, "VALOR"));
    d.FieldByName(QStringLiteral("QTD_CONVIDADOS")).SetAsInteger(precos.FieldByName(QStringLiteral("PAGANTES")).AsInteger());
    CalcularTotais();
}

void TfCadBuffet_Inf_Pedido::DBCBoxPacotePrecoFixoClick() { HabilitarPrecoFixo(); }

void TfCadBuffet_Inf_Pedido::DBEditValoresExit() { CalcularTotais(); }

void TfCadBuffet_Inf_Pedido::DBEditAdicionalExit()
{
    TotalAdicionalPessoas();
    CalcularTotais();
}

void TfCadBuffet_Inf_Pedido::DBEditTaxaExit()
{
    CalcularValoresPelasTaxas();
    CalcularTotais();
}

void TfCadBuffet_Inf_Pedido::DBEditComissaoExit()
{
    if (!emEdicao()) return;
    TClientDataSet& d = *DsPrinc();
    const Money taxa = valorPed(d, "COMISSAO");
    if (taxa.isZero()) return;
    d.FieldByName(QStringLiteral("COMISSAO_VALOR"))
        .SetAsMoney((valorPed(d, "TOTALLIQUIDO") * taxa).div(Money(100), Rounding::HalfAwayFromZero).roundedHalfUp(2));
}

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

// ------------------------------------------------------------------ search

void TfCadBuffet_Inf_Pedido::bbLocalizarClick()
{
    TClientDataSet& c = *evPed().cdsConsulta_Buffet_Inf_Pedido;
    c.SetFiltered(false);
    SqlFragment filtro(QStringLiteral(" and BIP.ID_EMPRESA = ? "), {empresa()});
    if (cboxFiltro->currentIndex() == 1) filtro.append(SqlFragment(QStringLiteral(" and upper(BIP.STATUS_PEDIDO) = 'A' ")));
    if (cboxFiltro->currentIndex() == 2) filtro.append(SqlFragment(QStringLiteral(" and upper(BIP.STATUS_PEDIDO) = 'F' ")));
    const int v = cboxFiltroVendedor->currentIndex();
    if (v > 0 && v < ListarCampoVendedor.size()) filtro.append(SqlFragment(QStringLiteral(" and BIP.ID_VENDEDOR = ? "), {ListarCampoVendedor[v]}));
    const int tipo = TipoPesquisa();
    if (tipo != 2 && dtpInicio->date() > dtpFinal->date())
        recusa(QStringLiteral("A data inicial deve ser menor ou igual a data final."), dtpInicio);
    if (tipo == 2) {
        const QString campo = cbxCampos->currentText().trimmed().toUpper();
        QString coluna;
        bool numero = false;
        if (campo == QStringLiteral("NOME DO CLIENTE")) coluna = QStringLiteral("C.NOME");
        else if (campo == QStringLiteral("NOME DO VENDEDOR")) coluna = QStringLiteral("V.NOME");
        else if (campo == QStringLiteral("Nº DO PEDIDO")) { coluna = QStringLiteral("BIP.ID"); numero = true; }
        const QString texto = edtPesquisa->text().trimmed().toUpper();
        if (!coluna.isEmpty() && !texto.isEmpty()) {
            static const char* const ops[] = {" = ?", " > ?", " >= ?", " < ?", " <= ?"};
            const int op = cboxTipoConsulta->currentIndex();
            if (numero) {
                bool ok = false;
                const int n = texto.toInt(&ok);
                if (!ok) recusa(QStringLiteral("Atenção...\nInforme um número de Pedido válido."), edtPesquisa);
                if (op >= 0 && op <= 4) filtro.append(SqlFragment(QStringLiteral(" and ") + coluna + QString::fromLatin1(ops[op]), {n}));
                else filtro.append(SqlFragment(QStringLiteral(" and ") + coluna + QStringLiteral(" = ?"), {n}));
            } else {
                const QString col = QStringLiteral("upper(") + coluna + QStringLiteral(")");
                if (op >= 0 && op <= 4) filtro.append(SqlFragment(QStringLiteral(" and ") + col + QString::fromLatin1(ops[op]), {texto}));
                else if (op == 6)
                    filtro.append(SqlFragment(QStringLiteral(" and ") + col + QStringLiteral(" like ? escape '\\'"), {eventos::EscapaLike(texto) + "%"}));
                else
                    filtro.append(SqlFragment(QStringLiteral(" and ") + col + QStringLiteral(" like ? escape '\\'"),
                                              {"%" + eventos::EscapaLike(texto) + "%"}));
            }
        }
    }
    {
        TProgressGuard espera(TProgressGuard::Janela::Velarim, QString(), this);
        const QString coluna = tipo == 1 ? QStringLiteral("BIP.DATA") : QStringLiteral("BIP.DATA_EVENTO");
        evPed().Consulta_Buffet_Inf_Periodo(coluna, dtpInicio->date(), dtpFinal->date(), filtro, tipo != 2);
    }
    CalcularRegistrosTela();
}
