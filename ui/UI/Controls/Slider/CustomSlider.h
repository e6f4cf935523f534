#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_basics/juce_gui_basics.h>

/** The slider of every slider and knob container. A right press is left to the enclosing container, which opens
    exact value entry; the press, its drag, its release and a right double-click never move the slider. (The
    framework's slider keeps its drag flag from the last left press, so a right drag would otherwise move it
    without a change gesture.)

    Bound to a parameter tree, the slider records the tree's pending values at the start of each drag, before the
    tree's slider attachment opens the drag's undo transaction: a drag that follows the last gesture before the
    tree's timer ran is still an undo step of its own. */
class CustomSlider : public juce::Slider
{
public:
    CustomSlider() = default;
    explicit CustomSlider (const juce::String& name);

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;

    /** The tree whose pending values each drag records first; null (the default) for none. Not owned. */
    void setParameterTree (juce::AudioProcessorValueTreeState* tree) noexcept { parameterTree = tree; }

protected:
    /** Every drag start, the double-click's reset and the wheel's included, comes here before the listeners. */
    void startedDragging() override;

private:
    juce::AudioProcessorValueTreeState* parameterTree = nullptr;
    /** Set from a right press to its release. */
    bool rightGesture = false;
};
