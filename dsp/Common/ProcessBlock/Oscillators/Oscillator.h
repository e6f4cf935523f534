#pragma once

#include "Common/ProcessBlock/ProcessBlock.h"
#include "Common/ProcessBlock/Waveshaper/Waveshaper.h"
#include "Noise.h"
#include "PhaseCurver.h"
#include "Phasor.h"

#include <memory>
#include <vector>

namespace TorvikDSP
{
struct OscillatorParameters
{
    /** Hz. */
    float frequency = 0.0f;
    float* frequencyBuffer = nullptr;
    bool frequencyIsBuffer = false;

    /** The break point of the phase curver, or the amount (-1 to 1) of the sigmoid phase shaper. */
    float timeShape = 0.0f;
    float* timeShapeBuffer = nullptr;
    bool timeShapeIsBuffer = false;

    /** Per-channel phase buffers added to the phase, or null. */
    float** channelPhaseModulation = nullptr;

    /** The buffer handed to process() already holds the phase: the oscillator's own phasor stays idle. */
    bool phaseGiven = false;
};

/** The phasor inputs that make an oscillator's phase: its frequency and per-channel phase modulation. */
inline PhasorParameters phasorInputsOf (const OscillatorParameters& p)
{
    PhasorParameters inputs;
    inputs.channelPhaseModulation = p.channelPhaseModulation;
    inputs.frequency = p.frequency;
    inputs.frequencyBuffer = p.frequencyBuffer;
    inputs.frequencyIsBuffer = p.frequencyIsBuffer;
    return inputs;
}

/** Renders one waveform from a phase ramp: cosine, sine, triangle, saw, square, noise or falling saw,
    the phase optionally bent first. The triangle, saw and square can be read from the band-limited
    tables, which keep only the harmonics below 22050 Hz.
*/
class Oscillator : public MultiChannelProcessBlock<OscillatorParameters>
{
public:
    enum class Type
    {
        Cosine = 0,
        Sine,
        Triangle,
        Saw,
        Square,
        Noise,
        FallingSaw
    };

    enum class TimeShapeMode
    {
        None = 0,
        PhaseCurver,
        SigmoidShaper
    };

    /** Allocates the phase-bending stage of the mode, and the work buffers when band-limited. A band-limited
        triangle, saw or square fetches the shared tables here, generating them on the first such construction
        in the process: never construct one on the audio thread. */
    Oscillator (Type waveType, TimeShapeMode shapeMode, bool isBandLimited);

    /** Allocates per-channel state: not for the audio thread. */
    void init (int channelCount, double newSampleRate) override;
    /** Restarts the phase; the noise sequence continues. */
    void clear() override;

    /** Writes the waveform for the block into `buffer` (which holds the phase on entry when
        `phaseGiven`). Audio thread; allocates nothing. */
    void process (float* buffer, unsigned long frames, unsigned long channel, OscillatorParameters parameters) override;

    /** Replaces each phase in [0, 1) by the band-limited `table` read at the row of the harmonics that stay
        below 22050 Hz at that sample's frequency. Only for an oscillator built band-limited, the kind that has
        the work buffer this needs. */
    void generateWave (float* phase, unsigned long frames, const float* frequency, const float* table);

    int type;
    int timeShapeMode;
    std::vector<float> phaseOffsets;
    Phasor phasor;
    std::unique_ptr<PhaseCurver> phaseCurver;
    std::unique_ptr<Waveshaper> phaseShaper;
    Noise noise;
    bool bandLimited;

private:
    const float* tritable = nullptr;
    const float* sawtable = nullptr;
    std::vector<float> frequencyWork, positionWork, secondPhaseWork;
};
} // namespace TorvikDSP
