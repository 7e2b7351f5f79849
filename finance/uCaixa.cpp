/*
 * Shows, computes and keeps a company's daily cash boxes: one CAIXA row per operator and day, its
 * movements, and the sales, receivables and payables that fall on it. AtualizaInfoTelaCadastro is
 * the centre: it reads the current day, loads the lists and the movements, then derives the
 * totals, the drawer sum, the difference and the final balance into members that the labels, the
 * saving, the closing and the reports use. The datasets belong to the shared data modules, so
 * cursor moves and filters made here touch the same rows everywhere. Closing, reopening and
 * deleting take hold of the day's row inside a transaction first, because other stations work on
 * the same days. Handlers run through RunHandler and leave early with Abort once the user has been
 * told why.
 */
#include "finance/uCaixa.h"

#include "finance/ControlesFinanca.h"
#include "data/TomaRegistro.h"
#include "data/finance/CaixaDia.h"
#include "data/ConfiguracoesGerais.h"
#include "data/SqlFragment.h"
#include "data/Transacao.h"
#include "data/sales/PagamentoSemTroco.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "data/uLog.h"
#include "finance/CaixaSaldos.h"
#include "finance/uCadCaixaMovimento.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/DataSetTableModel.h"
#include "platform/DateTime.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"
#include "data/reports/uDMRelClient.h"
#include "formparts/Relatorios.h"
#include "formparts/RelatoriosFinanceiros.h"
#include "shell/ProgressGuard.h"
#include "shell/WaitWindow.h"
#include "shell/base/DBControls.h"
#include "shell/pasMensagem.h"
#include "shell/uSenhaMaster.h"

#include <QEvent>
#include <functional>
#include <QAbstractButton>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

namespace ucaixa {

// Runs an action when the watched widget loses the focus (a read-only field emits no
// editing signal of its own).
class AoSair : public QObject {
public:
    // The filter object is a child of dono, so it dies with the widget it watches and needs no
    // separate clean-up. The action it holds must therefore not use anything that can be gone
    // before dono is.
    AoSair(QObject* dono, std::function<void()> acao) : QObject(dono), acao_(std::move(acao)) {}
    bool eventFilter(QObject*, QEvent* e) override
    {
        // Only the loss of focus triggers the action, and an empty action is skipped. The false
        // returned below lets the event go on to the widget, which still has to process its own
        // focus change.
        if (e->type() == QEvent::FocusOut && acao_) acao_();
        return false;
    }

private:
    std::function<void()> acao_;
};

const QString kMoeda = QStringLiteral("R$ #,##0.00");

// The documents whose money a movement can be (their rows keep the movement's ID), with the
// words that name them in the day's refusal and in the movement's.
struct Ligacao { const char* tabela; const char* oque; const char* um; };
// Both guards walk this table: recusaMovimentoDeDocumento for one movement and ac_excluirExecute
// for a whole day. A table added here must have the columns ID_CAIXA_MOVIMENTO and ID_EMPRESA,
// since temDocumento joins on them. The Portuguese wording is read as UTF-8, the table name as
// Latin-1, so table names stay plain ASCII.
const Ligacao kLigacoes[] = {
    {"LANCAMENTO_A_PAGAR_PG", "pagamentos de Contas a Pagar", "um pagamento de Contas a Pagar"},
    {"CUPOMFISCAL_CAIXA_MOVIMENTO", "vendas (cupons)", "uma venda (cupom)"},
    {"ORDEMSERVICO_CAIXA_MOVIMENTO", "ordens de serviço", "uma ordem de serviço"},
    {"LANCAMENTO_A_RECEBER_PG", "recebimentos de Contas à Receber (também de pedidos)",
     "um recebimento de Contas à Receber (ou de pedido)"},
    {"CHEQUE_EXTERNO_DEV_PAGTO", "pagamentos de cheques devolvidos", "um pagamento de cheque devolvido"},
    {"CL_TRATAMENTO_CAIXA_MOVIMENTO", "tratamentos", "um tratamento"},
};

// Whether a document of `l` holds one of the movements M that `onde` selects (its values,
// then the company's), the placeholder movement 0 aside.
bool temDocumento(const Ligacao& l, const QString& onde, const QVariantList& valores)
{
    // The condition in onde stands before the company test in the SQL, so valores must hold its
    // values first and the company last: {movement or day ID, company}. The query stops at the
    // first row found, as only existence matters.
    return DMClient->Verificar_Registro_Existe(
        QStringLiteral("select first 1 1 from %1 L join CAIXA_MOVIMENTO M on M.ID = L.ID_CAIXA_MOVIMENTO "
                       "and M.ID_EMPRESA = L.ID_EMPRESA where %2 and M.ID_EMPRESA = ? and M.ID <> 0")
            .arg(QString::fromLatin1(l.tabela), onde),
        valores);
}

// A movement that is a document's money is changed or removed only with that document (its
// reversal or reopening): refused here with the document named.
void recusaMovimentoDeDocumento(int idMovimento)
{
    // The tables are asked in order and the first hit ends the handler, so the user is told of one
    // document even if several hold the movement. A movement that no table refers to passes
    // through without a message.
    for (const Ligacao& l : kLigacoes)
        if (temDocumento(l, QStringLiteral("M.ID = ?"), {idMovimento, DMClient ? DMClient->idEmpresa_DM : 0})) {
            BringApplicationToFront();
            ShowMessage(QStringLiteral("Atenção...\nEste movimento é o dinheiro de %1. Estorne ou reabra o documento "
                                       "em vez de alterar ou excluir o movimento.")
                            .arg(QString::fromUtf8(l.um)));
            Abort();
        }
}
// Passed to exigeDia by the handlers that need a current day.
const QString kNenhumDia = QStringLiteral("Atenção...\nNenhum registro a ser visualizado.");
const QString kFechadoMovimento = QStringLiteral("Atenção...\nO Caixa esta fechado, não é permitido movimenta-lo.");

QString reais(Money m) { return FormatCurr(kMoeda, m); }

// Without a client data module the company is 0, and the queries here then select on company 0
// instead of dereferencing a null pointer.
int empresa() { return DMClient ? DMClient->idEmpresa_DM : 0; }

using controles_financa::Botao;
using controles_financa::RotuloValor;

// Columns follow their contents here, so a width the user drags does not stay; colunas resizes
// them again after each load.
QTableView* grade(QWidget* parent, const char* nome)
{
    QTableView* g = controles_financa::Grade(parent, nome);
    g->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    return g;
}

// The list datasets of the form: a dataset of the second data module, with the calculated
// drawer flag and the display labels of the columns shown.
TClientDataSet* lista(const char* nome, const std::vector<std::pair<const char*, const char*>>& rotulos)
{
    // The dataset is held by the data module under this name and can outlive the form, so the
    // calculated field and the two handlers are installed only if the field is not there yet. The
    // names also matter to colunas, which recognises these lists by them.
    TClientDataSet* ds = DMClient2->AddDataSet(QString::fromLatin1(nome));
    if (!ds->FindField(QStringLiteral("xSomar_Caixa"))) {
        ds->AddCalcField(QStringLiteral("xSomar_Caixa"), TFieldType::ftString, 3);
        // The handlers are kept by the dataset after this function has returned, which is why the
        // label list is captured by value and not by reference.
        ds->OnCalcFields = [rotulos](TClientDataSet& d) {
            TField* s = d.FindField(QStringLiteral("SOMAR_CAIXA"));
            // Only a trimmed S gives the checked mark. A missing column, a null from the left join
            // with TIPOPAGAMENTO or another letter shows as unchecked, which is the same test soma
            // applies when it adds up the drawer.
            d.FieldByName(QStringLiteral("xSomar_Caixa"))
                .SetValue(s && s->AsString().trimmed() == QLatin1String("S") ? QStringLiteral("[X]") : QStringLiteral("[ ]"));
        };
        // Labels and formats are set after each opening, when the fields of the executed query
        // exist. Names the query does not return are skipped, and BCD and float columns get two
        // decimals.
        ds->AfterOpen = [rotulos](TClientDataSet& d) {
            for (const auto& [campo, rotulo] : rotulos)
                if (TField* f = d.FindField(QString::fromLatin1(campo))) {
                    f->SetDisplayLabel(QString::fromUtf8(rotulo));
                    if (f->DataType() == TFieldType::ftBCD || f->DataType() == TFieldType::ftFloat)
                        f->SetDisplayFormat(QStringLiteral("#,##0.00"));
                }
        };
    }
    return ds;
}

// The captions of the columns the cash book shows.
void rotulos(TClientDataSet* ds)
{
    // One table serves several datasets: a field the dataset lacks is passed over. A caption
    // changed here changes in every grid that colunas fills through this function.
    static const std::pair<const char*, const char*> nomes[] = {
        {"DATA_HORA", "Data/Hora"}, {"lookupPlanoContas", "Plano de Contas"}, {"DESCRICAO", "Descrição"},
        {"NUM_DOCUMENTO", "Nº Documento"}, {"xVALOR", "Valor"}, {"xCredDeb", "C/D"}, {"DATA", "Data"},
        {"xSemana", "Dia da Semana"}, {"lookupUsuario", "Usuário"}, {"SALDO_INICIAL", "Saldo Inicial"},
        {"xSoma_Gaveta", "Soma da Gaveta"}, {"SALDO_FINAL", "Saldo Final"}, {"xFechado", "Situação"},
        {"NOME", "Banco"}, {"CODIGO", "Código"}, {"AGENCIA", "Agência"}, {"NUM_CONTA", "Nº Conta"},
        {"CORRENTISTA", "Correntista"}};
    for (const auto& [c, r] : nomes)
        if (TField* f = ds->FindField(QString::fromLatin1(c))) f->SetDisplayLabel(QString::fromUtf8(r));
}

// Shows the fields named, in the order named.
void colunas(QTableView* g, TClientDataSet* ds, const QStringList& campos)
{
    // Does nothing while the dataset is closed or the grid has no dataset model, so callers may
    // run it right after a query that failed to open.
    auto* m = qobject_cast<TDataSetTableModel*>(g->model());
    if (!m || !ds->Active()) return;
    // The three payment lists bring their own captions from lista. Running rotulos on them would
    // undo these: DESCRICAO in the sales list would turn from "Tipo de Pagamento" back to
    // "Descrição".
    if (ds->Name() != QLatin1String("cdsCaixaVendas") && !ds->Name().startsWith(QLatin1String("cdsCaixaContas"))) rotulos(ds);
    QHeaderView* h = g->horizontalHeader();
    for (int c = 0; c < m->columnCount(); ++c) {
        const int f = m->FieldIndexOfColumn(c);
        // A column that maps to no field (f below 0) is hidden as well, so the index is tested
        // before the field is read.
        g->setColumnHidden(c, f < 0 || !campos.contains(ds->Fields(f).FieldName(), Qt::CaseInsensitive));
    }
    // Counts the visual places already filled. It moves on only when a field is found, so a name
    // the dataset lacks leaves no gap: for A, X, B with X missing, A lands at 0 and B at 1.
    int destino = 0;
    for (const QString& nome : campos)
        for (int c = 0; c < m->columnCount(); ++c) {
            const int f = m->FieldIndexOfColumn(c);
            if (f >= 0 && ds->Fields(f).FieldName().compare(nome, Qt::CaseInsensitive) == 0) {
                // moveSection works with visual positions while c is a logical column. Each move
                // shifts other sections, so the present visual index has to be asked anew for each
                // field.
                h->moveSection(h->visualIndex(c), destino++);
                break;
            }
        }
    g->resizeColumnsToContents();
}

// Adds up one column by walking the dataset. With soDaGaveta only rows whose payment type counts
// for the drawer are taken: rows of 100 with S and 50 with N give 150 without the flag and 100
// with it. A closed dataset or a missing column gives zero.
Money soma(TClientDataSet* ds, const char* campo, bool soDaGaveta)
{
    Money total;
    if (!ds->Active()) return total;
    TField* f = ds->FindField(QString::fromLatin1(campo));
    TField* s = ds->FindField(QStringLiteral("SOMAR_CAIXA"));
    if (!f) return total;
    for (ds->First(); !ds->Eof(); ds->Next())
        if (!soDaGaveta || (s && s->AsString().trimmed() == QLatin1String("S"))) total += f->AsMoney();
    // The walk moves the cursor that a grid may be showing. It is put back on the first row, not
    // on the row that was current before, so callers must not count on their position.
    ds->First();
    return total;
}

void painel(const QString& texto)
{
    BringApplicationToFront();
    Dialogs().MessagePanel(texto, QGuiApplication::applicationDisplayName(), QStringLiteral("Modulo - CAIXA"), 0xFFFFFF);
}

}  // namespace ucaixa

using ucaixa::reais;

