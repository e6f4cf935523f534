#pragma once

#include "FilterParameterGroup.h"
#include "UI/Controls/OnOff/OnOffContainer.h"
#include "UI/Controls/UIView.h"

#include "Common/ProcessBlock/Filters/BiquadFilterType.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>
#include <memory>
#include <string>

/** The response graph of two filters (eleven octaves from 12 Hz, -24 to +24 dB): the combined magnitude of the
    filters that are on, the same response from the kernel's modulated values, a handle per filter that is on
    (horizontal: frequency on the note scale; vertical: resonance, or gain for the peak type), an on/off button
    per filter and a label with each filter's frequency and resonance.

    A filter without a frequency or a resonance host parameter takes no part: no handle, no response, no drag.
    parameterChanged may run on the audio thread: it only stores values and raises flags, which update applies on
    the editor's tick. Everything else runs on the message thread. */
class DoubleFilterView : public UIView
{
public:
    /** The range and id of one parameter. */
    struct ParameterSettings
    {
        explicit ParameterSettings (const Parameter& source);

        float min;
        float max;
        std::string id;
        /** id as the tree's listeners receive it, made once so the audio thread compares without allocating. */
        juce::String hostId;
    };

    /** The slots of settings and hostParameters: per filter frequency, resonance, gain, on/off. */
    enum Slot : std::size_t
    {
        frequencySlot = 0,
        resonanceSlot = 1,
        gainSlot = 2,
        onOffSlot = 3,
        slotsPerFilter = 4
    };

    DoubleFilterView (FilterParameterGroup first, FilterParameterGroup second);
    ~DoubleFilterView() override;

    void setMainColor (juce::Colour colour);
    /** filter 0 or 1; other indices change nothing. */
    void setCurrentState (int filter, bool on);
    /** filter 0 or 1; other indices change nothing. */
    void setType (int filter, BiquadFilterType type);

    /** Any thread: stores what changed and raises flags for update. */
    void parameterChanged (const juce::String& parameterID, float newValue);
    /** Editor tick: follows parameter changes and the kernel's modulated values, repainting on a change. */
    void update();

    /** Writes a position 0 to 1 to a host parameter: on the note scale for the frequencies, linearly otherwise. */
    virtual void updateValue (float position, juce::RangedAudioParameter* hostParameter,
                              const ParameterSettings* parameterSettings);
    virtual void updateLocation (float value, std::atomic<float>* position, const ParameterSettings* parameterSettings);

    float locationForFrequencyValue (float frequency) const;
    float frequencyValueForLocation (float x) const;
    float locationForDBValue (float decibels) const;
    static float valueAtGridIndex (float i);

    /** The note number of a frequency (69 at 440 Hz); -1500 for none. */
    static float note (float hertz);
    /** The frequency of a note number: 0 at -1500 and below, at most that of note 1499. */
    static float frequency (float noteNumber);

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    /** The combined response of the two filters at the given values (the filters that are on), closed along the
        bottom edge; also sets the labels. */
    juce::Path drawFilterPath (float f1, float r1, float g1, float f2, float r2, float g2, double scale, double nyquist,
                               double maxFrequency);

    bool isOn (int filter) const { return filterIsOn[static_cast<std::size_t> (filter & 1)].load(); }
    /** Whether the filter is on and has the two parameters it needs. */
    bool takesPart (int filter) const;
    OnOffContainer* getFirstButton() const noexcept { return firstButton.get(); }
    OnOffContainer* getSecondButton() const noexcept { return secondButton.get(); }
    juce::Label& getFirstLabel() noexcept { return firstLabel; }
    juce::Label& getSecondLabel() noexcept { return secondLabel; }
    juce::Point<int> getHandleLocation (int filter) const
    {
        return filter == 0 ? firstHandleLocation : secondHandleLocation;
    }
    const juce::Path& getResponsePath() const noexcept { return responsePath; }
    const juce::Path& getModulatedResponsePath() const noexcept { return modulatedResponsePath; }
    const juce::Path& getHandlePath (int filter) const { return filter == 0 ? firstHandlePath : secondHandlePath; }

    std::array<std::unique_ptr<ParameterSettings>, 8> settings;
    std::array<juce::RangedAudioParameter*, 8> hostParameters{};
    juce::AudioProcessorValueTreeState* valueTreeState = nullptr;
    FilterParameterGroup firstGroup;
    FilterParameterGroup secondGroup;
    std::atomic<float> firstFrequencyPosition{0.0f};
    std::atomic<float> firstVerticalPosition{0.0f};
    std::atomic<float> secondFrequencyPosition{0.0f};
    std::atomic<float> secondVerticalPosition{0.0f};
    float minFrequency = 12.0f;
    std::size_t octaves = 11;
    float decibelRange = 24.0f;
    /** The kernel's feedback of the first filter's frequency, resonance and gain, then the second's. */
    std::array<float*, 6> feedbackValues{};
    std::array<float, 6> lastFeedbackValues{};
    std::array<BiquadFilterType, 2> types{BiquadFilterType::LowPass, BiquadFilterType::HighPass};

private:
    void paintCurve (juce::Graphics& g);
    void setDescriptionLabelText (bool first, float frequencyValue, float value);
    void processEvent (const juce::MouseEvent& e);
    /** The current plain value of a slot's host parameter, or fallback without one. */
    float current (std::size_t slot, float fallback) const;
    /** Moves the handle location of the slot's filter to its parameter's value (frequency or resonance slots). */
    void moveHandleLocation (std::size_t slot);

    std::atomic<bool> needsRepaint{false};
    /** Per frequency and resonance slot (0, 1, 4, 5): the handle location waits for the tick to follow a change. */
    std::array<std::atomic<bool>, 8> locationChanged{};
    std::array<std::atomic<bool>, 2> filterIsOn{};
    std::unique_ptr<OnOffContainer> firstButton;
    juce::Label firstLabel;
    std::unique_ptr<OnOffContainer> secondButton;
    juce::Label secondLabel;
    bool isDragging = false;
    bool isDraggingFirst = false;
    juce::Point<int> firstHandleLocation;
    juce::Point<int> secondHandleLocation;
    juce::Path responsePath;
    juce::Path firstHandlePath;
    juce::Path secondHandlePath;
    juce::Path modulatedResponsePath;
    bool isMouseOver = false;
    bool isFirstNearer = true;
    juce::Colour firstHandleColour;
    juce::Colour secondHandleColour;
};
