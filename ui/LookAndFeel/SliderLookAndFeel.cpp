/*
 * Paints the editor's knobs and linear bars and keeps their geometry between repaints. Each draw
 * call first passes the slider's value and bounds to checkCache, which empties mainPath, imagePath
 * and modulationPath when any of them changed, and setModulatedValue empties them too. A draw
 * method rebuilds mainPath and modulationPath only while mainPath is empty, and each picture
 * method rebuilds imagePath only while it is empty, so a slider that has not moved restrokes the
 * cached paths. The knob shows its value as text from textValue or, with useImage set, as the
 * picture that drawImage chooses from imageName.
 */
#include "SliderLookAndFeel.h"

#include <algorithm>
#include <cmath>

namespace
{
constexpr float pi = juce::MathConstants<float>::pi;

// Dims a colour to 40% alpha when the slider is greyed out, and otherwise returns it unchanged.
juce::Colour greyed (juce::Colour colour, bool grey)
{
    return grey ? colour.withAlpha (0.4f) : colour;
}
} // namespace

void SliderLookAndFeel::clearPaths()
{
    mainPath.clear();
    imagePath.clear();
    modulationPath.clear();
}

void SliderLookAndFeel::checkCache (float value, int x, int y, int width, int height)
{
    // The comparison is exact, so any change of value, however small, rebuilds the paths on the
    // next draw.
    if (value != cachedValue || x != cachedX || y != cachedY || width != cachedWidth || height != cachedHeight)
    {
        cachedValue = value;
        cachedX = x;
        cachedY = y;
        cachedWidth = width;
        cachedHeight = height;
        clearPaths();
    }
}

void SliderLookAndFeel::setModulatedValue (float proportion, bool modulated)
{
    // The paths are cleared unconditionally because checkCache only watches the slider's own
    // value, not the modulated one.
    modulatedValue = proportion;
    isModulated = modulated;
    clearPaths();
}

juce::Slider::SliderLayout SliderLookAndFeel::getSliderLayout (juce::Slider& slider)
{
    juce::Slider::SliderLayout layout;
    // The slider's bounds cover the whole component and leave no room for a separate text box; the
    // draw methods paint the value text inside the slider.
    layout.sliderBounds = slider.getLocalBounds();
    return layout;
}

juce::String SliderLookAndFeel::textValue (juce::Slider& slider) const
{
    if (valueText.isNotEmpty())
        return valueText;
    if (! valueTexts.empty())
    {
        // Outside the titles' range the parameter's own text stands in.
        const auto index = static_cast<long long> (slider.getValue());
        // The value is truncated toward zero to pick a title: 2.7 selects entry 2, and -0.5
        // becomes 0 and selects the first.
        if (index >= 0 && index < static_cast<long long> (valueTexts.size()))
            return juce::String::fromUTF8 (valueTexts[static_cast<std::size_t> (index)].c_str());
    }
    return updateValueText (static_cast<float> (slider.getValue()));
}

