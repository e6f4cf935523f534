/*
 * Implements the kernel's parameter handling: host values become clamped ramp requests or
 * immediate settings, current values are read back, randomize draws new user values, and each
 * block writes modulation feedback for the editor. allocParameters builds every per-id store once:
 * feedback arrays, modulated flags, resolved destinations, and the FeedbackSlot table. That way
 * fillModulationFeedbacks on the audio thread only indexes and never allocates. init may run only
 * after allocParameters and initParameters, and it sets the ramp length that later startRamp calls
 * use. A clear asked for on another thread is carried out by the next non-empty process call.
 */
#include "DSPKernel.h"

#include "AlwaysAssert.h"
#include "Math/SignalProcessing.h"
#include "Parameters/ModulationDestinationGroup.h"
#include "Parameters/NoteConversion.h"
#include "Parameters/Parameter.h"
#include "Parameters/ParameterBufferList.h"
#include "Parameters/ParameterList.h"
#include "Parameters/SyncRateParameter.h"
#include "SharedValue.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <ctime>

namespace
{
/** Clamps v to low..high; a value that is not a number is taken as the upper bound. */
float clampToRange (float v, float low, float high) noexcept
{
    // Every comparison with NaN is false, so NaN returns high. For example, v=5 with range 0..1
    // gives 1.
    if (! (v <= high))
        return high;
    return v < low ? low : v;
}

/** The ramp length at the (single-precision) rate: 20 ms in single precision, multiplied in double. */
std::uint64_t rampSamples (float rate) noexcept
{
    // 0.02f is slightly below 0.02, so at 48000 the product is 959.99997…, which floors to 959,
    // and at 44100 it gives 881.
    return static_cast<std::uint64_t> (std::floor (static_cast<double> (rate) * static_cast<double> (0.02f)));
}

/** The note number beyond which the frequency no longer fits a float. */
constexpr float highestNote = 1499.0f;
constexpr float highestNoteHertz = 3.2824080e38f;
} // namespace

DSPKernel::DSPKernel() = default;

// These arrays and flags come from allocParameters; feedbackSlots holds their raw pointers, and
// those pointers stop being valid here.
DSPKernel::~DSPKernel()
{
    for (auto* block : feedbackValues)
        delete[] block;
    for (auto* flag : modulatedFlags)
        delete flag;
}

float DSPKernel::getFineTunedRandomize (const std::map<int, float>&, int, float value)
{
    return value;
}

std::string DSPKernel::destinationNameToParameter (const std::string& name)
{
    return name;
}

void DSPKernel::setup() {}

void DSPKernel::midiPanic() {}

void DSPKernel::process (unsigned long frames, unsigned long, long bus)
{
    // An empty block returns before the clear, so a pending clear waits for the next non-empty
    // block.
    if (frames == 0)
        return;
    // A plain read first: the exchange, a locked instruction, runs only when a clear was asked for.
    if (clearRequested.load (std::memory_order_relaxed) && clearRequested.exchange (false))
        clear();
    // Only bus 0 starts the requested ramps, so a kernel with several output buses prepares them
    // once per block.
    if (bus == 0)
        parameters->prepareParameters();
}

void DSPKernel::handleMIDIEvent (unsigned char*, std::int64_t, std::int64_t) {}

int DSPKernel::getLatency()
{
    return 0;
}

void DSPKernel::startRamp (unsigned long id, float value, unsigned long samples)
{
    Parameter* p = parameters != nullptr && id < parameters->parametersById.size()
                       ? parameters->getDSPParameter (static_cast<int> (id))
                       : nullptr;
    if (p == nullptr)
        return;

    // A NotRamped parameter is clamped in the DSP domain and set at once. updateParameter receives
    // the raw value, except for a sync rate, which gets the fraction of the selected rate.
    if (p->hasFlag (NotRamped))
    {
        const float v = clampToRange (value, p->minValue * p->dspScale, p->maxValue * p->dspScale);
        p->setValue (v, 0);

        float u = value;
        if (auto* syncRate = dynamic_cast<SyncRateParameter*> (p); syncRate != nullptr && ! syncRate->rates.empty())
        {
            const float last = static_cast<float> (syncRate->rates.size() - 1);
            const auto& rate =
                syncRate->rates[static_cast<std::size_t> (clampToRange (roundHalfAwayFromZero (v), 0.0f, last))];
            u = rate.numerator == 0 ? 0.0f
                                    : static_cast<float> (rate.numerator) / static_cast<float> (rate.denominator);
        }
        updateParameter (id, u);
        return;
    }

    // Shorter requests are stretched to the kernel's ramp length, and longer ones are kept.
    const unsigned long n = std::max<unsigned long> (samples, rampLength);
    float d;
    if (p->isList())
    {
        // getParameter reports this clamped index. The DSP target is the values entry at the
        // rounded index, limited to both trunc(maxValue) and the last entry. For example, 2.5
        // rounds to 3.
        p->lastIndexValue.store (clampToRange (value, 0.0f, p->maxValue));
        const float last =
            std::max (0.0f, std::min (std::trunc (p->maxValue), static_cast<float> (p->values.size() - 1)));
        d = p->values[static_cast<std::size_t> (clampToRange (roundHalfAwayFromZero (value), 0.0f, last))];
    }
    else if (p->unit == ParameterUnit::Hertz && ! p->hasFlag (LinearFrequency))
    {
        // A logarithmic frequency ramps in the note domain, between the notes of its minimum and
        // maximum.
        d = clampToRange (NoteConversion::note (value), NoteConversion::note (p->minValue),
                          NoteConversion::note (p->maxValue));
    }
    else
    {
        d = clampToRange (value * p->dspScale, p->minValue * p->dspScale, p->maxValue * p->dspScale);
    }
    p->requestValue (d, n);
}

