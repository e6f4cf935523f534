#pragma once

/** What the sample display shows of a sampler's playback; the sampler itself lives outside the editor. */
struct Sampler
{
    /** One read head. */
    struct ReadPosition
    {
        /** Fraction of the whole sample, 0 to 1. */
        float position = 0.0f;
        /** Opacity of its line, 0 to 1. */
        float alpha = 0.0f;
    };
};
