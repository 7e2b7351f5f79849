// The program's idea of "now": the system clock, or a fixed time set by a test.
#pragma once

#include <QDate>
#include <QDateTime>
#include <functional>

namespace Clock {
QDateTime Now();
QDate Today();
// Fixes "now" (tests); an invalid value returns to the system clock.
void SetFixed(const QDateTime& now);

// The fixed waits of the forms (a wait window painted before the work starts, a pause
// between two steps): lets the program answer for `ms` milliseconds. Tests switch the
// waits off (SetPausas(false)): pending events are still processed once, without waiting.
void Pausa(int ms);
void SetPausas(bool ligadas);
bool PausasLigadas();

// A wait the program imposes (after repeated wrong passwords): lets the program answer for
// `ms` milliseconds, as Pausa does. A test installs its own sleeper (SetAguarda), which hears
// each wait instead of sleeping; an empty function returns to the default.
void Aguarda(int ms);
void SetAguarda(std::function<void(int ms)> sleeper);
}
