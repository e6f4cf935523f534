#pragma once

#include "TestMouseClock.h"
#include "WaitForMessages.h"

#include "LookAndFeel/CommonLookAndFeel.h"
#include "UI/Controls/UIContainerDelegate.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <initializer_list>
#include <utility>
#include <vector>

/** A test with a JUCE message manager and the metrics of a window opened 330 pixels high at height. The message
    loop runs only while a test waits on an event through WaitFor (never for a number of milliseconds): what a
    posted message, a timer or an async update does is then done whatever the machine's speed. */
class UITest : public ::testing::Test
{
protected:
    static void setWindowHeight (float height, float initialHeight = 330.0f)
    {
        CommonLookAndFeel::initValues (initialHeight, false, false);
        CommonLookAndFeel::setCurrentWindowHeight (height);
    }

    /** Delivers the messages posted so far, and those that they post in turn, to a depth of rounds: the barrier
        before checking that something posted did not happen (the framework's value and change notifications post
        one message from another, never more than a few deep). Fails the test if the loop stopped. */
    static void deliverPostedMessages (int rounds = 3)
    {
        for (int round = 0; round < rounds; ++round)
            ASSERT_TRUE (WaitFor::postedMessages()) << "the message loop delivered nothing";
    }

    juce::ScopedJuceInitialiser_GUI juceInitialiser;
};

/** A stand-in for a native window, so that mouse events travel through the framework's own dispatch (the
    component's handlers, then its mouse listeners and its parents' deep listeners) without a display. */
class FakePeer : public juce::ComponentPeer
{
public:
    FakePeer (juce::Component& top, int windowStyle) : juce::ComponentPeer (top, windowStyle) {}

    void* getNativeHandle() const override { return nullptr; }
    void setVisible (bool) override {}
    void setTitle (const juce::String&) override {}
    void setBounds (const juce::Rectangle<int>&, bool) override {}
    juce::Rectangle<int> getBounds() const override { return component.getLocalBounds(); }
    juce::Point<float> localToGlobal (juce::Point<float> position) override { return position; }
    juce::Point<float> globalToLocal (juce::Point<float> position) override { return position; }
    using juce::ComponentPeer::globalToLocal;
    using juce::ComponentPeer::localToGlobal;
    void setMinimised (bool) override {}
    bool isMinimised() const override { return false; }
    void setFullScreen (bool) override {}
    bool isFullScreen() const override { return false; }
    void setIcon (const juce::Image&) override {}
    bool contains (juce::Point<int> position, bool) const override
    {
        return component.getLocalBounds().contains (position);
    }
    OptionalBorderSize getFrameSizeIfPresent() const override { return {}; }
    juce::BorderSize<int> getFrameSize() const override { return {}; }
    bool setAlwaysOnTop (bool) override { return false; }
    void toFront (bool) override {}
    void toBehind (juce::ComponentPeer*) override {}
    bool isFocused() const override { return false; }
    void grabFocus() override {}
    void repaint (const juce::Rectangle<int>&) override {}
    void performAnyPendingRepaintsNow() override {}
    void setAlpha (float) override {}
    juce::StringArray getAvailableRenderingEngines() override { return {}; }
    void textInputRequired (juce::Point<int>, juce::TextInputTarget&) override {}

    /** A move, a press and a release at position (in the top component's coordinates) with the given button, on
        the test program's mouse clock (TestMouseClock.h). */
    void click (juce::Point<float> position, juce::ModifierKeys::Flags button)
    {
        // The pointer arrives before it presses, as a real one does; a second after any earlier event of any
        // source: never part of a double click.
        handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, juce::ModifierKeys(),
                          juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                          nextMouseEventTime (1000));
        handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, juce::ModifierKeys (button),
                          juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                          nextMouseEventTime (10));
        handleMouseEvent (juce::MouseInputSource::InputSourceType::mouse, position, juce::ModifierKeys(),
                          juce::MouseInputSource::defaultPressure, juce::MouseInputSource::defaultOrientation,
                          nextMouseEventTime (10));
    }

    void rightClick (juce::Point<float> position) { click (position, juce::ModifierKeys::rightButtonModifier); }
    void leftClick (juce::Point<float> position) { click (position, juce::ModifierKeys::leftButtonModifier); }
};

/** A window on the desktop with a FakePeer, holding content at its top left: clicks at a position in the content's
    coordinates reach whatever the framework finds there. */
class TestWindow : public juce::Component
{
public:
    explicit TestWindow (juce::Component& windowContent) : content (windowContent)
    {
        setBounds (0, 0, content.getRight(), content.getBottom());
        addAndMakeVisible (content);
        setVisible (true);
        addToDesktop (0);
    }
    ~TestWindow() override
    {
        removeFromDesktop();
        removeChildComponent (&content);
    }

