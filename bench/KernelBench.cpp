#include "Engine/VeltraneDSPKernel.h"
#include "Engine/VeltraneParameterList.h"

#include "Instrument/BufferList.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdlib>
#include <memory>
#include <new>
#include <vector>

// The whole effect kernel at 48 kHz stereo, as the host drives it: the mean cost per sample, the real-time
// factor (seconds of audio per second of CPU on one core) and the worst single block as a fraction of its
// real-time budget; and the memory one instance allocates.

namespace
{
std::atomic<bool> countingAllocations{false};
std::atomic<std::size_t> allocatedBytes{0};
std::atomic<std::size_t> allocationCount{0};

void* countedAllocation (std::size_t size)
{
    if (countingAllocations.load (std::memory_order_relaxed))
    {
        allocatedBytes.fetch_add (size, std::memory_order_relaxed);
        allocationCount.fetch_add (1, std::memory_order_relaxed);
    }
    if (void* p = std::malloc (size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
} // namespace

// Every allocation of the program passes here, so that the kernel's own can be counted.
void* operator new (std::size_t size)
{
    return countedAllocation (size);
}
void* operator new[] (std::size_t size)
{
    return countedAllocation (size);
}
void operator delete (void* p) noexcept
{
    std::free (p);
}
void operator delete[] (void* p) noexcept
{
    std::free (p);
}
void operator delete (void* p, std::size_t) noexcept
{
    std::free (p);
}
void operator delete[] (void* p, std::size_t) noexcept
{
    std::free (p);
}

namespace
{
namespace id = VeltraneParameterId;

constexpr double rate = 48000.0;
constexpr std::size_t signalLength = 2 * 48000;

/** A sung-like tone with a little noise: something to track, to follow and to delay. */
std::vector<float> testSignal (int channel)
{
    std::vector<float> s (signalLength);
    std::uint32_t state = 12345u + static_cast<std::uint32_t> (channel);
    for (std::size_t i = 0; i < signalLength; ++i)
    {
        const double t = static_cast<double> (i) / rate;
        const double hertz = 196.0 * (1.0 + 0.01 * std::sin (2.0 * M_PI * 5.0 * t));
        state = state * 1664525u + 1013904223u;
        const float hiss = 0.02f * (static_cast<float> (state >> 8) / 8388608.0f - 1.0f);
        s[i] = 0.4f * static_cast<float> (std::sin (2.0 * M_PI * hertz * t) + 0.3 * std::sin (4.0 * M_PI * hertz * t)) +
               hiss;
    }
    return s;
}

/** Every modulator into two destinations, with amounts that are not zero. */
void routeAllSlots (VeltraneDSPKernel& kernel)
{
    const std::pair<unsigned long, float> settings[] = {
        {id::Lfo1Destination1, 6},      {id::Lfo1Amount1, 40},          {id::Lfo1Destination2, 1},
        {id::Lfo1Amount2, 30},          {id::Lfo2Destination1, 2},      {id::Lfo2Amount1, 50},
        {id::Lfo2Destination2, 13},     {id::Lfo2Amount2, -60},         {id::EnvelopeDestination1, 5},
        {id::EnvelopeAmount1, 70},      {id::EnvelopeDestination2, 16}, {id::EnvelopeAmount2, 25},
        {id::SequencerDestination1, 4}, {id::SequencerAmount1, 80},     {id::SequencerDestination2, 22},
        {id::SequencerAmount2, -45},    {id::Lfo1FreeRate, 3},          {id::Lfo2FreeRate, 0.7f}};
    for (const auto& [parameterId, value] : settings)
        kernel.setParameter (parameterId, value);
    for (int step = 0; step < 16; ++step)
        kernel.setParameter (id::FirstStepValue + 2 * static_cast<unsigned long> (step), (step % 4) * 0.3f);
}

struct Host
{
    explicit Host (bool modulated, int algorithm)
    {
        kernel = std::make_unique<VeltraneDSPKernel>();
        kernel->init (2, rate);
        kernel->setup();
        kernel->setParameter (id::Algorithm, static_cast<float> (algorithm));
        if (modulated)
            routeAllSlots (*kernel);
        for (int c = 0; c < 2; ++c)
        {
            input[c] = testSignal (c);
            output[c].assign (signalLength, 0.0f);
        }
        kernel->setBuffers (std::vector<BufferList*>{&in}, std::vector<BufferList*>{&out});
        kernel->transportState.playing = true;
    }

    /** One host block of frames samples, the transport moving on. */
    void block (unsigned long frames)
    {
        if (position + frames > signalLength)
            position = 0;
        for (int c = 0; c < 2; ++c)
        {
            in.channels[c] = input[c].data() + position;
            out.channels[c] = output[c].data() + position;
        }
        kernel->musicalContext.ppqPosition = ppq;
        kernel->process (frames, 0, 0);
        ppq += static_cast<double> (frames) / rate * 2.0; // 120 beats per minute
        position += frames;
    }

    std::unique_ptr<VeltraneDSPKernel> kernel;
    std::vector<float> input[2], output[2];
    BufferList in, out;
    std::size_t position = 0;
    double ppq = 0.0;
};
} // namespace

static void BM_Kernel (benchmark::State& state)
{
    const auto frames = static_cast<unsigned long> (state.range (0));
    const auto algorithm = static_cast<int> (state.range (1));
    const bool modulated = state.range (2) != 0;
    Host host (modulated, algorithm);

    // A second of audio first, so that the tracker has a pitch and the ramps have ended.
    for (std::size_t done = 0; done < static_cast<std::size_t> (rate); done += frames)
        host.block (frames);

    using SteadyClock = std::chrono::steady_clock;
    const double audioSeconds = static_cast<double> (frames) / rate;
    // Block times in steps of 0.1 % of the budget (the last bin takes everything beyond), for a percentile
    // that leaves out the rare block the operating system interrupted.
    std::vector<std::int64_t> histogram (1001, 0);
    double worst = 0.0, total = 0.0;
    std::int64_t blocks = 0;
    allocationCount = 0;
    countingAllocations = true;
    for (auto _ : state)
    {
        const auto start = SteadyClock::now();
        host.block (frames);
        const double seconds = std::chrono::duration<double> (SteadyClock::now() - start).count();
        worst = std::max (worst, seconds);
        total += seconds;
        ++blocks;
        ++histogram[static_cast<std::size_t> (std::min (seconds / audioSeconds * 1000.0, 1000.0))];
    }
    countingAllocations = false;

    std::int64_t seen = 0;
    std::size_t bin = 0;
    while (bin < histogram.size() && (seen += histogram[bin]) * 1000 < blocks * 999)
        ++bin;

    state.counters["ns_per_sample"] = total * 1e9 / (static_cast<double> (blocks) * static_cast<double> (frames));
    state.counters["realtime_factor"] = static_cast<double> (blocks) * audioSeconds / total;
    state.counters["worst_block_of_budget"] = worst / audioSeconds;
    state.counters["p999_block_of_budget"] = static_cast<double> (bin + 1) / 1000.0;
    state.counters["allocations"] = static_cast<double> (allocationCount.load());
    state.SetLabel (std::string ("algorithm ") + std::to_string (algorithm) +
                    (modulated ? ", 8 slots routed" : ", defaults"));
}
BENCHMARK (BM_Kernel)->ArgsProduct ({{64, 512, 4096}, {0, 1, 2}, {0, 1}})->MinTime (0.5)->UseRealTime();

static void BM_KernelMemoryPerInstance (benchmark::State& state)
{
    // An instance made first builds what the process shares (tables, constant blocks): only the next one's own
    // memory is counted.
    auto first = std::make_unique<VeltraneDSPKernel>();
    first->init (2, rate);
    first->setup();
    double bytes = 0.0, count = 0.0;
    for (auto _ : state)
    {
        allocatedBytes = 0;
        allocationCount = 0;
        countingAllocations = true;
        auto kernel = std::make_unique<VeltraneDSPKernel>();
        kernel->init (2, rate);
        kernel->setup();
        countingAllocations = false;
        bytes = static_cast<double> (allocatedBytes.load());
        count = static_cast<double> (allocationCount.load());
    }
    state.counters["bytes"] = bytes;
    state.counters["allocations"] = count;
    state.SetLabel ("construction and set-up at 48 kHz stereo, beside a first instance");
}
BENCHMARK (BM_KernelMemoryPerInstance)->Iterations (1);
