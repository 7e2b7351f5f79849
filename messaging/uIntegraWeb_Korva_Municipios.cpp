/*
 * Looks up municipalities in a remote reference table and copies the chosen one into the local
 * MUNICIPIO. Each show tests the connection and opens or shuts the search; a search refills the
 * dataset DMClient->sdsMunicipio_KORVA_Web, which the grid displays; the integration then reads
 * that dataset's current row, so the grid and the dataset have to stand on the same record. bAchou
 * and the enabled state of btnIntegrar change together: both say that the last search left
 * something to copy.
 */
#include "messaging/uIntegraWeb_Korva_Municipios.h"
#include "data/uDMClient.h"
#include "formparts/AuxiliaresPainel.h"
#include "platform/ClientDataSet.h"
#include "platform/Cursor.h"
#include "platform/DataSetTableModel.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "shell/ProgressGuard.h"
#include "shell/base/FormBaseHooks.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

// The typed text travels as a bound value, so a quote in it cannot end the SQL string. A backslash
// goes before each backslash, "%" and "_": "A_B" becomes the value "%A\_B%". Empty text gives
// "%%", which matches every name that is not null. Only the column is upper-cased here, so the
// caller passes upper-case text, and the leading " and" needs a where clause before it.
SqlFragment CondicaoPesquisaMunicipio(const QString& texto)
{
    QString padrao;
    for (const QChar c : texto) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_')) padrao += QLatin1Char('\\');
        padrao += c;
    }
    return SqlFragment(QStringLiteral(" and UPPER(NOME) LIKE ?"), {QStringLiteral("%") + padrao + QStringLiteral("%")});
}

namespace uintegraweb {
// Columns that Integrar copies under the same name on both sides; a column added here must exist
// in both the web dataset and the local one.
const char* const kColunas[] = {"CD_FEDERAL", "CD_ESTADUAL", "CD_PREVIDENCIA", "CD_ZONAFRANCA", "NOME", "UF", "NOMEACENTUADO"};
}

TfIntegraWeb_Korva_Municipios::TfIntegraWeb_Korva_Municipios(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fIntegraWeb_Korva_Municipios"));
    setWindowTitle(QStringLiteral("Consulta On-line - Cidades"));
    setStyleSheet(QStringLiteral("QDialog { background: white; }"));
    auto* root = new QVBoxLayout(this);
    auto* titulo = new QLabel(QStringLiteral("Consulta Base Web - Korva"), this);
    QFont f = titulo->font();
    f.setBold(true);
    f.setPointSize(f.pointSize() + 4);
    titulo->setFont(f);
    root->addWidget(titulo);
    root->addWidget(new QLabel(QStringLiteral("Digite a Cidade a ser pesquisado"), this));
    auto* linha = new QHBoxLayout;
    edtCidade = new QLineEdit(this);
    edtCidade->setObjectName(QStringLiteral("edtCidade"));
    // textEdited comes from the user's typing only, so the setText below does not call this
    // handler again. setText moves the cursor to the end, hence the saved position: without it, a
    // letter typed mid-word would throw the operator to the end of the text.
    connect(edtCidade, &QLineEdit::textEdited, this, [this](const QString& t) {
        const int p = edtCidade->cursorPosition();
        edtCidade->setText(t.toUpper());
        edtCidade->setCursorPosition(p);
    });
    btnPesquisar = new QPushButton(QStringLiteral("Pesquisar"), this);
    // With auto-default on, the dialog could click this button on Enter, a key that keyPressEvent
    // handles itself.
    btnPesquisar->setAutoDefault(false);
    linha->addWidget(edtCidade, 1);
    linha->addWidget(btnPesquisar);
    root->addLayout(linha);
    grid = new QTableView(this);
    TClientDataSet* web = DMClient ? DMClient->sdsMunicipio_KORVA_Web : nullptr;
    if (web) {
        // The row the operator stands on, by mouse or keyboard, is the dataset's current one.
        BindGrid(grid, web);
        historico_cliente::ColunasFixas(grid, web,
                                        {{"NOMEACENTUADO", "Cidade"}, {"UF", "UF"}, {"CD_FEDERAL", "Código Federal"},
                                         {"CD_ESTADUAL", "Código Estadual"}, {"CD_PREVIDENCIA", "Código Previdência"}});
    }
    grid->setSelectionBehavior(QAbstractItemView::SelectRows);
    grid->setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid->horizontalHeader()->setStretchLastSection(true);
    root->addWidget(grid, 1);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    btnIntegrar = new QPushButton(QStringLiteral("Integrar a base Local"), this);
    btnIntegrar->setEnabled(false);
    btnCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    for (QPushButton* b : {btnIntegrar, btnCancelar}) { b->setAutoDefault(false); botoes->addWidget(b); }
    root->addLayout(botoes);
    connect(btnPesquisar, &QPushButton::clicked, this, [this] { RunHandler([this] { Pesquisar(); }); });
    connect(btnIntegrar, &QPushButton::clicked, this, [this] { RunHandler([this] { Integrar(); }); });
    connect(btnCancelar, &QPushButton::clicked, this, &QDialog::reject);
    // View rows count from 0 and record numbers from 1: a click on row 0 goes to record 1.
    // Integrar reads the current record, not the grid's selection.
    connect(grid, &QTableView::clicked, this, [web](const QModelIndex& i) {
        if (web && i.isValid()) web->SetRecNo(i.row() + 1);
    });
    resize(720, 480);
}

