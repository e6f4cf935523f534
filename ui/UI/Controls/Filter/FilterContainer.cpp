/*
 * Forwards filter type and order, which are not parameters, from the owner's editor to the
 * FilterView below this cell.
 */
#include "FilterContainer.h"

FilterContainer::FilterContainer (Parameter* frequency, Parameter* secondValue, const std::string& label)
    : XYControlContainer<FilterView> (frequency, secondValue, label)
{
}

void FilterContainer::setType (BiquadFilterType type)
{
    view->setType (type);
}

void FilterContainer::setOrder (int order)
{
    view->setOrder (order);
}
