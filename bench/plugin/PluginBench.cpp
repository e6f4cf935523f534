// The plug-in as a host sees it: the time to create and prepare an instance, the memory one instance holds, and
// the cost of processing through the VST3 host against the kernel alone on the same audio and settings, measured
// block by block, interleaved, in the same run (the ratio is the figure to read; these machines are shared).

#include "PluginHost.h"
#include "TestTone.h"

#include "Common/Parameters/Parameter.h"
#include "Common/Parameters/ParameterList.h"
#include "Engine/VeltraneDSPKernel.h"
#include "Instrument/BufferList.h"
#include "bench/OfflineBenchmarkMain.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <malloc.h>
#include <memory>

namespace
{
const juce::File bundle (VELTRANE_VST3_BUNDLE);
constexpr double sampleRate = 48000.0;

std::unique_ptr<PluginHost> loadPlugin (int blockSize)
{
    auto host = std::make_unique<PluginHost>();
    juce::String error;
    if (! host->load (bundle, sampleRate, blockSize, 2, error))
    {
        std::fprintf (stderr, "plugin_bench: %s\n", error.toRawUTF8());
        std::exit (1);
    }
    return host;
}

/** Heap bytes in use (main arena and mapped chunks). */
double heapBytes()
{
    const auto info = mallinfo2();
    return static_cast<double> (info.uordblks + info.hblkhd);
}

/** Resident memory of the process. */
double residentBytes()
{
    std::ifstream statm ("/proc/self/statm");
    long pages = 0;
    long resident = 0;
    statm >> pages >> resident;
    return static_cast<double> (resident) * static_cast<double> (sysconf (_SC_PAGESIZE));
}

void BM_CreateAndPrepareInstance (benchmark::State& state)
{
    auto warm = loadPlugin (512); // the module itself loads once per process
    juce::PluginDescription description;
    juce::String error;
    if (! warm->describe (bundle, description, error)) // a host scans a bundle once
        state.SkipWithError (error.toRawUTF8());
    for (auto _ : state)
    {
        auto host = std::make_unique<PluginHost>();
        if (! host->load (description, sampleRate, 512, 2, error))
            state.SkipWithError (error.toRawUTF8());
        benchmark::DoNotOptimize (&host->instance());
        state.PauseTiming();
        host.reset();
        state.ResumeTiming();
    }
}

void BM_MemoryPerInstance (benchmark::State& state)
{
    auto warm = loadPlugin (512);
    constexpr int count = 8;
    for (auto _ : state)
    {
        const double heapBefore = heapBytes();
        const double residentBefore = residentBytes();
        std::vector<std::unique_ptr<PluginHost>> hosts;
        for (int i = 0; i < count; ++i)
            hosts.push_back (loadPlugin (512));
        PluginHost::pumpMessages (20);
        state.counters["heap_bytes_per_instance"] = (heapBytes() - heapBefore) / count;
        state.counters["resident_bytes_per_instance"] = (residentBytes() - residentBefore) / count;
    }
}

/** The kernel alone, with the parameter values of the hosted instance's state. */
struct StandaloneKernel
{
    explicit StandaloneKernel (juce::AudioPluginInstance& plugin)
    {
        juce::MemoryBlock state;
        plugin.getStateInformation (state);
        const auto xml = juce::AudioProcessor::getXmlFromBinary (state.getData(), static_cast<int> (state.getSize()));
        for (const auto* p : kernel.getParameters()->dspParameters)
            if (const auto* child = xml != nullptr ? xml->getChildByAttribute ("id", p->name) : nullptr)
                kernel.setParameter (static_cast<unsigned long> (p->id),
                                     static_cast<float> (child->getDoubleAttribute ("value")));
        kernel.init (2, sampleRate);
        kernel.setup();
        inputs.push_back (&input);
        outputs.push_back (&output);
    }

    void process (juce::AudioBuffer<float>& audio)
    {
        for (int c = 0; c < 2; ++c)
            input.channels[c] = output.channels[c] = audio.getWritePointer (c);
        kernel.setBuffers (inputs, outputs);
        kernel.process (static_cast<unsigned long> (audio.getNumSamples()), 0, 0);
    }

