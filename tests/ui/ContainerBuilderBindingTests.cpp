// What each widget the builder makes edits and shows, role by role: every kind is built from the gallery design's
// entries, whose parameters are all distinct, and bound to the gallery processor's tree, so a role given another
// extra's parameter edits or shows the wrong one.
#include "DirectMouseEvent.h"
#include "UITestSupport.h"
#include "gallery/GalleryDesign.h"
#include "gallery/GalleryProcessor.h"
#include "plugin/ProcessorTestSupport.h"
#include "plugin/TemporaryHome.h"

#include "Common/Parameters/Parameter.h"
#include "Common/Parameters/ParameterList.h"
#include "UI/Controls/ADSR/ADSRContainer.h"
#include "UI/Controls/Compressor/CompressorViewContainer.h"
#include "UI/Controls/Compressor/CompressorWindow.h"
#include "UI/Controls/Compressor/MultibandCompressorBandContainer.h"
#include "UI/Controls/Compressor/MultibandCompressorContainer.h"
#include "UI/Controls/Curve/SimpleCurveContainer.h"
#include "UI/Controls/CurveSequencer/CurveSequencerContainer.h"
#include "UI/Controls/Filter/DoubleFilterContainer.h"
#include "UI/Controls/Filter/FilterContainer.h"
#include "UI/Controls/Knob/KnobContainer.h"
#include "UI/Controls/MutableContainer/MutableContainer.h"
#include "UI/Controls/OnOff/OnOffGroupContainer.h"
#include "UI/Controls/Phaser/PhaserViewContainer.h"
#include "UI/Controls/Radio/RadioContainer.h"
#include "UI/Controls/Sample/SampleViewContainer.h"
#include "UI/Controls/Slider/DoubleSliderContainer.h"
#include "UI/Controls/Slider/SliderContainer.h"
#include "UI/Controls/StepSequencer/StepSequencerContainer.h"
#include "UI/Controls/StepSequencer/StepSequencerStep.h"
#include "UI/Controls/Waveshaper/TableWaveshaperViewContainer.h"
#include "UI/Controls/Waveshaper/WaveshaperViewContainer.h"
#include "UI/Controls/Wavetable/WavetableViewContainer.h"
#include "UI/Controls/XY/TimeStopXYControlContainer.h"
#include "UI/Controls/XY/XYControlContainer.h"
#include "UI/Controls/XY/XYControlView.h"
#include "UI/Controls/XY/XYMidiContainer.h"
#include "product/Editor/ContainerBuilder.h"

#include <functional>
#include <memory>
#include <set>

namespace
{
using namespace gallery;
using Ids = std::set<juce::String>;

// Owns a temporary home, a gallery processor and a builder. Members are built in declaration
// order, so the home exists before the processor is made and is destroyed after it.
class BuilderBindingTest : public UITest
{
protected:
    // at throws std::out_of_range for an id the kernel does not hold, so a wrong id fails the test
    // rather than reading a null pointer.
    ParameterBase* entry (unsigned long id) { return processor.getKernel()->getParameters()->parametersById.at (id); }
    // The tests compare this name with host paramIDs, so each gallery entry's name serves as its
    // host id.
    juce::String name (unsigned long id) { return entry (id)->name; }

    /** The gallery's entry of id as the builder makes it, with colours in place of the entry's, bound to the tree,
        laid out and ticked once, as the editor does with every cell. */
    std::unique_ptr<UIContainer> build (unsigned long id, std::vector<ParameterBase*> extras,
                                        std::vector<juce::Colour> colours = {})
    {
        // at throws if the design has no settings for id. A fresh GalleryDesign is read on each
        // call.
        const auto settings = GalleryDesign().getUiSettings().at (static_cast<int> (id));
        std::unique_ptr<UIContainer> built (
            builder.build (entry (id), settings.label, settings.kind, std::move (extras), settings.strings, colours));
        if (built != nullptr)
        {
            // Bounds, attach and one update, in that order, so views have a size and show the
            // tree's values before any check.
            built->setBounds (0, 0, 480, 320);
            built->attach (processor.treeState);
            built->update();
        }
        return built;
    }
    std::unique_ptr<UIContainer> build (unsigned long id)
    {
        const auto settings = GalleryDesign().getUiSettings();
        std::vector<ParameterBase*> extras;
        // The extras keep the order in which the design lists them, which is the order the builder
        // assigns roles in.
        for (const int extra : settings.at (static_cast<int> (id)).extraParameters)
            extras.push_back (entry (static_cast<unsigned long> (extra)));
        return build (id, std::move (extras));
    }

