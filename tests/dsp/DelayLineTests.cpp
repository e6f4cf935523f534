/*
 * Checks a delay line made of per-channel writers, which hold a ring, and readers, which read
 * behind the write point, driven by process with a DelayLineParameters for each block. Helpers
 * build a line with a chosen rate, channel count, longest delay and interpolation, run a signal
 * through it in fixed blocks, and find the loudest sample. Most expected indexes follow one rule
 * the tests hold: a read sits 64 samples plus the delay behind the block, the delay is never
 * shorter than 64 samples, and cubic reads add one more sample. Further tests cover feedback,
 * recirculation, clearing, zero-frame calls, and bit-exact agreement with a plain formula.
 */
#include "Common/ProcessBlock/Filters/DelayLine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <limits>
#include <random>
#include <vector>

namespace
{
// maxDelayMs is set before init, which sizes the rings from it. Each reader then gets the
// interpolation, where 2 is the cubic read.
DelayLine makeLine (double sampleRate, int channels = 1, float maxDelayMs = 120.0f, int interpolation = 2)
{
    DelayLine line;
    line.maxDelayMs = maxDelayMs;
    line.init (channels, sampleRate);
    for (auto& reader : line.readers)
        reader->interpolation = interpolation;
    return line;
}

/** Runs a signal through one channel of the line in blocks of the given size. */
void run (DelayLine& line, std::vector<float>& signal, unsigned long block, DelayLineParameters p,
          const std::vector<float>* delayMs = nullptr, unsigned long channel = 0)
{
    // Each block gets its own copy of the parameters. When delays come from a buffer, the copy
    // points at the matching part of delayMs so each delay lines up with its sample. The last
    // block may be shorter than block.
    for (unsigned long start = 0; start < signal.size(); start += block)
    {
        auto q = p;
        if (delayMs != nullptr)
        {
            q.delayBuffer = const_cast<float*> (delayMs->data()) + start;
            q.delayIsBuffer = true;
        }
        line.process (signal.data() + start, std::min<unsigned long> (block, signal.size() - start), channel, q);
    }
}

std::vector<float> impulse (size_t length)
{
    std::vector<float> signal (length, 0.0f);
    signal[0] = 1.0f;
    return signal;
}

size_t loudest (const std::vector<float>& signal)
{
    // On ties the earliest index wins, since std::max_element keeps the first largest element.
    return static_cast<size_t> (std::max_element (signal.begin(), signal.end(),
                                                  [] (float a, float b) { return std::fabs (a) < std::fabs (b); }) -
                                signal.begin());
}

DelayLineParameters writing (float delayMs, float feedback = 0.0f)
{
    DelayLineParameters p;
    p.delay = delayMs;
    p.feedback = feedback;
    // writeInput sends the block's input into the ring. The tests that leave it off get back the
    // signal that would have been written.
    p.writeInput = true;
    return p;
}
} // namespace

TEST (DelayLine, TheRingHoldsTheLongestDelayPlusTheReadOffset)
{
    struct Case
    {
        double sampleRate;
        float maxDelayMs;
        int expectedLength;
    };
    // Rings too short for the shortest read and a whole block are lengthened to hold them.
    const Case cases[]{{48000.0, 120.0f, 5824}, {44100.0, 120.0f, 5356}, {48000.0, 10.0f, 544},
                       {48000.0, 10.05f, 548},  {48000.0, 0.0f, 192},    {96000.0, 1.0f, 192}};
    // Each length is the longest delay in samples plus 64: 120 ms is 5760 + 64 = 5824 at 48 kHz
    // and 5292 + 64 = 5356 at 44.1 kHz, and 10 ms is 480 + 64 = 544. 10.05 ms gives 482.4 + 64 and
    // is expected at 548, and the two shortest cases fall back to 192.
    for (const auto& c : cases)
    {
        auto line = makeLine (c.sampleRate, 2, c.maxDelayMs);
        ASSERT_EQ (line.writers.size(), 2u);
        EXPECT_EQ (line.writers[1]->ringLength, c.expectedLength) << c.maxDelayMs << " ms at " << c.sampleRate;
        // The ring holds four samples beyond ringLength, so positions run from 4 up to ringLength
        // + 3, as the plain read further down shows.
        EXPECT_EQ (line.writers[1]->ring.size(), static_cast<size_t> (c.expectedLength + 4));
    }
}

