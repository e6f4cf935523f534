/*
 * Paints the editor's pill-shaped text buttons and its toggles, taking every size from
 * CommonLookAndFeel's window-scaled metrics: getValueFont, getLineWidth and getRectLineWidth.
 * drawToggleButton picks a layout from the flags the owner sets: text in a box, a power symbol, a
 * record button, or an icon. Text toggles shrink their font through fitTextFont. Icons are built
 * by drawIcon into a path that drawToggleButton strokes once at the end. drawButtonText asks
 * getTextButtonFont for its font, so the two agree on its size.
 */
#include "ButtonLookAndFeel.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

/** Makes font small enough that text fits a box of the given room: no taller than the box, and its longest word
    (which cannot be broken onto two lines) no wider. A text that fits keeps the font unchanged. */
void fitTextFont (juce::Font& font, const juce::String& text, float roomWidth, float roomHeight)
{
    // Example: a 20-high font in a 14-high box starts at 14; if its longest word then measures 70
    // wide in 50 of room, the height becomes 14 * 50 / 70 = 10. One rescale is enough when width
    // grows in proportion to height.
    float height = std::min (font.getHeight(), roomHeight);
    float widest = 0.0f;
    // Passing false splits on white space without keeping quoted strings together. An empty text
    // gives no words, so widest stays 0 and only the height limit applies.
    for (const auto& word : juce::StringArray::fromTokens (text, false))
        widest = std::max (widest, font.withHeight (height).getStringWidthFloat (word));
    // The widest > 0 test keeps the division away from zero. Negative room is clamped to 0, which
    // gives a zero height.
    if (widest > roomWidth && widest > 0.0f)
        height *= std::max (roomWidth, 0.0f) / widest;
    // The font only ever shrinks: a box taller than the font never enlarges it.
    if (height < font.getHeight())
        font.setHeight (height);
}
} // namespace

// Down beats highlighted, so a pressed button is white even under the mouse; isGrey then lowers
// whichever colour won to 0.4 alpha. The background colour the framework passes is ignored in
// favour of mainColour.
void ButtonLookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                              bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    auto colour = shouldDrawButtonAsHighlighted ? mainColour.brighter (0.4f) : mainColour;
    if (shouldDrawButtonAsDown)
        colour = juce::Colours::white;
    if (isGrey)
        colour = colour.withAlpha (0.4f);
    g.setColour (colour);
    const auto bounds = button.getLocalBounds().toFloat();
    // A corner radius of half the height turns the short ends into semicircles, giving a pill.
    g.fillRoundedRectangle (bounds, 0.5f * bounds.getHeight());
}

juce::Font ButtonLookAndFeel::getTextButtonFont (juce::TextButton&, int buttonHeight)
{
    auto font = getValueFont();
    // With useBigFont the height is tied to the button (0.9 of it) rather than to the
    // window-scaled value font.
    if (useBigFont)
        font.setHeight (0.9f * static_cast<float> (buttonHeight));
    return font;
}

void ButtonLookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool, bool)
{
    const auto font = getTextButtonFont (button, button.getHeight());
    g.setFont (font);
    g.setColour (juce::Colours::black);
    const float h = static_cast<float> (button.getHeight());
    // The text band is at least a tenth of the button high, so a tiny font still gets a usable
    // band. The band is centred vertically across the full width, and drawFittedText may use up to
    // two lines in it.
    const float fontHeight = std::max (font.getHeight(), 0.1f * h);
    g.drawFittedText (button.getButtonText(),
                      juce::Rectangle<int> (0, static_cast<int> (0.5f * h - 0.5f * fontHeight), button.getWidth(),
                                            static_cast<int> (fontHeight)),
                      juce::Justification::centred, 2);
}

