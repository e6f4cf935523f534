#pragma once

#include <string>

/** An entry of a parameter list: a host parameter or a value only the editor reads. */
class ParameterBase
{
public:
    ParameterBase (int parameterId, std::string parameterName, int feedbackCount)
        : id (parameterId), name (std::move (parameterName)), valueCount (feedbackCount)
    {
    }
    virtual ~ParameterBase() = default;

    ParameterBase (const ParameterBase&) = delete;
    ParameterBase& operator= (const ParameterBase&) = delete;

    /** The index in the owning list. */
    int id;
    /** The host identifier and name, and the key in preset files. */
    std::string name;
    /** How many feedback values the kernel keeps for this entry; 0 for none. */
    int valueCount;
};
