#pragma once

#include "EModulator.h"
#include "ModulationDestinations.h"

#include "Common/Parameters/ParameterElement.h"
#include "Common/Parameters/ParameterList.h"

#include <array>
#include <cstdint>
#include <memory>
#include <vector>

/** The ids of the effect's parameter list. */
namespace VeltraneParameterId
{
enum : unsigned long
{
    Algorithm = 0,
    SourceChannel = 1,
    Amount = 2,
    Ratio = 3,
    Fine = 4,
    Attack = 5,
    Release = 6,
    EffectSmooth = 7,
    Waveform = 8,
    Stereo = 9,
    Intensity = 10,
    Cutoff = 11,
    OutputGain = 12,
    EffectDryWet = 13,
    Lfo1SyncMode = 14,
    Lfo1SyncRate = 15,
    Lfo1SyncOffset = 16,
    Lfo1FreeRate = 17,
    Lfo1Waveform = 18,
    Lfo1Meter = 19,
    Lfo1Destination1 = 20,
    Lfo1Amount1 = 21,
    Lfo1Destination2 = 22,
    Lfo1Amount2 = 23,
    Lfo2SyncMode = 24,
    Lfo2SyncRate = 25,
    Lfo2SyncOffset = 26,
    Lfo2FreeRate = 27,
    Lfo2Waveform = 28,
    Lfo2Meter = 29,
    Lfo2Destination1 = 30,
    Lfo2Amount1 = 31,
    Lfo2Destination2 = 32,
    Lfo2Amount2 = 33,
    EnvelopeMeter = 34,
    EnvelopeGain = 35,
    EnvelopeAttack = 36,
    EnvelopeRelease = 37,
    EnvelopeDestination1 = 38,
    EnvelopeAmount1 = 39,
    EnvelopeDestination2 = 40,
    EnvelopeAmount2 = 41,
    SequencerStepsPerBeat = 42,
    SequencerLength = 43,
    /** Step k (1..16) has its curve at FirstStepCurve + 2 (k - 1) and its value one id above. */
    FirstStepCurve = 44,
    FirstStepValue = 45,
    SequencerSnap = 76,
    SequencerRandomness = 77,
    SequencerSmooth = 78,
    SequencerMeter = 79,
    SequencerReset = 80,
    SequencerDestination1 = 81,
    SequencerAmount1 = 82,
    SequencerDestination2 = 83,
    SequencerAmount2 = 84,
    Count = 85
};
} // namespace VeltraneParameterId

/** The 22 parameters the modulators can reach, each with its own modulated copy (one voice). */
const std::vector<ParameterElement>& modulatedParameters();

/** The effect's 85 entries: 80 host parameters, in the order the host sees them, and 5 values that only
    the editor reads (the four meters and the sequencer's reset button).

    Each list owns the four destination lists its selectors choose from, so one instance's selectors
    (and the parameters the kernel binds into them) are never seen by another instance.
    Construction allocates: message thread.
*/
class VeltraneParameterList : public ParameterList
{
public:
    VeltraneParameterList();

    std::vector<std::int64_t> getFavourites() override;
    std::vector<std::int64_t> getUnrandomizable() override;

    /** The destination list the selectors of modulator serve from. */
    ModulationDestinations& getDestinations (EModulator modulator) const { return *destinations[modulator]; }

private:
    std::array<std::unique_ptr<ModulationDestinations>, modulatorCount> destinations;
};
