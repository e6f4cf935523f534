/*
 * Loads the built VST3 bundle through PluginHost and checks what a host sees of it: the scanned
 * description, the 81 parameters with their names, texts, steps and parsing, the latency reported
 * for each setting, state saving and restoring, factory presets taken from a zip archive, bus
 * layouts, blocks of any size and the one program list. Each test builds its own hosts over the
 * fixture's home and message manager. Changes that the plug-in answers through posted messages are
 * awaited with WaitFor before they are read.
 */
#include "FactoryPresetState.h"
#include "PluginHost.h"
#include "TestTone.h"
#include "WaitForMessages.h"
#include "plugin/TemporaryHome.h"

#include "Common/Parameters/Parameter.h"
#include "Engine/VeltraneParameterList.h"

#include <gtest/gtest.h>
#include <pluginterfaces/vst/ivstcomponent.h>
#include <pluginterfaces/vst/ivstunits.h>

#include <cmath>

namespace
{
const juce::File bundle (VELTRANE_VST3_BUNDLE);

/** A host over the built bundle, with its own HOME and a JUCE message manager. */
class HostTest : public ::testing::Test
{
protected:
    /** Loads the bundle into host for rate and block size, failing the test when it cannot. */
    void load (PluginHost& host, double rate = 48000.0, int maximumBlock = 4096, int channels = 2)
    {
        // A failed ASSERT returns only from this helper, so the calling test carries on unless it
        // checks for the failure.
        juce::String error;
        ASSERT_TRUE (host.load (bundle, rate, maximumBlock, channels, error)) << error;
    }

    // Returns the first parameter whose name, cut to 100 characters, matches; a missing name
    // throws, which the test framework reports as a failure of the test.
    static juce::AudioProcessorParameter& parameterNamed (juce::AudioProcessor& processor, const juce::String& name)
    {
        for (auto* p : processor.getParameters())
            if (p->getName (100) == name)
                return *p;
        throw std::runtime_error (("no parameter " + name).toStdString());
    }

    /** Sets a whole-numbered parameter of range 0..maximum to index, as host automation does. */
    static void setIndex (juce::AudioProcessor& processor, const juce::String& name, int index, int maximum)
    {
        // The normalised value is index / maximum: Intensity 1 of 0..2 gives 0.5, and 2 gives 1.0.
        parameterNamed (processor, name)
            .setValueNotifyingHost (static_cast<float> (index) / static_cast<float> (maximum));
    }

    static ::testing::AssertionResult allFinite (const juce::AudioBuffer<float>& audio)
    {
        // Stops at the first NaN or infinity and names its channel and sample.
        for (int c = 0; c < audio.getNumChannels(); ++c)
            for (int i = 0; i < audio.getNumSamples(); ++i)
                if (! std::isfinite (audio.getSample (c, i)))
                    return ::testing::AssertionFailure() << "channel " << c << " sample " << i;
        return ::testing::AssertionSuccess();
    }

    TemporaryHome home;
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
};
} // namespace

TEST_F (HostTest, TheBundleDescribesTheProduct)
{
    juce::VST3PluginFormat format;
    juce::OwnedArray<juce::PluginDescription> found;
    // Scanning the bundle file must yield exactly one plug-in type.
    format.findAllTypesForFile (found, bundle.getFullPathName());
    ASSERT_EQ (found.size(), 1);
    const auto& description = *found[0];
    EXPECT_EQ (description.name, "TORVIK Veltrane");
    EXPECT_EQ (description.manufacturerName, "TORVIK");
    EXPECT_EQ (description.category, "Fx");
    EXPECT_EQ (description.version, "1.3.0");
    EXPECT_FALSE (description.isInstrument);
    EXPECT_EQ (description.numInputChannels, 2);
    EXPECT_EQ (description.numOutputChannels, 2);

    PluginHost host;
    load (host);
    auto& plugin = host.instance();
    // The loaded instance must agree with the scanned description and report no MIDI and no tail.
    EXPECT_EQ (plugin.getName(), "TORVIK Veltrane");
    EXPECT_FALSE (plugin.acceptsMidi());
    EXPECT_FALSE (plugin.producesMidi());
    EXPECT_EQ (plugin.getTailLengthSeconds(), 0.0);
    EXPECT_TRUE (plugin.hasEditor());
}

