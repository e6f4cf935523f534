/*
 * Tests ModulationHelper::processDestinations, which adds modulator × amount into destination
 * blocks in place. It covers each domain a destination can work in: plain, hertz, note numbers,
 * normalised through a transform pair, and list or integer index. Routing bundles one destination
 * with its target, modulator, amount and scratch blocks and runs the whole-block call. Later tests
 * compare that call, bit for bit, with overloads that process only the first written samples, one
 * sample at a time, or every stride-th sample. They also compare it with routing into a parameter
 * voice copy held in a ParameterBufferList.
 */
#include "Common/Math/SignalProcessing.h"
#include "Common/Parameters/GenericTemplates.h"
#include "Common/Parameters/ModulationHelper.h"
#include "Common/Parameters/Parameter.h"
#include "Common/Parameters/ParameterBufferList.h"
#include "Common/Parameters/ParameterTemplate.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace
{
// Block length used by Routing; the later tests pick their own lengths.
constexpr unsigned long frames = 64;

/** One destination over a block given directly, a source block and an amount block. */
struct Routing
{
    // Fills each block with one value. group.add gives the single destination range 1 and limits
    // 0..1, and its buffer points at target, so running modulates target in place.
    Routing (float targetValue, float modulatorValue, float amountValue)
        : target (frames, targetValue), modulator (frames, modulatorValue), amount (frames, amountValue), work (frames)
    {
        group.add ("Target", 1.0f, false, false, 0.0f, 1.0f);
        destination().buffer = target.data();
    }

    ModulationDestination& destination() { return group.destinations[0]; }

    // The pair holds the destination index and its amount block. work is scratch that the helper
    // may overwrite.
    void run (bool unipolar = false, float scale = 1.0f, int index = 0)
    {
        ModulationHelper::processDestinations ({index, amount.data()}, frames, modulator.data(), work.data(), &group,
                                               unipolar, scale);
    }

    ModulationDestinationGroup group;
    std::vector<float> target, modulator, amount, work;
};

::testing::AssertionResult allEqual (const std::vector<float>& block, float v, float tolerance = 0.0f)
{
    // The negated comparison also fails on a NaN sample, since every comparison with NaN is false.
    for (std::size_t i = 0; i < block.size(); ++i)
        if (! (std::fabs (block[i] - v) <= tolerance))
            return ::testing::AssertionFailure() << "sample " << i << " is " << block[i] << ", not " << v;
    return ::testing::AssertionSuccess();
}
} // namespace

TEST (ModulationRouting, AHertzDestinationAddsInHertzAndReturnsToNoteNumbers)
{
    // Note 69 becomes 440 Hz, the route adds 440 × amount 1 × range 1, and the resulting 880 Hz
    // becomes note 81. The same route with a maximum of 75 stops at 75.
    Routing r (69.0f, 440.0f, 1.0f); // note 69 is 440 Hz
    r.destination().modulateInHertz = true;
    r.destination().maxValue = 200.0f;
    r.run();
    EXPECT_TRUE (allEqual (r.target, 81.0f, 1e-3f)) << "880 Hz is note 81";

    Routing clipped (69.0f, 440.0f, 1.0f);
    clipped.destination().modulateInHertz = true;
    clipped.destination().maxValue = 75.0f;
    clipped.run();
    EXPECT_TRUE (allEqual (clipped.target, 75.0f));
}

TEST (ModulationRouting, ANoteDestinationAddsInNoteNumbersAndReturnsToHertz)
{
    // Here the target is in hertz. 12 notes are added to note 69 (440 Hz), giving note 81, which
    // converts back to 880 Hz within 0.05 Hz.
    Routing r (440.0f, 12.0f, 1.0f);
    r.destination().modulateInNotes = true;
    r.destination().maxValue = 20000.0f;
    r.run();
    EXPECT_TRUE (allEqual (r.target, 880.0f, 0.05f));
}

