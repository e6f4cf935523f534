#pragma once

#include "UI/Controls/UIContainer.h"
#include "WaveshaperWindow.h"

#include <memory>
#include <string>

class Parameter;

/** A cell that plots a waveshaper's transfer curve in a WaveshaperWindow. Its parameter only names it and is
    offered on a right click; what it shows comes from setAlgorithm and setValues, called by the view's owner on the
    message thread. Built with two drag parameters it shows the offset line and lets a drag set them. */
class WaveshaperViewContainer : public UIContainer
{
public:
    WaveshaperViewContainer (Parameter* dspParameter, const std::string& containerTitle);
    WaveshaperViewContainer (Parameter* dspParameter, Parameter* verticalDrag, Parameter* horizontalDrag,
                             const std::string& containerTitle);
    ~WaveshaperViewContainer() override;

    /** Finds the two drag parameters' host parameters; no listener, no attachment. */
    void attach (juce::AudioProcessorValueTreeState& tree) override;
    /** No repaint: the colour shows at the next paint. */
    void setMainColor (juce::Colour colour) override;
    void setIsGrey (bool grey) override;
    void resized() override;

    /** Repaints only when the algorithm changes. */
    void setAlgorithm (WaveshaperWindow::Algorithm newAlgorithm);
    /** Plot values; a non-finite one is ignored, and the window repaints once when any stored value changed. */
    void setValues (float offset, float rippleAmount, float rippleFrequency, float drive);

    WaveshaperWindow& getWindow() noexcept { return *window; }

private:
    std::unique_ptr<WaveshaperWindow> window;
};
