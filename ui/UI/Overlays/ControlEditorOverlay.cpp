/*
 * Hosts two ControlEditorParameter rows, created once and freed in the destructor. setControls
 * hands each of the first one or two entries to a row and hides the rest. resized lays the shown
 * rows side by side inside a centred panel that paint fills. A row's confirm comes back through
 * onConfirm, which hides the overlay.
 */
#include "ControlEditorOverlay.h"

#include "LookAndFeel/CommonLookAndFeel.h"

#include <algorithm>

ControlEditorOverlay::ControlEditorOverlay()
{
    for (int i = 0; i < 2; ++i)
    {
        auto* row = new ControlEditorParameter();
        rows.push_back (row);
        addAndMakeVisible (row);
        row->setVisible (false);
        row->delegate = this;
    }
}

ControlEditorOverlay::~ControlEditorOverlay()
{
    for (auto* row : rows)
        delete row;
}

int ControlEditorOverlay::shownCount() const
{
    return std::min (static_cast<int> (controls.size()), static_cast<int> (rows.size()));
}

void ControlEditorOverlay::setControls (const std::vector<EditableParameter>& newControls)
{
    controls = newControls;
    const int n = shownCount();
    // Rows are filled from last to first. When they are already on screen, the first row's field
    // is therefore the last to grab the keyboard focus.
    for (int index = n - 1; index >= 0; --index)
    {
        auto* row = rows[static_cast<std::size_t> (index)];
        row->setControl (controls[static_cast<std::size_t> (index)]);
        row->setVisible (true);
    }
    for (int index = n; index < static_cast<int> (rows.size()); ++index)
        rows[static_cast<std::size_t> (index)]->setVisible (false);
    // Nothing to edit: the overlay stays closed.
    if (n == 0)
        setVisible (false);
    resized();
}

void ControlEditorOverlay::paint (juce::Graphics& g)
{
    const auto panel = panelBounds.toFloat();
    g.setColour (Torvik::blue.darker (2.0f));
    g.fillRoundedRectangle (panel, 0.015f * panel.getHeight());
}

void ControlEditorOverlay::resized()
{
    const int n = shownCount();
    if (n == 0)
    {
        panelBounds = {};
        return;
    }
    const int w = getWidth();
    const int h = getHeight();
    // The horizontal inset shrinks as rows are added. For a 1000 by 600 overlay, one row gets a
    // 200-wide panel and two rows get a 600-wide panel split into 300 each; either way the panel
    // is 180 high at y 210.
    const int insetX = static_cast<int> ((0.4 / n) * w);
    const int insetY = static_cast<int> (0.35 * h);
    panelBounds = {insetX, insetY, std::max (w - 2 * insetX, 0), std::max (h - 2 * insetY, 0)};
    for (int i = 0; i < n; ++i)
        rows[static_cast<std::size_t> (i)]->setBounds (panelBounds.getX() + i * panelBounds.getWidth() / n,
                                                       panelBounds.getY(), panelBounds.getWidth() / n,
                                                       panelBounds.getHeight());
}

void ControlEditorOverlay::onConfirm()
{
    setVisible (false);
}
