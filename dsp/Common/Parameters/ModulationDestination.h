#pragma once

#include "ParameterTransform.h"

#include <cstdint>
#include <string>

class ParameterBufferList;
class Parameter;

/** One choice of a modulation destination selector: which parameter block it modulates, in which domain
    (as stored, hertz, note numbers, normalised or list indices), how deep and within which limits. */
struct ModulationDestination
{
    /** A product binds a destination's range as its span × this, so that an amount in percent (-100..100)
        times a modulator swing of 1 covers the whole span. */
    static constexpr float ratioFactor = 0.01f;

    /** The voice whose buffer is modulated (0 for an effect). */
    std::uint64_t voice = 0;
    /** As shown in the selector and stored in presets. */
    std::string name;
    /** Depth factor multiplied into the modulation. */
    float range = 1.0f;
    /** The target block turns from hertz into note numbers for the addition, and back after it. */
    bool modulateInNotes = false;
    /** A unipolar source (0..1) is turned into -1..1. */
    bool bipolar = false;
    /** Where the target block comes from when buffer is null. */
    ParameterBufferList* bufferList = nullptr;
    /** A target block given directly. */
    float* buffer = nullptr;
    /** Limits of the result, in the target block's domain. */
    float minValue = 0.0f;
    float maxValue = 1.0f;
    /** The target's list values turn into indices for the addition, and back after it. */
    bool isIndex = false;
    ParameterTransform fromNormalised = nullptr;
    ParameterTransform toNormalised = nullptr;
    /** The target block turns from note numbers into hertz for the addition, and back after it. */
    bool modulateInHertz = false;
    /** Resolved by the kernel from the name; null for a destination that names no parameter. */
    Parameter* parameter = nullptr;
};
