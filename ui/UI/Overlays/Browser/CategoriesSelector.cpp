/*
 * Holds one toggle tag per category and lays the tags out in resized, either in a single
 * proportional row or in centred rows that wrap. A click goes through updateToggleState, which
 * keeps selectedCategories, the lower-cased texts, in click order and reports them.
 * selectCategories and highlightCategories set the toggle states and the outlines from lists
 * without reporting.
 */
#include "CategoriesSelector.h"

#include "Input/UnicodeString.h"
#include "LookAndFeel/CommonLookAndFeel.h"

#include <algorithm>

namespace
{
// Exact string match; callers fold the texts to lower case first.
bool listHas (const std::vector<juce::String>& list, const juce::String& text)
{
    return std::find (list.begin(), list.end(), text) != list.end();
}
} // namespace

CategoriesSelector::CategoriesSelector() = default;

CategoriesSelector::~CategoriesSelector()
{
    // Detaches the shared look-and-feel from each tag and destroys the tags while that
    // look-and-feel still exists.
    for (auto& button : buttons)
        button->setLookAndFeel (nullptr);
    buttons.clear();
}

void CategoriesSelector::setCategories (const std::vector<juce::String>& categories)
{
    for (const auto& category : categories)
    {
        // The tag shows its text upper-cased, but the lambda keeps the original text.
        auto button = std::make_unique<juce::ToggleButton> (UnicodeString::upperCase (category));
        button->setColour (juce::TextButton::buttonColourId, Torvik::background.brighter (0.04f));
        button->setColour (juce::TextButton::buttonOnColourId, Torvik::blue);
        // The outline colour starts transparent; highlightCategories turns it white for the
        // categories it is given.
        button->setColour (juce::TextButton::textColourOffId, juce::Colours::transparentBlack);
        button->setLookAndFeel (&lookAndFeel);
        auto* raw = button.get();
        // raw stays valid because buttons owns the tag for as long as the selector lives.
        button->onClick = [this, category, raw] { updateToggleState (category, raw); };
        addAndMakeVisible (*button);
        buttons.push_back (std::move (button));
    }
}

void CategoriesSelector::selectCategories (const std::vector<juce::String>& categories)
{
    for (auto& button : buttons)
        button->setToggleState (listHas (categories, UnicodeString::folded (button->getButtonText())),
                                juce::dontSendNotification);
    // The given list replaces the selection as it is, order included.
    selectedCategories = categories;
}

void CategoriesSelector::highlightCategories (const std::vector<juce::String>& categories)
{
    for (auto& button : buttons)
    {
        const bool named = listHas (categories, UnicodeString::folded (button->getButtonText()));
        button->setColour (juce::TextButton::textColourOffId,
                           named ? juce::Colours::white : juce::Colours::transparentBlack);
    }
}

void CategoriesSelector::updateToggleState (const juce::String& category, juce::ToggleButton* button)
{
    // Stores the folded text. Switching a tag off removes every equal entry.
    const auto lower = UnicodeString::folded (category);
    if (button->getToggleState())
        selectedCategories.push_back (lower);
    else
        selectedCategories.erase (std::remove (selectedCategories.begin(), selectedCategories.end(), lower),
                                  selectedCategories.end());
    if (delegate != nullptr)
        delegate->onSelectedCategoriesChanged (selectedCategories);
}

void CategoriesSelector::resized()
{
    bounds = getLocalBounds();
    // With no tags there is nothing to place.
    if (buttons.empty())
        return;
    const auto W = static_cast<float> (bounds.getWidth());
    const auto H = static_cast<float> (bounds.getHeight());
    std::vector<TagButtonRow> rows (1);

    const auto lengthOf = [] (const juce::ToggleButton& button)
    { return static_cast<float> (button.getButtonText().length()); };

    // Single row: each width is proportional to its text length plus one. For "PAD" and "BASS"
    // that is 4/9 and 5/9 of the width.
    if (singleRow)
    {
        float total = 0.0f;
        for (auto& button : buttons)
            total += lengthOf (*button) + 1.0f;
        float x = 0.0f;
        for (auto& button : buttons)
        {
            const float width = W * (lengthOf (*button) + 1.0f) / total;
            rows[0].push_back ({button.get(), x, 0.0f, width});
            x += width;
        }
    }
    else
    {
        const auto centre = [W] (TagButtonRow& row, float used)
        {
            float start = (W - used) / 2.0f;
            for (auto& tag : row)
            {
                tag.x = start;
                start += tag.width;
            }
        };
        std::size_t r = 0;
        float x = 0.0f;
        for (std::size_t i = 0; i < buttons.size(); ++i)
        {
            auto& button = *buttons[i];
            // Wrapped rows: a tag takes (length + 1) / 9.5 thirds of the width, so a 9-character
            // tag takes about 35 percent.
            const float width = ((lengthOf (button) + 1.0f) / 9.5f) * W / 3.0f;
            // A tag that would reach the right edge starts a new row; the finished row is centred
            // by the width it used.
            if (x + width >= W)
            {
                centre (rows[r], x);
                rows.emplace_back();
                ++r;
                x = 0.0f;
            }
            rows[r].push_back ({&button, x, static_cast<float> (r), width});
            x += width;
            // The last row is centred too, since no wrap follows it.
            if (i + 1 == buttons.size() && ! rows[r].empty())
                centre (rows[r], x);
        }
    }

    // Rows share the height equally: three rows in 90 px are 30 px tall, at y 0, 30 and 60.
    const auto n = static_cast<float> (rows.size());
    for (const auto& row : rows)
        for (const auto& tag : row)
            tag.button->setBounds (static_cast<int> (static_cast<float> (bounds.getX()) + tag.x),
                                   static_cast<int> (tag.row / n * H + static_cast<float> (bounds.getY())),
                                   static_cast<int> (tag.width), static_cast<int> (H * (1.0f / n)));
}
