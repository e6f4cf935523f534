/*
 * Converts between preset property lists and the processor's parameter state. The readers
 * (valueTreeFromPreset, packInfoFromPlist, categoriesFromPreset) all go through walkDict, which
 * hands each value element of the plist's dict to a visitor together with the key before it.
 * presetFromValueTree writes one key and value pair per state child. In both directions
 * findParameter matches keys to host parameters by name, and numbers are clamped to the
 * parameter's range. Modulation destinations and text-saved parameters travel as names rather than
 * numbers. Every parse function ends in parseBytes, which hands XmlReader the size and nesting
 * limits.
 */
#include "PresetParser.h"

#include "Common/Parameters/ModulationDestinationGroup.h"
#include "Common/Parameters/Parameter.h"
#include "Common/Parameters/ParameterList.h"
#include "Input/FileIO.h"
#include "Input/UnicodeString.h"
#include "Input/XmlReader.h"

#include <charconv>
#include <cmath>
#include <map>
#include <optional>
#include <string_view>

namespace
{
const juce::Identifier idProperty ("id");
const juce::Identifier valueProperty ("value");

/** The first host parameter named name, or null. */
const Parameter* findParameter (const ParameterList& parameters, const juce::String& name)
{
    // Linear scan comparing std::strings; if two host parameters share a name, the first in
    // dspParameters order is the one found.
    const auto wanted = name.toStdString();
    for (const auto* parameter : parameters.dspParameters)
        if (parameter->name == wanted)
            return parameter;
    return nullptr;
}

/** Calls visit (key, element) for every value element of the document's dict, with the key before it, until
    visit returns false. A document whose root is not a property list has no dict. */
template <typename Visitor> void walkDict (const juce::XmlElement* document, Visitor&& visit)
{
    // Only the first child element of the root is taken as the dict, whatever its tag.
    if (document == nullptr || ! document->hasTagName ("plist"))
        return;
    const auto* dict = document->getFirstChildElement();
    if (dict == nullptr)
        return;

    // The key carries over between elements: a value with no key before it gets an empty key, and
    // two values after one key both get that key.
    juce::String key;
    for (const auto* element : dict->getChildIterator())
    {
        if (element->hasTagName ("key"))
            key = element->getAllSubText();
        else if (! visit (key, *element))
            return;
    }
}

/** The number of a "real" or "integer" text: empty reads as 0; anything else must be a whole decimal number
    that is finite as a float. */
std::optional<double> readNumber (const juce::String& text)
{
    // The whole trimmed text must parse. For example, "0.5" gives 0.5, "1.5dB" fails on the
    // trailing text, and "+1" fails because from_chars takes no plus sign. A value such as 1e39
    // parses as a double but is refused because it does not fit a float.
    const auto trimmed = UnicodeString::trimmed (text).toStdString();
    if (trimmed.empty())
        return 0.0;
    double number = 0.0;
    const auto* end = trimmed.data() + trimmed.size();
    const auto [stop, error] = std::from_chars (trimmed.data(), end, number);
    if (error != std::errc() || stop != end || ! std::isfinite (static_cast<float> (number)))
        return std::nullopt;
    return number;
}

/** The value as a whole index into lo..hi; a non-finite value gives fallback. */
int clampedIndex (float value, float fallback, float lo, float hi)
{
    // jlimit clamps and the cast then truncates toward zero. For example, 2.7 in 0..5 gives 2, 9
    // gives 5, and NaN with fallback 3 gives 3. The fallback is clamped as well.
    const float v = std::isfinite (value) ? value : fallback;
    return static_cast<int> (juce::jlimit (lo, hi, v));
}

/** General notation, at most six significant digits, independent of the C locale. */
juce::String formatReal (float value)
{
    char text[32];
    // to_chars writes no terminator, so the length comes from result.ptr. Six significant digits
    // turn 0.1f into "0.1" and 1234567 into "1.23457e+06". The decimal point is always '.'.
    const auto result = std::to_chars (text, text + sizeof (text), value, std::chars_format::general, 6);
    return juce::String (text, static_cast<size_t> (result.ptr - text));
}

void addTextElement (juce::XmlElement& parent, const juce::String& tag, const juce::String& text)
{
    parent.createNewChildElement (tag)->addTextElement (text);
}
} // namespace

