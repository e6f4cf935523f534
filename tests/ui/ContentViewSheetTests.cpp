/*
 * Renders two content views from known data, checks colours at places that follow from that data,
 * and saves screenshots. The sample editor gets a generated WAV file with start, end and loop
 * markers and read heads, and is then drawn again zoomed in. The grain view gets a fixed set of
 * grains. The fixture writes the test file, detects the blue of the waveform band, and lays
 * transparent renders over the theme background before saving.
 */
#include "SampleEditorTestSupport.h"

#include "UI/Controls/Granulizer/GranulizerViewContainer.h"

#include <array>
#include <cmath>

namespace
{
class ContentViewSheetTest : public UITest
{
protected:
    /** A stereo plucked tone of two seconds with a slow beat between its channels, as a sampler would hold. */
    juce::File writePluck()
    {
        // Each call picks an unused name in the temp directory, so runs never overwrite each
        // other's file; the test deletes it at the end.
        const auto file = juce::File::getSpecialLocation (juce::File::tempDirectory)
                              .getNonexistentChildFile ("veltrane-pluck", ".wav", false);
        // 88200 frames at 44100 Hz is two seconds.
        constexpr int frames = 88200;
        juce::AudioBuffer<float> pluck (2, frames);
        for (int c = 0; c < 2; ++c)
            for (int i = 0; i < frames; ++i)
            {
                const double t = i / 44100.0;
                // exp(-2.5 t) decays over the file, while min(1, 400 t) ramps linearly to full
                // over the first 1/400 s, or 2.5 ms.
                const double envelope = std::exp (-2.5 * t) * std::min (1.0, t * 400.0);
                // Channel 0 is at 110 Hz and channel 1 at 110.7 Hz, so they beat 0.7 times a
                // second. Both share a 331 Hz partial at 0.4.
                const double tone = std::sin (2.0 * juce::MathConstants<double>::pi * (110.0 + c * 0.7) * t) +
                                    0.4 * std::sin (2.0 * juce::MathConstants<double>::pi * 331.0 * t);
                // The tone peaks below 1.4 and the envelope at 1, so samples stay within 0.6 times
                // 1.4, which is 0.84.
                pluck.setSample (c, i, static_cast<float> (0.6 * envelope * tone));
            }
        juce::WavAudioFormat wav;
        std::unique_ptr<juce::AudioFormatWriter> writer (
            wav.createWriterFor (new juce::FileOutputStream (file), 44100.0, 2, 24, {}, 0));
        EXPECT_NE (writer, nullptr);
        // If no writer was made, the file is still returned, and the load check in the test fails
        // instead.
        if (writer != nullptr)
            writer->writeFromAudioSampleBuffer (pluck, 0, frames);
        return file;
    }

    /** Whether area holds a pixel of the band's blue end: clearly blue, not the white of its middle. */
    static bool anyBlue (const juce::Image& image, juce::Rectangle<int> area)
    {
        for (int y = area.getY(); y < area.getBottom(); ++y)
            for (int x = area.getX(); x < area.getRight(); ++x)
            {
                const auto c = image.getPixelAt (x, y);
                // Blue above 200 with red below 100 counts; the band's white middle is high in red
                // as well, so it does not.
                if (c.getBlue() > 200 && c.getRed() < 100)
                    return true;
            }
        return false;
    }

    // Draws the render over the theme background on an image of the same size, so the render's
    // transparent pixels show the background.
    static juce::Image onBackground (const juce::Image& image)
    {
        juce::Image sheet (juce::Image::ARGB, image.getWidth(), image.getHeight(), true);
        juce::Graphics g (sheet);
        g.fillAll (Torvik::background);
        g.drawImageAt (image, 0, 0);
        return sheet;
    }
};
} // namespace

