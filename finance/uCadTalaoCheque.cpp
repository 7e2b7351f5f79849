/*
 * Keeps the company's cheque books and, on a second tab, the cheques issued from the current book.
 * The methods share two datasets of DMClient2: cdsCheque_Talao holds the books, and
 * cdsCheque_Interno the cheques of the book that IDTalao gives. CarregaCheques and sbFiltrarClick
 * select cheques and both end in totais, which counts and sums what was loaded; the dialogs that
 * enter or change a cheque are followed by a reload. The cheque tab is hidden while a book is
 * being entered or changed. Deleting a cheque takes its bank statement entry along in one
 * transaction, and the cheque prints first select their data through leCheque.
 */
#include "finance/uCadTalaoCheque.h"

#include "finance/ControlesFinanca.h"
#include "data/SqlFragment.h"
#include "data/ExclusaoAuditada.h"
#include "data/Transacao.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "data/uLog.h"
#include "data/finance/SaldoBancario.h"
#include "finance/uChequeInternoStatus.h"
#include "finance/uChequeIntertoCad.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DataSetTableModel.h"
#include "platform/DateTime.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"
#include "formparts/CadastroControles.h"
#include "data/reports/uDMRelClient.h"
#include "formparts/uParamRelDinamico.h"
#include "formparts/Relatorios.h"
#include "formparts/RelatoriosFinanceiros.h"
#include "shell/base/DBControls.h"
#include "shell/base/FormBaseHooks.h"
#include "shell/base/uFormBaseConsulta.h"
#include "shell/uSenhaMaster.h"
#include "shell/util/uFuncoes.h"

#include <QDateEdit>
#include <QFormLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace ucadtalaocheque {

const QString kModulo = QStringLiteral("Modulo - TALÃO DE CHEQUE");

// Gives 0 when there is no data module, instead of reading through a null pointer.
int empresaTalao() { return DMClient ? DMClient->idEmpresa_DM : 0; }

// Only shows the message and comes back; unlike a refusal by exception, the caller has to return
// by itself.
void avisoTalao(const QString& texto)
{
    BringApplicationToFront();
    ShowMessage(texto);
}

}  // namespace ucadtalaocheque

using ucadtalaocheque::avisoTalao;

