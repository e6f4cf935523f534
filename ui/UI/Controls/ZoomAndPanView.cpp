/*
 * Zooms and scrolls one child component horizontally from left-button drags. mouseDown re-reads
 * where the content sits, mouseDrag stores each new pointer position, and updateView turns the
 * movement since the last step into a new width and left edge, lays the content out and reports
 * the visible range. updateView always leaves previousPosition equal to currentPosition, so
 * resized and resetBounds only re-lay out and re-clamp the current placement.
 */
#include "ZoomAndPanView.h"

#include <algorithm>

ZoomAndPanView::ZoomAndPanView() = default;

void ZoomAndPanView::initContentView (juce::Component* content)
{
    contentView = content;
    if (contentView != nullptr)
        addAndMakeVisible (contentView);
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
}

void ZoomAndPanView::resetBounds()
{
    contentBounds = {0.0f, 0.0f, 1.0f, 1.0f};
    updateView();
}

void ZoomAndPanView::resized()
{
    updateView();
}

float ZoomAndPanView::zoomLimit() const
{
    // Below 1 (or not a number) the content cannot be zoomed at all.
    float limit = maxZoom >= 1.0f ? maxZoom : 1.0f;
    if (getWidth() > 0)
        limit = std::min (limit, std::max (1.0f, maxContentPixels / static_cast<float> (getWidth())));
    return limit;
}

bool ZoomAndPanView::normalisedPosition (const juce::MouseEvent& e, juce::Point<float>& position) const
{
    if (getWidth() <= 0 || getHeight() <= 0)
        return false;
    const auto at = e.getPosition();
    position = {static_cast<float> (at.x) / static_cast<float> (getWidth()),
                static_cast<float> (at.y) / static_cast<float> (getHeight())};
    return true;
}

void ZoomAndPanView::updateView()
{
    const float w = contentBounds.getWidth();
    const float x = contentBounds.getX();
    const float limit = zoomLimit();

    // Positive delta narrows the content (zoom out, pointer moved up); the clamp keeps the new
    // width between 1 and the limit, and a smaller limit after a resize forces it down even
    // without movement. Example: w 2, pointer down by 0.1, sensitivity 3 gives -0.6, so the width
    // becomes 2.6.
    const float delta =
        std::min (w - 1.0f, std::max (w - limit, (previousPosition.y - currentPosition.y) * w * zoomSensitivity));
    const float newWidth = w - delta;
    const float anchor = (previousPosition.x - x) / w;
    // Adding anchor * delta keeps the anchored content point under the pointer: with x -0.5 and
    // the pointer at 0.5, anchor is 0.5, scroll -0.3 and newX -0.8, and -0.8 + 0.5 * 2.6 is again
    // 0.5; the range reported is then about 0.31 to 0.69.
    const float scroll = (currentPosition.x - previousPosition.x) + anchor * delta;
    // The left edge stays at most 0 and the right edge at least 1, so the content covers the view;
    // both bounds fit because the new width is at least 1.
    const float newX = x + std::max (delta + 1.0f - w - x, std::min (-x, scroll));

    contentBounds = {newX, 0.0f, newWidth, 1.0f};
    previousPosition = currentPosition;

    if (contentView != nullptr)
    {
        const auto width = static_cast<float> (getWidth());
        contentView->setBounds (static_cast<int> (newX * width), 0, static_cast<int> (newWidth * width), getHeight());
    }
    onZoomAndPanChanged (-newX / newWidth, (1.0f - newX) / newWidth, anchor);
}

void ZoomAndPanView::mouseDown (const juce::MouseEvent& e)
{
    if (! e.mods.isLeftButtonDown())
        return;

    onInteractionStarted();
    setMouseCursor (juce::MouseCursor::NoCursor);
    pressScreenPosition = e.source.getScreenPosition();

    juce::Point<float> position;
    if (! normalisedPosition (e, position))
        return;
    previousPosition = currentPosition = position;
    if (contentView != nullptr)
    {
        const auto width = static_cast<float> (getWidth());
        // The content must keep covering the view, whatever was done to it from outside.
        contentBounds = {static_cast<float> (contentView->getX()) / width, 0.0f,
                         std::max (1.0f, static_cast<float> (contentView->getWidth()) / width), 1.0f};
    }
    updateView();
}

void ZoomAndPanView::mouseDrag (const juce::MouseEvent& e)
{
    if (! e.mods.isLeftButtonDown())
        return;

    juce::Point<float> position;
    if (! normalisedPosition (e, position))
        return;
    currentPosition = position;
    updateView();
}

void ZoomAndPanView::mouseUp (const juce::MouseEvent& e)
{
    if (! e.mods.isLeftButtonDown())
        return;

    onInteractionEnded();
    // Without a display (a headless host) there is no pointer to move.
    if (juce::Desktop::getInstance().getDisplays().getPrimaryDisplay() != nullptr)
    {
        auto source = e.source;
        // Only the height is restored; the pointer keeps its horizontal position.
        source.setScreenPosition ({source.getScreenPosition().x, pressScreenPosition.y});
    }
    setMouseCursor (juce::MouseCursor::DraggingHandCursor);
}
