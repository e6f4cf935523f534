/*
 * Checks the waveshaper plot and its container. `curveOf` builds a bare window 320 pixels square,
 * sets the shape, drive and ripple fields, calls `computeCoordinates` and then `buildCurve`, and
 * reads the built path back as points. That lets each plotted point be compared with a known
 * transfer value. The container tests set host parameters through the `ShaperViewTest` fixture,
 * then drive the cell with simulated mouse drags and renders. They read back the Offset and Shift
 * values, the undo step count and the window's paths.
 */
#include "ShaperViewTestSupport.h"

#include "UI/Controls/Waveshaper/WaveshaperViewContainer.h"

#include <cmath>

namespace
{
using Algorithm = WaveshaperWindow::Algorithm;

/** A window 320 pixels square: 100 pixels per plot unit, the centre at (160, 160). */
std::vector<juce::Point<float>> curveOf (Algorithm algorithm, float drive, float rippleAmount = 0.0f,
                                         float rippleFrequency = 0.0f)
{
    // The 320 size fits the plot's 3.2 units across at the 100 pixels per unit that `outputAt` and
    // `inputAt` divide by.
    WaveshaperWindow window;
    window.setBounds (0, 0, 320, 320);
    window.computeCoordinates (320.0f, 320.0f);
    window.algorithm = algorithm;
    window.drive = drive;
    window.rippleAmount = rippleAmount;
    window.rippleFrequency = rippleFrequency;
    window.buildCurve();
    // The first and last points are the path's start and end around the 201 sampled steps.
    return pathPoints (window.curvePath);
}

/** The plotted output at step i (-100..100, input i / 62.5) of a curve from curveOf. */
float outputAt (const std::vector<juce::Point<float>>& curve, int i)
{
    // Index i + 101 skips the path's start point, so steps -100..100 map onto points 1..201. Pixel
    // y grows downward, so 160 - y is the height above the centre: a point at y 80 reads (160 -
    // 80) / 100 = 0.8.
    return (160.0f - curve.at (static_cast<std::size_t> (i + 101)).y) / 100.0f;
}

// The same mapping on x: step 100 should sit at 160 + 1.6 × 100 = 320, the window's right edge.
float inputAt (const std::vector<juce::Point<float>>& curve, int i)
{
    return (curve.at (static_cast<std::size_t> (i + 101)).x - 160.0f) / 100.0f;
}
} // namespace

// Step 50 is input 0.8 and step 100 is input 1.6, past the clip point, so HardClip gives 0.8 and
// 1.0 there. SoftClip at 0.8 follows 1.5 (x - x³/3), where 0.512 is 0.8³, and step -80 (input
// -1.28) is clipped to -1.
TEST (WaveshaperWindow, EachShapeGivesItsValuesAtKnownInputs)
{
    struct Case
    {
        Algorithm algorithm;
        float drive;
        int step; // input step / 62.5
        double output;
    };
    const Case cases[] = {
        {WaveshaperWindow::HardClip, 1.0f, 50, 0.8},
        {WaveshaperWindow::HardClip, 1.0f, 100, 1.0},
        {WaveshaperWindow::HardClip, 1.0f, -100, -1.0},
        {WaveshaperWindow::SoftClip, 1.0f, 50, 1.5 * (0.8 - 0.512 / 3.0)},
        {WaveshaperWindow::SoftClip, 1.0f, -80, -1.0},
        {WaveshaperWindow::HyperbolicTangent, 0.0f, 50, 0.8221918539},
        {WaveshaperWindow::HyperbolicTangent, 1.0f, 5, 0.6858090633},
        {WaveshaperWindow::Exponential, 0.0f, 50, 0.3296799540},
        {WaveshaperWindow::Exponential, 0.0f, -50, -0.3296799540},
        {WaveshaperWindow::SinoidFold, 0.7f, 50, 0.9510565163},
        {WaveshaperWindow::SinoidFold, 0.0f, 100, 0.5877852523},
        {WaveshaperWindow::PolynomialOrder2, 1.0f, 0, -1.0},
        {WaveshaperWindow::PolynomialOrder2, 1.0f, 50, 0.28},
        {WaveshaperWindow::PolynomialOrder2, 1.0f, -100, 1.0},
        {WaveshaperWindow::PolynomialOrder3, 1.0f, 50, -0.352},
        {WaveshaperWindow::PolynomialOrder3, 1.0f, -100, -1.0},
        {WaveshaperWindow::PolynomialOrder4, 1.0f, 50, -0.8432},
        {WaveshaperWindow::PolynomialOrder4, 1.0f, -70, 1.0},
        {WaveshaperWindow::PolynomialOrder5, 1.0f, 50, -0.99712},
        {WaveshaperWindow::PolynomialOrder5, 1.0f, -100, -1.0},
        {WaveshaperWindow::PolynomialOrder5, 1.0f, 100, 1.0},
        {WaveshaperWindow::Sigmoid, 0.0f, 50, 0.8},
        {WaveshaperWindow::Sigmoid, 1.0f, 50, 0.9974811083},
        {WaveshaperWindow::Sigmoid, 1.0f, -50, -0.9974811083},
        {WaveshaperWindow::Power, 0.0f, 50, 0.8},
        {WaveshaperWindow::Power, 1.0f, 50, 0.9457416090},
        {WaveshaperWindow::Power, 1.0f, -50, -0.9457416090},
        {WaveshaperWindow::Asym1, 0.0f, 50, 0.8591068501},
        {WaveshaperWindow::Asym1, 1.0f, 10, 0.6641602302},   // skewed, with the bump
        {WaveshaperWindow::Asym1, 1.0f, -50, -0.8102106923}, // skewed, no bump below 0
    };
    for (const auto& c : cases)
    {
        // One loop runs every row, so the trace names the case that failed.
        SCOPED_TRACE (::testing::Message()
                      << "algorithm " << c.algorithm << " drive " << c.drive << " step " << c.step);
        const auto curve = curveOf (c.algorithm, c.drive);
        // An assertion rather than an expectation, so a short path ends the case before `at()` in
        // `outputAt` could throw.
        ASSERT_EQ (curve.size(), 203u) << "a start, 201 points and an end";
        // The x mapping is checked before the output, so a misplaced point shows up as such.
        EXPECT_NEAR (inputAt (curve, c.step), c.step / 62.5, 1.0e-4);
        EXPECT_NEAR (outputAt (curve, c.step), c.output, 1.0e-4);
    }
}

