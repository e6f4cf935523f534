/*
 * Exercises a DSP kernel through the TestKernel fixture. A user value passed to setParameter
 * becomes a requested ramp, the next bus-0 process call starts it, and each block's DSP values are
 * read back from the parameter's ramper buffer. Not-ramped parameters skip the ramper and reach
 * updateParameter at once, which the fixture records in updates. Kernels must run allocParameters
 * and initParameters before init, and PreparedKernel also runs init and setup so that blocks can
 * be processed. Other tests cover randomizing, modulation feedback and flags, clear requests, and
 * ramp requests racing with a second thread.
 */
#include "Common/Parameters/NoteConversion.h"
#include "Common/SharedValue.h"
#include "TestKernel.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <iterator>
#include <set>
#include <thread>
#include <vector>

using namespace test_kernel;

namespace
{
/** Runs blocks until total samples of the parameter's block are gathered. */
std::vector<float> render (TestKernel& kernel, unsigned long id, unsigned long total, unsigned long block = 64)
{
    // Each pass processes one block on bus 0, so the result can run past total by up to block - 1
    // samples. For example, total 4096 with blocks of 64 takes exactly 64 blocks, while total 1000
    // takes 16 blocks and returns 1024 samples.
    std::vector<float> out;
    while (out.size() < total)
    {
        kernel.process (block, 0, 0);
        // The buffer is read again after every call and its first block floats are appended, so
        // the result is the parameter's DSP values in time order.
        const float* b = kernel.parameter (id).value->ramper->buffer;
        out.insert (out.end(), b, b + block);
    }
    return out;
}

/** The index of the first sample from which the block stays at its last value. */
std::size_t settledAt (const std::vector<float>& samples)
{
    // Walks back from the end while the previous sample equals the last one, so {0.5, 0.8, 1, 1,
    // 1} gives 2 and a constant vector gives 0. The vector must not be empty.
    std::size_t i = samples.size() - 1;
    while (i > 0 && samples[i - 1] == samples.back())
        --i;
    return i;
}

struct PreparedKernel : TestKernel
{
    // The unrandomizable ids go to TestKernel. Then init runs with two channels, followed by
    // setup, so every test can call process straight away.
    explicit PreparedKernel (double rate = 44100.0, std::vector<std::int64_t> unrandomizable = {})
        : TestKernel (std::move (unrandomizable))
    {
        init (2, rate);
        setup();
    }
};
} // namespace

// 20 ms is 882 samples at 44100 Hz, 960 at 48000 Hz and 1920 at 96000 Hz. Each expected length is
// one less, and the kernel and its parameter list must agree on it.
TEST (DSPKernel, TheRampLengthIsOneSampleShortOf20MillisecondsAtTheCommonRates)
{
    struct Case
    {
        double rate;
        std::uint64_t samples;
    };
    for (const auto& c : {Case{44100.0, 881}, Case{48000.0, 959}, Case{96000.0, 1919}})
    {
        PreparedKernel kernel (c.rate);
        EXPECT_EQ (kernel.rampLength, c.samples) << c.rate;
        EXPECT_EQ (kernel.getParameters()->rampLength, c.samples) << c.rate;
        // nyquist is half the rate and inverseNyquist its float reciprocal, and both are compared
        // exactly.
        EXPECT_EQ (kernel.nyquist, static_cast<float> (c.rate / 2.0));
        EXPECT_EQ (kernel.inverseNyquist, 1.0f / static_cast<float> (c.rate / 2.0));
    }
}

TEST (DSPKernel, TheFirstBlockStartsAtEveryDefaultWithoutARamp)
{
    // The first block after setup must already sit at each default. Its first and 64th samples are
    // equal, so no ramp runs in from some other value.
    PreparedKernel kernel;
    kernel.process (64, 0, 0);

    struct Case
    {
        unsigned long id;
        float dspValue;
    };
    for (const auto& c : {Case{gainId, 0.5f}, Case{cutoffId, 69.0f}, Case{modeId, 0.5f}, Case{enabledId, 1.0f},
                          Case{listRateId, 1.0f}, Case{timeId, 100.0f}})
    {
        const float* b = kernel.parameter (c.id).value->ramper->buffer;
        EXPECT_NEAR (b[0], c.dspValue, 1e-4f) << "id " << c.id;
        EXPECT_EQ (b[0], b[63]) << "id " << c.id;
    }
    EXPECT_EQ (kernel.updates[syncRateId], 0.25f) << "not-ramped defaults reach updateParameter (1/4 bar)";
    EXPECT_EQ (kernel.updates[destinationId], 0.0f);
}

