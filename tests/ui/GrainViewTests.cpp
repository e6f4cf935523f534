#include "ControlWidgetTestSupport.h"

#include "UI/Controls/Granulizer/GranulizerViewContainer.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <limits>
#include <vector>

namespace
{
/** One grain as the sampler hands it over: ten floats. */
using GrainValues = std::array<float, 10>;

/** A grain straight ahead (its stroke runs down the middle column toward the centre), 2 thick, at full window. */
GrainValues centredGrain()
{
    // start, length, lateral, colour, vertical, thickness, phase, reversed, window, last
    return {0.0f, 20000.0f, 0.0f, 3.0f, 0.5f, 2.0f, 0.5f, 0.0f, 0.0f, 0.0f};
}

class GrainViewTest : public UITest
{
protected:
    GrainViewTest() { setWindowHeight (330.0f); }

    /** Hands the grains to the component, each by its own pointer. */
    void setGrains (GrainsComponent& component, std::vector<GrainValues>& grains)
    {
        std::vector<float*> pointers;
        for (auto& g : grains)
            pointers.push_back (g.data());
        component.setGrains (static_cast<int> (pointers.size()), pointers.data());
    }

    /** The number of pixels of row y whose alpha is above half. */
    static int coveredPixels (const juce::Image& image, int y)
    {
        int count = 0;
        for (int x = 0; x < image.getWidth(); ++x)
            count += image.getPixelAt (x, y).getAlpha() > 127 ? 1 : 0;
        return count;
    }

    /** The grains only, without the frame. */
    static juce::Image paintGrains (GrainsComponent& component)
    {
        return render (component.getWidth(), component.getHeight(),
                       [&component] (juce::Graphics& g)
                       {
                           g.reduceClipRegion (4, 4, component.getWidth() - 8, component.getHeight() - 8);
                           component.paint (g);
                       });
    }
};
} // namespace

TEST_F (GrainViewTest, TheProjectionPutsTheViewingDirectionAtTheCentre)
{
    struct Case
    {
        float x, y, z;
        juce::Point<float> expected;
    };
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Case cases[] = {
        {0, 0, 1, {100, 50}},  {1, 0, 1, {200, 50}},        {0, 1, 1, {100, 0}},   {-2, -1, 2, {0, 75}},
        {0, 0, 0, {-1, -1}},   {5, 5, 0, {-1, -1}},         {nan, 0, 1, {-1, -1}}, {0, nan, 1, {-1, -1}},
        {0, 0, nan, {-1, -1}}, {3, -4, 0.1f, {3100, 2050}},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (juce::String (c.x) + ", " + juce::String (c.y) + ", " + juce::String (c.z));
        const float point[] = {c.x, c.y, c.z};
        const auto p = GrainsComponent::spaceToScreen (200.0f, 100.0f, point);
        EXPECT_NEAR (p.x, c.expected.x, 1e-3f);
        EXPECT_NEAR (p.y, c.expected.y, 1e-3f);
    }
}

TEST_F (GrainViewTest, GrainsAreCopiedInOrderAndNullPointersSkipped)
{
    GrainsComponent component;
    GrainValues first = {100, 200, -1, 2.9f, 0.25f, 1.5f, 0.3f, 1, 0.7f, 0.125f};
    GrainValues third = {300, 400, 2, 0.0f, 0.75f, 3, 0.6f, 0, 0, -1};
    float* pointers[] = {first.data(), nullptr, third.data()};
    component.setGrains (3, pointers);
    first[0] = 9999.0f; // copied, not referred to

    ASSERT_EQ (component.grains.size(), 2u);
    const auto& a = component.grains[0];
    EXPECT_EQ (a.startPosition, 100.0f);
    EXPECT_EQ (a.length, 200.0f);
    EXPECT_EQ (a.lateralPosition, -1.0f);
    EXPECT_EQ (a.colourIndex, 2);
    EXPECT_EQ (a.verticalPosition, 0.25f);
    EXPECT_EQ (a.thickness, 1.5f);
    EXPECT_EQ (a.phase, 0.3f);
    EXPECT_TRUE (a.isReversed);
    EXPECT_EQ (a.windowShape, 0.7f);
    EXPECT_EQ (a.lastValue, 0.125f);
    EXPECT_EQ (component.grains[1].startPosition, 300.0f);
    EXPECT_FALSE (component.grains[1].isReversed);

    component.setGrains (0, pointers);
    EXPECT_TRUE (component.grains.empty());
    component.setGrains (-5, pointers);
    EXPECT_TRUE (component.grains.empty());
    component.setGrains (3, nullptr);
    EXPECT_TRUE (component.grains.empty());
}

