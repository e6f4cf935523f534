/*
 * Builds the gallery's editor and processor and feeds the views whose data a product's DSP side
 * would supply. The editor constructor configures the mutable container and generates shaper and
 * wavetable curves, a decaying stereo sample and 24 grains. It hands these to the views once in
 * handOverTables, then starts a clock. Each timerCallback runs the framework's tick and then
 * feedViews at the clock's seconds, which rewrites the moving parts. The processor pairs a
 * GalleryKernel with stereo buses and creates this editor.
 */
#include "GalleryProcessor.h"

#include "GalleryDesign.h"

#include "Preset/PresetManager.h"
#include "UI/Controls/Compressor/DoubleCompressorViewContainer.h"
#include "UI/Controls/Granulizer/GranulizerViewContainer.h"
#include "UI/Controls/MutableContainer/MutableContainer.h"
#include "UI/Controls/Oscilloscopes/MultiOscilloscopeContainer.h"
#include "UI/Controls/Phaser/PhaserViewContainer.h"
#include "UI/Controls/Sample/SampleViewContainer.h"
#include "UI/Controls/StepSequencer/StepSequencerContainer.h"
#include "UI/Controls/Waveshaper/TableWaveshaperViewContainer.h"
#include "UI/Controls/Waveshaper/WaveshaperViewContainer.h"
#include "UI/Controls/Wavetable/WavetableViewContainer.h"
#include "UI/Controls/XY/TimeStopXYControlContainer.h"
#include "UI/Design/PageSelector.h"
#include "product/Editor/ContainerBuilder.h"

#include <cmath>

namespace
{
/** count curves of 400 points: soft-clipping curves that harden, or waves that gain harmonics. */
std::vector<float> morphingCurves (int count, bool waves)
{
    // count curves of 400 floats laid end to end: sample j of curve c sits at c*400 + j.
    std::vector<float> samples (static_cast<std::size_t> (count) * 400);
    for (int c = 0; c < count; ++c)
        for (int j = 0; j < 400; ++j)
        {
            // t runs from 0 to 1 across the curves; with count 1, max gives t 0 rather than
            // dividing by zero.
            const double t = static_cast<double> (c) / std::max (1, count - 1);
            const double x = j / 400.0;
            const double phase = 2.0 * juce::MathConstants<double>::pi * x;
            // Waves fade from a pure sine at t 0 to 0.6 times a three-harmonic sum at t 1; shaper
            // curves are tanh with steepness k = 1 + 6t over tanh k, so x 0 maps to -1 for every
            // k, and curves harden from k 1 to k 7.
            const double v = waves ? (1.0 - t) * std::sin (phase)
                                         + t * 0.6 * (std::sin (phase) + 0.5 * std::sin (2.0 * phase)
                                                      + 0.33 * std::sin (3.0 * phase))
                                   : std::tanh ((2.0 * x - 1.0) * (1.0 + 6.0 * t)) / std::tanh (1.0 + 6.0 * t);
            samples[static_cast<std::size_t> (c * 400 + j)] = static_cast<float> (v);
        }
    return samples;
}
} // namespace

