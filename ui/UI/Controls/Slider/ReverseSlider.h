#pragma once

#include "CustomSlider.h"

/** A slider whose minimum lies where a plain slider has its maximum (at the top of a vertical slider). */
class ReverseSlider : public CustomSlider
{
public:
    using CustomSlider::CustomSlider;

    double proportionOfLengthToValue (double proportion) override;
    double valueToProportionOfLength (double value) override;
};
