/*
 * Assembles a stacked-curves cell from a curves window, two SliderContainers and a 2D/3D toggle,
 * and passes attach, update and colour calls on to each part. The toggle's state is mirrored into
 * a 3D flag on the DSP side that setCurves hands over, and a toggle click switches the window's
 * mode. The editor's tick reaches update because needsUpdate is set, and the window then polls the
 * DSP side. resized lays the parts out in a grid whose slider thickness follows the inner width.
 */
#include "StackedCurvesContainer.h"

#include "UI/Controls/KernelFeedback.h"

#include "Common/Parameters/Parameter.h"
#include "Common/SharedValue.h"

StackedCurvesContainer::StackedCurvesContainer (Parameter* position, Parameter* second,
                                                const std::string& containerTitle,
                                                std::unique_ptr<StackedCurvesWindow> curvesWindow,
                                                float sliderWidthRatio, float sliderHeightRatio)
    : UIContainer (position, containerTitle), modeToggle (std::make_unique<LeftClickButton<juce::ToggleButton>>()),
      window (std::move (curvesWindow)),
      positionSlider (std::make_unique<SliderContainer> (position, containerTitle, false, std::vector<std::string>{})),
      secondSlider (std::make_unique<SliderContainer> (second, containerTitle, false, std::vector<std::string>{})),
      positionParameter (position), secondParameter (second), widthRatio (sliderWidthRatio),
      heightRatio (sliderHeightRatio)
{
    // The tick must reach the window every time, since it polls the DSP side's flags and feedback.
    needsUpdate = true;
    // The window takes the whole cell: the title takes no height and is never laid out.
    showTitle = false;
    // Only the cell's sliders are shown; their own titles would take height from the strip.
    positionSlider->setDisplayTitle (false);
    secondSlider->setDisplayTitle (false);

    toggleLookAndFeel.onText = "3D";
    toggleLookAndFeel.offText = "2D";
    toggleLookAndFeel.mainColour = mainColour;
    toggleLookAndFeel.isGrey = isGrey;
    // Starts from the window's initial mode without a click, so nothing is written to the DSP side
    // yet.
    modeToggle->setToggleState (window->threeD, juce::dontSendNotification);
    modeToggle->onClick = [this] { updateVisualisationMode(); };
    // toggleLookAndFeel is declared after modeToggle and so is destroyed before it; the destructor
    // detaches it first.
    modeToggle->setLookAndFeel (&toggleLookAndFeel);

    addAndMakeVisible (*window);
    addAndMakeVisible (*positionSlider);
    addAndMakeVisible (*secondSlider);
    addAndMakeVisible (*modeToggle);

    // The vertical slider keeps only its left margin as a gap from the window; the horizontal one
    // has none.
    positionSlider->setUseMargins (true, false, false, false);
    secondSlider->setUseMargins (false, false);
    secondSlider->setIsHorizontal (true, false);
}

StackedCurvesContainer::~StackedCurvesContainer()
{
    modeToggle->setLookAndFeel (nullptr);
}

void StackedCurvesContainer::setCurves (const float* samples, const int* count, bool* tableChanged, bool* threeD,
                                        bool* redraw)
{
    window->setTable (samples, count, tableChanged, redraw);
    threeDFlag = threeD;
    if (threeD != nullptr)
        modeToggle->setToggleState (SharedValue::load (*threeD), juce::sendNotification);
}

void StackedCurvesContainer::updateVisualisationMode()
{
    const bool stacked = modeToggle->getToggleState();
    // Written before the switch, so the DSP side and the window agree once setVisualisationMode
    // raises the table flag.
    if (threeDFlag != nullptr)
        SharedValue::store (*threeDFlag, stacked);
    window->setVisualisationMode (stacked);
}

void StackedCurvesContainer::attach (juce::AudioProcessorValueTreeState& tree)
{
    // The window needs the tree to open an undo transaction on each press.
    window->treeState = &tree;
    positionSlider->attach (tree);
    secondSlider->attach (tree);
    auto* kernel = KernelFeedback::kernelOf (tree);
    if (positionParameter != nullptr)
    {
        // getParameter returns null for an unknown ID, and the window skips a null parameter when
        // the mouse sets values.
        window->positionHostParameter = tree.getParameter (positionParameter->name);
        // The window polls these values on each tick to find the current curve and the second
        // value.
        window->positionFeedback = KernelFeedback::values (kernel, positionParameter->id);
    }
    if (secondParameter != nullptr)
    {
        window->secondHostParameter = tree.getParameter (secondParameter->name);
        window->secondFeedback = KernelFeedback::values (kernel, secondParameter->id);
    }
}

void StackedCurvesContainer::update()
{
    window->update();
    positionSlider->update();
    secondSlider->update();
}

void StackedCurvesContainer::setMainColor (juce::Colour colour)
{
    UIContainer::setMainColor (colour);
    // The toggle and the window take the stored colour; the sliders repaint through their own
    // setMainColor.
    toggleLookAndFeel.mainColour = mainColour;
    window->mainColour = mainColour;
    positionSlider->setMainColor (colour);
    secondSlider->setMainColor (colour);
}

void StackedCurvesContainer::mouseDown (const juce::MouseEvent& e)
{
    // Replaces the base handler: child listening brings presses from anywhere in the cell here,
    // and the cell offers two entries instead of one.
    if (! isRightClick (e) || delegate == nullptr)
        return;
    std::vector<ControlParameter> entries;
    // Null parameters are skipped, and an empty list reaches no delegate.
    for (auto* p : {positionParameter, secondParameter})
        if (p != nullptr)
            entries.emplace_back (juce::String::fromUTF8 (convertStringForDisplay (p->name).c_str()), p);
    if (! entries.empty())
        delegate->onRightClickOnControl (entries);
}

void StackedCurvesContainer::resized()
{
    UIContainer::resized();
    const float left = getLeftMargin();
    const float top = getTopMargin();
    const float innerWidth = static_cast<float> (getWidth()) - (left + getRightMargin());
    const float innerHeight = static_cast<float> (getHeight()) - (top + getBottomMargin());
    // Both thicknesses scale with the inner width: with an inner width of 280 and both ratios 0.1,
    // each slider is 28 px thick.
    const float sw = widthRatio * innerWidth;
    const float sh = heightRatio * innerWidth;
    const auto bounds = [] (float x, float y, float w, float h)
    {
        // Truncates toward zero, so edges can fall a pixel short.
        return juce::Rectangle<int> (static_cast<int> (x), static_cast<int> (y), static_cast<int> (w),
                                     static_cast<int> (h));
    };

    window->setBounds (bounds (left, top, innerWidth - sw, innerHeight - sh));
    positionSlider->setBounds (bounds (left + innerWidth - sw, top, sw, innerHeight - sh));
    // The extra left term leaves a gap as tall as the left margin between the window and the
    // horizontal slider.
    secondSlider->setBounds (bounds (left, left + top + innerHeight - sh, innerWidth - sw, sh));
    // Shifted half a margin into the vertical slider's column and narrowed by a margin, which
    // centres the toggle under the slider.
    modeToggle->setBounds (bounds (0.5f * left + left + innerWidth - sw, left + top + innerHeight - sh, sw - left, sh));
}
