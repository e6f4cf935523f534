#include "PitchTracking.h"

#include "../../Math/VectorClones.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstring>

namespace
{
constexpr double pi = 3.141592653589793;
constexpr double ln2 = 0.693147180559945;

// Hann window, applied in the frequency domain as a difference of neighbouring bins.
constexpr float windowAlpha = 0.5f;
constexpr float windowBeta = 0.5f;
// Negative-frequency bins mirrored in front of the spectrum for the window and the refinement.
constexpr int negativeBins = 4;
constexpr float peakThresholdFactor = 0.6f;
constexpr float peakMaskFactor = 1.0f;
constexpr int maskReach = 50;
constexpr int excessGroupSize = 64;
constexpr float highestFrequency = 1000000.0f;

constexpr float harmonics = 6.0f;
constexpr float amplitudePower = 0.5f;
constexpr int pitchBinsPerOctave = 48;
constexpr int salientPeaks = 12;
constexpr int subharmonics = 16;
constexpr float decibelsPerHalftone = 0.0f;
constexpr float winnerShare = 0.4f;
constexpr float inharmonicity = 0.015f;
constexpr int highestHarmonic = 16;

/** sin θ / θ, given sin θ; 1 near 0. */
float sinOverX (float theta, float sinTheta)
{
    return (theta > -0.003f && theta < 0.003f) ? 1.0f : sinTheta / theta;
}

/** Magnitude of the frequency-domain difference window at a detuning of pidetune = π · detune. */
float differenceWindowMagnitude (float piDetune, float cosPiDetune)
{
    return sinOverX (piDetune + static_cast<float> (pi / 2), cosPiDetune) +
           sinOverX (piDetune - static_cast<float> (pi / 2), -cosPiDetune);
}

/** Magnitude of the Hann window's kernel at a detuning of pidetune = π · detune. */
float hannMagnitude (float piDetune, float sinPiDetune)
{
    return windowAlpha * sinOverX (piDetune, sinPiDetune) -
           0.5f * windowBeta *
               (sinOverX (piDetune + static_cast<float> (pi), sinPiDetune) +
                sinOverX (piDetune - static_cast<float> (pi), sinPiDetune));
}

float frequencyToNote (float f)
{
    return f > 0.0f ? 17.3123398f * std::log (0.122312203f * f) : PitchTracking::noPitch;
}

float amplitudeToDb (float a)
{
    if (a <= 0.0f)
        return 0.0f;
    const float db = 100.0f + 10.0f / static_cast<float> (std::log (10.0)) * std::log (a);
    return db < 0.0f ? 0.0f : db;
}

int log2Of (int n)
{
    int bits = 0;
    while ((2 << bits) <= n)
        ++bits;
    return bits;
}

/** binsPerLog · ln (j + 1) for each subharmonic j, with binsPerLog the pitch bins per unit of ln: the same products
    the vote formed per peak. */
const std::array<float, subharmonics> subharmonicOffsets = []
{
    const auto binsPerLog = static_cast<float> (pitchBinsPerOctave / ln2);
    std::array<float, subharmonics> offsets{};
    for (int j = 0; j < subharmonics; ++j)
        offsets[static_cast<std::size_t> (j)] = binsPerLog * std::log (static_cast<float> (j) + 1.0f);
    return offsets;
}();

bool isValidFrameLength (unsigned long n)
{
    return n >= 32 && n <= static_cast<unsigned long> (PitchTracking::maxFrameLength) && (n & (n - 1)) == 0;
}

/** 1 + d⁴ for the distances d from -maskReach to maskReach - 1, at maskDenominators[maskReach + d]: whole numbers
    below 2^24, so each is exactly the float the mask's formula computes. */
const std::array<float, 2 * maskReach> maskDenominators = []
{
    std::array<float, 2 * maskReach> denominators{};
    for (int d = -maskReach; d < maskReach; ++d)
    {
        const auto distance = static_cast<float> (d);
        denominators[static_cast<std::size_t> (d + maskReach)] = 1.0f + distance * distance * distance * distance;
    }
    return denominators;
}();

/** mask[d] = max (value / denominator[d], mask[d]) over the distances [first, end), through restrict pointers so that
    the loop vectorises. */
VECTOR_CLONES void raiseMaskFar (int first, int end, float value, const float* __restrict denominator,
                                 float* __restrict mask)
{
    for (int d = first; d < end; ++d)
    {
        const float far = value / denominator[d];
        const float current = mask[d];
        mask[d] = far > current ? far : current;
    }
}

/** The mask a peak at bestIndex raises over [first, end): nearValue within one bin of the peak, powerMask / (1 + d⁴)
    at a distance d beyond. */
void raiseMask (int first, int end, int bestIndex, float powerMask, float nearValue, float* maskBuffer)
{
    float* mask = maskBuffer + bestIndex;
    const float* denominator = maskDenominators.data() + maskReach;
    first -= bestIndex;
    end -= bestIndex;
    const int nearFirst = std::max (first, -1), nearEnd = std::min (end, 2);
    raiseMaskFar (first, std::min (end, -1), powerMask, denominator, mask);
    for (int d = nearFirst; d < nearEnd; ++d)
        mask[d] = nearValue > mask[d] ? nearValue : mask[d];
    raiseMaskFar (std::max (first, 2), end, powerMask, denominator, mask);
}

/** The power of bins [0, n) of the Hann-windowed spectrum, whose bins are differences of the neighbouring ones. This
    file is compiled without fused multiply-adds, so the AVX2 clone rounds as the baseline does. */
VECTOR_CLONES void windowedPower (int n, const float* __restrict re, const float* __restrict im,
                                  float* __restrict power)
{
    for (int i = 0; i < n; ++i)
    {
        const float x1 = re[i + 1] - re[i - 1], x2 = im[i + 1] - im[i - 1];
        power[i] = x1 * x1 + x2 * x2;
    }
}

/** excess[bin] = power[bin] - max (0.6 (power[bin - 2] + power[bin + 2]), mask[bin]) over [first, end). */
VECTOR_CLONES void measureExcess (int first, int end, const float* __restrict power, const float* __restrict mask,
                                  float* __restrict excess, float thresholdFactor)
{
    for (int bin = first; bin < end; ++bin)
    {
        const float neighbours = thresholdFactor * (power[bin - 2] + power[bin + 2]);
        const float threshold = neighbours < mask[bin] ? mask[bin] : neighbours;
        excess[bin] = power[bin] - threshold;
    }
}

/** The largest value of x[first, end) above floor, or floor. Running maxima over eight lanes, reduced pairwise, give
    the same value as a scan in order, since only values above the running one are taken (never a NaN, never a -0
    over a +0). */
ALWAYS_INLINE float largestAbove (const float* __restrict x, int first, int end, float floor)
{
    float lanes[8];
    std::fill (lanes, lanes + 8, floor);
    int i = first;
#if defined(__GNUC__) && ! defined(__clang__)
    using Lanes = float __attribute__ ((vector_size (32)));
    Lanes running;
    std::memcpy (&running, lanes, sizeof running);
    for (; i + 8 <= end; i += 8)
    {
        Lanes values;
        std::memcpy (&values, x + i, sizeof values);
        running = values > running ? values : running;
    }
    std::memcpy (lanes, &running, sizeof lanes);
#else
    for (; i + 8 <= end; i += 8)
        for (int k = 0; k < 8; ++k)
            lanes[k] = x[i + k] > lanes[k] ? x[i + k] : lanes[k];
#endif
    for (int width = 4; width > 0; width /= 2)
        for (int k = 0; k < width; ++k)
            lanes[k] = lanes[k + width] > lanes[k] ? lanes[k + width] : lanes[k];
    float largest = lanes[0];
    for (; i < end; ++i)
        if (x[i] > largest)
            largest = x[i];
    return largest;
}

/** The largest value above 0 of x[first, end), or 0. */
VECTOR_CLONES float largestPositive (const float* __restrict x, int first, int end)
{
    return largestAbove (x, first, end, 0.0f);
}

/** The first index of the largest value of x[0, n) above floor, or -1; that value in largest (floor when there is
    none), as a scan in order would find them. */
VECTOR_CLONES int firstIndexOfLargest (const float* __restrict x, int n, float floor, float& largest)
{
    largest = largestAbove (x, 0, n, floor);
    if (! (largest > floor))
        return -1;
    int first = 0;
    while (! (x[first] == largest))
        ++first;
    return first;
}

/** C's truncating float-to-int conversion where it is defined; false for NaN and values out of range. */
bool truncateToInt (float x, int& result)
{
    if (! (x > -1.0e9f && x < 1.0e9f))
        return false;
    result = static_cast<int> (x);
    return true;
}
} // namespace