TEST (DSPKernel, AHostChangeRampsOverAtLeastTheRampLength)
{
    struct Case
    {
        unsigned long requested;
        std::size_t settled;
    };
    // Requests shorter than the ramp length are lengthened to 881 samples at 44100 Hz, while a
    // longer request of 2000 is kept. settledAt counts from the first rendered block, in which the
    // ramp begins.
    for (const auto& c : {Case{0, 881}, Case{100, 881}, Case{881, 881}, Case{2000, 2000}})
    {
        PreparedKernel kernel;
        // One block runs first so the ramp starts from the settled default of 0.5.
        kernel.process (64, 0, 0);
        kernel.startRamp (gainId, 100.0f, c.requested);
        const auto samples = render (kernel, gainId, 4096);
        // A user value of 100 on the gain ends at a DSP value of 1.0.
        EXPECT_EQ (samples.back(), 1.0f);
        EXPECT_EQ (settledAt (samples), c.settled) << "asked for " << c.requested;
    }

    PreparedKernel kernel;
    // Even without a block before it, a host change settles at the ramp length.
    kernel.setParameter (gainId, 0.0f);
    EXPECT_EQ (settledAt (render (kernel, gainId, 2048)), 881u);
}

TEST (DSPKernel, UserValuesTurnIntoDSPValuesAndBack)
{
    struct Case
    {
        unsigned long id;
        float user;
        float dsp;
        float readBack;
        float tolerance;
    };
    // Each case gives the user value set, the DSP value after 1024 samples, what getParameter
    // returns, and a tolerance. Out-of-range values are clamped: gain 150 becomes 100, time 20000
    // becomes 16000, and a cutoff of 10 Hz becomes 20 Hz.
    const std::vector<Case> cases{
        {gainId, 150.0f, 1.0f, 100.0f, 0.0f},     {gainId, -3.0f, 0.0f, 0.0f, 0.0f},
        {gainId, NAN, 1.0f, 100.0f, 0.0f}, // not a number is taken as the upper bound
        {cutoffId, 440.0f, 69.0f, 440.0f, 1e-2f}, {cutoffId, 10.0f, NoteConversion::note (20.0f), 20.0f, 1e-3f},
        {modeId, 2.6f, 1.0f, 2.0f, 0.0f},         {modeId, -1.0f, 0.25f, 0.0f, 0.0f},
        {modeId, 1.0f, 0.5f, 1.0f, 0.0f},         {stepsId, 2.5f, 3.0f, 2.5f, 0.0f}, // the target keeps what was asked
        {stepsId, -2.5f, -3.0f, -2.5f, 0.0f},     {timeId, 20000.0f, 16000.0f, 16000.0f, 0.0f},
        {listRateId, 4.0f, 0.1875f, 4.0f, 0.0f},
    };
    for (const auto& c : cases)
    {
        PreparedKernel kernel;
        kernel.setParameter (c.id, c.user);
        // 1024 samples outlast the 881-sample ramp, so the last sample is the settled DSP value.
        const auto samples = render (kernel, c.id, 1024);
        EXPECT_NEAR (samples.back(), c.dsp, c.tolerance) << "id " << c.id << " set to " << c.user;
        EXPECT_NEAR (kernel.getParameter (c.id), c.readBack, c.tolerance) << "id " << c.id << " set to " << c.user;
    }
}

TEST (DSPKernel, GetParameterReturnsTheTargetWhileTheRampRuns)
{
    PreparedKernel kernel;
    kernel.setParameter (gainId, 80.0f);
    kernel.process (64, 0, 0);
    EXPECT_FLOAT_EQ (kernel.getParameter (gainId), 80.0f);
    // The ramp runs from 0.5 towards 0.8, and after 64 of its 881 samples the buffer is still
    // below 0.6, while the target is already reported.
    EXPECT_LT (kernel.parameter (gainId).value->ramper->buffer[63], 0.6f);
}

