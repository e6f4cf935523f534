#pragma once

#include "ADSRShape.h"
#include "UI/Controls/Slider/SliderContainer.h"
#include "UI/Controls/UIContainer.h"

#include <memory>
#include <string>
#include <vector>

class Parameter;

/** An envelope editor: vertical sliders for attack, decay, sustain and release (and any further parameters, a
    velocity amount titled "VELOCITY"), with the envelope's outline drawn over the first four as they move. A right
    click offers the parameter of the column under the mouse for exact value entry. Message thread only. */
class ADSRContainer : public UIContainer
{
public:
    ADSRContainer (Parameter* p, std::vector<Parameter*> extraParameters, const std::string& label);
    ~ADSRContainer() override;

    void attach (juce::AudioProcessorValueTreeState& tree) override;
    void setMainColor (juce::Colour colour) override;
    void update() override;

    /** Copies the first four sliders' positions into the shape and repaints. */
    void valueDidChange();
    /** The position of slider i, 0 to 1 of its length; 0 for an index without a slider. */
    float getValueForParameter (int i) const;

    void mouseDown (const juce::MouseEvent& e) override;
    void paint (juce::Graphics& g) override;
    void resized() override;

    SliderContainer& getSlider (std::size_t i) { return *sliders.at (i); }
    const ADSRShape& getShape() const noexcept { return *shape; }

private:
    std::vector<Parameter*> parameters;
    std::vector<std::unique_ptr<SliderContainer>> sliders;
    std::unique_ptr<ADSRShape> shape;
};
