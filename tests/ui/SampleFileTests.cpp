#include "SampleEditorTestSupport.h"
#include "ScopedLocale.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <functional>
#include <initializer_list>
#include <iostream>
#include <string>

#include <sys/resource.h>
#include <unistd.h>

namespace
{
/** A folder of its own for the audio files a test writes. */
class AudioFileFolder
{
public:
    AudioFileFolder()
    {
        folder = juce::File::getSpecialLocation (juce::File::tempDirectory)
                     .getNonexistentChildFile ("veltrane-sample-files", "", false);
        folder.createDirectory();
    }
    ~AudioFileFolder() { folder.deleteRecursively(); }

    juce::File file (const juce::String& name) const { return folder.getChildFile (name); }

    /** Writes frames of a sine (a different pitch per channel) in format; false when the format cannot write
        that kind of file here. */
    static bool write (juce::AudioFormat& format, const juce::File& file, int channels, int frames, int bits)
    {
        file.deleteFile();
        auto stream = std::make_unique<juce::FileOutputStream> (file);
        if (! stream->openedOk())
            return false;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            format.createWriterFor (stream.get(), 44100.0, static_cast<unsigned int> (channels), bits, {}, 0));
        if (writer == nullptr)
            return false;
        stream.release(); // the writer owns it now
        juce::AudioBuffer<float> buffer (channels, frames);
        for (int c = 0; c < channels; ++c)
            for (int i = 0; i < frames; ++i)
                buffer.setSample (c, i, expectedSample (c, i));
        return writer->writeFromAudioSampleBuffer (buffer, 0, frames);
    }

    static float expectedSample (int channel, int frame)
    {
        return 0.5f * std::sin (0.01f * static_cast<float> ((channel + 1) * frame));
    }

private:
    juce::File folder;
};

/** Replaces the 4 bytes at offset with value, little-endian. */
void patch (const juce::File& file, juce::int64 offset, juce::uint32 value)
{
    juce::MemoryBlock data;
    ASSERT_TRUE (file.loadFileAsData (data));
    ASSERT_GE (static_cast<juce::int64> (data.getSize()), offset + 4);
    auto* bytes = static_cast<juce::uint8*> (data.getData()) + offset;
    for (int i = 0; i < 4; ++i)
        bytes[i] = static_cast<juce::uint8> (value >> (8 * i));
    ASSERT_TRUE (file.replaceWithData (data.getData(), data.getSize()));
}

/** Where the file's chunk of that name starts (its name's first byte); -1 when it has none. */
juce::int64 chunkOffset (const juce::File& file, const char* name)
{
    juce::MemoryBlock data;
    if (! file.loadFileAsData (data))
        return -1;
    const auto* bytes = static_cast<const char*> (data.getData());
    for (std::size_t i = 12; i + 4 <= data.getSize(); ++i)
        if (std::memcmp (bytes + i, name, 4) == 0)
            return static_cast<juce::int64> (i);
    return -1;
}

/** A file built byte by byte: chunk names, and numbers little-endian (RIFF) or big-endian (AIFF). */
struct Bytes
{
    std::string data;

    Bytes& text (const char* characters)
    {
        data += characters;
        return *this;
    }
    Bytes& number (juce::uint32 value, int size, bool bigEndian)
    {
        for (int i = 0; i < size; ++i)
            data += static_cast<char> (value >> (8 * (bigEndian ? size - 1 - i : i)));
        return *this;
    }
    Bytes& le (juce::uint32 value, int size = 4) { return number (value, size, false); }
    Bytes& be (juce::uint32 value, int size = 4) { return number (value, size, true); }
    Bytes& zeros (std::size_t count)
    {
        data.append (count, '\0');
        return *this;
    }
    /** Sets the size of the outer RIFF or FORM chunk to the bytes after its header. */
    Bytes& sized (bool bigEndian)
    {
        Bytes size;
        size.number (static_cast<juce::uint32> (data.size() - 8), 4, bigEndian);
        data.replace (4, 4, size.data);
        return *this;
    }
    bool writeTo (const juce::File& file) const { return file.replaceWithData (data.data(), data.size()); }
};

/** RIFF, a mono 16-bit fmt chunk at 44.1 kHz and a data chunk of two frames: 48 bytes. */
Bytes wavHeader()
{
    Bytes b;
    b.text ("RIFF").le (0).text ("WAVE");
    b.text ("fmt ").le (16).le (1, 2).le (1, 2).le (44100).le (88200).le (2, 2).le (16, 2);
    b.text ("data").le (4).le (0x10000000);
    return b.sized (false);
}

