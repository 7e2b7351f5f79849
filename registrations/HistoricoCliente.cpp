/*
 * Builds the history panels of a client: children, follow-up contacts, receivables with their
 * payments, and cheques, plus a column of booking cards. Each panel reads the client from the row
 * it was given, queries by that client's ID into data sets of the shared data modules, and shows
 * them in grids. Since those data sets belong to the modules and not to the panel, the current row
 * is shared state: code that walks a list preserves its position, and details are read again after
 * the master row moves. Actions follow one path: check right and row, run a dialog, reload, then
 * tell the user.
 */
#include "registrations/HistoricoCliente.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollArea>
#include <QItemSelectionModel>
#include <QTableView>
#include <QVBoxLayout>
#include <initializer_list>

#include "data/ExclusaoAuditada.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "data/finance/EstornoLancamento.h"
#include "formparts/DialogosFinanceiros.h"
#include "formparts/DialogosLotes.h"
#include "data/lots/LoteDoDocumento.h"
#include "data/lots/uDM_Imob_Client.h"
#include "platform/ValidateEdit.h"
#include "formparts/uCadAcompanhamentoCliente.h"
#include "data/uDMCRM_Client.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DataSetTableModel.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"
#include "formparts/CadastroControles.h"
#include "registrations/ReimpressaoBoleto.h"
#include "registrations/uCadClienteFilhos.h"
#include "registrations/uConsultaHistoricoCobranca.h"
#include "formparts/Relatorios.h"
#include "formparts/RelatoriosCadastros.h"
#include "formparts/RelatoriosFinanceiros.h"
#include "shell/base/DBControls.h"
#include "shell/base/FormBaseHooks.h"
#include "shell/uSenhaMaster.h"

namespace historico_cliente {
// Title of the receivables module in the notices of the payments and settlement buttons below.
const QString kModuloReceber = QStringLiteral("Modulo - CONTAS À RECEBER");
// Mask with the currency sign, used by the totals line; receipts use a plain numeric mask instead.
const QString kReais = QStringLiteral("R$ #,##0.00");
}  // namespace historico_cliente

namespace hc = historico_cliente;

// ------------------------------------------------------------------ base

TPainelHistoricoCliente::TPainelHistoricoCliente(QWidget* pai, TClientDataSet* cliente) : QWidget(pai), cliente_(cliente) {}

// Zero stands for no client, so queries built from it ask for ID 0 instead of failing on an empty
// row.
int TPainelHistoricoCliente::IdCliente() const
{
    if (hc::Vazio(cliente_)) return 0;
    return cliente_->FieldByName(QStringLiteral("ID")).AsInteger();
}

// Gives an empty text when there is no client row, so dialogs and report headers can be filled
// without testing first.
QString TPainelHistoricoCliente::DadoCliente(const char* campo) const
{
    if (hc::Vazio(cliente_)) return QString();
    return hc::Texto(*cliente_, campo);
}

// The handler is copied into the connection, so the caller's function object may be gone by the
// time the action fires. The panel is the context object: Qt drops the connection when it is
// destroyed.
void TPainelHistoricoCliente::ligaAcao(QAction* a, const std::function<void()>& h)
{
    connect(a, &QAction::triggered, this, [h] { RunHandler(h); });
}

// ------------------------------------------------------------------ "Filhos"

TPainelFilhosCliente::TPainelFilhosCliente(QWidget* pai, TClientDataSet* cliente) : TPainelHistoricoCliente(pai, cliente)
{
    // Builds the buttons and the grid but reads nothing; the rows come only when Carrega is
    // called.
    setObjectName(QStringLiteral("PainelFilhos"));
    auto* v = new QVBoxLayout(this);
    auto* b = new QHBoxLayout;
    btnInserir = hc::Botao(this, "btnInserirFilho", QStringLiteral("Inserir"));
    btnAlterar = hc::Botao(this, "btnAlterarFilho", QStringLiteral("Alterar"));
    btnExcluir = hc::Botao(this, "btnExcluirFilho", QStringLiteral("Excluir"));
    for (QPushButton* x : {btnInserir, btnAlterar, btnExcluir}) b->addWidget(x);
    b->addStretch();
    v->addLayout(b);
    // The grid is tied to the module's data set once, here. Carrega changes the rows and columns,
    // not this link.
    GridFilhos = hc::Grade(this, "GridFilhos", DMClient2->cdsClienteFilhos);
    v->addWidget(GridFilhos, 1);
    liga(btnInserir, &TPainelFilhosCliente::btnInserirClick);
    liga(btnAlterar, &TPainelFilhosCliente::btnAlterarClick);
    liga(btnExcluir, &TPainelFilhosCliente::btnExcluirClick);
}

// Reads the children again for the current client and sets the columns afterwards, on the data set
// as just read. It must be called when the client changes, as the panel does not watch the client
// row.
void TPainelFilhosCliente::Carrega()
{
    TClientDataSet* ds = DMClient2->cdsClienteFilhos;
    DMClient2->Selecionar_Filhos_CRUD(SqlFragment(QStringLiteral(" and ID_CLIENTE = ?"), {IdCliente()}));
    hc::Colunas(GridFilhos, ds,
                {{"NOME", "Nome"}, {"DTNASCFILHOS", "Dt.Nascimento"}, {"xIdadeAtual", "Idade Atual"}, {"SEXO", "Sexo"},
                 {"DATA_ALT", "Dt.Alteração"}});
}

// Returns true only when the dialog was confirmed, and only then reads the list again. A cancelled
// dialog leaves the grid as it was.
bool TPainelFilhosCliente::edita(bool inserir)
{
    TClientDataSet* ds = DMClient2->cdsClienteFilhos;
    // The panel may be used before its list was ever read, so a closed data set is loaded before
    // the dialog needs it.
    if (!ds->Active()) Carrega();
    TfCadClienteFilhos dlg(this);
    dlg.bPagar_Baixar = false;
    dlg.bInserir = inserir;
    dlg.iID = IdCliente();
    dlg.iID_Cliente = IdCliente();
    dlg.iID_Empresa = hc::Empresa();
    dlg.IDUsuario = DMClient->IDUsuario;
    Dialogs().ShowModal(&dlg);
    if (!dlg.bConfirmar) return false;
    Carrega();
    return true;
}

// Only the insertion is announced; btnAlterarClick ignores the result of edita and stays silent.
void TPainelFilhosCliente::btnInserirClick()
{
    if (edita(true)) hc::Aviso(QStringLiteral("Registro inserido com sucesso."));
}

// The empty list is refused here because edita itself does not check that there is a row to alter.
void TPainelFilhosCliente::btnAlterarClick()
{
    if (hc::Vazio(DMClient2->cdsClienteFilhos)) {
        hc::Painel(QStringLiteral("Atenção...Nenhum Registro para ser Alterado."), QStringLiteral("Modulo - Filhos Cliente"));
        return;
    }
    edita(false);
}

// The ID is taken from the current row before the audited deletion starts. When that returns false
// nothing is reloaded and no success is told.
void TPainelFilhosCliente::btnExcluirClick()
{
    TClientDataSet* ds = DMClient2->cdsClienteFilhos;
    if (hc::Vazio(ds)) {
        hc::Painel(QStringLiteral("Atenção...Nenhum Registro para ser Excluido."), QStringLiteral("Modulo - Filhos Cliente"));
        return;
    }
    if (!hc::ExcluiAuditado(this, QStringLiteral("CLIENTEFILHOS"), ds->FieldByName(QStringLiteral("ID")).AsInteger(),
                            QStringLiteral("ClienteFilhos"), QStringLiteral("Excluir Filhos Cliente")))
        return;
    Carrega();
    hc::Aviso(QStringLiteral("Registro excluido com sucesso."));
}

// ------------------------------------------------------------------ "Acompanhamento"

