#pragma once

/** Hears every change of a curve-sequencer step's value or curve mode, on the editor's tick. */
class CurveSequencerStepDelegate
{
public:
    virtual ~CurveSequencerStepDelegate() = default;
    /** Step index now holds value (0 to 1); also called when only its curve mode changed. */
    virtual void onValueSet (int index, float value) = 0;
};
