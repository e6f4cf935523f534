// The product's editor: what it configures after the framework has built the window, and what it follows.
#include "ProcessorTestSupport.h"
#include "ui/DirectMouseEvent.h"

#include "UI/Controls/Button/SimpleButtonContainer.h"
#include "UI/Controls/CurveSequencer/CurveSequencerContainer.h"
#include "UI/Controls/DropdownList/DropdownListContainer.h"
#include "UI/Controls/Meters/PeakMeterContainer.h"
#include "UI/Controls/Radio/RadioContainer.h"
#include "UI/Controls/Slider/SliderContainer.h"
#include "UI/Controls/UIContainer.h"
#include "UI/Overlays/ControlEditorOverlay.h"
#include "Common/Parameters/Parameter.h"
#include "Common/ProcessBlock/Sync/CurveSequencer.h"
#include "product/Editor/VeltraneEditor.h"
#include "product/Engine/VeltraneDSPKernel.h"
#include "product/Engine/VeltraneParameterList.h"
#include "product/Processor/VeltraneProcessor.h"

#include <memory>
#include <thread>

namespace
{
namespace id = VeltraneParameterId;

// The processor is a member, so it is built after the base's TemporaryHome and JUCE initialiser,
// and its presets, properties and service URL therefore go to the temporary home.
class VeltraneEditorTest : public ProcessorTest
{
protected:
    /** The editor as the host gets it from the processor's factory, its timer stopped: the test ticks it. */
    std::unique_ptr<VeltraneEditor> open()
    {
        // dynamic_cast gives null when the factory returns any other editor class. The check uses
        // EXPECT rather than ASSERT because gtest's fatal assertions only work in functions that
        // return void.
        std::unique_ptr<VeltraneEditor> editor (dynamic_cast<VeltraneEditor*> (processor.createEditor()));
        EXPECT_NE (editor, nullptr);
        if (editor != nullptr)
            editor->stopTimer();
        return editor;
    }

    template <typename Container = UIContainer>
    static Container& containerOf (VeltraneEditor& editor, unsigned long index)
    {
        // A wrong container class throws with the index, so the failure names which container it
        // was.
        auto* container = dynamic_cast<Container*> (editor.containers.at (static_cast<int> (index)));
        if (container == nullptr)
            throw std::runtime_error ("container " + std::to_string (index) + " of another class");
        return *container;
    }

    static juce::String stepValueName (int step)
    {
        // Steps count from 0 but names from 1: step 0 gives "Step01Value" and step 9 gives
        // "Step10Value".
        return "Step" + juce::String (step + 1).paddedLeft ('0', 2) + "Value";
    }

    /** As host automation from the audio thread. */
    void automate (const char* name, float value)
    {
        // The join means the value is set and its listeners have run before the next line, yet
        // they ran on another thread, not on the message thread.
        std::thread audio ([this, name, value] { setPlainValue (processor, name, value); });
        audio.join();
    }

    VeltraneProcessor processor;
};
} // namespace

TEST_F (VeltraneEditorTest, TheAmountKnobTakesTheIntensityColourAtOnceAndFollowsItAtTheNextTick)
{
    // Set before the window opens, so the colour has to come from the constructor, not from a
    // tick.
    setPlainValue (processor, "Intensity", 2.0f);
    auto editor = open();
    auto& amount = containerOf (*editor, id::Amount);
    EXPECT_EQ (amount.getMainColor(), Torvik::red) << "EXTREME, as the window opens";

    automate ("Intensity", 0.0f);
    EXPECT_EQ (amount.getMainColor(), Torvik::red) << "the listener only stores the value";
    editor->timerCallback();
    EXPECT_EQ (amount.getMainColor(), Torvik::green);
    automate ("Intensity", 1.0f);
    editor->timerCallback();
    EXPECT_EQ (amount.getMainColor(), Torvik::orange);
    EXPECT_EQ (containerOf (*editor, id::Ratio).getMainColor(), Torvik::blue) << "the others keep the section's";
}

