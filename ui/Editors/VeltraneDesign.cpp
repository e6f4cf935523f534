/*
 * Builds the product's window layout once, in the constructor: sections made of weighted columns
 * of slots, laid out on three pages, plus the groups that grey modulation amounts and swap the LFO
 * rates. The design owns the sections and the pages, and pages refer to sections only by pointer.
 * The groups are created with new and handed out by pointer, and the header leaves deleting them
 * to the editor. getUiSettings builds the widget kind, label and choice captions for each
 * parameter index shown.
 */
#include "VeltraneDesign.h"

#include "LookAndFeel/CommonLookAndFeel.h"
#include "UI/Design/MutableGroup.h"
#include "UI/Design/Page.h"
#include "UI/Design/ParameterGroup.h"
#include "UI/Design/Section.h"
#include "product/Engine/VeltraneParameterList.h"

namespace
{
namespace id = VeltraneParameterId;

// Widget kinds as the numbers the settings entries carry; only these six occur in this design.
enum Kind : int
{
    knob = 2,
    onOff = 4,
    radio = 13,
    peakMeter = 14,
    led = 15,
    dropdownList = 16
};

// One slot of a column: the parameter index as int, its height share within the column and the
// indexes that may stand in its place; by default weight 1 and no alternates.
UIParameter slot (unsigned long index, float heightWeight = 1.0f, std::vector<int> alternates = {})
{
    UIParameter parameter;
    parameter.paramIndex = static_cast<int> (index);
    parameter.heightWeight = heightWeight;
    parameter.alternates = std::move (alternates);
    return parameter;
}

// Width weights are relative to the other columns of the section, so in the LFO sections the
// waveform column at 1.3 is wider than the three columns at 1.
UIColumn column (std::vector<UIParameter> slots, float widthWeight = 1.0f)
{
    UIColumn result;
    result.uiParameters = std::move (slots);
    result.widthWeight = widthWeight;
    return result;
}

UISection placed (Section* section, float widthWeight)
{
    UISection result;
    result.section = section;
    result.widthWeight = widthWeight;
    return result;
}

// Only a label, a widget kind and the captions of the choices are set; every other argument is
// left empty or false.
ParameterUISettings entry (const char* label, int kind, std::vector<std::string> strings = {})
{
    return ParameterUISettings (label, kind, {}, false, std::move (strings), {false, false}, {});
}

// Parameter indexes of one LFO, so layout and settings are written once for both; lfoIds[0] is LFO
// 1.
struct LfoIds
{
    unsigned long syncMode, syncRate, freeRate, waveform, meter, destination1, amount1, destination2, amount2;
};

const LfoIds lfoIds[] = {{id::Lfo1SyncMode, id::Lfo1SyncRate, id::Lfo1FreeRate, id::Lfo1Waveform, id::Lfo1Meter,
                          id::Lfo1Destination1, id::Lfo1Amount1, id::Lfo1Destination2, id::Lfo1Amount2},
                         {id::Lfo2SyncMode, id::Lfo2SyncRate, id::Lfo2FreeRate, id::Lfo2Waveform, id::Lfo2Meter,
                          id::Lfo2Destination1, id::Lfo2Amount1, id::Lfo2Destination2, id::Lfo2Amount2}};

/** Greys the amount of a modulation route while its destination is None (value 0). */
ParameterGroup* routeGroup (unsigned long destination, unsigned long amount)
{
    return new ParameterGroup ({ParameterGroup::StateParameter (static_cast<int> (destination), {})},
                               {static_cast<int> (amount)}, false);
}
} // namespace

