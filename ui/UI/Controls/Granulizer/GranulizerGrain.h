#pragma once

/** One grain of a granular sampler as the grain view draws it, copied from the ten floats the sampler hands over
    (in this order; the colour index is the fourth float truncated, the reversed flag the eighth float not 0). */
struct GranulizerGrain
{
    /** Depth: z = startPosition / 10000 + 0.1. */
    float startPosition = 0.0f;
    /** The stroke's full extent in depth is length / 10000; it also widens the window's flat part. */
    float length = 0.0f;
    /** x = lateralPosition × 0.1. */
    float lateralPosition = 0.0f;
    /** Palette index, 0 to 3. */
    int colourIndex = 0;
    /** y = (verticalPosition − 0.5) × 0.2 + 0.01. */
    float verticalPosition = 0.0f;
    float thickness = 0.0f;
    /** How far the grain has played, 0 to 1. */
    float phase = 0.0f;
    /** The stroke grows toward the viewer. */
    bool isReversed = false;
    /** 0: a full raised-cosine window; larger values a flatter top. */
    float windowShape = 0.0f;
    /** Copied, not drawn. */
    float lastValue = 0.0f;
};