// Builds all pages in code on top of the base form. Order matters: datasets come before the grids
// bound to them, and all labels must exist before AtualizaInfoTelaCadastro runs at the end.
TfCaixa::TfCaixa(QWidget* parent) : TfFormBase(parent)
{
    setObjectName(QStringLiteral("fCaixa"));
    setWindowTitle(QStringLiteral("Caixa"));
    setProperty("Tag", 1);
    // Stops before anything below dereferences the data module.
    if (!DMClient2) throw EKorva(QStringLiteral("Módulo de dados não criado"));
    TClientDataSet* ds = DMClient2->cdsCaixa;
    // The day dataset is shared, and the reports filter it down to one day while they preview. The
    // form starts with no filter so that the full period shows.
    ds->SetFiltered(false);
    ds->SetFilter(QString());
    // The days are loaded by bbLocalizarClick, which adds the period, the company and the operator
    // to the query; FormShow calls it once the filters have their starting values.
    bNaoAbrirDsPrincipal = true;
    SetDsPrinc(ds);
    GridColunas({QStringLiteral("ID"), QStringLiteral("DATA"), QStringLiteral("xSemana"), QStringLiteral("lookupUsuario"),
                 QStringLiteral("SALDO_INICIAL"), QStringLiteral("xSoma_Gaveta"), QStringLiteral("SALDO_FINAL"),
                 QStringLiteral("xFechado")});
    Grid->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);

    cdsVendas = ucaixa::lista("cdsCaixaVendas", {{"DESCRICAO", "Tipo de Pagamento"}, {"VALORPAGTO", "Valor"},
                                                 {"xSomar_Caixa", "Soma Caixa"}});
    cdsContasReceber = ucaixa::lista("cdsCaixaContasReceber", {{"V_TIPODEPAGAMENTO", "Tipo de Pagamento"}, {"VVL_PAGO", "Valor Pago"},
                                                               {"xSomar_Caixa", "Soma Caixa"}});
    cdsContasPagar = ucaixa::lista("cdsCaixaContasPagar", {{"V_TIPODEPAGAMENTO", "Tipo de Pagamento"}, {"VVL_PAGO", "Valor Pago"},
                                                           {"xSomar_Caixa", "Soma Caixa"}});
    cdsBancoSaldo = DMClient2->AddDataSet(QStringLiteral("cdsCaixaBancoSaldo"));
    // As in lista, the dataset may already carry the field from an earlier opening of the form,
    // and it must not be added twice.
    if (!cdsBancoSaldo->FindField(QStringLiteral("xSaldo"))) {
        TFieldDef saldo;
        saldo.name = QStringLiteral("xSaldo");
        saldo.type = TFieldType::ftBCD;
        saldo.precision = 2;
        saldo.kind = TFieldKind::fkCalculated;
        saldo.displayFormat = QStringLiteral("#,##0.00");
        saldo.displayLabel = QStringLiteral("Saldo");
        cdsBancoSaldo->AddField(saldo);
        cdsBancoSaldo->OnCalcFields = [](TClientDataSet& d) {
            // Copies the balance as Money into a field with a two-decimal display format. The sum
            // in Conciliar_Banco_Caixa reads SALDO itself, so this copy serves display only.
            if (TField* s = d.FindField(QStringLiteral("SALDO"))) d.FieldByName(QStringLiteral("xSaldo")).SetAsMoney(s->AsMoney());
        };
    }

    // ---- query page: the period, the status and the operator
    for (QWidget* w : std::initializer_list<QWidget*>{cbxCampos, cboxTipoConsulta, edtPesquisa, painelConsRapida}) w->setVisible(false);
    // Relies on the base form keeping its search row as the first item of the query page's layout,
    // and as a horizontal layout. The period and status widgets are inserted in front of what the
    // base placed there.
    auto* busca = qobject_cast<QHBoxLayout*>(pagConsulta->layout()->itemAt(0)->layout());
    dtInicio = new QDateEdit(pagConsulta);
    dtInicio->setObjectName(QStringLiteral("dtInicio"));
    dtInicio->setCalendarPopup(true);
    dtInicio->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    dtFim = new QDateEdit(pagConsulta);
    dtFim->setObjectName(QStringLiteral("dtFim"));
    dtFim->setCalendarPopup(true);
    dtFim->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    cboxFiltro = new QComboBox(pagConsulta);
    cboxFiltro->setObjectName(QStringLiteral("cboxFiltro"));
    cboxFiltro->addItems({QStringLiteral("Nenhum"), QStringLiteral("Caixa Aberto"), QStringLiteral("Caixa Fechado")});
    lblFiltroUsuario = new QLabel(QStringLiteral("Usuário :"), pagConsulta);
    cboxFiltroUsuario = new QComboBox(pagConsulta);
    cboxFiltroUsuario->setObjectName(QStringLiteral("cboxFiltroUsuario"));
    cboxFiltroUsuario->setMinimumWidth(180);
    chkMostrarTodos = new QCheckBox(QStringLiteral("Mostrar todos os Caixas de Usuários"), pagConsulta);
    chkMostrarTodos->setObjectName(QStringLiteral("chkMostrarTodos"));
    // Insertion position, raised with each widget so that they stand left to right in the order of
    // the calls below. A widget put in between needs no renumbering.
    int pos = 0;
    busca->insertWidget(pos++, new QLabel(QStringLiteral("Período de :"), pagConsulta));
    busca->insertWidget(pos++, dtInicio);
    busca->insertWidget(pos++, new QLabel(QStringLiteral("à"), pagConsulta));
    busca->insertWidget(pos++, dtFim);
    busca->insertWidget(pos++, new QLabel(QStringLiteral("Situação :"), pagConsulta));
    busca->insertWidget(pos++, cboxFiltro);
    busca->insertWidget(pos++, lblFiltroUsuario);
    busca->insertWidget(pos++, cboxFiltroUsuario);
    busca->insertWidget(pos++, chkMostrarTodos);
    busca->insertStretch(pos++, 1);
    auto* rodape = new QHBoxLayout;
    LQtdCaixa = new QLabel(QStringLiteral("0"), pagConsulta);
    LQtdCaixa->setObjectName(QStringLiteral("LQtdCaixa"));
    sbRelCaixaPeriodo = ucaixa::Botao(pagConsulta, "sbRelCaixaPeriodo", QStringLiteral("Relatório Resumido no Período"));
    rodape->addWidget(new QLabel(QStringLiteral("Quantidade de Caixas :"), pagConsulta));
    rodape->addWidget(LQtdCaixa);
    rodape->addStretch();
    rodape->addWidget(sbRelCaixaPeriodo);
    qobject_cast<QVBoxLayout*>(pagConsulta->layout())->addLayout(rodape);
    // Hidden until FormShow knows whether the user may audit other operators' days; it shows them
    // only for Usuario_Audita_Caixa.
    for (QWidget* w : std::initializer_list<QWidget*>{lblFiltroUsuario, cboxFiltroUsuario, chkMostrarTodos}) w->setVisible(false);

    // ---- the closing and reopening on the toolbar's auxiliary button
    ac_pad_fecharcaixa = new QAction(QStringLiteral("Fechar Caixa"), this);
    ac_pad_fecharcaixa->setObjectName(QStringLiteral("ac_pad_fecharcaixa"));
    ac_pad_reabrircaixa = new QAction(QStringLiteral("Reabrir Caixa"), this);
    ac_pad_reabrircaixa->setObjectName(QStringLiteral("ac_pad_reabrircaixa"));
    addAction(ac_pad_fecharcaixa);
    addAction(ac_pad_reabrircaixa);
    btnAuxiliar = new QToolButton(BarraFerramentas);
    btnAuxiliar->setObjectName(QStringLiteral("btnAuxiliar"));
    btnAuxiliar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    BarraFerramentas->insertWidget(ac_nav_primeiro, btnAuxiliar);
    // One button serves both actions. Its default action is swapped by atualizaBotaoAuxiliar
    // according to whether the shown day is closed.
    btnAuxiliar->setDefaultAction(ac_pad_fecharcaixa);
    liga(ac_pad_fecharcaixa, &TfCaixa::ac_pad_fecharcaixaExecute);
    liga(ac_pad_reabrircaixa, &TfCaixa::ac_pad_reabrircaixaExecute);

    // ---- register page: the day's pages, the figures on the first
    // The day's own first page; only its data panel follows the editing.
    tsCaixaDiario = new QWidget(PaginaExtra);
    tsCaixaDiario->setObjectName(QStringLiteral("tsCaixaDiario"));
    PaginaExtra->insertTab(0, tsCaixaDiario, QStringLiteral("Caixa Diário"));
    // The two pages of the base form are hidden, not removed, because the base still refers to
    // them. pagCadastroShow leads away from them if one of them becomes current.
    PaginaExtra->setTabVisible(PaginaExtra->indexOf(tshCadastroExtra), false);
    PaginaExtra->setTabVisible(PaginaExtra->indexOf(tshHistorio), false);
    PaginaExtra->setCurrentWidget(tsCaixaDiario);
    tsMovimentacao = new QWidget(PaginaExtra);
    tsMovimentacao->setObjectName(QStringLiteral("tsMovimentacao"));
    tsConciliacao = new QWidget(PaginaExtra);
    tsConciliacao->setObjectName(QStringLiteral("tsConciliacao"));
    tsEstatistica = new QWidget(PaginaExtra);
    tsEstatistica->setObjectName(QStringLiteral("tsEstatistica"));
    tsInfoAdicionais = new QWidget(PaginaExtra);
    tsInfoAdicionais->setObjectName(QStringLiteral("tsInfoAdicionais"));
    PaginaExtra->addTab(tsMovimentacao, QStringLiteral("Movimentação"));
    PaginaExtra->addTab(tsConciliacao, QStringLiteral("Conciliação Caixa + Banco"));
    PaginaExtra->addTab(tsEstatistica, QStringLiteral("Estatistica de Contas à Pagar e Receber"));
    PaginaExtra->addTab(tsInfoAdicionais, QStringLiteral("Info. Adicionais"));
    PaginaExtra->setVisible(true);

    auto* diario = new QVBoxLayout(tsCaixaDiario);
    diario->setContentsMargins(4, 4, 4, 4);
    // The group box of the base moves to the day's page. The fields that AddCampo creates below
    // and the grid of figures then appear there.
    GroupBox1->setParent(tsCaixaDiario);
    GroupBox1->setTitle(QStringLiteral("  Dados do Caixa  "));
    diario->addWidget(GroupBox1);
    edtData = AddCampo(QStringLiteral("DATA"), QStringLiteral("Data do Caixa :"), true);
    // The date is read-only, yet it must be able to take the focus: the same-day check hangs on
    // the moment it loses it.
    edtData->setFocusPolicy(Qt::StrongFocus);
    edtHoraAbertura = AddCampo(QStringLiteral("HORA_ABERTURA"), QStringLiteral("Hs Abertura :"), true);
    // The form rows of the base hold the date and the opening time; the figures sit beside.
    auto* figuras = new QGridLayout;
    lblSituacao = ucaixa::RotuloValor(GroupBox1, "lblSituacao");
    lblSaldoInicial = ucaixa::RotuloValor(GroupBox1, "lblSaldoInicial");
    lblCreditoMovimento = ucaixa::RotuloValor(GroupBox1, "lblCreditoMovimento");
    lblSomaGaveta = ucaixa::RotuloValor(GroupBox1, "lblSomaGaveta");
    lblDebitoMovimento = ucaixa::RotuloValor(GroupBox1, "lblDebitoMovimento");
    lblDiferenca = ucaixa::RotuloValor(GroupBox1, "lblDiferenca");
    lblSaldoFinal = ucaixa::RotuloValor(GroupBox1, "lblSaldoFinal");
    lblFaturamentoDinheiro = ucaixa::RotuloValor(GroupBox1, "lblFaturamentoDinheiro");
    DBEditMoeda = new TDBEdit(ds, QStringLiteral("MOEDA"), GroupBox1);
    DBEditMoeda->setObjectName(QStringLiteral("DBEditMoeda"));
    DBEditDinheiro = new TDBEdit(ds, QStringLiteral("DINHEIRO"), GroupBox1);
    DBEditDinheiro->setObjectName(QStringLiteral("DBEditDinheiro"));
    DBEditChequeAVista = new TDBEdit(ds, QStringLiteral("CHEQUE_AVISTA"), GroupBox1);
    DBEditChequeAVista->setObjectName(QStringLiteral("DBEditChequeAVista"));
    edtData->setMaximumWidth(140);
    // Leaving the (read-only) date field runs the same-day check, message only.
    edtData->installEventFilter(new ucaixa::AoSair(edtData, [this] { RunHandler([this] { confereMesmoDia(); }); }));
    edtHoraAbertura->setMaximumWidth(140);
    for (TDBEdit* e : {DBEditMoeda, DBEditDinheiro, DBEditChequeAVista}) {
        e->setAlignment(Qt::AlignRight);
        e->setMaximumWidth(160);
        // A change in one of the three counted amounts touches only the drawer figures. Sales,
        // receivables, payables and movements are not queried again while the operator types.
        connect(e, &QLineEdit::editingFinished, this, [this] {
            RunHandler([this] {
                // The sum must come first: the next two read gaveta_ and gavetaOk_, which it sets.
                SomarMovimentoGaveta();
                CalcularDiferenca();
                CalcularSaldoFinal();
            });
        });
    }
    auto rotulo = [this](const QString& t) { return new QLabel(t, GroupBox1); };
    figuras->addWidget(rotulo(QStringLiteral("Situação :")), 0, 0);
    figuras->addWidget(lblSituacao, 0, 1);
    figuras->addWidget(rotulo(QStringLiteral("Saldo Inicial ( A ) :")), 1, 0);
    figuras->addWidget(lblSaldoInicial, 1, 1);
    figuras->addWidget(rotulo(QStringLiteral("Crédito Movimento ( A ) :")), 2, 0);
    figuras->addWidget(lblCreditoMovimento, 2, 1);
    figuras->addWidget(rotulo(QStringLiteral("Faturamento Dinheiro :")), 3, 0);
    figuras->addWidget(lblFaturamentoDinheiro, 3, 1);
    figuras->addWidget(rotulo(QStringLiteral("Moeda :")), 0, 2);
    figuras->addWidget(DBEditMoeda, 0, 3);
    figuras->addWidget(rotulo(QStringLiteral("Dinheiro :")), 1, 2);
    figuras->addWidget(DBEditDinheiro, 1, 3);
    figuras->addWidget(rotulo(QStringLiteral("Cheque à Vista :")), 2, 2);
    figuras->addWidget(DBEditChequeAVista, 2, 3);
    figuras->addWidget(rotulo(QStringLiteral("Somatório da Gaveta ( B ) :")), 3, 2);
    figuras->addWidget(lblSomaGaveta, 3, 3);
    figuras->addWidget(rotulo(QStringLiteral("Débitos  Movimento ( B ) :")), 0, 4);
    figuras->addWidget(lblDebitoMovimento, 0, 5);
    figuras->addWidget(rotulo(QStringLiteral("Diferença do Caixa ( A - B = ) :")), 1, 4);
    figuras->addWidget(lblDiferenca, 1, 5);
    figuras->addWidget(rotulo(QStringLiteral("Saldo Final :")), 2, 4);
    figuras->addWidget(lblSaldoFinal, 2, 5);
    GroupBox1Layout->addRow(figuras);
    sbRecalcular = ucaixa::Botao(tsCaixaDiario, "sbRecalcular", QStringLiteral("Recalcular o Caixa"));
    auto* recalcula = new QHBoxLayout;
    recalcula->addStretch();
    recalcula->addWidget(sbRecalcular);
    diario->addLayout(recalcula);

    auto* listas = new QHBoxLayout;
    // Builds one titled list with its grid and total label. The grid and label pointers are taken
    // by reference, so what is created here ends up in the members that the later methods use.
    auto coluna = [&](const QString& titulo, QTableView*& g, const char* nome, QLabel*& total, const char* nomeTotal,
                      TClientDataSet* d) {
        auto* box = new QGroupBox(titulo, tsCaixaDiario);
        auto* v = new QVBoxLayout(box);
        g = ucaixa::grade(box, nome);
        BindGrid(g, d);
        total = new QLabel(box);
        total->setObjectName(QString::fromLatin1(nomeTotal));
        v->addWidget(g, 1);
        v->addWidget(total);
        listas->addWidget(box, 1);
    };
    coluna(QStringLiteral("Vendas"), gridVendas, "gridVendas", lblTotalVenda, "lblTotalVenda", cdsVendas);
    coluna(QStringLiteral("Contas a Receber"), gridContasReceber, "gridContasReceber", lblTotalContasReceber,
           "lblTotalContasReceber", cdsContasReceber);
    coluna(QStringLiteral("Contas a Pagar"), gridContasPagar, "gridContasPagar", lblTotalContasPagar, "lblTotalContasPagar",
           cdsContasPagar);
    diario->addLayout(listas, 1);
    diario->addWidget(new QLabel(QStringLiteral("Observação :"), tsCaixaDiario));
    // The memo is not bound to a field. Its text is copied in by hand when the current day
    // changes, on a search and on cancel, and copied out to OBSERVACAO only in ac_salvarExecute;
    // another path that saves notes has to do the same.
    memoObservacao = new QPlainTextEdit(tsCaixaDiario);
    memoObservacao->setObjectName(QStringLiteral("memoObservacao"));
    memoObservacao->setMaximumHeight(60);
    diario->addWidget(memoObservacao);

    // ---- movements
    auto* mov = new QVBoxLayout(tsMovimentacao);
    auto* cab = new QHBoxLayout;
    lblCaixaDia = new QLabel(tsMovimentacao);
    lblCaixaDia->setObjectName(QStringLiteral("lblCaixaDia"));
    QFont negrito = lblCaixaDia->font();
    negrito.setBold(true);
    lblCaixaDia->setFont(negrito);
    cab->addWidget(lblCaixaDia);
    cab->addStretch();
    cab->addWidget(new QLabel(QStringLiteral("Filtro :"), tsMovimentacao));
    cboxFiltroCaixaExtrato = new QComboBox(tsMovimentacao);
    cboxFiltroCaixaExtrato->setObjectName(QStringLiteral("cboxFiltroCaixaExtrato"));
    cboxFiltroCaixaExtrato->addItems({QStringLiteral("Nenhum"), QStringLiteral("Somente valores do caixa"),
                                      QStringLiteral("Valores lançados na conta banco")});
    cab->addWidget(cboxFiltroCaixaExtrato);
    sbFiltroCaixaExtrato = ucaixa::Botao(tsMovimentacao, "sbFiltroCaixaExtrato", QStringLiteral("Filtrar"));
    cab->addWidget(sbFiltroCaixaExtrato);
    mov->addLayout(cab);
    auto* botoes = new QHBoxLayout;
    sbInserirCredito = ucaixa::Botao(tsMovimentacao, "sbInserirCredito", QStringLiteral("Inserir Crédito"));
    sbInserirDebito = ucaixa::Botao(tsMovimentacao, "sbInserirDebito", QStringLiteral("Inserir Débito"));
    sbAlterarLancamento = ucaixa::Botao(tsMovimentacao, "sbAlterarLancamento", QStringLiteral("Alterar"));
    sbExluirLancamento = ucaixa::Botao(tsMovimentacao, "sbExluirLancamento", QStringLiteral("Excluir"));
    sbRelMovimentoCaixa = ucaixa::Botao(tsMovimentacao, "sbRelMovimentoCaixa", QStringLiteral("Relatório de Movimentação Período"));
    for (QPushButton* b : {sbInserirCredito, sbInserirDebito, sbAlterarLancamento, sbExluirLancamento}) botoes->addWidget(b);
    botoes->addStretch();
    botoes->addWidget(sbRelMovimentoCaixa);
    mov->addLayout(botoes);
    gridMovimento = ucaixa::grade(tsMovimentacao, "gridMovimento");
    // This grid shows the shared movement dataset directly, so its current row is the one that
    // Alterar and Excluir work on.
    BindGrid(gridMovimento, DMClient2->cdsCaixa_Movimento);
    mov->addWidget(gridMovimento, 1);
    auto* totais = new QHBoxLayout;
    LQuantidade = new QLabel(QStringLiteral("0"), tsMovimentacao);
    LQuantidade->setObjectName(QStringLiteral("LQuantidade"));
    LTotalMovCreditos = ucaixa::RotuloValor(tsMovimentacao, "LTotalMovCreditos");
    LTotalMovDebitos = ucaixa::RotuloValor(tsMovimentacao, "LTotalMovDebitos");
    totais->addWidget(new QLabel(QStringLiteral("Quantidade :"), tsMovimentacao));
    totais->addWidget(LQuantidade);
    totais->addStretch();
    totais->addWidget(new QLabel(QStringLiteral("Total Crédito(s) :"), tsMovimentacao));
    totais->addWidget(LTotalMovCreditos);
    totais->addWidget(new QLabel(QStringLiteral("Total Débito(s) :"), tsMovimentacao));
    totais->addWidget(LTotalMovDebitos);
    mov->addLayout(totais);

    // ---- conciliation
    auto* conc = new QVBoxLayout(tsConciliacao);
    gridBancos = ucaixa::grade(tsConciliacao, "gridBancos");
    BindGrid(gridBancos, cdsBancoSaldo);
    conc->addWidget(gridBancos, 1);
    auto* ct = new QFormLayout;
    lblTotalBanco = ucaixa::RotuloValor(tsConciliacao, "lblTotalBanco");
    lblTotalCaixa = ucaixa::RotuloValor(tsConciliacao, "lblTotalCaixa");
    lblTotalGeral = ucaixa::RotuloValor(tsConciliacao, "lblTotalGeral");
    ct->addRow(QStringLiteral("Total Geral Saldo Bancário :"), lblTotalBanco);
    ct->addRow(QStringLiteral("Total Geral Saldo de Caixa :"), lblTotalCaixa);
    ct->addRow(QStringLiteral("Total Geral"), lblTotalGeral);
    auto* cl = new QHBoxLayout;
    cl->addLayout(ct);
    cl->addStretch();
    sbRelConciliacao = ucaixa::Botao(tsConciliacao, "sbRelConciliacao", QStringLiteral("Relatório de Conciliação"));
    cl->addWidget(sbRelConciliacao, 0, Qt::AlignBottom);
    conc->addLayout(cl);

    // ---- statistics (still to come) and further information
    auto* est = new QFormLayout(tsEstatistica);
    est->addRow(new QLabel(QStringLiteral("Modulo em Construção..."), tsEstatistica));
    est->addRow(QStringLiteral("Cheques Pré-Datados :"), new QLabel(QStringLiteral("0,00"), tsEstatistica));
    est->addRow(QStringLiteral("Contas a Receber :"), new QLabel(QStringLiteral("0,00"), tsEstatistica));
    est->addRow(QStringLiteral("Contas a Pagar :"), new QLabel(QStringLiteral("0,00"), tsEstatistica));
    auto* info = new QVBoxLayout(tsInfoAdicionais);
    gridValoresAdic = ucaixa::grade(tsInfoAdicionais, "gridValoresAdic");
    BindGrid(gridValoresAdic, DMClient2->cdsCaixa_Valores_Adic);
    info->addWidget(gridValoresAdic);

    liga(sbRecalcular, &TfCaixa::sbRecalcularClick);
    liga(sbInserirCredito, &TfCaixa::sbInserirCreditoClick);
    liga(sbInserirDebito, &TfCaixa::sbInserirDebitoClick);
    liga(sbAlterarLancamento, &TfCaixa::sbAlterarLancamentoClick);
    liga(sbExluirLancamento, &TfCaixa::sbExluirLancamentoClick);
    liga(sbFiltroCaixaExtrato, &TfCaixa::sbFiltroCaixaExtratoClick);
    liga(sbRelCaixaPeriodo, &TfCaixa::sbRelCaixaPeriodoClick);
    liga(sbRelMovimentoCaixa, &TfCaixa::sbRelMovimentoCaixaClick);
    liga(sbRelConciliacao, &TfCaixa::sbRelConciliacaoClick);
    liga(chkMostrarTodos, &TfCaixa::chkMostrarTodosClick);
    // Pages are also switched by code during opening, saving and editing. carregando_ keeps those
    // switches from starting the queries of PaginaExtraChange in the middle of that work.
    connect(PaginaExtra, &QTabWidget::currentChanged, this, [this] {
        if (!carregando_) RunHandler([this] { PaginaExtraChange(); });
    });
    // Moving through the listed days shows the notes of the day reached.
    connect(ds, &TClientDataSet::currentChanged, this, [this, ds] {
        // Only in browse state, so that notes being typed are not overwritten by a change signal
        // from the dataset during an edit.
        if (ds->State() == TDataSetState::dsBrowse && ds->Active() && !ds->IsEmpty())
            memoObservacao->setPlainText(ds->FieldByName(QStringLiteral("OBSERVACAO")).AsString());
    });
    // Gives the labels a defined start: with no day loaded it writes zeros and closes the payment
    // lists.
    AtualizaInfoTelaCadastro();
}

