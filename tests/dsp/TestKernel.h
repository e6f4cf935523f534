/*
 * Builds a small kernel fixture for parameter and modulation tests over either kernel base.
 * TestParameterList registers one parameter for each Id, using templates that differ in unit,
 * value list, sync-rate mode, selector and flags. BasicTestKernel fills its destination group
 * first, because the Destination selector is built from that group. It then allocates the list
 * into its buffer list, marks five parameters as modulated and initialises them. From then on it
 * counts clears, parameter updates and note events. After the base's process, each block on bus 0
 * with at least one frame checks out the parameter buffers and writes modulation feedback for the
 * marked parameters.
 */
#pragma once

#include "Common/DSPKernel.h"
#include "Common/Parameters/GenericTemplates.h"
#include "Common/Parameters/ModulationDestinationGroup.h"
#include "Common/Parameters/Parameter.h"
#include "Common/Parameters/ParameterBufferList.h"
#include "Common/Parameters/ParameterList.h"
#include "Common/Parameters/SyncRateParameterTemplate.h"
#include "Instrument/FilterDSPKernel.h"
#include "Instrument/MidiKernel.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <vector>

/** A small kernel over a parameter list with one parameter of every kind the kernel treats differently. */
namespace test_kernel
{
// The enumerators are the parameter indices handed to addTemplate and the indexes into the updates
// array; idCount sizes both the list and that array.
enum Id : unsigned long
{
    gainId,        // percent as a fraction, modulated
    cutoffId,      // hertz in the note domain, raw feedback
    modeId,        // list of 0.25, 0.5, 1
    stepsId,       // integer -12..12
    enabledId,     // on/off
    syncRateId,    // not-ramped sync rate
    listRateId,    // sync rate ramped through its list of values
    destinationId, // selector over None, Gain, Cutoff, Mode
    meterId,       // editor-only
    timeId,        // milliseconds through the cubic transform
    alwaysId,      // always shown as modulated
    idCount
};

inline const std::vector<TorvikDSP::SyncRate>& syncRates()
{
    // This is a function-local static, built once on the first call, so the returned reference
    // stays valid for both sync-rate templates. The first rate, {0, 1}, gives a listed value of 0.
    static const std::vector<TorvikDSP::SyncRate> rates{{0, 1}, {1, 1}, {1, 2}, {1, 4}, {3, 16}};
    return rates;
}

class TestParameterList : public ParameterList
{
public:
    TestParameterList (ModulationDestinationGroup* group, std::vector<std::int64_t> leaveAlone)
        : ParameterList (idCount), unrandomizable (std::move (leaveAlone))
    {
        GenericTemplates t;
        addTemplate (gainId, "Gain", t.percentFraction, 50.0f, 1);
        addTemplate (cutoffId, "Cutoff", t.frequency, 440.0f, 1);

        ParameterTemplate mode;
        // A maxValue of 2 with three listed values gives the indices 0, 1 and 2, which pick 0.25,
        // 0.5 and 1.
        mode.maxValue = 2.0f;
        mode.unit = ParameterUnit::Integer;
        mode.values = {0.25f, 0.5f, 1.0f};
        addTemplate (modeId, "Mode", mode, 1.0f, 1);

        addTemplate (stepsId, "Steps", t.integerPlusMinusTwelve, 0.0f, 0);
        addTemplate (enabledId, "Enabled", t.onOff, 1.0f, 0);

        SyncRateParameterTemplate notRamped;
        // The maxValue of 4 matches the five rates, which take the indices 0 to 4.
        notRamped.maxValue = 4.0f;
        notRamped.rates = syncRates();
        notRamped.mode = SyncRateParameterTemplate::notRampedMode;
        addTemplate (syncRateId, "Sync Rate", notRamped, TorvikDSP::SyncRate{1, 4}, 0);

        // Copying the not-ramped template keeps its rates and maxValue; only the mode and the
        // values differ. The loop divides each numerator by its denominator, giving 0, 1, 0.5,
        // 0.25 and 0.1875.
        SyncRateParameterTemplate listed = notRamped;
        listed.mode = SyncRateParameterTemplate::listMode;
        for (const auto& rate : syncRates())
            listed.values.push_back (static_cast<float> (rate.numerator) / static_cast<float> (rate.denominator));
        addTemplate (listRateId, "List_Rate", listed, TorvikDSP::SyncRate{1, 1}, 0);

        // The selector template takes the group pointer, so the group must already hold its four
        // entries when the list is built.
        addTemplate (destinationId, "Destination", ParameterTemplate (group), 0.0f, 0);
        addUI (meterId, "Meter", 4);
        addTemplate (timeId, "Time", t.milliseconds, 100.0f, 1);

        ParameterTemplate always = t.unitRange;
        // The assignment replaces every flag that unitRange carried with AlwaysModulated alone.
        always.flags = AlwaysModulated;
        addTemplate (alwaysId, "Always", always, 0.25f, 1);
    }

