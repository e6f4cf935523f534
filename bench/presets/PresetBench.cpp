// How long a new instance takes to be created and prepared, and a save takes, whatever the user's preset folder
// holds: empty, 10,000 small presets, or 100 presets of about 1 MB (the most a preset file may hold). Each case has
// a home folder of its own, filled once; the goal is at most 200 ms for creating an instance. Also how reading the
// settings file grows with its number of keys.

#include "Engine/VeltraneParameterList.h"
#include "Input/SettingsFile.h"
#include "Preset/PresetParser.h"
#include "bench/OfflineBenchmarkMain.h"
#include "product/Processor/VeltraneProcessor.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <string>

namespace
{
/** A home folder whose preset folder holds count copies of a preset padded to about paddedBytes. */
class FilledHome
{
public:
    FilledHome (int count, std::size_t paddedBytes)
    {
        std::string pattern = "/tmp/veltrane-bench-home-XXXXXX";
        folder = juce::File (juce::String (::mkdtemp (pattern.data())));
        const auto presets = folder.getChildFile ("Documents")
                                 .getChildFile ("TORVIK")
                                 .getChildFile ("TORVIK Veltrane")
                                 .getChildFile ("Presets");
        presets.createDirectory();

        VeltraneParameterList parameters;
        PresetParser parser;
        auto text = PresetParser::toFileText (*parser.presetFromValueTree (PresetParser::defaultStateOf (parameters),
                                                                           parameters, {"for leads"}))
                        .toStdString();
        if (text.size() < paddedBytes)
            text.insert (text.rfind ("</plist>"), paddedBytes - text.size(), ' ');
        for (int i = 0; i < count; ++i)
        {
            std::ofstream out (
                presets.getChildFile ("Preset " + juce::String (i) + ".vlprs").getFullPathName().toStdString(),
                std::ios::binary);
            out << text;
        }
    }

    ~FilledHome() { folder.deleteRecursively(); }

    /** Makes this the home of the instances created from now on. */
    void use() const
    {
        ::setenv ("HOME", folder.getFullPathName().toRawUTF8(), 1);
        ::setenv ("XDG_CONFIG_HOME", folder.getChildFile (".config").getFullPathName().toRawUTF8(), 1);
    }

    juce::File folder;
};

/** The home of each case, filled on first use and kept for the run. */
const FilledHome& homeFor (int count, std::size_t paddedBytes)
{
    static std::map<std::pair<int, std::size_t>, std::unique_ptr<FilledHome>> homes;
    auto& home = homes[{count, paddedBytes}];
    if (home == nullptr)
        home = std::make_unique<FilledHome> (count, paddedBytes);
    return *home;
}

constexpr std::size_t smallPreset = 0;
constexpr std::size_t largePreset = static_cast<std::size_t> (PresetParser::maxFileBytes) - 1024;

void BM_CreateAndPrepareInstance (benchmark::State& state)
{
    const int count = static_cast<int> (state.range (0));
    const auto padded = state.range (1) != 0 ? largePreset : smallPreset;
    homeFor (count, padded).use();
    for (auto _ : state)
    {
        auto processor = std::make_unique<VeltraneProcessor>();
        processor->setRateAndBufferSizeDetails (48000.0, 512);
        processor->prepareToPlay (48000.0, 512);
        benchmark::DoNotOptimize (processor.get());
        state.PauseTiming();
        if (processor->presetManager->presets.size() < static_cast<std::size_t> (count))
            state.SkipWithError ("the user presets were not listed");
        processor.reset();
        state.ResumeTiming();
    }
    state.counters["user_presets"] = count;
}

void BM_SavePreset (benchmark::State& state)
{
    const int count = static_cast<int> (state.range (0));
    homeFor (count, smallPreset).use();
    auto processor = std::make_unique<VeltraneProcessor>();
    for (auto _ : state)
        if (! processor->presetManager->savePresetAs ("Bench Save", {"for leads"}))
            state.SkipWithError ("the save failed");
    state.counters["user_presets"] = count;
}

/** Reading a settings file of distinct keys: the time per key must stay flat as the count grows (linear reading). */
void BM_ReadSettingsKeys (benchmark::State& state)
{
    const auto keys = static_cast<std::uint32_t> (state.range (0));
    SettingsFile::Values values;
    for (std::uint32_t i = 0; i < keys; ++i)
        values.emplace_back ("k" + juce::String (i), "v");
    const auto bytes = SettingsFile::serialise (values);
    for (auto _ : state)
    {
        const auto read = SettingsFile::parse (bytes);
        if (! read || read->size() != keys)
            state.SkipWithError ("the settings file did not read back");
        benchmark::DoNotOptimize (read);
    }
    state.SetBytesProcessed (static_cast<std::int64_t> (state.iterations()) * static_cast<std::int64_t> (bytes.size()));
    state.counters["file_bytes"] = static_cast<double> (bytes.size());
    state.counters["per_key"] =
        benchmark::Counter (static_cast<double> (keys) * static_cast<double> (state.iterations()),
                            benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
} // namespace

BENCHMARK (BM_ReadSettingsKeys)->ArgName ("keys")->Arg (1000)->Arg (10000)->Arg (30000)->Unit (benchmark::kMillisecond);
BENCHMARK (BM_CreateAndPrepareInstance)
    ->ArgNames ({"presets", "one_megabyte_each"})
    ->Args ({0, 0})
    ->Args ({10000, 0})
    ->Args ({100, 1})
    ->Unit (benchmark::kMillisecond)
    ->Iterations (10);
BENCHMARK (BM_SavePreset)->ArgName ("presets")->Arg (0)->Arg (10000)->Unit (benchmark::kMillisecond)->Iterations (10);

int main (int argc, char** argv)
{
    return runOfflineBenchmarks (argc, argv);
}
