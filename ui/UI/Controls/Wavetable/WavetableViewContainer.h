#pragma once

#include "UI/Controls/Waveshaper/StackedCurvesContainer.h"
#include "WavetableWindow.h"

#include <string>

class Parameter;

/** A cell for a wavetable oscillator: the table's waves stacked or only the current one, sliders for the position
    and a second parameter, and the mode toggle. It starts stacked. Greying greys the sliders and the toggle, not
    the waves. */
class WavetableViewContainer : public StackedCurvesContainer
{
public:
    WavetableViewContainer (Parameter* position, Parameter* second, const std::string& containerTitle);

    void setIsGrey (bool grey) override;

    /** The DSP side's table: count waves of 400 samples, the flag it raises when the table or its count changed and
        the mode flag (read now, written on every toggle click). All stay owned by the DSP side and alive while the
        cell lives; any may be null. */
    void setWavetableData (float* samples, int* count, bool* tableChanged, bool* threeD);

    WavetableWindow& getWindow() noexcept { return static_cast<WavetableWindow&> (*window); }
};
