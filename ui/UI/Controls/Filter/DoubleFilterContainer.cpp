/*
 * Wraps a DoubleFilterView in a titled cell and connects it to the host. attach registers the
 * container as a listener for every filter parameter the view describes. It also stores the host
 * parameters, the tree and the kernel's fed values in the view, and reads the on/off states once.
 * Host changes are forwarded unchanged to the view, and update on the editor's tick lets the view
 * apply them. The destructor depends on the tree stored by attach to unregister the same ids.
 */
#include "DoubleFilterContainer.h"

#include "UI/Controls/Button/LeftClickButton.h"
#include "UI/Controls/HostParameterAssignment.h"
#include "UI/Controls/KernelFeedback.h"

#include "Common/Parameters/Parameter.h"

DoubleFilterContainer::DoubleFilterContainer (FilterParameterGroup first, FilterParameterGroup second,
                                              const std::string& label)
    : UIContainer (first.frequency, label)
{
    view = std::make_unique<DoubleFilterView> (first, second);
    needsUpdate = true;
    addAndMakeVisible (*view);
    // The view gets the cell's starting colour, so its handles and buttons match before any later
    // setMainColor call.
    setMainColor (mainColour);
}

DoubleFilterContainer::~DoubleFilterContainer()
{
    // Without a stored tree, attach never ran and nothing was registered, so there is nothing to
    // remove.
    if (auto* tree = view->valueTreeState)
        for (const auto& s : view->settings)
            if (s != nullptr)
                tree->removeParameterListener (s->id, this);
    view.reset();
}

void DoubleFilterContainer::attach (juce::AudioProcessorValueTreeState& tree)
{
    // Each slot's host parameter is stored at the same index as its setting. moveHandleLocation,
    // current and takesPart all read this layout.
    for (std::size_t slot = 0; slot < view->settings.size(); ++slot)
        if (const auto& s = view->settings[slot])
            view->hostParameters[slot] = HostParameterAssignment::listen (tree, s->id, *this);

    for (auto* button : {view->getFirstButton(), view->getSecondButton()})
        if (button != nullptr)
            button->attach (tree);

    view->valueTreeState = &tree;

    // Slot filter * slotsPerFilter + onOffSlot is that filter's on/off parameter; a plain value of
    // 0.5 or more counts as on.
    for (int filter = 0; filter < 2; ++filter)
        if (auto* onOff = view->hostParameters[static_cast<std::size_t> (filter) * DoubleFilterView::slotsPerFilter +
                                               DoubleFilterView::onOffSlot])
            view->setCurrentState (filter, HostParameterAssignment::plainValue (*onOff) >= 0.5f);

    auto* kernel = KernelFeedback::kernelOf (tree);
    // This order fixes the layout of feedbackValues: the first filter's frequency, resonance and
    // gain, then the second's. paintCurve reads entries 0 and 3 as note numbers.
    const Parameter* fed[] = {view->firstGroup.frequency,  view->firstGroup.resonance,  view->firstGroup.gain,
                              view->secondGroup.frequency, view->secondGroup.resonance, view->secondGroup.gain};
    for (std::size_t i = 0; i < view->feedbackValues.size(); ++i)
        view->feedbackValues[i] = fed[i] != nullptr ? KernelFeedback::values (kernel, fed[i]->id) : nullptr;

    // Handles are placed only for slots that have a host parameter, and those exist only from this
    // point, so the view lays itself out again.
    view->resized();
}

void DoubleFilterContainer::parameterChanged (const juce::String& parameterID, float newValue)
{
    view->parameterChanged (parameterID, newValue);
}

void DoubleFilterContainer::update()
{
    view->update();
}

void DoubleFilterContainer::setMainColor (juce::Colour colour)
{
    UIContainer::setMainColor (colour);
    view->setMainColor (colour);
}

void DoubleFilterContainer::setCurrentState (int filter, bool on)
{
    view->setCurrentState (filter, on);
}

void DoubleFilterContainer::setType (int filter, BiquadFilterType type)
{
    view->setType (filter, type);
}

void DoubleFilterContainer::mouseDown (const juce::MouseEvent& e)
{
    if (! isRightClick (e) || delegate == nullptr)
        return;
    std::vector<ControlParameter> entries;
    // The second filter's frequency is offered first. A missing parameter is left out, and if both
    // are missing no menu is offered.
    for (auto* frequency : {view->secondGroup.frequency, view->firstGroup.frequency})
        if (frequency != nullptr)
            entries.emplace_back (juce::String::fromUTF8 (convertStringForDisplay (frequency->name).c_str()),
                                  frequency);
    if (! entries.empty())
        delegate->onRightClickOnControl (entries);
}

void DoubleFilterContainer::resized()
{
    UIContainer::resized();
    const float l = getLeftMargin();
    const float t = getTopMargin();
    // The view fills the cell inside the margins, below the title row.
    view->setBounds (static_cast<int> (l), static_cast<int> (t + titleHeight),
                     static_cast<int> (static_cast<float> (getWidth()) - l - getRightMargin()),
                     static_cast<int> (static_cast<float> (getHeight()) - t - getBottomMargin() - titleHeight));
}
