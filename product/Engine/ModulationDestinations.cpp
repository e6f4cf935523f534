/*
 * Builds one modulator's destination list: the effect's eleven destinations, then the four-entry
 * blocks of every modulator with a lower enum value.
 */
#include "ModulationDestinations.h"

ModulationDestinations::ModulationDestinations (EModulator modulator)
{
    // Eleven effect destinations and four for each modulator that runs after this one: allocated once.
    destinations.reserve (11 + 4 * static_cast<std::size_t> (modulator));
    const auto addAll = [this] (std::initializer_list<const char*> names)
    {
        for (const char* name : names)
            add (name, 1.0f, false, false, 0.0f, 1.0f);
    };

    addAll ({"None", "Amount", "Ratio", "Fine", "Waveform", "Stereo", "Cutoff", "Attack", "Release", "OutputGain",
             "EffectDryWet"});
    // The comparisons on the enum pick those blocks: SequencerModulator (3) gets all three blocks,
    // 23 entries, while Lfo1Modulator (0) gets only the eleven.
    if (modulator > Lfo1Modulator)
        addAll ({"Lfo1FreeRate", "Lfo1SyncRate", "Lfo1Amount1", "Lfo1Amount2"});
    if (modulator > Lfo2Modulator)
        addAll ({"Lfo2FreeRate", "Lfo2SyncRate", "Lfo2Amount1", "Lfo2Amount2"});
    if (modulator > EnvelopeModulator)
        addAll ({"EnvelopeAttack", "EnvelopeRelease", "EnvelopeAmount1", "EnvelopeAmount2"});
}
