// A preset file's bytes through the preset reader as the library uses it: parse, categories, pack description and
// the parameter state. Only the reader runs on each input (the writer's round trip is the preset tests' part), so
// thousands run a second. The state must keep every parameter with a finite value inside its range.

#include "FuzzBasics.h"

#include "Common/Parameters/Parameter.h"
#include "Engine/VeltraneParameterList.h"
#include "Preset/PresetParser.h"

#include <cmath>

namespace
{
struct Reader
{
    VeltraneParameterList parameters;
    PresetParser parser;
    juce::ValueTree defaults = PresetParser::defaultStateOf (parameters);
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static Reader reader;
    const auto document = PresetParser::parseBytes (FuzzSupport::bytesOf (data, size));
    const auto categories = reader.parser.categoriesFromPreset (document.get());
    for (const auto& category : categories)
        if (category.isEmpty())
            FuzzSupport::fail ("a category read is empty");
    const auto pack = reader.parser.packInfoFromPlist (document.get());
    juce::ignoreUnused (pack);
    const auto state = reader.parser.valueTreeFromPreset (reader.defaults, document.get(), reader.parameters).state;
    if (! state.isValid() || state.getNumChildren() != reader.defaults.getNumChildren())
        FuzzSupport::fail ("the state lost parameters");
    for (const auto* parameter : reader.parameters.dspParameters)
    {
        const auto child = state.getChildWithProperty ("id", juce::String (parameter->name));
        if (! child.isValid())
            continue;
        const auto value = static_cast<double> (child.getProperty ("value", std::nan ("")));
        if (! std::isfinite (value) || value < parameter->minValue || value > parameter->maxValue)
            FuzzSupport::fail ("a value read lies outside its parameter's range");
    }
    return 0;
}