TPainelAcompanhamentoCliente::TPainelAcompanhamentoCliente(QWidget* pai, TClientDataSet* cliente)
    : TPainelHistoricoCliente(pai, cliente)
{
    setObjectName(QStringLiteral("PainelAcompanhamento"));
    // The CRM module is fetched once and gives the data set for both the grid and the conversation
    // text.
    TDMCRM_Client* crm = CRMClient();
    auto* v = new QVBoxLayout(this);
    auto* h = new QHBoxLayout;
    dtpInicio = hc::Periodo(this, "dtpAcompanhamentoInicio");
    dtpFim = hc::Periodo(this, "dtpAcompanhamentoFim");
    h->addWidget(new QLabel(QStringLiteral("Período de :"), this));
    h->addWidget(dtpInicio);
    h->addWidget(new QLabel(QStringLiteral("à"), this));
    h->addWidget(dtpFim);
    cbxFiltroMotivo = new QComboBox(this);
    cbxFiltroMotivo->setObjectName(QStringLiteral("cbxFiltroMotivo"));
    // The first item of each filter means no filter: Condicoes adds a condition only for an index
    // above 0. Inserting an item before "Nenhum" would break that.
    cbxFiltroMotivo->addItems({QStringLiteral("Nenhum"), crm_valores::kMotivoAtendimento, crm_valores::kMotivoVenda});
    cbxFiltroMotivoTipo = new QComboBox(this);
    cbxFiltroMotivoTipo->setObjectName(QStringLiteral("cbxFiltroMotivoTipo"));
    // The text of the chosen item is itself the value compared with MOTIVO_TIPO, so changing a
    // caption here also changes which rows the filter finds.
    cbxFiltroMotivoTipo->addItems({QStringLiteral("Nenhum"), QStringLiteral("Suporte"), QStringLiteral("Projeto"),
                                   QStringLiteral("Financeiro"), QStringLiteral("Prospecção"), QStringLiteral("Qualificação"),
                                   QStringLiteral("Apresentação"), QStringLiteral("Follow up - Retorno")});
    cbxFiltroCanal = new QComboBox(this);
    cbxFiltroCanal->setObjectName(QStringLiteral("cbxCanalContato"));
    cbxFiltroCanal->addItem(QStringLiteral("Nenhum"));
    // Runs in step with the items of the channel filter: position n holds the ID of item n, and 0
    // stands beside "Nenhum".
    IDsCanalContato = {0};
    h->addWidget(new QLabel(QStringLiteral("Filtrar Motivo :"), this));
    h->addWidget(cbxFiltroMotivo);
    h->addWidget(new QLabel(QStringLiteral("Filtrar Motivo Tipo :"), this));
    h->addWidget(cbxFiltroMotivoTipo);
    h->addWidget(new QLabel(QStringLiteral("Filtrar Canal de Contato :"), this));
    h->addWidget(cbxFiltroCanal);
    btnFiltrar = hc::Botao(this, "btnFiltrarAcompanhamento", QStringLiteral("Filtrar"));
    h->addWidget(btnFiltrar);
    h->addStretch();
    v->addLayout(h);
    auto* b = new QHBoxLayout;
    btnInserir = hc::Botao(this, "btnInserirAcompanhamento", QStringLiteral("Inserir"));
    btnAlterar = hc::Botao(this, "btnAlterarAcompanhamento", QStringLiteral("Alterar"));
    btnExcluir = hc::Botao(this, "btnExcluirAcompanhamento", QStringLiteral("Excluir"));
    for (QPushButton* x : {btnInserir, btnAlterar, btnExcluir}) b->addWidget(x);
    auto* nota = new QLabel(QStringLiteral("\"Apenas da Empresa Corrente\""), this);
    nota->setToolTip(QStringLiteral("Mostra o resultado de Acompanhamento do Cliente apenas da Empresa Corrente, e não Geral."));
    b->addWidget(nota);
    b->addStretch();
    v->addLayout(b);
    TClientDataSet* ds = crm->cdsCliente_Acompanhar;
    GridAcompanhamento = hc::Grade(this, "GridAcompanhamento", ds);
    v->addWidget(GridAcompanhamento, 1);
    auto* baixo = new QHBoxLayout;
    lblQtdConversas = new QLabel(QStringLiteral("Conversas selecionadas : 0"), this);
    lblQtdConversas->setObjectName(QStringLiteral("lblQtdConversas"));
    baixo->addWidget(lblQtdConversas);
    baixo->addStretch();
    btnRelatorio = hc::Botao(this, "btnRelAcompanhamento", QStringLiteral("Relatório histórico do período"));
    baixo->addWidget(btnRelatorio);
    v->addLayout(baixo);
    mmoConversa = new QPlainTextEdit(this);
    mmoConversa->setObjectName(QStringLiteral("mmoConversa"));
    mmoConversa->setReadOnly(true);
    mmoConversa->setMaximumHeight(70);
    v->addWidget(mmoConversa);
    // The conversation is refreshed from the data set's current row and emptied when the list has
    // none, so the text of an earlier contact does not stay on view.
    LigaAoDataSet(mmoConversa, ds, [this, ds] { mmoConversa->setPlainText(hc::Vazio(ds) ? QString() : hc::Texto(*ds, "CONVERSA")); });
    liga(btnFiltrar, &TPainelAcompanhamentoCliente::btnFiltrarClick);
    liga(btnInserir, &TPainelAcompanhamentoCliente::btnInserirClick);
    liga(btnAlterar, &TPainelAcompanhamentoCliente::btnAlterarClick);
    liga(btnExcluir, &TPainelAcompanhamentoCliente::btnExcluirClick);
    liga(btnRelatorio, &TPainelAcompanhamentoCliente::btnRelatorioClick);
}

// Rebuilds the items and their IDs together. Channels with IDs 4 and 7 give three items and the
// list 0, 4, 7, so choosing index 2 filters by ID_CANAL 7. A null or closed data set leaves only
// "Nenhum". The loop leaves `canais` at its end.
void TPainelAcompanhamentoCliente::PreencheCanais(TClientDataSet* canais)
{
    cbxFiltroCanal->clear();
    IDsCanalContato.clear();
    cbxFiltroCanal->addItem(QStringLiteral("Nenhum"));
    IDsCanalContato.push_back(0);
    if (canais && canais->Active())
        for (canais->First(); !canais->Eof(); canais->Next()) {
            cbxFiltroCanal->addItem(canais->FieldByName(QStringLiteral("DESCRICAO")).AsString());
            IDsCanalContato.push_back(canais->FieldByName(QStringLiteral("ID")).AsInteger());
        }
    // The selection goes back to "Nenhum", so a channel chosen before the list was rebuilt does
    // not carry over to another ID.
    cbxFiltroCanal->setCurrentIndex(0);
}

// Builds the condition shared by every reading of this list: client, current company and period,
// both end dates included, then the chosen filters joined by "and". Values travel as parameters,
// never within the SQL text.
SqlFragment TPainelAcompanhamentoCliente::Condicoes() const
{
    SqlFragment s(QStringLiteral(" and ID_CLIENTE = ? and ID_EMPRESA = ? and DATA >= ? and DATA <= ?"),
                  {IdCliente(), hc::Empresa(), dtpInicio->date(), dtpFim->date()});
    if (cbxFiltroMotivo->currentIndex() > 0) s.append(SqlFragment(QStringLiteral(" and MOTIVO = ?"), {cbxFiltroMotivo->currentText()}));
    if (cbxFiltroMotivoTipo->currentIndex() > 0)
        s.append(SqlFragment(QStringLiteral(" and MOTIVO_TIPO = ?"), {cbxFiltroMotivoTipo->currentText()}));
    const int canal = cbxFiltroCanal->currentIndex();
    // The upper bound protects the lookup if the items and the IDs were ever out of step: the
    // channel filter is then left out.
    if (canal > 0 && canal < int(IDsCanalContato.size()))
        s.append(SqlFragment(QStringLiteral(" and ID_CANAL = ?"), {IDsCanalContato[size_t(canal)]}));
    return s;
}

// Counts the rows the data set holds now, so it has to be called after each reading of the list.
void TPainelAcompanhamentoCliente::contagem()
{
    TClientDataSet* ds = CRMClient()->cdsCliente_Acompanhar;
    lblQtdConversas->setText(QStringLiteral("Conversas selecionadas : ") + QString::number(hc::Vazio(ds) ? 0 : ds->RecordCount()));
}

// Returns whether the selection found anything, which btnFiltrarClick turns into its message;
// other callers ignore it. The newest day comes first, and within a day the hours run upwards.
bool TPainelAcompanhamentoCliente::Carrega()
{
    TDMCRM_Client* crm = CRMClient();
    const bool achou = crm->Selecionar_Acompanhar_Cliente_CRUD(Condicoes(), QStringLiteral(" Order By DATA DESC, HORA"));
    hc::Colunas(GridAcompanhamento, crm->cdsCliente_Acompanhar,
                {{"DATA", "Data"}, {"HORA", "Hora"}, {"CONTATO", "Contato"}, {"loockupCanal_Contato", "Canal Contato"},
                 {"xTipo_Contato", "Tipo Contato"}, {"MOTIVO", "Motivo"}, {"MOTIVO_TIPO", "Motivo Tipo"}});
    contagem();
    return achou;
}

// Entry point when the panel is shown: the contact channels are read again before the contacts.
// The filter's items are not rebuilt here; that is left to PreencheCanais.
void TPainelAcompanhamentoCliente::Mostra()
{
    TClientDataSet* canais = CRMClient()->cdsCRM_Canal_Contato;
    // A failure to read the channels is shown but does not stop the contacts from being loaded
    // below.
    try {
        canais->Close();
        canais->Open();
    } catch (const EKorva& e) {
        TDMClientBase::MostraErroSQL(canais->Name(), e.message());
    }
    Carrega();
}

// Equal dates are accepted and give a single day. A reversed period is refused before any query,
// and the list on screen stays.
void TPainelAcompanhamentoCliente::btnFiltrarClick()
{
    if (dtpFim->date() < dtpInicio->date()) {
        hc::Aviso(QStringLiteral("Atenção...\nData inicial deve ser menor ou igual a data final."));
        dtpInicio->setFocus();
        return;
    }
    if (!Carrega()) {
        hc::Aviso(QStringLiteral("Nenhum registro foi localizado."));
        return;
    }
    hc::Aviso(QStringLiteral("Registro(s) localizado(s) com sucesso!!!"));
}

// Both insertion and alteration pass here. The dialog lives in the inner block, so it is destroyed
// before the list is read again, and only the ID it worked on is carried out.
void TPainelAcompanhamentoCliente::edita(bool inserir)
{
    TClientDataSet* ds = CRMClient()->cdsCliente_Acompanhar;
    if (!ds->Active()) Carrega();
    int id = 0;
    {
        TfCadAcompanhamentoCliente dlg(this);
        dlg.bPagar_Baixar = false;
        dlg.bInserir = inserir;
        dlg.id_cliente = IdCliente();
        dlg.IDUsuario = DMClient->IDUsuario;
        Dialogs().ShowModal(&dlg);
        if (!dlg.bConfirmar) return;
        id = dlg.iID;
    }
    Carrega();
    // Reloading loses the row, so the contact is found again by ID. With filters active it may not
    // be in the list, and then the position is simply where the reload left it.
    if (!hc::Vazio(ds)) ds->Locate(QStringLiteral("ID"), id);
    if (inserir) hc::Aviso(QStringLiteral("Registro inserido com sucesso."));
}

void TPainelAcompanhamentoCliente::btnInserirClick() { edita(true); }

// An alteration needs a current row; insertion goes straight to edita without this check.
void TPainelAcompanhamentoCliente::btnAlterarClick()
{
    if (hc::Vazio(CRMClient()->cdsCliente_Acompanhar)) {
        hc::Painel(QStringLiteral("Atenção...Nenhum Registro para ser Alterado."), QStringLiteral("Módulo - Acompanhamento Cliente"));
        return;
    }
    edita(false);
}

// Works as in the children panel, on CLIENTE_ACOMPANHAR: the ID comes from the current row, and a
// false answer ends the action without a message from here.
void TPainelAcompanhamentoCliente::btnExcluirClick()
{
    TClientDataSet* ds = CRMClient()->cdsCliente_Acompanhar;
    if (hc::Vazio(ds)) {
        hc::Painel(QStringLiteral("Atenção...Nenhum Registro para ser Excluido."), QStringLiteral("Modulo - Acompanhamento Cliente"));
        return;
    }
    if (!hc::ExcluiAuditado(this, QStringLiteral("CLIENTE_ACOMPANHAR"), ds->FieldByName(QStringLiteral("ID")).AsInteger(),
                            QStringLiteral("Cliente_Acompanhar"), QStringLiteral("Excluir Acompanhamento Cliente")))
        return;
    // The deleted contact leaves the list and the count.
    Carrega();
    hc::Aviso(QStringLiteral("Registro excluido com sucesso."));
}

