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

// The typed text's own wildcards stay literal in a LIKE (with escape '\').
inline QString EscapaLike(const QString& s)
{
    QString out;
    for (QChar c : s) {
        if (c == QLatin1Char('\\') || c == QLatin1Char('%') || c == QLatin1Char('_')) out += QLatin1Char('\\');
        out += c;
    }
    return out;
}

}  // namespace eventos