// Selects the books, moves the base's field group to a tab of its own, builds the cheque tab and
// connects the signals last. Inserting and choosing tabs along the way therefore does not yet set
// the toolbar or select cheques.
TfCadTalaoCheque::TfCadTalaoCheque(QWidget* parent) : TfFormBase(parent)
{
    setObjectName(QStringLiteral("fCadTalaoCheque"));
    setWindowTitle(QStringLiteral("Talão de Cheque"));
    if (!DMClient2) throw EKorva(QStringLiteral("Módulo de dados não criado"));
    TClientDataSet* ds = DMClient2->cdsCheque_Talao;
    // This fragment brings its own "where", and the company goes in as a parameter. The row with
    // ID 0 is left out, which lets IDTalao use 0 for "no book".
    DMClient2->SelecionaChequeTalao_Crud(SqlFragment(QStringLiteral(" where ID_EMPRESA = ? and ID <> 0"), {ucadtalaocheque::empresaTalao()}),
                                         SqlFragment(QStringLiteral(" order by ID desc")));
    // The books were already selected just above, with the company condition and the newest ID
    // first.
    bNaoAbrirDsPrincipal = true;
    SetDsPrinc(ds);
    GridColunas({QStringLiteral("ID"), QStringLiteral("DATA_RECEBIDO"), QStringLiteral("NUM_INICIO"), QStringLiteral("NUM_FIM"),
                 QStringLiteral("ID_BANCO_CONTA")});
    TitulosGrade({{QStringLiteral("DATA_RECEBIDO"), QStringLiteral("Dt. Recebido")}, {QStringLiteral("NUM_INICIO"), QStringLiteral("Nº Inicial")},
                  {QStringLiteral("NUM_FIM"), QStringLiteral("Nº Final")}, {QStringLiteral("ID_BANCO_CONTA"), QStringLiteral("Conta Bancária")}});

    tsCadastro = new QWidget(PaginaExtra);
    tsCadastro->setObjectName(QStringLiteral("tsCadastro"));
    tsEmissao = new QWidget(PaginaExtra);
    tsEmissao->setObjectName(QStringLiteral("tsEmissao"));
    PaginaExtra->insertTab(0, tsCadastro, QStringLiteral("Cadastro"));
    PaginaExtra->insertTab(1, tsEmissao, QStringLiteral("Emissão de Cheque"));
    // The two tabs inserted in front shift the base's pages, so their positions are looked up and
    // not written as numbers.
    PaginaExtra->setTabVisible(PaginaExtra->indexOf(tshCadastroExtra), false);
    PaginaExtra->setTabVisible(PaginaExtra->indexOf(tshHistorio), false);
    PaginaExtra->setCurrentWidget(tsCadastro);
    PaginaExtra->setVisible(true);

    auto* cad = new QVBoxLayout(tsCadastro);
    // The group leaves the base's page with its layout, so the fields added to it from here on
    // appear in this tab.
    GroupBox1->setParent(tsCadastro);
    GroupBox1->setTitle(QStringLiteral("  Dados do Talão  "));
    cad->addWidget(GroupBox1);
    AddCampo(QStringLiteral("ID"), QStringLiteral("ID"), true)->setFocusPolicy(Qt::NoFocus);
    edtNumInicio = AddCampo(QStringLiteral("NUM_INICIO"), QStringLiteral("Nº Inicial"));
    AddCampo(QStringLiteral("NUM_FIM"), QStringLiteral("Nº Final"));
    AddCampo(QStringLiteral("DATA_RECEBIDO"), QStringLiteral("Dt.Recebido"));
    AddCampo(QStringLiteral("DATA_DESBLOQUEIO"), QStringLiteral("Dt.Desbloqueio"));
    // The record stores the account's ID while the list shows its number. FormShow selects the
    // accounts and reloads the list.
    cboConta = new TDBComboLookup(ds, QStringLiteral("ID_BANCO_CONTA"), DMClient2->cdsBanco_Conta, QStringLiteral("ID"),
                                  QStringLiteral("NUM_CONTA"), GroupBox1);
    cboConta->setObjectName(QStringLiteral("cboConta"));
    GroupBox1Layout->addRow(QStringLiteral("Conta Bancária"), cboConta);
    AddCampo(QStringLiteral("ASSINADO_POR"), QStringLiteral("Os cheques são assinados por :"));
    auto* dados = new QGroupBox(QStringLiteral(" Dados da Conta : "), tsCadastro);
    lblDadosConta = new QLabel(dados);
    lblDadosConta->setObjectName(QStringLiteral("lblDadosConta"));
    (new QVBoxLayout(dados))->addWidget(lblDadosConta);
    cad->addWidget(dados);
    cad->addStretch();

    auto* em = new QVBoxLayout(tsEmissao);
    lblCabecalho = new QLabel(tsEmissao);
    lblCabecalho->setObjectName(QStringLiteral("lblCabecalho"));
    em->addWidget(lblCabecalho);
    auto* botoes = new QHBoxLayout;
    sbInserir = controles_financa::Botao(tsEmissao, "sbInserir", QStringLiteral("Inserir"));
    sbAlterar = controles_financa::Botao(tsEmissao, "sbAlterar", QStringLiteral("Alterar"));
    sbExcluir = controles_financa::Botao(tsEmissao, "sbExcluir", QStringLiteral("Excluir"));
    sbStatus = controles_financa::Botao(tsEmissao, "sbStatus", QStringLiteral("Informe o Status do Cheque"));
    sbCopiaCheque = controles_financa::Botao(tsEmissao, "sbCopiaCheque", QStringLiteral("Cópia de Cheque"));
    sbImpressaoCheque = controles_financa::Botao(tsEmissao, "sbImpressaoCheque", QStringLiteral("Impressão do Cheque"));
    for (QPushButton* b : {sbInserir, sbAlterar, sbExcluir, sbStatus, sbCopiaCheque, sbImpressaoCheque}) botoes->addWidget(b);
    botoes->addStretch();
    em->addLayout(botoes);
    auto* filtro = new QHBoxLayout;
    edtObsFiltro = new QLineEdit(tsEmissao);
    edtObsFiltro->setObjectName(QStringLiteral("edtObsFiltro"));
    Maiusculas(edtObsFiltro);
    dtInicio = controles_financa::CampoData(tsEmissao, "dtInicio");
    dtFim = controles_financa::CampoData(tsEmissao, "dtFim");
    edtValorFiltro = new QLineEdit(tsEmissao);
    edtValorFiltro->setObjectName(QStringLiteral("edtValorFiltro"));
    // Lets digits and commas through, so "1234,56" can be typed but not "1.234,56" or a minus
    // sign. The pattern still admits "1,2,3"; whether the text is an amount is decided by
    // LeValorDigitado when filtering. The edit is the parent because setValidator takes no
    // ownership.
    edtValorFiltro->setValidator(new QRegularExpressionValidator(QRegularExpression(QStringLiteral("[0-9,]*")), edtValorFiltro));
    sbFiltrar = controles_financa::Botao(tsEmissao, "sbFiltrar", QStringLiteral("Filtrar"));
    filtro->addWidget(new QLabel(QStringLiteral("Obs. :"), tsEmissao));
    filtro->addWidget(edtObsFiltro, 1);
    filtro->addWidget(new QLabel(QStringLiteral("Vencimento :"), tsEmissao));
    filtro->addWidget(dtInicio);
    filtro->addWidget(new QLabel(QStringLiteral("à"), tsEmissao));
    filtro->addWidget(dtFim);
    filtro->addWidget(new QLabel(QStringLiteral("Valor :"), tsEmissao));
    filtro->addWidget(edtValorFiltro);
    filtro->addWidget(sbFiltrar);
    em->addLayout(filtro);
    gridCheques = new QTableView(tsEmissao);
    gridCheques->setObjectName(QStringLiteral("gridCheques"));
    gridCheques->setSelectionBehavior(QAbstractItemView::SelectRows);
    gridCheques->setEditTriggers(QAbstractItemView::NoEditTriggers);
    gridCheques->verticalHeader()->setVisible(false);
    gridCheques->horizontalHeader()->setStretchLastSection(true);
    // Bound once to the shared dataset: later selects change the rows under the same grid, and
    // totais arranges the columns again after each one.
    BindGrid(gridCheques, DMClient2->cdsCheque_Interno);
    connect(gridCheques->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int c) { gridChequesTitleClick(c); });
    em->addWidget(gridCheques, 1);
    auto* rodape = new QHBoxLayout;
    lblQuantidade = new QLabel(tsEmissao);
    lblQuantidade->setObjectName(QStringLiteral("lblQuantidade"));
    lblTotal = new QLabel(tsEmissao);
    lblTotal->setObjectName(QStringLiteral("lblTotal"));
    sbRelResumido = controles_financa::Botao(tsEmissao, "sbRelResumido", QStringLiteral("Relatório Resumido no Período"));
    rodape->addWidget(new QLabel(QStringLiteral("Quantidade emitidos :"), tsEmissao));
    rodape->addWidget(lblQuantidade);
    rodape->addWidget(new QLabel(QStringLiteral("Total emitidos :"), tsEmissao));
    rodape->addWidget(lblTotal);
    rodape->addStretch();
    rodape->addWidget(sbRelResumido);
    em->addLayout(rodape);

    liga(sbInserir, &TfCadTalaoCheque::sbInserirClick);
    liga(sbAlterar, &TfCadTalaoCheque::sbAlterarClick);
    liga(sbExcluir, &TfCadTalaoCheque::sbExcluirClick);
    liga(sbStatus, &TfCadTalaoCheque::sbStatusClick);
    liga(sbCopiaCheque, &TfCadTalaoCheque::sbCopiaChequeClick);
    liga(sbImpressaoCheque, &TfCadTalaoCheque::sbImpressaoChequeClick);
    liga(sbFiltrar, &TfCadTalaoCheque::sbFiltrarClick);
    liga(sbRelResumido, &TfCadTalaoCheque::sbRelResumidoClick);
    // Choosing another account refreshes the bank details at once, before the book is saved.
    connect(cboConta, &TDBComboLookup::Escolhido, this, [this] { RunHandler([this] { dadosConta(); }); });
    connect(PaginaExtra, &QTabWidget::currentChanged, this, [this] {
        // abaCheques changes the tabs from code while this flag is set; those changes must not
        // switch the toolbar or select cheques.
        if (carregando_) return;
        RunHandler([this] {
            const bool cheques = PaginaExtra->currentWidget() == tsEmissao;
            barra(cheques);
            // The cheques are selected when their tab is opened, so working on the book's data
            // alone costs no query for them.
            if (cheques) CarregaCheques();
        });
    });
}

