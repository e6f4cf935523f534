// The phase, oscillator and waveshaper units, fed silence, huge, random and impulse signals with extreme
// parameter values at every sample rate and block size, keep their output finite and free of subnormals.

#include "Common/ProcessBlock/Oscillators/MultitimbralOscillator.h"
#include "Common/ProcessBlock/Oscillators/Noise.h"
#include "Common/ProcessBlock/Oscillators/Oscillator.h"
#include "Common/ProcessBlock/Oscillators/PhaseCurver.h"
#include "Common/ProcessBlock/Oscillators/Phasor.h"
#include "Common/ProcessBlock/Waveshaper/Waveshaper.h"
#include "UnitTestHelpers.h"

#include <algorithm>
#include <cctype>
#include <functional>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

using namespace unit_test_helpers;
using TorvikDSP::Oscillator;

namespace
{
/** Processes one block: `signal` holds the robustness input, `out` receives what is checked. */
using BlockProcess = std::function<void (const float* signal, float* out, unsigned long frames, unsigned long block)>;

// Pairs a printable name with a factory. The test calls make once per robustness case, so each
// case starts from a newly built unit with no state left over from the previous one.
struct Setting
{
    std::string name;
    // Builds the unit for the given sample rate and returns the block callback that drives it.
    // Anything the callback needs across blocks is held by shared pointers that it captures.
    std::function<BlockProcess (double sampleRate)> make;
};

/** Cycles block by block through extreme values: block k gets values[k mod count]. */
float extremeFor (const std::vector<float>& values, unsigned long block)
{
    // values must not be empty, since the index is taken modulo its size.
    return values[block % values.size()];
}

/** A buffer that alternates between two extremes every few samples. */
struct Sweep
{
    float low, high;
    // Sized to the largest block, so fill must be given at most maxBlockFrames frames.
    std::vector<float> buffer = std::vector<float> (maxBlockFrames);

