/*
 * Builds and runs the plug-in window from a PluginDesign. The constructor builds the design, gives
 * each parameter entry that has a kind or a custom container its widget container, places it in
 * every section that lists it, and sizes the window. parameterChanged may run on any thread and
 * writes only the groups' atomic values and dirty flags. The message-thread timer then greys or
 * shows containers, refreshes those that need it and follows the preset list and undo state. The
 * editor owns the design, containers, groups, page selector and control editor, and deletes them
 * once its listeners are gone.
 */
#include "Editor.h"

#include "Common/DSPKernel.h"
#include "Common/Parameters/ModulationDestinationGroup.h"
#include "Common/Parameters/Parameter.h"
#include "Common/Parameters/ParameterList.h"
#include "Input/UnicodeString.h"
#include "LookAndFeel/CommonLookAndFeel.h"
#include "Preset/Preset.h"
#include "Preset/PresetManager.h"
#include "Processors/PluginProcessor.h"
#include "UI/Controls/DropdownList/DropdownListContainer.h"
#include "UI/Controls/HostParameterAssignment.h"
#include "UI/Controls/UIContainer.h"
#include "UI/Design/MutableGroup.h"
#include "UI/Design/Page.h"
#include "UI/Design/PageSelector.h"
#include "UI/Design/ParameterGroup.h"
#include "UI/Design/PluginDesign.h"
#include "UI/Design/Section.h"
#include "UI/Overlays/AboutOverlay.h"
#include "UI/Overlays/AlertOverlay.h"
#include "UI/Overlays/Browser/CategoriesSelector.h"
#include "UI/Overlays/Browser/PresetBrowser.h"
#include "UI/Overlays/ControlEditorOverlay.h"
#include "UI/PluginHeader.h"
#include "product/Editor/ContainerBuilder.h"

#include <cmath>
#include <limits>
#include <stdexcept>

namespace
{
/** Halves away from zero; a value that is not finite counts as 0. */
int roundedState (float value)
{
    // The 2e9 bound keeps lround inside int range: 2.5 gives 3, -2.5 gives -3, and NaN or 3e9 give
    // 0.
    return std::isfinite (value) && std::abs (value) < 2.0e9f ? static_cast<int> (std::lround (value)) : 0;
}

/** Marks a group value as not read yet; no parameter value maps to it. */
constexpr int unreadState = std::numeric_limits<int>::min();

/** Stores the value read now unless a listener stored a newer one since the mark was set. */
void storeReadState (std::atomic<int>& state, float readValue)
{
    // roundedState never returns a value as large as 2e9 in size, so the int minimum used as the
    // mark cannot be mistaken for a read value.
    int expected = unreadState;
    // This succeeds only while the mark is still in place; if parameterChanged stored a value in
    // the meantime, expected receives that value and nothing is written.
    state.compare_exchange_strong (expected, roundedState (readValue));
}

/** Toward zero; a value that is not finite counts as 0. */
int truncatedState (float value)
{
    // Truncates toward zero: 2.9 gives 2 and -2.9 gives -2.
    return std::isfinite (value) && std::abs (value) < 2.0e9f ? static_cast<int> (value) : 0;
}
} // namespace

