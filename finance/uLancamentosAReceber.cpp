/*
 * Lists a company's receivables by due period or field search, shows the selected one with its
 * payments and takes a new payment on the details page itself. pesquisa fills the list and totals,
 * carregaPagamentos reads the payments of the current row and mostraLancamento paints it, in that
 * order, because the later steps depend on the current row. The flag pagando_ marks a payment
 * being entered: it locks the other actions and lets the charge boxes recalculate. Settling,
 * reversing and deleting are left to BaixaReceber, after which the list is read again.
 */
#include "finance/uLancamentosAReceber.h"
#include "data/lots/uDM_Imob_Client.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDateEdit>
#include <QDir>
#include <QFile>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/SqlParametros.h"
#include "data/ConfiguracoesGerais.h"
#include "data/SqlFragment.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "finance/BaixaReceber.h"
#include "finance/ControlesFinanca.h"
#include "finance/uAlterarVariosCR.h"
#include "finance/uLancamentosAReceberCad.h"
#include "formparts/Relatorios.h"
#include "formparts/RelatoriosFinanceiros.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DataSetTableModel.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"
#include "shell/FormFactory.h"
#include "shell/base/FormBaseHooks.h"
#include "shell/base/uFormBaseLancamentos.h"

namespace ulancamentosareceber {

// The searchable fields: the caption of the list and the column it compares.
struct CampoPesquisa {
    const char* titulo;
    const char* coluna;
    bool numero;  // compared as its text
};
// The order is shared with cbxCampos: FormShow fills the combo from this table and pesquisa uses
// the combo's index to find the entry here. The column names go into the SQL as they stand, so a
// new entry needs a table that the list's query joins.
const CampoPesquisa kCampos[] = {
    {"Nome do Cliente", "CLIENTE.NOME", false},
    {"Nome do Vendedor(a)", "VENDEDOR.NOME", false},
    {"ID do Cliente", "LANCAMENTO_A_RECEBER.ID_CLIENTE", true},
    {"CPF do Cliente", "CLIENTE.CPF", false},
    {"CNPJ do Cliente", "CLIENTE.CNPJ", false},
    {"ID do Cupom", "LANCAMENTO_A_RECEBER.NUM_NOTA", true},
    {"Número do Documento", "LANCAMENTO_A_RECEBER.NUM_DOCUMENTO", false},
};
// The values are the item positions of cboxTipoConsulta, so the texts added in the constructor
// must keep this order.
enum TipoConsulta { Igual = 0, Contenha = 1, Inicie = 2 };

// The open balance as the database computes it: value plus charges, minus discount and payments.
// For example, 100,00 with 5,00 interest, 2,00 discount and 60,00 paid gives 43,00. The coalesce
// calls matter because one null total would make the whole sum null, and the row would then match
// neither balance filter.
const QString kSaldoSql = QStringLiteral(
    "(LANCAMENTO_A_RECEBER.VALOR + coalesce(LANCAMENTO_A_RECEBER.TOTAL_MULTA, 0) + coalesce(LANCAMENTO_A_RECEBER.TOTAL_JUROS, 0)"
    " + coalesce(LANCAMENTO_A_RECEBER.TOTAL_OUTROS, 0) + coalesce(LANCAMENTO_A_RECEBER.TOTAL_HONORARIOS, 0)"
    " - coalesce(LANCAMENTO_A_RECEBER.TOTAL_DESCONTO, 0) - coalesce(LANCAMENTO_A_RECEBER.TOTAL_PAGO, 0))");

const QString kReais = QStringLiteral("R$ #,##0.00");

// Zero when the client data module is missing; queries filtered by it then ask for company 0.
int Empresa() { return DMClient ? DMClient->idEmpresa_DM : 0; }

void Aviso(const QString& texto)
{
    BringApplicationToFront();
    ShowMessage(QStringLiteral("Atenção...\n") + texto);
}

void Mensagem(const QString& texto)
{
    BringApplicationToFront();
    ShowMessage(texto);
}

// A read-only box of the receivable's data.
QLineEdit* Dado(QWidget* pai, const char* nome, int largura = 100)
{
    auto* e = new QLineEdit(pai);
    e->setObjectName(QString::fromLatin1(nome));
    e->setReadOnly(true);
    e->setMinimumWidth(largura);
    return e;
}

// A field the dataset does not have gives an empty text instead of an error, so the display code
// works with datasets whose columns differ.
QString Texto(TClientDataSet& ds, const char* campo)
{
    TField* f = ds.FindField(QString::fromLatin1(campo));
    return f ? f->AsString() : QString();
}

// A missing or null amount counts as zero, which lets totals and formatting go on without a test
// at each use.
Money Dinheiro(TClientDataSet& ds, const char* campo)
{
    TField* f = ds.FindField(QString::fromLatin1(campo));
    return f && !f->IsNull() ? f->AsMoney() : Money();
}

// Null dates give an empty text, so a receivable without a last payment shows a blank and not a
// made-up date.
QString DataCurta(TClientDataSet& ds, const char* campo)
{
    TField* f = ds.FindField(QString::fromLatin1(campo));
    if (!f || f->IsNull()) return QString();
    return f->AsDate().toString(QStringLiteral("dd/MM/yyyy"));
}

QLabel* Rotulo(QWidget* pai, const QString& texto)
{
    auto* l = new QLabel(texto, pai);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

}  // namespace ulancamentosareceber

namespace lar = ulancamentosareceber;
namespace cf = controles_financa;

// Reshapes the pages inherited from the base form: it renames actions, moves the search widgets
// into panels and adds the filters, totals, payment boxes and payments grid. It ends with the
// first search, so the widgets pesquisa and CalcularRegistrosTela use must be created before that
// call.
TfLancamentosAReceber::TfLancamentosAReceber(QWidget* parent) : TfFormBase(parent)
{
    setObjectName(QStringLiteral("fLancamentosAReceber"));
    setWindowTitle(QStringLiteral("Contas à Receber"));
    // Stops here because the constructor uses the module's datasets without further tests.
    if (!DMClient2) throw EKorva(QStringLiteral("Módulo de dados não criado"));
    bNaoAbrirDsPrincipal = true;
    SetDsPrinc(DMClient2->cdsConsulta_A_Receber);
    // The columns the list shows. The structureChanged handler further down repeats these names to
    // set their order, so a new column belongs in both places.
    GridColunas({QStringLiteral("ID"), QStringLiteral("ID_CLIENTE"), QStringLiteral("NUM_NOTA"), QStringLiteral("NUM_DOCUMENTO"),
                 QStringLiteral("NOME"), QStringLiteral("PARCELA"), QStringLiteral("PARCELA_DE"), QStringLiteral("DT_VENCIMENTO"),
                 QStringLiteral("VALOR"), QStringLiteral("xTotalAPagar"), QStringLiteral("xTotal_Pago"),
                 QStringLiteral("xSaldoAPagar"), QStringLiteral("DT_ULT_PAGTO"), QStringLiteral("TIPODEDOCUMENTOS"),
                 QStringLiteral("NOMEVENDEDOR"), QStringLiteral("xTipo_Lancamento")});

    // ---- actions: captions, the recomputation on the auxiliary button
    ac_incluir->setText(QStringLiteral("&Pagar"));
    ac_incluir->setIconText(QStringLiteral("&Receber"));
    ac_imprimir->setText(QStringLiteral("Recibo"));
    ac_imprimir->setIconText(QStringLiteral("Recibo"));
    ac_exportacao->setText(QStringLiteral("E&xporta"));
    ac_exportacao->setIconText(QStringLiteral("E&xporta"));
    ac_recalculartotais = new QAction(QStringLiteral("Recalcular"), this);
    ac_recalculartotais->setObjectName(QStringLiteral("ac_recalculartotais"));
    ac_recalculartotais->setToolTip(QStringLiteral("Recalcular os totais do lançamento selecionado"));
    addAction(ac_recalculartotais);
    btnAuxiliar = new QToolButton(BarraFerramentas);
    btnAuxiliar->setObjectName(QStringLiteral("btnAuxiliar"));
    btnAuxiliar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    BarraFerramentas->insertWidget(ac_nav_primeiro, btnAuxiliar);
    btnAuxiliar->setDefaultAction(ac_recalculartotais);
    connect(ac_recalculartotais, &QAction::triggered, this, [this] {
        // The handler may lead to the form being destroyed; the guarded pointer turns null in that
        // case and AtualizaAcoes is not called on a dead object.
        QPointer<TfLancamentosAReceber> self(this);
        RunHandler([this] { ac_recalculartotaisExecute(); });
        if (self) AtualizaAcoes();
    });

    // ---- list page: the kind of search, the period, the field search and the filters
    auto* con = qobject_cast<QVBoxLayout*>(pagConsulta->layout());
    // Depends on the base page's layout: its first item has to be the horizontal row with the
    // search widgets. A different base layout would make the cast null and break the calls on
    // busca below.
    auto* busca = qobject_cast<QHBoxLayout*>(con->itemAt(0)->layout());
    auto* tipo = new QGroupBox(QStringLiteral(" Tipo de Pesquisa : "), pagConsulta);
    tipo->setObjectName(QStringLiteral("rgTipoPesquisa"));
    auto* tl = new QHBoxLayout(tipo);
    tl->setContentsMargins(6, 2, 6, 2);
    rbPeriodo = new QRadioButton(QStringLiteral("Período"), tipo);
    rbPeriodo->setObjectName(QStringLiteral("rbPeriodo"));
    rbCampos = new QRadioButton(QStringLiteral("Campos"), tipo);
    rbCampos->setObjectName(QStringLiteral("rbCampos"));
    rbPeriodo->setChecked(true);
    tl->addWidget(rbPeriodo);
    tl->addWidget(rbCampos);
    auto* grupo = new QButtonGroup(this);
    // The group makes the two buttons exclusive and reports user clicks. The id is not used by the
    // handler, which reads rbPeriodo itself.
    grupo->addButton(rbPeriodo, 0);
    grupo->addButton(rbCampos, 1);
    connect(grupo, &QButtonGroup::idClicked, this, [this](int) { RunHandler([this] { rgTipoPesquisaClick(); }); });

    painelPeriodo = new QWidget(pagConsulta);
    painelPeriodo->setObjectName(QStringLiteral("painelPeriodo"));
    auto* pl = new QHBoxLayout(painelPeriodo);
    pl->setContentsMargins(0, 0, 0, 0);
    dtpInicio = cf::CampoData(painelPeriodo, "dtpInicio");
    dtpFim = cf::CampoData(painelPeriodo, "dtpFim");
    pl->addWidget(new QLabel(QStringLiteral("Vencimentos de :"), painelPeriodo));
    pl->addWidget(dtpInicio);
    pl->addWidget(new QLabel(QStringLiteral("à"), painelPeriodo));
    pl->addWidget(dtpFim);

    painelCampos = new QWidget(pagConsulta);
    painelCampos->setObjectName(QStringLiteral("painelCampos"));
    auto* fl = new QHBoxLayout(painelCampos);
    fl->setContentsMargins(0, 0, 0, 0);
    // These three widgets belong to the base's search row. They are moved into painelCampos so
    // that showing or hiding one panel switches the whole field search.
    for (QWidget* w : std::initializer_list<QWidget*>{cbxCampos, cboxTipoConsulta, edtPesquisa}) busca->removeWidget(w);
    fl->addWidget(new QLabel(QStringLiteral("Selecione o campo para pesquisa:"), painelCampos));
    fl->addWidget(cbxCampos);
    fl->addWidget(new QLabel(QStringLiteral("Tipo de consulta :"), painelCampos));
    fl->addWidget(cboxTipoConsulta);
    fl->addWidget(new QLabel(QStringLiteral("Pesquisa:"), painelCampos));
    fl->addWidget(edtPesquisa, 1);
    // Replaces the base's entries; the three texts stand in the order of TipoConsulta, whose
    // values are compared with the current index.
    cboxTipoConsulta->clear();
    cboxTipoConsulta->addItems({QStringLiteral("igual"), QStringLiteral("que contenha a(s) palavra(s)"),
                                QStringLiteral("que inicie com a(s) palavra(s)")});
    cboxTipoConsulta->setCurrentIndex(lar::Contenha);
    painelCampos->setVisible(false);
    busca->insertWidget(0, tipo);
    busca->insertWidget(1, painelPeriodo);
    busca->insertWidget(2, painelCampos, 1);
    busca->insertStretch(3, 0);

    auto* filtros = new QHBoxLayout;
    cboFiltroDocumento = new QComboBox(pagConsulta);
    cboFiltroDocumento->setObjectName(QStringLiteral("cboFiltroDocumento"));
    cboFiltroDocumento->setMinimumWidth(160);
    cboFiltroSaldo = new QComboBox(pagConsulta);
    cboFiltroSaldo->setObjectName(QStringLiteral("cboFiltroSaldo"));
    // pesquisa tests these positions: 1 keeps rows with a balance above zero, 2 keeps those at or
    // below zero, and 0 adds no condition.
    cboFiltroSaldo->addItems({QStringLiteral("Nenhum"), QStringLiteral("Somente com Saldo"), QStringLiteral("Somente Saldados")});
    sbBaixarLote = cf::Botao(pagConsulta, "sbBaixarLote", QStringLiteral("Baixar Contas em Lote"));
    sbAlterarLote = cf::Botao(pagConsulta, "sbAlterarLote", QStringLiteral("Alterar Contas em Lote"));
    sbRelPeriodo = cf::Botao(pagConsulta, "sbRelPeriodo", QStringLiteral("Relatório do Período"));
    filtros->addWidget(new QLabel(QStringLiteral("Filtro de Documento :"), pagConsulta));
    filtros->addWidget(cboFiltroDocumento);
    filtros->addWidget(new QLabel(QStringLiteral("Filtro de Saldo :"), pagConsulta));
    filtros->addWidget(cboFiltroSaldo);
    filtros->addStretch();
    filtros->addWidget(sbBaixarLote);
    filtros->addWidget(sbAlterarLote);
    filtros->addWidget(sbRelPeriodo);
    // Position 1 places the filters directly under the search row, above what the base page had
    // there.
    con->insertLayout(1, filtros);

    auto* rodape = new QHBoxLayout;
    lblQtdLancamentos = cf::RotuloValor(pagConsulta, "lblQtdLancamentos");
    lblQtdLancamentos->setMinimumWidth(60);
    lblTotalAReceber = cf::RotuloValor(pagConsulta, "lblTotalAReceber");
    lblTotalRecebido = cf::RotuloValor(pagConsulta, "lblTotalRecebido");
    lblTotalSaldo = cf::RotuloValor(pagConsulta, "lblTotalSaldo");
    rodape->addWidget(new QLabel(QStringLiteral("Quantidade de Lançamentos :"), pagConsulta));
    rodape->addWidget(lblQtdLancamentos);
    rodape->addStretch();
    rodape->addWidget(new QLabel(QStringLiteral("Total A Receber :"), pagConsulta));
    rodape->addWidget(lblTotalAReceber);
    rodape->addWidget(new QLabel(QStringLiteral("Total Recebido :"), pagConsulta));
    rodape->addWidget(lblTotalRecebido);
    rodape->addWidget(new QLabel(QStringLiteral("Total Saldo :"), pagConsulta));
    rodape->addWidget(lblTotalSaldo);
    con->addLayout(rodape);

    // ---- details page
    GroupBox1->setTitle(QStringLiteral("  Dados para Pagamento : "));
    auto* dados = new QWidget(GroupBox1);
    auto* g = new QGridLayout(dados);
    g->setContentsMargins(0, 0, 0, 0);
    g->setVerticalSpacing(3);
    edtVencimento = lar::Dado(dados, "edtVencimento", 80);
    edtValorParcela = lar::Dado(dados, "edtValorParcela", 90);
    edtValorParcela->setAlignment(Qt::AlignRight);
    edtNumDocumento = lar::Dado(dados, "edtNumDocumento", 120);
    edtTipoDocumento = lar::Dado(dados, "edtTipoDocumento", 120);
    edtParcela = lar::Dado(dados, "edtParcela", 60);
    edtNumNota = lar::Dado(dados, "edtNumNota", 80);
    edtIDLancamento = lar::Dado(dados, "edtIDLancamento", 80);
    edtIDCliente = lar::Dado(dados, "edtIDCliente", 60);
    edtNomeCliente = lar::Dado(dados, "edtNomeCliente", 240);
    edtIDVendedor = lar::Dado(dados, "edtIDVendedor", 60);
    edtNomeVendedor = lar::Dado(dados, "edtNomeVendedor", 200);
    edtSaldo = cf::CaixaValor(dados, "edtSaldo", true, 110);
    {
        QFont f = edtSaldo->font();
        f.setBold(true);
        edtSaldo->setFont(f);
    }
    int c = 0;
    // Places a label and its box in a grid row and moves the shared column counter past both. Five
    // pairs in row 0 take columns 0 to 9; each row starts by setting c back to 0. With a span of
    // 3, the counter would move on by 4 in all.
    auto par = [&](int linha, const QString& rotulo, QWidget* w, int span = 1) {
        g->addWidget(lar::Rotulo(dados, rotulo), linha, c++);
        g->addWidget(w, linha, c, 1, span);
        c += span;
    };
    c = 0;
    par(0, QStringLiteral("Vencimento :"), edtVencimento);
    par(0, QStringLiteral("Valor Parcela :"), edtValorParcela);
    par(0, QStringLiteral("Nº Documento :"), edtNumDocumento);
    par(0, QStringLiteral("Tipo do Documento :"), edtTipoDocumento);
    par(0, QStringLiteral("Parcela / De :"), edtParcela);
    c = 0;
    par(1, QStringLiteral("Nº da Nota :"), edtNumNota);
    par(1, QStringLiteral("ID Lançamento :"), edtIDLancamento);
    par(1, QStringLiteral("Cliente :"), edtIDCliente);
    // The client name has no label of its own: after three pairs c stands at 6, so the name covers
    // columns 6 to 8 beside the client ID.
    g->addWidget(edtNomeCliente, 1, c, 1, 3);
    c = 0;
    par(2, QStringLiteral("Vendedor(a) :"), edtIDVendedor);
    g->addWidget(edtNomeVendedor, 2, c, 1, 3);
    c += 3;
    par(2, QStringLiteral("Valor Saldo :"), edtSaldo);
    g->setColumnStretch(9, 1);
    GroupBox1Layout->addRow(dados);

    // The payment being entered.
    painelPagamento = new QWidget(GroupBox1);
    painelPagamento->setObjectName(QStringLiteral("painelPagamento"));
    auto* pg = new QGridLayout(painelPagamento);
    pg->setContentsMargins(0, 4, 0, 0);
    pg->setVerticalSpacing(2);
    edtDataPagamento = cf::CampoData(painelPagamento, "edtDataPagamento");
    edtDataPagamento->setToolTip(QStringLiteral("Selecione uma data..."));
    cboTipoPagamento = new QComboBox(painelPagamento);
    cboTipoPagamento->setObjectName(QStringLiteral("cboTipoPagamento"));
    cboTipoPagamento->setMinimumWidth(180);
    pg->addWidget(lar::Rotulo(painelPagamento, QStringLiteral("Data do Pagamento :")), 0, 0);
    pg->addWidget(edtDataPagamento, 0, 1);
    pg->addWidget(lar::Rotulo(painelPagamento, QStringLiteral("Tipo de Pagamento :")), 1, 0);
    pg->addWidget(cboTipoPagamento, 1, 1);
    // Each entry holds the addresses of two member pointers, so the loop below can create the
    // amount and rate boxes and store them in the form. A new charge also has to be added to the
    // box lists in leCaixas, mostraCaixas and ac_salvarExecute.
    const struct { const char* rotulo; QLineEdit** valor; QLineEdit** taxa; const char* nv; const char* nt; } encargos[] = {
        {"Juros", &edtJuros, &edtTxJuros, "edtJuros", "edtTxJuros"},
        {"Multa", &edtMulta, &edtTxMulta, "edtMulta", "edtTxMulta"},
        {"Desconto", &edtDesconto, &edtTxDesconto, "edtDesconto", "edtTxDesconto"},
        {"Honorário", &edtHonorarios, &edtTxHonorarios, "edtHonorarios", "edtTxHonorarios"},
        {"Outros", &edtOutros, &edtTxOutros, "edtOutros", "edtTxOutros"},
    };
    pg->addWidget(lar::Rotulo(painelPagamento, QStringLiteral("Valor :")), 0, 2);
    pg->addWidget(lar::Rotulo(painelPagamento, QStringLiteral("% :")), 1, 2);
    int col = 3;
    for (const auto& e : encargos) {
        *e.valor = cf::CaixaValor(painelPagamento, e.nv, false, 110);
        *e.taxa = cf::CaixaValor(painelPagamento, e.nt, false, 110, "0,0000");
        auto* titulo = new QLabel(QString::fromUtf8(e.rotulo), painelPagamento);
        pg->addWidget(titulo, 0, col, Qt::AlignLeft);
        pg->addWidget(*e.valor, 0, col + 1);
        pg->addWidget(*e.taxa, 1, col + 1);
        // A typed amount is the source here: the rates are derived from the amounts, then the
        // amount to pay, then the remaining balance. The order matters because each step reads the
        // boxes the previous one wrote. Outside a payment the boxes are left alone.
        connect(*e.valor, &QLineEdit::editingFinished, this, [this] {
            if (!pagando_) return;
            CalcularTaxaSobValor_Edit();
            CalcularValorAPagar_Edit();
            CalcularSaldoARestar_Edit();
        });
        // The reverse direction: a typed rate is the source and the amounts follow from it, before
        // the same two totals are refreshed.
        connect(*e.taxa, &QLineEdit::editingFinished, this, [this] {
            if (!pagando_) return;
            CalcularValorSobTaxa_Edit();
            CalcularValorAPagar_Edit();
            CalcularSaldoARestar_Edit();
        });
        // Each charge uses a label column and a box column. Starting at 3, five charges end at 13,
        // where the amount to pay and the remaining balance are placed.
        col += 2;
    }
    edtValorPagar = cf::CaixaValor(painelPagamento, "edtValorPagar", false, 110);
    edtSaldoRestante = cf::CaixaValor(painelPagamento, "edtSaldoRestante", false, 110);
    {
        QFont f = edtValorPagar->font();
        f.setBold(true);
        edtValorPagar->setFont(f);
    }
    pg->addWidget(lar::Rotulo(painelPagamento, QStringLiteral("Valor a Pagar :")), 0, col);
    pg->addWidget(edtValorPagar, 0, col + 1);
    pg->addWidget(lar::Rotulo(painelPagamento, QStringLiteral("Saldo a restante :")), 1, col);
    pg->addWidget(edtSaldoRestante, 1, col + 1);
    pg->setColumnStretch(col + 2, 1);
    // A new payment date changes the days elapsed, so the charges are worked out again from the
    // dates, replacing those in the boxes.
    connect(edtDataPagamento, &QDateEdit::editingFinished, this, [this] {
        if (pagando_) PreencherDados_Edit();
    });
    // The amount to pay may be typed lower for a partial payment; just the remaining balance
    // follows, and the charges stay.
    connect(edtValorPagar, &QLineEdit::editingFinished, this, [this] {
        if (pagando_) CalcularSaldoARestar_Edit();
    });
    // The remaining balance is a result: whatever is typed here is replaced by the value computed
    // from the other boxes.
    connect(edtSaldoRestante, &QLineEdit::editingFinished, this, [this] {
        if (!pagando_) return;
        CalcularSaldoARestar_Edit();
    });
    GroupBox1Layout->addRow(painelPagamento);

    // Day labels, status and the receivable's totals.
    auto* situacao = new QWidget(GroupBox1);
    auto* sl = new QHBoxLayout(situacao);
    sl->setContentsMargins(0, 2, 0, 0);
    lblDiasAtraso = new QLabel(QStringLiteral("Dias de Atraso : 0"), situacao);
    lblDiasAtraso->setObjectName(QStringLiteral("lblDiasAtraso"));
    lblDiaCarencia = new QLabel(QStringLiteral("Dias de carência : 0"), situacao);
    lblDiaCarencia->setObjectName(QStringLiteral("lblDiaCarencia"));
    lblDiaCarencia->setStyleSheet(QStringLiteral("color: green"));
    imgStatus = new QLabel(situacao);
    imgStatus->setObjectName(QStringLiteral("imgStatus"));
    LStatus = new QLabel(situacao);
    LStatus->setObjectName(QStringLiteral("LStatus"));
    {
        QFont f = LStatus->font();
        f.setBold(true);
        LStatus->setFont(f);
    }
    sl->addWidget(lblDiasAtraso);
    sl->addSpacing(12);
    sl->addWidget(lblDiaCarencia);
    sl->addSpacing(12);
    sl->addWidget(imgStatus);
    sl->addWidget(LStatus);
    sl->addStretch();
    // As with the charges, the table stores the address of each label member so that one loop can
    // create them.
    const struct { const char* rotulo; QLabel** rotuloValor; const char* nome; } totais[] = {
        {"Total Juros :", &lblTotalJuros, "lblTotalJuros"},
        {"Total Multa :", &lblTotalMulta, "lblTotalMulta"},
        {"Total Desconto :", &lblTotalDesconto, "lblTotalDesconto"},
        {"Total Pago :", &lblTotalPago, "lblTotalPago"},
    };
    for (const auto& t : totais) {
        sl->addWidget(new QLabel(QString::fromUtf8(t.rotulo), situacao));
        *t.rotuloValor = cf::RotuloValor(situacao, t.nome);
        (*t.rotuloValor)->setMinimumWidth(80);
        sl->addWidget(*t.rotuloValor);
    }
    GroupBox1Layout->addRow(situacao);

    // The payments, outside the data group (they stay usable while browsing).
    auto* cad = qobject_cast<QVBoxLayout*>(pagCadastro->layout());
    // takeAt hands the layout item to the caller, hence the delete. It relies on the stretch being
    // the last item, so nothing may be added to this layout before this line.
    delete cad->takeAt(cad->count() - 1);  // the base's closing stretch: the payments take the room
    auto* botoes = new QHBoxLayout;
    botoes->addWidget(new QLabel(QStringLiteral("Pagamentos do Vencimento :"), pagCadastro));
    botoes->addStretch();
    sbRelPagamentos = cf::Botao(pagCadastro, "sbRelPagamentos", QStringLiteral("Relatório de Pagto. Vencimento"));
    sbEstornar = cf::Botao(pagCadastro, "sbEstornar", QStringLiteral("Estornar Pagto. selecionado"));
    botoes->addWidget(sbRelPagamentos);
    botoes->addWidget(sbEstornar);
    sbReciboAluguel = cf::Botao(pagCadastro, "sbReciboAluguel", QStringLiteral("Recibo Aluguel"));
    // Shown when the real-estate module is active; its handler also needs DM_Imob_Client.
    sbReciboAluguel->setVisible(DMClient->bModuloImobiliaria);
    botoes->addWidget(sbReciboAluguel);
    cad->addLayout(botoes);
    gridPagamentos = cf::Grade(pagCadastro, "gridPagamentos");
    gridPagamentos->setMinimumHeight(90);
    cad->addWidget(gridPagamentos, 1);
    TClientDataSet* pagamentos = DMClient2->cdsLancamento_A_Receber_PG;
    // The model follows the dataset, so carregaPagamentos refreshes the grid just by running its
    // query again.
    modeloPagamentos_ = BindGrid(gridPagamentos, pagamentos);
    // Gives the payments grid its titles, visible columns and order. It is connected to
    // structureChanged because a reopened dataset can rebuild the columns and lose that setup, and
    // it is called once directly for the state at creation.
    auto colunasPagamentos = [this] {
        if (!modeloPagamentos_ || !modeloPagamentos_->DataSet()) return;
        TClientDataSet* ds = modeloPagamentos_->DataSet();
        const struct { const char* campo; const char* titulo; } cols[] = {
            {"DT_PAGAMENTO", "Dt.Pagamento"},   {"PARCELA_PG", "Parc."},         {"VALOR", "Valor Pago"},
            {"TAXA_DESCONTO", "Taxa Desc."},    {"VALOR_DESCONTO", "Valor Desc."}, {"TAXA_JUROS", "Taxa Juros"},
            {"VALOR_JUROS", "Valor Juros"},     {"TAXA_MULTA", "Taxa Multa"},    {"VALOR_MULTA", "Valor Multa"},
            {"DIAS_PG", "Dias"},                {"lookupTipoPagamento", "Tipo de Pagamento"},
            {"xValor_Honorarios", "Valor Honorários"}, {"TAXA_HONORARIOS", "Taxa Honorários"}};
        QStringList nomes;
        for (const auto& cc : cols) {
            nomes << QString::fromLatin1(cc.campo);
            // The title is set on the dataset's field, and a listed field the dataset lacks is
            // passed over.
            if (TField* f = ds->FindField(QString::fromLatin1(cc.campo))) f->SetDisplayLabel(QString::fromUtf8(cc.titulo));
        }
        auto* cabecalho = gridPagamentos->horizontalHeader();
        for (int i = 0; i < modeloPagamentos_->columnCount(); ++i) {
            const int fi = modeloPagamentos_->FieldIndexOfColumn(i);
            // A column is matched by field name and not by position: -1 means the column has no
            // field or is not in the list, and it is hidden.
            const int pos = fi >= 0 ? int(nomes.indexOf(ds->Fields(fi).FieldName())) : -1;
            gridPagamentos->setColumnHidden(i, pos < 0);
        }
        // Wanted columns are moved to visual positions 0, 1, 2 and so on, from left to right.
        // Moving a later one to position p does not disturb those already placed before p.
        // visualIndex is asked anew each time, since earlier moves change it.
        for (int p = 0; p < nomes.size(); ++p)
            for (int i = 0; i < modeloPagamentos_->columnCount(); ++i) {
                const int fi = modeloPagamentos_->FieldIndexOfColumn(i);
                if (fi >= 0 && ds->Fields(fi).FieldName() == nomes[p]) cabecalho->moveSection(cabecalho->visualIndex(i), p);
            }
        gridPagamentos->resizeColumnsToContents();
    };
    connect(pagamentos, &TClientDataSet::structureChanged, this, colunasPagamentos);
    colunasPagamentos();

    liga(sbEstornar, &TfLancamentosAReceber::sbEstornarClick);
    liga(sbReciboAluguel, &TfLancamentosAReceber::sbReciboAluguelClick);
    liga(sbRelPagamentos, &TfLancamentosAReceber::sbRelPagamentosClick);
    liga(sbRelPeriodo, &TfLancamentosAReceber::sbRelPeriodoClick);
    liga(sbBaixarLote, &TfLancamentosAReceber::sbBaixarLoteClick);
    liga(sbAlterarLote, &TfLancamentosAReceber::sbAlterarLoteClick);

    // The list's column order follows every reopening (the titles are the dataset's).
    connect(DsPrinc(), &TClientDataSet::structureChanged, this, [this] {
        // Looks up each listed field and moves its grid column to the next place. A field the
        // dataset lacks uses up no position, so the following columns close the gap.
        TClientDataSet* ds = DsPrinc();
        if (!ds || !GridModel()) return;
        static const char* const cols[] = {"ID", "ID_CLIENTE", "NUM_NOTA", "NUM_DOCUMENTO", "NOME", "PARCELA", "PARCELA_DE",
                                           "DT_VENCIMENTO", "VALOR", "xTotalAPagar", "xTotal_Pago", "xSaldoAPagar",
                                           "DT_ULT_PAGTO", "TIPODEDOCUMENTOS", "NOMEVENDEDOR", "xTipo_Lancamento"};
        auto* cabecalho = Grid->horizontalHeader();
        int p = 0;
        for (const char* campo : cols) {
            TField* f = ds->FindField(QString::fromLatin1(campo));
            if (!f) continue;
            for (int i = 0; i < GridModel()->columnCount(); ++i)
                if (GridModel()->FieldIndexOfColumn(i) == f->Index()) {
                    cabecalho->moveSection(cabecalho->visualIndex(i), p);
                    break;
                }
            ++p;
        }
        Grid->resizeColumnsToContents();
    });

    // ---- creation: today's receivables, the totals
    VisualizarEditsPagamentos(false);
    // The data group stays disabled until ac_incluirExecute begins a payment.
    GroupBox1->setEnabled(false);
    // Fills the list and its totals. The argument adds the document type to the sort order, which
    // later searches leave out.
    pesquisa(true);
}

// Connects a button to a method of this form through RunHandler and refreshes the actions
// afterwards, unless the form was destroyed in the meantime. New buttons should be connected here
// to get the same treatment.
void TfLancamentosAReceber::liga(QAbstractButton* b, void (TfLancamentosAReceber::*handler)())
{
    connect(b, &QAbstractButton::clicked, this, [this, handler] {
        QPointer<TfLancamentosAReceber> self(this);
        RunHandler([this, handler] { (this->*handler)(); });
        if (self) AtualizaAcoes();
    });
}

// ------------------------------------------------------------------ helpers

bool TfLancamentosAReceber::listaVazia() const
{
    // True as well when there is no dataset or it is closed, so callers may read the current row
    // after one test.
    TClientDataSet* ds = DsPrinc();
    return !ds || !ds->Active() || ds->IsEmpty();
}

// Returns 0 when the list is empty; relocaliza takes 0 as no row to find.
int TfLancamentosAReceber::idAtual() const { return listaVazia() ? 0 : DsPrinc()->FieldByName(QStringLiteral("ID")).AsInteger(); }

// Reloads the document-type filter and keeps the user's choice when that type still exists.
void TfLancamentosAReceber::carregaTiposDocumento()
{
    const QVariant atual = cboFiltroDocumento->currentData();
    cboFiltroDocumento->clear();
    cboFiltroDocumento->addItem(QStringLiteral("Nenhum"), 0);
    QSqlQuery q(DMServer->Conexao());
    if (q.exec(QStringLiteral("select ID, DESCRICAO from TIPODOCUMENTO order by DESCRICAO")))
        while (q.next()) cboFiltroDocumento->addItem(q.value(1).toString(), q.value(0).toInt());
    const int i = cboFiltroDocumento->findData(atual);
    // findData gives -1 when the earlier type is gone, and the filter then falls back to "Nenhum"
    // at index 0.
    cboFiltroDocumento->setCurrentIndex(i > 0 ? i : 0);
}

// Rebuilds the list of payment types behind a blank first entry. The blank carries an invalid
// QVariant, which ac_salvarExecute reads as type 0, so a payment starts without a type until the
// user picks one.
void TfLancamentosAReceber::carregaTiposPagamento()
{
    cboTipoPagamento->clear();
    cboTipoPagamento->addItem(QString(), QVariant());
    if (DMClient && DMClient->Fitro_TipoPagamento_Todos()) {
        TClientDataSet* t = DMClient->cdsTipoPagamento;
        // Walks the shared cdsTipoPagamento dataset and leaves it at its end; code that needs a
        // particular row there has to position it itself.
        for (t->First(); !t->Eof(); t->Next())
            cboTipoPagamento->addItem(t->FieldByName(QStringLiteral("DESCRICAO")).AsString(),
                                      t->FieldByName(QStringLiteral("ID")).AsInteger());
    }
}

// Runs the list query from the state of the search widgets and refreshes count and totals. It
// returns what the data module reports, and it neither keeps the current row nor reloads the
// payments: callers do that, or use relocaliza.
bool TfLancamentosAReceber::pesquisa(bool ordemInicial)
{
    // Chooses the client column for both the displayed name and the sort order, so the list is
    // sorted by the name the user sees.
    const QString nome = ConfigGerais::Flag(QStringLiteral("CONTA_RECEBER_VER_RAZAO")) ? QStringLiteral("RAZAO") : QStringLiteral("NOME");
    // The company condition comes first and applies to both kinds of search; the filters below are
    // added to it.
    SqlFragment filtros(QStringLiteral(" and LANCAMENTO_A_RECEBER.ID_EMPRESA = ?"), {lar::Empresa()});
    const int tipoDoc = cboFiltroDocumento->currentData().toInt();
    // Index 0 is "Nenhum" and adds no condition.
    if (cboFiltroDocumento->currentIndex() > 0 && tipoDoc > 0) filtros.andWhere(QStringLiteral("LANCAMENTO_A_RECEBER.ID_TIPO_DOCUMENTO = ?"), tipoDoc);
    // The balance is compared in the database through the same expression in both cases, so the
    // two filters split the rows with a computable balance without overlap.
    if (cboFiltroSaldo->currentIndex() == 1) filtros.sql += QStringLiteral(" and ") + lar::kSaldoSql + QStringLiteral(" > 0");
    if (cboFiltroSaldo->currentIndex() == 2) filtros.sql += QStringLiteral(" and ") + lar::kSaldoSql + QStringLiteral(" <= 0");
    // Rows go by due date, then client name; the ID at the end gives rows with equal dates and
    // names a fixed order.
    const QString ordem = QStringLiteral(" order by LANCAMENTO_A_RECEBER.DT_VENCIMENTO, CLIENTE.") + nome
                          + (ordemInicial ? QStringLiteral(", TIPODOCUMENTO.DESCRICAO") : QString())
                          + QStringLiteral(", LANCAMENTO_A_RECEBER.ID");
    bool ok;
    if (rbPeriodo->isChecked()) {
        ok = DMClient2->SelecionarLancamento_A_Receber_Periodo(QStringLiteral("DT_VENCIMENTO"), dtpInicio->date(), dtpFim->date(),
                                                                filtros, SqlFragment(ordem), nome);
    } else {
        const int campo = cbxCampos->currentIndex();
        // Upper-cased because the column is wrapped in upper() below, which makes the comparison
        // ignore case.
        const QString texto = edtPesquisa->text().trimmed().toUpper();
        // An empty text or no chosen field adds no condition, and the search then returns the
        // company's receivables as limited by the two filters alone.
        if (campo >= 0 && campo < int(std::size(lar::kCampos)) && !texto.isEmpty()) {
            const lar::CampoPesquisa& c = lar::kCampos[campo];
            // Number columns are compared as text, so "begins with 12" finds 12, 120 and 1234, and
            // a text with letters is simply not found instead of failing as a number.
            const QString coluna = c.numero ? QStringLiteral("cast(%1 as varchar(20))").arg(QString::fromLatin1(c.coluna))
                                            : QString::fromLatin1(c.coluna);
            const QString alto = QStringLiteral("upper(") + coluna + QStringLiteral(")");
            // The exact search binds the text as a parameter. The other two kinds go through
            // CondicaoLike, whose last argument tells "begins with" from "contains".
            if (cboxTipoConsulta->currentIndex() == lar::Igual) filtros.andWhere(alto + QStringLiteral(" = ?"), texto);
            else filtros.append(SqlParametros::CondicaoLike(alto, texto, cboxTipoConsulta->currentIndex() == lar::Inicie));
        }
        ok = DMClient2->SelecionarLancamento_A_Receber(filtros, SqlFragment(ordem), nome);
    }
    // Done for a failed search too, so the footer reflects what the dataset holds now.
    CalcularRegistrosTela();
    AtualizaQuantidadeRegistros();
    return ok;
}

// Reads the list again and returns to the given receivable, then reloads its payments and the
// details. If the row no longer meets the filters, for instance a settled one under "Somente com
// Saldo", the display shows whichever row the dataset stands on.
void TfLancamentosAReceber::relocaliza(int idLancamento)
{
    pesquisa();
    if (!listaVazia() && idLancamento) DsPrinc()->Locate(QStringLiteral("ID"), idLancamento);
    carregaPagamentos();
    mostraLancamento();
}

// With an empty list the ID is 0, so the query asks for the payments of no receivable in place of
// leaving the last one's on screen.
void TfLancamentosAReceber::carregaPagamentos()
{
    const int id = idAtual();
    DMClient2->SelecionarLancamento_Receber_Cupom_PG(id, lar::Empresa());
}

// Paints the details page from the list's current row without querying the database. The payments
// grid is separate, and carregaPagamentos has to run when the row changes.
void TfLancamentosAReceber::mostraLancamento()
{
    // Clears what belonged to the previous receivable, so an empty list does not leave old data on
    // the page.
    if (listaVazia()) {
        for (QLineEdit* e : {edtVencimento, edtValorParcela, edtNumDocumento, edtTipoDocumento, edtParcela, edtNumNota,
                             edtIDLancamento, edtIDCliente, edtNomeCliente, edtIDVendedor, edtNomeVendedor})
            e->clear();
        edtSaldo->setText(QStringLiteral("0,00"));
        for (QLabel* l : {lblTotalJuros, lblTotalMulta, lblTotalPago, lblTotalDesconto}) l->clear();
        LStatus->clear();
        imgStatus->clear();
        return;
    }
    TClientDataSet& ds = *DsPrinc();
    edtVencimento->setText(lar::DataCurta(ds, "DT_VENCIMENTO"));
    edtValorParcela->setText(FormatCurr(QStringLiteral("#,##0.00"), lar::Dinheiro(ds, "VALOR")));
    edtNumDocumento->setText(lar::Texto(ds, "NUM_DOCUMENTO"));
    edtTipoDocumento->setText(lar::Texto(ds, "TIPODEDOCUMENTOS"));
    edtParcela->setText(lar::Texto(ds, "PARCELA") + QStringLiteral(" / ") + lar::Texto(ds, "PARCELA_DE"));
    edtNumNota->setText(lar::Texto(ds, "NUM_NOTA"));
    edtIDLancamento->setText(lar::Texto(ds, "ID"));
    edtIDCliente->setText(lar::Texto(ds, "ID_CLIENTE"));
    edtNomeCliente->setText(lar::Texto(ds, "NOME"));
    edtIDVendedor->setText(lar::Texto(ds, "ID_VENDEDOR"));
    edtNomeVendedor->setText(lar::Texto(ds, "NOMEVENDEDOR"));
    // During a payment edtSaldo holds the balance read from the database by ac_incluirExecute; the
    // list's figure may be older and must not replace it.
    if (!pagando_) edtSaldo->setText(cf::TextoValor(lar::Dinheiro(ds, "xSaldoAPagar")));
    lblTotalJuros->setText(FormatCurr(QStringLiteral("#,##0.00"), lar::Dinheiro(ds, "TOTAL_JUROS")));
    lblTotalMulta->setText(FormatCurr(QStringLiteral("#,##0.00"), lar::Dinheiro(ds, "TOTAL_MULTA")));
    lblTotalPago->setText(FormatCurr(QStringLiteral("#,##0.00"), lar::Dinheiro(ds, "TOTAL_PAGO")));
    lblTotalDesconto->setText(FormatCurr(QStringLiteral("#,##0.00"), lar::Dinheiro(ds, "TOTAL_DESCONTO")));
    PreencherDias_Atraso_Carencia();
    AlterarStatusPagamento();
}

// The boxes are passed by position: balance, the five amounts, then the five rates in the same
// order. mostraCaixas and the check in ac_salvarExecute use the same sequence, and a swap in one
// of them would exchange two charges.
EncargosReceber::Encargos TfLancamentosAReceber::leCaixas() const
{
    return cf::LeEncargos({edtSaldo, edtJuros, edtMulta, edtOutros, edtHonorarios, edtDesconto, edtTxJuros, edtTxMulta,
                           edtTxOutros, edtTxHonorarios, edtTxDesconto});
}

// Writes a set of charges back to the boxes. Setting text by code does not emit editingFinished,
// so this does not start another calculation.
void TfLancamentosAReceber::mostraCaixas(const EncargosReceber::Encargos& e)
{
    cf::MostraEncargos({edtSaldo, edtJuros, edtMulta, edtOutros, edtHonorarios, edtDesconto, edtTxJuros, edtTxMulta,
                        edtTxOutros, edtTxHonorarios, edtTxDesconto}, e);
}

// Shows the days between the due date and a reference date: today while browsing, the payment date
// while paying.
void TfLancamentosAReceber::diasDe(const QDate& referencia)
{
    const int carencia = ConfigGerais::Inteiro(QStringLiteral("CONTA_RECEBER_DIA_CARRENCIA"));
    lblDiaCarencia->setText(QStringLiteral("Dias de Carência : ") + QString::number(carencia));
    const QDate venc = listaVazia() ? QDate() : DsPrinc()->FieldByName(QStringLiteral("DT_VENCIMENTO")).AsDate();
    // Positive means late: due on the 10th and paid on the 15th gives 5, shown in red. Paid on the
    // 7th gives -3, shown as 3 days early in blue. Without two valid dates the difference is 0.
    const qint64 d = venc.isValid() && referencia.isValid() ? venc.daysTo(referencia) : 0;
    const qint64 n = d < 0 ? -d : d;
    if (d > 0) {
        lblDiasAtraso->setText(QStringLiteral("Dias de atraso : ( ") + QString::number(n) + QStringLiteral(" )"));
        lblDiasAtraso->setStyleSheet(QStringLiteral("color: red"));
    } else {
        lblDiasAtraso->setText(QStringLiteral("Dias adiantado : ( ") + QString::number(n) + QStringLiteral(" )"));
        lblDiasAtraso->setStyleSheet(QStringLiteral("color: blue"));
    }
}

// ------------------------------------------------------------------ the list's routines

void TfLancamentosAReceber::CalcularRegistrosTela()
{
    // Walks the whole list to count and add up value, paid and balance for the footer. The sums
    // start from zero on each call, so an empty or closed list shows zeros.
    totais_ = Totais();
    TClientDataSet* ds = DsPrinc();
    if (ds && ds->Active() && !ds->IsEmpty()) {
        ds->DisableControls();
        // The destructor switches the controls back on when the block is left, also by an
        // exception; otherwise the grid would stay frozen.
        struct Liga { TClientDataSet* d; ~Liga() { d->EnableControls(); } } liga{ds};
        // The fields are looked up once; the references give the values of whichever row the loop
        // stands on.
        TField& valor = ds->FieldByName(QStringLiteral("VALOR"));
        TField& pago = ds->FieldByName(QStringLiteral("TOTAL_PAGO"));
        TField& saldo = ds->FieldByName(QStringLiteral("xSaldoAPagar"));
        const int atual = ds->RecNo();
        for (ds->First(); !ds->Eof(); ds->Next()) {
            ++totais_.quantidade;
            totais_.valor += valor.AsMoney();
            totais_.pago += pago.AsMoney();
            totais_.saldo += saldo.AsMoney();
        }
        // Restores the row the user was on, as the loop ends past the last one.
        ds->SetRecNo(atual);
    }
    lblQtdLancamentos->setText(QString::number(totais_.quantidade));
    lblTotalAReceber->setText(FormatCurr(lar::kReais, totais_.valor));
    lblTotalRecebido->setText(FormatCurr(lar::kReais, totais_.pago));
    lblTotalSaldo->setText(FormatCurr(lar::kReais, totais_.saldo));
}

void TfLancamentosAReceber::PreencherDias_Atraso_Carencia() { diasDe(Clock::Today()); }

// Sets the status text, colour and icon from the list's balance. With an empty list the balance
// counts as zero.
void TfLancamentosAReceber::AlterarStatusPagamento()
{
    const Money saldo = listaVazia() ? Money() : lar::Dinheiro(*DsPrinc(), "xSaldoAPagar");
    // The balance is rounded to cents before the test, so a remainder such as 0,004 counts as
    // paid. ac_incluirExecute applies the same rounding, which keeps the label and the refusal in
    // agreement.
    const bool aberto = saldo.roundedHalfUp(2) > Money();
    LStatus->setText(aberto ? QStringLiteral("Vencimento em Aberto.") : QStringLiteral("Vencimento Pago."));
    LStatus->setStyleSheet(aberto ? QStringLiteral("color: red") : QStringLiteral("color: green"));
    const QIcon icone = style()->standardIcon(aberto ? QStyle::SP_DialogCancelButton : QStyle::SP_DialogApplyButton);
    imgStatus->setPixmap(icone.pixmap(18, 18));
}

// Works out the charges for the chosen payment date. It reads the boxes, adds what was already
// charged on this receivable, lets DasDatas apply the company's rules to the due and payment
// dates, writes the result back and refreshes the two totals.
void TfLancamentosAReceber::PreencherDados_Edit()
{
    const EncargosReceber::Regras r = EncargosReceber::Regras::DaEmpresa();
    EncargosReceber::Encargos e = leCaixas();
    const QDate venc = listaVazia() ? QDate() : DsPrinc()->FieldByName(QStringLiteral("DT_VENCIMENTO")).AsDate();
    if (!listaVazia()) e.cobrados = EncargosReceber::CobradosDoLancamento(idAtual());
    // Kept in a member because the already charged amounts have no box of their own: leCaixas
    // cannot return them, and ac_salvarExecute puts them back into the payment.
    cobradosEdit_ = e.cobrados;
    EncargosReceber::DasDatas(e, EncargosReceber::Variante::NoLugar, r, venc, edtDataPagamento->date());
    diasDe(edtDataPagamento->date());
    // Has to come before the two calculations below, since they read the charges from the boxes
    // and not from e.
    mostraCaixas(e);
    CalcularValorAPagar_Edit();
    CalcularSaldoARestar_Edit();
}

// Takes the amounts in the boxes as given and recalculates the rates from them. It rewrites the
// whole set of boxes, so they also get their usual format.
void TfLancamentosAReceber::CalcularTaxaSobValor_Edit()
{
    EncargosReceber::Encargos e = leCaixas();
    EncargosReceber::TaxasDosValores(e);
    mostraCaixas(e);
}

// The counterpart of the method above: the rates are given and the amounts follow.
void TfLancamentosAReceber::CalcularValorSobTaxa_Edit()
{
    EncargosReceber::Encargos e = leCaixas();
    EncargosReceber::ValoresDasTaxas(e);
    mostraCaixas(e);
}

// Proposes the full amount: balance with its charges, as EncargosReceber::Total adds them. A
// partial amount typed earlier is replaced, so this runs when a charge or the date changes and not
// when the amount itself is edited.
void TfLancamentosAReceber::CalcularValorAPagar_Edit()
{
    if (pagando_) edtValorPagar->setText(cf::TextoValor(EncargosReceber::Total(leCaixas())));
}

// What stays open after the amount to pay. It reads edtValorPagar, so CalcularValorAPagar_Edit has
// to run first whenever the charges changed.
void TfLancamentosAReceber::CalcularSaldoARestar_Edit()
{
    if (pagando_)
        edtSaldoRestante->setText(FormatCurr(QStringLiteral("##0.00"), EncargosReceber::SaldoARestar(leCaixas(), cf::LeValor(edtValorPagar, cf::kCasasValor))));
}

void TfLancamentosAReceber::VisualizarEditsPagamentos(bool visivel)
{
    painelPagamento->setVisible(visivel);
}

// Reloads the client's receivables that still have a balance in the current company. The
// expression is the one in kSaldoSql without the table name, and a change to the balance rule has
// to be made in both.
void TfLancamentosAReceber::AtualizaLancamentosAReceberClienteSaldo(int idCliente)
{
    SqlFragment aberto(QStringLiteral(" and ID_EMPRESA = ? and (VALOR + coalesce(TOTAL_MULTA, 0) + coalesce(TOTAL_JUROS, 0) + "
                                      "coalesce(TOTAL_OUTROS, 0) + coalesce(TOTAL_HONORARIOS, 0) - coalesce(TOTAL_DESCONTO, 0) - "
                                      "coalesce(TOTAL_PAGO, 0)) > 0"),
                       {lar::Empresa()});
    DMClient2->SelecionarLancamento_Receber_Cupom_IDCliente(idCliente, aberto);
}

// Looks for an ID in the rows already loaded and does not query the list again, so a receivable
// outside the current search is reported as not found. An empty or non-numeric text gets the same
// message.
void TfLancamentosAReceber::FiltroRapidoLocal()
{
    bool ok = false;
    const int id = edtFiltroID->text().trimmed().toInt(&ok);
    // The tests run from left to right, so Locate is not tried on an empty list or with a text
    // that is no number.
    if (listaVazia() || !ok || !DsPrinc()->Locate(QStringLiteral("ID"), id)) {
        lar::Mensagem(QStringLiteral("Nenhum registro encontrado para o Filtro !"));
        return;
    }
    carregaPagamentos();
    mostraLancamento();
}

void TfLancamentosAReceber::sbFiltraIDClick() { FiltroRapidoLocal(); }

// ------------------------------------------------------------------ showing and pages

void TfLancamentosAReceber::FormShow()
{
    // The base form's own showing comes first, then this form fills the choice lists and paints
    // the current row.
    TfFormBase::FormShow();
    // Altering and deleting are reached by their keys only (the actions stay on the form).
    for (QAction* a : {ac_alterar, ac_excluir}) BarraFerramentas->removeAction(a);
    carregaTiposDocumento();
    cbxCampos->clear();
    // Filled in table order, because pesquisa uses the combo's index as an index into kCampos.
    for (const lar::CampoPesquisa& c : lar::kCampos) cbxCampos->addItem(QString::fromUtf8(c.titulo));
    cbxCampos->setCurrentIndex(0);
    carregaTiposPagamento();
    if (DMClient) ConfigGerais::Carrega(DMClient->idEmpresa_DM);
    mostraLancamento();
    AtualizaAcoes();
}

// Swaps the period and field panels. It does not search; the list changes when the user starts the
// search.
void TfLancamentosAReceber::rgTipoPesquisaClick()
{
    const bool periodo = rbPeriodo->isChecked();
    painelPeriodo->setVisible(periodo);
    painelCampos->setVisible(!periodo);
    if (!periodo) edtPesquisa->setFocus();
}

void TfLancamentosAReceber::pagCadastroShow()
{
    TfFormBase::pagCadastroShow();
    // While browsing, the remaining balance just repeats the balance. During a payment it is a
    // computed value and must be left alone.
    if (!pagando_) edtSaldoRestante->setText(edtSaldo->text());
    mostraLancamento();
    AtualizaAcoes();
}

void TfLancamentosAReceber::pagConsultaShow()
{
    TfFormBase::pagConsultaShow();
    AtualizaAcoes();
}

// Enables the actions after the base has decided its part. While a payment is entered, navigation,
// printing, batch work and leaving are switched off, because they could change the current row or
// close the form under the unsaved payment.
void TfLancamentosAReceber::ac_incluirUpdat()
{
    TfFormBase::ac_incluirUpdat();
    if (pagando_) {
        for (QAction* a : {ac_incluir, ac_alterar, ac_excluir, ac_visualizar, ac_imprimir, ac_sair, ac_exportacao,
                           ac_nav_primeiro, ac_nav_anterior, ac_nav_proximo, ac_nav_ultimo, ac_nav_proximacarga,
                           ac_nav_cargaanterior, ac_recalculartotais})
            if (a) a->setEnabled(false);
        for (QWidget* w : std::initializer_list<QWidget*>{sbEstornar, sbRelPagamentos, sbBaixarLote, sbAlterarLote, sbRelPeriodo})
            if (w) w->setEnabled(false);
        return;
    }
    // The receipt prints the selected payment of the details page.
    ac_imprimir->setEnabled(ac_imprimir->isEnabled() && NaPaginaCadastro());
    // Switched on again explicitly, since the branch above disabled these during a payment and
    // would otherwise leave them off.
    if (ac_recalculartotais) ac_recalculartotais->setEnabled(true);
    for (QWidget* w : std::initializer_list<QWidget*>{sbEstornar, sbRelPagamentos, sbBaixarLote, sbAlterarLote, sbRelPeriodo})
        if (w) w->setEnabled(true);
}

// Save and cancel follow pagando_, as the payment is the one thing edited on this form; altering a
// receivable happens in its own dialog.
void TfLancamentosAReceber::ac_salvarUpdate()
{
    ac_cancelar->setEnabled(pagando_);
    ac_salvar->setEnabled(pagando_);
}

// The search button: checks the period, then reads the list, the payments of its first row and the
// details. The date check applies to the period search alone.
void TfLancamentosAReceber::bbLocalizarClick()
{
    if (rbPeriodo->isChecked() && dtpInicio->date() > dtpFim->date()) {
        lar::Mensagem(QStringLiteral("A data inicial deve ser menor ou igual a data final."));
        dtpInicio->setFocus();
        return;
    }
    // Shows the wait cursor until the method returns, covering the three steps below.
    HourglassCursor cursor;
    pesquisa();
    carregaPagamentos();
    mostraLancamento();
}

// The base moves the list first; payments and details are then taken from the new row. The other
// three navigation methods keep the same order.
void TfLancamentosAReceber::ac_nav_primeiroExecute()
{
    TfFormBase::ac_nav_primeiroExecute();
    carregaPagamentos();
    mostraLancamento();
}

void TfLancamentosAReceber::ac_nav_anteriorExecute()
{
    TfFormBase::ac_nav_anteriorExecute();
    carregaPagamentos();
    mostraLancamento();
}

void TfLancamentosAReceber::ac_nav_proximoExecute()
{
    TfFormBase::ac_nav_proximoExecute();
    carregaPagamentos();
    mostraLancamento();
}

void TfLancamentosAReceber::ac_nav_ultimoExecute()
{
    TfFormBase::ac_nav_ultimoExecute();
    carregaPagamentos();
    mostraLancamento();
}

// Opens the details page for reading, with the payment boxes hidden.
void TfLancamentosAReceber::ac_visualizarExecute()
{
    if (listaVazia()) {
        lar::Mensagem(QStringLiteral("Nenhum registro a ser visualizado."));
        return;
    }
    // Coming from the list, the row may have changed without its payments being loaded. On the
    // details page they are already those of the current row.
    if (!NaPaginaCadastro()) carregaPagamentos();
    VisualizarEditsPagamentos(false);
    TfFormBase::ac_visualizarExecute();
    PaginaExtra->setVisible(false);
    mostraLancamento();
}

// ------------------------------------------------------------------ settling in place

void TfLancamentosAReceber::ac_incluirExecute()
{
    // Paying is this form's include: asked also when the action is run by other code.
    ExigeDireito(TDireito::Incluir);
    if (listaVazia()) {
        lar::Aviso(QStringLiteral("Nenhum Registro para ser Pago / Baixado."));
        return;
    }
    carregaPagamentos();
    // The balance as stored now: another station may have been paid since the list was read.
    const Money saldo = BaixaReceber::SaldoDoLancamento(idAtual());
    // Rounded to cents, so a leftover fraction does not open a payment for an amount that shows as
    // 0,00.
    if (saldo.roundedHalfUp(2) <= Money()) {
        lar::Aviso(QStringLiteral("Lançamento já Saldado, não pode ser mais pago."));
        return;
    }
    carregaTiposPagamento();
    // Set before the page is shown, because pagCadastroShow and mostraLancamento test it and would
    // otherwise overwrite the balance boxes with the list's figures.
    pagando_ = true;
    MostraPaginaCadastro();
    mostraLancamento();
    // Written after mostraLancamento, which leaves this box alone during a payment. The charges
    // below are based on this fresh balance.
    edtSaldo->setText(cf::TextoValor(saldo));
    // Amounts and rates of a former payment are reset before PreencherDados_Edit, which starts
    // from what the boxes contain.
    for (QLineEdit* e : {edtJuros, edtMulta, edtOutros, edtHonorarios, edtDesconto}) e->setText(QStringLiteral("0,00"));
    for (QLineEdit* e : {edtTxJuros, edtTxMulta, edtTxOutros, edtTxHonorarios, edtTxDesconto}) e->setText(QStringLiteral("0,0000"));
    // The date has to be set before PreencherDados_Edit, as the days and charges are counted up to
    // it.
    edtDataPagamento->setDate(Clock::Today());
    cboTipoPagamento->setCurrentIndex(0);
    PreencherDados_Edit();
    VisualizarEditsPagamentos(true);
    GroupBox1->setEnabled(true);
    bTela_Sofreu_Alteracoes = true;
    AtualizaAcoes();
    cboTipoPagamento->setFocus();
}

// Builds the payment from the boxes and hands it to BaixaReceber::Baixa. When a box cannot be read
// or Baixa refuses, pagando_ stays true and the input remains on screen.
void TfLancamentosAReceber::ac_salvarExecute()
{
    if (!pagando_ || listaVazia()) return;
    TClientDataSet& ds = *DsPrinc();
    // The ID is taken now because the list is read again after the payment, and relocaliza needs
    // it to return to this receivable.
    const int id = idAtual();
    const QString vencimento = lar::DataCurta(ds, "DT_VENCIMENTO");
    const QString parcelas = lar::Texto(ds, "PARCELA") + QStringLiteral("/") + lar::Texto(ds, "PARCELA_DE") + QStringLiteral(" ")
                             + lar::Texto(ds, "NUM_DOCUMENTO");
    const QString nome = edtNomeCliente->text();
    // An amount that cannot be read, or with more decimals than its field, is corrected first.
    if (!cf::EncargosLegiveis({edtSaldo, edtJuros, edtMulta, edtOutros, edtHonorarios, edtDesconto, edtTxJuros, edtTxMulta,
                               edtTxOutros, edtTxHonorarios, edtTxDesconto})
        || !cf::ValoresLegiveis({{edtValorPagar, cf::kCasasValor}}))
        return;
    BaixaReceber::Pagamento p;
    p.idLancamento = id;
    p.vencimento = ds.FieldByName(QStringLiteral("DT_VENCIMENTO")).AsDate();
    p.dataPagamento = edtDataPagamento->date();
    // The blank entry has no valid data and becomes type 0, meaning that no payment type was
    // chosen.
    p.idTipoPagamento = cboTipoPagamento->currentData().isValid() ? cboTipoPagamento->currentData().toInt() : 0;
    p.valor = cf::LeValor(edtValorPagar, cf::kCasasValor);
    p.encargos = leCaixas();
    // Puts back the already charged amounts that PreencherDados_Edit found, as leCaixas reads just
    // the boxes.
    p.encargos.cobrados = cobradosEdit_;
    // Cut to 39 characters. For a due date of 10/05/2024 and instalment 2/5 the text begins
    // "VENC.10/05/2024 Parc.Nº2/5", followed by the document number, which is the part lost when
    // it is too long.
    const QString documento = (QStringLiteral("VENC.") + vencimento + QStringLiteral(" Parc.Nº") + parcelas).left(39);
    p.descricaoCaixa = nome;
    p.documentoCaixa = documento;
    p.descricaoCaixaBanco = nome;
    // The prefix is added after the cut, so this text can be longer than 39 characters.
    p.documentoCaixaBanco = QStringLiteral("EXTRATO BANCO/") + documento;
    p.descricaoBanco = nome;
    p.documentoBanco = (QStringLiteral("V.") + vencimento + QStringLiteral(" P.Nº") + parcelas).left(39);
    // Puts the focus on the payment type when it is missing while the amount is above zero and
    // within the total. With an amount out of range the focus stays where it is.
    if (p.idTipoPagamento <= 0 && p.valor > Money() && p.valor <= EncargosReceber::Total(p.encargos)) cboTipoPagamento->setFocus();
    if (!BaixaReceber::Baixa(this, p)) return;  // the payment stays on screen to be corrected or cancelled
    // The flag is cleared before the reload, so mostraLancamento shows the new balance from the
    // list again.
    pagando_ = false;
    GroupBox1->setEnabled(false);
    VisualizarEditsPagamentos(false);
    bTela_Sofreu_Alteracoes = true;
    // Reads the list again because the totals and the balance of this receivable changed, then the
    // form returns to the list page.
    relocaliza(id);
    MostraPaginaConsulta();
    AtualizaAcoes();
}

// Drops the payment being entered. Nothing was stored, so it is enough to clear the flag, hide the
// boxes and repaint from the list; the flag has to go first for the balance box to be repainted.
void TfLancamentosAReceber::ac_cancelarExecute()
{
    pagando_ = false;
    VisualizarEditsPagamentos(false);
    GroupBox1->setEnabled(false);
    MostraPaginaConsulta();
    mostraLancamento();
    AtualizaAcoes();
}

// ------------------------------------------------------------------ reversal, deletion, edit, totals

void TfLancamentosAReceber::sbEstornarClick()
{
    // A reversal deletes the payment.
    ExigeDireito(TDireito::Excluir);
    // The row to reverse is the one selected in the payments grid, which is bound to this dataset.
    TClientDataSet* pg = DMClient2->cdsLancamento_A_Receber_PG;
    if (!pg->Active() || pg->IsEmpty()) {
        lar::Aviso(QStringLiteral("Nenhum Registro para ser Excluido."));
        return;
    }
    // The receivable's ID is kept for the return to its row after the reload.
    const int id = idAtual();
    // False means that nothing was reversed, so the screen is left as it is.
    if (!BaixaReceber::Estorna(this, pg->FieldByName(QStringLiteral("ID")).AsInteger())) return;
    bTela_Sofreu_Alteracoes = true;
    VisualizarEditsPagamentos(false);
    relocaliza(id);
}

// Deletes the current receivable through BaixaReceber, which may refuse; in that case the form
// stays on the same row and page.
void TfLancamentosAReceber::ac_excluirExecute()
{
    ExigeDireito(TDireito::Excluir);
    if (listaVazia()) {
        lar::Aviso(QStringLiteral("Nenhum Registro para ser Excluido."));
        return;
    }
    if (!BaixaReceber::ExcluiLancamento(this, idAtual())) return;
    bTela_Sofreu_Alteracoes = true;
    MostraPaginaConsulta();
    // Uses pesquisa and not relocaliza, since the deleted row cannot be found again; the payments
    // and details then belong to the row the new list stands on.
    pesquisa();
    carregaPagamentos();
    mostraLancamento();
    lar::Aviso(QStringLiteral("Registro excluido com sucesso."));
}

// Edits the current receivable in a separate dialog, then reads the list again whatever the answer
// was.
void TfLancamentosAReceber::ac_alterarExecute()
{
    ExigeDireito(TDireito::Alterar);
    if (listaVazia()) {
        lar::Aviso(QStringLiteral("Nenhum Registro para ser Alterado."));
        return;
    }
    // ID and client are read before the dialog, while the list still stands on the row the user
    // chose.
    const int id = idAtual();
    const int cliente = DsPrinc()->FieldByName(QStringLiteral("ID_CLIENTE")).AsInteger();
    bool confirmou = false;
    // Loads the single row for the dialog to edit. If that fails, no dialog opens and the list is
    // simply refreshed.
    if (DMClient2->SelecionarLancamento_Receber_PorID(id, lar::Empresa())) {
        TfLancamentosAReceberCad dlg(this);
        dlg.bPagar_Baixar = false;
        dlg.bInserir = false;
        dlg.iID = id;
        dlg.id_cliente = cliente;
        Dialogs().ShowModal(&dlg);
        confirmou = dlg.bConfirmar;
    }
    if (confirmou) {
        bTela_Sofreu_Alteracoes = true;
        AtualizaLancamentosAReceberClienteSaldo(cliente);
    }
    // Runs after a cancelled edit as well, so the list and details show the stored state.
    relocaliza(id);
    if (confirmou) lar::Mensagem(QStringLiteral("Registro alterado com sucesso."));
}

// Has the data module recompute the totals of the current receivable and then reloads the row; on
// failure it leaves the screen unchanged and shows no success message.
void TfLancamentosAReceber::ac_recalculartotaisExecute()
{
    if (listaVazia()) {
        lar::Aviso(QStringLiteral("Nenhum Registro para ser Recalculado."));
        return;
    }
    const int id = idAtual();
    if (!DMClient2->RecalcularTotaisLancamento_A_Receber(id)) return;
    relocaliza(id);
    lar::Mensagem(QStringLiteral("Totais recalculados com sucesso."));
}

// ------------------------------------------------------------------ prints

void TfLancamentosAReceber::ac_imprimirExecute() { ImprimirComprovantePagamento(); }

// Prints the receipt of the payment selected in the grid. Client, instalment, due date and
// original value come from the list row, while the paid amount and its charges come from the
// payment row.
void TfLancamentosAReceber::ImprimirComprovantePagamento()
{
    TClientDataSet* pg = DMClient2->cdsLancamento_A_Receber_PG;
    if (listaVazia() || !pg->Active() || pg->IsEmpty()) {
        lar::Mensagem(QStringLiteral("Nenhum registro de pagamento a ser visualizado."));
        return;
    }
    TClientDataSet& ds = *DsPrinc();
    // rel may be empty when the report cannot be created, and the method then ends without
    // printing.
    auto rel = Relatorios::Cria<IComprovantePagamento>(QStringLiteral("TfRelComprovantePagtoAReceber"), this);
    if (!rel) return;
    // The figures of the selected payment row: what was paid then, with its own charges.
    rel->SetCampo(QStringLiteral("rlID"), lar::Texto(ds, "ID"));
    rel->SetCampo(QStringLiteral("rlParcela"), lar::Texto(ds, "PARCELA") + QStringLiteral("/") + lar::Texto(ds, "PARCELA_DE"));
    rel->SetCampo(QStringLiteral("rlIDCliente"), lar::Texto(ds, "ID_CLIENTE"));
    rel->SetCampo(QStringLiteral("rlNomeCliente"), lar::Texto(ds, "NOME"));
    rel->SetCampo(QStringLiteral("rlDataVencimento"), lar::DataCurta(ds, "DT_VENCIMENTO"));
    rel->SetCampo(QStringLiteral("rlValorOriginal"), FormatCurr(QStringLiteral("#,##0.00"), lar::Dinheiro(ds, "VALOR")));
    rel->SetCampo(QStringLiteral("rlDataPagamento"), lar::DataCurta(*pg, "DT_PAGAMENTO"));
    rel->SetCampo(QStringLiteral("rlValorPago"), FormatCurr(QStringLiteral("#,##0.00"), lar::Dinheiro(*pg, "VALOR")));
    rel->SetCampo(QStringLiteral("rlDesconto"), FormatCurr(QStringLiteral("#,##0.00"), lar::Dinheiro(*pg, "VALOR_DESCONTO")));
    rel->SetCampo(QStringLiteral("rlJuros"), FormatCurr(QStringLiteral("#,##0.00"), lar::Dinheiro(*pg, "VALOR_JUROS")));
    rel->SetCampo(QStringLiteral("rlMulta"), FormatCurr(QStringLiteral("#,##0.00"), lar::Dinheiro(*pg, "VALOR_MULTA")));
    // The balance this payment left (later payments do not change its receipt).
    rel->SetCampo(QStringLiteral("rlSaldo"),
                  FormatCurr(QStringLiteral("#,##0.00"), BaixaReceber::SaldoAposPagamento(pg->FieldByName(QStringLiteral("ID")).AsInteger())));
    rel->SetCampo(QStringLiteral("rlTipoPagto"), QStringLiteral("Contas a Receber"));
    rel->SetCampo(QStringLiteral("rlTipoDocPago"), QStringLiteral("Tipo Pagto.:") + lar::Texto(*pg, "lookupTipoPagamento"));
    rel.form->Preview(rel.form->RLReport(), this);
}

// Prints the rent receipt for the selected payment. It is selected by company, client, payment
// date and note number, and a selection that finds nothing gives the same message as an empty
// grid.
void TfLancamentosAReceber::sbReciboAluguelClick()
{
    TClientDataSet* pg = DMClient2->cdsLancamento_A_Receber_PG;
    if (listaVazia() || !pg->Active() || pg->IsEmpty() || !DM_Imob_Client) {
        lar::Mensagem(QStringLiteral("Nenhum registro de pagamento a ser visualizado."));
        return;
    }
    if (!DM_Imob_Client->Seleciona_RelReciboAluguel(lar::Empresa(), DsPrinc()->FieldByName(QStringLiteral("ID_CLIENTE")).AsInteger(),
                                                    pg->FieldByName(QStringLiteral("DT_PAGAMENTO")).AsDate(),
                                                    DsPrinc()->FieldByName(QStringLiteral("NUM_NOTA")).AsInteger())) {
        lar::Mensagem(QStringLiteral("Nenhum registro de pagamento a ser visualizado."));
        return;
    }
    if (auto rel = Relatorios::Cria(QStringLiteral("TfRelReciboAluguel"), this)) rel->Preview(rel->RLReport(), this);
}

// Reports the payments of the current receivable: the header texts are set here by control name,
// from the list row.
void TfLancamentosAReceber::sbRelPagamentosClick()
{
    TClientDataSet* pg = DMClient2->cdsLancamento_A_Receber_PG;
    if (listaVazia() || !pg->Active() || pg->IsEmpty()) {
        lar::Mensagem(QStringLiteral("Nenhum Registro a ser Visualizado."));
        return;
    }
    TClientDataSet& ds = *DsPrinc();
    auto rel = Relatorios::Cria(QStringLiteral("TfRelLancamentosAReceberPagamentos"), this);
    if (!rel) return;
    Report& r = rel->RLReport();
    const QString mascara = QStringLiteral("#,##0.00");
    const std::pair<const char*, QString> cabecalho[] = {
        {"rlID", lar::Texto(ds, "ID")},
        {"rlIDCliente", lar::Texto(ds, "ID_CLIENTE")},
        {"rlNomeCliente", lar::Texto(ds, "NOME")},
        {"rlTipoDocumento", lar::Texto(ds, "TIPODEDOCUMENTOS")},
        {"rlParcela", lar::Texto(ds, "PARCELA")},
        {"rlParcelaDe", lar::Texto(ds, "PARCELA_DE")},
        {"rlDataVencimento", lar::DataCurta(ds, "DT_VENCIMENTO")},
        {"rlValorOriginal", FormatCurr(mascara, lar::Dinheiro(ds, "VALOR"))},
        {"rlTotalAPagar", FormatCurr(mascara, lar::Dinheiro(ds, "xTotalAPagar"))},
        {"rlTotalPago", FormatCurr(mascara, lar::Dinheiro(ds, "xTotal_Pago"))},
        {"rlSaldoAPagar", FormatCurr(mascara, lar::Dinheiro(ds, "xSaldoAPagar"))},
        {"rlDtUltPagto", lar::DataCurta(ds, "DT_ULT_PAGTO")},
    };
    // The names must exist as controls in the report; a renamed control there has to be renamed in
    // this table too.
    for (const auto& [nome, texto] : cabecalho) r.control(QString::fromLatin1(nome)).caption = texto;
    // The preview may move the payments dataset, so the selected row is marked before and restored
    // after it, provided the mark is still valid.
    const TBookmark marca = pg->GetBookmark();
    rel->Preview(r, this);
    if (pg->BookmarkValid(marca)) pg->GotoBookmark(marca);
}

// Reports the rows now in the list. The subtitle takes the period and both filter texts from the
// widgets as they stand at this moment, and not from the last search.
void TfLancamentosAReceber::sbRelPeriodoClick()
{
    if (listaVazia()) {
        lar::Mensagem(QStringLiteral("Atenção... Nenhum registro a ser visualizado."));
        return;
    }
    // Kept because the report may move the list; the Locate at the end returns to the same
    // receivable.
    const int id = idAtual();
    auto rel = Relatorios::Cria<ILancamentosAReceber>(QStringLiteral("TfRelLancamentosAReceber"), this);
    if (!rel) return;
    rel->SetSubTitulo(dtpInicio->date(), dtpFim->date(), cboFiltroDocumento->currentText(), cboFiltroSaldo->currentText());
    rel.form->Preview(rel.form->RLReport(), this);
    if (!listaVazia()) DsPrinc()->Locate(QStringLiteral("ID"), id);
}

// ------------------------------------------------------------------ the batch forms

void TfLancamentosAReceber::sbBaixarLoteClick()
{
    // A batch payment: receiving is this form's include.
    ExigeDireito(TDireito::Incluir);
    // Removes a BaixarEmLote.xml from the current directory before the batch form is created, so
    // it does not start with a file from an earlier run.
    const QString arquivo = QDir::current().filePath(QStringLiteral("BaixarEmLote.xml"));
    if (QFile::exists(arquivo)) QFile::remove(arquivo);
    const QString classe = QStringLiteral("TfLancamentosAReceber_BaixaEmLote");
    // The batch form is created by class name through the factory, so its absence is reported to
    // the user instead of failing at creation.
    if (!FormFactory::HasForm(classe)) {
        lar::Mensagem(FormFactory::MensagemIndisponivel(QStringLiteral("Baixar Contas em Lote")));
        return;
    }
    // The unique_ptr deletes the form when the method ends; Qt then takes it off this parent's
    // child list, so it is not deleted twice.
    std::unique_ptr<QWidget> w(FormFactory::Create(classe, this));
    auto* lote = qobject_cast<TfFormBaseLancamentos*>(w.get());
    if (!lote) return;
    Dialogs().ShowModal(lote);
    if (lote->bConfirmar) {
        bTela_Sofreu_Alteracoes = true;
        // The current row is read after the dialog, and the list is reloaded just when the batch
        // was confirmed.
        const int id = idAtual();
        relocaliza(id);
    }
}

// Opens the batch alteration and reloads the list in any case, returning to the row that was
// current before the dialog.
void TfLancamentosAReceber::sbAlterarLoteClick()
{
    ExigeDireito(TDireito::Alterar);
    const int id = idAtual();
    {
        // The dialog lives in its own block, so it is destroyed before relocaliza reads the list
        // again.
        TfAlterarVariosCR dlg(this);
        Dialogs().ShowModal(&dlg);
        if (dlg.bConfirmar) bTela_Sofreu_Alteracoes = true;
    }
    relocaliza(id);
}
