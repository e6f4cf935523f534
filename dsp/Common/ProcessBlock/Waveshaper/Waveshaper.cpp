/*
 * Shapes one channel's block in place. process adds the bias as a percent and hands the buffer to
 * the routine that the waveshape field selects. It may then add a sine of the result, and it runs
 * the 20 Hz high-pass on that channel when the shaper was built with it. Routines whose inputs may
 * be constants or buffers read them through perSample, which yields either the caller's buffer or
 * a work array filled with the constant. The four work arrays are scratch shared by the routines
 * and by prepare; the constructor sizes them once. prepare belongs after init, since it feeds the
 * filter of each of the channels that init recorded.
 */
#include "Waveshaper.h"

#include "Common/Math/SignalProcessing.h"

#include <cmath>

namespace
{
constexpr float halfPi = 1.57079637f;
constexpr float oneThird = 0.333333343f;
constexpr float sixPi = 18.849556f;
constexpr float fivePi = 15.707963f;
constexpr float atanOfTwo = 1.10714877f;
// The sigmoid's scale factor stays below 1 so that its denominator, which lies between 1 - 0.98 d
// and 1 + 0.98 d for |x| <= 1, keeps clear of zero while |d| <= 1.
constexpr float sigmoidLimit = 0.98f;

constexpr float dcFilterFrequency = 20.0f;
constexpr float dcFilterResonance = -3.0f;
// The number of constant samples prepare feeds each channel's filter so that its output settles.
constexpr unsigned long primingFrames = 2048;

// Built afresh on every call, so process and prepare always filter with the same settings.
BiquadFilterParameters dcFilterParameters()
{
    BiquadFilterParameters p;
    p.frequency = dcFilterFrequency;
    p.resonance = dcFilterResonance;
    p.gain = 0.0f;
    return p;
}
} // namespace

Waveshaper::Waveshaper (bool withDcFilter, Use use) : dcFilterEnabled (withDcFilter)
{
    // A shaper built for the buffered sigmoid keeps all four arrays empty, so nothing here is
    // allocated for it.
    if (use == Use::AnyShape)
        for (auto* work : {&driveWork, &firstWork, &secondWork, &thirdWork})
            work->assign (maxBlockFrames, 0.0f);
    dcFilter.setType (BiquadFilterType::HighPass);
}

void Waveshaper::init (int channelCount, double newSampleRate)
{
    channels = channelCount;
    sampleRate = newSampleRate;
    // A shaper built without the offset filter (every phase shaper) keeps no filter history.
    if (dcFilterEnabled)
        dcFilter.init (channelCount, newSampleRate);
}

void Waveshaper::clear()
{
    dcFilter.clear();
}

// The returned pointer may be the caller's own buffer, so the shaping routines only read it and
// write their results into other arrays.
const float* Waveshaper::perSample (float constant, const float* buffer, bool isBuffer, float* work,
                                    unsigned long frames)
{
    if (isBuffer)
    {
        assert (buffer != nullptr);
        return buffer;
    }
    SignalProcessing::fill (work, constant, frames);
    return work;
}

const float* Waveshaper::drivePerSample (const WaveshaperParameters& p, unsigned long frames)
{
    return perSample (p.drive, p.driveBuffer, p.driveIsBuffer, driveWork.data(), frames);
}

