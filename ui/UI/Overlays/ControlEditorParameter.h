#pragma once

#include "ControlEditorParameterDelegate.h"
#include "LookAndFeel/PresetButtonLookAndFeel.h"
#include "UI/Controls/EditableParameter.h"

class Parameter;

/** One row of exact value entry: the value's name, a text field with the current value in display units (a rate
    kept in hertz is edited as a period in milliseconds; a custom range shows its own numbers), the unit, "OK" and
    "Set to default value". Confirming writes the host parameter through its own class, clamped into its range.
    Message thread only. */
class ControlEditorParameter : public juce::Component
{
public:
    ControlEditorParameter();
    ~ControlEditorParameter() override;

    /** Fills the row from the control and focuses the text field. */
    void setControl (const EditableParameter& editable);
    /** The unit text of the parameter's unit; "" for a null parameter. */
    juce::String getUnitString (const Parameter* dspParameter) const;
    /** Writes the typed value, then tells the delegate. */
    void onConfirm();
    /** Writes the default value, then tells the delegate. */
    void onSetToDefault();

    void resized() override;

    /** Not owned. */
    ControlEditorParameterDelegate* delegate = nullptr;

private:
    /** Whether the row edits a rate kept in hertz as a period in milliseconds. */
    bool isPeriod() const;
    /** Assigns a value in the host parameter's own units. */
    void write (float value);

    juce::AudioProcessorParameter* hostParameter = nullptr;
    Parameter* parameter = nullptr;
    bool hasCustomRange = false;
    float defaultValue = 0.0f;
    juce::String unit;
    float minValue = 0.0f;
    float maxValue = 0.0f;
    ControlParameter::Conversion fromDisplay = nullptr;
    ControlParameter::Conversion toDisplay = nullptr;

    PresetButtonLookAndFeel lookAndFeel;
    std::unique_ptr<juce::Label> nameLabel;
    std::unique_ptr<juce::TextEditor> valueEditor;
    std::unique_ptr<juce::Label> unitLabel;
    std::unique_ptr<juce::TextButton> okButton;
    std::unique_ptr<juce::TextButton> defaultButton;
};
