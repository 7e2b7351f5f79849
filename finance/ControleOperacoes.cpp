/*
 * Builds the two panels of an operations screen and the sums shown on them: one panel filters and
 * marks records and picks the bank account, the other shows an operation with its account, totals
 * and reversal buttons. Both keep a pointer to a dataset handed in by the caller, which must
 * outlive them, and read it through a grid model. Totals come from walking that dataset, so its
 * current record is shared state that each walk saves and puts back. The accounts must be loaded
 * before one is selected, and the list opened before it is totalled. The form methods at the end
 * switch the actions according to whether an edit is in progress.
 */
#include "finance/ControleOperacoes.h"

#include <QAction>
#include <QComboBox>
#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlQuery>
#include <QTableView>
#include <QVBoxLayout>

#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "finance/ControlesFinanca.h"
#include "finance/DepositosAntecipacoes.h"
#include "formparts/MarcacaoLista.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/DataSetTableModel.h"
#include "platform/Formats.h"

namespace controleoperacoes_impl {

const QString kMoedaCO = QStringLiteral("R$ #,##0.00");
// Shown in place of a name while the code field holds "*"; the constructor and the reset button
// both use it, so the two states look the same.
const QString kTodosCO = QStringLiteral("____________________________");

// A field missing from the dataset counts as zero, so a sum over a query without that column still
// runs and simply adds nothing.
Money CampoCO(TClientDataSet& ds, const QString& nome)
{
    TField* f = ds.FindField(nome);
    return f ? f->AsMoney() : Money();
}

QLabel* RotuloCO(QWidget* pai, const char* nome)
{
    auto* l = controles_financa::RotuloValor(pai, nome);
    l->setMinimumWidth(90);
    return l;
}

}  // namespace controleoperacoes_impl

namespace co = controleoperacoes_impl;

// Sums the open list in one pass. A closed dataset gives all zeros, and an empty campoJuros makes
// the interest zero, so liquido then equals total. With rows of 100.00 and 50.00 carrying interest
// of 3.00 and 1.50, the result is n 2, total 150.00, juros 4.50 and liquido 145.50.
TotaisLista SomaLista(TClientDataSet& ds, const QString& campoValor, const QString& campoJuros)
{
    TotaisLista t;
    if (!ds.Active()) return t;
    // The walk below moves the current record, so its position is kept first; controls are
    // disabled so that attached views do not follow every step.
    const int rec = ds.RecNo();
    ds.DisableControls();
    for (ds.First(); !ds.Eof(); ds.Next()) {
        const Money v = co::CampoCO(ds, campoValor);
        const Money j = campoJuros.isEmpty() ? Money() : co::CampoCO(ds, campoJuros);
        ++t.n;
        t.total += v;
        t.juros += j;
        t.liquido += v - j;
    }
    // The position is restored only when it names an existing record, which leaves an empty list
    // alone. This comes before EnableControls, so views wake up on the original row.
    if (rec > 0 && rec <= ds.RecordCount()) ds.SetRecNo(rec);
    ds.EnableControls();
    return t;
}

// Gives the interest as a percentage of the total, followed by its amount. Interest of 25.00 on
// 1000.00 is 25.00 × 100 / 1000.00 = 2.50 percent. A total of zero or less returns the fixed zero
// text, which also keeps the division from meeting a zero divisor.
QString TextoTotalJuros(Money total, Money juros)
{
    if (total <= Money()) return QStringLiteral("%0,00   ") + FormatCurr(co::kMoedaCO, Money());
    const Money pct = juros.mul(100).div(total, Rounding::HalfAwayFromZero).roundedHalfUp(2);
    return QStringLiteral("%") + FormatCurr(QStringLiteral("0.00"), pct) + QStringLiteral(" ") + FormatCurr(co::kMoedaCO, juros);
}