PitchTracking::PitchTracking()
    : transform (2 * maxFrameLength, 0.0f), spectrumReal (negativeBins + maxFrameLength, 0.0f),
      spectrumImaginary (negativeBins + maxFrameLength, 0.0f), power (maxFrameLength + 2, 0.0f),
      mask (maxFrameLength + maskReach, 0.0f), excess (maxFrameLength, 0.0f),
      groupExcess (maxFrameLength / excessGroupSize + 1, 0.0f),
      pitchWeights (static_cast<size_t> (pitchBinsPerOctave * log2Of (maxFrameLength)), 0.0f),
      sortedPeaks (maxPeaks + 1, nullptr)
{
    // The tables come filled and are shared by every tracker; the first analysed frame builds nothing.
    fft.useSharedTables (2 * maxFrameLength);
}

bool PitchTracking::sigmund_cmp_freq (const peak* a, const peak* b)
{
    return a->frequency < b->frequency;
}

void PitchTracking::sigmund_remask (int bestIndex, float powerMask, float maxPower, float* maskBuffer)
{
    raiseMask (std::max (2, bestIndex - maskReach), bestIndex + maskReach, bestIndex, powerMask, 2.0f * maxPower,
               maskBuffer);
}

void PitchTracking::getRawPeaks (int n, float* frame, int maxPeakCount, peak* peakList, int* found, float* framePower,
                                 float highest, float rate)
{
    *found = 0;
    *framePower = 0.0f;
    if (! isValidFrameLength (static_cast<unsigned long> (std::max (n, 0))))
        return;
    maxPeakCount = std::min (maxPeakCount, static_cast<int> (maxPeaks));

    const float oneOverN = 1.0f / static_cast<float> (n);
    const float frequencyPerBin = 0.5f * rate * oneOverN;
    int maxBin = 0;
    if (! truncateToInt (highest / frequencyPerBin, maxBin) || maxBin > n - negativeBins)
        maxBin = n - negativeBins;
    maxBin = std::max (maxBin, 0);

    float* re = spectrumReal.data() + negativeBins;
    float* im = spectrumImaginary.data() + negativeBins;
    float* scratch = transform.data();
    float* powerOfBin = power.data();
    float* maskOfBin = mask.data();

    // The mask is zero outside the reach of the last frame's peaks.
    for (int k = 0; k < maskedPeakCount; ++k)
    {
        const int bin = maskedPeaks[k];
        std::fill (maskOfBin + std::max (2, bin - maskReach), maskOfBin + bin + maskReach, 0.0f);
    }
    maskedPeakCount = 0;
    fft.realfftOfZeroPadded (2 * n, frame, scratch, re, im);
    im[n - 1] = 0.0f;
    for (int i = 1; i <= negativeBins; ++i)
    {
        re[-i] = re[i];
        im[-i] = -im[i];
    }

    windowedPower (maxBin, re, im, powerOfBin);
    // Summed in order, apart from the loop above, which then vectorises.
    float totalPower = 0.0f;
    for (int i = 2; i < maxBin; ++i)
        totalPower += powerOfBin[i];
    powerOfBin[maxBin] = powerOfBin[maxBin + 1] = 0.0f;
    *framePower = 0.5f * totalPower * oneOverN * oneOverN;

    // A bin is a candidate by how far its power exceeds its threshold; the first bin of the largest positive
    // excess wins. Excesses are kept per bin and per group, and a new peak's mask refreshes only its reach.
    float* excessOfBin = excess.data();
    const auto refreshExcess = [&] (int first, int end)
    {
        first = std::max (first, 2);
        end = std::min (end, maxBin);
        measureExcess (first, end, powerOfBin, maskOfBin, excessOfBin, peakThresholdFactor);
        for (int group = first / excessGroupSize; group * excessGroupSize < end; ++group)
        {
            const int groupEnd = std::min ((group + 1) * excessGroupSize, maxBin);
            groupExcess[static_cast<std::size_t> (group)] =
                largestPositive (excessOfBin, std::max (group * excessGroupSize, 2), groupEnd);
        }
    };
    refreshExcess (2, maxBin);

    int count = 0;
    for (; count < maxPeakCount; ++count)
    {
        // The first group holding the largest excess.
        const int groupCount = (maxBin + excessGroupSize - 1) / excessGroupSize;
        const float bestExcess = largestPositive (groupExcess.data(), 0, groupCount);
        int bestGroup = -1;
        for (int group = 0; bestExcess > 0.0f && bestGroup < 0; ++group)
            if (groupExcess[static_cast<std::size_t> (group)] == bestExcess)
                bestGroup = group;
        int bestIndex = -1;
        if (bestGroup >= 0)
            for (int bin = std::max (bestGroup * excessGroupSize, 2); bestIndex < 0; ++bin)
                if (excessOfBin[bin] == bestExcess)
                    bestIndex = bin;
        if (bestIndex < 0)
            break;
        const float maxPower = powerOfBin[bestIndex];
        if (totalPower <= 0.0f || maxPower < 1.0e-10f * totalPower)
            break;

        sigmund_remask (bestIndex, maxPower * peakMaskFactor, maxPower, maskOfBin);
        maskedPeaks[maskedPeakCount++] = bestIndex;
        refreshExcess (bestIndex - maskReach, bestIndex + maskReach);

        const float* r = re + bestIndex;
        const float* i = im + bestIndex;
        const float windowReal = r[1] - r[-1];
        const float windowImaginary = i[1] - i[-1];
        const float windowPower = windowReal * windowReal + windowImaginary * windowImaginary;
        float detune = ((r[1] * r[1] - r[-1] * r[-1]) + (i[1] * i[1] - i[-1] * i[-1])) / (2.0f * windowPower);
        detune = std::clamp (detune, -0.5f, 0.5f);

        const float piDetune = static_cast<float> (pi) * detune;
        const float sinPiDetune = std::sin (piDetune), cosPiDetune = std::cos (piDetune);
        const float amplitudeCorrection = 1.0f / differenceWindowMagnitude (piDetune, cosPiDetune);

        peak& p = peakList[count];
        p.frequency = (static_cast<float> (bestIndex) + 2.0f * detune) * frequencyPerBin;
        p.amplitude = oneOverN * amplitudeCorrection * std::sqrt (windowPower);
        p.realAmplitude = oneOverN * amplitudeCorrection * (windowReal * cosPiDetune - windowImaginary * sinPiDetune);
        p.imaginaryAmplitude =
            oneOverN * amplitudeCorrection * (windowReal * sinPiDetune + windowImaginary * cosPiDetune);
    }

    sigmund_tweak (n, re, im, count, peakList, frequencyPerBin);
    sigmund_tweak (n, re, im, count, peakList, frequencyPerBin);
    for (int k = 0; k < count; ++k)
    {
        peakList[k].pitch = frequencyToNote (peakList[k].frequency);
        peakList[k].levelDb = amplitudeToDb (peakList[k].amplitude);
    }
    *found = count;
}