    std::vector<std::int64_t> getFavourites() override { return {}; }
    std::vector<std::int64_t> getUnrandomizable() override { return unrandomizable; }

private:
    // These are the ids given to the constructor, handed back unchanged by getUnrandomizable.
    std::vector<std::int64_t> unrandomizable;
};

/** The test kernel over either kernel base; process checks out the parameter blocks and fills the feedback. */
template <typename Base> class BasicTestKernel : public Base
{
public:
    explicit BasicTestKernel (std::vector<std::int64_t> unrandomizable = {})
    {
        // The four entries are added in the order None, Gain, Cutoff, Mode, so a Destination value
        // of 0 selects None.
        group.add ("None", 1.0f, false, false, 0.0f, 1.0f);
        group.add ("Gain", 1.0f, false, false, 0.0f, 1.0f);
        group.add ("Cutoff", 1.0f, false, false, 0.0f, 1.0f);
        group.add ("Mode", 1.0f, false, false, 0.0f, 1.0f);
        this->allocParameters (new TestParameterList (&group, std::move (unrandomizable)), &buffers);
        buffers.setModulatedParameters (modulated, 1);
        this->initParameters();
    }

    void clear() override { ++clearCount; }

    void updateParameter (unsigned long id, float value) override
    {
        // An id at or beyond idCount is counted in updateCount but not stored.
        if (id < updates.size())
            updates[id] = value;
        ++updateCount;
    }

    void process (unsigned long frames, unsigned long offset, long bus) override
    {
        // The base always processes the block; the checkout and the feedback happen only when
        // there are frames to process and the bus is 0.
        Base::process (frames, offset, bus);
        if (frames == 0 || bus != 0)
            return;
        this->parameters->checkOutBuffers (frames, &buffers);
        this->fillModulationFeedbacks (&buffers, modulated);
    }

    void didAddNote (std::int64_t) override { ++addedNotes; }
    void didRemoveNote (std::int64_t) override { ++removedNotes; }
    void checkNotesStateUpdate() override { ++notesUpdates; }

    Parameter& parameter (unsigned long id) { return *this->parameters->getDSPParameter (static_cast<int> (id)); }
    // This dereferences the parameter's ramper, so it is only usable on parameters that have one.
    ParameterRamper& ramper (unsigned long id) { return *parameter (id).value->ramper; }

    ModulationDestinationGroup group;
    ParameterBufferList buffers;
    // Four entries are flagged true and alwaysId is flagged false, even though its template
    // carries AlwaysModulated.
    std::vector<ParameterElement> modulated{
        {gainId, true}, {cutoffId, true}, {modeId, true}, {timeId, true}, {alwaysId, false}};

    // The clear and update counters are atomics, while the note counters below are plain ints.
    std::atomic<int> clearCount{0};
    std::array<std::atomic<float>, idCount> updates{};
    std::atomic<int> updateCount{0};
    int addedNotes = 0;
    int removedNotes = 0;
    int notesUpdates = 0;
};

using TestKernel = BasicTestKernel<MidiKernel>;
using TestFilterKernel = BasicTestKernel<FilterDSPKernel>;
} // namespace test_kernel
