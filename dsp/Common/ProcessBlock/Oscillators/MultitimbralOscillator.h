#pragma once

#include "OscillatorGroup.h"

#include <vector>

namespace TorvikDSP
{
/** The oscillator inputs, shared by every timbre (`phaseGiven` is not read: the group always hands the
    timbres its own phase), and the position among the timbres. */
struct MultitimbralOscillatorParameters : OscillatorParameters
{
    /** Position among the timbres, 0 (the first) to 1 (the last). */
    float timbre = 0.0f;
    const float* timbreBuffer = nullptr;
    bool timbreIsBuffer = false;
};

/** Several timbres on one shared phase, cross-faded by a per-sample position: each timbre's weight is
    a triangle centred on its place in the list, so neighbouring timbres blend linearly. Only the
    timbres that the block's positions reach are rendered.
*/
class MultitimbralOscillator : public OscillatorGroup<MultitimbralOscillatorParameters>
{
public:
    /** Allocates the work buffers and the timbres' oscillators. */
    explicit MultitimbralOscillator (std::vector<Timbre> timbreList);

    /** Writes the cross-faded waveform for the block into `out`, which must not be the timbre buffer (the positions
        are read from it while `out` fills). Audio thread; allocates nothing. */
    void process (float* out, unsigned long frames, unsigned long channel,
                  MultitimbralOscillatorParameters parameters) override;

    /** Takes the timbres' shape amount from the top of the position range instead of the time-shape input. */
    bool shapeFromTimbre = false;

private:
    std::vector<float> phaseWork, positionWork, shapeWork, weightWork, timbreWork;
};
} // namespace TorvikDSP