// The arguments decide which optional fields exist: two entries in datas create cboDocumento, any
// other number creates edtNumCheque, and taxa creates edtTaxa. Code that uses one of these must
// allow for the panel having been built without it.
TPainelSelecao::TPainelSelecao(QWidget* parent, TClientDataSet* d, const QStringList& datas, bool taxa,
                               const QString& rotuloData)
    : QWidget(parent), ds(d)
{
    using controles_financa::Botao;
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(2, 2, 2, 2);
    auto* filtro = new QHBoxLayout;
    filtro->addWidget(new QLabel(QStringLiteral("Período de :"), this));
    dtpInicio = controles_financa::CampoData(this, "dtpInicio");
    filtro->addWidget(dtpInicio);
    filtro->addWidget(new QLabel(QStringLiteral("à"), this));
    dtpFim = controles_financa::CampoData(this, "dtpFim");
    filtro->addWidget(dtpFim);
    for (const QString& c : datas) {
        auto* r = new QRadioButton(c, this);
        rbDatas << r;
        filtro->addWidget(r);
    }
    // Starts with the first date choice selected, so DataEscolhida has an answer before the user
    // clicks; the test is needed because front() on an empty list is undefined.
    if (!rbDatas.isEmpty()) rbDatas.front()->setChecked(true);
    // Builds one code row and hands its widgets back through the reference parameters, so the same
    // steps fill the client members and then the seller members.
    auto codigo = [this](QHBoxLayout* linha, const QString& rotulo, QLineEdit*& e, QPushButton*& b, QLabel*& l,
                         QPushButton*& k) {
        linha->addWidget(new QLabel(rotulo, this));
        e = new QLineEdit(QStringLiteral("*"), this);
        e->setReadOnly(true);
        e->setMaximumWidth(50);
        linha->addWidget(e);
        b = controles_financa::Botao(this, "sbCodigo", QStringLiteral("..."));
        b->setMaximumWidth(28);
        linha->addWidget(b);
        l = new QLabel(co::kTodosCO, this);
        linha->addWidget(l);
        k = controles_financa::Botao(this, "lkTodos", QStringLiteral("( * ) Para Todos"));
        k->setFlat(true);
        linha->addWidget(k);
        // The pointers are copied into locals so that the click handler, which runs long after
        // this lambda has returned, holds the widgets themselves and not the reference parameters.
        QLineEdit* ee = e;
        QLabel* ll = l;
        // Only puts the "*" and the blank name back; the list is not filtered again by this click.
        connect(k, &QPushButton::clicked, this, [ee, ll] { ee->setText(QStringLiteral("*")); ll->setText(co::kTodosCO); });
    };
    filtro->addStretch();
    v->addLayout(filtro);
    auto* codigos = new QHBoxLayout;
    codigo(codigos, QStringLiteral("Cód.Cliente"), edtCliente, sbCliente, lbCliente, lkCliente);
    codigo(codigos, QStringLiteral("Cód.Vendedor(a)"), edtVendedor, sbVendedor, lbVendedor, lkVendedor);
    codigos->addStretch();
    v->addLayout(codigos);
    auto* filtro2 = new QHBoxLayout;
    if (datas.size() == 2) {
        filtro2->addWidget(new QLabel(QStringLiteral("Filtro por Documento"), this));
        cboDocumento = new QComboBox(this);
        cboDocumento->setObjectName(QStringLiteral("cboDocumento"));
        filtro2->addWidget(cboDocumento);
    } else {
        filtro2->addWidget(new QLabel(QStringLiteral("Nº do Cheque :"), this));
        edtNumCheque = new QLineEdit(this);
        edtNumCheque->setObjectName(QStringLiteral("edtNumCheque"));
        edtNumCheque->setValidator(nullptr);
        edtNumCheque->setInputMask(QString());
        edtNumCheque->setMaximumWidth(90);
        // Keeps digits only, pasted text included: "12a3" becomes "123". The textEdited signal
        // fires for user edits but not for setText, so the correction does not call this handler
        // again.
        connect(edtNumCheque, &QLineEdit::textEdited, this, [this](const QString& t) {
            QString s;
            for (QChar c : t)
                if (c.isDigit()) s += c;
            if (s != t) edtNumCheque->setText(s);
        });
        filtro2->addWidget(edtNumCheque);
    }
    sbFiltrar = Botao(this, "sbFiltrar", QStringLiteral("Filtrar"));
    filtro2->addWidget(sbFiltrar);
    filtro2->addStretch();
    v->addLayout(filtro2);

    auto* marcas = new QHBoxLayout;
    marcas->addWidget(new QLabel(QStringLiteral("Marcar e Desmarcar :"), this));
    sbMarcar = Botao(this, "sbMarcar", QStringLiteral("Marcar todos"));
    sbDesmarcar = Botao(this, "sbDesmarcar", QStringLiteral("Desmarcar Todos"));
    sbInverter = Botao(this, "sbInverter", QStringLiteral("Inverte a marcação"));
    marcas->addWidget(sbMarcar);
    marcas->addWidget(sbDesmarcar);
    marcas->addWidget(sbInverter);
    marcas->addStretch();
    v->addLayout(marcas);

    auto* corpo = new QHBoxLayout;
    grid = controles_financa::Grade(this, "grid");
    grid->setModel(new TDataSetTableModel(ds, grid));
    corpo->addWidget(grid, 1);
    auto* lado = new QGridLayout;
    int l = 0;
    lado->addWidget(new QLabel(QStringLiteral("Conta Bancária da Antecipação :"), this), l++, 0, 1, 2);
    cboConta = new QComboBox(this);
    cboConta->setObjectName(QStringLiteral("cboConta"));
    lado->addWidget(cboConta, l++, 0, 1, 2);
    // Adds a caption and its value label on the current grid row. The row counter is captured by
    // reference and advances only with the second widget, so both land on the same row and the
    // next call starts below.
    auto linha = [&](const QString& r, QLabel*& lab, const char* nome) {
        lado->addWidget(new QLabel(r, this), l, 0);
        lab = co::RotuloCO(this, nome);
        lado->addWidget(lab, l++, 1);
    };
    linha(QStringLiteral("Agência :"), lbAgencia, "lbAgencia");
    linha(QStringLiteral("Banco:"), lbBanco, "lbBanco");
    linha(QStringLiteral("Correntista :"), lbCorrentista, "lbCorrentista");
    lado->addWidget(new QLabel(rotuloData, this), l, 0);
    dtpData = controles_financa::CampoData(this, "dtpData");
    lado->addWidget(dtpData, l++, 1);
    if (taxa) {
        lado->addWidget(new QLabel(QStringLiteral("Taxa de Juros  a.m. :"), this), l, 0);
        edtTaxa = new QLineEdit(QStringLiteral("0,00"), this);
        edtTaxa->setObjectName(QStringLiteral("edtTaxa"));
        edtTaxa->setAlignment(Qt::AlignRight);
        lado->addWidget(edtTaxa, l++, 1);
    }
    linha(QStringLiteral("Quantidade de registros :"), lbQtdRegistros, "lbQtdRegistros");
    linha(QStringLiteral("Total Filtro :"), lbTotalFiltro, "lbTotalFiltro");
    linha(QStringLiteral("Total Marcado :"), lbTotalMarcado, "lbTotalMarcado");
    linha(QStringLiteral("Qtd. :"), lbQtdMarcado, "lbQtdMarcado");
    linha(QStringLiteral("Total Desmarcado :"), lbTotalDesmarcado, "lbTotalDesmarcado");
    linha(QStringLiteral("Qtd. :"), lbQtdDesmarcado, "lbQtdDesmarcado");
    lado->setRowStretch(l, 1);
    corpo->addLayout(lado);
    v->addLayout(corpo, 1);

    // Any change of the chosen account refreshes the three labels beside it, whether made by the
    // user or by code, unless the combo's signals are blocked.
    connect(cboConta, &QComboBox::currentIndexChanged, this, [this] { MostraConta(); });
    // A click anywhere in a row toggles its mark. Grid rows count from 0 and records from 1, hence
    // the + 1, and the record must be current before Alterna acts on it. The signal goes out last,
    // so a listener that recomputes totals sees the new mark.
    connect(grid, &QTableView::clicked, this, [this](const QModelIndex& i) {
        if (!ds->Active() || ds->IsEmpty()) return;
        ds->SetRecNo(i.row() + 1);
        MarcacaoLista::Alterna(*ds);
        Q_EMIT marcou();
    });
}

