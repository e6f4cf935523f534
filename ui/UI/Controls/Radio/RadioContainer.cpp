/*
 * A row or column of radio toggles for one parameter, each button carrying a value: its index in
 * titles, or a whole number from the parameter's range shown with that number's text. A host
 * change, on any thread, only stores the selected value and raises a flag, which update applies on
 * the next tick. A click opens an undo transaction and writes the button's value, or its index
 * scaled to 0 ... 1 when useNormalisedValue is set. setColors can give the leading buttons their
 * own looks instead of the shared one.
 */
#include "RadioContainer.h"

#include "UI/Controls/HostParameterAssignment.h"

#include "Common/Parameters/Parameter.h"

#include <algorithm>
#include <climits>
#include <cmath>

namespace
{
// All buttons share this id, so clicking one turns the others in this component off.
constexpr int radioGroup = 1;

/** A value as a whole number, or INT_MIN (no button) when it has none. */
int toWhole (double v)
{
    // NaN and out-of-range values become INT_MIN, which matches no button; any other value is
    // truncated toward zero, so 2.7 gives 2.
    return v > static_cast<double> (INT_MIN) && v < static_cast<double> (INT_MAX) ? static_cast<int> (v) : INT_MIN;
}
} // namespace

RadioContainer::RadioContainer (Parameter* dspParameter, const std::string& containerTitle,
                                const std::vector<std::string>& titles)
    : UIContainer (dspParameter, containerTitle)
{
    // Copies the colour and grey state the base cell starts with.
    lookAndFeel.mainColour = mainColour;
    lookAndFeel.isGrey = isGrey;
    lookAndFeel.forceSquare = false;
    needsUpdate = true;

    if (! titles.empty())
    {
        // With titles, the values are 0 ... n - 1.
        for (std::size_t i = 0; i < titles.size(); ++i)
            addButton (static_cast<int> (i), titles[i]);
    }
    else if (dspParameter != nullptr && dspParameter->textFunction)
    {
        // One button per whole number from min to max inclusive. Example: min 1 and max 3 give
        // buttons 1, 2 and 3.
        for (int b = static_cast<int> (dspParameter->minValue); static_cast<float> (b) <= dspParameter->maxValue; ++b)
            addButton (b, dspParameter->textFunction (b));
    }
}

RadioContainer::~RadioContainer()
{
    // Buttons drop their looks before the per-button looks they point at are destroyed.
    for (auto& entry : buttons)
        entry.button->setLookAndFeel (nullptr);
    buttons.clear();
    buttonLookAndFeels.clear();
    // tree is set only after a successful attach, so the listener is removed only then.
    if (tree != nullptr && parameter != nullptr)
        tree->removeParameterListener (parameter->name, this);
}

void RadioContainer::addButton (int value, const std::string& text)
{
    auto button = std::make_unique<LeftClickButton<juce::ToggleButton>>();
    addAndMakeVisible (*button);
    button->setLookAndFeel (&lookAndFeel);
    button->setButtonText (text);
    button->setRadioGroupId (radioGroup, juce::dontSendNotification);
    auto& added = *button;
    // Capturing the button by reference holds, because the unique_ptr keeps its address fixed as
    // the vector grows.
    button->onClick = [this, &added, value] { updateState (added, value); };
    buttons.push_back ({std::move (button), value});
}

void RadioContainer::attach (juce::AudioProcessorValueTreeState& newTree)
{
    if (parameter == nullptr)
        return;
    hostParameter = HostParameterAssignment::listen (newTree, parameter->name, *this);
    if (hostParameter == nullptr)
        return;
    // Reads the current value at once, so the first update already shows it.
    parameterChanged (parameter->name, HostParameterAssignment::plainValue (*hostParameter));
    // Set only on success, so clicks made earlier write nothing.
    tree = &newTree;
}

void RadioContainer::parameterChanged (const juce::String&, float newValue)
{
    // Example: 0.5 with 5 buttons rounds 2.0 to index 2, the third button.
    if (useNormalisedValue)
        selectedIndex = toWhole (std::round (static_cast<double> (newValue) * (buttonsCount() - 1)));
    else
        selectedIndex = toWhole (static_cast<double> (newValue));
    // Raised after the index is stored, so update finds the new index once it sees the flag.
    valueChanged = true;
}

void RadioContainer::update()
{
    // Reading and clearing in one step means a change arriving meanwhile raises the flag again for
    // the next tick.
    if (! valueChanged.exchange (false))
        return;

    const int selected = selectedIndex.load();
    for (std::size_t i = 0; i < buttons.size(); ++i)
    {
        const int value = useNormalisedValue ? static_cast<int> (i) : buttons[i].value;
        // The first matching button is switched on without notification; with no match, the
        // buttons stay as they are.
        if (value == selected)
        {
            buttons[i].button->setToggleState (true, juce::dontSendNotification);
            return;
        }
    }
}

