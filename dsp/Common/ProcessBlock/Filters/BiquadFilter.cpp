/*
 * Runs each channel through a cascade of identical biquad sections whose per-section states come
 * from SignalProcessing. init lays the states out section-major, channels × maxOrder of them.
 * process cuts a block into spans with forEachSpan. For each span it refreshes the shared
 * coefficients only if an input changed, then runs every active section in place, one after the
 * other. The pair and beside variants push two histories through one paired call. historiesMatch
 * and copyHistory read the states as AccelerateBiquadState to compare or copy their two-sample
 * input and output histories.
 */
#include "BiquadFilter.h"

#include "../../Math/Accelerate/AccelerateBiquadState.h"
#include "../../Math/SignalProcessing.h"

#include <algorithm>
#include <cstring>

// Hands states made by biquad_createState back to biquad_destroyState, so dropping a pointer in
// states releases its state.
void BiquadFilter::StateDeleter::operator() (BiquadState* state) const
{
    SignalProcessing::biquad_destroyState (state);
}

void BiquadFilter::init (int channelCount, double newSampleRate)
{
    channels = channelCount;
    sampleRate = newSampleRate;
    // Only a real rate change marks the coefficients dirty. Without it, unchanged inputs would
    // keep coefficients designed for the old rate. Re-initialising at the same rate keeps them.
    if (coefficients.sampleRate != static_cast<float> (newSampleRate))
    {
        coefficientsDirty = true;
        coefficients.sampleRate = static_cast<float> (newSampleRate);
    }

    // Clearing releases the old states through StateDeleter. Negative counts clamp to 0. Example:
    // 2 channels with maxOrder 4 make 8 states, and section 3 of channel 1 sits at index 1 + 3·2 =
    // 7.
    states.clear();
    const int count = std::max (channelCount, 0) * std::max (maxOrder, 0);
    for (int i = 0; i < count; ++i)
        states.emplace_back (SignalProcessing::biquad_createState());
}

void BiquadFilter::clear()
{
    for (auto& state : states)
        state->clear();
}

void BiquadFilter::setType (BiquadFilterType newType)
{
    if (newType == type)
        return;
    type = newType;
    clear();
}

void BiquadFilter::setOrder (int newOrder)
{
    // Only lowering clears, and only sections newOrder up to the old order: going from order 4 to
    // 2 clears sections 2 and 3. A later raise then finds them silent.
    if (newOrder < order)
        clearSections (newOrder, order);
    order = newOrder;
}

int BiquadFilter::sectionsMade() const
{
    // With no channels it gives 0 rather than dividing by zero.
    return channels > 0 ? static_cast<int> (states.size()) / channels : 0;
}

void BiquadFilter::clearSections (int firstSection, int endSection)
{
    // The range is clamped to sections that exist and to a start of at least 0, so that indexing
    // stays inside states.
    const int end = std::min (endSection, sectionsMade());
    for (int s = std::max (firstSection, 0); s < end; ++s)
        for (int c = 0; c < channels; ++c)
            states[static_cast<size_t> (c + s * channels)]->clear();
}

void BiquadFilter::process (float* buffer, unsigned long frames, unsigned long channel,
                            BiquadFilterParameters parameters)
{
    forEachSpan (frames, parameters,
                 [&] (unsigned long start, unsigned long length, float frequency, float resonance, float gain)
                 { processFilter (buffer + start, length, channel, frequency, resonance, gain); });
}

void BiquadFilter::process (float* buffer, unsigned long frames, unsigned long channel, float* frequency,
                            float* resonance, float* gain)
{
    // A null pointer gives a false flag, so that input reads as the constant 0.
    process (buffer, frames, channel,
             BiquadFilterParameters{0.0f, frequency, frequency != nullptr, 0.0f, resonance, resonance != nullptr, 0.0f,
                                    gain, gain != nullptr});
}

void BiquadFilter::processFilter (float* buffer, unsigned long frames, unsigned long channel, float frequency,
                                  float resonance, float gain)
{
    assert (static_cast<int> (channel) < channels);
    if (frames == 0)
        return;
    updateCoefficients (frequency, resonance, gain);
    // Copied into the order b0, b1, b2, a1, a2 that the SignalProcessing biquad calls take.
    const float sectionCoefficients[5]{coefficients.b0, coefficients.b1, coefficients.b2, coefficients.a1,
                                       coefficients.a2};
    // An order beyond the sections init made runs the sections that exist.
    const int sections = std::min (order, sectionsMade());
    // The buffer is both source and destination, so each section filters the output of the one
    // before it.
    for (int s = 0; s < sections; ++s)
    {
        BiquadState* state = states[channel + static_cast<size_t> (s * channels)].get();
        // A decay inside a long span passes through the subnormal range before the history check.
        SignalProcessing::biquadFlushed (buffer, sectionCoefficients, buffer, frames, state);
        state->clearBadStateValue();
    }
}

void BiquadFilter::processPair (float* first, float* second, unsigned long frames, BiquadFilterParameters parameters)
{
    forEachSpan (frames, parameters,
                 [&] (unsigned long start, unsigned long length, float frequency, float resonance, float gain)
                 { processFilterPair (first + start, second + start, length, frequency, resonance, gain); });
}