TEST (WaveshaperWindow, EveryCurveRunsFromMinusOneAtTheLeftToPlusOneAtTheRight)
{
    // Shapes 0 to 11 are every algorithm the window draws; 12 lies past them.
    for (int algorithm = 0; algorithm <= 11; ++algorithm)
    {
        SCOPED_TRACE (algorithm);
        const auto curve = curveOf (static_cast<Algorithm> (algorithm), 0.5f);
        // (0, 260) is input -1.6 at output -1, and (320, 60) is input 1.6 at output +1. For every
        // shape at drive 0.5 the path begins and ends at these corners.
        EXPECT_EQ (curve.front(), juce::Point<float> (0.0f, 260.0f));
        EXPECT_EQ (curve.back(), juce::Point<float> (320.0f, 60.0f));
    }
    EXPECT_TRUE (curveOf (static_cast<Algorithm> (12), 0.5f).empty()) << "an unknown shape draws no curve";
}

TEST (WaveshaperWindow, RippleBendsEveryShapeButPowerAndAsym1)
{
    // 0.8 + sin (0.8 x 5 pi x 0.1) x 0.3
    EXPECT_NEAR (outputAt (curveOf (WaveshaperWindow::HardClip, 1.0f, 1.0f, 0.0f), 50), 1.0853169549, 1.0e-4);
    for (int algorithm = 0; algorithm <= 11; ++algorithm)
    {
        SCOPED_TRACE (algorithm);
        const auto shape = static_cast<Algorithm> (algorithm);
        // With a zero ripple amount, frequency 0.9 must reproduce the plain curve point for point.
        // With amount 0.5, every shape except Power and Asym1 must differ somewhere, and those two
        // must not.
        const auto plain = curveOf (shape, 0.6f);
        EXPECT_EQ (curveOf (shape, 0.6f, 0.0f, 0.9f), plain) << "no amount, no ripple, whatever the frequency";
        const bool ripples = shape != WaveshaperWindow::Power && shape != WaveshaperWindow::Asym1;
        EXPECT_EQ (curveOf (shape, 0.6f, 0.5f, 0.3f) != plain, ripples);
    }
}