// Prints the rows already in the grid, not a new query, so the report holds what the last Carrega
// found. The period in the header, however, is read from the date fields at this moment.
void TPainelAcompanhamentoCliente::btnRelatorioClick()
{
    TClientDataSet* ds = CRMClient()->cdsCliente_Acompanhar;
    if (hc::Vazio(ds)) {
        hc::Aviso(QStringLiteral("Nenhum registro foi localizado."));
        return;
    }
    // The report moves through the same data set the grid shows; this object puts the user's row
    // back when the method ends.
    TPosicaoPreservada posicao(*ds);
    auto rel = Relatorios::Cria(QStringLiteral("TfRelClienteAcompanhamento"), this);
    if (!rel) return;
    rel->dsRel.SetDataSet(ds);
    // The header's value labels.
    auto cabecalho = [&rel](const QString& nome, const QString& texto) { rel->RLReport().control(nome).caption = texto; };
    const QString formato = QStringLiteral("dd/MM/yyyy");
    cabecalho(QStringLiteral("rlPeriodo"), QStringLiteral("Período de :") + dtpInicio->date().toString(formato)
                                           + QStringLiteral(" à ") + dtpFim->date().toString(formato));
    cabecalho(QStringLiteral("rlNome"), DadoCliente("NOME"));
    cabecalho(QStringLiteral("rlEndereco"), DadoCliente("ENDERECO") + QStringLiteral("  Nº ") + DadoCliente("ENDERECONUM")
                                            + QStringLiteral(" Bairro :") + DadoCliente("BAIRRO"));
    // NomeMunicipio is an optional callback given by the owner of the panel; when it is not set
    // the city is printed blank.
    cabecalho(QStringLiteral("rlCidade"), NomeMunicipio ? NomeMunicipio() : QString());
    cabecalho(QStringLiteral("rlUF"), DadoCliente("UF"));
    cabecalho(QStringLiteral("rlCEP"), DadoCliente("CEP"));
    cabecalho(QStringLiteral("rlTelefone"), DadoCliente("FONE1"));
    cabecalho(QStringLiteral("rlCelular"), DadoCliente("CELULAR1"));
    cabecalho(QStringLiteral("rlEmail"), DadoCliente("EMAIL1"));
    rel->Preview(rel->RLReport(), this);
}

// ------------------------------------------------------------------ "Histórico Contas a Receber"

namespace historico_cliente {

// Field and title pairs of the receivables grid, used when the caller's options bring no columns
// of their own.
const std::vector<std::pair<const char*, const char*>> kColunasReceber = {
    {"DT_VENCIMENTO", "Vencimento"}, {"DT_EMISSAO", "Emissão"},       {"PARCELA", "Parcela"},
    {"PARCELA_DE", "De"},            {"VALOR", "Valor"},              {"TOTAL_PAGO", "Total Pago"},
    {"xSaldo", "Saldo"},             {"NUM_DOCUMENTO", "Nº Documento"}, {"loockupTipoDocumento", "Tipo Documento"},
    {"DT_ULT_PAGTO", "Últ. Pagto."}, {"DIAS_PG", "Dias Pg."},         {"QTD_PAGTOS", "Qtd. Pagtos."},
    {"xAntecipado", "Antecipado"},   {"lookupVendedor", "Vendedor(a)"}, {"NUM_NOTA", "Nº Cupom/O.S."},
    {"xTipo_Lancamento", "Tipo Lançamento"}};

// The open balance at two decimals (fees charged at a settlement are owed too).
const QString kSaldo = QStringLiteral(
    "round(coalesce(VALOR, 0) + coalesce(TOTAL_MULTA, 0) + coalesce(TOTAL_JUROS, 0) + coalesce(TOTAL_OUTROS, 0) "
    "+ coalesce(TOTAL_HONORARIOS, 0) - coalesce(TOTAL_DESCONTO, 0) - coalesce(TOTAL_PAGO, 0), 2)");

}  // namespace historico_cliente

// Runs the full constructor below with default options, so both ways of creating the panel build
// the same controls.
TPainelReceberCliente::TPainelReceberCliente(QWidget* pai, TClientDataSet* cliente)
    : TPainelReceberCliente(pai, cliente, Opcoes())
{
}

// The options are moved into the panel, which therefore keeps its own copy. They decide the
// columns, the caption of the pay button and whether the billing actions exist.
TPainelReceberCliente::TPainelReceberCliente(QWidget* pai, TClientDataSet* cliente, Opcoes opcoes)
    : TPainelHistoricoCliente(pai, cliente), opcoes_(std::move(opcoes))
{
    setObjectName(QStringLiteral("PainelReceber"));
    // An empty column list is replaced once here, so Mostra can use the options without testing
    // them.
    if (opcoes_.colunas.empty()) opcoes_.colunas = hc::kColunasReceber;
    auto* v = new QVBoxLayout(this);
    BarraBotoes = new QWidget(this);
    auto* b = new QHBoxLayout(BarraBotoes);
    b->setContentsMargins(0, 0, 0, 0);
    btnExcluir = hc::Botao(BarraBotoes, "btnExcluirReceber", QStringLiteral("Excluir"));
    btnInserir = hc::Botao(BarraBotoes, "btnInserirReceber", QStringLiteral("Inserir"));
    btnAlterar = hc::Botao(BarraBotoes, "btnAlterarReceber", QStringLiteral("Alterar"));
    btnMostrarSaldo = hc::Botao(BarraBotoes, "btnMostrarSaldo", QStringLiteral("Mostrar Saldo"));
    btnMostrarSaldado = hc::Botao(BarraBotoes, "btnMostrarSaldado", QStringLiteral("Mostar Saldado"));
    btnMostrarTudo = hc::Botao(BarraBotoes, "btnMostrarTudo", QStringLiteral("Mostar Tudo"));
    btnPagar = hc::Botao(BarraBotoes, "btnPagarReceber", opcoes_.rotuloPagar);
    btnValorPresente = hc::Botao(BarraBotoes, "btnValorPresente", QStringLiteral("&Valor Presente"));
    btnReajuste = hc::Botao(BarraBotoes, "btnReajuste", QStringLiteral("Reajuste"));
    // The order of this list is the order of the buttons on the bar, which is not the order in
    // which they were created.
    for (QPushButton* x : {btnExcluir, btnInserir, btnAlterar, btnMostrarSaldo, btnMostrarSaldado, btnMostrarTudo, btnPagar,
                           btnValorPresente, btnReajuste})
        b->addWidget(x);
    b->addStretch();
    v->addWidget(BarraBotoes);
    auto* f = new QHBoxLayout;
    lblFiltroLote = new QLabel(QStringLiteral("Filtro por Lote :"), this);
    f->addWidget(lblFiltroLote);
    edtFiltroLote = new QLineEdit(this);
    edtFiltroLote->setObjectName(QStringLiteral("edtFiltroLote"));
    edtFiltroLote->setMaximumWidth(160);
    Maiusculas(edtFiltroLote);
    f->addWidget(edtFiltroLote);
    btnFiltrarLote = hc::Botao(this, "btnFiltrarLote", QStringLiteral("Filtrar"));
    btnFiltrarLote->setToolTip(QStringLiteral("Filtro rápido para registros já selecionados em tela."));
    f->addWidget(btnFiltrarLote);
    f->addSpacing(20);
    lblTotais = new QLabel(this);
    lblTotais->setObjectName(QStringLiteral("lblTotaisReceber"));
    f->addWidget(lblTotais);
    f->addStretch();
    v->addLayout(f);
    GridReceber = hc::Grade(this, "GridReceber", DMClient2->cdsLancamento_A_Receber);
    GridReceber->setContextMenuPolicy(Qt::CustomContextMenu);
    PopupReceber = new QMenu(this);
    PopupReceber->setObjectName(QStringLiteral("PopupReceber"));
    ac_recalcular = PopupReceber->addAction(QStringLiteral("Recalcular Totais do Item selecionado"));
    // Without this option the two actions are not created at all, so code outside must not take
    // them for granted.
    if (opcoes_.cobranca) {
        ac_reimprimirBoleto = PopupReceber->addAction(QStringLiteral("ReImprimir Boleto"));
        ac_historicoCobranca = PopupReceber->addAction(QStringLiteral("Consultar Histórico de Cobrança"));
        ligaAcao(ac_reimprimirBoleto, [this] { ac_reimprimirBoletoExecute(); });
        ligaAcao(ac_historicoCobranca, [this] { ac_historicoCobrancaExecute(); });
    }
    // The point comes in the coordinates of the grid's viewport, so it is the viewport that maps
    // it to the screen; mapping by the grid would shift the menu by the header.
    connect(GridReceber, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupReceber->popup(GridReceber->viewport()->mapToGlobal(p)); });
    v->addWidget(GridReceber, 3);
    GridPagamentos = hc::Grade(this, "GridPagamentosReceber", DMClient2->cdsLancamento_A_Receber_PG);
    v->addWidget(GridPagamentos, 2);
    auto* bp = new QHBoxLayout;
    btnEstornar = hc::Botao(this, "btnEstornarReceber", QStringLiteral("Estornar Pagto. selecionado"));
    btnRecibo = hc::Botao(this, "btnReciboReceber", QStringLiteral("Imprimir Recibo"));
    bp->addWidget(btnEstornar);
    bp->addWidget(btnRecibo);
    bp->addStretch();
    v->addLayout(bp);
    liga(btnInserir, &TPainelReceberCliente::btnInserirClick);
    liga(btnAlterar, &TPainelReceberCliente::btnAlterarClick);
    liga(btnExcluir, &TPainelReceberCliente::btnExcluirClick);
    liga(btnPagar, &TPainelReceberCliente::btnPagarClick);
    liga(btnValorPresente, &TPainelReceberCliente::btnValorPresenteClick);
    liga(btnReajuste, &TPainelReceberCliente::btnReajusteClick);
    liga(btnEstornar, &TPainelReceberCliente::btnEstornarClick);
    liga(btnRecibo, &TPainelReceberCliente::btnReciboClick);
    liga(btnFiltrarLote, &TPainelReceberCliente::FiltraLote);
    ligaAcao(ac_recalcular, [this] { ac_recalcularExecute(); });
    connect(btnMostrarSaldo, &QPushButton::clicked, this, [this] { RunHandler([this] { Mostra(vrSaldo); }); });
    connect(btnMostrarSaldado, &QPushButton::clicked, this, [this] { RunHandler([this] { Mostra(vrSaldado); }); });
    connect(btnMostrarTudo, &QPushButton::clicked, this, [this] { RunHandler([this] { Mostra(vrTudo); }); });
    // A click on the row that is already current changes no row, so the selection signal below
    // would stay silent; this one still reads the payments again.
    connect(GridReceber, &QTableView::clicked, this, [this] { RunHandler([this] { CarregaPagamentos(); }); });
    // A row reached by the keyboard shows its own payments too, not those of the row clicked
    // before (the receipt and the reversal act on the payments shown).
    connect(GridReceber->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this] { RunHandler([this] { CarregaPagamentos(); }); });
    // Gives the totals line its text before the first list is read; with no rows it shows zeros.
    Totaliza();
}