void SliderLookAndFeel::drawRotarySlider (juce::Graphics& g, int x, int y, int width, int height,
                                          float sliderPosProportional, float rotaryStartAngle, float rotaryEndAngle,
                                          juce::Slider& slider)
{
    // Empties the cached paths first when the value or bounds changed, so the block below rebuilds
    // them.
    checkCache (static_cast<float> (slider.getValue()), x, y, width, height);

    const float cx = static_cast<float> (x) + 0.5f * static_cast<float> (width);
    const float cy = static_cast<float> (y) + 0.5f * static_cast<float> (height);
    // Half of the smaller side, computed in integers: a 101 by 60 knob gives 30. The ring sits
    // verticalMargin inside that, and the modulation arc only 0.4 margins inside, so the arc lies
    // just outside the ring.
    const float half = static_cast<float> (std::min (width / 2, height / 2));
    const float verticalMargin = getVerticalMargin();
    const float sweep = rotaryEndAngle - rotaryStartAngle;

    if (mainPath.isEmpty())
    {
        const float radius = half - verticalMargin;
        // A ring with its gap at 6 o'clock and a dot inside the gap, then turned so both point at the value.
        mainPath.addCentredArc (cx, cy, radius, radius, 0.0f, -0.9f * pi, 0.9f * pi, true);
        const float dot = 0.18f * radius;
        // The dot is 0.18 radius wide, centred horizontally, and spans from two to one dot sizes
        // above the ring's lowest point.
        mainPath.addEllipse (cx - 0.5f * dot, cy + radius - 2.0f * dot, dot, dot);
        const float angle = rotaryStartAngle + sliderPosProportional * sweep;
        // Rotating by angle - π carries the gap from 6 o'clock to angle: with
        // sliderPosProportional 0 the gap points at rotaryStartAngle, and with 1 at
        // rotaryEndAngle.
        mainPath.applyTransform (juce::AffineTransform::rotation (angle - pi, cx, cy));

        if (! isGrey && isModulated)
        {
            const float outer = half - 0.4f * verticalMargin;
            const float delta = modulatedValue - sliderPosProportional;
            // The arc is laid out around 12 o'clock from 0 to delta·sweep, on whichever side delta
            // falls, and is then turned by angle so that it starts at the gap. Example: position
            // 0.5, modulated 0.75 and sweep 1.5π give delta 0.25 and an arc 0.375π long, running
            // clockwise from the value.
            modulationPath.addCentredArc (cx, cy, outer, outer, 0.0f, std::min (delta, 0.0f) * sweep,
                                          std::max (delta, 0.0f) * sweep, true);
            modulationPath.applyTransform (juce::AffineTransform::rotation (angle, cx, cy));
        }
    }

    if (isGrey)
        g.setColour (mainColour.withAlpha (0.4f));
    else
    {
        if (isModulated)
        {
            // The modulation arc goes under the ring in a darker shade, stroked 0.8 margins wide.
            g.setColour (mainColour.darker (1.0f));
            g.strokePath (modulationPath, juce::PathStrokeType (0.8f * verticalMargin));
        }
        g.setColour (mainColour);
    }
    g.strokePath (mainPath, juce::PathStrokeType (getLineWidth()));

    g.setColour (greyed (juce::Colours::white, isGrey));
    const auto valueFont = getValueFont();
    // The font never grows taller than 0.4 of the knob's height.
    const float fontHeight = std::min (valueFont.getHeight(), 0.4f * static_cast<float> (height));
    g.setFont (valueFont.withHeight (fontHeight));

    if (useImage)
        drawImage (g, x, y, width, height, slider);
    else
        g.drawFittedText (textValue (slider),
                          juce::Rectangle<int> (static_cast<int> (0.25f * static_cast<float> (width)),
                                                static_cast<int> (cy - 0.5f * fontHeight),
                                                static_cast<int> (0.5f * static_cast<float> (width)),
                                                static_cast<int> (fontHeight)),
                          juce::Justification::centred, 2);
}

