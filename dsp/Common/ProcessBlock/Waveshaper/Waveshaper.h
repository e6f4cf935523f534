#pragma once

#include "Common/ProcessBlock/Filters/BiquadFilter.h"
#include "Common/ProcessBlock/ProcessBlock.h"

#include <vector>

struct WaveshaperParameters
{
    /** Amount of the tanh, exponential, sigmoid, power and asymmetric shapes, 0 to 1 in normal use. */
    float drive = 0.0f;
    float* driveBuffer = nullptr;
    bool driveIsBuffer = false;

    /** Level of the added sine. */
    float sineAmount = 0.0f;
    float* sineAmountBuffer = nullptr;
    bool sineAmountIsBuffer = false;

    /** Frequency factor of the added sine. */
    float sineFrequency = 0.0f;
    float* sineFrequencyBuffer = nullptr;
    bool sineFrequencyIsBuffer = false;

    /** Offset added before shaping, in percent. */
    float bias = 0.0f;
    float* biasBuffer = nullptr;
    bool biasIsBuffer = false;
};

/** Bends sample values through one of twelve transfer curves after adding a bias, optionally adds a
    sine of the shaped signal, and optionally removes the offset that shaping leaves with a 20 Hz
    high-pass. The sigmoid curve also bends phase ramps for the phasors and oscillators.
*/
class Waveshaper : public MultiChannelProcessBlock<WaveshaperParameters>
{
public:
    enum Shape
    {
        HardClip = 0,
        SoftClip,
        Tanh,
        Exponential,
        Sine,
        PolynomialOrder2,
        PolynomialOrder3,
        PolynomialOrder4,
        PolynomialOrder5,
        Sigmoid,
        Power,
        Asymmetric
    };

    /** What a shaper is built to run: any shape with any inputs, or only the sigmoid with its amount as a
        buffer and no added sine (a phasor's phase shaper), which needs no work buffers. */
    enum class Use
    {
        AnyShape,
        BufferedSigmoid
    };

    /** Allocates the work buffers, unless built for the buffered sigmoid alone. */
    explicit Waveshaper (bool withDcFilter, Use use = Use::AnyShape);

    /** Allocates the offset filter's state when the filter is enabled: not for the audio thread. */
    void init (int channelCount, double newSampleRate) override;
    void clear() override;

    /** Shapes `buffer` in place. Audio thread; allocates nothing. */
    void process (float* buffer, unsigned long frames, unsigned long channel, WaveshaperParameters parameters) override;

    /** Settles the offset filter of every channel on the shaped value of the bias, so that starting
        or changing the bias makes no step. Allocates nothing. */
    void prepare (WaveshaperParameters parameters);

    void processHardClip (float* buffer, unsigned long frames, WaveshaperParameters parameters);
    void processSoftClip (float* buffer, unsigned long frames, WaveshaperParameters parameters);
    void processTanh (float* buffer, unsigned long frames, WaveshaperParameters parameters);
    void processExp (float* buffer, unsigned long frames, WaveshaperParameters parameters);
    void processSin (float* buffer, unsigned long frames, WaveshaperParameters parameters);
    void processPolynomialOrder2 (float* buffer, unsigned long frames, WaveshaperParameters parameters);
    void processPolynomialOrder3 (float* buffer, unsigned long frames, WaveshaperParameters parameters);
    void processPolynomialOrder4 (float* buffer, unsigned long frames, WaveshaperParameters parameters);
    void processPolynomialOrder5 (float* buffer, unsigned long frames, WaveshaperParameters parameters);
    void processSigmoid (float* buffer, unsigned long frames, WaveshaperParameters parameters);
    void processPow (float* buffer, unsigned long frames, WaveshaperParameters parameters);
    void processAsym1 (float* buffer, unsigned long frames, WaveshaperParameters parameters);
    void processAddSin (float* buffer, unsigned long frames, WaveshaperParameters parameters);

    int waveshape = HardClip;
    bool addSine = false;
    /** Fixed at construction: init makes the filter only for a shaper built with it. */
    bool dcFilterEnabled;
    bool positiveCurve = false;

private:
    /** The input's buffer, or `work` filled with its constant. */
    static const float* perSample (float constant, const float* buffer, bool isBuffer, float* work,
                                   unsigned long frames);
    const float* drivePerSample (const WaveshaperParameters& parameters, unsigned long frames);

    std::vector<float> driveWork, firstWork, secondWork, thirdWork;
    BiquadFilter dcFilter;
};