Editor::Editor (PluginProcessor& pluginProcessor, PluginDesign* pluginDesign, ContainerBuilder* builder)
    : juce::AudioProcessorEditor (pluginProcessor), processor (pluginProcessor), design (pluginDesign),
      controlEditor (new ControlEditorOverlay()), presetManager (pluginProcessor.presetManager.get()),
      pageSelector (new PageSelector (this))
{
    // The builder is deleted when the constructor ends, including when it ends with an exception.
    const std::unique_ptr<ContainerBuilder> ownedBuilder (builder);
    auto* kernel = processor.getKernel();
    // Stays raised for the editor's lifetime; the destructor lowers it again.
    kernel->feedbacksEnabled = true;

    // The design is built first, because the header, pages and sections used below all come from
    // it.
    design->build (processor.productIdentifier);
    header = design->header.get();
    header->presetBrowser->categoriesSelector->selectCategories (presetManager->selectedCategories);

    // Every group exists before the first listener: host automation may reach parameterChanged from here on, and it
    // must find complete lists and touch nothing but the groups' atomics.
    for (auto* page : design->pages)
        for (const auto& placed : page->sections)
            if (placed.section != nullptr && placed.section->ownGroup != nullptr)
                parameterGroups.push_back (placed.section->ownGroup.get());
    for (auto* group : design->getParameterGroups())
        parameterGroups.push_back (group);
    mutableGroups = design->getMutableGroups();

    auto& list = *kernel->getParameters();
    // Checks bounds only, so a valid index may still name a null slot.
    const auto isParameterIndex = [&list] (int index)
    { return index >= 0 && static_cast<std::size_t> (index) < list.parametersById.size(); };
    std::vector<std::pair<int, Parameter*>> destinationSelectors;
    for (auto* entry : list.parametersById)
    {
        if (entry == nullptr)
            continue;
        const int id = entry->id;
        // Only names that the tree holds get a listener.
        if (processor.treeState.getParameter (entry->name) != nullptr)
            processor.treeState.addParameterListener (entry->name, &treeListener);

        // A copy: the colours written into design->uiSettings below do not reach settings.
        auto settings = design->uiSettings[id];
        // A negative kind without a custom container means the parameter has no widget.
        if (settings.kind < 0 && settings.customContainer == nullptr)
            continue;

        // An index outside the list stands as no parameter, so every later extra keeps its role.
        std::vector<ParameterBase*> extras;
        for (const int extra : settings.extraParameters)
            extras.push_back (isParameterIndex (extra) ? list.parametersById[static_cast<std::size_t> (extra)]
                                                       : nullptr);

        auto strings = settings.strings;
        auto* dspParameter = dynamic_cast<Parameter*> (entry);
        // Kind 16 is a dropdown list. Without texts of its own it lists the parameter's value
        // names, and one that selects modulation destinations is kept so it can be coloured after
        // all sections have their colours.
        if (settings.kind == 16 && strings.empty() && dspParameter != nullptr)
        {
            strings = dspParameter->valueNames;
            if (dspParameter->destinationGroup != nullptr)
                destinationSelectors.emplace_back (id, dspParameter);
        }

        UIContainer* container = nullptr;
        if (settings.customContainer != nullptr)
        {
            container = settings.customContainer;
            // A custom container skips the builder and gets the entry bound to it.
            container->setParameter (entry);
        }
        else
        {
            // An entry that gives a kind too few extras or texts is a design error the builder reports by throwing;
            // that cell stays empty and the window is built whole around it.
            try
            {
                container =
                    ownedBuilder->build (entry, settings.label, settings.kind, extras, strings, settings.colours);
            }
            catch (const std::out_of_range&)
            {
                container = nullptr;
            }
        }
        if (container == nullptr)
            continue;

        container->delegate = this;
        container->attach (processor.treeState);
        // Containers are kept by parameter id, and the timer and the group updates find them only
        // through this map.
        containers[id] = container;
        container->edgeFlags = settings.edgeFlags;

        // A container listed in several sections is added to each, so its colour, and that of its
        // extras, ends up as the colour of the last such section.
        for (auto* page : design->pages)
            for (const auto& placed : page->sections)
                if (placed.section != nullptr && placed.section->containsParam (id))
                {
                    placed.section->addControl (id, container);
                    design->uiSettings[id].colour = placed.section->colour;
                    for (const int extra : settings.extraParameters)
                        if (isParameterIndex (extra))
                            design->uiSettings[extra].colour = placed.section->colour;
                }
    }

    // This runs only after every container is placed, so each section initialises its complete set
    // of controls.
    for (auto* page : design->pages)
        for (const auto& placed : page->sections)
            if (placed.section != nullptr)
                placed.section->initControls();

    // This is done after placement, because the colours come from the sections the destinations
    // were placed in.
    for (const auto& [id, selector] : destinationSelectors)
    {
        std::vector<juce::Colour> colours;
        for (const auto& destination : selector->destinationGroup->destinations)
        {
            // A destination that names a parameter takes that parameter's section colour; any
            // other takes the design's own colour for that name.
            const auto* named = list.getParameter (destination.name);
            if (named != nullptr)
                colours.push_back (design->uiSettings[named->id].colour);
            else
                colours.push_back (design->getCustomColorForModulationDestination (destination.name));
        }
        // Skipped when no container was made for the selector or when the container is not a
        // dropdown list, such as a custom one.
        if (auto* dropdown = dynamic_cast<DropdownListContainer*> (containers[id]))
            dropdown->setColors (colours);
    }

    header->setPresetManager (presetManager);
    header->setDelegate (this);

    startTimerHz (design->getRefreshRate());

    addAndMakeVisible (*header);
    std::vector<std::string> names;
    for (auto* page : design->pages)
    {
        addAndMakeVisible (page);
        names.push_back (page->name);
    }
    // The page selector is shown only with two or more pages, and otherwise resized gives it no
    // height.
    const bool severalPages = design->pages.size() >= 2;
    if (severalPages)
    {
        pageSelector->init (names, processor.currentPage);
        addAndMakeVisible (pageSelector);
    }
    // Restores the page that the processor last showed.
    onPageSelected (processor.currentPage);

    // The overlays are added hidden and shown on demand over the area that resized gives them.
    addChildComponent (controlEditor);
    addChildComponent (header->presetBrowser);
    addChildComponent (header->overlaysManager->alertOverlay);
    addChildComponent (header->overlaysManager->aboutOverlay);
    controlEditor->setVisible (false);
    header->presetBrowser->setVisible (false);
    header->overlaysManager->alertOverlay->setVisible (false);
    header->overlaysManager->aboutOverlay->setVisible (false);

    header->setDirectories (presetManager->directories);
    header->setPresets (presetManager->filterPresets());

    // Runs after the containers exist, so the first group update can grey and hide them right
    // away.
    initParameterGroups();

    const int designWidth = design->width;
    const int designHeight = design->height;
    // For example, a 1600 by 900 design on a display with 1440 usable pixels of width starts at
    // 1152 by 648.
    const auto first = firstWindowSize (designWidth, designHeight, mainDisplayUsableWidth());
    // Only the corner resizes: setResizeLimits would hand resizing to the host as well.
    setResizable (false, true);
    getConstrainer()->setSizeLimits (static_cast<int> (design->minScale * static_cast<float> (designWidth)),
                     static_cast<int> (design->minScale * static_cast<float> (designHeight)),
                     static_cast<int> (design->maxScale * static_cast<float> (designWidth)),
                     static_cast<int> (design->maxScale * static_cast<float> (designHeight)));
    // The aspect ratio is taken from the first size, which keeps the design's ratio up to float
    // rounding.
    getConstrainer()->setFixedAspectRatio (static_cast<double> (first.x) / static_cast<double> (first.y));

    // A remembered size lives in this processor object only, so the first window of this process has already set
    // the metrics it scales from.
    if (processor.editorSize.known)
        setSize (static_cast<int> (processor.editorSize.width), static_cast<int> (processor.editorSize.height));
    else
    {
        CommonLookAndFeel::initValues (first.y, processor.hasKeyboard(), severalPages);
        // setSize calls resized while initialised is still false, so this size is stored
        // explicitly here.
        setSize (static_cast<int> (first.x), static_cast<int> (first.y));
        processor.editorSize.width = first.x;
        processor.editorSize.height = first.y;
        processor.editorSize.known = true;
    }

    updatePresetsList();
    // Set last, so that resized records sizes only after construction is complete.
    initialised = true;
}

