#pragma once

#include "BiquadFilterType.h"

/** The normalised coefficients (a0 = 1) of one second-order section at a sample rate.

    The bilinear-transform designs tabulated by U. Zölzer (ed.), "DAFX: Digital Audio Effects"
    (Wiley, 2002), ch. 2: the second-order low-pass, high-pass, band-pass, notch and all-pass sections,
    and the peak and Butterworth shelving sections whose cut mirrors the boost between numerator and
    denominator, so that a cut exactly inverts the boost of the same size.
    The editor's response views draw from this record too, so it is a plain value without state.
*/
struct BiquadCoefficients
{
    /** Sets the five coefficients for a section of the given type at sampleRate (which must be set).

        frequency is in hertz; resonance is in decibels (quality factor 10^(resonance / 20)) and is also
        the boost or cut of the two shelves; gain is the boost or cut in decibels of the peak type only.
        An unknown type leaves the coefficients as they are. Any thread; never allocates.
    */
    void calculateParams (float frequency, float resonance, float gain, BiquadFilterType type);

    /** The same with the resonance's quality factor given, as quality (resonance) makes it: a caller whose
        resonance holds still keeps the factor and spares its power. */
    void calculateParams (float frequency, float resonance, float gain, BiquadFilterType type, double q);

    /** The quality factor 10^(resonance / 20) of a resonance in decibels. */
    static double quality (float resonance);

    /** The linear magnitude of the response at the frequency x × half the sample rate (x in 0..1). */
    double magnitudeForFrequency (double x) const;

    float sampleRate = 0.0f;
    float a1 = 0.0f;
    float a2 = 0.0f;
    float b0 = 0.0f;
    float b1 = 0.0f;
    float b2 = 0.0f;
};
