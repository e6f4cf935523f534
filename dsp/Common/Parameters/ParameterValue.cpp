/*
 * Allocates a ramper only when ramped; otherwise prepare does nothing.
 */
#include "ParameterValue.h"

ParameterValue::ParameterValue (bool ramped, bool integer)
    : ramper (ramped ? std::make_unique<ParameterRamper>() : nullptr), isInteger (integer)
{
}
