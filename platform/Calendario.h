// Calendar facts of a date in the program's terms: the name of its weekday and a person's age.
#pragma once

#include <QString>

#include "platform/DateTime.h"

// "Domingo" .. "Sábado"; "---" for a date of zero or less.
QString DiaDaSemana(TDateTime data);
// Age in whole years on the reference date.
int CalcularIdade(TDateTime nascimento, TDateTime referencia);
