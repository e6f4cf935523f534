// The main of the test programs. Each sets its locale from the environment before anything starts, as a host does
// (GTK and Qt hosts call setlocale (LC_ALL, "")), so the test command can run the code a host loads under the
// locales its users have: the verdicts must not change with it.
//
// Built with VELTRANE_HEADLESS_TEST_MAIN for the programs that need no display (the DSP, in-process, widget and
// host tests), which give the same verdict on a desktop as on a headless machine, whatever the environment holds:
// - DISPLAY names no X server (an X display name needs a colon, so opening it fails before any connection; left
//   unset, the framework would try the first local server instead). Nothing of a test's stand-in window, which has
//   no native handle, then reaches a server, no test opens a window on the person's screen, and none reads the real
//   pointer, keyboard state, clipboard or screen sizes.
// - No proxy: every server these tests talk to is on this machine, and a proxy set for the person's own use would
//   take their requests elsewhere.
#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>

int main (int argc, char** argv)
{
    std::setlocale (LC_ALL, "");
#if VELTRANE_HEADLESS_TEST_MAIN
    ::setenv ("DISPLAY", "none", 1);
    ::setenv ("no_proxy", "*", 1);
    ::setenv ("NO_PROXY", "*", 1);
#endif
    ::testing::InitGoogleTest (&argc, argv);
    return RUN_ALL_TESTS();
}
