#pragma once

#include "CustomSlider.h"
#include "LookAndFeel/SliderLookAndFeel.h"
#include "UI/Controls/UIContainer.h"

#include <memory>
#include <string>
#include <vector>

class DSPKernel;
class Parameter;
class PluginProcessor;

/** A cell with one linear slider (vertical unless made horizontal) bound to its host parameter through the
    parameter tree's slider attachment (owned, kept in the base's sliderAttachment), which writes the parameter
    with change gestures while the user drags and follows the parameter's other changes. On the editor's tick it
    shows the kernel's modulated value for the parameter. Knobs derive from it.

    Message thread only; the feedback value and flag are written by the audio thread and read here. */
class SliderContainer : public UIContainer
{
public:
    /** A cell without parameter; nothing in the system uses it. */
    explicit SliderContainer (const std::string& containerTitle);
    /** titles, when not empty, are the texts drawn for the whole values of the slider. */
    SliderContainer (Parameter* dspParameter, const std::string& containerTitle, bool reversed,
                     const std::vector<std::string>& titles);
    ~SliderContainer() override;

    void resized() override;

    void setParameter (ParameterBase* newParameter) override;
    /** Binds the slider to the tree's parameter of the same name and finds the kernel's feedback value. */
    void attach (juce::AudioProcessorValueTreeState& tree) override;
    void setMainColor (juce::Colour colour) override;
    /** Only the drawing changes: a grey slider can still be dragged. */
    void setIsGrey (bool grey) override;
    /** Shows the kernel's modulated value when it changed since the last tick. */
    void update() override;

    /** Narrows the slider by the title's height (less 6 pixels). */
    void setForceAdapt (bool shouldAdapt);
    /** Horizontal or vertical; centred: the bar grows from the centre, with a handle and no value text. */
    void setIsHorizontal (bool horizontal, bool centred);
    /** Drawn in place of the value; empty brings the value back. */
    void setValueText (const juce::String& text);
    const juce::String& getValueText() const noexcept { return lookAndFeel.valueText; }

    CustomSlider& getSlider() noexcept { return *slider; }

protected:
    std::unique_ptr<CustomSlider> slider;
    SliderLookAndFeel lookAndFeel;
    bool forceAdapt = false;
    PluginProcessor* processor = nullptr;
    DSPKernel* kernel = nullptr;
    float* modulationValue = nullptr;
    bool* modulatedFlag = nullptr;
    float lastModulationValue = 0.0f;

private:
    void setUpSlider();
};
