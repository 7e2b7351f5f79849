/*
 * Lists the payables of a company, by due period or by one searched field, and takes, reverses and
 * prints their payments. Localiza builds the query, MostraTotais walks the result to sum it, and
 * MostraDetalhe copies the current row to the labels. A payment starts in ac_incluirExecute, is
 * typed in the side panel and is handed to BaixaReceber by ac_salvarExecute. Changes to one
 * payable normally end in Reposiciona, which searches again and returns to it. Two flags are
 * shared: `pagando_` locks the other actions during a payment, and `somando_` silences row changes
 * during the sum.
 */
#include "finance/uLancamentosAPagar.h"

#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QDateEdit>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "data/SqlParametros.h"
#include "data/ConfiguracoesGerais.h"
#include "data/SqlFragment.h"
#include "data/uDMClient.h"
#include "finance/BaixaReceber.h"
#include "finance/ControlesFinanca.h"
#include "finance/PagarComum.h"
#include "finance/PainelPagamentoPagar.h"
#include "finance/uLancamentosAPagarCad.h"
#include "finance/uLancamentosAPagar_BaixaEmLote.h"
#include "formparts/Relatorios.h"
#include "formparts/RelatoriosFinanceiros.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/Cursor.h"
#include "platform/DataSetTableModel.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "platform/Formats.h"
#include "formparts/uParamRelDinamico.h"

namespace ulancamentosapagar {

const QString kModulo = QStringLiteral("Modulo - CONTAS À PAGAR");

void PainelAviso(const QString& texto, const QString& modulo = kModulo)
{
    Dialogs().MessagePanel(texto, QGuiApplication::applicationDisplayName(), modulo, 0xFFFFFF);
}

// Brings the application forward first, so that the message does not open behind another window.
void Aviso(const QString& texto)
{
    BringApplicationToFront();
    ShowMessage(texto);
}

// Gives 0 when there is no client data module, so the filters then look for company 0 instead of
// dereferencing a null pointer.
int Empresa() { return DMClient ? DMClient->idEmpresa_DM : 0; }

QString Reais(Money m) { return FormatCurr(QStringLiteral("R$ #,##0.00"), m); }

// The field search: the caption and its column (never a typed name).
struct Campo {
    // Read with fromUtf8, because captions such as "Razão Social" carry accents.
    const char* rotulo;
    // Localiza joins this into the SQL text, so it has to be a constant, table-qualified column.
    // It is read with fromLatin1 and should stay plain ASCII.
    const char* coluna;
};
// The order here is the order of cboCampos, and Localiza uses the combo's index to find the
// column: index 2, "ID do Fornecedor", searches LANCAMENTO_A_PAGAR.ID_FORNECEDOR. Both sides read
// this one table, so a new entry needs no other change.
const Campo kCampos[] = {
    {"Nome Fantasia", "FORNECEDOR.NOMEFANTASIA"},
    {"Razão Social", "FORNECEDOR.RAZAOSOCIAL"},
    {"ID do Fornecedor", "LANCAMENTO_A_PAGAR.ID_FORNECEDOR"},
    {"CPF do Fornecedor", "FORNECEDOR.CPF"},
    {"CNPJ do Fornecedor", "FORNECEDOR.CNPJ"},
    {"Numero da Nota", "LANCAMENTO_A_PAGAR.NUM_NOTA"},
    {"Numero do Documento", "LANCAMENTO_A_PAGAR.NUM_DOCUMENTO"},
};

// Balance expression for the "Filtro de Saldo". With a value of 500, 10 of fine, 5 of interest, 15
// of discount and 300 paid it gives 200, so the row passes "> 0"; with 500 paid it gives 0 and the
// row counts as settled. The coalesce calls let totals that were never filled count as zero.
const QString kSaldoSql = QStringLiteral(
    "(LANCAMENTO_A_PAGAR.VALOR + coalesce(LANCAMENTO_A_PAGAR.TOTAL_MULTA, 0) + coalesce(LANCAMENTO_A_PAGAR.TOTAL_JUROS, 0) "
    "- coalesce(LANCAMENTO_A_PAGAR.TOTAL_DESCONTO, 0) - coalesce(LANCAMENTO_A_PAGAR.TOTAL_PAGO, 0))");

const QString kOndeLancar = QStringLiteral(
    "Para lançar uma nova conta a pagar, abra o cadastro do Fornecedor (Cadastros > Fornecedor), "
    "aba \"Contas a Pagar / Faturas\", botão \"Inserir\".");

QLabel* Rotulo(QWidget* pai, const char* nome)
{
    auto* l = new QLabel(pai);
    l->setObjectName(QString::fromLatin1(nome));
    l->setFrameShape(QFrame::StyledPanel);
    l->setMinimumWidth(90);
    return l;
}

// A column the dataset does not have counts as zero, so the sums below also work on a result
// without one of the totals.
Money Dinheiro(TClientDataSet& ds, const char* campo)
{
    TField* f = ds.FindField(QString::fromLatin1(campo));
    return f ? f->AsMoney() : Money();
}

// Open balance of the current row of the list.
Money SaldoDaLinha(TClientDataSet& ds)
{
    // Surcharges add, discounts and payments subtract: 500 + 5 + 10 + 0 - 15 - 300 = 200. The
    // result can go below zero when more was paid than owed, and MostraTotais adds it with its
    // sign.
    return Dinheiro(ds, "VALOR") + Dinheiro(ds, "TOTAL_JUROS") + Dinheiro(ds, "TOTAL_MULTA") + Dinheiro(ds, "TOTAL_OUTROS")
           - Dinheiro(ds, "TOTAL_DESCONTO") - Dinheiro(ds, "TOTAL_PAGO");
}

// The payments grid: date, number, the amount paid (VALOR), rates and values, days, type, account.
const QList<std::pair<const char*, const char*>> kColunasPg = {
    {"DT_PAGAMENTO", "Data Pagto."}, {"PARCELA_PG", "Nº Pagto."}, {"VALOR", "Valor Pago"},
    {"TAXA_DESCONTO", "% Desc."}, {"VALOR_DESCONTO", "Desconto"}, {"TAXA_JUROS", "% Juros"}, {"VALOR_JUROS", "Juros"},
    {"TAXA_MULTA", "% Multa"}, {"VALOR_MULTA", "Multa"}, {"DIAS_PG", "Dias"}, {"lookupTipoPagamento", "Tipo Pagto."},
    {"lookupPlanoConta", "Plano de Contas"}};

QStringList NomesPg()
{
    QStringList l;
    for (const auto& c : kColunasPg) l << QString::fromLatin1(c.first);
    return l;
}

// Shows the grid's columns in the order of `nomes` (the model keeps the dataset's order).
void OrdenaColunas(QTableView* grade, TClientDataSet& ds, const QStringList& nomes)
{
    auto* m = qobject_cast<TDataSetTableModel*>(grade->model());
    // A grid whose model is of another kind is left in its own order.
    if (!m) return;
    QHeaderView* h = grade->horizontalHeader();
    // Places the columns from left to right, each taken from where it stands now. With the model
    // order C, A, B and the names A, B, C, the first step gives A, C, B and the second A, B, C.
    // Columns already placed are not disturbed, because later ones come from their right. A name
    // without a field is skipped but still uses up a position, which is why Localiza passes just
    // the names it found.
    for (int visual = 0; visual < nomes.size(); ++visual) {
        TField* f = ds.FindField(nomes[visual]);
        if (!f) continue;
        for (int c = 0; c < m->columnCount(); ++c)
            if (m->FieldIndexOfColumn(c) == f->Index()) h->moveSection(h->visualIndex(c), visual);
    }
}

// A missing column reads as empty text, so a label or a comparison needs no check of its own.
QString Texto(TClientDataSet& ds, const char* campo)
{
    TField* f = ds.FindField(QString::fromLatin1(campo));
    return f ? f->AsString() : QString();
}

}  // namespace ulancamentosapagar

