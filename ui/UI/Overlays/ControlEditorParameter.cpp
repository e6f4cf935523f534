/*
 * One row of the exact-value panel. setControl reads the host parameter's current value and
 * converts it for display: first to a period in milliseconds for a rate edited that way, then into
 * the control's custom range. It then fills in the name, value and unit. OK or Return runs
 * onConfirm, which parses the typed text, undoes those conversions in reverse and writes the
 * result; the default button writes a default instead. Both then call the delegate's onConfirm.
 */
#include "ControlEditorParameter.h"

#include "Common/Parameters/Parameter.h"
#include "Common/Text/NumberText.h"
#include "Common/Text/UnicodeText.h"
#include "LookAndFeel/CommonLookAndFeel.h"

#include <cmath>
#include <limits>
#include <string>
#include <string_view>

namespace
{
/** The host parameter's current value in its own units. */
float currentValue (juce::AudioProcessorParameter& host)
{
    // The specific classes are tried before RangedAudioParameter, which they derive from. A
    // parameter of none of these types yields its raw normalised value.
    if (auto* floatParameter = dynamic_cast<juce::AudioParameterFloat*> (&host))
        return floatParameter->get();
    if (auto* intParameter = dynamic_cast<juce::AudioParameterInt*> (&host))
        return static_cast<float> (intParameter->get());
    if (auto* boolParameter = dynamic_cast<juce::AudioParameterBool*> (&host))
        return boolParameter->get() ? 1.0f : 0.0f;
    if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (&host))
        return ranged->convertFrom0to1 (ranged->getValue());
    return host.getValue();
}

/** The number a typed text starts with, after blanks, in the classic locale and with an exponent of any length;
    "inf" and "nan" after an optional sign read as infinity and NaN; 0 when the text starts with no number. */
double typedNumber (const juce::String& text)
{
    // Examples: "  -Inf" gives minus infinity, "+nan" gives NaN (its sign is ignored), "12.5 ms"
    // gives 12.5 and "abc" gives 0.
    const auto typed = text.toStdString();
    const auto trimmed = UnicodeText::trimmed (typed);
    auto rest = trimmed;
    // The sign is noted before it is stripped, so the infinity check can restore it.
    const bool negative = ! rest.empty() && rest.front() == '-';
    if (! rest.empty() && (rest.front() == '-' || rest.front() == '+'))
        rest.remove_prefix (1);
    const auto startsWith = [rest] (const char* word)
    { return rest.size() >= 3 && UnicodeText::equalIgnoringCase (rest.substr (0, 3), word); };
    if (startsWith ("inf"))
        return negative ? -std::numeric_limits<double>::infinity() : std::numeric_limits<double>::infinity();
    if (startsWith ("nan"))
        return std::numeric_limits<double>::quiet_NaN();
    // The number is read from the trimmed text with its sign, not from rest.
    return NumberText::leadingNumber (trimmed).value_or (0.0);
}

void styleButton (juce::TextButton& button, juce::LookAndFeel& lookAndFeel, const juce::String& text,
                  juce::Colour outline)
{
    button.setLookAndFeel (&lookAndFeel);
    button.setButtonText (text);
    button.setColour (juce::TextButton::buttonColourId, Torvik::background.brighter (0.04f));
    button.setColour (juce::TextButton::textColourOnId, outline);
    button.setColour (juce::TextButton::buttonOnColourId, Torvik::background);
}
} // namespace