// Returns the position in the datas list given to the constructor, so the order of that list is a
// contract with the caller. With no radio button checked the answer is 0, the same as for the
// first choice.
int TPainelSelecao::DataEscolhida() const
{
    for (int i = 0; i < rbDatas.size(); ++i)
        if (rbDatas[i]->isChecked()) return i;
    return 0;
}

// Gives 0 for the blank first item and also for a combo not yet loaded, since a missing item's
// data converts to 0. Callers can treat 0 as no account chosen.
int TPainelSelecao::Conta() const { return cboConta->currentData().toInt(); }

namespace {
// The anticipation stores its monthly rate with two decimals.
constexpr int kCasasTaxaAntecipacao = 2;
}  // namespace

// A panel built without the rate field reports zero.
Money TPainelSelecao::Taxa() const
{
    if (!edtTaxa) return Money();
    return controles_financa::LeValor(edtTaxa, kCasasTaxaAntecipacao);
}

// Tells whether the typed rate can be read, using the same number of decimals as Taxa. A panel
// without the field has nothing to misread and passes.
bool TPainelSelecao::TaxaLegivel() const
{
    return !edtTaxa || controles_financa::ValoresLegiveis({{edtTaxa, kCasasTaxaAntecipacao}});
}

// Resets the dates and the rate, but leaves the client and seller codes, the document or cheque
// number and the chosen account as they are. Today is read once, so the three dates agree even
// around midnight.
void TPainelSelecao::Limpa()
{
    const QDate hoje = Clock::Today();
    dtpInicio->setDate(hoje);
    dtpFim->setDate(hoje);
    dtpData->setDate(hoje);
    if (edtTaxa) edtTaxa->setText(QStringLiteral("0,00"));
}

