#pragma once

#include "TimeStopXYControlView.h"
#include "XYControlContainer.h"

#include <memory>
#include <string>

class Parameter;

/** The time-stop pad's cell: the XY cell over X and Y plus the trigger parameter that a press engages. A right
    click offers X and Y for exact entry, not the trigger. Speed and holding state come from the owner's editor. */
class TimeStopXYControlContainer : public XYControlContainer<TimeStopXYControlView>
{
public:
    TimeStopXYControlContainer (Parameter* x, Parameter* y, Parameter* trigger, const std::string& label);
    ~TimeStopXYControlContainer() override;

    void attach (juce::AudioProcessorValueTreeState& tree) override;

    /** Message thread. */
    void setSpeed (float speed);
    /** Message thread. */
    void setIsTriggerHolding (bool holding);

private:
    std::unique_ptr<ParameterSettings> triggerSettings;
    juce::AudioProcessorValueTreeState* triggerTree = nullptr;
};
