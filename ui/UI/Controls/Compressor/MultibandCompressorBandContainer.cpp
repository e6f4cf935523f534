/*
 * Connects one compressor band's view to its two threshold parameters and its published levels.
 * attach binds the view to the tree and listens to both thresholds. parameterChanged only raises
 * an atomic flag, which update consumes on the message thread while also polling the two feedback
 * floats into the view. The compute methods turn the mute, solo and compressor states into the
 * flags the view reads by pointer, so they must run after those states change.
 */
#include "MultibandCompressorBandContainer.h"

#include "Common/Parameters/Parameter.h"
#include "Common/SharedValue.h"
#include "CompressorDrawing.h"
#include "UI/Controls/HostParameterAssignment.h"

#include <cmath>
#include <limits>

namespace
{
Parameter* at (const std::vector<Parameter*>& parameters, std::size_t index)
{
    // An index past the end gives null, so a short list leaves that threshold missing.
    return index < parameters.size() ? parameters[index] : nullptr;
}

/** A published level: NaN counts as the lowest level. */
float levelAtIntake (float value)
{
    // Mapping NaN to one fixed value lets the comparison in update treat a steady NaN as unchanged
    // instead of repainting each time.
    return std::isnan (value) ? std::numeric_limits<float>::lowest() : value;
}
} // namespace

MultibandCompressorBandContainer::MultibandCompressorBandContainer (std::vector<Parameter*> thresholds,
                                                                    std::string containerTitle)
    : UIContainer (at (thresholds, 0), std::move (containerTitle)),
      view (std::make_unique<MultibandCompressorBandView> (&bandPeakIsGrey, &thresholdsAreGrey, &thresholdsDisplay)),
      lowerThresholdParameter (at (thresholds, 0)), upperThresholdParameter (at (thresholds, 1))
{
    addAndMakeVisible (*view);
}

MultibandCompressorBandContainer::~MultibandCompressorBandContainer()
{
    // Listeners exist only once attach has set treeState, so a band that was never attached
    // removes nothing.
    if (view->treeState != nullptr)
        for (auto* p : {lowerThresholdParameter, upperThresholdParameter})
            if (p != nullptr)
                view->treeState->removeParameterListener (p->name, this);
}

void MultibandCompressorBandContainer::attach (juce::AudioProcessorValueTreeState& tree)
{
    view->treeState = &tree;
    const auto bind = [&] (Parameter* p) -> juce::AudioParameterFloat*
    {
        if (p == nullptr)
            return nullptr;
        // A parameter that is not an AudioParameterFloat gives null here, which leaves the view
        // unable to edit.
        return dynamic_cast<juce::AudioParameterFloat*> (HostParameterAssignment::listen (tree, p->name, *this));
    };
    view->lowerThreshold = bind (lowerThresholdParameter);
    view->upperThreshold = bind (upperThresholdParameter);
}

void MultibandCompressorBandContainer::parameterChanged (const juce::String&, float)
{
    // Nothing is drawn here; update does the drawing on the message thread.
    needsRepaint = true;
}

void MultibandCompressorBandContainer::update()
{
    if (bandFeedback != nullptr)
    {
        const float marker = levelAtIntake (SharedValue::load (bandFeedback[0]));
        const float peak = levelAtIntake (SharedValue::load (bandFeedback[1]));
        // Only a change in either level triggers a repaint.
        if (marker != view->markerValue || peak != view->peakValue)
        {
            view->markerValue = marker;
            view->peakValue = peak;
            view->repaint();
        }
    }
    // exchange clears the flag as it reads it, so each batch of parameter changes gives one
    // repaint.
    if (needsRepaint.exchange (false))
        view->repaint();
}

void MultibandCompressorBandContainer::setMainColor (juce::Colour colour)
{
    UIContainer::setMainColor (colour);
    view->mainColour = colour;
}

void MultibandCompressorBandContainer::setIsGrey (bool grey)
{
    UIContainer::setIsGrey (grey);
    view->isGrey = grey;
}

void MultibandCompressorBandContainer::setTransparency (bool transparent)
{
    view->setBandTransparency (transparent);
}

void MultibandCompressorBandContainer::computeBandData()
{
    computeBandPeakIsGrey();
    computeThresholdsDisplay();
    computeThresholdsAreGrey();
    // The view reads the new flags only when it paints, so a repaint is requested here.
    needsRepaint = true;
}

void MultibandCompressorBandContainer::computeBandPeakIsGrey()
{
    // Soloing another band or muting this one greys both the peak and the thresholds. The
    // compressor state only decides whether the thresholds are shown.
    bandPeakIsGrey = otherBandSoloed || mute;
}

void MultibandCompressorBandContainer::computeThresholdsDisplay()
{
    thresholdsDisplay = compressorState;
}

void MultibandCompressorBandContainer::computeThresholdsAreGrey()
{
    thresholdsAreGrey = mute || otherBandSoloed;
}

void MultibandCompressorBandContainer::mouseDown (const juce::MouseEvent& event)
{
    // Only a right click with a delegate set opens exact entry; left clicks do nothing here.
    if (! event.mods.isRightButtonDown() || delegate == nullptr)
        return;
    std::vector<ControlParameter> offered;
    for (auto* p : {lowerThresholdParameter, upperThresholdParameter})
        if (p != nullptr)
            offered.emplace_back (juce::String::fromUTF8 (convertStringForDisplay (p->name).c_str()), p);
    delegate->onRightClickOnControl (std::move (offered));
}

void MultibandCompressorBandContainer::resized()
{
    UIContainer::resized();
    view->setBounds (CompressorDrawing::viewBounds (*this));
}
