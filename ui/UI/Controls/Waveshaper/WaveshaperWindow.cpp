/*
 * Draws a waveshaper's transfer curve in a window whose two axes both span -range to +range. Each
 * paint recomputes the positions of 0 and ±1 and builds the grid once per size. It draws the
 * offset line when a vertical host parameter is bound, rebuilds curvePath from the stored
 * algorithm, drive and ripple, and adds the frame last. Each draw method hands a shape function to
 * drawShape, which samples 201 inputs and maps them through plotPoint. A left press opens an undo
 * step, and a drag turns pixel distance into new plain values for the two bound host parameters.
 */
#include "WaveshaperWindow.h"

#include "UI/Controls/Button/LeftClickButton.h"
#include "UI/Controls/HostParameterAssignment.h"

#include <cmath>

namespace
{
/** Single-precision 5 pi, the ripple's base frequency. */
constexpr float fivePi = 15.707964f;
/** Single-precision pi. */
constexpr float pi = 3.14159274f;
} // namespace

void WaveshaperWindow::computeCoordinates (float width, float height)
{
    centreX = width / 2.0f;
    centreY = height / 2.0f;
    // With range 1.6 on a 320-wide window, centreX is 160 and the ±1 lines sit 100 pixels to
    // either side, at 60 and 260.
    minusOneX = centreX - width / (2.0f * range);
    plusOneX = centreX + width / (2.0f * range);
    // Screen y grows downwards, so -1 lies below the centre and +1 above it.
    minusOneY = centreY + height / (2.0f * range);
    plusOneY = centreY - height / (2.0f * range);
}

juce::Point<float> WaveshaperWindow::plotPoint (float u, float v) const
{
    // A pole or an overflow of the shape at an extreme drive must not reach the path: the window clips the rest.
    if (std::isnan (v))
        v = 0.0f;
    // For range 1.6 the output is kept within ±3.2. On a 200-high window an output of 1 maps to y
    // = 100 - 62.5 = 37.5.
    v = juce::jlimit (-2.0f * range, 2.0f * range, v);
    // The size is recovered from the centre stored by computeCoordinates, so plotPoint needs a
    // paint's coordinates first.
    const float width = 2.0f * centreX;
    const float height = 2.0f * centreY;
    return {u * width / (2.0f * range) + centreX, centreY - v * height / (2.0f * range)};
}

float WaveshaperWindow::withRipple (float v) const
{
    if (std::isnan (v))
        v = 0.0f;
    v = juce::jlimit (-2.0f * range, 2.0f * range, v);
    // A rippleFrequency of 0 still gives a factor of 0.1, so a nonzero rippleAmount still ripples;
    // a rippleFrequency of 1 gives 5.1.
    const auto frequency = static_cast<float> (static_cast<double> (5.0f * rippleFrequency) + 0.1);
    // The ripple follows the output, not the input, and its height is 0.3 times rippleAmount. v is
    // clamped first, as in plotPoint, so sin gets a bounded argument.
    return v + std::sin (v * fivePi * frequency) * (0.3f * rippleAmount);
}

template <typename Shape> void WaveshaperWindow::drawShape (Shape f, bool ripple)
{
    curvePath.startNewSubPath (0.0f, minusOneY);
    for (int i = -100; i <= 100; ++i)
    {
        // i runs from -100 to 100 and u = i * range / 100, so i = -100 is -1.6, i = 0 is 0, and
        // input 1 falls at i = 62.5.
        const float u = static_cast<float> (i) / (100.0f / range);
        const float v = f (u, i);
        // Shapes receive both u and the integer index, so they can cut at an index rather than at
        // a rounded input.
        curvePath.lineTo (plotPoint (u, ripple ? withRipple (v) : v));
    }
    curvePath.lineTo (2.0f * centreX, plusOneY);
}

