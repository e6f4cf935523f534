// Every unit, fed silence, huge, random and impulse signals with extreme parameter values at every
// sample rate and block size, keeps its output finite and free of subnormals.

#include "Common/ProcessBlock/Analysis/EnvelopeFollower.h"
#include "Common/ProcessBlock/Analysis/PeakMeter.h"
#include "Common/ProcessBlock/Filters/BiquadFilter.h"
#include "Common/ProcessBlock/Filters/DelayLine.h"
#include "Common/ProcessBlock/Mix/DryWet.h"
#include "Common/ProcessBlock/Mix/Gain.h"
#include "UnitTestHelpers.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

using namespace unit_test_helpers;

namespace
{
/** One unit with one choice of parameters, processing a signal block by block. */
class UnitRun
{
public:
    // The virtual destructor lets the unique_ptr<UnitRun> that a setting's factory returns destroy
    // the derived run.
    virtual ~UnitRun() = default;
    /** Processes one block of a signal; offset is the block's first sample within the signal. */
    virtual void process (float* block, unsigned long frames, unsigned long offset) = 0;
};

// This uses the default stream formatting, so 1.0e9f prints as "1e+09". SettingName later turns
// the '+' and '.' into '_'.
std::string number (float value)
{
    std::ostringstream text;
    text << value;
    return text.str();
}

struct UnitSetting
{
    std::string name;
    // The factory takes the case's sample rate, so every robustness case builds a fresh unit and
    // no state carries over from an earlier case.
    std::function<std::unique_ptr<UnitRun> (double sampleRate)> make;
};

// gtest calls this to show a parameter by its name rather than as raw bytes.
void PrintTo (const UnitSetting& setting, std::ostream* out)
{
    *out << setting.name;
}

/** A per-sample parameter buffer that sweeps between two extremes, for the units' buffer inputs. */
struct ExtremeSweep
{
    float low, high;
    // The buffer is sized to maxBlockFrames, so fill must never be asked for more frames than
    // that.
    std::vector<float> buffer = std::vector<float> (maxBlockFrames);

    float* fill (unsigned long frames, unsigned long offset)
    {
        for (unsigned long i = 0; i < frames; ++i)
            buffer[i] = ((offset + i) / 331) % 2 ? high : low;
        return buffer.data();
    }
};

class GainRun : public UnitRun
{
public:
    GainRun (float gainDecibels, bool gainAsBuffer)
        : decibels (gainDecibels), asBuffer (gainAsBuffer), sweep{-120.0f, gainDecibels}
    {
    }

    void process (float* block, unsigned long frames, unsigned long offset) override
    {
        // Without a buffer, a null pointer and a false flag make the unit use the fixed decibel
        // value.
        gain.process (block, frames,
                      GainParameters{decibels, asBuffer ? sweep.fill (frames, offset) : nullptr, asBuffer});
    }

    Gain gain;
    float decibels;
    bool asBuffer;
    ExtremeSweep sweep;
};

class BiquadRun : public UnitRun
{
public:
    BiquadRun (double sampleRate, BiquadFilterType type, float frequency, float resonance, float gain, bool modulated)
        : parameters{frequency, nullptr, modulated, resonance, nullptr, modulated, gain, nullptr, modulated},
          frequencySweep{20.0f, frequency}, resonanceSweep{-12.0f, resonance}, gainSweep{-24.0f, gain}
    {
        filter.maxOrder = 2;
        filter.init (2, sampleRate);
        filter.setType (type);
        filter.setOrder (2);
    }

    void process (float* block, unsigned long frames, unsigned long offset) override
    {
        // The stored parameters are copied per block, so their buffer pointers stay null. Checking
        // frequencyIsBuffer alone covers all three, since the three flags are equal.
        auto p = parameters;
        if (p.frequencyIsBuffer)
        {
            p.frequencyBuffer = frequencySweep.fill (frames, offset);
            p.resonanceBuffer = resonanceSweep.fill (frames, offset);
            p.gainBuffer = gainSweep.fill (frames, offset);
        }
        filter.process (block, frames, 1, p);
    }

