#pragma once

#include "GranulizerGrain.h"

#include <juce_gui_extra/juce_gui_extra.h>

#include <vector>

/** A granular sampler's grains in a small perspective scene, redrawn 30 times a second: one stroke per grain,
    placed in depth by its start, stretched in depth as it plays, thickened and thinned by its window, coloured by
    its palette index and fading with distance; a white frame around. Scene coordinates: x to the right, y upward,
    z away from the viewer. Message thread: painting reads the copied grains without a lock. */
class GrainsComponent : public juce::AnimatedAppComponent
{
public:
    /** More grains than any granular sampler plays at once; a longer list is cut. */
    static constexpr int maxGrains = 1024;

    GrainsComponent();

    /** Copies the grains (ten floats each) that the count pointers point to; null pointers and grains that cannot
        be drawn (a colour index outside the palette, a negative length, a window without a fade) are skipped. */
    void setGrains (int count, float** newGrains);

    /** The scene point (x, y, z) projected into a component of width by height; (−1, −1) where it has no place
        (z = 0, or not a number). */
    static juce::Point<float> spaceToScreen (float width, float height, const float* point);

    void update() override {}
    void paint (juce::Graphics& g) override;
    void resized() override {}

    std::vector<GranulizerGrain> grains;
    std::vector<juce::Colour> palette;
};
