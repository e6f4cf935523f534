#pragma once

#include "ParameterRamper.h"

#include <atomic>
#include <memory>

/** The current value of a parameter: a ramper, or for a parameter that is not ramped a plain value. */
class ParameterValue
{
public:
    /** Allocates the ramper's block buffer when ramped: set-up only. */
    ParameterValue (bool ramped, bool integer);

    /** Audio thread: starts a ramp that another thread requested, at least samples long. */
    void prepare (unsigned long samples)
    {
        if (ramper != nullptr)
            ramper->prepare (samples, isInteger);
    }

    std::unique_ptr<ParameterRamper> ramper;
    /** The value without ramper; caches the ramper's target whenever it is read. Any thread. */
    std::atomic<float> value{0.0f};
    /** Ramp destinations are rounded half away from zero. */
    bool isInteger;
};