// Connects an action to a member function, runs it through RunHandler and refreshes the enabled
// state of the actions afterwards. Handlers wired in this way need not call AtualizaAcoes
// themselves.
void TfCaixa::liga(QAction* a, void (TfCaixa::*handler)())
{
    connect(a, &QAction::triggered, this, [this, handler] {
        // The handler can run dialogs, and the form may be destroyed by the time it returns. The
        // guarded pointer becomes null in that case and the refresh is skipped.
        QPointer<TfCaixa> self(this);
        RunHandler([this, handler] { (this->*handler)(); });
        if (self) self->AtualizaAcoes();
    });
}

// The same wiring as for actions, for the form's own buttons and the check box. The check box uses
// clicked, so setting its state from code does not run the handler.
void TfCaixa::liga(QAbstractButton* b, void (TfCaixa::*handler)())
{
    connect(b, &QAbstractButton::clicked, this, [this, handler] {
        QPointer<TfCaixa> self(this);
        RunHandler([this, handler] { (this->*handler)(); });
        if (self) self->AtualizaAcoes();
    });
}

// ------------------------------------------------------------------ state of the shown day

bool TfCaixa::temDia() const
{
    // True only with an open dataset that holds at least one row. The field reads elsewhere depend
    // on this test being made first.
    TClientDataSet* ds = DsPrinc();
    return ds && ds->Active() && !ds->IsEmpty();
}

// Precondition for handlers that need a current day: it tells the user and leaves through Abort,
// so the lines after the call can read the day's fields without testing again.
void TfCaixa::exigeDia(const QString& mensagem)
{
    if (temDia()) return;
    BringApplicationToFront();
    ShowMessage(mensagem);
    Abort();
}

bool TfCaixa::diaFechado() const
{
    // Only a trimmed S counts as closed. Null, blank and N are open, matching the coalesce tests
    // in the queries, and with no day at all the answer is false.
    return temDia() && DsPrinc()->FieldByName(QStringLiteral("FECHADO")).AsString().trimmed() == QLatin1String("S");
}

bool TfCaixa::pdvConectado()
{
    return DMClient2->PDVPadraoConectado();
}

void TfCaixa::atualizaBotaoAuxiliar()
{
    // With no day shown diaFechado is false, so the button offers the closing; that handler then
    // refuses through exigeDia.
    btnAuxiliar->setDefaultAction(diaFechado() ? ac_pad_reabrircaixa : ac_pad_fecharcaixa);
}

