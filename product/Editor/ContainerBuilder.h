#pragma once

#include "UI/Design/PluginDesign.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <string>
#include <vector>

class ParameterBase;
class UIContainer;

/** Turns one entry of a design's settings table into a widget container, chosen by its kind: the one place where
    the list's entries are cast to what each container expects (a host parameter for an editing widget, an
    editor-only value for a meter). The editor creates every container through it while the window is built and
    deletes the builder right after. Holds no state; message thread. */
class ContainerBuilder
{
public:
    virtual ~ContainerBuilder() = default;

    /** A new container the caller owns, or null: for a kind outside 0..32 (-1 included), and for an entry whose
        parameters are not of the types its widget edits or shows (a main parameter of the other type, a double
        filter without a frequency and a resonance for each filter). A kind that needs further parameters or texts
        reads them with bound checks: a table that gives too few is a design error and throws std::out_of_range.
        Extras beyond those a kind uses are ignored. */
    virtual UIContainer* build (ParameterBase* parameter, std::string label, ContainerKind kind,
                                std::vector<ParameterBase*> extraParameters, std::vector<std::string> strings,
                                std::vector<juce::Colour> colours);
};
