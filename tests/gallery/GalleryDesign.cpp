/*
 * Builds a gallery layout of 960 by 540 with seven pages, and the settings that tell each placed
 * parameter how to draw. Sections are columns of weighted cells, each naming one parameter id, and
 * the design owns them in `sections`; pages hold only raw pointers to them, so every page is valid
 * only while the design lives. `entries` is the single table behind both `getUiSettings` and
 * `kindsShown`, and every one of its 33 ids is placed in exactly one cell across the pages.
 */
#include "GalleryDesign.h"

#include "GalleryKernel.h"

#include "LookAndFeel/CommonLookAndFeel.h"
#include "UI/Design/Page.h"
#include "UI/Design/Section.h"
#include "product/Editor/ContainerKinds.h"

#include <set>

namespace
{
using namespace gallery;

// A cell's height weight is relative to the other cells of its column: `mutableRate` at 3 beside
// `choiceList` at 1 gets three quarters of that column. The id is narrowed to `int` because the
// settings map is keyed by `int`.
UIParameter cell (unsigned long parameterId, float heightWeight = 1.0f)
{
    UIParameter slot;
    slot.paramIndex = static_cast<int> (parameterId);
    slot.heightWeight = heightWeight;
    return slot;
}

// The width weight is relative to the other columns of the same section; for example 0.4, 0.4 and
// 1 split the meters section 0.4/1.8, 0.4/1.8 and 1/1.8.
UIColumn column (std::vector<UIParameter> cells, float widthWeight = 1.0f)
{
    UIColumn result;
    result.uiParameters = std::move (cells);
    result.widthWeight = widthWeight;
    return result;
}

// One row of the settings table: the parameter a cell names, the label and kind it is shown with,
// the further parameter ids that one control also drives, and its texts.
struct Entry
{
    unsigned long id;
    const char* label;
    ContainerKind kind;
    std::vector<unsigned long> extras;
    std::vector<std::string> texts;
};

// Rebuilt on each call, so `getUiSettings` and `kindsShown` always read the same table.
std::vector<Entry> entries()
{
    // The loop starts one past the first step because the first step is the entry's own id and
    // must not appear again among its extras.
    std::vector<unsigned long> steps;
    for (unsigned long step = sequencerFirstStep + 1; step <= sequencerLastStep; ++step)
        steps.push_back (step);
    std::vector<unsigned long> bars;
    for (unsigned long step = barFirstStep + 1; step <= barLastStep; ++step)
        bars.push_back (step);
    // Unlike the step loops this one starts at the first threshold, since the entry's id here is
    // `bandsFeed`, not a threshold.
    std::vector<unsigned long> thresholds;
    for (unsigned long band = bandFirstThreshold; band <= bandLastThreshold; ++band)
        thresholds.push_back (band);
    // Each entry carries a different kind, covering 0 through 32 once each, which `kindsShown`
    // relies on to return one kind per entry.
    return {
        {sliderPercent, "Slider", 0, {}, {}},
        {rangeLow, "Range", 1, {rangeHigh}, {}},
        {knobDecibels, "Knob", 2, {knobActivity}, {}},
        {waveformShape, "Shape", 3, {}, {"waveform|sin|tri|saw|sqr"}},
        {powerOnOff, "Power", 4, {}, {"ON", "OFF"}},
        {groupFirst, "Group", 5, {groupSecond, groupThird, groupFourth}, {"A", "B", "C", "D"}},
        {bitFlags, "Flags", 6, {}, {"1", "2", "4", "8"}},
        {triggerButton, "Trigger", 7, {}, {}},
        {modeRadio, "Mode", 13, {}, {"LOW", "MID", "HIGH"}},
        {levelMeter, "Level", 14, {}, {}},
        {pulseLed, "Pulse", 15, {}, {}},
        {choiceList, "Choice", 16, {}, {"First", "Second", "Third", "Fourth"}},
        {sequencerFirstStep, "", 20, steps, {}},
        {mutableRate, "Mutable", 23, {mutableDepth, mutableSync}, {}},
        {barFirstStep, "Steps", 19, bars, {}},
        {padX, "XY Pad", 8, {padY}, {}},
        {stopX, "Time Stop", 9, {stopY, stopTrigger}, {}},
        {midiX, "Play Pad", 10, {midiY, midiHold}, {}},
        {filterFrequency, "Filter", 11, {filterResonance}, {}},
        // The first filter is the low-pass: it takes the first of each role.
        {highFrequency, "Two Filters", 12, {lowFrequency, highRes, lowRes, highGain, lowGain, highOn, lowOn}, {}},
        {envelopeAttack, "Envelope", 24, {envelopeDecay, envelopeSustain, envelopeRelease}, {}},
        {curveAmount, "Curve", 28, {curveDots, curveBipolar}, {}},
        {shaperDrive, "Shaper", 21, {shaperOffset, shaperShift}, {}},
        {tablePosition, "Table", 27, {tableMorph, tableAsymmetric}, {}},
        {wavetablePosition, "Wavetable", 26, {wavetableMorph}, {}},
        {phaserCentre, "Phaser", 22, {phaserSpread}, {}},
        {twoFrequencies, "Two Frequencies", 25, {}, {}},
        {compressorFeed, "Compressor", 29, {compressorThreshold, compressorRatio}, {}},
        {bandsFeed, "Bands", 30, thresholds, {}},
        {doubleCompressorFeed, "Expander", 31, {}, {}},
        {scopeFeed, "Delay Lines", 17, {}, {}},
        {sampleFeed, "Sample", 32,
         {sampleReverse, sampleGain, sampleStart, sampleEnd, sampleLoopStart, samplePlayMode, sampleLoop,
          sampleCrossfade},
         {}},
        {grainFeed, "Grains", 18, {}, {}},
    };
}

std::unique_ptr<Section> makeSection (std::vector<UIColumn> columns, const char* title, juce::Colour colour)
{
    return std::make_unique<Section> (std::move (columns), title, colour, -1, -1, false, true, false);
}
} // namespace