void Waveshaper::process (float* buffer, unsigned long frames, unsigned long channel, WaveshaperParameters p)
{
    assert (frames <= maxBlockFrames);
    // A shaper built without work buffers runs only the sigmoid with its amount as a buffer.
    assert (! driveWork.empty() || (waveshape == Sigmoid && p.driveIsBuffer && ! addSine));
    // An empty block returns before the bias, the shape or the filter can touch anything.
    if (frames == 0)
        return;

    // The bias is in percent: a bias of 50 adds 0.5 to every sample, and a buffered bias is scaled
    // the same way sample by sample.
    if (p.biasIsBuffer)
    {
        assert (p.biasBuffer != nullptr);
        SignalProcessing::mul_s_add (p.biasBuffer, 0.01f, buffer, buffer, frames);
    }
    else if (p.bias != 0.0f)
    {
        SignalProcessing::add_s (buffer, p.bias * 0.01f, buffer, frames);
    }

    switch (waveshape)
    {
    case HardClip:
        processHardClip (buffer, frames, p);
        break;
    case SoftClip:
        processSoftClip (buffer, frames, p);
        break;
    case Tanh:
        processTanh (buffer, frames, p);
        break;
    case Exponential:
        processExp (buffer, frames, p);
        break;
    case Sine:
        processSin (buffer, frames, p);
        break;
    case PolynomialOrder2:
        processPolynomialOrder2 (buffer, frames, p);
        break;
    case PolynomialOrder3:
        processPolynomialOrder3 (buffer, frames, p);
        break;
    case PolynomialOrder4:
        processPolynomialOrder4 (buffer, frames, p);
        break;
    case PolynomialOrder5:
        processPolynomialOrder5 (buffer, frames, p);
        break;
    case Sigmoid:
        processSigmoid (buffer, frames, p);
        break;
    case Power:
        processPow (buffer, frames, p);
        break;
    case Asymmetric:
        processAsym1 (buffer, frames, p);
        break;
    // An unknown waveshape leaves the biased signal unshaped, but it still gets the added sine and
    // the filter.
    default:
        break;
    }

    // Hard clipping is never followed by the added sine, so its output stays within ±1.
    if (addSine && waveshape != HardClip)
        processAddSin (buffer, frames, p);

    // Runs last, so it also removes any offset left by the bias, the shape and the added sine.
    if (dcFilterEnabled)
        dcFilter.process (buffer, frames, channel, dcFilterParameters());
}

void Waveshaper::prepare (WaveshaperParameters p)
{
    // The filter is switched off for this single sample so that channel 0's history is not
    // disturbed. The value obtained is the shaped output for an input of 0, using the first sample
    // of any buffered input.
    const bool filterWasEnabled = dcFilterEnabled;
    dcFilterEnabled = false;
    float shapedBias = 0.0f;
    process (&shapedBias, 1, 0, p);
    dcFilterEnabled = filterWasEnabled;
    if (! dcFilterEnabled)
        return;

    // Only a shaper built for any shape has this array, so prepare is for those shapers only.
    assert (! thirdWork.empty());
    float* settle = thirdWork.data();
    // Each channel gets the same run of constant samples, so every channel's filter history ends
    // settled on the shaped bias.
    for (int c = 0; c < channels; ++c)
    {
        SignalProcessing::fill (settle, shapedBias, primingFrames);
        dcFilter.process (settle, primingFrames, static_cast<unsigned long> (c), dcFilterParameters());
    }
}

void Waveshaper::processHardClip (float* x, unsigned long frames, WaveshaperParameters)
{
    SignalProcessing::clip (x, -1.0f, 1.0f, x, frames);
}

void Waveshaper::processSoftClip (float* x, unsigned long frames, WaveshaperParameters)
{
    SignalProcessing::clip (x, -1.0f, 1.0f, x, frames);
    // The clip comes first so the cubic is only used on -1 to 1, where it rises monotonically. For
    // example, x = 1 gives 1.5 × (1 - 1/3) = 1, and x = 0.5 gives 0.6875.
    for (unsigned long i = 0; i < frames; ++i)
        x[i] = 1.5f * (x[i] - x[i] * x[i] * x[i] * oneThird);
}

void Waveshaper::processTanh (float* x, unsigned long frames, WaveshaperParameters p)
{
    if (! p.driveIsBuffer)
    {
        // Drive 0 gives k = 0.5 and drive 1 gives k = 10.5. Dividing by tanh(k) maps an input of 1
        // to exactly 1 at every drive.
        const float k = p.drive * 10.0f + 0.5f;
        SignalProcessing::mul_s (x, k, x, frames);
        SignalProcessing::tanh (x, x, frames);
        SignalProcessing::div_s (x, std::tanh (k), x, frames);
        return;
    }
    // The buffered path computes k and tanh(k) for each sample in separate arrays, since the scale
    // changes from sample to sample.
    const float* d = drivePerSample (p, frames);
    float* k = firstWork.data();
    float* tanhOfK = secondWork.data();
    SignalProcessing::mul_s_add_s (d, 10.0f, 0.5f, k, frames);
    SignalProcessing::tanh (k, tanhOfK, frames);
    SignalProcessing::mul (k, x, x, frames);
    SignalProcessing::tanh (x, x, frames);
    SignalProcessing::div (x, tanhOfK, x, frames);
}

