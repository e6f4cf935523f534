/*
 * Draws a phaser picture on a note axis from lowestNote to highestNote, clipped to a bowed border:
 * frequency grid lines, a centre line, and notches as bars in an upper and a lower half. The
 * setters store their value and repaint. setValues keeps pointers that every paint reads again.
 * attach must run first, because mouseDown and mouseDrag use the tree and the host parameter it
 * looks up. A drag turns the start frequency into a note, shifts it by the horizontal movement and
 * writes the frequency back.
 */
#include "PhaserViewContainer.h"

#include "UI/Controls/Button/LeftClickButton.h"
#include "UI/Controls/HostParameterAssignment.h"

#include "Common/Parameters/Parameter.h"

#include <cmath>

PhaserViewContainer::PhaserViewContainer (Parameter* dspParameter, Parameter* drag, const std::string& containerTitle)
    : UIContainer (dspParameter, containerTitle), dragParameter (drag)
{
}

void PhaserViewContainer::attach (juce::AudioProcessorValueTreeState& tree)
{
    // Stored even without a drag parameter, since each press opens an undo transaction on it.
    treeState = &tree;
    if (dragParameter != nullptr)
        dragHostParameter = tree.getParameter (dragParameter->name);
}

void PhaserViewContainer::setNotchesCount (int count)
{
    // Values are clamped to 0 ... maxNotchesCount; an unchanged count skips the repaint.
    count = juce::jlimit (0, maxNotchesCount, count);
    if (count == notchesCount)
        return;
    notchesCount = count;
    repaint();
}

void PhaserViewContainer::setFeedback (float feedback)
{
    if (! std::isfinite (feedback))
        return;
    // The sign is ignored. Example: 50 % gives 50 * 2 / 100 + 3 = 4, the starting width.
    notchWidth = std::abs (feedback) * 2.0f / 100.0f + 3.0f;
    repaint();
}

void PhaserViewContainer::setDepth (float newDepth)
{
    if (! std::isfinite (newDepth))
        return;
    // Example: 75 % gives an opacity of 0.75.
    depth = juce::jlimit (0.0f, 1.0f, newDepth / 100.0f);
    repaint();
}

void PhaserViewContainer::setValues (const float* notes, const float* spreads)
{
    // Only the pointers are kept; each must point at two floats for as long as paints happen.
    notchNotes = notes;
    notchSpreads = spreads;
    repaint();
}

void PhaserViewContainer::resized()
{
    UIContainer::resized();
    // An empty border makes the next paint rebuild it for the new size.
    borderPath.clear();
}

void PhaserViewContainer::addNotches (juce::Path& path, float width, float height) const
{
    // Nothing is drawn until both arrays are set and the count is positive.
    if (notchNotes == nullptr || notchSpreads == nullptr || notchesCount <= 0)
        return;
    const auto count = static_cast<float> (notchesCount);
    const auto span = static_cast<float> (highestNote - lowestNote);
    // Bars widen with the view. Example: notchWidth 4 and a width of 500 give a half width of 2.2
    // points.
    const float halfWidth = notchWidth * 0.5f * width * 0.0022f;
    // Halved as a whole number, like the centre line in paint, so the halves meet on that line.
    const float halfHeight = static_cast<float> (static_cast<int> (height) / 2);
    for (int h = 0; h < 2; ++h)
    {
        // A spread of 24 gives s = 1. A spread of 49 gives s = 10, pulling the notches ten times
        // closer to the centre note.
        const float s = std::pow (10.0f, (notchSpreads[h] - 24.0f) * 0.05f * 0.8f);
        // Half 0 starts at the top and half 1 at the middle.
        const float y0 = static_cast<float> (h) * halfHeight;
        for (int i = 0; i < notchesCount; ++i)
        {
            // The positions are spaced evenly and symmetrically inside (-1, 1), so atanh stays
            // finite and pushes the outer notches farther out. Example: with 4 notches, i = 0
            // gives atanh(-0.75) ≈ -0.97; a single notch gives 0, the centre note itself.
            const float t = std::atanh (((count - 1.0f) * -0.5f + static_cast<float> (i)) * 2.0f / count);
            // The sign flips the order, so lower i lands at higher notes.
            const float note = t * -1.3f / s + notchNotes[h];
            // 0 is the left edge (note 13) and 1 the right edge (note 138).
            const float n = (note - static_cast<float> (lowestNote)) / span;
            if (! (n >= 0.0f && n <= 1.0f)) // off the axis, or not a number
                continue;
            const float x = n * width;
            path.addRectangle (x - halfWidth, y0, 2.0f * halfWidth, halfHeight);
        }
    }
}

