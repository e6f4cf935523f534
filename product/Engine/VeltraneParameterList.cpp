/*
 * Builds the effect's parameter list: a fixed table of the modulatable parameters, then a
 * constructor that registers every id of VeltraneParameterId through the base's addTemplate, add
 * and addUI calls. The constructor first makes one ModulationDestinations per modulator and hands
 * them to ParameterTemplates. It then takes each modulator's destination selector template from
 * there, so this instance's selectors are built on this instance's own lists. The parameters
 * registered with a feedback count of shown are exactly the 22 listed in modulatedParameters;
 * every other one gets 0.
 */
#include "VeltraneParameterList.h"

#include "ParameterTemplates.h"

#include <cstdio>

namespace id = VeltraneParameterId;

// Built once on first call as a function-local static and shared by every caller. The sequencer's
// amounts are absent here, matching the 0 feedback count they get in the constructor.
const std::vector<ParameterElement>& modulatedParameters()
{
    static const std::vector<ParameterElement> elements{{id::Attack, true},
                                                        {id::Release, true},
                                                        {id::Amount, true},
                                                        {id::Ratio, true},
                                                        {id::Fine, true},
                                                        {id::Waveform, true},
                                                        {id::Stereo, true},
                                                        {id::Cutoff, true},
                                                        {id::OutputGain, true},
                                                        {id::EffectDryWet, true},
                                                        {id::Lfo1FreeRate, true},
                                                        {id::Lfo1SyncRate, true},
                                                        {id::Lfo1Amount1, true},
                                                        {id::Lfo1Amount2, true},
                                                        {id::Lfo2FreeRate, true},
                                                        {id::Lfo2SyncRate, true},
                                                        {id::Lfo2Amount1, true},
                                                        {id::Lfo2Amount2, true},
                                                        {id::EnvelopeAttack, true},
                                                        {id::EnvelopeRelease, true},
                                                        {id::EnvelopeAmount1, true},
                                                        {id::EnvelopeAmount2, true}};
    return elements;
}

