/*
 * Builds a cell that owns eight ready-made sub-containers and, for the current mutation key, shows
 * only those that the configuration's list names. The cell holds three sliders and three knobs on
 * the first three parameters, plus a radio group and an on/off button on the second. setMutation
 * hides and un-greys everything, then rebuilds the active Control records through updateControls,
 * which also stacks them by weight. It then titles the records and shows the host's current
 * values. Host changes reach parameterChanged, which only fills pendingValues; update, driven by
 * the editor's tick, drains them into updateValue. No value can show before attach, since
 * hostParameters stays empty until then.
 */
#include "MutableContainer.h"

#include "UI/Controls/Button/LeftClickButton.h"
#include "UI/Controls/HostParameterAssignment.h"
#include "UI/Controls/Knob/KnobContainer.h"
#include "UI/Controls/OnOff/OnOffContainer.h"
#include "UI/Controls/Radio/RadioContainer.h"
#include "UI/Controls/Slider/SliderContainer.h"

#include "Common/Parameters/Parameter.h"

#include <algorithm>
#include <array>
#include <cstdint>

namespace
{
// Bounds-checked access: a vector shorter than n + 1 yields null, so a container built with fewer
// than three parameters gets unbound sub-containers rather than a read past the end.
Parameter* nthOrNull (const std::vector<Parameter*>& parameters, std::size_t n)
{
    return n < parameters.size() ? parameters[n] : nullptr;
}

/** The sum of the controls' weights; 0 when there is nothing to share. */
double weightSum (const std::vector<std::unique_ptr<MutableContainer::Control>>& controls)
{
    // Summed in 64 bits so that many large weights cannot overflow int. Weights are clamped to at
    // least 0 in updateControls, so the sum is 0 only with no controls or all-zero weights.
    std::int64_t sum = 0;
    for (const auto& control : controls)
        sum += control->weight;
    return static_cast<double> (sum);
}
} // namespace

MutableContainer::MutableContainer (std::vector<Parameter*> containerParameters, const std::string& containerTitle)
    : UIContainer (nthOrNull (containerParameters, 0), containerTitle)
{
    // Empty option lists for the sliders and knobs, which take no value names.
    const std::vector<std::string> none;
    auto* first = nthOrNull (containerParameters, 0);
    auto* second = nthOrNull (containerParameters, 1);
    auto* third = nthOrNull (containerParameters, 2);
    firstSlider = std::make_unique<SliderContainer> (first, "1", false, none);
    secondSlider = std::make_unique<SliderContainer> (second, "2", false, none);
    thirdSlider = std::make_unique<SliderContainer> (third, "3", false, none);
    firstKnob = std::make_unique<KnobContainer> (first, "1", false, none);
    secondKnob = std::make_unique<KnobContainer> (second, "2", false, none);
    thirdKnob = std::make_unique<KnobContainer> (third, "3", false, none);
    // The radio group and the on/off button are both bound to the second parameter, whatever list
    // position later selects them.
    radio = std::make_unique<RadioContainer> (second, "", std::vector<std::string>{"Chrom", "Major", "Minor"});
    onOff = std::make_unique<OnOffContainer> (second, "", std::vector<std::string>{"ON", "OFF"});

    containers = {firstSlider.get(), secondSlider.get(), thirdSlider.get(), firstKnob.get(),
                  secondKnob.get(),  thirdKnob.get(),    radio.get(),       onOff.get()};
    radio->useNormalisedValue = true;
    setDisplayTitle (false);

    // Every sub-container is a child from the start but stays hidden until a mutation's list
    // selects it.
    for (auto* container : containers)
    {
        addAndMakeVisible (container);
        container->setVisible (false);
        container->setMainColor (mainColour);
    }

    // Moved only after the nthOrNull calls above, which read containerParameters; moving earlier
    // would leave them reading an empty vector. pendingValues gets its size here, once.
    parameters = std::move (containerParameters);
    pendingValues = std::make_unique<PendingValue[]> (parameters.size());
    // Host changes reach the controls only through update, so the editor's tick must call it.
    needsUpdate = true;
}

