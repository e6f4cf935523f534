/*
 * Binds a sample display to eight host parameters. The constructor fixes one update slot and one
 * name per parameter. attach listens to the tree and shows the current values at once.
 * parameterChanged, on any thread, stores a converted value in its slot and raises its flag, and
 * update applies the flagged slots on the message thread before refreshing the view. Marker drags
 * come back through the control-delegate callbacks and are written to the start, end and
 * loop-start parameters in percent. Play mode, loop and crossfade are kept as fields because the
 * loop display depends on all three together.
 */
#include "SampleViewContainer.h"

#include "SampleCursor.h"
#include "SampleViewDelegate.h"
#include "UI/Controls/Button/LeftClickButton.h"
#include "UI/Controls/HostParameterAssignment.h"

#include "Common/Parameters/Parameter.h"
#include "Common/Parameters/ParameterUI.h"

#include <cmath>

namespace
{
// The sample parameters' places in the related list.
constexpr std::size_t reverseIndex = 0;
constexpr std::size_t gainIndex = 1;
constexpr std::size_t startIndex = 2;
constexpr std::size_t endIndex = 3;
constexpr std::size_t loopStartIndex = 4;
constexpr std::size_t playModeIndex = 5;
constexpr std::size_t loopIndex = 6;
constexpr std::size_t crossfadeIndex = 7;

/** The play mode without a loop. */
constexpr int oneShotPlayMode = 2;
} // namespace

SampleViewContainer::SampleViewContainer (ParameterUI* mainParameter, std::vector<Parameter*> related,
                                          const std::string& label)
    : UIContainer (mainParameter, label)
{
    // The private base is converted here, inside the class, where that conversion is allowed; the
    // view reports marker drags to it.
    SampleControlViewDelegate* markerDelegate = this;
    sampleView = std::make_unique<SampleView> (markerDelegate);
    // The dialog offers the file patterns of the view's audio formats and asks for the native
    // dialog box.
    fileChooser = std::make_unique<juce::FileChooser> (
        "Open audio file...", juce::File::getSpecialLocation (juce::File::userDesktopDirectory),
        sampleView->getAudioFormats(), true, false, nullptr);
    // Parameter changes reach the display only through update.
    needsUpdate = true;
    addAndMakeVisible (*sampleView);

    // Pads missing entries with null and drops extra ones, so every index below
    // numSampleParameters is valid in sampleParameters, updateStates, hostIds and listening alike.
    related.resize (numSampleParameters, nullptr);
    sampleParameters = std::move (related);
    for (auto* p : sampleParameters)
    {
        // Each state is held by pointer because its atomics cannot be moved when the vector grows;
        // its address then stays fixed for the listener.
        auto state = std::make_unique<ParameterUpdateState>();
        // -1 marks a slot with no parameter.
        state->parameterId = p != nullptr ? p->id : -1;
        updateStates.push_back (std::move (state));
        // A null slot gets an empty name, which parameterChanged skips, so no notified name can
        // match a missing parameter.
        hostIds.push_back (p != nullptr ? juce::String (p->name) : juce::String());
    }
    listening.assign (numSampleParameters, false);
}

SampleViewContainer::~SampleViewContainer()
{
    // Removes the listeners before any member goes, so the tree no longer calls into this object
    // while it is being torn down.
    stopListening();
    sampleView.reset();
}

void SampleViewContainer::stopListening()
{
    // Before the first attach there is no tree and no listener to remove.
    if (treeState == nullptr)
        return;
    for (std::size_t i = 0; i < numSampleParameters; ++i)
        if (listening[i])
            treeState->removeParameterListener (hostIds[i], this);
    listening.assign (numSampleParameters, false);
}

