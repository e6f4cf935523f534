#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

class MutableGroup;
class Page;
class ParameterGroup;
class PluginHeader;
class Section;
class UIContainer;

/** The widget kind of a settings entry: 0 to 32 name the containers the container builder makes; -1 builds none. */
using ContainerKind = int;

/** One entry of a design's settings table, keyed by parameter index. */
struct ParameterUISettings
{
    ParameterUISettings() = default;
    /** The flag is accepted for the tables' sake and read by nothing. */
    ParameterUISettings (std::string labelText, ContainerKind widgetKind, std::vector<int> extras, bool unusedFlag,
                         std::vector<std::string> texts, std::vector<bool> edges, std::vector<juce::Colour> colourList)
        : label (std::move (labelText)), kind (widgetKind), extraParameters (std::move (extras)), flag (unusedFlag),
          strings (std::move (texts)), edgeFlags (std::move (edges)), colours (std::move (colourList))
    {
    }

    std::string label;
    ContainerKind kind = -1;
    std::vector<int> extraParameters;
    bool flag = false;
    std::vector<std::string> strings;
    std::vector<bool> edgeFlags{false, false};
    std::vector<juce::Colour> colours;
    /** Written by the editor: the colour of the section that holds the parameter. */
    juce::Colour colour = juce::Colours::black;
    /** A ready-made container used in place of building one; not owned by the entry. */
    UIContainer* customContainer = nullptr;
};

/** One control slot of a column; alternates share its bounds and start hidden (mutable groups show them). */
struct UIParameter
{
    int paramIndex = -1;
    float heightWeight = 1.0f;
    /** Empty space above the control, in the units of heightWeight. */
    float spacing = 0.0f;
    /** The share of the column's width the control takes, left-aligned. */
    float widthFactor = 1.0f;
    std::vector<int> alternates;
};

struct UIColumn
{
    std::vector<UIParameter> uiParameters;
    float widthWeight = 1.0f;
};

/** A section placed on a page; a section of a new row starts under the earlier section at anchorIndex. */
struct UISection
{
    Section* section = nullptr;
    float widthWeight = 1.0f;
    int row = 0;
    float heightWeight = 1.0f;
    int anchorIndex = 0;
};

/** What a product's editor looks like, declared: the widget of each parameter, the pages and sections, the groups
    that grey and swap controls, the window's design size and scale limits, and what the header shows. The editor
    builds it once and deletes it. The concrete design owns its pages and sections; the editor deletes the groups
    the design hands out. Message thread only. */
class PluginDesign
{
public:
    PluginDesign();
    virtual ~PluginDesign();

    /** The same objects on every call. */
    virtual std::vector<ParameterGroup*> getParameterGroups();
    /** The same objects on every call. */
    virtual std::vector<MutableGroup*> getMutableGroups();
    /** The theme's background for "None", its white for anything else. */
    virtual juce::Colour getCustomColorForModulationDestination (std::string destination);
    /** The editor's tick rate in hertz. */
    virtual int getRefreshRate();
    virtual std::vector<Page*> getUiStack() = 0;
    virtual std::map<int, ParameterUISettings> getUiSettings() = 0;
    virtual juce::Image getSmallLogo();
    virtual juce::Image getTransparentLogo();
    /** The product logo's SVG document, owned by the design; may be null. */
    virtual juce::XmlElement* getAppLogo();
    virtual std::vector<juce::String> getCategories();
    virtual bool showPresetPackInfo();

    /** Fills pages and the settings table and makes the header; called once by the editor before anything reads
        the design. */
    void build (std::string productIdentifier);

    std::vector<Page*> pages;
    std::map<int, ParameterUISettings> uiSettings;
    std::unique_ptr<PluginHeader> header;
    int width = 720;
    int height = 330;
    float minScale = 0.8f;
    float maxScale = 1.5f;

    JUCE_DECLARE_NON_COPYABLE (PluginDesign)
};
