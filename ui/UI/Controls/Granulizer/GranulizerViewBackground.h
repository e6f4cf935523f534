#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** The grain view's floor: a grid receding into the distance, in the grain scene's perspective. */
class GranulizerViewBackground : public juce::Component
{
public:
    void paint (juce::Graphics& g) override;
    /** The grid is rebuilt for the new size at the next paint. */
    void resized() override;

    /** Built at the first paint after each resize. */
    juce::Path gridPath;
};
