#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <functional>
#include <vector>

/** What the unit benchmarks share: the block they process, and manual timing for figures printed
    beside Google Benchmark's own, the best of several rounds, so that a busy shared machine disturbs
    the figures as little as possible. */
namespace bench_support
{
constexpr double sampleRate = 48000.0;
constexpr unsigned long blockFrames = 512;

/** A block of two sines, well inside full scale. */
inline std::vector<float> testSignal()
{
    std::vector<float> signal (blockFrames);
    for (unsigned long i = 0; i < blockFrames; ++i)
        signal[i] = 0.5f * static_cast<float> (std::sin (0.05 * static_cast<double> (i)) + std::sin (0.731 * i));
    return signal;
}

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
/** Google Benchmark's loop over the test block, then the best cost per sample as "ns_per_sample". */
inline void measure (benchmark::State& state, const std::function<void (float*)>& process)
{
    auto signal = testSignal();
    for (auto _ : state)
    {
        process (signal.data());
        benchmark::DoNotOptimize (signal.data());
    }
    state.counters["ns_per_sample"] = nsPerSample (process, signal.data(), blockFrames);
}
} // namespace bench_support