TEST (WaveshaperWindow, ExtremeDrivesKeepEveryPointFiniteAndNearThePlot)
{
    // tanh (g) = 0 at drive -0.05; a negative exponent of Power at drive 2; the sigmoid's pole inside the plot at
    // drive 2 and -1; exponentials that overflow.
    const float drives[] = {-0.05f, 2.0f, -1.0f, 1.0f / 0.98f, 50.0f, -50.0f, 1.0e30f};
    for (int algorithm = 0; algorithm <= 11; ++algorithm)
        for (const float drive : drives)
        {
            SCOPED_TRACE (::testing::Message() << "algorithm " << algorithm << " drive " << drive);
            for (const float ripple : {0.0f, 1.0f})
            {
                // Each drive runs once without ripple and once at full amount with frequency 0.5,
                // so the bounds below must also hold with the ripple term added.
                const auto curve = curveOf (static_cast<Algorithm> (algorithm), drive, ripple, 0.5f);
                ASSERT_EQ (curve.size(), 203u);
                for (const auto& p : curve)
                {
                    ASSERT_TRUE (std::isfinite (p.x) && std::isfinite (p.y));
                    // 320.5 pixels from the centre row is 3.2 units above or below, with half a
                    // pixel spare for rounding.
                    ASSERT_LE (std::abs (p.y - 160.0f), 3.2f * 100.0f + 0.5f) << "at most twice the plot's span";
                }
            }
        }
    // At step 50 the straight line returns its input, 0.8.
    EXPECT_NEAR (outputAt (curveOf (WaveshaperWindow::HyperbolicTangent, -0.05f), 50), 0.8, 1.0e-4)
        << "with tanh (g) = 0 the curve is its limit, the straight line";
}

TEST_F (ShaperViewTest, SetValuesStoresFiniteValuesAndIgnoresTheOthers)
{
    // Built without offset and shift parameters, the cell still starts at HardClip with drive 1.
    WaveshaperViewContainer cell (&parameters.shape, "Shaper");
    auto& window = cell.getWindow();
    EXPECT_EQ (window.algorithm, WaveshaperWindow::HardClip);
    EXPECT_EQ (window.drive, 1.0f);

    // The arguments are offset, ripple amount, ripple frequency and drive, in that order, as the
    // checks below show.
    cell.setValues (0.5f, 0.25f, 0.75f, 0.3f);
    EXPECT_EQ (window.offset, 0.5f);
    EXPECT_EQ (window.rippleAmount, 0.25f);
    EXPECT_EQ (window.rippleFrequency, 0.75f);
    EXPECT_EQ (window.drive, 0.3f);

    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    // Every argument is NaN or infinite, so each stored value must stay at the one set above.
    cell.setValues (nan, inf, -inf, nan);
    EXPECT_EQ (window.offset, 0.5f);
    EXPECT_EQ (window.rippleAmount, 0.25f);
    EXPECT_EQ (window.rippleFrequency, 0.75f);
    EXPECT_EQ (window.drive, 0.3f);

    cell.setAlgorithm (WaveshaperWindow::Sigmoid);
    EXPECT_EQ (window.algorithm, WaveshaperWindow::Sigmoid);
}

TEST_F (ShaperViewTest, WindowFillsTheCellInsideItsMargins)
{
    WaveshaperViewContainer cell (&parameters.shape, "Shaper");
    cell.setBounds (0, 0, 200, 150);
    const auto l = cell.getLeftMargin();
    const auto t = cell.getTopMargin();
    // The window is the cell minus its four float margins, with the width and height truncated to
    // int after the subtraction.
    EXPECT_EQ (cell.getWindow().getBounds(),
               juce::Rectangle<int> (static_cast<int> (l), static_cast<int> (t),
                                     static_cast<int> (200.0f - (l + cell.getRightMargin())),
                                     static_cast<int> (150.0f - (t + cell.getBottomMargin()))));
    // With both margins off, the window takes the whole cell.
    cell.setUseMargins (false, false);
    EXPECT_EQ (cell.getWindow().getBounds(), juce::Rectangle<int> (0, 0, 200, 150));
}

TEST_F (ShaperViewTest, DraggingSetsTheOffsetUpwardAndTheShiftAcrossInOneUndoStep)
{
    WaveshaperViewContainer cell (&parameters.shape, &parameters.offset, &parameters.shift, "Shaper");
    cell.setUseMargins (false, false);
    cell.setBounds (0, 0, 320, 320);
    cell.attach (processor.treeState);
    // Settling after attach means `undoSteps` counts only what the drag below changes.
    settleUndoHistory();

    TestWindow window (cell);
    MouseEvents mouse (window);
    // Up by H / 3.2 pixels: +100; right by the whole width: +1.6.
    mouse.drag ({10.0f, 200.0f}, {{100.0f, 150.0f}, {330.0f, 100.0f}}, juce::ModifierKeys::leftButtonModifier);
    // The pointer ends 100 pixels above and 320 to the right of the press at (10, 200); the point
    // (100, 150) is only passed through.
    EXPECT_NEAR (plain ("Offset"), 100.0f, 0.05f);
    EXPECT_NEAR (plain ("Shift"), 1.6f, 0.001f);
    // Both parameter changes of the whole drag fall into a single undo step.
    EXPECT_EQ (undoSteps(), 1);
}