// Zero means that no receivable is current. Handlers take the ID before opening a dialog, since
// later readings move the current row.
int TPainelReceberCliente::IdAtual() const
{
    TClientDataSet* ds = DMClient2->cdsLancamento_A_Receber;
    return hc::Vazio(ds) ? 0 : ds->FieldByName(QStringLiteral("ID")).AsInteger();
}

// Reads the receivables for one of three views and brings everything that depends on them up to
// date. The order counts: old filters off, query, lot filter on again, columns, totals, first row,
// payments. Other methods reload through here, so a new dependent part belongs here too.
void TPainelReceberCliente::Mostra(Visao visao)
{
    visao_ = visao;
    // The button of the view on screen is disabled, which also tells the user which view it is.
    btnMostrarSaldo->setEnabled(visao != vrSaldo);
    btnMostrarSaldado->setEnabled(visao != vrSaldado);
    btnMostrarTudo->setEnabled(visao != vrTudo);
    TClientDataSet* ds = DMClient2->cdsLancamento_A_Receber;
    // A lot filter of the last list does not outlive it.
    ds->OnFilterRecord = nullptr;
    ds->SetFilter(QString());
    SqlFragment filtro(QStringLiteral(" and ID_EMPRESA = ?"), {hc::Empresa()});
    // With VALOR 100, interest 5 and 60 paid the balance is 45.00 and the row is open. A remainder
    // of 0.004 rounds to 0.00 and counts as settled. Null parts count as zero, so a row falls in
    // exactly one of the two views.
    if (visao == vrSaldo) filtro.append(SqlFragment(QStringLiteral(" and ") + hc::kSaldo + QStringLiteral(" > 0")));
    if (visao == vrSaldado) filtro.append(SqlFragment(QStringLiteral(" and ") + hc::kSaldo + QStringLiteral(" <= 0")));
    // A negative number means the panel is not tied to a document; zero is already taken as a
    // number to filter by.
    if (opcoes_.numNota >= 0) {
        filtro.append(SqlFragment(QStringLiteral(" and NUM_NOTA = ?"), {opcoes_.numNota}));
        // Another sale of the client may carry the same number: only the document's own are its.
        if (!opcoes_.tipoLancamento.isEmpty())
            filtro.append(SqlFragment(QStringLiteral(" and TIPO_LANCAMENTO = ?"), {opcoes_.tipoLancamento}));
    }
    // A client who owes nothing gives an empty list, which is no failure: only a selection that
    // could not open its list (its "Erro SQL" already shown) is told. A user to whom the
    // receivables form shows nothing sees no receivable here either.
    const bool ve = hc::VeReceber();
    // Without the right to see receivables the query runs for client -1 instead of being skipped,
    // so the rows of an earlier reading are replaced as well.
    DMClient2->SelecionarLancamento_Receber_Cupom_IDCliente(ve ? IdCliente() : -1, filtro);
    if (!ds->Active() && visao == vrSaldo && !opcoes_.erroSaldo.isEmpty()) hc::Aviso(opcoes_.erroSaldo);
    // The query brought all the lots back, so a filter meant to stay is applied again, and before
    // the totals, which must cover only the rows shown.
    if (opcoes_.filtroLoteFica && !filtroLote_.isEmpty() && ds->Active()) aplicaFiltroLote(filtroLote_);
    hc::Colunas(GridReceber, ds, opcoes_.colunas);
    Totaliza();
    // Comes after Totaliza because that call writes the same label; the other way round the zeros
    // would hide the explanation.
    if (!ve) lblTotais->setText(QStringLiteral("Seu perfil não tem permissão para consultar contas à receber."));
    if (!hc::Vazio(ds)) ds->First();
    // Last, because the payments shown must belong to the row made current just above.
    CarregaPagamentos();
}

// The cast limits the assignment to the document part of the options; the rest, set at
// construction, stays. Only the totals line is redone: a change that affects the query shows at
// the next Mostra.
void TPainelReceberCliente::DefineOpcoesDocumento(const OpcoesDocumento& opcoes)
{
    static_cast<OpcoesDocumento&>(opcoes_) = opcoes;
    Totaliza();
}

// Hides or shows only these two buttons; altering and receiving stay available.
void TPainelReceberCliente::MostraInclusaoExclusao(bool visiveis)
{
    btnInserir->setVisible(visiveis);
    btnExcluir->setVisible(visiveis);
}

// Takes away the controls that deal with lots. They are only hidden, so the rest of the class can
// go on using them without tests.
void TPainelReceberCliente::EscondeLote()
{
    for (QWidget* w : std::initializer_list<QWidget*>{btnValorPresente, btnReajuste, lblFiltroLote, edtFiltroLote, btnFiltrarLote})
        w->hide();
}

// For entering the page: starts with no lot filter and with the open balances, whatever view was
// left before.
void TPainelReceberCliente::MostraAoEntrar()
{
    edtFiltroLote->clear();
    // The edit is empty again, so is the filter: the list never hides rows the edit does not tell.
    filtroLote_.clear();
    Mostra(vrSaldo);
}

// Shows the payments of the current receivable. With an empty list the query still runs, for ID
// -1, so that the payments of the row shown before do not remain for the receipt or the reversal
// to act on.
void TPainelReceberCliente::CarregaPagamentos()
{
    TClientDataSet* pg = DMClient2->cdsLancamento_A_Receber_PG;
    DMClient2->SelecionarLancamento_Receber_Cupom_PG(IdAtual() == 0 && hc::Vazio(DMClient2->cdsLancamento_A_Receber) ? -1 : IdAtual(),
                                                     hc::Empresa());
    hc::Colunas(GridPagamentos, pg,
                {{"DT_PAGAMENTO", "Dt.Pagamento"}, {"PARCELA_PG", "Parcela"}, {"VALOR", "Valor"}, {"TAXA_DESCONTO", "% Desc."},
                 {"VALOR_DESCONTO", "Desconto"}, {"TAXA_JUROS", "% Juros"}, {"VALOR_JUROS", "Juros"}, {"TAXA_MULTA", "% Multa"},
                 {"VALOR_MULTA", "Multa"}, {"DIAS_PG", "Dias"}, {"lookupTipoPagamento", "Tipo Pagamento"}});
}

// Adds up the rows the data set shows at this moment, so with a lot filter active the totals are
// those of the filtered rows. An empty list gives zeros.
void TPainelReceberCliente::Totaliza()
{
    TClientDataSet* ds = DMClient2->cdsLancamento_A_Receber;
    Money valor, pago, saldo;
    if (!hc::Vazio(ds)) {
        // The loop moves the same current row the grid and the buttons use; this puts it back when
        // the block ends.
        TPosicaoPreservada posicao(*ds);
        for (ds->First(); !ds->Eof(); ds->Next()) {
            valor += hc::Dinheiro(*ds, "VALOR");
            pago += hc::Dinheiro(*ds, "TOTAL_PAGO");
            // What each still owes, by the one balance rule: a discount given or interest charged
            // at a payment is no money still to receive or already received.
            saldo += BaixaReceber::SaldoDaLinha(*ds, BaixaReceber::Carteira::Receber);
        }
    }
    // The balance is added to the line only when the options ask for it; the other two totals are
    // part of it in any case.
    lblTotais->setText(opcoes_.rotuloTotal + FormatCurr(hc::kReais, valor) + QStringLiteral("           Total Pago :")
                       + FormatCurr(hc::kReais, pago)
                       + (opcoes_.saldoNoTotal ? QStringLiteral("           Saldo à Receber :") + FormatCurr(hc::kReais, saldo)
                                               : QString()));
}

// Narrows the list already read, without a query. Totals and payments are redone because both the
// set of rows and the current row may have changed. An empty text matches everything and so
// removes the filter.
void TPainelReceberCliente::FiltraLote()
{
    TClientDataSet* ds = DMClient2->cdsLancamento_A_Receber;
    if (!ds->Active()) return;
    // The typed text is a value compared with each row, never part of an expression.
    const QString texto = edtFiltroLote->text().trimmed().toUpper();
    // Remembered only when the filter is meant to survive a reload; Mostra then applies it again
    // from this member and not from the edit.
    if (opcoes_.filtroLoteFica) filtroLote_ = texto;
    aplicaFiltroLote(texto);
    if (!hc::Vazio(ds)) ds->First();
    Totaliza();
    CarregaPagamentos();
    hc::Aviso(QStringLiteral("Filtro efetuado com sucesso."));
}

// Installs the row test. The caller is expected to give the text in capitals, since only the
// field's side is turned to capitals here: "qd1" typed becomes "QD1" in FiltraLote and matches a
// document "Qd1-Lt5".
void TPainelReceberCliente::aplicaFiltroLote(const QString& texto)
{
    TClientDataSet* ds = DMClient2->cdsLancamento_A_Receber;
    ds->SetFilter(QString());
    // The text is captured by value because the test runs later, each time the data set checks a
    // row. Without a NUM_DOCUMENTO field only the empty text lets rows through.
    ds->OnFilterRecord = [texto](TClientDataSet& d) {
        TField* f = d.FindField(QStringLiteral("NUM_DOCUMENTO"));
        return texto.isEmpty() || (f && f->AsString().toUpper().contains(texto));
    };
    ds->SetFiltered(true);
}