TEST_F (VeltraneEditorTest, TheThirdAlgorithmGreysTheModulatorsControlsOnly)
{
    auto editor = open();
    const unsigned long modulator[] = {id::Ratio, id::Fine, id::Waveform, id::Attack, id::Release};
    const unsigned long others[] = {id::Amount, id::Stereo, id::EffectSmooth, id::Intensity, id::Cutoff};
    // Grey is turned on, off, on again and then off through the other setting, so both directions
    // are checked.
    for (const float algorithm : {2.0f, 0.0f, 2.0f, 1.0f})
    {
        automate ("Algorithm", algorithm);
        editor->timerCallback();
        for (const auto index : modulator)
            EXPECT_EQ (containerOf (*editor, index).isGrey, algorithm == 2.0f) << index << " at " << algorithm;
        for (const auto index : others)
            EXPECT_FALSE (containerOf (*editor, index).isGrey) << index << " at " << algorithm;
    }
}

TEST_F (VeltraneEditorTest, AnLfoShowsItsSyncedRateAndOffsetOnlyInBeatMode)
{
    auto editor = open();
    // Beat mode is turned on, off and on again, so switching back to beat mode is checked as well
    // as leaving it.
    for (const float mode : {1.0f, 0.0f, 1.0f})
    {
        automate ("Lfo2SyncMode", mode);
        editor->timerCallback();
        const bool beat = mode == 1.0f;
        EXPECT_EQ (containerOf (*editor, id::Lfo2SyncRate).isVisible(), beat) << mode;
        EXPECT_EQ (containerOf (*editor, id::Lfo2FreeRate).isVisible(), ! beat) << mode;
        EXPECT_EQ (containerOf (*editor, id::Lfo2SyncOffset).isGrey, ! beat) << mode;
        // Only one of the two rate controls is shown at a time, in the same bounds.
        EXPECT_EQ (containerOf (*editor, id::Lfo2SyncRate).getBounds(), containerOf (*editor, id::Lfo2FreeRate).getBounds())
            << "one slot";
        EXPECT_TRUE (containerOf (*editor, id::Lfo1FreeRate).isVisible()) << "the other LFO stays free";
    }
}

TEST_F (VeltraneEditorTest, TheContainersAreConfiguredBeyondTheirKinds)
{
    auto editor = open();
    for (const auto untitled : {id::Lfo1Meter, id::Lfo1Waveform, id::Lfo1SyncMode, id::Lfo2Meter, id::Lfo2Waveform,
                                id::Lfo2SyncMode, id::EnvelopeMeter, id::SequencerMeter})
        EXPECT_FALSE (containerOf (*editor, untitled).showTitle) << untitled;
    EXPECT_TRUE (containerOf (*editor, id::Amount).showTitle);

    for (const auto target : {id::Lfo1Destination1, id::Lfo2Destination2, id::EnvelopeDestination1,
                              id::SequencerDestination2})
        EXPECT_FALSE (containerOf<DropdownListContainer> (*editor, target).getPreviousButton().isVisible()) << target;

    auto& algorithms = containerOf<DropdownListContainer> (*editor, id::Algorithm);
    // Three algorithms give three items.
    EXPECT_EQ (algorithms.getComboBox().getNumItems(), 3) << "one picture per algorithm";
    // A tick runs before the text is read, so the check covers the state after an update, not only
    // after construction.
    editor->timerCallback();
    EXPECT_TRUE (algorithms.getShownText().isEmpty()) << "pictures, not texts";

    for (const auto symmetric : {id::Lfo1Meter, id::Lfo2Meter})
        EXPECT_TRUE (containerOf<PeakMeterContainer> (*editor, symmetric).getView().isSymmetric) << symmetric;
    for (const auto rising : {id::EnvelopeMeter, id::SequencerMeter})
    {
        auto& view = containerOf<PeakMeterContainer> (*editor, rising).getView();
        EXPECT_FALSE (view.isSymmetric) << rising;
        EXPECT_TRUE (view.isUp) << rising;
        EXPECT_FALSE (view.isDecibel) << rising;
        EXPECT_FALSE (view.isStereo) << rising;
    }

    auto& reset = containerOf<SimpleButtonContainer> (*editor, id::SequencerReset);
    EXPECT_NE (reset.clickDelegate, nullptr);
    EXPECT_FALSE (reset.useTopMargin);
    EXPECT_TRUE (reset.useBottomMargin);
    EXPECT_FALSE (containerOf (*editor, id::Intensity).useTopMargin);
    EXPECT_TRUE (containerOf (*editor, id::Intensity).useLeftMargin);
}