using namespace ulancamentosapagar;
namespace pc = pagar_comum;
namespace cf = controles_financa;

// Rearranges the inherited form: the include action becomes "Pagar", the search row gets a period
// and a field mode, and the edit page receives the payment panel and the payments grid. No search
// is run here; the first one waits for FormShow, which loads the configuration it reads.
TfLancamentosAPagar::TfLancamentosAPagar(QWidget* parent) : TfFormBase(parent)
{
    setObjectName(QStringLiteral("fLancamentosAPagar"));
    setWindowTitle(QStringLiteral("Contas à Pagar"));
    // Stops at once, because the datasets bound below belong to this module and would be reached
    // through a null pointer.
    if (!DMClient2) throw EKorva(QStringLiteral("Módulo de dados não criado"));
    TClientDataSet* ds = DMClient2->cdsConsulta_A_Pagar;
    bNaoAbrirDsPrincipal = true;
    SetDsPrinc(ds);
    ac_incluir->setText(QStringLiteral("&Pagar"));
    ac_imprimir->setText(QStringLiteral("Recibo"));
    // Editing and deleting keep their keys (F2, F3) without a toolbar button.
    for (QAction* a : {ac_alterar, ac_excluir}) {
        BarraFerramentas->removeAction(a);
        addAction(a);
    }
    ac_recalculartotais = new QAction(QStringLiteral("Recalcular"), this);
    ac_recalculartotais->setObjectName(QStringLiteral("ac_recalculartotais"));
    addAction(ac_recalculartotais);
    auto* btnAuxiliar = new QToolButton(BarraFerramentas);
    btnAuxiliar->setObjectName(QStringLiteral("btnAuxiliar"));
    btnAuxiliar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    btnAuxiliar->setDefaultAction(ac_recalculartotais);
    // Inserted before the first navigation action, which places the recalculate button to the left
    // of the navigation group.
    BarraFerramentas->insertWidget(ac_nav_primeiro, btnAuxiliar);
    connect(ac_recalculartotais, &QAction::triggered, this, [this] { RunHandler([this] { ac_recalculartotaisExecute(); }); });

    // ---- query page
    for (QWidget* w : std::initializer_list<QWidget*>{cbxCampos, cboxTipoConsulta, edtPesquisa, painelConsRapida}) w->setVisible(false);
    // Relies on the base form keeping its search row as the first item of the query page, in a
    // QHBoxLayout. The new controls are inserted at the front of that row, one position after
    // another.
    auto* busca = qobject_cast<QHBoxLayout*>(pagConsulta->layout()->itemAt(0)->layout());
    auto* tipo = new QGroupBox(QStringLiteral(" Tipo de Pesquisa : "), pagConsulta);
    auto* tl = new QHBoxLayout(tipo);
    tl->setContentsMargins(4, 0, 4, 0);
    rbPeriodo = new QRadioButton(QStringLiteral("Período"), tipo);
    rbPeriodo->setObjectName(QStringLiteral("rbPeriodo"));
    rbCampos = new QRadioButton(QStringLiteral("Campos"), tipo);
    rbCampos->setObjectName(QStringLiteral("rbCampos"));
    rbPeriodo->setChecked(true);
    tl->addWidget(rbPeriodo);
    tl->addWidget(rbCampos);
    dtInicio = controles_financa::CampoData(pagConsulta, "dtInicio");
    dtFim = controles_financa::CampoData(pagConsulta, "dtFim");
    auto* lblPeriodo = new QLabel(QStringLiteral("Período de :"), pagConsulta);
    auto* lblA = new QLabel(QStringLiteral("à"), pagConsulta);
    cboCampos = new QComboBox(pagConsulta);
    cboCampos->setObjectName(QStringLiteral("cboCampos"));
    for (const Campo& c : kCampos) cboCampos->addItem(QString::fromUtf8(c.rotulo));
    cboTipoPesquisa = new QComboBox(pagConsulta);
    cboTipoPesquisa->setObjectName(QStringLiteral("cboTipoPesquisa"));
    // Localiza tests these entries by index: 0 compares for equality, 1 searches anywhere in the
    // text and 2 at its beginning. Reordering the captions would change the search without any
    // error.
    cboTipoPesquisa->addItems({QStringLiteral("igual"), QStringLiteral("que contenha a(s) palavra(s)"),
                               QStringLiteral("que inicie com a(s) palavra(s)")});
    cboTipoPesquisa->setCurrentIndex(1);
    edtTexto = new QLineEdit(pagConsulta);
    edtTexto->setObjectName(QStringLiteral("edtTexto"));
    int pos = 0;
    busca->insertWidget(pos++, tipo);
    busca->insertWidget(pos++, lblPeriodo);
    busca->insertWidget(pos++, dtInicio);
    busca->insertWidget(pos++, lblA);
    busca->insertWidget(pos++, dtFim);
    busca->insertWidget(pos++, cboCampos);
    busca->insertWidget(pos++, cboTipoPesquisa);
    busca->insertWidget(pos++, edtTexto, 1);
    busca->insertStretch(pos++, 1);
    auto* filtros = new QHBoxLayout;
    cboFiltroDocumento = new QComboBox(pagConsulta);
    cboFiltroDocumento->setObjectName(QStringLiteral("cboFiltroDocumento"));
    cboFiltroDocumento->setMinimumWidth(160);
    cboFiltroSaldo = new QComboBox(pagConsulta);
    cboFiltroSaldo->setObjectName(QStringLiteral("cboFiltroSaldo"));
    // Tested by index in Localiza: 1 keeps balances above zero, 2 keeps those at or below zero,
    // and 0 adds no condition.
    cboFiltroSaldo->addItems({QStringLiteral("Nenhum"), QStringLiteral("Somente com Saldo"), QStringLiteral("Somente Saldados")});
    filtros->addWidget(new QLabel(QStringLiteral("Filtro de Documento :"), pagConsulta));
    filtros->addWidget(cboFiltroDocumento);
    filtros->addWidget(new QLabel(QStringLiteral("Filtro de Saldo :"), pagConsulta));
    filtros->addWidget(cboFiltroSaldo);
    filtros->addStretch();
    qobject_cast<QVBoxLayout*>(pagConsulta->layout())->insertLayout(1, filtros);
    auto mostraTipo = [=] {
        const bool periodo = rbPeriodo->isChecked();
        for (QWidget* w : std::initializer_list<QWidget*>{lblPeriodo, dtInicio, lblA, dtFim}) w->setVisible(periodo);
        for (QWidget* w : std::initializer_list<QWidget*>{cboCampos, cboTipoPesquisa, edtTexto}) w->setVisible(!periodo);
    };
    // Listening to one button is enough. The two radio buttons share a parent and exclude each
    // other, so any switch toggles rbPeriodo as well. The direct call that follows sets the first
    // state, since the button was checked before this connection existed.
    connect(rbPeriodo, &QRadioButton::toggled, this, mostraTipo);
    mostraTipo();

    auto* rodape = new QHBoxLayout;
    LQuantidade = controles_financa::RotuloValor(pagConsulta, "LQuantidade");
    LTotalAPagar = controles_financa::RotuloValor(pagConsulta, "LTotalAPagar");
    LTotalPago = controles_financa::RotuloValor(pagConsulta, "LTotalPago");
    LTotalSaldo = controles_financa::RotuloValor(pagConsulta, "LTotalSaldo");
    sbRelPeriodo = controles_financa::Botao(pagConsulta, "sbRelPeriodo", QStringLiteral("Relatório do Período"));
    sbBaixarLote = controles_financa::Botao(pagConsulta, "sbBaixarLote", QStringLiteral("Baixar Contas em Lote"));
    rodape->addWidget(new QLabel(QStringLiteral("Quantidade de Lançamentos :"), pagConsulta));
    rodape->addWidget(LQuantidade);
    rodape->addWidget(new QLabel(QStringLiteral("Total A Pagar :"), pagConsulta));
    rodape->addWidget(LTotalAPagar);
    rodape->addWidget(new QLabel(QStringLiteral("Total Pago :"), pagConsulta));
    rodape->addWidget(LTotalPago);
    rodape->addWidget(new QLabel(QStringLiteral("Total Saldo :"), pagConsulta));
    rodape->addWidget(LTotalSaldo);
    rodape->addStretch();
    rodape->addWidget(sbRelPeriodo);
    rodape->addWidget(sbBaixarLote);
    qobject_cast<QVBoxLayout*>(pagConsulta->layout())->addLayout(rodape);
    // This list pays and settles; a new payable is entered on its supplier's form.
    lblOndeLancar = new QLabel(kOndeLancar, pagConsulta);
    lblOndeLancar->setObjectName(QStringLiteral("lblOndeLancar"));
    lblOndeLancar->setWordWrap(true);
    lblOndeLancar->setStyleSheet(QStringLiteral("QLabel { color: #1f4e8c; }"));
    qobject_cast<QVBoxLayout*>(pagConsulta->layout())->addWidget(lblOndeLancar);
    ac_incluir->setToolTip(QStringLiteral("Pagar a conta selecionada.\n") + kOndeLancar);
    connect(sbRelPeriodo, &QPushButton::clicked, this, [this] { RunHandler([this] { sbRelPeriodoClick(); }); });
    connect(sbBaixarLote, &QPushButton::clicked, this, [this] { RunHandler([this] { sbBaixarLoteClick(); }); });
    // Moving through the list repaints the detail labels. This is held back while a payment is
    // typed and while MostraTotais walks the rows, which would otherwise repaint once per row.
    connect(ds, &TClientDataSet::currentChanged, this, [this] {
        if (!pagando_ && !somando_) MostraDetalhe();
    });

    // ---- detail page
    GroupBox1->setTitle(QStringLiteral(" Dados para Pagamento : "));
    auto* dados = new QGridLayout;
    // Pairs each caption with the address of the member label it belongs to, so the loop below can
    // create the labels and store them in the form. The entries' order decides their place in the
    // grid.
    const struct { const char* rotulo; QLabel** l; const char* nome; } campos[] = {
        {"ID :", &lblID, "lblID"}, {"Vencimento :", &lblVencimento, "lblVencimento"}, {"Valor Parcela :", &lblValor, "lblValor"},
        {"Parcela / De :", &lblParcela, "lblParcela"}, {"Nº Documento :", &lblDocumento, "lblDocumento"},
        {"Tipo Documento :", &lblTipoDocumento, "lblTipoDocumento"}, {"Núm. Nota :", &lblNota, "lblNota"},
        {"Fornecedor :", &lblFornecedor, "lblFornecedor"}, {"Saldo :", &lblSaldo, "lblSaldo"}, {"Obs. :", &lblObs, "lblObs"},
    };
    int i = 0;
    for (const auto& c : campos) {
        *c.l = Rotulo(GroupBox1, c.nome);
        // Four caption and value pairs fit in a row. Entry 5, "Tipo Documento :", lands in row 5 /
        // 4 = 1 with its caption at column (5 % 4) * 2 = 2 and its value at column 3.
        dados->addWidget(new QLabel(QString::fromUtf8(c.rotulo), GroupBox1), i / 4, (i % 4) * 2);
        dados->addWidget(*c.l, i / 4, (i % 4) * 2 + 1);
        ++i;
    }
    lblSaldo->setStyleSheet(QStringLiteral("font-weight: bold"));
    lblStatus = new QLabel(GroupBox1);
    lblStatus->setObjectName(QStringLiteral("lblStatus"));
    lblStatus->setStyleSheet(QStringLiteral("font-weight: bold"));
    // The ten entries above end in row 2 at column 3, so the status takes the free columns 4 to 7
    // of that row. Adding an entry to the table would run into it.
    dados->addWidget(lblStatus, 2, 4, 1, 4);
    GroupBox1Layout->addRow(dados);

    auto* cad = qobject_cast<QVBoxLayout*>(pagCadastro->layout());
    PaginaExtra->setVisible(false);
    auto* corpo = new QHBoxLayout;
    Painel = new TPainelPagamentoPagar(pagCadastro);
    // Hidden until MostraPagamento(true) opens it; the payments grid beside it is there all the
    // time.
    Painel->setVisible(false);
    corpo->addWidget(Painel);
    auto* direita = new QVBoxLayout;
    gridPagamentos = controles_financa::Grade(pagCadastro, "gridPagamentos");
    TClientDataSet* pg = DMClient2->cdsLancamento_A_Pagar_PG;
    BindGrid(gridPagamentos, pg);
    gridPagamentos->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    direita->addWidget(gridPagamentos, 1);
    auto* totais = new QHBoxLayout;
    lblTotalJuros = controles_financa::RotuloValor(pagCadastro, "lblTotalJuros");
    lblTotalMulta = controles_financa::RotuloValor(pagCadastro, "lblTotalMulta");
    lblTotalPagoPg = controles_financa::RotuloValor(pagCadastro, "lblTotalPagoPg");
    lblTotalDesconto = controles_financa::RotuloValor(pagCadastro, "lblTotalDesconto");
    for (auto [t, l] : {std::pair{"Juros :", lblTotalJuros}, std::pair{"Multa :", lblTotalMulta}, std::pair{"Pago :", lblTotalPagoPg},
                        std::pair{"Desconto :", lblTotalDesconto}}) {
        totais->addWidget(new QLabel(QString::fromUtf8(t), pagCadastro));
        totais->addWidget(l);
    }
    totais->addStretch();
    sbEstornar = controles_financa::Botao(pagCadastro, "sbEstornar", QStringLiteral("Estornar Pagto. selecionado"));
    sbRelPagamentos = controles_financa::Botao(pagCadastro, "sbRelPagamentos", QStringLiteral("Relatório de Pagto. Vencimento"));
    totais->addWidget(sbEstornar);
    totais->addWidget(sbRelPagamentos);
    corpo->addLayout(direita, 1);
    // Positions 1 and 2 put the panel with the grid, and then the totals, right after the first
    // item of the edit page. The stretch factor gives the spare height to the former.
    cad->insertLayout(1, corpo, 1);
    cad->insertLayout(2, totais);
    connect(sbEstornar, &QPushButton::clicked, this, [this] { RunHandler([this] { sbEstornarClick(); }); });
    connect(sbRelPagamentos, &QPushButton::clicked, this, [this] { RunHandler([this] { sbRelPagamentosClick(); }); });

    dtInicio->setDate(Clock::Today());
    dtFim->setDate(Clock::Today());
}

