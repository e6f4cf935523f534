#pragma once

#include "MutableConfiguration.h"
#include "UI/Controls/UIContainer.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class KnobContainer;
class OnOffContainer;
class Parameter;
class RadioContainer;
class SliderContainer;

/** A cell whose controls follow a mutation key. It holds, ready-made, a slider and a knob on each of its first
    three parameters, a radio group ("Chrom", "Major", "Minor") and an on/off button on the second; the owner's
    configuration maps each key to the list of controls to show. Entry p of a list is paired with parameter p: a
    slider or knob entry takes the slider or knob on that parameter, and the entry's value record gives the value
    text, the control greyed while the parameter is 0 and the range offered for exact value entry. Entries that name
    no control of the container (an unknown kind, a slider or knob beyond the third position, a second on/off or
    radio entry, a null record) are skipped without moving the others off their parameters.

    The controls are stacked top to bottom by their weights; a right click on one opens exact value entry for it
    through the delegate.

    Parameter changes may come from any thread: they only store the value and raise a flag per parameter, and the
    editor's tick (update) shows them. Everything else runs on the message thread. */
class MutableContainer : public UIContainer, public juce::AudioProcessorValueTreeState::Listener
{
public:
    /** One active control: a sub-container, its share of the height and the list position it comes from. */
    struct Control
    {
        UIContainer* container = nullptr;
        int weight = 0;
        int position = 0;
    };

    /** parameters: the first three carry the sub-containers (a missing one leaves its controls unbound). */
    MutableContainer (std::vector<Parameter*> containerParameters, const std::string& containerTitle);
    ~MutableContainer() override;

    /** Shows exactly the controls of key's list (none for a key the configuration lacks) with their titles, double-
        click values and value texts, stacked by weight. */
    void setMutation (const std::string& key);
    /** Rebuilds the active controls from the current key's list and lays them out. */
    void updateControls();
    /** Shows parameter value v of list position i: the value text of a slider or knob, and the grey state of the
        linked control. Nothing for a position without a control. */
    void updateValue (int position, float value);

    /** Binds the sub-containers, finds the host parameters and listens to them. */
    void attach (juce::AudioProcessorValueTreeState& tree) override;
    void setMainColor (juce::Colour colour) override;
    /** Shows the values changed since the last tick, then updates the active controls. */
    void update() override;

    /** Any thread: stores the value and raises the parameter's flag; ignores other ids. */
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    const std::vector<std::unique_ptr<Control>>& getControls() const noexcept { return controls; }
    const std::string& getMutation() const noexcept { return mutation; }
    SliderContainer& getSlider (int index) const;
    KnobContainer& getKnob (int index) const;
    RadioContainer& getRadio() const noexcept { return *radio; }
    OnOffContainer& getOnOff() const noexcept { return *onOff; }

    /** Not owned; set by the owner before the first mutation. Null: no controls. */
    MutableConfiguration::Map* configuration = nullptr;

private:
    /** A parameter's latest value from the listener, and whether the editor has still to show it. */
    struct PendingValue
    {
        std::atomic<float> value{0.0f};
        std::atomic<bool> changed{false};
    };

    const MutableConfiguration::List* currentList() const;
    const MutableConfiguration::Control* entryAt (int position) const;
    Parameter* parameterAt (int position) const;
    juce::RangedAudioParameter* hostParameterAt (int position) const;
    /** The active control that came from list position, or null. */
    Control* controlAt (int position) const;
    /** The slider or knob behind an active control, or null for the other kinds. */
    SliderContainer* asSlider (const UIContainer* container) const;
    void showCurrentValues();
    void layoutControls();
    void stopListening();

    juce::AudioProcessorValueTreeState* valueTreeState = nullptr;
    std::string mutation = "Volume";
    std::unique_ptr<SliderContainer> firstSlider, secondSlider, thirdSlider;
    std::unique_ptr<KnobContainer> firstKnob, secondKnob, thirdKnob;
    std::unique_ptr<RadioContainer> radio;
    std::unique_ptr<OnOffContainer> onOff;
    /** The eight sub-containers: three sliders, three knobs, the radio group, the on/off button. */
    std::vector<UIContainer*> containers;
    /** Top to bottom. */
    std::vector<std::unique_ptr<Control>> controls;
    std::vector<Parameter*> parameters;
    /** The tree's parameters for parameters, same order; null where the tree has none. */
    std::vector<juce::RangedAudioParameter*> hostParameters;
    /** One per parameter; read-only in size after construction, so the listener may index it from any thread. */
    std::unique_ptr<PendingValue[]> pendingValues;
};
