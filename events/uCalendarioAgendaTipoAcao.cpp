/*
 * Asks the user to choose between listing the bookings and adding one, and hands the answer back
 * in bIncluirAgendamento. Both buttons end in accept(), and reject() is routed to the include
 * button, so the caller has to read the flag, since the dialog result is the same for either
 * choice.
 */
#include "events/uCalendarioAgendaTipoAcao.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

TfCalendarioAgendaTipoAcao::TfCalendarioAgendaTipoAcao(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fCalendarioAgendaTipoAcao"));
    setWindowTitle(QStringLiteral("Ação a ser executada"));
    // No border icons: neither close nor help.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint);
    auto* raiz = new QVBoxLayout(this);
    raiz->addWidget(new QLabel(QStringLiteral("Selecione a ações que  deseja executar."), this));
    auto* botoes = new QHBoxLayout;
    bbConsultarAgendamentos = new QPushButton(QStringLiteral("Consultar &Lista de Agendamentos"), this);
    bbConsultarAgendamentos->setObjectName(QStringLiteral("bbConsultarAgendamentos"));
    bbConsultarAgendamentos->setDefault(true);
    bbIncluirAgendamento = new QPushButton(QStringLiteral("&Incluir Novo Agendamento"), this);
    bbIncluirAgendamento->setObjectName(QStringLiteral("bbIncluirAgendamento"));
    // Without this, the button would become the default as soon as it took the focus, and Enter
    // would no longer mean the list.
    bbIncluirAgendamento->setAutoDefault(false);
    botoes->addWidget(bbConsultarAgendamentos);
    botoes->addWidget(bbIncluirAgendamento);
    raiz->addLayout(botoes);
    connect(bbConsultarAgendamentos, &QPushButton::clicked, this, &TfCalendarioAgendaTipoAcao::bbConsultarAgendamentosClick);
    connect(bbIncluirAgendamento, &QPushButton::clicked, this, &TfCalendarioAgendaTipoAcao::bbIncluirAgendamentoClick);
    bIncluirAgendamento = false;  // FormCreate
}

void TfCalendarioAgendaTipoAcao::bbConsultarAgendamentosClick()
{
    // The flag is written before accept(), because accept() ends the dialog and the caller may
    // read it right after.
    bIncluirAgendamento = false;
    accept();
}

void TfCalendarioAgendaTipoAcao::bbIncluirAgendamentoClick()
{
    bIncluirAgendamento = true;
    accept();
}

// Esc is the cancel button: it includes a new booking.
void TfCalendarioAgendaTipoAcao::reject() { bbIncluirAgendamentoClick(); }
