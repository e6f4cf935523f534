/*
 * Paints the table waveshaper's window. On every paint it recomputes the centre and quarter
 * positions from the current size. It then draws either the base's stack of curves or, in the flat
 * mode, a grey grid, and in both modes the current curve and the frame on top.
 */
#include "TableWaveshaperWindow.h"

TableWaveshaperWindow::TableWaveshaperWindow() : StackedCurvesWindow (5, false) {}

void TableWaveshaperWindow::paint (juce::Graphics& g)
{
    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());
    centreX = width / 2.0f;
    centreY = height / 2.0f;
    quarterLeftX = centreX - width / 4.0f;
    quarterRightX = centreX + width / 4.0f;
    quarterBelowY = centreY + height / 4.0f;
    quarterAboveY = centreY - height / 4.0f;

    if (threeD)
    {
        paintStack (g);
    }
    else
    {
        // The grid path is built once per size: resized clears it, so the next flat paint rebuilds
        // it at the new quarters.
        if (gridPath.isEmpty())
        {
            gridPath.startNewSubPath (centreX, 0.0f);
            gridPath.lineTo (centreX, height);
            for (const float y : {centreY, quarterAboveY, quarterBelowY})
            {
                gridPath.startNewSubPath (0.0f, y);
                gridPath.lineTo (width, y);
            }
            for (const float x : {quarterLeftX, quarterRightX})
            {
                gridPath.startNewSubPath (x, 0.0f);
                gridPath.lineTo (x, height);
            }
        }
        g.setColour (juce::Colours::grey);
        g.strokePath (gridPath, juce::PathStrokeType (CommonLookAndFeel::getLineWidth() * 0.5f));
    }
    paintCurrentWave (g);
    paintFrame (g);
}

void TableWaveshaperWindow::resized()
{
    StackedCurvesWindow::resized();
    gridPath.clear();
}