MutableContainer::~MutableContainer()
{
    // Listeners go first, so the tree can no longer call parameterChanged while the members it
    // touches are being destroyed.
    stopListening();
    controls.clear();
}

void MutableContainer::stopListening()
{
    // Nothing was registered before attach.
    if (valueTreeState == nullptr)
        return;
    // Mirrors attach: only positions with a host parameter were registered, so only those are
    // removed.
    for (std::size_t i = 0; i < parameters.size() && i < hostParameters.size(); ++i)
        if (hostParameters[i] != nullptr)
            valueTreeState->removeParameterListener (parameters[i]->name, this);
}

SliderContainer& MutableContainer::getSlider (int index) const
{
    // std::array::at throws std::out_of_range for an index outside 0..2.
    return *std::array<SliderContainer*, 3>{firstSlider.get(), secondSlider.get(), thirdSlider.get()}.at (
        static_cast<std::size_t> (index));
}

KnobContainer& MutableContainer::getKnob (int index) const
{
    return *std::array<KnobContainer*, 3>{firstKnob.get(), secondKnob.get(), thirdKnob.get()}.at (
        static_cast<std::size_t> (index));
}

const MutableConfiguration::List* MutableContainer::currentList() const
{
    if (configuration == nullptr)
        return nullptr;
    // Null for a key the configuration lacks, which leaves the cell with no controls.
    const auto found = configuration->find (mutation);
    return found != configuration->end() ? &found->second : nullptr;
}

const MutableConfiguration::Control* MutableContainer::entryAt (int position) const
{
    const auto* list = currentList();
    // Returns null both for an out-of-range position and for a null record stored in the list.
    if (list == nullptr || position < 0 || static_cast<std::size_t> (position) >= list->size())
        return nullptr;
    return (*list)[static_cast<std::size_t> (position)];
}

Parameter* MutableContainer::parameterAt (int position) const
{
    return position >= 0 ? nthOrNull (parameters, static_cast<std::size_t> (position)) : nullptr;
}

juce::RangedAudioParameter* MutableContainer::hostParameterAt (int position) const
{
    if (position < 0 || static_cast<std::size_t> (position) >= hostParameters.size())
        return nullptr;
    return hostParameters[static_cast<std::size_t> (position)];
}

MutableContainer::Control* MutableContainer::controlAt (int position) const
{
    // A linear search is enough: each list position yields at most one control, and each of the
    // eight sub-containers is used at most once.
    for (const auto& control : controls)
        if (control->position == position)
            return control.get();
    return nullptr;
}

SliderContainer* MutableContainer::asSlider (const UIContainer* container) const
{
    // The knobs are compared through their SliderContainer pointer, so value text and the
    // double-click default apply to knobs as well as sliders.
    for (SliderContainer* candidate : {firstSlider.get(), secondSlider.get(), thirdSlider.get(),
                                       static_cast<SliderContainer*> (firstKnob.get()),
                                       static_cast<SliderContainer*> (secondKnob.get()),
                                       static_cast<SliderContainer*> (thirdKnob.get())})
        if (candidate == container)
            return candidate;
    return nullptr;
}

void MutableContainer::setMutation (const std::string& key)
{
    // The order matters: the key is set first, because currentList and entryAt read it.
    mutation = key;
    // A control greyed by the last list's link starts the new list ungreyed; the new links grey it again.
    for (auto* container : containers)
    {
        container->setVisible (false);
        container->setIsGrey (false);
    }

    updateControls();
    for (const auto& control : controls)
    {
        // Never null here: each control was just built by updateControls from a non-null entry of
        // this same list.
        const auto* entry = entryAt (control->position);
        control->container->setTitle (entry->title);
        if (auto* slider = asSlider (control->container); slider != nullptr && entry->value != nullptr)
            slider->getSlider().setDoubleClickReturnValue (true, entry->value->defaultValue,
                                                           juce::ModifierKeys::altModifier);
        control->container->setVisible (true);
    }
    // Runs after the controls are visible, so each value text and each linked grey state reflects
    // the new list's records.
    showCurrentValues();
    repaint();
}