TEST_F (VeltraneEditorTest, TheSequencerTakesLengthResolutionAndRandomnessAtTheFirstTickAndSnapAtOnce)
{
    // Every value is set before the window opens. Of the four, only snap reaches the sequencer at
    // once; length, resolution and randomness show defaults until the first tick.
    setPlainValue (processor, "SequencerLength", 5.0f);
    setPlainValue (processor, "SequencerStepsPerBeat", 6.0f);
    setPlainValue (processor, "SequencerRandomness", 35.0f);
    setPlainValue (processor, "SequencerSnap", 1.0f);
    auto editor = open();
    auto* sequencer = editor->getSequencerContainer();
    ASSERT_NE (sequencer, nullptr);
    EXPECT_EQ (sequencer, &containerOf<CurveSequencerContainer> (*editor, id::FirstStepValue));
    EXPECT_TRUE (sequencer->grid->snap);
    EXPECT_EQ (sequencer->sequencerLength, 16) << "not before the first tick";

    editor->timerCallback();
    EXPECT_EQ (sequencer->sequencerLength, 5);
    EXPECT_FLOAT_EQ (sequencer->resolution, 3.0f) << "1/8T: three steps per beat";
    EXPECT_FLOAT_EQ (sequencer->randomness, 0.35f);
    // Index 5 is the sixth step, the first beyond a length of 5.
    EXPECT_FALSE (sequencer->getStep (5).isVisible());

    // Automation from the audio thread shows at the next tick.
    automate ("SequencerStepsPerBeat", 10.0f);
    automate ("SequencerLength", 12.0f);
    automate ("SequencerSnap", 0.0f);
    automate ("SequencerRandomness", 100.0f);
    // Unlike at opening, snap now waits for the tick too, like the other three values.
    EXPECT_EQ (sequencer->sequencerLength, 5);
    EXPECT_TRUE (sequencer->grid->snap);
    editor->timerCallback();
    EXPECT_FLOAT_EQ (sequencer->resolution, 16.0f) << "1/64";
    EXPECT_EQ (sequencer->sequencerLength, 12);
    EXPECT_FALSE (sequencer->grid->snap);
    EXPECT_FLOAT_EQ (sequencer->randomness, 1.0f);
}

TEST_F (VeltraneEditorTest, TheGridHasAnUnlabelledLineAtEveryFourteenthAroundTheMiddle)
{
    auto editor = open();
    auto* sequencer = editor->getSequencerContainer();
    ASSERT_NE (sequencer, nullptr);
    const auto& lines = sequencer->grid->lines;
    // Fifteen lines spaced at m/14 run from 0 to 1, and the eighth line, m = 7, falls on 0.5, the
    // reference value.
    ASSERT_EQ (lines.size(), 15u);
    for (std::size_t m = 0; m < lines.size(); ++m)
    {
        EXPECT_FLOAT_EQ (lines[m].value, static_cast<float> (m) / 14.0f);
        EXPECT_TRUE (lines[m].label.isEmpty());
        EXPECT_FALSE (lines[m].labelBelow);
        EXPECT_FLOAT_EQ (lines[m].alpha, 0.4f);
    }
    EXPECT_FLOAT_EQ (sequencer->grid->referenceValue, 0.5f);
    // All 16 steps start from the reference value, hidden steps too.
    for (int step = 0; step < 16; ++step)
        EXPECT_FLOAT_EQ (sequencer->getStep (step).baselineValue, 0.5f);
    EXPECT_FALSE (sequencer->showTitle);
}