PresetParser::PresetData PresetParser::valueTreeFromPreset (const juce::ValueTree& defaultState,
                                                            const juce::XmlElement* document,
                                                            const ParameterList& parameters)
{
    PresetData data;
    // Keys missing from the document, or refused below, leave the default value in the copy;
    // defaultState itself is not changed.
    data.state = defaultState.createCopy();

    const auto store = [&data, &parameters] (const juce::String& key, double number)
    {
        // Keys that name no child of the default state are ignored, so a preset cannot add
        // parameters.
        auto child = data.state.getChildWithProperty (idProperty, key);
        if (! child.isValid())
            return;
        // Only children backed by a host parameter are clamped. For example, with range 0..1 the
        // text "1.7" stores 1.0. A child with no matching parameter keeps the number as read.
        if (const auto* parameter = findParameter (parameters, key))
            number = juce::jlimit (static_cast<double> (parameter->minValue), static_cast<double> (parameter->maxValue),
                                   number);
        child.setProperty (valueProperty, number, nullptr);
    };

    walkDict (document,
              [&] (const juce::String& key, const juce::XmlElement& element)
              {
                  if (element.hasTagName ("real") || element.hasTagName ("integer"))
                  {
                      // An unreadable number sets nothing and the walk still goes on.
                      if (const auto number = readNumber (element.getAllSubText()))
                          store (key, *number);
                      return true;
                  }
                  if (! element.hasTagName ("string"))
                      return true;

                  const auto text = element.getAllSubText();
                  // An empty string is skipped before the extraKeys check, so it never reaches
                  // extraValues.
                  if (text.isEmpty())
                      return true;
                  // An extra key is set aside and still read as a parameter below if one has that
                  // name.
                  for (const auto& extraKey : extraKeys)
                      if (extraKey == key)
                          data.extraValues[key] = text;

                  const auto* parameter = findParameter (parameters, key);
                  if (parameter == nullptr)
                      return true;
                  const auto wanted = text.toStdString();
                  // The exact name is matched and its index stored. For example, with destinations
                  // "Off" and "Cutoff", the text "Cutoff" stores 1. A name not in the list sets
                  // nothing.
                  if (parameter->destinationGroup != nullptr)
                  {
                      const auto& destinations = parameter->destinationGroup->destinations;
                      for (std::size_t i = 0; i < destinations.size(); ++i)
                          if (destinations[i].name == wanted)
                          {
                              store (key, static_cast<double> (i));
                              break;
                          }
                  }
                  else if (parameter->hasFlag (SavedAsText))
                  {
                      // stringToIntValue gives the minimum for a text it does not know: such a text sets nothing.
                      const auto index = std::trunc (parameter->stringToIntValue (wanted.c_str()));
                      if (parameter->stringFromValue (index) == wanted)
                          store (key, static_cast<double> (index));
                  }
                  return true;
              });
    return data;
}

std::unique_ptr<juce::XmlElement> PresetParser::presetFromValueTree (const juce::ValueTree& state,
                                                                     const ParameterList& parameters,
                                                                     const std::vector<juce::String>& categories)
{
    // Output layout: the Categories key and array come first, then the hook's elements, then one
    // key element followed by its value element for each state child in state order.
    auto plist = std::make_unique<juce::XmlElement> ("plist");
    plist->setAttribute ("version", "1.0");
    auto& dict = *plist->createNewChildElement ("dict");

    // Without categories no Categories key is written, and categoriesFromPreset then reads back an
    // empty list.
    if (! categories.empty())
    {
        addTextElement (dict, "key", "Categories");
        auto& array = *dict.createNewChildElement ("array");
        for (const auto& category : categories)
            addTextElement (array, "string", UnicodeString::folded (category));
    }
    addExtraElementsToPreset (dict);

    for (const auto& child : state)
    {
        const auto id = child.getProperty (idProperty).toString();
        auto value = static_cast<float> (child.getProperty (valueProperty));
        const auto* parameter = findParameter (parameters, id);

        juce::String tag = "string";
        juce::String text;
        // An empty destination group falls through to the later branches. Otherwise the value
        // becomes a clamped index. For example, 7.9 with three destinations writes the third name.
        if (parameter != nullptr && parameter->destinationGroup != nullptr &&
            ! parameter->destinationGroup->destinations.empty())
        {
            const auto& destinations = parameter->destinationGroup->destinations;
            const auto last = static_cast<float> (destinations.size() - 1);
            text =
                destinations[static_cast<std::size_t> (clampedIndex (value, parameter->defaultValue, 0.0f, last))].name;
        }
        else if (parameter != nullptr && parameter->hasFlag (SavedAsText))
        {
            // The index is truncated within min..max, and its text is the form the reader accepts
            // back through its round-trip check.
            const auto index = clampedIndex (value, parameter->defaultValue, parameter->minValue, parameter->maxValue);
            text = parameter->stringFromValue (static_cast<float> (index));
        }
        else
        {
            if (! std::isfinite (value))
            {
                // A non-finite value with no parameter to supply a default writes neither key nor
                // value for that child.
                if (parameter == nullptr)
                    continue;
                value = parameter->defaultValue;
            }
            // Children without a host parameter are written as real numbers, unclamped.
            if (parameter != nullptr)
                value = juce::jlimit (parameter->minValue, parameter->maxValue, value);
            tag = "real";
            text = formatReal (value);
        }
        // Key and value stay adjacent, which is the pairing walkDict relies on when reading.
        addTextElement (dict, "key", id);
        addTextElement (dict, tag, text);
    }
    return plist;
}

