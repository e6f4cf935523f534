#include "product/Processor/VeltraneProcessor.h"

/** The plug-in client's factory: one processor per instance, deleted by the client. */
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new VeltraneProcessor();
}
