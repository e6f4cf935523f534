/*
 * Builds the editor control for one layout entry from its main parameter, label, kind, extra
 * parameters, strings and colours, returning a new container or nullptr. The kind picks the
 * container: most read the main value as a host Parameter, and the views of kernel output read it
 * as a ParameterUI feed. Many return nullptr when the cast they need fails. Extras are read by
 * position, and an entry with too few throws std::out_of_range through extraParameter, atLeast or
 * at. The double filter instead sorts the main parameter and its extras into two filters by unit.
 */
#include "ContainerBuilder.h"

#include "Common/Parameters/Parameter.h"
#include "Common/Parameters/ParameterUI.h"
#include "ContainerKinds.h"
#include "UI/Controls/ADSR/ADSRContainer.h"
#include "UI/Controls/Button/SimpleButtonContainer.h"
#include "UI/Controls/Compressor/CompressorViewContainer.h"
#include "UI/Controls/Compressor/DoubleCompressorViewContainer.h"
#include "UI/Controls/Compressor/MultibandCompressorContainer.h"
#include "UI/Controls/Curve/SimpleCurveContainer.h"
#include "UI/Controls/CurveSequencer/CurveSequencerContainer.h"
#include "UI/Controls/DropdownList/DropdownListContainer.h"
#include "UI/Controls/Filter/DoubleFilterContainer.h"
#include "UI/Controls/Filter/FilterContainer.h"
#include "UI/Controls/Granulizer/GranulizerViewContainer.h"
#include "UI/Controls/Knob/KnobContainer.h"
#include "UI/Controls/Knob/WaveformKnobContainer.h"
#include "UI/Controls/Meters/LEDContainer.h"
#include "UI/Controls/Meters/PeakMeterContainer.h"
#include "UI/Controls/MutableContainer/MutableContainer.h"
#include "UI/Controls/OnOff/BitFlagsGroupContainer.h"
#include "UI/Controls/Oscilloscopes/MultiOscilloscopeContainer.h"
#include "UI/Controls/OnOff/OnOffContainer.h"
#include "UI/Controls/OnOff/OnOffGroupContainer.h"
#include "UI/Controls/Phaser/PhaserViewContainer.h"
#include "UI/Controls/Radio/RadioContainer.h"
#include "UI/Controls/Sample/SampleViewContainer.h"
#include "UI/Controls/Slider/DoubleSliderContainer.h"
#include "UI/Controls/Slider/SliderContainer.h"
#include "UI/Controls/StepSequencer/StepSequencerContainer.h"
#include "UI/Controls/Waveshaper/TableWaveshaperViewContainer.h"
#include "UI/Controls/Waveshaper/WaveshaperViewContainer.h"
#include "UI/Controls/Wavetable/WavetableViewContainer.h"
#include "UI/Controls/XY/TimeStopXYControlContainer.h"
#include "UI/Controls/XY/XYControlContainer.h"
#include "UI/Controls/XY/XYControlView.h"
#include "UI/Controls/XY/XYMidiContainer.h"
#include "UI/Controls/Zavavez/ZavavezViewContainer.h"

namespace
{
namespace kind = ContainerKinds;

/** Each extra as a host parameter, in order (null where an extra is none). */
std::vector<Parameter*> asParameters (const std::vector<ParameterBase*>& extras)
{
    std::vector<Parameter*> parameters;
    for (auto* extra : extras)
        parameters.push_back (dynamic_cast<Parameter*> (extra));
    return parameters;
}

/** Extra i as a host parameter; an entry that gives fewer extras is a table error (std::out_of_range). */
Parameter* extraParameter (const std::vector<ParameterBase*>& extras, std::size_t i)
{
    return dynamic_cast<Parameter*> (extras.at (i));
}

/** The extras as host parameters, of which the container reads the first count: an entry that gives fewer is a
    table error (std::out_of_range). */
std::vector<Parameter*> atLeast (const std::vector<ParameterBase*>& extras, std::size_t count)
{
    // Only index count - 1 is checked: count 6 needs at least six extras, more are passed on too,
    // and 0 checks nothing.
    if (count > 0)
        static_cast<void> (extras.at (count - 1));
    return asParameters (extras);
}

/** The candidates' roles of two filters, sorted by unit: the first of a role goes to the first filter, any later one
    to the second (a third replaces the second). Candidates that are no host parameter or of another unit are left
    out. */
std::pair<FilterParameterGroup, FilterParameterGroup> sortFilterRoles (const std::vector<ParameterBase*>& candidates)
{
    std::pair<FilterParameterGroup, FilterParameterGroup> groups;
    // The pointer to member lets one lambda fill any role. Candidates Hz A, dB Res B, Hz C and dB
    // Res D give A and B to the first filter and C and D to the second; a third Hz E would replace
    // C.
    auto assign = [&groups] (Parameter* FilterParameterGroup::*role, Parameter* candidate) {
        if (groups.first.*role == nullptr)
            groups.first.*role = candidate;
        else
            groups.second.*role = candidate;
    };
    for (auto* candidate : candidates)
    {
        auto* p = dynamic_cast<Parameter*> (candidate);
        if (p == nullptr)
            continue;
        // Units other than hertz, decibels and on/off place nothing.
        switch (p->unit)
        {
            case ParameterUnit::Hertz:
                assign (&FilterParameterGroup::frequency, p);
                break;
            case ParameterUnit::Decibels:
                // A decibel name containing Res (case-sensitive) is a resonance, any other a gain.
                assign (p->name.find ("Res") != std::string::npos ? &FilterParameterGroup::resonance
                                                                   : &FilterParameterGroup::gain,
                        p);
                break;
            case ParameterUnit::OnOff:
                assign (&FilterParameterGroup::onOff, p);
                break;
            default:
                break;
        }
    }
    return groups;
}

/** A double filter editor edits a frequency and a resonance per filter. */
bool editsBothFilters (const std::pair<FilterParameterGroup, FilterParameterGroup>& groups)
{
    // Gain and on/off may stay null.
    return groups.first.frequency != nullptr && groups.first.resonance != nullptr
           && groups.second.frequency != nullptr && groups.second.resonance != nullptr;
}
} // namespace

