#pragma once

#include "ControlParameter.h"
#include "Icons/IconPath.h"
#include "LookAndFeel/CommonLookAndFeel.h"
#include "UIContainerDelegate.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <memory>
#include <string>
#include <vector>

class ParameterBase;

/** The base of every widget container: a cell that shows a title (or an icon), optional connector lines at its
    edges, knows the parameter it shows, can be greyed out, recoloured and refreshed by the editor, and reports a
    right click to its delegate for exact value entry.

    The container hears the mouse events of all its nested children, so that a press on a slider, a button or a
    view also reaches mouseDown (with the event relative to that child). Every event reaches it exactly once.
    A subclass that overrides childrenChanged must call this class's version.

    Message thread only.
*/
class UIContainer : public juce::Component
{
public:
    explicit UIContainer (std::string containerTitle);
    UIContainer (ParameterBase* containerParameter, std::string containerTitle);
    ~UIContainer() override;

    virtual void setParameter (ParameterBase* newParameter);
    /** Binds the container to the plug-in's parameter tree (listeners, slider attachments, feedback values). */
    virtual void attach (juce::AudioProcessorValueTreeState& state) = 0;
    /** Stores the colour; no repaint. */
    virtual void setMainColor (juce::Colour colour);
    virtual void setIsGrey (bool grey);
    /** Called on every editor tick while needsUpdate is set; the base repaints. */
    virtual void update();

    /** Stores the text upper-cased and shows it; no relayout. */
    void setTitle (std::string newTitle);
    void setDisplayTitle (bool show);
    void setUseMargins (bool horizontal, bool vertical);
    void setUseMargins (bool left, bool right, bool top, bool bottom);
    float getLeftMargin() const;
    float getRightMargin() const;
    float getTopMargin() const;
    float getBottomMargin() const;
    /** 1.2 x the value font's height while the title shows, else 0. */
    float getLabelHeight() const;
    juce::Colour getMainColor() const;
    /** Takes ownership; the icon is drawn in the title area in place of the title. */
    void setIconPath (IconPath* newIcon);

    /** A blank before every upper-case letter but the first, then everything upper-cased: SyncRate -> SYNC RATE. */
    static std::string convertStringForDisplay (const std::string& text);

    void mouseDown (const juce::MouseEvent& event) override;
    void paint (juce::Graphics& g) override;
    void resized() override;
    void childrenChanged() override;

    /** Receives right clicks; not owned. */
    UIContainerDelegate* delegate = nullptr;
    /** Draw a connector line at the left edge (entry 0) and at the right edge (entry 1). */
    std::vector<bool> edgeFlags{false, false};
    /** Set by subclasses that need update on every editor tick. */
    bool needsUpdate = false;
    ParameterBase* parameter = nullptr;
    bool isGrey = false;
    bool showModulation = true;
    juce::Colour mainColour = Torvik::blue;
    float defaultTitleHeight = 24.0f;
    float titleHeight = 24.0f;
    bool showTitle = true;
    std::unique_ptr<juce::Label> titleLabel;
    std::string title;
    std::unique_ptr<IconPath> icon;
    juce::Path iconPathCache;
    bool useLeftMargin = true;
    bool useRightMargin = true;
    bool useTopMargin = true;
    bool useBottomMargin = true;
    /** A slider container's binding to its host parameter; the base neither uses nor deletes it. */
    juce::AudioProcessorValueTreeState::SliderAttachment* sliderAttachment = nullptr;

private:
    /** Hears the mouse events of every nested child through the container's direct children, and lets a child go
        as soon as it leaves. Registering on the container itself would deliver its own events twice: once
        directly and once as its own listener. */
    class ChildListening : private juce::ComponentListener
    {
    public:
        explicit ChildListening (UIContainer& container);
        ~ChildListening() override;

        /** Listens to the children it does not hear yet. */
        void update();

    private:
        void componentParentHierarchyChanged (juce::Component& child) override;
        void componentBeingDeleted (juce::Component& child) override;
        void forget (juce::Component& child);

        UIContainer& owner;
        /** Alive: a child's deletion is reported before it happens. */
        std::vector<juce::Component*> heard;
    };

    std::unique_ptr<ChildListening> childListening;
};
