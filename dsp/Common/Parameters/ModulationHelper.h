#pragma once

#include "ModulationDestinationGroup.h"
#include "ModulationNode.h"

/** Adds a modulation source's block into the block of the destination its selector chose. */
class ModulationHelper
{
public:
    /** Adds modulator (frames samples, 0..1 when unipolar) × node's amount × scale × the destination's range into
        the destination's target block, in the destination's domain and limits. work is a scratch block of at
        least frames floats. A destination index outside the group, a destination without block, a silent amount
        or a silent modulator leave the target untouched. Audio thread; never allocates. */
    static void processDestinations (ModulationNode node, unsigned long frames, float* modulator, float* work,
                                     ModulationDestinationGroup* group, bool unipolar, float scale);

    /** The same for a destination whose block is read only up to `written` samples (at most frames): only those
        are modulated, bit for bit as by the call above, which still decides from all frames whether the amount and
        the modulator are silent. */
    static void processDestinations (ModulationNode node, unsigned long frames, unsigned long written, float* modulator,
                                     float* work, ModulationDestinationGroup* group, bool unipolar, float scale);

    /** The same for a destination whose block is read only at every stride-th sample from the first (up to
        `written`): those samples are modulated bit for bit as by the calls above; the others keep their values
        unless the destination is a list, which is modulated whole. */
    static void processDestinations (ModulationNode node, unsigned long frames, unsigned long written,
                                     unsigned long stride, float* modulator, float* work,
                                     ModulationDestinationGroup* group, bool unipolar, float scale);

    /** Whether the node's destination has a block that processDestinations could change (false for "None"). */
    static bool reachesDestination (ModulationNode node, const ModulationDestinationGroup* group);
};