TEST_F (VeltraneEditorTest, AStepBlinksOnceWhenTheSequencerReachesItAndAgainOnlyAfterAGap)
{
    auto editor = open();
    auto* sequencer = editor->getSequencerContainer();
    ASSERT_NE (sequencer, nullptr);
    EXPECT_EQ (processor.effectKernel->getCurveSequencer().getStepPostion(), -1) << "nothing played yet";

    // Position read at each tick, and the step that starts to blink then (-1: none).
    const std::pair<int, int> script[] = {{-1, -1}, {0, 0}, {0, -1}, {1, 1}, {2, 2}, {2, -1},
                                          {-1, -1}, {2, 2}, {15, 15}, {0, 0}, {-1, -1}, {-1, -1}};
    for (const auto& [position, blinking] : script)
    {
        editor->followPlayingStep (position);
        for (int step = 0; step < 16; ++step)
        {
            auto& shown = sequencer->getStep (step);
            EXPECT_EQ (shown.isBlinking, step == blinking) << "step " << step << " at position " << position;
            // Cleared after each check, so the next row sees only the blink that its own position
            // starts.
            shown.isBlinking = false;
        }
    }

    // The tick follows the kernel's sequencer, which has played nothing.
    editor->timerCallback();
    for (int step = 0; step < 16; ++step)
        EXPECT_FALSE (sequencer->getStep (step).isBlinking) << step;
}

TEST_F (VeltraneEditorTest, ResetSetsAllSixteenStepsToTheMiddleAsOneUndoStep)
{
    // With a length of 4, steps 4 to 15 are hidden, yet reset must set them too.
    setPlainValue (processor, "SequencerLength", 4.0f);
    auto editor = open();
    editor->timerCallback();
    // Values from before the reset: step 0 holds 0.9 from the open transaction, and step 3 holds
    // 0.15.
    auto before = [] (int step) { return step == 0 ? 0.9f : static_cast<float> (step) / 20.0f; };
    for (int step = 0; step < 16; ++step)
        setPlainValue (processor, stepValueName (step), static_cast<float> (step) / 20.0f);
    ASSERT_TRUE (WaitFor::treeRecordsEveryValue (processor.treeState)); // the tree records changes on its timer
    // History is cleared, so the undos below reach only what follows.
    processor.undoManager.clearUndoHistory();
    // An earlier edit, still the open transaction when Reset is clicked.
    processor.undoManager.beginNewTransaction();
    setPlainValue (processor, stepValueName (0), before (0));
    ASSERT_TRUE (WaitFor::treeRecordsEveryValue (processor.treeState));

    containerOf<SimpleButtonContainer> (*editor, id::SequencerReset).getButton().triggerClick();
    ASSERT_TRUE (WaitFor::postedMessages()); // a triggered click arrives as a posted message
    ASSERT_TRUE (WaitFor::treeRecordsEveryValue (processor.treeState));
    for (int step = 0; step < 16; ++step)
        EXPECT_FLOAT_EQ (plainValue (processor, stepValueName (step)), 0.5f) << "step " << step << ", hidden ones too";

    // The first undo must take back all sixteen steps together, leaving step 0 at the 0.9 of the
    // earlier edit.
    ASSERT_TRUE (processor.undoManager.undo());
    ASSERT_TRUE (WaitFor::treeRecordsEveryValue (processor.treeState));
    for (int step = 0; step < 16; ++step)
        EXPECT_NEAR (plainValue (processor, stepValueName (step)), before (step), 1.0e-6f)
            << "step " << step << ": one undo takes back the whole reset and nothing before it";
    ASSERT_TRUE (processor.undoManager.undo());
    ASSERT_TRUE (WaitFor::treeRecordsEveryValue (processor.treeState));
    EXPECT_NEAR (plainValue (processor, stepValueName (0)), 0.0f, 1.0e-6f);
}

