/*
 * Runs a two-step lookup dialog: a sector search fills the upper grid, and the current sector row
 * then limits the sub-sector search that fills the lower one. Both grids show datasets of
 * DMClient, not copies, so the dialog closes them when shown and closes the sub-sectors at each
 * new sector search. OK copies the current rows into the public result fields, and Confirmou tells
 * the caller whether a choice was made. The clicks and the show event reach their handlers through
 * RunHandler.
 */
#include "formparts/uConsSetorSubSetor.h"
#include "data/uDMClient.h"
#include "platform/ClientDataSet.h"
#include "platform/DataSetTableModel.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "formparts/CadastroControles.h"
#include "formparts/ProdutosComum.h"
#include "shell/base/FormBaseHooks.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace uconssetorsubsetor {
// Selection is by whole row and cells cannot be edited, since the dialog works on the current
// record and not on a cell.
QTableView* grade(QWidget* parent, const QString& nome)
{
    auto* g = new QTableView(parent);
    g->setObjectName(nome);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    return g;
}
}  // namespace uconssetorsubsetor

TfrmConsSetorSubSetor::TfrmConsSetorSubSetor(QWidget* parent) : QDialog(parent)
{
    using uconssetorsubsetor::grade;
    setObjectName(QStringLiteral("frmConsSetorSubSetor"));
    setWindowTitle(QStringLiteral("Consulta Setor/Sub Setor Produto"));
    resize(640, 560);
    auto* v = new QVBoxLayout(this);

    auto* gbSetor = new QGroupBox(QStringLiteral("  Consulta Setor do Produto  "), this);
    auto* vs = new QVBoxLayout(gbSetor);
    auto* hs = new QHBoxLayout;
    auto* fs = new QFormLayout;
    editIDSetor = new QLineEdit(gbSetor);
    editIDSetor->setObjectName(QStringLiteral("editIDSetor"));
    produtos_comum::SomenteDigitos(editIDSetor);
    edtPesquisaSetor = new QLineEdit(gbSetor);
    edtPesquisaSetor->setObjectName(QStringLiteral("edtPesquisaSetor"));
    Maiusculas(edtPesquisaSetor);
    fs->addRow(QStringLiteral("Id do Setor"), editIDSetor);
    fs->addRow(QStringLiteral("Descrição"), edtPesquisaSetor);
    hs->addLayout(fs, 1);
    bbLocalizarSetor = new QPushButton(QStringLiteral("&Localizar"), gbSetor);
    bbLocalizarSetor->setObjectName(QStringLiteral("bbLocalizarSetor"));
    // A button in a QDialog is auto-default unless told otherwise; in this dialog Enter is meant
    // to move the focus, not to press a button.
    bbLocalizarSetor->setAutoDefault(false);
    hs->addWidget(bbLocalizarSetor, 0, Qt::AlignBottom);
    vs->addLayout(hs);
    GridSetor = grade(gbSetor, QStringLiteral("GridSetor"));
    vs->addWidget(GridSetor, 1);
    v->addWidget(gbSetor, 1);

    auto* gbSub = new QGroupBox(QStringLiteral("  Consulta de Sub Setor do Produto  "), this);
    auto* vb = new QVBoxLayout(gbSub);
    auto* hb = new QHBoxLayout;
    auto* fb = new QFormLayout;
    editIDSubSetor = new QLineEdit(gbSub);
    editIDSubSetor->setObjectName(QStringLiteral("editIDSubSetor"));
    produtos_comum::SomenteDigitos(editIDSubSetor);
    edtPesquisaSub = new QLineEdit(gbSub);
    edtPesquisaSub->setObjectName(QStringLiteral("edtPesquisaSub"));
    Maiusculas(edtPesquisaSub);
    fb->addRow(QStringLiteral("Id do Sub Setor"), editIDSubSetor);
    fb->addRow(QStringLiteral("Descrição"), edtPesquisaSub);
    hb->addLayout(fb, 1);
    bbLocalizarSub = new QPushButton(QStringLiteral("&Localizar"), gbSub);
    bbLocalizarSub->setObjectName(QStringLiteral("bbLocalizarSub"));
    bbLocalizarSub->setAutoDefault(false);
    hb->addWidget(bbLocalizarSub, 0, Qt::AlignBottom);
    vb->addLayout(hb);
    GridSubSetor = grade(gbSub, QStringLiteral("GridSubSetor"));
    vb->addWidget(GridSubSetor, 1);
    v->addWidget(gbSub, 1);

    auto* h = new QHBoxLayout;
    h->addStretch();
    bbOK = new QPushButton(QStringLiteral("&OK"), this);
    bbOK->setObjectName(QStringLiteral("bbOK"));
    bbOK->setAutoDefault(false);
    bbCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    bbCancelar->setObjectName(QStringLiteral("bbCancelar"));
    bbCancelar->setAutoDefault(false);
    h->addWidget(bbOK);
    h->addWidget(bbCancelar);
    v->addLayout(h);

    // Without the data module the controls are still built, but the grids stay unbound.
    if (DMClient) {
        BindGrid(GridSetor, DMClient->cdsProdutoSetor);
        BindGrid(GridSubSetor, DMClient->cdsProdutoSubSetor);
        // The visible columns of both grids are chosen and sized again whenever either dataset
        // changes structure, since the fields shown may be new after it is reopened.
        auto colunas = [this] {
            MostraSomenteColunas(GridSetor, {QStringLiteral("IDSETOR"), QStringLiteral("DESCRICAO")});
            MostraSomenteColunas(GridSubSetor, {QStringLiteral("IDSETOR"), QStringLiteral("IDSUBSETOR"), QStringLiteral("DESCRICAO")});
            GridSetor->resizeColumnsToContents();
            GridSubSetor->resizeColumnsToContents();
        };
        // With `this` as the context, the connections end with the dialog, so a later change of
        // the datasets cannot call the lambda on destroyed grids.
        connect(DMClient->cdsProdutoSetor, &TClientDataSet::structureChanged, this, colunas);
        connect(DMClient->cdsProdutoSubSetor, &TClientDataSet::structureChanged, this, colunas);
    }
    // A key press is delivered to the control with the focus, so the filter sits on each control
    // and not on the dialog. A control added later needs to join this list for Enter to move on
    // from it.
    for (QWidget* w : std::initializer_list<QWidget*>{editIDSetor, edtPesquisaSetor, bbLocalizarSetor, GridSetor, editIDSubSetor,
                                                      edtPesquisaSub, bbLocalizarSub, GridSubSetor, bbOK, bbCancelar})
        w->installEventFilter(this);
    connect(bbLocalizarSetor, &QPushButton::clicked, this, [this] { RunHandler([this] { bbLocalizarSetorClick(); }); });
    connect(bbLocalizarSub, &QPushButton::clicked, this, [this] { RunHandler([this] { bbLocalizarSubClick(); }); });
    connect(bbOK, &QPushButton::clicked, this, [this] { RunHandler([this] { bbOKClick(); }); });
    connect(bbCancelar, &QPushButton::clicked, this, [this] { RunHandler([this] { bbCancelarClick(); }); });
}