TEST_F (GrainViewTest, GrainsThatCannotBeDrawnAreSkippedAndTheListIsCapped)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Case
    {
        const char* name;
        int field;
        float value;
        bool kept;
    };
    const Case cases[] = {
        {"colour 3.99", 3, 3.99f, true},     {"colour -0.5 (truncates to 0)", 3, -0.5f, true},
        {"colour 4", 3, 4.0f, false},        {"colour -1", 3, -1.0f, false},
        {"colour NaN", 3, nan, false},       {"colour infinite", 3, inf, false},
        {"colour 1e9", 3, 1.0e9f, false},    {"negative length", 1, -1.0f, false},
        {"length NaN", 1, nan, false},       {"a window with no fade", 8, -0.1f, false},
        {"a window NaN", 8, nan, false},     {"a window infinite", 8, inf, false},
        {"a flat window", 8, 1000.0f, true},
    };
    GrainsComponent component;
    component.setBounds (0, 0, 200, 100);
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto grain = centredGrain();
        grain[static_cast<std::size_t> (c.field)] = c.value;
        std::vector<GrainValues> grains{grain};
        setGrains (component, grains);
        EXPECT_EQ (component.grains.size(), c.kept ? 1u : 0u);
        render (component);
    }

    std::vector<GrainValues> many (GrainsComponent::maxGrains + 100, centredGrain());
    setGrains (component, many);
    EXPECT_EQ (component.grains.size(), static_cast<std::size_t> (GrainsComponent::maxGrains));
}

TEST_F (GrainViewTest, GrainsProjectedOutOfReachAreNotDrawn)
{
    GrainsComponent component;
    component.setBounds (0, 0, 200, 100);
    // Far to the side and far up: both ends project to infinity; a thickness of infinity: no width.
    std::vector<GrainValues> grains{centredGrain(), centredGrain(), centredGrain()};
    grains[0][2] = 1.0e38f;
    grains[1][4] = 1.0e38f;
    grains[2][5] = std::numeric_limits<float>::infinity();
    setGrains (component, grains);
    ASSERT_EQ (component.grains.size(), 3u);
    EXPECT_FALSE (anyPaint (paintGrains (component), component.getLocalBounds()));
}

TEST_F (GrainViewTest, AGrainsWidthFollowsItsWindowAndItsStrokeItsPlayback)
{
    GrainsComponent component;
    component.setBounds (0, 0, 400, 400);
    const float lineWidth = CommonLookAndFeel::getLineWidth();

    // Half-way, window 0: envelope 1, so 6 × thickness line widths wide. It starts at depth 0.1, 0.045 of the
    // height above the middle, and runs 1 in depth toward the middle.
    std::vector<GrainValues> grains{centredGrain()};
    setGrains (component, grains);
    auto image = paintGrains (component);
    EXPECT_NEAR (coveredPixels (image, 190), 6.0f * 2.0f * lineWidth, 1.5f);
    EXPECT_TRUE (anyPaint (image, {199, 185, 2, 5}));
    EXPECT_FALSE (anyPaint (image, {0, 150, 400, 15}));

    // Higher up and deeper, thinner: from depth 1.1 (row 180) it runs half a unit away, down to row 186; reversed,
    // half a unit toward the viewer, up to row 163.
    grains[0] = {10000.0f, 10000.0f, 0.0f, 3.0f, 1.0f, 0.5f, 0.5f, 0.0f, 0.0f, 0.0f};
    setGrains (component, grains);
    image = paintGrains (component);
    EXPECT_TRUE (anyPaint (image, {199, 184, 2, 2}));
    EXPECT_FALSE (anyPaint (image, {0, 150, 400, 22}));
    grains[0][7] = 1.0f;
    setGrains (component, grains);
    image = paintGrains (component);
    EXPECT_TRUE (anyPaint (image, {199, 164, 2, 6}));
    EXPECT_FALSE (anyPaint (image, {0, 186, 400, 30}));

    // At the start of its life a grain has no length and no width.
    grains[0] = centredGrain();
    grains[0][6] = 0.0f;
    setGrains (component, grains);
    EXPECT_FALSE (anyPaint (paintGrains (component), component.getLocalBounds()));

    // A quarter through with window 0 (fade 0.5): cos(π/2 + π) = 0, half the width.
    grains[0][6] = 0.25f;
    setGrains (component, grains);
    EXPECT_NEAR (coveredPixels (paintGrains (component), 181), 3.0f * 2.0f * lineWidth, 1.5f);
}

