/*
 * Tests the parameter list that the engine exposes. `namesById` rebuilds the expected name of
 * every id and is checked against the list's entries. The host order, the texts of index-coded
 * values, value parsing and the destination selectors are all checked. Conversion from user values
 * to DSP values is checked through `ListKernel`, a kernel that does no processing. Two kernels
 * side by side check that each list's selectors point only at its own parameters.
 */
#include "Engine/VeltraneParameterList.h"

#include "Common/DSPKernel.h"
#include "Common/Parameters/Parameter.h"
#include "Common/Parameters/ParameterBufferList.h"
#include "Common/Parameters/ParameterUI.h"
#include "Common/Parameters/SyncRateParameter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace
{
namespace id = VeltraneParameterId;

/** A kernel that only holds the list, so that values go through the framework's domain conversion. */
class ListKernel : public DSPKernel
{
public:
    // The parameter list is allocated and bound to `buffers` before `initParameters` runs, so the
    // defaults are set on a bound list.
    ListKernel()
    {
        allocParameters (new VeltraneParameterList(), &buffers);
        initParameters();
    }
    // Processing and update hooks do nothing, so a value set through `setParameter` stays readable
    // from its parameter object.
    void clear() override {}
    void updateParameter (unsigned long, float) override {}

    // The cast holds because the constructor allocated a `VeltraneParameterList` as `parameters`.
    VeltraneParameterList& list() { return static_cast<VeltraneParameterList&> (*parameters); }
    // The result of `getDSPParameter` is dereferenced without a check, so only ids that have a DSP
    // parameter may be passed; the editor-only ids 19, 29, 34, 79 and 80 are excluded.
    Parameter& parameter (unsigned long i) { return *parameters->getDSPParameter (static_cast<int> (i)); }

    ParameterBufferList buffers;
};

// Expected names indexed by id, built once on first call: 14 main controls (0–13), ten per LFO
// (14–23 and 24–33), envelope and sequencer settings (34–43), 16 step pairs (44–75) and the
// sequencer tail (76–84).
const std::vector<std::string>& namesById()
{
    static const std::vector<std::string> names = []
    {
        std::vector<std::string> n{"Algorithm", "SourceChannel", "Amount",       "Ratio",       "Fine",
                                   "Attack",    "Release",       "EffectSmooth", "Waveform",    "Stereo",
                                   "Intensity", "Cutoff",        "OutputGain",   "EffectDryWet"};
        // Each LFO prefix joins the same ten suffixes, so `Lfo1Meter` lands on 19 and `Lfo2Meter`
        // on 29.
        for (const std::string lfo : {"Lfo1", "Lfo2"})
            for (const char* suffix : {"SyncMode", "SyncRate", "SyncOffset", "FreeRate", "Waveform", "Meter",
                                       "Destination1", "Amount1", "Destination2", "Amount2"})
                n.push_back (lfo + suffix);
        for (const char* name :
             {"EnvelopeMeter", "EnvelopeGain", "EnvelopeAttack", "EnvelopeRelease", "EnvelopeDestination1",
              "EnvelopeAmount1", "EnvelopeDestination2", "EnvelopeAmount2", "SequencerStepsPerBeat", "SequencerLength"})
            n.push_back (name);
        // Zero-padded step prefixes: step 1 gives `Step01Curve` at 44 and `Step01Value` at 45, and
        // step 16 gives 74 and 75.
        for (int step = 1; step <= 16; ++step)
        {
            const std::string prefix = std::string ("Step") + (step < 10 ? "0" : "") + std::to_string (step);
            n.push_back (prefix + "Curve");
            n.push_back (prefix + "Value");
        }
        for (const char* name :
             {"SequencerSnap", "SequencerRandomness", "SequencerSmooth", "SequencerMeter", "SequencerReset",
              "SequencerDestination1", "SequencerAmount1", "SequencerDestination2", "SequencerAmount2"})
            n.push_back (name);
        return n;
    }();
    return names;
}
} // namespace

