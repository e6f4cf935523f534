// The widget gallery in a real window under a virtual X server (ctest starts this binary through xvfb-run): every
// widget kind drawn by the real windowing code while audio moves the kernel's values, then the screen photographed.
#include "gallery/GalleryDesign.h"
#include "gallery/GalleryProcessor.h"
#include "plugin/TemporaryHome.h"

#include "LookAndFeel/CommonLookAndFeel.h"
#include "UI/Design/Page.h"

#include <gtest/gtest.h>

// After the test framework: the X headers define macros (None, Bool) that clash with its names.
#include "XScreen.h"

#include <cmath>
#include <memory>

namespace
{
void pump (int milliseconds)
{
    juce::MessageManager::getInstance()->runDispatchLoopUntil (milliseconds);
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
        editor->setTopLeftPosition (0, 0);
        editor->addToDesktop (0);
        editor->setVisible (true);
        pump (600);

        const auto pageCount = static_cast<int> (gallery->design->pages.size());
        for (int page = 0; page < pageCount; ++page)
        {
            gallery->showPage (page);
            for (int frame = 0; frame < 30; ++frame)
            {
                play (processor, 2);
                pump (16);
            }
            pump (200);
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
        editor->setVisible (false);
        editor.reset();
        processor.releaseResources();
    }
    XCloseDisplay (display);
}
