/*
 * Fills a set in memory with the company's menu items, lays the order's present extra menu over it
 * and, on saving, writes the marked rows back to the database. The constructor builds the fields
 * and the grid and loads the items; FormShow then marks what the order has, so the caller's order
 * list must be open by then. Clicks and cell editors change only the set in memory. The database
 * is touched by bbGravarClick alone, which may first have the order itself saved.
 */
#include "events/uBuffet_Inf_Opcao_Cardapio.h"

#include "data/Transacao.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "data/events/uDM_Eventos_Client.h"
#include "platform/ClientDataSet.h"
#include "platform/Clock.h"
#include "platform/DataSetTableModel.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "formparts/CadastroControles.h"
#include "shell/base/FormBaseHooks.h"

#include <QApplication>
#include <QComboBox>
#include <QHeaderView>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QStyledItemDelegate>
#include <QTableView>
#include <QVBoxLayout>

namespace ubuffetopcaocardapio {

// These texts are both what the grid shows and what the set holds; the marks and courtesies are
// compared with them, so the code must use the constants and not texts of its own.
const QString kSim = QStringLiteral("Sim");
const QString kNao = QStringLiteral("Não");
const QString kPerguntaInclusao = QStringLiteral(
    "Confirmação:\nPedido com Status de Inclusão, se desejar efetuar este processo o Pedido será \"SALVO\".\n"
    "Deseja continuar a gravar as Opções do Cardápio ?");

// The "Marcar" column: a check box inside the cell, inset by 2 pixels.
class TDelegateMarcar : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    // Draws the cell in two passes: the style's normal item for background and selection, then the
    // check box over it. It only paints; the mark changes in DBGridCardapioCellClick.
    void paint(QPainter* p, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        QStyleOptionViewItem fundo = option;
        initStyleOption(&fundo, index);
        // Without this the word "Sim" or "Não" would show behind the box.
        fundo.text.clear();
        const QWidget* w = option.widget;
        QStyle* st = w ? w->style() : QApplication::style();
        st->drawControl(QStyle::CE_ItemViewItem, &fundo, p, w);
        QStyleOptionButton caixa;
        // A cell of 100 by 24 pixels leaves 96 by 20 for the box.
        caixa.rect = option.rect.adjusted(2, 2, -2, -2);
        caixa.state = QStyle::State_Enabled
            | (index.data().toString().trimmed() == kSim ? QStyle::State_On : QStyle::State_Off);
        st->drawControl(QStyle::CE_CheckBox, &caixa, p, w);
    }
};

// The "Cortesia" column: a pick list of "Sim" and "Não".
class TDelegateCortesia : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem&, const QModelIndex&) const override
    {
        auto* c = new QComboBox(parent);
        // The order matters: setEditorData picks by position, 0 for "Sim" and 1 for "Não".
        c->addItems({kSim, kNao});
        return c;
    }
    void setEditorData(QWidget* editor, const QModelIndex& index) const override
    {
        auto* c = static_cast<QComboBox*>(editor);
        // Any text other than "Sim", an empty one included, opens the list on "Não".
        c->setCurrentIndex(index.data(Qt::EditRole).toString().trimmed() == kSim ? 0 : 1);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override
    {
        // Hands over the text and not the position, since the field holds the word.
        model->setData(index, static_cast<QComboBox*>(editor)->currentText(), Qt::EditRole);
    }
};

}  // namespace ubuffetopcaocardapio

using namespace ubuffetopcaocardapio;