TEST_F (HostTest, TheHostSeesTheEightyParametersInListOrderWithTheirTexts)
{
    PluginHost host;
    load (host);
    const auto& parameters = host.instance().getParameters();
    VeltraneParameterList list;
    ASSERT_EQ (list.dspParameters.size(), 80u);
    // JUCE's VST3 wrapper appends its own bypass parameter.
    ASSERT_EQ (parameters.size(), 81);
    // Names are compared by index, so a parameter out of order fails even if every name is
    // present.
    for (int i = 0; i < 80; ++i)
        EXPECT_EQ (parameters[i]->getName (100), juce::String (list.dspParameters[static_cast<std::size_t> (i)]->name))
            << i;
    EXPECT_TRUE (parameters[80]->getName (100).containsIgnoreCase ("bypass"));

    struct Case
    {
        const char* name;
        float normalised;
        const char* text;
    };
    // Normalised values are written as index / maximum, as setIndex makes them: 7.0f / 14.0f asks
    // Ratio for index 7 of 0..14.
    for (const auto& c :
         {Case{"Ratio", 7.0f / 14.0f, "1:1"}, Case{"Ratio", 0.0f, "1:8"}, Case{"Ratio", 1.0f, "8:1"},
          Case{"Lfo1SyncRate", 8.0f / 20.0f, "1/2"}, Case{"Lfo2SyncRate", 7.0f / 20.0f, "1bar"},
          Case{"SequencerStepsPerBeat", 6.0f / 10.0f, "1/8T"}, Case{"SequencerSnap", 1.0f, "On"},
          Case{"Amount", 0.5f, "50%"}, Case{"Algorithm", 0.5f, "1"}, Case{"Lfo1Destination1", 0.0f, "None"}})
        EXPECT_EQ (parameterNamed (host.instance(), c.name).getText (c.normalised, 100), c.text) << c.name;
}

TEST_F (HostTest, TheKernelsLatencyForEachIntensityReachesTheHost)
{
    PluginHost host;
    load (host, 48000.0, 512);
    auto& plugin = host.instance();
    // Algorithm stays at index 0 for every case; only Intensity changes.
    setIndex (plugin, "Algorithm", 0, 2);
    juce::AudioBuffer<float> audio (2, 512);

    // Each expected latency differs from the one before it, so a value left from the previous case
    // cannot satisfy the wait.
    for (const auto& [intensity, expected] : {std::pair{2, 2400}, std::pair{0, 48}, std::pair{1, 479}})
    {
        const int latency = expected; // a lambda may capture a variable, not a structured binding (C++17)
        setIndex (plugin, "Intensity", intensity, 2);
        audio.clear();
        host.render (audio, 512); // the change reaches the plug-in with a block
        // The plug-in reports the new latency from its message thread, and the host takes it up from there.
        EXPECT_TRUE (WaitFor::messagesUntil ([&] { return plugin.getLatencySamples() == latency; }))
            << "intensity " << intensity << ": the host has " << plugin.getLatencySamples();
    }
}

