#include "ContainerBuilder.h"

#include "Common/Parameters/Parameter.h"
#include "Common/Parameters/ParameterUI.h"
#include "ContainerKinds.h"
#include "UI/Controls/Button/SimpleButtonContainer.h"
#include "UI/Controls/CurveSequencer/CurveSequencerContainer.h"
#include "UI/Controls/DropdownList/DropdownListContainer.h"
#include "UI/Controls/Knob/KnobContainer.h"
#include "UI/Controls/Knob/WaveformKnobContainer.h"
#include "UI/Controls/Meters/LEDContainer.h"
#include "UI/Controls/Meters/PeakMeterContainer.h"
#include "UI/Controls/MutableContainer/MutableContainer.h"
#include "UI/Controls/OnOff/BitFlagsGroupContainer.h"
#include "UI/Controls/OnOff/OnOffContainer.h"
#include "UI/Controls/OnOff/OnOffGroupContainer.h"
#include "UI/Controls/Radio/RadioContainer.h"
#include "UI/Controls/Slider/DoubleSliderContainer.h"
#include "UI/Controls/Slider/SliderContainer.h"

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
} // namespace

UIContainer* ContainerBuilder::build (ParameterBase* parameter, std::string label, ContainerKind kind,
                                      std::vector<ParameterBase*> extraParameters, std::vector<std::string> strings,
                                      std::vector<juce::Colour> colours)
{
    // Compared unsigned, so -1 is out of range as well.
    if (static_cast<unsigned int> (kind) > static_cast<unsigned int> (kind::last))
        return nullptr;
    auto* hostParameter = dynamic_cast<Parameter*> (parameter);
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
            return new DoubleSliderContainer (hostParameter, dynamic_cast<Parameter*> (extraParameters.at (0)), label,
                                              colours);
        case kind::waveformKnob:
            return new WaveformKnobContainer (hostParameter, label, false, strings.at (0));
        case kind::onOff:
            return new OnOffContainer (hostParameter, label, strings);
        case kind::onOffGroup:
        {
            auto parameters = asParameters (extraParameters);
            parameters.insert (parameters.begin(), hostParameter);
            return new OnOffGroupContainer (std::move (parameters), label, strings);
        }
        case kind::bitFlagsGroup:
            return new BitFlagsGroupContainer (hostParameter, label, strings);
        case kind::simpleButton:
            return new SimpleButtonContainer (hostParameter, label);
        case kind::radio:
            return new RadioContainer (hostParameter, label, strings);
        case kind::peakMeter:
            return new PeakMeterContainer (dynamic_cast<ParameterUI*> (parameter), label);
        case kind::led:
            return new LEDContainer (dynamic_cast<ParameterUI*> (parameter), label);
        case kind::dropdownList:
            return new DropdownListContainer (parameter, label, strings, colours);
        case kind::curveSequencer:
            return new CurveSequencerContainer (hostParameter, asParameters (extraParameters), label);
        case kind::mutableContainer:
        {
            auto parameters = asParameters (extraParameters);
            parameters.insert (parameters.begin(), hostParameter);
            return new MutableContainer (std::move (parameters), label);
        }
        default:
            return nullptr;
    }
}