// Tells the owner of the panel that money changed. The callback may read the lists again, so the
// current ID is noted before it and looked up after it; without a callback there is nothing to
// restore.
void TPainelReceberCliente::alterou()
{
    if (!opcoes_.aposAlteracao) return;
    const int id = IdAtual();
    opcoes_.aposAlteracao();
    TClientDataSet* ds = DMClient2->cdsLancamento_A_Receber;
    if (id != 0 && !hc::Vazio(ds) && ds->Locate(QStringLiteral("ID"), id)) CarregaPagamentos();
}

// Reads the view again and returns to a receivable by its ID. Mostra has already loaded the
// payments of the first row, so they are read again only when the row is found.
void TPainelReceberCliente::reposiciona(int id, Visao visao)
{
    Mostra(visao);
    TClientDataSet* ds = DMClient2->cdsLancamento_A_Receber;
    if (!hc::Vazio(ds) && ds->Locate(QStringLiteral("ID"), id)) CarregaPagamentos();
}

// The right is checked before anything opens. After a confirmed insertion the list moves to the
// new receivable, and the owner is told last, when the panel is already up to date.
void TPainelReceberCliente::btnInserirClick()
{
    if (!hc::ConfereDireitoReceber(TDireitoAcao::Incluir, "incluir contas à receber")) return;
    TClientDataSet* ds = DMClient2->cdsLancamento_A_Receber;
    // The list may not have been read yet; it is opened in the last view chosen.
    if (!ds->Active()) Mostra(visao_);
    int id = 0;
    {
        auto dlg = DialogosFinanceiros::Cria<ICadastroReceber>(DialogosFinanceiros::kCadastroReceber, QStringLiteral("Contas à Receber"), this);
        if (!dlg) return;
        dlg->bPagar_Baixar = false;
        dlg->bInserir = true;
        dlg.dados->DefineCliente(IdCliente());
        // A panel tied to document 57 hands over "57" and true; one tied to none hands over "0"
        // and false.
        dlg.dados->DefineNumNota(opcoes_.numNota >= 0 ? QString::number(opcoes_.numNota) : QStringLiteral("0"), opcoes_.numNota >= 0);
        if (!opcoes_.tipoLancamento.isEmpty()) dlg.dados->DefineTipoLancamento(opcoes_.tipoLancamento);
        dlg->IDUsuario = DMClient->IDUsuario;
        Dialogs().ShowModal(dlg.janela.get());
        // Cancelling also reads the list again, in the same view, and ends before any success
        // message or notice to the owner.
        if (!dlg->bConfirmar) {
            Mostra(visao_);
            return;
        }
        id = dlg->iID;
    }
    mostraSaldoEm(id);
    hc::Aviso(QStringLiteral("Registro inserido com sucesso."));
    alterou();
}

// Shows the stored receivable in the dialog. Cancelling returns to the same row in the same view;
// confirming also tells the owner through alterou.
void TPainelReceberCliente::btnAlterarClick()
{
    if (!hc::ConfereDireitoReceber(TDireitoAcao::Alterar, "alterar contas à receber")) return;
    if (hc::Vazio(DMClient2->cdsLancamento_A_Receber)) {
        hc::Painel(QStringLiteral("Atenção...Nenhum Registro para ser Alterado."), QStringLiteral("Módulo - CONTAS À RECEBER"));
        return;
    }
    const int id = IdAtual();
    // Checked only under this option, and against the balance in the database, so a payment made
    // after the list was read also blocks the alteration.
    if (opcoes_.alteraSomenteComSaldo && BaixaReceber::Saldado(BaixaReceber::SaldoDoLancamento(id))) {
        hc::Aviso(QStringLiteral("Atenção...\nVencimento já Pago/Saldado, não é permitido Alteração neste registro."));
        return;
    }
    bool confirmou = false;
    // The receivable is edited as it is stored now.
    if (DMClient2->SelecionarLancamento_Receber_PorID(id, hc::Empresa())) {
        if (auto dlg = DialogosFinanceiros::Cria<ICadastroReceber>(DialogosFinanceiros::kCadastroReceber,
                                                                    QStringLiteral("Contas à Receber"), this)) {
            dlg->bPagar_Baixar = false;
            dlg->bInserir = false;
            dlg->iID = id;
            dlg.dados->DefineCliente(IdCliente());
            dlg->IDUsuario = DMClient->IDUsuario;
            Dialogs().ShowModal(dlg.janela.get());
            confirmou = dlg->bConfirmar;
        }
    }
    // Reached too when the receivable could no longer be read or the dialog could not be created;
    // in each case the list is refreshed without a success message.
    if (!confirmou) {
        reposiciona(id, visao_);
        return;
    }
    mostraSaldoEm(id);
    hc::Aviso(QStringLiteral("Registro alterado com sucesso."));
    alterou();
}

// The deletion and its checks belong to BaixaReceber; when it answers false the list is left
// untouched.
void TPainelReceberCliente::btnExcluirClick()
{
    if (!hc::ConfereDireitoReceber(TDireitoAcao::Excluir, "excluir contas à receber")) return;
    if (hc::Vazio(DMClient2->cdsLancamento_A_Receber)) {
        hc::Painel(QStringLiteral("Atenção...Nenhum Registro para ser Excluido."), hc::kModuloReceber);
        return;
    }
    // A receivable with payments stays: they are reversed first.
    if (!BaixaReceber::ExcluiLancamento(this, IdAtual(), BaixaReceber::Carteira::Receber, true)) return;
    // After a deletion the panel goes to the open balances, whichever view was on before.
    Mostra(vrSaldo);
    hc::Aviso(QStringLiteral("Registro excluido com sucesso."));
    alterou();
}

// Every condition is checked before the dialog is created: right, row, stored balance, fixed
// account and finally the owner's own hook. A refusal at any point leaves the list as it is.
void TPainelReceberCliente::btnPagarClick()
{
    // Receiving is the receivables form's include.
    if (!hc::ConfereDireitoReceber(TDireitoAcao::Incluir, "receber / baixar contas à receber")) return;
    TClientDataSet* ds = DMClient2->cdsLancamento_A_Receber;
    if (hc::Vazio(ds)) {
        hc::Painel(QStringLiteral("Atenção...Nenhum Registro para ser Pago / Baixado."), hc::kModuloReceber);
        return;
    }
    const int id = IdAtual();
    // The balance as stored now: another station may have been paid since the list was read.
    const Money saldo = BaixaReceber::SaldoDoLancamento(id);
    if (BaixaReceber::Saldado(saldo)) {
        hc::Aviso(QStringLiteral("Atenção...\nLançamento já Saldado, não pode ser mais pago."));
        return;
    }
    // Without a fixed account for receivables, that is an ID of zero or less, the payment stops
    // here.
    if (DMClient->RetornaIDFixoPlanoConta_Conta_Receber() <= 0) return;
    // The owner may veto the payment; the hook comes last of the checks, so it is asked only when
    // the payment could otherwise begin.
    if (opcoes_.antesDePagar && !opcoes_.antesDePagar()) return;
    // Starts as the selected receivable but is replaced by the one the dialog reports, and that is
    // the row shown afterwards.
    int lancamento = id;
    {
        auto dlg = DialogosFinanceiros::Cria<IBaixaReceber>(DialogosFinanceiros::kBaixaReceber,
                                                             QStringLiteral("Pagar / Baixar Contas à Receber"), this);
        if (!dlg) return;
        dlg->bPagar_Baixar = true;
        dlg->bInserir = true;
        // The description is put together from due date, parcel and document, for example
        // "Parc.Nº3/10" within it, and cut to 50 characters, so a long document number loses its
        // end.
        dlg.dados->DefineLancamento(id, ds->FieldByName(QStringLiteral("ID_CLIENTE")).AsInteger(),
                                    ds->FieldByName(QStringLiteral("DT_VENCIMENTO")).AsDate(), DadoCliente("NOME"),
                                    (QStringLiteral("VENC.") + hc::DataCurta(*ds, "DT_VENCIMENTO") + QStringLiteral(" Parc.Nº")
                                     + hc::Texto(*ds, "PARCELA") + QStringLiteral("/") + hc::Texto(*ds, "PARCELA_DE")
                                     + QStringLiteral(" ") + hc::Texto(*ds, "NUM_DOCUMENTO"))
                                        .left(50));
        // The balance goes as text with two decimals, halves rounded up: 10.005 is handed over as
        // 10.01.
        dlg.dados->DefineSaldo(FormatCurr(QStringLiteral("0.00"), saldo.roundedHalfUp(2)));
        dlg->IDUsuario = DMClient->IDUsuario;
        Dialogs().ShowModal(dlg.janela.get());
        if (!dlg->bConfirmar) return;
        lancamento = dlg.dados->IdLancamento();
    }
    mostraSaldoEm(lancamento);
    hc::Aviso(QStringLiteral("Registro Pago / Baixado com sucesso."));
    alterou();
}

// Finds the development, block and lot a receivable belongs to. The three outputs are written only
// on success; on false the user has already been told, so callers just return.
bool TPainelReceberCliente::loteDoDocumento(int& empreendimento, QString& quadra, QString& lote)
{
    TClientDataSet& ds = *DMClient2->cdsLancamento_A_Receber;
    const QString doc = hc::Texto(ds, "NUM_DOCUMENTO");
    // The receivable's link row names the lot; without one, its document number.
    const std::optional<LoteDoDocumento> l = LeLoteDoLancamento(ds.FieldByName(QStringLiteral("ID")).AsInteger(), DMClient->idEmpresa_DM, doc);
    if (!l) {
        hc::Aviso(MensagemDocumentoSemLote(doc));
        return false;
    }
    empreendimento = l->idEmpreendimento;
    quadra = l->quadra;
    lote = l->numeroLote;
    return true;
}

