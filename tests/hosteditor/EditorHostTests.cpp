// The real plug-in's editor opened by our headless host through the built VST3 bundle, under a virtual X server
// (ctest starts this binary through xvfb-run). Clicks reach the plug-in's own window through the XTest extension,
// as a user's would.
#include "PluginHost.h"
#include "plugin/TemporaryHome.h"

#include <gtest/gtest.h>

// After the test framework: the X headers define macros (None, Bool) that clash with its names.
#include "XScreen.h"

#include <X11/extensions/XTest.h>

#include <cmath>
#include <cstdint>
#include <memory>

namespace
{
const juce::File bundle (VELTRANE_VST3_BUNDLE);

/** A connection of our own to the X server, for clicks and screen pictures. */
class XSession
{
public:
    XSession() : display (XOpenDisplay (nullptr))
    {
        if (display == nullptr)
            return;
        internWindowManagerAtoms (display);
    }
    ~XSession()
    {
        if (display != nullptr)
            XCloseDisplay (display);
    }
    XSession (const XSession&) = delete;
    XSession& operator= (const XSession&) = delete;

    bool isOpen() const { return display != nullptr; }

    void drag (juce::Point<int> from, juce::Point<int> to)
    {
        XTestFakeMotionEvent (display, -1, from.x, from.y, CurrentTime);
        XTestFakeButtonEvent (display, 1, True, CurrentTime);
        XFlush (display);
        PluginHost::pumpMessages (50);
        for (int step = 1; step <= 10; ++step)
        {
            const auto at = from + (to - from) * step / 10;
            XTestFakeMotionEvent (display, -1, at.x, at.y, CurrentTime);
            XFlush (display);
            PluginHost::pumpMessages (20);
        }
        XTestFakeButtonEvent (display, 1, False, CurrentTime);
        XFlush (display);
    }

    /** The pointer arrives first and rests, as a user's would, then the button goes down and up. */
    void click (juce::Point<int> screenPosition)
    {
        XTestFakeMotionEvent (display, -1, screenPosition.x, screenPosition.y, CurrentTime);
        XFlush (display);
        PluginHost::pumpMessages (150);
        XTestFakeButtonEvent (display, 1, True, CurrentTime);
        XFlush (display);
        PluginHost::pumpMessages (50);
        XTestFakeButtonEvent (display, 1, False, CurrentTime);
        XFlush (display);
    }

    /** The screen's pixels in area. */
    juce::Image capture (juce::Rectangle<int> area) { return captureScreen (display, area); }

    /** A checksum of the screen's pixels in area. */
    juce::int64 checksum (juce::Rectangle<int> area)
    {
        XImage* image = XGetImage (display, DefaultRootWindow (display), area.getX(), area.getY(),
                                   static_cast<unsigned int> (area.getWidth()),
                                   static_cast<unsigned int> (area.getHeight()), AllPlanes, ZPixmap);
        if (image == nullptr)
            return -1;
        // Unsigned, so the hash wraps as intended; the top bit is dropped, leaving -1 free for "no image".
        std::uint64_t sum = 0;
        for (int y = 0; y < area.getHeight(); ++y)
            for (int x = 0; x < area.getWidth(); ++x)
                sum = sum * 31u + static_cast<std::uint64_t> (XGetPixel (image, x, y));
        XDestroyImage (image);
        return static_cast<juce::int64> (sum >> 1);
    }

private:
    Display* display;
};

class EditorHostTest : public ::testing::Test
{
protected:
    static void pump (int milliseconds) { PluginHost::pumpMessages (milliseconds); }

    /** The area's checksum once it differs from before, or before after two seconds (a loaded machine paints
        late). */
    juce::int64 changedChecksum (juce::Rectangle<int> area, juce::int64 before)
    {
        for (int waited = 0; waited < 2000; waited += 50)
        {
            pump (50);
            const auto now = x.checksum (area);
            if (now != before)
            {
                pump (100);
                return x.checksum (area);
            }
        }
        return before;
    }

    /** Opens the plug-in's editor in a window of its own at the screen's top left corner. */
    std::unique_ptr<juce::AudioProcessorEditor> open (PluginHost& host)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (host.instance().createEditorIfNeeded());
        if (editor == nullptr)
            return editor;
        editor->setTopLeftPosition (0, 0);
        editor->addToDesktop (0);
        editor->setVisible (true);
        pump (600);
        return editor;
    }

    /** Drags the window's corner resizer until the window is about width wide (the aspect ratio is fixed). */
    void resizeTo (juce::AudioProcessorEditor& editor, int width)
    {
        const auto origin = editor.getScreenPosition();
        const juce::Point<int> corner (editor.getWidth() - 4, editor.getHeight() - 4);
        const int height = juce::roundToInt (static_cast<float> (width) * 330.0f / 720.0f);
        x.drag (origin + corner, origin + juce::Point<int> (width - 4, height - 4));
        pump (400);
    }

    /** The X connection open and the plug-in loaded through its bundle. */
    void loadPlugin()
    {
        ASSERT_TRUE (x.isOpen()) << "no X server: run through xvfb-run";
        juce::String error;
        ASSERT_TRUE (host.load (bundle, 48000.0, 512, 2, error)) << error;
    }

    TemporaryHome home;
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    XSession x;
    PluginHost host;
};

