#pragma once

#include "LookAndFeel/CommonLookAndFeel.h"

#include <atomic>
#include <cmath>

/** The strip under a curve-sequencer step that shows the step's curve mode as a small icon. The step writes
    curveMode from its parameter listener (any thread); the footer is painted on the message thread. */
class CurveSequencerStepFooter : public juce::Component
{
public:
    /** Numbered like the effect's step-curve parameters. */
    enum CurveMode : int
    {
        CurveFlat = 0,
        CurveLinear = 1,
        CurveRampUp = 2,
        CurveRampDown = 3,
        CurveSmooth = 4
    };

    CurveSequencerStepFooter();

    void paint (juce::Graphics& g) override;
    void resized() override;

    void setColor (juce::Colour newColour);
    void setIsGrey (bool grey);
    /** Strokes the icon of curveMode; a mode outside 0 to 4 draws nothing. */
    void paintButton (juce::Graphics& g);

    /** The half-cosine ease from 0 at t = 0 to 1 at t = 1, level at both ends: the smooth mode's shape. */
    static float halfCosine (float t) noexcept
    {
        return 0.5f * std::sin (t * juce::MathConstants<float>::pi - 0.5f * juce::MathConstants<float>::pi) + 0.5f;
    }

    std::atomic<int> curveMode{CurveFlat};
    juce::Colour colour = Torvik::blue;
    bool isGrey = false;
};