void SliderLookAndFeel::drawLinearSlider (juce::Graphics& g, int x, int y, int width, int height, float sliderPos,
                                          float, float, juce::Slider::SliderStyle style, juce::Slider& slider)
{
    checkCache (static_cast<float> (slider.getValue()), x, y, width, height);

    // Every style other than LinearHorizontal is drawn as a vertical bar.
    const bool horizontal = style == juce::Slider::LinearHorizontal;
    const float fx = static_cast<float> (x);
    const float fy = static_cast<float> (y);
    const float w = static_cast<float> (width);
    const float h = static_cast<float> (height);

    if (mainPath.isEmpty())
    {
        // A vertical bar is filled from the thumb position down to the bottom edge. A centred
        // horizontal bar is filled from the centre to the thumb, on whichever side the thumb lies.
        // Any other horizontal bar is filled from the left edge to the thumb.
        if (! horizontal)
            mainPath.addRectangle (fx, sliderPos, w, fy + h - sliderPos);
        else if (isCentred)
        {
            const float centre = static_cast<float> (x + width / 2);
            mainPath.addRectangle (centre, fy, sliderPos - centre, h);
        }
        else
            mainPath.addRectangle (fx, fy, sliderPos, h);

        if (! isGrey && isModulated)
        {
            // A thin bar, a tenth of the thickness and centred across it, runs from the thumb to
            // the modulated position. modulatedValue is a proportion of the width, or on a
            // vertical bar a proportion counted from the bottom.
            if (horizontal)
                modulationPath.addRectangle (sliderPos, fy + 0.45f * h, modulatedValue * w - sliderPos, 0.1f * h);
            else
                modulationPath.addRectangle (fx + 0.45f * w, sliderPos, 0.1f * w,
                                             h * (1.0f - modulatedValue) - sliderPos);
        }
    }

    // The gradient is vertical: full colour down to half the height, fading to 0.6 alpha (0.1 when
    // greyed) at the bottom edge.
    g.setGradientFill (juce::ColourGradient (greyed (mainColour, isGrey), 0.0f, static_cast<float> (height / 2),
                                             mainColour.withAlpha (isGrey ? 0.1f : 0.6f), 0.0f, h, false));
    g.fillPath (mainPath);

    if (isGrey)
        g.setColour (juce::Colours::white.withAlpha (0.4f));
    else
    {
        if (isModulated)
        {
            g.setColour (mainColour.darker (1.0f));
            g.fillPath (modulationPath);
        }
        g.setColour (juce::Colours::white);
    }
    // The outline is white, or dimmed white when greyed, and that colour stays set for the centred
    // thumb below.
    g.drawRect (juce::Rectangle<float> (fx, fy, w, h), getRectLineWidth());

    if (horizontal && isCentred)
    {
        const float line = getLineWidth();
        // The centred thumb is a rounded bar two line widths wide and 70% of the height, drawn at
        // the thumb position; centred bars show no value text.
        g.fillRoundedRectangle (sliderPos - line, fy + 0.15f * h, 2.0f * line, 0.7f * h, 0.8f * line);
        return;
    }

    g.setColour (greyed (juce::Colours::white, isGrey));
    const auto valueFont = getValueFont();
    // Never taller than the bar, so that the text fits inside it.
    const float fontHeight = std::min ({valueFont.getHeight(), 0.45f * w, h});
    g.setFont (valueFont.withHeight (fontHeight));

    juce::Rectangle<float> box;
    if (horizontal)
    {
        // Left of the thumb, or right of it near the left edge; on a short bar kept inside it.
        const float threshold = 2.0f * valueFont.getHeight();
        // Example with a 10-pixel font on a 200-wide bar at x 0: a thumb at 150 gives a box from
        // 130 to 150, and a thumb at 15, under the 20-pixel threshold, gives a box from 15 to 35.
        // The std::max keeps jlimit's lower bound at or below its upper bound when the bar is
        // narrower than the box.
        const float left = sliderPos < threshold ? sliderPos : sliderPos - 2.0f * fontHeight;
        box = {juce::jlimit (fx, std::max (fx, fx + w - 2.0f * fontHeight), left), fy, 2.0f * fontHeight, h};
    }
    else
    {
        // Just above the bar's top, or just below it near the top edge; on a short bar kept inside it.
        const float threshold = valueFont.getHeight();
        // sliderPos is the top of the filled part here, the same edge the rectangle above starts
        // from.
        const float top = sliderPos < threshold ? sliderPos : sliderPos - fontHeight;
        box = {0.0f, juce::jlimit (fy, std::max (fy, fy + h - fontHeight), top), w, fontHeight};
    }
    g.drawFittedText (textValue (slider),
                      juce::Rectangle<int> (static_cast<int> (box.getX()), static_cast<int> (box.getY()),
                                            static_cast<int> (box.getWidth()), static_cast<int> (box.getHeight())),
                      juce::Justification::centred, 2);
}

void SliderLookAndFeel::drawImage (juce::Graphics& g, int x, int y, int width, int height, juce::Slider& slider)
{
    const juce::String name (imageName);
    // doublefilter and waveform are drawn from the origin, shape and warmth from x and y. Any
    // other name leaves imagePath empty, so nothing is stroked.
    if (name == "doublefilter")
        drawDoubleFilter (g, 0, 0, width, height, slider);
    else if (name == "shape")
        drawShape (g, x, y, width, height, slider);
    else if (name == "warmth")
        drawWarmth (g, x, y, width, height, slider);
    else if (name.startsWith ("waveform"))
    {
        juce::StringArray tokens;
        // Tokens split on "|" with double quotes as the quote character. "waveform|sin|saw|duty"
        // gives sin and saw with the duty control, and a bare "waveform" gives sin, tri, saw and
        // sqr. Unknown tokens are ignored, and a list holding only duty yields no oscillators, so
        // nothing is drawn.
        tokens.addTokens (name, "|", "\"");
        std::vector<Oscillators> oscillators;
        bool duty = false;
        if (tokens.size() <= 1)
            oscillators = {Oscillators::sin, Oscillators::tri, Oscillators::saw, Oscillators::sqr};
        else
            for (int i = 1; i < tokens.size(); ++i)
            {
                const auto& token = tokens[i];
                if (token == "cos")
                    oscillators.push_back (Oscillators::cos);
                else if (token == "sin")
                    oscillators.push_back (Oscillators::sin);
                else if (token == "tri")
                    oscillators.push_back (Oscillators::tri);
                else if (token == "saw")
                    oscillators.push_back (Oscillators::saw);
                else if (token == "sqr")
                    oscillators.push_back (Oscillators::sqr);
                else if (token == "duty")
                    duty = true;
            }
        drawWaveForm (g, 0, 0, width, height, slider, oscillators, duty);
    }
    // The picture is stroked twice as thick as the ring, in the greyed or plain white set before
    // drawImage is called.
    g.strokePath (imagePath, juce::PathStrokeType (2.0f * getLineWidth()));
}

