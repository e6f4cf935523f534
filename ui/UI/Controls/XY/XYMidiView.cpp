/*
 * Sets the base pad's flags: always shown, untinted, held, centred at rest.
 */
#include "XYMidiView.h"

XYMidiView::XYMidiView()
{
    hideWhenIdle = false;
    showTint = false;
    hold = true;
    restX = 0.5f;
    restY = 0.5f;
}
