/*
 * Polls a feedback block on each tick. It turns two frequencies into note labels and two motion
 * values into the widths of four wings. attach points two pointers into the block; update rewrites
 * a label only when its frequency changed and repaints only when a wing value changed; paint then
 * lays the wings out from the stored values. Readings that are not finite are replaced at intake,
 * so the stored last values are always finite.
 */
#include "ZavavezViewContainer.h"

#include "Common/Parameters/ParameterUI.h"
#include "Common/SharedValue.h"
#include "MusicUtils.h"
#include "UI/Controls/KernelFeedback.h"

#include <cmath>

namespace
{
// The floats read: two wing values, then two frequencies.
constexpr int blockLength = 4;

/** A frequency the view can name: anything not finite counts as 0 Hz. */
float frequencyAtIntake (float hertz)
{
    return std::isfinite (hertz) ? hertz : 0.0f;
}

/** A wing value the view can lay out: 0 ... 1, anything not finite counts as fully open. */
float wingValueAtIntake (float value)
{
    return std::isfinite (value) ? juce::jlimit (0.0f, 1.0f, value) : 0.0f;
}

/** Whether a value read differs from the one last shown; a NaN always does. */
bool differs (float read, float last)
{
    return std::isnan (read) || read != last;
}

/** The three lines a label shows for a frequency: note name, deviation in semitones, frequency in Hz. */
juce::String frequencyText (float hertz)
{
    // m is a fractional note number. Example: 440 Hz gives m ≈ 69.0, named A4. 0 Hz takes the
    // fallback −1500, named C-126.
    float m = hertz > 0.0f ? 17.31234f * std::log (hertz * 0.1223122f) : -1500.0f;
    if (! std::isfinite (m)) // never reaches the whole-number conversion
        m = -1500.0f;
    // Rounds to the nearest whole note in the same way on either side of zero, so d stays within
    // about ±0.5. Example: m 61.3 gives r 61 and deviation "+0.30".
    const float r = std::copysign (std::floor (std::abs (m) + 0.49999997f), m);
    const float d = m - r;
    const auto deviation = (d > 0.0f ? "+" : "") + juce::String (d, 2);
    return MusicUtils::noteNumberToNoteName (static_cast<int> (r)) + "\n" + deviation + "\n" + juce::String (hertz, 1) +
           "Hz";
}
} // namespace

ZavavezViewContainer::ZavavezViewContainer (ParameterUI* feed, std::string containerTitle)
    : UIContainer (feed, std::move (containerTitle))
{
    leftLabel = std::make_unique<juce::Label>();
    rightLabel = std::make_unique<juce::Label>();
    addAndMakeVisible (*leftLabel);
    addAndMakeVisible (*rightLabel);
    // The order matches update's index k: 0 is left, 1 is right, like frequencies[0] and [1].
    labels = {leftLabel.get(), rightLabel.get()};
    needsUpdate = true;
    leftLabel->setColour (juce::Label::textColourId, Torvik::green);
    rightLabel->setColour (juce::Label::textColourId, Torvik::blue);
    leftLabel->setJustificationType (juce::Justification (juce::Justification::left));
    rightLabel->setJustificationType (juce::Justification (juce::Justification::right));
    for (int i = 0; i < 4; ++i)
    {
        // Indices 0 and 1 are the upper wings and 2 and 3 the lower; even indices sit on the left.
        wings.push_back (std::make_unique<ZavavezWing> (i));
        addAndMakeVisible (*wings.back());
    }
    font = Torvik::getFontLight();
}

ZavavezViewContainer::~ZavavezViewContainer()
{
    // The raw label pointers are dropped before the labels they point to are destroyed.
    wings.clear();
    labels.clear();
    rightLabel.reset();
    leftLabel.reset();
}

void ZavavezViewContainer::attach (juce::AudioProcessorValueTreeState& tree)
{
    // On any early return both pointers stay null, and update reads nothing.
    if (parameter == nullptr || parameter->valueCount < blockLength)
        return;
    const float* block = KernelFeedback::values (KernelFeedback::kernelOf (tree), parameter->id);
    if (block == nullptr)
        return;
    wingValues = block;
    // Floats 2 and 3; the length check above keeps them inside the block.
    frequencies = block + 2;
}

void ZavavezViewContainer::update()
{
    if (frequencies != nullptr)
        for (std::size_t k = 0; k < 2; ++k)
        {
            const float f = frequencyAtIntake (SharedValue::load (frequencies[k]));
            if (differs (f, lastFrequencies[k]))
            {
                lastFrequencies[k] = f;
                // The text is set only on a change, so labels are not rebuilt on every tick.
                labels[k]->setText (frequencyText (f), juce::dontSendNotification);
            }
        }

    bool changed = false;
    if (wingValues != nullptr)
        for (std::size_t k = 0; k < 2; ++k)
        {
            const float v = wingValueAtIntake (SharedValue::load (wingValues[k]));
            if (differs (v, lastWingValues[k]))
            {
                lastWingValues[k] = v;
                changed = true;
            }
        }
    // Wing changes only repaint; paint applies the new widths through layoutWings.
    if (changed)
        repaint();
}

void ZavavezViewContainer::resized()
{
    UIContainer::resized();
    // The labels follow the height of the row the cell stands in; a cell on its own uses its own height.
    const int rowHeight = getParentComponent() != nullptr ? getParentComponent()->getHeight() : getHeight();
    const int w = getWidth();
    const int h = getHeight();
    const float lh = 0.18f * static_cast<float> (rowHeight);
    const int labelHeight = static_cast<int> (lh);
    // Bottom-aligned with the cell. Example: row height 200 and cell height 150 give lh 36, labelY
    // 114 and a font of 10.8, since three lines share the label.
    const int labelY = static_cast<int> (static_cast<float> (h) - lh);
    leftLabel->setBounds (0, labelY, w / 4, labelHeight);
    rightLabel->setBounds (3 * w / 4, labelY, w / 4, labelHeight);
    font.setHeight (0.3f * lh);
    leftLabel->setFont (font);
    rightLabel->setFont (font);
}

void ZavavezViewContainer::layoutWings()
{
    const auto w = static_cast<float> (getWidth());
    const int h = getHeight();
    const float q = w * 0.5f * 0.5f;
    for (auto& wing : wings)
    {
        // Upper wings take lastWingValues[0] and lower wings [1].
        wing->value = lastWingValues[wing->index < 2 ? 0 : 1];
        const float v = wing->value;
        const bool left = wing->index == 0 || wing->index == 2;
        const int a = left ? static_cast<int> (v * w * 0.5f * 0.5f + q) : static_cast<int> (2.0f * q);
        const int b = left ? static_cast<int> (2.0f * q - 1.0f) : static_cast<int> ((1.0f - v) * q + 2.0f * q);
        // Example: w 400 gives q 100. A left wing spans x 100, width 99, at v 0 and shrinks to
        // width 1 at x 199 when v is 1. A right wing spans x 200, width 100, at v 0 and closes to
        // width 0 at v 1.
        wing->setBounds (std::min (a, b), 0, std::abs (b - a), h);
    }
}

void ZavavezViewContainer::paint (juce::Graphics&)
{
    // Draws nothing itself: each paint first lays the wings out from the last stored values.
    layoutWings();
}