void DSPKernel::allocParameters (ParameterList* list, ParameterBufferList* buffers)
{
    // A second call returns at once and does not take list.
    if (parametersAlloc)
        return;

    parameters.reset (list);
    const auto& slots = parameters->parametersById;
    feedbackValues.assign (slots.size(), nullptr);
    modulatedFlags.clear();
    for (std::size_t id = 0; id < slots.size(); ++id)
        modulatedFlags.push_back (new bool (false));

    for (std::size_t id = 0; id < slots.size(); ++id)
    {
        // Checked before any slot is dereferenced, so a gap in the ids aborts here.
        ALWAYS_ASSERT (slots[id] != nullptr, "Parameter not setted.");
        // valueCount 0 leaves a null entry, which then means the id has no feedback slot.
        if (slots[id]->valueCount >= 1)
            feedbackValues[id] = new float[static_cast<std::size_t> (slots[id]->valueCount)]();
    }

    for (auto* entry : slots)
    {
        auto* selector = dynamic_cast<Parameter*> (entry);
        if (selector == nullptr || selector->destinationGroup == nullptr)
            continue;
        for (auto& destination : selector->destinationGroup->destinations)
        {
            const auto wanted = destinationNameToParameter (destination.name);
            const auto& candidates = parameters->dspParameters;
            const auto found = std::find_if (candidates.begin(), candidates.end(),
                                             [&] (const Parameter* p) { return p->name == wanted; });
            // An unmatched name leaves a null parameter; the selector step in
            // fillModulationFeedbacks skips it.
            destination.parameter = found != candidates.end() ? *found : nullptr;
        }
    }

    // The argument is the largest id; an empty list is skipped so that size - 1 cannot wrap.
    if (buffers != nullptr && ! slots.empty())
        buffers->checkSize (slots.size() - 1);

    feedbackSlots.assign (slots.size(), FeedbackSlot{});
    for (std::size_t id = 0; id < slots.size(); ++id)
    {
        auto& slot = feedbackSlots[id];
        // A null parameter marks the slot as one that fillModulationFeedbacks skips.
        slot.parameter = feedbackValues[id] != nullptr ? parameters->getDSPParameter (static_cast<int> (id)) : nullptr;
        slot.value = feedbackValues[id];
        slot.modulated = modulatedFlags[id];
    }

    // The feedback step walks the selectors every block: find them once, in add order.
    selectorParameters.clear();
    for (auto* p : parameters->dspParameters)
        if (p->destinationGroup != nullptr)
            selectorParameters.push_back (p);

    parametersAlloc = true;
}

void DSPKernel::initParameters()
{
    if (parametersInit)
        return;

    for (auto* p : parameters->dspParameters)
    {
        // This runs before init, so rampLength still has its constructed value (0), and each
        // ramped default is requested with that length.
        startRamp (static_cast<unsigned long> (p->id), p->defaultValue, rampLength);
        p->init();
    }
    parametersInit = true;
}

void DSPKernel::init (int channelCount, double newSampleRate)
{
    ALWAYS_ASSERT (parametersAlloc && parametersInit,
                   "You should call allocParameters() at the beginning of child constructor and initParameters() at "
                   "the end of child constructor.");

    SignalProcessing::init();
    // Seeded from the clock, so randomize and the units draw differently on each run.
    const auto seed = static_cast<std::uint32_t> (std::time (nullptr));
    random.reseed (seed);
    // A seed of its own, so that randomize does not repeat what the audio thread's units draw.
    randomizeRandom.reseed (~seed);

    channels = channelCount;
    const float rate = static_cast<float> (newSampleRate);
    sampleRate = rate;

    const float half = rate * 0.5f;
    // inverseNyquist is recomputed only when the rate changes.
    if (nyquist != half)
    {
        nyquist = half;
        inverseNyquist = 1.0f / half;
    }

    rampLength = rampSamples (rate);
    // The list receives the same length, so its ramps match the kernel's.
    parameters->rampLength = rampLength;
}

void DSPKernel::setParameter (unsigned long id, float value)
{
    startRamp (id, value, rampLength);
}

float DSPKernel::getParameter (unsigned long id)
{
    Parameter* p = parameters != nullptr && id < parameters->parametersById.size()
                       ? parameters->getDSPParameter (static_cast<int> (id))
                       : nullptr;
    return p != nullptr ? currentValue (*p) : 0.0f;
}