TEST (ModulationRouting, AnIndexDestinationMovesOnlyByWholeSteps)
{
    ParameterTemplate t;
    t.maxValue = 4.0f;
    t.unit = ParameterUnit::Integer;
    t.values = {10.0f, 20.0f, 30.0f, 40.0f, 50.0f};
    Parameter list (0, "Steps", t, 0.0f, 0);

    struct Case
    {
        float modulation, result;
    };
    // Target 20 sits at index 1 of the list. The modulation is added to the index, which is
    // rounded and held to 0..4: 1.4 → 20, 1.6 → 30, 0.4 → 10, 10 → 50.
    for (const auto& c : {Case{0.4f, 20.0f}, Case{0.6f, 30.0f}, Case{-0.6f, 10.0f}, Case{9.0f, 50.0f}})
    {
        Routing r (20.0f, c.modulation, 1.0f);
        r.destination().isIndex = true;
        r.destination().parameter = &list;
        r.destination().minValue = 10.0f;
        r.destination().maxValue = 50.0f;
        r.run();
        EXPECT_TRUE (allEqual (r.target, c.result)) << "a modulation of " << c.modulation << " index";
    }
}

TEST (ModulationRouting, AUnipolarSourceSpansABipolarDestinationFromItsBottom)
{
    struct Case
    {
        float modulator, result;
    };
    // k = scale 2 × range 0.1 = 0.2; the unipolar 0..1 becomes -k..k.
    for (const auto& c : {Case{0.0f, 0.3f}, Case{0.5f, 0.5f}, Case{1.0f, 0.7f}})
    {
        // A minimum of -1 keeps the downward half of the swing from being clipped.
        Routing r (0.5f, c.modulator, 1.0f);
        r.destination().bipolar = true;
        r.destination().range = 0.1f;
        r.destination().minValue = -1.0f;
        r.run (true, 2.0f);
        EXPECT_TRUE (allEqual (r.target, c.result, 1e-6f)) << "modulator " << c.modulator;
    }
}

TEST (ModulationRouting, ASilentAmountOrModulatorLeavesTheTargetUntouchedAndUnclipped)
{
    // Amount is zero everywhere, so target 5 stays even though it lies above maxValue 1: a silent
    // block is not clipped.
    Routing silentAmount (5.0f, 1.0f, 0.0f);
    silentAmount.run();
    EXPECT_TRUE (allEqual (silentAmount.target, 5.0f));

    // A unipolar source that is zero throughout would map to -k, yet it counts as silent and the
    // target stays at 5.
    Routing silentModulator (5.0f, 0.0f, 1.0f);
    silentModulator.run (true);
    EXPECT_TRUE (allEqual (silentModulator.target, 5.0f));

    // Silent everywhere except sample 10, where the result is 0.5 + 0.25 × 1 = 0.75.
    Routing zeroFirstOnly (0.5f, 0.0f, 0.0f);
    zeroFirstOnly.amount[10] = 1.0f;
    zeroFirstOnly.modulator[10] = 0.25f;
    zeroFirstOnly.run();
    EXPECT_EQ (zeroFirstOnly.target[10], 0.75f) << "a block that starts at zero is not silent as a whole";
}

TEST (ModulationRouting, ANormalisedDestinationTakesTheAmountAsAPercentageOfItsRange)
{
    struct Case
    {
        float amount, result;
    };
    // 2000 normalises to 0.5. Amount 50 adds 0.5, giving 1 → 16000; -50 gives 0 → 0; 25 gives
    // 0.75³ × 16000 = 6750. Scale 7 is not applied either, or 25 would have reached 16000 as well.
    for (const auto& c : {Case{50.0f, 16000.0f}, Case{-50.0f, 0.0f}, Case{25.0f, 6750.0f}})
    {
        Routing r (2000.0f, 1.0f, c.amount); // 2000 ms sits at 0.5 of the cubic 0..16000 range
        r.destination().toNormalised = GenericTemplates::invertPowThree;
        r.destination().fromNormalised = GenericTemplates::powThree;
        r.destination().range = 123.0f; // ignored once the amount is a percentage
        r.destination().maxValue = 16000.0f;
        r.run (false, 7.0f);
        EXPECT_TRUE (allEqual (r.target, c.result, 0.5f)) << "amount " << c.amount;
    }
}

TEST (ModulationRouting, AnIndexOutsideTheGroupOrADestinationWithoutBlockDoesNothing)
{
    // The group holds one destination, so only index 0 is valid; -1, 1 and 7 leave the target
    // alone.
    for (int index : {-1, 1, 7})
    {
        Routing r (0.5f, 1.0f, 1.0f);
        r.run (false, 1.0f, index);
        EXPECT_TRUE (allEqual (r.target, 0.5f)) << "index " << index;
    }

    Routing unbound (0.5f, 1.0f, 1.0f);
    // With neither a buffer nor a bufferList, the destination has nowhere to write.
    unbound.destination().buffer = nullptr;
    unbound.run();
    EXPECT_TRUE (allEqual (unbound.target, 0.5f));
}

