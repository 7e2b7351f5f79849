// The timing every benchmark shares: the best of several rounds, in milliseconds.
#pragma once

#include <QElapsedTimer>
#include <algorithm>
#include <functional>

inline double MelhorTempoMs(int rodadas, const std::function<void()>& trabalho)
{
    double melhor = 1e18;
    for (int i = 0; i < rodadas; ++i) {
        QElapsedTimer t;
        t.start();
        trabalho();
        melhor = std::min(melhor, double(t.nsecsElapsed()) / 1e6);
    }
    return melhor;
}
