#pragma once

#include <algorithm>
#include <chrono>
#include <functional>

/** Manual timing for figures printed beside Google Benchmark's own: the best of several rounds, so
    that a busy shared machine disturbs the figures as little as possible. */
namespace bench_timing
{
constexpr int rounds = 15;
constexpr int blocksPerRound = 400;

inline double secondsFor (const std::function<void (float*)>& process, float* block)
{
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < blocksPerRound; ++i)
        process (block);
    return std::chrono::duration<double> (std::chrono::steady_clock::now() - start).count();
}

/** The best cost per sample of process over blocks of frames samples, in nanoseconds. */
inline double nsPerSample (const std::function<void (float*)>& process, float* block, unsigned long frames)
{
    double best = 1.0e30;
    for (int r = 0; r < rounds; ++r)
        best = std::min (best, secondsFor (process, block));
    return best * 1.0e9 / (blocksPerRound * static_cast<double> (frames));
}

struct Comparison
{
    double oursNsPerSample, anchorNsPerSample, ratio;
};

/** Times ours and the anchor in alternating rounds on the same block. */
inline Comparison compare (const std::function<void (float*)>& ours, const std::function<void (float*)>& anchor,
                           float* block, unsigned long frames)
{
    double bestOurs = 1.0e30, bestAnchor = 1.0e30;
    for (int r = 0; r < rounds; ++r)
    {
        bestOurs = std::min (bestOurs, secondsFor (ours, block));
        bestAnchor = std::min (bestAnchor, secondsFor (anchor, block));
    }
    const double scale = 1.0e9 / (blocksPerRound * static_cast<double> (frames));
    return {bestOurs * scale, bestAnchor * scale, bestOurs / bestAnchor};
}
} // namespace bench_timing