TEST (ModulationRouting, SourcesOnOneDestinationAddUpInTheParameterVoiceCopy)
{
    Parameter p (4, "Depth", 0.0f, 1.0f, 0.0f, ParameterUnit::Plain, {}, 1.0f);
    p.setValue (0.25f, 0);
    ParameterBufferList buffers;
    // Parameter 4 gets a per-voice copy in buffers. writeAt hands it the parameter's checked-out
    // block, which holds 0.25.
    buffers.setModulatedParameters ({{4, false}}, 1);
    bool changed = false;
    float* block = p.checkoutValue (frames, &changed);
    buffers.writeAt (4, block, changed, frames);

    // Each run adds 0.25 × 1 into the copy, so two runs give 0.25 + 0.25 + 0.25 = 0.75. The
    // parameter's ramp buffer keeps 0.25.
    Routing r (0.0f, 0.25f, 1.0f);
    r.destination().buffer = nullptr;
    r.destination().bufferList = &buffers;
    r.destination().parameter = &p;
    r.run();
    r.run();

    std::vector<float> result (buffers[4], buffers[4] + frames);
    EXPECT_TRUE (allEqual (result, 0.75f));
    EXPECT_EQ (p.value->ramper->buffer[0], 0.25f) << "the ramp itself is not modulated";
}

TEST (ModulationRouting, ModulatingOnlyTheFirstSamplesGivesThemBitForBitAndLeavesTheRest)
{
    struct Case
    {
        const char* name;
        bool hertz, notes, normalised, index;
    };
    // One case per destination domain; plain leaves every conversion off.
    const Case cases[]{{"plain", false, false, false, false},
                       {"in hertz", true, false, false, false},
                       {"in notes", false, true, false, false},
                       {"normalised", false, false, true, false},
                       {"index", false, false, false, true}};
    for (const auto& c : cases)
        for (const unsigned long written : {1ul, 5ul, frames})
        {
            // Both routings are set up identically. whole processes every frame, while first
            // processes only the first written frames.
            Routing whole (0.37f, 0.0f, 0.0f), first (0.37f, 0.0f, 0.0f);
            for (Routing* r : {&whole, &first})
            {
                r->destination().modulateInHertz = c.hertz;
                r->destination().modulateInNotes = c.notes;
                r->destination().isIndex = c.index;
                r->destination().maxValue = c.index ? 8.0f : 1.0f;
                if (c.normalised)
                {
                    r->destination().toNormalised = GenericTemplates::invertPowThree;
                    r->destination().fromNormalised = GenericTemplates::powThree;
                }
                // Amount and modulator silent at the first sample and moving later: the block is not silent, and
                // the first sample still takes the round trip through the destination's domain.
                for (unsigned long i = 0; i < frames; ++i)
                {
                    r->target[i] = 0.37f + 0.002f * static_cast<float> (i);
                    r->amount[i] = i < 3 ? 0.0f : 0.4f + 0.01f * static_cast<float> (i);
                    r->modulator[i] = i == 0 ? 0.0f : std::sin (0.3f * static_cast<float> (i));
                }
            }
            const auto before = first.target;
            whole.run();
            // The overload taking written modulates only the samples below written. Those must
            // equal the whole-block result bit for bit, and the rest must stay as they were.
            ModulationHelper::processDestinations ({0, first.amount.data()}, frames, written, first.modulator.data(),
                                                   first.work.data(), &first.group, false, 1.0f);
            for (unsigned long i = 0; i < frames; ++i)
                ASSERT_EQ (first.target[i], i < written ? whole.target[i] : before[i])
                    << c.name << ", " << written << " written, sample " << i;
        }
}

