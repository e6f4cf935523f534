#include "GalleryKernel.h"

#include "Common/Parameters/GenericTemplates.h"
#include "Common/Parameters/ParameterTemplate.h"
#include "Common/SharedValue.h"
#include "Instrument/BufferList.h"

#include <cmath>
#include <string>

namespace gallery
{
namespace
{
ParameterTemplate whole (float maximum)
{
    ParameterTemplate t;
    t.maxValue = maximum;
    t.unit = ParameterUnit::Integer;
    t.flags = NotRamped;
    return t;
}
} // namespace

GalleryParameterList::GalleryParameterList() : ParameterList (idCount)
{
    GenericTemplates t;
    addTemplate (sliderPercent, "SliderPercent", t.percent, 40.0f, 1);
    addTemplate (rangeLow, "RangeLow", t.frequency, 200.0f, 1);
    addTemplate (rangeHigh, "RangeHigh", t.frequency, 3000.0f, 1);
    ParameterTemplate decibels = t.decibels;
    addTemplate (knobDecibels, "KnobDecibels", decibels, -6.0f, 1);
    addUI (knobActivity, "KnobActivity", 1);
    addTemplate (waveformShape, "WaveformShape", whole (3.0f), 1.0f, 0);
    addTemplate (powerOnOff, "PowerOnOff", t.onOffNotRamped, 1.0f, 0);
    for (unsigned long i = 0; i < 4; ++i)
        addTemplate (groupFirst + i, "Group" + std::to_string (i + 1), t.onOffNotRamped, i % 2 == 0 ? 1.0f : 0.0f, 0);
    addTemplate (bitFlags, "BitFlags", whole (15.0f), 5.0f, 0);
    addUI (triggerButton, "TriggerButton", 1);
    addTemplate (modeRadio, "ModeRadio", whole (2.0f), 1.0f, 0);
    addUI (levelMeter, "LevelMeter", 1);
    addUI (stereoMeter, "StereoMeter", 2);
    addUI (pulseLed, "PulseLed", 1);
    addTemplate (choiceList, "ChoiceList", whole (3.0f), 2.0f, 0);
    addTemplate (mutableRate, "MutableRate", t.rate, 1.0f, 1);
    addTemplate (mutableDepth, "MutableDepth", t.unitRange, 0.5f, 1);
    addTemplate (mutableSync, "MutableSync", t.onOffNotRamped, 0.0f, 0);
    for (unsigned long step = 0; step < 16; ++step)
        addTemplate (sequencerFirstStep + step, "Step" + std::to_string (step + 1), t.unitRange,
                     0.5f + 0.4f * static_cast<float> (std::sin (static_cast<double> (step) * 0.7)), 1);
}

GalleryKernel::GalleryKernel()
{
    allocParameters (new GalleryParameterList(), &buffers);
    initParameters();
}

void GalleryKernel::process (unsigned long frames, unsigned long offset, long bus)
{
    FilterDSPKernel::process (frames, offset, bus);
    if (frames == 0 || busInputs.empty() || busOutputs.size() <= static_cast<std::size_t> (bus))
        return;
    const auto* in = busInputs[0];
    auto* out = busOutputs[static_cast<std::size_t> (bus)];
    for (int c = 0; c < channels && c < 2; ++c)
        if (in != nullptr && out != nullptr && in->channels[c] != nullptr && out->channels[c] != nullptr
            && in->channels[c] != out->channels[c])
            for (unsigned long i = offset; i < offset + frames; ++i)
                out->channels[c][i] = in->channels[c][i];
    if (bus == 0 && feedbacksEnabled.load (std::memory_order_relaxed))
        moveFeedback (playedSeconds += static_cast<double> (frames) / sampleRate);
}

void GalleryKernel::moveFeedback (double seconds)
{
    auto set = [this] (unsigned long id, int index, double value) {
        if (id < feedbackValues.size() && feedbackValues[id] != nullptr
            && index < parameters->parametersById[id]->valueCount)
            SharedValue::store (feedbackValues[id][index], static_cast<float> (value));
    };
    const double slow = 0.5 + 0.5 * std::sin (seconds * 2.1);
    set (knobActivity, 0, 1.0);
    set (levelMeter, 0, slow);
    set (stereoMeter, 0, slow);
    set (stereoMeter, 1, 1.0 - 0.6 * slow);
    set (pulseLed, 0, std::fmod (seconds, 0.5) < 0.1 ? 1.0 : 0.0);
}
} // namespace gallery
