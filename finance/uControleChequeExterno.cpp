/*
 * Records deposits and anticipations of customers' cheques, and lists, reopens, reverses and
 * prints them. The query page shows one row per operation in a period; the register page has two
 * tabs for marking free cheques and two for the cheques of a recorded operation. All four tabs
 * share one cheque data set, so the last query decides what they show, and the order of tab
 * changes and queries matters. Saving writes the marked cheques, reloads them as an operation, has
 * the totals confirmed in a dialog and returns to the query page. Failed checks leave a handler
 * through Abort().
 */
#include "finance/uControleChequeExterno.h"

#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QVBoxLayout>

#include "data/SqlFragment.h"
#include "data/uDMClient.h"
#include "finance/ControlesFinanca.h"
#include "finance/DepositosAntecipacoes.h"
#include "formparts/MarcacaoLista.h"
#include "finance/uAntecipacaoRecebeiveis.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"
#include "platform/DataSetTableModel.h"
#include "formparts/uConsultaCliente.h"
#include "formparts/uConsultaVendedor.h"
#include "formparts/Relatorios.h"
#include "formparts/RelatoriosFinanceiros.h"
#include "shell/uSenhaMaster.h"

namespace ucontrolechequeexterno {

const QString kModuloChq = QStringLiteral("Modulo - Controle de Cheques");
const QString kMoedaChq = QStringLiteral("R$ #,##0.00");

void painelChq(const QString& texto, const QString& modulo)
{
    BringApplicationToFront();
    Dialogs().MessagePanel(texto, QGuiApplication::applicationDisplayName(), modulo, 0xFFFF00);
}

void avisoChq(const QString& texto)
{
    BringApplicationToFront();
    ShowMessage(texto);
}

QString dataChq(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }

// The one list behind all four tabs. A query run for one tab replaces the rows of the others, so
// read what you need from it, such as the marked IDs, before loading again.
TClientDataSet* listaChq() { return DMClient2->cdsConsulta_Cheque_Externo; }

// Used by both selection tabs after each load; xCheck is the column that shows the mark.
void colunasSelecaoChq(TPainelSelecao* p)
{
    p->MostraColunas({QStringLiteral("VENCIMENTO"), QStringLiteral("EMISSAO"), QStringLiteral("PRAZO"), QStringLiteral("DTCADASTRO"),
                      QStringLiteral("CORRENTISTA"), QStringLiteral("CPF"), QStringLiteral("CNPJ"), QStringLiteral("NUM_CHEQUE"),
                      QStringLiteral("NUM_CONTA"), QStringLiteral("xValor"), QStringLiteral("xCheck")},
                     {{"VENCIMENTO", "Dt.Vencimento"}, {"EMISSAO", "Dt.Emissão"}, {"PRAZO", "Prazo"},
                      {"DTCADASTRO", "Dt.Cadastro"}, {"CORRENTISTA", "Correntista"}, {"NUM_CHEQUE", "Nº do Cheque"},
                      {"NUM_CONTA", "Nº da Conta"}, {"xValor", "Valor Ch."}, {"xCheck", "Marcar"}});
}

}  // namespace ucontrolechequeexterno

namespace uce = ucontrolechequeexterno;
namespace da = DepositosAntecipacoes;

// ------------------------------------------------------------------ reversal dialog

TfControleChequeExternoItemEstorno::TfControleChequeExternoItemEstorno(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fControleChequeExternoItemEstorno"));
    setWindowTitle(QStringLiteral("Informações do Item selecionado para Estorno."));
    auto* g = new QGridLayout(this);
    // Adds one caption and value row. The caption label is handed back through rotulo just for the
    // three rows that RotulosTitulo() rewords.
    auto par = [&](int r, const QString& rot, QLabel*& lab, QLabel** rotulo = nullptr) {
        auto* l = new QLabel(rot, this);
        if (rotulo) *rotulo = l;
        g->addWidget(l, r, 0);
        lab = new QLabel(this);
        g->addWidget(lab, r, 1);
    };
    par(0, QStringLiteral("Correntista :"), lbCorrentista, &rotCorrentista);
    par(1, QStringLiteral("Data Vencimento :"), lbVencimento);
    par(2, QStringLiteral("Data Emissão :"), lbEmissao);
    par(3, QStringLiteral("Nº do Cheque :"), lbNumCheque, &rotNumero);
    par(4, QStringLiteral("Valor :"), lbValor, &rotValor);
    lbTodos = new QLabel(this);
    lbTodos->setObjectName(QStringLiteral("lbTodos"));
    // Stays hidden for a single cheque; Estornar() fills and shows it when the whole list is to be
    // reversed.
    lbTodos->hide();
    g->addWidget(lbTodos, 5, 0, 1, 2);
    g->addWidget(new QLabel(QStringLiteral("ATENÇÃO... Processo irreversível após a confirmação do Estorno."), this), 6, 0, 1, 2);
    auto* b = new QHBoxLayout;
    bbEstornar = new QPushButton(QStringLiteral("Estornar"), this);
    bbEstornar->setDefault(true);
    bbCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    b->addStretch();
    b->addWidget(bbEstornar);
    b->addWidget(bbCancelar);
    g->addLayout(b, 7, 0, 1, 2);
    connect(bbEstornar, &QPushButton::clicked, this, [this] {
        // A refused master password leaves the dialog open and bConfirmado unchanged, so the user
        // can try again or cancel.
        if (!SenhaMasterConfirmada(this)) return;
        // The caller decides by this flag and not by the dialog's result code, so it has to be set
        // before accept() closes the dialog.
        bConfirmado = true;
        accept();
    });
    connect(bbCancelar, &QPushButton::clicked, this, [this] {
        bConfirmado = false;
        reject();
    });
}