    VeltraneDSPKernel kernel;
    BufferList input;
    BufferList output;
    std::vector<BufferList*> inputs;
    std::vector<BufferList*> outputs;
};

void BM_HostVersusKernel (benchmark::State& state)
{
    const int blockSize = static_cast<int> (state.range (0));
    // Each side runs a batch of consecutive blocks (at least 256 frames) in turn, so every call meets the caches
    // its own previous call left, as in a host's steady run; the batches alternate so both sides see the same load.
    const int batch = std::max (1, 256 / blockSize);
    auto host = loadPlugin (blockSize);
    StandaloneKernel alone (host->instance());
    const auto tone = TestTone::make (sampleRate, 4.0);

    juce::AudioBuffer<float> viaHost (2, blockSize * batch);
    juce::AudioBuffer<float> viaKernel (2, blockSize * batch);
    using Clock = std::chrono::steady_clock;
    Clock::duration hostTime{};
    Clock::duration kernelTime{};
    int position = 0;
    std::int64_t blocks = 0;

    for (auto _ : state)
    {
        if (position + blockSize * batch > tone.getNumSamples())
            position = 0;
        for (int c = 0; c < 2; ++c)
        {
            viaHost.copyFrom (c, 0, tone, c, position, blockSize * batch);
            viaKernel.copyFrom (c, 0, tone, c, position, blockSize * batch);
        }
        position += blockSize * batch;

        const bool hostFirst = (blocks & 1) == 0;
        for (int side = 0; side < 2; ++side)
        {
            const auto start = Clock::now();
            if ((side == 0) == hostFirst)
            {
                host->render (viaHost, blockSize);
                hostTime += Clock::now() - start;
            }
            else
            {
                for (int b = 0; b < batch; ++b)
                {
                    juce::AudioBuffer<float> block (viaKernel.getArrayOfWritePointers(), 2, b * blockSize, blockSize);
                    alone.process (block);
                }
                kernelTime += Clock::now() - start;
            }
        }
        blocks += batch;
    }

    const double frames = static_cast<double> (blocks) * blockSize;
    const double hostNs = std::chrono::duration<double, std::nano> (hostTime).count() / frames;
    const double kernelNs = std::chrono::duration<double, std::nano> (kernelTime).count() / frames;
    state.counters["host_ns_per_sample"] = hostNs;
    state.counters["kernel_ns_per_sample"] = kernelNs;
    state.counters["host_overhead_percent"] = (hostNs / kernelNs - 1.0) * 100.0;
    state.counters["host_realtime_factor"] = 1.0e9 / (hostNs * sampleRate);
    state.counters["kernel_realtime_factor"] = 1.0e9 / (kernelNs * sampleRate);
    // Per call: the kernel's own cost, and what the VST3 host, the wrapper and the plug-in's processor add to it.
    state.counters["kernel_ns_per_call"] = kernelNs * blockSize;
    state.counters["host_extra_ns_per_call"] = (hostNs - kernelNs) * blockSize;
}

/** The kernel's once-per-call parameter work alone (steady values): deferred ramps checked and the 80 block buffers
    handed out. */
void BM_KernelParameterPreparation (benchmark::State& state)
{
    auto host = loadPlugin (64);
    StandaloneKernel alone (host->instance());
    auto* parameters = alone.kernel.getParameters();
    for (auto _ : state)
    {
        parameters->prepareParameters();
        parameters->checkOutBuffers (static_cast<unsigned long> (state.range (0)), &alone.kernel.getParameterBuffers());
    }
}
} // namespace

BENCHMARK (BM_CreateAndPrepareInstance)->Unit (benchmark::kMillisecond)->Iterations (20);
BENCHMARK (BM_MemoryPerInstance)->Iterations (1);
BENCHMARK (BM_HostVersusKernel)
    ->Arg (1)
    ->Arg (16)
    ->Arg (32)
    ->Arg (64)
    ->Arg (512)
    ->Arg (4096)
    ->Unit (benchmark::kMicrosecond);
BENCHMARK (BM_KernelParameterPreparation)->Arg (1)->Arg (16)->Arg (64);

int main (int argc, char** argv)
{
    return runOfflineBenchmarks (argc, argv);
}
