/*
 * Fills the base grid with one untitled OnOffContainer per parameter, in order, and marks the cell
 * for updates.
 */
#include "OnOffGroupContainer.h"

#include "OnOffContainer.h"

OnOffGroupContainer::OnOffGroupContainer (std::vector<Parameter*> parameters, const std::string& containerTitle,
                                          std::vector<std::string> titles)
    : OnOffGroupContainerBase (parameters, containerTitle, titles)
{
    for (std::size_t i = 0; i < parameters.size(); ++i)
    {
        std::vector<std::string> texts;
        // Without a title i the text list stays empty, so toggle i keeps the default ON/OFF texts.
        if (i < titles.size())
            texts.push_back (titles[i]);
        addToggle (std::make_unique<OnOffContainer> (parameters[i], std::string(), texts));
    }
    needsUpdate = true;
}