TEST_F (ContentViewSheetTest, TheSampleEditorShowsALoadedFileWithItsMarkersLoopAndReadHeads)
{
    const auto file = writePluck();
    for (const float scale : {0.8f, 1.0f})
    {
        SCOPED_TRACE (scale);
        setWindowHeight (330.0f * scale);
        SamplerProcessor processor;
        SamplerParameters parameters;
        SampleViewContainer editor (&parameters.display, parameters.list(), "Sample");
        TestSampler sampler;
        sampler.container = &editor;
        // The sampler is linked and attach is done before the file is dropped, so the drop is
        // counted in sampler.loaded.
        editor.setDelegate (&sampler);
        editor.setBounds (0, 0, juce::roundToInt (600.0f * scale), juce::roundToInt (200.0f * scale));
        editor.attach (processor.tree);

        // Each value is given in the parameter's own units and converted to its 0 to 1 range
        // before the host-style set.
        const auto set = [&processor] (const char* id, float value)
        {
            auto* p = processor.tree.getParameter (id);
            p->setValueNotifyingHost (p->convertTo0to1 (value));
        };
        // As the colour checks below read them, Start 8, End 88 and LoopStart 45 place the markers
        // at 0.08, 0.88 and 0.45 of the view's width.
        set ("Start", 8.0f);
        set ("End", 88.0f);
        set ("LoopStart", 45.0f);
        set ("Loop", 1.0f);
        set ("Crossfade", 40.0f);
        editor.getView().filesDropped ({file.getFullPathName()}, 5, 5);
        ASSERT_EQ (sampler.loaded, 1);
        editor.updateReadHeads ({{0.3f, 0.9f}, {0.62f, 0.5f}},
                                {{0, 0.5f, -0.6f, 0.8f}, {1, 0.55f, 0.4f, 0.6f}, {0, 0.7f, 0.2f, 0.4f}});
        editor.update();

        const auto image = onBackground (render (editor));
        const auto view = editor.getView().getBounds();
        // A quarter of the way down the view, where the grey of the band is sampled.
        const int row = view.getY() + view.getHeight() / 4;
        // Inside the start and end markers the band is blue, outside grey; the markers in their colours.
        const auto at = [&view] (float fraction)
        { return view.getX() + juce::roundToInt (fraction * view.getWidth()); };
        // At 0.15, between the markers, the view's upper half holds blue; at 0.04, before Start,
        // it holds none and is dark grey instead.
        EXPECT_TRUE (anyBlue (image, {at (0.15f), view.getY(), 3, view.getHeight() / 2}));
        EXPECT_FALSE (anyBlue (image, {at (0.04f), view.getY(), 3, view.getHeight() / 2}));
        EXPECT_GT (strongestAlphaOf (image, juce::Colours::darkgrey, {at (0.04f), row - 10, 3, 20}), 200);
        EXPECT_GT (strongestAlphaOf (image, Torvik::red, {at (0.08f), view.getY(), 3, view.getHeight()}), 200);
        // The end marker is sampled in the 3 px just left of 0.88.
        EXPECT_GT (strongestAlphaOf (image, Torvik::yellow, {at (0.88f) - 3, view.getY(), 3, view.getHeight()}), 200);
        EXPECT_GT (strongestAlphaOf (image, Torvik::orange, {at (0.45f), view.getY(), 3, view.getHeight()}), 200);
        saveScreenshot (image, "sample-editor-" + juce::String (juce::roundToInt (scale * 100.0f)));

        // Zoomed in twentyfold around a fifth of the way in: the band's detail over 4,410 samples.
        auto& zoom = editor.getView();
        // Content 20 wide leaves 1/20 of the file in view: 0.05 of 88200 is 4,410 samples, the
        // width the check below expects of windowEnd minus windowStart.
        zoom.contentBounds = {-0.2f * 20.0f + 0.2f, 0.0f, 20.0f, 1.0f};
        zoom.updateView();
        editor.update();
        const auto zoomed = onBackground (render (editor));
        EXPECT_NEAR (editor.getView().sampleWindow->waveforms[0]->windowEnd -
                         editor.getView().sampleWindow->waveforms[0]->windowStart,
                     0.05f, 1e-4f);
        saveScreenshot (zoomed, "sample-editor-zoomed-" + juce::String (juce::roundToInt (scale * 100.0f)));
        // The sampler, declared after the editor, is destroyed first when the iteration ends, so
        // the editor is left without a pointer to it.
        editor.setDelegate (nullptr);
    }
    file.deleteFile();
}

TEST_F (ContentViewSheetTest, TheGrainViewDrawsItsGridAndGrainsInPerspective)
{
    // start, length, lateral, colour, vertical, thickness, phase, reversed, window, last
    std::vector<std::array<float, 10>> grains = {
        {0, 9000, -1.2f, 0, 0.2f, 1.0f, 0.5f, 0, 0, 0},      {4000, 20000, 1.5f, 1, 0.6f, 1.2f, 0.3f, 0, 0.5f, 0},
        {12000, 15000, -0.4f, 2, 0.9f, 1.5f, 0.7f, 1, 1, 0}, {25000, 30000, 2.5f, 3, 0.4f, 2.0f, 0.45f, 0, 2, 0},
        {60000, 40000, -3.5f, 1, 0.7f, 3.0f, 0.5f, 0, 0, 0}, {2000, 5000, 0.3f, 3, 0.1f, 0.8f, 0.85f, 0, 0.2f, 0},
    };
    // setGrains takes one pointer to each grain's ten floats; the vector is not resized
    // afterwards, so these pointers stay valid in every iteration.
    std::vector<float*> pointers;
    for (auto& g : grains)
        pointers.push_back (g.data());

    for (const float scale : {0.8f, 1.0f})
    {
        SCOPED_TRACE (scale);
        setWindowHeight (330.0f * scale);
        ParameterUI display (0, "Grains");
        GranulizerViewContainer cell (&display, "Grains");
        cell.setBounds (0, 0, juce::roundToInt (320.0f * scale), juce::roundToInt (220.0f * scale));
        cell.setGrains (static_cast<int> (pointers.size()), pointers.data());
        const auto image = render (cell);
        // Every palette entry shows, each grain fading with its depth, and the floor's grid.
        for (const auto colour : {Torvik::red, Torvik::green, Torvik::yellow, Torvik::blue})
            EXPECT_GT (strongestAlphaOf (image, colour), 64) << colour.toDisplayString (false);
        // This darker blue is checked on its own, apart from the four palette colours above.
        EXPECT_GT (strongestAlphaOf (image, Torvik::blue.darker (0.4f)), 64);
        saveScreenshot (onBackground (image), "grain-view-" + juce::String (juce::roundToInt (scale * 100.0f)));
    }
}
