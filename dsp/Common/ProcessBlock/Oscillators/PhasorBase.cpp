/*
 * Holds the per-channel phase memory and the final stage that every output phase passes through:
 * the offset, the shared and per-channel modulation, an optional sigmoid bend, then wrapping. Only
 * PhasorParameters is instantiated, here.
 */
#include "PhasorBase.h"

#include "Common/Math/SignalProcessing.h"

template <typename Parameters>
PhasorBase<Parameters>::PhasorBase()
    : phaseShaper (std::make_unique<Waveshaper> (false, Waveshaper::Use::BufferedSigmoid)),
      incrementBuffer (maxBlockFrames)
{
    phaseShaper->waveshape = Waveshaper::Sigmoid;
    phaseShaper->positiveCurve = true;
}

template <typename Parameters> void PhasorBase<Parameters>::init (int channelCount, double newSampleRate)
{
    this->channels = channelCount;
    this->sampleRate = newSampleRate;
    phaseShaper->init (channelCount, newSampleRate);
    // resize keeps the phases of existing channels and starts added ones at 0.
    phases.resize (static_cast<std::size_t> (channelCount), 0.0f);
}

template <typename Parameters> void PhasorBase<Parameters>::clear()
{
    phaseShaper->clear();
    SignalProcessing::clear (phases.data(), phases.size());
}

template <typename Parameters> void PhasorBase<Parameters>::resync (unsigned long channel)
{
    assert (channel < phases.size());
    phases[channel] = 0.0f;
}

template <typename Parameters> void PhasorBase<Parameters>::setTrigger (bool enabled)
{
    triggerEnabled = enabled;
    // The finder is built once and is kept when triggers are later disabled.
    if (enabled && triggerFinder == nullptr)
        triggerFinder = std::make_unique<TriggerFinder> (TriggerFinder::MaxIndex, true);
}

template <typename Parameters>
void PhasorBase<Parameters>::postProcessPhase (float* out, unsigned long frames, unsigned long channel,
                                               Parameters parameters)
{
    if (frames == 0)
        return;

    // The offset and the modulations add in cycles before any wrapping.
    if (phaseOffset != 0.0f)
        SignalProcessing::add_s (out, phaseOffset, out, frames);
    if (parameters.phaseModulation != nullptr)
        SignalProcessing::add (out, parameters.phaseModulation, out, frames);
    if (parameters.channelPhaseModulation != nullptr && parameters.channelPhaseModulation[channel] != nullptr)
        SignalProcessing::add (out, parameters.channelPhaseModulation[channel], out, frames);
    // The shaper is fed the wrapped phase, and the final frac wraps its result again.
    if (parameters.shape != nullptr)
    {
        SignalProcessing::frac (out, frames);
        WaveshaperParameters shaping;
        shaping.driveBuffer = parameters.shape;
        shaping.driveIsBuffer = true;
        phaseShaper->process (out, frames, channel, shaping);
    }
    // Example: a phase of 0.8 plus an offset of 0.5 gives 1.3, which wraps to 0.3.
    SignalProcessing::frac (out, frames);
}

// Together with the extern declaration in the header, other files use this single instantiation.
template class PhasorBase<PhasorParameters>;
