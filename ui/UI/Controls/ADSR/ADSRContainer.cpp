/*
 * Builds the envelope editor: the main parameter and any extra ones each get a slider, laid out in
 * equal columns, and the first four feed their positions into the shape on every change. The shape
 * is sized to span exactly those four columns. The constructor sets the value callbacks that the
 * destructor clears, and attach binds each slider to the tree. A right click maps the mouse's x to
 * a column and offers that column's parameter to the delegate.
 */
#include "ADSRContainer.h"

#include "UI/Controls/Button/LeftClickButton.h"
#include "UI/Controls/KernelFeedback.h"

#include "Common/Parameters/Parameter.h"

namespace
{
// The sliders that drive the outline (attack, decay, sustain, release); any later slider stands
// beside it.
constexpr std::size_t envelopeSliders = 4;
}

ADSRContainer::ADSRContainer (Parameter* p, std::vector<Parameter*> extraParameters, const std::string& label)
    : UIContainer (p, label)
{
    shape = std::make_unique<ADSRShape>();
    showTitle = false;
    parameters = std::move (extraParameters);
    // p goes first, so slider 0 belongs to the main parameter and the extra parameters follow in
    // their given order.
    parameters.insert (parameters.begin(), p);

    for (std::size_t i = 0; i < parameters.size(); ++i)
    {
        auto slider = std::make_unique<SliderContainer> (parameters[i], "", false, std::vector<std::string>{});
        slider->setUseMargins (false, false);
        if (i < envelopeSliders)
        {
            slider->setDisplayTitle (false);
            // Captures this; the destructor clears these callbacks before the sliders are
            // destroyed.
            slider->getSlider().onValueChange = [this] { valueDidChange(); };
        }
        else if (parameters[i] != nullptr && parameters[i]->name.find ("Velocity") != std::string::npos)
        {
            // Only a slider past the fourth whose parameter name contains "Velocity" gets this
            // title; a null parameter gets none.
            slider->setTitle ("VELOCITY");
        }
        addAndMakeVisible (*slider);
        sliders.push_back (std::move (slider));
    }
    // Added last, so the shape lies above the sliders; it takes no clicks, so the sliders under it
    // still get the mouse.
    addAndMakeVisible (*shape);
}

ADSRContainer::~ADSRContainer()
{
    // Only the first four sliders had a callback set.
    for (std::size_t i = 0; i < sliders.size() && i < envelopeSliders; ++i)
        sliders[i]->getSlider().onValueChange = nullptr;
    sliders.clear();
    shape.reset();
}

void ADSRContainer::attach (juce::AudioProcessorValueTreeState& tree)
{
    // Set only when the kernel publishes feedback values under the main parameter's id.
    if (parameter != nullptr && KernelFeedback::values (KernelFeedback::kernelOf (tree), parameter->id) != nullptr)
        needsUpdate = true;
    for (auto& slider : sliders)
        slider->attach (tree);
}

void ADSRContainer::update()
{
    for (auto& slider : sliders)
        slider->update();
}

void ADSRContainer::setMainColor (juce::Colour colour)
{
    for (auto& slider : sliders)
        slider->setMainColor (colour);
}

float ADSRContainer::getValueForParameter (int i) const
{
    if (i < 0 || static_cast<std::size_t> (i) >= sliders.size())
        return 0.0f;
    auto& slider = sliders[static_cast<std::size_t> (i)]->getSlider();
    // A proportion rather than the raw value, so the shape always gets 0 to 1 whatever the range;
    // a slider halfway along its track gives 0.5.
    return static_cast<float> (slider.valueToProportionOfLength (slider.getValue()));
}

void ADSRContainer::valueDidChange()
{
    // Same order as the sliders: 0 attack, 1 decay, 2 sustain, 3 release.
    float* fields[] = {&shape->attack, &shape->decay, &shape->sustain, &shape->release};
    for (std::size_t i = 0; i < envelopeSliders && i < sliders.size(); ++i)
        *fields[i] = getValueForParameter (static_cast<int> (i));
    repaint();
}

void ADSRContainer::mouseDown (const juce::MouseEvent& e)
{
    // Only a right click acts here, and only with a delegate; left clicks stay with the sliders.
    if (! isRightClick (e) || delegate == nullptr || sliders.empty())
        return;
    const float x = e.getEventRelativeTo (this).position.x;
    const float n = static_cast<float> (sliders.size());
    std::size_t column = 0;
    // Stops at the first column whose right edge lies beyond x; with 5 sliders, a width of 500 and
    // x = 230, the edges 100 and 200 are passed and 300 stops at column 2. An x past every edge
    // stays on the last column.
    while (column + 1 < sliders.size() && ! (static_cast<float> (column + 1) * static_cast<float> (getWidth()) / n > x))
        ++column;
    // A column whose parameter is null ignores the click.
    if (auto* p = parameters[column])
        delegate->onRightClickOnControl ({ControlParameter (juce::String::fromUTF8 (p->name.c_str()), p)});
}

void ADSRContainer::paint (juce::Graphics& g)
{
    UIContainer::paint (g);
}

void ADSRContainer::resized()
{
    UIContainer::resized();
    if (sliders.empty())
        return;

    const float topMargin = getTopMargin();
    const float top = topMargin + (showTitle ? titleHeight : 0.0f);
    const float left = getLeftMargin();
    const auto width = static_cast<float> (getWidth());
    const float w = width - 2.0f * left;
    const float bottom = static_cast<float> (getHeight()) - getBottomMargin();
    const float n = static_cast<float> (sliders.size());
    // Equal columns across the width between the side margins; a width of 410 with margins of 5
    // and five sliders gives 80 each.
    const float column = w / n;

    for (std::size_t i = 0; i < sliders.size(); ++i)
    {
        const float x = left + static_cast<float> (i) * column;
        if (i < envelopeSliders)
        {
            sliders[i]->setBounds (static_cast<int> (x), static_cast<int> (top), static_cast<int> (column),
                                   static_cast<int> (bottom - top));
        }
        else
        {
            // Sliders past the fourth move right by half of e and narrow by the same amount,
            // keeping their right edge; width 410 and n = 5 give e = 12.3. They start at the top
            // margin, ignoring the title.
            const float e = 0.15f * width / n;
            sliders[i]->setBounds (static_cast<int> (x + e / 2.0f), static_cast<int> (topMargin),
                                   static_cast<int> (column - e / 2.0f), static_cast<int> (bottom - topMargin));
        }
        // Called explicitly, so a slider whose bounds did not change lays itself out again as
        // well.
        sliders[i]->resized();
    }

    const float lineWidth = CommonLookAndFeel::getLineWidth();
    // Exactly four columns wide, starting one line width below the sliders' top.
    shape->setBounds (static_cast<int> (left), static_cast<int> (top + lineWidth), static_cast<int> (4.0f * column),
                      static_cast<int> (bottom - (top + lineWidth)));
}
