/*
 * Two parameters, a low one and a high one, drawn by one DoubleSliderView. attach resolves both,
 * listens to both and pushes their current values. Notifications are passed straight to the view,
 * and update ticks the view. A right click hands both parameters to the delegate for exact entry.
 * Grey applies to the whole control or to each zone.
 */
#include "DoubleSliderContainer.h"

#include "UI/Controls/Button/LeftClickButton.h"
#include "UI/Controls/HostParameterAssignment.h"

#include "Common/Parameters/Parameter.h"

DoubleSliderContainer::DoubleSliderContainer (Parameter* low, Parameter* high, const std::string& label,
                                              const std::vector<juce::Colour>& colours)
    : UIContainer (low, label)
{
    view = std::make_unique<DoubleSliderView>();
    needsUpdate = true;
    addAndMakeVisible (*view);
    view->lowDSPParameter = low;
    view->highDSPParameter = high;
    view->lowSettings = std::make_unique<ParameterSettings> (low);
    view->highSettings = std::make_unique<ParameterSettings> (high);
    // Extra colours are ignored, and zones without one keep the view's default colours.
    for (std::size_t zone = 0; zone < colours.size() && zone < view->zoneColours.size(); ++zone)
        view->zoneColours[zone] = colours[zone];
}

DoubleSliderContainer::~DoubleSliderContainer()
{
    // tree is set only after both listeners are added, so only real listeners are removed.
    if (tree != nullptr)
    {
        tree->removeParameterListener (view->lowSettings->id, this);
        tree->removeParameterListener (view->highSettings->id, this);
    }
    view.reset();
}

void DoubleSliderContainer::attach (juce::AudioProcessorValueTreeState& newTree)
{
    const auto& lowId = view->lowSettings->id;
    const auto& highId = view->highSettings->id;
    view->lowParameter = newTree.getParameter (lowId);
    view->highParameter = newTree.getParameter (highId);
    // If either parameter is missing, nothing is listened to and tree is left unchanged.
    if (view->lowParameter == nullptr || view->highParameter == nullptr)
        return;

    newTree.addParameterListener (lowId, this);
    newTree.addParameterListener (highId, this);
    tree = &newTree;
    view->treeState = &newTree;
    // The current values go through the same path as notifications, so the view shows them at
    // once.
    parameterChanged (lowId, HostParameterAssignment::plainValue (*view->lowParameter));
    parameterChanged (highId, HostParameterAssignment::plainValue (*view->highParameter));
}

void DoubleSliderContainer::parameterChanged (const juce::String& parameterID, float newValue)
{
    view->parameterChanged (parameterID, newValue);
}

void DoubleSliderContainer::update()
{
    view->update();
}

void DoubleSliderContainer::setIsGrey (bool grey)
{
    UIContainer::setIsGrey (grey);
    view->isGrey = grey;
    view->repaint();
}

void DoubleSliderContainer::setIsGrey (const std::vector<bool>& zones)
{
    for (std::size_t zone = 0; zone < zones.size() && zone < view->zoneGrey.size(); ++zone)
        view->zoneGrey[zone] = zones[zone];
    view->repaint();
}

void DoubleSliderContainer::mouseDown (const juce::MouseEvent& e)
{
    // Only a right click with a delegate opens entry; left presses are ignored here.
    if (! isRightClick (e) || delegate == nullptr)
        return;
    std::vector<ControlParameter> entries;
    entries.emplace_back (juce::String (convertStringForDisplay (view->lowSettings->id)), view->lowDSPParameter);
    entries.emplace_back (juce::String (convertStringForDisplay (view->highSettings->id)), view->highDSPParameter);
    delegate->onRightClickOnControl (entries);
}

void DoubleSliderContainer::resized()
{
    UIContainer::resized();
    const float l = getLeftMargin();
    const float t = getTopMargin();
    // The view sits below the title inside the margins: height 120, title 20 and margins of 5 and
    // 5 leave 90.
    view->setBounds (static_cast<int> (l), static_cast<int> (t + titleHeight),
                     static_cast<int> (static_cast<float> (getWidth()) - l - getRightMargin()),
                     static_cast<int> (static_cast<float> (getHeight()) - titleHeight - t - getBottomMargin()));
}