Editor::~Editor()
{
    // The timer stops first, so no tick runs against objects that are about to be deleted.
    stopTimer();
    processor.getKernel()->feedbacksEnabled = false;
    // No callback may reach this editor once it starts to go: listeners go first.
    stopListening();

    // The editor owns every container here, custom ones included.
    for (auto& [id, container] : containers)
        delete container;
    containers.clear();
    // Only the groups in the design's lists are deleted here; the section groups collected in the
    // constructor stay with their sections' owning pointers.
    for (auto* group : design->getParameterGroups())
        delete group;
    for (auto* group : design->getMutableGroups())
        delete group;
    // The overlays belong to the header, which goes with the design.
    removeAllChildren();
    // The children are detached before the design and the components it holds are deleted.
    delete design;
    delete pageSelector;
    delete controlEditor;
}

void Editor::stopListening()
{
    // The tree takes the listener list's lock, so a callback under way on another thread ends before this returns.
    for (auto* parameter : processor.getKernel()->getParameters()->dspParameters)
        if (parameter != nullptr)
            processor.treeState.removeParameterListener (parameter->name, &treeListener);
}

std::optional<int> Editor::mainDisplayUsableWidth()
{
    // Gives no width when no primary display is known, and the window then starts at the design's
    // size.
    if (const auto* display = juce::Desktop::getInstance().getDisplays().getPrimaryDisplay())
        return display->userArea.getWidth();
    return std::nullopt;
}