// Worked values: gain is taken from decibels to a factor, so -6 becomes about 0.501. The positions
// and crossfade go from percent to a fraction, so 25 becomes 0.25. Reverse, play mode and loop are
// rounded to whole numbers, so 1.6 becomes 2.
float SampleViewContainer::convert (std::size_t index, float value)
{
    switch (index)
    {
    case gainIndex:
        return std::pow (10.0f, value * 0.05f);
    case startIndex:
    case endIndex:
    case loopStartIndex:
    case crossfadeIndex:
        return value / 100.0f;
    default:
        return std::round (value);
    }
}

// Each of the three loop-related values recomputes the loop display from all stored fields, since
// the view's looping and crossfade depend on them together.
void SampleViewContainer::apply (std::size_t index, float converted)
{
    switch (index)
    {
    case reverseIndex:
        sampleView->setReverse (converted != 0.0f);
        break;
    case gainIndex:
        sampleView->setAmplitudeFactor (converted);
        break;
    case startIndex:
        sampleView->setStart (converted);
        break;
    case endIndex:
        sampleView->setEnd (converted);
        break;
    case loopStartIndex:
        sampleView->setLoopStart (converted);
        break;
    case playModeIndex:
        playMode = static_cast<int> (converted);
        updateLoopDisplay();
        break;
    case loopIndex:
        loopState = static_cast<int> (converted);
        updateLoopDisplay();
        break;
    case crossfadeIndex:
        crossfade = converted;
        updateLoopDisplay();
        break;
    default:
        break;
    }
}

void SampleViewContainer::updateLoopDisplay()
{
    // Looping shows only with the loop on outside one-shot mode: loop 1 with play mode 2 shows no
    // loop. The crossfade is shown only in play mode 0 and is otherwise drawn as zero.
    sampleView->setIsLooping (loopState != 0 && playMode != oneShotPlayMode);
    sampleView->setCrossfade (playMode == 0 ? crossfade : 0.0f);
}

void SampleViewContainer::attach (juce::AudioProcessorValueTreeState& tree)
{
    // Listeners are removed while treeState still points at the previous tree, so attaching to
    // another tree leaves none behind on the old one.
    stopListening();
    treeState = &tree;

    // An entry stays null for a missing parameter or one the tree did not resolve.
    std::vector<juce::RangedAudioParameter*> hostParameters (numSampleParameters, nullptr);
    for (std::size_t i = 0; i < numSampleParameters; ++i)
        if (sampleParameters[i] != nullptr)
        {
            hostParameters[i] = HostParameterAssignment::listen (tree, sampleParameters[i]->name, *this);
            // Only a non-null result marks the slot as listened to, so stopListening removes only
            // real listeners.
            listening[i] = hostParameters[i] != nullptr;
        }

    // A parameter that is not a float one casts to null, and drags of that marker are then
    // dropped.
    startParameter = dynamic_cast<juce::AudioParameterFloat*> (hostParameters[startIndex]);
    endParameter = dynamic_cast<juce::AudioParameterFloat*> (hostParameters[endIndex]);
    loopStartParameter = dynamic_cast<juce::AudioParameterFloat*> (hostParameters[loopStartIndex]);

    // attach runs on the message thread, so the current values are applied directly rather than
    // through the flags.
    for (std::size_t i = 0; i < numSampleParameters; ++i)
        if (hostParameters[i] != nullptr)
            apply (i, convert (i, HostParameterAssignment::plainValue (*hostParameters[i])));
    // Covers the case where none of the loop-related parameters is present, so the view still gets
    // a loop state.
    updateLoopDisplay();
}

void SampleViewContainer::parameterChanged (const juce::String& parameterID, float newValue)
{
    // A linear scan over eight prebuilt names; nothing is allocated on the notifying thread.
    for (std::size_t i = 0; i < numSampleParameters; ++i)
        if (hostIds[i].isNotEmpty() && parameterID == hostIds[i])
        {
            auto& state = *updateStates[i];
            state.value.store (convert (i, newValue), std::memory_order_relaxed);
            // The release store pairs with update's acquire exchange, so a raised flag always
            // comes with its value. Several changes between two ticks keep only the latest one.
            state.changed.store (true, std::memory_order_release);
            return;
        }
}

