#pragma once

#include <string>

class DropdownListContainer;

/** Receives the choices of a drop-down list that has no host parameter. */
class DropdownListContainerDelegate
{
public:
    virtual ~DropdownListContainerDelegate() = default;
    virtual void onItemSelected (DropdownListContainer* container, int index, const std::string& containerTitle) = 0;
};
