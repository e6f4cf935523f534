/*
 * Hosts a WaveshaperWindow that fills the cell's inner area and pushes the cell's state into it.
 * Colour and grey go straight to the window's fields. The algorithm and plot values arrive through
 * setAlgorithm and setValues and cause a repaint only when something changed. attach gives the
 * window the tree for undo and, when both drag parameters exist, looks up their host parameters by
 * name so that the window's drag can write them.
 */
#include "WaveshaperViewContainer.h"

#include "Common/Parameters/Parameter.h"

#include <cmath>

WaveshaperViewContainer::WaveshaperViewContainer (Parameter* dspParameter, const std::string& containerTitle)
    : WaveshaperViewContainer (dspParameter, nullptr, nullptr, containerTitle)
{
}

WaveshaperViewContainer::WaveshaperViewContainer (Parameter* dspParameter, Parameter* verticalDrag,
                                                  Parameter* horizontalDrag, const std::string& containerTitle)
    : UIContainer (dspParameter, containerTitle), window (std::make_unique<WaveshaperWindow>())
{
    window->verticalDragParameter = verticalDrag;
    window->horizontalDragParameter = horizontalDrag;
    addAndMakeVisible (*window);
}

WaveshaperViewContainer::~WaveshaperViewContainer() = default;

void WaveshaperViewContainer::attach (juce::AudioProcessorValueTreeState& tree)
{
    window->treeState = &tree;
    // Both must be present: a cell with only one keeps both host pointers null, so the drag and
    // the offset line stay off.
    if (window->verticalDragParameter == nullptr || window->horizontalDragParameter == nullptr)
        return;
    window->verticalDragHostParameter = tree.getParameter (window->verticalDragParameter->name);
    window->horizontalDragHostParameter = tree.getParameter (window->horizontalDragParameter->name);
}

void WaveshaperViewContainer::setMainColor (juce::Colour colour)
{
    UIContainer::setMainColor (colour);
    window->mainColour = colour;
}

void WaveshaperViewContainer::setIsGrey (bool grey)
{
    UIContainer::setIsGrey (grey);
    window->isGrey = grey;
}

void WaveshaperViewContainer::resized()
{
    UIContainer::resized();
    const float left = getLeftMargin();
    const float right = getRightMargin();
    const float top = getTopMargin();
    const float bottom = getBottomMargin();
    window->setBounds (static_cast<int> (left), static_cast<int> (top),
                       static_cast<int> (static_cast<float> (getWidth()) - (left + right)),
                       static_cast<int> (static_cast<float> (getHeight()) - (top + bottom)));
}

void WaveshaperViewContainer::setAlgorithm (WaveshaperWindow::Algorithm newAlgorithm)
{
    if (window->algorithm == newAlgorithm)
        return;
    window->algorithm = newAlgorithm;
    window->repaint();
}

void WaveshaperViewContainer::setValues (float offset, float rippleAmount, float rippleFrequency, float drive)
{
    bool changed = false;
    const auto take = [&changed] (float& stored, float value)
    {
        // A NaN or an infinity keeps the previous value, so one bad reading cannot blank the plot;
        // an equal value leaves changed false and saves the repaint.
        if (! std::isfinite (value) || value == stored)
            return;
        stored = value;
        changed = true;
    };
    take (window->offset, offset);
    take (window->rippleAmount, rippleAmount);
    take (window->rippleFrequency, rippleFrequency);
    take (window->drive, drive);
    if (changed)
        window->repaint();
}