// ------------------------------------------------------------------ opening

void TfLancamentosAPagar::FormShow()
{
    // Prepares everything the first search depends on, then runs it and shows the query page. The
    // configuration comes early because Localiza reads IND_AUTORIZACAO from it, and the document
    // types must be listed before Localiza looks one up.
    TfFormBase::FormShow();
    const int empresa = Empresa();
    ConfigGerais::Carrega(empresa);
    // The payments grid: date, number, the amount paid (VALOR), rates and values, days, type, account.
    TClientDataSet* pg = DMClient2->cdsLancamento_A_Pagar_PG;
    // The dataset has to be open for its fields to exist, since the loops below set their
    // visibility, titles and formats. ID 0 stands for no payable, as in IDSelecionado.
    if (!pg->Active()) DMClient2->SelecionarLancamento_Pagar_Notas_PG(0);
    const auto& colunasPg = kColunasPg;
    // Everything is hidden first, so that a field not named in kColunasPg stays out of the grid
    // even if the query gains columns.
    for (int f = 0; f < pg->FieldCount(); ++f) pg->Fields(f).SetVisible(false);
    for (const auto& [campo, rotulo] : colunasPg)
        if (TField* f = pg->FindField(QString::fromLatin1(campo))) {
            f->SetVisible(true);
            f->SetDisplayLabel(QString::fromUtf8(rotulo));
            // Rates are shown with four decimals and amounts with two. The amount test has no
            // underscore, so it covers VALOR itself as well as VALOR_JUROS and the like.
            if (QString::fromLatin1(campo).startsWith(QLatin1String("TAXA_"))) f->SetDisplayFormat(QStringLiteral("0.0000"));
            else if (QString::fromLatin1(campo).startsWith(QLatin1String("VALOR"))) f->SetDisplayFormat(QStringLiteral("#,##0.00"));
        }
    OrdenaColunas(gridPagamentos, *pg, NomesPg());
    Painel->Carrega(empresa);
    // The document filter: "Nenhum" and every document type.
    cboFiltroDocumento->clear();
    // This list runs parallel to the combo: the entry at an index holds the type ID of the caption
    // at that index. Both are cleared and filled together, and index 0 holds 0 for "Nenhum".
    ListaTipoDocumento.clear();
    QComboBox tipos;
    pc::TiposDocumento(&tipos);
    cboFiltroDocumento->addItem(QStringLiteral("Nenhum"));
    ListaTipoDocumento << 0;
    // Starts at 1 because the first entry of the borrowed combo is replaced by the "Nenhum" added
    // above.
    for (int t = 1; t < tipos.count(); ++t) {
        cboFiltroDocumento->addItem(tipos.itemText(t));
        ListaTipoDocumento << tipos.itemData(t).toInt();
    }
    cboCampos->setCurrentIndex(0);
    Localiza();
    MostraPaginaConsulta();
}