void WaveshaperWindow::buildCurve()
{
    // Cleared first, so an unknown algorithm leaves the path empty rather than showing the
    // previous curve.
    curvePath.clear();
    switch (algorithm)
    {
    case HardClip:
        drawHardClip();
        break;
    case SoftClip:
        drawSoftClip();
        break;
    case HyperbolicTangent:
        drawHyperbolicTangent();
        break;
    case Exponential:
        drawExponential();
        break;
    case SinoidFold:
        drawSinoidFold();
        break;
    case PolynomialOrder2:
        drawPolynomialOrder2();
        break;
    case PolynomialOrder3:
        drawPolynomialOrder3();
        break;
    case PolynomialOrder4:
        drawPolynomialOrder4();
        break;
    case PolynomialOrder5:
        drawPolynomialOrder5();
        break;
    case Sigmoid:
        drawSigmoid();
        break;
    case Power:
        drawPower();
        break;
    case Asym1:
        drawAsym1();
        break;
    default:
        break;
    }
}

void WaveshaperWindow::drawHardClip()
{
    // edge is the index of input 1: 100 / 1.6 = 62.5. So i = 63 (u = 1.008) already clips to 1,
    // while i = 62 (u = 0.992) still follows the line.
    const float edge = 100.0f / range;
    drawShape (
        [edge] (float u, int i)
        {
            if (static_cast<float> (i) < -edge)
                return -1.0f;
            if (static_cast<float> (i) > edge)
                return 1.0f;
            return u;
        },
        true);
}

void WaveshaperWindow::drawSoftClip()
{
    const float edge = 100.0f / range;
    drawShape (
        [edge] (float u, int i)
        {
            if (static_cast<float> (i) < -edge)
                return -1.0f;
            if (static_cast<float> (i) > edge)
                return 1.0f;
            // 1.5 times (u - u³/3) is exactly 1 at u = 1, so the cubic meets the clipped part
            // without a step.
            return 1.5f * (u - u * u * u * 0.33333334f);
        },
        true);
}

void WaveshaperWindow::drawHyperbolicTangent()
{
    // The gain is 0.5 at drive 0 and 10.5 at drive 1; dividing by tanh (g) puts input 1 at output
    // 1 for any gain.
    const float g = 10.0f * drive + 0.5f;
    const float norm = std::tanh (g);
    drawShape (
        [g, norm] (float u, int)
        {
            // Where tanh (g) vanishes the curve tends to the straight line.
            if (norm == 0.0f)
                return u;
            return std::tanh (g * u) / norm;
        },
        true);
}

void WaveshaperWindow::drawExponential()
{
    const float g = 10.0f * drive + 0.5f;
    // The two halves mirror each other through the origin. The output is not normalised, so at g =
    // 0.5 input 1 reaches only 1 - e^-0.5, about 0.39.
    drawShape ([g] (float u, int) { return u > 0.0f ? 1.0f - std::exp (-g * u) : std::exp (g * u) - 1.0f; }, true);
}

void WaveshaperWindow::drawSinoidFold()
{
    // At u = 1 the argument is π/2, so the fold peaks on the +1 line and turns back beyond it.
    drawShape ([] (float u, int) { return std::sin (u * pi * 0.5f); }, true);
}

void WaveshaperWindow::drawPolynomialOrder2()
{
    const float edge = 100.0f / range;
    drawShape (
        [edge] (float u, int i)
        {
            // Inside ±1 this is the Chebyshev polynomial T2, which ends at 1 on both sides, so
            // both outer parts are held at 1.
            if (static_cast<float> (i) < -edge || static_cast<float> (i) > edge)
                return 1.0f;
            return 2.0f * u * u - 1.0f;
        },
        true);
}

void WaveshaperWindow::drawPolynomialOrder3()
{
    const float edge = 100.0f / range;
    drawShape (
        [edge] (float u, int i)
        {
            if (static_cast<float> (i) < -edge)
                return -1.0f;
            if (static_cast<float> (i) > edge)
                return 1.0f;
            // T3 ends at -1 and +1, matching the held values on each side.
            return 4.0f * u * u * u - 3.0f * u;
        },
        true);
}