    // Throws rather than using ASSERT, because googletest's fatal assertions only work in
    // functions that return void. googletest reports the uncaught exception as a test failure.
    template <typename Container> static Container& as (const std::unique_ptr<UIContainer>& built)
    {
        auto* container = dynamic_cast<Container*> (built.get());
        if (container == nullptr)
            throw std::runtime_error ("the builder made another container");
        return *container;
    }

    /** The ids of the host parameters whose value the action changed. */
    Ids changedBy (const std::function<void()>& action)
    {
        // Records the normalised value of every ranged host parameter, keyed by paramID.
        // Afterwards it returns those whose value differs at all, using exact float comparison.
        std::map<juce::String, float> before;
        for (auto* p : hostParameters (processor))
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
                before[ranged->paramID] = ranged->getValue();
        action();
        Ids changed;
        for (auto* p : hostParameters (processor))
            if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (p))
                if (ranged->getValue() != before[ranged->paramID])
                    changed.insert (ranged->paramID);
        return changed;
    }

    /** A slider's drag to the far end of its range, as its attachment passes it to the tree. */
    Ids slide (SliderContainer& slider)
    {
        auto& s = slider.getSlider();
        // Aims for whichever end the slider is not at, so the value always changes.
        // sendNotificationSync lets the attachment write to the tree before changedBy takes its
        // second reading.
        const double target = s.getValue() == s.getMaximum() ? s.getMinimum() : s.getMaximum();
        return changedBy ([&s, target] { s.setValue (target, juce::sendNotificationSync); });
    }

    /** A left drag on the component from one point to another. */
    static void drag (juce::Component& component, juce::Point<float> from, juce::Point<float> to)
    {
        // Calls the handlers directly, with no window or peer: press, drag and release at the
        // target, all with the left button.
        const auto left = juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier);
        component.mouseDown (directMouseEvent (component, from, left));
        component.mouseDrag (directMouseEvent (component, to, left));
        component.mouseUp (directMouseEvent (component, to, left));
    }

    TemporaryHome home;
    GalleryProcessor processor;
    ContainerBuilder builder;
};
} // namespace

TEST_F (BuilderBindingTest, TheKindsOfOneParameterEditAndShowTheEntrysOwn)
{
    // The gallery's trigger button has an editor-only value, which a button does not take.
    for (const auto id : {sliderPercent, knobDecibels, waveformShape, powerOnOff, bitFlags, modeRadio, choiceList,
                          levelMeter, pulseLed, scopeFeed, grainFeed, twoFrequencies, doubleCompressorFeed})
    {
        const auto built = build (id);
        ASSERT_NE (built, nullptr) << name (id);
        EXPECT_EQ (built->parameter, entry (id)) << name (id);
        if (auto* slider = dynamic_cast<SliderContainer*> (built.get()))
        {
            // Only sliders are moved. Equality with a one-name set means the entry's own parameter
            // changed and no other parameter did.
            EXPECT_EQ (slide (*slider), Ids{name (id)}) << name (id);
        }
    }
}

