#pragma once

#include "ScopedEnvironment.h"

#include <juce_core/juce_core.h>

#include <cstdlib>
#include <memory>
#include <string>

/** Points HOME (and the XDG folders JUCE derives from it) at a fresh temporary folder for the lifetime of the
    object, so that presets, favourites and properties written by a test never touch the user's files; the folder
    is deleted afterwards. Create it before anything asks JUCE for a user folder. */
class TemporaryHome
{
public:
    TemporaryHome()
    {
        std::string pattern = (juce::File::getSpecialLocation (juce::File::tempDirectory)
                                   .getChildFile ("veltrane-home-XXXXXX")
                                   .getFullPathName())
                                  .toStdString();
        folder = juce::File (juce::String (::mkdtemp (pattern.data())));
        home = std::make_unique<ScopedEnvironment> ("HOME", folder.getFullPathName().toStdString());
        config = std::make_unique<ScopedEnvironment> ("XDG_CONFIG_HOME",
                                                      folder.getChildFile (".config").getFullPathName().toStdString());
        // No service during tests unless a test starts its own: a closed local port fails at once.
        service = std::make_unique<ScopedEnvironment> ("VELTRANE_SERVICE_URL", "http://127.0.0.1:9");
    }

    ~TemporaryHome()
    {
        service.reset();
        config.reset();
        home.reset();
        folder.deleteRecursively();
    }

    TemporaryHome (const TemporaryHome&) = delete;
    TemporaryHome& operator= (const TemporaryHome&) = delete;

    juce::File folder;

private:
    std::unique_ptr<ScopedEnvironment> home;
    std::unique_ptr<ScopedEnvironment> config;
    std::unique_ptr<ScopedEnvironment> service;
};