// ------------------------------------------------------------------ the list

bool TfLancamentosAPagar::Localiza()
{
    // The filter grows piece by piece, and each piece brings its own parameters, so their order
    // keeps matching the question marks. The function returns false just for an inverted period,
    // in which case no query is run and the old list stays.
    SqlFragment filtro(QStringLiteral(" and LANCAMENTO_A_PAGAR.ID_EMPRESA = ?"), {Empresa()});
    // An empty search text adds no condition, so the field mode then lists all payables of the
    // company that pass the other filters.
    if (rbCampos->isChecked() && !edtTexto->text().trimmed().isEmpty()) {
        // The cast lets numeric columns such as the supplier's ID be searched like text, and
        // upper() on the column meets toUpper() on the typed text: "acme" finds "Acme". The max
        // keeps an unselected combo, index -1, from reading before the table.
        const QString coluna = QStringLiteral("upper(cast(%1 as varchar(60)))").arg(QString::fromLatin1(kCampos[std::max(0, cboCampos->currentIndex())].coluna));
        const QString texto = edtTexto->text().trimmed().toUpper();
        if (cboTipoPesquisa->currentIndex() == 0) filtro.append(SqlFragment(QStringLiteral(" and ") + coluna + QStringLiteral(" = ?"), {texto}));
        else filtro.append(SqlParametros::CondicaoLike(coluna, texto, cboTipoPesquisa->currentIndex() == 2));
    }
    // The upper bound protects the lookup in case the combo and its parallel list differ in
    // length.
    const int doc = cboFiltroDocumento->currentIndex();
    if (doc > 0 && doc < ListaTipoDocumento.size())
        filtro.append(SqlFragment(QStringLiteral(" and LANCAMENTO_A_PAGAR.ID_TIPO_DOCUMENTO = ?"), {ListaTipoDocumento[doc]}));
    if (cboFiltroSaldo->currentIndex() == 1) filtro.append(SqlFragment(QStringLiteral(" and ") + kSaldoSql + QStringLiteral(" > 0")));
    if (cboFiltroSaldo->currentIndex() == 2) filtro.append(SqlFragment(QStringLiteral(" and ") + kSaldoSql + QStringLiteral(" <= 0")));
    const SqlFragment ordem(QStringLiteral(" order by LANCAMENTO_A_PAGAR.DT_VENCIMENTO, FORNECEDOR.NOMEFANTASIA, TIPODOCUMENTO.DESCRICAO"));
    // The period applies to the due date and just in this mode; a field search ignores both dates.
    if (rbPeriodo->isChecked()) {
        if (dtInicio->date() > dtFim->date()) {
            Aviso(QStringLiteral("A data inicial deve ser menor ou igual a data final."));
            dtInicio->setFocus();
            return false;
        }
        DMClient2->SelecionarLancamento_A_Pagar_Periodo(QStringLiteral("DT_VENCIMENTO"), dtInicio->date(), dtFim->date(), filtro, ordem);
    } else {
        DMClient2->SelecionarLancamento_A_Pagar(filtro, ordem);
    }
    // The authorization column is offered when the configuration requires authorization, the same
    // setting ac_incluirExecute checks before a payment.
    const bool autorizacao = ConfigGerais::Texto(QStringLiteral("IND_AUTORIZACAO")).trimmed() == QLatin1String("S");
    TClientDataSet* ds = DsPrinc();
    if (ds->Active()) {
        const QList<std::pair<const char*, const char*>> colunas = {
            {"xAutorizado", "Autorizado"}, {"NOMEFANTASIA", "Fornecedor"}, {"PARCELA", "Parcela"}, {"PARCELA_DE", "De"},
            {"DT_VENCIMENTO", "Vencimento"}, {"xValor", "Valor"}, {"xTotalAPagar", "Total a Pagar"}, {"xTotal_Pago", "Total Pago"},
            {"xSaldoAPagar", "Saldo"}, {"NUM_NOTA", "Núm. Nota"}, {"NUM_DOCUMENTO", "Nº Documento"}, {"DT_ULT_PAGTO", "Últ. Pagto."},
            {"TIPODEDOCUMENTOS", "Tipo Documento"}, {"DT_EMISSAO", "Emissão"}};
        // Collects just the columns present in the result, which leaves no gaps when OrdenaColunas
        // places them by position.
        QStringList nomes;
        for (const auto& [campo, rotulo] : colunas) {
            if (!autorizacao && QLatin1String(campo) == QLatin1String("xAutorizado")) continue;
            if (TField* f = ds->FindField(QString::fromLatin1(campo))) {
                f->SetDisplayLabel(QString::fromUtf8(rotulo));
                nomes << f->FieldName();
            }
        }
        GridColunas(nomes);
        OrdenaColunas(Grid, *ds, nomes);
    }
    // The totals come first because they walk the list and put the cursor back. The detail is then
    // painted explicitly, as row changes during that walk are ignored.
    MostraTotais();
    MostraDetalhe();
    return true;
}