TEST_F (GrainViewTest, GrainsFadeWithDepth)
{
    GrainsComponent component;
    component.setBounds (0, 0, 400, 400);
    struct Case
    {
        float start;
        int alpha;
    };
    // Depths 0.1, 5.1 and 10.1.
    for (const auto& c : {Case{0.0f, 255}, Case{50000.0f, 128}, Case{100000.0f, -1}, Case{200000.0f, -1}})
    {
        SCOPED_TRACE (c.start);
        std::vector<GrainValues> grains{centredGrain()};
        grains[0][0] = c.start;
        grains[0][5] = 40.0f; // wide enough to be seen from afar
        setGrains (component, grains);
        const int alpha = strongestAlphaOf (paintGrains (component), Torvik::blue);
        if (c.alpha < 0)
            EXPECT_EQ (alpha, -1);
        else
            EXPECT_NEAR (alpha, c.alpha, 2);
    }
}

TEST_F (GrainViewTest, TheFloorGridIsBuiltOncePerSize)
{
    GranulizerViewBackground background;
    background.setBounds (0, 0, 300, 200);
    EXPECT_TRUE (background.gridPath.isEmpty());
    render (background);
    const auto small = background.gridPath.getBounds();
    // The lines receding from depth 0.1: the nearest ones leave the component on both sides; the far end of the
    // middle line lies 4 / 14 of half the height below the centre.
    EXPECT_LT (small.getX(), 0.0f);
    EXPECT_GT (small.getRight(), 300.0f);
    EXPECT_NEAR (small.getY(), 100.0f + 100.0f * 4.0f / 14.0f, 1e-3f);

    render (background);
    EXPECT_EQ (background.gridPath.getBounds(), small);

    background.setSize (600, 400);
    EXPECT_TRUE (background.gridPath.isEmpty());
    const auto image = render (background);
    EXPECT_NEAR (background.gridPath.getBounds().getY(), 200.0f + 200.0f * 4.0f / 14.0f, 1e-3f);
    EXPECT_GT (strongestAlphaOf (image, Torvik::blue.darker (0.4f)), 0);
    // Nothing above the horizon of the farthest line.
    EXPECT_FALSE (anyPaint (image, {0, 0, 600, 250}));
}

TEST_F (GrainViewTest, TheCellLaysBothLayersOverItsAreaBelowTheTitle)
{
    ParameterUI display (0, "Grains");
    GranulizerViewContainer cell (&display, "Grains");
    cell.setBounds (0, 0, 300, 200);
    const float l = cell.getLeftMargin(), r = cell.getRightMargin(), t = cell.getTopMargin(),
                b = cell.getBottomMargin(), title = cell.titleHeight;
    const juce::Rectangle<int> expected (static_cast<int> (l), static_cast<int> (t + title),
                                         static_cast<int> (300.0f - (l + r)),
                                         static_cast<int> (200.0f - title - (t + b)));
    EXPECT_EQ (cell.background->getBounds(), expected);
    EXPECT_EQ (cell.grainsComponent->getBounds(), expected);
    EXPECT_EQ (cell.getIndexOfChildComponent (cell.background.get()) + 1,
               cell.getIndexOfChildComponent (cell.grainsComponent.get()));
    EXPECT_FALSE (cell.grainsComponent->isOpaque());

    std::vector<GrainValues> grains{centredGrain()};
    float* pointer = grains[0].data();
    cell.setGrains (1, &pointer);
    EXPECT_EQ (cell.grainsComponent->grains.size(), 1u);
}

