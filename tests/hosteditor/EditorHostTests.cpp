// The real plug-in's editor opened by our headless host through the built VST3 bundle, under a virtual X server
// (ctest starts this binary through xvfb-run). Clicks reach the plug-in's own window through the XTest extension,
// as a user's would.
#include "PluginHost.h"
#include "WaitForMessages.h"
#include "plugin/TemporaryHome.h"

#include <gtest/gtest.h>

// After the test framework: the X headers define macros (None, Bool) that clash with its names.
#include "XScreen.h"

#include <X11/extensions/XTest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

namespace
{
const juce::File bundle (VELTRANE_VST3_BUNDLE);

/** A connection of our own to the X server, for clicks and screen pictures, and for knowing when the plug-in has
    handled them: the server hands each window's owner its events in the order it made them, so an event we send
    after our input reaches the plug-in after that input. */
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

    /** Returns once the server has carried out every request sent so far, our fake input among them. */
    void sync() { XSync (display, False); }

    void press (juce::Point<int> screenPosition)
    {
        XTestFakeMotionEvent (display, -1, screenPosition.x, screenPosition.y, CurrentTime);
        XTestFakeButtonEvent (display, 1, True, CurrentTime);
        XFlush (display);
    }

    void moveTo (juce::Point<int> screenPosition)
    {
        XTestFakeMotionEvent (display, -1, screenPosition.x, screenPosition.y, CurrentTime);
        XFlush (display);
    }

    void release()
    {
        XTestFakeButtonEvent (display, 1, False, CurrentTime);
        XFlush (display);
    }

    void pressButton()
    {
        XTestFakeButtonEvent (display, 1, True, CurrentTime);
        XFlush (display);
    }

    /** The innermost window at the screen position, and how many windows down from top it lies (0: top itself,
        -1: not inside top). */
    std::pair<Window, int> windowAt (juce::Point<int> screenPosition, Window top)
    {
        const Window root = DefaultRootWindow (display);
        Window inner = root, child = 0;
        std::vector<Window> path;
        int x = 0, y = 0;
        while (XTranslateCoordinates (display, root, inner, screenPosition.x, screenPosition.y, &x, &y, &child) &&
               child != 0)
        {
            inner = child;
            path.push_back (inner);
        }
        const auto found = std::find (path.begin(), path.end(), top);
        return {inner, found == path.end() ? -1 : static_cast<int> (path.end() - found) - 1};
    }

    /** A pixel we painted over in a window of the plug-in's, which the plug-in paints again once it has handled
        the Expose event we sent after painting it. */
    struct Mark
    {
        Window window = 0;
        int x = 0;
        int y = 0;
        unsigned long colour = 0;
    };

    /** Paints the pixel of window at the screen position in a colour it did not show (its inverse), then sends the
        window's owner an Expose event for it: queued after every event the server made for it before. */
    Mark mark (Window window, juce::Point<int> screenPosition)
    {
        Mark m;
        m.window = window;
        Window child = 0;
        XTranslateCoordinates (display, DefaultRootWindow (display), window, screenPosition.x, screenPosition.y, &m.x,
                               &m.y, &child);
        m.colour = ~pixelOf (m) & 0xffffffUL;
        GC gc = XCreateGC (display, window, 0, nullptr);
        XSetForeground (display, gc, m.colour | 0xff000000UL);
        XFillRectangle (display, window, gc, m.x, m.y, 1, 1);
        XFreeGC (display, gc);
        XEvent expose{};
        expose.xexpose.type = Expose;
        expose.xexpose.display = display;
        expose.xexpose.window = window;
        expose.xexpose.x = m.x;
        expose.xexpose.y = m.y;
        expose.xexpose.width = 1;
        expose.xexpose.height = 1;
        expose.xexpose.count = 0;
        XSendEvent (display, window, False, ExposureMask, &expose);
        XSync (display, False);
        return m;
    }