void PitchTracking::sigmund_tweak (int n, const float* re, const float* im, int found, peak* peakList,
                                   float frequencyPerBin)
{
    found = std::min (found, static_cast<int> (maxPeaks));
    if (found < 1)
        return;

    // Insertion sort: at most 20 peaks, no allocation, and safe with any frequency value.
    peak** sorted = sortedPeaks.data();
    for (int k = 0; k < found; ++k)
    {
        int j = k + 1;
        while (j > 1 && sigmund_cmp_freq (&peakList[k], sorted[j - 1]))
        {
            sorted[j] = sorted[j - 1];
            --j;
        }
        sorted[j] = &peakList[k];
    }
    // The lowest peak mirrored to negative frequency is the lower neighbour of the lowest peak.
    peak mirrored{};
    mirrored.realAmplitude = sorted[1]->realAmplitude;
    mirrored.imaginaryAmplitude = -sorted[1]->imaginaryAmplitude;
    mirrored.frequency = -sorted[1]->frequency;
    sorted[0] = &mirrored;

    const float binsPerHertz = 1.0f / frequencyPerBin;
    const float phasePerBin = (static_cast<float> (n) - 0.5f) / static_cast<float> (n);
    const float oneOverN = 1.0f / static_cast<float> (n);

    for (int k = 1; k <= found; ++k)
    {
        int centreBin = 0;
        // The three bins read lie inside the spectrum, mirrored negative bins included.
        if (! truncateToInt (sorted[k]->frequency * binsPerHertz + 0.5f, centreBin) || centreBin < 0 ||
            centreBin + 2 > n - 1)
            continue;

        float ampReal[3], ampImaginary[3];
        for (int j = 0; j < 3; ++j)
        {
            ampReal[j] = re[centreBin + 2 * j - 2];
            ampImaginary[j] = im[centreBin + 2 * j - 2];
        }
        // Remove the leakage of the neighbours below and above (only below for the highest peak).
        const int neighbours = k == found ? 1 : 2;
        for (int j = 0; j < neighbours; ++j)
        {
            const peak* neighbour = sorted[k - 1 + 2 * j];
            const float neighbourReal = static_cast<float> (n) * neighbour->realAmplitude;
            const float neighbourImaginary = static_cast<float> (n) * neighbour->imaginaryAmplitude;
            for (int b = 0; b < 3; ++b)
            {
                const float frequencyDifference =
                    static_cast<float> (0.5 * pi) *
                    (static_cast<float> (centreBin + 2 * b - 2) - binsPerHertz * neighbour->frequency);
                const float leak = sinOverX (frequencyDifference, std::sin (frequencyDifference));
                const float phaseReal = std::cos (frequencyDifference * phasePerBin);
                const float phaseImaginary = std::sin (frequencyDifference * phasePerBin);
                ampReal[b] -= leak * (phaseReal * neighbourReal - phaseImaginary * neighbourImaginary);
                ampImaginary[b] -= leak * (phaseImaginary * neighbourReal + phaseReal * neighbourImaginary);
            }
        }

        const float windowReal = windowAlpha * ampReal[1] - 0.5f * windowBeta * (ampReal[0] + ampReal[2]);
        const float windowImaginary =
            windowAlpha * ampImaginary[1] - 0.5f * windowBeta * (ampImaginary[0] + ampImaginary[2]);
        const float windowPower = windowReal * windowReal + windowImaginary * windowImaginary;
        float detune = (windowBeta * (ampReal[0] - ampReal[2]) *
                            (2.0f * windowAlpha * ampReal[1] - windowBeta * (ampReal[0] + ampReal[2])) +
                        windowBeta * (ampImaginary[0] - ampImaginary[2]) *
                            (2.0f * windowAlpha * ampImaginary[1] - windowBeta * (ampImaginary[0] + ampImaginary[2]))) /
                       (4.0f * windowPower);
        detune = std::clamp (detune, -0.5f, 0.5f);

        const float piDetune = static_cast<float> (pi) * detune;
        const float sinPiDetune = std::sin (piDetune), cosPiDetune = std::cos (piDetune);
        const float amplitudeCorrection = 1.0f / hannMagnitude (piDetune, sinPiDetune);

        peak& p = *sorted[k];
        p.frequency = (static_cast<float> (centreBin) + 2.0f * detune) * frequencyPerBin;
        p.amplitude = oneOverN * amplitudeCorrection * std::sqrt (windowPower);
        p.realAmplitude = oneOverN * amplitudeCorrection * (windowReal * cosPiDetune - windowImaginary * sinPiDetune);
        p.imaginaryAmplitude =
            oneOverN * amplitudeCorrection * (windowReal * sinPiDetune + windowImaginary * cosPiDetune);
    }
}

