/*
 * Tests for the processor's start-up state, presets, undo and redo, saved state, editor,
 * favourites, parameter texts, latency, program name and decaying tail, each on a fresh
 * VeltraneProcessor. The helpers below feed audio in host-sized blocks and measure it, or read one
 * attribute back out of the saved state. Most tests call the fixture's prepare before rendering,
 * and set or read values through its plain, normalised and host-parameter helpers. Tests that rely
 * on prepare check its side effects: the pending preset re-sort and the reported latency.
 */
#include "ProcessorTestSupport.h"

#include "Common/Parameters/Parameter.h"
#include "Common/Parameters/ParameterList.h"
#include "Preset/Preset.h"
#include "Processors/AppProperties.h"
#include "product/Processor/VeltraneProcessor.h"
#include "tools/VeltraneHost/TestTone.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace
{
/** Runs audio through processor in blocks of blockSize, in place. */
void render (juce::AudioProcessor& processor, juce::AudioBuffer<float>& audio, int blockSize = 512)
{
    // An empty MIDI buffer is reused for every block, so the processor only ever gets audio.
    juce::MidiBuffer midi;
    for (int start = 0; start < audio.getNumSamples(); start += blockSize)
    {
        // The block refers to the same channel pointers, offset by start, so processing writes
        // back into audio; the last block is shorter, e.g. 24000 samples at 512 give 46 full
        // blocks and one of 448. Only two channels are taken, so audio needs at least two.
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, start,
                                        std::min (blockSize, audio.getNumSamples() - start));
        processor.processBlock (block, midi);
    }
}

// Squares are summed in double so that adding tens of thousands of float samples loses little
// precision; the mean is over every sample of every channel.
double rms (const juce::AudioBuffer<float>& audio)
{
    double sum = 0.0;
    for (int c = 0; c < audio.getNumChannels(); ++c)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            sum += static_cast<double> (audio.getSample (c, i)) * audio.getSample (c, i);
    return std::sqrt (sum / (audio.getNumChannels() * audio.getNumSamples()));
}

// Returns false at the first NaN or infinity on any channel.
bool allFinite (const juce::AudioBuffer<float>& audio)
{
    for (int c = 0; c < audio.getNumChannels(); ++c)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            if (! std::isfinite (audio.getSample (c, i)))
                return false;
    return true;
}

// Serialises the state, parses it back as XML and reads one attribute; if the state does not
// parse, the text "(no state)" makes the comparison fail with a readable value.
juce::String savedAttribute (juce::AudioProcessor& processor, const char* name)
{
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), static_cast<int> (state.getSize()));
    return xml != nullptr ? xml->getStringAttribute (name) : juce::String ("(no state)");
}
} // namespace

TEST_F (ProcessorTest, ANewInstanceStartsOnTheStartUpPresetUnmodifiedWithoutTheService)
{
    VeltraneProcessor processor;
    ASSERT_NE (processor.presetManager->currentPreset, nullptr);
    EXPECT_EQ (processor.presetManager->currentPreset->name, "SUBTLE LOWER VOICE");
    EXPECT_FALSE (processor.presetManager->presetModified);
    EXPECT_EQ (savedAttribute (processor, "PresetName"), "SUBTLE LOWER VOICE");
    EXPECT_EQ (savedAttribute (processor, "HasPresetBeenModified"), "0");
    EXPECT_EQ (processor.getTotalNumInputChannels(), 2);
    EXPECT_EQ (processor.getTotalNumOutputChannels(), 2);
    EXPECT_EQ (processor.getBus (true, 0)->getName(), "Input");
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Output");

    // Half a second of tone at 48 kHz must come through the start-up preset finite and with an RMS
    // above 1e-3.
    prepare (processor);
    auto audio = TestTone::make (48000.0, 0.5);
    render (processor, audio);
    EXPECT_TRUE (allFinite (audio));
    EXPECT_GT (rms (audio), 1e-3);

    // Once a fetch has run its course against the unreachable service, both texts are still empty.
    processor.retrieveOnlineData();
    EXPECT_EQ (processor.getLatestVersion(), "");
    EXPECT_EQ (processor.getNoticeLink(), "");
}