    juce::ComponentPeer* createNewPeer (int windowStyle, void*) override { return new FakePeer (*this, windowStyle); }

    void rightClick (juce::Point<float> position) { peer().rightClick (position + content.getPosition().toFloat()); }
    void leftClick (juce::Point<float> position) { peer().leftClick (position + content.getPosition().toFloat()); }

private:
    FakePeer& peer() { return *static_cast<FakePeer*> (getPeer()); }

    juce::Component& content;
};

/** Records the right clicks that containers report for exact value entry. */
struct RightClickRecorder : UIContainerDelegate
{
    void onRightClickOnControl (std::vector<ControlParameter> parameters) override
    {
        ++calls;
        last = std::move (parameters);
    }

    int calls = 0;
    std::vector<ControlParameter> last;
};

/** Every icon a button draws in place of its text. */
inline constexpr const char* buttonIconNames[] = {
    "sin", "tri", "saw", "isaw", "sqr", "rand", "lowpass", "hipass", "bandpass", "notch", "lowshelf", "stop",
    "rampUpAndDown", "rampDown", "rampUp", "serial", "parallel2", "parallel4", "forward", "forward/forward",
    "forward/backward"};

/** A transparent ARGB image of size in which draw paints. */
inline juce::Image render (int width, int height, const std::function<void (juce::Graphics&)>& draw)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::Graphics g (image);
    draw (g);
    return image;
}

/** The component and its children painted onto a transparent image of its size. */
inline juce::Image render (juce::Component& component)
{
    return render (component.getWidth(), component.getHeight(),
                   [&component] (juce::Graphics& g) { component.paintEntireComponent (g, false); });
}

/** Whether two colours' red, green and blue differ by at most tolerance each. */
inline bool sameRgb (juce::Colour a, juce::Colour b, int tolerance = 3)
{
    return std::abs (a.getRed() - b.getRed()) <= tolerance && std::abs (a.getGreen() - b.getGreen()) <= tolerance &&
           std::abs (a.getBlue() - b.getBlue()) <= tolerance;
}

/** The highest alpha among the pixels of area whose colour is colour (any alpha); -1 when there is none. */
inline int strongestAlphaOf (const juce::Image& image, juce::Colour colour, juce::Rectangle<int> area = {})
{
    if (area.isEmpty())
        area = image.getBounds();
    area = area.getIntersection (image.getBounds());
    int strongest = -1;
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
        {
            const auto pixel = image.getPixelAt (x, y);
            // Faint edge pixels lose colour precision when unpremultiplied.
            if (pixel.getAlpha() >= 64 && sameRgb (pixel, colour, pixel.getAlpha() < 128 ? 4 : 3))
                strongest = std::max (strongest, static_cast<int> (pixel.getAlpha()));
        }
    return strongest;
}

/** Whether any pixel of area is not fully transparent. */
inline bool anyPaint (const juce::Image& image, juce::Rectangle<int> area)
{
    area = area.getIntersection (image.getBounds());
    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 0)
                return true;
    return false;
}

/** Writes image as PNG into the screenshot folder of the build. */
inline void saveScreenshot (const juce::Image& image, const juce::String& name)
{
    const juce::File folder (VELTRANE_SCREENSHOT_DIR);
    ASSERT_TRUE (folder.createDirectory().wasOk()) << folder.getFullPathName();
    const auto file = folder.getChildFile (name + ".png");
    file.deleteFile();
    juce::FileOutputStream stream (file);
    ASSERT_TRUE (stream.openedOk()) << file.getFullPathName();
    juce::PNGImageFormat png;
    ASSERT_TRUE (png.writeImageToStream (image, stream)) << file.getFullPathName();
}

/** A contact sheet on the theme's background: one column per cell, one row per state of the cell, with gap
    pixels around and between them; rows are as high as the tallest cell. */
class StateSheet
{
public:
    StateSheet (const std::vector<juce::Point<int>>& cellSizes, int states, int gapBetween) : gap (gapBetween)
    {
        int width = gap;
        for (const auto& size : cellSizes)
        {
            width += size.x + gap;
            rowHeight = std::max (rowHeight, size.y);
        }
        image = juce::Image (juce::Image::ARGB, width, gap + states * (rowHeight + gap), true);
        juce::Graphics (image).fillAll (Torvik::background);
        x = gap;
    }

    /** Draws one cell's states top to bottom in the next column, which is width wide. */
    void addColumn (std::initializer_list<const juce::Image*> states, int width)
    {
        juce::Graphics g (image);
        int y = gap;
        for (const auto* state : states)
        {
            g.drawImageAt (*state, x, y);
            y += rowHeight + gap;
        }
        x += width + gap;
    }

    juce::Image image;

private:
    int gap;
    int rowHeight = 0;
    int x = 0;
};
