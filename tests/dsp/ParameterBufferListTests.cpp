/*
 * Exercises ParameterBufferList with a three-parameter list in which parameter 1 is modulated.
 * checkOutBuffers hands out an unmodulated parameter's ramp buffer directly, and a modulated one
 * gets a per-block copy, optionally one per voice. The fixture sizes the buffer list, marks the
 * modulated parameter and prepares the list before the tests check out blocks. Further tests cover
 * the fallback for out-of-range voices, reads from the last played voice, ids with no entry or no
 * ramper, and readBuffer's choice between the copy and its source.
 */
#include "Common/Parameters/Parameter.h"
#include "Common/Parameters/ParameterBufferList.h"
#include "Common/Parameters/ParameterList.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
class List : public ParameterList
{
public:
    List() : ParameterList (3)
    {
        // Parameters 0 and 1 are ramped. Switch is NotRamped, so it gets no ramper and no ramp
        // buffer.
        add (0, "Plain", 0.0f, 1.0f, 0.0f, ParameterUnit::Plain, {}, 1.0f);
        add (1, "Modulated", 0.0f, 1.0f, 0.0f, ParameterUnit::Plain, {}, 1.0f);
        add (2, "Switch", 0.0f, 1.0f, 0.0f, ParameterUnit::Plain, {NotRamped}, 1.0f);
    }
    std::vector<std::int64_t> getFavourites() override { return {}; }
};

/** A list whose parameter 1 is modulated, over the given voices (per voice when voices > 1). */
struct Fixture
{
    explicit Fixture (std::uint64_t voices = 1)
    {
        buffers.checkSize (2);
        // Only parameter 1 is modulated, and it is modulated per voice only when there is more
        // than one voice.
        buffers.setModulatedParameters ({{1, voices > 1}}, voices);
        list.prepareParameters();
    }

    // The ramper's own buffer, against which the handed-out pointers are compared.
    float* ramp (int id) { return list.getDSPParameter (id)->value->ramper->buffer; }

    List list;
    ParameterBufferList buffers;
};
} // namespace

TEST (ParameterBufferList, AnUnmodulatedParameterHandsOutItsRampBufferItself)
{
    Fixture f;
    f.list.checkOutBuffers (64, &f.buffers);
    EXPECT_EQ (f.buffers[0], f.ramp (0));
    // Voice 3 lies beyond the single voice, yet the unmodulated parameter still returns the same
    // ramp buffer.
    EXPECT_EQ (f.buffers.getBuffer (3, 0), f.ramp (0));
}

TEST (ParameterBufferList, AModulatedParameterGetsAStableCopyRefreshedOncePerBlock)
{
    Fixture f;
    f.list.getDSPParameter (1)->setValue (0.5f, 0);
    f.list.checkOutBuffers (64, &f.buffers);

    float* copy = f.buffers[1];
    ASSERT_NE (copy, f.ramp (1));
    // The copy holds 0.5 throughout: sample 63 is checked here and sample 0 below.
    EXPECT_EQ (copy[63], 0.5f);

    copy[0] += 1.0f; // modulation adds into the copy
    EXPECT_EQ (f.buffers[1][0], 1.5f) << "the copy is made once per block";
    EXPECT_EQ (f.ramp (1)[0], 0.5f) << "the ramp buffer stays untouched";

    f.list.checkOutBuffers (64, &f.buffers);
    EXPECT_EQ (f.buffers[1], copy) << "the same buffer from block to block";
    EXPECT_EQ (copy[0], 0.5f) << "refreshed from the new block, even when the ramp did not change";
}

TEST (ParameterBufferList, AVoiceBeyondTheVoiceCountUsesVoiceZero)
{
    Fixture f (2);
    f.list.checkOutBuffers (16, &f.buffers);
    EXPECT_TRUE (f.buffers.isParameterModulatedPerVoice (1));
    // With two voices, voice 1 has its own copy, while voices 2 and 99 fall back to voice 0's
    // copy.
    EXPECT_NE (f.buffers.getBuffer (1, 1), f.buffers.getBuffer (0, 1));
    EXPECT_EQ (f.buffers.getBuffer (2, 1), f.buffers.getBuffer (0, 1));
    EXPECT_EQ (f.buffers.getBuffer (99, 1), f.buffers.getBuffer (0, 1));
}

TEST (ParameterBufferList, TheModulatedValueComesFromTheLastPlayedVoiceOnlyWhenPerVoice)
{
    Fixture f (2);
    f.list.checkOutBuffers (16, &f.buffers);
    f.buffers.getBuffer (1, 1)[5] = 0.25f;
    f.buffers.setLastPlayedVoice (1);
    // A per-voice read takes the last played voice's copy. The other read takes voice 0, which
    // still holds the default of 0.
    EXPECT_EQ (f.buffers.getModulatedValue ({1, true}, 5), 0.25f);
    EXPECT_EQ (f.buffers.getModulatedValue ({1, false}, 5), 0.0f);
}

TEST (ParameterBufferList, AMissingEntryIsNeitherCreatedNorWrittenOnTheAudioPath)
{
    ParameterBufferList buffers;
    float block[4]{};
    // Id 5 has no entry in an empty list, so the write is dropped and no entry appears.
    buffers.writeAt (5, block, true, 4);
    EXPECT_EQ (buffers.getBuffer (0, 5), nullptr);
    EXPECT_EQ (buffers.getModulatedValue ({5, false}, 0), 0.0f);
    EXPECT_TRUE (buffers.buffers.empty());
}

TEST (ParameterBufferList, AParameterWithoutRamperLeavesItsEntryWithoutABlockEvenWhenModulated)
{
    Fixture f;
    // Id 2 is marked as modulated, but without a ramper its entry gets no buffer and reads as 0.
    f.buffers.setModulatedParameters ({{2, false}}, 1);
    f.list.checkOutBuffers (64, &f.buffers);
    EXPECT_EQ (f.buffers[2], nullptr);
    EXPECT_EQ (f.buffers.getModulatedValue ({2, false}, 0), 0.0f);
}

TEST (ParameterBufferList, ReadingAModulatedParameterGivesTheCopyOnlyOnceModulationWroteThisBlock)
{
    Fixture f (2);
    f.list.getDSPParameter (1)->setValue (0.5f, 0);
    f.list.checkOutBuffers (64, &f.buffers);
    EXPECT_EQ (f.buffers.readBuffer (0, 0), f.ramp (0)) << "unmodulated";
    EXPECT_EQ (f.buffers.readBuffer (0, 7), nullptr) << "no entry";
    // Until a copy has been taken with getBuffer in this block, readBuffer returns the ramp
    // buffer.
    EXPECT_EQ (f.buffers.readBuffer (0, 1), f.ramp (1)) << "no copy made yet: the source";

    float* copy = f.buffers.getBuffer (1, 1);
    copy[3] += 1.0f;
    // Once voice 1's copy has been taken and changed, readBuffer for voice 1 returns it, with the
    // added modulation.
    EXPECT_EQ (f.buffers.readBuffer (1, 1), copy);
    EXPECT_EQ (f.buffers.readBuffer (1, 1)[3], 1.5f);
    EXPECT_EQ (f.buffers.readBuffer (0, 1), f.ramp (1)) << "another voice's copy is not this one's";

    f.list.checkOutBuffers (64, &f.buffers);
    EXPECT_EQ (f.buffers.readBuffer (1, 1), f.ramp (1)) << "last block's copy is stale";
    EXPECT_EQ (f.buffers.readBuffer (1, 1)[3], 0.5f);
}
