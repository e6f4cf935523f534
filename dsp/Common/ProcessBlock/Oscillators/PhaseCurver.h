#pragma once

#include "Common/ProcessBlock/ProcessBlock.h"

#include <vector>

struct PhaseCurverParameters
{
    /** Break point of the bend as a fraction of the cycle: the phase `curve` is moved to 1 - `curve`. */
    float curve = 0.5f;
    float* curveBuffer = nullptr;
    bool curveIsBuffer = false;
};

/** Bends a phase ramp in [0, 1) piecewise-linearly: the point x = a lands on 1 - a, with straight
    segments from (0, 0) and to (1, 1). The break point is clamped to [0.01, 0.99].
*/
class PhaseCurver : public MonoProcessBlock<PhaseCurverParameters>
{
public:
    /** Allocates the work buffers. */
    PhaseCurver();

    /** Bends `phase` in place. A per-sample curve buffer that varies over the block is clamped in place.
        Audio thread; allocates nothing. */
    void process (float* phase, unsigned long frames, PhaseCurverParameters parameters) override;

private:
    std::vector<float> lower, upper, slopes;
};
