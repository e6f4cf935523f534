/*
 * Maps a settings entry's kind number to a widget container and hands each container the parameter
 * cast to the interface it takes. Kinds that are not listed give null.
 */
#include "ContainerBuilder.h"

#include "Common/Parameters/Parameter.h"
#include "Common/Parameters/ParameterUI.h"
#include "UI/Controls/Button/SimpleButtonContainer.h"
#include "UI/Controls/DropdownList/DropdownListContainer.h"
#include "UI/Controls/Knob/KnobContainer.h"
#include "UI/Controls/Knob/WaveformKnobContainer.h"
#include "UI/Controls/Meters/LEDContainer.h"
#include "UI/Controls/Meters/PeakMeterContainer.h"
#include "UI/Controls/OnOff/OnOffContainer.h"
#include "UI/Controls/Radio/RadioContainer.h"
#include "UI/Controls/Slider/SliderContainer.h"

namespace
{
// The numbers of the kinds built here; the gaps in the numbering are kinds this builder does not
// make.
enum Kind : int
{
    slider = 0,
    knob = 2,
    waveformKnob = 3,
    onOff = 4,
    simpleButton = 7,
    radio = 13,
    peakMeter = 14,
    led = 15,
    dropdownList = 16
};
} // namespace

UIContainer* ContainerBuilder::build (ParameterBase* parameter, std::string label, ContainerKind kind,
                                      std::vector<ParameterBase*> extraParameters, std::vector<std::string> strings,
                                      std::vector<juce::Colour> colours)
{
    // Null when parameter is not a Parameter, and that null is passed on to the containers that
    // take one.
    auto* dspParameter = dynamic_cast<Parameter*> (parameter);
    switch (kind)
    {
        case slider:
            return new SliderContainer (dspParameter, label, false, strings);
        case knob:
            if (extraParameters.empty())
                return new KnobContainer (dspParameter, label, false, strings);
            // The first extra is passed in as a ParameterUI, which is null when it is not one;
            // extras after the first are not used.
            return new KnobContainer (dspParameter, dynamic_cast<ParameterUI*> (extraParameters.at (0)), label, false,
                                      strings);
        case waveformKnob:
            // strings.at(0) throws std::out_of_range when no text is given, and the editor catches
            // that.
            return new WaveformKnobContainer (dspParameter, label, false, strings.at (0));
        case onOff:
            return new OnOffContainer (dspParameter, label, strings);
        case simpleButton:
            return new SimpleButtonContainer (dspParameter, label);
        case radio:
            return new RadioContainer (dspParameter, label, strings);
        case peakMeter:
            // Meters and LEDs take the parameter as a ParameterUI, while dropdown lists take the
            // base pointer as given.
            return new PeakMeterContainer (dynamic_cast<ParameterUI*> (parameter), label);
        case led:
            return new LEDContainer (dynamic_cast<ParameterUI*> (parameter), label);
        case dropdownList:
            return new DropdownListContainer (parameter, label, strings, colours);
        default:
            // The kinds of the sequencer, pads, filters and the other views come with the product's own editor.
            return nullptr;
    }
}
