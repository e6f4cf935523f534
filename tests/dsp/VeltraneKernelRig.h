#pragma once

#include "Engine/VeltraneDSPKernel.h"
#include "Engine/VeltraneParameterList.h"

#include "Common/Parameters/Parameter.h"
#include "Common/Parameters/ParameterList.h"
#include "Instrument/BufferList.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

/** A kernel prepared like the processor prepares it, fed from whole signals in blocks of changing sizes. */
namespace kernel_rig
{
namespace id = VeltraneParameterId;

using Signal = std::vector<float>;

/** Slices of the sizes a host hands over, from odd to the largest. */
inline const std::vector<unsigned long> mixedBlocks{17, 64, 1000, 4096};

inline Signal sine (double hertz, double rate, std::size_t length, float amplitude = 0.5f)
{
    Signal s (length);
    for (std::size_t i = 0; i < length; ++i)
        s[i] = amplitude * static_cast<float> (std::sin (2.0 * M_PI * hertz * static_cast<double> (i) / rate));
    return s;
}

/** Deterministic noise in -amplitude..amplitude. */
inline Signal noise (unsigned seed, std::size_t length, float amplitude = 0.5f)
{
    Signal s (length);
    std::uint32_t state = seed * 2654435761u + 1u;
    for (auto& v : s)
    {
        state = state * 1664525u + 1013904223u;
        v = amplitude * (static_cast<float> (state >> 8) / 8388608.0f - 1.0f);
    }
    return s;
}

struct Rig
{
    explicit Rig (double rate, int channels = 2) : sampleRate (rate), channelCount (channels)
    {
        kernel = std::make_unique<VeltraneDSPKernel>();
        kernel->init (channels, rate);
        kernel->setup();
        inputs = {&in};
        outputs = {&out};
    }

    Parameter& parameter (unsigned long parameterId)
    {
        return *kernel->getParameters()->getDSPParameter (static_cast<int> (parameterId));
    }

    /** Sets a parameter as the host does; a ramped one then jumps to its target, as after a preset load. */
    void set (unsigned long parameterId, float value)
    {
        kernel->setParameter (parameterId, value);
        parameter (parameterId).init();
    }

    /** Runs the signals (one per channel) through the kernel, the host block cut into slices whose sizes cycle
        through blocks; the host's transport moves on when playing is set. Returns one output per channel. */
    std::vector<Signal> run (const std::vector<Signal>& input, const std::vector<unsigned long>& blocks,
                             bool playing = false, double tempo = 120.0)
    {
        std::vector<Signal> output (input.size(), Signal (input[0].size(), 0.0f));
        kernel->setBuffers (inputs, outputs);
        in = BufferList{};
        out = BufferList{};
        for (std::size_t c = 0; c < input.size() && c < 2; ++c)
        {
            in.channels[c] = const_cast<float*> (input[c].data());
            out.channels[c] = output[c].data();
        }

        const std::size_t length = input[0].size();
        std::size_t pos = 0;
        for (std::size_t b = 0; pos < length; ++b)
        {
            const unsigned long frames =
                static_cast<unsigned long> (std::min<std::size_t> (blocks[b % blocks.size()], length - pos));
            kernel->musicalContext.tempo = tempo;
            kernel->musicalContext.ppqPosition = ppq;
            kernel->transportState.playing = playing;
            kernel->process (frames, static_cast<unsigned long> (pos), 0);
            if (afterBlock)
                afterBlock (frames);
            if (playing)
                ppq += static_cast<double> (frames) * tempo / 60.0 / sampleRate;
            pos += frames;
        }
        return output;
    }

    std::vector<Signal> run (const Signal& mono, const std::vector<unsigned long>& blocks, bool playing = false)
    {
        return run (std::vector<Signal> (static_cast<std::size_t> (channelCount), mono), blocks, playing);
    }

    float feedback (unsigned long parameterId) const { return kernel->feedbackValues[parameterId][0]; }

    double sampleRate;
    int channelCount;
    double ppq = 0.0;
    std::unique_ptr<VeltraneDSPKernel> kernel;
    BufferList in, out;
    std::vector<BufferList*> inputs, outputs;
    /** Called after every slice with its length. */
    std::function<void (unsigned long)> afterBlock;
};
} // namespace kernel_rig
