#pragma once

#include "Common/ProcessBlock/ProcessBlock.h"
#include "Common/ProcessBlock/Waveshaper/Waveshaper.h"
#include "TriggerFinder.h"

#include <memory>
#include <vector>

/** The inputs of a phasor; every pointer may be null, and each buffer spans the block. */
struct PhasorParameters
{
    /** Per-channel buffers added to that channel's phase, indexed by channel; an entry may be null. */
    float** channelPhaseModulation = nullptr;
    /** Added to every channel's phase. */
    float* phaseModulation = nullptr;
    /** Sigmoid amounts, -1 to 1, that bend the phase. */
    float* shape = nullptr;
    /** A positive peak restarts the phase (only with a frequency buffer and triggers enabled). */
    float* trigger = nullptr;
    float frequency = 0.0f;
    float* frequencyBuffer = nullptr;
    bool frequencyIsBuffer = false;
};

/** The state and final stage shared by phase generators: one phase memory per channel, in cycles,
    restarts on triggers, and the offset, modulation and sigmoid bend applied to every output phase.
*/
template <typename Parameters> class PhasorBase : public MultiChannelProcessBlock<Parameters>
{
public:
    /** Allocates the work buffer and the phase shaper. */
    PhasorBase();

    /** Sizes the per-channel phase memory (new channels start at 0, existing ones keep their phase).
        Allocates: not for the audio thread. */
    void init (int channelCount, double newSampleRate) override;
    /** Sets every channel's phase to 0. */
    void clear() override;

    /** Restarts one channel's phase at 0. */
    virtual void resync (unsigned long channel);
    /** Enables restarts on the trigger buffer. The first enabling allocates the trigger finder: call it
        while setting up, not on the audio thread. */
    virtual void setTrigger (bool enabled);
    /** Adds the offset and the modulations, applies the shape, and wraps each phase by its fractional
        part (a negative phase stays in (-1, 0]). Audio thread; allocates nothing. */
    virtual void postProcessPhase (float* out, unsigned long frames, unsigned long channel, Parameters parameters);

    /** Added to every output phase, in cycles. */
    float phaseOffset = 0.0f;
    /** The sigmoid that bends the phase by the `shape` buffer; built for that alone, it has no work buffers. */
    std::unique_ptr<Waveshaper> phaseShaper;
    std::unique_ptr<TriggerFinder> triggerFinder;
    bool triggerEnabled = false;
    /** One phase per channel, in cycles, whichever frequency input is in use. */
    std::vector<float> phases;
    std::vector<float> incrementBuffer;
};

extern template class PhasorBase<PhasorParameters>;
