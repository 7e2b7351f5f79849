/*
 * Builds a tree from two datasets, the sectors and the sub-sectors of each, and turns the selected
 * node into the dialog's public result fields. The depth of the node, not its text, decides
 * whether a sector or a sub-sector was chosen, and the identifiers are kept as item data. ID_Setor
 * works in both directions: it steers the loading in MontaArvore and later carries the choice, so
 * a caller that reuses the dialog has to set it again before showing it.
 */
#include "formparts/uConsultaSetorSubSetor.h"
#include "data/uDMClient.h"
#include "platform/ClientDataSet.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "shell/base/FormBaseHooks.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace uconsultasetorsubsetor {
// The roles start at Qt::UserRole, the first value Qt leaves to applications, so they cannot
// overwrite the item's text or other built-in data.
enum Papel { kSetor = Qt::UserRole, kSubSetor = Qt::UserRole + 1 };
}

TfConsultaSetorSubSetor::TfConsultaSetorSubSetor(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("fConsultaSetorSubSetor"));
    setWindowTitle(QStringLiteral("Consulta Seto / Sub-Setor"));
    resize(460, 520);
    auto* v = new QVBoxLayout(this);
    TreeView = new QTreeWidget(this);
    TreeView->setObjectName(QStringLiteral("TreeView"));
    TreeView->setHeaderHidden(true);
    TreeView->setToolTip(QStringLiteral("Selecione um Item"));
    v->addWidget(TreeView, 1);
    lblInstrucao = new QLabel(QStringLiteral("Selecione um item e depois clique em  OK..."), this);
    v->addWidget(lblInstrucao);
    auto* h = new QHBoxLayout;
    h->addStretch();
    bbOK = new QPushButton(QStringLiteral("&OK"), this);
    bbOK->setObjectName(QStringLiteral("bbOK"));
    bbOK->setDefault(true);
    bbCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    bbCancelar->setObjectName(QStringLiteral("bbCancelar"));
    h->addWidget(bbOK);
    h->addWidget(bbCancelar);
    v->addLayout(h);
    connect(bbOK, &QPushButton::clicked, this, [this] { RunHandler([this] { bbOKClick(); }); });
    connect(bbCancelar, &QPushButton::clicked, this, [this] { RunHandler([this] { bbCancelarClick(); }); });
    connect(TreeView, &QTreeWidget::itemDoubleClicked, this, [this] { RunHandler([this] { bbOKClick(); }); });
}

void TfConsultaSetorSubSetor::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    // A show event comes each time the dialog is shown, so the tree is built anew each time and an
    // earlier selection is lost.
    RunHandler([this] { FormShow(); });
}

void TfConsultaSetorSubSetor::keyPressEvent(QKeyEvent* e)
{
    // Handled here because QDialog would reject on Escape without touching Confirmou, which starts
    // as true.
    if (e->key() == Qt::Key_Escape) {
        bbCancelarClick();
        return;
    }
    QDialog::keyPressEvent(e);
}

void TfConsultaSetorSubSetor::FormShow()
{
    MontaArvore();
}

void TfConsultaSetorSubSetor::MontaArvore()
{
    using namespace uconsultasetorsubsetor;
    TreeView->clear();
    // The root is added before the check, so the tree shows it even without a data module.
    auto* raiz = new QTreeWidgetItem(TreeView, {QStringLiteral("Setor e Sub-Setor")});
    if (!DMClient) return;
    // A failure while building leaves the tree as far as it got.
    try {
        if (ID_Setor == -1) DMClient->SelecionarTodosSetorProduto_SDS();
        TClientDataSet& setores = *DMClient->sdsProdutoSetor;
        if (!setores.Active()) return;
        // The sub-sector query shares the server module's scratch list: the sectors are read first.
        std::vector<std::pair<int, QString>> lista;
        for (setores.First(); !setores.Eof(); setores.Next())
            lista.emplace_back(setores.FieldByName(QStringLiteral("IDSETOR")).AsInteger(),
                               setores.FieldByName(QStringLiteral("DESCRICAO")).AsString());
        for (const auto& [id, descricao] : lista) {
            // bbOKClick later copies this text into NomeSetor, so the caller receives "3)-BEBIDAS"
            // with the number, not the bare description.
            auto* no = new QTreeWidgetItem(raiz, {QString::number(id) + QStringLiteral(")-") + descricao});
            no->setData(0, kSetor, id);
            // When the selection gives false, the sector stays as a node without children and can
            // still be chosen.
            if (!DMClient->SelecionarSubSetorProduto_SDS(id)) continue;
            TClientDataSet& subs = *DMClient->sdsProdutoSubSetorCons;
            for (subs.First(); !subs.Eof(); subs.Next()) {
                const int sub = subs.FieldByName(QStringLiteral("IDSUBSETOR")).AsInteger();
                auto* folha = new QTreeWidgetItem(
                    no, {QString::number(sub) + QStringLiteral(")-") + subs.FieldByName(QStringLiteral("DESCRICAO")).AsString()});
                folha->setData(0, kSetor, id);
                folha->setData(0, kSubSetor, sub);
            }
        }
    } catch (const EKorva&) {
    }
    TreeView->expandAll();
}

void TfConsultaSetorSubSetor::bbOKClick()
{
    using namespace uconsultasetorsubsetor;
    QTreeWidgetItem* no = TreeView->currentItem();
    int nivel = 0;
    // Counts the ancestors: the root has 0, a sector 1, a sub-sector 2. Sub-sector 7 under sector
    // 3 therefore takes the last branch and gives ID_Setor 3 and ID_SubSetor 7.
    for (QTreeWidgetItem* p = no ? no->parent() : nullptr; p; p = p->parent()) ++nivel;
    if (!no || nivel == 0) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nPor Favor Selecione um Item."));
    } else if (nivel == 1) {
        ID_Setor = no->data(0, kSetor).toInt();
        NomeSetor = no->text(0);
        // -1 together with "Nenhuma" says that a sector was chosen without a sub-sector, and it
        // replaces whatever an earlier choice left here.
        ID_SubSetor = -1;
        NomeSubSetor = QStringLiteral("Nenhuma");
    } else {
        ID_Setor = no->parent()->data(0, kSetor).toInt();
        NomeSetor = no->parent()->text(0);
        ID_SubSetor = no->data(0, kSubSetor).toInt();
        NomeSubSetor = no->text(0);
    }
    Confirmou = true;
    accept();
}

// The identifiers and names keep their former values, so the caller has to look at Confirmou
// before using them.
void TfConsultaSetorSubSetor::bbCancelarClick()
{
    Confirmou = false;
    reject();
}
