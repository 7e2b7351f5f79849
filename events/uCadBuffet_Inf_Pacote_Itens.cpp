/*
 * Runs the two entry dialogs for the child rows of a package, one for an item and one for a price,
 * each bound to a dataset of the events data module. Opening a dialog for a new row fills in the
 * company and the package it belongs to. The save checks the required description, brings the
 * typed text into the record and stamps DATA_ALT, then leaves the writing to the base class.
 */
#include "events/uCadBuffet_Inf_Pacote_Itens.h"

#include "data/uDMServer.h"
#include "data/events/uDM_Eventos_Client.h"
#include "platform/ClientDataSet.h"
#include "platform/Cursor.h"
#include "platform/Clock.h"
#include "platform/DialogService.h"
#include "platform/Exceptions.h"
#include "formparts/CadastroControles.h"
#include "shell/base/DBControls.h"

#include <QFormLayout>

namespace ucadbuffetpacoteitens {

// The panel becomes the Qt parent and owns the edit, so the caller keeps the pointer but must not
// delete it.
TDBEdit* campoItens(QWidget* painel, QFormLayout* lay, TClientDataSet* ds, const char* nome, const QString& coluna, const QString& rotulo)
{
    auto* e = new TDBEdit(ds, coluna, painel);
    e->setObjectName(QString::fromLatin1(nome));
    lay->addRow(rotulo, e);
    return e;
}

// Stops the save with the message and the focus on the field.
void exigeItens(TDBEdit* e, const QString& mensagem)
{
    // Blanks count as empty: a text of three spaces is refused, while " A " passes and is not
    // changed here.
    if (!e->text().trimmed().isEmpty()) return;
    BringApplicationToFront();
    ShowMessage(mensagem);
    e->setFocus();
    // Abort leaves by an exception, so nothing after the check in bbGravarClick runs and the
    // record is neither stamped nor written.
    Abort();
}

}  // namespace ucadbuffetpacoteitens

using namespace ucadbuffetpacoteitens;


TfCadBuffet_Inf_Pacote_Itens::TfCadBuffet_Inf_Pacote_Itens(QWidget* parent) : TfFormBaseLancamentos(parent)
{
    setObjectName(QStringLiteral("fCadBuffet_Inf_Pacote_Itens"));
    setWindowTitle(QStringLiteral("Item do Pacote"));
    TClientDataSet* ds = EventosClient().cdsBuffet_inf_pacotes_itens;
    SetDsPrinc(ds);
    auto* lay = new QFormLayout(PainelCampos);
    DBEditDescricao = campoItens(PainelCampos, lay, ds, "DBEditDescricao", QStringLiteral("DESCRICAO_ITEM"), QStringLiteral("Descrição do Item"));
    DBEditDescricao->setMaxLength(60);
    resize(480, 160);
}

void TfCadBuffet_Inf_Pacote_Itens::FormShow()
{
    TfFormBaseLancamentos::FormShow();
    TClientDataSet* ds = dsPrinc();
    // A row being changed already has its company and package. The base FormShow has to run first,
    // because nothing here puts the dataset into insertion.
    if (bInserir) {
        ds->FieldByName(QStringLiteral("ID_EMPRESA")).SetAsInteger(iID_Empresa);
        ds->FieldByName(QStringLiteral("ID_BUFFET_INF_PACOTES")).SetAsInteger(iID_Pacote);
    }
    DBEditDescricao->setFocus();
}

void TfCadBuffet_Inf_Pacote_Itens::bbGravarClick()
{
    exigeItens(DBEditDescricao, QStringLiteral("Atenção...\nÉ necessário informar a Descrição."));
    UpdateRecordOf(this, dsPrinc());
    dsPrinc()->FieldByName(QStringLiteral("DATA_ALT")).SetAsDateTime(Clock::Now());
    TfFormBaseLancamentos::bbGravarClick();
}

TfCadBuffet_Inf_Pacotes_Precos::TfCadBuffet_Inf_Pacotes_Precos(QWidget* parent) : TfFormBaseLancamentos(parent)
{
    setObjectName(QStringLiteral("fCadBuffet_Inf_Pacotes_Precos"));
    setWindowTitle(QStringLiteral("Preço do Pacote"));
    TClientDataSet* ds = EventosClient().cdsBuffet_inf_pac_Precos;
    SetDsPrinc(ds);
    auto* lay = new QFormLayout(PainelCampos);
    DBEditPagantes = campoItens(PainelCampos, lay, ds, "DBEditPagantes", QStringLiteral("PAGANTES"), QStringLiteral("Pagantes"));
    DBEditPeriodo = campoItens(PainelCampos, lay, ds, "DBEditPeriodo", QStringLiteral("DESCRICAO_PERIODO"), QStringLiteral("Descrição do Período"));
    DBEditPeriodo->setMaxLength(60);
    DBEditValor = campoItens(PainelCampos, lay, ds, "DBEditValor", QStringLiteral("VALOR"), QStringLiteral("Valor Pacote"));
    resize(480, 200);
}

void TfCadBuffet_Inf_Pacotes_Precos::FormShow()
{
    TfFormBaseLancamentos::FormShow();
    TClientDataSet* ds = dsPrinc();
    if (bInserir) {
        ds->FieldByName(QStringLiteral("ID_EMPRESA")).SetAsInteger(iID_Empresa);
        ds->FieldByName(QStringLiteral("ID_BUFFET_INF_PACOTES")).SetAsInteger(iID_Pacote);
        // A new price starts with 0 in value and guests, so neither is left null if the user
        // passes over them.
        ds->FieldByName(QStringLiteral("VALOR")).SetValue(0);
        ds->FieldByName(QStringLiteral("PAGANTES")).SetAsInteger(0);
    }
    DBEditPagantes->setFocus();
}

void TfCadBuffet_Inf_Pacotes_Precos::bbGravarClick()
{
    // Only the period is required; value and guests are not checked here and may stay 0.
    exigeItens(DBEditPeriodo, QStringLiteral("Atenção...\nÉ necessário informar a Descrição."));
    UpdateRecordOf(this, dsPrinc());
    dsPrinc()->FieldByName(QStringLiteral("DATA_ALT")).SetAsDateTime(Clock::Now());
    TfFormBaseLancamentos::bbGravarClick();
}
