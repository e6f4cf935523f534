/*
 * Owns the zero-initialised input and output history buffers and frees them on destruction. It
 * zeroes either all of them or only the two carried-over samples of each that are tiny, huge or
 * not a number.
 */
#include "AccelerateBiquadState.h"

#include <cmath>

AccelerateBiquadState::AccelerateBiquadState()
    : inputs (new float[historyLength]()), outputs (new float[historyLength]())
{
}

AccelerateBiquadState::~AccelerateBiquadState()
{
    delete[] inputs;
    delete[] outputs;
}

void AccelerateBiquadState::clear()
{
    for (unsigned long i = 0; i < historyLength; ++i)
    {
        inputs[i] = 0.0f;
        outputs[i] = 0.0f;
    }
}

void AccelerateBiquadState::clearBadStateValue()
{
    auto sane = [] (float& v) {
        const float m = std::fabs (v);
        // NaN fails both comparisons, so it is zeroed as well.
        if (! (m > 1.0e-15f && m < 1.0e15f))
            v = 0.0f;
    };
    sane (inputs[0]);
    sane (inputs[1]);
    sane (outputs[0]);
    sane (outputs[1]);
}
