#pragma once

#include "Common/Parameters/ParameterBufferList.h"
#include "Common/Parameters/ParameterList.h"
#include "Instrument/FilterDSPKernel.h"

#include <cstdint>
#include <vector>

/** The widget gallery's engine: a parameter list with a parameter of every unit and an editor-only value for every
    view that shows kernel output, and a kernel that passes audio through and keeps those values moving, so that
    each widget of the library can be seen working in one editor. Test tree only. */
namespace gallery
{
enum Id : unsigned long
{
    // Controls page.
    sliderPercent,
    rangeLow,
    rangeHigh,
    knobDecibels,
    knobActivity,
    waveformShape,
    powerOnOff,
    groupFirst,
    groupSecond = groupFirst + 1,
    groupThird = groupFirst + 2,
    groupFourth = groupFirst + 3,
    bitFlags,
    triggerButton,
    modeRadio,
    levelMeter,
    stereoMeter,
    pulseLed,
    choiceList,
    mutableRate,
    mutableDepth,
    mutableSync,
    // Sequencer page.
    sequencerFirstStep,
    sequencerLastStep = sequencerFirstStep + 15,
    barFirstStep,
    barLastStep = barFirstStep + 7,
    // Pads page.
    padX,
    padY,
    stopX,
    stopY,
    stopTrigger,
    midiX,
    midiY,
    midiHold,
    filterFrequency,
    filterResonance,
    // Editors page.
    lowFrequency,
    lowRes,
    lowGain,
    lowOn,
    highFrequency,
    highRes,
    highGain,
    highOn,
    envelopeAttack,
    envelopeDecay,
    envelopeSustain,
    envelopeRelease,
    curveAmount,
    curveDots,
    curveBipolar,
    // Shapers page.
    shaperDrive,
    shaperOffset,
    shaperShift,
    tablePosition,
    tableMorph,
    tableAsymmetric,
    wavetablePosition,
    wavetableMorph,
    phaserCentre,
    phaserSpread,
    // Dynamics page.
    twoFrequencies,
    compressorFeed,
    compressorThreshold,
    compressorRatio,
    bandsFeed,
    bandFirstThreshold,
    bandLastThreshold = bandFirstThreshold + 5,
    doubleCompressorFeed,
    scopeFeed,
    // Sampler page.
    sampleFeed,
    sampleReverse,
    sampleGain,
    sampleStart,
    sampleEnd,
    sampleLoopStart,
    samplePlayMode,
    sampleLoop,
    sampleCrossfade,
    grainFeed,
    idCount
};

/** The feedback values a view reads from one editor-only value, at most. */
constexpr int longestFeedbackBlock = 16;

class GalleryParameterList : public ParameterList
{
public:
    GalleryParameterList();

    std::vector<std::int64_t> getFavourites() override { return {}; }
    std::vector<std::int64_t> getUnrandomizable() override { return {}; }
};

class GalleryKernel : public FilterDSPKernel
{
public:
    GalleryKernel();

    void clear() override {}
    void updateParameter (unsigned long, float) override {}
    /** Audio thread: copies input to output and moves every editor-only value with the time that passed. */
    void process (unsigned long frames, unsigned long offset, long bus) override;

    /** Moves the editor-only values to where they are at seconds of playing; the test calls it between ticks. */
    void moveFeedback (double seconds);

private:
    ParameterBufferList buffers;
    /** Every host parameter with a feedback value: the widgets show its current (ramped) value. */
    std::vector<ParameterElement> shown;
    double playedSeconds = 0.0;
};
} // namespace gallery