void MutableContainer::updateControls()
{
    controls.clear();
    if (const auto* list = currentList())
    {
        const std::array<UIContainer*, 3> sliders{firstSlider.get(), secondSlider.get(), thirdSlider.get()};
        const std::array<UIContainer*, 3> knobs{firstKnob.get(), secondKnob.get(), thirdKnob.get()};
        // Entry p takes the slider or knob at index p, so it sits on parameter p. Example: the
        // list [knob, slider, radio] gives firstKnob at 0, secondSlider at 1 and the radio group
        // at 2.
        for (std::size_t p = 0; p < list->size(); ++p)
        {
            const auto* entry = (*list)[p];
            if (entry == nullptr)
                continue;

            UIContainer* container = nullptr;
            switch (entry->kind)
            {
            case MutableConfiguration::Control::slider:
                container = p < sliders.size() ? sliders[p] : nullptr;
                break;
            case MutableConfiguration::Control::knob:
                container = p < knobs.size() ? knobs[p] : nullptr;
                break;
            case MutableConfiguration::Control::onOff:
                container = onOff.get();
                break;
            case MutableConfiguration::Control::radio:
                container = radio.get();
                break;
            default:
                break;
            }
            // One place per sub-container: a second entry for the same one would leave a hole in the stack.
            const bool taken = std::any_of (controls.begin(), controls.end(),
                                            [container] (const auto& c) { return c->container == container; });
            // Null for an unknown kind, or for a slider or knob at position 3 or later; skipping
            // it keeps every later entry at its own position.
            if (container == nullptr || taken)
                continue;
            controls.push_back (std::make_unique<Control> (
                Control{container, std::max (0, entry->weight), static_cast<int> (p)}));
        }
    }
    layoutControls();
}

void MutableContainer::showCurrentValues()
{
    for (const auto& control : controls)
        if (auto* host = hostParameterAt (control->position))
            updateValue (control->position, HostParameterAssignment::plainValue (*host));
}

void MutableContainer::updateValue (int position, float value)
{
    auto* control = controlAt (position);
    const auto* entry = entryAt (position);
    if (control == nullptr || entry == nullptr || entry->value == nullptr)
        return;

    const auto& range = *entry->value;
    float displayed = value;
    if (range.toDisplay != nullptr)
        range.toDisplay (range.minValue, range.maxValue, &displayed, 1);
    else
        displayed = value * (range.maxValue - range.minValue) + range.minValue;

    if (auto* linked = range.linkedControl >= 0 ? controlAt (range.linkedControl) : nullptr)
    {
        // The link follows the host's current plain value when there is one, and the passed value
        // only before attach; it greys the control at exactly 0.
        const auto* host = hostParameterAt (position);
        const float current = host != nullptr ? HostParameterAssignment::plainValue (*host) : value;
        linked->container->setIsGrey (current == 0.0f);
    }

    // Only sliders and knobs carry value text; on/off and radio controls take part only through
    // the grey link.
    if (auto* slider = asSlider (control->container))
        slider->setValueText (juce::String (displayed, 1) + range.unit);
}

void MutableContainer::attach (juce::AudioProcessorValueTreeState& tree)
{
    // Re-attaching to another tree first removes the listeners left on the previous one.
    stopListening();
    valueTreeState = &tree;
    // The sliders and knobs, then the on/off button, then the radio group.
    for (std::size_t i = 0; i < 6; ++i)
        containers[i]->attach (tree);
    onOff->attach (tree);
    radio->attach (tree);

    hostParameters.clear();
    for (auto* dspParameter : parameters)
    {
        // Kept by position, also where the tree has no such parameter, so that entry i stays paired with it.
        auto* host = dspParameter != nullptr ? tree.getParameter (dspParameter->name) : nullptr;
        hostParameters.push_back (host);
        if (host != nullptr)
            tree.addParameterListener (dspParameter->name, this);
    }
    // Shows the tree's values at once instead of waiting for the first change.
    showCurrentValues();
}