// Connects a button to a method through RunHandler, so that all the buttons wired here run under
// the same handling. The member pointer is captured by value, since the click comes long after
// this call has ended.
void TfCadTalaoCheque::liga(QAbstractButton* b, void (TfCadTalaoCheque::*handler)())
{
    connect(b, &QAbstractButton::clicked, this, [this, handler] { RunHandler([this, handler] { (this->*handler)(); }); });
}

// Returns 0 when the dataset is closed or empty; the callers test for it before working on a book.
int TfCadTalaoCheque::IDTalao() const
{
    TClientDataSet* ds = DsPrinc();
    return ds && ds->Active() && !ds->IsEmpty() ? ds->FieldByName(QStringLiteral("ID")).AsInteger() : 0;
}

// Allows the deletion only on a count of exactly zero. A failed query gives null, which toInt
// would turn into 0, so null is tested first and keeps the book.
bool TfCadTalaoCheque::ExcluiDependentes()
{
    // Counted inside the deletion's transaction: a cheque another station just entered counts.
    const QVariant n = DMClient2->ConsultaValor(
        QStringLiteral("select count(*) from CHEQUE_INTERNO where ID_CHEQUE_TALAO = ? and ID <> 0"), {IDTalao()},
        QStringLiteral("Cheques do Talão"));
    if (n.isNull()) return false;  // the query showed its error
    if (n.toInt() == 0) return true;
    BringApplicationToFront();
    ShowMessage(QStringLiteral("Atenção...\nEste Talão possui %1 cheque(s) emitido(s) e não pode ser excluído.\n"
                               "Exclua antes os cheques do talão.")
                    .arg(n.toInt()));
    return false;
}

void TfCadTalaoCheque::FormShow()
{
    // The accounts dataset is shared, so a filter left on it would shorten the list. The combo is
    // reloaded after the select, or it would still offer the earlier rows.
    DMClient2->cdsBanco_Conta->SetFiltered(false);
    DMClient2->SelecionarContaBancaria(SqlFragment(QStringLiteral(" where ID_EMPRESA = ? and ID <> 0"), {ucadtalaocheque::empresaTalao()}));
    cboConta->ReloadList();
    // The period proposed for the filter is a single day, today at both ends.
    dtInicio->setDate(Clock::Today());
    dtFim->setDate(Clock::Today());
    TfFormBase::FormShow();
}

// On the cheque tab the actions that work on the book are hidden. On the other tab each comes back
// only if the user's level allows it, so with NivelExcluir false the delete action is hidden on
// both; cancel and save depend on no level.
void TfCadTalaoCheque::barra(bool cheques)
{
    const std::pair<QAction*, bool> acoes[] = {{ac_incluir, NivelIncluir}, {ac_alterar, NivelAlterar}, {ac_excluir, NivelExcluir},
                                               {ac_visualizar, NivelConsultar}, {ac_imprimir, NivelImprimir},
                                               {ac_cancelar, true}, {ac_salvar, true}, {ac_exportacao, NivelImprimir}};
    for (const auto& [a, permitido] : acoes) a->setVisible(!cheques && permitido);
    // The navigation actions stay on both tabs and carry a text only on the cheque tab.
    ac_nav_primeiro->setText(cheques ? QStringLiteral("Primeiro") : QString());
    ac_nav_anterior->setText(cheques ? QStringLiteral("Anterior") : QString());
    ac_nav_proximo->setText(cheques ? QStringLiteral("Próximo") : QString());
    ac_nav_ultimo->setText(cheques ? QStringLiteral("Último") : QString());
}

