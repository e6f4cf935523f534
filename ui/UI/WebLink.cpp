#include "WebLink.h"

#include "Input/OnlineText.h"

#include <cerrno>
#include <string>

#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
 #include <sys/wait.h>
 #include <unistd.h>
#endif

namespace WebLink
{
bool isSafeAddress (const juce::String& address)
{
    const std::string bytes = address.toStdString();
    return bytes.size() <= OnlineText::maxLinkLength && OnlineText::trimmed (bytes).size() == bytes.size() &&
           OnlineText::isHelpLink (bytes);
}

#if JUCE_LINUX || JUCE_BSD || JUCE_MAC
namespace
{
/** The opener's full path, found before forking so that the child only calls async-signal-safe functions. */
std::string findOpener()
{
   #if JUCE_MAC
    return "/usr/bin/open";
   #else
    const auto path = juce::SystemStats::getEnvironmentVariable ("PATH", "/usr/local/bin:/usr/bin:/bin");
    for (const auto& folder : juce::StringArray::fromTokens (path, ":", {}))
    {
        if (! juce::File::isAbsolutePath (folder))
            continue;
        const auto candidate = juce::File (folder).getChildFile ("xdg-open");
        if (candidate.existsAsFile() &&
            ::access (candidate.getFullPathName().toRawUTF8(), X_OK) == 0)
            return candidate.getFullPathName().toStdString();
    }
    return {};
   #endif
}
} // namespace

bool openInBrowser (const juce::String& address)
{
    if (! isSafeAddress (address))
        return false;
    const auto opener = findOpener();
    if (opener.empty())
        return false;

    std::string argument = address.toStdString();
    std::string program = opener;
    char* const argv[] = {program.data(), argument.data(), nullptr};

    // Two forks: the opener is adopted by init, so the host never keeps a zombie and never waits for the browser.
    const pid_t child = ::fork();
    if (child < 0)
        return false;
    if (child == 0)
    {
        if (::fork() == 0)
        {
            ::execv (argv[0], argv);
            ::_exit (127);
        }
        ::_exit (0);
    }
    int status = 0;
    while (::waitpid (child, &status, 0) < 0 && errno == EINTR)
    {
    }
    return true;
}
#else
bool openInBrowser (const juce::String& address)
{
    // Windows hands the address to the shell's URL handler without a command interpreter.
    return isSafeAddress (address) && juce::URL (address).launchInDefaultBrowser();
}
#endif
} // namespace WebLink