TEST (DSPKernel, NotRampedParametersAreClampedStoredAndHandedOnAtOnce)
{
    PreparedKernel kernel;

    // syncRate is not ramped. The converted value is in updates as soon as setParameter returns,
    // while getParameter keeps the user value.
    kernel.setParameter (syncRateId, 4.0f);
    EXPECT_EQ (kernel.updates[syncRateId], 0.1875f) << "the rate 3/16 in bars";
    EXPECT_EQ (kernel.getParameter (syncRateId), 4.0f);

    kernel.setParameter (syncRateId, 0.0f);
    EXPECT_EQ (kernel.updates[syncRateId], 0.0f) << "Off";

    // 9 lies above the range and is stored as 4, then handed on just as a setting of 4 would be.
    kernel.setParameter (syncRateId, 9.0f);
    EXPECT_EQ (kernel.getParameter (syncRateId), 4.0f) << "clamped to the range";
    EXPECT_EQ (kernel.updates[syncRateId], 0.1875f);

    kernel.setParameter (destinationId, 2.0f);
    EXPECT_EQ (kernel.updates[destinationId], 2.0f);
    kernel.setParameter (destinationId, NAN);
    EXPECT_EQ (kernel.getParameter (destinationId), 3.0f) << "not a number is taken as the upper bound";
    EXPECT_TRUE (std::isnan (kernel.updates[destinationId].load())) << "the value is handed on as passed";
}

TEST (DSPKernel, IdsOutsideTheListAreIgnored)
{
    PreparedKernel kernel;
    // The update count is compared before and after, so none of the three calls may reach
    // updateParameter. idCount is one past the last id, 9999 lies far beyond it, and meterId is
    // ignored too even though it has feedback values.
    const int updates = kernel.updateCount;
    kernel.setParameter (idCount, 1.0f);
    kernel.setParameter (9999, 1.0f);
    kernel.setParameter (meterId, 1.0f);
    EXPECT_EQ (kernel.updateCount, updates);
    // Reading an unknown id gives 0, and looking up its DSP parameter gives null rather than
    // failing.
    EXPECT_EQ (kernel.getParameter (9999), 0.0f);
    EXPECT_EQ (kernel.getParameters()->getDSPParameter (9999), nullptr);
}

TEST (DSPKernel, AllocationMakesFeedbackBlocksFlagsAndABufferEntryForEveryId)
{
    // A plain TestKernel is enough here, because the allocation happens during construction,
    // before any init.
    TestKernel kernel;
    ASSERT_EQ (kernel.feedbackValues.size(), idCount);
    ASSERT_EQ (kernel.modulatedFlags.size(), idCount);
    EXPECT_NE (kernel.feedbackValues[gainId], nullptr);
    EXPECT_NE (kernel.feedbackValues[meterId], nullptr) << "an editor entry has the feedback values it declares";
    // stepsId gets no feedback block, so code reading feedback has to check each id for null.
    EXPECT_EQ (kernel.feedbackValues[stepsId], nullptr);
    const auto meterValues = kernel.getParameters()->parametersById[meterId]->valueCount;
    ASSERT_EQ (meterValues, 4);
    for (int i = 0; i < meterValues; ++i)
        EXPECT_EQ (kernel.feedbackValues[meterId][i], 0.0f) << "every declared value is allocated and cleared";
    for (auto* flag : kernel.modulatedFlags)
        EXPECT_FALSE (*flag);
    EXPECT_EQ (kernel.buffers.buffers.size(), idCount);
}

TEST (DSPKernel, DestinationsAreResolvedByNameAndNoneStaysUnbound)
{
    TestKernel kernel;
    // Destination 0 is the None entry and stays unbound. Entries 1 to 3 point at gain, cutoff and
    // mode, which the selector tests below rely on.
    const auto& destinations = kernel.group.destinations;
    EXPECT_EQ (destinations[0].parameter, nullptr);
    EXPECT_EQ (destinations[1].parameter, &kernel.parameter (gainId));
    EXPECT_EQ (destinations[2].parameter, &kernel.parameter (cutoffId));
    EXPECT_EQ (destinations[3].parameter, &kernel.parameter (modeId));
}

