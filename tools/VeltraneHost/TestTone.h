#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>
#include <cmath>

/** The audio the host renders when it is given none, and that tests and benchmarks feed the plug-in: a sung-like
    tone at 220 Hz with a 5.5 Hz vibrato of a third of a semitone, harmonics falling by k^-1.3, a 0.1 s onset and
    a 0.3 s release; the same in both channels, peaking near -12 dBFS. Allocates. */
struct TestTone
{
    static juce::AudioBuffer<float> make (double sampleRate, double seconds)
    {
        const int frames = static_cast<int> (sampleRate * seconds);
        juce::AudioBuffer<float> tone (2, frames);
        const double attack = 0.1 * sampleRate;
        const double release = 0.3 * sampleRate;
        double phase = 0.0;
        for (int i = 0; i < frames; ++i)
        {
            const double t = i / sampleRate;
            const double vibrato =
                std::pow (2.0, (1.0 / 3.0) / 12.0 * std::sin (juce::MathConstants<double>::twoPi * 5.5 * t));
            phase += 220.0 * vibrato / sampleRate;
            phase -= std::floor (phase);

            double voice = 0.0;
            for (int k = 1; k <= 8; ++k)
                voice += std::sin (juce::MathConstants<double>::twoPi * k * phase) / std::pow (k, 1.3);

            const double envelope = std::min ({1.0, i / attack, (frames - i) / release});
            const auto sample = static_cast<float> (0.17 * envelope * voice);
            tone.setSample (0, i, sample);
            tone.setSample (1, i, sample);
        }
        return tone;
    }
};
