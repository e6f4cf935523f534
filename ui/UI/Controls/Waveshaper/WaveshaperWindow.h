#pragma once

#include "UI/Controls/UIView.h"

#include <juce_audio_processors/juce_audio_processors.h>

class Parameter;

/** The plot of a waveshaper's transfer curve: input across, output up, both from -range to +range, with a grid at
    0 and +-1, one of twelve shapes bent by a drive and overlaid with a ripple, and, when two drag parameters are
    bound, an offset line and a drag that sets them (vertical: the offset, horizontal: the other one). The curves
    are the view's own pictures of the shapes, not the DSP unit's formulas. Each press is one undo step; right
    presses are left to the cell (exact value entry). Message thread only. */
class WaveshaperWindow : public UIView
{
public:
    enum Algorithm
    {
        HardClip = 0,
        SoftClip,
        HyperbolicTangent,
        Exponential,
        SinoidFold,
        PolynomialOrder2,
        PolynomialOrder3,
        PolynomialOrder4,
        PolynomialOrder5,
        Sigmoid,
        Power,
        Asym1
    };

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Stores the plot positions of 0 and +-1 for a window of width by height. */
    void computeCoordinates (float width, float height);
    /** Rebuilds curvePath for the stored algorithm at the stored coordinates; empty for an unknown algorithm. */
    void buildCurve();

    void drawHardClip();
    void drawSoftClip();
    void drawHyperbolicTangent();
    void drawExponential();
    void drawSinoidFold();
    void drawPolynomialOrder2();
    void drawPolynomialOrder3();
    void drawPolynomialOrder4();
    void drawPolynomialOrder5();
    void drawSigmoid();
    void drawPower();
    void drawAsym1();

    juce::AudioProcessorValueTreeState* treeState = nullptr;
    Parameter* verticalDragParameter = nullptr;
    Parameter* horizontalDragParameter = nullptr;
    juce::RangedAudioParameter* verticalDragHostParameter = nullptr;
    juce::RangedAudioParameter* horizontalDragHostParameter = nullptr;
    int algorithm = HardClip;
    /** Output level of the offset line. */
    float offset = 0.0f;
    float drive = 1.0f;
    float rippleAmount = 0.0f;
    float rippleFrequency = 0.0f;
    /** Half the span of both axes. */
    const float range = 1.6f;
    float centreX = 0.0f;
    float centreY = 0.0f;
    float minusOneX = 0.0f;
    float plusOneX = 0.0f;
    float minusOneY = 0.0f;
    float plusOneY = 0.0f;
    juce::Path gridPath;
    juce::Path offsetPath;
    juce::Path curvePath;
    juce::Point<int> dragStart;
    float verticalStartValue = 0.0f;
    float horizontalStartValue = 0.0f;

private:
    /** The point of input u and output v, with the output kept finite and within twice the plotted span. */
    juce::Point<float> plotPoint (float u, float v) const;
    /** v with the ripple added, or v alone when ripple is false. */
    float withRipple (float v) const;
    /** The sub-path through the 201 points of f (input u, index i) framed by the points at -1 and +1. */
    template <typename Shape> void drawShape (Shape f, bool ripple);
};