// The order of the steps counts: the fields must exist before the grid is bound, the grid before
// ColunaDe can find a column, and all of it before FormCreate fills the set.
TfBuffet_Inf_Opcao_Cardapio::TfBuffet_Inf_Opcao_Cardapio(QWidget* parent) : TfFormBaseLancamentos(parent)
{
    setObjectName(QStringLiteral("fBuffet_Inf_Opcao_Cardapio"));
    setWindowTitle(QStringLiteral("Opções de Cardápio"));
    LMensagem->setText(QStringLiteral("Selecione o que deseja adicionar no pedido."));
    bbGravar->setText(QStringLiteral("Gravar Selecionados"));
    cdsOpcoes = new TClientDataSet(QStringLiteral("cdsOpcoes"), this);
    // Kept in the set though hidden: FormShow finds rows by it and the insert stores it as
    // ID_CARDAPIO.
    cdsOpcoes->AddField(QStringLiteral("id"), TFieldType::ftInteger).SetVisible(false);
    // Wide enough for the whole description of a menu item.
    cdsOpcoes->AddField(QStringLiteral("Descricao"), TFieldType::ftString, 80).SetDisplayLabel(QStringLiteral("Descricao"));
    cdsOpcoes->AddField(QStringLiteral("Unidade"), TFieldType::ftString, 20).SetDisplayLabel(QStringLiteral("Unidade"));
    TField& qtd = cdsOpcoes->AddField(QStringLiteral("Quantidade"), TFieldType::ftBCD);
    qtd.SetDisplayLabel(QStringLiteral("Quantidade"));
    qtd.SetDisplayFormat(QStringLiteral("#,##0.00"));
    TField& valor = cdsOpcoes->AddField(QStringLiteral("Valor"), TFieldType::ftBCD);
    valor.SetDisplayLabel(QStringLiteral("Valor"));
    valor.SetDisplayFormat(QStringLiteral("R$ #,##0.00"));
    cdsOpcoes->AddField(QStringLiteral("Cortesia"), TFieldType::ftString, 20).SetDisplayLabel(QStringLiteral("Cortesia"));
    cdsOpcoes->AddField(QStringLiteral("Check"), TFieldType::ftString, 20).SetDisplayLabel(QStringLiteral("Marcar"));

    auto* lay = new QVBoxLayout(PainelCampos);
    lay->setContentsMargins(0, 0, 0, 0);
    DBGridCardapio = new QTableView(PainelCampos);
    DBGridCardapio->setObjectName(QStringLiteral("DBGridCardapio"));
    lay->addWidget(DBGridCardapio);
    modeloOpcoes = BindGrid(DBGridCardapio, cdsOpcoes);
    // "Check" is left out on purpose of the list: it is toggled by a click, and an editor there
    // would let free text in.
    modeloOpcoes->SetEditableFields({QStringLiteral("Quantidade"), QStringLiteral("Valor"), QStringLiteral("Cortesia")});
    DBGridCardapio->setSelectionBehavior(QAbstractItemView::SelectItems);
    DBGridCardapio->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed
                                    | QAbstractItemView::SelectedClicked | QAbstractItemView::AnyKeyPressed);
    DBGridCardapio->horizontalHeader()->setStretchLastSection(false);
    // The delegates are tied to a column number found now, so a later change in which fields are
    // visible would put them on the wrong column.
    DBGridCardapio->setItemDelegateForColumn(ColunaDe(QStringLiteral("Check")), new TDelegateMarcar(DBGridCardapio));
    DBGridCardapio->setItemDelegateForColumn(ColunaDe(QStringLiteral("Cortesia")), new TDelegateCortesia(DBGridCardapio));
    connect(DBGridCardapio, &QTableView::clicked, this,
            [this](const QModelIndex& i) { RunHandler([this, i] { DBGridCardapioCellClick(i); }); });
    resize(760, 480);
    FormCreate();
}

// Goes through the grid's columns and compares the field behind each, because hidden fields shift
// the numbers: with id hidden, "Check" is field 6 but column 5.
int TfBuffet_Inf_Opcao_Cardapio::ColunaDe(const QString& campo) const
{
    for (int c = 0; c < modeloOpcoes->columnCount(); ++c) {
        const int f = modeloOpcoes->FieldIndexOfColumn(c);
        if (f >= 0 && cdsOpcoes->Fields(f).FieldName() == campo) return c;
    }
    return -1;
}

