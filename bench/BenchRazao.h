// The line scripts/bench.sh reads of each measured ratio, printed beside the benchmark's own
// words: "bench-ratio", the measure, the ratio and the target it must not exceed ("-" where
// the benchmark sets none), separated by tabs.
#pragma once

#include <cstdio>

inline void LinhaDaRazao(const char* medida, double razao, double meta = 0)
{
    if (meta > 0)
        std::printf("bench-ratio\t%s\t%.2f\t%.2f\n", medida, razao, meta);
    else
        std::printf("bench-ratio\t%s\t%.2f\t-\n", medida, razao);
    std::fflush(stdout);
}
