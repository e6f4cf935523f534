#pragma once

#include <cstdint>

/** A small random source with the C library's rand() contract: whole numbers 0 .. 2^31 - 1.

    Unlike rand() it takes no process-wide lock, so it may be drawn from on the audio thread.
    Each kernel owns one and reseeds it from the clock whenever it is prepared; units that draw
    random values hold a pointer to their owner's source. Not thread-safe: one thread draws at a time.
*/
class Random
{
public:
    static constexpr int maxValue = 0x7fffffff;

    explicit Random (std::uint32_t seedValue = 1) noexcept { reseed (seedValue); }

    void reseed (std::uint32_t seedValue) noexcept { state = 0x9e3779b97f4a7c15ull ^ seedValue; }

    /** The next value, 0 .. 2^31 - 1. */
    int next() noexcept
    {
        // xorshift64* (Vigna): full period over non-zero states, strong upper bits.
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        return static_cast<int> ((state * 0x2545f4914f6cdd1dull) >> 33);
    }

    /** A uniform value in 0 .. 1, as next() × 2^-31. */
    float uniform() noexcept { return static_cast<float> (next()) * 4.656612873077392578125e-10f; }

    /** The source of the calling thread, for units that belong to no kernel. */
    static Random& threadDefault() noexcept
    {
        thread_local Random source;
        return source;
    }

    /** Reseeds the calling thread's default source. */
    static void seedThreadDefault (std::uint32_t seedValue) noexcept { threadDefault().reseed (seedValue); }

private:
    std::uint64_t state = 0;
};