// Works on one open instalment of a lot sale. The lot must be known before the window opens, so a
// receivable without one ends here. The list is read again when the window closes, whatever was
// done in it, as no confirmation is asked of it.
void TPainelReceberCliente::btnValorPresenteClick()
{
    // Settles or amortises the instalments: a payment.
    if (!hc::ConfereDireitoReceber(TDireitoAcao::Incluir, "receber / baixar contas à receber")) return;
    TClientDataSet* ds = DMClient2->cdsLancamento_A_Receber;
    if (hc::Vazio(ds)) {
        hc::Painel(QStringLiteral("Atenção...Nenhum Registro para ser Calculado."), hc::kModuloReceber);
        return;
    }
    const int id = IdAtual();
    if (BaixaReceber::Saldado(BaixaReceber::SaldoDoLancamento(id))) {
        hc::Aviso(QStringLiteral("Atenção...\nLançamento já Saldado, não pode ser calculado valor presente."));
        return;
    }
    int empreendimento = 0;
    QString quadra, lote;
    if (!loteDoDocumento(empreendimento, quadra, lote)) return;
    {
        DialogoLote<ICalculoValorPresente> dlg = DialogosLotes::Cria<ICalculoValorPresente>(
            DialogosLotes::kCalcularValorPresente, QStringLiteral("Calcular o Valor Presente Liquido"), this);
        if (!dlg) return;
        ICalculoValorPresente::Parcela p;
        p.mensagem = QStringLiteral("Calculo VPL");
        // A starting rate put in the window's data before it opens, not something read from the
        // receivable.
        p.taxaJuros = 1.0;
        const int parcela = ds->FieldByName(QStringLiteral("PARCELA")).AsInteger();
        const int de = ds->FieldByName(QStringLiteral("PARCELA_DE")).AsInteger();
        p.parcela = parcela;
        // The current instalment is counted among the remaining ones: parcel 3 of 10 gives 10 - 3
        // + 1 = 8, and the last one gives 1.
        p.restantes = de - parcela + 1;
        p.valorParcela = hc::Dinheiro(*ds, "VALOR");
        // What the window needs to find the sale's instalments and hand on the payment.
        p.numNota = hc::Texto(*ds, "NUM_NOTA");
        p.idCliente = ds->FieldByName(QStringLiteral("ID_CLIENTE")).AsInteger();
        p.idEmpresa = ds->FieldByName(QStringLiteral("ID_EMPRESA")).AsInteger();
        p.nomeCliente = DadoCliente("NOME");
        // The label joins the ID and the name, as in "15-" followed by the client's name.
        p.lote.cliente = QString::number(IdCliente()) + QStringLiteral("-") + DadoCliente("NOME");
        p.parcelaDe = QStringLiteral("Parcela: ") + QString::number(parcela) + QStringLiteral("/") + QString::number(de);
        p.lote.idEmpreendimento = empreendimento;
        p.lote.quadra = quadra;
        p.lote.numeroLote = lote;
        p.idUsuario = DMClient->IDUsuario;
        dlg.dados->DefineParcela(p);
        Dialogs().ShowModal(dlg.janela.get());
    }
    mostraSaldoEm(id);
}

// Needs the right to alter, not to include, since it changes instalments and settles none. Unlike
// the present value window, this one reports whether it was confirmed, and the list is read again
// only then.
void TPainelReceberCliente::btnReajusteClick()
{
    if (!hc::ConfereDireitoReceber(TDireitoAcao::Alterar, "alterar contas à receber")) return;
    TClientDataSet* ds = DMClient2->cdsLancamento_A_Receber;
    if (hc::Vazio(ds)) {
        hc::Painel(QStringLiteral("Atenção...Nenhum Registro para ser Reajustado."), hc::kModuloReceber);
        return;
    }
    const int id = IdAtual();
    int empreendimento = 0;
    QString quadra, lote;
    if (!loteDoDocumento(empreendimento, quadra, lote)) return;
    bool confirmou = false;
    {
        DialogoLote<IReajusteIGPM> dlg =
            DialogosLotes::Cria<IReajusteIGPM>(DialogosLotes::kReajusteIGPM, QStringLiteral("Reajuste IGP-M"), this);
        if (!dlg) return;
        IReajusteIGPM::Parcela p;
        p.mensagem = QStringLiteral("Reajuste Anual IGP-M");
        p.taxaJuros = 1.0;
        const int parcela = ds->FieldByName(QStringLiteral("PARCELA")).AsInteger();
        // The window opens with a range counted from the selected instalment: parcel 5 gives 5 as
        // the start and 17 as the end.
        p.parcelaInicio = parcela;
        p.parcelaFim = parcela + 12;
        p.lote.cliente = QString::number(IdCliente()) + QStringLiteral("-") + DadoCliente("NOME");
        p.idCliente = ds->FieldByName(QStringLiteral("ID_CLIENTE")).AsInteger();
        p.lote.idEmpreendimento = empreendimento;
        p.lote.quadra = quadra;
        p.lote.numeroLote = lote;
        p.numDocumentoFiltro = hc::Texto(*ds, "NUM_DOCUMENTO");
        p.numNota = hc::Texto(*ds, "NUM_NOTA");
        p.valorAnterior = hc::Dinheiro(*ds, "VALOR");
        p.idUsuario = DMClient->IDUsuario;
        dlg.dados->DefineParcela(p);
        Dialogs().ShowModal(dlg.janela.get());
        confirmou = dlg.dados->Confirmou();
    }
    if (confirmou) mostraSaldoEm(id);
}

// Acts on the payment current in the lower grid, not on the receivable above. The right required
// is that of deletion.
void TPainelReceberCliente::btnEstornarClick()
{
    // A reversal deletes the payment.
    if (!hc::ConfereDireitoReceber(TDireitoAcao::Excluir, "estornar pagamentos de contas à receber")) return;
    TClientDataSet* pg = DMClient2->cdsLancamento_A_Receber_PG;
    if (hc::Vazio(pg)) {
        hc::Aviso(QStringLiteral("Atenção...\nNenhum Registro para ser Excluido."));
        return;
    }
    // Read before the reversal, because the payment's row is gone afterwards and with it the link
    // to its receivable.
    const int lancamento = pg->FieldByName(QStringLiteral("ID_LANCAMENTO_A_RECEBER")).AsInteger();
    // The user's own payment, the supervisor password, then the cash movement, the row, its
    // audit row and the receivable's totals in one transaction.
    if (!BaixaReceber::Estorna(this, pg->FieldByName(QStringLiteral("ID")).AsInteger(), BaixaReceber::Carteira::Receber,
                               DMClient->bModuloLoteamento && !DMClient->bModuloEventos))
        return;
    // Stays in the view on screen. A receivable that was settled has a balance again and may no
    // longer be in the settled view; the first row is then the current one.
    reposiciona(lancamento, visao_);
    alterou();
}

// Chooses among three prints: the rent receipt in the rentals edition, the billing receipt for a
// charge without payments when the option allows it, and otherwise the receipt of the selected
// payment. The first case that fits ends the method.
void TPainelReceberCliente::btnReciboClick()
{
    TClientDataSet* pg = DMClient2->cdsLancamento_A_Receber_PG;
    TClientDataSet* ds = DMClient2->cdsLancamento_A_Receber;
    // The rentals edition prints the rent receipt: the day's payments when the charge has any,
    // the charges of that due date and rent otherwise.
    if (DMClient->bModuloImobiliaria && DM_Imob_Client && !hc::Vazio(ds)) {
        // Whether the lower grid holds a payment decides both the query used here and the layout
        // printed further down, so the two always agree.
        const bool pago = !hc::Vazio(pg);
        const bool achou =
            pago ? DM_Imob_Client->Seleciona_RelReciboAluguel(hc::Empresa(), IdCliente(),
                                                              pg->FieldByName(QStringLiteral("DT_PAGAMENTO")).AsDate(),
                                                              ds->FieldByName(QStringLiteral("NUM_NOTA")).AsInteger())
                 : DM_Imob_Client->Seleciona_RelReciboAluguelNaoPago(hc::Empresa(), IdCliente(),
                                                                     ds->FieldByName(QStringLiteral("DT_VENCIMENTO")).AsDate(),
                                                                     ds->FieldByName(QStringLiteral("NUM_NOTA")).AsInteger());
        if (!achou) {
            hc::Aviso(QStringLiteral("Nenhum registro a ser visualizado."));
            return;
        }
        if (auto rel = Relatorios::Cria(QStringLiteral("TfRelReciboAluguel"), nullptr))
            rel->Preview(rel->Layout(pago ? QStringLiteral("RLReport2") : QStringLiteral("RLReport1")), this);
        return;
    }
    if (opcoes_.reciboDeCobranca && !hc::Vazio(ds) && hc::Vazio(pg)) {
        reciboDeCobranca();
        return;
    }
    // Past this point both rows exist: the receipt takes the due date, parcel and original value
    // from the receivable and the amounts received from the payment.
    if (hc::Vazio(pg) || hc::Vazio(ds)) {
        hc::Aviso(QStringLiteral("Nenhum registro de pagamento a ser visualizado."));
        return;
    }
    const QString m = QStringLiteral("#,##0.00");
    // The clinic edition of the general form prints the clinic's arrangement.
    const auto layout = opcoes_.reciboDeCobranca && DMClient->bModuloClinica ? IComprovantePagamento::Clinica
                                                                             : IComprovantePagamento::Comprovante;
    // The fields are written through the receipt's interface and the preview is run by the form
    // behind it. Both must use the same layout, or the values would go to a sheet that is not the
    // one printed.
    auto rel = Relatorios::Cria<IComprovantePagamento>(QStringLiteral("TfRelComprovantePagtoAReceber"), nullptr);
    if (!rel) return;
    // The instalment paid: its own id and its parcel of the document.
    rel->SetCampo(QStringLiteral("rlID"), hc::Texto(*ds, "ID"), layout);
    rel->SetCampo(QStringLiteral("rlParcela"), hc::Texto(*ds, "PARCELA") + QStringLiteral("/") + hc::Texto(*ds, "PARCELA_DE"), layout);
    // A document's receipt names the document (a buffet order's number); the client's, the client.
    rel->SetCampo(QStringLiteral("rlIDCliente"), QString::number(opcoes_.numNota > 0 ? opcoes_.numNota : IdCliente()), layout);
    rel->SetCampo(QStringLiteral("rlNomeCliente"), DadoCliente("NOME"), layout);
    rel->SetCampo(QStringLiteral("rlDataVencimento"), hc::DataCurta(*ds, "DT_VENCIMENTO"), layout);
    rel->SetCampo(QStringLiteral("rlValorOriginal"), FormatCurr(m, hc::Dinheiro(*ds, "VALOR")), layout);
    rel->SetCampo(QStringLiteral("rlDataPagamento"), hc::DataCurta(*pg, "DT_PAGAMENTO"), layout);
    rel->SetCampo(QStringLiteral("rlValorPago"), FormatCurr(m, hc::Dinheiro(*pg, "VALOR")), layout);
    rel->SetCampo(QStringLiteral("rlDesconto"), FormatCurr(m, hc::Dinheiro(*pg, "VALOR_DESCONTO")), layout);
    rel->SetCampo(QStringLiteral("rlJuros"), FormatCurr(m, hc::Dinheiro(*pg, "VALOR_JUROS")), layout);
    rel->SetCampo(QStringLiteral("rlMulta"), FormatCurr(m, hc::Dinheiro(*pg, "VALOR_MULTA")), layout);
    rel->SetCampo(QStringLiteral("rlTipoPagto"), QStringLiteral("Contas a Receber"), layout);
    // The balance this payment left (later payments do not change its receipt).
    rel->SetCampo(QStringLiteral("rlSaldo"),
                 FormatCurr(m, BaixaReceber::SaldoAposPagamento(pg->FieldByName(QStringLiteral("ID")).AsInteger())), layout);
    rel->SetCampo(QStringLiteral("rlTipoDocPago"), QStringLiteral("Tipo Pagto.:") + hc::Texto(*pg, "lookupTipoPagamento"), layout);
    // Keeps the selected payment current after the preview, in case the report moves through the
    // list.
    TPosicaoPreservada posicao(*pg);
    rel.form->Preview(rel->Layout(layout), this);
}

