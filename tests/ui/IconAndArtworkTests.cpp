/*
 * Checks the vector icon shapes and the bundled artwork. Each icon must fill its box, ignore the
 * path position and pass through chosen corner points. The star, dice and undo arrow have extra
 * geometric checks. The SVG logo and help icon, and the user PNG, must load and draw in the theme
 * colours. They are then laid out on one 330 by 160 sheet and saved as a screenshot.
 */
#include "UITestSupport.h"

#include "BinaryData.h"
#include "UI/Controls/Icons/DicePath.h"
#include "UI/Controls/Icons/PresetPackPath.h"
#include "UI/Controls/Icons/StarPath.h"
#include "UI/Controls/Icons/UndoPath.h"
#include "UI/Controls/Icons/WebUrlPath.h"

#include <algorithm>
#include <memory>

namespace
{
struct IconCase
{
    const char* name;
    std::function<std::unique_ptr<IconPath>()> make;
};

// Factories rather than shared instances, so every box gets a newly made shape.
const IconCase iconCases[] = {
    {"undo", [] { return std::make_unique<UndoPath>(); }},       {"dice", [] { return std::make_unique<DicePath>(); }},
    {"web", [] { return std::make_unique<WebUrlPath>(); }},      {"star", [] { return std::make_unique<StarPath>(); }},
    {"pack", [] { return std::make_unique<PresetPackPath>(); }},
};

// A square, a tiny square, a wide box and a slightly wide box, so a shape tied to only one side is
// caught.
const juce::Rectangle<float> iconBoxes[] = {{0, 0, 100, 100}, {0, 0, 17, 17}, {0, 0, 240, 180}, {0, 0, 30, 24}};

TEST (IconPath, EveryIconFitsItsBoxAndIgnoresThePosition)
{
    for (const auto& icon : iconCases)
        for (const auto& box : iconBoxes)
        {
            SCOPED_TRACE (juce::String (icon.name) + " in " + box.toString());
            const auto shape = icon.make();
            // Drawn at origin 0,0 so the bounds can be compared directly with the box size; the
            // 1e-3 slack allows for float rounding.
            const auto path = shape->path (0.0f, 0.0f, box.getWidth(), box.getHeight());
            ASSERT_FALSE (path.isEmpty());
            const auto bounds = path.getBounds();
            EXPECT_GE (bounds.getX(), 0.0f);
            EXPECT_GE (bounds.getY(), 0.0f);
            EXPECT_LE (bounds.getRight(), box.getWidth() + 1e-3f);
            EXPECT_LE (bounds.getBottom(), box.getHeight() + 1e-3f);
            // Nothing tiny in a corner: an icon spans a good part of its box.
            EXPECT_GT (bounds.getHeight(), 0.3f * box.getHeight());

            const auto moved = shape->path (10.0f, 10.0f, box.getWidth(), box.getHeight());
            // The same box at 10,10 must give identical bounds, so the icon's path does not move
            // with the position argument.
            EXPECT_EQ (moved.getBounds(), bounds);
        }
}

TEST (IconPath, StarUsesTheHeightOnlyAndSitsInTheLeftSquare)
{
    StarPath star;
    // A box three times wider than high: the star may only use the left 100 by 100 square, centred
    // near x 50.
    const auto bounds = star.path (0.0f, 0.0f, 300.0f, 100.0f).getBounds();
    EXPECT_NEAR (bounds.getCentreX(), 50.0f, 3.0f);
    EXPECT_LE (bounds.getRight(), 100.0f);
    // A five-point star of outer radius R, point up, is R(1 + cos 36°) tall; with R = 0.35 × 100
    // this is about 63.3.
    EXPECT_NEAR (bounds.getHeight(), 0.35f * 100.0f * (1.0f + std::cos (juce::MathConstants<float>::pi / 5.0f)), 0.5f);
}

TEST (IconPath, DiceWebLinkAndFolderPassThroughTheirKeyPoints)
{
    // The corners and sub-path starts of each shape in a 100 by 100 box.
    const auto vertices = [] (const juce::Path& path)
    {
        std::vector<juce::Point<float>> points;
        for (juce::Path::Iterator it (path); it.next();)
            if (it.elementType == juce::Path::Iterator::startNewSubPath ||
                it.elementType == juce::Path::Iterator::lineTo)
                points.emplace_back (it.x1, it.y1);
        return points;
    };
    struct Case
    {
        const char* name;
        std::function<std::unique_ptr<IconPath>()> make;
        std::vector<juce::Point<float>> points;
    };
    // Expected points are in 100 by 100 box coordinates; each must match some vertex within 1e-3,
    // in any order.
    const Case cases[] = {
        {"dice pips", [] { return std::make_unique<DicePath>(); }, {{50, 50}, {34, 34}, {66, 34}, {34, 66}, {66, 66}}},
        {"web link", [] { return std::make_unique<WebUrlPath>(); },
         {{50, 15}, {15, 15}, {15, 85}, {85, 85}, {85, 50}, {50, 50}, {85, 15}, {62.5f, 15}, {85, 37.5f}}},
        {"pack folder", [] { return std::make_unique<PresetPackPath>(); },
         {{18, 25}, {18, 75}, {82, 75}, {82, 33}, {50, 33}, {50, 25}}},
    };
    for (const auto& c : cases)
    {
        const auto found = vertices (c.make()->path (0.0f, 0.0f, 100.0f, 100.0f));
        for (const auto& point : c.points)
        {
            const bool passes = std::any_of (found.begin(), found.end(),
                                             [&point] (auto p) { return p.getDistanceFrom (point) < 1.0e-3f; });
            EXPECT_TRUE (passes) << c.name << " misses " << point.toString();
        }
    }
    const auto dice = DicePath().path (0.0f, 0.0f, 100.0f, 100.0f).getBounds();
    // A 64-wide face centred in 100 leaves (100 − 64) / 2 = 18 on each side.
    EXPECT_NEAR (dice.getX(), 18.0f, 1.0e-3f) << "a face of 0.64 of the height, centred";
    EXPECT_NEAR (dice.getWidth(), 64.0f, 1.0e-3f);
}

TEST (IconPath, UndoArrowPointsLeftFromTheTopOfItsArc)
{
    UndoPath undo;
    const auto path = undo.path (0.0f, 0.0f, 100.0f, 100.0f);
    // The arrowhead's tip is the leftmost point, at the arc's top (30, 30); the arc reaches right to 70.
    const auto bounds = path.getBounds();
    EXPECT_NEAR (bounds.getX(), 30.0f, 1e-3f);
    EXPECT_NEAR (bounds.getRight(), 70.0f, 0.1f);
    // The top is 6 above the arc's top at 30, so the arrowhead reaches above the arc.
    EXPECT_NEAR (bounds.getY(), 24.0f, 1e-3f);
    EXPECT_NEAR (bounds.getBottom(), 70.0f, 0.1f);
}

TEST_F (UITest, TheSvgArtworkIsReadByTheFrameworkAndDrawsInTheTheme)
{
    const struct
    {
        const char* name;
        const char* data;
        int size;
    } svgs[] = {{"TORVIK.svg", BinaryData::TORVIK_svg, BinaryData::TORVIK_svgSize},
                {"HELP.svg", BinaryData::HELP_svg, BinaryData::HELP_svgSize}};

    // Large, then at the header's sizes: the maker's logo 25 high (20 and 38 at the smallest and largest window),
    // the help icon 12 high.
    juce::Image sheet (juce::Image::ARGB, 3 * 110, 160, true);
    {
        juce::Graphics g (sheet);
        g.fillAll (Torvik::background);
    }
    int column = 0;
    for (const auto& svg : svgs)
    {
        SCOPED_TRACE (svg.name);
        // Uses the explicit size because the embedded data is read as a byte block of that length.
        const auto xml = juce::XmlDocument::parse (juce::String::fromUTF8 (svg.data, svg.size));
        ASSERT_NE (xml, nullptr);
        const auto drawable = juce::Drawable::createFromSVG (*xml);
        ASSERT_NE (drawable, nullptr);
        // A square mark, centred in its 100 x 100 view box: stretched into a square button it keeps its shape.
        const auto bounds = drawable->getDrawableBounds();
        // The mark must lie inside the 100 by 100 view box, be square within half a pixel and be
        // centred at 50,50.
        EXPECT_TRUE (juce::Rectangle<float> (0, 0, 100, 100).contains (bounds)) << bounds.toString();
        EXPECT_NEAR (bounds.getWidth(), bounds.getHeight(), 0.5f);
        EXPECT_NEAR (bounds.getCentreX(), 50.0f, 0.5f);
        EXPECT_NEAR (bounds.getCentreY(), 50.0f, 0.5f);

        // As the header's buttons show it: stretched into a small square.
        const auto picture =
            render (25, 25,
                    [&] (juce::Graphics& g) {
                        drawable->drawWithin (g, {0, 0, 25, 25}, juce::RectanglePlacement::stretchToFit, 1.0f);
                    });
        // Both theme colours must appear nearly opaque somewhere in a 25 by 25 rendering; a faint
        // or missing colour fails.
        EXPECT_GE (strongestAlphaOf (picture, Torvik::white), 200);
        EXPECT_GE (strongestAlphaOf (picture, Torvik::blue), 200);

        juce::Graphics g (sheet);
        float x = 5.0f + static_cast<float> (column * 110);
        // The small sizes go in a row at y 115, each 4 pixels after the one before.
        for (const float side : {12.0f, 20.0f, 25.0f, 38.0f})
        {
            drawable->drawWithin (g, {x, 115.0f, side, side}, juce::RectanglePlacement::stretchToFit, 1.0f);
            x += side + 4.0f;
        }
        // The large rendering fills the top 100 by 100 square of the column, scaled without
        // stretching.
        drawable->drawWithin (g,
                              juce::Rectangle<float> (5.0f + static_cast<float> (column * 110), 5.0f, 100.0f, 100.0f),
                              juce::RectanglePlacement::centred, 1.0f);
        ++column;
    }

    const auto user =
        juce::ImageFileFormat::loadFrom (BinaryData::USER_png, static_cast<size_t> (BinaryData::USER_pngSize));
    ASSERT_TRUE (user.isValid());
    EXPECT_EQ (user.getWidth(), user.getHeight());
    EXPECT_TRUE (user.hasAlphaChannel());
    // The top-left corner must be fully transparent.
    EXPECT_EQ (user.getPixelAt (0, 0).getAlpha(), 0) << "transparent around the figure";
    // One third of the way down, in the middle, the figure must be drawn in the theme's white.
    EXPECT_TRUE (sameRgb (user.getPixelAt (user.getWidth() / 2, user.getHeight() / 3), Torvik::white));
    {
        juce::Graphics g (sheet);
        g.drawImage (user, juce::Rectangle<float> (225, 5, 100, 100));
        // As a browser list row shows it.
        g.drawImage (user, juce::Rectangle<float> (225, 115, 18, 18));
    }
    saveScreenshot (sheet, "artwork");
}
} // namespace
