/*
 * Mirrors the base mapping: proportion p shows the value that the base slider puts at 1 - p.
 */
#include "ReverseSlider.h"

double ReverseSlider::proportionOfLengthToValue (double proportion)
{
    return CustomSlider::proportionOfLengthToValue (1.0 - proportion);
}

double ReverseSlider::valueToProportionOfLength (double value)
{
    return 1.0 - CustomSlider::valueToProportionOfLength (value);
}