// While a day is being edited the movement page must be out of reach: its buttons end in
// SalvarMovimentacao, which would post the half-edited day. The conciliation page goes as well,
// since it shows the stored final balance. Hiding also brings the day's first page to the front.
void TfCaixa::ocultaPaginasEdicao(bool ocultar)
{
    for (QWidget* p : {tsMovimentacao, tsConciliacao}) PaginaExtra->setTabVisible(PaginaExtra->indexOf(p), !ocultar);
    if (ocultar) PaginaExtra->setCurrentWidget(tsCaixaDiario);
}

// Sets the toolbar for the current page. The reduced form hides these actions on the pages other
// than the day's own. In the full form the user's permissions decide, and listing all operators'
// days also removes whatever changes a day, leaving viewing, printing and exporting.
void TfCaixa::barraReduzida(bool reduzida)
{
    ac_incluir->setVisible(!reduzida && NivelIncluir && !chkMostrarTodos->isChecked());
    ac_alterar->setVisible(!reduzida && NivelAlterar && !chkMostrarTodos->isChecked());
    ac_excluir->setVisible(!reduzida && NivelExcluir && !chkMostrarTodos->isChecked());
    ac_cancelar->setVisible(!reduzida && !chkMostrarTodos->isChecked());
    ac_salvar->setVisible(!reduzida && !chkMostrarTodos->isChecked());
    ac_visualizar->setVisible(!reduzida && NivelConsultar);
    ac_imprimir->setVisible(!reduzida && NivelImprimir);
    ac_exportacao->setVisible(!reduzida);
    btnAuxiliar->setVisible(!reduzida && !chkMostrarTodos->isChecked());
}

// ------------------------------------------------------------------ recomputing the day

void TfCaixa::carregaListas(int idUsuario, const QDate& dia, bool incluirCanceladosPDV)
{
    const int emp = ucaixa::empresa();
    // The three queries share these values, so each condition supplied by CaixaSaldos must use its
    // placeholders in this order: company, operator, day.
    const QVariantList v{emp, idUsuario, dia};
    // Sales grouped by payment type. SOMAR_CAIXA is part of the grouping, so each row has a single
    // flag and soma can take or leave a whole row for the drawer.
    DMClient2->Seleciona(*cdsVendas,
                         QStringLiteral("select T.DESCRICAO, sum(") + PagamentoSemTroco::Valor(QStringLiteral("P"), QStringLiteral("CF"))
                             + QStringLiteral(") as VALORPAGTO, T.VINCULADO, T.GERAR_A_RECEBER, T.COMISSAO, "
                                        "T.CHAMA_CAD_CHEQUE_EXTERNO, T.SOMAR_CAIXA from CUPOMFISCAL CF "
                                        "join CUPOMPAGAMENTO P on P.IDCUPOM = CF.IDCUPOM and P.ID_EMPRESA = CF.ID_EMPRESA "
                                        "join TIPOPAGAMENTO T on T.ID = P.ID_TIPOPAGAMENTO where ")
                             + CaixaSaldos::CondicaoVendasDia(incluirCanceladosPDV)
                             + QStringLiteral(" group by T.DESCRICAO, T.VINCULADO, T.GERAR_A_RECEBER, T.COMISSAO, "
                                              "T.CHAMA_CAD_CHEQUE_EXTERNO, T.SOMAR_CAIXA order by T.DESCRICAO"),
                         v, QStringLiteral("Soma Pagamentos CUPOM"));
    // Receivables and payables differ only in table names, key column and condition, so one query
    // text serves both. The left join keeps payments that have no payment type: they count in the
    // list's total but, with SOMAR_CAIXA null, not in the drawer's takings.
    auto pagamentos = [&](TClientDataSet* ds, const char* pg, const char* doc, const char* chave, const QString& condicao,
                          const QString& rotulo) {
        const QString p = QString::fromLatin1(pg);
        // The table and column names are joined into the SQL as text, which is fine for the
        // literals passed below. Values go through the parameters in v.
        DMClient2->Seleciona(*ds,
                             QStringLiteral("select T.DESCRICAO as V_TIPODEPAGAMENTO, sum(PG.VALOR) as VVL_PAGO, "
                                            "sum(PG.VALOR_JUROS) as VVL_JUROS, sum(PG.VALOR_MULTA) as VVL_MORA, "
                                            "sum(PG.VALOR_DESCONTO) as VVL_DESCONTO, T.VINCULADO, T.GERAR_A_RECEBER, T.COMISSAO, "
                                            "T.CHAMA_CAD_CHEQUE_EXTERNO, T.SOMAR_CAIXA from ")
                                 + p + QStringLiteral(" PG join ") + QString::fromLatin1(doc) + QStringLiteral(" L on L.ID = PG.")
                                 + QString::fromLatin1(chave)
                                 + QStringLiteral(" and L.ID_EMPRESA = PG.ID_EMPRESA "
                                                  "left join TIPOPAGAMENTO T on T.ID = PG.ID_TIPO_PAGAMENTO where ")
                                 + condicao
                                 + QStringLiteral(" group by T.DESCRICAO, T.VINCULADO, T.GERAR_A_RECEBER, T.COMISSAO, "
                                                  "T.CHAMA_CAD_CHEQUE_EXTERNO, T.SOMAR_CAIXA order by T.DESCRICAO"),
                             v, rotulo);
    };
    pagamentos(cdsContasReceber, "LANCAMENTO_A_RECEBER_PG", "LANCAMENTO_A_RECEBER", "ID_LANCAMENTO_A_RECEBER",
               CaixaSaldos::CondicaoRecebimentosDia(), QStringLiteral("Conta A Receber Pagamento Consulta Agrupada Periodo."));
    pagamentos(cdsContasPagar, "LANCAMENTO_A_PAGAR_PG", "LANCAMENTO_A_PAGAR", "ID_LANCAMENTO_A_PAGAR",
               CaixaSaldos::CondicaoPagamentosDia(), QStringLiteral("Conta A Pagar Pagamento Consulta Agrupada Periodo."));
    // Run after each query because visibility and order are set on the open dataset's columns. The
    // flag and grouping columns that are not named here stay hidden.
    ucaixa::colunas(gridVendas, cdsVendas, {QStringLiteral("DESCRICAO"), QStringLiteral("VALORPAGTO"), QStringLiteral("xSomar_Caixa")});
    for (auto [g, d] : {std::pair{gridContasReceber, cdsContasReceber}, {gridContasPagar, cdsContasPagar}})
        ucaixa::colunas(g, d, {QStringLiteral("V_TIPODEPAGAMENTO"), QStringLiteral("VVL_PAGO"), QStringLiteral("xSomar_Caixa")});
}

// Lists the day's movements under the chosen filter and recomputes the credit and debit totals. It
// reads the current day at once, so callers must have checked that there is one.
void TfCaixa::carregaMovimentos()
{
    TClientDataSet* ds = DsPrinc();
    const int idCaixa = ds->FieldByName(QStringLiteral("ID")).AsInteger();
    const int emp = ucaixa::empresa();
    SqlFragment cond(QStringLiteral(" where ID_EMPRESA = ? and ID_CAIXA = ?"), {emp, idCaixa});
    // The filter tells movements by their drawer amounts: a credit of 50 with a null debit sums to
    // 50 and shows under choice 1. A movement with both amounts null or zero sums to 0 and shows
    // under choice 2, the values entered on a bank account.
    switch (cboxFiltroCaixaExtrato->currentIndex()) {
    case 1: cond.sql += QStringLiteral(" and (coalesce(VALOR_CREDITO, 0) + coalesce(VALOR_DEBITO, 0)) <> 0"); break;
    case 2: cond.sql += QStringLiteral(" and (coalesce(VALOR_CREDITO, 0) + coalesce(VALOR_DEBITO, 0)) = 0"); break;
    default: break;
    }
    DMClient2->SelecionaCaixaMovimento(cond, SqlFragment(QStringLiteral(" order by TIPO, VALOR_CREDITO, VALOR_DEBITO")));
    TClientDataSet* mov = DMClient2->cdsCaixa_Movimento;
    ucaixa::colunas(gridMovimento, mov, {QStringLiteral("DATA_HORA"), QStringLiteral("lookupPlanoContas"), QStringLiteral("DESCRICAO"),
                                         QStringLiteral("NUM_DOCUMENTO"), QStringLiteral("xVALOR"), QStringLiteral("xCredDeb")});
    LQuantidade->setText(QString::number(mov->Active() ? mov->RecordCount() : 0));
    // The totals take every movement of the day, whatever the list shows.
    creditos_ = debitos_ = Money();
    // The sums travel as text and are parsed into Money, so no floating-point rounding comes in
    // between. The scratch dataset is shared by other queries, so its two fields are read straight
    // away. If the query cannot be opened, both totals stay at the zero set above.
    if (DMClient2->AbreRascunho(*DMClient2->sds_Con_2Camadas,
                                SqlFragment(QStringLiteral("select cast(coalesce(sum(VALOR_CREDITO), 0) as varchar(32)), "
                                                           "cast(coalesce(sum(VALOR_DEBITO), 0) as varchar(32)) from CAIXA_MOVIMENTO "
                                                           "where ID_EMPRESA = ? and ID_CAIXA = ?"),
                                            {emp, idCaixa}),
                                QStringLiteral("Relatório Caixa Movimento Dinamico"))) {
        creditos_ = Money::parse(DMClient2->sds_Con_2Camadas->Fields(0).AsString());
        debitos_ = Money::parse(DMClient2->sds_Con_2Camadas->Fields(1).AsString());
    }
    LTotalMovCreditos->setText(reais(creditos_));
    LTotalMovDebitos->setText(reais(debitos_));
    // The same two totals appear on the movement page and on the day's first page; both are set
    // here so that they cannot differ.
    lblCreditoMovimento->setText(reais(creditos_));
    lblDebitoMovimento->setText(reais(debitos_));
    lblCaixaDia->setText(QStringLiteral("Caixa Dia : ") + DateToStr(TDateTime::fromDate(ds->FieldByName(QStringLiteral("DATA")).AsDate()))
                         + QStringLiteral("   ") + ds->FieldByName(QStringLiteral("xFechado")).AsString());
}

// Derives the figures from what is already loaded. The three lists, creditos_, debitos_ and
// saldoInicial_ must be current before the call, since nothing is queried here.
void TfCaixa::calculaTotais()
{
    lblTotalVenda->setText(QStringLiteral("Total Venda : ") + reais(ucaixa::soma(cdsVendas, "VALORPAGTO", false)));
    lblTotalContasReceber->setText(QStringLiteral("Total Contas a Receber : ") + reais(ucaixa::soma(cdsContasReceber, "VVL_PAGO", false)));
    lblTotalContasPagar->setText(QStringLiteral("Total Contas a Pagar : ") + reais(ucaixa::soma(cdsContasPagar, "VVL_PAGO", false)));
    // The list totals above take each row, while the takings count only types flagged for the
    // drawer. With sales of 300 in cash (S) and 200 by card (N) the label reads 500 and this value
    // is 300. Payables do not enter the takings.
    dValorVendaCaixaGlobal = ucaixa::soma(cdsVendas, "VALORPAGTO", true);
    dValorContaAReceberCaixaGlobal = ucaixa::soma(cdsContasReceber, "VVL_PAGO", true);
    faturamento_ = dValorVendaCaixaGlobal + dValorContaAReceberCaixaGlobal;
    lblFaturamentoDinheiro->setText(reais(faturamento_));
    // These three depend on one another in this order: the drawer sum feeds the difference and the
    // final balance.
    SomarMovimentoGaveta();
    CalcularDiferenca();
    CalcularSaldoFinal();
    atualizaBotaoAuxiliar();
}

// Recomputes everything shown for the current day. It only reads the day's row and writes none of
// its fields, so it may run while the day is being edited; gravaFiguras is what carries the
// results into the row.
void TfCaixa::AtualizaInfoTelaCadastro()
{
    TClientDataSet* ds = DsPrinc();
    if (!ds || !ds->Active() || ds->IsEmpty()) {
        for (QLabel* l : {lblSituacao, lblSaldoInicial, lblCreditoMovimento, lblSomaGaveta, lblDebitoMovimento, lblDiferenca,
                          lblSaldoFinal, lblFaturamentoDinheiro, LTotalMovCreditos, LTotalMovDebitos})
            l->setText(reais(Money()));
        // The loop above wrote a zero amount into this label too, but the status is a word, so it
        // is blanked.
        lblSituacao->clear();
        for (TClientDataSet* l : {cdsVendas, cdsContasReceber, cdsContasPagar}) l->Close();
        // The members are reset along with the labels, because the closing, the reports and
        // gravaFiguras read the members and would otherwise see the previous day.
        saldoInicial_ = creditos_ = debitos_ = gaveta_ = diferenca_ = saldoFinal_ = faturamento_ = Money();
        atualizaBotaoAuxiliar();
        return;
    }
    saldoInicial_ = ds->FieldByName(QStringLiteral("SALDO_INICIAL")).AsMoney();
    lblSaldoInicial->setText(reais(saldoInicial_));
    lblSituacao->setText(ds->FieldByName(QStringLiteral("xFechado")).AsString());
    // The operator and the date come from the day itself, not from the logged-in user, so an
    // auditor looking at another operator's day gets that operator's payments.
    carregaListas(ds->FieldByName(QStringLiteral("ID_USUARIO")).AsInteger(), ds->FieldByName(QStringLiteral("DATA")).AsDate(), false);
    // Must precede calculaTotais, which uses the credit and debit totals loaded here for the
    // difference.
    carregaMovimentos();
    calculaTotais();
}

