#pragma once

#include "OnOffGroupContainerBase.h"

/** A grid of on/off switches, one untitled toggle bound to each parameter; toggle i shows title i in both states
    (the default "ON"/"OFF" when there is no title i). */
class OnOffGroupContainer : public OnOffGroupContainerBase
{
public:
    OnOffGroupContainer (std::vector<Parameter*> parameters, const std::string& containerTitle,
                         std::vector<std::string> titles);
};