TEST_F (HostTest, AStateSavedFromOneInstanceRestoresEveryValueAndThePresetInAnother)
{
    juce::MemoryBlock state;
    juce::StringArray texts;
    {
        // The source host lives only in this block, so the restore below happens after it is
        // destroyed.
        PluginHost source;
        load (source);
        auto& plugin = source.instance();
        juce::Random random (5);
        for (int i = 0; i < 80; ++i)
            plugin.getParameters()[i]->setValueNotifyingHost (random.nextFloat());
        juce::AudioBuffer<float> audio (2, 256);
        audio.clear();
        source.render (audio, 256);
        ASSERT_TRUE (WaitFor::postedMessages()); // what the plug-in posted to the host has reached it
        // The texts are taken after the posted messages have run, so they are what the host shows.
        for (int i = 0; i < 80; ++i)
            texts.add (plugin.getParameters()[i]->getCurrentValueAsText());
        state = source.pluginState();
    }
    const auto saved = juce::AudioProcessor::getXmlFromBinary (state.getData(), static_cast<int> (state.getSize()));
    ASSERT_NE (saved, nullptr);
    // The state records the preset name and a modified flag, and one child element for each of the
    // 80 parameters.
    EXPECT_EQ (saved->getStringAttribute ("PresetName"), "SUBTLE LOWER VOICE");
    EXPECT_EQ (saved->getStringAttribute ("HasPresetBeenModified"), "1");
    ASSERT_EQ (saved->getNumChildElements(), 80);

    PluginHost restored;
    load (restored);
    auto& plugin = restored.instance();
    restored.setPluginState (state);
    // The host takes the restored values up from the plug-in, at once or from a message the plug-in posts.
    WaitFor::messagesUntil ([&]
    {
        for (int i = 0; i < 80; ++i)
            if (plugin.getParameters()[i]->getCurrentValueAsText() != texts[i])
                return false;
        return true;
    });
    for (int i = 0; i < 80; ++i)
        EXPECT_EQ (plugin.getParameters()[i]->getCurrentValueAsText(), texts[i])
            << plugin.getParameters()[i]->getName (100);

    const auto again = restored.pluginState();
    const auto resaved = juce::AudioProcessor::getXmlFromBinary (again.getData(), static_cast<int> (again.getSize()));
    ASSERT_NE (resaved, nullptr);
    // isEquivalentTo with false also requires the attributes in the same order, so the restored
    // instance must save exactly what it was given.
    EXPECT_TRUE (resaved->isEquivalentTo (saved.get(), false)) << resaved->toString() << saved->toString();
}

TEST_F (HostTest, MonoAndStereoLayoutsAreAcceptedButNotMonoInStereoOut)
{
    PluginHost host;
    load (host);
    auto& plugin = host.instance();
    plugin.releaseResources(); // a running instance cannot be asked about layouts
    using Set = juce::AudioChannelSet;
    struct Case
    {
        Set input;
        Set output;
        bool accepted;
    };
    for (const auto& c : {Case{Set::mono(), Set::mono(), true}, Case{Set::stereo(), Set::stereo(), true},
                          Case{Set::mono(), Set::stereo(), false}})
    {
        // One input bus and one output bus, in the channel sets of the case.
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (c.input);
        layout.outputBuses.add (c.output);
        EXPECT_EQ (plugin.checkBusesLayoutSupported (layout), c.accepted)
            << c.input.getDescription() << " to " << c.output.getDescription();
    }

    // A second host loaded with one channel must render without producing NaN or infinity.
    PluginHost mono;
    load (mono, 48000.0, 512, 1);
    auto audio = TestTone::make (48000.0, 0.5);
    mono.render (audio, 512);
    EXPECT_TRUE (allFinite (audio));
}

TEST_F (HostTest, BlocksOfAnySizeGiveFiniteOutputAndALongBlockEqualsItsKernelSizedPieces)
{
    const auto tone = TestTone::make (48000.0, 1.0);
    // The maximum block passed to load equals the block rendered, from one sample to more than
    // 4096.
    for (int block : {1, 4096, 10000})
    {
        PluginHost host;
        load (host, 48000.0, block);
        juce::AudioBuffer<float> audio (tone);
        host.render (audio, block);
        EXPECT_TRUE (allFinite (audio)) << block;
        // A magnitude above 0.01 shows the output is not silent.
        EXPECT_GT (audio.getMagnitude (0, audio.getNumSamples()), 0.01f) << block;
    }

    juce::AudioBuffer<float> whole (2, 10000);
    juce::AudioBuffer<float> pieces (2, 10000);
    for (int c = 0; c < 2; ++c)
    {
        whole.copyFrom (c, 0, tone, c, 0, 10000);
        pieces.copyFrom (c, 0, tone, c, 0, 10000);
    }
    {
        PluginHost host;
        load (host, 48000.0, 10000);
        host.render (whole, 10000);
    }
    {
        PluginHost host;
        load (host, 48000.0, 10000);
        // The pieces cover 0..10000: 4096 + 4096 + 1808.
        for (const auto& [start, frames] : {std::pair{0, 4096}, std::pair{4096, 4096}, std::pair{8192, 1808}})
        {
            // This buffer refers to the memory of pieces from start on, so each render writes its
            // output in place.
            juce::AudioBuffer<float> block (pieces.getArrayOfWritePointers(), 2, start, frames);
            host.render (block, frames);
        }
    }
    // Exact equality: splitting a block must not change a single sample. ASSERT stops at the first
    // difference instead of reporting thousands.
    for (int c = 0; c < 2; ++c)
        for (int i = 0; i < 10000; ++i)
            ASSERT_EQ (whole.getSample (c, i), pieces.getSample (c, i)) << "channel " << c << " sample " << i;
}

