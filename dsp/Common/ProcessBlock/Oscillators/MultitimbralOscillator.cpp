#include "MultitimbralOscillator.h"

#include "Common/Math/SignalProcessing.h"

#include <algorithm>
#include <cmath>

namespace TorvikDSP
{
namespace
{
/** A whole-numbered position clamped to the timbre list (not-a-number gives the first). */
int timbreIndex (float position, float last)
{
    return position > 0.0f ? static_cast<int> (position < last ? position : last) : 0;
}
} // namespace

MultitimbralOscillator::MultitimbralOscillator (std::vector<Timbre> timbreList)
    : OscillatorGroup (std::move (timbreList)), phaseWork (maxBlockFrames), positionWork (maxBlockFrames),
      shapeWork (maxBlockFrames), weightWork (maxBlockFrames), timbreWork (maxBlockFrames)
{
}

void MultitimbralOscillator::process (float* out, unsigned long frames, unsigned long channel,
                                      MultitimbralOscillatorParameters p)
{
    assert (frames <= maxBlockFrames);
    if (frames == 0)
        return;

    SignalProcessing::clear (out, frames);
    if (oscillators.empty())
        return;

    float* phase = phaseWork.data();
    groupPhasor.process (phase, frames, channel, phasorInputsOf (p));

    float* c = positionWork.data();
    if (p.timbreIsBuffer)
    {
        assert (p.timbreBuffer != nullptr);
        std::copy (p.timbreBuffer, p.timbreBuffer + frames, c);
    }
    else
    {
        SignalProcessing::fill (c, p.timbre, frames);
    }

    OscillatorParameters timbreInputs = p;
    timbreInputs.phaseGiven = true;

    const auto count = static_cast<float> (oscillators.size());
    if (shapeFromTimbre)
    {
        // The top 1 / (n + 1) of the range drives the shape from 0.5 to 0.975; the rest spreads the timbres.
        const float w = count / (count + 1.0f);
        float* shape = shapeWork.data();
        SignalProcessing::clip (c, w, 1.0f, shape, frames);
        SignalProcessing::add_s (shape, -w, shape, frames);
        SignalProcessing::mul_s (shape, 1.0f / (1.0f - w), shape, frames);
        SignalProcessing::mul_s_add_s (shape, 0.95f * 0.5f, 0.5f, shape, frames);
        SignalProcessing::div_s (c, w, c, frames);
        timbreInputs.timeShape = 0.0f;
        timbreInputs.timeShapeBuffer = shape;
        timbreInputs.timeShapeIsBuffer = true;
    }

    const float last = count - 1.0f;
    SignalProcessing::clip (c, 0.0f, 1.0f, c, frames);
    float lowest = 0.0f, highest = 0.0f;
    SignalProcessing::minMax (c, &lowest, &highest, frames);
    const int lo = timbreIndex (std::floor (lowest * last), last);
    const int hi = timbreIndex (std::ceil (highest * last), last);

    SignalProcessing::mul_s (c, last, c, frames);
    float* weight = weightWork.data();
    float* rendered = timbreWork.data();
    for (int k = lo; k <= hi; ++k)
    {
        const auto place = static_cast<float> (k);
        for (unsigned long i = 0; i < frames; ++i)
        {
            const float below = c[i] - place;
            const float above = below + 1.0f;
            const float falling = 1.0f - (below < 0.0f ? 0.0f : (below > 1.0f ? 1.0f : below));
            const float rising = above < 0.0f ? 0.0f : (above > 1.0f ? 1.0f : above);
            weight[i] = falling < rising ? falling : rising;
        }
        std::copy (phase, phase + frames, rendered);
        oscillators[static_cast<std::size_t> (k)]->process (rendered, frames, channel, timbreInputs);
        SignalProcessing::mul_add (rendered, weight, out, out, frames);
    }
}
} // namespace TorvikDSP
