/*
 * Finds the kernel's feedback entries for widgets, returning null instead of indexing outside
 * either table.
 */
#include "KernelFeedback.h"

#include "Common/DSPKernel.h"
#include "Processors/PluginProcessor.h"

namespace KernelFeedback
{
DSPKernel* kernelOf (juce::AudioProcessorValueTreeState& tree)
{
    // A tree owned by any other processor type yields no kernel, so the lookups below then return
    // null.
    auto* processor = dynamic_cast<PluginProcessor*> (&tree.processor);
    return processor != nullptr ? processor->getKernel() : nullptr;
}

float* values (DSPKernel* kernel, int id)
{
    // Each table is bounds-checked on its own; the stored pointer is returned as it is and may
    // itself be null.
    if (kernel == nullptr || id < 0 || static_cast<std::size_t> (id) >= kernel->feedbackValues.size())
        return nullptr;
    return kernel->feedbackValues[static_cast<std::size_t> (id)];
}

bool* modulatedFlag (DSPKernel* kernel, int id)
{
    if (kernel == nullptr || id < 0 || static_cast<std::size_t> (id) >= kernel->modulatedFlags.size())
        return nullptr;
    return kernel->modulatedFlags[static_cast<std::size_t> (id)];
}
} // namespace KernelFeedback