TEST (VeltraneParameterList, Has85NamedEntriesOfWhichTheMetersAndTheResetButtonAreEditorOnly)
{
    VeltraneParameterList list;
    ASSERT_EQ (list.parametersById.size(), 85u);
    ASSERT_EQ (namesById().size(), 85u);

    // These are `Lfo1Meter`, `Lfo2Meter`, `EnvelopeMeter`, `SequencerMeter` and `SequencerReset`,
    // which are UI-only entries holding a single value.
    const std::set<int> editorOnly{19, 29, 34, 79, 80};
    for (int i = 0; i < 85; ++i)
    {
        const ParameterBase* entry = list.parametersById[static_cast<std::size_t> (i)];
        ASSERT_NE (entry, nullptr) << "id " << i;
        EXPECT_EQ (entry->id, i);
        EXPECT_EQ (entry->name, namesById()[static_cast<std::size_t> (i)]);
        if (editorOnly.count (i) != 0)
        {
            EXPECT_NE (dynamic_cast<const ParameterUI*> (entry), nullptr) << entry->name;
            EXPECT_EQ (entry->valueCount, 1) << entry->name;
        }
        else
        {
            // Every other id must resolve to a DSP parameter; 85 entries less 5 leaves the 80
            // checked by the next test.
            EXPECT_NE (list.getDSPParameter (i), nullptr) << entry->name;
        }
    }
}

TEST (VeltraneParameterList, TheHostSeesTheEightyParametersInTheDeclaredOrder)
{
    // The host order swaps several neighbouring pairs. `SourceChannel` comes before `Algorithm`,
    // each amount before its destination, `SequencerLength` before `SequencerStepsPerBeat`, and
    // each step's value before its curve. `SequencerSnap` and `SequencerRandomness` come before
    // the steps. The total is 2 + 17 + 24 + 32 + 5 = 80.
    std::vector<int> expected{1, 0};
    for (int i = 2; i <= 18; ++i)
        expected.push_back (i);
    for (int i : {21, 20, 23, 22, 24, 25, 26, 27, 28, 31, 30, 33, 32, 35, 36, 37, 39, 38, 41, 40, 43, 42, 76, 77})
        expected.push_back (i);
    for (int step = 0; step < 16; ++step)
    {
        // Values sit at odd ids from 45 and curves at even ids from 44, so step 0 yields 45 then
        // 44.
        expected.push_back (45 + 2 * step);
        expected.push_back (44 + 2 * step);
    }
    for (int i : {78, 82, 81, 84, 83})
        expected.push_back (i);

    VeltraneParameterList list;
    std::vector<int> actual;
    for (const auto* p : list.dspParameters)
        actual.push_back (p->id);
    EXPECT_EQ (actual, expected);
}

TEST (VeltraneParameterList, IndexCodedParametersShowTheirTexts)
{
    struct Case
    {
        unsigned long parameterId;
        float index;
        const char* text;
    };
    // Ratio indices run symmetrically around 7 (1:1): 0 through 6 are 1:8 down to 1:2, and 8
    // through 14 are 2:1 up to 8:1. Index 10 therefore reads "4:1".
    const std::vector<Case> cases{
        {id::Lfo1SyncRate, 8, "1/2"},
        {id::Lfo1SyncRate, 7, "1bar"},
        {id::Lfo1SyncRate, 0, "128bars"},
        {id::Lfo2SyncRate, 11, "5/16"},
        {id::Lfo2SyncRate, 20, "1/64"},
        {id::Ratio, 7, "1:1"},
        {id::Ratio, 0, "1:8"},
        {id::Ratio, 3, "1:5"},
        {id::Ratio, 10, "4:1"},
        {id::Ratio, 14, "8:1"},
        {id::SequencerStepsPerBeat, 4, "1/4"},
        {id::SequencerStepsPerBeat, 6, "1/8T"},
        {id::SequencerStepsPerBeat, 0, "4 bars"},
        {id::SequencerStepsPerBeat, 2, "1 bar"},
        {id::SequencerStepsPerBeat, 10, "1/64"},
        {id::Lfo1Destination1, 0, "None"},
        {id::Lfo1Destination1, 10, "EffectDryWet"},
        {id::SequencerDestination2, 22, "EnvelopeAmount2"},
    };
    VeltraneParameterList list;
    for (const auto& c : cases)
    {
        const Parameter* p = list.getDSPParameter (static_cast<int> (c.parameterId));
        EXPECT_EQ (p->stringFromValue (c.index), c.text) << p->name << " at " << c.index;
    }
}

