#pragma once

#include "UI/Controls/UIContainerDelegate.h"
#include "UI/Design/PageSelectorDelegate.h"
#include "UI/PluginHeaderDelegate.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <atomic>
#include <map>
#include <memory>
#include <optional>
#include <vector>

class ContainerBuilder;
class ControlEditorOverlay;
class MutableGroup;
class PageSelector;
class ParameterGroup;
class PluginDesign;
class PluginHeader;
class PluginProcessor;
class PresetManager;
class Preset;
class PresetDirectory;
class UIContainer;

/** The plug-in window, built from a product's design: one widget container per parameter that the design gives a
    widget kind, bound to the parameter tree and placed into its section; the header with the preset library, the
    page selector and the overlays. A timer at the design's rate refreshes the header, the containers and the
    groups that grey and swap controls.

    Threads: everything runs on the message thread except parameterChanged, which runs on whichever thread changed
    the parameter (the audio thread for host automation) and only stores values and raises flags in the groups;
    the next tick applies them. The editor lowers the kernel's feedback flag when it goes. */
class Editor : public juce::AudioProcessorEditor,
               public PluginHeaderDelegate,
               public UIContainerDelegate,
               public PageSelectorDelegate,
               public juce::Timer
{
public:
    /** Takes ownership of design and builder; the builder is deleted before the constructor returns. */
    Editor (PluginProcessor& pluginProcessor, PluginDesign* pluginDesign, ContainerBuilder* builder);
    ~Editor() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    void timerCallback() override;
    /** Any thread: stores the value in the groups that follow the parameter and marks them dirty, then hands it to
        the follower, if one is set. */
    void parameterChanged (const juce::String& parameterID, float newValue);

    /** What a product's editor adds to the handling of parameter changes; called on any thread. */
    struct ParameterFollower
    {
        virtual ~ParameterFollower() = default;
        virtual void followParameter (const juce::String& parameterID, float newValue) = 0;
    };
    /** Sets the follower that parameterChanged calls after the groups, or none. A subclass sets itself at the end of
        its constructor, when its object is complete, and calls stopListening first in its destructor. */
    void setParameterFollower (ParameterFollower* newFollower) noexcept;

    void onPresetDirectorySelected (PresetDirectory* directory) override;
    void onPresetSelected (Preset* preset) override;
    void savePreset (Preset* preset) override;
    void savePresetAs (juce::String name, std::vector<juce::String> categories) override;
    void deletePreset (Preset* preset) override;
    void onSelectedCategoriesChanged (std::vector<juce::String> categories) override;
    void onSearchStringChanged (juce::String text) override;
    void onPresetFav (Preset* preset) override;
    void onRandomize() override;
    void onUndo() override;
    void onRedo() override;
    void onPresetBrowserOpened() override;

    void onRightClickOnControl (std::vector<ControlParameter> parameters) override;
    void onPageSelected (int pageIndex) override;

    /** Removes the editor's parameter listeners; no callback is under way once it returns. The destructor calls it;
        a subclass with a parameter follower calls it first in its own destructor, so that no callback runs while
        its part of the object goes. Removing twice is harmless. */
    void stopListening();

    void initParameterGroups();
    void updateAllParameterGroups();
    void updateParameterGroup (ParameterGroup* group);
    void updateMutableGroup (MutableGroup* group);
    void updatePresetsList();
    void updateUndoAndRedoStatus();
    void updateParameters();
    void setPreset (Preset* preset);
    void setPreset (const juce::String& name);
    /** The plain value of the parameter of index; 0 for an index outside the list. Message thread. */
    virtual float getParameterValue (int index);
    void setParameterValue (int index, float value);
    /** Any thread; false for an index outside the parameter list. */
    bool idMatchesParameter (const juce::String& id, int index) noexcept;
    void showPopup (const juce::String& title, const juce::String& message);

    /** The first window size for a design of width by height: the width capped at 0.8 of the main display's usable
        width when there is a display, the height following the design's aspect ratio. */
    static juce::Point<float> firstWindowSize (int width, int height, std::optional<int> usableDisplayWidth);
    /** The usable width of the main display, or nothing without one. */
    static std::optional<int> mainDisplayUsableWidth();

    std::map<int, UIContainer*> containers;
    PluginProcessor& processor;
    PluginDesign* design;
    ControlEditorOverlay* controlEditor;
    PresetManager* presetManager;
    PluginHeader* header = nullptr;
    PageSelector* pageSelector;
    std::vector<ParameterGroup*> parameterGroups;
    /** The design's mutable groups, fixed before any listener is registered. */
    std::vector<MutableGroup*> mutableGroups;
    bool initialised = false;

private:
    /** The tree listener is a member rather than a base: its callbacks arrive on other threads while a subclass is
        still being built or already going, and must not read the editor's virtual table then. */
    struct TreeListener final : juce::AudioProcessorValueTreeState::Listener
    {
        explicit TreeListener (Editor& owner) : editor (owner) {}
        void parameterChanged (const juce::String& parameterID, float newValue) override
        {
            editor.parameterChanged (parameterID, newValue);
        }
        Editor& editor;
    };
    TreeListener treeListener{*this};
    std::atomic<ParameterFollower*> follower{nullptr};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Editor)
};
