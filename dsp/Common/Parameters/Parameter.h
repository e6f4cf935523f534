#pragma once

#include "ParameterBase.h"
#include "ParameterFlags.h"
#include "ParameterTransform.h"
#include "ParameterUnit.h"
#include "ParameterValue.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class ModulationDestinationGroup;
struct ParameterTemplate;

/** A host parameter: range and default in the user domain, a unit for its text, flag bits, a DSP scale, an
    optional list of discrete values with names, optional value transforms, and its current value, which moves
    by a linear ramp unless the parameter is NotRamped.

    Threads: construction allocates (set-up only). prepare, checkoutValue, setValue with a ramper and the buffer
    form of valueToIndex belong to the audio thread; requestValue, getDSPValue and getUIValue may run on any
    thread; the text functions allocate and belong to the message thread.
*/
class Parameter : public ParameterBase
{
public:
    Parameter (int parameterId, std::string parameterName, float min, float max, float defaultVal,
               ParameterUnit parameterUnit, std::vector<ParameterFlags> parameterFlags, float scale);
    Parameter (int parameterId, std::string parameterName, const ParameterTemplate& source, float defaultVal,
               unsigned long feedbackCount);

    /** The display text of a user value. Allocates. */
    virtual std::string stringFromValue (float v) const;

    /** Audio thread: starts a ramp another thread asked for, at least samples long. */
    void prepare (unsigned long samples) { value->prepare (samples); }
    /** Audio thread: the block buffer of the next frames samples, or null without ramper. */
    float* checkoutValue (unsigned long frames, bool* changed)
    {
        return value->ramper != nullptr ? value->ramper->getAndStep (frames, *changed) : nullptr;
    }
    /** Ends any ramp at its target at once. Not while the audio thread runs. */
    void init();
    /** Forgets pending ramp requests. Not while the audio thread runs. */
    void reset();
    /** The ramp target (not the momentary ramped value), or the stored value without ramper. Any thread. */
    float getDSPValue();
    /** getDSPValue, as a list index for a list parameter. Any thread. */
    float getUIValue();
    /** With ramper, starts the ramp at once (audio thread or set-up); without, stores v. */
    void setValue (float v, unsigned long samples);
    /** Any thread: with ramper, asks the audio thread to ramp to v over at least samples; without, stores v. */
    void requestValue (float v, unsigned long samples);

    /** The nearest list index of v, trying hint first; the list is expected to be monotonic. */
    float valueToIndex (float v, float hint) const;
    /** In place, each element's list index, searched from the previous one. Audio thread. */
    void valueToIndex (float* buffer, unsigned long count);
    /** In place, each index (clipped and rounded) replaced by its list value. */
    void indexToValue (float* buffer, unsigned long count) const;
    /** A DSP value as the editor shows it: a list index, or unscaled and clamped to the range. */
    float convertValueForUI (float dspValue) const;

    /** Fixed notation; two decimals and no leading zero when the whole range lies inside -1..1. Allocates. */
    std::string stringWithDecimals (float v, int decimals) const;
    /** The first whole value from minValue up whose text is exactly text, else 0. Allocates. */
    float stringToIntValue (const char* text) const;
    /** The user value a typed text stands for, or nothing when it reads as no value of this parameter: the
        inverse of stringFromValue (every text it gives reads back to its value, or to the shown rounding of it),
        and the forms a user types: either case, blanks anywhere, the unit's suffix or none, seconds or
        milliseconds for times and periods, kHz for frequencies, a value's name or (for named lists) its index,
        a ratio or length as a number. Values outside the range are clamped to it. Allocates. */
    std::optional<float> valueFromString (const std::string& text) const;

    bool hasFlag (ParameterFlags flag) const noexcept { return (flags & flag) != 0; }
    bool isList() const noexcept { return ! values.empty(); }

    float minValue;
    float maxValue;
    float defaultValue;
    ParameterUnit unit;
    std::uint32_t flags = 0;
    float dspScale = 1.0f;
    std::vector<float> values;
    std::vector<std::string> valueNames;
    /** The user value last asked for a list parameter, clamped to 0..maxValue. Any thread. */
    std::atomic<float> lastIndexValue{0.0f};
    /** The destinations this parameter selects among; not owned. */
    ModulationDestinationGroup* destinationGroup = nullptr;
    ParameterTransform fromNormalised = nullptr;
    ParameterTransform toNormalised = nullptr;
    ParameterTextFunction textFunction;
    std::unique_ptr<ParameterValue> value;
    /** Where the last buffer search through the list ended. */
    float indexHint = 0.0f;
};