// Shows or hides the cheque tab. Hiding also goes to the book's data; showing leaves the user on
// the current page.
void TfCadTalaoCheque::abaCheques(bool mostrar)
{
    // currentChanged is emitted during the calls below, not later, so setting the flag around them
    // is enough to keep its handler quiet.
    carregando_ = true;
    PaginaExtra->setTabVisible(PaginaExtra->indexOf(tsEmissao), mostrar);
    if (!mostrar) PaginaExtra->setCurrentWidget(tsCadastro);
    carregando_ = false;
}

// Shows the bank details of the account in the current record, which may be a choice not saved
// yet. Without an account, or when the select finds none, the label is emptied so that another
// account's details do not stay beside this book.
void TfCadTalaoCheque::dadosConta()
{
    TClientDataSet* ds = DsPrinc();
    const int conta = ds && ds->Active() && !ds->IsEmpty() ? ds->FieldByName(QStringLiteral("ID_BANCO_CONTA")).AsInteger() : 0;
    if (conta <= 0 || !DMClient2->SelecionaDadosContaBancaria(conta)) {
        lblDadosConta->clear();
        return;
    }
    TClientDataSet* d = DMClient2->cdsCheque_TalaoDados;
    auto v = [d](const char* c) { return d->FieldByName(QString::fromLatin1(c)).AsString(); };
    lblDadosConta->setText(QStringLiteral("Banco : ") + v("BANCO_CODIGO") + QStringLiteral(" - ") + v("BANCO_NOME")
                           + QStringLiteral("\nCorrentista : ") + v("CORRENTISTA") + QStringLiteral("\nAgência : ") + v("AGENCIA")
                           + QStringLiteral("   Conta : ") + v("NUM_CONTA") + QStringLiteral("\nGerente : ") + v("GERENTE")
                           + QStringLiteral("\nFones : ") + v("FONE1") + QStringLiteral("  ") + v("FONE2")
                           + QStringLiteral("\nOutros Contatos : ") + v("CONTATO") + QStringLiteral("\nTipo da Conta : ") + v("xTipoConta"));
}

void TfCadTalaoCheque::pagCadastroShow()
{
    TfFormBase::pagCadastroShow();
    dadosConta();
}

// The base call opens the new record that the next lines fill. The cheque tab goes away because a
// book not saved yet has no cheques to show.
void TfCadTalaoCheque::ac_incluirExecute()
{
    TfFormBase::ac_incluirExecute();
    TClientDataSet* ds = DsPrinc();
    ds->FieldByName(QStringLiteral("NUM_INICIO")).SetAsInteger(0);
    ds->FieldByName(QStringLiteral("NUM_FIM")).SetAsInteger(0);
    ds->FieldByName(QStringLiteral("DATA_RECEBIDO")).SetAsDate(Clock::Today());
    abaCheques(false);
    edtNumInicio->setFocus();
}

void TfCadTalaoCheque::ac_alterarExecute()
{
    TfFormBase::ac_alterarExecute();
    // If the base did not open the record for editing, the cheque tab stays as it was.
    if (!EmEdicaoDataSet(DsPrinc())) return;
    abaCheques(false);
    edtNumInicio->setFocus();
}

void TfCadTalaoCheque::ac_cancelarExecute()
{
    TfFormBase::ac_cancelarExecute();
    abaCheques(true);
}

// Checks the account and the number range while a record is open, then saves through the base. A
// failed check returns with the record still open; with no open record the checks are skipped and
// the base decides.
void TfCadTalaoCheque::ac_salvarExecute()
{
    TClientDataSet* ds = DsPrinc();
    if (EmEdicaoDataSet(ds)) {
        // Brings what is still in the edits into the record, whose fields are checked below.
        UpdateRecordOf(this, ds);
        if (ds->FieldByName(QStringLiteral("ID_BANCO_CONTA")).AsInteger() <= 0) {
            avisoTalao(QStringLiteral("Atenção...\nÉ necessário informar a conta bancária."));
            // The account list is on this page, and the focus can only be seen there once the page
            // is showing.
            PaginaExtra->setCurrentWidget(tsCadastro);
            cboConta->setFocus();
            return;
        }
        // Equal numbers pass: 101 to 101 is a book of one cheque, while 101 to 100 is refused.
        if (ds->FieldByName(QStringLiteral("NUM_FIM")).AsInteger() < ds->FieldByName(QStringLiteral("NUM_INICIO")).AsInteger()) {
            avisoTalao(QStringLiteral("Atenção...\nO Nº Final deve ser maior ou igual ao Nº Inicial."));
            edtNumInicio->setFocus();
            return;
        }
    }
    TfFormBase::ac_salvarExecute();
    // A record still open after the base's save was not saved, so the cheque tab remains hidden.
    if (EmEdicaoDataSet(ds)) return;
    abaCheques(true);
}

void TfCadTalaoCheque::navega(void (TfFormBase::*mover)())
{
    (this->*mover)();
    edtObsFiltro->clear();
    dadosConta();
    if (PaginaExtra->currentWidget() == tsEmissao) CarregaCheques();
}

