// The main of the test programs that need no display: the in-process, widget and host tests. They give the same
// verdict on a desktop as on a headless machine, whatever the environment holds:
// - DISPLAY names no X server (an X display name needs a colon, so opening it fails before any connection; left
//   unset, the framework would try the first local server instead). Nothing of a test's stand-in window, which has
//   no native handle, then reaches a server, no test opens a window on the person's screen, and none reads the real
//   pointer, keyboard state, clipboard or screen sizes.
// - No proxy: every server these tests talk to is on this machine, and a proxy set for the person's own use would
//   take their requests elsewhere.
#include <gtest/gtest.h>

#include <cstdlib>

int main (int argc, char** argv)
{
    ::setenv ("DISPLAY", "none", 1);
    ::setenv ("no_proxy", "*", 1);
    ::setenv ("NO_PROXY", "*", 1);
    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