/** FORM AIFF with a stereo 16-bit COMM chunk at 44.1 kHz declaring frames, and, with data, a sound data chunk of
    one frame. */
Bytes aiffHeader (juce::uint32 frames, bool data)
{
    Bytes b;
    b.text ("FORM").be (0).text ("AIFF");
    b.text ("COMM").be (18).be (2, 2).be (frames).be (16, 2);
    b.be (0x400e, 2).be (0xac440000).zeros (4); // 44100 as an 80-bit float
    if (data)
        b.text ("SSND").be (12).be (0).be (0).be (0x10002000);
    return b.sized (true);
}

/** An AIFF file from aiffHeader with its COMM chunk's sample size set to bits. */
Bytes withSampleBits (Bytes aiff, juce::uint32 bits)
{
    Bytes size;
    size.be (bits, 2);
    aiff.data.replace (26, 2, size.data);
    return aiff;
}

/** Limits the process's address space to what it maps now plus spare bytes, so an allocation beyond fails. */
void limitAddressSpace (juce::int64 spare)
{
    std::ifstream statm ("/proc/self/statm");
    juce::int64 pages = 0;
    statm >> pages;
    const auto limit = static_cast<rlim_t> (pages * 4096 + spare);
    const rlimit both{limit, limit};
    if (pages <= 0 || ::setrlimit (RLIMIT_AS, &both) != 0)
        std::_Exit (2);
}

void truncate (const juce::File& file, std::size_t bytes)
{
    juce::MemoryBlock data;
    ASSERT_TRUE (file.loadFileAsData (data));
    ASSERT_LT (bytes, data.getSize());
    ASSERT_TRUE (file.replaceWithData (data.getData(), bytes));
}

class SampleFileTest : public UITest
{
protected:
    SampleFileTest()
    {
        setWindowHeight (330.0f);
        container.setBounds (0, 0, 600, 200);
        container.attach (processor.tree);
        container.setDelegate (&sampler);
        sampler.container = &container;
    }

    SampleView& view() { return container.getView(); }

    /** The first registered format whose name contains name. */
    juce::AudioFormat* format (const char* name)
    {
        auto& manager = view().formatManager;
        for (int i = 0; i < manager.getNumKnownFormats(); ++i)
            if (manager.getKnownFormat (i)->getFormatName().contains (name))
                return manager.getKnownFormat (i);
        return nullptr;
    }

    SamplerProcessor processor;
    SamplerParameters parameters;
    SampleViewContainer container{&parameters.display, parameters.list(), "Sample"};
    TestSampler sampler;
    AudioFileFolder folder;
};
} // namespace

TEST_F (SampleFileTest, TheDialogOffersEveryRegisteredFormatsPatterns)
{
    // What this build registers on Linux: WAV, AIFF, FLAC and Ogg Vorbis.
    EXPECT_EQ (view().getAudioFormats(), "*.wav,*.bwf,*.aiff,*.aif,*.flac,*.ogg");

    SampleView bare (nullptr);
    bare.formatManager.clearFormats();
    EXPECT_EQ (bare.getAudioFormats(), "");
}

