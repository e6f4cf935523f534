#pragma once

#include <atomic>
#include <cstdint>

/** A linear ramp toward the most recently requested value, read as one block buffer per audio block.

    The current value is always end + remaining × step, so a new target during a ramp bends it from
    wherever it stands, without a jump.

    Threads: startRamp() and getAndStep() belong to the audio thread (or to set-up, while no audio
    runs). Any other thread asks for a ramp with requestRamp(), which the audio thread starts in its
    next prepare(). Only requestRamp() and startRamp() write target, so the last request always wins.
*/
class ParameterRamper
{
public:
    static constexpr unsigned long capacity = 4096;

    explicit ParameterRamper (float value = 0.0f);
    ~ParameterRamper();

    ParameterRamper (const ParameterRamper&) = delete;
    ParameterRamper& operator= (const ParameterRamper&) = delete;

    /** Starts a ramp to newTarget over samples (0 jumps there at once); integer rounds the
        destination half away from zero while target keeps the value as asked. */
    void startRamp (float newTarget, unsigned long samples, bool integer);

    /** Fills the buffer for the next frames samples (at most capacity) and returns it; changed is
        raised when the buffer differs from the last block's, and left alone otherwise. */
    float* getAndStep (unsigned long frames, bool& changed)
    {
        // A settled value whose buffer already holds this many frames of it: nothing to write.
        if (remaining == 0 && filled && filledLength == frames)
            return buffer;
        return fillBlock (frames, changed);
    }

    /** Safe from any thread: stores the target and raises the change counter, so that the audio
        thread's next prepare() starts a ramp of at least minimumSamples toward it. */
    void requestRamp (float newTarget, unsigned long minimumSamples = 0);

    /** Audio thread: starts a requested ramp, if any, over max (samples, the requested length). */
    void prepare (unsigned long samples, bool integer)
    {
        const auto counter = changeCounter.load (std::memory_order_acquire);
        if (counter != seenCounter)
            startRequested (counter, samples, integer);
    }

    /** Ends any running ramp at the target at once. */
    void finish (bool integer);

    float getTarget() const noexcept { return target.load (std::memory_order_relaxed); }
    float getEnd() const noexcept { return end; }
    float getStep() const noexcept { return step; }
    std::uint64_t getRemaining() const noexcept { return remaining; }
    /** The momentary value: end + remaining × step. */
    float getValue() const noexcept { return end + static_cast<float> (remaining) * step; }

    /** The value most recently requested, before integer rounding. Written by any thread. */
    std::atomic<float> target { 0.0f };
    float end = 0.0f;
    float step = 0.0f;
    std::uint64_t remaining = 0;
    std::atomic<std::int32_t> changeCounter { 0 };
    /** Raised by requestRamp() after changeCounter when set: the owner's one counter for all its rampers, so
        that a block without requests need not look at each. */
    std::atomic<std::uint32_t>* requestSignal = nullptr;
    std::int32_t seenCounter = 0;
    bool filled = false;
    std::uint64_t filledLength = 0;
    float* buffer = nullptr;

    /** Test seam, null in the product: called by prepare() between reading a requested target and
        starting the ramp toward it, so that a test can place another request exactly there. */
    static inline void (*afterRequestRead) (ParameterRamper&) = nullptr;

private:
    float* fillBlock (unsigned long frames, bool& changed);
    /** Starts the ramp toward the request that raised the change counter to counter. */
    void startRequested (std::int32_t counter, unsigned long samples, bool integer);
    /** Moves the ramp toward value over samples (0 jumps); leaves target alone. */
    void rampTo (float value, unsigned long samples);

    std::atomic<std::uint64_t> requestedSamples { 0 };
};

/** Rounds half away from zero: 2.5 to 3, -2.5 to -3. */
inline float roundHalfAwayFromZero (float x) noexcept
{
    const float nudged = x + (x < 0.0f ? -0.49999997f : 0.49999997f);
    // Beyond 2^23 every float is whole already (and would overflow the integer conversion).
    return (nudged > -8388608.0f && nudged < 8388608.0f) ? static_cast<float> (static_cast<int> (nudged)) : x;
}