void SliderLookAndFeel::drawDoubleFilter (juce::Graphics&, int, int, int width, int height, juce::Slider& slider)
{
    // Each picture builder returns early while imagePath is still cached, so the curve is rebuilt
    // only after checkCache or setModulatedValue has emptied it.
    if (! imagePath.isEmpty())
        return;
    const float w = static_cast<float> (width);
    const float h = static_cast<float> (height);
    const float v = static_cast<float> (slider.getValue());
    const float l0 = 0.36f * w;
    const float r0 = 0.64f * w;
    const float d = 0.04f * w;
    // Above 0.5 the low edge rises, below it the high edge falls.
    const float left = l0 + std::max (v - 0.5f, 0.0f) * (r0 - l0) * 1.3f;
    const float right = r0 - (0.5f - std::min (v, 0.5f)) * (r0 - l0) * 1.3f;
    // The curve rises from 0.64h at the low edge to a flat top at 0.36h and falls back at the high
    // edge, each slope 2d = 0.08w wide.
    imagePath.startNewSubPath (left - d, 0.64f * h);
    imagePath.quadraticTo (left, 0.36f * h, left + d, 0.36f * h);
    imagePath.lineTo (right - d, 0.36f * h);
    imagePath.quadraticTo (right, 0.36f * h, right + d, 0.64f * h);
}

void SliderLookAndFeel::drawShape (juce::Graphics&, int x, int y, int width, int height, juce::Slider& slider)
{
    if (! imagePath.isEmpty())
        return;
    const float w = static_cast<float> (width);
    const float h = static_cast<float> (height);
    // The value is read on a 0 to 100 scale.
    const float v = static_cast<float> (slider.getValue()) / 100.0f;
    // e shrinks from 10 at v = 0 to 10/6 at v = 1, narrowing each half of the bump. f grows from 0
    // to about 0.417 and pushes the halves apart, so at v = 1 a flat top about 0.28w wide joins
    // them.
    const float e = 20.0f / (2.0f * (5.0f * v + 1.0f));
    const float f = 0.5f - e / 20.0f;
    const float cx = static_cast<float> (x + width / 2);
    for (int i = -20; i <= 20; ++i)
    {
        const float t = static_cast<float> (i) / 40.0f;
        // i = 0 already takes the right-hand offset, so the segment from i = -1 to i = 0 is the
        // flat part between the two halves.
        const float gap = i < 0 ? -f : f;
        const float px = cx + (2.0f * t * e / 20.0f + gap) * w * 0.5f * 2.0f / 3.0f;
        // The height follows a raised cosine: the ends at t = ±0.5 sit at 0.6h, and the peak at t
        // = 0 sits a quarter of the height above them.
        const float py = static_cast<float> (y) + 0.6f * h - (std::cos (2.0f * pi * t) + 1.0f) * 0.5f * h * 0.25f;
        if (i == -20)
            imagePath.startNewSubPath (px, py);
        else
            imagePath.lineTo (px, py);
    }
}

void SliderLookAndFeel::drawWarmth (juce::Graphics&, int x, int y, int width, int height, juce::Slider& slider)
{
    if (! imagePath.isEmpty())
        return;
    const float w = static_cast<float> (width);
    const float h = static_cast<float> (height);
    // k runs from 0.01 at value 0, which draws an almost straight line, to 5.01 at value 100,
    // which draws a tanh curve flattened near both ends.
    const float k = (static_cast<float> (slider.getValue()) / 100.0f) * 0.5f * 10.0f + 0.01f;
    const float top = std::tanh (k);
    const float cx = static_cast<float> (x + width / 2);
    const float cy = static_cast<float> (y + height / 2);
    for (int i = -20; i <= 20; ++i)
    {
        const float u = static_cast<float> (i) / 20.0f;
        const float px = cx + u * w * 0.15f;
        // Dividing by tanh(k) pins the ends at ±0.15h from the centre for any k, and the curve
        // spans 0.3w.
        const float py = cy - std::tanh (k * u) / top * h * 0.15f;
        if (i == -20)
            imagePath.startNewSubPath (px, py);
        else
            imagePath.lineTo (px, py);
    }
}