// The toggle is drawn from its toggle state alone; the highlight and down flags are ignored. Text
// layouts return after drawing their text; the others end in a single stroke of path.
void ButtonLookAndFeel::drawToggleButton (juce::Graphics& g, juce::ToggleButton& button, bool, bool)
{
    const float w = static_cast<float> (button.getWidth());
    const float h = static_cast<float> (button.getHeight());
    const float smaller = std::min (w, h);
    const bool on = button.getToggleState();

    // With custom colours, index 2 is the box colour when on and index 3 when off.
    auto colour = useCustomColours ? colours[on ? 2 : 3] : mainColour;
    if (isGrey)
        colour = colour.withAlpha (0.4f);
    g.setColour (colour);
    auto contentColour = colour;

    // side is the square the symbol sits in, centred in the button. Example: a 100 x 40 state
    // button gets side 0.6 * 40 = 24, at left 38 and top 8. A record button uses 0.5 of the
    // smaller side, or 0.3 when it is also a state button.
    float side = 0.0f;
    if (isStateButton)
        side = (isRecordButton ? 0.3f : 0.6f) * smaller;
    else if (isRecordButton)
        side = 0.5f * smaller;
    float left = 0.5f * (w - side);
    float top = 0.5f * (h - side);

    float boxWidth = w;
    float boxHeight = h;
    // Only plain toggles (neither state nor record) get a box. It is the whole button unless
    // forceSquare makes it a centred square of the smaller side.
    if (! isStateButton && ! isRecordButton)
    {
        left = 0.0f;
        top = 0.0f;
        if (forceSquare)
        {
            boxWidth = smaller;
            boxHeight = smaller;
            left = 0.5f * (w - smaller);
            top = 0.5f * (h - smaller);
        }
        const juce::Rectangle<float> box (left, top, boxWidth, boxHeight);
        if (on)
        {
            g.fillRect (box);
            // When on, the box is filled with colour, so the content switches to black (or
            // colours[0]) to stand out against it.
            contentColour = useCustomColours ? colours[0] : juce::Colours::black;
        }
        else
        {
            if (useGradient)
            {
                // The gradient runs top to bottom, from a darkened colours[3] to plain colours[3],
                // both at 0.2 alpha, whether or not custom colours are on. The colour is set back
                // afterwards so the outline uses it.
                g.setGradientFill (juce::ColourGradient (colours[3].darker (1.5f).withAlpha (0.2f), 0.0f, 0.0f,
                                                         colours[3].withAlpha (0.2f), 0.0f, h, false));
                g.fillRect (box);
                g.setColour (colour);
            }
            if (drawOutline)
                g.drawRect (box, getRectLineWidth());
            if (useCustomColours)
                contentColour = colours[1];
        }
    }

    // The power symbol, the record button and the icons are drawn only when isWaveform is set.
    // Otherwise every layout draws text and returns here.
    if (! isWaveform)
    {
        auto text = button.getButtonText();
        // An empty button text falls back to onText or offText, by state.
        if (text.isEmpty())
            text = on ? onText : offText;
        // The text is cut before fitting, so the fit measures the text that is actually drawn.
        if (maxTextCharacterCount > 0 && text.length() > maxTextCharacterCount)
            text = text.substring (0, maxTextCharacterCount);
        auto font = getValueFont();
        if (useBigFont)
            font.setHeight (0.6f * h);
        // The room is the box width less two rectangle line widths, and the box height. Example: a
        // 60-wide box with line width 2 (rectangle width 1) leaves 58.
        fitTextFont (font, text, boxWidth - 2.0f * getRectLineWidth(), boxHeight);
        const float fontHeight = std::max (font.getHeight(), 0.1f * h);
        g.setFont (font);
        g.setColour (contentColour);
        // The text band spans the full button width rather than the box; centring keeps the text
        // over a centred square box.
        g.drawFittedText (text,
                          juce::Rectangle<int> (0, static_cast<int> (0.5f * h - 0.5f * fontHeight),
                                                static_cast<int> (w), static_cast<int> (fontHeight)),
                          juce::Justification::centred, 2);
        return;
    }

    const float line = getLineWidth();
    // This is the white stroke colour for icons, faded when grey; state and record buttons
    // overwrite it below.
    g.setColour (juce::Colours::white.withAlpha (isGrey ? 0.4f : 1.0f));
    juce::PathStrokeType stroke (line, juce::PathStrokeType::mitered, juce::PathStrokeType::butt);
    juce::Path path;

    if (isStateButton)
    {
        // The power symbol: its state shows by alpha alone, whatever the grey state.
        g.setColour (on ? mainColour : mainColour.withAlpha (0.4f));
        // The power symbol uses a thicker, rounded stroke: a line from the centre up to the top,
        // then an arc of radius side / 2 from 0.2 pi to 1.8 pi, leaving a gap at the top where the
        // line goes. The final true starts the arc as a subpath of its own.
        stroke = juce::PathStrokeType (1.5f * line, juce::PathStrokeType::curved, juce::PathStrokeType::rounded);
        path.startNewSubPath (left + 0.5f * side, top + 0.5f * side);
        path.lineTo (left + 0.5f * side, top);
        path.addCentredArc (left + 0.5f * side, top + 0.5f * side, 0.5f * side, 0.5f * side, 0.0f, 0.2f * pi, 1.8f * pi,
                            true);
    }
    else if (isRecordButton)
    {
        // The record button draws at once with fill and draw calls and leaves path empty, so the
        // final stroke adds nothing.
        const juce::Rectangle<float> square (left, top, side, side);
        g.setColour (Torvik::white);
        // The ring is three line widths thick, sits four line widths outside the square, and uses
        // the theme's warm white.
        g.drawEllipse (square.expanded (4.0f * line), 3.0f * line);
        g.setColour (juce::Colour (255, 0, 0));
        // When on, a rounded square covers the middle 60% of the side; when off, a full red disc.
        if (on)
            g.fillRoundedRectangle (left + 0.2f * side, top + 0.2f * side, 0.6f * side, 0.6f * side, 3.0f * line);
        else
            g.fillEllipse (square);
    }
    else
        drawIcon (g, path, button.getButtonText(), boxWidth, boxHeight);

    // One stroke draws the power symbol or the icon's lines; drawIcon has already filled the
    // icon's dots and arrowheads.
    g.strokePath (path, stroke);
}

