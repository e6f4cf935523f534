#pragma once

#include "../BiquadState.h"

/** Biquad history: two past inputs and two past outputs, each followed by room for a 4096-sample block. */
class AccelerateBiquadState : public BiquadState
{
public:
    static constexpr unsigned long maxBlock = 4096;
    static constexpr unsigned long historyLength = maxBlock + 2;

    AccelerateBiquadState();
    ~AccelerateBiquadState() override;

    void clear() override;
    void clearBadStateValue() override;

    float* inputs;  // [x[-2], x[-1], block...]
    float* outputs; // [y[-2], y[-1], block...]
};