TEST (VeltraneParameterList, DefaultsOfTheIndexCodedParametersShowTheirTexts)
{
    VeltraneParameterList list;
    // Both LFO sync rates default to "1/2", Ratio to "1:1", and steps per beat to "1/4".
    for (auto [parameterId, text] : {std::pair<unsigned long, const char*>{id::Lfo1SyncRate, "1/2"},
                                     {id::Lfo2SyncRate, "1/2"},
                                     {id::Ratio, "1:1"},
                                     {id::SequencerStepsPerBeat, "1/4"}})
    {
        const Parameter* p = list.getDSPParameter (static_cast<int> (parameterId));
        EXPECT_EQ (p->stringFromValue (p->defaultValue), text) << p->name;
    }
}

TEST (VeltraneParameterList, UserValuesReachTheKernelInTheirDSPDomains)
{
    struct Case
    {
        unsigned long parameterId;
        float user, dsp, tolerance;
    };
    // A tolerance of 0 demands an exact value. Stereo degrees divide by 360, so 90 gives 0.25.
    // Percentages divide by 100, except `EffectDryWet`. Cutoff 440 Hz becomes MIDI note 69. Sync
    // index 13 gives 0.1875 bars, and steps-per-beat index 6 (1/8T) gives 3.
    const std::vector<Case> cases{
        {id::Stereo, 90.0f, 0.25f, 1e-7f},
        {id::Stereo, -180.0f, -0.5f, 1e-7f},
        {id::Amount, 100.0f, 1.0f, 0.0f},
        {id::Fine, -50.0f, -0.5f, 1e-7f},
        {id::EffectDryWet, 40.0f, 40.0f, 0.0f}, // kept in percent: the kernel scales it
        {id::Cutoff, 440.0f, 69.0f, 1e-3f},     // a note number
        {id::Lfo1SyncRate, 8.0f, 0.5f, 0.0f},   // bars
        {id::Lfo2SyncRate, 13.0f, 0.1875f, 0.0f},
        {id::SequencerStepsPerBeat, 4.0f, 1.0f, 0.0f}, // steps per beat
        {id::SequencerStepsPerBeat, 6.0f, 3.0f, 0.0f},
        {id::SequencerRandomness, 50.0f, 0.5f, 0.0f},
    };
    ListKernel kernel;
    for (const auto& c : cases)
    {
        // The value passes through `setParameter`, so the framework converts it to the DSP domain
        // before `getDSPValue` reads it back.
        kernel.setParameter (c.parameterId, c.user);
        EXPECT_NEAR (kernel.parameter (c.parameterId).getDSPValue(), c.dsp, c.tolerance)
            << kernel.parameter (c.parameterId).name;
    }
}