// Rewords the dialog for a title instead of a cheque. The two date captions fit both cases and
// stay as they are. Call it before the dialog is shown.
void TfControleChequeExternoItemEstorno::RotulosTitulo()
{
    rotCorrentista->setText(QStringLiteral("Cliente :"));
    rotNumero->setText(QStringLiteral("Documento Nº :"));
    rotValor->setText(QStringLiteral("Título Valor :"));
}

// ------------------------------------------------------------------ the form

TfControleChequeExterno::TfControleChequeExterno(QWidget* parent) : TfFormControleOperacoes(parent)
{
    setObjectName(QStringLiteral("fControleChequeExterno"));
    setWindowTitle(QStringLiteral("Controle de Cheques"));
    bNaoAbrirDsPrincipal = true;
    // The rows of this data set come from Localizar(), called at the end of the constructor once
    // the period fields and total labels it uses exist.
    SetDsPrinc(DMClient2->cdsControle_Cheque_Externo);
    GridColunas({QStringLiteral("DATAOPERACAO"), QStringLiteral("TIPOOPERACAO"), QStringLiteral("NOMEBANCO"),
                 QStringLiteral("AGENCIA"), QStringLiteral("NUM_CONTA"), QStringLiteral("xQuantidadeCheque"),
                 QStringLiteral("xValorBruto_Ant"), QStringLiteral("xValorLiquido_Ant"), QStringLiteral("xDesagio")});
    FixaColunasTituladas(Grid, DMClient2->cdsControle_Cheque_Externo,
                                    {{"DATAOPERACAO", "Data Operação"}, {"TIPOOPERACAO", "Tipo Operação"}, {"NOMEBANCO", "Banco"},
                                     {"AGENCIA", "Agência"}, {"NUM_CONTA", "Nº da Conta"}, {"xQuantidadeCheque", "Qtd.Cheque"},
                                     {"xValorBruto_Ant", "Valor Bruto"}, {"xValorLiquido_Ant", "Valor Liquido"},
                                     {"xDesagio", "% Deságio"}});
    // Here an operation is undone by reversing its cheques on the operation tabs, so the inherited
    // delete action is not offered.
    ac_excluir->setVisible(false);
    // The period and operation type fields built below take the place of these inherited search
    // controls. Some of the pointers may be null, hence the test in the loop.
    for (QWidget* w : std::initializer_list<QWidget*>{cbxCampos, cboxTipoConsulta, edtPesquisa, lblFiltro, LProximoPacote,
                                                      painelConsRapida})
        if (w) w->hide();

    // ---- query page
    auto* con = static_cast<QVBoxLayout*>(pagConsulta->layout());
    auto* periodo = new QHBoxLayout;
    periodo->addWidget(new QLabel(QStringLiteral("Período de :"), pagConsulta));
    dtpInicioCons = controles_financa::CampoData(pagConsulta, "dtpInicioCons");
    periodo->addWidget(dtpInicioCons);
    periodo->addWidget(new QLabel(QStringLiteral("à"), pagConsulta));
    dtpFimCons = controles_financa::CampoData(pagConsulta, "dtpFimCons");
    periodo->addWidget(dtpFimCons);
    periodo->addWidget(new QLabel(QStringLiteral("Filtro Tipo Operação:"), pagConsulta));
    cboFiltroTipo = new QComboBox(pagConsulta);
    cboFiltroTipo->setObjectName(QStringLiteral("cboFiltroTipo"));
    cboFiltroTipo->addItems({QStringLiteral("Nenhum"), QStringLiteral("Depósito"), QStringLiteral("Antecipação")});
    periodo->addWidget(cboFiltroTipo);
    periodo->addStretch();
    con->insertLayout(0, periodo);
    auto* rodape = new QGridLayout;
    // Puts the caption in column c and the value in column c + 1, so pairs on one row must start
    // two columns apart: 1, 3 and 5 on the second row. The value label is stored in totais,
    // through which TotalizaOperacoes() receives it.
    auto par = [&](int r, int c, const QString& rot, QLabel*& lab, const char* nome) {
        rodape->addWidget(new QLabel(rot, pagConsulta), r, c);
        lab = controles_financa::RotuloValor(pagConsulta, nome);
        rodape->addWidget(lab, r, c + 1);
    };
    sbRelatorioControle = controles_financa::Botao(pagConsulta, "sbRelatorioControle", QStringLiteral("Relatório do Período"));
    rodape->addWidget(sbRelatorioControle, 0, 0);
    par(0, 1, QStringLiteral("Total Quantidade :"), totais.quantidade, "lbTotalQuantidade");
    par(0, 3, QStringLiteral("Total Operações :"), totais.operacoes, "lbTotalOperacoes");
    par(1, 1, QStringLiteral("Total Valor Bruto :"), totais.bruto, "lbTotalBruto");
    par(1, 3, QStringLiteral("Total Valor Liquido :"), totais.liquido, "lbTotalLiquido");
    par(1, 5, QStringLiteral("Média deságio financeiro :"), totais.desagio, "lbMediaDesagio");
    con->addLayout(rodape);

    // ---- register page
    GroupBox1->hide();
    PaginaExtra->hide();
    pcCheques = new QTabWidget(pagCadastro);
    pcCheques->setObjectName(QStringLiteral("pcCheques"));
    pagCadastro->layout()->addWidget(pcCheques);
    // The same data set goes to each of the four panels below.
    TClientDataSet* lista = uce::listaChq();
    const QStringList datas = {QStringLiteral("Dt.Vencimento"), QStringLiteral("Dt.Emissão"), QStringLiteral("Dt.Cadastro")};
    // In both panel classes the boolean argument is true for the anticipation variant and false
    // for the deposit one.
    tsDeposito = new TPainelSelecao(pcCheques, lista, datas, false, QStringLiteral("Data da Depósito :"));
    tsAntecipacao = new TPainelSelecao(pcCheques, lista, datas, true, QStringLiteral("Data da Antecipação :"));
    tsDepositado = new TPainelOperacao(pcCheques, lista, QStringLiteral("Data Depositado :"),
                                       QStringLiteral("Estornar Depósito Selecionado"), QStringLiteral("Total Depositado :"), false);
    tsAntecipado = new TPainelOperacao(pcCheques, lista, QStringLiteral("Data Antecipado :"),
                                       QStringLiteral("Estornar Antecipação Selecionada"), QStringLiteral("Total Antecipado :"), true);
    pcCheques->addTab(tsDeposito, QStringLiteral("Depósito"));
    pcCheques->addTab(tsAntecipacao, QStringLiteral("Antecipação"));
    pcCheques->addTab(tsDepositado, QStringLiteral("Depositado"));
    pcCheques->addTab(tsAntecipado, QStringLiteral("Antecipado"));

    for (TPainelSelecao* p : {tsDeposito, tsAntecipacao}) {
        // Filtrar(), Estornar() and RelatorioPeriodo() can end in Abort(), so their slots run
        // inside RunHandler(). The mark and lookup slots do not call it and are connected
        // directly.
        connect(p->sbFiltrar, &QPushButton::clicked, this, [this, p] { RunHandler([this, p] { Filtrar(p); }); });
        connect(p->sbMarcar, &QPushButton::clicked, this, [this, p] { marca(p, 0); });
        connect(p->sbDesmarcar, &QPushButton::clicked, this, [this, p] { marca(p, 1); });
        connect(p->sbInverter, &QPushButton::clicked, this, [this, p] { marca(p, 2); });
        // Marking a single row refreshes the totals of its own panel; the bulk actions in marca()
        // refresh both.
        connect(p, &TPainelSelecao::marcou, this, [p] { p->TotalizaMarcacao(QStringLiteral("VALOR"), QStringLiteral("0")); });
        connect(p->sbCliente, &QPushButton::clicked, this, [this, p] { escolheCliente(p); });
        connect(p->sbVendedor, &QPushButton::clicked, this, [this, p] { escolheVendedor(p); });
    }
    for (TPainelOperacao* p : {tsDepositado, tsAntecipado}) {
        // The flag passed to Estornar() chooses the current cheque (false) or the whole loaded
        // list (true).
        connect(p->sbEstornar, &QPushButton::clicked, this, [this] { RunHandler([this] { Estornar(false); }); });
        connect(p->sbEstornarTodos, &QPushButton::clicked, this, [this] { RunHandler([this] { Estornar(true); }); });
    }
    connect(pcCheques, &QTabWidget::currentChanged, this, [this](int i) {
        // A selection tab starts with an empty list.
        QWidget* w = pcCheques->widget(i);
        // Operation tabs are filled by MostraOperacao(), and outside editing a tab change must not
        // wipe the shared list, so both cases leave the rows alone.
        if ((w != tsDeposito && w != tsAntecipacao) || !bEditando) return;
        // The condition 1 = 0 matches no row but still opens the data set with its columns, so the
        // grid and the totals have something to work on.
        DMClient2->SelecionarCheque_Externo_Periodo(QStringLiteral("CHEX.VENCIMENTO"), Clock::Today(), Clock::Today(),
                                                    SqlFragment(QStringLiteral(" and 1 = 0")), SqlFragment());
        uce::colunasSelecaoChq(static_cast<TPainelSelecao*>(w));
        static_cast<TPainelSelecao*>(w)->Totaliza(QStringLiteral("VALOR"));
    });
    connect(sbRelatorioControle, &QPushButton::clicked, this, [this] { RunHandler([this] { RelatorioPeriodo(); }); });

    // Both dates must be set before Localizar(), which compares them and queries by them. Equal
    // dates pass its check and give a one-day period.
    dtpInicioCons->setDate(Clock::Today());
    dtpFimCons->setDate(Clock::Today());
    Localizar();
    estado(false);
}

