/*
 * Lists the company's receivables by filter, lets the operator mark rows, and applies one set of
 * new values to all the marked ones. Control runs from bbLocalizarClick, which fills the list,
 * through the marks kept in its xCheck field, to bbGravarClick, which collects the marked IDs,
 * hands them to AlteracaoReceber::AlteraVarios and searches again. Grid, marks and saving share
 * one dataset, DMClient2->cdsConsulta_A_Receber, so whatever refills it changes what is marked
 * here. DMClient2 must exist when the form is constructed, and DMServer when it is shown.
 */
#include "finance/uAlterarVariosCR.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QTableView>

#include "data/ConfiguracoesGerais.h"
#include "data/SqlFragment.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "finance/AlteracaoReceber.h"
#include "formparts/MarcacaoLista.h"
#include "platform/ClientDataSet.h"
#include "platform/Cursor.h"
#include "platform/DataSetTableModel.h"
#include "platform/DialogService.h"
#include "platform/Formats.h"
#include "formparts/uConsultaCliente.h"

namespace ualterarvarioscr {

// A typed date (dd/mm/yyyy); invalid when empty or not a date.
QDate Data(const QLineEdit* e) { return QDate::fromString(e->text().trimmed(), QStringLiteral("dd/MM/yyyy")); }

// True when the box is empty or holds a date; else the text is told as no date and the box
// takes the focus: a filter silently dropped would list every receivable, a new due date
// silently dropped would be told as changed.
bool DataLegivel(QLineEdit* e, const QString& campo)
{
    // A date in the right format but not in the calendar, such as 31/02/2024, is refused too,
    // because fromString makes it invalid.
    if (e->text().trimmed().isEmpty() || Data(e).isValid()) return true;
    BringApplicationToFront();
    ShowMessage(QStringLiteral("Atenção...\nA data informada em \"") + campo + QStringLiteral("\" não é uma data válida: ")
                + e->text().trimmed());
    e->setFocus();
    return false;
}

// The first item carries ID 0, which the search reads as no filter by type. DMServer must exist;
// if the query fails, that item is the only one.
void Tipos(QComboBox* c)
{
    c->clear();
    c->addItem(QStringLiteral("Nenhum"), 0);
    QSqlQuery q(DMServer->Conexao());
    if (q.exec(QStringLiteral("select ID, DESCRICAO from TIPODOCUMENTO order by DESCRICAO")))
        while (q.next()) c->addItem(q.value(1).toString(), q.value(0).toInt());
}

}  // namespace ualterarvarioscr

using namespace ualterarvarioscr;

