#pragma once

#include "CommonLookAndFeel.h"

#include <string>
#include <vector>

/** Draws the editor's sliders: a knob (a ring whose gap and dot turn with the value), a linear bar (vertical,
    horizontal, or horizontal from the centre), the modulation indicator, and the value text or, for a knob that
    shows what it controls, a small drawing named by imageName. The owning container writes the fields.

    The three paths are caches, rebuilt only after the value, the bounds or the modulation changed.
    Message thread only.
*/
class SliderLookAndFeel : public CommonLookAndFeel
{
public:
    /** The waveforms a waveform drawing mixes. */
    enum class Oscillators
    {
        cos = 0,
        sin = 1,
        tri = 2,
        saw = 3,
        sqr = 4
    };

    void drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos, float minSliderPos,
                           float maxSliderPos, juce::Slider::SliderStyle style, juce::Slider& slider) override;
    void drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPosProportional,
                           float rotaryStartAngle, float rotaryEndAngle, juce::Slider& slider) override;
    juce::Slider::SliderLayout getSliderLayout (juce::Slider& slider) override;

    /** valueText when set, else the entry of valueTexts at the value, else the parameter's text. */
    juce::String textValue (juce::Slider& slider) const;
    /** The modulated position as a proportion of the range, and whether the indicator shows; clears the paths. */
    void setModulatedValue (float proportion, bool modulated);

    void drawImage (juce::Graphics& g, int x, int y, int width, int height, juce::Slider& slider);
    void drawDoubleFilter (juce::Graphics& g, int x, int y, int width, int height, juce::Slider& slider);
    void drawShape (juce::Graphics& g, int x, int y, int width, int height, juce::Slider& slider);
    void drawWarmth (juce::Graphics& g, int x, int y, int width, int height, juce::Slider& slider);
    void drawWaveForm (juce::Graphics& g, int x, int y, int width, int height, juce::Slider& slider,
                       const std::vector<Oscillators>& oscillators, bool duty);

    juce::String valueText;
    std::vector<std::string> valueTexts;
    bool useImage = false;
    bool isCentred = false;
    std::string imageName;

private:
    /** Clears the paths when the value or the bounds differ from those they were built for. */
    void checkCache (float value, int x, int y, int width, int height);
    void clearPaths();

    float cachedValue = 0.0f;
    bool isModulated = false;
    float modulatedValue = 0.0f;
    int cachedX = 0;
    int cachedY = 0;
    int cachedWidth = 0;
    int cachedHeight = 0;
    juce::Path mainPath;
    juce::Path imagePath;
    juce::Path modulationPath;
};
