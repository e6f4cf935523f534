#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <vector>

class CurveSequencerStep;
class Parameter;

/** The layer over the curve-sequencer steps: it draws the value lines with their labels, the step dividers and the
    frame, and does all the mouse editing of the steps beneath it.

    A press in the curve area sets the value of the step under the pointer (snapped to the nearest drawn line when
    snap is on) and a drag sets each step it passes; a click on a step's footer cycles its curve mode, and a drag
    from a footer copies that step's mode onto each step it passes. Each press opens one undo transaction on the
    tree's undo manager; right-button gestures are left to the container's exact value entry.

    Message thread only.
*/
class CurveSequencerGrid : public juce::Component
{
public:
    /** One horizontal value line. */
    struct Line
    {
        /** 0 to 1 before the zoom. */
        float value;
        juce::String label;
        /** false: the label's box sits above the line; true: it starts at the line. */
        bool labelBelow;
        /** The line's opacity before the drawing's factor of 0.8. */
        float alpha;
    };

    CurveSequencerGrid();
    ~CurveSequencerGrid() override;

    void mouseDown (const juce::MouseEvent& event) override;
    void mouseDrag (const juce::MouseEvent& event) override;
    void mouseUp (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The number of active steps, 1 to 16. */
    void setLength (int newLength);
    /** The zoom divisor of the lines around the reference value. */
    void setAmount (float newAmount);
    /** Labels are kept and reused; only their texts change. */
    void setLines (const std::vector<Line>& newLines);
    /** The step parameter under the pointer: the curve parameter in the footer zone (null when the step has none),
        else the value parameter. */
    Parameter* getParameterForTouchEvent (const juce::MouseEvent& event) const;
    /** Whether a point (grid coordinates) lies below the curve area. */
    bool isTouchingFooter (juce::Point<int> position) const;
    /** The active step under a point (grid coordinates), clamped to the active steps. */
    int getTouchIndex (juce::Point<int> position) const;

    /** Reaches the tree's undo manager; null until the container is attached. */
    juce::AudioProcessorValueTreeState* treeState = nullptr;
    float shapeRatio = 0.88f;
    bool snap = false;
    /** Not owned. */
    std::vector<CurveSequencerStep*> steps;
    /** The value the lines are zoomed around and that a reset writes. */
    float referenceValue = 1.0f;
    bool isGrey = false;
    int length = 16;
    float amount = 1.0f;
    juce::Point<int> mouseDownPosition;
    bool touchingFooter = false;
    int touchIndex = -1;
    std::vector<Line> lines;
    /** All lines share the first line's alpha and are stroked as one path. */
    bool singleStroke = false;
    /** One per line, hidden until painted; lines beyond the current list keep an empty label. */
    std::vector<std::unique_ptr<juce::Label>> labels;
    juce::Font font;

private:
    /** The curve area's height. */
    float curveHeight() const;
    /** A line's position in display values, after the zoom. */
    float displayedValue (float lineValue) const;
    void addLabel (const juce::String& text);
    void placeLabel (juce::Label& label, float y, bool below);
    /** A right-button press, until its release: nothing of it edits. */
    bool rightGesture = false;
};