void SampleViewContainer::update()
{
    for (std::size_t i = 0; i < numSampleParameters; ++i)
    {
        auto& state = *updateStates[i];
        // Reading and clearing the flag is one step, so a change arriving right after it raises
        // the flag again and is applied at the next tick.
        if (state.changed.exchange (false, std::memory_order_acquire))
            apply (i, state.value.load (std::memory_order_relaxed));
    }
    sampleView->update();
}

void SampleViewContainer::mouseDown (const juce::MouseEvent& e)
{
    // The base handles the press first; the undo step only adds to it.
    UIContainer::mouseDown (e);
    // Each marker drag is one undo step.
    if (! isRightClick (e) && dynamic_cast<SampleCursor*> (e.eventComponent) != nullptr)
        HostParameterAssignment::beginUndoTransaction (treeState);
}

void SampleViewContainer::onStartValueChanged (float value)
{
    // The view gives a fraction and the parameter is in percent, so 0.25 is written as 25.
    if (startParameter != nullptr)
        HostParameterAssignment::assign (*startParameter, value * 100.0f);
}

void SampleViewContainer::onEndValueChanged (float value)
{
    if (endParameter != nullptr)
        HostParameterAssignment::assign (*endParameter, value * 100.0f);
}

void SampleViewContainer::onLoopStartValueChanged (float value)
{
    if (loopStartParameter != nullptr)
        HostParameterAssignment::assign (*loopStartParameter, value * 100.0f);
}

void SampleViewContainer::loadSample()
{
    // The dialog is asynchronous; a cancelled dialog yields a file with an empty name, and nothing
    // is loaded then.
    fileChooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                              [this] (const juce::FileChooser& chooser)
                              {
                                  const auto file = chooser.getResult();
                                  if (file.getFileName().isNotEmpty())
                                      sampleView->loadFile (file);
                              });
}

void SampleViewContainer::cropSample()
{
    // Without a sampler nothing is cropped, so the markers stay where they are.
    if (startParameter == nullptr || endParameter == nullptr || sampleView->delegate == nullptr)
        return;
    // Crops to the current markers as fractions: with start at 20 and end at 60, the sample is cut
    // to 0.2..0.6.
    sampleView->cropSample (HostParameterAssignment::plainValue (*startParameter) / 100.0f,
                            HostParameterAssignment::plainValue (*endParameter) / 100.0f);
    // The cropped sample begins and ends at the old markers, so both markers are reset to 0 and
    // 100 within one undo step.
    HostParameterAssignment::beginUndoTransaction (treeState);
    HostParameterAssignment::assign (*startParameter, 0.0f);
    HostParameterAssignment::assign (*endParameter, 100.0f);
}

void SampleViewContainer::setDelegate (SampleViewDelegate* newDelegate)
{
    sampleView->delegate = newDelegate;
}

void SampleViewContainer::updateSampleBuf (float** buffers, unsigned int channels, unsigned long length)
{
    sampleView->updateSampleBuf (buffers, channels, length);
}

void SampleViewContainer::updateReadHeads (std::vector<Sampler::ReadPosition> readPositions,
                                           std::vector<GranularSampler::GrainPosition> grainPositions)
{
    sampleView->updateReadHeads (std::move (readPositions), std::move (grainPositions));
}

void SampleViewContainer::resized()
{
    UIContainer::resized();
    const float left = getLeftMargin();
    const float top = getTopMargin();
    // The view fills the area inside the margins: width 300 with margins of 10 and 10 leaves 280.
    sampleView->setBounds (static_cast<int> (left), static_cast<int> (top),
                           static_cast<int> (static_cast<float> (getWidth()) - (left + getRightMargin())),
                           static_cast<int> (static_cast<float> (getHeight()) - (top + getBottomMargin())));
}
