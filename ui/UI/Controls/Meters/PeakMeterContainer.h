#pragma once

#include "FeedbackViewContainer.h"
#include "PeakMeterView.h"

#include <string>

/** A cell with the level bars of an editor-only value of the kernel, polled on every editor tick. */
class PeakMeterContainer : public FeedbackViewContainer<PeakMeterView>
{
public:
    PeakMeterContainer (ParameterUI* meter, const std::string& containerTitle);

    void resized() override;

    /** Two bars from two feedback floats; shown at the next update. */
    void setIsStereo (bool stereo);
    /** The bars take 0.6 of the width unless horizontal. */
    void setForceAdapt (bool shouldAdapt);
    /** Bipolar values from the middle. */
    void setIsSymmetric (bool symmetric);
    void setIsDecibel (bool decibel);
    /** Anchored at the bottom: a level of 0 fills the whole height. */
    void setIsUp (bool up);
    void setIsHorizontal (bool horizontal);
    void setIsWaiting (bool waiting);
};
