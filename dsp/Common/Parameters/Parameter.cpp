/*
 * Holds one parameter's limits, unit, flags and optional list of values or names, and converts
 * between the stored DSP value, a list's index and text. Values are read and written through a
 * ParameterValue, which stores the number atomically or hands it to a ramper when one exists. List
 * parameters map values to indices with a search that keeps its last answer in indexHint, so the
 * buffer form changes the object's state between calls. Text goes out through stringFromValue and
 * comes back through valueFromString, which compares typed text in a case-folded, blank-free form
 * and clamps numeric readings into minValue..maxValue.
 */
#include "Parameter.h"

#include "../Math/SignalProcessing.h"
#include "../Text/NumberText.h"
#include "../Text/UnicodeText.h"
#include "ParameterTemplate.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <iomanip>
#include <locale>
#include <optional>
#include <sstream>
#include <utility>

namespace
{
// ORs the flag bits together; an empty list gives 0 and a repeated flag changes nothing.
std::uint32_t combine (const std::vector<ParameterFlags>& list)
{
    std::uint32_t bits = 0;
    for (auto flag : list)
        bits |= flag;
    return bits;
}

std::string fixed (float v, int decimals)
{
    std::ostringstream stream;
    // The classic locale keeps the decimal point a '.' whatever the host's locale; v is printed
    // with exactly `decimals` digits after it.
    stream.imbue (std::locale::classic());
    stream << std::fixed << std::setprecision (decimals) << v;
    return stream.str();
}

/** The shortest fixed text of v that keeps every significant digit of its six-decimal text. */
std::string listValueText (float v)
{
    auto text = fixed (v, 6);
    const auto point = text.find ('.');
    if (point != std::string::npos)
    {
        // For example 0.25 prints as 0.250000 and is trimmed to 0.25, while 2.0 is trimmed to "2."
        // and then to 2.
        text.erase (text.find_last_not_of ('0') + 1);
        if (text.back() == '.')
            text.pop_back();
    }
    return text;
}

/** Folded case without blanks, "bars" read as "bar": the form typed and shown texts are compared in. Cased by
    UnicodeText, whatever the host's locale (a Turkish one would keep I as it is, a single-byte one would take bytes
    of UTF-8 letters for blanks or capitals). */
std::string normalisedText (const std::string& text)
{
    // Drops spaces and the control characters from tab through carriage return, after folding.
    std::string out;
    for (const char c : UnicodeText::folded (text))
        if (c != ' ' && (c < '\t' || c > '\r'))
            out += c;
    // Erasing the s of each "bars" turns "4 Bars", folded and stripped to 4bars, into 4bar; the
    // search resumes at the same place, which now holds "bar".
    for (auto at = out.find ("bars"); at != std::string::npos; at = out.find ("bars", at))
        out.erase (at + 3, 1);
    return out;
}

/** A finite decimal number at the start of text (no locale, no "inf" or "nan"): its value and the rest of the
    text. */
std::optional<std::pair<double, std::string>> leadingNumber (const std::string& text)
{
    // Any non-finite result is refused, so later divisions and clamps see only finite numbers; the
    // rest is the text after the number, e.g. 1.5ms gives 1.5 and ms.
    const auto value = NumberText::leadingNumber (text);
    if (! value || ! std::isfinite (*value))
        return std::nullopt;
    return std::make_pair (*value, text.substr (NumberText::numberLength (text)));
}

/** A normalised text that is a whole number, a ratio a:b, a fraction a/b or a length "n bar", as one number. */
std::optional<double> numberOrRatio (const std::string& text)
{
    const auto first = leadingNumber (text);
    if (! first)
        return std::nullopt;
    const auto& [value, rest] = *first;
    if (rest.empty())
        return value;
    if (rest == "bar")
        return value;
    // For example 3:4 and 3/4 both give 0.75 and 2bar gives 2. 1/0 and 3:4x give nothing, because
    // the divisor must be non-zero and must end the text.
    if (rest[0] == ':' || rest[0] == '/')
    {
        const auto second = leadingNumber (rest.substr (1));
        if (second && second->second.empty() && second->first != 0.0)
            return value / second->first;
    }
    return std::nullopt;
}

bool oneOf (const std::string& text, std::initializer_list<const char*> forms)
{
    for (const char* form : forms)
        if (text == form)
            return true;
    return false;
}
} // namespace

