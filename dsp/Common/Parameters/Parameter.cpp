#include "Parameter.h"

#include "../Math/SignalProcessing.h"
#include "ParameterTemplate.h"

#include <cmath>
#include <iomanip>
#include <locale>
#include <sstream>

namespace
{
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
        text.erase (text.find_last_not_of ('0') + 1);
        if (text.back() == '.')
            text.pop_back();
    }
    return text;
}
} // namespace

Parameter::Parameter (int parameterId, std::string parameterName, float min, float max, float defaultVal,
                      ParameterUnit parameterUnit, std::vector<ParameterFlags> parameterFlags, float scale)
    : ParameterBase (parameterId, std::move (parameterName), 0), minValue (min), maxValue (max),
      defaultValue (defaultVal), unit (parameterUnit), flags (combine (parameterFlags)), dspScale (scale),
      value (std::make_unique<ParameterValue> (! hasFlag (NotRamped), parameterUnit == ParameterUnit::Integer))
{
}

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

void Parameter::prepare (unsigned long samples)
{
    value->prepare (samples);
}

float* Parameter::checkoutValue (unsigned long frames, bool* changed)
{
    if (value->ramper == nullptr)
        return nullptr;
    return value->ramper->getAndStep (frames, *changed);
}

void Parameter::init()
{
    if (value->ramper != nullptr)
        value->ramper->finish (value->isInteger);
}

void Parameter::reset()
{
    if (value->ramper != nullptr)
    {
        value->ramper->seenCounter = 0;
        value->ramper->changeCounter.store (0);
    }
}

float Parameter::getDSPValue()
{
    if (value->ramper == nullptr)
        return value->value.load (std::memory_order_relaxed);

    const float target = value->ramper->getTarget();
    value->value.store (target, std::memory_order_relaxed);
    return target;
}

float Parameter::getUIValue()
{
    const float v = getDSPValue();
    return isList() ? valueToIndex (v, 0.0f) : v;
}

void Parameter::setValue (float v, unsigned long samples)
{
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
    if (hint >= 0.0f && hint < static_cast<float> (count) && values[static_cast<std::size_t> (hint)] == v)
        return hint;
    if (count == 0)
        return 0.0f;

    float best = std::fabs (v - values[0]);
    if (best == 0.0f)
        return 0.0f;
    for (std::size_t i = 1; i < count; ++i)
    {
        const float distance = std::fabs (v - values[i]);
        if (distance == 0.0f)
            return static_cast<float> (i);
        if (! (distance < best))
            return static_cast<float> (i - 1);
        best = distance;
    }
    return static_cast<float> (count - 1);
}

void Parameter::valueToIndex (float* buffer, unsigned long count)
{
    for (unsigned long i = 0; i < count; ++i)
    {
        indexHint = valueToIndex (buffer[i], indexHint);
        buffer[i] = indexHint;
    }
}

void Parameter::indexToValue (float* buffer, unsigned long count) const
{
    if (values.empty())
        return;
    SignalProcessing::clip (buffer, 0.0f, static_cast<float> (values.size() - 1), buffer, count);
    SignalProcessing::roundToInt (buffer, buffer, count);
    SignalProcessing::tableRead (buffer, values.data(), values.size(), buffer, count);
}

float Parameter::convertValueForUI (float dspValue) const
{
    if (isList())
        return valueToIndex (dspValue, 0.0f);
    const float v = dspValue / dspScale;
    return v < minValue ? minValue : (v > maxValue ? maxValue : v);
}

std::string Parameter::stringFromValue (float v) const
{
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
        return v < 1000.0f ? stringWithDecimals (v, 0) + "ms" : stringWithDecimals (v / 1000.0f, 1) + "s";
    case ParameterUnit::Degrees:
        return stringWithDecimals (v, 0) + "\xC2\xB0";
    case ParameterUnit::Rate:
    {
        if (hasFlag (RateInHertz))
            return stringWithDecimals (v, 2) + "Hz";
        const float period = 1000.0f / v;
        return period < 1000.0f ? stringWithDecimals (period, 0) + "ms"
                                : stringWithDecimals (period / 1000.0f, 1) + "s";
    }
    case ParameterUnit::Hertz:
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
    if (! (std::fabs (minValue) < 1.0f && std::fabs (maxValue) < 1.0f))
        return fixed (v, decimals);

    auto text = fixed (v, 2);
    const auto zero = text.find ("0.");
    if (zero == 0 || (zero == 1 && text[0] == '-'))
        text.erase (zero, 1);
    return text;
}

float Parameter::stringToIntValue (const char* text) const
{
    const std::string wanted (text);
    for (float candidate = std::trunc (minValue); candidate <= maxValue; candidate += 1.0f)
        if (stringFromValue (candidate) == wanted)
            return candidate;
    return 0.0f;
}
