/*
 * Creates one StepSequencerStep per parameter, with the main parameter first, and forwards attach
 * and the editor's tick to each step. resized lays out the first sequencerLength steps in equal
 * columns below the title and hides the rest. updateColors colours all steps in alternating runs
 * whose length comes from the resolution. Steps keep their own mouse handling, and the container's
 * mouseDown does nothing.
 */
#include "StepSequencerContainer.h"

#include "Common/Parameters/Parameter.h"

#include <cmath>

StepSequencerContainer::StepSequencerContainer (Parameter* p, std::vector<Parameter*> extraParameters,
                                                const std::string& label)
    : UIContainer (p, label)
{
    needsUpdate = true;
    setInterceptsMouseClicks (false, true);
    // The main parameter becomes step 0, so the indices given to blinkStep count it too.
    extraParameters.insert (extraParameters.begin(), p);
    for (auto* stepParameter : extraParameters)
    {
        auto step =
            std::make_unique<StepSequencerStep> (stepParameter, stepParameter != nullptr ? stepParameter->name : "");
        step->setDisplayTitle (false);
        addAndMakeVisible (*step);
        steps.push_back (std::move (step));
    }
}

StepSequencerContainer::~StepSequencerContainer()
{
    steps.clear();
}

void StepSequencerContainer::attach (juce::AudioProcessorValueTreeState& tree)
{
    for (auto& step : steps)
    {
        step->attach (tree);
        // Steps get the delegate as it stands at attach time, so a later change to the container's
        // delegate does not reach them.
        step->delegate = delegate;
    }
}

void StepSequencerContainer::update()
{
    UIContainer::update();
    for (auto& step : steps)
        step->update();
}

void StepSequencerContainer::mouseDown (const juce::MouseEvent&) {}

void StepSequencerContainer::setSequencerLength (int length)
{
    sequencerLength = length;
    resized();
}

void StepSequencerContainer::setResolution (float newResolution)
{
    resolution = newResolution;
    updateColors();
}

void StepSequencerContainer::blinkStep (int index)
{
    if (index >= 0 && static_cast<std::size_t> (index) < steps.size())
        steps[static_cast<std::size_t> (index)]->blinkStep();
}

void StepSequencerContainer::updateColors()
{
    // The group size is the first non-zero floor of r, 4r or 16r. r 1 gives 1, r 0.5 gives 2 (from
    // 2.0), r 0.1 gives 1 (from 1.6), and r 0.05 gives 16 because all three floor to 0.
    const auto groupSize = [] (float r)
    {
        for (const float scale : {1.0f, 4.0f, 16.0f})
        {
            // No number, or one beyond int, makes no group size: the groups then hold 16 steps.
            const float g = std::floor (scale * r);
            if (! (std::abs (g) < 1.0e6f))
                return 16;
            if (g != 0.0f)
                return static_cast<int> (g);
        }
        return 16;
    };
    const int g = groupSize (resolution);
    const juce::Colour colours[] = {juce::Colours::white, mainColour};
    // The colour toggles after every g steps: with g 4, steps 1–4 are white, 5–8 the main colour,
    // and so on, over all steps whether shown or not.
    int current = 0;
    int n = 1;
    for (auto& step : steps)
    {
        step->setColor (colours[current]);
        if (n % g == 0)
            current = 1 - current;
        ++n;
    }
}

void StepSequencerContainer::resized()
{
    UIContainer::resized();
    // Every step is hidden first, so steps beyond the length stay hidden.
    for (auto& step : steps)
        step->setVisible (false);
    if (sequencerLength < 1)
        return;

    const float left = getLeftMargin();
    const float top = getTopMargin();
    // The column width divides the inner width by the length even when fewer steps exist: 320 px
    // with length 16 gives 20 px columns.
    const float c = (static_cast<float> (getWidth()) - left - getRightMargin()) / static_cast<float> (sequencerLength);
    const auto shown = std::min (steps.size(), static_cast<std::size_t> (sequencerLength));
    for (std::size_t i = 0; i < shown; ++i)
    {
        steps[i]->setBounds (
            static_cast<int> (left + static_cast<float> (i) * c), static_cast<int> (titleHeight + top),
            static_cast<int> (c),
            static_cast<int> (static_cast<float> (getHeight()) - titleHeight - top - getBottomMargin()));
        steps[i]->setVisible (true);
    }
}