namespace
{
/** A drag on the slider itself, 30 pixels up from its middle. */
void dragUp (SliderContainer& cell)
{
    auto& slider = cell.getSlider();
    // A failure ends only this helper, not the calling test, and the caller's later ASSERT_GT on
    // the value then fails.
    ASSERT_GT (slider.getHeight(), 0);
    const auto from = slider.getLocalBounds().toFloat().getCentre();
    const auto to = from.translated (0.0f, -30.0f);
    const juce::ModifierKeys left (juce::ModifierKeys::leftButtonModifier);
    // The handlers are called directly, with no message loop, so nothing can run between down,
    // drag and up.
    slider.mouseDown (directMouseEvent (slider, from, left));
    slider.mouseDrag (directMouseEvent (slider, to, left));
    slider.mouseUp (directMouseEvent (slider, to, {}));
}
} // namespace

TEST_F (VeltraneEditorTest, TwoQuickDragsOnTwoSlidersAreTwoUndoStepsAndUndoTakesBackTheLastAtOnce)
{
    auto editor = open();
    auto& dryWet = containerOf<SliderContainer> (*editor, id::EffectDryWet);
    auto& gain = containerOf<SliderContainer> (*editor, id::EnvelopeGain);
    const juce::String dryWetName (dryWet.parameter->name), gainName (gain.parameter->name);
    for (auto* cell : {&dryWet, &gain})
        setPlainValue (processor, cell->parameter->name,
                       0.5f * (static_cast<float> (cell->getSlider().getMinimum() + cell->getSlider().getMaximum())));
    // The tree records what the window and the test wrote, then undo starts here.
    ASSERT_TRUE (WaitFor::treeRecordsEveryValue (processor.treeState));
    // History is cleared after the tree has recorded the set-up, so the first undo reaches only
    // the second drag.
    processor.undoManager.clearUndoHistory();
    const float dryWetBefore = plainValue (processor, dryWetName);
    const float gainBefore = plainValue (processor, gainName);

    // Nothing runs between the two drags.
    dragUp (dryWet);
    const float dryWetAfter = plainValue (processor, dryWetName);
    dragUp (gain);
    const float gainAfter = plainValue (processor, gainName);
    ASSERT_GT (dryWetAfter, dryWetBefore);
    ASSERT_GT (gainAfter, gainBefore);

    // The header's undo, before the tree's timer has run.
    editor->onUndo();
    EXPECT_FLOAT_EQ (plainValue (processor, gainName), gainBefore) << "the second drag is taken back";
    EXPECT_FLOAT_EQ (plainValue (processor, dryWetName), dryWetAfter) << "the first stays";
    // Waits until the tree's timer has fired at least once more, to prove that the timer does not
    // reapply the dragged value after the undo.
    ASSERT_TRUE (treeTimerRuns (processor.treeState));
    EXPECT_FLOAT_EQ (plainValue (processor, gainName), gainBefore) << "and the timer brings nothing back";
    editor->onUndo();
    EXPECT_FLOAT_EQ (plainValue (processor, dryWetName), dryWetBefore) << "the first drag is a step of its own";
    // Two undos empty the history: each drag was exactly one step.
    EXPECT_FALSE (processor.undoManager.canUndo());
}

