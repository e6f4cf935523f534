#pragma once

#include "../../Math/FFT.h"
#include "../../Parameters/ParameterRamper.h"
#include "../ProcessBlock.h"

#include <vector>

/** Estimates the fundamental pitch of one frame of audio as a MIDI note number.

    The raw-peak search, mask, peak refinement and pitch estimate of Miller Puckette's sigmund~ analyser
    (Pure Data, extra/sigmund~/sigmund~.c), with its published constants, on a frame handed in by the
    owner; nothing is kept between frames. One difference from the published peak search: of the bins
    above their thresholds, the one that exceeds its threshold by the largest amount is taken (not the
    strongest one).

    Frames are powers of two from 32 to maxFrameLength samples. Threads: the constructor allocates
    every work area and takes the shared FFT tables; process() allocates nothing and runs on the audio thread.
*/
class PitchTracking : public MonoProcessBlock<ProcessBlockParameters>
{
public:
    /** One sinusoidal peak of the spectrum. */
    struct peak
    {
        float frequency; // Hz
        float amplitude;
        float realAmplitude;
        float imaginaryAmplitude;
        float pitch; // MIDI note number
        float levelDb;
        float salience;
        float scratch;
    };

    static constexpr int maxFrameLength = 4096;
    static constexpr int maxPeaks = 20;
    static constexpr float noPitch = -1500.0f;

    /** Allocates the work areas and prepares the FFT for 2 · maxFrameLength points. */
    PitchTracking();

    /** Estimates the pitch of the frame of `frames` samples into `pitch` (noPitch when there is none);
        the frame is not changed. A length that is not a power of two from 32 to maxFrameLength gives
        no pitch; 0 frames change nothing. */
    void process (float* frame, unsigned long frames, ProcessBlockParameters parameters) override;

    /** Estimates the pitch of `in` as one frame, then writes `frames` (at most 4096) values of the pitch
        glided over smoothingSeconds into out. An estimate outside (0, 120) leaves the glide heading to
        the previous pitch. 0 frames change nothing. */
    void process (float* in, float* out, unsigned long frames, float smoothingSeconds);

    void clear() override {}

    /** The last estimate in MIDI note numbers, or noPitch when the last frame gave none. */
    float pitch = 0.0f;
    ParameterRamper pitchRamper{0.0f};

    /** Zero-pads the frame of n samples to 2n, transforms it and picks up to maxPeakCount (at most 20) peaks
        below the highest frequency; *power receives the frame's power. A frame length the tracker cannot
        analyse finds no peaks. */
    void getRawPeaks (int n, float* frame, int maxPeakCount, peak* peaks, int* found, float* power,
                      float highestFrequency, float sampleRate);

    /** Raises the mask within 50 bins of the peak found at bestIndex, past the last searched bin too
        (the mask holds maxFrameLength + 50 values). */
    static void sigmund_remask (int bestIndex, float powerMask, float maxPower, float* mask);

    /** Refines the peaks' frequencies and amplitudes by removing their neighbours' leakage from the
        spectrum (real and imaginary parts indexable from -4) of a frame of n samples. */
    void sigmund_tweak (int n, const float* spectrumReal, const float* spectrumImaginary, int found, peak* peaks,
                        float frequencyPerBin);

    /** The fundamental frequency in Hz that the peaks vote for, or 0. */
    void sigmund_getpitch (int found, peak* peaks, float* frequency, float n, float sampleRate, float harmonics,
                           float amplitudePower);

    /** Orders peaks by ascending frequency. */
    static bool sigmund_cmp_freq (const peak* a, const peak* b);

private:
    void estimate (float* frame, unsigned long frames);

    FFT fft;
    /** The transform's second work buffer: 2 · maxFrameLength floats. */
    std::vector<float> transform;
    /** Real and imaginary spectrum with room for the mirrored negative bins in front. */
    std::vector<float> spectrumReal, spectrumImaginary;
    /** Power per bin and the peak mask; the mask is raised up to 50 bins past the last searched bin. */
    std::vector<float> power, mask;
    /** The bins of the peaks whose reach holds every mask value that is not 0. */
    int maskedPeaks[maxPeaks]{};
    int maskedPeakCount = 0;
    /** How far each bin's power exceeds its threshold, and the largest positive excess of each group of
        excessGroupSize bins: a new peak's mask changes only the bins within its reach. */
    std::vector<float> excess, groupExcess;
    /** Votes of the pitch estimate: 48 bins per octave. */
    std::vector<float> pitchWeights;
    /** Peaks sorted by frequency for the refinement, behind the mirrored lowest one. */
    std::vector<peak*> sortedPeaks;
    peak peaks[maxPeaks]{};
};
