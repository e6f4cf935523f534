/*
 * Lays out sixteen CurveSequencerStep components under one CurveSequencerGrid and passes the
 * product's settings to them. ownedSteps owns the steps, while the grid holds raw pointers to them
 * in step order, which getStep reads. A step reports a new value through onValueSet, and link then
 * moves the end point of the previous active step, wrapping from step 0 to the last one. update
 * moves the playhead marker before every step runs its own update.
 */
#include "CurveSequencerContainer.h"

#include "UI/Controls/Button/LeftClickButton.h"

#include "Common/Parameters/Parameter.h"
#include "Common/SharedValue.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr int stepCount = 16;
} // namespace

CurveSequencerContainer::CurveSequencerContainer (Parameter* mainParameter, std::vector<Parameter*> stepParameters,
                                                  std::string containerTitle)
    : UIContainer (mainParameter, std::move (containerTitle)), grid (std::make_unique<CurveSequencerGrid>())
{
    needsUpdate = true;

    std::vector<Parameter*> all{mainParameter};
    all.insert (all.end(), stepParameters.begin(), stepParameters.end());
    // Only exactly 32 parameters, sixteen values then sixteen curves, enable curves; curve i is
    // then all[i + 16].
    const bool withCurves = all.size() == 2 * stepCount;
    shapeRatio = withCurves ? 0.88f : 1.0f;

    for (int i = 0; i < stepCount; ++i)
    {
        const auto at = static_cast<std::size_t> (i);
        auto* valueParameter = at < all.size() ? all[at] : nullptr;
        auto* curveParameter = withCurves ? all[at + stepCount] : nullptr;
        auto step = std::make_unique<CurveSequencerStep> (i, valueParameter, curveParameter);
        step->delegate = this;
        step->shapeRatio = shapeRatio;
        grid->steps.push_back (step.get());
        addAndMakeVisible (*step);
        ownedSteps.push_back (std::move (step));
    }

    grid->shapeRatio = shapeRatio;
    addAndMakeVisible (*grid);
}

CurveSequencerContainer::~CurveSequencerContainer()
{
    ownedSteps.clear();
    grid.reset();
}

void CurveSequencerContainer::attach (juce::AudioProcessorValueTreeState& tree)
{
    grid->treeState = &tree;
    for (auto& step : ownedSteps)
        step->attach (tree);
}

void CurveSequencerContainer::mouseDown (const juce::MouseEvent& event)
{
    // Only a right click with a delegate is handled here. It offers the step parameter under the
    // pointer as one ControlParameter without a custom range.
    if (! isRightClick (event) || delegate == nullptr)
        return;
    if (auto* stepParameter = grid->getParameterForTouchEvent (event))
        delegate->onRightClickOnControl (
            {ControlParameter (juce::String::fromUTF8 (stepParameter->name.c_str()), stepParameter)});
}

void CurveSequencerContainer::paint (juce::Graphics&) {}

void CurveSequencerContainer::resized()
{
    UIContainer::resized();

    const float top = getTopMargin() + titleHeight;
    const int x0 = static_cast<int> (getLeftMargin());
    const int y0 = static_cast<int> (top);
    const int w = static_cast<int> (static_cast<float> (getWidth()) - getLeftMargin() - getRightMargin());
    const int h = static_cast<int> (static_cast<float> (getHeight()) - top - getBottomMargin());
    grid->setBounds (x0, y0, w, h);

    // Steps start at floor(k * stepWidth) and are ceil(stepWidth) wide, leaving no gap. With w =
    // 100 and three steps they start at 0, 33 and 66, each 34 wide. Steps past the length land
    // beyond the grid and are hidden.
    const float stepWidth = static_cast<float> (w) / static_cast<float> (sequencerLength);
    for (int k = 0; k < stepCount; ++k)
    {
        auto& step = *ownedSteps[static_cast<std::size_t> (k)];
        step.setBounds (x0 + static_cast<int> (std::floor (static_cast<float> (k) * stepWidth)), y0,
                        static_cast<int> (std::ceil (stepWidth)), h);
        step.setVisible (k < sequencerLength);
    }
}

void CurveSequencerContainer::setMainColor (juce::Colour colour)
{
    UIContainer::setMainColor (colour);
    for (auto& step : ownedSteps)
        step->setColor (colour);
    updateColors();
}

void CurveSequencerContainer::setIsGrey (bool grey)
{
    UIContainer::setIsGrey (grey);
    for (auto& step : ownedSteps)
        step->setIsGrey (grey);
    grid->isGrey = grey;
}