// The value is ramped unless NotRamped is among the flags, and it is marked whole for an Integer
// unit.
Parameter::Parameter (int parameterId, std::string parameterName, float min, float max, float defaultVal,
                      ParameterUnit parameterUnit, std::vector<ParameterFlags> parameterFlags, float scale)
    : ParameterBase (parameterId, std::move (parameterName), 0), minValue (min), maxValue (max),
      defaultValue (defaultVal), unit (parameterUnit), flags (combine (parameterFlags)), dspScale (scale),
      value (std::make_unique<ParameterValue> (! hasFlag (NotRamped), parameterUnit == ParameterUnit::Integer))
{
}

// Copies limits, unit, flags, scale, list, names, destination group, transforms and text function
// from the template. The value is marked whole only for an Integer unit without a list of values,
// so a list of values is never marked whole.
Parameter::Parameter (int parameterId, std::string parameterName, const ParameterTemplate& source, float defaultVal,
                      unsigned long feedbackCount)
    : ParameterBase (parameterId, std::move (parameterName), static_cast<int> (feedbackCount)),
      minValue (source.minValue), maxValue (source.maxValue), defaultValue (defaultVal), unit (source.unit),
      flags (source.flags), dspScale (source.dspScale), values (source.values), valueNames (source.valueNames),
      destinationGroup (source.destinationGroup), fromNormalised (source.fromNormalised),
      toNormalised (source.toNormalised), textFunction (source.textFunction),
      value (std::make_unique<ParameterValue> (! hasFlag (NotRamped),
                                               source.unit == ParameterUnit::Integer && source.values.empty()))
{
}

void Parameter::init()
{
    // Only a value with a ramper has anything to finish; without one, the stored value is already
    // final.
    if (value->ramper != nullptr)
        value->ramper->finish (value->isInteger);
}

void Parameter::reset()
{
    // seenCounter is a plain field and changeCounter is atomic, so only the latter is written
    // through store.
    if (value->ramper != nullptr)
    {
        value->ramper->seenCounter = 0;
        value->ramper->changeCounter.store (0);
    }
}

float Parameter::getDSPValue()
{
    // Relaxed order makes each read and write atomic but orders nothing else. With a ramper, its
    // target is copied into value, so the stored number follows the last target read here.
    if (value->ramper == nullptr)
        return value->value.load (std::memory_order_relaxed);

    const float target = value->ramper->getTarget();
    value->value.store (target, std::memory_order_relaxed);
    return target;
}

float Parameter::getUIValue()
{
    const float v = getDSPValue();
    // A list reports its index, searched with hint 0, rather than its value.
    return isList() ? valueToIndex (v, 0.0f) : v;
}

void Parameter::setValue (float v, unsigned long samples)
{
    // setValue starts the ramp now, while requestValue below only asks the ramper for one. Both
    // store directly when there is no ramper.
    if (value->ramper != nullptr)
        value->ramper->startRamp (v, samples, value->isInteger);
    else
        value->value.store (v, std::memory_order_relaxed);
}

void Parameter::requestValue (float v, unsigned long samples)
{
    if (value->ramper != nullptr)
        value->ramper->requestRamp (v, samples);
    else
        value->value.store (v, std::memory_order_relaxed);
}