void TPainelSelecao::CarregaContas()
{
    // Clearing and refilling the combo changes its current index, and each change would run the
    // account query; signals stay blocked until the method ends.
    const QSignalBlocker b(cboConta);
    cboConta->clear();
    // The blank item with id 0 comes first and remains even when the query fails or returns
    // nothing, so index 0 is valid for SelecionaConta to fall back on.
    cboConta->addItem(QString(), 0);
    QSqlQuery q(DMServer->Conexao());
    q.prepare(QStringLiteral("select BC.ID, BC.NUM_CONTA from BANCO_CONTA BC where BC.ID_EMPRESA = ? order by BC.NUM_CONTA"));
    q.addBindValue(DMClient ? DMClient->idEmpresa_DM : 0);
    if (q.exec())
        while (q.next()) cboConta->addItem(q.value(1).toString().trimmed(), q.value(0).toInt());
    cboConta->setCurrentIndex(0);
    // Called directly because the blocked signal cannot do it; it clears the labels of the account
    // chosen before the reload.
    MostraConta();
}

void TPainelSelecao::SelecionaConta(int idConta)
{
    const int i = cboConta->findData(idConta);
    // An id that is not in the list, such as an account of another company, falls back to the
    // blank item.
    cboConta->setCurrentIndex(i < 0 ? 0 : i);
    // Setting the index it already has emits no signal, so the labels are refreshed explicitly.
    // When the index does change they are read twice with the same result.
    MostraConta();
}

namespace controleoperacoes_impl {

// Shared by both panels. The conta label may be null, as the selection panel shows the number in
// its combo; the other three are used without a test once a row is found and must exist.
void DadosContaCO(int id, QLabel* agencia, QLabel* banco, QLabel* correntista, QLabel* conta)
{
    // Cleared before anything can fail, so an id of 0, a failed query or an unknown account leaves
    // blanks and not the data of the previous account.
    for (QLabel* l : {agencia, banco, correntista, conta})
        if (l) l->clear();
    if (id <= 0) return;
    QSqlQuery q(DMServer->Conexao());
    // The left join keeps an account whose bank row is missing; its bank name is then blank while
    // the other fields still show.
    q.prepare(QStringLiteral("select BC.AGENCIA, B.NOME, BC.CORRENTISTA, BC.NUM_CONTA from BANCO_CONTA BC "
                             "left join BANCO B on (B.ID = BC.ID_BANCO) where BC.ID = ?"));
    q.addBindValue(id);
    if (!q.exec() || !q.next()) return;
    agencia->setText(q.value(0).toString().trimmed());
    banco->setText(q.value(1).toString().trimmed());
    correntista->setText(q.value(2).toString().trimmed());
    if (conta) conta->setText(q.value(3).toString().trimmed());
}

}  // namespace controleoperacoes_impl