void Waveshaper::processExp (float* x, unsigned long frames, WaveshaperParameters p)
{
    // 1 - e^(-kx) above zero and e^(kx) - 1 below: the same curve mirrored, so both come from |x|.
    const float* d = drivePerSample (p, frames);
    float* e = firstWork.data();
    for (unsigned long i = 0; i < frames; ++i)
        e[i] = -(10.0f * d[i] + 0.5f) * std::abs (x[i]);
    SignalProcessing::exp (e, e, frames);
    for (unsigned long i = 0; i < frames; ++i)
        x[i] = x[i] >= 0.0f ? 1.0f - e[i] : e[i] - 1.0f;
}

void Waveshaper::processSin (float* x, unsigned long frames, WaveshaperParameters)
{
    // x = 1 maps to sin(π/2) = 1. Inputs beyond ±1 fold back toward zero rather than being
    // clipped.
    SignalProcessing::mul_s (x, halfPi, x, frames);
    SignalProcessing::sin (x, x, frames);
}

void Waveshaper::processPolynomialOrder2 (float* x, unsigned long frames, WaveshaperParameters)
{
    // The Chebyshev polynomial of order 2. Every input maps into -1 to 1 before the clip, so x = 0
    // gives -1, an offset the high-pass removes when it is enabled.
    for (unsigned long i = 0; i < frames; ++i)
        x[i] = 2.0f * x[i] * x[i] - 1.0f;
    SignalProcessing::clip (x, -1.0f, 1.0f, x, frames);
}

// The odd and higher orders are evaluated in nested form, which stays free of inf - inf for huge input.
void Waveshaper::processPolynomialOrder3 (float* x, unsigned long frames, WaveshaperParameters)
{
    for (unsigned long i = 0; i < frames; ++i)
        x[i] = x[i] * (4.0f * x[i] * x[i] - 3.0f);
    SignalProcessing::clip (x, -1.0f, 1.0f, x, frames);
}

void Waveshaper::processPolynomialOrder4 (float* x, unsigned long frames, WaveshaperParameters)
{
    for (unsigned long i = 0; i < frames; ++i)
    {
        const float square = x[i] * x[i];
        x[i] = square * (8.0f * square - 8.0f) + 1.0f;
    }
    SignalProcessing::clip (x, -1.0f, 1.0f, x, frames);
}

void Waveshaper::processPolynomialOrder5 (float* x, unsigned long frames, WaveshaperParameters)
{
    for (unsigned long i = 0; i < frames; ++i)
    {
        const float square = x[i] * x[i];
        x[i] = x[i] * (square * (16.0f * square - 20.0f) + 5.0f);
    }
    SignalProcessing::clip (x, -1.0f, 1.0f, x, frames);
}

void Waveshaper::processSigmoid (float* x, unsigned long frames, WaveshaperParameters p)
{
    // A drive of zero makes s = 0, and the formula then returns x unchanged, so the loop is
    // skipped.
    if (! p.driveIsBuffer && p.drive == 0.0f)
        return;
    if (p.driveIsBuffer)
    {
        assert (p.driveBuffer != nullptr);
        float lowest = 0.0f, highest = 0.0f;
        SignalProcessing::minMax (p.driveBuffer, &lowest, &highest, frames);
        // Skips the loop only when the whole buffer is zero: the smallest and largest values are
        // equal, and the first value is 0.
        if (p.driveBuffer[0] == 0.0f && lowest == highest)
            return;
    }

    const float* d = drivePerSample (p, frames);
    // Every drive keeps 0 and ±1 fixed. At drive 1 and x = 0.5, the positive curve gives 0.01 and
    // the other gives 0.99.
    const float sign = positiveCurve ? sigmoidLimit : -sigmoidLimit;
    for (unsigned long i = 0; i < frames; ++i)
    {
        const float s = sign * d[i];
        x[i] = x[i] * (1.0f - s) / (1.0f + s - 2.0f * s * std::abs (x[i]));
    }
}

