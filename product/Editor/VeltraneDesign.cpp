/*
 * Describes the product's window as data for the framework editor. The constructor sets the size
 * and scale bounds, parses the logo, builds six sections from columns of weighted control slots
 * and places them on three pages. It also allocates the three groups that grey controls and the
 * two that swap the LFO rates. The getters hand out those same objects on every call, while
 * getUiSettings builds a fresh table from parameter index to widget kind, label, texts, edge lines
 * and extra parameters. Small helpers turn the unsigned long ids into int indices and fill the
 * framework's slot, column and section structs, and one id table lets both LFOs share their layout
 * and settings code.
 */
#include "VeltraneDesign.h"

#include "ContainerKinds.h"
#include "Engine/VeltraneParameterList.h"
#include "LookAndFeel/CommonLookAndFeel.h"
#include "UI/Design/MutableGroup.h"
#include "UI/Design/Page.h"
#include "UI/Design/ParameterGroup.h"
#include "UI/Design/Section.h"
#include "VeltraneLogo.h"

namespace
{
namespace id = VeltraneParameterId;
namespace kind = ContainerKinds;

// UIParameter, the groups and the settings map all key parameters by int, while the ids are
// unsigned long, so every id used here must fit in int.
constexpr int index (unsigned long parameterId)
{
    return static_cast<int> (parameterId);
}

// alternates holds further parameter indices for the same slot. Only the LFO rate slots pass one,
// the synced rate, which the LFO's rate group swaps in for the free rate.
UIParameter control (unsigned long parameterId, float heightWeight, std::vector<int> alternates = {})
{
    UIParameter slot;
    slot.paramIndex = index (parameterId);
    slot.heightWeight = heightWeight;
    slot.alternates = std::move (alternates);
    return slot;
}

UIColumn column (float widthWeight, std::vector<UIParameter> controls)
{
    UIColumn result;
    result.uiParameters = std::move (controls);
    result.widthWeight = widthWeight;
    return result;
}

// The design member the result is moved into owns the section; pages only keep its address,
// through placed.
std::unique_ptr<Section> makeSection (std::vector<UIColumn> columns, const char* title, juce::Colour colour)
{
    // No state parameter: the section makes no group of its own, so the grey-with-state flag changes nothing.
    return std::make_unique<Section> (std::move (columns), title, colour, -1, -1, false, true, true);
}

// Stores the section's address, so the section must outlive the page built from it; the
// constructor makes every section before the page that places it.
UISection placed (Section& section, float widthWeight)
{
    return UISection{&section, widthWeight, 0, 1.0f, 0};
}

/** The ids of one LFO's ten parameters. */
struct LfoIds
{
    unsigned long syncMode, syncRate, syncOffset, freeRate, waveform, meter, destination1, amount1, destination2,
        amount2;
};

// Rows fill LfoIds in field order, so each row must list its ids in the declaration order above.
// Row 0 is LFO 1 and row 1 is LFO 2, for the sections, the groups and the settings loop alike.
constexpr LfoIds lfoIds[] = {
    {id::Lfo1SyncMode, id::Lfo1SyncRate, id::Lfo1SyncOffset, id::Lfo1FreeRate, id::Lfo1Waveform, id::Lfo1Meter,
     id::Lfo1Destination1, id::Lfo1Amount1, id::Lfo1Destination2, id::Lfo1Amount2},
    {id::Lfo2SyncMode, id::Lfo2SyncRate, id::Lfo2SyncOffset, id::Lfo2FreeRate, id::Lfo2Waveform, id::Lfo2Meter,
     id::Lfo2Destination1, id::Lfo2Amount1, id::Lfo2Destination2, id::Lfo2Amount2}};

// Four columns: a narrow meter, shape over offset, mode over the two targets, and rate over the
// two amounts. Targets and amounts sit in neighbouring columns at the same rows, which is what
// their edge lines in getUiSettings join.
std::unique_ptr<Section> makeLfoSection (const LfoIds& lfo, const char* title, juce::Colour colour)
{
    return makeSection ({column (0.2f, {control (lfo.meter, 3.0f)}),
                         column (1.0f, {control (lfo.waveform, 2.0f), control (lfo.syncOffset, 1.0f)}),
                         column (1.0f, {control (lfo.syncMode, 1.0f), control (lfo.destination1, 1.0f),
                                        control (lfo.destination2, 1.0f)}),
                         column (1.0f, {control (lfo.freeRate, 1.0f, {index (lfo.syncRate)}),
                                        control (lfo.amount1, 1.0f), control (lfo.amount2, 1.0f)})},
                        title, colour);
}

/** The offset of a synced LFO: grey while it runs free. */
ParameterGroup* makeOffsetGroup (const LfoIds& lfo)
{
    // The listed values are the modes in which the offset stays live, as {0, 1} keeps the
    // modulator's controls live under algorithms 0 and 1; mode 0 is Free.
    return new ParameterGroup ({ParameterGroup::StateParameter (index (lfo.syncMode), {1})},
                               {index (lfo.syncOffset)}, false);
}

/** Free rate for modes 0 and 2, synced rate for mode 1. */
MutableGroup* makeRateGroup (const LfoIds& lfo)
{
    // The list is indexed by the mode's value; its free and synced rates are the same two indices
    // that the LFO section's rate slot holds as parameter and alternate.
    return new MutableGroup (index (lfo.syncMode),
                             {{index (lfo.freeRate)}, {index (lfo.syncRate)}, {index (lfo.freeRate)}});
}

using Edges = std::vector<bool>;
// Two flags, left then right: a modulator's target takes the right edge, and its amount, one
// column further right, takes the left edge.
const Edges noEdge{false, false};
const Edges leftEdge{true, false};
const Edges rightEdge{false, true};
} // namespace

