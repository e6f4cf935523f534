/*
 * Hosts the grain view: the floor grid and the animated grains share one area below the title, and
 * grains handed to setGrains go straight to the grains component.
 */
#include "GranulizerViewContainer.h"

#include "Common/Parameters/ParameterUI.h"

GranulizerViewContainer::GranulizerViewContainer (ParameterUI* mainParameter, const std::string& label)
    : UIContainer (mainParameter, label)
{
    background = std::make_unique<GranulizerViewBackground>();
    grainsComponent = std::make_unique<GrainsComponent>();
    addAndMakeVisible (*background);
    // Added after the background, so the grains paint over the grid.
    addAndMakeVisible (*grainsComponent);
}

GranulizerViewContainer::~GranulizerViewContainer()
{
    grainsComponent.reset();
    background.reset();
}

void GranulizerViewContainer::setGrains (int count, float** grains)
{
    grainsComponent->setGrains (count, grains);
}

void GranulizerViewContainer::resized()
{
    UIContainer::resized();
    const float left = getLeftMargin();
    const float top = getTopMargin();
    // The area leaves out the margins and the title strip; both children get the same bounds, so
    // the grains stand in the grid's perspective.
    const juce::Rectangle<int> area (
        static_cast<int> (left), static_cast<int> (top + titleHeight),
        static_cast<int> (static_cast<float> (getWidth()) - (left + getRightMargin())),
        static_cast<int> (static_cast<float> (getHeight()) - titleHeight - (top + getBottomMargin())));
    background->setBounds (area);
    grainsComponent->setBounds (area);
}
