/*
 * Checks how TestEffectProcessor turns the test kernel's parameter list into JUCE host parameters
 * and carries values both ways between host, kernel and preset manager. Host parameters follow
 * kernel list order, so ids such as stepsId index both. Host changes reach the kernel at once and
 * flag the preset as modified. Values the processor sets by kernel id are instead queued and sent
 * to the host by its timer as one gesture. Randomize, undo and redo are checked through the state
 * tree, which records values on its own timer.
 */
#include "ProcessorTestSupport.h"
#include "TestEffectProcessor.h"

#include "Common/Parameters/Parameter.h"
#include "Common/Parameters/ParameterList.h"

#include <cmath>
#include <limits>

using namespace test_kernel;

// The table lists the kernel's parameters in their order, so a parameter that is missing, added or
// moved breaks the size check or the case it lands on. Where text is given, it shows how the
// default is formatted; for example, 3 on Sync Rate shows as 1/4.
TEST_F (ProcessorTest, EveryKernelParameterBecomesAHostParameterOfItsKindInListOrder)
{
    TestEffectProcessor processor;
    enum Kind
    {
        floating,
        integer,
        boolean
    };
    struct Case
    {
        const char* id;
        Kind kind;
        float min;
        float max;
        float defaultValue;
        const char* textAtDefault;
    };
    const Case cases[] = {
        {"Gain", floating, 0.0f, 100.0f, 50.0f, "50%"},      {"Cutoff", floating, 20.0f, 20000.0f, 440.0f, nullptr},
        {"Mode", integer, 0.0f, 2.0f, 1.0f, nullptr},        {"Steps", integer, -12.0f, 12.0f, 0.0f, "0"},
        {"Enabled", boolean, 0.0f, 1.0f, 1.0f, "On"},        {"Sync Rate", integer, 0.0f, 4.0f, 3.0f, "1/4"},
        {"List_Rate", integer, 0.0f, 4.0f, 1.0f, nullptr},   {"Destination", integer, 0.0f, 3.0f, 0.0f, "None"},
        {"Time", floating, 0.0f, 16000.0f, 100.0f, nullptr}, {"Always", floating, 0.0f, 1.0f, 0.25f, nullptr},
    };

    const auto& parameters = hostParameters (processor);
    ASSERT_EQ (parameters.size(), static_cast<int> (std::size (cases)));
    for (int i = 0; i < parameters.size(); ++i)
    {
        const auto& c = cases[i];
        // A parameter that is not ranged fails its case and stops the test, since the later checks
        // need a range.
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (parameters[i]);
        ASSERT_NE (p, nullptr) << c.id;
        EXPECT_EQ (p->paramID, c.id);
        EXPECT_EQ (p->getName (100), c.id);
        EXPECT_EQ (p->getVersionHint(), 1) << c.id;
        EXPECT_EQ (p->getLabel(), "") << c.id;
        switch (c.kind)
        {
        case floating:
            EXPECT_NE (dynamic_cast<juce::AudioParameterFloat*> (p), nullptr) << c.id;
            break;
        case integer:
            EXPECT_NE (dynamic_cast<juce::AudioParameterInt*> (p), nullptr) << c.id;
            break;
        case boolean:
            EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (p), nullptr) << c.id;
            break;
        }
        EXPECT_FLOAT_EQ (p->getNormalisableRange().start, c.min) << c.id;
        EXPECT_FLOAT_EQ (p->getNormalisableRange().end, c.max) << c.id;
        // The tolerance is 0.2 percent of the maximum: 40 for Cutoff's 20000, but only 0.002
        // around Always's 0.25.
        EXPECT_NEAR (p->convertFrom0to1 (p->getDefaultValue()), c.defaultValue, c.max * 0.002f) << c.id;
        if (c.textAtDefault != nullptr)
        {
            EXPECT_EQ (p->getText (p->getDefaultValue(), 100), juce::String::fromUTF8 (c.textAtDefault)) << c.id;
        }
    }
}

TEST_F (ProcessorTest, AParameterWithItsOwnTransformsMovesInThousandthsOfItsNormalisedRange)
{
    TestEffectProcessor processor;
    auto& time = hostParameter (processor, "Time");

    // Time spans 0 to 16000 ms as the cube of its normalised value, taken to the nearest thousandth first.
    struct Case
    {
        float normalised, milliseconds;
    };
    // 0.5004 rounds to 0.5, whose cube 0.125 times 16000 gives 2000. 0.5006 rounds to 0.501,
    // giving 0.125751501 times 16000, or 2012.024. 0.1234 becomes 0.123 and 29.773872, and 0.9999
    // rounds up to 1 and the full 16000.
    for (const auto& c : {Case{0.0f, 0.0f}, Case{0.1234f, 29.773872f}, Case{0.5004f, 2000.0f},
                          Case{0.5006f, 2012.0240f}, Case{0.9999f, 16000.0f}, Case{1.0f, 16000.0f}})
        EXPECT_NEAR (time.convertFrom0to1 (c.normalised), c.milliseconds, c.milliseconds * 2e-6f) << c.normalised;
    // The way back lands on the grid too.
    EXPECT_FLOAT_EQ (time.convertTo0to1 (2000.0f), 0.5f);
    // 2001 ms is about 0.50008 of the way as a cube root, which rounds to 0.5; 2013 ms is about
    // 0.50108 and rounds to 0.501.
    EXPECT_FLOAT_EQ (time.convertTo0to1 (2001.0f), 0.5f);
    EXPECT_FLOAT_EQ (time.convertTo0to1 (2013.0f), 0.501f);
}

