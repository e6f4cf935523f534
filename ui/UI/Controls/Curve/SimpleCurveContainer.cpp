/*
 * Binds a SimpleCurveView, and optionally a RadioContainer switch, to the tree. attach gives the
 * view its tree, host parameter and kernel feedback pointers, and listens to the curve and switch
 * parameters through HostParameterAssignment::listen. The destructor removes this container from
 * the tree's listeners for both ids. A curve change only flags a repaint, because the view
 * re-reads the tension on its own tick. The switch's value sets the bipolar mode until
 * setUseNegativeCurve forces it.
 */
#include "SimpleCurveContainer.h"

#include "UI/Controls/HostParameterAssignment.h"
#include "UI/Controls/KernelFeedback.h"

#include "Common/Parameters/Parameter.h"
#include "Common/Parameters/ParameterUI.h"

#include <cmath>

SimpleCurveContainer::SimpleCurveContainer (Parameter* curve, const std::string& label, ParameterUI* dots,
                                            Parameter* switchParam)
    : UIContainer (curve, label), switchParameter (switchParam)
{
    view = std::make_unique<SimpleCurveView>();
    addAndMakeVisible (*view);
    needsUpdate = true;
    if (curve != nullptr)
        curveId = juce::String::fromUTF8 (curve->name.c_str());

    if (switchParameter != nullptr)
    {
        switchId = juce::String::fromUTF8 (switchParameter->name.c_str());
        // No option labels are passed, and the switch shows at most three characters and no title
        // of its own.
        curveSwitch = std::make_unique<RadioContainer> (switchParameter, label, std::vector<std::string>{});
        curveSwitch->setMaxTextCharacterCount (3);
        curveSwitch->setDisplayTitle (false);
        addAndMakeVisible (*curveSwitch);
    }
    dotsParameter = dots;
}

SimpleCurveContainer::~SimpleCurveContainer()
{
    // Only attach sets this pointer, so an unattached container removes nothing. The listeners
    // must go before view is reset, since the tree is reached through it.
    if (auto* tree = view->valueTreeState)
    {
        if (curveId.isNotEmpty())
            tree->removeParameterListener (curveId, this);
        if (curveSwitch != nullptr)
            tree->removeParameterListener (switchId, this);
    }
    curveSwitch.reset();
    view.reset();
}

void SimpleCurveContainer::attach (juce::AudioProcessorValueTreeState& tree)
{
    view->valueTreeState = &tree;
    if (parameter != nullptr)
        view->hostParameter = HostParameterAssignment::listen (tree, parameter->name, *this);
    // The host keeps its default normalised. Converting it to the plain range lets a double click
    // pass it straight to assign, which takes plain values as mouseDrag does.
    if (auto* host = view->hostParameter)
        view->defaultValue = host->convertFrom0to1 (host->getDefaultValue());

    auto* kernel = KernelFeedback::kernelOf (tree);
    view->modulationValue = parameter != nullptr ? KernelFeedback::values (kernel, parameter->id) : nullptr;
    // A negative valueCount counts as zero, which setDotValues turns into a null block.
    if (dotsParameter != nullptr)
        view->setDotValues (KernelFeedback::values (kernel, dotsParameter->id),
                            static_cast<std::size_t> (std::max (0, dotsParameter->valueCount)));

    if (curveSwitch != nullptr)
    {
        curveSwitch->attach (tree);
        auto* host = HostParameterAssignment::listen (tree, switchParameter->name, *this);
        // A mode forced before attach survives it, because only an unforced container reads the
        // switch. Its value is rounded, so 0.4 is off and 0.6 is on.
        if (host != nullptr && ! isCurveModeForced)
            view->setUseNegativeCurve (std::round (host->getValue()) != 0.0f);
    }
}

void SimpleCurveContainer::parameterChanged (const juce::String& parameterID, float newValue)
{
    if (parameterID == curveId)
        view->setValue (newValue);
    else if (curveSwitch != nullptr && ! isCurveModeForced && parameterID == switchId)
        view->setUseNegativeCurve (std::round (newValue) != 0.0f); // NaN counts as on
}

void SimpleCurveContainer::update()
{
    view->update();
    if (curveSwitch != nullptr)
        curveSwitch->update();
}

void SimpleCurveContainer::setMainColor (juce::Colour colour)
{
    UIContainer::setMainColor (colour);
    view->mainColour = colour;
    if (curveSwitch != nullptr)
        curveSwitch->setMainColor (colour);
}

void SimpleCurveContainer::setIsGrey (bool grey)
{
    UIContainer::setIsGrey (grey);
    view->isGrey = grey;
    view->repaint();
    if (curveSwitch != nullptr)
        curveSwitch->setIsGrey (grey);
}

void SimpleCurveContainer::setUseNegativeCurve (bool negative)
{
    // The flag goes up before the mode is set, so a switch change arriving from the audio thread
    // after this call cannot overwrite it.
    isCurveModeForced = true;
    view->setUseNegativeCurve (negative);
}

void SimpleCurveContainer::setFeedbackValuesCount (std::size_t count)
{
    view->setFeedbackValuesCount (count);
}

void SimpleCurveContainer::resized()
{
    UIContainer::resized();
    const float left = getLeftMargin();
    const float top = getTopMargin();
    const float w = static_cast<float> (getWidth()) - left - getRightMargin();
    const float h = static_cast<float> (getHeight()) - titleHeight - top - getBottomMargin();
    const auto viewY = static_cast<int> (top + titleHeight);
    view->setBounds (static_cast<int> (left), viewY, static_cast<int> (w), static_cast<int> (h));
    if (curveSwitch != nullptr)
    {
        // The switch is a fifth of the width at the right edge and a quarter of the view's height
        // per button, resting on the view's bottom. With h = 100 and two buttons it is 50 high and
        // starts at viewY + 50.
        const float switchHeight = 0.25f * h * static_cast<float> (curveSwitch->buttonsCount());
        curveSwitch->setBounds (static_cast<int> (left + w - 0.2f * w),
                                static_cast<int> (static_cast<float> (viewY) + h - switchHeight),
                                static_cast<int> (0.2f * w), static_cast<int> (switchHeight));
    }
}