void TfControleChequeExterno::FormShow()
{
    // Names TfFormBase directly, so an override in a class between it and this one would be
    // bypassed.
    TfFormBase::FormShow();
    // Starting on an operation tab makes the currentChanged handler return without a query.
    pcCheques->setCurrentWidget(tsDepositado);
    // Entries left from an earlier use are cleared and the bank accounts are loaded again each
    // time the form is shown.
    for (TPainelSelecao* p : {tsDeposito, tsAntecipacao}) {
        p->Limpa();
        p->CarregaContas();
    }
    MostraPaginaConsulta();
    estado(false);
    TotalizaOperacoes(*DsPrinc(), QStringLiteral("QUANTIDADECHEQUE"), totais);
}

void TfControleChequeExterno::bbLocalizarClick() { Localizar(); }

// Reloads the operations of the period for the current company, applies the type filter and
// refreshes the totals. Besides the search button, the constructor, voltaConsulta() and Estornar()
// use it, so a reversed period aborts those paths too.
void TfControleChequeExterno::Localizar()
{
    if (dtpFimCons->date() < dtpInicioCons->date()) {
        uce::avisoChq(QStringLiteral("Atenção...\nA data inicial deve ser menor ou igual a data final."));
        dtpInicioCons->setFocus();
        Abort();
    }
    TClientDataSet* ds = DsPrinc();
    // Without the main data module the company ID falls back to 0.
    const int empresa = DMClient ? DMClient->idEmpresa_DM : 0;
    DMClient2->SelecionarControle_Cheque_Externo_Periodo(dtpInicioCons->date(), dtpFimCons->date(), SqlFragment(),
                                                         SqlFragment(), empresa);
    // The filter is switched off while its text changes and is switched on again just for a chosen
    // type. With item 0 an earlier filter text may remain, but it has no effect. The texts must
    // equal the TIPOOPERACAO values that ac_alterarExecute() also compares with.
    ds->SetFiltered(false);
    if (cboFiltroTipo->currentIndex() == 1) ds->SetFilter(QStringLiteral("TIPOOPERACAO = 'Depositado'"));
    if (cboFiltroTipo->currentIndex() == 2) ds->SetFilter(QStringLiteral("TIPOOPERACAO = 'Antecipado'"));
    ds->SetFiltered(cboFiltroTipo->currentIndex() > 0);
    ds->First();
    // Comes last so that the totals are taken with the type filter already in force.
    TotalizaOperacoes(*ds, QStringLiteral("QUANTIDADECHEQUE"), totais);
}