void TfCadTalaoCheque::ac_nav_primeiroExecute() { navega(&TfFormBase::ac_nav_primeiroExecute); }
void TfCadTalaoCheque::ac_nav_anteriorExecute() { navega(&TfFormBase::ac_nav_anteriorExecute); }
void TfCadTalaoCheque::ac_nav_proximoExecute() { navega(&TfFormBase::ac_nav_proximoExecute); }
void TfCadTalaoCheque::ac_nav_ultimoExecute() { navega(&TfFormBase::ac_nav_ultimoExecute); }

// Counts and sums the rows loaded, so after a filter the figures are those of the filtered
// cheques: with 150,00 and 49,90 in the list it shows 2 and R$ 199,90. A closed dataset shows
// zeros.
void TfCadTalaoCheque::totais()
{
    TClientDataSet* c = DMClient2->cdsCheque_Interno;
    Money soma;
    int n = 0;
    if (c->Active()) {
        // The loop moves the dataset's current record. The bookmark returns the user to the same
        // cheque, and the disabled controls keep the grid from following every step.
        const TBookmark marca = c->GetBookmark();
        c->DisableControls();
        for (c->First(); !c->Eof(); c->Next()) {
            soma += c->FieldByName(QStringLiteral("VALOR")).AsMoney();
            ++n;
        }
        // When the bookmark no longer holds, the first row becomes the current one.
        if (c->BookmarkValid(marca)) c->GotoBookmark(marca);
        else c->First();
        c->EnableControls();
        MostraColunasDaGrade(gridCheques,
                                     {QStringLiteral("ID"), QStringLiteral("NUM_CHEQUE"), QStringLiteral("VALOR"), QStringLiteral("EMISSAO"),
                                      QStringLiteral("VENCIMENTO"), QStringLiteral("DATA_STATUS"), QStringLiteral("NOMINAL_A"),
                                      QStringLiteral("xStatus"), QStringLiteral("OBS")},
                                     {{"NUM_CHEQUE", "Nº Cheque"}, {"VALOR", "Valor"}, {"EMISSAO", "Emissão"}, {"VENCIMENTO", "Vencimento"},
                                      {"DATA_STATUS", "Dt.Status"}, {"NOMINAL_A", "Nominal à"}, {"xStatus", "Status"}, {"OBS", "Observações"}});
    }
    lblQuantidade->setText(FormatFloat(QStringLiteral("0"), n));
    lblTotal->setText(FormatCurr(QStringLiteral("R$ #,##0.00"), soma));
    TClientDataSet* ds = DsPrinc();
    if (IDTalao() > 0)
        lblCabecalho->setText(QStringLiteral("Talão ID : ") + QString::number(IDTalao()) + QStringLiteral("   Conta : ")
                              + cboConta->currentText() + QStringLiteral("   Numeração de : ")
                              + ds->FieldByName(QStringLiteral("NUM_INICIO")).AsString() + QStringLiteral(" à ")
                              + ds->FieldByName(QStringLiteral("NUM_FIM")).AsString());
}

// Selects the cheques of the current book without the filter, so a reload after a dialog or a
// deletion brings back the full list even if it had been filtered. The text in the filter edits is
// left alone.
void TfCadTalaoCheque::CarregaCheques()
{
    DMClient2->SelecionaChequeInternoDoTalao(IDTalao());
    totais();
}

// The period applies to each search; observation and amount narrow it only when filled in. A
// reversed period is refused before any query, and equal dates are accepted.
void TfCadTalaoCheque::sbFiltrarClick()
{
    if (dtInicio->date() > dtFim->date()) {
        avisoTalao(QStringLiteral("Atenção...\nA data inicial deve ser menor ou igual a data final."));
        return;
    }
    // Each condition starts with "and" and is added to this fragment, which stays empty when both
    // edits are blank.
    SqlFragment cond;
    const QString obs = edtObsFiltro->text().trimmed().toUpper();
    if (!obs.isEmpty()) cond.append(CondicaoPesquisa(QStringLiteral("OBS"), tcContenha, obs));
    const QString valor = edtValorFiltro->text().trimmed();
    if (!valor.isEmpty()) {
        Money m;
        // An amount that cannot be read adds no condition, and the search then goes by the other
        // fields. A readable one is passed as a parameter with two decimals.
        if (!valor.trimmed().isEmpty() && LeValorDigitado(valor, m, 4)) cond.append(SqlFragment(QStringLiteral(" and VALOR = ?"), {m.toSqlText(2)}));
    }
    DMClient2->SelecionaChequeInternoDoTalaoPorDescacao(IDTalao(), dtInicio->date(), dtFim->date(), cond);
    totais();
}

// Stores the order for the summary report; the rows in the grid do not move. A click on the VALOR
// title gives " order by CI.VALOR".
void TfCadTalaoCheque::gridChequesTitleClick(int coluna)
{
    auto* m = qobject_cast<TDataSetTableModel*>(gridCheques->model());
    if (!m) return;
    // The grid shows a choice of the fields in an order of its own, so the clicked column is
    // translated to its field. No field gives an empty name, which ends in the default order.
    const int f = m->FieldIndexOfColumn(coluna);
    const QString nome = f >= 0 ? m->DataSet()->Fields(f).FieldName().toUpper() : QString();
    // A column name cannot be a query parameter and is joined to the SQL text, so only names from
    // this list are accepted. Any other, such as OBS or xStatus, falls back to NUM_CHEQUE.
    static const QStringList ordens = {QStringLiteral("ID"), QStringLiteral("NUM_CHEQUE"), QStringLiteral("VALOR"), QStringLiteral("EMISSAO"),
                                       QStringLiteral("VENCIMENTO"), QStringLiteral("DATA_STATUS"), QStringLiteral("NOMINAL_A")};
    sOrdemRelatorio = QStringLiteral(" order by CI.") + (ordens.contains(nome) ? nome : QStringLiteral("NUM_CHEQUE"));
}

