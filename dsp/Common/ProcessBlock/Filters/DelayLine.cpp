/*
 * Delays each channel through its own ring writer and reader, which init builds and sizes from
 * maxDelayMs. process cuts a block into spans of at most DelayWrite::largestBlock frames and
 * passes each span's offset to processSpan, so per-sample delay and feedback buffers are indexed
 * at the span's place in the block. Each span is read from the ring before the new signal is
 * written, so a read sees only earlier spans. readBuffer holds the delayed read, and delayBuffer
 * holds first the delay times in seconds and then the signal to write. Both buffers belong to the
 * object, not to a channel, so each call must finish before the next starts.
 */
#include "DelayLine.h"

#include "../../Math/SignalProcessing.h"

#include <algorithm>

// Both work buffers are sized once for the largest block, so process never allocates.
DelayLine::DelayLine() : readBuffer (maxBlockFrames, 0.0f), delayBuffer (maxBlockFrames, 0.0f) {}

void DelayLine::init (int channelCount, double newSampleRate)
{
    channels = channelCount;
    sampleRate = newSampleRate;
    writers.clear();
    readers.clear();
    for (int c = 0; c < channelCount; ++c)
    {
        // Each ring is sized from the new rate and the current maxDelayMs, so a change to
        // maxDelayMs takes effect only at the next init.
        writers.push_back (std::make_unique<DelayWrite> (static_cast<float> (newSampleRate), maxDelayMs));
        readers.push_back (std::make_unique<DelayRead> (static_cast<float> (newSampleRate)));
    }
}

void DelayLine::clear()
{
    for (auto& writer : writers)
        writer->clear();
}

// The base version does nothing; an override runs on a copy of the delayed read in processSpan,
// and only when feedback is active.
void DelayLine::preFeedbackProcess (float*, unsigned long, unsigned long) {}

void DelayLine::process (float* buffer, unsigned long frames, unsigned long channel, DelayLineParameters parameters)
{
    assert (frames <= maxBlockFrames);
    assert (channel < writers.size());
    // Example: 300 frames become spans of 128, 128 and 44 at offsets 0, 128 and 256.
    const auto largest = static_cast<unsigned long> (DelayWrite::largestBlock);
    for (unsigned long offset = 0; offset < frames; offset += largest)
        processSpan (buffer + offset, std::min (largest, frames - offset), channel, parameters, offset);
}

void DelayLine::processAtOneDelay (const float* in, float* out, unsigned long frames, unsigned long channel,
                                   float delayMs, unsigned long span)
{
    assert (frames <= maxBlockFrames);
    assert (channel < writers.size());
    assert (span >= 1 && span <= static_cast<unsigned long> (DelayWrite::largestBlock));
    auto& reader = *readers[channel];
    auto& writer = *writers[channel];
    const float seconds = delayMs * 0.001f;
    for (unsigned long pos = 0; pos < frames; pos += span)
    {
        const auto length = static_cast<int> (std::min (span, frames - pos));
        // Each span is read before it is written, so that a read a whole lap behind finds the lap's oldest samples.
        if (reader.interpolation == DelayRead::cubic)
        {
            reader.readAtOneDelay (seconds, out + pos, &writer, length);
        }
        else
        {
            // The linear path has no single-delay read, so the same time is repeated for every
            // sample of the span.
            std::fill (delayBuffer.begin(), delayBuffer.begin() + length, seconds);
            reader.process (delayBuffer.data(), out + pos, &writer, length);
        }
        writer.write (in + pos, length);
    }
}

void DelayLine::processSpan (float* x, unsigned long frames, unsigned long channel, const DelayLineParameters& p,
                             unsigned long offset)
{
    float* delayed = readBuffer.data();
    float* scratch = delayBuffer.data();
    // The reader takes seconds: a 10 ms delay becomes 0.01.
    if (p.delayIsBuffer)
        SignalProcessing::mul_s (p.delayBuffer + offset, 0.001f, scratch, frames);
    else
        SignalProcessing::fill (scratch, p.delay * 0.001f, frames);
    readers[channel]->process (scratch, delayed, writers[channel].get(), static_cast<int> (frames));

    // A modulated delay takes a modulated feedback per sample; otherwise the span's first value applies.
    const bool feedbackPerSample = p.delayIsBuffer && p.feedbackIsBuffer;
    // Example: with a constant delay and a feedback buffer, a 300-frame block uses only
    // feedbackBuffer[0], [128] and [256].
    const float feedback = p.feedbackIsBuffer ? p.feedbackBuffer[offset] : p.feedback;
    const float* toWrite;
    if (feedbackPerSample || feedback != 0.0f)
    {
        // The delay times in scratch are no longer needed after the read, so scratch is reused for
        // the feedback signal and delayed stays intact as the output.
        std::copy (delayed, delayed + frames, scratch);
        preFeedbackProcess (scratch, frames, channel);
        if (feedbackPerSample)
            SignalProcessing::mul_add (scratch, p.feedbackBuffer + offset, x, scratch, frames);
        else
            SignalProcessing::mul_s_add (scratch, feedback, x, scratch, frames);
        // Recirculating echoes decay through the subnormal range.
        SignalProcessing::flushDenormals (scratch, frames);
        toWrite = scratch;
    }
    else
    {
        // Without feedback, recirculate writes the delayed read back so the ring keeps cycling its
        // contents; otherwise the dry input is written.
        toWrite = p.recirculate ? delayed : x;
    }

    if (p.writeInput)
    {
        writers[channel]->write (toWrite, static_cast<int> (frames));
        // With writeInput, the ring takes the mixed signal and the caller gets the plain delayed
        // read.
        std::copy (delayed, delayed + frames, x);
    }
    else if (toWrite != x)
    {
        // Without writeInput nothing enters the ring, and the buffer receives the computed signal
        // instead; when toWrite is x, no copy is needed.
        std::copy (toWrite, toWrite + frames, x);
    }
}
