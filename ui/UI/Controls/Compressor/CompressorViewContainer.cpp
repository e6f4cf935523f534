/*
 * Puts a CompressorWindow inside a container. attach hands the window the tree, pointers into the
 * kernel's feedback block for the feed parameter, and the two float host parameters looked up by
 * name. update passes each refresh on to the window, and resized places it in the cell's view
 * bounds.
 */
#include "CompressorViewContainer.h"

#include "Common/Parameters/Parameter.h"
#include "Common/Parameters/ParameterUI.h"
#include "CompressorDrawing.h"
#include "UI/Controls/KernelFeedback.h"

namespace
{
// The block holds threshold, slope, knee, level and make-up gain in this order.
constexpr int blockLength = 5;

juce::AudioParameterFloat* floatParameter (juce::AudioProcessorValueTreeState& tree, const Parameter* p)
{
    // Null when p is null, when the tree has no parameter of that name, or when that parameter is
    // not a float.
    return p != nullptr ? dynamic_cast<juce::AudioParameterFloat*> (tree.getParameter (p->name)) : nullptr;
}
} // namespace

CompressorViewContainer::CompressorViewContainer (ParameterUI* feed, Parameter* first, Parameter* second,
                                                  std::string containerTitle)
    : UIContainer (feed, std::move (containerTitle)), window (std::make_unique<CompressorWindow>()),
      firstParameter (first), secondParameter (second)
{
    addAndMakeVisible (*window);
    // Set unconditionally, so the container takes updates whether or not attach finds a feedback
    // block.
    needsUpdate = true;
}

CompressorViewContainer::~CompressorViewContainer() = default;

void CompressorViewContainer::attach (juce::AudioProcessorValueTreeState& tree)
{
    window->treeState = &tree;
    // Read only when the feed declares at least five values; otherwise the window's sources are
    // left as they were.
    const float* block = parameter != nullptr && parameter->valueCount >= blockLength
                             ? KernelFeedback::values (KernelFeedback::kernelOf (tree), parameter->id)
                             : nullptr;
    if (block != nullptr)
    {
        // Pointers into the kernel's block rather than copies, so the window reads current values
        // on each update.
        window->thresholdSource = block;
        window->slopeSource = block + 1;
        window->kneeSource = block + 2;
        window->levelSource = block + 3;
        window->makeupGainSource = block + 4;
    }
    window->firstParameter = floatParameter (tree, firstParameter);
    window->secondParameter = floatParameter (tree, secondParameter);
}

void CompressorViewContainer::setMainColor (juce::Colour colour)
{
    UIContainer::setMainColor (colour);
    // The window keeps its own colour for drawing.
    window->mainColour = colour;
}

void CompressorViewContainer::update()
{
    UIContainer::update();
    // The container updates first, then the window.
    window->update();
}

void CompressorViewContainer::resized()
{
    UIContainer::resized();
    window->setBounds (CompressorDrawing::viewBounds (*this));
}
