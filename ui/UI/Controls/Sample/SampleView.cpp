/*
 * Wraps a SampleWindow in a zoom-and-pan view and forwards the sampler's buffers, read heads and
 * marker values to it. A new buffer sets the zoom limit and marks a bounds reset, which update
 * applies before it refreshes the window. Each zoom or pan step moves the window's visible range.
 * Dropped files are matched to a registered format by extension and opened as readers. A reader is
 * checked with isAcceptable before it is handed to the delegate. The answer for a file being
 * dragged is kept until the drag leaves or drops.
 */
#include "SampleView.h"

#include "SampleViewDelegate.h"

#include "Input/UnicodeString.h"

namespace
{
/** Whether the file's name ends with one of the format's extensions, case ignored alike in every host (the
    framework's own check follows the host's locale: a Turkish one takes LOOP.AIFF for no AIFF file). */
bool hasExtensionOf (const juce::File& file, const juce::AudioFormat& format)
{
    // Compares the end of the full path, not a parsed extension, so a name such as "take.Wav"
    // matches a format listing ".wav"; the length check keeps getLastCharacters from running past
    // the start of the path.
    const auto path = file.getFullPathName();
    for (const auto& extension : format.getFileExtensions())
        if (path.length() >= extension.length() &&
            UnicodeString::equalIgnoringCase (path.getLastCharacters (extension.length()), extension))
            return true;
    return false;
}
} // namespace

SampleView::SampleView (SampleControlViewDelegate* controlDelegate)
{
    sampleWindow = std::make_unique<SampleWindow> (controlDelegate);
    initContentView (sampleWindow.get());
    // Without this registration, getAudioFormats returns an empty string and openReader finds no
    // format.
    formatManager.registerBasicFormats();
}

SampleView::~SampleView()
{
    // Detached before the unique_ptr member deletes the window, so the base view is not left
    // holding a child that no longer exists.
    removeChildComponent (sampleWindow.get());
}

juce::String SampleView::getAudioFormats() const
{
    juce::String patterns;
    for (int i = 0; i < formatManager.getNumKnownFormats(); ++i)
        for (const auto& extension : formatManager.getKnownFormat (i)->getFileExtensions())
            patterns << "*" << extension << ",";
    // Drops the comma after the last pattern. Example: formats listing ".wav" and then ".aiff"
    // give "*.wav,*.aiff".
    return patterns.dropLastCharacters (1);
}

void SampleView::updateSampleBuf (float** buffers, unsigned int channels, unsigned long length)
{
    // A buffer the window refuses leaves the length, the zoom limit and the pending reset as they
    // were.
    if (! sampleWindow->updateSampleBuf (buffers, channels, length))
        return;
    sampleLength = length;
    // Example: 44100 samples with minVisibleSamples at 100 allow a zoom of up to 441.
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
    // The reset waits for the next update, after the new buffer is in place.
    if (needsBoundsReset)
    {
        resetBounds();
        needsBoundsReset = false;
    }
    sampleWindow->update();
}

bool SampleView::isAcceptable (const juce::AudioFormatReader& reader, juce::int64 sourceBytes)
{
    // The limits are checked first, so the product below stays within its bounds.
    if (reader.numChannels < 1 || reader.numChannels > maxSampleChannels || reader.lengthInSamples < 1 ||
        reader.lengthInSamples > maxSampleFrames)
        return false;
    static const juce::StringArray uncompressedFormats{juce::WavAudioFormat().getFormatName(),
                                                       juce::AiffAudioFormat().getFormatName()};
    // Formats not in this list pass once their channel and length limits are met; no byte count is
    // checked for them.
    if (! uncompressedFormats.contains (reader.getFormatName()))
        return true;
    // Both factors are capped above, so the product cannot overflow.
    return reader.lengthInSamples * static_cast<juce::int64> (reader.numChannels) <= sourceBytes;
}

std::unique_ptr<juce::AudioFormatReader> SampleView::openReader (const juce::File& file)
{
    for (int i = 0; i < formatManager.getNumKnownFormats(); ++i)
    {
        auto* format = formatManager.getKnownFormat (i);
        // Formats are tried in registration order. A stream that cannot be opened ends the search
        // at once, and so does a reader that opens but is refused.
        if (! hasExtensionOf (file, *format))
            continue;
        auto stream = file.createInputStream();
        if (stream == nullptr)
            return nullptr;
        const auto sourceBytes = stream->getTotalLength();
        // The reader takes the stream; if no reader opens, the stream is deleted and the next
        // format is tried.
        std::unique_ptr<juce::AudioFormatReader> reader (format->createReaderFor (stream.release(), true));
        if (reader != nullptr)
            return isAcceptable (*reader, sourceBytes) ? std::move (reader) : nullptr;
    }
    return nullptr;
}

void SampleView::loadFile (const juce::File& file)
{
    if (delegate == nullptr)
        return;
    if (auto reader = openReader (file))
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
    if (files.isEmpty() || delegate == nullptr)
        return false;
    // Asked at every move of a drag: the file is opened once, and again only when it or the delegate changed.
    const juce::File file (files[0]);
    // The key includes the file's size, modification time and the delegate, so a file rewritten
    // mid-drag, or a new delegate, is asked about again.
    DragAnswer answer{file.getFullPathName(), file.getSize(), file.getLastModificationTime(), delegate, false};
    if (dragAnswer && dragAnswer->path == answer.path && dragAnswer->size == answer.size &&
        dragAnswer->modified == answer.modified && dragAnswer->askedDelegate == answer.askedDelegate)
        return dragAnswer->interested;
    // The delegate is asked even when no reader opens, and it then receives a null pointer.
    answer.interested = delegate->canLoadSample (openReader (file).release());
    dragAnswer = answer;
    return answer.interested;
}

void SampleView::fileDragEnter (const juce::StringArray&, int, int)
{
    isDraggingOver = true;
    repaint();
}

void SampleView::fileDragExit (const juce::StringArray&)
{
    // Dropping the kept answer means the next drag of the same file asks the delegate again.
    dragAnswer.reset();
    isDraggingOver = false;
    repaint();
}

void SampleView::filesDropped (const juce::StringArray& files, int, int)
{
    dragAnswer.reset();
    // Only the first of several dropped files is loaded.
    if (! files.isEmpty())
        loadFile (juce::File (files[0]));
    isDraggingOver = false;
    repaint();
}
