// Writes the 24 factory presets with the library's own preset writer and packs them into the ZIP archive that
// the plug-in embeds: "Presets/", "Presets/Factory/", then one "<name>.vlprs" per preset.
//
// Usage: PresetGenerator <output.zip>

#include "Engine/VeltraneParameterList.h"
#include "Preset/PresetParser.h"

#include "Common/Parameters/ModulationDestinationGroup.h"
#include "Common/Parameters/Parameter.h"

#include <juce_core/juce_core.h>
#include <juce_data_structures/juce_data_structures.h>

#include <cstdio>
#include <stdexcept>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

namespace
{
/** A parameter and its value as the editor shows it: a number in the parameter's unit, or the text of a ratio,
    rate, steps-per-beat choice or modulation destination. */
using Values = std::vector<std::pair<const char*, const char*>>;

struct PresetDefinition
{
    const char* name;
    std::vector<const char*> categories;
    /** Most presets leave Attack and Release out of the file, so they load at their defaults. */
    bool storesEnvelopeTimes;
    Values values;
    /** Sequencer step levels (0..1), all with stepCurve; empty leaves the steps at their defaults. */
    std::vector<float> steps = {};
    int stepCurve = 0;
};

constexpr bool withEnvelopeTimes = true;
constexpr bool defaultEnvelopeTimes = false;
constexpr int flat = 0, smooth = 4;

// Algorithm 0: an oscillator at Ratio × the tracked pitch moves the read position of the delayed input;
// 1: the input phase-modulates the oscillator, which becomes the wet signal; 2: the input moves its own read
// position. Intensity picks the delay depth (1, 10 or 50 ms); Amount scales the modulation.
// clang-format off
const std::vector<PresetDefinition> factoryPresets = {
    // A gentle voice an octave below, blended under the dry signal.
    {"Subtle Lower Voice", {"For Vocals"}, defaultEnvelopeTimes,
     {{"Algorithm", "0"}, {"SourceChannel", "2"}, {"Ratio", "1:2"}, {"Amount", "35"}, {"Intensity", "1"},
      {"EffectSmooth", "20"}, {"Cutoff", "8000"}, {"EffectDryWet", "50"}}},

    // The same idea an octave up: an airy upper voice.
    {"Higher Voice", {"For Vocals", "For Leads"}, defaultEnvelopeTimes,
     {{"Algorithm", "0"}, {"SourceChannel", "2"}, {"Ratio", "2:1"}, {"Amount", "40"}, {"Intensity", "1"},
      {"EffectSmooth", "15"}, {"Cutoff", "12000"}, {"EffectDryWet", "50"}}},

    // A nearly pure sine an octave below the input, mostly wet: a sub-bass layer.
    {"Pure Lower Sine", {"For Basses"}, defaultEnvelopeTimes,
     {{"Algorithm", "1"}, {"SourceChannel", "2"}, {"Ratio", "1:2"}, {"Amount", "4"}, {"Intensity", "0"},
      {"Waveform", "0"}, {"Cutoff", "2000"}, {"EffectDryWet", "65"}}},

    // A square wave at the input's pitch, slightly detuned and drifting, spread across the channels.
    {"Detuned Pulse", {"For Basses", "For Leads"}, defaultEnvelopeTimes,
     {{"Algorithm", "1"}, {"SourceChannel", "2"}, {"Ratio", "1:1"}, {"Fine", "1"}, {"Waveform", "1"},
      {"Amount", "15"}, {"Intensity", "0"}, {"Stereo", "30"}, {"Cutoff", "3500"}, {"EffectDryWet", "50"},
      {"Lfo1FreeRate", "0.3"}, {"Lfo1Destination1", "Fine"}, {"Lfo1Amount1", "4"}}},

    // A light fourth-harmonic shimmer that opens up the top end.
    {"A Bit Brighter", {"For Vocals"}, defaultEnvelopeTimes,
     {{"Algorithm", "0"}, {"SourceChannel", "2"}, {"Ratio", "4:1"}, {"Amount", "12"}, {"Intensity", "1"},
      {"Cutoff", "16000"}, {"EffectDryWet", "35"}}},

    // Each channel modulated a quarter cycle apart, slowly swaying: width without a chorus wash.
    {"Light Stereoizer", {"For Vocals", "For Leads"}, defaultEnvelopeTimes,
     {{"Algorithm", "0"}, {"SourceChannel", "2"}, {"Ratio", "1:1"}, {"Amount", "20"}, {"Intensity", "1"},
      {"Stereo", "90"}, {"EffectDryWet", "40"},
      {"Lfo1FreeRate", "0.2"}, {"Lfo1Destination1", "Stereo"}, {"Lfo1Amount1", "30"}}},

    // Deep delay modulation whose depth jumps at random several times a second: a nervous vibrato.
    {"Shaky", {"For Leads", "Experimental"}, defaultEnvelopeTimes,
     {{"Algorithm", "0"}, {"SourceChannel", "2"}, {"Ratio", "1:1"}, {"Amount", "50"}, {"Intensity", "2"},
      {"EffectDryWet", "70"},
      {"Lfo1Waveform", "5"}, {"Lfo1FreeRate", "7"}, {"Lfo1Destination1", "Amount"}, {"Lfo1Amount1", "60"}}},

    // A sub-octave voice through a low cutoff that an eighth-note LFO sweeps open and shut.
    {"Wobby", {"For Basses"}, defaultEnvelopeTimes,
     {{"Algorithm", "1"}, {"SourceChannel", "2"}, {"Ratio", "1:2"}, {"Waveform", "0.6"}, {"Amount", "20"},
      {"Intensity", "0"}, {"Cutoff", "600"}, {"EffectDryWet", "80"},
      {"Lfo1SyncMode", "1"}, {"Lfo1SyncRate", "1/8"}, {"Lfo1Destination1", "Cutoff"}, {"Lfo1Amount1", "70"}}},

    // A sixteenth-note sequence steps the oscillator's ratio through a sparkling arpeggio.
    {"Star Sequence", {"Sequence", "For Leads"}, defaultEnvelopeTimes,
     {{"Algorithm", "1"}, {"SourceChannel", "2"}, {"Ratio", "2:1"}, {"Waveform", "0.3"}, {"Amount", "20"},
      {"Intensity", "0"}, {"Cutoff", "9000"}, {"EffectDryWet", "60"},
      {"SequencerStepsPerBeat", "1/16"}, {"SequencerLength", "8"}, {"SequencerSmooth", "5"},
      {"SequencerDestination1", "Ratio"}, {"SequencerAmount1", "60"},
      {"SequencerDestination2", "Cutoff"}, {"SequencerAmount2", "30"}},
     {0.5f, 0.8f, 0.65f, 1.0f, 0.5f, 0.9f, 0.35f, 0.75f}, flat},

    // Inharmonic detuning stepped by an eighth-note sequence over a saw: clanging, bell-like metal.
    {"Metallic Sequence", {"Sequence", "Experimental"}, defaultEnvelopeTimes,
     {{"Algorithm", "0"}, {"SourceChannel", "2"}, {"Ratio", "7:1"}, {"Fine", "13"}, {"Waveform", "0.66"},
      {"Amount", "70"}, {"Intensity", "1"}, {"EffectDryWet", "65"},
      {"SequencerStepsPerBeat", "1/8"}, {"SequencerLength", "16"},
      {"SequencerDestination1", "Fine"}, {"SequencerAmount1", "50"},
      {"SequencerDestination2", "Amount"}, {"SequencerAmount2", "40"}},
     {0.2f, 0.9f, 0.5f, 0.7f, 0.1f, 0.6f, 1.0f, 0.3f, 0.8f, 0.4f, 0.95f, 0.15f, 0.55f, 0.85f, 0.25f, 0.65f}, flat},

    // Sudden random jumps of the ratio on every sixteenth, like the eye's quick darting movements.
    {"Saccade", {"Experimental", "Sequence"}, defaultEnvelopeTimes,
     {{"Algorithm", "0"}, {"SourceChannel", "2"}, {"Ratio", "1:1"}, {"Amount", "60"}, {"Intensity", "1"},
      {"EffectDryWet", "60"},
      {"SequencerStepsPerBeat", "1/16"}, {"SequencerLength", "16"}, {"SequencerSnap", "1"},
      {"SequencerRandomness", "60"}, {"SequencerSmooth", "1"},
      {"SequencerDestination1", "Ratio"}, {"SequencerAmount1", "70"}},
     {0.5f, 0.2f, 0.8f, 0.5f, 0.9f, 0.1f, 0.6f, 0.3f, 0.7f, 0.5f, 0.25f, 1.0f, 0.4f, 0.85f, 0.0f, 0.55f}, flat},

    // A detuned oscillator a twelfth below whose pitch sweeps slowly up and down, ever faster: otherworldly.
    {"Alien Abduction", {"Experimental"}, defaultEnvelopeTimes,
     {{"Algorithm", "1"}, {"SourceChannel", "2"}, {"Ratio", "1:3"}, {"Fine", "-20"}, {"Amount", "60"},
      {"Intensity", "2"}, {"Cutoff", "5000"}, {"EffectDryWet", "80"},
      {"Lfo1FreeRate", "0.25"}, {"Lfo1Destination1", "Fine"}, {"Lfo1Amount1", "60"},
      {"Lfo2Waveform", "2"}, {"Lfo2FreeRate", "0.05"}, {"Lfo2Destination1", "Lfo1FreeRate"}, {"Lfo2Amount1", "40"}}},

    // The signal shakes its own read position hard: gritty, smeared transients.
    {"Grimy Awards", {"For Drums", "Experimental"}, defaultEnvelopeTimes,
     {{"Algorithm", "2"}, {"SourceChannel", "2"}, {"Amount", "80"}, {"Intensity", "1"}, {"Stereo", "20"},
      {"Cutoff", "9000"}, {"OutputGain", "-2"}, {"EffectDryWet", "60"}}},

    // A high sine three octaves above the kick's pitch, following each hit's quick envelope: a whistle.
    {"Kick Whistler", {"For Drums"}, withEnvelopeTimes,
     {{"Algorithm", "1"}, {"SourceChannel", "2"}, {"Ratio", "8:1"}, {"Waveform", "0"}, {"Amount", "10"},
      {"Intensity", "0"}, {"Attack", "1"}, {"Release", "120"}, {"Cutoff", "12000"}, {"EffectDryWet", "35"}}},

    // A sixteenth-note sequence pumps the cutoff and the modulation depth in a four-to-the-floor groove.
    {"Tek House", {"For Drums", "Sequence"}, defaultEnvelopeTimes,
     {{"Algorithm", "0"}, {"SourceChannel", "2"}, {"Ratio", "1:1"}, {"Amount", "40"}, {"Intensity", "1"},
      {"Cutoff", "3000"}, {"EffectDryWet", "60"},
      {"SequencerStepsPerBeat", "1/16"}, {"SequencerLength", "16"},
      {"SequencerDestination1", "Cutoff"}, {"SequencerAmount1", "60"},
      {"SequencerDestination2", "Amount"}, {"SequencerAmount2", "40"}},
     {1.0f, 0.2f, 0.5f, 0.2f, 0.9f, 0.2f, 0.6f, 0.3f, 1.0f, 0.2f, 0.5f, 0.2f, 0.9f, 0.4f, 0.7f, 0.3f}, smooth},

    // Hard, fast modulation that fires only on the attack of each hit: punch with a crunchy edge.
    {"Punchy and Crunchy", {"For Drums"}, withEnvelopeTimes,
     {{"Algorithm", "0"}, {"SourceChannel", "2"}, {"Ratio", "4:1"}, {"Amount", "90"}, {"Intensity", "1"},
      {"Attack", "1"}, {"Release", "30"}, {"Cutoff", "14000"}, {"OutputGain", "2"}, {"EffectDryWet", "70"}}},

    // A square at eight times the pitch tears into every snare hit.
    {"Snare Crusher", {"For Drums"}, withEnvelopeTimes,
     {{"Algorithm", "0"}, {"SourceChannel", "2"}, {"Ratio", "8:1"}, {"Waveform", "1"}, {"Amount", "100"},
      {"Intensity", "1"}, {"Attack", "2"}, {"Release", "80"}, {"Cutoff", "10000"}, {"OutputGain", "-3"},
      {"EffectDryWet", "75"}}},

    // A quarter-note square LFO flips the oscillator between two ratios.
    {"Ratio Jumper", {"Sequence", "For Leads"}, defaultEnvelopeTimes,
     {{"Algorithm", "1"}, {"SourceChannel", "2"}, {"Ratio", "1:1"}, {"Amount", "15"}, {"Intensity", "0"},
      {"EffectDryWet", "60"},
      {"Lfo1SyncMode", "1"}, {"Lfo1SyncRate", "1/4"}, {"Lfo1Waveform", "4"},
      {"Lfo1Destination1", "Ratio"}, {"Lfo1Amount1", "50"}}},

    // A two-bar rising saw lifts the pitch while a random LFO and the input's envelope stir the depth.
    {"Chaotic Rise", {"Experimental"}, defaultEnvelopeTimes,
     {{"Algorithm", "1"}, {"SourceChannel", "2"}, {"Ratio", "1:1"}, {"Amount", "40"}, {"Intensity", "2"},
      {"EffectDryWet", "70"},
      {"Lfo1SyncMode", "1"}, {"Lfo1SyncRate", "2bars"}, {"Lfo1Waveform", "2"},
      {"Lfo1Destination1", "Fine"}, {"Lfo1Amount1", "80"},
      {"Lfo2Waveform", "5"}, {"Lfo2FreeRate", "6"}, {"Lfo2Destination1", "Amount"}, {"Lfo2Amount1", "50"},
      {"EnvelopeDestination1", "Ratio"}, {"EnvelopeAmount1", "30"}}},

    // Each note's envelope throws the pitch of a high triangle down: laser zaps.
    {"Pew Pew", {"For Leads", "Experimental"}, withEnvelopeTimes,
     {{"Algorithm", "1"}, {"SourceChannel", "2"}, {"Ratio", "4:1"}, {"Waveform", "0.33"}, {"Amount", "10"},
      {"Intensity", "0"}, {"Attack", "1"}, {"Release", "150"}, {"EffectDryWet", "60"},
      {"EnvelopeGain", "12"}, {"EnvelopeAttack", "1"}, {"EnvelopeRelease", "120"},
      {"EnvelopeDestination1", "Fine"}, {"EnvelopeAmount1", "-80"}}},

    // A soft, slowly gliding doubling with a little width: polish for a lead vocal.
    {"Sophier", {"For Vocals"}, defaultEnvelopeTimes,
     {{"Algorithm", "0"}, {"SourceChannel", "2"}, {"Ratio", "1:1"}, {"Amount", "25"}, {"Intensity", "1"},
      {"Waveform", "0"}, {"Stereo", "45"}, {"EffectSmooth", "60"}, {"Cutoff", "7000"}, {"EffectDryWet", "40"},
      {"Lfo1FreeRate", "0.15"}, {"Lfo1Destination1", "Stereo"}, {"Lfo1Amount1", "20"}}},

    // A square oscillator locked hard to the voice's pitch, mostly wet: a shouting machine.
    {"Screaming Robot", {"For Vocals", "Experimental"}, withEnvelopeTimes,
     {{"Algorithm", "1"}, {"SourceChannel", "2"}, {"Ratio", "1:1"}, {"Waveform", "1"}, {"Amount", "70"},
      {"Intensity", "1"}, {"Attack", "3"}, {"Release", "60"}, {"EffectSmooth", "1"}, {"Cutoff", "9000"},
      {"OutputGain", "-4"}, {"EffectDryWet", "85"}}},

    // Maximum self-modulation, opposite channels, a four-bar ramp of depth and a random cutoff: falling apart.
    {"Self Destruction", {"Experimental"}, defaultEnvelopeTimes,
     {{"Algorithm", "2"}, {"SourceChannel", "2"}, {"Amount", "100"}, {"Intensity", "2"}, {"Stereo", "180"},
      {"OutputGain", "-4"}, {"EffectDryWet", "90"},
      {"Lfo1SyncMode", "1"}, {"Lfo1SyncRate", "4bars"}, {"Lfo1Waveform", "2"},
      {"Lfo1Destination1", "Amount"}, {"Lfo1Amount1", "-50"},
      {"Lfo2Waveform", "5"}, {"Lfo2FreeRate", "3"}, {"Lfo2Destination1", "Cutoff"}, {"Lfo2Amount1", "60"}}},

    // A slow envelope that lets the deep modulation bloom in the decay of each hit.
    {"Dirty Tails", {"For Drums", "Experimental"}, withEnvelopeTimes,
     {{"Algorithm", "0"}, {"SourceChannel", "2"}, {"Ratio", "1:4"}, {"Amount", "70"}, {"Intensity", "2"},
      {"Attack", "40"}, {"Release", "900"}, {"Cutoff", "4000"}, {"EffectDryWet", "55"}}},
};
// clang-format on

const Parameter& parameterNamed (const ParameterList& list, const std::string& name)
{
    for (const auto* parameter : list.dspParameters)
        if (parameter->name == name)
            return *parameter;
    throw std::runtime_error ("no parameter " + name);
}

float checkedInRange (const Parameter& parameter, float value)
{
    if (! (value >= parameter.minValue && value <= parameter.maxValue))
        throw std::runtime_error (parameter.name + " out of range: " + std::to_string (value));
    return value;
}

/** The plain value of a displayed value; throws when it names nothing or lies outside the range. */
float valueOf (const Parameter& parameter, const std::string& text)
{
    if (parameter.destinationGroup != nullptr)
    {
        const auto& destinations = parameter.destinationGroup->destinations;
        for (std::size_t i = 0; i < destinations.size(); ++i)
            if (destinations[i].name == text)
                return static_cast<float> (i);
        throw std::runtime_error (parameter.name + " has no destination " + text);
    }
    if (parameter.hasFlag (SavedAsText))
    {
        const float index = parameter.stringToIntValue (text.c_str());
        if (parameter.stringFromValue (index) != text)
            throw std::runtime_error (parameter.name + " has no value " + text);
        return index;
    }
    return checkedInRange (parameter, juce::String (text).getFloatValue());
}

juce::String presetFile (const PresetDefinition& definition, const ParameterList& list, PresetParser& parser)
{
    auto state = PresetParser::defaultStateOf (list);
    const auto set = [&state, &list] (const std::string& name, const auto& value)
    {
        const auto& parameter = parameterNamed (list, name);
        const float plain = [&]
        {
            if constexpr (std::is_same_v<std::decay_t<decltype (value)>, float>)
                return checkedInRange (parameter, value);
            else
                return valueOf (parameter, value);
        }();
        state.getChildWithProperty ("id", juce::String (name)).setProperty ("value", plain, nullptr);
    };
    for (const auto& [name, text] : definition.values)
        set (name, std::string (text));
    for (std::size_t i = 0; i < definition.steps.size(); ++i)
    {
        const auto step = "Step" + juce::String (static_cast<int> (i) + 1).paddedLeft ('0', 2);
        set ((step + "Value").toStdString(), definition.steps[i]);
        set ((step + "Curve").toStdString(), static_cast<float> (definition.stepCurve));
    }
    if (! definition.storesEnvelopeTimes)
        for (const char* id : {"Attack", "Release"})
            state.removeChild (state.getChildWithProperty ("id", id), nullptr);

    std::vector<juce::String> categories (definition.categories.begin(), definition.categories.end());
    return PresetParser::toFileText (*parser.presetFromValueTree (state, list, categories));
}
} // namespace

