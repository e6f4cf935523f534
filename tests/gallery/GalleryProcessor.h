#pragma once

#include "GalleryKernel.h"

#include "Editors/Editor.h"
#include "Processors/EffectProcessor.h"
#include "UI/Controls/MutableContainer/MutableConfiguration.h"

#include <array>
#include <functional>
#include <memory>
#include <vector>

/** The gallery's editor: the framework editor over the gallery design, with the mutable container configured as a
    product's editor would. */
class GalleryEditor : public Editor
{
public:
    explicit GalleryEditor (PluginProcessor& owner);
    ~GalleryEditor() override;

    /** Seconds since the window opened: real time unless a test sets the clock. */
    using Clock = std::function<double()>;

    /** The framework's tick, then the views that a product feeds through setters are fed, moving with the clock. */
    void timerCallback() override;
    /** Feeds those views as they would be at seconds, as a product's editor would on its tick. */
    void feedViews (double seconds);
    /** Replaces the real-time clock that the tick moves the views with (tests set the time themselves). */
    void setClock (Clock newClock) { clock = std::move (newClock); }
    /** Shows the page with its selector button lit, as a click on that button does. */
    void showPage (int page);

    /** The container of the parameter with that id, or null. */
    template <typename Container> Container* containerOf (unsigned long id)
    {
        const auto found = containers.find (static_cast<int> (id));
        return found == containers.end() ? nullptr : dynamic_cast<Container*> (found->second);
    }

private:
    void handOverTables();

    MutableConfiguration::Map mutations;
    std::vector<std::unique_ptr<MutableConfiguration::Control>> mutationControls;
    std::vector<std::unique_ptr<MutableConfiguration::ControlValue>> mutationValues;

    // What a product's DSP side would own and hand to the views.
    std::vector<float> shaperTable;
    int shaperTableCount = 8;
    std::vector<float> wavetable;
    int wavetableCount = 10;
    bool tableChanged = true;
    bool tableThreeD = true;
    bool tableRedraw = true;
    bool wavetableChanged = true;
    bool wavetableThreeD = true;
    float notes[4] = {};
    float spreads[4] = {};
    float peakLevel = -60.0f;
    juce::AudioBuffer<float> sample;
    std::vector<float*> sampleChannels;
    std::vector<std::array<float, 10>> grains;
    std::vector<float*> grainPointers;
    Clock clock;
};

/** A stereo effect over the gallery kernel, without presets, whose editor is the gallery. */
class GalleryProcessor : public EffectProcessor
{
public:
    GalleryProcessor();

    juce::AudioProcessorEditor* createEditor() override;
    const juce::String getName() const override { return "Gallery"; }

    gallery::GalleryKernel& galleryKernel() { return static_cast<gallery::GalleryKernel&> (*kernel); }
};
