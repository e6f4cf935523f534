#include "ParameterValue.h"

ParameterValue::ParameterValue (bool ramped, bool integer)
    : ramper (ramped ? std::make_unique<ParameterRamper>() : nullptr), isInteger (integer)
{
}

void ParameterValue::prepare (unsigned long samples)
{
    if (ramper != nullptr)
        ramper->prepare (samples, isInteger);
}