    BiquadFilter filter;
    BiquadFilterParameters parameters;
    ExtremeSweep frequencySweep, resonanceSweep, gainSweep;
};

class DelayLineRun : public UnitRun
{
public:
    DelayLineRun (double sampleRate, float delayMs, bool modulated, float feedback, bool recirculate, int interpolation)
        : delaySweep{0.0f, delayMs}
    {
        line.init (2, sampleRate);
        // Only the reader at index 1 gets the setting's interpolation.
        line.readers[1]->interpolation = interpolation;
        parameters.delay = delayMs;
        parameters.delayIsBuffer = modulated;
        parameters.feedback = feedback;
        parameters.writeInput = true;
        parameters.recirculate = recirculate;
    }

    void process (float* block, unsigned long frames, unsigned long offset) override
    {
        auto p = parameters;
        if (p.delayIsBuffer)
            p.delayBuffer = delaySweep.fill (frames, offset);
        line.process (block, frames, 1, p);
    }

    DelayLine line;
    DelayLineParameters parameters;
    ExtremeSweep delaySweep;
};

class DryWetRun : public UnitRun
{
public:
    explicit DryWetRun (bool boostCentre) { dryWet.boostCentre = boostCentre; }

    void process (float* block, unsigned long frames, unsigned long offset) override
    {
        // The wet signal is the dry one inverted and doubled. The mix sweep from -1 to 2 drives
        // the mixer outside 0..1, and the result is written back into block.
        std::transform (block, block + frames, wet.begin(), [] (float x) { return -2.0f * x; });
        dryWet.process (block, wet.data(), mixSweep.fill (frames, offset), block, frames);
    }

    TorvikDSP::DryWet dryWet;
    std::vector<float> wet = std::vector<float> (maxBlockFrames);
    ExtremeSweep mixSweep{-1.0f, 2.0f};
};

class EnvelopeFollowerRun : public UnitRun
{
public:
    EnvelopeFollowerRun (double sampleRate, float time, float gainDb, float level, bool buffers)
        : timeSweep{0.0f, time}, gainSweep{-120.0f, gainDb}, levelSweep{0.0f, level}
    {
        follower.init (2, sampleRate);
        // The buffers flag is used for all four parameters, and the attack and release both take
        // the same time value.
        parameters = {time,  nullptr, buffers, time,   nullptr, buffers,
                      level, nullptr, buffers, gainDb, nullptr, buffers};
    }

    void process (float* block, unsigned long frames, unsigned long offset) override
    {
        auto p = parameters;
        // The buffers are filled every block, even when the flags tell the unit to ignore them.
        p.attackBuffer = p.releaseBuffer = timeSweep.fill (frames, offset);
        p.levelBuffer = levelSweep.fill (frames, offset);
        p.gainBuffer = gainSweep.fill (frames, offset);
        follower.process (block, frames, 1, p);
    }

    EnvelopeFollower follower;
    EnvelopeFollowerParameters parameters;
    ExtremeSweep timeSweep, gainSweep, levelSweep;
};

/** The meter's output is its reading. */
class PeakMeterRun : public UnitRun
{
public:
    // The meter is initialised at 48 kHz whatever the case's rate, because its factory ignores the
    // sample rate.
    explicit PeakMeterRun (bool offset) : meter (offset) { meter.init (2, 48000.0); }

    void process (float* block, unsigned long frames, unsigned long) override
    {
        meter.process (block, frames, 1, {});
        // Overwriting the block with the peak makes the finiteness check test the meter's reading,
        // not its input.
        std::fill (block, block + frames, meter.getPeak());
    }

