#pragma once

#include "UI/Design/PluginDesign.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <vector>

class ParameterBase;
class UIContainer;

/** Turns one entry of a design's settings table into a widget container, chosen by its kind. The editor creates
    every container through it while the window is built and deletes the builder right after. Holds no state. */
class ContainerBuilder
{
public:
    virtual ~ContainerBuilder() = default;

    /** A new container the caller owns, or null for a kind without a container (-1 and anything above 32 included).
        A kind that needs further parameters or texts reads them with bound checks (std::out_of_range). */
    virtual UIContainer* build (ParameterBase* parameter, std::string label, ContainerKind kind,
                                std::vector<ParameterBase*> extraParameters, std::vector<std::string> strings,
                                std::vector<juce::Colour> colours);
};