TfAlterarVariosCR::TfAlterarVariosCR(QWidget* parent) : TfFormBaseLancamentos(parent)
{
    setObjectName(QStringLiteral("fAlterarVariosCR"));
    setWindowTitle(QStringLiteral("Alterar vários contas a receber"));
    auto* g = new QGridLayout(PainelCampos);
    auto* titulo = new QLabel(QStringLiteral("Alterar vários vencimentos do Contas a Receber"), PainelCampos);
    g->addWidget(titulo, 0, 0, 1, 6);
    g->addWidget(new QLabel(QStringLiteral("  Filtro para pesquisa"), PainelCampos), 1, 0, 1, 6);
    edtVencInicio = new QLineEdit(PainelCampos);
    edtVencFim = new QLineEdit(PainelCampos);
    edtCodCliente = new QLineEdit(QStringLiteral("*"), PainelCampos);
    // Being read-only, the box holds either "*" for all clients or an ID put there by the chooser,
    // which is why the search can convert it with toInt without a check.
    edtCodCliente->setReadOnly(true);
    lblNomeCliente = new QLabel(QStringLiteral("( * ) Para Todos"), PainelCampos);
    auto* bbCliente = new QPushButton(QStringLiteral("..."), PainelCampos);
    connect(bbCliente, &QPushButton::clicked, this, [this] {
        // When the chooser returns nothing, the client shown before stays.
        if (auto c = EscolheCliente(this)) {
            edtCodCliente->setText(QString::number((*c)[QStringLiteral("ID")].toInt()));
            lblNomeCliente->setText((*c)[QStringLiteral("NOME")].toString());
        }
    });
    cboFiltroSaldo = new QComboBox(PainelCampos);
    // The search compares the index of these items (1 with balance, 2 settled), so their order
    // must not change without it.
    cboFiltroSaldo->addItems({QStringLiteral("Nenhum"), QStringLiteral("Somente com Saldo"), QStringLiteral("Somente Saldados")});
    cboFiltroDocumento = new QComboBox(PainelCampos);
    edtNumDocumentoFiltro = new QLineEdit(PainelCampos);
    bbLocalizar = new QPushButton(QStringLiteral("&Localizar"), PainelCampos);
    connect(bbLocalizar, &QPushButton::clicked, this, [this] { bbLocalizarClick(); });
    g->addWidget(new QLabel(QStringLiteral("Vencimentos entre:"), PainelCampos), 2, 0);
    g->addWidget(edtVencInicio, 2, 1);
    g->addWidget(new QLabel(QStringLiteral("até"), PainelCampos), 2, 2);
    g->addWidget(edtVencFim, 2, 3);
    g->addWidget(new QLabel(QStringLiteral("Código do Cliente"), PainelCampos), 3, 0);
    g->addWidget(edtCodCliente, 3, 1);
    g->addWidget(bbCliente, 3, 2);
    g->addWidget(lblNomeCliente, 3, 3, 1, 3);
    g->addWidget(new QLabel(QStringLiteral("Filtro de Saldo :"), PainelCampos), 4, 0);
    g->addWidget(cboFiltroSaldo, 4, 1);
    g->addWidget(new QLabel(QStringLiteral("Filtro de Documento :"), PainelCampos), 4, 2);
    g->addWidget(cboFiltroDocumento, 4, 3);
    g->addWidget(new QLabel(QStringLiteral("Número do Documento:"), PainelCampos), 5, 0);
    g->addWidget(edtNumDocumentoFiltro, 5, 1);
    g->addWidget(bbLocalizar, 5, 3);
    // The lambdas below keep this pointer, so the dataset has to live as long as the form can be
    // clicked.
    TClientDataSet* ds = DMClient2->cdsConsulta_A_Receber;
    grid = new QTableView(PainelCampos);
    grid->setObjectName(QStringLiteral("grid"));
    grid->setModel(new TDataSetTableModel(ds, grid));
    grid->setMinimumHeight(260);
    connect(grid, &QTableView::clicked, this, [this, ds](const QModelIndex& i) {
        // The cast holds because the model set above is of this class; putting a proxy model in
        // between would break it.
        auto* m = static_cast<TDataSetTableModel*>(grid->model());
        // Grid columns are not field indexes, hence the translation; a negative result means that
        // the column has no field. Clicks outside xCheck leave the marks alone.
        const int f = m->FieldIndexOfColumn(i.column());
        if (f < 0 || ds->Fields(f).FieldName() != QLatin1String("xCheck")) return;
        // Model rows count from 0 and records from 1, so a click on row 0 goes to record 1. The
        // move must come first, as Alterna toggles the current row.
        ds->SetRecNo(i.row() + 1);
        MarcacaoLista::Alterna(*ds);
    });
    g->addWidget(grid, 6, 0, 1, 6);
    auto* marcas = new QHBoxLayout;
    bbMarcarTodos = new QPushButton(QStringLiteral("Marcar todos"), PainelCampos);
    bbDesmarcarTodos = new QPushButton(QStringLiteral("Desmarcar todos"), PainelCampos);
    bbInverter = new QPushButton(QStringLiteral("Inverter"), PainelCampos);
    // These three act on every row of the dataset, whatever is selected in the grid.
    connect(bbMarcarTodos, &QPushButton::clicked, this, [ds] { MarcacaoLista::Marca(*ds, MarcacaoLista::Acao::Todos); });
    connect(bbDesmarcarTodos, &QPushButton::clicked, this, [ds] { MarcacaoLista::Marca(*ds, MarcacaoLista::Acao::Nenhum); });
    connect(bbInverter, &QPushButton::clicked, this, [ds] { MarcacaoLista::Marca(*ds, MarcacaoLista::Acao::Inverter); });
    marcas->addWidget(bbMarcarTodos);
    marcas->addWidget(bbDesmarcarTodos);
    marcas->addWidget(bbInverter);
    marcas->addStretch();
    g->addLayout(marcas, 7, 0, 1, 6);
    g->addWidget(new QLabel(QStringLiteral("Alterar os campos abaixo:"), PainelCampos), 8, 0, 1, 6);
    edtNovoVencimento = new QLineEdit(PainelCampos);
    edtNovoValor = new QLineEdit(PainelCampos);
    edtNovoValor->setAlignment(Qt::AlignRight);
    edtNovoNumDocumento = new QLineEdit(PainelCampos);
    edtNovoNumDocumento->setMaxLength(50);
    cboNovoTipoDocumento = new QComboBox(PainelCampos);
    g->addWidget(new QLabel(QStringLiteral("Vencimento"), PainelCampos), 9, 0);
    g->addWidget(edtNovoVencimento, 9, 1);
    g->addWidget(new QLabel(QStringLiteral("Valor"), PainelCampos), 9, 2);
    g->addWidget(edtNovoValor, 9, 3);
    g->addWidget(new QLabel(QStringLiteral("Nº Documento"), PainelCampos), 10, 0);
    g->addWidget(edtNovoNumDocumento, 10, 1);
    g->addWidget(new QLabel(QStringLiteral("Tipo do Documento"), PainelCampos), 10, 2);
    g->addWidget(cboNovoTipoDocumento, 10, 3);
    resize(980, 640);
}