TEST_F (SampleFileTest, EachFileIsOpenedWithItsLengthAndChannelsOrRefused)
{
    struct Case
    {
        const char* name;
        const char* file;
        /** Writes the file; false when this build cannot write that kind. */
        std::function<bool (const juce::File&)> make;
        int channels; // 0: refused
        int frames;
        /** Largest difference from what was written; negative: the content is not compared. */
        float tolerance;
    };
    auto writer = [this] (const char* formatName, int channels, int frames, int bits)
    {
        return [this, formatName, channels, frames, bits] (const juce::File& f)
        {
            auto* target = format (formatName);
            return target != nullptr && AudioFileFolder::write (*target, f, channels, frames, bits);
        };
    };
    const Case cases[] = {
        {"WAV 16-bit mono", "mono16.wav", writer ("WAV", 1, 1000, 16), 1, 1000, 1e-4f},
        {"WAV 24-bit stereo", "stereo24.wav", writer ("WAV", 2, 1000, 24), 2, 1000, 1e-6f},
        {"WAV 32-bit float stereo", "stereo32.wav", writer ("WAV", 2, 1000, 32), 2, 1000, 0.0f},
        {"WAV of one sample", "one.wav", writer ("WAV", 1, 1, 16), 1, 1, 1e-4f},
        {"WAV of 99 samples", "ninetynine.wav", writer ("WAV", 2, 99, 16), 2, 99, 1e-4f},
        {"WAV of no samples", "empty.wav", writer ("WAV", 2, 0, 16), 0, 0, -1.0f},
        {"WAV of four channels", "quad.wav", writer ("WAV", 4, 100, 16), 0, 0, -1.0f},
        {"AIFF 16-bit stereo", "stereo16.aiff", writer ("AIFF", 2, 500, 16), 2, 500, 1e-4f},
        {"FLAC 16-bit stereo", "stereo16.flac", writer ("FLAC", 2, 1000, 16), 2, 1000, 1e-4f},
        {"FLAC 24-bit mono", "mono24.flac", writer ("FLAC", 1, 1000, 24), 1, 1000, 1e-6f},
        {"Ogg Vorbis stereo", "stereo.ogg", writer ("Ogg", 2, 4410, 16), 2, 4410, -1.0f},
        // The header is whole, the data cut in half: the missing frames read as silence.
        {"WAV cut in its data", "cutdata.wav",
         [&] (const juce::File& f)
         {
             if (! writer ("WAV", 2, 1000, 16) (f))
                 return false;
             const auto data = chunkOffset (f, "data");
             truncate (f, static_cast<std::size_t> (data + 8 + 2000));
             return true;
         },
         2, 1000, -1.0f},
        {"WAV cut in its header", "cutheader.wav",
         [&] (const juce::File& f)
         {
             if (! writer ("WAV", 2, 1000, 16) (f))
                 return false;
             truncate (f, 20);
             return true;
         },
         0, 0, -1.0f},
        // Its data chunk claims half a billion frames in a file of 1000.
        {"WAV whose header lies about its length", "lying.wav",
         [&] (const juce::File& f)
         {
             if (! writer ("WAV", 2, 1000, 16) (f))
                 return false;
             patch (f, 4, 0x7ffffff8u);
             patch (f, chunkOffset (f, "data") + 4, 0x7ffffff0u);
             return true;
         },
         0, 0, -1.0f},
        {"a text file named .wav", "notes.wav",
         [] (const juce::File& f) { return f.replaceWithText ("These are not the samples you are looking for.\n"); }, 0,
         0, -1.0f},
        {"an empty file named .flac", "nothing.flac", [] (const juce::File& f) { return f.create().wasOk(); }, 0, 0,
         -1.0f},
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto file = folder.file (c.file);
        if (! c.make (file))
        {
            std::cout << "[ NOTE     ] this build cannot write " << c.name << "; not tried\n";
            continue;
        }
        sampler.sample.setSize (0, 0);
        const int loadedBefore = sampler.loaded;

        EXPECT_EQ (view().isInterestedInFileDrag ({file.getFullPathName()}), c.channels > 0);
        view().filesDropped ({file.getFullPathName()}, 10, 10);
        if (c.channels == 0)
        {
            EXPECT_EQ (sampler.loaded, loadedBefore);
            continue;
        }
        ASSERT_EQ (sampler.loaded, loadedBefore + 1);
        EXPECT_EQ (sampler.sample.getNumChannels(), c.channels);
        EXPECT_EQ (sampler.sample.getNumSamples(), c.frames);
        EXPECT_EQ (view().sampleLength, static_cast<unsigned long> (c.frames));
        EXPECT_EQ (view().sampleWindow->numChannels, static_cast<unsigned long> (c.channels));
        if (c.tolerance < 0.0f)
            continue;
        for (int ch = 0; ch < c.channels; ++ch)
            for (int i = 0; i < c.frames; ++i)
            {
                ASSERT_NEAR (sampler.sample.getSample (ch, i), AudioFileFolder::expectedSample (ch, i), c.tolerance)
                    << "channel " << ch << ", frame " << i;
            }
    }

    // The half that was cut off reads as silence; the half that is there is the sine.
    const auto cut = folder.file ("cutdata.wav");
    view().filesDropped ({cut.getFullPathName()}, 10, 10);
    ASSERT_EQ (sampler.sample.getNumSamples(), 1000);
    EXPECT_NEAR (sampler.sample.getSample (1, 400), AudioFileFolder::expectedSample (1, 400), 1e-4f);
    EXPECT_EQ (sampler.sample.getMagnitude (0, 500, 500), 0.0f);
}

