#pragma once

#include "StepSequencerStep.h"
#include "UI/Controls/UIContainer.h"

#include <memory>
#include <string>
#include <vector>

class Parameter;

/** A row of step bars, one per parameter, of which the first sequencerLength are shown in equal columns. The
    bars are coloured in alternating groups (white first, then the main colour) that follow a rhythmic resolution,
    and a step flashes when a product's editor says its sequencer plays it. The container itself takes no clicks:
    each step handles its own, and a right click on a step offers that step's parameter for exact value entry. */
class StepSequencerContainer : public UIContainer
{
public:
    StepSequencerContainer (Parameter* p, std::vector<Parameter*> extraParameters, const std::string& label);
    ~StepSequencerContainer() override;

    void attach (juce::AudioProcessorValueTreeState& tree) override;
    void update() override;
    void resized() override;
    void mouseDown (const juce::MouseEvent& e) override;

    /** Shows the first length steps (those that exist); 0 or less shows none. */
    void setSequencerLength (int length);
    void setResolution (float newResolution);
    /** Starts the flash of step index; an index without a step is ignored. */
    void blinkStep (int index);
    void updateColors();

    std::size_t getStepCount() const noexcept { return steps.size(); }
    StepSequencerStep& getStep (std::size_t i) { return *steps.at (i); }

private:
    std::vector<std::unique_ptr<StepSequencerStep>> steps;
    int sequencerLength = 16;
    float resolution = 1.0f;
};