TEST_F (HostTest, AFactoryPresetReadFromTheArchiveReachesThePlugInAsARestoredState)
{
    const juce::String preset = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\"><dict>"
                                "<key>Categories</key><array><string>for vocals</string></array>"
                                "<key>Ratio</key><string>2:1</string><key>Amount</key><real>40</real>"
                                "<key>Lfo1Destination1</key><string>Cutoff</string></dict></plist>";
    juce::MemoryBlock archive;
    {
        juce::ZipFile::Builder builder;
        // The preset file is written under the temporary home, then stored in the archive with
        // compression level 9 at the path Presets/Factory/Higher Voice.vlprs.
        const auto folder = home.folder.getChildFile ("Presets/Factory");
        folder.createDirectory();
        folder.getChildFile ("Higher Voice.vlprs").replaceWithText (preset);
        builder.addFile (folder.getChildFile ("Higher Voice.vlprs"), 9, "Presets/Factory/Higher Voice.vlprs");
        juce::MemoryOutputStream out (archive, false);
        ASSERT_TRUE (builder.writeToStream (out, nullptr));
    }
    // The listed name is the file name without its extension, in upper case.
    EXPECT_EQ (FactoryPresetState::names (archive.getData(), static_cast<int> (archive.getSize())),
               juce::StringArray ("HIGHER VOICE"));

    juce::MemoryBlock state;
    // A name matching no preset gives false; the lookup ignores case, so "higher voice" finds
    // HIGHER VOICE.
    EXPECT_FALSE (FactoryPresetState::make (archive.getData(), static_cast<int> (archive.getSize()), "Lower", state));
    ASSERT_TRUE (
        FactoryPresetState::make (archive.getData(), static_cast<int> (archive.getSize()), "higher voice", state));

    PluginHost host;
    load (host);
    host.setPluginState (state);
    auto& plugin = host.instance();
    // Amount's plist real 40 reads back as 40%.
    const std::pair<const char*, const char*> expected[] = {
        {"Ratio", "2:1"}, {"Amount", "40%"}, {"Lfo1Destination1", "Cutoff"}, {"Attack", "5ms"} // missing: the default
    };
    // The host takes the restored values up from the plug-in, at once or from a message the plug-in posts.
    WaitFor::messagesUntil ([&]
    {
        for (const auto& [name, text] : expected)
            if (parameterNamed (plugin, name).getCurrentValueAsText() != text)
                return false;
        return true;
    });
    for (const auto& [name, text] : expected)
        EXPECT_EQ (parameterNamed (plugin, name).getCurrentValueAsText(), text) << name;
}

TEST_F (HostTest, WholeNumberedParametersAreDiscreteToTheHostWithTheirStepCounts)
{
    PluginHost host;
    load (host);
    const auto& parameters = host.instance().getParameters();
    VeltraneParameterList list;
    for (int i = 0; i < 80; ++i)
    {
        const auto& p = *list.dspParameters[static_cast<std::size_t> (i)];
        // Only Integer and OnOff units count as whole-numbered; every other unit must be
        // continuous to the host.
        const bool whole = p.unit == ParameterUnit::Integer || p.unit == ParameterUnit::OnOff;
        EXPECT_EQ (parameters[i]->isDiscrete(), whole) << p.name;
        if (whole)
        {
            // Steps count both ends of the range: a range of 0 to 2 gives 3.
            EXPECT_EQ (parameters[i]->getNumSteps(), static_cast<int> (p.maxValue - p.minValue) + 1) << p.name;
        }
    }
}

