// A preset file's bytes through the preset reader as the library uses it: parse, categories, pack description and
// the parameter state. Then the state and categories are written as a preset file today's version writes and read
// back: the writer's output must parse, and writing what was read back must give the same file again.

#include "FuzzSupport.h"

#include "Engine/VeltraneParameterList.h"
#include "Preset/PresetParser.h"

namespace
{
struct Reader
{
    VeltraneParameterList parameters;
    PresetParser parser;
    juce::ValueTree defaults = PresetParser::defaultStateOf (parameters);

    juce::String write (const juce::ValueTree& state, const std::vector<juce::String>& categories)
    {
        return PresetParser::toFileText (*parser.presetFromValueTree (state, parameters, categories));
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    static Reader reader;
    const auto document = PresetParser::parseBytes (FuzzSupport::bytesOf (data, size));
    const auto categories = reader.parser.categoriesFromPreset (document.get());
    const auto pack = reader.parser.packInfoFromPlist (document.get());
    const auto state = reader.parser.valueTreeFromPreset (reader.defaults, document.get(), reader.parameters).state;
    if (! state.isValid() || state.getNumChildren() != reader.defaults.getNumChildren())
        FuzzSupport::fail ("the state lost parameters");

    const auto written = reader.write (state, categories);
    const auto reread = PresetParser::parseText (written);
    if (reread == nullptr)
        FuzzSupport::fail ("a preset file the writer made does not parse");
    const auto rereadCategories = reader.parser.categoriesFromPreset (reread.get());
    if (rereadCategories != categories)
        FuzzSupport::fail ("categories changed on the way through a file");
    const auto rereadState = reader.parser.valueTreeFromPreset (reader.defaults, reread.get(), reader.parameters).state;
    if (reader.write (rereadState, rereadCategories) != written)
        FuzzSupport::fail ("a written preset does not read back to the same file");
    return 0;
}