TEST_F (SampleFileTest, AFileIsKnownByItsExtensionInAnyCaseWhateverTheHostsLocale)
{
    // A Turkish locale upper-cases the i of .aiff to İ, so the framework's own check takes LOOP.AIFF for no AIFF.
    auto* aiff = format ("AIFF");
    auto* wav = format ("WAV");
    ASSERT_NE (aiff, nullptr);
    ASSERT_NE (wav, nullptr);
    const auto upper = folder.file ("LOOP.AIFF"), mixed = folder.file ("Loop.Aif"), lower = folder.file ("loop.aiff"),
               wave = folder.file ("KICK.WAV"), other = folder.file ("loop.aiffx");
    ASSERT_TRUE (AudioFileFolder::write (*aiff, upper, 2, 300, 16));
    ASSERT_TRUE (AudioFileFolder::write (*aiff, mixed, 2, 300, 16));
    ASSERT_TRUE (AudioFileFolder::write (*aiff, lower, 2, 300, 16));
    ASSERT_TRUE (AudioFileFolder::write (*wav, wave, 1, 200, 16));
    ASSERT_TRUE (AudioFileFolder::write (*aiff, other, 2, 300, 16));
    // Turkish first: the view keeps its answer for a file it was asked about.
    ScopedLocale::forEach ({"tr_TR.UTF-8", "C", "en_US.UTF-8"},
                           [&]
                           {
                               for (const auto& file : {upper, mixed, lower, wave})
                               {
                                   SCOPED_TRACE (file.getFileName());
                                   sampler.sample.setSize (0, 0);
                                   EXPECT_TRUE (view().isInterestedInFileDrag ({file.getFullPathName()}));
                                   view().filesDropped ({file.getFullPathName()}, 10, 10);
                                   EXPECT_EQ (sampler.sample.getNumSamples(), file == wave ? 200 : 300);
                               }
                               EXPECT_FALSE (view().isInterestedInFileDrag ({other.getFullPathName()}));
                           });
}

TEST_F (SampleFileTest, OnlyTheFirstDroppedFileIsLoadedAndNothingWithoutASampler)
{
    auto* wav = format ("WAV");
    ASSERT_NE (wav, nullptr);
    const auto first = folder.file ("first.wav"), second = folder.file ("second.wav");
    ASSERT_TRUE (AudioFileFolder::write (*wav, first, 1, 300, 16));
    ASSERT_TRUE (AudioFileFolder::write (*wav, second, 2, 700, 16));

    view().filesDropped ({first.getFullPathName(), second.getFullPathName()}, 10, 10);
    EXPECT_EQ (sampler.loadCalls, 1);
    EXPECT_EQ (sampler.sample.getNumSamples(), 300);
    EXPECT_FALSE (view().isDraggingOver);

    container.setDelegate (nullptr);
    view().filesDropped ({second.getFullPathName()}, 10, 10);
    EXPECT_FALSE (view().isInterestedInFileDrag ({second.getFullPathName()}));
    view().loadFile (second);
    EXPECT_EQ (sampler.loadCalls, 1);
    EXPECT_EQ (sampler.asked, 0);

    // With a sampler, a file no format reads is offered to it as a null reader, and a drop loads nothing.
    container.setDelegate (&sampler);
    const auto text = folder.file ("text.wav");
    ASSERT_TRUE (text.replaceWithText ("text"));
    EXPECT_FALSE (view().isInterestedInFileDrag ({text.getFullPathName()}));
    EXPECT_EQ (sampler.asked, 1);
    view().filesDropped ({text.getFullPathName()}, 10, 10);
    EXPECT_EQ (sampler.loadCalls, 1);
}

TEST_F (SampleFileTest, ADragOverTheViewLightsItUntilItLeavesOrDrops)
{
    view().fileDragEnter ({}, 1, 1);
    EXPECT_TRUE (view().isDraggingOver);
    const auto lit = render (view().getWidth(), view().getHeight(), [this] (juce::Graphics& g) { view().paint (g); });
    EXPECT_TRUE (anyPaint (lit, view().getLocalBounds()));
    view().fileDragExit ({});
    EXPECT_FALSE (view().isDraggingOver);
    const auto dark = render (view().getWidth(), view().getHeight(), [this] (juce::Graphics& g) { view().paint (g); });
    EXPECT_FALSE (anyPaint (dark, view().getLocalBounds()));
}

