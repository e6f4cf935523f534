#include "VeltraneKernelRig.h"

#include <gtest/gtest.h>

#include <array>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

using namespace kernel_rig;

// Short renders of the whole kernel, kept as data, which every change to the engine must reproduce: each algorithm,
// with the defaults and with every modulator routed, in host blocks of 1, 64 and 4096 frames, fed a tone, a sung-like
// signal and silence. Each render is kept as a checksum of every output bit and a few dozen samples per channel.
//
// The vector functions run in an AVX2 and FMA clone where the processor has them: the bits hold only on a machine
// that picks the same clone as the one that made the data, so the checksum is compared there and the kept samples
// everywhere, within kTolerance.
//
// Set VELTRANE_WRITE_REFERENCE_RENDERS to a file name to write the renders of this build as new data.

namespace
{
constexpr std::size_t renderLength = 12288;
constexpr std::size_t keptSamples = 48;
/** Other clones round the vector maths differently, which the pitch tracker and the recursive filters carry on. */
constexpr float kTolerance = 1e-3f;

struct ReferenceRender
{
    const char* name;
    std::uint64_t checksum;
    std::array<float, keptSamples> left, right;
};

/** Whether the data below came from the AVX2 and FMA clones. */
constexpr bool referenceUsesVectorClones = true;

const std::vector<ReferenceRender> references = {
#include "VeltraneReferenceRenders.inc"
};

bool usesVectorClones()
{
#if defined(__x86_64__) && defined(__linux__) && (defined(__GNUC__) || defined(__clang__)) &&                          \
    ! defined(__SANITIZE_THREAD__)
    return __builtin_cpu_supports ("avx2") && __builtin_cpu_supports ("fma");
#else
    return false;
#endif
}

std::uint64_t checksum (const std::vector<Signal>& output)
{
    std::uint64_t h = 14695981039346656037ull;
    for (const auto& channel : output)
        for (const float v : channel)
        {
            std::uint32_t bits = 0;
            std::memcpy (&bits, &v, sizeof bits);
            for (int b = 0; b < 4; ++b)
                h = (h ^ ((bits >> (8 * b)) & 0xffu)) * 1099511628211ull;
        }
    return h;
}

std::array<float, keptSamples> kept (const Signal& s)
{
    std::array<float, keptSamples> k{};
    const std::size_t stride = s.size() / keptSamples;
    for (std::size_t i = 0; i < keptSamples; ++i)
        k[i] = s[stride / 2 + i * stride];
    return k;
}

/** A sung-like tone: a vibrato around 196 Hz with its octave and a little breath. */
Signal sung (unsigned seed, double rate)
{
    Signal s (renderLength);
    std::uint32_t state = seed;
    for (std::size_t i = 0; i < renderLength; ++i)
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

/** Every modulator into two destinations, and the main controls away from their defaults. */
void routeEverything (Rig& rig)
{
    const std::pair<unsigned long, float> settings[] = {{id::Amount, 50},
                                                        {id::Intensity, 1},
                                                        {id::Stereo, 40},
                                                        {id::Waveform, 0.4f},
                                                        {id::Ratio, 9},
                                                        {id::Fine, 10},
                                                        {id::Cutoff, 3000},
                                                        {id::EffectDryWet, 80},
                                                        {id::OutputGain, -2},
                                                        {id::Lfo1Destination1, 6},
                                                        {id::Lfo1Amount1, 40},
                                                        {id::Lfo1Destination2, 1},
                                                        {id::Lfo1Amount2, 30},
                                                        {id::Lfo2Destination1, 2},
                                                        {id::Lfo2Amount1, 50},
                                                        {id::Lfo2Destination2, 13},
                                                        {id::Lfo2Amount2, -60},
                                                        {id::EnvelopeDestination1, 5},
                                                        {id::EnvelopeAmount1, 70},
                                                        {id::EnvelopeDestination2, 16},
                                                        {id::EnvelopeAmount2, 25},
                                                        {id::SequencerDestination1, 4},
                                                        {id::SequencerAmount1, 80},
                                                        {id::SequencerDestination2, 22},
                                                        {id::SequencerAmount2, -45},
                                                        {id::Lfo1FreeRate, 3},
                                                        {id::Lfo2FreeRate, 0.7f}};
    for (const auto& [parameterId, value] : settings)
        rig.set (parameterId, value);
    for (int step = 0; step < 16; ++step)
        rig.set (id::FirstStepValue + 2 * static_cast<unsigned long> (step), static_cast<float> (step % 4) * 0.3f);
}

struct RenderCase
{
    std::string name;
    int algorithm;
    bool routed;
    unsigned long block;
    int input;
};

std::vector<RenderCase> renderCases()
{
    const char* inputs[] = {"tone", "sung", "silence"};
    std::vector<RenderCase> cases;
    for (int algorithm = 0; algorithm < 3; ++algorithm)
        for (const bool routed : {false, true})
            for (const unsigned long block : {1ul, 64ul, 4096ul})
                for (int input = 0; input < 3; ++input)
                    cases.push_back ({"algorithm " + std::to_string (algorithm) + (routed ? ", routed" : ", defaults") +
                                          ", blocks of " + std::to_string (block) + ", " + inputs[input],
                                      algorithm, routed, block, input});
    return cases;
}

std::vector<Signal> render (const RenderCase& c)
{
    const double rate = 48000;
    Rig rig (rate);
    rig.set (id::Algorithm, static_cast<float> (c.algorithm));
    if (c.routed)
        routeEverything (rig);
    std::vector<Signal> input;
    if (c.input == 0)
        input = {sine (440.0, rate, renderLength, 0.5f), sine (440.0, rate, renderLength, 0.3f)};
    else if (c.input == 1)
        input = {sung (1u, rate), sung (2u, rate)};
    else
        input = {Signal (renderLength, 0.0f), Signal (renderLength, 0.0f)};
    return rig.run (input, {c.block}, true);
}

void writeFloats (std::FILE* f, const std::array<float, keptSamples>& values)
{
    std::fprintf (f, "{{");
    for (std::size_t i = 0; i < values.size(); ++i)
        std::fprintf (f, "%s%.8ef", i == 0 ? "" : ", ", static_cast<double> (values[i]));
    std::fprintf (f, "}}");
}
} // namespace

TEST (VeltraneReferenceRender, EveryAlgorithmRoutingBlockSizeAndInputReproducesItsReference)
{
    const char* target = std::getenv ("VELTRANE_WRITE_REFERENCE_RENDERS");
    std::FILE* written = target != nullptr ? std::fopen (target, "w") : nullptr;
    if (written != nullptr)
        std::fprintf (
            written,
            "// Kernel renders: written by the reference render test with VELTRANE_WRITE_REFERENCE_RENDERS set.\n");
    const bool bitsComparable = usesVectorClones() == referenceUsesVectorClones;

    for (const auto& c : renderCases())
    {
        const auto output = render (c);
        const auto sum = checksum (output);
        const auto left = kept (output[0]), right = kept (output[1]);
        if (written != nullptr)
        {
            std::fprintf (written, "{\"%s\", 0x%016" PRIx64 "ull, ", c.name.c_str(), sum);
            writeFloats (written, left);
            std::fprintf (written, ", ");
            writeFloats (written, right);
            std::fprintf (written, "},\n");
        }

        const ReferenceRender* reference = nullptr;
        for (const auto& r : references)
            if (c.name == r.name)
                reference = &r;
        if (reference == nullptr)
        {
            ADD_FAILURE() << "no reference for " << c.name;
            continue;
        }
        for (std::size_t i = 0; i < keptSamples; ++i)
        {
            ASSERT_NEAR (left[i], reference->left[i], kTolerance) << c.name << ", left sample " << i;
            ASSERT_NEAR (right[i], reference->right[i], kTolerance) << c.name << ", right sample " << i;
        }
        if (bitsComparable)
        {
            EXPECT_EQ (sum, reference->checksum) << c.name << " is no longer bit for bit the same";
        }
    }
    if (written != nullptr)
        std::fclose (written);
}