// Gives the amount of one counted field. While the control holds no pending text the dataset's
// value is used; otherwise the typed text is parsed, so the sums can follow typing that has not
// reached the dataset. Empty text counts as zero.
Money TfCaixa::texto2Money(TDBEdit* e, bool& ok, QString& erro)
{
    TField* f = DsPrinc()->FindField(e->DataField());
    if (!e->Pending() && f) return f->AsMoney();
    const QString t = e->text().trimmed();
    if (t.isEmpty()) return Money();
    Money m;
    QString motivo;
    // No more decimals than the field holds.
    const int casas = f && f->Def().precision > 0 ? f->Def().precision : 4;
    // On failure ok becomes false and is never set back to true here, so one unreadable amount
    // among several spoils the whole sum. The caller sets ok to true before the first call.
    if (!LeValorDigitado(t, m, casas, &motivo)) {
        ok = false;
        erro = motivo;
    }
    return m;
}

// Sums coins, cash and cheques at sight: 20, 150 and 30 make a drawer of 200. If one text cannot
// be read, gaveta_ keeps its last good value and gavetaOk_ turns false; saving and closing test
// that flag before they use the sum.
void TfCaixa::SomarMovimentoGaveta()
{
    if (!temDia()) return;
    bool ok = true;
    QString erro;
    Money soma;
    for (TDBEdit* e : {DBEditMoeda, DBEditDinheiro, DBEditChequeAVista}) soma += texto2Money(e, ok, erro);
    gavetaOk_ = ok;
    erroGaveta_ = erro;
    if (!ok) {
        lblSomaGaveta->setText(QStringLiteral("Erro de calculo Somar Gaveta : ") + erro);
        return;
    }
    gaveta_ = soma;
    lblSomaGaveta->setText(reais(gaveta_));
}

// Computed only from a readable drawer sum. When the sum failed, diferenca_ keeps its old value
// and the label carries the error text, so code that stores the figures has to look at gavetaOk_
// first.
void TfCaixa::CalcularDiferenca()
{
    if (!temDia()) return;
    if (!gavetaOk_) {
        lblDiferenca->setText(QStringLiteral("Erro de calculo de Diferença : ") + erroGaveta_);
        return;
    }
    diferenca_ = CaixaSaldos::Diferenca(gaveta_, creditos_, debitos_, saldoInicial_);
    lblDiferenca->setText(reais(diferenca_));
}

void TfCaixa::CalcularSaldoFinal()
{
    if (!temDia()) return;
    if (!gavetaOk_) {
        lblSaldoFinal->setText(QStringLiteral("Erro de calculo do Saldo Final ") + erroGaveta_);
        return;
    }
    // The final balance is what was counted in the drawer, not the balance expected from the
    // movements; the gap between the two is reported as the difference.
    saldoFinal_ = gaveta_;
    lblSaldoFinal->setText(reais(saldoFinal_));
}

// Copies the five computed figures into the day's row without posting. The dataset must already be
// in insert or edit state, and the figures must have just been recomputed for this same day.
void TfCaixa::gravaFiguras()
{
    TClientDataSet* ds = DsPrinc();
    ds->FieldByName(QStringLiteral("SALDO_FINAL")).SetAsMoney(saldoFinal_);
    ds->FieldByName(QStringLiteral("CREDITO_MOVIMENTO")).SetAsMoney(creditos_);
    ds->FieldByName(QStringLiteral("DEBITO_MOVIMENTO")).SetAsMoney(debitos_);
    ds->FieldByName(QStringLiteral("FATURAMENTO_DINHEIRO")).SetAsMoney(faturamento_);
    ds->FieldByName(QStringLiteral("DIFERENCA")).SetAsMoney(diferenca_);
}

// Stores the figures of the day after a movement has changed. It is called inside the transaction
// that writes or deletes the movement, so the day's totals and the movement are kept or lost
// together.
void TfCaixa::SalvarMovimentacao()
{
    TClientDataSet* ds = DsPrinc();
    if (ds->State() == TDataSetState::dsBrowse) ds->Edit();
    gravaFiguras();
    ds->Post();
    // No failed row is tolerated. Throwing, rather than returning, makes the surrounding
    // transaction fail along with the movement.
    if (ds->ApplyUpdates(0) > 0) throw EDatabaseError(QStringLiteral("Os valores do caixa não puderam ser gravados."));
}

// ------------------------------------------------------------------ start and pages

void TfCaixa::carregaUsuarios()
{
    // This list runs parallel to the combo box: entry 0 belongs to "Agrupar caixas" and has no
    // user. Each user must be added to both, in the same order, or the search would pick another
    // operator's days.
    ListarCampoUsuario.assign(1, 0);
    cboxFiltroUsuario->clear();
    cboxFiltroUsuario->addItem(QStringLiteral("Agrupar caixas"));
    // Only users with a profile are offered. If the query fails, the combo keeps its first entry
    // alone, and the search then falls back on the logged-in user.
    if (DMClient2->AbreRascunho(*DMClient2->sds_Con_2Camadas,
                                SqlFragment(QStringLiteral("select PKIDUSUARIO, NOME from USUARIO where FKIDPERFIL is not null "
                                                           "order by NOME")),
                                QStringLiteral("Usuários do Caixa"))) {
        TClientDataSet* u = DMClient2->sds_Con_2Camadas;
        for (u->First(); !u->Eof(); u->Next()) {
            ListarCampoUsuario.push_back(u->Fields(0).AsInteger());
            cboxFiltroUsuario->addItem(u->Fields(1).AsString());
        }
    }
    cboxFiltroUsuario->setCurrentIndex(0);
}

void TfCaixa::FormShow()
{
    carregando_ = true;
    // Resets the flag even when something below throws; otherwise the page changes would stay
    // ignored for as long as the form lives.
    struct Fim { bool& b; ~Fim() { b = false; } } fim{carregando_};
    TfFormBase::FormShow();
    const QDate hoje = Clock::Now().date();
    // The starting period reaches five days back: opened on the 10th, it runs from the 5th to the
    // 10th.
    dtInicio->setDate(hoje.addDays(-5));
    dtFim->setDate(hoje);
    cboxFiltro->setCurrentIndex(0);
    cboxFiltroCaixaExtrato->setCurrentIndex(0);
    // The general settings in memory may belong to a company chosen earlier; they are read again
    // only if the company differs.
    if (DMClient && DMClient->idEmpresaConfigGerais != DMClient->idEmpresa_DM) DMClient->SelecionaConfig_Gerais_Empresa(DMClient->idEmpresa_DM);
    carregaUsuarios();
    for (QWidget* w : std::initializer_list<QWidget*>{lblFiltroUsuario, cboxFiltroUsuario, chkMostrarTodos})
        w->setVisible(Usuario_Audita_Caixa);
    // Setup is over, so page changes count again from here, also if the search below leaves
    // through Abort.
    carregando_ = false;
    bbLocalizarClick();
}

void TfCaixa::chkMostrarTodosClick()
{
    const bool todos = chkMostrarTodos->isChecked();
    lblFiltroUsuario->setVisible(!todos && Usuario_Audita_Caixa);
    cboxFiltroUsuario->setVisible(!todos && Usuario_Audita_Caixa);
    // The check box decides which actions may show, so the toolbar is set again at once. The list
    // itself changes only with the next search.
    barraReduzida(false);
}

// Loads the days of the chosen period, status and operator into the main dataset. Other methods
// also use it to refresh, such as recarregaDia, and it leaves the cursor wherever the query puts
// it, so they locate their day again afterwards.
void TfCaixa::bbLocalizarClick()
{
    if (dtInicio->date() > dtFim->date()) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("A data inicial deve ser menor ou igual a data final."));
        dtInicio->setFocus();
        Abort();
    }
    // The fragment starts with "and" because it is added to the period condition that
    // SelecionaCaixaPeriodo builds itself.
    SqlFragment cond(QStringLiteral(" and ID_EMPRESA = ?"), {ucaixa::empresa()});
    // A null FECHADO counts as open, which a bare comparison with S would miss, since in SQL null
    // <> 'S' is not true.
    if (cboxFiltro->currentIndex() == 1) cond.sql += QStringLiteral(" and coalesce(FECHADO, '') <> 'S'");
    else if (cboxFiltro->currentIndex() == 2) cond.sql += QStringLiteral(" and FECHADO = 'S'");
    // Only an auditor who ticked the box gets a list without an operator condition. Both are
    // tested, so the tick alone does not open other operators' days.
    if (!(chkMostrarTodos->isChecked() && Usuario_Audita_Caixa)) {
        const int i = cboxFiltroUsuario->currentIndex();
        // With ListarCampoUsuario holding 0, 7, 12, choice 2 searches for user 12. Choice 0, an
        // index out of range or a user who does not audit falls back to the logged-in user.
        const int usuario = Usuario_Audita_Caixa && i > 0 && i < int(ListarCampoUsuario.size()) ? ListarCampoUsuario[size_t(i)] : IDUsuario;
        cond.andWhere(QStringLiteral("ID_USUARIO = ?"), usuario);
    }
    {
        if (FormBaseHooks::IniciaEspera()) FormBaseHooks::IniciaEspera()();
        // Ends the wait display on each way out, exceptions included. The hooks are functions that
        // may be unset, so each is tested before it is called.
        struct Termina { ~Termina() { if (FormBaseHooks::TerminaEspera()) FormBaseHooks::TerminaEspera()(); } } termina;
        DMClient2->SelecionaCaixaPeriodo(dtInicio->date(), dtFim->date(), cond);
    }
    LQtdCaixa->setText(QString::number(DsPrinc()->Active() ? DsPrinc()->RecordCount() : 0));
    if (DsPrinc()->Active())
        ucaixa::colunas(Grid, DsPrinc(), {QStringLiteral("ID"), QStringLiteral("DATA"), QStringLiteral("xSemana"),
                                          QStringLiteral("lookupUsuario"), QStringLiteral("SALDO_INICIAL"),
                                          QStringLiteral("xSoma_Gaveta"), QStringLiteral("SALDO_FINAL"), QStringLiteral("xFechado")});
    AtualizaQuantidadeRegistros();
    if (temDia()) memoObservacao->setPlainText(DsPrinc()->FieldByName(QStringLiteral("OBSERVACAO")).AsString());
    atualizaBotaoAuxiliar();
}

void TfCaixa::ac_incluirUpdat()
{
    TfFormBase::ac_incluirUpdat();
    // Closing and reopening are for a day at rest, not one being edited.
    const bool livre = !DsPrinc() || !DsPrinc()->Active() || DsPrinc()->State() == TDataSetState::dsBrowse;
    // The tests for null cover an update that comes before the constructor has created the two
    // actions.
    if (ac_pad_fecharcaixa) ac_pad_fecharcaixa->setEnabled(livre);
    if (ac_pad_reabrircaixa) ac_pad_reabrircaixa->setEnabled(livre);
}

void TfCaixa::pagCadastroShow()
{
    TfFormBase::pagCadastroShow();
    PaginaExtra->setVisible(true);
    // One of the base form's hidden pages can be current after the base has shown the register
    // page; the day's own page is put in its place.
    if (PaginaExtra->currentWidget() == tshCadastroExtra || PaginaExtra->currentWidget() == tshHistorio)
        PaginaExtra->setCurrentWidget(tsCaixaDiario);
}

// Each page loads its data when it comes to the front, so the figures are as fresh as the last
// visit. The pages other than the day's own reduce the toolbar, so a day is included, altered or
// deleted only from its first page.
void TfCaixa::PaginaExtraChange()
{
    QWidget* p = PaginaExtra->currentWidget();
    if (p == tsCaixaDiario) {
        barraReduzida(false);
        if (temDia()) AtualizaInfoTelaCadastro();
    } else if (p == tsMovimentacao) {
        barraReduzida(true);
        if (FormBaseHooks::IniciaEspera()) FormBaseHooks::IniciaEspera()();
        struct Termina { ~Termina() { if (FormBaseHooks::TerminaEspera()) FormBaseHooks::TerminaEspera()(); } } termina;
        if (temDia()) AtualizaInfoTelaCadastro();
    } else if (p == tsConciliacao) {
        barraReduzida(true);
        Conciliar_Banco_Caixa();
    } else if (p == tsEstatistica) {
        barraReduzida(true);
    } else if (p == tsInfoAdicionais) {
        barraReduzida(true);
        if (temDia())
            DMClient2->SelecionaCaixaValoresAdic_Caixa(DsPrinc()->FieldByName(QStringLiteral("ID")).AsInteger(), ucaixa::empresa());
        TClientDataSet* v = DMClient2->cdsCaixa_Valores_Adic;
        const std::pair<const char*, const char*> rotulos[] = {{"TIPO_PAGAMENTO", "Tipo de Pagamento"},
                                                               {"VALOR", "Valor Informado (PDV)"},
                                                               {"xValorVenda", "Valor Vendas (PDV)"},
                                                               {"xValorDif", "Diferença (Lançado - Diferença)"}};
        // The captions are set after the query and field by field, so a column that is missing is
        // left out without an error.
        for (const auto& [c, r] : rotulos)
            if (TField* f = v->FindField(QString::fromLatin1(c))) f->SetDisplayLabel(QString::fromUtf8(r));
        ucaixa::colunas(gridValoresAdic, v, {QStringLiteral("TIPO_PAGAMENTO"), QStringLiteral("VALOR"), QStringLiteral("xValorVenda"),
                                             QStringLiteral("xValorDif")});
    }
}