void TfLancamentosAPagar::bbLocalizarClick()
{
    if (Localiza()) AtualizaQuantidadeRegistros();
}

// Sums the whole list in one pass and returns to the row that was selected. The counters are
// cleared before the test, so a closed dataset shows zeros and not the previous figures.
void TfLancamentosAPagar::MostraTotais()
{
    TClientDataSet* ds = DsPrinc();
    quantidade_ = 0;
    totalValor_ = totalPago_ = totalSaldo_ = Money();
    if (ds->Active()) {
        const int marca = IDSelecionado();
        // Set before the walk and cleared after the cursor is back, so neither the loop nor the
        // Locate repaints the detail through currentChanged.
        somando_ = true;
        ds->DisableControls();
        for (ds->First(); !ds->Eof(); ds->Next()) {
            ++quantidade_;
            totalValor_ += Dinheiro(*ds, "VALOR");
            totalPago_ += Dinheiro(*ds, "TOTAL_PAGO");
            totalSaldo_ += SaldoDaLinha(*ds);
        }
        // Falls back to the first row when no row was selected or the ID cannot be found; without
        // this the cursor would stay past the last row.
        if (marca == 0 || !ds->Locate(QStringLiteral("ID"), marca)) ds->First();
        ds->EnableControls();
        somando_ = false;
    }
    LQuantidade->setText(QString::number(quantidade_));
    LTotalAPagar->setText(Reais(totalValor_));
    LTotalPago->setText(Reais(totalPago_));
    LTotalSaldo->setText(Reais(totalSaldo_));
}

// Returns 0 when the list is closed or empty. The actions use that value as "nothing selected", so
// they need not test the dataset themselves.
int TfLancamentosAPagar::IDSelecionado() const
{
    TClientDataSet* ds = DsPrinc();
    if (!ds || !ds->Active() || ds->IsEmpty()) return 0;
    return ds->FieldByName(QStringLiteral("ID")).AsInteger();
}

