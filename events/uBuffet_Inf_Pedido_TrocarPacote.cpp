/*
 * Offers the active packages of the company and the prices of the selected one, and puts the
 * choice in the open order set. FormShow fills both lists from the order's present package and
 * price; picking another package reloads the prices through carregaPrecos. bbGravarClick reads the
 * chosen price row again, keeps its value and paying guests for the caller and changes two fields
 * of the order without posting them.
 */
#include "events/uBuffet_Inf_Pedido_TrocarPacote.h"

#include <QComboBox>
#include <QFormLayout>
#include <QLabel>
#include <QSignalBlocker>
#include <QSqlQuery>

#include "data/events/uDM_Eventos_Client.h"
#include "data/uDMClient.h"
#include "data/uDMServer.h"
#include "platform/ClientDataSet.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "shell/base/FormBaseHooks.h"

TfBuffet_Inf_Pedido_TrocarPacote::TfBuffet_Inf_Pedido_TrocarPacote(QWidget* parent) : TfFormBaseLancamentos(parent)
{
    setObjectName(QStringLiteral("fBuffet_Inf_Pedido_TrocarPacote"));
    setWindowTitle(QStringLiteral("Pacotes"));
    auto* f = new QFormLayout(PainelCampos);
    DBLCBoxPacote = new QComboBox(PainelCampos);
    DBLCBoxPacote->setObjectName(QStringLiteral("DBLCBoxPacote"));
    DBLCBoxPrecos = new QComboBox(PainelCampos);
    DBLCBoxPrecos->setObjectName(QStringLiteral("DBLCBoxPrecos"));
    DBLCBoxPacote->setMinimumContentsLength(30);
    DBLCBoxPrecos->setMinimumContentsLength(30);
    f->addRow(QStringLiteral("Pacote do Buffet"), DBLCBoxPacote);
    f->addRow(QStringLiteral("Preços do Pacote selecionado"), DBLCBoxPrecos);
    // activated comes only from the operator's choice, so filling the list in code does not raise
    // the notice about missing prices.
    connect(DBLCBoxPacote, QOverload<int>::of(&QComboBox::activated), this, [this](int) { RunHandler([this] { DBLCBoxPacoteClick(); }); });
}

void TfBuffet_Inf_Pedido_TrocarPacote::FormShow()
{
    LMensagem->setText(QStringLiteral("Trocar o Pacote do Pedido \"Fechado\""));
    TClientDataSet* d = EventosClient().cdsBuffet_Inf_Pedido;
    const int empresa = DMClient ? DMClient->idEmpresa_DM : 0;
    // 0 stands for no order or no package; the searches below then normally find nothing.
    const int atual = d->Active() && !d->IsEmpty() ? d->FieldByName(QStringLiteral("ID_BUFFET_INF_PACOTES")).AsInteger() : 0;
    const int preco = d->Active() && !d->IsEmpty() ? d->FieldByName(QStringLiteral("ID_BUFFET_INF_PACOTES_PRECO")).AsInteger() : 0;
    QSignalBlocker b(DBLCBoxPacote);
    DBLCBoxPacote->clear();
    QSqlQuery q(DMServer->Conexao());
    q.prepare(QStringLiteral("select ID, NOME_PACOTE from BUFFET_INF_PACOTES where ID_EMPRESA = ? and ATIVO = 'S' order by NOME_PACOTE"));
    q.addBindValue(empresa);
    if (q.exec())
        while (q.next()) DBLCBoxPacote->addItem(q.value(1).toString(), q.value(0).toInt());
    // A package no longer active is not in the list: findData gives -1, nothing is selected, and
    // Gravar refuses until a package is picked.
    DBLCBoxPacote->setCurrentIndex(DBLCBoxPacote->findData(atual));
    carregaPrecos(atual);
    // Must follow carregaPrecos, which empties and refills the list.
    DBLCBoxPrecos->setCurrentIndex(DBLCBoxPrecos->findData(preco));
}