TEST (DelayLine, AnImpulseComesOutAfterTheDelayPlusTheFixedOffset)
{
    struct Case
    {
        float delayMs;
        int interpolation;
        size_t expectedIndex;
    };
    // 10 ms at 48 kHz is 480 samples; reads sit 64 samples behind the block, cubic ones one more.
    const Case cases[]{{10.0f, 2, 545}, {0.0f, 2, 129}, {-3.0f, 2, 129},  {1.0f, 2, 129},
                       {10.0f, 1, 544}, {0.0f, 1, 128}, {100.0f, 2, 4865}};
    // 10 ms gives 480 + 64 + 1 = 545 with cubic reads and 544 with interpolation 1. 0, -3 and 1 ms
    // (48 samples) are all raised to the 64-sample floor, giving 129 or 128, and 100 ms gives 4800
    // + 65 = 4865. Block sizes from 1 to 4096 must not move the impulse.
    for (const auto& c : cases)
        for (unsigned long block : {1ul, 17ul, 64ul, 128ul, 4096ul})
        {
            auto line = makeLine (48000.0, 1, 120.0f, c.interpolation);
            auto signal = impulse (6000);
            run (line, signal, block, writing (c.delayMs));
            EXPECT_EQ (loudest (signal), c.expectedIndex)
                << c.delayMs << " ms, interpolation " << c.interpolation << ", blocks of " << block;
            EXPECT_NEAR (signal[c.expectedIndex], 1.0f, 1.0e-4f);
        }
}

TEST (DelayLine, TheOutputIsTheInputDelayedExactly)
{
    // 1 ms at 64 kHz is 64 samples exactly: the whole signal reappears 64 + 64 + 1 samples later.
    std::mt19937 rng (42);
    std::uniform_real_distribution<float> uniform (-1.0f, 1.0f);
    std::vector<float> input (3000);
    for (auto& v : input)
        v = uniform (rng);

    for (unsigned long block : {1ul, 17ul, 64ul, 100ul, 4096ul})
    {
        auto line = makeLine (64000.0);
        auto signal = input;
        run (line, signal, block, writing (1.0f));
        // Samples before 129 must be silent, and after that each sample must match the input 129
        // samples earlier.
        for (size_t i = 0; i < signal.size(); ++i)
            ASSERT_NEAR (signal[i], i >= 129 ? input[i - 129] : 0.0f, 1.0e-5f)
                << "sample " << i << ", blocks of " << block;
    }
}

TEST (DelayLine, CubicReadsReproduceACubicSignalAtFractionalModulatedDelays)
{
    // Four-point Lagrange interpolation is exact for cubic signals, so any fractional delay, changing
    // from sample to sample, must land on the polynomial itself.
    auto cubic = [] (double t)
    {
        const double u = t / 1000.0;
        return 0.4 * u * u * u - 0.9 * u * u + 0.3 * u - 0.2;
    };
    const size_t length = 2000;
    std::vector<float> signal (length), delayMs (length);
    for (size_t i = 0; i < length; ++i)
    {
        signal[i] = static_cast<float> (cubic (static_cast<double> (i)));
        delayMs[i] = 3.5f + 1.3f * static_cast<float> (std::sin (0.01 * static_cast<double> (i))); // 2.2 .. 4.8 ms
    }
    auto line = makeLine (48000.0);
    run (line, signal, 64, writing (0.0f), &delayMs);

    // Starting at 300 leaves room for the longest read, 4.8 ms = 230.4 samples plus 65, so every
    // compared read lies on the written signal. The delays stay above the 64-sample floor and are
    // never clamped.
    for (size_t i = 300; i < length; ++i)
    {
        const double delaySamples = static_cast<double> (delayMs[i] * 0.001f * 48000.0f) + 65.0;
        ASSERT_NEAR (signal[i], cubic (static_cast<double> (i) - delaySamples), 2.0e-5) << "sample " << i;
    }
}

