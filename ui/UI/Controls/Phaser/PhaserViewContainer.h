#pragma once

#include "UI/Controls/UIContainer.h"

#include <string>
#include <vector>

class Parameter;

/** A cell that pictures a phaser on a logarithmic frequency axis (note 13 at the left edge, note 138 at the right):
    a grid of frequency lines and the notches as bars, one group in the upper half and one in the lower half, filled
    with a gradient across the axis, inside a shape whose top and bottom bow inward. What it shows comes from its
    setters, called by its owner on the message thread. A horizontal drag moves the drag parameter's frequency by
    127 semitones per width, one undo step per press. It offers no exact value entry. */
class PhaserViewContainer : public UIContainer
{
public:
    /** The most notches per half that are drawn. */
    static constexpr int maxNotchesCount = 64;

    PhaserViewContainer (Parameter* dspParameter, Parameter* drag, const std::string& containerTitle);

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Finds the drag parameter's host parameter. */
    void attach (juce::AudioProcessorValueTreeState& tree) override;

    /** Notches per half, at most maxNotchesCount; repaints only on a change. */
    void setNotchesCount (int count);
    /** The feedback amount in percent sets the notches' width; a non-finite one is ignored. */
    void setFeedback (float feedback);
    /** The depth in percent sets the notches' opacity (0 to 1); a non-finite one is ignored. */
    void setDepth (float newDepth);
    /** Two floats each, read at every paint and kept alive by the owner: the centre note of the upper and of the
        lower half, and how closely each half's notches gather around it (24 neutral, larger closer). */
    void setValues (const float* notes, const float* spreads);

    /** The bars of both halves, in a view of width by height. */
    void addNotches (juce::Path& path, float width, float height) const;
    /** The note number of a frequency (69 at 440 Hz); -1500 for 0 Hz and below. */
    static float noteOfFrequency (float hertz);
    /** The frequency of a note number: 0 at -1500 and below, capped at note 1499's. */
    static float frequencyOfNote (float note);

    juce::AudioProcessorValueTreeState* treeState = nullptr;
    int notchesCount = 1;
    float notchWidth = 4.0f;
    float depth = 1.0f;
    const float* notchNotes = nullptr;
    const float* notchSpreads = nullptr;
    juce::Path borderPath;
    juce::Point<int> dragStart;
    float dragStartNote = 0.0f;
    Parameter* dragParameter = nullptr;
    juce::RangedAudioParameter* dragHostParameter = nullptr;
    const int lowestNote = 13;
    const int highestNote = 138;
    const std::vector<int> majorLines{100, 1000, 10000};
    const std::vector<int> minorLines{20,  30,  40,  50,   60,   80,   90,   200,  300,  400,  500,
                                      600, 800, 900, 2000, 3000, 4000, 5000, 6000, 8000, 9000, 20000};
};
