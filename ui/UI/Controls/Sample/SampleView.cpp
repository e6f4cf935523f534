#include "SampleView.h"

#include "SampleViewDelegate.h"

SampleView::SampleView (SampleControlViewDelegate* controlDelegate)
{
    sampleWindow = std::make_unique<SampleWindow> (controlDelegate);
    initContentView (sampleWindow.get());
    formatManager.registerBasicFormats();
}

SampleView::~SampleView()
{
    removeChildComponent (sampleWindow.get());
}

juce::String SampleView::getAudioFormats() const
{
    juce::String patterns;
    for (int i = 0; i < formatManager.getNumKnownFormats(); ++i)
        for (const auto& extension : formatManager.getKnownFormat (i)->getFileExtensions())
            patterns << "*" << extension << ",";
    return patterns.dropLastCharacters (1);
}

void SampleView::updateSampleBuf (float** buffers, unsigned int channels, unsigned long length)
{
    if (! sampleWindow->updateSampleBuf (buffers, channels, length))
        return;
    sampleLength = length;
    maxZoom = static_cast<float> (length) / static_cast<float> (minVisibleSamples);
    needsBoundsReset = true;
}

void SampleView::updateReadHeads (std::vector<Sampler::ReadPosition> readPositions,
                                  std::vector<GranularSampler::GrainPosition> grainPositions)
{
    sampleWindow->updateReadHeads (std::move (readPositions), std::move (grainPositions));
}

void SampleView::setAmplitudeFactor (float factor)
{
    sampleWindow->setAmplitudeFactor (factor);
}

void SampleView::setReverse (bool reverse)
{
    sampleWindow->setReverse (reverse);
}

void SampleView::setStart (float value)
{
    sampleWindow->setStart (value);
}

void SampleView::setEnd (float value)
{
    sampleWindow->setEnd (value);
}

void SampleView::setLoopStart (float value)
{
    sampleWindow->setLoopStart (value);
}

void SampleView::setIsLooping (bool looping)
{
    sampleWindow->setIsLooping (looping);
}

void SampleView::setCrossfade (float value)
{
    sampleWindow->setCrossfade (value);
}

void SampleView::update()
{
    if (needsBoundsReset)
    {
        resetBounds();
        needsBoundsReset = false;
    }
    sampleWindow->update();
}

void SampleView::loadFile (const juce::File& file)
{
    std::unique_ptr<juce::AudioFormatReader> reader (formatManager.createReaderFor (file));
    if (delegate != nullptr && reader != nullptr)
        delegate->loadSampleFromReader (reader.release());
}

void SampleView::cropSample (float start, float end)
{
    if (delegate != nullptr)
        delegate->onCropSample (start, end);
}

void SampleView::onInteractionStarted()
{
    sampleWindow->setIsInteracting (true);
}

void SampleView::onInteractionEnded()
{
    sampleWindow->setIsInteracting (false);
}

void SampleView::onZoomAndPanChanged (float start, float end, float touchPosition)
{
    sampleWindow->updateWindow (start, end, touchPosition);
}

void SampleView::paint (juce::Graphics& g)
{
    if (isDraggingOver)
        g.fillAll (Torvik::white.withAlpha (0.05f));
}

bool SampleView::isInterestedInFileDrag (const juce::StringArray& files)
{
    if (files.isEmpty())
        return false;
    std::unique_ptr<juce::AudioFormatReader> reader (formatManager.createReaderFor (juce::File (files[0])));
    if (delegate == nullptr)
        return false;
    return delegate->canLoadSample (reader.release());
}

void SampleView::fileDragEnter (const juce::StringArray&, int, int)
{
    isDraggingOver = true;
    repaint();
}

void SampleView::fileDragExit (const juce::StringArray&)
{
    isDraggingOver = false;
    repaint();
}

void SampleView::filesDropped (const juce::StringArray& files, int, int)
{
    if (! files.isEmpty())
        loadFile (juce::File (files[0]));
    isDraggingOver = false;
    repaint();
}