// Order matters: each section is built before the page that places it, since placed dereferences
// the section's pointer, which stays null until makeSection fills it.
VeltraneDesign::VeltraneDesign()
{
    width = 720;
    height = 330;
    minScale = 0.8f;
    maxScale = 1.5f;

    // The whole document is parsed, not only its outer element; a text that does not parse leaves no logo.
    appLogo = juce::XmlDocument (juce::String (VeltraneLogo::svgText)).getDocumentElement();

    veltraneSection = makeSection (
        {column (1.0f, {control (id::Algorithm, 1.0f), control (id::SourceChannel, 0.5f),
                        control (id::EffectSmooth, 1.5f)}),
         column (1.0f, {control (id::Attack, 1.5f), control (id::Release, 1.5f)}),
         column (1.0f, {control (id::Ratio, 1.5f), control (id::Fine, 1.5f)}),
         column (1.0f, {control (id::Waveform, 1.5f), control (id::Stereo, 1.5f)}),
         column (1.4f, {control (id::Intensity, 1.0f), control (id::Amount, 2.0f)})},
        "VELTRANE", Torvik::blue);
    outputSection = makeSection ({column (1.0f, {control (id::Cutoff, 1.5f), control (id::OutputGain, 1.5f)}),
                                  column (0.5f, {control (id::EffectDryWet, 3.0f)})},
                                 "OUTPUT", Torvik::white);
    effectPage = std::make_unique<Page> (
        std::vector<UISection>{placed (*veltraneSection, 5.5f), placed (*outputSection, 1.7f)}, "EFFECT");

    lfo1Section = makeLfoSection (lfoIds[0], "LFO 1", Torvik::green);
    lfo2Section = makeLfoSection (lfoIds[1], "LFO 2", Torvik::orange);
    envelopeSection = makeSection (
        {column (0.2f, {control (id::EnvelopeMeter, 3.0f)}), column (0.6f, {control (id::EnvelopeGain, 3.0f)}),
         column (1.0f, {control (id::EnvelopeAttack, 1.0f), control (id::EnvelopeDestination1, 1.0f),
                        control (id::EnvelopeDestination2, 1.0f)}),
         column (1.0f, {control (id::EnvelopeRelease, 1.0f), control (id::EnvelopeAmount1, 1.0f),
                        control (id::EnvelopeAmount2, 1.0f)})},
        "ENVELOPE", Torvik::red);
    modulatorsPage = std::make_unique<Page> (std::vector<UISection>{placed (*lfo1Section, 3.0f),
                                                                    placed (*lfo2Section, 3.0f),
                                                                    placed (*envelopeSection, 2.6f)},
                                             "LFO / ENV");

    // The FirstStepValue slot stands for the whole sixteen-step editor and takes by far the widest
    // column; its settings entry gives it the other steps' parameters.
    sequencerSection = makeSection (
        {column (1.0f, {control (id::SequencerLength, 1.0f), control (id::SequencerStepsPerBeat, 1.0f),
                        control (id::SequencerSnap, 0.65f), control (id::SequencerReset, 0.35f)}),
         column (0.3f, {control (id::SequencerMeter, 3.0f)}), column (8.0f, {control (id::FirstStepValue, 3.0f)}),
         column (1.0f, {control (id::SequencerRandomness, 1.0f), control (id::SequencerDestination1, 1.0f),
                        control (id::SequencerDestination2, 1.0f)}),
         column (1.0f, {control (id::SequencerSmooth, 1.0f), control (id::SequencerAmount1, 1.0f),
                        control (id::SequencerAmount2, 1.0f)})},
        "SEQUENCER", Torvik::blue);
    sequencerPage = std::make_unique<Page> (std::vector<UISection>{placed (*sequencerSection, 1.0f)}, "SEQUENCER");

    // The modulator's own controls do nothing while the input modulates itself (algorithm 2).
    algorithmGroup = new ParameterGroup (
        {ParameterGroup::StateParameter (index (id::Algorithm), {0, 1})},
        {index (id::Ratio), index (id::Fine), index (id::Waveform), index (id::Attack), index (id::Release)}, false);
    // Each group is allocated here and held by no unique_ptr; the getters return the same pointers
    // on every call.
    lfo1OffsetGroup = makeOffsetGroup (lfoIds[0]);
    lfo2OffsetGroup = makeOffsetGroup (lfoIds[1]);
    lfo1RateGroup = makeRateGroup (lfoIds[0]);
    lfo2RateGroup = makeRateGroup (lfoIds[1]);
}

