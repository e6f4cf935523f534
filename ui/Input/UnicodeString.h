#pragma once

#include <juce_core/juce_core.h>

/** The framework's strings cased, compared and trimmed through UnicodeText, so with one result in every host: the
    framework's own toUpperCase, toLowerCase, equalsIgnoreCase and trim follow the process's locale, which a host
    sets from its user's environment. Names, titles, categories and search texts go through here. Any thread. */
namespace UnicodeString
{
juce::String upperCase (const juce::String& text);
/** Lower case for comparing and for storing categories: UnicodeText's folded form. */
juce::String folded (const juce::String& text);
bool equalIgnoringCase (const juce::String& a, const juce::String& b);
/** text without Unicode white space at either end. */
juce::String trimmed (const juce::String& text);
/** text without Unicode white space at its end. */
juce::String trimmedEnd (const juce::String& text);
} // namespace UnicodeString