void RadioContainer::updateState (juce::ToggleButton& clicked, int value)
{
    // Before a successful attach, a click writes nothing and opens no transaction.
    if (tree == nullptr || hostParameter == nullptr)
        return;
    HostParameterAssignment::beginUndoTransaction (tree);

    // The button the group turned off comes here too and only opens the transaction.
    if (! clicked.getToggleState())
        return;

    if (useNormalisedValue)
    {
        // A single button has no steps and writes 0.
        const int steps = buttonsCount() - 1;
        // Example: the third of 4 buttons is index 2, which writes 2 / 3 ≈ 0.667.
        const int index = static_cast<int> (std::distance (
            buttons.begin(), std::find_if (buttons.begin(), buttons.end(),
                                           [&clicked] (const RadioButton& b) { return b.button.get() == &clicked; })));
        HostParameterAssignment::assign (*hostParameter,
                                         steps > 0 ? static_cast<float> (index) / static_cast<float> (steps) : 0.0f);
    }
    else
    {
        HostParameterAssignment::assign (*hostParameter, static_cast<float> (value));
    }
}

void RadioContainer::setMaxTextCharacterCount (int count)
{
    lookAndFeel.maxTextCharacterCount = count;
    // The per-button looks get the new count too.
    for (auto& perButton : buttonLookAndFeels)
        perButton->maxTextCharacterCount = count;
}

void RadioContainer::setMainColor (juce::Colour colour)
{
    UIContainer::setMainColor (colour);
    // Takes the colour as the base stored it; per-button looks keep their own colours.
    lookAndFeel.mainColour = mainColour;
}

void RadioContainer::setColors (const std::vector<juce::Colour>& colours)
{
    // Buttons return to the shared look first, so none points at a look that is about to be
    // destroyed.
    for (auto& entry : buttons)
        entry.button->setLookAndFeel (&lookAndFeel);
    buttonLookAndFeels.clear();

    // With fewer colours than buttons, the remaining buttons keep the shared look.
    for (std::size_t i = 0; i < buttons.size() && i < colours.size(); ++i)
    {
        auto perButton = std::make_unique<ButtonLookAndFeel>();
        perButton->mainColour = colours[i];
        perButton->forceSquare = false;
        perButton->maxTextCharacterCount = lookAndFeel.maxTextCharacterCount;
        buttons[i].button->setLookAndFeel (perButton.get());
        buttonLookAndFeels.push_back (std::move (perButton));
    }
}

void RadioContainer::setIsGrey (bool grey)
{
    UIContainer::setIsGrey (grey);
    lookAndFeel.isGrey = grey;
    repaint();
}

void RadioContainer::setIsWaveform (bool isWaveform)
{
    lookAndFeel.isWaveform = isWaveform;
}

void RadioContainer::setForceAdapt (bool shouldAdapt)
{
    forceAdapt = shouldAdapt;
    // The layout changes at once.
    resized();
}

void RadioContainer::setIsHorizontal (bool horizontal)
{
    isHorizontal = horizontal;
    resized();
}

void RadioContainer::resized()
{
    UIContainer::resized();
    if (buttons.empty())
        return;

    const float n = static_cast<float> (buttons.size());
    const float gap = CommonLookAndFeel::getRectLineWidth();
    const float width = static_cast<float> (getWidth());
    const float height = static_cast<float> (getHeight());
    const float t = showTitle ? titleHeight : 0.0f;
    const float l = getLeftMargin();
    const float r = getRightMargin();
    const float top = getTopMargin();
    const float bottom = getBottomMargin();

    float bw = width - (l + r);
    if (isHorizontal)
    {
        // Example: an inner width of 300, 3 buttons and a gap of 3 give widths of 98 at l, l + 101
        // and l + 202.
        bw = (bw - (n - 1.0f) * gap) / n;
        const float bh = height - t - (top + bottom);
        for (std::size_t i = 0; i < buttons.size(); ++i)
        {
            const float fi = static_cast<float> (i);
            buttons[i].button->setBounds (static_cast<int> (l + bw * fi + gap * fi), static_cast<int> (top + t),
                                          static_cast<int> (bw), static_cast<int> (bh));
        }
        return;
    }

    if (forceAdapt)
        bw = std::min (bw, height - t);
    const float bh = (height - t - (top + bottom) - (n - 1.0f) * gap) / n;
    for (std::size_t i = 0; i < buttons.size(); ++i)
    {
        const float fi = static_cast<float> (i);
        // Centred on the full width; the margins do not shift it.
        buttons[i].button->setBounds (static_cast<int> ((width - bw) * 0.5f),
                                      static_cast<int> (top + t + bh * fi + gap * fi), static_cast<int> (bw),
                                      static_cast<int> (bh));
    }
}