TEST_F (GrainViewTest, TheGrainsAnimateAtThirtyFramesASecond)
{
    // The frames come on the component's own timer: the test waits for ten of them, however long a busy machine
    // takes, then checks that they came no faster than thirty a second. A timer's ticks are set off at least its
    // period (33 ms) apart, late or not, so t ms after it started at most t / 33 + 1 of them have come, on any
    // machine; at sixty a second ten frames take half that.
    const auto started = std::chrono::steady_clock::now();
    GrainsComponent component;
    ASSERT_TRUE (WaitFor::messagesUntil ([&component] { return component.getFrameCounter() >= 10; }));
    const auto elapsedMs =
        std::chrono::duration_cast<std::chrono::milliseconds> (std::chrono::steady_clock::now() - started).count();
    const int frames = component.getFrameCounter();
    // 2 ms for the rounding of the timer's clock and this one to whole milliseconds.
    EXPECT_LE (frames, static_cast<int> ((elapsedMs + 2) / 33) + 1) << frames << " frames in " << elapsedMs << " ms";
}

TEST_F (GrainViewTest, AGrainsWindowRisesAtTheStartOfItsLifeAndFallsToNothingAtItsEnd)
{
    GrainsComponent component;
    component.setBounds (0, 0, 400, 400);
    const float lineWidth = CommonLookAndFeel::getLineWidth();
    const float thickness = 6.0f;
    struct Case
    {
        const char* name;
        float length, window, phase;
        float widthFactor; // envelope + 1: 0 at the ends of the window, 2 on its flat top
    };
    const Case cases[] = {
        // Window 0: the fade takes half the life each way.
        {"window 0, born", 20000.0f, 0.0f, 0.0f, 0.0f},
        {"window 0, a tenth through", 20000.0f, 0.0f, 0.1f, 1.0f - 0.809017f},
        {"window 0, nine tenths through", 20000.0f, 0.0f, 0.9f, 1.0f - 0.809017f},
        {"window 0, at its end", 20000.0f, 0.0f, 1.0f, 0.0f},
        // Window 1 at a length of 2000 or more: the fade takes 1/22 of the life each way.
        {"window 1, two hundredths through", 2000.0f, 1.0f, 0.02f, 1.0f - 0.187381f},
        {"window 1, a tenth through: flat", 2000.0f, 1.0f, 0.1f, 2.0f},
        {"window 1, 98 hundredths through", 2000.0f, 1.0f, 0.98f, 1.0f - 0.187381f},
        {"window 1, at its end", 2000.0f, 1.0f, 1.0f, 0.0f},
        {"window 1, longer: the fade is no shorter", 8000.0f, 1.0f, 0.05f, 2.0f},
        // A shorter grain fades over more of its life: 1/12 at length 500.
        {"window 1, length 500, five hundredths through", 500.0f, 1.0f, 0.05f, 1.0f + 0.309017f},
        {"window 1, length 500, 95 hundredths through", 500.0f, 1.0f, 0.95f, 1.0f + 0.309017f},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        auto grain = centredGrain();
        grain[1] = c.length;
        grain[5] = thickness;
        grain[6] = c.phase;
        grain[8] = c.window;
        std::vector<GrainValues> grains{grain};
        setGrains (component, grains);
        const auto image = paintGrains (component);
        const float width = lineWidth * thickness * c.widthFactor * 3.0f;
        int widest = 0;
        int lowest = -1;
        for (int y = 0; y < image.getHeight(); ++y)
        {
            const int covered = coveredPixels (image, y);
            widest = std::max (widest, covered);
            if (covered > 0)
                lowest = y;
        }
        EXPECT_NEAR (static_cast<float> (widest), width, 1.5f);
        if (c.widthFactor == 0.0f)
        {
            EXPECT_FALSE (anyPaint (image, component.getLocalBounds()));
            continue;
        }
        // The stroke runs from depth 0.1 away from the viewer, as far as the grain has played, with a round cap.
        const float farEnd[] = {0.0f, 0.01f, 0.1f + c.length / 10000.0f * c.phase};
        const float reach = GrainsComponent::spaceToScreen (400.0f, 400.0f, farEnd).y + 0.5f * width;
        EXPECT_NEAR (static_cast<float> (lowest), reach, 1.5f);
    }
}