    /** Whether the pixel still shows our mark: the plug-in has not painted it again yet. */
    bool stillMarked (const Mark& m) { return pixelOf (m) == m.colour; }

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
    unsigned long pixelOf (const Mark& m)
    {
        XImage* image = XGetImage (display, m.window, m.x, m.y, 1, 1, AllPlanes, ZPixmap);
        if (image == nullptr)
            return 0;
        const auto pixel = XGetPixel (image, 0, 0) & 0xffffffUL;
        XDestroyImage (image);
        return pixel;
    }

    Display* display;
};

class EditorHostTest : public ::testing::Test
{
protected:
    /** The X window of the host's editor window. */
    static Window topWindowOf (juce::AudioProcessorEditor& editor)
    {
        auto* peer = editor.getPeer();
        return peer != nullptr
                   ? static_cast<Window> (reinterpret_cast<juce::pointer_sized_uint> (peer->getNativeHandle()))
                   : Window{0};
    }

    /** A point of the plug-in's own window (inside the host's embedding window) that nothing the tests do paints
        again but a whole repaint: the window's top left corner, in the header's background. */
    static juce::Point<int> quietPoint (juce::AudioProcessorEditor& editor)
    {
        return editor.getScreenPosition() + juce::Point<int> (2, 2);
    }

    /** Returns once the plug-in has handled every input event sent so far and painted what they changed: the
        server has carried out our input, the host's posted messages have run, and the plug-in has painted again a
        pixel we marked after the input, which only the Expose event we sent after the input makes it do (it paints
        every pending change in one pass, so that pass holds all of them; only a whole repaint, as a resize makes,
        may paint the pixel sooner, and that too follows input already handled). A verdict read after it sees the
        state the input led to, on any machine. */
    bool settle (juce::AudioProcessorEditor& editor)
    {
        x.sync();
        if (! WaitFor::postedMessages())
            return false;
        const auto [window, depth] = x.windowAt (quietPoint (editor), topWindowOf (editor));
        if (depth < 2)
            return false; // the plug-in's window is not inside the host's embedding window
        const auto m = x.mark (window, quietPoint (editor));
        if (! x.stillMarked (m))
            return false; // nothing could have painted over it yet: the mark did not take
        return WaitFor::messagesUntil ([this, &m] { return ! x.stillMarked (m); });
    }

    /** The pointer arrives first and the plug-in sees it there, as a user's would, then the button goes down and
        up, each handled before the next. */
    void click (juce::AudioProcessorEditor& editor, juce::Point<int> screenPosition)
    {
        x.moveTo (screenPosition);
        ASSERT_TRUE (settle (editor));
        x.pressButton();
        ASSERT_TRUE (settle (editor));
        x.release();
        ASSERT_TRUE (settle (editor));
    }

    /** Drags with the left button from one screen position to another in ten steps, each handled before the
        next. */
    void drag (juce::AudioProcessorEditor& editor, juce::Point<int> from, juce::Point<int> to)
    {
        x.press (from);
        ASSERT_TRUE (settle (editor));
        for (int step = 1; step <= 10; ++step)
        {
            x.moveTo (from + (to - from) * step / 10);
            ASSERT_TRUE (settle (editor));
        }
        x.release();
        ASSERT_TRUE (settle (editor));
    }

    /** Opens the plug-in's editor in a window of its own at the screen's top left corner, and returns once the
        plug-in's window shows in it, painted. */
    std::unique_ptr<juce::AudioProcessorEditor> open (PluginHost& host)
    {
        std::unique_ptr<juce::AudioProcessorEditor> editor (host.instance().createEditorIfNeeded());
        if (editor == nullptr)
            return editor;
        editor->setTopLeftPosition (0, 0);
        editor->addToDesktop (0);
        editor->setVisible (true);
        const bool shown = WaitFor::messagesUntil (
            [this, &editor]
            {
                x.sync();
                return editor->isShowing() && x.windowAt (quietPoint (*editor), topWindowOf (*editor)).second >= 2;
            });
        EXPECT_TRUE (shown) << "the plug-in's window never showed inside the host's";
        EXPECT_TRUE (shown && settle (*editor)) << "the plug-in never painted its window";
        return editor;
    }

