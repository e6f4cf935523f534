#pragma once

#include "LookAndFeel/ButtonLookAndFeel.h"
#include "StackedCurvesWindow.h"
#include "UI/Controls/Button/LeftClickButton.h"
#include "UI/Controls/Slider/SliderContainer.h"
#include "UI/Controls/UIContainer.h"

#include <memory>
#include <string>

class Parameter;

/** The cell around a window of stacked curves: the window, a vertical slider of the position parameter at its
    right, a horizontal slider of the second parameter under it and a "3D"/"2D" toggle under the vertical slider.
    The table comes from the DSP side through setTable, and the editor's tick polls it. A right click anywhere in
    the cell offers the position and the second parameter for exact value entry. */
class StackedCurvesContainer : public UIContainer
{
public:
    ~StackedCurvesContainer() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void resized() override;

    /** Binds the sliders, and gives the window the two host parameters and the kernel's feedback values. */
    void attach (juce::AudioProcessorValueTreeState& tree) override;
    void setMainColor (juce::Colour colour) override;
    void update() override;

    /** The toggle's click: writes its state into the DSP side's 3D flag and switches the window. */
    void updateVisualisationMode();

    juce::ToggleButton& getModeToggle() noexcept { return *modeToggle; }
    SliderContainer& getPositionSlider() noexcept { return *positionSlider; }
    SliderContainer& getSecondSlider() noexcept { return *secondSlider; }

protected:
    /** sliderWidthRatio and sliderHeightRatio: the sliders' thickness as parts of the inner width. */
    StackedCurvesContainer (Parameter* position, Parameter* second, const std::string& containerTitle,
                            std::unique_ptr<StackedCurvesWindow> curvesWindow, float sliderWidthRatio,
                            float sliderHeightRatio);

    /** Hands the table to the window and sets the toggle from threeD, through its click when that changes it. */
    void setCurves (const float* samples, const int* count, bool* tableChanged, bool* threeD, bool* redraw);

    std::unique_ptr<LeftClickButton<juce::ToggleButton>> modeToggle;
    ButtonLookAndFeel toggleLookAndFeel;
    std::unique_ptr<StackedCurvesWindow> window;
    std::unique_ptr<SliderContainer> positionSlider;
    std::unique_ptr<SliderContainer> secondSlider;
    bool* threeDFlag = nullptr;
    Parameter* positionParameter = nullptr;
    Parameter* secondParameter = nullptr;

private:
    const float widthRatio;
    const float heightRatio;
};