ControlEditorParameter::ControlEditorParameter()
    : nameLabel (std::make_unique<juce::Label>()), valueEditor (std::make_unique<juce::TextEditor>()),
      unitLabel (std::make_unique<juce::Label>()), okButton (std::make_unique<juce::TextButton>()),
      defaultButton (std::make_unique<juce::TextButton>())
{
    addAndMakeVisible (*nameLabel);
    addAndMakeVisible (*valueEditor);
    addAndMakeVisible (*okButton);
    addAndMakeVisible (*defaultButton);
    addAndMakeVisible (*unitLabel);

    nameLabel->setColour (juce::Label::textColourId, juce::Colours::white);
    nameLabel->setJustificationType (juce::Justification::centred);
    unitLabel->setColour (juce::Label::textColourId, juce::Colours::white);
    unitLabel->setJustificationType (juce::Justification::centredLeft);
    // The unit's cell is a sixth of the panel: without the label's default side borders "ms" fits at 0.8 scale.
    unitLabel->setBorderSize ({});
    unitLabel->setMinimumHorizontalScale (0.5f);

    valueEditor->setLookAndFeel (&lookAndFeel);
    valueEditor->setColour (juce::TextEditor::backgroundColourId, Torvik::background.brighter (0.04f));
    valueEditor->setColour (juce::TextEditor::outlineColourId, juce::Colours::white);
    valueEditor->setColour (juce::TextEditor::focusedOutlineColourId, Torvik::blue);
    valueEditor->setSelectAllWhenFocused (true);
    // The field is barely taller than its font at the smallest window: centre the text instead of indenting it.
    valueEditor->setIndents (4, 0);
    valueEditor->setJustification (juce::Justification::centredLeft);
    valueEditor->onReturnKey = [this] { onConfirm(); };

    styleButton (*okButton, lookAndFeel, "OK", Torvik::blue);
    styleButton (*defaultButton, lookAndFeel, "Set to default value", juce::Colour (128, 128, 128));
    okButton->onClick = [this] { onConfirm(); };
    defaultButton->onClick = [this] { onSetToDefault(); };
}

ControlEditorParameter::~ControlEditorParameter()
{
    // The children drop the shared look-and-feel and are then destroyed here in reverse order of
    // creation, rather than by the members' destructors.
    valueEditor->setLookAndFeel (nullptr);
    okButton->setLookAndFeel (nullptr);
    defaultButton->setLookAndFeel (nullptr);
    defaultButton.reset();
    okButton.reset();
    unitLabel.reset();
    valueEditor.reset();
    nameLabel.reset();
}

bool ControlEditorParameter::isPeriod() const
{
    // A rate parameter without the RateInHertz flag is shown and typed as a period in
    // milliseconds. getUnitString uses the same flag to choose "ms".
    return parameter != nullptr && parameter->unit == ParameterUnit::Rate && ! parameter->hasFlag (RateInHertz);
}

void ControlEditorParameter::setControl (const EditableParameter& editable)
{
    // The row keeps the host parameter and display settings for onConfirm and onSetToDefault. The
    // custom-range fields are assigned only when the control has a custom range; otherwise they
    // keep their earlier values.
    hostParameter = editable.hostParameter;
    const auto& control = editable.control;
    parameter = control.parameter;

    float value = hostParameter != nullptr ? currentValue (*hostParameter) : 0.0f;
    if (isPeriod())
        value = 1000.0f / value;

    hasCustomRange = control.hasCustomRange;
    if (hasCustomRange)
    {
        defaultValue = control.defaultValue;
        unit = control.unit;
        minValue = control.minValue;
        maxValue = control.maxValue;
        fromDisplay = control.fromDisplay;
        toDisplay = control.toDisplay;
        if (toDisplay != nullptr)
            toDisplay (minValue, maxValue, &value, 1);
        else
            value = minValue + value * (maxValue - minValue);
    }

    valueEditor->setText (juce::String (value), true);
    nameLabel->setText (control.name, juce::dontSendNotification);
    // A non-empty custom unit text takes precedence over the parameter's own unit.
    unitLabel->setText (hasCustomRange && unit.isNotEmpty() ? unit : getUnitString (parameter),
                        juce::dontSendNotification);

    valueEditor->toFront (false);
    // Only a component on screen can take the keyboard focus.
    if (valueEditor->isShowing())
        valueEditor->grabKeyboardFocus();
}

juce::String ControlEditorParameter::getUnitString (const Parameter* dspParameter) const
{
    if (dspParameter == nullptr)
        return {};
    // The unit is matched by its integer value; any value not listed shows no unit.
    switch (static_cast<int> (dspParameter->unit))
    {
    case 3:
        return "%";
    case 4:
        return "s";
    case 5:
        return "ms";
    case 6:
    case 11:
        return juce::String::fromUTF8 ("\xc2\xb0");
    case 7:
        // Rates match isPeriod: "ms" unless the rate is in hertz.
        return parameter != nullptr && parameter->hasFlag (RateInHertz) ? "Hz" : "ms";
    case 8:
        return "Hz";
    case 9:
        return "st";
    case 10:
        return "dB";
    default:
        return {};
    }
}

