#pragma once

// Helpers for tests that open real windows under a virtual X server (ctest starts them through xvfb-run). Include
// this after the test framework: the X headers define macros (None, Bool) that clash with its names.
#include <juce_graphics/juce_graphics.h>

#include <X11/Xlib.h>
#include <X11/Xutil.h>

/** Creates the atoms a window manager would. A bare virtual server has none to create them; the windowing code
    expects them to exist. */
inline void internWindowManagerAtoms (Display* display)
{
    for (const char* name : {"WM_PROTOCOLS", "WM_TAKE_FOCUS", "WM_DELETE_WINDOW", "_NET_WM_PING", "WM_CHANGE_STATE",
                             "WM_STATE", "_NET_WM_WINDOW_TYPE", "_NET_WM_STATE", "_NET_WM_STATE_HIDDEN",
                             "_NET_WM_STATE_FULLSCREEN", "_NET_FRAME_EXTENTS", "_NET_WORKAREA", "_MOTIF_WM_HINTS",
                             "_NET_WM_ALLOWED_ACTIONS", "_NET_WM_WINDOW_TYPE_NORMAL", "_NET_WM_WINDOW_TYPE_COMBO"})
        XInternAtom (display, name, False);
    XSync (display, False);
}

/** The screen's pixels in area, as the X server shows them; an invalid image when the server gives none. */
inline juce::Image captureScreen (Display* display, juce::Rectangle<int> area)
{
    juce::Image picture (juce::Image::RGB, area.getWidth(), area.getHeight(), true);
    XImage* image = XGetImage (display, DefaultRootWindow (display), area.getX(), area.getY(),
                               static_cast<unsigned int> (area.getWidth()),
                               static_cast<unsigned int> (area.getHeight()), AllPlanes, ZPixmap);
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
