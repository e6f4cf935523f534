#include "VeltraneEditor.h"

#include "AlgoImageGenerator.h"
#include "Common/ProcessBlock/Sync/CurveSequencer.h"
#include "ContainerBuilder.h"
#include "Engine/VeltraneDSPKernel.h"
#include "Engine/VeltraneParameterList.h"
#include "Processor/VeltraneProcessor.h"
#include "UI/Controls/Button/SimpleButtonContainer.h"
#include "UI/Controls/CurveSequencer/CurveSequencerContainer.h"
#include "UI/Controls/DropdownList/DropdownListContainer.h"
#include "UI/Controls/HostParameterAssignment.h"
#include "UI/Controls/Meters/PeakMeterContainer.h"
#include "UI/Controls/Radio/RadioContainer.h"
#include "VeltraneDesign.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace
{
namespace id = VeltraneParameterId;

/** Halves away from zero; a value that is not finite counts as 0. */
int nearest (float value)
{
    return std::isfinite (value) ? static_cast<int> (std::lround (std::clamp (value, -1.0e6f, 1.0e6f))) : 0;
}

constexpr unsigned long destinationLists[] = {id::Lfo1Destination1,     id::Lfo1Destination2,     id::Lfo2Destination1,
                                              id::Lfo2Destination2,     id::EnvelopeDestination1, id::EnvelopeDestination2,
                                              id::SequencerDestination1, id::SequencerDestination2};
/** The editor's container of a parameter as the class it was built as, or null. */
template <typename Container = UIContainer>
Container* containerOf (const std::map<int, UIContainer*>& containers, unsigned long index)
{
    const auto found = containers.find (static_cast<int> (index));
    return found != containers.end() ? dynamic_cast<Container*> (found->second) : nullptr;
}
} // namespace

VeltraneEditor::VeltraneEditor (VeltraneProcessor& veltraneProcessor, VeltraneDesign* veltraneDesign,
                                ContainerBuilder* builder)
    : Editor (veltraneProcessor, veltraneDesign, builder),
      intensityColours{Torvik::green, Torvik::orange, Torvik::red}, kernel (veltraneProcessor.effectKernel),
      sequencerContainer (containerOf<CurveSequencerContainer> (containers, id::FirstStepValue))
{
    if (auto* intensityButtons = containerOf<RadioContainer> (containers, id::Intensity))
        intensityButtons->setColors (intensityColours);
    if (auto* channel = containerOf<RadioContainer> (containers, id::SourceChannel))
    {
        channel->setIsHorizontal (true);
        channel->setForceAdapt (true);
    }
    for (const auto untitled : {id::FirstStepValue, id::SequencerMeter, id::Lfo1Meter, id::Lfo1Waveform,
                                id::Lfo1SyncMode, id::Lfo2Meter, id::EnvelopeMeter, id::Lfo2Waveform, id::Lfo2SyncMode})
        if (auto* container = containerOf (containers, untitled))
            container->setDisplayTitle (false);
    for (const auto sideMargins : {id::SourceChannel, id::Intensity, id::SequencerSnap})
        if (auto* container = containerOf (containers, sideMargins))
            container->setUseMargins (true, false);
    if (auto* reset = containerOf (containers, id::SequencerReset))
        reset->setUseMargins (true, true, false, true);
    for (const auto shapes : {id::Lfo1Waveform, id::Lfo2Waveform})
        if (auto* waveforms = containerOf<RadioContainer> (containers, shapes))
            waveforms->setIsWaveform (true);
    if (auto* algorithms = containerOf<DropdownListContainer> (containers, id::Algorithm))
        algorithms->forceUseMainColor();
    for (const auto list : destinationLists)
        if (auto* dropdown = containerOf<DropdownListContainer> (containers, list))
        {
            dropdown->useArrows (false);
            dropdown->forceUseMainColor();
        }
    for (const auto meterId : {id::SequencerMeter, id::Lfo1Meter, id::Lfo2Meter, id::EnvelopeMeter})
        if (auto* meter = containerOf<PeakMeterContainer> (containers, meterId))
        {
            meter->setIsStereo (false);
            meter->setIsDecibel (false);
            // The LFOs swing both ways around the middle; the envelope and the sequencer rise from the bottom.
            meter->setIsSymmetric (meterId == id::Lfo1Meter || meterId == id::Lfo2Meter);
            meter->setIsUp (true);
        }

    // From here on host changes reach this editor's values too; the object is complete, so its handler may run on
    // another thread. The values the tick follows are then read once from the tree, so none is missed; the
    // intensity colour and the snap show at once.
    setParameterFollower (this);
    for (const char* followed : {"Intensity", "SequencerLength", "SequencerStepsPerBeat", "SequencerRandomness",
                                 "SequencerSnap"})
        if (auto* value = processor.treeState.getRawParameterValue (followed))
            storeValue (followed, value->load());
    // Each flag is lowered before its value is read: a change from the audio thread meanwhile raises it again.
    intensityChanged = false;
    if (auto* amount = containerOf (containers, id::Amount))
        amount->setMainColor (intensityColour (intensity.load()));
    if (sequencerContainer != nullptr)
    {
        snapChanged = false;
        sequencerContainer->setSnap (snap.load());

        // A line at every fourteenth of the range, unlabelled.
        std::vector<CurveSequencerGrid::Line> lines;
        for (int m = 0; m <= 14; ++m)
            lines.push_back ({static_cast<float> (m) / 14.0f, {}, false, 0.4f});
        sequencerContainer->setLines (std::move (lines));
        sequencerContainer->setReferecenceValues (0.5f, 0.5f);
    }

    if (auto* reset = containerOf<SimpleButtonContainer> (containers, id::SequencerReset))
        reset->clickDelegate = this;
    if (auto* algorithms = containerOf<DropdownListContainer> (containers, id::Algorithm))
        algorithms->initWithImages ({AlgoImageGenerator::getImageForAlgorithm (VeltraneDSPKernel::ModulateInputByOscillator),
                                     AlgoImageGenerator::getImageForAlgorithm (VeltraneDSPKernel::ModulateOscillatorByInput),
                                     AlgoImageGenerator::getImageForAlgorithm (VeltraneDSPKernel::ModulateInputByInput)});
}

