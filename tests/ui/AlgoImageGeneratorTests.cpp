// The pictures of the three modulation algorithms.
#include "UITestSupport.h"

#include "product/Editor/AlgoImageGenerator.h"

#include <algorithm>

namespace
{
using Algorithm = VeltraneDSPKernel::ModulationAlgorithm;

bool inked (const juce::Image& image, int x, int y)
{
    return image.getPixelAt (x, y).getAlpha() > 128;
}

/** The file under the screenshot folder that a person looks at. */
void save (const juce::Image& image, const juce::String& name)
{
    const juce::File folder (VELTRANE_SCREENSHOT_DIR);
    folder.createDirectory();
    const auto file = folder.getChildFile (name);
    file.deleteFile();
    juce::FileOutputStream stream (file);
    if (stream.openedOk())
        juce::PNGImageFormat().writeImageToStream (image, stream);
}
} // namespace

using AlgoImageGeneratorTest = UITest;

TEST_F (AlgoImageGeneratorTest, EachPictureShowsItsSourceAndTargetOnEitherSideOfTheArrow)
{
    // Points that only one element covers: the trough of the large wave on the left (43, 132) or on the right
    // (183, 132), the head of a microphone on the left (30, 80) or on the right (170, 80).
    struct Case
    {
        Algorithm algorithm;
        bool leftWave, rightWave, leftMicrophone, rightMicrophone;
    };
    const Case cases[] = {{VeltraneDSPKernel::ModulateInputByOscillator, true, false, false, true},
                          {VeltraneDSPKernel::ModulateOscillatorByInput, false, true, true, false},
                          {VeltraneDSPKernel::ModulateInputByInput, false, false, true, true}};
    juce::Image strip (juce::Image::ARGB, 600, 200, true);
    juce::Graphics g (strip);
    g.fillAll (Torvik::background);
    for (const auto& c : cases)
    {
        const auto image = AlgoImageGenerator::getImageForAlgorithm (c.algorithm);
        ASSERT_EQ (image.getWidth(), 200);
        ASSERT_EQ (image.getHeight(), 200);
        EXPECT_EQ (image.getFormat(), juce::Image::ARGB);
        EXPECT_EQ (inked (image, 43, 132), c.leftWave) << c.algorithm;
        EXPECT_EQ (inked (image, 183, 132), c.rightWave) << c.algorithm;
        EXPECT_EQ (inked (image, 30, 80), c.leftMicrophone) << c.algorithm;
        EXPECT_EQ (inked (image, 170, 80), c.rightMicrophone) << c.algorithm;
        // The arrow between them never moves: its small wave and its head.
        EXPECT_TRUE (inked (image, 100, 100)) << c.algorithm;
        EXPECT_TRUE (inked (image, 122, 100)) << c.algorithm;
        // White on a transparent ground.
        int transparent = 0;
        for (int y = 0; y < 200; ++y)
            for (int x = 0; x < 200; ++x)
            {
                const auto pixel = image.getPixelAt (x, y);
                transparent += pixel.getAlpha() == 0 ? 1 : 0;
                // Faint edge pixels lose their colour to the premultiplied rounding.
                if (pixel.getAlpha() > 64)
                {
                    ASSERT_GE (std::min ({pixel.getRed(), pixel.getGreen(), pixel.getBlue()}), 240) << x << ", " << y;
                }
            }
        EXPECT_GT (transparent, 200 * 200 * 3 / 4) << c.algorithm;
        for (const auto corner : {juce::Point<int> (0, 0), {199, 0}, {0, 199}, {199, 199}})
            EXPECT_FALSE (inked (image, corner.x, corner.y));
        g.drawImageAt (image, 200 * static_cast<int> (c.algorithm), 0);
    }
    save (strip, "algorithm-pictures.png");
}

TEST_F (AlgoImageGeneratorTest, AnUnknownAlgorithmDrawsTheElementsUnshiftedAtTheCentre)
{
    const auto image = AlgoImageGenerator::getImageForAlgorithm (static_cast<Algorithm> (7));
    EXPECT_TRUE (inked (image, 100, 70)) << "the microphone's head at the centre";
    EXPECT_FALSE (inked (image, 30, 80));
    EXPECT_FALSE (inked (image, 170, 80));
}
