#pragma once

#include "ParameterBase.h"

/** A list entry that is no host parameter (a meter, a button, a view's readings): it has no value, only its
    feedback values, one unless a view needs several. */
class ParameterUI : public ParameterBase
{
public:
    ParameterUI (int parameterId, std::string parameterName, int feedbackCount = 1)
        : ParameterBase (parameterId, std::move (parameterName), feedbackCount)
    {
    }
};
