#pragma once

#include "Editors/Editor.h"
#include "UI/Controls/Button/SimpleButtonContainerDelegate.h"
#include "VeltraneEditorValues.h"

#include <array>
#include <vector>

class ContainerBuilder;
class CurveSequencerContainer;
class VeltraneDesign;
class VeltraneDSPKernel;
class VeltraneProcessor;

/** The product's window: the framework editor built from the product's design and container builder, then what the
    design cannot say as data: the look of some containers (colours, orientation, margins, titles, meter styles,
    the algorithm pictures, the sequencer's grid), the Amount knob coloured by the Intensity setting, the curve
    sequencer kept in step with its length, resolution, randomness and snap, the Reset button that sets every step
    to the middle, and the step the kernel's sequencer plays blinking.

    Threads: construction, the tick and the button run on the message thread. followParameter runs on whichever
    thread changed the parameter (the audio thread for host automation), from the end of construction until the
    destructor's first step: it only stores values in atomics and raises flags (VeltraneEditorValues), and the next
    tick applies them to the containers. */
class VeltraneEditor : private VeltraneEditorValues,
                       public Editor,
                       private Editor::ParameterFollower,
                       private SimpleButtonContainerDelegate
{
public:
    /** Takes ownership of design and builder, as the framework editor does. */
    VeltraneEditor (VeltraneProcessor& processor, VeltraneDesign* design, ContainerBuilder* builder);
    ~VeltraneEditor() override;

    void timerCallback() override;

    /** Blinks the step at position when the sequencer has moved to it since the last call; a negative position
        blinks nothing and lets the next step blink even when it is the same one as before. The tick calls it with
        the kernel's playing step. */
    void followPlayingStep (int position);

    /** Green, orange and red for LIGHT, MEDIUM and EXTREME. */
    const std::vector<juce::Colour> intensityColours;
    /** The curve sequencer's editor, or null. */
    CurveSequencerContainer* getSequencerContainer() const noexcept { return sequencerContainer; }

    /** Steps per beat of each value of the resolution parameter, "4 bars" to "1/64". */
    static constexpr std::array<float, 11> stepsPerBeat{0.0625f, 0.125f, 0.25f, 0.5f, 1.0f, 2.0f,
                                                        3.0f,    4.0f,   6.0f,  8.0f, 16.0f};

private:
    /** Any thread, after the framework's groups: the product's values and flags. */
    void followParameter (const juce::String& parameterID, float newValue) override;
    void onButtonClicked (UIContainer* container) override;

    /** The colour of an intensity value; values outside the three clamp to the nearest. */
    juce::Colour intensityColour (int value) const;
    /** Steps per beat for a resolution value; values outside the list clamp to its ends. */
    static float resolutionFor (float value);
    /** Stores the product's value of one parameter and raises its flag; other parameters are ignored. Any thread. */
    void storeValue (const juce::String& parameterID, float value);
    /** Message thread only. */
    int lastBlinkStep = -1;
    VeltraneDSPKernel* const kernel;
    /** The curve sequencer's editor, null in a design without one. */
    CurveSequencerContainer* sequencerContainer = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VeltraneEditor)
};
