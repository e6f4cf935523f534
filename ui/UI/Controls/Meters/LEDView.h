#pragma once

#include "UI/Controls/UIView.h"

#include <vector>

/** A column of round LEDs over feedback floats that the kernel writes for the editor. Each LED follows its value,
    or in trigger mode flashes at a positive value (which it consumes, writing 0 back) and fades. It reads and
    writes only the floats its block holds; an LED without one stays at rest. Message thread. */
class LEDView : public UIView
{
public:
    void paint (juce::Graphics& g) override;

    /** Applies the feedback floats; repaints when an LED changed. */
    void update();
    /** n LEDs, all at rest. */
    void setLEDCount (int n);
    /** The feedback block and how many floats it holds. */
    void setValues (float* feedback, int count);

    float getLevel (int index) const { return levels.at (static_cast<std::size_t> (index)); }
    int getLEDCount() const noexcept { return ledCount; }

    bool trigMode = false;

private:
    float* values = nullptr;
    int valueCount = 0;
    std::vector<float> levels = std::vector<float> (1, 0.0f);
    int ledCount = 1;
};