// Both preset flags are cleared first, so the host changes are what set them. Each kernel value is
// checked twice: against what the host reports, and within 1 percent of the value set, which for
// Enabled at 0 allows no difference at all.
TEST_F (ProcessorTest, AHostChangeReachesTheKernelAndMarksThePresetModified)
{
    TestEffectProcessor processor;
    auto& kernel = processor.recorder();
    processor.presetManager->presetModified = false;
    processor.presetManager->presetNameChanged = false;

    struct Case
    {
        const char* id;
        unsigned long kernelId;
        float value;
    };
    for (const auto& c : {Case{"Gain", gainId, 75.0f}, Case{"Steps", stepsId, -7.0f}, Case{"Enabled", enabledId, 0.0f},
                          Case{"Cutoff", cutoffId, 1000.0f}})
    {
        setPlainValue (processor, c.id, c.value);
        EXPECT_NEAR (kernel.getParameter (c.kernelId), plainValue (processor, c.id), 0.01f) << c.id;
        EXPECT_NEAR (kernel.getParameter (c.kernelId), c.value, std::fabs (c.value) * 0.01f) << c.id;
    }
    EXPECT_TRUE (processor.presetManager->presetModified);
    EXPECT_TRUE (processor.presetManager->presetNameChanged);

    // A not-ramped parameter is applied at once on the thread that set it.
    setPlainValue (processor, "Sync Rate", 1.0f);
    // Sync Rate's value shows in the recorder's updates slot right after the call, with no
    // processing block run.
    EXPECT_FLOAT_EQ (kernel.updates[syncRateId].load(), 1.0f);
}

// Kernel ids outside the list make getParameterValue and setParameterValue throw
// std::out_of_range, but idMatchesParameter answers false for them.
TEST_F (ProcessorTest, ParameterAccessByKernelIndexFollowsTheKernelList)
{
    TestEffectProcessor processor;
    setPlainValue (processor, "Steps", 5.0f);
    EXPECT_FLOAT_EQ (processor.getParameterValue (stepsId), 5.0f);
    EXPECT_FLOAT_EQ (processor.getParameterValue (meterId), 0.0f); // editor-only: no host parameter
    EXPECT_TRUE (processor.idMatchesParameter ("Steps", stepsId));
    EXPECT_FALSE (processor.idMatchesParameter ("Steps", gainId));
    EXPECT_THROW (processor.getParameterValue (idCount), std::out_of_range);
    EXPECT_THROW (processor.setParameterValue (-1, 0.0f), std::out_of_range);
    // Host automation asks this on the audio thread, where nothing may throw.
    for (const int outside : {static_cast<int> (idCount), -1, 1 << 20})
        EXPECT_FALSE (processor.idMatchesParameter ("Steps", outside)) << outside;
}

// Steps is queued twice before the timer runs. The second value replaces the first, so the host
// sees a single change to -4 between one begin and one end.
TEST_F (ProcessorTest, QueuedValuesReachTheHostAsOneGestureWithTheLatestValue)
{
    TestEffectProcessor processor;
    ParameterEventCounter counter;
    processor.addListener (&counter);

    processor.setParameterValue (stepsId, 3.0f);
    processor.setParameterValue (stepsId, -4.0f);
    processor.setParameterValue (meterId, 1.0f); // no host parameter: dropped
    // The processor's timer sends every queued value in one call, the gesture's end last.
    ASSERT_TRUE (WaitFor::messagesUntil ([&counter] { return counter.gestureEnds > 0; }));

    EXPECT_EQ (counter.gestureBegins, 1);
    EXPECT_EQ (counter.gestureEnds, 1);
    EXPECT_EQ (counter.changes, 1);
    EXPECT_FLOAT_EQ (plainValue (processor, "Steps"), -4.0f);
    // The counter is declared after the processor and is therefore destroyed before it; removing
    // it here leaves the processor holding no pointer to a destroyed listener.
    processor.removeListener (&counter);
}

// A randomization changes several values, yet a single undo restores every normalised value
// exactly and a single redo returns them all, so the randomization is recorded as one undoable
// step. At least one value must differ, or undo and redo would prove nothing.
TEST_F (ProcessorTest, OneUndoRevertsAWholeRandomizationAndRedoBringsItBack)
{
    TestEffectProcessor processor;
    const auto before = normalisedValues (processor);
    processor.randomize();
    ASSERT_TRUE (WaitFor::treeRecordsEveryValue (processor.treeState)); // the tree records them on its timer
    const auto randomized = normalisedValues (processor);
    ASSERT_GT (differences (randomized, before), 0);

    processor.undo();
    EXPECT_EQ (normalisedValues (processor), before);
    processor.redo();
    EXPECT_EQ (normalisedValues (processor), randomized);
}