GalleryDesign::GalleryDesign()
{
    width = 960;
    height = 540;

    // These three sections are pushed first, so the page below can reach them as `sections[0]` to
    // `sections[2]`; adding a section before them would shift those indices.
    sections.push_back (makeSection ({column ({cell (sliderPercent), cell (rangeLow)}),
                                      column ({cell (knobDecibels), cell (waveformShape)})},
                                     "SLIDERS AND KNOBS", Torvik::blue));
    sections.push_back (makeSection ({column ({cell (powerOnOff), cell (triggerButton)}),
                                      column ({cell (groupFirst), cell (bitFlags)}), column ({cell (modeRadio)})},
                                     "BUTTONS", Torvik::green));
    sections.push_back (makeSection ({column ({cell (levelMeter)}, 0.4f), column ({cell (pulseLed)}, 0.4f),
                                      column ({cell (choiceList), cell (mutableRate, 3.0f)})},
                                     "METERS AND LISTS", Torvik::orange));
    // Each `UISection` here gives its section a width weight of 1.4, 1.2 or 1 against the other
    // sections of the page; the remaining fields match those `addPage` uses.
    pageList.push_back (std::make_unique<Page> (
        std::vector<UISection>{UISection{sections[0].get(), 1.4f, 0, 1.0f, 0},
                               UISection{sections[1].get(), 1.2f, 0, 1.0f, 0},
                               UISection{sections[2].get(), 1.0f, 0, 1.0f, 0}},
        "CONTROLS"));

    // Each section is stored by `keep` before its page is made, so the page's pointer is taken
    // from an owned section.
    addPage ("SEQUENCERS", {{keep (makeSection ({column ({cell (sequencerFirstStep)})}, "CURVE SEQUENCER", Torvik::mauve)), 1.6f},
                            {keep (makeSection ({column ({cell (barFirstStep)})}, "STEP SEQUENCER", Torvik::green)), 1.0f}});
    addPage ("PADS", {{keep (makeSection ({column ({cell (padX)}), column ({cell (stopX)})}, "XY PADS", Torvik::blue)), 2.0f},
                      {keep (makeSection ({column ({cell (midiX)}), column ({cell (filterFrequency)})}, "PLAY AND FILTER",
                                    Torvik::orange)),
                       2.0f}});
    addPage ("EDITORS", {{keep (makeSection ({column ({cell (highFrequency)})}, "TWO FILTERS", Torvik::yellow)), 1.4f},
                         {keep (makeSection ({column ({cell (envelopeAttack)}), column ({cell (curveAmount)}, 0.8f)},
                                       "ENVELOPE AND CURVE", Torvik::green)),
                          1.8f}});
    addPage ("SHAPERS",
             {{keep (makeSection ({column ({cell (shaperDrive), cell (phaserCentre)}, 0.7f)}, "SHAPER AND PHASER", Torvik::red)),
               1.0f},
              {keep (makeSection ({column ({cell (tablePosition), cell (wavetablePosition)})}, "TABLES", Torvik::mauve)),
               1.6f}});
    addPage ("DYNAMICS",
             {{keep (makeSection ({column ({cell (compressorFeed), cell (doubleCompressorFeed)}),
                             column ({cell (bandsFeed)}, 1.4f)},
                            "COMPRESSORS", Torvik::orange)),
               2.4f},
              {keep (makeSection ({column ({cell (twoFrequencies), cell (scopeFeed)})}, "PITCH AND DELAY", Torvik::blue)),
               1.0f}});
    addPage ("SAMPLER", {{keep (makeSection ({column ({cell (sampleFeed)})}, "SAMPLE EDITOR", Torvik::yellow)), 2.0f},
                         {keep (makeSection ({column ({cell (grainFeed)})}, "GRAINS", Torvik::green)), 1.0f}});
}

