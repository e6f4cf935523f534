#pragma once

#include "UI/Controls/XY/XYControlView.h"

#include "Common/ProcessBlock/Filters/BiquadFilterType.h"

/** The magnitude response of one biquad section over 12 Hz to 24576 Hz (11 octaves) and ±24 dB, with a value line
    above it. Dragging moves the filter: the horizontal position sets the frequency on the note scale between the
    frequency parameter's limits, the vertical position the resonance or shelf gain. While the kernel modulates
    the two parameters, a darker curve shows the modulated response. The curves are cached and rebuilt at the next
    paint after anything changed. */
class FilterView : public XYControlView
{
public:
    FilterView();
    ~FilterView() override;

    /** Polls the kernel's feedback values; empties the cached curves on any change. */
    void update() override;
    /** The frequency axis maps on the note scale; the second value linearly. */
    void updateValue (float location, juce::RangedAudioParameter* hostParameter,
                      const ParameterSettings* settings) override;
    void resized() override;
    void paint (juce::Graphics& g) override;

    /** Message thread: store and ask for a repaint. */
    void setType (BiquadFilterType type);
    void setOrder (int newOrder);

    /** The response path of frequency f (hertz) and second value v (dB) across the view; empty for a value that is
        no finite number. */
    juce::Path drawFilterPath (float f, float v) const;
    void setDescriptionLabelText (float hertz, float value);

    /** minFrequency × 2^x. */
    float valueAtGridIndex (float x) const;
    /** The frequency of a pixel column. */
    float frequencyValueForLocation (float column) const;
    /** The vertical position of a level in dB. */
    float locationForDBValue (float db) const;

    /** The note number of a frequency (69 at 440 Hz); -1500 for none. */
    static float note (float hertz);
    /** The frequency of a note number: 0 at -1500 and below, that of note 1499 above it. */
    static float frequency (float noteNumber);

    BiquadFilterType filterType = BiquadFilterType::LowPass;
    int order = 1;
    float minFrequency = 12.0f;
    unsigned int octaves = 11;
    float dbRange = 24.0f;
    juce::Label descriptionLabel;
    juce::Path responsePath;
    juce::Path modulatedPath;

    /** The highest frequency drawn or shown, just under half the view's sample rate. */
    static constexpr float maxFrequency = 44100.0f / 2.01f;
};