void WaveshaperWindow::drawPolynomialOrder4()
{
    const float edge = 100.0f / range;
    drawShape (
        [edge] (float u, int i)
        {
            // T4 is even and ends at 1 at both ends, like T2.
            if (static_cast<float> (i) < -edge || static_cast<float> (i) > edge)
                return 1.0f;
            const float u2 = u * u;
            return 8.0f * u2 * u2 - 8.0f * u2 + 1.0f;
        },
        true);
}

void WaveshaperWindow::drawPolynomialOrder5()
{
    const float edge = 100.0f / range;
    drawShape (
        [edge] (float u, int i)
        {
            if (static_cast<float> (i) < -edge)
                return -1.0f;
            if (static_cast<float> (i) > edge)
                return 1.0f;
            const float u3 = u * u * u;
            // T5 ends at -1 and +1, like T3.
            return 16.0f * u3 * u * u - 20.0f * u3 + 5.0f * u;
        },
        true);
}

void WaveshaperWindow::drawSigmoid()
{
    // a is 0 at drive 0, where the formula reduces to u, and -0.98 at drive 1. At |u| = 1 the
    // denominator is 1 - a, so input 1 gives 1 for any drive.
    const float a = -0.98f * drive;
    drawShape ([a] (float u, int) { return (1.0f - a) * u / (a * -2.0f * std::abs (u) + a + 1.0f); }, true);
}

void WaveshaperWindow::drawPower()
{
    // p falls from 1 at drive 0 to 0.25 at drive 1, where input 0.5 maps to about 0.84.
    const float p = 1.0f - 0.75f * drive;
    curvePath.startNewSubPath (0.0f, minusOneY);
    // u^p mirrored through the centre; a negative exponent's pole at 0 is kept in range by plotPoint.
    for (int n = 100; n >= 1; --n)
    {
        const float u = static_cast<float> (n) / (100.0f / range);
        curvePath.lineTo (plotPoint (-u, -std::pow (u, p)));
    }
    for (int i = 0; i <= 100; ++i)
    {
        const float u = static_cast<float> (i) / (100.0f / range);
        curvePath.lineTo (plotPoint (u, std::pow (u, p)));
    }
    curvePath.lineTo (2.0f * centreX, plusOneY);
}

void WaveshaperWindow::drawAsym1()
{
    const float k = drive;
    // g runs from 1 to 5 as drive goes from 0 to 1. Dividing by atan (g) puts atan (g u) at 1 for
    // u = 1, before the (0.1k + 1) divisor and the skew.
    const float g = 4.0f * k + 1.0f;
    const float a = std::atan (g);
    drawShape (
        [k, g, a] (float u, int i)
        {
            // With k = 0 the skew is 1. Because atan (2u + 1) rises with u, the skew shrinks
            // positive outputs more than negative ones, which makes the curve asymmetric.
            const auto skew = static_cast<float> (
                1.0 + static_cast<double> (-0.15f * k) *
                          (static_cast<double> (std::atan (2.0f * u + 1.0f)) / 1.1071487177940906 + 1.0));
            float v = std::atan (g * u) / ((0.1f * k + 1.0f) * a) * skew;
            // Indices 0 to 33 cover inputs 0 to 0.528. The added bump (1 - cos) peaks at 0.52k at
            // u ≈ 0.27, where the phase is π. At i = 33 the phase is about 1.98π, so the bump is
            // almost back at zero there and closes without a visible step.
            if (i >= 0 && i <= 33)
            {
                const double phase =
                    6.0 * juce::MathConstants<double>::pi * static_cast<double> (u) / 1.600000023841858;
                v += static_cast<float> (static_cast<double> (k) * ((1.0 - std::cos (phase)) * 0.25999999046325684));
            }
            return v;
        },
        false);
}

