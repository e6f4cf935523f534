/*
 * Stacks one waveform row per possible channel under the read-heads view and the marker view, all
 * laid out over the whole sample. The setters fan each value out to the children that show it. A
 * new channel count is deferred: updateSampleBuf stores it and raises channelsChanged, and update
 * then shows the used rows and lays them out again.
 */
#include "SampleWindow.h"

SampleWindow::SampleWindow (SampleControlViewDelegate* controlDelegate)
{
    setInterceptsMouseClicks (false, true);
    readHeadsView = std::make_unique<SampleReadHeadsView>();
    controlView = std::make_unique<SampleControlView> (controlDelegate);
    // Every row is made up front, so a new buffer never creates components; update hides the rows
    // beyond the channel count.
    for (unsigned long i = 0; i < maxChannels; ++i)
    {
        waveforms.push_back (std::make_unique<SampleWaveform>());
        addAndMakeVisible (*waveforms.back());
    }
    // Added after the waveforms, so the read heads and then the markers are drawn on top.
    addAndMakeVisible (*readHeadsView);
    addAndMakeVisible (*controlView);
}

SampleWindow::~SampleWindow() = default;

bool SampleWindow::updateSampleBuf (float** buffers, unsigned int channels, unsigned long length)
{
    // The rows are the waveforms made for maxChannels channels, addressed by channel index.
    if (buffers == nullptr || channels < 1 || channels > maxChannels)
        return false;
    numChannels = channels;
    readHeadsView->numChannels = channels;
    // A row without a channel lets go of the buffer it showed: the sampler may free that buffer once the new one is
    // handed over, and every waveform, hidden or not, reads its samples again at each zoom step and direction change.
    for (unsigned long i = 0; i < waveforms.size(); ++i)
        if (i < channels)
            waveforms[i]->updateSampleBuf (buffers[i], length);
        else
            waveforms[i]->updateSampleBuf (nullptr, 0);
    // Visibility and layout wait for update, so a buffer change does not resize components in the
    // middle of the handover.
    channelsChanged = true;
    return true;
}

void SampleWindow::updateReadHeads (std::vector<Sampler::ReadPosition> readPositions,
                                    std::vector<GranularSampler::GrainPosition> grainPositions)
{
    readHeadsView->updateReadHeads (std::move (readPositions), std::move (grainPositions));
}

void SampleWindow::updateWindow (float start, float end, float touchPosition)
{
    for (auto& waveform : waveforms)
        waveform->updateWindow (start, end);
    controlView->setTouchPosition (touchPosition);
}

void SampleWindow::setIsInteracting (bool interacting)
{
    controlView->setIsInteracting (interacting);
}

void SampleWindow::setAmplitudeFactor (float factor)
{
    for (auto& waveform : waveforms)
        waveform->setAmplitudeFactor (factor);
}

void SampleWindow::setReverse (bool reverse)
{
    for (auto& waveform : waveforms)
        waveform->setReverse (reverse);
}

void SampleWindow::setStart (float value)
{
    controlView->setStart (value);
    for (auto& waveform : waveforms)
        waveform->setStart (value);
}

void SampleWindow::setEnd (float value)
{
    controlView->setEnd (value);
    for (auto& waveform : waveforms)
        waveform->setEnd (value);
}

void SampleWindow::setLoopStart (float value)
{
    controlView->setLoopStart (value);
}

void SampleWindow::setIsLooping (bool looping)
{
    controlView->setIsLooping (looping);
}

void SampleWindow::setCrossfade (float value)
{
    controlView->setCrossfade (value);
}

void SampleWindow::update()
{
    for (auto& waveform : waveforms)
        waveform->update();
    // Every waveform repaints if it needs to; the rows change only after a buffer change.
    if (! channelsChanged)
        return;
    for (unsigned long i = 0; i < waveforms.size(); ++i)
        waveforms[i]->setVisible (i < numChannels);
    resized();
    channelsChanged = false;
}

void SampleWindow::resized()
{
    const int width = getWidth();
    // Row height: 200 pixels with 2 channels gives 100 each, and 1 channel gives the full height.
    // numChannels only ever holds 1 to maxChannels, so the division is never by zero.
    const float row = static_cast<float> (getHeight()) / static_cast<float> (numChannels);
    for (unsigned long i = 0; i < numChannels && i < waveforms.size(); ++i)
        waveforms[i]->setBounds (0, static_cast<int> (static_cast<float> (i) * row), width, static_cast<int> (row));
    // The overlays span every row, since their positions are fractions of the whole sample.
    readHeadsView->setBounds (0, 0, width, getHeight());
    controlView->setBounds (0, 0, width, getHeight());
}