// Opens the cheque dialog for a new cheque, giving it the book and its number range. The dialog
// object lives until the end of the method, so bConfirmar can still be read after it closes.
void TfCadTalaoCheque::sbInserirClick()
{
    if (IDTalao() <= 0) {
        avisoTalao(QStringLiteral("Atenção...\nNenhum Talão selecionado."));
        return;
    }
    TClientDataSet* ds = DsPrinc();
    TfChequeIntertoCad dlg(this);
    dlg.bInserir = true;
    dlg.bPagar_Baixar = false;
    dlg.iID_Talao = IDTalao();
    dlg.iNumInicio = ds->FieldByName(QStringLiteral("NUM_INICIO")).AsInteger();
    dlg.iNumFinal = ds->FieldByName(QStringLiteral("NUM_FIM")).AsInteger();
    Dialogs().ShowModal(&dlg);
    // Reloaded before the confirmation is looked at, so the list is current after a cancel too.
    CarregaCheques();
    if (!dlg.bConfirmar) return;
    avisoTalao(QStringLiteral("Registro inserido com sucesso."));
}

void TfCadTalaoCheque::sbAlterarClick()
{
    TClientDataSet* c = DMClient2->cdsCheque_Interno;
    if (!c->Active() || c->IsEmpty()) {
        avisoTalao(QStringLiteral("Atenção...\nNenhum Registro para ser Alterado."));
        return;
    }
    // Noted before the dialog because the reload changes the current row; Locate then returns to
    // the cheque.
    const int id = c->FieldByName(QStringLiteral("ID")).AsInteger();
    TClientDataSet* ds = DsPrinc();
    TfChequeIntertoCad dlg(this);
    dlg.bInserir = false;
    dlg.iID_Talao = IDTalao();
    dlg.iNumInicio = ds->FieldByName(QStringLiteral("NUM_INICIO")).AsInteger();
    dlg.iNumFinal = ds->FieldByName(QStringLiteral("NUM_FIM")).AsInteger();
    Dialogs().ShowModal(&dlg);
    CarregaCheques();
    c->Locate(QStringLiteral("ID"), id);
    if (!dlg.bConfirmar) return;
    avisoTalao(QStringLiteral("Registro alterado com sucesso."));
}

// Follows the same course as sbAlterarClick: note the cheque, run the dialog, reload, return to
// the row, and report only what was confirmed.
void TfCadTalaoCheque::sbStatusClick()
{
    TClientDataSet* c = DMClient2->cdsCheque_Interno;
    if (!c->Active() || c->IsEmpty()) {
        avisoTalao(QStringLiteral("Atenção...\nNenhum Registro para ser Alterado."));
        return;
    }
    const int id = c->FieldByName(QStringLiteral("ID")).AsInteger();
    TfChequeInternoStatus dlg(this);
    Dialogs().ShowModal(&dlg);
    CarregaCheques();
    c->Locate(QStringLiteral("ID"), id);
    if (!dlg.bConfirmar) return;
    avisoTalao(QStringLiteral("Registro alterado com sucesso."));
}