// Handles the main and the keypad Enter alike. Returning true consumes the key, so it neither
// presses the focused button nor reaches a search box; other events go on to the base.
bool TfrmConsSetorSubSetor::eventFilter(QObject* o, QEvent* e)
{
    if (e->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(e);
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter) {
            // Enter moves to the next control.
            focusNextChild();
            return true;
        }
    }
    return QDialog::eventFilter(o, e);
}

void TfrmConsSetorSubSetor::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    RunHandler([this] { FormShow(); });
}

// Closing both datasets drops rows left by an earlier use, so a search has to come before OK can
// find a sector. The search boxes and the result fields are not touched.
void TfrmConsSetorSubSetor::FormShow()
{
    if (DMClient) {
        for (TClientDataSet* ds : {DMClient->cdsProdutoSetor, DMClient->cdsProdutoSubSetor}) {
            ds->SetFiltered(false);
            ds->Close();
        }
    }
    editIDSetor->setFocus();
}

// Collects the filled boxes into one condition: with both filled a sector must match both, and
// with neither the search lists without a condition on number or description.
void TfrmConsSetorSubSetor::bbLocalizarSetorClick()
{
    SqlFragment f;
    const QString id = editIDSetor->text().trimmed();
    if (!id.isEmpty()) {
        bool ok = false;
        const int n = id.toInt(&ok);
        // A number that does not fit an int, such as 99999999999, adds a false condition and finds
        // nothing. Ignoring it would list sectors the user did not ask for.
        if (ok) f.andWhere(QStringLiteral("IDSETOR = ?"), n);
        else f.append(SqlFragment(QStringLiteral(" and 1=0")));
    }
    if (!edtPesquisaSetor->text().trimmed().isEmpty()) {
        QString literal;
        // Wildcards and the escape character itself are escaped so that they match as typed: 10%_a
        // is raised to 10%_A and becomes the pattern %10\%\_A%. Trimming serves just the empty
        // test above, so outer spaces typed with a word are part of the match.
        for (QChar c : edtPesquisaSetor->text().toUpper()) {
            if (c == QLatin1Char('%') || c == QLatin1Char('_') || c == QLatin1Char('\\')) literal += QLatin1Char('\\');
            literal += c;
        }
        f.andWhere(QStringLiteral("UPPER(DESCRICAO) like ? escape '\\'"), QLatin1Char('%') + literal + QLatin1Char('%'));
    }
    // The ordering has to be appended last, after the conditions it follows in the statement.
    f.append(SqlFragment(QStringLiteral(" order by DESCRICAO")));
    // The listed sub-sectors belong to the earlier search; closing them keeps OK from pairing one
    // with a sector of the new list.
    DMClient->cdsProdutoSubSetor->Close();
    DMClient->SelecionarSetorProdutoSQL(f);
}