float Parameter::valueToIndex (float v, float hint) const
{
    const auto count = values.size();
    // A hint that already names v is returned at once. The hint is truncated to an index, and a
    // negative or too large hint is skipped.
    if (hint >= 0.0f && hint < static_cast<float> (count) && values[static_cast<std::size_t> (hint)] == v)
        return hint;
    // An empty list maps every value to index 0.
    if (count == 0)
        return 0.0f;

    float best = std::fabs (v - values[0]);
    if (best == 0.0f)
        return 0.0f;
    // Walks from the front while the distance shrinks and returns the index before the first one
    // where it does not; for values sorted in one direction that is the nearest. Example: values
    // 1, 2, 4 and v 2.9 give distances 1.9, 0.9 and 1.1, so index 1. A tie keeps the earlier
    // index.
    for (std::size_t i = 1; i < count; ++i)
    {
        const float distance = std::fabs (v - values[i]);
        if (distance == 0.0f)
            return static_cast<float> (i);
        if (! (distance < best))
            return static_cast<float> (i - 1);
        best = distance;
    }
    // A v beyond the last value, or nearest to it, takes the last index.
    return static_cast<float> (count - 1);
}

void Parameter::valueToIndex (float* buffer, unsigned long count)
{
    for (unsigned long i = 0; i < count; ++i)
    {
        // Each sample's answer becomes the next sample's hint, and indexHint survives between
        // calls. A block holding one value therefore returns through the hint check for every
        // sample after the first.
        indexHint = valueToIndex (buffer[i], indexHint);
        buffer[i] = indexHint;
    }
}

void Parameter::indexToValue (float* buffer, unsigned long count) const
{
    if (values.empty())
        return;
    // Clipping to 0..size-1 before rounding keeps every index inside the table. With three values,
    // 2.6 clips to 2 and reads values[2], and 1.4 rounds to 1. An empty list leaves the buffer
    // untouched.
    SignalProcessing::clip (buffer, 0.0f, static_cast<float> (values.size() - 1), buffer, count);
    SignalProcessing::roundToInt (buffer, buffer, count);
    SignalProcessing::tableRead (buffer, values.data(), values.size(), buffer, count);
}

float Parameter::convertValueForUI (float dspValue) const
{
    if (isList())
        return valueToIndex (dspValue, 0.0f);
    // Dividing by dspScale turns the DSP value into the shown one, e.g. dspScale 0.01 turns 0.5
    // into 50, which is then clamped into minValue..maxValue.
    const float v = dspValue / dspScale;
    return v < minValue ? minValue : (v > maxValue ? maxValue : v);
}

std::string Parameter::stringFromValue (float v) const
{
    // Names, a text function and a list of values all use the rounded whole index i, so 1.5
    // selects entry 2; the unit texts below mostly use v itself.
    const float rounded = roundHalfAwayFromZero (v);
    const int i = static_cast<int> (rounded);

    if (! valueNames.empty())
        return valueNames.at (static_cast<std::size_t> (i));
    if (textFunction)
        return textFunction (i);
    if (! values.empty())
        return listValueText (values.at (static_cast<std::size_t> (i)));

    switch (unit)
    {
    case ParameterUnit::Integer:
        return stringWithDecimals (rounded, 0);
    case ParameterUnit::OnOff:
        return i == 1 ? "On" : "Off";
    case ParameterUnit::Percent:
        return stringWithDecimals (v, 0) + "%";
    case ParameterUnit::Seconds:
        return stringWithDecimals (v, 1) + "s";
    case ParameterUnit::Milliseconds:
        // For example 250 gives 250ms and 1500 gives 1.5s.
        return v < 1000.0f ? stringWithDecimals (v, 0) + "ms" : stringWithDecimals (v / 1000.0f, 1) + "s";
    case ParameterUnit::Degrees:
        return stringWithDecimals (v, 0) + "\xC2\xB0";
    case ParameterUnit::Rate:
    {
        if (hasFlag (RateInHertz))
            return stringWithDecimals (v, 2) + "Hz";
        // Without RateInHertz a rate is shown as its period: 4 gives 250ms and 0.5 gives 2.0s.
        const float period = 1000.0f / v;
        return period < 1000.0f ? stringWithDecimals (period, 0) + "ms"
                                : stringWithDecimals (period / 1000.0f, 1) + "s";
    }
    case ParameterUnit::Hertz:
        // Only values below ten in magnitude get a decimal: 9.5 gives 9.5Hz and 12 gives 12Hz.
        return stringWithDecimals (v, (v >= 10.0f || v <= -10.0f) ? 0 : 1) + "Hz";
    case ParameterUnit::Decibels:
        return stringWithDecimals (v, 0) + "dB";
    case ParameterUnit::Plain:
    default:
        return stringWithDecimals (v, 1);
    }
}

