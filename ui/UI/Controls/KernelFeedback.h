#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

class DSPKernel;

/** The kernel's feedback table as the widgets see it: per parameter id a block of feedback floats (null for a
    parameter without one) and a modulated flag. The audio thread writes both; the widgets read them on the
    editor's tick with the relaxed loads of SharedValue. */
namespace KernelFeedback
{
/** The kernel of the processor that owns tree, or null when that processor is no PluginProcessor. */
DSPKernel* kernelOf (juce::AudioProcessorValueTreeState& tree);
/** The first feedback float of id, or null (no kernel, an id outside the table, or no block). */
float* values (DSPKernel* kernel, int id);
/** The modulated flag of id, or null. */
bool* modulatedFlag (DSPKernel* kernel, int id);
} // namespace KernelFeedback
