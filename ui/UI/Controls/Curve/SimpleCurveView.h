#pragma once

#include "UI/Controls/UIView.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <cstddef>

/** A curve tension drawn as the curve it shapes, from the bottom-left to the top-right corner (0 to 1, or -1 to 1
    in bipolar mode), with a fainter curve at the kernel's modulated tension and dots on the curve at the live
    values the kernel publishes. A diagonal drag changes the tension (half the diagonal changes it by 1); a double
    click resets it. setValue and setUseNegativeCurve may run on the audio thread: they only raise flags. */
class SimpleCurveView : public UIView
{
public:
    /** The most dot values the view reads. */
    static constexpr std::size_t maxDots = 16;

    /** s(x, v): the curve of tension v (strictly inside -1..1), odd in x, through 0 and 1. */
    static float sigmoid (float x, float v);
    /** The inverse of sigmoid for the same v. */
    static float invertSigmoid (float y, float v);
    /** v limited strictly inside -1..1, where the formulas hold; NaN gives 0. */
    static float usableTension (float v);

    void setValue (float v);
    void setUseNegativeCurve (bool negative);
    bool getUseNegativeCurve() const noexcept { return useNegativeCurve.load(); }
    /** At most maxDots and the dots block's length are read. */
    void setFeedbackValuesCount (std::size_t count);
    std::size_t getFeedbackValuesCount() const noexcept { return feedbackValuesCount; }
    /** The dots block and how many floats it holds; null for none. */
    void setDotValues (float* values, std::size_t length);

    /** Editor tick: follows the dot values and the modulated tension, repainting on a change. */
    void update();

    void paint (juce::Graphics& g) override;
    void paintCurve (juce::Graphics& g, juce::Rectangle<float> area, float tension, float alpha, bool isMainCurve);
    /** The path paintCurve strokes. */
    juce::Path curvePath (juce::Rectangle<float> area, float tension) const;

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;

    /** The tension: the host parameter's current value, or 0 without one. */
    float tension() const;
    float getModulatedValue() const noexcept { return modulatedValue; }
    const std::array<float, maxDots>& getLastDotValues() const noexcept { return lastDotValues; }

    juce::AudioProcessorValueTreeState* valueTreeState = nullptr;
    juce::RangedAudioParameter* hostParameter = nullptr;
    float defaultValue = 0.0f;
    /** The kernel's feedback of the tension, normalised over the parameter's range. */
    float* modulationValue = nullptr;

private:
    float* dotValues = nullptr;
    std::size_t dotValuesLength = 0;
    std::size_t feedbackValuesCount = 1;
    std::atomic<bool> needsRepaint{true};
    std::atomic<bool> useNegativeCurve{false};
    float lastModulationValue = 0.0f;
    float modulatedValue = 0.0f;
    std::array<float, maxDots> lastDotValues{};
    juce::Point<int> mouseDownPosition;
    float valueAtMouseDown = 0.0f;
    bool isMouseOver = false;
};