TEST_F (ProcessorTest, EveryFactoryPresetLoadsAndGivesFiniteNonSilentOutput)
{
    VeltraneProcessor processor;
    prepare (processor);
    const auto presets = processor.presetManager->presets;
    int factoryPresets = 0;
    for (auto* preset : presets)
    {
        // Only factory presets are loaded and counted: the default and user presets are skipped,
        // and exactly 24 must remain.
        if (preset->isDefault() || preset->isUser())
            continue;
        ++factoryPresets;
        // Loading a preset must make it current and leave it unmodified, before any audio is
        // rendered with it.
        processor.presetManager->setPreset (preset);
        EXPECT_EQ (processor.presetManager->currentPreset, preset);
        EXPECT_FALSE (processor.presetManager->presetModified) << preset->name;

        // At 48 kHz, 1.5 s is 72000 samples: 140 full blocks of 512 and a last one of 320.
        auto audio = TestTone::make (48000.0, 1.5);
        render (processor, audio);
        EXPECT_TRUE (allFinite (audio)) << preset->name;
        EXPECT_GT (rms (audio), 1e-3) << preset->name;
    }
    EXPECT_EQ (factoryPresets, 24);
}

TEST_F (ProcessorTest, RandomizeChangesMostParametersAndOneUndoBringsEveryOneBack)
{
    VeltraneProcessor processor;
    const auto before = normalisedValues (processor);
    processor.randomize();
    ASSERT_TRUE (WaitFor::treeRecordsEveryValue (processor.treeState)); // the tree records them on its timer
    const auto randomized = normalisedValues (processor);
    // More than 40 of the 80 host parameters must differ from their values before randomising, and
    // the preset counts as modified.
    EXPECT_GT (differences (randomized, before), 40);
    EXPECT_TRUE (processor.presetManager->presetModified);

    // A single undo restores every value, so the whole randomisation has to be recorded as one
    // step; redo then brings back every randomised value.
    processor.undo();
    EXPECT_EQ (normalisedValues (processor), before);
    processor.redo();
    EXPECT_EQ (normalisedValues (processor), randomized);
}

TEST_F (ProcessorTest, RestoringADefaultStateMarksTheDefaultPresetWithoutLoadingIt)
{
    VeltraneProcessor processor;
    // Amount is moved off its default so the restored values can be told apart from a loaded
    // preset's.
    setPlainValue (processor, "Amount", 33.0f);
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), static_cast<int> (state.getSize()));
    ASSERT_NE (xml, nullptr);
    // Only the preset name in the saved XML is changed before it is encoded back into the binary
    // state.
    xml->setAttribute ("PresetName", "Default");
    juce::AudioProcessor::copyXmlToBinary (*xml, state);

    // The preset named "Default" in the state is matched to the preset named "DEFAULT", but the
    // state's parameter values are kept, so the preset is marked modified.
    processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    ASSERT_NE (processor.presetManager->currentPreset, nullptr);
    EXPECT_EQ (processor.presetManager->currentPreset->name, "DEFAULT");
    EXPECT_FLOAT_EQ (plainValue (processor, "Amount"), 33.0f); // the state's values, not the defaults
    EXPECT_TRUE (processor.presetManager->presetModified);
}

TEST_F (ProcessorTest, EachOpeningOfTheEditorMakesANewOne)
{
    VeltraneProcessor processor;
    for (int i = 0; i < 3; ++i)
    {
        // The unique_ptr owns the editor; resetting it deletes the editor, after which the
        // processor must report no active editor, and the next pass must get a new one.
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (processor.getActiveEditor(), editor.get());
        EXPECT_EQ (&editor->processor, &processor);
        editor.reset();
        EXPECT_EQ (processor.getActiveEditor(), nullptr);
    }
}