VeltraneParameterList::VeltraneParameterList() : ParameterList (static_cast<int> (id::Count))
{
    // Each modulator index from 0 to modulatorCount - 1 gets its own list, made with its own
    // modulator value and owned by the destinations array member.
    for (int m = 0; m < modulatorCount; ++m)
        destinations[static_cast<std::size_t> (m)] =
            std::make_unique<ModulationDestinations> (static_cast<EModulator> (m));

    // The templates take raw pointers to the first four lists by index, and destinationTemplates
    // is later indexed by EModulator, so the enum's order decides which list each selector reads.
    const ParameterTemplates t (
        {destinations[0].get(), destinations[1].get(), destinations[2].get(), destinations[3].get()});
    // The modulatable parameters get a feedback value for their modulated value when modulations are shown.
    const unsigned long shown = displayModulations() ? 1 : 0;

    // Each call passes its id, so the order of calls differs from the id order, as with
    // SourceChannel (id 1) coming before Algorithm (id 0).
    addTemplate (id::SourceChannel, "SourceChannel", t.sourceChannelTemplate, 0.0f, 0);
    addTemplate (id::Algorithm, "Algorithm", t.algorithmTemplate, 0.0f, 0);
    addTemplate (id::Amount, "Amount", t.percentFraction, 0.0f, shown);
    addTemplate (id::Ratio, "Ratio", t.ratioTemplate, 7.0f, shown);
    addTemplate (id::Fine, "Fine", t.fineTemplate, 0.0f, shown);
    addTemplate (id::Attack, "Attack", t.attackTemplate, 5.0f, shown);
    addTemplate (id::Release, "Release", t.releaseTemplate, 50.0f, shown);
    addTemplate (id::EffectSmooth, "EffectSmooth", t.smoothTimeTemplate, 10.0f, 0);
    addTemplate (id::Waveform, "Waveform", t.unitRange, 0.0f, shown);
    addTemplate (id::Stereo, "Stereo", t.stereoTemplate, 0.0f, shown);
    addTemplate (id::Intensity, "Intensity", t.intensityTemplate, 0.0f, 0);
    addTemplate (id::Cutoff, "Cutoff", t.cutoffTemplate, 6000.0f, shown);
    addTemplate (id::OutputGain, "OutputGain", t.outputGainTemplate, 0.0f, shown);
    addTemplate (id::EffectDryWet, "EffectDryWet", t.percent, 50.0f, shown);

    struct LfoIds
    {
        unsigned long syncMode, syncRate, syncOffset, freeRate, waveform, meter, destination1, amount1, destination2,
            amount2;
        const char* prefix;
        EModulator modulator;
    };
    // One row per LFO, so the loop registers both with the same templates and defaults. The rows
    // differ only in ids, name prefix and the modulator whose destination list their selectors
    // use.
    const LfoIds lfos[] = {
        {id::Lfo1SyncMode, id::Lfo1SyncRate, id::Lfo1SyncOffset, id::Lfo1FreeRate, id::Lfo1Waveform, id::Lfo1Meter,
         id::Lfo1Destination1, id::Lfo1Amount1, id::Lfo1Destination2, id::Lfo1Amount2, "Lfo1", Lfo1Modulator},
        {id::Lfo2SyncMode, id::Lfo2SyncRate, id::Lfo2SyncOffset, id::Lfo2FreeRate, id::Lfo2Waveform, id::Lfo2Meter,
         id::Lfo2Destination1, id::Lfo2Amount1, id::Lfo2Destination2, id::Lfo2Amount2, "Lfo2", Lfo2Modulator}};
    for (const auto& lfo : lfos)
    {
        // Names are the prefix plus a suffix, e.g. "Lfo2" + "SyncRate" gives "Lfo2SyncRate".
        const std::string p = lfo.prefix;
        const auto& selector = t.destinationTemplates[static_cast<std::size_t> (lfo.modulator)];
        // The sync mode is an unramped integer that is either 0 or 1.
        add (lfo.syncMode, p + "SyncMode", 0.0f, 1.0f, 0.0f, ParameterUnit::Integer, {NotRamped}, 1.0f);
        // The default here is a TorvikDSP::SyncRate value rather than a float like every other
        // default.
        addTemplate (lfo.syncRate, p + "SyncRate", t.syncRateTemplate, TorvikDSP::SyncRate{1, 2}, shown);
        addTemplate (lfo.syncOffset, p + "SyncOffset", t.percent, 0.0f, 0);
        addTemplate (lfo.freeRate, p + "FreeRate", t.lfoRateTemplate, 1.0f, shown);
        // The LFO waveform is an unramped integer from 0 to 5, giving six choices.
        add (lfo.waveform, p + "Waveform", 0.0f, 5.0f, 0.0f, ParameterUnit::Integer, {NotRamped}, 1.0f);
        addUI (lfo.meter, p + "Meter", 1);
        addTemplate (lfo.amount1, p + "Amount1", t.bipolarPercent, 0.0f, shown);
        // Both destination selectors of one LFO share the selector template of that LFO's
        // modulator.
        addTemplate (lfo.destination1, p + "Destination1", selector, 0.0f, 0);
        addTemplate (lfo.amount2, p + "Amount2", t.bipolarPercent, 0.0f, shown);
        addTemplate (lfo.destination2, p + "Destination2", selector, 0.0f, 0);
    }

    // The envelope's two selectors use the envelope modulator's list. Its attack, release and
    // amounts carry a feedback value, while its gain does not.
    const auto& envelopeSelector = t.destinationTemplates[EnvelopeModulator];
    addUI (id::EnvelopeMeter, "EnvelopeMeter", 1);
    addTemplate (id::EnvelopeGain, "EnvelopeGain", t.envelopeGainTemplate, 0.0f, 0);
    addTemplate (id::EnvelopeAttack, "EnvelopeAttack", t.envelopeAttackTemplate, 20.0f, shown);
    addTemplate (id::EnvelopeRelease, "EnvelopeRelease", t.envelopeReleaseTemplate, 200.0f, shown);
    addTemplate (id::EnvelopeAmount1, "EnvelopeAmount1", t.bipolarPercent, 0.0f, shown);
    addTemplate (id::EnvelopeDestination1, "EnvelopeDestination1", envelopeSelector, 0.0f, 0);
    addTemplate (id::EnvelopeAmount2, "EnvelopeAmount2", t.bipolarPercent, 0.0f, shown);
    addTemplate (id::EnvelopeDestination2, "EnvelopeDestination2", envelopeSelector, 0.0f, 0);

    addTemplate (id::SequencerLength, "SequencerLength", t.sequencerLengthTemplate, 8.0f, 0);
    addTemplate (id::SequencerStepsPerBeat, "SequencerStepsPerBeat", t.stepsPerBeatTemplate, 4.0f, 0);
    addTemplate (id::SequencerSnap, "SequencerSnap", t.onOffNotRamped, 0.0f, 0);
    addTemplate (id::SequencerRandomness, "SequencerRandomness", t.randomnessTemplate, 0.0f, 0);
    // Step k gets ids FirstStepValue + 2 (k - 1) and FirstStepCurve + 2 (k - 1). Step 1 takes 45
    // and 44, and step 16 takes 75 and 74, so the 32 step ids fill 44 to 75, just below
    // SequencerSnap at 76.
    for (unsigned long step = 1; step <= 16; ++step)
    {
        // Two digits plus the terminator fit, since step never exceeds 16. The format "%02lu" pads
        // steps 1 to 9 with a zero, so names run from "Step01Value" to "Step16Curve".
        char number[3];
        std::snprintf (number, sizeof (number), "%02lu", step);
        const std::string name = std::string ("Step") + number;
        addTemplate (id::FirstStepValue + 2 * (step - 1), name + "Value", t.unitRangeNotRamped, 0.5f, 0);
        addTemplate (id::FirstStepCurve + 2 * (step - 1), name + "Curve", t.stepCurveTemplate, 1.0f, 0);
    }
    addTemplate (id::SequencerSmooth, "SequencerSmooth", t.smoothTimeTemplate, 10.0f, 0);
    addUI (id::SequencerMeter, "SequencerMeter", 1);
    addUI (id::SequencerReset, "SequencerReset", 1);

    // The sequencer's amounts take 0, so unlike the LFO and envelope amounts they get no feedback
    // value for a modulated value.
    const auto& sequencerSelector = t.destinationTemplates[SequencerModulator];
    addTemplate (id::SequencerAmount1, "SequencerAmount1", t.bipolarPercent, 0.0f, 0);
    addTemplate (id::SequencerDestination1, "SequencerDestination1", sequencerSelector, 0.0f, 0);
    addTemplate (id::SequencerAmount2, "SequencerAmount2", t.bipolarPercent, 0.0f, 0);
    addTemplate (id::SequencerDestination2, "SequencerDestination2", sequencerSelector, 0.0f, 0);
}

// Both overrides return an empty list of ids.
std::vector<std::int64_t> VeltraneParameterList::getFavourites()
{
    return {};
}

std::vector<std::int64_t> VeltraneParameterList::getUnrandomizable()
{
    return {};
}