TEST_F (SampleFileTest, AFileWhoseChunkClaimsMoreThanItHoldsIsRefusedWithoutAllocatingWhatItClaims)
{
    // Each file is a few dozen bytes with one chunk claiming almost 4 GB; the readers used to allocate that much.
    struct Case
    {
        const char* name;
        const char* file;
        Bytes bytes;
    };
    const auto wavWith = [] (const char* chunk)
    {
        auto b = wavHeader();
        b.text (chunk).le (0xfffffff0u).zeros (28);
        return b.sized (false);
    };
    const auto aiffWith = [] (const char* chunk)
    {
        auto b = aiffHeader (1, true);
        b.text (chunk).be (0xfffffff0u).zeros (18);
        return b.sized (true);
    };
    auto list = wavHeader();
    list.text ("LIST").le (0xfffffff0u).text ("adtl").zeros (24).sized (false);
    const Case cases[] = {
        {"WAV with a smpl chunk", "smpl.wav", wavWith ("smpl")},
        {"WAV with a bext chunk", "bext.wav", wavWith ("bext")},
        {"WAV with an inst chunk", "inst.wav", wavWith ("inst")},
        {"WAV with a cue chunk", "cue.wav", wavWith ("cue ")},
        {"WAV with an iXML chunk", "ixml.wav", wavWith ("iXML")},
        {"WAV with a LIST chunk of labels", "list.wav", list},
        {"AIFF with an INST chunk", "inst.aiff", aiffWith ("INST")},
        {"AIFF with a MARK chunk", "mark.aiff", aiffWith ("MARK")},
        {"AIFF with an APPL chunk", "appl.aiff", aiffWith ("APPL")},
    };

    // The same files without the lying chunk are samples the view takes.
    const auto plainWav = folder.file ("plain.wav"), plainAiff = folder.file ("plain.aiff");
    ASSERT_TRUE (wavHeader().writeTo (plainWav));
    ASSERT_TRUE (aiffHeader (1, true).writeTo (plainAiff));
    view().filesDropped ({plainWav.getFullPathName()}, 10, 10);
    EXPECT_EQ (sampler.sample.getNumSamples(), 2);
    view().filesDropped ({plainAiff.getFullPathName()}, 10, 10);
    EXPECT_EQ (sampler.sample.getNumChannels(), 2);
    ASSERT_EQ (sampler.loaded, 2);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto file = folder.file (c.file);
        ASSERT_TRUE (c.bytes.writeTo (file));
        EXPECT_LE (file.getSize(), 84);
        // Hovered and dropped in a child process where an allocation of 1 GB more than it holds fails, and which
        // an alarm ends after 20 s: it exits normally only when neither crashed nor hung, the sampler got
        // nothing and the view still shows the last sample.
        EXPECT_EXIT (
            {
                ::alarm (20);
                limitAddressSpace (juce::int64 (1) << 30);
                const bool interested = view().isInterestedInFileDrag ({file.getFullPathName()});
                view().filesDropped ({file.getFullPathName()}, 10, 10);
                std::_Exit (! interested && sampler.loaded == 2 && view().sampleLength == 1u ? 0 : 3);
            },
            ::testing::ExitedWithCode (0), "");
    }
}

TEST_F (SampleFileTest, AnAiffMarkerCountBeyondItsChunkReadsOnlyTheMarkersInIt)
{
    // The MARK chunk counts 65535 markers and holds one; the reader used to read on past the chunk and the file,
    // adding metadata for every count.
    auto bytes = aiffHeader (1, true);
    bytes.text ("MARK").be (10).be (0xffff, 2).be (1, 2).be (0).be (1, 1).text ("a");
    const auto file = folder.file ("markers.aiff");
    ASSERT_TRUE (bytes.sized (true).writeTo (file));

    const auto reader = view().openReader (file);
    ASSERT_NE (reader, nullptr);
    EXPECT_EQ (reader->metadataValues["CueLabel0Text"], "a");
    EXPECT_FALSE (reader->metadataValues.containsKey ("Cue1Identifier"));
    EXPECT_LT (reader->metadataValues.size(), 10);
}

