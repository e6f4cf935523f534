#pragma once

#include "Engine/VeltraneDSPKernel.h"

#include <juce_graphics/juce_graphics.h>

/** The pictures of the three modulation algorithms that the Algorithm list shows in place of texts: a source on the
    left, a wavy arrow and a target on the right, each either the oscillator (a large sine) or the input (a
    microphone), in white on a transparent ground. */
class AlgoImageGenerator
{
public:
    AlgoImageGenerator() = delete;

    /** A new 200 by 200 ARGB picture of the algorithm. Message thread (it draws with juce::Graphics). */
    static juce::Image getImageForAlgorithm (VeltraneDSPKernel::ModulationAlgorithm algorithm);
};