// Also runs with a package that has no prices, leaving the list empty. Otherwise Qt selects the
// first item added to an empty combo box, so after a change of package the first price stands
// chosen.
void TfBuffet_Inf_Pedido_TrocarPacote::carregaPrecos(int pacote)
{
    DBLCBoxPrecos->clear();
    QSqlQuery q(DMServer->Conexao());
    q.setNumericalPrecisionPolicy(QSql::HighPrecision);
    // The value is read as text so that it never passes through a floating-point number. A row
    // reads like "Sexta - 50 pagantes - R$ 3500.00".
    q.prepare(QStringLiteral("select ID, DESCRICAO_PERIODO, cast(VALOR as varchar(30)), PAGANTES from BUFFET_INF_PACOTES_PRECOS "
                             "where ID_EMPRESA = ? and ID_BUFFET_INF_PACOTES = ? order by ID"));
    q.addBindValue(DMClient ? DMClient->idEmpresa_DM : 0);
    q.addBindValue(pacote);
    if (!q.exec()) return;
    while (q.next())
        DBLCBoxPrecos->addItem(q.value(1).toString() + QStringLiteral(" - ") + q.value(3).toString() + QStringLiteral(" pagantes - R$ ")
                                   + q.value(2).toString(),
                               q.value(0).toInt());
}

void TfBuffet_Inf_Pedido_TrocarPacote::DBLCBoxPacoteClick()
{
    carregaPrecos(DBLCBoxPacote->currentData().toInt());
    if (DBLCBoxPrecos->count() == 0) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Aviso : \nEste Pacote ainda não contem listagem de Preços.\nDessa forma os Pedidos relacionaso vão apontar \"Erros\""));
    }
}

void TfBuffet_Inf_Pedido_TrocarPacote::bbGravarClick()
{
    // Both lists need a selection: a package without prices cannot be saved.
    if (!DBLCBoxPacote->currentData().isValid() || DBLCBoxPrecos->currentIndex() < 0) {
        BringApplicationToFront();
        ShowMessage(QStringLiteral("Atenção...\nÉ necessário informar o Preço do Pacote \"selecionado\"."));
        return;
    }
    TClientDataSet* d = EventosClient().cdsBuffet_Inf_Pedido;
    const int preco = DBLCBoxPrecos->currentData().toInt();
    QSqlQuery q(DMServer->Conexao());
    // The price is read anew by its ID, since the list item holds only a display text and that ID.
    q.prepare(QStringLiteral("select cast(VALOR as varchar(30)), PAGANTES from BUFFET_INF_PACOTES_PRECOS where ID = ? and ID_EMPRESA = ?"));
    q.addBindValue(preco);
    q.addBindValue(DMClient ? DMClient->idEmpresa_DM : 0);
    // Thrown before the order set is touched, so a price row that has vanished leaves the order
    // unchanged.
    if (!q.exec() || !q.next()) throw EDatabaseError(QStringLiteral("Preços do Pacote"));
    ValorPreco = Money::parse(q.value(0).toString());
    PagantesPreco = q.value(1).toInt();
    // A set already in edit or insert keeps its buffer and the changes in it.
    if (d->State() == TDataSetState::dsBrowse) d->Edit();
    // Package and price are set together, because the price row belongs to one package.
    d->FieldByName(QStringLiteral("ID_BUFFET_INF_PACOTES")).SetAsInteger(DBLCBoxPacote->currentData().toInt());
    d->FieldByName(QStringLiteral("ID_BUFFET_INF_PACOTES_PRECO")).SetAsInteger(preco);
    bConfirmar = true;
    accept();
}

// Returns before any field of the order is changed, as only Gravar writes to the set.
void TfBuffet_Inf_Pedido_TrocarPacote::bbCancelarClick()
{
    bConfirmar = false;
    TfFormBaseLancamentos::bbCancelarClick();
}