    float* fill (unsigned long frames)
    {
        for (unsigned long i = 0; i < frames; ++i)
            buffer[i] = (i / 7) % 2 ? high : low;
        return buffer.data();
    }
};

/** Frequencies of 0, negative, audible, above Nyquist and far above it, for a rate. */
std::vector<float> extremeFrequencies (double sampleRate)
{
    // At 48000 Hz the fourth value is 33600 Hz, above the 24000 Hz Nyquist limit. The last two lie
    // far beyond it, on either side of zero.
    return {0.0f, -1000.0f, 440.0f, static_cast<float> (0.7 * sampleRate), 1.0e6f, -3.0e5f};
}

// The two flags give four phasor settings: a scalar or per-sample frequency, and with or without
// the trigger, phase offset, phase modulation and shape inputs.
Setting phasorSetting (bool buffered, bool withInputs)
{
    return {std::string ("Phasor") + (buffered ? " frequency buffer" : "") + (withInputs ? " with inputs" : ""),
            [=] (double sampleRate)
            {
                // Shared pointers let the copyable callback keep one phasor, and its running
                // phase, from block to block.
                auto phasor = std::make_shared<Phasor>();
                // Two channels are needed because the callback alternates between channel 0 and
                // channel 1 by block parity.
                phasor->init (2, sampleRate);
                phasor->setTrigger (withInputs);
                // The offset is non-zero only when the other inputs are exercised too, so the
                // plain settings test the phasor on its own.
                phasor->phaseOffset = withInputs ? 0.75f : 0.0f;
                auto shape = std::make_shared<Sweep> (Sweep{-1.0f, 1.0f});
                auto hz = std::make_shared<std::vector<float>> (maxBlockFrames);
                auto modulation = std::make_shared<std::vector<float>> (maxBlockFrames);
                const auto frequencies = extremeFrequencies (sampleRate);
                return [=] (const float* signal, float* out, unsigned long frames, unsigned long block)
                {
                    // The test signal is copied into a writable buffer, which serves below both as
                    // phase modulation and as the trigger input.
                    std::copy (signal, signal + frames, modulation->begin());
                    // Only channel 0 has per-channel modulation. Blocks on channel 1 see nullptr,
                    // so both cases run as the channel alternates.
                    float* perChannel[2] = {modulation->data(), nullptr};
                    PhasorParameters p;
                    // The scalar frequency steps through the six extremes, one per block. Buffered
                    // settings still set it, but they flag the buffer for use.
                    p.frequency = extremeFor (frequencies, block);
                    if (buffered)
                    {
                        for (unsigned long i = 0; i < frames; ++i)
                            (*hz)[i] = frequencies[(block + i / 5) % frequencies.size()];
                        p.frequencyBuffer = hz->data();
                        p.frequencyIsBuffer = true;
                    }
                    if (withInputs)
                    {
                        p.channelPhaseModulation = perChannel;
                        p.phaseModulation = modulation->data();
                        // The shape input sweeps between -1 and 1 in runs of seven samples.
                        p.shape = shape->fill (frames);
                        p.trigger = modulation->data();
                    }
                    // Block parity picks the channel, so each channel sees every second block.
                    phasor->process (out, frames, block % 2, p);
                };
            }};
}

// Eight curver settings: curves 0, 1, -5 and 5, each with either a scalar curve or a per-sample
// sweep between -curve and curve. The sample rate is unused.
Setting phaseCurverSetting (float curve, bool buffered)
{
    return {"PhaseCurver curve " + std::to_string (curve) + (buffered ? " buffer" : ""), [=] (double)
            {
                auto curver = std::make_shared<PhaseCurver>();
                auto sweep = std::make_shared<Sweep> (Sweep{-curve, curve});
                return [=] (const float* signal, float* out, unsigned long frames, unsigned long)
                {
                    // The curver works in place, so the test signal is copied to out and treated
                    // as the phase to bend.
                    std::copy (signal, signal + frames, out);
                    // Passes the curve value, then the curve buffer or nullptr, then the flag
                    // saying which to use. For curve 0 the sweep is all zeros.
                    curver->process (out, frames, {curve, buffered ? sweep->fill (frames) : nullptr, buffered});
                };
            }};
}

// Thirty-nine waveshaper settings: shapes 0 to 12, each at drive 0, at drive 1, and at drive 1
// with drive, bias and sine frequency all swept per sample.
Setting waveshaperSetting (int shape, float drive, bool everything)
{
    return {"Waveshaper shape " + std::to_string (shape) + " drive " + std::to_string (drive) +
                (everything ? " swept with sine, bias and offset filter" : ""),
            [=] (double sampleRate)
            {
                // The same flag is passed to the constructor and, below, to addSine.
                auto shaper = std::make_shared<Waveshaper> (everything);
                shaper->init (2, sampleRate);
                shaper->waveshape = shape;
                shaper->addSine = everything;
                // Even shapes use the positive curve and odd ones do not, so both settings are
                // covered across the thirteen shapes.
                shaper->positiveCurve = shape % 2 == 0;
                // Drive sweeps from 0 up to the setting's drive, bias between -100 and 100, and
                // sine frequency between 0 and 1.
                auto drives = std::make_shared<Sweep> (Sweep{0.0f, drive});
                auto biases = std::make_shared<Sweep> (Sweep{-100.0f, 100.0f});
                auto sines = std::make_shared<Sweep> (Sweep{0.0f, 1.0f});
                return [=] (const float* signal, float* out, unsigned long frames, unsigned long block)
                {
                    std::copy (signal, signal + frames, out);
                    WaveshaperParameters p;
                    p.drive = drive;
                    if (everything)
                    {
                        p.driveBuffer = drives->fill (frames);
                        p.driveIsBuffer = true;
                        p.biasBuffer = biases->fill (frames);
                        p.biasIsBuffer = true;
                        p.sineAmount = 1.0f;
                        p.sineFrequencyBuffer = sines->fill (frames);
                        p.sineFrequencyIsBuffer = true;
                        // prepare is called only once, on the first block, with that block's
                        // parameters; later blocks only process.
                        if (block == 0)
                            shaper->prepare (p);
                    }
                    // Processes in place on the copied input, on the channel given by block
                    // parity.
                    shaper->process (out, frames, block % 2, p);
                };
            }};
}

/** The extremes of the time-shape input for a mode: the curver's break point, or the sigmoid's amount. */
Sweep timeShapeSweep (Oscillator::TimeShapeMode mode)
{
    return mode == Oscillator::TimeShapeMode::SigmoidShaper ? Sweep{-1.0f, 1.0f} : Sweep{-3.0f, 3.0f};
}

// Thirty oscillator settings: seven types by three time-shape modes, plus band-limited variants of
// triangle, saw and square in each mode.
Setting oscillatorSetting (Oscillator::Type type, Oscillator::TimeShapeMode mode, bool bandLimited)
{
    return {"Oscillator type " + std::to_string (static_cast<int> (type)) + " mode " +
                std::to_string (static_cast<int> (mode)) + (bandLimited ? " band-limited" : ""),
            [=] (double sampleRate)
            {
                auto oscillator = std::make_shared<Oscillator> (type, mode, bandLimited);
                oscillator->init (2, sampleRate);
                auto shape = std::make_shared<Sweep> (timeShapeSweep (mode));
                auto hz = std::make_shared<std::vector<float>> (maxBlockFrames);
                auto modulation = std::make_shared<std::vector<float>> (maxBlockFrames);
                const auto frequencies = extremeFrequencies (sampleRate);
                return [=] (const float* signal, float* out, unsigned long frames, unsigned long block)
                {
                    std::copy (signal, signal + frames, modulation->begin());
                    // Channel 1 gets the test signal as per-channel phase modulation and channel 0
                    // gets none, the reverse of the phasor setting.
                    float* perChannel[2] = {nullptr, modulation->data()};
                    TorvikDSP::OscillatorParameters p;
                    p.frequency = extremeFor (frequencies, block);
                    // The frequency buffer is used on blocks 1, 4, 7 and so on, and the scalar on
                    // all others. The buffer is refilled every block, so it is ready whenever it
                    // is chosen.
                    p.frequencyIsBuffer = block % 3 == 1;
                    for (unsigned long i = 0; i < frames; ++i)
                        (*hz)[i] = frequencies[(block + i / 5) % frequencies.size()];
                    p.frequencyBuffer = hz->data();
                    p.timeShape = extremeFor ({shape->low, shape->high}, block);
                    // Odd blocks read the time-shape buffer, which sweeps between the mode's
                    // extremes in runs of seven samples.
                    p.timeShapeIsBuffer = block % 2 == 1;
                    p.timeShapeBuffer = shape->fill (frames);
                    p.channelPhaseModulation = perChannel;
                    oscillator->process (out, frames, block % 2, p);
                };
            }};
}

// Two settings, with shapeFromTimbre off and on, over five timbres that mix the plain, curver and
// sigmoid modes.
Setting multitimbralSetting (bool shapeFromTimbre)
{
    return {
        std::string ("MultitimbralOscillator") + (shapeFromTimbre ? " shape from timbre" : ""), [=] (double sampleRate)
        {
            using Mode = Oscillator::TimeShapeMode;
            auto oscillator = std::make_shared<TorvikDSP::MultitimbralOscillator> (
                std::vector<TorvikDSP::MultitimbralOscillator::Timbre>{{Oscillator::Type::Cosine, Mode::None},
                                                                       {Oscillator::Type::Triangle, Mode::PhaseCurver},
                                                                       {Oscillator::Type::Saw, Mode::SigmoidShaper},
                                                                       {Oscillator::Type::Square, Mode::None},
                                                                       {Oscillator::Type::Noise, Mode::None}});
            oscillator->init (2, sampleRate);
            oscillator->shapeFromTimbre = shapeFromTimbre;
            auto timbre = std::make_shared<std::vector<float>> (maxBlockFrames);
            const auto frequencies = extremeFrequencies (sampleRate);
            return [=] (const float* signal, float* out, unsigned long frames, unsigned long block)
            {
                // The test signal serves as the timbre buffer and as per-channel phase modulation
                // for both channels.
                std::copy (signal, signal + frames, timbre->begin());
                float* perChannel[2] = {timbre->data(), timbre->data()};
                TorvikDSP::MultitimbralOscillatorParameters p;
                p.frequency = extremeFor (frequencies, block);
                p.timeShape = 0.5f;
                p.channelPhaseModulation = perChannel;
                // Timbre values below 0 and above 1 sit among the in-range ones. With five values
                // and scalar reads on even blocks, blocks 0, 2, 4, 6 and 8 reach indices 0, 2, 4,
                // 1 and 3, so every value is used.
                p.timbre = extremeFor ({-1.0f, 0.0f, 0.4f, 1.0f, 7.0f}, block);
                p.timbreBuffer = timbre->data();
                p.timbreIsBuffer = block % 2 == 1;
                oscillator->process (out, frames, block % 2, p);
            };
        }};
}

// Collects 84 settings: 4 phasor, 8 curver, 39 waveshaper, 30 oscillator, 2 multitimbral and 1
// noise.
std::vector<Setting> settings()
{
    std::vector<Setting> all;
    for (bool buffered : {false, true})
        for (bool withInputs : {false, true})
            all.push_back (phasorSetting (buffered, withInputs));

    for (float curve : {0.0f, 1.0f, -5.0f, 5.0f})
        for (bool buffered : {false, true})
            all.push_back (phaseCurverSetting (curve, buffered));

    for (int shape = 0; shape <= 12; ++shape)
    {
        all.push_back (waveshaperSetting (shape, 0.0f, false));
        all.push_back (waveshaperSetting (shape, 1.0f, false));
        all.push_back (waveshaperSetting (shape, 1.0f, true));
    }

    using Type = Oscillator::Type;
    using Mode = Oscillator::TimeShapeMode;
    for (auto type : {Type::Cosine, Type::Sine, Type::Triangle, Type::Saw, Type::Square, Type::Noise, Type::FallingSaw})
        for (auto mode : {Mode::None, Mode::PhaseCurver, Mode::SigmoidShaper})
            for (bool bandLimited : {false, true})
                if (! bandLimited || type == Type::Triangle || type == Type::Saw || type == Type::Square)
                    all.push_back (oscillatorSetting (type, mode, bandLimited));

    for (bool shapeFromTimbre : {false, true})
        all.push_back (multitimbralSetting (shapeFromTimbre));

    all.push_back ({"Noise", [] (double sampleRate)
                    {
                        auto noise = std::make_shared<TorvikDSP::Noise>();
                        // One channel, and the test signal is ignored: noise is only checked for
                        // finite, normal output.
                        noise->init (1, sampleRate);
                        return [=] (const float*, float* out, unsigned long frames, unsigned long)
                        { noise->process (out, frames); };
                    }});
    return all;
}

// GoogleTest calls PrintTo to show a parameter value, so failures show the setting's name instead
// of raw bytes.
void PrintTo (const Setting& setting, std::ostream* out)
{
    *out << setting.name;
}

class PhaseAndShapeRobustness : public ::testing::TestWithParam<Setting>
{
};
} // namespace