TEST_F (BuilderBindingTest, TheRangeSliderEditsItsLowAndHighEndsAndTakesTheColours)
{
    const std::vector<juce::Colour> colours{juce::Colours::purple, juce::Colours::cyan, juce::Colours::gold};
    const auto built = build (rangeLow, {entry (rangeHigh)}, colours);
    auto& view = as<DoubleSliderContainer> (built).getView();
    ASSERT_NE (view.lowParameter, nullptr);
    ASSERT_NE (view.highParameter, nullptr);
    EXPECT_EQ (view.lowParameter->paramID, "RangeLow");
    EXPECT_EQ (view.highParameter->paramID, "RangeHigh");
    EXPECT_EQ (view.lowDSPParameter, entry (rangeLow));
    EXPECT_EQ (view.highDSPParameter, entry (rangeHigh));
    // The range slider takes the passed colours as its zones, unchanged and in order.
    EXPECT_EQ (view.zoneColours, colours);
}

TEST_F (BuilderBindingTest, TheKnobsDotFollowsItsActivityValue)
{
    const auto built = build (knobDecibels);
    auto& knob = as<KnobContainer> (built);
    // The knob reads its activity from the kernel's feedback at update, so the feedback is set
    // before the tick.
    processor.galleryKernel().moveFeedback (0.0);
    knob.update();
    EXPECT_EQ (knob.getActivityLevel(), 1.0f);
}

TEST_F (BuilderBindingTest, TheButtonGroupAndTheMutableCellKeepTheirParametersInOrder)
{
    const auto group = build (groupFirst);
    auto& buttons = as<OnOffGroupContainer> (group);
    ASSERT_EQ (buttons.getButtonCount(), 4u);
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ (buttons.getButton (i).parameter, entry (groupFirst + i)) << i;

    const auto built = build (mutableRate);
    auto& mutableCell = as<MutableContainer> (built);
    for (int i = 0; i < 3; ++i)
    {
        const auto id = mutableRate + static_cast<unsigned long> (i);
        // The slider and the knob at index i share the same parameter, taken from consecutive ids
        // from mutableRate.
        EXPECT_EQ (mutableCell.getSlider (i).parameter, entry (id)) << i;
        EXPECT_EQ (mutableCell.getKnob (i).parameter, entry (id)) << i;
    }
}

TEST_F (BuilderBindingTest, ThePadsEditTheirHorizontalAndVerticalAxesAndShowEachOnItsOwn)
{
    struct Case
    {
        unsigned long x, y;
    };
    for (const auto& c :
         {Case{padX, padY}, Case{stopX, stopY}, Case{midiX, midiY}, Case{filterFrequency, filterResonance}})
    {
        const auto built = build (c.x);
        ASSERT_NE (built, nullptr) << name (c.x);
        XYControlView* view = nullptr;
        // Each kind keeps an XYControlView in its own container type, so the view is found by
        // trying each type in turn.
        if (auto* plain = dynamic_cast<XYControlContainer<XYControlView>*> (built.get()))
            view = &plain->getView();
        else if (auto* stop = dynamic_cast<TimeStopXYControlContainer*> (built.get()))
            view = &stop->getView();
        else if (auto* midi = dynamic_cast<XYMidiContainer*> (built.get()))
            view = &midi->getView();
        else if (auto* filter = dynamic_cast<FilterContainer*> (built.get()))
            view = &filter->getView();
        ASSERT_NE (view, nullptr) << name (c.x);
        ASSERT_NE (view->xParameter, nullptr) << name (c.x);
        ASSERT_NE (view->yParameter, nullptr) << name (c.x);
        EXPECT_EQ (view->xParameter->paramID, name (c.x));
        EXPECT_EQ (view->yParameter->paramID, name (c.y)) << name (c.x);
        EXPECT_EQ (view->xDSPParameter, entry (c.x));
        EXPECT_EQ (view->yDSPParameter, entry (c.y)) << name (c.x);

        // The host moves one axis: the dot moves along that axis only.
        for (const auto& [moved, alongX] : {std::pair{c.x, true}, std::pair{c.y, false}})
        {
            const float x = view->currentX.load();
            const float y = view->currentY.load();
            auto& host = hostParameter (processor, name (moved));
            // Moves to 0.9 or 0.1, whichever is farther from the current value, so the host value
            // always changes.
            host.setValueNotifyingHost (host.getValue() < 0.5f ? 0.9f : 0.1f);
            built->update();
            // The moved axis must change and the other must keep its exact value, which catches
            // the two axes being bound the wrong way round.
            EXPECT_NE (alongX ? view->currentX.load() : view->currentY.load(), alongX ? x : y) << name (moved);
            EXPECT_EQ (alongX ? view->currentY.load() : view->currentX.load(), alongX ? y : x) << name (moved);
        }
    }

    const auto stop = build (stopX);
    auto& stopView = as<TimeStopXYControlContainer> (stop).getView();
    ASSERT_NE (stopView.triggerParameter, nullptr);
    // Only the time-stop pad has a trigger, bound to the gallery's StopTrigger entry.
    EXPECT_EQ (stopView.triggerParameter->paramID, "StopTrigger");
    EXPECT_EQ (stopView.triggerDSPParameter, entry (stopTrigger));

    const auto midi = build (midiX);
    // The MIDI pad's hold button is bound to the midiHold entry.
    ASSERT_NE (as<XYMidiContainer> (midi).getHoldButton(), nullptr);
    EXPECT_EQ (as<XYMidiContainer> (midi).getHoldButton()->parameter, entry (midiHold));
}

