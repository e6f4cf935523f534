// The widget gallery in a real window under a virtual X server (ctest starts this binary through xvfb-run): every
// widget kind drawn by the real windowing code while audio moves the kernel's values, then the screen photographed.
#include "gallery/GalleryDesign.h"
#include "gallery/GalleryProcessor.h"
#include "plugin/TemporaryHome.h"

#include "LookAndFeel/CommonLookAndFeel.h"
#include "UI/Design/Page.h"

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

#include <cmath>
#include <memory>

namespace
{
void pump (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
}

/** The screen's pixels in area, as the X server shows them. */
juce::Image capture (Display* display, juce::Rectangle<int> area)
{
    juce::Image picture (juce::Image::RGB, area.getWidth(), area.getHeight(), true);
    XImage* image = XGetImage (display, DefaultRootWindow (display), area.getX(), area.getY(),
                               static_cast<unsigned int> (area.getWidth()), static_cast<unsigned int> (area.getHeight()),
                               AllPlanes, ZPixmap);
    if (image == nullptr)
        return {};
    for (int y = 0; y < area.getHeight(); ++y)
        for (int x = 0; x < area.getWidth(); ++x)
        {
            const auto pixel = XGetPixel (image, x, y);
            picture.setPixelAt (x, y,
                                juce::Colour (static_cast<juce::uint8> ((pixel >> 16) & 0xff),
                                              static_cast<juce::uint8> ((pixel >> 8) & 0xff),
                                              static_cast<juce::uint8> (pixel & 0xff)));
        }
    XDestroyImage (image);
    return picture;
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
    // A bare virtual server has no window manager to create these; the windowing code expects them to exist.
    for (const char* name : {"WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE",
                             "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN",
                             "_NET_WM_STATE_FULLSCREEN", "_NET_FRAME_EXTENTS", "_NET_WORKAREA", "_MOTIF_WM_HINTS",
                             "_NET_WM_ALLOWED_ACTIONS", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_COMBO"})
        XInternAtom (display, name, False);
    XSync (display, False);
    {
        GalleryProcessor processor;
        processor.setPlayConfigDetails (2, 2, 48000.0, 512);
        processor.prepareToPlay (48000.0, 512);
        std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditorIfNeeded());
        ASSERT_NE (editor, nullptr);
        auto* gallery = dynamic_cast<GalleryEditor*> (editor.get());
        ASSERT_NE (gallery, nullptr);
        editor->setTopLeftPosition (0, 0);
        editor->addToDesktop (0);
        editor->setVisible (true);
        pump (600);

        const auto pageCount = static_cast<int> (gallery->design->pages.size());
        for (int page = 0; page < pageCount; ++page)
        {
            gallery->onPageSelected (page);
            for (int frame = 0; frame < 30; ++frame)
            {
                play (processor, 2);
                pump (16);
            }
            pump (200);
            const auto area = juce::Rectangle<int> (0, 0, editor->getWidth(), editor->getHeight());
            const auto picture = capture (display, area);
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
        editor->setVisible (false);
        editor.reset();
        processor.releaseResources();
    }
    XCloseDisplay (display);
}
