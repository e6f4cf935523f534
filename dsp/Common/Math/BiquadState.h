#pragma once

/** History of one biquad section between blocks. */
class BiquadState
{
public:
    virtual ~BiquadState() = default;
    virtual void clear() = 0;
    /** Zeroes any history value that is denormal, tiny, overflowed or not a number. */
    virtual void clearBadStateValue() = 0;
};
