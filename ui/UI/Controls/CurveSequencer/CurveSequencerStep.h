#pragma once

#include "CurveSequencerStepDelegate.h"
#include "CurveSequencerStepFooter.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>
#include <string>

class Parameter;

/** One step of the curve-sequencer editor: the step's value drawn as a curve over a filled area, the randomness
    range as a bar, an optional playhead and a short white flash when the sequencer reaches the step, with the
    curve-mode footer below.

    The step is bound to its value parameter and optionally to its curve-mode parameter. Their listener (any
    thread) only stores the new value or mode and raises needsRepaint; update, on the editor's tick, repaints and
    tells the delegate. The step has no mouse handling: the grid above all steps edits them through setValue and
    setCurve, which write the host parameters by assignment inside the grid's undo transaction.

    Everything but parameterChanged runs on the message thread.
*/
class CurveSequencerStep : public juce::Component, private juce::AudioProcessorValueTreeState::Listener
{
public:
    /** What the step keeps of a parameter: its range and its name, the host parameter's id. */
    struct ParameterSettings
    {
        explicit ParameterSettings (const Parameter& source);

        float minimum;
        float maximum;
        std::string name;
    };

    /** curveParameter may be null: the step then has no curve mode of its own and stays flat. */
    CurveSequencerStep (int stepIndex, Parameter* valueParameter, Parameter* curveParameter);
    ~CurveSequencerStep() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Any thread: stores the new value (display units) or curve mode and raises needsRepaint; paints nothing. */
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    /** Message thread, once: finds the host parameters, listens to them and reads their current values. */
    void attach (juce::AudioProcessorValueTreeState& tree);
    /** v in display units 0 to 1; writes the host value parameter by assignment, without a change gesture. */
    void setValue (float v);
    /** Writes the host curve parameter by assignment; does nothing for a step without one. */
    void setCurve (CurveSequencerStepFooter::CurveMode mode);
    void setRange (float r);
    /** Shown at the step's next repaint; the footer repaints at once. */
    void setColor (juce::Colour c);
    /** Only the drawing changes. */
    void setIsGrey (bool grey);
    /** Starts (or lengthens) a flash that fades over duration editor updates. */
    void blinkStep (float duration);
    /** The editor's tick: applies a parameter change, or else advances a running blink. */
    void update();

    /** The part of the height that holds the curve; the footer takes the rest. */
    float shapeRatio = 0.88f;
    CurveSequencerStepDelegate* delegate = nullptr;
    juce::AudioProcessorValueTreeState* treeState = nullptr;
    std::unique_ptr<ParameterSettings> valueSettings;
    /** Null without a curve parameter. */
    std::unique_ptr<ParameterSettings> curveSettings;
    juce::RangedAudioParameter* hostValueParameter = nullptr;
    juce::RangedAudioParameter* hostCurveParameter = nullptr;
    std::unique_ptr<CurveSequencerStepFooter> footer;
    /** The level the area under the curve is filled down (or up) to. */
    float baselineValue = 0.0f;
    /** Display units 0 to 1; written by the listener on any thread. */
    std::atomic<float> value{0.5f};
    /** The randomness bar's length, 0 to 1. */
    float range = 0.0f;
    /** Where the linear and smooth modes end: the start of the following active step. */
    float nextValue = 0.5f;
    /** The parameter values that display values 0 and 1 stand for. */
    std::atomic<float> minimum{0.0f};
    std::atomic<float> maximum{1.0f};
    /** A CurveSequencerStepFooter::CurveMode; written by the listener on any thread. */
    std::atomic<int> curve{CurveSequencerStepFooter::CurveFlat};
    /** The value parameter and the curve parameter (null when absent), offered for exact value entry. */
    std::array<Parameter*, 2> parameters{};
    /** The playhead's position within the step (0 to 1), or -1 for none. */
    float playheadPosition = -1.0f;
    float playheadValue = -1.0f;
    std::atomic<bool> needsRepaint{false};
    int index;
    bool isGrey = false;
    juce::Colour colour = Torvik::blue;
    bool isBlinking = false;
    juce::Rectangle<float> shapeBounds;
    int blinkCounter = 0;
    float blinkAlpha = 0.0f;
    /** In editor updates. */
    float blinkDuration = 0.0f;

private:
    void paintShape (juce::Graphics& g);
    void paintRange (juce::Graphics& g);
    void paintPlayhead (juce::Graphics& g);
};