Money TfLancamentosAPagar::SaldoSelecionado() const
{
    TClientDataSet* ds = DsPrinc();
    if (!ds || !ds->Active() || ds->IsEmpty()) return Money();
    return SaldoDaLinha(*ds);
}

// Loads the payments of the selected payable. The column order is applied again after the load,
// and the detail is repainted because its totals appear once the loaded payments belong to the
// current row.
void TfLancamentosAPagar::CarregaPagamentos()
{
    DMClient2->SelecionarLancamento_Pagar_Notas_PG(IDSelecionado());
    OrdenaColunas(gridPagamentos, *DMClient2->cdsLancamento_A_Pagar_PG, NomesPg());
    MostraDetalhe();
}

void TfLancamentosAPagar::MostraDetalhe()
{
    TClientDataSet* ds = DsPrinc();
    // Without a row the labels are emptied instead of keeping the values of the last payable.
    const bool tem = ds->Active() && !ds->IsEmpty();
    auto texto = [&](const char* c) { return tem ? Texto(*ds, c) : QString(); };
    lblID->setText(texto("ID"));
    lblVencimento->setText(tem ? ds->FieldByName(QStringLiteral("DT_VENCIMENTO")).AsDate().toString(QStringLiteral("dd/MM/yyyy")) : QString());
    lblValor->setText(tem ? cf::TextoValor(Dinheiro(*ds, "VALOR")) : QString());
    lblParcela->setText(tem ? texto("PARCELA") + QStringLiteral(" / ") + texto("PARCELA_DE") : QString());
    lblDocumento->setText(texto("NUM_DOCUMENTO"));
    lblTipoDocumento->setText(texto("TIPODEDOCUMENTOS"));
    lblNota->setText(texto("NUM_NOTA"));
    lblFornecedor->setText(tem ? texto("ID_FORNECEDOR") + QStringLiteral(" - ") + texto("NOMEFANTASIA") : QString());
    lblObs->setText(texto("OBS"));
    const Money saldo = SaldoSelecionado();
    lblSaldo->setText(cf::TextoValor(saldo));
    // Whether the payable counts as settled is decided by BaixaReceber::Saldado, the same test
    // that refuses a new payment in ac_incluirExecute, so the status and the action agree.
    const bool aberto = tem && !BaixaReceber::Saldado(saldo);
    lblStatus->setText(!tem ? QString() : aberto ? QStringLiteral("Vencimento em Aberto.") : QStringLiteral("Vencimento Pago."));
    lblStatus->setStyleSheet(aberto ? QStringLiteral("font-weight: bold; color: red") : QStringLiteral("font-weight: bold; color: blue"));
    Money juros, multa, pago, desconto;
    TClientDataSet* pg = DMClient2->cdsLancamento_A_Pagar_PG;
    // Browsing the list does not load payments, so the grid may still hold those of another
    // payable. The payment totals stay at zero unless the loaded payments point to the current
    // row.
    const bool dessa = pg->Active() && !pg->IsEmpty()
                       && pg->FieldByName(QStringLiteral("ID_LANCAMENTO_A_PAGAR")).AsInteger() == IDSelecionado();
    if (dessa) {
        // The figures are taken from the payable's own accumulated totals, not summed from the
        // payments grid.
        juros = Dinheiro(*ds, "TOTAL_JUROS");
        multa = Dinheiro(*ds, "TOTAL_MULTA");
        pago = Dinheiro(*ds, "TOTAL_PAGO");
        desconto = Dinheiro(*ds, "TOTAL_DESCONTO");
    }
    lblTotalJuros->setText(cf::TextoValor(juros));
    lblTotalMulta->setText(cf::TextoValor(multa));
    lblTotalPagoPg->setText(cf::TextoValor(pago));
    lblTotalDesconto->setText(cf::TextoValor(desconto));
}

// Searches again and returns to the given payable with its payments. The row may have left the
// list, for example when it was just settled under "Somente com Saldo"; Locate then finds nothing
// and the payments loaded are those of the row that is current.
void TfLancamentosAPagar::Reposiciona(int id)
{
    Localiza();
    TClientDataSet* ds = DsPrinc();
    if (ds->Active() && id != 0) ds->Locate(QStringLiteral("ID"), id);
    CarregaPagamentos();
}

// Opens or closes the payment. The flag is set before AtualizaAcoes, because the update methods
// below read it to enable or disable the actions.
void TfLancamentosAPagar::MostraPagamento(bool mostrar)
{
    pagando_ = mostrar;
    Painel->setVisible(mostrar);
    AtualizaAcoes();
}

// ------------------------------------------------------------------ actions

void TfLancamentosAPagar::ac_incluirUpdat()
{
    // The base decides first, and a running payment can then just switch actions off. Browsing or
    // starting another action would change the row the payment refers to.
    TfFormBase::ac_incluirUpdat();
    for (QAction* a : {ac_incluir, ac_alterar, ac_excluir, ac_visualizar, ac_imprimir, ac_nav_primeiro, ac_nav_anterior,
                       ac_nav_proximo, ac_nav_ultimo})
        if (pagando_) a->setEnabled(false);
    // The null test allows this update to run before the constructor has created the action.
    if (ac_recalculartotais) ac_recalculartotais->setEnabled(!pagando_);
}

// Saving exists here for payments alone, so viewing a payable leaves it disabled. Cancel also
// works without a payment, as the way back from the edit page.
void TfLancamentosAPagar::ac_salvarUpdate()
{
    ac_cancelar->setEnabled(pagando_ || NaPaginaCadastro());
    ac_salvar->setEnabled(pagando_);
}

void TfLancamentosAPagar::pagCadastroShow()
{
    TfFormBase::pagCadastroShow();
    MostraDetalhe();
}

// Shows the payable with its payments, which are loaded just when coming from the list. A payment
// left open is closed and its cheque data cleared before the base handles the page.
void TfLancamentosAPagar::ac_visualizarExecute()
{
    if (IDSelecionado() == 0) {
        Aviso(QStringLiteral("Nenhum registro a ser visualizado."));
        Abort();
    }
    if (!NaPaginaCadastro()) CarregaPagamentos();
    MostraPagamento(false);
    Painel->cheque.Zera();
    TfFormBase::ac_visualizarExecute();
}

