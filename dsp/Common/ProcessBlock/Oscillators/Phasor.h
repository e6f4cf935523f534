#pragma once

#include "PhasorBase.h"

/** A phase accumulator per channel: writes each channel's phase ramp in cycles, from a constant
    frequency or a per-sample frequency buffer, with restarts on triggers (frequency buffer only),
    phase modulation and sigmoid phase shaping.
*/
class Phasor : public PhasorBase<PhasorParameters>
{
public:
    /** Writes the channel's phase for the block into `out`, each value in (-1, 1). Audio thread;
        allocates nothing. */
    void process (float* out, unsigned long frames, unsigned long channel, PhasorParameters parameters) override;

private:
    void accumulate (unsigned long from, unsigned long to, float start, const float* frequency, bool constant);
};
