#include "CurveSequencer.h"

#include "Common/Math/RunningSum.h"
#include "Common/Math/SignalProcessing.h"
#include "Common/Math/VectorClones.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace
{
constexpr float pi = 3.14159265358979323846f;

/** The first sample from `from` on that carries a pulse (above 0), or frames when none does. */
unsigned long nextPulse (const float* trigger, unsigned long from, unsigned long frames) noexcept
{
    if (trigger == nullptr)
        return frames;
    unsigned long i = from;
#if defined(__SSE2__)
    // Eight samples per test: pulses are thousands of samples apart.
    const __m128 zero = _mm_setzero_ps();
    for (; i + 8 <= frames; i += 8)
    {
        const __m128 low = _mm_cmpgt_ps (_mm_loadu_ps (trigger + i), zero);
        const __m128 high = _mm_cmpgt_ps (_mm_loadu_ps (trigger + i + 4), zero);
        if (_mm_movemask_ps (_mm_or_ps (low, high)) != 0)
            break;
    }
#endif
    while (i < frames && ! (trigger[i] > 0.0f))
        ++i;
    return i;
}

/** out[k] = low · (1 - x) + high · x with x = clamp (beats[k] · division - index, 0, 1) as float, each operation
    rounded as in the scalar expression. */
void lineThrough (const double* beats, unsigned long n, double division, double index, float low, float high,
                  float* out) noexcept
{
    unsigned long k = 0;
#if defined(__SSE2__)
    // maxpd (0, p) and minpd (1, p) select exactly as clamp does, a phase that is not a number included.
    const __m128d zero = _mm_setzero_pd(), one = _mm_set1_pd (1.0), scale = _mm_set1_pd (division),
                  shift = _mm_set1_pd (index);
    const __m128 ones = _mm_set1_ps (1.0f), lows = _mm_set1_ps (low), highs = _mm_set1_ps (high);
    for (; k + 4 <= n; k += 4)
    {
        __m128d a = _mm_sub_pd (_mm_mul_pd (_mm_loadu_pd (beats + k), scale), shift);
        __m128d b = _mm_sub_pd (_mm_mul_pd (_mm_loadu_pd (beats + k + 2), scale), shift);
        a = _mm_min_pd (one, _mm_max_pd (zero, a));
        b = _mm_min_pd (one, _mm_max_pd (zero, b));
        const __m128 x = _mm_movelh_ps (_mm_cvtpd_ps (a), _mm_cvtpd_ps (b));
        _mm_storeu_ps (out + k, _mm_add_ps (_mm_mul_ps (lows, _mm_sub_ps (ones, x)), _mm_mul_ps (highs, x)));
    }
#endif
    for (; k < n; ++k)
    {
        const auto x = static_cast<float> (std::clamp (beats[k] * division - index, 0.0, 1.0));
        out[k] = low * (1.0f - x) + high * x;
    }
}

#if defined(__GNUC__) || defined(__clang__)
typedef double Doubles __attribute__ ((vector_size (4 * sizeof (double))));
typedef float Floats __attribute__ ((vector_size (4 * sizeof (float))));
typedef float Floats8 __attribute__ ((vector_size (8 * sizeof (float))));

/** Eight samples of the line from their phases, clamped or, where every phase lies within 0 .. 1, not. Each clamp
    selects as std::clamp does, a phase that is not a number included. */
template <bool clamped>
ALWAYS_INLINE void lineEight (const Doubles& phasesA, const Doubles& phasesB, float low, float high,
                              float* out) noexcept
{
    Doubles a = phasesA, b = phasesB;
    if (clamped)
    {
        a = a < 0.0 ? 0.0 : a;
        a = 1.0 < a ? 1.0 : a;
        b = b < 0.0 ? 0.0 : b;
        b = 1.0 < b ? 1.0 : b;
    }
    const Floats xa = __builtin_convertvector(a, Floats), xb = __builtin_convertvector(b, Floats);
    const Floats8 x = __builtin_shufflevector (xa, xb, 0, 1, 2, 3, 4, 5, 6, 7);
    const Floats8 line = low * (1.0f - x) + high * x;
    std::memcpy (out, &line, sizeof line);
}

/** Eight samples of lineAlong from the counts (k + 1 ..) of the first four. */
template <bool clamped>
ALWAYS_INLINE void lineAlongEight (const Doubles& counts, double start, double step, double division, double index,
                                   float low, float high, float* out) noexcept
{
    lineEight<clamped> ((start + counts * step) * division - index, (start + (counts + 4.0) * step) * division - index,
                        low, high, out);
}
#endif

/** Whether x is a power of two within 2^-16 .. 2^16: scaling by it is exact for the beats and steps that lineAlong
    takes (a beat at least 2^-969, which UniformSteps asks for, stays a normal number), unless the product overflows,
    which leaves no phase within 0 .. 1. */
inline bool powerOfTwo (double x) noexcept
{
    std::uint64_t bits = 0;
    std::memcpy (&bits, &x, sizeof bits);
    const std::uint64_t exponent = bits >> 52; // the sign bit included: positive only
    return (bits & 0xfffffffffffffull) == 0 && exponent >= 1023 - 16 && exponent <= 1023 + 16;
}

/** lineThrough for the beats start + (k + 1) × step, k = 0 .. n - 1, which the running sum of step from start gives
    (see UniformSteps). */
VECTOR_CLONES void lineAlong (double start, double step, unsigned long n, double division, double index, float low,
                              float high, float* out) noexcept
{
    unsigned long k = 0;
#if defined(__GNUC__) || defined(__clang__)
    // The phases run monotonically: when both ends lie within 0 .. 1, so do all between, and no clamp changes one.
    const double first = (start + step) * division - index;
    const double last = (start + static_cast<double> (n) * step) * division - index;
    const bool within = first >= 0.0 && first <= 1.0 && last >= 0.0 && last <= 1.0;
    Doubles counts = {1.0, 2.0, 3.0, 4.0};
    // The last few samples are drawn in a full step to the side; the lanes past the end are dropped.
    float tail[8];
    if (within && index >= 0.0 && powerOfTwo (division))
    {
        // Each scaled beat is exact, and so is the index taken from it (an index of 0, or one at most the scaled beat
        // and at least half of it): each phase is exactly first + k × step × division, and every sum below is exact.
        const double rise = step * division;
        Doubles phases = first + (counts - 1.0) * rise;
        for (; k + 8 <= n; k += 8, phases += 8.0 * rise)
            lineEight<false> (phases, phases + 4.0 * rise, low, high, out + k);
        if (k < n)
            lineEight<false> (phases, phases + 4.0 * rise, low, high, tail);
    }
    else if (within)
    {
        for (; k + 8 <= n; k += 8, counts += 8.0)
            lineAlongEight<false> (counts, start, step, division, index, low, high, out + k);
        if (k < n)
            lineAlongEight<false> (counts, start, step, division, index, low, high, tail);
    }
    else
    {
        for (; k + 8 <= n; k += 8, counts += 8.0)
            lineAlongEight<true> (counts, start, step, division, index, low, high, out + k);
        if (k < n)
            lineAlongEight<true> (counts, start, step, division, index, low, high, tail);
    }
    if (k < n)
    {
        std::memcpy (out + k, tail, (n - k) * sizeof (float));
        k = n;
    }
#endif
    for (; k < n; ++k)
    {
        const double beat = start + static_cast<double> (k + 1) * step;
        const auto x = static_cast<float> (std::clamp (beat * division - index, 0.0, 1.0));
        out[k] = low * (1.0f - x) + high * x;
    }
}

/** The depth of a null depth block: 1 throughout. */
const float* fullDepth() noexcept
{
    static const std::array<float, maxBlockFrames> ones = []
    {
        std::array<float, maxBlockFrames> a{};
        a.fill (1.0f);
        return a;
    }();
    return ones.data();
}

/** 0 .. 1 along half a cosine: flat at both ends. */
inline float halfCosine (float x) noexcept
{
    return std::sin (x * pi - pi / 2.0f) * 0.5f + 0.5f;
}
} // namespace

