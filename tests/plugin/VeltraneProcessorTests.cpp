#include "ProcessorTestSupport.h"

#include "Preset/Preset.h"
#include "Processors/AppProperties.h"
#include "product/Processor/VeltraneProcessor.h"
#include "tools/VeltraneHost/TestTone.h"

#include <cmath>

namespace
{
/** Runs audio through processor in blocks of blockSize, in place. */
void render (juce::AudioProcessor& processor, juce::AudioBuffer<float>& audio, int blockSize = 512)
{
    juce::MidiBuffer midi;
    for (int start = 0; start < audio.getNumSamples(); start += blockSize)
    {
        juce::AudioBuffer<float> block (audio.getArrayOfWritePointers(), 2, start,
                                        std::min (blockSize, audio.getNumSamples() - start));
        processor.processBlock (block, midi);
    }
}

double rms (const juce::AudioBuffer<float>& audio)
{
    double sum = 0.0;
    for (int c = 0; c < audio.getNumChannels(); ++c)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            sum += static_cast<double> (audio.getSample (c, i)) * audio.getSample (c, i);
    return std::sqrt (sum / (audio.getNumChannels() * audio.getNumSamples()));
}

bool allFinite (const juce::AudioBuffer<float>& audio)
{
    for (int c = 0; c < audio.getNumChannels(); ++c)
        for (int i = 0; i < audio.getNumSamples(); ++i)
            if (! std::isfinite (audio.getSample (c, i)))
                return false;
    return true;
}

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

    prepare (processor);
    auto audio = TestTone::make (48000.0, 0.5);
    render (processor, audio);
    EXPECT_TRUE (allFinite (audio));
    EXPECT_GT (rms (audio), 1e-3);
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
        if (preset->isDefault() || preset->isUser())
            continue;
        ++factoryPresets;
        processor.presetManager->setPreset (preset);
        EXPECT_EQ (processor.presetManager->currentPreset, preset);
        EXPECT_FALSE (processor.presetManager->presetModified) << preset->name;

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
    pumpMessages (300);
    const auto randomized = normalisedValues (processor);
    EXPECT_GT (differences (randomized, before), 40);
    EXPECT_TRUE (processor.presetManager->presetModified);

    processor.undo();
    EXPECT_EQ (normalisedValues (processor), before);
    processor.redo();
    EXPECT_EQ (normalisedValues (processor), randomized);
}

TEST_F (ProcessorTest, RestoringADefaultStateMarksTheDefaultPresetWithoutLoadingIt)
{
    VeltraneProcessor processor;
    setPlainValue (processor, "Amount", 33.0f);
    juce::MemoryBlock state;
    processor.getStateInformation (state);
    auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), static_cast<int> (state.getSize()));
    ASSERT_NE (xml, nullptr);
    xml->setAttribute ("PresetName", "Default");
    juce::AudioProcessor::copyXmlToBinary (*xml, state);

    processor.setStateInformation (state.getData(), static_cast<int> (state.getSize()));
    ASSERT_NE (processor.presetManager->currentPreset, nullptr);
    EXPECT_EQ (processor.presetManager->currentPreset->name, "DEFAULT");
    EXPECT_FLOAT_EQ (plainValue (processor, "Amount"), 33.0f); // the state's values, not the defaults
    EXPECT_TRUE (processor.presetManager->presetModified);
}

TEST_F (ProcessorTest, EachOpeningOfTheEditorMakesANewOneWhileTheProcessorKeepsWhatItRemembers)
{
    VeltraneProcessor processor;
    processor.currentPage = 2;
    processor.editorSize = {true, 792.0f, 363.0f};
    for (int i = 0; i < 3; ++i)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        EXPECT_EQ (processor.getActiveEditor(), editor.get());
        EXPECT_EQ (&editor->processor, &processor);
        editor.reset();
        EXPECT_EQ (processor.getActiveEditor(), nullptr);
    }
    EXPECT_EQ (processor.currentPage, 2);
    EXPECT_TRUE (processor.editorSize.known);
    EXPECT_EQ (processor.editorSize.width, 792.0f);
}

TEST_F (ProcessorTest, ThePendingResortRereadsTheFavouritesWhenPreparedBeforeTheFirstBlock)
{
    VeltraneProcessor processor;
    const auto named = [&] (const juce::String& name)
    {
        for (auto* preset : processor.presetManager->presets)
            if (preset->name == name)
                return preset;
        return static_cast<Preset*> (nullptr);
    };
    ASSERT_NE (named ("WOBBY"), nullptr);
    EXPECT_TRUE (processor.presetManager->needsSorting);

    // Stored after start-up (by another instance, say): the re-sort reads it again.
    AppProperties().saveFavoritePresets ("FACTORY/WOBBY\n");
    EXPECT_FALSE (named ("WOBBY")->isFavourite);
    prepare (processor);
    EXPECT_FALSE (processor.presetManager->needsSorting);
    EXPECT_TRUE (processor.presetManager->presetListChanged);
    EXPECT_TRUE (named ("WOBBY")->isFavourite);
}
