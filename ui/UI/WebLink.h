#pragma once

#include <juce_core/juce_core.h>

#include <functional>

/** Opens web pages in the user's browser without a shell.

    The framework's own launcher on Linux builds a shell command from the address, so an address with quotes or
    "$(...)" could run commands. Here the address must pass the strict check the online fetch applies to the help
    link (https, a plain host, only characters that need no quoting), and it is handed to the system's opener
    (xdg-open, or open on macOS) as one argument of a new process: no shell ever sees it.
*/
namespace WebLink
{
/** Opens an address; returns whether it was handed to the system. Tests replace it. */
using Opener = std::function<bool (const juce::String& address)>;

/** Whether the address passes the help link's strict check. Any thread. */
bool isSafeAddress (const juce::String& address);

/** Starts the system's opener with the address when it is safe; returns at once. Message thread. */
bool openInBrowser (const juce::String& address);
} // namespace WebLink