// Starts the set anew with one row for each item of the company, none of them marked.
void TfBuffet_Inf_Opcao_Cardapio::FormCreate()
{
    bConfirmar = false;
    cdsOpcoes->Close();
    cdsOpcoes->CreateDataSet();
    TDM_Eventos_Client& ev = EventosClient();
    // The unit names come through the menu item's look-up of the units.
    ev.cdsBuffet_Inf_Unidade->Close();
    ev.cdsBuffet_Inf_Unidade->Open();
    TClientDataSet& card = *ev.cdsBuffet_Inf_Cardapio;
    card.Close();
    card.Open();
    // Without the client module the company is 0, and only items stored under 0 would be listed.
    const int empresa = DMClient ? DMClient->idEmpresa_DM : 0;
    // Keeps the grid from following the cursor through each appended row; every DisableControls
    // needs its EnableControls.
    cdsOpcoes->DisableControls();
    for (card.First(); !card.Eof(); card.Next()) {
        // Only the company's own items: the order's extra menu is read through them.
        if (card.FieldByName(QStringLiteral("ID_EMPRESA")).AsInteger() != empresa) continue;
        cdsOpcoes->Append();
        cdsOpcoes->FieldByName(QStringLiteral("id")).SetAsInteger(card.FieldByName(QStringLiteral("ID")).AsInteger());
        cdsOpcoes->FieldByName(QStringLiteral("Descricao")).SetAsString(card.FieldByName(QStringLiteral("DESCRICAO")).AsString());
        cdsOpcoes->FieldByName(QStringLiteral("Unidade")).SetAsString(card.FieldByName(QStringLiteral("lookupUnidade")).AsString());
        // The quantity starts at zero and the price at the menu's own; FormShow replaces both for
        // items the order already has.
        cdsOpcoes->FieldByName(QStringLiteral("Quantidade")).SetAsMoney(Money());
        cdsOpcoes->FieldByName(QStringLiteral("Valor")).SetAsMoney(card.FieldByName(QStringLiteral("VALOR")).AsMoney());
        cdsOpcoes->FieldByName(QStringLiteral("Cortesia")).SetAsString(kNao);
        cdsOpcoes->FieldByName(QStringLiteral("Check")).SetAsString(kNao);
        cdsOpcoes->Post();
    }
    cdsOpcoes->First();
    cdsOpcoes->EnableControls();
}

void TfBuffet_Inf_Opcao_Cardapio::FormShow()
{
    TfFormBaseLancamentos::FormShow();
    // What the order already has (the list the order form loaded) comes marked.
    TClientDataSet& atual = *EventosClient().cdsConsulta_Buffet_inf_Ped_Card_Adic;
    // With no list loaded the items stay as FormCreate left them, all unmarked.
    if (!atual.Active()) return;
    cdsOpcoes->DisableControls();
    for (atual.First(); !atual.Eof(); atual.Next()) {
        // An order row whose item is not among those offered is passed over.
        if (!cdsOpcoes->Locate(QStringLiteral("id"), atual.FieldByName(QStringLiteral("ID_CARDAPIO")).AsInteger())) continue;
        cdsOpcoes->Edit();
        cdsOpcoes->FieldByName(QStringLiteral("Quantidade")).SetAsMoney(atual.FieldByName(QStringLiteral("QUANTIDADE")).AsMoney());
        // The order's own price wins over the menu's, so a price agreed earlier survives a later
        // change of the menu.
        cdsOpcoes->FieldByName(QStringLiteral("Valor")).SetAsMoney(atual.FieldByName(QStringLiteral("VALOR")).AsMoney());
        // The table holds "S" or "N", the grid the whole word; bbGravarClick turns it back.
        cdsOpcoes->FieldByName(QStringLiteral("Cortesia"))
            .SetAsString(atual.FieldByName(QStringLiteral("CORTESIA")).AsString().trimmed() == QLatin1String("S") ? kSim : kNao);
        cdsOpcoes->FieldByName(QStringLiteral("Check")).SetAsString(kSim);
        cdsOpcoes->Post();
    }
    cdsOpcoes->First();
    cdsOpcoes->EnableControls();
}

// Toggles the mark of the clicked row; clicks in other columns are left to the grid's editors.
void TfBuffet_Inf_Opcao_Cardapio::DBGridCardapioCellClick(const QModelIndex& index)
{
    if (!index.isValid() || index.column() != ColunaDe(QStringLiteral("Check")) || cdsOpcoes->IsEmpty()) return;
    // Grid rows count from 0 and records from 1: a click on row 0 goes to record 1.
    cdsOpcoes->SetRecNo(index.row() + 1);
    cdsOpcoes->Edit();
    TField& c = cdsOpcoes->FieldByName(QStringLiteral("Check"));
    c.SetAsString(c.AsString().trimmed() == kSim ? kNao : kSim);
    cdsOpcoes->Post();
}

