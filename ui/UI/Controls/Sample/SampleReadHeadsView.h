#pragma once

#include "GranularSampler.h"
#include "Sampler.h"
#include "UI/Controls/UIView.h"

#include <vector>

/** A sampler's read heads as vertical lines across the whole sample, and its grains as dots in their channel rows.
    It takes no clicks. */
class SampleReadHeadsView : public UIView
{
public:
    SampleReadHeadsView();

    /** Replaces both lists and repaints, unless they and the shown ones are all empty. Entries with a position
        that is no number are left out. */
    void updateReadHeads (std::vector<Sampler::ReadPosition> newReadPositions,
                          std::vector<GranularSampler::GrainPosition> newGrainPositions);

    void paint (juce::Graphics& g) override;

    /** The number of channel rows. */
    unsigned long numChannels = 2;
    std::vector<Sampler::ReadPosition> readPositions;
    std::vector<GranularSampler::GrainPosition> grainPositions;
};
