/*
 * Wraps the MIDI pad and can add a HOLD toggle in its corner. The toggle's parameter is watched
 * through this container's listener and passed to the view's setHold. The toggle's attach, colour,
 * grey state, ticks and bounds follow those of the pad.
 */
#include "XYMidiContainer.h"

#include "Common/Parameters/Parameter.h"

#include <cmath>

XYMidiContainer::XYMidiContainer (Parameter* x, Parameter* y, const std::string& label)
    : XYControlContainer<XYMidiView> (x, y, label)
{
    needsUpdate = true;
}

XYMidiContainer::XYMidiContainer (Parameter* x, Parameter* y, Parameter* holdParameter, const std::string& label)
    : XYMidiContainer (x, y, label)
{
    // Both labels read "HOLD" for the off and on states.
    holdButton = std::make_unique<OnOffContainer> (holdParameter, label, std::vector<std::string>{"HOLD", "HOLD"});
    holdButton->setDisplayTitle (false);
    // The corner is small already: the button fills it.
    holdButton->setUseMargins (false, false);
    // Without a hold parameter holdId stays empty, so parameterChanged never treats an id as hold.
    if (holdParameter != nullptr)
        holdId = holdParameter->name;
    addAndMakeVisible (*holdButton);
}

XYMidiContainer::~XYMidiContainer()
{
    // Unregisters only when attach has registered.
    if (holdTree != nullptr)
        holdTree->removeParameterListener (holdId, this);
    holdButton.reset();
}

void XYMidiContainer::attach (juce::AudioProcessorValueTreeState& tree)
{
    // The base attach runs first, so the view has its parameters before setHold writes the rest
    // position.
    XYControlContainer<XYMidiView>::attach (tree);
    if (holdButton == nullptr)
        return;
    holdButton->attach (tree);
    auto* holdParameter = HostParameterAssignment::listen (tree, holdId.toStdString(), *this);
    // No hold parameter in the tree leaves holdTree null, so the destructor has nothing to remove.
    if (holdParameter == nullptr)
        return;
    holdTree = &tree;
    // Example: a value of 0.4 rounds to 0, so the pad stops holding and both parameters return to
    // centre.
    view->setHold (std::round (holdParameter->getValue()) != 0.0f);
}

void XYMidiContainer::parameterChanged (const juce::String& parameterID, float newValue)
{
    if (holdButton != nullptr && holdId.isNotEmpty() && parameterID == holdId)
        view->setHold (std::round (newValue) != 0.0f);
    // Hold ids still go to the base, which raises the repaint flag, so the dot's jump to centre is
    // shown.
    XYControlContainer<XYMidiView>::parameterChanged (parameterID, newValue);
}

void XYMidiContainer::update()
{
    view->update();
    if (holdButton != nullptr)
        holdButton->update();
}

void XYMidiContainer::setMainColor (juce::Colour colour)
{
    XYControlContainer<XYMidiView>::setMainColor (colour);
    if (holdButton != nullptr)
        holdButton->setMainColor (colour);
}

void XYMidiContainer::setIsGrey (bool grey)
{
    XYControlContainer<XYMidiView>::setIsGrey (grey);
    if (holdButton != nullptr)
        holdButton->setIsGrey (grey);
}

void XYMidiContainer::resized()
{
    XYControlContainer<XYMidiView>::resized();
    if (holdButton == nullptr)
        return;
    const float l = getLeftMargin();
    const float t = getTopMargin();
    const float w = static_cast<float> (getWidth()) - l - getRightMargin();
    const float h = static_cast<float> (getHeight()) - titleHeight - t - getBottomMargin();
    // Example: w 300, h 200, l and t 0, title 20 give a 30 × 30 box at (270, 190), the pad's
    // bottom-right corner.
    holdButton->setBounds (static_cast<int> (l + w - 0.1f * w), static_cast<int> (t + titleHeight + h - 0.15f * h),
                           static_cast<int> (0.1f * w), static_cast<int> (0.15f * h));
}
