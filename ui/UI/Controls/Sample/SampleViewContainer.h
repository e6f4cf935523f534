#pragma once

#include "GranularSampler.h"
#include "SampleControlViewDelegate.h"
#include "SampleView.h"
#include "Sampler.h"
#include "UI/Controls/UIContainer.h"

#include <atomic>
#include <memory>
#include <string>
#include <vector>

class Parameter;
class ParameterUI;
class SampleViewDelegate;

/** The sample editor cell: a zoomable display of a sampler's sample and playback markers, bound to eight sampler
    parameters (reverse, gain, start, end, loop start, play mode, loop, crossfade, in this order). Dragging the
    start, end or loop-start marker writes that parameter; a new sample comes from a dropped file or the file
    dialog, through the sampler's delegate, which also crops.

    The sampler reaches the cell through setDelegate, updateSampleBuf and updateReadHeads, and its editor through
    loadSample and cropSample. Parameter changes may arrive on any thread: they only store the converted value and
    raise a flag, and the editor's tick (update) shows them. Everything else runs on the message thread. */
class SampleViewContainer : public UIContainer,
                            private SampleControlViewDelegate,
                            public juce::AudioProcessorValueTreeState::Listener
{
public:
    static constexpr std::size_t numSampleParameters = 8;

    /** A listened parameter's latest converted value, and whether update has still to apply it. */
    struct ParameterUpdateState
    {
        int parameterId = 0;
        std::atomic<float> value{0.0f};
        std::atomic<bool> changed{false};
    };

    /** related: the eight sample parameters in order (further ones are ignored; a missing or null one is never
        listened to nor written). */
    SampleViewContainer (ParameterUI* mainParameter, std::vector<Parameter*> related, const std::string& label);
    ~SampleViewContainer() override;

    /** Listens to the sample parameters and shows their current values at once. */
    void attach (juce::AudioProcessorValueTreeState& tree) override;
    /** Applies the values changed since the last tick, then updates the display. */
    void update() override;
    /** Any thread: stores the converted value and raises the parameter's flag; ignores other names. */
    void parameterChanged (const juce::String& parameterID, float newValue) override;

    void mouseDown (const juce::MouseEvent& e) override;
    void resized() override;

    /** Opens the file dialog; a chosen file is loaded through the delegate. */
    void loadSample();
    /** Has the delegate crop the sample to the start and end markers, then resets them to the whole sample;
        without a delegate nothing changes. */
    void cropSample();
    /** Not owned; null to detach the sampler side before it goes. */
    void setDelegate (SampleViewDelegate* newDelegate);
    void updateSampleBuf (float** buffers, unsigned int channels, unsigned long length);
    void updateReadHeads (std::vector<Sampler::ReadPosition> readPositions,
                          std::vector<GranularSampler::GrainPosition> grainPositions);

    SampleView& getView() noexcept { return *sampleView; }

    juce::AudioProcessorValueTreeState* treeState = nullptr;
    std::unique_ptr<SampleView> sampleView;
    std::unique_ptr<juce::FileChooser> fileChooser;
    /** Not owned; null where the settings gave none. */
    std::vector<Parameter*> sampleParameters;
    juce::AudioParameterFloat* startParameter = nullptr;
    juce::AudioParameterFloat* endParameter = nullptr;
    juce::AudioParameterFloat* loopStartParameter = nullptr;
    int playMode = 0;
    int loopState = 0;
    float crossfade = 0.0f;
    /** One per sample parameter, made with the container so the listener may index them from any thread. */
    std::vector<std::unique_ptr<ParameterUpdateState>> updateStates;

private:
    void onStartValueChanged (float value) override;
    void onEndValueChanged (float value) override;
    void onLoopStartValueChanged (float value) override;

    /** A notified value in its own units, as the display takes it. */
    static float convert (std::size_t index, float value);
    void apply (std::size_t index, float converted);
    void updateLoopDisplay();
    void stopListening();

    /** The sample parameters' names as the tree's listeners receive them, made once so the audio thread compares
        without allocating; empty where there is no parameter. */
    std::vector<juce::String> hostIds;
    /** Which names the container listens to; message thread only. */
    std::vector<bool> listening;
};