TEST_F (VeltraneEditorTest, ADragRightAfterAnUndoEndsTheRedoHistory)
{
    auto editor = open();
    auto& dryWet = containerOf<SliderContainer> (*editor, id::EffectDryWet);
    auto& gain = containerOf<SliderContainer> (*editor, id::EnvelopeGain);
    const juce::String dryWetName (dryWet.parameter->name), gainName (gain.parameter->name);
    // 50 is the value that the final undo must return dry/wet to.
    setPlainValue (processor, dryWetName, 50.0f);
    ASSERT_TRUE (WaitFor::treeRecordsEveryValue (processor.treeState));
    processor.undoManager.clearUndoHistory();
    const float gainBefore = plainValue (processor, gainName);
    dragUp (gain);
    // Here the drag is recorded before the undo, unlike the drag that follows the undo.
    ASSERT_TRUE (WaitFor::treeRecordsEveryValue (processor.treeState)); // the tree's timer records the drag
    editor->onUndo();
    ASSERT_FLOAT_EQ (plainValue (processor, gainName), gainBefore);

    // The header's redo, before the tree's timer has recorded the drag that followed the undo.
    dragUp (dryWet);
    const float dryWetAfter = plainValue (processor, dryWetName);
    // The drag after the undo has dropped the redo history, so redo finds nothing to redo.
    editor->onRedo();
    EXPECT_FLOAT_EQ (plainValue (processor, gainName), gainBefore) << "the undone drag stays undone";
    EXPECT_FLOAT_EQ (plainValue (processor, dryWetName), dryWetAfter);
    EXPECT_FALSE (processor.undoManager.canRedo());
    editor->onUndo();
    EXPECT_FLOAT_EQ (plainValue (processor, dryWetName), 50.0f) << "the new drag is the step undo takes back";
}

TEST_F (VeltraneEditorTest, AnExactValueEnteredRightAfterADragIsAnUndoStepOfItsOwn)
{
    auto editor = open();
    auto& dryWet = containerOf<SliderContainer> (*editor, id::EffectDryWet);
    const juce::String dryWetName (dryWet.parameter->name);
    // Amount is found by index in the kernel's list, and its host parameter by that parameter's
    // name.
    auto* amount = processor.getKernel()->getParameters()->getDSPParameter (static_cast<int> (id::Amount));
    auto* amountHost = processor.treeState.getParameter (amount->name);
    ASSERT_NE (amountHost, nullptr);
    setPlainValue (processor, dryWetName, 50.0f);
    // The value is moved away from the default: 0.9 when the default is below half, 0.1 otherwise.
    // Setting to default then makes a visible change.
    amountHost->setValueNotifyingHost (amountHost->getDefaultValue() < 0.5f ? 0.9f : 0.1f);
    ASSERT_TRUE (WaitFor::treeRecordsEveryValue (processor.treeState));
    processor.undoManager.clearUndoHistory();
    const float amountBefore = amountHost->getValue();

    // The drag, then at once a right click on Amount and "Set to default value": nothing runs in between.
    dragUp (dryWet);
    const float dryWetAfter = plainValue (processor, dryWetName);
    ASSERT_GT (dryWetAfter, 50.0f);
    // Only Amount is passed, so the first row of the overlay is its row.
    editor->onRightClickOnControl ({ControlParameter ("Amount", amount)});
    ASSERT_TRUE (editor->controlEditor->isVisible());
    editor->controlEditor->rows[0]->onSetToDefault();
    ASSERT_FLOAT_EQ (amountHost->getValue(), amountHost->getDefaultValue());

    // The value set to default must be an undo step of its own, separate from the drag that came
    // just before with nothing run in between.
    editor->onUndo();
    EXPECT_FLOAT_EQ (amountHost->getValue(), amountBefore) << "the entered value is taken back";
    EXPECT_FLOAT_EQ (plainValue (processor, dryWetName), dryWetAfter) << "the drag stays";
    editor->onUndo();
    EXPECT_FLOAT_EQ (plainValue (processor, dryWetName), 50.0f) << "the drag is a step of its own";
}