void TfLancamentosAPagar::ac_incluirExecute()
{
    // Paying is this form's include: asked also when the action is run by other code.
    ExigeDireito(TDireito::Incluir);
    if (IDSelecionado() == 0) {
        PainelAviso(QStringLiteral("Atenção...Nenhum Registro para ser Pago / Baixado."));
        Abort();
    }
    TClientDataSet* ds = DsPrinc();
    // Read again at this point, so that a setting changed since the form was opened applies to
    // this payment.
    ConfigGerais::Carrega(Empresa());
    // Two flags with one name are compared: the company's setting says whether authorization is
    // needed, and the payable's own column says whether it was given. Without the first, the
    // second is not looked at.
    if (ConfigGerais::Texto(QStringLiteral("IND_AUTORIZACAO")).trimmed() == QLatin1String("S")
        && Texto(*ds, "IND_AUTORIZACAO").trimmed() != QLatin1String("S")) {
        PainelAviso(QStringLiteral("Atenção...Este registro não esta autorizado para ser pago."));
        Abort();
    }
    const int fixo = DMClient->RetornaIDFixoPlanoConta_Conta_Pagar();  // stops with its message when none
    CarregaPagamentos();
    const Money saldo = SaldoSelecionado();
    if (BaixaReceber::Saldado(saldo)) {
        Aviso(QStringLiteral("Atenção...\nLançamento já Saldado, não pode ser mais pago."));
        Abort();
    }
    // The plan account comes from the payable when the configuration asks for it, otherwise from
    // the fixed account. It is handed to the panel together with the open balance.
    const bool contaDoLancamento = ConfigGerais::Texto(QStringLiteral("UTILIZAR_PLANO_CONTA_FORNEC")).trimmed() == QLatin1String("S");
    const int plano = contaDoLancamento ? ds->FieldByName(QStringLiteral("ID_PLANO_CONTA")).AsInteger() : fixo;
    MostraPaginaCadastro();
    // The panel is filled before it is shown, and the focus is set last, since a hidden control
    // cannot take it.
    Painel->Inicia(saldo, plano);
    MostraPagamento(true);
    Painel->cboTipoPagamento->setFocus();
}

// Builds the payment from the panel, adds the texts for the cash and bank entries and hands it to
// BaixaReceber::Baixa. On refusal the panel stays open with what was typed; on success it is
// closed and the list is read again.
void TfLancamentosAPagar::ac_salvarExecute()
{
    if (!pagando_) return;
    TClientDataSet* ds = DsPrinc();
    const int id = IDSelecionado();
    if (!Painel->ValoresLegiveis()) return;  // the payment stays on screen to be corrected
    BaixaReceber::Pagamento p = Painel->Pagamento(id, ds->FieldByName(QStringLiteral("DT_VENCIMENTO")).AsDate());
    const QString fornecedor = Texto(*ds, "NOMEFANTASIA");
    // The text is cut to 39 characters. "V." with the date takes 12, " P.Nº" 5 and an instalment
    // such as "2/6 " 4, which leaves 18 for the document number; a longer number loses its end.
    const QString doc = (QStringLiteral("V.") + p.vencimento.toString(QStringLiteral("dd/MM/yyyy")) + QStringLiteral(" P.Nº")
                         + Texto(*ds, "PARCELA") + QStringLiteral("/") + Texto(*ds, "PARCELA_DE") + QStringLiteral(" ")
                         + Texto(*ds, "NUM_DOCUMENTO"))
                            .left(39);
    p.descricaoCaixa = fornecedor;
    p.documentoCaixa = doc;
    p.descricaoCaixaBanco = fornecedor;
    // The prefix is added after the cut, so this text can reach 14 + 39 = 53 characters.
    p.documentoCaixaBanco = QStringLiteral("EXTRATO BANCO/") + doc;
    p.descricaoBanco = fornecedor;
    p.documentoBanco = doc;
    // Noted before the call, so that after a refusal the cursor goes to the payment type if that
    // was what had not been chosen.
    const bool semTipo = p.idTipoPagamento <= 0;
    if (!BaixaReceber::Baixa(this, p)) {
        if (semTipo) Painel->cboTipoPagamento->setFocus();
        return;  // the payment is still being entered
    }
    Painel->cheque.Zera();
    // The payment is closed before the reload, so that row changes during Reposiciona update the
    // detail again.
    MostraPagamento(false);
    Reposiciona(id);
}

void TfLancamentosAPagar::ac_cancelarExecute()
{
    MostraPagamento(false);
    TfFormBase::ac_cancelarExecute();
    Painel->cheque.Zera();
}

void TfLancamentosAPagar::sbEstornarClick()
{
    // A reversal deletes the payment.
    ExigeDireito(TDireito::Excluir);
    TClientDataSet* pg = DMClient2->cdsLancamento_A_Pagar_PG;
    // A reversal is refused while a payment is being typed, and when no payment is loaded there is
    // nothing to reverse.
    if (pagando_ || !pg->Active() || pg->IsEmpty()) {
        Aviso(QStringLiteral("Atenção...\nNenhum Registro para ser Excluido."));
        return;
    }
    const int id = IDSelecionado();
    // The payment is identified by the current row of the payments grid. Carteira::Pagar tells the
    // shared routine that it is a payable's payment. When it returns false, nothing is reloaded.
    if (BaixaReceber::Estorna(this, pg->FieldByName(QStringLiteral("ID")).AsInteger(), BaixaReceber::Carteira::Pagar)) {
        MostraPagamento(false);
        Reposiciona(id);
    }
}

// Deletes the selected payable through the shared routine. The form goes back to a fresh list
// whether or not the deletion happened, but the change flag and the message depend on its success.
void TfLancamentosAPagar::ac_excluirExecute()
{
    ExigeDireito(TDireito::Excluir);
    const int id = IDSelecionado();
    if (id == 0) {
        PainelAviso(QStringLiteral("Atenção...Nenhum Registro para ser Excluido."));
        Abort();
    }
    const bool excluido = BaixaReceber::ExcluiLancamento(this, id, BaixaReceber::Carteira::Pagar);
    MostraPaginaConsulta();
    Localiza();
    if (excluido) {
        bTela_Sofreu_Alteracoes = true;
        Aviso(QStringLiteral("Atenção...\nRegistro excluido com sucesso."));
    }
}