juce::Point<float> Editor::firstWindowSize (int width, int height, std::optional<int> usableDisplayWidth)
{
    const float designWidth = static_cast<float> (width);
    // The window starts at no more than 80% of the usable width and never wider than the design.
    const float w = usableDisplayWidth.has_value()
                        ? std::min (designWidth, 0.8f * static_cast<float> (*usableDisplayWidth))
                        : designWidth;
    return {w, w * static_cast<float> (height) / designWidth};
}

void Editor::paint (juce::Graphics& g)
{
    g.fillAll (Torvik::background);
}

void Editor::resized()
{
    const int w = getWidth();
    const int h = getHeight();
    // Set before the heights below are read.
    CommonLookAndFeel::setCurrentWindowHeight (static_cast<float> (h));
    const float headerHeight = CommonLookAndFeel::getHeaderHeight();
    const bool severalPages = design->pages.size() >= 2;
    const float selectorHeight = severalPages ? CommonLookAndFeel::getPageSelectorHeight() : 0.0f;
    const float keyboardHeight = processor.hasKeyboard() ? CommonLookAndFeel::getKeyboardHeight() : 0.0f;

    header->setBounds (0, 0, w, static_cast<int> (headerHeight));
    // Every page gets the same area, under the header and selector and above the keyboard;
    // visibility decides which one shows.
    for (auto* page : design->pages)
        page->setBounds (0, static_cast<int> (headerHeight + selectorHeight), w,
                         static_cast<int> (static_cast<float> (h) - headerHeight - selectorHeight - keyboardHeight));
    if (severalPages)
        pageSelector->setBounds (0, static_cast<int> (headerHeight), w, static_cast<int> (selectorHeight));

    // The overlays also cover the page selector's strip, from the header down to the keyboard.
    const juce::Rectangle<int> overlayArea (0, juce::roundToInt (headerHeight), w,
                                            juce::roundToInt (static_cast<float> (h) - headerHeight - keyboardHeight));
    controlEditor->setBounds (overlayArea);
    header->presetBrowser->setBounds (overlayArea);
    header->overlaysManager->aboutOverlay->setBounds (overlayArea);
    header->overlaysManager->alertOverlay->setBounds (overlayArea);

    // Only after construction, so the remembered size follows the user's resizes.
    if (initialised)
    {
        processor.editorSize.width = static_cast<float> (w);
        processor.editorSize.height = static_cast<float> (h);
        processor.editorSize.known = true;
    }
}

void Editor::timerCallback()
{
    // The header's list is rebuilt only when the preset manager has flagged a change.
    if (presetManager->presetListChanged.load())
    {
        updatePresetsList();
        presetManager->presetListChanged = false;
    }
    const auto latest = processor.getLatestVersion();
    if (header->latestVersion != latest)
        header->latestVersion = latest;
    const auto link = processor.getNoticeLink();
    if (header->helpLink != link)
        header->helpLink = link;
    header->updateUI();
    updateUndoAndRedoStatus();
    updateParameters();
    updateAllParameterGroups();
}