TEST_F (HostTest, TypedTextsReachThePlugInAsTheValuesTheyName)
{
    PluginHost host;
    load (host);
    auto& plugin = host.instance();
    struct Case
    {
        const char* name;
        const char* typed;
        const char* shown;
    };
    for (const auto& c : {Case{"Ratio", "4:1", "4:1"}, Case{"Ratio", "1:4", "1:4"}, Case{"Attack", "1.0s", "1.0s"},
                          Case{"Release", "250 ms", "250ms"}, Case{"Lfo1FreeRate", "2.0s", "2.0s"},
                          Case{"Lfo2SyncRate", "1/16", "1/16"}, Case{"SequencerStepsPerBeat", "1/8t", "1/8T"},
                          Case{"Lfo1Destination2", "cutoff", "Cutoff"}, Case{"OutputGain", "-6 dB", "-6dB"},
                          Case{"SequencerSnap", "on", "On"}})
    {
        auto& p = parameterNamed (plugin, c.name);
        // Parses the typed text, then prints the value back, so spacing and case come out in the
        // plug-in's own form: "250 ms" shows as 250ms and "cutoff" as Cutoff.
        const float value = p.getValueForText (c.typed);
        EXPECT_EQ (p.getText (value, 100), c.shown) << c.name << " \"" << c.typed << "\"";
    }
}

TEST_F (HostTest, TheHostKnowsTheLatencyOfTheCurrentSettingsOnceThePlugInIsPrepared)
{
    PluginHost host;
    load (host, 48000.0, 512);
    auto& plugin = host.instance();
    setIndex (plugin, "Algorithm", 0, 2);
    setIndex (plugin, "Intensity", 2, 2);
    // Releasing and preparing at 96 kHz, with no block rendered, must by itself make the plug-in
    // report the new latency.
    plugin.releaseResources();
    plugin.prepareToPlay (96000.0, 512);
    // 4800 is twice the 2400 that the same Algorithm and Intensity give at 48 kHz in the latency
    // test above.
    EXPECT_TRUE (WaitFor::messagesUntil ([&] { return plugin.getLatencySamples() == 4800; }))
        << "no block has been processed; the host has " << plugin.getLatencySamples();
}

TEST_F (HostTest, TheOneProgramTheModuleListsHasAName)
{
    PluginHost host;
    load (host);
    struct ComponentOf : juce::ExtensionsVisitor
    {
        // The visitor receives the VST3 client only through getExtensions and keeps its IComponent
        // pointer.
        void visitVST3Client (const VST3Client& client) override { component = client.getIComponentPtr(); }
        Steinberg::Vst::IComponent* component = nullptr;
    } visitor;
    host.instance().getExtensions (visitor);
    auto* component = visitor.component;
    ASSERT_NE (component, nullptr);
    Steinberg::Vst::IUnitInfo* units = nullptr;
    // A successful queryInterface hands over a reference, given back by release() below.
    ASSERT_EQ (component->queryInterface (Steinberg::Vst::IUnitInfo::iid, reinterpret_cast<void**> (&units)),
               Steinberg::kResultOk);
    ASSERT_EQ (units->getProgramListCount(), 1);
    Steinberg::Vst::ProgramListInfo programs{};
    ASSERT_EQ (units->getProgramListInfo (0, programs), Steinberg::kResultOk);
    EXPECT_EQ (programs.programCount, 1);
    // String128 is a fixed UTF-16 buffer; it is zero-filled before the call and read back as
    // UTF-16 below.
    Steinberg::Vst::String128 name{};
    EXPECT_EQ (units->getProgramName (programs.id, 0, name), Steinberg::kResultOk);
    units->release();
    EXPECT_EQ (
        juce::String (juce::CharPointer_UTF16 (reinterpret_cast<const juce::CharPointer_UTF16::CharType*> (name))),
        "Default");
}

TEST_F (HostTest, AMonoTrackKeepsTheOscillatorRunningOnTheTrackedPitch)
{
    PluginHost host;
    load (host, 48000.0, 512, 1);
    auto& plugin = host.instance();
    setIndex (plugin, "Algorithm", 1, 2);
    // Fully wet, so the measured output is the effect alone.
    parameterNamed (plugin, "EffectDryWet").setValueNotifyingHost (1.0f);
    for (int source = 0; source < 3; ++source)
    {
        // Each of SourceChannel's three indices 0..2 must keep the output above the level on a
        // one-channel track.
        setIndex (plugin, "SourceChannel", source, 2);
        auto audio = TestTone::make (48000.0, 1.0);
        host.render (audio, 512);
        // Only the second half of the buffer is measured, in RMS, against 0.02.
        EXPECT_GT (audio.getRMSLevel (0, audio.getNumSamples() / 2, audio.getNumSamples() / 2), 0.02f)
            << "source " << source;
    }
}
