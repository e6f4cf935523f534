/*
 * Binds a toggle button to one parameter. Host values arrive in parameterChanged on any thread and
 * only set the atomics isOn and valueChanged; update, on the message thread, copies them into the
 * button. A click runs updateState, which flips isOn and writes 0 or 1 inside an undo transaction.
 * A click does nothing until attach has found a host parameter. The look-and-feel member carries
 * the texts, colour and grey state the button draws with.
 */
#include "OnOffContainer.h"

#include "UI/Controls/HostParameterAssignment.h"

#include "Common/Parameters/Parameter.h"

#include <cmath>

OnOffContainer::OnOffContainer (Parameter* dspParameter, const std::string& containerTitle,
                                const std::vector<std::string>& titles)
    : UIContainer (dspParameter, containerTitle)
{
    button = std::make_unique<LeftClickButton<juce::ToggleButton>>();
    addAndMakeVisible (*button);
    setStringValues (titles);
    lookAndFeel.mainColour = mainColour;
    lookAndFeel.isGrey = isGrey;
    button->setLookAndFeel (&lookAndFeel);
    needsUpdate = true;
    // Set last, so no click can reach updateState before the look and feel and the texts are in
    // place.
    button->onClick = [this] { updateState(); };
}

OnOffContainer::~OnOffContainer()
{
    // The button keeps a pointer to the lookAndFeel member, so it is detached and destroyed first;
    // then the tree stops calling parameterChanged.
    button->setLookAndFeel (nullptr);
    button.reset();
    if (tree != nullptr && parameter != nullptr)
        tree->removeParameterListener (parameter->name, this);
}

void OnOffContainer::setStringValues (const std::vector<std::string>& titles)
{
    // Any other number of titles leaves both texts as they were; a single title is shown in both
    // states.
    if (titles.size() == 1)
    {
        lookAndFeel.onText = titles[0];
        lookAndFeel.offText = titles[0];
    }
    else if (titles.size() == 2)
    {
        lookAndFeel.onText = titles[0];
        lookAndFeel.offText = titles[1];
    }
}

void OnOffContainer::attach (juce::AudioProcessorValueTreeState& newTree)
{
    if (parameter == nullptr)
        return;
    hostParameter = HostParameterAssignment::listen (newTree, parameter->name, *this);
    if (hostParameter == nullptr)
        return;
    // Seeds the button with the tree's current value. tree is set only once a host parameter has
    // been found, so updateState stays inert otherwise.
    parameterChanged (parameter->name, HostParameterAssignment::plainValue (*hostParameter));
    tree = &newTree;
}

void OnOffContainer::parameterChanged (const juce::String&, float newValue)
{
    // Rounding half away from zero: 0.4 is off and 0.5 is on.
    isOn = std::round (newValue) != 0.0f; // NaN is on
    valueChanged = true;
}

void OnOffContainer::update()
{
    // Consuming the flag means each change is applied to the button once.
    if (! valueChanged.exchange (false))
        return;
    button->setToggleState (isOn.load(), juce::dontSendNotification);
}

void OnOffContainer::updateState()
{
    if (tree == nullptr || hostParameter == nullptr)
        return;
    HostParameterAssignment::beginUndoTransaction (tree);

    const bool wasOn = isOn.load();
    // isOn flips at once, so a second click before the host echoes back starts from the new state;
    // the echo then overwrites it through parameterChanged.
    isOn = ! wasOn;
    HostParameterAssignment::assign (*hostParameter, wasOn ? 0.0f : 1.0f);
}

void OnOffContainer::setMainColor (juce::Colour colour)
{
    UIContainer::setMainColor (colour);
    lookAndFeel.mainColour = mainColour;
}

void OnOffContainer::setIsGrey (bool grey)
{
    UIContainer::setIsGrey (grey);
    lookAndFeel.isGrey = grey;
    repaint();
}

void OnOffContainer::setForceSmall (bool small)
{
    forceSmall = small;
    resized();
}

void OnOffContainer::setForceSquare (bool square)
{
    lookAndFeel.forceSquare = square;
}

void OnOffContainer::setIsStateButton()
{
    setDisplayTitle (false);
    lookAndFeel.isStateButton = true;
    lookAndFeel.isWaveform = true;
    lookAndFeel.onText = {};
    lookAndFeel.offText = {};
    isStateButton = true;
}

void OnOffContainer::setIsRecordButton()
{
    lookAndFeel.isRecordButton = true;
    lookAndFeel.isWaveform = true;
    lookAndFeel.onText = {};
    lookAndFeel.offText = {};
}

void OnOffContainer::resized()
{
    UIContainer::resized();

    const float width = static_cast<float> (getWidth());
    const float height = static_cast<float> (getHeight());
    const float t = showTitle ? titleHeight : 0.0f;
    float w = width;
    float h = height - t;
    // A forced small button is a square a third of the width. Example: width 90 and height 60
    // without a title give 30 by 30, centred with x = left margin + 30.
    if (forceSmall)
        w = h = width / 3.0f;

    const float x = static_cast<float> (static_cast<int> (getLeftMargin() + (width - w) * 0.5f));
    const float y = static_cast<float> (static_cast<int> (getTopMargin() + ((height - t - h) * 0.5f + t)));
    button->setBounds (static_cast<int> (x), static_cast<int> (y),
                       static_cast<int> (w - (getLeftMargin() + getRightMargin())),
                       static_cast<int> (h - (getTopMargin() + getBottomMargin())));
}
