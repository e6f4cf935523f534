// The vector layer against JUCE's FloatVectorOperations (SSE) and against plain loops that the
// compiler is told not to vectorise.

#include "Common/Math/SignalProcessing.h"
#include "Common/Math/BiquadState.h"

#include <benchmark/benchmark.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <cmath>
#include <algorithm>
#include <chrono>
#include <functional>
#include <string>
#include <random>
#include <vector>

#if defined(__clang__)
 #define VELTRANE_NO_VECTORISE __attribute__ ((noinline))
 #define VELTRANE_SCALAR_LOOP _Pragma ("clang loop vectorize(disable) interleave(disable)")
#else
 // Under GCC, the optimize attribute turns off the tree vectoriser for the whole function, so the
 // per-loop macro is left empty.
 #define VELTRANE_NO_VECTORISE __attribute__ ((noinline, optimize ("no-tree-vectorize")))
 #define VELTRANE_SCALAR_LOOP
#endif

namespace
{
struct Buffers
{
    // Uses a fixed seed of 7, so every run and every variant sees the same data. The 1024-entry
    // table does not depend on n.
    explicit Buffers (unsigned long n) : a (n), b (n), c (n), out (n), table (1024)
    {
        std::mt19937 rng (7);
        std::uniform_real_distribution<float> u (-1.0f, 1.0f);
        for (unsigned long i = 0; i < n; ++i)
        {
            a[i] = u (rng);
            b[i] = u (rng);
            c[i] = u (rng);
            // Maps u from [-1, 1) to [0, 1022), so every position lies inside the table.
            positions.push_back ((u (rng) + 1.0f) * 511.0f);
        }
        for (unsigned long i = 0; i < table.size(); ++i)
            table[i] = std::sin (static_cast<float> (i) * 0.01f);
    }
    std::vector<float> a, b, c, out, table, positions;
};

VELTRANE_NO_VECTORISE void scalarAdd (const float* a, const float* b, float* out, unsigned long n)
{
    VELTRANE_SCALAR_LOOP
    for (unsigned long i = 0; i < n; ++i)
        out[i] = a[i] + b[i];
}

VELTRANE_NO_VECTORISE void scalarMul (const float* a, const float* b, float* out, unsigned long n)
{
    VELTRANE_SCALAR_LOOP
    for (unsigned long i = 0; i < n; ++i)
        out[i] = a[i] * b[i];
}

VELTRANE_NO_VECTORISE void scalarMulAdd (const float* a, const float* b, const float* c, float* out, unsigned long n)
{
    VELTRANE_SCALAR_LOOP
    for (unsigned long i = 0; i < n; ++i)
        out[i] = a[i] * b[i] + c[i];
}

// Each value is computed from i rather than by adding step repeatedly, so rounding error does not
// build up along the block.
VELTRANE_NO_VECTORISE void scalarRamp (float start, float step, float* out, unsigned long n)
{
    VELTRANE_SCALAR_LOOP
    for (unsigned long i = 0; i < n; ++i)
        out[i] = start + static_cast<float> (i) * step;
}

VELTRANE_NO_VECTORISE void scalarClip (const float* a, float lo, float hi, float* out, unsigned long n)
{
    VELTRANE_SCALAR_LOOP
    for (unsigned long i = 0; i < n; ++i)
        out[i] = std::min (std::max (a[i], lo), hi);
}

VELTRANE_NO_VECTORISE void scalarTableRead (const float* p, const float* table, unsigned long size, float* out,
                                            unsigned long n)
{
    VELTRANE_SCALAR_LOOP
    for (unsigned long i = 0; i < n; ++i)
    {
        // Clamps to [0, size - 1], and k is capped at size - 2 so that k + 1 stays in range. For
        // example, x = 3.25 gives table[3] + 0.25 × (table[4] − table[3]), and x = 1023 with size
        // 1024 gives k = 1022 with fraction 1, which is table[1023].
        const float x = std::min (std::max (p[i], 0.0f), static_cast<float> (size - 1));
        const auto k = std::min (static_cast<unsigned long> (x), size - 2);
        out[i] = table[k] + (x - static_cast<float> (k)) * (table[k + 1] - table[k]);
    }
}

VELTRANE_NO_VECTORISE void scalarExp (const float* a, float* out, unsigned long n)
{
    VELTRANE_SCALAR_LOOP
    for (unsigned long i = 0; i < n; ++i)
        out[i] = std::exp (a[i]);
}

VELTRANE_NO_VECTORISE void scalarSin (const float* a, float* out, unsigned long n)
{
    VELTRANE_SCALAR_LOOP
    for (unsigned long i = 0; i < n; ++i)
        out[i] = std::sin (a[i]);
}

using Kernel = std::function<void (Buffers&, unsigned long)>;

// The name becomes the prefix of the variant's counters. The first variant in each list is the
// baseline for the ratios.
struct Variant
{
    std::string name;
    Kernel kernel;
};

/** One benchmark per family and size that runs its variants in turn inside every iteration and keeps
    each variant's fastest iteration: interleaving and taking the minimum keeps the ratios steady on a
    busy machine. Counters: each variant's ns per call, and ours / other. */
void registerFamily (const std::string& family, std::vector<Variant> variants)
{
    // The lambda captures variants by value, since the benchmark runs after registerFamily
    // returns.
    auto* b = benchmark::RegisterBenchmark (family.c_str(), [variants] (benchmark::State& state) {
        using Clock = std::chrono::steady_clock;
        const auto n = static_cast<unsigned long> (state.range (0));
        // Enough calls for each timed stretch to cover about 16384 elements: 256 calls at n = 64,
        // 32 at 512 and 4 at 4096. The max keeps at least one call when n is larger than 16384.
        const int calls = static_cast<int> (std::max (1ul, 16384 / n));
        Buffers buffers (n);
        // Starts far above any real timing, so the first measurement always becomes the minimum.
        std::vector<double> fastest (variants.size(), 1.0e300);
        for (auto _ : state)
        {
            for (size_t v = 0; v < variants.size(); ++v)
            {
                const auto start = Clock::now();
                for (int c = 0; c < calls; ++c)
                {
                    variants[v].kernel (buffers, n);
                    benchmark::DoNotOptimize (buffers.out.data());
                    // Together with DoNotOptimize on out, this makes the compiler treat each
                    // call's stores as observed, so repeated calls cannot be merged or dropped.
                    benchmark::ClobberMemory();
                }
                // The average time of one call within this stretch; only the smallest average
                // across iterations is kept.
                const double ns = std::chrono::duration<double, std::nano> (Clock::now() - start).count() / calls;
                fastest[v] = std::min (fastest[v], ns);
            }
        }
        for (size_t v = 0; v < variants.size(); ++v)
            state.counters[variants[v].name + "_ns"] = fastest[v];
        // Starts at 1 to skip the baseline's ratio with itself. A value below 1 means the first
        // variant is faster; e.g. 50 ns against 100 ns gives 0.5.
        for (size_t v = 1; v < variants.size(); ++v)
            state.counters["ours/" + variants[v].name] = fastest[0] / fastest[v];
    });
    // The same three sizes for every family, each given at least 0.2 s.
    b->Arg (64)->Arg (512)->Arg (4096)->MinTime (0.2);
}

// An immediately invoked lambda registers every family during static initialisation, before
// BENCHMARK_MAIN's main runs.
const bool registered = [] {
    using SP = SignalProcessing;
    using FVO = juce::FloatVectorOperations;
    // JUCE's operations take an int count, so n is narrowed for the juce variants.
    auto n32 = [] (unsigned long n) { return static_cast<int> (n); };

    registerFamily ("Vector_add", {
        { "ours", [] (Buffers& x, unsigned long n) { SP::add (x.a.data(), x.b.data(), x.out.data(), n); } },
        { "juce", [n32] (Buffers& x, unsigned long n) { FVO::add (x.out.data(), x.a.data(), x.b.data(), n32 (n)); } },
        { "scalar", [] (Buffers& x, unsigned long n) { scalarAdd (x.a.data(), x.b.data(), x.out.data(), n); } },
    });

    registerFamily ("Vector_mul", {
        { "ours", [] (Buffers& x, unsigned long n) { SP::mul (x.a.data(), x.b.data(), x.out.data(), n); } },
        { "juce", [n32] (Buffers& x, unsigned long n) { FVO::multiply (x.out.data(), x.a.data(), x.b.data(), n32 (n)); } },
        { "scalar", [] (Buffers& x, unsigned long n) { scalarMul (x.a.data(), x.b.data(), x.out.data(), n); } },
    });

    // JUCE's addWithMultiply accumulates into its destination: out += a × b, so ours runs in place too.
    registerFamily ("Vector_mul_add", {
        { "ours", [] (Buffers& x, unsigned long n) { SP::mul_add (x.a.data(), x.b.data(), x.out.data(), x.out.data(), n); } },
        { "juce", [n32] (Buffers& x, unsigned long n) { FVO::addWithMultiply (x.out.data(), x.a.data(), x.b.data(), n32 (n)); } },
        { "scalar", [] (Buffers& x, unsigned long n) { scalarMulAdd (x.a.data(), x.b.data(), x.out.data(), x.out.data(), n); } },
    });

    registerFamily ("Vector_clip", {
        { "ours", [] (Buffers& x, unsigned long n) { SP::clip (x.a.data(), -0.5f, 0.5f, x.out.data(), n); } },
        { "juce", [n32] (Buffers& x, unsigned long n) { FVO::clip (x.out.data(), x.a.data(), -0.5f, 0.5f, n32 (n)); } },
        { "scalar", [] (Buffers& x, unsigned long n) { scalarClip (x.a.data(), -0.5f, 0.5f, x.out.data(), n); } },
    });

    // The families from here on have no JUCE counterpart, so each reports a single ours/scalar
    // ratio.
    registerFamily ("Vector_ramp", {
        { "ours", [] (Buffers& x, unsigned long n) { SP::ramp (0.25f, 0.001f, x.out.data(), n); } },
        { "scalar", [] (Buffers& x, unsigned long n) { scalarRamp (0.25f, 0.001f, x.out.data(), n); } },
    });

    registerFamily ("Vector_tableRead", {
        { "ours", [] (Buffers& x, unsigned long n) { SP::tableRead (x.positions.data(), x.table.data(), x.table.size(), x.out.data(), n); } },
        { "scalar", [] (Buffers& x, unsigned long n) { scalarTableRead (x.positions.data(), x.table.data(), x.table.size(), x.out.data(), n); } },
    });

    registerFamily ("Vector_exp", {
        { "ours", [] (Buffers& x, unsigned long n) { SP::exp (x.a.data(), x.out.data(), n); } },
        { "scalar", [] (Buffers& x, unsigned long n) { scalarExp (x.a.data(), x.out.data(), n); } },
    });

    registerFamily ("Vector_sin", {
        { "ours", [] (Buffers& x, unsigned long n) { SP::sin (x.a.data(), x.out.data(), n); } },
        { "scalar", [] (Buffers& x, unsigned long n) { scalarSin (x.a.data(), x.out.data(), n); } },
    });

    // Static, so a single filter state is shared by every call, iteration and size, and its
    // history carries over from one call to the next.
    static BiquadState* state = SP::biquad_createState();
    static const float lowPass[] { 0.0675f, 0.135f, 0.0675f, -1.143f, 0.413f };
    // A single variant, so only its ns-per-call counter is reported, with no ratio.
    registerFamily ("Vector_biquad", {
        { "ours", [] (Buffers& x, unsigned long n) { SP::biquad (x.a.data(), lowPass, x.out.data(), n, state); } },
    });
    // The value is used only to force the registration lambda to run.
    return true;
}();
} // namespace