void Editor::parameterChanged (const juce::String& parameterID, float newValue)
{
    // Any thread: only the groups' atomics are written; containers are left to the next tick.
    const int value = truncatedState (newValue);
    // Each group takes the value for at most one of its conditions, the first that matches, but
    // every group is checked.
    for (auto* group : parameterGroups)
        for (auto& condition : group->stateParameters)
            if (idMatchesParameter (parameterID, condition.paramIndex))
            {
                condition.currentValue = value;
                group->isDirty = true;
                break;
            }
    // Only the first mutable group whose selector matches is updated, because the break leaves the
    // loop over groups.
    for (auto* group : mutableGroups)
        if (idMatchesParameter (parameterID, group->selectorParameter))
        {
            group->currentState = value;
            group->isDirty = true;
            break;
        }
    // The acquire load pairs with the release store in setParameterFollower, so the follower is
    // seen fully set up.
    if (auto* current = follower.load (std::memory_order_acquire))
        current->followParameter (parameterID, newValue);
}

void Editor::setParameterFollower (ParameterFollower* newFollower) noexcept
{
    follower.store (newFollower, std::memory_order_release);
}

void Editor::initParameterGroups()
{
    // The listeners are live: a change may store its value between a read here and the store, and must win. Each
    // value is marked unread before it is read and the read value is stored only over the mark.
    for (auto* group : parameterGroups)
    {
        for (auto& condition : group->stateParameters)
        {
            condition.currentValue = unreadState;
            storeReadState (condition.currentValue, getParameterValue (condition.paramIndex));
        }
        // Marked dirty even when no value changed, so the call below applies every group once.
        group->isDirty = true;
    }
    for (auto* group : mutableGroups)
    {
        group->currentState = unreadState;
        storeReadState (group->currentState, getParameterValue (group->selectorParameter));
        group->isDirty = true;
    }
    updateAllParameterGroups();
}

void Editor::updateAllParameterGroups()
{
    for (auto* group : parameterGroups)
        updateParameterGroup (group);
    for (auto* group : mutableGroups)
        updateMutableGroup (group);
}

void Editor::updateParameterGroup (ParameterGroup* group)
{
    // The flag is lowered before the values are read, so a change arriving meanwhile raises it again for the
    // next tick instead of being lost.
    if (! group->isDirty.exchange (false))
        return;
    // Containers are greyed when isActive is false and ungreyed otherwise.
    const bool grey = ! group->isActive();
    for (const int index : group->controlledParameters)
    {
        // Parameters without a container are skipped.
        const auto found = containers.find (index);
        if (found != containers.end())
            found->second->setIsGrey (grey);
    }
}

void Editor::updateMutableGroup (MutableGroup* group)
{
    if (! group->isDirty.exchange (false))
        return;
    const int state = group->currentState.load();
    auto setShown = [this] (int index, bool shown) {
        const auto found = containers.find (index);
        if (found != containers.end())
            found->second->setVisible (shown);
    };
    // Every container listed for any state is hidden first, and then those of the current state
    // are shown; for example, lists {3,4} and {5} with state 1 leave only 5 shown.
    for (const auto& listed : group->parametersPerState)
        for (const int index : listed)
            setShown (index, false);
    // A state outside the lists, including the unread mark, leaves them all hidden.
    if (state >= 0 && static_cast<std::size_t> (state) < group->parametersPerState.size())
        for (const int index : group->parametersPerState[static_cast<std::size_t> (state)])
            setShown (index, true);
}

void Editor::updatePresetsList()
{
    header->setPresets (presetManager->filterPresets());
    // The requested preset is selected again after the header's list is replaced.
    if (presetManager->requestedPreset != nullptr)
        header->selectPreset (presetManager->requestedPreset);
}

void Editor::updateUndoAndRedoStatus()
{
    header->canUndo (processor.undoManager.canUndo());
    header->canRedo (processor.undoManager.canRedo());
}

void Editor::updateParameters()
{
    for (auto& [id, container] : containers)
        if (container->needsUpdate)
            container->update();
}

void Editor::setPreset (Preset* preset)
{
    // The header's selection changes only when the manager accepts the preset.
    if (presetManager->setPreset (preset) && presetManager->requestedPreset != nullptr)
        header->selectPreset (presetManager->requestedPreset);
}

