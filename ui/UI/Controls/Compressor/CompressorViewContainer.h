#pragma once

#include "CompressorWindow.h"
#include "UI/Controls/UIContainer.h"

#include <memory>
#include <string>

class Parameter;
class ParameterUI;

/** A compressor's transfer curve: threshold, slope, knee, level and make-up gain polled from the first five floats of
    the feed's feedback block (a shorter block is not read), and a drag that edits two host parameters. */
class CompressorViewContainer : public UIContainer
{
public:
    CompressorViewContainer (ParameterUI* feed, Parameter* first, Parameter* second, std::string containerTitle);
    ~CompressorViewContainer() override;

    void attach (juce::AudioProcessorValueTreeState& tree) override;
    void setMainColor (juce::Colour colour) override;
    void update() override;
    void resized() override;

    std::unique_ptr<CompressorWindow> window;
    Parameter* firstParameter = nullptr;
    Parameter* secondParameter = nullptr;
};