void Waveshaper::processPow (float* x, unsigned long frames, WaveshaperParameters p)
{
    const float* d = drivePerSample (p, frames);
    float* exponent = firstWork.data();
    float* magnitude = secondWork.data();
    // The exponent runs from 1 at drive 0, which leaves x unchanged, to 0.25 at drive 1. In that
    // case 0.5 becomes 0.5^0.25 ≈ 0.841.
    SignalProcessing::mul_s_add_s (d, -0.75f, 1.0f, exponent, frames);
    SignalProcessing::abs (x, magnitude, frames);
    SignalProcessing::pow (magnitude, exponent, magnitude, frames);
    // The power is taken of |x| and the sign is restored afterwards, so negative inputs mirror
    // positive ones.
    for (unsigned long i = 0; i < frames; ++i)
        x[i] = x[i] >= 0.0f ? magnitude[i] : -magnitude[i];
}

void Waveshaper::processAsym1 (float* x, unsigned long frames, WaveshaperParameters p)
{
    const float* d = drivePerSample (p, frames);
    float* a = firstWork.data();
    float* b = secondWork.data();
    float* c = thirdWork.data();

    // A = atan (g x) / (atan (g) (1 + 0.1 d)) with g = 6 d + 1
    if (p.driveIsBuffer)
    {
        // b temporarily holds g for each sample, and its arctangent becomes the scale. Later b is
        // reused for the B term.
        SignalProcessing::mul_s_add_s (d, 6.0f, 1.0f, b, frames);
        SignalProcessing::mul (b, x, a, frames);
        SignalProcessing::atan (a, a, frames);
        SignalProcessing::atan (b, b, frames);
        for (unsigned long i = 0; i < frames; ++i)
            a[i] = a[i] / (b[i] * (1.0f + 0.1f * d[i]));
    }
    else
    {
        const float g = p.drive * 6.0f + 1.0f;
        SignalProcessing::mul_s (x, g, a, frames);
        SignalProcessing::atan (a, a, frames);
        // At drive 0 this divides atan(x) by atan(1), so an input of 1 maps to 1 before B and C
        // are applied.
        SignalProcessing::div_s (a, std::atan (g) * (1.0f + 0.1f * p.drive), a, frames);
    }

    // B = 1 - 0.15 d (1 + atan (2 x + 1) / atan (2))
    SignalProcessing::mul_s_add_s (x, 2.0f, 1.0f, b, frames);
    SignalProcessing::atan (b, b, frames);
    for (unsigned long i = 0; i < frames; ++i)
        b[i] = 1.0f - 0.15f * d[i] * (1.0f + b[i] / atanOfTwo);

    // C = 0.26 d (1 - cos (6π clip (x, 0, 1/3)))
    SignalProcessing::clip (x, 0.0f, oneThird, c, frames);
    SignalProcessing::mul_s (c, sixPi, c, frames);
    SignalProcessing::cos (c, c, frames);
    for (unsigned long i = 0; i < frames; ++i)
        x[i] = a[i] * b[i] + 0.26f * d[i] * (1.0f - c[i]);
}

void Waveshaper::processAddSin (float* x, unsigned long frames, WaveshaperParameters p)
{
    // The amount may reuse the drive's array because the shape has finished with it. frequency and
    // ripple use separate arrays, so the three never overlap.
    const float* amount = perSample (p.sineAmount, p.sineAmountBuffer, p.sineAmountIsBuffer, driveWork.data(), frames);
    const float* frequency =
        perSample (p.sineFrequency, p.sineFrequencyBuffer, p.sineFrequencyIsBuffer, firstWork.data(), frames);
    float* ripple = secondWork.data();
    for (unsigned long i = 0; i < frames; ++i)
        ripple[i] = fivePi * x[i] * (5.0f * frequency[i] + 0.1f);
    SignalProcessing::sin (ripple, ripple, frames);
    for (unsigned long i = 0; i < frames; ++i)
        x[i] += 0.3f * amount[i] * ripple[i];
}