    PeakMeter meter;
};

std::vector<UnitSetting> unitSettings()
{
    // The settings come to 124: 6 gain, 64 biquad, 26 delay-line, 2 dry/wet, 24 envelope-follower
    // and 2 peak-meter runs.
    std::vector<UnitSetting> settings;
    for (float decibels : {-120.0f, 0.0f, 24.0f})
        for (bool asBuffer : {false, true})
            settings.push_back ({"Gain " + number (decibels) + " dB" + (asBuffer ? " buffer" : ""),
                                 [=] (double) { return std::make_unique<GainRun> (decibels, asBuffer); }});

    const BiquadFilterType types[]{BiquadFilterType::LowPass,   BiquadFilterType::HighPass, BiquadFilterType::BandPass,
                                   BiquadFilterType::Notch,     BiquadFilterType::Peak,     BiquadFilterType::LowShelf,
                                   BiquadFilterType::HighShelf, BiquadFilterType::AllPass};
    for (auto type : types)
        for (float frequency : {20.0f, 20000.0f})
            for (float resonance : {-12.0f, 24.0f})
                for (bool modulated : {false, true})
                    settings.push_back ({"BiquadFilter type " + std::to_string (static_cast<int> (type)) + " at " +
                                             number (frequency) + " Hz, resonance " + number (resonance) +
                                             (modulated ? " modulated" : ""),
                                         [=] (double sampleRate) {
                                             return std::make_unique<BiquadRun> (sampleRate, type, frequency, resonance,
                                                                                 24.0f, modulated);
                                         }});

    // Delays of 1e9 and -1e9 ms push the line's delay far beyond both ends of any buffer.
    for (float delayMs : {0.0f, 120.0f, 1.0e9f, -1.0e9f})
        for (bool modulated : {false, true})
            for (float feedback : {0.0f, 0.95f, -0.95f})
                settings.push_back (
                    {"DelayLine " + number (delayMs) + " ms" + (modulated ? " modulated" : "") + ", feedback " +
                         number (feedback),
                     [=] (double sampleRate)
                     { return std::make_unique<DelayLineRun> (sampleRate, delayMs, modulated, feedback, false, 2); }});
    // The two recirculating runs share a modulated 50 ms delay with feedback 0, and differ only in
    // the second reader's interpolation.
    for (int interpolation : {1, 2})
        settings.push_back (
            {"DelayLine recirculating, interpolation " + std::to_string (interpolation), [=] (double sampleRate)
             { return std::make_unique<DelayLineRun> (sampleRate, 50.0f, true, 0.0f, true, interpolation); }});

    for (bool boostCentre : {false, true})
        settings.push_back ({std::string ("DryWet") + (boostCentre ? " boosting the centre" : ""),
                             [=] (double) { return std::make_unique<DryWetRun> (boostCentre); }});

    for (float time : {0.0f, 0.001f, 1.0e6f})
        for (float gainDb : {-120.0f, 24.0f})
            for (float level : {0.0f, 1000.0f})
                for (bool buffers : {false, true})
                    settings.push_back (
                        {"EnvelopeFollower " + number (time) + " ms, gain " + number (gainDb) + " dB, level " +
                             number (level) + (buffers ? " buffers" : ""),
                         [=] (double sampleRate)
                         { return std::make_unique<EnvelopeFollowerRun> (sampleRate, time, gainDb, level, buffers); }});

    for (bool offset : {false, true})
        settings.push_back ({std::string ("PeakMeter") + (offset ? " offset" : ""),
                             [=] (double) { return std::make_unique<PeakMeterRun> (offset); }});
    return settings;
}

class UnitRobustness : public ::testing::TestWithParam<UnitSetting>
{
};
} // namespace

TEST_P (UnitRobustness, OutputStaysFiniteAndFreeOfSubnormals)
{
    std::vector<float> block (maxBlockFrames);
    // The robustness cases cover 4 rates, 4 block sizes and 4 input kinds, which makes 64 runs for
    // each setting.
    for (const auto& c : robustnessCases())
    {
        auto run = GetParam().make (c.sampleRate);
        // With robustnessLength at 12388 samples, blocks of 4096 give 4096, 4096, 4096 and then
        // 100, and blocks of 17 end with a 12-frame block.
        for (unsigned long offset = 0; offset < robustnessLength; offset += c.blockSize)
        {
            const unsigned long frames = std::min (c.blockSize, robustnessLength - offset);
            // Passing the offset keeps the input continuous across blocks, so the signal does not
            // depend on how it is cut.
            fillInput (c.input, c.seed, block.data(), frames, offset);
            run->process (block.data(), frames, offset);
            // ASSERT stops this setting at the first failing block; the message names the setting,
            // the case and the block offset.
            ASSERT_TRUE (allFiniteAndNormal (block.data(), frames))
                << GetParam().name << "; " << c.describe() << "; block at " << offset;
        }
    }
}

// Each instance is named after its setting, with every non-alphanumeric character turned into '_'
// and the index appended.
INSTANTIATE_TEST_SUITE_P (AllUnits, UnitRobustness, ::testing::ValuesIn (unitSettings()), unit_test_helpers::SettingName());