// With so true, aba is the one visible tab. With so false, both selection tabs are visible, the
// operation tabs are hidden, and aba just decides which one is current. So (tsDeposito, false)
// shows tabs 0 and 1, while (tsDepositado, true) shows tab 2 alone.
void TfControleChequeExterno::mostraAba(QWidget* aba, bool so)
{
    for (int i = 0; i < pcCheques->count(); ++i) {
        QWidget* w = pcCheques->widget(i);
        const bool novo = w == tsDeposito || w == tsAntecipacao;
        pcCheques->setTabVisible(i, so ? w == aba : novo);
    }
    // Done after the loop, because hiding the current tab can make the tab widget move to another
    // one.
    pcCheques->setCurrentWidget(aba);
}

void TfControleChequeExterno::ac_incluirExecute()
{
    MostraPaginaCadastro();
    estado(true);
    mostraAba(tsDeposito, false);
    // The currentChanged handler does not fire when the deposit tab was already current, so the
    // list is emptied here as well. Otherwise cheques of an operation viewed earlier could remain
    // in it.
    DMClient2->SelecionarCheque_Externo_Periodo(QStringLiteral("CHEX.VENCIMENTO"), Clock::Today(), Clock::Today(),
                                                SqlFragment(QStringLiteral(" and 1 = 0")), SqlFragment());
    uce::colunasSelecaoChq(tsDeposito);
    tsDeposito->Totaliza(QStringLiteral("VALOR"));
}

// Loads the cheques that can still be deposited or anticipated into the shared list, by the date
// field, period, client and seller chosen on the panel. Marks made on the previous list are gone
// afterwards, as its rows are replaced.
void TfControleChequeExterno::Filtrar(TPainelSelecao* p)
{
    if (p->dtpFim->date() < p->dtpInicio->date()) {
        uce::avisoChq(QStringLiteral("A data inicial deve ser menor ou igual a data final."));
        p->dtpInicio->setFocus();
        Abort();
    }
    // This is a warning and the search goes on. With an anticipation date on the 10th, a period
    // starting on the 5th triggers it; one starting on the 10th does not. The deposit panel has no
    // such check.
    if (p == tsAntecipacao && p->dtpData->date() > p->dtpInicio->date())
        uce::painelChq(QStringLiteral("AVISO... Data inicio do período menor que data da Antecipação!!!\n"
                                      "(Pode ocorrer de problemas no calculo de prazo e juros.)"),
                       QStringLiteral("Modulo - ANTECIPAÇÃO RECEBIVEIS"));
    SqlFragment c(QStringLiteral(" and CHEX.ID_EMPRESA = ?"), {DMClient ? DMClient->idEmpresa_DM : 0});
    // An asterisk means no restriction. Other text goes through toInt(), so "15" selects client 15
    // and text that is not a number selects ID 0. The seller below works the same way.
    if (p->edtCliente->text().trimmed() != QLatin1String("*"))
        c.andWhere(QStringLiteral("CHEX.ID_CLIENTE = ?"), p->edtCliente->text().trimmed().toInt());
    if (p->edtVendedor->text().trimmed() != QLatin1String("*"))
        c.andWhere(QStringLiteral("CHEX.ID_VENDEDOR = ?"), p->edtVendedor->text().trimmed().toInt());
    // A cheque qualifies when it has not been passed on, returned, deposited or anticipated. In
    // SQL, NULL <> 'S' is not true, so without coalesce a cheque whose flag was never filled in
    // would drop out of the list.
    c.sql += QStringLiteral(" and coalesce(CHEX.CH_REPASSADO, 'N') <> 'S' and coalesce(CHEX.CH_DEVOLVIDO, 'N') <> 'S'"
                            " and coalesce(CHEX.CH_DEPOSITADO, 'N') <> 'S' and coalesce(CHEX.CH_ANTECIPADO, 'N') <> 'S'");
    // Both arrays are indexed by DataEscolhida() and follow the order of the date captions given
    // to the panels in the constructor: due, issue, registration. Choosing the issue date, index
    // 1, filters and sorts by CHEX.EMISSAO. A new caption needs an entry in each.
    static const char* colunas[] = {"CHEX.VENCIMENTO", "CHEX.EMISSAO", "CHEX.DTCADASTRO"};
    static const char* ordens[] = {" order by CHEX.VENCIMENTO, CHEX.CORRENTISTA",
                                   " order by CHEX.EMISSAO, CHEX.CORRENTISTA, CHEX.VENCIMENTO",
                                   " order by CHEX.DTCADASTRO, CHEX.CORRENTISTA, CHEX.VENCIMENTO"};
    const int d = p->DataEscolhida();
    Dialogs().ProgressShown(QStringLiteral("Aguarde... iniciando processo de pesquisa."), QStringLiteral("executando..."));
    DMClient2->SelecionarCheque_Externo_Periodo(QString::fromLatin1(colunas[d]), p->dtpInicio->date(), p->dtpFim->date(), c,
                                                SqlFragment(QString::fromLatin1(ordens[d])));
    Dialogs().ProgressClosed(QStringLiteral("Aguarde... iniciando processo de pesquisa."));
    uce::colunasSelecaoChq(p);
    p->Totaliza(QStringLiteral("VALOR"));
    uce::avisoChq(QStringLiteral("Filtro executado com sucesso !!!"));
}