// Puts the banks' balances on the day's date beside the day's cash. The totals are cleared first,
// so that without a day the labels and the printed report show zero and not the last day's values.
void TfCaixa::Conciliar_Banco_Caixa()
{
    totalBanco_ = totalCaixa_ = Money();
    if (temDia()) {
        if (FormBaseHooks::IniciaEspera()) FormBaseHooks::IniciaEspera()();
        struct Termina { ~Termina() { if (FormBaseHooks::TerminaEspera()) FormBaseHooks::TerminaEspera()(); } } termina;
        // There is no aggregate in the select; the grouping by all its columns makes identical
        // rows appear once. The parameters follow the order of the question marks: date, then
        // company.
        DMClient2->Seleciona(*cdsBancoSaldo,
                             QStringLiteral("select B.NOME, B.CODIGO, BC.AGENCIA, BC.NUM_CONTA, BC.CORRENTISTA, S.DATA, S.SALDO, "
                                            "BC.ID_EMPRESA, BC.ID_BANCO from BANCO_CONTA_SALDO_DIA S "
                                            "join BANCO_CONTA BC on BC.ID = S.ID_BANCO_CONTA join BANCO B on B.ID = BC.ID_BANCO "
                                            "where S.DATA = ? and BC.ID_EMPRESA = ? "
                                            "group by B.CODIGO, B.NOME, BC.ID_EMPRESA, BC.ID_BANCO, BC.AGENCIA, BC.NUM_CONTA, "
                                            "BC.CORRENTISTA, S.DATA, S.SALDO order by S.DATA, B.NOME, BC.NUM_CONTA"),
                             {DsPrinc()->FieldByName(QStringLiteral("DATA")).AsDate(), ucaixa::empresa()},
                             QStringLiteral("Relatório Banco Conta Saldo Período 1"));
        totalBanco_ = ucaixa::soma(cdsBancoSaldo, "SALDO", false);
        // Takes the final balance stored in the day, not saldoFinal_, so an amount that was
        // recomputed but not saved does not enter the conciliation.
        totalCaixa_ = DsPrinc()->FieldByName(QStringLiteral("SALDO_FINAL")).AsMoney();
        ucaixa::colunas(gridBancos, cdsBancoSaldo, {QStringLiteral("NOME"), QStringLiteral("CODIGO"), QStringLiteral("AGENCIA"),
                                                    QStringLiteral("NUM_CONTA"), QStringLiteral("CORRENTISTA"), QStringLiteral("DATA"),
                                                    QStringLiteral("xSaldo")});
    }
    lblTotalBanco->setText(reais(totalBanco_));
    lblTotalCaixa->setText(reais(totalCaixa_));
    lblTotalGeral->setText(reais(totalBanco_ + totalCaixa_));
}

// ------------------------------------------------------------------ opening, saving, altering

void TfCaixa::ac_incluirExecute()
{
    Money saldo;
    // The last balance opens the new day. It is fetched before a row is inserted, so a failure
    // here leaves nothing to cancel.
    if (!RelClient().SelecionarUltimoSaldoCaixa(IDUsuario, ucaixa::empresa(), true, saldo)) Abort();
    carregando_ = true;
    struct Fim { bool& b; ~Fim() { b = false; } } fim{carregando_};
    TfFormBase::ac_incluirExecute();
    ocultaPaginasEdicao(true);
    TClientDataSet* ds = DsPrinc();
    TField& id = ds->FieldByName(QStringLiteral("ID"));
    // With a point of sale connected, days created here get negative numbers: 57 becomes -57. Only
    // a positive number is turned, so one that is already negative is not flipped back.
    if (pdvConectado() && id.AsInteger() > 0) id.SetAsInteger(-id.AsInteger());
    const QDateTime agora = Clock::Now();
    ds->FieldByName(QStringLiteral("FECHADO")).SetAsString(QStringLiteral("N"));
    ds->FieldByName(QStringLiteral("TIPO_CAIXA")).SetAsString(QStringLiteral("T"));
    ds->FieldByName(QStringLiteral("DATA")).SetAsDate(agora.date());
    ds->FieldByName(QStringLiteral("HORA_ABERTURA")).SetValue(agora.time());
    ds->FieldByName(QStringLiteral("ID_USUARIO")).SetAsInteger(IDUsuario);
    ds->FieldByName(QStringLiteral("ID_EMPRESA")).SetAsInteger(ucaixa::empresa());
    ds->FieldByName(QStringLiteral("SALDO_INICIAL")).SetAsMoney(saldo);
    // The amounts start at zero and not null, so the sums and the comparisons that follow have a
    // number to work with.
    for (const char* c : {"SALDO_FINAL", "MOEDA", "DINHEIRO", "CHEQUE_AVISTA", "CREDITO_MOVIMENTO", "DEBITO_MOVIMENTO",
                          "FATURAMENTO_DINHEIRO", "DIFERENCA"})
        ds->FieldByName(QString::fromLatin1(c)).SetAsMoney(Money());
    memoObservacao->clear();
    memoObservacao->setReadOnly(false);
    // Loads what the operator already has on this date, so the new day opens with sales and
    // receipts made before it was created.
    AtualizaInfoTelaCadastro();
    edtData->setFocus();
}

// Warns as soon as the date field is left, and ignores the answer so that the operator can go on.
// ac_salvarExecute makes the same query and does stop on it.
void TfCaixa::confereMesmoDia()
{
    TClientDataSet* ds = DsPrinc();
    if (!ds || !ds->Active() || ds->State() == TDataSetState::dsBrowse) return;
    DMClient2->SelecionaCaixaJaExiste(ds->FieldByName(QStringLiteral("DATA")).AsDate(),
                                      ds->FieldByName(QStringLiteral("ID")).AsInteger(), ucaixa::empresa(),
                                      ds->FieldByName(QStringLiteral("ID_USUARIO")).AsInteger());
}

// Opens the day for entering the counted drawer and the notes. A closed day is refused before the
// dataset enters edit state, so it can be altered only after ac_pad_reabrircaixaExecute.
void TfCaixa::ac_alterarExecute()
{
    exigeDia(ucaixa::kNenhumDia);
    if (diaFechado()) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nO Caixa se encontra FECHADO, para altera-lo o mesmo tem que ser reaberto."));
        Abort();
    }
    // Hiding the two pages below can change the current page, which must not start the
    // recomputation in the middle of the switch to editing.
    carregando_ = true;
    struct Fim { bool& b; ~Fim() { b = false; } } fim{carregando_};
    TfFormBase::ac_alterarExecute();
    ocultaPaginasEdicao(true);
    memoObservacao->setReadOnly(false);
    // The sales of the day's operator (another operator's day shows that operator's) as its
    // saving computes them: receipts cancelled at the point of sale are no takings.
    TClientDataSet* ds = DsPrinc();
    saldoInicial_ = ds->FieldByName(QStringLiteral("SALDO_INICIAL")).AsMoney();
    carregaListas(ds->FieldByName(QStringLiteral("ID_USUARIO")).AsInteger(), ds->FieldByName(QStringLiteral("DATA")).AsDate(), false);
    calculaTotais();
    DBEditMoeda->setFocus();
}

// Checks, recomputes and stores the day. Anything that can refuse the saving comes before the base
// form posts the row, so after a refusal the operator is still in the edit with the entries
// intact.
void TfCaixa::ac_salvarExecute()
{
    TClientDataSet* ds = DsPrinc();
    if (!ds || !ds->Active() || ds->State() == TDataSetState::dsBrowse) return;
    {
        // The inner block ends the wait window before the checks below can put up a message.
        TProgressGuard espera(TProgressGuard::Janela::Informar, QStringLiteral("Validando informações..."), this);
        EsperarProcessando(200);
    }
    // Entries still held by the bound controls go into the dataset first, because the date and
    // operator used by the checks are read from its fields.
    UpdateRecordOf(this, ds);
    const QDate dia = ds->FieldByName(QStringLiteral("DATA")).AsDate();
    const int id = ds->FieldByName(QStringLiteral("ID")).AsInteger();
    // One day per operator, date and company. The row's own ID is passed along so that a day being
    // altered can be told from another one on the same date.
    if (DMClient2->SelecionaCaixaJaExiste(dia, id, ucaixa::empresa(), ds->FieldByName(QStringLiteral("ID_USUARIO")).AsInteger()))
        Abort();
    // The figures as a recomputation of the day gives them (the sales of the day's operator).
    saldoInicial_ = ds->FieldByName(QStringLiteral("SALDO_INICIAL")).AsMoney();
    carregaListas(ds->FieldByName(QStringLiteral("ID_USUARIO")).AsInteger(), dia, false);
    // The movement totals are read again here, as another station may have posted since the edit
    // began.
    carregaMovimentos();
    calculaTotais();
    // Without a readable drawer sum the difference and the final balance still hold old values, so
    // nothing is stored.
    if (!gavetaOk_) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Erro de calculo Somar Gaveta : ") + erroGaveta_);
        Abort();
    }
    // Must come after calculaTotais and while the row is still being edited; the base's saving
    // below then writes the figures along with the rest.
    gravaFiguras();
    ds->FieldByName(QStringLiteral("OBSERVACAO")).SetAsString(memoObservacao->toPlainText());
    {
        TProgressGuard espera(TProgressGuard::Janela::Informar, QStringLiteral("Salvando Caixa..."), this);
        EsperarProcessando(300);
    }
    carregando_ = true;
    struct Fim { bool& b; ~Fim() { b = false; } } fim{carregando_};
    TfFormBase::ac_salvarExecute();
    ocultaPaginasEdicao(false);
    memoObservacao->setReadOnly(true);
    // The cursor may stand elsewhere after saving, so the saved day is looked up again before its
    // figures are shown.
    ds->Locate(QStringLiteral("ID"), id);
    LQtdCaixa->setText(QString::number(ds->RecordCount()));
    MostraPaginaCadastro();
    PaginaExtra->setCurrentWidget(tsCaixaDiario);
    carregando_ = false;
    AtualizaInfoTelaCadastro();
    BringApplicationToFront();
    ShowMessage(QStringLiteral("Conferencia de informações OK...") + QString(14, QLatin1Char(' ')) + QLatin1Char('\n')
                + QStringLiteral(">>>  Caixa salvo com sucesso !!! <<<"));
}

// The base cancels first, so the field read below holds the stored notes again and the memo drops
// what had been typed. The memo needs this because it is not bound to the dataset.
void TfCaixa::ac_cancelarExecute()
{
    TfFormBase::ac_cancelarExecute();
    ocultaPaginasEdicao(false);
    PaginaExtra->setCurrentWidget(tsCaixaDiario);
    memoObservacao->setReadOnly(true);
    if (temDia()) memoObservacao->setPlainText(DsPrinc()->FieldByName(QStringLiteral("OBSERVACAO")).AsString());
}

void TfCaixa::ac_visualizarExecute()
{
    exigeDia(ucaixa::kNenhumDia);
    carregando_ = true;
    struct Fim { bool& b; ~Fim() { b = false; } } fim{carregando_};
    // The same action goes back and forth between the list and the register page.
    if (!NaPaginaCadastro()) MostraPaginaCadastro();
    else MostraPaginaConsulta();
    PaginaExtra->setVisible(true);
    memoObservacao->setReadOnly(true);
    // The figures are computed only when they will be seen; the other pages load theirs in
    // PaginaExtraChange.
    if (NaPaginaCadastro() && PaginaExtra->currentWidget() == tsCaixaDiario) {
        if (FormBaseHooks::IniciaEspera()) FormBaseHooks::IniciaEspera()();
        struct Termina { ~Termina() { if (FormBaseHooks::TerminaEspera()) FormBaseHooks::TerminaEspera()(); } } termina;
        AtualizaInfoTelaCadastro();
    }
}

// Moving to another day recomputes its figures, and the conciliation page when it shows.
void TfCaixa::navega(const std::function<void()>& mover)
{
    // Checked before the move, so on an empty list the user gets the message and the base
    // navigation is not called.
    exigeDia(ucaixa::kNenhumDia);
    mover();
    AtualizaInfoTelaCadastro();
    if (PaginaExtra->currentWidget() == tsConciliacao) Conciliar_Banco_Caixa();
}

// The lambdas name the base version explicitly. A pointer to the virtual method would lead back
// into this override and recurse without end.
void TfCaixa::ac_nav_primeiroExecute() { navega([this] { TfFormBase::ac_nav_primeiroExecute(); }); }
void TfCaixa::ac_nav_anteriorExecute() { navega([this] { TfFormBase::ac_nav_anteriorExecute(); }); }
void TfCaixa::ac_nav_proximoExecute() { navega([this] { TfFormBase::ac_nav_proximoExecute(); }); }
void TfCaixa::ac_nav_ultimoExecute() { navega([this] { TfFormBase::ac_nav_ultimoExecute(); }); }

void TfCaixa::sbRecalcularClick()
{
    exigeDia(ucaixa::kNenhumDia);
    // Refreshes the shown figures only. The row in the database keeps its stored values until a
    // saving, a movement or the closing writes them.
    AtualizaInfoTelaCadastro();
}

// ------------------------------------------------------------------ closing, reopening, deleting

void TfCaixa::recarregaDia(int idCaixa)
{
    // Throws away local changes, runs the search again and returns to the given day. Used after a
    // failed or refused write, when the rows in memory may no longer match the database.
    if (FormBaseHooks::IniciaEspera()) FormBaseHooks::IniciaEspera()();
    struct Termina { ~Termina() { if (FormBaseHooks::TerminaEspera()) FormBaseHooks::TerminaEspera()(); } } termina;
    TClientDataSet* ds = DsPrinc();
    // The edit in progress is dropped first, then the changes already posted but not yet applied.
    // Both must be gone before the query replaces the rows.
    if (ds->Active() && ds->State() != TDataSetState::dsBrowse) ds->Cancel();
    if (ds->Active()) ds->CancelUpdates();
    bbLocalizarClick();
    // The day can be missing from the new result, for instance when it was closed elsewhere and
    // the status filter shows open days only; the cursor then does not reach it.
    ds->Locate(QStringLiteral("ID"), idCaixa);
}

