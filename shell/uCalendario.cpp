/*
 * Shows a month calendar with a button to leave. The constructor builds the widgets in Portuguese
 * of Brazil, showing puts the selection on today, and the button first tries to close the page
 * that holds the form and otherwise closes the dialog itself.
 */
#include "shell/uCalendario.h"
#include "platform/Clock.h"
#include "shell/base/FormBaseHooks.h"

#include <QCalendarWidget>
#include <QHBoxLayout>
#include <QPushButton>
#include <QVBoxLayout>

TfCalendario::TfCalendario(QWidget* owner) : QDialog(owner)
{
    setObjectName(QStringLiteral("fCalendario"));
    setWindowTitle(QStringLiteral("Calendário"));
    resize(934, 557);
    auto* root = new QVBoxLayout(this);
    MonthCalendar1 = new QCalendarWidget(this);
    MonthCalendar1->setObjectName(QStringLiteral("MonthCalendar1"));
    QFont f = MonthCalendar1->font();
    f.setPointSize(11);
    MonthCalendar1->setFont(f);
    MonthCalendar1->setLocale(QLocale(QLocale::Portuguese, QLocale::Brazil));
    MonthCalendar1->setStyleSheet(QStringLiteral("QCalendarWidget { border: 2px solid #7a8ca5; }"));
    root->addWidget(MonthCalendar1, 1);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch(1);
    btSair = new QPushButton(QStringLiteral("&Sair"), this);
    btSair->setObjectName(QStringLiteral("btSair"));
    bottom->addWidget(btSair);
    root->addLayout(bottom);
    connect(btSair, &QPushButton::clicked, this, &TfCalendario::btSairClick);
}

void TfCalendario::showEvent(QShowEvent* e)
{
    // Set at each show and not once in the constructor, so a calendar left open in memory
    // overnight comes back on the new day.
    MonthCalendar1->setSelectedDate(Clock::Today());
    QDialog::showEvent(e);
}

void TfCalendario::btSairClick()
{
    // On a page of the main window the page is closed; as a window, the window.
    if (!FormBaseHooks::FechaPagina()(this)) close();
}
