/*
 * Builds a plain or reversed slider, hands its drawing to the cell's own look-and-feel, and keeps
 * that look-and-feel's colour, grey state, value text and parameter in step with the setters, each
 * followed by a repaint or relayout. attach creates the tree's slider attachment and looks up the
 * kernel's feedback pointers. update then polls those pointers on each tick and repaints only when
 * the modulated value changed. The destructor detaches the look-and-feel and deletes the
 * attachment before the slider is freed.
 */
#include "SliderContainer.h"

#include "ReverseSlider.h"
#include "UI/Controls/KernelFeedback.h"

#include "Common/Parameters/Parameter.h"
#include "Common/SharedValue.h"
#include "Processors/PluginProcessor.h"

SliderContainer::SliderContainer (const std::string& containerTitle) : UIContainer (containerTitle)
{
    slider = std::make_unique<CustomSlider>();
    setUpSlider();
}

SliderContainer::SliderContainer (Parameter* dspParameter, const std::string& containerTitle, bool reversed,
                                  const std::vector<std::string>& titles)
    : UIContainer (dspParameter, containerTitle)
{
    if (reversed)
        slider = std::make_unique<ReverseSlider>();
    else
        slider = std::make_unique<CustomSlider>();
    setUpSlider();
    lookAndFeel.valueTexts = titles;
    lookAndFeel.parameter = dspParameter;
}

SliderContainer::~SliderContainer()
{
    // The order matters: the look-and-feel is cleared while the slider still exists, and the
    // attachment, which was built on the slider, is deleted before the slider is reset.
    slider->setLookAndFeel (nullptr);
    delete sliderAttachment;
    sliderAttachment = nullptr;
    slider.reset();
}

void SliderContainer::setUpSlider()
{
    slider->setSliderStyle (juce::Slider::LinearVertical);
    // The look-and-feel draws the value; the slider never shows a text box.
    slider->setTextBoxStyle (juce::Slider::NoTextBox, true, 78, 30);
    // The colour is copied at set-up, so later changes reach the look-and-feel only through
    // setMainColor.
    lookAndFeel.mainColour = mainColour;
    slider->setLookAndFeel (&lookAndFeel);
    addAndMakeVisible (*slider);
}

void SliderContainer::resized()
{
    UIContainer::resized();

    float left = getLeftMargin();
    float right = getRightMargin();
    float top = getTopMargin();
    float bottom = getBottomMargin();
    // Rotary styles use the whole cell, without margins.
    if (slider->getSliderStyle() == juce::Slider::RotaryHorizontalVerticalDrag)
        left = right = top = bottom = 0.0f;

    const float labelHeight = getLabelHeight();
    int w = static_cast<int> (static_cast<float> (getWidth()) - (left + right));
    // With a 20 px label, forceAdapt takes 14 px off the width; the slider is then centred in the
    // cell's full width.
    if (forceAdapt)
        w = static_cast<int> (static_cast<float> (w) - labelHeight + 6.0f);

    // The margins and the title's height come off the height, and the slider starts just below the
    // title.
    const int h = static_cast<int> (static_cast<int> (static_cast<float> (getHeight()) - (bottom + top)) - labelHeight);
    slider->setBounds ((getWidth() - w) / 2, static_cast<int> (labelHeight + top), w, h);
}

void SliderContainer::setParameter (ParameterBase* newParameter)
{
    UIContainer::setParameter (newParameter);
    lookAndFeel.parameter = dynamic_cast<Parameter*> (newParameter);
}

void SliderContainer::attach (juce::AudioProcessorValueTreeState& tree)
{
    // A parameter unknown to the tree leaves any earlier attachment in place.
    if (parameter == nullptr || tree.getParameter (parameter->name) == nullptr)
        return;

    // Re-attaching replaces the previous attachment instead of adding a second one.
    delete sliderAttachment;
    sliderAttachment = new juce::AudioProcessorValueTreeState::SliderAttachment (tree, parameter->name, *slider);
    slider->setParameterTree (&tree);
    processor = dynamic_cast<PluginProcessor*> (&tree.processor);
    kernel = KernelFeedback::kernelOf (tree);
    modulationValue = KernelFeedback::values (kernel, parameter->id);
    modulatedFlag = KernelFeedback::modulatedFlag (kernel, parameter->id);
    // needsUpdate is raised only when the kernel has a feedback value for this parameter's id.
    if (modulationValue != nullptr)
        needsUpdate = true;
}

void SliderContainer::setMainColor (juce::Colour colour)
{
    UIContainer::setMainColor (colour);
    lookAndFeel.mainColour = mainColour;
    repaint();
}

void SliderContainer::setIsGrey (bool grey)
{
    UIContainer::setIsGrey (grey);
    lookAndFeel.isGrey = grey;
    repaint();
}

void SliderContainer::update()
{
    // processor is null when the tree's processor is not a PluginProcessor, and then no feedback
    // is shown.
    if (! showModulation || processor == nullptr || parameter == nullptr)
        return;

    // Read anew on every tick, so a pointer is never kept stale.
    modulationValue = KernelFeedback::values (kernel, parameter->id);
    modulatedFlag = KernelFeedback::modulatedFlag (kernel, parameter->id);
    if (modulationValue == nullptr || modulatedFlag == nullptr)
        return;

    const float v = SharedValue::load (*modulationValue);
    if (v == lastModulationValue) // a NaN always counts as a change
        return;

    lastModulationValue = v;
    // The modulated flag is read on the same tick as the value, so both are passed together.
    lookAndFeel.setModulatedValue (v, SharedValue::load (*modulatedFlag));
    repaint();
}

void SliderContainer::setForceAdapt (bool shouldAdapt)
{
    forceAdapt = shouldAdapt;
    resized();
}

void SliderContainer::setIsHorizontal (bool horizontal, bool centred)
{
    slider->setSliderStyle (horizontal ? juce::Slider::LinearHorizontal : juce::Slider::LinearVertical);
    lookAndFeel.isCentred = centred;
    resized();
}

void SliderContainer::setValueText (const juce::String& text)
{
    lookAndFeel.valueText = text;
    repaint();
}