// Carries a changed final balance forward through the later days and shows the progress. It runs
// inside the closing's transaction, so an error in a later day must undo the closing too.
void TfCaixa::ProcessarSaldosFuturos(int idCaixa, const QDate& dia)
{
    std::unique_ptr<TfrmMensagem> janela;
    CaixaSaldos::RefazSaldosPosteriores(DMServer->Conexao(), ucaixa::empresa(), idCaixa, [&](int i, int n, const QDate& d) {
        // The window is created with the first day reported, so none appears when there is no
        // later day. With three days it is made at i = 1 with a range of 3 and advanced three
        // times; the owner pointer removes it on exit, also after an exception.
        if (i == 1) {
            janela = std::make_unique<TfrmMensagem>(this);
            janela->lblMensagem->setText(QStringLiteral("Aguarde... refazendo o saldo do Período !!!"));
            janela->sLabelVias->setText(QGuiApplication::applicationDisplayName());
            janela->sLabel009Mens->setText(QStringLiteral("Modulo - Contas Bancárias"));
            janela->IniciarProgresso(n);
        }
        janela->lblMensagem->setText(QStringLiteral("Aguarde... refazendo o saldo do Período !!! \nDia: ")
                                     + DateToStr(TDateTime::fromDate(d)));
        janela->AvancarProgresso();
    });
    (void)dia;
}

// Closes the shown day in three stages: the figures are recomputed and confirmed by the operator,
// the row is taken and the figures checked again inside a transaction, then the day is stored and
// its balance carried forward. The confirmation stays outside the transaction, so no row is held
// while the question is open.
void TfCaixa::ac_pad_fecharcaixaExecute()
{
    exigeDia(ucaixa::kNenhumDia);
    TClientDataSet* ds = DsPrinc();
    // A day being inserted or edited, or one already closed, is passed over without a message; the
    // button normally does not offer the action then.
    if (ds->State() != TDataSetState::dsBrowse) return;
    if (diaFechado()) return;
    AtualizaInfoTelaCadastro();
    if (!gavetaOk_) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Erro de calculo Somar Gaveta : ") + erroGaveta_);
        Abort();
    }
    // The operator sees what the drawer was counted at and what it should hold before the day
    // is closed on it: an uncounted drawer is said as such, and No leaves the day open.
    const Money esperado = saldoInicial_ + creditos_ - debitos_;
    QString pergunta;
    // Example: an opening balance of 100 plus credits of 50 less debits of 30 should leave 120, so
    // a drawer of zero brings the warning. If the expected balance is zero as well, an empty
    // drawer is correct and the warning is left out.
    if (gaveta_.isZero() && !esperado.isZero())
        pergunta = QStringLiteral("Atenção... A gaveta não foi contada (Moeda, Dinheiro e Cheque à Vista estão zerados).\n"
                                  "Para informar o valor contado, use Alterar antes de fechar.\n\n");
    pergunta += QStringLiteral("Soma da Gaveta (contado): ") + ucaixa::reais(gaveta_) + QStringLiteral("\n") +
                QStringLiteral("Saldo esperado no Caixa: ") + ucaixa::reais(esperado) + QStringLiteral("\n") +
                QStringLiteral("Diferença do Caixa: ") + ucaixa::reais(diferenca_) + QStringLiteral("\n\n") +
                QStringLiteral("Deseja fechar o Caixa ?");
    // No is the preselected answer, so pressing Enter by habit does not close the day.
    if (MessageDlg(pergunta, MsgType::Confirmation, mbYesNo, mbNo) != ModalResult::Yes) Abort();
    const int id = ds->FieldByName(QStringLiteral("ID")).AsInteger();
    const QDate dia = ds->FieldByName(QStringLiteral("DATA")).AsDate();
    const QDateTime agora = Clock::Now();
    // The closing and the carry-forward through the later days: all or nothing.
    try {
        TTransacao t(DMServer);
        // Only a day still open in the database is closed: another station may have closed it
        // since this one read it (its figures then stay as that closing stored them).
        if (!TomaRegistro::TomaUm(DMServer->Conexao(), QStringLiteral("CAIXA"), QStringLiteral("FECHADO"),
                                  QStringLiteral("ID = ? and ID_EMPRESA = ? and coalesce(FECHADO, 'N') <> 'S'"),
                                  {id, ucaixa::empresa()})) {
            // Rolled back before the message, so that the row is not held while the operator reads
            // it. The reload then shows what the other station stored.
            t.Rollback();
            BringApplicationToFront();
            ShowMessage(TomaRegistro::TextoRegistroAlterado());
            recarregaDia(id);
            AtualizaInfoTelaCadastro();
            Abort();
        }
        // The day is closed on the figures the operator was shown: a movement posted at another
        // station since the question (none can follow now that the day's row is held) sends the
        // operator back to the day's new figures, the day still open.
        const Money creditos = creditos_, debitos = debitos_, faturamento = faturamento_, diferenca = diferenca_;
        // Computes the same figures again, now with the day's row held. The values the operator
        // confirmed were copied just above, because this call overwrites the members.
        AtualizaInfoTelaCadastro();
        // If the operator confirmed credits of 50 and another station has since posted 20, the
        // value is now 70 and the closing is given up. The operator has to confirm again on the
        // new figures.
        if (creditos_ != creditos || debitos_ != debitos || faturamento_ != faturamento || diferenca_ != diferenca) {
            t.Rollback();
            BringApplicationToFront();
            ShowMessage(TomaRegistro::TextoRegistroAlterado());
            AtualizaInfoTelaCadastro();
            Abort();
        }
        ds->Edit();
        ds->FieldByName(QStringLiteral("FECHADO")).SetAsString(QStringLiteral("S"));
        gravaFiguras();
        // The closing time is recorded only when a day is closed on its own date; for an earlier
        // day the field is left as it is, as the present time would say nothing about that day.
        if (dia == agora.date()) ds->FieldByName(QStringLiteral("HORA_FECHAMENTO")).SetValue(agora.time());
        ds->Post();
        if (ds->ApplyUpdates(0) > 0) {
            t.Rollback();
            recarregaDia(id);
            Abort();
        }
        // The later days are redone after this day's balance has been applied, since they build on
        // it, and before the commit, so both take effect together.
        ProcessarSaldosFuturos(id, dia);
        t.Commit();
    } catch (const EAbort&) {
        // An Abort has already been explained to the user, so it is passed on without the reload
        // and the error report that the handler below gives.
        throw;
    } catch (const EKorva& e) {
        recarregaDia(id);
        AtualizaInfoTelaCadastro();
        TDMClientBase::MostraErroSQL(QStringLiteral("Processar novos saldos de caixa"), e.message());
        Abort();
    }
    // The operator's days from the closed one on replace the list.
    DMClient2->SelecionaCaixaPeriodo_APartir_De(
        dia, SqlFragment(QStringLiteral(" and ID_EMPRESA = ? and ID_USUARIO = ?"),
                         {ucaixa::empresa(), ds->FieldByName(QStringLiteral("ID_USUARIO")).AsInteger()}));
    // The list now starts at the closed day, and the start date follows it only if later days came
    // along. With the closed day alone the operator's period is kept.
    if (ds->RecordCount() > 1) dtInicio->setDate(dia);
    ds->Locate(QStringLiteral("ID"), id);
    LQtdCaixa->setText(QString::number(ds->RecordCount()));
    AtualizaQuantidadeRegistros();
    AtualizaInfoTelaCadastro();
    ucaixa::painel(QStringLiteral("CAIXA FECHADO COM SUCESSO !!!"));
}

// Turns a closed day back to open after the master password. Both the shown row and the database
// must say closed: the first is tested here, the second when the row is taken in the transaction.
void TfCaixa::ac_pad_reabrircaixaExecute()
{
    exigeDia(ucaixa::kNenhumDia);
    TClientDataSet* ds = DsPrinc();
    if (ds->State() != TDataSetState::dsBrowse || !diaFechado()) return;
    // Asked before the transaction starts, so no row is held while the password window is open.
    if (!SenhaMasterConfirmada(this)) Abort();
    const int id = ds->FieldByName(QStringLiteral("ID")).AsInteger();
    // The closing time and the stored figures stay; later days are not recomputed. Only a day
    // still closed in the database is reopened (another station may have reopened it meanwhile).
    try {
        TTransacao t(DMServer);
        if (!TomaRegistro::TomaUm(DMServer->Conexao(), QStringLiteral("CAIXA"), QStringLiteral("FECHADO"),
                                  QStringLiteral("ID = ? and ID_EMPRESA = ? and FECHADO = 'S'"), {id, ucaixa::empresa()})) {
            t.Rollback();
            BringApplicationToFront();
            ShowMessage(TomaRegistro::TextoRegistroAlterado());
            recarregaDia(id);
            AtualizaInfoTelaCadastro();
            Abort();
        }
        ds->Edit();
        ds->FieldByName(QStringLiteral("FECHADO")).SetAsString(QStringLiteral("N"));
        ds->Post();
        // On failure the open mark is withdrawn from the local rows as well; otherwise the form
        // would treat the day as open while the database still has it closed.
        if (ds->ApplyUpdates(0) > 0) {
            t.Rollback();
            ds->CancelUpdates();
            Abort();
        }
        t.Commit();
    } catch (const EAbort&) {
        throw;
    } catch (const EKorva& e) {
        recarregaDia(id);
        AtualizaInfoTelaCadastro();
        TDMClientBase::MostraErroSQL(QStringLiteral("Reabrir Caixa"), e.message());
        Abort();
    }
    atualizaBotaoAuxiliar();
    AtualizaInfoTelaCadastro();
    ucaixa::painel(QStringLiteral("CAIXA REABERTO COM SUCESSO !!!"));
}

// Deletes a day with its movements, provided no document's money is among them. The check runs
// twice: first to spare the user a pointless question, then under the lock, where its answer is
// final.
void TfCaixa::ac_excluirExecute()
{
    exigeDia(ucaixa::kNenhumDia);
    TClientDataSet* ds = DsPrinc();
    if (!SenhaMasterConfirmada(this)) Abort();
    const int id = ds->FieldByName(QStringLiteral("ID")).AsInteger();
    const int emp = ucaixa::empresa();
    // A day that holds a document's money is not deleted; asked again under the day's lock in
    // the deletion, since another station may post into the day while the question is up.
    const auto recusa = [&]() -> QString {
        // A payable payment made through one of the day's movements goes with the movement
        // (the database deletes it in cascade): such a day is not deleted while it holds them.
        if (DMClient->Verificar_Registro_Existe(QStringLiteral("select first 1 PG.ID from LANCAMENTO_A_PAGAR_PG PG "
                                                               "join CAIXA_MOVIMENTO M on M.ID = PG.ID_CAIXA_MOVIMENTO "
                                                               "and M.ID_EMPRESA = PG.ID_EMPRESA "
                                                               "where M.ID_CAIXA = ? and M.ID_EMPRESA = ? and M.ID <> 0"),
                                                {id, emp}))
            return QStringLiteral("Atenção...\nEste Caixa possui pagamentos de Contas a Pagar lançados em seus movimentos. "
                                  "Estorne os pagamentos antes de excluir o Caixa.");
        // The money a receipt, a service order, a receivable's payment (an order's too), a
        // returned cheque's payment or a treatment posted in the day is that document's:
        // deleting its movement would leave the document closed or settled with its money gone
        // from the cash.
        for (const ucaixa::Ligacao& l : ucaixa::kLigacoes) {
            // Payments of payables have their own query and wording above, so the general loop
            // leaves that table out.
            if (QLatin1String(l.tabela) == QLatin1String("LANCAMENTO_A_PAGAR_PG")) continue;  // asked above
            if (ucaixa::temDocumento(l, QStringLiteral("M.ID_CAIXA = ?"), {id, emp}))
                return QStringLiteral("Atenção...\nEste Caixa possui movimentos de %1. Estorne ou reabra esses documentos "
                                      "antes de excluir o Caixa.")
                    .arg(QString::fromUtf8(l.oque));
        }
        // An empty text means that nothing stands against the deletion; both calls test for it.
        return QString();
    };
    const QString motivo = recusa();
    if (!motivo.isEmpty()) {
        BringApplicationToFront();
        ShowMessage(motivo);
        Abort();
    }
    // Answering No returns quietly; nothing has been changed, so no reload is needed.
    if (MessageDlg(QStringLiteral("Deseja realmente excluir este registro ?"), MsgType::Confirmation, mbYesNo, mbNo)
        != ModalResult::Yes)
        return;
    // The log text and table name are taken while the row still exists, since after Delete the
    // cursor is on another row or on none.
    const QString texto = TextoLogExclusao(*ds);
    const QString tabela = TabelaLog(*ds);
    bool ok = false;
    try {
        // The day and its movements (the placeholder movement 0 aside) go together.
        QString motivoNaExclusao;
        ok = EmTransacao(DMServer, [&] {
            // Held until the end: no posting enters the day meanwhile.
            CaixaDia::BloqueiaPorID(DMServer->Conexao(), emp, id);
            // Asked again now that the day is held. The reason is kept outside the lambda, so that
            // the message appears only after the transaction has ended.
            motivoNaExclusao = recusa();
            if (!motivoNaExclusao.isEmpty()) return false;
            // The movements go before the day they belong to. The placeholder movement 0 is left
            // alone, in line with the checks, which do not look at it either.
            if (!DMClient->ExecutaSQL(QStringLiteral("delete from CAIXA_MOVIMENTO where ID_CAIXA = ? and ID_EMPRESA = ? and ID <> 0"),
                                      {id, emp}))
                return false;
            ds->Delete();
            if (ds->ApplyUpdates(0) > 0) return false;
            // The log entry is written in the same unit of work, so there is no deletion without
            // its entry and no entry for a deletion that failed.
            GravaLogDaUnidade(IDUsuario, QStringLiteral("D"), tabela, Clock::Now(), texto);
            return true;
        });
        if (!motivoNaExclusao.isEmpty()) {
            BringApplicationToFront();
            ShowMessage(motivoNaExclusao);
        }
    } catch (const EKorva& e) {
        // Only reported here. ok is still false, so the common failure path below reloads the day
        // and leaves.
        TDMClientBase::MostraErroSQL(QStringLiteral("Excluir Caixa"), e.message());
    }
    if (!ok) {
        recarregaDia(id);
        Abort();
    }
    bTela_Sofreu_Alteracoes = true;
    LQtdCaixa->setText(QString::number(ds->RecordCount()));
    AtualizaQuantidadeRegistros();
    MostraPaginaConsulta();
    AtualizaInfoTelaCadastro();
    BringApplicationToFront();
    ShowMessage(QStringLiteral("Registro excluido com sucesso."));
}

