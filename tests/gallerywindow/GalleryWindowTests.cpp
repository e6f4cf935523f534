// The widget gallery in a real window under a virtual X server (ctest starts this binary through xvfb-run): every
// widget kind drawn by the real windowing code while audio moves the kernel's values, then the screen photographed.
#include "gallery/GalleryDesign.h"
#include "gallery/GalleryProcessor.h"
#include "plugin/TemporaryHome.h"

#include "LookAndFeel/CommonLookAndFeel.h"
#include "UI/Design/Page.h"

#include "WaitForMessages.h"

#include <gtest/gtest.h>

// After the test framework: the X headers define macros (None, Bool) that clash with its names.
#include "XScreen.h"

#include <cmath>
#include <memory>

namespace
{
/** Laid over the whole editor, in front, it draws nothing and takes no clicks; the framework paints it with every
    region of the window that it paints, so its count tells that the window painted. */
class PaintCounter : public juce::Component
{
public:
    PaintCounter() { setInterceptsMouseClicks (false, false); }
    void paint (juce::Graphics&) override { ++paints; }
    int paints = 0;
};

/** Waits until the X server has handled every request the framework sent it, the pictures of the window it
    painted among them: the framework hands them to its connection without waiting for the server. Asking the
    pointer's position on that connection is a request with an answer, which comes back only once the server has
    handled all that was sent before it. */
void serverHandledWhatTheWindowSent()
{
    (void)juce::Desktop::getMousePosition();
}

/** The window repaints all of itself, and the message loop runs until that paint is done and on the screen. */
bool repaintedOnScreen (juce::Component& editor, PaintCounter& counter)
{
    const int before = counter.paints;
    editor.repaint();
    if (! WaitFor::messagesUntil ([&] { return counter.paints > before; }))
        return false;
    serverHandledWhatTheWindowSent();
    return true;
}

/** Blocks of a tone through the processor, as a host's audio thread would send them. */
void play (GalleryProcessor& processor, int blocks)
{
    juce::AudioBuffer<float> audio (2, 512);
    juce::MidiBuffer midi;
    for (int block = 0; block < blocks; ++block)
    {
        for (int i = 0; i < 512; ++i)
        {
            const auto sample = static_cast<float> (0.3 * std::sin ((block * 512 + i) * 0.03));
            audio.setSample (0, i, sample);
            audio.setSample (1, i, sample);
        }
        processor.processBlock (audio, midi);
    }
}
} // namespace

TEST (GalleryWindow, EveryPageDrawsInARealWindowWhileAudioMovesTheValues)
{
    TemporaryHome home;
    juce::ScopedJuceInitialiser_GUI juceInitialiser;
    Display* display = XOpenDisplay (nullptr);
    ASSERT_NE (display, nullptr) << "no X server: run through xvfb-run";
    internWindowManagerAtoms (display);
    {
        GalleryProcessor processor;
        processor.setPlayConfigDetails (2, 2, 48000.0, 512);
        processor.prepareToPlay (48000.0, 512);
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        auto* gallery = dynamic_cast<GalleryEditor*> (editor.get());
        ASSERT_NE (gallery, nullptr);
        PaintCounter counter;
        counter.setBounds (editor->getLocalBounds());
        editor->addAndMakeVisible (counter);
        editor->setTopLeftPosition (0, 0);
        editor->addToDesktop (0);
        editor->setVisible (true);
        auto* peer = editor->getPeer();
        ASSERT_NE (peer, nullptr);
        const auto window = reinterpret_cast<::Window> (peer->getNativeHandle());
        // The window is shown once the server maps it (a bare server has no window manager to hold it back); what
        // is drawn into a window not yet shown never reaches the screen.
        ASSERT_TRUE (WaitFor::messagesUntil (
            [&]
            {
                serverHandledWhatTheWindowSent();
                XWindowAttributes attributes;
                return XGetWindowAttributes (display, window, &attributes) != 0 && attributes.map_state == IsViewable;
            }))
            << "the window never showed";

        const auto pageCount = static_cast<int> (gallery->design->pages.size());
        for (int page = 0; page < pageCount; ++page)
        {
            gallery->showPage (page);
            counter.toFront (false);
            // Thirty frames: audio moves the kernel's values, the editor's timer feeds the views at its rate, and
            // the window draws each frame, however long that takes.
            for (int frame = 0; frame < 30; ++frame)
            {
                play (processor, 2);
                ASSERT_TRUE (repaintedOnScreen (*editor, counter)) << "page " << page << " frame " << frame;
            }
            const auto area = juce::Rectangle<int> (0, 0, editor->getWidth(), editor->getHeight());
            const auto picture = captureScreen (display, area);
            ASSERT_TRUE (picture.isValid());
            int drawn = 0;
            for (int y = area.getHeight() / 4; y < area.getHeight(); y += 7)
                for (int x = 0; x < area.getWidth(); x += 7)
                    drawn += picture.getPixelAt (x, y).getARGB() != Torvik::background.getARGB() ? 1 : 0;
            EXPECT_GT (drawn, 50) << "page " << page;
            const juce::File folder (VELTRANE_SCREENSHOT_DIR);
            ASSERT_TRUE (folder.createDirectory().wasOk());
            const auto file = folder.getChildFile ("gallery-window-page" + juce::String (page) + ".png");
            file.deleteFile();
            juce::FileOutputStream stream (file);
            ASSERT_TRUE (stream.openedOk());
            ASSERT_TRUE (juce::PNGImageFormat().writeImageToStream (picture, stream));
        }
        editor->removeChildComponent (&counter);
        editor->setVisible (false);
        editor.reset();
        processor.releaseResources();
    }
    XCloseDisplay (display);
}