// The value of acao is 0 to mark all, 1 to clear all, and anything else to invert. A closed data
// set, as before the first search, is left alone.
void TfControleChequeExterno::marca(TPainelSelecao* p, int acao)
{
    TClientDataSet* ds = p->ds;
    if (!ds->Active()) return;
    MarcacaoLista::Marca(*ds, acao == 0 ? MarcacaoLista::Acao::Todos
                              : acao == 1 ? MarcacaoLista::Acao::Nenhum : MarcacaoLista::Acao::Inverter);
    const QString mascara = p == tsAntecipacao ? QStringLiteral("0.0") : QStringLiteral("0");
    // Both panels read the same rows, so a bulk change on one alters the totals of both. The
    // format comes from the panel whose button was pressed.
    tsDeposito->TotalizaMarcacao(QStringLiteral("VALOR"), mascara);
    tsAntecipacao->TotalizaMarcacao(QStringLiteral("VALOR"), mascara);
}

void TfControleChequeExterno::escolheCliente(TPainelSelecao* p)
{
    // Cancelling the lookup gives no row and keeps the current client. The ID goes into the edit
    // field because Filtrar() reads its condition from there.
    if (auto c = EscolheCliente(this)) {
        p->edtCliente->setText(QString::number((*c)[QStringLiteral("ID")].toInt()));
        p->lbCliente->setText((*c)[QStringLiteral("NOME")].toString());
    }
}

void TfControleChequeExterno::escolheVendedor(TPainelSelecao* p)
{
    TfConsultaVendedor consulta(this);
    // As with the client, a cancelled lookup changes nothing.
    if (auto v = consulta.Escolhe({QStringLiteral("ID"), QStringLiteral("NOME")})) {
        p->edtVendedor->setText(QString::number((*v)[QStringLiteral("ID")].toInt()));
        p->lbVendedor->setText((*v)[QStringLiteral("NOME")].toString());
    }
}