TEST (ModulationRouting, ATargetHoldingOneValueGivesEverySampleAsRoutedOneSampleAtATime)
{
    // A target holding one value is converted into the modulation domain once; a single sample always goes the whole
    // way. Each conversion must come out bit for bit, a list with a repeated value (where the index search keeps its
    // last answer) and a target that moves included.
    ParameterTemplate t;
    t.maxValue = 4.0f;
    t.unit = ParameterUnit::Integer;
    t.values = {10.0f, 20.0f, 20.0f, 40.0f, 50.0f};
    struct Case
    {
        const char* name;
        bool hertz, notes, frequency, index;
        float target, minValue, maxValue, step;
    };
    const Case cases[]{{"plain", false, false, false, false, 0.37f, 0.0f, 1.0f, 0.0f},
                       {"in hertz", true, false, false, false, 57.3f, 0.0f, 135.0f, 0.0f},
                       {"in notes", false, true, false, false, 311.1f, 20.0f, 20000.0f, 0.0f},
                       {"frequency, normalised", false, false, true, false, 1234.5f, 20.0f, 20000.0f, 0.0f},
                       {"list index", false, false, false, true, 20.0f, 10.0f, 50.0f, 0.0f},
                       {"frequency, moving", false, false, true, false, 1234.5f, 20.0f, 20000.0f, 3.7f}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Each route gets its own list parameter, so index search state from one cannot carry into
        // the other.
        Parameter blockList (0, "Steps", t, 0.0f, 0), sampleList (0, "Steps", t, 0.0f, 0);
        Routing block (c.target, 0.0f, 0.0f), single (c.target, 0.0f, 0.0f);
        for (Routing* r : {&block, &single})
        {
            auto& d = r->destination();
            d.modulateInHertz = c.hertz;
            d.modulateInNotes = c.notes;
            d.minValue = c.minValue;
            d.maxValue = c.maxValue;
            d.range = 0.8f;
            if (c.frequency)
            {
                d.toNormalised = GenericTemplates::frequenciesToRatio;
                d.fromNormalised = GenericTemplates::ratioToFrequencies;
            }
            d.isIndex = c.index;
            // Only the index case binds a parameter; the other cases route the target block alone.
            d.parameter = c.index ? (r == &block ? &blockList : &sampleList) : nullptr;
            for (unsigned long i = 0; i < frames; ++i)
            {
                // A step of 0 holds the target at one value; the moving case adds 3.7 per sample.
                r->target[i] = c.target + c.step * static_cast<float> (i);
                r->amount[i] = 30.0f + 0.7f * static_cast<float> (i);
                r->modulator[i] = 0.05f + std::sin (0.3f * static_cast<float> (i));
            }
        }
        block.run();
        for (unsigned long i = 0; i < frames; ++i)
        {
            // Points the destination and every block at sample i and runs a one-frame call,
            // reusing the same work block.
            single.destination().buffer = single.target.data() + i;
            ModulationHelper::processDestinations ({0, single.amount.data() + i}, 1, single.modulator.data() + i,
                                                   single.work.data(), &single.group, false, 1.0f);
        }
        for (unsigned long i = 0; i < frames; ++i)
        {
            ASSERT_EQ (block.target[i], single.target[i]) << "sample " << i;
            // Amounts this large reach the limits.
            ASSERT_TRUE (block.target[i] >= c.minValue && block.target[i] <= c.maxValue) << block.target[i];
        }
    }
}

