// A project's bytes through the VST3 interface of the plug-in bundle built in this tree, as a DAW restores a
// project: IComponent::setState, which the framework's wrapper splits into its private section and the plug-in's
// own state. The bundle is loaded once for the run; each input is one restore, after which the component must
// still save a state. (That a saved state restores unchanged is the host tests' part: it would triple each run.)

#include "FuzzBasics.h"
#include "PluginHost.h"
#include "VST3ByteStream.h"

#include <pluginterfaces/vst/ivstcomponent.h>

namespace
{
Steinberg::Vst::IComponent& component()
{
    static Steinberg::Vst::IComponent* instance = []
    {
        FuzzSupport::useTemporaryHome();
        // Kept for the whole run, as the loaded bundle needs the message manager while it lives.
        static auto* initialiser = new juce::ScopedJuceInitialiser_GUI();
        static auto* host = new PluginHost();
        juce::ignoreUnused (initialiser);
        juce::String error;
        if (! host->load (juce::File (VELTRANE_VST3_BUNDLE), 48000.0, 512, 2, error))
        {
            std::fprintf (stderr, "cannot load %s: %s\n", VELTRANE_VST3_BUNDLE, error.toRawUTF8());
            std::abort();
        }
        auto* loaded = host->component();
        if (loaded == nullptr)
            FuzzSupport::fail ("the bundle has no VST3 component");
        return loaded;
    }();
    return *instance;
}

std::vector<char> savedState (Steinberg::Vst::IComponent& from)
{
    VST3ByteStream stream;
    if (from.getState (&stream) != Steinberg::kResultOk)
        FuzzSupport::fail ("the component does not save its state");
    return stream.bytes;
}
} // namespace

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    component();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    auto& plugIn = component();
    VST3ByteStream project (std::vector<char> (data, data + size));
    plugIn.setState (&project);

    if (savedState (plugIn).empty())
        FuzzSupport::fail ("the component saves an empty state");
    return 0;
}