void TfrmConsSetorSubSetor::bbLocalizarSubClick()
{
    TClientDataSet* setores = DMClient->cdsProdutoSetor;
    // A sub-sector search needs a current sector row. Active is tested first, so that a dataset
    // not yet opened gets the same message as an empty result.
    if (!setores->Active() || setores->IsEmpty()) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral(" Nenhum SETOR localizado! Antes pesquise um setor válido. "));
        return;
    }
    // The sector is the row current at this click, and the two sub-sector boxes only narrow the
    // search within it.
    DMClient->SelecionarSubSetorPorSetorSQL(setores->FieldByName(QStringLiteral("IDSETOR")).AsInteger(),
                                            TDMClient::CondicaoBuscaSubSetor(editIDSubSetor->text(), edtPesquisaSub->text()));
}

// A sector is required and a sub-sector is optional. With no sector listed, OK ends like Cancel;
// with no sub-sector listed, ID_SubSetor and NomeSubSetor are not written and keep what they held.
void TfrmConsSetorSubSetor::bbOKClick()
{
    TClientDataSet* setores = DMClient->cdsProdutoSetor;
    if (!setores->Active() || setores->IsEmpty()) {
        Confirmou = false;
        reject();
        return;
    }
    ID_Setor = setores->FieldByName(QStringLiteral("IDSETOR")).AsInteger();
    NomeSetor = setores->FieldByName(QStringLiteral("DESCRICAO")).AsString();
    TClientDataSet* subs = DMClient->cdsProdutoSubSetor;
    if (subs->Active() && !subs->IsEmpty()) {
        ID_SubSetor = subs->FieldByName(QStringLiteral("IDSUBSETOR")).AsInteger();
        NomeSubSetor = subs->FieldByName(QStringLiteral("DESCRICAO")).AsString();
    }
    // Set before accept(), so the flag is already right when the dialog reports that it has
    // finished.
    Confirmou = true;
    accept();
}

// Leaves the result fields as they were, so the caller has to go by Confirmou and not by ID_Setor.
void TfrmConsSetorSubSetor::bbCancelarClick()
{
    Confirmou = false;
    reject();
}