/** Some blocks of a sung-like tone, so that the meters show a level. */
void playTone (PluginHost& host, int blocks)
{
    juce::AudioBuffer<float> audio (2, 512);
    double phase = 0.0;
    for (int block = 0; block < blocks; ++block)
    {
        for (int i = 0; i < 512; ++i)
        {
            const auto sample = static_cast<float> (0.3 * std::sin (phase));
            phase += 2.0 * juce::MathConstants<double>::pi * 220.0 / 48000.0;
            audio.setSample (0, i, sample);
            audio.setSample (1, i, sample);
        }
        host.render (audio, 512);
    }
}
} // namespace

TEST_F (EditorHostTest, TheEditorOpensSwitchesPagesResizesClosesAndReopensAtItsLastSizeAndPage)
{
    ASSERT_NO_FATAL_FAILURE (loadPlugin());

    auto editor = open (host);
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getWidth(), 720) << "a wide virtual screen takes the design size";
    EXPECT_EQ (editor->getHeight(), 330);

    // Automation while the window is open reaches the groups from the audio path.
    juce::AudioBuffer<float> audio (2, 512);
    audio.clear();
    for (auto* parameter : host.instance().getParameters())
        if (parameter->getName (100) == "EnvelopeDestination1")
            parameter->setValueNotifyingHost (0.5f);
    host.render (audio, 512);
    pump (100);

    // The page selector's three buttons sit under the header across the window.
    auto origin = editor->getScreenPosition();
    const juce::Rectangle<int> pageArea (origin.x, origin.y + 60, 720, 260);
    const auto firstPage = x.checksum (pageArea);
    x.click (origin + juce::Point<int> (360, 43));
    const auto secondPage = changedChecksum (pageArea, firstPage);
    EXPECT_NE (secondPage, firstPage) << "the LFO page replaced the effect page";
    x.click (origin + juce::Point<int> (600, 43));
    const auto thirdPage = changedChecksum (pageArea, secondPage);
    EXPECT_NE (thirdPage, secondPage);
    EXPECT_NE (thirdPage, firstPage);

    // The corner resizer drags the window bigger, keeping the design's aspect ratio.
    x.drag (origin + juce::Point<int> (716, 326), origin + juce::Point<int> (896, 420));
    pump (300);
    const int draggedWidth = editor->getWidth();
    const int draggedHeight = editor->getHeight();
    EXPECT_GT (draggedWidth, 800);
    EXPECT_LE (draggedWidth, 1080);
    EXPECT_NEAR (static_cast<double> (draggedWidth) / draggedHeight, 720.0 / 330.0, 0.02);
    editor.reset();
    pump (200);

    auto reopened = open (host);
    ASSERT_NE (reopened, nullptr);
    EXPECT_EQ (reopened->getWidth(), draggedWidth) << "the remembered size";
    EXPECT_EQ (reopened->getHeight(), draggedHeight);
    // Clicking the page it shows changes nothing; clicking the first page does.
    origin = reopened->getScreenPosition();
    const float scale = static_cast<float> (reopened->getWidth()) / 720.0f;
    const juce::Rectangle<int> scaledArea (origin.x, origin.y + juce::roundToInt (60.0f * scale), reopened->getWidth(),
                                           juce::roundToInt (260.0f * scale));
    const auto reopenedPage = x.checksum (scaledArea);
    x.click (origin + juce::Point<int> (juce::roundToInt (600.0f * scale), juce::roundToInt (43.0f * scale)));
    pump (300);
    EXPECT_EQ (x.checksum (scaledArea), reopenedPage) << "the window reopens on the page it showed last";
    x.click (origin + juce::Point<int> (juce::roundToInt (120.0f * scale), juce::roundToInt (43.0f * scale)));
    EXPECT_NE (changedChecksum (scaledArea, reopenedPage), reopenedPage);
    reopened.reset();
    pump (200);
}

TEST_F (EditorHostTest, ScreenshotsOfEveryPageAtTheSmallestTheDesignAndTheLargestSize)
{
    ASSERT_NO_FATAL_FAILURE (loadPlugin());
    auto editor = open (host);
    ASSERT_NE (editor, nullptr);
    const auto folder = juce::File (VELTRANE_SCREENSHOT_DIR);
    ASSERT_TRUE (folder.createDirectory());

    for (const float scale : {0.8f, 1.0f, 1.5f})
    {
        resizeTo (*editor, juce::roundToInt (720.0f * scale));
        const int width = editor->getWidth();
        EXPECT_NEAR (width, 720.0f * scale, 3.0f);
        const auto origin = editor->getScreenPosition();
        const juce::Rectangle<int> window (origin.x, origin.y, width, editor->getHeight());
        const juce::Rectangle<int> page (origin.x, origin.y + juce::roundToInt (60.0f * scale), width,
                                         editor->getHeight() - juce::roundToInt (60.0f * scale));
        std::vector<juce::int64> pages;
        for (int index = 0; index < 3; ++index)
        {
            const auto before = x.checksum (page);
            x.click (origin + juce::Point<int> (width * (2 * index + 1) / 6, juce::roundToInt (43.0f * scale)));
            playTone (host, 20);
            changedChecksum (page, before);
            pump (300);
            pages.push_back (x.checksum (page));
            const auto picture = x.capture (window);
            ASSERT_TRUE (picture.isValid());
            const auto file = folder.getChildFile ("plugin-editor-page" + juce::String (index) + "-"
                                                   + juce::String (scale, 1) + ".png");
            file.deleteFile();
            juce::FileOutputStream stream (file);
            ASSERT_TRUE (stream.openedOk());
            ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (picture, stream));
        }
        EXPECT_NE (pages[0], pages[1]) << "at " << scale;
        EXPECT_NE (pages[1], pages[2]) << "at " << scale;
        EXPECT_NE (pages[0], pages[2]) << "at " << scale;
    }
    editor.reset();
    pump (200);
}
