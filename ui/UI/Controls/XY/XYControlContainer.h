#pragma once

#include "UI/Controls/Button/LeftClickButton.h"
#include "UI/Controls/HostParameterAssignment.h"
#include "UI/Controls/KernelFeedback.h"
#include "UI/Controls/UIContainer.h"
#include "XYControlView.h"

#include "Common/Parameters/Parameter.h"

#include <memory>
#include <string>
#include <vector>

/** A cell holding a pad of type V (an XYControlView or a view derived from it) over an X and a Y parameter. It
    listens to both: a change (on any thread) only moves the stored position and raises the view's repaint flag,
    which the editor's tick applies. A right click anywhere in the cell offers X and then Y for exact value entry.
    A parameter that the tree lacks is left out: the pad neither reads nor writes it. */
template <typename V> class XYControlContainer : public UIContainer, public juce::AudioProcessorValueTreeState::Listener
{
public:
    XYControlContainer (Parameter* x, Parameter* y, const std::string& label) : UIContainer (x, label)
    {
        view = std::make_unique<V>();
        needsUpdate = true;
        addAndMakeVisible (*view);
        view->xDSPParameter = x;
        view->yDSPParameter = y;
        xSettings = std::make_unique<ParameterSettings> (x);
        ySettings = std::make_unique<ParameterSettings> (y);
        view->xSettings = xSettings.get();
        view->ySettings = ySettings.get();
    }

    ~XYControlContainer() override
    {
        if (view->treeState != nullptr)
        {
            view->treeState->removeParameterListener (xSettings->id, this);
            view->treeState->removeParameterListener (ySettings->id, this);
        }
        view.reset();
    }

    void attach (juce::AudioProcessorValueTreeState& tree) override
    {
        view->xParameter = tree.getParameter (xSettings->id);
        view->yParameter = tree.getParameter (ySettings->id);
        view->initCurrentValues();
        if (view->xParameter != nullptr)
            tree.addParameterListener (xSettings->id, this);
        if (view->yParameter != nullptr)
            tree.addParameterListener (ySettings->id, this);
        view->treeState = &tree;
        auto* kernel = KernelFeedback::kernelOf (tree);
        if (view->xDSPParameter != nullptr)
            view->xFeedback = KernelFeedback::values (kernel, view->xDSPParameter->id);
        if (view->yDSPParameter != nullptr)
            view->yFeedback = KernelFeedback::values (kernel, view->yDSPParameter->id);
    }

    void setMainColor (juce::Colour colour) override
    {
        UIContainer::setMainColor (colour);
        view->mainColour = colour;
    }

    void setIsGrey (bool grey) override
    {
        UIContainer::setIsGrey (grey);
        view->isGrey = grey;
    }

    void update() override { view->update(); }

    /** Any thread: stores and flags only. */
    void parameterChanged (const juce::String& parameterID, float newValue) override
    {
        view->parameterChanged (parameterID, newValue);
        view->needsRepaint = true;
    }

    void mouseDown (const juce::MouseEvent& e) override
    {
        if (! isRightClick (e) || delegate == nullptr)
            return;
        std::vector<ControlParameter> entries;
        entries.emplace_back (juce::String (convertStringForDisplay (xSettings->id)), view->xDSPParameter);
        entries.emplace_back (juce::String (convertStringForDisplay (ySettings->id)), view->yDSPParameter);
        delegate->onRightClickOnControl (entries);
    }

    void resized() override
    {
        UIContainer::resized();
        const float l = getLeftMargin();
        const float t = getTopMargin();
        view->setBounds (static_cast<int> (l), static_cast<int> (t + titleHeight),
                         static_cast<int> (static_cast<float> (getWidth()) - l - getRightMargin()),
                         static_cast<int> (static_cast<float> (getHeight()) - t - getBottomMargin() - titleHeight));
    }

    V& getView() noexcept { return *view; }
    const V& getView() const noexcept { return *view; }

protected:
    std::unique_ptr<V> view;
    std::unique_ptr<ParameterSettings> xSettings;
    std::unique_ptr<ParameterSettings> ySettings;
};
