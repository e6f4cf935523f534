#pragma once

/** What the sample display shows of a granular sampler's grains; the sampler itself lives outside the editor. */
struct GranularSampler
{
    /** One playing grain, drawn as a dot. */
    struct GrainPosition
    {
        /** The 0-based channel row the grain plays in. */
        int channel = 0;
        /** Fraction of the whole sample, 0 to 1. */
        float x = 0.0f;
        /** The dot's centre lies 0.4 × y row heights below its row's centre (negative: above). */
        float y = 0.0f;
        /** Opacity of its dot, 0 to 1. */
        float alpha = 0.0f;
    };
};