GalleryEditor::GalleryEditor (PluginProcessor& owner)
    : Editor (owner, new GalleryDesign(), new ContainerBuilder())
{
    using Control = MutableConfiguration::Control;
    // mutationControls and mutationValues own each control and its value, while mutations keeps
    // raw pointers; those pointers are taken before the unique_ptrs are moved, which leaves their
    // targets in place.
    auto add = [this] (const std::string& key, int kind, int weight, const char* title, float minValue,
                       float maxValue, const char* unit) {
        auto value = std::make_unique<MutableConfiguration::ControlValue>();
        value->minValue = minValue;
        value->maxValue = maxValue;
        value->unit = unit;
        auto control = std::make_unique<Control>();
        control->kind = kind;
        control->weight = weight;
        control->title = title;
        control->value = value.get();
        mutations[key].push_back (control.get());
        mutationControls.push_back (std::move (control));
        mutationValues.push_back (std::move (value));
    };
    add ("FREE", Control::knob, 2, "RATE", 0.0f, 20.0f, " Hz");
    add ("FREE", Control::slider, 1, "DEPTH", 0.0f, 100.0f, " %");
    add ("FREE", Control::onOff, 1, "SYNC", 0.0f, 1.0f, "");
    // configuration is assigned before setMutation, so the three FREE controls added above are in
    // it when FREE is chosen.
    if (auto* mutable_ = containerOf<MutableContainer> (gallery::mutableRate))
    {
        mutable_->configuration = &mutations;
        mutable_->setMutation ("FREE");
    }

    // The bands draw their own titles over the cell's.
    if (auto bands = containers.find (static_cast<int> (gallery::bandsFeed)); bands != containers.end())
        bands->second->setDisplayTitle (false);

    shaperTable = morphingCurves (shaperTableCount, false);
    wavetable = morphingCurves (wavetableCount, true);
    sample.setSize (2, 48000);
    for (int i = 0; i < sample.getNumSamples(); ++i)
    {
        // Decays from 1 to e^-3, about 0.05, over the 48000 samples; the two channels are sines at
        // different rates and phases.
        const double envelope = std::exp (-3.0 * i / sample.getNumSamples());
        sample.setSample (0, i, static_cast<float> (0.8 * envelope * std::sin (i * 0.031)));
        sample.setSample (1, i, static_cast<float> (0.6 * envelope * std::sin (i * 0.047 + 0.5)));
    }
    // Pointers into sample's storage, taken after setSize; the sample view receives them in
    // handOverTables.
    for (int c = 0; c < 2; ++c)
        sampleChannels.push_back (sample.getWritePointer (c));
    // start, length, lateral, colour, vertical, thickness, phase, reversed, window, last
    for (int g = 0; g < 24; ++g)
        grains.push_back ({static_cast<float> (g * 2000), static_cast<float> (6000 + 900 * (g % 7)),
                           static_cast<float> ((g % 9) - 4) * 0.6f, static_cast<float> (g % 4),
                           0.1f + 0.035f * static_cast<float> (g), 1.0f + 0.1f * static_cast<float> (g % 5), 0.5f,
                           static_cast<float> (g % 2), 0.5f, 0.0f});
    // Pointers are taken only after all 24 grains are pushed, since a later push_back could
    // reallocate grains and move the arrays.
    for (auto& grain : grains)
        grainPointers.push_back (grain.data());
    // The views receive addresses of editor members once here, among them peakLevel, which
    // feedViews then rewrites in place.
    handOverTables();
    const double openedAt = juce::Time::getMillisecondCounterHiRes() / 1000.0;
    // Counts from when the editor was built, so the first tick sees about 0 s; setClock can
    // replace it.
    clock = [openedAt] { return juce::Time::getMillisecondCounterHiRes() / 1000.0 - openedAt; };
    // Gives the views values before the first timer tick.
    feedViews (0.0);
}

void GalleryEditor::handOverTables()
{
    if (auto* table = containerOf<TableWaveshaperViewContainer> (gallery::tablePosition))
        table->setTableData (shaperTable.data(), &shaperTableCount, &tableChanged, &tableThreeD, &tableRedraw);
    if (auto* waves = containerOf<WavetableViewContainer> (gallery::wavetablePosition))
        waves->setWavetableData (wavetable.data(), &wavetableCount, &wavetableChanged, &wavetableThreeD);
    if (auto* sampleView = containerOf<SampleViewContainer> (gallery::sampleFeed))
        sampleView->updateSampleBuf (sampleChannels.data(), 2, static_cast<unsigned long> (sample.getNumSamples()));
    if (auto* compressor = containerOf<DoubleCompressorViewContainer> (gallery::doubleCompressorFeed))
    {
        compressor->setAboveThreshold (-12.0f);
        compressor->setBelowThreshold (-36.0f);
        compressor->setAboveRatio (4.0f);
        compressor->setBelowRatio (2.0f);
        compressor->setKneeValue (6.0f);
        compressor->setPeakBuffer (&peakLevel);
    }
    if (auto* scope = containerOf<MultiOscilloscopeContainer> (gallery::scopeFeed))
    {
        scope->curves->setDelayLinesCount (3);
        scope->curves->setLeftDepth (0.6f);
        scope->curves->setRightDepth (0.4f);
        scope->curves->setFeedback (0.5f);
        scope->curves->setRate (1.5f);
        scope->curves->setWidth (0.7f);
        scope->setDelayTime (12.0f);
    }
    if (auto* phaser = containerOf<PhaserViewContainer> (gallery::phaserCentre))
    {
        phaser->setNotchesCount (2);
        phaser->setFeedback (60.0f);
        phaser->setDepth (80.0f);
    }
}