void TfIntegraWeb_Korva_Municipios::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    RunHandler([this] { FormShow(); });
}

// Enter searches when the city box has the focus and otherwise moves on to the next control. It
// returns before the base class, which would take Enter as a click on a default button.
void TfIntegraWeb_Korva_Municipios::keyPressEvent(QKeyEvent* e)
{
    if (e->key() == Qt::Key_Return || e->key() == Qt::Key_Enter) {
        if (focusWidget() == edtCidade) RunHandler([this] { Pesquisar(); });
        else focusNextChild();
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

namespace uintegraweb {
// The reference database could not be reached or read: said as such, with the reason.
QString SemConexao(const QString& erro)
{
    return QStringLiteral("Atenção...\nSem conexão com o Korva Web, impossível fazer integração.\n") + erro;
}
}  // namespace uintegraweb

void TfIntegraWeb_Korva_Municipios::FormShow()
{
    // The reference database itself is asked, wherever it is (the internet or the office's
    // own network).
    bool conectado = false;
    QString erro;
    {
        // The inner block ends the guard as soon as the connection attempt is over, before any
        // message is shown.
        TProgressGuard espera;
        conectado = DMClient->ConectaKorvaWeb(erro);
    }
    edtCidade->setEnabled(conectado);
    btnPesquisar->setEnabled(conectado);
    if (conectado) {
        edtCidade->setFocus();
        return;
    }
    bAchou = false;
    btnIntegrar->setEnabled(false);
    BringApplicationToFront();
    ShowMessage(uintegraweb::SemConexao(erro));
}

void TfIntegraWeb_Korva_Municipios::Pesquisar()
{
    // Enter reaches this method without the button, so the button's state is checked again here:
    // it is off while there is no connection.
    if (!btnPesquisar->isEnabled()) return;
    TClientDataSet* web = DMClient->sdsMunicipio_KORVA_Web;
    // The previous result is closed first, so that its rows do not stay on view as if they
    // answered the new search.
    web->Close();
    QApplication::processEvents();
    const QString texto = edtCidade->text();
    if (DMClient->Pesquisa_WebKorva_Municipios(CondicaoPesquisaMunicipio(texto.toUpper()))) {
        // The dataset and the grid's highlight are both put on the first row, so that Integrar
        // copies the row the operator sees selected.
        web->First();
        bAchou = true;
        btnIntegrar->setEnabled(true);
        grid->selectRow(0);
        return;
    }
    bAchou = false;
    btnIntegrar->setEnabled(false);
    BringApplicationToFront();
    // A false result covers both a failed query and one without matches; the error text tells them
    // apart.
    if (!DMClient->sErroKorvaWeb.isEmpty()) {
        ShowMessage(uintegraweb::SemConexao(DMClient->sErroKorvaWeb));
        return;
    }
    ShowMessage(QStringLiteral("Atenção...\nNão foi encontrado Cidades igual à \"") + texto + QStringLiteral("\" no Korva Web."));
}

void TfIntegraWeb_Korva_Municipios::Integrar()
{
    TClientDataSet* web = DMClient->sdsMunicipio_KORVA_Web;
    if (!bAchou || !web->Active() || web->IsEmpty()) {
        ShowMessage(QStringLiteral("Atenção...\nNão existe informação a ser gravada na base Local."));
        return;
    }
    const QString nome = web->FieldByName(QStringLiteral("NOME")).AsString();
    const QString uf = web->FieldByName(QStringLiteral("UF")).AsString().trimmed();
    // Asks for the same name and the same trimmed UF that the copy below writes, so that padding
    // in the reference UF does not hide an existing row.
    const QVariant existe = DMClient->ConsultaValor(QStringLiteral("select count(*) from MUNICIPIO where NOME = ? and UF = ?"), {nome, uf},
                                                    QStringLiteral("Localiza Município"));
    // count(*) gives a row even when nothing matches, so a null here means that the query failed,
    // not that the count is zero.
    if (existe.isNull()) return;  // the database said why
    if (existe.toInt() > 0) {
        bAchou = false;
        btnIntegrar->setEnabled(false);
        ShowMessage(QStringLiteral("Atenção...\nEste Cidade já existe cadastrado na base Local."));
        return;
    }
    DMClient->garanteMunicipioTransportadora();
    TClientDataSet& m = *DMClient->cdsMunicipio;
    if (!m.Active()) m.Open();
    m.Append();
    for (const char* c : uintegraweb::kColunas) {
        const QString col = QLatin1String(c);
        const QVariant v = web->FieldByName(col).Value();
        m.FieldByName(col).SetValue(col == QLatin1String("UF") ? QVariant(v.toString().trimmed()) : v);
    }
    m.Post();
    // With a limit of 0 errors, a result above 0 means that the insert was refused. The pending
    // row is then cancelled; left in the dataset, it would go out again with the next
    // ApplyUpdates.
    if (m.ApplyUpdates(0) > 0) {
        m.CancelUpdates();
        return;  // the reconcile handler said why
    }
    ShowMessage(QStringLiteral("Cidade gravada na base de dados local!!!"));
    accept();
}