TEST_F (ProcessorTest, ThePendingResortRereadsTheFavouritesWhenPreparedBeforeTheFirstBlock)
{
    VeltraneProcessor processor;
    // Finds a preset by exact name, or returns null when none matches.
    const auto named = [&] (const juce::String& name)
    {
        for (auto* preset : processor.presetManager->presets)
            if (preset->name == name)
                return preset;
        return static_cast<Preset*> (nullptr);
    };
    ASSERT_NE (named ("WOBBY"), nullptr);
    // A fresh instance has a re-sort pending, which the prepare call below carries out.
    EXPECT_TRUE (processor.presetManager->needsSorting);

    // Stored after start-up (by another instance, say): the re-sort reads it again.
    AppProperties().saveFavoritePresets ("FACTORY/WOBBY\n");
    // The favourites were read at construction, before this save, so WOBBY is not yet marked.
    EXPECT_FALSE (named ("WOBBY")->isFavourite);
    // Preparing performs the pending re-sort: it rereads the stored favourites, clears
    // needsSorting and flags that the preset list changed.
    prepare (processor);
    EXPECT_FALSE (processor.presetManager->needsSorting);
    EXPECT_TRUE (processor.presetManager->presetListChanged);
    EXPECT_TRUE (named ("WOBBY")->isFavourite);
}

TEST_F (ProcessorTest, EveryTextAHostParameterShowsReadsBackToItsValue)
{
    VeltraneProcessor processor;
    const auto& parameters = hostParameters (processor);
    ASSERT_EQ (parameters.size(), 80);
    int wholeParameters = 0;
    for (auto* parameter : parameters)
    {
        auto& p = dynamic_cast<juce::RangedAudioParameter&> (*parameter);
        if (p.isDiscrete())
        {
            // Every value it can take: its text reads back to exactly that value.
            ++wholeParameters;
            // A discrete parameter with n steps takes the normalised values k/(n-1); with 15
            // steps, k = 7 gives 0.5, and its text must map back to exactly that value.
            const int steps = p.getNumSteps();
            for (int k = 0; k < steps; ++k)
            {
                const float x = static_cast<float> (k) / static_cast<float> (steps - 1);
                const auto text = p.getText (x, 100);
                EXPECT_EQ (p.getValueForText (text), x) << p.paramID << " \"" << text << "\"";
            }
            continue;
        }

        // A continuous one, over a thousandth-step sweep of its range (every value a host can set when it has its
        // own transforms): the text reads back to a value between the neighbours of the values showing it.
        constexpr int count = 1001;
        std::vector<float> plain (count);
        juce::StringArray texts;
        for (int i = 0; i < count; ++i)
        {
            // The sweep runs over normalised values 0, 0.001, up to 1.
            const float x = static_cast<float> (i) / (count - 1);
            plain[static_cast<std::size_t> (i)] = p.convertFrom0to1 (x);
            texts.add (p.getText (x, 100));
        }
        for (int i = 0; i < count; ++i)
        {
            // Widens to the run of neighbouring sweep points that show the same text; if points 10
            // to 12 all show one text, the value read back must lie between plain[9] and
            // plain[13].
            int first = i, last = i;
            while (first > 0 && texts[first - 1] == texts[i])
                --first;
            while (last < count - 1 && texts[last + 1] == texts[i])
                ++last;
            // At either end of the sweep the run's own end point is used, as there is no neighbour
            // beyond it.
            const float low = plain[static_cast<std::size_t> (std::max (first - 1, 0))];
            const float high = plain[static_cast<std::size_t> (std::min (last + 1, count - 1))];
            const float read = p.convertFrom0to1 (p.getValueForText (texts[i]));
            // min and max make the check hold whichever way the plain values run across the sweep.
            EXPECT_TRUE (read >= std::min (low, high) && read <= std::max (low, high))
                << p.paramID << " \"" << texts[i] << "\" (shown for " << plain[static_cast<std::size_t> (i)]
                << ") reads as " << read;
        }
    }
    // 37 of the 80 host parameters must be discrete.
    EXPECT_EQ (wholeParameters, 37);
}