// Each early return leaves the dialog open with the marks intact, so the operator can try again;
// only a successful commit closes it.
void TfBuffet_Inf_Opcao_Cardapio::bbGravarClick()
{
    // An open cell editor hands its text over as the focus leaves it.
    DBGridCardapio->setFocus();
    // A row still being edited is posted, so that the loop below reads its new values.
    if (cdsOpcoes->State() != TDataSetState::dsBrowse) cdsOpcoes->Post();
    TClientDataSet& pedido = *EventosClient().cdsBuffet_Inf_Pedido;
    if (pedido.State() == TDataSetState::dsInsert) {
        // The extra menu rows name a stored order: the order is saved first, as the order form saves it.
        if (MessageDlg(kPerguntaInclusao, MsgType::Confirmation, mbYesNo, mbNo) != ModalResult::Yes) return;
        // This save ends before the transaction below begins, so a rollback there does not undo
        // the order. iID_Pedido is read only afterwards and must by then hold the stored order's
        // number.
        if (!GravarPedido || !GravarPedido()) return;
    } else if (pedido.State() != TDataSetState::dsEdit && pedido.Active() && !pedido.IsEmpty()) {
        // A stored order merely being browsed is put in edit, and nothing here posts it. A set
        // that is closed, empty or already in edit is left alone.
        pedido.Edit();
    }
    const int empresa = DMClient->idEmpresa_DM;
    const QString rotulo = QStringLiteral("Gravar Opções do Cardápio");
    bool feito = false;
    {
        TTransacao t(DMServer);
        // Deleting first makes the result exactly the marked rows: an order with items 3 and 7,
        // saved with 7 and 9 marked, ends with 7 and 9. With nothing marked the extra menu ends
        // empty.
        bool ok = DMClient->Executa(QStringLiteral("delete from BUFFET_INF_PED_CARD_ADIC where ID_EMPRESA = ? and ID_PEDIDO = ?"),
                                    {empresa, iID_Pedido}, rotulo);
        // Taken once, so that all rows of one save carry the same DATA_ALT.
        const QDateTime agora = Clock::Now();
        // The first failed insert clears ok and ends the loop, which leads to the rollback.
        for (cdsOpcoes->First(); ok && !cdsOpcoes->Eof(); cdsOpcoes->Next()) {
            if (cdsOpcoes->FieldByName(QStringLiteral("Check")).AsString().trimmed() != kSim) continue;
            // "Sim" becomes "S"; any text not starting with that letter, an empty one included, is
            // stored as "N".
            const QString cortesia = cdsOpcoes->FieldByName(QStringLiteral("Cortesia")).AsString().trimmed().left(1).toUpper();
            ok = DMClient->Executa(
                QStringLiteral("insert into BUFFET_INF_PED_CARD_ADIC (ID_PEDIDO, ID_EMPRESA, ID_CARDAPIO, QUANTIDADE, VALOR, CORTESIA, "
                               "DATA_ALT) values (?, ?, ?, ?, ?, ?, ?)"),
                {iID_Pedido, empresa, cdsOpcoes->FieldByName(QStringLiteral("id")).AsInteger(),
                 cdsOpcoes->FieldByName(QStringLiteral("Quantidade")).AsMoney().toSqlText(2),
                 cdsOpcoes->FieldByName(QStringLiteral("Valor")).AsMoney().toSqlText(2), cortesia == QLatin1String("S") ? QStringLiteral("S") : QStringLiteral("N"), agora},
                rotulo);
        }
        if (ok) {
            try {
                t.Commit();
                // Set only after Commit returns: a commit that throws shows its message and leaves
                // feito false.
                feito = true;
            } catch (const EKorva& e) {
                TDMClientBase::MostraErroSQL(rotulo, e.message());
            }
        } else {
            t.Rollback();
        }
    }
    if (!feito) return;
    bConfirmar = true;
    accept();
}

// Clears the flag before the base class handles the cancel, so a caller reading bConfirmar sees
// that nothing was saved.
void TfBuffet_Inf_Opcao_Cardapio::bbCancelarClick()
{
    bConfirmar = false;
    TfFormBaseLancamentos::bbCancelarClick();
}