// Goes from the cheapest obstacle to the deletion itself: confirmation, payment link, master
// password, then the transaction that removes the statement entry and the cheque and writes the
// audit record. The list is reloaded at the end whether or not it succeeded.
void TfCadTalaoCheque::sbExcluirClick()
{
    TClientDataSet* c = DMClient2->cdsCheque_Interno;
    if (!c->Active() || c->IsEmpty()) {
        avisoTalao(QStringLiteral("Atenção...\nNenhum Registro para ser Excluido."));
        return;
    }
    if (MessageDlg(QStringLiteral("Deseja realmente excluir este registro ?"), MsgType::Confirmation, mbYesNo, mbNo) != ModalResult::Yes)
        return;
    const int id = c->FieldByName(QStringLiteral("ID")).AsInteger();
    // A payable payment the cheque paid keeps it (told with that payment's data).
    auto vinculado = [id] {
        int pagamento = 0;
        QDate dataPagto;
        Money valor;
        if (!DMClient2->VerificarChequeVinculado_APagar(ucadtalaocheque::empresaTalao(), id, pagamento, dataPagto, valor))
            return false;
        // The message gives the payment's ID, date and amount, so that the user can find the
        // payment to reverse first.
        BringApplicationToFront();
        Dialogs().MessagePanel(QStringLiteral("Atenção... Cheque Vinculado ao Pagamento ID:") + QString::number(pagamento)
                                   + QStringLiteral(" | Data Pagto. ") + DateToStr(TDateTime::fromDate(dataPagto))
                                   + QStringLiteral(" | Valor : ") + FormatCurr(QStringLiteral("R$#,##0.00"), valor)
                                   + QStringLiteral(", antes de excluir estorne o Pagamento relacionado."),
                               QGuiApplication::applicationDisplayName(), ucadtalaocheque::kModulo, 0xFFFF00);
        return true;
    };
    // Asked before the password, so that nobody enters it for a cheque that cannot be deleted.
    if (vinculado()) return;
    if (!SenhaMasterConfirmada(this)) return;
    // The audit text is taken while the cheque is still the current record, as "field:value | "
    // for each stored field. Calculated fields are not part of the row and are left out.
    QString texto;
    for (int i = 0; i < c->FieldCount(); ++i) {
        TField& f = c->Fields(i);
        if (f.Calculated()) continue;
        texto += f.FieldName() + QLatin1Char(':') + f.AsString() + QStringLiteral(" | ");
    }
    const int numero = c->FieldByName(QStringLiteral("NUM_CHEQUE")).AsInteger();
    const int idExtrato = c->FieldByName(QStringLiteral("ID_BANCO_CONTA_EXTRATO")).AsInteger();
    // Serves also as a mark: an exception thrown with exactly this text stands for an error
    // already shown, and the handler at the end does not show it again.
    const QString rotulo = QStringLiteral("Excluir Cheque Interno");
    bool feito = false;
    try {
        // Statement entry, balance, cheque and audit record share this transaction, so none of
        // them is kept without the others.
        TTransacao t(DMServer);
        // Again with the deletion: a payment another station made meanwhile.
        if (vinculado()) {
            t.Rollback();
            CarregaCheques();
            return;
        }
        // A cheque without a statement entry skips this block and only its own row is deleted.
        if (idExtrato > 0) {
            TClientDataSet& aux = *DMClient2->sds_Con_2Camadas;
            // AbreRascunho returns false both for a failed query and for an entry that does not
            // exist. The error counter noted here tells them apart: if it has not moved, the entry
            // is simply missing.
            const quint64 erros = TDMClientBase::ErrosReportados();
            if (DMClient2->AbreRascunho(aux,
                                        SqlFragment(QStringLiteral("select ID_BANCO_CONTA, DATA from BANCO_CONTA_EXTRATO where ID = ?"),
                                                    {idExtrato}),
                                        rotulo)) {
                // Account and date are read before the entry is deleted, since the balance
                // recalculation needs them afterwards.
                const int conta = aux.FieldByName(QStringLiteral("ID_BANCO_CONTA")).AsInteger();
                const QDate data = aux.FieldByName(QStringLiteral("DATA")).AsDate();
                aux.Close();
                // The balance is recalculated only when the delete succeeded, and a failure of
                // either ends the whole operation.
                if (!DMClient2->Executa(QStringLiteral("delete from BANCO_CONTA_EXTRATO where ID = ?"), {idExtrato}, rotulo)
                    || !SaldoBancario::Recalcula(conta, ucadtalaocheque::empresaTalao(), data, data))
                    throw EDatabaseError(rotulo);
            } else {
                if (TDMClientBase::ErrosReportados() != erros) throw EDatabaseError(rotulo);  // told by the routine
                // The cheque names an entry that is not there: it is kept, as the warning says.
                t.Rollback();
                avisoTalao(QStringLiteral("Atenção o cheque número: ") + QString::number(numero)
                           + QStringLiteral(" não foi encontrado no lancamentos bancarios! Não será excluido!."));
                return;
            }
        }
        // Deleted meanwhile at another station: nothing is deleted here, nor audited as deleted.
        const quint64 erros = TDMClientBase::ErrosReportados();
        if (!DMClient2->ExecutaAlterando(QStringLiteral("delete from CHEQUE_INTERNO where ID = ? and ID <> 0"), {id}, rotulo)) {
            // No new error counted means that the delete ran but matched no row. This text differs
            // from the label, so the handler below shows it.
            if (TDMClientBase::ErrosReportados() == erros)
                throw EDatabaseError(QStringLiteral("O cheque não foi encontrado: foi excluído em outra estação."));
            throw EDatabaseError(rotulo);
        }
        // A failed audit stops the deletion before the commit, so no cheque disappears without its
        // record.
        if (!AuditaExclusao(IDUsuario, QStringLiteral("Cheque_Interno"), texto)) throw EDatabaseError(rotulo);
        t.Commit();
        // Set only after the commit; the success message depends on it.
        feito = true;
    } catch (const EAbort&) {
        // Passed on unchanged, so that an abort is not reported as a database error.
        throw;
    } catch (const EKorva& e) {
        if (e.message() != rotulo) TDMClientBase::MostraErroSQL(rotulo, e.message());
    }
    // Needed after a failure as well, because the cheque may have been removed at another station
    // and still be in this list.
    CarregaCheques();
    if (feito) avisoTalao(QStringLiteral("Registro excluido com sucesso."));
}

// Selects the current cheque, by book and ID, into RelClient's cdsRelChequesEmitidos. The prints
// read amount and date from there, so they must stop when this returns false; the user has then
// been told already.
bool TfCadTalaoCheque::leCheque()
{
    TClientDataSet* c = DMClient2->cdsCheque_Interno;
    if (!c->Active() || c->IsEmpty()) {
        avisoTalao(QStringLiteral("Atenção...\nNenhum registro a ser visualizado."));
        return false;
    }
    if (!RelClient().SelectionaRelChequeInternosEmitidos(
            SqlFragment(QStringLiteral(" and CI.ID_CHEQUE_TALAO = ? and CI.ID = ?"), {IDTalao(), c->FieldByName(QStringLiteral("ID")).AsInteger()}),
            SqlFragment())) {
        avisoTalao(QStringLiteral("Atenção...\nNenhum registro a ser visualizado."));
        return false;
    }
    return true;
}

