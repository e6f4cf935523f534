#pragma once

#include "UI/Design/PluginDesign.h"

#include <memory>
#include <utility>
#include <vector>

class Page;
class Section;

/** A design that shows every widget kind of the library, one cell each, on a few pages: the window another product
    would get if it chose them. Test tree only. */
class GalleryDesign : public PluginDesign
{
public:
    GalleryDesign();
    ~GalleryDesign() override;

    std::vector<Page*> getUiStack() override;
    std::map<int, ParameterUISettings> getUiSettings() override;

    /** Every widget kind the gallery places, once each. */
    static std::vector<ContainerKind> kindsShown();

private:
    /** Keeps the section for the design's lifetime. */
    Section* keep (std::unique_ptr<Section> section);
    void addPage (const char* name, std::vector<std::pair<Section*, float>> pageSections);

    std::vector<std::unique_ptr<Section>> sections;
    std::vector<std::unique_ptr<Page>> pageList;
};
