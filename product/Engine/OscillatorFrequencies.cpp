#include "OscillatorFrequencies.h"

#include "Common/Math/BitMasks.h"
#include "Common/Math/ExpLog.h"
#include "Common/Math/VectorClones.h"
#include "Common/Parameters/NoteConversion.h"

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
} // namespace

void oscillatorFrequencies (float* frequency, const float* ratioIndex, const float* fine, unsigned long n)
{
    frequenciesBlock (frequency, ratioIndex, fine, n);
}
