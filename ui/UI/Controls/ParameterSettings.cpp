#include "ParameterSettings.h"

#include "Common/Parameters/Parameter.h"

// Without a parameter the range is 0 to 1 and both ids are empty.
ParameterSettings::ParameterSettings (const Parameter* p)
    : min (p != nullptr ? p->minValue : 0.0f), max (p != nullptr ? p->maxValue : 1.0f),
      id (p != nullptr ? p->name : std::string()), hostId (id)
{
}
