#pragma once

#include "ParameterTemplate.h"
#include "SyncRate.h"

#include <vector>

/** A template for a parameter whose whole value picks one of a list of tempo-synced rates. */
struct SyncRateParameterTemplate : ParameterTemplate
{
    /** The parameter is a list of rate values (taken from values): it is ramped in bars. */
    static constexpr int listMode = 1;
    /** The parameter is not ramped and whole: the kernel receives the rate through updateParameter. */
    static constexpr int notRampedMode = 0;

    std::vector<TorvikDSP::SyncRate> rates;
    int mode = notRampedMode;
};