TEST (DSPKernelDeathTest, AParameterListWithAGapStopsTheProcess)
{
    struct GapList : ParameterList
    {
        // The list is sized for three ids, but only 0 and 2 are added and id 1 stays empty, so
        // allocParameters must abort with the message.
        GapList() : ParameterList (3)
        {
            add (0, "First", 0.0f, 1.0f, 0.0f, ParameterUnit::Plain, {}, 1.0f);
            add (2, "Third", 0.0f, 1.0f, 0.0f, ParameterUnit::Plain, {}, 1.0f);
        }
        std::vector<std::int64_t> getFavourites() override { return {}; }
    };
    struct GapKernel : DSPKernel
    {
        GapKernel() { allocParameters (new GapList()); }
        void clear() override {}
        void updateParameter (unsigned long, float) override {}
    };
    // The pattern lets any text, new lines included, lie between the message and DSPKernel.
    EXPECT_DEATH (GapKernel(), "Parameter not setted\\.(.|\n)*DSPKernel");
}

TEST (DSPKernelDeathTest, InitBeforeBothSetUpStepsStopsTheProcess)
{
    struct HalfBuiltKernel : DSPKernel
    {
        explicit HalfBuiltKernel (bool allocate)
        {
            // With allocate true only initParameters is left out, and with false both steps are.
            // init must abort in either case.
            if (allocate)
                allocParameters (new TestParameterList (&group, {}));
        }
        void clear() override {}
        void updateParameter (unsigned long, float) override {}
        ModulationDestinationGroup group;
    };
    const char* message = "You should call allocParameters\\(\\) at the beginning of child constructor and "
                          "initParameters\\(\\) at the end of child constructor\\.(.|\n)*DSPKernel";
    EXPECT_DEATH (HalfBuiltKernel (true).init (2, 44100.0), message);
    EXPECT_DEATH (HalfBuiltKernel (false).init (2, 44100.0), message);
}

TEST (DSPKernel, AClearRequestRunsOnceAtTheNextBlockOfAnyBus)
{
    PreparedKernel kernel;
    const int before = kernel.clearCount;
    // A request survives a zero-frame call, is carried out by the next non-empty block even on bus
    // 1, and then runs only once.
    kernel.requestClear();
    kernel.process (0, 0, 1);
    EXPECT_EQ (kernel.clearCount, before) << "a zero-frame call does nothing";
    kernel.process (64, 0, 1);
    EXPECT_EQ (kernel.clearCount, before + 1);
    kernel.process (64, 0, 0);
    EXPECT_EQ (kernel.clearCount, before + 1);
}

TEST (DSPKernel, OnlyBusZeroStartsRequestedRamps)
{
    PreparedKernel kernel;
    kernel.setParameter (gainId, 100.0f);
    // A block on bus 1 leaves the requested ramp pending. The following bus-0 block starts it and
    // uses 64 of its 881 samples, leaving 817.
    kernel.process (64, 0, 1);
    EXPECT_EQ (kernel.ramper (gainId).getRemaining(), 0u);
    kernel.process (64, 0, 0);
    EXPECT_EQ (kernel.ramper (gainId).getRemaining(), 881u - 64u);
}

TEST (DSPKernel, RandomizeDrawsEveryParameterItMayInItsDomainAndRequestsAClear)
{
    // gain and time are excluded from randomizing. clearRequested is reset after setup so that the
    // final check sees only the request made by randomize.
    PreparedKernel kernel (44100.0, {gainId, timeId});
    kernel.clearRequested = false;
    kernel.getRandomizeRandom().reseed (20261212);

    std::set<float> onOffValues;
    for (int round = 0; round < 200; ++round)
    {
        for (const auto& [p, v] : kernel.randomize())
        {
            ASSERT_NE (p->id, static_cast<int> (gainId));
            ASSERT_NE (p->id, static_cast<int> (timeId));
            ASSERT_GE (v, p->minValue) << p->name;
            ASSERT_LE (v, p->maxValue) << p->name;
            // Integer parameters must come out as whole numbers.
            if (p->unit == ParameterUnit::Integer)
            {
                ASSERT_EQ (v, std::round (v)) << p->name;
            }
            if (p->unit == ParameterUnit::OnOff)
                onOffValues.insert (v);
        }
    }
    EXPECT_EQ (onOffValues, (std::set<float>{0.0f, 1.0f}));
    EXPECT_TRUE (kernel.clearRequested);
}