// Prints the copy of the current cheque in two variants. From the toolbar the amount in words is
// in capitals and MostraCopia receives false; from the copy button it comes from ValorExtensoReais
// and MostraCopia receives true.
void TfCadTalaoCheque::copia(bool daBarra)
{
    if (!leCheque()) return;
    TClientDataSet* r = RelClient().cdsRelChequesEmitidos;
    const Money valor = r->FieldByName(QStringLiteral("VALOR")).AsMoney();
    const QDate emissao = r->FieldByName(QStringLiteral("EMISSAO")).AsDate();
    auto rel = Relatorios::Cria<ICopiaChequeInterno>(QStringLiteral("TfRelCopiaChequeInterno"), this);
    if (!rel) return;
    // The locale is fixed, so the date is in Portuguese whatever the station's language: 5 March
    // 2024 gives "terça-feira, 5 de março de 2024".
    rel->SetCaption(QStringLiteral("rlDia"),
                    QLocale(QStringLiteral("pt_BR")).toString(emissao, QStringLiteral("dddd, d 'de' MMMM 'de' yyyy")));
    rel->SetCaption(QStringLiteral("rlValorExtenso"), QStringLiteral("cheque a quantida de ")
                                                     + (daBarra ? ValorExtenso(valor).toUpper() : ValorExtensoReais(valor)));
    rel->MostraCopia(!daBarra);
    rel.form->Preview(rel.form->RLReport(), this);
}

// Prints the cheque selected in the grid when the cheque tab is showing. From the other tab it
// prints the cheque that is current after a fresh select.
void TfCadTalaoCheque::ac_imprimirExecute()
{
    if (PaginaExtra->currentWidget() == tsEmissao) {
        copia(true);
        return;
    }
    if (IDTalao() <= 0) {
        avisoTalao(QStringLiteral("Atenção...\nNenhum registro a ser visualizado."));
        return;
    }
    // With the cheque tab closed the dataset may be empty or hold another book's cheques, so this
    // book's are selected before the copy.
    DMClient2->SelecionaChequeInternoDoTalao(IDTalao());
    copia(true);
}

void TfCadTalaoCheque::sbCopiaChequeClick() { copia(false); }

// Fills in a cheque on one of two layouts. The choice is asked before the cheque is read, and a
// negative answer means that the user gave up.
void TfCadTalaoCheque::sbImpressaoChequeClick()
{
    const int tipo = TfParamRelDinamico::Escolhe(this, {QStringLiteral("Impressão Talão"), QStringLiteral("Impressão Formulário")}, 0);
    if (tipo < 0) return;
    if (!leCheque()) return;
    TClientDataSet* r = RelClient().cdsRelChequesEmitidos;
    const Money valor = r->FieldByName(QStringLiteral("VALOR")).AsMoney();
    const QDate emissao = r->FieldByName(QStringLiteral("EMISSAO")).AsDate();
    // The leaf of the book (RLReport1) or the bank's form (RLReportItau).
    const bool talao = tipo == 0;
    auto rel = Relatorios::Cria<ICopiaChequeInterno>(QStringLiteral("TfRelCopiaChequeInterno"), this);
    if (!rel) return;
    const QLocale br(QStringLiteral("pt_BR"));
    // Each layout has labels of its own, so the names must match the report previewed at the end.
    // The date goes in three parts: 5 March 2024 fills "05", "março" and "2024".
    rel->SetCaption(talao ? QStringLiteral("rlDia2") : QStringLiteral("rlDia3"), br.toString(emissao, QStringLiteral("dd")));
    rel->SetCaption(talao ? QStringLiteral("rlMes") : QStringLiteral("rlMes3"), br.toString(emissao, QStringLiteral("MMMM")));
    rel->SetCaption(talao ? QStringLiteral("rlAno") : QStringLiteral("rlAno3"), br.toString(emissao, QStringLiteral("yyyy")));
    rel->SetCaption(talao ? QStringLiteral("rlValorExtenso2") : QStringLiteral("rlValorExtenso3"),
                    LinhaExtensoCheque(ValorExtensoReais(valor)));
    rel.form->Preview(talao ? QStringLiteral("RLReport1") : QStringLiteral("RLReportItau"), this);
}

// Lists the cheques of the current book in the order last stored by gridChequesTitleClick. Both
// answers use the same selected data; the choice only decides which of the form's two reports is
// previewed.
void TfCadTalaoCheque::sbRelResumidoClick()
{
    const int tipo = TfParamRelDinamico::Escolhe(this, {QStringLiteral("Impressão - Simples"), QStringLiteral("Impressão - Detalhada")}, 0);
    if (tipo < 0) return;
    if (!RelClient().SelectionaRelChequeInternosEmitidos(SqlFragment(QStringLiteral(" and CI.ID_CHEQUE_TALAO = ?"), {IDTalao()}),
                                                         SqlFragment(sOrdemRelatorio))) {
        avisoTalao(QStringLiteral("Atenção...\nNenhum Registro para ser visualizado."));
        return;
    }
    if (auto rel = Relatorios::Cria(QStringLiteral("TfRelChequeInternoTalao"), this))
        rel->Preview(tipo == 0 ? QStringLiteral("RLReport") : QStringLiteral("RLReportDetalhado"), this);
}