TEST (ModulationRouting, ModulatingEveryStrideThSampleGivesThemBitForBitAndLeavesTheRest)
{
    struct Case
    {
        const char* name;
        bool hertz, notes, index;
        ParameterTransform from, to;
        float minValue, maxValue;
    };
    const Case cases[]{
        {"plain", false, false, false, nullptr, nullptr, 0.0f, 1.0f},
        {"frequency in hertz", true, false, false, GenericTemplates::ratioToFrequencies,
         GenericTemplates::frequenciesToRatio, 20.0f, 20000.0f},
        {"in notes", false, true, false, nullptr, nullptr, 20.0f, 20000.0f},
        {"normalised", false, false, false, GenericTemplates::powThree, GenericTemplates::invertPowThree, 0.0f, 1.0f},
        {"index", false, false, true, nullptr, nullptr, 0.0f, 8.0f}};
    for (const auto& c : cases)
        for (const unsigned long length : {1ul, 5ul, 64ul, 100ul, 512ul, 4096ul})
            for (const unsigned long stride : {3ul, 64ul})
            {
                // With stride 3 only the first half plus one samples are written; with stride 64
                // all of them are.
                const unsigned long written = stride == 3 ? length / 2 + 1 : length;
                std::vector<float> whole (length), strided (length), modulator (length), amount (length),
                    work (length);
                for (unsigned long i = 0; i < length; ++i)
                {
                    // A target that holds one value over its first samples, then moves.
                    whole[i] = c.minValue + 0.37f * (c.maxValue - c.minValue) +
                               (i < 70 ? 0.0f : 0.001f * static_cast<float> (i));
                    // The target holds at 37% of the span for 70 samples, then rises by 0.001 per
                    // sample. The amount is 0 only at sample 1.
                    amount[i] = i == 1 ? 0.0f : 40.0f + 0.01f * static_cast<float> (i);
                    modulator[i] = std::sin (0.3f * static_cast<float> (i) + 0.1f);
                }
                strided = whole;
                const auto before = whole;
                ModulationDestinationGroup group;
                // The range is 1% of the span between the limits.
                group.add ("Target", 0.01f * (c.maxValue - c.minValue), c.notes, false, c.minValue, c.maxValue);
                auto& d = group.destinations[0];
                d.modulateInHertz = c.hertz;
                d.isIndex = c.index;
                d.fromNormalised = c.from;
                d.toNormalised = c.to;
                d.buffer = whole.data();
                ModulationHelper::processDestinations ({0, amount.data()}, length, written, modulator.data(),
                                                       work.data(), &group, false, 1.0f);
                d.buffer = strided.data();
                // The stride overload must modulate only samples below written whose index is a
                // multiple of stride, giving each the whole-block bits.
                ModulationHelper::processDestinations ({0, amount.data()}, length, written, stride, modulator.data(),
                                                       work.data(), &group, false, 1.0f);
                for (unsigned long i = 0; i < length; ++i)
                {
                    const bool read = i < written && i % stride == 0;
                    std::uint32_t expected = 0, got = 0;
                    // Comparing through uint32 copies means -0 against 0, or two different NaNs,
                    // cannot pass as equal.
                    std::memcpy (&expected, read ? &whole[i] : &before[i], sizeof expected);
                    std::memcpy (&got, &strided[i], sizeof got);
                    ASSERT_EQ (got, expected) << c.name << ", " << length << " frames, stride " << stride
                                              << ", sample " << i;
                }
            }
}

TEST (ModulationRouting, AParameterVoiceCopyIsModulatedFromItsSourceAsABlockGivenDirectly)
{
    // The first source writes the copy from the parameter's own block, the second modulates the copy in place.
    ParameterTemplate list;
    list.maxValue = 4.0f;
    list.unit = ParameterUnit::Integer;
    list.values = {10.0f, 20.0f, 20.0f, 40.0f, 50.0f};
    struct Case
    {
        const char* name;
        bool hertz, notes, frequency, index, isList;
        float minValue, maxValue;
    };
    const Case cases[]{{"plain", false, false, false, false, false, 0.0f, 1.0f},
                       {"in hertz", true, false, false, false, false, 0.0f, 135.0f},
                       {"in notes", false, true, false, false, false, 20.0f, 20000.0f},
                       {"frequency, normalised", false, false, true, false, false, 20.0f, 20000.0f},
                       {"index", false, false, false, true, false, 0.0f, 8.0f},
                       {"list index", false, false, false, true, true, 10.0f, 50.0f}};
    for (const auto& c : cases)
        for (const unsigned long length : {1ul, 5ul, 64ul, 100ul, 512ul, 4096ul})
            for (const unsigned long written : {length, length / 2 + 1})
            {
                Parameter directParameter (4, "Depth", 0.0f, 1.0f, 0.0f, ParameterUnit::Plain, {}, 1.0f),
                    copiedParameter (4, "Depth", 0.0f, 1.0f, 0.0f, ParameterUnit::Plain, {}, 1.0f),
                    directList (4, "Steps", list, 0.0f, 0), copiedList (4, "Steps", list, 0.0f, 0);
                std::vector<float> source (length), modulator (length), amount (length), work (length);
                for (unsigned long i = 0; i < length; ++i)
                {
                    // One value over the first samples, then moving.
                    source[i] = c.isList ? list.values[i < 70 ? 1 : i % 5]
                                         : c.minValue + 0.37f * (c.maxValue - c.minValue) +
                                               (i < 70 ? 0.0f : 0.001f * static_cast<float> (i));
                    amount[i] = 30.0f + 0.01f * static_cast<float> (i);
                    modulator[i] = 0.05f + std::sin (0.3f * static_cast<float> (i));
                }
                auto direct = source;
                const auto before = source;
                ParameterBufferList buffers;
                buffers.setModulatedParameters ({{4, false}}, 1);
                // Registers source as parameter 4's block, so the copied pass reads from it.
                buffers.writeAt (4, source.data(), true, length);

                ModulationDestinationGroup group;
                group.add ("Target", 0.8f, c.notes, false, c.minValue, c.maxValue);
                auto& d = group.destinations[0];
                d.modulateInHertz = c.hertz;
                d.isIndex = c.index;
                if (c.frequency)
                {
                    d.toNormalised = GenericTemplates::frequenciesToRatio;
                    d.fromNormalised = GenericTemplates::ratioToFrequencies;
                }
                for (const bool copied : {false, true})
                {
                    // The direct pass modulates direct in place. The copied pass writes into
                    // buffers' copy of parameter 4, with its own parameter objects so list search
                    // state is not shared.
                    d.buffer = copied ? nullptr : direct.data();
                    d.bufferList = copied ? &buffers : nullptr;
                    d.parameter = c.isList ? (copied ? &copiedList : &directList)
                                           : (copied ? &copiedParameter : &directParameter);
                    for (int route = 0; route < 2; ++route)
                        ModulationHelper::processDestinations ({0, amount.data()}, length, written, modulator.data(),
                                                               work.data(), &group, false, 1.0f);
                }
                // The copy must be a separate block that matches direct bit for bit, and source
                // must come through unmodulated.
                const float* copy = buffers.readBuffer (0, 4);
                ASSERT_NE (copy, source.data());
                for (unsigned long i = 0; i < length; ++i)
                {
                    std::uint32_t expected = 0, got = 0;
                    std::memcpy (&expected, &direct[i], sizeof expected);
                    std::memcpy (&got, &copy[i], sizeof got);
                    ASSERT_EQ (got, expected) << c.name << ", " << length << " frames, " << written
                                              << " written, sample " << i;
                    ASSERT_EQ (source[i], before[i]) << "the parameter's own block is not modulated";
                }
            }
}