VeltraneDesign::VeltraneDesign()
{
    width = 720;
    height = 330;
    minScale = 0.8f;
    maxScale = 1.5f;

    // Returns a raw pointer that stays valid while the design lives, because the unique_ptr keeps
    // the section in place when the vector grows.
    auto makeSection = [this] (std::vector<UIColumn> columns, const char* title, juce::Colour colour,
                               int ledParameter = -1) {
        sections.push_back (std::make_unique<Section> (std::move (columns), title, colour, -1, ledParameter, false,
                                                       true, false));
        return sections.back().get();
    };

    auto* modulator = makeSection ({column ({slot (id::Algorithm)}), column ({slot (id::Amount)}),
                                    column ({slot (id::Ratio)}), column ({slot (id::Fine)})},
                                   "Modulator", Torvik::blue);
    auto* shape = makeSection ({column ({slot (id::Attack)}), column ({slot (id::Release)}),
                                column ({slot (id::Stereo)}), column ({slot (id::Cutoff)})},
                               "Shape", Torvik::orange);
    auto* output = makeSection ({column ({slot (id::OutputGain)}), column ({slot (id::EffectDryWet)})}, "Output",
                                Torvik::white);
    // Relative widths 4, 4 and 2 match the knob counts of the modulator, shape and output
    // sections.
    ownedPages.push_back (std::make_unique<Page> (
        std::vector<UISection>{placed (modulator, 4.0f), placed (shape, 4.0f), placed (output, 2.0f)}, "EFFECT"));

    const juce::Colour lfoColours[] = {Torvik::green, Torvik::mauve};
    const char* lfoTitles[] = {"LFO 1", "LFO 2"};
    std::vector<UISection> lfoSections;
    for (std::size_t i = 0; i < 2; ++i)
    {
        const auto& lfo = lfoIds[i];
        // Sync mode and rate share the first column at heights 0.6 and 1.4. The rate slot shows
        // the free rate, lists the synced rate as its alternate, and the LFO's meter goes to the
        // section as its LED parameter.
        auto* section = makeSection (
            {column ({slot (lfo.syncMode, 0.6f), slot (lfo.freeRate, 1.4f, {static_cast<int> (lfo.syncRate)})}),
             column ({slot (lfo.waveform)}, 1.3f),
             column ({slot (lfo.destination1, 0.6f), slot (lfo.amount1, 1.4f)}),
             column ({slot (lfo.destination2, 0.6f), slot (lfo.amount2, 1.4f)})},
            lfoTitles[i], lfoColours[i], static_cast<int> (lfo.meter));
        lfoSections.push_back (placed (section, 1.0f));
        // Follows the sync mode, with the free rate as one set and the synced rate as the other,
        // so the shared slot can swap between them.
        mutableGroups.push_back (new MutableGroup (
            static_cast<int> (lfo.syncMode), {{static_cast<int> (lfo.freeRate)}, {static_cast<int> (lfo.syncRate)}}));
        parameterGroups.push_back (routeGroup (lfo.destination1, lfo.amount1));
        parameterGroups.push_back (routeGroup (lfo.destination2, lfo.amount2));
    }
    ownedPages.push_back (std::make_unique<Page> (std::move (lfoSections), "LFO"));

    auto* envelope = makeSection ({column ({slot (id::EnvelopeMeter)}, 0.6f),
                                   column ({slot (id::EnvelopeAttack)}), column ({slot (id::EnvelopeRelease)}),
                                   column ({slot (id::EnvelopeDestination1, 0.6f), slot (id::EnvelopeAmount1, 1.4f)}),
                                   column ({slot (id::EnvelopeDestination2, 0.6f), slot (id::EnvelopeAmount2, 1.4f)})},
                                  "Envelope Follower", Torvik::yellow);
    // The design ends up with six route groups (four from the LFO loop, two here) and two mutable
    // groups.
    parameterGroups.push_back (routeGroup (id::EnvelopeDestination1, id::EnvelopeAmount1));
    parameterGroups.push_back (routeGroup (id::EnvelopeDestination2, id::EnvelopeAmount2));
    ownedPages.push_back (std::make_unique<Page> (std::vector<UISection>{placed (envelope, 1.0f)}, "ENVELOPE"));
}

// Pages point into the sections, so they are cleared first.
VeltraneDesign::~VeltraneDesign()
{
    ownedPages.clear();
    sections.clear();
}

// Hands out copies of the pointers; every call gives the same objects.
std::vector<ParameterGroup*> VeltraneDesign::getParameterGroups()
{
    return parameterGroups;
}

std::vector<MutableGroup*> VeltraneDesign::getMutableGroups()
{
    return mutableGroups;
}

std::vector<Page*> VeltraneDesign::getUiStack()
{
    std::vector<Page*> stack;
    for (const auto& page : ownedPages)
        stack.push_back (page.get());
    return stack;
}

// A fresh map on every call, keyed by parameter index; operator[] lets a later set replace an
// earlier one.
std::map<int, ParameterUISettings> VeltraneDesign::getUiSettings()
{
    std::map<int, ParameterUISettings> settings;
    auto set = [&settings] (unsigned long index, ParameterUISettings value) {
        settings[static_cast<int> (index)] = std::move (value);
    };
    set (id::Algorithm, entry ("Algorithm", radio, {"1", "2", "3"}));
    set (id::Amount, entry ("Amount", knob));
    set (id::Ratio, entry ("Ratio", knob));
    set (id::Fine, entry ("Fine", knob));
    set (id::Attack, entry ("Attack", knob));
    set (id::Release, entry ("Release", knob));
    set (id::Stereo, entry ("Stereo", knob));
    set (id::Cutoff, entry ("Cutoff", knob));
    set (id::OutputGain, entry ("Gain", knob));
    set (id::EffectDryWet, entry ("Dry/Wet", knob));
    for (const auto& lfo : lfoIds)
    {
        set (lfo.syncMode, entry ("Sync", onOff, {"FREE", "SYNC"}));
        set (lfo.freeRate, entry ("Rate", knob));
        // Both rates carry the same label, so the shared slot reads alike whichever one it shows.
        set (lfo.syncRate, entry ("Rate", knob));
        set (lfo.waveform, entry ("Waveform", radio, {"Sine", "Triangle", "Saw", "Ramp", "Square", "Random"}));
        set (lfo.meter, entry ("", led));
        set (lfo.destination1, entry ("Destination 1", dropdownList));
        set (lfo.amount1, entry ("Amount 1", knob));
        set (lfo.destination2, entry ("Destination 2", dropdownList));
        set (lfo.amount2, entry ("Amount 2", knob));
    }
    set (id::EnvelopeMeter, entry ("Level", peakMeter));
    set (id::EnvelopeAttack, entry ("Attack", knob));
    set (id::EnvelopeRelease, entry ("Release", knob));
    set (id::EnvelopeDestination1, entry ("Destination 1", dropdownList));
    set (id::EnvelopeAmount1, entry ("Amount 1", knob));
    set (id::EnvelopeDestination2, entry ("Destination 2", dropdownList));
    set (id::EnvelopeAmount2, entry ("Amount 2", knob));
    return settings;
}

std::vector<juce::String> VeltraneDesign::getCategories()
{
    return {"For Basses", "For Leads", "For Vocals", "For Drums", "Sequence", "Experimental"};
}
