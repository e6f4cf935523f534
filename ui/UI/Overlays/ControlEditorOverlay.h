#pragma once

#include "ControlEditorParameter.h"
#include "Overlay.h"

#include <vector>

/** Exact value entry: a dark-blue panel centred over the editor holding one or two value rows side by side, one
    per value of the right-clicked widget. A confirmed value, a reset to default or a click outside the panel
    closes it. Message thread only. */
class ControlEditorOverlay : public Overlay, public ControlEditorParameterDelegate
{
public:
    ControlEditorOverlay();
    ~ControlEditorOverlay() override;

    /** Fills one row per entry (at most two are shown) and lays out; an empty list hides the overlay. */
    void setControls (const std::vector<EditableParameter>& newControls);

    void paint (juce::Graphics& g) override;
    void resized() override;
    void onConfirm() override;

    /** Exactly two. */
    std::vector<ControlEditorParameter*> rows;
    std::vector<EditableParameter> controls;

private:
    /** The entries that have a row. */
    int shownCount() const;
};
