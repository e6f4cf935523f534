/*
 * Turns a phase ramp into one waveform per block. The phase comes from the oscillator's own phasor
 * unless the caller supplies it, and noise skips every later step. Otherwise a per-type offset is
 * added, the phase is wrapped and optionally bent, then mapped to the waveform by a direct formula
 * or, when band-limited, by reading the shared tables through generateWave. The constructor picks
 * the bending stage and fetches the tables; init and clear pass on to the phasor, the bending
 * stage and the noise.
 */
#include "Oscillator.h"

#include "BandLimitedTables.h"
#include "Common/Math/SignalProcessing.h"

#include <cmath>

namespace TorvikDSP
{
namespace
{
constexpr float twoPi = 6.28318531f;

// Row r of a table holds the harmonics 1 to r; 22050 Hz is the limit whatever the sample rate.
constexpr float harmonicLimit = 22050.0f;
// The top row, 734, caps the harmonic count for low frequencies.
constexpr float lastRow = static_cast<float> (BandLimitedTables::rowCount - 1);
constexpr float rowLength = static_cast<float> (BandLimitedTables::rowLength);

// Only these three types read the shared tables; the others are computed directly.
bool readsTables (Oscillator::Type type)
{
    return type == Oscillator::Type::Triangle || type == Oscillator::Type::Saw || type == Oscillator::Type::Square;
}
} // namespace

// phaseOffsets is indexed by the Type value, so the 0.25 shifts only the square (index 4), by a
// quarter cycle.
Oscillator::Oscillator (Type waveType, TimeShapeMode shapeMode, bool isBandLimited)
    : type (static_cast<int> (waveType)),
      timeShapeMode (static_cast<int> (shapeMode)), phaseOffsets{0.0f, 0.0f, 0.0f, 0.0f, 0.25f, 0.0f, 0.0f},
      bandLimited (isBandLimited)
{
    if (shapeMode == TimeShapeMode::PhaseCurver)
    {
        phaseCurver = std::make_unique<PhaseCurver>();
    }
    else if (shapeMode == TimeShapeMode::SigmoidShaper)
    {
        phaseShaper = std::make_unique<Waveshaper> (false);
        phaseShaper->waveshape = Waveshaper::Sigmoid;
        phaseShaper->positiveCurve = true;
    }

    // The table pointers stay null for every other oscillator.
    if (bandLimited && readsTables (waveType))
    {
        tritable = BandLimitedTables::tritable();
        sawtable = BandLimitedTables::sawtable();
    }
    // Only the band-limited waveforms use the work buffers.
    if (bandLimited)
        for (auto* work : {&frequencyWork, &positionWork, &secondPhaseWork})
            work->assign (maxBlockFrames, 0.0f);
}

void Oscillator::init (int channelCount, double newSampleRate)
{
    channels = channelCount;
    sampleRate = newSampleRate;
    phasor.init (channelCount, newSampleRate);
    if (phaseCurver != nullptr)
        phaseCurver->init (channelCount, newSampleRate);
    if (phaseShaper != nullptr)
        phaseShaper->init (channelCount, newSampleRate);
    noise.init (channelCount, newSampleRate);
}

void Oscillator::clear()
{
    phasor.clear();
    if (phaseCurver != nullptr)
        phaseCurver->clear();
    if (phaseShaper != nullptr)
        phaseShaper->clear();
    noise.clear();
}

void Oscillator::process (float* x, unsigned long frames, unsigned long channel, OscillatorParameters p)
{
    assert (frames <= maxBlockFrames);
    if (frames == 0)
        return;

    // With phaseGiven, the buffer already holds the phase and the own phasor is not stepped, so
    // its state stays as it was.
    if (! p.phaseGiven)
        phasor.process (x, frames, channel, phasorInputsOf (p));

    const auto waveType = static_cast<Type> (type);
    // Noise overwrites the phase and ignores the offset, the bending and the frequency.
    if (waveType == Type::Noise)
        return noise.process (x, frames);

    const float offset = phaseOffsets[static_cast<std::size_t> (type)];
    if (offset > 0.0f)
    {
        SignalProcessing::add_s (x, offset, x, frames);
        SignalProcessing::frac (x, frames);
    }
    // A negative phase (negative frequency or phase modulation) is the same point of the cycle one cycle up, and the
    // waveforms and bends are defined over one cycle.
    SignalProcessing::wrapToCycle (x, frames);

    if (phaseShaper != nullptr)
    {
        WaveshaperParameters shaping;
        shaping.drive = p.timeShape;
        shaping.driveBuffer = p.timeShapeBuffer;
        shaping.driveIsBuffer = p.timeShapeIsBuffer;
        phaseShaper->process (x, frames, channel, shaping);
    }
    else if (phaseCurver != nullptr)
    {
        phaseCurver->process (x, frames, {p.timeShape, p.timeShapeBuffer, p.timeShapeIsBuffer});
    }

    const float* frequency = p.frequencyBuffer;
    // Only the table reads need a per-sample frequency; a constant is spread into the work buffer
    // so generateWave can index it.
    if (bandLimited && ! p.frequencyIsBuffer)
    {
        SignalProcessing::fill (frequencyWork.data(), p.frequency, frames);
        frequency = frequencyWork.data();
    }

    switch (waveType)
    {
    case Type::Cosine:
        SignalProcessing::mul_s (x, twoPi, x, frames);
        SignalProcessing::cos (x, x, frames);
        break;
    case Type::Sine:
        SignalProcessing::mul_s (x, twoPi, x, frames);
        SignalProcessing::sin (x, x, frames);
        break;
    // The direct triangle comes from the distance to the nearer end of the cycle: phase 0 gives 1,
    // 0.25 gives 0 and 0.5 gives -1.
    case Type::Triangle:
        if (bandLimited)
            generateWave (x, frames, frequency, tritable);
        else
            for (unsigned long i = 0; i < frames; ++i)
                x[i] = 1.0f - 4.0f * (x[i] < 1.0f - x[i] ? x[i] : 1.0f - x[i]);
        break;
    // The direct saw 2x - 1 rises from -1 at phase 0 towards 1.
    case Type::Saw:
        if (bandLimited)
            generateWave (x, frames, frequency, sawtable);
        else
            SignalProcessing::mul_s_add_s (x, 2.0f, -1.0f, x, frames);
        break;
    case Type::Square:
        if (bandLimited)
        {
            // The difference of two saws half a cycle apart.
            float* shifted = secondPhaseWork.data();
            // The shifted phase is taken from x before x is overwritten by its own table read.
            SignalProcessing::add_s (x, 0.5f, shifted, frames);
            SignalProcessing::frac (shifted, frames);
            generateWave (shifted, frames, frequency, sawtable);
            generateWave (x, frames, frequency, sawtable);
            SignalProcessing::sub (shifted, x, x, frames);
        }
        else
        {
            SignalProcessing::limit (x, 0.5f, 1.0f, x, frames);
        }
        break;
    // The falling saw 1 - 2x starts at 1 at phase 0 and falls towards -1.
    case Type::FallingSaw:
        SignalProcessing::mul_s_add_s (x, -2.0f, 1.0f, x, frames);
        break;
    case Type::Noise:
        break;
    }
}

void Oscillator::generateWave (float* phase, unsigned long frames, const float* frequency, const float* table)
{
    // positionWork is sized only for band-limited oscillators.
    assert (table != nullptr && frequency != nullptr && positionWork.size() >= frames);
    float* position = positionWork.data();
    for (unsigned long i = 0; i < frames; ++i)
    {
        // Example: 440 Hz gives 22050 / 440 ≈ 50.1, so row 50, whose harmonics reach 22000 Hz; 20
        // Hz gives 1102.5, which is capped at row 734.
        const float harmonics = harmonicLimit / frequency[i];
        // Zero, negative and not-a-number ratios all select the silent row.
        const float row = harmonics >= lastRow ? lastRow : (harmonics > 0.0f ? std::trunc (harmonics) : 0.0f);
        // The read runs one table sample ahead of the phase.
        position[i] = row * rowLength + 1.0f + rowLength * phase[i];
    }
    // The positions are flat indices into the table, e.g. row 50 at phase 0.5 gives 50 × 1024 + 1
    // + 512 = 51713; the values read replace the phase in place.
    SignalProcessing::tableRead (position, table, BandLimitedTables::tableSize, phase, frames);
}
} // namespace TorvikDSP
