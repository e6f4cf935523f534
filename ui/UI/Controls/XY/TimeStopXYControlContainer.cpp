/*
 * Extends the XY cell with a trigger parameter. The constructor lends the trigger's settings to
 * the view. attach looks the trigger up through HostParameterAssignment::listen and keeps the tree
 * only on success. The destructor removes the listener from that same tree.
 */
#include "TimeStopXYControlContainer.h"

TimeStopXYControlContainer::TimeStopXYControlContainer (Parameter* x, Parameter* y, Parameter* trigger,
                                                        const std::string& label)
    : XYControlContainer<TimeStopXYControlView> (x, y, label)
{
    view->triggerDSPParameter = trigger;
    // Owned here, with the view only borrowing the pointer, so the settings live as long as the
    // cell.
    triggerSettings = std::make_unique<ParameterSettings> (trigger);
    view->triggerSettings = triggerSettings.get();
}

TimeStopXYControlContainer::~TimeStopXYControlContainer()
{
    // triggerTree is set only when listen returned a parameter, so a cell that was never attached
    // removes nothing.
    if (triggerTree != nullptr)
        triggerTree->removeParameterListener (triggerSettings->id, this);
}

void TimeStopXYControlContainer::attach (juce::AudioProcessorValueTreeState& tree)
{
    XYControlContainer<TimeStopXYControlView>::attach (tree);
    view->triggerParameter = HostParameterAssignment::listen (tree, triggerSettings->id, *this);
    if (view->triggerParameter != nullptr)
        triggerTree = &tree;
}

void TimeStopXYControlContainer::setSpeed (float speed)
{
    view->setSpeed (speed);
}

void TimeStopXYControlContainer::setIsTriggerHolding (bool holding)
{
    view->setIsTriggerHolding (holding);
}
