#pragma once

#include "ParameterBase.h"

/** A list entry that is no host parameter (a meter or a button): it has no value, only one feedback value. */
class ParameterUI : public ParameterBase
{
public:
    ParameterUI (int parameterId, std::string parameterName) : ParameterBase (parameterId, std::move (parameterName), 1)
    {
    }
};