TEST (DelayLine, TheLongestDelayReadsInsideTheRingForEveryBlockLength)
{
    // Blocks shorter than the cubic read's reach (67 samples) would otherwise read before the ring's
    // first index at the longest delay; they are held to the longest delay the ring can serve.
    struct Case
    {
        float maxDelayMs;
        unsigned long block;
        size_t expectedIndex;
    };
    const int l = 5824; // 120 ms at 48 kHz
    // The longest cubic delay is the ring length less the block or 67, whichever is larger. A
    // 1-sample block at 120 ms reads 5824 - 67 = 5757 back and lands at 5822 once 65 is added,
    // while blocks of 100 land at 65 + 5724. The 4096 case expects what 128 gives. The 192-sample
    // ring gives 65 + 192 - 67 = 190 for single samples, but only the 129 of the 64-sample floor
    // for blocks of 128.
    const Case cases[]{
        {120.0f, 1, l - 2},
        {120.0f, 17, l - 2},
        {120.0f, 64, l - 2},
        {120.0f, 66, l - 2},
        {120.0f, 67, 65 + l - 67},
        {120.0f, 100, 65 + l - 100},
        {120.0f, 128, 65 + l - 128},
        {120.0f, 4096, 65 + l - 128},
        {0.0f, 1, 190},
        {0.0f, 128, 129},
    };
    // 1e9 ms and infinity both exceed any ring and must be held to the longest delay.
    for (const auto& c : cases)
        for (float delayMs : {1.0e9f, std::numeric_limits<float>::infinity()})
        {
            auto line = makeLine (48000.0, 1, c.maxDelayMs);
            // Start the ring at every phase: the reads must stay inside whatever the read position.
            for (int lap = 0; lap < 3; ++lap)
            {
                auto signal = impulse (l + 200);
                // clear keeps the positions, so each lap starts the ring wherever the previous lap
                // left it.
                line.clear();
                run (line, signal, c.block, writing (delayMs));
                EXPECT_EQ (loudest (signal), c.expectedIndex)
                    << "max " << c.maxDelayMs << " ms, blocks of " << c.block << ", lap " << lap;
                EXPECT_NEAR (signal[c.expectedIndex], 1.0f, 1.0e-6f);
            }
        }
}

TEST (DelayLine, ANotANumberDelayReadsAtTheShortestDelay)
{
    auto line = makeLine (48000.0);
    auto signal = impulse (400);
    std::vector<float> delayMs (400, std::numeric_limits<float>::quiet_NaN());
    run (line, signal, 64, writing (0.0f), &delayMs);
    // A NaN delay is taken as the 64-sample floor, so the impulse lands at 129, as it does for 0
    // ms.
    EXPECT_EQ (loudest (signal), 129u);
}

TEST (DelayLine, EachRepetitionOfAnImpulseIsScaledByTheFeedback)
{
    // Constant or modulated delay, the feedback input follows its own flag; a buffer present but not
    // selected is not read.
    struct Case
    {
        bool delayIsBuffer, feedbackIsBuffer;
        float feedbackConstant, feedbackBufferValue, expectedRatio;
    };
    // Repeats come every 545 samples, so 1090 and 1635 hold the impulse scaled by the ratio and by
    // its square. In the fourth case the buffer's -0.5 wins over the constant 0.9 and flips the
    // sign. The last case selects the constant 0 while the buffer holds 0.9, so no repeat appears.
    const Case cases[]{
        {false, false, 0.5f, 0.9f, 0.5f}, {false, true, 0.0f, 0.5f, 0.5f}, {true, false, 0.5f, 0.9f, 0.5f},
        {true, true, 0.9f, -0.5f, -0.5f}, {true, false, 0.0f, 0.9f, 0.0f},
    };
    for (const auto& c : cases)
    {
        auto line = makeLine (48000.0);
        auto signal = impulse (2000);
        std::vector<float> delayMs (2000, 10.0f), feedback (2000, c.feedbackBufferValue);
        for (unsigned long start = 0; start < signal.size(); start += 64)
        {
            auto p = writing (10.0f, c.feedbackConstant);
            p.feedbackBuffer = feedback.data() + start;
            p.feedbackIsBuffer = c.feedbackIsBuffer;
            p.delayBuffer = delayMs.data() + start;
            p.delayIsBuffer = c.delayIsBuffer;
            line.process (signal.data() + start, std::min<unsigned long> (64, signal.size() - start), 0, p);
        }
        const float first = signal[545], second = signal[1090];
        EXPECT_NEAR (first, 1.0f, 1.0e-4f);
        EXPECT_NEAR (second, c.expectedRatio, 1.0e-4f)
            << "delay buffer " << c.delayIsBuffer << ", feedback buffer " << c.feedbackIsBuffer;
        EXPECT_NEAR (signal[1635], c.expectedRatio * c.expectedRatio, 1.0e-4f);
    }
}