TEST_F (BuilderBindingTest, TheTwoFiltersTakeTheirRolesAndAThirdCandidateReplacesTheSecond)
{
    // The gallery lists the high filter's parameters first in each role.
    const auto built = build (highFrequency);
    const auto& view = as<DoubleFilterContainer> (built).getView();
    const FilterParameterGroup high{
        dynamic_cast<Parameter*> (entry (highFrequency)), dynamic_cast<Parameter*> (entry (highRes)),
        dynamic_cast<Parameter*> (entry (highGain)), dynamic_cast<Parameter*> (entry (highOn))};
    const FilterParameterGroup low{
        dynamic_cast<Parameter*> (entry (lowFrequency)), dynamic_cast<Parameter*> (entry (lowRes)),
        dynamic_cast<Parameter*> (entry (lowGain)), dynamic_cast<Parameter*> (entry (lowOn))};
    auto expectGroup = [] (const FilterParameterGroup& got, const FilterParameterGroup& want, const char* which)
    {
        EXPECT_EQ (got.frequency, want.frequency) << which;
        EXPECT_EQ (got.resonance, want.resonance) << which;
        EXPECT_EQ (got.gain, want.gain) << which;
        EXPECT_EQ (got.onOff, want.onOff) << which;
    };
    // With the design's own extras, the first filter gets the high parameters and the second the
    // low ones.
    expectGroup (view.firstGroup, high, "first");
    expectGroup (view.secondGroup, low, "second");

    // A third frequency and a third resonance (its name holds "Res" too) take the second filter's places.
    const auto thirds =
        build (highFrequency, {entry (lowFrequency), entry (highRes), entry (lowRes), entry (highGain), entry (lowGain),
                               entry (highOn), entry (lowOn), entry (filterFrequency), entry (filterResonance)});
    const auto& replaced = as<DoubleFilterContainer> (thirds).getView();
    expectGroup (replaced.firstGroup, high, "first");
    // The later frequency and resonance take the second filter's places, while its gain and switch
    // stay those of the low filter.
    expectGroup (replaced.secondGroup,
                 {dynamic_cast<Parameter*> (entry (filterFrequency)),
                  dynamic_cast<Parameter*> (entry (filterResonance)), low.gain, low.onOff},
                 "second");
}

TEST_F (BuilderBindingTest, TheSequencersGiveEachStepItsOwnParameterInOrder)
{
    const auto bars = build (barFirstStep);
    auto& stepSequencer = as<StepSequencerContainer> (bars);
    // Eight bar steps take eight consecutive ids from barFirstStep.
    ASSERT_EQ (stepSequencer.getStepCount(), 8u);
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_EQ (stepSequencer.getStep (i).parameter, entry (barFirstStep + i)) << i;

    const auto curve = build (sequencerFirstStep);
    auto& curveSequencer = as<CurveSequencerContainer> (curve);
    // Each of the sixteen curve steps has its first parameter from consecutive ids starting at
    // sequencerFirstStep.
    for (int i = 0; i < 16; ++i)
        EXPECT_EQ (curveSequencer.getStep (i).parameters[0],
                   entry (sequencerFirstStep + static_cast<unsigned long> (i)))
            << i;
}