// Opens one recorded operation on its own tab. An operation is identified by kind, bank account
// and date, so all cheques sharing these three appear together. With alterar true the list is
// meant for changing: returned cheques are left out and reversal is enabled.
void TfControleChequeExterno::MostraOperacao(bool deposito, int idConta, const QDate& data, bool alterar)
{
    TPainelOperacao* p = deposito ? tsDepositado : tsAntecipado;
    // Date and account are kept in the panel because ac_salvarExecute() and Estornar() later
    // reload the same operation from them.
    p->data = data;
    p->MostraConta(idConta);
    tsDeposito->SelecionaConta(idConta);
    p->lbData->setText(data.toString(QStringLiteral("dd/MM/yyyy")));
    MostraPaginaCadastro();
    // Must come before the query. While tabs are hidden, a selection tab may become current for a
    // moment, and in editing its handler empties the shared list; the query below has to be the
    // last one to fill it.
    mostraAba(p, true);
    SqlFragment c(QStringLiteral(" and CHEX.ID_EMPRESA = ?"), {DMClient ? DMClient->idEmpresa_DM : 0});
    if (deposito) c.andWhere(QStringLiteral("CHEX.CH_DEPOSITADO = 'S' and CHEXDEP.ID_BANCO_CONTA = ?"), idConta);
    else c.andWhere(QStringLiteral("CHEX.CH_ANTECIPADO = 'S' and CHEXANT.ID_BANCO_CONTA = ?"), idConta);
    // Cheques passed on are left out in both modes; returned ones still show when the operation is
    // just viewed.
    c.sql += QStringLiteral(" and coalesce(CHEX.CH_REPASSADO, 'N') <> 'S'");
    if (alterar) c.sql += QStringLiteral(" and coalesce(CHEX.CH_DEVOLVIDO, 'N') <> 'S'");
    // The period starts and ends on the same day, taken from the deposit or the anticipation
    // record.
    DMClient2->SelecionarCheque_Externo_Periodo(deposito ? QStringLiteral("CHEXDEP.DATA_DEPOSITO") : QStringLiteral("CHEXANT.DATA_ANTECIPADO"),
                                                data, data, c,
                                                SqlFragment(QStringLiteral(" order by CHEX.VENCIMENTO, CHEX.CORRENTISTA")));
    QStringList campos = {QStringLiteral("VENCIMENTO"), QStringLiteral("EMISSAO"), QStringLiteral("PRAZO"), QStringLiteral("DTCADASTRO"),
                          QStringLiteral("CORRENTISTA"), QStringLiteral("CPF"), QStringLiteral("CNPJ"), QStringLiteral("NUM_CHEQUE"),
                          QStringLiteral("NUM_CONTA"), QStringLiteral("xValor")};
    // Interest rate, interest value and anticipation term exist just for anticipations. They are
    // added in steps because the order of campos gives the order of the columns, with the term
    // after the two flags.
    if (!deposito) campos << QStringLiteral("ANT_TAXA_JUROS") << QStringLiteral("xAnt_Valor_Juros");
    campos << QStringLiteral("xDevolvido") << QStringLiteral("xRepassado");
    if (!deposito) campos << QStringLiteral("PRAZO_ANTECIPACAO");
    MostraColunasDaGrade(p->grid, campos,
                                 {{"VENCIMENTO", "Dt.Vencimento"}, {"EMISSAO", "Dt.Emissão"}, {"PRAZO", "Prazo Venda"},
                                  {"DTCADASTRO", "Dt.Cadastro"}, {"CORRENTISTA", "Correntista"}, {"NUM_CHEQUE", "Nº do Cheque"},
                                  {"NUM_CONTA", "Nº da Conta"}, {"xValor", "Valor Ch."}, {"ANT_TAXA_JUROS", "Taxa Juros"},
                                  {"xAnt_Valor_Juros", "Valor Juros"}, {"xDevolvido", "Dev."}, {"xRepassado", "Rep."},
                                  {"PRAZO_ANTECIPACAO", "Prazo Ant."}});
    p->Totaliza(QStringLiteral("VALOR"), deposito ? QString() : QStringLiteral("ANT_VALOR_JUROS"));
    p->HabilitaEstorno(alterar);
}

// Sums the cheques now in the shared list and opens the totals dialog with the result.
// MostraOperacao() must have loaded the operation just before, or the sums would belong to other
// rows. Returns what the dialog reports, which salvaNovo() takes as the confirmation.
bool TfControleChequeExterno::abreCabecalho(bool deposito, int idConta, int idPlano, const QDate& data)
{
    TPainelOperacao* p = deposito ? tsDepositado : tsAntecipado;
    const TotaisLista t = SomaLista(*p->ds, QStringLiteral("VALOR"), QStringLiteral("ANT_VALOR_JUROS"));
    TfAntecipacaoRecebeiveis::Operacao op;
    op.mensagem = deposito ? QStringLiteral("DEPÓSITO DE CHEQUES.") : QStringLiteral("ANTECIPAÇÃO DE CHEQUES.");
    op.tipo = deposito ? da::kTipoChequeDepositado : da::kTipoChequeAntecipado;
    op.idBancoConta = idConta;
    op.idPlanoConta = idPlano;
    op.data = data;
    op.total = t.total;
    op.liquidoCalculado = t.liquido;
    return TfAntecipacaoRecebeiveis::Abre(this, op);
}

void TfControleChequeExterno::voltaConsulta()
{
    // Reloading comes first, so the record count in the status bar belongs to the new list.
    Localizar();
    SetStatusPanel(1, QStringLiteral("Quantidade de Registros : ") + QString::number(DsPrinc()->RecordCount()));
    estado(false);
    MostraPaginaConsulta();
}

// Checks and questions come first, then the write, then the reload and the totals dialog. Each
// Abort() stands before the reload, so after a refusal the user still has the marked list on
// screen.
void TfControleChequeExterno::salvaNovo(bool deposito)
{
    TPainelSelecao* p = deposito ? tsDeposito : tsAntecipacao;
    if (p->Conta() <= 0) {
        uce::avisoChq(deposito ? QStringLiteral("Atenção...\nÉ necessário informar a conta bancária para Depósito.")
                               : QStringLiteral("Atenção...\nÉ necessário informar a conta bancária para Antecipação."));
        Abort();
    }
    // Taxa() is used further down, so an unreadable rate has to stop the save here. Deposits have
    // no rate.
    if (!deposito && !p->TaxaLegivel()) Abort();
    const QDate data = p->dtpData->date();
    const QString pergunta = deposito ? QStringLiteral("Deseja realmente Gravar o Depósito para dia :")
                                      : QStringLiteral("Deseja realmente Gravar a Antecipação para dia :");
    if (!AskYesNo(pergunta + uce::dataChq(data))) Abort();
    // The IDs are collected now because MostraOperacao() replaces the rows that carry the marks. A
    // closed list gives no IDs.
    const QList<int> ids = p->ds->Active() ? MarcacaoLista::IDsMarcados(*p->ds) : QList<int>();
    const int conta = p->Conta();
    const bool ok = deposito ? da::DepositaCheques(ids, conta, data) : da::AntecipaCheques(ids, conta, data, p->Taxa());
    if (!ok) Abort();
    // Reloads by account and date, so the totals cover the whole operation and not just the new
    // cheques. If 200 was already deposited on that account and day and 50 is added now, the
    // dialog receives 250.
    MostraOperacao(deposito, conta, data, false);
    // The cheques are already recorded at this point. Declining the dialog does not undo them
    // here; it changes the message shown below. Plan 0 is passed because a new operation has none
    // yet.
    const bool confirmou = abreCabecalho(deposito, conta, 0, data);
    if (deposito)
        uce::painelChq(confirmou ? QStringLiteral("DEPÓSITO EFETUADA COM SUCESSO !!!")
                                 : QStringLiteral("DEPÓSITO NÃO FOI CONFIRMADO NOS TOTAIS (BRUTO/LIQUIDO) !!!"),
                       uce::kModuloChq);
    else
        uce::painelChq(confirmou ? QStringLiteral("ANTECIPAÇÃO EFETUADA COM SUCESSO !!!")
                                 : QStringLiteral("ANTECIPAÇÃO NÃO FOI CONFIRMADO NOS TOTAIS (BRUTO/LIQUIDO) !!!"),
                       uce::kModuloChq);
}