void WaveshaperWindow::paint (juce::Graphics& g)
{
    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());
    // Run on every paint, so plotPoint, the offset line and the curve use the current size.
    computeCoordinates (width, height);
    const float lineWidth = CommonLookAndFeel::getLineWidth();

    // Built only when empty; resized empties it, so the grid follows size changes.
    if (gridPath.isEmpty())
    {
        gridPath.startNewSubPath (centreX, 0.0f);
        gridPath.lineTo (centreX, height);
        gridPath.startNewSubPath (0.0f, centreY);
        gridPath.lineTo (width, centreY);
        gridPath.startNewSubPath (minusOneX, 0.0f);
        gridPath.lineTo (minusOneX, height);
        gridPath.startNewSubPath (0.0f, minusOneY);
        gridPath.lineTo (width, minusOneY);
        gridPath.startNewSubPath (plusOneX, 0.0f);
        gridPath.lineTo (plusOneX, height);
        gridPath.startNewSubPath (0.0f, plusOneY);
        gridPath.lineTo (width, plusOneY);
    }
    g.setColour (juce::Colours::grey);
    g.strokePath (gridPath, juce::PathStrokeType (lineWidth * 0.5f));

    // Shown only when attach found host parameters, which needs both drag parameters to be set.
    if (verticalDragHostParameter != nullptr)
    {
        offsetPath.clear();
        const float y = plotPoint (0.0f, offset).y;
        offsetPath.startNewSubPath (0.0f, y);
        offsetPath.lineTo (width, y);
        g.setColour (juce::Colours::white);
        g.strokePath (offsetPath, juce::PathStrokeType (lineWidth));
    }

    // Rebuilt on each paint from the current fields, so setAlgorithm and setValues need only a
    // repaint.
    buildCurve();
    // Greyed, the curve keeps its colour at 40% opacity.
    g.setColour (isGrey ? mainColour.withAlpha (0.4f) : mainColour);
    g.strokePath (curvePath,
                  juce::PathStrokeType (lineWidth * 1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));

    g.setColour (juce::Colours::white);
    g.drawRect (juce::Rectangle<float> (0.0f, 0.0f, width, height), CommonLookAndFeel::getRectLineWidth());
}

void WaveshaperWindow::resized()
{
    // All three paths depend on the size; the grid in particular is rebuilt only when empty.
    gridPath.clear();
    offsetPath.clear();
    curvePath.clear();
}

void WaveshaperWindow::mouseDown (const juce::MouseEvent& e)
{
    if (isRightClick (e))
        return;
    // The transaction opens before the null check, so each left press starts an undo step even
    // when no drag is bound.
    HostParameterAssignment::beginUndoTransaction (treeState);
    if (verticalDragHostParameter == nullptr || horizontalDragHostParameter == nullptr)
        return;
    // The press position and the start values are kept, so each drag event computes its value from
    // the press rather than adding up small steps.
    dragStart = e.getPosition();
    verticalStartValue = HostParameterAssignment::plainValue (*verticalDragHostParameter);
    horizontalStartValue = HostParameterAssignment::plainValue (*horizontalDragHostParameter);
}

void WaveshaperWindow::mouseDrag (const juce::MouseEvent& e)
{
    if (isRightClick (e) || verticalDragHostParameter == nullptr || horizontalDragHostParameter == nullptr)
        return;
    const auto width = static_cast<float> (getWidth());
    const auto height = static_cast<float> (getHeight());
    // A zero-sized window would divide by zero in the pixel scales below.
    if (width <= 0.0f || height <= 0.0f)
        return;
    const auto distance = e.getPosition() - dragStart;
    // On a 320-high window one output unit is 100 pixels, so dragging 100 pixels up raises the
    // vertical value by 100. Up is negative screen y, hence the minus.
    HostParameterAssignment::assign (*verticalDragHostParameter, verticalStartValue - static_cast<float> (distance.y) /
                                                                                          (height / (2.0f * range)) *
                                                                                          100.0f);
    // The horizontal scale is width / range pixels per unit, so on a 320-wide window a drag of 200
    // pixels to the right adds 1.
    HostParameterAssignment::assign (*horizontalDragHostParameter,
                                     horizontalStartValue + static_cast<float> (distance.x) / (width / range));
}