TEST_F (ProcessorTest, HostsTypeValuesWithOrWithoutUnitsInEitherCase)
{
    VeltraneProcessor processor;
    struct Case
    {
        const char* id;
        const char* typed;
        float plain;
        float tolerance;
    };
    // Plain values are in each parameter's own units: for Attack, "1.0s" must read as 1000 and
    // "250" as 250. For Lfo1FreeRate, "2.0S" reads as 0.5 and "500 ms" as 2.0, so a typed time
    // comes back as its reciprocal. A tolerance of zero demands the exact value.
    const std::vector<Case> cases{
        {"Ratio", "4:1", 10, 0},
        {"Ratio", "1:4", 4, 0},
        {"Ratio", "1:1", 7, 0},
        {"Attack", "1.0s", 1000, 0},
        {"Attack", "250 ms", 250, 0},
        {"Attack", "250", 250, 0},
        {"Lfo1FreeRate", "2.0S", 0.5f, 0.005f},
        {"Lfo1FreeRate", "500 ms", 2.0f, 0.01f},
        {"Lfo2SyncRate", "1/4", 12, 0},
        {"Lfo2SyncRate", "4 Bars", 5, 0},
        {"SequencerStepsPerBeat", "1/8t", 6, 0},
        {"EnvelopeDestination1", "lfo1 free rate", 11, 0},
        {"SequencerDestination2", "Cutoff", 6, 0},
        {"Cutoff", "1.5 kHz", 1500, 15},
        {"OutputGain", "-6 db", -6, 0},
        {"Stereo", "90", 90, 0},
        {"SequencerSnap", "on", 1, 0},
        {"Amount", "35 %", 35, 0},
    };
    for (const auto& c : cases)
    {
        auto& p = hostParameter (processor, c.id);
        // Each typed text goes to a normalised value, then to its plain value for the comparison.
        EXPECT_NEAR (p.convertFrom0to1 (p.getValueForText (c.typed)), c.plain, c.tolerance)
            << c.id << " \"" << c.typed << "\"";
    }

    // A text that stands for no value leaves the parameter where it is.
    setPlainValue (processor, "Ratio", 9.0f);
    setPlainValue (processor, "Amount", 42.0f);
    // An unreadable text returns the parameter's current normalised value, which setPlainValue has
    // just moved away from its default.
    EXPECT_EQ (hostParameter (processor, "Ratio").getValueForText ("fast"),
               hostParameter (processor, "Ratio").getValue());
    EXPECT_EQ (hostParameter (processor, "Amount").getValueForText ("a lot"),
               hostParameter (processor, "Amount").getValue());
}

TEST_F (ProcessorTest, WholeNumberedAndOnOffParametersAreDiscreteWithOneStepPerValue)
{
    VeltraneProcessor processor;
    // Every DSP parameter in Integer or OnOff units must be discrete with one step per whole value
    // from min to max; any other unit must be continuous.
    for (auto* p : processor.getParameters()->dspParameters)
    {
        auto& host = hostParameter (processor, p->name);
        const bool whole = p->unit == ParameterUnit::Integer || p->unit == ParameterUnit::OnOff;
        EXPECT_EQ (host.isDiscrete(), whole) << p->name;
        if (whole)
        {
            EXPECT_EQ (host.getNumSteps(), static_cast<int> (p->maxValue - p->minValue) + 1) << p->name;
        }
    }
    // Ratio must have 15 steps; SequencerSnap, being on or off, must have 2.
    EXPECT_EQ (hostParameter (processor, "Ratio").getNumSteps(), 15);
    EXPECT_EQ (hostParameter (processor, "SequencerSnap").getNumSteps(), 2);
}

