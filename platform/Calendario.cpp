#include "platform/Calendario.h"

#include <QDate>

QString DiaDaSemana(TDateTime data)
{
    if (data.value() <= 0)
        return QStringLiteral("---");
    static const char* const dias[7] = {"Domingo", "Segunda", "Terça", "Quarta", "Quinta", "Sexta", "Sábado"};
    return QString::fromUtf8(dias[DayOfWeek(data) - 1]);
}

int CalcularIdade(TDateTime nascimento, TDateTime referencia)
{
    // Whole years by the calendar: the age goes up on the birthday itself (one born on 29
    // February, on 1 March of a common year), whatever the time of day of either date.
    const QDate n = nascimento.toQDate();
    const QDate r = referencia.toQDate();
    if (!n.isValid() || !r.isValid()) return 0;
    int anos = r.year() - n.year();
    if (r.month() < n.month() || (r.month() == n.month() && r.day() < n.day())) --anos;
    return anos;
}
