/*
 * Holds a curve animation filling the area inside the margins and hands it the delay time. A real
 * change only sets a flag, which the next update turns into one repaint.
 */
#include "MultiOscilloscopeContainer.h"

#include "Common/Parameters/ParameterUI.h"

#include <cmath>

MultiOscilloscopeContainer::MultiOscilloscopeContainer (ParameterUI* feed, std::string containerTitle)
    : UIContainer (feed, std::move (containerTitle)), curves (std::make_unique<MultiCurvesComponent>())
{
    needsRepaint = false;
    needsUpdate = true;
    addAndMakeVisible (*curves);
}

MultiOscilloscopeContainer::~MultiOscilloscopeContainer() = default;

void MultiOscilloscopeContainer::setDelayTime (float time)
{
    // A NaN or an unchanged time stores nothing and schedules no repaint.
    if (std::isnan (time) || time == curves->delayTime)
        return;
    curves->delayTime = time;
    needsRepaint = true;
}

void MultiOscilloscopeContainer::update()
{
    if (! needsRepaint)
        return;
    repaint();
    // Cleared after the repaint, so each change repaints once.
    needsRepaint = false;
}

void MultiOscilloscopeContainer::resized()
{
    const float l = getLeftMargin();
    const float t = getTopMargin();
    // The animation gets the whole area inside the margins; no room is kept for a title.
    curves->setBounds (static_cast<int> (l), static_cast<int> (t),
                       static_cast<int> (static_cast<float> (getWidth()) - (l + getRightMargin())),
                       static_cast<int> (static_cast<float> (getHeight()) - (t + getBottomMargin())));
}