TEST_F (ShaperViewTest, DragsChangeNothingWithoutBothHostParametersOrWithTheRightButton)
{
    struct Case
    {
        const char* name;
        bool withDrags;
        bool missingName;
        juce::ModifierKeys::Flags button;
    };
    // "one parameter" leaves both drag targets null, so only the shape is bound. "a name not in
    // the tree" pairs a real Offset with a Shift the tree lacks, and even Offset must then stay
    // put.
    const Case cases[] = {{"one parameter", false, false, juce::ModifierKeys::leftButtonModifier},
                          {"a name not in the tree", true, true, juce::ModifierKeys::leftButtonModifier},
                          {"right button", true, false, juce::ModifierKeys::rightButtonModifier}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Host values are reset per case, so each case starts from 0.
        setHost ("Offset", 0.0f);
        setHost ("Shift", 0.0f);
        auto* vertical = c.withDrags ? &parameters.offset : nullptr;
        auto* horizontal = c.withDrags ? (c.missingName ? &parameters.missing : &parameters.shift) : nullptr;
        WaveshaperViewContainer cell (&parameters.shape, vertical, horizontal, "Shaper");
        cell.setBounds (0, 0, 320, 320);
        cell.attach (processor.treeState);
        TestWindow window (cell);
        MouseEvents mouse (window);
        mouse.drag ({100.0f, 200.0f}, {{200.0f, 100.0f}}, c.button);
        EXPECT_EQ (plain ("Offset"), 0.0f);
        EXPECT_EQ (plain ("Shift"), 0.0f);
    }
}

TEST_F (ShaperViewTest, AZeroSizeWindowIgnoresDrags)
{
    WaveshaperViewContainer cell (&parameters.shape, &parameters.offset, &parameters.shift, "Shaper");
    cell.attach (processor.treeState);
    auto& window = cell.getWindow();
    // The window is sized to zero after attach. The press and drag are built by hand and passed
    // straight to its handlers, since simulated pointer input cannot land on a 0 × 0 component.
    window.setBounds (0, 0, 0, 0);
    const juce::MouseEvent press (juce::Desktop::getInstance().getMainMouseSource(), {0.0f, 0.0f},
                                  juce::ModifierKeys::leftButtonModifier, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &window,
                                  &window, juce::Time(), {0.0f, 0.0f}, juce::Time(), 1, false);
    window.mouseDown (press);
    const juce::MouseEvent drag (juce::Desktop::getInstance().getMainMouseSource(), {40.0f, -30.0f},
                                 juce::ModifierKeys::leftButtonModifier, 0.0f, 0.0f, 0.0f, 0.0f, 0.0f, &window, &window,
                                 juce::Time(), {0.0f, 0.0f}, juce::Time(), 1, false);
    window.mouseDrag (drag);
    EXPECT_EQ (plain ("Offset"), 0.0f);
    EXPECT_EQ (plain ("Shift"), 0.0f);
}

TEST_F (ShaperViewTest, OffsetLineAndGridFollowTheWindowsSize)
{
    WaveshaperViewContainer cell (&parameters.shape, &parameters.offset, &parameters.shift, "Shaper");
    cell.setUseMargins (false, false);
    cell.setBounds (0, 0, 320, 320);
    cell.attach (processor.treeState);
    cell.setValues (0.5f, 0.0f, 0.0f, 1.0f);
    auto& window = cell.getWindow();
    render (cell);
    EXPECT_EQ (pathPoints (window.offsetPath).front().y, 110.0f);
    EXPECT_EQ (window.gridPath.getBounds(), juce::Rectangle<float> (0.0f, 0.0f, 320.0f, 320.0f));

    cell.setBounds (0, 0, 160, 96);
    render (cell);
    EXPECT_EQ (window.gridPath.getBounds(), juce::Rectangle<float> (0.0f, 0.0f, 160.0f, 96.0f));
    // At 160 × 96 a unit is 160 / 3.2 = 50 pixels across and 96 / 3.2 = 30 down. The +1 marks
    // therefore sit 50 right of centre x 80 and 30 above centre y 48.
    EXPECT_FLOAT_EQ (window.plusOneX, 80.0f + 50.0f);
    EXPECT_FLOAT_EQ (window.plusOneY, 48.0f - 30.0f);
}
