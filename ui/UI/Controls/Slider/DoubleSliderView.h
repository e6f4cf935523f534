#pragma once

#include "UI/Controls/ParameterSettings.h"
#include "UI/Controls/UIView.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class Parameter;

/** A horizontal strip on a note (logarithmic) scale that edits a band between two frequency parameters: three
    coloured zones (below, inside and above the band), a white handle at each bound and the two frequencies in
    the corners. A left press grabs the nearer handle, or the band itself when pressed well inside it; each press
    is one undo step. Right presses are left to the container (exact value entry). */
class DoubleSliderView : public UIView
{
public:
    DoubleSliderView();
    ~DoubleSliderView() override;

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    /** Any thread: moves the handle of the bound whose id this is, and asks for a repaint. */
    void parameterChanged (const juce::String& parameterID, float newValue);
    /** Repaints when asked to since the last call. */
    void update();

    /** The note number of a frequency (69 at 440 Hz); -1500 for none. */
    static float note (float hertz);
    /** The frequency of a note number, 0 at -1500 and below. */
    static float frequency (float noteNumber);
    /** Where v lies in the settings' range on the note scale, 0 to 1. */
    static float location (float v, const ParameterSettings& settings);

    std::unique_ptr<ParameterSettings> lowSettings;
    std::unique_ptr<ParameterSettings> highSettings;
    juce::RangedAudioParameter* lowParameter = nullptr;
    juce::RangedAudioParameter* highParameter = nullptr;
    std::atomic<float> lowLocation{0.0f};
    std::atomic<float> highLocation{0.0f};
    juce::AudioProcessorValueTreeState* treeState = nullptr;
    Parameter* lowDSPParameter = nullptr;
    Parameter* highDSPParameter = nullptr;
    /** 0 low handle, 1 high handle, 2 the whole band, 3 no drag. */
    int dragMode = 3;
    std::vector<bool> zoneGrey{false, false, false};
    std::vector<juce::Colour> zoneColours;

    /** Where a bound's frequency of the given text width is written in a view of the given width: in the corner
        of its outer zone (left of the low handle, right of the high one) when it fits there, else beside its
        handle on the band's side, so that the text never crosses the handle. Horizontal extent only. */
    static juce::Range<float> labelSpan (float viewWidth, float handleX, float textWidth, bool highBound);

    juce::Label& getLowLabel() noexcept { return lowLabel; }
    juce::Label& getHighLabel() noexcept { return highLabel; }

private:
    /** Writes the frequency at location x of one bound. */
    void updateValue (float x, juce::RangedAudioParameter* hostParameter, const ParameterSettings* settings);
    void dragStep (const juce::MouseEvent& e);
    /** Gives each label the bounds of its labelSpan for the handles at lowX and highX (pixels) in the value font,
        or, when the two spans meet, its corner, in a font made smaller (down to minimumLabelScale) where the text
        is wider than the corner. */
    void placeLabels (float lowX, float highX);
    juce::Colour zoneColour (std::size_t zone, bool dimmed) const;

    /** The smallest a label's font becomes in a narrow corner, as a part of the value font's height. */
    static constexpr float minimumLabelScale = 0.6f;

    float pressLocation = 0.0f;
    float pressLowLocation = 0.0f;
    float pressHighLocation = 0.0f;
    std::atomic<bool> needsRepaint{false};
    juce::Label lowLabel;
    juce::Label highLabel;
};