void GalleryEditor::timerCallback()
{
    Editor::timerCallback();
    feedViews (clock());
}

void GalleryEditor::showPage (int page)
{
    // The button is lit without notification and the page is selected directly, so the selection
    // happens once.
    if (auto* button = dynamic_cast<juce::Button*> (pageSelector->getChildComponent (page)))
        button->setToggleState (true, juce::dontSendNotification);
    onPageSelected (page);
}

void GalleryEditor::feedViews (double seconds)
{
    // Swings between 0 and 1 with a period of 2π/1.3, about 4.8 s.
    const auto slow = static_cast<float> (0.5 + 0.5 * std::sin (seconds * 1.3));
    if (auto* shaper = containerOf<WaveshaperViewContainer> (gallery::shaperDrive))
    {
        // A new algorithm every 2 s, cycling through 12: at 25 s, 12 % 12 gives algorithm 0.
        shaper->setAlgorithm (static_cast<WaveshaperWindow::Algorithm> (static_cast<int> (seconds / 2.0) % 12));
        shaper->setValues (0.0f, 0.25f, 0.4f, 0.2f + 0.6f * slow);
    }
    if (auto* phaser = containerOf<PhaserViewContainer> (gallery::phaserCentre))
    {
        // The notches move between 55 and 67 and between 80 and 88, with fixed spreads of 3 and 6.
        notes[0] = 55.0f + 12.0f * slow;
        notes[1] = 80.0f + 8.0f * slow;
        spreads[0] = 3.0f;
        spreads[1] = 6.0f;
        phaser->setValues (notes, spreads);
    }
    // The compressor view was handed this member's address by setPeakBuffer; it swings between -40
    // and -6 dB.
    peakLevel = -40.0f + 34.0f * slow;
    if (auto* grainView = containerOf<GranulizerViewContainer> (gallery::grainFeed))
    {
        // Index 6 is the phase in the grain layout; grain g starts at 0.1g and advances 0.2 per
        // second, wrapping at 1, so grain 3 at 5 s gives 1.3, which wraps to 0.3.
        for (std::size_t g = 0; g < grains.size(); ++g)
            grains[g][6] = static_cast<float> (std::fmod (0.1 * static_cast<double> (g) + seconds * 0.2, 1.0));
        grainView->setGrains (static_cast<int> (grainPointers.size()), grainPointers.data());
    }
    if (auto* sampleView = containerOf<SampleViewContainer> (gallery::sampleFeed))
    {
        // The head crosses 0.08..0.88 every 4 s: at 2 s, fmod gives 0.5, so head is 0.48.
        const auto head = static_cast<float> (0.08 + 0.8 * std::fmod (seconds * 0.25, 1.0));
        std::vector<GranularSampler::GrainPosition> dots;
        // Six dots trail the head by 0.03 each, alternate channels and sit at heights -0.3, 0 and
        // 0.3; x wraps past 1.
        for (int g = 0; g < 6; ++g)
        {
            GranularSampler::GrainPosition dot;
            dot.channel = g % 2;
            dot.x = std::fmod (head + 0.03f * static_cast<float> (g), 1.0f);
            dot.y = 0.3f * static_cast<float> (g % 3 - 1);
            dot.alpha = 0.8f;
            dots.push_back (dot);
        }
        sampleView->updateReadHeads ({Sampler::ReadPosition{head, 1.0f}}, dots);
    }
    if (auto* steps = containerOf<StepSequencerContainer> (gallery::barFirstStep))
        steps->blinkStep (static_cast<int> (seconds * 4.0) % 8);
    if (auto* stop = containerOf<TimeStopXYControlContainer> (gallery::stopX))
        stop->setSpeed (slow);
}

GalleryEditor::~GalleryEditor() = default;

GalleryProcessor::GalleryProcessor()
    : EffectProcessor (new gallery::GalleryKernel(), "gallery", new PresetManager(),
                       BusesProperties()
                           .withInput ("Input", juce::AudioChannelSet::stereo(), true)
                           .withOutput ("Output", juce::AudioChannelSet::stereo(), true))
{
}

juce::AudioProcessorEditor* GalleryProcessor::createEditor()
{
    return new GalleryEditor (*this);
}