void PresetParser::addExtraElementsToPreset (juce::XmlElement&) {}

PackInfo PresetParser::packInfoFromPlist (const juce::XmlElement* document)
{
    PackInfo info;
    // Every pack read here is of type folder, whatever the plist says.
    info.directoryType = PackInfo::folder;
    bool desktopDescription = false;

    walkDict (document,
              [&] (const juce::String& key, const juce::XmlElement& element)
              {
                  if (! element.hasTagName ("string"))
                      return true;
                  const auto text = element.getAllSubText();
                  // For repeated keys the last one wins. PackDescription_desktop always wins over
                  // PackDescription: if it comes first, the later plain description is ignored,
                  // and if it comes later, it overwrites.
                  if (key == "PackName")
                      info.packName = text;
                  else if (key == "PackDescription_desktop")
                  {
                      info.packDescription = text;
                      desktopDescription = true;
                  }
                  else if (key == "PackDescription" && ! desktopDescription)
                      info.packDescription = text;
                  else if (key == "WebURL")
                      info.webUrl = juce::URL (text);
                  return true;
              });
    return info;
}

void PresetParser::getExtraStateInformation (juce::ValueTree&) {}

void PresetParser::setExtraStateInformation (const juce::XmlElement&) {}

juce::ValueTree PresetParser::defaultStateOf (const ParameterList& parameters)
{
    // The std::map orders ids by ascending bytes and keeps one child per name. With duplicate
    // names the last parameter's default is the one kept.
    std::map<std::string, float> byId;
    for (const auto* parameter : parameters.dspParameters)
        byId[parameter->name] = parameter->defaultValue;

    juce::ValueTree state ("Parameters");
    for (const auto& [id, value] : byId)
        state.appendChild (juce::ValueTree ("PARAM", {{idProperty, juce::String (id)}, {valueProperty, value}}),
                           nullptr);
    return state;
}

std::vector<juce::String> PresetParser::categoriesFromPreset (const juce::XmlElement* document) const
{
    std::vector<juce::String> categories;
    walkDict (document,
              [&] (const juce::String& key, const juce::XmlElement& element)
              {
                  // Only an array under the key Categories is read; a Categories key holding a
                  // string is ignored.
                  if (! element.hasTagName ("array") || key != "Categories")
                      return true;
                  for (const auto* item : element.getChildIterator())
                  {
                      const auto text = item->getAllSubText();
                      if (text.isNotEmpty())
                          categories.push_back (UnicodeString::folded (text));
                  }
                  // Stops the walk at the first Categories array, so any later one is ignored.
                  // Empty items are skipped.
                  return false;
              });
    return categories;
}

std::unique_ptr<juce::XmlElement> PresetParser::parseText (const juce::String& text)
{
    // getNumBytesAsUTF8 excludes the terminator, so the view covers exactly the text.
    return parseBytes ({text.toRawUTF8(), text.getNumBytesAsUTF8()});
}

std::unique_ptr<juce::XmlElement> PresetParser::parseBytes (std::string_view bytes)
{
    XmlReader::Limits limits;
    limits.maxBytes = static_cast<std::size_t> (maxFileBytes);
    limits.maxDepth = maxNesting;
    return XmlReader::parse (bytes, limits);
}

std::unique_ptr<juce::XmlElement> PresetParser::parseFile (const juce::File& file)
{
    return parseFileAt (file.getFullPathName().toStdString());
}

std::unique_ptr<juce::XmlElement> PresetParser::parseFileAt (const std::string& path)
{
    // A missing, non-regular, oversized or unreadable file gives an empty result, and so null.
    const auto content = FileIO::readRegularFile (path, static_cast<std::size_t> (maxFileBytes));
    return content ? parseBytes (*content) : nullptr;
}

std::unique_ptr<juce::XmlElement> PresetParser::parseStream (juce::InputStream& stream)
{
    juce::MemoryBlock content;
    // Reading one byte past the limit tells the cases apart. A stream of exactly 1048576 bytes
    // passes; a longer one yields 1048577 bytes and is refused without reading the rest.
    stream.readIntoMemoryBlock (content, static_cast<ssize_t> (maxFileBytes + 1));
    if (content.getSize() > static_cast<size_t> (maxFileBytes))
        return nullptr;
    return parseBytes ({static_cast<const char*> (content.getData()), content.getSize()});
}

juce::String PresetParser::toFileText (const juce::XmlElement& plist)
{
    return plist.toString();
}