// Prints a charge that has no payment yet, after a confirmation whose default is No. It fills only
// the fields of the receivable, as there are no payment values to show, and the balance is the one
// in the list.
void TPainelReceberCliente::reciboDeCobranca()
{
    BringApplicationToFront();
    if (MessageDlg(QStringLiteral("ATENÇÃO... Vencimento não saldado! Deseja imprimir o recibo de cobrança deste vencimento?"),
                   MsgType::Confirmation, mbYesNo, mbNo)
        != ModalResult::Yes)
        return;
    TClientDataSet& ds = *DMClient2->cdsLancamento_A_Receber;
    const QString m = QStringLiteral("#,##0.00");
    const auto layout = IComprovantePagamento::Recibo;
    auto rel = Relatorios::Cria<IComprovantePagamento>(QStringLiteral("TfRelComprovantePagtoAReceber"), nullptr);
    if (!rel) return;
    rel->SetCampo(QStringLiteral("rlID"), hc::Texto(ds, "ID"), layout);
    rel->SetCampo(QStringLiteral("rlParcela"), hc::Texto(ds, "PARCELA") + QStringLiteral("/") + hc::Texto(ds, "PARCELA_DE"), layout);
    rel->SetCampo(QStringLiteral("rlIDCliente"), QString::number(IdCliente()), layout);
    rel->SetCampo(QStringLiteral("rlNomeCliente"), DadoCliente("NOME"), layout);
    rel->SetCampo(QStringLiteral("rlDataVencimento"), hc::DataCurta(ds, "DT_VENCIMENTO"), layout);
    rel->SetCampo(QStringLiteral("rlValorOriginal"), FormatCurr(m, hc::Dinheiro(ds, "VALOR")), layout);
    rel->SetCampo(QStringLiteral("rlTipoPagto"), QStringLiteral("Contas a Receber"), layout);
    rel->SetCampo(QStringLiteral("rlSaldo"), FormatCurr(m, hc::Dinheiro(ds, "xSaldo")), layout);
    rel.form->Preview(rel->Layout(layout), this);
}

// An empty list is passed on as ID 0, so the case of no receivable is left to the function called.
void TPainelReceberCliente::ac_reimprimirBoletoExecute()
{
    reimpressao_boleto::Reimprime(this, hc::Vazio(DMClient2->cdsLancamento_A_Receber) ? 0 : IdAtual());
}

// The collection history is selected into the data module before the window is created. With no
// receivable the action does nothing.
void TPainelReceberCliente::ac_historicoCobrancaExecute()
{
    if (hc::Vazio(DMClient2->cdsLancamento_A_Receber)) return;
    DMClient2->SelecionaHistoricoCobrancaIDLanctoRec(IdAtual());
    TfrmConsultaHistoricoCobranca janela(this);
    Dialogs().ShowModal(&janela);
}

// Has the totals stored for the receivable calculated again. It changes stored values, so it asks
// for the right to alter; a failed calculation leaves the list and gives no success message.
void TPainelReceberCliente::ac_recalcularExecute()
{
    if (!hc::ConfereDireitoReceber(TDireitoAcao::Alterar, "alterar contas à receber")) return;
    if (hc::Vazio(DMClient2->cdsLancamento_A_Receber)) return;
    const int id = IdAtual();
    if (!DMClient2->RecalcularTotaisLancamento_A_Receber(id)) return;
    mostraSaldoEm(id);
    hc::Aviso(QStringLiteral("Registro recalculado com sucesso."));
}

// ------------------------------------------------------------------ "Histórico Cheque(s) Cliente"

TPainelChequesCliente::TPainelChequesCliente(QWidget* pai, TClientDataSet* cliente) : TPainelHistoricoCliente(pai, cliente)
{
    // The layout follows the life of a cheque: the list on top, then to whom it was passed on and
    // its flags, then its return and the payments made on it.
    setObjectName(QStringLiteral("PainelCheques"));
    auto* v = new QVBoxLayout(this);
    GridCheques = hc::Grade(this, "GridCheques", DMClient->cdsCheque_Externo);
    v->addWidget(GridCheques, 3);
    auto* meio = new QHBoxLayout;
    auto* rep = new QGroupBox(QStringLiteral("Dados - Cheque Repassado"), this);
    auto* rv = new QVBoxLayout(rep);
    GridRepassado = hc::Grade(rep, "GridRepassado", DMClient->cdsCheque_Externo_Repassado);
    rv->addWidget(GridRepassado);
    meio->addWidget(rep, 2);
    auto* info = new QGroupBox(QStringLiteral(" Informações : "), this);
    auto* iv = new QGridLayout(info);
    iv->setVerticalSpacing(2);
    // Ticks that show the cheque's flags and take no click.
    auto marca = [info, iv](const char* nome, const QString& texto, int linha, int coluna) {
        auto* c = new QCheckBox(texto, info);
        c->setObjectName(QString::fromLatin1(nome));
        // Mouse and keyboard are both shut out, so the ticks change only through CarregaDetalhes
        // and never disagree with the cheque by a user's click.
        c->setAttribute(Qt::WA_TransparentForMouseEvents);
        c->setFocusPolicy(Qt::NoFocus);
        iv->addWidget(c, linha, coluna);
        return c;
    };
    chkDevolvido = marca("chkChDevolvido", QStringLiteral("Cheque Devolvido."), 0, 0);
    chkRepassado = marca("chkChRepassado", QStringLiteral("Cheque Repassado para terceiros."), 0, 1);
    chkDepositado = marca("chkChDepositado", QStringLiteral("Cheque Depositado."), 1, 0);
    chkAntecipado = marca("chkChAntecipado", QStringLiteral("Cheque Antecipado"), 1, 1);
    auto* conta = new QHBoxLayout;
    lblContaOperacao = new QLabel(QStringLiteral("Nº da Conta da Operação :"), info);
    lblContaOperacao->setObjectName(QStringLiteral("lblContaOperacao"));
    lblNumContaOperacao = new QLabel(info);
    lblNumContaOperacao->setObjectName(QStringLiteral("lblNumContaOperacao"));
    conta->addWidget(lblContaOperacao);
    conta->addWidget(lblNumContaOperacao);
    conta->addStretch();
    iv->addLayout(conta, 2, 0, 1, 2);
    meio->addWidget(info, 1);
    v->addLayout(meio, 1);
    auto* dev = new QGroupBox(QStringLiteral("Dados - Cheque Devolvido"), this);
    auto* dv = new QVBoxLayout(dev);
    GridDevolvido = hc::Grade(dev, "GridDevolvido", DMClient->cdsCheque_Externo_Devolvido);
    GridDevPagamentos = hc::Grade(dev, "GridDevPagamentos", DMClient->cdsCheque_Externo_Dev_Pagto);
    dv->addWidget(GridDevolvido);
    dv->addWidget(GridDevPagamentos);
    v->addWidget(dev, 2);
    // Only a click reads the details of another cheque here; Carrega does it for the first one
    // after a reading.
    connect(GridCheques, &QTableView::clicked, this, [this] { RunHandler([this] { CarregaDetalhes(); }); });
    // The account has nothing to show until a cheque with an operation is current; ContaDaOperacao
    // brings both labels back.
    lblContaOperacao->hide();
    lblNumContaOperacao->hide();
}

// Reads the cheques of the client in the current company, earliest due date first, and then the
// details of the current one. A `numNota` of zero or more narrows them to one document.
void TPainelChequesCliente::Carrega()
{
    DMClient->LocalizaCliente_Lookup(SqlFragment(QStringLiteral(" and ID_EMPRESA = ?"), {hc::Empresa()}),
                                     SqlFragment(QStringLiteral(" Order By NOME ")));
    SqlFragment filtro(QStringLiteral(" and ID_EMPRESA = ? and ID_CLIENTE = ?"), {hc::Empresa(), IdCliente()});
    if (numNota >= 0)
        filtro.append(SqlFragment(colunaNumero == QLatin1String("NUM_PEDIDO") ? QStringLiteral(" and NUM_PEDIDO = ?")
                                                                              : QStringLiteral(" and NUM_NOTA = ?"),
                                  {numNota}));
    DMClient->SelecionarChequeExterno(filtro, SqlFragment(QStringLiteral(" Order By VENCIMENTO, VALOR ")));
    hc::Colunas(GridCheques, DMClient->cdsCheque_Externo,
                {{"ID", "ID"}, {"NUM_NOTA", "Nº Nota"}, {"NUM_CHEQUE", "Nº Cheque"}, {"EMISSAO", "Emissão"},
                 {"VENCIMENTO", "Vencimento"}, {"xValor", "Valor"}, {"CPF", "CPF"}, {"CNPJ", "CNPJ"},
                 {"CORRENTISTA", "Correntista"}, {"xCH_Repassado", "Repassado"}, {"xCH_Devolvido", "Devolvido"},
                 {"AVALISTA_TERCEIRO", "Avalista/Terceiro"}});
    CarregaDetalhes();
}