std::string Parameter::stringWithDecimals (float v, int decimals) const
{
    // A range reaching 1 or beyond in magnitude prints the decimals asked for.
    if (! (std::fabs (minValue) < 1.0f && std::fabs (maxValue) < 1.0f))
        return fixed (v, decimals);

    // A range inside -1..1 always uses two decimals, whatever was asked, and drops the zero before
    // the point: 0.5 gives .50 and -0.25 gives -.25.
    auto text = fixed (v, 2);
    const auto zero = text.find ("0.");
    if (zero == 0 || (zero == 1 && text[0] == '-'))
        text.erase (zero, 1);
    return text;
}

float Parameter::stringToIntValue (const char* text) const
{
    const std::string wanted (text);
    // Compares the exact shown text, not its normalised form, with that of each whole number from
    // trunc(minValue) to maxValue, and returns 0 when none matches. Each step builds a string, so
    // this allocates.
    for (float candidate = std::trunc (minValue); candidate <= maxValue; candidate += 1.0f)
        if (stringFromValue (candidate) == wanted)
            return candidate;
    return 0.0f;
}

std::optional<float> Parameter::valueFromString (const std::string& text) const
{
    // Typed text is folded and stripped of blanks, so the suffixes below are compared in lower
    // case, and "1.5 S" matches 1.5s.
    const std::string typed = normalisedText (text);
    if (typed.empty())
        return std::nullopt;
    // Refuses non-finite numbers and clamps the rest in double before narrowing to float.
    const auto inRange = [this] (double v) -> std::optional<float>
    {
        if (! std::isfinite (v))
            return std::nullopt;
        return static_cast<float> (std::clamp (v, static_cast<double> (minValue), static_cast<double> (maxValue)));
    };

    const bool whole = unit == ParameterUnit::Integer || unit == ParameterUnit::OnOff || isList();
    if (whole)
    {
        // The value whose own text this is; then a number naming one of the texts (a ratio, a length in bars).
        const float first = std::trunc (minValue);
        // Candidates start at trunc(minValue), the same whole numbers stringFromValue is asked
        // about elsewhere.
        for (float candidate = first; candidate <= maxValue; candidate += 1.0f)
            if (normalisedText (stringFromValue (candidate)) == typed)
                return candidate;
        if (unit == ParameterUnit::OnOff)
        {
            // These catch the other yes/no words; On and Off themselves already matched in the
            // loop above.
            if (oneOf (typed, {"on", "true", "yes"}))
                return inRange (1.0);
            if (oneOf (typed, {"off", "false", "no"}))
                return inRange (0.0);
        }

        const auto number = numberOrRatio (typed);
        if (! number)
            return std::nullopt;
        // Texts that are the values themselves take any number, rounded; texts that show other numbers (ratios,
        // lengths in bars) take the number one of them shows; a list of names takes an index into it.
        bool textsAreNumbers = false, textsAreValues = true;
        std::optional<float> shownAs;
        for (float candidate = first; candidate <= maxValue; candidate += 1.0f)
        {
            const auto shown = numberOrRatio (normalisedText (stringFromValue (candidate)));
            textsAreNumbers = textsAreNumbers || shown.has_value();
            textsAreValues = textsAreValues && shown.has_value() && *shown == candidate;
            // The tolerance is 1e-6 of the typed number, and at least 1e-6 in absolute terms; the
            // first matching candidate wins. For example, texts 1/4, 1/2 and 1 for candidates 0, 1
            // and 2 with typed 0.5 give shownAs 1.
            if (! shownAs && shown && std::fabs (*shown - *number) <= 1e-6 * std::max (1.0, std::fabs (*number)))
                shownAs = candidate;
        }
        // For an Integer parameter whose texts are its own numbers, a typed 2.6 becomes 3, then is
        // clamped.
        if (textsAreValues)
            return inRange (roundHalfAwayFromZero (static_cast<float> (*number)));
        if (shownAs)
            return shownAs;
        // A list of names takes a whole typed number as an index, e.g. 2 picks the third name, if
        // it lies between the first candidate and maxValue.
        if (! textsAreNumbers && *number == std::trunc (*number) && *number >= first && *number <= maxValue)
            return static_cast<float> (*number);
        return std::nullopt;
    }

    const auto parsed = leadingNumber (typed);
    if (! parsed)
        return std::nullopt;
    const double v = parsed->first;
    const std::string& suffix = parsed->second;
    // A bare time is in milliseconds, or in seconds when only that reading lies in the range.
    const auto bareTime = [&] (double milliseconds) -> std::optional<float>
    {
        const auto fits = [this] (double x) { return x >= minValue && x <= maxValue; };
        // With a range of 100..5000, a bare 200 fits as milliseconds. A bare 2 does not fit, but
        // 2000 does, so it is read as 2 seconds.
        if (! fits (milliseconds) && fits (milliseconds * 1000.0))
            return inRange (milliseconds * 1000.0);
        return inRange (milliseconds);
    };

    switch (unit)
    {
    case ParameterUnit::Percent:
        return suffix.empty() || suffix == "%" ? inRange (v) : std::nullopt;
    case ParameterUnit::Seconds:
        if (suffix.empty() || oneOf (suffix, {"s", "sec"}))
            return inRange (v);
        // For example 500ms on a Seconds parameter gives 0.5.
        return suffix == "ms" ? inRange (v / 1000.0) : std::nullopt;
    case ParameterUnit::Milliseconds:
        if (suffix == "ms")
            return inRange (v);
        if (oneOf (suffix, {"s", "sec"}))
            return inRange (v * 1000.0);
        return suffix.empty() ? bareTime (v) : std::nullopt;
    case ParameterUnit::Degrees:
        return suffix.empty() || oneOf (suffix, {"\xC2\xB0", "deg", "degree", "degrees"}) ? inRange (v) : std::nullopt;
    case ParameterUnit::Rate:
    {
        if (oneOf (suffix, {"hz"}) || (suffix.empty() && hasFlag (RateInHertz)))
            return inRange (v);
        if (hasFlag (RateInHertz))
            return std::nullopt;
        // Shown as a period: a rate of 1000 / period in milliseconds.
        double periodMs = 0.0;
        if (suffix == "ms")
            periodMs = v;
        else if (oneOf (suffix, {"s", "sec"}))
            periodMs = v * 1000.0;
        else if (suffix.empty())
        {
            // A bare number is a period in milliseconds unless only its reading in seconds gives a
            // rate in range. With a range of 0.1..20, 250 gives 4 Hz, and 2 gives 0.5 Hz through a
            // 2000 ms period.
            const auto fits = [this] (double ms)
            { return ms > 0.0 && 1000.0 / ms >= minValue && 1000.0 / ms <= maxValue; };
            periodMs = ! fits (v) && fits (v * 1000.0) ? v * 1000.0 : v;
        }
        else
            return std::nullopt;
        // A zero or negative period has no rate, so a typed 0 is refused.
        return periodMs > 0.0 ? inRange (1000.0 / periodMs) : std::nullopt;
    }
    case ParameterUnit::Hertz:
        if (suffix.empty() || suffix == "hz")
            return inRange (v);
        // For example 2k and 2khz both give 2000.
        return oneOf (suffix, {"k", "khz"}) ? inRange (v * 1000.0) : std::nullopt;
    case ParameterUnit::Decibels:
        return suffix.empty() || suffix == "db" ? inRange (v) : std::nullopt;
    case ParameterUnit::Plain:
    default:
        // A plain number accepts no suffix at all.
        return suffix.empty() ? inRange (v) : std::nullopt;
    }
}
