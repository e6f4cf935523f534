/*
 * Checks ParameterRamper, which turns target values into per-sample blocks. startRamp begins a
 * ramp at once. requestRamp leaves a ramp pending until the next prepare. getAndStep hands out a
 * block and reports whether that block was rewritten. readBlocks drains blocks into one vector,
 * and LateRequest uses the static afterRequestRead hook to slip a second request into prepare,
 * between its read of the pending request and the start of the ramp.
 */
#include "Common/Parameters/ParameterRamper.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
/** Reads blocks until total samples are gathered; also records whether each block reported a change. */
std::vector<float> readBlocks (ParameterRamper& ramper, unsigned long block, unsigned long total,
                               std::vector<bool>* changes = nullptr)
{
    // Whole blocks are appended, so the result passes total when total is not a multiple of block;
    // every caller here passes a multiple.
    std::vector<float> out;
    while (out.size() < total)
    {
        // Reset for every block: the zero-frame case shows getAndStep can leave the flag as it
        // found it, so without this one block's change would carry into the next entry.
        bool changed = false;
        const float* b = ramper.getAndStep (block, changed);
        out.insert (out.end(), b, b + block);
        if (changes != nullptr)
            changes->push_back (changed);
    }
    return out;
}

// The hook lambda captures nothing, so the value it requests is kept here at file scope.
float lateValue = 0.0f;

/** Makes one request for value from inside the next prepare(), between its read of the target and its
    ramp start: where another thread's request can land. */
struct LateRequest
{
    explicit LateRequest (float value)
    {
        lateValue = value;
        ParameterRamper::afterRequestRead = [] (ParameterRamper& r)
        {
            // Clearing the hook before requesting makes it fire once, so the later prepare calls
            // in the same case run without another late request.
            ParameterRamper::afterRequestRead = nullptr;
            r.requestRamp (lateValue, 64);
        };
    }
    // Clears the hook even when no prepare ran, so it cannot reach the next case or test.
    ~LateRequest() { ParameterRamper::afterRequestRead = nullptr; }
    LateRequest (const LateRequest&) = delete;
    LateRequest& operator= (const LateRequest&) = delete;
};
} // namespace

// Sample i is i/881 up to sample 881, which is exactly 1. Blocks 0 and 1 ramp, block 2 (samples
// 1024 to 1535) is the single refill with the steady value, and block 3 reports no change.
TEST (ParameterRamper, ARampOf881SamplesReadInBlocksOf512EndsExactlyAtItsTargetAndThenReportsOneRefill)
{
    ParameterRamper ramper;
    ramper.startRamp (1.0f, 881, false);

    std::vector<bool> changes;
    const auto out = readBlocks (ramper, 512, 4 * 512, &changes);

    EXPECT_EQ (out[0], 0.0f);
    EXPECT_NEAR (out[1], 1.0f / 881.0f, 1e-6f);
    EXPECT_NEAR (out[511], 511.0f / 881.0f, 1e-5f);
    for (std::size_t i = 1; i < out.size(); ++i)
    {
        ASSERT_GE (out[i], out[i - 1]) << "at sample " << i;
        ASSERT_LE (out[i], 1.0f) << "at sample " << i;
    }
    for (std::size_t i = 881; i < out.size(); ++i)
        ASSERT_EQ (out[i], 1.0f) << "at sample " << i;

    EXPECT_EQ (changes, (std::vector<bool>{true, true, true, false}));
    EXPECT_EQ (ramper.getRemaining(), 0u);
}

TEST (ParameterRamper, ARampStartedMidRampBendsWithoutAJump)
{
    ParameterRamper ramper;
    ramper.startRamp (1.0f, 1000, false);
    const auto first = readBlocks (ramper, 300, 300);

    ramper.startRamp (-1.0f, 500, false);
    const auto second = readBlocks (ramper, 100, 600);

    const float firstStep = 1.0f / 1000.0f;
    // The second ramp starts from 0.3, the value the first would have produced next (299/1000 +
    // 1/1000), so it falls by (0.3 + 1) / 500 = 0.0026 per sample and lands exactly on -1 at
    // sample 500.
    const float secondStep = (first.back() + firstStep + 1.0f) / 500.0f;
    EXPECT_NEAR (second[0], first.back() + firstStep, 1e-5f) << "continues where the first ramp stood";
    for (std::size_t i = 1; i < 500; ++i)
        ASSERT_NEAR (second[i] - second[i - 1], -secondStep, 1e-5f) << "at sample " << i;
    EXPECT_EQ (second[500], -1.0f);
    EXPECT_EQ (second.back(), -1.0f);
}

