#pragma once

#include "../../Math/BiquadState.h"
#include "../ProcessBlock.h"
#include "BiquadCoefficients.h"

#include <algorithm>
#include <cassert>
#include <memory>
#include <vector>

/** The filter's inputs: frequency in hertz, resonance and gain in decibels; each a constant, or a
    per-sample buffer when its flag is set. */
struct BiquadFilterParameters
{
    float frequency = 0.0f;
    float* frequencyBuffer = nullptr;
    bool frequencyIsBuffer = false;
    float resonance = 0.0f;
    float* resonanceBuffer = nullptr;
    bool resonanceIsBuffer = false;
    float gain = 0.0f;
    float* gainBuffer = nullptr;
    bool gainIsBuffer = false;
};

/** Runs each channel through a cascade of `order` identical second-order sections.

    One set of coefficients serves every channel and section. They are recomputed only when an input,
    the type or the sample rate changes; modulated inputs are read at the start of each span, and
    spans shorter than the block exist only when both frequency and resonance are modulated.
    Audio thread only, except init.
*/
class BiquadFilter : public MultiChannelProcessBlock<BiquadFilterParameters>
{
public:
    /** Makes `maxOrder` zeroed sections per channel (and drops the old ones). Allocates: never call
        on the audio thread. */
    void init (int channelCount, double newSampleRate) override;

    /** Silences every section's history. */
    void clear() override;

    /** Switching to another type clears the history. */
    void setType (BiquadFilterType newType);

    /** Sections switched off by a lower order are cleared, so that they restart from silence. */
    void setOrder (int newOrder);

    /** Filters at most 4096 frames of one channel in place. Audio thread; never allocates. */
    void process (float* buffer, unsigned long frames, unsigned long channel,
                  BiquadFilterParameters parameters) override;

    /** The same with a per-sample buffer for each input that is not null (a null one reads as 0). */
    void process (float* buffer, unsigned long frames, unsigned long channel, float* frequency, float* resonance,
                  float* gain);

    /** Filters one span with constant inputs. */
    void processFilter (float* buffer, unsigned long frames, unsigned long channel, float frequency, float resonance,
                        float gain);

    /** process on channels 0 and 1 at once, with the same inputs: the same outputs and history as one call for each,
        computed side by side. Needs two channels or more. Audio thread; never allocates. */
    void processPair (float* first, float* second, unsigned long frames, BiquadFilterParameters parameters);

    /** processFilter on channels 0 and 1 at once. */
    void processFilterPair (float* first, float* second, unsigned long frames, float frequency, float resonance,
                            float gain);

    /** processFilter on one channel of this filter and one of another at once: the same outputs and histories as a
        call on each. Side by side only where both hold the same coefficients and order; otherwise one after the
        other. Audio thread; never allocates. */
    void processFilterBeside (BiquadFilter& other, float* buffer, unsigned long channel, float* otherBuffer,
                              unsigned long otherChannel, unsigned long frames, float frequency, float resonance,
                              float gain);

    /** Whether two channels hold the same history in every section, so that the same input gives them the same
        output. */
    bool historiesMatch (unsigned long a, unsigned long b) const;

    /** Gives channel `to` the history of channel `from` in every section. Audio thread; allocates nothing. */
    void copyHistory (unsigned long from, unsigned long to);

    struct StateDeleter
    {
        void operator() (BiquadState* state) const;
    };

    /** Section s of channel c is at index c + s × channels. */
    std::vector<std::unique_ptr<BiquadState, StateDeleter>> states;
    BiquadFilterType type = BiquadFilterType::LowPass;
    int order = 1;
    /** The sections per channel that init makes; set it before init. */
    int maxOrder = 1;
    float lastFrequency = 0.0f;
    float lastResonance = 0.0f;
    float lastGain = 0.0f;
    bool coefficientsDirty = false;
    /** The quality factor of qualityResonance, once known. */
    double quality = 1.0;
    float qualityResonance = 0.0f;
    bool qualityKnown = false;
    BiquadFilterType lastType = BiquadFilterType::LowPass;
    BiquadCoefficients coefficients{44100.0f};

private:
    void updateCoefficients (float frequency, float resonance, float gain);
    int sectionsMade() const;
    void clearSections (int firstSection, int endSection);

    /** Hands run (start, length, frequency, resonance, gain) each span of the block: sub-blocks of subBlockSize when
        frequency and resonance are both buffers (their first sample sets the span), else the whole block. */
    template <typename Run>
    void forEachSpan (unsigned long frames, const BiquadFilterParameters& parameters, Run&& run) const
    {
        assert (frames <= maxBlockFrames);
        assert (subBlockSize > 0);
        const bool modulated = parameters.frequencyIsBuffer && parameters.resonanceIsBuffer;
        const unsigned long span = modulated ? std::min (subBlockSize, frames) : frames;
        for (unsigned long start = 0; start < frames; start += span)
        {
            const unsigned long length = std::min (span, frames - start);
            run (start, length, parameters.frequencyIsBuffer ? parameters.frequencyBuffer[start] : parameters.frequency,
                 parameters.resonanceIsBuffer ? parameters.resonanceBuffer[start] : parameters.resonance,
                 parameters.gainIsBuffer ? parameters.gainBuffer[start] : parameters.gain);
        }
    }
};
