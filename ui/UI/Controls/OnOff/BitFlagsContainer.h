#pragma once

#include "OnOffContainer.h"

/** A toggle of one bit of an integer parameter: on while the bit is set in the parameter's value, and a click
    flips only that bit, so toggles of the same parameter edit independent bits. */
class BitFlagsContainer : public OnOffContainer
{
public:
    /** mask: the bit's value (1, 2, 4, ...). */
    BitFlagsContainer (Parameter* dspParameter, const std::string& containerTitle,
                       const std::vector<std::string>& titles, int mask);
    /** Stops listening before this part of the object goes, so a host change never reaches a half-destroyed
        toggle. */
    ~BitFlagsContainer() override;

    /** Any thread: on when the value, rounded half away from zero, has the bit. */
    void parameterChanged (const juce::String& parameterID, float newValue) override;
    /** Opens an undo transaction and writes the current value (truncated) with the bit flipped, as an integer. */
    void updateState() override;

    int getFlag() const noexcept { return flag; }

private:
    int flag;
};
