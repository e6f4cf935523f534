#pragma once

#include "MultiCurvesComponent.h"
#include "UI/Controls/UIContainer.h"

#include <memory>
#include <string>

class ParameterUI;

/** The cell of the multi-curve oscilloscope: it holds the animation, which reads nothing from the tree or the
    kernel, and passes the delay time on. No title. Message thread. */
class MultiOscilloscopeContainer : public UIContainer
{
public:
    MultiOscilloscopeContainer (ParameterUI* feed, std::string containerTitle);
    ~MultiOscilloscopeContainer() override;

    void attach (juce::AudioProcessorValueTreeState&) override {}
    void update() override;
    void resized() override;

    /** Stores a new delay time (a NaN is ignored); the background follows at the next tick. */
    void setDelayTime (float time);

    std::unique_ptr<MultiCurvesComponent> curves;
    bool needsRepaint = false;
};