void TPainelSelecao::MostraConta() { co::DadosContaCO(Conta(), lbAgencia, lbBanco, lbCorrentista, nullptr); }

// Takes every record as unmarked without looking at the marks, which suits a freshly loaded list.
// When marks may exist, TotalizaMarcacao has to follow to correct the four mark labels.
void TPainelSelecao::Totaliza(const QString& campoValor)
{
    const TotaisLista t = SomaLista(*ds, campoValor, QString());
    lbQtdRegistros->setText(FormatFloat(QStringLiteral("0.0"), t.n));
    lbTotalFiltro->setText(FormatCurr(co::kMoedaCO, t.total));
    lbTotalMarcado->setText(FormatCurr(co::kMoedaCO, Money()));
    lbTotalDesmarcado->setText(FormatCurr(co::kMoedaCO, t.total));
    lbQtdMarcado->setText(FormatFloat(QStringLiteral("0.0"), 0));
    lbQtdDesmarcado->setText(FormatFloat(QStringLiteral("0.0"), t.n));
}

// Refreshes only the marked and unmarked figures; the record count and filter total stay as
// Totaliza left them. The unmarked side is found by subtraction: 5 records worth 500.00 with 2
// marked worth 180.00 leave 3 worth 320.00. Both sums must therefore use the same value field.
void TPainelSelecao::TotalizaMarcacao(const QString& campoValor, const QString& mascara)
{
    const TotaisLista t = SomaLista(*ds, campoValor, QString());
    const MarcacaoLista::Totais m = MarcacaoLista::DosMarcados(*ds, campoValor);
    lbTotalMarcado->setText(FormatCurr(co::kMoedaCO, m.total));
    lbTotalDesmarcado->setText(FormatCurr(co::kMoedaCO, t.total - m.total));
    lbQtdMarcado->setText(FormatFloat(mascara, m.quantidade));
    lbQtdDesmarcado->setText(FormatFloat(mascara, t.n - m.quantidade));
}

void TPainelSelecao::MostraColunas(const QStringList& campos, const std::vector<std::pair<const char*, const char*>>& rotulos)
{
    MostraColunasDaGrade(grid, campos, rotulos);
}

// The interest label is created only when juros is true, and Totaliza tests for it before writing.
TPainelOperacao::TPainelOperacao(QWidget* parent, TClientDataSet* d, const QString& rotuloData, const QString& estornarUm,
                                 const QString& rotuloTotal, bool juros)
    : QWidget(parent), ds(d)
{
    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(2, 2, 2, 2);
    auto* topo = new QHBoxLayout;
    topo->addWidget(new QLabel(rotuloData, this));
    lbData = co::RotuloCO(this, "lbData");
    topo->addWidget(lbData);
    sbEstornar = controles_financa::Botao(this, "sbEstornar", estornarUm);
    sbEstornarTodos = controles_financa::Botao(this, "sbEstornarTodos", QStringLiteral("Estornar Todos "));
    topo->addWidget(sbEstornar);
    topo->addWidget(sbEstornarTodos);
    topo->addStretch();
    v->addLayout(topo);
    grid = controles_financa::Grade(this, "grid");
    grid->setModel(new TDataSetTableModel(ds, grid));
    v->addWidget(grid, 1);
    auto* pe = new QGridLayout;
    // Each pair takes columns c and c + 1, so callers pass even columns to keep one pair from
    // covering another.
    auto par = [&](int r, int c, const QString& rot, QLabel*& lab, const char* nome) {
        pe->addWidget(new QLabel(rot, this), r, c);
        lab = co::RotuloCO(this, nome);
        pe->addWidget(lab, r, c + 1);
    };
    par(0, 0, QStringLiteral("Banco:"), lbBanco, "lbBanco");
    par(0, 2, QStringLiteral("Agência :"), lbAgencia, "lbAgencia");
    par(0, 4, QStringLiteral("Correntista :"), lbCorrentista, "lbCorrentista");
    par(0, 6, QStringLiteral("Conta :"), lbConta, "lbConta");
    par(1, 0, QStringLiteral("Quantidade de registros :"), lbQtdRegistros, "lbQtdRegistros");
    par(1, 2, rotuloTotal, lbTotal, "lbTotal");
    if (juros) par(1, 4, QStringLiteral("Total Juros :"), lbTotalJuros, "lbTotalJuros");
    v->addLayout(pe);
}