TEST (VeltraneParameterList, EachModulatorChoosesAmongTheModulatorsThatRunAfterIt)
{
    struct Case
    {
        unsigned long selectorId;
        std::size_t size;
        const char* last;
    };
    // Each modulator lists "None", the ten main controls, then the entries of every modulator
    // before it. Each earlier modulator adds four entries, so the list sizes are 11, 15, 19 and
    // 23, and each list ends with the previous modulator's `Amount2`.
    const std::vector<Case> cases{
        {id::Lfo1Destination1, 11, "EffectDryWet"},         {id::Lfo1Destination2, 11, "EffectDryWet"},
        {id::Lfo2Destination1, 15, "Lfo1Amount2"},          {id::Lfo2Destination2, 15, "Lfo1Amount2"},
        {id::EnvelopeDestination1, 19, "Lfo2Amount2"},      {id::EnvelopeDestination2, 19, "Lfo2Amount2"},
        {id::SequencerDestination1, 23, "EnvelopeAmount2"}, {id::SequencerDestination2, 23, "EnvelopeAmount2"}};
    VeltraneParameterList list;
    for (const auto& c : cases)
    {
        const Parameter* selector = list.getDSPParameter (static_cast<int> (c.selectorId));
        ASSERT_NE (selector->destinationGroup, nullptr);
        const auto& destinations = selector->destinationGroup->destinations;
        ASSERT_EQ (destinations.size(), c.size) << selector->name;
        EXPECT_EQ (selector->minValue, 0.0f);
        // A selector's range is exactly 0 to size − 1, so every index names one destination.
        EXPECT_EQ (selector->maxValue, static_cast<float> (c.size - 1)) << selector->name;
        EXPECT_TRUE (selector->hasFlag (NotRamped) && selector->hasFlag (DestinationSelector));
        EXPECT_EQ (destinations.front().name, "None");
        EXPECT_EQ (destinations.back().name, c.last) << selector->name;
        ASSERT_EQ (selector->valueNames.size(), c.size);
        for (std::size_t i = 0; i < c.size; ++i)
            EXPECT_EQ (selector->valueNames[i], destinations[i].name);
    }
}

TEST (VeltraneParameterList, TheModulatedParametersAreExactlyTheDestinationsAndTheParametersWithFeedback)
{
    VeltraneParameterList list;
    std::set<std::uint64_t> modulated;
    for (const auto& element : modulatedParameters())
    {
        EXPECT_TRUE (element.perVoice);
        modulated.insert (element.id);
    }
    // There are 22 modulated parameters. Comparing the vector size with the set size on the next
    // line rules out any repeated id.
    EXPECT_EQ (modulated.size(), 22u);
    EXPECT_EQ (modulatedParameters().size(), 22u) << "no id twice";

    std::set<std::uint64_t> destinations;
    // The sequencer's list is the longest and contains every other list, so its entries other than
    // "None" give the full destination set.
    for (const auto& d : list.getDestinations (SequencerModulator).destinations)
        if (d.name != "None")
            destinations.insert (static_cast<std::uint64_t> (list.getParameter (d.name)->id));
    EXPECT_EQ (destinations, modulated);

    std::set<std::uint64_t> withFeedback;
    for (const auto* p : list.dspParameters)
        if (p->valueCount == 1)
            withFeedback.insert (static_cast<std::uint64_t> (p->id));
    EXPECT_EQ (withFeedback, modulated);
}

TEST (VeltraneParameterList, EachListBindsItsSelectorsToItsOwnParametersAndOutlivesNoOther)
{
    auto first = std::make_unique<ListKernel>();
    auto second = std::make_unique<ListKernel>();

    const auto bindsOnlyItsOwn = [] (ListKernel& kernel)
    {
        // Returns false at the first destination, of any modulator, whose parameter differs from
        // this kernel's parameter of the same id. Entries without a parameter pointer are skipped.
        for (int m = 0; m < modulatorCount; ++m)
            for (const auto& d : kernel.list().getDestinations (static_cast<EModulator> (m)).destinations)
                if (d.parameter != nullptr && kernel.parameters->getDSPParameter (d.parameter->id) != d.parameter)
                    return false;
        return true;
    };
    EXPECT_TRUE (bindsOnlyItsOwn (*first));
    EXPECT_TRUE (bindsOnlyItsOwn (*second));
    // Each list owns a separate destination group, not a shared one.
    EXPECT_NE (&first->list().getDestinations (Lfo1Modulator), &second->list().getDestinations (Lfo1Modulator));

    // The modulated flags of the survivor follow its own selectors once the other instance is gone.
    first.reset();
    // Index 6 in the second LFO's list is Cutoff, as the parsing case "cutoff" → 6 also shows.
    second->setParameter (id::Lfo2Destination1, 6.0f); // Cutoff
    // Buffers are checked out for a 64-frame block before feedbacks are filled, so the modulated
    // flags have storage to write to.
    second->parameters->checkOutBuffers (64, &second->buffers);
    second->fillModulationFeedbacks (&second->buffers, modulatedParameters());
    EXPECT_TRUE (*second->modulatedFlags[id::Cutoff]);
    // Ratio is not routed in the surviving kernel, so its flag stays clear whatever the destroyed
    // instance had set.
    EXPECT_FALSE (*second->modulatedFlags[id::Ratio]);
}