CurveSequencer::CurveSequencer (unsigned long stepCountToMake)
    : Sequencer (16), stepCount (static_cast<int> (stepCountToMake))
{
    assert (stepCountToMake >= 1);
    steps.reserve (stepCountToMake);
    for (unsigned long i = 0; i < stepCountToMake; ++i)
        steps.push_back (std::make_unique<SequenceStep>());
    length = stepCount;
}

void CurveSequencer::setLength (unsigned long n)
{
    setLengthWithin (n, steps.size());
}

void CurveSequencer::reset()
{
    Sequencer::reset();
    previousValue = 0.0f;
    samplesSinceStep = 0;
    freeBeats = 0.0;
}

float CurveSequencer::getPosition() const noexcept
{
    return static_cast<float> (stepPosition.load (std::memory_order_relaxed) + stepPhase);
}

void CurveSequencer::setDefaultValue (float v)
{
    defaultValue = v;
    if (! hasStarted())
        stepValue = v;
}

void CurveSequencer::changeStep()
{
    int position = stepPosition.load (std::memory_order_relaxed);
    if (position < 0)
    {
        position = 0;
        stepPosition.store (position, std::memory_order_relaxed);
    }
    const int next = position + 1 < length ? position + 1 : 0;

    const SequenceStep& nextStep = *steps[static_cast<size_t> (next)];
    nextStepLeading = nextStep.leading;
    nextStepValue = nextStep.value;
    nextStepCurve = nextStep.curveMode;

    const SequenceStep& step = *steps[static_cast<size_t> (position)];
    stepLeading = step.leading;
    stepValue = step.value;
    stepCurve = step.curveMode;

    previousValue = outputValue;
    stepRandom = nextStepRandom;
    nextStepRandom = random->uniform() - 0.5f;
    samplesSinceStep = 0;
    levelsStale = true;
}

