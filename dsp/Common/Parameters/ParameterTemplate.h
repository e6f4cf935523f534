#pragma once

#include "ParameterTransform.h"
#include "ParameterUnit.h"

#include <cstdint>
#include <string>
#include <vector>

class ModulationDestinationGroup;

/** A ready-made description of a kind of parameter value, copied into each parameter made from it. */
struct ParameterTemplate
{
    ParameterTemplate() = default;

    /** A destination selector over the group: 0..size - 1, Integer, not ramped, one name per destination. */
    explicit ParameterTemplate (ModulationDestinationGroup* group);

    float minValue = 0.0f;
    float maxValue = 0.0f;
    ParameterUnit unit = ParameterUnit::Plain;
    std::uint32_t flags = 0;
    float dspScale = 1.0f;
    std::vector<float> values;
    std::vector<std::string> valueNames;
    ModulationDestinationGroup* destinationGroup = nullptr;
    ParameterTransform fromNormalised = nullptr;
    ParameterTransform toNormalised = nullptr;
    ParameterTextFunction textFunction;
};
