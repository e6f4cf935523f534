#pragma once

#include "Common/ProcessBlock/ProcessBlock.h"
#include "Oscillator.h"
#include "Phasor.h"

#include <memory>
#include <utility>
#include <vector>

namespace TorvikDSP
{
/** A set of oscillators, one per timbre, that share the phase of one group phasor; the oscillators'
    own phasors stay idle. Subclasses decide how the timbres are mixed.
*/
template <typename Parameters> class OscillatorGroup : public MultiChannelProcessBlock<Parameters>
{
public:
    using Timbre = std::pair<Oscillator::Type, Oscillator::TimeShapeMode>;

    /** Builds one oscillator per timbre, in order, none band-limited. Allocates. */
    explicit OscillatorGroup (std::vector<Timbre> timbreList) : timbres (std::move (timbreList))
    {
        oscillators.reserve (timbres.size());
        for (const auto& [waveType, shapeMode] : timbres)
            oscillators.push_back (std::make_unique<Oscillator> (waveType, shapeMode, false));
    }

    /** Allocates per-channel state: not for the audio thread. */
    void init (int channelCount, double newSampleRate) override
    {
        this->channels = channelCount;
        this->sampleRate = newSampleRate;
        for (auto& oscillator : oscillators)
            oscillator->init (channelCount, newSampleRate);
        groupPhasor.init (channelCount, newSampleRate);
    }

    void clear() override
    {
        for (auto& oscillator : oscillators)
            oscillator->clear();
        groupPhasor.clear();
    }

    std::vector<Timbre> timbres;
    std::vector<std::unique_ptr<Oscillator>> oscillators;
    Phasor groupPhasor;
};
} // namespace TorvikDSP
