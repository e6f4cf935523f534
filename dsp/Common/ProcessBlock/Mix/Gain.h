#pragma once

#include "../ProcessBlock.h"

#include <vector>

/** The gain input in decibels: a constant, or a per-sample buffer when gainIsBuffer is set. */
struct GainParameters
{
    float gain = 0.0f;
    const float* gainBuffer = nullptr;
    bool gainIsBuffer = false;
};

/** Multiplies a signal by a gain given in decibels, constant for the block or per sample. */
class Gain : public MonoProcessBlock<GainParameters>
{
public:
    /** Allocates the work buffer: never call on the audio thread. */
    Gain();

    /** Scales at most 4096 frames in place by 10^(gain / 20). Audio thread; never allocates. */
    void process (float* buffer, unsigned long frames, GainParameters parameters) override;

    /** The same with a per-sample gain buffer in decibels; a null buffer leaves the signal unchanged. */
    void process (float* buffer, unsigned long frames, float* gainBuffer);

    std::vector<float> workBuffer;
};
