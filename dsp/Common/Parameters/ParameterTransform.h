#pragma once

#include <functional>
#include <string>

/** Maps count values of buffer in place between the range min..max and 0..1 (one direction per function). */
using ParameterTransform = void (*) (float min, float max, float* buffer, unsigned long count);

/** The display text of a whole value, replacing the unit's text. */
using ParameterTextFunction = std::function<std::string (int index)>;