TEST_F (GrainViewTest, AGrainsWindowRampsOverLessOfItsLifeAsItGrowsUntilALengthOf2000)
{
    GrainsComponent component;
    component.setBounds (0, 0, 400, 400);
    const float lineWidth = CommonLookAndFeel::getLineWidth();
    const float thickness = 6.0f;
    const float fullWidth = lineWidth * thickness * 2.0f * 3.0f;
    struct Case
    {
        const char* name;
        float length;
        float share; // of the grain's life over which its window rises, and again over which it falls
    };
    // Window 1: the share is 1 / ((min(√(length / 2000), 1) × 10 + 1) × 2).
    const Case cases[] = {
        {"short", 20.0f, 1.0f / 4.0f},
        {"medium", 500.0f, 1.0f / 12.0f},
        {"longer", 1000.0f, 1.0f / ((std::sqrt (0.5f) * 10.0f + 1.0f) * 2.0f)},
        {"2000: as flat as a window gets", 2000.0f, 1.0f / 22.0f},
        {"4000: no flatter", 4000.0f, 1.0f / 22.0f},
        {"100000: no flatter", 100000.0f, 1.0f / 22.0f},
    };
    for (std::size_t i = 1; i < std::size (cases); ++i)
    {
        if (cases[i].length <= 2000.0f)
        {
            ASSERT_LT (cases[i].share, cases[i - 1].share) << cases[i].name;
        }
        else
        {
            ASSERT_EQ (cases[i].share, cases[i - 1].share) << cases[i].name;
        }
    }
    const auto widest = [this, &component, thickness] (float length, float phase)
    {
        auto grain = centredGrain();
        grain[1] = length;
        grain[5] = thickness;
        grain[6] = phase;
        grain[8] = 1.0f;
        std::vector<GrainValues> grains{grain};
        setGrains (component, grains);
        const auto image = paintGrains (component);
        int most = 0;
        for (int y = 0; y < image.getHeight(); ++y)
            most = std::max (most, coveredPixels (image, y));
        return static_cast<float> (most);
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        // Half-way up the rise and half-way down the fall, cos(π/2 + π) = 0: half the full width.
        EXPECT_NEAR (widest (c.length, 0.5f * c.share), 0.5f * fullWidth, 1.5f) << "rising";
        EXPECT_NEAR (widest (c.length, 1.0f - 0.5f * c.share), 0.5f * fullWidth, 1.5f) << "falling";
        // A quarter of the way up, cos(π/4 + π): 1 - √½ of the full height of the window.
        EXPECT_NEAR (widest (c.length, 0.25f * c.share), (1.0f - std::sqrt (0.5f)) * 0.5f * fullWidth, 1.5f);
        // Past the rise the window is flat.
        EXPECT_NEAR (widest (c.length, std::min (1.5f * c.share, 0.5f)), fullWidth, 1.5f) << "flat";
    }
}

TEST_F (GrainViewTest, AGrainKeepsItsOpacityFromBirthToEnd)
{
    GrainsComponent component;
    component.setBounds (0, 0, 400, 400);
    for (const float phase : {0.1f, 0.5f, 0.9f})
    {
        SCOPED_TRACE (phase);
        auto grain = centredGrain();
        grain[0] = 50000.0f; // depth 5.1: half faded
        grain[5] = 40.0f;
        grain[6] = phase;
        std::vector<GrainValues> grains{grain};
        setGrains (component, grains);
        EXPECT_NEAR (strongestAlphaOf (paintGrains (component), Torvik::blue), 128, 2);
    }
}