int main (int argc, char* argv[])
{
    if (argc != 2)
    {
        std::fprintf (stderr, "usage: %s <output.zip>\n", argv[0]);
        return 2;
    }

    try
    {
        VeltraneParameterList list;
        PresetParser parser;
        const juce::Time fixedTime (2024, 0, 1, 0, 0);

        juce::ZipFile::Builder archive;
        for (const char* folder : {"Presets/", "Presets/Factory/"})
            archive.addEntry (new juce::MemoryInputStream (nullptr, 0, false), 0, folder, fixedTime);
        for (const auto& definition : factoryPresets)
        {
            const auto text = presetFile (definition, list, parser);
            archive.addEntry (new juce::MemoryInputStream (text.toRawUTF8(), text.getNumBytesAsUTF8(), true), 9,
                              "Presets/Factory/" + juce::String (definition.name) + ".vlprs", fixedTime);
        }

        const juce::File output (juce::File::getCurrentWorkingDirectory().getChildFile (argv[1]));
        juce::TemporaryFile temporary (output);
        {
            juce::FileOutputStream stream (temporary.getFile());
            if (! stream.openedOk() || ! archive.writeToStream (stream, nullptr))
                throw std::runtime_error ("cannot write " + output.getFullPathName().toStdString());
        }
        if (! temporary.overwriteTargetFileWithTemporary())
            throw std::runtime_error ("cannot replace " + output.getFullPathName().toStdString());
    }
    catch (const std::exception& error)
    {
        std::fprintf (stderr, "PresetGenerator: %s\n", error.what());
        return 1;
    }
    return 0;
}
