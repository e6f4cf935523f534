/*
 * Draws an algorithm's picture on a 200 by 200 canvas from paths laid out around the centre (100,
 * 100): a microphone, a small sine and an arrowhead, plus a large oscillator sine for the two
 * algorithms that use it. Each algorithm picks sides by shifting the microphone and the oscillator
 * sideShift left or right. Input-by-input strokes the microphone once on the left before moving it
 * right. Outlines are stroked with round caps and the head and arrowhead are filled, all in white.
 */
#include "AlgoImageGenerator.h"

#include <cmath>

namespace
{
constexpr double pi = 3.14159265358979323846;
/** How far the left and right elements sit from the centre. */
constexpr float sideShift = 69.6f;

/** Foot, stem and the lower half of the ring around the head, open at the top. */
juce::Path microphoneStand()
{
    juce::Path stand;
    stand.startNewSubPath (90.0f, 140.0f);
    stand.lineTo (110.0f, 140.0f);
    stand.startNewSubPath (100.0f, 140.0f);
    stand.lineTo (100.0f, 120.0f);
    stand.startNewSubPath (80.0f, 100.0f);
    // t steps 0.05 down from pi/2 while above -pi/2, giving 62 points: x runs from near 80 to near
    // 120 and y dips to 120 at t = 0, the lower half of a circle of radius 20.
    for (int k = 1; pi / 2.0 - 0.05 * k > -pi / 2.0; ++k)
    {
        const double t = pi / 2.0 - 0.05 * k;
        stand.lineTo (static_cast<float> (100.0 - 20.0 * std::sin (t)), static_cast<float> (100.0 + 20.0 * std::cos (t)));
    }
    // Ends the arc exactly at its right end.
    stand.lineTo (120.0f, 100.0f);
    return stand;
}

/** An upright capsule centred on x = 100. */
juce::Path microphoneHead()
{
    juce::Path head;
    // Spans x 86.67..113.33 and y 60..113.33; a corner radius of half the width rounds the ends
    // fully.
    head.addRoundedRectangle (86.666664f, 60.0f, 26.666666f, 53.333332f, 13.333333f, 13.333333f, true, true, true, true);
    return head;
}

/** One period of a sine from x0 over width, points computed in double precision. */
juce::Path sinePeriod (double x0, double width, double amplitude)
{
    juce::Path wave;
    wave.startNewSubPath (static_cast<float> (x0), 100.0f);
    for (int k = 0; k <= 20; ++k)
        wave.lineTo (static_cast<float> (x0 + width * k / 20.0),
                     static_cast<float> (100.0 - amplitude * std::sin (2.0 * pi * k / 20.0)));
    return wave;
}

juce::Path arrowHead()
{
    juce::Path head;
    head.addTriangle (115.0f, 100.0f, 103.0f, 113.333336f, 103.0f, 86.666664f);
    // Moved 12 right, the base sits at x 115, where the small wave (85..115) ends, and the tip at
    // 127.
    head.applyTransform (juce::AffineTransform::translation (12.0f, 0.0f));
    return head;
}
} // namespace

juce::Image AlgoImageGenerator::getImageForAlgorithm (VeltraneDSPKernel::ModulationAlgorithm algorithm)
{
    juce::Image image (juce::Image::ARGB, 200, 200, true);
    juce::Graphics g (image);
    g.setColour (juce::Colours::white);
    const juce::PathStrokeType thinStroke (6.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
    const juce::PathStrokeType wideStroke (9.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);

    auto stand = microphoneStand();
    auto head = microphoneHead();
    const auto smallWave = sinePeriod (85.0, 30.0, 40.0 / 9.0);
    const auto arrow = arrowHead();
    juce::Path oscillator;
    const bool withOscillator = algorithm == VeltraneDSPKernel::ModulateInputByOscillator
                                || algorithm == VeltraneDSPKernel::ModulateOscillatorByInput;
    if (withOscillator)
        oscillator = sinePeriod (73.333336, 160.0 / 3.0, 32.0);

    auto moveMicrophone = [&stand, &head] (float dx) {
        const auto shift = juce::AffineTransform::translation (dx, 0.0f);
        stand.applyTransform (shift);
        head.applyTransform (shift);
    };
    switch (algorithm)
    {
        case VeltraneDSPKernel::ModulateInputByOscillator:
            moveMicrophone (sideShift);
            oscillator.applyTransform (juce::AffineTransform::translation (-sideShift, 0.0f));
            break;
        case VeltraneDSPKernel::ModulateOscillatorByInput:
            moveMicrophone (-sideShift);
            oscillator.applyTransform (juce::AffineTransform::translation (sideShift, 0.0f));
            break;
        case VeltraneDSPKernel::ModulateInputByInput:
            // The input on both sides: the left microphone is drawn here, the right one below.
            moveMicrophone (-sideShift);
            g.strokePath (stand, thinStroke);
            g.fillPath (head);
            moveMicrophone (2.0f * sideShift);
            break;
        default:
            break;
    }

    g.strokePath (stand, thinStroke);
    g.fillPath (head);
    g.strokePath (smallWave, thinStroke);
    g.fillPath (arrow);
    g.strokePath (oscillator, wideStroke);
    return image;
}