VeltraneEditor::~VeltraneEditor()
{
    // Before any of this editor goes: a callback may be running on the audio thread until the listeners are off.
    stopListening();
}

juce::Colour VeltraneEditor::intensityColour (int value) const
{
    return intensityColours[static_cast<std::size_t> (std::clamp (value, 0, 2))];
}

float VeltraneEditor::resolutionFor (float value)
{
    const int index = std::clamp (nearest (value), 0, static_cast<int> (stepsPerBeat.size()) - 1);
    return stepsPerBeat[static_cast<std::size_t> (index)];
}

void VeltraneEditor::storeValue (const juce::String& parameterID, float value)
{
    // Value first, flag second: a tick that sees the flag sees this value or a later one.
    if (parameterID == "Intensity")
    {
        intensity = nearest (value);
        intensityChanged = true;
    }
    else if (parameterID == "SequencerLength")
    {
        sequencerLength = std::clamp (nearest (value), 1, 16);
        lengthChanged = true;
    }
    else if (parameterID == "SequencerStepsPerBeat")
    {
        resolution = resolutionFor (value);
        resolutionChanged = true;
    }
    else if (parameterID == "SequencerRandomness")
    {
        randomness = std::isfinite (value) ? std::clamp (value / 100.0f, 0.0f, 1.0f) : 0.0f;
        randomnessChanged = true;
    }
    else if (parameterID == "SequencerSnap")
    {
        snap = value != 0.0f;
        snapChanged = true;
    }
}

void VeltraneEditor::followParameter (const juce::String& parameterID, float newValue)
{
    storeValue (parameterID, newValue);
}

void VeltraneEditor::timerCallback()
{
    Editor::timerCallback();
    if (intensityChanged.exchange (false))
        if (auto* amount = containerOf (containers, id::Amount))
            amount->setMainColor (intensityColour (intensity.load()));
    if (sequencerContainer != nullptr)
    {
        if (lengthChanged.exchange (false))
            sequencerContainer->setSequencerLength (sequencerLength.load());
        if (resolutionChanged.exchange (false))
            sequencerContainer->setResolution (resolution.load());
        if (randomnessChanged.exchange (false))
            sequencerContainer->setRandomness (randomness.load());
        if (snapChanged.exchange (false))
            sequencerContainer->setSnap (snap.load());
    }
    followPlayingStep (kernel->getCurveSequencer().getStepPostion());
}

void VeltraneEditor::followPlayingStep (int position)
{
    if (position >= 0 && position != lastBlinkStep && position < 16 && sequencerContainer != nullptr)
        sequencerContainer->blinkStep (position);
    lastBlinkStep = position;
}

void VeltraneEditor::onButtonClicked (UIContainer*)
{
    if (sequencerContainer == nullptr)
        return;
    // One click, one undo step for all sixteen values, apart from whatever was edited before.
    HostParameterAssignment::beginUndoTransaction (&processor.treeState);
    sequencerContainer->reset();
}