void CurveSequencerContainer::update()
{
    // Positions outside 0..16 leave the marker where it is, and NaN does too because both
    // comparisons fail.
    if (! isGrey && playhead != nullptr)
    {
        const float position = SharedValue::load (playhead[0]);
        const float valueThere = SharedValue::load (playhead[1]);
        const float whole = std::floor (position);
        if (whole >= 0.0f && whole < static_cast<float> (stepCount))
        {
            // Position 5.25 selects step 5 with the marker a quarter into it. The previous step's
            // marker is cleared with -1 when the playhead moves on.
            auto* step = ownedSteps[static_cast<std::size_t> (whole)].get();
            if (playheadStep != nullptr && playheadStep != step)
            {
                playheadStep->playheadPosition = -1.0f;
                playheadStep->needsRepaint = true;
            }
            const float within = position - whole;
            if (step->playheadPosition != within || step->playheadValue != valueThere)
            {
                step->playheadPosition = within;
                step->playheadValue = valueThere;
                step->needsRepaint = true;
            }
            playheadStep = step;
        }
    }
    for (auto& step : ownedSteps)
        step->update();
}

void CurveSequencerContainer::setSequencerLength (int n)
{
    // The layout divides by the length and the grid clamps to it: keep it to the steps there are.
    sequencerLength = juce::jlimit (1, stepCount, n);
    grid->setLength (sequencerLength);
    // Relinks every active step for the new length; step 0's predecessor becomes the last active
    // step.
    for (int i = 0; i < sequencerLength; ++i)
        link (i == 0 ? sequencerLength - 1 : i - 1, i, getStep (i).value.load());
    resized();
}

void CurveSequencerContainer::onValueSet (int index, float value)
{
    // Hidden steps move no neighbour. The previous step repaints because its end point moved.
    if (index >= sequencerLength)
        return;
    const int previous = index == 0 ? sequencerLength - 1 : index - 1;
    link (previous, index, value);
    getStep (previous).repaint();
}

void CurveSequencerContainer::link (int p, int i, float startValue)
{
    // A ramp-down step begins at 1 whatever its value, so the step before it ends at 1.
    const bool startsAtTop = getStep (i).curve.load() == CurveSequencerStepFooter::CurveRampDown;
    getStep (p).nextValue = startsAtTop ? 1.0f : startValue;
}

void CurveSequencerContainer::setResolution (float r)
{
    resolution = r;
    updateColors();
    repaint();
}

void CurveSequencerContainer::updateColors()
{
    // Takes the coarsest scale that yields at least one step. Resolution 4 gives groups of 4, 0.5
    // gives 2, and 0.1 gives 0, then 0, then floor(1.6) = 1. A size that is still not positive
    // makes one group of sixteen.
    int groupSize = static_cast<int> (std::floor (resolution));
    if (groupSize == 0)
        groupSize = static_cast<int> (std::floor (4.0f * resolution));
    if (groupSize == 0)
        groupSize = static_cast<int> (std::floor (16.0f * resolution));
    if (groupSize <= 0)
        groupSize = stepCount;

    const juce::Colour shades[] = {mainColour, mainColour.darker (0.3f)};
    int shade = 0;
    for (int k = 0; k < stepCount; ++k)
    {
        getStep (k).setColor (shades[shade]);
        if ((k + 1) % groupSize == 0)
            shade = 1 - shade;
    }
}

void CurveSequencerContainer::setRandomness (float r)
{
    randomness = r;
    for (auto& step : ownedSteps)
        step->setRange (r);
}

void CurveSequencerContainer::setSnap (bool shouldSnap)
{
    grid->snap = shouldSnap;
}

void CurveSequencerContainer::setLines (std::vector<CurveSequencerGrid::Line> newLines)
{
    grid->setLines (newLines);
}

void CurveSequencerContainer::setReferecenceValues (float reference, float baseline)
{
    grid->referenceValue = reference;
    for (auto& step : ownedSteps)
        step->baselineValue = baseline;
}

void CurveSequencerContainer::setAmount (float newAmount)
{
    grid->setAmount (newAmount);
}

void CurveSequencerContainer::setStepsRange (float minimum, float maximum)
{
    // Equal ends would divide by zero here and in every later mapping.
    if (minimum == maximum)
        return;
    for (auto& step : ownedSteps)
    {
        // Maps each stored value from the new range onto 0..1; with -1 and 1, a value of 0 becomes
        // 0.5.
        step->value = (step->value.load() - minimum) / (maximum - minimum);
        step->minimum = minimum;
        step->maximum = maximum;
    }
}

void CurveSequencerContainer::blinkStep (int i)
{
    if (i < 0 || i >= stepCount)
        return;
    // Resolution 4 gives 3, and resolution 24 gives 0.5, raised to 1.
    getStep (i).blinkStep (std::max (12.0f / resolution, 1.0f));
}

void CurveSequencerContainer::reset()
{
    // Every step, hidden or not, gets the grid's reference value through its own setValue.
    for (auto& step : ownedSteps)
        step->setValue (grid->referenceValue);
}
