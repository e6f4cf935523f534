#pragma once

#include "FilterView.h"
#include "UI/Controls/XY/XYControlContainer.h"

#include <string>

class Parameter;

/** The filter-response cell: a FilterView over a frequency and a second value (resonance or shelf gain). Type and
    order are no parameters: the owner's editor sets them. */
class FilterContainer : public XYControlContainer<FilterView>
{
public:
    FilterContainer (Parameter* frequency, Parameter* secondValue, const std::string& label);

    /** Message thread. */
    void setType (BiquadFilterType type);
    /** Message thread. */
    void setOrder (int order);
};