    /** Closes the editor, once the host has handled what closing it posted. */
    void close (std::unique_ptr<juce::AudioProcessorEditor>& editor)
    {
        editor.reset();
        x.sync();
        EXPECT_TRUE (WaitFor::postedMessages());
    }

    /** Drags the window's corner resizer until the window is about width wide (the aspect ratio is fixed). */
    void resizeTo (juce::AudioProcessorEditor& editor, int width)
    {
        const auto origin = editor.getScreenPosition();
        const juce::Point<int> corner (editor.getWidth() - 4, editor.getHeight() - 4);
        const int height = juce::roundToInt (static_cast<float> (width) * 330.0f / 720.0f);
        drag (editor, origin + corner, origin + juce::Point<int> (width - 4, height - 4));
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
    ASSERT_TRUE (settle (*editor));

    // The page selector's three buttons sit under the header across the window.
    auto origin = editor->getScreenPosition();
    const juce::Rectangle<int> pageArea (origin.x, origin.y + 60, 720, 260);
    const auto firstPage = x.checksum (pageArea);
    ASSERT_NO_FATAL_FAILURE (click (*editor, origin + juce::Point<int> (360, 43)));
    const auto secondPage = x.checksum (pageArea);
    EXPECT_NE (secondPage, firstPage) << "the LFO page replaced the effect page";
    ASSERT_NO_FATAL_FAILURE (click (*editor, origin + juce::Point<int> (600, 43)));
    const auto thirdPage = x.checksum (pageArea);
    EXPECT_NE (thirdPage, secondPage);
    EXPECT_NE (thirdPage, firstPage);

    // The corner resizer drags the window bigger, keeping the design's aspect ratio.
    ASSERT_NO_FATAL_FAILURE (
        drag (*editor, origin + juce::Point<int> (716, 326), origin + juce::Point<int> (896, 420)));
    const int draggedWidth = editor->getWidth();
    const int draggedHeight = editor->getHeight();
    EXPECT_GT (draggedWidth, 800);
    EXPECT_LE (draggedWidth, 1080);
    EXPECT_NEAR (static_cast<double> (draggedWidth) / draggedHeight, 720.0 / 330.0, 0.02);
    close (editor);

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
    ASSERT_NO_FATAL_FAILURE (click (
        *reopened, origin + juce::Point<int> (juce::roundToInt (600.0f * scale), juce::roundToInt (43.0f * scale))));
    EXPECT_EQ (x.checksum (scaledArea), reopenedPage) << "the window reopens on the page it showed last";
    ASSERT_NO_FATAL_FAILURE (click (
        *reopened, origin + juce::Point<int> (juce::roundToInt (120.0f * scale), juce::roundToInt (43.0f * scale))));
    EXPECT_NE (x.checksum (scaledArea), reopenedPage);
    close (reopened);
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
        ASSERT_NO_FATAL_FAILURE (resizeTo (*editor, juce::roundToInt (720.0f * scale)));
        const int width = editor->getWidth();
        EXPECT_NEAR (width, 720.0f * scale, 3.0f);
        const auto origin = editor->getScreenPosition();
        const juce::Rectangle<int> window (origin.x, origin.y, width, editor->getHeight());
        const juce::Rectangle<int> page (origin.x, origin.y + juce::roundToInt (60.0f * scale), width,
                                         editor->getHeight() - juce::roundToInt (60.0f * scale));
        std::vector<juce::int64> pages;
        for (int index = 0; index < 3; ++index)
        {
            ASSERT_NO_FATAL_FAILURE (click (
                *editor, origin + juce::Point<int> (width * (2 * index + 1) / 6, juce::roundToInt (43.0f * scale))));
            pages.push_back (x.checksum (page));
            // The meters take the tone up at the window's next ticks: a short while of the message loop lets them
            // show a level in the pictures, which are for a person to look at; no verdict reads them.
            playTone (host, 20);
            PluginHost::pumpMessages (300);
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
    close (editor);
}
