#pragma once

#include "SimpleCurveView.h"
#include "UI/Controls/Radio/RadioContainer.h"
#include "UI/Controls/UIContainer.h"

#include <atomic>
#include <memory>
#include <string>

class Parameter;
class ParameterUI;

/** The curve-amount editor's cell: a SimpleCurveView of the curve parameter, dots at the feedback values of an
    editor-only entry, and an optional switch (bottom right) whose parameter turns the curve bipolar until a
    product sets the mode itself. Its listener may run on the audio thread and only raises the view's flags. */
class SimpleCurveContainer : public UIContainer, public juce::AudioProcessorValueTreeState::Listener
{
public:
    /** dots and switchParameter may be null. */
    SimpleCurveContainer (Parameter* curve, const std::string& label, ParameterUI* dots, Parameter* switchParameter);
    ~SimpleCurveContainer() override;

    void attach (juce::AudioProcessorValueTreeState& tree) override;
    void setMainColor (juce::Colour colour) override;
    void setIsGrey (bool grey) override;
    void update() override;
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    void resized() override;

    /** From now on only this call sets the curve mode. */
    void setUseNegativeCurve (bool negative);
    /** At most 16 and the dots block's length are shown. */
    void setFeedbackValuesCount (std::size_t count);

    SimpleCurveView& getView() noexcept { return *view; }
    RadioContainer* getSwitch() noexcept { return curveSwitch.get(); }

private:
    std::unique_ptr<SimpleCurveView> view;
    std::unique_ptr<RadioContainer> curveSwitch;
    ParameterUI* dotsParameter = nullptr;
    Parameter* switchParameter = nullptr;
    std::atomic<bool> isCurveModeForced{false};
    /** The ids as the tree's listeners receive them, made once so the audio thread compares without allocating. */
    juce::String curveId;
    juce::String switchId;
};
