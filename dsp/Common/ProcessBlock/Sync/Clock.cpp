#include "Clock.h"

#include "Common/Math/IntegerConversion.h"
#include "Common/Math/RunningSum.h"
#include "Common/Math/SignalProcessing.h"

#include <algorithm>
#include <cmath>
#include <cstring>

void Clock::updateContext (MusicalContextStruct context, TransportStateStruct transport)
{
    if (! playing && transport.playing)
        lastTick = -1;
    playing = transport.playing;
    tempo = context.tempo;
    if (! playing)
        armed = false;
    beatPosition = context.ppqPosition;
}

void Clock::process (float* out, unsigned long frames, unsigned long offset, float* trigger)
{
    assert (frames <= maxBlockFrames);
    if (frames == 0)
        return;

    SignalProcessing::clear (out, frames);
    pulsed = false;
    if (sync)
        processSync (out, frames, offset);
    else
        processFree (out, frames, trigger);
}

bool Clock::getSignal()
{
    // Tenths of a percent against 0 .. 1000: 100 % always passes, 0 % one time in 1001.
    return std::round (probability * 10.0) >= static_cast<double> (random->next() % 1001);
}

const Clock::Grid& Clock::grid()
{
    // Compared bit for bit: 0 and -0 (a tempo, say) need not give the same grid.
    const double inputs[] = {tempo, sampleRate, beatDivision, swing};
    const std::int64_t counts[] = {ticksPerBeat, startTick};
    if (cachedGrid.valid && std::memcmp (inputs, cachedGrid.inputs, sizeof inputs) == 0 &&
        std::memcmp (counts, cachedGrid.counts, sizeof counts) == 0)
        return cachedGrid;

    Grid& g = cachedGrid;
    std::memcpy (g.inputs, inputs, sizeof inputs);
    std::memcpy (g.counts, counts, sizeof counts);
    g.valid = true;
    g.samplesPerBeat = std::trunc (60.0 / tempo * sampleRate);
    // A step finer than one tick or one sample has no grid: both are held at one at least.
    g.ticksPerStep =
        std::max<std::int64_t> (1, saturatingInt64 (std::round (static_cast<double> (ticksPerBeat) / beatDivision)));
    g.samplesPerStep = std::max<std::int64_t> (1, saturatingInt64 (std::floor (g.samplesPerBeat / beatDivision)));
    g.stepStartRemainder = (startTick + g.ticksPerStep) % g.ticksPerStep;
    g.swingStart = saturatingInt64 (std::floor (swing * static_cast<double> (g.samplesPerStep)));
    g.swingEnd = 0.95 * static_cast<double> (g.samplesPerStep);
    return g;
}