TEST_F (ProcessorTest, PreparingReportsTheLatencyOfTheCurrentSettingsBeforeTheFirstBlock)
{
    struct Case
    {
        double rate;
        float algorithm, intensity;
        int latency;
    };
    // Each case is a sample rate, an algorithm and an intensity, with the latency in samples
    // expected from them; 2400 at 48 kHz and 96 at 96 kHz are 50 ms and 1 ms.
    for (const auto& c :
         std::vector<Case>{{48000, 0, 2, 2400}, {44100, 2, 1, 440}, {48000, 1, 2, 0}, {96000, 0, 0, 96}})
    {
        VeltraneProcessor processor;
        setPlainValue (processor, "Algorithm", c.algorithm);
        setPlainValue (processor, "Intensity", c.intensity);
        // A fresh instance is only prepared, with no block processed, so the latency must be set
        // by prepareToPlay itself.
        prepare (processor, c.rate);
        EXPECT_EQ (processor.getLatencySamples(), c.latency)
            << c.rate << " Hz, algorithm " << c.algorithm << ", intensity " << c.intensity;
    }

    // Prepared again for another rate: the new figure, still before any block.
    VeltraneProcessor processor;
    setPlainValue (processor, "Intensity", 2.0f);
    prepare (processor, 48000.0);
    // The second prepare must replace the figure: 4800 samples is 50 ms at 96 kHz.
    prepare (processor, 96000.0);
    EXPECT_EQ (processor.getLatencySamples(), 4800);
}

TEST_F (ProcessorTest, TheOneProgramHasAFixedName)
{
    VeltraneProcessor processor;
    // The processor exposes exactly one program.
    ASSERT_EQ (processor.getNumPrograms(), 1);
    const auto name = processor.getProgramName (0);
    EXPECT_FALSE (name.trim().isEmpty());
    // Neither loading a preset nor renaming the program changes its name, and a new instance
    // reports the same name.
    processor.presetManager->setPreset ("Wobby", true);
    processor.changeProgramName (0, "Something else");
    EXPECT_EQ (processor.getProgramName (0), name);
    EXPECT_EQ (VeltraneProcessor().getProgramName (0), name);
}

TEST_F (ProcessorTest, TheDecayingTailOfTheOscillatorWetSignalHoldsNoSubnormalSample)
{
    VeltraneProcessor processor;
    setPlainValue (processor, "Algorithm", 1.0f);
    setPlainValue (processor, "Release", 50.0f);
    // Mixed and attenuated, so the tail's smallest values are scaled once more on their way out.
    setPlainValue (processor, "EffectDryWet", 50.0f);
    setPlainValue (processor, "OutputGain", -6.0f);
    prepare (processor);

    // A tone, then silence in which the followed envelope, and so the wet signal, decays.
    auto audio = TestTone::make (48000.0, 0.5);
    render (processor, audio);
    // Four seconds of silence in 256-sample blocks: each second is 187 full blocks and a last one
    // of 128.
    int subnormals = 0, nonZero = 0;
    for (int second = 0; second < 4; ++second)
    {
        juce::AudioBuffer<float> silence (2, 48000);
        silence.clear();
        render (processor, silence, 256);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < silence.getNumSamples(); ++i)
            {
                const float v = silence.getSample (c, i);
                // Any sample with fpclassify returning FP_SUBNORMAL is counted. nonZero must be
                // positive as well, so the test cannot pass with a tail that is already silent.
                subnormals += std::fpclassify (v) == FP_SUBNORMAL ? 1 : 0;
                nonZero += v != 0.0f ? 1 : 0;
            }
    }
    EXPECT_GT (nonZero, 0) << "the tail decays over the silence";
    EXPECT_EQ (subnormals, 0);
}
