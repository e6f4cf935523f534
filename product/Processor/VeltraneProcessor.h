#pragma once

#include "Processors/EffectProcessor.h"

class VeltraneDSPKernel;

/** The product's processor: the effect kernel, the preset library with the factory archive and the start-up
    preset, and a stereo input and output; the host creates one per plug-in instance.

    Threads: as EffectProcessor; construction allocates and runs on the message thread.
*/
class VeltraneProcessor : public EffectProcessor
{
public:
    VeltraneProcessor();
    /** With other timeouts for the online fetch than the defaults (see PluginProcessor). */
    explicit VeltraneProcessor (OnlineFetch::Timeouts onlineTimeouts);
    ~VeltraneProcessor() override;

    /** Message thread: a new editor, owned by the host. */
    juce::AudioProcessorEditor* createEditor() override;

    /** The kernel the base owns. */
    VeltraneDSPKernel* const effectKernel;

private:
    static BusesProperties stereoBuses();
};