void Clock::processSync (float* out, unsigned long frames, unsigned long offset)
{
    const double beatsPerSample = tempo / 60.0 / sampleRate;
    const double start = beatPosition;
    double position = beatPosition + static_cast<double> (offset) * beatsPerSample;

    const Grid& g = grid();
    const double samplesPerBeat = g.samplesPerBeat;
    const std::int64_t ticksPerStep = g.ticksPerStep, samplesPerStep = g.samplesPerStep;
    const std::int64_t stepStartRemainder = g.stepStartRemainder, swingStart = g.swingStart;
    const double swingEnd = g.swingEnd;
    const double ticks = static_cast<double> (ticksPerBeat);

    // The tick is floor (ticks × position); it can differ from lastTick only once the position leaves the window
    // [lastTick, lastTick + 1), so the floor is taken only then (exactly while the tick fits a double's mantissa).
    double windowLow = 1.0, windowHigh = 0.0;
    const auto setWindow = [&]
    {
        constexpr double exact = 4503599627370496.0; // 2^52
        const auto low = static_cast<double> (lastTick);
        const bool fits = low > -exact && low < exact;
        windowLow = fits ? low : 1.0;
        windowHigh = fits ? low + 1.0 : 0.0;
    };
    setWindow();

    // With no pulse waiting, a run of samples whose first and last positions lie in the window changes nothing: the
    // position never falls (ticks and beats per sample not negative), so neither do the samples between. Within one
    // binade the positions are position + k × step (see UniformSteps): the run up to the sample that leaves the window
    // is found at once. Elsewhere runs of eight samples are tested.
    const bool rising = beatsPerSample >= 0.0 && ticks > 0.0;
    constexpr unsigned long run = 8;
    UniformSteps steps;
    const auto inWindowFor = [&] (unsigned long left) -> unsigned long
    {
        if (! steps.covers (position, 1))
            steps = uniformSteps (position, beatsPerSample);
        const unsigned long cover = steps.coverable (position, left);
        if (cover == 0 || ! (ticks * steps.after (position, 1) >= windowLow))
            return 0;
        if (! (steps.step > 0.0))
            return ticks * position < windowHigh ? cover : 0;
        const auto below = [&] (unsigned long k) { return ticks * steps.after (position, k) < windowHigh; };
        // From an estimate within an addition or two.
        const double estimate = (windowHigh / ticks - position) / steps.step;
        unsigned long m = estimate < static_cast<double> (cover)
                              ? (estimate > 0.0 ? static_cast<unsigned long> (estimate) : 0)
                              : cover;
        while (m > 0 && ! below (m))
            --m;
        while (m < cover && below (m + 1))
            ++m;
        return m;
    };

    for (unsigned long i = 0; i < frames; ++i)
    {
        if (rising && ! armed)
        {
            const unsigned long m = inWindowFor (frames - i);
            if (m > 0)
            {
                position = steps.after (position, m);
                i += m;
            }
            else if (steps.limit == 0.0)
            {
                for (; i + run <= frames; i += run)
                {
                    double last = position + beatsPerSample;
                    const double first = last;
                    for (unsigned long k = 1; k < run; ++k)
                        last += beatsPerSample;
                    if (! (ticks * first >= windowLow && ticks * last < windowHigh))
                        break;
                    position = last;
                }
            }
            if (i == frames)
                break;
        }

        position += beatsPerSample;
        const double scaledPosition = ticks * position;
        if (! (scaledPosition >= windowLow && scaledPosition < windowHigh))
        {
            const std::int64_t tick = saturatingInt64 (std::floor (scaledPosition));
            if (tick != lastTick)
            {
                if (tick % ticksPerStep == stepStartRemainder)
                    armed = true;
                lastTick = tick;
                setWindow();
            }
        }

        if (! armed)
            continue;

        const std::int64_t step = floorDivide (lastTick, ticksPerStep);
        if (step >= 0 && step % 2 == 1 && swing > 0.0)
        {
            // Pre-roll gives negative sample positions; the position in the step still runs 0 .. samplesPerStep - 1.
            const std::int64_t startSample = saturatingInt64 (std::trunc (start * samplesPerBeat));
            const std::int64_t posInStep = floorModulo (static_cast<std::int64_t> (i) + startSample, samplesPerStep);
            // A swung pulse that missed its window waits for the next step at the latest.
            if (posInStep < swingStart || static_cast<double> (posInStep) >= swingEnd)
                continue;
        }

        armed = false;
        if (playing && getSignal())
        {
            out[i] = 1.0f;
            pulsed = true;
        }
    }

    beatPosition = position;
}

void Clock::processFree (float* out, unsigned long frames, const float* trigger)
{
    const double period = static_cast<double> (freePeriodMs) / 1000.0 * sampleRate;
    const std::int64_t longInterval = saturatingInt64 (std::trunc ((1.0 + swing) * period));
    const std::int64_t shortInterval = saturatingInt64 (std::trunc ((1.0 - swing) * period));

    for (unsigned long i = 0; i < frames; ++i)
    {
        if (trigger != nullptr && trigger[i] > 0.0f)
            freeCounter = 0;
        if (freeCounter == 0 && getSignal())
        {
            out[i] = 1.0f;
            pulsed = true;
        }
        ++freeCounter;
        if (freeCounter >= (swingToggle ? shortInterval : longInterval))
        {
            freeCounter = 0;
            swingToggle = ! swingToggle;
        }
    }
}