void PitchTracking::sigmund_getpitch (int found, peak* peakList, float* frequency, float n, float rate,
                                      float harmonicCount, float loudnessPower)
{
    const float frequencyPerBin = 0.5f * rate / n;
    const int pitchBins =
        std::min (pitchBinsPerOctave * log2Of (static_cast<int> (n)), static_cast<int> (pitchWeights.size()));
    const float binsPerLog = static_cast<float> (pitchBinsPerOctave / ln2);
    float* weights = pitchWeights.data();
    float f = 0.0f;

    peak* salient[salientPeaks];
    int salientCount = 0;
    if (found >= 1)
    {
        std::fill (weights, weights + pitchBins, 0.0f);
        for (int i = 0; i < found; ++i)
        {
            peakList[i].scratch = 0.0f;
            peakList[i].salience = peakList[i].levelDb - decibelsPerHalftone * peakList[i].pitch;
        }
        for (; salientCount < salientPeaks; ++salientCount)
        {
            peak* best = nullptr;
            float bestSalience = -1.0e20f;
            for (int j = 0; j < found; ++j)
                if (peakList[j].scratch == 0.0f && peakList[j].salience > bestSalience)
                {
                    bestSalience = peakList[j].salience;
                    best = &peakList[j];
                }
            if (best == nullptr)
                break;
            salient[salientCount] = best;
            best->scratch = 1.0f;
        }

        float sumLoudness = 0.0f;
        for (int i = 0; i < salientCount; ++i)
        {
            const float index = binsPerLog * std::log (salient[i]->frequency / (2.0f * frequencyPerBin));
            const float loudness = std::pow (salient[i]->amplitude, loudnessPower);
            for (int j = 0; j < subharmonics; ++j)
            {
                const float subIndex = index - subharmonicOffsets[static_cast<std::size_t> (j)];
                int low = 0;
                if (! truncateToInt (subIndex - 0.5f, low))
                    break;
                const int high = low + 2;
                if (high < 0)
                    break;
                if (high >= pitchBins)
                    continue;
                const float vote = loudness * harmonicCount / (harmonicCount + static_cast<float> (j));
                if (low >= 0)
                {
                    weights[low] += vote;
                    weights[low + 1] += vote;
                    weights[high] += vote;
                }
                else
                    for (int k = 0; k <= high; ++k)
                        weights[k] += vote;
            }
            sumLoudness += loudness;
        }

        float bestBin = -1.0f;
        float bestWeight = -1.0e20f;
        const int best = firstIndexOfLargest (weights, pitchBins, bestWeight, bestWeight);
        if (bestWeight >= sumLoudness * winnerShare && best >= 0)
        {
            bestBin = static_cast<float> (best);
            if (best > 0 && best < pitchBins - 1)
                bestBin +=
                    (weights[best + 1] - weights[best - 1]) / (weights[best + 1] + weights[best] + weights[best - 1]);
            f = 2.0f * frequencyPerBin * std::exp (bestBin / binsPerLog);

            // Average of the peaks that sit on a harmonic of that estimate, weighted by amplitude × harmonic.
            float sumWeight = 0.0f, sumFrequency = 0.0f;
            for (int i = 0; i < salientCount; ++i)
            {
                const float harmonic = salient[i]->frequency / f;
                if (! (harmonic >= 0.5f && harmonic < highestHarmonic + 0.5f))
                    continue;
                const float whole = static_cast<float> (static_cast<int> (0.5f + harmonic));
                const float off = harmonic - whole;
                if (off < inharmonicity * whole && off > -inharmonicity * whole)
                {
                    const float weight = salient[i]->amplitude * whole;
                    sumWeight += weight;
                    sumFrequency += weight * salient[i]->frequency / whole;
                }
            }
            if (sumWeight > 0.0f)
                f = sumFrequency / sumWeight;
        }
    }
    if (std::isnan (f))
        f = 0.0f;
    *frequency = f;
}