TEST (VeltraneParameterList, TypedTextsOfTheIndexCodedAndTimedParametersReadAsTheirValues)
{
    struct Case
    {
        unsigned long parameterId;
        const char* typed;
        float value;
    };
    // Parsing ignores case and the spaces around a ratio's colon. A bare number n reads as n:1, so
    // "4" gives 10 and "0.5" gives index 6 (1:2). Times become milliseconds. Free rates accept
    // periods and invert them, so "250ms" gives 4 Hz. Destination names match ignoring spaces and
    // case.
    const std::vector<Case> cases{
        {id::Ratio, "4:1", 10},
        {id::Ratio, "1:4", 4},
        {id::Ratio, "1:1", 7},
        {id::Ratio, " 8 : 1 ", 14},
        {id::Ratio, "4", 10},
        {id::Ratio, "0.5", 6},
        {id::Attack, "1.0s", 1000},
        {id::Attack, "250 ms", 250},
        {id::Release, "0.1S", 100},
        {id::EffectSmooth, "10ms", 10},
        {id::Lfo1FreeRate, "2.0s", 0.5f},
        {id::Lfo2FreeRate, "250ms", 4.0f},
        {id::Lfo1FreeRate, "64.0s", 0.015625f},
        {id::Lfo1FreeRate, "40 Hz", 40.0f},
        {id::Lfo1SyncRate, "1/2", 8},
        {id::Lfo2SyncRate, "4 bars", 5},
        {id::Lfo2SyncRate, "1 BAR", 7},
        {id::SequencerStepsPerBeat, "1/8t", 6},
        {id::SequencerStepsPerBeat, "4 Bars", 0},
        {id::Lfo1Destination1, "cutoff", 6},
        {id::EnvelopeDestination2, "LFO2FREERATE", 15},
        {id::SequencerDestination1, "Envelope Amount 2", 22},
        {id::Lfo2Destination1, "3", 3},
        {id::Cutoff, "1.5 kHz", 1500},
        {id::Cutoff, "440", 440},
        {id::Stereo, "-90\xC2\xB0", -90},
        {id::OutputGain, "-6 dB", -6},
        {id::Amount, "35 %", 35},
        {id::Fine, "-50%", -50},
        {id::SequencerSnap, "ON", 1},
        {id::Algorithm, "2", 2},
        {id::FirstStepValue + 4, ".7", 0.7f},
    };
    VeltraneParameterList list;
    for (const auto& c : cases)
    {
        // The parameter is used without a null check, so every case must name a DSP parameter.
        const Parameter* p = list.getDSPParameter (static_cast<int> (c.parameterId));
        const auto value = p->valueFromString (c.typed);
        ASSERT_TRUE (value.has_value()) << p->name << " \"" << c.typed << "\"";
        // The tolerance is relative, 1e-5 of the expected value. Where the expected value is 0,
        // such as "4 Bars" → 0, the match must be exact.
        EXPECT_NEAR (*value, c.value, std::fabs (c.value) * 1e-5f) << p->name << " \"" << c.typed << "\"";
    }
}
