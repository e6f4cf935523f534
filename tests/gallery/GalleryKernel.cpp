/*
 * Builds the gallery's parameter list, one entry per Id, and a kernel that passes audio through
 * while keeping editor-only values moving. The constructor hands the list to allocParameters,
 * collects each Parameter that holds feedback values into shown, and registers them with the
 * buffers before initParameters. On each call process copies input to output. On bus 0 only, it
 * also checks out buffers, fills modulation feedback for shown and, when feedbacks are enabled,
 * advances playedSeconds and calls moveFeedback. moveFeedback writes the per-id blocks in
 * feedbackValues.
 */
#include "GalleryKernel.h"

#include "Common/Parameters/GenericTemplates.h"
#include "Common/Parameters/Parameter.h"
#include "Common/Parameters/ParameterTemplate.h"
#include "Common/SharedValue.h"
#include "Instrument/BufferList.h"

#include <cmath>
#include <string>

namespace gallery
{
namespace
{
// Template for a stepped setting: integer unit, not ramped, with the given maximum, so whole
// (3.0f) has maxValue 3; other fields keep ParameterTemplate's defaults.
ParameterTemplate whole (float maximum)
{
    ParameterTemplate t;
    t.maxValue = maximum;
    t.unit = ParameterUnit::Integer;
    t.flags = NotRamped;
    return t;
}
} // namespace

// The list is sized with idCount and the calls follow the Id order, with loops filling the grouped
// ranges; addUI's last argument matches how many indices moveFeedback writes for that id, such as
// 2 for StereoMeter and 5 for CompressorFeed.
GalleryParameterList::GalleryParameterList() : ParameterList (idCount)
{
    GenericTemplates t;
    addTemplate (sliderPercent, "SliderPercent", t.percent, 40.0f, 1);
    addTemplate (rangeLow, "RangeLow", t.frequency, 200.0f, 1);
    addTemplate (rangeHigh, "RangeHigh", t.frequency, 3000.0f, 1);
    ParameterTemplate decibels = t.decibels;
    addTemplate (knobDecibels, "KnobDecibels", decibels, -6.0f, 1);
    addUI (knobActivity, "KnobActivity", 1);
    addTemplate (waveformShape, "WaveformShape", whole (3.0f), 1.0f, 0);
    addTemplate (powerOnOff, "PowerOnOff", t.onOffNotRamped, 1.0f, 0);
    // groupFirst + i covers groupFirst to groupFourth; defaults alternate, so Group1 and Group3
    // start at 1 and Group2 and Group4 at 0.
    for (unsigned long i = 0; i < 4; ++i)
        addTemplate (groupFirst + i, "Group" + std::to_string (i + 1), t.onOffNotRamped, i % 2 == 0 ? 1.0f : 0.0f, 0);
    addTemplate (bitFlags, "BitFlags", whole (15.0f), 5.0f, 0);
    addUI (triggerButton, "TriggerButton", 1);
    addTemplate (modeRadio, "ModeRadio", whole (2.0f), 1.0f, 0);
    addUI (levelMeter, "LevelMeter", 1);
    addUI (stereoMeter, "StereoMeter", 2);
    addUI (pulseLed, "PulseLed", 1);
    addTemplate (choiceList, "ChoiceList", whole (3.0f), 2.0f, 0);
    addTemplate (mutableRate, "MutableRate", t.rate, 1.0f, 1);
    addTemplate (mutableDepth, "MutableDepth", t.unitRange, 0.5f, 1);
    addTemplate (mutableSync, "MutableSync", t.onOffNotRamped, 0.0f, 0);
    // Sixteen defaults on a sine between 0.1 and 0.9: step 0 gives 0.5, and step 2 gives 0.5 +
    // 0.4·sin 1.4 ≈ 0.89.
    for (unsigned long step = 0; step < 16; ++step)
        addTemplate (sequencerFirstStep + step, "Step" + std::to_string (step + 1), t.unitRange,
                     0.5f + 0.4f * static_cast<float> (std::sin (static_cast<double> (step) * 0.7)), 1);
    // Steps 0, 3 and 6 start at 1.0, and the others at 0.3 + 0.1·step, so step 1 is 0.4 and step 7
    // is 1.0.
    for (unsigned long step = 0; step < 8; ++step)
        addTemplate (barFirstStep + step, "Bar" + std::to_string (step + 1), t.unitRange,
                     step % 3 == 0 ? 1.0f : 0.3f + 0.1f * static_cast<float> (step), 1);

    addTemplate (padX, "PadX", t.unitRange, 0.3f, 1);
    addTemplate (padY, "PadY", t.unitRange, 0.6f, 1);
    addTemplate (stopX, "StopX", t.unitRange, 0.0f, 1);
    addTemplate (stopY, "StopY", t.unitRange, 0.0f, 1);
    addTemplate (stopTrigger, "StopTrigger", t.onOffNotRamped, 0.0f, 0);
    addTemplate (midiX, "MidiX", t.unitRange, 0.5f, 1);
    addTemplate (midiY, "MidiY", t.unitRange, 0.5f, 1);
    addTemplate (midiHold, "MidiHold", t.onOffNotRamped, 1.0f, 0);
    addTemplate (filterFrequency, "FilterFrequency", t.frequency, 800.0f, 1);
    addTemplate (filterResonance, "FilterResonance", t.decibels, 6.0f, 1);

    addTemplate (lowFrequency, "LowFrequency", t.frequency, 150.0f, 1);
    addTemplate (lowRes, "LowRes", t.decibels, 3.0f, 1);
    addTemplate (lowGain, "LowGain", t.decibels, 0.0f, 1);
    addTemplate (lowOn, "LowOn", t.onOffNotRamped, 1.0f, 0);
    addTemplate (highFrequency, "HighFrequency", t.frequency, 4000.0f, 1);
    addTemplate (highRes, "HighRes", t.decibels, 9.0f, 1);
    addTemplate (highGain, "HighGain", t.decibels, 0.0f, 1);
    addTemplate (highOn, "HighOn", t.onOffNotRamped, 1.0f, 0);
    addTemplate (envelopeAttack, "EnvelopeAttack", t.milliseconds, 40.0f, 1);
    addTemplate (envelopeDecay, "EnvelopeDecay", t.milliseconds, 300.0f, 1);
    addTemplate (envelopeSustain, "EnvelopeSustain", t.percent, 60.0f, 1);
    addTemplate (envelopeRelease, "EnvelopeRelease", t.milliseconds, 800.0f, 1);
    addTemplate (curveAmount, "CurveAmount", t.bipolarRange, 0.4f, 1);
    addUI (curveDots, "CurveDots", 4);
    // The curve editor's switch has one button per value, named by the text function.
    ParameterTemplate curveMode = whole (1.0f);
    // Value 0 reads UNI and any other value reads BIPOLAR; whole (1.0f) caps the setting at 1.
    curveMode.textFunction = [] (int value) { return std::string (value == 0 ? "UNI" : "BIPOLAR"); };
    addTemplate (curveBipolar, "CurveBipolar", curveMode, 0.0f, 0);

    addTemplate (shaperDrive, "ShaperDrive", t.percent, 50.0f, 1);
    addTemplate (shaperOffset, "ShaperOffset", t.bipolarRange, 0.0f, 1);
    addTemplate (shaperShift, "ShaperShift", t.bipolarRange, 0.0f, 1);
    addTemplate (tablePosition, "TablePosition", t.unitRange, 0.4f, 1);
    addTemplate (tableMorph, "TableMorph", t.unitRange, 0.5f, 1);
    addTemplate (tableAsymmetric, "TableAsymmetric", t.onOffNotRamped, 0.0f, 0);
    addTemplate (wavetablePosition, "WavetablePosition", t.unitRange, 0.6f, 1);
    addTemplate (wavetableMorph, "WavetableMorph", t.unitRange, 0.5f, 1);
    addTemplate (phaserCentre, "PhaserCentre", t.frequency, 700.0f, 1);
    addTemplate (phaserSpread, "PhaserSpread", t.percent, 50.0f, 1);

    addUI (twoFrequencies, "TwoFrequencies", 4);
    addUI (compressorFeed, "CompressorFeed", 5);
    ParameterTemplate threshold = t.decibels;
    threshold.minValue = -60.0f;
    threshold.maxValue = 0.0f;
    addTemplate (compressorThreshold, "CompressorThreshold", threshold, -18.0f, 1);
    ParameterTemplate ratio;
    ratio.minValue = 1.0f;
    ratio.maxValue = 20.0f;
    addTemplate (compressorRatio, "CompressorRatio", ratio, 4.0f, 1);
    addUI (bandsFeed, "BandsFeed", 6);
    // Even bands get -40 + 6i and odd bands -12 + 2i, so bands 1 to 6 start at -40, -10, -28, -6,
    // -16 and -2 dB, all inside the -60..0 range of threshold.
    for (unsigned long i = 0; i < 6; ++i)
        addTemplate (bandFirstThreshold + i, "BandThreshold" + std::to_string (i + 1), threshold,
                     i % 2 == 0 ? -40.0f + 6.0f * static_cast<float> (i) : -12.0f + 2.0f * static_cast<float> (i), 1);
    addUI (doubleCompressorFeed, "DoubleCompressorFeed", 1);
    addUI (scopeFeed, "ScopeFeed", 1);

    addUI (sampleFeed, "SampleFeed", 1);
    addTemplate (sampleReverse, "SampleReverse", t.onOffNotRamped, 0.0f, 0);
    ParameterTemplate gain = t.decibels;
    gain.minValue = -24.0f;
    gain.maxValue = 24.0f;
    addTemplate (sampleGain, "SampleGain", gain, 0.0f, 1);
    addTemplate (sampleStart, "SampleStart", t.percent, 8.0f, 1);
    addTemplate (sampleEnd, "SampleEnd", t.percent, 88.0f, 1);
    addTemplate (sampleLoopStart, "SampleLoopStart", t.percent, 45.0f, 1);
    addTemplate (samplePlayMode, "SamplePlayMode", whole (2.0f), 1.0f, 0);
    addTemplate (sampleLoop, "SampleLoop", t.onOffNotRamped, 1.0f, 0);
    addTemplate (sampleCrossfade, "SampleCrossfade", t.percent, 20.0f, 1);
    addUI (grainFeed, "GrainFeed", 1);
}

GalleryKernel::GalleryKernel()
{
    allocParameters (new GalleryParameterList(), &buffers);
    // Keeps only entries that are Parameter objects with at least one feedback value; each joins
    // shown with its id and false.
    for (auto* p : parameters->parametersById)
        if (dynamic_cast<Parameter*> (p) != nullptr && p->valueCount > 0)
            shown.push_back ({static_cast<std::uint64_t> (p->id), false});
    buffers.setModulatedParameters (shown, 1);
    initParameters();
}

void GalleryKernel::process (unsigned long frames, unsigned long offset, long bus)
{
    FilterDSPKernel::process (frames, offset, bus);
    // The base class has already run; an empty block, no input bus or a bus index past the outputs
    // ends here.
    if (frames == 0 || busInputs.empty() || busOutputs.size() <= static_cast<std::size_t> (bus))
        return;
    const auto* in = busInputs[0];
    auto* out = busOutputs[static_cast<std::size_t> (bus)];
    // At most two channels are copied, and a channel is skipped when a pointer is null or input
    // and output share memory, where the audio is already in place.
    for (int c = 0; c < channels && c < 2; ++c)
        if (in != nullptr && out != nullptr && in->channels[c] != nullptr && out->channels[c] != nullptr
            && in->channels[c] != out->channels[c])
            for (unsigned long i = offset; i < offset + frames; ++i)
                out->channels[c][i] = in->channels[c][i];
    // The buffer checkout, the feedback and the clock advance only for bus 0, never for the other
    // buses.
    if (bus != 0)
        return;
    parameters->checkOutBuffers (frames, &buffers);
    fillModulationFeedbacks (&buffers, shown);
    if (feedbacksEnabled.load (std::memory_order_relaxed))
        moveFeedback (playedSeconds += static_cast<double> (frames) / sampleRate);
}

void GalleryKernel::moveFeedback (double seconds)
{
    // Skips ids without a feedback block and indices at or past that id's valueCount, leaving
    // those values untouched.
    auto set = [this] (unsigned long id, int index, double value) {
        if (id < feedbackValues.size() && feedbackValues[id] != nullptr
            && index < parameters->parametersById[id]->valueCount)
            SharedValue::store (feedbackValues[id][index], static_cast<float> (value));
    };
    // Swings between 0 and 1 with a period of 2π/2.1, about 3 s; most values below follow it.
    const double slow = 0.5 + 0.5 * std::sin (seconds * 2.1);
    set (knobActivity, 0, 1.0);
    set (levelMeter, 0, slow);
    set (stereoMeter, 0, slow);
    set (stereoMeter, 1, 1.0 - 0.6 * slow);
    // On for the first 0.1 s of each half second: at 1.23 s, fmod gives 0.23, so the LED is off.
    set (pulseLed, 0, std::fmod (seconds, 0.5) < 0.1 ? 1.0 : 0.0);
    // Dot i sits near 0.2 + 0.2i (0.2, 0.4, 0.6 and 0.8) and wobbles by ±0.1 with its own phase.
    for (int i = 0; i < 4; ++i)
        set (curveDots, i, 0.2 + 0.2 * i + 0.1 * std::sin (seconds * 3.0 + i));
    // Two wings, then the two frequencies.
    set (twoFrequencies, 0, slow);
    set (twoFrequencies, 1, 1.0 - slow);
    set (twoFrequencies, 2, 220.0 * (1.0 + 0.02 * std::sin (seconds)));
    set (twoFrequencies, 3, 445.0);
    // Threshold, slope, knee, level and make-up gain.
    set (compressorFeed, 0, -20.0);
    set (compressorFeed, 1, 0.75);
    set (compressorFeed, 2, 6.0);
    set (compressorFeed, 3, -30.0 + 24.0 * slow);
    set (compressorFeed, 4, 3.0);
    // A marker and a peak level per band.
    for (int band = 0; band < 3; ++band)
    {
        // Band b's marker runs from -36 + 10b to -28 + 10b and its peak sits 6 dB above it, so
        // band 0 spans -36..-28 and -30..-22.
        set (bandsFeed, 2 * band, -36.0 + 10.0 * band + 8.0 * slow);
        set (bandsFeed, 2 * band + 1, -30.0 + 10.0 * band + 8.0 * slow);
    }
    set (doubleCompressorFeed, 0, -40.0 + 30.0 * slow);
}
} // namespace gallery