TEST_F (SampleFileTest, AWavWhoseXmlChunkTheXmlParserWouldReadPastLoadsWithoutIt)
{
    // The XML parser read past the end of these texts (seen under AddressSanitizer): one ending in a broken
    // UTF-8 sequence, one with a character reference beyond Unicode. The chunks are left out.
    struct Case
    {
        const char* chunk;
        std::string text;
    };
    const Case cases[] = {
        {"axml", "<a>\r\r\r\r\r\r\r\r\xfd"},
        {"iXML", "<a>\r\r\r\r\r\r\r\r\xfd"},
        {"iXML", "<a>b&#xdddddddd;&#xdddddddd;</a>"},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.chunk + (" " + c.text));
        auto bytes = wavHeader();
        bytes.text (c.chunk).le (static_cast<juce::uint32> (c.text.size()));
        bytes.data += c.text;
        const auto file = folder.file ("xml.wav");
        ASSERT_TRUE (bytes.sized (false).writeTo (file));
        const int loadedBefore = sampler.loaded;
        view().filesDropped ({file.getFullPathName()}, 10, 10);
        EXPECT_EQ (sampler.loaded, loadedBefore + 1);
        EXPECT_EQ (sampler.sample.getNumSamples(), 2);
    }
}

TEST_F (SampleFileTest, ASampleBeyondTheViewsLimitsIsRefusedWhateverTheSampler)
{
    struct Case
    {
        const char* name;
        const char* file;
        std::function<bool (const juce::File&)> make;
    };
    const Case cases[] = {
        {"WAV one frame longer than the longest sample", "long.wav",
         [this] (const juce::File& f)
         {
             auto* wav = format ("WAV");
             return wav != nullptr &&
                    AudioFileFolder::write (*wav, f, 1, static_cast<int> (SampleView::maxSampleFrames) + 1, 8);
         }},
        {"FLAC of three channels", "three.flac",
         [this] (const juce::File& f)
         {
             auto* flac = format ("FLAC");
             return flac != nullptr && AudioFileFolder::write (*flac, f, 3, 100, 16);
         }},
        // 54 bytes declaring four million stereo frames and no sound data.
        {"AIFF declaring frames it does not hold", "empty.aiff",
         [] (const juce::File& f) { return aiffHeader (4000000, false).writeTo (f); }},
        // Without sound data, frames larger than the reader's buffer, or empty: reading them never advanced.
        {"AIFF of 65296 bits per sample", "wide.aiff",
         [] (const juce::File& f) { return withSampleBits (aiffHeader (1, false), 65296).writeTo (f); }},
        {"AIFF of 3 bits per sample", "narrow.aiff",
         [] (const juce::File& f) { return withSampleBits (aiffHeader (1, false), 3).writeTo (f); }},
    };
    // A sampler that would take anything.
    struct TrustingSampler : SampleViewDelegate
    {
        bool canLoadSample (juce::AudioFormatReader* reader) override
        {
            const std::unique_ptr<juce::AudioFormatReader> owned (reader);
            ++offered;
            return reader != nullptr;
        }
        void loadSampleFromReader (juce::AudioFormatReader* reader) override
        {
            const std::unique_ptr<juce::AudioFormatReader> owned (reader);
            ++loads;
        }
        void onCropSample (float, float) override {}
        int offered = 0;
        int loads = 0;
    } trusting;
    container.setDelegate (&trusting);

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        const auto file = folder.file (c.file);
        ASSERT_TRUE (c.make (file));
        EXPECT_FALSE (view().isInterestedInFileDrag ({file.getFullPathName()}));
        view().filesDropped ({file.getFullPathName()}, 10, 10);
        EXPECT_EQ (trusting.loads, 0);
    }
    EXPECT_EQ (trusting.offered, 5);
}

TEST_F (SampleFileTest, ADragOpensItsFileOnceWhileItHoversAndAgainWhenTheFileChanges)
{
    auto* wav = format ("WAV");
    ASSERT_NE (wav, nullptr);
    const auto file = folder.file ("hover.wav");
    ASSERT_TRUE (AudioFileFolder::write (*wav, file, 2, 300, 16));
    const juce::StringArray files{file.getFullPathName()};

    for (int move = 0; move < 5; ++move)
        EXPECT_TRUE (view().isInterestedInFileDrag (files));
    EXPECT_EQ (sampler.asked, 1);

    // Rewritten as four channels while it hovers: opened again, and refused.
    ASSERT_TRUE (AudioFileFolder::write (*wav, file, 4, 300, 16));
    EXPECT_FALSE (view().isInterestedInFileDrag (files));
    EXPECT_FALSE (view().isInterestedInFileDrag (files));
    EXPECT_EQ (sampler.asked, 2);

    // A new drag, or another sampler, asks again.
    view().fileDragExit (files);
    EXPECT_FALSE (view().isInterestedInFileDrag (files));
    EXPECT_EQ (sampler.asked, 3);
    TestSampler other;
    container.setDelegate (&other);
    EXPECT_FALSE (view().isInterestedInFileDrag (files));
    EXPECT_EQ (other.asked, 1);
}