void ControlEditorParameter::onConfirm()
{
    // Text with no leading number reads as 0.
    float value = static_cast<float> (typedNumber (valueEditor->getText()));
    // The inverse of setControl's conversions, in the reverse order.
    if (hasCustomRange)
    {
        if (fromDisplay != nullptr)
            fromDisplay (minValue, maxValue, &value, 1);
        else
            value = (value - minValue) / (maxValue - minValue);
    }
    if (isPeriod())
        value = 1000.0f / value;
    write (value);
    // The delegate is told even when write changed nothing.
    if (delegate != nullptr)
        delegate->onConfirm();
}

void ControlEditorParameter::onSetToDefault()
{
    // The default comes from the custom range first, then from the DSP parameter, then from the
    // host parameter's own default.
    if (hasCustomRange)
        write (defaultValue);
    else if (parameter != nullptr)
        write (parameter->defaultValue);
    else if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (hostParameter))
        write (ranged->convertFrom0to1 (ranged->getDefaultValue()));
    if (delegate != nullptr)
        delegate->onConfirm();
}

void ControlEditorParameter::write (float value)
{
    // A value no conversion could make sense of changes nothing.
    if (hostParameter == nullptr || std::isnan (value))
        return;

    // Each host parameter is written through its own class, snapped into its range; the host hears of it only
    // when the value changes.
    if (auto* floatParameter = dynamic_cast<juce::AudioParameterFloat*> (hostParameter))
        *floatParameter = juce::jlimit (floatParameter->range.start, floatParameter->range.end, value);
    else if (auto* intParameter = dynamic_cast<juce::AudioParameterInt*> (hostParameter))
    {
        const auto range = intParameter->getRange();
        // For a range of 0 to 4, 2.6 is rounded to 3, and 9 is first clamped to 4.
        const float clamped =
            juce::jlimit (static_cast<float> (range.getStart()), static_cast<float> (range.getEnd()), value);
        *intParameter = static_cast<int> (std::round (clamped));
    }
    else if (auto* boolParameter = dynamic_cast<juce::AudioParameterBool*> (hostParameter))
        *boolParameter = juce::jlimit (0.0f, 1.0f, value) >= 0.5f;
    else if (auto* ranged = dynamic_cast<juce::RangedAudioParameter*> (hostParameter))
    {
        const auto& range = ranged->getNormalisableRange();
        const float normalised = ranged->convertTo0to1 (juce::jlimit (range.start, range.end, value));
        if (normalised != ranged->getValue())
            ranged->setValueNotifyingHost (normalised);
    }
    else
    {
        // A parameter without a range of its own takes the value as already normalised, clamped to
        // 0..1.
        const float normalised = juce::jlimit (0.0f, 1.0f, value);
        if (normalised != hostParameter->getValue())
            hostParameter->setValueNotifyingHost (normalised);
    }
}

void ControlEditorParameter::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // The row is cut into thirds. The name fills the top; the value field (half the width), the
    // unit (a sixth) and OK (a third) share the middle; the default button spans the bottom. For
    // 300 by 150 the field is (4, 54, 146, 42), the unit (154, 54, 46, 42), OK (204, 54, 92, 42)
    // and the default button (4, 104, 292, 42).
    const int third = h / 3;
    nameLabel->setBounds (0, 0, w, third);
    valueEditor->setBounds (4, third + 4, w / 2 - 4, third - 8);
    unitLabel->setBounds (w / 2 + 4, third + 4, w / 6 - 4, third - 8);
    okButton->setBounds (2 * w / 3 + 4, third + 4, w / 3 - 8, third - 8);
    defaultButton->setBounds (4, 2 * h / 3 + 4, w - 8, third - 8);

    const auto light = Torvik::getFontLight();
    const float fh = static_cast<float> (h);
    // Fonts scale with the row's height: at 150 pixels, 37.5 for the name and 30 for the value and
    // unit.
    nameLabel->setFont (light.withHeight (0.25f * fh));
    unitLabel->setFont (light.withHeight (0.2f * fh));
    valueEditor->applyFontToAllText (light.withHeight (0.2f * fh));
}