void PitchTracking::estimate (float* frame, unsigned long frames)
{
    // An FFT left unprepared by a failed set-up would allocate here: no pitch instead.
    if (! isValidFrameLength (frames) || static_cast<unsigned long> (fft.preparedSize) < 2 * frames)
    {
        pitch = noPitch;
        return;
    }
    const int n = static_cast<int> (frames);
    const float rate = static_cast<float> (sampleRate);
    int found = 0;
    float framePower = 0.0f;
    getRawPeaks (n, frame, maxPeaks, peaks, &found, &framePower, highestFrequency, rate);
    float f = 0.0f;
    sigmund_getpitch (found, peaks, &f, static_cast<float> (n), rate, harmonics, amplitudePower);
    pitch = frequencyToNote (f);
}

void PitchTracking::process (float* frame, unsigned long frames, ProcessBlockParameters)
{
    if (frames == 0)
        return;
    estimate (frame, frames);
}

void PitchTracking::process (float* in, float* out, unsigned long frames, float smoothingSeconds)
{
    if (frames == 0)
        return;
    estimate (in, frames);
    assert (frames <= ParameterRamper::capacity);
    frames = std::min (frames, ParameterRamper::capacity);

    if (pitch > 0.0f && pitch < 120.0f && pitch != pitchRamper.getTarget())
        pitchRamper.requestRamp (pitch);

    // Rounded, not truncated: 0.005 s as a float times 48000 is 239.99999..., and must glide over 240.
    const double length = sampleRate * static_cast<double> (smoothingSeconds);
    const auto glideSamples = length >= 0.5 ? static_cast<unsigned long> (std::min (length, 1.0e9) + 0.5) : 0ul;
    pitchRamper.prepare (glideSamples, false);

    bool changed = false;
    const float* glide = pitchRamper.getAndStep (frames, changed);
    std::copy (glide, glide + frames, out);
}