void SliderLookAndFeel::drawWaveForm (juce::Graphics&, int, int, int width, int height, juce::Slider& slider,
                                      const std::vector<Oscillators>& oscillators, bool duty)
{
    // An empty oscillator list draws nothing.
    if (! imagePath.isEmpty() || oscillators.empty())
        return;
    const float w = static_cast<float> (width);
    const float h = static_cast<float> (height);
    const float n = static_cast<float> (oscillators.size());
    float a = static_cast<float> (slider.getValue());
    float threshold = 0.5f;
    if (duty)
    {
        // The last 1 / (n + 1) of the range narrows the square's high part from half the period to 0.15 of it.
        const float b = n / (n + 1.0f);
        // Example: with four oscillators b = 0.8, and a = 0.9 gives threshold 0.5 − 0.35 × 0.1 /
        // 0.2 = 0.325 and a = 1 after rescaling. The first 80% of the range therefore covers the
        // whole shape morph.
        threshold = 0.5f - 0.35f * (std::max (b, std::min (a, 1.0f)) - b) / (1.0f - b);
        a = juce::jlimit (0.0f, 1.0f, a / b);
    }

    // There is one weight per Oscillators value, indexed by its number. Shapes not in the list
    // keep weight 0, and a shape listed twice keeps the weight of its last entry.
    float weights[5] = {};
    const float s = n - 1.0f;
    for (std::size_t k = 0; k < oscillators.size(); ++k)
    {
        // Each entry gets a triangular weight that peaks at its own slot k on the scale a·(n−1).
        // With four shapes and a = 0.5, a·3 = 1.5 gives entries 1 and 2 half each and the rest 0,
        // so neighbouring shapes crossfade, and for a between 0 and 1 the weights sum to 1.
        const float position = a * s - static_cast<float> (k);
        weights[static_cast<int> (oscillators[k])] =
            std::max (std::min (1.0f - std::min (position, 1.0f), std::min (position + 1.0f, 1.0f)), 0.0f);
    }

    // The amplitude is negative, 0.32 of the height: screen y grows downward, so positive samples
    // are drawn above mid, and each shape spans ±0.16h.
    const float amplitude = 0.34f * h - 0.66f * h;
    const float mid = 0.5f * h;
    for (int i = 0; i <= 40; ++i)
    {
        const float t = static_cast<float> (i) / 40.0f;
        // The 41 points span the middle 0.32 of the width.
        const float px = 0.34f * w + t * 0.32f * w;
        float py = 0.0f;
        py += weights[static_cast<int> (Oscillators::cos)] * (std::cos (2.0f * pi * t) * amplitude / 2.0f + mid);
        py += weights[static_cast<int> (Oscillators::sin)] * (std::sin (2.0f * pi * t) * amplitude / 2.0f + mid);
        // The triangle is shifted a quarter period so that it starts at mid and peaks at t = 0.25,
        // in phase with the sine. The saw below is shifted half a period so that it starts at mid,
        // rises to its top at t = 0.5 and then jumps to its bottom.
        float q = t + 0.25f;
        if (q > 1.0f)
            q -= 1.0f;
        py += weights[static_cast<int> (Oscillators::tri)] *
              ((4.0f * std::min (q, 1.0f - q) - 1.0f) * amplitude / 2.0f + mid);
        q = t + 0.5f;
        if (q > 1.0f)
            q -= 1.0f;
        py += weights[static_cast<int> (Oscillators::saw)] * ((2.0f * q - 1.0f) * amplitude / 2.0f + mid);
        float square = mid;
        // The square's first and last points sit at mid, so the path starts and ends on the centre
        // line; between them the square is high up to threshold and low after it.
        if (i != 0 && i != 40)
            square = t <= threshold ? amplitude / 2.0f + mid : -amplitude / 2.0f + mid;
        py += weights[static_cast<int> (Oscillators::sqr)] * square;
        if (i == 0)
            imagePath.startNewSubPath (px, py);
        else
            imagePath.lineTo (px, py);
    }
}