TEST (DelayLine, RecirculationKeepsTheRingsContentAndIgnoresTheInput)
{
    // 2 ms at 64 kHz is 128 samples exactly: the impulse comes round every 128 + 65 samples.
    auto line = makeLine (64000.0);
    // Writing 193 samples leaves the impulse in the ring at the position the next run reads first.
    auto first = impulse (193);
    run (line, first, 64, writing (2.0f));

    std::vector<float> later (2000, 0.3f);
    auto p = writing (2.0f);
    p.recirculate = true;
    run (line, later, 64, p);
    // While recirculating, the constant 0.3 input never enters: only the old impulse comes round,
    // at 0, 193, 386 and so on.
    for (size_t i = 0; i < later.size(); ++i)
        ASSERT_NEAR (later[i], (i % 193 == 0) ? 1.0f : 0.0f, 1.0e-6f) << "sample " << i;
}

TEST (DelayLine, WithoutWritingTheOutputIsTheSignalThatWouldBeWritten)
{
    struct Case
    {
        bool recirculate;
        float feedback, expectedFirst;
    };
    // The ring holds 1 at the read position of the first sample; the input is a constant 0.25.
    const Case cases[]{{false, 0.0f, 0.25f}, {true, 0.0f, 1.0f}, {false, 0.5f, 0.75f}};
    for (const auto& c : cases)
    {
        auto line = makeLine (48000.0);
        auto primer = impulse (545);
        run (line, primer, 64, writing (10.0f));
        std::vector<float> signal (64, 0.25f);
        DelayLineParameters p;
        p.delay = 10.0f;
        p.feedback = c.feedback;
        p.recirculate = c.recirculate;
        line.process (signal.data(), signal.size(), 0, p);
        // The input alone gives 0.25, recirculating gives the ring's 1, and feedback 0.5 gives
        // 0.25 + 0.5 × 1 = 0.75. The second sample reads the empty ring after the impulse, so it
        // is 0 when recirculating and the bare input otherwise.
        EXPECT_NEAR (signal[0], c.expectedFirst, 1.0e-4f)
            << "recirculate " << c.recirculate << ", feedback " << c.feedback;
        EXPECT_NEAR (signal[1], c.recirculate ? 0.0f : 0.25f, 1.0e-4f);
    }
}

TEST (DelayLine, TheFeedbackHookShapesOnlyWhatIsFedBack)
{
    class SilentFeedback : public DelayLine
    {
    public:
        // Zeroing the signal here removes only the fed-back copy. The first echo at 545 stays
        // intact, while the second at 1090, which would be 0.5, is gone.
        void preFeedbackProcess (float* signal, unsigned long frames, unsigned long) override
        {
            std::fill (signal, signal + frames, 0.0f);
        }
    };
    SilentFeedback line;
    // init is called directly, so this line keeps its default longest delay and interpolation.
    line.init (1, 48000.0);
    auto signal = impulse (1500);
    run (line, signal, 64, writing (10.0f, 0.5f));
    EXPECT_NEAR (signal[545], 1.0f, 1.0e-4f);
    EXPECT_NEAR (signal[1090], 0.0f, 1.0e-6f);
}

