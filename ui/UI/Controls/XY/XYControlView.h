#pragma once

#include "UI/Controls/ParameterSettings.h"
#include "UI/Controls/UIView.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <string>

class Parameter;

/** A pad that edits two parameters at once: the dot's horizontal position is one, its vertical position the
    other. A left press jumps the dot to the pointer (one undo step per press), a drag moves it, and the release
    returns it to the rest position unless the pad holds. Right presses are left to the container (exact value
    entry). The derived pads change the initial flags in their constructors.

    Message thread, except parameterChanged and setHold, which may run on the audio thread under host automation:
    they only store the position (and, for setHold, write the two parameters) and raise needsRepaint. */
class XYControlView : public UIView
{
public:
    XYControlView() = default;
    ~XYControlView() override = default;

    /** Repaints when a change asked for it since the last call. Called on every editor tick. */
    virtual void update();
    /** Writes settings.min + location × (max − min) to the host parameter; nothing without one. */
    virtual void updateValue (float location, juce::RangedAudioParameter* hostParameter,
                              const ParameterSettings* settings);
    /** Stores where value lies in the settings' range (not clamped); a value that is no finite number is ignored. */
    virtual void updateLocation (float value, std::atomic<float>* location, const ParameterSettings* settings);

    /** Any thread: moves the axis whose id this is. The value is in the parameter's own units. */
    void parameterChanged (const juce::String& parameterID, float newValue);
    /** The first position, from the host parameters' own normalisation. */
    void initCurrentValues();
    /** Without hold, the dot returns to the rest position at once and both parameters are written. No repaint. */
    void setHold (bool shouldHold);
    /** One step of a gesture: the pointer's position, clamped to the pad, written to both parameters. */
    void processEvent (const juce::MouseEvent& e);

    void mouseEnter (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent& e) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;

    /** Owned by the container. */
    ParameterSettings* xSettings = nullptr;
    ParameterSettings* ySettings = nullptr;
    juce::RangedAudioParameter* xParameter = nullptr;
    juce::RangedAudioParameter* yParameter = nullptr;
    Parameter* xDSPParameter = nullptr;
    Parameter* yDSPParameter = nullptr;
    juce::AudioProcessorValueTreeState* treeState = nullptr;
    /** The kernel's feedback values of the two parameters; null without. */
    float* xFeedback = nullptr;
    float* yFeedback = nullptr;
    std::atomic<bool> needsRepaint{false};
    /** Normalised 0..1; y is 0 at the bottom edge. */
    std::atomic<float> currentX{0.0f};
    std::atomic<float> currentY{0.0f};
    float restX = 0.0f;
    float restY = 0.0f;
    bool isDragging = false;
    bool showCursor = true;
    bool hideWhenIdle = true;
    bool showTint = true;
    std::atomic<bool> hold{false};
    float shownXFeedback = 0.0f;
    float shownYFeedback = 0.0f;
    bool isMouseOver = false;

protected:
    /** Writes the rest position to both parameters. */
    void returnToRest();
};
