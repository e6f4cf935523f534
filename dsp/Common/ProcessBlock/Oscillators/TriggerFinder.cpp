/*
 * Finds trigger positions in a block of control samples, either as successive maxima or as upward
 * zero crossings, and collects them into one reused index vector. processTriggerIndices clears
 * that vector and picks the method; the caller reads the result by reference. The zero-crossing
 * path keeps the last sample between blocks, so a crossing at a block boundary lands at position
 * 0.
 */
#include "TriggerFinder.h"

#include "Common/Math/SignalProcessing.h"
#include "Common/ProcessBlock/ProcessBlock.h"

#include <algorithm>

TriggerFinder::TriggerFinder (FinderMethod finderMethod, bool centreOnHalf)
    : centre (centreOnHalf), method (finderMethod), workBuffer (maxBlockFrames)
{
    indices.reserve (maxBlockFrames);
}

const std::vector<unsigned long>& TriggerFinder::processTriggerIndices (const float* control, unsigned long frames)
{
    indices.clear();
    if (control == nullptr)
        return indices;

    if (method == MaxIndex)
        processMaxIndex (control, frames);
    else
        processZeroCrossings (control, frames);
    return indices;
}

void TriggerFinder::processMaxIndex (const float* control, unsigned long frames)
{
    // Repeatedly taking the first maximum of the rest of the block picks exactly the positions whose
    // value is at least every later one; one backward pass finds them in linear time.
    const auto first = indices.size();
    float laterMaximum = 0.0f;
    bool any = false;
    for (unsigned long i = frames; i-- > 0;)
    {
        const float v = control[i];
        if (v > 0.0f && (! any || v >= laterMaximum))
        {
            indices.push_back (i);
            laterMaximum = v;
            any = true;
        }
    }
    // The backward pass appends positions in descending order. For example, {0.5, 0.2, 0.8, 0.8}
    // gives 3, then 2, and reversing only the newly added part yields {2, 3}.
    std::reverse (indices.begin() + static_cast<long> (first), indices.end());
}

void TriggerFinder::processZeroCrossings (const float* control, unsigned long frames)
{
    if (frames == 0)
        return;

    const float* x = control;
    if (centre)
    {
        // Subtracting 0.5 into workBuffer moves the threshold to 0.5, so frames must not exceed
        // maxBlockFrames.
        SignalProcessing::add_s (control, -0.5f, workBuffer.data(), frames);
        x = workBuffer.data();
    }

    if (lastValue < 0.0f && x[0] >= 0.0f)
        indices.push_back (0);

    unsigned long position = 0;
    while (position + 1 < frames)
    {
        unsigned long offset = 0, count = 0;
        SignalProcessing::zero_crossings_index (x + position, 1, &offset, &count, frames - position);
        if (count == 0)
            break;
        position += offset;
        // Only crossings where the reported sample is not negative, which are the upward ones,
        // become triggers.
        if (x[position] >= 0.0f)
            indices.push_back (position);
    }

    // This keeps the centred value, so the next block's boundary test uses the same scale.
    lastValue = x[frames - 1];
}

bool TriggerFinder::isIndexTriggered (unsigned long index) const
{
    return std::find (indices.begin(), indices.end(), index) != indices.end();
}
