/*
 * Builds a small modal chooser in code and turns the operator's pick into an index. Escolhe fills
 * the radio group, runs the dialog and reads the result once it has closed, while the button
 * handlers record the outcome in bConfirmado.
 */
#include "formparts/uParamRelDinamico.h"
#include "formparts/TRadioGroup.h"
#include "platform/Cursor.h"
#include "platform/DialogService.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

TfParamRelDinamico::TfParamRelDinamico(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fParamRelDinamico"));
    setWindowTitle(QStringLiteral("Escolha o Parâmetro :"));
    auto* root = new QVBoxLayout(this);
    rgTipoParam = new TRadioGroup(QStringLiteral("Tipo de relatório :"), this);
    rgTipoParam->setObjectName(QStringLiteral("rgTipoParam"));
    root->addWidget(rgTipoParam);
    auto* botoes = new QHBoxLayout;
    bbOK = new QPushButton(QStringLiteral("OK"), this);
    bbOK->setObjectName(QStringLiteral("bbOK"));
    bbOK->setDefault(true);
    bbCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    bbCancelar->setObjectName(QStringLiteral("bbCancelar"));
    // Without this, Cancelar would become the default button while it has the focus, and Enter
    // would press it instead of OK.
    bbCancelar->setAutoDefault(false);
    botoes->addStretch();
    botoes->addWidget(bbOK);
    botoes->addWidget(bbCancelar);
    root->addLayout(botoes);
    connect(bbOK, &QPushButton::clicked, this, &TfParamRelDinamico::bbOKClick);
    connect(bbCancelar, &QPushButton::clicked, this, &TfParamRelDinamico::bbCancelarClick);
    // Escape and the window's close button reach QDialog::reject without passing through
    // bbCancelarClick, so a new dialog must start as not confirmed.
    bConfirmado = false;
}

void TfParamRelDinamico::showEvent(QShowEvent* e)
{
    QDialog::showEvent(e);
    BringApplicationToFront();
}

void TfParamRelDinamico::bbOKClick()
{
    bConfirmado = true;
    accept();
}

void TfParamRelDinamico::bbCancelarClick()
{
    bConfirmado = false;
    reject();
}

int TfParamRelDinamico::Escolhe(QWidget* owner, const QStringList& variantes, int inicial)
{
    TfParamRelDinamico dlg(owner);
    dlg.rgTipoParam->Clear();
    for (const QString& v : variantes) dlg.rgTipoParam->Add(v);
    dlg.rgTipoParam->SetItemIndex(inicial);
    Dialogs().ShowModal(&dlg);
    // With three variants, OK on the second gives 1.
    return dlg.bConfirmado ? dlg.rgTipoParam->ItemIndex() : -1;
}