void BiquadFilter::processFilterPair (float* first, float* second, unsigned long frames, float frequency,
                                      float resonance, float gain)
{
    // Each section uses the states at indices 0 and 1.
    assert (channels >= 2);
    if (frames == 0)
        return;
    updateCoefficients (frequency, resonance, gain);
    const float sectionCoefficients[5]{coefficients.b0, coefficients.b1, coefficients.b2, coefficients.a1,
                                       coefficients.a2};
    const int sections = std::min (order, sectionsMade());
    for (int s = 0; s < sections; ++s)
    {
        BiquadState* state0 = states[static_cast<size_t> (s * channels)].get();
        BiquadState* state1 = states[1 + static_cast<size_t> (s * channels)].get();
        SignalProcessing::biquadPairFlushed (first, second, sectionCoefficients, first, second, frames, state0, state1);
        state0->clearBadStateValue();
        state1->clearBadStateValue();
    }
}

void BiquadFilter::processFilterBeside (BiquadFilter& other, float* buffer, unsigned long channel, float* otherBuffer,
                                        unsigned long otherChannel, unsigned long frames, float frequency,
                                        float resonance, float gain)
{
    assert (static_cast<int> (channel) < channels && static_cast<int> (otherChannel) < other.channels);
    if (frames == 0)
        return;
    updateCoefficients (frequency, resonance, gain);
    other.updateCoefficients (frequency, resonance, gain);
    const float sectionCoefficients[5]{coefficients.b0, coefficients.b1, coefficients.b2, coefficients.a1,
                                       coefficients.a2};
    const float otherCoefficients[5]{other.coefficients.b0, other.coefficients.b1, other.coefficients.b2,
                                     other.coefficients.a1, other.coefficients.a2};
    const int sections = std::min (order, sectionsMade());
    // memcmp compares the bit patterns, so only the same section count and bit-identical
    // coefficients share one paired call. Otherwise each filter runs its own processFilter; the
    // coefficients were just updated, so updateCoefficients recomputes nothing there.
    if (sections != std::min (other.order, other.sectionsMade()) ||
        std::memcmp (sectionCoefficients, otherCoefficients, sizeof sectionCoefficients) != 0)
    {
        processFilter (buffer, frames, channel, frequency, resonance, gain);
        other.processFilter (otherBuffer, frames, otherChannel, frequency, resonance, gain);
        return;
    }
    for (int s = 0; s < sections; ++s)
    {
        BiquadState* state = states[channel + static_cast<size_t> (s * channels)].get();
        BiquadState* otherState = other.states[otherChannel + static_cast<size_t> (s * other.channels)].get();
        SignalProcessing::biquadPairFlushed (buffer, otherBuffer, sectionCoefficients, buffer, otherBuffer, frames,
                                             state, otherState);
        state->clearBadStateValue();
        otherState->clearBadStateValue();
    }
}

void BiquadFilter::updateCoefficients (float frequency, float resonance, float gain)
{
    // Skipped when nothing changed since the last span. Then a constant-input block costs no
    // trigonometry.
    if (coefficientsDirty || frequency != lastFrequency || resonance != lastResonance || gain != lastGain ||
        type != lastType)
    {
        // A moving frequency leaves the resonance where it was: its quality factor is kept.
        if (! qualityKnown || resonance != qualityResonance)
        {
            quality = BiquadCoefficients::quality (resonance);
            qualityResonance = resonance;
            qualityKnown = true;
        }
        coefficients.calculateParams (frequency, resonance, gain, type, quality);
        lastFrequency = frequency;
        lastResonance = resonance;
        lastGain = gain;
        lastType = type;
        coefficientsDirty = false;
    }
}

bool BiquadFilter::historiesMatch (unsigned long a, unsigned long b) const
{
    // Indices outside the channels give false rather than reading past the states. With no
    // sections made, the loop is empty and the result is true.
    const auto count = static_cast<unsigned long> (std::max (channels, 0));
    if (a >= count || b >= count)
        return false;
    for (int s = 0; s < sectionsMade(); ++s)
    {
        // Compares the two stored inputs and the two stored outputs bitwise in each section.
        const auto* x =
            static_cast<const AccelerateBiquadState*> (states[a + static_cast<size_t> (s * channels)].get());
        const auto* y =
            static_cast<const AccelerateBiquadState*> (states[b + static_cast<size_t> (s * channels)].get());
        if (std::memcmp (x->inputs, y->inputs, 2 * sizeof (float)) != 0 ||
            std::memcmp (x->outputs, y->outputs, 2 * sizeof (float)) != 0)
            return false;
    }
    return true;
}

void BiquadFilter::copyHistory (unsigned long from, unsigned long to)
{
    const auto count = static_cast<unsigned long> (std::max (channels, 0));
    // Out-of-range channels change nothing.
    if (from >= count || to >= count)
        return;
    for (int s = 0; s < sectionsMade(); ++s)
    {
        const auto* x =
            static_cast<const AccelerateBiquadState*> (states[from + static_cast<size_t> (s * channels)].get());
        auto* y = static_cast<AccelerateBiquadState*> (states[to + static_cast<size_t> (s * channels)].get());
        // Every channel shares one set of coefficients, so after this copy the same input gives
        // both channels the same output, and historiesMatch(from, to) holds.
        std::memcpy (y->inputs, x->inputs, 2 * sizeof (float));
        std::memcpy (y->outputs, x->outputs, 2 * sizeof (float));
    }
}
