#pragma once

#include <vector>

/** Finds the positions of triggers in a control buffer: either the successive maxima above zero, or
    the upward crossings of zero (of 0.5 when centred).
*/
class TriggerFinder
{
public:
    enum FinderMethod
    {
        MaxIndex = 0,
        ZeroCrossings = 1
    };

    /** Allocates the work buffer and room for one trigger per frame, so finding never allocates. */
    TriggerFinder (FinderMethod finderMethod, bool centreOnHalf);

    /** Replaces `indices` with the triggers of `control` (none for a null buffer) and returns them.
        The reference stays valid until the next call. Audio thread; allocates nothing. */
    const std::vector<unsigned long>& processTriggerIndices (const float* control, unsigned long frames);

    /** Appends, in ascending order, every position whose value is above 0 and not below any later
        value of the block: a lower pulse before a higher one is skipped, equal pulses are all kept. */
    void processMaxIndex (const float* control, unsigned long frames);

    /** Appends the positions where the (centred) control crosses upward through zero, counting a
        crossing between the previous block's last sample and this block's first at position 0. */
    void processZeroCrossings (const float* control, unsigned long frames);

    bool isIndexTriggered (unsigned long index) const;

    bool centre;
    FinderMethod method;
    std::vector<unsigned long> indices;

private:
    std::vector<float> workBuffer;
    float lastValue = 0.0f;
};