// For every robustness case, the setting builds a new unit at the case's rate and runs the whole
// signal through it block by block.
TEST_P (PhaseAndShapeRobustness, OutputStaysFiniteAndFreeOfSubnormals)
{
    std::vector<float> signal (robustnessLength), out (maxBlockFrames);
    for (const auto& c : robustnessCases())
    {
        // Rebuilt per case, so state from an earlier case cannot carry over.
        const auto process = GetParam().make (c.sampleRate);
        fillInput (c.input, c.seed, signal.data(), robustnessLength);
        unsigned long block = 0;
        // block counts from 0 in each case, so the parameter cycling in every setting restarts
        // with it.
        for (unsigned long offset = 0; offset < robustnessLength; offset += c.blockSize, ++block)
        {
            // The last block may be short: with 100 frames left and a block size of 64, a block of
            // 64 frames is run, then one of 36.
            const unsigned long frames = std::min (c.blockSize, robustnessLength - offset);
            process (signal.data() + offset, out.data(), frames, block);
            // ASSERT stops this setting at its first bad block, with the case and the offset in
            // the message.
            ASSERT_TRUE (allFiniteAndNormal (out.data(), frames))
                << GetParam().name << "; " << c.describe() << "; block " << block << " at " << offset;
        }
    }
}

// Creates one test per setting returned by settings(), named by the helpers' SettingName
// generator.
INSTANTIATE_TEST_SUITE_P (PhaseAndShapeUnits, PhaseAndShapeRobustness, ::testing::ValuesIn (settings()), unit_test_helpers::SettingName());