// ------------------------------------------------------------------ movements

void TfCaixa::movimento(bool credito, bool inserir)
{
    // One path for inserting a credit, inserting a debit and altering the current movement. The
    // refusals come first: no day, a closed day, nothing to alter, or a movement that belongs to a
    // document.
    exigeDia(ucaixa::kNenhumDia);
    if (diaFechado()) {
        BringApplicationToFront();
        ShowMessage(ucaixa::kFechadoMovimento);
        Abort();
    }
    TClientDataSet* ds = DsPrinc();
    TClientDataSet* mov = DMClient2->cdsCaixa_Movimento;
    if (!inserir && (!mov->Active() || mov->IsEmpty())) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nNenhum Registro para ser Alterado."));
        Abort();
    }
    if (!inserir) ucaixa::recusaMovimentoDeDocumento(mov->FieldByName(QStringLiteral("ID")).AsInteger());
    TfCadCaixaMovimento dlg(this);
    dlg.bPagar_Baixar = false;
    dlg.bInserir = inserir;
    // When altering, the stored type decides and the parameter is overwritten, so the value that
    // sbAlterarLancamentoClick passes has no effect. A movement of type C opens as a credit,
    // others as a debit.
    if (!inserir) credito = mov->FieldByName(QStringLiteral("TIPO")).AsString().trimmed() == QLatin1String("C");
    dlg.sSinal = credito ? QStringLiteral("+") : QStringLiteral("-");
    dlg.dDataCaixa = ds->FieldByName(QStringLiteral("DATA")).AsDate();
    dlg.iID = ds->FieldByName(QStringLiteral("ID")).AsInteger();
    dlg.setWindowTitle(credito ? QStringLiteral("Movimento de Caixa ( Crédito )") : QStringLiteral("Movimento de Caixa ( Débito )"));
    // The day's five figures are stored in the transaction that writes the movement.
    dlg.GravaJunto = [this] {
        // The recomputation reads the movements again, so the totals include the one just written;
        // only then are they stored. Reversing the two calls would save the old totals.
        AtualizaInfoTelaCadastro();
        SalvarMovimentacao();
    };
    Dialogs().ShowModal(&dlg);
    // Nothing was confirmed, but the dialog may have left an edit open in the shared dataset. The
    // reload discards it and returns to the same day.
    if (!dlg.bConfirmar) {
        recarregaDia(dlg.iID);
        AtualizaInfoTelaCadastro();
        return;
    }
    AtualizaInfoTelaCadastro();
    BringApplicationToFront();
    ShowMessage(inserir ? QStringLiteral("Registro inserido com sucesso.") : QStringLiteral("Registro Alterado com sucesso."));
}

void TfCaixa::sbInserirCreditoClick() { movimento(true, true); }
void TfCaixa::sbInserirDebitoClick() { movimento(false, true); }
void TfCaixa::sbAlterarLancamentoClick() { movimento(true, false); }

// Deletes the current movement and stores the day's new totals in the same transaction. The order
// is refusals, question, password, then the deletion, so the password is asked only of a user who
// really means to delete.
void TfCaixa::sbExluirLancamentoClick()
{
    exigeDia(ucaixa::kNenhumDia);
    if (diaFechado()) {
        BringApplicationToFront();
        ShowMessage(ucaixa::kFechadoMovimento);
        Abort();
    }
    TClientDataSet* mov = DMClient2->cdsCaixa_Movimento;
    if (!mov->Active() || mov->IsEmpty()) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nNenhum Registro para ser Excluido."));
        Abort();
    }
    ucaixa::recusaMovimentoDeDocumento(mov->FieldByName(QStringLiteral("ID")).AsInteger());
    if (MessageDlg(QStringLiteral("Deseja realmente excluir este registro ?"), MsgType::Confirmation, mbYesNo, mbNo)
        != ModalResult::Yes)
        return;
    if (!SenhaMasterConfirmada(this)) Abort();
    const int idCaixa = DsPrinc()->FieldByName(QStringLiteral("ID")).AsInteger();
    // Read before Delete, as the row can no longer be described afterwards.
    const QString texto = TextoLogExclusao(*mov);
    bool ok = false;
    try {
        ok = EmTransacao(DMServer, [&] {
            mov->Delete();
            if (mov->ApplyUpdates(0) > 0) return false;
            GravaLogDaUnidade(IDUsuario, QStringLiteral("D"), QStringLiteral("Caixa_Movimento"), Clock::Now(), texto);
            // Runs after the deletion has been applied, so the sums no longer contain the
            // movement; SalvarMovimentacao then writes them into the day. An exception from either
            // gives up the deletion too.
            AtualizaInfoTelaCadastro();
            SalvarMovimentacao();
            return true;
        });
    } catch (const EKorva& e) {
        TDMClientBase::MostraErroSQL(QStringLiteral("Excluir Movimento do Caixa"), e.message());
    }
    // The local rows may lack a movement that the database still has, so the day is loaded again
    // before leaving.
    if (!ok) {
        recarregaDia(idCaixa);
        AtualizaInfoTelaCadastro();
        Abort();
    }
    BringApplicationToFront();
    ShowMessage(QStringLiteral("Registro excluido com sucesso."));
}

void TfCaixa::sbFiltroCaixaExtratoClick()
{
    exigeDia(ucaixa::kNenhumDia);
    // Only the list changes with the filter. The totals come from a query of their own, so the
    // credits and debits stay those of the whole day.
    carregaMovimentos();
}

// ------------------------------------------------------------------ reports

void TfCaixa::ac_imprimirExecute()
{
    TfFormBase::ac_imprimirExecute();
    exigeDia(ucaixa::kNenhumDia);
    TClientDataSet* ds = DsPrinc();
    const int id = ds->FieldByName(QStringLiteral("ID")).AsInteger();
    // The report takes its texts from the lists and total labels, so these are brought up to date
    // first.
    AtualizaInfoTelaCadastro();
    // Builds the text lines of one list, a payment type and its amount per line, with the list's
    // total as the last line. A closed dataset gives the total line alone.
    auto linhas = [](TClientDataSet* d, const char* descricao, const char* valor, const QString& total) {
        QStringList l;
        if (d->Active())
            for (d->First(); !d->Eof(); d->Next())
                l << d->FieldByName(QString::fromLatin1(descricao)).AsString() + QStringLiteral("_________________R$ ")
                         + FormatCurr(QStringLiteral("0.00"), d->FieldByName(QString::fromLatin1(valor)).AsMoney());
        l << total;
        return l;
    };
    auto rel = Relatorios::Cria<ICaixaDia>(QStringLiteral("TfRelCaixa"), this);
    if (!rel) return;
    rel->SetLinhas(QStringLiteral("RLVendas"), linhas(cdsVendas, "DESCRICAO", "VALORPAGTO", lblTotalVenda->text()));
    rel->SetLinhas(QStringLiteral("RLContasRec"), linhas(cdsContasReceber, "V_TIPODEPAGAMENTO", "VVL_PAGO", lblTotalContasReceber->text()));
    rel->SetLinhas(QStringLiteral("RLContasPag"), linhas(cdsContasPagar, "V_TIPODEPAGAMENTO", "VVL_PAGO", lblTotalContasPagar->text()));
    // Four columns of the same table: each row adds one entry to each list, so entry n of all four
    // belongs together. With no data they stay empty and are still passed on.
    QStringList tipos, informados, vendidos, diferencas;
    if (DMClient2->SelecionaCaixaValoresAdic_Caixa(id, ucaixa::empresa())) {
        TClientDataSet* v = DMClient2->cdsCaixa_Valores_Adic;
        for (v->First(); !v->Eof(); v->Next()) {
            tipos << v->FieldByName(QStringLiteral("TIPO_PAGAMENTO")).AsString();
            informados << FormatCurr(QStringLiteral("#,##0.00"), v->FieldByName(QStringLiteral("VALOR")).AsMoney());
            vendidos << FormatCurr(QStringLiteral("#,##0.00"), v->FieldByName(QStringLiteral("xValorVenda")).AsMoney());
            diferencas << FormatCurr(QStringLiteral("#,##0.00"), v->FieldByName(QStringLiteral("xValorDif")).AsMoney());
        }
    }
    rel->SetLinhas(QStringLiteral("rlCartaoPDV"), tipos);
    rel->SetLinhas(QStringLiteral("rlValorCartaoPDV"), informados);
    rel->SetLinhas(QStringLiteral("rlValorVendido"), vendidos);
    rel->SetLinhas(QStringLiteral("rlValorDif"), diferencas);
    // Narrows the shared dataset to the shown day, so the preview works on that row and not on the
    // whole period.
    ds->SetFilter(QStringLiteral("ID = ?"), {id});
    ds->SetFiltered(true);
    struct Volta {
        TClientDataSet* d;
        int id;
        // Restores the full list when the preview ends, also after an exception. The filter has to
        // go before the day is located, so that the cursor is set within the complete list.
        ~Volta()
        {
            d->SetFiltered(false);
            d->SetFilter(QString());
            d->Locate(QStringLiteral("ID"), id);
        }
    } volta{ds, id};
    rel.form->Preview(rel.form->RLReport(), this);
}

void TfCaixa::sbRelConciliacaoClick()
{
    exigeDia(ucaixa::kNenhumDia);
    TClientDataSet* ds = DsPrinc();
    const int id = ds->FieldByName(QStringLiteral("ID")).AsInteger();
    // Recomputes totalBanco_ and totalCaixa_ and refills the bank list, so the report does not
    // depend on the conciliation page having been opened before.
    Conciliar_Banco_Caixa();
    auto rel = Relatorios::Cria<ICaixaDia>(QStringLiteral("TfRelCaixa"), this);
    if (!rel) return;
    rel->SetCaption(QStringLiteral("rlTotalGeralCaixa"), reais(totalCaixa_));
    rel->SetCaption(QStringLiteral("rlTotalGeralBanco"), reais(totalBanco_));
    rel->SetCaption(QStringLiteral("rlTotalGeral"), reais(totalBanco_ + totalCaixa_));
    // The report is given the dataset itself and not a copy, so the bank list must stay open and
    // unchanged until the preview returns.
    rel->SetSaldosBancarios(cdsBancoSaldo);
    ds->SetFilter(QStringLiteral("ID = ?"), {id});
    ds->SetFiltered(true);
    // Same restoration as in ac_imprimirExecute: filter off, then back to the day that was shown.
    struct Volta {
        TClientDataSet* d;
        int id;
        ~Volta()
        {
            d->SetFiltered(false);
            d->SetFilter(QString());
            d->Locate(QStringLiteral("ID"), id);
        }
    } volta{ds, id};
    rel.form->Preview(QStringLiteral("RLReportConciliacao"), this);
}

void TfCaixa::sbRelMovimentoCaixaClick()
{
    TClientDataSet* mov = DMClient2->cdsCaixa_Movimento;
    // The test looks at the list as it is now filtered, so a filter that leaves no movement is
    // refused even though the day has some.
    if (!temDia() || !mov->Active() || mov->IsEmpty()) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Nenhum registro a ser visualizado!"));
        Abort();
    }
    auto rel = Relatorios::Cria<ICaixaMovimento>(QStringLiteral("TfRelCaixa_Movimento"), this);
    if (!rel) return;
    rel->SetMensagem(QStringLiteral("Caixa do dia : ")
                     + DateToStr(TDateTime::fromDate(DsPrinc()->FieldByName(QStringLiteral("DATA")).AsDate())));
    rel.form->Preview(QStringLiteral("RLReportIndividualCaixa"), this);
}

// Needs no current day: the report is handed only the two dates on the query page, as they stand
// now and not as they were at the last search.
void TfCaixa::sbRelCaixaPeriodoClick()
{
    auto rel = Relatorios::Cria<ICaixaResumoPeriodo>(QStringLiteral("TfRelCaixaResumoPeriodo"), this);
    if (!rel) return;
    rel->SetPeriodo(dtInicio->date(), dtFim->date());
    rel.form->Preview(rel.form->RLReport(), this);
}
