#include "OscillatorFrequencies.h"

#include "Common/Math/BitMasks.h"
#include "Common/Math/ExpLog.h"
#include "Common/Math/SignalProcessing.h"
#include "Common/Math/VectorClones.h"
#include "Common/Parameters/NoteConversion.h"

#include <cstdint>

namespace
{
using namespace BitMasks;

/** SignalProcessing::clip's steps as masks: with conditional moves among the loop's other steps the compiler finds
    control flow and leaves the loop scalar. */
ALWAYS_INLINE float clip (float x, float low, float high) noexcept
{
    const float y = select (maskOf (x < low), low, x);
    return select (maskOf (high < y), high, y);
}

VECTOR_CLONES void frequenciesBlock (float* frequency, const float* ratioIndex, const float* fine, unsigned long n)
{
    for (unsigned long i = 0; i < n; ++i)
    {
        const float index = ratioIndex[i];
        const float up = clip (index + -7.0f, 0.0f, 7.0f) + 1.0f;
        const float down = clip (index * -1.0f + 7.0f, 0.0f, 7.0f) + 1.0f;
        float f = clip (frequency[i] * (up / down), 1e-10f, 3.4028235e38f);
        f = ExpLog::logOne (f * NoteConversion::hertzToNoteFactor) * NoteConversion::hertzToNoteScale;
        f = fine[i] * 24.0f + f;
        frequency[i] = ExpLog::expOne (f * NoteConversion::noteToHertzExponent) * NoteConversion::noteToHertzScale;
    }
}
/** The end of the run of samples from start on that have the bits of the sample at start. */
unsigned long runEnd (const float* a, unsigned long start, unsigned long n) noexcept
{
    const std::uint32_t first = toBits (a[start]);
    unsigned long i = start + 1;
    while (i < n && toBits (a[i]) == first)
        ++i;
    return i;
}
} // namespace

void oscillatorFrequencies (float* frequency, const float* ratioIndex, const float* fine, unsigned long n)
{
    if (n == 0)
        return;
    if (! SignalProcessing::holdsOneValue (frequency, n) || ! SignalProcessing::holdsOneValue (fine, n))
    {
        frequenciesBlock (frequency, ratioIndex, fine, n);
        return;
    }
    // A settled pitch and Fine: the frequency changes only where the index does, so each run of one index is
    // computed once and filled. An index that moves throughout is left to the block pass.
    const unsigned long mostRuns = n / 32 + 1;
    unsigned long start = 0;
    for (unsigned long runs = 1; start < n; ++runs)
    {
        if (runs > mostRuns)
        {
            frequenciesBlock (frequency + start, ratioIndex + start, fine + start, n - start);
            return;
        }
        const unsigned long end = SignalProcessing::holdsOneValue (ratioIndex + start, n - start)
                                      ? n
                                      : runEnd (ratioIndex, start, n);
        frequenciesBlock (frequency + start, ratioIndex + start, fine + start, 1);
        SignalProcessing::fill (frequency + start + 1, frequency[start], end - start - 1);
        start = end;
    }
}