void TPainelOperacao::MostraConta(int id)
{
    // The id is kept even when no such account is found, so idConta reflects what was asked for
    // and not what the labels show.
    idConta = id;
    co::DadosContaCO(id, lbAgencia, lbBanco, lbCorrentista, lbConta);
}

// Fills the labels and also returns the sums, so the caller can use the net value, which has no
// label here, without walking the list again.
TotaisLista TPainelOperacao::Totaliza(const QString& campoValor, const QString& campoJuros)
{
    const TotaisLista t = SomaLista(*ds, campoValor, campoJuros);
    lbQtdRegistros->setText(FormatFloat(QStringLiteral("0.0"), t.n));
    lbTotal->setText(FormatCurr(co::kMoedaCO, t.total));
    if (lbTotalJuros) lbTotalJuros->setText(TextoTotalJuros(t.total, t.juros));
    return t;
}

void TPainelOperacao::HabilitaEstorno(bool sim)
{
    sbEstornar->setEnabled(sim);
    sbEstornarTodos->setEnabled(sim);
}

// Treats each row as one operation and adds up the quantity inside it: two rows holding 3 and 4
// give 2 operations and a quantity of 7. A closed dataset still writes zeros, so figures from an
// earlier search do not linger.
void TotalizaOperacoes(TClientDataSet& ds, const QString& campoQuantidade, const RotulosOperacoes& r)
{
    int qtd = 0, ops = 0;
    Money bruto, liquido;
    if (ds.Active()) {
        // Same care as in SomaLista: position saved, controls off during the walk, position
        // restored before they come back on.
        const int rec = ds.RecNo();
        ds.DisableControls();
        for (ds.First(); !ds.Eof(); ds.Next()) {
            ++ops;
            if (TField* f = ds.FindField(campoQuantidade)) qtd += f->AsInteger();
            bruto += co::CampoCO(ds, QStringLiteral("VALORBRUNTO_ANT"));
            liquido += co::CampoCO(ds, QStringLiteral("VALORLIQUIDO_ANT"));
        }
        if (rec > 0 && rec <= ds.RecordCount()) ds.SetRecNo(rec);
        ds.EnableControls();
    }
    r.quantidade->setText(QString::number(qtd));
    r.operacoes->setText(QString::number(ops));
    r.bruto->setText(FormatCurr(co::kMoedaCO, bruto));
    r.liquido->setText(FormatCurr(co::kMoedaCO, liquido));
    // The discount text is worked out from the two sums and not from a figure per row, so larger
    // operations weigh more in it.
    r.desagio->setText(DepositosAntecipacoes::TextoDesagioMedio(bruto, liquido));
}

// The flag must change before the actions are refreshed, because the update methods below read it
// to decide what is enabled.
void TfFormControleOperacoes::estado(bool editando)
{
    bEditando = editando;
    AtualizaAcoes();
}

// An action needs both an idle form and the user's matching level. Leaving depends on the idle
// state alone, so an edit has to be saved or cancelled first. Deletion is hidden, and export and
// record navigation stay disabled in either state.
void TfFormControleOperacoes::ac_incluirUpdat()
{
    const bool livre = !bEditando;
    ac_incluir->setEnabled(livre && NivelIncluir);
    ac_alterar->setEnabled(livre && NivelAlterar);
    ac_visualizar->setEnabled(livre && NivelConsultar);
    ac_imprimir->setEnabled(livre && NivelImprimir);
    ac_sair->setEnabled(livre);
    ac_excluir->setVisible(false);
    for (QAction* a : {ac_exportacao, ac_nav_primeiro, ac_nav_anterior, ac_nav_proximo, ac_nav_ultimo, ac_nav_proximacarga,
                       ac_nav_cargaanterior})
        a->setEnabled(false);
}

// The mirror of the method above: saving and cancelling are available exactly while an edit is in
// progress.
void TfFormControleOperacoes::ac_salvarUpdate()
{
    ac_cancelar->setEnabled(bEditando);
    ac_salvar->setEnabled(bEditando);
}
