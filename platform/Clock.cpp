#include "platform/Clock.h"

#include <atomic>
#include <mutex>

namespace {
std::mutex m;
QDateTime fixedNow;
}

QDateTime Clock::Now()
{
    std::lock_guard<std::mutex> lock(m);
    return fixedNow.isValid() ? fixedNow : QDateTime::currentDateTime();
}

QDate Clock::Today() { return Now().date(); }

void Clock::SetFixed(const QDateTime& now)
{
    std::lock_guard<std::mutex> lock(m);
    fixedNow = now;
}