// Each showing reads the types again and puts both boxes back on "Nenhum".
void TfAlterarVariosCR::FormShow()
{
    Tipos(cboFiltroDocumento);
    Tipos(cboNovoTipoDocumento);
}

void TfAlterarVariosCR::bbLocalizarClick()
{
    // Both dates are checked before the query is built, and the first bad one stops the search,
    // leaving the list as it was.
    if (!DataLegivel(edtVencInicio, QStringLiteral("Vencimentos entre")) || !DataLegivel(edtVencFim, QStringLiteral("até")))
        return;
    // The company condition is always present, so the other filters only narrow its receivables;
    // without DMClient the company is 0.
    SqlFragment c(QStringLiteral(" and LANCAMENTO_A_RECEBER.ID_EMPRESA = ?"), {DMClient ? DMClient->idEmpresa_DM : 0});
    const QString cli = edtCodCliente->text().trimmed();
    if (!cli.isEmpty() && cli != QLatin1String("*")) c.andWhere(QStringLiteral("LANCAMENTO_A_RECEBER.ID_CLIENTE = ?"), cli.toInt());
    const QString doc = edtNumDocumentoFiltro->text().trimmed();
    // The number must match exactly; part of a number finds nothing.
    if (!doc.isEmpty()) c.andWhere(QStringLiteral("LANCAMENTO_A_RECEBER.NUM_DOCUMENTO = ?"), doc);
    // The receivable's one open balance (its charges owed and discounts given counted), as the
    // receivables form filters it.
    const QString saldo = TDMClient2::SqlSaldoReceber(QStringLiteral("LANCAMENTO_A_RECEBER"));
    // `saldo` is an SQL expression, not a value, so it is joined to the text instead of bound.
    // Index 0 adds neither condition and lists open and settled receivables alike.
    if (cboFiltroSaldo->currentIndex() == 1) c.sql += QStringLiteral(" and ") + saldo + QStringLiteral(" > 0");
    if (cboFiltroSaldo->currentIndex() == 2) c.sql += QStringLiteral(" and ") + saldo + QStringLiteral(" <= 0");
    const int tipo = cboFiltroDocumento->currentData().toInt();
    if (tipo > 0) c.andWhere(QStringLiteral("LANCAMENTO_A_RECEBER.ID_TIPO_DOCUMENTO = ?"), tipo);
    // Both limits are inclusive and independent: with only the first filled, the list runs from
    // that date on with no end.
    if (Data(edtVencInicio).isValid()) c.andWhere(QStringLiteral("LANCAMENTO_A_RECEBER.DT_VENCIMENTO >= ?"), Data(edtVencInicio));
    if (Data(edtVencFim).isValid()) c.andWhere(QStringLiteral("LANCAMENTO_A_RECEBER.DT_VENCIMENTO <= ?"), Data(edtVencFim));
    const QString nome = ConfigGerais::Flag(QStringLiteral("CONTA_RECEBER_VER_RAZAO")) ? QStringLiteral("RAZAO") : QStringLiteral("NOME");
    DMClient2->SelecionarLancamento_A_Receber(
        c, SqlFragment(QStringLiteral(" order by LANCAMENTO_A_RECEBER.ID_CLIENTE, LANCAMENTO_A_RECEBER.DT_VENCIMENTO")), nome);
    // xCheck has to be among the columns shown, since a click on it is how a single row is marked.
    MostraColunasDaGrade(grid, {QStringLiteral("NOME"), QStringLiteral("NUM_DOCUMENTO"), QStringLiteral("TIPODEDOCUMENTOS"),
                                        QStringLiteral("DT_VENCIMENTO"), QStringLiteral("PARCELA"), QStringLiteral("VALOR"),
                                        QStringLiteral("xCheck")},
                                 {{"xCheck", "Marcar"}});
}

