/*
 * Presents a list of sync rates as a whole parameter whose value indexes rates: the template is
 * recast with the Integer unit, the default rate becomes its index, and stringFromValue turns an
 * index back into text.
 */
#include "SyncRateParameter.h"

#include <algorithm>

namespace
{
ParameterTemplate asIndexTemplate (const SyncRateParameterTemplate& source)
{
    ParameterTemplate t;
    t.minValue = source.minValue;
    t.maxValue = source.maxValue;
    t.unit = ParameterUnit::Integer;
    t.flags = source.flags;
    // List mode copies values; not-ramped mode adds NotRamped; other modes keep the source flags.
    if (source.mode == SyncRateParameterTemplate::listMode)
        t.values = source.values;
    else if (source.mode == SyncRateParameterTemplate::notRampedMode)
        t.flags |= NotRamped;
    return t;
}

float indexOf (const std::vector<TorvikDSP::SyncRate>& rates, TorvikDSP::SyncRate rate)
{
    const auto found = std::find (rates.begin(), rates.end(), rate);
    // A rate not in the list gives index 0.
    return found == rates.end() ? 0.0f : static_cast<float> (found - rates.begin());
}
} // namespace

SyncRateParameter::SyncRateParameter (int parameterId, std::string parameterName,
                                      const SyncRateParameterTemplate& source, TorvikDSP::SyncRate defaultRate,
                                      unsigned long feedbackCount)
    : Parameter (parameterId, std::move (parameterName), asIndexTemplate (source), indexOf (source.rates, defaultRate),
                 feedbackCount),
      rates (source.rates)
{
}

std::string SyncRateParameter::stringFromValue (float v) const
{
    // Rounded half away from zero, so 2.5 picks index 3.
    const auto& rate = rates.at (static_cast<std::size_t> (roundHalfAwayFromZero (v)));
    if (rate.numerator == 0)
        return "Off";
    // A denominator of 1 reads as whole bars.
    if (rate.denominator == 1)
        return rate.numerator == 1 ? "1bar" : std::to_string (rate.numerator) + "bars";
    return std::to_string (rate.numerator) + "/" + std::to_string (rate.denominator);
}