TEST (DelayLine, ChannelsHaveTheirOwnRings)
{
    auto line = makeLine (48000.0, 2);
    auto left = impulse (1000);
    std::vector<float> right (1000, 0.0f);
    // The right impulse at 10, with 1 ms raised to the 64-sample floor, must land at 10 + 129 =
    // 139, and the left one at 545. A shared ring would mix the two.
    right[10] = -1.0f;
    for (unsigned long start = 0; start < 1000; start += 64)
    {
        const auto n = std::min<unsigned long> (64, 1000 - start);
        line.process (left.data() + start, n, 0, writing (10.0f));
        line.process (right.data() + start, n, 1, writing (1.0f));
    }
    EXPECT_EQ (loudest (left), 545u);
    EXPECT_EQ (loudest (right), 10u + 65u + 64u);
    EXPECT_NEAR (right[139], -1.0f, 1.0e-4f);
}

TEST (DelayLine, ClearSilencesTheRingsAndKeepsThePositions)
{
    auto line = makeLine (48000.0);
    auto signal = impulse (100);
    run (line, signal, 50, writing (10.0f));
    // clear drops the impulse before it can come out at 545, so the next 1000 samples stay at 0.
    line.clear();
    std::vector<float> later (1000, 0.0f);
    run (line, later, 50, writing (10.0f));
    EXPECT_EQ (*std::max_element (later.begin(), later.end()), 0.0f);

    // The positions moved on by 100 samples: a new impulse still takes 545 samples.
    auto again = impulse (600);
    run (line, again, 50, writing (10.0f));
    EXPECT_EQ (loudest (again), 545u);
}

TEST (DelayLine, AZeroFrameCallChangesNothing)
{
    auto line = makeLine (48000.0);
    DelayLineParameters p;
    p.delayIsBuffer = true;
    p.feedbackIsBuffer = true;
    p.writeInput = true;
    float sample = 1.0f;
    // A zero-frame call with every buffer flag on must leave the sample alone and both positions
    // at their starting 4.
    line.process (&sample, 0, 0, p);
    EXPECT_EQ (sample, 1.0f);
    EXPECT_EQ (line.readers[0]->readPosition, 4);
    EXPECT_EQ (line.writers[0]->writePosition, 4);
}

TEST (DelayLine, CubicReadsAtOneDelayOrAtChangingDelaysEqualTheFormulaReadOnePointAtATime)
{
    // A ring of random values, read from every kind of start (the lap's end reached inside the span or not) at one
    // delay for the whole span and at a different delay per sample; every bit must equal the plain read.
    DelayWrite ring (48000.0f, 10.0f);
    // A lone writer for 10 ms at 48 kHz is filled with random values, so every read has known
    // neighbours.
    const int length = ring.ringLength;
    std::mt19937 random (5);
    std::uniform_real_distribution<float> values (-1.0f, 1.0f);
    for (auto& v : ring.ring)
        v = values (random);

    auto plainRead = [&] (const std::vector<float>& seconds, int readPosition, int frames)
    {
        // The longest usable delay is the ring length less the larger of frames and 67, the same
        // rule the longest-delay test checks through whole blocks.
        const auto longest = static_cast<float> (length - std::max (frames, 67));
        std::vector<float> out (static_cast<size_t> (frames));
        for (int i = 0; i < frames; ++i)
        {
            float d = seconds[static_cast<size_t> (i)] * 48000.0f;
            // NaN fails d > 64 and becomes 64, -1 s is raised to 64, and 20 s (960000 samples) is
            // lowered to longest.
            d = d > 64.0f ? d : 64.0f;
            d = d < longest ? d : longest;
            const auto whole = static_cast<int> (d);
            const float f = d - static_cast<float> (whole);
            // Positions below 4 wrap by one ring length, so the four points p down to p - 3 always
            // lie inside the ring's array. b, one behind p, is the base point and accounts for the
            // extra sample that cubic reads add.
            int p = readPosition + i - 64 - whole;
            if (p < 4)
                p += length;
            const float* s = ring.ring.data();
            const float a = s[p], b = s[p - 1], c = s[p - 2], e = s[p - 3];
            out[static_cast<size_t> (i)] =
                b + f * ((c - b) - (1.0f - f) * 0.166666701f *
                                       ((2.0f * a - 3.0f * b + e) + f * ((e - a) - 3.0f * (c - b))));
        }
        return out;
    };

    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Read positions include 0, which wraps at once, and positions near the end, so a span may
    // cross the ring's end or stay short of it.
    for (const int frames : {1, 3, 8, 67, 128})
        for (const int readPosition : {0, 4, 70, 131, 200, length - 130, length - 1})
            for (const float oneDelay : {0.0f, 0.00137f, 0.0052f, 1.0f, nan, -1.0f})
                for (const int change : {0, 1, 2}) // one delay; changing in range; changing past both ends too
                {
                    const bool changing = change != 0;
                    const float extremes[]{nan, -1.0f, 20.0f, 0.0f};
                    std::vector<float> seconds (static_cast<size_t> (frames), oneDelay);
                    // change 1 draws delays between 1.2 and 9.2 ms. change 2 also replaces every
                    // third sample with NaN, -1 s, 20 s and 0 in turn.
                    if (changing)
                        for (size_t i = 0; i < seconds.size(); ++i)
                            seconds[i] = change == 2 && i % 3 == 1 ? extremes[(i / 3) % 4]
                                                                   : 0.0012f + 0.008f * (values (random) + 1.0f) * 0.5f;
                    DelayRead reader (48000.0f);
                    reader.readPosition = readPosition;
                    std::vector<float> out (static_cast<size_t> (frames));
                    reader.process (seconds.data(), out.data(), &ring, frames);
                    const auto expected = plainRead (seconds, readPosition, frames);
                    // Comparing bytes rather than values demands identical floats, so the plain
                    // formula's order of operations is the reference.
                    ASSERT_EQ (std::memcmp (out.data(), expected.data(), out.size() * sizeof (float)), 0)
                        << frames << " frames from " << readPosition << ", delay " << oneDelay
                        << (changing ? ", changing" : "") << (change == 2 ? " past both ends" : "");
                    // The reader must advance by frames and wrap modulo the ring length.
                    EXPECT_EQ (reader.readPosition, (readPosition + frames) % length);
                }
}