void TfLancamentosAPagar::ac_alterarExecute()
{
    ExigeDireito(TDireito::Alterar);
    const int id = IDSelecionado();
    if (id == 0) {
        PainelAviso(QStringLiteral("Atenção...Nenhum Registro para ser Alterado!"));
        Abort();
    }
    TClientDataSet* ds = DsPrinc();
    // Supplier and name are taken from the list, while the dialog works on the single payable
    // loaded into another dataset by ID.
    const int fornecedor = ds->FieldByName(QStringLiteral("ID_FORNECEDOR")).AsInteger();
    const QString nome = Texto(*ds, "NOMEFANTASIA");
    bool alterado = false;
    if (DMClient2->SelecionarLancamento_Pagar_ID(id) && !DMClient2->cdsLancamento_A_Pagar->IsEmpty()) {
        TfLancamentosAPagarCad dlg(this);
        // With both flags off the dialog neither inserts nor pays, so it edits the payable just
        // loaded. The flags are set before it is shown.
        dlg.bPagar_Baixar = false;
        dlg.bInserir = false;
        dlg.id_fornecedor = fornecedor;
        dlg.LNomeFantasia->setText(nome);
        Dialogs().ShowModal(&dlg);
        alterado = dlg.bConfirmar;
    }
    // Runs after a cancelled edit as well, and also when the payable could not be loaded, so the
    // list reflects the database in each case.
    Reposiciona(id);
    if (alterado) {
        bTela_Sofreu_Alteracoes = true;
        Aviso(QStringLiteral("Registro alterado com sucesso."));
    }
}

// Has the data module recompute the stored totals of the selected payable and then reloads the
// row, since the screen shows those stored totals. With no selection, or when the recalculation
// fails, it ends without a message of its own.
void TfLancamentosAPagar::ac_recalculartotaisExecute()
{
    const int id = IDSelecionado();
    if (id == 0) return;
    if (!DMClient2->RecalcularTotaisLancamento_A_Pagar(id)) return;
    Reposiciona(id);
    Aviso(QStringLiteral("Totais recalculados com sucesso !!!"));
}

// The base moves the cursor first; the payments are then loaded for the row it reached. The other
// three navigation actions follow the same order.
void TfLancamentosAPagar::ac_nav_primeiroExecute() { TfFormBase::ac_nav_primeiroExecute(); CarregaPagamentos(); }
void TfLancamentosAPagar::ac_nav_anteriorExecute() { TfFormBase::ac_nav_anteriorExecute(); CarregaPagamentos(); }
void TfLancamentosAPagar::ac_nav_proximoExecute() { TfFormBase::ac_nav_proximoExecute(); CarregaPagamentos(); }
void TfLancamentosAPagar::ac_nav_ultimoExecute() { TfFormBase::ac_nav_ultimoExecute(); CarregaPagamentos(); }

// ------------------------------------------------------------------ printing

void TfLancamentosAPagar::ac_imprimirExecute()
{
    // A receipt needs a selected payable and at least one loaded payment; otherwise the user gets
    // a message and nothing is printed.
    TClientDataSet* pg = DMClient2->cdsLancamento_A_Pagar_PG;
    if (IDSelecionado() == 0 || !pg->Active() || pg->IsEmpty()) {
        Aviso(QStringLiteral("Nenhum registro de pagamento a ser visualizado."));
        return;
    }
    ImpressoesFinanceiras::ReciboAPagar(this, *DsPrinc(), *pg);
}

void TfLancamentosAPagar::sbRelPagamentosClick()
{
    TClientDataSet* pg = DMClient2->cdsLancamento_A_Pagar_PG;
    if (IDSelecionado() == 0 || !pg->Active() || pg->IsEmpty()) {
        Aviso(QStringLiteral("Nenhum Registro a ser Visualizado."));
        return;
    }
    if (auto rel = Relatorios::Cria<IPagamentosAPagar>(QStringLiteral("TfRelLancamentosAPagarPagamentos"), this))
        rel->Mostra(this, *DsPrinc(), *pg);
}

void TfLancamentosAPagar::sbRelPeriodoClick()
{
    if (IDSelecionado() == 0) {
        Aviso(QStringLiteral("Atenção... Nenhum registro a ser visualizado."));
        return;
    }
    // The answer is the index of the chosen layout: 0 lists by document number and 1 by invoice
    // number, passed on below as a boolean. A negative answer means no choice, and nothing is
    // printed.
    const int escolha = TfParamRelDinamico::Escolhe(this, {QStringLiteral("Relatorio de Lançamento a Pagar - Nº Documento"),
                                                           QStringLiteral("Relatorio de Lançamento a Pagar - Nº Nota")}, 0);
    if (escolha < 0) return;
    const QString periodo = QStringLiteral("Período de : ") + dtInicio->date().toString(QStringLiteral("dd/MM/yyyy"))
                            + QStringLiteral(" à ") + dtFim->date().toString(QStringLiteral("dd/MM/yyyy"))
                            + QStringLiteral("  - Filtro de Documento : ") + cboFiltroDocumento->currentText()
                            + QStringLiteral("  - Filtro de Saldo : ") + cboFiltroSaldo->currentText();
    ImpressoesFinanceiras::LancamentosAPagar(this, *DsPrinc(), escolha == 1, periodo);
}

void TfLancamentosAPagar::sbBaixarLoteClick()
{
    // A batch payment: paying is this form's include.
    ExigeDireito(TDireito::Incluir);
    // Every batch starts from an empty working file.
    const QString arquivo = QDir::current().filePath(QStringLiteral("BaixarEmLote.xml"));
    if (QFile::exists(arquivo)) QFile::remove(arquivo);
    bool confirmou = false;
    {
        // The inner block destroys the dialog before the list is searched again; its result is
        // copied out first.
        TfLancamentosAPagar_BaixaEmLote lote(this);
        Dialogs().ShowModal(&lote);
        confirmou = lote.bConfirmar;
    }
    if (!confirmou) return;
    bTela_Sofreu_Alteracoes = true;
    TClientDataSet* ds = DsPrinc();
    // The selected ID is remembered before the search replaces the rows, then located again. A
    // payable settled by the batch may no longer pass the balance filter, and the cursor then
    // stays where the search left it.
    const int id = ds->Active() && !ds->IsEmpty() ? ds->FieldByName(QStringLiteral("ID")).AsInteger() : 0;
    bbLocalizarClick();
    if (id && ds->Active()) ds->Locate(QStringLiteral("ID"), id);
}