// Saves a new operation from a selection tab or confirms the totals of an existing one from an
// operation tab. An Abort() in salvaNovo() skips voltaConsulta(), which keeps the user on the
// register page.
void TfControleChequeExterno::ac_salvarExecute()
{
    QWidget* aba = pcCheques->currentWidget();
    if (aba == tsDeposito || aba == tsAntecipacao) {
        salvaNovo(aba == tsDeposito);
    } else {
        // The static cast holds because pcCheques has just four pages and the two selection panels
        // were handled above. A further kind of tab would need its own branch.
        auto* p = static_cast<TPainelOperacao*>(aba);
        const bool deposito = p == tsDepositado;
        TClientDataSet* ops = DsPrinc();
        // The account plan is stored with the operation row, not with the cheques, so it comes
        // from the main data set; 0 stands in when there is no row.
        const int plano = ops->Active() && !ops->IsEmpty() ? ops->FieldByName(QStringLiteral("ANTRECEBIVEIS_ID_PLANO_CONTA")).AsInteger() : 0;
        // Reloaded so that the totals are computed from the cheques as they are now, without
        // returned ones.
        MostraOperacao(deposito, p->idConta, p->data, true);
        abreCabecalho(deposito, p->idConta, plano, p->data);
    }
    voltaConsulta();
}

// Goes back without reloading or undoing anything. Reversals made while editing were written at
// once and remain.
void TfControleChequeExterno::ac_cancelarExecute()
{
    estado(false);
    MostraPaginaConsulta();
}

void TfControleChequeExterno::ac_alterarExecute()
{
    TClientDataSet* ds = DsPrinc();
    if (!ds->Active() || ds->IsEmpty()) {
        uce::avisoChq(QStringLiteral("Atenção...\nNenhum registro para ser Alterado."));
        Abort();
    }
    // Any type other than 'Depositado' is opened as an anticipation. The value is trimmed because
    // padding would make the comparison fail.
    MostraOperacao(ds->FieldByName(QStringLiteral("TIPOOPERACAO")).AsString().trimmed() == QLatin1String("Depositado"),
                   ds->FieldByName(QStringLiteral("ID_BANCO_CONTA")).AsInteger(),
                   ds->FieldByName(QStringLiteral("DATAOPERACAO")).AsDate(), true);
    // Comes after the load, so an exception while opening the operation does not leave the form in
    // editing state.
    estado(true);
}

void TfControleChequeExterno::ac_visualizarExecute()
{
    // The action works as a toggle: on the register page it leads back to the refreshed query
    // page.
    if (NaPaginaCadastro()) {
        voltaConsulta();
        return;
    }
    TClientDataSet* ds = DsPrinc();
    if (!ds->Active() || ds->IsEmpty()) {
        uce::avisoChq(QStringLiteral("Atenção...\nNenhum registro a ser visualizado."));
        Abort();
    }
    // The final false opens the operation for viewing, with returned cheques listed and reversal
    // disabled.
    MostraOperacao(ds->FieldByName(QStringLiteral("TIPOOPERACAO")).AsString().trimmed() == QLatin1String("Depositado"),
                   ds->FieldByName(QStringLiteral("ID_BANCO_CONTA")).AsInteger(),
                   ds->FieldByName(QStringLiteral("DATAOPERACAO")).AsDate(), false);
    estado(false);
}