TEST (ParameterRamper, IntegerRampsRoundHalvesAwayFromZeroWhileTheTargetKeepsTheRequest)
{
    struct Case
    {
        float request;
        float reached;
    };
    // Endpoints round halves away from zero, so 2.5 goes to 3 and -0.5 to -1, while 2.4999 is
    // below the half and goes to 2; getTarget still returns the unrounded request.
    for (const auto& c :
         {Case{2.5f, 3.0f}, Case{-2.5f, -3.0f}, Case{2.4999f, 2.0f}, Case{-0.5f, -1.0f}, Case{7.0f, 7.0f}})
    {
        ParameterRamper ramper;
        ramper.startRamp (c.request, 10, true);
        const auto out = readBlocks (ramper, 16, 16);
        EXPECT_EQ (out.back(), c.reached) << "asked for " << c.request;
        EXPECT_EQ (ramper.getTarget(), c.request);
    }
}

TEST (ParameterRamper, AZeroSampleRampJumpsAndForcesTheNextBlockToRefill)
{
    ParameterRamper ramper;
    readBlocks (ramper, 64, 64);
    bool changed = false;
    // The first block filled the buffer, so this second one, with nothing moving and the same
    // length, has nothing to rewrite.
    ramper.getAndStep (64, changed);
    ASSERT_FALSE (changed) << "a steady buffer is not rewritten";

    ramper.startRamp (0.75f, 0, false);
    const float* b = ramper.getAndStep (64, changed);
    EXPECT_TRUE (changed);
    for (int i = 0; i < 64; ++i)
        ASSERT_EQ (b[i], 0.75f);
}

TEST (ParameterRamper, ASteadyBufferIsRefilledWhenTheBlockLengthChanges)
{
    ParameterRamper ramper (0.5f);
    bool changed = false;
    ramper.getAndStep (32, changed);
    changed = false;
    const float* b = ramper.getAndStep (64, changed);
    EXPECT_TRUE (changed);
    EXPECT_EQ (b[63], 0.5f);
}

TEST (ParameterRamper, AZeroFrameReadLeavesTheRampAndTheChangeFlagAlone)
{
    ParameterRamper ramper;
    ramper.startRamp (1.0f, 100, false);
    bool changed = false;
    ramper.getAndStep (0, changed);
    EXPECT_FALSE (changed);
    EXPECT_EQ (ramper.getRemaining(), 100u);
}

TEST (ParameterRamper, ARequestedRampStartsAtTheNextPrepareOverTheLongerOfBothLengths)
{
    struct Case
    {
        unsigned long requested;
        unsigned long prepared;
        std::uint64_t expected;
    };
    // 2000 over 881 keeps 2000, 100 under 881 becomes 881, and a zero-length request still ramps
    // for 959 samples.
    for (const auto& c : {Case{2000, 881, 2000}, Case{100, 881, 881}, Case{0, 959, 959}})
    {
        ParameterRamper ramper;
        ramper.requestRamp (1.0f, c.requested);
        EXPECT_EQ (ramper.getRemaining(), 0u) << "nothing moves before the audio side prepares";
        ramper.prepare (c.prepared, false);
        EXPECT_EQ (ramper.getRemaining(), c.expected);
        ramper.prepare (c.prepared, false);
        EXPECT_EQ (ramper.getRemaining(), c.expected) << "one request starts one ramp";
    }
}

TEST (ParameterRamper, FinishEndsARequestedRampAtItsRoundedTarget)
{
    ParameterRamper ramper;
    ramper.requestRamp (2.5f, 500);
    // With integer rounding on, the pending 2.5 lands with no ramp left and reads as 3 from the
    // first sample.
    ramper.finish (true);
    ramper.prepare (881, true);
    EXPECT_EQ (ramper.getRemaining(), 0u);
    EXPECT_EQ (readBlocks (ramper, 8, 8).front(), 3.0f);
}

TEST (ParameterRamper, ARequestArrivingWhilePrepareStartsThePreviousOneIsTheOneThatStands)
{
    struct Case
    {
        bool integer;
        float first;
        float last;
        float lastEnd;
    };
    for (const auto& c : {Case{false, 1.0f, 2.0f, 2.0f}, Case{true, 1.0f, 2.5f, 3.0f}})
    {
        // Made before the ramper so the hook is set when the first prepare runs; in the integer
        // case the late 2.5 must end at 3 while getTarget keeps 2.5.
        const LateRequest late (c.last);
        ParameterRamper ramper;
        ramper.requestRamp (c.first, 64);
        ramper.prepare (64, c.integer);
        ASSERT_EQ (ParameterRamper::afterRequestRead, nullptr) << "the late request was made";
        EXPECT_EQ (ramper.getEnd(), c.first) << "the block already begun ramps toward the request it read";

        ramper.prepare (64, c.integer);
        EXPECT_EQ (ramper.getTarget(), c.last) << c.integer;
        EXPECT_EQ (ramper.getEnd(), c.lastEnd) << c.integer;
        EXPECT_EQ (readBlocks (ramper, 64, 256).back(), c.lastEnd) << c.integer;
    }
}
