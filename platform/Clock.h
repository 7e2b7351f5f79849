// The program's idea of "now": the system clock, or a fixed time set by a test.
#pragma once

#include <QDate>
#include <QDateTime>

namespace Clock {
QDateTime Now();
QDate Today();
// Fixes "now" (tests); an invalid value returns to the system clock.
void SetFixed(const QDateTime& now);
}