TEST (DSPKernel, RandomizeRepeatsAfterTheSameSeedAndDiffersAfterAnother)
{
    PreparedKernel kernel;
    const auto draw = [&] (std::uint32_t seed)
    {
        kernel.getRandomizeRandom().reseed (seed);
        std::vector<float> values;
        for (const auto& entry : kernel.randomize())
            values.push_back (entry.second);
        return values;
    };
    const auto first = draw (7);
    // With nothing excluded, every DSP parameter gets one drawn value. Reseeding before each draw
    // makes the result depend on the seed alone.
    EXPECT_EQ (first.size(), kernel.getParameters()->dspParameters.size());
    EXPECT_EQ (draw (7), first);
    EXPECT_NE (draw (8), first);
}

TEST (DSPKernel, RandomizeDrawsThroughTheParameterTransform)
{
    // The cubic milliseconds curve puts half of all draws below 1/8 of the range.
    PreparedKernel kernel;
    kernel.getRandomizeRandom().reseed (3);
    int low = 0;
    const int rounds = 2000;
    for (int round = 0; round < rounds; ++round)
        for (const auto& [p, v] : kernel.randomize())
            if (p->id == static_cast<int> (timeId) && v < 2000.0f)
                ++low;
    // If draws are uniform before the transform, then cbrt(2000 / 16000) = cbrt(0.125) = 0.5.
    // About half of the 2000 rounds should therefore fall below 2000 ms, and the tolerance accepts
    // 45 to 55 percent.
    EXPECT_NEAR (static_cast<double> (low) / rounds, 0.5, 0.05);
}

TEST (DSPKernel, RandomizeHandsEachValueToTheProductWithTheValuesDrawnBefore)
{
    struct CountingKernel : TestKernel
    {
        // This kernel is only constructed, never prepared. The override makes time's value equal
        // the count of values drawn before it, which shows both the draw order and that earlier
        // draws are passed along.
        float getFineTunedRandomize (const std::map<int, float>& drawn, int id, float value) override
        {
            return id == static_cast<int> (timeId) ? static_cast<float> (drawn.size()) : value;
        }
    } kernel;
    for (const auto& [p, v] : kernel.randomize())
    {
        if (p->id == static_cast<int> (timeId))
        {
            EXPECT_EQ (v, 8.0f) << "eight parameters come before it in add order";
        }
    }
}

TEST (DSPKernel, FeedbackShowsModulatedValuesNormalisedRawOrThroughTheTransform)
{
    PreparedKernel kernel;
    kernel.process (64, 0, 0);

    // Reads an id's first feedback value through SharedValue, the same way the editor thread in
    // the threading test does.
    const auto feedback = [&] (unsigned long id) { return SharedValue::load (kernel.feedbackValues[id][0]); };
    EXPECT_FLOAT_EQ (feedback (gainId), 0.5f) << "50 of 0..100";
    EXPECT_NEAR (feedback (cutoffId), 69.0f, 1e-3f) << "raw: the note number of 440 Hz";
    EXPECT_FLOAT_EQ (feedback (modeId), 0.5f) << "index 1 of 0..2";
    // time is shown through its cube-root transform: 100 of 16000 ms gives about 0.184.
    EXPECT_NEAR (feedback (timeId), std::cbrt (100.0f / 16000.0f), 1e-5f);
    EXPECT_FLOAT_EQ (feedback (alwaysId), 0.25f);

    kernel.buffers[gainId][0] = 0.8f; // as modulation would
    // Only the first buffer sample was changed, and the shown gain follows it, so the feedback
    // reflects the buffers rather than the ramp.
    kernel.fillModulationFeedbacks (&kernel.buffers, kernel.modulated);
    EXPECT_FLOAT_EQ (feedback (gainId), 0.8f);
}