void TfAlterarVariosCR::bbGravarClick()
{
    TClientDataSet* ds = DMClient2->cdsConsulta_A_Receber;
    // Stops here because an empty box and a mistyped date both give an invalid QDate below and
    // could no longer be told apart.
    if (!DataLegivel(edtNovoVencimento, QStringLiteral("Vencimento"))) return;
    AlteracaoReceber::Alteracao a;
    a.vencimento = Data(edtNovoVencimento);
    Money valor;
    QString erroValor;
    // With the box empty, a.valor keeps its default; a typed 0 is still read and assigned.
    if (!edtNovoValor->text().trimmed().isEmpty()) {
        // The new value is kept in cents; a text that is not such an amount changes nothing.
        if (!LeValorDigitado(edtNovoValor->text(), valor, 2, &erroValor)) {
            BringApplicationToFront();
            ShowMessage(erroValor);
            edtNovoValor->setFocus();
            return;
        }
        a.valor = valor;
    }
    a.numDocumento = edtNovoNumDocumento->text().trimmed();
    // "Nenhum" gives 0 here, and an empty number box an empty string; both are passed on as they
    // are.
    a.idTipoDocumento = cboNovoTipoDocumento->currentData().toInt();
    // The dataset is not open until a search has filled it; the list of IDs is then empty instead
    // of being read from a closed dataset.
    const QList<int> ids = ds->Active() ? MarcacaoLista::IDsMarcados(*ds) : QList<int>();
    // On refusal the success message and the new search are both skipped, so the marks and the
    // typed values stay for another try.
    if (!AlteracaoReceber::AlteraVarios(ids, a)) return;
    BringApplicationToFront();
    ShowMessage(QStringLiteral("Processo concluído com sucesso!"));
    // The search runs with the filters still in the boxes, so a changed row can leave the list:
    // with a limit of 31/03, one moved from 10/03 to 15/04 is no longer shown.
    bbLocalizarClick();
}