void CurveSequencer::advancePosition()
{
    if (sharePosition && sharedPosition != nullptr)
    {
        *sharedPosition = (*sharedPosition + 1) % length;
        stepPosition.store (*sharedPosition, std::memory_order_relaxed);
    }
    else
    {
        stepPosition.store ((stepPosition.load (std::memory_order_relaxed) + 1) % length, std::memory_order_relaxed);
    }
}

void CurveSequencer::applyPulse()
{
    if (synced)
    {
        stepIndex = currentStepIndex();
        // A negative index (pre-roll) leaves a negative position, which changeStep takes as step 0.
        stepPosition.store (static_cast<int> (stepIndex % length), std::memory_order_relaxed);
        changeStep();
        return;
    }

    if (! pulsesAdvance && hasStarted())
    {
        changeStep(); // the same step again; its time runs on
        return;
    }

    freeBeats = 0.0;
    if (++pulseCounter < pulsesPerStep)
    {
        changeStep();
        return;
    }
    advancePosition();
    pulseCounter = 0;
    running = true;
    changeStep();
}

void CurveSequencer::updateStepPhase (double beatsPerSample)
{
    if (synced)
    {
        stepPhase = std::clamp (beatPosition * beatDivision - static_cast<double> (stepIndex), 0.0, 1.0);
        return;
    }

    const double x = beatDivision * freeBeats;
    if (x <= 1.0)
    {
        stepPhase = x;
        return;
    }

    const int position = stepPosition.load (std::memory_order_relaxed);
    if (loop || advances == 0 || position + 1 < length)
    {
        stepPhase = x - 1.0;
        freeBeats = beatDivision > 0.0 ? (x - 1.0) / beatDivision : 0.0;
        advancePosition();
        ++advances;
        changeStep();
    }
    else
    {
        // A one-shot run has reached its end: the last step is entered again and held.
        freeBeats -= beatsPerSample;
        running = false;
        advances = 1;
        changeStep();
    }
}

void CurveSequencer::levelsAt (float randomAmount, float depthAmount, float& start, float& end) const
{
    start = stepValue + stepRandom * randomAmount;
    end = 0.0f;
    switch (stepCurve)
    {
    case CurveFlat:
        end = start;
        break;
    case CurveLinear:
    case CurveSmooth:
        end = nextStepCurve == CurveRampDown ? 1.0f : nextStepValue + nextStepRandom * randomAmount;
        break;
    case CurveRampUp:
        end = 1.0f;
        break;
    case CurveRampDown:
        end = start;
        start = 1.0f;
        break;
    default:
        break;
    }

    start = std::clamp (start, 0.0f, 1.0f);
    end = std::clamp (end, 0.0f, 1.0f);
    start = defaultValue - (defaultValue - start) * depthAmount;
    end = defaultValue - (defaultValue - end) * depthAmount;
}