// Reverses the current cheque or every cheque in the loaded list, after the confirmation dialog
// and its master password. The screen is then rebuilt from the database.
void TfControleChequeExterno::Estornar(bool todos)
{
    // The cast gives null on a selection tab, where there is nothing to reverse.
    auto* p = qobject_cast<TPainelOperacao*>(pcCheques->currentWidget());
    if (!p) return;
    TClientDataSet* ds = p->ds;
    if (!ds->Active() || ds->IsEmpty()) {
        uce::avisoChq(QStringLiteral("Atenção...\nNenhum registro para ser Estornado."));
        Abort();
    }
    const bool deposito = p == tsDepositado;
    TfControleChequeExternoItemEstorno d(this);
    if (todos) {
        // Any row can supply the date, since MostraOperacao() loads a single day.
        d.lbTodos->setText(QStringLiteral("ESTORNAR TODOS OS CHEQUES DATA:")
                           + ds->FieldByName(deposito ? QStringLiteral("DATA_DEPOSITO") : QStringLiteral("DATA_ANTECIPADO"))
                                 .AsDate().toString(QStringLiteral("dd/MM/yyyy")));
        d.lbTodos->show();
    } else {
        d.lbCorrentista->setText(ds->FieldByName(QStringLiteral("CORRENTISTA")).AsString());
        d.lbVencimento->setText(ds->FieldByName(QStringLiteral("VENCIMENTO")).AsDate().toString(QStringLiteral("dd/MM/yyyy")));
        d.lbEmissao->setText(ds->FieldByName(QStringLiteral("EMISSAO")).AsDate().toString(QStringLiteral("dd/MM/yyyy")));
        d.lbNumCheque->setText(ds->FieldByName(QStringLiteral("NUM_CHEQUE")).AsString());
        d.lbValor->setText(FormatCurr(uce::kMoedaChq, ds->FieldByName(QStringLiteral("VALOR")).AsMoney()));
    }
    Dialogs().ShowModal(&d);
    if (!d.bConfirmado) return;
    // The IDs are gathered before the reversal, as the reload afterwards replaces the rows. "All"
    // means the rows in the list, so cheques left out by the query, such as returned ones, are not
    // touched.
    QList<int> ids;
    if (todos) {
        for (ds->First(); !ds->Eof(); ds->Next()) ids << ds->FieldByName(QStringLiteral("ID")).AsInteger();
    } else {
        ids << ds->FieldByName(QStringLiteral("ID")).AsInteger();
    }
    const int r = deposito ? da::EstornaDepositos(ids) : da::EstornaAntecipacoesCheques(ids);
    const int conta = p->idConta;
    const QDate data = p->data;
    // Both lists are reloaded before the result is tested, so after a failure the screen also
    // shows what is really stored.
    Localizar();
    MostraOperacao(deposito, conta, data, true);
    // A negative result means failure, and the success message is skipped.
    if (r < 0) return;
    // Reversing everything leaves no cheque to work on, so editing ends. After a single reversal,
    // say one of five, editing goes on with the other four.
    if (todos) estado(false);
    uce::avisoChq(todos ? QStringLiteral("Estorno Geral Efetuado com sucesso .") : QStringLiteral("Estorno Efetuado com sucesso ."));
}

void TfControleChequeExterno::ac_imprimirExecute()
{
    auto* p = qobject_cast<TPainelOperacao*>(pcCheques->currentWidget());
    // Prints just from an operation tab on the register page; elsewhere the action does nothing.
    if (!NaPaginaCadastro() || !p) return;
    TClientDataSet* ds = p->ds;
    if (!ds->Active() || ds->IsEmpty()) {
        uce::avisoChq(QStringLiteral("Atenção...\nNenhum registro a ser Impresso."));
        Abort();
    }
    // Starts at zero because SomaNaFaixa() adds each cheque's value to one of eight totals, chosen
    // by its term in PRAZO.
    da::SomaFaixas somas{};
    // The loop moves the cursor of the data set shown in the grid, so the current row is
    // remembered and restored.
    const int rec = ds->RecNo();
    for (ds->First(); !ds->Eof(); ds->Next())
        da::SomaNaFaixa(somas, ds->FieldByName(QStringLiteral("PRAZO")).AsInteger(), ds->FieldByName(QStringLiteral("VALOR")).AsMoney());
    ds->SetRecNo(rec);
    // The size must match the number of totals in somas.
    std::array<QString, 8> textos;
    for (int i = 0; i < 8; ++i) textos[i] = FormatCurr(QStringLiteral("R$ ##,##0.00"), somas[i]);
    const bool antecipado = p == tsAntecipado;
    auto rel = Relatorios::Cria<IChequesDepositoAntecipado>(QStringLiteral("TfRelCheque_Externo_Deposito_Antecipado"), this);
    if (!rel) return;
    rel->Preenche(antecipado,
                  (antecipado ? QStringLiteral("Data da Antecipação :") : QStringLiteral("Data do Depósito :")) + p->lbData->text(), textos);
    // One report form holds both layouts: the anticipation has its own named one, the deposit uses
    // the default.
    rel.form->Preview(antecipado ? rel.form->Layout(QStringLiteral("RLReportAntecipado")) : rel.form->RLReport(), this);
}

// Prints the operation list as it is loaded, with the period and the type filter spelled out in
// the heading.
void TfControleChequeExterno::RelatorioPeriodo()
{
    TClientDataSet* ds = DsPrinc();
    if (!ds->Active() || ds->IsEmpty()) {
        uce::avisoChq(QStringLiteral("Atenção...\nNenhum registro a ser visualizado."));
        Abort();
    }
    // Same order as the items of cboFiltroTipo, so index 1 adds the deposit text. The qBound below
    // keeps the index inside the array even with no selection.
    static const char* tipos[] = {"  - Todos os tipos de operações", "  - Tipo de Operação ( Depósito )",
                                  "  - Tipo de Operação ( Antecipação )"};
    auto rel = Relatorios::Cria(QStringLiteral("TfRelControleCheques"), this);
    if (!rel) return;
    rel->RLReport().control(QStringLiteral("rlPeriodo")).caption =
        QStringLiteral("Período de : ") + uce::dataChq(dtpInicioCons->date()) + QStringLiteral(" à ") + uce::dataChq(dtpFimCons->date())
        + QString::fromUtf8(tipos[qBound(0, cboFiltroTipo->currentIndex(), 2)]);
    rel->Preview(rel->RLReport(), this);
}