void MutableContainer::parameterChanged (const juce::String& parameterID, float newValue)
{
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (parameters[i] != nullptr && parameterID == parameters[i]->name.c_str())
        {
            // The value is stored before the flag with release order, so update's acquire exchange
            // of the flag also sees this value. Only the first parameter with a matching name is
            // updated.
            pendingValues[i].value.store (newValue, std::memory_order_relaxed);
            pendingValues[i].changed.store (true, std::memory_order_release);
            return;
        }
}

void MutableContainer::update()
{
    for (std::size_t i = 0; i < parameters.size(); ++i)
        if (pendingValues[i].changed.exchange (false, std::memory_order_acquire))
            updateValue (static_cast<int> (i), pendingValues[i].value.load (std::memory_order_relaxed));
    // Only active controls are updated; hidden sub-containers keep stale state until a list
    // selects them again.
    for (const auto& control : controls)
        control->container->update();
}

void MutableContainer::setMainColor (juce::Colour colour)
{
    UIContainer::setMainColor (colour);
    for (auto* container : containers)
        container->setMainColor (mainColour);
}

void MutableContainer::layoutControls()
{
    const double sum = weightSum (controls);
    const int height = getHeight();
    std::int64_t above = 0;
    for (const auto& control : controls)
    {
        if (sum <= 0.0)
        {
            control->container->setBounds ({});
            continue;
        }
        // y comes from the cumulative weight rather than from summed heights, so rounding never
        // drifts. Example: height 100 with weights 1, 1, 1 gives y 0, 33, 66 and h 33 each.
        const int y = static_cast<int> (static_cast<double> (height) * static_cast<double> (above) / sum);
        const int h = static_cast<int> (static_cast<double> (static_cast<std::int64_t> (height) * control->weight) / sum);
        control->container->setBounds (0, y, getWidth(), h);
        above += control->weight;
    }
}

// Draws nothing itself; the sub-containers paint themselves.
void MutableContainer::paint (juce::Graphics&) {}

void MutableContainer::resized()
{
    layoutControls();
}

void MutableContainer::mouseDown (const juce::MouseEvent& event)
{
    if (! isRightClick (event) || delegate == nullptr)
        return;

    // The event may come from a control's child: the hit test works in the container's coordinates.
    const double y = static_cast<double> (event.getEventRelativeTo (this).position.y);
    const double sum = weightSum (controls);
    if (sum <= 0.0)
        return;

    const Control* hit = nullptr;
    std::int64_t through = 0;
    for (const auto& control : controls)
    {
        through += control->weight;
        if (static_cast<double> (getHeight()) * static_cast<double> (through) / sum > y)
        {
            hit = control.get();
            break;
        }
    }
    // A click at or below the last bottom hits nothing.
    if (hit == nullptr)
        return;

    const auto* entry = entryAt (hit->position);
    auto* dspParameter = parameterAt (hit->position);
    // Exact value entry needs both a record and a parameter at that position.
    if (entry == nullptr || dspParameter == nullptr)
        return;

    const auto name = juce::String::fromUTF8 (entry->title.c_str());
    // With a value record, entry offers the record's range, unit, default and conversions; without
    // one, only the title and the parameter.
    if (const auto* range = entry->value)
        delegate->onRightClickOnControl ({ControlParameter (name, dspParameter, range->defaultValue, range->unit,
                                                            range->minValue, range->maxValue, range->fromDisplay,
                                                            range->toDisplay)});
    else
        delegate->onRightClickOnControl ({ControlParameter (name, dspParameter)});
}