TEST (DSPKernel, FeedbackFollowsEachValueBackAndForthAndIsRewrittenEveryBlock)
{
    PreparedKernel kernel;
    kernel.process (64, 0, 0);
    const auto feedback = [&] (unsigned long id) { return SharedValue::load (kernel.feedbackValues[id][0]); };

    // Values as modulation leaves them in the first sample; a value may come back after another.
    const struct
    {
        float gain, time;
        float shownGain, shownTime;
    } blocks[] = {{0.8f, 1000.0f, 0.8f, std::cbrt (1000.0f / 16000.0f)},
                  {0.3f, 1000.0f, 0.3f, std::cbrt (1000.0f / 16000.0f)},
                  {0.8f, 100.0f, 0.8f, std::cbrt (100.0f / 16000.0f)},
                  {0.8f, 1000.0f, 0.8f, std::cbrt (1000.0f / 16000.0f)}};
    // Each pass writes new first samples, plants -1 in the gain feedback, and refills. The return
    // to 0.8 after 0.3, and to 1000 after 100, shows that a value seen before is written again
    // rather than skipped.
    for (std::size_t b = 0; b < std::size (blocks); ++b)
    {
        kernel.buffers[gainId][0] = blocks[b].gain;
        kernel.buffers[timeId][0] = blocks[b].time;
        kernel.feedbackValues[gainId][0] = -1.0f; // whatever stood there is replaced
        kernel.fillModulationFeedbacks (&kernel.buffers, kernel.modulated);
        EXPECT_FLOAT_EQ (feedback (gainId), blocks[b].shownGain) << "block " << b;
        EXPECT_NEAR (feedback (timeId), blocks[b].shownTime, 1e-5f) << "block " << b;
    }
}

TEST (DSPKernel, ParametersAreFlaggedModulatedWhileASelectorPointsAtThemOrAlways)
{
    PreparedKernel kernel;
    const auto flagged = [&] (unsigned long id) { return SharedValue::load (*kernel.modulatedFlags[id]); };

    kernel.process (64, 0, 0);
    EXPECT_FALSE (flagged (gainId)) << "the selector stands at None";
    EXPECT_FALSE (flagged (cutoffId));
    EXPECT_TRUE (flagged (alwaysId));

    // Setting the selector to 2 moves the flag to cutoff on the next block, and setting it back to
    // 1 moves it to gain and clears cutoff's flag.
    kernel.setParameter (destinationId, 2.0f);
    kernel.process (64, 0, 0);
    EXPECT_TRUE (flagged (cutoffId));
    EXPECT_FALSE (flagged (gainId));

    kernel.setParameter (destinationId, 1.0f);
    kernel.process (64, 0, 0);
    EXPECT_FALSE (flagged (cutoffId)) << "the flag follows the selector";
    EXPECT_TRUE (flagged (gainId));
}

TEST (DSPKernel, NoFeedbackIsWrittenWhileFeedbacksAreDisabled)
{
    PreparedKernel kernel;
    kernel.process (64, 0, 0);
    // With feedbacks off, 20 blocks of 64 (1280 samples, past the 881-sample ramp) leave the gain
    // feedback at its old 0.5. The -1 planted in time's slot stays untouched, and gain stays
    // unflagged although the selector points at it.
    kernel.feedbacksEnabled = false;

    kernel.setParameter (gainId, 90.0f);
    kernel.setParameter (destinationId, 1.0f);
    kernel.feedbackValues[timeId][0] = -1.0f;
    for (int block = 0; block < 20; ++block)
        kernel.process (64, 0, 0);

    EXPECT_FLOAT_EQ (kernel.feedbackValues[gainId][0], 0.5f);
    EXPECT_EQ (kernel.feedbackValues[timeId][0], -1.0f);
    EXPECT_FALSE (*kernel.modulatedFlags[gainId]);

    // A single enabled block brings both the feedback (90 of 100, shown as 0.9) and the flag up to
    // date.
    kernel.feedbacksEnabled = true;
    kernel.process (64, 0, 0);
    EXPECT_FLOAT_EQ (kernel.feedbackValues[gainId][0], 0.9f);
    EXPECT_TRUE (*kernel.modulatedFlags[gainId]);
}

TEST (DSPKernel, ASelectorIndexOutsideItsGroupFlagsNothing)
{
    PreparedKernel kernel;
    kernel.parameter (destinationId).setValue (7.0f, 0); // stored unchecked, as a preset could
    kernel.process (64, 0, 0);
    // An index of 7 lies past the four destinations, so no parameter is flagged.
    for (unsigned long id : {gainId, cutoffId, modeId})
        EXPECT_FALSE (*kernel.modulatedFlags[id]);
}

