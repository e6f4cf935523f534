#pragma once

#include "CurveSequencerGrid.h"
#include "CurveSequencerStep.h"
#include "CurveSequencerStepDelegate.h"

#include "UI/Controls/UIContainer.h"

#include <memory>
#include <string>
#include <vector>

class Parameter;

/** The editor of the 16-step curve sequencer: sixteen steps side by side under one grid that draws the value lines
    and does the editing. The product's editor sets the lines, the reference values and the snap, follows the
    sequencer's length, resolution (steps per beat) and randomness, makes the playing step blink and resets the
    steps. A right click offers the step parameter under the pointer for exact value entry.

    The steps follow their parameters through their listeners; update, on every editor tick, repaints the changed
    steps, keeps each step's end point on the start of the next active step and runs the blinks.

    Message thread only.
*/
class CurveSequencerContainer : public UIContainer, private CurveSequencerStepDelegate
{
public:
    /** mainParameter and stepParameters together: the sixteen value parameters in step order, then optionally the
        sixteen curve parameters in step order; with any count but 32 the steps have no curve mode and no footer.
        Fewer than sixteen leave the last steps unbound. */
    CurveSequencerContainer (Parameter* mainParameter, std::vector<Parameter*> stepParameters, std::string containerTitle);
    ~CurveSequencerContainer() override;

    void mouseDown (const juce::MouseEvent& event) override;
    /** The steps and the grid draw everything. */
    void paint (juce::Graphics& g) override;
    void resized() override;

    void attach (juce::AudioProcessorValueTreeState& tree) override;
    /** Colours the steps by beat groups of the colour and a darker shade. */
    void setMainColor (juce::Colour colour) override;
    /** Only the drawing changes: the steps stay editable. */
    void setIsGrey (bool grey) override;
    void update() override;

    /** n active steps, 1 to 16; the others are hidden and keep their values. */
    void setSequencerLength (int n);
    /** Steps per beat: sets the colour groups and the blink's length. */
    void setResolution (float r);
    /** The randomness range (0 to 1) drawn as each step's bar. */
    void setRandomness (float r);
    void setSnap (bool shouldSnap);
    void setLines (std::vector<CurveSequencerGrid::Line> newLines);
    /** The value the lines zoom around and a reset writes, and the level the steps fill to. Repaints nothing. */
    void setReferecenceValues (float reference, float baseline);
    /** The zoom divisor of the lines. */
    void setAmount (float newAmount);
    /** The parameter values that display values 0 and 1 stand for; minimum must differ from maximum. */
    void setStepsRange (float minimum, float maximum);
    /** Starts the flash of step i (0 to 15), lasting about twelve editor updates per beat. */
    void blinkStep (int i);
    /** Writes the reference value into all sixteen value parameters; opens no undo transaction. */
    void reset();

    CurveSequencerStep& getStep (int i) const { return *grid->steps.at (static_cast<std::size_t> (i)); }

    /** The playing position in steps (integer part: step, fraction: position within it) and the value there;
        read on every tick while set. Not owned; must outlive the container or be reset to null. */
    const float* playhead = nullptr;
    float shapeRatio = 0.88f;
    int sequencerLength = 16;
    float resolution = 1.0f;
    float randomness = 1.0f;
    std::unique_ptr<CurveSequencerGrid> grid;
    CurveSequencerStep* playheadStep = nullptr;

private:
    void onValueSet (int index, float value) override;
    /** Step p's end point on the start of step i. */
    void link (int p, int i, float startValue);
    void updateColors();

    /** Declared after the grid so that the steps go first. */
    std::vector<std::unique_ptr<CurveSequencerStep>> ownedSteps;
};