// Defined here, where Section and Page are complete, so the unique_ptr members can delete them;
// the header only declares those classes.
VeltraneDesign::~VeltraneDesign() = default;

std::vector<ParameterGroup*> VeltraneDesign::getParameterGroups()
{
    return {algorithmGroup, lfo1OffsetGroup, lfo2OffsetGroup};
}

std::vector<MutableGroup*> VeltraneDesign::getMutableGroups()
{
    return {lfo1RateGroup, lfo2RateGroup};
}

// Pages in the order EFFECT, LFO / ENV, SEQUENCER; the design keeps ownership, so the pointers
// last only as long as the design.
std::vector<Page*> VeltraneDesign::getUiStack()
{
    return {effectPage.get(), modulatorsPage.get(), sequencerPage.get()};
}

juce::XmlElement* VeltraneDesign::getAppLogo()
{
    // The design keeps ownership: the caller must not delete the element or use it after the
    // design is gone.
    return appLogo.get();
}

// A new map on every call, keyed by parameter index; a parameter without an entry gets no
// container, which is how the sequencer's other steps stay out of the window.
std::map<int, ParameterUISettings> VeltraneDesign::getUiSettings()
{
    std::map<int, ParameterUISettings> settings;
    auto set = [&settings] (unsigned long parameterId, const char* label, ContainerKind widget,
                            std::vector<std::string> strings = {}, const Edges& edges = noEdge,
                            std::vector<int> extras = {}) {
        // emplace keeps the first entry when an index comes twice and reports false; jassertquiet
        // flags that in debug builds, while a release build keeps the first entry without notice.
        const bool inserted = settings
                                  .emplace (index (parameterId),
                                            ParameterUISettings (label, widget, std::move (extras), false,
                                                                 std::move (strings), edges, {}))
                                  .second;
        jassertquiet (inserted);
    };
    // A modulator's two targets, each linked by edge lines to its amount in the next column.
    auto routes = [&set] (unsigned long destination1, unsigned long amount1, unsigned long destination2,
                          unsigned long amount2, const char* amountLabel) {
        set (destination1, "Target", kind::dropdownList, {}, rightEdge);
        set (amount1, amountLabel, kind::knob, {}, leftEdge);
        set (destination2, "Target", kind::dropdownList, {}, rightEdge);
        set (amount2, amountLabel, kind::knob, {}, leftEdge);
    };

    // Plain texts for the three algorithms; once the list is built, the editor gives it a picture
    // for each algorithm.
    set (id::Algorithm, "Algorithm", kind::dropdownList, {"0", "1", "2"});
    set (id::SourceChannel, "Tracking Channel", kind::radio, {"L", "R", "L+R"});
    set (id::Amount, "Amount", kind::knob);
    set (id::Ratio, "Ratio", kind::knob);
    set (id::Fine, "Fine", kind::knob);
    set (id::Attack, "Attack", kind::knob);
    set (id::Release, "Release", kind::knob);
    set (id::EffectSmooth, "Smooth", kind::knob);
    set (id::Waveform, "Waveform", kind::waveformKnob, {"waveform|sin|tri|saw|sqr"});
    set (id::Stereo, "Stereo", kind::knob);
    set (id::Intensity, "Intensity", kind::radio, {"LIGHT", "MEDIUM", "EXTREME"});
    set (id::Cutoff, "Cutoff", kind::knob);
    set (id::OutputGain, "Gain", kind::knob);
    set (id::EffectDryWet, "Dry/Wet", kind::slider);

    // Both LFOs get the same entries; only their ids differ, taken from the table.
    for (const auto& lfo : lfoIds)
    {
        set (lfo.syncMode, "MODE", kind::radio, {"Free", "Beat"});
        set (lfo.syncRate, "RATE", kind::knob);
        set (lfo.syncOffset, "OFFSET", kind::knob);
        set (lfo.freeRate, "RATE", kind::knob);
        set (lfo.waveform, "SHAPE", kind::radio, {"sin", "tri", "saw", "isaw", "sqr", "rand"});
        set (lfo.meter, "METER", kind::peakMeter);
        routes (lfo.destination1, lfo.amount1, lfo.destination2, lfo.amount2, "AMOUNT");
    }

    set (id::EnvelopeMeter, "METER", kind::peakMeter);
    set (id::EnvelopeGain, "GAIN", kind::slider);
    set (id::EnvelopeAttack, "ATTACK", kind::knob);
    set (id::EnvelopeRelease, "RELEASE", kind::knob);
    routes (id::EnvelopeDestination1, id::EnvelopeAmount1, id::EnvelopeDestination2, id::EnvelopeAmount2, "Amount");

    set (id::SequencerStepsPerBeat, "Resolution", kind::knob);
    set (id::SequencerLength, "Length", kind::knob);
    // The first step's value stands for the whole sequencer: the other fifteen values in step order, then the
    // sixteen curves in step order. They get no entry, and so no container, of their own.
    std::vector<int> steps;
    // The loops rely on each step's ids lying two apart. Counting from the first step's value and
    // curve ids, the list reads value+2, value+4 up to value+30, then curve+0 up to curve+30: 31
    // extras in all.
    for (int step = 1; step < 16; ++step)
        steps.push_back (index (id::FirstStepValue) + 2 * step);
    for (int step = 0; step < 16; ++step)
        steps.push_back (index (id::FirstStepCurve) + 2 * step);
    set (id::FirstStepValue, "", kind::curveSequencer, {}, noEdge, std::move (steps));
    set (id::SequencerSnap, "Grid", kind::onOff, {"SNAP ON", "SNAP OFF"});
    set (id::SequencerRandomness, "Randomness", kind::knob);
    set (id::SequencerSmooth, "Smooth", kind::knob);
    set (id::SequencerMeter, "", kind::peakMeter);
    // The editor takes this button's clicks to reset every step.
    set (id::SequencerReset, "Reset", kind::simpleButton);
    routes (id::SequencerDestination1, id::SequencerAmount1, id::SequencerDestination2, id::SequencerAmount2,
            "Amount");
    return settings;
}

std::vector<juce::String> VeltraneDesign::getCategories()
{
    return {"For Basses", "For Leads", "For Vocals", "For Drums", "Sequence", "Experimental"};
}