float DSPKernel::currentValue (Parameter& p) const
{
    // For a list, this returns the index stored by startRamp, not the values entry.
    if (p.isList())
        return p.lastIndexValue.load();
    if (p.hasFlag (NotRamped))
        return p.getDSPValue();
    if (p.unit == ParameterUnit::Hertz && ! p.hasFlag (LinearFrequency))
    {
        const float t = p.getDSPValue();
        // A note at or below noNote reads as 0 Hz, and anything above highestNote returns the
        // constant, so the result stays a finite float.
        if (t <= NoteConversion::noNote)
            return 0.0f;
        if (t > highestNote)
            return highestNoteHertz;
        return NoteConversion::hertz (t);
    }
    // Undoes the dspScale that startRamp applied.
    return p.getDSPValue() / p.dspScale;
}

void DSPKernel::requestClear()
{
    clearRequested = true;
}

void DSPKernel::reset()
{
    for (auto* p : parameters->dspParameters)
        p->reset();
}

std::vector<std::pair<Parameter*, float>> DSPKernel::randomize()
{
    // The clear is requested here, before the caller applies any of the drawn values.
    clearRequested = true;

    const auto unrandomizable = parameters->getUnrandomizable();
    std::map<int, float> drawn;
    std::vector<std::pair<Parameter*, float>> result;

    for (auto* p : parameters->dspParameters)
    {
        if (std::find (unrandomizable.begin(), unrandomizable.end(), static_cast<std::int64_t> (p->id)) !=
            unrandomizable.end())
            continue;

        float v;
        if (p->unit == ParameterUnit::OnOff)
        {
            // Gives 1 when the remainder is 501 to 999, otherwise 0.
            v = randomizeRandom.next() % 1000 > 500 ? 1.0f : 0.0f;
        }
        else
        {
            float r = randomizeRandom.uniform();
            // fromNormalised maps the uniform draw into the range in place; without it, the
            // mapping is linear.
            if (p->fromNormalised != nullptr)
                p->fromNormalised (p->minValue, p->maxValue, &r, 1);
            else
                r = r * (p->maxValue - p->minValue) + p->minValue;
            v = r;
        }
        if (p->unit == ParameterUnit::Integer)
            v = roundHalfAwayFromZero (v);

        v = getFineTunedRandomize (drawn, p->id, v);
        // The adjusted value is recorded, so later ids see what was actually returned.
        drawn[p->id] = v;
        result.emplace_back (p, v);
    }
    return result;
}

void DSPKernel::fillModulationFeedbacks (ParameterBufferList* buffers, const std::vector<ParameterElement>& elements)
{
    if (! feedbacksEnabled.load (std::memory_order_relaxed))
        return;

    for (const auto& element : elements)
    {
        // Ids outside the table, and ids without feedback values, are skipped.
        if (element.id >= feedbackSlots.size() || feedbackSlots[element.id].parameter == nullptr)
            continue;
        auto& slot = feedbackSlots[element.id];
        const Parameter* p = slot.parameter;

        // Each flag is reset to AlwaysModulated here, and the selector loop below may then set it
        // true; this order keeps a selector's mark from being overwritten.
        SharedValue::store (*slot.modulated, p->hasFlag (AlwaysModulated));
        // The conversion depends on the value alone: a value seen last block shows what it showed then.
        const float value = buffers->getModulatedValue (element, 0);
        std::uint32_t bits = 0;
        std::memcpy (&bits, &value, sizeof bits);
        // Bit equality lets an unchanged value reuse the converted result; it also treats repeated
        // NaN as unchanged and -0 as different from 0.
        if (! slot.known || slot.sourceBits != bits)
        {
            float u = p->convertValueForUI (value);
            // RawFeedback shows the UI value as it is; other parameters are normalised to their
            // range.
            if (! p->hasFlag (RawFeedback))
            {
                if (p->toNormalised != nullptr)
                    p->toNormalised (p->minValue, p->maxValue, &u, 1);
                else
                    u = (u - p->minValue) / (p->maxValue - p->minValue);
            }
            slot.sourceBits = bits;
            slot.shown = u;
            slot.known = true;
        }
        // Stored every block, even when the cached result was reused.
        SharedValue::store (*slot.value, slot.shown);
    }

    for (auto* selector : selectorParameters)
    {
        const float index = std::trunc (currentValue (*selector));
        const auto& destinations = selector->destinationGroup->destinations;
        // The negated test also rejects NaN, along with negative indices and indices past the last
        // destination.
        if (! (index >= 0.0f && index < static_cast<float> (destinations.size())))
            continue;
        const Parameter* target = destinations[static_cast<std::size_t> (index)].parameter;
        // A target whose id lies outside the flag table is ignored.
        if (target != nullptr && static_cast<std::size_t> (target->id) < modulatedFlags.size())
            SharedValue::store (*modulatedFlags[static_cast<std::size_t> (target->id)], true);
    }
}