TEST_F (BuilderBindingTest, TheWaveshapersDragsEditTheOffsetVerticallyAndTheShiftHorizontally)
{
    const auto built = build (shaperDrive);
    auto& shaper = as<WaveshaperViewContainer> (built);
    EXPECT_EQ (shaper.parameter, entry (shaperDrive));
    auto& window = shaper.getWindow();
    // An empty window would have its centre at the origin, and the drags below would start at its
    // corner.
    ASSERT_FALSE (window.getBounds().isEmpty());
    const auto centre = window.getLocalBounds().getCentre().toFloat();
    // A drag 20 pixels straight up changes only the offset, and 30 pixels to the right changes
    // only the shift.
    EXPECT_EQ (changedBy ([&] { drag (window, centre, centre + juce::Point<float> (0.0f, -20.0f)); }),
               Ids{"ShaperOffset"});
    EXPECT_EQ (changedBy ([&] { drag (window, centre, centre + juce::Point<float> (30.0f, 0.0f)); }),
               Ids{"ShaperShift"});
}

TEST_F (BuilderBindingTest, ThePhasersDragEditsItsDragParameter)
{
    const auto built = build (phaserCentre);
    auto& phaser = as<PhaserViewContainer> (built);
    EXPECT_EQ (phaser.parameter, entry (phaserCentre));
    EXPECT_EQ (phaser.dragParameter, entry (phaserSpread));
    // A horizontal drag of 60 pixels changes the drag parameter, spread, and leaves the centre
    // parameter the cell shows untouched.
    EXPECT_EQ (changedBy ([&] { drag (phaser, {100.0f, 150.0f}, {160.0f, 150.0f}); }), Ids{"PhaserSpread"});
}

TEST_F (BuilderBindingTest, TheTableViewsSlidersAndSwitchEditTheirOwnParameters)
{
    const auto table = build (tablePosition);
    auto& tableView = as<TableWaveshaperViewContainer> (table);
    // Each slide must change only its own slider's parameter: position on the first slider, morph
    // on the second.
    EXPECT_EQ (slide (tableView.getPositionSlider()), Ids{"TablePosition"});
    EXPECT_EQ (slide (tableView.getSecondSlider()), Ids{"TableMorph"});
    EXPECT_EQ (tableView.getSymmetryButton().parameter, entry (tableAsymmetric));

    const auto wavetable = build (wavetablePosition);
    auto& wavetableView = as<WavetableViewContainer> (wavetable);
    EXPECT_EQ (slide (wavetableView.getPositionSlider()), Ids{"WavetablePosition"});
    EXPECT_EQ (slide (wavetableView.getSecondSlider()), Ids{"WavetableMorph"});
}

TEST_F (BuilderBindingTest, TheEnvelopesSlidersEditAttackDecaySustainAndReleaseInOrder)
{
    const auto built = build (envelopeAttack);
    auto& envelope = as<ADSRContainer> (built);
    const unsigned long order[] = {envelopeAttack, envelopeDecay, envelopeSustain, envelopeRelease};
    // The four sliders must edit attack, decay, sustain and release in that order, each on its
    // own.
    for (std::size_t i = 0; i < 4; ++i)
        EXPECT_EQ (slide (envelope.getSlider (i)), Ids{name (order[i])}) << i;
}