// Icons sit in the middle of the area: x from 0.15 to 0.85 of the width, y from a quarter to three
// quarters of the height, measured from 0,0.
void ButtonLookAndFeel::drawIcon (juce::Graphics& g, juce::Path& path, const juce::String& text, float width,
                                  float height) const
{
    const float x0 = 0.15f * width;
    const float x1 = 0.85f * width;
    const float span = 0.7f * width;
    // X maps a fraction from 0 to 1 across the span; for example X(0.5) = x0 + 0.35 * width, the
    // centre.
    const auto X = [x0, span] (float f) { return x0 + f * span; };
    const float yT = 0.25f * height;
    const float yB = 0.75f * height;
    const float yM = 0.5f * height;
    // A is negative, so yB + k * A moves up by k of the icon's height. Example: height 40 gives yT
    // 10, yB 30 and A -20, so yB + 0.75 * A = 15.
    const float A = yT - yB;
    const float line = getLineWidth();
    // D, 40% of the icon's height, sizes the arrowheads.
    const float D = 0.4f * (yB - yT);

    // polyline starts a new subpath at its first point, so separate calls never join up.
    const auto polyline = [&path] (std::initializer_list<juce::Point<float>> points)
    {
        bool first = true;
        for (const auto& p : points)
        {
            if (first)
                path.startNewSubPath (p);
            else
                path.lineTo (p);
            first = false;
        }
    };
    // dot and triangle fill at once in the current colour, outside path, so they are never
    // stroked.
    const auto dot = [&g] (float cx, float cy, float radius)
    { g.fillEllipse (cx - radius, cy - radius, 2.0f * radius, 2.0f * radius); };
    const auto triangle = [&g] (juce::Point<float> a, juce::Point<float> b, juce::Point<float> c)
    {
        juce::Path arrow;
        arrow.addTriangle (a, b, c);
        g.fillPath (arrow);
    };

    // An icon is chosen by its exact text; an unknown name adds nothing, leaving the final stroke
    // empty.
    if (text == "sin")
    {
        path.startNewSubPath (x0, yM);
        for (int i = 0; i < 200; ++i)
        {
            const float f = static_cast<float> (i) / 200.0f;
            // The wave is 200 segments from x0 along the span, with amplitude half of A around yM,
            // so its peaks reach yT and yB.
            path.lineTo (X (f), yM + 0.5f * A * std::sin (f / 0.15707963267948966f));
        }
    }
    else if (text == "tri")
        polyline ({{x0, yM}, {X (0.25f), yT}, {X (0.75f), yB}, {x1, yM}});
    else if (text == "saw")
        polyline ({{x0, yB}, {x1, yT}, {x1, yB}});
    else if (text == "isaw")
        polyline ({{x0, yT}, {x1, yB}, {x1, yT}});
    else if (text == "sqr")
        polyline ({{x0, yM}, {x0, yT}, {X (0.5f), yT}, {X (0.5f), yB}, {x1, yB}, {x1, yM}});
    else if (text == "rand")
    {
        // These are fixed step heights, in thousandths of A above yB, one per sixth of the span,
        // so the icon looks the same on every paint.
        const int levels[] = {400, 753, 104, 333, 912, 543};
        path.startNewSubPath (x0, yM);
        for (int i = 0; i < 6; ++i)
        {
            // Heights and x positions are truncated to whole pixels, giving crisp steps.
            const float y = yB + std::trunc (std::trunc (A) * static_cast<float> (levels[i]) / 1000.0f);
            path.lineTo (std::trunc (X (static_cast<float> (i) / 6.0f)), y);
            path.lineTo (std::trunc (X (static_cast<float> (i + 1) / 6.0f)), y);
        }
    }
    else if (text == "lowpass")
    {
        // The pass level sits three quarters of the way up. The cubic's control point at 1.5 * A
        // bows the curve upward before it falls to yB at x1.
        const float y0 = yB + 0.75f * A;
        polyline ({{x0, y0}, {X (0.4f), y0}});
        path.cubicTo (X (0.69f), y0, X (0.7f), yB + 1.5f * A, x1, yB);
    }
    else if (text == "hipass")
    {
        const float y0 = yB + 0.75f * A;
        path.startNewSubPath (x0, yB);
        // The mirror of lowpass: the curve rises from yB at x0 with its bump before the flat pass
        // level.
        path.cubicTo (X (0.3f), yB + 1.5f * A, X (0.29f), y0, X (0.6f), y0);
        path.lineTo (x1, y0);
    }
    else if (text == "bandpass")
    {
        polyline ({{x0, yB}, {X (0.25f), yB}});
        // Both control points sit at the same place, pulling the curve into a single peak toward
        // 1.15 * A above yB, between a quarter and three quarters of the span.
        path.cubicTo (X (0.5f), yB + 1.15f * A, X (0.5f), yB + 1.15f * A, X (0.75f), yB);
        path.lineTo (x1, yB);
    }
    else if (text == "notch")
    {
        const float y0 = yB + 0.75f * A;
        polyline ({{x0, y0}, {X (0.35f), y0}});
        // -0.15 * A is below yB, so the control points pull a dip down from the pass level.
        path.cubicTo (X (0.5f), yB - 0.15f * A, X (0.5f), yB - 0.15f * A, X (0.65f), y0);
        path.lineTo (x1, y0);
    }
    else if (text == "lowshelf")
    {
        // There are two levels, low at 0.35 and high at 0.75 of the height, joined by an S curve
        // between a quarter and three quarters of the span.
        const float yL = yB + 0.35f * A;
        const float yH = yB + 0.75f * A;
        polyline ({{x0, yL}, {X (0.25f), yL}});
        path.cubicTo (X (0.5f), yL, X (0.5f), yH, X (0.75f), yH);
        path.lineTo (x1, yH);
    }
    else if (text == "stop")
        polyline ({{x0, yT}, {X (0.2f), yT}, {X (0.2f), yB}, {X (0.8f), yB}, {X (0.8f), yT}, {x1, yT}});
    else if (text == "rampUpAndDown")
        polyline ({{x0, yT}, {X (0.2f), yT}, {X (0.4f), yB}, {X (0.6f), yB}, {X (0.8f), yT}, {x1, yT}});
    else if (text == "rampDown")
        polyline ({{x0, yT}, {X (0.2f), yT}, {X (0.5f), yB}, {X (0.8f), yB}, {X (0.8f), yT}, {x1, yT}});
    else if (text == "rampUp")
        polyline ({{x0, yT}, {X (0.2f), yT}, {X (0.2f), yB}, {X (0.5f), yB}, {X (0.8f), yT}, {x1, yT}});
    else if (text == "serial")
    {
        // A stem from x1 to the middle fans out to four lines at the centres of quarter bands,
        // with a dot on the stem a quarter span in from x1.
        polyline ({{x1, yM}, {X (0.5f), yM}});
        for (int k = 0; k < 4; ++k)
        {
            // Example: k = 0 gives yB + A / 8, and k = 3 gives yB + 7 * A / 8, the centres of the
            // bottom and top quarters.
            const float yk = yB + (static_cast<float> (k) + 0.5f) * A / 4.0f;
            polyline ({{X (0.5f), yM}, {X (0.25f), yk}, {x0, yk}});
        }
        dot (x1 - 0.25f * span, yM, span / 10.0f);
    }
    else if (text == "parallel2")
    {
        // Two branches sit at the quarter points (k of 0.5 and 1.5 times A / 2); each splits again
        // into two lines a quarter of the height apart, and each branch gets a dot.
        const float join = x1 - 0.25f * span;
        polyline ({{x1, yM}, {join, yM}});
        for (const float k : {0.5f, 1.5f})
        {
            const float yk = yB + k * A / 2.0f;
            polyline ({{join, yM}, {X (0.5f), yk}, {X (0.25f), yk}});
            for (const float j : {-0.5f, 0.5f})
                polyline ({{X (0.25f), yk}, {x0 + span / 6.0f, yk + j * A / 4.0f}, {x0, yk + j * A / 4.0f}});
            dot (X (0.5f), yk, span / 10.0f);
        }
    }
    else if (text == "parallel4")
    {
        const float join = x1 - 0.25f * span;
        polyline ({{x1, yM}, {join, yM}});
        for (int k = 0; k < 4; ++k)
        {
            // The four branches end at the centres of quarter bands, each with a dot at X(0.25).
            const float yk = yB + (static_cast<float> (k) + 0.5f) * A / 4.0f;
            polyline ({{join, yM}, {X (0.5f), yk}, {x0, yk}});
            dot (X (0.25f), yk, span / 10.0f);
        }
    }
    else if (text == "forward")
    {
        polyline ({{x0, yM}, {x1, yM}});
        polyline ({{x1, yT}, {x1, yB}});
        // The arrowhead's tip sits on x1, against a vertical bar.
        triangle ({x1, yM}, {x1 - D, yM - D}, {x1 - D, yM + D});
    }
    else if (text == "forward/forward")
    {
        const float y1 = yM - D;
        const float y2 = yM + D;
        // The shafts stop one line width short of the tip, where the arrowhead is wide enough to
        // cover their square butt ends.
        polyline ({{x0, y1}, {x1 - line, y1}});
        polyline ({{x0, y2}, {x1 - line, y2}});
        // Each head has its base at x1 - D, spanning 2 * D and centred on its shaft, and its tip
        // at x1 on the shaft's line.
        triangle ({x1, y1}, {x1 - D, yM}, {x1 - D, yM - 2.0f * D});
        triangle ({x1, y2}, {x1 - D, yM}, {x1 - D, yM + 2.0f * D});
    }
    else if (text == "forward/backward")
    {
        const float y1 = yM - D;
        const float y2 = yM + D;
        polyline ({{x0, y1}, {x1 - line, y1}});
        polyline ({{x0 + line, y2}, {x1, y2}});
        triangle ({x1, y1}, {x1 - D, yM}, {x1 - D, yM - 2.0f * D});
        // The lower head points left with its tip at x0, and its shaft starts a line width in from
        // x0 for the same reason.
        triangle ({x0, y2}, {x0 + D, yM}, {x0 + D, yM + 2.0f * D});
    }
}
