// An audio file's bytes hovered over the sample view and dropped on it, saved under the extension its first bytes
// name (WAV, AIFF, FLAC or Ogg; any other kind in turn): the view hands its sampler only readers whose declared
// sample it takes, and the sampler reads such a sample whole, as a sampler would.

#include "FuzzBasics.h"

#include "UI/Controls/Sample/SampleView.h"
#include "UI/Controls/Sample/SampleViewDelegate.h"

#include <juce_audio_formats/juce_audio_formats.h>
#include <juce_events/juce_events.h>

#include <cstring>
#include <memory>

namespace
{
bool withinLimits (const juce::AudioFormatReader& reader)
{
    return reader.numChannels >= 1 && reader.numChannels <= SampleView::maxSampleChannels &&
           reader.lengthInSamples >= 1 && reader.lengthInSamples <= SampleView::maxSampleFrames;
}

class ReadingSampler : public SampleViewDelegate
{
public:
    bool canLoadSample (juce::AudioFormatReader* reader) override
    {
        const std::unique_ptr<juce::AudioFormatReader> owned (reader);
        if (reader != nullptr && ! withinLimits (*reader))
            FuzzSupport::fail ("the view offered a sample beyond its limits");
        return reader != nullptr;
    }

    void loadSampleFromReader (juce::AudioFormatReader* reader) override
    {
        const std::unique_ptr<juce::AudioFormatReader> owned (reader);
        if (reader == nullptr || ! withinLimits (*reader))
            FuzzSupport::fail ("the view handed over a sample beyond its limits");
        const auto channels = static_cast<int> (reader->numChannels);
        const auto frames = static_cast<int> (reader->lengthInSamples);
        juce::AudioBuffer<float> sample (channels, frames);
        reader->read (&sample, 0, frames, 0, true, channels > 1);
    }

    void onCropSample (float, float) override {}
};

const char* extensionFor (const std::uint8_t* data, std::size_t size)
{
    static const char* const kinds[][2] = {
        {"RIFF", ".wav"}, {"RF64", ".wav"}, {"FORM", ".aiff"}, {"fLaC", ".flac"}, {"OggS", ".ogg"}};
    for (const auto& kind : kinds)
        if (size >= 4 && std::memcmp (data, kind[0], 4) == 0)
            return kind[1];
    return kinds[size % 5][1];
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static auto* view = []
    {
        FuzzSupport::useTemporaryHome();
        // Kept, and reachable, for the whole run: components need the framework while they live.
        static auto* initialiser = new juce::ScopedJuceInitialiser_GUI();
        juce::ignoreUnused (initialiser);
        auto* made = new SampleView (nullptr);
        made->delegate = new ReadingSampler();
        return made;
    }();
    static const auto folder = juce::File::getSpecialLocation (juce::File::userHomeDirectory);

    const auto file = folder.getChildFile (juce::String ("dropped") + extensionFor (data, size));
    if (! file.replaceWithData (data, size))
        FuzzSupport::fail ("the input could not be saved as a file");
    const juce::StringArray files{file.getFullPathName()};
    view->isInterestedInFileDrag (files);
    view->fileDragEnter (files, 1, 1);
    view->isInterestedInFileDrag (files);
    view->filesDropped (files, 1, 1);
    file.deleteFile();
    return 0;
}
