#pragma once

/** One source's choice for one destination selector in the current block. */
struct ModulationNode
{
    /** The index the source's destination selector chose. */
    int destinationIndex = 0;
    /** The block of the source's amount for this destination, one value per sample. */
    const float* amount = nullptr;
};