float CurveSequencer::levelBetween (float start, float end) const
{
    float x = static_cast<float> (stepPhase);
    if (stepCurve == CurveSmooth)
        x = halfCosine (x);
    return start * (1.0f - x) + end * x;
}

void CurveSequencer::process (float* trigger, const float* depth, float* randomnessBuffer, float* out,
                              unsigned long frames, unsigned long offset)
{
    assert (frames <= maxBlockFrames);
    if (frames == 0)
        return;

    // Every sample of out is written below.
    const double beatsPerSample = beginBlock (nullptr, frames, offset);
    const bool depthHolds = depth == nullptr;
    if (depthHolds)
        depth = fullDepth();

    // A step's two end levels change only with the step or with the randomness and depth samples: they are
    // recomputed only then (the fields they read may have been set between blocks).
    levelsStale = true;
    std::uint32_t levelsRandomBits = 0, levelsDepthBits = 0;
    float start = 0.0f, end = 0.0f;
    UniformSteps beatSteps, freeSteps;

    // Synced, between pulses, along a straight curve and with the randomness and depth holding still, a sample's level
    // is a line between the cached end levels (faded in from the previous output inside the cross-fade): such runs go a
    // chunk at a time, the positions as the sample-by-sample additions below give them and the rest element by element.
    // Runs shorter than eight samples take the sample-by-sample loop.
    constexpr unsigned long chunk = 256;
    const auto straightRun = [&] (unsigned long i) -> unsigned long
    {
        if (! synced || freeRunning || stepCurve == CurveSmooth)
            return 0;
        const unsigned long pulse = nextPulse (trigger, i, frames);
        unsigned long done = 0;
        while (pulse - (i + done) >= 8)
        {
            const unsigned long from = i + done;
            const unsigned long n = std::min (chunk, pulse - from);
            if (! SignalProcessing::holdsOneValue (randomnessBuffer + from, n) ||
                (! depthHolds && ! SignalProcessing::holdsOneValue (depth + from, n)))
                break;
            std::uint32_t randomBits = 0, depthBits = 0;
            std::memcpy (&randomBits, randomnessBuffer + from, sizeof randomBits);
            std::memcpy (&depthBits, depth + from, sizeof depthBits);
            if (levelsStale || randomBits != levelsRandomBits || depthBits != levelsDepthBits)
            {
                levelsAt (randomnessBuffer[from], depth[from], start, end);
                levelsRandomBits = randomBits;
                levelsDepthBits = depthBits;
                levelsStale = false;
            }

            // Within one binade the positions are start + k × step (the usual case); elsewhere they are added one
            // after another.
            double beat = beatPosition;
            if (! beatSteps.covers (beat, n))
                beatSteps = uniformSteps (beat, beatsPerSample);
            if (beatSteps.covers (beat, n))
            {
                lineAlong (beat, beatSteps.step, n, beatDivision, static_cast<double> (stepIndex), start, end,
                           out + from);
                beat = beatSteps.after (beat, n);
            }
            else
            {
                double beats[chunk];
                for (unsigned long k = 0; k < n; ++k)
                {
                    beat += beatsPerSample;
                    beats[k] = beat;
                }
                lineThrough (beats, n, beatDivision, static_cast<double> (stepIndex), start, end, out + from);
            }
            beatPosition = beat;
            if (running)
            {
                if (! freeSteps.covers (freeBeats, n))
                    freeSteps = uniformSteps (freeBeats, beatsPerSample);
                freeBeats = freeSteps.covers (freeBeats, n) ? freeSteps.after (freeBeats, n)
                                                            : addRepeatedly (freeBeats, beatsPerSample, n);
            }
            stepPhase = std::clamp (beat * beatDivision - static_cast<double> (stepIndex), 0.0, 1.0);
            // Inside the cross-fade the line fades in from the previous output, as below.
            for (unsigned long k = 0; k < n && samplesSinceStep + static_cast<std::int64_t> (k) < smoothSamples; ++k)
            {
                const float w = halfCosine (static_cast<float> (samplesSinceStep + static_cast<std::int64_t> (k)) /
                                            static_cast<float> (smoothSamples));
                out[from + k] = out[from + k] * w + previousValue * (1.0f - w);
            }
            outputValue = out[from + n - 1];
            samplesSinceStep += static_cast<std::int64_t> (n);
            done += n;
        }
        return done;
    };

    for (unsigned long i = 0; i < frames; ++i)
    {
        i += straightRun (i);
        if (i == frames)
            break;

        beatPosition += beatsPerSample;
        if (freeRunning)
        {
            freeBeats += beatsPerSample;
            if (! hasStarted())
                changeStep();
        }
        else
        {
            if (running)
                freeBeats += beatsPerSample;
            if (trigger != nullptr && trigger[i] > 0.0f)
                applyPulse();
        }

        if (synced)
            stepPhase = std::clamp (beatPosition * beatDivision - static_cast<double> (stepIndex), 0.0, 1.0);
        else
            updateStepPhase (beatsPerSample);

        std::uint32_t randomBits = 0, depthBits = 0;
        std::memcpy (&randomBits, randomnessBuffer + i, sizeof randomBits);
        std::memcpy (&depthBits, depth + i, sizeof depthBits);
        if (levelsStale || randomBits != levelsRandomBits || depthBits != levelsDepthBits)
        {
            levelsAt (randomnessBuffer[i], depth[i], start, end);
            levelsRandomBits = randomBits;
            levelsDepthBits = depthBits;
            levelsStale = false;
        }
        float v = levelBetween (start, end);
        if (samplesSinceStep < smoothSamples)
        {
            const float w = halfCosine (static_cast<float> (samplesSinceStep) / static_cast<float> (smoothSamples));
            v = v * w + previousValue * (1.0f - w);
        }
        outputValue = v;
        out[i] = v;
        ++samplesSinceStep;
    }

    if (bipolar)
        SignalProcessing::mul_s_add_s (out, 2.0f, -1.0f, out, frames);
}

