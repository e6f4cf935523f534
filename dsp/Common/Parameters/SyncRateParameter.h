#pragma once

#include "Parameter.h"
#include "SyncRate.h"
#include "SyncRateParameterTemplate.h"

#include <vector>

/** A parameter whose whole user value picks one of a list of tempo-synced rates. */
class SyncRateParameter : public Parameter
{
public:
    /** The default is the index of defaultRate in the template's rates (0 when it is not there). Allocates. */
    SyncRateParameter (int parameterId, std::string parameterName, const SyncRateParameterTemplate& source,
                       TorvikDSP::SyncRate defaultRate, unsigned long feedbackCount);

    /** "Off", "1bar", "8bars", or "3/16". The index must lie inside rates. Allocates. */
    std::string stringFromValue (float v) const override;

    std::vector<TorvikDSP::SyncRate> rates;
};
