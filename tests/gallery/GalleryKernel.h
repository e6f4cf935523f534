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
    double playedSeconds = 0.0;
};
} // namespace gallery