TEST (DelayLine, DelayingAtOneTimeGivesTheBitsOfTheLineRunInSpansAtThatTime)
{
    std::mt19937 random (11);
    std::uniform_real_distribution<float> values (-1.0f, 1.0f);
    // Long enough to wrap the ring (about 5800 samples at 120 ms) a few times.
    std::vector<float> signal (20000);
    for (auto& s : signal)
        s = values (random);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Every combination of interpolation, span, block and delay must match bit for bit, including
    // -0, 500 ms past the 120 ms limit, and NaN.
    for (const int interpolation : {2, 1})
        for (const unsigned long span : {64ul, 128ul, 5ul})
            for (const unsigned long block : {1ul, 63ul, 64ul, 65ul, 512ul, 4096ul})
                for (const float delayMs : {0.0f, -0.0f, 1.3f, 60.71f, 119.9f, 120.0f, 500.0f, nan})
                {
                    auto reference = makeLine (48000.0, 1, 120.0f, interpolation);
                    auto line = makeLine (48000.0, 1, 120.0f, interpolation);
                    std::vector<float> expected = signal;
                    // The reference gets a buffer holding the constant delay, read from its start
                    // for each span since all its values are equal.
                    std::vector<float> delays (block, delayMs);
                    std::vector<float> out (signal.size());
                    for (unsigned long start = 0; start < signal.size(); start += block)
                    {
                        const unsigned long frames = std::min<unsigned long> (block, signal.size() - start);
                        for (unsigned long pos = 0; pos < frames; pos += span)
                        {
                            DelayLineParameters p;
                            p.delayBuffer = delays.data();
                            p.delayIsBuffer = true;
                            p.writeInput = true;
                            reference.process (expected.data() + start + pos, std::min (span, frames - pos), 0, p);
                        }
                        // processAtOneDelay gets input and output separately, along with the span
                        // size, and must equal the reference run span by span at the same constant
                        // delay.
                        line.processAtOneDelay (signal.data() + start, out.data() + start, frames, 0, delayMs, span);
                    }
                    ASSERT_EQ (std::memcmp (out.data(), expected.data(), out.size() * sizeof (float)), 0)
                        << "interpolation " << interpolation << ", spans of " << span << ", blocks of " << block
                        << ", " << delayMs << " ms";
                }
}