UIContainer* ContainerBuilder::build (ParameterBase* parameter, std::string label, ContainerKind kind,
                                      std::vector<ParameterBase*> extraParameters, std::vector<std::string> strings,
                                      std::vector<juce::Colour> colours)
{
    // Compared unsigned, so -1 is out of range as well.
    if (static_cast<unsigned int> (kind) > static_cast<unsigned int> (kind::last))
        return nullptr;
    // Null when the entry's parameter is not a host Parameter, including a null parameter.
    auto* hostParameter = dynamic_cast<Parameter*> (parameter);
    // The views of kernel output are fed through an editor-only value; an entry of the other type gives none.
    auto* feed = dynamic_cast<ParameterUI*> (parameter);
    switch (kind)
    {
        case kind::slider:
            return new SliderContainer (hostParameter, label, false, strings);
        case kind::knob:
            if (extraParameters.empty())
                return new KnobContainer (hostParameter, label, false, strings);
            // The extra is the knob's activity value; a host parameter there gives a knob without the dot.
            return new KnobContainer (hostParameter, dynamic_cast<ParameterUI*> (extraParameters.at (0)), label,
                                      false, strings);
        case kind::doubleSlider:
            // The second value is required: an empty extras list throws, and a non-host extra
            // gives null.
            return new DoubleSliderContainer (hostParameter, dynamic_cast<Parameter*> (extraParameters.at (0)), label,
                                              colours);
        case kind::waveformKnob:
            // The first string is required; an empty list throws.
            return new WaveformKnobContainer (hostParameter, label, false, strings.at (0));
        case kind::onOff:
            return new OnOffContainer (hostParameter, label, strings);
        case kind::onOffGroup:
        {
            auto parameters = asParameters (extraParameters);
            // The main parameter goes first, then the extras, non-host ones as null.
            parameters.insert (parameters.begin(), hostParameter);
            return new OnOffGroupContainer (std::move (parameters), label, strings);
        }
        case kind::bitFlagsGroup:
            return new BitFlagsGroupContainer (hostParameter, label, strings);
        case kind::simpleButton:
            return new SimpleButtonContainer (hostParameter, label);
        case kind::xyPad:
        {
            // The extra is read before the host check, so a missing y throws even when the entry's
            // parameter gives no host Parameter.
            auto* y = extraParameter (extraParameters, 0);
            return hostParameter != nullptr ? new XYControlContainer<XYControlView> (hostParameter, y, label) : nullptr;
        }
        case kind::timeStopPad:
        {
            auto* y = extraParameter (extraParameters, 0);
            // The trigger is a required second extra.
            auto* trigger = extraParameter (extraParameters, 1);
            return hostParameter != nullptr ? new TimeStopXYControlContainer (hostParameter, y, trigger, label)
                                            : nullptr;
        }
        case kind::midiPad:
        {
            auto* y = extraParameter (extraParameters, 0);
            if (hostParameter == nullptr)
                return nullptr;
            // One extra makes a pad of two values; with more, the second extra goes in as a third
            // value.
            if (extraParameters.size() == 1)
                return new XYMidiContainer (hostParameter, y, label);
            return new XYMidiContainer (hostParameter, y, extraParameter (extraParameters, 1), label);
        }
        case kind::filterPad:
        {
            auto* secondValue = extraParameter (extraParameters, 0);
            return hostParameter != nullptr ? new FilterContainer (hostParameter, secondValue, label) : nullptr;
        }
        case kind::doubleFilter:
        {
            auto candidates = extraParameters;
            // The main parameter is inserted first, so it takes its role in the first filter.
            candidates.insert (candidates.begin(), parameter);
            const auto groups = sortFilterRoles (candidates);
            // No container unless both filters have a frequency and a resonance.
            return editsBothFilters (groups) ? new DoubleFilterContainer (groups.first, groups.second, label)
                                             : nullptr;
        }
        case kind::radio:
            return new RadioContainer (hostParameter, label, strings);
        case kind::peakMeter:
            // Meters and LEDs take the feed cast and, unlike the views below, are built even when
            // it is null.
            return new PeakMeterContainer (dynamic_cast<ParameterUI*> (parameter), label);
        case kind::led:
            return new LEDContainer (dynamic_cast<ParameterUI*> (parameter), label);
        case kind::dropdownList:
            // Passed uncast, whatever its type.
            return new DropdownListContainer (parameter, label, strings, colours);
        case kind::curveSequencer:
            // Built without a host check; non-host extras arrive as null.
            return new CurveSequencerContainer (hostParameter, asParameters (extraParameters), label);
        case kind::oscilloscope:
            // Views of kernel output need the feed cast and give nullptr without it.
            return feed != nullptr ? new MultiOscilloscopeContainer (feed, label) : nullptr;
        case kind::granulizer:
            return feed != nullptr ? new GranulizerViewContainer (feed, label) : nullptr;
        case kind::stepSequencer:
            return hostParameter != nullptr
                       ? new StepSequencerContainer (hostParameter, asParameters (extraParameters), label)
                       : nullptr;
        case kind::waveshaper:
        {
            // Without extras it edits one value; with any, it needs two drag values and throws on
            // one.
            if (extraParameters.empty())
                return hostParameter != nullptr ? new WaveshaperViewContainer (hostParameter, label) : nullptr;
            auto* verticalDrag = extraParameter (extraParameters, 0);
            auto* horizontalDrag = extraParameter (extraParameters, 1);
            return hostParameter != nullptr
                       ? new WaveshaperViewContainer (hostParameter, verticalDrag, horizontalDrag, label)
                       : nullptr;
        }
        case kind::phaser:
        {
            // The drag value is a required first extra, read before the host check.
            auto* drag = extraParameter (extraParameters, 0);
            return hostParameter != nullptr ? new PhaserViewContainer (hostParameter, drag, label) : nullptr;
        }
        case kind::adsr:
            return hostParameter != nullptr ? new ADSRContainer (hostParameter, asParameters (extraParameters), label)
                                            : nullptr;
        case kind::twoFrequencies:
            return feed != nullptr ? new ZavavezViewContainer (feed, label) : nullptr;
        case kind::wavetable:
        {
            // The wavetable and table waveshaper read their required extras before the host check.
            auto* second = extraParameter (extraParameters, 0);
            return hostParameter != nullptr ? new WavetableViewContainer (hostParameter, second, label) : nullptr;
        }
        case kind::tableWaveshaper:
        {
            auto* second = extraParameter (extraParameters, 0);
            auto* third = extraParameter (extraParameters, 1);
            return hostParameter != nullptr ? new TableWaveshaperViewContainer (hostParameter, second, third, label)
                                            : nullptr;
        }
        case kind::curveAmount:
        {
            if (hostParameter == nullptr)
                return nullptr;
            // Both extras are optional here: a missing one is null, the first is read as a feed
            // and the second as a host parameter.
            auto* dots = extraParameters.empty() ? nullptr : dynamic_cast<ParameterUI*> (extraParameters[0]);
            auto* switchParameter = extraParameters.size() < 2 ? nullptr : extraParameter (extraParameters, 1);
            return new SimpleCurveContainer (hostParameter, label, dots, switchParameter);
        }
        case kind::compressor:
        {
            // Both extras are read, and may throw, before the feed check.
            auto* first = extraParameter (extraParameters, 0);
            auto* second = extraParameter (extraParameters, 1);
            return feed != nullptr ? new CompressorViewContainer (feed, first, second, label) : nullptr;
        }
        case kind::multibandCompressor:
        {
            // At least six extras, all passed on.
            auto thresholds = atLeast (extraParameters, 6);
            return feed != nullptr ? new MultibandCompressorContainer (feed, std::move (thresholds), label) : nullptr;
        }
        case kind::doubleCompressor:
            return feed != nullptr ? new DoubleCompressorViewContainer (feed, label) : nullptr;
        case kind::sampleEditor:
        {
            // At least eight extras, all passed on.
            auto related = atLeast (extraParameters, 8);
            return feed != nullptr ? new SampleViewContainer (feed, std::move (related), label) : nullptr;
        }
        case kind::mutableContainer:
        {
            // Laid out like the on/off group, with the main parameter first.
            auto parameters = asParameters (extraParameters);
            parameters.insert (parameters.begin(), hostParameter);
            return new MutableContainer (std::move (parameters), label);
        }
        default:
            // Kinds within range that have no case here.
            return nullptr;
    }
}