void PhaserViewContainer::paint (juce::Graphics& g)
{
    const int w = getWidth();
    const int h = getHeight();
    const auto width = static_cast<float> (w);
    const auto height = static_cast<float> (h);
    const float lineWidth = CommonLookAndFeel::getLineWidth();

    // Built only after resized has cleared it, which is once per size.
    if (borderPath.isEmpty())
    {
        borderPath.startNewSubPath (1.0f, 1.0f);
        borderPath.lineTo (1.0f, height - 1.0f);
        // The bottom edge curves toward two thirds and the top edge toward one third of the
        // height, so both bow inward.
        borderPath.quadraticTo (static_cast<float> (w / 2), static_cast<float> (2 * h / 3), width - 1.0f,
                                height - 1.0f);
        borderPath.lineTo (width - 1.0f, 1.0f);
        borderPath.quadraticTo (static_cast<float> (w / 2), static_cast<float> (h / 3), 1.0f, 1.0f);
    }
    // Everything drawn after this stays inside the border shape.
    g.reduceClipRegion (borderPath, juce::AffineTransform());

    const auto span = static_cast<float> (highestNote - lowestNote);
    const auto drawLines = [&] (const std::vector<int>& frequencies, float alpha)
    {
        juce::Path lines;
        for (const int f : frequencies)
        {
            // Converts hertz to a note number, 69 at 440 Hz. Example: 1000 Hz gives about 83.2,
            // which is (83.2 - 13) / 125 ≈ 0.56 across the axis.
            const float fraction =
                (12.0f * std::log2 (static_cast<float> (f) / 440.0f) + 69.0f - static_cast<float> (lowestNote)) / span;
            // Lines outside the axis are pinned to its edges.
            const float x = width * static_cast<float> (juce::jlimit (0.0, 1.0, static_cast<double> (fraction)));
            lines.startNewSubPath (x, 0.0f);
            lines.lineTo (x, height);
        }
        g.setColour (juce::Colours::white.withAlpha (alpha));
        g.strokePath (lines, juce::PathStrokeType (lineWidth));
    };
    // The major lines are drawn last, so they lie over the minor ones.
    drawLines (minorLines, 0.1f);
    drawLines (majorLines, 0.4f);

    juce::Path centreLine;
    const auto middle = static_cast<float> (h / 2);
    centreLine.startNewSubPath (0.0f, middle);
    centreLine.lineTo (width, middle);
    g.setColour (juce::Colours::white.withAlpha (0.1f));
    g.strokePath (centreLine,
                  juce::PathStrokeType (lineWidth, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    juce::Path notches;
    addNotches (notches, width, height);
    if (! notches.isEmpty())
    {
        // Every colour stop carries depth as its alpha, so a depth of 0 hides the notches.
        juce::ColourGradient fill (Torvik::mauve.withAlpha (depth), 0.0f, 0.0f, Torvik::red.withAlpha (depth), width,
                                   0.0f, false);
        fill.addColour (0.2, Torvik::blue.withAlpha (depth));
        fill.addColour (0.4, Torvik::green.withAlpha (depth));
        fill.addColour (0.6, Torvik::yellow.withAlpha (depth));
        fill.addColour (0.8, Torvik::orange.withAlpha (depth));
        g.setGradientFill (fill);
        g.fillPath (notches);
    }

    g.setColour (juce::Colours::white);
    // The border is stroked last, inside the clip set above, so only the inner part of the thick
    // stroke shows over the picture.
    g.strokePath (borderPath, juce::PathStrokeType (lineWidth * 3.0f));
}

float PhaserViewContainer::noteOfFrequency (float hertz)
{
    // 17.31234 is 12 / ln 2 and 0.1223122 is 1 / 8.17579937, the frequency of note 0, so 440 Hz
    // gives 69.
    return hertz > 0.0f ? 17.31234f * std::log (hertz * 0.1223122f) : -1500.0f;
}

float PhaserViewContainer::frequencyOfNote (float note)
{
    // This is the inverse of noteOfFrequency, with 0.0577622652 = ln 2 / 12. The cap holds note
    // 1499's frequency, which stays below the largest float.
    if (note <= -1500.0f)
        return 0.0f;
    if (note > 1499.0f)
        return 3.2824080e38f;
    return 8.17579937f * std::exp (0.0577622652f * note);
}

void PhaserViewContainer::mouseDown (const juce::MouseEvent& e)
{
    // Right clicks are left to the container.
    if (isRightClick (e))
        return;
    // Each left press opens a transaction, even when there is no drag parameter.
    HostParameterAssignment::beginUndoTransaction (treeState);
    if (dragHostParameter == nullptr)
        return;
    dragStart = e.getEventRelativeTo (this).getPosition();
    // The drag is measured from the parameter's current frequency, expressed as a note.
    dragStartNote = noteOfFrequency (HostParameterAssignment::plainValue (*dragHostParameter));
}

void PhaserViewContainer::mouseDrag (const juce::MouseEvent& e)
{
    // A zero width would divide by zero below.
    if (isRightClick (e) || dragHostParameter == nullptr || getWidth() <= 0)
        return;
    const int x = e.getEventRelativeTo (this).getPosition().x;
    // Example: a width of 254 and a 127-point move to the right add 63.5 notes, about five
    // octaves.
    const float note = static_cast<float> (x - dragStart.x) / static_cast<float> (getWidth()) * 127.0f + dragStartNote;
    HostParameterAssignment::assign (*dragHostParameter, frequencyOfNote (note));
}