// The pointer stays valid after later pushes: growing the vector moves only the `unique_ptr`s,
// never the sections they point to.
Section* GalleryDesign::keep (std::unique_ptr<Section> section)
{
    sections.push_back (std::move (section));
    return sections.back().get();
}

// Pages appear in the order they are added, after CONTROLS: SEQUENCERS, PADS, EDITORS, SHAPERS,
// DYNAMICS, SAMPLER.
void GalleryDesign::addPage (const char* name, std::vector<std::pair<Section*, float>> pageSections)
{
    std::vector<UISection> placed;
    for (const auto& [section, widthWeight] : pageSections)
        placed.push_back (UISection{section, widthWeight, 0, 1.0f, 0});
    pageList.push_back (std::make_unique<Page> (std::move (placed), name));
}

GalleryDesign::~GalleryDesign() = default;

// Pointers into `pageList`, in page order; the caller must not keep them past the design's life.
std::vector<Page*> GalleryDesign::getUiStack()
{
    std::vector<Page*> stack;
    for (auto& page : pageList)
        stack.push_back (page.get());
    return stack;
}

// `emplace` keeps the first entry for an id, so a repeated id in `entries` would silently drop the
// later one.
std::map<int, ParameterUISettings> GalleryDesign::getUiSettings()
{
    std::map<int, ParameterUISettings> settings;
    for (auto& entry : entries())
    {
        std::vector<int> extras;
        for (auto extra : entry.extras)
            extras.push_back (static_cast<int> (extra));
        settings.emplace (static_cast<int> (entry.id),
                          ParameterUISettings (entry.label, entry.kind, std::move (extras), false, entry.texts,
                                               {false, false}, {}));
    }
    return settings;
}

// The set both removes repeats and sorts, so the result is ascending by kind, not in table order.
std::vector<ContainerKind> GalleryDesign::kindsShown()
{
    std::set<ContainerKind> kinds;
    for (auto& entry : entries())
        kinds.insert (entry.kind);
    return {kinds.begin(), kinds.end()};
}