void CurveSequencer::processValueOnly (float* trigger, const float* depth, float* randomnessBuffer, float* out,
                                       unsigned long frames, unsigned long offset)
{
    if (! synced)
    {
        process (trigger, depth, randomnessBuffer, out, frames, offset);
        return;
    }
    assert (frames <= maxBlockFrames);
    if (frames == 0)
        return;
    if (depth == nullptr)
        depth = fullDepth();

    const double beatsPerSample = beginBlock (nullptr, frames, offset);

    // The level of a sample is needed only when a step change takes it as the previous value, or at the end: the
    // sample's beat position is kept until then. Its step fields, step index and counters are still as they were,
    // since every step change settles the pending sample first.
    bool pending = false;
    double pendingBeat = 0.0;
    unsigned long pendingSample = 0;
    const auto settle = [&]
    {
        if (! pending)
            return;
        pending = false;
        stepPhase = std::clamp (pendingBeat * beatDivision - static_cast<double> (stepIndex), 0.0, 1.0);
        float start = 0.0f, end = 0.0f;
        levelsAt (randomnessBuffer[pendingSample], depth[pendingSample], start, end);
        float v = levelBetween (start, end);
        const std::int64_t since = samplesSinceStep - 1;
        if (since < smoothSamples)
        {
            const float w = halfCosine (static_cast<float> (since) / static_cast<float> (smoothSamples));
            v = v * w + previousValue * (1.0f - w);
        }
        outputValue = v;
    };

    for (unsigned long i = 0; i < frames; ++i)
    {
        if (! freeRunning)
        {
            // Up to the next pulse only the positions move on, and the last of these samples is the pending one.
            const unsigned long pulse = nextPulse (trigger, i, frames);
            if (pulse > i)
            {
                beatPosition = addRepeatedly (beatPosition, beatsPerSample, pulse - i);
                if (running)
                    freeBeats = addRepeatedly (freeBeats, beatsPerSample, pulse - i);
                pending = true;
                pendingBeat = beatPosition;
                pendingSample = pulse - 1;
                samplesSinceStep += static_cast<std::int64_t> (pulse - i);
                i = pulse;
                if (i == frames)
                    break;
            }
        }

        beatPosition += beatsPerSample;
        if (freeRunning)
        {
            freeBeats += beatsPerSample;
            if (! hasStarted())
            {
                settle();
                changeStep();
            }
        }
        else
        {
            if (running)
                freeBeats += beatsPerSample;
            if (trigger != nullptr && trigger[i] > 0.0f)
            {
                settle();
                applyPulse();
            }
        }
        pending = true;
        pendingBeat = beatPosition;
        pendingSample = i;
        ++samplesSinceStep;
    }
    settle();
    levelsStale = true;
}