// Reads the three detail lists for the current cheque and sets the ticks and the account from the
// same row. It must run each time the current cheque changes.
void TPainelChequesCliente::CarregaDetalhes()
{
    TClientDataSet* ch = DMClient->cdsCheque_Externo;
    // With no cheque the queries run for ID -1, so the details of an earlier cheque are cleared
    // instead of staying on screen.
    const int id = hc::Vazio(ch) ? -1 : ch->FieldByName(QStringLiteral("ID")).AsInteger();
    DMClient->SelecionarChequeExternoRepassadoID(id);
    DMClient->SelecionarChequeExternoDevolvidoID(id);
    DMClient->SelecionarChequeExternoDevolvido_PG(id);
    hc::Colunas(GridRepassado, DMClient->cdsCheque_Externo_Repassado,
                {{"MOTIVO", "Motivo do Repasse"}, {"NOME_REPASSE", "Nome para quem repassou"}, {"DATA_REPASSE", "Data Repasse"}});
    hc::Colunas(GridDevolvido, DMClient->cdsCheque_Externo_Devolvido,
                {{"DATA_DEVOLUCAO", "Dt.Devolução"}, {"TOTAL_PAGO", "Total Pago"}, {"DATA_QUITACAO", "Dt.Quitação"},
                 {"QUITADO", "Cheque Quitado"}, {"DT_ULT_PAGTO", "Últ. Pagto."}, {"TOTAL_MULTA", "Total Multa"},
                 {"TOTAL_JUROS", "Total Juros"}, {"TOTAL_DESCONTO", "Total Desconto"}, {"QTD_PAGTOS", "Qtd. Pagtos."},
                 {"xSaldo", "Saldo a Pagar"}});
    hc::Colunas(GridDevPagamentos, DMClient->cdsCheque_Externo_Dev_Pagto,
                {{"ID", "ID"}, {"PARCELA_PG", "Parcela"}, {"DT_PAGAMENTO", "Dt.Pagamento"}, {"VALOR", "Valor"},
                 {"TAXA_DESCONTO", "% Desc."}, {"VALOR_DESCONTO", "Desconto"}, {"TAXA_JUROS", "% Juros"},
                 {"VALOR_JUROS", "Juros"}, {"TAXA_MULTA", "% Multa"}, {"VALOR_MULTA", "Multa"},
                 {"lookupTipoPagamento", "Tipo Pagamento"}});
    // Only the exact text "S" ticks a box; an empty list leaves them all clear.
    auto flag = [ch](const char* campo) { return !hc::Vazio(ch) && hc::Texto(*ch, campo) == QLatin1String("S"); };
    chkDevolvido->setChecked(flag("CH_DEVOLVIDO"));
    chkRepassado->setChecked(flag("CH_REPASSADO"));
    chkDepositado->setChecked(flag("CH_DEPOSITADO"));
    chkAntecipado->setChecked(flag("CH_ANTECIPADO"));
    ContaDaOperacao();
}

// Shows the account of the operation a cheque took part in. The labels are hidden and cleared
// first, so a cheque without an operation, or one whose query finds nothing, shows no account from
// the cheque before.
void TPainelChequesCliente::ContaDaOperacao()
{
    lblContaOperacao->hide();
    lblNumContaOperacao->hide();
    lblNumContaOperacao->clear();
    TClientDataSet* ch = DMClient->cdsCheque_Externo;
    if (hc::Vazio(ch)) return;
    const int id = ch->FieldByName(QStringLiteral("ID")).AsInteger();
    // The deposit's account, then the anticipation's, which stands when the cheque had both.
    const std::pair<const char*, const char*> operacoes[] = {{"CH_DEPOSITADO", "Depositado"}, {"CH_ANTECIPADO", "Antecipado"}};
    for (const auto& [flag, tipo] : operacoes) {
        if (hc::Texto(*ch, flag) != QLatin1String("S")) continue;
        // The placeholder %1 receives a column name from the fixed pair list above; the cheque and
        // the company go as parameters.
        const SqlFragment parte(QStringLiteral(" and CHEX.ID = ? and CHEX.ID_EMPRESA = ? and CHEX.%1 = 'S' ").arg(QString::fromLatin1(flag)),
                                {id, hc::Empresa()});
        if (!DMClient2->SelecionarControle_Cheque_Externo(parte, parte, SqlFragment())) continue;
        TClientDataSet* r = DMClient2->cdsControle_Cheque_Externo;
        QString conta;
        bool doTipo = false;
        // The first row of the wanted type wins and ends the loop; until one appears, the first
        // account found is kept as a fallback. Rows with accounts 111 of another type and 222 of
        // the wanted type give 222; without the second row the result is 111.
        for (r->First(); !r->Eof() && !doTipo; r->Next()) {
            doTipo = hc::Texto(*r, "TIPOOPERACAO") == QLatin1String(tipo);
            if (doTipo || conta.isEmpty()) conta = hc::Texto(*r, "NUM_CONTA");
        }
        // Written once for each flag that is set, so the second pass replaces the account of the
        // first.
        lblNumContaOperacao->setText(conta);
        lblContaOperacao->show();
        lblNumContaOperacao->show();
    }
}

// ------------------------------------------------------------------ booking cards

namespace {
// Height in pixels of one card. The limit of the scroll area is calculated from it, so changing it
// here keeps seven cards in view.
const int kAlturaCartao = 56;
}

// Prepares an empty scrolling column; the cards are added later by Mostra. The stretch at the end
// of the column keeps a few cards together at the top instead of spreading them over the height.
TCartoesAgenda::TCartoesAgenda(QWidget* pai) : QWidget(pai)
{
    setObjectName(QStringLiteral("CartoesAgenda"));
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(0, 0, 0, 0);
    Rolagem = new QScrollArea(this);
    Rolagem->setObjectName(QStringLiteral("RolagemAgenda"));
    Rolagem->setWidgetResizable(true);
    conteudo_ = new QWidget(Rolagem);
    lista_ = new QVBoxLayout(conteudo_);
    lista_->setSpacing(4);
    lista_->addStretch();
    // The content must be handed over after its layout is in place; from then on the scroll area
    // owns it.
    Rolagem->setWidget(conteudo_);
    // Seven cards in view; the rest scroll.
    Rolagem->setMaximumHeight(7 * (kAlturaCartao + lista_->spacing()) + 4);
    v->addWidget(Rolagem);
}

// Replaces all the cards by one for each row of the data set, in its order. The values are copied
// into labels, so the cards do not follow later changes until this is called again.
void TCartoesAgenda::Mostra(TClientDataSet* ds)
{
    // Deleting a card also takes its labels with it and removes it from the layout. The list is
    // cleared at once so that no deleted pointer remains in it, even when there are no new rows.
    for (QWidget* c : cartoes_) delete c;
    cartoes_.clear();
    if (hc::Vazio(ds)) return;
    TPosicaoPreservada posicao(*ds);
    int i = 0;
    for (ds->First(); !ds->Eof(); ds->Next(), ++i) {
        auto* c = new QFrame(conteudo_);
        // The position goes into the object name: the first row's card is CartaoAgenda0, matching
        // the index TextosCartao takes.
        c->setObjectName(QStringLiteral("CartaoAgenda%1").arg(i));
        c->setFrameShape(QFrame::StyledPanel);
        c->setFixedHeight(kAlturaCartao);
        auto* g = new QGridLayout(c);
        g->setContentsMargins(6, 3, 6, 3);
        g->setVerticalSpacing(1);
        auto* nome = new QLabel(hc::Texto(*ds, "NOME"), c);
        QFont f = nome->font();
        f.setBold(true);
        nome->setFont(f);
        g->addWidget(nome, 0, 0, 1, 4);
        const QString hora = QStringLiteral("hh:mm");
        // The field may hold a time, a date with time or plain text. The first two come out as
        // hours and minutes, so 19:30:00 gives "19:30", and anything else is shown as it is. A
        // missing or null field gives an empty text.
        auto horario = [ds, &hora](const char* campo) {
            TField* x = ds->FindField(QString::fromLatin1(campo));
            if (!x || x->IsNull()) return QString();
            const QVariant v = x->Value();
            if (v.metaType().id() == QMetaType::QTime) return v.toTime().toString(hora);
            if (v.metaType().id() == QMetaType::QDateTime) return v.toDateTime().time().toString(hora);
            return x->AsString();
        };
        const std::pair<QString, QString> linhas[] = {
            {QStringLiteral("Local / Salão :"), hc::Texto(*ds, "LOCAL_SALAO_EVENTO")},
            {QStringLiteral("Tipo de Evento :"), hc::Texto(*ds, "TIPODOEVENTO")},
            {QStringLiteral("Horário Inicial:"), horario("HORARIO_INICIO")},
            {QStringLiteral("Horário final:"), horario("HORARIO_FIM")},
            {QStringLiteral("Vendedor(a):"), hc::Texto(*ds, "VENDEDORAGENDA")},
            {QStringLiteral("Data :"), hc::DataCurta(*ds, "DATA_EVENTO")}};
        int n = 0;
        for (const auto& [rotulo, valor] : linhas) {
            auto* l = new QLabel(rotulo + QLatin1Char(' ') + valor, c);
            // The bare value is kept beside the caption so that TextosCartao can return it without
            // cutting the label's text apart.
            l->setProperty("valor", valor);
            // Three values to a line below the name: n = 4, the salesperson, goes to row 1 + 4 / 3
            // = 2 and column 4 % 3 = 1.
            g->addWidget(l, 1 + n / 3, n % 3);
            ++n;
        }
        nome->setProperty("valor", nome->text());
        // Inserted just before the stretch, which has to stay last; that also keeps the cards in
        // the order of the rows.
        lista_->insertWidget(lista_->count() - 1, c);
        cartoes_.push_back(c);
    }
}

// Returns the values shown on a card without their captions, the name first and then the six lines
// in the order they were created. An index out of range gives an empty list.
QStringList TCartoesAgenda::TextosCartao(int i) const
{
    QStringList t;
    if (i < 0 || i >= int(cartoes_.size())) return t;
    for (QLabel* l : cartoes_[size_t(i)]->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) t << l->property("valor").toString();
    return t;
}