TEST (ModulationRouting, AnIndexDestinationWithoutListGivesTheBitsOfTheAdditionRoundingAndClipInTurn)
{
    for (const bool unipolar : {false, true})
        for (const unsigned long length : {1ul, 5ul, 64ul, 100ul, 512ul, 4096ul})
        {
            std::vector<float> target (length), modulator (length), amount (length), work (length);
            for (unsigned long i = 0; i < length; ++i)
            {
                // Halves (ties to even), values beyond both limits and a target that moves.
                target[i] = static_cast<float> (i % 11) * 0.5f - 1.0f;
                amount[i] = i == 1 ? 0.0f : -120.0f + 0.37f * static_cast<float> (i % 700);
                const float swing = std::sin (0.3f * static_cast<float> (i) + 0.2f);
                modulator[i] = unipolar ? 0.5f + 0.5f * swing : swing;
            }
            ModulationDestinationGroup group;
            group.add ("Target", 0.08f, false, true, 0.0f, 8.0f);
            auto& d = group.destinations[0];
            d.isIndex = true;
            d.buffer = target.data();

            // k is the range given to group.add, with scale 1. The expected block repeats the
            // steps in order: unipolar maps m to m × 2k − k, then multiply by the amount, add the
            // target, round to an integer and clip to 0..8.
            const float k = 0.08f;
            std::vector<float> expected (length);
            for (unsigned long i = 0; i < length; ++i)
            {
                const float w = unipolar ? modulator[i] * (2.0f * k) + -k : modulator[i] * k;
                expected[i] = w * amount[i] + target[i];
            }
            SignalProcessing::roundToInt (expected.data(), expected.data(), length);
            SignalProcessing::clip (expected.data(), 0.0f, 8.0f, expected.data(), length);

            // No list parameter is bound, so the index is rounded and clipped as a number rather
            // than looked up.
            ModulationHelper::processDestinations ({0, amount.data()}, length, modulator.data(), work.data(), &group,
                                                   unipolar, 1.0f);
            for (unsigned long i = 0; i < length; ++i)
            {
                std::uint32_t want = 0, got = 0;
                std::memcpy (&want, &expected[i], sizeof want);
                std::memcpy (&got, &target[i], sizeof got);
                ASSERT_EQ (got, want) << (unipolar ? "unipolar, " : "bipolar, ") << length << " frames, sample " << i;
            }
        }
}