TEST_F (BuilderBindingTest, TheCurveEditsItsTensionShowsItsDotsAndSwitchesWithItsSwitch)
{
    const auto built = build (curveAmount);
    auto& curve = as<SimpleCurveContainer> (built);
    ASSERT_NE (curve.getView().hostParameter, nullptr);
    EXPECT_EQ (curve.getView().hostParameter->paramID, "CurveAmount");
    ASSERT_NE (curve.getSwitch(), nullptr);
    EXPECT_EQ (curve.getSwitch()->parameter, entry (curveBipolar));

    // Sets the kernel's feedback before the tick, from which the curve view takes its dots.
    processor.galleryKernel().moveFeedback (0.0);
    curve.update();
    EXPECT_NEAR (curve.getView().getLastDotValues()[0], 0.2f, 1.0e-6f) << "the dots are the editor-only value's";
}

TEST_F (BuilderBindingTest, TheCompressorsEditTheirThresholdsAndRatioInOrder)
{
    const auto single = build (compressorFeed);
    auto& compressor = as<CompressorViewContainer> (single);
    // The cell shows the feed, and its window drags threshold as the first parameter and ratio as
    // the second.
    EXPECT_EQ (compressor.parameter, entry (compressorFeed));
    EXPECT_EQ (compressor.firstParameter, entry (compressorThreshold));
    EXPECT_EQ (compressor.secondParameter, entry (compressorRatio));
    ASSERT_NE (compressor.window->firstParameter, nullptr);
    ASSERT_NE (compressor.window->secondParameter, nullptr);
    EXPECT_EQ (compressor.window->firstParameter->paramID, "CompressorThreshold");
    EXPECT_EQ (compressor.window->secondParameter->paramID, "CompressorRatio");

    const auto bands = build (bandsFeed);
    auto& multiband = as<MultibandCompressorContainer> (bands);
    EXPECT_EQ (multiband.parameter, entry (bandsFeed));
    ASSERT_EQ (multiband.bands.size(), 3u);
    for (std::size_t band = 0; band < 3; ++band)
    {
        // Each band takes two consecutive thresholds: band b has lower bandFirstThreshold + 2b and
        // upper the next one, so band 2 uses offsets 4 and 5.
        EXPECT_EQ (multiband.bands[band]->lowerThresholdParameter, entry (bandFirstThreshold + 2 * band)) << band;
        EXPECT_EQ (multiband.bands[band]->upperThresholdParameter, entry (bandFirstThreshold + 2 * band + 1)) << band;
    }
}

TEST_F (BuilderBindingTest, TheSampleEditorTakesItsEightParametersInOrderAndShowsEach)
{
    const auto built = build (sampleFeed);
    auto& sample = as<SampleViewContainer> (built);
    EXPECT_EQ (sample.parameter, entry (sampleFeed));
    const unsigned long order[] = {sampleReverse,   sampleGain,     sampleStart, sampleEnd,
                                   sampleLoopStart, samplePlayMode, sampleLoop,  sampleCrossfade};
    // The eight parameters must arrive in exactly this order; start, end and loop start are also
    // bound to host parameters by name.
    ASSERT_EQ (sample.sampleParameters.size(), 8u);
    for (std::size_t i = 0; i < 8; ++i)
        EXPECT_EQ (sample.sampleParameters[i], entry (order[i])) << i;
    ASSERT_NE (sample.startParameter, nullptr);
    ASSERT_NE (sample.endParameter, nullptr);
    ASSERT_NE (sample.loopStartParameter, nullptr);
    EXPECT_EQ (sample.startParameter->paramID, "SampleStart");
    EXPECT_EQ (sample.endParameter->paramID, "SampleEnd");
    EXPECT_EQ (sample.loopStartParameter->paramID, "SampleLoopStart");

    // What the host sets shows in its own place.
    setPlainValue (processor, "SamplePlayMode", 2.0f);
    // Values are set as plain host values, and update carries them into the view's own fields.
    setPlainValue (processor, "SampleLoop", 0.0f);
    setPlainValue (processor, "SampleCrossfade", 70.0f);
    sample.update();
    EXPECT_EQ (sample.playMode, 2);
    EXPECT_EQ (sample.loopState, 0);
    // The view holds the crossfade as a fraction: the plain value 70 shows as 0.7.
    EXPECT_NEAR (sample.crossfade, 0.7f, 1.0e-4f);
}
