#pragma once

#include "UIView.h"

/** A view that shows one content component wider than itself, zoomed and scrolled horizontally by a single
    left-button drag: down zooms in, up zooms out, sideways drags the content, and the point of the content under
    the pointer stays under it. The pointer is hidden while the button is held and comes back at the height where
    the drag began. The content's placement is kept normalised to the view (left edge and width as fractions of the
    view's width), so it survives resizes.

    Subclasses hear the start and end of each interaction and the visible part of the content after every step.
    The content is not owned; initContentView must be called before the view is first laid out. Message thread. */
class ZoomAndPanView : public UIView
{
public:
    /** The widest a content may be laid out, in pixels: a component's coordinates must stay exact in float. */
    static constexpr float maxContentPixels = 16777216.0f;

    ZoomAndPanView();

    virtual void onInteractionStarted() {}
    virtual void onInteractionEnded() {}
    /** start and end: the visible part as fractions of the content's width; touchPosition: the content fraction
        that lay under the pointer at the beginning of the step. */
    virtual void onZoomAndPanChanged (float start, float end, float touchPosition) {}

    /** Stores the content, shows it as a child and gives the view the dragging-hand cursor. */
    void initContentView (juce::Component* content);
    /** Zoom 1, no scroll. */
    void resetBounds();
    /** Applies the movement since the last step, lays the content out and reports the visible part. */
    void updateView();

    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDrag (const juce::MouseEvent& e) override;
    void mouseUp (const juce::MouseEvent& e) override;
    void resized() override;

    /** The largest content width as a multiple of the view's width. */
    float maxZoom = 10.0f;
    /** How strongly a vertical movement changes the zoom. */
    float zoomSensitivity = 3.0f;
    juce::Component* contentView = nullptr;
    /** Pointer positions as fractions of the view's width and height. */
    juce::Point<float> previousPosition;
    juce::Point<float> currentPosition;
    /** The content's left edge and width as fractions of the view's width; top 0, height 1. */
    juce::Rectangle<float> contentBounds{0.0f, 0.0f, 1.0f, 1.0f};
    juce::Point<float> pressScreenPosition;

private:
    /** The event's position as fractions of the view's size; false for a view without area. */
    bool normalisedPosition (const juce::MouseEvent& e, juce::Point<float>& position) const;
    /** maxZoom, lowered so that the content stays within maxContentPixels at the current width. */
    float zoomLimit() const;
};
