// Small pieces the buffet forms share: the period pickers of their query pages and the search
// text made literal inside a LIKE pattern.
#pragma once

#include <QDateEdit>
#include <QString>

#include "platform/Clock.h"

namespace eventos {

// A date picker of a query page (calendar popup, dd/MM/yyyy, today).
inline QDateEdit* CampoData(QWidget* pai, const char* nome)
{
    auto* d = new QDateEdit(pai);
    d->setObjectName(QString::fromLatin1(nome));
    d->setCalendarPopup(true);
    d->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    d->setDate(Clock::Today());
    return d;
}

}  // namespace eventos
