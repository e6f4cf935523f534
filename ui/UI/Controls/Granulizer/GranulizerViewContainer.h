#pragma once

#include "GrainsComponent.h"
#include "GranulizerViewBackground.h"
#include "UI/Controls/UIContainer.h"

#include <memory>
#include <string>

class ParameterUI;

/** The grain view cell: a granular sampler's grains drawn over a receding floor grid, animated at 30 frames per
    second. The sampler hands its grains over through setGrains; the cell listens to no parameter. */
class GranulizerViewContainer : public UIContainer
{
public:
    /** mainParameter: used for the title and right clicks only. */
    GranulizerViewContainer (ParameterUI* mainParameter, const std::string& label);
    ~GranulizerViewContainer() override;

    /** Message thread: count pointers to ten floats each (see GrainsComponent::setGrains). */
    void setGrains (int count, float** grains);

    void attach (juce::AudioProcessorValueTreeState&) override {}
    void paint (juce::Graphics&) override {}
    void resized() override;

    std::unique_ptr<GranulizerViewBackground> background;
    std::unique_ptr<GrainsComponent> grainsComponent;
};