void Editor::setPreset (const juce::String& name)
{
    if (presetManager->setPreset (name, true) && presetManager->requestedPreset != nullptr)
        header->selectPreset (presetManager->requestedPreset);
}

float Editor::getParameterValue (int index)
{
    try
    {
        return processor.getParameterValue (index);
    }
    catch (const std::out_of_range&)
    {
        // An index outside the list is a design error; it reads as 0 rather than taking the window down.
        return 0.0f;
    }
}

void Editor::setParameterValue (int index, float value)
{
    processor.setParameterValue (index, value);
}

bool Editor::idMatchesParameter (const juce::String& id, int index) noexcept
{
    return processor.idMatchesParameter (id, index);
}

void Editor::showPopup (const juce::String& title, const juce::String& message)
{
    juce::AlertWindow::showMessageBoxAsync (juce::MessageBoxIconType::InfoIcon, title, message);
}

void Editor::onPresetDirectorySelected (PresetDirectory* directory)
{
    presetManager->selectedDirectory = directory;
    updatePresetsList();
}

void Editor::onPresetSelected (Preset* preset)
{
    setPreset (preset);
}

void Editor::savePreset (Preset* preset)
{
    if (preset == nullptr)
        return;
    std::vector<juce::String> categories;
    {
        // The categories are copied under the manager's list lock, and the save below runs outside
        // the lock.
        const juce::ScopedLock lock (presetManager->listLock);
        categories = preset->categories;
    }
    savePresetAs (preset->name, categories);
}

void Editor::savePresetAs (juce::String name, std::vector<juce::String> categories)
{
    if (! presetManager->savePresetAs (name, categories))
        return;
    header->setPresets (presetManager->filterPresets());
    // After a successful save, the preset is selected again by its upper-case name.
    setPreset (UnicodeString::upperCase (name));
}

void Editor::deletePreset (Preset* preset)
{
    if (presetManager->deletePreset (preset))
        header->setPresets (presetManager->filterPresets());
}

void Editor::onSelectedCategoriesChanged (std::vector<juce::String> categories)
{
    presetManager->selectedCategories = std::move (categories);
    updatePresetsList();
}

void Editor::onSearchStringChanged (juce::String text)
{
    presetManager->searchText = text;
    updatePresetsList();
}

void Editor::onPresetFav (Preset*)
{
    updatePresetsList();
    // The list is refreshed before the favourites are written.
    presetManager->saveFavoritePresets();
}

void Editor::onRandomize()
{
    processor.randomize();
}

void Editor::onUndo()
{
    processor.undo();
}

void Editor::onRedo()
{
    processor.redo();
}

void Editor::onPresetBrowserOpened()
{
    processor.retrieveFavoritePresets();
    updatePresetsList();
}

void Editor::onRightClickOnControl (std::vector<ControlParameter> parameters)
{
    std::vector<EditableParameter> editable;
    // Controls whose parameter the tree does not know are left out, and the overlay opens only if
    // at least one remains.
    for (const auto& control : parameters)
        if (control.parameter != nullptr)
            if (auto* hostParameter = processor.treeState.getParameter (control.parameter->name))
                editable.emplace_back (hostParameter, control);
    if (editable.empty())
        return;
    // What the user enters is an undo step of its own, whatever gesture came just before.
    HostParameterAssignment::beginUndoTransaction (&processor.treeState);
    controlEditor->setControls (editable);
    controlEditor->setVisible (true);
    controlEditor->toFront (true);
}

void Editor::onPageSelected (int pageIndex)
{
    for (std::size_t i = 0; i < design->pages.size(); ++i)
    {
        auto* page = design->pages[i];
        const bool shown = static_cast<int> (i) == pageIndex;
        // A page's sections are added to it when that page is shown.
        if (shown)
            for (const auto& placed : page->sections)
                if (placed.section != nullptr)
                    page->addAndMakeVisible (placed.section);
        page->setVisible (shown);
    }
    // Stored even when no page has that index, in which case every page is hidden.
    processor.currentPage = pageIndex;
}
