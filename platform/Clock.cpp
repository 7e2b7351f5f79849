/*
 * Answers date and time questions from a mutex-guarded fixed value when that is valid, otherwise
 * from the system clock. Its waits keep Qt events flowing: Pausa alternates event processing with
 * short sleeps until a deadline. Aguarda hands the wait to an installed sleeper, or else to Pausa.
 */
#include "platform/Clock.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QThread>
#include <atomic>
#include <mutex>

namespace {
std::mutex m;
QDateTime fixedNow;
std::atomic<bool> pausas{true};
std::function<void(int)>& sleeper() { static std::function<void(int)> f; return f; }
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

void Clock::SetPausas(bool ligadas) { pausas = ligadas; }
bool Clock::PausasLigadas() { return pausas; }

void Clock::Pausa(int ms)
{
    if (!pausas || ms <= 0) {
        if (QCoreApplication::instance()) QCoreApplication::processEvents();
        return;
    }
    QDeadlineTimer prazo(ms);
    do {
        if (QCoreApplication::instance()) QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        // The time left is read again because handling events may have used it up: with 4 ms left
        // this sleeps 4, not 10.
        if (prazo.remainingTime() > 0) QThread::msleep(quint64(qMin<qint64>(10, prazo.remainingTime())));
    } while (!prazo.hasExpired());
}

void Clock::SetAguarda(std::function<void(int ms)> f) { sleeper() = std::move(f); }

void Clock::Aguarda(int ms)
{
    if (ms <= 0) return;
    if (sleeper()) {
        sleeper()(ms);
        return;
    }
    Pausa(ms);
}
