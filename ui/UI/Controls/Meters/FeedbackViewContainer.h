#pragma once

#include "Common/Parameters/ParameterUI.h"
#include "UI/Controls/KernelFeedback.h"
#include "UI/Controls/UIContainer.h"

#include <memory>
#include <string>

/** A cell whose view shows the feedback block of an editor-only value of the kernel, polled on every editor tick:
    the common part of the meter and LED cells. View has setValues (first float, count), update() and mainColour. */
template <typename View>
class FeedbackViewContainer : public UIContainer
{
public:
    FeedbackViewContainer (ParameterUI* value, const std::string& containerTitle)
        : UIContainer (value, containerTitle), view (std::make_unique<View>())
    {
        needsUpdate = true;
        addAndMakeVisible (*view);
    }

    /** Takes the kernel's feedback block of the value. */
    void attach (juce::AudioProcessorValueTreeState& tree) override
    {
        if (parameter == nullptr)
            return;
        view->setValues (KernelFeedback::values (KernelFeedback::kernelOf (tree), parameter->id),
                         parameter->valueCount);
    }

    void setMainColor (juce::Colour colour) override
    {
        UIContainer::setMainColor (colour);
        view->mainColour = mainColour;
    }

    void update() override { view->update(); }

    View& getView() noexcept { return *view; }

protected:
    std::unique_ptr<View> view;
};
