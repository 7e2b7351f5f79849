/*
 * Lets the user pick a start and an end date and records in bConfirmado whether they were
 * confirmed. Both dates start at today, and the two button handlers set the flag before closing
 * the dialog, so the caller can read it together with the dates once the modal run ends.
 */
#include "reports/uParamPeriodo.h"
#include "platform/Clock.h"

#include <QDateEdit>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>

TfrmParamPeriodo::TfrmParamPeriodo(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("frmParamPeriodo"));
    setWindowTitle(QStringLiteral("Filtrar Período"));
    auto* root = new QGridLayout(this);
    lblDescricao = new QLabel(QStringLiteral("Período de :"), this);
    lblDescricao->setObjectName(QStringLiteral("lblDescricao"));
    root->addWidget(lblDescricao, 0, 0, 1, 4);
    root->addWidget(new QLabel(QStringLiteral("Período de :"), this), 1, 0);
    dtpInicio = new QDateEdit(this);
    dtpInicio->setObjectName(QStringLiteral("dtpInicio"));
    dtpFim = new QDateEdit(this);
    dtpFim->setObjectName(QStringLiteral("dtpFim"));
    for (QDateEdit* e : {dtpInicio, dtpFim}) {
        e->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
        e->setCalendarPopup(true);
        e->setDate(Clock::Today());
    }
    root->addWidget(dtpInicio, 1, 1);
    root->addWidget(new QLabel(QStringLiteral("à"), this), 1, 2);
    root->addWidget(dtpFim, 1, 3);
    auto* botoes = new QHBoxLayout;
    bbVisualizar = new QPushButton(QStringLiteral("&Visualizar"), this);
    bbVisualizar->setObjectName(QStringLiteral("bbVisualizar"));
    bbVisualizar->setDefault(true);
    bbCancelar = new QPushButton(QStringLiteral("&Cancelar"), this);
    bbCancelar->setObjectName(QStringLiteral("bbCancelar"));
    // Without auto-default, Enter still triggers Visualizar while the focus is on Cancelar.
    bbCancelar->setAutoDefault(false);
    botoes->addStretch();
    botoes->addWidget(bbVisualizar);
    botoes->addWidget(bbCancelar);
    root->addLayout(botoes, 2, 0, 1, 4);
    connect(bbVisualizar, &QPushButton::clicked, this, &TfrmParamPeriodo::bbVisualizarClick);
    connect(bbCancelar, &QPushButton::clicked, this, &TfrmParamPeriodo::bbCancelarClick);
    // Closing with Escape runs neither button handler, so the flag has to start as false for that
    // to count as not confirmed.
    bConfirmado = false;
}

void TfrmParamPeriodo::bbVisualizarClick()
{
    // Set before accept(), because the caller goes on as soon as the modal loop ends.
    bConfirmado = true;
    accept();
}

void TfrmParamPeriodo::bbCancelarClick()
{
    bConfirmado = false;
    reject();
}