TEST (DSPKernel, ParameterChangesFromAnotherThreadWhileBlocksRunEndAtTheLastValue)
{
    // Many short rounds: in each the editor sends two values with a varying pause between them while the audio
    // thread runs blocks as fast as it can (most of them empty, which still start requested ramps), so that the
    // second value lands, in some rounds, just while a block starts the ramp toward the first. After each round
    // the last value must be the one that stands.
    constexpr int rounds = 4000;
    // First values run from 0 to 49 and last values from 50 to 99, so within a round the two never
    // coincide and a lost last value is always visible.
    const auto firstValue = [] (int round) { return static_cast<float> (round % 50); };
    const auto lastValue = [] (int round) { return static_cast<float> (50 + round % 50); };

    PreparedKernel kernel;
    // sent holds the last round whose two gain changes are done, and checked the last round the
    // audio side has verified. Both start at -1, so round 0 waits on both sides.
    std::atomic<int> sent{-1};
    std::atomic<int> checked{-1};

    std::thread editor (
        [&]
        {
            for (int round = 0; round < rounds; ++round)
            {
                // Changes to other parameters, and reads of gain's value, feedback and flag, add
                // traffic on the same kernel in every round.
                kernel.setParameter (modeId, static_cast<float> (round % 3));
                kernel.setParameter (syncRateId, static_cast<float> (round % 5));
                (void)kernel.getParameter (gainId);
                (void)SharedValue::load (kernel.feedbackValues[gainId][0]);
                (void)SharedValue::load (*kernel.modulatedFlags[gainId]);

                kernel.setParameter (gainId, firstValue (round));
                // The volatile counter keeps the busy pause from being removed, so the gap between
                // the two changes varies from 0 to 63 iterations.
                for (volatile int pause = round % 64; pause > 0; --pause)
                {
                }
                kernel.setParameter (gainId, lastValue (round));
                // The release store makes both setParameter calls visible to the audio side's
                // acquire load before it checks the ramp.
                sent.store (round, std::memory_order_release);
                // The editor waits for the check, so no round's changes overlap those of the next
                // round.
                while (checked.load (std::memory_order_acquire) != round)
                    std::this_thread::yield();
            }
        });

    int lost = 0;
    int firstLost = -1;
    for (int round = 0; round < rounds; ++round)
    {
        for (int idle = 0; sent.load (std::memory_order_acquire) != round; ++idle)
        {
            // Only one call in eight runs 16 frames; all the others run none.
            kernel.process (idle % 8 == 0 ? 16 : 0, 0, 0);
            if (idle % 256 == 255)
                std::this_thread::yield(); // lets a starved editor run on a crowded machine
        }
        // Once the editor is done, one more 16-frame block must have started a ramp whose target
        // and end are the last value times 0.01. For example, round 7 ends at 57, so the ramp must
        // end at 0.57.
        kernel.process (16, 0, 0);
        const float expected = lastValue (round) * 0.01f;
        if (kernel.ramper (gainId).getTarget() != expected || kernel.ramper (gainId).getEnd() != expected)
        {
            // lost counts every failing round, but only the first is kept for the message.
            if (lost++ == 0)
                firstLost = round;
        }
        checked.store (round, std::memory_order_release);
    }
    editor.join();

    EXPECT_EQ (lost, 0) << "first in round " << firstLost;
    // 2048 samples outlast the ramp. The final round's last value is 50 + 3999 % 50 = 99, so the
    // gain ends at 0.99.
    const auto samples = render (kernel, gainId, 2048);
    EXPECT_EQ (samples.back(), lastValue (rounds - 1) * 0.01f);
    EXPECT_NEAR (kernel.getParameter (gainId), lastValue (rounds - 1), 1e-4f);
}

TEST (DSPKernel, ResetForgetsRampRequestsNotYetStarted)
{
    PreparedKernel kernel;
    // reset between the request and the block drops the pending ramp. Nothing remains, and the
    // block stays at the default 0.5.
    kernel.setParameter (gainId, 100.0f);
    kernel.reset();
    kernel.process (64, 0, 0);
    EXPECT_EQ (kernel.ramper (gainId).getRemaining(), 0u);
    EXPECT_EQ (kernel.ramper (gainId).buffer[63], 0.5f);
}
